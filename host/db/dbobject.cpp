// The base database object: identity, open state, erase, its own filing, cloning, reactors.
#include "db/dbobject.h"

#include <cstdio>
#include <cstdlib>
#include <map>
#include <new>

#include "db/dbimpl.h"
#include "db/dbproxy.h"
#include "db/dbsymtb.h"
#include "db/dbtaggedfiler.h"
#include "text/codepage.h"

// Implements what database objects share, built around the stub: the database's entry with the
// object's handle, open state and erased flag. An object without a stub is in no database and
// passes the open checks. The asserts end the process when the needed access is lacking, while
// close, upgradeOpen and downgradeOpen report an unsuitable state as an error. Cloning builds on
// filing: clone writes the record to memory and reads it into a new object, and deepClone then
// places that copy in a database and notes the pair of ids.
ACRX_DEFINE_MEMBERS_HOST(AcDbObject)

AcDbObject::AcDbObject() : m_pImpl(new HostObjectImpl) {}

AcDbObject::~AcDbObject()
{
    // An object deleted while its database still lists it leaves an empty entry, not a dangling one.
    if (m_pImpl->stub != nullptr && m_pImpl->stub->object == this)
        m_pImpl->stub->object = nullptr;
}

AcDbObjectId AcDbObject::objectId() const { return AcDbObjectId(m_pImpl->stub); }
AcDbObjectId AcDbObject::ownerId() const { return m_pImpl->owner; }

Acad::ErrorStatus AcDbObject::setOwnerId(AcDbObjectId ownerId)
{
    assertWriteEnabled();
    m_pImpl->owner = ownerId;
    return Acad::eOk;
}

void AcDbObject::getAcDbHandle(AcDbHandle& handle) const { handle = this->handle(); }
AcDbHandle AcDbObject::handle() const { return m_pImpl->stub != nullptr ? m_pImpl->stub->handle : AcDbHandle(); }
AcDbDatabase* AcDbObject::database() const { return m_pImpl->stub != nullptr ? m_pImpl->stub->database : nullptr; }

// Releases one access per call: the writer first, then a notifier, then a reader. An object opened
// twice for read therefore needs two closes.
Acad::ErrorStatus AcDbObject::close()
{
    AcDbStub* stub = m_pImpl->stub;
    if (stub == nullptr)
        return Acad::eOk;
    if (!stub->isOpen())
        return Acad::eNotOpenForRead;
    // Runs while the access is still held, so an override can still use methods that assert it.
    subClose();
    if (stub->writer) {
        stub->writer = false;
        m_pImpl->isNew = false;
    } else if (stub->notifiers > 0) {
        --stub->notifiers;
    } else {
        --stub->readers;
    }
    return Acad::eOk;
}

