// Groups: named, ordered sets of entity ids.
#include "db/dbgroup.h"

#include <vector>

#include "db/dbdict.h"
#include "db/dbimpl.h"

// Keeps an ordered list of entity ids with a description and a selectable flag, and files them
// after the base object's own part. The list changes through append, remove and clear, or is
// replaced as a whole when a record is read. The name is not part of the record: it is searched
// for in the owning dictionary. Methods check the group's open state before they touch the shared
// Impl, and iterators walk a copy of the ids.
ACRX_DEFINE_MEMBERS_HOST(AcDbGroup)

struct AcDbGroup::Impl {
    std::u16string description;
    bool selectable = true;
    std::vector<AcDbObjectId> ids;
    mutable std::u16string name; // looked up in the owning dictionary on request
};

AcDbGroup::AcDbGroup(const ACHAR* grpDesc, bool selectable) : m_pImpl(new Impl)
{
    m_pImpl->description = grpDesc != nullptr ? grpDesc : u"";
    m_pImpl->selectable = selectable;
}

AcDbGroup::~AcDbGroup() = default;

AcDbGroupIterator* AcDbGroup::newIterator()
{
    assertReadEnabled();
    return new AcDbGroupIterator(this);
}

const ACHAR* AcDbGroup::description() const
{
    assertReadEnabled();
    return m_pImpl->description.c_str();
}

Acad::ErrorStatus AcDbGroup::setDescription(const ACHAR* grpDesc)
{
    assertWriteEnabled();
    m_pImpl->description = grpDesc != nullptr ? grpDesc : u"";
    return Acad::eOk;
}

bool AcDbGroup::isSelectable() const
{
    assertReadEnabled();
    return m_pImpl->selectable;
}

Acad::ErrorStatus AcDbGroup::setSelectable(bool selectable)
{
    assertWriteEnabled();
    m_pImpl->selectable = selectable;
    return Acad::eOk;
}

const ACHAR* AcDbGroup::name() const
{
    assertReadEnabled();
    m_pImpl->name.clear();
    auto* dict = AcDbDictionary::cast(hostObjectOf(ownerId()));
    if (dict == nullptr)
        return m_pImpl->name.c_str();
    HostReadAccess access(dict);
    AcDbDictionaryIterator it(dict);
    for (; !it.done(); it.next()) {
        if (it.objectId() == objectId()) {
            m_pImpl->name = it.name();
            break;
        }
    }
    return m_pImpl->name.c_str();
}

Acad::ErrorStatus AcDbGroup::append(AcDbObjectId id)
{
    assertWriteEnabled();
    if (id.isNull())
        return Acad::eNullObjectId;
    // has() asserts read access, which a group open for write also passes. An erased id still in
    // the list counts as a duplicate.
    if (has(id))
        return Acad::eDuplicateKey;
    m_pImpl->ids.push_back(id);
    return Acad::eOk;
}

Acad::ErrorStatus AcDbGroup::remove(AcDbObjectId id)
{
    assertWriteEnabled();
    for (auto it = m_pImpl->ids.begin(); it != m_pImpl->ids.end(); ++it) {
        if (*it == id) {
            m_pImpl->ids.erase(it);
            return Acad::eOk;
        }
    }
    return Acad::eKeyNotFound;
}

Acad::ErrorStatus AcDbGroup::clear()
{
    assertWriteEnabled();
    m_pImpl->ids.clear();
    return Acad::eOk;
}

Adesk::UInt32 AcDbGroup::numEntities() const
{
    assertReadEnabled();
    return static_cast<Adesk::UInt32>(m_pImpl->ids.size());
}

bool AcDbGroup::has(const AcDbObjectId& id) const
{
    assertReadEnabled();
    for (const AcDbObjectId& e : m_pImpl->ids)
        if (e == id)
            return true;
    return false;
}

// Adds to the caller's array without emptying it, and returns the group's own count: an array of 2
// ids and a group of 3 give an array of 5 and the result 3.
Adesk::UInt32 AcDbGroup::allEntityIds(AcDbObjectIdArray& ids) const
{
    assertReadEnabled();
    for (const AcDbObjectId& e : m_pImpl->ids)
        ids.append(e);
    return static_cast<Adesk::UInt32>(m_pImpl->ids.size());
}

Acad::ErrorStatus AcDbGroup::dwgOutFields(AcDbDwgFiler* filer) const
{
    assertReadEnabled();
    if (Acad::ErrorStatus es = AcDbObject::dwgOutFields(filer); es != Acad::eOk)
        return es;
    filer->writeString(m_pImpl->description.c_str());
    filer->writeBool(m_pImpl->selectable);
    // The count must equal the number of ids that follow, so both loops use the same erased test.
    // Five ids with two erased are filed as 3 and three ids; the list in memory keeps all five.
    Adesk::UInt32 count = 0;
    for (const AcDbObjectId& e : m_pImpl->ids)
        if (!e.isErased())
            ++count;
    filer->writeUInt32(count);
    for (const AcDbObjectId& e : m_pImpl->ids)
        if (!e.isErased())
            filer->writeHardPointerId(e);
    return filer->filerStatus();
}

Acad::ErrorStatus AcDbGroup::dwgInFields(AcDbDwgFiler* filer)
{
    assertWriteEnabled();
    if (Acad::ErrorStatus es = AcDbObject::dwgInFields(filer); es != Acad::eOk)
        return es;
    // Everything is read into locals first, so a failed read leaves the description, flag and ids
    // as they were. The reactors read by the base class may already have changed.
    std::u16string description;
    bool selectable = true;
    Adesk::UInt32 count = 0;
    hostReadText(filer, description);
    filer->readBool(&selectable);
    hostReadCount(filer, count);
    std::vector<AcDbObjectId> ids;
    for (Adesk::UInt32 i = 0; i < count && filer->filerStatus() == Acad::eOk; ++i) {
        AcDbObjectId id;
        if (filer->readHardPointerId(&id) == Acad::eOk)
            ids.push_back(id);
    }
    if (filer->filerStatus() != Acad::eOk)
        return filer->filerStatus();
    m_pImpl->description = std::move(description);
    m_pImpl->selectable = selectable;
    m_pImpl->ids = std::move(ids);
    return Acad::eOk;
}

AcDbGroupIterator::AcDbGroupIterator(const AcDbGroup* group)
{
    if (group != nullptr)
        group->allEntityIds(m_ids);
}

bool AcDbGroupIterator::done() const { return m_index >= m_ids.length(); }

// Answers whether there is a current id after the step: with two ids the first call gives true and
// the second false, and further calls leave the index at 2.
bool AcDbGroupIterator::next()
{
    if (done())
        return false;
    ++m_index;
    return !done();
}

AcDbObjectId AcDbGroupIterator::objectId() const { return done() ? AcDbObjectId::kNull : m_ids[m_index]; }

Acad::ErrorStatus AcDbGroupIterator::getObject(AcDbObject*& obj, AcDb::OpenMode mode)
{
    obj = nullptr;
    if (done())
        return Acad::eInvalidIndex;
    return acdbOpenAcDbObject(obj, objectId(), mode);
}
