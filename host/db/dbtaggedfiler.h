// Filers over a byte buffer of tagged items: the memory filer, the copy filer and the record
// filer of the drawing file all store items this way.
#pragma once
#include <map>
#include <string>
#include <vector>
#include "db/dbbytes.h"
#include "db/dbfiler.h"
#include "db/dbproblem.h"

struct HostFilerItem;

class HostTaggedFiler : public AcDbDwgFiler {
public:
    HostTaggedFiler(AcDb::FilerType type, AcDbDatabase* db);
    ~HostTaggedFiler() override;

    Acad::ErrorStatus filerStatus() const override { return m_status; }
    AcDb::FilerType filerType() const override { return m_type; }
    void setFilerStatus(Acad::ErrorStatus status) override;
    void resetFilerStatus() override;
    AcDbDatabase* database() const override { return m_pDb; }

    // The bytes written so far (or handed over with setBuffer), the read position, and a rewind
    // for reading back what was written.
    const std::vector<Adesk::UInt8>& buffer() const { return m_bytes; }
    void setBuffer(std::vector<Adesk::UInt8> bytes);
    // Reads a record where it lies, without a copy: the caller keeps the bytes alive and
    // unchanged until the filer is done with them (or is given other bytes).
    void setView(const Adesk::UInt8* data, std::size_t size);
    // Gives the buffer back to the caller (the filer is left empty).
    std::vector<Adesk::UInt8> takeBuffer();
    void rewind();
    std::size_t position() const { return m_in.pos(); }
    std::size_t bytesLeft() const { return m_in.left(); }
    bool atEnd() const { return m_in.atEnd(); }
    // Zero-based index of the next item to read, and after a failure the first failing item:
    // as fields, and as one line ("item 4 (int32): found double").
    int itemIndex() const { return m_iItem; }
    const HostReadFailure& readFailure() const { return m_failure; }
    std::string failure() const { return m_failure.text(); }

    // Reads the next item whatever its type: the payload is seen where it lies (valid while the
    // bytes being read are). Fails as the typed reads do, the detail saying what is wrong with
    // the item ("unknown type tag 99", "cut off").
    bool readItem(AcDb::FilerItemType& type, const Adesk::UInt8*& payload, std::size_t& size);
    // The same with the payload copied, and where the item's tag lies.
    bool readItem(HostFilerItem& item);
    // Marks the record being read as damaged, with a reason when there is one; the first failure
    // is kept.
    void markDamaged(const char* reason);
    // The origins of the bodies written, by the offset of their block (hostNoteBodyOrigin).
    void noteBodyOrigin(bool fromOutside) { m_bodyOrigins[m_bytes.size()] = fromOutside; }
    bool bodyFromOutside() const
    {
        const auto it = m_bodyOrigins.find(m_in.pos());
        return it == m_bodyOrigins.end() || it->second;
    }

    Acad::ErrorStatus readInt8(Adesk::Int8* value) override;
    Acad::ErrorStatus readInt16(Adesk::Int16* value) override;
    Acad::ErrorStatus readInt32(Adesk::Int32* value) override;
    Acad::ErrorStatus readInt64(Adesk::Int64* value) override;
    Acad::ErrorStatus readUInt8(Adesk::UInt8* value) override;
    Acad::ErrorStatus readUInt16(Adesk::UInt16* value) override;
    Acad::ErrorStatus readUInt32(Adesk::UInt32* value) override;
    Acad::ErrorStatus readUInt64(Adesk::UInt64* value) override;
    Acad::ErrorStatus readBool(bool* value) override;
    Acad::ErrorStatus readBoolean(Adesk::Boolean* value) override;
    Acad::ErrorStatus readDouble(double* value) override;
    Acad::ErrorStatus readString(ACHAR** value) override;
    // A string item whole, NUL characters included (readString's C string ends at the first one):
    // the host's own reading of names that must stay apart as they were filed.
    Acad::ErrorStatus readText(std::u16string& value);
    Acad::ErrorStatus readBytes(void* buffer, std::size_t size) override;
    Acad::ErrorStatus readAcDbHandle(AcDbHandle* value) override;
    Acad::ErrorStatus readSoftPointerId(AcDbObjectId* value) override;
    Acad::ErrorStatus readHardPointerId(AcDbObjectId* value) override;
    Acad::ErrorStatus readSoftOwnershipId(AcDbObjectId* value) override;
    Acad::ErrorStatus readHardOwnershipId(AcDbObjectId* value) override;
    Acad::ErrorStatus readPoint2d(AcGePoint2d* value) override;
    Acad::ErrorStatus readPoint3d(AcGePoint3d* value) override;
    Acad::ErrorStatus readVector3d(AcGeVector3d* value) override;

