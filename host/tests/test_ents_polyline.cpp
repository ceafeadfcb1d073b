// Polyline segment queries, parameters and explode.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "db/dbents.h"
#include "test_ents_support.h"

namespace {

using entstest::kPi;
using P = AcGePoint3d;

// (0,0) -> (10,0) straight, (10,0) -> (10,10) anticlockwise semicircle, (10,10) -> (10,10)
// coincident, (10,10) -> (0,10) clockwise semicircle, and back to (0,0) when closed.
std::unique_ptr<AcDbPolyline> mixedOutline(bool closed)
{
    auto pl = std::make_unique<AcDbPolyline>();
    pl->addVertexAt(0, AcGePoint2d(0, 0));
    // A bulge describes the segment that leaves its vertex, so this one bends segment 1, from (10,
    // 0) through (15, 5) to (10, 10).
    pl->addVertexAt(1, AcGePoint2d(10, 0), 1.0);
    pl->addVertexAt(2, AcGePoint2d(10, 10));
    // This vertex repeats the one before it, which gives segment 2 zero length. Its bulge of -1
    // bends segment 3 clockwise through (5, 5).
    pl->addVertexAt(3, AcGePoint2d(10, 10), -1.0);
    // The segment that leaves the last vertex exists only when the outline is closed.
    pl->addVertexAt(4, AcGePoint2d(0, 10));
    pl->setClosed(closed);
    return pl;
}

TEST(PolylineSegments, SegmentTypes)
{
    using S = AcDbPolyline;
    struct Case {
        bool closed;
        std::vector<S::SegType> types;
    };
    // Six indices are asked of five vertices. Index 4 is the closing line if closed and kEmpty if
    // open; index 5 is past the end in both cases.
    const Case cases[] = {
        {false, {S::kLine, S::kArc, S::kCoincident, S::kArc, S::kEmpty, S::kEmpty}},
        {true, {S::kLine, S::kArc, S::kCoincident, S::kArc, S::kLine, S::kEmpty}},
    };
    for (const Case& c : cases) {
        auto pl = mixedOutline(c.closed);
        for (unsigned int i = 0; i < c.types.size(); ++i)
            EXPECT_EQ(pl->segType(i), c.types[i]) << "closed " << c.closed << " segment " << i;
    }
    // One vertex has a position but no segment, which is kPoint; no vertex at all is kEmpty.
    AcDbPolyline single;
    single.addVertexAt(0, AcGePoint2d(1, 1));
    EXPECT_EQ(single.segType(0), S::kPoint);
    EXPECT_EQ(AcDbPolyline().segType(0), S::kEmpty);
}

TEST(PolylineSegments, LineSegmentInWorldCoordinates)
{
    auto pl = mixedOutline(true);
    pl->setElevation(4.0);
    AcGeLineSeg3d ln;
    ASSERT_EQ(pl->getLineSegAt(4, ln), Acad::eOk);
    EXPECT_TRUE(ducttest::isNear(ln.startPoint(), P(0, 10, 4)));
    EXPECT_TRUE(ducttest::isNear(ln.endPoint(), P(0, 0, 4)));
    EXPECT_NE(pl->getLineSegAt(1, ln), Acad::eOk); // an arc
    EXPECT_NE(pl->getLineSegAt(9, ln), Acad::eOk);
}

// The direction of travel is expressed by the normal, while the sweep is positive for both
// directions.
struct ArcCase {
    unsigned int index;
    P center;
    double radius;
    AcGeVector3d normal;
    P start;
    P end;
    double sweep;
};

TEST(PolylineSegments, ArcSegmentsRunFromStartToEnd)
{
    const ArcCase cases[] = {
        {1, P(10, 5, 0), 5.0, AcGeVector3d(0, 0, 1), P(10, 0, 0), P(10, 10, 0), kPi},
        {3, P(5, 10, 0), 5.0, AcGeVector3d(0, 0, -1), P(10, 10, 0), P(0, 10, 0), kPi},
    };
    auto pl = mixedOutline(false);
    for (const ArcCase& c : cases) {
        AcGeCircArc3d arc;
        ASSERT_EQ(pl->getArcSegAt(c.index, arc), Acad::eOk) << c.index;
        EXPECT_TRUE(ducttest::isNear(arc.center(), c.center)) << c.index;
        EXPECT_NEAR(arc.radius(), c.radius, 1e-12);
        EXPECT_TRUE(ducttest::isNear(arc.normal(), c.normal)) << c.index;
        EXPECT_TRUE(ducttest::isNear(arc.startPoint(), c.start)) << c.index;
        EXPECT_TRUE(ducttest::isNear(arc.endPoint(), c.end)) << c.index;
        EXPECT_NEAR(arc.endAng() - arc.startAng(), c.sweep, 1e-12);
    }
    AcGeCircArc3d arc;
    EXPECT_NE(pl->getArcSegAt(0, arc), Acad::eOk);
}

TEST(PolylineSegments, QuarterBulgeGivesTheRightRadius)
{
    AcDbPolyline pl;
    pl.addVertexAt(0, AcGePoint2d(1, 0), std::tan(kPi / 8.0)); // a quarter circle
    pl.addVertexAt(1, AcGePoint2d(0, 1));
    AcGeCircArc3d arc;
    ASSERT_EQ(pl.getArcSegAt(0, arc), Acad::eOk);
    EXPECT_TRUE(ducttest::isNear(arc.center(), P(0, 0, 0), 1e-12));
    EXPECT_NEAR(arc.radius(), 1.0, 1e-12);
    EXPECT_NEAR(arc.endAng() - arc.startAng(), kPi / 2.0, 1e-12);
}

TEST(PolylineParams, ParametersAndEnds)
{
    auto open = mixedOutline(false);
    double start = -1.0, end = -1.0;
    ASSERT_EQ(open->getStartParam(start), Acad::eOk);
    ASSERT_EQ(open->getEndParam(end), Acad::eOk);
    EXPECT_EQ(start, 0.0);
    EXPECT_EQ(end, 4.0);
    AcGePoint3d pt;
    ASSERT_EQ(open->getPointAtParam(0.5, pt), Acad::eOk);
    EXPECT_TRUE(ducttest::isNear(pt, P(5, 0, 0)));
    ASSERT_EQ(open->getPointAtParam(1.5, pt), Acad::eOk);
    EXPECT_TRUE(ducttest::isNear(pt, P(15, 5, 0)));
    EXPECT_EQ(open->getPointAtParam(4.5, pt), Acad::eInvalidInput);
    open->getEndPoint(pt);
    EXPECT_TRUE(ducttest::isNear(pt, P(0, 10, 0)));

    auto closed = mixedOutline(true);
    closed->getEndParam(end);
    EXPECT_EQ(end, 5.0);
    closed->getEndPoint(pt);
    EXPECT_TRUE(ducttest::isNear(pt, P(0, 0, 0)));
    AcGePoint3d origin;
    AcGeVector3d normal;
    EXPECT_TRUE(closed->isPlanar());
    ASSERT_EQ(closed->getPlane(origin, normal), Acad::eOk);
    EXPECT_TRUE(ducttest::isNear(normal, AcGeVector3d(0, 0, 1)));
    AcDbSpline* spline = reinterpret_cast<AcDbSpline*>(1);
    EXPECT_EQ(closed->getSpline(spline), Acad::eNotApplicable);
    EXPECT_EQ(spline, nullptr);
}

// Explode gives one curve per segment of non-zero length, in order, with the polyline's
// properties; clockwise arcs come back anticlockwise about the polyline's normal.
TEST(PolylineExplode, LinesAndArcsInSegmentOrder)
{
    auto pl = mixedOutline(true);
    pl->setLayer(u"Profile");
    pl->setColorIndex(5);
    AcDbVoidPtrArray parts;
    ASSERT_EQ(pl->explode(parts), Acad::eOk);
    ASSERT_EQ(parts.length(), 4);
    std::vector<std::unique_ptr<AcDbEntity>> owned;
    for (void* p : parts)
        owned.emplace_back(static_cast<AcDbEntity*>(p));

    auto* first = dynamic_cast<AcDbLine*>(owned[0].get());
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(ducttest::isNear(first->startPoint(), P(0, 0, 0)));
    EXPECT_TRUE(ducttest::isNear(first->endPoint(), P(10, 0, 0)));

    auto* ccw = dynamic_cast<AcDbArc*>(owned[1].get());
    ASSERT_NE(ccw, nullptr);
    EXPECT_TRUE(ducttest::isNear(ccw->center(), P(10, 5, 0)));
    EXPECT_NEAR(ccw->radius(), 5.0, 1e-12);
    EXPECT_NEAR(ccw->startAngle(), 1.5 * kPi, 1e-12);
    EXPECT_NEAR(ccw->endAngle(), 0.5 * kPi, 1e-12);

    auto* cw = dynamic_cast<AcDbArc*>(owned[2].get());
    ASSERT_NE(cw, nullptr);
    EXPECT_TRUE(ducttest::isNear(cw->normal(), AcGeVector3d(0, 0, 1)));
    AcGePoint3d s, e;
    cw->getStartPoint(s);
    cw->getEndPoint(e);
    EXPECT_TRUE(ducttest::isNear(s, P(0, 10, 0)));
    EXPECT_TRUE(ducttest::isNear(e, P(10, 10, 0)));

    auto* closing = dynamic_cast<AcDbLine*>(owned[3].get());
    ASSERT_NE(closing, nullptr);
    EXPECT_TRUE(ducttest::isNear(closing->endPoint(), P(0, 0, 0)));
    for (const auto& ent : owned) {
        EXPECT_EQ(std::u16string(ent->layer()), u"Profile");
        EXPECT_EQ(ent->colorIndex(), 5);
    }
}

TEST(PolylineEdit, VertexIndicesAreChecked)
{
    AcDbPolyline pl;
    EXPECT_EQ(pl.addVertexAt(1, AcGePoint2d(0, 0)), Acad::eInvalidIndex);
    EXPECT_EQ(pl.addVertexAt(0, AcGePoint2d(0, 0)), Acad::eOk);
    EXPECT_EQ(pl.addVertexAt(0, AcGePoint2d(5, 5)), Acad::eOk); // inserted before
    AcGePoint2d p;
    pl.getPointAt(1, p);
    EXPECT_EQ(p.x, 0.0);
    EXPECT_EQ(pl.removeVertexAt(2), Acad::eInvalidIndex);
    EXPECT_EQ(pl.removeVertexAt(0), Acad::eOk);
    EXPECT_EQ(pl.numVerts(), 1u);
    double bulge = 0.0;
    EXPECT_EQ(pl.getBulgeAt(3, bulge), Acad::eInvalidIndex);
    EXPECT_EQ(pl.addVertexAt(1, AcGePoint2d(NAN, 0)), Acad::eInvalidInput);
}

} // namespace
