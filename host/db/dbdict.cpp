// Dictionaries: sorted named links to owned objects.
#include "db/dbdict.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "db/dbdatabase.h"
#include "db/dbimpl.h"

// Keeps named object ids in one sorted vector that lookups, changes, filing and the iterator all
// share. Lookups by name go through a binary search, so every change has to leave the vector
// sorted and free of duplicate keys. Storing or removing an entry also updates the owner of the
// object concerned, which ties the vector to the ownership links in the database. The iterator
// holds only a dictionary pointer and an index into the live vector, so the dictionary must
// outlive it.
ACRX_DEFINE_MEMBERS_HOST(AcDbDictionary)

struct AcDbDictionary::Impl {
    std::vector<std::pair<std::u16string, AcDbObjectId>> entries; // sorted by key

    // Gives the first entry whose key is not less than the argument: the match itself, or the
    // place to insert. With keys "A" and "C", asking for "B" yields "C"; asking for "D" yields
    // end(), so callers test for end() before comparing keys.
    std::vector<std::pair<std::u16string, AcDbObjectId>>::iterator lower(const std::u16string& key)
    {
        return std::lower_bound(entries.begin(), entries.end(), key,
                                [](const auto& e, const std::u16string& k) { return e.first < k; });
    }
    // The returned pointer leads into the vector and holds only until entries are next inserted,
    // erased or replaced.
    const std::pair<std::u16string, AcDbObjectId>* find(const ACHAR* key) const
    {
        if (key == nullptr)
            return nullptr;
        const std::u16string k(key);
        auto it = std::lower_bound(entries.begin(), entries.end(), k,
                                   [](const auto& e, const std::u16string& s) { return e.first < s; });
        return (it != entries.end() && it->first == k) ? &*it : nullptr;
    }
};

AcDbDictionary::AcDbDictionary() : m_pImpl(new Impl) {}
AcDbDictionary::~AcDbDictionary() = default;

Acad::ErrorStatus AcDbDictionary::getAt(const ACHAR* entryName, AcDbObject*& entryObj, AcDb::OpenMode mode) const
{
    entryObj = nullptr;
    AcDbObjectId id;
    if (Acad::ErrorStatus es = getAt(entryName, id); es != Acad::eOk)
        return es;
    return acdbOpenAcDbObject(entryObj, id, mode);
}

Acad::ErrorStatus AcDbDictionary::getAt(const ACHAR* entryName, AcDbObjectId& entryId) const
{
    assertReadEnabled();
    entryId = AcDbObjectId::kNull;
    const auto* entry = m_pImpl->find(entryName);
    if (entry == nullptr)
        return Acad::eKeyNotFound;
    entryId = entry->second;
    return Acad::eOk;
}

bool AcDbDictionary::has(const ACHAR* entryName) const
{
    assertReadEnabled();
    return m_pImpl->find(entryName) != nullptr;
}

// The dictionary must already be in a database, because the new object joins that database and
// takes this dictionary's id as its owner. Every check comes before the vector is touched, so a
// refused call leaves the entries as they were.
Acad::ErrorStatus AcDbDictionary::setAt(const ACHAR* srchKey, AcDbObject* newValue, AcDbObjectId& retObjId)
{
    assertWriteEnabled();
    retObjId = AcDbObjectId::kNull;
    if (srchKey == nullptr || srchKey[0] == 0)
        return Acad::eInvalidKey;
    if (newValue == nullptr)
        return Acad::eNullObjectPointer;
    AcDbDatabase* db = database();
    if (db == nullptr)
        return Acad::eNoDatabase;
    if (newValue->database() == nullptr) {
        if (Acad::ErrorStatus es = db->addAcDbObject(retObjId, newValue); es != Acad::eOk)
            return es;
    } else if (newValue->database() != db) {
        return Acad::eWrongObjectType;
    }
    retObjId = newValue->objectId();
    const std::u16string key(srchKey);
    auto it = m_pImpl->lower(key);
    if (it != m_pImpl->entries.end() && it->first == key) {
        // The replaced object leaves the dictionary but stays in the database, ownerless.
        if (it->second != retObjId)
            hostSetOwner(hostObjectOf(it->second), AcDbObjectId::kNull);
        it->second = retObjId;
    } else {
        // The search position doubles as the insertion point, which keeps the vector sorted
        // without another sort.
        m_pImpl->entries.insert(it, {key, retObjId});
    }
    hostSetOwner(newValue, objectId());
    return Acad::eOk;
}

Acad::ErrorStatus AcDbDictionary::remove(const ACHAR* key)
{
    AcDbObjectId id;
    return remove(key, id);
}

