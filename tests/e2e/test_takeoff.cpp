// End-to-end tests of `ducthost takeoff` on the demo drawing, with the design application,
// with the enabler alone and with neither: the rows and their values (areas against the shells'
// own meshes, lengths and volumes against what the entities list, connection faces against their
// snaps), proxies, several drawings (one table into a file, a takeoff each into a folder), the
// CSV read by Python's csv module and the workbook read back by openpyxl.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "db/dbdatabase.h"
#include "db/dbsymtb.h"
#include "demo_drawing.h"
#include "ducthost_run.h"
#include "ed/ed.h"
#include "gi/girecord.h"
#include "rx/rxdlinkr.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

DemoDrawing* gDemo = nullptr;

const std::vector<std::string> kWithDesignApp = {"--load", "designapp.so"};
const std::set<std::string> kTakeoffClasses = {"SAGenFitting", "SALinerFitting", "SAFace",       "TorvaDuct",
                                               "Ny3DFlex",     "Ny3DSolid",      "SAUtilityItem"};

std::vector<std::string> withArgs(std::vector<std::string> prefix, const std::vector<std::string>& args)
{
    prefix.insert(prefix.end(), args.begin(), args.end());
    return prefix;
}

json parsed(const std::string& text)
{
    EXPECT_TRUE(json::accept(text)) << text.substr(0, 400);
    return json::accept(text) ? json::parse(text) : json();
}

// The takeoff as JSON, written to a file of the demo's folder as -o names it.
json takeoffJson(const std::vector<std::string>& prefix, ProcessResult* result = nullptr)
{
    const std::string out = gDemo->dir + "/takeoff-" + std::to_string(prefix.size()) + ".json";
    const ProcessResult r = runDucthost(withArgs(prefix, {"takeoff", gDemo->drawing, "-o", out}));
    EXPECT_EQ(r.exitCode, 0) << r.err;
    if (result != nullptr)
        *result = r;
    return parsed(ducttest::fileBytes(out));
}

std::map<std::string, json> byHandle(const json& items)
{
    std::map<std::string, json> map;
    for (const json& item : items)
        map[item["handle"]] = item;
    return map;
}

// A CSV file as Python's csv module reads it: rows of fields.
std::vector<std::vector<std::string>> csvRows(const std::string& path)
{
    const ProcessResult r = runProcess(
        "/usr/bin/python3",
        {"-c",
         "import csv, json, sys\nprint(json.dumps(list(csv.reader(open(sys.argv[1], newline='', encoding='utf-8')))))",
         path});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    return parsed(r.out).get<std::vector<std::vector<std::string>>>();
}

double triangleArea(const std::vector<double>& a, const std::vector<double>& b, const std::vector<double>& c)
{
    const double u[3] = {b[0] - a[0], b[1] - a[1], b[2] - a[2]};
    const double v[3] = {c[0] - a[0], c[1] - a[1], c[2] - a[2]};
    const double x = u[1] * v[2] - u[2] * v[1], y = u[2] * v[0] - u[0] * v[2], z = u[0] * v[1] - u[1] * v[0];
    return 0.5 * std::sqrt(x * x + y * y + z * z);
}

// The area of a mesh of rows x columns vertices (row by row), each quad as two triangles.
double meshArea(const std::vector<std::vector<double>>& pts, int rows, int columns)
{
    double area = 0.0;
    for (int r = 0; r + 1 < rows; ++r)
        for (int c = 0; c + 1 < columns; ++c) {
            const auto& p00 = pts[r * columns + c];
            const auto& p01 = pts[r * columns + c + 1];
            const auto& p11 = pts[(r + 1) * columns + c + 1];
            const auto& p10 = pts[(r + 1) * columns + c];
            area += triangleArea(p00, p01, p11) + triangleArea(p00, p11, p10);
        }
    return area;
}

