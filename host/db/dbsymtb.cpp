// The block table with its block records (model space), symbol table records and text styles.
#include "db/dbsymtb.h"

#include <utility>
#include <vector>

#include "db/dbdatabase.h"
#include "db/dbdict.h"
#include "db/dbimpl.h"

// Keeps the named records of a drawing and files them. A block table pairs names with block record
// ids, a block record lists its entities, and text styles are looked up and added through a
// dictionary of the database. A block record must itself be in a database before entities can be
// appended, because appending takes the database from the block. Erased records and entities stay
// in these lists and are filtered out on lookup, listing and saving unless asked for. Each
// dwgInFields reads items in the order its dwgOutFields writes them, base class items first.
ACRX_DEFINE_MEMBERS_HOST(AcDbSymbolTableRecord)
ACRX_DEFINE_MEMBERS_HOST(AcDbBlockTable)
ACRX_DEFINE_MEMBERS_HOST(AcDbBlockTableRecord)
ACRX_DEFINE_MEMBERS_HOST(AcDbTextStyleTableRecord)

AcDbSymbolTableRecord::AcDbSymbolTableRecord() = default;
AcDbSymbolTableRecord::~AcDbSymbolTableRecord() = default;

Acad::ErrorStatus AcDbSymbolTableRecord::getName(const ACHAR*& name) const
{
    // Written with this-> because the parameter hides the method of the same name.
    name = this->name();
    return Acad::eOk;
}

const ACHAR* AcDbSymbolTableRecord::name() const
{
    assertReadEnabled();
    // The pointer goes into m_name itself, so a later setName or dwgInFields on this record can
    // leave it dangling. Copy the text to keep it longer.
    return m_name.c_str();
}

