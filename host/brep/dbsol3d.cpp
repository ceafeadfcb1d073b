// AcDb3dSolid: a solid body on the modeller, built by sweeping, revolving, primitives and
// booleans; measured, sectioned, drawn, filed and exported.
#include <algorithm>
#include <atomic>
#include <cmath>
#include <memory>
#include <cstdlib>
#include <functional>
#include <thread>
#include <BRepAdaptor_Curve.hxx>
#include <BRepAlgoAPI_Common.hxx>
#include <BRepAlgoAPI_Cut.hxx>
#include <BRepAlgoAPI_Fuse.hxx>
#include <BRepBndLib.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRep_Builder.hxx>
#include <Bnd_Box.hxx>
#include <TopoDS_Compound.hxx>
#include <BRepBuilderAPI_Transform.hxx>
#include <BRepLProp_SLProps.hxx>
#include <BRepOffsetAPI_MakePipeShell.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <BRepPrimAPI_MakeCone.hxx>
#include <BRepPrimAPI_MakeCylinder.hxx>
#include <BRepPrimAPI_MakeRevol.hxx>
#include <BRepPrimAPI_MakeSphere.hxx>
#include <BRepTools.hxx>
#include <BRep_Tool.hxx>
#include <GProp_GProps.hxx>
#include <BRepGProp.hxx>
#include <ShapeUpgrade_UnifySameDomain.hxx>
#include <TopTools_ListOfShape.hxx>
#include <TopExp.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Face.hxx>
#include <TopoDS_Vertex.hxx>
#include <gp_Ax1.hxx>
#include <gp_GTrsf.hxx>
#include <gp_Pln.hxx>
#include <BRepBuilderAPI_GTransform.hxx>
#include "brep/brepbody.h"
#include "brep/brepsilhouette.h"
#include "ed/ed.h"

ACRX_DEFINE_MEMBERS_HOST(AcDb3dSolid);

using namespace hostbrep;

