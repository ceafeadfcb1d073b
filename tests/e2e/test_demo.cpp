// End-to-end tests of ducthost on the demo drawing: the built program run as a process on what
// `ducthost demo` writes, with and without the enabler, checking what the custom classes promise.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <BRepGProp.hxx>
#include <GProp_GProps.hxx>
#include <Interface_Static.hxx>
#include <STEPControl_Reader.hxx>
#include <TopExp_Explorer.hxx>

#include "demo_drawing.h"
#include "process.h"
#include "stl_check.h"
#include "forged_body.h"
#include "test_files.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// The custom classes the demo drawing holds. Add a class here once the demo builds it.
const char* const kDemoClasses[] = {
    "SAGenFitting", "Ny3DSolid",     "SANode",   "SAFitGenData", "NyDrawingUnits", "SALinerFitting",
    "SAFace",       "SAUtilityItem", "NyText",   "NyFitGroup",   "NyGroupNum",     "NyxUnit",
    "SAFitting",    "SATagLabel",    "Ny3DFlex", "NyElevZone",   "TorvaDuct",      "DesignRunSettings",
};

// The demo's generic fittings: their attributes in list order and their connection faces
// (width, depth) in connector order.
struct FittingCase {
    // The list shows this name with an F in front, and SetUpTestSuite strips that F, so the bare
    // name is the key into Demo::fittings.
    const char* name;
    // Label and value pairs. FittingListsItsNameAndAttributes joins them in this order into the
    // text the listing must end with, so reordering them here fails the test.
    std::vector<std::pair<std::string, std::string>> attributes;
    // The number of pairs is also the number of grips expected. Pair k is measured against end
    // snaps 4k to 4k+3, so the order matters as much as the sizes.
    std::vector<std::pair<double, double>> faces;
};

// Each name here must turn up in the demo's listing, or fittingsFound() stops the tests that
// depend on it. DIFFUSER has a single face, so it must give one grip and four end snaps, where the
// others give two grips and eight.
const std::vector<FittingCase> kFittings = {
    {"TRANSITION", {{"Size", "36x12-24x12"}, {"Gauge", "24"}, {"Material", "Galvanised"}}, {{36, 12}, {24, 12}}},
    {"ELBOW", {{"Size", "24x12"}, {"Throat", "12"}, {"Vanes", "3"}}, {{24, 12}, {24, 12}}},
    {"ROUND", {{"Diameter", "12"}}, {{12, 12}, {12, 12}}},
    {"DIFFUSER", {{"Diameter", "12"}, {"Airflow", "400"}}, {{12, 12}}},
};

// The 19 blanks that precede a label in the list output. They serve both to parse the listing in
// SetUpTestSuite and to build the expected text, so a change of indentation in the program breaks
// the lookup of fittings as well as the list test.
const std::string kBlanks(19, ' ');
// Handles are hexadecimal text. This one must stay unused by the demo drawing: the failure test
// passes it on purpose, and the handle lookups return it when they find nothing, so that the
// command that follows fails too.
const char kMissingHandle[] = "7FFF";

using Point = std::vector<double>;
using Points = std::vector<Point>;

ProcessResult ducthost(const std::vector<std::string>& args)
{
    return runProcess(ducttest::programFolder() + "/ducthost", args);
}

// Uses EXPECT because a function that returns a value can't hold an ASSERT. The output is tested
// with accept() before it is parsed, so text that is not JSON gives a recorded failure and a null
// value in place of an exception from parse(). A failing exit code alone doesn't stop the parse.
json ducthostJson(const std::vector<std::string>& args)
{
    const ProcessResult r = ducthost(args);
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_TRUE(json::accept(r.out)) << r.out;
    return json::accept(r.out) ? json::parse(r.out) : json();
}

Point add(const Point& a, const Point& b) { return {a[0] + b[0], a[1] + b[1], a[2] + b[2]}; }

// Straight-line distance in space. Like add(), it reads three coordinates of each point unchecked,
// which is why samePoints() tests the sizes before calling it.
double distance(const Point& a, const Point& b)
{
    return std::sqrt((a[0] - b[0]) * (a[0] - b[0]) + (a[1] - b[1]) * (a[1] - b[1]) + (a[2] - b[2]) * (a[2] - b[2]));
}

// Compares pairwise, so the same points in another order count as different. Two empty lists are
// equal, so a test that needs points to be there must also check the size.
bool samePoints(const Points& a, const Points& b)
{
    if (a.size() != b.size())
        return false;
    // The size tests come first in the condition and keep distance() from reading past a short
    // point. The limit of 1e-9 applies to the distance, not to each coordinate.
    for (size_t i = 0; i < a.size(); ++i)
        if (a[i].size() != 3 || b[i].size() != 3 || distance(a[i], b[i]) > 1e-9)
            return false;
    return true;
}

// Takes the list by value, so the caller's points stay as they were and can be shifted again for
// the next case.
Points shifted(Points pts, const Point& by)
{
    for (Point& p : pts)
        p = add(p, by);
    return pts;
}

// Equal JSON, numbers within 1e-9 (proxy graphics may store an arc by other means than its
// class hands it over, which moves the last bits).
bool nearlyEqual(const json& a, const json& b)
{
    // Numbers are settled before the types are compared, because the library keeps integers and
    // floating-point values as different types: 6 and 6.0 must pass here. The tolerance grows with
    // the value but not below 1e-9: for a = 1000 it is 1e-6, for a = 0.5 it is 1e-9.
    if (a.is_number() && b.is_number())
        return std::fabs(a.get<double>() - b.get<double>()) <= 1e-9 * std::max(1.0, std::fabs(a.get<double>()));
    // Equal sizes make the loops below sufficient: b can be indexed by the positions of a, and an
    // object can't hold extra keys that go unnoticed.
    if (a.type() != b.type() || a.size() != b.size())
        return false;
    if (a.is_array()) {
        for (size_t i = 0; i < a.size(); ++i)
            if (!nearlyEqual(a[i], b[i]))
                return false;
        return true;
    }
    // With the same number of keys on both sides, finding each key of a in b proves that the key
    // sets are the same. contains() comes first because b is const and must not be indexed with a
    // key it lacks.
    if (a.is_object()) {
        for (auto it = a.begin(); it != a.end(); ++it)
            if (!b.contains(it.key()) || !nearlyEqual(it.value(), b[it.key()]))
                return false;
        return true;
    }
    // Reached by strings, booleans and nulls, which have to match exactly.
    return a == b;
}

// Used for failure messages, where the stream's default precision is enough. It is too coarse to
// show a difference near the 1e-9 tolerance.
std::string pointsText(const Points& pts)
{
    std::ostringstream ss;
    for (const Point& p : pts)
        ss << "(" << p[0] << "," << p[1] << "," << p[2] << ") ";
    return ss.str();
}

