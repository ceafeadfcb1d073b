// Measures, bounds and transforms of modeller shapes.
#include <cmath>
#include <functional>
#include <memory>
#include <vector>
#include <BRepAlgoAPI_BooleanOperation.hxx>
#include <BRepBndLib.hxx>
#include <BRepBuilderAPI_GTransform.hxx>
#include <BRepBuilderAPI_Transform.hxx>
#include <BRepCheck_Analyzer.hxx>
#include <BRepGProp.hxx>
#include <BRepGProp_Domain.hxx>
#include <BRepGProp_Face.hxx>
#include <BRepGProp_Vinert.hxx>
#include <BRep_Tool.hxx>
#include <Poly_Triangulation.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Face.hxx>
#include <TopoDS_Vertex.hxx>
#include <Bnd_Box.hxx>
#include <OSD_Parallel.hxx>
#include <GProp_GProps.hxx>
#include <TopExp.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <TopTools_ListOfShape.hxx>
#include <gp_GTrsf.hxx>
#include <gp_Trsf.hxx>
#include "brep/brepapart.h"
#include "brep/brepbody.h"
#include "brep/brepthreads.h"
#include "brep/brepworker.h"

namespace hostbrep {

namespace {

// Whether checking or integrating the shape's faces side by side pays: on a few faces the
// threads cost more than they save (a sweep of three faces took 5% longer), and a child running
// a step apart has no workers.
bool worthParallel(const TopoDS_Shape& shape)
{
    constexpr int kParallelFaces = 32;
    if (modellerThreads() < 2)
        return false;
    int faces = 0;
    for (TopExp_Explorer ex(shape, TopAbs_FACE); ex.More() && faces < kParallelFaces; ex.Next())
        ++faces;
    return faces >= kParallelFaces;
}

// Runs task(0) .. task(count - 1) on the modeller's threads; a task that fails fails the whole.
void sideBySide(std::size_t count, const std::function<void(int)>& task)
{
    std::vector<char> failed(count, 0);
    OSD_Parallel::For(0, static_cast<int>(count), [&](int i) {
        try {
            task(i);
        } catch (...) {
            failed[i] = 1;
        }
    });
    for (const char f : failed)
        if (f != 0)
            throw Standard_Failure("a step on one face failed");
}

} // namespace

bool isValidShape(const TopoDS_Shape& shape)
{
    if (shape.IsNull())
        return false;
    try {
        return BRepCheck_Analyzer(shape, Standard_True, worthParallel(shape)).IsValid();
    } catch (...) {
        return false;
    }
}

// Adaptive integration: the plain rule is off by as much as a percent on spline faces (a
// stretched cylinder, say).
constexpr double kPropertyTolerance = 1e-9;

double shapeVolume(const TopoDS_Shape& shape)
{
    GProp_GProps props;
    BRepGProp::VolumeProperties(shape, props, kPropertyTolerance);
    return props.Mass();
}

double shapeArea(const TopoDS_Shape& shape)
{
    GProp_GProps props;
    BRepGProp::SurfaceProperties(shape, props, kPropertyTolerance);
    return props.Mass();
}

namespace {

// Volume properties by adaptive integration, the faces integrated side by side. The faces'
// contributions are gathered in the order the modeller's own summation takes them, about the
// same point, so the result is the one BRepGProp::VolumeProperties gives, to the last bit. A
// shape with a face that call treats differently (no surface, no boundary, neither side) is
// left to it.
void volumeProperties(const TopoDS_Shape& shape, GProp_GProps& props)
{
    std::vector<TopoDS_Face> faces;
    bool plain = true;
    for (TopExp_Explorer ex(shape, TopAbs_FACE); ex.More() && plain; ex.Next()) {
        const TopoDS_Face& face = TopoDS::Face(ex.Current());
        TopLoc_Location loc;
        plain = (face.Orientation() == TopAbs_FORWARD || face.Orientation() == TopAbs_REVERSED) &&
                face.NbChildren() > 0 && !BRep_Tool::Surface(face, loc).IsNull();
        faces.push_back(face);
    }
    if (!plain || !worthParallel(shape)) {
        BRepGProp::VolumeProperties(shape, props, kPropertyTolerance);
        return;
    }
    // The point every face is integrated about: the mean of the vertices as the explorer meets them.
    gp_XYZ sum(0, 0, 0);
    int vertices = 0;
    for (TopExp_Explorer ex(shape, TopAbs_VERTEX); ex.More(); ex.Next(), ++vertices)
        sum += BRep_Tool::Pnt(TopoDS::Vertex(ex.Current())).XYZ();
    if (vertices > 0)
        sum /= vertices;
    const gp_Pnt about(sum);
    std::vector<GProp_GProps> parts(faces.size());
    sideBySide(faces.size(), [&](int i) {
        BRepGProp_Face face;
        face.Load(faces[i]);
        BRepGProp_Domain domain;
        domain.Init(faces[i]);
        BRepGProp_Vinert part;
        part.SetLocation(about);
        part.Perform(face, domain, kPropertyTolerance);
        parts[i] = part;
    });
    gp_Pnt origin(0, 0, 0);
    origin.Transform(shape.Location());
    props = GProp_GProps(origin);
    for (const GProp_GProps& part : parts)
        props.Add(part);
}

// The tight bounds BRepBndLib::AddOptimal gives, the faces bounded side by side: that call adds
// a box per face, then the edges outside faces and the vertices outside edges, and merging
// boxes takes extremes, so boxes merged in any order give the same bounds. A shape with edges
// or vertices of its own is left to it.
void optimalBounds(const TopoDS_Shape& shape, Bnd_Box& box)
{
    const bool facesOnly = !TopExp_Explorer(shape, TopAbs_EDGE, TopAbs_FACE).More() &&
                           !TopExp_Explorer(shape, TopAbs_VERTEX, TopAbs_EDGE).More();
    if (!facesOnly || !worthParallel(shape)) {
        BRepBndLib::AddOptimal(shape, box, Standard_False, Standard_False);
        return;
    }
    std::vector<TopoDS_Shape> faces;
    for (TopExp_Explorer ex(shape, TopAbs_FACE); ex.More(); ex.Next())
        faces.push_back(ex.Current());
    std::vector<Bnd_Box> boxes(faces.size());
    sideBySide(faces.size(),
               [&](int i) { BRepBndLib::AddOptimal(faces[i], boxes[i], Standard_False, Standard_False); });
    for (const Bnd_Box& faceBox : boxes)
        box.Add(faceBox);
}

} // namespace

int countSubShapes(const TopoDS_Shape& shape, int topAbsType)
{
    if (shape.IsNull())
        return 0;
    try {
        TopTools_IndexedMapOfShape map;
        TopExp::MapShapes(shape, static_cast<TopAbs_ShapeEnum>(topAbsType), map);
        return map.Extent();
    } catch (...) {
        return 0; // the modeller's failure (or memory's): as a shape without such sub-shapes
    }
}

bool shapeExtents(const TopoDS_Shape& shape, AcDbExtents& extents)
{
    if (shape.IsNull())
        return false;
    try {
        Bnd_Box box;
        optimalBounds(shape, box);
        if (box.IsVoid())
            return false;
        double x0, y0, z0, x1, y1, z1;
        box.Get(x0, y0, z0, x1, y1, z1);
        extents.set(AcGePoint3d(x0, y0, z0), AcGePoint3d(x1, y1, z1));
        return true;
    } catch (...) {
        return false;
    }
}

namespace {

// True when the linear part is a rotation or reflection times one scale factor.
bool isSimilarity(const double a[3][3])
{
    double col[3][3];
    for (int c = 0; c < 3; ++c)
        for (int r = 0; r < 3; ++r)
            col[c][r] = a[r][c];
    auto dot = [&](int i, int j) { return col[i][0] * col[j][0] + col[i][1] * col[j][1] + col[i][2] * col[j][2]; };
    const double s2 = dot(0, 0);
    const double tol = 1e-9 * s2;
    return std::fabs(dot(1, 1) - s2) <= tol && std::fabs(dot(2, 2) - s2) <= tol && std::fabs(dot(0, 1)) <= tol &&
           std::fabs(dot(0, 2)) <= tol && std::fabs(dot(1, 2)) <= tol;
}

// Scales a volume by a similarity's determinant; false for another map.
bool similarityScale(const AcGeMatrix3d& m, double& volume)
{
    double a[3][3];
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            a[r][c] = m.entry[r][c];
    if (!isSimilarity(a))
        return false;
    const double det = a[0][0] * (a[1][1] * a[2][2] - a[1][2] * a[2][1]) -
                       a[0][1] * (a[1][0] * a[2][2] - a[1][2] * a[2][0]) +
                       a[0][2] * (a[1][0] * a[2][1] - a[1][1] * a[2][0]);
    volume *= std::fabs(det);
    return true;
}

} // namespace

Acad::ErrorStatus transformShape(const TopoDS_Shape& shape, const AcGeMatrix3d& m, TopoDS_Shape& result)
{
    for (int c = 0; c < 4; ++c)
        if (!std::isfinite(m.entry[0][c]) || !std::isfinite(m.entry[1][c]) || !std::isfinite(m.entry[2][c]))
            return Acad::eInvalidInput;
    if (m.entry[3][0] != 0.0 || m.entry[3][1] != 0.0 || m.entry[3][2] != 0.0 || m.entry[3][3] != 1.0)
        return Acad::eInvalidInput;
    double a[3][3];
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            a[r][c] = m.entry[r][c];
    const double det = a[0][0] * (a[1][1] * a[2][2] - a[1][2] * a[2][1]) -
                       a[0][1] * (a[1][0] * a[2][2] - a[1][2] * a[2][0]) +
                       a[0][2] * (a[1][0] * a[2][1] - a[1][1] * a[2][0]);
    if (std::fabs(det) < 1e-12)
        return Acad::eInvalidInput;
    if (shape.IsNull()) {
        result = shape;
        return Acad::eOk;
    }
    return guarded([&]() {
        if (isSimilarity(a)) {
            gp_Trsf trsf;
            trsf.SetValues(a[0][0], a[0][1], a[0][2], m.entry[0][3], a[1][0], a[1][1], a[1][2], m.entry[1][3], a[2][0],
                           a[2][1], a[2][2], m.entry[2][3]);
            BRepBuilderAPI_Transform mk(shape, trsf, Standard_True);
            if (!mk.IsDone())
                return Acad::eGeneralModelingFailure;
            result = mk.Shape();
            return Acad::eOk;
        }
        gp_GTrsf gtrsf;
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 3; ++c)
                gtrsf.SetValue(r + 1, c + 1, a[r][c]);
        gtrsf.SetTranslationPart(gp_XYZ(m.entry[0][3], m.entry[1][3], m.entry[2][3]));
        BRepBuilderAPI_GTransform mk(shape, gtrsf, Standard_True);
        if (!mk.IsDone())
            return Acad::eGeneralModelingFailure;
        result = mk.Shape();
        return Acad::eOk;
    });
}

