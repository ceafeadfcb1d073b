// Checks of a body read from a drawing before the modeller works on it. The modeller's reader
// takes the bytes on trust, and its checker, mesher and booleans crash or exhaust memory on a
// body whose bytes were forged: a sub-shape orientation out of range, a shape inside itself,
// absurd bounds or tolerances.
#include <cmath>
#include <cstring>
#include <unordered_set>
#include <BRepBndLib.hxx>
#include <BRep_CurveRepresentation.hxx>
#include <BRep_GCurve.hxx>
#include <BRep_PointRepresentation.hxx>
#include <BRep_TEdge.hxx>
#include <BRep_TFace.hxx>
#include <BRep_TVertex.hxx>
#include <BRep_Tool.hxx>
#include <Geom2d_Curve.hxx>
#include <Geom_Curve.hxx>
#include <Geom_Surface.hxx>
#include <Bnd_Box.hxx>
#include <TopoDS.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS_TShape.hxx>
#include "brep/brepjobs.h"
#include "brep/brepbody.h"
#include "brep/brepstructure.h"

namespace hostbrep {
namespace {

// Far beyond any drawing's size in any unit, well inside what the modeller's arithmetic bears.
constexpr double kMaxCoordinate = 1e9;
// A tolerance this large against the body's size makes every point of it coincide.
constexpr double kMaxRelativeTolerance = 0.1;

// Where a shape keeps its orientation, found once on probes: the value must be read as the
// integer it is, since loading an out-of-range value as the enumeration is itself undefined.
std::size_t orientationOffset()
{
    static const std::size_t offset = [] {
        TopoDS_Shape reversed, internal;
        reversed.Orientation(TopAbs_REVERSED);
        internal.Orientation(TopAbs_INTERNAL);
        for (std::size_t at = 0; at + sizeof(int) <= sizeof(TopoDS_Shape); at += sizeof(int)) {
            int a = 0, b = 0;
            std::memcpy(&a, reinterpret_cast<const char*>(&reversed) + at, sizeof a);
            std::memcpy(&b, reinterpret_cast<const char*>(&internal) + at, sizeof b);
            if (a == TopAbs_REVERSED && b == TopAbs_INTERNAL)
                return at;
        }
        return sizeof(TopoDS_Shape); // not found: every orientation is taken as out of range
    }();
    return offset;
}

bool validOrientation(const TopoDS_Shape& shape)
{
    static_assert(sizeof(TopAbs_Orientation) == sizeof(int), "orientation is read as an int");
    const std::size_t at = orientationOffset();
    if (at >= sizeof(TopoDS_Shape))
        return false;
    int value = -1;
    std::memcpy(&value, reinterpret_cast<const char*>(&shape) + at, sizeof value);
    return value >= TopAbs_FORWARD && value <= TopAbs_EXTERNAL;
}

// Which types a shape of `parent` type may hold (a compound holds anything).
bool mayHold(TopAbs_ShapeEnum parent, TopAbs_ShapeEnum child)
{
    if (parent == TopAbs_COMPOUND)
        return child != TopAbs_SHAPE;
    return child > parent && child < TopAbs_SHAPE;
}

bool locationSound(const TopLoc_Location& loc)
{
    if (loc.IsIdentity())
        return true;
    const gp_Trsf t = loc.Transformation();
    for (int r = 1; r <= 3; ++r)
        for (int c = 1; c <= 4; ++c)
            if (!std::isfinite(t.Value(r, c)) || std::fabs(t.Value(r, c)) > kMaxCoordinate)
                return false;
    return std::isfinite(t.ScaleFactor()) && std::fabs(t.ScaleFactor()) > 1e-9;
}

// Curve parameters are finite (open curves run to +/- 2e100, so no bound beyond that).
bool parameterSound(double t) { return std::isfinite(t); }

// The curves and surfaces the vertices do not pin down (a seam's radius, a surface's axis) give
// numbers at the ends and middle of an edge's range: a figure set to infinity there passes the
// bounds, which come from the vertices and the faces' extents, and makes the mesher ask for
// gigabytes. Only the stored curves are evaluated (nothing projected, which can run away), and
// only on ranges within reason (a curve run out far may overflow where it is sound).
bool finitePoint(const gp_Pnt& p) { return std::isfinite(p.X()) && std::isfinite(p.Y()) && std::isfinite(p.Z()); }

bool representationFinite(const BRep_GCurve& rep)
{
    const double first = rep.First(), last = rep.Last();
    if (std::fabs(first) > kMaxCoordinate || std::fabs(last) > kMaxCoordinate)
        return true;
    for (const double t : {first, 0.5 * (first + last), last}) {
        if (rep.IsCurve3D() && !rep.Curve3D().IsNull() && !finitePoint(rep.Curve3D()->Value(t)))
            return false;
        if (rep.IsCurveOnSurface() && !rep.PCurve().IsNull() && !rep.Surface().IsNull()) {
            const gp_Pnt2d uv = rep.PCurve()->Value(t);
            if (!std::isfinite(uv.X()) || !std::isfinite(uv.Y()))
                return false;
            if (std::fabs(uv.X()) <= kMaxCoordinate && std::fabs(uv.Y()) <= kMaxCoordinate &&
                !finitePoint(rep.Surface()->Value(uv.X(), uv.Y())))
                return false;
        }
    }
    return true;
}

// The geometry a face, edge or vertex refers to is there: the reader leaves a reference to a
// curve or surface it does not have as a null one, on which the checker and mesher crash.
std::string geometryReferenceProblem(const TopoDS_TShape* tshape)
{
    if (const auto* face = dynamic_cast<const BRep_TFace*>(tshape)) {
        if (face->Surface().IsNull())
            return "a face of the body has no surface";
    } else if (const auto* edge = dynamic_cast<const BRep_TEdge*>(tshape)) {
        for (const Handle(BRep_CurveRepresentation) & rep : edge->Curves()) {
            if (rep.IsNull())
                return "an edge of the body has a missing curve";
            if (rep->IsCurveOnSurface() && (rep->PCurve().IsNull() || rep->Surface().IsNull()))
                return "an edge of the body has a missing curve on a face";
            if (rep->IsCurveOnClosedSurface() && rep->PCurve2().IsNull())
                return "an edge of the body has a missing curve on a face";
            if (rep->IsRegularity() && (rep->Surface().IsNull() || rep->Surface2().IsNull()))
                return "an edge of the body has a missing face surface";
            if (const auto* curve = dynamic_cast<const BRep_GCurve*>(rep.get());
                curve != nullptr && !(parameterSound(curve->First()) && parameterSound(curve->Last())))
                return "an edge's parameter range is out of range";
            if (const auto* curve = dynamic_cast<const BRep_GCurve*>(rep.get());
                curve != nullptr && !representationFinite(*curve))
                return "an edge's curve or its face's surface is not a number where the edge runs";
        }
    } else if (const auto* vertex = dynamic_cast<const BRep_TVertex*>(tshape)) {
        for (const Handle(BRep_PointRepresentation) & rep : vertex->Points()) {
            if (rep.IsNull() || !parameterSound(rep->Parameter()) || (rep->IsPointOnCurve() && rep->Curve().IsNull()) ||
                (rep->IsPointOnCurveOnSurface() && (rep->PCurve().IsNull() || rep->Surface().IsNull())) ||
                (rep->IsPointOnSurface() && rep->Surface().IsNull()))
                return "a vertex of the body has a missing curve or surface";
        }
    }
    return std::string();
}

// Walks the shape graph once (a TShape met again is not walked again, so shared sub-shapes cost
// nothing and a shape inside itself is found as a type that may not hold its own kind). The
// graph's size was bounded when the shape was read (brepstructure.h).
std::string topologyProblem(const TopoDS_Shape& root)
{
    if (!validOrientation(root) || !locationSound(root.Location()))
        return "the body's orientation or placement is out of range";
    std::unordered_set<const TopoDS_TShape*> seen;
    std::vector<const TopoDS_TShape*> pending{root.TShape().get()};
    while (!pending.empty()) {
        const TopoDS_TShape* tshape = pending.back();
        pending.pop_back();
        if (tshape == nullptr)
            return "a sub-shape of the body is missing";
        if (!seen.insert(tshape).second)
            continue;
        if (std::string problem = geometryReferenceProblem(tshape); !problem.empty())
            return problem;
        const TopAbs_ShapeEnum type = tshape->ShapeType();
        for (const TopoDS_Shape& child : shapeChildren(*tshape)) {
            if (child.IsNull())
                return "a sub-shape of the body is missing";
            if (!validOrientation(child))
                return "a sub-shape's orientation is out of range";
            if (!mayHold(type, child.TShape()->ShapeType()))
                return "a sub-shape is of a kind its holder cannot hold";
            if (!locationSound(child.Location()))
                return "a sub-shape's placement is out of range";
            pending.push_back(child.TShape().get());
        }
    }
    return std::string();
}

double largestTolerance(const TopoDS_Shape& shape)
{
    double largest = 0.0;
    auto take = [&](double tol) { largest = std::isfinite(tol) && tol >= 0.0 ? std::max(largest, tol) : HUGE_VAL; };
    for (TopExp_Explorer ex(shape, TopAbs_VERTEX); ex.More(); ex.Next())
        take(BRep_Tool::Tolerance(TopoDS::Vertex(ex.Current())));
    for (TopExp_Explorer ex(shape, TopAbs_EDGE); ex.More(); ex.Next())
        take(BRep_Tool::Tolerance(TopoDS::Edge(ex.Current())));
    for (TopExp_Explorer ex(shape, TopAbs_FACE); ex.More(); ex.Next())
        take(BRep_Tool::Tolerance(TopoDS::Face(ex.Current())));
    return largest;
}

std::string geometryProblem(const TopoDS_Shape& shape)
{
    for (TopExp_Explorer ex(shape, TopAbs_VERTEX); ex.More(); ex.Next()) {
        const gp_Pnt p = BRep_Tool::Pnt(TopoDS::Vertex(ex.Current()));
        for (const double c : {p.X(), p.Y(), p.Z()})
            if (!std::isfinite(c) || std::fabs(c) > kMaxCoordinate)
                return "the body's bounds are out of range";
    }
    Bnd_Box box;
    BRepBndLib::Add(shape, box, Standard_False);
    if (box.IsVoid())
        return "the body has no extent";
    double x0, y0, z0, x1, y1, z1;
    box.Get(x0, y0, z0, x1, y1, z1);
    for (const double c : {x0, y0, z0, x1, y1, z1})
        if (!std::isfinite(c) || std::fabs(c) > 2 * kMaxCoordinate)
            return "the body's bounds are out of range";
    const double size = std::sqrt((x1 - x0) * (x1 - x0) + (y1 - y0) * (y1 - y0) + (z1 - z0) * (z1 - z0));
    if (!(size > 0.0))
        return "the body has no extent";
    if (!(largestTolerance(shape) <= kMaxRelativeTolerance * size))
        return "the body's tolerances are out of range";
    return std::string();
}

} // namespace

HostResult vetShape(const HostBody& body)
{
    const auto unsound = [](std::string why) { return hostFailure(Acad::eGeneralModelingFailure, std::move(why)); };
    const TopoDS_Shape& shape = body.shape();
    if (shape.IsNull())
        return unsound("the body is empty");
    try {
        std::string problem = topologyProblem(shape);
        if (problem.empty())
            problem = geometryProblem(shape);
        if (problem.empty() && !isValidBody(body))
            problem = "the body fails the modeller's validity check";
        return problem.empty() ? HostResult() : unsound(std::move(problem));
    } catch (...) {
        return unsound("the modeller cannot check the body");
    }
}

} // namespace hostbrep

bool HostBody::usable() const
{
    shape(); // bytes kept to be read later are read first; bytes that do not read leave it unusable
    if (m_check == Check::kUnchecked) {
        m_problem = hostbrep::vetShape(*this);
        m_check = m_problem.ok() ? Check::kSound : Check::kUnsound;
        if (m_check == Check::kSound)
            m_validity = Check::kSound; // the checks end with the validity check
    }
    return m_check == Check::kSound && !shape().IsNull();
}