namespace {

// A shape holding solids as the body of a solid: one solid is kept bare, several in a compound.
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

Bnd_Box boundsOf(const TopoDS_Shape& shape)
{
    Bnd_Box box;
    BRepBndLib::Add(shape, box, false);
    box.SetGap(1e-7 * (1.0 + std::sqrt(box.IsVoid() ? 0.0 : box.SquareExtent())));
    return box;
}

// Runs a boolean of `a` with `b`. Parallel interference (unless the caller runs booleans side by
// side already) and oriented boxes: rings laid at an angle to each other have loose axis-aligned
// boxes, and most face pairs those boxes let through never meet. Neither option changes the result.
void runBoolean(BRepAlgoAPI_BooleanOperation& op, const TopoDS_Shape& a, const TopoDS_Shape& b,
                bool parallelInside = true)
{
    TopTools_ListOfShape arguments, tools;
    arguments.Append(a);
    tools.Append(b);
    op.SetArguments(arguments);
    op.SetTools(tools);
    op.SetRunParallel(parallelInside ? Standard_True : Standard_False);
    op.SetUseOBB(Standard_True);
    op.Build();
}

// Union of `addition` into `body`. Only the solids of the body whose bounds reach the addition
// take part in the fuse; the others stay as they are. A body that grows ring by ring thus
// costs each union a few neighbours instead of the whole body. The fused part is checked unless
// the caller checks the finished body instead (`checkEach` false).
Acad::ErrorStatus uniteLocally(const TopoDS_Shape& body, const TopoDS_Shape& addition, TopoDS_Shape& result,
                               bool checkEach = true, bool parallelInside = true)
{
    const Bnd_Box reach = boundsOf(addition);
    BRep_Builder builder;
    TopoDS_Compound near, far;
    builder.MakeCompound(near);
    builder.MakeCompound(far);
    int nearCount = 0;
    int farCount = 0;
    for (TopExp_Explorer ex(body, TopAbs_SOLID); ex.More(); ex.Next()) {
        if (boundsOf(ex.Current()).IsOut(reach)) {
            builder.Add(far, ex.Current());
            ++farCount;
        } else {
            builder.Add(near, ex.Current());
            ++nearCount;
        }
    }
    TopoDS_Shape merged = addition;
    if (nearCount > 0) {
        BRepAlgoAPI_Fuse op;
        runBoolean(op,
                   nearCount == 1 ? TopoDS_Shape(TopExp_Explorer(near, TopAbs_SOLID).Current()) : TopoDS_Shape(near),
                   addition, parallelInside);
        if (!op.IsDone() || op.HasErrors())
            return Acad::eGeneralModelingFailure;
        if (!solidResult(op.Shape(), merged) || (checkEach && !isValidShape(merged)))
            return Acad::eGeneralModelingFailure;
    }
    if (farCount == 0) {
        result = merged;
        return Acad::eOk;
    }
    for (TopExp_Explorer ex(merged, TopAbs_SOLID); ex.More(); ex.Next())
        builder.Add(far, ex.Current());
    result = far;
    return Acad::eOk;
}

// Workers for the fuses of one level: the machine's cores, at most eight (each fuse also runs
// its own steps in parallel). HOSTKIT_UNION_THREADS sets another bound (the benchmarks compare
// thread counts in one run, so it is read at each union).
unsigned unionThreads()
{
    unsigned n = std::min(8u, std::max(1u, std::thread::hardware_concurrency()));
    if (const char* setting = std::getenv("HOSTKIT_UNION_THREADS")) {
        const long wanted = std::strtol(setting, nullptr, 10);
        if (wanted >= 1 && wanted <= 64)
            n = static_cast<unsigned>(wanted);
    }
    return n;
}

// Runs task(0) .. task(count - 1) on at most `threads` threads and waits for all of them.
// Tasks must not throw (they run guarded).
void runBounded(std::size_t count, unsigned threads, const std::function<void(std::size_t)>& task)
{
    const std::size_t workers = std::min<std::size_t>(count, threads);
    std::atomic<std::size_t> next{0};
    auto work = [&]() {
        for (std::size_t i = next++; i < count; i = next++)
            task(i);
    };
    std::vector<std::thread> pool;
    for (std::size_t w = 1; w < workers; ++w)
        pool.emplace_back(work);
    work();
    for (std::thread& t : pool)
        t.join();
}

// Union of all the shapes, fused pairwise level by level: each fuse meets bodies of similar size,
// so a long row of rings costs about log2(n) passes over the body instead of n. The shapes come
// in order along their path and each meets only its neighbours, so the fuses of one level share
// nothing and run side by side; a level with fewer fuses than workers lets each fuse run its
// own steps in parallel. Only the finished body is checked (checking every level's bodies cost
// a fifth of the union); a fault found there has the caller unite one by one. A single fuse of
// every shape at once was measured to lose pieces of such rows (2% of a corrugated tube's
// volume), so it is not used.
Acad::ErrorStatus uniteBalanced(std::vector<TopoDS_Shape> shapes, TopoDS_Shape& result)
{
    while (shapes.size() > 1) {
        const std::size_t pairs = shapes.size() / 2;
        const unsigned threads = unionThreads();
        const bool parallelInside = pairs < threads;
        std::vector<TopoDS_Shape> level(pairs + shapes.size() % 2);
        std::vector<Acad::ErrorStatus> status(pairs, Acad::eOk);
        runBounded(pairs, threads, [&](std::size_t k) {
            status[k] = guarded([&]() {
                return uniteLocally(shapes[2 * k], shapes[2 * k + 1], level[k], false, parallelInside);
            });
        });
        for (const Acad::ErrorStatus es : status)
            if (es != Acad::eOk)
                return es;
        if (shapes.size() % 2 == 1)
            level.back() = shapes.back();
        shapes.swap(level);
    }
    if (!isValidShape(shapes.front()))
        return Acad::eGeneralModelingFailure;
    result = shapes.front();
    return Acad::eOk;
}

// Union of the shapes one by one in order, leaving out any that cannot be united; eOk only
// when none was left out.
Acad::ErrorStatus uniteInOrder(const std::vector<TopoDS_Shape>& shapes, TopoDS_Shape& result)
{
    Acad::ErrorStatus status = Acad::eOk;
    result = shapes.front();
    for (std::size_t i = 1; i < shapes.size(); ++i) {
        TopoDS_Shape united;
        if (guarded([&]() { return uniteLocally(result, shapes[i], united); }) == Acad::eOk)
            result = united;
        else
            status = Acad::eGeneralModelingFailure;
    }
    return status;
}

// A swept or revolved solid is kept only when it is sound and encloses something. Only the sign
// of the volume is wanted, so it is integrated once at a fixed order: the adaptive integration
// that measuring uses was half the cost of a round sweep.
Acad::ErrorStatus acceptSolid(const TopoDS_Shape& made, TopoDS_Shape& result)
{
    TopoDS_Shape solid;
    if (!solidResult(made, solid) || !isValidShape(solid))
        return Acad::eGeneralModelingFailure;
    GProp_GProps props;
    BRepGProp::VolumeProperties(solid, props);
    double volume = props.Mass();
    if (volume < 0.0) {
        solid.Reverse();
        volume = -volume;
    }
    if (!(volume > 0.0))
        return Acad::eDegenerateGeometry;
    result = solid;
    return Acad::eOk;
}

// The plane section of a shape as faces (empty when the plane misses it).
Acad::ErrorStatus sectionFaces(const TopoDS_Shape& shape, const AcGePoint3d& origin, const AcGeVector3d& normal,
                               TopoDS_Shape& section)
{
    if (normal.isZeroLength())
        return Acad::eInvalidInput;
    AcDbExtents ext;
    if (!shapeExtents(shape, ext))
        return Acad::eDegenerateGeometry;
    const AcGePoint3d mid = ext.minPoint() + (ext.maxPoint() - ext.minPoint()) * 0.5;
    const double size = ext.maxPoint().distanceTo(ext.minPoint()) + origin.distanceTo(mid) + 1.0;
    const gp_Pln plane(gp_Pnt(origin.x, origin.y, origin.z), gp_Dir(normal.x, normal.y, normal.z));
    const TopoDS_Face face = BRepBuilderAPI_MakeFace(plane, -size, size, -size, size).Face();
    BRepAlgoAPI_Common common(shape, face);
    if (!common.IsDone() || common.HasErrors())
        return Acad::eGeneralModelingFailure;
    section = common.Shape();
    return Acad::eOk;
}

// False when the axis lies in the profile's plane and passes through the profile's inside: the
// revolved profile would cut through itself.
bool axisClearOfProfile(const TopoDS_Face& face, const gp_Ax1& axis)
{
    gp_Pnt centre;
    gp_Dir normal;
    if (!faceFrame(face, centre, normal))
        return true;
    const gp_Vec dir(axis.Direction());
    const gp_Vec n(normal);
    if (std::fabs(n.Dot(dir)) > 1e-9 || std::fabs(gp_Vec(axis.Location(), centre).Dot(n)) > 1e-6)
        return true;
    double lo = 0.0, hi = 0.0;
    for (TopExp_Explorer ex(face, TopAbs_EDGE); ex.More(); ex.Next()) {
        BRepAdaptor_Curve curve(TopoDS::Edge(ex.Current()));
        for (int i = 0; i <= 16; ++i) {
            const double t = curve.FirstParameter() + (curve.LastParameter() - curve.FirstParameter()) * i / 16.0;
            const double side = gp_Vec(axis.Location(), curve.Value(t)).Crossed(dir).Dot(n);
            lo = std::min(lo, side);
            hi = std::max(hi, side);
        }
    }
    const double tol = 1e-7 * std::max(1.0, hi - lo);
    return !(lo < -tol && hi > tol);
}

} // namespace

