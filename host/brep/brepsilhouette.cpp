// Outlines of curved faces for a direction of view: where a cylinder, cone, torus or swept
// surface turns away from the viewer, found by the modeller's hidden-line algorithm.
#include <BRepAdaptor_Surface.hxx>
#include <HLRAlgo_Projector.hxx>
#include <HLRBRep_Algo.hxx>
#include <HLRBRep_HLRToShape.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <gp_Ax2.hxx>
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

void drawSilhouette(const TopoDS_Shape& shape, AcGiViewportDraw* mode)
{
    if (shape.IsNull() || mode == nullptr)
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
    if (!isValidShape(shape))
        return;
    try {
        const gp_Dir z(toward.x, toward.y, toward.z);
        const AcGeVector3d right = up.crossProduct(toward);
        const gp_Dir x(right.x, right.y, right.z);
        Handle(HLRBRep_Algo) algo = new HLRBRep_Algo();
        algo->Add(shape);
        algo->Projector(HLRAlgo_Projector(gp_Ax2(gp::Origin(), z, x)));
        algo->Update();
        algo->Hide();
        HLRBRep_HLRToShape result(algo);
        // A wireframe shows every edge, so the outline is drawn whole, the part behind the body too.
        const double deflection = drawingDeflection(shape);
        for (const bool visible : {true, false}) {
            const TopoDS_Shape outline = result.CompoundOfEdges(HLRBRep_OutLine, visible, Standard_True);
            if (outline.IsNull())
                continue;
            for (TopExp_Explorer ex(outline, TopAbs_EDGE); ex.More(); ex.Next())
                drawEdge(TopoDS::Edge(ex.Current()), deflection, mode->geometry());
        }
    } catch (...) {
        // An outline the modeller cannot find (or runs out of memory finding) is left out; the
        // body's edges are drawn anyway.
    }
}

} // namespace hostbrep
