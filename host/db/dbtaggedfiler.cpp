// Tagged record filer: every item is a one-byte type tag and a little-endian payload.
#include "db/dbtaggedfiler.h"

#include <cstring>

#include "db/dbdatabase.h"
#include "rx/heap.h"

namespace {

// Encodes values into a byte buffer as tagged items and decodes them again, either from the
// filer's own bytes or from a caller's. Typed writes append a tag and payload to m_bytes, then
// rebind the reader m_in, because the vector may have moved. Typed reads check the tag and length
// at m_in before moving it, so a failed item leaves the position on its tag. The first failure
// stays in m_status and m_failure, and later item reads fail until the status is reset. The free
// functions at the end reach the same filer through the general filer interface, and AcDbFilerItem
// decodes payloads that were copied out.
constexpr std::size_t kCountSize = 4;
constexpr std::size_t kTagSize = 1;

// This is a range test, so it relies on the item types being numbered without gaps from kItemInt8
// to kItemVector3d.
bool isKnownTag(Adesk::UInt8 tag) { return tag >= AcDb::kItemInt8 && tag <= AcDb::kItemVector3d; }

// Fixed payload sizes; strings and byte blocks start with a 32-bit count.
std::size_t fixedPayloadSize(AcDb::FilerItemType type)
{
    switch (type) {
    case AcDb::kItemInt8:
    case AcDb::kItemUInt8:
    case AcDb::kItemBool:
        return 1;
    case AcDb::kItemInt16:
    case AcDb::kItemUInt16:
        return 2;
    case AcDb::kItemInt32:
    case AcDb::kItemUInt32:
    // For these two the 4 bytes are the count alone; readItem adds the length of the content once
    // it has read the count.
    case AcDb::kItemString:
    case AcDb::kItemBytes:
        return 4;
    case AcDb::kItemPoint2d:
        return 16;
    case AcDb::kItemPoint3d:
    case AcDb::kItemVector3d:
        return 24;
    // The 8-byte items land here: int64, uint64, double, handle and the four id types. A new item
    // type of another size needs its own case, or readItem would step to the wrong place for the
    // next tag.
    default:
        return 8;
    }
}

} // namespace

const char* AcDb::filerItemTypeName(FilerItemType type)
{
    switch (type) {
    case kItemInt8:
        return "int8";
    case kItemInt16:
        return "int16";
    case kItemInt32:
        return "int32";
    case kItemInt64:
        return "int64";
    case kItemUInt8:
        return "uint8";
    case kItemUInt16:
        return "uint16";
    case kItemUInt32:
        return "uint32";
    case kItemUInt64:
        return "uint64";
    case kItemBool:
        return "bool";
    case kItemDouble:
        return "double";
    case kItemString:
        return "string";
    case kItemBytes:
        return "bytes";
    case kItemHandle:
        return "handle";
    case kItemSoftPointerId:
        return "softPointerId";
    case kItemHardPointerId:
        return "hardPointerId";
    case kItemSoftOwnershipId:
        return "softOwnershipId";
    case kItemHardOwnershipId:
        return "hardOwnershipId";
    case kItemPoint2d:
        return "point2d";
    case kItemPoint3d:
        return "point3d";
    case kItemVector3d:
        return "vector3d";
    }
    return "unknown";
}

// Releases text returned by readString, which allocates from the same raw heap.
void acdbFree(void* p) { AcHeapOperators::freeRawMem(p); }

HostTaggedFiler::HostTaggedFiler(AcDb::FilerType type, AcDbDatabase* db) : m_type(type), m_pDb(db) {}
HostTaggedFiler::~HostTaggedFiler() = default;

void HostTaggedFiler::setFilerStatus(Acad::ErrorStatus status) { m_status = status; }

void HostTaggedFiler::resetFilerStatus()
{
    m_status = Acad::eOk;
    m_failure = HostReadFailure();
}

void HostTaggedFiler::setBuffer(std::vector<Adesk::UInt8> bytes)
{
    m_bodyOrigins.clear();
    m_bytes = std::move(bytes);
    m_viewing = false;
    rewind();
}

void HostTaggedFiler::setView(const Adesk::UInt8* data, std::size_t size)
{
    m_bodyOrigins.clear();
    m_viewing = true;
    m_in.rebind(data, size, 0);
    rewind();
}

