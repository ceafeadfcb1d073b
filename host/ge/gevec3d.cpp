// 3-D vector operations: products, lengths, comparisons, angles, perpendiculars, transforms.
#include "ge/gevec3d.h"

#include <cmath>

#include "ge/geangles.h"
#include "ge/gemat3d.h"

const AcGeVector3d AcGeVector3d::kIdentity(0.0, 0.0, 0.0);
const AcGeVector3d AcGeVector3d::kXAxis(1.0, 0.0, 0.0);
const AcGeVector3d AcGeVector3d::kYAxis(0.0, 1.0, 0.0);
const AcGeVector3d AcGeVector3d::kZAxis(0.0, 0.0, 1.0);

namespace {
// Threshold of the arbitrary-axis rule: a direction this close to the world z axis takes
// its perpendicular from the world y axis instead.
constexpr double kArbitraryAxisLimit = 1.0 / 64.0;
} // namespace

AcGeVector3d AcGeVector3d::crossProduct(const AcGeVector3d& v) const
{
    return {y * v.z - z * v.y, z * v.x - x * v.z, x * v.y - y * v.x};
}

double AcGeVector3d::length() const { return std::sqrt(lengthSqrd()); }

bool AcGeVector3d::isZeroLength(const AcGeTol& tol) const { return length() <= tol.equalVector(); }

bool AcGeVector3d::isUnitLength(const AcGeTol& tol) const { return std::fabs(length() - 1.0) <= tol.equalVector(); }

bool AcGeVector3d::isEqualTo(const AcGeVector3d& v, const AcGeTol& tol) const
{
    return (*this - v).length() <= tol.equalVector();
}

bool AcGeVector3d::isParallelTo(const AcGeVector3d& v, const AcGeTol& tol) const
{
    if (isZeroLength(tol) || v.isZeroLength(tol))
        return false;
    return normal(tol).crossProduct(v.normal(tol)).length() <= tol.equalVector();
}

bool AcGeVector3d::isCodirectionalTo(const AcGeVector3d& v, const AcGeTol& tol) const
{
    return isParallelTo(v, tol) && dotProduct(v) > 0.0;
}

bool AcGeVector3d::isPerpendicularTo(const AcGeVector3d& v, const AcGeTol& tol) const
{
    if (isZeroLength(tol) || v.isZeroLength(tol))
        return false;
    return std::fabs(normal(tol).dotProduct(v.normal(tol))) <= tol.equalVector();
}

AcGeVector3d AcGeVector3d::normal(const AcGeTol& tol) const
{
    AcGeVector3d v(*this);
    return v.normalize(tol);
}

AcGeVector3d& AcGeVector3d::normalize(const AcGeTol& tol)
{
    const double len = length();
    if (len > tol.equalVector())
        *this /= len;
    return *this;
}

// Arbitrary-axis rule: Ax = Wz x N, or Wy x N when N is within 1/64 of the z axis in both x
// and y. The result keeps the input's length, so a unit direction gives a unit normal; the
// cross product is taken with the vector itself and rescaled, which makes a horizontal vector
// (x, y, 0) come out exactly as (-y, x, 0).
AcGeVector3d AcGeVector3d::perpVector() const
{
    const double len = length();
    if (len == 0.0)
        return {0.0, 0.0, 0.0};
    const bool nearZAxis = std::fabs(x / len) < kArbitraryAxisLimit && std::fabs(y / len) < kArbitraryAxisLimit;
    const AcGeVector3d axis = nearZAxis ? kYAxis : kZAxis;
    AcGeVector3d perp = axis.crossProduct(*this);
    const double perpLen = perp.length();
    if (perpLen != len)
        perp *= len / perpLen;
    return perp;
}

double AcGeVector3d::angleTo(const AcGeVector3d& v) const
{
    // atan2 of sine and cosine stays accurate near 0 and pi, where acos does not.
    return std::atan2(crossProduct(v).length(), dotProduct(v));
}

double AcGeVector3d::angleTo(const AcGeVector3d& v, const AcGeVector3d& reference) const
{
    const AcGeVector3d cross = crossProduct(v);
    double angle = std::atan2(cross.length(), dotProduct(v));
    if (cross.dotProduct(reference) < 0.0)
        angle = kAcGeTwoPi - angle;
    if (angle >= kAcGeTwoPi)
        angle = 0.0;
    return angle;
}

AcGeVector3d& AcGeVector3d::mirror(const AcGeVector3d& normalToPlane)
{
    const AcGeVector3d n = normalToPlane.normal();
    if (n.isZeroLength())
        return *this;
    *this -= n * (2.0 * dotProduct(n));
    return *this;
}

AcGeVector3d& AcGeVector3d::rotateBy(double angle, const AcGeVector3d& axis)
{
    return transformBy(AcGeMatrix3d::rotation(angle, axis));
}

AcGeVector3d& AcGeVector3d::transformBy(const AcGeMatrix3d& m)
{
    const double nx = m.entry[0][0] * x + m.entry[0][1] * y + m.entry[0][2] * z;
    const double ny = m.entry[1][0] * x + m.entry[1][1] * y + m.entry[1][2] * z;
    const double nz = m.entry[2][0] * x + m.entry[2][1] * y + m.entry[2][2] * z;
    x = nx;
    y = ny;
    z = nz;
    return *this;
}
