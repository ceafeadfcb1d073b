// The solid entity linked to a generic fitting: record, filing and the host operations it
// passes straight on.
#include "solids/ny3dsolid.h"

#include "core/fileversion.h"

NY_DEFINE_MEMBERS(Ny3DSolid, ACRX_T("AcDb3dSolid"), ACRX_T("KELSOLID"), kNyProxyAllButCloning)

namespace {
// The only record version that carries holdFitting.
constexpr Adesk::Int32 kVersionWithHold = 2;
} // namespace

Ny3DSolid::Ny3DSolid() : gripMoved(0), holdFitting(0), pointList(0, 8), spareWord(0) {}

Ny3DSolid::~Ny3DSolid() = default;

Acad::ErrorStatus Ny3DSolid::dwgOutFields(AcDbDwgFiler* filer) const
{
    assertReadEnabled();
    Acad::ErrorStatus es = AcDbEntity::dwgOutFields(filer);
    if (es != Acad::eOk)
        return es;
    // Only a version-2 record carries the switch, so a solid that holds its fitting is written in
    // that form: any other version would lose the switch on the next read.
    const Adesk::Int32 iVersion = holdFitting != 0 ? kVersionWithHold : FileVersion();
    filer->writeInt32(iVersion);
    filer->writeSoftPointerId(fittingId);
    if (iVersion == kVersionWithHold)
        filer->writeInt32(holdFitting);
    return filer->filerStatus();
}

Acad::ErrorStatus Ny3DSolid::dwgInFields(AcDbDwgFiler* filer)
{
    assertWriteEnabled();
    Acad::ErrorStatus es = AcDbEntity::dwgInFields(filer);
    if (es != Acad::eOk)
        return es;
    Adesk::Int32 iVersion = 0;
    filer->readInt32(&iVersion);
    filer->readSoftPointerId(&fittingId);
    if (iVersion == kVersionWithHold)
        filer->readInt32(&holdFitting);
    return filer->filerStatus();
}

AcRxObject* Ny3DSolid::clone() const { return AcDbObject::clone(); }

Acad::ErrorStatus Ny3DSolid::deepClone(AcDbObject* owner, AcDbObject*& clonedObject, AcDbIdMapping& idMap,
                                       Adesk::Boolean isPrimary) const
{
    return AcDbObject::deepClone(owner, clonedObject, idMap, isPrimary);
}

void Ny3DSolid::highlight(Adesk::GsMarker subId, Adesk::Boolean highlightAll) const
{
    AcDbEntity::highlight(subId, highlightAll);
}

Acad::ErrorStatus Ny3DSolid::getTransformedCopy(const AcGeMatrix3d& xform, AcDbEntity*& ent) const
{
    return AcDbEntity::getTransformedCopy(xform, ent);
}

AcDbEntity* Ny3DSolid::cloneMeForDragging() { return AcDbEntity::cloneMeForDragging(); }

Acad::ErrorStatus Ny3DSolid::ReservedHook1(Adesk::Int32, Adesk::Int32, Adesk::Int32, Adesk::Int32, Adesk::Int32,
                                           Adesk::Int32, Adesk::Int32, Adesk::Int32, Adesk::Int32, Adesk::Int32,
                                           Adesk::Int32, Adesk::Int32, Adesk::Int32, Adesk::Int32, Adesk::Int32,
                                           Adesk::Int32, Adesk::Int32, Adesk::Int32)
{
    return Acad::eOk;
}

Acad::ErrorStatus Ny3DSolid::ReservedHook2(Adesk::Int32, Adesk::Int32, Adesk::Int32, Adesk::Int32) { return Acad::eOk; }
