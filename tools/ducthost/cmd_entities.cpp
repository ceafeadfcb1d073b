// `ducthost entities`: one line per model-space entity (handle, class, DXF name, layer, colour,
// proxy or not, the fitting name where it lists one), to find the handle to work on.
#include <CLI/CLI.hpp>
#include <iostream>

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
    hostSetCommandLineSink([&printed](const std::string& utf8) { printed += utf8; });
    ent->list();
    hostResetCommandLineSink();
    static const std::string kLabel = "Fitting Name: ";
    const auto at = printed.find(kLabel);
    if (at == std::string::npos)
        return {};
    const auto start = at + kLabel.size();
    return printed.substr(start, printed.find('\n', start) - start);
}

nlohmann::ordered_json entitiesJson(AcDbDatabase* db, EntitySkips& skips)
{
    nlohmann::ordered_json entities = nlohmann::ordered_json::array();
    forEachOpenEntity(modelSpaceEntityIds(db), skips, [&](AcDbObjectId id, AcDbEntity* ent) {
        const RecordClass rc = recordClassOf(ent);
        nlohmann::ordered_json e = {{"handle", id.handle().asHex()}, {"class", rc.name},
                                    {"dxfName", rc.dxfName},         {"layer", hostWideToUtf8(entityLayer(ent))},
                                    {"color", ent->colorIndex()},    {"proxy", rc.proxy}};
        const std::string fitting = listedFittingName(ent);
        if (!fitting.empty())
            e["fitting"] = fitting;
        entities.push_back(std::move(e));
    });
    return entities;
}

void printEntities(const nlohmann::ordered_json& entities)
{
    for (const auto& e : entities) {
        std::cout << e["handle"].get<std::string>() << "  " << e["class"].get<std::string>() << "  dxf "
                  << e["dxfName"].get<std::string>() << "  layer " << e["layer"].get<std::string>() << "  color "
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
        const nlohmann::ordered_json entities = entitiesJson(db, skips);
        result.status = skips.status();
        if (json)
            result.json = {{"entities", entities}};
        else
            printEntities(entities);
        return result;
    });
}
