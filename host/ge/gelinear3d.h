// Unbounded lines and line segments in 3-D.
#pragma once
#include "ge/gemat3d.h"

class AcGeLinearEnt3d {
public:
    virtual ~AcGeLinearEnt3d() = default;
    AcGePoint3d pointOnLine() const { return m_ptBase; }
    AcGeVector3d direction() const; // unit direction
    // False for parallel (also coincident) or skew lines; bounded entities must contain the point.
    bool intersectWith(const AcGeLinearEnt3d& other, AcGePoint3d& intPt, const AcGeTol& tol = AcGeContext::gTol) const;
    bool isParallelTo(const AcGeLinearEnt3d& other, const AcGeTol& tol = AcGeContext::gTol) const;
    bool isOn(const AcGePoint3d& pt, const AcGeTol& tol = AcGeContext::gTol) const;
    AcGePoint3d closestPointTo(const AcGePoint3d& pt) const;

protected:
    AcGeLinearEnt3d() = default;
    AcGeLinearEnt3d(const AcGePoint3d& base, const AcGeVector3d& vec) : m_ptBase(base), m_vec(vec) {}
    virtual bool isBounded() const = 0;
    // Parameter range of the bounded entity along m_vec (0..1 for a segment).
    AcGePoint3d m_ptBase;
    // Not normalised: a segment's end point and length come straight from it. The default makes a
    // default-constructed segment run from the origin to (1, 0, 0).
    AcGeVector3d m_vec{1.0, 0.0, 0.0};
};

class AcGeLine3d : public AcGeLinearEnt3d {
public:
    AcGeLine3d() = default;
    AcGeLine3d(const AcGePoint3d& pt, const AcGeVector3d& vec) : AcGeLinearEnt3d(pt, vec) {}
    AcGeLine3d(const AcGePoint3d& pt1, const AcGePoint3d& pt2) : AcGeLinearEnt3d(pt1, pt2 - pt1) {}
    AcGeLine3d& set(const AcGePoint3d& pt, const AcGeVector3d& vec);
    AcGeLine3d& set(const AcGePoint3d& pt1, const AcGePoint3d& pt2);

protected:
    bool isBounded() const override { return false; }
};

// Stores the end as an offset from the start, so moving m_ptBase alone would shift the whole
// segment.
class AcGeLineSeg3d : public AcGeLinearEnt3d {
public:
    AcGeLineSeg3d() = default;
    AcGeLineSeg3d(const AcGePoint3d& pt1, const AcGePoint3d& pt2) : AcGeLinearEnt3d(pt1, pt2 - pt1) {}
    AcGeLineSeg3d& set(const AcGePoint3d& pt1, const AcGePoint3d& pt2);
    AcGePoint3d startPoint() const { return m_ptBase; }
    AcGePoint3d endPoint() const { return m_ptBase + m_vec; }
    AcGePoint3d midPoint() const { return m_ptBase + m_vec * 0.5; }
    double length() const { return m_vec.length(); }

protected:
    bool isBounded() const override { return true; }
};
