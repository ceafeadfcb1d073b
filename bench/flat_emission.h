// The reference of a duct run's redraw: the same calls (colour, then polyline or three-point
// arc) emitted from a flat array. Compiled apart from the harness, as the run's display is, so
// that neither side is inlined into the timing loop nor sees the drawer's type.
#pragma once
#include <vector>

#include "gi/gi.h"

// One captured call: an arc's three points or a polyline's points, in the point array.
struct FlatCall {
    bool bArc;
    int iFirst;
    int nPoints;
};

struct FlatDrawing {
    std::vector<FlatCall> calls;
    std::vector<AcGePoint3d> points;
};

// Emits the captured calls, each after setting the colour by layer.
void EmitFlat(const FlatDrawing& flat, AcGiWorldDraw& draw);
