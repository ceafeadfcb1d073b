// Shared helpers of the host entity classes (coordinate systems, transform checks, listing).
#include "db/dbents_util.h"

#include <algorithm>
#include <cmath>
#include <string>
#include "ed/ed.h"

namespace dbents {

void ocsAxes(const AcGeVector3d& normal, AcGeVector3d& xAxis, AcGeVector3d& yAxis)
{
    AcGeVector3d n;
    if (!unitNormal(normal, n))
        n = AcGeVector3d(0.0, 0.0, 1.0);
    const double kLimit = 1.0 / 64.0;
    // Near the world z axis the cross product with z would shrink towards zero, so y is used
    // instead. Normal (0, 0, 1) gives the world x and y axes; (1, 0, 0) gives y and z. Stored text
    // rotations depend on this limit.
    if (std::fabs(n.x) < kLimit && std::fabs(n.y) < kLimit)
        xAxis = AcGeVector3d(0.0, 1.0, 0.0).crossProduct(n);
    else
        xAxis = AcGeVector3d(0.0, 0.0, 1.0).crossProduct(n);
    xAxis = xAxis.normal();
    yAxis = n.crossProduct(xAxis).normal();
}

AcGeMatrix3d ocsToWorld(const AcGeVector3d& normal)
{
    AcGeVector3d x, y, n;
    // The same fallback as in ocsAxes, so the third column agrees with the two axes.
    if (!unitNormal(normal, n))
        n = AcGeVector3d(0.0, 0.0, 1.0);
    ocsAxes(n, x, y);
    AcGeMatrix3d m;
    m.setCoordSystem(AcGePoint3d::kOrigin, x, y, n);
    return m;
}

AcGeMatrix3d worldToOcs(const AcGeVector3d& normal)
{
    // The system is orthonormal, so the inverse is the transpose.
    AcGeMatrix3d m = ocsToWorld(normal);
    // Just the 3 x 3 part is copied; the system sits at the origin, so there is no translation to
    // invert.
    AcGeMatrix3d t;
    for (unsigned int r = 0; r < 3; ++r)
        for (unsigned int c = 0; c < 3; ++c)
            t.entry[r][c] = m.entry[c][r];
    return t;
}

bool unitNormal(const AcGeVector3d& v, AcGeVector3d& unit)
{
    const double len = v.length();
    // Written as a negated comparison so that NaN fails too. On failure the output is left
    // untouched.
    if (!(len > 1.0e-12) || !std::isfinite(len))
        return false;
    unit = v / len;
    return true;
}

bool filedNormal(const AcGeVector3d& v, AcGeVector3d& unit)
{
    // Dividing by a length that is almost 1 could change the last bits, so such a vector is passed
    // through as it is.
    if (std::isfinite(v.lengthSqrd()) && std::fabs(v.lengthSqrd() - 1.0) <= 1.0e-12) {
        unit = v;
        return true;
    }
    return unitNormal(v, unit);
}

bool isPlanarSimilarity(const AcGeMatrix3d& xform, const AcGeVector3d& normal, double& scale)
{
    AcGeVector3d x, y;
    ocsAxes(normal, x, y);
    const AcGeVector3d mx = xform * x;
    const AcGeVector3d my = xform * y;
    const double lx = mx.length();
    const double ly = my.length();
    // Set before the tests, so it also holds the x scale when the answer is false.
    scale = lx;
    if (!(lx > 1.0e-12) || !(ly > 1.0e-12))
        return false;
    const double kRel = 1.0e-9;
    // The axes must be stretched alike and stay perpendicular. Scaling x by 2 and y by 1 fails
    // here; a shear fails the dot product test below.
    if (std::fabs(lx - ly) > kRel * std::max(lx, ly))
        return false;
    return std::fabs(mx.dotProduct(my)) <= kRel * lx * ly;
}

bool isReflection(const AcGeMatrix3d& xform)
{
    const auto& e = xform.entry;
    const double det = e[0][0] * (e[1][1] * e[2][2] - e[1][2] * e[2][1]) -
                       e[0][1] * (e[1][0] * e[2][2] - e[1][2] * e[2][0]) +
                       e[0][2] * (e[1][0] * e[2][1] - e[1][1] * e[2][0]);
    // Mirroring one axis gives -1. A flattening transform gives 0 and does not count as a
    // reflection.
    return det < 0.0;
}

double normalizeAngle(double angle)
{
    if (!std::isfinite(angle))
        return 0.0;
    // fmod keeps the sign, so -pi/2 stays negative and becomes 3 pi/2 in the next step.
    double a = std::fmod(angle, kAcGeTwoPi);
    if (a < 0.0)
        a += kAcGeTwoPi;
    // A tiny negative angle plus 2 pi can round to 2 pi itself, which lies outside the range.
    if (a >= kAcGeTwoPi)
        a = 0.0;
    return a;
}

double ocsAngle(const AcGeVector3d& v, const AcGeVector3d& normal)
{
    AcGeVector3d x, y;
    ocsAxes(normal, x, y);
    // The vector need not have unit length, and its part along the normal drops out.
    return normalizeAngle(std::atan2(v.dotProduct(y), v.dotProduct(x)));
}

void listPoint(const ACHAR* label, const AcGePoint3d& pt)
{
    acutPrintf(u"%22s, X=%9q  Y=%9q  Z=%9q\n", label, pt.x, pt.y, pt.z);
}

void listVector(const ACHAR* label, const AcGeVector3d& v)
{
    acutPrintf(u"%22s, X=%9.4f  Y=%9.4f  Z=%9.4f\n", label, v.x, v.y, v.z);
}

void listDistance(const ACHAR* label, double value) { acutPrintf(u"%22s %9q\n", label, value); }

void listAngle(const ACHAR* label, double radians) { acutPrintf(u"%22s %9.4f\n", label, radians * 180.0 / kAcGePi); }

void listValue(const ACHAR* label, const ACHAR* text) { acutPrintf(u"%22s %s\n", label, text); }

void listNumber(const ACHAR* label, double value) { acutPrintf(u"%22s %9.4f\n", label, value); }

} // namespace dbents
