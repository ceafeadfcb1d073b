// Solids, regions and swept surfaces on the solid modeller.
#pragma once
#include <memory>
#include <string>
#include <vector>
#include "db/dbents.h"
#include "rx/hostresult.h"

namespace AcDb {
// A fixed underlying type: an operation number from outside is a value of the type, so that
// booleanOper can refuse one it does not know.
enum BoolOperType : int { kBoolUnite = 0, kBoolIntersect = 1, kBoolSubtract = 2 };
}

class HostBody;          // the modeller's body behind a solid, region or surface (host side only)
class HostPendingUnion;  // bodies united into a solid and not yet fused (host side only)
class HostModellerSteps; // the modeller module's side of the members below (brep/brepmodule.h)

// Both live in the modeller module, which hostkit loads when a body is first needed: hostkit
// deletes them through the module, so that nothing here links the modeller.
template <>
struct std::default_delete<HostBody> {
    void operator()(HostBody* body) const;
};
template <>
struct std::default_delete<HostPendingUnion> {
    void operator()(HostPendingUnion* pending) const;
};

class AcDbRegion : public AcDbEntity {
public:
    ACRX_DECLARE_MEMBERS(AcDbRegion);
    AcDbRegion();
    ~AcDbRegion() override;
    // One region per closed loop among the curves (lines, arcs, circles, ellipses, polylines,
    // splines; pointers to AcDbCurve). Regions are new objects owned by the caller.
    // Open curves answer eNotClosed (or eInvalidInput) and produce nothing.
    static Acad::ErrorStatus createFromCurves(const AcDbVoidPtrArray& curveSegments, AcDbVoidPtrArray& regions);
    bool isNull() const;
    Acad::ErrorStatus getArea(double& area) const;
    Acad::ErrorStatus getPlane(AcGePoint3d& origin, AcGeVector3d& normal) const;
    Adesk::Boolean worldDraw(AcGiWorldDraw* mode) override;
    void list() const override;
    void hostKeepFileGraphics(std::vector<Adesk::UInt8>& graphics);
    HostBody* body() const { return m_pBody.get(); }

protected:
    // The body behind HostKeptGeometry.
    friend struct HostKeptGeometry;
    Acad::ErrorStatus hostWriteKeptGeometry(AcDbDwgFiler* filer) const;
    Acad::ErrorStatus hostReadKeptGeometry(AcDbDwgFiler* filer);
    Acad::ErrorStatus hostTransformKeptGeometry(const AcGeMatrix3d& xform);
    bool hostKeptGeometryExtents(AcDbExtents& extents) const;

private:
    // What the members above do on the modeller: in the modeller module (dbregion.cpp), reached
    // through HostModellerSteps.
    friend class HostModellerSteps;
    static Acad::ErrorStatus modellerCreateFromCurves(const AcDbVoidPtrArray& curveSegments, AcDbVoidPtrArray& regions);
    bool modellerIsNull() const;
    Acad::ErrorStatus modellerGetArea(double& area) const;
    Acad::ErrorStatus modellerGetPlane(AcGePoint3d& origin, AcGeVector3d& normal) const;
    Adesk::Boolean modellerWorldDraw(AcGiWorldDraw* mode);
    void modellerList() const;
    void modellerKeepFileGraphics(std::vector<Adesk::UInt8>& graphics);
    Acad::ErrorStatus modellerWriteKeptGeometry(AcDbDwgFiler* filer) const;
    Acad::ErrorStatus modellerReadKeptGeometry(AcDbDwgFiler* filer);
    Acad::ErrorStatus modellerTransformKeptGeometry(const AcGeMatrix3d& xform);
    bool modellerKeptGeometryExtents(AcDbExtents& extents) const;

    std::unique_ptr<HostBody> m_pBody;
};

struct HostMassProps {
    double volume = 0.0;
    AcGePoint3d centroid;
};

class AcDb3dSolid : public AcDbEntity {
public:
    ACRX_DECLARE_MEMBERS(AcDb3dSolid);
    AcDb3dSolid();
    ~AcDb3dSolid() override;

