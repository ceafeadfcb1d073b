// Drawing of shapes: edges as lines, arcs, circles and sampled polylines; faces as a shaded
// triangulation whose own edges stay hidden, so outlines show only the body's real edges.
#include <cmath>
#include <BRepAdaptor_Curve.hxx>
#include <BRepMesh_IncrementalMesh.hxx>
#include <BRep_Tool.hxx>
#include <GCPnts_TangentialDeflection.hxx>
#include <Poly_Triangulation.hxx>
#include <TopExp.hxx>
#include <TopExp_Explorer.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Face.hxx>
#include <gp_Circ.hxx>
#include "brep/brepbody.h"
#include "gi/gi.h"

namespace hostbrep {
namespace {

constexpr double kTwoPi = 6.283185307179586;

AcGePoint3d toPoint(const gp_Pnt& p) { return AcGePoint3d(p.X(), p.Y(), p.Z()); }
AcGeVector3d toVector(const gp_Dir& d) { return AcGeVector3d(d.X(), d.Y(), d.Z()); }

} // namespace

// Chordal deviation used for sampled edges and for the shading.
double drawingDeflection(const TopoDS_Shape& shape)
{
    AcDbExtents ext;
    if (!shapeExtents(shape, ext))
        return 0.01;
    const double diag = ext.maxPoint().distanceTo(ext.minPoint());
    return diag > 0.0 ? diag * 2e-3 : 0.01;
}

void drawEdge(const TopoDS_Edge& edge, double deflection, AcGiWorldGeometry& geom)
{
    if (BRep_Tool::Degenerated(edge))
        return;
    BRepAdaptor_Curve curve(edge);
    const double f = curve.FirstParameter();
    const double l = curve.LastParameter();
    switch (curve.GetType()) {
    case GeomAbs_Line: {
        const AcGePoint3d pts[2] = {toPoint(curve.Value(f)), toPoint(curve.Value(l))};
        geom.polyline(2, pts);
        return;
    }
    case GeomAbs_Circle: {
        const gp_Circ circ = curve.Circle();
        const AcGePoint3d centre = toPoint(circ.Location());
        const AcGeVector3d normal = toVector(circ.Axis().Direction());
        if (l - f >= kTwoPi - 1e-9) {
            geom.circle(centre, circ.Radius(), normal);
        } else {
            const AcGeVector3d start = (toPoint(curve.Value(f)) - centre).normal();
            geom.circularArc(centre, circ.Radius(), normal, start, l - f);
        }
        return;
    }
    default: {
        GCPnts_TangentialDeflection sampler(curve, f, l, 0.2, deflection);
        std::vector<AcGePoint3d> pts;
        for (int i = 1; i <= sampler.NbPoints(); ++i)
            pts.push_back(toPoint(sampler.Value(i)));
        if (pts.size() >= 2)
            geom.polyline(static_cast<Adesk::UInt32>(pts.size()), pts.data());
        return;
    }
    }
}

namespace {

// Each triangle as a 2 x 2 mesh whose last two vertices coincide (a triangular face), with all
// four mesh edges hidden.
void drawShading(const TopoDS_Shape& shape, double deflection, AcGiWorldGeometry& geom)
{
    BRepMesh_IncrementalMesh mesher(shape, deflection, Standard_False, 0.35, Standard_False);
    Adesk::UInt8 hidden[4] = {AcGi::kAcGiInvisible, AcGi::kAcGiInvisible, AcGi::kAcGiInvisible, AcGi::kAcGiInvisible};
    AcGiEdgeData edgeData;
    edgeData.setVisibility(hidden);
    for (TopExp_Explorer ex(shape, TopAbs_FACE); ex.More(); ex.Next()) {
        const TopoDS_Face face = TopoDS::Face(ex.Current());
        TopLoc_Location loc;
        const Handle(Poly_Triangulation) tri = BRep_Tool::Triangulation(face, loc);
        if (tri.IsNull())
            continue;
        const gp_Trsf trsf = loc.Transformation();
        const bool reversed = face.Orientation() == TopAbs_REVERSED;
        for (int t = 1; t <= tri->NbTriangles(); ++t) {
            int n1, n2, n3;
            tri->Triangle(t).Get(n1, n2, n3);
            if (reversed)
                std::swap(n2, n3);
            const AcGePoint3d p1 = toPoint(tri->Node(n1).Transformed(trsf));
            const AcGePoint3d p2 = toPoint(tri->Node(n2).Transformed(trsf));
            const AcGePoint3d p3 = toPoint(tri->Node(n3).Transformed(trsf));
            const AcGePoint3d grid[4] = {p1, p2, p3, p3};
            geom.mesh(2, 2, grid, &edgeData);
        }
    }
}

} // namespace

void drawShape(const TopoDS_Shape& shape, AcGiWorldDraw* mode)
{
    if (shape.IsNull() || mode == nullptr)
        return;
    try {
        AcGiWorldGeometry& geom = mode->geometry();
        const double deflection = drawingDeflection(shape);
        TopTools_IndexedMapOfShape edges;
        TopExp::MapShapes(shape, TopAbs_EDGE, edges);
        for (int i = 1; i <= edges.Extent(); ++i)
            drawEdge(TopoDS::Edge(edges(i)), deflection, geom);
        // Proxy graphics keep the outline only: a shaded triangulation would swell every saved
        // record many times over for what a viewer without the class can live without. A drag
        // redraws at every step, so it shows the outline alone too.
        if (mode->regenType() != AcGiRegenType::kAcGiSaveWorldDrawForProxy && !mode->isDragging())
            drawShading(shape, deflection, geom);
    } catch (...) {
        // A shape the modeller cannot draw draws what it managed so far.
    }
}

} // namespace hostbrep
