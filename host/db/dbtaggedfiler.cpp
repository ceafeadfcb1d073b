// Tagged record filer: every item is a one-byte type tag and a little-endian payload.
#include "db/dbtaggedfiler.h"

#include <cstring>

#include "db/dbdatabase.h"
#include "rx/heap.h"

namespace {

// The host is little-endian (x86-64, AArch64); payloads are stored as they lie in memory.
static_assert(sizeof(double) == 8, "doubles must be IEEE 754 binary64");

constexpr std::size_t kCountSize = 4;

std::string itemLabel(int index, AcDb::FilerItemType type)
{
    return "item " + std::to_string(index) + " (" + AcDb::filerItemTypeName(type) + ")";
}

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
    case AcDb::kItemString:
    case AcDb::kItemBytes:
        return 4;
    case AcDb::kItemPoint2d:
        return 16;
    case AcDb::kItemPoint3d:
    case AcDb::kItemVector3d:
        return 24;
    default:
        return 8;
    }
}

Adesk::UInt32 loadCount(const Adesk::UInt8* p)
{
    Adesk::UInt32 n;
    std::memcpy(&n, p, sizeof n);
    return n;
}

} // namespace

const char* AcDb::filerItemTypeName(FilerItemType type)
{
    switch (type) {
    case kItemInt8: return "int8";
    case kItemInt16: return "int16";
    case kItemInt32: return "int32";
    case kItemInt64: return "int64";
    case kItemUInt8: return "uint8";
    case kItemUInt16: return "uint16";
    case kItemUInt32: return "uint32";
    case kItemUInt64: return "uint64";
    case kItemBool: return "bool";
    case kItemDouble: return "double";
    case kItemString: return "string";
    case kItemBytes: return "bytes";
    case kItemHandle: return "handle";
    case kItemSoftPointerId: return "softPointerId";
    case kItemHardPointerId: return "hardPointerId";
    case kItemSoftOwnershipId: return "softOwnershipId";
    case kItemHardOwnershipId: return "hardOwnershipId";
    case kItemPoint2d: return "point2d";
    case kItemPoint3d: return "point3d";
    case kItemVector3d: return "vector3d";
    }
    return "unknown";
}

void acdbFree(void* p) { AcHeapOperators::freeRawMem(p); }

AcDbTaggedFiler::AcDbTaggedFiler(AcDb::FilerType type, AcDbDatabase* db) : m_type(type), m_pDb(db) {}
AcDbTaggedFiler::~AcDbTaggedFiler() = default;

void AcDbTaggedFiler::setFilerStatus(Acad::ErrorStatus status) { m_status = status; }

void AcDbTaggedFiler::resetFilerStatus()
{
    m_status = Acad::eOk;
    m_failure.clear();
}

void AcDbTaggedFiler::setBuffer(std::vector<Adesk::UInt8> bytes)
{
    m_bytes = std::move(bytes);
    rewind();
}

std::vector<Adesk::UInt8> AcDbTaggedFiler::takeBuffer()
{
    std::vector<Adesk::UInt8> out = std::move(m_bytes);
    m_bytes.clear();
    rewind();
    return out;
}

void AcDbTaggedFiler::rewind()
{
    m_pos = 0;
    m_iItem = 0;
    resetFilerStatus();
}

void AcDbTaggedFiler::fail(Acad::ErrorStatus status, const std::string& what)
{
    if (m_status != Acad::eOk)
        return;
    m_status = status;
    m_failure = what;
}

bool AcDbTaggedFiler::beginItem(AcDb::FilerItemType type, std::size_t size)
{
    if (m_status != Acad::eOk)
        return false;
    // The item's label is built only on a failure: reading is the hot path of opening a drawing.
    if (m_pos >= m_bytes.size()) {
        fail(Acad::eEndOfFile, itemLabel(m_iItem, type) + ": past the end of the record");
        return false;
    }
    const Adesk::UInt8 tag = m_bytes[m_pos];
    if (tag != type) {
        const char* found = isKnownTag(tag) ? AcDb::filerItemTypeName(static_cast<AcDb::FilerItemType>(tag))
                                            : nullptr;
        fail(Acad::eDwgObjectImproperlyRead,
             itemLabel(m_iItem, type) + ": found " + (found != nullptr ? std::string(found) : "unknown tag " + std::to_string(tag)));
        return false;
    }
    const std::size_t left = m_bytes.size() - m_pos - 1;
    if (left < size) {
        fail(Acad::eEndOfFile, itemLabel(m_iItem, type) + ": cut off (" + std::to_string(size) + " bytes needed, " +
                                   std::to_string(left) + " left)");
        return false;
    }
    ++m_pos;
    return true;
}

