// AcDbArc: a circular arc anticlockwise about its normal between two angles.
#include "db/dbents.h"
#include "db/dbents_util.h"

#include <cmath>

// Implements an arc stored as centre, normal, radius and two normalised angles, with everything
// else derived on demand. sweep() turns the angles into a positive turn, and drawing, grips,
// snaps, parameters, listing and transforming build on it. The angles count from an axis that
// ocsAxes derives from the normal, so points depend on the normal too. Setters that can refuse a
// value do so before asking for write access.
ACRX_DEFINE_MEMBERS_HOST(AcDbArc)

AcDbArc::AcDbArc() = default;

AcDbArc::AcDbArc(const AcGePoint3d& center, double radius, double startAngle, double endAngle)
    : m_ptCenter(center), m_dRadius(radius), m_dStart(dbents::normalizeAngle(startAngle)),
      m_dEnd(dbents::normalizeAngle(endAngle))
{
}

AcDbArc::AcDbArc(const AcGePoint3d& center, const AcGeVector3d& normal, double radius, double startAngle,
                 double endAngle)
    : AcDbArc(center, radius, startAngle, endAngle)
{
    // A delegating constructor cannot initialise members itself, so the normal is set in the body.
    // One that unitNormal rejects is replaced by +Z.
    if (!dbents::unitNormal(normal, m_vecNormal))
        m_vecNormal = AcGeVector3d(0.0, 0.0, 1.0);
}

AcDbArc::~AcDbArc() = default;

AcGePoint3d AcDbArc::center() const
{
    assertReadEnabled();
    return m_ptCenter;
}

Acad::ErrorStatus AcDbArc::setCenter(const AcGePoint3d& pt)
{
    assertWriteEnabled();
    m_ptCenter = pt;
    return Acad::eOk;
}

double AcDbArc::radius() const
{
    assertReadEnabled();
    return m_dRadius;
}

Acad::ErrorStatus AcDbArc::setRadius(double r)
{
    // Written as !(r > 0.0) so that NaN, which fails the comparison, is refused along with zero
    // and negative radii.
    if (!(r > 0.0) || !std::isfinite(r))
        return Acad::eInvalidInput;
    assertWriteEnabled();
    m_dRadius = r;
    return Acad::eOk;
}

double AcDbArc::startAngle() const
{
    assertReadEnabled();
    return m_dStart;
}

Acad::ErrorStatus AcDbArc::setStartAngle(double angle)
{
    if (!std::isfinite(angle))
        return Acad::eInvalidInput;
    assertWriteEnabled();
    // The end angle stays put, so the sweep changes. Moving the start of a 0 to 90 degree arc to
    // 90 makes the angles equal, which sweep() reads as a full turn.
    m_dStart = dbents::normalizeAngle(angle);
    return Acad::eOk;
}

double AcDbArc::endAngle() const
{
    assertReadEnabled();
    return m_dEnd;
}

Acad::ErrorStatus AcDbArc::setEndAngle(double angle)
{
    if (!std::isfinite(angle))
        return Acad::eInvalidInput;
    assertWriteEnabled();
    m_dEnd = dbents::normalizeAngle(angle);
    return Acad::eOk;
}

AcGeVector3d AcDbArc::normal() const
{
    assertReadEnabled();
    return m_vecNormal;
}

Acad::ErrorStatus AcDbArc::setNormal(const AcGeVector3d& v)
{
    AcGeVector3d n;
    if (!dbents::unitNormal(v, n))
        return Acad::eInvalidInput;
    assertWriteEnabled();
    // The angles keep their values but now count from the new normal's x axis, so the arc may also
    // turn about its centre.
    m_vecNormal = n;
    return Acad::eOk;
}

double AcDbArc::thickness() const
{
    assertReadEnabled();
    return m_dThickness;
}

Acad::ErrorStatus AcDbArc::setThickness(double t)
{
    if (!std::isfinite(t))
        return Acad::eInvalidInput;
    assertWriteEnabled();
    m_dThickness = t;
    return Acad::eOk;
}

// Equal angles make a full turn.
double AcDbArc::sweep() const
{
    assertReadEnabled();
    // From 270 to 90 degrees the difference is -180, which normalises to a sweep of 180.
    const double s = dbents::normalizeAngle(m_dEnd - m_dStart);
    return s > 0.0 ? s : kAcGeTwoPi;
}

AcGeCircArc3d AcDbArc::getArc() const
{
    assertReadEnabled();
    AcGeVector3d x, y;
    dbents::ocsAxes(m_vecNormal, x, y);
    return AcGeCircArc3d(m_ptCenter, m_vecNormal, x, m_dRadius, m_dStart, m_dStart + sweep());
}

