// Visible faces of recorded meshes and shells as planar polygons.
#include "gi/gimeshfaces.h"

#include <algorithm>
#include <cmath>
#include "gi/giprimgeom.h"

namespace {

// Turns the grid of a recorded mesh into separate flat polygons, appended to the caller's list.
// acgiMeshFaces walks the grid cell by cell, skips invisible cells, merges repeated neighbouring
// corners and tests whether four remaining corners are flat. The cross product here is a normal
// twice as long as the triangle's area, so it serves both the area test and the flatness test.
AcGeVector3d cross(const AcGePoint3d& a, const AcGePoint3d& b, const AcGePoint3d& c)
{
    return (b - a).crossProduct(c - a);
}

// Twice the area of a triangle is tiny against its longest side squared: no area to speak of.
bool hasArea(const AcGePoint3d& a, const AcGePoint3d& b, const AcGePoint3d& c)
{
    const double longest = std::max({a.distanceTo(b), b.distanceTo(c), c.distanceTo(a)});
    return cross(a, b, c).length() > 1e-12 * longest * longest;
}

void addTriangle(const AcGePoint3d& a, const AcGePoint3d& b, const AcGePoint3d& c,
                 std::vector<std::vector<AcGePoint3d>>& faces)
{
    if (hasArea(a, b, c))
        faces.push_back({a, b, c});
}

// One face from its corners in order: repeated corners merged, then a triangle as it is, a quad
// whose corners lie in one plane as one polygon, any other as the fan of triangles from its first
// corner.
void addFace(std::vector<AcGePoint3d>& corners, std::vector<std::vector<AcGePoint3d>>& faces)
{
    corners.erase(std::unique(corners.begin(), corners.end()), corners.end());
    if (corners.size() > 1 && corners.front() == corners.back())
        corners.pop_back();
    if (corners.size() == 4) {
        const AcGeVector3d n = cross(corners[0], corners[1], corners[2]) + cross(corners[0], corners[2], corners[3]);
        const double size = std::max(corners[0].distanceTo(corners[2]), corners[1].distanceTo(corners[3]));
        const bool planar = n.length() > 0.0 &&
                            std::fabs((corners[3] - corners[0]).dotProduct(n.normal())) <= 1e-9 * size &&
                            std::fabs((corners[1] - corners[0]).dotProduct(n.normal())) <= 1e-9 * size;
        if (planar && hasArea(corners[0], corners[1], corners[2]) && hasArea(corners[0], corners[2], corners[3])) {
            faces.push_back(corners);
            return;
        }
    }
    for (std::size_t k = 1; k + 1 < corners.size(); ++k)
        addTriangle(corners[0], corners[k], corners[k + 1], faces);
}

} // namespace

void hostMeshFaces(const HostPrimitive& m, std::vector<std::vector<AcGePoint3d>>& faces)
{
    std::vector<AcGePoint3d> corners;
    if (m.kind == HostPrimitive::kShell) {
        hostForEachShellFace(m, [&](Adesk::UInt64 face, const Adesk::Int32* index, Adesk::UInt32 n, Adesk::UInt64) {
            if (!hostMeshFaceVisible(m, face))
                return;
            corners.clear();
            for (Adesk::UInt32 k = 0; k < n; ++k)
                corners.push_back(m.points[std::size_t(index[k])]);
            addFace(corners, faces);
        });
        return;
    }
    hostForEachMeshFace(m, [&](Adesk::UInt64, Adesk::UInt64, const AcGePoint3d* corner) {
        corners.assign(corner, corner + 4);
        addFace(corners, faces);
    });
}