bool AcDbTaggedFiler::readPayload(AcDb::FilerItemType type, void* out, std::size_t size)
{
    if (!beginItem(type, size)) {
        std::memset(out, 0, size);
        return false;
    }
    std::memcpy(out, m_bytes.data() + m_pos, size);
    m_pos += size;
    ++m_iItem;
    return true;
}

Acad::ErrorStatus AcDbTaggedFiler::put(AcDb::FilerItemType type, const void* payload, std::size_t size)
{
    m_bytes.push_back(type);
    const auto* p = static_cast<const Adesk::UInt8*>(payload);
    m_bytes.insert(m_bytes.end(), p, p + size);
    return m_status;
}

#define HOST_FIXED_ITEM(Name, Type, Tag)                                                       \
    Acad::ErrorStatus AcDbTaggedFiler::read##Name(Type* value)                                 \
    {                                                                                          \
        readPayload(Tag, value, sizeof(Type));                                                 \
        return m_status;                                                                       \
    }                                                                                          \
    Acad::ErrorStatus AcDbTaggedFiler::write##Name(Type value) { return put(Tag, &value, sizeof(Type)); }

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

Acad::ErrorStatus AcDbTaggedFiler::readBool(bool* value)
{
    Adesk::UInt8 b = 0;
    const int index = m_iItem;
    if (readPayload(AcDb::kItemBool, &b, 1) && b > 1) {
        --m_iItem;
        fail(Acad::eDwgObjectImproperlyRead,
             itemLabel(index, AcDb::kItemBool) + ": value " + std::to_string(b) + " is neither 0 nor 1");
        b = 0;
    }
    *value = b == 1;
    return m_status;
}

Acad::ErrorStatus AcDbTaggedFiler::readBoolean(Adesk::Boolean* value) { return readBool(value); }

Acad::ErrorStatus AcDbTaggedFiler::writeBool(bool value)
{
    const Adesk::UInt8 b = value ? 1 : 0;
    return put(AcDb::kItemBool, &b, 1);
}

Acad::ErrorStatus AcDbTaggedFiler::writeBoolean(Adesk::Boolean value) { return writeBool(value); }

Acad::ErrorStatus AcDbTaggedFiler::readString(ACHAR** value)
{
    *value = nullptr;
    const int index = m_iItem;
    if (!beginItem(AcDb::kItemString, kCountSize))
        return m_status;
    const std::size_t units = loadCount(m_bytes.data() + m_pos);
    const std::size_t left = m_bytes.size() - m_pos - kCountSize;
    if (left / 2 < units) {
        --m_pos;   // report the item as cut off, from its tag
        fail(Acad::eEndOfFile, itemLabel(index, AcDb::kItemString) + ": cut off (" +
                                   std::to_string(units) + " code units announced, " +
                                   std::to_string(left / 2) + " present)");
        return m_status;
    }
    auto* text = static_cast<ACHAR*>(AcHeapOperators::allocRawMem((units + 1) * sizeof(ACHAR)));
    if (text == nullptr) {
        --m_pos;
        fail(Acad::eOutOfMemory, itemLabel(index, AcDb::kItemString) + ": out of memory");
        return m_status;
    }
    std::memcpy(text, m_bytes.data() + m_pos + kCountSize, units * sizeof(ACHAR));
    text[units] = 0;
    m_pos += kCountSize + units * sizeof(ACHAR);
    ++m_iItem;
    *value = text;
    return m_status;
}

Acad::ErrorStatus AcDbTaggedFiler::writeString(const ACHAR* value)
{
    Adesk::UInt32 units = 0;
    if (value != nullptr)
        while (value[units] != 0)
            ++units;
    m_bytes.push_back(AcDb::kItemString);
    const auto* n = reinterpret_cast<const Adesk::UInt8*>(&units);
    m_bytes.insert(m_bytes.end(), n, n + kCountSize);
    if (units > 0) {
        const auto* p = reinterpret_cast<const Adesk::UInt8*>(value);
        m_bytes.insert(m_bytes.end(), p, p + units * sizeof(ACHAR));
    }
    return m_status;
}

