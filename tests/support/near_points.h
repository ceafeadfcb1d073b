// Whether points and vectors are where a test expects them: each coordinate within a tolerance.
#pragma once
#include <gtest/gtest.h>

#include <vector>

#include "ge/gepnt3d.h"
#include "ge/gevec3d.h"

namespace ducttest {

constexpr double kNearTolerance = 1e-9;

::testing::AssertionResult isNear(const AcGePoint3d& actual, const AcGePoint3d& expected,
                                  double tolerance = kNearTolerance);
::testing::AssertionResult isNear(const AcGeVector3d& actual, const AcGeVector3d& expected,
                                  double tolerance = kNearTolerance);
// Point by point, after the counts agree.
::testing::AssertionResult isNear(const std::vector<AcGePoint3d>& actual, const std::vector<AcGePoint3d>& expected,
                                  double tolerance = kNearTolerance);

} // namespace ducttest
