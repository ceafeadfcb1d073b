// Object identifiers and persistent handles.
#pragma once
#include <string>
#include "ge/gearrays.h"
#include "rx/adesk.h"

class AcDbDatabase;
class AcDbStub;
class AcRxClass;

// A persistent handle: unique within a database, kept in the drawing file. 0 is the null handle.
class AcDbHandle {
public:
    AcDbHandle() = default;
    explicit AcDbHandle(Adesk::UInt64 value) : m_value(value) {}
    bool isNull() const { return m_value == 0; }
    Adesk::UInt64 value() const { return m_value; }
    std::string asHex() const; // upper-case hexadecimal, no prefix
    static bool fromHex(const std::string& text, AcDbHandle& out);
    bool operator==(const AcDbHandle& h) const { return m_value == h.m_value; }
    bool operator!=(const AcDbHandle& h) const { return m_value != h.m_value; }
    bool operator<(const AcDbHandle& h) const { return m_value < h.m_value; }

private:
    Adesk::UInt64 m_value = 0;
};

// Identifies an object of an open database for the life of the session; refers to the
// database's entry for the object (a stub), never to the object itself.
class AcDbObjectId {
public:
    AcDbObjectId() = default;
    static const AcDbObjectId kNull;
    bool isNull() const { return m_pStub == nullptr; }
    void setNull() { m_pStub = nullptr; }
    bool isValid() const; // refers to an entry that holds or held an object
    bool isErased() const;
    AcDbHandle handle() const;
    AcDbDatabase* database() const;
    AcRxClass* objectClass() const; // null when the entry holds no object
    bool operator==(const AcDbObjectId& id) const { return m_pStub == id.m_pStub; }
    bool operator!=(const AcDbObjectId& id) const { return m_pStub != id.m_pStub; }
    bool operator<(const AcDbObjectId& id) const { return m_pStub < id.m_pStub; }

    // Host side: ids are made by the database.
    explicit AcDbObjectId(AcDbStub* stub) : m_pStub(stub) {}
    AcDbStub* stub() const { return m_pStub; }

private:
    AcDbStub* m_pStub = nullptr;
};

using AcDbObjectIdArray = AcArray<AcDbObjectId>;
using AcDbVoidPtrArray = AcArray<void*>;
