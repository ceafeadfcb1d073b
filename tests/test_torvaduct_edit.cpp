// Tests of the duct run's editor answers: grips, the grip-data forms, grip moves and transforms,
// and that a moved, rotated or mirrored run draws the moved, rotated or mirrored picture.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "duct_run.h"
#include "gi/giprimgeom.h"

namespace {

// Returns the grips as a std::vector so that tests can compare the whole list, order included,
// with NearPoints. The other two arrays are passed because the call needs them, and their contents
// are dropped.
std::vector<AcGePoint3d> GripsOf(const TorvaDuct& run)
{
    AcGePoint3dArray points;
    AcDbIntArray modes;
    AcDbIntArray ids;
    // EXPECT rather than ASSERT, because the fatal form needs a function returning void. After a
    // failure the test is marked failed and still gets whatever points were collected.
    EXPECT_EQ(run.getGripPoints(points, modes, ids), Acad::eOk);
    return std::vector<AcGePoint3d>(points.begin(), points.end());
}

TEST(DuctRunGrips, StartCornerEndThenThePath)
{
    for (int nPath : {0, 1, 3}) {
        SCOPED_TRACE(nPath);
        TorvaDuct run;
        run.m_ptStart = AcGePoint3d(1, 0, 0);
        run.m_ptCorner = AcGePoint3d(2, 0, 0);
        run.m_ptEnd = AcGePoint3d(3, 0, 0);
        std::vector<AcGePoint3d> expected = {run.m_ptStart, run.m_ptCorner, run.m_ptEnd};
        for (int i = 0; i < nPath; ++i) {
            run.m_aptPath.append(AcGePoint3d(0, i, 0));
            expected.push_back(AcGePoint3d(0, i, 0));
        }
        EXPECT_TRUE(ducttest::isNear(GripsOf(run), expected, 0.0));
    }
}

TEST(DuctRunGrips, TheGripDataFormsAreNotOffered)
{
    TorvaDuct run;
    AcDbGripDataPtrArray grips;
    EXPECT_EQ(run.getGripPoints(grips, 1.0, 3, AcGeVector3d(0, 0, 1), 0), Acad::eNotImplementedYet);
    AcDbVoidPtrArray appData;
    run.m_ptStart = AcGePoint3d(1, 2, 3);
    EXPECT_EQ(run.moveGripPointsAt(appData, AcGeVector3d(1, 0, 0), 0), Acad::eNotImplementedYet);
    EXPECT_TRUE(ducttest::isNear(run.m_ptStart, AcGePoint3d(1, 2, 3), 0.0)) << "nothing moved";
}

// L = 10, W = 4, throats 1 to 5, aimed at (43.5, 31.5): no leg ends on a whole section, where rounding
// would tip a count.
std::unique_ptr<TorvaDuct> SampleRun(Adesk::Int32 iRunType, Adesk::Int32 iElbowType, double a = kDuctRightAngle)
{
    // Straight to the target is about 53.7, so a straight run has 5 whole sections and 3.7 left
    // over, far enough from a multiple of 10 for a rotation's rounding to leave the count alone.
    auto pRun = NewRun(iRunType, 10.0, 4.0, AcGePoint3d(43.5, 31.5, 0));
    pRun->m_dMinThroat = 1.0;
    pRun->m_dMaxThroat = 5.0;
    pRun->m_iElbowType = iElbowType;
    pRun->m_dTurnAngle = a;
    return pRun;
}

TEST(DuctRunTransform, AGripMoveTranslatesThePlacementTheElbowsAndThePath)
{
    auto pRun = SampleRun(1, 1);
    pRun->m_aptPath.append(AcGePoint3d(1, 1, 0));
    std::vector<HostPrimitive> before = DrawingOf(*pRun);
    const AcGePoint3d ptElbowStart = pRun->m_ptElbow[0];
    pRun->m_ptElbow[3] = AcGePoint3d(-1, -1, -1); // not in use by one turn
    const std::vector<AcGePoint3d> grips = GripsOf(*pRun);
    const AcGeVector3d by(3, -4, 5);
    AcDbIntArray indices;
    indices.append(1);
    ASSERT_EQ(pRun->moveGripPointsAt(indices, by), Acad::eOk);

    std::vector<AcGePoint3d> moved;
    for (const AcGePoint3d& pt : grips)
        moved.push_back(pt + by);
    EXPECT_TRUE(ducttest::isNear(GripsOf(*pRun), moved, 1e-12)) << "start, corner, end and the path";
    EXPECT_TRUE(ducttest::isNear(pRun->m_ptCursor, AcGePoint3d(46.5, 27.5, 5), 1e-12));
    EXPECT_TRUE(ducttest::isNear(pRun->m_ptElbow[0], ptElbowStart + by, 1e-12));
    EXPECT_TRUE(ducttest::isNear(pRun->m_ptElbow[3], AcGePoint3d(-1, -1, -1), 0.0));
    EXPECT_EQ(pRun->m_vecDirection.x, 1.0);

    // The next display rebuilds every outline there.
    hostTransformRecording(before, AcGeMatrix3d::translation(by));
    const std::vector<HostPrimitive> after = DrawingOf(*pRun);
    ASSERT_EQ(after.size(), before.size());
    for (std::size_t i = 0; i < after.size(); ++i)
        EXPECT_TRUE(ducttest::isNear(after[i].points, before[i].points, 1e-9)) << i;
}

TEST(DuctRunTransform, TheElbowTriplesInUseAreTransformed)
{
    struct Case {
        Adesk::Int32 iRunType;
        Adesk::Int32 iLegCount;
        // Number of triples expected to move. Each elbow holds three consecutive points, so n
        // triples cover the points below index 3n.
        int nMoved;
    };
    // Two-turn runs move one triple per leg, while a one-turn run with 2 legs moves one. Zero and
    // negative leg counts move nothing, and 60 legs are held to 50 triples. For that case 3 x 50
    // is past the six points looked at, so all six must move.
    const std::vector<Case> cases = {{2, 2, 2}, {2, 1, 1}, {1, 2, 1}, {0, 1, 0}, {1, 0, 0}, {2, 60, 50}, {1, -5, 0}};
    const AcGeVector3d by(0, 0, 1);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.iRunType) + " " + std::to_string(c.iLegCount));
        TorvaDuct run;
        run.m_iRunType = c.iRunType;
        run.m_iLegCount = c.iLegCount;
        for (int i = 0; i < 6; ++i)
            run.m_ptElbow[i] = AcGePoint3d(i, 0, 0);
        ASSERT_EQ(run.transformBy(AcGeMatrix3d::translation(by)), Acad::eOk);
        for (int i = 0; i < 6; ++i)
            EXPECT_EQ(run.m_ptElbow[i].z, i < 3 * c.nMoved ? 1.0 : 0.0) << "point " << i;
        // Transforming must not make the elbow store grow past its capacity, even when the leg
        // count asks for more.
        EXPECT_LE(run.m_ptElbow.Held(), DuctElbowPoints::kElbows);
    }
}

