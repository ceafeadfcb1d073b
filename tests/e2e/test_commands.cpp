// End-to-end tests of the everyday commands of ducthost: --version, unknown commands, entities,
// diff, several files at once, --json on list and modules, the one JSON style, plug-ins named
// without a folder, and help texts.
#include <gtest/gtest.h>

#include <cctype>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "db/dbfile.h"
#include "db/dbtaggedfiler.h"
#include "demo_drawing.h"
#include "ducthost_run.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// Checks ducthost from the outside, by running it and comparing exit status, output and messages
// with what is expected. CommandsTest makes one demo drawing for the whole suite and looks up the
// handles of two entities, which the tests pass to the commands. Commands that alter a drawing
// write to another file in the same scratch folder, so the demo stays as it was and the tests do
// not depend on their order. InstallTest stands apart: it installs the build into a folder of its
// own and runs the program from there.
ProcessResult ducthost(const std::vector<std::string>& args, const ProcessOptions& options = {})
{
    return runDucthost(args, options);
}

// Output that is not JSON is reported as a test failure and becomes a null value, where
// json::parse alone would throw. Taking ["entities"] straight from such a result gives null again,
// and a loop over that runs zero times.
json parsed(const ProcessResult& r)
{
    EXPECT_TRUE(json::accept(r.out)) << r.out.substr(0, 400);
    return json::accept(r.out) ? json::parse(r.out) : json();
}

// The demo drawing, made once, with the handle of a fitting and of the solid.
struct Demo : DemoDrawing {
    std::string fitting; // the transition
    std::string solid;
};
// Set-up and tear-down of a suite are static and have no test object to keep the drawing in, so it
// is held here from SetUpTestSuite to TearDownTestSuite.
Demo* gDemo = nullptr;

class CommandsTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        gDemo = new Demo;
        MakeDemoDrawing("ducthost-commands", *gDemo);
        // A fatal assertion returns only from the function it stands in, so without this check the
        // set-up would go on with no drawing.
        if (HasFatalFailure())
            return;
        const json entities = parsed(ducthost({"entities", gDemo->drawing, "--json"}))["entities"];
        for (const json& e : entities) {
            // value() supplies an empty string for entities that have no "fitting" key; [] on a
            // const object requires the key to exist. With several matches the last one wins, and
            // with none the handle stays empty, which the entities test asserts against.
            if (e.value("fitting", "") == "FTRANSITION")
                gDemo->fitting = e["handle"];
            if (e["class"] == "Ny3DSolid")
                gDemo->solid = e["handle"];
        }
    }
    static void TearDownTestSuite()
    {
        RemoveDemoDrawing(*gDemo);
        delete gDemo;
        gDemo = nullptr;
    }
    const Demo& demo() const { return *gDemo; }
    std::string path(const std::string& name) const { return demo().dir + "/" + name; }
};

TEST_F(CommandsTest, VersionAndUnknownCommands)
{
    const ProcessResult version = ducthost({"--version"});
    EXPECT_EQ(version.exitCode, 0);
    EXPECT_EQ(version.out.rfind("ducthost ", 0), 0u) << version.out;
    // The name and its space take up positions 0 to 8, so the search starts at 9, and the first
    // character that is neither digit nor dot must be the final newline. With the two dots counted
    // next, a text of the form "ducthost 1.2.3" and a newline passes.
    EXPECT_EQ(version.out.find_first_not_of("0123456789.", 9), version.out.size() - 1) << version.out;
    EXPECT_EQ(std::count(version.out.begin(), version.out.end(), '.'), 2) << version.out;

    // The message is compared only up to the first commands it lists, and "diff" is then looked
    // for by itself, so that adding a command does not break the test.
    const ProcessResult unknown = ducthost({"--no-enabler", "frobnicate", "x.drw"});
    EXPECT_EQ(unknown.exitCode, 2);
    EXPECT_EQ(unknown.err.rfind("ducthost: unknown command 'frobnicate'; the commands are modules, demo,", 0), 0u)
        << unknown.err;
    EXPECT_NE(unknown.err.find(" diff, "), std::string::npos) << unknown.err;
    EXPECT_EQ(unknown.err.back(), '\n');
    // The first newline is also the last character, which rules out a second line.
    EXPECT_EQ(unknown.err.find('\n'), unknown.err.size() - 1) << "one line";
}

