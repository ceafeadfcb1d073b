// Tests of the duct run's layout: straight legs into full sections, the counting rule before an
// elbow, placing one and two turns from the picked point, throats and elbow triples.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "duct_run.h"

namespace {

const AcGePoint3d kOrigin(0, 0, 0);
const AcGeVector3d kAlongX(1, 0, 0);

// ---- straight legs -------------------------------------------------------------------------

struct StraightCase {
    const char* what;
    AcGePoint3d Q;
    bool bPartial;
    Adesk::Int32 iSections; // m_iSections after fitStraightRun
    AcGePoint3d ptEnd;      // m_ptEnd after fitStraightRun
    int iOutlines;          // outlines laid out for leg 0
    double dTotal;          // m_dTotalLength after layoutSections (-1: left as it was)
    AcGePoint3d ptLastFrom; // the last outline's section
    AcGePoint3d ptLastTo;
};

TEST(DuctRunStraightLeg, SectionsEndPointAndOutlinesByCase)
{
    // L = 4, W = 2: every number below is exact in binary.
    const std::vector<StraightCase> cases = {
        {"12.5 sections, partial on", {50, 0, 0}, true, 12, {50, 0, 0}, 13, 50.0, {48, 0, 0}, {50, 0, 0}},
        {"12.5 sections, partial off", {50, 0, 0}, false, 12, {48, 0, 0}, 12, 48.0, {44, 0, 0}, {48, 0, 0}},
        {"shorter than a section, partial on", {3, 0, 0}, true, 0, {3, 0, 0}, 1, -1, {0, 0, 0}, {3, 0, 0}},
        {"shorter than a section, partial off", {3, 0, 0}, false, 0, {3, 0, 0}, 1, -1, {0, 0, 0}, {3, 0, 0}},
        {"target behind the start", {-50, 0, 0}, true, 12, {-50, 0, 0}, 13, 50.0, {-48, 0, 0}, {-50, 0, 0}},
        {"250 sections, partial on: 100, the partial dropped",
         {1000, 0, 0},
         true,
         100,
         {1000, 0, 0},
         100,
         1000.0,
         {396, 0, 0},
         {400, 0, 0}},
        {"250 sections, partial off", {1000, 0, 0}, false, 100, {400, 0, 0}, 100, 400.0, {396, 0, 0}, {400, 0, 0}},
    };
    for (const StraightCase& c : cases) {
        SCOPED_TRACE(c.what);
        auto pRun = NewRun(0, 4.0, 2.0, c.Q);
        pRun->m_bPartialSection = c.bPartial;
        pRun->m_dTotalLength = -1;
        pRun->fitStraightRun(kOrigin, c.Q);
        EXPECT_EQ(pRun->m_iSections, c.iSections);
        EXPECT_TRUE(ducttest::isNear(pRun->m_ptEnd, c.ptEnd, 0.0));

        pRun->layoutSections(pRun->m_iSections, kOrigin, c.Q, 0);
        EXPECT_EQ(pRun->m_ptSection.LaidOut(0), c.iOutlines);
        EXPECT_EQ(pRun->m_dTotalLength, c.dTotal);
        const AcGeVector3d d = (c.Q - kOrigin).normal();
        const AcGeVector3d v = d.perpVector();
        for (int i = 0; i < c.iOutlines - 1; ++i)
            ASSERT_TRUE(ducttest::isNear(OutlineOf(*pRun, 0, i),
                                         SectionBox(kOrigin + d * (4.0 * i), kOrigin + d * (4.0 * (i + 1)), v, 1.0),
                                         0.0))
                << "outline " << i;
        EXPECT_TRUE(
            ducttest::isNear(OutlineOf(*pRun, 0, c.iOutlines - 1), SectionBox(c.ptLastFrom, c.ptLastTo, v, 1.0), 0.0));
    }
}

TEST(DuctRunStraightLeg, OutlineCornersRunAlongTheLeftSideFirst)
{
    auto pRun = NewRun(0, 4.0, 2.0, kOrigin);
    pRun->layoutSections(1, kOrigin, AcGePoint3d(0, 10, 0), 3);
    // Along +y the side normal is -x: start left, end left, end right, start right.
    EXPECT_TRUE(ducttest::isNear(OutlineOf(*pRun, 3, 0), {{-1, 0, 0}, {-1, 4, 0}, {1, 4, 0}, {1, 0, 0}}, 0.0));
    EXPECT_TRUE(ducttest::isNear(OutlineOf(*pRun, 3, 1), {{-1, 4, 0}, {-1, 10, 0}, {1, 10, 0}, {1, 4, 0}}, 0.0));
    EXPECT_EQ(pRun->m_ptSection.LaidOut(0), 0) << "only the leg asked for is laid out";
}

TEST(DuctRunStraightLeg, LegsAndSectionsOutsideTheBlocksAreNeverStored)
{
    auto pRun = NewRun(0, 1.0, 2.0, kOrigin);
    pRun->layoutSections(5, kOrigin, AcGePoint3d(10, 0, 0), 100);
    pRun->layoutSections(5, kOrigin, AcGePoint3d(10, 0, 0), -1);
    EXPECT_EQ(pRun->m_ptSection.HeldBytes(), 0u);
    pRun->layoutSections(1000, kOrigin, AcGePoint3d(2000, 0, 0), 0);
    EXPECT_EQ(pRun->m_ptSection.LaidOut(0), 100);
    EXPECT_TRUE(ducttest::isNear(pRun->m_ptSection[0][99][1], AcGePoint3d(100, 1, 0)));
    EXPECT_TRUE(ducttest::isNear(pRun->m_ptSection[0][100][0], kOrigin, 0.0)) << "beyond the block reads the origin";
    EXPECT_TRUE(ducttest::isNear(pRun->m_ptSection[0][0][4], kOrigin, 0.0));
}

// ---- the counting rule in front of an elbow ------------------------------------------------

TEST(DuctRunCounting, ALeftoverBelowTheMinimumThroatCostsOneSection)
{
    struct Case {
        double D;
        double T;
        Adesk::Int32 n;
        double dLeftover;
    };
    // L = 5, minimum throat 0.5.
    const std::vector<Case> cases = {
        {21.2, 1.0, 3, 5.2}, // 4 sections would leave 0.2
        {23.0, 1.0, 4, 2.0}, // enough left: no section given up
        {21.0, 1.0, 3, 5.0}, // a leftover of exactly 0 is below the minimum too
        {1.2, 1.0, -1, 5.2}, // the count falls below zero and is kept
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.D);
        auto pRun = NewRun(1, 5.0, 2.0, kOrigin);
        pRun->m_dMinThroat = 0.5;
        double dLeftover = 0.0;
        EXPECT_EQ(pRun->countBeforeElbow(c.D, c.T, dLeftover), c.n);
        EXPECT_NEAR(dLeftover, c.dLeftover, 1e-12);
    }
}

