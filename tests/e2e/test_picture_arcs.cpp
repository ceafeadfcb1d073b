// End-to-end test of the arcs in the pictures: the demo's plan arcs, as a DXF reader reads them
// from the export, have ink at their middles in the PNG `render` writes, and none at the point
// the arc mirrored about its chord would pass through.
#include <gtest/gtest.h>

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "ducthost_run.h"
#include "scratch_folder.h"

namespace {

using nlohmann::json;

struct PlanPoint {
    double x = 0.0;
    double y = 0.0;
};

PlanPoint planPoint(const json& p) { return {p[0].get<double>(), p[1].get<double>()}; }

struct PlanArc {
    PlanPoint start, mid, end;
};

PlanPoint reflected(const PlanPoint& p, const PlanPoint& a, const PlanPoint& b)
{
    return {a.x + b.x - p.x, a.y + b.y - p.y};
}

// A point on the arc, and where the arc would run instead if it bulged the other way.
struct Probe {
    PlanPoint on;
    std::optional<PlanPoint> off;
};

// The middles of the arc's two halves, each with its mirror image about the half's chord (a half
// turn is drawn in two such pieces), and the arc's middle, whose mirror image is left out: across
// a vane's chord lies the line the vanes stand on.
std::vector<Probe> probes(const PlanArc& a)
{
    // The centre: where the chords' perpendicular bisectors meet.
    const double ax = a.start.x - a.mid.x, ay = a.start.y - a.mid.y, bx = a.end.x - a.mid.x, by = a.end.y - a.mid.y;
    const double d = 2.0 * (ax * by - ay * bx);
    const PlanPoint c{a.mid.x + (by * (ax * ax + ay * ay) - ay * (bx * bx + by * by)) / d,
                      a.mid.y + (ax * (bx * bx + by * by) - bx * (ax * ax + ay * ay)) / d};
    const double r = std::hypot(a.mid.x - c.x, a.mid.y - c.y);
    const auto between = [&](const PlanPoint& p, const PlanPoint& q) {
        const double mx = (p.x + q.x) / 2.0 - c.x, my = (p.y + q.y) / 2.0 - c.y, len = std::hypot(mx, my);
        return PlanPoint{c.x + mx / len * r, c.y + my / len * r};
    };
    const PlanPoint q1 = between(a.start, a.mid), q3 = between(a.mid, a.end);
    return {{q1, reflected(q1, a.start, a.mid)}, {q3, reflected(q3, a.mid, a.end)}, {a.mid, std::nullopt}};
}

// A PNG read back with cairo: the darkest grey within `reach` pixels of (x, y), 255 for white.
class Picture {
public:
    explicit Picture(const std::string& png)
        : m_surface(cairo_image_surface_create_from_png(png.c_str()), cairo_surface_destroy)
    {
    }
    bool ok() const { return cairo_surface_status(m_surface.get()) == CAIRO_STATUS_SUCCESS; }
    int darkest(double x, double y, int reach) const
    {
        cairo_surface_flush(m_surface.get());
        const unsigned char* data = cairo_image_surface_get_data(m_surface.get());
        const int width = cairo_image_surface_get_width(m_surface.get());
        const int height = cairo_image_surface_get_height(m_surface.get());
        const int stride = cairo_image_surface_get_stride(m_surface.get());
        int dark = 255;
        for (int py = int(std::floor(y)) - reach; py <= int(std::floor(y)) + reach; ++py)
            for (int px = int(std::floor(x)) - reach; px <= int(std::floor(x)) + reach; ++px) {
                if (px < 0 || py < 0 || px >= width || py >= height)
                    continue;
                // Opaque pixels, one 32-bit word each: the mean of red, green and blue.
                const uint32_t word = *reinterpret_cast<const uint32_t*>(data + py * stride + px * 4);
                dark = std::min(dark, int(((word >> 16 & 0xff) + (word >> 8 & 0xff) + (word & 0xff)) / 3));
            }
        return dark;
    }

private:
    std::unique_ptr<cairo_surface_t, void (*)(cairo_surface_t*)> m_surface;
};

TEST(PictureArcs, PlanArcsBulgeTheWayTheDxfReaderSeesThem)
{
    const ducttest::ScratchFolder scratch("picture-arcs");
    const ProcessResult made = runDucthost({"demo", "--out", scratch.path()});
    ASSERT_EQ(made.exitCode, 0) << made.err;
    const std::string drawing = scratch / "demo.drw";
    const std::string dxf = scratch / "demo.dxf";
    const ProcessResult exported = runDucthost({"export", drawing, "--dxf", dxf});
    ASSERT_EQ(exported.exitCode, 0) << exported.err;
    const ProcessResult read = readDxfWithEzdxf(dxf);
    ASSERT_EQ(read.exitCode, 0) << read.err;

    // The plan arcs by entity: each entity's graphics are a block named after its handle.
    std::map<std::string, std::vector<PlanArc>> arcs;
    const json exportedEntities = json::parse(read.out)["entities"];
    for (const json& e : exportedEntities) {
        if (e["type"] != "ARC" || !e.contains("block") || std::fabs(e["extrusion"][2].get<double>()) != 1.0)
            continue;
        const std::string block = e["block"].get<std::string>();
        arcs[block.substr(0, block.find('-'))].push_back(
            {planPoint(e["start"]), planPoint(e["mid"]), planPoint(e["end"])});
    }
    for (const char* handle : {"B", "1F", "21"}) // the elbow's vanes, the zone's edge, the duct's bend
        EXPECT_GT(arcs.count(handle), 0u) << handle << " draws no plan arc";

    for (const auto& [handle, entityArcs] : arcs) {
        SCOPED_TRACE(handle);
        // The entity alone, in a window about its arcs and the mirror points, in whole units.
        double x0 = HUGE_VAL, y0 = HUGE_VAL, x1 = -HUGE_VAL, y1 = -HUGE_VAL;
        for (const PlanArc& a : entityArcs)
            for (const Probe& probe : probes(a))
                for (const PlanPoint& p : {a.start, a.end, probe.on, probe.off.value_or(probe.on)}) {
                    x0 = std::min(x0, p.x), y0 = std::min(y0, p.y);
                    x1 = std::max(x1, p.x), y1 = std::max(y1, p.y);
                }
        const double margin = 0.1 * std::max(x1 - x0, y1 - y0);
        x0 = std::floor(x0 - margin), y0 = std::floor(y0 - margin), x1 = std::ceil(x1 + margin),
        y1 = std::ceil(y1 + margin);
        constexpr int size = 800;
        const double scale = size / (x1 - x0);
        const std::string png = scratch / (handle + ".png");
        const std::string window = std::to_string(int(x0)) + "," + std::to_string(int(y0)) + "," +
                                   std::to_string(int(x1)) + "," + std::to_string(int(y1));
        const ProcessResult r = runDucthost(
            {"render", drawing, "-o", png, "--handle", handle, "--window", window, "--size", std::to_string(size)});
        ASSERT_EQ(r.exitCode, 0) << r.err;
        const Picture picture(png);
        ASSERT_TRUE(picture.ok()) << png;
        // y down from the window's top.
        const auto pixel = [&](const PlanPoint& p) { return PlanPoint{(p.x - x0) * scale, (y1 - p.y) * scale}; };
        for (const PlanArc& a : entityArcs)
            for (const Probe& probe : probes(a)) {
                const PlanPoint ink = pixel(probe.on);
                // The zones' grey, antialiased, stays below 200.
                EXPECT_LT(picture.darkest(ink.x, ink.y, 2), 215)
                    << "no ink on the arc at " << probe.on.x << "," << probe.on.y;
                if (!probe.off)
                    continue;
                const PlanPoint paper = pixel(*probe.off);
                EXPECT_GT(picture.darkest(paper.x, paper.y, 2), 240)
                    << "ink where the arc bulging the other way runs, at " << probe.off->x << "," << probe.off->y;
            }
    }
}

} // namespace
