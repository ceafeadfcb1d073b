// Visible faces of recorded meshes as planar polygons.
#include "gi/gimeshfaces.h"

#include <algorithm>
#include <cmath>
#include "gi/giprimgeom.h"

namespace {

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

} // namespace

void hostMeshFaces(const HostPrimitive& m, std::vector<std::vector<AcGePoint3d>>& faces)
{
    if (m.kind != HostPrimitive::kMesh || m.points.size() != std::size_t(m.rows) * m.columns)
        return;
    const auto at = [&](Adesk::UInt64 r, Adesk::UInt64 c) { return m.points[std::size_t(r * m.columns + c)]; };
    for (Adesk::UInt64 r = 0; r + 1 < m.rows; ++r)
        for (Adesk::UInt64 c = 0; c + 1 < m.columns; ++c) {
            if (!hostMeshFaceVisible(m, r * (m.columns - 1) + c))
                continue;
            std::vector<AcGePoint3d> corners;
            for (const AcGePoint3d& p : {at(r, c), at(r, c + 1), at(r + 1, c + 1), at(r + 1, c)})
                if (corners.empty() || !(p == corners.back()))
                    corners.push_back(p);
            if (corners.size() > 1 && corners.front() == corners.back())
                corners.pop_back();
            if (corners.size() == 3) {
                addTriangle(corners[0], corners[1], corners[2], faces);
            } else if (corners.size() == 4) {
                const AcGeVector3d n =
                    cross(corners[0], corners[1], corners[2]) + cross(corners[0], corners[2], corners[3]);
                const double size = std::max(corners[0].distanceTo(corners[2]), corners[1].distanceTo(corners[3]));
                const bool planar = n.length() > 0.0 &&
                                    std::fabs((corners[3] - corners[0]).dotProduct(n.normal())) <= 1e-9 * size &&
                                    std::fabs((corners[1] - corners[0]).dotProduct(n.normal())) <= 1e-9 * size;
                if (planar && hasArea(corners[0], corners[1], corners[2]) &&
                    hasArea(corners[0], corners[2], corners[3])) {
                    faces.push_back(corners);
                } else {
                    addTriangle(corners[0], corners[1], corners[2], faces);
                    addTriangle(corners[0], corners[2], corners[3], faces);
                }
            }
        }
}
