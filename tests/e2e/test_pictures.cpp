// End-to-end tests of the pictures `render` writes: colours that read on white, labels that do
// not collide, and sheets to scale whose PDF page is the paper (read back with poppler's pdfinfo).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "db/dbdatabase.h"
#include "db/dbents.h"
#include "db/dbsymtb.h"
#include "demo_drawing.h"
#include "process.h"

namespace fs = std::filesystem;

namespace {

DemoDrawing* gDemo = nullptr;
std::string gMetric; // a millimetre drawing: a line 2000 along x and one 1000 along y

void buildMetricDrawing(const std::string& file)
{
    AcDbDatabase db(true);
    acdbHostApplicationServices()->setWorkingDatabase(&db);
    db.setInsunits(4);
    AcDbBlockTable* table = nullptr;
    ASSERT_EQ(db.getBlockTable(table, AcDb::kForRead), Acad::eOk);
    AcDbBlockTableRecord* ms = nullptr;
    ASSERT_EQ(table->getAt(ACDB_MODEL_SPACE, ms, AcDb::kForWrite), Acad::eOk);
    table->close();
    for (AcDbLine* line : {new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(2000, 0, 0)),
                           new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(0, 1000, 0))}) {
        AcDbObjectId id;
        EXPECT_EQ(ms->appendAcDbEntity(id, line), Acad::eOk);
        line->close();
    }
    ms->close();
    ASSERT_EQ(db.saveAs(file.c_str()), Acad::eOk);
    acdbHostApplicationServices()->setWorkingDatabase(nullptr);
}

// The value of attribute `name` in the tag `tag` ("" when it has none).
std::string attribute(const std::string& tag, const std::string& name)
{
    const std::size_t at = tag.find(" " + name + "=\"");
    if (at == std::string::npos)
        return "";
    const std::size_t begin = at + name.size() + 3;
    return tag.substr(begin, tag.find('"', begin) - begin);
}

double number(const std::string& tag, const std::string& name)
{
    return std::strtod(attribute(tag, name).c_str(), nullptr);
}

// Every start tag of the element `name` (all elements for "").
std::vector<std::string> tags(const std::string& svg, const std::string& name = "")
{
    std::vector<std::string> found;
    for (std::size_t at = svg.find('<'); at != std::string::npos; at = svg.find('<', at + 1)) {
        const std::size_t end = svg.find('>', at);
        if (end == std::string::npos)
            break;
        const std::string tag = svg.substr(at, end - at + 1);
        if (tag.size() < 2 || tag[1] == '/' || tag[1] == '?' || tag[1] == '!')
            continue;
        const std::string element = tag.substr(1, tag.find_first_of(" />", 1) - 1);
        if (name.empty() || element == name)
            found.push_back(tag);
    }
    return found;
}

// Contrast against white as web accessibility guidelines define it, from "#rrggbb".
double contrastOnWhite(const std::string& hex)
{
    double luminance = 0.0;
    const double weights[3] = {0.2126, 0.7152, 0.0722};
    for (int i = 0; i < 3; ++i) {
        const double c = std::strtol(hex.substr(1 + 2 * i, 2).c_str(), nullptr, 16) / 255.0;
        luminance += weights[i] * (c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4));
    }
    return 1.05 / (luminance + 0.05);
}

// The colours things are drawn in: every stroke, and every fill but a rectangle's (the paper,
// the label boxes, the title block and the scale bar's parts are backgrounds).
std::map<std::string, std::string> drawnColours(const std::string& svg)
{
    std::map<std::string, std::string> colours; // colour -> a tag that uses it
    for (const std::string& tag : tags(svg)) {
        const bool isRect = tag.compare(0, 5, "<rect") == 0;
        for (const char* paint : {"stroke", "fill"}) {
            const std::string value = attribute(tag, paint);
            if (value.size() == 7 && value[0] == '#' && !(isRect && std::string(paint) == "fill"))
                colours.emplace(value, tag.substr(0, 120));
        }
    }
    return colours;
}

struct Box {
    double x, y, w, h;
};

std::vector<Box> labelBoxes(const std::string& svg)
{
    std::vector<Box> boxes;
    for (const std::string& tag : tags(svg, "rect"))
        if (attribute(tag, "class") == "label-box")
            boxes.push_back({number(tag, "x"), number(tag, "y"), number(tag, "width"), number(tag, "height")});
    return boxes;
}

