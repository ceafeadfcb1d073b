// Small geometry helpers of the duct-run code: directions and distances as the host gives
// them, and the finiteness checks that keep a damaged run from drawing.
#pragma once
#include <cmath>

#include "ge/ge.h"

// Unit direction from one point to another (zero for coincident points).
inline AcGeVector3d DuctDirection(const AcGePoint3d& ptFrom, const AcGePoint3d& ptTo)
{
    return AcGeLine3d(ptFrom, ptTo).direction();
}

inline double DuctDistance(const AcGePoint3d& pt1, const AcGePoint3d& pt2) { return acutDistance(&pt1.x, &pt2.x); }

inline bool IsFinitePoint(const AcGePoint3d& pt)
{
    return std::isfinite(pt.x) && std::isfinite(pt.y) && std::isfinite(pt.z);
}

inline bool IsFiniteVector(const AcGeVector3d& vec)
{
    return std::isfinite(vec.x) && std::isfinite(vec.y) && std::isfinite(vec.z);
}

// Where the line through pt1 along vec1 comes closest to the line through pt2 along vec2: the
// host's crossing point when the lines meet, else the foot on the first line of the shortest
// segment between them, so that a picked point a hair off the run's plane lays the run out as
// the point in the plane does. False for parallel lines (and a zero direction), which have no
// such point.
inline bool DuctClosestOnFirstLine(const AcGePoint3d& pt1, const AcGeVector3d& vec1, const AcGePoint3d& pt2,
                                   const AcGeVector3d& vec2, AcGePoint3d& ptFoot)
{
    if (AcGeLine3d(pt1, vec1).intersectWith(AcGeLine3d(pt2, vec2), ptFoot))
        return true;
    if (vec1.isZeroLength() || vec2.isZeroLength() || vec1.isParallelTo(vec2))
        return false;
    const AcGeVector3d r = pt1 - pt2;
    const double a = vec1.dotProduct(vec1);
    const double b = vec1.dotProduct(vec2);
    const double e = vec2.dotProduct(vec2);
    const double denom = a * e - b * b;
    if (!(denom > 0.0))
        return false;
    const double s = (b * vec2.dotProduct(r) - e * vec1.dotProduct(r)) / denom;
    ptFoot = pt1 + vec1 * s;
    return IsFinitePoint(ptFoot);
}