// Record after the entity's common fields: centre (point3d), normal (vector3d), radius (double),
// start angle (double), end angle (double), thickness (double).
Acad::ErrorStatus AcDbArc::dwgOutFields(AcDbDwgFiler* filer) const
{
    assertReadEnabled();
    Acad::ErrorStatus es = AcDbCurve::dwgOutFields(filer);
    if (es != Acad::eOk)
        return es;
    filer->writePoint3d(m_ptCenter);
    filer->writeVector3d(m_vecNormal);
    filer->writeDouble(m_dRadius);
    filer->writeDouble(m_dStart);
    filer->writeDouble(m_dEnd);
    filer->writeDouble(m_dThickness);
    return filer->filerStatus();
}

Acad::ErrorStatus AcDbArc::dwgInFields(AcDbDwgFiler* filer)
{
    assertWriteEnabled();
    Acad::ErrorStatus es = AcDbCurve::dwgInFields(filer);
    if (es != Acad::eOk)
        return es;
    // Values go into locals and are tested before any arc field changes, so a failed read leaves
    // the arc's geometry as it was, though the base class has already read its part.
    AcGePoint3d center;
    AcGeVector3d normal;
    double radius = 0.0, start = 0.0, end = 0.0, thickness = 0.0;
    filer->readPoint3d(&center);
    filer->readVector3d(&normal);
    filer->readDouble(&radius);
    filer->readDouble(&start);
    filer->readDouble(&end);
    filer->readDouble(&thickness);
    if (filer->filerStatus() != Acad::eOk)
        return filer->filerStatus();
    AcGeVector3d unit;
    // Radius 0 passes here although setRadius refuses it; it is what a default-constructed arc
    // writes.
    if (!dbents::filedNormal(normal, unit) || !std::isfinite(radius) || radius < 0.0 || !std::isfinite(start) ||
        !std::isfinite(end) || !std::isfinite(thickness))
        return hostMarkDamaged(filer);
    m_ptCenter = center;
    m_vecNormal = unit;
    m_dRadius = radius;
    m_dStart = dbents::normalizeAngle(start);
    m_dEnd = dbents::normalizeAngle(end);
    m_dThickness = thickness;
    return Acad::eOk;
}

Adesk::Boolean AcDbArc::worldDraw(AcGiWorldDraw* mode)
{
    assertReadEnabled();
    if (mode == nullptr)
        return Adesk::kTrue;
    AcGeVector3d x, y;
    dbents::ocsAxes(m_vecNormal, x, y);
    const AcGeVector3d startVector = x * std::cos(m_dStart) + y * std::sin(m_dStart);
    mode->geometry().circularArc(m_ptCenter, m_dRadius, m_vecNormal, startVector, sweep());
    return Adesk::kTrue;
}

namespace {
// Turns an angle in the arc's object coordinates into a world point. With normal +Z, radius 2 and
// 90 degrees, the point lies 2 from the centre along world Y. Angles beyond a full turn need no
// reduction, as sine and cosine repeat.
AcGePoint3d pointAtAngle(const AcGePoint3d& c, const AcGeVector3d& n, double r, double angle)
{
    AcGeVector3d x, y;
    dbents::ocsAxes(n, x, y);
    return c + x * (r * std::cos(angle)) + y * (r * std::sin(angle));
}
} // namespace

// Grips: start, middle, end, centre.
Acad::ErrorStatus AcDbArc::getGripPoints(AcGePoint3dArray& gripPoints, AcDbIntArray& /*osnapModes*/,
                                         AcDbIntArray& /*geomIds*/) const
{
    assertReadEnabled();
    const double s = sweep();
    gripPoints.append(pointAtAngle(m_ptCenter, m_vecNormal, m_dRadius, m_dStart));
    // Half the sweep is added to the start because averaging the angles fails across 0: for 270 to
    // 90 degrees the average is 180, but the middle is at 360.
    gripPoints.append(pointAtAngle(m_ptCenter, m_vecNormal, m_dRadius, m_dStart + s / 2.0));
    gripPoints.append(pointAtAngle(m_ptCenter, m_vecNormal, m_dRadius, m_dStart + s));
    gripPoints.append(m_ptCenter);
    return Acad::eOk;
}

