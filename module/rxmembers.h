// Runtime-class members of the module's classes: the descriptor cache, desc/isA looking the
// class up by name, the two registration forms and the creation function on the host's heap.
#pragma once
#include "rx/heap.h"
#include "rx/rxdict.h"

// Registration data shared by every class of the module.
constexpr int kNyDwgVersion = 27;
// NyRegisterClass passes this and kNyDwgVersion to newAcRxClass for each class it registers, so a
// change here reaches all of them at once.
constexpr int kNyMaintVersion = 50;
#define NY_APP_NAME ACRX_T("ReRezIvo")

// Proxy flags: every edit but cloning; everything including material changes; nothing.
constexpr int kNyProxyAllButCloning = 895;   // 0x37F
// Equals 895 + 2176, that is 0x37F with 0x80 (cloning) and 0x800 (material changes) added. Bit
// 0x400 is clear in both values.
constexpr int kNyProxyAllAndMaterial = 3071; // 0xBFF
constexpr int kNyProxyNone = 0;

// Looks a class name up in the host's class dictionary (null when absent).
AcRxClass* NyLookUpClass(const ACHAR* className);
// The registration routine behind every class's rxInit.
void NyRegisterClass(AcRxClass*& cache, const ACHAR* className, const ACHAR* parentName, int proxyFlags,
                     AcRxPseudoConstructor create, const ACHAR* dxfName, AppNameChangeFuncPtr func, bool withCallback);

#define NY_DECLARE_MEMBERS(CLASS_NAME)                                                                                 \
public:                                                                                                                \
    static AcRxClass* gpDesc;                                                                                          \
    static AcRxClass* desc();                                                                                          \
    AcRxClass* isA() const override;                                                                                   \
    static void rxInit();                                                                                              \
    static void rxInit(AppNameChangeFuncPtr func);                                                                     \
    static AcRxObject* pseudoConstructor();                                                                            \
    static CLASS_NAME* cast(const AcRxObject* inPtr)                                                                   \
    {                                                                                                                  \
        return (inPtr != nullptr && inPtr->isKindOf(CLASS_NAME::desc()))                                               \
                   ? static_cast<CLASS_NAME*>(const_cast<AcRxObject*>(inPtr))                                          \
                   : nullptr;                                                                                          \
    }

#define NY_DEFINE_MEMBERS(CLASS_NAME, PARENT_NAME, DXF_NAME, PROXY_FLAGS)                                              \
    AcRxClass* CLASS_NAME::gpDesc = nullptr;                                                                           \
    AcRxClass* CLASS_NAME::desc()                                                                                      \
    {                                                                                                                  \
        if (gpDesc == nullptr)                                                                                         \
            gpDesc = NyLookUpClass(ACRX_T(#CLASS_NAME));                                                               \
        return gpDesc;                                                                                                 \
    }                                                                                                                  \
    AcRxClass* CLASS_NAME::isA() const { return CLASS_NAME::desc(); }                                                  \
    AcRxObject* CLASS_NAME::pseudoConstructor()                                                                        \
    {                                                                                                                  \
        void* mem = AcHeapOperators::allocRawMem(sizeof(CLASS_NAME));                                                  \
        if (mem == nullptr)                                                                                            \
            return nullptr;                                                                                            \
        try {                                                                                                          \
            return ::new (mem) CLASS_NAME;                                                                             \
        } catch (...) {                                                                                                \
            AcHeapOperators::freeRawMem(mem);                                                                          \
            throw;                                                                                                     \
        }                                                                                                              \
    }                                                                                                                  \
    void CLASS_NAME::rxInit()                                                                                          \
    {                                                                                                                  \
        NyRegisterClass(gpDesc, ACRX_T(#CLASS_NAME), PARENT_NAME, PROXY_FLAGS, &CLASS_NAME::pseudoConstructor,         \
                        DXF_NAME, nullptr, false);                                                                     \
    }                                                                                                                  \
    void CLASS_NAME::rxInit(AppNameChangeFuncPtr func)                                                                 \
    {                                                                                                                  \
        NyRegisterClass(gpDesc, ACRX_T(#CLASS_NAME), PARENT_NAME, PROXY_FLAGS, &CLASS_NAME::pseudoConstructor,         \
                        DXF_NAME, func, true);                                                                         \
    }
