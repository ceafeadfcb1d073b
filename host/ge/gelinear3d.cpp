// Lines and line segments: direction, closest points and intersections.
#include "ge/gelinear3d.h"

#include <algorithm>
#include <cmath>

namespace {

// Whether parameter t (0..1 along `vec`) lies on the segment, allowing the point tolerance
// at either end.
bool withinSegment(double t, const AcGeVector3d& vec, const AcGeTol& tol)
{
    const double len = vec.length();
    const double along = t * len;
    return along >= -tol.equalPoint() && along <= len + tol.equalPoint();
}

} // namespace

AcGeVector3d AcGeLinearEnt3d::direction() const { return m_vec.normal(); }

bool AcGeLinearEnt3d::isParallelTo(const AcGeLinearEnt3d& other, const AcGeTol& tol) const
{
    return m_vec.isParallelTo(other.m_vec, tol);
}

AcGePoint3d AcGeLinearEnt3d::closestPointTo(const AcGePoint3d& pt) const
{
    const double lenSq = m_vec.lengthSqrd();
    if (lenSq == 0.0)
        return m_ptBase;
    double t = (pt - m_ptBase).dotProduct(m_vec) / lenSq;
    if (isBounded())
        t = std::clamp(t, 0.0, 1.0);
    return m_ptBase + m_vec * t;
}

bool AcGeLinearEnt3d::isOn(const AcGePoint3d& pt, const AcGeTol& tol) const
{
    return closestPointTo(pt).distanceTo(pt) <= tol.equalPoint();
}

bool AcGeLinearEnt3d::intersectWith(const AcGeLinearEnt3d& other, AcGePoint3d& intPt, const AcGeTol& tol) const
{
    const AcGeVector3d& d1 = m_vec;
    const AcGeVector3d& d2 = other.m_vec;
    // A degenerate entity has no direction to cross with; parallel and coincident lines have
    // no single crossing point.
    if (d1.isZeroLength(tol) || d2.isZeroLength(tol) || d1.isParallelTo(d2, tol))
        return false;
    // Closest points of the two carrier lines: base1 + s d1 and base2 + t d2.
    const AcGeVector3d r = m_ptBase - other.m_ptBase;
    const double a = d1.dotProduct(d1);
    const double b = d1.dotProduct(d2);
    const double e = d2.dotProduct(d2);
    const double c = d1.dotProduct(r);
    const double f = d2.dotProduct(r);
    const double denom = a * e - b * b;
    if (denom <= 0.0)
        return false;
    const double s = (b * f - c * e) / denom;
    const double t = (a * f - b * c) / denom;
    const AcGePoint3d p1 = m_ptBase + d1 * s;
    const AcGePoint3d p2 = other.m_ptBase + d2 * t;
    if (p1.distanceTo(p2) > tol.equalPoint())
        return false; // skew
    if (isBounded() && !withinSegment(s, d1, tol))
        return false;
    if (other.isBounded() && !withinSegment(t, d2, tol))
        return false;
    intPt = p1;
    return true;
}

AcGeLine3d& AcGeLine3d::set(const AcGePoint3d& pt, const AcGeVector3d& vec)
{
    m_ptBase = pt;
    m_vec = vec;
    return *this;
}

AcGeLine3d& AcGeLine3d::set(const AcGePoint3d& pt1, const AcGePoint3d& pt2) { return set(pt1, pt2 - pt1); }

AcGeLineSeg3d& AcGeLineSeg3d::set(const AcGePoint3d& pt1, const AcGePoint3d& pt2)
{
    m_ptBase = pt1;
    m_vec = pt2 - pt1;
    return *this;
}
