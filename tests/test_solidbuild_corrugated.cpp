// Tests of the corrugated solid: the smoothed path, segment angles, inner-vertex contacts and
// the rings laid along the path.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "ring_geometry.h"
#include "solid_drawing.h"
#include "solids/corrugated.h"
#include "solids/ny3dsolid.h"

namespace {

using Counts = std::map<std::string, int>;

std::vector<AcGePoint2d> Smoothed(const std::vector<AcGePoint2d>& input, int iPasses, int& nOut, int& nStored)
{
    AcGePoint2dArray output;
    SmoothPolygon2d(input.data(), static_cast<int>(input.size()), output, nOut, iPasses);
    nStored = output.length();
    return std::vector<AcGePoint2d>(output.begin(), output.end());
}

// The ASSERT returns from this helper only, so a wrong count skips the comparisons but lets the
// calling test go on. Coordinates are compared for exact equality, which works because the
// expected values are binary fractions, such as 33.59375 = 1075 / 32, that a double holds exactly.
void ExpectPoints(const std::vector<AcGePoint2d>& actual, const std::vector<AcGePoint2d>& expected, int nOut)
{
    ASSERT_EQ(nOut, static_cast<int>(expected.size()));
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(actual[i].x, expected[i].x) << "point " << i;
        EXPECT_EQ(actual[i].y, expected[i].y) << "point " << i;
    }
}

// ---------------------------------------------------------------------------------------
// SmoothPolygon2d

TEST(SmoothPolygon2d, TwoPointsBunchTowardsTheEnds)
{
    int nOut = 0;
    int nStored = 0;
    const std::vector<AcGePoint2d> out = Smoothed({{0, 0}, {100, 0}}, 3, nOut, nStored);
    ExpectPoints(
        out, {{0, 0}, {6.25, 0}, {18.75, 0}, {33.59375, 0}, {50, 0}, {66.40625, 0}, {81.25, 0}, {93.75, 0}, {100, 0}},
        nOut);
    ASSERT_EQ(nStored, 16);
    for (int j = nOut; j < nStored; ++j) {
        EXPECT_EQ(out[static_cast<std::size_t>(j)].x, 0.0) << j;
        EXPECT_EQ(out[static_cast<std::size_t>(j)].y, 0.0) << j;
    }
}

TEST(SmoothPolygon2d, ThreePointsArePulledByTheClosingEdge)
{
    int nOut = 0;
    int nStored = 0;
    // Seen as a closed polygon, the points beyond the edge (0, 0) to (100, 0) are both (100, 100).
    // Pass one therefore gives x = 9/16 * 100 - 200/16 = 43.75 and y = -200/16 = -12.5, the fifth
    // expected point. The input points themselves stay put, at indices 0, 8 and 16.
    const std::vector<AcGePoint2d> out = Smoothed({{0, 0}, {100, 0}, {100, 100}}, 3, nOut, nStored);
    ExpectPoints(out,
                 {{0, 0},
                  {5.078125, -6.787109375},
                  {15.625, -10.546875},
                  {28.7841796875, -12.3046875},
                  {43.75, -12.5},
                  {58.9111328125, -12.3046875},
                  {73.828125, -10.546875},
                  {88.134765625, -6.787109375},
                  {100, 0},
                  {106.787109375, 11.865234375},
                  {110.546875, 26.171875},
                  {112.3046875, 41.0888671875},
                  {112.5, 56.25},
                  {112.3046875, 71.2158203125},
                  {110.546875, 84.375},
                  {106.787109375, 94.921875},
                  {100, 100}},
                 nOut);
}

TEST(SmoothPolygon2d, PathEndingWhereItStartsKeepsOnlyItsEnds)
{
    int nOut = 0;
    int nStored = 0;
    // The path starts and ends at (10, 10) rather than at the origin so that the kept ends can be
    // told from the zeros between them. The count still follows from four points: 8 * 3 + 1 = 25.
    const std::vector<AcGePoint2d> out = Smoothed({{10, 10}, {100, 0}, {100, 100}, {10, 10}}, 3, nOut, nStored);
    ASSERT_EQ(nOut, 25);
    EXPECT_EQ(out[0].x, 10.0);
    EXPECT_EQ(out[24].y, 10.0);
    for (int j = 1; j < 24; ++j) {
        EXPECT_EQ(out[static_cast<std::size_t>(j)].x, 0.0) << j;
        EXPECT_EQ(out[static_cast<std::size_t>(j)].y, 0.0) << j;
    }
}

