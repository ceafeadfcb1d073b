// The database: object table, default drawing, header variables, layers, and opening objects.
#include "db/dbdatabase.h"

#include <limits>

#include "db/dbdict.h"
#include "db/dbimpl.h"
#include "db/dbsymtb.h"

// Holds a drawing's objects in a table of stubs keyed by handle and hands them out through ids
// that refer to those stubs. Adding an object reserves a stub under the next free handle, ties the
// two together and leaves the object open for write until it is closed. Opening goes from id to
// stub to object, tests the stub's writer, reader and notifier marks and then records the new
// opening there. Destroying the database deletes objects and stubs, so ids and pointers taken from
// it end with it.
ACRX_DEFINE_MEMBERS_HOST(AcDbDatabase)

AcDbStub* HostDatabaseImpl::findStub(Adesk::UInt64 handle) const
{
    auto it = stubs.find(handle);
    return it == stubs.end() ? nullptr : it->second.get();
}

AcDbStub* HostDatabaseImpl::reserveStub(Adesk::UInt64 handle)
{
    if (AcDbStub* stub = findStub(handle))
        return stub;
    auto stub = std::make_unique<AcDbStub>();
    stub->handle = AcDbHandle(handle);
    stub->database = self;
    AcDbStub* p = stub.get();
    stubs.emplace(handle, std::move(stub));
    // The seed stays past every handle in use; the largest handle has nothing past it.
    if (handle >= nextHandle && handle != std::numeric_limits<Adesk::UInt64>::max())
        nextHandle = handle + 1;
    return p;
}

AcDbStub* HostDatabaseImpl::reserveNewStub()
{
    // From the seed on, the first handle that is neither null nor in use: a damaged drawing can
    // name handles up to the largest, past which the seed wraps.
    while (nextHandle == 0 || findStub(nextHandle) != nullptr)
        ++nextHandle;
    return reserveStub(nextHandle);
}

void HostDatabaseImpl::attach(AcDbStub* stub, AcDbObject* obj)
{
    stub->object = obj;
    obj->impl()->stub = stub;
}

void HostDatabaseImpl::clear()
{
    for (auto& entry : stubs) {
        AcDbObject* obj = entry.second->object;
        entry.second->object = nullptr;
        if (obj != nullptr) {
            obj->impl()->stub = nullptr;
            delete obj;
        }
    }
    stubs.clear();
    nextHandle = 1;
    blockTable = modelSpace = namedObjects = groups = textStyles = AcDbObjectId::kNull;
}

AcDbDatabase::AcDbDatabase(bool buildDefaultDrawing) : m_pImpl(new HostDatabaseImpl(this))
{
    if (!buildDefaultDrawing)
        return;
    auto* table = new AcDbBlockTable;
    addAcDbObject(m_pImpl->blockTable, table);
    auto* model = new AcDbBlockTableRecord;
    model->setName(ACDB_MODEL_SPACE);
    table->add(m_pImpl->modelSpace, model);
    model->close();
    table->close();

    auto* named = new AcDbDictionary;
    addAcDbObject(m_pImpl->namedObjects, named);
    auto* groups = new AcDbDictionary;
    named->setAt(ACRX_T("ACAD_GROUP"), groups, m_pImpl->groups);
    groups->close();
    named->close();

    auto* styles = new AcDbDictionary;
    addAcDbObject(m_pImpl->textStyles, styles);
    styles->close();
    auto* standard = new AcDbTextStyleTableRecord;
    standard->setName(ACRX_T("Standard"));
    AcDbObjectId standardId;
    acdbAddTextStyle(this, standard, standardId);
    standard->close();
}

AcDbDatabase::~AcDbDatabase()
{
    // The services object outlives this database and must not keep a pointer to it.
    if (acdbHostApplicationServices()->workingDatabase() == this)
        acdbHostApplicationServices()->setWorkingDatabase(nullptr);
    m_pImpl->clear();
}

