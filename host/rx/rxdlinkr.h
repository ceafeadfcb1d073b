// Application messages, the entry-point convention and the dynamic linker that loads plug-ins.
#pragma once
#include <memory>
#include <string>
#include <vector>
#include "rx/hostresult.h"
#include "rx/rxdict.h"

namespace AcRx {
enum AppMsgCode : int {
    kNullMsg = 0,
    kInitAppMsg = 1,
    kUnloadAppMsg = 2,
    kLoadDwgMsg = 3,
    kUnloadDwgMsg = 4,
    kInvkSubrMsg = 5,
    kCfgMsg = 6,
    kEndMsg = 7,
    kQuitMsg = 8,
    kSaveMsg = 9,
    kDependencyMsg = 10,
    kNoDependencyMsg = 11,
    kOleUnloadAppMsg = 12,
    kPreQuitMsg = 13,
    kInitDialogMsg = 14,
    kEndDialogMsg = 15,
};
enum AppRetCode : int { kRetOK = 0, kRetError = 3 };
} // namespace AcRx

// Every plug-in exports these, with C linkage:
//   AcRx::AppRetCode acrxEntryPoint(AcRx::AppMsgCode msg, void* appId);
//   int acrxGetApiVersion();
using HostEntryPointFn = AcRx::AppRetCode (*)(AcRx::AppMsgCode, void*);
using HostGetApiVersionFn = int (*)();
constexpr int kHostApiVersion = 18;

// The API version this host speaks; plug-ins re-export it as their acrxGetApiVersion.
extern "C" int hostApiVersion();

// What the host knows of one loaded plug-in.
struct HostLoadedModule {
    std::string path;
    void* handle = nullptr; // dlopen handle; the appId passed to the entry point
    bool unlocked = false;  // the plug-in allowed itself to be unloaded
    bool mdiAware = false;
    std::vector<std::u16string> classes;  // classes that appeared while it initialised
    std::vector<std::u16string> services; // services that appeared while it initialised
};

class AcRxDynamicLinker : public AcRxObject {
public:
    ACRX_DECLARE_MEMBERS(AcRxDynamicLinker);
    AcRxDynamicLinker();
    ~AcRxDynamicLinker() override;

    // dlopen, check the exports, send kInitAppMsg. A failure (its detail one line, without the
    // path) leaves nothing loaded.
    HostResult loadModule(const std::string& path);
    // Sends kUnloadAppMsg; dlcloses only when the plug-in unlocked itself. False if it is
    // locked (it stays mapped) or not loaded.
    bool unloadModule(const std::string& path);
    void unloadAll();
    const std::vector<HostLoadedModule>& loadedModules() const;
    // Sends kLoadDwgMsg to every loaded plug-in, first loaded first: a drawing was opened and is
    // the working database.
    void sendLoadDwgMessage();

    // Called by a plug-in from its entry point with the appId it was given.
    bool unlockApplication(void* appId);
    bool lockApplication(void* appId);
    bool registerAppMDIAware(void* appId);
    bool registerAppNotMDIAware(void* appId);

private:
    struct Impl;
    std::unique_ptr<Impl> m_pImpl;
};

AcRxDynamicLinker* acrxDynamicLinker();
