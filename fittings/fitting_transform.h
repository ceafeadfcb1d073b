// How a fitting's stored geometry follows a host transform: points move with the whole matrix,
// directions turn with it and keep their length, sizes grow with its uniform scale.
#pragma once
#include "core/cvector.h"
#include "ge/ge.h"

struct FitFrame;

class FitTransform {
public:
    explicit FitTransform(const AcGeMatrix3d& xform);

    // Fittings keep unit directions and sizes, so only a uniform scale (with any rotation,
    // mirror and translation) can be followed exactly.
    bool IsApplicable() const { return m_bUniform; }

    void Point(CVector& pt) const;
    void Direction(CVector& vec) const;
    void Size(double& dSize) const { dSize *= m_dScale; }
    // Position, axes and sizes of a placement block; its carried fields stay.
    void Frame(FitFrame& frame) const;

    const AcGeMatrix3d& Matrix() const { return m_xform; }

private:
    AcGeMatrix3d m_xform;
    double m_dScale;
    bool m_bUniform;
};
