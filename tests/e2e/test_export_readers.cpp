// End-to-end tests of the demo's exports in the programs people read them with: LibreCAD prints
// each custom entity's DXF as our own render draws it, ezdxf finds each entity's identity, and
// STEP and STL name what has no 3-D shape; a proxy's class name never leads a file elsewhere.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "demo_drawing.h"
#include "process.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// A grey picture as pdftoppm writes it (binary PGM).
struct GreyPicture {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;
};

std::optional<GreyPicture> readPgm(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::string magic;
    int maxValue = 0;
    GreyPicture p;
    if (!(in >> magic >> p.width >> p.height >> maxValue) || magic != "P5" || maxValue != 255 || p.width <= 0 ||
        p.height <= 0)
        return std::nullopt;
    in.get(); // the one white-space character before the pixels
    p.pixels.resize(std::size_t(p.width) * std::size_t(p.height));
    if (!in.read(reinterpret_cast<char*>(p.pixels.data()), std::streamsize(p.pixels.size())))
        return std::nullopt;
    return p;
}

// Where a picture has ink (any pixel not white): its bounds, and which cells of a grid laid over
// those bounds hold some, so that two pictures of one thing at different sizes compare.
struct Ink {
    std::size_t pixels = 0;
    int x0 = 0, y0 = 0, x1 = -1, y1 = -1;
    std::set<std::pair<int, int>> cells;
    // A point or a face seen edge-on: on a picture fitted to it, under 3% of its side across.
    bool flat() const { return x1 - x0 < 12 || y1 - y0 < 12; }
};

Ink inkOf(const GreyPicture& p, int grid = 12)
{
    Ink ink;
    ink.x0 = p.width;
    ink.y0 = p.height;
    const auto inked = [&](int x, int y) {
        return p.pixels[std::size_t(y) * std::size_t(p.width) + std::size_t(x)] < 250;
    };
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x)
            if (inked(x, y)) {
                ++ink.pixels;
                ink.x0 = std::min(ink.x0, x);
                ink.y0 = std::min(ink.y0, y);
                ink.x1 = std::max(ink.x1, x);
                ink.y1 = std::max(ink.y1, y);
            }
    for (int y = ink.y0; y <= ink.y1; ++y)
        for (int x = ink.x0; x <= ink.x1; ++x)
            if (inked(x, y))
                ink.cells.insert({std::min(grid - 1, (x - ink.x0) * grid / (ink.x1 - ink.x0 + 1)),
                                  std::min(grid - 1, (y - ink.y0) * grid / (ink.y1 - ink.y0 + 1))});
    return ink;
}

// The share of `ours` cells with ink in `theirs` in the same cell or one next to it.
double coverage(const Ink& ours, const Ink& theirs)
{
    if (ours.cells.empty())
        return 0.0;
    std::size_t covered = 0;
    for (const auto& c : ours.cells) {
        bool near = false;
        for (int dx = -1; dx <= 1 && !near; ++dx)
            for (int dy = -1; dy <= 1 && !near; ++dy)
                near = theirs.cells.count({c.first + dx, c.second + dy}) != 0;
        covered += near ? 1 : 0;
    }
    return double(covered) / double(ours.cells.size());
}

// The first page of a PDF as a grey picture 400 pixels on its longer side.
std::optional<GreyPicture> pdfPicture(const std::string& pdf)
{
    const std::string stem = pdf.substr(0, pdf.size() - 4) + "-page";
    const ProcessResult r = runProcess("pdftoppm", {"-gray", "-singlefile", "-scale-to", "400", pdf, stem});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    return readPgm(stem + ".pgm");
}

class ExportReadersTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { MakeDemoDrawing("ducthost-export-readers", s_demo); }
    static void TearDownTestSuite() { RemoveDemoDrawing(s_demo); }
    void SetUp() override
    {
        if (s_demo.drawing.empty())
            GTEST_SKIP() << "the demo drawing was not made";
    }

    static const DemoDrawing& demo() { return s_demo; }
    static std::string path(const std::string& name) { return s_demo.dir + "/" + name; }
    static ProcessResult ducthost(const std::vector<std::string>& args) { return runDucthost(args); }
    static json ducthostJson(const std::vector<std::string>& args)
    {
        const ProcessResult r = runDucthost(args);
        EXPECT_EQ(r.exitCode, 0) << r.err;
        return json::accept(r.out) ? json::parse(r.out) : json();
    }

    // LibreCAD's printer, headless, fitting the drawing to the page or, for what has no area
    // seen from above, centring it at its size; the settings it writes stay in the scratch folder.
    static std::optional<GreyPicture> librecadPicture(const std::string& dxf, bool fit)
    {
        const ProcessResult r =
            runProcess("/usr/bin/env",
                       {"QT_QPA_PLATFORM=offscreen", "HOME=" + s_demo.dir, "XDG_RUNTIME_DIR=" + s_demo.dir, "librecad",
                        "dxf2pdf", fit ? "-a" : "-c", "-m", "-f", "10,10,10,10", "-t", s_demo.dir, dxf});
        EXPECT_EQ(r.exitCode, 0) << r.out << r.err;
        return pdfPicture(dxf.substr(0, dxf.size() - 4) + ".pdf");
    }

private:
    static DemoDrawing s_demo;
};

DemoDrawing ExportReadersTest::s_demo;

TEST_F(ExportReadersTest, LibreCadPrintsEachCustomEntityAsOurRenderDrawsIt)
{
    const json drawn = ducthostJson({"draw", demo().drawing, "--json"});
    int compared = 0;
    for (const json& e : drawn["entities"]) {
        const std::string handle = e["handle"], cls = e["class"];
        SCOPED_TRACE(handle + " " + cls);
        if (e["primitives"].empty())
            continue; // draws nothing, here or there
        const std::string ours = path("ours-" + handle + ".pdf");
        ASSERT_EQ(ducthost({"render", demo().drawing, "--handle", handle, "-o", ours}).exitCode, 0);
        const auto ourPicture = pdfPicture(ours);
        ASSERT_TRUE(ourPicture);
        const Ink ourInk = inkOf(*ourPicture);
        ASSERT_GT(ourInk.pixels, 0u);

        const std::string dxf = path("alone-" + handle + ".dxf");
        const ProcessResult exported = ducthost({"export", demo().drawing, "--handle", handle, "--dxf", dxf});
        ASSERT_EQ(exported.exitCode, 0) << exported.err;
        const auto theirPicture = librecadPicture(dxf, !ourInk.flat());
        ASSERT_TRUE(theirPicture);
        const Ink theirInk = inkOf(*theirPicture);
        EXPECT_GT(theirInk.pixels, 0u) << "LibreCAD prints nothing of it";
        // The fittings' shells are meshes, which LibreCAD shows only as their edges' lines; the
        // other entities draw arcs in other planes and mirrored texts, which LibreCAD, a 2-D
        // program, lays flat: for them, ink is all that is asked.
        if ((cls == "SAGenFitting" || cls == "SALinerFitting" || cls == "SAFace") && !ourInk.flat()) {
            EXPECT_GE(coverage(ourInk, theirInk), 0.9) << "LibreCAD leaves out part of what we draw";
            EXPECT_GE(coverage(theirInk, ourInk), 0.9) << "LibreCAD prints what we do not draw";
            ++compared;
        }
    }
    EXPECT_GE(compared, 4) << "the transition, the elbow, the liner and the diffuser";
}

