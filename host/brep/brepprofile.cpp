// Frames of sweep profiles and paths: where a face lies and faces, where a wire starts and heads.
#include <BRepAdaptor_Curve.hxx>
#include <BRepGProp.hxx>
#include <BRepTools_WireExplorer.hxx>
#include <BRep_Tool.hxx>
#include <GProp_GProps.hxx>
#include <Geom_Plane.hxx>
#include <Geom_Surface.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include "brep/brepbody.h"

namespace hostbrep {

bool firstFace(const TopoDS_Shape& shape, TopoDS_Face& face)
{
    if (shape.IsNull())
        return false;
    TopExp_Explorer ex(shape, TopAbs_FACE);
    if (!ex.More())
        return false;
    face = TopoDS::Face(ex.Current());
    return true;
}

bool faceFrame(const TopoDS_Face& face, gp_Pnt& centre, gp_Dir& normal)
{
    const Handle(Geom_Plane) plane = Handle(Geom_Plane)::DownCast(BRep_Tool::Surface(face));
    if (plane.IsNull())
        return false;
    normal = plane->Position().Direction();
    if (face.Orientation() == TopAbs_REVERSED)
        normal.Reverse();
    GProp_GProps props;
    BRepGProp::SurfaceProperties(face, props, 1e-9);
    centre = props.CentreOfMass();
    return true;
}

bool wireStart(const TopoDS_Wire& wire, gp_Pnt& start, gp_Vec& tangent)
{
    BRepTools_WireExplorer ex(wire);
    if (!ex.More())
        return false;
    const TopoDS_Edge& edge = ex.Current();
    BRepAdaptor_Curve curve(edge);
    const bool reversed = edge.Orientation() == TopAbs_REVERSED;
    const double t = reversed ? curve.LastParameter() : curve.FirstParameter();
    curve.D1(t, start, tangent);
    if (reversed)
        tangent.Reverse();
    return tangent.Magnitude() > 1e-12;
}

} // namespace hostbrep
