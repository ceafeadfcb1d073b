// End-to-end tests of ducthost: the built program run as a process on a small drawing of host
// entities made here, checking outputs, JSON shapes, files written, and the failures.
#include <gtest/gtest.h>
#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "brep/dbsol3d.h"
#include "db/dbdatabase.h"
#include "db/dbents.h"
#include "db/dbsymtb.h"
#include "process.h"
#include "test_files.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

const char16_t kText[] = u"Z\u00fcrich \u20ac 5\u00b0"; // Zürich € 5°
// A hex escape takes in every hex digit that follows it, so these rely on the next character being
// no such digit: after \xbc comes 'r', after \xac a space. The euro sign takes three bytes, the
// other two special characters two each.
const char kTextUtf8[] = "Z\xc3\xbcrich \xe2\x82\xac 5\xc2\xb0";

// The drawing every test reads, made once: a line on layer DUCT, a circle, a closed polyline,
// a text with characters outside ASCII, a 2 x 3 x 4 box solid and a sphere of radius 1.5.
struct Sample {
    std::string dir;
    std::string drawing;
    std::string notDrawing;
    std::string line, circle, polyline, text, solid, sphere; // handles
    std::vector<std::string> others;                         // the other host entity classes, in drawing order
};

// Set in SetUpTestSuite and deleted in TearDownTestSuite. s() dereferences it without a check, so
// it may be used only from within a test of this suite.
Sample* gSample = nullptr;

// Appends the entity to the open model space, closes it and returns its handle as hex text. Finish
// setting the entity up before this call, because it is closed on return. The check is an EXPECT
// since gtest's ASSERT macros can't be used in a function that returns a value.
std::string appendEntity(AcDbBlockTableRecord* modelSpace, AcDbEntity* ent)
{
    AcDbObjectId id;
    EXPECT_EQ(modelSpace->appendAcDbEntity(id, ent), Acad::eOk);
    const std::string handle = id.handle().asHex();
    ent->close();
    return handle;
}

// A new drawing with model space open for `fill`, saved to `file`.
template <typename Fill>
void saveDrawingOf(const std::string& file, Fill fill)
{
    // The constructor argument true asks for a database with its default contents, which is where
    // the block table and the model space record opened below come from.
    AcDbDatabase db(true);
    AcDbBlockTable* table = nullptr;
    ASSERT_EQ(db.getBlockTable(table, AcDb::kForRead), Acad::eOk);
    AcDbBlockTableRecord* ms = nullptr;
    ASSERT_EQ(table->getAt(ACDB_MODEL_SPACE, ms, AcDb::kForWrite), Acad::eOk);
    // The table is needed only to find model space, so it is closed as soon as the record is open.
    // The record in turn is closed before saveAs, after `fill` has added its entities.
    table->close();
    fill(ms);
    ms->close();
    ASSERT_EQ(db.saveAs(file.c_str()), Acad::eOk);
}

void buildSample(Sample& s)
{
    AcDbDatabase db(true);
    acdbHostApplicationServices()->setWorkingDatabase(&db);
    db.setLayerColor(u"DUCT", 3);
    AcDbBlockTable* table = nullptr;
    ASSERT_EQ(db.getBlockTable(table, AcDb::kForRead), Acad::eOk);
    AcDbBlockTableRecord* ms = nullptr;
    ASSERT_EQ(table->getAt(ACDB_MODEL_SPACE, ms, AcDb::kForWrite), Acad::eOk);
    table->close();

    auto* line = new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(10, 0, 0));
    line->setLayer(u"DUCT");
    s.line = appendEntity(ms, line);
    s.circle = appendEntity(ms, new AcDbCircle(AcGePoint3d(20, 0, 0), AcGeVector3d::kZAxis, 5.0));
    auto* pline = new AcDbPolyline();
    pline->addVertexAt(0, AcGePoint2d(30, 0));
    pline->addVertexAt(1, AcGePoint2d(40, 0));
    pline->addVertexAt(2, AcGePoint2d(40, 10));
    pline->setClosed(true);
    s.polyline = appendEntity(ms, pline);
    s.text = appendEntity(ms, new AcDbText(AcGePoint3d(0, 20, 0), kText, AcDbObjectId::kNull, 2.5));
    auto* box = new AcDb3dSolid();
    ASSERT_EQ(box->createBox(2, 3, 4), Acad::eOk);
    s.solid = appendEntity(ms, box);
    auto* ball = new AcDb3dSolid();
    ASSERT_EQ(ball->createSphere(1.5), Acad::eOk);
    s.sphere = appendEntity(ms, ball);
    // The rest of the host's entity classes, so that render and export meet every one of them.
    s.others.push_back(appendEntity(ms, new AcDbPoint(AcGePoint3d(50, 0, 0))));
    s.others.push_back(appendEntity(ms, new AcDbFace(AcGePoint3d(50, 10, 0), AcGePoint3d(55, 10, 0),
                                                     AcGePoint3d(55, 15, 1), AcGePoint3d(50, 15, 1))));
    s.others.push_back(appendEntity(ms, new AcDbArc(AcGePoint3d(60, 0, 0), 4.0, 0.0, 2.0)));
    s.others.push_back(
        appendEntity(ms, new AcDbEllipse(AcGePoint3d(70, 0, 0), AcGeVector3d::kZAxis, AcGeVector3d(6, 0, 0), 0.5)));
    AcGePoint3dArray fit;
    for (const AcGePoint3d& p : {AcGePoint3d(80, 0, 0), AcGePoint3d(85, 5, 0), AcGePoint3d(90, 0, 0)})
        fit.append(p);
    s.others.push_back(appendEntity(ms, new AcDbSpline(fit)));
    auto* leader = new AcDbLeader();
    leader->appendVertex(AcGePoint3d(95, 0, 0));
    leader->appendVertex(AcGePoint3d(100, 5, 0));
    leader->appendVertex(AcGePoint3d(105, 5, 0));
    s.others.push_back(appendEntity(ms, leader));
    ms->close();

    ASSERT_EQ(db.saveAs(s.drawing.c_str()), Acad::eOk);
    acdbHostApplicationServices()->setWorkingDatabase(nullptr);
}

class DucthostTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        gSample = new Sample;
        // mkdtemp replaces the XXXXXX in place, so this has to be a writable array and not a
        // pointer to a literal.
        char dirTemplate[] = "/tmp/ducthost-e2e-XXXXXX";
        ASSERT_NE(::mkdtemp(dirTemplate), nullptr);
        gSample->dir = dirTemplate;
        gSample->drawing = gSample->dir + "/sample.drw";
        gSample->notDrawing = gSample->dir + "/notes.drw";
        // Plain text under a drawing's file ending: the name gives no hint, so the command has to
        // reject the file by what is in it.
        std::FILE* f = std::fopen(gSample->notDrawing.c_str(), "w");
        ASSERT_NE(f, nullptr);
        std::fputs("these are notes, not a drawing\n", f);
        std::fclose(f);
        buildSample(*gSample);
    }
    static void TearDownTestSuite()
    {
        // With an error_code, remove_all reports a failure through ec instead of throwing, so a
        // folder that can't be removed doesn't break the end of the run.
        std::error_code ec;
        fs::remove_all(gSample->dir, ec);
        delete gSample;
        gSample = nullptr;
    }

    const Sample& s() const { return *gSample; }
    std::string path(const std::string& name) const { return s().dir + "/" + name; }

    static ProcessResult ducthost(const std::vector<std::string>& args)
    {
        return runProcess(ducttest::programFolder() + "/ducthost", args);
    }
    // Runs a command that must succeed and print JSON.
    static json ducthostJson(const std::vector<std::string>& args)
    {
        const ProcessResult r = ducthost(args);
        EXPECT_EQ(r.exitCode, 0) << r.err;
        EXPECT_TRUE(json::accept(r.out)) << r.out;
        return json::accept(r.out) ? json::parse(r.out) : json();
    }
    static std::vector<std::vector<double>> pointsOf(const json& j)
    {
        return j.get<std::vector<std::vector<double>>>();
    }
    json primitivesOf(const std::string& file, const std::string& handle) const
    {
        const json d = ducthostJson({"draw", file, "--handle", handle, "--json"});
        return d["entities"].at(0)["primitives"];
    }
};

// Compares per axis with a tolerance of 1e-9, and a point without exactly three coordinates
// matches nothing. The tolerance matters after a rotation: turning (20, 0, 0) by 90 degrees can
// leave x at about 1.2e-15 instead of 0.
bool samePoint(const std::vector<double>& a, const std::vector<double>& b)
{
    return a.size() == 3 && b.size() == 3 && std::fabs(a[0] - b[0]) < 1e-9 && std::fabs(a[1] - b[1]) < 1e-9 &&
           std::fabs(a[2] - b[2]) < 1e-9;
}