AcDb3dSolid::AcDb3dSolid() : m_pBody(nullptr) {}

AcDb3dSolid::~AcDb3dSolid()
{
    dropPendingUnion();
    delete m_pBody;
}

void AcDb3dSolid::dropPendingUnion()
{
    for (AcDbBody* pending : m_pendingUnion)
        delete pending;
    m_pendingUnion.clear();
    m_unionFailureUnreported = false;
}

Acad::ErrorStatus AcDb3dSolid::settleUnion() const
{
    if (!m_pendingUnion.empty()) {
        std::vector<TopoDS_Shape> shapes{m_pBody->shape()};
        for (const AcDbBody* pending : m_pendingUnion)
            shapes.push_back(pending->shape());
        TopoDS_Shape united;
        const bool failed = guarded([&]() { return uniteBalanced(shapes, united); }) != Acad::eOk &&
                            uniteInOrder(shapes, united) != Acad::eOk;
        const bool unreported = m_unionFailureUnreported || failed;
        replaceBody(m_pBody, united);
        const_cast<AcDb3dSolid*>(this)->dropPendingUnion();
        m_unionFailureUnreported = unreported;
    }
    if (!m_unionFailureUnreported)
        return Acad::eOk;
    m_unionFailureUnreported = false;
    return Acad::eGeneralModelingFailure;
}

