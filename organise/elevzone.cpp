// The elevation zone: record, listing and the operations it passes to the host's polyline.
#include "organise/elevzone.h"

#include "core/filing.h"
#include "ed/ed.h"

// Files a polyline that carries a height and answers the host's queries about it. Most calls check
// the open mode and then pass to the base class; the zone's own part is its record, which follows
// the polyline's data as a version and then the height. Reading and writing must keep that same
// order. With kNyProxyNone, no edits are allowed on a zone while it is a proxy.
NY_DEFINE_MEMBERS(NyElevZone, ACRX_T("AcDbPolyline"), ACRX_T("NYELEVZONE"), kNyProxyNone)

namespace {

// This class keeps its own record version, whatever the CAD module's.
constexpr Adesk::UInt32 kZoneRecordVersion = 1;

} // namespace

NyElevZone::NyElevZone() = default;
NyElevZone::~NyElevZone() = default;

void NyElevZone::viewportDraw(AcGiViewportDraw* mode)
{
    assertReadEnabled();
    AcDbPolyline::viewportDraw(mode);
}

Acad::ErrorStatus NyElevZone::dwgOutFields(AcDbDwgFiler* filer) const
{
    assertReadEnabled();
    Acad::ErrorStatus es = AcDbPolyline::dwgOutFields(filer);
    if (es != Acad::eOk)
        return es;
    // Written ahead of the height so that dwgInFields knows the layout before it reads any of the
    // zone's own data.
    if ((es = filer->writeUInt32(kZoneRecordVersion)) != Acad::eOk)
        return es;
    filer->writeDouble(height);
    return filer->filerStatus();
}

// Version 0 carries the height as version 1 does.
Acad::ErrorStatus NyElevZone::dwgInFields(AcDbDwgFiler* filer)
{
    assertWriteEnabled();
    Acad::ErrorStatus es = AcDbPolyline::dwgInFields(filer);
    if (es != Acad::eOk)
        return es;
    Adesk::UInt32 uVersion = 0;
    // An error here ends the read before the height, which then keeps its earlier value.
    if ((es = DwgReadOwnVersion(filer, uVersion, kZoneRecordVersion)) != Acad::eOk)
        return es;
    // Read into a local first, so a failed read leaves the member height untouched.
    double dHeight = 0.0;
    if (filer->readDouble(&dHeight) == Acad::eOk && filer->filerStatus() == Acad::eOk)
        height = dHeight;
    return filer->filerStatus();
}

Adesk::Boolean NyElevZone::isPlanar() const { return Adesk::kTrue; }

Acad::ErrorStatus NyElevZone::getGripPoints(AcDbGripDataPtrArray& grips, const double curViewUnitSize,
                                            const int gripSize, const AcGeVector3d& curViewDir,
                                            const int bitflags) const
{
    assertReadEnabled();
    return AcDbPolyline::getGripPoints(grips, curViewUnitSize, gripSize, curViewDir, bitflags);
}

Acad::ErrorStatus NyElevZone::getGripPoints(AcGePoint3dArray& gripPoints, AcDbIntArray& osnapModes,
                                            AcDbIntArray& geomIds) const
{
    assertReadEnabled();
    return AcDbPolyline::getGripPoints(gripPoints, osnapModes, geomIds);
}

Acad::ErrorStatus NyElevZone::moveGripPointsAt(const AcDbVoidPtrArray& gripAppData, const AcGeVector3d& offset,
                                               const int bitflags)
{
    assertWriteEnabled();
    // Goes to AcDbEntity's version, past AcDbPolyline's, whereas the index form below goes to the
    // polyline's.
    return AcDbEntity::moveGripPointsAt(gripAppData, offset, bitflags);
}

Acad::ErrorStatus NyElevZone::moveGripPointsAt(const AcDbIntArray& indices, const AcGeVector3d& offset)
{
    assertWriteEnabled();
    return AcDbPolyline::moveGripPointsAt(indices, offset);
}

void NyElevZone::list() const
{
    assertReadEnabled();
    AcDbEntity::list();
    acutPrintf(ACRX_T("%3s Zone Height= %2.16q0\n"), ACRX_T(""), height);
}

Acad::ErrorStatus NyElevZone::getStartParam(double& param) const
{
    // Fixed, as a polyline's parameter counts from 0 at its first vertex.
    param = 0.0;
    return Acad::eOk;
}

// A zone is not offered as a spline.
Acad::ErrorStatus NyElevZone::getSpline(AcDbSpline*& spline) const
{
    // Cleared so that the caller is not left with a stale pointer beside the error.
    spline = nullptr;
    return Acad::eNotApplicable;
}