// ---- one turn ------------------------------------------------------------------------------

// The first leg of 21.2 before a mitered right-angle elbow of width 2 (T = 1): the leftover of
// 5.2 is the throat when the maximum allows it, else the minimum; the second leg of the same
// length holds the maximum instead.
TEST(DuctRunOneTurn, ThroatsOnBothSidesOfTheMaximum)
{
    struct Case {
        double dMaxThroat;
        double dThroat1;
        double dThroat2;
    };
    const std::vector<Case> cases = {{5.3, 5.2, 5.2}, {5.2, 5.2, 5.2}, {5.1, 0.5, 5.1}};
    const AcGePoint3d K(21.2, 0, 0);
    const AcGePoint3d Q(21.2, 21.2, 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dMaxThroat);
        auto pRun = NewRun(1, 5.0, 2.0, Q);
        pRun->m_dMinThroat = 0.5;
        pRun->m_dMaxThroat = c.dMaxThroat;
        pRun->layoutOneTurn(kOrigin, K, Q);
        EXPECT_NEAR(pRun->m_dTangentLen, 1.0, 1e-12);
        EXPECT_EQ(pRun->m_iSections, 3);
        EXPECT_EQ(pRun->m_iSections2, 3);
        ASSERT_EQ(pRun->m_aiSections.length(), 2);
        EXPECT_EQ(pRun->m_aiSections[0], 3);
        EXPECT_EQ(pRun->m_aiSections[1], 3);
        EXPECT_NEAR(pRun->m_dThroatIn, c.dThroat1, 1e-12);
        EXPECT_NEAR(pRun->m_dThroatOut, c.dThroat2, 1e-12);
        ASSERT_EQ(pRun->m_adThroatIn.length(), 1);
        ASSERT_EQ(pRun->m_adThroatOut.length(), 1);
        EXPECT_NEAR(pRun->m_adThroatIn[0], c.dThroat1, 1e-12);
        EXPECT_NEAR(pRun->m_adThroatOut[0], c.dThroat2, 1e-12);
        // Elbow 0: from its throat before the corner to its throat after.
        EXPECT_TRUE(ducttest::isNear(pRun->m_ptElbow[0], AcGePoint3d(21.2 - c.dThroat1 - 1.0, 0, 0)));
        EXPECT_TRUE(ducttest::isNear(pRun->m_ptElbow[1], K, 0.0));
        EXPECT_TRUE(ducttest::isNear(pRun->m_ptElbow[2], AcGePoint3d(21.2, c.dThroat2 + 1.0, 0)));
        EXPECT_TRUE(ducttest::isNear(pRun->m_ptCorner, kOrigin, 0.0)) << "partial sections on: corner and end stay";
    }
}

