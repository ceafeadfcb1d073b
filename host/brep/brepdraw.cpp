// Drawing of bodies: edges as lines, arcs, circles and sampled polylines; faces as a shaded
// triangulation, one shell per face, whose own edges stay hidden, so outlines show only the
// body's real edges. The
// drawing is made once per shape and kept with the body; redraws replay it.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <utility>
#include <Message_ProgressIndicator.hxx>
#include <BRepAdaptor_Curve.hxx>
#include <BRepAdaptor_Surface.hxx>
#include <BRepMesh_IncrementalMesh.hxx>
#include <BRepTools.hxx>
#include <BRep_Tool.hxx>
#include <GCPnts_TangentialDeflection.hxx>
#include <Geom_BSplineSurface.hxx>
#include <Poly_Triangulation.hxx>
#include <TopExp.hxx>
#include <TopExp_Explorer.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Face.hxx>
#include <gp_Circ.hxx>
#include "brep/brepbody.h"
#include "brep/brepjobs.h"
#include "brep/brepmemory.h"
#include "gi/gi.h"
#include "gi/girecord.h"

namespace hostbrep {
namespace {

const char kCannotMesh[] = "the modeller cannot mesh the body";

AcGePoint3d toPoint(const gp_Pnt& p) { return AcGePoint3d(p.X(), p.Y(), p.Z()); }
AcGeVector3d toVector(const gp_Dir& d) { return AcGeVector3d(d.X(), d.Y(), d.Z()); }

// Points of one sampled edge (a curve sampled at the deflection below needs far fewer).
constexpr int kMaxEdgePoints = 1 << 16;

// Stops the mesher once its time is up, or once the process's memory nears the bound in force
// (brepmemory.h; looked at every millisecond). It asks between faces and steps.
class MeshDeadline : public Message_ProgressIndicator {
public:
    explicit MeshDeadline(std::chrono::milliseconds time) : m_end(std::chrono::steady_clock::now() + time) {}
    Standard_Boolean UserBreak() override
    {
        const auto now = std::chrono::steady_clock::now();
        if (!m_pastMemory && now >= m_nextMemoryLook) {
            m_nextMemoryLook = now + std::chrono::milliseconds(1);
            m_pastMemory = residentPastCeiling();
        }
        return m_pastMemory || now > m_end;
    }
    void Show(const Message_ProgressScope&, const Standard_Boolean) override {}
    bool pastMemory() const { return m_pastMemory; }

private:
    std::chrono::steady_clock::time_point m_end;
    std::chrono::steady_clock::time_point m_nextMemoryLook;
    bool m_pastMemory = false;
};

// Knot cells of a spline face within its bounds past which it is not meshed. The mesher's first
// triangulation of such a face starts from a node at every knot crossing and asks for no break
// until it is done: about 3 KB a cell (a flat 300 x 300-pole face: 230 MB), more than the memory
// bound of work on a body allows a face of this many cells.
constexpr double kMaxFaceKnotCells = 1 << 13;

// Knots of `knots` strictly inside (first, last), plus one: the spans the face covers.
int spansWithin(const TColStd_Array1OfReal& knots, double first, double last)
{
    int spans = 1;
    for (int i = knots.Lower(); i <= knots.Upper(); ++i)
        if (knots(i) > first && knots(i) < last)
            ++spans;
    return spans;
}

bool faceGridTooLarge(const TopoDS_Shape& shape)
{
    for (TopExp_Explorer ex(shape, TopAbs_FACE); ex.More(); ex.Next()) {
        const TopoDS_Face& face = TopoDS::Face(ex.Current());
        const BRepAdaptor_Surface surface(face, Standard_False);
        if (surface.GetType() != GeomAbs_BSplineSurface)
            continue;
        const Handle(Geom_BSplineSurface) spline = surface.BSpline();
        double u1 = 0.0, u2 = 0.0, v1 = 0.0, v2 = 0.0;
        BRepTools::UVBounds(face, u1, u2, v1, v2);
        const double cells = double(spansWithin(spline->UKnots(), u1, u2)) * spansWithin(spline->VKnots(), v1, v2);
        if (cells > kMaxFaceKnotCells)
            return true;
    }
    return false;
}

void addEdge(const TopoDS_Edge& edge, double deflection, HostBodyDisplay& display)
{
    if (BRep_Tool::Degenerated(edge))
        return;
    BRepAdaptor_Curve curve(edge);
    const double f = curve.FirstParameter();
    const double l = curve.LastParameter();
    HostBodyDisplay::Edge e;
    switch (curve.GetType()) {
    case GeomAbs_Line:
        e.first = display.points.size();
        e.count = 2;
        display.points.push_back(toPoint(curve.Value(f)));
        display.points.push_back(toPoint(curve.Value(l)));
        break;
    case GeomAbs_Circle: {
        const gp_Circ circ = curve.Circle();
        e.centre = toPoint(circ.Location());
        e.radius = circ.Radius();
        e.normal = toVector(circ.Axis().Direction());
        if (l - f >= kAcGeTwoPi - 1e-9) {
            e.kind = HostBodyDisplay::Edge::kCircle;
        } else {
            e.kind = HostBodyDisplay::Edge::kArc;
            e.start = (toPoint(curve.Value(f)) - e.centre).normal();
            e.sweep = l - f;
        }
        break;
    }
    default: {
        GCPnts_TangentialDeflection sampler(curve, f, l, 0.2, deflection);
        if (sampler.NbPoints() < 2 || sampler.NbPoints() > kMaxEdgePoints)
            return;
        e.first = display.points.size();
        e.count = static_cast<std::size_t>(sampler.NbPoints());
        for (int i = 1; i <= sampler.NbPoints(); ++i)
            display.points.push_back(toPoint(sampler.Value(i)));
        break;
    }
    }
    display.edges.push_back(e);
}

// Meshes the shape within `time` and the cap on triangles (and, under a memory bound, within the
// bound counted over the whole process); the values are how it ended and the corners of the
// triangles, each turned the way its face faces.
Acad::ErrorStatus meshValues(const TopoDS_Shape& shape, double deflection, std::chrono::milliseconds time,
                             std::vector<double>& values)
{
    const WholeProcessBound memory;
    values = {static_cast<double>(MeshEnd::kMeshed)};
    IMeshTools_Parameters params;
    params.Deflection = deflection;
    params.Angle = 0.35;
    params.Relative = Standard_False;
    params.InParallel = Standard_False;
    Handle(MeshDeadline) deadline = new MeshDeadline(time);
    BRepMesh_IncrementalMesh mesher(shape, params, deadline->Start());
    if (deadline->pastMemory()) {
        values.front() = static_cast<double>(MeshEnd::kTooManyTriangles);
        return Acad::eOk;
    }
    if (deadline->UserBreak()) {
        values.front() = static_cast<double>(MeshEnd::kOutOfTime);
        return Acad::eOk;
    }
    // A face the mesher left without triangles failed (it says nothing when an allocation fails
    // at the bound): the body is not drawn half shaded.
    std::size_t count = 0;
    for (TopExp_Explorer ex(shape, TopAbs_FACE); ex.More(); ex.Next()) {
        TopLoc_Location loc;
        const Handle(Poly_Triangulation) tri = BRep_Tool::Triangulation(TopoDS::Face(ex.Current()), loc);
        if (tri.IsNull())
            return Acad::eGeneralModelingFailure;
        count += static_cast<std::size_t>(tri->NbTriangles());
    }
    if (count > kMaxShadingTriangles) {
        values.front() = static_cast<double>(MeshEnd::kTooManyTriangles);
        return Acad::eOk;
    }
    // Per face the nodes its triangles use, in the triangulation's order, then the triangles.
    std::vector<int> number;
    for (TopExp_Explorer ex(shape, TopAbs_FACE); ex.More(); ex.Next()) {
        const TopoDS_Face face = TopoDS::Face(ex.Current());
        TopLoc_Location loc;
        const Handle(Poly_Triangulation) tri = BRep_Tool::Triangulation(face, loc);
        if (tri.IsNull() || tri->NbTriangles() == 0)
            continue;
        number.assign(static_cast<std::size_t>(tri->NbNodes()) + 1, -1);
        for (int t = 1; t <= tri->NbTriangles(); ++t) {
            int n[3];
            tri->Triangle(t).Get(n[0], n[1], n[2]);
            for (const int node : n)
                number[static_cast<std::size_t>(node)] = 0;
        }
        int used = 0;
        for (int node = 1; node <= tri->NbNodes(); ++node)
            if (number[static_cast<std::size_t>(node)] == 0)
                number[static_cast<std::size_t>(node)] = used++;
        values.insert(values.end(), {static_cast<double>(used), static_cast<double>(tri->NbTriangles())});
        const gp_Trsf trsf = loc.Transformation();
        for (int node = 1; node <= tri->NbNodes(); ++node)
            if (number[static_cast<std::size_t>(node)] >= 0) {
                const gp_Pnt p = tri->Node(node).Transformed(trsf);
                values.insert(values.end(), {p.X(), p.Y(), p.Z()});
            }
        const bool reversed = face.Orientation() == TopAbs_REVERSED;
        for (int t = 1; t <= tri->NbTriangles(); ++t) {
            int n1, n2, n3;
            tri->Triangle(t).Get(n1, n2, n3);
            if (reversed)
                std::swap(n2, n3);
            for (const int node : {n1, n2, n3})
                values.push_back(static_cast<double>(number[static_cast<std::size_t>(node)]));
        }
    }
    return Acad::eOk;
}

// Reads the shading values (shadingValues) into shells; false when they do not hold together
// (they come back from another process).
bool readShading(const std::vector<double>& values, HostBodyDisplay& display)
{
    std::size_t at = 1;
    std::size_t largest = 0;
    const auto count = [&](double v, std::size_t& n) {
        if (!(v >= 0.0 && v <= double(3 * kMaxShadingTriangles)) || v != std::floor(v))
            return false;
        n = static_cast<std::size_t>(v);
        return true;
    };
    while (at < values.size()) {
        std::size_t points = 0, triangles = 0;
        if (values.size() - at < 2 || !count(values[at], points) || !count(values[at + 1], triangles) ||
            triangles == 0 || values.size() - at - 2 < 3 * (points + triangles))
            return false;
        at += 2;
        HostBodyDisplay::ShadedFace face;
        face.firstPoint = display.shadingPoints.size();
        face.pointCount = points;
        face.firstIndex = display.shadingFaceList.size();
        face.indexCount = 4 * triangles;
        for (std::size_t i = 0; i < points; ++i, at += 3)
            display.shadingPoints.emplace_back(values[at], values[at + 1], values[at + 2]);
        for (std::size_t t = 0; t < triangles; ++t) {
            display.shadingFaceList.push_back(3);
            for (int k = 0; k < 3; ++k, ++at) {
                std::size_t index = 0;
                if (!count(values[at], index) || index >= points)
                    return false;
                display.shadingFaceList.push_back(static_cast<Adesk::Int32>(index));
            }
        }
        largest = std::max(largest, 3 * triangles);
        display.shadedFaces.push_back(face);
    }
    display.hiddenEdges.assign(largest, AcGi::kAcGiInvisible);
    return true;
}

// The shading of a body, as a job (brepjobs.h): past its bounds the body is drawn as its edges,
// with the reason.
void addShading(const HostBody& body, HostBodyDisplay& display)
{
    ModellerJob job;
    job.body = BodyJob::kShading;
    job.bodies = {&body};
    const ModellerResult result = runModellerJob(job);
    if (result.result.failed()) {
        display.problem = result.result;
        return;
    }
    if (!readShading(result.values, display))
        display.problem = hostFailure(Acad::eGeneralModelingFailure, kCannotMesh);
}

void drawEdges(const HostBodyDisplay& display, AcGiWorldGeometry& geom)
{
    for (const HostBodyDisplay::Edge& e : display.edges) {
        switch (e.kind) {
        case HostBodyDisplay::Edge::kPolyline:
            geom.polyline(static_cast<Adesk::UInt32>(e.count), display.points.data() + e.first);
            break;
        case HostBodyDisplay::Edge::kCircle:
            geom.circle(e.centre, e.radius, e.normal);
            break;
        case HostBodyDisplay::Edge::kArc:
            geom.circularArc(e.centre, e.radius, e.normal, e.start, e.sweep);
            break;
        }
    }
}

// One shell per face, its edges hidden: the body's own edges are drawn as such.
void drawShading(const HostBodyDisplay& display, AcGiWorldGeometry& geom)
{
    AcGiEdgeData edgeData;
    edgeData.setVisibility(const_cast<Adesk::UInt8*>(display.hiddenEdges.data()));
    for (const HostBodyDisplay::ShadedFace& face : display.shadedFaces)
        geom.shell(static_cast<Adesk::UInt32>(face.pointCount), display.shadingPoints.data() + face.firstPoint,
                   static_cast<Adesk::UInt32>(face.indexCount), display.shadingFaceList.data() + face.firstIndex,
                   &edgeData);
}

} // namespace

// Chordal deviation used for sampled edges and for the shading: a fixed part of the body's size.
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
    HostBodyDisplay one;
    addEdge(edge, deflection, one);
    drawEdges(one, geom);
}

