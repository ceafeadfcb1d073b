// The modeller's body behind solids, regions and surfaces, and the shape routines the three
// entity classes share. Private to host/brep: the only place Open CASCADE types meet host types.
#pragma once
#include <chrono>
#include <cstddef>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <vector>
#include <Standard_Failure.hxx>
#include <gp_Dir.hxx>
#include <gp_Pnt.hxx>
#include <gp_Vec.hxx>
#include <TopoDS_Edge.hxx>
#include <TopoDS_Face.hxx>
#include <TopoDS_Shape.hxx>
#include <TopoDS_Wire.hxx>
#include "brep/dbsol3d.h"
#include "gi/gi.h"
#include "rx/hostresult.h"

class BRepAlgoAPI_BooleanOperation;
namespace hostbrep {
struct HostBodyTrial;
}

// What a body draws, made once per shape: its edges and its shading, one shell per face of the
// body (brepdraw.cpp).
struct HostBodyDisplay {
    struct Edge {
        enum Kind { kPolyline, kCircle, kArc } kind = kPolyline;
        std::size_t first = 0, count = 0; // polyline: its points in `points`
        AcGePoint3d centre;
        double radius = 0.0;
        AcGeVector3d normal, start;
        double sweep = 0.0;
    };
    std::vector<Edge> edges;
    std::vector<AcGePoint3d> points;
    // A face's shell: its vertices in `shadingPoints`, its face list (3 and three indices into
    // those vertices per triangle, turned the way the face faces) in `shadingFaceList`.
    struct ShadedFace {
        std::size_t firstPoint = 0, pointCount = 0;
        std::size_t firstIndex = 0, indexCount = 0;
    };
    std::vector<ShadedFace> shadedFaces;
    std::vector<AcGePoint3d> shadingPoints;
    std::vector<Adesk::Int32> shadingFaceList;
    std::vector<Adesk::UInt8> hiddenEdges; // all hidden, as many as the largest shell has edges
    bool shaded = false;                   // whether the shading was made (or tried)
    HostResult problem;                    // why the shading was left out, if it was
};

class HostBody {
public:
    HostBody() = default;
    explicit HostBody(const TopoDS_Shape& shape) : m_shape(shape) {}
    const TopoDS_Shape& shape() const
    {
        if (m_unread)
            readShape();
        return m_shape;
    }
    // A shape the modeller made.
    void setShape(const TopoDS_Shape& shape)
    {
        m_shape = shape;
        m_unread = false;
        m_filed.clear();
        m_check = Check::kSound;
        shapeChanged();
    }
    // A body that holds bytes is not empty, even before they are read.
    bool isNull() const { return m_shape.IsNull() && m_filed.empty(); }

    // The bytes the body was read from, written back while the shape is unchanged: writing the
    // shape again would not always give the same bytes (a zero can come back as minus zero).
    const std::vector<char>& filedBytes() const { return m_filed; }
    // Becomes the shape its own bytes read back as, so that drawing and later saves give the same
    // result whether or not the drawing was saved and read back in between.
    void setFiled(const TopoDS_Shape& shape, std::vector<char> bytes)
    {
        m_shape = shape;
        m_unread = false;
        m_filed = std::move(bytes);
        shapeChanged();
    }
    // A shape read from a drawing: the modeller's reader, checker and mesher trust their input,
    // so it is checked (brepvet.cpp) before the modeller first works on it.
    void setRead(const TopoDS_Shape& shape, std::vector<char> bytes)
    {
        setFiled(shape, std::move(bytes));
        m_check = Check::kUnchecked;
        m_fromOutside = true;
    }
    // The same for bytes the modeller's reader was seen to finish on (in the body worker), or is
    // being tried on (`trial`, while a drawing opens): they are read when the shape is first asked
    // for, so that opening, listing the drawing's entities and saving it unchanged do not pay for
    // reading every body.
    void setReadLater(std::vector<char> bytes, std::shared_ptr<const hostbrep::HostBodyTrial> trial = nullptr)
    {
        setRead(TopoDS_Shape(), std::move(bytes));
        m_unread = !m_filed.empty();
        m_trial = std::move(trial);
    }
    // Whether the modeller may work on the body (checked once); why not, as a failure.
    bool usable() const;
    const HostResult& problem() const { return m_problem; }
    // The modeller's validity check of the shape, once per shape; apart (brepapart.h) for a body
    // from outside.
    bool valid() const;
    // Whether the body was read from bytes (a drawing file, or a clone, which copies through
    // filing) or made from such a body: the modeller's steps on it run apart (brepapart.h).
    bool fromOutside() const { return m_fromOutside; }
    void setFromOutside() { m_fromOutside = true; }
    // A step of the modeller on the body ran out of time or crashed: the body is used no more
    // (it is drawn from the graphics the file kept, and saved as it was read).
    void setUnusable(HostResult problem) const
    {
        m_check = Check::kUnsound;
        m_problem = std::move(problem);
        m_display.reset();
    }