// Looks for the point anywhere in the list, so callers don't depend on the order in which snap or
// grip points are printed.
bool containsPoint(const std::vector<std::vector<double>>& pts, const std::vector<double>& p)
{
    for (const auto& q : pts)
        if (samePoint(q, p))
            return true;
    return false;
}

// Counts newline characters, so a last line without one is not counted. A check for one line of
// error text therefore also requires that the line is terminated.
int lineCount(const std::string& text)
{
    int n = 0;
    for (char c : text)
        n += c == '\n';
    return n;
}

// ---- reading -----------------------------------------------------------------------------

TEST_F(DucthostTest, InfoCountsEachClassAndShowsHeader)
{
    const json info = ducthostJson({"info", s().drawing, "--json"});
    ASSERT_TRUE(info.contains("header"));
    for (const char* var : {"LUNITS", "LUPREC", "INSUNITS"})
        EXPECT_TRUE(info["header"].contains(var)) << var;
    std::map<std::string, int> counts;
    for (const json& c : info["classes"]) {
        for (const char* key : {"name", "dxfName", "count", "proxy"})
            EXPECT_TRUE(c.contains(key)) << key;
        // A proxy stands in for an object whose class isn't loaded. The sample is made of the
        // host's own classes, so none may be reported as one.
        EXPECT_FALSE(c["proxy"].get<bool>());
        counts[c["name"].get<std::string>()] = c["count"].get<int>();
    }
    // operator[] on the map gives 0 for a class that was not reported, so an absent class fails
    // its comparison here instead of throwing.
    EXPECT_EQ(counts["AcDbLine"], 1);
    EXPECT_EQ(counts["AcDbCircle"], 1);
    EXPECT_EQ(counts["AcDbPolyline"], 1);
    EXPECT_EQ(counts["AcDbText"], 1);
    // The box and the sphere are both of this class.
    EXPECT_EQ(counts["AcDb3dSolid"], 2);
    EXPECT_TRUE(info["proxies"].empty());

    const ProcessResult text = ducthost({"info", s().drawing});
    EXPECT_EQ(text.exitCode, 0);
    EXPECT_NE(text.out.find("AcDbCircle"), std::string::npos);
}

TEST_F(DucthostTest, ListIsEachEntitysListInModelSpaceOrder)
{
    const ProcessResult all = ducthost({"list", s().drawing});
    ASSERT_EQ(all.exitCode, 0) << all.err;
    std::string joined;
    // Must name the handles in the order buildSample appends them, with the others last. An entity
    // added to the sample but not to this list makes the comparison below fail.
    std::vector<std::string> handles = {s().line, s().circle, s().polyline, s().text, s().solid, s().sphere};
    handles.insert(handles.end(), s().others.begin(), s().others.end());
    for (const std::string& h : handles) {
        const ProcessResult one = ducthost({"list", s().drawing, "--handle", h});
        ASSERT_EQ(one.exitCode, 0) << one.err;
        EXPECT_FALSE(one.out.empty()) << h;
        joined += one.out;
    }
    // Exact equality means that the full listing is nothing but the single listings one after
    // another: no heading, separator or total may appear in one and not in the other.
    EXPECT_EQ(all.out, joined);
    EXPECT_NE(ducthost({"list", s().drawing, "--handle", s().line}).out.find("DUCT"), std::string::npos);
}

TEST_F(DucthostTest, DrawRecordsPrimitivesWithTraits)
{
    const json d = ducthostJson({"draw", s().drawing, "--json"});
    // The 6 are the entities with a handle field of their own in Sample. The rest are counted from
    // `others`, so adding to that list needs no change here.
    ASSERT_EQ(d["entities"].size(), 6u + s().others.size());
    for (const json& e : d["entities"]) {
        for (const char* key : {"handle", "class", "primitives"})
            EXPECT_TRUE(e.contains(key)) << key;
        for (const json& p : e["primitives"])
            for (const char* key : {"kind", "color", "layer", "points"})
                EXPECT_TRUE(p.contains(key)) << key;
    }

    const json line = primitivesOf(s().drawing, s().line);
    ASSERT_EQ(line.size(), 1u);
    EXPECT_EQ(line[0]["kind"], "polyline");
    EXPECT_EQ(line[0]["layer"], "DUCT");
    const auto linePts = pointsOf(line[0]["points"]);
    ASSERT_EQ(linePts.size(), 2u);
    EXPECT_TRUE(samePoint(linePts[0], {0, 0, 0}));
    EXPECT_TRUE(samePoint(linePts[1], {10, 0, 0}));

    const json circle = primitivesOf(s().drawing, s().circle);
    ASSERT_EQ(circle.size(), 1u);
    EXPECT_EQ(circle[0]["kind"], "circle");
    EXPECT_DOUBLE_EQ(circle[0]["radius"].get<double>(), 5.0);
    EXPECT_TRUE(samePoint(pointsOf(circle[0]["points"]).at(0), {20, 0, 0}));

    bool sawText = false;
    // The flag is gathered over the primitives instead of asking for exactly one, so the entity
    // may be drawn with further primitives beside its text.
    for (const json& p : primitivesOf(s().drawing, s().text))
        sawText |= p["kind"] == "text" && p["text"] == kTextUtf8;
    EXPECT_TRUE(sawText) << "the text must come out as UTF-8";
}

struct SnapCase {
    const char* entity; // "line" or "circle"
    const char* mode;
    std::vector<std::vector<double>> expected;
};

TEST_F(DucthostTest, SnapGivesTheModesPoints)
{
    const std::vector<SnapCase> cases = {
        {"line", "end", {{0, 0, 0}, {10, 0, 0}}},
        {"line", "mid", {{5, 0, 0}}},
        {"circle", "center", {{20, 0, 0}}},
        {"circle", "quadrant", {{25, 0, 0}, {20, 5, 0}, {15, 0, 0}, {20, -5, 0}}},
    };
    for (const SnapCase& c : cases) {
        // The name is wrapped in a std::string so that == compares characters. Comparing two const
        // char pointers would compare addresses.
        const std::string handle = std::string(c.entity) == "line" ? s().line : s().circle;
        const json j = ducthostJson({"snap", s().drawing, "--handle", handle, "--mode", c.mode, "--json"});
        EXPECT_EQ(j["handle"], handle);
        EXPECT_EQ(j["mode"], c.mode);
        const auto pts = pointsOf(j["points"]);
        // The count and the search below work together: since the expected points differ from each
        // other, equal counts and each one found leave no room for an extra point.
        EXPECT_EQ(pts.size(), c.expected.size()) << c.entity << " " << c.mode;
        for (const auto& p : c.expected)
            EXPECT_TRUE(containsPoint(pts, p)) << c.entity << " " << c.mode;
    }
}

TEST_F(DucthostTest, GripsListTheEntitysGripPoints)
{
    const json j = ducthostJson({"grips", s().drawing, "--handle", s().line, "--json"});
    EXPECT_EQ(j["handle"], s().line);
    // The mode belongs to the output of snap, and grips must not carry it.
    EXPECT_FALSE(j.contains("mode"));
    const auto pts = pointsOf(j["points"]);
    EXPECT_TRUE(containsPoint(pts, {0, 0, 0}));
    EXPECT_TRUE(containsPoint(pts, {10, 0, 0}));

    const ProcessResult text = ducthost({"grips", s().drawing, "--handle", s().line});
    EXPECT_EQ(text.exitCode, 0);
    // The text form prints one line per grip and nothing else, so its line count must equal the
    // number of points in the JSON.
    EXPECT_EQ(lineCount(text.out), static_cast<int>(pts.size()));
}

TEST_F(DucthostTest, DumpShowsEveryRecordWithItsItems)
{
    // dump prints JSON without being asked for it, so no --json is passed here.
    const json d = ducthostJson({"dump", s().drawing});
    ASSERT_TRUE(d["objects"].is_array());
    bool sawLine = false;
    for (const json& o : d["objects"]) {
        for (const char* key : {"handle", "class", "owner", "proxy", "items"})
            ASSERT_TRUE(o.contains(key)) << key;
        for (const json& item : o["items"]) {
            EXPECT_TRUE(item.contains("type"));
            EXPECT_TRUE(item.contains("value"));
        }
        if (o["handle"] == s().line) {
            sawLine = true;
            EXPECT_EQ(o["class"], "AcDbLine");
            // The items don't say which end of the line they are, so the values of type point3d
            // are collected and both ends are looked for among them.
            std::vector<std::vector<double>> points;
            for (const json& item : o["items"])
                if (item["type"] == "point3d")
                    points.push_back(item["value"].get<std::vector<double>>());
            EXPECT_TRUE(containsPoint(points, {0, 0, 0}));
            EXPECT_TRUE(containsPoint(points, {10, 0, 0}));
        }
    }
    EXPECT_TRUE(sawLine);

    const json one = ducthostJson({"dump", s().drawing, "--handle", s().text});
    ASSERT_EQ(one["objects"].size(), 1u);
    bool sawText = false;
    for (const json& item : one["objects"][0]["items"])
        sawText |= item["type"] == "string" && item["value"] == kTextUtf8;
    EXPECT_TRUE(sawText);
}

