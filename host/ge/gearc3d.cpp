// Circular arcs: centre form, three-point form, evaluation and transformation.
#include "ge/gearc3d.h"

#include <cmath>

namespace {

// A unit reference direction in the plane normal to `n`: `ref` with its normal component
// removed, or the arbitrary-axis perpendicular when `ref` gives none.
AcGeVector3d inPlaneReference(const AcGeVector3d& n, const AcGeVector3d& ref)
{
    AcGeVector3d r = ref - n * ref.dotProduct(n);
    if (r.isZeroLength())
        r = n.perpVector();
    return r.normal();
}
} // namespace

AcGeCircArc3d::AcGeCircArc3d(const AcGePoint3d& center, const AcGeVector3d& normal, double radius)
{
    set(center, normal, normal.perpVector(), radius, 0.0, kAcGeTwoPi);
}

AcGeCircArc3d::AcGeCircArc3d(const AcGePoint3d& center, const AcGeVector3d& normal, const AcGeVector3d& refVec,
                             double radius, double startAngle, double endAngle)
{
    set(center, normal, refVec, radius, startAngle, endAngle);
}

AcGeCircArc3d::AcGeCircArc3d(const AcGePoint3d& startPoint, const AcGePoint3d& pnt, const AcGePoint3d& endPoint)
{
    set(startPoint, pnt, endPoint);
}

AcGeCircArc3d& AcGeCircArc3d::set(const AcGePoint3d& center, const AcGeVector3d& normal, const AcGeVector3d& refVec,
                                  double radius, double startAngle, double endAngle)
{
    m_ptCenter = center;
    m_vecNormal = normal.isZeroLength() ? AcGeVector3d::kZAxis : normal.normal();
    m_vecRef = inPlaneReference(m_vecNormal, refVec);
    m_dRadius = std::fabs(radius);
    m_dStart = startAngle;
    m_dEnd = endAngle;
    return *this;
}

// The arc starts at startPoint (angle 0 along the reference vector) and runs anticlockwise
// about the normal (p2 - p1) x (p3 - p1), through pnt, to endPoint.
AcGeCircArc3d& AcGeCircArc3d::set(const AcGePoint3d& startPoint, const AcGePoint3d& pnt, const AcGePoint3d& endPoint)
{
    const AcGeVector3d a = startPoint - endPoint;
    const AcGeVector3d b = pnt - endPoint;
    const AcGeVector3d axb = a.crossProduct(b);
    const double axbSq = axb.lengthSqrd();
    const AcGeVector3d n = (pnt - startPoint).crossProduct(endPoint - startPoint);
    if (n.isZeroLength() || axbSq == 0.0) {
        // Collinear points: a degenerate arc at the middle of the chord.
        m_ptCenter = startPoint + (endPoint - startPoint) * 0.5;
        m_vecNormal = AcGeVector3d::kZAxis;
        m_vecRef = AcGeVector3d::kXAxis;
        m_dRadius = 0.0;
        m_dStart = 0.0;
        m_dEnd = 0.0;
        return *this;
    }
    // Circumcentre of the triangle, measured from endPoint.
    const AcGeVector3d toCenter = (b * a.lengthSqrd() - a * b.lengthSqrd()).crossProduct(axb) / (2.0 * axbSq);
    m_ptCenter = endPoint + toCenter;
    m_vecNormal = n.normal();
    const AcGeVector3d toStart = startPoint - m_ptCenter;
    m_dRadius = toStart.length();
    m_vecRef = toStart.normal();
    m_dStart = 0.0;
    m_dEnd = m_vecRef.angleTo(endPoint - m_ptCenter, m_vecNormal);
    return *this;
}

AcGePoint3d AcGeCircArc3d::evalPoint(double angle) const
{
    const AcGeVector3d side = m_vecNormal.crossProduct(m_vecRef);
    return m_ptCenter + (m_vecRef * std::cos(angle) + side * std::sin(angle)) * m_dRadius;
}

AcGePoint3d AcGeCircArc3d::startPoint() const { return evalPoint(m_dStart); }

AcGePoint3d AcGeCircArc3d::endPoint() const { return evalPoint(m_dEnd); }

// The reference and side directions are carried through the matrix and the normal rebuilt
// from them, so a mirroring matrix flips the normal and the arc keeps its points and angles.
AcGeCircArc3d& AcGeCircArc3d::transformBy(const AcGeMatrix3d& m)
{
    AcGeVector3d ref = m_vecRef * m_dRadius;
    AcGeVector3d side = m_vecNormal.crossProduct(m_vecRef) * m_dRadius;
    ref.transformBy(m);
    side.transformBy(m);
    m_ptCenter.transformBy(m);
    const AcGeVector3d n = ref.crossProduct(side);
    if (n.isZeroLength() || ref.isZeroLength()) {
        m_dRadius = 0.0;
        return *this;
    }
    m_vecNormal = n.normal();
    m_dRadius = ref.length();
    m_vecRef = ref.normal();
    return *this;
}