    // Measures of the shape; on a body from outside they are taken apart (brepapart.h).
    // Volume and centroid, integrated once per shape.
    bool massProps(double& volume, AcGePoint3d& centroid) const;
    // The volume alone: integrated as massProps does, unless the step that made the shape kept
    // the volume its own check integrated.
    bool volume(double& volume) const;
    // The step that made the shape integrated its volume accurately already (a sweep's or
    // revolve's check on planes and cylinders); any change of the shape drops it.
    void keepMadeVolume(double volume) const
    {
        m_madeVolume = volume;
        m_hasMadeVolume = true;
    }
    bool hasMadeVolume() const { return m_hasMadeVolume; }
    // Area and centre of the first face (a region's profile), integrated once per shape.
    bool faceProps(double& area, gp_Pnt& centre) const;
    // The same, integrated before on the face of a loop of the same bytes (makeRegionFace).
    void keepFaceProps(double area, const gp_Pnt& centre) const
    {
        m_faceArea = area;
        m_faceCentre = centre;
        m_hasFaceProps = true;
    }
    // A caller that has just run the validity check on the shape says so.
    void setCheckedValid() const { m_validity = Check::kSound; }
    // Area of all faces (measured each time: it is asked for seldom).
    bool area(double& area) const;
    // Bounds, once per shape.
    bool extents(AcDbExtents& extents) const;
    // The drawing, made once per shape; null for a body that is not usable. Its edges come first;
    // the shading (meshing the body) is made when a shaded drawing first asks for it.
    const HostBodyDisplay* display(bool shaded) const;

    // The graphics the drawing file kept for the entity, drawn when the body cannot be.
    void keepFileGraphics(std::vector<Adesk::UInt8>& graphics, Adesk::UInt16 color, const ACHAR* layer);
    void drawFileGraphics(AcGiWorldDraw* mode, Adesk::UInt16 color, const ACHAR* layer) const;

private:
    enum class Check { kUnchecked, kSound, kUnsound };
    // Reads the bytes kept by setReadLater; bytes that do not read leave the body unusable.
    void readShape() const;
    void shapeChanged()
    {
        m_validity = Check::kUnchecked;
        m_display.reset();
        m_hasMass = false;
        m_hasMadeVolume = false;
        m_hasFaceProps = false;
        m_hasExtents = false;
    }