TEST_F(DucthostTest, AuditIsCleanAndChecksTheSolid)
{
    const ProcessResult text = ducthost({"audit", s().drawing});
    EXPECT_EQ(text.exitCode, 0) << text.out << text.err;

    const json j = ducthostJson({"audit", s().drawing, "--json"});
    EXPECT_TRUE(j["clean"].get<bool>());
    EXPECT_TRUE(j["problems"].empty());
    std::map<std::string, double> volumes;
    for (const json& b : j["bodies"]) {
        EXPECT_TRUE(b["valid"].get<bool>());
        volumes[b["handle"].get<std::string>()] = b["volume"].get<double>();
    }
    // One entry for the box and one for the sphere. The face has a 3-D shape for export but is not
    // listed as a body by audit.
    ASSERT_EQ(volumes.size(), 2u);
    EXPECT_NEAR(volumes[s().solid], 24.0, 1e-6);
    // 4/3 * pi * 1.5^3 is about 14.137. The tolerance is wider than for the box, whose flat sides
    // give a volume of exactly 24 to compare with.
    EXPECT_NEAR(volumes[s().sphere], 4.0 / 3.0 * M_PI * 1.5 * 1.5 * 1.5, 1e-3);
}

TEST_F(DucthostTest, OpensWithoutTheEnabler)
{
    // The option stands before the command name. The sample needs no plug-in to open, so the list
    // of modules is empty while the classes are still reported.
    const json info = ducthostJson({"--no-enabler", "info", s().drawing, "--json"});
    EXPECT_TRUE(info["modules"].empty());
    EXPECT_FALSE(info["classes"].empty());
}

// ---- pictures and exports ------------------------------------------------------------------

TEST_F(DucthostTest, RenderWritesSvgForEveryViewThatRsvgTurnsIntoPng)
{
    for (const char* view : {"top", "front", "right", "iso"}) {
        const std::string svg = path(std::string("plan-") + view + ".svg");
        const ProcessResult r = ducthost({"render", s().drawing, "-o", svg, "--view", view, "--size", "400"});
        ASSERT_EQ(r.exitCode, 0) << r.err;
        const std::string content = ducttest::fileBytes(svg);
        EXPECT_NE(content.find("<svg"), std::string::npos) << view;
        EXPECT_NE(content.find(s().circle), std::string::npos) << view;
        const std::string png = path(std::string("plan-") + view + ".png");
        const ProcessResult conv = runProcess("rsvg-convert", {"-o", png, svg});
        EXPECT_EQ(conv.exitCode, 0) << view << ": " << conv.err;
        EXPECT_EQ(ducttest::fileBytes(png).substr(0, 4), "\x89PNG") << view;
    }
}

TEST_F(DucthostTest, RenderWritesPngThroughTheSvg)
{
    const std::string png = path("direct.png");
    const ProcessResult r = ducthost({"render", s().drawing, "-o", png});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(ducttest::fileBytes(png).substr(0, 4), "\x89PNG");
    EXPECT_FALSE(fileExists(png + ".svg"));
    for (const auto& entry : fs::directory_iterator(s().dir))
        EXPECT_EQ(entry.path().filename().string().find(".tmp-"), std::string::npos) << entry.path();
}

TEST_F(DucthostTest, RenderDrawsTheChosenPartInAFixedWindowWithLabelsAndLegend)
{
    const auto render = [&](const std::string& name, std::vector<std::string> extra) {
        const std::string svg = path(name);
        std::vector<std::string> args = {"render", s().drawing, "-o", svg};
        args.insert(args.end(), extra.begin(), extra.end());
        const ProcessResult r = ducthost(args);
        EXPECT_EQ(r.exitCode, 0) << name << ": " << r.err;
        return ducttest::fileBytes(svg);
    };
    const auto groups = [](const std::string& svg) {
        std::vector<std::string> handles;
        for (std::size_t at = svg.find("<g data-handle=\""); at != std::string::npos;
             at = svg.find("<g data-handle=\"", at + 1))
            handles.push_back(svg.substr(at + 16, svg.find('"', at + 16) - at - 16));
        return handles;
    };
    const auto groupOf = [](const std::string& svg, const std::string& handle) {
        const std::size_t at = svg.find("<g data-handle=\"" + handle + "\"");
        return at == std::string::npos ? std::string() : svg.substr(at, svg.find("</g>", at) - at);
    };
    EXPECT_EQ(groups(render("two.svg", {"--handle", s().line + "," + s().circle})),
              (std::vector<std::string>{s().line, s().circle}));
    EXPECT_EQ(groups(render("duct.svg", {"--layers", "DUCT"})), std::vector<std::string>{s().line});

    // The same window, the same place for the line, whatever else is drawn.
    const std::string window = "-5,-10,45,30";
    const std::string all = render("window-all.svg", {"--window", window});
    const std::string one = render("window-one.svg", {"--window", window, "--handle", s().line});
    EXPECT_FALSE(groupOf(one, s().line).empty());
    EXPECT_EQ(groupOf(all, s().line), groupOf(one, s().line));
    EXPECT_NE(all.find("viewBox=\"0 0 1024 819.2\""), std::string::npos) << "the window's shape";

    const std::string extras = render("extras.svg", {"--labels", "--legend"});
    for (const std::string& handle : {s().line, s().circle, s().solid})
        EXPECT_NE(extras.find("<g class=\"label\" data-handle=\"" + handle + "\""), std::string::npos) << handle;
    EXPECT_NE(extras.find("<g class=\"legend\""), std::string::npos);
    EXPECT_NE(extras.find(">DUCT</text>"), std::string::npos);

    // Entities carry a title; the point is a marker.
    EXPECT_NE(all.find("<title>" + s().line + " AcDbLine</title>"), std::string::npos);
    EXPECT_NE(groupOf(all, s().others[0]).find("class=\"point\""), std::string::npos);
}

TEST_F(DucthostTest, RenderShowsTheOutlineOfARoundSolid)
{
    // The sphere of radius 1.5 at the origin: its outline in plan is a circle through (+-1.5, 0).
    const std::string svg = path("sphere.svg");
    ASSERT_EQ(
        ducthost({"render", s().drawing, "-o", svg, "--handle", s().sphere, "--window", "-2,-2,2,2", "--size", "400"})
            .exitCode,
        0);
    const std::string picture = ducttest::fileBytes(svg);
    // In a 4-unit window 400 pixels wide the outline is a circle of radius 150 about (200, 200),
    // drawn as a circle or as points on one.
    const bool circle = picture.find("<circle cx=\"200\" cy=\"200\" r=\"150\"") != std::string::npos;
    bool onCircle = false;
    for (std::size_t at = picture.find("points=\""); !circle && at != std::string::npos;
         at = picture.find("points=\"", at + 1)) {
        double x = 0, y = 0;
        if (std::sscanf(picture.c_str() + at + 8, "%lf,%lf", &x, &y) == 2 &&
            std::fabs(std::hypot(x - 200, y - 200) - 150) < 0.5)
            onCircle = true;
    }
    EXPECT_TRUE(circle || onCircle) << picture;
}

TEST_F(DucthostTest, RenderWritesPdfAndRefusesWhatItCannotDraw)
{
    const std::string pdf = path("plan.pdf");
    ASSERT_EQ(ducthost({"render", s().drawing, "-o", pdf}).exitCode, 0);
    EXPECT_EQ(ducttest::fileBytes(pdf).substr(0, 5), "%PDF-");
    struct Refusal {
        std::vector<std::string> args;
        const char* mustName;
    };
    const std::string out = path("refused.svg");
    const std::vector<Refusal> refusals = {
        {{"render", s().drawing, "-o", out, "--layers", "NOPE"}, "NOPE"},
        {{"render", s().drawing, "-o", out, "--window", "0,0,0,5"}, "--window"},
        {{"render", s().drawing, "-o", out, "--handle", s().line + ",FFFF"}, "FFFF"},
    };
    for (const Refusal& r : refusals) {
        const ProcessResult res = ducthost(r.args);
        EXPECT_EQ(res.exitCode, 1) << r.mustName << ": " << res.err;
        EXPECT_EQ(lineCount(res.err), 1) << res.err;
        EXPECT_NE(res.err.find(r.mustName), std::string::npos) << res.err;
        EXPECT_FALSE(fileExists(out));
    }
}

