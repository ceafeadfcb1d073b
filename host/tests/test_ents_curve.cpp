// The curve queries shared by the host curves: parameters, end points and sampling.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "db/dbents.h"
#include "test_ents_support.h"

namespace {

using entstest::kPi;
using P = AcGePoint3d;

// One curve and the answers expected from it. It holds a function that makes the curve, not the
// curve itself, because GoogleTest copies parameters and a unique_ptr cannot be copied.
struct CurveCase {
    const char* name;
    std::function<std::unique_ptr<AcDbCurve>()> make;
    double startParam;
    double endParam;
    P start;
    P end;
    bool closed;
};

void PrintTo(const CurveCase& c, std::ostream* os) { *os << c.name; }

std::vector<CurveCase> curveCases()
{
    return {
        {"line", [] { return std::unique_ptr<AcDbCurve>(new AcDbLine(P(1, 0, 0), P(4, 4, 0))); }, 0.0, 5.0, P(1, 0, 0),
         P(4, 4, 0), false},
        {"circle", [] { return std::unique_ptr<AcDbCurve>(new AcDbCircle(P(1, 1, 0), AcGeVector3d(0, 0, 1), 2.0)); },
         0.0, 2.0 * kPi, P(3, 1, 0), P(3, 1, 0), true},
        {"arc", [] { return std::unique_ptr<AcDbCurve>(new AcDbArc(P(0, 0, 0), 1.0, 1.5 * kPi, 0.5 * kPi)); },
         1.5 * kPi, 2.5 * kPi, P(0, -1, 0), P(0, 1, 0), false},
        {"ellipse",
         [] {
             return std::unique_ptr<AcDbCurve>(
                 new AcDbEllipse(P(0, 0, 0), AcGeVector3d(0, 0, 1), AcGeVector3d(0, 2, 0), 0.5, 0.0, kPi));
         },
         0.0, kPi, P(0, 2, 0), P(0, -2, 0), false},
        {"leader",
         [] {
             auto leader = std::make_unique<AcDbLeader>();
             leader->appendVertex(P(0, 0, 0));
             leader->appendVertex(P(2, 0, 0));
             leader->appendVertex(P(2, 3, 0));
             return std::unique_ptr<AcDbCurve>(std::move(leader));
         },
         0.0, 2.0, P(0, 0, 0), P(2, 3, 0), false},
    };
}

class CurveQueries : public ::testing::TestWithParam<CurveCase> {};

TEST_P(CurveQueries, ParametersEndsAndSamples)
{
    const CurveCase& c = GetParam();
    auto curve = c.make();
    double start = -1.0, end = -1.0;
    ASSERT_EQ(curve->getStartParam(start), Acad::eOk);
    ASSERT_EQ(curve->getEndParam(end), Acad::eOk);
    EXPECT_NEAR(start, c.startParam, 1e-12);
    EXPECT_NEAR(end, c.endParam, 1e-12);
    AcGePoint3d s, e;
    ASSERT_EQ(curve->getStartPoint(s), Acad::eOk);
    ASSERT_EQ(curve->getEndPoint(e), Acad::eOk);
    EXPECT_TRUE(ducttest::isNear(s, c.start));
    EXPECT_TRUE(ducttest::isNear(e, c.end));
    EXPECT_EQ(curve->isClosed(), c.closed);

    AcGePoint3dArray samples;
    ASSERT_EQ(curve->getSamplePoints(7, samples), Acad::eOk);
    ASSERT_EQ(samples.length(), 7);
    EXPECT_TRUE(ducttest::isNear(samples.first(), c.start));
    EXPECT_TRUE(ducttest::isNear(samples.last(), c.end));
    AcGePoint3d pt;
    EXPECT_EQ(curve->getPointAtParam(end + 1.0, pt), c.closed ? Acad::eOk : Acad::eInvalidInput);
    EXPECT_EQ(curve->getSamplePoints(1, samples), Acad::eInvalidInput);
    EXPECT_EQ(curve->getSamplePoints(AcDbCurve::kMaxSamplePoints + 1, samples), Acad::eInvalidInput);
    EXPECT_EQ(samples.length(), 7);
}

// The case name becomes part of the test name, so it must be unique in the table and use only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(HostCurves, CurveQueries, ::testing::ValuesIn(curveCases()),
                         [](const ::testing::TestParamInfo<CurveCase>& info) { return info.param.name; });

// Curves that are not planar by their nature answer the host's defaults.
TEST(CurveDefaults, PlanarityAndSpline)
{
    AcDbLeader leader;
    EXPECT_FALSE(leader.isPlanar());
    AcGePoint3d origin;
    AcGeVector3d normal;
    EXPECT_EQ(leader.getPlane(origin, normal), Acad::eNotApplicable);
    AcDbCircle circle(P(1, 2, 3), AcGeVector3d(0, 1, 0), 1.0);
    EXPECT_TRUE(circle.isPlanar());
    ASSERT_EQ(circle.getPlane(origin, normal), Acad::eOk);
    EXPECT_TRUE(ducttest::isNear(origin, P(1, 2, 3)));
    EXPECT_TRUE(ducttest::isNear(normal, AcGeVector3d(0, 1, 0)));
    AcDbSpline* spline = nullptr;
    EXPECT_EQ(circle.getSpline(spline), Acad::eNotApplicable);
}

} // namespace