// Unlinks the entry without erasing the object, which remains without an owner.
Acad::ErrorStatus AcDbDictionary::remove(const ACHAR* key, AcDbObjectId& returnId)
{
    assertWriteEnabled();
    returnId = AcDbObjectId::kNull;
    if (key == nullptr)
        return Acad::eKeyNotFound;
    auto it = m_pImpl->lower(key);
    if (it == m_pImpl->entries.end() || it->first != key)
        return Acad::eKeyNotFound;
    // The id is copied out first because erase invalidates the iterator.
    returnId = it->second;
    m_pImpl->entries.erase(it);
    hostSetOwner(hostObjectOf(returnId), AcDbObjectId::kNull);
    return Acad::eOk;
}

Adesk::UInt32 AcDbDictionary::numEntries() const
{
    assertReadEnabled();
    // Counts entries with erased objects too, so this can exceed the number dwgOutFields writes.
    return static_cast<Adesk::UInt32>(m_pImpl->entries.size());
}

AcDbDictionaryIterator* AcDbDictionary::newIterator() const
{
    assertReadEnabled();
    return new AcDbDictionaryIterator(this);
}

// Entries whose object was erased are not written: the erased object is not saved either.
Acad::ErrorStatus AcDbDictionary::dwgOutFields(AcDbDwgFiler* filer) const
{
    assertReadEnabled();
    if (Acad::ErrorStatus es = AcDbObject::dwgOutFields(filer); es != Acad::eOk)
        return es;
    // The count precedes the entries in the stream, hence a separate pass. Both loops must skip by
    // the same test: three entries with one erased give a count of 2 and two pairs.
    Adesk::UInt32 count = 0;
    for (const auto& e : m_pImpl->entries)
        if (!e.second.isErased())
            ++count;
    filer->writeUInt32(count);
    for (const auto& e : m_pImpl->entries) {
        if (e.second.isErased())
            continue;
        filer->writeString(e.first.c_str());
        filer->writeHardOwnershipId(e.second);
    }
    return filer->filerStatus();
}

Acad::ErrorStatus AcDbDictionary::dwgInFields(AcDbDwgFiler* filer)
{
    assertWriteEnabled();
    if (Acad::ErrorStatus es = AcDbObject::dwgInFields(filer); es != Acad::eOk)
        return es;
    Adesk::UInt32 count = 0;
    hostReadCount(filer, count);
    // Entries collect in a local vector, so a failed read or a duplicate key leaves the present
    // ones in place.
    std::vector<std::pair<std::u16string, AcDbObjectId>> entries;
    // Testing the status on each turn ends the loop at the first failed read, however large the
    // count.
    for (Adesk::UInt32 i = 0; i < count && filer->filerStatus() == Acad::eOk; ++i) {
        std::u16string key;
        AcDbObjectId id;
        hostReadText(filer, key);
        filer->readHardOwnershipId(&id);
        if (filer->filerStatus() == Acad::eOk)
            entries.emplace_back(std::move(key), id);
    }
    if (filer->filerStatus() != Acad::eOk)
        return filer->filerStatus();
    // The stream's order is not relied on. Sorting restores what the binary search needs and puts
    // equal keys side by side for the check below.
    std::sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (std::size_t i = 1; i < entries.size(); ++i) {
        if (entries[i].first == entries[i - 1].first) {
            filer->setFilerStatus(Acad::eDuplicateKey);
            return Acad::eDuplicateKey;
        }
    }
    m_pImpl->entries = std::move(entries);
    return Acad::eOk;
}

AcDbDictionaryIterator::AcDbDictionaryIterator(const AcDbDictionary* dict) : m_pDict(dict) {}

bool AcDbDictionaryIterator::done() const { return m_pDict == nullptr || m_index >= m_pDict->m_pImpl->entries.size(); }

// Answers whether an entry exists at the new position. With two entries the first call gives true
// and the second false, so a loop must use the current entry before calling this.
bool AcDbDictionaryIterator::next()
{
    if (done())
        return false;
    ++m_index;
    return !done();
}

// The text belongs to the dictionary's entry; copy it if it must survive a change to the
// dictionary.
const ACHAR* AcDbDictionaryIterator::name() const
{
    return done() ? nullptr : m_pDict->m_pImpl->entries[m_index].first.c_str();
}

AcDbObjectId AcDbDictionaryIterator::objectId() const
{
    return done() ? AcDbObjectId::kNull : m_pDict->m_pImpl->entries[m_index].second;
}

Acad::ErrorStatus AcDbDictionaryIterator::getObject(AcDbObject*& obj, AcDb::OpenMode mode)
{
    obj = nullptr;
    if (done())
        return Acad::eInvalidIndex;
    return acdbOpenAcDbObject(obj, objectId(), mode);
}
