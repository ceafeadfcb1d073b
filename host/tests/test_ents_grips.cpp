// Grip points and object snap points of the host entities.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "db/dbents.h"
#include "test_ents_support.h"

namespace {

using entstest::grips;
using entstest::kPi;
using entstest::samePointSet;
using entstest::snaps;
using P = AcGePoint3d;

std::unique_ptr<AcDbPolyline> openPolylineWithArc()
{
    auto pl = std::make_unique<AcDbPolyline>();
    pl->addVertexAt(0, AcGePoint2d(0, 0));
    pl->addVertexAt(1, AcGePoint2d(10, 0), 1.0); // semicircle to (10, 10), centre (10, 5)
    pl->addVertexAt(2, AcGePoint2d(10, 10));
    return pl;
}

// A row holds a factory instead of an entity because gtest copies its parameters and a unique_ptr
// cannot be copied. The name becomes part of the test name, so it must be unique and use only
// letters, digits and underscores.
struct SnapCase {
    const char* name;
    std::function<std::unique_ptr<AcDbEntity>()> make;
    AcDb::OsnapMode mode;
    // Order does not matter here. An empty list means that the mode yields no point, while the
    // query itself must still return eOk.
    std::vector<P> expected;
};

std::vector<SnapCase> snapCases()
{
    auto line = [] { return std::unique_ptr<AcDbEntity>(new AcDbLine(P(0, 0, 0), P(4, 2, 0))); };
    auto circle = [] { return std::unique_ptr<AcDbEntity>(new AcDbCircle(P(10, 20, 0), AcGeVector3d(0, 0, 1), 5.0)); };
    auto arc = [] { return std::unique_ptr<AcDbEntity>(new AcDbArc(P(0, 0, 0), 2.0, 0.0, kPi / 2.0)); };
    auto pline = [] { return std::unique_ptr<AcDbEntity>(openPolylineWithArc()); };
    auto text = [] {
        auto t = std::make_unique<AcDbText>(P(1, 1, 0), u"T");
        t->setAlignmentPoint(P(5, 5, 0));
        return std::unique_ptr<AcDbEntity>(std::move(t));
    };
    auto centred = [] {
        auto t = std::make_unique<AcDbText>(P(1, 1, 0), u"T");
        t->setAlignmentPoint(P(5, 5, 0));
        t->setHorizontalMode(AcDb::kTextCenter);
        return std::unique_ptr<AcDbEntity>(std::move(t));
    };
    auto face = [] {
        return std::unique_ptr<AcDbEntity>(new AcDbFace(P(0, 0, 0), P(2, 0, 0), P(2, 2, 0), P(2, 2, 0)));
    };
    return {
        {"point_node",
         [] { return std::unique_ptr<AcDbEntity>(new AcDbPoint(P(1, 2, 3))); },
         AcDb::kOsModeNode,
         {P(1, 2, 3)}},
        {"point_end", [] { return std::unique_ptr<AcDbEntity>(new AcDbPoint(P(1, 2, 3))); }, AcDb::kOsModeEnd, {}},
        {"line_end", line, AcDb::kOsModeEnd, {P(0, 0, 0), P(4, 2, 0)}},
        {"line_mid", line, AcDb::kOsModeMid, {P(2, 1, 0)}},
        {"line_cen", line, AcDb::kOsModeCen, {}},
        {"circle_cen", circle, AcDb::kOsModeCen, {P(10, 20, 0)}},
        {"circle_quad", circle, AcDb::kOsModeQuad, {P(15, 20, 0), P(10, 25, 0), P(5, 20, 0), P(10, 15, 0)}},
        {"circle_end", circle, AcDb::kOsModeEnd, {}},
        {"arc_end", arc, AcDb::kOsModeEnd, {P(2, 0, 0), P(0, 2, 0)}},
        {"arc_mid", arc, AcDb::kOsModeMid, {P(std::sqrt(2.0), std::sqrt(2.0), 0)}},
        {"arc_quad", arc, AcDb::kOsModeQuad, {P(2, 0, 0), P(0, 2, 0)}},
        {"polyline_end", pline, AcDb::kOsModeEnd, {P(0, 0, 0), P(10, 0, 0), P(10, 10, 0)}},
        {"polyline_mid", pline, AcDb::kOsModeMid, {P(5, 0, 0), P(15, 5, 0)}},
        {"polyline_cen", pline, AcDb::kOsModeCen, {P(10, 5, 0)}},
        {"text_ins_left", text, AcDb::kOsModeIns, {P(1, 1, 0)}},
        {"text_ins_centred", centred, AcDb::kOsModeIns, {P(5, 5, 0)}},
        {"face_end_triangle", face, AcDb::kOsModeEnd, {P(0, 0, 0), P(2, 0, 0), P(2, 2, 0)}},
    };
}

class EntitySnaps : public ::testing::TestWithParam<SnapCase> {};

TEST_P(EntitySnaps, GivesTheHostSnapPoints)
{
    // The entity is created inside the test, so each row works on its own object, freed when the
    // test ends.
    auto ent = GetParam().make();
    EXPECT_TRUE(samePointSet(snaps(*ent, GetParam().mode), GetParam().expected));
}

INSTANTIATE_TEST_SUITE_P(HostEntities, EntitySnaps, ::testing::ValuesIn(snapCases()),
                         [](const ::testing::TestParamInfo<SnapCase>& info) { return info.param.name; });

TEST(EntityGrips, GripPointsOfEachEntity)
{
    AcDbLine line(P(0, 0, 0), P(4, 2, 0));
    EXPECT_TRUE(samePointSet(grips(line), {P(0, 0, 0), P(2, 1, 0), P(4, 2, 0)}));
    AcDbCircle circle(P(1, 1, 0), AcGeVector3d(0, 0, 1), 1.0);
    EXPECT_TRUE(samePointSet(grips(circle), {P(1, 1, 0), P(2, 1, 0), P(1, 2, 0), P(0, 1, 0), P(1, 0, 0)}));
    // Half a circle of radius 2: the ends at (2, 0) and (-2, 0), the middle of the sweep at (0,
    // 2), and the centre.
    AcDbArc arc(P(0, 0, 0), 2.0, 0.0, kPi);
    EXPECT_TRUE(samePointSet(grips(arc), {P(2, 0, 0), P(0, 2, 0), P(-2, 0, 0), P(0, 0, 0)}));
    auto pl = openPolylineWithArc();
    // Only the vertices are grips; the arc's middle (15, 5) must not appear.
    EXPECT_TRUE(samePointSet(grips(*pl), {P(0, 0, 0), P(10, 0, 0), P(10, 10, 0)}));
    // The ratio 0.5 of a major axis of length 4 puts the minor axis ends at (0, 2) and (0, -2).
    AcDbEllipse ellipse(P(0, 0, 0), AcGeVector3d(0, 0, 1), AcGeVector3d(4, 0, 0), 0.5);
    EXPECT_TRUE(samePointSet(grips(ellipse), {P(0, 0, 0), P(4, 0, 0), P(0, 2, 0), P(-4, 0, 0), P(0, -2, 0)}));
    AcDbLeader leader;
    leader.appendVertex(P(0, 1, 0));
    leader.appendVertex(P(3, 1, 0));
    EXPECT_TRUE(samePointSet(grips(leader), {P(0, 1, 0), P(3, 1, 0)}));
    AcDbPoint point(P(7, 8, 9));
    EXPECT_TRUE(samePointSet(grips(point), {P(7, 8, 9)}));
}

// The middle grip moves the whole line; an end grip moves that end.
TEST(EntityGrips, MovingLineGrips)
{
    struct Case {
        std::vector<int> indices;
        P start;
        P end;
    };
    const Case cases[] = {
        {{0}, P(1, 1, 0), P(4, 0, 0)},
        {{2}, P(0, 0, 0), P(5, 1, 0)},
        {{1}, P(1, 1, 0), P(5, 1, 0)},
    };
    for (const Case& c : cases) {
        AcDbLine line(P(0, 0, 0), P(4, 0, 0));
        AcDbIntArray indices;
        for (int i : c.indices)
            indices.append(i);
        ASSERT_EQ(line.moveGripPointsAt(indices, AcGeVector3d(1, 1, 0)), Acad::eOk);
        EXPECT_TRUE(ducttest::isNear(line.startPoint(), c.start));
        EXPECT_TRUE(ducttest::isNear(line.endPoint(), c.end));
    }
    AcDbLine line(P(0, 0, 0), P(4, 0, 0));
    AcDbIntArray bad;
    bad.append(3);
    EXPECT_EQ(line.moveGripPointsAt(bad, AcGeVector3d(1, 1, 0)), Acad::eInvalidIndex);
    EXPECT_TRUE(ducttest::isNear(line.endPoint(), P(4, 0, 0)));
}

// A polyline's grip moves its vertex within its plane.
TEST(EntityGrips, MovingPolylineVertex)
{
    AcDbPolyline pl;
    pl.addVertexAt(0, AcGePoint2d(0, 0));
    pl.addVertexAt(1, AcGePoint2d(1, 0));
    pl.setNormal(AcGeVector3d(0, 0, -1)); // object x axis is world -x
    AcDbIntArray indices;
    indices.append(1);
    ASSERT_EQ(pl.moveGripPointsAt(indices, AcGeVector3d(2, 3, 7)), Acad::eOk);
    AcGePoint2d p;
    pl.getPointAt(1, p);
    EXPECT_NEAR(p.x, -1.0, 1e-12);
    EXPECT_NEAR(p.y, 3.0, 1e-12);
    indices.append(5);
    EXPECT_EQ(pl.moveGripPointsAt(indices, AcGeVector3d(1, 0, 0)), Acad::eInvalidIndex);
}

} // namespace
