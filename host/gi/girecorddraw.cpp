// The recording drawer: keeps every primitive drawn through it, with the traits in force.
#include <cmath>
#include <initializer_list>
#include "db/dbentity.h"
#include "ed/ed.h"
#include "gi/giprimgeom.h"

namespace {

// Unit vector of v with its component along `normal` removed; zero when nothing is left.
AcGeVector3d inPlaneUnit(const AcGeVector3d& v, const AcGeVector3d& normal)
{
    // `normal` must have unit length, or the wrong amount is taken off. For v = (3,0,4) and normal
    // (0,0,1), w is (3,0,0) and the result (1,0,0). A zero normal removes nothing, so callers have
    // to check the normal themselves.
    AcGeVector3d w = v - normal * v.dotProduct(normal);
    const double len = w.length();
    return len > 0.0 ? w / len : AcGeVector3d();
}

// Avoids dividing by zero: a zero vector comes back as zero, and callers test for that with
// isZeroLength. A length that is not a number fails the comparison and gives zero too.
AcGeVector3d unitOrZero(const AcGeVector3d& v)
{
    const double len = v.length();
    return len > 0.0 ? v / len : AcGeVector3d();
}

} // namespace

struct HostRecordingDraw::Impl {
    // Plain values without links to the drawer, so draw() can save and restore the complete set by
    // copying it.
    class Traits : public AcGiSubEntityTraits {
    public:
        void setColor(Adesk::UInt16 c) override { m_color = c; }
        Adesk::UInt16 color() const override { return m_color; }
        void setLayer(const AcDbObjectId& id) override { m_layerId = id; }
        AcDbObjectId layerId() const override { return m_layerId; }
        // A null or empty name becomes "0", the same layer a fresh primitive starts with.
        void setLayerName(const ACHAR* name) override { m_layer = (name != nullptr && *name) ? name : u"0"; }
        const ACHAR* layerName() const override { return m_layer.c_str(); }
        void setLineWeight(int w) override { m_lineWeight = w; }
        int lineWeight() const override { return m_lineWeight; }
        // Markers and fill types are accepted and dropped, as a primitive has no field for them.
        void setSelectionMarker(Adesk::Int64) override {}
        void setFillType(int) override {}

        // The geometry reads and restores these directly.
        Adesk::UInt16 m_color = AcDb::kColorByLayer;
        std::u16string m_layer = u"0";
        int m_lineWeight = -1;
        AcDbObjectId m_layerId;
    };

    class Context : public AcGiContext {
    public:
        AcDbDatabase* database() const override { return db; }
        bool isDragging() const override { return acedIsDragging(); }
        AcDbDatabase* db = nullptr;
    };

    class Geometry : public AcGiWorldGeometry {
    public:
        explicit Geometry(HostRecordingDraw& owner) : m_owner(owner) {}

        Adesk::Boolean circle(const AcGePoint3d& center, double radius, const AcGeVector3d& normal) const override
        {
            const AcGeVector3d n = unitOrZero(normal);
            if (!(radius > 0.0) || n.isZeroLength())
                return false;
            HostPrimitive& p = add(HostPrimitive::kCircle);
            p.points = {center};
            p.radius = radius;
            p.normal = n;
            p.startVector = n.perpVector().normal();
            p.sweep = kAcGeTwoPi;
            return false;
        }

        Adesk::Boolean circle(const AcGePoint3d& p1, const AcGePoint3d& p2, const AcGePoint3d& p3) const override
        {
            AcGePoint3d center;
            AcGeVector3d normal;
            if (!circumcircle(p1, p2, p3, center, normal)) {
                addPolyline({p1, p2, p3});
                return false;
            }
            HostPrimitive& p = add(HostPrimitive::kCircle);
            p.points = {center};
            p.radius = (p1 - center).length();
            p.normal = normal;
            p.startVector = normal.perpVector().normal();
            p.sweep = kAcGeTwoPi;
            return false;
        }

        Adesk::Boolean circularArc(const AcGePoint3d& center, double radius, const AcGeVector3d& normal,
                                   const AcGeVector3d& startVector, double sweepAngle,
                                   AcGi::ArcType arcType) const override
        {
            const AcGeVector3d n = unitOrZero(normal);
            // Only the part of the start vector within the arc's plane counts, made unit because
            // acgiArcPoint multiplies the frame axes by the radius.
            const AcGeVector3d s = inPlaneUnit(startVector, n);
            // A start vector parallel to the normal leaves nothing in the plane and is refused
            // here. The sweep may be negative, but not infinite or undefined.
            if (!(radius > 0.0) || n.isZeroLength() || s.isZeroLength() || !std::isfinite(sweepAngle))
                return false;
            addArc(center, radius, n, s, sweepAngle, arcType);
            return false;
        }

