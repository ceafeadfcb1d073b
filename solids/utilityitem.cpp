// The utility item solid: construction, drawing and its record of every version.
//
// The reader takes the whole record into locals and changes the item only once it was read
// whole, so a damaged record reports the filer's error and leaves the item as it was; the host
// then keeps the record's bytes.
#include "solids/utilityitem.h"

#include <cstring>
#include <memory>

#include "core/filing.h"
#include "core/fileversion.h"
#include "fittings/ownedlist.h"

NY_DEFINE_MEMBERS(SAUtilityItem, ACRX_T("AcDb3dSolid"), ACRX_T("SAUTILITEM"), kNyProxyAllAndMaterial)

namespace {

// The item's filed bytes before `typeCode`, and the whole record.
constexpr std::size_t kItemHeadSize = offsetof(SAItem, typeCode);
constexpr std::size_t kTypeCodeSize = sizeof(SAItem::typeCode);
static_assert(kItemHeadSize == 384, "the item's head is filed as 384 bytes");

// The last versions before the fields that came later: the type code, then the placement
// matrix and everything after it.
constexpr Adesk::Int32 kLastVersionWithoutTypeCode = 2;
constexpr Adesk::Int32 kLastVersionWithoutPlacement = 4;

bool Ok(const AcDbDwgFiler* filer) { return filer->filerStatus() == Acad::eOk; }

// The padding words mean nothing: written as zero whatever memory holds, cleared on reading.
void ClearPadding(SAItem& record)
{
    record.connector1.reserved1 = record.connector1.reserved2 = 0;
    record.connector2.reserved1 = record.connector2.reserved2 = 0;
    record.reserved = 0;
}

// The memory image, taken byte for byte so the connectors' status words are kept (a copy of
// the record would drop them).
void ImageOf(const SAItem& record, unsigned char (&image)[sizeof(SAItem)])
{
    std::memcpy(image, &record, sizeof(SAItem));
    SAItem padding;
    ClearPadding(padding);
    const std::size_t aiPadding[] = {
        offsetof(SAItem, connector1) + offsetof(NyFitConnector, reserved1),
        offsetof(SAItem, connector1) + offsetof(NyFitConnector, reserved2),
        offsetof(SAItem, connector2) + offsetof(NyFitConnector, reserved1),
        offsetof(SAItem, connector2) + offsetof(NyFitConnector, reserved2),
        offsetof(SAItem, reserved),
    };
    for (std::size_t iOffset : aiPadding)
        std::memset(image + iOffset, 0, sizeof(Adesk::Int32));
}

void WriteMatrix(AcDbDwgFiler* filer, const AcGeMatrix3d& matrix)
{
    double adEntries[16];
    for (unsigned int i = 0; i < 16; ++i)
        adEntries[i] = matrix(i / 4, i % 4);
    filer->writeBytes(adEntries, sizeof adEntries);
}

void ReadMatrix(AcDbDwgFiler* filer, AcGeMatrix3d& matrix)
{
    double adEntries[16] = {};
    if (filer->readBytes(adEntries, sizeof adEntries) != Acad::eOk)
        return;
    for (unsigned int i = 0; i < 16; ++i)
        matrix(i / 4, i % 4) = adEntries[i];
}

// A failure of the base's filing does not stop the item's own fields, but it is not hidden:
// the caller sees it when the filer itself saw nothing wrong.
Acad::ErrorStatus FirstFailure(Acad::ErrorStatus esBase, const AcDbDwgFiler* filer)
{
    return filer->filerStatus() != Acad::eOk ? filer->filerStatus() : esBase;
}

// Each record is read in place rather than copied from a temporary: a copy would drop the
// connectors' status words, and the record would not be written back as it was read.
Acad::ErrorStatus ReadItems(AcDbDwgFiler* filer, NyTPtrDList<SAItem>& items)
{
    Adesk::Int32 iCount = 0;
    if (DwgReadCount(filer, iCount) != Acad::eOk)
        return filer->filerStatus();
    for (Adesk::Int32 i = 0; i < iCount; ++i) {
        std::unique_ptr<SAItem> pItem(new SAItem);
        if (DwgReadRaw(filer, *pItem) != Acad::eOk || !Ok(filer))
            return DwgMarkDamaged(filer);
        ClearPadding(*pItem);
        InsertOwned(items, pItem.release());
    }
    return filer->filerStatus();
}

} // namespace

SAUtilityItem::SAUtilityItem()
    : kind(0), value1(0), value2(0), value3(0), real1(0.0), real2(0.0), real3(0.0), real4(0.0)
{
}

SAUtilityItem::~SAUtilityItem()
{
    attributes.ClearAndDestroy();
    items.ClearAndDestroy();
}

Adesk::Boolean SAUtilityItem::worldDraw(AcGiWorldDraw* mode)
{
    assertReadEnabled();
    // Nothing depends on the viewport, whatever the body answered.
    AcDb3dSolid::worldDraw(mode);
    return Adesk::kTrue;
}