// A shell of the round fitting, which shows no shells while its group holds its solid: the
// strips its record files (docs/drawing-format.md), read from `dump`.
double filedShellsArea(const json& items)
{
    std::size_t i = 7; // no reactors, the six entity items
    EXPECT_EQ(items[i]["type"], "int32") << "version";
    i += 4;                                        // version, size, the two side tables
    i += 1 + items[i]["value"].get<std::size_t>(); // vanes
    i += 1 + items[i]["value"].get<std::size_t>(); // outline points
    const int shells = items[i++]["value"];
    double area = 0.0;
    for (int s = 0; s < shells; ++s) {
        EXPECT_NE(items[i + 1]["value"], 'P') << "a strip";
        const int count = items[i + 2]["value"];
        i += 3;
        std::vector<std::vector<double>> pts;
        for (int p = 0; p < count; ++p)
            pts.push_back(items[i++]["value"].get<std::vector<double>>());
        area += meshArea(pts, count / 2, 2);
    }
    return area;
}

// The number after `label` in a list text.
double listedNumber(const std::string& list, const std::string& label)
{
    const std::size_t at = list.find(label);
    EXPECT_NE(at, std::string::npos) << label << " in\n" << list;
    return at == std::string::npos ? NAN : std::stod(list.substr(at + label.size()));
}

// What each duct run lists once laid out, as an editor shows it after displaying the drawing:
// the enabler and the design application loaded into this process as the host program loads
// them, each run drawn and then listed.
std::map<std::string, std::string> laidOutRunLists(const std::string& drawing)
{
    std::map<std::string, std::string> lists;
    for (const char* plugin : {"/ductenabler.so", "/designapp.so"}) {
        const HostResult loaded = acrxDynamicLinker()->loadModule(ducttest::programFolder() + plugin);
        EXPECT_TRUE(loaded.ok()) << plugin << ": " << loaded.detail;
    }
    {
        AcDbDatabase db(false);
        EXPECT_EQ(db.readDwgFile(drawing.c_str()), Acad::eOk);
        acdbHostApplicationServices()->setWorkingDatabase(&db);
        acrxDynamicLinker()->sendLoadDwgMessage(); // as the program does: the runs get their settings
        AcDbBlockTable* table = nullptr;
        AcDbBlockTableRecord* space = nullptr;
        EXPECT_EQ(db.getBlockTable(table, AcDb::kForRead), Acad::eOk);
        EXPECT_EQ(table->getAt(ACDB_MODEL_SPACE, space, AcDb::kForRead), Acad::eOk);
        table->close();
        const AcDbObjectIdArray ids = space->entityIds();
        space->close();
        for (int i = 0; i < ids.length(); ++i) {
            AcDbEntity* ent = nullptr;
            if (acdbOpenAcDbEntity(ent, ids[i], AcDb::kForRead) != Acad::eOk)
                continue;
            if (std::u16string(ent->isA()->name()) == u"TorvaDuct") {
                HostRecordingDraw draw(&db);
                draw.recordEntity(*ent);
                std::string text;
                hostSetCommandLineSink([&text](const std::string& utf8) { text += utf8; });
                ent->list();
                hostResetCommandLineSink();
                lists[ids[i].handle().asHex()] = text;
            }
            ent->close();
        }
        acdbHostApplicationServices()->setWorkingDatabase(nullptr);
    }
    acrxDynamicLinker()->unloadAll();
    return lists;
}

class TakeoffTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        gDemo = new DemoDrawing;
        MakeDemoDrawing("ducthost-takeoff", *gDemo);
    }
    static void TearDownTestSuite()
    {
        RemoveDemoDrawing(*gDemo);
        delete gDemo;
        gDemo = nullptr;
    }
    void SetUp() override
    {
        if (gDemo->drawing.empty())
            GTEST_SKIP() << "no demo drawing";
    }
};

