// SVG writer: rendered by a real SVG renderer, fitted to the drawing, grouped, coloured, escaped.
#include <gtest/gtest.h>
#include <filesystem>
#include <fstream>
#include <algorithm>
#include <map>
#include <set>
#include <sstream>
#include <cstdlib>
#include <limits>
#include <unistd.h>
#include "gi/giwriters.h"
#include "test_gi_drawing.h"
#include "scratch_folder.h"

namespace {

namespace fs = std::filesystem;

// SVG text from acgiWriteSvg is checked mostly by searching the string, and in one test by handing
// it to a real renderer. The small helpers cut out one entity's group, count fragments, or read
// back the view box, path data and coordinate pairs; they look for exact spellings, so a change in
// the writer's attribute order or quoting fails tests here. Drawings come from giSampleDrawing or
// are built from a recording drawer whose primitives are moved into an entity recording. Tests
// then vary the options, such as view, window, layer colours, labels and legend, and compare what
// comes out.
std::string entityGroup(const std::string& svg, const std::string& handle)
{
    const std::size_t start = svg.find("<g data-handle=\"" + handle + "\"");
    if (start == std::string::npos)
        return "";
    // The cut ends at the first closing tag after the start, which is the entity's own as long as
    // nothing inside it opens another group.
    return svg.substr(start, svg.find("</g>", start) - start);
}

std::size_t countOf(const std::string& text, const std::string& what)
{
    std::size_t n = 0;
    // The search resumes after the whole match, so overlapping matches count once. An empty `what`
    // would match at the same place forever and must not be passed.
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + what.size()))
        ++n;
    return n;
}

// Both sizes stay 0 when no view box is found, which the callers' checks for a positive size then
// catch.
struct ViewBox {
    double width = 0;
    double height = 0;
};

ViewBox viewBoxOf(const std::string& svg)
{
    ViewBox box;
    const std::size_t at = svg.find("viewBox=\"0 0 ");
    if (at != std::string::npos)
        std::sscanf(svg.c_str() + at, "viewBox=\"0 0 %lf %lf", &box.width, &box.height);
    return box;
}

// The value of the first attribute `name` in `text`.
std::string attribute(const std::string& text, const std::string& name)
{
    // The leading space keeps a short name from matching the tail of a longer one: d would
    // otherwise be found in id="...".
    const std::size_t at = text.find(" " + name + "=\"");
    if (at == std::string::npos)
        return "";
    // The 3 covers the space, the equals sign and the opening quote; for d the value starts 4
    // characters after the match.
    const std::size_t begin = at + name.size() + 3;
    return text.substr(begin, text.find('"', begin) - begin);
}

// The d attributes of every path, one after another.
std::string pathData(const std::string& svg)
{
    std::string all;
    // The 4 is the length of the searched text, from its space to the opening quote. The space
    // added after each path keeps its last number apart from the next path's first command.
    for (std::size_t at = svg.find(" d=\""); at != std::string::npos; at = svg.find(" d=\"", at + 1))
        all += svg.substr(at + 4, svg.find('"', at + 4) - at - 4) + " ";
    return all;
}

// Every "x,y" coordinate pair in the file (points attributes, path data, translations).
std::vector<std::pair<double, double>> coordinatePairs(const std::string& svg)
{
    std::vector<std::pair<double, double>> pairs;
    const auto numberChar = [](char c) {
        return (c >= '0' && c <= '9') || c == '.' || c == '-' || c == 'e' || c == '+';
    };
    for (std::size_t comma = svg.find(','); comma != std::string::npos; comma = svg.find(',', comma + 1)) {
        std::size_t begin = comma;
        while (begin > 0 && numberChar(svg[begin - 1]))
            --begin;
        std::size_t end = comma + 1;
        while (end < svg.size() && numberChar(svg[end]))
            ++end;
        if (begin == comma || end == comma + 1)
            continue;
        pairs.emplace_back(std::strtod(svg.c_str() + begin, nullptr), std::strtod(svg.c_str() + comma + 1, nullptr));
    }
    return pairs;
}