void makeDisplay(const TopoDS_Shape& shape, HostBodyDisplay& display)
{
    display = HostBodyDisplay();
    if (shape.IsNull())
        return;
    try {
        const double deflection = drawingDeflection(shape);
        TopTools_IndexedMapOfShape edges;
        TopExp::MapShapes(shape, TopAbs_EDGE, edges);
        for (int i = 1; i <= edges.Extent(); ++i)
            addEdge(TopoDS::Edge(edges(i)), deflection, display);
    } catch (...) {
        // What the modeller could not draw is left out; the edges drawn so far stay.
        display.problem = hostFailure(Acad::eGeneralModelingFailure, kCannotMesh);
        display.shaded = true; // nothing more to try
    }
}

Acad::ErrorStatus shadingValues(const TopoDS_Shape& shape, std::chrono::milliseconds time, std::vector<double>& values)
{
    if (shape.IsNull())
        return Acad::eGeneralModelingFailure;
    if (faceGridTooLarge(shape)) {
        values = {static_cast<double>(MeshEnd::kTooManyTriangles)};
        return Acad::eOk;
    }
    return meshValues(shape, drawingDeflection(shape), time, values);
}

void addDisplayShading(const HostBody& body, HostBodyDisplay& display)
{
    if (display.shaded)
        return;
    display.shaded = true;
    if (body.shape().IsNull())
        return;
    try {
        addShading(body, display);
    } catch (...) {
        display.problem = hostFailure(Acad::eGeneralModelingFailure, kCannotMesh);
    }
    if (display.problem.failed()) {
        display.shadedFaces = {};
        display.shadingPoints = {};
        display.shadingFaceList = {};
        display.hiddenEdges = {};
    }
}