Acad::ErrorStatus AcDb3dSolid::settledBody() const
{
    if (m_pBody == nullptr || m_pBody->isNull())
        return Acad::eInvalidInput;
    if (!m_pBody->usable())
        return Acad::eGeneralModelingFailure;
    return settleUnion();
}

AcDbBody* AcDb3dSolid::body() const
{
    settleUnion();
    return m_pBody;
}

bool AcDb3dSolid::isNull() const
{
    assertReadEnabled();
    return m_pBody == nullptr || m_pBody->isNull();
}

Acad::ErrorStatus AcDb3dSolid::setBody(AcDbBody* body)
{
    assertWriteEnabled();
    dropPendingUnion();
    if (body != m_pBody) {
        delete m_pBody;
        m_pBody = body;
    }
    return Acad::eOk;
}

Acad::ErrorStatus AcDb3dSolid::extrudeAlongPath(const AcDbRegion* region, const AcDbCurve* path, double taperAngle)
{
    assertWriteEnabled();
    if (region == nullptr || path == nullptr || region->body() == nullptr || region->body()->isNull())
        return Acad::eInvalidInput;
    if (!region->body()->usable())
        return Acad::eGeneralModelingFailure;
    if (!std::isfinite(taperAngle))
        return Acad::eInvalidInput;
    if (taperAngle != 0.0)
        return Acad::eNotImplementedYet;
    return guarded([&]() {
        TopoDS_Face face;
        if (!firstFace(region->body()->shape(), face))
            return Acad::eInvalidInput;
        TopoDS_Wire spine;
        Acad::ErrorStatus es = curveWire(path, spine);
        if (es != Acad::eOk)
            return es;
        // The path is carried to the profile: the sweep starts where the region lies.
        gp_Pnt centre;
        gp_Dir normal;
        gp_Pnt start;
        gp_Vec tangent;
        if (!faceFrame(face, centre, normal) || !wireStart(spine, start, tangent))
            return Acad::eDegenerateGeometry;
        if (std::fabs(tangent.Normalized().Dot(gp_Vec(normal))) < 1e-6)
            return Acad::eDegenerateGeometry;   // the path runs in the profile's plane
        gp_Trsf shift;
        shift.SetTranslation(start, centre);
        spine = TopoDS::Wire(BRepBuilderAPI_Transform(spine, shift, Standard_True).Shape());

        BRepOffsetAPI_MakePipeShell pipe(spine);
        pipe.SetMode(Standard_False);                          // corrected Frenet frame
        pipe.SetTransitionMode(BRepBuilderAPI_RightCorner);   // mitred corners keep length x area
        pipe.Add(BRepTools::OuterWire(face), Standard_False, Standard_False);
        pipe.Build();
        if (!pipe.IsDone() || !pipe.MakeSolid())
            return Acad::eGeneralModelingFailure;
        TopoDS_Shape solid;
        es = acceptSolid(pipe.Shape(), solid);
        if (es != Acad::eOk)
            return es;
        dropPendingUnion();
        replaceBody(m_pBody, solid);
        return Acad::eOk;
    });
}