TEST(GiSvg, EveryViewRendersWithAnSvgRenderer)
{
    const std::vector<HostEntityRecording> drawing = giSampleDrawing();
    const ducttest::ScratchFolder scratch("gi-svg");
    const fs::path dir = scratch.path();
    const struct {
        const char* name;
        HostView view;
    } views[] = {
        {"top", HostView::kTop}, {"front", HostView::kFront}, {"right", HostView::kRight}, {"iso", HostView::kIso}};
    for (const auto& v : views) {
        SCOPED_TRACE(v.name);
        HostSvgOptions options;
        options.view = v.view;
        options.sizePx = 400;
        const fs::path svgPath = dir / (std::string(v.name) + ".svg");
        const fs::path pngPath = dir / (std::string(v.name) + ".png");
        std::ofstream(svgPath) << giSvgText(drawing, options);
        std::string output;
        const int status =
            giRunCommand("rsvg-convert -o '" + pngPath.string() + "' '" + svgPath.string() + "' 2>&1", output);
        ASSERT_EQ(status, 0) << "rsvg-convert (installed by the project's run script) failed: " << output;
        EXPECT_TRUE(output.empty()) << output;
        std::ifstream png(pngPath, std::ios::binary);
        char signature[8] = {};
        png.read(signature, 8);
        EXPECT_EQ(std::string(signature + 1, 3), "PNG");
    }
}

TEST(GiSvg, GroupsByLayerAndEntityAndEscapesText)
{
    const std::string svg = giSvgText(giSampleDrawing(), HostSvgOptions());
    EXPECT_EQ(countOf(svg, "<g data-layer="), 4u);
    EXPECT_NE(svg.find("<g data-layer=\"Arcs&amp;Bends\">\n<g data-handle=\"3C\" data-class=\"AcDbArc\" "
                       "data-layer=\"Arcs&amp;Bends\"><title>3C AcDbArc</title>"),
              std::string::npos);
    EXPECT_NE(
        svg.find("<g data-layer=\"Ducts\">\n<g data-handle=\"1A\" data-class=\"AcDbPolyline\" data-layer=\"Ducts\">"),
        std::string::npos);
    EXPECT_EQ(countOf(svg, "<g data-handle="), 6u);
    // UTF-8 text with the markup characters escaped.
    EXPECT_NE(svg.find(">Duct &lt;A&gt; &amp; &quot;B&quot; 90\xC2\xB0 \xC3\xBC \xE2\x8C\x80"
                       "25</text>"),
              std::string::npos);
    EXPECT_EQ(svg.find("<A>"), std::string::npos);
}

TEST(GiSvg, DrawsEachKindAsTheViewAllows)
{
    const std::vector<HostEntityRecording> drawing = giSampleDrawing();
    HostSvgOptions top;
    const std::string plan = giSvgText(drawing, top);
    // Arcs about +-Z as SVG arcs, the one in a vertical plane as a polyline.
    const std::string arcs = entityGroup(plan, "3C");
    EXPECT_EQ(countOf(arcs, "<path d=\"M"), 2u);
    EXPECT_EQ(countOf(arcs, "<polyline"), 1u);
    const std::string circles = entityGroup(plan, "4D");
    EXPECT_EQ(countOf(circles, "<circle"), 1u);
    EXPECT_EQ(countOf(circles, "<ellipse"), 1u);
    // The mesh shows its ten visible edges only.
    EXPECT_EQ(countOf(attribute(entityGroup(plan, "5E"), "d"), "M"), 10u);
    EXPECT_NE(plan.find("vector-effect=\"non-scaling-stroke\""), std::string::npos);

    HostSvgOptions front;
    front.view = HostView::kFront;
    const std::string elevation = giSvgText(drawing, front);
    // The plan arcs seen edge-on are polylines; the arc in the plane y = 0 faces the viewer and
    // is an arc of the ellipse it projects to (here a circle: equal radii), in two pieces, turning
    // from +x up towards +z, which on the picture (y down) is the negative sweep.
    const std::string elevationArcs = entityGroup(elevation, "3C");
    EXPECT_EQ(countOf(elevationArcs, "<polyline"), 2u);
    const std::string arcPath = pathData(elevationArcs);
    EXPECT_EQ(countOf(arcPath, "A"), 2u);
    double rx = 0, ry = 0, rotation = 0;
    int large = -1, positive = -1;
    ASSERT_EQ(
        std::sscanf(arcPath.c_str() + arcPath.find('A'), "A%lf,%lf %lf %d %d", &rx, &ry, &rotation, &large, &positive),
        5)
        << arcPath;
    EXPECT_NEAR(rx, ry, 1e-6 * rx);
    EXPECT_EQ(large, 0);
    EXPECT_EQ(positive, 0);
    EXPECT_EQ(countOf(entityGroup(elevation, "4D"), "<line"), 1u); // the plan circle seen edge-on
}

