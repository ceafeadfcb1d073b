// The id filer: the ids of a record as it is written, raw items included.
#include "db/dbidfiler.h"

namespace {

bool isIdItem(AcDb::FilerItemType type)
{
    return type == AcDb::kItemSoftPointerId || type == AcDb::kItemHardPointerId ||
           type == AcDb::kItemSoftOwnershipId || type == AcDb::kItemHardOwnershipId;
}

} // namespace

void HostIdFiler::keep(AcDb::FilerItemType type, Adesk::UInt64 handle)
{
    if (!m_rawDamage.failed())
        m_references.push_back({itemsWritten(), type, handle});
}

Acad::ErrorStatus HostIdFiler::writeSoftPointerId(const AcDbObjectId& value)
{
    keep(AcDb::kItemSoftPointerId, value.handle().value());
    return AcDbTaggedFiler::writeSoftPointerId(value);
}

Acad::ErrorStatus HostIdFiler::writeHardPointerId(const AcDbObjectId& value)
{
    keep(AcDb::kItemHardPointerId, value.handle().value());
    return AcDbTaggedFiler::writeHardPointerId(value);
}

Acad::ErrorStatus HostIdFiler::writeSoftOwnershipId(const AcDbObjectId& value)
{
    keep(AcDb::kItemSoftOwnershipId, value.handle().value());
    return AcDbTaggedFiler::writeSoftOwnershipId(value);
}

Acad::ErrorStatus HostIdFiler::writeHardOwnershipId(const AcDbObjectId& value)
{
    keep(AcDb::kItemHardOwnershipId, value.handle().value());
    return AcDbTaggedFiler::writeHardOwnershipId(value);
}

void HostIdFiler::rawItemsWritten(const Adesk::UInt8* data, std::size_t size)
{
    if (m_rawDamage.failed())
        return;
    const std::size_t start = buffer().size() - size;
    AcDbTaggedFiler items(AcDb::kMemoryFiler, nullptr);
    items.setView(data, size);
    while (!items.atEnd()) {
        AcDbFilerItem item;
        if (!items.readItem(item)) {
            m_rawDamage = items.readFailure();
            m_rawDamage.itemIndex += itemsWritten();
            m_rawDamage.offset += start;
            return;
        }
        Adesk::UInt64 handle = 0;
        if (isIdItem(item.type) && item.getHandle(handle))
            keep(item.type, handle);
        countWritten(1);
    }
}
