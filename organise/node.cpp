// SANode: drawing, transform and record.
#include "organise/node.h"

#include "core/fileversion.h"

NY_DEFINE_MEMBERS(SANode, ACRX_T("AcDbPoint"), ACRX_T("SANODE"), kNyProxyAllAndMaterial)

SANode::SANode() = default;
SANode::~SANode() = default;

Adesk::Boolean SANode::worldDraw(AcGiWorldDraw* mode)
{
    assertReadEnabled();
    AcDbPoint::worldDraw(mode);
    return true;
}

Acad::ErrorStatus SANode::transformBy(const AcGeMatrix3d& xform) { return AcDbPoint::transformBy(xform); }

// The base's status is not checked: a failure stays in the filer and is what the record answers.
Acad::ErrorStatus SANode::dwgInFields(AcDbDwgFiler* filer)
{
    assertWriteEnabled();
    AcDbPoint::dwgInFields(filer);
    Adesk::Int32 iVersion = 0;
    filer->readInt32(&iVersion);
    filer->readSoftPointerId(&linkId);
    return filer->filerStatus();
}

Acad::ErrorStatus SANode::dwgOutFields(AcDbDwgFiler* filer) const
{
    assertReadEnabled();
    AcDbPoint::dwgOutFields(filer);
    filer->writeInt32(FileVersion());
    filer->writeSoftPointerId(linkId);
    return filer->filerStatus();
}
