// The system registry and its dictionaries (classes, services, dynamic linker).
#pragma once
#include <memory>
#include "rx/rxobject.h"

class AcRxDictionaryIterator;

// A name-keyed dictionary of runtime objects that owns its entries.
class AcRxDictionary : public AcRxObject {
public:
    ACRX_DECLARE_MEMBERS(AcRxDictionary);
    AcRxDictionary();
    ~AcRxDictionary() override;
    AcRxObject* at(const ACHAR* key) const;
    // Stores the object; returns the object it replaced (now owned by the caller), or null.
    AcRxObject* atPut(const ACHAR* key, AcRxObject* object);
    // Removes the entry and gives its object to the caller; null when absent.
    AcRxObject* remove(const ACHAR* key);
    bool has(const ACHAR* key) const;
    Adesk::UInt32 numEntries() const;
    AcRxDictionaryIterator* newIterator() const; // in insertion order; caller deletes

private:
    friend class AcRxDictionaryIterator;
    struct Impl;
    std::unique_ptr<Impl> m_pImpl;
};

class AcRxDictionaryIterator {
public:
    explicit AcRxDictionaryIterator(const AcRxDictionary* dict);
    bool done() const;
    bool next();
    const ACHAR* key() const;
    AcRxObject* object() const;

private:
    const AcRxDictionary* m_pDict;
    Adesk::UInt32 m_index = 0;
};

// Entry names of the system registry.
#define ACRX_CLASS_DICTIONARY ACRX_T("ClassDictionary")
#define ACRX_SERVICE_DICTIONARY ACRX_T("ServiceDictionary")
#define ACRX_DYNAMIC_LINKER ACRX_T("DynamicLinker")

AcRxDictionary* acrxSysRegistry();
AcRxDictionary* acrxClassDictionary();
AcRxDictionary* acrxServiceDictionary();

// A named service's object; its presence tells other modules that an application is loaded.
class AcRxService : public AcRxObject {
public:
    ACRX_DECLARE_MEMBERS(AcRxService);
};

// Adds a service object under the name to the service dictionary (once) and returns it.
AcRxObject* acrxRegisterService(const ACHAR* serviceName);
bool acrxServiceIsRegistered(const ACHAR* serviceName);