TEST(GiSvg, YRunsUpAndColoursFollowTheTable)
{
    HostRecordingDraw draw;
    draw.beginEntity(256, u"Walls", 0);
    const AcGePoint3d up[] = {{0, 0, 0}, {0, 10, 0}};
    draw.geometry().polyline(2, up);
    draw.subEntityTraits().setColor(0);
    draw.geometry().polyline(2, up);
    draw.subEntityTraits().setColor(5);
    draw.geometry().polyline(2, up);
    HostEntityRecording e;
    e.handle = AcDbHandle(0xAB);
    e.className = u"AcDbLine";
    e.layer = u"Walls";
    e.primitives = draw.takePrimitives();

    HostSvgOptions options;
    options.layerColors[u"Walls"] = 3;
    const std::string svg = giSvgText({e}, options);
    const std::vector<std::pair<double, double>> pts = coordinatePairs(svg);
    ASSERT_GE(pts.size(), 2u);
    EXPECT_GT(pts[0].second, pts[1].second);                      // world y up is SVG y down
    EXPECT_NE(svg.find("stroke=\"#00ad00\""), std::string::npos); // by layer: green, darkened to read on white
    EXPECT_NE(svg.find("stroke=\"#000000\""), std::string::npos); // by block: as 7
    EXPECT_NE(svg.find("stroke=\"#0000ff\""), std::string::npos);
    EXPECT_EQ(countOf(svg, "stroke-width=\"1\""), 3u); // thin lines stay visible
}

TEST(GiSvg, ColourIndexTable)
{
    const struct {
        Adesk::UInt16 index;
        int r, g, b;
    } cases[] = {{1, 255, 0, 0},      {2, 255, 255, 0},  {3, 0, 255, 0},       {4, 0, 255, 255},   {5, 0, 0, 255},
                 {6, 255, 0, 255},    {7, 0, 0, 0},      {8, 128, 128, 128},   {9, 192, 192, 192}, {10, 255, 0, 0},
                 {11, 255, 170, 170}, {30, 255, 127, 0}, {50, 255, 255, 0},    {90, 0, 255, 0},    {130, 0, 255, 255},
                 {170, 0, 0, 255},    {250, 51, 51, 51}, {255, 255, 255, 255}, {0, 0, 0, 0},       {256, 0, 0, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.index);
        int r = -1, g = -1, b = -1;
        hostColorIndexToRgb(c.index, r, g, b);
        EXPECT_EQ(r, c.r);
        EXPECT_EQ(g, c.g);
        EXPECT_EQ(b, c.b);
    }
}