// The text of the page's script element with this id (or, given a stream name, of each of that
// stream's elements in turn).
std::string scriptText(const std::string& html, const std::string& opening, std::size_t& from)
{
    const std::size_t begin = html.find(opening, from);
    if (begin == std::string::npos)
        return from = std::string::npos, std::string();
    const std::size_t start = html.find('>', begin) + 1;
    const std::size_t end = html.find("</script>", start);
    from = end;
    return html.substr(start, end - start);
}

std::string base64Bytes(const std::string& text)
{
    static const std::string digits = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    unsigned bits = 0;
    int count = 0;
    for (const char c : text) {
        if (c == '=')
            break;
        bits = bits << 6 | unsigned(digits.find(c));
        if ((count += 6) >= 8) {
            count -= 8;
            out += char((bits >> count) & 0xff);
        }
    }
    return out;
}

TEST_F(DucthostTest, ViewWritesOnePageHoldingEveryEntityAndNothingFromOutside)
{
    const std::string page = path("page.html");
    const ProcessResult r = ducthost({"view", s().drawing, "-o", page});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const std::string html = ducttest::fileBytes(page);
    EXPECT_EQ(html.rfind("<!DOCTYPE html>", 0), 0u);
    // Nothing is fetched: no source or link to another file (the SVG and XHTML namespaces are
    // names, not places), and a policy that allows none.
    std::string own = html;
    for (const std::string name : {"http://www.w3.org/2000/svg", "http://www.w3.org/1999/xhtml"})
        for (std::size_t at = own.find(name); at != std::string::npos; at = own.find(name, at))
            own.erase(at, name.size());
    for (const char* outside : {"src=", "http://", "https://", "@import", "url("})
        EXPECT_EQ(own.find(outside), std::string::npos) << outside;
    EXPECT_NE(html.find("default-src 'none'"), std::string::npos);

    // The table the page reads: every entity, its class and layer; each view's frame.
    std::size_t at = 0;
    const json data = json::parse(scriptText(html, "id=\"drawing-data\"", at));
    for (const char* view : {"top", "front", "right", "iso"})
        EXPECT_TRUE(data["views"].contains(view)) << view;
    EXPECT_EQ(data["units"]["symbol"], "in");
    const json& table = data["entities"];
    ASSERT_EQ(table.size(), 6u + s().others.size());
    std::map<std::string, std::size_t> index;
    for (std::size_t i = 0; i < table.size(); ++i)
        index[table[i][0].get<std::string>()] = i;
    for (const std::string& handle : {s().line, s().circle, s().polyline, s().text, s().solid, s().sphere})
        EXPECT_EQ(index.count(handle), 1u) << handle;
    EXPECT_EQ(table[0][0], s().line);
    EXPECT_EQ(data["layers"][table[0][2].get<std::size_t>()]["name"], "DUCT");
    EXPECT_EQ(data["classes"][table[index[s().sphere]][1].get<std::size_t>()], "AcDb3dSolid");

    // Its facts, one JSON text a line in the entities' order: the list text, grips and snaps.
    at = 0;
    const std::string facts = scriptText(html, "id=\"drawing-facts\"", at);
    ASSERT_EQ(std::count(facts.begin(), facts.end(), '\n'), std::ptrdiff_t(table.size()));
    const json line = json::parse(facts.substr(0, facts.find('\n')));
    EXPECT_EQ(line["list"], ducthost({"list", s().drawing, "--handle", s().line}).out);
    EXPECT_EQ(line["grips"], ducthostJson({"grips", s().drawing, "--handle", s().line, "--json"})["points"]);
    EXPECT_EQ(line["snaps"]["mid"],
              ducthostJson({"snap", s().drawing, "--handle", s().line, "--mode", "mid", "--json"})["points"]);

    // The geometry: per entity and view (top, front, right, iso, 3-D) a range of the numbers. What
    // draws alike in every view is there once; the sphere's outline is its own in each view, and
    // its 3-D view holds what the views share, less the top view's outline.
    std::string numbers, ranges;
    for (at = 0; at != std::string::npos;) {
        const std::string part = scriptText(html, "data-stream=\"numbers\"", at);
        numbers += base64Bytes(part);
    }
    at = 0;
    ranges = base64Bytes(scriptText(html, "data-stream=\"ranges\"", at));
    ASSERT_EQ(ranges.size(), table.size() * 10 * 4);
    const auto range = [&](const std::string& handle, int view) {
        std::uint32_t first = 0, end = 0;
        std::memcpy(&first, ranges.data() + (index[handle] * 10 + 2 * view) * 4, 4);
        std::memcpy(&end, ranges.data() + (index[handle] * 10 + 2 * view + 1) * 4, 4);
        return std::make_pair(first, end);
    };
    for (const std::string& handle : {s().line, s().circle, s().polyline, s().text, s().solid}) {
        EXPECT_LT(range(handle, 0).first, range(handle, 0).second) << handle;
        for (int view = 1; view < 5; ++view)
            EXPECT_EQ(range(handle, view), range(handle, 0)) << handle << " " << view;
    }
    const auto top = range(s().sphere, 0);
    EXPECT_NE(range(s().sphere, 1), top);
    EXPECT_NE(range(s().sphere, 2), range(s().sphere, 1));
    EXPECT_EQ(range(s().sphere, 4).first, top.first);
    EXPECT_LT(range(s().sphere, 4).second, top.second);
    for (int view = 0; view < 5; ++view)
        EXPECT_LE(range(s().sphere, view).second * 4, numbers.size());
}

TEST_F(DucthostTest, ExportDxfPassesEzdxfAudit)
{
    const std::string dxf = path("plan.dxf");
    const ProcessResult r = ducthost({"export", s().drawing, "--dxf", dxf});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    // The file is read back by another DXF implementation, so an error that writer and reader of
    // this project shared could not hide itself.
    const ProcessResult py = readDxfWithEzdxf(dxf);
    ASSERT_EQ(py.exitCode, 0) << py.err;
    const json doc = json::parse(py.out);
    EXPECT_EQ(doc["audit_errors"], 0) << doc["audit_messages"].dump();
    std::set<std::string> kinds;
    for (const json& e : doc["entities"])
        kinds.insert(e["type"].get<std::string>());
    EXPECT_EQ(kinds.count("CIRCLE"), 1u);
    // count on a JSON object looks up a key and gives 0 for other JSON types, so the layers must
    // come as an object keyed by name.
    EXPECT_EQ(doc["layers"].count("DUCT"), 1u) << doc["layers"].dump();
}

// How many DXF entities the writer makes of one recorded primitive in its place (see the DXF
// writer): a mesh or shell gives a LINE per visible edge (its faces go into a polyface after them).
int dxfEntitiesOf(const json& p)
{
    if (p["points"].empty())
        return 0;
    const bool shell = p["kind"] == "shell";
    if (p["kind"] != "mesh" && !shell)
        return 1;
    if (!p.contains("edgeVisibility") && shell) {
        int n = 0;
        for (std::size_t at = 0; at < p["faceList"].size(); at += 1 + p["faceList"][at].get<std::size_t>())
            n += p["faceList"][at].get<int>();
        return n;
    }
    if (!p.contains("edgeVisibility"))
        return p["rows"].get<int>() * (p["columns"].get<int>() - 1) +
               (p["rows"].get<int>() - 1) * p["columns"].get<int>();
    int n = 0;
    for (const json& v : p["edgeVisibility"])
        n += v.get<int>() != 0;
    return n;
}

bool hasFaces(const json& p)
{
    return (p["kind"] == "mesh" && p["rows"].get<int>() > 1 && p["columns"].get<int>() > 1) ||
           (p["kind"] == "shell" && !p["faceList"].empty());
}