Acad::ErrorStatus AcDbDatabase::addAcDbObject(AcDbObjectId& objId, AcDbObject* obj)
{
    objId = AcDbObjectId::kNull;
    if (obj == nullptr)
        return Acad::eNullObjectPointer;
    if (obj->impl()->stub != nullptr)
        return Acad::eAlreadyInDb;
    AcDbStub* stub = m_pImpl->reserveNewStub();
    m_pImpl->attach(stub, obj);
    stub->writer = true; // new objects are open for write until the caller closes them
    obj->impl()->isNew = true;
    objId = AcDbObjectId(stub);
    return Acad::eOk;
}

Acad::ErrorStatus AcDbDatabase::getAcDbObjectId(AcDbObjectId& retId, bool createIfNotFound, const AcDbHandle& handle)
{
    retId = AcDbObjectId::kNull;
    if (handle.isNull())
        return Acad::eNullObjectId;
    AcDbStub* stub = m_pImpl->findStub(handle.value());
    if (stub == nullptr) {
        // With createIfNotFound the id may come before its object, as a reference to a record not
        // yet read needs. Opening it answers eUnknownHandle until an object is attached.
        if (!createIfNotFound)
            return Acad::eUnknownHandle;
        stub = m_pImpl->reserveStub(handle.value());
    }
    retId = AcDbObjectId(stub);
    return Acad::eOk;
}

AcDbObjectId AcDbDatabase::blockTableId() const { return m_pImpl->blockTable; }
AcDbObjectId AcDbDatabase::textStyleTableId() const { return m_pImpl->textStyles; }
AcDbObjectId AcDbDatabase::namedObjectsDictionaryId() const { return m_pImpl->namedObjects; }
AcDbObjectId AcDbDatabase::groupDictionaryId() const { return m_pImpl->groups; }
AcDbObjectId AcDbDatabase::modelSpaceId() const { return m_pImpl->modelSpace; }

Acad::ErrorStatus AcDbDatabase::getBlockTable(AcDbBlockTable*& table, AcDb::OpenMode mode)
{
    return acdbOpenObject(table, m_pImpl->blockTable, mode);
}

Acad::ErrorStatus AcDbDatabase::getNamedObjectsDictionary(AcDbDictionary*& dict, AcDb::OpenMode mode)
{
    return acdbOpenObject(dict, m_pImpl->namedObjects, mode);
}

Acad::ErrorStatus AcDbDatabase::getGroupDictionary(AcDbDictionary*& dict, AcDb::OpenMode mode)
{
    return acdbOpenObject(dict, m_pImpl->groups, mode);
}

int AcDbDatabase::lunits() const { return m_pImpl->header.lunits; }
void AcDbDatabase::setLunits(int units) { m_pImpl->header.lunits = units; }
int AcDbDatabase::luprec() const { return m_pImpl->header.luprec; }
void AcDbDatabase::setLuprec(int precision) { m_pImpl->header.luprec = precision; }
int AcDbDatabase::insunits() const { return m_pImpl->header.insunits; }
void AcDbDatabase::setInsunits(int units) { m_pImpl->header.insunits = units; }
const ACHAR* AcDbDatabase::fileName() const { return m_pImpl->fileName.c_str(); }
void AcDbDatabase::setFileName(const ACHAR* name) { m_pImpl->fileName = name != nullptr ? name : u""; }

void AcDbDatabase::setLayerColor(const ACHAR* layer, Adesk::UInt16 color)
{
    // Other values are ignored without an error and the layer keeps its colour: 0 and 256
    // (kColorByLayer) both change nothing.
    if (layer == nullptr || layer[0] == 0 || color < 1 || color > 255)
        return;
    m_pImpl->layers[layer] = color;
}