std::vector<Adesk::UInt8> HostTaggedFiler::takeBuffer()
{
    m_bodyOrigins.clear();
    std::vector<Adesk::UInt8> out = std::move(m_bytes);
    m_bytes.clear();
    m_viewing = false;
    rewind();
    return out;
}

void HostTaggedFiler::rewind()
{
    if (m_viewing)
        m_in.rebind(m_in.data(), m_in.size(), 0);
    else
        m_in.rebind(m_bytes.data(), m_bytes.size(), 0);
    m_iItem = 0;
    resetFilerStatus();
}

void HostTaggedFiler::followBuffer()
{
    if (!m_viewing)
        m_in.rebind(m_bytes.data(), m_bytes.size(), m_in.pos());
}

Acad::ErrorStatus HostTaggedFiler::itemAppended()
{
    followBuffer();
    ++m_iWritten;
    return m_status;
}

void HostTaggedFiler::fail(Acad::ErrorStatus status, AcDb::ProblemCode code, int itemType, std::string detail)
{
    if (m_status != Acad::eOk)
        return;
    m_status = status;
    m_failure.code = code;
    m_failure.itemIndex = m_iItem;
    m_failure.itemType = itemType;
    m_failure.offset = m_in.pos();
    m_failure.detail = std::move(detail);
}

void HostTaggedFiler::markDamaged(const char* reason)
{
    if (m_status != Acad::eOk)
        return;
    // Without a reason the report names the item and the status, as for any reader that failed.
    if (reason == nullptr || reason[0] == 0)
        m_status = Acad::eDwgObjectImproperlyRead;
    else
        fail(Acad::eDwgObjectImproperlyRead, AcDb::kProblemDamagedRecord, 0, reason);
}

bool HostTaggedFiler::checkItem(AcDb::FilerItemType type, std::size_t size)
{
    if (m_status != Acad::eOk)
        return false;
    // The failure's text is built only on a failure: reading is the hot path of opening a drawing.
    Adesk::UInt8 tag = 0;
    if (!m_in.peek(tag)) {
        fail(Acad::eEndOfFile, AcDb::kProblemDamagedRecord, type, "past the end of the record");
        return false;
    }
    if (tag != type) {
        fail(Acad::eDwgObjectImproperlyRead, AcDb::kProblemDamagedRecord, type,
             "found " + (isKnownTag(tag) ? std::string(AcDb::filerItemTypeName(static_cast<AcDb::FilerItemType>(tag)))
                                         : "unknown tag " + std::to_string(tag)));
        return false;
    }
    const std::size_t left = m_in.left() - kTagSize;
    if (left < size) {
        fail(Acad::eEndOfFile, AcDb::kProblemDamagedRecord, type,
             "cut off (" + std::to_string(size) + " bytes needed, " + std::to_string(left) + " left)");
        return false;
    }
    return true;
}

bool HostTaggedFiler::readPayload(AcDb::FilerItemType type, void* out, std::size_t size)
{
    if (!checkItem(type, size)) {
        std::memset(out, 0, size);
        return false;
    }
    m_in.skip(kTagSize);
    m_in.raw(out, size);
    ++m_iItem;
    return true;
}

Acad::ErrorStatus HostTaggedFiler::put(AcDb::FilerItemType type, const void* payload, std::size_t size)
{
    HostByteWriter w(m_bytes);
    w.num(static_cast<Adesk::UInt8>(type));
    w.raw(payload, size);
    return itemAppended();
}

#define HOST_FIXED_ITEM(Name, Type, Tag)                                                                               \
    Acad::ErrorStatus HostTaggedFiler::read##Name(Type* value)                                                         \
    {                                                                                                                  \
        readPayload(Tag, value, sizeof(Type));                                                                         \
        return m_status;                                                                                               \
    }                                                                                                                  \
    Acad::ErrorStatus HostTaggedFiler::write##Name(Type value) { return put(Tag, &value, sizeof(Type)); }

