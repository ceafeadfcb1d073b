// Test helper: elevation zones (and plain polylines of the same outline) from a list of
// vertices with bulges.
#pragma once
#include <vector>

#include "organise/elevzone.h"

struct ZoneVertex {
    double x, y;
    double bulge = 0.0;
};

inline void FillOutline(AcDbPolyline& outline, const std::vector<ZoneVertex>& aVertex, bool bClosed, double dElevation)
{
    for (const ZoneVertex& v : aVertex)
        outline.addVertexAt(outline.numVerts(), AcGePoint2d(v.x, v.y), v.bulge);
    outline.setClosed(bClosed);
    outline.setElevation(dElevation);
}

inline NyElevZone* NewZone(const std::vector<ZoneVertex>& aVertex, bool bClosed, double dElevation, double dHeight)
{
    auto* pZone = new NyElevZone;
    FillOutline(*pZone, aVertex, bClosed, dElevation);
    pZone->height = dHeight;
    return pZone;
}

// The closed rectangle 40 x 20 at elevation 5, 10 high.
inline const std::vector<ZoneVertex> kRectangleOutline = {{0, 0}, {40, 0}, {40, 20}, {0, 20}};

inline NyElevZone* NewRectangleZone() { return NewZone(kRectangleOutline, true, 5.0, 10.0); }

// A closed outline of three lines and, from (40, 0) to (40, 20), an arc bulging outwards.
inline NyElevZone* NewZoneWithArc() { return NewZone({{0, 0}, {40, 0, 0.5}, {40, 20}, {0, 20}}, true, 2.0, 6.0); }