TEST(GiSvg, ViewBoxHoldsADrawingFarFromTheOrigin)
{
    const std::string near = giSvgText(giSampleDrawing(), HostSvgOptions());
    const std::string far = giSvgText(giSampleDrawing(AcGeVector3d(3e7, -2e7, 5e6)), HostSvgOptions());
    const ViewBox box = viewBoxOf(far);
    ASSERT_GT(box.width, 0);
    ASSERT_GT(box.height, 0);
    EXPECT_EQ(box.width, HostSvgOptions().sizePx); // user units are the picture's pixels
    const std::vector<std::pair<double, double>> pts = coordinatePairs(far);
    ASSERT_GT(pts.size(), 20u);
    double minX = box.width, maxX = 0.0;
    for (const auto& p : pts) {
        EXPECT_GE(p.first, 0.0);
        EXPECT_LE(p.first, box.width);
        EXPECT_GE(p.second, 0.0);
        EXPECT_LE(p.second, box.height);
        minX = std::min(minX, p.first);
        maxX = std::max(maxX, p.first);
    }
    EXPECT_GT(maxX - minX, 0.8 * box.width); // fitted: the drawing fills the picture
    // Moved as a whole, the picture is the same up to rounding.
    const std::vector<std::pair<double, double>> nearPts = coordinatePairs(near);
    ASSERT_EQ(nearPts.size(), pts.size());
    for (std::size_t i = 0; i < pts.size(); ++i) {
        EXPECT_NEAR(nearPts[i].first, pts[i].first, 1e-6);
        EXPECT_NEAR(nearPts[i].second, pts[i].second, 1e-6);
    }
}

// One entity drawing one polyline through `pts` on `layer`.
HostEntityRecording polylineEntity(Adesk::UInt64 handle, const char16_t* layer, std::vector<AcGePoint3d> pts)
{
    HostRecordingDraw draw;
    draw.beginEntity(256, layer, -1);
    draw.geometry().polyline(Adesk::UInt32(pts.size()), pts.data());
    HostEntityRecording e;
    e.handle = AcDbHandle(handle);
    e.className = u"AcDbLine";
    e.layer = layer;
    e.primitives = draw.takePrimitives();
    return e;
}

TEST(GiSvg, LayersInOrderOfFirstUseEntitiesInDrawOrderTitledWithTheirNames)
{
    std::vector<HostEntityRecording> drawing = {polylineEntity(0x10, u"A", {{0, 0, 0}, {1, 0, 0}}),
                                                polylineEntity(0x11, u"B", {{0, 1, 0}, {1, 1, 0}}),
                                                polylineEntity(0x12, u"A", {{0, 2, 0}, {1, 2, 0}})};
    drawing[2].name = u"ELBOW <90>";
    const std::string svg = giSvgText(drawing, HostSvgOptions());
    const std::size_t layerA = svg.find("<g data-layer=\"A\">");
    const std::size_t layerB = svg.find("<g data-layer=\"B\">");
    const std::size_t e10 = svg.find("data-handle=\"10\"");
    const std::size_t e11 = svg.find("data-handle=\"11\"");
    const std::size_t e12 = svg.find("data-handle=\"12\"");
    ASSERT_NE(layerB, std::string::npos);
    EXPECT_LT(layerA, e10);
    EXPECT_LT(e10, e12);
    EXPECT_LT(e12, layerB) << "both of layer A's entities in its group";
    EXPECT_LT(layerB, e11);
    EXPECT_NE(svg.find("<title>12 AcDbLine ELBOW &lt;90&gt;</title>"), std::string::npos);
    EXPECT_NE(svg.find("<title>10 AcDbLine</title>"), std::string::npos);
}

TEST(GiSvg, PointsAreDotsOfAFixedSizeOnScreen)
{
    const std::vector<HostEntityRecording> drawing = {polylineEntity(0x20, u"Nodes", {{5, 5, 0}, {5, 5, 0}}),
                                                      polylineEntity(0x21, u"Nodes", {{5, 5, 0}}),
                                                      polylineEntity(0x22, u"Lines", {{0, 0, 0}, {10, 10, 0}}),
                                                      polylineEntity(0x23, u"Lines", {{3, 3, 0}, {3, 3, 4}})};
    HostSvgOptions front;
    front.view = HostView::kTop;
    const std::string svg = giSvgText(drawing, front);
    for (const char* handle : {"20", "21"}) {
        const std::string group = entityGroup(svg, handle);
        EXPECT_EQ(countOf(group, "<path class=\"point\" d=\"M"), 1u) << handle;
        EXPECT_NE(group.find(" h0\""), std::string::npos) << handle;
        EXPECT_NE(group.find("stroke-linecap=\"round\" vector-effect=\"non-scaling-stroke\""), std::string::npos);
    }
    EXPECT_EQ(countOf(entityGroup(svg, "22"), "class=\"point\""), 0u);
    EXPECT_EQ(countOf(entityGroup(svg, "23"), "class=\"point\""), 0u) << "a line seen end-on is still a line";
}

