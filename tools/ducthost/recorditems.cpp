// A record's filed items and the JSON value of each.
#include "recorditems.h"

#include "db/dbobject.h"
#include "jsonout.h"

namespace {

// The item's value when it holds one of type T, else null.
template <typename T>
nlohmann::ordered_json valueOrNull(const HostFilerItem& item)
{
    T value{};
    return item.get(value) ? nlohmann::ordered_json(value) : nlohmann::ordered_json();
}

// Points and vectors as arrays of their coordinates.
nlohmann::ordered_json coordinatesOrNull(const HostFilerItem& item)
{
    AcGePoint2d p2;
    AcGePoint3d p3;
    AcGeVector3d v3;
    if (item.get(p2))
        return {p2.x, p2.y};
    if (item.get(p3))
        return {p3.x, p3.y, p3.z};
    if (item.get(v3))
        return {v3.x, v3.y, v3.z};
    return nullptr;
}

std::string hexOf(const std::vector<Adesk::UInt8>& bytes, std::size_t limit)
{
    static const char* kDigits = "0123456789ABCDEF";
    std::string hex;
    // The high half of each byte comes first, so 0x3F gives "3F". The limit counts bytes, not
    // digits: 64 bytes make 128 digits.
    for (std::size_t i = 0; i < bytes.size() && i < limit; ++i) {
        hex += kDigits[bytes[i] >> 4];
        hex += kDigits[bytes[i] & 15];
    }
    return hex;
}

} // namespace

RecordItems recordItemsOf(const AcDbObject* obj)
{
    RecordItems result;
    HostMemoryFiler filer(obj->database(), AcDb::kFileFiler);
    result.status = obj->dwgOutFields(&filer);
    if (result.status == Acad::eOk)
        result.status = filer.filerStatus();
    result.split = hostDecodeTaggedRecord(filer.buffer(), result.items);
    return result;
}

nlohmann::ordered_json itemValueJson(const HostFilerItem& item)
{
    switch (item.type) {
    case AcDb::kItemInt8:
        return valueOrNull<Adesk::Int8>(item);
    case AcDb::kItemInt16:
        return valueOrNull<Adesk::Int16>(item);
    case AcDb::kItemInt32:
        return valueOrNull<Adesk::Int32>(item);
    case AcDb::kItemInt64:
        return valueOrNull<Adesk::Int64>(item);
    case AcDb::kItemUInt8:
        return valueOrNull<Adesk::UInt8>(item);
    case AcDb::kItemUInt16:
        return valueOrNull<Adesk::UInt16>(item);
    case AcDb::kItemUInt32:
        return valueOrNull<Adesk::UInt32>(item);
    case AcDb::kItemUInt64:
        return valueOrNull<Adesk::UInt64>(item);
    case AcDb::kItemBool:
        return valueOrNull<bool>(item);
    case AcDb::kItemDouble:
        return valueOrNull<double>(item);
    case AcDb::kItemString: {
        std::u16string text;
        return item.get(text) ? nlohmann::ordered_json(wideUtf8(text)) : nlohmann::ordered_json();
    }
    case AcDb::kItemBytes: {
        const Adesk::UInt8* data = nullptr;
        std::size_t size = 0;
        if (!item.getBlock(data, size))
            return nullptr;
        return {{"size", size}, {"hex", hexOf(std::vector<Adesk::UInt8>(data, data + size), 64)}};
    }
    case AcDb::kItemHandle:
    case AcDb::kItemSoftPointerId:
    case AcDb::kItemHardPointerId:
    case AcDb::kItemSoftOwnershipId:
    case AcDb::kItemHardOwnershipId: {
        Adesk::UInt64 value = 0;
        return item.getHandle(value) ? nlohmann::ordered_json(AcDbHandle(value).asHex()) : nlohmann::ordered_json();
    }
    case AcDb::kItemPoint2d:
    case AcDb::kItemPoint3d:
    case AcDb::kItemVector3d:
        return coordinatesOrNull(item);
    }
    return {{"size", item.payload.size()}, {"hex", hexOf(item.payload, 64)}};
}
