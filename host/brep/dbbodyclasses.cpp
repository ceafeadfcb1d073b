// The solid, region and surface classes in hostkit: their registration, and members that hand
// what needs the modeller to the modeller module (brepmodule.h), loaded the first time one does.
// Without the module they answer eNotImplementedYet (false, 0, nothing drawn or listed).
#include "brep/brepmodule.h"
#include "ed/ed.h"

ACRX_DEFINE_MEMBERS_HOST(AcDbRegion);
ACRX_DEFINE_MEMBERS_HOST(AcDb3dSolid);
ACRX_DEFINE_MEMBERS_HOST(AcDbSweptSurface);

namespace {

// Runs `step` on the module, or answers `without` when it cannot be loaded.
template <typename Result, typename Step>
Result onModeller(Result without, Step step)
{
    const HostModeller* modeller = hostModeller();
    return modeller != nullptr ? step(*modeller) : without;
}

template <typename Step>
void onModeller(Step step)
{
    if (const HostModeller* modeller = hostModeller())
        step(*modeller);
}

constexpr Acad::ErrorStatus kNoModeller = Acad::eNotImplementedYet;

// Without the module an entity lists what every entity lists.
template <typename Entity>
void listOnModeller(const Entity& entity)
{
    if (const HostModeller* modeller = hostModeller())
        modeller->list(entity);
    else
        entity.AcDbEntity::list();
}

} // namespace

void std::default_delete<HostBody>::operator()(HostBody* body) const
{
    if (body != nullptr) // a body was made by the module, which is loaded then
        onModeller([&](const HostModeller& m) { m.deleteBody(body); });
}

void std::default_delete<HostPendingUnion>::operator()(HostPendingUnion* pending) const
{
    if (pending != nullptr)
        onModeller([&](const HostModeller& m) { m.deletePendingUnion(pending); });
}

// ---- AcDbRegion ----

AcDbRegion::AcDbRegion() = default;

AcDbRegion::~AcDbRegion() = default;

Acad::ErrorStatus AcDbRegion::createFromCurves(const AcDbVoidPtrArray& curveSegments, AcDbVoidPtrArray& regions)
{
    return onModeller(kNoModeller, [&](const HostModeller& m) { return m.createFromCurves(curveSegments, regions); });
}

bool AcDbRegion::isNull() const
{
    return onModeller(true, [&](const HostModeller& m) { return m.isNull(*this); });
}

Acad::ErrorStatus AcDbRegion::getArea(double& area) const
{
    return onModeller(kNoModeller, [&](const HostModeller& m) { return m.getArea(*this, area); });
}

Acad::ErrorStatus AcDbRegion::getPlane(AcGePoint3d& origin, AcGeVector3d& normal) const
{
    return onModeller(kNoModeller, [&](const HostModeller& m) { return m.getPlane(*this, origin, normal); });
}

Adesk::Boolean AcDbRegion::worldDraw(AcGiWorldDraw* mode)
{
    return onModeller(Adesk::kTrue, [&](const HostModeller& m) { return m.worldDraw(*this, mode); });
}

void AcDbRegion::list() const { listOnModeller(*this); }

void AcDbRegion::hostKeepFileGraphics(std::vector<Adesk::UInt8>& graphics)
{
    onModeller([&](const HostModeller& m) { m.keepFileGraphics(*this, graphics); });
}

Acad::ErrorStatus AcDbRegion::hostWriteKeptGeometry(AcDbDwgFiler* filer) const
{
    return onModeller(kNoModeller, [&](const HostModeller& m) { return m.writeKeptGeometry(*this, filer); });
}

Acad::ErrorStatus AcDbRegion::hostReadKeptGeometry(AcDbDwgFiler* filer)
{
    return onModeller(kNoModeller, [&](const HostModeller& m) { return m.readKeptGeometry(*this, filer); });
}

Acad::ErrorStatus AcDbRegion::hostTransformKeptGeometry(const AcGeMatrix3d& xform)
{
    return onModeller(kNoModeller, [&](const HostModeller& m) { return m.transformKeptGeometry(*this, xform); });
}

bool AcDbRegion::hostKeptGeometryExtents(AcDbExtents& extents) const
{
    return onModeller(false, [&](const HostModeller& m) { return m.keptGeometryExtents(*this, extents); });
}

// ---- AcDb3dSolid ----

AcDb3dSolid::AcDb3dSolid() = default;

AcDb3dSolid::~AcDb3dSolid() = default;

