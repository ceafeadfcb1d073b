// The module's in-memory item filer.
#include "core/itemfiler.h"

#include <cstring>

#include "rx/heap.h"

NyItemFiler::NyItemFiler(AcDbDatabase* pDb) : m_pDb(pDb) {}

NyItemFiler::~NyItemFiler() = default;

Acad::ErrorStatus NyItemFiler::Put(Item item)
{
    if (m_status == Acad::eOk)
        m_items.push_back(std::move(item));
    return m_status;
}

const NyItemFiler::Item* NyItemFiler::Next(Kind kind)
{
    if (m_status != Acad::eOk)
        return nullptr;
    if (m_iNext >= m_items.size()) {
        m_status = Acad::eEndOfFile;
        return nullptr;
    }
    if (m_items[m_iNext].kind != kind) {
        m_status = Acad::eDwgObjectImproperlyRead;
        return nullptr;
    }
    return &m_items[m_iNext++];
}

template <typename T>
Acad::ErrorStatus NyItemFiler::ReadInteger(Kind kind, T* value)
{
    const Item* pItem = Next(kind);
    *value = pItem != nullptr ? static_cast<T>(pItem->iValue) : T(0);
    return m_status;
}

Acad::ErrorStatus NyItemFiler::ReadId(Kind kind, AcDbObjectId* value)
{
    const Item* pItem = Next(kind);
    *value = pItem != nullptr ? pItem->id : AcDbObjectId();
    return m_status;
}

Acad::ErrorStatus NyItemFiler::readInt8(Adesk::Int8* value) { return ReadInteger(Kind::kInt8, value); }
Acad::ErrorStatus NyItemFiler::readInt16(Adesk::Int16* value) { return ReadInteger(Kind::kInt16, value); }
Acad::ErrorStatus NyItemFiler::readInt32(Adesk::Int32* value) { return ReadInteger(Kind::kInt32, value); }
Acad::ErrorStatus NyItemFiler::readInt64(Adesk::Int64* value) { return ReadInteger(Kind::kInt64, value); }
Acad::ErrorStatus NyItemFiler::readUInt8(Adesk::UInt8* value) { return ReadInteger(Kind::kUInt8, value); }
Acad::ErrorStatus NyItemFiler::readUInt16(Adesk::UInt16* value) { return ReadInteger(Kind::kUInt16, value); }
Acad::ErrorStatus NyItemFiler::readUInt32(Adesk::UInt32* value) { return ReadInteger(Kind::kUInt32, value); }
Acad::ErrorStatus NyItemFiler::readUInt64(Adesk::UInt64* value) { return ReadInteger(Kind::kUInt64, value); }
Acad::ErrorStatus NyItemFiler::readBoolean(Adesk::Boolean* value) { return ReadInteger(Kind::kBoolean, value); }

Acad::ErrorStatus NyItemFiler::readBool(bool* value)
{
    const Item* pItem = Next(Kind::kBool);
    *value = pItem != nullptr && pItem->iValue != 0;
    return m_status;
}

Acad::ErrorStatus NyItemFiler::readDouble(double* value)
{
    const Item* pItem = Next(Kind::kDouble);
    *value = pItem != nullptr ? pItem->adValue[0] : 0.0;
    return m_status;
}

// Given out on the host's heap, as the host's filers do, for the caller to release with acdbFree.
Acad::ErrorStatus NyItemFiler::readString(ACHAR** value)
{
    *value = nullptr;
    const Item* pItem = Next(Kind::kString);
    if (pItem == nullptr)
        return m_status;
    const std::size_t bytes = (pItem->strText.size() + 1) * sizeof(ACHAR);
    auto* pwszText = static_cast<ACHAR*>(AcHeapOperators::allocRawMem(bytes));
    if (pwszText == nullptr) {
        m_status = Acad::eOutOfMemory;
        return m_status;
    }
    std::memcpy(pwszText, pItem->strText.c_str(), bytes);
    *value = pwszText;
    return m_status;
}

Acad::ErrorStatus NyItemFiler::readBytes(void* buffer, std::size_t size)
{
    if (size > 0)
        std::memset(buffer, 0, size);
    const Item* pItem = Next(Kind::kBytes);
    if (pItem == nullptr)
        return m_status;
    if (pItem->bytes.size() != size) {
        m_status = Acad::eDwgObjectImproperlyRead;
        return m_status;
    }
    if (size > 0)
        std::memcpy(buffer, pItem->bytes.data(), size);
    return m_status;
}

Acad::ErrorStatus NyItemFiler::readAcDbHandle(AcDbHandle* value)
{
    const Item* pItem = Next(Kind::kHandle);
    *value = pItem != nullptr ? pItem->handle : AcDbHandle();
    return m_status;
}

Acad::ErrorStatus NyItemFiler::readSoftPointerId(AcDbObjectId* value) { return ReadId(Kind::kSoftPointer, value); }
Acad::ErrorStatus NyItemFiler::readHardPointerId(AcDbObjectId* value) { return ReadId(Kind::kHardPointer, value); }
Acad::ErrorStatus NyItemFiler::readSoftOwnershipId(AcDbObjectId* value) { return ReadId(Kind::kSoftOwnership, value); }
Acad::ErrorStatus NyItemFiler::readHardOwnershipId(AcDbObjectId* value) { return ReadId(Kind::kHardOwnership, value); }

