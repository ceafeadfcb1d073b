// AcDb3dSolid: a solid body on the modeller, built by sweeping, revolving, primitives and
// booleans; measured, sectioned, drawn, filed and exported. The modeller module's side of the
// class (its members in hostkit hand on to these, brep/brepmodule.h).
#include <algorithm>
#include <cmath>
#include <memory>
#include <BRepAdaptor_Curve.hxx>
#include <BRepAlgoAPI_Common.hxx>
#include <BRepAlgoAPI_Cut.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepBuilderAPI_Transform.hxx>
#include <BRepLProp_SLProps.hxx>
#include <BRepOffsetAPI_MakePipeShell.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <BRepPrimAPI_MakeCone.hxx>
#include <BRepPrimAPI_MakeCylinder.hxx>
#include <BRepPrimAPI_MakeRevol.hxx>
#include <BRepPrimAPI_MakeSphere.hxx>
#include <BRepTools.hxx>
#include <BRep_Tool.hxx>
#include <GProp_GProps.hxx>
#include <Geom_CylindricalSurface.hxx>
#include <Geom_Plane.hxx>
#include <Geom_RectangularTrimmedSurface.hxx>
#include <BRepGProp.hxx>
#include <ShapeUpgrade_UnifySameDomain.hxx>
#include <TopExp.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Face.hxx>
#include <TopoDS_Vertex.hxx>
#include <gp_Ax1.hxx>
#include <gp_GTrsf.hxx>
#include <gp_Pln.hxx>
#include <BRepBuilderAPI_GTransform.hxx>
#include "brep/brepapart.h"
#include "brep/brepbody.h"
#include "brep/brepsilhouette.h"
#include "brep/brepunion.h"
#include "ed/ed.h"

using namespace hostbrep;

namespace {

// Whether the fixed-order integration is as good as the adaptive one on the shape: on planes and
// cylinders they agree to about 1e-12 relative (a round sweep, straight or mitred), where a
// spline face can be off by a percent.
bool fixedOrderExact(const TopoDS_Shape& shape)
{
    for (TopExp_Explorer ex(shape, TopAbs_FACE); ex.More(); ex.Next()) {
        TopLoc_Location loc;
        Handle(Geom_Surface) surface = BRep_Tool::Surface(TopoDS::Face(ex.Current()), loc);
        // A pipe's side comes as a trimmed piece of its cylinder.
        while (!surface.IsNull() && surface->IsKind(STANDARD_TYPE(Geom_RectangularTrimmedSurface)))
            surface = Handle(Geom_RectangularTrimmedSurface)::DownCast(surface)->BasisSurface();
        if (surface.IsNull() ||
            (!surface->IsKind(STANDARD_TYPE(Geom_Plane)) && !surface->IsKind(STANDARD_TYPE(Geom_CylindricalSurface))))
            return false;
    }
    return true;
}

// A swept or revolved solid is kept only when it is sound and encloses something. The volume is
// integrated once at a fixed order: the adaptive integration that measuring uses was half the
// cost of a round sweep. Where that order is exact enough, `kept` is the solid's volume for
// getVolume to answer with (else 0). `checked` tells whether the result is the very shape that
// passed the validity check (not turned inside out after it).
Acad::ErrorStatus acceptSolid(const TopoDS_Shape& made, TopoDS_Shape& result, bool& checked, double& kept)
{
    checked = false;
    kept = 0.0;
    TopoDS_Shape solid;
    if (!solidResult(made, solid) || !isValidShape(solid))
        return Acad::eGeneralModelingFailure;
    GProp_GProps props;
    BRepGProp::VolumeProperties(solid, props);
    double volume = props.Mass();
    checked = !(volume < 0.0);
    if (volume < 0.0) {
        solid.Reverse();
        volume = -volume;
    }
    if (!(volume > 0.0))
        return Acad::eDegenerateGeometry;
    if (fixedOrderExact(solid))
        kept = volume;
    result = solid;
    return Acad::eOk;
}

// The plane section of a shape as faces (empty when the plane misses it).
Acad::ErrorStatus sectionFaces(const TopoDS_Shape& shape, const AcGePoint3d& origin, const AcGeVector3d& normal,
                               TopoDS_Shape& section)
{
    // Tested before gp_Dir is built, because gp_Dir throws on a vector of no length.
    if (normal.isZeroLength())
        return Acad::eInvalidInput;
    AcDbExtents ext;
    if (!shapeExtents(shape, ext))
        return Acad::eDegenerateGeometry;
    const AcGePoint3d mid = ext.minPoint() + (ext.maxPoint() - ext.minPoint()) * 0.5;
    // The square face is centred on origin, so it must reach the farthest point of the shape from
    // there: the distance to the middle of the box plus half the diagonal. Taking the whole
    // diagonal plus 1 leaves a margin. For a cube of side 10 cut through its middle, size is 17.32
    // + 0 + 1 = 18.32, where 8.66 would just do.
    const double size = ext.maxPoint().distanceTo(ext.minPoint()) + origin.distanceTo(mid) + 1.0;
    const gp_Pln plane(gp_Pnt(origin.x, origin.y, origin.z), gp_Dir(normal.x, normal.y, normal.z));
    const TopoDS_Face face = BRepBuilderAPI_MakeFace(plane, -size, size, -size, size).Face();
    BRepAlgoAPI_Common common(shape, face);
    if (!common.IsDone() || common.HasErrors())
        return Acad::eGeneralModelingFailure;
    section = common.Shape();
    return Acad::eOk;
}

// False when the axis lies in the profile's plane and passes through the profile's inside: the
// revolved profile would cut through itself.
bool axisClearOfProfile(const HostBody& profile, const gp_Ax1& axis)
{
    TopoDS_Face face;
    gp_Pnt centre;
    gp_Dir normal;
    if (!profileFrame(profile, face, centre, normal))
        return true;
    const gp_Vec dir(axis.Direction());
    const gp_Vec n(normal);
    if (std::fabs(n.Dot(dir)) > 1e-9 || std::fabs(gp_Vec(axis.Location(), centre).Dot(n)) > 1e-6)
        return true;
    double lo = 0.0, hi = 0.0;
    for (TopExp_Explorer ex(face, TopAbs_EDGE); ex.More(); ex.Next()) {
        BRepAdaptor_Curve curve(TopoDS::Edge(ex.Current()));
        for (int i = 0; i <= 16; ++i) {
            const double t = curve.FirstParameter() + (curve.LastParameter() - curve.FirstParameter()) * i / 16.0;
            const double side = gp_Vec(axis.Location(), curve.Value(t)).Crossed(dir).Dot(n);
            lo = std::min(lo, side);
            hi = std::max(hi, side);
        }
    }
    const double tol = 1e-7 * std::max(1.0, hi - lo);
    return !(lo < -tol && hi > tol);
}

} // namespace