bool AcDb3dSolid::isNull() const
{
    return onModeller(true, [&](const HostModeller& m) { return m.isNull(*this); });
}

Acad::ErrorStatus AcDb3dSolid::extrudeAlongPath(const AcDbRegion* region, const AcDbCurve* path, double taperAngle)
{
    return onModeller(kNoModeller,
                      [&](const HostModeller& m) { return m.extrudeAlongPath(*this, region, path, taperAngle); });
}

Acad::ErrorStatus AcDb3dSolid::revolve(const AcDbRegion* region, const AcGePoint3d& axisPoint,
                                       const AcGeVector3d& axisDir, double angleOfRevolution)
{
    return onModeller(kNoModeller, [&](const HostModeller& m) {
        return m.revolve(*this, region, axisPoint, axisDir, angleOfRevolution);
    });
}

Acad::ErrorStatus AcDb3dSolid::booleanOper(AcDb::BoolOperType operation, AcDb3dSolid* solid)
{
    return onModeller(kNoModeller, [&](const HostModeller& m) { return m.booleanOper(*this, operation, solid); });
}

Acad::ErrorStatus AcDb3dSolid::cleanBody()
{
    return onModeller(kNoModeller, [&](const HostModeller& m) { return m.cleanBody(*this); });
}

Acad::ErrorStatus AcDb3dSolid::createBox(double xLen, double yLen, double zLen)
{
    return onModeller(kNoModeller, [&](const HostModeller& m) { return m.createBox(*this, xLen, yLen, zLen); });
}

Acad::ErrorStatus AcDb3dSolid::createSphere(double radius)
{
    return onModeller(kNoModeller, [&](const HostModeller& m) { return m.createSphere(*this, radius); });
}

Acad::ErrorStatus AcDb3dSolid::createFrustum(double height, double xRadius, double yRadius, double topXRadius)
{
    return onModeller(kNoModeller, [&](const HostModeller& m) {
        return m.createFrustum(*this, height, xRadius, yRadius, topXRadius);
    });
}

Acad::ErrorStatus AcDb3dSolid::getMassProps(HostMassProps& props) const
{
    return onModeller(kNoModeller, [&](const HostModeller& m) { return m.getMassProps(*this, props); });
}

Acad::ErrorStatus AcDb3dSolid::getVolume(double& volume) const
{
    return onModeller(kNoModeller, [&](const HostModeller& m) { return m.getVolume(*this, volume); });
}

Acad::ErrorStatus AcDb3dSolid::getArea(double& area) const
{
    return onModeller(kNoModeller, [&](const HostModeller& m) { return m.getArea(*this, area); });
}

Acad::ErrorStatus AcDb3dSolid::getSectionArea(const AcGePoint3d& origin, const AcGeVector3d& normal, double& area) const
{
    return onModeller(kNoModeller,
                      [&](const HostModeller& m) { return m.getSectionArea(*this, origin, normal, area); });
}

Acad::ErrorStatus AcDb3dSolid::getSectionExtents(const AcGePoint3d& origin, const AcGeVector3d& normal,
                                                 AcDbExtents& extents) const
{
    return onModeller(kNoModeller,
                      [&](const HostModeller& m) { return m.getSectionExtents(*this, origin, normal, extents); });
}

bool AcDb3dSolid::checkValid() const
{
    return onModeller(false, [&](const HostModeller& m) { return m.checkValid(*this); });
}

HostResult AcDb3dSolid::hostBodyProblem() const
{
    return onModeller(hostModellerProblem(), [&](const HostModeller& m) { return m.bodyProblem(*this); });
}

int AcDb3dSolid::numFaces() const
{
    return onModeller(0, [&](const HostModeller& m) { return m.numFaces(*this); });
}

Adesk::Boolean AcDb3dSolid::worldDraw(AcGiWorldDraw* mode)
{
    return onModeller(Adesk::kTrue, [&](const HostModeller& m) { return m.worldDraw(*this, mode); });
}

void AcDb3dSolid::viewportDraw(AcGiViewportDraw* mode)
{
    onModeller([&](const HostModeller& m) { m.viewportDraw(*this, mode); });
}

void AcDb3dSolid::list() const { listOnModeller(*this); }

void AcDb3dSolid::hostKeepFileGraphics(std::vector<Adesk::UInt8>& graphics)
{
    onModeller([&](const HostModeller& m) { m.keepFileGraphics(*this, graphics); });
}

Acad::ErrorStatus AcDb3dSolid::hostWriteKeptGeometry(AcDbDwgFiler* filer) const
{
    return onModeller(kNoModeller, [&](const HostModeller& m) { return m.writeKeptGeometry(*this, filer); });
}

