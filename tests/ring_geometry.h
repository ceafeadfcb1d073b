// Test helper: the expected geometry of rings of triangular section revolved about an axis,
// worked out independently of the modeller (Pappus' rule, point membership, overlaps by
// numerical integration, exact bounds).
#pragma once
#include <algorithm>
#include <cmath>
#include <vector>

#include "ge/gemat3d.h"

constexpr double kTestPi = 3.14159265358979323846;

// A ring whose section is the triangle (tStart, 25), (tApex, 35), (tEnd, 25) in (distance
// along the axis, distance from the axis) about the axis through `ptAxis` along `vecAxis`.
struct TestRing {
    AcGePoint3d ptAxis;
    AcGeVector3d vecAxis; // unit length
    double tStart;
    double tApex;
    double tEnd;
    int iPiece; // rings of one piece only touch each other

    static constexpr double kBase = 25.0;
    static constexpr double kHeight = 10.0;

    double Height(double t) const
    {
        if (t < tStart || t > tEnd)
            return -1.0;
        return t <= tApex ? kHeight * (t - tStart) / (tApex - tStart) : kHeight * (tEnd - t) / (tEnd - tApex);
    }
    // Pappus: section area times the path of its centroid.
    double Volume() const
    {
        const double dArea = 0.5 * (tEnd - tStart) * kHeight;
        return dArea * 2.0 * kTestPi * (kBase + kHeight / 3.0);
    }
    bool Contains(const AcGePoint3d& pt) const
    {
        const AcGeVector3d d = pt - ptAxis;
        const double t = d.dotProduct(vecAxis);
        const double h = Height(t);
        if (h < 0.0)
            return false;
        const double r = (d - vecAxis * t).length();
        return r >= kBase && r <= kBase + h;
    }
    AcGePoint3d Centre() const { return ptAxis + vecAxis * ((tStart + tEnd) / 2.0); }
    TestRing Transformed(const AcGeMatrix3d& m, int iNewPiece) const
    {
        TestRing r = *this;
        r.ptAxis = m * ptAxis;
        r.vecAxis = vecAxis;
        r.vecAxis.transformBy(m);
        r.iPiece = iNewPiece;
        return r;
    }
    // Adds the ring's exact bounds: extremes lie at the corners of its section.
    void AddBounds(AcGePoint3d& ptMin, AcGePoint3d& ptMax) const
    {
        const double aCorner[3][2] = {{tStart, kBase}, {tApex, kBase + kHeight}, {tEnd, kBase}};
        for (const auto& corner : aCorner) {
            const AcGePoint3d c = ptAxis + vecAxis * corner[0];
            for (int k = 0; k < 3; ++k) {
                const double u = k == 0 ? vecAxis.x : (k == 1 ? vecAxis.y : vecAxis.z);
                const double reach = corner[1] * std::sqrt(std::max(0.0, 1.0 - u * u));
                const double v = c[static_cast<unsigned int>(k)];
                double& lo = k == 0 ? ptMin.x : (k == 1 ? ptMin.y : ptMin.z);
                double& hi = k == 0 ? ptMax.x : (k == 1 ? ptMax.y : ptMax.z);
                lo = std::min(lo, v - reach);
                hi = std::max(hi, v + reach);
            }
        }
    }
};

// Volume of a ∩ b by the midpoint rule over a's own cylindrical coordinates.
inline double OverlapVolume(const TestRing& a, const TestRing& b)
{
    const AcGeVector3d v = a.vecAxis.perpVector().normal();
    const AcGeVector3d w = a.vecAxis.crossProduct(v).normal();
    constexpr int nT = 60;
    constexpr int nR = 24;
    constexpr int nTheta = 240;
    const double dt = (a.tEnd - a.tStart) / nT;
    const double dTheta = 2.0 * kTestPi / nTheta;
    double dVolume = 0.0;
    for (int i = 0; i < nT; ++i) {
        const double t = a.tStart + (i + 0.5) * dt;
        const double h = a.Height(t);
        const double dr = h / nR;
        for (int j = 0; j < nR; ++j) {
            const double r = TestRing::kBase + (j + 0.5) * dr;
            for (int k = 0; k < nTheta; ++k) {
                const double theta = (k + 0.5) * dTheta;
                const AcGePoint3d pt = a.ptAxis + a.vecAxis * t + (v * std::cos(theta) + w * std::sin(theta)) * r;
                if (b.Contains(pt))
                    dVolume += r * dr * dt * dTheta;
            }
        }
    }
    return dVolume;
}

// Volume of the union: every ring by Pappus, less the overlaps of rings of different pieces
// that come near each other (no point lies in three rings).
inline double UnionVolume(const std::vector<TestRing>& rings)
{
    double dVolume = 0.0;
    const double dReach = 2.0 * std::hypot(10.0, TestRing::kBase + TestRing::kHeight);
    for (std::size_t i = 0; i < rings.size(); ++i) {
        dVolume += rings[i].Volume();
        for (std::size_t j = i + 1; j < rings.size(); ++j) {
            if (rings[i].iPiece != rings[j].iPiece && rings[i].Centre().distanceTo(rings[j].Centre()) < dReach)
                dVolume -= OverlapVolume(rings[i], rings[j]);
        }
    }
    return dVolume;
}
