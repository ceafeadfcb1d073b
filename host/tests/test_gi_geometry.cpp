// Geometry of recordings: true extents of every kind, and transforms that move what is drawn.
#include <gtest/gtest.h>
#include <cmath>
#include "gi/girecord.h"
#include "gi/giprimgeom.h"
#include "test_gi_drawing.h"
#include "near_points.h"

namespace {

AcGePoint3d arcPointAt(const HostPrimitive& p, double t)
{
    const AcGeVector3d y = p.normal.crossProduct(p.startVector);
    return p.points.front() + p.startVector * (p.radius * std::cos(t)) + y * (p.radius * std::sin(t));
}

std::vector<HostPrimitive> drawn(void (*draw)(AcGiWorldGeometry&))
{
    HostRecordingDraw recorder;
    draw(recorder.geometry());
    return recorder.takePrimitives();
}

TEST(GiRecordingGeometry, ExtentsAreTheTrueBoundsOfEachKind)
{
    struct Case {
        const char* name;
        void (*draw)(AcGiWorldGeometry&);
        AcGePoint3d min, max;
    };
    const Case cases[] = {
        {"polyline",
         [](AcGiWorldGeometry& g) {
             const AcGePoint3d p[] = {{1, 5, -2}, {-3, 2, 4}};
             g.polyline(2, p);
         },
         {-3, 2, -2},
         {1, 5, 4}},
        // From 10 degrees to 170 degrees: the top of the circle is inside, the ends bound x.
        {"arc over the top",
         [](AcGiWorldGeometry& g) {
             const double a = 10.0 * kGiTestPi / 180.0;
             g.circularArc(AcGePoint3d(0, 0, 0), 2.0, AcGeVector3d(0, 0, 1), AcGeVector3d(std::cos(a), std::sin(a), 0),
                           160.0 * kGiTestPi / 180.0);
         },
         {-2 * std::cos(10.0 * kGiTestPi / 180.0), 2 * std::sin(10.0 * kGiTestPi / 180.0), 0},
         {2 * std::cos(10.0 * kGiTestPi / 180.0), 2, 0}},
        {"clockwise arc",
         [](AcGiWorldGeometry& g) {
             g.circularArc(AcGePoint3d(5, 5, 0), 1.0, AcGeVector3d(0, 0, 1), AcGeVector3d(1, 0, 0), -kGiTestPi / 2);
         },
         {5, 4, 0},
         {6, 5, 0}},
        {"circle tilted about x",
         [](AcGiWorldGeometry& g) { g.circle(AcGePoint3d(0, 0, 0), 2.0, AcGeVector3d(0, -1, 1)); },
         {-2, -std::sqrt(2.0), -std::sqrt(2.0)},
         {2, std::sqrt(2.0), std::sqrt(2.0)}},
        {"text along y",
         [](AcGiWorldGeometry& g) {
             g.text(AcGePoint3d(1, 1, 0), AcGeVector3d(0, 0, 1), AcGeVector3d(0, 1, 0), 2.0, 1.0, 0.0, u"abc");
         },
         {-1, 1, 0},
         {1, 1 + 3 * 0.6 * 2.0, 0}},
        {"mesh",
         [](AcGiWorldGeometry& g) {
             const AcGePoint3d p[] = {{0, 0, 0}, {1, 0, 3}, {0, 1, 0}, {1, 1, -1}};
             g.mesh(2, 2, p);
         },
         {0, 0, -1},
         {1, 1, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AcGePoint3d lo, hi;
        ASSERT_TRUE(hostRecordingExtents(drawn(c.draw), lo, hi));
        EXPECT_TRUE(ducttest::isNear(lo, c.min, 1e-12));
        EXPECT_TRUE(ducttest::isNear(hi, c.max, 1e-12));
    }
    AcGePoint3d lo, hi;
    EXPECT_FALSE(hostRecordingExtents({}, lo, hi));
}

TEST(GiRecordingGeometry, TransformMovesEveryPointWhereTheTransformPutsIt)
{
    AcGeMatrix3d rotate;
    rotate.setToRotation(0.7, AcGeVector3d(1, 2, 3).normal(), AcGePoint3d(4, -1, 2));
    AcGeMatrix3d mirror;
    mirror.setToMirroring(AcGePoint3d(1, 0, 0), AcGeVector3d(1, 1, 0).normal());
    const AcGeMatrix3d scaleAndMove = AcGeMatrix3d::translation(AcGeVector3d(1e6, 0, -5)) * AcGeMatrix3d::scaling(2.5);
    const struct {
        const char* name;
        AcGeMatrix3d xform;
    } cases[] = {{"rotation", rotate}, {"mirror", mirror}, {"scale and move", scaleAndMove}};
    const std::vector<HostPrimitive> original = giAllPrimitives(giSampleDrawing());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<HostPrimitive> moved = original;
        hostTransformRecording(moved, c.xform);
        ASSERT_EQ(moved.size(), original.size());
        for (std::size_t i = 0; i < original.size(); ++i) {
            const HostPrimitive& a = original[i];
            const HostPrimitive& b = moved[i];
            ASSERT_EQ(a.points.size(), b.points.size());
            for (std::size_t k = 0; k < a.points.size(); ++k)
                EXPECT_TRUE(ducttest::isNear(c.xform * a.points[k], b.points[k]));
            if (a.kind == HostPrimitive::kArc) {
                // The same parameter lands on the image of the original's point.
                for (double t : {0.0, 0.5 * a.sweep, a.sweep, 0.3})
                    EXPECT_TRUE(ducttest::isNear(c.xform * arcPointAt(a, t), arcPointAt(b, t)));
            }
            if (a.kind == HostPrimitive::kCircle) {
                // Images of the original's points lie on the new circle.
                EXPECT_NEAR(b.startVector.dotProduct(b.normal), 0.0, 1e-12);
                for (double t : {0.0, 1.0, 2.0, 4.0}) {
                    const AcGeVector3d r = c.xform * arcPointAt(a, t) - b.points.front();
                    EXPECT_NEAR(r.length(), b.radius, 1e-9);
                    EXPECT_NEAR(r.dotProduct(b.normal), 0.0, 1e-9);
                }
            }
            if (a.kind == HostPrimitive::kText) {
                const AcGeVector3d along = c.xform * a.direction * (a.height * a.widthFactor);
                EXPECT_NEAR(b.height * b.widthFactor, along.length(), 1e-9);
                EXPECT_NEAR((b.direction - along.normal()).length(), 0.0, 1e-12);
            }
        }
    }
}

} // namespace

// Sampled points turn by recurrence; each stays on the arc where its angle puts it, ends exact.
TEST(GiRecordingGeometry, SampledArcPointsAreWhereTheirAnglesPutThem)
{
    HostPrimitive arc;
    arc.kind = HostPrimitive::kArc;
    arc.points = {AcGePoint3d(1e4, -2e3, 7.5)};
    arc.radius = 250.0;
    arc.normal = AcGeVector3d(1, 2, 2) / 3.0;
    arc.startVector = arc.normal.perpVector().normal();
    const HostArcFrame frame = hostArcFrame(arc);
    for (const double sweep : {kAcGeTwoPi, -kAcGeTwoPi, 1.0, -0.3, 1e-4, 5.0})
        for (const double step : {kAcGePi / 90.0, 1e-3, 0.7}) {
            const std::vector<AcGePoint3d> pts = hostSampleArc(arc, sweep, step);
            ASSERT_GE(pts.size(), 2u);
            const double n = double(pts.size() - 1);
            for (std::size_t i = 0; i < pts.size(); ++i)
                ASSERT_LT(pts[i].distanceTo(hostArcPoint(arc, frame, sweep * double(i) / n)), 1e-12 * arc.radius)
                    << sweep << " " << step << " " << i;
            EXPECT_TRUE(pts.back() == hostArcPoint(arc, frame, sweep));
            EXPECT_TRUE(pts.front() == hostArcPoint(arc, frame, 0.0));
        }
}