        Adesk::Boolean circularArc(const AcGePoint3d& start, const AcGePoint3d& point, const AcGePoint3d& end,
                                   AcGi::ArcType arcType) const override
        {
            AcGePoint3d center;
            AcGeVector3d normal;
            if (!circumcircle(start, point, end, center, normal)) {
                addPolyline({start, point, end});
                return false;
            }
            // The normal follows the turn start -> point -> end, so the arc runs anticlockwise
            // about it from start through point to end.
            const AcGeVector3d s = start - center;
            const AcGeVector3d e = end - center;
            // atan2 takes the sine and cosine of the turn, both scaled by the squared radius, and
            // answers between -pi and pi. Negative results get a full turn added below: from
            // (1,0,0) through (0,1,0) to (0,-1,0) the normal is +z, atan2 gives -pi/2 and the
            // sweep becomes 3*pi/2.
            const double sweep = std::atan2(normal.dotProduct(s.crossProduct(e)), s.dotProduct(e));
            addArc(center, s.length(), normal, s.normal(), sweep < 0.0 ? sweep + kAcGeTwoPi : sweep, arcType);
            return false;
        }

        Adesk::Boolean polyline(Adesk::UInt32 nbPoints, const AcGePoint3d* pVertexList, const AcGeVector3d*,
                                Adesk::Int64) const override
        {
            if (nbPoints == 0 || pVertexList == nullptr)
                return false;
            add(HostPrimitive::kPolyline).points.assign(pVertexList, pVertexList + nbPoints);
            return false;
        }

        Adesk::Boolean polygon(Adesk::UInt32 nbPoints, const AcGePoint3d* pVertexList) const override
        {
            if (nbPoints == 0 || pVertexList == nullptr)
                return false;
            HostPrimitive& p = add(HostPrimitive::kPolygon);
            p.points.assign(pVertexList, pVertexList + nbPoints);
            return false;
        }

        Adesk::Boolean mesh(Adesk::UInt32 rows, Adesk::UInt32 columns, const AcGePoint3d* pVertexList,
                            const AcGiEdgeData* pEdgeData, const AcGiFaceData* pFaceData, const void*,
                            bool) const override
        {
            if (rows == 0 || columns == 0 || pVertexList == nullptr)
                return false;
            HostPrimitive& p = add(HostPrimitive::kMesh);
            p.rows = rows;
            p.columns = columns;
            p.points.assign(pVertexList, pVertexList + std::size_t(rows) * columns);
            if (pEdgeData != nullptr && pEdgeData->visibility() != nullptr)
                p.edgeVisibility.assign(pEdgeData->visibility(),
                                        pEdgeData->visibility() + hostMeshEdgeCount(rows, columns));
            if (pFaceData != nullptr && pFaceData->visibility() != nullptr)
                p.faceVisibility.assign(pFaceData->visibility(),
                                        pFaceData->visibility() + hostMeshFaceCount(rows, columns));
            return false;
        }

        Adesk::Boolean shell(Adesk::UInt32 nbVertex, const AcGePoint3d* pVertexList, Adesk::UInt32 faceListSize,
                             const Adesk::Int32* pFaceList, const AcGiEdgeData* pEdgeData,
                             const AcGiFaceData* pFaceData, const void*, const void*, bool) const override
        {
            Adesk::UInt64 faces = 0, edges = 0;
            if (nbVertex == 0 || pVertexList == nullptr || faceListSize == 0 || pFaceList == nullptr ||
                !hostShellCounts(pFaceList, faceListSize, nbVertex, faces, edges))
                return false;
            HostPrimitive& p = add(HostPrimitive::kShell);
            p.points.assign(pVertexList, pVertexList + nbVertex);
            p.faceList.assign(pFaceList, pFaceList + faceListSize);
            if (pEdgeData != nullptr && pEdgeData->visibility() != nullptr)
                p.edgeVisibility.assign(pEdgeData->visibility(), pEdgeData->visibility() + edges);
            if (pFaceData != nullptr && pFaceData->visibility() != nullptr)
                p.faceVisibility.assign(pFaceData->visibility(), pFaceData->visibility() + faces);
            return false;
        }

        Adesk::Boolean text(const AcGePoint3d& position, const AcGeVector3d& normal, const AcGeVector3d& direction,
                            double height, double width, double oblique, const ACHAR* pMsg) const override
        {
            addText(position, normal, direction, height, width, oblique, hostDisplayText(pMsg, -1, false));
            return false;
        }

