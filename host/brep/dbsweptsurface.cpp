// AcDbSweptSurface: the open pipe surface of a closed profile (a circle) swept along a path. The
// modeller module's side of the class (its members in hostkit hand on to these, brep/brepmodule.h).
#include <cmath>
#include <memory>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepBuilderAPI_Transform.hxx>
#include <BRepOffsetAPI_MakePipeShell.hxx>
#include <TopAbs_ShapeEnum.hxx>
#include <TopoDS.hxx>
#include <gp_Ax3.hxx>
#include <gp_Trsf.hxx>
#include "brep/brepbody.h"
#include "brep/brepsilhouette.h"
#include "ed/ed.h"

using namespace hostbrep;

namespace {

constexpr Adesk::UInt32 kRecordVersion = 1;
// A 3-D point item: its tag and three doubles.
constexpr std::size_t kPointItemBytes = 1 + 3 * sizeof(double);
// With 25 bytes a point, this bounds the path points of a record to 1,048,576 × 25 = 26,214,400
// bytes.
constexpr std::size_t kMaxPathPoints = 1u << 20;

// The points a path is gripped by: a polyline's vertices, a spline's fit points, else its ends.
void pathGripPoints(const AcDbEntity* path, AcGePoint3dArray& points)
{
    // Polylines and splines are curves too, so they are tested before the general AcDbCurve case;
    // after it they would give just their two ends.
    if (const AcDbPolyline* pl = AcDbPolyline::cast(path)) {
        for (unsigned int i = 0; i < pl->numVerts(); ++i) {
            AcGePoint3d p;
            if (pl->getPointAt(i, p) == Acad::eOk)
                points.append(p);
        }
        return;
    }
    if (const AcDbSpline* sp = AcDbSpline::cast(path)) {
        for (int i = 0; i < sp->numFitPoints(); ++i) {
            AcGePoint3d p;
            if (sp->getFitPointAt(i, p) == Acad::eOk)
                points.append(p);
        }
        return;
    }
    if (const AcDbCurve* cv = AcDbCurve::cast(path)) {
        AcGePoint3d a, b;
        if (cv->getStartPoint(a) == Acad::eOk)
            points.append(a);
        // A closed curve ends where it starts and gets one grip, not two on the same spot. If the
        // start could not be read, the list is empty and the end is taken without comparing it to
        // the unset point.
        if (cv->getEndPoint(b) == Acad::eOk && (points.isEmpty() || b != a))
            points.append(b);
    }
}

} // namespace

Acad::ErrorStatus AcDbSweptSurface::modellerCreateSweptSurface(const AcDbEntity* sweepEntity,
                                                               const AcDbEntity* pathEntity)
{
    assertWriteEnabled();
    if (sweepEntity == nullptr || pathEntity == nullptr)
        return Acad::eInvalidInput;
    return guarded([&]() {
        std::vector<TopoDS_Edge> edges;
        Acad::ErrorStatus es = curveEdges(sweepEntity, edges);
        if (es != Acad::eOk)
            return es;
        std::vector<TopoDS_Wire> loops;
        es = closedWires(edges, loops);
        if (es != Acad::eOk)
            return es;
        if (loops.size() != 1)
            return Acad::eInvalidInput;
        BRepBuilderAPI_MakeFace profileFace(loops.front(), Standard_True);
        if (!profileFace.IsDone())
            return Acad::eNonPlanarEntity;
        gp_Pnt centre;
        gp_Dir normal;
        if (!faceFrame(profileFace.Face(), centre, normal))
            return Acad::eNonPlanarEntity;

        TopoDS_Wire spine;
        es = curveWire(pathEntity, spine);
        if (es != Acad::eOk)
            return es;
        gp_Pnt start;
        gp_Vec tangent;
        if (!wireStart(spine, start, tangent))
            return Acad::eDegenerateGeometry;
        // The profile is carried onto the path: its centre to the path's start, its plane square
        // to the path there.
        gp_Trsf place;
        place.SetDisplacement(gp_Ax3(centre, normal), gp_Ax3(start, gp_Dir(tangent)));
        const TopoDS_Wire profile = TopoDS::Wire(BRepBuilderAPI_Transform(loops.front(), place, Standard_True).Shape());

        BRepOffsetAPI_MakePipeShell pipe(spine);
        pipe.SetMode(Standard_False);
        pipe.SetTransitionMode(BRepBuilderAPI_RightCorner);
        pipe.Add(profile, Standard_False, Standard_False);
        pipe.Build();
        if (!pipe.IsDone())
            return Acad::eGeneralModelingFailure;
        const TopoDS_Shape surface = pipe.Shape();
        if (countSubShapes(surface, TopAbs_FACE) == 0 || !isValidShape(surface) || !(shapeArea(surface) > 0.0))
            return Acad::eGeneralModelingFailure;
        AcGePoint3dArray grips;
        pathGripPoints(pathEntity, grips);
        replaceBody(m_pBody, surface);
        m_pathPoints = grips;
        return Acad::eOk;
    });
}