    Acad::ErrorStatus writeInt8(Adesk::Int8 value) override;
    Acad::ErrorStatus writeInt16(Adesk::Int16 value) override;
    Acad::ErrorStatus writeInt32(Adesk::Int32 value) override;
    Acad::ErrorStatus writeInt64(Adesk::Int64 value) override;
    Acad::ErrorStatus writeUInt8(Adesk::UInt8 value) override;
    Acad::ErrorStatus writeUInt16(Adesk::UInt16 value) override;
    Acad::ErrorStatus writeUInt32(Adesk::UInt32 value) override;
    Acad::ErrorStatus writeUInt64(Adesk::UInt64 value) override;
    Acad::ErrorStatus writeBool(bool value) override;
    Acad::ErrorStatus writeBoolean(Adesk::Boolean value) override;
    Acad::ErrorStatus writeDouble(double value) override;
    Acad::ErrorStatus writeString(const ACHAR* value) override;
    Acad::ErrorStatus writeText(const std::u16string& value);
    Acad::ErrorStatus writeBytes(const void* buffer, std::size_t size) override;
    Acad::ErrorStatus writeAcDbHandle(const AcDbHandle& value) override;
    Acad::ErrorStatus writeSoftPointerId(const AcDbObjectId& value) override;
    Acad::ErrorStatus writeHardPointerId(const AcDbObjectId& value) override;
    Acad::ErrorStatus writeSoftOwnershipId(const AcDbObjectId& value) override;
    Acad::ErrorStatus writeHardOwnershipId(const AcDbObjectId& value) override;
    Acad::ErrorStatus writePoint2d(const AcGePoint2d& value) override;
    Acad::ErrorStatus writePoint3d(const AcGePoint3d& value) override;
    Acad::ErrorStatus writeVector3d(const AcGeVector3d& value) override;
    // Appends items that are already encoded (a proxy writing back the bytes it keeps).
    Acad::ErrorStatus writeRawItems(const Adesk::UInt8* data, std::size_t size);

protected:
    // How many items were written, the raw ones counted only by filers that look into them.
    int itemsWritten() const { return m_iWritten; }
    void countWritten(int items) { m_iWritten += items; }
    // Offered the raw items just appended (by writeRawItems); the tagged filer passes them by.
    virtual void rawItemsWritten(const Adesk::UInt8* data, std::size_t size);
    // Ids are stored as handles; reading resolves a handle in the filer's database (an entry
    // is reserved for a handle not seen yet, so forward references work).
    virtual AcDbObjectId idFromHandle(const AcDbHandle& handle);

private:
    // Checks the next item's tag and that `size` payload bytes follow its tag; nothing moves.
    // A failure is recorded (the first one only) and answers false.
    bool checkItem(AcDb::FilerItemType type, std::size_t size);
    // Steps past a string item's tag and count, its code units (all present) next; false on failure.
    bool takeStringUnits(Adesk::UInt32& units);
    void fail(Acad::ErrorStatus status, AcDb::ProblemCode code, int itemType, std::string detail);
    // After writing into the filer's own bytes, which may have moved.
    void followBuffer();
    Acad::ErrorStatus itemAppended();
    bool readPayload(AcDb::FilerItemType type, void* out, std::size_t size);
    Acad::ErrorStatus put(AcDb::FilerItemType type, const void* payload, std::size_t size);
    Acad::ErrorStatus readId(AcDb::FilerItemType type, AcDbObjectId* value);
    Acad::ErrorStatus writeId(AcDb::FilerItemType type, const AcDbObjectId& value);

    AcDb::FilerType m_type;
    AcDbDatabase* m_pDb;
    AcDbDatabase* m_pIdDb = nullptr; // without m_pDb: the database of the ids written
    Acad::ErrorStatus m_status = Acad::eOk;
    std::vector<Adesk::UInt8> m_bytes;
    HostByteReader m_in; // over m_bytes, or over a caller's bytes (setView)
    bool m_viewing = false;
    int m_iItem = 0;
    int m_iWritten = 0;
    HostReadFailure m_failure;
    std::map<std::size_t, bool> m_bodyOrigins;
};

// The filer that tests and cloning use.
class HostMemoryFiler : public HostTaggedFiler {
public:
    explicit HostMemoryFiler(AcDbDatabase* db = nullptr, AcDb::FilerType type = AcDb::kMemoryFiler)
        : HostTaggedFiler(type, db)
    {
    }
};

// One decoded item of a tagged record (for dump and diff), with its value read by type.
struct HostFilerItem {
    AcDb::FilerItemType type;
    std::size_t offset; // of the tag within the record
    std::vector<Adesk::UInt8> payload;

    // The value of an item of the matching type (an int32 item for Adesk::Int32, ...); false,
    // with the value left as it was, for an item of another type.
    bool get(Adesk::Int8& value) const { return fixed(AcDb::kItemInt8, value); }
    bool get(Adesk::Int16& value) const { return fixed(AcDb::kItemInt16, value); }
    bool get(Adesk::Int32& value) const { return fixed(AcDb::kItemInt32, value); }
    bool get(Adesk::Int64& value) const { return fixed(AcDb::kItemInt64, value); }
    bool get(Adesk::UInt8& value) const { return fixed(AcDb::kItemUInt8, value); }
    bool get(Adesk::UInt16& value) const { return fixed(AcDb::kItemUInt16, value); }
    bool get(Adesk::UInt32& value) const { return fixed(AcDb::kItemUInt32, value); }
    bool get(Adesk::UInt64& value) const { return fixed(AcDb::kItemUInt64, value); }
    bool get(double& value) const { return fixed(AcDb::kItemDouble, value); }
    bool get(bool& value) const;           // any byte other than 0 is true
    bool get(std::u16string& value) const; // string items
    bool get(AcGePoint2d& value) const;
    bool get(AcGePoint3d& value) const; // point3d items
    bool get(AcGeVector3d& value) const;
    // The handle of a handle item or of any of the four id items.
    bool getHandle(Adesk::UInt64& value) const;
    // The block of a bytes item, without its count, where it lies in the payload.
    bool getBlock(const Adesk::UInt8*& data, std::size_t& size) const;

private:
    template <typename T>
    bool fixed(AcDb::FilerItemType wanted, T& value) const
    {
        return type == wanted && HostByteReader(payload).peek(value);
    }
};
// Splits a record into its items; for a damaged record, the items before the fault and the
// failed read (placedText() names the item by its byte).
HostReadFailure hostDecodeTaggedRecord(const std::vector<Adesk::UInt8>& record, std::vector<HostFilerItem>& items);
