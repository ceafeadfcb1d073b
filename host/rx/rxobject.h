// Runtime classes: the root object, class descriptors and the member macros of host classes.
#pragma once
#include <memory>
#include "rx/adesk.h"

class AcRxClass;
class AcRxObject;

using AcRxPseudoConstructor = AcRxObject* (*)();
// Called when an application name of a class changes (kept for the registration form that takes it).
using AppNameChangeFuncPtr = void (*)(const AcRxClass* classObj, ACHAR*& newAppName, int saveVer);

class AcRxObject {
public:
    virtual ~AcRxObject();
    static AcRxClass* desc();
    static AcRxObject* cast(const AcRxObject* inPtr) { return const_cast<AcRxObject*>(inPtr); }
    virtual AcRxClass* isA() const;
    bool isKindOf(const AcRxClass* aClass) const;
    virtual AcRxObject* clone() const;
    virtual Acad::ErrorStatus copyFrom(const AcRxObject* other);
};

// Describes one runtime class. Held by the class dictionary under its name.
class AcRxClass : public AcRxObject {
public:
    AcRxClass(const ACHAR* name, const ACHAR* parentName, int dwgVersion, int maintVersion, int proxyFlags,
              AcRxPseudoConstructor constructor, const ACHAR* dxfName, const ACHAR* appName,
              AppNameChangeFuncPtr appNameChange = nullptr);
    ~AcRxClass() override;
    static AcRxClass* desc();
    // Descriptors are told apart by their C++ type, so that the class dictionary can be read
    // while the host's own classes are still being registered.
    static AcRxClass* cast(const AcRxObject* inPtr) { return dynamic_cast<AcRxClass*>(const_cast<AcRxObject*>(inPtr)); }
    AcRxClass* isA() const override;

    const ACHAR* name() const;
    const ACHAR* parentName() const;
    const ACHAR* dxfName() const;
    const ACHAR* appName() const;
    AcRxClass* myParent() const; // resolved by acrxBuildClassHierarchy or on demand
    bool isDerivedFrom(const AcRxClass* other) const;
    AcRxObject* create() const; // null when the class has no constructor
    AcRxPseudoConstructor constructor() const;
    int proxyFlags() const;
    int dwgVersion(int& maintVersion) const;
    AppNameChangeFuncPtr appNameCallbackPtr() const;

private:
    friend void acrxBuildClassHierarchy();
    struct Impl;
    std::unique_ptr<Impl> m_pImpl;
};

// Registers a class in the class dictionary and returns its descriptor. A name that is already
// registered returns the existing descriptor (the caller decides whether that is a mismatch).
AcRxClass* newAcRxClass(const ACHAR* className, const ACHAR* parentClassName, int dwgVer, int maintVer, int proxyFlags,
                        AcRxPseudoConstructor pseudoConstructor, const ACHAR* dxfName, const ACHAR* appName);
AcRxClass* newAcRxClass(const ACHAR* className, const ACHAR* parentClassName, int dwgVer, int maintVer, int proxyFlags,
                        AcRxPseudoConstructor pseudoConstructor, const ACHAR* dxfName, const ACHAR* appName,
                        AppNameChangeFuncPtr func);

// Resolves every class's parent pointer by its parent name.
void acrxBuildClassHierarchy();

// Prints the message on standard error and ends the process (exit status 3).
[[noreturn]] void acrx_abort(const ACHAR* format, ...);

// The member declarations every host class carries.
#define ACRX_DECLARE_MEMBERS(CLASS_NAME)                                                                               \
    static AcRxClass* desc();                                                                                          \
    static CLASS_NAME* cast(const AcRxObject* inPtr)                                                                   \
    {                                                                                                                  \
        return (inPtr != nullptr && inPtr->isKindOf(CLASS_NAME::desc()))                                               \
                   ? static_cast<CLASS_NAME*>(const_cast<AcRxObject*>(inPtr))                                          \
                   : nullptr;                                                                                          \
    }                                                                                                                  \
    AcRxClass* isA() const override

// Definitions for host classes (descriptors are made when the class dictionary is first used).
#define ACRX_DEFINE_MEMBERS_HOST(CLASS_NAME)                                                                           \
    AcRxClass* CLASS_NAME::desc() { return hostClassDesc(ACRX_T(#CLASS_NAME)); }                                       \
    AcRxClass* CLASS_NAME::isA() const { return CLASS_NAME::desc(); }

// Descriptor of a host class by name (registers the host's own classes on first use).
AcRxClass* hostClassDesc(const ACHAR* name);