    bool isNull() const; // no body
    Acad::ErrorStatus extrudeAlongPath(const AcDbRegion* region, const AcDbCurve* path, double taperAngle = 0.0);
    Acad::ErrorStatus revolve(const AcDbRegion* region, const AcGePoint3d& axisPoint, const AcGeVector3d& axisDir,
                              double angleOfRevolution);
    // The other solid's body is consumed (left empty) on success.
    // Unions are deferred: kBoolUnite checks its operands, takes the other body and answers eOk;
    // the bodies united so far are fused together, pairwise in a balanced order, the first time
    // this solid's body is needed (any query, drawing, filing, transform, export, clone or other
    // boolean). Many small unions thus cost one pass instead of one refuse of the growing body
    // each. Should that fuse fail, the bodies are united one by one in the order given and any
    // that cannot be united are left out; the next status-returning use of the body (other than
    // filing) then answers eGeneralModelingFailure once, and the body is sound from then on.
    // A union with a body read from bytes (or made from one) is not deferred: like the other
    // booleans, sections and cleaning of such bodies, it runs in a child process with a time
    // limit, and one that runs out of time answers eGeneralModelingFailure, consumes nothing and
    // leaves the body unusable, with hostBodyProblem saying why.
    Acad::ErrorStatus booleanOper(AcDb::BoolOperType operation, AcDb3dSolid* solid);
    Acad::ErrorStatus cleanBody(); // merges faces that lie on the same surface
    Acad::ErrorStatus createBox(double xLen, double yLen, double zLen);
    Acad::ErrorStatus createSphere(double radius);
    Acad::ErrorStatus createFrustum(double height, double xRadius, double yRadius, double topXRadius);
    Acad::ErrorStatus getMassProps(HostMassProps& props) const;
    Acad::ErrorStatus getVolume(double& volume) const;
    Acad::ErrorStatus getArea(double& area) const;
    // Area of the section by the plane through `origin` with `normal`.
    Acad::ErrorStatus getSectionArea(const AcGePoint3d& origin, const AcGeVector3d& normal, double& area) const;
    // Bounds of the section (for checking where a section lies).
    Acad::ErrorStatus getSectionExtents(const AcGePoint3d& origin, const AcGeVector3d& normal,
                                        AcDbExtents& extents) const;
    bool checkValid() const;
    // Why the modeller may not use the body (a damaged body read from a drawing), or why it is
    // drawn as its edges only, as a failure (its detail the fact); ok when neither.
    HostResult hostBodyProblem() const;
    int numFaces() const;
    // The body itself, for code that links the modeller module, where these two are defined.
    Acad::ErrorStatus setBody(std::unique_ptr<HostBody> body); // drops pending unions
    HostBody* body() const;                                    // with pending unions settled

    // False when the body has curved faces: their outline is drawn by viewportDraw for each view.
    Adesk::Boolean worldDraw(AcGiWorldDraw* mode) override;
    void viewportDraw(AcGiViewportDraw* mode) override;
    void list() const override;
    void hostKeepFileGraphics(std::vector<Adesk::UInt8>& graphics);

protected:
    // The body behind HostKeptGeometry.
    friend struct HostKeptGeometry;
    Acad::ErrorStatus hostWriteKeptGeometry(AcDbDwgFiler* filer) const;
    Acad::ErrorStatus hostReadKeptGeometry(AcDbDwgFiler* filer);
    Acad::ErrorStatus hostTransformKeptGeometry(const AcGeMatrix3d& xform);
    bool hostKeptGeometryExtents(AcDbExtents& extents) const;

private:
    // What the members above do on the modeller: in the modeller module (dbsol3d.cpp), reached
    // through HostModellerSteps.
    friend class HostModellerSteps;
    bool modellerIsNull() const;
    Acad::ErrorStatus modellerExtrudeAlongPath(const AcDbRegion* region, const AcDbCurve* path, double taperAngle);
    Acad::ErrorStatus modellerRevolve(const AcDbRegion* region, const AcGePoint3d& axisPoint,
                                      const AcGeVector3d& axisDir, double angleOfRevolution);
    Acad::ErrorStatus modellerBooleanOper(AcDb::BoolOperType operation, AcDb3dSolid* solid);
    Acad::ErrorStatus modellerCleanBody();
    Acad::ErrorStatus modellerCreateBox(double xLen, double yLen, double zLen);
    Acad::ErrorStatus modellerCreateSphere(double radius);
    Acad::ErrorStatus modellerCreateFrustum(double height, double xRadius, double yRadius, double topXRadius);
    Acad::ErrorStatus modellerGetMassProps(HostMassProps& props) const;
    Acad::ErrorStatus modellerGetVolume(double& volume) const;
    Acad::ErrorStatus modellerGetArea(double& area) const;
    Acad::ErrorStatus modellerGetSectionArea(const AcGePoint3d& origin, const AcGeVector3d& normal, double& area) const;
    Acad::ErrorStatus modellerGetSectionExtents(const AcGePoint3d& origin, const AcGeVector3d& normal,
                                                AcDbExtents& extents) const;
    bool modellerCheckValid() const;
    HostResult modellerBodyProblem() const;
    int modellerNumFaces() const;
    Adesk::Boolean modellerWorldDraw(AcGiWorldDraw* mode);
    void modellerViewportDraw(AcGiViewportDraw* mode);
    void modellerList() const;
    void modellerKeepFileGraphics(std::vector<Adesk::UInt8>& graphics);
    Acad::ErrorStatus modellerWriteKeptGeometry(AcDbDwgFiler* filer) const;
    Acad::ErrorStatus modellerReadKeptGeometry(AcDbDwgFiler* filer);
    Acad::ErrorStatus modellerTransformKeptGeometry(const AcGeMatrix3d& xform);
    bool modellerKeptGeometryExtents(AcDbExtents& extents) const;