TEST(GiSvg, AWindowFixesWhereEveryPointGoes)
{
    const HostEntityRecording line = polylineEntity(0x30, u"0", {{10, 20, 0}, {30, 25, 0}});
    const HostEntityRecording far = polylineEntity(0x31, u"0", {{500, 500, 0}, {900, -300, 0}});
    HostSvgOptions options;
    options.sizePx = 400;
    options.hasWindow = true;
    const double window[4] = {10, 15, 50, 25};
    std::copy(window, window + 4, options.window);
    const HostSvgFrame frame = hostSvgFrame({line, far}, options);
    EXPECT_DOUBLE_EQ(frame.width, 400.0);
    EXPECT_DOUBLE_EQ(frame.height, 100.0); // the window's shape
    EXPECT_DOUBLE_EQ(frame.scale, 10.0);
    const std::string alone = entityGroup(giSvgText({line}, options), "30");
    const std::string among = entityGroup(giSvgText({line, far}, options), "30");
    EXPECT_EQ(alone, among) << "the same window, the same picture of the line";
    // The window's top-left corner is the picture's origin: (10, 20) lies 5 units below its top.
    EXPECT_NE(alone.find("points=\"0,50 200,0\""), std::string::npos) << alone;
    EXPECT_NE(giSvgText({line}, options).find("viewBox=\"0 0 400 100\""), std::string::npos);
}

TEST(GiSvg, LabelsAndLegend)
{
    const std::vector<HostEntityRecording> drawing = {polylineEntity(0x40, u"Ducts", {{0, 0, 0}, {10, 0, 0}}),
                                                      polylineEntity(0x41, u"Walls", {{0, 5, 0}, {10, 5, 0}})};
    HostSvgOptions options;
    options.layerColors[u"Walls"] = 1;
    const ViewBox plain = viewBoxOf(giSvgText(drawing, options));
    EXPECT_EQ(giSvgText(drawing, options).find("class=\"label\""), std::string::npos);
    options.labels = true;
    options.legend = true;
    const std::string svg = giSvgText(drawing, options);
    EXPECT_EQ(countOf(svg, "class=\"label\""), 2u);
    EXPECT_EQ(countOf(svg, "class=\"label-box\""), 2u);
    const std::size_t labels = svg.find("<g class=\"labels\"");
    ASSERT_NE(labels, std::string::npos);
    EXPECT_NE(svg.find(">40</text>", labels), std::string::npos);
    EXPECT_NE(svg.find(">41</text>", labels), std::string::npos);
    const std::size_t legend = svg.find("<g class=\"legend\"");
    ASSERT_NE(legend, std::string::npos);
    EXPECT_NE(svg.find("stroke=\"#ff0000\" stroke-width=\"3\"/><text x=\"42\"", legend), std::string::npos);
    EXPECT_NE(svg.find(">Walls</text>", legend), std::string::npos);
    EXPECT_NE(svg.find(">Ducts</text>", legend), std::string::npos);
    const ViewBox withLegend = viewBoxOf(svg);
    EXPECT_EQ(withLegend.width, plain.width);
    EXPECT_GT(withLegend.height, plain.height + 2 * 18.0) << "room below the drawing for two rows";
}

// The anchor a label names, from its group's data-anchor, by handle.
std::map<std::string, std::pair<double, double>> labelAnchors(const std::string& svg)
{
    std::map<std::string, std::pair<double, double>> anchors;
    for (std::size_t at = svg.find("<g class=\"label\""); at != std::string::npos;
         at = svg.find("<g class=\"label\"", at + 1)) {
        const std::string tag = svg.substr(at, svg.find('>', at) - at);
        double x = 0, y = 0;
        if (std::sscanf(attribute(tag, "data-anchor").c_str(), "%lf,%lf", &x, &y) == 2)
            anchors[attribute(tag, "data-handle")] = {x, y};
    }
    return anchors;
}

