// The modeller module (libhostkit_modeller.so): everything of host/brep that works on Open
// CASCADE, loaded from beside hostkit when a body is first needed, so that the commands that
// meet no solid, region or surface never map the modeller's libraries. hostkit keeps the three
// classes' members; those that need the modeller reach it through the one interface below.
// Private to the host: both sides are built together.
#pragma once
#include <string>
#include <vector>
#include "brep/dbexport.h"
#include "brep/dbsol3d.h"
#include "rx/hostresult.h"

// What the module does for the members of the solid, region and surface classes (each the
// member of the same name, its entity first) and for the exports.
class HostModeller {
public:
    virtual void deleteBody(HostBody* body) const = 0;
    virtual void deletePendingUnion(HostPendingUnion* pending) const = 0;

    virtual bool isNull(const AcDb3dSolid& solid) const = 0;
    virtual Acad::ErrorStatus extrudeAlongPath(AcDb3dSolid& solid, const AcDbRegion* region, const AcDbCurve* path,
                                               double taperAngle) const = 0;
    virtual Acad::ErrorStatus revolve(AcDb3dSolid& solid, const AcDbRegion* region, const AcGePoint3d& axisPoint,
                                      const AcGeVector3d& axisDir, double angleOfRevolution) const = 0;
    virtual Acad::ErrorStatus booleanOper(AcDb3dSolid& solid, AcDb::BoolOperType operation,
                                          AcDb3dSolid* other) const = 0;
    virtual Acad::ErrorStatus cleanBody(AcDb3dSolid& solid) const = 0;
    virtual Acad::ErrorStatus createBox(AcDb3dSolid& solid, double xLen, double yLen, double zLen) const = 0;
    virtual Acad::ErrorStatus createSphere(AcDb3dSolid& solid, double radius) const = 0;
    virtual Acad::ErrorStatus createFrustum(AcDb3dSolid& solid, double height, double xRadius, double yRadius,
                                            double topXRadius) const = 0;
    virtual Acad::ErrorStatus getMassProps(const AcDb3dSolid& solid, HostMassProps& props) const = 0;
    virtual Acad::ErrorStatus getVolume(const AcDb3dSolid& solid, double& volume) const = 0;
    virtual Acad::ErrorStatus getArea(const AcDb3dSolid& solid, double& area) const = 0;
    virtual Acad::ErrorStatus getSectionArea(const AcDb3dSolid& solid, const AcGePoint3d& origin,
                                             const AcGeVector3d& normal, double& area) const = 0;
    virtual Acad::ErrorStatus getSectionExtents(const AcDb3dSolid& solid, const AcGePoint3d& origin,
                                                const AcGeVector3d& normal, AcDbExtents& extents) const = 0;
    virtual bool checkValid(const AcDb3dSolid& solid) const = 0;
    virtual HostResult bodyProblem(const AcDb3dSolid& solid) const = 0;
    virtual int numFaces(const AcDb3dSolid& solid) const = 0;
    virtual Adesk::Boolean worldDraw(AcDb3dSolid& solid, AcGiWorldDraw* mode) const = 0;
    virtual void viewportDraw(AcDb3dSolid& solid, AcGiViewportDraw* mode) const = 0;
    virtual void list(const AcDb3dSolid& solid) const = 0;
    virtual void keepFileGraphics(AcDb3dSolid& solid, std::vector<Adesk::UInt8>& graphics) const = 0;
    virtual Acad::ErrorStatus writeKeptGeometry(const AcDb3dSolid& solid, AcDbDwgFiler* filer) const = 0;
    virtual Acad::ErrorStatus readKeptGeometry(AcDb3dSolid& solid, AcDbDwgFiler* filer) const = 0;
    virtual Acad::ErrorStatus transformKeptGeometry(AcDb3dSolid& solid, const AcGeMatrix3d& xform) const = 0;
    virtual bool keptGeometryExtents(const AcDb3dSolid& solid, AcDbExtents& extents) const = 0;

