// Shared geometry of recorded primitives: arc frames, arc points, mesh edge numbering.
#pragma once
#include <cmath>
#include <vector>
#include "gi/girecord.h"

// The in-plane axes of a circle or arc: x along the start vector, y = normal x start vector.
struct HostArcFrame {
    AcGeVector3d xAxis;
    AcGeVector3d yAxis;
};

inline HostArcFrame hostArcFrame(const HostPrimitive& prim)
{
    HostArcFrame frame;
    frame.xAxis = prim.startVector;
    frame.yAxis = prim.normal.crossProduct(prim.startVector);
    return frame;
}

// The point at angle t (radians from the start vector, about the normal).
inline AcGePoint3d hostArcPoint(const HostPrimitive& prim, const HostArcFrame& frame, double t)
{
    const AcGePoint3d& c = prim.points.front();
    return c + frame.xAxis * (prim.radius * std::cos(t)) + frame.yAxis * (prim.radius * std::sin(t));
}

// Points along an arc (or a whole circle when the sweep is a full turn), at most `stepRadians`
// apart, both ends included.
std::vector<AcGePoint3d> hostSampleArc(const HostPrimitive& prim, double sweep, double stepRadians);

// Mesh edges: first the row edges, row by row, (r,c)-(r,c+1) at r*(columns-1)+c; then the
// column edges, row by row, (r,c)-(r+1,c) at rows*(columns-1) + r*columns + c.
inline Adesk::UInt64 hostMeshEdgeCount(Adesk::UInt64 rows, Adesk::UInt64 columns)
{
    if (rows == 0 || columns == 0)
        return 0;
    return rows * (columns - 1) + (rows - 1) * columns;
}
inline Adesk::UInt64 hostMeshFaceCount(Adesk::UInt64 rows, Adesk::UInt64 columns)
{
    if (rows < 2 || columns < 2)
        return 0;
    return (rows - 1) * (columns - 1);
}
inline Adesk::UInt64 hostMeshRowEdge(const HostPrimitive& m, Adesk::UInt64 r, Adesk::UInt64 c)
{
    return r * (m.columns - 1) + c;
}
inline Adesk::UInt64 hostMeshColumnEdge(const HostPrimitive& m, Adesk::UInt64 r, Adesk::UInt64 c)
{
    return Adesk::UInt64(m.rows) * (m.columns - 1) + r * m.columns + c;
}
inline bool hostMeshEdgeVisible(const HostPrimitive& m, Adesk::UInt64 edge)
{
    return m.edgeVisibility.empty() ||
           (edge < m.edgeVisibility.size() && m.edgeVisibility[edge] != AcGi::kAcGiInvisible);
}
inline bool hostMeshFaceVisible(const HostPrimitive& m, Adesk::UInt64 face)
{
    return m.faceVisibility.empty() ||
           (face < m.faceVisibility.size() && m.faceVisibility[face] != AcGi::kAcGiInvisible);
}

// Text as drawn: %%d, %%p, %%c and %%% become their characters, %%o and %%u (over- and
// underline switches) are dropped; `length` negative means up to the terminating NUL.
std::u16string hostDisplayText(const ACHAR* text, int length, bool raw);
