// AcDbEllipse: a full or partial ellipse given by centre, normal, major axis and axis ratio.
#include "db/dbents.h"
#include "db/dbents_util.h"

#include <algorithm>
#include <cmath>
#include <vector>

// Describes an ellipse or elliptical arc by a centre, a unit normal, a major axis vector, an axis
// ratio and a parameter range. The minor axis is not stored but derived from the other members,
// and drawing, snapping and sampling go through getPointAtParam. Setting, reading and transforming
// pass their angles through normalizeRange, so the end may exceed 2 pi but does not wrap below the
// start. Code that takes a raw angle must first shift it into that range.
ACRX_DEFINE_MEMBERS_HOST(AcDbEllipse)

namespace {

// Start in [0, 2 pi); the end follows it by the sweep, a full turn when the angles span one.
void normalizeRange(double start, double end, double& outStart, double& outEnd)
{
    // A range from 270 to 90 degrees has a span of -180, which normalises to a sweep of 180, so it
    // is stored as 270 to 450. Keeping the end above the start lets other methods use m_dEnd -
    // m_dStart directly as the sweep.
    outStart = dbents::normalizeAngle(start);
    const double span = end - start;
    double sweep = dbents::normalizeAngle(span);
    // Equal angles keep a sweep of 0; different angles that normalise to 0 mean a full turn.
    if (sweep == 0.0 && span != 0.0)
        sweep = kAcGeTwoPi;
    // Spans of a turn or more, in either direction, are cut to one full turn, so 0 to 720 degrees
    // becomes 0 to 360. The tolerance stops rounding from turning a full ellipse into an almost
    // closed arc.
    if (std::fabs(span) >= kAcGeTwoPi - 1.0e-12)
        sweep = kAcGeTwoPi;
    outEnd = outStart + sweep;
}

bool validAxes(const AcGeVector3d& normal, const AcGeVector3d& major, double ratio)
{
    AcGeVector3d n;
    // The negated comparison also refuses a major axis whose length is NaN.
    if (!dbents::unitNormal(normal, n) || !(major.length() > 1.0e-12) || !std::isfinite(major.length()))
        return false;
    // The dot product grows with the major axis, so the tolerance is scaled by its length to test
    // the angle alone. minorAxis relies on the two vectors being perpendicular.
    if (std::fabs(n.dotProduct(major)) > 1.0e-9 * major.length())
        return false;
    // A ratio just above 1 is let through as rounding noise; callers clamp it to 1 before storing
    // it.
    return ratio > 0.0 && ratio <= 1.0 + 1.0e-12;
}

} // namespace

AcDbEllipse::AcDbEllipse() = default;

// The status from set is dropped, so refused arguments leave the members at their initial values.
AcDbEllipse::AcDbEllipse(const AcGePoint3d& center, const AcGeVector3d& unitNormal, const AcGeVector3d& majorAxis,
                         double radiusRatio, double startAngle, double endAngle)
{
    set(center, unitNormal, majorAxis, radiusRatio, startAngle, endAngle);
}

AcDbEllipse::~AcDbEllipse() = default;

AcGePoint3d AcDbEllipse::center() const
{
    assertReadEnabled();
    return m_ptCenter;
}

AcGeVector3d AcDbEllipse::normal() const
{
    assertReadEnabled();
    return m_vecNormal;
}

AcGeVector3d AcDbEllipse::majorAxis() const
{
    assertReadEnabled();
    return m_vecMajor;
}

AcGeVector3d AcDbEllipse::minorAxis() const
{
    assertReadEnabled();
    // The normal is a unit vector perpendicular to the major axis, so the cross product has the
    // major axis's length. With normal (0,0,1), major axis (4,0,0) and ratio 0.5 the result is
    // (0,2,0).
    return m_vecNormal.crossProduct(m_vecMajor) * m_dRatio;
}

double AcDbEllipse::radiusRatio() const
{
    assertReadEnabled();
    return m_dRatio;
}

Acad::ErrorStatus AcDbEllipse::setRadiusRatio(double ratio)
{
    if (!std::isfinite(ratio) || !(ratio > 0.0) || ratio > 1.0 + 1.0e-12)
        return Acad::eInvalidInput;
    assertWriteEnabled();
    m_dRatio = std::min(ratio, 1.0);
    return Acad::eOk;
}

double AcDbEllipse::startAngle() const
{
    assertReadEnabled();
    return m_dStart;
}

double AcDbEllipse::endAngle() const
{
    assertReadEnabled();
    return m_dEnd;
}