TEST_F(CommandsTest, EntitiesNameEachEntitysHandleClassLayerColourAndFitting)
{
    ASSERT_FALSE(demo().fitting.empty());
    ASSERT_FALSE(demo().solid.empty());
    const json entities = parsed(ducthost({"entities", demo().drawing, "--json"}))["entities"];
    const json list = parsed(ducthost({"list", demo().drawing, "--json"}))["entities"];
    ASSERT_EQ(entities.size(), list.size()) << "one entry per model-space entity";
    for (std::size_t i = 0; i < entities.size(); ++i)
        EXPECT_EQ(entities[i]["handle"], list[i]["handle"]);
    for (const json& e : entities) {
        if (e["handle"] == demo().fitting) {
            EXPECT_EQ(e, (json{{"handle", demo().fitting},
                               {"class", "SAGenFitting"},
                               {"dxfName", "KELFITTING"},
                               {"layer", "DUCT"},
                               {"color", 256},
                               {"proxy", false},
                               {"fitting", "FTRANSITION"}}));
        }
    }

    const ProcessResult text = ducthost({"entities", demo().drawing});
    EXPECT_NE(
        text.out.find(demo().fitting + "  SAGenFitting  dxf KELFITTING  layer DUCT  color 256  fitting FTRANSITION\n"),
        std::string::npos)
        << text.out;
    // Without the enabler the same entities are proxies of the same classes.
    const json proxies = parsed(ducthost({"--no-enabler", "entities", demo().drawing, "--json"}))["entities"];
    ASSERT_EQ(proxies.size(), entities.size());
    for (std::size_t i = 0; i < entities.size(); ++i) {
        EXPECT_EQ(proxies[i]["class"], entities[i]["class"]);
        EXPECT_EQ(proxies[i]["proxy"], entities[i]["class"].get<std::string>().rfind("AcDb", 0) != 0);
    }
}

TEST_F(CommandsTest, ListJsonHoldsTheLinesEachEntityLists)
{
    const ProcessResult text = ducthost({"list", demo().drawing, "--handle", demo().fitting});
    const json j = parsed(ducthost({"list", demo().drawing, "--handle", demo().fitting, "--json"}));
    ASSERT_EQ(j["entities"].size(), 1u);
    std::string joined;
    // Each line gets back the newline that the JSON form leaves out, so the joined text must equal
    // the plain output to the last character.
    for (const json& line : j["entities"][0]["lines"])
        joined += line.get<std::string>() + "\n";
    EXPECT_EQ(joined, text.out);
    EXPECT_EQ(j["entities"][0]["class"], "SAGenFitting");
}

