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

inline double DuctDistance(const AcGePoint3d& pt1, const AcGePoint3d& pt2)
{
    return acutDistance(&pt1.x, &pt2.x);
}

inline bool IsFinitePoint(const AcGePoint3d& pt)
{
    return std::isfinite(pt.x) && std::isfinite(pt.y) && std::isfinite(pt.z);
}

inline bool IsFiniteVector(const AcGeVector3d& vec)
{
    return std::isfinite(vec.x) && std::isfinite(vec.y) && std::isfinite(vec.z);
}
