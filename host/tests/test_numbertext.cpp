// The number formatter against printf's %g over values where general formatting turns.
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <random>

#include "text/numbertext.h"

namespace {

std::string printfText(double value, int precision)
{
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*g", precision, value);
    return buf;
}

const int kPrecisions[] = {1, 3, 7, 9, 12, 15, 16, 17};

TEST(NumberText, MatchesPrintfOnAwkwardValues)
{
    const double inf = std::numeric_limits<double>::infinity();
    const double values[] = {0.0,
                             -0.0,
                             1.0,
                             -1.0,
                             0.1,
                             0.2,
                             0.3,
                             1.0 / 3.0,
                             2.0 / 3.0,
                             10.0,
                             100.0,
                             1e8,
                             1e9,
                             999999999.0,
                             999999999.5,
                             9999999995.0,
                             123456789.0,
                             1234567890.0,
                             0.5,
                             0.05,
                             0.0001,
                             0.00001,
                             0.000123456789,
                             1.5e-5,
                             9.9999999e-5,
                             0.00009999999995,
                             1e15,
                             1e16,
                             1e17,
                             1e21,
                             1e22,
                             1e23,
                             1e-300,
                             1e300,
                             5e-324,
                             -5e-324,
                             DBL_MIN,
                             DBL_MAX,
                             -DBL_MAX,
                             DBL_EPSILON,
                             0.1 + 0.2,
                             2.5,
                             3.5,
                             0.125,
                             0.375,
                             1.0000000005,
                             1.00000000049999,
                             0.99999999995,
                             9.5,
                             99.5,
                             0.95,
                             4503599627370496.5,
                             9007199254740993.0,
                             1.7976931348623157e308,
                             2.2250738585072009e-308,
                             123.456,
                             -123.456,
                             767.999999999,
                             1024.0000001,
                             3.14159265358979,
                             -2.71828182845905,
                             1e-4,
                             1e-5,
                             12345678.95,
                             1234567.895,
                             inf,
                             -inf,
                             std::nan(""),
                             -std::nan("")};
    for (const int precision : kPrecisions)
        for (const double v : values)
            EXPECT_EQ(hostGeneralText(v, precision), printfText(v, precision)) << "%." << precision << "g of " << v;
}

// Random bit patterns reach every exponent and mantissa; random magnitudes like drawing
// coordinates reach the rounding at the last digit.
TEST(NumberText, MatchesPrintfOnRandomValues)
{
    std::mt19937_64 random(29);
    std::uniform_real_distribution<double> coordinate(-1e5, 1e5);
    for (int i = 0; i < 200000; ++i) {
        const std::uint64_t bits = random();
        double pattern;
        std::memcpy(&pattern, &bits, sizeof pattern);
        const double near = coordinate(random);
        for (const int precision : {9, 17}) {
            ASSERT_EQ(hostGeneralText(pattern, precision), printfText(pattern, precision)) << bits;
            ASSERT_EQ(hostGeneralText(near, precision), printfText(near, precision)) << near;
        }
    }
}

TEST(NumberText, AppendsAfterWhatIsThere)
{
    std::string text = "x=";
    hostAppendGeneral(text, 0.1, 17);
    hostAppendGeneral(text, -2.5e-7, 9);
    EXPECT_EQ(text, "x=0.10000000000000001-2.5e-07");
    char buf[kHostNumberTextMax];
    EXPECT_EQ(std::string(buf, hostFormatGeneral(buf, -DBL_MIN, 17)), "-2.2250738585072014e-308");
}

} // namespace