TEST_F(CommandsTest, DiffTellsSameFromChangedRecordByRecord)
{
    const std::string copy = path("copy.drw");
    ASSERT_EQ(ducthost({"save", demo().drawing, "-o", copy}).exitCode, 0);
    const ProcessResult same = ducthost({"diff", demo().drawing, copy});
    EXPECT_EQ(same.exitCode, 0) << same.out << same.err;
    EXPECT_EQ(same.out, "same\n");

    const std::string moved = path("moved.drw");
    ASSERT_EQ(ducthost({"move", demo().drawing, "--handle", demo().solid, "--by", "5,0,0", "-o", moved}).exitCode, 0);
    const ProcessResult changed = ducthost({"diff", demo().drawing, moved, "--json"});
    EXPECT_EQ(changed.exitCode, 1);
    const json d = parsed(changed);
    EXPECT_FALSE(d["same"].get<bool>());
    EXPECT_TRUE(d["added"].empty());
    EXPECT_TRUE(d["removed"].empty());
    bool solidChanged = false;
    for (const json& c : d["changed"])
        if (c["handle"] == demo().solid) {
            solidChanged = true;
            ASSERT_FALSE(c["items"].empty());
            for (const json& item : c["items"]) {
                EXPECT_TRUE(item.contains("index") && item.contains("type") && item.contains("a") && item.contains("b"))
                    << item;
                if (item["type"] == "bytes")
                    EXPECT_GT(item["differsAt"].get<int>(), 0) << item; // past what the hex shows
                else
                    EXPECT_NE(item["a"], item["b"]);
            }
        }
    EXPECT_TRUE(solidChanged) << changed.out;

    // Text names the object, the record item and, for a byte block, where the two part.
    const ProcessResult text = ducthost({"diff", moved, demo().drawing});
    EXPECT_EQ(text.exitCode, 1);
    EXPECT_NE(text.out.find("changed " + demo().solid + " Ny3DSolid record item "), std::string::npos) << text.out;
    EXPECT_EQ(text.out.substr(text.out.size() - 10), "different\n");
}

// Whether a line of `text` starts with `start` and holds `part`.
bool hasLine(const std::string& text, const std::string& start, const std::string& part)
{
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);)
        if (line.rfind(start, 0) == 0 && line.find(part) != std::string::npos)
            return true;
    return false;
}