TEST(DuctRunOneTurn, PartialSectionsOffMoveTheCornerAndTheEndToWholeSections)
{
    auto pRun = NewRun(1, 5.0, 2.0, kOrigin);
    pRun->m_bPartialSection = false;
    pRun->m_dMinThroat = 0.5;
    pRun->m_dMaxThroat = 5.1;
    pRun->layoutOneTurn(kOrigin, AcGePoint3d(21.2, 0, 0), AcGePoint3d(21.2, 21.2, 0));
    // 3 sections, the minimum throat and T: the corner comes back to 16.5.
    EXPECT_TRUE(ducttest::isNear(pRun->m_ptElbow[0], AcGePoint3d(15, 0, 0)));
    EXPECT_TRUE(ducttest::isNear(pRun->m_ptCorner, AcGePoint3d(16.5, 0, 0)));
    EXPECT_TRUE(ducttest::isNear(pRun->m_ptElbow[1], pRun->m_ptCorner, 0.0));
    // The second leg, now 21.2 long from (16.5, 0) to (21.2, 21.2), keeps the first direction (+y).
    const double dLeg2 = std::hypot(4.7, 21.2);
    double dLeftover = 0.0;
    const Adesk::Int32 c2 = pRun->countBeforeElbow(dLeg2, 1.0, dLeftover);
    const double dThroat2 = dLeftover <= 5.1 ? dLeftover : 5.1;
    EXPECT_EQ(pRun->m_iSections2, c2);
    EXPECT_TRUE(ducttest::isNear(pRun->m_ptElbow[2], AcGePoint3d(16.5, dThroat2 + 1.0, 0)));
    EXPECT_TRUE(ducttest::isNear(pRun->m_ptEnd, AcGePoint3d(16.5, dThroat2 + 1.0 + 5.0 * c2, 0)));
}

TEST(DuctRunOneTurn, RightAngleRadiusElbowCornersAtTheFootOfThePickedPoint)
{
    auto pRun = NewRun(1, 5.0, 4.0, AcGePoint3d(40, 30, 0));
    pRun->m_iElbowType = 1;
    ASSERT_TRUE(pRun->placeOneTurn(pRun->m_ptStart, pRun->m_ptCursor, pRun->m_vecDirection, pRun->m_dTurnAngle));
    EXPECT_TRUE(ducttest::isNear(pRun->m_ptCorner, AcGePoint3d(40, 0, 0), 0.0)) << "tan(0) x off = 0";
    EXPECT_TRUE(ducttest::isNear(pRun->m_ptEnd, AcGePoint3d(40, 30, 0), 0.0));
    EXPECT_EQ(pRun->m_dCornerGap, 30.0);
    pRun->layoutOneTurn(pRun->m_ptStart, pRun->m_ptCorner, pRun->m_ptEnd);
    EXPECT_NEAR(pRun->m_dTangentLen, 6.0, 1e-12) << "1.5 x W";
}

