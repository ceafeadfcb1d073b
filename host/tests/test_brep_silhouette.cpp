// Outlines for a direction of view: round bodies ask for a viewport draw and draw where their
// faces turn away from the viewer; flat bodies ask for none.
#include <gtest/gtest.h>
#include <cmath>
#include <memory>
#include "brep/dbsol3d.h"
#include "gi/giprimgeom.h"
#include "gi/giwriters.h"

namespace {

// Every point the outline passes through (arcs sampled), in the view's plane.
std::vector<std::pair<double, double>> outlinePoints(const std::vector<HostPrimitive>& prims, HostView view)
{
    AcGeVector3d right, up;
    hostViewAxes(view, right, up);
    std::vector<std::pair<double, double>> pts;
    for (const HostPrimitive& p : prims) {
        std::vector<AcGePoint3d> along = p.points;
        if (p.kind == HostPrimitive::kArc || p.kind == HostPrimitive::kCircle)
            along = hostSampleArc(p, p.kind == HostPrimitive::kCircle ? kAcGeTwoPi : p.sweep, 0.1);
        for (const AcGePoint3d& q : along)
            pts.emplace_back(q.asVector().dotProduct(right), q.asVector().dotProduct(up));
    }
    return pts;
}

struct Drawn {
    bool wantsViewport = true;
    std::vector<HostPrimitive> outline; // what viewportDraw added
};

Drawn drawIn(AcDb3dSolid& solid, HostView view)
{
    AcGeVector3d right, up;
    hostViewAxes(view, right, up);
    HostRecordingDraw draw;
    draw.setView(right.crossProduct(up), up);
    Drawn d;
    d.wantsViewport = !solid.worldDraw(&draw);
    draw.clear();
    solid.viewportDraw(&draw);
    d.outline = draw.takePrimitives();
    return d;
}

TEST(SolidOutline, ACylinderSeenFromTheSideShowsTwoParallelLines)
{
    // Radius 2, axis along z from -5 to 5.
    AcDb3dSolid cylinder;
    ASSERT_EQ(cylinder.createFrustum(10, 2, 2, 2), Acad::eOk);
    for (const HostView view : {HostView::kFront, HostView::kRight}) {
        SCOPED_TRACE(int(view));
        const Drawn d = drawIn(cylinder, view);
        EXPECT_TRUE(d.wantsViewport);
        const auto pts = outlinePoints(d.outline, view);
        ASSERT_FALSE(pts.empty());
        int left = 0, rightSide = 0;
        double zMin = 1e9, zMax = -1e9;
        for (const auto& [x, z] : pts) {
            EXPECT_NEAR(std::fabs(x), 2.0, 1e-6) << "on the outline, not inside it";
            (x < 0 ? left : rightSide)++;
            zMin = std::min(zMin, z);
            zMax = std::max(zMax, z);
        }
        EXPECT_GT(left, 0);
        EXPECT_GT(rightSide, 0);
        EXPECT_NEAR(zMin, -5.0, 1e-6);
        EXPECT_NEAR(zMax, 5.0, 1e-6);
    }
}

TEST(SolidOutline, ASphereShowsItsGreatCircleInEveryView)
{
    AcDb3dSolid ball;
    ASSERT_EQ(ball.createSphere(1.5), Acad::eOk);
    for (const HostView view : {HostView::kTop, HostView::kFront, HostView::kRight, HostView::kIso}) {
        SCOPED_TRACE(int(view));
        const Drawn d = drawIn(ball, view);
        EXPECT_TRUE(d.wantsViewport);
        const auto pts = outlinePoints(d.outline, view);
        ASSERT_GE(pts.size(), 8u);
        double minAngle = 10, maxAngle = -10;
        for (const auto& [x, y] : pts) {
            EXPECT_NEAR(std::hypot(x, y), 1.5, 1e-3);
            minAngle = std::min(minAngle, std::atan2(y, x));
            maxAngle = std::max(maxAngle, std::atan2(y, x));
        }
        EXPECT_GT(maxAngle - minAngle, 6.0) << "the whole way round";
    }
}

TEST(SolidOutline, AFlatBodyAsksForNoViewportDrawing)
{
    AcDb3dSolid box;
    ASSERT_EQ(box.createBox(1, 2, 3), Acad::eOk);
    const Drawn d = drawIn(box, HostView::kIso);
    EXPECT_FALSE(d.wantsViewport);
    EXPECT_TRUE(d.outline.empty());
    AcDb3dSolid empty;
    const Drawn none = drawIn(empty, HostView::kTop);
    EXPECT_FALSE(none.wantsViewport);
    EXPECT_TRUE(none.outline.empty());
}

} // namespace