Acad::ErrorStatus transformBody(HostBody* body, const AcGeMatrix3d& xform)
{
    if (body == nullptr)
        return Acad::eOk;
    if (!body->isNull() && !body->usable())
        return Acad::eGeneralModelingFailure;
    if (body->isNull() || !body->fromOutside()) {
        TopoDS_Shape moved;
        const Acad::ErrorStatus es = transformShape(body->shape(), xform, moved);
        if (es != Acad::eOk)
            return es;
        // A similarity keeps the faces' kinds and scales the volume by the determinant; the
        // volume the maker kept moves with the shape (an affine map converts the faces).
        double madeVolume = 0.0;
        const bool keep = body->hasMadeVolume() && body->volume(madeVolume) && similarityScale(xform, madeVolume);
        body->setShape(moved);
        if (keep)
            body->keepMadeVolume(madeVolume);
        return es;
    }
    // Moving converts the geometry of a body from outside apart; it comes back as its bytes.
    std::unique_ptr<HostBody> made;
    const Acad::ErrorStatus es = makeBounded(
        {body}, [&](TopoDS_Shape& moved) { return transformShape(body->shape(), xform, moved); }, made);
    if (es != Acad::eOk)
        return es;
    if (made == nullptr)
        return Acad::eGeneralModelingFailure;
    body->setFiled(made->shape(), made->filedBytes());
    return Acad::eOk;
}

