// The corrugated solid: a path smoothed by four-point subdivision and a tube of revolved rings
// laid along it.
#pragma once
#include "db/dbid.h"
#include "ge/gearrays.h"
#include "ge/gepnt2d.h"

// Most input points BuildCorrugatedSolid takes: three passes make 8 points of each, and the
// smoothed path was always held in 100 points.
constexpr int kMaxCorrugatedPoints = 12;

// Four-point interpolating subdivision (tension 1/16) of the points as a closed polygon,
// `iPasses` times, trimmed to run from the first input point to the last one: points after
// the first exact match of the last input point become (0, 0) and are not counted in `nOut`.
void SmoothPolygon2d(const AcGePoint2d* pInput, int iCount, AcGePoint2dArray& output, int& nOut, int iPasses);

// In mode 3, the angle in degrees, atan(-slope), that turns the segment's slope onto +x; a
// vertical segment gives -90 (upwards) or 90 (downwards). Other modes and segments of zero
// length leave `dAngle` as it is.
void SegmentAngle(const AcGePoint2d aptSegment[2], double& dAngle, int iMode);

// True when the segment starts or ends exactly on an input point other than the first and last.
bool TouchesInnerVertex(const AcGePoint2d& ptStart, const AcGePoint2d& ptEnd, const AcGePoint2d* pInput, int iCount);

// Revolves one triangular ring per smoothed segment 2 .. n-3 (each laid flat, then turned onto
// its segment), unites them and adds the result to model space. Segments of zero length get
// no ring. Answers the status of that append (eOk when no ring was built).
Acad::ErrorStatus BuildRingsAlongPath(const AcGePoint2d* pSmoothed, int nSmoothed, const AcGePoint2d* pInput,
                                      int iCount);
