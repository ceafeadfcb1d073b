// Construction operations of the linked solid: revolving profiles, the round sweep, the
// subdivided sample splines and the ring sample.
#include <cmath>
#include <memory>

#include "db/dbdatabase.h"
#include "db/dbsymtb.h"
#include "ed/ed.h"
#include "solids/modelspace.h"
#include "solids/ny3dsolid.h"
#include "solids/profiles.h"

namespace {

bool PointsUsable(const AcGePoint2d* pPoints, Adesk::Int32 iCount) { return pPoints != nullptr && iCount >= 1; }

template <class T>
void DeleteAll(AcDbVoidPtrArray& objects)
{
    for (void* p : objects)
        delete static_cast<T*>(p);
    objects.removeAll();
}

// Unites `pOther` into `pInto` and deletes what is left of `pOther`.
void UniteInto(AcDb3dSolid* pInto, AcDb3dSolid* pOther)
{
    pInto->booleanOper(AcDb::kBoolUnite, pOther);
    delete pOther;
}

// The caller owns the copy. A clone that is not an AcDb3dSolid is deleted here and null is
// returned, which callers must test for.
AcDb3dSolid* CloneSolid(const AcDb3dSolid* pSolid)
{
    AcRxObject* pCopy = pSolid->clone();
    AcDb3dSolid* pSolidCopy = AcDb3dSolid::cast(pCopy);
    if (pSolidCopy == nullptr)
        delete pCopy;
    return pSolidCopy;
}
} // namespace

AcDb3dSolid* Ny3DSolid::RevolveProfile(AcGeVector3d vecAxisDir, AcGePoint3d ptAxis, AcDbObjectId idProfile,
                                       double dAngle)
{
    auto* pSolid = new AcDb3dSolid();
    AcDbObject* pObject = nullptr;
    if (acdbOpenAcDbObject(pObject, idProfile, AcDb::kForRead, false, AcDbPolyline::desc()) != Acad::eOk)
        return pSolid;
    AcDbPolyline* pProfile = static_cast<AcDbPolyline*>(pObject);

    AcDbVoidPtrArray curves;
    pProfile->explode(curves);
    pProfile->close();

    AcDbVoidPtrArray regions;
    if (AcDbRegion::createFromCurves(curves, regions) != Acad::eOk) {
        acutPrintf(ACRX_T("\nError happend:"));
    } else {
        AcDbRegion* pRegion = regions.isEmpty() ? nullptr : AcDbRegion::cast(static_cast<AcDbEntity*>(regions[0]));
        if (pRegion == nullptr)
            acutPrintf(ACRX_T("\nRegion pointer failed:"));
        else
            pSolid->revolve(pRegion, ptAxis, vecAxisDir, dAngle);
    }
    DeleteAll<AcDbEntity>(regions);
    DeleteAll<AcDbEntity>(curves);

    ads_name name;
    if (acdbGetAdsName(name, idProfile) == RTNORM)
        acdbEntDel(name);
    return pSolid;
}

Acad::ErrorStatus Ny3DSolid::SweepRoundProfile(double dDiameter, Adesk::Int32, const AcGeMatrix3d& xform,
                                               const AcGePoint2d* pPoints, Adesk::Int32 iCount)
{
    if (!PointsUsable(pPoints, iCount))
        return Acad::eInvalidInput;

    AcDbCircle circle(AcGePoint3d(0.0, 0.0, 0.0), AcGeVector3d(0.0, 1.0, 0.0), dDiameter / 2.0);
    AcDbVoidPtrArray curves;
    curves.append(static_cast<AcDbEntity*>(&circle));
    AcDbVoidPtrArray regions;
    Acad::ErrorStatus es = AcDbRegion::createFromCurves(curves, regions);
    AcDbRegion* pRegion = regions.isEmpty() ? nullptr : AcDbRegion::cast(static_cast<AcDbEntity*>(regions[0]));
    if (es != Acad::eOk || pRegion == nullptr) {
        DeleteAll<AcDbEntity>(regions);
        return es != Acad::eOk ? es : Acad::eGeneralModelingFailure;
    }

    std::unique_ptr<AcDbPolyline> pPath = NewPolyline(pPoints, iCount, false);
    pPath->setLayer(layer());
    AcDbObjectId idPath;
    es = AppendToModelSpace(std::move(pPath), idPath);
    if (es != Acad::eOk) {
        DeleteAll<AcDbEntity>(regions);
        return es;
    }

    // The path was closed by the append: read it again for the extrusion.
    AcDbPolyline* pPathRead = nullptr;
    if (acdbOpenObject(pPathRead, idPath, AcDb::kForRead) == Acad::eOk) {
        extrudeAlongPath(pRegion, pPathRead, 0.0);
        pPathRead->close();
    }
    DeleteAll<AcDbEntity>(regions);

    AcDbEntity* pPathWrite = nullptr;
    es = acdbOpenAcDbEntity(pPathWrite, idPath, AcDb::kForWrite);
    if (es != Acad::eOk)
        return es;
    pPathWrite->erase();
    pPathWrite->close();
    return ApplyTransform(xform);
}

