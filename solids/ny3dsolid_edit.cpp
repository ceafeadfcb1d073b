// Editor answers of the linked solid: grips, stretch, and transforms that carry the fitting
// along after a grip move.
#include "solids/ny3dsolid.h"

#include "db/dbdatabase.h"
#include "ed/ed.h"

Acad::ErrorStatus Ny3DSolid::getGripPoints(AcGePoint3dArray& gripPoints, AcDbIntArray& osnapModes,
                                           AcDbIntArray& geomIds) const
{
    AcDbEntity::getGripPoints(gripPoints, osnapModes, geomIds);
    return Acad::eOk;
}

Acad::ErrorStatus Ny3DSolid::moveGripPointsAt(const AcDbIntArray& indices, const AcGeVector3d& offset)
{
    if (indices.length() == 0 || offset.isZeroLength())
        return Acad::eOk;
    assertWriteEnabled();
    // A grip move outside dragging arms the fitting for the transform below; drag previews
    // (and a second arming that nothing consumed) disarm it.
    gripMoved = (!acedIsDragging() && gripMoved == 0) ? 1 : 0;
    return transformBy(AcGeMatrix3d::translation(offset));
}

Acad::ErrorStatus Ny3DSolid::moveStretchPointsAt(const AcDbIntArray& indices, const AcGeVector3d& offset)
{
    AcDbEntity::moveStretchPointsAt(indices, offset);
    return Acad::eOk;
}

Acad::ErrorStatus Ny3DSolid::transformBy(const AcGeMatrix3d& xform)
{
    if (!acedIsDragging()) {
        AcDbEntity* pFitting = nullptr;
        if (acdbOpenAcDbEntity(pFitting, fittingId, AcDb::kForWrite) == Acad::eOk) {
            if (gripMoved != 0 && holdFitting == 0)
                pFitting->transformBy(xform);
            gripMoved = 0;
            pFitting->close();
        }
    }
    return AcDbEntity::transformBy(xform);
}

Acad::ErrorStatus Ny3DSolid::ApplyTransform(const AcGeMatrix3d& xform) { return transformBy(xform); }

Acad::ErrorStatus Ny3DSolid::ApplyBaseTransform(const AcGeMatrix3d& xform) { return AcDbEntity::transformBy(xform); }