Acad::ErrorStatus AcDb3dSolid::revolve(const AcDbRegion* region, const AcGePoint3d& axisPoint,
                                       const AcGeVector3d& axisDir, double angleOfRevolution)
{
    assertWriteEnabled();
    if (region == nullptr || region->body() == nullptr || region->body()->isNull())
        return Acad::eInvalidInput;
    if (!region->body()->usable())
        return Acad::eGeneralModelingFailure;
    if (!std::isfinite(angleOfRevolution) || angleOfRevolution <= 0.0)
        return Acad::eInvalidInput;
    if (axisDir.isZeroLength())
        return Acad::eInvalidAxis;
    const double angle = std::min(angleOfRevolution, kAcGeTwoPi);
    return guarded([&]() {
        TopoDS_Face face;
        if (!firstFace(region->body()->shape(), face))
            return Acad::eInvalidInput;
        const gp_Ax1 axis(gp_Pnt(axisPoint.x, axisPoint.y, axisPoint.z), gp_Dir(axisDir.x, axisDir.y, axisDir.z));
        if (!axisClearOfProfile(face, axis))
            return Acad::eInvalidAxis;
        BRepPrimAPI_MakeRevol revol(face, axis, angle);
        if (!revol.IsDone())
            return Acad::eGeneralModelingFailure;
        TopoDS_Shape solid;
        Acad::ErrorStatus es = acceptSolid(revol.Shape(), solid);
        if (es != Acad::eOk)
            return es;
        dropPendingUnion();
        replaceBody(m_pBody, solid);
        return Acad::eOk;
    });
}

Acad::ErrorStatus AcDb3dSolid::booleanOper(AcDb::BoolOperType operation, AcDb3dSolid* solid)
{
    assertWriteEnabled();
    if (solid == nullptr || solid == this)
        return Acad::eInvalidInput;
    const int op = static_cast<int>(operation);
    if (op != AcDb::kBoolUnite && op != AcDb::kBoolIntersect && op != AcDb::kBoolSubtract)
        return Acad::eInvalidInput;
    if (solid->m_pBody == nullptr || solid->m_pBody->isNull())
        return Acad::eInvalidInput;
    if (!solid->m_pBody->usable() || (m_pBody != nullptr && !m_pBody->isNull() && !m_pBody->usable()))
        return Acad::eGeneralModelingFailure;
    if (m_pBody == nullptr || m_pBody->isNull()) {
        if (operation != AcDb::kBoolUnite)
            return Acad::eInvalidInput;
        // Nothing united with a body is that body, with what is pending on it.
        std::swap(m_pBody, solid->m_pBody);
        m_pendingUnion.swap(solid->m_pendingUnion);
        std::swap(m_unionFailureUnreported, solid->m_unionFailureUnreported);
        delete solid->m_pBody;
        solid->m_pBody = nullptr;
        return Acad::eOk;
    }
    if (Acad::ErrorStatus es = solid->settleUnion(); es != Acad::eOk)
        return es;
    if (operation == AcDb::kBoolUnite) {
        m_pendingUnion.push_back(solid->m_pBody);
        solid->m_pBody = nullptr;
        return Acad::eOk;
    }
    if (Acad::ErrorStatus es = settleUnion(); es != Acad::eOk)
        return es;
    return guarded([&]() {
        const TopoDS_Shape& a = m_pBody->shape();
        const TopoDS_Shape& b = solid->m_pBody->shape();
        TopoDS_Shape made;
        bool ok = false;
        if (operation == AcDb::kBoolSubtract) {
            BRepAlgoAPI_Cut op;
            runBoolean(op, a, b);
            ok = op.IsDone() && !op.HasErrors();
            if (ok)
                made = op.Shape();
        } else {
            BRepAlgoAPI_Common op;
            runBoolean(op, a, b);
            ok = op.IsDone() && !op.HasErrors();
            if (ok)
                made = op.Shape();
        }
        if (!ok)
            return Acad::eGeneralModelingFailure;
        TopoDS_Shape result;
        if (solidResult(made, result)) {
            if (!isValidShape(result))
                return Acad::eGeneralModelingFailure;
            replaceBody(m_pBody, result);
        } else {
            // A subtraction or intersection that leaves nothing leaves an empty solid.
            replaceBody(m_pBody, TopoDS_Shape());
        }
        delete solid->m_pBody;
        solid->m_pBody = nullptr;
        return Acad::eOk;
    });
}

