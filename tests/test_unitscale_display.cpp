// Drawings of either unit system drawn by the host program with the enabler alone (the
// drawing-units record is then a proxy) and with the design application: the same primitives.
#include <gtest/gtest.h>

#include <cstdlib>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "drawing_file.h"
#include "drawunits_record.h"
#include "e2e/process.h"
#include "fittings/genfitting.h"
#include "organise/drawingunits.h"
#include "solid_drawing.h"
#include "test_files.h"

namespace {

using nlohmann::json;

constexpr double kVaneLength = 160.0;

// A fitting with one face, one shell and one vane along y, in a drawing whose units record
// says `iUnits`.
void BuildDrawing(WorkingDrawing& drawing, Adesk::Int32 iUnits)
{
    auto* pFitting = new SAGenFitting();
    NyFitConnector face;
    face.center = CVector(0, 0, 0);
    pFitting->m_data.AddConnector(face);
    FitVane vane;
    vane.tip = CVector(0, kVaneLength, 0);
    vane.arcAxis = CVector(1, 0, 0);
    pFitting->m_data.AddVane(vane);
    auto* pShell = new FitMesh;
    pShell->SetSize(4, 'P', 'S');
    pShell->points[1].set(10, 0, 0);
    pShell->points[2].set(10, kVaneLength, 0);
    pShell->points[3].set(0, kVaneLength, 0);
    pFitting->m_data.meshes.Insert(pShell);
    drawing.Add(pFitting);

    AddGlobalUnits(drawing.db(), iUnits);
}

json DucthostJson(const std::vector<std::string>& args)
{
    const ProcessResult r = runProcess(ducttest::programFolder() + "/ducthost", args);
    EXPECT_EQ(r.exitCode, 0) << r.err;
    return json::accept(r.out) ? json::parse(r.out) : json();
}

std::vector<std::string> WithDesignApp(std::vector<std::string> args)
{
    args.insert(args.begin(), {"--load", ducttest::programFolder() + "/designapp.so"});
    return args;
}

// Whether the drawing's units record was read as a proxy.
bool UnitsRecordIsProxy(const json& info)
{
    for (const json& cls : info["classes"])
        if (cls["name"] == "NyDrawingUnits")
            return cls["proxy"].get<bool>();
    ADD_FAILURE() << "no units record: " << info.dump();
    return false;
}

TEST(UnitScaleDisplay, InchAndMillimetreDrawingsDrawAlikeWithAndWithoutTheDesignApplication)
{
    struct Case {
        const char* name;
        Adesk::Int32 iUnits;
        double dScale;
    };
    const Case cases[] = {{"inch", 0, 1.0}, {"millimetre", 1, 25.4}};
    SAGenFitting::rxInit();
    NyDrawingUnits::rxInit();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DrawingFile file(std::string("unitscale_") + c.name);
        {
            WorkingDrawing drawing;
            BuildDrawing(drawing, c.iUnits);
            ASSERT_EQ(drawing.db().saveAs(file.path()), Acad::eOk);
        }
        const std::vector<std::string> info = {"info", file.path(), "--json"};
        EXPECT_TRUE(UnitsRecordIsProxy(DucthostJson(info))) << "the enabler alone keeps it as a proxy";
        EXPECT_FALSE(UnitsRecordIsProxy(DucthostJson(WithDesignApp(info))));

        const std::vector<std::string> draw = {"draw", file.path(), "--json"};
        const json alone = DucthostJson(draw)["entities"];
        const json withApp = DucthostJson(WithDesignApp(draw))["entities"];
        ASSERT_EQ(alone.size(), 1u);
        ASSERT_EQ(withApp.size(), alone.size());
        const json& primitives = alone[0]["primitives"];
        ASSERT_EQ(withApp[0]["primitives"].size(), primitives.size());
        for (std::size_t i = 0; i < primitives.size(); ++i)
            EXPECT_EQ(withApp[0]["primitives"][i], primitives[i]) << "primitive " << i;

        // The vane's arcs at the drawing's scale: one every 3 units, each 4 units wide and 1 deep
        // (radius 2.5), its middle on the vane and its centre 2.5 units further along.
        std::vector<json> arcs;
        for (const json& prim : primitives)
            if (prim["kind"] == "arc")
                arcs.push_back(prim);
        ASSERT_EQ(arcs.size(), static_cast<std::size_t>(kVaneLength / (3.0 * c.dScale)));
        for (std::size_t k = 0; k < arcs.size(); ++k) {
            EXPECT_NEAR(arcs[k]["radius"].get<double>(), 2.5 * c.dScale, 1e-9);
            const double dCentreY = 3.0 * c.dScale * static_cast<double>(k + 1) + 2.5 * c.dScale;
            EXPECT_NEAR(arcs[k]["points"][0][1].get<double>(), dCentreY, 1e-9) << "arc " << k;
        }
    }
}

} // namespace