        Adesk::Boolean text(const AcGePoint3d& position, const AcGeVector3d& normal, const AcGeVector3d& direction,
                            const ACHAR* pMsg, Adesk::Int32 length, Adesk::Boolean raw,
                            const AcGiTextStyle& style) const override
        {
            addText(position, normal, direction, style.textSize(), style.xScale(), style.obliquingAngle(),
                    hostDisplayText(pMsg, length, raw));
            return false;
        }

        Adesk::Boolean draw(AcGiDrawable* pDrawable) const override
        {
            if (pDrawable == nullptr)
                return false;
            // The nested drawable may change the traits; what it sets stays with its own primitives.
            Traits& traits = m_owner.m_pImpl->traits;
            const Traits saved = traits;
            // A nested entity draws in its own properties, as block contents do: on layer "0"
            // it takes the drawing entity's layer, and by block its colour and lineweight.
            if (const AcDbEntity* pEntity = AcDbEntity::cast(pDrawable)) {
                const std::u16string& layer = hostEntityLayer(pEntity);
                if (!layer.empty() && layer != u"0")
                    traits.m_layer = layer;
                if (pEntity->colorIndex() != 0)
                    traits.m_color = pEntity->colorIndex();
                if (pEntity->lineWeight() != AcDb::kLnWtByBlock)
                    traits.m_lineWeight = static_cast<int>(pEntity->lineWeight());
            }
            pDrawable->worldDraw(&m_owner);
            traits = saved;
            return false;
        }

    private:
        HostPrimitive& add(HostPrimitive::Kind kind) const
        {
            Impl& impl = *m_owner.m_pImpl;
            HostPrimitive& p = impl.newPrimitive();
            p.kind = kind;
            p.color = impl.traits.m_color;
            p.layer = impl.traits.m_layer;
            p.lineWeight = impl.traits.m_lineWeight;
            return p;
        }

        void addPolyline(std::initializer_list<AcGePoint3d> pts) const
        {
            add(HostPrimitive::kPolyline).points.assign(pts);
        }

        void addArc(const AcGePoint3d& center, double radius, const AcGeVector3d& normal,
                    const AcGeVector3d& startVector, double sweep, AcGi::ArcType arcType) const
        {
            HostPrimitive& p = add(HostPrimitive::kArc);
            p.points = {center};
            p.radius = radius;
            p.normal = normal;
            p.startVector = startVector;
            p.sweep = sweep;
            if (arcType == AcGi::kAcGiArcSimple)
                return;
            const HostArcFrame frame = hostArcFrame(p);
            const AcGePoint3d s = hostArcPoint(p, frame, 0.0);
            const AcGePoint3d e = hostArcPoint(p, frame, sweep);
            if (arcType == AcGi::kAcGiArcSector)
                addPolyline({e, center, s});
            else
                addPolyline({e, s});
        }

        void addText(const AcGePoint3d& position, const AcGeVector3d& normal, const AcGeVector3d& direction,
                     double height, double widthFactor, double oblique, std::u16string shown) const
        {
            AcGeVector3d n = unitOrZero(normal);
            if (n.isZeroLength())
                n = AcGeVector3d::kZAxis;
            AcGeVector3d d = inPlaneUnit(direction, n);
            if (d.isZeroLength())
                d = n.perpVector().normal();
            HostPrimitive& p = add(HostPrimitive::kText);
            p.points = {position};
            p.normal = n;
            p.direction = d;
            p.height = height;
            p.widthFactor = widthFactor;
            p.oblique = oblique;
            p.text = std::move(shown);
        }

        // Centre and unit normal of the circle through three points (normal along
        // (b - a) x (c - b)); false when the points are collinear or coincide.
        static bool circumcircle(const AcGePoint3d& a, const AcGePoint3d& b, const AcGePoint3d& c, AcGePoint3d& center,
                                 AcGeVector3d& normal)
        {
            const AcGeVector3d u = a - c;
            const AcGeVector3d v = b - c;
            const AcGeVector3d w = u.crossProduct(v);
            const double w2 = w.lengthSqrd();
            const double scale = std::max(u.lengthSqrd(), v.lengthSqrd());
            if (!(w2 > 1e-24 * scale * scale))
                return false;
            const AcGeVector3d t = (v * u.lengthSqrd() - u * v.lengthSqrd()).crossProduct(w);
            center = c + t / (2.0 * w2);
            normal = (b - a).crossProduct(c - b).normal();
            return true;
        }

        HostRecordingDraw& m_owner;
    };

    class Viewport : public AcGiViewport {
    public:
        void getCameraLocation(AcGePoint3d& location) const override { location = AcGePoint3d::kOrigin + towardViewer; }
        void getCameraTarget(AcGePoint3d& target) const override { target = AcGePoint3d::kOrigin; }
        void getCameraUpVector(AcGeVector3d& upVector) const override { upVector = up; }
        AcGeVector3d towardViewer{0.0, 0.0, 1.0};
        AcGeVector3d up{0.0, 1.0, 0.0};
        bool set = false; // a view was chosen: entities also draw what depends on it
    };

