// The base of every database object: identity, open state, erase, filing, cloning, reactors.
#pragma once
#include <memory>
#include "db/dbfiler.h"
#include "gi/gi.h"
#include "rx/heap.h"

namespace AcDb {
enum OpenMode { kForRead = 0, kForWrite = 1, kForNotify = 2 };
enum SaveType { kR12Save = 0, kR13Save = 1, kR14Save = 2, kR2000Save = 3, kR2004Save = 4, kR2007Save = 5 };
} // namespace AcDb

class AcDbIdMapping;
class HostObjectImpl;

class AcDbObject : public AcGiDrawable, public AcHeapOperators {
public:
    ACRX_DECLARE_MEMBERS(AcDbObject);
    AcDbObject();
    ~AcDbObject() override;

    AcDbObjectId objectId() const;
    AcDbObjectId ownerId() const;
    virtual Acad::ErrorStatus setOwnerId(AcDbObjectId ownerId);
    void getAcDbHandle(AcDbHandle& handle) const;
    AcDbHandle handle() const;
    AcDbDatabase* database() const;

    // Ends this open. An object that is not in a database is not deleted by close.
    Acad::ErrorStatus close();
    Acad::ErrorStatus upgradeOpen();
    Acad::ErrorStatus downgradeOpen();
    Acad::ErrorStatus erase(Adesk::Boolean erasing = true);
    bool isErased() const;
    bool isReadEnabled() const;
    bool isWriteEnabled() const;
    bool isNotifyEnabled() const;
    bool isNewObject() const;

    // Guard every accessor and modifier. An object in a database that is not open the right
    // way fails loudly (hostAssertFailure); objects outside a database always pass.
    void assertReadEnabled() const;
    void assertWriteEnabled(Adesk::Boolean autoUndo = true, Adesk::Boolean recordModified = true);
    void assertNotifyEnabled() const;

    virtual Acad::ErrorStatus dwgInFields(AcDbDwgFiler* filer);
    virtual Acad::ErrorStatus dwgOutFields(AcDbDwgFiler* filer) const;
    // Copies through the class's own filing into a new instance from the class's creation function.
    AcRxObject* clone() const override;
    virtual Acad::ErrorStatus deepClone(AcDbObject* owner, AcDbObject*& clonedObject, AcDbIdMapping& idMap,
                                        Adesk::Boolean isPrimary = true) const;
    virtual Acad::ErrorStatus subErase(Adesk::Boolean erasing);
    virtual Acad::ErrorStatus subOpen(AcDb::OpenMode mode);
    virtual Acad::ErrorStatus subClose();
    Adesk::Boolean worldDraw(AcGiWorldDraw* mode) override;

    void addPersistentReactor(AcDbObjectId reactorId);
    Acad::ErrorStatus removePersistentReactor(AcDbObjectId reactorId);
    AcDbObjectIdArray getPersistentReactors() const;
    AcDbObjectId extensionDictionary() const;

    // Host side: the database's bookkeeping of this object.
    HostObjectImpl* impl() const { return m_pImpl.get(); }

private:
    std::unique_ptr<HostObjectImpl> m_pImpl;
};

// Maps original ids to their clones during deep cloning.
class AcDbIdMapping {
public:
    AcDbIdMapping();
    ~AcDbIdMapping();
    void assign(const AcDbObjectId& key, const AcDbObjectId& value);
    bool compute(const AcDbObjectId& key, AcDbObjectId& value) const;
    AcDbDatabase* destDb() const;
    void setDestDb(AcDbDatabase* db);

private:
    struct Impl;
    std::unique_ptr<Impl> m_pImpl;
};

// Called when an assert fails. Prints the reason on standard error and aborts; tests can use
// death tests on it.
[[noreturn]] void hostAssertFailure(const char* what, const AcDbObject* object);
