// `ducthost info`: header variables, the classes of the drawing's records with a count per
// class, the loaded plug-ins, and the proxies.
#include <CLI/CLI.hpp>
#include <iostream>
#include <map>

#include "commands.h"
#include "help.h"
#include "drawing.h"
#include "eachdrawing.h"
#include "jsonout.h"
#include "recordclass.h"
#include "rx/rxdlinkr.h"
#include "session.h"
#include "text/codepage.h"

namespace {

// Gathers a summary of a drawing in one JSON object and prints text from that same object, so both
// forms show the same data. buildInfo walks the database's objects once, counting records per
// class and noting the proxies on the way, then adds the loaded modules and the header values. The
// runner fills the result's JSON in either case and calls printInfo only when JSON was not asked
// for.
struct ClassCount {
    RecordClass cls;
    int count = 0;
};

nlohmann::ordered_json buildInfo(AcDbDatabase* db)
{
    // Classes in the order their first record appears; a class seen as a proxy is a proxy.
    std::vector<ClassCount> classes;
    std::map<std::string, std::size_t> indexOf;
    nlohmann::ordered_json proxies = nlohmann::ordered_json::array();
    for (const AcDbObjectId& id : db->allObjectIds()) {
        Acad::ErrorStatus es = Acad::eOk;
        const OpenObject obj(id, AcDb::kForRead, es);
        if (!obj)
            continue;
        const RecordClass rc = recordClassOf(obj.get());
        auto it = indexOf.find(rc.name);
        if (it == indexOf.end()) {
            it = indexOf.emplace(rc.name, classes.size()).first;
            classes.push_back({rc, 0});
        }
        ++classes[it->second].count;
        if (rc.proxy)
            proxies.push_back({{"handle", id.handle().asHex()}, {"class", rc.name}, {"application", rc.appName}});
    }
    nlohmann::ordered_json classJson = nlohmann::ordered_json::array();
    for (const ClassCount& c : classes)
        classJson.push_back({{"name", c.cls.name},
                             {"dxfName", c.cls.dxfName},
                             {"application", c.cls.appName},
                             {"count", c.count},
                             {"proxy", c.cls.proxy}});
    nlohmann::ordered_json modules = nlohmann::ordered_json::array();
    for (const HostLoadedModule& m : acrxDynamicLinker()->loadedModules())
        modules.push_back(m.path);
    nlohmann::ordered_json header = {{"LUNITS", db->lunits()},
                                     {"LUPREC", db->luprec()},
                                     {"INSUNITS", db->insunits()},
                                     {"DWGNAME", hostWideToUtf8(db->fileName())}};
    return {{"header", header}, {"classes", classJson}, {"modules", modules}, {"proxies", proxies}};
}

void printInfo(const nlohmann::ordered_json& info)
{
    std::cout << "header\n";
    // Header values are numbers or strings. dump would put quotes around a string, so strings are
    // taken out with get and only the others are dumped.
    for (const auto& [name, value] : info["header"].items())
        std::cout << "  " << name << " = " << (value.is_string() ? value.get<std::string>() : value.dump()) << "\n";
    std::cout << "classes\n";
    for (const auto& c : info["classes"])
        std::cout << "  " << c["name"].get<std::string>() << "  dxf " << c["dxfName"].get<std::string>() << "  count "
                  << c["count"].get<int>() << (c["proxy"].get<bool>() ? "  (proxy)" : "") << "\n";
    std::cout << "modules\n";
    for (const auto& m : info["modules"])
        std::cout << "  " << m.get<std::string>() << "\n";
    std::cout << "proxies " << info["proxies"].size() << "\n";
    for (const auto& p : info["proxies"])
        std::cout << "  " << p["handle"].get<std::string>() << "  " << p["class"].get<std::string>() << "  app "
                  << p["application"].get<std::string>() << "\n";
}

} // namespace

void addInfoCommand(CLI::App& app, CommandRunner& runner)
{
    CLI::App* cmd = addCommand(app, "info");
    addEachDrawingArguments(cmd, runner, [](HostSession&, AcDbDatabase* db, const std::string&, bool json) {
        DrawingResult result;
        result.json = buildInfo(db);
        if (!json)
            printInfo(result.json);
        return result;
    });
}