    explicit Impl(HostRecordingDraw& owner) : geometry(owner) {}

    // A drawer drawn into again and again (a redraw) lends the arrays of the primitives it
    // cleared to the ones it records next, so that recording the same picture allocates nothing.
    HostPrimitive& newPrimitive()
    {
        HostPrimitive& p = prims.emplace_back();
        if (nextSpare < spare.size()) {
            HostPrimitive& old = spare[nextSpare++];
            p.points.swap(old.points);
            p.points.clear();
            p.edgeVisibility.swap(old.edgeVisibility);
            p.edgeVisibility.clear();
            p.faceVisibility.swap(old.faceVisibility);
            p.faceVisibility.clear();
            p.faceList.swap(old.faceList);
            p.faceList.clear();
            p.layer.swap(old.layer);
            p.text.swap(old.text);
            p.text.clear();
        }
        return p;
    }

    // The current picture becomes the spare one, and the previous spare elements are destroyed.
    // The two vectors thus change places on each clear, and lending starts again from the first
    // element.
    void clear()
    {
        spare.swap(prims);
        prims.clear();
        nextSpare = 0;
    }

    Traits traits;
    Geometry geometry;
    Context context;
    Viewport viewport;
    AcGiRegenType::Type regen = AcGiRegenType::kAcGiStandardDisplay;
    std::vector<HostPrimitive> prims;
    std::vector<HostPrimitive> spare; // the cleared picture, whose arrays are lent out
    std::size_t nextSpare = 0;
};

HostRecordingDraw::HostRecordingDraw(AcDbDatabase* db, AcGiRegenType::Type regen) : m_pImpl(new Impl(*this))
{
    m_pImpl->context.db = db;
    m_pImpl->regen = regen;
}

HostRecordingDraw::~HostRecordingDraw() {}

AcGiRegenType::Type HostRecordingDraw::regenType() const { return m_pImpl->regen; }
AcGiSubEntityTraits& HostRecordingDraw::subEntityTraits() const { return m_pImpl->traits; }
AcGiWorldGeometry& HostRecordingDraw::geometry() const { return m_pImpl->geometry; }
AcGiContext* HostRecordingDraw::context() { return &m_pImpl->context; }
const AcGiContext* HostRecordingDraw::context() const { return &m_pImpl->context; }
const AcGiViewport& HostRecordingDraw::viewport() const { return m_pImpl->viewport; }

void HostRecordingDraw::setView(const AcGeVector3d& towardViewer, const AcGeVector3d& up)
{
    m_pImpl->viewport.towardViewer = unitOrZero(towardViewer);
    m_pImpl->viewport.up = unitOrZero(up);
    m_pImpl->viewport.set = true;
}

void HostRecordingDraw::beginEntity(Adesk::UInt16 color, const ACHAR* layer, int lineWeight)
{
    m_pImpl->traits.setColor(color);
    m_pImpl->traits.setLayerName(layer);
    m_pImpl->traits.setLineWeight(lineWeight);
}

void HostRecordingDraw::recordEntity(AcDbEntity& entity)
{
    clear();
    beginEntity(entity.colorIndex(), entity.layer(), static_cast<int>(entity.lineWeight()));
    // The layer whole: layer() ends at a NUL the name may hold, and layers alike up to it differ.
    if (!hostEntityLayer(&entity).empty())
        m_pImpl->traits.m_layer = hostEntityLayer(&entity);
    if (m_pImpl->regen == AcGiRegenType::kAcGiSaveWorldDrawForProxy)
        entity.saveAs(this, AcDb::kR2007Save);
    else if (!entity.worldDraw(this) && m_pImpl->viewport.set)
        entity.viewportDraw(this);
}

const std::vector<HostPrimitive>& HostRecordingDraw::primitives() const { return m_pImpl->prims; }

std::vector<HostPrimitive> HostRecordingDraw::takePrimitives()
{
    std::vector<HostPrimitive> out;
    out.swap(m_pImpl->prims);
    return out;
}

void HostRecordingDraw::clear() { m_pImpl->clear(); }

const char* hostPrimitiveKindName(int kind)
{
    switch (kind) {
    case HostPrimitive::kPolyline:
        return "polyline";
    case HostPrimitive::kPolygon:
        return "polygon";
    case HostPrimitive::kMesh:
        return "mesh";
    case HostPrimitive::kCircle:
        return "circle";
    case HostPrimitive::kArc:
        return "arc";
    case HostPrimitive::kText:
        return "text";
    case HostPrimitive::kShell:
        return "shell";
    default:
        return "unknown";
    }
}
