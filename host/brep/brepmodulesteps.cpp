// The modeller module's entry point: its HostModeller, each member handing on to the modeller's
// side of the class member of the same name (dbsol3d.cpp, dbregion.cpp, dbsweptsurface.cpp).
#include "brep/brepbody.h"
#include "brep/brepexchange.h"
#include "brep/brepmodule.h"
#include "brep/brepunion.h"

class HostModellerSteps final : public HostModeller {
public:
    void deleteBody(HostBody* body) const override { delete body; }
    void deletePendingUnion(HostPendingUnion* pending) const override { delete pending; }

    bool isNull(const AcDb3dSolid& solid) const override { return solid.modellerIsNull(); }
    Acad::ErrorStatus extrudeAlongPath(AcDb3dSolid& solid, const AcDbRegion* region, const AcDbCurve* path,
                                       double taperAngle) const override
    {
        return solid.modellerExtrudeAlongPath(region, path, taperAngle);
    }
    Acad::ErrorStatus revolve(AcDb3dSolid& solid, const AcDbRegion* region, const AcGePoint3d& axisPoint,
                              const AcGeVector3d& axisDir, double angleOfRevolution) const override
    {
        return solid.modellerRevolve(region, axisPoint, axisDir, angleOfRevolution);
    }
    Acad::ErrorStatus booleanOper(AcDb3dSolid& solid, AcDb::BoolOperType operation, AcDb3dSolid* other) const override
    {
        return solid.modellerBooleanOper(operation, other);
    }
    Acad::ErrorStatus cleanBody(AcDb3dSolid& solid) const override { return solid.modellerCleanBody(); }
    Acad::ErrorStatus createBox(AcDb3dSolid& solid, double xLen, double yLen, double zLen) const override
    {
        return solid.modellerCreateBox(xLen, yLen, zLen);
    }
    Acad::ErrorStatus createSphere(AcDb3dSolid& solid, double radius) const override
    {
        return solid.modellerCreateSphere(radius);
    }
    Acad::ErrorStatus createFrustum(AcDb3dSolid& solid, double height, double xRadius, double yRadius,
                                    double topXRadius) const override
    {
        return solid.modellerCreateFrustum(height, xRadius, yRadius, topXRadius);
    }
    Acad::ErrorStatus getMassProps(const AcDb3dSolid& solid, HostMassProps& props) const override
    {
        return solid.modellerGetMassProps(props);
    }
    Acad::ErrorStatus getVolume(const AcDb3dSolid& solid, double& volume) const override
    {
        return solid.modellerGetVolume(volume);
    }
    Acad::ErrorStatus getArea(const AcDb3dSolid& solid, double& area) const override
    {
        return solid.modellerGetArea(area);
    }
    Acad::ErrorStatus getSectionArea(const AcDb3dSolid& solid, const AcGePoint3d& origin, const AcGeVector3d& normal,
                                     double& area) const override
    {
        return solid.modellerGetSectionArea(origin, normal, area);
    }
    Acad::ErrorStatus getSectionExtents(const AcDb3dSolid& solid, const AcGePoint3d& origin, const AcGeVector3d& normal,
                                        AcDbExtents& extents) const override
    {
        return solid.modellerGetSectionExtents(origin, normal, extents);
    }
    bool checkValid(const AcDb3dSolid& solid) const override { return solid.modellerCheckValid(); }
    HostResult bodyProblem(const AcDb3dSolid& solid) const override { return solid.modellerBodyProblem(); }
    int numFaces(const AcDb3dSolid& solid) const override { return solid.modellerNumFaces(); }
    Adesk::Boolean worldDraw(AcDb3dSolid& solid, AcGiWorldDraw* mode) const override
    {
        return solid.modellerWorldDraw(mode);
    }
    void viewportDraw(AcDb3dSolid& solid, AcGiViewportDraw* mode) const override { solid.modellerViewportDraw(mode); }
    void list(const AcDb3dSolid& solid) const override { solid.modellerList(); }
    void keepFileGraphics(AcDb3dSolid& solid, std::vector<Adesk::UInt8>& graphics) const override
    {
        solid.modellerKeepFileGraphics(graphics);
    }
    Acad::ErrorStatus writeKeptGeometry(const AcDb3dSolid& solid, AcDbDwgFiler* filer) const override
    {
        return solid.modellerWriteKeptGeometry(filer);
    }
    Acad::ErrorStatus readKeptGeometry(AcDb3dSolid& solid, AcDbDwgFiler* filer) const override
    {
        return solid.modellerReadKeptGeometry(filer);
    }
    Acad::ErrorStatus transformKeptGeometry(AcDb3dSolid& solid, const AcGeMatrix3d& xform) const override
    {
        return solid.modellerTransformKeptGeometry(xform);
    }
    bool keptGeometryExtents(const AcDb3dSolid& solid, AcDbExtents& extents) const override
    {
        return solid.modellerKeptGeometryExtents(extents);
    }