// The segments of an entity's paths ("M x,y L x,y" each), undirected.
std::multiset<std::string> pathSegments(const std::string& group)
{
    std::multiset<std::string> out;
    for (std::size_t at = group.find(" d=\"M"); at != std::string::npos; at = group.find(" d=\"M", at + 1)) {
        const std::size_t end = group.find('"', at + 4);
        std::istringstream d(group.substr(at + 4, end - at - 4));
        std::string m, from, l, to;
        while (d >> m >> l) {
            from = m.substr(1);
            to = l.substr(1);
            out.insert(std::min(from, to) + " " + std::max(from, to));
        }
    }
    return out;
}

// A shell draws what the meshes of its faces (its proxy graphics' form) draw: its visible edges,
// in a picture fitted to all its vertices.
TEST(GiSvg, AShellDrawsWhatTheMeshesOfItsFacesDraw)
{
    HostRecordingDraw draw;
    draw.beginEntity(3, u"0", -1);
    giDrawSampleShell(draw.geometry());
    std::vector<HostEntityRecording> shell(1);
    shell[0].handle = AcDbHandle(0x70);
    shell[0].primitives = draw.takePrimitives();
    std::vector<HostEntityRecording> meshes = shell;
    std::vector<Adesk::UInt8> bytes;
    hostWriteRecording(shell[0].primitives, bytes);
    const HostProblemResult read = hostReadRecording(bytes, meshes[0].primitives);
    ASSERT_TRUE(read.ok()) << read.detail;
    for (const HostView view : {HostView::kTop, HostView::kIso}) {
        HostSvgOptions options;
        options.view = view;
        const std::string fromShell = giSvgText(shell, options);
        const std::string fromMeshes = giSvgText(meshes, options);
        EXPECT_EQ(viewBoxOf(fromShell).width, viewBoxOf(fromMeshes).width);
        EXPECT_EQ(viewBoxOf(fromShell).height, viewBoxOf(fromMeshes).height);
        const std::multiset<std::string> segments = pathSegments(entityGroup(fromShell, "70"));
        EXPECT_EQ(segments.size(), 12u) << "the visible edges";
        EXPECT_EQ(countOf(entityGroup(fromShell, "70"), "<path"), 1u) << "one path";
        EXPECT_EQ(segments, pathSegments(entityGroup(fromMeshes, "70")));
    }
}

TEST(GiSvg, LabelsSitOnWhatTheEntityDraws)
{
    // An L whose extents' middle (50, 50) is off the line, and a quarter circle about the origin.
    std::vector<HostEntityRecording> drawing = {polylineEntity(0x50, u"0", {{20, 20, 0}, {80, 20, 0}, {80, 80, 0}})};
    HostRecordingDraw draw;
    draw.beginEntity(256, u"0", -1);
    const AcGePoint3d centre(0, 0, 0);
    draw.geometry().circularArc(centre, 90.0, AcGeVector3d::kZAxis, AcGeVector3d::kXAxis, kGiTestPi / 2.0);
    HostEntityRecording arc;
    arc.handle = AcDbHandle(0x51);
    arc.className = u"AcDbArc";
    arc.primitives = draw.takePrimitives();
    drawing.push_back(arc);

    HostSvgOptions options;
    options.labels = true;
    options.sizePx = 400;
    options.hasWindow = true;
    const double window[4] = {0, 0, 100, 100};
    std::copy(window, window + 4, options.window);
    const std::map<std::string, std::pair<double, double>> anchors = labelAnchors(giSvgText(drawing, options));
    ASSERT_EQ(anchors.size(), 2u);
    // Back in drawing units: 4 pixels to the unit, y up from the window's bottom.
    const auto world = [](const std::pair<double, double>& p) {
        return std::make_pair(p.first / 4.0, 100.0 - p.second / 4.0);
    };
    const auto l = world(anchors.at("50"));
    const bool onFoot = std::fabs(l.second - 20.0) < 1e-6 && l.first >= 20.0 && l.first <= 80.0;
    const bool onUpright = std::fabs(l.first - 80.0) < 1e-6 && l.second >= 20.0 && l.second <= 80.0;
    EXPECT_TRUE(onFoot || onUpright) << l.first << "," << l.second;
    const auto a = world(anchors.at("51"));
    EXPECT_NEAR(std::hypot(a.first, a.second), 90.0, 0.5) << "on the arc, not at its extents' corner";
    EXPECT_NEAR(a.first, a.second, 5.0) << "about the middle of the quarter";
}

} // namespace