bool bodyExtents(const HostBody* body, AcDbExtents& extents) { return body != nullptr && body->extents(extents); }

void shapeTriangles(const TopoDS_Shape& shape,
                    const std::function<void(const gp_Pnt&, const gp_Pnt&, const gp_Pnt&)>& triangle)
{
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
            triangle(tri->Node(n1).Transformed(trsf), tri->Node(n2).Transformed(trsf), tri->Node(n3).Transformed(trsf));
        }
    }
}

bool solidResult(const TopoDS_Shape& shape, TopoDS_Shape& result)
{
    const int solids = countSubShapes(shape, TopAbs_SOLID);
    if (solids == 0)
        return false;
    if (solids == 1) {
        TopExp_Explorer ex(shape, TopAbs_SOLID);
        result = ex.Current();
    } else {
        result = shape;
    }
    return true;
}

// Oriented boxes: rings laid at an angle to each other have loose axis-aligned boxes, and most
// face pairs those boxes let through never meet. Neither option changes the result.
void runBoolean(BRepAlgoAPI_BooleanOperation& op, const TopoDS_Shape& a, const TopoDS_Shape& b, bool parallelInside)
{
    TopTools_ListOfShape arguments, tools;
    arguments.Append(a);
    tools.Append(b);
    op.SetArguments(arguments);
    op.SetTools(tools);
    // A child process running a step apart has this thread alone; the modeller's pool would wait
    // for workers that are not there (and one that cannot start its threads ends the process).
    op.SetRunParallel(parallelInside && modellerThreads() > 1 ? Standard_True : Standard_False);
    op.SetUseOBB(Standard_True);
    op.Build();
}