TEST(DuctRunOneTurn, AnotherAngleCornersBehindTheFoot)
{
    // 45 degrees: the second leg travels as far along the first as it rises.
    auto pRun = NewRun(1, 5.0, 4.0, AcGePoint3d(40, 30, 0));
    pRun->m_dTurnAngle = kDuctPi / 4;
    ASSERT_TRUE(pRun->placeOneTurn(pRun->m_ptStart, pRun->m_ptCursor, pRun->m_vecDirection, pRun->m_dTurnAngle));
    EXPECT_TRUE(ducttest::isNear(pRun->m_ptCorner, AcGePoint3d(10, 0, 0)));
    EXPECT_TRUE(ducttest::isNear(pRun->m_ptEnd, AcGePoint3d(40, 30, 0), 0.0));
}

struct RiseCase {
    const char* what;
    AcGePoint3d C;
    double a;
    AcGePoint3d ptCorner;
    AcGePoint3d ptEnd;
};

TEST(DuctRunOneTurn, RiseNearAndFarFromTheCorner)
{
    // W = 4: the rise mode starts within 3 of the corner. Rise 10.
    const double dPicked = std::hypot(40.0, 2.0);
    const double a = 1.0;
    const std::vector<RiseCase> cases = {
        {"near, right angle: a riser at the picked distance",
         {40, 2, 0},
         kDuctRightAngle,
         {dPicked, 0, 0},
         {40, 2, 10}},
        {"near, another angle", {40, 2, 0}, a, {dPicked - std::cos(a) * (10.0 / std::sin(a)), 0, 0}, {dPicked, 0, 10}},
        {"far: the end rises", {40, 30, 0}, kDuctRightAngle, {40, 0, 0}, {40, 30, 10}},
    };
    for (const RiseCase& c : cases) {
        SCOPED_TRACE(c.what);
        auto pRun = NewRun(1, 5.0, 4.0, c.C);
        pRun->m_dRise = 10.0;
        ASSERT_TRUE(pRun->placeOneTurn(kOrigin, c.C, kAlongX, c.a));
        EXPECT_TRUE(ducttest::isNear(pRun->m_ptCorner, c.ptCorner, 1e-12));
        EXPECT_TRUE(ducttest::isNear(pRun->m_ptEnd, c.ptEnd, 1e-12));
    }
}

// The foot of a picked point off the first leg's plane is where the leg's line comes closest
// to the line through the point; a direction of no length places nothing.
TEST(DuctRunOneTurn, APickedPointOffThePlaneOfTheFirstLegTurnsAtItsFoot)
{
    auto pRun = NewRun(1, 5.0, 4.0, AcGePoint3d(40, 30, 5));
    ASSERT_TRUE(pRun->placeOneTurn(kOrigin, pRun->m_ptCursor, kAlongX, kDuctRightAngle));
    EXPECT_TRUE(ducttest::isNear(pRun->m_ptCorner, AcGePoint3d(40, 0, 0), 1e-12));
    EXPECT_TRUE(ducttest::isNear(pRun->m_ptEnd, AcGePoint3d(40, 30, 5), 0.0));

    pRun->m_ptCorner = AcGePoint3d(7, 7, 7);
    pRun->m_ptEnd = AcGePoint3d(8, 8, 8);
    EXPECT_FALSE(pRun->placeOneTurn(kOrigin, pRun->m_ptCursor, AcGeVector3d(0, 0, 0), kDuctRightAngle));
    EXPECT_FALSE(pRun->placeTwoTurns(kOrigin, pRun->m_ptCursor, AcGeVector3d(0, 0, 0), kDuctRightAngle));
    EXPECT_TRUE(ducttest::isNear(pRun->m_ptCorner, AcGePoint3d(7, 7, 7), 0.0));
    EXPECT_TRUE(ducttest::isNear(pRun->m_ptEnd, AcGePoint3d(8, 8, 8), 0.0));
}

