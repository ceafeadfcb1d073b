// AcDbCircle: a full circle about its normal.
#include "db/dbents.h"
#include "db/dbents_util.h"

#include <cmath>

// Keeps a circle as a centre, a unit normal and a radius, and answers drawing, snapping, listing,
// filing and curve queries from those three members. Quadrant points and parameter points both
// take their axes from dbents::ocsAxes applied to the normal, so they agree on where angle 0 lies.
// Queries assert read access, mutators assert write access, and a refused change leaves the three
// members as they were.
ACRX_DEFINE_MEMBERS_HOST(AcDbCircle)

AcDbCircle::AcDbCircle() = default;

AcDbCircle::AcDbCircle(const AcGePoint3d& center, const AcGeVector3d& normal, double radius)
    : m_ptCenter(center), m_dRadius(radius)
{
    // A constructor has no status to return, so a normal that cannot be normalised is replaced by
    // world Z.
    if (!dbents::unitNormal(normal, m_vecNormal))
        m_vecNormal = AcGeVector3d(0.0, 0.0, 1.0);
}

AcDbCircle::~AcDbCircle() = default;

AcGePoint3d AcDbCircle::center() const
{
    assertReadEnabled();
    return m_ptCenter;
}

Acad::ErrorStatus AcDbCircle::setCenter(const AcGePoint3d& pt)
{
    assertWriteEnabled();
    m_ptCenter = pt;
    return Acad::eOk;
}

double AcDbCircle::radius() const
{
    assertReadEnabled();
    return m_dRadius;
}

Acad::ErrorStatus AcDbCircle::setRadius(double r)
{
    // Writing the test as !(r > 0.0) refuses NaN along with zero and negatives; isfinite then
    // catches infinity.
    if (!(r > 0.0) || !std::isfinite(r))
        return Acad::eInvalidInput;
    assertWriteEnabled();
    m_dRadius = r;
    return Acad::eOk;
}

AcGeVector3d AcDbCircle::normal() const
{
    assertReadEnabled();
    return m_vecNormal;
}

Acad::ErrorStatus AcDbCircle::setNormal(const AcGeVector3d& v)
{
    // Normalised into a local first, so a refused vector never reaches m_vecNormal.
    AcGeVector3d n;
    if (!dbents::unitNormal(v, n))
        return Acad::eInvalidInput;
    assertWriteEnabled();
    m_vecNormal = n;
    return Acad::eOk;
}

// Record after the entity's common fields: centre (point3d), normal (vector3d), radius (double).
Acad::ErrorStatus AcDbCircle::dwgOutFields(AcDbDwgFiler* filer) const
{
    assertReadEnabled();
    Acad::ErrorStatus es = AcDbCurve::dwgOutFields(filer);
    if (es != Acad::eOk)
        return es;
    filer->writePoint3d(m_ptCenter);
    filer->writeVector3d(m_vecNormal);
    filer->writeDouble(m_dRadius);
    return filer->filerStatus();
}

Acad::ErrorStatus AcDbCircle::dwgInFields(AcDbDwgFiler* filer)
{
    assertWriteEnabled();
    Acad::ErrorStatus es = AcDbCurve::dwgInFields(filer);
    if (es != Acad::eOk)
        return es;
    // Read into locals in the order dwgOutFields writes them, and stored only once the filer
    // status and the values have passed.
    AcGePoint3d center;
    AcGeVector3d normal;
    double radius = 0.0;
    filer->readPoint3d(&center);
    filer->readVector3d(&normal);
    filer->readDouble(&radius);
    if (filer->filerStatus() != Acad::eOk)
        return filer->filerStatus();
    AcGeVector3d unit;
    // A radius of 0 is accepted here although setRadius refuses it, so other methods cannot count
    // on a positive radius.
    if (!dbents::filedNormal(normal, unit) || !std::isfinite(radius) || radius < 0.0)
        return hostMarkDamaged(filer);
    m_ptCenter = center;
    m_vecNormal = unit;
    m_dRadius = radius;
    return Acad::eOk;
}

Adesk::Boolean AcDbCircle::worldDraw(AcGiWorldDraw* mode)
{
    assertReadEnabled();
    if (mode != nullptr)
        mode->geometry().circle(m_ptCenter, m_dRadius, m_vecNormal);
    return Adesk::kTrue;
}