TEST_F(TakeoffTest, ARowPerTakeoffEntityInModelSpaceOrderWithTheValuesItsClassHas)
{
    ProcessResult r;
    const json takeoff = takeoffJson(kWithDesignApp, &r);
    EXPECT_EQ(r.err, "") << "nothing is a proxy";
    std::vector<std::string> expected;
    const json entities = parsed(runDucthost(withArgs(kWithDesignApp, {"entities", gDemo->drawing, "--json"})).out);
    for (const json& e : entities["entities"])
        if (kTakeoffClasses.count(e["class"]) != 0)
            expected.push_back(e["handle"].get<std::string>() + " " + e["class"].get<std::string>() + " " +
                               e["layer"].get<std::string>() + " " + e.value("fitting", ""));
    std::vector<std::string> rows;
    for (const json& item : takeoff["items"]) {
        rows.push_back(item["handle"].get<std::string>() + " " + item["class"].get<std::string>() + " " +
                       item["layer"].get<std::string>() + " " + item.value("fitting", ""));
        EXPECT_FALSE(item["proxy"].get<bool>());
        EXPECT_EQ(item["unit"], "in");
    }
    EXPECT_EQ(rows, expected);
    ASSERT_EQ(rows.size(), 12u) << "4 fittings, a liner, a face, 3 runs, a flexible duct, a solid, an air handler";

    std::map<std::string, json> fittings;
    for (const json& item : takeoff["items"]) {
        if (item.contains("fitting"))
            fittings[item["fitting"]] = item;
        // Connection faces are what a fitting snaps to as nodes.
        if (item["class"] == "SAGenFitting") {
            const json snaps = parsed(
                runDucthost({"snap", gDemo->drawing, "--handle", item["handle"], "--mode", "node", "--json"}).out);
            EXPECT_EQ(item["connections"], snaps["points"].size()) << item;
        }
    }
    const struct {
        const char* fitting;
        const char* size;
        int vanes;
        double throat; // NAN: none listed
    } cases[] = {{"FTRANSITION", "36x12-24x12", 0, NAN},
                 {"FELBOW", "24x12", 3, 12},
                 {"FROUND", "12", 0, NAN},
                 {"FDIFFUSER", "12", 0, NAN}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fitting);
        ASSERT_EQ(fittings.count(c.fitting), 1u);
        const json& item = fittings[c.fitting];
        EXPECT_EQ(item["size"], c.size);
        EXPECT_EQ(item["vanes"], c.vanes);
        if (std::isnan(c.throat))
            EXPECT_FALSE(item.contains("throat"));
        else
            EXPECT_EQ(item["throat"], c.throat);
    }
    // The air handler is a 24 x 40 x 16 box.
    for (const json& item : takeoff["items"])
        if (item["class"] == "SAUtilityItem") {
            EXPECT_NEAR(item["volume"].get<double>(), 24.0 * 40 * 16, 1e-6);
            EXPECT_NEAR(item["area"].get<double>(), 2.0 * (24 * 40 + 24 * 16 + 40 * 16), 1e-6);
        }
}

TEST_F(TakeoffTest, AreasAreThoseOfTheShellsOwnMeshes)
{
    const std::map<std::string, json> items = byHandle(takeoffJson({})["items"]);
    std::set<std::string> checked;
    const json drawn = parsed(runDucthost({"draw", gDemo->drawing}).out);
    for (const json& e : drawn["entities"]) {
        const auto found = items.find(e["handle"]);
        if (found == items.end() || found->second["proxy"].get<bool>() || e["class"] == "Ny3DSolid" ||
            e["class"] == "SAUtilityItem")
            continue;
        double area = 0.0;
        for (const json& p : e["primitives"])
            if (p["kind"] == "mesh")
                area += meshArea(p["points"].get<std::vector<std::vector<double>>>(), p["rows"], p["columns"]);
        if (area == 0.0)
            continue; // shows no shells: checked below
        SCOPED_TRACE(e["handle"].get<std::string>());
        EXPECT_NEAR(found->second["area"].get<double>(), area, 1e-9 * area);
        checked.insert(e["class"]);
    }
    EXPECT_EQ(checked, (std::set<std::string>{"SAGenFitting", "SALinerFitting", "SAFace"}));
    // The round fitting's group holds its solid, so it draws no shells; they are in its record.
    for (const auto& entry : items) {
        if (entry.second.value("fitting", "") != "FROUND")
            continue;
        const json dumped = parsed(runDucthost({"dump", gDemo->drawing, "--handle", entry.first}).out);
        const double area = filedShellsArea(dumped["objects"][0]["items"]);
        EXPECT_GT(area, 0.0);
        EXPECT_NEAR(entry.second["area"].get<double>(), area, 1e-9 * area);
        checked.insert("FROUND");
    }
    EXPECT_EQ(checked.count("FROUND"), 1u);
}

