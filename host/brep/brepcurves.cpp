// Host curves into modeller edges and wires: what regions are made from and sweeps run along.
#include <cmath>
#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepBuilderAPI_MakeWire.hxx>
#include <BRep_Tool.hxx>
#include <GC_MakeArcOfCircle.hxx>
#include <GC_MakeArcOfEllipse.hxx>
#include <GeomAPI_Interpolate.hxx>
#include <Geom_BSplineCurve.hxx>
#include <ShapeAnalysis_FreeBounds.hxx>
#include <TColgp_HArray1OfPnt.hxx>
#include <TopExp.hxx>
#include <TopTools_HSequenceOfShape.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Vertex.hxx>
#include <gp_Circ.hxx>
#include <gp_Elips.hxx>
#include "brep/brepbody.h"

namespace hostbrep {
namespace {

// Curve ends closer than this are one point when loops are chained.
constexpr double kJoinTolerance = 1e-6;
// Passed to getSamplePoints for curves with no conversion of their own and for splines whose
// interpolation fails; the chords between the samples become the edges.
constexpr int kSamplesOfOtherCurves = 64;

gp_Pnt toPnt(const AcGePoint3d& p) { return gp_Pnt(p.x, p.y, p.z); }
// gp_Dir normalises its vector and raises on zero length, so callers test the vector first.
gp_Dir toDir(const AcGeVector3d& v) { return gp_Dir(v.x, v.y, v.z); }

// False means the piece was too short and `edges` is unchanged. Only a plain line treats that as
// an error; polygons, polylines and arcs pass over it.
bool addSegment(const AcGePoint3d& a, const AcGePoint3d& b, std::vector<TopoDS_Edge>& edges)
{
    if (a.distanceTo(b) <= kJoinTolerance)
        return false;
    edges.push_back(BRepBuilderAPI_MakeEdge(toPnt(a), toPnt(b)).Edge());
    return true;
}

void addPolygon(const AcGePoint3dArray& pts, std::vector<TopoDS_Edge>& edges)
{
    for (int i = 0; i + 1 < pts.length(); ++i)
        addSegment(pts[i], pts[i + 1], edges);
}

// An arc through its start, middle and end points (what a bulge stands for).
void addArc(const AcGeCircArc3d& arc, std::vector<TopoDS_Edge>& edges)
{
    const AcGePoint3d s = arc.startPoint();
    const AcGePoint3d e = arc.endPoint();
    // Start and end alone would fit more than one arc; the point at the middle angle settles
    // which. For angles 0 and 90 degrees it is the point at 45.
    const AcGePoint3d m = arc.evalPoint(0.5 * (arc.startAng() + arc.endAng()));
    // Three points fix a circle only when they are distinct and not in line, so a degenerate arc
    // whose ends lie apart becomes its chord.
    if (arc.isDegenerate() || s.distanceTo(e) <= kJoinTolerance) {
        addSegment(s, e, edges);
        return;
    }
    GC_MakeArcOfCircle mk(toPnt(s), toPnt(m), toPnt(e));
    if (mk.IsDone())
        edges.push_back(BRepBuilderAPI_MakeEdge(mk.Value()).Edge());
    else
        addSegment(s, e, edges);
}

Acad::ErrorStatus polylineEdges(const AcDbPolyline* pl, std::vector<TopoDS_Edge>& edges)
{
    const unsigned int n = pl->numVerts();
    if (n < 2)
        return Acad::eDegenerateGeometry;
    // A closed polyline has one more segment, from the last vertex back to the first: with 4
    // vertices, segment 3 runs from 3 to (3 + 1) % 4 = 0, while an open one stops after 3
    // segments.
    const unsigned int segments = pl->isClosed() ? n : n - 1;
    for (unsigned int i = 0; i < segments; ++i) {
        if (pl->segType(i) == AcDbPolyline::kArc) {
            AcGeCircArc3d arc;
            // When the arc cannot be had, control falls through to the straight segment between
            // the same two vertices.
            if (pl->getArcSegAt(i, arc) == Acad::eOk) {
                addArc(arc, edges);
                continue;
            }
        }
        AcGePoint3d a, b;
        if (pl->getPointAt(i, a) != Acad::eOk || pl->getPointAt((i + 1) % n, b) != Acad::eOk)
            return Acad::eInvalidInput;
        // The result is ignored so that coincident vertices are skipped. A polyline whose vertices
        // all coincide therefore answers eOk with no edges, which is why curveWire and closedWires
        // test for an empty list.
        addSegment(a, b, edges);
    }
    return Acad::eOk;
}

Acad::ErrorStatus ellipseEdges(const AcDbEllipse* el, std::vector<TopoDS_Edge>& edges)
{
    const AcGeVector3d major = el->majorAxis();
    const double a = major.length();
    const double b = a * el->radiusRatio();
    if (a <= kJoinTolerance || b <= kJoinTolerance || el->normal().isZeroLength())
        return Acad::eDegenerateGeometry;
    // The major axis becomes the X direction, so parameter 0 of the circle or ellipse lies on it,
    // where the angles are counted from.
    const gp_Ax2 axes(toPnt(el->center()), toDir(el->normal()), toDir(major));
    // The test is relative to the size: at a major radius of 1000 the radii may differ by 0.001
    // and still count as round.
    if (std::fabs(a - b) <= kJoinTolerance * a) {
        // A round ellipse is a circle (the modeller's ellipse needs distinct radii).
        const gp_Circ circ(axes, a);
        if (el->isClosed())
            edges.push_back(BRepBuilderAPI_MakeEdge(circ).Edge());
        else
            edges.push_back(BRepBuilderAPI_MakeEdge(circ, el->startAngle(), el->endAngle()).Edge());
        return Acad::eOk;
    }
    const gp_Elips elips(axes, a, b);
    if (el->isClosed()) {
        edges.push_back(BRepBuilderAPI_MakeEdge(elips).Edge());
        return Acad::eOk;
    }
    // Angles are measured from the major axis; the ellipse's parameter is the eccentric anomaly.
    auto param = [&](double angle) { return std::atan2(a * std::sin(angle), b * std::cos(angle)); };
    // With a = 2 and b = 1, an angle of 45 degrees gives atan2(2, 1), about 63.4 degrees; the
    // ellipse's point at that parameter is (0.894, 0.894), which does lie in the 45 degree
    // direction.
    double t0 = param(el->startAngle());
    double t1 = param(el->endAngle());
    // atan2 answers within half a turn either way, so the end can come out below the start. From
    // 90 to 270 degrees the parameters are 90 and -90, and a full turn added makes the end 270.
    // Equal ends become a whole turn.
    while (t1 <= t0)
        t1 += kAcGeTwoPi;
    edges.push_back(BRepBuilderAPI_MakeEdge(elips, t0, t1).Edge());
    return Acad::eOk;
}

Acad::ErrorStatus splineEdges(const AcDbSpline* sp, std::vector<TopoDS_Edge>& edges)
{
    AcGePoint3dArray fit;
    int degree = 3;
    double tol = 0.0;
    Adesk::Boolean tangents = false;
    AcGeVector3d t0, t1;
    if (sp->getFitData(fit, degree, tol, tangents, t0, t1) != Acad::eOk || fit.length() < 2)
        return Acad::eDegenerateGeometry;
    // Repeated fit points carry no shape; a closed spline repeats its first point at the end.
    AcGePoint3dArray pts;
    // Each point is compared with the last one kept, so neighbours in `pts` are more than the join
    // tolerance apart. The interpolation needs this, as it refuses points that coincide within its
    // own 1e-9.
    for (const AcGePoint3d& p : fit)
        if (pts.isEmpty() || pts.last().distanceTo(p) > kJoinTolerance)
            pts.append(p);
    const bool periodic = pts.length() > 2 && pts.first().distanceTo(pts.last()) <= kJoinTolerance;
    // A periodic interpolation closes the curve by itself, so the repeated end must go: A, B, B,
    // C, A is thinned to A, B, C, A and then interpolated through A, B, C.
    if (periodic)
        pts.removeLast();
    if (pts.length() < 2)
        return Acad::eDegenerateGeometry;
    Handle(TColgp_HArray1OfPnt) arr = new TColgp_HArray1OfPnt(1, pts.length());
    // The modeller's arrays are declared here with bounds from 1, the host's count from 0.
    for (int i = 0; i < pts.length(); ++i)
        arr->SetValue(i + 1, toPnt(pts[i]));
    GeomAPI_Interpolate interp(arr, periodic, 1e-9);
    // End tangents only make sense on an open curve, and a zero vector gives no direction, so both
    // must be usable or neither is loaded. Load has to come before Perform.
    if (tangents && !periodic && !t0.isZeroLength() && !t1.isZeroLength())
        interp.Load(gp_Vec(t0.x, t0.y, t0.z), gp_Vec(t1.x, t1.y, t1.z));
    interp.Perform();
    if (!interp.IsDone()) {
        AcGePoint3dArray samples;
        if (sp->getSamplePoints(kSamplesOfOtherCurves, samples) != Acad::eOk)
            return Acad::eGeneralModelingFailure;
        addPolygon(samples, edges);
        return Acad::eOk;
    }
    edges.push_back(BRepBuilderAPI_MakeEdge(interp.Curve()).Edge());
    return Acad::eOk;
}

} // namespace

Acad::ErrorStatus curveEdges(const AcDbEntity* ent, std::vector<TopoDS_Edge>& edges)
{
    if (ent == nullptr)
        return Acad::eNullEntityPointer;
    if (const AcDbLine* ln = AcDbLine::cast(ent)) {
        if (!addSegment(ln->startPoint(), ln->endPoint(), edges))
            return Acad::eDegenerateGeometry;
        return Acad::eOk;
    }
    if (const AcDbCircle* c = AcDbCircle::cast(ent)) {
        if (c->radius() <= kJoinTolerance || c->normal().isZeroLength())
            return Acad::eDegenerateGeometry;
        edges.push_back(
            BRepBuilderAPI_MakeEdge(gp_Circ(gp_Ax2(toPnt(c->center()), toDir(c->normal())), c->radius())).Edge());
        return Acad::eOk;
    }
    if (const AcDbArc* arc = AcDbArc::cast(ent)) {
        if (arc->radius() <= kJoinTolerance || arc->normal().isZeroLength())
            return Acad::eDegenerateGeometry;
        addArc(arc->getArc(), edges);
        return Acad::eOk;
    }
    if (const AcDbEllipse* el = AcDbEllipse::cast(ent))
        return ellipseEdges(el, edges);
    if (const AcDbPolyline* pl = AcDbPolyline::cast(ent))
        return polylineEdges(pl, edges);
    if (const AcDbSpline* sp = AcDbSpline::cast(ent))
        return splineEdges(sp, edges);
    if (const AcDbCurve* cv = AcDbCurve::cast(ent)) {
        AcGePoint3dArray samples;
        if (cv->getSamplePoints(kSamplesOfOtherCurves, samples) != Acad::eOk)
            return Acad::eInvalidInput;
        addPolygon(samples, edges);
        return Acad::eOk;
    }
    return Acad::eNotThatKindOfClass;
}

Acad::ErrorStatus curveWire(const AcDbEntity* curve, TopoDS_Wire& wire)
{
    std::vector<TopoDS_Edge> edges;
    Acad::ErrorStatus es = curveEdges(curve, edges);
    if (es != Acad::eOk)
        return es;
    if (edges.empty())
        return Acad::eDegenerateGeometry;
    BRepBuilderAPI_MakeWire mk;
    // Each edge has to meet the wire built so far, so the order curveEdges gives matters. The
    // state is tested after every edge, and `wire` is assigned only once all have joined.
    for (const TopoDS_Edge& e : edges) {
        mk.Add(e);
        if (!mk.IsDone())
            return Acad::eGeneralModelingFailure;
    }
    wire = mk.Wire();
    return Acad::eOk;
}

Acad::ErrorStatus closedWires(const std::vector<TopoDS_Edge>& edges, std::vector<TopoDS_Wire>& wires)
{
    if (edges.empty())
        return Acad::eDegenerateGeometry;
    Handle(TopTools_HSequenceOfShape) in = new TopTools_HSequenceOfShape;
    for (const TopoDS_Edge& e : edges)
        in->Append(TopoDS_Shape(e));
    Handle(TopTools_HSequenceOfShape) out;
    // Standard_False joins edges by the distance between their ends, not by shared vertices: each
    // edge was made on its own and has vertices of its own, so even touching edges share none.
    ShapeAnalysis_FreeBounds::ConnectEdgesToWires(in, kJoinTolerance, Standard_False, out);
    std::vector<TopoDS_Wire> found;
    // The sequence counts from 1, and its handle may be null when nothing was connected.
    for (int i = 1; !out.IsNull() && i <= out->Length(); ++i) {
        const TopoDS_Wire w = TopoDS::Wire(out->Value(i));
        TopoDS_Vertex first, last;
        TopExp::Vertices(w, first, last);
        // A closed wire begins and ends in the same vertex. One open chain fails the whole call,
        // even when other loops closed.
        if (first.IsNull() || !first.IsSame(last))
            return Acad::eNotClosed;
        found.push_back(w);
    }
    if (found.empty())
        return Acad::eNotClosed;
    // Loops are collected in `found` first, so a failure leaves the caller's `wires` untouched.
    wires.insert(wires.end(), found.begin(), found.end());
    return Acad::eOk;
}

} // namespace hostbrep
