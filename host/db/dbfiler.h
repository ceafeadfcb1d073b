// The record filer: typed items, each stored with a one-byte type tag.
#pragma once
#include <cstddef>
#include <cstdint>
#include "db/dbid.h"
#include "ge/gepnt2d.h"
#include "ge/gepnt3d.h"

namespace AcDb {
enum FilerType {
    kFileFiler = 0, // reading or writing a drawing file
    kCopyFiler = 1, // cloning
    kUndoFiler = 2,
    kBagFiler = 3,
    kIdXlateFiler = 4,
    kPageFiler = 5,
    kDeepCloneFiler = 6,
    kIdFiler = 7,
    kPurgeFiler = 8,
    kWblockCloneFiler = 9,
    kMemoryFiler = 10, // this host's in-memory filer (tests)
};

// The tag written before every item. Values are part of the drawing-file format.
enum FilerItemType : Adesk::UInt8 {
    kItemInt8 = 1,
    kItemInt16 = 2,
    kItemInt32 = 3,
    kItemInt64 = 4,
    kItemUInt8 = 5,
    kItemUInt16 = 6,
    kItemUInt32 = 7,
    kItemUInt64 = 8,
    kItemBool = 9,
    kItemDouble = 10,
    kItemString = 11, // UTF-16LE code units
    kItemBytes = 12,  // raw byte block
    kItemHandle = 13,
    kItemSoftPointerId = 14,
    kItemHardPointerId = 15,
    kItemSoftOwnershipId = 16,
    kItemHardOwnershipId = 17,
    kItemPoint2d = 18,
    kItemPoint3d = 19,
    kItemVector3d = 20,
};
const char* filerItemTypeName(FilerItemType type); // "int32", "softPointerId", ...
} // namespace AcDb

class AcDbDwgFiler {
public:
    virtual ~AcDbDwgFiler() = default;
    virtual Acad::ErrorStatus filerStatus() const = 0;
    virtual AcDb::FilerType filerType() const = 0;
    virtual void setFilerStatus(Acad::ErrorStatus status) = 0;
    virtual void resetFilerStatus() = 0;
    // The database that ids are resolved in; may be null for a filer used outside a database.
    virtual AcDbDatabase* database() const = 0;

    virtual Acad::ErrorStatus readInt8(Adesk::Int8* value) = 0;
    virtual Acad::ErrorStatus readInt16(Adesk::Int16* value) = 0;
    virtual Acad::ErrorStatus readInt32(Adesk::Int32* value) = 0;
    virtual Acad::ErrorStatus readInt64(Adesk::Int64* value) = 0;
    virtual Acad::ErrorStatus readUInt8(Adesk::UInt8* value) = 0;
    virtual Acad::ErrorStatus readUInt16(Adesk::UInt16* value) = 0;
    virtual Acad::ErrorStatus readUInt32(Adesk::UInt32* value) = 0;
    virtual Acad::ErrorStatus readUInt64(Adesk::UInt64* value) = 0;
    virtual Acad::ErrorStatus readBool(bool* value) = 0;
    virtual Acad::ErrorStatus readBoolean(Adesk::Boolean* value) = 0;
    virtual Acad::ErrorStatus readDouble(double* value) = 0;
    // The text is allocated by the host; release it with acdbFree. On failure *value is null.
    virtual Acad::ErrorStatus readString(ACHAR** value) = 0;
    // Reads a raw byte block of exactly `size` bytes (a block of another size is an error).
    virtual Acad::ErrorStatus readBytes(void* buffer, std::size_t size) = 0;
    virtual Acad::ErrorStatus readAcDbHandle(AcDbHandle* value) = 0;
    virtual Acad::ErrorStatus readSoftPointerId(AcDbObjectId* value) = 0;
    virtual Acad::ErrorStatus readHardPointerId(AcDbObjectId* value) = 0;
    virtual Acad::ErrorStatus readSoftOwnershipId(AcDbObjectId* value) = 0;
    virtual Acad::ErrorStatus readHardOwnershipId(AcDbObjectId* value) = 0;
    virtual Acad::ErrorStatus readPoint2d(AcGePoint2d* value) = 0;
    virtual Acad::ErrorStatus readPoint3d(AcGePoint3d* value) = 0;
    virtual Acad::ErrorStatus readVector3d(AcGeVector3d* value) = 0;

    virtual Acad::ErrorStatus writeInt8(Adesk::Int8 value) = 0;
    virtual Acad::ErrorStatus writeInt16(Adesk::Int16 value) = 0;
    virtual Acad::ErrorStatus writeInt32(Adesk::Int32 value) = 0;
    virtual Acad::ErrorStatus writeInt64(Adesk::Int64 value) = 0;
    virtual Acad::ErrorStatus writeUInt8(Adesk::UInt8 value) = 0;
    virtual Acad::ErrorStatus writeUInt16(Adesk::UInt16 value) = 0;
    virtual Acad::ErrorStatus writeUInt32(Adesk::UInt32 value) = 0;
    virtual Acad::ErrorStatus writeUInt64(Adesk::UInt64 value) = 0;
    virtual Acad::ErrorStatus writeBool(bool value) = 0;
    virtual Acad::ErrorStatus writeBoolean(Adesk::Boolean value) = 0;
    virtual Acad::ErrorStatus writeDouble(double value) = 0;
    virtual Acad::ErrorStatus writeString(const ACHAR* value) = 0; // null writes ""
    virtual Acad::ErrorStatus writeBytes(const void* buffer, std::size_t size) = 0;
    virtual Acad::ErrorStatus writeAcDbHandle(const AcDbHandle& value) = 0;
    virtual Acad::ErrorStatus writeSoftPointerId(const AcDbObjectId& value) = 0;
    virtual Acad::ErrorStatus writeHardPointerId(const AcDbObjectId& value) = 0;
    virtual Acad::ErrorStatus writeSoftOwnershipId(const AcDbObjectId& value) = 0;
    virtual Acad::ErrorStatus writeHardOwnershipId(const AcDbObjectId& value) = 0;
    virtual Acad::ErrorStatus writePoint2d(const AcGePoint2d& value) = 0;
    virtual Acad::ErrorStatus writePoint3d(const AcGePoint3d& value) = 0;
    virtual Acad::ErrorStatus writeVector3d(const AcGeVector3d& value) = 0;
};

// Releases memory the host allocated for the caller (texts read by a filer).
void acdbFree(void* p);

// What reads may still take from the record being read: the bytes left in a filer that reads
// from memory, `unknown` for a filer that cannot tell. Readers check counts against it, so
// that a damaged count never drives a huge allocation.
std::size_t hostFilerBytesLeft(const AcDbDwgFiler* filer, std::size_t unknown = SIZE_MAX);
// Marks the record being read as damaged (eDwgObjectImproperlyRead), with a reason for the
// drawing's report when there is one; a failure the filer saw first is kept. Answers the
// filer's status.
Acad::ErrorStatus hostMarkDamaged(AcDbDwgFiler* filer, const char* reason = nullptr);
// Beside the bytes of an in-memory copy, never in them: whether the solid body whose block
// starts here was read from outside this process, so that the copy's body is treated as its
// source's is. A body whose origin was not noted counts as from outside.
void hostNoteBodyOrigin(AcDbDwgFiler* filer, bool fromOutside);
bool hostBodyFromOutside(const AcDbDwgFiler* filer);