Acad::ErrorStatus AcDb3dSolid::cleanBody()
{
    assertWriteEnabled();
    if (Acad::ErrorStatus es = settledBody(); es != Acad::eOk)
        return es;
    return guarded([&]() {
        const TopoDS_Shape& before = m_pBody->shape();
        ShapeUpgrade_UnifySameDomain unify(before, Standard_True, Standard_True, Standard_False);
        unify.Build();
        const TopoDS_Shape after = unify.Shape();
        if (after.IsNull() || !isValidShape(after))
            return Acad::eGeneralModelingFailure;
        double v0 = 0.0;
        AcGePoint3d c0;
        if (!m_pBody->massProps(v0, c0))
            return Acad::eGeneralModelingFailure;
        auto cleaned = std::make_unique<AcDbBody>(after);
        double v1 = 0.0;
        AcGePoint3d c1;
        if (!cleaned->massProps(v1, c1) || std::fabs(v1 - v0) > 1e-7 * std::max(1.0, std::fabs(v0)))
            return Acad::eGeneralModelingFailure;
        delete m_pBody;
        m_pBody = cleaned.release();
        return Acad::eOk;
    });
}

Acad::ErrorStatus AcDb3dSolid::createBox(double xLen, double yLen, double zLen)
{
    assertWriteEnabled();
    if (!(xLen > 0.0 && yLen > 0.0 && zLen > 0.0) || !std::isfinite(xLen + yLen + zLen))
        return Acad::eInvalidInput;
    return guarded([&]() {
        dropPendingUnion();
        replaceBody(m_pBody, BRepPrimAPI_MakeBox(gp_Pnt(-xLen / 2, -yLen / 2, -zLen / 2), xLen, yLen, zLen).Shape());
        return Acad::eOk;
    });
}

Acad::ErrorStatus AcDb3dSolid::createSphere(double radius)
{
    assertWriteEnabled();
    if (!(radius > 0.0) || !std::isfinite(radius))
        return Acad::eInvalidInput;
    return guarded([&]() {
        dropPendingUnion();
        replaceBody(m_pBody, BRepPrimAPI_MakeSphere(radius).Shape());
        return Acad::eOk;
    });
}

Acad::ErrorStatus AcDb3dSolid::createFrustum(double height, double xRadius, double yRadius, double topXRadius)
{
    assertWriteEnabled();
    if (!(height > 0.0 && xRadius > 0.0 && yRadius > 0.0 && topXRadius >= 0.0) ||
        !std::isfinite(height + xRadius + yRadius + topXRadius))
        return Acad::eInvalidInput;
    return guarded([&]() {
        // Centred on the origin along z; an elliptical base is a round one stretched in y.
        const gp_Ax2 base(gp_Pnt(0, 0, -height / 2), gp_Dir(0, 0, 1));
        TopoDS_Shape shape = std::fabs(topXRadius - xRadius) <= 1e-12 * xRadius
                                 ? BRepPrimAPI_MakeCylinder(base, xRadius, height).Shape()
                                 : BRepPrimAPI_MakeCone(base, xRadius, topXRadius, height).Shape();
        if (std::fabs(yRadius - xRadius) > 1e-12 * xRadius) {
            gp_GTrsf stretch;
            stretch.SetValue(2, 2, yRadius / xRadius);
            shape = BRepBuilderAPI_GTransform(shape, stretch, Standard_True).Shape();
        }
        dropPendingUnion();
        replaceBody(m_pBody, shape);
        return Acad::eOk;
    });
}

Acad::ErrorStatus AcDb3dSolid::getMassProps(AcDbMassProps& props) const
{
    assertReadEnabled();
    if (Acad::ErrorStatus es = settledBody(); es != Acad::eOk)
        return es;
    return m_pBody->massProps(props.volume, props.centroid) ? Acad::eOk : Acad::eGeneralModelingFailure;
}

Acad::ErrorStatus AcDb3dSolid::getVolume(double& volume) const
{
    AcDbMassProps props;
    const Acad::ErrorStatus es = getMassProps(props);
    if (es == Acad::eOk)
        volume = props.volume;
    return es;
}

Acad::ErrorStatus AcDb3dSolid::getArea(double& area) const
{
    assertReadEnabled();
    if (Acad::ErrorStatus es = settledBody(); es != Acad::eOk)
        return es;
    return guarded([&]() {
        area = shapeArea(m_pBody->shape());
        return Acad::eOk;
    });
}