    // Fuses the pending unions into the body (brepunion.cpp); answers whether that failed.
    Acad::ErrorStatus settleUnion() const;
    // eInvalidInput without a body; otherwise settleUnion's answer.
    Acad::ErrorStatus settledBody() const;
    void dropPendingUnion();

    mutable std::unique_ptr<HostBody> m_pBody;
    mutable std::unique_ptr<HostPendingUnion> m_pendingUnion; // none until a union is deferred
};

// A surface swept from a profile (a circle) along a path (a spline or polyline).
class AcDbSweptSurface : public AcDbEntity {
public:
    ACRX_DECLARE_MEMBERS(AcDbSweptSurface);
    AcDbSweptSurface();
    ~AcDbSweptSurface() override;
    Acad::ErrorStatus createSweptSurface(const AcDbEntity* sweepEntity, const AcDbEntity* pathEntity);
    bool isNull() const;
    Acad::ErrorStatus getArea(double& area) const;
    bool checkValid() const;
    HostResult hostBodyProblem() const; // as AcDb3dSolid's
    Acad::ErrorStatus dwgInFields(AcDbDwgFiler* filer) override;
    Acad::ErrorStatus dwgOutFields(AcDbDwgFiler* filer) const override;
    // As a solid's: false when the outline depends on the view (always, for a round profile).
    Adesk::Boolean worldDraw(AcGiWorldDraw* mode) override;
    void viewportDraw(AcGiViewportDraw* mode) override;
    Acad::ErrorStatus getGripPoints(AcGePoint3dArray& gripPoints, AcDbIntArray& osnapModes,
                                    AcDbIntArray& geomIds) const override;
    using AcDbEntity::getGripPoints;
    Acad::ErrorStatus transformBy(const AcGeMatrix3d& xform) override;
    void list() const override;
    void hostKeepFileGraphics(std::vector<Adesk::UInt8>& graphics);
    HostBody* body() const { return m_pBody.get(); }

protected:
    friend struct HostKeptGeometry;
    bool hostKeptGeometryExtents(AcDbExtents& extents) const;

private:
    // What the members above do on the modeller: in the modeller module (dbsweptsurface.cpp),
    // reached through HostModellerSteps.
    friend class HostModellerSteps;
    Acad::ErrorStatus modellerCreateSweptSurface(const AcDbEntity* sweepEntity, const AcDbEntity* pathEntity);
    bool modellerIsNull() const;
    Acad::ErrorStatus modellerGetArea(double& area) const;
    bool modellerCheckValid() const;
    HostResult modellerBodyProblem() const;
    Acad::ErrorStatus modellerDwgInFields(AcDbDwgFiler* filer);
    Acad::ErrorStatus modellerDwgOutFields(AcDbDwgFiler* filer) const;
    Adesk::Boolean modellerWorldDraw(AcGiWorldDraw* mode);
    void modellerViewportDraw(AcGiViewportDraw* mode);
    Acad::ErrorStatus modellerTransformBy(const AcGeMatrix3d& xform);
    void modellerList() const;
    void modellerKeepFileGraphics(std::vector<Adesk::UInt8>& graphics);
    bool modellerKeptGeometryExtents(AcDbExtents& extents) const;

    std::unique_ptr<HostBody> m_pBody;
    AcGePoint3dArray m_pathPoints; // grips: the path's points
};