TEST_F(TakeoffTest, LengthsAndVolumesAreThoseTheEntitiesList)
{
    const json takeoff = takeoffJson(kWithDesignApp);
    const std::map<std::string, std::string> runLists = laidOutRunLists(gDemo->drawing);
    EXPECT_EQ(runLists.size(), 3u);
    int runs = 0;
    for (const json& item : takeoff["items"]) {
        const std::string handle = item["handle"];
        SCOPED_TRACE(handle);
        if (item["class"] == "TorvaDuct") {
            ASSERT_EQ(runLists.count(handle), 1u);
            const std::string& list = runLists.at(handle);
            EXPECT_EQ(item["length"].get<double>(), listedNumber(list, "Total length:"));
            EXPECT_EQ(item["size"], "24");
            EXPECT_GT(item["length"].get<double>(), 0.0) << list;
            ++runs;
            continue;
        }
        if (item["class"] != "Ny3DFlex" && item["class"] != "Ny3DSolid" && item["class"] != "SAUtilityItem") {
            EXPECT_FALSE(item.contains("length") || item.contains("volume")) << item;
            continue;
        }
        const std::string list =
            runDucthost(withArgs(kWithDesignApp, {"list", gDemo->drawing, "--handle", handle})).out;
        if (item["class"] == "Ny3DFlex") {
            // Listed in the drawing's units at its precision of 4 places.
            EXPECT_NEAR(item["length"].get<double>(), listedNumber(list, "Flex Length="), 5e-5);
            EXPECT_EQ(item["size"], "12") << "twice the listed radius " << listedNumber(list, "Flex Radius=");
        } else {
            EXPECT_NEAR(item["volume"].get<double>(), listedNumber(list, "Volume:"), 5e-7);
        }
    }
    EXPECT_EQ(runs, 3);
    // The straight run reaches 108 north: two sections of 48 and a partial one.
    EXPECT_EQ(byHandle(takeoff["items"]).at(runLists.begin()->first)["length"], 108.0);
}

TEST_F(TakeoffTest, WithoutTheirClassesEntitiesAreRowsOfHandleClassAndLayerAndAreCounted)
{
    const json full = takeoffJson(kWithDesignApp);
    const struct {
        std::vector<std::string> prefix;
        std::size_t proxies;
    } cases[] = {{{}, 4}, {{"--no-enabler"}, 12}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.proxies);
        ProcessResult r;
        const json takeoff = takeoffJson(c.prefix, &r);
        EXPECT_EQ(r.err, "ducthost: " + std::to_string(c.proxies) +
                             " items are proxies (class not loaded): handle, class and layer only\n");
        ASSERT_EQ(takeoff["items"].size(), full["items"].size());
        std::size_t proxies = 0;
        for (std::size_t i = 0; i < full["items"].size(); ++i) {
            const json& item = takeoff["items"][i];
            const json& loaded = full["items"][i];
            if (!item["proxy"].get<bool>()) {
                EXPECT_EQ(item, loaded);
                continue;
            }
            ++proxies;
            EXPECT_EQ(item, (json{{"handle", loaded["handle"]},
                                  {"class", loaded["class"]},
                                  {"layer", loaded["layer"]},
                                  {"proxy", true}}));
        }
        EXPECT_EQ(proxies, c.proxies);
        // The totals count them by class.
        int counted = 0;
        for (const json& total : takeoff["totals"])
            if (total["proxy"].get<bool>()) {
                EXPECT_FALSE(total.contains("area") || total.contains("length") || total.contains("size"));
                counted += total["count"].get<int>();
            }
        EXPECT_EQ(counted, static_cast<int>(c.proxies));
    }
}