Acad::ErrorStatus AcDbTaggedFiler::readBytes(void* buffer, std::size_t size)
{
    const int index = m_iItem;
    if (size > 0)
        std::memset(buffer, 0, size);
    if (!beginItem(AcDb::kItemBytes, kCountSize))
        return m_status;
    const std::size_t stored = loadCount(m_bytes.data() + m_pos);
    const std::size_t left = m_bytes.size() - m_pos - kCountSize;
    if (stored > left) {
        --m_pos;
        fail(Acad::eEndOfFile, itemLabel(index, AcDb::kItemBytes) + ": cut off (" + std::to_string(stored) +
                                   " bytes announced, " + std::to_string(left) + " present)");
        return m_status;
    }
    if (stored != size) {
        --m_pos;
        fail(Acad::eDwgObjectImproperlyRead, itemLabel(index, AcDb::kItemBytes) + ": holds " +
                                                 std::to_string(stored) + " bytes, " + std::to_string(size) +
                                                 " wanted");
        return m_status;
    }
    if (size > 0)
        std::memcpy(buffer, m_bytes.data() + m_pos + kCountSize, size);
    m_pos += kCountSize + size;
    ++m_iItem;
    return m_status;
}

Acad::ErrorStatus AcDbTaggedFiler::writeBytes(const void* buffer, std::size_t size)
{
    if (size > 0xFFFFFFFFu) {
        fail(Acad::eInvalidInput, "a byte block of " + std::to_string(size) + " bytes is too long for a record");
        return m_status;
    }
    const auto n = static_cast<Adesk::UInt32>(size);
    m_bytes.push_back(AcDb::kItemBytes);
    const auto* pn = reinterpret_cast<const Adesk::UInt8*>(&n);
    m_bytes.insert(m_bytes.end(), pn, pn + kCountSize);
    if (size > 0) {
        const auto* p = static_cast<const Adesk::UInt8*>(buffer);
        m_bytes.insert(m_bytes.end(), p, p + size);
    }
    return m_status;
}

Acad::ErrorStatus AcDbTaggedFiler::readAcDbHandle(AcDbHandle* value)
{
    Adesk::UInt64 v = 0;
    readPayload(AcDb::kItemHandle, &v, sizeof v);
    *value = AcDbHandle(v);
    return m_status;
}

Acad::ErrorStatus AcDbTaggedFiler::writeAcDbHandle(const AcDbHandle& value)
{
    const Adesk::UInt64 v = value.value();
    return put(AcDb::kItemHandle, &v, sizeof v);
}

AcDbObjectId AcDbTaggedFiler::idFromHandle(const AcDbHandle& handle)
{
    AcDbDatabase* db = m_pDb != nullptr ? m_pDb : m_pIdDb;
    AcDbObjectId id;
    if (handle.isNull() || db == nullptr)
        return id;
    db->getAcDbObjectId(id, true, handle);
    return id;
}

Acad::ErrorStatus AcDbTaggedFiler::readId(AcDb::FilerItemType type, AcDbObjectId* value)
{
    Adesk::UInt64 v = 0;
    value->setNull();
    if (readPayload(type, &v, sizeof v))
        *value = idFromHandle(AcDbHandle(v));
    return m_status;
}

Acad::ErrorStatus AcDbTaggedFiler::writeId(AcDb::FilerItemType type, const AcDbObjectId& value)
{
    if (m_pDb == nullptr && m_pIdDb == nullptr)
        m_pIdDb = value.database();
    const Adesk::UInt64 v = value.handle().value();
    return put(type, &v, sizeof v);
}

