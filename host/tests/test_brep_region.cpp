// Tests of AcDbRegion::createFromCurves: closed loops into planar regions, open curves refused.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "brep/dbsol3d.h"
#include "test_brep_shapes.h"

using namespace brepfixtures;

namespace {

using Curves = std::vector<std::unique_ptr<AcDbEntity>>;

struct RegionCase {
    const char* name;
    std::function<Curves()> make;
    std::vector<double> areas; // of the regions made, in any order
};

// Lends the curves to createFromCurves as raw pointers, so they stay owned by the caller's vector,
// and hands the made regions to `out` as owners.
Acad::ErrorStatus makeRegions(const Curves& curves, std::vector<std::unique_ptr<AcDbRegion>>& out)
{
    AcDbVoidPtrArray in, regions;
    for (const auto& c : curves)
        in.append(c.get());
    const Acad::ErrorStatus es = AcDbRegion::createFromCurves(in, regions);
    // The results are taken over before the status is looked at, so regions left behind by a
    // failing call are freed and still show up in the caller's emptiness check.
    for (int i = 0; i < regions.length(); ++i)
        out.emplace_back(static_cast<AcDbRegion*>(regions[i]));
    return es;
}

// Takes ownership of `e`, so callers pass a fresh `new` or a released unique_ptr, not a pointer
// something else will delete.
Curves one(AcDbEntity* e)
{
    Curves c;
    c.emplace_back(e);
    return c;
}

// Each pair gives one separate line entity; nothing joins them here, so finding the loop is left
// to createFromCurves.
Curves lines(const std::vector<std::pair<AcGePoint3d, AcGePoint3d>>& segs)
{
    Curves c;
    for (const auto& s : segs)
        c.emplace_back(new AcDbLine(s.first, s.second));
    return c;
}

class RegionTest : public ::testing::TestWithParam<RegionCase> {};

// Builds the curves, turns them into regions and compares the areas as sorted lists, since the
// order in which regions come back is not part of what is tested.
TEST_P(RegionTest, ClosedLoopsMakeRegionsOfTheirArea)
{
    const Curves curves = GetParam().make();
    std::vector<std::unique_ptr<AcDbRegion>> regions;
    ASSERT_EQ(makeRegions(curves, regions), Acad::eOk);
    std::vector<double> areas;
    for (const auto& r : regions) {
        double a = 0.0;
        ASSERT_EQ(r->getArea(a), Acad::eOk);
        areas.push_back(a);
    }
    std::sort(areas.begin(), areas.end());
    std::vector<double> expected = GetParam().areas;
    std::sort(expected.begin(), expected.end());
    // The loop below indexes `expected` by the length of `areas`, so a difference in count has to
    // stop the test here.
    ASSERT_EQ(areas.size(), expected.size());
    for (std::size_t i = 0; i < areas.size(); ++i)
        EXPECT_NEAR(areas[i], expected[i], 1e-9 * expected[i]);
}

INSTANTIATE_TEST_SUITE_P(
    Loops, RegionTest,
    ::testing::Values(
        RegionCase{
            "circle", [] { return one(new AcDbCircle(AcGePoint3d(1, 2, 3), AcGeVector3d(0, 1, 0), 4)); }, {16 * kPi}},
        RegionCase{"closedPolyline",
                   [] {
                       return one(polyline({{0, 0}, {10, 0}, {10, 5}, {0, 5}}, true).release());
                   },
                   {50}},
        RegionCase{"polylineOfTwoHalfCircles",
                   [] {
                       return one(polyline({{0, 0}, {2, 0}}, true, {1, 1}).release());
                   },
                   {kPi}},
        RegionCase{"polylineWithBulgedEnd",
                   // A 10 x 10 square whose right side bulges out as a half circle.
                   [] {
                       return one(polyline({{0, 0}, {10, 0}, {10, 10}, {0, 10}}, true, {0, 1, 0, 0}).release());
                   },
                   {100 + kPi * 25 / 2}},
        RegionCase{"ellipse",
                   [] {
                       return one(
                           new AcDbEllipse(AcGePoint3d::kOrigin, AcGeVector3d(0, 0, 1), AcGeVector3d(6, 0, 0), 0.5));
                   },
                   {kPi * 6 * 3}},
        RegionCase{
            "linesEndToEndInAnyOrderAndSense",
            [] {
                return lines(
                    {{{0, 0, 0}, {4, 0, 0}}, {{0, 3, 0}, {4, 3, 0}}, {{4, 3, 0}, {4, 0, 0}}, {{0, 0, 0}, {0, 3, 0}}});
            },
            {12}},
        RegionCase{"lineAndOpenArcPolyline",
                   [] {
                       Curves c = lines({{{0, 0, 0}, {10, 0, 0}}});
                       c.emplace_back(polyline({{10, 0}, {0, 0}}, false, {1}).release());
                       return c;
                   },
                   {kPi * 25 / 2}},
        RegionCase{"lineAndArcEntity",
                   // The arc's edge is exact: a sampled arc would miss the half disc's area.
                   [] {
                       Curves c = lines({{{0, 0, 0}, {10, 0, 0}}});
                       c.emplace_back(new AcDbArc(AcGePoint3d(5, 0, 0), 5, 0, kPi));
                       return c;
                   },
                   {kPi * 25 / 2}},
        RegionCase{"twoSeparateCircles",
                   [] {
                       Curves c;
                       c.emplace_back(new AcDbCircle(AcGePoint3d(0, 0, 0), AcGeVector3d(0, 0, 1), 1));
                       c.emplace_back(new AcDbCircle(AcGePoint3d(5, 0, 0), AcGeVector3d(0, 0, 1), 2));
                       return c;
                   },
                   {kPi, 4 * kPi}}),
    [](const ::testing::TestParamInfo<RegionCase>& info) { return std::string(info.param.name); });

// One row of curves that cannot make a region, with the exact status expected for them.
struct OpenCase {
    const char* name;
    std::function<Curves()> make;
    Acad::ErrorStatus expected;
};

class OpenCurveTest : public ::testing::TestWithParam<OpenCase> {};

TEST_P(OpenCurveTest, AnswersAnErrorAndMakesNothing)
{
    const Curves curves = GetParam().make();
    std::vector<std::unique_ptr<AcDbRegion>> regions;
    // A non-fatal check, so a wrong status does not hide whether regions were made as well.
    EXPECT_EQ(makeRegions(curves, regions), GetParam().expected);
    EXPECT_TRUE(regions.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Curves, OpenCurveTest,
    ::testing::Values(
        OpenCase{"openPolyline",
                 [] {
                     return one(polyline({{0, 0}, {10, 0}, {10, 5}}, false).release());
                 },
                 Acad::eNotClosed},
        OpenCase{"threeSidesOfASquare",
                 [] {
                     return lines({{{0, 0, 0}, {4, 0, 0}}, {{4, 0, 0}, {4, 4, 0}}, {{4, 4, 0}, {0, 4, 0}}});
                 },
                 Acad::eNotClosed},
        OpenCase{"openArc",
                 [] {
                     return one(polyline({{0, 0}, {2, 0}}, false, {1}).release());
                 },
                 Acad::eNotClosed},
        OpenCase{"closedCircleWithAStrayLine",
                 [] {
                     Curves c = lines({{{20, 0, 0}, {30, 0, 0}}});
                     c.emplace_back(new AcDbCircle(AcGePoint3d::kOrigin, AcGeVector3d(0, 0, 1), 1));
                     return c;
                 },
                 Acad::eNotClosed},
        OpenCase{"zeroLengthLine",
                 [] {
                     return lines({{{1, 1, 1}, {1, 1, 1}}});
                 },
                 Acad::eDegenerateGeometry},
        OpenCase{
            "nonPlanarLoop",
            [] {
                return lines(
                    {{{0, 0, 0}, {4, 0, 0}}, {{4, 0, 0}, {4, 4, 3}}, {{4, 4, 3}, {0, 4, 0}}, {{0, 4, 0}, {0, 0, 0}}});
            },
            Acad::eNonPlanarEntity},
        OpenCase{"notACurve", [] { return one(new AcDbPoint(AcGePoint3d(1, 2, 3))); }, Acad::eNotThatKindOfClass}),
    [](const ::testing::TestParamInfo<OpenCase>& info) { return std::string(info.param.name); });

// The second call sees a list whose one entry is null, which must be refused like the empty list.
// The last check covers both calls, as they share `regions`.
TEST(RegionFromCurves, EmptyOrNullInputIsRefused)
{
    AcDbVoidPtrArray in, regions;
    EXPECT_EQ(AcDbRegion::createFromCurves(in, regions), Acad::eInvalidInput);
    in.append(nullptr);
    EXPECT_EQ(AcDbRegion::createFromCurves(in, regions), Acad::eInvalidInput);
    EXPECT_TRUE(regions.isEmpty());
}

TEST(RegionFromCurves, RegionLiesInTheCurvesPlane)
{
    AcDbCircle circle(AcGePoint3d(1, 2, 3), AcGeVector3d(0, 1, 0), 4);
    auto region = regionOf(&circle);
    ASSERT_TRUE(region);
    EXPECT_TRUE(AcDbRegion::cast(region.get()) != nullptr);
    AcGePoint3d origin;
    AcGeVector3d normal;
    ASSERT_EQ(region->getPlane(origin, normal), Acad::eOk);
    EXPECT_LT(origin.distanceTo(AcGePoint3d(1, 2, 3)), 1e-9);
    EXPECT_TRUE(normal.isParallelTo(AcGeVector3d(0, 1, 0)));
    AcDbExtents ext;
    ASSERT_EQ(region->getGeomExtents(ext), Acad::eOk);
    // A circle of radius 4 facing y is 8 wide along x and has no thickness along y.
    EXPECT_NEAR(ext.maxPoint().x - ext.minPoint().x, 8.0, 1e-6);
    EXPECT_NEAR(ext.maxPoint().y - ext.minPoint().y, 0.0, 1e-6);
}

} // namespace
