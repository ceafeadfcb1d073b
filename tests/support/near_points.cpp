// Near comparisons of points and vectors, with both values in the failure message.
#include "near_points.h"

#include <cmath>
#include <sstream>

namespace ducttest {

namespace {

std::string xyz(double x, double y, double z)
{
    std::ostringstream text;
    text.precision(17);
    text << "(" << x << ", " << y << ", " << z << ")";
    return text.str();
}

::testing::AssertionResult nearXyz(double ax, double ay, double az, double ex, double ey, double ez, double tolerance)
{
    if (std::fabs(ax - ex) <= tolerance && std::fabs(ay - ey) <= tolerance && std::fabs(az - ez) <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << xyz(ax, ay, az) << " is not " << xyz(ex, ey, ez) << " within " << tolerance;
}

} // namespace

::testing::AssertionResult isNear(const AcGePoint3d& actual, const AcGePoint3d& expected, double tolerance)
{
    return nearXyz(actual.x, actual.y, actual.z, expected.x, expected.y, expected.z, tolerance);
}

::testing::AssertionResult isNear(const AcGeVector3d& actual, const AcGeVector3d& expected, double tolerance)
{
    return nearXyz(actual.x, actual.y, actual.z, expected.x, expected.y, expected.z, tolerance);
}

::testing::AssertionResult isNear(const std::vector<AcGePoint3d>& actual, const std::vector<AcGePoint3d>& expected,
                                  double tolerance)
{
    if (actual.size() != expected.size())
        return ::testing::AssertionFailure() << actual.size() << " points, not " << expected.size();
    for (std::size_t i = 0; i < actual.size(); ++i)
        if (::testing::AssertionResult one = isNear(actual[i], expected[i], tolerance); !one)
            return ::testing::AssertionFailure() << "point " << i << ": " << one.message();
    return ::testing::AssertionSuccess();
}

} // namespace ducttest
