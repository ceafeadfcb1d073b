// The face entity: corners are the host face's; the record adds the group id.
#include "fittings/face.h"

#include "core/fileversion.h"

NY_DEFINE_MEMBERS(SAFace, ACRX_T("AcDbEntity"), ACRX_T("KELFITTING"), kNyProxyAllButCloning)

SAFace::SAFace() = default;
SAFace::~SAFace() = default;

Acad::ErrorStatus SAFace::dwgOutFields(AcDbDwgFiler* filer) const
{
    assertReadEnabled();
    const Acad::ErrorStatus es = AcDbFace::dwgOutFields(filer);
    if (es != Acad::eOk)
        return es;
    filer->writeInt32(FileVersion());
    filer->writeSoftPointerId(groupId);
    return filer->filerStatus();
}

Acad::ErrorStatus SAFace::dwgInFields(AcDbDwgFiler* filer)
{
    assertWriteEnabled();
    const Acad::ErrorStatus es = AcDbFace::dwgInFields(filer);
    if (es != Acad::eOk)
        return es;
    // Every version carries the same two items, so the number is not consulted.
    Adesk::Int32 iVersion = 0;
    filer->readInt32(&iVersion);
    AcDbObjectId idRead;
    filer->readSoftPointerId(&idRead);
    if (filer->filerStatus() == Acad::eOk)
        groupId = idRead;
    return filer->filerStatus();
}
