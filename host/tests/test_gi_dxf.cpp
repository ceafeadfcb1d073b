// DXF writer: the file read back by a real DXF library, audited clean, geometry kept exactly.
#include <gtest/gtest.h>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <unistd.h>
#include <nlohmann/json.hpp>
#include "gi/gidxfnames.h"
#include "gi/giwriters.h"
#include "test_gi_drawing.h"
#include "scratch_folder.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// Writes the drawing as DXF and reads it back with ezdxf (host/tests/read_dxf.py).
json readBack(const std::vector<HostEntityRecording>& drawing, const HostDxfOptions& options)
{
    const ducttest::ScratchFolder scratch("gi-dxf");
    const fs::path path = scratch / "drawing.dxf";
    std::ofstream(path) << giDxfText(drawing, options);
    const fs::path script = fs::path(__FILE__).parent_path() / "read_dxf.py";
    std::string output;
    const int status = giRunCommand("/usr/bin/python3 '" + script.string() + "' '" + path.string() + "' 2>&1", output);
    if (status != 0) {
        ADD_FAILURE() << "reading the DXF failed: " << output;
        return json::object();
    }
    return json::parse(output);
}

json readBack(const std::vector<HostEntityRecording>& drawing,
              const std::map<std::u16string, Adesk::UInt16>& layerColors = {},
              std::vector<std::pair<std::u16string, std::string>>* renamed = nullptr)
{
    HostDxfOptions options;
    options.layerColors = layerColors;
    options.renamedLayers = renamed;
    return readBack(drawing, options);
}

// For values that are computed or converted on the way. At 2e6 neighbouring doubles are about
// 2.3e-10 apart, so the default leaves room for only a few rounding steps.
void expectPoint(const json& got, const AcGePoint3d& want, double tol = 1e-9)
{
    // A fatal check inside a helper leaves the helper only; the calling test carries on.
    ASSERT_TRUE(got.is_array() && got.size() == 3) << got.dump();
    EXPECT_NEAR(got[0].get<double>(), want.x, tol);
    EXPECT_NEAR(got[1].get<double>(), want.y, tol);
    EXPECT_NEAR(got[2].get<double>(), want.z, tol);
}

// For coordinates that must survive as text without loss, which takes up to 17 significant digits
// for a double.
void expectExact(const json& got, const AcGePoint3d& want)
{
    ASSERT_TRUE(got.is_array() && got.size() == 3) << got.dump();
    EXPECT_EQ(got[0].get<double>(), want.x);
    EXPECT_EQ(got[1].get<double>(), want.y);
    EXPECT_EQ(got[2].get<double>(), want.z);
}

AcGePoint3d arcPointAt(const HostPrimitive& p, double t)
{
    const AcGeVector3d y = p.normal.crossProduct(p.startVector);
    return p.points.front() + p.startVector * (p.radius * std::cos(t)) + y * (p.radius * std::sin(t));
}

// The same points: an arc that runs clockwise about the extrusion it is written with is written
// from its end to its start.
void expectArc(const json& e, const HostPrimitive& arc)
{
    EXPECT_EQ(e["type"], "ARC");
    expectPoint(e["center"], arc.points.front());
    EXPECT_NEAR(e["radius"].get<double>(), arc.radius, 1e-12);
    const AcGePoint3d start = arcPointAt(arc, 0.0), end = arcPointAt(arc, arc.sweep);
    const auto at = [&](const json& p) {
        return AcGePoint3d(p[0].get<double>(), p[1].get<double>(), p[2].get<double>());
    };
    const bool reversed = at(e["start"]).distanceTo(end) < at(e["start"]).distanceTo(start);
    expectPoint(e["start"], reversed ? end : start);
    expectPoint(e["mid"], arcPointAt(arc, arc.sweep / 2));
    expectPoint(e["end"], reversed ? start : end);
}

