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
// Edge and face visibility by number, for meshes and shells alike.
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

// A shell's face list checked against its vertex count: true when every face has a count of at
// least 1 and that many indices below `vertexCount`, nothing left over; with its face and edge
// counts (the sizes of whole visibility arrays).
inline bool hostShellCounts(const Adesk::Int32* list, std::size_t size, std::size_t vertexCount, Adesk::UInt64& faces,
                            Adesk::UInt64& edges)
{
    faces = edges = 0;
    for (std::size_t at = 0; at < size;) {
        const Adesk::Int32 n = list[at++];
        if (n < 1 || std::size_t(n) > size - at)
            return false;
        for (const Adesk::Int32* i = list + at; i != list + at + n; ++i)
            if (*i < 0 || std::size_t(*i) >= vertexCount)
                return false;
        at += std::size_t(n);
        ++faces;
        edges += Adesk::UInt64(n);
    }
    return true;
}

// A shell's faces in list order: `face(number, corners, count, firstEdge)` with `corners` the
// face's `count` vertex indices and `firstEdge` the number of its edge from corner 0 to corner 1.
// A list the recorder would refuse (hostShellCounts) shows no face.
template <typename Face>
void hostForEachShellFace(const HostPrimitive& s, Face&& face)
{
    Adesk::UInt64 faces = 0, edges = 0;
    if (s.kind != HostPrimitive::kShell ||
        !hostShellCounts(s.faceList.data(), s.faceList.size(), s.points.size(), faces, edges))
        return;
    Adesk::UInt64 number = 0, edge = 0;
    for (std::size_t at = 0; at < s.faceList.size(); at += 1 + std::size_t(s.faceList[at])) {
        const auto count = static_cast<Adesk::UInt32>(s.faceList[at]);
        face(number++, s.faceList.data() + at + 1, count, edge);
        edge += count;
    }
}

// A mesh's visible faces row by row, each as `face(r, c, corners)` with `corners` its four points
// in order from grid point (r, c). A mesh whose points do not fill its grid shows no face.
template <typename Face>
void hostForEachMeshFace(const HostPrimitive& m, Face&& face)
{
    if (m.kind != HostPrimitive::kMesh || m.points.size() != std::size_t(m.rows) * m.columns)
        return;
    const auto at = [&](Adesk::UInt64 r, Adesk::UInt64 c) { return m.points[std::size_t(r * m.columns + c)]; };
    for (Adesk::UInt64 r = 0; r + 1 < m.rows; ++r)
        for (Adesk::UInt64 c = 0; c + 1 < m.columns; ++c)
            if (hostMeshFaceVisible(m, r * (m.columns - 1) + c)) {
                const AcGePoint3d corners[4] = {at(r, c), at(r, c + 1), at(r + 1, c + 1), at(r + 1, c)};
                face(r, c, corners);
            }
}

// A mesh's visible edges, those along its rows first and then those down its columns, each as
// `edge(from, to)`. A mesh whose points do not fill its grid shows none.
template <typename Edge>
void hostForEachMeshEdge(const HostPrimitive& m, Edge&& edge)
{
    if (m.kind != HostPrimitive::kMesh || m.points.size() != std::size_t(m.rows) * m.columns)
        return;
    const auto at = [&](Adesk::UInt64 r, Adesk::UInt64 c) { return m.points[std::size_t(r * m.columns + c)]; };
    for (Adesk::UInt64 r = 0; r < m.rows; ++r)
        for (Adesk::UInt64 c = 0; c + 1 < m.columns; ++c)
            if (hostMeshEdgeVisible(m, hostMeshRowEdge(m, r, c)))
                edge(at(r, c), at(r, c + 1));
    for (Adesk::UInt64 r = 0; r + 1 < m.rows; ++r)
        for (Adesk::UInt64 c = 0; c < m.columns; ++c)
            if (hostMeshEdgeVisible(m, hostMeshColumnEdge(m, r, c)))
                edge(at(r, c), at(r + 1, c));
}

// A shell's visible edges in order, each as `edge(from, to)`.
template <typename Edge>
void hostForEachShellEdge(const HostPrimitive& s, Edge&& edge)
{
    hostForEachShellFace(s, [&](Adesk::UInt64, const Adesk::Int32* corners, Adesk::UInt32 n, Adesk::UInt64 first) {
        for (Adesk::UInt32 k = 0; k < n; ++k)
            if (hostMeshEdgeVisible(s, first + k))
                edge(s.points[std::size_t(corners[k])], s.points[std::size_t(corners[(k + 1) % n])]);
    });
}

// Text as drawn: %%d, %%p, %%c and %%% become their characters, %%o and %%u (over- and
// underline switches) are dropped; `length` negative means up to the terminating NUL.
std::u16string hostDisplayText(const ACHAR* text, int length, bool raw);