    virtual Acad::ErrorStatus createFromCurves(const AcDbVoidPtrArray& curveSegments,
                                               AcDbVoidPtrArray& regions) const = 0;
    virtual bool isNull(const AcDbRegion& region) const = 0;
    virtual Acad::ErrorStatus getArea(const AcDbRegion& region, double& area) const = 0;
    virtual Acad::ErrorStatus getPlane(const AcDbRegion& region, AcGePoint3d& origin, AcGeVector3d& normal) const = 0;
    virtual Adesk::Boolean worldDraw(AcDbRegion& region, AcGiWorldDraw* mode) const = 0;
    virtual void list(const AcDbRegion& region) const = 0;
    virtual void keepFileGraphics(AcDbRegion& region, std::vector<Adesk::UInt8>& graphics) const = 0;
    virtual Acad::ErrorStatus writeKeptGeometry(const AcDbRegion& region, AcDbDwgFiler* filer) const = 0;
    virtual Acad::ErrorStatus readKeptGeometry(AcDbRegion& region, AcDbDwgFiler* filer) const = 0;
    virtual Acad::ErrorStatus transformKeptGeometry(AcDbRegion& region, const AcGeMatrix3d& xform) const = 0;
    virtual bool keptGeometryExtents(const AcDbRegion& region, AcDbExtents& extents) const = 0;

    virtual Acad::ErrorStatus createSweptSurface(AcDbSweptSurface& surface, const AcDbEntity* sweepEntity,
                                                 const AcDbEntity* pathEntity) const = 0;
    virtual bool isNull(const AcDbSweptSurface& surface) const = 0;
    virtual Acad::ErrorStatus getArea(const AcDbSweptSurface& surface, double& area) const = 0;
    virtual bool checkValid(const AcDbSweptSurface& surface) const = 0;
    virtual HostResult bodyProblem(const AcDbSweptSurface& surface) const = 0;
    virtual Acad::ErrorStatus dwgInFields(AcDbSweptSurface& surface, AcDbDwgFiler* filer) const = 0;
    virtual Acad::ErrorStatus dwgOutFields(const AcDbSweptSurface& surface, AcDbDwgFiler* filer) const = 0;
    virtual Adesk::Boolean worldDraw(AcDbSweptSurface& surface, AcGiWorldDraw* mode) const = 0;
    virtual void viewportDraw(AcDbSweptSurface& surface, AcGiViewportDraw* mode) const = 0;
    virtual Acad::ErrorStatus transformBy(AcDbSweptSurface& surface, const AcGeMatrix3d& xform) const = 0;
    virtual void list(const AcDbSweptSurface& surface) const = 0;
    virtual void keepFileGraphics(AcDbSweptSurface& surface, std::vector<Adesk::UInt8>& graphics) const = 0;
    virtual bool keptGeometryExtents(const AcDbSweptSurface& surface, AcDbExtents& extents) const = 0;

    virtual HostResult exportBodies(const std::vector<HostExportPart>& parts, HostBodyExportFormat format,
                                    HostExportUnits units, const char* path, std::vector<int>* leftOut) const = 0;

protected:
    ~HostModeller() = default;
};

// The module's file name and its one entry point, which answers the module's HostModeller.
#define HOSTKIT_MODELLER_LIBRARY "libhostkit_modeller.so"
#define HOSTKIT_MODELLER_ENTRY "hostkitModeller"
using HostModellerEntryFn = const HostModeller* (*)();

// The module, loaded on the first call; null when it cannot be loaded, and then hostModellerProblem
// says why (eNotImplementedYet). The members answer eNotImplementedYet (false, 0, nothing drawn)
// without it.
const HostModeller* hostModeller();
const HostResult& hostModellerProblem();

// Maps a library of the host's own (the modeller module, the exchange library) from beside
// hostkit's file, else wherever the loader finds it, into `library`; eFileAccessErr with the
// loader's reason beside hostkit (and `library` null) when neither loads.
HostResult hostLoadBesideHostkit(const char* fileName, void*& library);