// A final newline adds no empty line: "a\n" and "a" both give one line, and empty text gives none.
// A test that cares about the final newline has to check for it separately.
std::vector<std::string> linesOf(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// One object of a drawing file, as the object table stores it.
struct StoredObject {
    uint64_t owner = 0;
    std::string classEntry; // the class table entry's bytes
    // Bit 0 tells whether a 128-byte transform follows in the file.
    uint8_t flags = 0;
    // Without a stored transform, transform holds the single flags byte that was read into it, so
    // comparing two transforms then compares the flags. The record and graphics are raw bytes
    // without their length prefix.
    std::string transform, record, graphics;
};

// Splits a drawing file into its objects by handle (the layout of docs/drawing-format.md);
// false when the file does not split cleanly.
class DrawingReader {
public:
    // The reader keeps its own copy of the bytes and starts at position 0. Nothing rewinds it, so
    // one reader serves one call of read().
    explicit DrawingReader(std::string bytes) : m_bytes(std::move(bytes)) {}

    // Walks the file strictly in order, since each part's position is known only once the part
    // before it has been passed: header, layers, class table, objects, trailer. On false the map
    // may already hold the objects read up to that point, so callers assert the result before
    // using it.
    bool read(std::map<uint64_t, StoredObject>& objects)
    {
        // The first 12 bytes and the length-prefixed block after them are passed over without
        // looking at their content.
        if (!skip(12) || !skipBlock())
            return false;
        uint32_t layers = 0;
        if (!u32(layers))
            return false;
        // A layer is one text followed by 2 bytes. Nothing is kept of it, but it must be measured
        // exactly or everything after it is read from the wrong place.
        for (uint32_t i = 0; i < layers; ++i)
            if (!skipText() || !skip(2))
                return false;
        uint32_t classCount = 0;
        if (!u32(classCount))
            return false;
        std::vector<std::string> classes;
        for (uint32_t i = 0; i < classCount; ++i) {
            // Remembering the start lets the whole entry be cut out raw, length prefixes included,
            // so comparing two entries compares every byte of them.
            const size_t start = m_pos;
            for (int t = 0; t < 4; ++t)
                if (!skipText())
                    return false;
            // Each entry ends with 13 bytes of fixed size after its four texts.
            if (!skip(13))
                return false;
            classes.push_back(m_bytes.substr(start, m_pos - start));
        }
        uint32_t objectCount = 0;
        if (!u32(objectCount))
            return false;
        for (uint32_t i = 0; i < objectCount; ++i) {
            uint64_t handle = 0;
            uint32_t classIndex = 0;
            StoredObject obj;
            // The chain of || also fixes the order of reading: handle, owner, class index, one
            // byte of flags. The class index is checked against the table before it is used below,
            // so an index outside it makes the read fail.
            if (!u64(handle) || !u64(obj.owner) || !u32(classIndex) || classIndex >= classes.size() ||
                !take(1, obj.transform))
                return false;
            obj.flags = static_cast<uint8_t>(obj.transform[0]);
            obj.classEntry = classes[classIndex];
            // Replaces the flags byte held in transform by the 128 transform bytes, which is why
            // the flags were copied out just before.
            if ((obj.flags & 1) != 0 && !take(128, obj.transform))
                return false;
            if (!block(obj.record) || !block(obj.graphics))
                return false;
            // Keyed by handle, so two files can be compared even if their objects stand in another
            // order. A repeated handle would replace the earlier object.
            objects[handle] = obj;
        }
        // Exactly 8 bytes must remain, the first four being the end mark. This catches a wrong
        // step earlier on, as well as bytes left over at the end. The size test comes first, so
        // compare() starts within the text.
        return m_pos + 8 == m_bytes.size() && m_bytes.compare(m_pos, 4, "END\x1a") == 0;
    }

private:
    bool skip(size_t n)
    {
        if (m_bytes.size() - m_pos < n)
            return false;
        m_pos += n;
        return true;
    }
    bool take(size_t n, std::string& out)
    {
        if (m_bytes.size() - m_pos < n)
            return false;
        out = m_bytes.substr(m_pos, n);
        m_pos += n;
        return true;
    }
    template <typename T>
    bool number(T& value)
    {
        if (m_bytes.size() - m_pos < sizeof(T))
            return false;
        value = 0;
        for (size_t i = 0; i < sizeof(T); ++i)
            value |= static_cast<T>(static_cast<uint8_t>(m_bytes[m_pos + i])) << (8 * i);
        m_pos += sizeof(T);
        return true;
    }
    bool u32(uint32_t& v) { return number(v); }
    bool u64(uint64_t& v) { return number(v); }
    bool skipText()
    {
        uint32_t units = 0;
        return u32(units) && skip(2ull * units);
    }
    bool block(std::string& out)
    {
        uint32_t size = 0;
        return u32(size) && take(size, out);
    }
    bool skipBlock()
    {
        std::string ignored;
        return block(ignored);
    }

    std::string m_bytes;
    // Never greater than m_bytes.size(): it moves forward only after a check that enough bytes are
    // left, and the length tests rely on this.
    size_t m_pos = 0;
};

// The demo drawing, made once for the suite, and the handles the tests work on.
struct Demo : DemoDrawing {
    std::map<std::string, std::string> classOf;  // handle -> class, every record
    std::map<std::string, std::string> fittings; // fitting name -> handle
    std::string solid;                           // the Ny3DSolid
    std::string solidsFitting;                   // the fitting the solid is linked to
    std::set<std::string> bodies;                // entities holding a solid body, by `audit`
    // Kept apart from the set because an empty set could also be a real answer of `audit`, and
    // would otherwise be asked for again each time.
    bool bodiesKnown = false;
};

// A plain pointer, set and cleared by the static suite functions, so that all tests share one
// drawing and one set of lookups.
Demo* gDemo = nullptr;

class DemoTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        gDemo = new Demo;
        MakeDemoDrawing("ducthost-demo", *gDemo);
        if (HasFatalFailure())
            return;

        const json dump = ducthostJson({"dump", gDemo->drawing});
        for (const json& obj : dump["objects"]) {
            const std::string handle = obj["handle"];
            const std::string cls = obj["class"];
            gDemo->classOf[handle] = cls;
            if (cls == "Ny3DSolid") {
                gDemo->solid = handle;
                for (const json& item : obj["items"])
                    if (item["type"] == "softPointerId")
                        gDemo->solidsFitting = item["value"]; // fittingId is the last pointer filed
            }
        }
        // The whole drawing's list is its entities' lists in turn, each naming its handle first.
        const std::string handleLabel = kBlanks + "Handle = ";
        const std::string nameLabel = kBlanks + "Fitting Name: F";
        std::string current;
        for (const std::string& line : linesOf(ducthost({"list", gDemo->drawing}).out)) {
            if (line.compare(0, handleLabel.size(), handleLabel) == 0)
                current = line.substr(handleLabel.size());
            else if (line.compare(0, nameLabel.size(), nameLabel) == 0 && gDemo->classOf[current] == "SAGenFitting")
                gDemo->fittings[line.substr(nameLabel.size())] = current;
        }
    }
    static void TearDownTestSuite()
    {
        RemoveDemoDrawing(*gDemo);
        delete gDemo;
        gDemo = nullptr;
    }

    const Demo& demo() const { return *gDemo; }
    // Asked of `audit` only by the tests that need it.
    const std::set<std::string>& bodies() const
    {
        if (!gDemo->bodiesKnown) {
            const json audit = ducthostJson({"audit", gDemo->drawing, "--json"});
            for (const json& body : audit["bodies"])
                gDemo->bodies.insert(body["handle"].get<std::string>());
            gDemo->bodiesKnown = true;
        }
        return gDemo->bodies;
    }
    std::string path(const std::string& name) const { return demo().dir + "/" + name; }
    std::string demoPlugin() const { return ducttest::programFolder() + "/designapp.so"; }

    // The handle of the demo's fitting with that name; fails the test when there is none.
    std::string fitting(const std::string& name) const
    {
        const auto found = demo().fittings.find(name);
        EXPECT_NE(found, demo().fittings.end()) << "no fitting lists the name F" << name;
        return found != demo().fittings.end() ? found->second : std::string(kMissingHandle);
    }
    // The handle of the demo's one record of class `cls`; fails the test when there is not one.
    std::string onlyOfClass(const std::string& cls) const
    {
        std::vector<std::string> handles;
        for (const auto& entry : demo().classOf)
            if (entry.second == cls)
                handles.push_back(entry.first);
        EXPECT_EQ(handles.size(), 1u) << cls;
        return handles.size() == 1 ? handles[0] : std::string(kMissingHandle);
    }
    // Every fitting of kFittings was found by the name its list shows.
    ::testing::AssertionResult fittingsFound() const
    {
        for (const FittingCase& c : kFittings)
            if (demo().fittings.count(c.name) == 0)
                return ::testing::AssertionFailure() << "no fitting lists the name F" << c.name;
        return ::testing::AssertionSuccess();
    }
    std::vector<std::string> customHandles() const
    {
        const std::set<std::string> custom(std::begin(kDemoClasses), std::end(kDemoClasses));
        std::vector<std::string> handles;
        for (const auto& entry : demo().classOf)
            if (custom.count(entry.second) != 0)
                handles.push_back(entry.first);
        return handles;
    }
    static Points grips(const std::string& file, const std::string& handle)
    {
        return ducthostJson({"grips", file, "--handle", handle, "--json"})["points"].get<Points>();
    }
    static Points snaps(const std::string& file, const std::string& handle, const std::string& mode)
    {
        return ducthostJson({"snap", file, "--handle", handle, "--mode", mode, "--json"})["points"].get<Points>();
    }
    // The primitives `draw` records, by entity handle.
    static std::map<std::string, json> primitivesByEntity(const std::vector<std::string>& global,
                                                          const std::string& file)
    {
        std::vector<std::string> args = global;
        args.insert(args.end(), {"draw", file, "--json"});
        const json drawn = ducthostJson(args);
        std::map<std::string, json> primitives;
        for (const json& e : drawn["entities"])
            primitives[e["handle"]] = e["primitives"];
        return primitives;
    }
};

// Elements inside each entity's group of a rendered SVG, by handle.
std::map<std::string, int> svgElementsPerEntity(const std::string& svg)
{
    // Counts by line, not by parsing XML: a group's opening tag, its closing tag and each element
    // must start a line of their own, or the counts go wrong.
    std::map<std::string, int> counts;
    std::string current;
    for (const std::string& line : linesOf(svg)) {
        const std::string key = "<g data-handle=\"";
        if (line.compare(0, key.size(), key) == 0) {
            current = line.substr(key.size(), line.find('"', key.size()) - key.size());
            // Entering 0 at once keeps an entity with an empty group distinct from one with no
            // group, and the callers tell the two apart with count().
            counts[current] = 0;
        } else if (line.compare(0, 4, "</g>") == 0) {
            // Tested before the general case, because "</g>" begins with '<' too and would be
            // counted as an element.
            current.clear();
        } else if (!current.empty() && line.size() > 1 && line[0] == '<') {
            // Only lines inside a group count. Between groups current is empty, so the header and
            // footer of the file are left out.
            ++counts[current];
        }
    }
    return counts;
}

// ---- the drawing ---------------------------------------------------------------------------