TEST_F(DucthostTest, ExportDxfKeepsEveryPrimitiveWithItsPointsLayerAndColour)
{
    const std::string dxf = path("every-primitive.dxf");
    ASSERT_EQ(ducthost({"export", s().drawing, "--dxf", dxf}).exitCode, 0);
    const ProcessResult py = readDxfWithEzdxf(dxf);
    ASSERT_EQ(py.exitCode, 0) << py.err;
    const json doc = json::parse(py.out);
    EXPECT_EQ(doc["audit_errors"], 0) << doc["audit_messages"].dump();
    EXPECT_EQ(doc["insunits"], 1) << "a new drawing is in inches";
    EXPECT_EQ(doc["measurement"], 0);
    const json& ents = doc["entities"];

    // The writer keeps the order of entities and primitives: walk both together. An entity's
    // meshes with faces follow its primitives as one polyface mesh.
    const json drawn = ducthostJson({"draw", s().drawing, "--json"});
    std::size_t at = 0;
    int polyfaces = 0;
    for (const json& e : drawn["entities"]) {
        const json* firstMesh = nullptr;
        for (const json& p : e["primitives"]) {
            SCOPED_TRACE(e["class"].get<std::string>() + " " + p["kind"].get<std::string>());
            if (hasFaces(p))
                firstMesh = firstMesh != nullptr ? firstMesh : &p;
            const int count = dxfEntitiesOf(p);
            ASSERT_LE(at + static_cast<std::size_t>(count), ents.size());
            const json& first = ents[at];
            if (count > 0) {
                EXPECT_EQ(first["layer"], p["layer"]);
                EXPECT_EQ(first["color"], p["color"]);
            }
            const std::string kind = p["kind"];
            const auto pts = pointsOf(p["points"]);
            if (kind == "polyline" && std::all_of(pts.begin(), pts.end(), [&](const auto& q) { return q == pts[0]; })) {
                // A polyline through one point only (AcDbPoint draws one) is a point.
                EXPECT_EQ(first["type"], "POINT");
                EXPECT_TRUE(samePoint(pointsOf(first["points"]).at(0), pts.at(0))) << first.dump();
            } else if (kind == "polyline" || kind == "polygon") {
                ASSERT_TRUE(first.contains("points")) << first.dump();
                const auto got = pointsOf(first["points"]);
                ASSERT_EQ(got.size(), pts.size()) << first.dump();
                for (std::size_t i = 0; i < pts.size(); ++i)
                    EXPECT_TRUE(samePoint(got[i], pts[i])) << first.dump();
            } else if (kind == "circle" || kind == "arc") {
                EXPECT_EQ(first["type"], kind == "circle" ? "CIRCLE" : "ARC");
                EXPECT_TRUE(samePoint(first["center"].get<std::vector<double>>(), pts.at(0))) << first.dump();
                EXPECT_NEAR(first["radius"].get<double>(), p["radius"].get<double>(), 1e-12);
            } else if (kind == "text") {
                EXPECT_EQ(first["type"], "TEXT");
                EXPECT_EQ(first["text"], p["text"]);
                EXPECT_TRUE(samePoint(first["insert"].get<std::vector<double>>(), pts.at(0))) << first.dump();
            } else if (kind == "mesh" || kind == "shell") {
                for (int k = 0; k < count; ++k)
                    EXPECT_EQ(ents[at + static_cast<std::size_t>(k)]["type"], "LINE");
            }
            at += static_cast<std::size_t>(count);
        }
        if (firstMesh != nullptr) {
            SCOPED_TRACE(e["class"].get<std::string>() + " faces");
            ASSERT_LT(at, ents.size());
            const json& mesh = ents[at++];
            EXPECT_TRUE(mesh.value("polyface", false)) << mesh.dump().substr(0, 200);
            EXPECT_EQ(mesh["layer"], (*firstMesh)["layer"]);
            EXPECT_EQ(mesh["color"], (*firstMesh)["color"]);
            EXPECT_FALSE(mesh["faces"].empty());
            ++polyfaces;
        }
    }
    EXPECT_EQ(at, ents.size()) << "one DXF entity per primitive, one polyface per entity's faces";
    EXPECT_GE(polyfaces, 3) << "the face and the two solids";
}

// Counts matches, moving on by one character each time, so overlapping matches would count too.
// With "PRODUCT(" the bracket keeps longer names such as PRODUCT_DEFINITION from being counted.
int occurrences(const std::string& text, const std::string& word)
{
    int n = 0;
    for (std::size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + 1))
        ++n;
    return n;
}

TEST_F(DucthostTest, ExportWritesEveryShapeIntoOneStepFileOfAProductPerEntityOrOneStlSolid)
{
    const std::string face = s().others.at(1); // the AcDbFace: one face drawn as a mesh
    const std::string step = path("solids.step");
    const ProcessResult r = ducthost({"export", s().drawing, "--step", step});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const std::string stepText = ducttest::fileBytes(step);
    EXPECT_EQ(stepText.substr(0, 12), "ISO-10303-21");
    EXPECT_EQ(occurrences(stepText, "MANIFOLD_SOLID_BREP"), 2) << "both solids in one file";
    EXPECT_EQ(occurrences(stepText, "PRODUCT("), 3) << "the two solids and the face";
    for (const std::string& name : {s().solid + " AcDb3dSolid 0", s().sphere + " AcDb3dSolid 0", face + " AcDbFace 0"})
        EXPECT_NE(stepText.find("PRODUCT('" + name + "'"), std::string::npos) << name;
    EXPECT_NE(stepText.find("CONVERSION_BASED_UNIT('INCH'"), std::string::npos);

    const std::string stl = path("solids.stl");
    ASSERT_EQ(ducthost({"export", s().drawing, "--stl", stl}).exitCode, 0);
    const std::string stlText = ducttest::fileBytes(stl);
    EXPECT_EQ(occurrences(stlText, "solid "), 2) << "one solid";
    EXPECT_EQ(stlText.rfind("solid 3 parts\n", 0), 0u);
    EXPECT_EQ(stlText.rfind("\nendsolid 3 parts\n"), stlText.size() - 18);

    // Narrowed by class and by handle.
    struct Case {
        std::vector<std::string> narrow;
        int products;
    };
    for (const Case& c :
         {Case{{"--only", "AcDbFace"}, 1}, Case{{"--only", "AcDbFace,AcDb3dSolid"}, 3},
          Case{{"--handle", s().sphere}, 1}, Case{{"--only", "AcDb3dSolid", "--handle", s().solid}, 1}}) {
        std::vector<std::string> args = {"export", s().drawing, "--step", step};
        args.insert(args.end(), c.narrow.begin(), c.narrow.end());
        const ProcessResult narrowed = ducthost(args);
        ASSERT_EQ(narrowed.exitCode, 0) << narrowed.err;
        EXPECT_EQ(occurrences(ducttest::fileBytes(step), "PRODUCT("), c.products) << c.narrow.back();
    }
    const ProcessResult none = ducthost({"export", s().drawing, "--step", step, "--only", "AcDbLine"});
    EXPECT_EQ(none.exitCode, 1) << "a line has no 3-D shape";
    const ProcessResult unknown = ducthost({"export", s().drawing, "--dxf", path("x.dxf"), "--only", "NoSuchClass"});
    EXPECT_EQ(unknown.exitCode, 1);
    EXPECT_EQ(lineCount(unknown.err), 1) << unknown.err;
}

// What the loader says it maps while ducthost runs `args`, which must succeed: it names every
// library it maps.
std::string loaderTrace(const std::vector<std::string>& args)
{
    std::vector<std::string> all = {"LD_DEBUG=files", ducttest::programFolder() + "/ducthost"};
    all.insert(all.end(), args.begin(), args.end());
    const ProcessResult r = runProcess("/usr/bin/env", all);
    EXPECT_EQ(r.exitCode, 0) << args.front();
    return r.err;
}

// Commands and whether the loader maps a set of libraries while each runs.
struct MappingCase {
    std::vector<std::string> args;
    bool maps;
};

void expectMapped(const std::vector<MappingCase>& cases, std::initializer_list<const char*> libraries)
{
    for (const MappingCase& c : cases) {
        const std::string trace = loaderTrace(c.args);
        for (const char* library : libraries)
            EXPECT_EQ(trace.find(library) != std::string::npos, c.maps)
                << c.args.front() << " " << c.args.back() << ": " << library;
    }
}

TEST_F(DucthostTest, OnlyExportsLoadTheExchangeLibraries)
{
    // The STEP translator is mapped for an export alone.
    const auto loadsStep = [&](const std::vector<std::string>& args) {
        return loaderTrace(args).find("libTKSTEP.so") != std::string::npos;
    };
    EXPECT_FALSE(loadsStep({"--help"}));
    EXPECT_FALSE(loadsStep({"info", s().drawing}));
    EXPECT_FALSE(loadsStep({"export", s().drawing, "--dxf", path("loads.dxf")}));
    EXPECT_TRUE(loadsStep({"export", s().drawing, "--step", path("loads.step")}));
}

TEST_F(DucthostTest, OnlyDrawingsWithBodiesLoadTheModeller)
{
    // Fittings of the enabler and no linked solid: nothing there needs the modeller.
    const std::string plain = path("no-bodies.drw");
    ASSERT_EQ(runProcess(ducttest::programFolder() + "/make_drawing", {"20", plain, "0"}).exitCode, 0);
    expectMapped(
        {
            {{"--version"}, false},
            {{"--help"}, false},
            {{"modules"}, false},
            {{"entities", plain}, false},
            {{"info", plain}, false},
            {{"list", plain}, false},
            {{"draw", plain}, false},
            {{"render", plain, "-o", path("no-bodies.svg")}, false},
            {{"list", s().drawing}, true},
        },
        {"libhostkit_modeller.so", "libTKernel.so"});
}

TEST_F(DucthostTest, OnlyWorkbooksLoadTheWorkbookLibrary)
{
    expectMapped(
        {
            {{"--help"}, false},
            {{"info", s().drawing}, false},
            {{"takeoff", s().drawing, "-o", path("maps.csv")}, false},
            {{"takeoff", s().drawing, "-o", path("maps.xlsx")}, true},
        },
        {"libducthost_workbook.so", "libxlsxwriter.so"});
}