// ---- two turns -----------------------------------------------------------------------------

TEST(DuctRunTwoTurns, PartialSectionsOffLeaveWholeSectionsTwoThroatsAndTwoTangents)
{
    // Offset 24 at a right angle, mitered elbows of width 2 (T = 1), L = 5: the middle leg of 24
    // has 4 sections and a leftover of 2, above twice the maximum throat (0.5), so each throat
    // is the minimum 0.5 and the corner moves to 20 + 1 + 2 = 23.
    auto pRun = NewRun(2, 5.0, 2.0, AcGePoint3d(30, 24, 0));
    pRun->m_bPartialSection = false;
    pRun->m_dMinThroat = 0.5;
    pRun->m_dMaxThroat = 0.5;
    ASSERT_TRUE(pRun->placeTwoTurns(kOrigin, pRun->m_ptCursor, kAlongX, kDuctRightAngle));
    EXPECT_TRUE(ducttest::isNear(pRun->m_ptCorner, AcGePoint3d(0, 24, 0), 0.0));
    EXPECT_TRUE(ducttest::isNear(pRun->m_ptEnd, AcGePoint3d(30, 24, 0), 0.0));
    EXPECT_NEAR(pRun->m_dTangentLen, 1.0, 1e-12);

    pRun->layoutTwoTurns(kOrigin, pRun->m_ptCorner, pRun->m_ptEnd);
    EXPECT_EQ(pRun->m_iSections, 4);
    EXPECT_TRUE(ducttest::isNear(pRun->m_ptCorner, AcGePoint3d(0, 23, 0), 1e-12));
    const double T = pRun->m_dTangentLen;
    EXPECT_NEAR(pRun->m_ptCorner.y, 4 * 5.0 + 2 * 0.5 + 2 * T, 1e-12);
    // Elbow 0 leaves the arriving direction at the start point, elbow 1 turns back at the corner.
    EXPECT_TRUE(ducttest::isNear(pRun->m_ptElbow[0], AcGePoint3d(-1.5, 0, 0), 1e-12));
    EXPECT_TRUE(ducttest::isNear(pRun->m_ptElbow[1], kOrigin, 0.0));
    EXPECT_TRUE(ducttest::isNear(pRun->m_ptElbow[2], AcGePoint3d(0, 1.5, 0), 1e-12));
    EXPECT_TRUE(ducttest::isNear(pRun->m_ptElbow[3], AcGePoint3d(0, 21.5, 0), 1e-12));
    EXPECT_TRUE(ducttest::isNear(pRun->m_ptElbow[4], pRun->m_ptCorner, 0.0));
    // The last leg keeps +x: 30.0167 long from the moved corner, 5 sections, leftover above the
    // maximum, so the minimum throat.
    EXPECT_EQ(pRun->m_iSections2, 5);
    EXPECT_TRUE(ducttest::isNear(pRun->m_ptElbow[5], AcGePoint3d(1.5, 23, 0), 1e-12));
    EXPECT_TRUE(ducttest::isNear(pRun->m_ptEnd, AcGePoint3d(26.5, 23, 0), 1e-12));
    ASSERT_EQ(pRun->m_adThroatIn.length(), 2);
    ASSERT_EQ(pRun->m_adThroatOut.length(), 2);
    EXPECT_EQ(pRun->m_adThroatIn[0], 0.5);
    EXPECT_EQ(pRun->m_adThroatIn[1], 0.5);
    EXPECT_EQ(pRun->m_adThroatOut[0], 0.5);
    EXPECT_EQ(pRun->m_adThroatOut[1], 0.5);
}

