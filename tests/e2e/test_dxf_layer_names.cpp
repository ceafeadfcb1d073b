// End-to-end test of layer names that hold a NUL (a drawing from outside): layers alike up to the
// NUL stay two layers in the DXF export, each written valid and listed on standard error, and a
// save keeps the names whole.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "db/dbdatabase.h"
#include "db/dbents.h"
#include "db/dbfile.h"
#include "ducthost_run.h"
#include "model_space.h"
#include "scratch_folder.h"

using nlohmann::json;

namespace {

// What stands for the NUL in the names until the file is forged (a name set through the API
// cannot hold one).
constexpr char16_t kMark = u'\u2400';

HostFileImage imageOf(const std::string& file)
{
    const std::string raw = ducttest::fileBytes(file);
    HostFileImage image;
    bool checksumOk = false;
    HostReadFailure failure;
    EXPECT_EQ(hostReadFileImage(std::vector<Adesk::UInt8>(raw.begin(), raw.end()), image, checksumOk, failure),
              Acad::eOk)
        << failure.text();
    return image;
}

// Every `kMark` in the layer table's names and in the records' texts becomes a NUL, the file's
// checksum made again; answers how many records changed.
int markToNul(const std::string& file)
{
    HostFileImage image = imageOf(file);
    for (HostFileLayer& layer : image.layers)
        for (char16_t& c : layer.name)
            c = c == kMark ? u'\0' : c;
    int changed = 0;
    for (HostFileObject& o : image.objects) {
        bool any = false;
        // The texts are UTF-16, little-endian: the mark's two bytes after a 'U'.
        for (std::size_t i = 0; i + 4 <= o.record.size(); ++i)
            if (o.record[i] == 'U' && o.record[i + 1] == 0 && o.record[i + 2] == (kMark & 0xFF) &&
                o.record[i + 3] == (kMark >> 8)) {
                o.record[i + 2] = o.record[i + 3] = 0;
                any = true;
            }
        changed += any ? 1 : 0;
    }
    std::vector<Adesk::UInt8> out;
    hostWriteFileImage(image, out);
    std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(out.data()), std::streamsize(out.size()));
    return changed;
}

TEST(DxfLayerNames, LayersAlikeUpToANulStayTwoLayersAreListedEscapedAndASaveKeepsThemWhole)
{
    const ducttest::ScratchFolder dir("dxf-nul-layers");
    const std::string drawing = dir / "nul-layers.drw";
    const std::u16string duct = std::u16string(u"DU") + kMark + u"CT", tags = std::u16string(u"DU") + kMark + u"TAGS";
    {
        AcDbDatabase db(true);
        db.setLayerColor(duct.c_str(), 3);
        db.setLayerColor(tags.c_str(), 5);
        auto* line = new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(10, 0, 0));
        line->setLayer(duct.c_str());
        ducttest::appendToModelSpace(db, line);
        auto* circle = new AcDbCircle(AcGePoint3d(20, 0, 0), AcGeVector3d::kZAxis, 5.0);
        circle->setLayer(tags.c_str());
        ducttest::appendToModelSpace(db, circle);
        ASSERT_EQ(db.saveAs(drawing.c_str()), Acad::eOk);
    }
    ASSERT_EQ(markToNul(drawing), 2) << "the line's and the circle's records";

    const std::string dxf = dir / "nul-layers.dxf";
    const ProcessResult r = runDucthost({"export", drawing, "--dxf", dxf});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_NE(r.err.find("layer \"DU\\x00CT\" written as \"DU_CT\""), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("layer \"DU\\x00TAGS\" written as \"DU_TAGS\""), std::string::npos) << r.err;
    const ProcessResult py = readDxfWithEzdxf(dxf);
    ASSERT_EQ(py.exitCode, 0) << py.err;
    const json doc = json::parse(py.out);
    EXPECT_EQ(doc["audit_errors"], 0) << doc["audit_messages"].dump();
    EXPECT_EQ(doc["layers"].value("DU_CT", -1), 3) << doc["layers"].dump();
    EXPECT_EQ(doc["layers"].value("DU_TAGS", -1), 5) << doc["layers"].dump();
    EXPECT_FALSE(doc["layers"].contains("DU")) << doc["layers"].dump();
    std::map<std::string, std::string> layerOfType;
    for (const json& e : doc["entities"])
        layerOfType[e["type"].get<std::string>()] = e["layer"].get<std::string>();
    EXPECT_EQ(layerOfType["LWPOLYLINE"], "DU_CT") << doc["entities"].dump(); // the line
    EXPECT_EQ(layerOfType["CIRCLE"], "DU_TAGS");

    // The entities' lines show the NUL as an escape, never as the byte.
    const ProcessResult listed = runDucthost({"entities", drawing});
    ASSERT_EQ(listed.exitCode, 0) << listed.err;
    EXPECT_EQ(listed.out.find('\0'), std::string::npos);
    EXPECT_NE(listed.out.find("layer DU\\x00CT "), std::string::npos) << listed.out;

    // Saved again, every record and layer name is as the file held it.
    const std::string saved = dir / "saved.drw";
    ASSERT_EQ(runDucthost({"save", drawing, "-o", saved}).exitCode, 0);
    const HostFileImage before = imageOf(drawing), after = imageOf(saved);
    ASSERT_EQ(before.objects.size(), after.objects.size());
    for (std::size_t i = 0; i < before.objects.size(); ++i)
        EXPECT_EQ(before.objects[i].record, after.objects[i].record) << "object " << i;
    ASSERT_EQ(before.layers.size(), after.layers.size());
    for (std::size_t i = 0; i < before.layers.size(); ++i)
        EXPECT_EQ(before.layers[i].name, after.layers[i].name) << i;
}

} // namespace
