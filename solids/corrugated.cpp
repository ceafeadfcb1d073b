// The corrugated solid: a path smoothed by four-point subdivision and a tube of revolved rings
// laid along it.
#include "solids/corrugated.h"

#include <cmath>

#include "db/dbents.h"
#include "ge/geangles.h"
#include "ge/gemat3d.h"
#include "solids/modelspace.h"
#include "solids/ny3dsolid.h"
#include "solids/profiles.h"

namespace {

// Ring triangle: base 25 from the axis, apex 10 above it; extensions of the base past the
// segment for the end rings, rings at inner input vertices and all other rings.
constexpr double kRingBase = 25.0;
constexpr double kRingHeight = 10.0;
// Used on both sides of the ring, as is the next reach; the plain reach extends only the far side.
constexpr double kEndRingReach = 7.0;
constexpr double kVertexRingReach = 5.0;
constexpr double kPlainRingReach = 3.0;

bool SamePoint(const AcGePoint2d& a, const AcGePoint2d& b) { return a.x == b.x && a.y == b.y; }

AcGePoint2d Midpoint(const AcGePoint2d& a, const AcGePoint2d& b)
{
    return AcGePoint2d((a.x + b.x) / 2.0, (a.y + b.y) / 2.0);
}
} // namespace

// Each pass keeps every point and inserts one after it, so input point k ends at index 8k after
// three passes. Four distinct points become 32; if no inserted point equals the last input point,
// that one is at index 24, nOut is 25, and the seven points that close the polygon are zeroed.
void SmoothPolygon2d(const AcGePoint2d* pInput, int iCount, AcGePoint2dArray& output, int& nOut, int iPasses)
{
    output.removeAll();
    nOut = 0;
    if (pInput == nullptr || iCount < 1)
        return;

    const AcGePoint2d ptLast = pInput[iCount - 1];
    AcGePoint2dArray work(iCount);
    for (int i = 0; i < iCount; ++i)
        work.append(pInput[i]);
    if (iPasses < 1)
        output = work;

    for (int iPass = 0; iPass < iPasses; ++iPass) {
        const int n = work.length();
        // Wraps in both directions: with n = 4, index -1 gives 3 and index 5 gives 1. Adding n is
        // needed because % keeps the sign of a negative index.
        auto at = [&work, n](int i) -> const AcGePoint2d& { return work[((i % n) + n) % n]; };
        output = AcGePoint2dArray(2 * n);
        for (int i = 0; i < n; ++i) {
            // The new point is the edge's midpoint pushed away from its outer neighbours' midpoint
            // by an eighth of the gap. On the square (0,0), (8,0), (8,8), (0,8) the first edge has
            // M = (4,0) and m = (4,8), which gives (4,-1).
            const AcGePoint2d ptM = Midpoint(at(i), at(i + 1));
            const AcGePoint2d ptm = Midpoint(at(i - 1), at(i + 2));
            output.append(at(i));
            output.append(AcGePoint2d(ptM.x + (ptM.x - ptm.x) / 8.0, ptM.y + (ptM.y - ptm.y) / 8.0));
        }
        // The next pass must start from this pass's result; after the last pass the copy is not
        // needed.
        if (iPass + 1 < iPasses)
            work = output;
    }

    nOut = output.length();
    for (int j = 0; j < output.length(); ++j) {
        if (SamePoint(output[j], ptLast))
            nOut = j + 1;
        if (j > nOut - 1)
            output[j] = AcGePoint2d(0.0, 0.0);
    }
}

void SegmentAngle(const AcGePoint2d aptSegment[2], double& dAngle, int iMode)
{
    if (iMode != 3)
        return;
    const double dx = aptSegment[1].x - aptSegment[0].x;
    const double dy = aptSegment[1].y - aptSegment[0].y;
    if (dx == 0.0) {
        if (dy != 0.0)
            dAngle = dy > 0.0 ? -90.0 : 90.0; // atan(-slope) with the slope's infinity
        return;
    }
    dAngle = std::atan(-(dy / dx)) * 180.0 / kAcGePi;
}