    mutable TopoDS_Shape m_shape;
    mutable bool m_unread = false;
    mutable std::shared_ptr<const hostbrep::HostBodyTrial> m_trial;
    std::vector<char> m_filed;
    bool m_fromOutside = false;
    mutable Check m_check = Check::kSound;
    mutable Check m_validity = Check::kUnchecked;
    mutable HostResult m_problem;
    mutable std::shared_ptr<const HostBodyDisplay> m_display;
    mutable bool m_hasMass = false;
    mutable double m_volume = 0.0;
    mutable AcGePoint3d m_centroid;
    mutable bool m_hasMadeVolume = false;
    mutable double m_madeVolume = 0.0;
    mutable bool m_hasFaceProps = false;
    mutable double m_faceArea = 0.0;
    mutable gp_Pnt m_faceCentre;
    mutable bool m_hasExtents = false;
    mutable AcDbExtents m_extents;
    std::vector<Adesk::UInt8> m_fileGraphics;
    Adesk::UInt16 m_fileColor = AcDb::kColorByLayer;
    std::u16string m_fileLayer;
};

namespace hostbrep {

// Runs a modeller step; any exception it raises becomes `failure`, so nothing leaves the host API.
template <typename Step>
Acad::ErrorStatus guarded(Step step, Acad::ErrorStatus failure = Acad::eGeneralModelingFailure)
{
    try {
        return step();
    } catch (const Standard_Failure&) {
        return failure;
    } catch (const std::exception&) {
        return failure;
    } catch (...) {
        return failure;
    }
}

// Curves into edges (lines, arcs, circles, ellipses, polylines with bulges, splines, and any
// other curve through its sample points). Zero-length pieces are left out.
Acad::ErrorStatus curveEdges(const AcDbEntity* curve, std::vector<TopoDS_Edge>& edges);
// A curve as one connected wire (a sweep path).
Acad::ErrorStatus curveWire(const AcDbEntity* curve, TopoDS_Wire& wire);
// Closed loops among the edges; eNotClosed when any edge is left in an open chain.
Acad::ErrorStatus closedWires(const std::vector<TopoDS_Edge>& edges, std::vector<TopoDS_Wire>& wires);

// Profiles and paths: the first face of a shape; a planar face's centre and normal (the normal
// as the face is oriented); where a wire starts and its direction there.
bool firstFace(const TopoDS_Shape& shape, TopoDS_Face& face);
// A face's area and centre by adaptive integration (a sweep is placed at the centre).
void faceIntegral(const TopoDS_Face& face, double& area, gp_Pnt& centre);
bool faceFrame(const TopoDS_Face& face, gp_Pnt& centre, gp_Dir& normal);
// A region body's profile: its first face, centre (kept with the body) and normal.
bool profileFrame(const HostBody& body, TopoDS_Face& face, gp_Pnt& centre, gp_Dir& normal);
// A region's face on a closed planar loop, made here, checked and measured (its area and centre
// kept with the body): eNonPlanarEntity when no plane holds the loop, eDegenerateGeometry when the
// face is not valid. A loop of the same bytes as one made before takes that one's face and answers
// (brepfacemeasures.cpp).
Acad::ErrorStatus makeRegionFace(const TopoDS_Wire& wire, std::unique_ptr<HostBody>& body, double& area);
bool wireStart(const TopoDS_Wire& wire, gp_Pnt& start, gp_Vec& tangent);

// Whether a body read from outside may reach the modeller (brepvet.cpp): eGeneralModelingFailure
// when its topology is malformed, its bounds or tolerances are absurd, or it fails the modeller's
// validity check, saying which.
HostResult vetShape(const HostBody& body);

// A shape holding solids as the body of a solid: one solid is kept bare, several in a compound.
// False when it holds none.
bool solidResult(const TopoDS_Shape& shape, TopoDS_Shape& result);
// Runs a boolean of `a` with `b`, with parallel interference unless the caller runs booleans
// side by side already.
void runBoolean(BRepAlgoAPI_BooleanOperation& op, const TopoDS_Shape& a, const TopoDS_Shape& b,
                bool parallelInside = true);

// Geometry of a shape.
bool isValidShape(const TopoDS_Shape& shape);
double shapeVolume(const TopoDS_Shape& shape);
double shapeArea(const TopoDS_Shape& shape);
int countSubShapes(const TopoDS_Shape& shape, int topAbsType);
bool shapeExtents(const TopoDS_Shape& shape, AcDbExtents& extents);
// The shape moved by a host matrix (similarity transforms keep the exact geometry; other affine
// maps convert it); eInvalidInput for a singular or projective matrix.
Acad::ErrorStatus transformShape(const TopoDS_Shape& shape, const AcGeMatrix3d& xform, TopoDS_Shape& result);

// The triangles of a shape's current triangulation (none for a face not meshed), each turned
// the way its face faces.
void shapeTriangles(const TopoDS_Shape& shape,
                    const std::function<void(const gp_Pnt&, const gp_Pnt&, const gp_Pnt&)>& triangle);

// Drawing one edge: a line, arc or circle as such, another curve sampled to `deflection`, the
// chordal deviation drawingDeflection gives for the shape the edge belongs to.
double drawingDeflection(const TopoDS_Shape& shape);
void drawEdge(const TopoDS_Edge& edge, double deflection, AcGiWorldGeometry& geom);
// Drawing: the edges (lines, arcs and circles as such, other curves sampled) and, unless the
// graphics are being kept as proxy graphics, the shaded triangles as one shell per face, its
// edges hidden.
// makeDisplay makes the edges; addDisplayShading meshes the body once, bounded in time and
// triangles, past which the body is drawn as edges.
// The shading of a body from outside is made in the body worker (brepworker.h), where the
// mesher's memory is bounded and a mesher that fails inside a destructor ends the worker only.
void makeDisplay(const TopoDS_Shape& shape, HostBodyDisplay& display);
void addDisplayShading(const HostBody& body, HostBodyDisplay& display);
// The body worker's shading job: meshes the shape with `time` for it; the values are how it ended
// (MeshEnd), then face by face its vertex count n, its triangle count t, n vertices x, y, z and
// t triangles of three vertex numbers (from 0, turned the way the face faces).
Acad::ErrorStatus shadingValues(const TopoDS_Shape& shape, std::chrono::milliseconds time, std::vector<double>& values);
// Why a body cannot be used or is drawn as edges only (ok when neither).
HostResult bodyProblem(const HostBody* body);
// A body's drawing; a body that is not usable draws the graphics the file kept for it.
void drawBody(const HostBody* body, AcGiWorldDraw* mode, const AcDbEntity* entity);

// Filing of a body: a 32-bit byte count, then (when not 0) the binary shape form as one byte block.
// A body written for the first time becomes the shape its bytes read back as.
Acad::ErrorStatus writeBody(AcDbDwgFiler* filer, HostBody* body);
// Reads what writeBody wrote into an entity's body slot (the count 0 leaves no body); on failure
// the slot keeps the body it had.
Acad::ErrorStatus readBody(AcDbDwgFiler* filer, std::unique_ptr<HostBody>& slot);
// Moves a body (nothing to do without one); on failure the body is as it was.
Acad::ErrorStatus transformBody(HostBody* body, const AcGeMatrix3d& xform);
bool bodyExtents(const HostBody* body, AcDbExtents& extents);
// Marks a read as failed on a damaged record (when the filer has not failed already), saying why
// when the reason is known.
Acad::ErrorStatus failRead(AcDbDwgFiler* filer, const char* reason = nullptr);
// How many bytes a record may still hold: what is left of a tagged filer's buffer, else `fallback`.
std::size_t readLimit(AcDbDwgFiler* filer, std::size_t fallback);
// The binary shape form alone (also used to copy bodies).
// Bytes that do not read answer eGeneralModelingFailure: a shape whose structure is past the caps
// (brepstructure.h) saying why, bytes the reader fails on with no detail.
bool shapeToBytes(const TopoDS_Shape& shape, std::vector<char>& bytes);
HostResult shapeFromBytes(const std::vector<char>& bytes, TopoDS_Shape& shape);

// Replaces an entity's body; a null shape leaves no body.
void replaceBody(std::unique_ptr<HostBody>& slot, const TopoDS_Shape& shape);

} // namespace hostbrep