// sizeof(Type) must agree with fixedPayloadSize for the same tag; otherwise readItem could not
// step over what these functions write.
HOST_FIXED_ITEM(Int8, Adesk::Int8, AcDb::kItemInt8)
HOST_FIXED_ITEM(Int16, Adesk::Int16, AcDb::kItemInt16)
HOST_FIXED_ITEM(Int32, Adesk::Int32, AcDb::kItemInt32)
HOST_FIXED_ITEM(Int64, Adesk::Int64, AcDb::kItemInt64)
HOST_FIXED_ITEM(UInt8, Adesk::UInt8, AcDb::kItemUInt8)
HOST_FIXED_ITEM(UInt16, Adesk::UInt16, AcDb::kItemUInt16)
HOST_FIXED_ITEM(UInt32, Adesk::UInt32, AcDb::kItemUInt32)
HOST_FIXED_ITEM(UInt64, Adesk::UInt64, AcDb::kItemUInt64)
HOST_FIXED_ITEM(Double, double, AcDb::kItemDouble)
#undef HOST_FIXED_ITEM

Acad::ErrorStatus HostTaggedFiler::readBool(bool* value)
{
    Adesk::UInt8 b = 0;
    if (checkItem(AcDb::kItemBool, 1) && m_in.peek(b, kTagSize) && b > 1) {
        fail(Acad::eDwgObjectImproperlyRead, AcDb::kProblemDamagedRecord, AcDb::kItemBool,
             "value " + std::to_string(b) + " is neither 0 nor 1");
        b = 0;
    }
    if (m_status == Acad::eOk) {
        m_in.skip(kTagSize + 1);
        ++m_iItem;
    }
    *value = b == 1;
    return m_status;
}

Acad::ErrorStatus HostTaggedFiler::readBoolean(Adesk::Boolean* value) { return readBool(value); }

Acad::ErrorStatus HostTaggedFiler::writeBool(bool value)
{
    const Adesk::UInt8 b = value ? 1 : 0;
    return put(AcDb::kItemBool, &b, 1);
}

Acad::ErrorStatus HostTaggedFiler::writeBoolean(Adesk::Boolean value) { return writeBool(value); }

bool HostTaggedFiler::takeStringUnits(Adesk::UInt32& units)
{
    units = 0;
    if (!checkItem(AcDb::kItemString, kCountSize) || !m_in.peek(units, kTagSize))
        return false;
    const std::size_t present = (m_in.left() - kTagSize - kCountSize) / sizeof(ACHAR);
    if (present < units) {
        fail(Acad::eEndOfFile, AcDb::kProblemDamagedRecord, AcDb::kItemString,
             "cut off (" + std::to_string(units) + " code units announced, " + std::to_string(present) + " present)");
        return false;
    }
    m_in.skip(kTagSize + kCountSize);
    ++m_iItem;
    return true;
}

Acad::ErrorStatus HostTaggedFiler::readString(ACHAR** value)
{
    *value = nullptr;
    Adesk::UInt32 units = 0;
    if (!takeStringUnits(units))
        return m_status;
    auto* text = static_cast<ACHAR*>(AcHeapOperators::allocRawMem((std::size_t(units) + 1) * sizeof(ACHAR)));
    if (text == nullptr) {
        fail(Acad::eOutOfMemory, AcDb::kProblemOutOfMemory, AcDb::kItemString, "out of memory");
        return m_status;
    }
    m_in.raw(text, units * sizeof(ACHAR));
    text[units] = 0;
    *value = text;
    return m_status;
}

Acad::ErrorStatus HostTaggedFiler::readText(std::u16string& value)
{
    value.clear();
    Adesk::UInt32 units = 0;
    if (!takeStringUnits(units))
        return m_status;
    value.resize(units);
    m_in.raw(value.data(), units * sizeof(ACHAR));
    return m_status;
}

Acad::ErrorStatus HostTaggedFiler::writeString(const ACHAR* value)
{
    std::size_t units = 0;
    if (value != nullptr)
        while (value[units] != 0)
            ++units;
    HostByteWriter w(m_bytes);
    w.num(static_cast<Adesk::UInt8>(AcDb::kItemString));
    w.text(value, units);
    return itemAppended();
}

Acad::ErrorStatus HostTaggedFiler::writeText(const std::u16string& value)
{
    HostByteWriter w(m_bytes);
    w.num(static_cast<Adesk::UInt8>(AcDb::kItemString));
    w.text(value.data(), value.size());
    return itemAppended();
}

