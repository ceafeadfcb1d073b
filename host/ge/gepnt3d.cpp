// 3-D point operations and the host's point distance.
#include "ge/gepnt3d.h"

#include <cmath>

#include "ge/gemat3d.h"

const AcGePoint3d AcGePoint3d::kOrigin(0.0, 0.0, 0.0);

double AcGePoint3d::distanceTo(const AcGePoint3d& p) const { return (*this - p).length(); }

bool AcGePoint3d::isEqualTo(const AcGePoint3d& p, const AcGeTol& tol) const
{
    return distanceTo(p) <= tol.equalPoint();
}

AcGePoint3d& AcGePoint3d::transformBy(const AcGeMatrix3d& m)
{
    const double* r0 = m.entry[0];
    const double* r1 = m.entry[1];
    const double* r2 = m.entry[2];
    const double* r3 = m.entry[3];
    const double nx = r0[0] * x + r0[1] * y + r0[2] * z + r0[3];
    const double ny = r1[0] * x + r1[1] * y + r1[2] * z + r1[3];
    const double nz = r2[0] * x + r2[1] * y + r2[2] * z + r2[3];
    const double w = r3[0] * x + r3[1] * y + r3[2] * z + r3[3];
    // Affine matrices have w == 1; a projective one is divided through unless it sends the
    // point to infinity, where the homogeneous result is kept rather than inventing one.
    if (w != 1.0 && w != 0.0) {
        x = nx / w;
        y = ny / w;
        z = nz / w;
    } else {
        x = nx;
        y = ny;
        z = nz;
    }
    return *this;
}

double acutDistance(const double* p1, const double* p2)
{
    if (p1 == nullptr || p2 == nullptr)
        return 0.0;
    const double dx = p1[0] - p2[0];
    const double dy = p1[1] - p2[1];
    const double dz = p1[2] - p2[2];
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}