Acad::ErrorStatus measureShape(BodyJob job, const TopoDS_Shape& shape, std::vector<double>& values,
                               std::uint32_t parameter)
{
    values.clear();
    switch (job) {
    case BodyJob::kShading:
        return shadingValues(shape, std::chrono::milliseconds(parameter), values);
    case BodyJob::kRead:
        return Acad::eOk;
    case BodyJob::kCheck:
        values = {isValidShape(shape) ? 1.0 : 0.0};
        return Acad::eOk;
    case BodyJob::kMassProps: {
        // One integration gives both.
        GProp_GProps props;
        volumeProperties(shape, props);
        const gp_Pnt c = props.CentreOfMass();
        values = {props.Mass(), c.X(), c.Y(), c.Z()};
        return Acad::eOk;
    }
    case BodyJob::kArea:
        values = {shapeArea(shape)};
        return Acad::eOk;
    case BodyJob::kExtents: {
        AcDbExtents bounds;
        if (!shapeExtents(shape, bounds))
            return Acad::eInvalidExtents;
        values = {bounds.minPoint().x, bounds.minPoint().y, bounds.minPoint().z,
                  bounds.maxPoint().x, bounds.maxPoint().y, bounds.maxPoint().z};
        return Acad::eOk;
    }
    case BodyJob::kFaceProps: {
        TopoDS_Face face;
        if (!firstFace(shape, face))
            return Acad::eGeneralModelingFailure;
        double area = 0.0;
        gp_Pnt centre;
        faceIntegral(face, area, centre);
        values = {area, centre.X(), centre.Y(), centre.Z()};
        return Acad::eOk;
    }
    }
    return Acad::eInvalidInput;
}

void replaceBody(std::unique_ptr<HostBody>& slot, const TopoDS_Shape& shape)
{
    slot = shape.IsNull() ? nullptr : std::make_unique<HostBody>(shape);
}

} // namespace hostbrep

bool HostBody::massProps(double& volume, AcGePoint3d& centroid) const
{
    if (!m_hasMass) {
        if (!usable())
            return false;
        std::vector<double> measured;
        if (hostbrep::measureBody(*this, hostbrep::BodyJob::kMassProps, measured) != Acad::eOk || measured.size() != 4)
            return false;
        m_volume = measured[0];
        m_centroid.set(measured[1], measured[2], measured[3]);
        m_hasMass = true;
    }
    volume = m_volume;
    centroid = m_centroid;
    return true;
}

bool HostBody::volume(double& volume) const
{
    if (m_hasMadeVolume && !m_hasMass && usable()) {
        volume = m_madeVolume;
        return true;
    }
    AcGePoint3d centroid;
    return massProps(volume, centroid);
}

bool HostBody::area(double& area) const
{
    if (!usable())
        return false;
    std::vector<double> measured;
    if (hostbrep::measureBody(*this, hostbrep::BodyJob::kArea, measured) != Acad::eOk || measured.size() != 1)
        return false;
    area = measured.front();
    return true;
}

bool HostBody::extents(AcDbExtents& extents) const
{
    if (!m_hasExtents) {
        if (!usable())
            return false;
        std::vector<double> measured;
        if (hostbrep::measureBody(*this, hostbrep::BodyJob::kExtents, measured) != Acad::eOk || measured.size() != 6)
            return false;
        m_extents = AcDbExtents(AcGePoint3d(measured[0], measured[1], measured[2]),
                                AcGePoint3d(measured[3], measured[4], measured[5]));
        m_hasExtents = true;
    }
    extents = m_extents;
    return true;
}
