// The system registry, its dictionaries and named services.
#include "rx/rxdict.h"

#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "rx/rxdlinkr.h"

struct AcRxDictionary::Impl {
    std::vector<std::pair<std::u16string, AcRxObject*>> entries; // insertion order
    // Looked up by the name as passed, without a text made for each look-up: class look-ups run
    // for every object a drawing's open makes.
    std::map<std::u16string, std::size_t, std::less<>> index;

    // Recomputes each position from the vector; needed after an erase, because later entries move
    // down.
    void reindex()
    {
        index.clear();
        for (std::size_t i = 0; i < entries.size(); ++i)
            index[entries[i].first] = i;
    }
};

ACRX_DEFINE_MEMBERS_HOST(AcRxDictionary)
ACRX_DEFINE_MEMBERS_HOST(AcRxService)

AcRxDictionary::AcRxDictionary() : m_pImpl(new Impl) {}

AcRxDictionary::~AcRxDictionary()
{
    // Stored objects belong to the dictionary, so they go with it; remove an object first to keep
    // it.
    for (auto& e : m_pImpl->entries)
        delete e.second;
}

AcRxObject* AcRxDictionary::at(const ACHAR* key) const
{
    if (key == nullptr)
        return nullptr;
    auto it = m_pImpl->index.find(std::u16string_view(key));
    return it == m_pImpl->index.end() ? nullptr : m_pImpl->entries[it->second].second;
}

AcRxObject* AcRxDictionary::atPut(const ACHAR* key, AcRxObject* object)
{
    if (key == nullptr)
        return nullptr;
    auto it = m_pImpl->index.find(std::u16string_view(key));
    if (it != m_pImpl->index.end()) {
        AcRxObject* old = m_pImpl->entries[it->second].second;
        m_pImpl->entries[it->second].second = object;
        return old;
    }
    m_pImpl->index[key] = m_pImpl->entries.size();
    m_pImpl->entries.emplace_back(key, object);
    return nullptr;
}

AcRxObject* AcRxDictionary::remove(const ACHAR* key)
{
    if (key == nullptr)
        return nullptr;
    auto it = m_pImpl->index.find(std::u16string_view(key));
    if (it == m_pImpl->index.end())
        return nullptr;
    AcRxObject* obj = m_pImpl->entries[it->second].second;
    m_pImpl->entries.erase(m_pImpl->entries.begin() + static_cast<std::ptrdiff_t>(it->second));
    m_pImpl->reindex();
    return obj;
}

bool AcRxDictionary::has(const ACHAR* key) const
{
    return key != nullptr && m_pImpl->index.count(std::u16string_view(key)) != 0;
}

Adesk::UInt32 AcRxDictionary::numEntries() const { return static_cast<Adesk::UInt32>(m_pImpl->entries.size()); }

AcRxDictionaryIterator* AcRxDictionary::newIterator() const { return new AcRxDictionaryIterator(this); }

AcRxDictionaryIterator::AcRxDictionaryIterator(const AcRxDictionary* dict) : m_pDict(dict) {}
// The count is read afresh on each call, so entries appended during a walk are visited too.
bool AcRxDictionaryIterator::done() const { return m_index >= m_pDict->numEntries(); }
bool AcRxDictionaryIterator::next()
{
    if (!done())
        ++m_index;
    return !done();
}
const ACHAR* AcRxDictionaryIterator::key() const
{
    // The pointer leads into the entry's own string, so it must not be kept across a change to the
    // dictionary.
    return done() ? nullptr : m_pDict->m_pImpl->entries[m_index].first.c_str();
}
AcRxObject* AcRxDictionaryIterator::object() const
{
    return done() ? nullptr : m_pDict->m_pImpl->entries[m_index].second;
}

AcRxDictionary* acrxSysRegistry()
{
    // Built on first use and kept for the life of the process (plug-ins may hold pointers
    // into it until the very end).
    static AcRxDictionary* registry = [] {
        auto* r = new AcRxDictionary;
        r->atPut(ACRX_CLASS_DICTIONARY, new AcRxDictionary);
        r->atPut(ACRX_SERVICE_DICTIONARY, new AcRxDictionary);
        r->atPut(ACRX_DYNAMIC_LINKER, new AcRxDynamicLinker);
        return r;
    }();
    return registry;
}

void hostRegisterClassesOnce();

AcRxDictionary* acrxClassDictionary()
{
    auto* dict = static_cast<AcRxDictionary*>(acrxSysRegistry()->at(ACRX_CLASS_DICTIONARY));
    // Runs on each request, so host classes are registered before the caller gets the dictionary.
    hostRegisterClassesOnce();
    return dict;
}

AcRxDictionary* acrxServiceDictionary()
{
    return static_cast<AcRxDictionary*>(acrxSysRegistry()->at(ACRX_SERVICE_DICTIONARY));
}

AcRxObject* acrxRegisterService(const ACHAR* serviceName)
{
    AcRxDictionary* services = acrxServiceDictionary();
    // A repeated registration gets the first object back, so the name keeps one service object.
    if (AcRxObject* existing = services->at(serviceName))
        return existing;
    auto* service = new AcRxService;
    services->atPut(serviceName, service);
    return service;
}

bool acrxServiceIsRegistered(const ACHAR* serviceName) { return acrxServiceDictionary()->has(serviceName); }