// Layer names a DXF layer may not hold, as the recordings can carry them (a drawing's names are
// any text): each written valid, different names kept apart (as readers compare them, without
// regard to case), the ones changed listed.
TEST(GiDxf, LayerNamesAreMadeValidAndKeptApart)
{
    const struct {
        std::u16string layer;
        std::string written;
        bool renamed;
    } cases[] = {
        {u"DUCT", "DUCT", false},
        {u"", "0", false},
        {u"0", "0", false},
        {u"A<B>", "A_B_", true},
        {u"A_B_", "A_B__2", true},                       // taken by the cleaned name before it
        {std::u16string(u"X\xD800Y"), "X_Y", true},      // an unpaired surrogate half
        {u"smile \U0001F600", "smile _", true},          // outside the code page's plane
        {std::u16string(u"DUCT\0A", 6), "DUCT_A", true}, // a NUL inside
        {std::u16string(u"TAGS\0A", 6), "TAGS_A", true},
        {u"duct", "duct_2", true},        // DUCT in another case
        {u"Caf\u00e9", "Caf\xe9", false}, // Latin-1 as the code page's byte
    };
    std::vector<HostEntityRecording> drawing;
    for (const auto& c : cases) {
        HostEntityRecording e;
        e.layer = c.layer;
        HostPrimitive p;
        p.kind = HostPrimitive::kPolyline;
        p.layer = c.layer;
        p.points = {AcGePoint3d(0, drawing.size(), 0), AcGePoint3d(1, drawing.size(), 0)};
        e.primitives.push_back(p);
        drawing.push_back(e);
    }
    std::vector<std::pair<std::u16string, std::string>> renamed;
    const json doc = readBack(drawing, {}, &renamed);
    ASSERT_TRUE(doc.contains("entities"));
    EXPECT_EQ(doc["audit_errors"], 0) << doc["audit_messages"].dump();
    ASSERT_EQ(doc["entities"].size(), std::size(cases));
    std::vector<std::pair<std::u16string, std::string>> expectRenamed;
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        // ezdxf gives the names as text (the code page's bytes decoded).
        const std::string written = cases[i].written == "Caf\xe9" ? "Caf\xc3\xa9" : cases[i].written;
        EXPECT_EQ(doc["entities"][i]["layer"], written) << i;
        EXPECT_TRUE(doc["layers"].contains(written)) << written;
        if (cases[i].renamed)
            expectRenamed.emplace_back(cases[i].layer, cases[i].written);
    }
    // The empty name and 0 are the layer 0; the reader adds its own Defpoints.
    EXPECT_EQ(doc["layers"].size(), std::size(cases) - 1 + 1) << doc["layers"].dump();
    EXPECT_EQ(renamed, expectRenamed);
}