bool overlap(const Box& a, const Box& b)
{
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

class PicturesTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        gDemo = new DemoDrawing;
        MakeDemoDrawing("ducthost-pictures", *gDemo);
        if (HasFatalFailure())
            return;
        gMetric = gDemo->dir + "/metric.drw";
        buildMetricDrawing(gMetric);
    }
    static void TearDownTestSuite()
    {
        RemoveDemoDrawing(*gDemo);
        delete gDemo;
        gDemo = nullptr;
    }

    static std::string path(const std::string& name) { return gDemo->dir + "/" + name; }
    static std::string designApp() { return ducttest::programFolder() + "/designapp.so"; }

    // Renders and returns the file's text; the render must succeed.
    static std::string render(const std::string& out, std::vector<std::string> extra, const std::string& drawing = "")
    {
        std::vector<std::string> args = {"--load", designApp(), "render", drawing.empty() ? gDemo->drawing : drawing,
                                         "-o",     out};
        args.insert(args.end(), extra.begin(), extra.end());
        const ProcessResult r = runDucthost(args);
        EXPECT_EQ(r.exitCode, 0) << r.err;
        EXPECT_EQ(r.err, "");
        return ducttest::fileBytes(out);
    }
};

const char* const kViews[] = {"top", "front", "right", "iso"};

TEST_F(PicturesTest, EveryColourDrawnReadsOnWhite)
{
    std::vector<std::pair<std::string, std::string>> pictures; // name, SVG
    for (const char* view : kViews)
        pictures.emplace_back(
            view, render(path(std::string("colours-") + view + ".svg"), {"--view", view, "--labels", "--legend"}));
    pictures.emplace_back(
        "sheet", render(path("colours-sheet.svg"), {"--sheet", "A3", "--landscape", "--scale", "1:48", "--labels"}));
    std::set<std::string> all;
    for (const auto& [name, svg] : pictures) {
        SCOPED_TRACE(name);
        const std::map<std::string, std::string> colours = drawnColours(svg);
        EXPECT_GT(colours.size(), 4u);
        for (const auto& [colour, tag] : colours) {
            EXPECT_GE(contrastOnWhite(colour), 3.0) << colour << " in " << tag;
            all.insert(colour);
        }
    }
    // The tags' layer is yellow: drawn, darkened. On the dark background it is yellow itself.
    EXPECT_EQ(all.count("#ffff00"), 0u);
    EXPECT_EQ(all.count("#9a9a00"), 1u);
    const std::string dark = render(path("colours-dark.svg"), {"--background", "dark", "--labels", "--legend"});
    EXPECT_EQ(drawnColours(dark).count("#ffff00"), 1u);
    EXPECT_EQ(attribute(tags(dark, "rect").at(0), "fill"), "#000000");
}

TEST_F(PicturesTest, LabelBoxesDoNotOverlap)
{
    int leaders = 0;
    for (const char* view : kViews) {
        for (const char* size : {"1024", "300"}) {
            SCOPED_TRACE(std::string(view) + " at " + size);
            const std::string svg = render(path(std::string("labels-") + view + size + ".svg"),
                                           {"--view", view, "--size", size, "--labels"});
            const std::vector<Box> boxes = labelBoxes(svg);
            // In the picture: a picture too low for its labels grows above and below its drawing.
            Box picture{};
            ASSERT_EQ(std::sscanf(attribute(tags(svg, "svg").at(0), "viewBox").c_str(), "%lf %lf %lf %lf", &picture.x,
                                  &picture.y, &picture.w, &picture.h),
                      4);
            EXPECT_EQ(picture.w, std::stod(size));
            EXPECT_GT(boxes.size(), 10u);
            for (std::size_t i = 0; i < boxes.size(); ++i) {
                EXPECT_GE(boxes[i].x, picture.x);
                EXPECT_GE(boxes[i].y, picture.y);
                EXPECT_LE(boxes[i].x + boxes[i].w, picture.x + picture.w);
                EXPECT_LE(boxes[i].y + boxes[i].h, picture.y + picture.h);
                for (std::size_t j = 0; j < i; ++j)
                    EXPECT_FALSE(overlap(boxes[i], boxes[j])) << "label boxes " << i << " and " << j;
            }
            // A moved label's leader starts at the point on the geometry its label names.
            const std::vector<std::string> groups = tags(svg, "g");
            std::map<std::string, std::string> anchorOf;
            for (const std::string& g : groups)
                if (attribute(g, "class") == "label")
                    anchorOf[attribute(g, "data-handle")] = attribute(g, "data-anchor");
            EXPECT_EQ(anchorOf.size(), boxes.size());
            for (const std::string& line : tags(svg, "line")) {
                if (attribute(line, "class") != "leader")
                    continue;
                ++leaders;
                bool fromAnAnchor = false;
                for (const auto& [handle, anchor] : anchorOf)
                    fromAnAnchor = fromAnAnchor || anchor == attribute(line, "x1") + "," + attribute(line, "y1");
                EXPECT_TRUE(fromAnAnchor) << line;
            }
        }
    }
    EXPECT_GT(leaders, 0) << "the small pictures crowd some labels off their points";
    const std::vector<Box> sheet =
        labelBoxes(render(path("labels-sheet.svg"), {"--sheet", "A4", "--scale", "1:60", "--labels"}));
    EXPECT_GT(sheet.size(), 10u);
    for (std::size_t i = 0; i < sheet.size(); ++i)
        for (std::size_t j = 0; j < i; ++j)
            EXPECT_FALSE(overlap(sheet[i], sheet[j])) << "sheet label boxes " << i << " and " << j;
}