TEST_F(ExportReadersTest, EachEntityIsABlockWhoseInsertCarriesItsHandleClassAndFittingName)
{
    for (const std::vector<std::string>& global : {std::vector<std::string>{}, {"--no-enabler"}}) {
        SCOPED_TRACE(global.empty() ? "enabler" : "proxies");
        std::vector<std::string> args = global;
        const std::string dxf = path("identity.dxf");
        args.insert(args.end(), {"export", demo().drawing, "--dxf", dxf});
        const ProcessResult r = ducthost(args);
        ASSERT_EQ(r.exitCode, 0) << r.err;
        const ProcessResult py = readDxfWithEzdxf(dxf);
        ASSERT_EQ(py.exitCode, 0) << py.err;
        const json doc = json::parse(py.out);
        EXPECT_EQ(doc["audit_errors"], 0) << doc["audit_messages"].dump();
        EXPECT_EQ(doc["audit_fixes"], 0);
        EXPECT_EQ(doc["appids"], json::array({"ACAD", "DUCTHOST"}));

        std::vector<std::string> listArgs = global;
        listArgs.insert(listArgs.end(), {"entities", demo().drawing, "--json"});
        const json listed = ducthostJson(listArgs)["entities"];
        const json& inserts = doc["inserts"];
        ASSERT_EQ(inserts.size(), listed.size()) << "one insert per entity, in model space alone";
        std::set<std::string> blocks;
        for (std::size_t i = 0; i < listed.size(); ++i) {
            const json& e = listed[i];
            const std::string handle = e["handle"], cls = e["class"];
            SCOPED_TRACE(handle);
            EXPECT_EQ(inserts[i]["name"], handle + "-" + cls);
            EXPECT_EQ(inserts[i]["layer"], e["layer"]);
            json identity = json::array({handle, cls});
            if (e.contains("fitting"))
                identity.push_back(e["fitting"]);
            EXPECT_EQ(inserts[i]["xdata"]["DUCTHOST"], identity);
            EXPECT_TRUE(blocks.insert(inserts[i]["block_record"].get<std::string>()).second) << "a block of its own";
        }
        for (const json& e : doc["entities"])
            EXPECT_TRUE(e.contains("block")) << "nothing loose in model space: " << e.dump().substr(0, 200);
        // The elbow found again by its name (which a proxy does not list).
        int elbows = 0;
        for (const json& insert : inserts)
            elbows += insert["xdata"]["DUCTHOST"].size() == 3 && insert["xdata"]["DUCTHOST"][2] == "FELBOW";
        EXPECT_EQ(elbows, global.empty() ? 1 : 0);
    }
}

// Handles in "11 SANode, 14..18 NyText" one by one, with their classes. The items go up by
// handle and each range is as long as it goes: no item could join the one before it.
std::map<std::string, std::string> namedRanges(const std::string& list)
{
    std::map<std::string, std::string> named;
    std::istringstream items(list);
    std::string item, lastClass;
    unsigned long previous = 0;
    while (std::getline(items, item, ',')) {
        std::istringstream words(item);
        std::string range, cls, more;
        words >> range >> cls >> more;
        EXPECT_TRUE(!cls.empty() && more.empty()) << "not HANDLE[..HANDLE] CLASS: " << item;
        EXPECT_EQ(range.find_first_not_of("0123456789ABCDEF."), std::string::npos) << item;
        const std::size_t dots = range.find("..");
        const unsigned long first = std::stoul(range.substr(0, dots), nullptr, 16);
        const unsigned long last = dots == std::string::npos ? first : std::stoul(range.substr(dots + 2), nullptr, 16);
        EXPECT_TRUE(dots == std::string::npos || last > first) << item;
        EXPECT_TRUE(named.empty() || first > previous) << item;
        EXPECT_FALSE(!named.empty() && first == previous + 1 && cls == lastClass)
            << item << " continues the range before";
        previous = last;
        lastClass = cls;
        for (unsigned long h = first; h <= last; ++h) {
            std::ostringstream hex;
            hex << std::uppercase << std::hex << h;
            named[hex.str()] = cls;
        }
    }
    return named;
}

// The entities that draw no face of a mesh or shell (the demo's solid and flexible duct draw theirs).
std::map<std::string, std::string> faceless(const json& drawn)
{
    std::map<std::string, std::string> out;
    for (const json& e : drawn["entities"]) {
        bool faces = false;
        for (const json& p : e["primitives"])
            faces = faces || (p["kind"] == "mesh" && p["rows"].get<int>() > 1 && p["columns"].get<int>() > 1) ||
                    (p["kind"] == "shell" && !p["faceList"].empty());
        if (!faces)
            out[e["handle"]] = e["class"];
    }
    return out;
}