bool AcDbSweptSurface::modellerIsNull() const
{
    assertReadEnabled();
    return m_pBody == nullptr || m_pBody->isNull();
}

Acad::ErrorStatus AcDbSweptSurface::modellerGetArea(double& area) const
{
    assertReadEnabled();
    if (m_pBody == nullptr || m_pBody->isNull())
        return Acad::eInvalidInput;
    if (!m_pBody->usable())
        return Acad::eGeneralModelingFailure;
    return m_pBody->area(area) ? Acad::eOk : Acad::eGeneralModelingFailure;
}

bool AcDbSweptSurface::modellerCheckValid() const
{
    assertReadEnabled();
    return m_pBody != nullptr && m_pBody->usable() && m_pBody->valid();
}

HostResult AcDbSweptSurface::modellerBodyProblem() const
{
    assertReadEnabled();
    return bodyProblem(m_pBody.get());
}

// Record after the entity's own fields: version (UInt32, 1), the body block (Int32 count, bytes),
// the number of path points (Int32) and the points.
Acad::ErrorStatus AcDbSweptSurface::modellerDwgOutFields(AcDbDwgFiler* filer) const
{
    assertReadEnabled();
    Acad::ErrorStatus es = AcDbEntity::dwgOutFields(filer);
    if (es != Acad::eOk)
        return es;
    if ((es = filer->writeUInt32(kRecordVersion)) != Acad::eOk)
        return es;
    if ((es = writeBody(filer, m_pBody.get())) != Acad::eOk)
        return es;
    filer->writeInt32(m_pathPoints.length());
    for (const AcGePoint3d& p : m_pathPoints)
        filer->writePoint3d(p);
    return filer->filerStatus();
}

Acad::ErrorStatus AcDbSweptSurface::modellerDwgInFields(AcDbDwgFiler* filer)
{
    assertWriteEnabled();
    Acad::ErrorStatus es = AcDbEntity::dwgInFields(filer);
    if (es != Acad::eOk)
        return es;
    Adesk::UInt32 version = 0;
    if ((es = filer->readUInt32(&version)) != Acad::eOk)
        return es;
    if (version > kRecordVersion)
        return Acad::eMakeMeProxy;
    // Read into a scratch surface so that a damaged record changes nothing.
    std::unique_ptr<HostBody> body;
    if ((es = readBody(filer, body)) != Acad::eOk)
        return es;
    Adesk::Int32 count = 0;
    if ((es = filer->readInt32(&count)) != Acad::eOk)
        return es;
    if (count < 0 || static_cast<std::size_t>(count) > kMaxPathPoints ||
        static_cast<std::size_t>(count) * kPointItemBytes > readLimit(filer, kMaxPathPoints * kPointItemBytes))
        return failRead(filer);
    AcGePoint3dArray points(count);
    for (Adesk::Int32 i = 0; i < count; ++i) {
        AcGePoint3d p;
        if ((es = filer->readPoint3d(&p)) != Acad::eOk)
            return es;
        points.append(p);
    }
    if (filer->filerStatus() != Acad::eOk)
        return filer->filerStatus();
    m_pBody = std::move(body);
    m_pathPoints = points;
    return Acad::eOk;
}

Adesk::Boolean AcDbSweptSurface::modellerWorldDraw(AcGiWorldDraw* mode)
{
    assertReadEnabled();
    drawBody(m_pBody.get(), mode, this);
    return m_pBody != nullptr && m_pBody->usable() && hasCurvedFaces(m_pBody->shape()) ? Adesk::kFalse : Adesk::kTrue;
}

void AcDbSweptSurface::modellerViewportDraw(AcGiViewportDraw* mode)
{
    assertReadEnabled();
    if (m_pBody != nullptr && m_pBody->usable())
        drawSilhouette(*m_pBody, mode);
}

Acad::ErrorStatus AcDbSweptSurface::modellerTransformBy(const AcGeMatrix3d& xform)
{
    assertWriteEnabled();
    const Acad::ErrorStatus es = transformBody(m_pBody.get(), xform);
    if (es != Acad::eOk)
        return es;
    AcGePoint3dArray moved;
    for (const AcGePoint3d& p : m_pathPoints)
        moved.append(xform * p);
    m_pathPoints = moved;
    return Acad::eOk;
}

void AcDbSweptSurface::modellerList() const
{
    AcDbEntity::list();
    double area = 0.0;
    if (getArea(area) == Acad::eOk)
        acutPrintf(ACRX_T("                  Surface area: %f\n"), area);
}

bool AcDbSweptSurface::modellerKeptGeometryExtents(AcDbExtents& extents) const
{
    return bodyExtents(m_pBody.get(), extents);
}

void AcDbSweptSurface::modellerKeepFileGraphics(std::vector<Adesk::UInt8>& graphics)
{
    if (m_pBody != nullptr)
        m_pBody->keepFileGraphics(graphics, colorIndex(), layer());
}