Acad::ErrorStatus AcDb3dSolid::getSectionArea(const AcGePoint3d& origin, const AcGeVector3d& normal, double& area) const
{
    assertReadEnabled();
    if (Acad::ErrorStatus es = settledBody(); es != Acad::eOk)
        return es;
    return guarded([&]() {
        TopoDS_Shape section;
        const Acad::ErrorStatus es = sectionFaces(m_pBody->shape(), origin, normal, section);
        if (es == Acad::eOk)
            area = countSubShapes(section, TopAbs_FACE) == 0 ? 0.0 : shapeArea(section);
        return es;
    });
}

Acad::ErrorStatus AcDb3dSolid::getSectionExtents(const AcGePoint3d& origin, const AcGeVector3d& normal,
                                                 AcDbExtents& extents) const
{
    assertReadEnabled();
    if (Acad::ErrorStatus es = settledBody(); es != Acad::eOk)
        return es;
    return guarded([&]() {
        TopoDS_Shape section;
        const Acad::ErrorStatus es = sectionFaces(m_pBody->shape(), origin, normal, section);
        if (es != Acad::eOk)
            return es;
        if (countSubShapes(section, TopAbs_FACE) == 0 || !shapeExtents(section, extents))
            return Acad::eInvalidExtents;
        return Acad::eOk;
    });
}

bool AcDb3dSolid::checkValid() const
{
    assertReadEnabled();
    if (m_pBody == nullptr || m_pBody->isNull() || !m_pBody->usable())
        return false;
    settleUnion();
    return countSubShapes(m_pBody->shape(), TopAbs_SOLID) > 0 && isValidShape(m_pBody->shape());
}

std::string AcDb3dSolid::hostBodyProblem() const
{
    assertReadEnabled();
    settleUnion();
    return bodyProblem(m_pBody);
}

int AcDb3dSolid::numFaces() const
{
    assertReadEnabled();
    settleUnion();
    return m_pBody == nullptr || !m_pBody->usable() ? 0 : countSubShapes(m_pBody->shape(), TopAbs_FACE);
}

Adesk::Boolean AcDb3dSolid::worldDraw(AcGiWorldDraw* mode)
{
    assertReadEnabled();
    settleUnion();
    drawBody(m_pBody, mode, this);
    // Curved faces have outlines that depend on the view; a body the modeller must not use has none.
    return m_pBody != nullptr && m_pBody->usable() && hasCurvedFaces(m_pBody->shape()) ? Adesk::kFalse
                                                                                       : Adesk::kTrue;
}

void AcDb3dSolid::viewportDraw(AcGiViewportDraw* mode)
{
    assertReadEnabled();
    settleUnion();
    if (m_pBody != nullptr && m_pBody->usable())
        drawSilhouette(m_pBody->shape(), mode);
}

void AcDb3dSolid::list() const
{
    AcDbEntity::list();
    if (m_pBody == nullptr || m_pBody->isNull()) {
        acutPrintf(ACRX_T("                  (empty solid)\n"));
        return;
    }
    double volume = 0.0;
    if (getVolume(volume) == Acad::eOk)
        acutPrintf(ACRX_T("                  Volume: %f\n"), volume);
    acutPrintf(ACRX_T("                  Faces: %d\n"), numFaces());
}

Acad::ErrorStatus AcDb3dSolid::hostWriteKeptGeometry(AcDbDwgFiler* filer) const
{
    settleUnion();   // a failure is reported by a use that can act on it, never by saving
    return writeBody(filer, m_pBody);
}

Acad::ErrorStatus AcDb3dSolid::hostReadKeptGeometry(AcDbDwgFiler* filer)
{
    const Acad::ErrorStatus es = readBody(filer, m_pBody);
    if (es == Acad::eOk) {   // a failed read keeps the body as it was, pending unions too
        dropPendingUnion();
    }
    return es;
}

Acad::ErrorStatus AcDb3dSolid::hostTransformKeptGeometry(const AcGeMatrix3d& xform)
{
    if (Acad::ErrorStatus es = settleUnion(); es != Acad::eOk)
        return es;
    return transformBody(m_pBody, xform);
}

void AcDb3dSolid::hostKeepFileGraphics(std::vector<Adesk::UInt8>& graphics)
{
    if (m_pBody != nullptr)
        m_pBody->keepFileGraphics(graphics, colorIndex(), layer());
}

bool AcDb3dSolid::hostKeptGeometryExtents(AcDbExtents& extents) const
{
    settleUnion();
    return bodyExtents(m_pBody, extents);
}