Acad::ErrorStatus HostTaggedFiler::readBytes(void* buffer, std::size_t size)
{
    if (size > 0)
        std::memset(buffer, 0, size);
    Adesk::UInt32 stored = 0;
    if (!checkItem(AcDb::kItemBytes, kCountSize) || !m_in.peek(stored, kTagSize))
        return m_status;
    const std::size_t present = m_in.left() - kTagSize - kCountSize;
    if (stored > present) {
        fail(Acad::eEndOfFile, AcDb::kProblemDamagedRecord, AcDb::kItemBytes,
             "cut off (" + std::to_string(stored) + " bytes announced, " + std::to_string(present) + " present)");
        return m_status;
    }
    if (stored != size) {
        fail(Acad::eDwgObjectImproperlyRead, AcDb::kProblemDamagedRecord, AcDb::kItemBytes,
             "holds " + std::to_string(stored) + " bytes, " + std::to_string(size) + " wanted");
        return m_status;
    }
    m_in.skip(kTagSize + kCountSize);
    m_in.raw(buffer, size);
    ++m_iItem;
    return m_status;
}

Acad::ErrorStatus HostTaggedFiler::writeBytes(const void* buffer, std::size_t size)
{
    if (size > 0xFFFFFFFFu) {
        if (m_status == Acad::eOk) {
            m_status = Acad::eInvalidInput;
            m_failure.code = AcDb::kProblemUnwritableRecord;
            m_failure.detail = "a byte block of " + std::to_string(size) + " bytes is too long for a record";
        }
        return m_status;
    }
    HostByteWriter w(m_bytes);
    w.num(static_cast<Adesk::UInt8>(AcDb::kItemBytes));
    w.block(buffer, size);
    return itemAppended();
}

bool HostTaggedFiler::readItem(AcDb::FilerItemType& type, const Adesk::UInt8*& payload, std::size_t& size)
{
    if (m_status != Acad::eOk)
        return false;
    Adesk::UInt8 tag = 0;
    if (!m_in.peek(tag)) {
        fail(Acad::eEndOfFile, AcDb::kProblemDamagedRecord, 0, "past the end of the record");
        return false;
    }
    if (!isKnownTag(tag)) {
        fail(Acad::eDwgObjectImproperlyRead, AcDb::kProblemDamagedRecord, 0, "unknown type tag " + std::to_string(tag));
        return false;
    }
    type = static_cast<AcDb::FilerItemType>(tag);
    size = fixedPayloadSize(type);
    const std::size_t left = m_in.left() - kTagSize;
    if (left < size) {
        fail(Acad::eEndOfFile, AcDb::kProblemDamagedRecord, type, "cut off");
        return false;
    }
    if (type == AcDb::kItemString || type == AcDb::kItemBytes) {
        Adesk::UInt32 n = 0;
        m_in.peek(n, kTagSize);
        const std::size_t unit = type == AcDb::kItemString ? sizeof(ACHAR) : 1;
        if ((left - kCountSize) / unit < n) {
            fail(Acad::eEndOfFile, AcDb::kProblemDamagedRecord, type,
                 "cut off (" + std::to_string(n) + (unit == 2 ? " code units" : " bytes") + " announced)");
            return false;
        }
        size = kCountSize + n * unit;
    }
    m_in.skip(kTagSize);
    payload = m_in.here();
    m_in.skip(size);
    ++m_iItem;
    return true;
}

bool HostTaggedFiler::readItem(HostFilerItem& item)
{
    const std::size_t offset = m_in.pos();
    const Adesk::UInt8* payload = nullptr;
    std::size_t size = 0;
    if (!readItem(item.type, payload, size))
        return false;
    item.offset = offset;
    item.payload.assign(payload, payload + size);
    return true;
}

Acad::ErrorStatus HostTaggedFiler::readAcDbHandle(AcDbHandle* value)
{
    Adesk::UInt64 v = 0;
    readPayload(AcDb::kItemHandle, &v, sizeof v);
    *value = AcDbHandle(v);
    return m_status;
}