Acad::ErrorStatus AcDbArc::getOsnapPoints(AcDb::OsnapMode osnapMode, Adesk::GsMarker /*gsSelectionMark*/,
                                          const AcGePoint3d& /*pickPoint*/, const AcGePoint3d& /*lastPoint*/,
                                          const AcGeMatrix3d& /*viewXform*/, AcGePoint3dArray& snapPoints,
                                          AcDbIntArray& /*geomIds*/) const
{
    assertReadEnabled();
    const double s = sweep();
    switch (osnapMode) {
    case AcDb::kOsModeEnd:
        snapPoints.append(pointAtAngle(m_ptCenter, m_vecNormal, m_dRadius, m_dStart));
        snapPoints.append(pointAtAngle(m_ptCenter, m_vecNormal, m_dRadius, m_dStart + s));
        break;
    case AcDb::kOsModeMid:
        snapPoints.append(pointAtAngle(m_ptCenter, m_vecNormal, m_dRadius, m_dStart + s / 2.0));
        break;
    case AcDb::kOsModeCen:
        snapPoints.append(m_ptCenter);
        break;
    case AcDb::kOsModeQuad:
        // The quadrant points that lie on the arc.
        for (int k = 0; k < 4; ++k) {
            const double angle = k * kAcGeTwoPi / 4.0;
            // Measures each quadrant angle from the start. For an arc from 45 to 180 degrees the
            // sweep is 135 and the offsets are 315, 45, 135 and 225, so the points at 90 and 180
            // are added. The tolerance keeps a quadrant at the very end from being lost to
            // rounding.
            if (dbents::normalizeAngle(angle - m_dStart) <= s + 1.0e-12)
                snapPoints.append(pointAtAngle(m_ptCenter, m_vecNormal, m_dRadius, angle));
        }
        break;
    default:
        break;
    }
    return Acad::eOk;
}

// Transforms that keep circles circles apply. A reflection reverses the arc's direction, so
// its transformed end becomes its start and the normal keeps pointing the transformed way.
Acad::ErrorStatus AcDbArc::transformBy(const AcGeMatrix3d& xform)
{
    assertWriteEnabled();
    double scale = 1.0;
    AcGeVector3d n;
    if (!dbents::isPlanarSimilarity(xform, m_vecNormal, scale) || !dbents::unitNormal(xform * m_vecNormal, n))
        return Acad::eNotApplicable;
    const double s = sweep();
    const AcGePoint3d center = xform * m_ptCenter;
    const AcGePoint3d first =
        xform * pointAtAngle(m_ptCenter, m_vecNormal, m_dRadius, dbents::isReflection(xform) ? m_dStart + s : m_dStart);
    const AcGeVector3d extrusion = xform * (m_vecNormal * m_dThickness);
    m_ptCenter = center;
    m_vecNormal = n;
    m_dRadius *= scale;
    m_dStart = dbents::ocsAngle(first - center, n);
    m_dEnd = dbents::normalizeAngle(m_dStart + s);
    m_dThickness = extrusion.dotProduct(n);
    return Acad::eOk;
}

void AcDbArc::list() const
{
    assertReadEnabled();
    AcDbEntity::list();
    dbents::listPoint(u"center point", m_ptCenter);
    dbents::listDistance(u"radius", m_dRadius);
    dbents::listAngle(u"start angle", m_dStart);
    dbents::listAngle(u"end angle", m_dEnd);
    dbents::listDistance(u"length", m_dRadius * sweep());
    if (!m_vecNormal.isEqualTo(AcGeVector3d(0.0, 0.0, 1.0)))
        dbents::listVector(u"Extrusion direction", m_vecNormal);
}

Acad::ErrorStatus AcDbArc::getPlane(AcGePoint3d& origin, AcGeVector3d& normal) const
{
    assertReadEnabled();
    origin = m_ptCenter;
    normal = m_vecNormal;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbArc::getStartParam(double& param) const
{
    assertReadEnabled();
    param = m_dStart;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbArc::getEndParam(double& param) const
{
    assertReadEnabled();
    param = m_dStart + sweep();
    return Acad::eOk;
}

Acad::ErrorStatus AcDbArc::getPointAtParam(double param, AcGePoint3d& point) const
{
    assertReadEnabled();
    // Parameters are not wrapped: an arc from 270 to 90 degrees accepts 270 to 450 and refuses 90,
    // though 450 names the same point. The small margin admits end parameters that carry rounding
    // error.
    if (!std::isfinite(param) || param < m_dStart - 1.0e-10 || param > m_dStart + sweep() + 1.0e-10)
        return Acad::eInvalidInput;
    point = pointAtAngle(m_ptCenter, m_vecNormal, m_dRadius, param);
    return Acad::eOk;
}
