// Label placement: greedy, in request order, over candidate spots near each anchor and then on
// widening rings, with the boxes placed so far kept in a grid so that a check looks at neighbours
// only.
#include "gi/gilabels.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <unordered_map>

namespace {

constexpr double kBeside = 3.0;    // from the anchor to the corner of an unmoved box
constexpr double kGap = 2.0;       // kept free between boxes
constexpr double kRingStep = 12.0; // between the rings of moved spots
constexpr int kRingSpots = 16;
constexpr double kCell = 64.0;
// The farthest a label moves from its anchor: a longer leader is hard to follow, and the search
// stays short however crowded the picture.
constexpr double kFarthest = 160.0;

// Boxes (and points) by the grid cells they touch.
class Grid {
public:
    void add(const HostLabelBox& b, int index)
    {
        forCells(b, [&](std::int64_t key) { m_cells[key].push_back(index); });
    }
    template <class F>
    void near(const HostLabelBox& b, F&& visit) const
    {
        forCells(b, [&](std::int64_t key) {
            const auto it = m_cells.find(key);
            if (it != m_cells.end())
                for (const int i : it->second)
                    visit(i);
        });
    }

private:
    template <class F>
    static void forCells(const HostLabelBox& b, F&& f)
    {
        const auto cell = [](double v) { return std::int64_t(std::floor(v / kCell)); };
        for (std::int64_t cx = cell(b.x); cx <= cell(b.x + b.width); ++cx)
            for (std::int64_t cy = cell(b.y); cy <= cell(b.y + b.height); ++cy)
                f(std::int64_t((std::uint64_t(cx) << 32) ^ std::uint64_t(std::uint32_t(cy))));
    }
    std::unordered_map<std::int64_t, std::vector<int>> m_cells;
};

HostLabelBox grown(const HostLabelBox& b, double by)
{
    return {b.x - by, b.y - by, b.width + 2.0 * by, b.height + 2.0 * by};
}

bool contains(const HostLabelBox& b, double x, double y)
{
    return x >= b.x && x <= b.x + b.width && y >= b.y && y <= b.y + b.height;
}

// Whether the segment p-q passes through the box (Liang-Barsky clipping).
bool segmentCrosses(const HostLabelBox& b, double px, double py, double qx, double qy)
{
    double t0 = 0.0, t1 = 1.0;
    const double dx = qx - px, dy = qy - py;
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {px - b.x, b.x + b.width - px, py - b.y, b.y + b.height - py};
    for (int i = 0; i < 4; ++i) {
        if (p[i] == 0.0) {
            if (q[i] < 0.0)
                return false;
            continue;
        }
        const double t = q[i] / p[i];
        if (p[i] < 0.0)
            t0 = std::max(t0, t);
        else
            t1 = std::min(t1, t);
        if (t0 > t1)
            return false;
    }
    return true;
}

} // namespace