// The same picture: every primitive has one twin of the same kind and colour, a polyline with
// the same points (either way round; a closed one from any vertex), an arc with the same
// centre, radius, ends and middle.
bool SamePrimitive(const HostPrimitive& a, const HostPrimitive& b)
{
    const double dTol = 1e-9;
    if (a.kind != b.kind || a.color != b.color)
        return false;
    if (a.kind == HostPrimitive::kArc) {
        const HostArcFrame fa = hostArcFrame(a);
        const HostArcFrame fb = hostArcFrame(b);
        const AcGePoint3d aStart = hostArcPoint(a, fa, 0), aEnd = hostArcPoint(a, fa, a.sweep);
        const AcGePoint3d bStart = hostArcPoint(b, fb, 0), bEnd = hostArcPoint(b, fb, b.sweep);
        const bool bEnds = (aStart.distanceTo(bStart) < dTol && aEnd.distanceTo(bEnd) < dTol) ||
                           (aStart.distanceTo(bEnd) < dTol && aEnd.distanceTo(bStart) < dTol);
        return bEnds && std::fabs(a.radius - b.radius) < dTol && a.points[0].distanceTo(b.points[0]) < dTol &&
               hostArcPoint(a, fa, a.sweep / 2).distanceTo(hostArcPoint(b, fb, b.sweep / 2)) < dTol;
    }
    std::vector<AcGePoint3d> pa = a.points;
    std::vector<AcGePoint3d> pb = b.points;
    if (pa.size() != pb.size() || pa.empty())
        return false;
    const bool bClosed = pa.size() > 2 && pa.front().distanceTo(pa.back()) < dTol;
    if (bClosed) {
        pa.pop_back();
        pb.pop_back();
    }
    const std::size_t n = pa.size();
    for (std::size_t shift = 0; shift < (bClosed ? n : 1); ++shift) {
        for (bool bReversed : {false, true}) {
            bool bSame = true;
            for (std::size_t i = 0; i < n && bSame; ++i) {
                const std::size_t j = (bReversed ? n - 1 - i : i) + shift;
                bSame = pa[i].distanceTo(pb[j % n]) < dTol;
            }
            if (bSame)
                return true;
        }
    }
    return false;
}