TEST(ModellerLinkTest, OnlyTheModellerModuleNeedsTheModellersLibraries)
{
    // The libraries each file names in its dynamic section.
    const auto needed = [](const std::string& file) {
        const ProcessResult r = runProcess("readelf", {"--dynamic", "--wide", file});
        EXPECT_EQ(r.exitCode, 0) << file << ": " << r.err;
        std::vector<std::string> names;
        std::istringstream lines(r.out);
        for (std::string line; std::getline(lines, line);) {
            const std::size_t open = line.find("(NEEDED)") != std::string::npos ? line.find('[') : std::string::npos;
            if (open != std::string::npos)
                names.push_back(line.substr(open + 1, line.find(']', open) - open - 1));
        }
        return names;
    };
    const auto modellerLibraries = [](const std::vector<std::string>& names) {
        return std::count_if(names.begin(), names.end(), [](const std::string& n) { return n.rfind("libTK", 0) == 0; });
    };
    const std::string folder = ducttest::programFolder();
    for (const char* file : {"libhostkit.so", "ducthost", "ductenabler.so", "designapp.so"}) {
        const std::vector<std::string> names = needed(folder + "/" + file);
        EXPECT_FALSE(names.empty()) << file;
        EXPECT_EQ(modellerLibraries(names), 0) << file;
    }
    EXPECT_GT(modellerLibraries(needed(folder + "/libhostkit_modeller.so")), 0) << "the check sees them";
}

TEST_F(DucthostTest, WithoutTheModellerModuleBodiesAreKeptAndExportsFail)
{
    // The program and the host library alone in a folder, found there first: no modeller module
    // beside the host library, none where the loader looks.
    const std::string lone = path("no-modeller");
    fs::create_directory(lone);
    for (const char* file : {"ducthost", "libhostkit.so"})
        fs::copy_file(ducttest::programFolder() + "/" + file, lone + "/" + file);
    const auto run = [&](std::vector<std::string> args) {
        args.insert(args.begin(), {"LD_LIBRARY_PATH=" + lone, lone + "/ducthost", "--no-enabler"});
        return runProcess("/usr/bin/env", args);
    };
    EXPECT_EQ(run({"--version"}).exitCode, 0);
    const ProcessResult step = run({"export", s().drawing, "--step", lone + "/out.step"});
    EXPECT_EQ(step.exitCode, 1);
    EXPECT_EQ(lineCount(step.err), 1) << step.err;
    EXPECT_NE(step.err.find("eNotImplementedYet"), std::string::npos) << step.err;
    EXPECT_FALSE(fileExists(lone + "/out.step"));
    // The solids do not read and are kept as they were: a save writes their records back.
    const ProcessResult info = run({"info", s().drawing});
    EXPECT_EQ(info.exitCode, 0) << info.err;
    const std::string copy = lone + "/copy.drw";
    ASSERT_EQ(run({"save", s().drawing, "-o", copy}).exitCode, 0);
    const ProcessResult diff = ducthost({"diff", s().drawing, copy});
    EXPECT_EQ(diff.exitCode, 0) << diff.out;
}

TEST_F(DucthostTest, OnlyPngAndPdfPicturesLoadThePictureLibraries)
{
    expectMapped(
        {
            {{"--help"}, false},
            {{"info", s().drawing}, false},
            {{"render", s().drawing, "-o", path("maps.svg")}, false},
            {{"view", s().drawing, "-o", path("maps.html")}, false},
            {{"export", s().drawing, "--dxf", path("maps.dxf")}, false},
            {{"render", s().drawing, "-o", path("maps.png")}, true},
            {{"render", s().drawing, "-o", "-", "--format", "pdf"}, true},
        },
        {"libducthost_pictures.so", "libpangocairo-1.0.so", "libcairo.so"});
}

TEST_F(DucthostTest, PicturesWithoutThePictureModuleFailInOneLineAndKeepTheOutput)
{
    // A copy of the program alone in a folder: no module beside it, no plug-in folder. SVG needs
    // no module; PNG and PDF say what is missing and leave the file that was there.
    const std::string lone = path("lone");
    fs::create_directory(lone);
    fs::copy_file(ducttest::programFolder() + "/ducthost", lone + "/ducthost");
    const ProcessResult svg =
        runProcess(lone + "/ducthost", {"--no-enabler", "render", s().drawing, "-o", lone + "/plan.svg"});
    EXPECT_EQ(svg.exitCode, 0) << svg.err;
    for (const char* ext : {"png", "pdf"}) {
        const std::string out = lone + "/plan." + ext;
        std::ofstream(out, std::ios::binary) << "kept";
        const ProcessResult r = runProcess(lone + "/ducthost", {"--no-enabler", "render", s().drawing, "-o", out});
        EXPECT_EQ(r.exitCode, 1) << ext;
        EXPECT_EQ(lineCount(r.err), 1) << r.err;
        EXPECT_EQ(r.err.rfind("ducthost: " + out + ": PNG and PDF pictures need the picture module", 0), 0u) << r.err;
        EXPECT_NE(r.err.find(lone + "/libducthost_pictures.so"), std::string::npos) << r.err;
        EXPECT_EQ(ducttest::fileBytes(out), "kept") << ext;
    }
}

// ---- edits -----------------------------------------------------------------------------------

struct EditCase {
    const char* name;
    std::vector<std::string> args; // after FILE; "{line}" and "{circle}" stand for handles
    const char* entity;
    // First point of the entity's first primitive after the edit: the start of the line or the
    // centre of the circle.
    std::vector<double> expectedFirstPoint;
};

TEST_F(DucthostTest, EditsTransformAndSave)
{
    const std::vector<EditCase> cases = {
        {"move", {"move", "--by", "1,2,0"}, "line", {1, 2, 0}},
        {"move-negative", {"move", "--by=-1,0,3"}, "line", {-1, 0, 3}},
        {"rotate", {"rotate", "--angle", "90"}, "circle", {0, 20, 0}},
        {"rotate-about", {"rotate", "--angle", "180", "--about", "10,0,0"}, "circle", {0, 0, 0}},
        {"scale", {"scale", "--factor", "2", "--about", "0,0,0"}, "circle", {40, 0, 0}},
    };
    const std::string before = ducttest::fileBytes(s().drawing);
    for (const EditCase& c : cases) {
        const std::string handle = std::string(c.entity) == "line" ? s().line : s().circle;
        const std::string out = path(std::string(c.name) + ".drw");
        std::vector<std::string> args = {c.args[0], s().drawing, "--handle", handle};
        args.insert(args.end(), c.args.begin() + 1, c.args.end());
        args.insert(args.end(), {"-o", out});
        const ProcessResult r = ducthost(args);
        ASSERT_EQ(r.exitCode, 0) << c.name << ": " << r.err;
        const json prims = primitivesOf(out, handle);
        EXPECT_TRUE(samePoint(pointsOf(prims.at(0)["points"]).at(0), c.expectedFirstPoint)) << c.name;
    }
    EXPECT_EQ(ducttest::fileBytes(s().drawing), before) << "the input drawing must not change";
    const json scaled = primitivesOf(path("scale.drw"), s().circle);
    EXPECT_DOUBLE_EQ(scaled[0]["radius"].get<double>(), 10.0);
}

TEST_F(DucthostTest, GripMoveMovesTheChosenGripOnly)
{
    const auto grips = pointsOf(ducthostJson({"grips", s().drawing, "--handle", s().line, "--json"})["points"]);
    int endGrip = -1;
    for (std::size_t i = 0; i < grips.size(); ++i)
        if (samePoint(grips[i], {10, 0, 0}))
            endGrip = static_cast<int>(i);
    ASSERT_GE(endGrip, 0);
    for (bool dragging : {false, true}) {
        const std::string out = path(dragging ? "grip-drag.drw" : "grip.drw");
        std::vector<std::string> args = {
            "grip-move", s().drawing, "--handle", s().line, "--grips", std::to_string(endGrip),
            "--by",      "0,5,0",     "-o",       out};
        if (dragging)
            args.push_back("--dragging");
        const ProcessResult r = ducthost(args);
        ASSERT_EQ(r.exitCode, 0) << r.err;
        const auto pts = pointsOf(primitivesOf(out, s().line).at(0)["points"]);
        ASSERT_EQ(pts.size(), 2u);
        EXPECT_TRUE(samePoint(pts[0], {0, 0, 0}));
        EXPECT_TRUE(samePoint(pts[1], {10, 5, 0}));
    }
}