Acad::ErrorStatus HostTaggedFiler::writeAcDbHandle(const AcDbHandle& value)
{
    const Adesk::UInt64 v = value.value();
    return put(AcDb::kItemHandle, &v, sizeof v);
}

AcDbObjectId HostTaggedFiler::idFromHandle(const AcDbHandle& handle)
{
    AcDbDatabase* db = m_pDb != nullptr ? m_pDb : m_pIdDb;
    AcDbObjectId id;
    if (handle.isNull() || db == nullptr)
        return id;
    db->getAcDbObjectId(id, true, handle);
    return id;
}

Acad::ErrorStatus HostTaggedFiler::readId(AcDb::FilerItemType type, AcDbObjectId* value)
{
    Adesk::UInt64 v = 0;
    value->setNull();
    if (readPayload(type, &v, sizeof v))
        *value = idFromHandle(AcDbHandle(v));
    return m_status;
}

Acad::ErrorStatus HostTaggedFiler::writeId(AcDb::FilerItemType type, const AcDbObjectId& value)
{
    if (m_pDb == nullptr && m_pIdDb == nullptr)
        m_pIdDb = value.database();
    const Adesk::UInt64 v = value.handle().value();
    return put(type, &v, sizeof v);
}

Acad::ErrorStatus HostTaggedFiler::readSoftPointerId(AcDbObjectId* value)
{
    return readId(AcDb::kItemSoftPointerId, value);
}
Acad::ErrorStatus HostTaggedFiler::readHardPointerId(AcDbObjectId* value)
{
    return readId(AcDb::kItemHardPointerId, value);
}
Acad::ErrorStatus HostTaggedFiler::readSoftOwnershipId(AcDbObjectId* value)
{
    return readId(AcDb::kItemSoftOwnershipId, value);
}
Acad::ErrorStatus HostTaggedFiler::readHardOwnershipId(AcDbObjectId* value)
{
    return readId(AcDb::kItemHardOwnershipId, value);
}
Acad::ErrorStatus HostTaggedFiler::writeSoftPointerId(const AcDbObjectId& value)
{
    return writeId(AcDb::kItemSoftPointerId, value);
}
Acad::ErrorStatus HostTaggedFiler::writeHardPointerId(const AcDbObjectId& value)
{
    return writeId(AcDb::kItemHardPointerId, value);
}
Acad::ErrorStatus HostTaggedFiler::writeSoftOwnershipId(const AcDbObjectId& value)
{
    return writeId(AcDb::kItemSoftOwnershipId, value);
}
Acad::ErrorStatus HostTaggedFiler::writeHardOwnershipId(const AcDbObjectId& value)
{
    return writeId(AcDb::kItemHardOwnershipId, value);
}

Acad::ErrorStatus HostTaggedFiler::readPoint2d(AcGePoint2d* value)
{
    double xy[2];
    readPayload(AcDb::kItemPoint2d, xy, sizeof xy);
    value->set(xy[0], xy[1]);
    return m_status;
}

Acad::ErrorStatus HostTaggedFiler::readPoint3d(AcGePoint3d* value)
{
    double xyz[3];
    readPayload(AcDb::kItemPoint3d, xyz, sizeof xyz);
    value->set(xyz[0], xyz[1], xyz[2]);
    return m_status;
}

Acad::ErrorStatus HostTaggedFiler::readVector3d(AcGeVector3d* value)
{
    double xyz[3];
    readPayload(AcDb::kItemVector3d, xyz, sizeof xyz);
    value->set(xyz[0], xyz[1], xyz[2]);
    return m_status;
}

Acad::ErrorStatus HostTaggedFiler::writePoint2d(const AcGePoint2d& value)
{
    const double xy[2] = {value.x, value.y};
    return put(AcDb::kItemPoint2d, xy, sizeof xy);
}

Acad::ErrorStatus HostTaggedFiler::writePoint3d(const AcGePoint3d& value)
{
    const double xyz[3] = {value.x, value.y, value.z};
    return put(AcDb::kItemPoint3d, xyz, sizeof xyz);
}

Acad::ErrorStatus HostTaggedFiler::writeVector3d(const AcGeVector3d& value)
{
    const double xyz[3] = {value.x, value.y, value.z};
    return put(AcDb::kItemVector3d, xyz, sizeof xyz);
}

