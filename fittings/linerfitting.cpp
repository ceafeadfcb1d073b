// The liner fitting entity: record, drawing and transformation.
#include "fittings/linerfitting.h"

#include <memory>

#include "core/filing.h"
#include "core/fileversion.h"
#include "fittings/ownedlist.h"
#include "gi/gi.h"

NY_DEFINE_MEMBERS(SALinerFitting, ACRX_T("AcDbEntity"), ACRX_T("KELFITTING"), kNyProxyAllButCloning)

namespace {

// A failure of the base's filing is not a reason to stop the liner's own fields, but it is
// not hidden either: the caller sees it when the filer itself saw nothing wrong.
Acad::ErrorStatus FirstFailure(Acad::ErrorStatus esBase, const AcDbDwgFiler* filer)
{
    return filer->filerStatus() != Acad::eOk ? filer->filerStatus() : esBase;
}

} // namespace

SALinerFitting::SALinerFitting() = default;

SALinerFitting::~SALinerFitting() { ClearMeshes(); }

void SALinerFitting::ClearMeshes() { meshes.ClearAndDestroy(); }

Adesk::Boolean SALinerFitting::worldDraw(AcGiWorldDraw* mode)
{
    assertReadEnabled();
    mode->subEntityTraits().setColor(AcDb::kColorByLayer);
    NyTPtrDListIterator<FitMesh> it(meshes);
    while (FitMesh* pMesh = it.Advance())
        pMesh->Draw(mode);
    return Adesk::kTrue;
}

Acad::ErrorStatus SALinerFitting::dwgOutFields(AcDbDwgFiler* filer) const
{
    assertReadEnabled();
    const Acad::ErrorStatus esBase = AcDbEntity::dwgOutFields(filer);
    filer->writeInt32(FileVersion());
    filer->writeInt32(meshes.Entries());
    NyTPtrDListIterator<FitMesh> it(meshes);
    while (const FitMesh* pMesh = it.Advance())
        pMesh->DwgOut(filer);
    DwgWriteString(filer, info);
    filer->writeSoftPointerId(fittingId);
    return FirstFailure(esBase, filer);
}

Acad::ErrorStatus SALinerFitting::dwgInFields(AcDbDwgFiler* filer)
{
    assertWriteEnabled();
    const Acad::ErrorStatus esBase = AcDbEntity::dwgInFields(filer);
    // Every version carries the same items, so the number is not consulted.
    Adesk::Int32 iVersion = 0;
    filer->readInt32(&iVersion);

    // The meshes are read aside and replace the liner's only once the record was read whole.
    OwnedListGuard<FitMesh> read;
    Adesk::Int32 iCount = 0;
    if (DwgReadCount(filer, iCount) != Acad::eOk)
        return filer->filerStatus();
    for (Adesk::Int32 i = 0; i < iCount; ++i) {
        std::unique_ptr<FitMesh> pMesh(new FitMesh);
        if (pMesh->DwgIn(filer) != Acad::eOk || filer->filerStatus() != Acad::eOk)
            return DwgMarkDamaged(filer);
        InsertOwned(read.list, pMesh.release());
    }
    NyString strInfo;
    DwgReadString(filer, strInfo);
    AcDbObjectId idFitting;
    filer->readSoftPointerId(&idFitting);
    if (filer->filerStatus() != Acad::eOk)
        return filer->filerStatus();

    ReplaceOwned(meshes, read.list);
    info = strInfo;
    fittingId = idFitting;
    return FirstFailure(esBase, filer);
}

Acad::ErrorStatus SALinerFitting::transformBy(const AcGeMatrix3d& xform)
{
    assertWriteEnabled();
    NyTPtrDListIterator<FitMesh> it(meshes);
    while (FitMesh* pMesh = it.Advance())
        pMesh->TransformBy(xform);
    return Acad::eOk;
}

// A liner is neither snapped to nor grip-edited: all forms add nothing.
Acad::ErrorStatus SALinerFitting::getOsnapPoints(AcDb::OsnapMode, int, const AcGePoint3d&, const AcGePoint3d&,
                                                 const AcGeMatrix3d&, AcGePoint3dArray&, AcDbIntArray&) const
{
    return Acad::eOk;
}

Acad::ErrorStatus SALinerFitting::getOsnapPoints(AcDb::OsnapMode, int, const AcGePoint3d&, const AcGePoint3d&,
                                                 const AcGeMatrix3d&, AcGePoint3dArray&, AcDbIntArray&,
                                                 const AcGeMatrix3d&) const
{
    return Acad::eOk;
}

Acad::ErrorStatus SALinerFitting::getOsnapPoints(AcDb::OsnapMode, Adesk::GsMarker, const AcGePoint3d&,
                                                 const AcGePoint3d&, const AcGeMatrix3d&, AcGePoint3dArray&,
                                                 AcDbIntArray&) const
{
    return Acad::eOk;
}

Acad::ErrorStatus SALinerFitting::getOsnapPoints(AcDb::OsnapMode, Adesk::GsMarker, const AcGePoint3d&,
                                                 const AcGePoint3d&, const AcGeMatrix3d&, AcGePoint3dArray&,
                                                 AcDbIntArray&, const AcGeMatrix3d&) const
{
    return Acad::eOk;
}

Acad::ErrorStatus SALinerFitting::getGripPoints(AcGePoint3dArray&, AcDbIntArray&, AcDbIntArray&) const
{
    return Acad::eOk;
}