TEST_F(TakeoffTest, SeveralDrawingsMakeOneTableWithAFileColumnInRfc4180Csv)
{
    // A name that CSV must quote.
    const std::string copy = gDemo->dir + "/copy, \"two\".drw";
    fs::copy_file(gDemo->drawing, copy);
    const std::string items = gDemo->dir + "/several.csv";
    const std::string totals = gDemo->dir + "/several-totals.csv";
    for (const auto& [out, totalsFlag] : {std::pair<std::string, bool>{items, false}, {totals, true}}) {
        std::vector<std::string> args = withArgs(kWithDesignApp, {"takeoff", gDemo->drawing, copy, "-o", out});
        if (totalsFlag)
            args.push_back("--totals");
        const ProcessResult r = runDucthost(args);
        ASSERT_EQ(r.exitCode, 0) << r.err;
    }
    const std::string bytes = ducttest::fileBytes(items);
    EXPECT_NE(bytes.find("\r\n"), std::string::npos);
    EXPECT_EQ(bytes.find('\n'), bytes.find("\r\n") + 1) << "every line ends in CRLF";

    const std::string one = gDemo->dir + "/single.csv";
    ASSERT_EQ(runDucthost(withArgs(kWithDesignApp, {"takeoff", gDemo->drawing, "-o", one})).exitCode, 0);
    const auto single = csvRows(one);
    const auto rows = csvRows(items);
    ASSERT_EQ(rows.size(), 2 * (single.size() - 1) + 1);
    EXPECT_EQ(rows[0][0], "file");
    EXPECT_EQ(std::vector<std::string>(rows[0].begin() + 1, rows[0].end()), single[0]);
    for (std::size_t i = 1; i < rows.size(); ++i) {
        const std::size_t inFile = (i - 1) % (single.size() - 1) + 1;
        EXPECT_EQ(rows[i][0], i < single.size() ? gDemo->drawing : copy);
        EXPECT_EQ(std::vector<std::string>(rows[i].begin() + 1, rows[i].end()), single[inFile]);
    }
    // The totals hold both drawings: every count doubled.
    const auto totalRows = csvRows(totals);
    ASSERT_EQ(totalRows[0], (std::vector<std::string>{"class", "fitting", "size", "proxy", "count", "area", "length",
                                                      "volume", "unit"}));
    int count = 0;
    for (std::size_t i = 1; i < totalRows.size(); ++i) {
        EXPECT_EQ(std::stoi(totalRows[i][4]) % 2, 0) << totalRows[i][0];
        count += std::stoi(totalRows[i][4]);
    }
    EXPECT_EQ(count, static_cast<int>(rows.size() - 1));

    // A drawing that cannot be read stops the takeoff: nothing is written.
    const std::string never = gDemo->dir + "/never.csv";
    const ProcessResult r = runDucthost({"takeoff", gDemo->drawing, gDemo->dir + "/absent.drw", "-o", never});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.err.find("absent.drw"), std::string::npos) << r.err;
    EXPECT_FALSE(fileExists(never));
}

