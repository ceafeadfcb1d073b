// Drawing of bodies: edges as lines, arcs, circles and sampled polylines; faces as a shaded
// triangulation whose own edges stay hidden, so outlines show only the body's real edges. The
// drawing is made once per shape and kept with the body; redraws replay it.
#include <chrono>
#include <cmath>
#include <Message_ProgressIndicator.hxx>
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
#include "brep/brepjobs.h"
#include "gi/gi.h"
#include "gi/girecord.h"

namespace hostbrep {
namespace {

AcGePoint3d toPoint(const gp_Pnt& p) { return AcGePoint3d(p.X(), p.Y(), p.Z()); }
AcGeVector3d toVector(const gp_Dir& d) { return AcGeVector3d(d.X(), d.Y(), d.Z()); }

// Points of one sampled edge (a curve sampled at the deflection below needs far fewer).
constexpr int kMaxEdgePoints = 1 << 16;

// Stops the mesher once its time is up (it asks between faces and steps).
class MeshDeadline : public Message_ProgressIndicator {
public:
    explicit MeshDeadline(std::chrono::milliseconds time) : m_end(std::chrono::steady_clock::now() + time) {}
    Standard_Boolean UserBreak() override { return std::chrono::steady_clock::now() > m_end; }
    void Show(const Message_ProgressScope&, const Standard_Boolean) override {}

private:
    std::chrono::steady_clock::time_point m_end;
};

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

// Meshes the shape within `time` and the cap on triangles; the values are how it ended and the
// corners of the triangles, each turned the way its face faces.
Acad::ErrorStatus meshValues(const TopoDS_Shape& shape, double deflection, std::chrono::milliseconds time,
                             std::vector<double>& values)
{
    values = {static_cast<double>(MeshEnd::kMeshed)};
    IMeshTools_Parameters params;
    params.Deflection = deflection;
    params.Angle = 0.35;
    params.Relative = Standard_False;
    params.InParallel = Standard_False;
    Handle(MeshDeadline) deadline = new MeshDeadline(time);
    BRepMesh_IncrementalMesh mesher(shape, params, deadline->Start());
    if (deadline->UserBreak()) {
        values.front() = static_cast<double>(MeshEnd::kOutOfTime);
        return Acad::eOk;
    }
    std::size_t count = 0;
    for (TopExp_Explorer ex(shape, TopAbs_FACE); ex.More(); ex.Next()) {
        TopLoc_Location loc;
        const Handle(Poly_Triangulation) tri = BRep_Tool::Triangulation(TopoDS::Face(ex.Current()), loc);
        if (!tri.IsNull())
            count += static_cast<std::size_t>(tri->NbTriangles());
    }
    if (count > kMaxShadingTriangles) {
        values.front() = static_cast<double>(MeshEnd::kTooManyTriangles);
        return Acad::eOk;
    }
    values.reserve(1 + 9 * count);
    shapeTriangles(shape, [&](const gp_Pnt& a, const gp_Pnt& b, const gp_Pnt& c) {
        for (const gp_Pnt* p : {&a, &b, &c})
            values.insert(values.end(), {p->X(), p->Y(), p->Z()});
    });
    return Acad::eOk;
}

// The shading of a body, as a job (brepjobs.h): past its bounds the body is drawn as its edges,
// with the reason.
void addShading(const HostBody& body, HostBodyDisplay& display)
{
    ModellerJob job;
    job.body = BodyJob::kShading;
    job.bodies = {&body};
    const ModellerResult result = runModellerJob(job);
    if (!result.detail.empty()) {
        display.problem = result.detail;
        return;
    }
    const std::vector<double>& values = result.values;
    display.triangles.reserve((values.size() - 1) / 3);
    for (std::size_t i = 1; i + 2 < values.size(); i += 3)
        display.triangles.emplace_back(values[i], values[i + 1], values[i + 2]);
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

// Each triangle as a 2 x 2 mesh whose last two vertices coincide (a triangular face), with all
// four mesh edges hidden.
void drawShading(const HostBodyDisplay& display, AcGiWorldGeometry& geom)
{
    Adesk::UInt8 hidden[4] = {AcGi::kAcGiInvisible, AcGi::kAcGiInvisible, AcGi::kAcGiInvisible, AcGi::kAcGiInvisible};
    AcGiEdgeData edgeData;
    edgeData.setVisibility(hidden);
    for (std::size_t i = 0; i + 2 < display.triangles.size(); i += 3) {
        const AcGePoint3d grid[4] = {display.triangles[i], display.triangles[i + 1], display.triangles[i + 2],
                                     display.triangles[i + 2]};
        geom.mesh(2, 2, grid, &edgeData);
    }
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
        display.problem = "the modeller cannot mesh the body";
        display.shaded = true; // nothing more to try
    }
}

Acad::ErrorStatus shadingValues(const TopoDS_Shape& shape, std::chrono::milliseconds time, std::vector<double>& values)
{
    if (shape.IsNull())
        return Acad::eGeneralModelingFailure;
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
        display.problem = "the modeller cannot mesh the body";
    }
    if (!display.problem.empty())
        display.triangles = std::vector<AcGePoint3d>();
}

std::string bodyProblem(const HostBody* body)
{
    if (body == nullptr || body->isNull())
        return std::string();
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
    std::string error;
    if (!m_fileGraphics.empty() && hostReadRecording(m_fileGraphics, prims, error))
        hostDrawRecording(prims, mode, m_fileColor, color, m_fileLayer, layer);
}
