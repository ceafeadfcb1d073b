// Tests of AcDb3dSolid: revolving, sweeping, booleans, cleaning, transforms, sections, drawing.
#include <gtest/gtest.h>

#include <string>

#include "brep/brepbody.h"
#include "brep/brepbudget.h"
#include "brep/dbsol3d.h"
#include "ed/ed.h"
#include "gi/girecord.h"
#include "rx/hosttestcontrol.h"
#include "test_brep_shapes.h"

using namespace brepfixtures;

namespace {

// The tolerance scales with the expected value: 1500 at 1e-9 allows 1.5e-6. An expected value of
// zero would leave no tolerance at all.
void expectRelNear(double actual, double expected, double rel)
{
    EXPECT_NEAR(actual, expected, rel * std::fabs(expected)) << "expected " << expected;
}

struct RevolveCase {
    const char* name;
    Triangle tri;
    AcGePoint3d axisPt;
    AcGeVector3d axisDir;
    double angle;
    double centroidDistance; // from the axis, in the profile's plane
};

class RevolveTest : public ::testing::TestWithParam<RevolveCase> {};

// Pappus: the volume is the profile's area times the path its centroid travels. For the right
// triangle about y that is area 6, distance 3 and a full turn, or 36 pi.
TEST_P(RevolveTest, VolumeFollowsPappus)
{
    const RevolveCase& c = GetParam();
    auto tri = polyline({c.tri.a, c.tri.b, c.tri.c}, true);
    auto region = regionOf(tri.get());
    ASSERT_TRUE(region);
    AcDb3dSolid solid;
    ASSERT_EQ(solid.revolve(region.get(), c.axisPt, c.axisDir, c.angle), Acad::eOk);
    EXPECT_TRUE(solid.checkValid());
    expectRelNear(volumeOf(solid), c.tri.area() * c.centroidDistance * c.angle, 1e-6);
}

// The ring's centroid lies at y = 685 / 3, which is 25 + 10/3 above the axis at y = 200. The half
// turn also reverses the axis direction, which must not make the volume negative. The last
// triangle has one side on the axis, which is allowed, unlike a profile that crosses it.
INSTANTIATE_TEST_SUITE_P(
    Triangles, RevolveTest,
    ::testing::Values(
        RevolveCase{"ringAboutX", {{10, 225}, {20, 235}, {30, 225}}, {10, 200, 0}, {1, 0, 0}, 2 * kPi, 25 + 10.0 / 3},
        RevolveCase{"rightTriangleAboutY", {{2, 0}, {5, 0}, {2, 4}}, {0, 0, 0}, {0, 1, 0}, 2 * kPi, 3.0},
        RevolveCase{"halfTurnAboutY", {{2, 0}, {5, 0}, {2, 4}}, {0, 0, 0}, {0, -1, 0}, kPi, 3.0},
        RevolveCase{"touchingTheAxis", {{0, 0}, {6, 0}, {0, 3}}, {0, 0, 0}, {0, 1, 0}, 2 * kPi, 2.0}),
    [](const ::testing::TestParamInfo<RevolveCase>& info) { return std::string(info.param.name); });

TEST(SolidRevolve, RefusesBadAxisAndAngleLeavingTheSolid)
{
    auto tri = polyline({{-2, 0}, {5, 0}, {2, 4}}, true); // straddles the y axis
    auto region = regionOf(tri.get());
    ASSERT_TRUE(region);
    AcDb3dSolid solid;
    ASSERT_EQ(solid.createBox(1, 1, 1), Acad::eOk);
    EXPECT_EQ(solid.revolve(region.get(), AcGePoint3d::kOrigin, AcGeVector3d(0, 1, 0), 2 * kPi), Acad::eInvalidAxis);
    EXPECT_EQ(solid.revolve(region.get(), AcGePoint3d(9, 0, 0), AcGeVector3d(0, 0, 0), 2 * kPi), Acad::eInvalidAxis);
    EXPECT_EQ(solid.revolve(region.get(), AcGePoint3d(9, 0, 0), AcGeVector3d(0, 1, 0), 0.0), Acad::eInvalidInput);
    EXPECT_EQ(solid.revolve(nullptr, AcGePoint3d(9, 0, 0), AcGeVector3d(0, 1, 0), 1.0), Acad::eInvalidInput);
    expectRelNear(volumeOf(solid), 1.0, 1e-9);
}

// Each ring is 20 wide and the next starts 20 further on, so neighbours meet just along a circle
// of radius 25, as at x = 30. No volume is shared, and the sum must be exactly five rings, before
// and after cleaning.
TEST(SolidBoolean, FiveTouchingRingsUniteIntoOneSolidOfFiveRings)
{
    auto result = ring(10);
    ASSERT_FALSE(result->isNull());
    expectRelNear(volumeOf(*result), ringVolume(), 1e-6);
    for (int k = 1; k < 5; ++k) {
        auto next = ring(10 + 20 * k);
        ASSERT_EQ(result->booleanOper(AcDb::kBoolUnite, next.get()), Acad::eOk) << "ring " << k;
        EXPECT_TRUE(next->isNull()) << "the united ring is consumed";
    }
    EXPECT_TRUE(result->checkValid());
    expectRelNear(volumeOf(*result), 5 * ringVolume(), 1e-6);

    ASSERT_EQ(result->cleanBody(), Acad::eOk);
    EXPECT_TRUE(result->checkValid());
    expectRelNear(volumeOf(*result), 5 * ringVolume(), 1e-6);
}

// Boxes are centred on the origin, so these two span -5 to 5 and 0 to 10 in x and unite into a 15
// x 10 x 10 block.
TEST(SolidBoolean, CleanBodyMergesFacesOfOverlappingBoxes)
{
    AcDb3dSolid a, b;
    ASSERT_EQ(a.createBox(10, 10, 10), Acad::eOk);
    ASSERT_EQ(b.createBox(10, 10, 10), Acad::eOk);
    ASSERT_EQ(b.transformBy(AcGeMatrix3d::translation(AcGeVector3d(5, 0, 0))), Acad::eOk);
    ASSERT_EQ(a.booleanOper(AcDb::kBoolUnite, &b), Acad::eOk);
    // The union still has its coplanar sides split where the boxes met; cleanBody has to merge
    // those pieces to get down to the six faces of a plain block.
    EXPECT_GT(a.numFaces(), 6);
    ASSERT_EQ(a.cleanBody(), Acad::eOk);
    EXPECT_EQ(a.numFaces(), 6);
    expectRelNear(volumeOf(a), 1500.0, 1e-9);
}

// An operation and the volume it must leave in the first operand.
struct BooleanCase {
    AcDb::BoolOperType op;
    double volume;
};

class BooleanTest : public ::testing::TestWithParam<BooleanCase> {};

// Runs one operation on two cubes of side 10 shifted by 5, and checks that the second operand is
// emptied whichever operation it was.
TEST_P(BooleanTest, OverlappingBoxes)
{
    AcDb3dSolid a, b;
    ASSERT_EQ(a.createBox(10, 10, 10), Acad::eOk);
    ASSERT_EQ(b.createBox(10, 10, 10), Acad::eOk);
    ASSERT_EQ(b.transformBy(AcGeMatrix3d::translation(AcGeVector3d(5, 0, 0))), Acad::eOk);
    ASSERT_EQ(a.booleanOper(GetParam().op, &b), Acad::eOk);
    EXPECT_TRUE(b.isNull());
    EXPECT_TRUE(a.checkValid());
    expectRelNear(volumeOf(a), GetParam().volume, 1e-9);
}

// The overlap is 5 x 10 x 10 = 500, so uniting gives 1000 + 1000 - 500, subtracting gives 1000 -
// 500 and intersecting gives the overlap itself.
INSTANTIATE_TEST_SUITE_P(Operations, BooleanTest,
                         ::testing::Values(BooleanCase{AcDb::kBoolUnite, 1500.0},
                                           BooleanCase{AcDb::kBoolSubtract, 500.0},
                                           BooleanCase{AcDb::kBoolIntersect, 500.0}));

// The unit boxes are 5 apart and share nothing. That counts as a successful operation with an
// empty result, so callers must ask isNull as well as look at the status.
TEST(SolidBoolean, DisjointIntersectionLeavesAnEmptySolid)
{
    AcDb3dSolid a, b;
    a.createBox(1, 1, 1);
    b.createBox(1, 1, 1);
    b.transformBy(AcGeMatrix3d::translation(AcGeVector3d(5, 0, 0)));
    ASSERT_EQ(a.booleanOper(AcDb::kBoolIntersect, &b), Acad::eOk);
    EXPECT_TRUE(a.isNull());
}

// Uniting is the way to start from nothing: the empty target succeeds and ends up with the box's
// volume, whereas subtracting from an empty solid is an error in the next test.
TEST(SolidBoolean, UnitingIntoAnEmptySolidTakesTheOtherBody)
{
    AcDb3dSolid empty, box;
    box.createBox(2, 2, 2);
    ASSERT_EQ(empty.booleanOper(AcDb::kBoolUnite, &box), Acad::eOk);
    EXPECT_TRUE(box.isNull());
    expectRelNear(volumeOf(empty), 8.0, 1e-9);
}

// On success the second operand is consumed; on refusal it must survive, so the volumes of both
// operands are checked at the end.
TEST(SolidBoolean, BadOperandsAnswerErrorsAndChangeNothing)
{
    AcDb3dSolid a, empty, other;
    a.createBox(2, 2, 2);
    other.createBox(1, 1, 1);
    EXPECT_EQ(a.booleanOper(AcDb::kBoolUnite, nullptr), Acad::eInvalidInput);
    EXPECT_EQ(a.booleanOper(AcDb::kBoolUnite, &a), Acad::eInvalidInput);
    EXPECT_EQ(a.booleanOper(AcDb::kBoolUnite, &empty), Acad::eInvalidInput);
    EXPECT_EQ(empty.booleanOper(AcDb::kBoolSubtract, &other), Acad::eInvalidInput);
    // Both solids are usable here, so the operation number is what gets refused.
    EXPECT_EQ(a.booleanOper(static_cast<AcDb::BoolOperType>(7), &other), Acad::eInvalidInput);
    expectRelNear(volumeOf(a), 8.0, 1e-9);
    expectRelNear(volumeOf(other), 1.0, 1e-9);
    EXPECT_TRUE(empty.isNull());
}

// A path and its hand-computed length. `bulges` may be shorter than `path`; the sides left over
// are straight.
struct SweepCase {
    const char* name;
    std::vector<AcGePoint2d> path;
    std::vector<double> bulges;
    double length;
};

class SweepTest : public ::testing::TestWithParam<SweepCase> {};

// The circle's centre rides on the path, so what a corner loses on its inner side it gains on the
// outer one, and area times length holds for bent paths too.
TEST_P(SweepTest, VolumeIsPathLengthTimesCircleArea)
{
    const double d = 10.0;
    Acad::ErrorStatus es = Acad::eOk;
    auto solid = roundSweep(d, GetParam().path, &es, GetParam().bulges);
    ASSERT_EQ(es, Acad::eOk);
    EXPECT_TRUE(solid->checkValid());
    expectRelNear(volumeOf(*solid), GetParam().length * kPi * d * d / 4, 1e-6);
}

INSTANTIATE_TEST_SUITE_P(Paths, SweepTest,
                         ::testing::Values(SweepCase{"straight", {{0, 0}, {0, 80}}, {}, 80.0},
                                           SweepCase{"rightCorner", {{0, 0}, {0, 100}, {60, 100}}, {}, 160.0},
                                           SweepCase{"twoCorners", {{0, 0}, {0, 100}, {50, 100}, {50, 0}}, {}, 250.0},
                                           // A quarter arc of radius 40 between straight legs.
                                           SweepCase{"bulgedBend",
                                                     {{0, 0}, {0, 50}, {40, 90}, {100, 90}},
                                                     {0, -std::tan(kPi / 8)},
                                                     50 + 20 * kPi + 60}),
                         [](const ::testing::TestParamInfo<SweepCase>& info) { return std::string(info.param.name); });

// The cutting plane coincides with the sweep's start cap, and the answer must be the full cap of
// 36 pi rather than nothing.
TEST(SolidSweep, SectionAtThePathStartIsTheProfileCircle)
{
    const double d = 12.0;
    auto solid = roundSweep(d, {{0, 0}, {0, 100}, {60, 100}});
    ASSERT_FALSE(solid->isNull());
    double area = 0.0;
    ASSERT_EQ(solid->getSectionArea(AcGePoint3d(0, 0, 0), AcGeVector3d(0, 1, 0), area), Acad::eOk);
    expectRelNear(area, kPi * d * d / 4, 1e-6);
    AcDbExtents ext;
    ASSERT_EQ(solid->getSectionExtents(AcGePoint3d(0, 0, 0), AcGeVector3d(0, 1, 0), ext), Acad::eOk);
    EXPECT_NEAR(ext.maxPoint().x - ext.minPoint().x, d, 1e-6);
    EXPECT_NEAR(ext.maxPoint().z - ext.minPoint().z, d, 1e-6);
    EXPECT_NEAR(ext.maxPoint().y, 0.0, 1e-6);
}

TEST(SolidSweep, MovesWithTransformBy)
{
    const double d = 10.0;
    auto solid = roundSweep(d, {{0, 0}, {0, 100}, {60, 100}});
    HostMassProps before;
    ASSERT_EQ(solid->getMassProps(before), Acad::eOk);
    AcGeMatrix3d m =
        AcGeMatrix3d::translation(AcGeVector3d(30, -20, 5)) * AcGeMatrix3d::rotation(kPi / 2, AcGeVector3d(0, 0, 1));
    ASSERT_EQ(solid->transformBy(m), Acad::eOk);
    HostMassProps after;
    ASSERT_EQ(solid->getMassProps(after), Acad::eOk);
    expectRelNear(after.volume, before.volume, 1e-9);
    const AcGePoint3d expected = m * before.centroid;
    EXPECT_LT(after.centroid.distanceTo(expected), 1e-6);
    // The start section went with it: it now lies in the plane through (30, -20, 5) facing -x.
    double area = 0.0;
    ASSERT_EQ(solid->getSectionArea(AcGePoint3d(30, -20, 5), AcGeVector3d(-1, 0, 0), area), Acad::eOk);
    expectRelNear(area, kPi * d * d / 4, 1e-6);
    // A plane the moved solid no longer reaches.
    ASSERT_EQ(solid->getSectionArea(AcGePoint3d(0, -40, 0), AcGeVector3d(0, 1, 0), area), Acad::eOk);
    EXPECT_EQ(area, 0.0);
}

TEST(SolidSweep, PathIsCarriedToTheProfile)
{
    // The same path drawn elsewhere gives the same solid, placed at the profile.
    auto here = roundSweep(10, {{0, 0}, {0, 100}, {60, 100}});
    auto away = roundSweep(10, {{500, 300}, {500, 400}, {560, 400}});
    HostMassProps a, b;
    ASSERT_EQ(here->getMassProps(a), Acad::eOk);
    ASSERT_EQ(away->getMassProps(b), Acad::eOk);
    expectRelNear(b.volume, a.volume, 1e-9);
    EXPECT_LT(a.centroid.distanceTo(b.centroid), 1e-6);
}

// A sweep keeps the volume its check integrated at a fixed order where that order is exact (faces
// on planes and cylinders), so the first getVolume costs nothing; it must agree with the
// adaptive integration getMassProps makes, follow a similarity and be dropped by other changes.
struct KeptVolumeCase {
    const char* name;
    std::vector<AcGePoint2d> path;
    std::vector<double> bulges;
    AcGeMatrix3d move;
    bool kept; // whether the volume is still the sweep's after the move
};

AcGeMatrix3d diagonal(double x, double y, double z)
{
    AcGeMatrix3d m;
    m.entry[0][0] = x;
    m.entry[1][1] = y;
    m.entry[2][2] = z;
    return m;
}

class KeptVolumeTest : public ::testing::TestWithParam<KeptVolumeCase> {};

TEST_P(KeptVolumeTest, AgreesWithTheAdaptiveIntegration)
{
    const KeptVolumeCase& c = GetParam();
    Acad::ErrorStatus es = Acad::eOk;
    auto solid = roundSweep(10.0, c.path, &es, c.bulges);
    ASSERT_EQ(es, Acad::eOk);
    const double made = volumeOf(*solid);
    ASSERT_EQ(solid->transformBy(c.move), Acad::eOk);
    EXPECT_EQ(solid->body()->hasMadeVolume(), c.kept);
    const double first = volumeOf(*solid);
    HostMassProps props;
    ASSERT_EQ(solid->getMassProps(props), Acad::eOk);
    expectRelNear(first, props.volume, 1e-9);
    // A stretch converts the faces to splines, whose integration is further off.
    expectRelNear(first, made * std::fabs(c.move.det()), c.kept ? 1e-9 : 1e-6);
    if (!c.kept) {
        EXPECT_EQ(first, props.volume) << "measured as getMassProps measures";
    }
    EXPECT_EQ(volumeOf(*solid), props.volume) << "once integrated, the adaptive volume answers";
}

INSTANTIATE_TEST_SUITE_P(
    Sweeps, KeptVolumeTest,
    ::testing::Values(
        KeptVolumeCase{"straight", {{0, 0}, {0, 80}}, {}, AcGeMatrix3d::kIdentity, true},
        KeptVolumeCase{"cornersMovedAndTurned",
                       {{0, 0}, {0, 100}, {50, 100}, {50, 0}},
                       {},
                       AcGeMatrix3d::translation(AcGeVector3d(30, -20, 5)) *
                           AcGeMatrix3d::rotation(kPi / 3, AcGeVector3d(1, 1, 0)),
                       true},
        KeptVolumeCase{"cornerScaledAndMirrored", {{0, 0}, {0, 100}, {60, 100}}, {}, diagonal(2.5, 2.5, -2.5), true},
        KeptVolumeCase{"cornerStretched", {{0, 0}, {0, 100}, {60, 100}}, {}, diagonal(2.0, 1.0, 1.0), false},
        // The bend's torus is a face the fixed order is not trusted on.
        KeptVolumeCase{"bulgedBend",
                       {{0, 0}, {0, 50}, {40, 90}, {100, 90}},
                       {0, -std::tan(kPi / 8)},
                       AcGeMatrix3d::kIdentity,
                       false}),
    [](const ::testing::TestParamInfo<KeptVolumeCase>& info) { return std::string(info.param.name); });

TEST(SolidSweep, BooleanDropsTheKeptVolume)
{
    auto solid = roundSweep(10.0, {{0, 0}, {0, 80}});
    AcDb3dSolid box;
    ASSERT_EQ(box.createBox(40, 40, 40), Acad::eOk); // centred at the origin: cuts off the first 20
    ASSERT_EQ(solid->booleanOper(AcDb::kBoolSubtract, &box), Acad::eOk);
    expectRelNear(volumeOf(*solid), 60.0 * kPi * 25.0, 1e-6);
}

// A path that gives no usable sweep direction, with the status expected for it.
struct BadSweepCase {
    const char* name;
    std::vector<AcGePoint2d> path;
    Acad::ErrorStatus expected;
};

class BadSweepTest : public ::testing::TestWithParam<BadSweepCase> {};

// The solid begins as a 1 x 2 x 3 box, and its volume of 6 must outlast the failed sweep.
TEST_P(BadSweepTest, AnswersAnErrorAndKeepsTheSolid)
{
    AcDbCircle circle(AcGePoint3d::kOrigin, AcGeVector3d(0, 1, 0), 5.0);
    auto region = regionOf(&circle);
    ASSERT_TRUE(region);
    auto path = polyline(GetParam().path, false);
    AcDb3dSolid solid;
    ASSERT_EQ(solid.createBox(1, 2, 3), Acad::eOk);
    EXPECT_EQ(solid.extrudeAlongPath(region.get(), path.get(), 0.0), GetParam().expected);
    expectRelNear(volumeOf(solid), 6.0, 1e-9);
}

// In the last row the repeated first point makes a side without direction, and the next side runs
// along x inside the circle's own plane y = 0, so the sweep would enclose no volume.
INSTANTIATE_TEST_SUITE_P(
    DegeneratePaths, BadSweepTest,
    ::testing::Values(BadSweepCase{"onePoint", {{3, 4}}, Acad::eDegenerateGeometry},
                      BadSweepCase{"zeroLength", {{3, 4}, {3, 4}}, Acad::eDegenerateGeometry},
                      BadSweepCase{"noPoints", {}, Acad::eDegenerateGeometry},
                      BadSweepCase{"inTheProfilePlane", {{0, 0}, {0, 0}, {50, 0}}, Acad::eDegenerateGeometry}),
    [](const ::testing::TestParamInfo<BadSweepCase>& info) { return std::string(info.param.name); });

TEST(SolidSweep, RefusesMissingArgumentsAndTaper)
{
    AcDbCircle circle(AcGePoint3d::kOrigin, AcGeVector3d(0, 1, 0), 5.0);
    auto region = regionOf(&circle);
    AcDbLine line(AcGePoint3d::kOrigin, AcGePoint3d(0, 10, 0));
    // A region without a shape is refused just like a null pointer.
    AcDbRegion emptyRegion;
    AcDb3dSolid solid;
    EXPECT_EQ(solid.extrudeAlongPath(nullptr, &line), Acad::eInvalidInput);
    EXPECT_EQ(solid.extrudeAlongPath(region.get(), nullptr), Acad::eInvalidInput);
    EXPECT_EQ(solid.extrudeAlongPath(&emptyRegion, &line), Acad::eInvalidInput);
    EXPECT_EQ(solid.extrudeAlongPath(region.get(), &line, 0.1), Acad::eNotImplementedYet);
    EXPECT_TRUE(solid.isNull());
    // The same region, line and solid now succeed, so the refusals above came from the arguments
    // and left the objects usable.
    ASSERT_EQ(solid.extrudeAlongPath(region.get(), &line), Acad::eOk);
    expectRelNear(volumeOf(solid), 10 * kPi * 25, 1e-6);
}

// `volumeFactor` is the size of the matrix's determinant without its sign: 2 * 2 * 2 = 8 for the
// uniform scale, 1 for the mirror and 2 for the stretch.
struct TransformCase {
    const char* name;
    AcGeMatrix3d xform;
    double volumeFactor;
};

// Writes just the three diagonal entries and relies on a new matrix being the identity. A zero
// factor gives the singular matrix used further down.
AcGeMatrix3d scaled(double sx, double sy, double sz)
{
    AcGeMatrix3d m;
    m.entry[0][0] = sx;
    m.entry[1][1] = sy;
    m.entry[2][2] = sz;
    return m;
}

class SolidTransformTest : public ::testing::TestWithParam<TransformCase> {};

// The mirror has a negative determinant and the stretch turns the ring's circles into ellipses; in
// both cases the body must stay valid and its volume positive.
TEST_P(SolidTransformTest, KeepsTheSolidSound)
{
    auto solid = ring(10);
    ASSERT_EQ(solid->transformBy(GetParam().xform), Acad::eOk);
    EXPECT_TRUE(solid->checkValid());
    expectRelNear(volumeOf(*solid), ringVolume() * GetParam().volumeFactor, 1e-5);
}

INSTANTIATE_TEST_SUITE_P(
    Matrices, SolidTransformTest,
    ::testing::Values(TransformCase{"uniformScale", AcGeMatrix3d::scaling(2.0, AcGePoint3d(1, 2, 3)), 8.0},
                      TransformCase{"mirror",
                                    AcGeMatrix3d().setToMirroring(AcGePoint3d::kOrigin, AcGeVector3d(1, 0, 0)), 1.0},
                      TransformCase{"stretch", scaled(1.0, 2.0, 1.0), 2.0}),
    [](const ::testing::TestParamInfo<TransformCase>& info) { return std::string(info.param.name); });

TEST(SolidTransform, SingularMatrixIsRefusedAndChangesNothing)
{
    AcDb3dSolid box;
    box.createBox(2, 2, 2);
    // Flattening y to zero would leave no volume. The exact error is left open; what counts is
    // that the call fails and the box keeps its volume of 8.
    EXPECT_NE(box.transformBy(scaled(1.0, 0.0, 1.0)), Acad::eOk);
    expectRelNear(volumeOf(box), 8.0, 1e-9);
}

// The centred box reaches 1, 2 and 3 from its middle, so after the shift it spans (9, 18, 27) to
// (11, 22, 33), with the grip at (10, 20, 30).
TEST(SolidExtents, TightBoxAndTheDefaultGripAtItsCentre)
{
    AcDb3dSolid box;
    ASSERT_EQ(box.createBox(2, 4, 6), Acad::eOk);
    ASSERT_EQ(box.transformBy(AcGeMatrix3d::translation(AcGeVector3d(10, 20, 30))), Acad::eOk);
    AcDbExtents ext;
    ASSERT_EQ(box.getGeomExtents(ext), Acad::eOk);
    EXPECT_LT(ext.minPoint().distanceTo(AcGePoint3d(9, 18, 27)), 1e-6);
    EXPECT_LT(ext.maxPoint().distanceTo(AcGePoint3d(11, 22, 33)), 1e-6);
    AcGePoint3dArray grips;
    AcDbIntArray modes, ids;
    ASSERT_EQ(box.getGripPoints(grips, modes, ids), Acad::eOk);
    ASSERT_EQ(grips.length(), 1);
    EXPECT_LT(grips[0].distanceTo(AcGePoint3d(10, 20, 30)), 1e-6);
}

TEST(SolidPrimitives, VolumesAndRefusals)
{
    AcDb3dSolid s;
    ASSERT_EQ(s.createSphere(3), Acad::eOk);
    expectRelNear(volumeOf(s), 4.0 / 3.0 * kPi * 27, 1e-6);
    ASSERT_EQ(s.createFrustum(6, 2, 2, 1), Acad::eOk);
    expectRelNear(volumeOf(s), kPi * 6 / 3 * (4 + 2 + 1), 1e-6);
    ASSERT_EQ(s.createFrustum(6, 2, 3, 2), Acad::eOk); // elliptic cylinder
    expectRelNear(volumeOf(s), kPi * 2 * 3 * 6, 1e-6);
    EXPECT_EQ(s.createBox(0, 1, 1), Acad::eInvalidInput);
    EXPECT_EQ(s.createSphere(-1), Acad::eInvalidInput);
    expectRelNear(volumeOf(s), kPi * 2 * 3 * 6, 1e-6);
}

TEST(SolidQueries, EmptySolidAnswersErrors)
{
    AcDb3dSolid s;
    double v = 0.0;
    HostMassProps props;
    EXPECT_TRUE(s.isNull());
    EXPECT_FALSE(s.checkValid());
    EXPECT_EQ(s.numFaces(), 0);
    EXPECT_EQ(s.getVolume(v), Acad::eInvalidInput);
    EXPECT_EQ(s.getMassProps(props), Acad::eInvalidInput);
    EXPECT_EQ(s.getSectionArea(AcGePoint3d::kOrigin, AcGeVector3d(0, 0, 1), v), Acad::eInvalidInput);
    EXPECT_EQ(s.cleanBody(), Acad::eInvalidInput);
    EXPECT_EQ(s.transformBy(AcGeMatrix3d::translation(AcGeVector3d(1, 0, 0))), Acad::eOk);
}

int countKind(const std::vector<HostPrimitive>& prims, HostPrimitive::Kind kind)
{
    int n = 0;
    for (const HostPrimitive& p : prims)
        n += p.kind == kind ? 1 : 0;
    return n;
}

TEST(SolidDraw, EdgesAsCirclesAndLinesShadingWithHiddenEdges)
{
    auto solid = roundSweep(10, {{0, 0}, {0, 100}, {60, 100}});
    HostRecordingDraw draw;
    EXPECT_FALSE(solid->worldDraw(&draw)) << "a round body leaves its outline to the viewport draw";
    const auto& prims = draw.primitives();
    // The two end caps are full circles; the seams are straight lines.
    EXPECT_EQ(countKind(prims, HostPrimitive::kCircle), 2);
    EXPECT_GE(countKind(prims, HostPrimitive::kPolyline), 2);
    // The shading: one shell per face (two tubes and two caps), triangles whose
    // edges are all hidden.
    EXPECT_EQ(countKind(prims, HostPrimitive::kMesh), 0);
    int shells = 0;
    std::size_t triangles = 0;
    for (const HostPrimitive& p : prims) {
        if (p.kind != HostPrimitive::kShell)
            continue;
        ++shells;
        ASSERT_EQ(p.faceList.size() % 4, 0u);
        for (std::size_t at = 0; at < p.faceList.size(); at += 4)
            EXPECT_EQ(p.faceList[at], 3);
        triangles += p.faceList.size() / 4;
        EXPECT_EQ(p.edgeVisibility, std::vector<Adesk::UInt8>(p.faceList.size() / 4 * 3, AcGi::kAcGiInvisible));
    }
    EXPECT_EQ(shells, 4);
    EXPECT_GT(triangles, 20u);
    for (const HostPrimitive& p : prims) {
        if (p.kind == HostPrimitive::kCircle) {
            EXPECT_NEAR(p.radius, 5.0, 1e-9);
        }
    }
}

// One situation in which shading is left out, given by the dragging state and the kind of
// regeneration.
struct OutlineCase {
    const char* name;
    bool dragging;
    AcGiRegenType::Type regen;
};

class SolidOutlineTest : public ::testing::TestWithParam<OutlineCase> {};

TEST_P(SolidOutlineTest, ProxyGraphicsAndDragsKeepOnlyTheEdges)
{
    auto solid = ring(10);
    const HostDraggingScope dragging(GetParam().dragging);
    HostRecordingDraw draw(nullptr, GetParam().regen);
    solid->worldDraw(&draw);
    EXPECT_EQ(countKind(draw.primitives(), HostPrimitive::kShell), 0);
    // The ring's three edges are circles about the axis.
    EXPECT_EQ(countKind(draw.primitives(), HostPrimitive::kCircle), 3);
}

// Each row sets one of the two conditions, so either must suppress the shading without the other.
INSTANTIATE_TEST_SUITE_P(
    Draws, SolidOutlineTest,
    ::testing::Values(OutlineCase{"proxyGraphics", false, AcGiRegenType::kAcGiSaveWorldDrawForProxy},
                      OutlineCase{"dragging", true, AcGiRegenType::kAcGiStandardDisplay}),
    [](const ::testing::TestParamInfo<OutlineCase>& info) { return std::string(info.param.name); });

TEST(SolidList, PrintsTheVolume)
{
    std::string out;
    // The sink holds a reference to the local `out`, so it has to be reset before this function
    // returns.
    hostSetCommandLineSink([&](const std::string& s) { out += s; });
    AcDb3dSolid box;
    box.createBox(2, 3, 4);
    box.list();
    hostResetCommandLineSink();
    // The search stops after the first decimal of 2 * 3 * 4, so the number of decimals printed is
    // free to change.
    EXPECT_NE(out.find("Volume: 24.0"), std::string::npos) << out;
}

} // namespace

// The mesher is stopped at its limit as other work that may run away is: with the process's
// budget for such work gone, a body draws its edges and says why it has no shading.
TEST(SolidDraw, WithoutRunawayBudgetLeftDrawsTheEdgesOnly)
{
    hostSetRunawayBudget(0);
    auto starved = roundSweep(10, {{0, 0}, {0, 100}});
    HostRecordingDraw edgesOnly;
    starved->worldDraw(&edgesOnly);
    hostSetRunawayBudget(hostbrep::kRunawayBudgetSeconds);
    EXPECT_EQ(countKind(edgesOnly.primitives(), HostPrimitive::kShell), 0);
    EXPECT_EQ(countKind(edgesOnly.primitives(), HostPrimitive::kCircle), 2);
    EXPECT_NE(starved->hostBodyProblem().detail.find("meshing"), std::string::npos)
        << starved->hostBodyProblem().detail;

    auto fed = roundSweep(10, {{0, 0}, {0, 100}});
    HostRecordingDraw shaded;
    fed->worldDraw(&shaded);
    EXPECT_GT(countKind(shaded.primitives(), HostPrimitive::kShell), 0);
    EXPECT_TRUE(fed->hostBodyProblem().ok()) << fed->hostBodyProblem().detail;
}