bool TouchesInnerVertex(const AcGePoint2d& ptStart, const AcGePoint2d& ptEnd, const AcGePoint2d* pInput, int iCount)
{
    for (int k = 1; k < iCount - 1; ++k) {
        if (SamePoint(ptStart, pInput[k]) || SamePoint(ptEnd, pInput[k]))
            return true;
    }
    return false;
}

Acad::ErrorStatus BuildRingsAlongPath(const AcGePoint2d* pSmoothed, int nSmoothed, const AcGePoint2d* pInput,
                                      int iCount)
{
    const AcGeVector3d vecAxis(1.0, 0.0, 0.0);
    AcDb3dSolid* pResult = nullptr;
    for (int i = 2; i <= nSmoothed - 3; ++i) {
        const AcGePoint2d aptSegment[2] = {pSmoothed[i], pSmoothed[i + 1]};
        if (SamePoint(aptSegment[0], aptSegment[1]))
            continue; // no direction to lay a ring along
        double dAngle = 0.0;
        SegmentAngle(aptSegment, dAngle, 3);

        const AcGePoint3d ptS(aptSegment[0].x, aptSegment[0].y, 0.0);
        const double dLength = ptS.distanceTo(AcGePoint3d(aptSegment[1].x, aptSegment[1].y, 0.0));
        const AcGePoint3d ptR(ptS.x + dLength, ptS.y, 0.0);
        AppendToModelSpace(std::make_unique<AcDbLine>(ptS, ptR));

        const double x = ptS.x;
        const double y = ptS.y + kRingBase;
        double dReachStart = 0.0;
        double dReachEnd = kPlainRingReach;
        if (i == 2 || i == nSmoothed - 3) {
            dReachStart = dReachEnd = kEndRingReach;
        } else if (TouchesInnerVertex(aptSegment[0], aptSegment[1], pInput, iCount)) {
            dReachStart = dReachEnd = kVertexRingReach;
        }
        AcDbObjectId idProfile;
        AddTriangleProfile(AcGePoint2d(x - dReachStart, y), AcGePoint2d((x + ptR.x) / 2.0, y + kRingHeight),
                           AcGePoint2d(ptR.x + dReachEnd, y), idProfile);

        AcDb3dSolid* pRing = Ny3DSolid::RevolveProfile(vecAxis, AcGePoint3d(x, ptS.y, 0.0), idProfile, 2.0 * kAcGePi);
        pRing->cleanBody();
        pRing->transformBy(AcGeMatrix3d::rotation(-dAngle * kAcGePi / 180.0, AcGeVector3d(0.0, 0.0, 1.0), ptS));
        if (pResult == nullptr) {
            pResult = pRing;
        } else {
            pResult->booleanOper(AcDb::kBoolUnite, pRing);
            delete pRing;
        }
    }
    if (pResult == nullptr)
        return Acad::eOk;
    return AppendToModelSpace(std::unique_ptr<AcDbEntity>(pResult));
}

Acad::ErrorStatus Ny3DSolid::BuildCorrugatedSolid(const AcGePoint2d* pPoints, Adesk::Int32 iCount)
{
    // Twelve points give 96 after three passes, within the 100 the header names; thirteen would
    // give 104.
    if (pPoints == nullptr || iCount < 1 || iCount > kMaxCorrugatedPoints)
        return Acad::eInvalidInput;

    AcGePoint2dArray smoothed;
    int nSmoothed = 0;
    SmoothPolygon2d(pPoints, iCount, smoothed, nSmoothed, 3);

    // Both the input path and the smoothed path are added to model space as open polylines, next
    // to the solid.
    AppendToModelSpace(NewPolyline(pPoints, iCount, false));
    AppendToModelSpace(NewPolyline(smoothed.asArrayPtr(), nSmoothed, false));

    BuildRingsAlongPath(smoothed.asArrayPtr(), nSmoothed, pPoints, iCount);
    return Acad::eOk;
}