TEST_F(PicturesTest, ASheetPdfPageIsThePaper)
{
    const struct {
        const char* sheet;
        bool landscape;
        double widthPt, heightPt;
    } cases[] = {{"A4", false, 595.276, 841.89}, {"A3", true, 1190.55, 841.89},   {"A2", false, 1190.55, 1683.78},
                 {"A1", true, 2383.94, 1683.78}, {"A0", false, 2383.94, 3370.39}, {"letter", false, 612, 792},
                 {"tabloid", true, 1224, 792}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.sheet) + (c.landscape ? " landscape" : ""));
        const std::string pdf = path(std::string("sheet-") + c.sheet + ".pdf");
        std::vector<std::string> args = {"--sheet", c.sheet, "--scale", "1:100"};
        if (c.landscape)
            args.push_back("--landscape");
        render(pdf, args);
        const ProcessResult info = runProcess("pdfinfo", {pdf});
        ASSERT_EQ(info.exitCode, 0) << "pdfinfo (poppler-utils, installed by the project's run script): " << info.err;
        const std::size_t at = info.out.find("Page size:");
        ASSERT_NE(at, std::string::npos) << info.out;
        double w = 0, h = 0;
        ASSERT_EQ(std::sscanf(info.out.c_str() + at, "Page size: %lf x %lf pts", &w, &h), 2) << info.out;
        EXPECT_NEAR(w, c.widthPt, 0.01);
        EXPECT_NEAR(h, c.heightPt, 0.01);
        EXPECT_NE(info.out.find("Pages:           1"), std::string::npos) << info.out;
    }
}

TEST_F(PicturesTest, ASheetDrawsToScaleWithTitleBlockAndScaleBar)
{
    const std::string svg =
        render(path("metric-sheet.svg"), {"--sheet", "A4", "--landscape", "--scale", "1:20"}, gMetric);
    const std::string root = tags(svg, "svg").at(0);
    EXPECT_EQ(attribute(root, "width"), "297mm");
    EXPECT_EQ(attribute(root, "height"), "210mm");
    // 2000 mm at 1:20 is 100 mm of paper, and 1000 mm is 50: at 96 user units to the inch.
    std::vector<double> lengths;
    for (const std::string& tag : tags(svg, "polyline")) {
        double x0, y0, x1, y1;
        ASSERT_EQ(std::sscanf(attribute(tag, "points").c_str(), "%lf,%lf %lf,%lf", &x0, &y0, &x1, &y1), 4) << tag;
        lengths.push_back(std::hypot(x1 - x0, y1 - y0));
    }
    std::sort(lengths.begin(), lengths.end());
    ASSERT_EQ(lengths.size(), 2u);
    EXPECT_NEAR(lengths[0], 50.0 * 96.0 / 25.4, 1e-3);
    EXPECT_NEAR(lengths[1], 100.0 * 96.0 / 25.4, 1e-3);
    // The scale bar: 80 mm of paper at most is 1.6 m at 1:20, so a metre in five parts.
    for (const char* words :
         {">metric<", ">1:20<", ">millimetres<", ">A4 landscape<", ">top<", "class=\"scale-bar\"", ">0.2<", ">1 m<"})
        EXPECT_NE(svg.find(words), std::string::npos) << words;
    // And the bar is that metre at the scale: 50 mm of paper.
    const std::size_t bar = svg.find("class=\"scale-bar\"");
    double barWidth = 0.0;
    for (const std::string& tag : tags(svg.substr(bar, svg.find("</g>", bar) - bar), "rect"))
        barWidth += number(tag, "width");
    EXPECT_NEAR(barWidth, 50.0 * 96.0 / 25.4, 1e-3);
    // The date is today's, as year-month-day.
    const std::size_t date = svg.find(">DATE<");
    ASSERT_NE(date, std::string::npos);
    const std::size_t value = svg.find('>', svg.find("<text", date)) + 1;
    int y = 0, m = 0, d = 0;
    EXPECT_EQ(std::sscanf(svg.c_str() + value, "%4d-%2d-%2d<", &y, &m, &d), 3);
    EXPECT_GE(y, 2024);

    // Inches: an architect's scale shows as typed, with its ratio.
    const std::string imperial =
        render(path("imperial-sheet.svg"), {"--sheet", "A3", "--landscape", "--scale", "1/4\"=1'-0\""});
    for (const char* words : {">1/4&quot; = 1&#39;-0&quot; (1:48)<", ">inches<", ">demo<", " ft<"})
        EXPECT_NE(imperial.find(words), std::string::npos) << words;
}

