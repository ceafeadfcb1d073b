// What the host entities draw: primitive kinds and exact coordinates in the recording.
#include <gtest/gtest.h>

#include <cmath>

#include "db/dbents.h"
#include "test_ents_support.h"

namespace {

using entstest::kPi;
using entstest::record;

TEST(EntityDraw, PointIsAZeroLengthPolyline)
{
    AcDbPoint point(AcGePoint3d(1, 2, 3));
    const auto prims = record(point);
    ASSERT_EQ(prims.size(), 1u);
    EXPECT_EQ(prims[0].kind, HostPrimitive::kPolyline);
    ASSERT_EQ(prims[0].points.size(), 2u);
    EXPECT_TRUE(ducttest::isNear(prims[0].points[0], AcGePoint3d(1, 2, 3)));
    EXPECT_TRUE(ducttest::isNear(prims[0].points[1], AcGePoint3d(1, 2, 3)));
}

TEST(EntityDraw, FaceIsAMeshKeepingHiddenEdges)
{
    AcDbFace face(AcGePoint3d(0, 0, 0), AcGePoint3d(4, 0, 0), AcGePoint3d(4, 3, 0), AcGePoint3d(0, 3, 0), true, false,
                  true, true);
    const auto prims = record(face);
    ASSERT_EQ(prims.size(), 1u);
    const HostPrimitive& mesh = prims[0];
    EXPECT_EQ(mesh.kind, HostPrimitive::kMesh);
    EXPECT_EQ(mesh.rows, 2u);
    EXPECT_EQ(mesh.columns, 2u);
    ASSERT_EQ(mesh.points.size(), 4u);
    EXPECT_TRUE(ducttest::isNear(mesh.points[0], AcGePoint3d(0, 0, 0)));
    EXPECT_TRUE(ducttest::isNear(mesh.points[1], AcGePoint3d(4, 0, 0)));
    EXPECT_TRUE(ducttest::isNear(mesh.points[2], AcGePoint3d(0, 3, 0)));
    EXPECT_TRUE(ducttest::isNear(mesh.points[3], AcGePoint3d(4, 3, 0)));
    // Row edges 0-1 and 3-2, then column edges 0-3 and 1-2; edge 1 (1-2) is hidden.
    ASSERT_EQ(mesh.edgeVisibility.size(), 4u);
    EXPECT_EQ(mesh.edgeVisibility[0], AcGi::kAcGiVisible);
    EXPECT_EQ(mesh.edgeVisibility[1], AcGi::kAcGiVisible);
    EXPECT_EQ(mesh.edgeVisibility[2], AcGi::kAcGiVisible);
    EXPECT_EQ(mesh.edgeVisibility[3], AcGi::kAcGiInvisible);
}

TEST(EntityDraw, LineCircleAndArc)
{
    AcDbLine line(AcGePoint3d(1, 2, 0), AcGePoint3d(5, 6, 0));
    auto prims = record(line);
    ASSERT_EQ(prims.size(), 1u);
    EXPECT_EQ(prims[0].kind, HostPrimitive::kPolyline);
    ASSERT_EQ(prims[0].points.size(), 2u);
    EXPECT_TRUE(ducttest::isNear(prims[0].points[1], AcGePoint3d(5, 6, 0)));

    AcDbCircle circle(AcGePoint3d(10, 20, 0), AcGeVector3d(0, 0, 1), 5.0);
    prims = record(circle);
    ASSERT_EQ(prims.size(), 1u);
    EXPECT_EQ(prims[0].kind, HostPrimitive::kCircle);
    EXPECT_TRUE(ducttest::isNear(prims[0].points[0], AcGePoint3d(10, 20, 0)));
    EXPECT_DOUBLE_EQ(prims[0].radius, 5.0);

    AcDbArc arc(AcGePoint3d(0, 0, 0), 2.0, kPi / 2.0, kPi);
    prims = record(arc);
    ASSERT_EQ(prims.size(), 1u);
    EXPECT_EQ(prims[0].kind, HostPrimitive::kArc);
    EXPECT_DOUBLE_EQ(prims[0].radius, 2.0);
    EXPECT_TRUE(ducttest::isNear(prims[0].startVector, AcGeVector3d(0, 1, 0)));
    EXPECT_NEAR(prims[0].sweep, kPi / 2.0, 1e-12);
}

TEST(EntityDraw, EllipseChordsLieOnTheEllipse)
{
    AcDbEllipse ellipse(AcGePoint3d(1, 1, 0), AcGeVector3d(0, 0, 1), AcGeVector3d(4, 0, 0), 0.5);
    const auto prims = record(ellipse);
    ASSERT_EQ(prims.size(), 1u);
    EXPECT_EQ(prims[0].kind, HostPrimitive::kPolyline);
    ASSERT_EQ(prims[0].points.size(), 65u);
    EXPECT_TRUE(ducttest::isNear(prims[0].points.front(), AcGePoint3d(5, 1, 0)));
    EXPECT_TRUE(ducttest::isNear(prims[0].points[16], AcGePoint3d(1, 3, 0)));
    for (const AcGePoint3d& p : prims[0].points) {
        const double u = (p.x - 1.0) / 4.0;
        const double v = (p.y - 1.0) / 2.0;
        EXPECT_NEAR(u * u + v * v, 1.0, 1e-9);
    }
}

// A closed outline of a straight run and one arc: the straight segments as one polyline, the
// arc as an arc.
TEST(EntityDraw, PolylineDrawsLineRunsAndArcs)
{
    AcDbPolyline pl;
    pl.addVertexAt(0, AcGePoint2d(0, 0));
    pl.addVertexAt(1, AcGePoint2d(10, 0));
    pl.addVertexAt(2, AcGePoint2d(10, 10), 1.0); // semicircle to (0, 10), centre (5, 10)
    pl.addVertexAt(3, AcGePoint2d(0, 10));
    pl.setClosed(true);
    pl.setElevation(2.0);
    const auto prims = record(pl);
    ASSERT_EQ(prims.size(), 3u);
    EXPECT_EQ(prims[0].kind, HostPrimitive::kPolyline);
    ASSERT_EQ(prims[0].points.size(), 3u);
    EXPECT_TRUE(ducttest::isNear(prims[0].points[0], AcGePoint3d(0, 0, 2)));
    EXPECT_TRUE(ducttest::isNear(prims[0].points[2], AcGePoint3d(10, 10, 2)));
    EXPECT_EQ(prims[1].kind, HostPrimitive::kArc);
    EXPECT_TRUE(ducttest::isNear(prims[1].points[0], AcGePoint3d(5, 10, 2)));
    EXPECT_DOUBLE_EQ(prims[1].radius, 5.0);
    EXPECT_TRUE(ducttest::isNear(prims[1].startVector, AcGeVector3d(1, 0, 0)));
    EXPECT_NEAR(prims[1].sweep, kPi, 1e-12);
    EXPECT_TRUE(ducttest::isNear(prims[1].normal, AcGeVector3d(0, 0, 1)));
    EXPECT_EQ(prims[2].kind, HostPrimitive::kPolyline);
    ASSERT_EQ(prims[2].points.size(), 2u);
    EXPECT_TRUE(ducttest::isNear(prims[2].points[0], AcGePoint3d(0, 10, 2)));
    EXPECT_TRUE(ducttest::isNear(prims[2].points[1], AcGePoint3d(0, 0, 2)));
}

TEST(EntityDraw, TextAtItsPositionAlongItsRotation)
{
    AcDbText text(AcGePoint3d(2, 3, 0), u"AB", AcDbObjectId::kNull, 2.0, kPi / 2.0);
    text.setWidthFactor(0.5);
    const auto prims = record(text);
    ASSERT_EQ(prims.size(), 1u);
    EXPECT_EQ(prims[0].kind, HostPrimitive::kText);
    EXPECT_TRUE(ducttest::isNear(prims[0].points[0], AcGePoint3d(2, 3, 0)));
    EXPECT_TRUE(ducttest::isNear(prims[0].direction, AcGeVector3d(0, 1, 0)));
    EXPECT_EQ(prims[0].text, u"AB");
    EXPECT_DOUBLE_EQ(prims[0].height, 2.0);
    EXPECT_DOUBLE_EQ(prims[0].widthFactor, 0.5);
}

// Other alignments place the text's box against the alignment point: two characters of
// height 2 are 2 x 0.6 x 2 = 2.4 wide.
TEST(EntityDraw, TextAlignmentPlacesTheBox)
{
    struct Case {
        AcDb::TextHorzMode horz;
        AcDb::TextVertMode vert;
        AcGePoint3d start;
    };
    const Case cases[] = {
        {AcDb::kTextCenter, AcDb::kTextBase, AcGePoint3d(10 - 1.2, 10, 0)},
        {AcDb::kTextRight, AcDb::kTextBase, AcGePoint3d(10 - 2.4, 10, 0)},
        {AcDb::kTextMid, AcDb::kTextBase, AcGePoint3d(10 - 1.2, 9, 0)},
        {AcDb::kTextLeft, AcDb::kTextTop, AcGePoint3d(10, 8, 0)},
        {AcDb::kTextRight, AcDb::kTextVertMid, AcGePoint3d(10 - 2.4, 9, 0)},
    };
    for (const Case& c : cases) {
        AcDbText text(AcGePoint3d(0, 0, 0), u"AB", AcDbObjectId::kNull, 2.0);
        text.setAlignmentPoint(AcGePoint3d(10, 10, 0));
        text.setHorizontalMode(c.horz);
        text.setVerticalMode(c.vert);
        const auto prims = record(text);
        ASSERT_EQ(prims.size(), 1u);
        EXPECT_TRUE(ducttest::isNear(prims[0].points[0], c.start)) << c.horz << "/" << c.vert;
    }
}

TEST(EntityDraw, FittedTextStretchesToTheAlignmentPoint)
{
    AcDbText text(AcGePoint3d(0, 0, 0), u"AB", AcDbObjectId::kNull, 2.0);
    text.setAlignmentPoint(AcGePoint3d(0, 4.8, 0));
    text.setHorizontalMode(AcDb::kTextFit);
    const auto prims = record(text);
    ASSERT_EQ(prims.size(), 1u);
    EXPECT_TRUE(ducttest::isNear(prims[0].direction, AcGeVector3d(0, 1, 0)));
    EXPECT_DOUBLE_EQ(prims[0].height, 2.0);
    EXPECT_NEAR(prims[0].widthFactor, 2.0, 1e-12);
}

// The arrowhead is a triangle with its tip on the first vertex, dimasz x dimscale long, a third
// of that wide, pointing away from the second vertex.
TEST(EntityDraw, LeaderLineAndArrowhead)
{
    AcDbLeader leader;
    leader.appendVertex(AcGePoint3d(0, 4.5, 0));
    leader.appendVertex(AcGePoint3d(0, 0, 0));
    leader.setDimasz(2.0);
    leader.setDimscale(1.5);
    const auto prims = record(leader);
    ASSERT_EQ(prims.size(), 2u);
    EXPECT_EQ(prims[0].kind, HostPrimitive::kPolyline);
    ASSERT_EQ(prims[0].points.size(), 2u);
    EXPECT_TRUE(ducttest::isNear(prims[0].points[0], AcGePoint3d(0, 4.5, 0)));
    EXPECT_EQ(prims[1].kind, HostPrimitive::kPolygon);
    ASSERT_EQ(prims[1].points.size(), 3u);
    EXPECT_TRUE(ducttest::isNear(prims[1].points[0], AcGePoint3d(0, 4.5, 0)));
    EXPECT_TRUE(entstest::samePointSet({prims[1].points[1], prims[1].points[2]},
                                       {AcGePoint3d(-0.5, 1.5, 0), AcGePoint3d(0.5, 1.5, 0)}));

    leader.disableArrowHead();
    EXPECT_EQ(record(leader).size(), 1u);
}

TEST(EntityDraw, EntityWithoutModeDrawsNothingAndSucceeds)
{
    AcDbLine line(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 0, 0));
    // A null drawing mode is accepted and reported as success instead of being followed.
    EXPECT_TRUE(line.worldDraw(nullptr));
    // A polyline without vertices records nothing, not even an empty primitive.
    AcDbPolyline empty;
    EXPECT_TRUE(record(empty).empty());
}

} // namespace