::testing::AssertionResult SamePicture(const std::vector<HostPrimitive>& actual,
                                       const std::vector<HostPrimitive>& expected)
{
    if (actual.size() != expected.size())
        return ::testing::AssertionFailure() << actual.size() << " primitives, not " << expected.size();
    std::vector<bool> used(expected.size(), false);
    for (std::size_t i = 0; i < actual.size(); ++i) {
        bool bFound = false;
        for (std::size_t j = 0; j < expected.size() && !bFound; ++j) {
            if (!used[j] && SamePrimitive(actual[i], expected[j])) {
                used[j] = true;
                bFound = true;
            }
        }
        if (!bFound)
            return ::testing::AssertionFailure() << "primitive " << i << " has no twin";
    }
    return ::testing::AssertionSuccess();
}

TEST(DuctRunTransform, ARotatedOrMirroredRunDrawsTheRotatedOrMirroredPicture)
{
    struct Run {
        const char* what;
        std::function<std::unique_ptr<TorvaDuct>()> make;
    };
    const std::vector<Run> runs = {
        {"straight", [] { return SampleRun(0, 0); }},
        {"one turn, radius elbow", [] { return SampleRun(1, 1); }},
        {"one turn at 1 radian, mitered", [] { return SampleRun(1, 0, 1.0); }},
        {"one turn with partial sections off",
         [] {
             auto p = SampleRun(1, 1);
             p->m_bPartialSection = false;
             return p;
         }},
        {"two turns, mitered", [] { return SampleRun(2, 0); }},
        {"two turns at 1 radian, radius elbows", [] { return SampleRun(2, 1, 1.0); }},
        {"one turn with a rise",
         [] {
             auto p = SampleRun(1, 0);
             p->m_dRise = 6;
             return p;
         }},
    };
    struct Move {
        const char* what;
        AcGeMatrix3d xform;
    };
    AcGeMatrix3d mirror;
    mirror.setToMirroring(AcGePoint3d(3, 0, 0), AcGeVector3d(1, 1, 0));
    const std::vector<Move> moves = {
        {"rotation by 30 degrees about (5, 7)",
         AcGeMatrix3d::rotation(kDuctPi / 6, AcGeVector3d(0, 0, 1), AcGePoint3d(5, 7, 0))},
        {"quarter turn", AcGeMatrix3d::rotation(kDuctRightAngle, AcGeVector3d(0, 0, 1))},
        {"mirror in a vertical plane", mirror},
    };
    for (const Run& r : runs) {
        for (const Move& m : moves) {
            SCOPED_TRACE(std::string(r.what) + ", " + m.what);
            std::unique_ptr<TorvaDuct> pRun = r.make();
            std::vector<HostPrimitive> expected = DrawingOf(*pRun);
            ASSERT_FALSE(expected.empty());
            hostTransformRecording(expected, m.xform);
            ASSERT_EQ(pRun->transformBy(m.xform), Acad::eOk);
            EXPECT_NEAR(pRun->m_vecDirection.length(), 1.0, 1e-15) << "the direction keeps its length";
            EXPECT_TRUE(SamePicture(DrawingOf(*pRun), expected));
        }
    }
}

TEST(DuctRunTransform, TheDirectionKeepsItsLengthUnderAScale)
{
    TorvaDuct run;
    run.m_vecDirection = AcGeVector3d(0, 2, 0);
    ASSERT_EQ(
        run.transformBy(AcGeMatrix3d::scaling(3.0) * AcGeMatrix3d::rotation(kDuctRightAngle, AcGeVector3d(0, 0, 1))),
        Acad::eOk);
    EXPECT_NEAR(run.m_vecDirection.x, -2.0, 1e-12);
    EXPECT_NEAR(run.m_vecDirection.y, 0.0, 1e-12);
    TorvaDuct none;
    ASSERT_EQ(none.transformBy(AcGeMatrix3d::rotation(1.0, AcGeVector3d(0, 0, 1))), Acad::eOk);
    EXPECT_EQ(none.m_vecDirection.length(), 0.0) << "no direction stays none";
}

} // namespace