HostResult bodyProblem(const HostBody* body)
{
    if (body == nullptr || body->isNull())
        return HostResult();
    const HostBodyDisplay* display = body->display(true);
    return display != nullptr ? display->problem : body->problem();
}

void drawBody(const HostBody* body, AcGiWorldDraw* mode, const AcDbEntity* entity)
{
    if (body == nullptr || body->isNull() || mode == nullptr)
        return;
    // Proxy graphics keep the outline only: a shaded triangulation would swell every saved
    // record many times over for what a viewer without the class can live without. A drag
    // redraws at every step, so it shows the outline alone too. Neither meshes the body.
    const bool shaded = mode->regenType() != AcGiRegenType::kAcGiSaveWorldDrawForProxy && !mode->isDragging();
    const HostBodyDisplay* display = body->display(shaded);
    if (display == nullptr) {
        body->drawFileGraphics(mode, entity->colorIndex(), entity->layer());
        return;
    }
    AcGiWorldGeometry& geom = mode->geometry();
    drawEdges(*display, geom);
    if (shaded)
        drawShading(*display, geom);
}

} // namespace hostbrep

const HostBodyDisplay* HostBody::display(bool shaded) const
{
    if (!usable())
        return nullptr;
    if (!m_display) {
        auto made = std::make_shared<HostBodyDisplay>();
        hostbrep::makeDisplay(shape(), *made);
        m_display = std::move(made);
    }
    if (shaded && !m_display->shaded) {
        auto made = std::make_shared<HostBodyDisplay>(*m_display);
        hostbrep::addDisplayShading(*this, *made);
        m_display = std::move(made);
    }
    return m_display.get();
}

void HostBody::keepFileGraphics(std::vector<Adesk::UInt8>& graphics, Adesk::UInt16 color, const ACHAR* layer)
{
    m_fileGraphics = std::move(graphics);
    m_fileColor = color;
    m_fileLayer = layer != nullptr ? layer : u"";
}

void HostBody::drawFileGraphics(AcGiWorldDraw* mode, Adesk::UInt16 color, const ACHAR* layer) const
{
    std::vector<HostPrimitive> prims;
    if (!m_fileGraphics.empty() && hostReadRecording(m_fileGraphics, prims).ok())
        hostDrawRecording(prims, mode, m_fileColor, color, m_fileLayer, layer);
}
