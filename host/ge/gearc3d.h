// Circular arc in 3-D.
#pragma once
#include "ge/geangles.h"
#include "ge/gemat3d.h"

class AcGeCircArc3d {
public:
    AcGeCircArc3d() = default;
    // Full circle.
    AcGeCircArc3d(const AcGePoint3d& center, const AcGeVector3d& normal, double radius);
    // Arc from startAngle to endAngle (radians, anticlockwise about normal, measured from refVec).
    AcGeCircArc3d(const AcGePoint3d& center, const AcGeVector3d& normal, const AcGeVector3d& refVec, double radius,
                  double startAngle, double endAngle);
    // Arc through three points; collinear points give a degenerate arc (radius 0).
    AcGeCircArc3d(const AcGePoint3d& startPoint, const AcGePoint3d& pnt, const AcGePoint3d& endPoint);

    AcGeCircArc3d& set(const AcGePoint3d& startPoint, const AcGePoint3d& pnt, const AcGePoint3d& endPoint);
    AcGeCircArc3d& set(const AcGePoint3d& center, const AcGeVector3d& normal, const AcGeVector3d& refVec, double radius,
                       double startAngle, double endAngle);
    AcGePoint3d center() const { return m_ptCenter; }
    AcGeVector3d normal() const { return m_vecNormal; }
    AcGeVector3d refVec() const { return m_vecRef; }
    double radius() const { return m_dRadius; }
    double startAng() const { return m_dStart; }
    double endAng() const { return m_dEnd; }
    AcGePoint3d startPoint() const;
    AcGePoint3d endPoint() const;
    AcGePoint3d evalPoint(double angle) const;
    bool isDegenerate() const { return m_dRadius <= 0.0; }
    AcGeCircArc3d& transformBy(const AcGeMatrix3d& m);

private:
    AcGePoint3d m_ptCenter;
    AcGeVector3d m_vecNormal{0.0, 0.0, 1.0};
    // Direction of angle zero; it is perpendicular to the default normal, so the default frame
    // lies in the world xy plane.
    AcGeVector3d m_vecRef{1.0, 0.0, 0.0};
    double m_dRadius = 0.0;
    double m_dStart = 0.0;
    double m_dEnd = kAcGeTwoPi;
};