// Only a sole reader can become the writer. With two readers the call answers eWasOpenedForRead
// and changes nothing, since the other reader would otherwise see the object change under it.
Acad::ErrorStatus AcDbObject::upgradeOpen()
{
    AcDbStub* stub = m_pImpl->stub;
    if (stub == nullptr)
        return Acad::eOk;
    if (stub->writer)
        return Acad::eWasOpenedForWrite;
    if (stub->readers == 0)
        return Acad::eNotOpenForRead;
    if (stub->readers > 1)
        return Acad::eWasOpenedForRead;
    stub->readers = 0;
    stub->writer = true;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbObject::downgradeOpen()
{
    AcDbStub* stub = m_pImpl->stub;
    if (stub == nullptr)
        return Acad::eOk;
    if (!stub->writer)
        return Acad::eNotOpenForWrite;
    stub->writer = false;
    stub->readers = 1;
    // Giving up write access ends the object's time as new, just as closing it from write does.
    m_pImpl->isNew = false;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbObject::erase(Adesk::Boolean erasing)
{
    AcDbStub* stub = m_pImpl->stub;
    if (stub == nullptr)
        return Acad::eNotInDatabase;
    assertWriteEnabled();
    if (erasing && stub->erased)
        return Acad::eWasErased;
    if (!erasing && !stub->erased)
        return Acad::eWasNotErased;
    // An override can refuse by returning an error, and the flag then stays as it was. Only the
    // flag changes here: the stub keeps its object, which is why the same method can also undo an
    // erase.
    const Acad::ErrorStatus es = subErase(erasing);
    if (es != Acad::eOk)
        return es;
    stub->erased = erasing;
    return Acad::eOk;
}

bool AcDbObject::isErased() const { return m_pImpl->stub != nullptr && m_pImpl->stub->erased; }

// Any kind of access permits reading, including write and notify; writing needs the writer flag
// itself.
bool AcDbObject::isReadEnabled() const { return m_pImpl->stub == nullptr || m_pImpl->stub->isOpen(); }
bool AcDbObject::isWriteEnabled() const { return m_pImpl->stub == nullptr || m_pImpl->stub->writer; }

bool AcDbObject::isNotifyEnabled() const
{
    return m_pImpl->stub == nullptr || m_pImpl->stub->notifiers > 0 || m_pImpl->stub->writer;
}

bool AcDbObject::isNewObject() const { return m_pImpl->isNew; }

void AcDbObject::assertReadEnabled() const
{
    if (!isReadEnabled())
        hostAssertFailure("object is not open for read", this);
}

void AcDbObject::assertWriteEnabled(Adesk::Boolean, Adesk::Boolean)
{
    if (!isWriteEnabled())
        hostAssertFailure("object is not open for write", this);
}

void AcDbObject::assertNotifyEnabled() const
{
    if (!isNotifyEnabled())
        hostAssertFailure("object is not open for notify", this);
}

// The object's own part of a record: its persistent reactors.
Acad::ErrorStatus AcDbObject::dwgInFields(AcDbDwgFiler* filer)
{
    assertWriteEnabled();
    Adesk::UInt32 count = 0;
    if (hostReadCount(filer, count) != Acad::eOk)
        return filer->filerStatus();
    // The old reactors go only once the count has been read. If a later id fails, the ids read up
    // to then stay in the list, and the caller must go by the returned status.
    m_pImpl->reactors.clear();
    for (Adesk::UInt32 i = 0; i < count && filer->filerStatus() == Acad::eOk; ++i) {
        AcDbObjectId id;
        if (filer->readSoftPointerId(&id) == Acad::eOk)
            m_pImpl->reactors.push_back(id);
    }
    return filer->filerStatus();
}

// Writes the count and then the ids, the order dwgInFields reads them in. A derived class that
// calls this first, as AcDbGroup does, must also read the base part first.
Acad::ErrorStatus AcDbObject::dwgOutFields(AcDbDwgFiler* filer) const
{
    assertReadEnabled();
    filer->writeUInt32(static_cast<Adesk::UInt32>(m_pImpl->reactors.size()));
    for (const AcDbObjectId& id : m_pImpl->reactors)
        filer->writeSoftPointerId(id);
    return filer->filerStatus();
}

AcRxObject* AcDbObject::clone() const
{
    const AcRxClass* cls = isA();
    if (cls == nullptr)
        return nullptr;
    AcRxObject* made = nullptr;
    try {
        made = cls->create();
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
    AcDbObject* copy = AcDbObject::cast(made);
    if (copy == nullptr) {
        delete made;
        return nullptr;
    }
    HostMemoryFiler filer(database(), AcDb::kCopyFiler);
    if (dwgOutFields(&filer) != Acad::eOk) {
        delete copy;
        return nullptr;
    }
    filer.rewind();
    if (copy->dwgInFields(&filer) != Acad::eOk) {
        delete copy;
        return nullptr;
    }
    return copy;
}

Acad::ErrorStatus AcDbObject::deepClone(AcDbObject* owner, AcDbObject*& clonedObject, AcDbIdMapping& idMap,
                                        Adesk::Boolean) const
{
    clonedObject = nullptr;
    if (const int flags = hostProxyFlagsOf(this); flags >= 0 && (flags & AcDbProxy::kCloningAllowed) == 0)
        return Acad::eNotAllowedForThisProxy;
    AcDbObject* copy = AcDbObject::cast(clone());
    if (copy == nullptr)
        return Acad::eNotApplicable;
    AcDbDatabase* dest =
        idMap.destDb() != nullptr ? idMap.destDb() : (owner != nullptr ? owner->database() : database());
    Acad::ErrorStatus es = Acad::eOk;
    AcDbBlockTableRecord* block = AcDbBlockTableRecord::cast(owner);
    AcDbEntity* entity = AcDbEntity::cast(copy);
    if (block != nullptr && entity != nullptr && block->database() == dest) {
        es = block->appendAcDbEntity(entity);
    } else if (dest != nullptr) {
        AcDbObjectId newId;
        es = dest->addAcDbObject(newId, copy);
        if (es == Acad::eOk && owner != nullptr)
            hostSetOwner(copy, owner->objectId());
    }
    if (es != Acad::eOk) {
        delete copy;
        return es;
    }
    if (!copy->objectId().isNull())
        idMap.assign(objectId(), copy->objectId());
    clonedObject = copy;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbObject::subErase(Adesk::Boolean) { return Acad::eOk; }
Acad::ErrorStatus AcDbObject::subOpen(AcDb::OpenMode) { return Acad::eOk; }
Acad::ErrorStatus AcDbObject::subClose() { return Acad::eOk; }
Adesk::Boolean AcDbObject::worldDraw(AcGiWorldDraw*) { return Adesk::kTrue; }

// Adding an id that is already listed does nothing, so one removal is enough to detach a reactor
// added here.
void AcDbObject::addPersistentReactor(AcDbObjectId reactorId)
{
    assertWriteEnabled();
    for (const AcDbObjectId& id : m_pImpl->reactors)
        if (id == reactorId)
            return;
    m_pImpl->reactors.push_back(reactorId);
}

Acad::ErrorStatus AcDbObject::removePersistentReactor(AcDbObjectId reactorId)
{
    assertWriteEnabled();
    for (auto it = m_pImpl->reactors.begin(); it != m_pImpl->reactors.end(); ++it) {
        if (*it == reactorId) {
            m_pImpl->reactors.erase(it);
            return Acad::eOk;
        }
    }
    return Acad::eKeyNotFound;
}

AcDbObjectIdArray AcDbObject::getPersistentReactors() const
{
    assertReadEnabled();
    AcDbObjectIdArray ids;
    for (const AcDbObjectId& id : m_pImpl->reactors)
        ids.append(id);
    return ids;
}

AcDbObjectId AcDbObject::extensionDictionary() const { return AcDbObjectId::kNull; }

struct AcDbIdMapping::Impl {
    std::map<AcDbObjectId, AcDbObjectId> map;
    AcDbDatabase* destDb = nullptr;
};

AcDbIdMapping::AcDbIdMapping() : m_pImpl(new Impl) {}
AcDbIdMapping::~AcDbIdMapping() = default;
void AcDbIdMapping::assign(const AcDbObjectId& key, const AcDbObjectId& value) { m_pImpl->map[key] = value; }

// Leaves value unchanged when the key has no pair.
bool AcDbIdMapping::compute(const AcDbObjectId& key, AcDbObjectId& value) const
{
    auto it = m_pImpl->map.find(key);
    if (it == m_pImpl->map.end())
        return false;
    value = it->second;
    return true;
}

AcDbDatabase* AcDbIdMapping::destDb() const { return m_pImpl->destDb; }
void AcDbIdMapping::setDestDb(AcDbDatabase* db) { m_pImpl->destDb = db; }

// Does not return: it prints the message with the object's class and handle, flushes it and
// aborts. A null object is shown as class "?" and handle "-".
void hostAssertFailure(const char* what, const AcDbObject* object)
{
    std::string cls = "?";
    std::string handle = "-";
    if (object != nullptr) {
        if (const AcRxClass* c = object->isA())
            cls = hostWideToUtf8(c->name());
        handle = object->handle().asHex();
    }
    std::fprintf(stderr, "host assertion failed: %s (class %s, handle %s)\n", what, cls.c_str(), handle.c_str());
    std::fflush(stderr);
    std::abort();
}

HostReadAccess::HostReadAccess(const AcDbObject* obj)
{
    AcDbStub* stub = obj != nullptr ? obj->impl()->stub : nullptr;
    if (stub != nullptr && !stub->isOpen()) {
        m_pStub = stub;
        ++m_pStub->readers;
    }
}

HostReadAccess::~HostReadAccess()
{
    if (m_pStub != nullptr)
        --m_pStub->readers;
}

HostWriteAccess::HostWriteAccess(AcDbObject* obj)
{
    AcDbStub* stub = obj != nullptr ? obj->impl()->stub : nullptr;
    if (stub != nullptr && !stub->writer) {
        m_pStub = stub;
        m_pStub->writer = true;
    }
}

HostWriteAccess::~HostWriteAccess()
{
    if (m_pStub != nullptr)
        m_pStub->writer = false;
}

void hostSetOwner(AcDbObject* obj, AcDbObjectId owner)
{
    if (obj != nullptr)
        obj->impl()->owner = owner;
}

AcDbObject* hostObjectOf(AcDbObjectId id) { return id.stub() != nullptr ? id.stub()->object : nullptr; }

Acad::ErrorStatus hostReadText(AcDbDwgFiler* filer, std::u16string& out)
{
    ACHAR* text = nullptr;
    const Acad::ErrorStatus es = filer->readString(&text);
    // The text is copied before the host's buffer is released; a null text becomes an empty
    // string.
    out = text != nullptr ? std::u16string(text) : std::u16string();
    acdbFree(text);
    return es;
}

Acad::ErrorStatus hostReadWholeText(AcDbDwgFiler* filer, std::u16string& out)
{
    if (auto* own = dynamic_cast<HostTaggedFiler*>(filer))
        return own->readText(out);
    return hostReadText(filer, out);
}

Acad::ErrorStatus hostWriteWholeText(AcDbDwgFiler* filer, const std::u16string& text)
{
    if (auto* own = dynamic_cast<HostTaggedFiler*>(filer))
        return own->writeText(text);
    return filer->writeString(text.c_str());
}

Acad::ErrorStatus hostReadCount(AcDbDwgFiler* filer, Adesk::UInt32& count, std::size_t minItemBytes)
{
    count = 0;
    Adesk::UInt32 n = 0;
    if (const Acad::ErrorStatus es = filer->readUInt32(&n); es != Acad::eOk)
        return es;
    // Dividing the bytes left avoids the overflow that multiplying a huge count could cause. With
    // 20 bytes left and items of at least 8, 20 / 8 gives 2, so a count of 2 passes and 3 is
    // refused.
    if (minItemBytes > 0 && n > hostFilerBytesLeft(filer) / minItemBytes)
        return hostMarkDamaged(filer);
    count = n;
    return Acad::eOk;
}