TEST(GiDxf, EzdxfReadsEveryKindWithoutAuditErrors)
{
    const std::vector<HostEntityRecording> drawing = giSampleDrawing(AcGeVector3d(1e6, 2e6, 0));
    const json doc = readBack(drawing, {{u"Ducts", 1}, {u"Mesh", 140}});
    ASSERT_TRUE(doc.contains("entities"));
    EXPECT_EQ(doc["version"], "AC1015");
    EXPECT_EQ(doc["audit_errors"], 0) << doc["audit_messages"].dump();
    const std::pair<const char*, int> layers[] = {
        {"0", 7}, {"Ducts", 1}, {"Arcs&Bends", 7}, {"Mesh", 140}, {"Text", 7}};
    for (const auto& layer : layers)
        EXPECT_EQ(doc["layers"].value(layer.first, -1), layer.second) << layer.first;

    const json& ents = doc["entities"];
    std::vector<std::string> types;
    for (const json& e : ents)
        types.push_back(e["type"]);
    std::vector<std::string> want = {"LWPOLYLINE", "LWPOLYLINE", "POLYLINE", "ARC", "ARC", "ARC", "CIRCLE", "CIRCLE"};
    want.insert(want.end(), 10, "LINE"); // the mesh's visible edges
    want.insert(want.end(), {"POLYLINE", "TEXT"});
    EXPECT_EQ(types, want);
    ASSERT_EQ(ents.size(), 20u);
    EXPECT_EQ(doc["insunits"], 1);
    EXPECT_EQ(doc["measurement"], 0);
    EXPECT_EQ(doc["lunits"], 2);
    EXPECT_EQ(doc["luprec"], 4);

    std::set<std::string> handles;
    for (const json& e : ents) {
        EXPECT_TRUE(handles.insert(e["handle"].get<std::string>()).second) << e["handle"];
        EXPECT_EQ(e["owner"], doc["modelspace_handle"]);
    }

    const HostPrimitive& flat = drawing[0].primitives[0];
    EXPECT_EQ(ents[0]["layer"], "Ducts");
    EXPECT_EQ(ents[0]["color"], 1);
    EXPECT_EQ(ents[0]["lineweight"], 35);
    EXPECT_FALSE(ents[0]["closed"].get<bool>());
    ASSERT_EQ(ents[0]["points"].size(), flat.points.size());
    for (std::size_t i = 0; i < flat.points.size(); ++i)
        expectExact(ents[0]["points"][i], flat.points[i]);
    EXPECT_TRUE(ents[1]["closed"].get<bool>());
    EXPECT_EQ(ents[1]["color"], 256);

    const HostPrimitive& rise = drawing[1].primitives[0];
    ASSERT_EQ(ents[2]["points"].size(), rise.points.size());
    for (std::size_t i = 0; i < rise.points.size(); ++i) {
        expectExact(ents[2]["points"][i], rise.points[i]);
        EXPECT_EQ(ents[2]["vertex_owners"][i], ents[2]["handle"]);
        EXPECT_TRUE(handles.insert(ents[2]["vertex_handles"][i].get<std::string>()).second);
    }

    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        expectArc(ents[3 + i], drawing[2].primitives[std::size_t(i)]);
        EXPECT_EQ(ents[3 + i]["layer"], "Arcs&Bends");
        EXPECT_EQ(ents[3 + i]["lineweight"], 50);
    }

    const HostPrimitive& tilted = drawing[3].primitives[1];
    expectPoint(ents[7]["center"], tilted.points.front());
    EXPECT_DOUBLE_EQ(ents[7]["radius"].get<double>(), 2.0);
    expectPoint(ents[7]["extrusion"], AcGePoint3d(tilted.normal.x, tilted.normal.y, tilted.normal.z), 1e-15);

    // The mesh's visible edges as lines: every edge of the grid but the two hidden ones (whose
    // faces are drawn or not).
    const std::vector<AcGePoint3d>& grid = drawing[4].primitives[0].points;
    std::set<std::pair<int, int>> edges;
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) {
            if (c < 2 && !(r == 0 && c == 1))
                edges.insert({r * 3 + c, r * 3 + c + 1});
            if (r < 2 && !(r == 1 && c == 1))
                edges.insert({r * 3 + c, (r + 1) * 3 + c});
        }
    std::set<std::pair<int, int>> lines;
    for (std::size_t i = 8; i < 18; ++i) {
        const auto corner = [&](const json& p) {
            for (int k = 0; k < 9; ++k)
                if (grid[std::size_t(k)].x == p[0].get<double>() && grid[std::size_t(k)].y == p[1].get<double>() &&
                    grid[std::size_t(k)].z == p[2].get<double>())
                    return k;
            return -1;
        };
        lines.insert({corner(ents[i]["points"][0]), corner(ents[i]["points"][1])});
        EXPECT_EQ(ents[i]["layer"], "Mesh");
        EXPECT_EQ(ents[i]["color"], 2);
    }
    EXPECT_EQ(lines, edges);

    // One polyface of faces (0,0), (0,1) and (1,0) (face (1,1) is hidden), sharing vertices; a
    // corner is negative where the edge from it is hidden.
    const json& mesh = ents[18];
    EXPECT_TRUE(mesh.value("polyface", false));
    EXPECT_EQ(mesh["color"], 2);
    EXPECT_EQ(mesh["points"].size(), 8u) << "the nine grid points less the one only the hidden face uses";
    EXPECT_EQ(mesh["counts"], json::array({8, 3}));
    ASSERT_EQ(mesh["faces"].size(), 3u);
    const int corners[3][4] = {{0, 1, 4, 3}, {1, 2, 5, 4}, {3, 4, 7, 6}};
    const int hidden[3] = {0, 1, 2}; // bit k: the edge from corner k
    for (int f = 0; f < 3; ++f) {
        SCOPED_TRACE(f);
        const json& face = mesh["faces"][std::size_t(f)];
        ASSERT_EQ(face.size(), 4u);
        for (int k = 0; k < 4; ++k) {
            const int corner = face[std::size_t(k)].get<int>();
            expectExact(mesh["points"].at(std::size_t(std::abs(corner) - 1)), grid[std::size_t(corners[f][k])]);
            EXPECT_EQ(corner < 0, (hidden[f] & (1 << k)) != 0) << k;
        }
    }
    for (const json& owner : mesh["vertex_owners"])
        EXPECT_EQ(owner, mesh["handle"]);

    const HostPrimitive& text = drawing[5].primitives[0];
    EXPECT_EQ(ents[19]["text"], "Duct <A> & \"B\" 90\xC2\xB0 \xC3\xBC \xE2\x8C\x80"
                                "25");
    expectPoint(ents[19]["insert"], text.points.front());
    EXPECT_DOUBLE_EQ(ents[19]["height"].get<double>(), 2.5);
    EXPECT_DOUBLE_EQ(ents[19]["width"].get<double>(), 0.8);
    expectPoint(ents[19]["direction"], AcGePoint3d(text.direction.x, text.direction.y, text.direction.z), 1e-12);
    EXPECT_EQ(ents[19]["generation_flags"], 0);
}