Acad::ErrorStatus Ny3DSolid::DrawSubdividedSplines(double, Adesk::Int32, const AcGeMatrix3d&,
                                                   const AcGePoint2d* pPoints, Adesk::Int32 iCount)
{
    if (!PointsUsable(pPoints, iCount))
        return Acad::eInvalidInput;

    constexpr int kCount = 9;
    const AcGePoint3d aptFixed[kCount] = {{4, 2, 0},   {10, 30, 0},  {15, 40, 0},   {30, 21, 0}, {60, 10, 0},
                                          {80, 80, 0}, {200, 25, 0}, {300, 150, 0}, {350, 25, 0}};
    // One pass of uniform cubic B-spline subdivision of the closed point set: vertex points
    // (p[i-1] + 6 p[i] + p[i+1]) / 8 interleaved with edge midpoints.
    auto mid = [](const AcGePoint3d& a, const AcGePoint3d& b) {
        return AcGePoint3d((a.x + b.x) / 2.0, (a.y + b.y) / 2.0, (a.z + b.z) / 2.0);
    };
    AcGePoint3dArray subdivided(2 * kCount);
    AcGePoint3dArray fixed(kCount);
    for (int i = 0; i < kCount; ++i) {
        const AcGePoint3d& ptPrev = aptFixed[(i + kCount - 1) % kCount];
        const AcGePoint3d& pt = aptFixed[i];
        const AcGePoint3d& ptNext = aptFixed[(i + 1) % kCount];
        AcGePoint3d m = mid(ptPrev, ptNext);
        m = mid(pt, m);
        m = mid(pt, m);
        subdivided.append(m);
        subdivided.append(mid(pt, ptNext));
        fixed.append(pt);
    }

    AppendToModelSpace(std::make_unique<AcDbSpline>(subdivided, 4, 0.0));
    AppendToModelSpace(std::make_unique<AcDbSpline>(fixed, 4, 0.0));
    return Acad::eOk;
}

Acad::ErrorStatus Ny3DSolid::BuildRingSample(double, Adesk::Int32, const AcGeMatrix3d&, const AcGePoint2d* pPoints,
                                             Adesk::Int32 iCount)
{
    if (!PointsUsable(pPoints, iCount))
        return Acad::eInvalidInput;

    const AcGePoint3d ptStart(10.0, 200.0, 0.0);
    const AcGePoint3d ptEnd(100.0, 200.0, 0.0);
    AppendToModelSpace(std::make_unique<AcDbLine>(ptStart, ptEnd));
    // The line is 90 long, so dLength is 100, the length of the five rings together.
    const double dLength = ptStart.distanceTo(ptEnd) + 10.0;

    const AcGeVector3d vecAxis(1.0, 0.0, 0.0);
    const AcGePoint3d ptAxis(10.0, 200.0, 0.0);
    AcDb3dSolid* pResult = nullptr;
    for (int k = 0; k < 5; ++k) {
        // The triangles start at x = 10, 30, 50, 70 and 90, each 20 wide, so neighbours share a
        // corner and the row spans 10 to 110. Their bases lie 25 from the axis at y = 200 and
        // their tips 35, which leaves the revolved rings hollow.
        const double x = 10.0 + 20.0 * k;
        const double y = ptStart.y + 25.0;
        AcDbObjectId idProfile;
        AddTriangleProfile(AcGePoint2d(x, y), AcGePoint2d(x + 10.0, y + 10.0), AcGePoint2d(x + 20.0, y), idProfile);
        AcDb3dSolid* pRing = RevolveProfile(vecAxis, ptAxis, idProfile, kAcGeTwoPi);
        if (pResult == nullptr)
            pResult = pRing;
        else
            UniteInto(pResult, pRing);
    }
    pResult->cleanBody();

    const double dTurn = 20.0 * kAcGePi / 180.0;
    if (AcDb3dSolid* pCopy = CloneSolid(pResult)) {
        // The shift must come before the turn: it brings the row's start from (10, 200) to (100,
        // 200), the pivot, so the 20 degree turn leaves that end in place.
        pCopy->transformBy(AcGeMatrix3d::translation(AcGeVector3d(90.0, 0.0, 0.0)));
        pCopy->transformBy(AcGeMatrix3d::rotation(dTurn, AcGeVector3d(0.0, 0.0, 1.0), AcGePoint3d(100.0, 200.0, 0.0)));
        UniteInto(pResult, pCopy);
    }
    // This clones the united body, so the result holds the straight row and the turned row twice.
    if (AcDb3dSolid* pCopy = CloneSolid(pResult)) {
        const double dX = dLength * std::cos(dTurn) + dLength;
        const double dY = dLength * std::sin(dTurn) + 200.0;
        // With dLength = 100 the shift is about (173.97, 34.20). The copy's axis then starts near
        // (183.97, 234.20), 10 short in x of the turned row's far end at (193.97, 234.20).
        pCopy->transformBy(AcGeMatrix3d::translation(AcGeVector3d(dX - 10.0 - 10.0, dY - 200.0, 0.0)));
        UniteInto(pResult, pCopy);
    }

    return AppendToModelSpace(std::unique_ptr<AcDbEntity>(pResult));
}