Acad::ErrorStatus AcDbTaggedFiler::readSoftPointerId(AcDbObjectId* value) { return readId(AcDb::kItemSoftPointerId, value); }
Acad::ErrorStatus AcDbTaggedFiler::readHardPointerId(AcDbObjectId* value) { return readId(AcDb::kItemHardPointerId, value); }
Acad::ErrorStatus AcDbTaggedFiler::readSoftOwnershipId(AcDbObjectId* value) { return readId(AcDb::kItemSoftOwnershipId, value); }
Acad::ErrorStatus AcDbTaggedFiler::readHardOwnershipId(AcDbObjectId* value) { return readId(AcDb::kItemHardOwnershipId, value); }
Acad::ErrorStatus AcDbTaggedFiler::writeSoftPointerId(const AcDbObjectId& value) { return writeId(AcDb::kItemSoftPointerId, value); }
Acad::ErrorStatus AcDbTaggedFiler::writeHardPointerId(const AcDbObjectId& value) { return writeId(AcDb::kItemHardPointerId, value); }
Acad::ErrorStatus AcDbTaggedFiler::writeSoftOwnershipId(const AcDbObjectId& value) { return writeId(AcDb::kItemSoftOwnershipId, value); }
Acad::ErrorStatus AcDbTaggedFiler::writeHardOwnershipId(const AcDbObjectId& value) { return writeId(AcDb::kItemHardOwnershipId, value); }

Acad::ErrorStatus AcDbTaggedFiler::readPoint2d(AcGePoint2d* value)
{
    double xy[2];
    readPayload(AcDb::kItemPoint2d, xy, sizeof xy);
    value->set(xy[0], xy[1]);
    return m_status;
}

Acad::ErrorStatus AcDbTaggedFiler::readPoint3d(AcGePoint3d* value)
{
    double xyz[3];
    readPayload(AcDb::kItemPoint3d, xyz, sizeof xyz);
    value->set(xyz[0], xyz[1], xyz[2]);
    return m_status;
}

Acad::ErrorStatus AcDbTaggedFiler::readVector3d(AcGeVector3d* value)
{
    double xyz[3];
    readPayload(AcDb::kItemVector3d, xyz, sizeof xyz);
    value->set(xyz[0], xyz[1], xyz[2]);
    return m_status;
}

Acad::ErrorStatus AcDbTaggedFiler::writePoint2d(const AcGePoint2d& value)
{
    const double xy[2] = {value.x, value.y};
    return put(AcDb::kItemPoint2d, xy, sizeof xy);
}

Acad::ErrorStatus AcDbTaggedFiler::writePoint3d(const AcGePoint3d& value)
{
    const double xyz[3] = {value.x, value.y, value.z};
    return put(AcDb::kItemPoint3d, xyz, sizeof xyz);
}

Acad::ErrorStatus AcDbTaggedFiler::writeVector3d(const AcGeVector3d& value)
{
    const double xyz[3] = {value.x, value.y, value.z};
    return put(AcDb::kItemVector3d, xyz, sizeof xyz);
}

Acad::ErrorStatus AcDbTaggedFiler::writeRawItems(const Adesk::UInt8* data, std::size_t size)
{
    if (size > 0)
        m_bytes.insert(m_bytes.end(), data, data + size);
    return m_status;
}

bool acdbDecodeTaggedRecord(const std::vector<Adesk::UInt8>& record, std::vector<AcDbFilerItem>& items,
                            std::string& error)
{
    items.clear();
    error.clear();
    std::size_t pos = 0;
    while (pos < record.size()) {
        const Adesk::UInt8 tag = record[pos];
        const std::string where = "item " + std::to_string(items.size()) + " at byte " + std::to_string(pos);
        if (!isKnownTag(tag)) {
            error = where + ": unknown type tag " + std::to_string(tag);
            return false;
        }
        const auto type = static_cast<AcDb::FilerItemType>(tag);
        std::size_t size = fixedPayloadSize(type);
        const std::size_t left = record.size() - pos - 1;
        if (left < size) {
            error = where + " (" + AcDb::filerItemTypeName(type) + "): cut off";
            return false;
        }
        if (type == AcDb::kItemString || type == AcDb::kItemBytes) {
            const std::size_t n = loadCount(record.data() + pos + 1);
            const std::size_t unit = type == AcDb::kItemString ? 2 : 1;
            if ((left - kCountSize) / unit < n) {
                error = where + " (" + AcDb::filerItemTypeName(type) + "): cut off (" + std::to_string(n) +
                        (unit == 2 ? " code units" : " bytes") + " announced)";
                return false;
            }
            size = kCountSize + n * unit;
        }
        AcDbFilerItem item;
        item.type = type;
        item.offset = pos;
        item.payload.assign(record.begin() + static_cast<std::ptrdiff_t>(pos + 1),
                            record.begin() + static_cast<std::ptrdiff_t>(pos + 1 + size));
        items.push_back(std::move(item));
        pos += 1 + size;
    }
    return true;
}