namespace {
// Centre, then the quadrant points at 0, 90, 180 and 270 degrees of the object system.
void quadrants(const AcGePoint3d& c, const AcGeVector3d& n, double r, AcGePoint3dArray& out)
{
    // Appends the four quadrant points only; getGripPoints adds the centre itself beforehand. With
    // centre (10,0,0), radius 5 and axes along world X and Y, the points are (15,0,0), (10,5,0),
    // (5,0,0) and (10,-5,0).
    AcGeVector3d x, y;
    dbents::ocsAxes(n, x, y);
    out.append(c + x * r);
    out.append(c + y * r);
    out.append(c - x * r);
    out.append(c - y * r);
}
} // namespace

Acad::ErrorStatus AcDbCircle::getGripPoints(AcGePoint3dArray& gripPoints, AcDbIntArray& /*osnapModes*/,
                                            AcDbIntArray& /*geomIds*/) const
{
    assertReadEnabled();
    gripPoints.append(m_ptCenter);
    quadrants(m_ptCenter, m_vecNormal, m_dRadius, gripPoints);
    return Acad::eOk;
}

Acad::ErrorStatus AcDbCircle::getOsnapPoints(AcDb::OsnapMode osnapMode, Adesk::GsMarker /*gsSelectionMark*/,
                                             const AcGePoint3d& /*pickPoint*/, const AcGePoint3d& /*lastPoint*/,
                                             const AcGeMatrix3d& /*viewXform*/, AcGePoint3dArray& snapPoints,
                                             AcDbIntArray& /*geomIds*/) const
{
    assertReadEnabled();
    // Other snap modes append nothing and still return eOk.
    if (osnapMode == AcDb::kOsModeCen)
        snapPoints.append(m_ptCenter);
    else if (osnapMode == AcDb::kOsModeQuad)
        quadrants(m_ptCenter, m_vecNormal, m_dRadius, snapPoints);
    return Acad::eOk;
}

// Only transforms that keep circles circles apply.
Acad::ErrorStatus AcDbCircle::transformBy(const AcGeMatrix3d& xform)
{
    assertWriteEnabled();
    double scale = 1.0;
    AcGeVector3d n;
    // Both tests use the old normal and run before any member changes. The transformed normal must
    // be normalised again because the matrix may scale it: a uniform scale of 2 turns a unit
    // normal into one of length 2, while radius 5 becomes 10.
    if (!dbents::isPlanarSimilarity(xform, m_vecNormal, scale) || !dbents::unitNormal(xform * m_vecNormal, n))
        return Acad::eNotApplicable;
    m_ptCenter.transformBy(xform);
    m_vecNormal = n;
    m_dRadius *= scale;
    return Acad::eOk;
}

void AcDbCircle::list() const
{
    assertReadEnabled();
    AcDbEntity::list();
    dbents::listPoint(u"Center point", m_ptCenter);
    dbents::listDistance(u"Radius", m_dRadius);
    dbents::listDistance(u"Circumference", kAcGeTwoPi * m_dRadius);
    // Half of 2 pi times the radius squared, so radius 5 lists an area of about 78.54.
    dbents::listDistance(u"Area", 0.5 * kAcGeTwoPi * m_dRadius * m_dRadius);
    if (!m_vecNormal.isEqualTo(AcGeVector3d(0.0, 0.0, 1.0)))
        dbents::listVector(u"Extrusion direction", m_vecNormal);
}

Acad::ErrorStatus AcDbCircle::getPlane(AcGePoint3d& origin, AcGeVector3d& normal) const
{
    assertReadEnabled();
    origin = m_ptCenter;
    normal = m_vecNormal;
    return Acad::eOk;
}

// The parameter is the angle in the object system, 0 to 2 pi.
Acad::ErrorStatus AcDbCircle::getStartParam(double& param) const
{
    assertReadEnabled();
    param = 0.0;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbCircle::getEndParam(double& param) const
{
    assertReadEnabled();
    param = kAcGeTwoPi;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbCircle::getPointAtParam(double param, AcGePoint3d& point) const
{
    assertReadEnabled();
    // Any finite angle is accepted, not just 0 to 2 pi, because sine and cosine repeat; -pi/2
    // gives the same point as 3 pi/2.
    if (!std::isfinite(param))
        return Acad::eInvalidInput;
    AcGeVector3d x, y;
    dbents::ocsAxes(m_vecNormal, x, y);
    point = m_ptCenter + x * (m_dRadius * std::cos(param)) + y * (m_dRadius * std::sin(param));
    return Acad::eOk;
}
