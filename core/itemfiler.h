// A filer of the module's own that keeps in memory, in order, the items written to it and reads
// them back in the same order. The module files a proxy out through it to reach the proxy's
// data (the host's API gives no other way), then reads that record with its class's reader.
#pragma once
#include <cstddef>
#include <string>
#include <vector>

#include "db/dbfiler.h"

class NyItemFiler : public AcDbDwgFiler {
public:
    // Ids are those of `pDb`, the database of the object filed out (may be null).
    explicit NyItemFiler(AcDbDatabase* pDb);
    ~NyItemFiler() override;

    Acad::ErrorStatus filerStatus() const override { return m_status; }
    AcDb::FilerType filerType() const override { return AcDb::kFileFiler; }
    void setFilerStatus(Acad::ErrorStatus status) override { m_status = status; }
    void resetFilerStatus() override { m_status = Acad::eOk; }
    AcDbDatabase* database() const override { return m_pDb; }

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

private:
    enum class Kind {
        kInt8,
        kInt16,
        kInt32,
        kInt64,
        kUInt8,
        kUInt16,
        kUInt32,
        kUInt64,
        kBool,
        kBoolean,
        kDouble,
        kString,
        kBytes,
        kHandle,
        kSoftPointer,
        kHardPointer,
        kSoftOwnership,
        kHardOwnership,
        kPoint2d,
        kPoint3d,
        kVector3d,
    };
    // One item: integers of every width in `iValue`, doubles and coordinates in `adValue`.
    struct Item {
        Item(Kind k, Adesk::UInt64 i = 0) : kind(k), iValue(i) {}
        Kind kind;
        Adesk::UInt64 iValue;
        double adValue[3] = {0.0, 0.0, 0.0};
        std::u16string strText;
        std::vector<Adesk::UInt8> bytes;
        AcDbHandle handle;
        AcDbObjectId id;
    };

    Acad::ErrorStatus Put(Item item);
    Acad::ErrorStatus PutId(Kind kind, const AcDbObjectId& value);
    // The next item when it is of `kind`; otherwise the filer fails (end of file past the last
    // item, improperly read for another kind) and answers null.
    const Item* Next(Kind kind);
    template <typename T>
    Acad::ErrorStatus ReadInteger(Kind kind, T* value);
    Acad::ErrorStatus ReadId(Kind kind, AcDbObjectId* value);

    AcDbDatabase* m_pDb;
    Acad::ErrorStatus m_status = Acad::eOk;
    std::vector<Item> m_items;
    std::size_t m_iNext = 0;
};
