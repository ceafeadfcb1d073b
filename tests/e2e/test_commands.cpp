// End-to-end tests of the everyday commands of ducthost: --version, unknown commands, entities,
// diff, several files at once, --json on list and modules, the one JSON style, plug-ins named
// without a folder, and help texts.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "demo_drawing.h"
#include "ducthost_run.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

ProcessResult ducthost(const std::vector<std::string>& args, const ProcessOptions& options = {})
{
    return runDucthost(args, options);
}

json parsed(const ProcessResult& r)
{
    EXPECT_TRUE(json::accept(r.out)) << r.out.substr(0, 400);
    return json::accept(r.out) ? json::parse(r.out) : json();
}

// The demo drawing, made once, with the handle of a fitting and of the solid.
struct Demo : DemoDrawing {
    std::string fitting;   // the transition
    std::string solid;
};
Demo* gDemo = nullptr;

class CommandsTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        gDemo = new Demo;
        MakeDemoDrawing("ducthost-commands", *gDemo);
        if (HasFatalFailure())
            return;
        const json entities = parsed(ducthost({"entities", gDemo->drawing, "--json"}))["entities"];
        for (const json& e : entities) {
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
    EXPECT_EQ(version.out.find_first_not_of("0123456789.", 9), version.out.size() - 1) << version.out;
    EXPECT_EQ(std::count(version.out.begin(), version.out.end(), '.'), 2) << version.out;

    const ProcessResult unknown = ducthost({"--no-enabler", "frobnicate", "x.drw"});
    EXPECT_EQ(unknown.exitCode, 2);
    EXPECT_EQ(unknown.err.rfind("ducthost: unknown command 'frobnicate'; the commands are modules, demo,", 0), 0u)
        << unknown.err;
    EXPECT_NE(unknown.err.find(" diff, "), std::string::npos) << unknown.err;
    EXPECT_EQ(unknown.err.back(), '\n');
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
            EXPECT_EQ(e, (json{{"handle", demo().fitting}, {"class", "SAGenFitting"}, {"dxfName", "KELFITTING"},
                               {"layer", "DUCT"}, {"color", 256}, {"proxy", false}, {"fitting", "FTRANSITION"}}));
        }
    }

    const ProcessResult text = ducthost({"entities", demo().drawing});
    EXPECT_NE(text.out.find(demo().fitting + "  SAGenFitting  dxf KELFITTING  layer DUCT  color 256  fitting FTRANSITION\n"),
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
                    EXPECT_GT(item["differsAt"].get<int>(), 0) << item;   // past what the hex shows
                else
                    EXPECT_NE(item["a"], item["b"]);
            }
        }
    EXPECT_TRUE(solidChanged) << changed.out;

    // A drawing with one entity fewer: the other way round, it was added.
    const ProcessResult text = ducthost({"diff", moved, demo().drawing});
    EXPECT_EQ(text.exitCode, 1);
    EXPECT_NE(text.out.find("changed " + demo().solid + " Ny3DSolid item "), std::string::npos) << text.out;
    EXPECT_EQ(text.out.substr(text.out.size() - 10), "different\n");
}

TEST_F(CommandsTest, SeveralFilesGiveOneResultEachAndTheWorstStatus)
{
    const std::string missing = path("absent.drw");
    for (const char* command : {"audit", "info", "entities"}) {
        SCOPED_TRACE(command);
        const ProcessResult good = ducthost({command, demo().drawing, demo().drawing});
        EXPECT_EQ(good.exitCode, 0) << good.err;
        EXPECT_EQ(good.out.find("==> " + demo().drawing + " <==\n"), 0u) << good.out;
        EXPECT_NE(good.out.find("\n==> " + demo().drawing + " <==\n"), std::string::npos);

        const ProcessResult bad = ducthost({command, demo().drawing, missing, "--json"});
        EXPECT_EQ(bad.exitCode, 1);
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
    EXPECT_EQ(parsed(ducthost({"--no-enabler", "modules", "--json"})), (json{{"modules", json::array()}}));
}

TEST_F(CommandsTest, JsonPointsAreOneLineEach)
{
    const ProcessResult r = ducthost({"grips", demo().drawing, "--handle", demo().fitting, "--json"});
    ASSERT_EQ(r.exitCode, 0);
    const json j = parsed(r);
    ASSERT_FALSE(j["points"].empty());
    const json& p = j["points"][0];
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
    EXPECT_EQ(missing.err.rfind("ducthost: nothing-here.so: no such plug-in (tried ./nothing-here.so and /", 0), 0u)
        << missing.err;
    const ProcessResult notPlugin = ducthost({"--load", demo().drawing, "modules"});
    EXPECT_EQ(notPlugin.exitCode, 1);
    EXPECT_EQ(notPlugin.err.rfind("ducthost: " + demo().drawing + ": not a loadable module", 0), 0u) << notPlugin.err;
}

TEST_F(CommandsTest, HelpShowsNoParserNotationAndAnExample)
{
    const ProcessResult top = ducthost({"--help"});
    ASSERT_EQ(top.exitCode, 0);
    std::vector<std::string> commands;
    const std::string marker = "Subcommands:\n";
    std::size_t at = top.out.find(marker);
    ASSERT_NE(at, std::string::npos) << top.out;
    std::istringstream lines(top.out.substr(at + marker.size()));
    for (std::string line; std::getline(lines, line);)
        if (line.size() > 2 && line[0] == ' ' && line[2] != ' ')
            commands.push_back(line.substr(2, line.find(' ', 2) - 2));
    ASSERT_GE(commands.size(), 18u) << top.out;
    for (const std::string& command : commands) {
        SCOPED_TRACE(command);
        const ProcessResult r = ducthost({command, "--help"});
        EXPECT_EQ(r.exitCode, 0);
        for (const char* noise : {"REQUIRED", "FILE FILE", "OUT:OUT", "TEXT:", "H:HEX", ":NUMBER"})
            EXPECT_EQ(r.out.find(noise), std::string::npos) << noise << "\n" << r.out;
        EXPECT_NE(r.out.find("Example:\n  ducthost "), std::string::npos) << r.out;
    }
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
    for (const std::vector<std::string>& args : {std::vector<std::string>{"render", drawing, "-o", prefix + "/demo.png"},
                                                 std::vector<std::string>{"export", drawing, "--step", prefix + "/demo.step"}}) {
        const ProcessResult r = runProcess(program, args);
        EXPECT_EQ(r.exitCode, 0) << args.front() << ": " << r.err;
        EXPECT_TRUE(fileExists(args.back())) << args.back();
    }
    std::error_code ec;
    fs::remove_all(prefix, ec);
}

} // namespace