TEST(GiDxf, ShadingTrianglesOfAnEntityBecomeOnePolyfaceWithHiddenEdges)
{
    // As a solid's shading is drawn: each triangle a 2 x 2 mesh whose last two corners
    // coincide, every edge hidden; two triangles share an edge.
    HostRecordingDraw draw;
    draw.beginEntity(5, u"Solids", -1);
    Adesk::UInt8 hiddenEdges[4] = {AcGi::kAcGiInvisible, AcGi::kAcGiInvisible, AcGi::kAcGiInvisible,
                                   AcGi::kAcGiInvisible};
    AcGiEdgeData edgeData;
    edgeData.setVisibility(hiddenEdges);
    const AcGePoint3d a(0, 0, 0), b(4, 0, 1), c(4, 3, 2), d(0, 3, 1);
    const AcGePoint3d first[4] = {a, b, c, c};
    const AcGePoint3d second[4] = {a, c, d, d};
    draw.geometry().mesh(2, 2, first, &edgeData);
    const AcGePoint3d edge[2] = {a, b};
    draw.geometry().polyline(2, edge);
    draw.geometry().mesh(2, 2, second, &edgeData);
    std::vector<HostEntityRecording> drawing(1);
    drawing[0].layer = u"Solids";
    drawing[0].primitives = draw.takePrimitives();

    const json doc = readBack(drawing);
    ASSERT_TRUE(doc.contains("entities"));
    EXPECT_EQ(doc["audit_errors"], 0) << doc["audit_messages"].dump();
    const json& ents = doc["entities"];
    ASSERT_EQ(ents.size(), 2u) << "the edge, then one polyface for both triangles";
    EXPECT_FALSE(ents[0].value("polyface", false));
    const json& mesh = ents[1];
    EXPECT_TRUE(mesh.value("polyface", false));
    EXPECT_EQ(mesh["points"].size(), 4u);
    EXPECT_EQ(mesh["faces"], json::parse("[[-1, -2, -3], [-1, -3, -4]]"));
    const AcGePoint3d want[4] = {a, b, c, d};
    for (std::size_t i = 0; i < 4; ++i)
        expectExact(mesh["points"][i], want[i]);
}

// A shell writes what the meshes of its faces write (the proxy graphics' form of it): its
// visible edges as lines, its faces in the same polyface, vertices numbered alike.
TEST(GiDxf, AShellWritesWhatTheMeshesOfItsFacesWrite)
{
    for (const bool withVisibility : {true, false}) {
        SCOPED_TRACE(withVisibility ? "with visibility" : "all shown");
        HostRecordingDraw draw;
        draw.beginEntity(5, u"Solids", -1);
        const AcGePoint3d edge[2] = {{0, 0, 0}, {0, 0, 9}};
        draw.geometry().polyline(2, edge);
        giDrawSampleShell(draw.geometry(), withVisibility);
        std::vector<HostEntityRecording> shells(1);
        shells[0].layer = u"Solids";
        shells[0].primitives = draw.takePrimitives();
        std::vector<Adesk::UInt8> bytes;
        hostWriteRecording(shells[0].primitives, bytes);
        std::vector<HostEntityRecording> meshes = shells;
        const HostProblemResult read = hostReadRecording(bytes, meshes[0].primitives);
        ASSERT_TRUE(read.ok()) << read.detail;
        ASSERT_EQ(meshes[0].primitives.size(), 7u);

        const json fromShell = readBack(shells);
        const json fromMeshes = readBack(meshes);
        EXPECT_EQ(fromShell["audit_errors"], 0) << fromShell["audit_messages"].dump();
        ASSERT_EQ(fromShell["entities"].size(), fromMeshes["entities"].size());
        const json& polyface = fromShell["entities"].back();
        EXPECT_TRUE(polyface.value("polyface", false));
        EXPECT_EQ(polyface, fromMeshes["entities"].back());
        if (!withVisibility)
            continue;
        // The lines: the same edges, in the shell's own order and direction.
        const auto lines = [](const json& doc) {
            std::multiset<std::string> out;
            for (const json& e : doc["entities"]) {
                if (e["type"] != "LINE")
                    continue;
                std::vector<std::string> ends = {e["points"][0].dump(), e["points"][1].dump()};
                std::sort(ends.begin(), ends.end());
                out.insert(e["layer"].get<std::string>() + " " + ends[0] + " " + ends[1]);
            }
            return out;
        };
        EXPECT_EQ(lines(fromShell).size(), 12u);
        EXPECT_EQ(lines(fromShell), lines(fromMeshes));
    }
}