Acad::ErrorStatus AcDbEllipse::set(const AcGePoint3d& center, const AcGeVector3d& unitNormal,
                                   const AcGeVector3d& majorAxis, double radiusRatio, double startAngle,
                                   double endAngle)
{
    // Everything is checked before the first assignment, so a refused call changes none of the
    // members.
    if (!validAxes(unitNormal, majorAxis, radiusRatio) || !std::isfinite(startAngle) || !std::isfinite(endAngle))
        return Acad::eInvalidInput;
    assertWriteEnabled();
    m_ptCenter = center;
    dbents::unitNormal(unitNormal, m_vecNormal);
    m_vecMajor = majorAxis;
    m_dRatio = std::min(radiusRatio, 1.0);
    normalizeRange(startAngle, endAngle, m_dStart, m_dEnd);
    return Acad::eOk;
}

// Record after the entity's common fields: centre (point3d), normal (vector3d), major axis
// (vector3d), radius ratio (double), start angle (double), end angle (double).
Acad::ErrorStatus AcDbEllipse::dwgOutFields(AcDbDwgFiler* filer) const
{
    assertReadEnabled();
    Acad::ErrorStatus es = AcDbCurve::dwgOutFields(filer);
    if (es != Acad::eOk)
        return es;
    filer->writePoint3d(m_ptCenter);
    filer->writeVector3d(m_vecNormal);
    filer->writeVector3d(m_vecMajor);
    filer->writeDouble(m_dRatio);
    filer->writeDouble(m_dStart);
    filer->writeDouble(m_dEnd);
    return filer->filerStatus();
}

Acad::ErrorStatus AcDbEllipse::dwgInFields(AcDbDwgFiler* filer)
{
    assertWriteEnabled();
    Acad::ErrorStatus es = AcDbCurve::dwgInFields(filer);
    if (es != Acad::eOk)
        return es;
    AcGePoint3d center;
    AcGeVector3d normal, major;
    double ratio = 0.0, start = 0.0, end = 0.0;
    filer->readPoint3d(&center);
    filer->readVector3d(&normal);
    filer->readVector3d(&major);
    filer->readDouble(&ratio);
    filer->readDouble(&start);
    filer->readDouble(&end);
    if (filer->filerStatus() != Acad::eOk)
        return filer->filerStatus();
    // The same axis test as in set, so a filed ellipse meets the same geometric conditions as one
    // built in memory; a record that fails it is marked damaged.
    if (!validAxes(normal, major, ratio) || !std::isfinite(start) || !std::isfinite(end))
        return hostMarkDamaged(filer);
    m_ptCenter = center;
    dbents::filedNormal(normal, m_vecNormal);
    m_vecMajor = major;
    m_dRatio = std::min(ratio, 1.0);
    normalizeRange(start, end, m_dStart, m_dEnd);
    return Acad::eOk;
}

// Drawn as a polyline of 64 chords per full turn (at least 8).
Adesk::Boolean AcDbEllipse::worldDraw(AcGiWorldDraw* mode)
{
    assertReadEnabled();
    if (mode == nullptr)
        return Adesk::kTrue;
    const double sweep = m_dEnd - m_dStart;
    // A quarter turn gets 16 chords; a sixteenth would get 4 and is raised to 8.
    const int chords = std::max(8, static_cast<int>(std::ceil(64.0 * sweep / kAcGeTwoPi)));
    std::vector<AcGePoint3d> pts;
    pts.reserve(static_cast<std::size_t>(chords) + 1);
    for (int i = 0; i <= chords; ++i) {
        AcGePoint3d pt;
        // The last point takes m_dEnd directly, because a computed value could round past the end
        // that getPointAtParam checks.
        getPointAtParam(i == chords ? m_dEnd : m_dStart + sweep * i / chords, pt);
        pts.push_back(pt);
    }
    mode->geometry().polyline(static_cast<Adesk::UInt32>(pts.size()), pts.data());
    return Adesk::kTrue;
}

// Grips: centre, then the ends of the major and minor axes.
Acad::ErrorStatus AcDbEllipse::getGripPoints(AcGePoint3dArray& gripPoints, AcDbIntArray& /*osnapModes*/,
                                             AcDbIntArray& /*geomIds*/) const
{
    assertReadEnabled();
    const AcGeVector3d minor = minorAxis();
    gripPoints.append(m_ptCenter);
    // The axis ends are given whatever the angular range, so on a partial ellipse some grips may
    // lie off the drawn arc.
    gripPoints.append(m_ptCenter + m_vecMajor);
    gripPoints.append(m_ptCenter + minor);
    gripPoints.append(m_ptCenter - m_vecMajor);
    gripPoints.append(m_ptCenter - minor);
    return Acad::eOk;
}

