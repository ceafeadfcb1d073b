// Outlines of curved faces for a direction of view: where a cylinder, cone, torus or swept
// surface turns away from the viewer, found by the modeller's hidden-line algorithm.
#include <memory>
#include <BRepAdaptor_Surface.hxx>
#include <BRep_Builder.hxx>
#include <HLRAlgo_Projector.hxx>
#include <HLRBRep_Algo.hxx>
#include <HLRBRep_HLRToShape.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Compound.hxx>
#include <gp_Ax2.hxx>
#include "brep/brepapart.h"
#include "brep/brepbody.h"
#include "brep/brepsilhouette.h"
#include "gi/gi.h"

namespace hostbrep {

bool hasCurvedFaces(const TopoDS_Shape& shape)
{
    if (shape.IsNull())
        return false;
    try {
        for (TopExp_Explorer ex(shape, TopAbs_FACE); ex.More(); ex.Next())
            if (BRepAdaptor_Surface(TopoDS::Face(ex.Current())).GetType() != GeomAbs_Plane)
                return true;
    } catch (...) {
    }
    return false;
}

namespace {

// The outline seen along `toward`, its visible edges first. A wireframe shows every edge, so the
// part behind the body is kept too.
Acad::ErrorStatus outlineEdges(const TopoDS_Shape& shape, const AcGeVector3d& toward, const AcGeVector3d& up,
                               TopoDS_Shape& edges)
{
    const gp_Dir z(toward.x, toward.y, toward.z);
    const AcGeVector3d right = up.crossProduct(toward);
    const gp_Dir x(right.x, right.y, right.z);
    Handle(HLRBRep_Algo) algo = new HLRBRep_Algo();
    algo->Add(shape);
    algo->Projector(HLRAlgo_Projector(gp_Ax2(gp::Origin(), z, x)));
    algo->Update();
    algo->Hide();
    HLRBRep_HLRToShape result(algo);
    TopoDS_Compound compound;
    BRep_Builder builder;
    builder.MakeCompound(compound);
    bool any = false;
    for (const bool visible : {true, false}) {
        const TopoDS_Shape part = result.CompoundOfEdges(HLRBRep_OutLine, visible, Standard_True);
        if (part.IsNull())
            continue;
        for (TopExp_Explorer ex(part, TopAbs_EDGE); ex.More(); ex.Next()) {
            builder.Add(compound, ex.Current());
            any = true;
        }
    }
    if (any)
        edges = compound;
    return Acad::eOk;
}

} // namespace

void drawSilhouette(const HostBody& body, AcGiViewportDraw* mode)
{
    if (body.isNull() || mode == nullptr)
        return;
    AcGePoint3d camera, target;
    AcGeVector3d up;
    mode->viewport().getCameraLocation(camera);
    mode->viewport().getCameraTarget(target);
    mode->viewport().getCameraUpVector(up);
    const AcGeVector3d toward = camera - target;
    if (toward.isZeroLength() || up.isZeroLength() || toward.isParallelTo(up))
        return;
    // A body the modeller finds invalid could send the hidden-line algorithm anywhere.
    if (!body.valid())
        return;
    const TopoDS_Shape& shape = body.shape();
    // On a body from outside the algorithm runs apart, bounded in time; an outline it cannot find
    // (or runs out of memory finding) is left out, and the body's edges are drawn anyway.
    std::unique_ptr<HostBody> outline;
    if (makeBounded(
            {&body}, [&](TopoDS_Shape& made) { return outlineEdges(shape, toward, up, made); }, outline) != Acad::eOk ||
        outline == nullptr)
        return;
    guarded([&]() {
        const double deflection = drawingDeflection(shape);
        for (TopExp_Explorer ex(outline->shape(), TopAbs_EDGE); ex.More(); ex.Next())
            drawEdge(TopoDS::Edge(ex.Current()), deflection, mode->geometry());
        return Acad::eOk;
    });
}

} // namespace hostbrep