TEST(GiDxf, AMeshPastTheFormatsCountsIsSplitIntoPolyfacesThatHoldEveryFace)
{
    // 2 x 17000 vertices: more than a polyface's 16-bit vertex count can say.
    constexpr Adesk::UInt32 kColumns = 17000;
    std::vector<AcGePoint3d> grid;
    for (Adesk::UInt32 r = 0; r < 2; ++r)
        for (Adesk::UInt32 c = 0; c < kColumns; ++c)
            grid.push_back(AcGePoint3d(c, r, 0.001 * c));
    HostRecordingDraw draw;
    draw.geometry().mesh(2, kColumns, grid.data());
    std::vector<HostEntityRecording> drawing(1);
    drawing[0].primitives = draw.takePrimitives();

    // Read by scanning the text: the counts (groups 71 and 72) after each polyface's subclass.
    std::istringstream dxf(giDxfText(drawing, HostDxfOptions()));
    std::string code, value;
    int polyfaces = 0;
    int countsToRead = 0; // the header's two counts; face records reuse the codes
    long vertices = 0, faces = 0;
    while (std::getline(dxf, code) && std::getline(dxf, value)) {
        if (code == "100" && value == "AcDbPolyFaceMesh") {
            ++polyfaces;
            countsToRead = 2;
        } else if (countsToRead > 0 && (code == " 71" || code == " 72")) {
            const long n = std::stol(value);
            EXPECT_LE(n, 32767);
            (code == " 71" ? vertices : faces) += n;
            --countsToRead;
        }
    }
    EXPECT_EQ(polyfaces, 2);
    EXPECT_EQ(faces, long(kColumns - 1));
    EXPECT_GE(vertices, long(2 * kColumns));
}

TEST(GiDxf, ArcsOfAnyNormalAndSweepKeepTheirPoints)
{
    const struct {
        const char* name;
        AcGeVector3d normal;
        double sweep;
    } cases[] = {
        {"plan, anticlockwise", {0, 0, 1}, 1.2}, {"plan, clockwise", {0, 0, 1}, -2.0},
        {"upside down", {0, 0, -1}, 4.0},        {"vertical", {0, 1, 0}, 3.0},
        {"tilted, clockwise", {1, 1, 1}, -5.5},  {"near the arbitrary-axis limit", {0.01, 0.012, 1}, 2.0},
        {"just past it", {0.02, 0, 1}, 2.0},
    };
    std::vector<HostEntityRecording> drawing(1);
    HostRecordingDraw draw;
    for (const auto& c : cases) {
        const AcGeVector3d start = c.normal.perpVector().normal().rotateBy(0.4, c.normal.normal());
        draw.geometry().circularArc(AcGePoint3d(3e5, -7, 12), 4.5, c.normal, start, c.sweep);
    }
    drawing[0].primitives = draw.takePrimitives();
    const json doc = readBack(drawing);
    ASSERT_TRUE(doc.contains("entities"));
    EXPECT_EQ(doc["audit_errors"], 0) << doc["audit_messages"].dump();
    ASSERT_EQ(doc["entities"].size(), std::size(cases));
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].name);
        expectArc(doc["entities"][i], drawing[0].primitives[i]);
        // Plan arcs, clockwise or facing down, go about +Z: readers without 3-D draw them right.
        if (cases[i].normal.x == 0.0 && cases[i].normal.y == 0.0)
            expectPoint(doc["entities"][i]["extrusion"], AcGePoint3d(0, 0, 1), 0.0);
    }
}