// Into a folder, takeoff is a batch command: each drawing's file is what a run on it alone
// writes; a drawing that fails is its own line. Into a file it stays one table.
TEST_F(TakeoffTest, IntoAFolderEachDrawingGetsTheTakeoffOfARunOnItAlone)
{
    const std::string in = gDemo->dir + "/batch-in";
    fs::create_directories(in);
    const std::vector<std::string> drawings = {in + "/plan1.drw", in + "/level 2.drw"};
    for (const std::string& drawing : drawings)
        fs::copy_file(gDemo->drawing, drawing, fs::copy_options::overwrite_existing);
    // The workbook carries the time it was written: its parts but that are compared.
    const std::string sameWorkbook = R"(
import sys, zipfile
a, b = (zipfile.ZipFile(p) for p in sys.argv[1:3])
parts = [n for n in a.namelist() if n != 'docProps/core.xml']
assert parts == [n for n in b.namelist() if n != 'docProps/core.xml'], (a.namelist(), b.namelist())
for n in parts:
    assert a.read(n) == b.read(n), n
print('same')
)";
    const struct {
        std::vector<std::string> format;
        std::string extension;
    } cases[] = {{{}, ".csv"}, {{"--format", "json"}, ".json"}, {{"--format", "xlsx"}, ".xlsx"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.extension);
        const std::string batch = gDemo->dir + "/batch" + c.extension.substr(1) + "/";
        const std::string single = gDemo->dir + "/single" + c.extension.substr(1) + "/";
        fs::create_directories(batch);
        fs::create_directories(single);
        std::vector<std::string> args = withArgs(withArgs(kWithDesignApp, {"takeoff"}), drawings);
        args = withArgs(withArgs(args, {"-o", batch, "-j", "2"}), c.format);
        const ProcessResult r = runDucthost(args);
        EXPECT_EQ(r.exitCode, 0) << r.err;
        EXPECT_EQ(r.err, "");
        for (const std::string& drawing : drawings) {
            const std::string name = fs::path(drawing).stem().string() + c.extension;
            ASSERT_TRUE(fileExists(batch + name)) << name;
            ASSERT_EQ(runDucthost(withArgs(kWithDesignApp, {"takeoff", drawing, "-o", single + name})).exitCode, 0);
            if (c.extension == ".xlsx") {
                const ProcessResult same =
                    runProcess("/usr/bin/python3", {"-c", sameWorkbook, batch + name, single + name});
                EXPECT_EQ(same.out, "same\n") << same.err;
            } else {
                EXPECT_EQ(ducttest::fileBytes(batch + name), ducttest::fileBytes(single + name)) << name;
            }
        }
        EXPECT_EQ(std::distance(fs::directory_iterator(batch), fs::directory_iterator()), 2);
    }

    // A drawing that cannot be read is its own line; the others are written, each naming its proxies.
    const std::string mixed = gDemo->dir + "/batch-mixed/";
    fs::create_directories(mixed);
    const std::string missing = in + "/missing.drw";
    const ProcessResult r = runDucthost({"--no-enabler", "takeoff", drawings[0], missing, drawings[1], "-o", mixed});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 3) << r.err;
    EXPECT_NE(r.err.find("ducthost: " + missing + ": No such file or directory\n"), std::string::npos) << r.err;
    for (const std::string& drawing : drawings) {
        const auto line = r.err.find("ducthost: " + drawing + ": ");
        ASSERT_NE(line, std::string::npos) << r.err;
        EXPECT_NE(r.err.substr(line, r.err.find('\n', line) - line).find("are proxies (class not loaded)"),
                  std::string::npos)
            << r.err;
        EXPECT_TRUE(fileExists(mixed + fs::path(drawing).stem().string() + ".csv"));
    }
    EXPECT_FALSE(fileExists(mixed + "missing.csv"));

    // Into a file or standard output, one table over both drawings with the file column, -j or not.
    const std::string table = gDemo->dir + "/batch-table.csv";
    ASSERT_EQ(runDucthost(withArgs({"takeoff", "-j", "2", "-o", table}, drawings)).exitCode, 0);
    const ProcessResult piped = runDucthost(withArgs({"takeoff"}, drawings));
    ASSERT_EQ(piped.exitCode, 0) << piped.err;
    EXPECT_EQ(piped.out, ducttest::fileBytes(table));
    const auto rows = csvRows(table);
    ASSERT_GT(rows.size(), 2u);
    EXPECT_EQ(rows[0][0], "file");
    EXPECT_EQ(rows[1][0], drawings[0]);
    EXPECT_EQ(rows.back()[0], drawings[1]);
}

