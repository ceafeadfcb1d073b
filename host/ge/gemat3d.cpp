// 4 x 4 transformation matrices: construction, products, inverse and queries.
#include "ge/gemat3d.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "ge/gelinear3d.h"

// Fills, multiplies, inverts and examines transformation matrices. The setters overwrite the whole
// matrix, so nothing of its earlier contents survives, and they return it for chaining; the static
// factories run them on a local matrix. Those that fix a point write the linear part first and
// then derive the translation column from it. inverse(), isSingular() and det() share one
// elimination routine and differ in how small a pivot they accept.
const AcGeMatrix3d AcGeMatrix3d::kIdentity;

namespace {

// The linear part's column c as a vector.
AcGeVector3d column(const AcGeMatrix3d& m, int c) { return {m.entry[0][c], m.entry[1][c], m.entry[2][c]}; }

void setColumn(AcGeMatrix3d& m, int c, double x, double y, double z)
{
    m.entry[0][c] = x;
    m.entry[1][c] = y;
    m.entry[2][c] = z;
}

// Scans all sixteen entries, so the translation column and bottom row also influence the pivot
// limit.
double largestEntry(const double a[4][4])
{
    double big = 0.0;
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            big = std::max(big, std::fabs(a[r][c]));
    return big;
}

// Gauss-Jordan elimination with partial pivoting on a copy of `m`. Fills `inv` (when given)
// and the determinant; answers false when a pivot falls below `relTol` times the largest
// entry, i.e. the matrix is singular at that tolerance.
bool eliminate(const AcGeMatrix3d& m, double relTol, AcGeMatrix3d* inv, double& det)
{
    // Row operations turn a into the identity while b, starting as the identity, receives the same
    // operations and ends as the inverse.
    double a[4][4];
    double b[4][4];
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) {
            a[r][c] = m.entry[r][c];
            b[r][c] = (r == c) ? 1.0 : 0.0;
        }
    const double limit = relTol * largestEntry(a);
    det = 1.0;
    for (int col = 0; col < 4; ++col) {
        // Taking the largest remaining entry of the column as pivot limits rounding error and
        // avoids dividing by a zero that a row swap could move away.
        int pivot = col;
        for (int r = col + 1; r < 4; ++r)
            if (std::fabs(a[r][col]) > std::fabs(a[pivot][col]))
                pivot = r;
        // The separate zero test guards the division on its own, whatever limit was passed. On
        // failure det is 0 and inv is left untouched.
        if (std::fabs(a[pivot][col]) <= limit || a[pivot][col] == 0.0) {
            det = 0.0;
            return false;
        }
        if (pivot != col) {
            std::swap(a[pivot], a[col]);
            std::swap(b[pivot], b[col]);
            // Swapping two rows flips the sign of a determinant.
            det = -det;
        }
        // Copied first, because the loop below overwrites a[col][col] with 1 at c == col and later
        // divisions would use that. The determinant is the product of these pivots, taken before
        // scaling.
        const double p = a[col][col];
        det *= p;
        for (int c = 0; c < 4; ++c) {
            a[col][c] /= p;
            b[col][c] /= p;
        }
        // Clears the column above the pivot as well as below it, so no back substitution is
        // needed.
        for (int r = 0; r < 4; ++r) {
            if (r == col || a[r][col] == 0.0)
                continue;
            // Also a copy: a[r][col] becomes 0 inside the loop while later columns still need the
            // factor.
            const double f = a[r][col];
            for (int c = 0; c < 4; ++c) {
                a[r][c] -= f * a[col][c];
                b[r][c] -= f * b[col][c];
            }
        }
    }
    if (inv)
        for (int r = 0; r < 4; ++r)
            for (int c = 0; c < 4; ++c)
                inv->entry[r][c] = b[r][c];
    return true;
}

// Relative pivot limit for inverse(): only a numerically singular matrix is refused, so
// matrices of tiny or huge scale still invert.
constexpr double kInversePivotLimit = 1.0e-14;

} // namespace

AcGeMatrix3d::AcGeMatrix3d() { setToIdentity(); }

AcGeMatrix3d& AcGeMatrix3d::setToIdentity()
{
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            entry[r][c] = (r == c) ? 1.0 : 0.0;
    return *this;
}

AcGeMatrix3d& AcGeMatrix3d::setToTranslation(const AcGeVector3d& v)
{
    setToIdentity();
    entry[0][3] = v.x;
    entry[1][3] = v.y;
    entry[2][3] = v.z;
    return *this;
}