void AcDb3dSolid::dropPendingUnion() { m_pendingUnion.reset(); }

Acad::ErrorStatus AcDb3dSolid::settleUnion() const
{
    if (!m_pendingUnion)
        return Acad::eOk;
    const Acad::ErrorStatus es = m_pendingUnion->settleInto(m_pBody);
    // The queue is cleared whether or not the fuse succeeded, so a failure is answered once and
    // the next call finds nothing pending and answers eOk.
    m_pendingUnion.reset();
    return es;
}

// Common gate for the measuring methods and cleanBody. The cheap refusals come first, so bodies
// are not fused for a solid that cannot be used anyway.
Acad::ErrorStatus AcDb3dSolid::settledBody() const
{
    if (m_pBody == nullptr || m_pBody->isNull())
        return Acad::eInvalidInput;
    if (!m_pBody->usable())
        return Acad::eGeneralModelingFailure;
    return settleUnion();
}

HostBody* AcDb3dSolid::body() const
{
    settleUnion();
    return m_pBody.get();
}

bool AcDb3dSolid::modellerIsNull() const
{
    assertReadEnabled();
    return m_pBody == nullptr || m_pBody->isNull();
}

Acad::ErrorStatus AcDb3dSolid::setBody(std::unique_ptr<HostBody> body)
{
    assertWriteEnabled();
    dropPendingUnion();
    m_pBody = std::move(body);
    return Acad::eOk;
}

