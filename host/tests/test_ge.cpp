// Tests of the host geometry: vectors, matrices, lines, arcs and tolerances.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "ge/ge.h"
#include "near_points.h"

namespace {

// Checks vectors, points, matrices, lines and arcs against results worked out by hand. Most tests
// walk a table of cases and compare through the two expectNear overloads, which carry the case's
// name into the failure message. Results that must come out without rounding are compared with
// EXPECT_EQ instead. The tests change no shared state, so they can run in any order.
constexpr double kPi = 3.14159265358979323846;
// An absolute bound, fit for the small coordinates used here. Near 1e6 neighbouring doubles are
// already about 1e-10 apart, so larger values would fail on rounding alone.
constexpr double kNear = 1e-12;

void expectNear(const AcGePoint3d& actual, const AcGePoint3d& expected, const std::string& what = "")
{
    EXPECT_TRUE(ducttest::isNear(actual, expected, kNear)) << what;
}

void expectNear(const AcGeVector3d& actual, const AcGeVector3d& expected, const std::string& what = "")
{
    EXPECT_TRUE(ducttest::isNear(actual, expected, kNear)) << what;
}

// ---- vectors ----

TEST(GeVector, PerpVectorFollowsTheArbitraryAxisRule)
{
    struct Case {
        AcGeVector3d in;
        AcGeVector3d out;
    };
    const Case cases[] = {
        {{1, 0, 0}, {0, 1, 0}},   {{0, 1, 0}, {-1, 0, 0}},
        {{-1, 0, 0}, {0, -1, 0}}, {{3, 4, 0}, {-4, 3, 0}}, // keeps the length
        {{0, 0, 1}, {1, 0, 0}},                            // near the z axis: Wy x N
        {{0, 0, -2}, {-2, 0, 0}}, {{0, 0, 0}, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        const AcGeVector3d p = c.in.perpVector();
        // Horizontal and axis inputs come out exactly.
        EXPECT_EQ(p.x, c.out.x) << c.in.x << "," << c.in.y << "," << c.in.z;
        EXPECT_EQ(p.y, c.out.y) << c.in.x << "," << c.in.y << "," << c.in.z;
        EXPECT_EQ(p.z, c.out.z) << c.in.x << "," << c.in.y << "," << c.in.z;
    }
}

TEST(GeVector, PerpVectorOfATiltedVectorIsPerpendicularWithTheSameLength)
{
    // The second and third vectors straddle the limit: 0.01 is below 1/64 = 0.015625 and 0.02 is
    // above it.
    const AcGeVector3d cases[] = {{1, 2, 3}, {0.01, 0.0, 1.0}, {0.02, 0.0, 1.0}, {-5, 0.5, -0.1}};
    for (const AcGeVector3d& v : cases) {
        const AcGeVector3d p = v.perpVector();
        EXPECT_NEAR(p.dotProduct(v), 0.0, kNear);
        // The bare cross product is too short for a tilted input: for (1, 2, 3), Wz x N is (-2, 1,
        // 0) with length sqrt(5), while the input has length sqrt(14). The result must be scaled
        // back up.
        EXPECT_NEAR(p.length(), v.length(), kNear);
    }
    // Either side of the 1/64 threshold the perpendicular comes from a different world axis.
    EXPECT_NEAR(AcGeVector3d(0.01, 0, 1).perpVector().normal().x, 1.0, 1e-3);
    // For (0.02, 0, 1), Wz x N is (0, 0.02, 0), which lies along y. For (0.01, 0, 1), Wy x N is
    // (1, 0, -0.01), almost along x, hence the loose 1e-3.
    EXPECT_NEAR(AcGeVector3d(0.02, 0, 1).perpVector().normal().y, 1.0, 1e-3);
}

TEST(GeVector, CrossAndDotProducts)
{
    // The three cyclic products pin down a right-handed system; swapping the operands would
    // reverse each result.
    expectNear(AcGeVector3d::kXAxis.crossProduct(AcGeVector3d::kYAxis), AcGeVector3d::kZAxis);
    expectNear(AcGeVector3d::kYAxis.crossProduct(AcGeVector3d::kZAxis), AcGeVector3d::kXAxis);
    expectNear(AcGeVector3d::kZAxis.crossProduct(AcGeVector3d::kXAxis), AcGeVector3d::kYAxis);
    // Worked out: (2*6 - 3*5, 3*4 - 1*6, 1*5 - 2*4) = (-3, 6, -3).
    expectNear(AcGeVector3d(1, 2, 3).crossProduct({4, 5, 6}), {-3, 6, -3});
    EXPECT_DOUBLE_EQ(AcGeVector3d(1, 2, 3).dotProduct({4, 5, 6}), 32.0);
}

TEST(GeVector, AngleToWithoutReferenceIsBetweenZeroAndPi)
{
    struct Case {
        AcGeVector3d a, b;
        double angle;
    };
    const Case cases[] = {
        {{1, 0, 0}, {0, 1, 0}, kPi / 2}, {{1, 0, 0}, {0, -1, 0}, kPi / 2}, {{1, 0, 0}, {-1, 0, 0}, kPi},
        {{1, 0, 0}, {2, 0, 0}, 0.0},     {{1, 0, 0}, {1, 1, 0}, kPi / 4},  {{0, 0, 1}, {1, 0, 1}, kPi / 4},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(c.a.angleTo(c.b), c.angle, kNear);
}

TEST(GeVector, AngleToWithReferenceRunsAnticlockwiseAboutTheReference)
{
    struct Case {
        AcGeVector3d a, b, ref;
        double angle;
    };
    const Case cases[] = {
        {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, kPi / 2},      {{1, 0, 0}, {0, 1, 0}, {0, 0, -1}, 3 * kPi / 2},
        {{1, 0, 0}, {0, -1, 0}, {0, 0, 1}, 3 * kPi / 2}, {{1, 0, 0}, {-1, -1, 0}, {0, 0, 1}, 5 * kPi / 4},
        {{1, 0, 0}, {1, 0, 0}, {0, 0, 1}, 0.0},          {{1, 0, 0}, {-1, 0, 0}, {0, 0, 1}, kPi},
        {{0, 1, 0}, {0, 0, 1}, {1, 0, 0}, kPi / 2},
    };
    for (const Case& c : cases) {
        const double angle = c.a.angleTo(c.b, c.ref);
        EXPECT_NEAR(angle, c.angle, kNear);
        EXPECT_GE(angle, 0.0);
        EXPECT_LT(angle, 2 * kPi);
    }
}

TEST(GeVector, NormalizeRespectsTheTolerance)
{
    AcGeVector3d v(3, 4, 0);
    v.normalize();
    EXPECT_DOUBLE_EQ(v.x, 0.6);
    EXPECT_DOUBLE_EQ(v.y, 0.8);
    EXPECT_TRUE(v.isUnitLength());

    // Below the default vector tolerance a vector counts as zero and is left as it is.
    AcGeVector3d tiny(1e-13, 0, 0);
    EXPECT_TRUE(tiny.isZeroLength());
    tiny.normalize();
    // Exact equality, because a skipped normalize must not touch the components at all.
    EXPECT_EQ(tiny.x, 1e-13);

    // With the limit lowered to 1e-15, the same length of 1e-13 counts as non-zero, and normalize
    // scales it to 1.
    AcGeTol fine;
    fine.setEqualVector(1e-15);
    AcGeVector3d tiny2(1e-13, 0, 0);
    EXPECT_FALSE(tiny2.isZeroLength(fine));
    tiny2.normalize(fine);
    EXPECT_DOUBLE_EQ(tiny2.x, 1.0);
}

TEST(GeVector, ComparisonsAndParallelism)
{
    // The length is 2, so the direction tests below cannot rely on unit input.
    const AcGeVector3d x(2, 0, 0);
    EXPECT_TRUE(x.isParallelTo({-5, 0, 0}));
    EXPECT_TRUE(x.isCodirectionalTo({5, 0, 0}));
    EXPECT_FALSE(x.isCodirectionalTo({-5, 0, 0}));
    // A tilt of about 1e-6 radians is already too much to count as parallel.
    EXPECT_FALSE(x.isParallelTo({1, 1e-6, 0}));
    // A zero vector has no direction, so it is parallel to nothing.
    EXPECT_FALSE(x.isParallelTo({0, 0, 0}));
    EXPECT_TRUE(x.isPerpendicularTo({0, 3, 1}));
    // The two differences bracket the default vector tolerance: 1e-13 is absorbed, 1e-9 is not.
    EXPECT_TRUE(x == AcGeVector3d(2, 1e-13, 0));
    EXPECT_TRUE(x != AcGeVector3d(2, 1e-9, 0));
}

TEST(GeVector, MirrorReflectsInThePlaneWithTheGivenNormal)
{
    AcGeVector3d v(1, 1, 0);
    // The normal has length 5, so mirror has to allow for its length; only its direction may
    // count.
    v.mirror({0, 5, 0});
    expectNear(v, {1, -1, 0});
    AcGeVector3d w(1, 2, 3);
    // With n = (1, 1, 0) / sqrt(2), v - 2(v.n)n is (1, 2, 3) - (3, 3, 0) = (-2, -1, 3).
    w.mirror({1, 1, 0});
    expectNear(w, {-2, -1, 3});
    // A vector mirrored in the plane normal to itself reverses.
    AcGeVector3d d(0, 1, 0);
    // The vector is also its own normal here, so the result must not depend on reading the normal
    // after the vector has begun to change.
    d.mirror(d);
    expectNear(d, {0, -1, 0});
}

TEST(GeVector, TransformByUsesTheLinearPartOnly)
{
    // The scaling acts first, then the shift. A point (1, 2, 3) would land on (12, 24, 36); the
    // vector must ignore the shift and only double.
    AcGeMatrix3d m = AcGeMatrix3d::translation({10, 20, 30}) * AcGeMatrix3d::scaling(2.0);
    AcGeVector3d v(1, 2, 3);
    v.transformBy(m);
    expectNear(v, {2, 4, 6});
}

TEST(GeVector, RotateByTurnsAboutTheAxis)
{
    AcGeVector3d v(1, 0, 0);
    // Positive angles follow the right-hand rule: a quarter turn about +z takes x to y.
    v.rotateBy(kPi / 2, {0, 0, 1});
    expectNear(v, {0, 1, 0});
}

// ---- points ----

TEST(GePoint, DistancesAndEquality)
{
    EXPECT_DOUBLE_EQ(AcGePoint3d(1, 2, 3).distanceTo({4, 6, 3}), 5.0);
    EXPECT_DOUBLE_EQ(AcGePoint2d(0, 0).distanceTo({3, 4}), 5.0);
    // Offsets of 1e-11 and 1e-9 lie on either side of the default point tolerance of 1e-10.
    EXPECT_TRUE(AcGePoint3d(1, 1, 1) == AcGePoint3d(1, 1, 1 + 1e-11));
    EXPECT_FALSE(AcGePoint3d(1, 1, 1) == AcGePoint3d(1, 1, 1 + 1e-9));
    const double a[3] = {1, 2, 3};
    const double b[3] = {1, 2, -1};
    EXPECT_DOUBLE_EQ(acutDistance(a, b), 4.0);
    // A null point gives a distance of 0 instead of being read.
    EXPECT_DOUBLE_EQ(acutDistance(a, nullptr), 0.0);
}

TEST(GePoint, ConstantsAreTheAxesAndOrigin)
{
    EXPECT_EQ(AcGePoint3d::kOrigin.x + AcGePoint3d::kOrigin.y + AcGePoint3d::kOrigin.z, 0.0);
    EXPECT_EQ(AcGeVector3d::kXAxis.x, 1.0);
    EXPECT_EQ(AcGeVector3d::kYAxis.y, 1.0);
    EXPECT_EQ(AcGeVector3d::kZAxis.z, 1.0);
    // For vectors the identity is that of addition, the zero vector, unlike the matrix identity
    // below.
    EXPECT_TRUE(AcGeVector3d::kIdentity.isZeroLength());
    // A default-constructed matrix is the identity. Other tests here build on that when they
    // change a single element.
    EXPECT_TRUE(AcGeMatrix3d::kIdentity.isEqualTo(AcGeMatrix3d()));
    EXPECT_EQ(AcGeContext::gTol.equalPoint(), 1e-10);
}

// ---- matrices ----

TEST(GeMatrix, RotationsOfPointsAndVectors)
{
    // Each row turns a point and a vector with the same matrix. The centre affects the point but
    // must leave the vector's result alone.
    struct Case {
        const char* what;
        double angle;
        AcGeVector3d axis;
        AcGePoint3d center;
        AcGePoint3d point, rotatedPoint;
        AcGeVector3d vector, rotatedVector;
    };
    // Traced for the centre (1, 1, 0): the point (2, 1, 0) less the centre is (1, 0, 0), a quarter
    // turn makes it (0, 1, 0), and adding the centre gives (1, 2, 0). The third turn about (1, 1,
    // 1) cycles x to y to z.
    const Case cases[] = {
        {"z at origin", kPi / 2, {0, 0, 1}, {0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 0, 0}, {0, 1, 0}},
        {"z about (1,1,0)", kPi / 2, {0, 0, 1}, {1, 1, 0}, {2, 1, 0}, {1, 2, 0}, {1, 0, 0}, {0, 1, 0}},
        {"x axis", kPi / 2, {1, 0, 0}, {0, 0, 0}, {0, 1, 0}, {0, 0, 1}, {0, 0, 1}, {0, -1, 0}},
        {"y axis, long axis vector", kPi / 2, {0, 3, 0}, {0, 0, 0}, {0, 0, 1}, {1, 0, 0}, {1, 0, 0}, {0, 0, -1}},
        {"half turn about z at (5,0,0)", kPi, {0, 0, 1}, {5, 0, 0}, {6, 1, 2}, {4, -1, 2}, {1, 1, 0}, {-1, -1, 0}},
        {"clockwise about z", -kPi / 2, {0, 0, 1}, {0, 0, 0}, {1, 0, 0}, {0, -1, 0}, {0, 1, 0}, {1, 0, 0}},
        {"third turn about (1,1,1)", 2 * kPi / 3, {1, 1, 1}, {0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 1, 0}, {0, 0, 1}},
    };
    for (const Case& c : cases) {
        AcGeMatrix3d m;
        m.setToRotation(c.angle, c.axis, c.center);
        expectNear(m * c.point, c.rotatedPoint, c.what);
        expectNear(m * c.vector, c.rotatedVector, c.what);
        // One point and one vector do not fix a matrix. A determinant of +1 also rules out a
        // reflection or a change of volume.
        EXPECT_NEAR(m.det(), 1.0, kNear) << c.what;
        EXPECT_TRUE(m.isUniScaledOrtho()) << c.what;
    }
}

TEST(GeMatrix, CoordinateSystemMapsWorldAxesOntoTheSystem)
{
    const AcGePoint3d origin(10, 20, 30);
    // The system is the world turned a quarter about z, so a mix-up of rows and columns would show
    // as a turn the other way.
    const AcGeVector3d xAxis(0, 1, 0), yAxis(-1, 0, 0), zAxis(0, 0, 1);
    AcGeMatrix3d m;
    m.setCoordSystem(origin, xAxis, yAxis, zAxis);
    expectNear(m * AcGePoint3d(0, 0, 0), origin);
    // origin + 1*xAxis + 2*yAxis + 3*zAxis = (10 - 2, 20 + 1, 30 + 3). The vector below gets the
    // same sum without the origin.
    expectNear(m * AcGePoint3d(1, 2, 3), {8, 21, 33});
    expectNear(m * AcGeVector3d(1, 2, 3), {-2, 1, 3});
    // Row by row: the x axis is the first column.
    EXPECT_EQ(m(0, 0), 0.0);
    EXPECT_EQ(m(1, 0), 1.0);
    // Elements are addressed as (row, column), and the origin sits in column 3.
    EXPECT_EQ(m(1, 3), 20.0);

    AcGePoint3d o;
    AcGeVector3d x, y, z;
    // Reading the system back must return what setCoordSystem was given.
    m.getCoordSystem(o, x, y, z);
    expectNear(o, origin);
    expectNear(x, xAxis);
    expectNear(y, yAxis);
    expectNear(z, zAxis);

    // The inverse takes world points into the system.
    expectNear(m.inverse() * AcGePoint3d(8, 21, 33), {1, 2, 3});
}

TEST(GeMatrix, AlignCoordSysMapsOneSystemOntoAnother)
{
    AcGeMatrix3d m;
    m.setToAlignCoordSys({1, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {0, 5, 0}, {0, 1, 0}, {-1, 0, 0}, {0, 0, 1});
    expectNear(m * AcGePoint3d(1, 0, 0), {0, 5, 0});
    expectNear(m * AcGePoint3d(2, 0, 0), {0, 6, 0});
    expectNear(m * AcGePoint3d(1, 1, 0), {-1, 5, 0});
}

TEST(GeMatrix, TranslationScalingAndMirroring)
{
    struct Case {
        const char* what;
        AcGeMatrix3d m;
        AcGePoint3d in, out;
        double det;
    };
    AcGeMatrix3d pointMirror, planeMirror, lineMirror;
    pointMirror.setToMirroring(AcGePoint3d(1, 1, 1));
    // The normal is deliberately not of unit length; the result must be the same as for (0, 1, 0).
    planeMirror.setToMirroring(AcGePoint3d(0, 2, 0), AcGeVector3d(0, 3, 0));
    lineMirror.setToMirroring(AcGeLine3d(AcGePoint3d(0, 1, 0), AcGeVector3d(1, 0, 0)));
    // The determinant tells the kinds apart: scaling by 3 gives 3^3 = 27, while mirroring in a
    // plane or a point gives -1. Mirroring in a line is a half turn about it, so it keeps +1.
    const Case cases[] = {
        {"translation", AcGeMatrix3d::translation({1, 2, 3}), {1, 1, 1}, {2, 3, 4}, 1.0},
        {"scaling about origin", AcGeMatrix3d::scaling(3.0), {1, 2, 3}, {3, 6, 9}, 27.0},
        {"scaling about (1,1,1)", AcGeMatrix3d::scaling(2.0, {1, 1, 1}), {2, 2, 2}, {3, 3, 3}, 8.0},
        {"point reflection", pointMirror, {2, 3, 4}, {0, -1, -2}, -1.0},
        {"plane y = 2", planeMirror, {1, 5, 1}, {1, -1, 1}, -1.0},
        {"line y = 1 along x", lineMirror, {3, 2, 1}, {3, 0, -1}, 1.0},
    };
    for (const Case& c : cases) {
        expectNear(c.m * c.in, c.out, c.what);
        EXPECT_NEAR(c.m.det(), c.det, 1e-9) << c.what;
    }
}

TEST(GeMatrix, ProductsApplyTheRightHandMatrixFirst)
{
    const AcGeMatrix3d t = AcGeMatrix3d::translation({10, 0, 0});
    const AcGeMatrix3d r = AcGeMatrix3d::rotation(kPi / 2, AcGeVector3d::kZAxis);
    expectNear((t * r) * AcGePoint3d(1, 0, 0), {10, 1, 0});
    expectNear((r * t) * AcGePoint3d(1, 0, 0), {0, 11, 0});

    AcGeMatrix3d pre = t;
    pre.preMultBy(r); // r * t
    EXPECT_TRUE(pre.isEqualTo(r * t));
    AcGeMatrix3d post = t;
    post.postMultBy(r); // t * r
    EXPECT_TRUE(post.isEqualTo(t * r));
    AcGeMatrix3d times = t;
    times *= r;
    EXPECT_TRUE(times.isEqualTo(t * r));
}

TEST(GeMatrix, InverseUndoesTheTransform)
{
    const AcGeMatrix3d m = AcGeMatrix3d::translation({3, -2, 7}) * AcGeMatrix3d::rotation(0.7, {1, 2, 3}, {1, 1, 0}) *
                           AcGeMatrix3d::scaling(2.5, {0, 0, 4});
    const AcGeMatrix3d inv = m.inverse();
    EXPECT_TRUE((m * inv).isEqualTo(AcGeMatrix3d::kIdentity));
    EXPECT_TRUE((inv * m).isEqualTo(AcGeMatrix3d::kIdentity));
    const AcGePoint3d p(4, 5, 6);
    expectNear(inv * (m * p), p);
    EXPECT_NEAR(m.det() * inv.det(), 1.0, 1e-12);

    AcGeMatrix3d again = m;
    again.invert();
    EXPECT_TRUE(again.isEqualTo(inv));

    // Small scales are not singular just because their determinant is small.
    const AcGeMatrix3d small = AcGeMatrix3d::scaling(1e-5);
    EXPECT_FALSE(small.isSingular());
    expectNear(small.inverse() * AcGePoint3d(1e-5, 0, 0), {1, 0, 0});
}

TEST(GeMatrix, SingularMatrixInvertsToIdentity)
{
    // Scaling by zero flattens space to a point. The inverse then falls back to the identity
    // without an error, so callers must ask isSingular to tell the two apart.
    const AcGeMatrix3d flat = AcGeMatrix3d::scaling(0.0);
    EXPECT_TRUE(flat.isSingular());
    EXPECT_EQ(flat.det(), 0.0);
    EXPECT_TRUE(flat.inverse().isEqualTo(AcGeMatrix3d::kIdentity));
}

TEST(GeMatrix, ScaleTranslationAndOrthogonality)
{
    // In this order the shift stays (1, 2, 3); scaling after it would have made it (4, 8, 12).
    const AcGeMatrix3d m = AcGeMatrix3d::translation({1, 2, 3}) * AcGeMatrix3d::scaling(4.0);
    EXPECT_DOUBLE_EQ(m.scale(), 4.0);
    expectNear(m.translation(), {1, 2, 3});
    EXPECT_TRUE(m.isUniScaledOrtho());
    AcGeMatrix3d stretched;
    // Stretching x alone leaves the axes at right angles but of unequal length, which is enough to
    // fail the uniform-scale test.
    stretched(0, 0) = 2.0;
    EXPECT_FALSE(stretched.isUniScaledOrtho());
    EXPECT_DOUBLE_EQ(stretched.scale(), 2.0);
}

// ---- lines and segments ----

struct IntersectCase {
    // Each entity is given by two points. The flag says whether they bound a segment or merely fix
    // an endless line. The field at counts only when intersects is true.
    const char* what;
    bool firstIsSegment;
    AcGePoint3d a1, a2;
    bool secondIsSegment;
    AcGePoint3d b1, b2;
    bool intersects;
    AcGePoint3d at;
};

bool intersect(const IntersectCase& c, AcGePoint3d& at)
{
    // Both forms are built for each pair, whichever flag is set, so in the zero-length case the
    // line constructor also receives two equal points.
    const AcGeLine3d lineA(c.a1, c.a2), lineB(c.b1, c.b2);
    const AcGeLineSeg3d segA(c.a1, c.a2), segB(c.b1, c.b2);
    // The cast gives both branches a common type; a segment and a line would not otherwise combine
    // in one conditional expression.
    const AcGeLinearEnt3d& a = c.firstIsSegment ? static_cast<const AcGeLinearEnt3d&>(segA) : lineA;
    const AcGeLinearEnt3d& b = c.secondIsSegment ? static_cast<const AcGeLinearEnt3d&>(segB) : lineB;
    return a.intersectWith(b, at);
}

TEST(GeLinear, IntersectWith)
{
    // Coincident lines share endless points, so they report no hit, while segments touching at
    // their ends do. Several rows reuse the same points with another flag, so only the bounds
    // decide: (2, 1) to (2, 3) reaches y = 0 as a line but not as a segment.
    const IntersectCase cases[] = {
        {"crossing lines", false, {0, 0, 0}, {1, 0, 0}, false, {2, -1, 0}, {2, 1, 0}, true, {2, 0, 0}},
        {"oblique lines", false, {0, 0, 0}, {1, 1, 0}, false, {0, 4, 0}, {1, 3, 0}, true, {2, 2, 0}},
        {"lines in 3-D", false, {0, 0, 0}, {1, 1, 1}, false, {3, 3, 0}, {3, 3, 1}, true, {3, 3, 3}},
        {"parallel lines", false, {0, 0, 0}, {1, 0, 0}, false, {0, 1, 0}, {5, 1, 0}, false, {}},
        {"opposite parallel lines", false, {0, 0, 0}, {1, 0, 0}, false, {5, 1, 0}, {0, 1, 0}, false, {}},
        {"coincident lines", false, {0, 0, 0}, {1, 0, 0}, false, {2, 0, 0}, {3, 0, 0}, false, {}},
        {"skew lines", false, {0, 0, 0}, {1, 0, 0}, false, {2, -1, 1}, {2, 1, 1}, false, {}},
        {"segments crossing", true, {0, 0, 0}, {4, 0, 0}, true, {2, -1, 0}, {2, 1, 0}, true, {2, 0, 0}},
        {"segments meeting at ends", true, {0, 0, 0}, {2, 0, 0}, true, {2, 0, 0}, {2, 3, 0}, true, {2, 0, 0}},
        {"first segment too short", true, {0, 0, 0}, {1, 0, 0}, true, {2, -1, 0}, {2, 1, 0}, false, {}},
        {"second segment too short", true, {0, 0, 0}, {4, 0, 0}, true, {2, 1, 0}, {2, 3, 0}, false, {}},
        {"segment and line", true, {0, 0, 0}, {4, 0, 0}, false, {2, 1, 0}, {2, 3, 0}, true, {2, 0, 0}},
        {"line and segment short of it", false, {0, 0, 0}, {4, 0, 0}, true, {2, 1, 0}, {2, 3, 0}, false, {}},
        {"zero-length segment", true, {1, 0, 0}, {1, 0, 0}, false, {1, -1, 0}, {1, 1, 0}, false, {}},
    };
    for (const IntersectCase& c : cases) {
        // A recognisable start value, so that a miss which still writes to the result is noticed.
        AcGePoint3d at(99, 99, 99);
        const bool hit = intersect(c, at);
        EXPECT_EQ(hit, c.intersects) << c.what;
        if (c.intersects)
            expectNear(at, c.at, c.what);
        else
            expectNear(at, {99, 99, 99}, std::string(c.what) + ": result left alone");
    }
}

TEST(GeLinear, DirectionClosestPointAndIsOn)
{
    // The points differ by (3, 4, 0), of length 5, so the unit direction is (0.6, 0.8, 0).
    const AcGeLine3d line(AcGePoint3d(1, 1, 0), AcGePoint3d(4, 5, 0));
    expectNear(line.direction(), {0.6, 0.8, 0});
    expectNear(line.closestPointTo({1, 1, 7}), {1, 1, 0});
    // This point is the start less twice (3, 4, 0). The endless line holds it, while the segment
    // below must clamp it to its start.
    expectNear(line.closestPointTo({-5, -7, 0}), {-5, -7, 0});
    EXPECT_TRUE(line.isOn({7, 9, 0}));
    // A shift of 0.001 in y puts the point about 0.0006 off the line, far beyond the point
    // tolerance.
    EXPECT_FALSE(line.isOn({7, 9.001, 0}));

    const AcGeLineSeg3d seg(AcGePoint3d(1, 1, 0), AcGePoint3d(4, 5, 0));
    expectNear(seg.closestPointTo({-5, -7, 0}), {1, 1, 0});
    EXPECT_FALSE(seg.isOn({7, 9, 0}));
    EXPECT_DOUBLE_EQ(seg.length(), 5.0);
    expectNear(seg.midPoint(), {2.5, 3, 0});
    // Opposite direction and a different height do not matter for being parallel.
    EXPECT_TRUE(seg.isParallelTo(AcGeLine3d(AcGePoint3d(0, 0, 9), AcGeVector3d(-3, -4, 0))));
}

// ---- arcs ----

TEST(GeArc, ThreePointArcs)
{
    struct Case {
        const char* what;
        AcGePoint3d p1, p2, p3;
        AcGePoint3d center;
        AcGeVector3d normal;
        double radius, sweep;
    };
    const Case cases[] = {
        {"upper half anticlockwise", {1, 0, 0}, {0, 1, 0}, {-1, 0, 0}, {0, 0, 0}, {0, 0, 1}, 1.0, kPi},
        {"upper half clockwise", {-1, 0, 0}, {0, 1, 0}, {1, 0, 0}, {0, 0, 0}, {0, 0, -1}, 1.0, kPi},
        {"quarter away from origin",
         {7, 5, 5},
         {5 + std::sqrt(2.0), 5 + std::sqrt(2.0), 5},
         {5, 7, 5},
         {5, 5, 5},
         {0, 0, 1},
         2.0,
         kPi / 2},
        {"three quarters", {1, 0, 0}, {-1, 0, 0}, {0, -1, 0}, {0, 0, 0}, {0, 0, 1}, 1.0, 3 * kPi / 2},
        {"vertical plane", {0, 0, 1}, {0, 1, 0}, {0, 0, -1}, {0, 0, 0}, {-1, 0, 0}, 1.0, kPi},
    };
    for (const Case& c : cases) {
        const AcGeCircArc3d arc(c.p1, c.p2, c.p3);
        EXPECT_FALSE(arc.isDegenerate()) << c.what;
        expectNear(arc.center(), c.center, c.what);
        expectNear(arc.normal(), c.normal, c.what);
        EXPECT_NEAR(arc.radius(), c.radius, kNear) << c.what;
        EXPECT_NEAR(arc.endAng() - arc.startAng(), c.sweep, kNear) << c.what;
        expectNear(arc.startPoint(), c.p1, c.what);
        expectNear(arc.endPoint(), c.p3, c.what);
    }
}

TEST(GeArc, CollinearPointsGiveADegenerateArc)
{
    const AcGeCircArc3d arc(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 1, 0), AcGePoint3d(2, 2, 0));
    // Collinear points raise no error, so the flag is what callers must test before using the arc.
    EXPECT_TRUE(arc.isDegenerate());
    EXPECT_EQ(arc.radius(), 0.0);
}

TEST(GeArc, CentreFormAndFullCircle)
{
    const AcGeCircArc3d arc(AcGePoint3d(1, 1, 0), AcGeVector3d(0, 0, 2), AcGeVector3d(3, 0, 0), 2.0, 0.0, kPi / 2);
    expectNear(arc.startPoint(), {3, 1, 0});
    expectNear(arc.endPoint(), {1, 3, 0});
    expectNear(arc.evalPoint(kPi), {-1, 1, 0});
    expectNear(arc.normal(), {0, 0, 1});

    const AcGeCircArc3d circle(AcGePoint3d(0, 0, 0), AcGeVector3d(0, 0, 1), 5.0);
    EXPECT_NEAR(circle.endAng() - circle.startAng(), 2 * kPi, kNear);
    expectNear(circle.startPoint(), circle.endPoint());
    EXPECT_NEAR(circle.startPoint().distanceTo(AcGePoint3d::kOrigin), 5.0, kNear);
}

TEST(GeArc, TransformByMovesThePointsWithTheMatrix)
{
    const AcGePoint3d p1(1, 0, 0), p2(0, 1, 0), p3(-1, 0, 0);
    AcGeMatrix3d mirror;
    mirror.setToMirroring(AcGePoint3d(0, 0, 0), AcGeVector3d(1, 0, 0));
    // The mirror reverses the direction of travel. With an unchanged normal, the arc from (-1, 0,
    // 0) to (1, 0, 0) would pass through (0, -1, 0) instead of (0, 1, 0).
    const AcGeMatrix3d cases[] = {
        AcGeMatrix3d::translation({5, 6, 7}) * AcGeMatrix3d::scaling(2.0),
        AcGeMatrix3d::rotation(kPi / 3, {1, 0, 0}),
        mirror,
    };
    for (const AcGeMatrix3d& m : cases) {
        AcGeCircArc3d arc(p1, p2, p3);
        arc.transformBy(m);
        expectNear(arc.startPoint(), m * p1);
        // p2 lies halfway along the sweep, so the middle angle must give its image. The end points
        // alone cannot tell the two half circles apart.
        expectNear(arc.evalPoint((arc.startAng() + arc.endAng()) / 2), m * p2);
        expectNear(arc.endPoint(), m * p3);
    }
}

} // namespace