TEST(SmoothPolygon2d, CountsAndPassesAtTheEdges)
{
    struct Case {
        std::vector<AcGePoint2d> input;
        int iPasses;
        int nExpected;
    };
    // For two or more points the expected count is 2^passes * (count - 1) + 1: one pass over four
    // points gives 2 * 3 + 1 = 7, and no pass leaves three points as three. A single point falls
    // outside this rule and yields 2^3 = 8.
    const Case cases[] = {
        {{{5, 5}}, 3, 8},                          // one point: eight coincident points
        {{{0, 0}, {1, 2}, {3, 1}, {4, 4}}, 3, 25}, // 8 (count - 1) + 1
        {{{0, 0}, {1, 2}, {3, 1}, {4, 4}}, 1, 7},
        {{{0, 0}, {1, 2}, {3, 1}}, 0, 3},
        {{}, 3, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.input.size()) + " points, " + std::to_string(c.iPasses) + " passes");
        int nOut = -1;
        int nStored = 0;
        const std::vector<AcGePoint2d> out = Smoothed(c.input, c.iPasses, nOut, nStored);
        EXPECT_EQ(nOut, c.nExpected);
        if (!c.input.empty()) {
            EXPECT_EQ(out.front().x, c.input.front().x);
            EXPECT_EQ(out[static_cast<std::size_t>(nOut - 1)].y, c.input.back().y);
        }
    }
}

TEST(SmoothPolygon2d, ManyPointsNeverOverrunTheOutput)
{
    std::vector<AcGePoint2d> input;
    for (int i = 0; i < 40; ++i)
        input.emplace_back(10.0 * i, (i % 3) * 7.0);
    int nOut = 0;
    int nStored = 0;
    Smoothed(input, 3, nOut, nStored);
    EXPECT_EQ(nStored, 320);
    EXPECT_EQ(nOut, 8 * 39 + 1);
}

// ---------------------------------------------------------------------------------------
// SegmentAngle and TouchesInnerVertex

TEST(SegmentAngle, TurnsTheSlopeOntoPlusX)
{
    struct Case {
        AcGePoint2d ptStart;
        AcGePoint2d ptEnd;
        int iMode;
        double dExpected;
    };
    const double kUnset = 1234.5;
    const Case cases[] = {
        {{0, 0}, {10, 0}, 3, 0.0},
        {{0, 0}, {10, 10}, 3, -45.0},
        {{0, 0}, {10, -10}, 3, 45.0},
        {{10, 10}, {0, 0}, 3, -45.0},
        {{5, 5}, {5, 9}, 3, -90.0},
        {{5, 9}, {5, 5}, 3, 90.0},
        {{0, 0}, {3, 3 * std::sqrt(3.0)}, 3, -60.0},
        {{0, 0}, {10, 10}, 2, kUnset},
        {{0, 0}, {10, 10}, 0, kUnset},
        {{4, 4}, {4, 4}, 3, kUnset},
    };
    for (const Case& c : cases) {
        const AcGePoint2d aptSegment[2] = {c.ptStart, c.ptEnd};
        double dAngle = kUnset;
        SegmentAngle(aptSegment, dAngle, c.iMode);
        EXPECT_NEAR(dAngle, c.dExpected, 1e-12)
            << c.ptStart.x << "," << c.ptStart.y << " -> " << c.ptEnd.x << "," << c.ptEnd.y << " mode " << c.iMode;
    }
}