Acad::ErrorStatus AcDb3dSolid::modellerExtrudeAlongPath(const AcDbRegion* region, const AcDbCurve* path,
                                                        double taperAngle)
{
    assertWriteEnabled();
    if (region == nullptr || path == nullptr || region->body() == nullptr || region->body()->isNull())
        return Acad::eInvalidInput;
    if (!region->body()->usable())
        return Acad::eGeneralModelingFailure;
    if (!std::isfinite(taperAngle))
        return Acad::eInvalidInput;
    if (taperAngle != 0.0)
        return Acad::eNotImplementedYet;
    return guarded([&]() {
        TopoDS_Face face;
        if (!firstFace(region->body()->shape(), face))
            return Acad::eInvalidInput;
        TopoDS_Wire spine;
        Acad::ErrorStatus es = curveWire(path, spine);
        if (es != Acad::eOk)
            return es;
        // The path is carried to the profile: the sweep starts where the region lies.
        gp_Pnt centre;
        gp_Dir normal;
        gp_Pnt start;
        gp_Vec tangent;
        if (!profileFrame(*region->body(), face, centre, normal) || !wireStart(spine, start, tangent))
            return Acad::eDegenerateGeometry;
        if (std::fabs(tangent.Normalized().Dot(gp_Vec(normal))) < 1e-6)
            return Acad::eDegenerateGeometry; // the path runs in the profile's plane
        gp_Trsf shift;
        shift.SetTranslation(start, centre);
        spine = TopoDS::Wire(BRepBuilderAPI_Transform(spine, shift, Standard_True).Shape());

        BRepOffsetAPI_MakePipeShell pipe(spine);
        pipe.SetMode(Standard_False);                       // corrected Frenet frame
        pipe.SetTransitionMode(BRepBuilderAPI_RightCorner); // mitred corners keep length x area
        pipe.Add(BRepTools::OuterWire(face), Standard_False, Standard_False);
        pipe.Build();
        if (!pipe.IsDone() || !pipe.MakeSolid())
            return Acad::eGeneralModelingFailure;
        TopoDS_Shape solid;
        bool checked = false;
        double kept = 0.0;
        es = acceptSolid(pipe.Shape(), solid, checked, kept);
        if (es != Acad::eOk)
            return es;
        dropPendingUnion();
        replaceBody(m_pBody, solid);
        if (checked)
            m_pBody->setCheckedValid();
        if (kept > 0.0)
            m_pBody->keepMadeVolume(kept);
        return Acad::eOk;
    });
}

Acad::ErrorStatus AcDb3dSolid::modellerRevolve(const AcDbRegion* region, const AcGePoint3d& axisPoint,
                                               const AcGeVector3d& axisDir, double angleOfRevolution)
{
    assertWriteEnabled();
    if (region == nullptr || region->body() == nullptr || region->body()->isNull())
        return Acad::eInvalidInput;
    if (!region->body()->usable())
        return Acad::eGeneralModelingFailure;
    if (!std::isfinite(angleOfRevolution) || angleOfRevolution <= 0.0)
        return Acad::eInvalidInput;
    if (axisDir.isZeroLength())
        return Acad::eInvalidAxis;
    const double angle = std::min(angleOfRevolution, kAcGeTwoPi);
    return guarded([&]() {
        TopoDS_Face face;
        if (!firstFace(region->body()->shape(), face))
            return Acad::eInvalidInput;
        const gp_Ax1 axis(gp_Pnt(axisPoint.x, axisPoint.y, axisPoint.z), gp_Dir(axisDir.x, axisDir.y, axisDir.z));
        if (!axisClearOfProfile(*region->body(), axis))
            return Acad::eInvalidAxis;
        BRepPrimAPI_MakeRevol revol(face, axis, angle);
        if (!revol.IsDone())
            return Acad::eGeneralModelingFailure;
        TopoDS_Shape solid;
        bool checked = false;
        double kept = 0.0;
        Acad::ErrorStatus es = acceptSolid(revol.Shape(), solid, checked, kept);
        if (es != Acad::eOk)
            return es;
        dropPendingUnion();
        replaceBody(m_pBody, solid);
        if (checked)
            m_pBody->setCheckedValid();
        if (kept > 0.0)
            m_pBody->keepMadeVolume(kept);
        return Acad::eOk;
    });
}

