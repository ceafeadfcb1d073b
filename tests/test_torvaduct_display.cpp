// Tests of the duct run's display on the recording drawer: which legs and elbows each run type
// draws and in which order, every polyline's points and colour, the outline limits, and runs
// whose values define no layout.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "duct_run.h"
#include "gi/giprimgeom.h"

namespace {

using Points = std::vector<AcGePoint3d>;

const AcGeVector3d kLeftOfX(0, 1, 0);  // side normal of a leg along +x
const AcGeVector3d kLeftOfY(-1, 0, 0); // side normal of a leg along +y

// The primitives, all by layer, are polylines with these points (an arc: "A" with its ends).
struct Drawn {
    HostPrimitive::Kind kind;
    Points points; // polyline: its points; arc: start and end
};

Drawn Polyline(Points pts) { return {HostPrimitive::kPolyline, std::move(pts)}; }

::testing::AssertionResult SameDrawing(const std::vector<HostPrimitive>& prims, const std::vector<Drawn>& expected)
{
    if (prims.size() != expected.size())
        return ::testing::AssertionFailure() << prims.size() << " primitives, not " << expected.size();
    for (std::size_t i = 0; i < prims.size(); ++i) {
        const HostPrimitive& prim = prims[i];
        if (prim.kind != expected[i].kind)
            return ::testing::AssertionFailure() << "primitive " << i << " is of kind " << int(prim.kind);
        if (prim.color != 256)
            return ::testing::AssertionFailure() << "primitive " << i << " has colour " << prim.color;
        Points pts = prim.points;
        if (prim.kind == HostPrimitive::kArc) {
            const HostArcFrame frame = hostArcFrame(prim);
            pts = {hostArcPoint(prim, frame, 0.0), hostArcPoint(prim, frame, prim.sweep)};
        }
        const ::testing::AssertionResult same = ducttest::isNear(pts, expected[i].points, 1e-9);
        if (!same)
            return ::testing::AssertionFailure() << "primitive " << i << ": " << same.message();
    }
    return ::testing::AssertionSuccess();
}

// The sections of a leg of width 4 from `ptFrom` along `d` (side normal v): full sections of 10,
// then the rest to `ptTo`.
std::vector<Drawn> LegOf(const AcGePoint3d& ptFrom, const AcGePoint3d& ptTo, const AcGeVector3d& d,
                         const AcGeVector3d& v, int nFull)
{
    // The closing section is added even when nothing is left for it. A leg from (0, 0, 0) to (37,
    // 0, 0) with nFull 3 gives boxes up to 10, 20 and 30 and one from 30 to 37; a leg of exactly
    // 30 gives a last box of zero length.
    std::vector<Drawn> leg;
    for (int i = 0; i < nFull; ++i)
        leg.push_back(Polyline(SectionBox(ptFrom + d * (10.0 * i), ptFrom + d * (10.0 * (i + 1)), v, 2.0)));
    leg.push_back(Polyline(SectionBox(ptFrom + d * (10.0 * nFull), ptTo, v, 2.0)));
    return leg;
}

std::vector<Drawn> Joined(std::initializer_list<std::vector<Drawn>> parts)
{
    std::vector<Drawn> all;
    for (const auto& part : parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

// L = 10, W = 4 (mitered T = 2), minimum throat 1, maximum 5, aimed at (40, 30).
std::unique_ptr<TorvaDuct> TurnRun(Adesk::Int32 iRunType)
{
    auto pRun = NewRun(iRunType, 10.0, 4.0, AcGePoint3d(40, 30, 0));
    pRun->m_dMinThroat = 1.0;
    pRun->m_dMaxThroat = 5.0;
    return pRun;
}

// ---- straight runs -------------------------------------------------------------------------

TEST(DuctRunDisplay, StraightRunLaysOutToTheFootOfThePickedPoint)
{
    auto pRun = NewRun(0, 4.0, 2.0, AcGePoint3d(10, 5, 0));
    const std::vector<HostPrimitive> prims = DrawingOf(*pRun);
    EXPECT_TRUE(SameDrawing(prims, {Polyline(SectionBox({0, 0, 0}, {4, 0, 0}, kLeftOfX, 1)),
                                    Polyline(SectionBox({4, 0, 0}, {8, 0, 0}, kLeftOfX, 1)),
                                    Polyline(SectionBox({8, 0, 0}, {10, 0, 0}, kLeftOfX, 1))}));
    EXPECT_TRUE(ducttest::isNear(pRun->m_ptEnd, AcGePoint3d(10, 0, 0), 0.0));
    EXPECT_EQ(pRun->m_iLegCount, 1);
    EXPECT_EQ(pRun->m_dTotalLength, 10.0);
}

TEST(DuctRunDisplay, StraightRunShorterThanASectionIsOneOutlineWithPartialSectionsOff)
{
    auto pRun = NewRun(0, 4.0, 2.0, AcGePoint3d(3, 5, 0));
    // With partial sections off, a length of 3 holds no full section of 4, yet the run still
    // appears as one outline cut to its real length.
    pRun->m_bPartialSection = false;
    EXPECT_TRUE(SameDrawing(DrawingOf(*pRun), {Polyline(SectionBox({0, 0, 0}, {3, 0, 0}, kLeftOfX, 1))}));
}

TEST(DuctRunDisplay, RoutedStraightRunDrawsItsPath)
{
    const Points path = {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}};
    struct Case {
        const char* what;
        int nPoints;
        Adesk::Int32 iSections;
        bool bSections;
    };
    // A path of two or more points makes the run a routed one, and the stored section count then
    // decides whether sections are drawn as well: 99 still gives the path alone, 100 adds the
    // sections in front of it. A single point is not a path, so that run is laid out as usual,
    // with 4 + 2 up to the foot at (6, 0).
    const std::vector<Case> cases = {
        {"two points: the path only", 2, 0, false},
        {"three points: the path only", 3, 99, false},
        {"a stored count of 100: sections, then the path", 3, 100, true},
        {"one point: sections, no path", 1, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto pRun = NewRun(0, 4.0, 2.0, AcGePoint3d(6, 5, 0));
        for (int i = 0; i < c.nPoints; ++i)
            pRun->m_aptPath.append(path[static_cast<std::size_t>(i)]);
        pRun->m_iSections = c.iSections;
        std::vector<Drawn> expected;
        if (c.bSections)
            expected = {Polyline(SectionBox({0, 0, 0}, {4, 0, 0}, kLeftOfX, 1)),
                        Polyline(SectionBox({4, 0, 0}, {6, 0, 0}, kLeftOfX, 1))};
        if (c.nPoints >= 2)
            expected.push_back(Polyline(Points(path.begin(), path.begin() + c.nPoints)));
        EXPECT_TRUE(SameDrawing(DrawingOf(*pRun), expected));
        EXPECT_EQ(pRun->m_ptSection.LaidOut(0), c.bSections ? 2 : 0) << "a routed run is not laid out";
    }
}

// ---- one turn ------------------------------------------------------------------------------

// The first leg of 40 keeps 3 sections and a throat of 1 (its leftover 8 is above the
// maximum); the second of 30 holds its throat at the maximum 5.
const AcGePoint3d kElbowStart(37, 0, 0);
// With the corner at (40, 0) and T = 2, the elbow starts at 40 - 2 - 1 = 37, which leaves three
// sections of 10 and a partial one of 7. On the second leg it ends at 2 + 5 = 7, which leaves 23:
// two sections and a partial one of 3.
const AcGePoint3d kElbowEnd(40, 7, 0);

TEST(DuctRunDisplay, OneTurnDrawsTheElbowThenBothLegs)
{
    auto pRun = TurnRun(1);
    const std::vector<Drawn> mitre = {
        Polyline({{37, -2, 0}, {42, -2, 0}, {42, 7, 0}, {38, 7, 0}, {38, 2, 0}, {37, 2, 0}, {37, -2, 0}})};
    EXPECT_TRUE(SameDrawing(DrawingOf(*pRun), Joined({mitre, LegOf({0, 0, 0}, kElbowStart, {1, 0, 0}, kLeftOfX, 3),
                                                      LegOf(kElbowEnd, {40, 30, 0}, {0, 1, 0}, kLeftOfY, 2)})));
    EXPECT_EQ(pRun->m_iLegCount, 2);
    EXPECT_EQ(pRun->m_iTurnCount, 1);
    EXPECT_TRUE(ducttest::isNear(pRun->m_ptElbow[0], kElbowStart));
    EXPECT_TRUE(ducttest::isNear(pRun->m_ptElbow[2], kElbowEnd));
}

TEST(DuctRunDisplay, OneTurnRadiusElbowDrawsThroatsAndTwoArcs)
{
    auto pRun = TurnRun(1);
    pRun->m_iElbowType = 1; // T = 6: leftovers of 4 on both legs, within the maximum
    const std::vector<HostPrimitive> prims = DrawingOf(*pRun);
    const AcGePoint3d S(30, 0, 0);
    const AcGePoint3d E(40, 10, 0);
    // Throat before: from S forward by 4; after: from E back by 4; then the outer arc (radius 8)
    // and the inner one (radius 4), both about (34, 6).
    const std::vector<Drawn> elbow = {
        Polyline({{34, -2, 0}, {30, -2, 0}, {30, 2, 0}, {34, 2, 0}}),
        Polyline({{38, 6, 0}, {38, 10, 0}, {42, 10, 0}, {42, 6, 0}}),
        {HostPrimitive::kArc, {{34, -2, 0}, {42, 6, 0}}},
        {HostPrimitive::kArc, {{34, 2, 0}, {38, 6, 0}}},
    };
    EXPECT_TRUE(SameDrawing(prims, Joined({elbow, LegOf({0, 0, 0}, S, {1, 0, 0}, kLeftOfX, 3),
                                           LegOf(E, {40, 30, 0}, {0, 1, 0}, kLeftOfY, 2)})));
    ASSERT_EQ(prims.size(), 4u + 4u + 3u);
    EXPECT_NEAR(prims[2].radius, 8.0, 1e-9);
    EXPECT_NEAR(prims[3].radius, 4.0, 1e-9);
    EXPECT_TRUE(ducttest::isNear(prims[2].points[0], AcGePoint3d(34, 6, 0)));
    EXPECT_TRUE(ducttest::isNear(prims[3].points[0], AcGePoint3d(34, 6, 0)));
}

struct RiseDisplayCase {
    const char* what;
    Adesk::Int32 iRunType;
    AcGePoint3d C;
    double a;
    double dRise;
    std::vector<int> legsDrawn; // leg indices in drawing order
    bool bElbow;
};

// The legs a turned run draws, in order, told apart by the outlines each leg holds, and
// whether it drew a mitered elbow first.
std::vector<int> LegsDrawn(TorvaDuct& run, bool& bElbow)
{
    const std::vector<HostPrimitive> prims = DrawingOf(run);
    bElbow = !prims.empty() && prims.front().points.size() == 7;
    std::vector<int> legs;
    std::size_t at = bElbow ? 1 : 0;
    for (int k = 0; k < 2 && at < prims.size(); ++k) {
        const std::size_t nOutlines = static_cast<std::size_t>(run.m_ptSection.LaidOut(k));
        if (nOutlines == 0 || at + nOutlines > prims.size())
            continue;
        bool bSame = true;
        for (std::size_t i = 0; i < nOutlines && bSame; ++i)
            bSame = ducttest::isNear(prims[at + i].points, OutlineOf(run, k, static_cast<int>(i)), 0.0);
        if (!bSame)
            continue;
        legs.push_back(k);
        at += nOutlines;
        if (bElbow && run.m_iRunType == 2 && k == 0 && at < prims.size() && prims[at].points.size() == 7)
            ++at; // elbow 1
    }
    EXPECT_EQ(at, prims.size()) << "primitives other than legs and elbows";
    return legs;
}

TEST(DuctRunDisplay, TurnsWithARise)
{
    // W = 4: the rise mode starts within 3 of the corner (one turn) or of the start, the
    // corner raised (two turns).
    const std::vector<RiseDisplayCase> cases = {
        {"no rise, picked point near the corner: the first leg only", 1, {40, 2, 0}, kDuctRightAngle, 0, {0}, false},
        {"rise near the corner, right angle: the riser is not drawn", 1, {40, 2, 0}, kDuctRightAngle, 10, {0}, false},
        {"rise near the corner, another angle: both legs", 1, {40, 2, 0}, 1.0, 10, {0, 1}, false},
        {"rise far from the corner: both legs, no elbow", 1, {40, 30, 0}, kDuctRightAngle, 10, {0, 1}, false},
        {"no rise, far: elbow and both legs", 1, {40, 30, 0}, kDuctRightAngle, 0, {0, 1}, true},
        {"two turns, rise near, right angle: the last leg only", 2, {40, 2, 0}, kDuctRightAngle, 1, {1}, false},
        {"two turns, rise near, another angle: both legs", 2, {40, 0.5, 0}, 0.3, 2, {0, 1}, false},
        {"two turns, rise far: both legs, no elbows", 2, {40, 30, 0}, kDuctRightAngle, 1, {0, 1}, false},
    };
    for (const RiseDisplayCase& c : cases) {
        SCOPED_TRACE(c.what);
        auto pRun = TurnRun(c.iRunType);
        pRun->m_ptCursor = c.C;
        pRun->m_dTurnAngle = c.a;
        pRun->m_dRise = c.dRise;
        bool bElbow = false;
        EXPECT_EQ(LegsDrawn(*pRun, bElbow), c.legsDrawn);
        EXPECT_EQ(bElbow, c.bElbow);
    }
}

// ---- two turns -----------------------------------------------------------------------------

TEST(DuctRunDisplay, TwoTurnsDrawElbowMiddleLegElbowLastLeg)
{
    auto pRun = TurnRun(2);
    pRun->m_ptCursor = AcGePoint3d(40, 30, 0);
    const std::vector<HostPrimitive> prims = DrawingOf(*pRun);
    // Offset 30 at a right angle: elbow 0 at the start (arriving along +x, from -3), the middle
    // leg of 30 (2 sections, leftover 6 within twice the maximum: throats of 3), elbow 1 at
    // (0, 30), the last leg of 40 to the picked point (3 sections, leftover 8: the minimum 1).
    const std::vector<Drawn> elbow0 = {
        Polyline({{-3, -2, 0}, {2, -2, 0}, {2, 5, 0}, {-2, 5, 0}, {-2, 2, 0}, {-3, 2, 0}, {-3, -2, 0}})};
    const std::vector<Drawn> elbow1 = {
        Polyline({{2, 25, 0}, {2, 28, 0}, {3, 28, 0}, {3, 32, 0}, {-2, 32, 0}, {-2, 25, 0}, {2, 25, 0}})};
    EXPECT_TRUE(SameDrawing(prims, Joined({elbow0, LegOf({0, 5, 0}, {0, 25, 0}, {0, 1, 0}, kLeftOfY, 2), elbow1,
                                           LegOf({3, 30, 0}, {40, 30, 0}, {1, 0, 0}, kLeftOfX, 3)})));
    EXPECT_EQ(pRun->m_iLegCount, 2);
    EXPECT_EQ(pRun->m_iTurnCount, 2);
}

// ---- a picked point off the run's plane ----------------------------------------------------

// The same primitives at the same points, within `dTol`.
::testing::AssertionResult SameAs(const std::vector<HostPrimitive>& actual, const std::vector<HostPrimitive>& expected,
                                  double dTol)
{
    if (actual.size() != expected.size())
        return ::testing::AssertionFailure() << actual.size() << " primitives, not " << expected.size();
    for (std::size_t i = 0; i < actual.size(); ++i) {
        if (actual[i].kind != expected[i].kind)
            return ::testing::AssertionFailure() << "primitive " << i << " is of kind " << int(actual[i].kind);
        const ::testing::AssertionResult same = ducttest::isNear(actual[i].points, expected[i].points, dTol);
        if (!same)
            return ::testing::AssertionFailure() << "primitive " << i << ": " << same.message();
    }
    return ::testing::AssertionSuccess();
}

// A run starting on a face at z = 6 aimed at a point picked a hair above that plane: the lines
// of the layout are skew by more than the host's tolerance, and the run draws what it draws for
// the point in the plane, its turns ending at the picked point.
TEST(DuctRunDisplay, APickedPointAHairOffThePlaneDrawsWhatThePointInThePlaneDraws)
{
    for (Adesk::Int32 iRunType : {0, 1, 2}) {
        for (Adesk::Int32 iElbowType : {0, 1}) {
            SCOPED_TRACE("run type " + std::to_string(iRunType) + ", elbow type " + std::to_string(iElbowType));
            auto pInPlane = TurnRun(iRunType);
            pInPlane->m_iElbowType = iElbowType;
            pInPlane->m_ptStart = AcGePoint3d(0, 0, 6);
            pInPlane->m_ptCursor = AcGePoint3d(40, 30, 6);
            const std::vector<HostPrimitive> expected = DrawingOf(*pInPlane);
            ASSERT_GE(expected.size(), 3u);

            auto pOffPlane = TurnRun(iRunType);
            pOffPlane->m_iElbowType = iElbowType;
            pOffPlane->m_ptStart = AcGePoint3d(0, 0, 6);
            pOffPlane->m_ptCursor = AcGePoint3d(40, 30, 6.0000001);
            EXPECT_TRUE(SameAs(DrawingOf(*pOffPlane), expected, 1e-6));
            if (iRunType != 0) {
                EXPECT_TRUE(ducttest::isNear(pOffPlane->m_ptEnd, pOffPlane->m_ptCursor, 0.0))
                    << "a turn ends at the picked point";
            }
        }
    }
}

// Well off the plane the layout takes the same feet: a straight run ends below the picked point,
// a turn climbs to it.
TEST(DuctRunDisplay, APickedPointWellOffThePlaneIsReachedByTheTurn)
{
    for (Adesk::Int32 iRunType : {0, 1, 2}) {
        SCOPED_TRACE("run type " + std::to_string(iRunType));
        auto pRun = TurnRun(iRunType);
        pRun->m_ptCursor.z = 5;
        EXPECT_FALSE(DrawingOf(*pRun).empty());
        EXPECT_TRUE(ducttest::isNear(pRun->m_ptEnd, iRunType == 0 ? AcGePoint3d(40, 0, 0) : pRun->m_ptCursor, 1e-9));
    }
}

// ---- limits and what defines no layout -----------------------------------------------------

TEST(DuctRunDisplay, ALegIsDrawnOnlyWithOneTo99Outlines)
{
    struct Case {
        Adesk::Int32 n;
        bool bPartial;
        int iDrawn;
    };
    const std::vector<Case> cases = {
        {98, true, 99}, {99, true, 0}, {99, false, 99}, {100, false, 0},
        {100, true, 0}, {0, true, 1},  {-1, true, 0},   {-1, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.n) + (c.bPartial ? " partial" : ""));
        auto pRun = NewRun(1, 1.0, 2.0, AcGePoint3d(0, 0, 0));
        pRun->m_bPartialSection = c.bPartial;
        pRun->m_iSections = c.n;
        pRun->layoutSections(c.n, AcGePoint3d(0, 0, 0), AcGePoint3d(120.5, 0, 0), 0);
        HostRecordingDraw draw;
        pRun->drawLeg(&draw, 0);
        EXPECT_EQ(static_cast<int>(draw.primitives().size()), c.iDrawn);
    }
}

TEST(DuctRunDisplay, ACountSetFromOutsideDrawsOnlyTheOutlinesLaidOut)
{
    auto pRun = NewRun(1, 1.0, 2.0, AcGePoint3d(0, 0, 0));
    pRun->layoutSections(3, AcGePoint3d(0, 0, 0), AcGePoint3d(3.5, 0, 0), 0);
    pRun->m_aiSections.append(50);
    HostRecordingDraw draw;
    pRun->drawLeg(&draw, 0);
    EXPECT_EQ(draw.primitives().size(), 4u);
    pRun->drawLeg(&draw, 7);
    pRun->drawLeg(&draw, -1);
    pRun->drawLeg(&draw, 100);
    EXPECT_EQ(draw.primitives().size(), 4u) << "legs never laid out draw nothing";
}

TEST(DuctRunDisplay, AStraightRunOf250SectionsDrawsNoOutline)
{
    for (bool bPartial : {true, false}) {
        auto pRun = NewRun(0, 4.0, 2.0, AcGePoint3d(1000, 3, 0));
        pRun->m_bPartialSection = bPartial;
        EXPECT_TRUE(DrawingOf(*pRun).empty());
        // A length of 1000 would need 250 sections of 4, but the count is held at 100. That is one
        // above what a leg may draw, with or without a partial section, so no outline appears.
        EXPECT_EQ(pRun->m_iSections, 100);
    }
}

TEST(DuctRunDisplay, RunsWhoseValuesDefineNoLayoutDrawNothingAndKeepTheirRecord)
{
    struct Case {
        const char* what;
        Adesk::Int32 iRunType;
        void (*spoil)(TorvaDuct&);
    };
    const std::vector<Case> cases = {
        {"section length 0", 1, [](TorvaDuct& r) { r.m_dDuctLength = 0; }},
        {"negative section length", 0, [](TorvaDuct& r) { r.m_dDuctLength = -4; }},
        {"section length not a number", 2, [](TorvaDuct& r) { r.m_dDuctLength = std::nan(""); }},
        {"infinite section length", 0, [](TorvaDuct& r) { r.m_dDuctLength = HUGE_VAL; }},
        {"width not finite", 1, [](TorvaDuct& r) { r.m_dDuctWidth = HUGE_VAL; }},
        {"turn angle 0", 1, [](TorvaDuct& r) { r.m_dTurnAngle = 0; }},
        {"turn angle pi", 2, [](TorvaDuct& r) { r.m_dTurnAngle = kDuctPi; }},
        {"turn angle beyond pi", 1, [](TorvaDuct& r) { r.m_dTurnAngle = 4; }},
        {"negative turn angle", 2, [](TorvaDuct& r) { r.m_dTurnAngle = -1; }},
        {"elbow type 2", 1, [](TorvaDuct& r) { r.m_iElbowType = 2; }},
        {"elbow type -1", 2, [](TorvaDuct& r) { r.m_iElbowType = -1; }},
        {"run type 3", 3, [](TorvaDuct&) {}},
        {"run type -1", -1, [](TorvaDuct&) {}},
        {"no direction", 0, [](TorvaDuct& r) { r.m_vecDirection = AcGeVector3d(0, 0, 0); }},
        {"no direction, one turn", 1, [](TorvaDuct& r) { r.m_vecDirection = AcGeVector3d(0, 0, 0); }},
        {"start not a number", 2, [](TorvaDuct& r) { r.m_ptStart.x = std::nan(""); }},
        {"direction not finite", 1, [](TorvaDuct& r) { r.m_vecDirection.y = HUGE_VAL; }},
        {"huge coordinates", 1, [](TorvaDuct& r) { r.m_ptCursor = AcGePoint3d(1e308, 1e308, 0); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto pRun = TurnRun(c.iRunType);
        pRun->m_ptCorner = AcGePoint3d(1, 2, 3);
        pRun->m_ptEnd = AcGePoint3d(4, 5, 6);
        c.spoil(*pRun);
        const std::vector<Adesk::UInt8> before = RecordOf(*pRun);
        EXPECT_TRUE(DrawingOf(*pRun).empty());
        EXPECT_TRUE(RecordOf(*pRun) == before) << "the record changed";
        EXPECT_TRUE(ducttest::isNear(pRun->m_ptCorner, AcGePoint3d(1, 2, 3), 0.0));
        EXPECT_TRUE(ducttest::isNear(pRun->m_ptEnd, AcGePoint3d(4, 5, 6), 0.0));
    }
}

TEST(DuctRunDisplay, ARoutedRunWithoutADefinedLayoutStillDrawsItsPath)
{
    auto pRun = NewRun(0, 0.0, 2.0, AcGePoint3d(10, 0, 0));
    pRun->m_aptPath.append(AcGePoint3d(0, 0, 0));
    pRun->m_aptPath.append(AcGePoint3d(5, 5, 0));
    EXPECT_TRUE(SameDrawing(DrawingOf(*pRun), {Polyline({{0, 0, 0}, {5, 5, 0}})}));
    // One bad point is enough to suppress the whole path, including the two points before it that
    // were drawn a moment ago.
    pRun->m_aptPath.append(AcGePoint3d(std::nan(""), 0, 0));
    EXPECT_TRUE(DrawingOf(*pRun).empty()) << "a path with a point that is not a number is not drawn";
}

TEST(DuctRunDisplay, ANullContextChangesNothing)
{
    auto pRun = TurnRun(1);
    EXPECT_TRUE(pRun->worldDraw(nullptr));
    EXPECT_EQ(pRun->m_ptSection.HeldBytes(), 0u);
    EXPECT_EQ(pRun->m_ptElbow.Held(), 0);
    EXPECT_TRUE(ducttest::isNear(pRun->m_ptEnd, AcGePoint3d(0, 0, 0), 0.0));
}

TEST(DuctRunDisplay, EveryRedrawDrawsTheSamePictureInTheStorageOfTheFirst)
{
    for (Adesk::Int32 iRunType : {0, 1, 2}) {
        SCOPED_TRACE(iRunType);
        auto pRun = TurnRun(iRunType);
        pRun->m_iElbowType = 1;
        const std::vector<HostPrimitive> first = DrawingOf(*pRun);
        ASSERT_FALSE(first.empty());
        const std::size_t nHeld = pRun->m_ptSection.HeldBytes();
        const std::vector<Adesk::UInt8> record = RecordOf(*pRun);
        for (int i = 0; i < 3; ++i) {
            const std::vector<HostPrimitive> again = DrawingOf(*pRun);
            ASSERT_EQ(again.size(), first.size());
            for (std::size_t p = 0; p < first.size(); ++p)
                EXPECT_TRUE(ducttest::isNear(again[p].points, first[p].points, 0.0)) << p;
        }
        EXPECT_EQ(pRun->m_ptSection.HeldBytes(), nHeld);
        EXPECT_TRUE(RecordOf(*pRun) == record) << "a redraw changes no filed value";
    }
}

TEST(DuctRunDisplay, OutlineStorageFitsTheLayout)
{
    auto pRun = NewRun(0, 4.0, 2.0, AcGePoint3d(41, 0, 0));
    (void)DrawingOf(*pRun);
    // 10 full sections and a partial one, in one leg's block.
    const std::size_t nHeld = pRun->m_ptSection.HeldBytes();
    // A length of 41 gives ten sections of 4 and a partial one of 1, so 11 outlines. The two
    // bounds leave less than one outline of spare room.
    EXPECT_GE(nHeld, 11 * sizeof(DuctSectionOutlines::Outline));
    EXPECT_LT(nHeld, 12 * sizeof(DuctSectionOutlines::Outline));
    pRun->m_ptCursor = AcGePoint3d(9, 0, 0);
    (void)DrawingOf(*pRun);
    // The foot at 9 gives 4 + 4 + 1, three outlines, and the block sized for 11 is kept rather
    // than shrunk. LaidOut, not HeldBytes, therefore tells how many outlines are current.
    EXPECT_EQ(pRun->m_ptSection.LaidOut(0), 3);
    EXPECT_EQ(pRun->m_ptSection.HeldBytes(), nHeld) << "a shorter layout reuses the block";
}

} // namespace
