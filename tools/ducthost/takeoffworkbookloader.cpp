// The takeoff's workbooks through the workbook module, mapped from the program's folder
// (installed: its plug-in folder) the first time one is written, so that the workbook library and
// the compression and cryptography libraries behind it cost nothing to the other commands.
#include <dlfcn.h>

#include "session.h"
#include "takeoff.h"
#include "workbookmodule.h"

std::string writeTakeoffWorkbook(const std::vector<TakeoffTable>& tables, const std::string& path)
{
    static const auto module = []() {
        std::pair<DucthostWriteWorkbookFn, std::string> loaded{nullptr, std::string()};
        void* library = dlopen(HostSession::workbookModulePath().c_str(), RTLD_NOW | RTLD_LOCAL);
        if (library != nullptr)
            loaded.first = reinterpret_cast<DucthostWriteWorkbookFn>(dlsym(library, DUCTHOST_WORKBOOK_ENTRY));
        if (loaded.first == nullptr) {
            const char* error = dlerror();
            loaded.second = "the workbook module cannot be loaded: " + std::string(error != nullptr ? error : "");
            for (char& c : loaded.second)
                if (c == '\n')
                    c = ' ';
        }
        return loaded;
    }();
    if (module.first == nullptr)
        return module.second;
    std::string failure;
    module.first(tables, path, failure);
    return failure;
}
