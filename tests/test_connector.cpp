// Tests of CVector and NyFitConnector: defaults, copying, reversal and the filed image.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "core/cvector.h"
#include "core/fitconnector.h"
#include "record_bytes.h"

namespace {

// Compares exactly, without a tolerance, so callers use values that a double holds exactly.
// Negative zero equals zero here; where the sign matters, a test has to look at it separately.
void ExpectVector(const CVector& vec, double dX, double dY, double dZ)
{
    EXPECT_EQ(vec.x, dX);
    EXPECT_EQ(vec.y, dY);
    EXPECT_EQ(vec.z, dZ);
}

// Every field except status, bitwise (so that negative zero counts as different).
void ExpectSameExceptStatus(const NyFitConnector& actual, const NyFitConnector& expected)
{
    EXPECT_EQ(actual.code, expected.code);
    // 96 bytes are four vectors of three 8-byte doubles. The comparison relies on depthDir, dir,
    // widthDir and center lying one after another without gaps.
    EXPECT_EQ(std::memcmp(&actual.depthDir, &expected.depthDir, 96), 0) << "vectors differ";
    EXPECT_EQ(actual.width, expected.width);
    EXPECT_EQ(actual.depth, expected.depth);
    EXPECT_EQ(actual.param, expected.param);
}

// Almost every field differs from its default, so one that a copy misses shows up. The status of 9
// is distinct from the 0 and the -3 that the copy tests expect to find instead.
NyFitConnector SampleConnector()
{
    NyFitConnector conn;
    conn.code = 17;
    conn.depthDir = CVector(0.0, 0.0, 1.0);
    conn.dir = CVector(1.0, 0.0, 0.0);
    conn.widthDir = CVector(0.0, 1.0, 0.0);
    conn.center = CVector(10.5, -4.25, 3.0);
    conn.width = 24.0;
    conn.depth = 12.0;
    conn.param = 0.75;
    conn.status = 9;
    return conn;
}

TEST(CVector, ConstructionCopyAndReverse)
{
    ExpectVector(CVector(), 0.0, 0.0, 0.0);
    const CVector source(1.5, -2.0, 3.25);
    ExpectVector(source, 1.5, -2.0, 3.25);
    ExpectVector(CVector(source), 1.5, -2.0, 3.25);
    CVector target(9.0, 9.0, 9.0);
    EXPECT_EQ(&(target = source), &target);
    ExpectVector(target, 1.5, -2.0, 3.25);

    CVector reversed(1.5, 0.0, -3.0);
    reversed.Reverse();
    ExpectVector(reversed, -1.5, 0.0, 3.0);
    // Needed because -0.0 == 0.0 passes the check above. Subtracting from zero would give 0.0 -
    // 0.0 = +0.0, so this pins Reverse to a true negation.
    EXPECT_TRUE(std::signbit(reversed.y)) << "a zero coordinate becomes negative zero";
}

TEST(NyFitConnector, DefaultHasUnitSizesAndZeroVectors)
{
    const NyFitConnector conn;
    EXPECT_EQ(conn.code, 0);
    for (const CVector* pVec : {&conn.depthDir, &conn.dir, &conn.widthDir, &conn.center})
        ExpectVector(*pVec, 0.0, 0.0, 0.0);
    EXPECT_EQ(conn.width, 1.0);
    EXPECT_EQ(conn.depth, 1.0);
    EXPECT_EQ(conn.param, 0.0);
    EXPECT_EQ(conn.status, 0);
}

TEST(NyFitConnector, AssignmentCopiesAllButStatus)
{
    const NyFitConnector source = SampleConnector();
    NyFitConnector target;
    // A value that neither the source nor a new connector has, so its survival shows that
    // assignment leaves status alone.
    target.status = -3;
    EXPECT_EQ(&(target = source), &target);
    ExpectSameExceptStatus(target, source);
    EXPECT_EQ(target.status, -3);
}

TEST(NyFitConnector, CopyConstructionStartsStatusAtZero)
{
    NyFitConnector withStatus = SampleConnector();
    withStatus.status = 9;
    // Construction has no earlier status to keep, so unlike assignment it starts from 0.
    const NyFitConnector copy(withStatus);
    ExpectSameExceptStatus(copy, withStatus);
    EXPECT_EQ(copy.status, 0);
}

TEST(NyFitConnector, ReverseTurnsDirAndWidthOnly)
{
    const NyFitConnector original = SampleConnector();
    NyFitConnector conn = original;
    conn.Reverse();
    ExpectVector(conn.dir, -1.0, -0.0, -0.0);
    ExpectVector(conn.widthDir, -0.0, -1.0, -0.0);
    ExpectVector(conn.depthDir, 0.0, 0.0, 1.0);
    ExpectVector(conn.center, 10.5, -4.25, 3.0);
    EXPECT_EQ(conn.width, 24.0);
    EXPECT_EQ(conn.depth, 12.0);
    EXPECT_EQ(conn.code, 17);
    EXPECT_EQ(conn.param, 0.75);

    // Reversing twice restores both directions; the comparison does not see the sign of their
    // zeros.
    conn.Reverse();
    ExpectVector(conn.dir, 1.0, 0.0, 0.0);
    ExpectVector(conn.widthDir, 0.0, 1.0, 0.0);
}

TEST(NyFitConnector, ImageIsTheFiledLayout)
{
    NyFitConnector conn = SampleConnector();
    conn.status = 5;
    const auto bytes = ImageOf(conn);
    // The sum is 4 for code, 4 of padding that aligns the doubles, 96 for the vectors, 24 for
    // width, depth and param, 4 for status and 4 of closing padding.
    ASSERT_EQ(bytes.size(), 136u);
    EXPECT_EQ(WordAt(bytes, 0), 17u);
    EXPECT_EQ(WordAt(bytes, 4), 0u) << "padding after code";
    EXPECT_EQ(WordAt(bytes, 128), 5u);
    EXPECT_EQ(WordAt(bytes, 132), 0u) << "padding after status";
    double dCenterX;
    // center is the fourth vector, so its x lies at 8 + 3 * 24 = 80. width follows the vectors at
    // 8 + 96 = 104.
    std::memcpy(&dCenterX, bytes.data() + 80, sizeof dCenterX);
    EXPECT_EQ(dCenterX, 10.5);
    double dWidth;
    std::memcpy(&dWidth, bytes.data() + 104, sizeof dWidth);
    EXPECT_EQ(dWidth, 24.0);

    // Unlike a copy, the image carries status too.
    const NyFitConnector back = FromImage<NyFitConnector>(bytes);
    ExpectSameExceptStatus(back, conn);
    EXPECT_EQ(back.status, 5);
    EXPECT_EQ(ImageOf(back), bytes);
}

TEST(NyFitConnector, CopiesWriteZeroPadding)
{
    // Even a connector read from an image with junk in its padding hands on zero padding.
    auto bytes = ImageOf(SampleConnector());
    // These are the padding bytes at 4 to 7 and 132 to 135. No field covers them, so only the
    // image of a connector can show what they hold.
    std::memset(bytes.data() + 4, 0xAB, 4);
    std::memset(bytes.data() + 132, 0xCD, 4);
    const NyFitConnector dirty = FromImage<NyFitConnector>(bytes);
    const NyFitConnector copy(dirty);
    NyFitConnector assigned;
    assigned = dirty;
    // The cast gives both pointers the same type, without which the element type of the braced
    // list could not be deduced.
    for (const NyFitConnector* pConn : {&copy, static_cast<const NyFitConnector*>(&assigned)}) {
        const auto image = ImageOf(*pConn);
        EXPECT_EQ(WordAt(image, 4), 0u);
        EXPECT_EQ(WordAt(image, 132), 0u);
    }
}

} // namespace
