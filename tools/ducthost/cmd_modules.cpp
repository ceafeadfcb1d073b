// `ducthost modules`: the loaded plug-ins, the classes each registered, the services.
#include <CLI/CLI.hpp>
#include <iostream>

#include "commands.h"
#include "help.h"
#include "jsonout.h"
#include "options.h"
#include "rx/rxdlinkr.h"
#include "text/codepage.h"

namespace {

nlohmann::ordered_json modulesJson()
{
    nlohmann::ordered_json modules = nlohmann::ordered_json::array();
    for (const HostLoadedModule& m : acrxDynamicLinker()->loadedModules()) {
        nlohmann::ordered_json classes = nlohmann::ordered_json::array();
        for (const auto& name : m.classes) {
            nlohmann::ordered_json c = {{"name", hostWideToUtf8(name)}};
            if (AcRxClass* cls = AcRxClass::cast(acrxClassDictionary()->at(name.c_str()))) {
                int maint = 0;
                const int dwg = cls->dwgVersion(maint);
                c["parent"] = hostWideToUtf8(cls->parentName());
                c["dxfName"] = hostWideToUtf8(cls->dxfName());
                c["proxyFlags"] = cls->proxyFlags();
                c["version"] = std::to_string(dwg) + "." + std::to_string(maint);
                c["application"] = hostWideToUtf8(cls->appName());
            }
            classes.push_back(std::move(c));
        }
        nlohmann::ordered_json services = nlohmann::ordered_json::array();
        for (const auto& name : m.services)
            services.push_back(hostWideToUtf8(name));
        modules.push_back({{"path", m.path},
                           {"locked", !m.unlocked},
                           {"mdiAware", m.mdiAware},
                           {"classes", std::move(classes)},
                           {"services", std::move(services)}});
    }
    return modules;
}

void printModules(const nlohmann::ordered_json& modules)
{
    if (modules.empty())
        std::cout << "no plug-ins loaded\n";
    for (const auto& m : modules) {
        std::cout << m["path"].get<std::string>() << (m["locked"].get<bool>() ? " (locked)" : "")
                  << (m["mdiAware"].get<bool>() ? " (MDI-aware)" : "") << "\n";
        for (const auto& c : m["classes"]) {
            std::cout << "  class " << c["name"].get<std::string>();
            // Stands for the whole group: parent, dxfName, proxyFlags, version and application are
            // set together or not at all.
            if (c.contains("parent"))
                std::cout << "  parent " << c["parent"].get<std::string>() << "  dxf "
                          << c["dxfName"].get<std::string>() << "  proxy flags " << c["proxyFlags"].get<int>()
                          << "  version " << c["version"].get<std::string>() << "  app "
                          << c["application"].get<std::string>();
            std::cout << "\n";
        }
        for (const auto& s : m["services"])
            std::cout << "  service " << s.get<std::string>() << "\n";
    }
}

} // namespace

void addModulesCommand(CLI::App& app, CommandRunner& runner)
{
    CLI::App* cmd = addCommand(app, "modules");
    auto json = std::make_shared<bool>(false);
    addJsonFlag(cmd, *json);
    cmd->callback([&runner, json] {
        runner = [json](HostSession&) -> int {
            const nlohmann::ordered_json modules = modulesJson();
            if (*json)
                printJson({{"modules", modules}});
            else
                printModules(modules);
            return 0;
        };
    });
}
