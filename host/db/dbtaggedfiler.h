// Filers over a byte buffer of tagged items: the memory filer, the copy filer and the record
// filer of the drawing file all store items this way.
#pragma once
#include <string>
#include <vector>
#include "db/dbfiler.h"

class AcDbTaggedFiler : public AcDbDwgFiler {
public:
    AcDbTaggedFiler(AcDb::FilerType type, AcDbDatabase* db);
    ~AcDbTaggedFiler() override;

    Acad::ErrorStatus filerStatus() const override { return m_status; }
    AcDb::FilerType filerType() const override { return m_type; }
    void setFilerStatus(Acad::ErrorStatus status) override;
    void resetFilerStatus() override;
    AcDbDatabase* database() const override { return m_pDb; }

    // The bytes written so far (or being read), the read position, and a rewind for reading
    // back what was written.
    const std::vector<Adesk::UInt8>& buffer() const { return m_bytes; }
    void setBuffer(std::vector<Adesk::UInt8> bytes);
    // Gives the buffer back to the caller (the filer is left empty).
    std::vector<Adesk::UInt8> takeBuffer();
    void rewind();
    std::size_t position() const { return m_pos; }
    bool atEnd() const { return m_pos >= m_bytes.size(); }
    // Zero-based index of the next item to read, and after a failure a one-line description of
    // the first failing item ("item 4 (int32): found double").
    int itemIndex() const { return m_iItem; }
    const std::string& failure() const { return m_failure; }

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
    // Ids are stored as handles; reading resolves a handle in the filer's database (an entry
    // is reserved for a handle not seen yet, so forward references work).
    virtual AcDbObjectId idFromHandle(const AcDbHandle& handle);

private:
    // Checks the next item's tag and that `size` payload bytes follow, and moves past the tag.
    // A failure is recorded (the first one only) and answers false.
    bool beginItem(AcDb::FilerItemType type, std::size_t size);
    void fail(Acad::ErrorStatus status, const std::string& what);
    bool readPayload(AcDb::FilerItemType type, void* out, std::size_t size);
    Acad::ErrorStatus put(AcDb::FilerItemType type, const void* payload, std::size_t size);
    Acad::ErrorStatus readId(AcDb::FilerItemType type, AcDbObjectId* value);
    Acad::ErrorStatus writeId(AcDb::FilerItemType type, const AcDbObjectId& value);

    AcDb::FilerType m_type;
    AcDbDatabase* m_pDb;
    AcDbDatabase* m_pIdDb = nullptr;   // without m_pDb: the database of the ids written
    Acad::ErrorStatus m_status = Acad::eOk;
    std::vector<Adesk::UInt8> m_bytes;
    std::size_t m_pos = 0;
    int m_iItem = 0;
    std::string m_failure;
};

// The filer that tests and cloning use.
class AcDbMemoryFiler : public AcDbTaggedFiler {
public:
    explicit AcDbMemoryFiler(AcDbDatabase* db = nullptr, AcDb::FilerType type = AcDb::kMemoryFiler)
        : AcDbTaggedFiler(type, db) {}
};

// One decoded item of a tagged record (for dump and audit).
struct AcDbFilerItem {
    AcDb::FilerItemType type;
    std::size_t offset;          // of the tag within the record
    std::vector<Adesk::UInt8> payload;
};
// Splits a record into its items; false (with the items before the fault) for a damaged record.
bool acdbDecodeTaggedRecord(const std::vector<Adesk::UInt8>& record, std::vector<AcDbFilerItem>& items,
                            std::string& error);