Adesk::UInt16 AcDbDatabase::layerColor(const ACHAR* layer) const
{
    if (layer == nullptr)
        return 7;
    auto it = m_pImpl->layers.find(layer);
    return it == m_pImpl->layers.end() ? 7 : it->second;
}

std::map<std::u16string, Adesk::UInt16> AcDbDatabase::layerColors() const { return m_pImpl->layers; }

std::vector<AcDbObjectId> AcDbDatabase::allObjectIds(bool includeErased) const
{
    std::vector<AcDbObjectId> ids;
    for (const auto& entry : m_pImpl->stubs) {
        AcDbStub* stub = entry.second.get();
        // Stubs that were reserved but never got an object are left out even when erased ones are
        // asked for, so callers find an object behind each id.
        if (stub->object != nullptr && (includeErased || !stub->erased))
            ids.emplace_back(stub);
    }
    return ids;
}

AcDbHostApplicationServices* acdbHostApplicationServices()
{
    static AcDbHostApplicationServices services;
    return &services;
}

namespace {
// The 257th simultaneous reader of an object gets eAtMaxReaders.
constexpr int kMaxReaders = 256;
}

Acad::ErrorStatus acdbOpenAcDbObject(AcDbObject*& obj, AcDbObjectId id, AcDb::OpenMode mode, bool openErased,
                                     const AcRxClass* filter)
{
    // The result is null unless the open succeeds. The tests run from the id to the object, then
    // erasure, class and open mode, and the first that fails decides the error.
    obj = nullptr;
    AcDbStub* stub = id.stub();
    if (stub == nullptr)
        return Acad::eNullObjectId;
    AcDbObject* target = stub->object;
    if (target == nullptr)
        return Acad::eUnknownHandle;
    if (stub->erased && !openErased)
        return Acad::eWasErased;
    if (filter != nullptr && !target->isKindOf(filter))
        return Acad::eNotThatKindOfClass;
    switch (mode) {
    case AcDb::kForRead:
        if (stub->writer)
            return Acad::eWasOpenedForWrite;
        if (stub->readers >= kMaxReaders)
            return Acad::eAtMaxReaders;
        break;
    case AcDb::kForWrite:
        if (stub->writer)
            return Acad::eWasOpenedForWrite;
        // Writing needs the object to itself: a single reader or notifier is enough to refuse it.
        if (stub->readers > 0)
            return Acad::eWasOpenedForRead;
        if (stub->notifiers > 0)
            return Acad::eWasOpenedForNotify;
        break;
    // Notify opens are let in beside readers and even a writer, but while one lasts no new write
    // open is granted.
    case AcDb::kForNotify:
        break;
    default:
        return Acad::eInvalidOpenState;
    }
    // The object may still refuse. The marks are changed after this call, so a refused open leaves
    // nothing to undo.
    if (Acad::ErrorStatus es = target->subOpen(mode); es != Acad::eOk)
        return es;
    if (mode == AcDb::kForRead)
        ++stub->readers;
    else if (mode == AcDb::kForWrite)
        stub->writer = true;
    else
        ++stub->notifiers;
    obj = target;
    return Acad::eOk;
}

Acad::ErrorStatus acdbOpenAcDbEntity(AcDbEntity*& ent, AcDbObjectId id, AcDb::OpenMode mode, bool openErased)
{
    AcDbObject* obj = nullptr;
    const Acad::ErrorStatus es = acdbOpenAcDbObject(obj, id, mode, openErased, AcDbEntity::desc());
    // The filter passed above makes the cast sound: an object of another class has already been
    // refused with eNotThatKindOfClass.
    ent = es == Acad::eOk ? static_cast<AcDbEntity*>(obj) : nullptr;
    return es;
}

Acad::ErrorStatus acdbOpenObject(AcDbObject*& obj, AcDbObjectId id, AcDb::OpenMode mode, bool openErased)
{
    // A null filter accepts an object of whatever class.
    return acdbOpenAcDbObject(obj, id, mode, openErased, nullptr);
}
