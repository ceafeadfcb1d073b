// Shapes the modeller tests build from host curves: triangle rings, round sweeps, regions.
#pragma once
#include <cmath>
#include <memory>
#include <vector>
#include "brep/dbsol3d.h"

namespace brepfixtures {

constexpr double kPi = 3.14159265358979323846;

inline std::unique_ptr<AcDbPolyline> polyline(const std::vector<AcGePoint2d>& pts, bool closed,
                                              const std::vector<double>& bulges = {})
{
    auto pl = std::make_unique<AcDbPolyline>();
    for (unsigned int i = 0; i < pts.size(); ++i)
        pl->addVertexAt(i, pts[i], i < bulges.size() ? bulges[i] : 0.0);
    pl->setClosed(closed);
    return pl;
}

// The single region of one closed curve; null when the curve makes none.
inline std::unique_ptr<AcDbRegion> regionOf(AcDbEntity* curve, Acad::ErrorStatus* status = nullptr)
{
    AcDbVoidPtrArray curves, regions;
    curves.append(curve);
    const Acad::ErrorStatus es = AcDbRegion::createFromCurves(curves, regions);
    if (status != nullptr)
        *status = es;
    std::unique_ptr<AcDbRegion> first;
    for (int i = 0; i < regions.length(); ++i) {
        std::unique_ptr<AcDbRegion> r(static_cast<AcDbRegion*>(regions[i]));
        if (i == 0)
            first = std::move(r);
    }
    return first;
}

// Area and distance of a triangle's centroid from an axis through `axisPt` along x.
struct Triangle {
    AcGePoint2d a, b, c;
    double area() const { return std::fabs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) / 2.0; }
    AcGePoint2d centroid() const { return AcGePoint2d((a.x + b.x + c.x) / 3.0, (a.y + b.y + c.y) / 3.0); }
};

// One ring of ribbed tube: the triangle (x, 225), (x + 10, 235), (x + 20, 225) turned fully about
// the line y = 200 (z = 0) along x.
inline std::unique_ptr<AcDb3dSolid> ring(double x)
{
    auto tri = polyline({{x, 225}, {x + 10, 235}, {x + 20, 225}}, true);
    auto region = regionOf(tri.get());
    auto solid = std::make_unique<AcDb3dSolid>();
    if (region)
        solid->revolve(region.get(), AcGePoint3d(10, 200, 0), AcGeVector3d(1, 0, 0), 2 * kPi);
    return solid;
}

inline double ringVolume()
{
    // Pappus: area 100, centroid 25 + 10/3 from the axis.
    return 2 * kPi * (25.0 + 10.0 / 3.0) * 100.0;
}

// A circle of diameter `d` at the origin facing +y, swept along the polyline through `pts`.
inline std::unique_ptr<AcDb3dSolid> roundSweep(double d, const std::vector<AcGePoint2d>& pts,
                                               Acad::ErrorStatus* status = nullptr,
                                               const std::vector<double>& bulges = {})
{
    AcDbCircle circle(AcGePoint3d(0, 0, 0), AcGeVector3d(0, 1, 0), d / 2);
    auto region = regionOf(&circle);
    auto path = polyline(pts, false, bulges);
    auto solid = std::make_unique<AcDb3dSolid>();
    const Acad::ErrorStatus es = region ? solid->extrudeAlongPath(region.get(), path.get(), 0.0) : Acad::eInvalidInput;
    if (status != nullptr)
        *status = es;
    return solid;
}

inline double volumeOf(const AcDb3dSolid& s)
{
    double v = -1.0;
    return s.getVolume(v) == Acad::eOk ? v : -1.0;
}

} // namespace brepfixtures
