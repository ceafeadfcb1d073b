// AcDbLine: a line segment between two points.
#include "db/dbents.h"
#include "db/dbents_util.h"

#include <cmath>

// Stores a line segment as its two end points and works out everything else from them on demand:
// midpoint, length, nearest point and curve parameters are never kept, so moving an end needs no
// other update. Methods that read assert read access first, and those that change the line assert
// write access. Filing lets AcDbCurve handle its own fields before the two points, in the same
// order out and in. Grip editing and transforms change the stored points directly.
ACRX_DEFINE_MEMBERS_HOST(AcDbLine)

AcDbLine::AcDbLine() = default;
AcDbLine::AcDbLine(const AcGePoint3d& start, const AcGePoint3d& end) : m_ptStart(start), m_ptEnd(end) {}
AcDbLine::~AcDbLine() = default;

AcGePoint3d AcDbLine::startPoint() const
{
    assertReadEnabled();
    return m_ptStart;
}

Acad::ErrorStatus AcDbLine::setStartPoint(const AcGePoint3d& pt)
{
    assertWriteEnabled();
    m_ptStart = pt;
    return Acad::eOk;
}

AcGePoint3d AcDbLine::endPoint() const
{
    assertReadEnabled();
    return m_ptEnd;
}

Acad::ErrorStatus AcDbLine::setEndPoint(const AcGePoint3d& pt)
{
    assertWriteEnabled();
    m_ptEnd = pt;
    return Acad::eOk;
}

// Record after the entity's common fields: start point (point3d), end point (point3d).
Acad::ErrorStatus AcDbLine::dwgOutFields(AcDbDwgFiler* filer) const
{
    assertReadEnabled();
    Acad::ErrorStatus es = AcDbCurve::dwgOutFields(filer);
    if (es != Acad::eOk)
        return es;
    // The points are written in the order dwgInFields reads them, so a change to one method needs
    // the same change in the other.
    filer->writePoint3d(m_ptStart);
    filer->writePoint3d(m_ptEnd);
    return filer->filerStatus();
}

Acad::ErrorStatus AcDbLine::dwgInFields(AcDbDwgFiler* filer)
{
    assertWriteEnabled();
    Acad::ErrorStatus es = AcDbCurve::dwgInFields(filer);
    if (es != Acad::eOk)
        return es;
    // Both points are read into locals, so a read that fails part way leaves the line's own points
    // as they were.
    AcGePoint3d start, end;
    filer->readPoint3d(&start);
    filer->readPoint3d(&end);
    if (filer->filerStatus() != Acad::eOk)
        return filer->filerStatus();
    m_ptStart = start;
    m_ptEnd = end;
    return Acad::eOk;
}

Adesk::Boolean AcDbLine::worldDraw(AcGiWorldDraw* mode)
{
    assertReadEnabled();
    if (mode == nullptr)
        return Adesk::kTrue;
    const AcGePoint3d pts[2] = {m_ptStart, m_ptEnd};
    mode->geometry().polyline(2, pts);
    return Adesk::kTrue;
}

// Grips: start, middle, end.
Acad::ErrorStatus AcDbLine::getGripPoints(AcGePoint3dArray& gripPoints, AcDbIntArray& /*osnapModes*/,
                                          AcDbIntArray& /*geomIds*/) const
{
    assertReadEnabled();
    gripPoints.append(m_ptStart);
    // Half the start-to-end vector added to the start gives the middle: (0,0,0) to (10,0,0) gives
    // (5,0,0).
    gripPoints.append(m_ptStart + (m_ptEnd - m_ptStart) * 0.5);
    gripPoints.append(m_ptEnd);
    return Acad::eOk;
}