Acad::ErrorStatus AcDbSymbolTableRecord::setName(const ACHAR* name)
{
    if (name == nullptr || name[0] == 0)
        return Acad::eInvalidInput;
    assertWriteEnabled();
    m_name = name;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbSymbolTableRecord::dwgInFields(AcDbDwgFiler* filer)
{
    assertWriteEnabled();
    if (Acad::ErrorStatus es = AcDbObject::dwgInFields(filer); es != Acad::eOk)
        return es;
    // Read into a local first, so that a failed read leaves the present name in place.
    std::u16string name;
    if (hostReadText(filer, name) == Acad::eOk)
        m_name = std::move(name);
    return filer->filerStatus();
}

Acad::ErrorStatus AcDbSymbolTableRecord::dwgOutFields(AcDbDwgFiler* filer) const
{
    assertReadEnabled();
    if (Acad::ErrorStatus es = AcDbObject::dwgOutFields(filer); es != Acad::eOk)
        return es;
    filer->writeString(m_name.c_str());
    return filer->filerStatus();
}

struct AcDbBlockTable::Impl {
    std::vector<std::pair<std::u16string, AcDbObjectId>> records; // in the order added
};

AcDbBlockTable::AcDbBlockTable() : m_pImpl(new Impl) {}
// Defined here, where Impl is complete: the header only declares it, and unique_ptr needs the full
// type to delete it.
AcDbBlockTable::~AcDbBlockTable() = default;

Acad::ErrorStatus AcDbBlockTable::getAt(const ACHAR* entryName, AcDbBlockTableRecord*& record, AcDb::OpenMode mode,
                                        bool openErasedRec) const
{
    record = nullptr;
    AcDbObjectId id;
    if (Acad::ErrorStatus es = getAt(entryName, id, openErasedRec); es != Acad::eOk)
        return es;
    // The erased flag has to go to both steps, first to find an erased record by name and then to
    // open it.
    return acdbOpenObject(record, id, mode, openErasedRec);
}

Acad::ErrorStatus AcDbBlockTable::getAt(const ACHAR* entryName, AcDbObjectId& recordId, bool getErasedRecord) const
{
    assertReadEnabled();
    recordId = AcDbObjectId::kNull;
    if (entryName == nullptr)
        return Acad::eKeyNotFound;
    for (const auto& r : m_pImpl->records) {
        // The comparison is exact, so case counts, and the first match in the order added wins. An
        // erased record is passed over unless asked for, and the search goes on to a later live
        // record of the same name.
        if (r.first == entryName && (getErasedRecord || !r.second.isErased())) {
            recordId = r.second;
            return Acad::eOk;
        }
    }
    return Acad::eKeyNotFound;
}

bool AcDbBlockTable::has(const ACHAR* name) const
{
    AcDbObjectId id;
    return getAt(name, id) == Acad::eOk;
}

Acad::ErrorStatus AcDbBlockTable::add(AcDbObjectId& recordId, AcDbBlockTableRecord* record)
{
    assertWriteEnabled();
    recordId = AcDbObjectId::kNull;
    if (record == nullptr)
        return Acad::eNullObjectPointer;
    AcDbDatabase* db = database();
    if (db == nullptr)
        return Acad::eNoDatabase;
    const ACHAR* name = nullptr;
    {
        HostReadAccess access(record);
        name = record->name();
        if (name[0] == 0)
            return Acad::eInvalidInput;
        if (has(name))
            return Acad::eDuplicateKey;
    }
    if (record->database() == nullptr) {
        if (Acad::ErrorStatus es = db->addAcDbObject(recordId, record); es != Acad::eOk)
            return es;
    } else if (record->database() != db) {
        return Acad::eWrongObjectType;
    }
    recordId = record->objectId();
    m_pImpl->records.emplace_back(name, recordId);
    hostSetOwner(record, objectId());
    return Acad::eOk;
}

Acad::ErrorStatus AcDbBlockTable::dwgOutFields(AcDbDwgFiler* filer) const
{
    assertReadEnabled();
    if (Acad::ErrorStatus es = AcDbObject::dwgOutFields(filer); es != Acad::eOk)
        return es;
    // The count goes out first because dwgInFields loops by it, so both loops here must use the
    // same erased test. With three records, one of them erased, 2 is written and then two pairs of
    // name and id.
    Adesk::UInt32 count = 0;
    for (const auto& r : m_pImpl->records)
        if (!r.second.isErased())
            ++count;
    filer->writeUInt32(count);
    for (const auto& r : m_pImpl->records) {
        if (r.second.isErased())
            continue;
        filer->writeString(r.first.c_str());
        filer->writeHardOwnershipId(r.second);
    }
    return filer->filerStatus();
}

Acad::ErrorStatus AcDbBlockTable::dwgInFields(AcDbDwgFiler* filer)
{
    assertWriteEnabled();
    if (Acad::ErrorStatus es = AcDbObject::dwgInFields(filer); es != Acad::eOk)
        return es;
    Adesk::UInt32 count = 0;
    hostReadCount(filer, count);
    std::vector<std::pair<std::u16string, AcDbObjectId>> records;
    // The filer status is tested on each turn, so a count larger than the data ends at the first
    // failed read.
    for (Adesk::UInt32 i = 0; i < count && filer->filerStatus() == Acad::eOk; ++i) {
        std::u16string name;
        AcDbObjectId id;
        hostReadText(filer, name);
        filer->readHardOwnershipId(&id);
        if (filer->filerStatus() == Acad::eOk)
            records.emplace_back(std::move(name), id);
    }
    if (filer->filerStatus() != Acad::eOk)
        return filer->filerStatus();
    // Replaced only once the whole list was read; on a failure above, the table keeps its old
    // records.
    m_pImpl->records = std::move(records);
    return Acad::eOk;
}

struct AcDbBlockTableRecord::Impl {
    std::vector<AcDbObjectId> entities; // in the order appended
};

AcDbBlockTableRecord::AcDbBlockTableRecord() : m_pImpl(new Impl) {}
AcDbBlockTableRecord::~AcDbBlockTableRecord() = default;

Acad::ErrorStatus AcDbBlockTableRecord::appendAcDbEntity(AcDbEntity* entity)
{
    AcDbObjectId id;
    return appendAcDbEntity(id, entity);
}

Acad::ErrorStatus AcDbBlockTableRecord::appendAcDbEntity(AcDbObjectId& entityId, AcDbEntity* entity)
{
    assertWriteEnabled();
    entityId = AcDbObjectId::kNull;
    if (entity == nullptr)
        return Acad::eNullEntityPointer;
    AcDbDatabase* db = database();
    if (db == nullptr)
        return Acad::eNoDatabase;
    // Refuses an entity that is in any database, this block's own included, so the same entity
    // cannot be appended twice.
    if (entity->database() != nullptr)
        return Acad::eAlreadyInDb;
    // The database comes first because it supplies the id listed below. If it refuses the entity,
    // the block's list is unchanged.
    if (Acad::ErrorStatus es = db->addAcDbObject(entityId, entity); es != Acad::eOk)
        return es;
    m_pImpl->entities.push_back(entityId);
    hostSetOwner(entity, objectId());
    return Acad::eOk;
}

Acad::ErrorStatus AcDbBlockTableRecord::newIterator(AcDbBlockTableRecordIterator*& iterator, bool atBeginning,
                                                    bool skipDeleted) const
{
    assertReadEnabled();
    // The caller receives a plain pointer from new and has to delete it.
    iterator = new AcDbBlockTableRecordIterator(this, skipDeleted);
    iterator->start(atBeginning);
    return Acad::eOk;
}

AcDbObjectIdArray AcDbBlockTableRecord::entityIds(bool includeErased) const
{
    assertReadEnabled();
    AcDbObjectIdArray ids;
    for (const AcDbObjectId& id : m_pImpl->entities)
        if (includeErased || !id.isErased())
            ids.append(id);
    return ids;
}

Acad::ErrorStatus AcDbBlockTableRecord::dwgOutFields(AcDbDwgFiler* filer) const
{
    assertReadEnabled();
    if (Acad::ErrorStatus es = AcDbSymbolTableRecord::dwgOutFields(filer); es != Acad::eOk)
        return es;
    // Count and ids come from the same filtered array, so they agree, and erased entities are not
    // saved.
    const AcDbObjectIdArray ids = entityIds(false);
    filer->writeUInt32(static_cast<Adesk::UInt32>(ids.length()));
    for (const AcDbObjectId& id : ids)
        filer->writeHardOwnershipId(id);
    return filer->filerStatus();
}

Acad::ErrorStatus AcDbBlockTableRecord::dwgInFields(AcDbDwgFiler* filer)
{
    assertWriteEnabled();
    if (Acad::ErrorStatus es = AcDbSymbolTableRecord::dwgInFields(filer); es != Acad::eOk)
        return es;
    Adesk::UInt32 count = 0;
    hostReadCount(filer, count);
    std::vector<AcDbObjectId> entities;
    for (Adesk::UInt32 i = 0; i < count && filer->filerStatus() == Acad::eOk; ++i) {
        AcDbObjectId id;
        // Ids are kept in the order read, which preserves the order of the entities in the block.
        if (filer->readHardOwnershipId(&id) == Acad::eOk)
            entities.push_back(id);
    }
    if (filer->filerStatus() != Acad::eOk)
        return filer->filerStatus();
    m_pImpl->entities = std::move(entities);
    return Acad::eOk;
}

AcDbBlockTableRecordIterator::AcDbBlockTableRecordIterator(const AcDbBlockTableRecord* record, bool skipDeleted)
{
    // The filter is applied once, here, with the flag reversed because entityIds asks what to
    // include. A null record leaves the list empty, so done() is true at once.
    if (record != nullptr)
        m_ids = record->entityIds(!skipDeleted);
}

void AcDbBlockTableRecordIterator::start(bool atBeginning) { m_index = atBeginning ? 0 : m_ids.length(); }
bool AcDbBlockTableRecordIterator::done() const { return m_index < 0 || m_index >= m_ids.length(); }

void AcDbBlockTableRecordIterator::step()
{
    // Stops the index at the length of the list, so stepping past the end does nothing.
    if (!done())
        ++m_index;
}

Acad::ErrorStatus AcDbBlockTableRecordIterator::getEntityId(AcDbObjectId& entityId) const
{
    // Past the end the caller gets a null id along with the error, not the id of the last entity.
    entityId = done() ? AcDbObjectId::kNull : m_ids[m_index];
    return done() ? Acad::eInvalidIndex : Acad::eOk;
}

Acad::ErrorStatus AcDbBlockTableRecordIterator::getEntity(AcDbEntity*& entity, AcDb::OpenMode mode,
                                                          bool openErased) const
{
    entity = nullptr;
    if (done())
        return Acad::eInvalidIndex;
    return acdbOpenAcDbEntity(entity, m_ids[m_index], mode, openErased);
}

AcDbTextStyleTableRecord::AcDbTextStyleTableRecord() = default;
AcDbTextStyleTableRecord::~AcDbTextStyleTableRecord() = default;

Acad::ErrorStatus AcDbTextStyleTableRecord::setTextSize(double size)
{
    // Zero is accepted and is also the initial size; only negative sizes are refused.
    if (size < 0.0)
        return Acad::eInvalidInput;
    assertWriteEnabled();
    m_dTextSize = size;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbTextStyleTableRecord::setXScale(double scale)
{
    // Written as a negated test so that NaN is refused too, along with zero and negative scales.
    if (!(scale > 0.0))
        return Acad::eInvalidInput;
    assertWriteEnabled();
    m_dXScale = scale;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbTextStyleTableRecord::setObliquingAngle(double angle)
{
    assertWriteEnabled();
    m_dOblique = angle;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbTextStyleTableRecord::setFileName(const ACHAR* name)
{
    assertWriteEnabled();
    // Null is stored as empty text, since a string cannot be assigned from a null pointer.
    m_fileName = name != nullptr ? name : u"";
    return Acad::eOk;
}

Acad::ErrorStatus AcDbTextStyleTableRecord::dwgInFields(AcDbDwgFiler* filer)
{
    assertWriteEnabled();
    if (Acad::ErrorStatus es = AcDbSymbolTableRecord::dwgInFields(filer); es != Acad::eOk)
        return es;
    // The four values wait in locals until all are read, so a record cut short does not leave the
    // style half changed.
    double size = 0.0;
    double xscale = 1.0;
    double oblique = 0.0;
    std::u16string file;
    filer->readDouble(&size);
    filer->readDouble(&xscale);
    filer->readDouble(&oblique);
    hostReadText(filer, file);
    if (filer->filerStatus() != Acad::eOk)
        return filer->filerStatus();
    m_dTextSize = size;
    m_dXScale = xscale;
    m_dOblique = oblique;
    m_fileName = std::move(file);
    return Acad::eOk;
}

Acad::ErrorStatus AcDbTextStyleTableRecord::dwgOutFields(AcDbDwgFiler* filer) const
{
    assertReadEnabled();
    if (Acad::ErrorStatus es = AcDbSymbolTableRecord::dwgOutFields(filer); es != Acad::eOk)
        return es;
    filer->writeDouble(m_dTextSize);
    filer->writeDouble(m_dXScale);
    filer->writeDouble(m_dOblique);
    filer->writeString(m_fileName.c_str());
    return filer->filerStatus();
}

// The text style table is a dictionary of style records by name.
Acad::ErrorStatus acdbGetTextStyleId(AcDbDatabase* db, const ACHAR* name, AcDbObjectId& styleId)
{
    styleId = AcDbObjectId::kNull;
    if (db == nullptr)
        return Acad::eNoDatabase;
    auto* styles = AcDbDictionary::cast(hostObjectOf(db->textStyleTableId()));
    if (styles == nullptr)
        return Acad::eKeyNotFound;
    HostReadAccess access(styles);
    return styles->getAt(name, styleId);
}

Acad::ErrorStatus acdbAddTextStyle(AcDbDatabase* db, AcDbTextStyleTableRecord* style, AcDbObjectId& styleId)
{
    styleId = AcDbObjectId::kNull;
    if (db == nullptr)
        return Acad::eNoDatabase;
    if (style == nullptr)
        return Acad::eNullObjectPointer;
    AcDbDictionary* styles = nullptr;
    if (Acad::ErrorStatus es = acdbOpenObject(styles, db->textStyleTableId(), AcDb::kForWrite); es != Acad::eOk)
        return es;
    std::u16string name;
    {
        HostReadAccess access(style);
        name = style->name();
    }
    Acad::ErrorStatus es = Acad::eInvalidInput;
    if (!name.empty())
        es = styles->has(name.c_str()) ? Acad::eDuplicateKey : styles->setAt(name.c_str(), style, styleId);
    styles->close();
    return es;
}