    Acad::ErrorStatus createFromCurves(const AcDbVoidPtrArray& curveSegments, AcDbVoidPtrArray& regions) const override
    {
        return AcDbRegion::modellerCreateFromCurves(curveSegments, regions);
    }
    bool isNull(const AcDbRegion& region) const override { return region.modellerIsNull(); }
    Acad::ErrorStatus getArea(const AcDbRegion& region, double& area) const override
    {
        return region.modellerGetArea(area);
    }
    Acad::ErrorStatus getPlane(const AcDbRegion& region, AcGePoint3d& origin, AcGeVector3d& normal) const override
    {
        return region.modellerGetPlane(origin, normal);
    }
    Adesk::Boolean worldDraw(AcDbRegion& region, AcGiWorldDraw* mode) const override
    {
        return region.modellerWorldDraw(mode);
    }
    void list(const AcDbRegion& region) const override { region.modellerList(); }
    void keepFileGraphics(AcDbRegion& region, std::vector<Adesk::UInt8>& graphics) const override
    {
        region.modellerKeepFileGraphics(graphics);
    }
    Acad::ErrorStatus writeKeptGeometry(const AcDbRegion& region, AcDbDwgFiler* filer) const override
    {
        return region.modellerWriteKeptGeometry(filer);
    }
    Acad::ErrorStatus readKeptGeometry(AcDbRegion& region, AcDbDwgFiler* filer) const override
    {
        return region.modellerReadKeptGeometry(filer);
    }
    Acad::ErrorStatus transformKeptGeometry(AcDbRegion& region, const AcGeMatrix3d& xform) const override
    {
        return region.modellerTransformKeptGeometry(xform);
    }
    bool keptGeometryExtents(const AcDbRegion& region, AcDbExtents& extents) const override
    {
        return region.modellerKeptGeometryExtents(extents);
    }

    Acad::ErrorStatus createSweptSurface(AcDbSweptSurface& surface, const AcDbEntity* sweepEntity,
                                         const AcDbEntity* pathEntity) const override
    {
        return surface.modellerCreateSweptSurface(sweepEntity, pathEntity);
    }
    bool isNull(const AcDbSweptSurface& surface) const override { return surface.modellerIsNull(); }
    Acad::ErrorStatus getArea(const AcDbSweptSurface& surface, double& area) const override
    {
        return surface.modellerGetArea(area);
    }
    bool checkValid(const AcDbSweptSurface& surface) const override { return surface.modellerCheckValid(); }
    HostResult bodyProblem(const AcDbSweptSurface& surface) const override { return surface.modellerBodyProblem(); }
    Acad::ErrorStatus dwgInFields(AcDbSweptSurface& surface, AcDbDwgFiler* filer) const override
    {
        return surface.modellerDwgInFields(filer);
    }
    Acad::ErrorStatus dwgOutFields(const AcDbSweptSurface& surface, AcDbDwgFiler* filer) const override
    {
        return surface.modellerDwgOutFields(filer);
    }
    Adesk::Boolean worldDraw(AcDbSweptSurface& surface, AcGiWorldDraw* mode) const override
    {
        return surface.modellerWorldDraw(mode);
    }
    void viewportDraw(AcDbSweptSurface& surface, AcGiViewportDraw* mode) const override
    {
        surface.modellerViewportDraw(mode);
    }
    Acad::ErrorStatus transformBy(AcDbSweptSurface& surface, const AcGeMatrix3d& xform) const override
    {
        return surface.modellerTransformBy(xform);
    }
    void list(const AcDbSweptSurface& surface) const override { surface.modellerList(); }
    void keepFileGraphics(AcDbSweptSurface& surface, std::vector<Adesk::UInt8>& graphics) const override
    {
        surface.modellerKeepFileGraphics(graphics);
    }
    bool keptGeometryExtents(const AcDbSweptSurface& surface, AcDbExtents& extents) const override
    {
        return surface.modellerKeptGeometryExtents(extents);
    }

    HostResult exportBodies(const std::vector<HostExportPart>& parts, HostBodyExportFormat format,
                            HostExportUnits units, const char* path, std::vector<int>* leftOut) const override
    {
        return hostbrep::exportBodies(parts, format, units, path, leftOut);
    }
};

extern "C" __attribute__((visibility("default"))) const HostModeller* hostkitModeller()
{
    static const HostModellerSteps steps;
    return &steps;
}
