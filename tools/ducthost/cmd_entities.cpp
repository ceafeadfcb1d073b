// `ducthost entities`: one line per model-space entity (handle, class, DXF name, layer, colour,
// proxy or not, the fitting name where it lists one), to find the handle to work on.
#include <CLI/CLI.hpp>
#include <iostream>
#include <string>
#include <vector>

#include "commands.h"
#include "help.h"
#include "drawing.h"
#include "eachdrawing.h"
#include "ed/ed.h"
#include "jsonout.h"
#include "recordclass.h"
#include "session.h"
#include "text/codepage.h"

namespace {

// The name after "Fitting Name: " in what the entity lists, or empty.
std::string listedFittingName(const AcDbEntity* ent)
{
    std::string printed;
    // list prints to the host's command line instead of returning text, so a sink gathers the
    // output here. The lambda refers to the local printed, so the sink is reset right after the
    // call, before printed goes out of scope.
    hostSetCommandLineSink([&printed](const std::string& utf8) { printed += utf8; });
    ent->list();
    hostResetCommandLineSink();
    static const std::string kLabel = "Fitting Name: ";
    const auto at = printed.find(kLabel);
    if (at == std::string::npos)
        return {};
    // For "Fitting Name: Elbow\nSize 12" the label is 14 characters, so start is 14, the line end
    // is at 19 and substr(14, 5) gives "Elbow". With no line end after the name, find gives npos,
    // and the count stays large enough for substr to run to the end.
    const auto start = at + kLabel.size();
    return printed.substr(start, printed.find('\n', start) - start);
}

// Each entity's fields; `layers` gets each layer name whole, which text lines show escaped.
nlohmann::ordered_json entitiesJson(AcDbDatabase* db, EntitySkips& skips, std::vector<std::u16string>& layers)
{
    nlohmann::ordered_json entities = nlohmann::ordered_json::array();
    forEachOpenEntity(modelSpaceEntityIds(db), skips, [&](AcDbObjectId id, AcDbEntity* ent) {
        const RecordClass rc = recordClassOf(ent);
        layers.push_back(entityLayer(ent));
        nlohmann::ordered_json e = {{"handle", id.handle().asHex()}, {"class", rc.name},
                                    {"dxfName", rc.dxfName},         {"layer", hostWideToUtf8(layers.back())},
                                    {"color", ent->colorIndex()},    {"proxy", rc.proxy}};
        const std::string fitting = listedFittingName(ent);
        if (!fitting.empty())
            e["fitting"] = fitting;
        entities.push_back(std::move(e));
    });
    return entities;
}

void printEntities(const nlohmann::ordered_json& entities, const std::vector<std::u16string>& layers)
{
    for (std::size_t i = 0; i < entities.size(); ++i) {
        const nlohmann::ordered_json& e = entities[i];
        std::cout << e["handle"].get<std::string>() << "  " << e["class"].get<std::string>() << "  dxf "
                  << e["dxfName"].get<std::string>() << "  layer " << printableName(layers[i]) << "  color "
                  << e["color"].get<int>() << (e["proxy"].get<bool>() ? "  (proxy)" : "");
        if (e.contains("fitting"))
            std::cout << "  fitting " << e["fitting"].get<std::string>();
        std::cout << "\n";
    }
}

} // namespace

void addEntitiesCommand(CLI::App& app, CommandRunner& runner)
{
    CLI::App* cmd = addCommand(app, "entities");
    addEachDrawingArguments(cmd, runner, [](HostSession&, AcDbDatabase* db, const std::string& file, bool json) {
        EntitySkips skips(file);
        DrawingResult result;
        std::vector<std::u16string> layers;
        const nlohmann::ordered_json entities = entitiesJson(db, skips, layers);
        result.status = skips.status();
        if (json)
            result.json = {{"entities", entities}};
        else
            printEntities(entities, layers);
        return result;
    });
}