TEST_F(ExportReadersTest, StepAndStlEndWithTheLineNamingWhatHasNoShapeAndJsonListsIt)
{
    const std::size_t entities = ducthostJson({"entities", demo().drawing, "--json"})["entities"].size();
    for (const std::vector<std::string>& global : {std::vector<std::string>{}, {"--load", "designapp.so"}}) {
        SCOPED_TRACE(global.empty() ? "enabler" : "design application");
        std::vector<std::string> drawArgs = global;
        drawArgs.insert(drawArgs.end(), {"draw", demo().drawing, "--json"});
        const std::map<std::string, std::string> expected = faceless(ducthostJson(drawArgs));
        ASSERT_FALSE(expected.empty());
        ASSERT_LT(expected.size(), entities);
        for (const std::vector<std::string>& format : {std::vector<std::string>{"--step", path("left.step")},
                                                       {"--stl", path("left.stl")},
                                                       {"--stl-each", demo().dir}}) {
            SCOPED_TRACE(format[0]);
            std::vector<std::string> args = global;
            args.insert(args.end(), {"export", demo().drawing});
            args.insert(args.end(), format.begin(), format.end());
            const ProcessResult r = ducthost(args);
            ASSERT_EQ(r.exitCode, 0) << "left out is not an error: " << r.err;
            ASSERT_FALSE(r.err.empty());
            ASSERT_EQ(r.err.back(), '\n');
            const std::string last = r.err.substr(r.err.rfind('\n', r.err.size() - 2) + 1);
            EXPECT_EQ(last, r.err) << "one line";
            const std::string head =
                "ducthost: left out " + std::to_string(expected.size()) + " entities with no 3-D shape: ";
            ASSERT_EQ(last.rfind(head, 0), 0u) << last;
            EXPECT_EQ(namedRanges(last.substr(head.size(), last.size() - head.size() - 1)), expected);
            args.push_back("--json");
            const json report = ducthostJson(args);
            std::map<std::string, std::string> listed;
            for (const json& e : report["noShape"])
                listed[e["handle"]] = e["class"];
            EXPECT_EQ(listed, expected);
            EXPECT_TRUE(report["invalidBody"].empty());
            EXPECT_EQ(report["exported"].size() + report["noShape"].size(), entities)
                << "every entity exported or named";
        }
    }

    // Narrowed to the generic fittings, of which the round one draws nothing: one entity, named
    // alone.
    std::string round;
    for (const auto& e : faceless(ducthostJson({"draw", demo().drawing, "--json"})))
        if (e.second == "SAGenFitting")
            round = e.first;
    ASSERT_FALSE(round.empty());
    const ProcessResult r =
        ducthost({"export", demo().drawing, "--stl", path("generic.stl"), "--only", "SAGenFitting"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.err, "ducthost: left out 1 entity with no 3-D shape: " + round + " SAGenFitting\n");
}

TEST_F(ExportReadersTest, AProxysClassNameFromTheDrawingNeverLeadsAFileOutOfTheFolder)
{
    // The demo with its fittings' class renamed in the file's class table: the enabler alone
    // meets them as proxies of a class "../../evil/x".
    std::string bytes = ducttest::fileBytes(demo().drawing);
    const auto utf16 = [](const std::string& ascii) {
        std::string out;
        for (char c : ascii)
            out += {c, '\0'};
        return out;
    };
    const std::size_t at = bytes.find(utf16("SAGenFitting"));
    ASSERT_NE(at, std::string::npos);
    bytes.replace(at, 24, utf16("../../evil/x"));
    const std::string forged = path("forged-class.drw");
    std::ofstream(forged, std::ios::binary) << bytes;
    const std::string folder = path("each/deeper");
    fs::create_directories(folder);
    const ProcessResult r = ducthost({"--no-enabler", "export", forged, "--stl-each", folder});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    std::set<std::string> written;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(path("each")))
        written.insert(fs::relative(entry.path(), path("each")).string());
    EXPECT_EQ(written.count("deeper/A-______evil_x.stl"), 1u) << ::testing::PrintToString(written);
    EXPECT_FALSE(fs::exists(path("evil"))) << "nothing outside the folder";
    for (const std::string& name : written)
        EXPECT_EQ(name.rfind("deeper", 0), 0u) << name;
}

} // namespace
