// NyText: record, grips and the tag's frame.
#include "organise/nytext.h"

#include <cmath>

#include "core/fileversion.h"

// Files a text entity's three added fields and computes the coordinate frame in which its tag
// graphics are laid out. GetTextFrame derives origin, up and normal from the host text, and
// TextFrameMatrix turns them into a matrix. The two filing methods must keep the same field order.
NY_DEFINE_MEMBERS(NyText, ACRX_T("AcDbText"), ACRX_T("NYTEXT"), kNyProxyAllAndMaterial)

NyText::NyText() : extra(0), displayKind(0) {}

NyText::~NyText() = default;

Acad::ErrorStatus NyText::getGripPoints(AcGePoint3dArray& gripPoints, AcDbIntArray& osnapModes,
                                        AcDbIntArray& geomIds) const
{
    return AcDbText::getGripPoints(gripPoints, osnapModes, geomIds);
}

void NyText::GetTextFrame(AcGePoint3d& ptOrigin, AcGeVector3d& vecUp, AcGeVector3d& vecNormal) const
{
    assertReadEnabled();
    ptOrigin = alignmentPoint();
    vecNormal = normal();
    const double dRotation = rotation();
    // With normal (0, 0, 1) and rotation 0 this is z cross x, so up is (0, 1, 0). The rotation
    // direction lies in the world's xy plane, so a tilted normal gives a vector shorter than 1.
    vecUp = vecNormal.crossProduct(AcGeVector3d(std::cos(dRotation), std::sin(dRotation), 0.0));
}

// The axes are made unit, so that a text whose plane is not the world's still gets outlines of
// the sizes it asks for.
AcGeMatrix3d NyText::TextFrameMatrix() const
{
    AcGePoint3d ptOrigin;
    AcGeVector3d vecUp;
    AcGeVector3d vecNormal;
    GetTextFrame(ptOrigin, vecUp, vecNormal);
    // Up (0, 1, 0) cross normal (0, 0, 1) gives (1, 0, 0), the reading direction.
    AcGeVector3d vecX = vecUp.crossProduct(vecNormal);
    if (!vecUp.isZeroLength())
        vecUp.normalize();
    if (!vecX.isZeroLength())
        vecX.normalize();
    AcGeMatrix3d frame;
    frame.setCoordSystem(ptOrigin, vecX, vecUp, vecNormal);
    return frame;
}

Acad::ErrorStatus NyText::dwgInFields(AcDbDwgFiler* filer)
{
    assertWriteEnabled();
    const Acad::ErrorStatus es = AcDbText::dwgInFields(filer);
    if (es != Acad::eOk)
        return es;
    Adesk::Int32 iVersion = 0;
    filer->readInt32(&iVersion);
    filer->readInt32(&extra);
    filer->readInt32(&displayKind);
    filer->readSoftPointerId(&linkId);
    return filer->filerStatus();
}

Acad::ErrorStatus NyText::dwgOutFields(AcDbDwgFiler* filer) const
{
    assertReadEnabled();
    const Acad::ErrorStatus es = AcDbText::dwgOutFields(filer);
    if (es != Acad::eOk)
        return es;
    filer->writeInt32(FileVersion());
    filer->writeInt32(extra);
    filer->writeInt32(displayKind);
    filer->writeSoftPointerId(linkId);
    return filer->filerStatus();
}