TEST_F(DucthostTest, SaveKeepsEveryRecord)
{
    const std::string copy = path("copy.drw");
    const ProcessResult r = ducthost({"save", s().drawing, "-o", copy});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(ducthost({"dump", copy}).out, ducthost({"dump", s().drawing}).out);
    // The file records its own name (DWGNAME): save under the same name elsewhere.
    fs::create_directory(path("again"));
    const std::string again = path("again/copy.drw");
    ASSERT_EQ(ducthost({"save", copy, "-o", again}).exitCode, 0);
    EXPECT_TRUE(ducttest::fileBytes(again) == ducttest::fileBytes(copy)) << "a second save must give the same bytes";
}

// ---- failures ------------------------------------------------------------------------------

// One command line with FILE, HANDLE and OUT standing for what each failure puts there.
struct Command {
    // The first element is the command name. FILE, HANDLE and OUT are placeholders that
    // substitute() fills in.
    std::vector<std::string> args;
    // Commands with false here are left out of the unknown-handle failure, as they are given no
    // handle to reject.
    bool takesHandle;
    bool writesOut;
};

// The table behind the tests of failures and of help. A command is covered by those two only when
// it has a row here, and modules and demo are tested on their own instead.
std::vector<Command> everyCommand()
{
    return {
        {{"info", "FILE"}, false, false},
        {{"list", "FILE", "--handle", "HANDLE"}, true, false},
        {{"draw", "FILE", "--handle", "HANDLE", "--json"}, true, false},
        {{"render", "FILE", "-o", "OUT.svg"}, false, true},
        {{"snap", "FILE", "--handle", "HANDLE", "--mode", "end"}, true, false},
        {{"grips", "FILE", "--handle", "HANDLE"}, true, false},
        {{"move", "FILE", "--handle", "HANDLE", "--by", "1,0,0", "-o", "OUT.drw"}, true, true},
        {{"rotate", "FILE", "--handle", "HANDLE", "--angle", "30", "-o", "OUT.drw"}, true, true},
        {{"scale", "FILE", "--handle", "HANDLE", "--factor", "2", "-o", "OUT.drw"}, true, true},
        {{"grip-move", "FILE", "--handle", "HANDLE", "--grips", "0", "--by", "1,0,0", "-o", "OUT.drw"}, true, true},
        {{"save", "FILE", "-o", "OUT.drw"}, false, true},
        {{"dump", "FILE", "--handle", "HANDLE"}, true, false},
        {{"audit", "FILE"}, false, false},
        {{"export", "FILE", "--dxf", "OUT.dxf"}, false, true},
        {{"view", "FILE", "-o", "OUT.html"}, false, true},
    };
}

// FILE and HANDLE are replaced only when they are the whole argument. OUT is replaced as a prefix
// and keeps what follows it: with out "/tmp/x/failed", "OUT.svg" becomes "/tmp/x/failed.svg".
std::vector<std::string> substitute(const std::vector<std::string>& args, const std::string& file,
                                    const std::string& handle, const std::string& out)
{
    std::vector<std::string> result;
    for (const std::string& a : args) {
        if (a == "FILE")
            result.push_back(file);
        else if (a == "HANDLE")
            result.push_back(handle);
        else if (a.rfind("OUT", 0) == 0)
            result.push_back(out + a.substr(3));
        else
            result.push_back(a);
    }
    return result;
}

TEST_F(DucthostTest, EveryCommandFailsClearlyAndWritesNothing)
{
    struct Failure {
        const char* what;
        std::string file;
        std::string handle;
        std::string mustName; // the line names this
        bool onlyWithHandle;
    };
    const std::vector<Failure> failures = {
        {"missing file", path("absent.drw"), s().line, path("absent.drw"), false},
        {"not a drawing", s().notDrawing, s().line, s().notDrawing, false},
        {"unknown handle", s().drawing, "FFFF", "FFFF", true},
    };
    for (const Command& cmd : everyCommand()) {
        for (const Failure& f : failures) {
            if (f.onlyWithHandle && !cmd.takesHandle)
                continue;
            const std::string out = path("failed");
            const ProcessResult r = ducthost(substitute(cmd.args, f.file, f.handle, out));
            EXPECT_EQ(r.exitCode, 1) << cmd.args[0] << ", " << f.what << ": " << r.err;
            EXPECT_EQ(lineCount(r.err), 1) << cmd.args[0] << ", " << f.what << ": " << r.err;
            EXPECT_NE(r.err.find(f.mustName), std::string::npos) << cmd.args[0] << ", " << f.what << ": " << r.err;
            for (const char* ext : {".svg", ".drw", ".dxf", ".html"})
                EXPECT_FALSE(fileExists(out + ext)) << cmd.args[0] << ", " << f.what;
        }
    }
    for (const auto& entry : fs::directory_iterator(s().dir))
        EXPECT_EQ(entry.path().filename().string().find(".tmp-"), std::string::npos) << entry.path();
}

TEST_F(DucthostTest, BadArgumentsExitTwoWithOneLine)
{
    const std::string out = path("bad");
    const std::vector<std::vector<std::string>> cases = {
        {"render", s().drawing, "-o", out + ".svg", "--size", "5"},
        {"render", s().drawing, "-o", out + ".svg", "--view", "sideways"},
        {"render", s().drawing, "-o", out + ".gif"},
        {"render", s().drawing, "-o", out + ".svg", "--window", "0,0,1"},
        {"render", s().drawing, "-o", out + ".svg", "--window", "0,0,1,inf"},
        {"view", s().drawing},
        {"snap", s().drawing, "--handle", s().line, "--mode", "sideways"},
        {"snap", s().drawing, "--handle", "not-hex", "--mode", "end"},
        {"scale", s().drawing, "--handle", s().line, "--factor", "0", "-o", out + ".drw"},
        {"rotate", s().drawing, "--handle", s().line, "--angle", "30", "--axis", "0,0,0", "-o", out + ".drw"},
        {"move", s().drawing, "--handle", s().line, "--by", "1,2", "-o", out + ".drw"},
        {"move", s().drawing, "--handle", s().line, "--by", "1,nan,0", "-o", out + ".drw"},
        {"move", s().drawing, "--handle", s().line, "--by", "1,0,0", "-o", path("no-such-folder/x.drw")},
        {"grip-move", s().drawing, "--handle", s().line, "--grips", "-1", "--by", "1,0,0", "-o", out + ".drw"},
        {"export", s().drawing},
        {"export", s().drawing, "--dxf", out + ".dxf", "--stl", out + ".stl"},
        {"export", s().drawing, "--stl-each", path("no-such-folder")},
        {"export", s().drawing, "--stl", "-", "--json"},
        {"draw"},
        {"frobnicate"},
    };
    for (const auto& args : cases) {
        const ProcessResult r = ducthost(args);
        EXPECT_EQ(r.exitCode, 2) << args[0] << ": " << r.err;
        EXPECT_EQ(lineCount(r.err), 1) << args[0] << ": " << r.err;
    }
    for (const char* ext : {".svg", ".gif", ".drw", ".dxf", ".stl"})
        EXPECT_FALSE(fileExists(out + ext)) << ext;
}

TEST_F(DucthostTest, GripThatDoesNotExistIsAUserError)
{
    const std::string out = path("no-grip.drw");
    const ProcessResult r =
        ducthost({"grip-move", s().drawing, "--handle", s().line, "--grips", "99", "--by", "1,0,0", "-o", out});
    // The number 99 is well formed, and only the drawing can tell that the line has no such grip.
    // That makes it status 1, while the grip index -1 above ends with 2.
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.err.find("99"), std::string::npos) << r.err;
    EXPECT_FALSE(fileExists(out));
}

TEST_F(DucthostTest, ExportOfADrawingWithoutSolidsIsAUserError)
{
    const std::string lineOnly = path("line-only.drw");
    saveDrawingOf(lineOnly, [](AcDbBlockTableRecord* ms) {
        appendEntity(ms, new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 0, 0)));
    });
    const std::string step = path("none.step");
    const ProcessResult r = ducthost({"export", lineOnly, "--step", step});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(lineCount(r.err), 1) << r.err;
    EXPECT_FALSE(fileExists(step));
}

TEST_F(DucthostTest, ExportLeavesOutSolidsWithoutASoundBodyAndSaysSo)
{
    const std::string mixed = path("empty-and-box.drw");
    std::string emptyHandle;
    saveDrawingOf(mixed, [&](AcDbBlockTableRecord* ms) {
        emptyHandle = appendEntity(ms, new AcDb3dSolid());
        auto* box = new AcDb3dSolid();
        EXPECT_EQ(box->createBox(1, 2, 3), Acad::eOk);
        appendEntity(ms, box);
    });
    const std::string step = path("sound.step");
    const ProcessResult r = ducthost({"export", mixed, "--step", step});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(lineCount(r.err), 1) << r.err;
    EXPECT_NE(r.err.find(emptyHandle + " AcDb3dSolid 0: its body is empty or not a valid shape"), std::string::npos)
        << r.err;
    EXPECT_EQ(occurrences(ducttest::fileBytes(step), "PRODUCT("), 1) << "the box alone";

    const std::string onlyEmpty = path("empty.drw");
    saveDrawingOf(onlyEmpty, [](AcDbBlockTableRecord* ms) { appendEntity(ms, new AcDb3dSolid()); });
    const std::string none = path("none.stl");
    const ProcessResult nothing = ducthost({"export", onlyEmpty, "--stl", none});
    EXPECT_EQ(nothing.exitCode, 1);
    EXPECT_EQ(lineCount(nothing.err), 1) << nothing.err;
    EXPECT_FALSE(fileExists(none));
}

