// A record's filed items and the JSON value of each.
#include "recorditems.h"

#include <cstring>
#include <type_traits>

#include "db/dbobject.h"
#include "jsonout.h"

namespace {

// Strings and byte blocks start with a 32-bit count.
constexpr std::size_t kCountSize = 4;

// Payloads are little-endian, as the drawing file stores them.
template <typename T> bool readLe(const std::vector<Adesk::UInt8>& bytes, std::size_t at, T& value)
{
    if (at + sizeof(T) > bytes.size())
        return false;
    Adesk::UInt64 raw = 0;
    for (std::size_t i = 0; i < sizeof(T); ++i)
        raw |= static_cast<Adesk::UInt64>(bytes[at + i]) << (8 * i);
    if constexpr (std::is_same_v<T, double>) {
        std::memcpy(&value, &raw, sizeof(double));
    } else {
        value = static_cast<T>(raw);
    }
    return true;
}

template <typename T> nlohmann::ordered_json numberOrNull(const std::vector<Adesk::UInt8>& bytes)
{
    T value{};
    return readLe(bytes, 0, value) ? nlohmann::ordered_json(value) : nlohmann::ordered_json();
}

nlohmann::ordered_json doublesAsPoint(const std::vector<Adesk::UInt8>& bytes, int count)
{
    nlohmann::ordered_json arr = nlohmann::ordered_json::array();
    for (int i = 0; i < count; ++i) {
        double v = 0.0;
        if (!readLe(bytes, static_cast<std::size_t>(i) * 8, v))
            return nullptr;
        arr.push_back(v);
    }
    return arr;
}

std::string hexOf(const std::vector<Adesk::UInt8>& bytes, std::size_t limit)
{
    static const char* kDigits = "0123456789ABCDEF";
    std::string hex;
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
    AcDbMemoryFiler filer(obj->database(), AcDb::kFileFiler);
    result.status = obj->dwgOutFields(&filer);
    if (result.status == Acad::eOk)
        result.status = filer.filerStatus();
    result.complete = acdbDecodeTaggedRecord(filer.buffer(), result.items, result.error);
    return result;
}

nlohmann::ordered_json itemValueJson(const AcDbFilerItem& item)
{
    const std::vector<Adesk::UInt8>& p = item.payload;
    switch (item.type) {
    case AcDb::kItemInt8: return numberOrNull<Adesk::Int8>(p);
    case AcDb::kItemInt16: return numberOrNull<Adesk::Int16>(p);
    case AcDb::kItemInt32: return numberOrNull<Adesk::Int32>(p);
    case AcDb::kItemInt64: return numberOrNull<Adesk::Int64>(p);
    case AcDb::kItemUInt8: return numberOrNull<Adesk::UInt8>(p);
    case AcDb::kItemUInt16: return numberOrNull<Adesk::UInt16>(p);
    case AcDb::kItemUInt32: return numberOrNull<Adesk::UInt32>(p);
    case AcDb::kItemUInt64: return numberOrNull<Adesk::UInt64>(p);
    case AcDb::kItemBool: return p.empty() ? nlohmann::ordered_json() : nlohmann::ordered_json(p[0] != 0);
    case AcDb::kItemDouble: return numberOrNull<double>(p);
    case AcDb::kItemString: {
        // A 32-bit count of UTF-16 code units, then the units.
        std::u16string text;
        for (std::size_t i = kCountSize; i + 1 < p.size(); i += 2)
            text += static_cast<char16_t>(p[i] | (p[i + 1] << 8));
        return wideUtf8(text);
    }
    case AcDb::kItemBytes: {
        // A 32-bit count of bytes, then the bytes.
        const std::vector<Adesk::UInt8> block(p.size() > kCountSize ? p.begin() + kCountSize : p.end(), p.end());
        return {{"size", block.size()}, {"hex", hexOf(block, 64)}};
    }
    case AcDb::kItemHandle:
    case AcDb::kItemSoftPointerId:
    case AcDb::kItemHardPointerId:
    case AcDb::kItemSoftOwnershipId:
    case AcDb::kItemHardOwnershipId: {
        Adesk::UInt64 value = 0;
        return readLe(p, 0, value) ? nlohmann::ordered_json(AcDbHandle(value).asHex()) : nlohmann::ordered_json();
    }
    case AcDb::kItemPoint2d: return doublesAsPoint(p, 2);
    case AcDb::kItemPoint3d:
    case AcDb::kItemVector3d: return doublesAsPoint(p, 3);
    }
    return {{"size", p.size()}, {"hex", hexOf(p, 64)}};
}