// What a proxy keeps besides its record (flags, pending transform, stored graphics) counts: a
// move of a proxy, with or without the enabler, and a save that rewrites stored graphics all
// differ, and --records-only leaves those parts out.
TEST_F(CommandsTest, DiffSeesAProxysTransformAndStoredGraphics)
{
    struct Case {
        const char* what;
        std::vector<std::string> make; // writes OUT
        std::string handle;
        std::vector<std::string> parts; // the parts the text names for the handle
    };
    const std::vector<Case> cases = {
        {"the tag text, a proxy, moved",
         {"move", demo().drawing, "--handle", "14", "--by", "1,0,0", "-o", "OUT"},
         "14",
         {"flags: 0 -> 1", "transform: none -> 1,0,0,1; 0,1,0,0; 0,0,1,0; 0,0,0,1", "graphics: "}},
        {"a fitting moved without the enabler",
         {"--no-enabler", "move", demo().drawing, "--handle", demo().fitting, "--by", "1,0,0", "-o", "OUT"},
         demo().fitting,
         {"flags: 0 -> 1", "transform: none -> ", "graphics: "}},
        {"saved with the design application",
         {"--load", "designapp.so", "save", demo().drawing, "-o", "OUT"},
         "1B",
         {"graphics: "}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string out = path("proxy-" + std::to_string(&c - cases.data()) + ".drw");
        std::vector<std::string> make = c.make;
        std::replace(make.begin(), make.end(), std::string("OUT"), out);
        ProcessOptions beside;
        beside.workingFolder = ducttest::programFolder(); // where designapp.so is
        ASSERT_EQ(ducthost(make, beside).exitCode, 0);
        const ProcessResult text = ducthost({"diff", demo().drawing, out});
        EXPECT_EQ(text.exitCode, 1) << text.out << text.err;
        for (const std::string& part : c.parts)
            EXPECT_TRUE(hasLine(text.out, "changed " + c.handle + " ", part)) << part << "\n" << text.out;
        // A byte block names where the two part.
        EXPECT_NE(text.out.find("graphics: "), std::string::npos);
        EXPECT_NE(text.out.find(", first difference at byte "), std::string::npos) << text.out;
        const json d = parsed(ducthost({"diff", demo().drawing, out, "--json"}));
        bool found = false;
        for (const json& changed : d["changed"])
            if (changed["handle"] == c.handle) {
                found = true;
                EXPECT_TRUE(changed.contains("graphics")) << changed;
                EXPECT_GE(changed["graphics"]["differsAt"].get<int>(), 0);
            }
        EXPECT_TRUE(found) << d.dump();

        const ProcessResult recordsOnly = ducthost({"diff", demo().drawing, out, "--records-only"});
        EXPECT_EQ(recordsOnly.exitCode, 0) << recordsOnly.out;
        EXPECT_EQ(recordsOnly.out, "same\n");
    }
}

// The header, the layers and the class entries are compared too: a file whose layer colour,
// header variable and class entry were changed (and nothing else) differs in just those.
TEST_F(CommandsTest, DiffComparesHeaderLayersAndClassEntries)
{
    HostFileImage image;
    bool checksumOk = false;
    HostReadFailure failure;
    const std::string bytes = ducttest::fileBytes(demo().drawing);
    ASSERT_EQ(hostReadFileImage(std::vector<Adesk::UInt8>(bytes.begin(), bytes.end()), image, checksumOk, failure),
              Acad::eOk)
        << failure.detail;
    ASSERT_FALSE(image.layers.empty());
    image.layers.back().color = image.layers.back().color == 1 ? 2 : 1;
    const std::string layer(image.layers.back().name.begin(), image.layers.back().name.end());
    // LUPREC's value is the fourth item: LUNITS name, value, LUPREC name, value (int32 tag 3).
    std::vector<HostFilerItem> items;
    const HostReadFailure split = hostDecodeTaggedRecord(image.header, items);
    ASSERT_TRUE(split.ok()) << split.placedText();
    ASSERT_GE(items.size(), 4u);
    image.header[items[3].offset + 1] ^= 1;
    std::size_t classIndex = image.classes.size();
    for (std::size_t i = 0; i < image.classes.size(); ++i)
        if (image.classes[i].name == u"SAGenFitting")
            classIndex = i;
    ASSERT_LT(classIndex, image.classes.size());
    image.classes[classIndex].proxyFlags ^= 0x80;
    std::vector<Adesk::UInt8> out;
    hostWriteFileImage(image, out);
    const std::string edited = path("edited.drw");
    {
        std::ofstream file(edited, std::ios::binary);
        file.write(reinterpret_cast<const char*>(out.data()), static_cast<std::streamsize>(out.size()));
    }
    const ProcessResult text = ducthost({"diff", demo().drawing, edited});
    EXPECT_EQ(text.exitCode, 1);
    EXPECT_NE(text.out.find("header LUPREC: "), std::string::npos) << text.out;
    EXPECT_NE(text.out.find("layer " + layer + " colour: "), std::string::npos) << text.out;
    EXPECT_NE(text.out.find("class entry only in the first: SAGenFitting ("), std::string::npos) << text.out;
    EXPECT_NE(text.out.find("class entry only in the second: SAGenFitting ("), std::string::npos) << text.out;
    EXPECT_NE(text.out.find("changed " + demo().fitting + " SAGenFitting class entry: "), std::string::npos)
        << text.out;
    EXPECT_EQ(text.out.find("record item"), std::string::npos) << "the records are the same\n" << text.out;
    const json d = parsed(ducthost({"diff", demo().drawing, edited, "--json"}));
    EXPECT_EQ(d["header"].size(), 1u) << d["header"];
    EXPECT_EQ(d["layers"].size(), 1u) << d["layers"];
    EXPECT_EQ(d["classes"].size(), 2u) << d["classes"];
}

TEST_F(CommandsTest, SeveralFilesGiveOneResultEachAndTheWorstStatus)
{
    const std::string missing = path("absent.drw");
    for (const char* command : {"audit", "info", "entities"}) {
        SCOPED_TRACE(command);
        const ProcessResult good = ducthost({command, demo().drawing, demo().drawing});
        EXPECT_EQ(good.exitCode, 0) << good.err;
        EXPECT_EQ(good.out.find("==> " + demo().drawing + " <==\n"), 0u) << good.out;
        // The first heading has no newline before it, so this search can match only the second
        // one, although both name the same file.
        EXPECT_NE(good.out.find("\n==> " + demo().drawing + " <==\n"), std::string::npos);

        // The file that is absent comes second: the first must still be reported with status 0,
        // while the exit status is the worse of the two.
        const ProcessResult bad = ducthost({command, demo().drawing, missing, "--json"});
        EXPECT_EQ(bad.exitCode, 1);
        // The message goes to standard error even with --json, which keeps standard output
        // parseable.
        EXPECT_EQ(bad.err, "ducthost: " + missing + ": No such file or directory\n");
        const json files = parsed(bad)["files"];
        ASSERT_EQ(files.size(), 2u);
        EXPECT_EQ(files[0]["file"], demo().drawing);
        EXPECT_EQ(files[0]["status"], 0);
        EXPECT_EQ(files[1]["file"], missing);
        EXPECT_EQ(files[1]["status"], 1);
        EXPECT_TRUE(files[1].contains("error"));
    }
    // One file keeps the one-file form.
    const json one = parsed(ducthost({"audit", demo().drawing, "--json"}));
    EXPECT_TRUE(one.contains("clean"));
}

TEST_F(CommandsTest, ModulesJsonListsEachPlugInsClassesAndServices)
{
    const json j = parsed(ducthost({"modules", "--json"}));
    // The enabler is loaded without being asked for, and nothing else is.
    ASSERT_EQ(j["modules"].size(), 1u);
    const json& m = j["modules"][0];
    EXPECT_NE(m["path"].get<std::string>().find("ductenabler.so"), std::string::npos);
    EXPECT_FALSE(m["locked"].get<bool>());
    EXPECT_TRUE(m["mdiAware"].get<bool>());
    ASSERT_FALSE(m["classes"].empty());
    EXPECT_EQ(m["classes"][0]["name"], "SAGenFitting");
    for (const char* key : {"parent", "dxfName", "proxyFlags", "version", "application"})
        EXPECT_TRUE(m["classes"][0].contains(key)) << key;
    EXPECT_FALSE(m["services"].empty());
    // Compared as a whole: with the enabler left out the list is still there, but empty.
    EXPECT_EQ(parsed(ducthost({"--no-enabler", "modules", "--json"})), (json{{"modules", json::array()}}));
}

TEST_F(CommandsTest, JsonPointsAreOneLineEach)
{
    const ProcessResult r = ducthost({"grips", demo().drawing, "--handle", demo().fitting, "--json"});
    ASSERT_EQ(r.exitCode, 0);
    const json j = parsed(r);
    ASSERT_FALSE(j["points"].empty());
    const json& p = j["points"][0];
    // The expected line is built from the parsed numbers, indented by four spaces. The comma after
    // the bracket requires that another point follows.
    EXPECT_NE(r.out.find("\n    [" + p[0].dump() + ", " + p[1].dump() + ", " + p[2].dump() + "],\n"), std::string::npos)
        << r.out;
    // draw prints JSON without being asked, and still accepts --json.
    const ProcessResult drawn = ducthost({"draw", demo().drawing, "--handle", demo().fitting});
    EXPECT_EQ(drawn.exitCode, 0);
    EXPECT_EQ(drawn.out, ducthost({"draw", demo().drawing, "--handle", demo().fitting, "--json"}).out);
    // Some line is one point: spaces, then [x, y, z].
    bool pointLine = false;
    std::istringstream lines(drawn.out);
    for (std::string line; std::getline(lines, line);) {
        const auto open = line.find_first_not_of(' ');
        // A line such as "  [0.0, 1.0, 0.0]," counts, while one that opens a second bracket does
        // not. The test against npos comes first because a blank line has no character at `open`.
        pointLine |= open != std::string::npos && line[open] == '[' && line.find('[', open + 1) == std::string::npos &&
                     std::count(line.begin(), line.end(), ',') >= 2 && line.find(']') != std::string::npos;
    }
    EXPECT_TRUE(pointLine) << drawn.out.substr(0, 400);
}

TEST_F(CommandsTest, APlugInNamedWithoutAFolderIsFoundInTheCurrentFolder)
{
    const std::string folder = path("plugins");
    fs::create_directory(folder);
    fs::copy_file(ducttest::programFolder() + "/designapp.so", folder + "/mydesign.so");
    ProcessOptions inFolder;
    inFolder.workingFolder = folder;
    const ProcessResult r = ducthost({"--load", "mydesign.so", "modules"}, inFolder);
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_NE(r.out.find("./mydesign.so"), std::string::npos) << r.out;

    const ProcessResult missing = ducthost({"--load", "nothing-here.so", "modules"}, inFolder);
    EXPECT_EQ(missing.exitCode, 1);
    // Every place, in the order tried: here, beside the program, its installed plug-in folder.
    const std::string bin = fs::canonical(ducttest::programFolder()).string();
    EXPECT_EQ(missing.err, "ducthost: nothing-here.so: no such plug-in (tried ./nothing-here.so, " + bin +
                               "/nothing-here.so and " + bin + "/../lib/ducthost/nothing-here.so)\n");
    const ProcessResult notPlugin = ducthost({"--load", demo().drawing, "modules"});
    EXPECT_EQ(notPlugin.exitCode, 1);
    EXPECT_EQ(notPlugin.err.rfind("ducthost: " + demo().drawing + ": not a loadable module", 0), 0u) << notPlugin.err;
}

// The commands `ducthost help` lists.
std::vector<std::string> listedCommands(const std::string& help)
{
    std::vector<std::string> commands;
    const std::string marker = "Commands:\n";
    const std::size_t at = help.find(marker);
    EXPECT_NE(at, std::string::npos) << help;
    if (at == std::string::npos)
        return commands;
    std::istringstream lines(help.substr(at + marker.size()));
    for (std::string line; std::getline(lines, line) && !line.empty();)
        if (line.size() > 2 && line[0] == ' ' && line[2] != ' ')
            commands.push_back(line.substr(2, line.find(' ', 2) - 2));
    return commands;
}

TEST_F(CommandsTest, HelpIsInPlainWordsWithDefaultsAndAnExample)
{
    const ProcessResult top = ducthost({"help"});
    ASSERT_EQ(top.exitCode, 0) << top.err;
    EXPECT_EQ(top.out, ducthost({"--help"}).out);
    const std::vector<std::string> commands = listedCommands(top.out);
    ASSERT_GE(commands.size(), 20u) << top.out;
    const std::string all = ducthost({"help", "--all"}).out;
    for (const std::string& command : commands) {
        SCOPED_TRACE(command);
        const ProcessResult r = ducthost({"help", command});
        EXPECT_EQ(r.exitCode, 0) << r.err;
        EXPECT_EQ(r.out, ducthost({command, "--help"}).out);
        EXPECT_EQ(r.out.rfind("Usage: ducthost " + command, 0), 0u) << r.out;
        // The parser's notation: option groups, requirement marks, choice sets, NAME=DEFAULT, types.
        for (const char* noise : {"[Option Group", "[Exactly", "(required)", "REQUIRED", "{", "TEXT", " INT", "FLOAT",
                                  ":NUMBER", "Positionals", "SUBCOMMAND", "Excludes:", "Needs:"})
            EXPECT_EQ(r.out.find(noise), std::string::npos) << noise << "\n" << r.out;
        // NAME=DEFAULT: a value's name with its default (a scale such as 1/4"=1'-0" is not one).
        for (std::size_t at = r.out.find('='); at != std::string::npos; at = r.out.find('=', at + 1))
            EXPECT_FALSE(at > 0 && std::isupper(static_cast<unsigned char>(r.out[at - 1])))
                << r.out.substr(at > 10 ? at - 10 : 0, 20) << "\n"
                << r.out;
        EXPECT_NE(r.out.find("\nExample:\n  ducthost "), std::string::npos) << r.out;
        EXPECT_NE(all.find("\nducthost " + command + ":\n  Usage: ducthost " + command), std::string::npos)
            << "help --all holds every command's help";
    }
    // Defaults are said in words.
    const std::string render = ducthost({"help", "render"}).out;
    for (const char* text :
         {"(default: top)", "(default: 1024)", "top, front, right or iso", "from 16 to 16384", "-j, --jobs N"})
        EXPECT_NE(render.find(text), std::string::npos) << text << "\n" << render;
    const ProcessResult unknown = ducthost({"help", "frobnicate"});
    EXPECT_EQ(unknown.exitCode, 2);
    EXPECT_EQ(unknown.err.rfind("ducthost: unknown command 'frobnicate'; the commands are modules, ", 0), 0u)
        << unknown.err;
}

// Range and choice errors in one sentence naming what is allowed; the format is the output's
// extension in any case, and --format must agree with it.
TEST_F(CommandsTest, BadValuesAreNamedInOneSentence)
{
    const std::string& drawing = demo().drawing;
    struct Case {
        std::vector<std::string> args;
        std::string message; // the whole line, without "ducthost: " and " (see --help)"
    };
    const std::vector<Case> cases = {
        {{"rotate", drawing, "--handle", "A", "--angle", "4000", "-o", path("r.drw")},
         "--angle must be from -3600 to 3600, not 4000"},
        {{"render", drawing, "-o", path("v.svg"), "--view", "sideways"},
         "--view must be top, front, right or iso, not 'sideways'"},
        {{"render", drawing, "-o", path("v.svg"), "--size", "5"}, "--size must be from 16 to 16384, not 5"},
        {{"render", drawing, "-o", path("v.svg"), "--format", "gif"}, "--format must be svg, png or pdf, not 'gif'"},
        {{"render", drawing, "-o", path("v.png"), "--format", "svg"},
         "--format: svg contradicts the output's extension .png in '" + path("v.png") + "'"},
        {{"render", drawing, "-o", path("v.gif")},
         "--out must end in .svg, .png or .pdf (or be - or a device), not '" + path("v.gif") + "'"},
        {{"view", drawing, "-o", path("page.svg")},
         "--out must end in .html or .htm (or be - or a device), not '" + path("page.svg") + "'"},
        {{"render", drawing, "-o", path("v.svg"), "--window", "0,0,1"},
         "--window needs 4 values separated by commas, not 3"},
        {{"render", drawing, "-o", path("v.svg"), "--size", "100.5"}, "--size must be a whole number, not 100.5"},
        {{"export", drawing}, "give exactly one of --dxf, --step, --stl and --stl-each"},
        {{"export", drawing, "--dxf", path("e.dxf"), "--stl", path("e.stl")},
         "give exactly one of --dxf, --step, --stl and --stl-each"},
        {{"render", drawing}, "--out must be given"},
        {{"render", drawing, drawing, "-o", path("x.svg")},
         "--out must be a folder (such as out/) when several drawings are given, not '" + path("x.svg") + "'"},
        {{"render", drawing, "-o", path(""), "-j", "0"}, "--jobs must be from 1 to 1024, not 0"},
        {{}, "give a command, such as ducthost help"},
    };
    for (const Case& c : cases) {
        const ProcessResult r = ducthost(c.args);
        EXPECT_EQ(r.exitCode, 2) << c.message;
        EXPECT_EQ(r.err, "ducthost: " + c.message + " (see --help)\n");
    }
    for (const char* name : {"v.svg", "v.png", "v.gif", "page.svg", "e.dxf", "e.stl", "x.svg"})
        EXPECT_FALSE(fileExists(path(name))) << name;

    // Upper-case extensions choose the format as lower-case ones do; a page may be .htm, - or a device.
    ASSERT_EQ(ducthost({"render", drawing, "-o", path("UPPER.PNG")}).exitCode, 0);
    EXPECT_EQ(ducttest::fileBytes(path("UPPER.PNG")).substr(1, 3), "PNG");
    ASSERT_EQ(ducthost({"render", drawing, "-o", path("upper.Pdf")}).exitCode, 0);
    EXPECT_EQ(ducttest::fileBytes(path("upper.Pdf")).substr(0, 5), "%PDF-");
    for (const std::string& out : {path("PAGE.HTM"), std::string("-"), std::string("/dev/null")}) {
        const ProcessResult page = ducthost({"view", drawing, "-o", out});
        EXPECT_EQ(page.exitCode, 0) << out << ": " << page.err;
    }
    EXPECT_EQ(ducttest::fileBytes(path("PAGE.HTM")).rfind("<!DOCTYPE html>", 0), 0u);
}

} // namespace