TEST_F(DemoTest, HoldsEveryClassBuiltSoFar)
{
    const json info = ducthostJson({"--load", demoPlugin(), "info", demo().drawing, "--json"});
    std::map<std::string, json> classes;
    for (const json& c : info["classes"])
        classes[c["name"]] = c;
    std::map<std::string, int> printed; // `demo` prints "CLASS COUNT" per class
    for (const std::string& line : linesOf(demo().output)) {
        std::istringstream in(line);
        std::string name;
        int count = 0;
        if (in >> name >> count)
            printed[name] = count;
    }
    for (const char* name : kDemoClasses) {
        SCOPED_TRACE(name);
        ASSERT_EQ(classes.count(name), 1u);
        EXPECT_GE(classes[name]["count"].get<int>(), 1);
        EXPECT_FALSE(classes[name]["proxy"].get<bool>()) << "registered by the enabler or the design application";
        EXPECT_FALSE(classes[name]["application"].get<std::string>().empty());
        EXPECT_EQ(printed[name], classes[name]["count"].get<int>());
    }
    EXPECT_TRUE(info["proxies"].empty()) << info["proxies"].dump();
    EXPECT_TRUE(fileExists(path("demo.svg")));
    EXPECT_EQ(ducthost({"audit", demo().drawing}).exitCode, 0);
}