TEST(GiDxf, APlanTextFacingDownIsWrittenFacingUpAndUpsideDown)
{
    HostRecordingDraw draw;
    const AcGeVector3d direction(0, -1, 0);
    draw.geometry().text(AcGePoint3d(-40, -2, 0), AcGeVector3d(0, 0, -1), direction, 2.0, 1.0, 0.0, u"F");
    std::vector<HostEntityRecording> drawing(1);
    drawing[0].primitives = draw.takePrimitives();
    const json doc = readBack(drawing);
    ASSERT_TRUE(doc.contains("entities"));
    EXPECT_EQ(doc["audit_errors"], 0) << doc["audit_messages"].dump();
    ASSERT_EQ(doc["entities"].size(), 1u);
    const json& text = doc["entities"][0];
    expectPoint(text["insert"], AcGePoint3d(-40, -2, 0));
    expectPoint(text["direction"], AcGePoint3d(direction.x, direction.y, direction.z), 1e-12);
    expectPoint(text["extrusion"], AcGePoint3d(0, 0, 1), 0.0);
    EXPECT_EQ(text["generation_flags"], 4) << "mirrored about its baseline";
}

TEST(GiDxf, EntitiesOfTheirOwnAreBlocksWithOneInsertCarryingTheirIdentity)
{
    std::vector<HostEntityRecording> drawing = giSampleDrawing();
    drawing[0].className = u"Bad/Class:Name"; // a proxy's class comes from the drawing
    drawing[4].name = u"ELBOW";
    drawing[5].name = std::u16string(300, u'\u2300'); // written as \U+2300, past what extended data holds
    HostDxfOptions options;
    options.appName = "TESTAPP";
    options.lunits = 4;
    options.luprec = 3;
    for (std::size_t i : {0, 4, 5})
        options.ownBlocks.insert(drawing[i].handle);
    const json doc = readBack(drawing, options);
    ASSERT_TRUE(doc.contains("inserts"));
    EXPECT_EQ(doc["audit_errors"], 0) << doc["audit_messages"].dump();
    EXPECT_EQ(doc["audit_fixes"], 0);
    EXPECT_EQ(doc["lunits"], 4);
    EXPECT_EQ(doc["luprec"], 3);
    EXPECT_EQ(doc["appids"], json::array({"ACAD", "TESTAPP"}));

    const json& inserts = doc["inserts"];
    ASSERT_EQ(inserts.size(), 3u);
    EXPECT_EQ(inserts[0]["name"], "1A-Bad_Class_Name");
    EXPECT_EQ(inserts[1]["name"], "5E-AcDbPolyFaceMesh");
    EXPECT_EQ(inserts[2]["name"], "6F-AcDbText");
    EXPECT_EQ(inserts[0]["xdata"]["TESTAPP"], json::array({"1A", "Bad/Class:Name"}));
    EXPECT_EQ(inserts[1]["xdata"]["TESTAPP"], json::array({"5E", "AcDbPolyFaceMesh", "ELBOW"}));
    std::string escapes;
    for (int i = 0; i < 36; ++i)
        escapes += "\\U+2300";
    EXPECT_EQ(inserts[2]["xdata"]["TESTAPP"][2], escapes) << "as many whole escapes as 255 bytes hold";
    const char* const layers[] = {"Ducts", "Mesh", "Text"};
    for (std::size_t k = 0; k < 3; ++k) {
        EXPECT_EQ(inserts[k]["layer"], layers[k]);
        expectPoint(inserts[k]["insert"], AcGePoint3d());
    }

    // The entities are those without blocks, in order, with the blocks' entities in the place of
    // their inserts: the same as without blocks.
    const json plain = readBack(drawing);
    ASSERT_EQ(doc["entities"].size(), plain["entities"].size());
    for (std::size_t i = 0; i < plain["entities"].size(); ++i) {
        json a = doc["entities"][i], b = plain["entities"][i];
        const bool inBlock = a.contains("block");
        EXPECT_EQ(a["owner"] == doc["modelspace_handle"], !inBlock) << a.dump().substr(0, 200);
        for (const char* volatileKey : {"handle", "owner", "block", "vertex_owners", "vertex_handles"}) {
            a.erase(volatileKey);
            b.erase(volatileKey);
        }
        EXPECT_EQ(a, b) << i;
    }
}

} // namespace