Acad::ErrorStatus AcDbEllipse::getOsnapPoints(AcDb::OsnapMode osnapMode, Adesk::GsMarker /*gsSelectionMark*/,
                                              const AcGePoint3d& /*pickPoint*/, const AcGePoint3d& /*lastPoint*/,
                                              const AcGeMatrix3d& /*viewXform*/, AcGePoint3dArray& snapPoints,
                                              AcDbIntArray& /*geomIds*/) const
{
    assertReadEnabled();
    AcGePoint3d pt;
    switch (osnapMode) {
    case AcDb::kOsModeCen:
        snapPoints.append(m_ptCenter);
        break;
    case AcDb::kOsModeQuad:
        for (int k = 0; k < 4; ++k) {
            const double angle = k * kAcGeTwoPi / 4.0;
            // Each quadrant angle is measured forward from the start and kept if it lies within
            // the sweep, then moved into the stored range. For an arc stored as 270 to 450
            // degrees, angle 0 is 90 past the start and is evaluated at 360, while 180 is 270 past
            // the start and is skipped.
            if (dbents::normalizeAngle(angle - m_dStart) <= (m_dEnd - m_dStart) + 1.0e-12 &&
                getPointAtParam(dbents::normalizeAngle(angle - m_dStart) + m_dStart, pt) == Acad::eOk)
                snapPoints.append(pt);
        }
        break;
    case AcDb::kOsModeEnd:
        // A closed ellipse has no ends to snap to.
        if (!isClosed()) {
            getPointAtParam(m_dStart, pt);
            snapPoints.append(pt);
            getPointAtParam(m_dEnd, pt);
            snapPoints.append(pt);
        }
        break;
    default:
        break;
    }
    return Acad::eOk;
}

// Transforms that scale the ellipse's plane uniformly apply. A reflection reverses the
// parametric direction, so the angles become the negated, swapped ones.
Acad::ErrorStatus AcDbEllipse::transformBy(const AcGeMatrix3d& xform)
{
    assertWriteEnabled();
    double scale = 1.0;
    AcGeVector3d n;
    if (!dbents::isPlanarSimilarity(xform, m_vecNormal, scale) || !dbents::unitNormal(xform * m_vecNormal, n))
        return Acad::eNotApplicable;
    double start = m_dStart, end = m_dEnd;
    // After a reflection the derived minor axis points opposite to the reflected one, so parameter
    // t becomes -t. An arc from 30 to 90 degrees becomes -90 to -30, which normalizeRange stores
    // as 270 to 330.
    if (dbents::isReflection(xform)) {
        start = -m_dEnd;
        end = -m_dStart;
    }
    m_ptCenter.transformBy(xform);
    // The major axis carries the scale in its length, so the ratio stays as it is.
    m_vecMajor = xform * m_vecMajor;
    m_vecNormal = n;
    normalizeRange(start, end, m_dStart, m_dEnd);
    return Acad::eOk;
}

void AcDbEllipse::list() const
{
    assertReadEnabled();
    AcDbEntity::list();
    dbents::listPoint(u"Center", m_ptCenter);
    dbents::listPoint(u"Major Axis", AcGePoint3d::kOrigin + m_vecMajor);
    dbents::listPoint(u"Minor Axis", AcGePoint3d::kOrigin + minorAxis());
    dbents::listNumber(u"Radius Ratio:", m_dRatio);
    if (!isClosed()) {
        dbents::listAngle(u"Start Angle:", m_dStart);
        // The stored end may be past a full turn, so 450 degrees is listed as 90.
        dbents::listAngle(u"End Angle:", dbents::normalizeAngle(m_dEnd));
    }
    if (!m_vecNormal.isEqualTo(AcGeVector3d(0.0, 0.0, 1.0)))
        dbents::listVector(u"Extrusion direction", m_vecNormal);
}

Adesk::Boolean AcDbEllipse::isClosed() const
{
    assertReadEnabled();
    return m_dEnd - m_dStart >= kAcGeTwoPi - 1.0e-12;
}

Acad::ErrorStatus AcDbEllipse::getPlane(AcGePoint3d& origin, AcGeVector3d& normal) const
{
    assertReadEnabled();
    origin = m_ptCenter;
    normal = m_vecNormal;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbEllipse::getPointAtParam(double param, AcGePoint3d& point) const
{
    assertReadEnabled();
    // Unlike the circle, parameters outside the stored range are refused, apart from a small
    // rounding margin. An arc stored as 270 to 450 degrees accepts 360 but not 0.
    if (!std::isfinite(param) || param < m_dStart - 1.0e-10 || param > m_dEnd + 1.0e-10)
        return Acad::eInvalidInput;
    // The parameter is not the geometric angle unless the ratio is 1. With major axis (4,0,0) and
    // minor axis (0,2,0), pi/4 gives an offset of about (2.83,1.41,0), which lies near 27 degrees.
    point = m_ptCenter + m_vecMajor * std::cos(param) + minorAxis() * std::sin(param);
    return Acad::eOk;
}

Acad::ErrorStatus AcDbEllipse::getStartParam(double& param) const
{
    assertReadEnabled();
    param = m_dStart;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbEllipse::getEndParam(double& param) const
{
    assertReadEnabled();
    param = m_dEnd;
    return Acad::eOk;
}
