// Loading the host's own libraries from beside hostkit, and the modeller module on first use.
#include <dlfcn.h>
#include "brep/brepmodule.h"

HostResult hostLoadBesideHostkit(const char* fileName, void*& library)
{
    std::string path = fileName;
    Dl_info self{};
    if (dladdr(reinterpret_cast<void*>(&hostLoadBesideHostkit), &self) != 0 && self.dli_fname != nullptr) {
        const std::string own = self.dli_fname;
        const std::size_t slash = own.rfind('/');
        if (slash != std::string::npos)
            path = own.substr(0, slash + 1) + fileName;
    }
    library = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr) {
        const char* error = dlerror(); // what went wrong beside hostkit says most
        const std::string besideError = error != nullptr ? error : path;
        library = dlopen(fileName, RTLD_NOW | RTLD_LOCAL);
        if (library == nullptr)
            return hostFailure(Acad::eFileAccessErr, besideError);
    }
    return HostResult();
}

namespace {

struct LoadedModeller {
    const HostModeller* modeller = nullptr;
    HostResult problem;
};

// Never destroyed: bodies of drawings freed at exit are deleted through the module.
const LoadedModeller& loadedModeller()
{
    static const LoadedModeller& loaded = *[]() {
        auto* out = new LoadedModeller;
        void* library = nullptr;
        const HostResult loaded = hostLoadBesideHostkit(HOSTKIT_MODELLER_LIBRARY, library);
        const auto entry = library != nullptr
                               ? reinterpret_cast<HostModellerEntryFn>(dlsym(library, HOSTKIT_MODELLER_ENTRY))
                               : nullptr;
        out->modeller = entry != nullptr ? entry() : nullptr;
        if (out->modeller == nullptr)
            out->problem = hostFailure(
                Acad::eNotImplementedYet,
                "the modeller module cannot be loaded: " +
                    (library == nullptr ? loaded.detail : std::string(HOSTKIT_MODELLER_ENTRY) + " is missing"));
        return out;
    }();
    return loaded;
}

} // namespace

const HostModeller* hostModeller() { return loadedModeller().modeller; }

const HostResult& hostModellerProblem() { return loadedModeller().problem; }
