// 4 x 4 transformation matrix, stored row by row; points are column vectors (M * p).
#pragma once
#include "ge/gepnt3d.h"

class AcGeLine3d;

class AcGeMatrix3d {
public:
    AcGeMatrix3d(); // identity
    static const AcGeMatrix3d kIdentity;

    AcGeMatrix3d& setToIdentity();
    AcGeMatrix3d& setToTranslation(const AcGeVector3d& v);
    AcGeMatrix3d& setToRotation(double angle, const AcGeVector3d& axis,
                                const AcGePoint3d& center = AcGePoint3d::kOrigin);
    AcGeMatrix3d& setToScaling(double scale, const AcGePoint3d& center = AcGePoint3d::kOrigin);
    AcGeMatrix3d& setToMirroring(const AcGePoint3d& point); // point reflection
    AcGeMatrix3d& setToMirroring(const AcGeLine3d& line);   // reflection in a line
    // Reflection in the plane through `origin` with the given normal.
    AcGeMatrix3d& setToMirroring(const AcGePoint3d& origin, const AcGeVector3d& normal);
    // Maps the world axes onto the given system: M * (1,0,0) = xAxis etc., M * origin0 = origin.
    AcGeMatrix3d& setCoordSystem(const AcGePoint3d& origin, const AcGeVector3d& xAxis, const AcGeVector3d& yAxis,
                                 const AcGeVector3d& zAxis);
    void getCoordSystem(AcGePoint3d& origin, AcGeVector3d& xAxis, AcGeVector3d& yAxis, AcGeVector3d& zAxis) const;
    // Maps the system (fromOrigin, fromX, ...) onto (toOrigin, toX, ...).
    AcGeMatrix3d& setToAlignCoordSys(const AcGePoint3d& fromOrigin, const AcGeVector3d& fromX,
                                     const AcGeVector3d& fromY, const AcGeVector3d& fromZ, const AcGePoint3d& toOrigin,
                                     const AcGeVector3d& toX, const AcGeVector3d& toY, const AcGeVector3d& toZ);

    static AcGeMatrix3d translation(const AcGeVector3d& v);
    static AcGeMatrix3d rotation(double angle, const AcGeVector3d& axis,
                                 const AcGePoint3d& center = AcGePoint3d::kOrigin);
    static AcGeMatrix3d scaling(double scale, const AcGePoint3d& center = AcGePoint3d::kOrigin);

    AcGeMatrix3d operator*(const AcGeMatrix3d& m) const;
    AcGeMatrix3d& operator*=(const AcGeMatrix3d& m);
    AcGeMatrix3d& preMultBy(const AcGeMatrix3d& left);   // this = left * this
    AcGeMatrix3d& postMultBy(const AcGeMatrix3d& right); // this = this * right
    AcGeMatrix3d inverse() const;                        // identity when singular
    AcGeMatrix3d& invert();
    bool isSingular(const AcGeTol& tol = AcGeContext::gTol) const;
    double det() const;
    bool isEqualTo(const AcGeMatrix3d& m, const AcGeTol& tol = AcGeContext::gTol) const;
    bool isUniScaledOrtho(const AcGeTol& tol = AcGeContext::gTol) const;
    double scale() const; // largest scale of the linear part
    AcGeVector3d translation() const;

    double operator()(unsigned int row, unsigned int col) const { return entry[row][col]; }
    double& operator()(unsigned int row, unsigned int col) { return entry[row][col]; }

    double entry[4][4];
};

inline AcGePoint3d operator*(const AcGeMatrix3d& m, const AcGePoint3d& p)
{
    AcGePoint3d r(p);
    return r.transformBy(m);
}
inline AcGeVector3d operator*(const AcGeMatrix3d& m, const AcGeVector3d& v)
{
    AcGeVector3d r(v);
    return r.transformBy(m);
}
