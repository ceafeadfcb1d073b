// `ducthost modules`: the loaded plug-ins, the classes each registered, the services.
#include <CLI/CLI.hpp>
#include <iostream>

#include "commands.h"
#include "rx/rxdlinkr.h"
#include "text/codepage.h"

void addModulesCommand(CLI::App& app, CommandRunner& runner)
{
    CLI::App* cmd = app.add_subcommand("modules", "The loaded plug-ins, the classes each registered, the services");
    cmd->callback([&runner] {
        runner = [](HostSession&) -> int {
            const auto& modules = acrxDynamicLinker()->loadedModules();
            if (modules.empty())
                std::cout << "no plug-ins loaded\n";
            for (const AcRxLoadedModule& m : modules) {
                std::cout << m.path << (m.unlocked ? "" : " (locked)") << (m.mdiAware ? " (MDI-aware)" : "")
                          << "\n";
                for (const auto& name : m.classes) {
                    AcRxClass* cls = AcRxClass::cast(acrxClassDictionary()->at(name.c_str()));
                    std::cout << "  class " << hostWideToUtf8(name);
                    if (cls != nullptr) {
                        int maint = 0;
                        const int dwg = cls->dwgVersion(maint);
                        std::cout << "  parent " << hostWideToUtf8(cls->parentName()) << "  dxf "
                                  << hostWideToUtf8(cls->dxfName()) << "  proxy flags " << cls->proxyFlags()
                                  << "  version " << dwg << "." << maint << "  app "
                                  << hostWideToUtf8(cls->appName());
                    }
                    std::cout << "\n";
                }
                for (const auto& name : m.services)
                    std::cout << "  service " << hostWideToUtf8(name) << "\n";
            }
            return 0;
        };
    });
}