TEST(DuctRunTwoTurns, PartialSectionsOnShareTheLeftoverBetweenTheMiddleThroats)
{
    auto pRun = NewRun(2, 5.0, 2.0, AcGePoint3d(30, 24, 0));
    pRun->m_dMinThroat = 0.5;
    pRun->m_dMaxThroat = 1.0;
    ASSERT_TRUE(pRun->placeTwoTurns(kOrigin, pRun->m_ptCursor, kAlongX, kDuctRightAngle));
    pRun->layoutTwoTurns(kOrigin, pRun->m_ptCorner, pRun->m_ptEnd);
    EXPECT_TRUE(ducttest::isNear(pRun->m_ptCorner, AcGePoint3d(0, 24, 0), 0.0));
    EXPECT_NEAR(pRun->m_adThroatOut[0], 1.0, 1e-12) << "half of 2";
    EXPECT_TRUE(ducttest::isNear(pRun->m_ptElbow[2], AcGePoint3d(0, 2, 0), 1e-12));
    EXPECT_TRUE(ducttest::isNear(pRun->m_ptElbow[3], AcGePoint3d(0, 22, 0), 1e-12));
    EXPECT_TRUE(ducttest::isNear(pRun->m_ptElbow[5], AcGePoint3d(1.5, 24, 0), 1e-12))
        << "5 sections leave 4: the minimum";
}

TEST(DuctRunTwoTurns, APickedPointBehindTheCornerGivesTheLastLegOneElbowLength)
{
    // 45 degrees, offset 10: the corner lies 10 along; a point picked at 5 is behind it.
    auto pRun = NewRun(2, 5.0, 2.0, AcGePoint3d(5, 10, 0));
    pRun->m_dMinThroat = 0.5;
    const double a = kDuctPi / 4;
    ASSERT_TRUE(pRun->placeTwoTurns(kOrigin, pRun->m_ptCursor, kAlongX, a));
    EXPECT_TRUE(ducttest::isNear(pRun->m_ptCorner, AcGePoint3d(10, 10, 0), 1e-11));
    EXPECT_NEAR(pRun->m_dTangentLen, 0.41421356237312534, 1e-15);
    EXPECT_TRUE(ducttest::isNear(pRun->m_ptEnd, AcGePoint3d(10 + 0.41421356237312534 + 0.5, 10, 0), 1e-11));
}

TEST(DuctRunTwoTurns, TheFirstElbowIsSeededOnlyOnce)
{
    struct Case {
        const char* what;
        bool bSkip;
        std::vector<double> adThroatIn; // before the layout
        bool bSeeded;
        std::vector<double> adThroatInAfter;
    };
    // Middle throat 1 (leftover 2, maximum 1), minimum 0.5.
    const std::vector<Case> cases = {
        {"seeded at the start point", false, {}, true, {0.5, 1.0}},
        {"skip-start-elbow set", true, {}, false, {1.0}},
        {"first throat already held", false, {7.0}, false, {7.0, 1.0}},
    };
    const AcGePoint3d ptKept0(-9, -9, 0);
    const AcGePoint3d ptKept1(-8, -8, 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto pRun = NewRun(2, 5.0, 2.0, AcGePoint3d(30, 24, 0));
        pRun->m_dMinThroat = 0.5;
        pRun->m_dMaxThroat = 1.0;
        pRun->m_bSkipStartElbow = c.bSkip;
        for (double d : c.adThroatIn)
            pRun->m_adThroatIn.append(d);
        pRun->m_ptElbow[0] = ptKept0;
        pRun->m_ptElbow[1] = ptKept1;
        ASSERT_TRUE(pRun->placeTwoTurns(kOrigin, pRun->m_ptCursor, kAlongX, kDuctRightAngle));
        pRun->layoutTwoTurns(kOrigin, pRun->m_ptCorner, pRun->m_ptEnd);
        if (c.bSeeded) {
            EXPECT_TRUE(ducttest::isNear(pRun->m_ptElbow[0], AcGePoint3d(-1.5, 0, 0), 1e-12));
            EXPECT_TRUE(ducttest::isNear(pRun->m_ptElbow[1], kOrigin, 0.0));
        } else {
            EXPECT_TRUE(ducttest::isNear(pRun->m_ptElbow[0], ptKept0, 0.0));
            EXPECT_TRUE(ducttest::isNear(pRun->m_ptElbow[1], ptKept1, 0.0));
        }
        ASSERT_EQ(pRun->m_adThroatIn.length(), static_cast<int>(c.adThroatInAfter.size()));
        for (int i = 0; i < pRun->m_adThroatIn.length(); ++i)
            EXPECT_NEAR(pRun->m_adThroatIn[i], c.adThroatInAfter[static_cast<std::size_t>(i)], 1e-12) << i;
    }
}