TEST_F(PicturesTest, ADrawingThatDoesNotFitTheSheetIsRefusedWithTheScaleThatFits)
{
    const std::string out = path("too-large.pdf");
    const ProcessResult r = runDucthost({"render", gDemo->drawing, "-o", out, "--sheet", "A4", "--scale", "1:20"});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_FALSE(fileExists(out)) << "nothing written";
    const std::size_t at = r.err.find("; 1:");
    ASSERT_NE(at, std::string::npos) << r.err;
    EXPECT_EQ(r.err.compare(0, 10 + gDemo->drawing.size(), "ducthost: " + gDemo->drawing), 0) << r.err;
    EXPECT_NE(r.err.find("A4 portrait"), std::string::npos) << r.err;
    const long fits = std::strtol(r.err.c_str() + at + 4, nullptr, 10);
    ASSERT_GT(fits, 20);
    EXPECT_EQ(
        runDucthost({"render", gDemo->drawing, "-o", out, "--sheet", "A4", "--scale", "1:" + std::to_string(fits)})
            .exitCode,
        0)
        << "the scale named fits";
    EXPECT_EQ(
        runDucthost({"render", gDemo->drawing, "-o", out, "--sheet", "A4", "--scale", "1:" + std::to_string(fits - 1)})
            .exitCode,
        1);
}

TEST_F(PicturesTest, SheetAndScaleArgumentsAreStrict)
{
    const std::string out = path("strict.svg");
    const struct {
        std::vector<std::string> args;
        const char* mustSay;
    } refused[] = {
        {{"--sheet", "A4", "--scale", "1:0"}, "above zero"},
        {{"--sheet", "A4", "--scale", "0:1"}, "above zero"},
        {{"--sheet", "A4", "--scale", "-1:50"}, "is not a scale"},
        {{"--sheet", "A4", "--scale", "1:50:2"}, "is not a scale"},
        {{"--sheet", "A4", "--scale", "1e3:1"}, "is not a scale"},
        {{"--sheet", "A4", "--scale", "fifty"}, "is not a scale"},
        {{"--sheet", "A4", "--scale", "1/4=1'-0\""}, "paper side must be inches"},
        {{"--sheet", "A4", "--scale", "1/0\"=1'-0\""}, "paper side must be inches"},
        {{"--sheet", "A4", "--scale", "1/4\"=1"}, "feet and inches"},
        {{"--sheet", "A4", "--scale", "1/4\"=0'"}, "above zero"},
        {{"--sheet", "B5", "--scale", "1:50"}, "A4|A3|A2|A1|A0|letter|tabloid"},
        {{"--sheet", "A4"}, "--scale"},
        {{"--scale", "1:50"}, "--sheet"},
        {{"--landscape"}, "--sheet"},
        {{"--sheet", "A4", "--scale", "1:500", "--size", "300"}, "--size"},
        {{"--sheet", "A4", "--scale", "1:500", "--legend"}, "--legend"},
        {{"--sheet", "A4", "--scale", "1:500", "--background", "dark"}, "--background"},
        {{"--background", "grey"}, "--background"},
    };
    for (const auto& c : refused) {
        std::vector<std::string> args = {"render", gDemo->drawing, "-o", out};
        args.insert(args.end(), c.args.begin(), c.args.end());
        SCOPED_TRACE(args.back());
        const ProcessResult r = runDucthost(args);
        EXPECT_EQ(r.exitCode, 2) << r.err;
        EXPECT_NE(r.err.find(c.mustSay), std::string::npos) << r.err;
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << "one line: " << r.err;
    }
    EXPECT_FALSE(fileExists(out));
    const struct {
        const char* scale;
        const char* shown;
    } accepted[] = {{"1:500", ">1:500<"},          {"1:12.5", ">1:12.5<"},       {"1/8\"=1'-0\"", "(1:96)<"},
                    {"1/8\" = 1'-0\"", "(1:96)<"}, {"1-1/2\"=1'-0\"", "(1:8)<"}, {"1\"=20'", "(1:240)<"},
                    {"3/32\"=1'-0\"", "(1:128)<"}, {"1\"=100\"", "(1:100)<"}};
    for (const auto& c : accepted) {
        SCOPED_TRACE(c.scale);
        const std::string svg = render(out, {"--sheet", "A0", "--scale", c.scale}, gMetric);
        EXPECT_NE(svg.find(c.shown), std::string::npos);
    }
}

} // namespace