Acad::ErrorStatus AcDb3dSolid::hostReadKeptGeometry(AcDbDwgFiler* filer)
{
    return onModeller(kNoModeller, [&](const HostModeller& m) { return m.readKeptGeometry(*this, filer); });
}

Acad::ErrorStatus AcDb3dSolid::hostTransformKeptGeometry(const AcGeMatrix3d& xform)
{
    return onModeller(kNoModeller, [&](const HostModeller& m) { return m.transformKeptGeometry(*this, xform); });
}

bool AcDb3dSolid::hostKeptGeometryExtents(AcDbExtents& extents) const
{
    return onModeller(false, [&](const HostModeller& m) { return m.keptGeometryExtents(*this, extents); });
}

// ---- AcDbSweptSurface ----

AcDbSweptSurface::AcDbSweptSurface() = default;

AcDbSweptSurface::~AcDbSweptSurface() = default;

Acad::ErrorStatus AcDbSweptSurface::createSweptSurface(const AcDbEntity* sweepEntity, const AcDbEntity* pathEntity)
{
    return onModeller(kNoModeller,
                      [&](const HostModeller& m) { return m.createSweptSurface(*this, sweepEntity, pathEntity); });
}

bool AcDbSweptSurface::isNull() const
{
    return onModeller(true, [&](const HostModeller& m) { return m.isNull(*this); });
}

Acad::ErrorStatus AcDbSweptSurface::getArea(double& area) const
{
    return onModeller(kNoModeller, [&](const HostModeller& m) { return m.getArea(*this, area); });
}

bool AcDbSweptSurface::checkValid() const
{
    return onModeller(false, [&](const HostModeller& m) { return m.checkValid(*this); });
}

HostResult AcDbSweptSurface::hostBodyProblem() const
{
    return onModeller(hostModellerProblem(), [&](const HostModeller& m) { return m.bodyProblem(*this); });
}

Acad::ErrorStatus AcDbSweptSurface::dwgInFields(AcDbDwgFiler* filer)
{
    return onModeller(kNoModeller, [&](const HostModeller& m) { return m.dwgInFields(*this, filer); });
}

Acad::ErrorStatus AcDbSweptSurface::dwgOutFields(AcDbDwgFiler* filer) const
{
    return onModeller(kNoModeller, [&](const HostModeller& m) { return m.dwgOutFields(*this, filer); });
}

Adesk::Boolean AcDbSweptSurface::worldDraw(AcGiWorldDraw* mode)
{
    return onModeller(Adesk::kTrue, [&](const HostModeller& m) { return m.worldDraw(*this, mode); });
}

void AcDbSweptSurface::viewportDraw(AcGiViewportDraw* mode)
{
    onModeller([&](const HostModeller& m) { m.viewportDraw(*this, mode); });
}

Acad::ErrorStatus AcDbSweptSurface::getGripPoints(AcGePoint3dArray& gripPoints, AcDbIntArray& osnapModes,
                                                  AcDbIntArray& geomIds) const
{
    assertReadEnabled();
    if (m_pathPoints.isEmpty())
        return AcDbEntity::getGripPoints(gripPoints, osnapModes, geomIds);
    gripPoints.append(m_pathPoints);
    return Acad::eOk;
}

Acad::ErrorStatus AcDbSweptSurface::transformBy(const AcGeMatrix3d& xform)
{
    return onModeller(kNoModeller, [&](const HostModeller& m) { return m.transformBy(*this, xform); });
}

void AcDbSweptSurface::list() const { listOnModeller(*this); }

void AcDbSweptSurface::hostKeepFileGraphics(std::vector<Adesk::UInt8>& graphics)
{
    onModeller([&](const HostModeller& m) { m.keepFileGraphics(*this, graphics); });
}

bool AcDbSweptSurface::hostKeptGeometryExtents(AcDbExtents& extents) const
{
    return onModeller(false, [&](const HostModeller& m) { return m.keptGeometryExtents(*this, extents); });
}

// ---- exports ----

HostResult hostExportBodies(const std::vector<HostExportPart>& parts, HostBodyExportFormat format,
                            HostExportUnits units, const char* path, std::vector<int>* leftOut)
{
    HostResult result = hostFailure(kNoModeller, "the modeller library cannot be loaded");
    onModeller([&](const HostModeller& m) { result = m.exportBodies(parts, format, units, path, leftOut); });
    return result;
}