AcGeMatrix3d& AcGeMatrix3d::setToRotation(double angle, const AcGeVector3d& axis, const AcGePoint3d& center)
{
    setToIdentity();
    const AcGeVector3d u = axis.normal();
    if (u.isZeroLength())
        return *this;
    const double c = std::cos(angle);
    const double s = std::sin(angle);
    const double t = 1.0 - c;
    entry[0][0] = t * u.x * u.x + c;
    entry[0][1] = t * u.x * u.y - s * u.z;
    entry[0][2] = t * u.x * u.z + s * u.y;
    entry[1][0] = t * u.x * u.y + s * u.z;
    entry[1][1] = t * u.y * u.y + c;
    entry[1][2] = t * u.y * u.z - s * u.x;
    entry[2][0] = t * u.x * u.z - s * u.y;
    entry[2][1] = t * u.y * u.z + s * u.x;
    entry[2][2] = t * u.z * u.z + c;
    // The centre stays fixed: p' = R (p - c) + c.
    const AcGeVector3d shift = center.asVector() - AcGeVector3d(center.asVector()).transformBy(*this);
    entry[0][3] = shift.x;
    entry[1][3] = shift.y;
    entry[2][3] = shift.z;
    return *this;
}

AcGeMatrix3d& AcGeMatrix3d::setToScaling(double scale, const AcGePoint3d& center)
{
    setToIdentity();
    for (int i = 0; i < 3; ++i)
        entry[i][i] = scale;
    // Keeps the centre fixed: with scale 2 and center.x = 5 the shift is -5, and 5 maps to 2 * 5 -
    // 5 = 5.
    const double k = 1.0 - scale;
    entry[0][3] = center.x * k;
    entry[1][3] = center.y * k;
    entry[2][3] = center.z * k;
    return *this;
}

AcGeMatrix3d& AcGeMatrix3d::setToMirroring(const AcGePoint3d& point)
{
    // A scale of -1 gives p' = 2 * point - p, which reverses handedness in 3-D.
    setToScaling(-1.0, point);
    return *this;
}

AcGeMatrix3d& AcGeMatrix3d::setToMirroring(const AcGeLine3d& line)
{
    setToIdentity();
    const AcGeVector3d d = line.direction();
    if (d.isZeroLength())
        return *this;
    // Linear part 2 d d^T - I; the line's points stay where they are.
    const double dv[3] = {d.x, d.y, d.z};
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            entry[r][c] = 2.0 * dv[r] * dv[c] - (r == c ? 1.0 : 0.0);
    // Any point of the line would give the same shift, because its component along d cancels.
    const AcGeVector3d b = line.pointOnLine().asVector();
    const AcGeVector3d shift = b - AcGeVector3d(b).transformBy(*this);
    entry[0][3] = shift.x;
    entry[1][3] = shift.y;
    entry[2][3] = shift.z;
    return *this;
}

AcGeMatrix3d& AcGeMatrix3d::setToMirroring(const AcGePoint3d& origin, const AcGeVector3d& normal)
{
    setToIdentity();
    const AcGeVector3d n = normal.normal();
    if (n.isZeroLength())
        return *this;
    const double nv[3] = {n.x, n.y, n.z};
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            entry[r][c] = (r == c ? 1.0 : 0.0) - 2.0 * nv[r] * nv[c];
    // Twice the plane's signed distance from the world origin, along n. For a plane at z = 3 with
    // normal z the shift is 6, so z = 1 maps to -1 + 6 = 5.
    const AcGeVector3d shift = n * (2.0 * origin.asVector().dotProduct(n));
    entry[0][3] = shift.x;
    entry[1][3] = shift.y;
    entry[2][3] = shift.z;
    return *this;
}

// The axes become columns exactly as given, neither normalised nor checked for being
// perpendicular, so longer axes also scale.
AcGeMatrix3d& AcGeMatrix3d::setCoordSystem(const AcGePoint3d& origin, const AcGeVector3d& xAxis,
                                           const AcGeVector3d& yAxis, const AcGeVector3d& zAxis)
{
    setToIdentity();
    setColumn(*this, 0, xAxis.x, xAxis.y, xAxis.z);
    setColumn(*this, 1, yAxis.x, yAxis.y, yAxis.z);
    setColumn(*this, 2, zAxis.x, zAxis.y, zAxis.z);
    setColumn(*this, 3, origin.x, origin.y, origin.z);
    return *this;
}

void AcGeMatrix3d::getCoordSystem(AcGePoint3d& origin, AcGeVector3d& xAxis, AcGeVector3d& yAxis,
                                  AcGeVector3d& zAxis) const
{
    xAxis = column(*this, 0);
    yAxis = column(*this, 1);
    zAxis = column(*this, 2);
    const AcGeVector3d t = column(*this, 3);
    origin.set(t.x, t.y, t.z);
}

AcGeMatrix3d& AcGeMatrix3d::setToAlignCoordSys(const AcGePoint3d& fromOrigin, const AcGeVector3d& fromX,
                                               const AcGeVector3d& fromY, const AcGeVector3d& fromZ,
                                               const AcGePoint3d& toOrigin, const AcGeVector3d& toX,
                                               const AcGeVector3d& toY, const AcGeVector3d& toZ)
{
    // Goes from the source system to world coordinates by the inverse, then out to the target
    // system. If the source axes are singular, the inverse is the identity and the result is just
    // the target system.
    AcGeMatrix3d from;
    from.setCoordSystem(fromOrigin, fromX, fromY, fromZ);
    AcGeMatrix3d to;
    to.setCoordSystem(toOrigin, toX, toY, toZ);
    *this = to * from.inverse();
    return *this;
}

