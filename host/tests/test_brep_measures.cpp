// Tests of what a body measures and keeps per shape: volume, centroid and bounds (worked out face
// by face side by side on bodies of many faces) equal to the modeller's own calls, the profile centre a region keeps,
// and the validity a body remembers until its shape changes.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <BRepBndLib.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepBuilderAPI_MakePolygon.hxx>
#include <BRepGProp.hxx>
#include <Bnd_Box.hxx>
#include <GProp_GProps.hxx>

#include "brep/brepbody.h"
#include "test_brep_shapes.h"

using namespace brepfixtures;

namespace {

struct BodyCase {
    const char* name;
    std::function<std::unique_ptr<AcDb3dSolid>()> make;
};

std::unique_ptr<AcDb3dSolid> unitedRow(int count)
{
    auto result = ring(10);
    for (int k = 1; k < count; ++k) {
        auto next = ring(10 + 15.0 * k);
        result->booleanOper(AcDb::kBoolUnite, next.get());
    }
    return result;
}

class MeasuresTest : public ::testing::TestWithParam<BodyCase> {};

// Worked out face by face and gathered in the modeller's order: not close, the same bits.
TEST_P(MeasuresTest, EqualTheModellersOwnCallsExactly)
{
    auto solid = GetParam().make();
    HostBody* body = solid->body();
    ASSERT_NE(body, nullptr);
    GProp_GProps expected;
    BRepGProp::VolumeProperties(body->shape(), expected, 1e-9);
    Bnd_Box expectedBox;
    BRepBndLib::AddOptimal(body->shape(), expectedBox, Standard_False, Standard_False);
    double x0, y0, z0, x1, y1, z1;
    expectedBox.Get(x0, y0, z0, x1, y1, z1);

    HostMassProps props;
    ASSERT_EQ(solid->getMassProps(props), Acad::eOk);
    EXPECT_GT(props.volume, 0.0);
    EXPECT_EQ(props.volume, expected.Mass());
    EXPECT_EQ(props.centroid.x, expected.CentreOfMass().X());
    EXPECT_EQ(props.centroid.y, expected.CentreOfMass().Y());
    EXPECT_EQ(props.centroid.z, expected.CentreOfMass().Z());
    AcDbExtents extents;
    ASSERT_EQ(solid->getGeomExtents(extents), Acad::eOk);
    const double actual[6] = {extents.minPoint().x, extents.minPoint().y, extents.minPoint().z,
                              extents.maxPoint().x, extents.maxPoint().y, extents.maxPoint().z};
    const double wanted[6] = {x0, y0, z0, x1, y1, z1};
    for (int k = 0; k < 6; ++k)
        EXPECT_EQ(actual[k], wanted[k]) << "bound " << k;
}

// The row is long enough to be worked out side by side.
TEST(Measures, LongRowHasTheFacesThatAreWorkedOutSideBySide) { EXPECT_GE(unitedRow(14)->numFaces(), 32); }

INSTANTIATE_TEST_SUITE_P(Bodies, MeasuresTest,
                         ::testing::Values(BodyCase{"box",
                                                    [] {
                                                        auto s = std::make_unique<AcDb3dSolid>();
                                                        s->createBox(3, 4, 5);
                                                        s->transformBy(
                                                            AcGeMatrix3d::translation(AcGeVector3d(7, -2, 1)));
                                                        return s;
                                                    }},
                                           BodyCase{"sphere",
                                                    [] {
                                                        auto s = std::make_unique<AcDb3dSolid>();
                                                        s->createSphere(2.5);
                                                        return s;
                                                    }},
                                           BodyCase{"stretchedCone",
                                                    [] { // spline faces
                                                        auto s = std::make_unique<AcDb3dSolid>();
                                                        s->createFrustum(6, 2, 3, 1);
                                                        return s;
                                                    }},
                                           BodyCase{"ring", [] { return ring(10); }},
                                           BodyCase{"unitedRowOfSevenRings", [] { return unitedRow(7); }},
                                           BodyCase{"unitedRowOfFourteenRings", [] { return unitedRow(14); }}),
                         [](const ::testing::TestParamInfo<BodyCase>& info) { return std::string(info.param.name); });

// A region keeps the centre of its one integration: what it answers and what a sweep is placed
// at are the modeller's adaptive centre of the face, to the bit.
TEST(RegionCentre, IsTheFacesAdaptiveCentre)
{
    struct Profile {
        const char* name;
        std::vector<AcGePoint2d> points;
        std::vector<double> bulges;
    };
    const std::vector<Profile> profiles = {
        {"triangle", {{3, 225}, {13.5, 235}, {23, 225}}, {}},
        {"roundedSlot", {{0, 0}, {10, 0}, {10, 4}, {0, 4}}, {0, 1, 0, 1}},
    };
    for (const Profile& p : profiles) {
        auto curve = polyline(p.points, true, p.bulges);
        auto region = regionOf(curve.get());
        ASSERT_NE(region, nullptr) << p.name;
        TopoDS_Face face;
        ASSERT_TRUE(hostbrep::firstFace(region->body()->shape(), face)) << p.name;
        GProp_GProps expected;
        BRepGProp::SurfaceProperties(face, expected, 1e-9);

        AcGePoint3d origin;
        AcGeVector3d normal;
        ASSERT_EQ(region->getPlane(origin, normal), Acad::eOk) << p.name;
        EXPECT_EQ(origin.x, expected.CentreOfMass().X()) << p.name;
        EXPECT_EQ(origin.y, expected.CentreOfMass().Y()) << p.name;
        EXPECT_EQ(origin.z, expected.CentreOfMass().Z()) << p.name;
        double area = 0.0;
        ASSERT_EQ(region->getArea(area), Acad::eOk) << p.name;
        EXPECT_EQ(area, expected.Mass()) << p.name;
    }
}

// A loop made before gives its region the centre kept for it: over many circles (repeated, one
// unit in the last place apart, at scattered places and facings, more than are kept at once) the
// centre each region answers is its own face's adaptive integration, to the bit.
TEST(RegionCentre, KeptForARepeatedLoopIsTheFacesOwnIntegration)
{
    struct Circle {
        AcGePoint3d centre;
        AcGeVector3d normal;
        double radius;
    };
    std::vector<Circle> circles;
    const AcGeVector3d facingY(0, 1, 0);
    for (int i = 0; i < 300; ++i) {
        const double r = 0.125 + 0.417 * i;
        const AcGeVector3d normal(std::sin(i * 0.7), std::cos(i * 1.3), std::sin(i * 0.11) + 0.2);
        circles.push_back({AcGePoint3d(0, 0, 0), facingY, r});
        circles.push_back({AcGePoint3d(0, 0, 0), facingY, std::nextafter(r, 1e9)});
        circles.push_back({AcGePoint3d(3.5 * i - 40, 17.25 - i, 0.5 * i), normal.normal(), r});
    }
    // Every third circle again, after all of them: their first answers were let go by then.
    for (std::size_t i = 0; i < 300; i += 3)
        circles.push_back(circles[i]);
    for (std::size_t i = 0; i < 100; ++i)
        circles.push_back(circles[circles.size() - 1 - i % 10]);
    for (std::size_t i = 0; i < circles.size(); ++i) {
        const Circle& c = circles[i];
        AcDbCircle curve(c.centre, c.normal, c.radius);
        auto region = regionOf(&curve);
        ASSERT_NE(region, nullptr) << i;
        TopoDS_Face face;
        ASSERT_TRUE(hostbrep::firstFace(region->body()->shape(), face)) << i;
        GProp_GProps expected;
        BRepGProp::SurfaceProperties(face, expected, 1e-9);
        AcGePoint3d origin;
        AcGeVector3d normal;
        ASSERT_EQ(region->getPlane(origin, normal), Acad::eOk) << i;
        ASSERT_EQ(origin.x, expected.CentreOfMass().X()) << i;
        ASSERT_EQ(origin.y, expected.CentreOfMass().Y()) << i;
        ASSERT_EQ(origin.z, expected.CentreOfMass().Z()) << i;
        // And the face itself is the one the loop makes, byte for byte.
        std::vector<TopoDS_Edge> edges;
        std::vector<TopoDS_Wire> loops;
        ASSERT_EQ(hostbrep::curveEdges(&curve, edges), Acad::eOk) << i;
        ASSERT_EQ(hostbrep::closedWires(edges, loops), Acad::eOk) << i;
        ASSERT_EQ(loops.size(), 1u) << i;
        std::vector<char> made, answered;
        ASSERT_TRUE(hostbrep::shapeToBytes(BRepBuilderAPI_MakeFace(loops.front(), Standard_True).Face(), made)) << i;
        ASSERT_TRUE(hostbrep::shapeToBytes(face, answered)) << i;
        ASSERT_EQ(answered, made) << i;
    }
}

// A sweep of a diameter swept before, its region's face kept, saves the bytes of the first.
TEST(RegionCentre, KeptFaceSweepsAsTheFirst)
{
    const std::vector<std::vector<AcGePoint2d>> paths = {
        {{0, 0}, {0, 40}}, {{0, 0}, {0, 40}, {25, 40}}, {{3.25, -7}, {3.25, 30.5}, {40.125, 30.5}, {40.125, 90}}};
    int swept = 0;
    for (int i = 0; i < 20; ++i) {
        const double diameter = 0.3 + 0.987654321 * i;
        for (const std::vector<AcGePoint2d>& path : paths) {
            Acad::ErrorStatus firstEs = Acad::eOk, secondEs = Acad::eOk;
            auto first = roundSweep(diameter, path, &firstEs);
            auto second = roundSweep(diameter, path, &secondEs);
            ASSERT_EQ(secondEs, firstEs) << diameter; // a corner too tight for the diameter fails both
            if (firstEs != Acad::eOk)
                continue;
            ++swept;
            std::vector<char> firstBytes, secondBytes;
            ASSERT_TRUE(hostbrep::shapeToBytes(first->body()->shape(), firstBytes));
            ASSERT_TRUE(hostbrep::shapeToBytes(second->body()->shape(), secondBytes));
            ASSERT_EQ(firstBytes, secondBytes) << diameter << " along " << path.size() << " points";
        }
    }
    EXPECT_GT(swept, 50);
}

// A region's centre follows the region when it moves: the kept one belongs to the old shape.
TEST(RegionCentre, MovesWithTheRegion)
{
    auto curve = polyline({{0, 0}, {6, 0}, {0, 3}}, true);
    auto region = regionOf(curve.get());
    ASSERT_NE(region, nullptr);
    AcGePoint3d before, after;
    AcGeVector3d normal;
    ASSERT_EQ(region->getPlane(before, normal), Acad::eOk);
    ASSERT_EQ(region->transformBy(AcGeMatrix3d::translation(AcGeVector3d(5, 7, 9))), Acad::eOk);
    ASSERT_EQ(region->getPlane(after, normal), Acad::eOk);
    EXPECT_NEAR(after.x, before.x + 5, 1e-9);
    EXPECT_NEAR(after.y, before.y + 7, 1e-9);
    EXPECT_NEAR(after.z, before.z + 9, 1e-9);
}

TopoDS_Shape bowTie()
{
    BRepBuilderAPI_MakePolygon wire(gp_Pnt(0, 0, 0), gp_Pnt(10, 10, 0), gp_Pnt(10, 0, 0), gp_Pnt(0, 10, 0),
                                    Standard_True);
    return BRepBuilderAPI_MakeFace(wire.Wire(), Standard_True).Face();
}

// Validity is remembered per shape: a new shape is checked again, whatever was said of the old.
TEST(BodyValidity, IsCheckedAgainAfterTheShapeChanges)
{
    AcDb3dSolid solid;
    ASSERT_EQ(solid.createBox(1, 2, 3), Acad::eOk);
    const TopoDS_Shape box = solid.body()->shape();
    HostBody body(box);
    EXPECT_TRUE(body.valid());
    body.setShape(bowTie());
    EXPECT_FALSE(body.valid()) << "a self-crossing face";
    body.setShape(box);
    EXPECT_TRUE(body.valid());

    body.setCheckedValid();
    body.setShape(bowTie());
    EXPECT_FALSE(body.valid()) << "what the caller said of the old shape is dropped";
}

} // namespace
