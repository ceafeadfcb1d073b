// Host-side bookkeeping of the database: object table entries (stubs), per-object state and the
// database's own state. Private to host/db.
#pragma once
#include <map>
#include <memory>
#include <string>
#include <vector>
#include <new>
#include "db/dbdatabase.h"
#include "rx/heap.h"

// Stubs and objects' records are made by the hundred thousand on an open: they come from the
// host's heap, whose pages are large, and do not count as the tests' raw memory.
struct HostHeapBlocks {
    static void* operator new(std::size_t size)
    {
        if (void* p = hostHeapAllocate(size))
            return p;
        throw std::bad_alloc();
    }
    static void operator delete(void* p) { hostHeapRelease(p); }
};

// One entry of a database's object table. An id points at its stub; the stub outlives the
// object's erasure and holds no object while it is only reserved (a handle seen in a reference
// before its record, or one that points nowhere).
class AcDbStub : public HostHeapBlocks {
public:
    AcDbHandle handle;
    AcDbObject* object = nullptr;
    AcDbDatabase* database = nullptr;
    bool erased = false;
    int readers = 0;
    bool writer = false;
    int notifiers = 0;

    bool isOpen() const { return readers > 0 || writer || notifiers > 0; }
};

class HostObjectImpl : public HostHeapBlocks {
public:
    AcDbStub* stub = nullptr; // null while the object is not in a database
    AcDbObjectId owner;
    std::vector<AcDbObjectId> reactors;
    bool isNew = false;
};

// The header variables of a drawing, as a new drawing has them: a file that does not set one
// leaves it so.
struct HostHeaderVariables {
    int lunits = 2;
    int luprec = 4;
    int insunits = 1;
    std::vector<Adesk::UInt8> extra; // variables this host does not know, kept as read
};

class HostDatabaseImpl {
public:
    // The layers of a new drawing.
    static std::map<std::u16string, Adesk::UInt16> defaultLayers() { return {{u"0", 7}}; }

    explicit HostDatabaseImpl(AcDbDatabase* db) : self(db) {}

    AcDbStub* findStub(Adesk::UInt64 handle) const;
    AcDbStub* reserveStub(Adesk::UInt64 handle);
    // An entry under a handle of its own, for a new object.
    AcDbStub* reserveNewStub();
    // Puts the object into the entry: the object belongs to the database from now on.
    void attach(AcDbStub* stub, AcDbObject* obj);
    // Deletes every object and entry (before reading a file into the database).
    void clear();

    AcDbDatabase* self;
    std::map<Adesk::UInt64, std::unique_ptr<AcDbStub>> stubs; // by handle
    Adesk::UInt64 nextHandle = 1;
    AcDbObjectId blockTable;
    AcDbObjectId modelSpace;
    AcDbObjectId namedObjects;
    AcDbObjectId groups;
    AcDbObjectId textStyles;
    HostHeaderVariables header;
    std::u16string fileName;
    std::map<std::u16string, Adesk::UInt16> layers = defaultLayers();
};

// Lets host code read an object that nobody opened (saving, lookups inside the database):
// counts as one reader while it lives, unless the object is readable already.
class HostReadAccess {
public:
    explicit HostReadAccess(const AcDbObject* obj);
    ~HostReadAccess();
    HostReadAccess(const HostReadAccess&) = delete;
    HostReadAccess& operator=(const HostReadAccess&) = delete;

private:
    AcDbStub* m_pStub = nullptr;
};

// The same for writing (the file reader fills new objects with it).
class HostWriteAccess {
public:
    explicit HostWriteAccess(AcDbObject* obj);
    ~HostWriteAccess();
    HostWriteAccess(const HostWriteAccess&) = delete;
    HostWriteAccess& operator=(const HostWriteAccess&) = delete;

private:
    AcDbStub* m_pStub = nullptr;
};

// Sets an object's owner without the open-for-write check of setOwnerId (owners link their
// children whatever the child's open state).
void hostSetOwner(AcDbObject* obj, AcDbObjectId owner);
// The object behind an id without opening it (null when there is none).
AcDbObject* hostObjectOf(AcDbObjectId id);

// Reads a text item into a wide string, releasing the host's copy.
Acad::ErrorStatus hostReadText(AcDbDwgFiler* filer, std::u16string& out);
// The same whole, NUL characters included, where the filer is the host's own (another's
// strings end at the first NUL); and written so.
Acad::ErrorStatus hostReadWholeText(AcDbDwgFiler* filer, std::u16string& out);
Acad::ErrorStatus hostWriteWholeText(AcDbDwgFiler* filer, const std::u16string& text);
// Reads a count of elements that follow; counts are 32-bit unsigned. With `minItemBytes`, the
// size of the smallest element as filed, a count the record cannot hold marks it damaged (and
// answers 0), so that a damaged count never drives a huge allocation.
Acad::ErrorStatus hostReadCount(AcDbDwgFiler* filer, Adesk::UInt32& count, std::size_t minItemBytes = 0);

// A short name for an error status ("eWasOpenedForRead").
const char* hostErrorStatusName(Acad::ErrorStatus es);
