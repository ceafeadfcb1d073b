// AcDbPoint: a point entity with a normal and a thickness.
#include <cmath>
#include "db/dbents.h"
#include "db/dbents_util.h"

// Stores a point entity as a position, a normal and a signed thickness along that normal. The
// normal passes through the dbents helpers whether it comes from setNormal, a filed record or a
// transform, and the code that draws and transforms relies on it having unit length. Input that
// can be refused is checked before the stored fields change, so a refusal leaves them as they
// were. Filing lets AcDbEntity handle its own fields first.
ACRX_DEFINE_MEMBERS_HOST(AcDbPoint)

AcDbPoint::AcDbPoint() = default;
AcDbPoint::AcDbPoint(const AcGePoint3d& position) : m_ptPosition(position) {}
AcDbPoint::~AcDbPoint() = default;

AcGePoint3d AcDbPoint::position() const
{
    assertReadEnabled();
    return m_ptPosition;
}

Acad::ErrorStatus AcDbPoint::setPosition(const AcGePoint3d& pt)
{
    assertWriteEnabled();
    m_ptPosition = pt;
    return Acad::eOk;
}

AcGeVector3d AcDbPoint::normal() const
{
    assertReadEnabled();
    return m_vecNormal;
}

Acad::ErrorStatus AcDbPoint::setNormal(const AcGeVector3d& v)
{
    AcGeVector3d n;
    // The vector is tested before write access is asserted, and the stored value is the helper's
    // result n, not the caller's v.
    if (!dbents::unitNormal(v, n))
        return Acad::eInvalidInput;
    assertWriteEnabled();
    m_vecNormal = n;
    return Acad::eOk;
}

double AcDbPoint::thickness() const
{
    assertReadEnabled();
    return m_dThickness;
}

Acad::ErrorStatus AcDbPoint::setThickness(double t)
{
    // Negative thickness is accepted and extrudes against the normal; only NaN and infinity are
    // refused.
    if (!std::isfinite(t))
        return Acad::eInvalidInput;
    assertWriteEnabled();
    m_dThickness = t;
    return Acad::eOk;
}

// Record after the entity's common fields: position (point3d), normal (vector3d), thickness (double).
Acad::ErrorStatus AcDbPoint::dwgOutFields(AcDbDwgFiler* filer) const
{
    assertReadEnabled();
    Acad::ErrorStatus es = AcDbEntity::dwgOutFields(filer);
    if (es != Acad::eOk)
        return es;
    filer->writePoint3d(m_ptPosition);
    filer->writeVector3d(m_vecNormal);
    filer->writeDouble(m_dThickness);
    return filer->filerStatus();
}

Acad::ErrorStatus AcDbPoint::dwgInFields(AcDbDwgFiler* filer)
{
    assertWriteEnabled();
    Acad::ErrorStatus es = AcDbEntity::dwgInFields(filer);
    if (es != Acad::eOk)
        return es;
    // The values stay in locals until the whole record has been read and checked, so a bad record
    // cannot leave a new position with an old normal.
    AcGePoint3d pos;
    AcGeVector3d normal;
    double thickness = 0.0;
    filer->readPoint3d(&pos);
    filer->readVector3d(&normal);
    filer->readDouble(&thickness);
    if (filer->filerStatus() != Acad::eOk)
        return filer->filerStatus();
    AcGeVector3d unit;
    // Reads can succeed and still deliver unusable values, so the normal and thickness are checked
    // separately from the filer status.
    if (!dbents::filedNormal(normal, unit) || !std::isfinite(thickness))
        return hostMarkDamaged(filer);
    m_ptPosition = pos;
    m_vecNormal = unit;
    m_dThickness = thickness;
    return Acad::eOk;
}

// A point draws as a zero-length polyline, or as its thickness along the normal.
Adesk::Boolean AcDbPoint::worldDraw(AcGiWorldDraw* mode)
{
    assertReadEnabled();
    if (mode == nullptr)
        return Adesk::kTrue;
    // With zero thickness both ends coincide. Position (1,2,0) with normal (0,0,1) and thickness 3
    // draws from (1,2,0) to (1,2,3).
    const AcGePoint3d pts[2] = {m_ptPosition, m_ptPosition + m_vecNormal * m_dThickness};
    mode->geometry().polyline(2, pts);
    return Adesk::kTrue;
}

Acad::ErrorStatus AcDbPoint::getGripPoints(AcGePoint3dArray& gripPoints, AcDbIntArray& /*osnapModes*/,
                                           AcDbIntArray& /*geomIds*/) const
{
    assertReadEnabled();
    gripPoints.append(m_ptPosition);
    return Acad::eOk;
}

Acad::ErrorStatus AcDbPoint::getOsnapPoints(AcDb::OsnapMode osnapMode, Adesk::GsMarker /*gsSelectionMark*/,
                                            const AcGePoint3d& /*pickPoint*/, const AcGePoint3d& /*lastPoint*/,
                                            const AcGeMatrix3d& /*viewXform*/, AcGePoint3dArray& snapPoints,
                                            AcDbIntArray& /*geomIds*/) const
{
    assertReadEnabled();
    if (osnapMode == AcDb::kOsModeNode)
        snapPoints.append(m_ptPosition);
    return Acad::eOk;
}

Acad::ErrorStatus AcDbPoint::transformBy(const AcGeMatrix3d& xform)
{
    assertWriteEnabled();
    // The extrusion is taken from the old normal and thickness, so it must be computed before
    // either is replaced.
    const AcGeVector3d extrusion = xform * (m_vecNormal * m_dThickness);
    AcGeVector3d n;
    // A transform that leaves no usable normal is refused here, before the position has moved.
    if (!dbents::unitNormal(xform * m_vecNormal, n))
        return Acad::eNotApplicable;
    m_ptPosition.transformBy(xform);
    m_vecNormal = n;
    // Projecting the transformed extrusion on the new normal scales the thickness and keeps its
    // sign. Scaling by 2 turns thickness 3 along Z into (0,0,6), so 6. Mirroring in the XY plane
    // gives normal (0,0,-1) and extrusion (0,0,-3), so the thickness stays 3.
    m_dThickness = extrusion.dotProduct(n);
    return Acad::eOk;
}

void AcDbPoint::list() const
{
    assertReadEnabled();
    AcDbEntity::list();
    dbents::listPoint(u"at point", m_ptPosition);
    // Thickness and extrusion direction are listed only when they differ from zero and the Z axis.
    if (m_dThickness != 0.0)
        dbents::listDistance(u"Thickness =", m_dThickness);
    if (!m_vecNormal.isEqualTo(AcGeVector3d(0.0, 0.0, 1.0)))
        dbents::listVector(u"Extrusion direction", m_vecNormal);
}