Acad::ErrorStatus AcDb3dSolid::modellerBooleanOper(AcDb::BoolOperType operation, AcDb3dSolid* solid)
{
    assertWriteEnabled();
    if (solid == nullptr || solid == this)
        return Acad::eInvalidInput;
    const int op = static_cast<int>(operation);
    if (op != AcDb::kBoolUnite && op != AcDb::kBoolIntersect && op != AcDb::kBoolSubtract)
        return Acad::eInvalidInput;
    if (solid->m_pBody == nullptr || solid->m_pBody->isNull())
        return Acad::eInvalidInput;
    if (!solid->m_pBody->usable() || (m_pBody != nullptr && !m_pBody->isNull() && !m_pBody->usable()))
        return Acad::eGeneralModelingFailure;
    if (m_pBody == nullptr || m_pBody->isNull()) {
        if (operation != AcDb::kBoolUnite)
            return Acad::eInvalidInput;
        // Nothing united with a body is that body, with what is pending on it.
        m_pBody = std::move(solid->m_pBody);
        m_pendingUnion = std::move(solid->m_pendingUnion);
        return Acad::eOk;
    }
    if (Acad::ErrorStatus es = solid->settleUnion(); es != Acad::eOk)
        return es;
    // A union is deferred only between bodies made here: one with a body from outside runs at
    // once, bounded in time, so that what it does not finish is answered here and consumes nothing.
    const bool fromOutside = m_pBody->fromOutside() || solid->m_pBody->fromOutside();
    if (operation == AcDb::kBoolUnite && !fromOutside) {
        if (!m_pendingUnion)
            m_pendingUnion = std::make_unique<HostPendingUnion>();
        m_pendingUnion->add(std::move(solid->m_pBody));
        return Acad::eOk;
    }
    if (Acad::ErrorStatus es = settleUnion(); es != Acad::eOk)
        return es;
    const TopoDS_Shape& a = m_pBody->shape();
    const TopoDS_Shape& b = solid->m_pBody->shape();
    std::unique_ptr<HostBody> made;
    const Acad::ErrorStatus es = makeBounded(
        {m_pBody.get(), solid->m_pBody.get()},
        [&](TopoDS_Shape& result) {
            if (operation == AcDb::kBoolUnite)
                return uniteTwo(a, b, result);
            TopoDS_Shape shape;
            bool ok = false;
            if (operation == AcDb::kBoolSubtract) {
                BRepAlgoAPI_Cut cut;
                runBoolean(cut, a, b);
                ok = cut.IsDone() && !cut.HasErrors();
                if (ok)
                    shape = cut.Shape();
            } else {
                BRepAlgoAPI_Common common;
                runBoolean(common, a, b);
                ok = common.IsDone() && !common.HasErrors();
                if (ok)
                    shape = common.Shape();
            }
            if (!ok)
                return Acad::eGeneralModelingFailure;
            // A subtraction or intersection that leaves nothing leaves an empty solid.
            if (solidResult(shape, result) && !isValidShape(result))
                return Acad::eGeneralModelingFailure;
            return Acad::eOk;
        },
        made);
    if (es != Acad::eOk)
        return es;
    m_pBody = std::move(made);
    solid->m_pBody.reset();
    return Acad::eOk;
}

Acad::ErrorStatus AcDb3dSolid::modellerCleanBody()
{
    assertWriteEnabled();
    if (Acad::ErrorStatus es = settledBody(); es != Acad::eOk)
        return es;
    const HostBody& body = *m_pBody;
    std::unique_ptr<HostBody> made;
    const Acad::ErrorStatus es = makeBounded(
        {&body},
        [&](TopoDS_Shape& result) {
            ShapeUpgrade_UnifySameDomain unify(body.shape(), Standard_True, Standard_True, Standard_False);
            unify.Build();
            const TopoDS_Shape after = unify.Shape();
            if (after.IsNull() || !isValidShape(after))
                return Acad::eGeneralModelingFailure;
            double v0 = 0.0;
            AcGePoint3d c0;
            if (!body.massProps(v0, c0))
                return Acad::eGeneralModelingFailure;
            const HostBody cleaned(after);
            double v1 = 0.0;
            AcGePoint3d c1;
            if (!cleaned.massProps(v1, c1) || std::fabs(v1 - v0) > 1e-7 * std::max(1.0, std::fabs(v0)))
                return Acad::eGeneralModelingFailure;
            result = after;
            return Acad::eOk;
        },
        made);
    if (es != Acad::eOk)
        return es;
    m_pBody = std::move(made);
    return Acad::eOk;
}

Acad::ErrorStatus AcDb3dSolid::modellerCreateBox(double xLen, double yLen, double zLen)
{
    assertWriteEnabled();
    if (!(xLen > 0.0 && yLen > 0.0 && zLen > 0.0) || !std::isfinite(xLen + yLen + zLen))
        return Acad::eInvalidInput;
    return guarded([&]() {
        dropPendingUnion();
        replaceBody(m_pBody, BRepPrimAPI_MakeBox(gp_Pnt(-xLen / 2, -yLen / 2, -zLen / 2), xLen, yLen, zLen).Shape());
        return Acad::eOk;
    });
}

