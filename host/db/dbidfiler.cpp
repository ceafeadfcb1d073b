// The id filer: the ids of a record as it is written, raw items included.
#include "db/dbidfiler.h"

namespace {

bool isIdItem(AcDb::FilerItemType type)
{
    return type == AcDb::kItemSoftPointerId || type == AcDb::kItemHardPointerId || type == AcDb::kItemSoftOwnershipId ||
           type == AcDb::kItemHardOwnershipId;
}

} // namespace

void HostIdFiler::keep(AcDb::FilerItemType type, Adesk::UInt64 handle)
{
    if (!m_rawDamage.failed())
        m_references.push_back({itemsWritten(), type, handle});
}

// Each id is kept at the index of the item about to be written for it.
#define HOST_ID_ITEM(Name, Tag)                                                                                        \
    Acad::ErrorStatus HostIdFiler::write##Name(const AcDbObjectId& value)                                              \
    {                                                                                                                  \
        keep(Tag, value.handle().value());                                                                             \
        return HostTaggedFiler::write##Name(value);                                                                    \
    }

HOST_ID_ITEM(SoftPointerId, AcDb::kItemSoftPointerId)
HOST_ID_ITEM(HardPointerId, AcDb::kItemHardPointerId)
HOST_ID_ITEM(SoftOwnershipId, AcDb::kItemSoftOwnershipId)
HOST_ID_ITEM(HardOwnershipId, AcDb::kItemHardOwnershipId)
#undef HOST_ID_ITEM

void HostIdFiler::rawItemsWritten(const Adesk::UInt8* data, std::size_t size)
{
    if (m_rawDamage.failed())
        return;
    const std::size_t start = buffer().size() - size;
    HostTaggedFiler items(AcDb::kMemoryFiler, nullptr);
    items.setView(data, size);
    while (!items.atEnd()) {
        HostFilerItem item;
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