// The middle grip moves the whole line.
Acad::ErrorStatus AcDbLine::moveGripPointsAt(const AcDbIntArray& indices, const AcGeVector3d& offset)
{
    assertWriteEnabled();
    bool moveStart = false;
    bool moveEnd = false;
    // The indices are first reduced to two flags, so a bad index returns before either point has
    // moved, and an end named by several grips moves once. Grips 0 and 1 together set both flags
    // and shift the whole line by one offset, not the start by two. An empty list moves nothing.
    for (int index : indices) {
        if (index < 0 || index > 2)
            return Acad::eInvalidIndex;
        moveStart = moveStart || index != 2;
        moveEnd = moveEnd || index != 0;
    }
    if (moveStart)
        m_ptStart += offset;
    if (moveEnd)
        m_ptEnd += offset;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbLine::getOsnapPoints(AcDb::OsnapMode osnapMode, Adesk::GsMarker /*gsSelectionMark*/,
                                           const AcGePoint3d& pickPoint, const AcGePoint3d& /*lastPoint*/,
                                           const AcGeMatrix3d& /*viewXform*/, AcGePoint3dArray& snapPoints,
                                           AcDbIntArray& /*geomIds*/) const
{
    assertReadEnabled();
    switch (osnapMode) {
    case AcDb::kOsModeEnd:
        snapPoints.append(m_ptStart);
        snapPoints.append(m_ptEnd);
        break;
    case AcDb::kOsModeMid:
        snapPoints.append(m_ptStart + (m_ptEnd - m_ptStart) * 0.5);
        break;
    case AcDb::kOsModeNear: {
        const AcGeVector3d d = m_ptEnd - m_ptStart;
        const double len2 = d.lengthSqrd();
        // Projects the pick point onto the line as a fraction of its length. For (0,0,0) to
        // (10,0,0) and a pick at (3,4,0), t is 30 / 100 = 0.3, which gives (3,0,0). A zero-length
        // line would divide by zero, so it uses its start point.
        double t = len2 > 0.0 ? (pickPoint - m_ptStart).dotProduct(d) / len2 : 0.0;
        // Clamping keeps the snap on the segment: a pick beyond the end with t = 1.5 snaps to the
        // end point.
        t = std::min(1.0, std::max(0.0, t));
        snapPoints.append(m_ptStart + d * t);
        break;
    }
    default:
        break;
    }
    return Acad::eOk;
}

Acad::ErrorStatus AcDbLine::transformBy(const AcGeMatrix3d& xform)
{
    assertWriteEnabled();
    m_ptStart.transformBy(xform);
    m_ptEnd.transformBy(xform);
    return Acad::eOk;
}

void AcDbLine::list() const
{
    assertReadEnabled();
    AcDbEntity::list();
    const AcGeVector3d d = m_ptEnd - m_ptStart;
    dbents::listPoint(u"from point", m_ptStart);
    dbents::listPoint(u"to point", m_ptEnd);
    dbents::listDistance(u"Length =", d.length());
    // Only x and y enter the angle, so a line parallel to the Z axis lists an angle of zero.
    dbents::listAngle(u"Angle in XY Plane =", dbents::normalizeAngle(std::atan2(d.y, d.x)));
    dbents::listPoint(u"Delta", AcGePoint3d(d.x, d.y, d.z));
}

Acad::ErrorStatus AcDbLine::getStartPoint(AcGePoint3d& point) const
{
    assertReadEnabled();
    point = m_ptStart;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbLine::getEndPoint(AcGePoint3d& point) const
{
    assertReadEnabled();
    point = m_ptEnd;
    return Acad::eOk;
}

// The parameter is the distance from the start point.
Acad::ErrorStatus AcDbLine::getStartParam(double& param) const
{
    assertReadEnabled();
    param = 0.0;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbLine::getEndParam(double& param) const
{
    assertReadEnabled();
    param = m_ptStart.distanceTo(m_ptEnd);
    return Acad::eOk;
}

Acad::ErrorStatus AcDbLine::getPointAtParam(double param, AcGePoint3d& point) const
{
    assertReadEnabled();
    const double len = m_ptStart.distanceTo(m_ptEnd);
    // NaN needs the explicit test because both range comparisons are false for it. The small
    // margin accepts parameters that rounding has pushed just outside the range.
    if (!std::isfinite(param) || param < -1.0e-10 || param > len + 1.0e-10)
        return Acad::eInvalidInput;
    // Dividing by the length turns the distance into a fraction: 2.5 along a line of length 10 is
    // 0.25 of the vector. A zero-length line has a single point to return and skips the division.
    point = len > 0.0 ? m_ptStart + (m_ptEnd - m_ptStart) * (param / len) : m_ptStart;
    return Acad::eOk;
}