Acad::ErrorStatus AcDb3dSolid::modellerCreateSphere(double radius)
{
    assertWriteEnabled();
    if (!(radius > 0.0) || !std::isfinite(radius))
        return Acad::eInvalidInput;
    return guarded([&]() {
        dropPendingUnion();
        replaceBody(m_pBody, BRepPrimAPI_MakeSphere(radius).Shape());
        return Acad::eOk;
    });
}

Acad::ErrorStatus AcDb3dSolid::modellerCreateFrustum(double height, double xRadius, double yRadius, double topXRadius)
{
    assertWriteEnabled();
    if (!(height > 0.0 && xRadius > 0.0 && yRadius > 0.0 && topXRadius >= 0.0) ||
        !std::isfinite(height + xRadius + yRadius + topXRadius))
        return Acad::eInvalidInput;
    return guarded([&]() {
        // Centred on the origin along z; an elliptical base is a round one stretched in y.
        const gp_Ax2 base(gp_Pnt(0, 0, -height / 2), gp_Dir(0, 0, 1));
        TopoDS_Shape shape = std::fabs(topXRadius - xRadius) <= 1e-12 * xRadius
                                 ? BRepPrimAPI_MakeCylinder(base, xRadius, height).Shape()
                                 : BRepPrimAPI_MakeCone(base, xRadius, topXRadius, height).Shape();
        if (std::fabs(yRadius - xRadius) > 1e-12 * xRadius) {
            gp_GTrsf stretch;
            stretch.SetValue(2, 2, yRadius / xRadius);
            shape = BRepBuilderAPI_GTransform(shape, stretch, Standard_True).Shape();
        }
        dropPendingUnion();
        replaceBody(m_pBody, shape);
        return Acad::eOk;
    });
}

Acad::ErrorStatus AcDb3dSolid::modellerGetMassProps(HostMassProps& props) const
{
    assertReadEnabled();
    if (Acad::ErrorStatus es = settledBody(); es != Acad::eOk)
        return es;
    return m_pBody->massProps(props.volume, props.centroid) ? Acad::eOk : Acad::eGeneralModelingFailure;
}

Acad::ErrorStatus AcDb3dSolid::modellerGetVolume(double& volume) const
{
    assertReadEnabled();
    if (Acad::ErrorStatus es = settledBody(); es != Acad::eOk)
        return es;
    return m_pBody->volume(volume) ? Acad::eOk : Acad::eGeneralModelingFailure;
}

Acad::ErrorStatus AcDb3dSolid::modellerGetArea(double& area) const
{
    assertReadEnabled();
    if (Acad::ErrorStatus es = settledBody(); es != Acad::eOk)
        return es;
    return m_pBody->area(area) ? Acad::eOk : Acad::eGeneralModelingFailure;
}

Acad::ErrorStatus AcDb3dSolid::modellerGetSectionArea(const AcGePoint3d& origin, const AcGeVector3d& normal,
                                                      double& area) const
{
    assertReadEnabled();
    if (Acad::ErrorStatus es = settledBody(); es != Acad::eOk)
        return es;
    std::vector<double> measured;
    const Acad::ErrorStatus es = measureBounded(
        {m_pBody.get()},
        [&](std::vector<double>& values) {
            TopoDS_Shape section;
            const Acad::ErrorStatus sectionEs = sectionFaces(m_pBody->shape(), origin, normal, section);
            if (sectionEs == Acad::eOk)
                values = {countSubShapes(section, TopAbs_FACE) == 0 ? 0.0 : shapeArea(section)};
            return sectionEs;
        },
        measured);
    if (es != Acad::eOk)
        return es;
    if (measured.size() != 1)
        return Acad::eGeneralModelingFailure;
    area = measured.front();
    return Acad::eOk;
}

