// Labels on a picture: each beside a point its entity draws, moved apart from the others where
// they would collide, and then joined to that point by a leader.
#pragma once
#include <vector>

// In picture pixels, y down.
struct HostLabelBox {
    double x = 0.0; // top-left corner
    double y = 0.0;
    double width = 0.0;
    double height = 0.0;
};

struct HostLabelRequest {
    double anchorX = 0.0; // the point the label names
    double anchorY = 0.0;
    double width = 0.0; // of its box
    double height = 0.0;
};

struct HostPlacedLabel {
    HostLabelBox box;
    bool moved = false;   // away from its anchor: draw the leader
    double leaderX = 0.0; // where the leader meets the box (the box's point nearest the anchor)
    double leaderY = 0.0;
};

// One place per request, in order: the first of the spots beside the anchor (upper right,
// lower right, upper left, lower left) whose box overlaps no box placed before it, covers no other
// anchor and stays in the area (0, 0, width, height); else the nearest free spot on rings around
// the anchor (at most 160 pixels off) that covers no other anchor and whose leader crosses no box,
// else the free one there that does so least; where the area has none, the nearest above or below it (within its
// width); failing that, a place in a grid below everything placed, filled column by column in the order of the anchors
// from left to right. The caller makes room for the boxes outside the area. `keepClear` are boxes of the picture a
// label should not cover (the drawing's own texts): a spot that covers one counts as one that hides an anchor.
std::vector<HostPlacedLabel> hostPlaceLabels(const std::vector<HostLabelRequest>& requests, double areaWidth,
                                             double areaHeight, const std::vector<HostLabelBox>& keepClear = {});

// Whether two boxes share more than their edges.
bool hostLabelBoxesOverlap(const HostLabelBox& a, const HostLabelBox& b);