bool hostLabelBoxesOverlap(const HostLabelBox& a, const HostLabelBox& b)
{
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

std::vector<HostPlacedLabel> hostPlaceLabels(const std::vector<HostLabelRequest>& requests, double areaWidth,
                                             double areaHeight, const std::vector<HostLabelBox>& keepClear)
{
    std::vector<HostPlacedLabel> placed(requests.size());
    Grid boxes;
    Grid anchors;
    const auto usable = [](const HostLabelRequest& r) {
        return std::isfinite(r.anchorX) && std::isfinite(r.anchorY) && std::fabs(r.anchorX) < 1e9 &&
               std::fabs(r.anchorY) < 1e9 && r.width >= 0.0 && r.width < 1e4 && r.height >= 0.0 && r.height < 1e4;
    };
    for (std::size_t i = 0; i < requests.size(); ++i)
        if (usable(requests[i]))
            anchors.add({requests[i].anchorX, requests[i].anchorY, 0.0, 0.0}, int(i));
    Grid clear;
    for (std::size_t i = 0; i < keepClear.size(); ++i) {
        const HostLabelBox& k = keepClear[i];
        if (usable({k.x, k.y, k.width, k.height}))
            clear.add(k, int(i));
    }

    const auto free = [&](const HostLabelBox& b, bool bleed) {
        if (b.x < 0.0 || b.x + b.width > areaWidth || (!bleed && (b.y < 0.0 || b.y + b.height > areaHeight)))
            return false;
        bool clear = true;
        const HostLabelBox wide = grown(b, kGap);
        boxes.near(wide, [&](int j) { clear = clear && !hostLabelBoxesOverlap(wide, placed[std::size_t(j)].box); });
        return clear;
    };
    // What makes a free spot worse: other anchors it hides, boxes its leader runs through.
    const auto penalty = [&](std::size_t self, const HostLabelBox& b, bool leader) {
        int n = 0;
        anchors.near(b, [&](int j) {
            if (std::size_t(j) != self &&
                contains(b, requests[std::size_t(j)].anchorX, requests[std::size_t(j)].anchorY))
                ++n;
        });
        clear.near(b, [&](int j) { n += hostLabelBoxesOverlap(b, keepClear[std::size_t(j)]) ? 1 : 0; });
        if (leader) {
            const double ax = requests[self].anchorX, ay = requests[self].anchorY;
            const double ex = std::clamp(ax, b.x, b.x + b.width), ey = std::clamp(ay, b.y, b.y + b.height);
            const HostLabelBox span{std::min(ax, ex), std::min(ay, ey), std::fabs(ex - ax), std::fabs(ey - ay)};
            boxes.near(span, [&](int j) { n += segmentCrosses(placed[std::size_t(j)].box, ax, ay, ex, ey) ? 1 : 0; });
        }
        return n;
    };

    const auto finish = [&](std::size_t i) {
        HostPlacedLabel& place = placed[i];
        place.leaderX = std::clamp(requests[i].anchorX, place.box.x, place.box.x + place.box.width);
        place.leaderY = std::clamp(requests[i].anchorY, place.box.y, place.box.y + place.box.height);
        boxes.add(grown(place.box, kGap), int(i));
    };
    std::vector<std::size_t> shelved;
    for (std::size_t i = 0; i < requests.size(); ++i) {
        const HostLabelRequest& r = requests[i];
        if (!usable(r)) {
            placed[i].box = {r.anchorX, r.anchorY, r.width, r.height};
            continue;
        }
        const double w = r.width, h = r.height;
        const HostLabelBox beside[4] = {{r.anchorX + kBeside, r.anchorY - kBeside - h, w, h},
                                        {r.anchorX + kBeside, r.anchorY + kBeside, w, h},
                                        {r.anchorX - kBeside - w, r.anchorY - kBeside - h, w, h},
                                        {r.anchorX - kBeside - w, r.anchorY + kBeside, w, h}};
        HostPlacedLabel& place = placed[i];
        place.box = beside[0];
        bool found = false;
        for (const HostLabelBox& b : beside) {
            if (free(b, false) && penalty(i, b, false) == 0) {
                place.box = b;
                found = true;
                break;
            }
        }
        // Rings of spots: the box's edge nearest the anchor at the ring's distance from it.
        const auto onRings = [&](bool bleed) {
            int best = -1;
            for (double d = kRingStep; d <= kFarthest && best != 0; d += kRingStep) {
                for (int k = 0; k < kRingSpots && best != 0; ++k) {
                    // From the upper right, anticlockwise on the picture.
                    const double a = 3.14159265358979323846 * (0.25 + 2.0 * k / kRingSpots);
                    const double ux = std::cos(a), uy = -std::sin(a);
                    const double reach = std::fabs(ux) * w / 2.0 + std::fabs(uy) * h / 2.0;
                    const double cx = r.anchorX + ux * (d + reach), cy = r.anchorY + uy * (d + reach);
                    const HostLabelBox b{cx - w / 2.0, cy - h / 2.0, w, h};
                    if (!free(b, bleed))
                        continue;
                    const int p = penalty(i, b, true);
                    if (best < 0 || p < best) {
                        best = p;
                        place.box = b;
                    }
                }
            }
            return best >= 0;
        };
        // In the area, else (a picture too low for its labels) above or below it, else on the
        // shelf once every other label is placed.
        if (!found) {
            place.moved = true;
            if (!onRings(false) && !onRings(true)) {
                shelved.push_back(i);
                continue;
            }
        }
        finish(i);
    }
    // The last resort: a grid below the area and every box placed, filled column by column in
    // the order of the labels' points from left to right, so that the leaders run side by side.
    if (!shelved.empty()) {
        std::stable_sort(shelved.begin(), shelved.end(),
                         [&](std::size_t a, std::size_t b) { return requests[a].anchorX < requests[b].anchorX; });
        double top = areaHeight, cellW = 0.0, cellH = 0.0;
        for (std::size_t i = 0; i < placed.size(); ++i)
            if (usable(requests[i]))
                top = std::max(top, placed[i].box.y + placed[i].box.height);
        for (const std::size_t i : shelved) {
            cellW = std::max(cellW, requests[i].width + kGap);
            cellH = std::max(cellH, requests[i].height + kGap);
        }
        const std::size_t columns = std::max<std::size_t>(1, std::size_t((areaWidth + kGap) / cellW));
        const std::size_t rows = (shelved.size() + columns - 1) / columns;
        for (std::size_t k = 0; k < shelved.size(); ++k) {
            const std::size_t i = shelved[k];
            placed[i].box = {double(k / rows) * cellW, top + kGap + double(k % rows) * cellH, requests[i].width,
                             requests[i].height};
            finish(i);
        }
    }
    return placed;
}
