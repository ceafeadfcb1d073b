// NyGroupNum: its record.
#include "organise/groupnum.h"

#include "core/fileversion.h"

// Saves and restores one running number as a small database record. Reading and writing share one
// layout: base data, version, number; a change to one method needs the same change in the other.
NY_DEFINE_MEMBERS(NyGroupNum, ACRX_T("AcDbObject"), ACRX_T("KELFITTING"), kNyProxyAllButCloning)

NyGroupNum::NyGroupNum() : number(0) {}
NyGroupNum::~NyGroupNum() = default;

// The version is not consulted: every version carries the number alone.
Acad::ErrorStatus NyGroupNum::dwgInFields(AcDbDwgFiler* filer)
{
    assertWriteEnabled();
    const Acad::ErrorStatus es = AcDbObject::dwgInFields(filer);
    if (es != Acad::eOk)
        return es;
    // Read only to step past the stored version; without this, number would receive the version
    // instead.
    Adesk::Int32 iVersion = 0;
    filer->readInt32(&iVersion);
    filer->readInt32(&number);
    return filer->filerStatus();
}

Acad::ErrorStatus NyGroupNum::dwgOutFields(AcDbDwgFiler* filer) const
{
    assertReadEnabled();
    const Acad::ErrorStatus es = AcDbObject::dwgOutFields(filer);
    if (es != Acad::eOk)
        return es;
    filer->writeInt32(FileVersion());
    filer->writeInt32(number);
    return filer->filerStatus();
}
