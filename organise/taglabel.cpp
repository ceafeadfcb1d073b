// SATagLabel: texts, transform and record.
#include "organise/taglabel.h"

#include "core/filing.h"
#include "core/fileversion.h"

// Keeps a label's placement, four texts and settings, and files them as one flat sequence. The
// version is stored but selects no layout, so both filing methods must name the same fields in the
// same order. Transforming moves only the placement, and swapping exchanges only the texts.
NY_DEFINE_MEMBERS(SATagLabel, ACRX_T("AcDbEntity"), ACRX_T("KELFITTING"), kNyProxyAllButCloning)

namespace {

void SwapStrings(NyString& strA, NyString& strB)
{
    NyString strKeep(strA);
    strA = strB;
    strB = strKeep;
}

} // namespace

SATagLabel::SATagLabel()
    : normal(0.0, 0.0, 1.0), direction(1.0, 0.0, 0.0), labelKind(0), flag1(false), flag2(true), labelValue(2.0)
{
}

SATagLabel::~SATagLabel() = default;

Adesk::Boolean SATagLabel::worldDraw(AcGiWorldDraw* /*mode*/) { return false; }

Acad::ErrorStatus SATagLabel::transformBy(const AcGeMatrix3d& xform)
{
    assertWriteEnabled();
    // The point takes the whole transform, while the two vectors ignore its translation. They are
    // not made unit again: scaling by 2 turns direction (1, 0, 0) into (2, 0, 0). labelValue is
    // not scaled.
    position.transformBy(xform);
    direction.transformBy(xform);
    normal.transformBy(xform);
    return Acad::eOk;
}

void SATagLabel::swapTexts()
{
    assertWriteEnabled();
    // The pairs are exchanged independently, so a second call restores the original order.
    SwapStrings(text1, text3);
    SwapStrings(text2, text4);
}

// A truncated or damaged label answers the filer's failure, so that the fitting or the host
// that reads it can tell.
Acad::ErrorStatus SATagLabel::dwgInFields(AcDbDwgFiler* filer)
{
    const Acad::ErrorStatus es = AcDbEntity::dwgInFields(filer);
    if (es != Acad::eOk)
        return es;
    // Must be consumed before labelKind, although no field below depends on it.
    Adesk::Int32 iVersion = 0;
    filer->readInt32(&iVersion);
    filer->readInt32(&labelKind);
    filer->readVector3d(&normal);
    filer->readVector3d(&direction);
    filer->readPoint3d(&position);
    filer->readBool(&flag1);
    filer->readBool(&flag2);
    filer->readDouble(&labelValue);
    DwgReadString(filer, text1);
    DwgReadString(filer, text2);
    DwgReadString(filer, text3);
    DwgReadString(filer, text4);
    return filer->filerStatus();
}

Acad::ErrorStatus SATagLabel::dwgOutFields(AcDbDwgFiler* filer) const
{
    const Acad::ErrorStatus es = AcDbEntity::dwgOutFields(filer);
    if (es != Acad::eOk)
        return es;
    filer->writeInt32(FileVersion());
    filer->writeInt32(labelKind);
    filer->writeVector3d(normal);
    filer->writeVector3d(direction);
    filer->writePoint3d(position);
    filer->writeBool(flag1);
    filer->writeBool(flag2);
    filer->writeDouble(labelValue);
    DwgWriteString(filer, text1);
    DwgWriteString(filer, text2);
    DwgWriteString(filer, text3);
    DwgWriteString(filer, text4);
    return filer->filerStatus();
}