namespace {

struct ScreenPoint {
    double x = 0.0;
    double y = 0.0;
};

// The points a path's "M x,y A rx,ry rotation large sweep x,y ..." draws, each arc sampled by the
// endpoint-to-centre conversion of the path syntax, independently of the writer.
std::vector<ScreenPoint> sampledArcPath(const std::string& d)
{
    std::vector<ScreenPoint> pts;
    ScreenPoint at;
    int used = 0;
    if (std::sscanf(d.c_str(), "M%lf,%lf%n", &at.x, &at.y, &used) != 2)
        return pts;
    pts.push_back(at);
    for (std::size_t pos = std::size_t(used); pos < d.size();) {
        double rx = 0, ry = 0, degrees = 0;
        int large = 0, positive = 0;
        ScreenPoint to;
        if (std::sscanf(d.c_str() + pos, " A%lf,%lf %lf %d %d %lf,%lf%n", &rx, &ry, &degrees, &large, &positive, &to.x,
                        &to.y, &used) != 7)
            return {};
        pos += std::size_t(used);
        const double phi = degrees * kGiTestPi / 180.0, c = std::cos(phi), s = std::sin(phi);
        const double hx = (at.x - to.x) / 2.0, hy = (at.y - to.y) / 2.0;
        const double x1 = c * hx + s * hy, y1 = -s * hx + c * hy;
        const double grow = x1 * x1 / (rx * rx) + y1 * y1 / (ry * ry);
        if (grow > 1.0) {
            rx *= std::sqrt(grow);
            ry *= std::sqrt(grow);
        }
        const double num = rx * rx * ry * ry - rx * rx * y1 * y1 - ry * ry * x1 * x1;
        const double den = rx * rx * y1 * y1 + ry * ry * x1 * x1;
        const double k = (large != positive ? 1.0 : -1.0) * std::sqrt(std::max(0.0, num / den));
        const double cx1 = k * rx * y1 / ry, cy1 = -k * ry * x1 / rx;
        const double cx = c * cx1 - s * cy1 + (at.x + to.x) / 2.0, cy = s * cx1 + c * cy1 + (at.y + to.y) / 2.0;
        const double theta = std::atan2((y1 - cy1) / ry, (x1 - cx1) / rx);
        double delta = std::atan2((-y1 - cy1) / ry, (-x1 - cx1) / rx) - theta;
        if (positive && delta < 0.0)
            delta += 2.0 * kGiTestPi;
        if (!positive && delta > 0.0)
            delta -= 2.0 * kGiTestPi;
        for (int i = 1; i <= 400; ++i) {
            const double t = theta + delta * i / 400.0;
            pts.push_back(
                {cx + rx * c * std::cos(t) - ry * s * std::sin(t), cy + rx * s * std::cos(t) + ry * c * std::sin(t)});
        }
        at = to;
    }
    return pts;
}

double distanceToPath(const ScreenPoint& p, const std::vector<ScreenPoint>& path)
{
    double best = std::numeric_limits<double>::infinity();
    for (std::size_t i = 0; i + 1 < path.size(); ++i) {
        const double dx = path[i + 1].x - path[i].x, dy = path[i + 1].y - path[i].y, len2 = dx * dx + dy * dy;
        const double t =
            len2 > 0.0 ? std::clamp(((p.x - path[i].x) * dx + (p.y - path[i].y) * dy) / len2, 0.0, 1.0) : 0.0;
        best = std::min(best, std::hypot(path[i].x + t * dx - p.x, path[i].y + t * dy - p.y));
    }
    return best;
}

HostEntityRecording arcEntity(Adesk::UInt64 handle, const AcGeVector3d& normal, const AcGeVector3d& start, double sweep)
{
    HostRecordingDraw draw;
    draw.beginEntity(256, u"0", -1);
    draw.geometry().circularArc(AcGePoint3d(0, 0, 0), 1.0, normal, start, sweep);
    HostEntityRecording e;
    e.handle = AcDbHandle(handle);
    e.className = u"AcDbArc";
    e.primitives = draw.takePrimitives();
    return e;
}

// Unit arcs about the origin in planes facing each view, and away from it, either way round.
std::vector<HostEntityRecording> arcsFacingEveryView()
{
    const AcGeVector3d tilted = AcGeVector3d(1, -1, 1).normal();
    const struct {
        AcGeVector3d normal;
        AcGeVector3d start;
    } planes[] = {{{0, 0, 1}, {1, 0, 0}},
                  {{0, 0, -1}, {1, 0, 0}},
                  {{0, -1, 0}, {1, 0, 0}},
                  {{0, 1, 0}, {0, 0, 1}},
                  {{1, 0, 0}, {0, 1, 0}},
                  {{-1, 0, 0}, {0, 0, 1}},
                  {tilted, tilted.perpVector().normal()},
                  {-tilted, AcGeVector3d(1, 1, 0).normal()}};
    std::vector<HostEntityRecording> arcs;
    Adesk::UInt64 handle = 0x100;
    for (const auto& plane : planes)
        for (const double sweep : {kGiTestPi / 2.0, -kGiTestPi / 2.0, 3.5, -1.0})
            arcs.push_back(arcEntity(handle++, plane.normal, plane.start, sweep));
    return arcs;
}

TEST(GiSvg, ArcsTurnTheWayTheDrawingTurnsThemInEveryView)
{
    const std::vector<HostEntityRecording> arcs = arcsFacingEveryView();
    for (const HostView view : {HostView::kTop, HostView::kFront, HostView::kRight, HostView::kIso}) {
        SCOPED_TRACE(int(view));
        HostSvgOptions options;
        options.view = view;
        options.sizePx = 400;
        options.hasWindow = true;
        const double window[4] = {-2, -2, 2, 2}; // 100 pixels to the unit, the origin in the middle
        std::copy(window, window + 4, options.window);
        AcGeVector3d right, up;
        hostViewAxes(view, right, up);
        const auto onPicture = [&](const AcGePoint3d& p) {
            return ScreenPoint{(p.asVector().dotProduct(right) + 2.0) * 100.0,
                               (2.0 - p.asVector().dotProduct(up)) * 100.0};
        };
        const std::string svg = giSvgText(arcs, options);
        int checked = 0;
        for (const HostEntityRecording& e : arcs) {
            const HostPrimitive& p = e.primitives.at(0);
            if (std::fabs(p.normal.dotProduct(right.crossProduct(up))) < 0.1)
                continue; // seen edge-on: a line
            const std::string handle = e.handle.asHex();
            const std::vector<ScreenPoint> drawn = sampledArcPath(attribute(entityGroup(svg, handle), "d"));
            ASSERT_GT(drawn.size(), 1u) << handle << ": " << entityGroup(svg, handle);
            // Along the arc as recorded: centre + cos t start + sin t (normal x start).
            const AcGeVector3d side = p.normal.crossProduct(p.startVector);
            for (int i = 0; i <= 8; ++i) {
                const double t = p.sweep * i / 8.0;
                const ScreenPoint want = onPicture(p.points.front() + p.startVector * std::cos(t) + side * std::sin(t));
                EXPECT_LT(distanceToPath(want, drawn), 0.05)
                    << handle << " at " << t << ": " << entityGroup(svg, handle);
            }
            ++checked;
        }
        EXPECT_GE(checked, 16);
    }
}

} // namespace