TEST(DuctRunTwoTurns, RiseNearTheStartPoint)
{
    struct Case {
        const char* what;
        double a;
        AcGePoint3d ptCorner;
        AcGePoint3d ptEnd;
    };
    // Offset 2 with W = 4 and a rise of 1: the raised corner lies within 3 of the start.
    const double a = 1.0;
    const double dAlong = std::cos(a) * 1.0 / std::sin(a);
    const std::vector<Case> cases = {
        {"right angle: the corner rises at the start", kDuctRightAngle, {0, 0, 1}, {30, 2, 1}},
        {"another angle", a, {dAlong, 0, 1}, {dAlong + std::hypot(30 - dAlong, 2.0), 0, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto pRun = NewRun(2, 5.0, 4.0, AcGePoint3d(30, 2, 0));
        pRun->m_dRise = 1.0;
        pRun->m_dTurnAngle = c.a;
        ASSERT_TRUE(pRun->placeTwoTurns(kOrigin, pRun->m_ptCursor, kAlongX, c.a));
        EXPECT_TRUE(ducttest::isNear(pRun->m_ptCorner, c.ptCorner, 1e-12));
        EXPECT_TRUE(ducttest::isNear(pRun->m_ptEnd, c.ptEnd, 1e-12));
    }
}

// Right angle from the origin along +x, picked point (40, 30); fixed lengths 25 and 12 for one
// turn (first leg, second leg), 40 and 12 for two (the last leg's end along d, the offset).
TEST(DuctRunTurns, FixedLegLengths)
{
    struct Case {
        Adesk::Int32 iRunType;
        bool bFix1;
        bool bFix2;
        AcGePoint3d ptCorner;
        AcGePoint3d ptEnd;
    };
    const std::vector<Case> cases = {
        {1, true, false, {25, 0, 0}, {25, 30, 0}}, {1, false, true, {40, 0, 0}, {40, 12, 0}},
        {1, true, true, {25, 0, 0}, {25, 12, 0}},  {2, true, false, {0, 30, 0}, {40, 30, 0}},
        {2, true, true, {0, 12, 0}, {40, 12, 0}},  {2, false, true, {0, 12, 0}, {40, 12, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.iRunType) + ": " + std::to_string(c.bFix1) + std::to_string(c.bFix2));
        auto pRun = NewRun(c.iRunType, 5.0, 2.0, AcGePoint3d(40, 30, 0));
        pRun->m_bFixLeg1 = c.bFix1;
        pRun->m_bFixLeg2 = c.bFix2;
        pRun->m_dFixedLeg1 = c.iRunType == 1 ? 25 : 40;
        pRun->m_dFixedLeg2 = 12;
        ASSERT_TRUE(c.iRunType == 1 ? pRun->placeOneTurn(kOrigin, pRun->m_ptCursor, kAlongX, kDuctRightAngle)
                                    : pRun->placeTwoTurns(kOrigin, pRun->m_ptCursor, kAlongX, kDuctRightAngle));
        EXPECT_TRUE(ducttest::isNear(pRun->m_ptCorner, c.ptCorner, 1e-12));
        EXPECT_TRUE(ducttest::isNear(pRun->m_ptEnd, c.ptEnd, 1e-12));
    }
}

} // namespace