Acad::ErrorStatus SAUtilityItem::dwgOutFields(AcDbDwgFiler* filer) const
{
    assertReadEnabled();
    // The entity's fields and the solid body.
    const Acad::ErrorStatus esBase = AcDb3dSolid::dwgOutFields(filer);

    const Adesk::Int32 iVersion = FileVersion();
    unsigned char image[sizeof(SAItem)];
    ImageOf(item, image);
    filer->writeInt32(iVersion);
    filer->writeInt32(kind);
    filer->writeBytes(image, kItemHeadSize);
    filer->writeSoftPointerId(groupId);
    filer->writeSoftPointerId(linkId);
    filer->writeInt32(attributes.Entries());
    NyTPtrDListIterator<FitAttribute> itAttribute(attributes);
    while (const FitAttribute* pAttribute = itAttribute.Advance())
        pAttribute->DwgOut(filer);
    filer->writeInt32(value1);
    if (iVersion > kLastVersionWithoutTypeCode)
        filer->writeBytes(image + kItemHeadSize, kTypeCodeSize);
    if (iVersion > kLastVersionWithoutPlacement) {
        WriteMatrix(filer, xform);
        for (const AcGePoint3d* pPoint : {&point1, &point2, &point3, &point4, &point5})
            filer->writePoint3d(*pPoint);
        filer->writeInt32(items.Entries());
        NyTPtrDListIterator<SAItem> itItem(items);
        while (const SAItem* pItem = itItem.Advance()) {
            ImageOf(*pItem, image);
            filer->writeBytes(image, sizeof image);
        }
        filer->writeInt32(value2);
        filer->writeInt32(value3);
        for (double dReal : {real1, real2, real3, real4})
            filer->writeDouble(dReal);
    }
    return FirstFailure(esBase, filer);
}

Acad::ErrorStatus SAUtilityItem::dwgInFields(AcDbDwgFiler* filer)
{
    assertWriteEnabled();
    const Acad::ErrorStatus esBase = AcDb3dSolid::dwgInFields(filer);

    Adesk::Int32 iVersion = 0;
    const Acad::ErrorStatus esVersion = DwgReadVersion(filer, iVersion, kNewestVersion);
    if (esVersion != Acad::eOk)
        return esVersion;

    // Fields a version lacks keep what the item held.
    Adesk::Int32 iKind = kind;
    unsigned char image[sizeof(SAItem)];
    std::memcpy(image, &item, sizeof image);
    AcDbObjectId idGroup;
    AcDbObjectId idLink;
    filer->readInt32(&iKind);
    filer->readBytes(image, kItemHeadSize);
    filer->readSoftPointerId(&idGroup);
    filer->readSoftPointerId(&idLink);
    OwnedListGuard<FitAttribute> readAttributes;
    if (!Ok(filer) || DwgInAttributeList(filer, readAttributes.list) != Acad::eOk)
        return filer->filerStatus();
    Adesk::Int32 iValue1 = value1;
    filer->readInt32(&iValue1);
    if (iVersion > kLastVersionWithoutTypeCode)
        filer->readBytes(image + kItemHeadSize, kTypeCodeSize);
    if (!Ok(filer))
        return filer->filerStatus();

    AcGeMatrix3d matrix = xform;
    AcGePoint3d aptRead[5] = {point1, point2, point3, point4, point5};
    OwnedListGuard<SAItem> readItems;
    Adesk::Int32 iValue2 = value2;
    Adesk::Int32 iValue3 = value3;
    double adReal[4] = {real1, real2, real3, real4};
    if (iVersion > kLastVersionWithoutPlacement) {
        ReadMatrix(filer, matrix);
        for (AcGePoint3d& pt : aptRead)
            filer->readPoint3d(&pt);
        if (!Ok(filer) || ReadItems(filer, readItems.list) != Acad::eOk)
            return filer->filerStatus();
        filer->readInt32(&iValue2);
        filer->readInt32(&iValue3);
        for (double& dReal : adReal)
            filer->readDouble(&dReal);
        if (!Ok(filer))
            return filer->filerStatus();
    }

    kind = iKind;
    std::memcpy(static_cast<void*>(&item), image, sizeof image);
    ClearPadding(item);
    groupId = idGroup;
    linkId = idLink;
    ReplaceOwned(attributes, readAttributes.list);
    value1 = iValue1;
    if (iVersion > kLastVersionWithoutPlacement) {
        xform = matrix;
        point1 = aptRead[0];
        point2 = aptRead[1];
        point3 = aptRead[2];
        point4 = aptRead[3];
        point5 = aptRead[4];
        ReplaceOwned(items, readItems.list);
        value2 = iValue2;
        value3 = iValue3;
        real1 = adReal[0];
        real2 = adReal[1];
        real3 = adReal[2];
        real4 = adReal[3];
    }
    return FirstFailure(esBase, filer);
}