Acad::ErrorStatus NyItemFiler::readPoint2d(AcGePoint2d* value)
{
    const Item* pItem = Next(Kind::kPoint2d);
    *value = pItem != nullptr ? AcGePoint2d(pItem->adValue[0], pItem->adValue[1]) : AcGePoint2d();
    return m_status;
}

Acad::ErrorStatus NyItemFiler::readPoint3d(AcGePoint3d* value)
{
    const Item* pItem = Next(Kind::kPoint3d);
    *value = pItem != nullptr ? AcGePoint3d(pItem->adValue[0], pItem->adValue[1], pItem->adValue[2]) : AcGePoint3d();
    return m_status;
}

Acad::ErrorStatus NyItemFiler::readVector3d(AcGeVector3d* value)
{
    const Item* pItem = Next(Kind::kVector3d);
    *value = pItem != nullptr ? AcGeVector3d(pItem->adValue[0], pItem->adValue[1], pItem->adValue[2]) : AcGeVector3d();
    return m_status;
}

namespace {
template <typename T>
Adesk::UInt64 Bits(T value)
{
    return static_cast<Adesk::UInt64>(value);
}
} // namespace

Acad::ErrorStatus NyItemFiler::writeInt8(Adesk::Int8 value) { return Put({Kind::kInt8, Bits(value)}); }
Acad::ErrorStatus NyItemFiler::writeInt16(Adesk::Int16 value) { return Put({Kind::kInt16, Bits(value)}); }
Acad::ErrorStatus NyItemFiler::writeInt32(Adesk::Int32 value) { return Put({Kind::kInt32, Bits(value)}); }
Acad::ErrorStatus NyItemFiler::writeInt64(Adesk::Int64 value) { return Put({Kind::kInt64, Bits(value)}); }
Acad::ErrorStatus NyItemFiler::writeUInt8(Adesk::UInt8 value) { return Put({Kind::kUInt8, Bits(value)}); }
Acad::ErrorStatus NyItemFiler::writeUInt16(Adesk::UInt16 value) { return Put({Kind::kUInt16, Bits(value)}); }
Acad::ErrorStatus NyItemFiler::writeUInt32(Adesk::UInt32 value) { return Put({Kind::kUInt32, Bits(value)}); }
Acad::ErrorStatus NyItemFiler::writeUInt64(Adesk::UInt64 value) { return Put({Kind::kUInt64, value}); }
Acad::ErrorStatus NyItemFiler::writeBool(bool value) { return Put({Kind::kBool, Bits(value ? 1 : 0)}); }
Acad::ErrorStatus NyItemFiler::writeBoolean(Adesk::Boolean value) { return Put({Kind::kBoolean, Bits(value)}); }

Acad::ErrorStatus NyItemFiler::writeDouble(double value)
{
    Item item{Kind::kDouble};
    item.adValue[0] = value;
    return Put(std::move(item));
}

Acad::ErrorStatus NyItemFiler::writeString(const ACHAR* value)
{
    Item item{Kind::kString};
    if (value != nullptr)
        item.strText = value;
    return Put(std::move(item));
}

Acad::ErrorStatus NyItemFiler::writeBytes(const void* buffer, std::size_t size)
{
    Item item{Kind::kBytes};
    const auto* pBytes = static_cast<const Adesk::UInt8*>(buffer);
    if (size > 0)
        item.bytes.assign(pBytes, pBytes + size);
    return Put(std::move(item));
}

Acad::ErrorStatus NyItemFiler::writeAcDbHandle(const AcDbHandle& value)
{
    Item item{Kind::kHandle};
    item.handle = value;
    return Put(std::move(item));
}

Acad::ErrorStatus NyItemFiler::PutId(Kind kind, const AcDbObjectId& value)
{
    Item item{kind};
    item.id = value;
    return Put(std::move(item));
}

Acad::ErrorStatus NyItemFiler::writeSoftPointerId(const AcDbObjectId& value)
{
    return PutId(Kind::kSoftPointer, value);
}

Acad::ErrorStatus NyItemFiler::writeHardPointerId(const AcDbObjectId& value)
{
    return PutId(Kind::kHardPointer, value);
}

Acad::ErrorStatus NyItemFiler::writeSoftOwnershipId(const AcDbObjectId& value)
{
    return PutId(Kind::kSoftOwnership, value);
}

Acad::ErrorStatus NyItemFiler::writeHardOwnershipId(const AcDbObjectId& value)
{
    return PutId(Kind::kHardOwnership, value);
}

Acad::ErrorStatus NyItemFiler::writePoint2d(const AcGePoint2d& value)
{
    Item item{Kind::kPoint2d};
    item.adValue[0] = value.x;
    item.adValue[1] = value.y;
    return Put(std::move(item));
}

Acad::ErrorStatus NyItemFiler::writePoint3d(const AcGePoint3d& value)
{
    Item item{Kind::kPoint3d};
    item.adValue[0] = value.x;
    item.adValue[1] = value.y;
    item.adValue[2] = value.z;
    return Put(std::move(item));
}

Acad::ErrorStatus NyItemFiler::writeVector3d(const AcGeVector3d& value)
{
    Item item{Kind::kVector3d};
    item.adValue[0] = value.x;
    item.adValue[1] = value.y;
    item.adValue[2] = value.z;
    return Put(std::move(item));
}