Acad::ErrorStatus HostTaggedFiler::writeRawItems(const Adesk::UInt8* data, std::size_t size)
{
    HostByteWriter(m_bytes).raw(data, size);
    followBuffer();
    rawItemsWritten(data, size);
    return m_status;
}

void HostTaggedFiler::rawItemsWritten(const Adesk::UInt8*, std::size_t) {}

std::size_t hostFilerBytesLeft(const AcDbDwgFiler* filer, std::size_t unknown)
{
    const auto* tagged = dynamic_cast<const HostTaggedFiler*>(filer);
    return tagged != nullptr ? tagged->bytesLeft() : unknown;
}

Acad::ErrorStatus hostMarkDamaged(AcDbDwgFiler* filer, const char* reason)
{
    if (auto* tagged = dynamic_cast<HostTaggedFiler*>(filer))
        tagged->markDamaged(reason);
    else if (filer->filerStatus() == Acad::eOk)
        filer->setFilerStatus(Acad::eDwgObjectImproperlyRead);
    return filer->filerStatus();
}

void hostNoteBodyOrigin(AcDbDwgFiler* filer, bool fromOutside)
{
    if (auto* tagged = dynamic_cast<HostTaggedFiler*>(filer))
        tagged->noteBodyOrigin(fromOutside);
}

bool hostBodyFromOutside(const AcDbDwgFiler* filer)
{
    const auto* tagged = dynamic_cast<const HostTaggedFiler*>(filer);
    return tagged == nullptr || tagged->bodyFromOutside();
}

bool HostFilerItem::get(bool& value) const
{
    Adesk::UInt8 b = 0;
    if (!fixed(AcDb::kItemBool, b))
        return false;
    value = b != 0;
    return true;
}

bool HostFilerItem::get(std::u16string& value) const
{
    HostByteReader r(payload);
    return type == AcDb::kItemString && r.text(value);
}

namespace {

// The coordinates of a point or vector item of the wanted type.
bool coordinatesOf(const HostFilerItem& item, AcDb::FilerItemType wanted, double* xyz, std::size_t count)
{
    return item.type == wanted && HostByteReader(item.payload).raw(xyz, count * sizeof(double));
}

template <typename T>
bool threeCoordinatesOf(const HostFilerItem& item, AcDb::FilerItemType wanted, T& value)
{
    double xyz[3];
    if (!coordinatesOf(item, wanted, xyz, 3))
        return false;
    value.set(xyz[0], xyz[1], xyz[2]);
    return true;
}

} // namespace

bool HostFilerItem::get(AcGePoint2d& value) const
{
    double xy[2];
    if (!coordinatesOf(*this, AcDb::kItemPoint2d, xy, 2))
        return false;
    value.set(xy[0], xy[1]);
    return true;
}

bool HostFilerItem::get(AcGePoint3d& value) const { return threeCoordinatesOf(*this, AcDb::kItemPoint3d, value); }
bool HostFilerItem::get(AcGeVector3d& value) const { return threeCoordinatesOf(*this, AcDb::kItemVector3d, value); }

bool HostFilerItem::getHandle(Adesk::UInt64& value) const
{
    switch (type) {
    case AcDb::kItemHandle:
    case AcDb::kItemSoftPointerId:
    case AcDb::kItemHardPointerId:
    case AcDb::kItemSoftOwnershipId:
    case AcDb::kItemHardOwnershipId:
        return HostByteReader(payload).peek(value);
    default:
        return false;
    }
}

bool HostFilerItem::getBlock(const Adesk::UInt8*& data, std::size_t& size) const
{
    HostByteReader r(payload);
    return type == AcDb::kItemBytes && r.block(data, size);
}

HostReadFailure hostDecodeTaggedRecord(const std::vector<Adesk::UInt8>& record, std::vector<HostFilerItem>& items)
{
    items.clear();
    HostTaggedFiler filer(AcDb::kMemoryFiler, nullptr);
    filer.setView(record.data(), record.size());
    while (!filer.atEnd()) {
        HostFilerItem item;
        if (!filer.readItem(item))
            return filer.readFailure();
        items.push_back(std::move(item));
    }
    return HostReadFailure();
}