TEST_F(DucthostTest, EveryCommandHasHelp)
{
    for (const Command& cmd : everyCommand()) {
        // No drawing is given, so --help has to be answered before the command checks for its
        // required arguments.
        const ProcessResult r = ducthost({cmd.args[0], "--help"});
        EXPECT_EQ(r.exitCode, 0) << cmd.args[0];
        EXPECT_NE(r.out.find("FILE"), std::string::npos) << cmd.args[0];
    }
}

// ---- conventions ---------------------------------------------------------------------------

TEST_F(DucthostTest, ProgressShowsOnlyOnATerminal)
{
    const std::string big = path("many-lines.drw");
    saveDrawingOf(big, [](AcDbBlockTableRecord* ms) {
        for (int i = 0; i < 400; ++i)
            appendEntity(ms, new AcDbLine(AcGePoint3d(i, 0, 0), AcGePoint3d(i, 1, 0)));
    });
    const std::vector<std::vector<std::string>> commands = {
        {"render", big, "-o", path("many-lines.svg")},
        {"export", big, "--dxf", path("many-lines.dxf")},
        {"dump", big},
        {"audit", big},
    };
    for (const auto& args : commands) {
        SCOPED_TRACE(args[0]);
        const ProcessResult piped = ducthost(args);
        EXPECT_EQ(piped.exitCode, 0) << piped.err;
        EXPECT_TRUE(piped.err.empty()) << piped.err;
        const ProcessResult watched = runProcessWithTerminalStderr(ducttest::programFolder() + "/ducthost", args);
        EXPECT_EQ(watched.exitCode, 0) << watched.err;
        EXPECT_NE(watched.err.find("100%"), std::string::npos) << watched.err;
        EXPECT_EQ(watched.out, piped.out) << "progress never mixes with the output";
    }
}

TEST_F(DucthostTest, AuditReportsABodilessSolidWithALineAndExitsOne)
{
    const std::string file = path("empty-solid.drw");
    std::string handle;
    saveDrawingOf(file, [&](AcDbBlockTableRecord* ms) { handle = appendEntity(ms, new AcDb3dSolid()); });

    const ProcessResult text = ducthost({"audit", file});
    EXPECT_EQ(text.exitCode, 1);
    EXPECT_TRUE(text.err.empty()) << text.err;
    EXPECT_NE(text.out.find("problem " + handle + " AcDb3dSolid body: the solid has no body\n"), std::string::npos)
        << text.out;
    EXPECT_NE(text.out.find("\n1 problems\n"), std::string::npos) << text.out;

    const ProcessResult r = ducthost({"audit", file, "--json"});
    EXPECT_EQ(r.exitCode, 1);
    const json j = json::parse(r.out);
    EXPECT_FALSE(j["clean"].get<bool>());
    ASSERT_EQ(j["problems"].size(), 1u);
    // The code is the one member beside the prose; the rest stays as it was.
    json problem = j["problems"][0];
    EXPECT_EQ(problem.value("code", ""), "missing-body");
    problem.erase("code");
    EXPECT_EQ(
        problem,
        (json{{"handle", handle}, {"class", "AcDb3dSolid"}, {"item", "body"}, {"reason", "the solid has no body"}}));
    ASSERT_EQ(j["bodies"].size(), 1u);
    EXPECT_FALSE(j["bodies"][0]["valid"].get<bool>());
}

TEST_F(DucthostTest, HandlesAreHexadecimalInEitherCaseAndWrittenInCapitals)
{
    bool sawLetter = false;
    for (const std::string& h : {s().line, s().circle, s().polyline, s().text, s().solid, s().sphere}) {
        // The leading zero adds a second variation: a handle 2A is passed as 02a and must come
        // back as 2A.
        std::string lower = "0";
        for (char c : h) {
            // The cast to unsigned char is required, because isalpha and tolower are undefined for
            // negative values other than EOF. The flag shows that at least one handle had a
            // letter, since digits alone would prove nothing about case.
            sawLetter |= std::isalpha(static_cast<unsigned char>(c)) != 0;
            lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        }
        const json j = ducthostJson({"grips", s().drawing, "--handle", lower, "--json"});
        EXPECT_EQ(j["handle"], h) << lower;
    }
    EXPECT_TRUE(sawLetter) << "no handle of the sample has a letter to try both cases on";
}

TEST_F(DucthostTest, RenderSizeIsThePicturesWidth)
{
    for (int size : {16, 300, 1000}) {
        SCOPED_TRACE(size);
        const std::string svg = path("sized-" + std::to_string(size) + ".svg");
        const std::string png = path("sized-" + std::to_string(size) + ".png");
        ASSERT_EQ(ducthost({"render", s().drawing, "-o", svg, "--size", std::to_string(size)}).exitCode, 0);
        EXPECT_NE(ducttest::fileBytes(svg).find("width=\"" + std::to_string(size) + "\""), std::string::npos);
        ASSERT_EQ(
            ducthost({"render", s().drawing, "-o", png, "--size", std::to_string(size), "--view", "iso"}).exitCode, 0);
        const std::string bytes = ducttest::fileBytes(png);
        ASSERT_GT(bytes.size(), 24u);
        const std::uint32_t width =
            (std::uint32_t(std::uint8_t(bytes[16])) << 24) | (std::uint32_t(std::uint8_t(bytes[17])) << 16) |
            (std::uint32_t(std::uint8_t(bytes[18])) << 8) | std::uint32_t(std::uint8_t(bytes[19]));
        EXPECT_EQ(width, static_cast<std::uint32_t>(size));
    }
    for (const char* size : {"15", "16385", "wide"}) {
        const ProcessResult r = ducthost({"render", s().drawing, "-o", path("never.svg"), "--size", size});
        EXPECT_EQ(r.exitCode, 2) << size;
    }
    EXPECT_FALSE(fileExists(path("never.svg")));
}

TEST_F(DucthostTest, ModulesListsThePlugInsTheirClassesAndServices)
{
    const ProcessResult r = ducthost({"modules"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    // The listing must start with the path of the plug-in's library. Its classes and services
    // follow as lines indented by two spaces.
    const std::string firstLine = r.out.substr(0, r.out.find('\n'));
    EXPECT_NE(firstLine.find("/ductenabler.so"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("\n  class SAGenFitting  parent "), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("  dxf "), std::string::npos);
    EXPECT_NE(r.out.find("  app "), std::string::npos);
    EXPECT_NE(r.out.find("\n  service "), std::string::npos) << r.out;

    const ProcessResult none = ducthost({"--no-enabler", "modules"});
    EXPECT_EQ(none.exitCode, 0);
    // Compared exactly, so nothing else may be printed when no plug-in is loaded.
    EXPECT_EQ(none.out, "no plug-ins loaded\n");
}

TEST_F(DucthostTest, DemoFailsWithOneLineAndWritesNothing)
{
    // An ordinary file where a folder is wanted. It blocks demo both when it is the output folder
    // itself and when it would have to be the parent of one.
    const std::string aFile = path("not-a-folder");
    std::FILE* f = std::fopen(aFile.c_str(), "w");
    ASSERT_NE(f, nullptr);
    std::fclose(f);
    const struct {
        const char* what;
        std::vector<std::string> args;
        // Where the demo files would appear if the command wrote them despite failing.
        std::string dir;
    } cases[] = {
        {"without the enabler", {"--no-enabler", "demo", "--out", path("demo-none")}, path("demo-none")},
        {"out is a file", {"demo", "--out", aFile}, aFile},
        {"out under a file", {"demo", "--out", aFile + "/inner"}, aFile + "/inner"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const ProcessResult r = ducthost(c.args);
        EXPECT_EQ(r.exitCode, 1) << r.err;
        EXPECT_EQ(lineCount(r.err), 1) << r.err;
        // The message must begin with the program's name, as rfind at position 0 matches only at
        // the start.
        EXPECT_EQ(r.err.rfind("ducthost: ", 0), 0u) << r.err;
        EXPECT_FALSE(fileExists(c.dir + "/demo.drw"));
        EXPECT_FALSE(fileExists(c.dir + "/demo.svg"));
    }
    EXPECT_FALSE(fileExists(path("demo-none")));
}

} // namespace
