// Frames of sweep profiles and paths: where a face lies and faces, where a wire starts and heads.
#include <vector>
#include <BRepAdaptor_Curve.hxx>
#include <BRepGProp.hxx>
#include <BRepTools_WireExplorer.hxx>
#include <BRep_Tool.hxx>
#include <GProp_GProps.hxx>
#include <Geom_Plane.hxx>
#include <Geom_Surface.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include "brep/brepapart.h"
#include "brep/brepbody.h"
#include "brep/brepworker.h"

namespace hostbrep {

// Takes the first face the explorer meets and ignores the others; on false, the caller's face is
// left as it was.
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

namespace {

// The face's normal as the face is oriented; false when the face is not planar.
bool planeNormal(const TopoDS_Face& face, gp_Dir& normal)
{
    // The cast gives null for a surface that is not itself a Geom_Plane, so a flat face on a
    // spline surface also counts as not planar.
    const Handle(Geom_Plane) plane = Handle(Geom_Plane)::DownCast(BRep_Tool::Surface(face));
    if (plane.IsNull())
        return false;
    normal = plane->Position().Direction();
    if (face.Orientation() == TopAbs_REVERSED)
        normal.Reverse();
    return true;
}

} // namespace

// Adaptive: a sweep is placed at the centre, so it must be exact.
void faceIntegral(const TopoDS_Face& face, double& area, gp_Pnt& centre)
{
    GProp_GProps props;
    BRepGProp::SurfaceProperties(face, props, 1e-9);
    area = props.Mass();
    centre = props.CentreOfMass();
}

// The cheap plane test comes first, so a curved face is refused before anything is integrated.
// Each call integrates again, whereas profileFrame goes through faceProps, which keeps its result.
bool faceFrame(const TopoDS_Face& face, gp_Pnt& centre, gp_Dir& normal)
{
    if (!planeNormal(face, normal))
        return false;
    double area = 0.0;
    faceIntegral(face, area, centre);
    return true;
}

bool profileFrame(const HostBody& body, TopoDS_Face& face, gp_Pnt& centre, gp_Dir& normal)
{
    double area = 0.0;
    return firstFace(body.shape(), face) && planeNormal(face, normal) && body.faceProps(area, centre);
}

bool wireStart(const TopoDS_Wire& wire, gp_Pnt& start, gp_Vec& tangent)
{
    BRepTools_WireExplorer ex(wire);
    if (!ex.More())
        return false;
    const TopoDS_Edge& edge = ex.Current();
    BRepAdaptor_Curve curve(edge);
    const bool reversed = edge.Orientation() == TopAbs_REVERSED;
    // A reversed edge is walked from its last parameter back. With parameters 0 to 10 along +X,
    // the wire starts at 10 and heads along -X, hence the flipped derivative below.
    const double t = reversed ? curve.LastParameter() : curve.FirstParameter();
    curve.D1(t, start, tangent);
    if (reversed)
        tangent.Reverse();
    // The tangent keeps the derivative's length, which depends on the parametrisation; one too
    // short to give a direction fails.
    return tangent.Magnitude() > 1e-12;
}

} // namespace hostbrep

bool HostBody::faceProps(double& area, gp_Pnt& centre) const
{
    if (!m_hasFaceProps) {
        TopoDS_Face face;
        if (!usable() || !hostbrep::firstFace(shape(), face))
            return false;
        std::vector<double> measured;
        if (hostbrep::measureBody(*this, hostbrep::BodyJob::kFaceProps, measured) != Acad::eOk || measured.size() != 4)
            return false;
        m_faceArea = measured[0];
        m_faceCentre.SetCoord(measured[1], measured[2], measured[3]);
        m_hasFaceProps = true;
    }
    area = m_faceArea;
    centre = m_faceCentre;
    return true;
}
