// Shared filing helpers of the module's records.
#include "core/filing.h"

namespace {

// Record versions count from 1; a lower number is no writer's.
constexpr Adesk::Int32 kFirstVersion = 1;

} // namespace

// Wraps the filer's reads and writes so that record readers get one status to act on. Counts and
// versions are checked before use: impossible values mark the record damaged, while versions that
// are too new answer eMakeMeProxy and leave the filer unmarked. Texts pass through NyString on
// reading and NarrowToWide on writing.
Acad::ErrorStatus DwgReadString(AcDbDwgFiler* filer, NyString& str)
{
    ACHAR* pwszText = nullptr;
    const Acad::ErrorStatus es = filer->readString(&pwszText);
    if (es == Acad::eOk && pwszText != nullptr)
        str = static_cast<const ACHAR*>(pwszText);
    else
        str = "";
    acdbFree(pwszText);
    return es;
}

Acad::ErrorStatus DwgWriteString(AcDbDwgFiler* filer, const NyString& str)
{
    return filer->writeString(NarrowToWide(str));
}

Acad::ErrorStatus DwgMarkDamaged(AcDbDwgFiler* filer)
{
    // The host's way: the reader's status, set through the filer. A failure the filer met
    // first stays, so the drawing's report names the item where the record went wrong.
    if (filer->filerStatus() == Acad::eOk)
        filer->setFilerStatus(Acad::eDwgObjectImproperlyRead);
    return filer->filerStatus();
}

Acad::ErrorStatus DwgReadCount(AcDbDwgFiler* filer, Adesk::Int32& iCount, Adesk::Int32 iMax)
{
    iCount = 0;
    Adesk::Int32 iStored = 0;
    // If the read fails while the filer still reports eOk, the record is marked damaged, so the
    // failure cannot pass for success.
    if (filer->readInt32(&iStored) != Acad::eOk || filer->filerStatus() != Acad::eOk)
        return filer->filerStatus() != Acad::eOk ? filer->filerStatus() : DwgMarkDamaged(filer);
    if (iStored < 0 || iStored > iMax)
        return DwgMarkDamaged(filer);
    iCount = iStored;
    return Acad::eOk;
}

Acad::ErrorStatus DwgReadVersion(AcDbDwgFiler* filer, Adesk::Int32& iVersion, Adesk::Int32 iNewest)
{
    iVersion = 0;
    filer->readInt32(&iVersion);
    if (filer->filerStatus() != Acad::eOk)
        return filer->filerStatus();
    if (iVersion < kFirstVersion)
        return DwgMarkDamaged(filer);
    // With iNewest 8, version 0 is damaged, 1 to 8 are read and 9 becomes a proxy.
    if (iVersion > iNewest)
        return Acad::eMakeMeProxy;
    return Acad::eOk;
}

Acad::ErrorStatus DwgReadOwnVersion(AcDbDwgFiler* filer, Adesk::UInt32& uVersion, Adesk::UInt32 uNewest)
{
    uVersion = 0;
    const Acad::ErrorStatus es = filer->readUInt32(&uVersion);
    if (es != Acad::eOk)
        return es;
    // No lower check here: 0 is a valid version for these records.
    if (uVersion > uNewest)
        return Acad::eMakeMeProxy;
    return Acad::eOk;
}
