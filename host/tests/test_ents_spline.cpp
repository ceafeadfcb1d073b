// Splines through fit points: the curve passes through every fit point, is smooth, and honours
// given end tangents.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "db/dbents.h"
#include "test_ents_support.h"

namespace {

using P = AcGePoint3d;
using V = AcGeVector3d;

AcGePoint3dArray fixedPoints()
{
    const P pts[] = {P(4, 2, 0),   P(10, 30, 0),  P(15, 40, 0),   P(30, 21, 0), P(60, 10, 0),
                     P(80, 80, 0), P(200, 25, 0), P(300, 150, 0), P(350, 25, 0)};
    AcGePoint3dArray out;
    for (const P& p : pts)
        out.append(p);
    return out;
}

TEST(Spline, PassesThroughEveryFitPoint)
{
    AcDbSpline spline(fixedPoints(), 4, 0.0);
    EXPECT_EQ(spline.numFitPoints(), 9);
    EXPECT_EQ(spline.degree(), 3);
    double end = 0.0;
    ASSERT_EQ(spline.getEndParam(end), Acad::eOk);
    EXPECT_EQ(end, 8.0);
    for (int i = 0; i < 9; ++i) {
        AcGePoint3d pt;
        ASSERT_EQ(spline.getPointAtParam(i, pt), Acad::eOk);
        EXPECT_TRUE(ducttest::isNear(pt, fixedPoints()[i], 1e-9)) << i;
    }
    // The drawing is a dense polyline that has the fit points among its vertices.
    const auto prims = entstest::record(spline);
    ASSERT_EQ(prims.size(), 1u);
    ASSERT_EQ(prims[0].points.size(), 8u * 16u + 1u);
    for (int i = 0; i < 9; ++i)
        EXPECT_TRUE(ducttest::isNear(prims[0].points[static_cast<std::size_t>(i) * 16], fixedPoints()[i])) << i;
}

// No corner at an interior fit point: the directions just before and after agree.
TEST(Spline, IsSmoothAtFitPoints)
{
    AcDbSpline spline(fixedPoints());
    const double h = 1e-6;
    // The two end points are left out, since i - h or i + h would leave the parameter range there.
    for (int i = 1; i < 8; ++i) {
        AcGePoint3d before, at, after;
        spline.getPointAtParam(i - h, before);
        spline.getPointAtParam(i, at);
        spline.getPointAtParam(i + h, after);
        const V in = (at - before).normal();
        const V out = (after - at).normal();
        // The dot product of unit vectors is the cosine of the angle between them; 0.9999 allows a
        // turn of about 0.8 degrees.
        EXPECT_GT(in.dotProduct(out), 0.9999) << i;
    }
}

TEST(Spline, HonoursGivenEndTangents)
{
    AcGePoint3dArray pts;
    pts.append(P(0, 0, 0));
    pts.append(P(10, 0, 0));
    pts.append(P(20, 0, 0));
    AcDbSpline spline(pts, V(0, 1, 0), V(0, -1, 0));
    const double h = 1e-6;
    AcGePoint3d p0, p1, q0, q1;
    spline.getPointAtParam(0.0, p0);
    spline.getPointAtParam(h, p1);
    spline.getPointAtParam(2.0 - h, q0);
    spline.getPointAtParam(2.0, q1);
    EXPECT_TRUE(ducttest::isNear((p1 - p0).normal(), V(0, 1, 0), 1e-4));
    EXPECT_TRUE(ducttest::isNear((q1 - q0).normal(), V(0, -1, 0), 1e-4));
    // Without tangents the same points give a straight line.
    AcDbSpline straight(pts);
    AcGePoint3d mid;
    straight.getPointAtParam(0.5, mid);
    EXPECT_TRUE(ducttest::isNear(mid, P(5, 0, 0), 1e-9));
}

// Repeated fit points do not break the curve; a closed point list is a closed spline.
TEST(Spline, RepeatedAndClosingPoints)
{
    AcGePoint3dArray pts;
    pts.append(P(0, 0, 0));
    pts.append(P(0, 0, 0));
    pts.append(P(10, 0, 0));
    pts.append(P(10, 10, 0));
    pts.append(P(0, 0, 0));
    AcDbSpline spline(pts);
    EXPECT_TRUE(spline.isClosed());
    AcGePoint3dArray samples;
    ASSERT_EQ(spline.getSamplePoints(50, samples), Acad::eOk);
    ASSERT_EQ(samples.length(), 50);
    for (const P& p : samples)
        EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z));
    EXPECT_TRUE(ducttest::isNear(samples.first(), P(0, 0, 0)));
    EXPECT_TRUE(ducttest::isNear(samples.last(), P(0, 0, 0)));
    EXPECT_TRUE(entstest::samePointSet(entstest::snaps(spline, AcDb::kOsModeEnd), {P(0, 0, 0)}));
}

TEST(Spline, FitDataAndBadInput)
{
    AcDbSpline spline(fixedPoints(), 4, 0.5);
    AcGePoint3dArray pts;
    int degree = 0;
    double tol = 0.0;
    // Set to true beforehand, so that the false found later must have been written by getFitData.
    Adesk::Boolean tangents = true;
    V st, et;
    ASSERT_EQ(spline.getFitData(pts, degree, tol, tangents, st, et), Acad::eOk);
    EXPECT_EQ(pts.length(), 9);
    EXPECT_EQ(degree, 3);
    EXPECT_EQ(tol, 0.5);
    EXPECT_FALSE(tangents);
    // The points passed are valid ones, just read from the spline; the order of 0 is what must be
    // refused.
    EXPECT_EQ(spline.setFitData(pts, 0, 0.0, st, et), Acad::eInvalidInput);
    AcGePoint3d pt;
    EXPECT_EQ(spline.getFitPointAt(9, pt), Acad::eInvalidIndex);
    // A spline without fit points has no curve to evaluate, so even parameter 0 fails.
    EXPECT_EQ(AcDbSpline().getPointAtParam(0.0, pt), Acad::eDegenerateGeometry);
}

} // namespace