AcGeMatrix3d AcGeMatrix3d::translation(const AcGeVector3d& v)
{
    AcGeMatrix3d m;
    return m.setToTranslation(v);
}

AcGeMatrix3d AcGeMatrix3d::rotation(double angle, const AcGeVector3d& axis, const AcGePoint3d& center)
{
    AcGeMatrix3d m;
    return m.setToRotation(angle, axis, center);
}

AcGeMatrix3d AcGeMatrix3d::scaling(double scale, const AcGePoint3d& center)
{
    AcGeMatrix3d m;
    return m.setToScaling(scale, center);
}

// With column vectors, (A * B) * p applies B first and then A.
AcGeMatrix3d AcGeMatrix3d::operator*(const AcGeMatrix3d& m) const
{
    // Collecting the product in a separate matrix lets either operand be the matrix that is later
    // assigned, as preMultBy and postMultBy do.
    AcGeMatrix3d r;
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) {
            double sum = 0.0;
            for (int k = 0; k < 4; ++k)
                sum += entry[i][k] * m.entry[k][j];
            r.entry[i][j] = sum;
        }
    return r;
}

AcGeMatrix3d& AcGeMatrix3d::operator*=(const AcGeMatrix3d& m) { return postMultBy(m); }

AcGeMatrix3d& AcGeMatrix3d::preMultBy(const AcGeMatrix3d& left)
{
    *this = left * *this;
    return *this;
}

AcGeMatrix3d& AcGeMatrix3d::postMultBy(const AcGeMatrix3d& right)
{
    *this = *this * right;
    return *this;
}

// A singular matrix yields the identity, which the result alone does not distinguish from a true
// identity inverse.
AcGeMatrix3d AcGeMatrix3d::inverse() const
{
    AcGeMatrix3d inv;
    double det = 0.0;
    if (!eliminate(*this, kInversePivotLimit, &inv, det))
        return AcGeMatrix3d();
    return inv;
}

AcGeMatrix3d& AcGeMatrix3d::invert()
{
    *this = inverse();
    return *this;
}

// Its pivot limit is the vector tolerance, by default 1e-12, against 1e-14 in inverse(); a matrix
// between the two is reported singular yet still inverts.
bool AcGeMatrix3d::isSingular(const AcGeTol& tol) const
{
    double det = 0.0;
    return !eliminate(*this, tol.equalVector(), nullptr, det);
}

double AcGeMatrix3d::det() const
{
    double d = 0.0;
    // With a relative limit of 0 only an exactly zero pivot stops the elimination, so tiny
    // determinants are returned as they are.
    eliminate(*this, 0.0, nullptr, d);
    return d;
}

bool AcGeMatrix3d::isEqualTo(const AcGeMatrix3d& m, const AcGeTol& tol) const
{
    // The translation column holds positions, the rest directions and scales.
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) {
            const double limit = (c == 3 && r < 3) ? tol.equalPoint() : tol.equalVector();
            if (std::fabs(entry[r][c] - m.entry[r][c]) > limit)
                return false;
        }
    return true;
}

// True for rotation, mirroring and uniform scaling in combination with any translation; the sign
// of the determinant is not examined.
bool AcGeMatrix3d::isUniScaledOrtho(const AcGeTol& tol) const
{
    // The bottom row must match exactly, which excludes projective matrices.
    if (entry[3][0] != 0.0 || entry[3][1] != 0.0 || entry[3][2] != 0.0 || entry[3][3] != 1.0)
        return false;
    const AcGeVector3d cx = column(*this, 0);
    const AcGeVector3d cy = column(*this, 1);
    const AcGeVector3d cz = column(*this, 2);
    const double len = cx.length();
    if (len <= tol.equalVector())
        return false;
    // The tolerance grows with the scale, and for dot products with its square. At length 1000 and
    // tolerance 1e-12 the lengths may differ by 1e-9 and the dot products may reach 1e-6.
    const double eps = tol.equalVector() * std::max(1.0, len);
    if (std::fabs(cy.length() - len) > eps || std::fabs(cz.length() - len) > eps)
        return false;
    const double eps2 = tol.equalVector() * std::max(1.0, len * len);
    return std::fabs(cx.dotProduct(cy)) <= eps2 && std::fabs(cy.dotProduct(cz)) <= eps2 &&
           std::fabs(cz.dotProduct(cx)) <= eps2;
}

double AcGeMatrix3d::scale() const
{
    // Column lengths carry no sign, so a mirroring reports 1, not -1.
    return std::max({column(*this, 0).length(), column(*this, 1).length(), column(*this, 2).length()});
}

AcGeVector3d AcGeMatrix3d::translation() const { return column(*this, 3); }