namespace {

TEST(InstallTest, TheInstalledProgramFindsItsPlugIns)
{
    char dirTemplate[] = "/tmp/ducthost-install-XXXXXX";
    ASSERT_NE(::mkdtemp(dirTemplate), nullptr);
    const std::string prefix = dirTemplate;
    const std::string buildDir = fs::path(ducttest::programFolder()).parent_path().string();
    const ProcessResult installed = runProcess("cmake", {"--install", buildDir, "--prefix", prefix});
    ASSERT_EQ(installed.exitCode, 0) << installed.out << installed.err;
    const std::string program = prefix + "/bin/ducthost";
    const ProcessResult modules = runProcess(program, {"modules"});
    EXPECT_EQ(modules.exitCode, 0) << modules.err;
    EXPECT_EQ(modules.out.rfind(prefix + "/bin/../lib/ducthost/ductenabler.so", 0), 0u) << modules.out;
    const ProcessResult demo = runProcess(program, {"demo", "--out", prefix + "/demo-out"});
    EXPECT_EQ(demo.exitCode, 0) << demo.err;
    // The libraries loaded on first use are installed with the plug-ins.
    const std::string drawing = prefix + "/demo-out/demo.drw";
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"render", drawing, "-o", prefix + "/demo.png"},
          std::vector<std::string>{"export", drawing, "--step", prefix + "/demo.step"},
          std::vector<std::string>{"takeoff", drawing, "-o", prefix + "/demo.xlsx"}}) {
        const ProcessResult r = runProcess(program, args);
        EXPECT_EQ(r.exitCode, 0) << args.front() << ": " << r.err;
        EXPECT_TRUE(fileExists(args.back())) << args.back();
    }
    // The man page, made from the help texts, and the documentation.
    const std::string man = ducttest::fileBytes(prefix + "/share/man/man1/ducthost.1");
    EXPECT_NE(man.find(".TH DUCTHOST \"1\""), std::string::npos) << man.substr(0, 300);
    for (const std::string& command : listedCommands(runProcess(program, {"help"}).out))
        EXPECT_NE(man.find("ducthost " + command + ":"), std::string::npos) << command;
    const std::string docs = std::string(DUCT_SOURCE_DIR) + "/docs/";
    for (const char* doc : {"cli.md", "drawing-format.md", "architecture.md"}) {
        EXPECT_FALSE(ducttest::fileBytes(docs + doc).empty()) << docs + doc;
        EXPECT_EQ(ducttest::fileBytes(prefix + "/share/doc/ducthost/" + doc), ducttest::fileBytes(docs + doc)) << doc;
    }
    std::error_code ec;
    fs::remove_all(prefix, ec);
}

} // namespace