TEST_F(DemoTest, RenderGivesAnSvgThatRsvgConvertTurnsIntoAPng)
{
    ASSERT_TRUE(fittingsFound());
    const std::string svg = path("render.svg");
    const ProcessResult r = ducthost({"render", demo().drawing, "-o", svg, "--view", "iso"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const std::map<std::string, int> groups = svgElementsPerEntity(ducttest::fileBytes(svg));
    for (const std::string& handle : {fitting("ELBOW"), demo().solid})
        EXPECT_GT(groups.count(handle) != 0 ? groups.at(handle) : 0, 0) << handle << " draws nothing";

    const std::string png = path("render.png");
    const ProcessResult convert = runProcess("rsvg-convert", {"-w", "320", svg, "-o", png});
    ASSERT_EQ(convert.exitCode, 0) << convert.err;
    const std::string bytes = ducttest::fileBytes(png);
    ASSERT_GT(bytes.size(), 24u);
    EXPECT_EQ(bytes.compare(0, 8, "\x89PNG\r\n\x1a\n"), 0);
    const uint32_t width = (uint32_t(uint8_t(bytes[16])) << 24) | (uint32_t(uint8_t(bytes[17])) << 16) |
                           (uint32_t(uint8_t(bytes[18])) << 8) | uint32_t(uint8_t(bytes[19]));
    EXPECT_EQ(width, 320u);
}

TEST_F(DemoTest, ExportDxfIsReadByEzdxfWithACleanAudit)
{
    // With the enabler alone the design application's entities export their stored graphics;
    // with it loaded they draw themselves.
    for (const std::vector<std::string>& global : {std::vector<std::string>{}, {"--load", demoPlugin()}}) {
        // Both passes write the same DXF file. The second replaces the first, which has been
        // checked by then.
        SCOPED_TRACE(global.empty() ? "enabler" : "enabler and design application");
        const std::string dxf = path("demo.dxf");
        std::vector<std::string> args = global;
        args.insert(args.end(), {"export", demo().drawing, "--dxf", dxf});
        const ProcessResult r = ducthost(args);
        ASSERT_EQ(r.exitCode, 0) << r.err;
        const ProcessResult py = readDxfWithEzdxf(dxf);
        ASSERT_EQ(py.exitCode, 0) << py.err;
        const json result = json::parse(py.out);
        EXPECT_EQ(result["audit_errors"], 0) << result["audit_messages"].dump();
        // Fixes must be 0 as well as errors: a file that the reader had to repair on loading
        // doesn't pass.
        EXPECT_EQ(result["audit_fixes"], 0);
        EXPECT_GT(result["entities"].size(), 0u);
        std::set<std::string> layers;
        for (const json& e : result["entities"])
            layers.insert(e["layer"].get<std::string>());
        // Shows that entities of both kinds reached the file on their own layers, which a mere
        // count of entities wouldn't tell.
        for (const char* layer : {"DUCT", "SOLIDS"})
            EXPECT_EQ(layers.count(layer), 1u) << layer;
    }
}

TEST_F(DemoTest, ExportStepHoldsEverySolidAndShellOfTheDemoInInches)
{
    const std::string step = path("demo.step");
    const ProcessResult r = ducthost({"export", demo().drawing, "--step", step});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const std::string text = ducttest::fileBytes(step);
    EXPECT_EQ(text.compare(0, 13, "ISO-10303-21;"), 0);
    EXPECT_NE(text.find("END-ISO-10303-21;"), std::string::npos);
    size_t solids = 0;
    for (size_t at = text.find("MANIFOLD_SOLID_BREP"); at != std::string::npos;
         at = text.find("MANIFOLD_SOLID_BREP", at + 1))
        ++solids;
    EXPECT_EQ(solids, bodies().size()) << "one solid per body";
    EXPECT_GE(solids, 1u);
    EXPECT_NE(text.find("CONVERSION_BASED_UNIT('INCH'"), std::string::npos) << "the demo is in inches";
    // A product per body and per fitting whose shells show, named after the entity.
    for (const std::string& handle : bodies())
        EXPECT_NE(text.find("PRODUCT('" + handle + " " + demo().classOf.at(handle) + " "), std::string::npos) << handle;
    const std::string elbow = fitting("ELBOW");
    EXPECT_NE(text.find("PRODUCT('" + elbow + " SAGenFitting DUCT'"), std::string::npos);
    EXPECT_NE(text.find("SHELL_BASED_SURFACE_MODEL"), std::string::npos) << "shells as faces";
    EXPECT_EQ(text.find("Open CASCADE STEP translator"), std::string::npos) << "no product named after the translator";

    // Read back in inches by the modeller's reader: the solids hold the volume audit gives.
    STEPControl_Reader reader; // sets the reader's defaults the first time: then the unit
    Interface_Static::SetCVal("xstep.cascade.unit", "INCH");
    ASSERT_EQ(reader.ReadFile(step.c_str()), IFSelect_RetDone);
    reader.TransferRoots();
    Interface_Static::SetCVal("xstep.cascade.unit", "MM");
    double volume = 0.0;
    int read = 0;
    for (TopExp_Explorer ex(reader.OneShape(), TopAbs_SOLID); ex.More(); ex.Next(), ++read) {
        GProp_GProps props;
        BRepGProp::VolumeProperties(ex.Current(), props);
        volume += props.Mass();
    }
    double audited = 0.0;
    const json audit = ducthostJson({"audit", demo().drawing, "--json"});
    for (const json& body : audit["bodies"])
        audited += body["volume"].get<double>();
    EXPECT_EQ(static_cast<std::size_t>(read), bodies().size());
    EXPECT_NEAR(volume, audited, 1e-6 * audited);

    // The flexible duct is a swept surface once its class is loaded; without it, a proxy whose
    // kept graphics are outlines only, so nothing of it is a shape.
    std::string flex;
    for (const auto& entry : demo().classOf)
        if (entry.second == "Ny3DFlex")
            flex = entry.first;
    ASSERT_FALSE(flex.empty());
    EXPECT_EQ(text.find("PRODUCT('" + flex + " "), std::string::npos);
    ASSERT_EQ(ducthost({"--load", demoPlugin(), "export", demo().drawing, "--step", step}).exitCode, 0);
    EXPECT_NE(ducttest::fileBytes(step).find("PRODUCT('" + flex + " Ny3DFlex "), std::string::npos);
}

TEST_F(DemoTest, ExportStlKeepsSolidsClosedAndShellsOpenWithNothingDegenerate)
{
    // One file per entity, each read by admesh on its own.
    const std::string each = path("stl-each");
    fs::create_directory(each);
    const ProcessResult r = ducthost({"export", demo().drawing, "--stl-each", each});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    std::set<std::string> bodiesSeen, files;
    double facets = 0.0;
    for (const fs::directory_entry& entry : fs::directory_iterator(each)) {
        const std::string name = entry.path().filename().string();
        SCOPED_TRACE(name);
        files.insert(name);
        const std::string handle = name.substr(0, name.find('-'));
        ASSERT_EQ(name, handle + "-" + demo().classOf.at(handle) + ".stl");
        const bool body = bodies().count(handle) != 0;
        auto facts = admesh(entry.path().string());
        ASSERT_GT(facts["facets"], 0.0);
        facets += facts["facets"];
        EXPECT_EQ(facts["degenerate"], 0.0);
        EXPECT_EQ(facts["backwards"], 0.0);
        if (body) {
            bodiesSeen.insert(handle);
            EXPECT_EQ(facts["disconnected"], 0.0) << "a solid stays closed";
            EXPECT_GT(facts["volume"], 0.0);
        } else {
            EXPECT_GT(facts["disconnected"], 0.0) << "a fitting's shells are open";
        }
    }
    EXPECT_EQ(bodiesSeen, bodies());
    EXPECT_EQ(files.count(fitting("ELBOW") + "-SAGenFitting.stl"), 1u);

    // All of them in one file: one solid that admesh reads whole, the same triangles.
    const std::string stl = path("demo.stl");
    const ProcessResult whole = ducthost({"export", demo().drawing, "--stl", stl});
    ASSERT_EQ(whole.exitCode, 0) << whole.err;
    const std::string text = ducttest::fileBytes(stl);
    EXPECT_EQ(text.rfind("solid ", 0), 0u);
    std::size_t solids = 0;
    for (std::size_t at = text.find("\nsolid "); at != std::string::npos; at = text.find("\nsolid ", at + 1))
        ++solids;
    EXPECT_EQ(solids, 0u) << "one solid only";
    const ProcessResult read = runProcess("admesh", {stl});
    ASSERT_EQ(read.exitCode, 0) << read.out << read.err;
    EXPECT_EQ(read.out.find("syntactically"), std::string::npos) << read.out;
    EXPECT_EQ(admesh(stl)["facets"], facets);
}

// ---- without the enabler -------------------------------------------------------------------

TEST_F(DemoTest, WithoutTheEnablerCustomRecordsAreProxiesNamingTheirApplication)
{
    // The run with the enabler supplies the expected counts and application names, so the test
    // holds no fixed list of them.
    const json with = ducthostJson({"info", demo().drawing, "--json"});
    const json without = ducthostJson({"--no-enabler", "info", demo().drawing, "--json"});
    std::map<std::string, json> classesWith, classesWithout;
    for (const json& c : with["classes"])
        classesWith[c["name"]] = c;
    for (const json& c : without["classes"])
        classesWithout[c["name"]] = c;
    std::map<std::string, json> proxies;
    for (const json& p : without["proxies"])
        proxies[p["handle"]] = p;

    for (const char* name : kDemoClasses) {
        SCOPED_TRACE(name);
        ASSERT_EQ(classesWithout.count(name), 1u);
        EXPECT_TRUE(classesWithout[name]["proxy"].get<bool>());
        // Losing the class must not lose records: the count is the same whether they are read as
        // objects or as proxies.
        EXPECT_EQ(classesWithout[name]["count"], classesWith[name]["count"]);
    }
    const std::vector<std::string> custom = customHandles();
    // Equal counts, together with finding each custom handle below, prove that the proxies are
    // exactly the custom records, with no ordinary entity among them.
    EXPECT_EQ(proxies.size(), custom.size());
    for (const std::string& handle : custom) {
        SCOPED_TRACE(handle);
        ASSERT_EQ(proxies.count(handle), 1u);
        const std::string cls = demo().classOf.at(handle);
        EXPECT_EQ(proxies[handle]["class"], cls);
        EXPECT_FALSE(proxies[handle]["application"].get<std::string>().empty());
        EXPECT_EQ(proxies[handle]["application"], classesWith[cls]["application"]);
    }
}

TEST_F(DemoTest, AuditWithoutTheEnablerListsEveryProxyWithItsApplicationAndStaysClean)
{
    // The names of the applications are taken from a run in which the enabler knows its classes,
    // then compared with what the audit reports without it.
    const json with = ducthostJson({"info", demo().drawing, "--json"});
    std::map<std::string, std::string> applications;
    for (const json& c : with["classes"])
        applications[c["name"]] = c["application"];
    const ProcessResult r = ducthost({"--no-enabler", "audit", demo().drawing, "--json"});
    ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
    const json j = json::parse(r.out);
    EXPECT_TRUE(j["clean"].get<bool>()) << "a proxy is not a problem";
    std::map<std::string, json> proxies;
    for (const json& p : j["proxies"])
        proxies[p["handle"]] = p;
    const std::vector<std::string> custom = customHandles();
    EXPECT_EQ(proxies.size(), custom.size());
    // The same audit in its plain form. Each proxy must have its own complete line there, up to
    // the newline, so a longer application name can't pass as a match.
    const ProcessResult text = ducthost({"--no-enabler", "audit", demo().drawing});
    for (const std::string& handle : custom) {
        SCOPED_TRACE(handle);
        ASSERT_EQ(proxies.count(handle), 1u);
        const std::string cls = demo().classOf.at(handle);
        EXPECT_EQ(proxies[handle]["class"], cls);
        EXPECT_EQ(proxies[handle]["application"], applications[cls]);
        EXPECT_NE(text.out.find("proxy " + handle + " " + cls + " enabled by " + applications[cls] + "\n"),
                  std::string::npos);
    }
    // With the enabler every body of the demo is checked: valid and with volume.
    const json checked = ducthostJson({"audit", demo().drawing, "--json"});
    // An empty list would let the loop below pass without checking anything.
    EXPECT_FALSE(checked["bodies"].empty());
    for (const json& b : checked["bodies"]) {
        EXPECT_TRUE(b["valid"].get<bool>()) << b.dump();
        // A body that reports no volume is measured by its area. If it has neither, the value
        // falls to 0 and the check fails.
        EXPECT_GT(b.value("volume", b.value("area", 0.0)), 0.0) << b.dump();
    }
}

TEST_F(DemoTest, SaveWithTheEnablerReproducesTheWholeFile)
{
    // Same file name in another folder: the name is a header variable of the file.
    const std::string again = path("again/demo.drw");
    fs::create_directories(path("again"));
    const ProcessResult r = ducthost({"save", demo().drawing, "-o", again});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_TRUE(ducttest::fileBytes(again) == ducttest::fileBytes(demo().drawing));
}

TEST_F(DemoTest, SaveWithoutTheEnablerKeepsEveryCustomRecordByteForByte)
{
    const std::string resaved = path("proxies.drw");
    const ProcessResult r = ducthost({"--no-enabler", "save", demo().drawing, "-o", resaved});
    ASSERT_EQ(r.exitCode, 0) << r.err;

    std::map<uint64_t, StoredObject> before, after;
    ASSERT_TRUE(DrawingReader(ducttest::fileBytes(demo().drawing)).read(before));
    ASSERT_TRUE(DrawingReader(ducttest::fileBytes(resaved)).read(after));
    const std::vector<std::string> custom = customHandles();
    ASSERT_FALSE(custom.empty());
    for (const std::string& hex : custom) {
        SCOPED_TRACE(hex + " " + demo().classOf.at(hex));
        const uint64_t handle = std::stoull(hex, nullptr, 16);
        ASSERT_EQ(after.count(handle), 1u);
        const StoredObject& a = before.at(handle);
        const StoredObject& b = after.at(handle);
        EXPECT_EQ(a.owner, b.owner);
        EXPECT_EQ(a.classEntry, b.classEntry);
        EXPECT_EQ(a.transform, b.transform);
        EXPECT_TRUE(a.record == b.record) << "record differs";
        EXPECT_TRUE(a.graphics == b.graphics) << "proxy graphics differ";
    }
    // Read back with the enabler, every custom record files the same items as the original.
    std::map<std::string, json> original, kept;
    const json originalDump = ducthostJson({"--load", demoPlugin(), "dump", demo().drawing});
    const json keptDump = ducthostJson({"--load", demoPlugin(), "dump", resaved});
    for (const json& obj : originalDump["objects"])
        original[obj["handle"]] = obj;
    for (const json& obj : keptDump["objects"])
        kept[obj["handle"]] = obj;
    for (const std::string& hex : custom) {
        EXPECT_FALSE(kept[hex]["proxy"].get<bool>()) << hex;
        EXPECT_EQ(original[hex], kept[hex]) << hex;
    }
}

// Proxy graphics keep what the entity drew, except a body's shading: the host saves a body's
// outline only, so the shaded faces (shells) of a solid drawn by its class have no proxy twin.
json proxyTwinOf(bool hasBody, const json& primitives)
{
    if (!hasBody)
        return primitives;
    json outline = json::array();
    for (const json& p : primitives)
        if (p["kind"] != "shell")
            outline.push_back(p);
    return outline;
}

// A body shades each of its faces as one shell over the face's vertices, its edges hidden.
TEST_F(DemoTest, EveryBodyShadesAsOneShellPerFace)
{
    const std::map<std::string, json> drawn = primitivesByEntity({"--load", demoPlugin()}, demo().drawing);
    std::set<std::string> bodyClasses;
    for (const auto& [handle, cls] : demo().classOf) {
        if (cls != "SAUtilityItem" && cls != "Ny3DSolid" && cls != "Ny3DFlex")
            continue;
        bodyClasses.insert(cls);
        SCOPED_TRACE(handle + " " + cls);
        int shells = 0;
        for (const json& p : drawn.at(handle)) {
            EXPECT_NE(p["kind"], "mesh");
            if (p["kind"] != "shell")
                continue;
            ++shells;
            const json& list = p["faceList"];
            ASSERT_FALSE(list.empty());
            std::size_t corners = 0;
            for (std::size_t at = 0; at < list.size(); at += 4) {
                EXPECT_EQ(list[at], 3) << "triangles";
                for (std::size_t k = 1; k <= 3 && at + k < list.size(); ++k)
                    EXPECT_LT(list[at + k].get<std::size_t>(), p["points"].size());
                corners += 3;
            }
            EXPECT_EQ(p["edgeVisibility"], json(std::vector<int>(corners, 0))) << "the body's own edges show";
        }
        EXPECT_GE(shells, 1);
        EXPECT_LE(shells, 8);
    }
    EXPECT_EQ(bodyClasses.size(), 3u) << "the utility item, the solid and the flexible duct";
}

TEST_F(DemoTest, RenderWithoutTheEnablerDrawsTheProxyGraphics)
{
    const std::string svgWith = path("with.svg");
    const std::string svgWithout = path("without.svg");
    ASSERT_EQ(ducthost({"render", demo().drawing, "-o", svgWith}).exitCode, 0);
    const ProcessResult r = ducthost({"--no-enabler", "render", demo().drawing, "-o", svgWithout});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const std::map<std::string, int> groupsWith = svgElementsPerEntity(ducttest::fileBytes(svgWith));
    const std::map<std::string, int> groupsWithout = svgElementsPerEntity(ducttest::fileBytes(svgWithout));
    const std::map<std::string, json> drawnWith = primitivesByEntity({}, demo().drawing);
    const std::map<std::string, json> drawnWithout = primitivesByEntity({"--no-enabler"}, demo().drawing);

    int entities = 0;
    size_t primitives = 0;
    for (const std::string& handle : customHandles()) {
        if (drawnWith.count(handle) == 0)
            continue; // not an entity
        const std::string cls = demo().classOf.at(handle);
        SCOPED_TRACE(handle + " " + cls);
        ++entities;
        ASSERT_EQ(drawnWithout.count(handle), 1u);
        const json twin = proxyTwinOf(bodies().count(handle) != 0, drawnWith.at(handle));
        primitives += twin.size();
        EXPECT_EQ(drawnWithout.at(handle).size(), twin.size());
        EXPECT_TRUE(nearlyEqual(drawnWithout.at(handle), twin)) << "the proxy draws other primitives than its class";
        ASSERT_EQ(groupsWithout.count(handle), 1u) << "no SVG group for the proxy";
        EXPECT_EQ(groupsWithout.at(handle), static_cast<int>(twin.size()));
        if (twin.size() == drawnWith.at(handle).size()) {
            EXPECT_EQ(groupsWithout.at(handle), groupsWith.at(handle));
        }
    }
    EXPECT_GE(entities, 5) << "three fittings, the solid and the node";
    EXPECT_GT(primitives, 0u);
}

// The flexible duct is the host's swept surface once the design application registers its
// class, and draws as every body does: live its edges and its shading, as proxy graphics its
// edges alone (docs/architecture.md, "What bodies draw").
TEST_F(DemoTest, TheFlexibleDuctDrawsAsEveryBodyLiveAndAsProxyGraphics)
{
    std::string flex;
    for (const auto& entry : demo().classOf)
        if (entry.second == "Ny3DFlex")
            flex = entry.first;
    ASSERT_FALSE(flex.empty());
    const json live = primitivesByEntity({"--load", demoPlugin()}, demo().drawing).at(flex);
    const json proxy = primitivesByEntity({"--no-enabler"}, demo().drawing).at(flex);
    const json edges = proxyTwinOf(true, live);
    EXPECT_LT(edges.size(), live.size()) << "live, the surface is shaded";
    EXPECT_GE(edges.size(), 1u);
    EXPECT_TRUE(nearlyEqual(proxy, edges)) << "the proxy keeps the live drawing's edges, and only them";
}

TEST_F(DemoTest, FittingGroupStaysAGroupWhileItsClassIsAProxy)
{
    // With the enabler alone the group's class is unknown, yet the round fitting still finds
    // the solid in its group and leaves its shells to it, as with the design application.
    const json info = ducthostJson({"info", demo().drawing, "--json"});
    // Starts as false, so the check below also fails when the class is not listed at all.
    bool groupIsProxy = false;
    for (const json& c : info["classes"])
        if (c["name"] == "NyFitGroup")
            groupIsProxy = c["proxy"].get<bool>();
    EXPECT_TRUE(groupIsProxy);
    ASSERT_TRUE(fittingsFound());
    const std::string round = fitting("ROUND");
    const std::map<std::string, json> alone = primitivesByEntity({}, demo().drawing);
    const std::map<std::string, json> designed = primitivesByEntity({"--load", demoPlugin()}, demo().drawing);
    // The fitting must be present with an empty list. Asserting the entry first separates "draws
    // nothing" from "was not drawn as an entity".
    ASSERT_EQ(alone.count(round), 1u);
    EXPECT_TRUE(alone.at(round).empty()) << "no shells: the solid shows the run";
    EXPECT_EQ(alone.at(round), designed.at(round));
}

TEST_F(DemoTest, TagTextsDrawTheirKinds)
{
    // Kinds 0, 1 (twice), 5 and 6; with the design application's settings bubbles are slots.
    const std::map<std::string, json> drawn = primitivesByEntity({"--load", demoPlugin()}, demo().drawing);
    // A multiset, because several texts give the same count and a set would merge them, and
    // because the order of the handles says nothing about the kinds.
    std::multiset<size_t> counts;
    for (const auto& entry : drawn)
        if (demo().classOf.at(entry.first) == "NyText")
            counts.insert(entry.second.size());
    // text; 26 segments, outline and text (twice); leader line, arrow and text; 28 strokes.
    EXPECT_EQ(counts, (std::multiset<size_t>{1, 3, 28, 28, 28}));
}

// ---- the fittings --------------------------------------------------------------------------

TEST_F(DemoTest, FittingListsItsNameAndAttributes)
{
    ASSERT_TRUE(fittingsFound());
    for (const FittingCase& c : kFittings) {
        SCOPED_TRACE(c.name);
        const ProcessResult r = ducthost({"list", demo().drawing, "--handle", fitting(c.name)});
        ASSERT_EQ(r.exitCode, 0) << r.err;
        // For ROUND this builds the name line with FROUND and then the line "Diameter: 12", each
        // after the 19 blanks.
        std::string expected = kBlanks + "Fitting Name: F" + c.name + "\n";
        for (const auto& attr : c.attributes)
            expected += kBlanks + attr.first + ": " + attr.second + "\n";
        // Must come before substr(): the sizes are unsigned, so with a shorter output the
        // difference would wrap to a huge offset and substr() would throw.
        ASSERT_GE(r.out.size(), expected.size()) << r.out;
        // Compares only the end of the output, since the entity's common data stands before it. It
        // also proves that no further attribute follows the expected ones.
        EXPECT_EQ(r.out.substr(r.out.size() - expected.size()), expected) << r.out;
        EXPECT_NE(r.out.find("Handle = " + fitting(c.name)), std::string::npos) << "the entity's common data first";
    }
}

TEST_F(DemoTest, FittingGripsAndSnapsComeFromItsConnectionFaces)
{
    ASSERT_TRUE(fittingsFound());
    for (const FittingCase& c : kFittings) {
        SCOPED_TRACE(c.name);
        const std::string handle = fitting(c.name);
        // The grips are the reference for the rest of the test: node snaps must equal them, and
        // end snaps must lie evenly around them.
        const Points centres = grips(demo().drawing, handle);
        ASSERT_EQ(centres.size(), c.faces.size()) << "one grip per connector";
        EXPECT_TRUE(samePoints(snaps(demo().drawing, handle, "node"), centres));

        const Points ends = snaps(demo().drawing, handle, "end");
        // Asserted because the loop below slices the list in fours without checking its length.
        ASSERT_EQ(ends.size(), 4 * centres.size()) << pointsText(ends);
        for (size_t k = 0; k < centres.size(); ++k) {
            const Point& centre = centres[k];
            // Cuts out the four points of face k. For TRANSITION and k = 1 these are points 4 to
            // 7, which must lie 24 and 12 apart.
            const Points edge(ends.begin() + 4 * k, ends.begin() + 4 * k + 4);
            // Width ends then depth ends, each pair symmetric about the face's centre.
            EXPECT_NEAR(distance(edge[0], edge[1]), c.faces[k].first, 1e-9) << pointsText(edge);
            EXPECT_NEAR(distance(edge[2], edge[3]), c.faces[k].second, 1e-9) << pointsText(edge);
            // Tests that each pair's midpoint is the centre without dividing: the sum of the two
            // ends must be twice the centre. i takes the values 0 (width pair) and 2 (depth pair).
            for (int i = 0; i < 4; i += 2)
                EXPECT_NEAR(distance(add(edge[i], edge[i + 1]), add(centre, centre)), 0, 1e-9) << pointsText(edge);
        }
        EXPECT_TRUE(samePoints(snaps(demo().drawing, handle, "apparent"), ends));
        EXPECT_TRUE(snaps(demo().drawing, handle, "center").empty()) << "centres are node snaps only";
    }
}

TEST_F(DemoTest, ConnectedFittingsMeetAtTheirConnectionFaces)
{
    ASSERT_TRUE(fittingsFound());
    const Points transition = grips(demo().drawing, fitting("TRANSITION"));
    const Points elbow = grips(demo().drawing, fitting("ELBOW"));
    const Points round = grips(demo().drawing, fitting("ROUND"));
    ASSERT_EQ(transition.size(), 2u);
    ASSERT_EQ(elbow.size(), 2u);
    ASSERT_EQ(round.size(), 2u);
    // Grips come in connector order, so index 1 is the far face of one fitting and index 0 the
    // near face of the next. Swapping a fitting's connectors in the demo would break this even if
    // the picture looked the same.
    EXPECT_TRUE(samePoints({transition[1]}, {elbow[0]})) << pointsText(transition) << pointsText(elbow);
    EXPECT_TRUE(samePoints({elbow[1]}, {round[0]})) << pointsText(elbow) << pointsText(round);
}

TEST_F(DemoTest, MoveOfTheFittingMovesItsGrips)
{
    ASSERT_TRUE(fittingsFound());
    const std::string handle = fitting("ELBOW");
    const Point by = {3, -4, 5};
    // The result goes to a new file, so the positions before the move can still be read from the
    // demo afterwards.
    const std::string out = path("fitting-moved.drw");
    const ProcessResult r = ducthost({"move", demo().drawing, "--handle", handle, "--by", "3,-4,5", "-o", out});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const Points moved = grips(out, handle);
    EXPECT_TRUE(samePoints(moved, shifted(grips(demo().drawing, handle), by))) << pointsText(moved);
    // The end snaps must move by the same amount, which shows that the faces moved as a whole and
    // not only their centres.
    EXPECT_TRUE(samePoints(snaps(out, handle, "end"), shifted(snaps(demo().drawing, handle, "end"), by)));
}

// ---- the flexible duct and the elevation zone (classes of the design application) ----------

TEST_F(DemoTest, FlexDuctRunsFromTheRoundRunsOutletToTheDiffuser)
{
    ASSERT_TRUE(fittingsFound());
    const std::string flex = onlyOfClass("Ny3DFlex");
    const Points spine =
        ducthostJson({"--load", demoPlugin(), "grips", demo().drawing, "--handle", flex, "--json"})["points"]
            .get<Points>();
    const Points round = grips(demo().drawing, fitting("ROUND"));
    const Points diffuser = grips(demo().drawing, fitting("DIFFUSER"));
    ASSERT_EQ(round.size(), 2u);
    ASSERT_EQ(diffuser.size(), 1u);
    ASSERT_GE(spine.size(), 2u);
    EXPECT_TRUE(samePoints({spine.front(), spine.back()}, {round[1], diffuser[0]})) << pointsText(spine);

    const ProcessResult r = ducthost({"--load", demoPlugin(), "list", demo().drawing, "--handle", flex});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const std::vector<std::string> lines = linesOf(r.out);
    ASSERT_EQ(lines.size(), 3u) << r.out;
    EXPECT_EQ(lines[0], "Ny3DFlex");
    EXPECT_EQ(lines[1].compare(0, 17, "    Flex Length= "), 0) << lines[1];
    EXPECT_GT(std::stod(lines[1].substr(17)), distance(round[1], diffuser[0])) << "the spine bends";
    EXPECT_EQ(lines[2], "    Flex Radius= 6.0000");
}

TEST_F(DemoTest, ElevationZoneUnderTheAirHandlerSnapsToItsWallCornersAndSavesItsWalls)
{
    const std::string zone = onlyOfClass("NyElevZone");
    const std::vector<std::string> withZone = {"--load", demoPlugin()};
    // snaps() runs without the design application, so this does the same with it loaded, for the
    // one zone.
    auto zoneSnaps = [&](const std::string& mode) {
        return ducthostJson({"--load", demoPlugin(), "snap", demo().drawing, "--handle", zone, "--mode", mode,
                             "--json"})["points"]
            .get<Points>();
    };
    // Three line walls of five corners each and the arc's four; the base at -6, the top at -2,
    // where the air handler stands.
    const Points corners = zoneSnaps("end");
    // 3 * 5 + 4 = 19, as the comment above counts them.
    ASSERT_EQ(corners.size(), 19u) << pointsText(corners);
    // Compared exactly, with no tolerance, so both levels must reach the output without rounding.
    for (const Point& p : corners)
        EXPECT_TRUE(p[2] == -6.0 || p[2] == -2.0) << pointsText({p});
    EXPECT_TRUE(samePoints(zoneSnaps("node"), corners));
    for (const char* mode : {"center", "mid", "quadrant"})
        EXPECT_TRUE(zoneSnaps(mode).empty()) << mode;

    const ProcessResult list = ducthost({"--load", demoPlugin(), "list", demo().drawing, "--handle", zone});
    ASSERT_EQ(list.exitCode, 0) << list.err;
    EXPECT_NE(list.out.find("Handle = " + zone + "\n"), std::string::npos) << list.out;
    // The height agrees with the two levels of the corners: -2 - (-6) = 4.
    const std::string height = "    Zone Height= 4.0000\n";
    ASSERT_GE(list.out.size(), height.size());
    EXPECT_EQ(list.out.substr(list.out.size() - height.size()), height);

    // Without the enabler the proxy shows what the zone saved: its walls alone, in colour 252.
    const json drawn = primitivesByEntity(withZone, demo().drawing).at(zone);
    const json proxy = primitivesByEntity({"--no-enabler"}, demo().drawing).at(zone);
    // The class draws two outline primitives before its walls, and those two are missing from the
    // saved graphics. Proxy primitive i therefore corresponds to drawn primitive i + 2.
    ASSERT_EQ(drawn.size(), 2u + proxy.size()) << "the outline (its lines, then its arc) is not saved";
    for (size_t i = 0; i < proxy.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(proxy[i]["color"], 252);
        // The colour is the one thing that must differ between the two: 252 appears in the saved
        // walls but not when the class draws itself. Kind and points have to agree.
        EXPECT_NE(drawn[2 + i]["color"], 252);
        EXPECT_EQ(proxy[i]["kind"], drawn[2 + i]["kind"]);
        EXPECT_TRUE(nearlyEqual(proxy[i]["points"], drawn[2 + i]["points"]));
    }
    EXPECT_EQ(drawn[0]["kind"], "polyline");
    EXPECT_EQ(drawn[1]["kind"], "arc");
}

// ---- the solid linked to its fitting -------------------------------------------------------

TEST_F(DemoTest, SolidIsLinkedToTheRoundFittingAndSnapsToItsConnectionFaces)
{
    ASSERT_TRUE(fittingsFound());
    ASSERT_FALSE(demo().solid.empty());
    EXPECT_EQ(demo().solidsFitting, fitting("ROUND"));
    const Points centres = grips(demo().drawing, demo().solidsFitting);
    ASSERT_EQ(centres.size(), 2u);
    for (const char* mode : {"center", "node"})
        EXPECT_TRUE(samePoints(snaps(demo().drawing, demo().solid, mode), centres)) << mode;
    for (const char* mode : {"end", "mid", "quadrant"})
        EXPECT_TRUE(
            samePoints(snaps(demo().drawing, demo().solid, mode), snaps(demo().drawing, demo().solidsFitting, "end")))
            << mode;
}

struct SolidEditCase {
    const char* what;
    std::vector<std::string> command; // after FILE --handle SOLID; "-o OUT" follows
    // Whether the linked fitting must end up moved by the same amount as the solid, or stay where
    // it was.
    bool carriesFitting;
};

// All three cases move the solid by the same vector, so they differ only in what becomes of the
// fitting: it follows a finished grip move, but neither a grip move still being dragged nor a
// plain move.
TEST_F(DemoTest, SolidsGripMoveOutsideDraggingCarriesItsFittingAlong)
{
    const std::vector<SolidEditCase> cases = {
        {"grip move", {"grip-move", "--grips", "0", "--by", "2,-6,1"}, true},
        {"grip move while dragging", {"grip-move", "--grips", "0", "--by", "2,-6,1", "--dragging"}, false},
        {"move", {"move", "--by", "2,-6,1"}, false},
    };
    const Point by = {2, -6, 1};
    const std::string fit = demo().solidsFitting;
    const Points fittingBefore = grips(demo().drawing, fit);
    const Points solidBefore = grips(demo().drawing, demo().solid);
    ASSERT_FALSE(solidBefore.empty());
    for (const SolidEditCase& c : cases) {
        SCOPED_TRACE(c.what);
        // The number of words is part of the name because two cases share the command grip-move:
        // they have 5 and 6 words and so write to different files.
        const std::string out = path(std::string("solid-") + c.command[0] + std::to_string(c.command.size()) + ".drw");
        // The file and handle go between the command word and its options, so command[0] is placed
        // here and the rest from index 1 appended.
        std::vector<std::string> args = {c.command[0], demo().drawing, "--handle", demo().solid};
        args.insert(args.end(), c.command.begin() + 1, c.command.end());
        args.insert(args.end(), {"-o", out});
        const ProcessResult r = ducthost(args);
        ASSERT_EQ(r.exitCode, 0) << r.err;
        // Holds in each case, whether the fitting follows or not.
        EXPECT_TRUE(samePoints(grips(out, demo().solid), shifted(solidBefore, by)));
        const Points fittingAfter = grips(out, fit);
        EXPECT_TRUE(samePoints(fittingAfter, c.carriesFitting ? shifted(fittingBefore, by) : fittingBefore))
            << pointsText(fittingAfter);
        // The solid's snaps follow its fitting wherever that is.
        EXPECT_TRUE(samePoints(snaps(out, demo().solid, "node"), fittingAfter));
    }
}

// ---- the duct runs -------------------------------------------------------------------------

// The demo's duct runs in handle order: the straight run, the one-turn run, the offset. Their
// class is registered by the design application, so these tests load it.
std::vector<std::string> ductRunHandles(const Demo& d)
{
    // The map is sorted as text, which would put "100" before "FF". Sorting by value restores the
    // real order, FF (255) before 100 (256), and the tests use the position to tell the runs
    // apart.
    std::vector<std::string> handles;
    for (const auto& entry : d.classOf)
        if (entry.second == "TorvaDuct")
            handles.push_back(entry.first);
    std::sort(handles.begin(), handles.end(), [](const std::string& a, const std::string& b) {
        return std::stoull(a, nullptr, 16) < std::stoull(b, nullptr, 16);
    });
    return handles;
}

TEST_F(DemoTest, DuctRunsListTheirSectionsAndWidth)
{
    const std::vector<std::string> runs = ductRunHandles(demo());
    ASSERT_EQ(runs.size(), 3u);
    for (const std::string& handle : runs) {
        SCOPED_TRACE(handle);
        const ProcessResult r = ducthost({"--load", demoPlugin(), "list", demo().drawing, "--handle", handle});
        ASSERT_EQ(r.exitCode, 0) << r.err;
        // All three runs have to end with this same text. As with the fittings, only the tail is
        // compared, after a size check that keeps the subtraction from wrapping.
        const std::string expected = "\n\t\tDuct Length: 48.000000\n\t\t\tDuct Width:\t 24.000000\n"
                                     "\t\t\tTotal length: 0.000000\n";
        ASSERT_GE(r.out.size(), expected.size()) << r.out;
        EXPECT_EQ(r.out.substr(r.out.size() - expected.size()), expected) << r.out;
        EXPECT_NE(r.out.find("KELDUCTJIG"), std::string::npos);
    }
}

TEST_F(DemoTest, DuctRunsLeaveTheAirHandlerAndMeetOneAnother)
{
    const std::vector<std::string> runs = ductRunHandles(demo());
    ASSERT_EQ(runs.size(), 3u);
    const std::vector<std::string> withRuns = {"--load", demoPlugin()};
    // The helper grips() doesn't load the design application, so the runs are asked for here with
    // it loaded.
    auto gripsOf = [&](const std::string& handle) {
        return ducthostJson({"--load", demoPlugin(), "grips", demo().drawing, "--handle", handle, "--json"})["points"]
            .get<Points>();
    };
    const Points straight = gripsOf(runs[0]);
    const Points turn = gripsOf(runs[1]);
    ASSERT_EQ(straight.size(), 3u) << "start, corner, end";
    ASSERT_EQ(turn.size(), 3u);
    // A fixed position in the demo: this run must start there, whatever the other runs do.
    EXPECT_TRUE(samePoints({straight[0]}, {{-12, 20, 6}})) << "the air handler's top face";
    EXPECT_TRUE(samePoints({straight[2]}, {turn[0]})) << pointsText(straight) << pointsText(turn);
    // The offset's first elbow starts where the turn ends: the middle of its first edge.
    const std::map<std::string, json> drawn = primitivesByEntity(withRuns, demo().drawing);
    ASSERT_EQ(drawn.count(runs[2]), 1u);
    // The offset is checked through its picture, not its grips: its first primitive is taken as
    // the elbow.
    const json& elbow = drawn.at(runs[2]).at(0);
    ASSERT_EQ(elbow["points"].size(), 7u) << "a mitered elbow first";
    const Points corners = elbow["points"].get<Points>();
    // Points 0 and 5 bound the elbow's first edge. Their mean must be the end grip of the run
    // before it.
    const Point middle = {(corners[0][0] + corners[5][0]) / 2, (corners[0][1] + corners[5][1]) / 2,
                          (corners[0][2] + corners[5][2]) / 2};
    EXPECT_TRUE(samePoints({middle}, {turn[2]})) << pointsText(corners);
}

TEST_F(DemoTest, DuctRunsDrawByLayerAndWithoutTheirClassShowWhatTheyDrew)
{
    const std::vector<std::string> runs = ductRunHandles(demo());
    ASSERT_EQ(runs.size(), 3u);
    const std::map<std::string, json> drawn = primitivesByEntity({"--load", demoPlugin()}, demo().drawing);
    const std::map<std::string, json> stored = primitivesByEntity({"--no-enabler"}, demo().drawing);
    for (const std::string& handle : runs) {
        SCOPED_TRACE(handle);
        ASSERT_EQ(drawn.count(handle), 1u);
        ASSERT_FALSE(drawn.at(handle).empty());
        for (const json& p : drawn.at(handle)) {
            EXPECT_EQ(p["color"], 256);
            EXPECT_EQ(p["layer"], "DUCT");
        }
        ASSERT_EQ(stored.count(handle), 1u);
    }
    // The elbow type is not part of the record: a reopened run draws the start value (mitered),
    // while its stored graphics keep the radius elbow the design application drew.
    EXPECT_TRUE(nearlyEqual(stored.at(runs[0]), drawn.at(runs[0])));
    EXPECT_TRUE(nearlyEqual(stored.at(runs[2]), drawn.at(runs[2])));
    int arcs = 0;
    for (const json& p : stored.at(runs[1]))
        arcs += p["kind"] == "arc" ? 1 : 0;
    EXPECT_EQ(arcs, 2) << "the radius elbow's two arcs";

    const std::string svg = path("runs.svg");
    ASSERT_EQ(ducthost({"--load", demoPlugin(), "render", demo().drawing, "-o", svg}).exitCode, 0);
    const std::map<std::string, int> groups = svgElementsPerEntity(ducttest::fileBytes(svg));
    for (const std::string& handle : runs)
        EXPECT_EQ(groups.count(handle) != 0 ? groups.at(handle) : 0, static_cast<int>(drawn.at(handle).size()))
            << handle;
}

TEST_F(DemoTest, DuctRunsMoveRotateAndGripMoveWithTheirPicture)
{
    const std::vector<std::string> runs = ductRunHandles(demo());
    ASSERT_EQ(runs.size(), 3u);
    const std::vector<std::string> withRuns = {"--load", demoPlugin()};
    const std::map<std::string, json> before = primitivesByEntity(withRuns, demo().drawing);
    struct Edit {
        const char* what;
        std::vector<std::string> args; // after FILE --handle H
        std::function<Point(const Point&)> map;
    };
    const std::vector<Edit> edits = {
        {"move",
         {"move", "--by", "3,-4,5"},
         [](const Point& p) {
             return add(p, {3, -4, 5});
         }},
        {"grip-move",
         {"grip-move", "--grips", "1", "--by", "0,5,0"},
         [](const Point& p) {
             return add(p, {0, 5, 0});
         }},
        {"rotate",
         {"rotate", "--angle", "90", "--about", "10,0,0"},
         [](const Point& p) {
             return Point{10 - p[1], p[0] - 10, p[2]};
         }},
    };
    for (const std::string& handle : runs) {
        const Points grips0 =
            ducthostJson({"--load", demoPlugin(), "grips", demo().drawing, "--handle", handle, "--json"})["points"]
                .get<Points>();
        for (const Edit& e : edits) {
            SCOPED_TRACE(handle + " " + e.what);
            const std::string out = path("run-" + handle + "-" + e.args[0] + ".drw");
            std::vector<std::string> args = {"--load", demoPlugin(), e.args[0], demo().drawing, "--handle", handle};
            args.insert(args.end(), e.args.begin() + 1, e.args.end());
            args.insert(args.end(), {"-o", out});
            const ProcessResult r = ducthost(args);
            ASSERT_EQ(r.exitCode, 0) << r.err;
            Points expected;
            for (const Point& p : grips0)
                expected.push_back(e.map(p));
            const Points moved =
                ducthostJson({"--load", demoPlugin(), "grips", out, "--handle", handle, "--json"})["points"]
                    .get<Points>();
            EXPECT_TRUE(samePoints(moved, expected)) << pointsText(moved);
            // The picture follows primitive by primitive (every polyline point mapped alike).
            const json after = primitivesByEntity(withRuns, out).at(handle);
            ASSERT_EQ(after.size(), before.at(handle).size());
            for (size_t i = 0; i < after.size(); ++i) {
                if (after[i]["kind"] != "polyline")
                    continue;
                Points mapped;
                for (const Point& p : before.at(handle)[i]["points"].get<Points>())
                    mapped.push_back(e.map(p));
                EXPECT_TRUE(samePoints(after[i]["points"].get<Points>(), mapped)) << "primitive " << i;
            }
        }
    }
}

// Tilting a run out of plan puts its picked point a hair off the lines its layout intersects;
// the run still draws each of its primitives (they follow the tilt, though not point for point:
// a leg's side normal is taken from its direction afresh).
TEST_F(DemoTest, DuctRunsTiltedOutOfPlanKeepTheirPrimitives)
{
    const std::vector<std::string> withRuns = {"--load", demoPlugin()};
    const std::map<std::string, json> before = primitivesByEntity(withRuns, demo().drawing);
    for (const std::string& handle : ductRunHandles(demo())) {
        SCOPED_TRACE(handle);
        const std::string out = path("tilted-" + handle + ".drw");
        const ProcessResult r = ducthost({"--load", demoPlugin(), "rotate", demo().drawing, "--handle", handle,
                                          "--angle", "10", "--axis", "1,0,0", "-o", out});
        ASSERT_EQ(r.exitCode, 0) << r.err;
        const json& was = before.at(handle);
        const json after = primitivesByEntity(withRuns, out).at(handle);
        ASSERT_GE(was.size(), 3u);
        ASSERT_EQ(after.size(), was.size());
        for (size_t i = 0; i < after.size(); ++i) {
            EXPECT_EQ(after[i]["kind"], was[i]["kind"]) << "primitive " << i;
            EXPECT_EQ(after[i]["points"].size(), was[i]["points"].size()) << "primitive " << i;
        }
    }
}

// A run's elbow type is no field of its record: the design application keeps it in its own
// data and gives it to the run whenever a drawing is opened with it. The radius run draws its
// arcs however the drawing went through open and save, with the design application or without
// it (then the proxy shows the graphics saved with it).
TEST_F(DemoTest, TheRadiusRunKeepsItsArcsThroughOpenAndSaveWithAndWithoutTheDesignApplication)
{
    const std::vector<std::string> withApp = {"--load", demoPlugin()};
    auto arcsOf = [&](const std::vector<std::string>& global, const std::string& drawing, const std::string& handle) {
        const std::map<std::string, json> drawn = primitivesByEntity(global, drawing);
        int arcs = 0;
        for (const json& prim : drawn.at(handle))
            arcs += prim["kind"] == "arc" ? 1 : 0;
        return arcs;
    };
    std::string radiusRun;
    for (const std::string& handle : ductRunHandles(demo()))
        if (arcsOf(withApp, demo().drawing, handle) > 0)
            radiusRun = handle;
    ASSERT_FALSE(radiusRun.empty()) << "no run of the demo draws a radius elbow";
    const int arcs = arcsOf(withApp, demo().drawing, radiusRun);
    EXPECT_EQ(arcsOf({}, demo().drawing, radiusRun), arcs) << "the proxy graphics of the demo";

    // Saved with the design application, then without it, then with it again.
    std::string drawing = demo().drawing;
    const std::vector<std::pair<const char*, bool>> saves = {{"with", true}, {"without", false}, {"again", true}};
    for (const auto& [name, bWithApp] : saves) {
        SCOPED_TRACE(std::string("saved ") + name);
        const std::string out = path(std::string("radius-") + name + ".drw");
        std::vector<std::string> args = bWithApp ? withApp : std::vector<std::string>{};
        args.insert(args.end(), {"save", drawing, "-o", out});
        const ProcessResult r = ducthost(args);
        ASSERT_EQ(r.exitCode, 0) << r.err;
        drawing = out;
        EXPECT_EQ(arcsOf(withApp, drawing, radiusRun), arcs) << "opened with the design application";
        EXPECT_EQ(arcsOf({}, drawing, radiusRun), arcs) << "opened without it";
    }
}

TEST_F(DemoTest, DuctRunsSaveTheirRecordsUnchanged)
{
    const std::string resaved = path("runs-resaved.drw");
    ASSERT_EQ(ducthost({"--load", demoPlugin(), "save", demo().drawing, "-o", resaved}).exitCode, 0);
    std::map<uint64_t, StoredObject> first, again;
    ASSERT_TRUE(DrawingReader(ducttest::fileBytes(demo().drawing)).read(first));
    ASSERT_TRUE(DrawingReader(ducttest::fileBytes(resaved)).read(again));
    for (const std::string& handle : ductRunHandles(demo())) {
        const uint64_t h = std::stoull(handle, nullptr, 16);
        ASSERT_EQ(again.count(h), 1u);
        EXPECT_TRUE(first.at(h).record == again.at(h).record) << handle << ": the record changed on a save";
    }
}

// ---- failures ------------------------------------------------------------------------------

TEST_F(DemoTest, EveryCommandOnAHandleThatDoesNotExistFailsWithOneLineAndWritesNothing)
{
    const std::string out = path("never-written.drw");
    // The first word is the command, the rest its options. The file and the missing handle are
    // inserted between them below, as in the edit tests.
    const std::vector<std::vector<std::string>> commands = {
        {"list"},
        {"draw", "--json"},
        {"dump"},
        {"snap", "--mode", "end"},
        {"grips"},
        {"move", "--by", "1,0,0", "-o", out},
        {"rotate", "--angle", "30", "-o", out},
        {"scale", "--factor", "2", "-o", out},
        {"grip-move", "--grips", "0", "--by", "1,0,0", "-o", out},
    };
    // Run again with --no-enabler, so that looking up a handle must fail in the same way when the
    // custom classes are proxies.
    for (const bool enabler : {true, false}) {
        for (const auto& command : commands) {
            SCOPED_TRACE(command[0] + (enabler ? "" : " --no-enabler"));
            std::vector<std::string> args;
            if (!enabler)
                args.push_back("--no-enabler");
            args.insert(args.end(), {command[0], demo().drawing, "--handle", kMissingHandle});
            args.insert(args.end(), command.begin() + 1, command.end());
            const ProcessResult r = ducthost(args);
            EXPECT_EQ(r.exitCode, 1);
            // The error must not be preceded by partial output: a script that reads the standard
            // output gets nothing at all.
            EXPECT_TRUE(r.out.empty()) << r.out;
            // Asserted, because the next check takes the last character of the text, which must
            // not be empty. That check is needed since linesOf() gives one line with or without
            // the final newline.
            ASSERT_EQ(linesOf(r.err).size(), 1u) << r.err;
            EXPECT_EQ(r.err.back(), '\n');
            // rfind() with position 0 can match only at the start, so this is a test for the
            // prefix: program name, then the file.
            EXPECT_EQ(r.err.rfind("ducthost: " + demo().drawing + ": ", 0), 0u) << r.err;
            EXPECT_NE(r.err.find(kMissingHandle), std::string::npos) << r.err;
            // The editing commands must not leave a file behind, not even an empty one, when the
            // handle is wrong.
            EXPECT_FALSE(fileExists(out));
        }
    }
}

// One flipped byte of the demo's utility-item body, its checksum made to match: the modeller's
// checker and mesher read out of bounds on such a body. Every command gives a clean answer,
// audit names the record, and saving keeps the body's bytes.
TEST_F(DemoTest, ForgedBodyOfTheDemoBringsNoCommandDown)
{
    const std::string text = ducttest::fileBytes(demo().drawing);
    std::vector<Adesk::UInt8> bytes(text.begin(), text.end());
    int block = 0;
    ASSERT_GE(ForgeDrawingBodies(bytes,
                                 [&](Adesk::UInt8* body, std::size_t size) {
                                     if (block++ == 0 && size > 1752)
                                         body[1752] ^= 0x55;
                                 }),
              2);
    const std::string forged = path("forged.drw");
    {
        std::FILE* f = std::fopen(forged.c_str(), "wb");
        ASSERT_NE(f, nullptr);
        std::fwrite(bytes.data(), 1, bytes.size(), f);
        std::fclose(f);
    }
    const std::vector<std::vector<std::string>> commands = {{"render", forged, "-o", path("forged.svg")},
                                                            {"draw", forged, "--json"},
                                                            {"export", forged, "--stl", path("forged.stl")},
                                                            {"export", forged, "--dxf", path("forged.dxf")},
                                                            {"list", forged},
                                                            {"dump", forged},
                                                            {"info", forged}};
    for (const auto& command : commands) {
        SCOPED_TRACE(command[0]);
        const ProcessResult r = ducthost(command);
        EXPECT_TRUE(r.exitCode == 0 || r.exitCode == 1) << r.exitCode << " " << r.err;
    }
    const ProcessResult audit = ducthost({"audit", forged});
    EXPECT_EQ(audit.exitCode, 1);
    EXPECT_NE(audit.out.find("SAUtilityItem body: the body is not valid: a sub-shape's orientation is out of range"),
              std::string::npos)
        << audit.out;

    const std::string saved = path("forged-saved.drw");
    ASSERT_EQ(ducthost({"save", forged, "-o", saved}).exitCode, 0);
    std::vector<std::vector<Adesk::UInt8>> before, after;
    auto collect = [](const std::string& file, std::vector<std::vector<Adesk::UInt8>>& blocks) {
        const std::string t = ducttest::fileBytes(file);
        std::vector<Adesk::UInt8> b(t.begin(), t.end());
        ForgeDrawingBodies(b, [&](Adesk::UInt8* body, std::size_t size) { blocks.emplace_back(body, body + size); });
    };
    collect(forged, before);
    collect(saved, after);
    EXPECT_EQ(after, before);
}

} // namespace
