// Transforms of the host entities: move, rotate, scale and mirror, and the transforms a class
// cannot follow.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <vector>

#include "db/dbents.h"
#include "test_ents_support.h"

namespace {

using entstest::grips;
using entstest::kPi;
using entstest::samePointSet;
using entstest::transformed;
using P = AcGePoint3d;
using V = AcGeVector3d;

// Checks how entities follow a transform, and that those which cannot follow one refuse it
// unchanged. A parameterised test runs a list of shapes through the shared similarity transforms
// and compares the entity's grips after the transform with its earlier grips transformed as plain
// points. The remaining tests look at properties that grips do not show, such as normals, angles,
// bulges, elevation and text height. Each shape is described by a factory, because a transform
// changes the entity and the next one needs a new copy.
struct Shape {
    const char* name;
    std::function<std::unique_ptr<AcDbEntity>()> make;
};

// Entities whose grips are points of their geometry, so that transforming the entity must
// transform its grips.
std::vector<Shape> gripShapes()
{
    return {
        {"point", [] { return std::unique_ptr<AcDbEntity>(new AcDbPoint(P(1, 2, 3))); }},
        {"face",
         [] { return std::unique_ptr<AcDbEntity>(new AcDbFace(P(0, 0, 0), P(2, 0, 0), P(2, 2, 1), P(0, 2, 1))); }},
        {"line", [] { return std::unique_ptr<AcDbEntity>(new AcDbLine(P(1, 2, 3), P(4, 6, 3))); }},
        {"arc", [] { return std::unique_ptr<AcDbEntity>(new AcDbArc(P(1, 1, 0), 2.0, 0.3, 2.0)); }},
        {"polyline",
         [] {
             auto pl = std::make_unique<AcDbPolyline>();
             pl->addVertexAt(0, AcGePoint2d(0, 0));
             pl->addVertexAt(1, AcGePoint2d(4, 0), 0.5);
             pl->addVertexAt(2, AcGePoint2d(4, 3));
             pl->setElevation(1.5);
             return std::unique_ptr<AcDbEntity>(std::move(pl));
         }},
        {"spline",
         [] {
             AcGePoint3dArray pts;
             pts.append(P(0, 0, 0));
             pts.append(P(3, 4, 0));
             pts.append(P(6, 0, 2));
             return std::unique_ptr<AcDbEntity>(new AcDbSpline(pts));
         }},
        {"leader",
         [] {
             auto leader = std::make_unique<AcDbLeader>();
             leader->appendVertex(P(0, 0, 0));
             leader->appendVertex(P(2, 3, 0));
             return std::unique_ptr<AcDbEntity>(std::move(leader));
         }},
        {"text", [] { return std::unique_ptr<AcDbEntity>(new AcDbText(P(1, 2, 0), u"T", AcDbObjectId::kNull, 1.0)); }},
    };
}

class TransformedGrips : public ::testing::TestWithParam<Shape> {};

TEST_P(TransformedGrips, FollowTheTransform)
{
    for (const entstest::NamedTransform& t : entstest::similarityTransforms()) {
        // A new entity for each transform, so that the effects do not add up.
        auto ent = GetParam().make();
        // Must be read before transformBy, which changes the entity in place.
        const std::vector<P> before = grips(*ent);
        ASSERT_EQ(ent->transformBy(t.xform), Acad::eOk) << t.name;
        // The comparison ignores order, which matters for the mirror: an arc swaps its ends there,
        // and with them the order of its grips.
        EXPECT_TRUE(samePointSet(grips(*ent), transformed(before, t.xform))) << t.name;
    }
}

INSTANTIATE_TEST_SUITE_P(HostEntities, TransformedGrips, ::testing::ValuesIn(gripShapes()),
                         [](const ::testing::TestParamInfo<Shape>& info) { return info.param.name; });

// Curves that must stay circular refuse a stretch and keep their geometry.
TEST(EntityTransform, NonUniformScaleIsNotApplicable)
{
    std::vector<std::unique_ptr<AcDbEntity>> ents;
    ents.emplace_back(new AcDbCircle(P(1, 1, 0), V(0, 0, 1), 2.0));
    ents.emplace_back(new AcDbArc(P(1, 1, 0), 2.0, 0.0, 1.0));
    ents.emplace_back(new AcDbEllipse(P(0, 0, 0), V(0, 0, 1), V(3, 0, 0), 0.5));
    // This polyline has no arc segment, yet it must refuse the stretch as well.
    auto pl = std::make_unique<AcDbPolyline>();
    pl->addVertexAt(0, AcGePoint2d(1, 1));
    pl->addVertexAt(1, AcGePoint2d(3, 1));
    ents.emplace_back(std::move(pl));
    for (auto& ent : ents) {
        // Kept to show that the refused call leaves the geometry as it was.
        const std::vector<P> before = grips(*ent);
        EXPECT_EQ(ent->transformBy(entstest::nonUniformScale()), Acad::eNotApplicable) << ent->isA();
        EXPECT_TRUE(samePointSet(grips(*ent), before));
    }
}

TEST(EntityTransform, CircleScalesItsRadiusAndTurnsItsNormal)
{
    AcDbCircle circle(P(1, 0, 0), V(0, 0, 1), 2.0);
    ASSERT_EQ(circle.transformBy(AcGeMatrix3d::scaling(3.0)), Acad::eOk);
    EXPECT_DOUBLE_EQ(circle.radius(), 6.0);
    EXPECT_TRUE(ducttest::isNear(circle.center(), P(3, 0, 0)));
    ASSERT_EQ(circle.transformBy(AcGeMatrix3d::rotation(kPi / 2.0, V(1, 0, 0))), Acad::eOk);
    EXPECT_TRUE(ducttest::isNear(circle.normal(), V(0, -1, 0)));
}

// Mirroring an arc in a vertical plane keeps its normal and swaps its ends.
TEST(EntityTransform, MirroredArcKeepsNormalAndSwapsEnds)
{
    AcDbArc arc(P(0, 0, 0), 1.0, 0.0, kPi / 2.0); // from (1, 0) to (0, 1)
    ASSERT_EQ(arc.transformBy(AcGeMatrix3d().setToMirroring(P(0, 0, 0), V(1, 0, 0))), Acad::eOk);
    EXPECT_TRUE(ducttest::isNear(arc.normal(), V(0, 0, 1)));
    EXPECT_NEAR(arc.startAngle(), kPi / 2.0, 1e-12);
    EXPECT_NEAR(arc.endAngle(), kPi, 1e-12);
}

TEST(EntityTransform, MirroredEllipseNegatesItsAngles)
{
    AcDbEllipse ellipse(P(0, 0, 0), V(0, 0, 1), V(2, 0, 0), 0.5, 0.0, kPi / 2.0);
    ASSERT_EQ(ellipse.transformBy(AcGeMatrix3d().setToMirroring(P(0, 0, 0), V(0, 1, 0))), Acad::eOk);
    AcGePoint3d start, end;
    ellipse.getStartPoint(start);
    ellipse.getEndPoint(end);
    EXPECT_TRUE(ducttest::isNear(start, P(0, -1, 0)));
    EXPECT_TRUE(ducttest::isNear(end, P(2, 0, 0)));
}

TEST(EntityTransform, DefaultEllipseScaledPlacedThenFlattened)
{
    AcDbEllipse ellipse; // the unit circle about the origin
    ASSERT_EQ(ellipse.transformBy(AcGeMatrix3d::scaling(4.0)), Acad::eOk);
    ASSERT_EQ(ellipse.transformBy(AcGeMatrix3d::rotation(kPi / 2.0, V(0, 0, 1))), Acad::eOk);
    ASSERT_EQ(ellipse.setRadiusRatio(0.25), Acad::eOk);
    EXPECT_TRUE(ducttest::isNear(P(0, 0, 0) + ellipse.majorAxis(), P(0, 4, 0)));
    EXPECT_TRUE(ducttest::isNear(P(0, 0, 0) + ellipse.minorAxis(), P(-1, 0, 0)));
    for (double ratio : {0.0, -0.5, 1.5, std::nan("")}) {
        EXPECT_EQ(ellipse.setRadiusRatio(ratio), Acad::eInvalidInput) << ratio;
        EXPECT_EQ(ellipse.radiusRatio(), 0.25);
    }
}

// A mirror in the plane's own direction reverses the arcs: the bulges change sign and the
// normal keeps pointing up.
TEST(EntityTransform, MirroredPolylineNegatesBulges)
{
    AcDbPolyline pl;
    pl.addVertexAt(0, AcGePoint2d(0, 0), 1.0);
    pl.addVertexAt(1, AcGePoint2d(2, 0));
    AcGeCircArc3d before;
    ASSERT_EQ(pl.getArcSegAt(0, before), Acad::eOk);
    const AcGeMatrix3d mirror = AcGeMatrix3d().setToMirroring(P(0, 0, 0), V(0, 1, 0));
    ASSERT_EQ(pl.transformBy(mirror), Acad::eOk);
    double bulge = 0.0;
    pl.getBulgeAt(0, bulge);
    EXPECT_DOUBLE_EQ(bulge, -1.0);
    EXPECT_TRUE(ducttest::isNear(pl.normal(), V(0, 0, 1)));
    // The semicircle through (1, -1) becomes the one through (1, 1).
    AcGePoint3d mid;
    ASSERT_EQ(pl.getPointAtParam(0.5, mid), Acad::eOk);
    EXPECT_TRUE(ducttest::isNear(mid, mirror * before.evalPoint((before.startAng() + before.endAng()) / 2.0)));
}

// Tilting the plane keeps the vertices on the transformed geometry in the new object system.
TEST(EntityTransform, PolylineRotatedOutOfItsPlane)
{
    AcDbPolyline pl;
    pl.addVertexAt(0, AcGePoint2d(1, 0));
    pl.addVertexAt(1, AcGePoint2d(1, 2));
    pl.setElevation(3.0);
    const AcGeMatrix3d rot = AcGeMatrix3d::rotation(kPi / 2.0, V(1, 0, 0));
    ASSERT_EQ(pl.transformBy(rot), Acad::eOk);
    EXPECT_TRUE(ducttest::isNear(pl.normal(), V(0, -1, 0)));
    AcGePoint3d p0, p1;
    pl.getPointAt(0u, p0);
    pl.getPointAt(1u, p1);
    EXPECT_TRUE(ducttest::isNear(p0, rot * P(1, 0, 3)));
    EXPECT_TRUE(ducttest::isNear(p1, rot * P(1, 2, 3)));
}

TEST(EntityTransform, MovingAPolylineUpChangesItsElevation)
{
    AcDbPolyline pl;
    pl.addVertexAt(0, AcGePoint2d(1, 1));
    // The offset is split: its x and y parts go into the vertices, and its z part, which lies
    // along the normal, into the elevation.
    ASSERT_EQ(pl.transformBy(AcGeMatrix3d::translation(V(2, 0, 5))), Acad::eOk);
    EXPECT_DOUBLE_EQ(pl.elevation(), 5.0);
    AcGePoint2d p;
    pl.getPointAt(0, p);
    EXPECT_DOUBLE_EQ(p.x, 3.0);
    EXPECT_DOUBLE_EQ(p.y, 1.0);
}

TEST(EntityTransform, TextFollowsRotationAndScale)
{
    AcDbText text(P(1, 0, 0), u"T", AcDbObjectId::kNull, 2.0, 0.0);
    ASSERT_EQ(text.transformBy(AcGeMatrix3d::rotation(kPi / 2.0, V(0, 0, 1))), Acad::eOk);
    EXPECT_NEAR(text.rotation(), kPi / 2.0, 1e-12);
    EXPECT_TRUE(ducttest::isNear(text.position(), P(0, 1, 0)));
    ASSERT_EQ(text.transformBy(AcGeMatrix3d::scaling(1.5)), Acad::eOk);
    EXPECT_DOUBLE_EQ(text.height(), 3.0);
    EXPECT_DOUBLE_EQ(text.widthFactor(), 1.0);
}

// A mirrored text is the mirror image: its baseline runs the other way and its normal turns
// over, so that its up direction stays the mirrored one.
TEST(EntityTransform, MirroredTextIsTheMirrorImage)
{
    AcDbText text(P(1, 0, 0), u"T", AcDbObjectId::kNull, 2.0, 0.0);
    ASSERT_EQ(text.transformBy(AcGeMatrix3d().setToMirroring(P(0, 0, 0), V(1, 0, 0))), Acad::eOk);
    EXPECT_TRUE(ducttest::isNear(text.position(), P(-1, 0, 0)));
    EXPECT_TRUE(ducttest::isNear(text.normal(), V(0, 0, -1)));
    const auto prims = entstest::record(text);
    ASSERT_EQ(prims.size(), 1u);
    EXPECT_TRUE(ducttest::isNear(prims[0].direction, V(-1, 0, 0)));
    EXPECT_TRUE(ducttest::isNear(prims[0].normal.crossProduct(prims[0].direction), V(0, 1, 0)));
    EXPECT_DOUBLE_EQ(prims[0].height, 2.0);
}

TEST(EntityTransform, LeaderArrowGrowsWithScale)
{
    AcDbLeader leader;
    leader.appendVertex(P(0, 0, 0));
    leader.appendVertex(P(1, 0, 0));
    leader.setDimasz(0.5);
    ASSERT_EQ(leader.transformBy(AcGeMatrix3d::scaling(4.0)), Acad::eOk);
    // The scale is taken up by dimscale while dimasz keeps its value. The arrow size is their
    // product, so it grows from 0.5 to 2.
    EXPECT_DOUBLE_EQ(leader.dimscale(), 4.0);
    EXPECT_DOUBLE_EQ(leader.dimasz(), 0.5);
}

} // namespace
