// The dynamic linker: loads plug-ins with dlopen, drives their entry points, keeps a record.
#include "rx/rxdlinkr.h"

#include <dlfcn.h>

#include <algorithm>
#include <set>

extern "C" int hostApiVersion() { return kHostApiVersion; }

struct AcRxDynamicLinker::Impl {
    std::vector<HostLoadedModule> modules;
    // The module whose entry point is running: lock and MDI calls arrive during kInitAppMsg.
    HostLoadedModule* initialising = nullptr;

    HostLoadedModule* find(void* appId)
    {
        if (initialising != nullptr && initialising->handle == appId)
            return initialising;
        for (auto& m : modules)
            if (m.handle == appId)
                return &m;
        return nullptr;
    }
};

ACRX_DEFINE_MEMBERS_HOST(AcRxDynamicLinker)

AcRxDynamicLinker::AcRxDynamicLinker() : m_pImpl(new Impl) {}
// Defined here, where Impl is complete, because unique_ptr needs the full type to delete it.
AcRxDynamicLinker::~AcRxDynamicLinker() = default;

// Copies the names, so the snapshot stays valid while a plug-in adds entries.
static std::set<std::u16string> namesIn(AcRxDictionary* dict)
{
    std::set<std::u16string> names;
    for (AcRxDictionaryIterator it(dict); !it.done(); it.next())
        names.insert(it.key());
    return names;
}

// Keeps the dictionary's insertion order, so names come out in the order they were registered.
static std::vector<std::u16string> addedNames(AcRxDictionary* dict, const std::set<std::u16string>& before)
{
    std::vector<std::u16string> added;
    for (AcRxDictionaryIterator it(dict); !it.done(); it.next())
        if (before.count(it.key()) == 0)
            added.emplace_back(it.key());
    return added;
}

HostResult AcRxDynamicLinker::loadModule(const std::string& path)
{
    for (const auto& m : m_pImpl->modules)
        if (m.path == path)
            return hostFailure(Acad::eDuplicateKey, "already loaded");
    void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) {
        const char* why = dlerror();
        return hostFailure(Acad::eFileAccessErr,
                           std::string("not a loadable module (") + (why != nullptr ? why : "unknown reason") + ")");
    }
    auto entry = reinterpret_cast<HostEntryPointFn>(dlsym(handle, "acrxEntryPoint"));
    auto version = reinterpret_cast<HostGetApiVersionFn>(dlsym(handle, "acrxGetApiVersion"));
    if (entry == nullptr || version == nullptr) {
        dlclose(handle);
        return hostFailure(Acad::eNotThatKindOfClass, "not a plug-in (acrxEntryPoint or acrxGetApiVersion is missing)");
    }
    if (const int built = version(); built != kHostApiVersion) {
        dlclose(handle);
        return hostFailure(Acad::eNotApplicable, "built for API version " + std::to_string(built) +
                                                     ", this host speaks " + std::to_string(kHostApiVersion));
    }
    HostLoadedModule module;
    module.path = path;
    module.handle = handle;
    const auto classesBefore = namesIn(acrxClassDictionary());
    const auto servicesBefore = namesIn(acrxServiceDictionary());
    m_pImpl->initialising = &module;
    const AcRx::AppRetCode rc = entry(AcRx::kInitAppMsg, handle);
    m_pImpl->initialising = nullptr;
    if (rc != AcRx::kRetOK) {
        // A plug-in that refuses to start keeps its code mapped: it may have registered classes.
        return hostFailure(Acad::eNotApplicable, "the plug-in refused to initialise");
    }
    module.classes = addedNames(acrxClassDictionary(), classesBefore);
    module.services = addedNames(acrxServiceDictionary(), servicesBefore);
    m_pImpl->modules.push_back(std::move(module));
    return HostResult();
}

bool AcRxDynamicLinker::unloadModule(const std::string& path)
{
    auto it = std::find_if(m_pImpl->modules.begin(), m_pImpl->modules.end(),
                           [&](const HostLoadedModule& m) { return m.path == path; });
    if (it == m_pImpl->modules.end())
        return false;
    auto entry = reinterpret_cast<HostEntryPointFn>(dlsym(it->handle, "acrxEntryPoint"));
    if (entry != nullptr)
        entry(AcRx::kUnloadAppMsg, it->handle);
    if (!it->unlocked)
        return false; // stays mapped and recorded, as the host does for locked applications
    dlclose(it->handle);
    // Its code is gone: descriptors of its classes would hand out dangling creation functions.
    for (const auto& name : it->classes)
        delete acrxClassDictionary()->remove(name.c_str());
    m_pImpl->modules.erase(it);
    return true;
}

void AcRxDynamicLinker::unloadAll()
{
    // Last loaded first: later plug-ins may build on earlier ones.
    std::vector<std::string> paths;
    // Paths are copied because unloadModule erases from the module list, which would upset a walk
    // over it.
    for (const auto& m : m_pImpl->modules)
        paths.push_back(m.path);
    // The result is ignored: a locked plug-in stays in the list and the rest are still tried.
    for (auto p = paths.rbegin(); p != paths.rend(); ++p)
        unloadModule(*p);
}

const std::vector<HostLoadedModule>& AcRxDynamicLinker::loadedModules() const { return m_pImpl->modules; }

void AcRxDynamicLinker::sendLoadDwgMessage()
{
    // By handle: a plug-in's answer may load or unload others.
    std::vector<void*> handles;
    for (const auto& m : m_pImpl->modules)
        handles.push_back(m.handle);
    for (void* handle : handles) {
        if (m_pImpl->find(handle) == nullptr)
            continue;
        auto entry = reinterpret_cast<HostEntryPointFn>(dlsym(handle, "acrxEntryPoint"));
        if (entry != nullptr)
            entry(AcRx::kLoadDwgMsg, handle);
    }
}

bool AcRxDynamicLinker::unlockApplication(void* appId)
{
    HostLoadedModule* m = m_pImpl->find(appId);
    if (m == nullptr)
        return false;
    m->unlocked = true;
    return true;
}

bool AcRxDynamicLinker::lockApplication(void* appId)
{
    HostLoadedModule* m = m_pImpl->find(appId);
    if (m == nullptr)
        return false;
    m->unlocked = false;
    return true;
}

bool AcRxDynamicLinker::registerAppMDIAware(void* appId)
{
    HostLoadedModule* m = m_pImpl->find(appId);
    if (m == nullptr)
        return false;
    m->mdiAware = true;
    return true;
}

bool AcRxDynamicLinker::registerAppNotMDIAware(void* appId)
{
    HostLoadedModule* m = m_pImpl->find(appId);
    if (m == nullptr)
        return false;
    m->mdiAware = false;
    return true;
}

AcRxDynamicLinker* acrxDynamicLinker()
{
    // The cast relies on the registry holding its linker under this name from the start.
    return static_cast<AcRxDynamicLinker*>(acrxSysRegistry()->at(ACRX_DYNAMIC_LINKER));
}