TEST(TouchesInnerVertex, OnlyInnerInputPointsCountAndOnlyExactly)
{
    const AcGePoint2d input[4] = {{0, 0}, {100, 0}, {100, 100}, {0, 100}};
    struct Case {
        AcGePoint2d ptStart;
        AcGePoint2d ptEnd;
        int iCount;
        bool bExpected;
    };
    const Case cases[] = {
        {{93.75, 0}, {100, 0}, 4, true},    {{100, 0}, {106, 12}, 4, true},   {{100, 100}, {90, 100}, 4, true},
        {{0, 0}, {6.25, 0}, 4, false},      {{5, 100}, {0, 100}, 4, false},   {{50, 0}, {60, 0}, 4, false},
        {{100, 1e-12}, {101, 3}, 4, false}, {{93.75, 0}, {100, 0}, 2, false}, {{100, 0}, {0, 0}, 1, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TouchesInnerVertex(c.ptStart, c.ptEnd, input, c.iCount), c.bExpected)
            << c.ptStart.x << "," << c.ptStart.y << " -> " << c.ptEnd.x << "," << c.ptEnd.y << " of " << c.iCount;
}

// ---------------------------------------------------------------------------------------
// BuildCorrugatedSolid

class CorrugatedTest : public ::testing::Test {
protected:
    void SetUp() override { Ny3DSolid::rxInit(); }
};

// Volume of coaxial rings on the x axis: at each x the union reaches the highest ring there.
double CoaxialUnionVolume(const std::vector<TestRing>& rings)
{
    double dFrom = 1e300;
    double dTo = -1e300;
    for (const TestRing& ring : rings) {
        dFrom = std::min(dFrom, ring.tStart);
        dTo = std::max(dTo, ring.tEnd);
    }
    // Midpoint rule: each slice adds a thin annulus between the fixed inner radius kBase and the
    // highest ring at its centre. Where no ring rises above zero, h stays 0 and the slice adds
    // nothing, so gaps need no special case.
    constexpr int kSteps = 200000;
    const double dx = (dTo - dFrom) / kSteps;
    double dVolume = 0.0;
    for (int i = 0; i < kSteps; ++i) {
        const double x = dFrom + (i + 0.5) * dx;
        double h = 0.0;
        for (const TestRing& ring : rings)
            h = std::max(h, ring.Height(x));
        const double rOut = TestRing::kBase + h;
        dVolume += kTestPi * (rOut * rOut - TestRing::kBase * TestRing::kBase) * dx;
    }
    return dVolume;
}

TEST_F(CorrugatedTest, TwoPointsBuildFiveRingsWithTheirExtensions)
{
    WorkingDrawing drawing;
    Ny3DSolid solid;
    const AcGePoint2d input[2] = {{0, 0}, {100, 0}};
    EXPECT_EQ(solid.BuildCorrugatedSolid(input, 2), Acad::eOk);
    EXPECT_TRUE(solid.isNull()) << "the record itself is not changed";
    EXPECT_EQ(drawing.CountByClass(), (Counts{{"AcDb3dSolid", 1}, {"AcDbLine", 5}, {"AcDbPolyline", 2}}));

    // In the order added: the input path, the smoothed path, one line per ring, the solid.
    const AcDbObjectIdArray ids = drawing.ModelSpaceIds();
    ASSERT_EQ(ids.length(), 8);
    const unsigned int aVerts[2] = {2, 9};
    for (int i = 0; i < 2; ++i) {
        AcDbPolyline* pPath = nullptr;
        ASSERT_EQ(acdbOpenObject(pPath, ids[i], AcDb::kForRead), Acad::eOk);
        EXPECT_EQ(pPath->numVerts(), aVerts[i]);
        EXPECT_FALSE(pPath->isClosed());
        pPath->close();
    }
    // These are smoothed points 2 to 7 of the nine. The first two segments and the last one get no
    // ring, which leaves five rings for eight segments, or n - 4 for n smoothed points; the tests
    // that pass five points rely on this to get a single ring.
    const double segEnds[6] = {18.75, 33.59375, 50, 66.40625, 81.25, 93.75};
    for (int k = 0; k < 5; ++k) {
        AcDbLine* pLine = nullptr;
        ASSERT_EQ(acdbOpenObject(pLine, ids[2 + k], AcDb::kForRead), Acad::eOk);
        EXPECT_TRUE(pLine->startPoint().isEqualTo(AcGePoint3d(segEnds[k], 0, 0))) << "ring " << k;
        EXPECT_TRUE(pLine->endPoint().isEqualTo(AcGePoint3d(segEnds[k + 1], 0, 0))) << "ring " << k;
        pLine->close();
    }

    // First and last ring reach 7 past both ends; the others start at their segment and reach 3 past its end.
    std::vector<TestRing> rings;
    for (int k = 0; k < 5; ++k) {
        const double x = segEnds[k];
        const double xEnd = segEnds[k + 1];
        const bool bEnd = k == 0 || k == 4;
        // Neighbouring rings overlap: the first runs from 11.75 to 40.59375 while the second
        // starts at 33.59375. Adding up the single volumes would count the overlap twice, which is
        // why the solid is compared with the volume of the union. The peak lies at the middle of
        // the segment, not of the extended ring.
        rings.push_back({AcGePoint3d(0, 0, 0), AcGeVector3d(1, 0, 0), bEnd ? x - 7 : x, (x + xEnd) / 2,
                         bEnd ? xEnd + 7 : xEnd + 3, 0});
    }
    AcDb3dSolid* pTube = nullptr;
    ASSERT_EQ(acdbOpenObject(pTube, ids[7], AcDb::kForRead), Acad::eOk);
    double dVolume = 0.0;
    EXPECT_EQ(pTube->getVolume(dVolume), Acad::eOk);
    const double dExpected = CoaxialUnionVolume(rings);
    EXPECT_NEAR(dVolume, dExpected, 1e-4 * dExpected);
    AcDbExtents extents;
    EXPECT_EQ(pTube->getGeomExtents(extents), Acad::eOk);
    EXPECT_NEAR(extents.minPoint().x, 18.75 - 7, 0.05);
    EXPECT_NEAR(extents.maxPoint().x, 93.75 + 7, 0.05);
    EXPECT_NEAR(extents.maxPoint().z, 35, 0.5);
    EXPECT_NEAR(extents.minPoint().y, -35, 0.5);
    EXPECT_TRUE(pTube->checkValid());
    pTube->close();
}

TEST_F(CorrugatedTest, OnePointLeavesBothPathsAndNoRings)
{
    WorkingDrawing drawing;
    Ny3DSolid solid;
    // Smoothing turns the single point into eight coincident ones, so both polylines are still
    // added, but the segments between them have no length. The call reports eOk all the same, with
    // neither lines nor a solid in the drawing.
    const AcGePoint2d input[1] = {{5, 5}};
    EXPECT_EQ(solid.BuildCorrugatedSolid(input, 1), Acad::eOk);
    EXPECT_EQ(drawing.CountByClass(), (Counts{{"AcDbPolyline", 2}})) << "zero-length segments get no ring";
}

TEST_F(CorrugatedTest, MoreThanTwelvePointsAreRefused)
{
    std::vector<AcGePoint2d> input;
    // One point above the limit is the smallest count that must be refused. The refusal has to
    // come before the input path is added, since the drawing is expected to stay empty.
    for (int i = 0; i < kMaxCorrugatedPoints + 1; ++i)
        input.emplace_back(10.0 * i, 0.0);
    WorkingDrawing drawing;
    Ny3DSolid solid;
    EXPECT_EQ(solid.BuildCorrugatedSolid(input.data(), static_cast<int>(input.size())), Acad::eInvalidInput);
    EXPECT_TRUE(drawing.CountByClass().empty());
}

TEST_F(CorrugatedTest, RingsTouchingAnInnerVertexReachFiveEachWay)
{
    // A short smoothed path laid directly: segments 2-3 and 3-4 meet the inner input point (20, 0).
    WorkingDrawing drawing;
    const AcGePoint2d input[3] = {{0, 0}, {20, 0}, {40, 0}};
    const AcGePoint2d smoothed[9] = {{0, 0}, {5, 0}, {10, 0}, {20, 0}, {30, 0}, {40, 0}, {50, 0}, {60, 0}, {70, 0}};
    EXPECT_EQ(BuildRingsAlongPath(smoothed, 9, input, 3), Acad::eOk);
    EXPECT_EQ(drawing.CountByClass(), (Counts{{"AcDb3dSolid", 1}, {"AcDbLine", 5}}));

    const std::vector<TestRing> rings = {
        {AcGePoint3d(), AcGeVector3d(1, 0, 0), 10 - 7, 15, 20 + 7, 0}, // first ring
        {AcGePoint3d(), AcGeVector3d(1, 0, 0), 20 - 5, 25, 30 + 5, 0}, // starts at the inner point
        {AcGePoint3d(), AcGeVector3d(1, 0, 0), 30, 35, 40 + 3, 0},
        {AcGePoint3d(), AcGeVector3d(1, 0, 0), 40, 45, 50 + 3, 0},
        {AcGePoint3d(), AcGeVector3d(1, 0, 0), 50 - 7, 55, 60 + 7, 0}, // last ring
    };
    AcDbObjectIdArray ids = drawing.ModelSpaceIds();
    AcDb3dSolid* pTube = nullptr;
    ASSERT_EQ(acdbOpenObject(pTube, ids[ids.length() - 1], AcDb::kForRead), Acad::eOk);
    double dVolume = 0.0;
    pTube->getVolume(dVolume);
    pTube->close();
    const double dExpected = CoaxialUnionVolume(rings);
    EXPECT_NEAR(dVolume, dExpected, 1e-4 * dExpected);
}

TEST_F(CorrugatedTest, RingsAreTurnedOntoTheirSegments)
{
    // One ring on a segment rising at 45 degrees from (10, 10): its line is laid flat, the ring turned.
    WorkingDrawing drawing;
    const AcGePoint2d input[2] = {{0, 0}, {100, 100}};
    // Equal steps of 20 / sqrt(2) in x and y make the segment exactly 20 long, so laid flat from
    // (10, 10) it must end at (30, 10).
    const double d = 20.0 / std::sqrt(2.0);
    const AcGePoint2d smoothed[5] = {{0, 0}, {5, 5}, {10, 10}, {10 + d, 10 + d}, {50, 50}};
    EXPECT_EQ(BuildRingsAlongPath(smoothed, 5, input, 2), Acad::eOk);
    AcDbObjectIdArray ids = drawing.ModelSpaceIds();
    ASSERT_EQ(ids.length(), 2);
    AcDbLine* pLine = nullptr;
    ASSERT_EQ(acdbOpenObject(pLine, ids[0], AcDb::kForRead), Acad::eOk);
    EXPECT_TRUE(pLine->endPoint().isEqualTo(AcGePoint3d(30, 10, 0))) << "the segment laid flat along +x";
    pLine->close();

    AcDb3dSolid* pRing = nullptr;
    ASSERT_EQ(acdbOpenObject(pRing, ids[1], AcDb::kForRead), Acad::eOk);
    // Sections across the segment's direction at its middle and across x show where the ring went.
    const AcGeVector3d vecDir = AcGeVector3d(1, 1, 0).normal();
    const AcGePoint3d ptMiddle(10 + d / 2, 10 + d / 2, 0);
    double dArea = 0.0;
    // A plane square to the segment cuts a correctly turned ring at its peak in a full annulus
    // with radii 25 and 35. A ring left lying along x would be cut at a slant and give another
    // area.
    EXPECT_EQ(pRing->getSectionArea(ptMiddle, vecDir, dArea), Acad::eOk);
    const double rOut = 35.0;
    EXPECT_NEAR(dArea, kTestPi * (rOut * rOut - 25.0 * 25.0), 0.01 * dArea);
    const TestRing expected{AcGePoint3d(10, 10, 0), vecDir, -7, 10, 27, 0};
    double dVolume = 0.0;
    pRing->getVolume(dVolume);
    EXPECT_NEAR(dVolume, expected.Volume(), 1e-4 * dVolume);
    pRing->close();
}

TEST_F(CorrugatedTest, RingsAreTurnedBySlopeOnlyWhateverTheDirection)
{
    // One end ring (reach 7) on a segment of length 20 from S: laid flat from S.x - 7 to S.x + 27,
    // then turned by the slope alone. Right to left lands on the far side of S; vertical turns by 90.
    struct Case {
        const char* pszName;
        AcGePoint2d ptStart;
        AcGePoint2d ptEnd;
        AcGePoint3d ptMin; // the ring's extents in the plane
        AcGePoint3d ptMax;
    };
    const Case cases[] = {
        {"right to left", {50, 0}, {30, 0}, {43, -35, 0}, {77, 35, 0}},
        {"upwards", {10, 10}, {10, 30}, {-25, 3, 0}, {45, 37, 0}},
        {"downwards", {10, 30}, {10, 10}, {-25, 3, 0}, {45, 37, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszName);
        WorkingDrawing drawing;
        const AcGePoint2d input[2] = {{-500, -500}, {500, 500}};
        const AcGePoint2d smoothed[5] = {{-500, -500}, {-400, -400}, c.ptStart, c.ptEnd, {500, 500}};
        EXPECT_EQ(BuildRingsAlongPath(smoothed, 5, input, 2), Acad::eOk);
        const AcDbObjectIdArray ids = drawing.ModelSpaceIds();
        ASSERT_EQ(ids.length(), 2);
        AcDb3dSolid* pRing = nullptr;
        ASSERT_EQ(acdbOpenObject(pRing, ids[1], AcDb::kForRead), Acad::eOk);
        AcDbExtents extents;
        EXPECT_EQ(pRing->getGeomExtents(extents), Acad::eOk);
        pRing->close();
        EXPECT_NEAR(extents.minPoint().x, c.ptMin.x, 0.5);
        EXPECT_NEAR(extents.minPoint().y, c.ptMin.y, 0.5);
        EXPECT_NEAR(extents.maxPoint().x, c.ptMax.x, 0.5);
        EXPECT_NEAR(extents.maxPoint().y, c.ptMax.y, 0.5);
    }
}

} // namespace