Acad::ErrorStatus AcDb3dSolid::modellerGetSectionExtents(const AcGePoint3d& origin, const AcGeVector3d& normal,
                                                         AcDbExtents& extents) const
{
    assertReadEnabled();
    if (Acad::ErrorStatus es = settledBody(); es != Acad::eOk)
        return es;
    std::vector<double> measured;
    const Acad::ErrorStatus es = measureBounded(
        {m_pBody.get()},
        [&](std::vector<double>& values) {
            TopoDS_Shape section;
            const Acad::ErrorStatus sectionEs = sectionFaces(m_pBody->shape(), origin, normal, section);
            if (sectionEs != Acad::eOk)
                return sectionEs;
            AcDbExtents bounds;
            if (countSubShapes(section, TopAbs_FACE) == 0 || !shapeExtents(section, bounds))
                return Acad::eInvalidExtents;
            values = {bounds.minPoint().x, bounds.minPoint().y, bounds.minPoint().z,
                      bounds.maxPoint().x, bounds.maxPoint().y, bounds.maxPoint().z};
            return Acad::eOk;
        },
        measured);
    if (es != Acad::eOk)
        return es;
    if (measured.size() != 6)
        return Acad::eGeneralModelingFailure;
    extents = AcDbExtents(AcGePoint3d(measured[0], measured[1], measured[2]),
                          AcGePoint3d(measured[3], measured[4], measured[5]));
    return Acad::eOk;
}

bool AcDb3dSolid::modellerCheckValid() const
{
    assertReadEnabled();
    if (m_pBody == nullptr || m_pBody->isNull() || !m_pBody->usable())
        return false;
    settleUnion();
    return countSubShapes(m_pBody->shape(), TopAbs_SOLID) > 0 && m_pBody->valid();
}

HostResult AcDb3dSolid::modellerBodyProblem() const
{
    assertReadEnabled();
    settleUnion();
    return bodyProblem(m_pBody.get());
}

int AcDb3dSolid::modellerNumFaces() const
{
    assertReadEnabled();
    settleUnion();
    return m_pBody == nullptr || !m_pBody->usable() ? 0 : countSubShapes(m_pBody->shape(), TopAbs_FACE);
}

Adesk::Boolean AcDb3dSolid::modellerWorldDraw(AcGiWorldDraw* mode)
{
    assertReadEnabled();
    settleUnion();
    drawBody(m_pBody.get(), mode, this);
    // Curved faces have outlines that depend on the view; a body the modeller must not use has none.
    return m_pBody != nullptr && m_pBody->usable() && hasCurvedFaces(m_pBody->shape()) ? Adesk::kFalse : Adesk::kTrue;
}

void AcDb3dSolid::modellerViewportDraw(AcGiViewportDraw* mode)
{
    assertReadEnabled();
    settleUnion();
    if (m_pBody != nullptr && m_pBody->usable())
        drawSilhouette(*m_pBody, mode);
}

void AcDb3dSolid::modellerList() const
{
    AcDbEntity::list();
    if (m_pBody == nullptr || m_pBody->isNull()) {
        acutPrintf(ACRX_T("                  (empty solid)\n"));
        return;
    }
    double volume = 0.0;
    if (getVolume(volume) == Acad::eOk)
        acutPrintf(ACRX_T("                  Volume: %f\n"), volume);
    acutPrintf(ACRX_T("                  Faces: %d\n"), numFaces());
}

Acad::ErrorStatus AcDb3dSolid::modellerWriteKeptGeometry(AcDbDwgFiler* filer) const
{
    settleUnion(); // a failure is reported by a use that can act on it, never by saving
    return writeBody(filer, m_pBody.get());
}

Acad::ErrorStatus AcDb3dSolid::modellerReadKeptGeometry(AcDbDwgFiler* filer)
{
    const Acad::ErrorStatus es = readBody(filer, m_pBody);
    if (es == Acad::eOk) { // a failed read keeps the body as it was, pending unions too
        dropPendingUnion();
    }
    return es;
}

Acad::ErrorStatus AcDb3dSolid::modellerTransformKeptGeometry(const AcGeMatrix3d& xform)
{
    if (Acad::ErrorStatus es = settleUnion(); es != Acad::eOk)
        return es;
    return transformBody(m_pBody.get(), xform);
}

void AcDb3dSolid::modellerKeepFileGraphics(std::vector<Adesk::UInt8>& graphics)
{
    if (m_pBody != nullptr)
        m_pBody->keepFileGraphics(graphics, colorIndex(), layer());
}

bool AcDb3dSolid::modellerKeptGeometryExtents(AcDbExtents& extents) const
{
    settleUnion();
    return bodyExtents(m_pBody.get(), extents);
}
