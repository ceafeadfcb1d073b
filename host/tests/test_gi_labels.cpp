// Label placement: beside the anchor when there is room, else moved to the nearest free spot
// with a leader; boxes never overlap and stay in the picture.
#include <gtest/gtest.h>
#include <cmath>
#include <limits>
#include <random>
#include "gi/gilabels.h"

namespace {

void expectApartAndInside(const std::vector<HostPlacedLabel>& placed, double width, double height)
{
    for (std::size_t i = 0; i < placed.size(); ++i) {
        const HostLabelBox& b = placed[i].box;
        EXPECT_GE(b.x, 0.0) << i;
        EXPECT_GE(b.y, 0.0) << i;
        EXPECT_LE(b.x + b.width, width) << i;
        EXPECT_LE(b.y + b.height, height) << i;
        for (std::size_t j = 0; j < i; ++j)
            EXPECT_FALSE(hostLabelBoxesOverlap(b, placed[j].box)) << i << " overlaps " << j;
    }
}

// Within the area's width; above or below it where it has no room left.
void expectApartInColumn(const std::vector<HostPlacedLabel>& placed, double width)
{
    for (std::size_t i = 0; i < placed.size(); ++i) {
        EXPECT_GE(placed[i].box.x, 0.0) << i;
        EXPECT_LE(placed[i].box.x + placed[i].box.width, width) << i;
        for (std::size_t j = 0; j < i; ++j)
            EXPECT_FALSE(hostLabelBoxesOverlap(placed[i].box, placed[j].box)) << i << " overlaps " << j;
    }
}

// The distance from the anchor to the nearest point of the box.
double reach(const HostLabelRequest& r, const HostLabelBox& b)
{
    const double dx = std::max({b.x - r.anchorX, 0.0, r.anchorX - (b.x + b.width)});
    const double dy = std::max({b.y - r.anchorY, 0.0, r.anchorY - (b.y + b.height)});
    return std::hypot(dx, dy);
}

TEST(GiLabels, LabelsOnOneSpotFanOutWithLeaders)
{
    std::vector<HostLabelRequest> requests(12, HostLabelRequest{200.0, 150.0, 20.0, 14.0});
    const std::vector<HostPlacedLabel> placed = hostPlaceLabels(requests, 400.0, 300.0);
    ASSERT_EQ(placed.size(), requests.size());
    expectApartAndInside(placed, 400.0, 300.0);
    // The first four take the spots beside the point, from its upper right; the rest move.
    EXPECT_DOUBLE_EQ(placed[0].box.x, 203.0);
    EXPECT_DOUBLE_EQ(placed[0].box.y + placed[0].box.height, 147.0);
    EXPECT_DOUBLE_EQ(placed[3].box.x + placed[3].box.width, 197.0);
    EXPECT_DOUBLE_EQ(placed[3].box.y, 153.0);
    for (std::size_t i = 0; i < 4; ++i)
        EXPECT_FALSE(placed[i].moved) << i;
    for (std::size_t i = 4; i < placed.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(placed[i].moved);
        EXPECT_LT(reach(requests[i], placed[i].box), 80.0) << "moved no further than it must";
        // The leader ends on the box's edge, at its point nearest the anchor.
        const HostLabelBox& b = placed[i].box;
        const double ex = placed[i].leaderX, ey = placed[i].leaderY;
        EXPECT_TRUE(ex == b.x || ex == b.x + b.width || ey == b.y || ey == b.y + b.height);
        EXPECT_NEAR(std::hypot(ex - 200.0, ey - 150.0), reach(requests[i], b), 1e-9);
    }
}

TEST(GiLabels, AnAnchorAtTheEdgeKeepsItsLabelInThePicture)
{
    const struct {
        double x, y;
        bool right, below; // which side of the anchor the box takes
    } cases[] = {{5.0, 150.0, true, false},
                 {395.0, 150.0, false, false},
                 {200.0, 2.0, true, true},
                 {398.0, 298.0, false, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
        const std::vector<HostPlacedLabel> placed = hostPlaceLabels({{c.x, c.y, 30.0, 14.0}}, 400.0, 300.0);
        expectApartAndInside(placed, 400.0, 300.0);
        EXPECT_FALSE(placed[0].moved) << "one of the four spots beside it fits";
        EXPECT_EQ(placed[0].box.x > c.x, c.right);
        EXPECT_EQ(placed[0].box.y > c.y, c.below);
    }
}

TEST(GiLabels, ADenseCloudOfLabelsNeverOverlaps)
{
    std::mt19937 random(26);
    std::uniform_real_distribution<double> x(0.0, 600.0), y(0.0, 400.0);
    std::vector<HostLabelRequest> requests;
    for (int i = 0; i < 300; ++i)
        requests.push_back({x(random), y(random), 13.0 + 7.0 * (i % 3), 15.0});
    const std::vector<HostPlacedLabel> placed = hostPlaceLabels(requests, 600.0, 400.0);
    // A third of the picture is label: the last few find room only above or below it.
    expectApartInColumn(placed, 600.0);
    int moved = 0, outside = 0;
    for (const HostPlacedLabel& p : placed) {
        moved += p.moved ? 1 : 0;
        outside += p.box.y < 0.0 || p.box.y + p.box.height > 400.0 ? 1 : 0;
    }
    EXPECT_GT(moved, 0);
    EXPECT_LT(moved, 300);
    EXPECT_LT(outside, 30);
}

TEST(GiLabels, APictureTooLowForItsLabelsHoldsThemAboveAndBelow)
{
    // A strip 20 pixels high: the labels go above and below it, near their points.
    std::vector<HostLabelRequest> strip;
    for (int i = 0; i < 40; ++i)
        strip.push_back({10.0 + 7.0 * i, 10.0, 20.0, 14.0});
    const std::vector<HostPlacedLabel> placed = hostPlaceLabels(strip, 300.0, 20.0);
    expectApartInColumn(placed, 300.0);
    int outside = 0;
    for (std::size_t i = 0; i < placed.size(); ++i) {
        outside += placed[i].box.y < 0.0 || placed[i].box.y + placed[i].box.height > 20.0 ? 1 : 0;
        EXPECT_LT(reach(strip[i], placed[i].box), 170.0) << i;
    }
    EXPECT_GT(outside, 20);

    // More labels on one point than fit within reach of it: the rest in rows below everything.
    const std::vector<HostLabelRequest> pile(400, HostLabelRequest{50.0, 10.0, 20.0, 14.0});
    const std::vector<HostPlacedLabel> piled = hostPlaceLabels(pile, 100.0, 20.0);
    expectApartInColumn(piled, 100.0);
    EXPECT_GT(piled.back().box.y, 160.0) << "on the rows below";
}

TEST(GiLabels, UnusableRequestsAreLeftWhereTheyAsk)
{
    const double inf = std::numeric_limits<double>::infinity();
    const std::vector<HostPlacedLabel> placed = hostPlaceLabels(
        {{inf, 5.0, 10.0, 10.0}, {std::nan(""), 5.0, 10.0, 10.0}, {5e12, 5.0, 10.0, 10.0}, {20.0, 20.0, 10.0, 10.0}},
        100.0, 100.0);
    ASSERT_EQ(placed.size(), 4u);
    EXPECT_FALSE(placed[0].moved);
    EXPECT_FALSE(placed[3].moved);
    EXPECT_DOUBLE_EQ(placed[3].box.x, 23.0);
}

TEST(GiLabels, LabelsKeepOffTheDrawingsTexts)
{
    // A text box around the anchor: every spot beside it would cover the text.
    const HostLabelBox text{160.0, 130.0, 80.0, 40.0};
    const std::vector<HostPlacedLabel> placed = hostPlaceLabels({{200.0, 150.0, 20.0, 14.0}}, 400.0, 300.0, {text});
    EXPECT_TRUE(placed[0].moved);
    EXPECT_FALSE(hostLabelBoxesOverlap(placed[0].box, text));
    const std::vector<HostPlacedLabel> free = hostPlaceLabels({{200.0, 150.0, 20.0, 14.0}}, 400.0, 300.0);
    EXPECT_FALSE(free[0].moved) << "without the text it stays beside its point";
}

} // namespace