TEST_F(TakeoffTest, WorkbookReadsBackInOpenpyxlAsTheCsvWithFrozenHeadersAndNumberFormats)
{
    const std::string book = gDemo->dir + "/takeoff.xlsx";
    const std::string items = gDemo->dir + "/book-items.csv";
    const std::string totals = gDemo->dir + "/book-totals.csv";
    for (const auto& args : {std::vector<std::string>{"-o", book}, {"-o", items}, {"-o", totals, "--totals"}}) {
        const ProcessResult r = runDucthost(withArgs(kWithDesignApp, withArgs({"takeoff", gDemo->drawing}, args)));
        ASSERT_EQ(r.exitCode, 0) << r.err;
    }
    const std::string script = R"(
import csv, math, sys, openpyxl
book = openpyxl.load_workbook(sys.argv[1])
assert book.sheetnames == ['Items', 'Totals'], book.sheetnames
formats = {'vanes': '0', 'connections': '0', 'count': '0',
           'throat': '#,##0.00', 'area': '#,##0.00', 'length': '#,##0.00', 'volume': '#,##0.00'}
for sheet, path in zip(book.worksheets, sys.argv[2:]):
    rows = list(csv.reader(open(path, newline='', encoding='utf-8')))
    assert sheet.freeze_panes == 'A2', sheet.freeze_panes
    assert sheet.max_row == len(rows), (sheet.title, sheet.max_row, len(rows))
    header = [c.value for c in sheet[1]]
    assert header == rows[0], header
    assert all(c.font.b for c in sheet[1])
    for r, row in enumerate(rows[1:], start=2):
        for c, text in enumerate(row):
            cell = sheet.cell(row=r, column=c + 1)
            name = header[c]
            if text == '':
                assert cell.value is None, (name, cell.value)
            elif name == 'proxy':
                assert cell.value is (text == 'yes'), (name, cell.value)
            elif name in formats:
                # The workbook keeps 16 significant digits.
                assert isinstance(cell.value, (int, float)) and math.isclose(cell.value, float(text), rel_tol=1e-15), (name, cell.value, text)
                assert cell.number_format == formats[name], (name, cell.number_format)
            else:
                assert cell.value == text, (name, cell.value, text)
print('ok', sum(s.max_row for s in book.worksheets))
)";
    const ProcessResult r = runProcess("/usr/bin/python3", {"-c", script, book, items, totals});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.out.rfind("ok ", 0), 0u) << r.out;
}

TEST_F(TakeoffTest, AnOutputOfAnotherFormOrTotalsOutsideCsvAreBadArguments)
{
    const struct {
        std::vector<std::string> args;
        const char* says;
    } cases[] = {
        {{"-o", gDemo->dir + "/t.txt"}, "is not .csv, .json or .xlsx"},
        {{"-o", gDemo->dir + "/t.xlsx", "--totals"}, "--totals"},
        {{"-o", gDemo->dir + "/no-such-folder/t.csv"}, "does not exist"},
        {{"-o", gDemo->dir + "/t.CSV", "--format", "json"}, "json contradicts the output's extension .csv"},
        {{"--format", "xlsx"}, "a workbook is written to a file"},
        {{"-o", gDemo->dir + "/t.json", "--format", "pdf"}, "--format must be csv, json or xlsx"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.says);
        const ProcessResult r = runDucthost(withArgs({"takeoff", gDemo->drawing}, c.args));
        EXPECT_EQ(r.exitCode, 2);
        EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
        EXPECT_EQ(r.out, "");
    }
    // Standard output is CSV.
    const ProcessResult r = runDucthost({"takeoff", gDemo->drawing});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(
        r.out.rfind("handle,class,layer,proxy,fitting,size,throat,vanes,connections,area,length,volume,unit\r\n", 0),
        0u)
        << r.out.substr(0, 200);
}

} // namespace
