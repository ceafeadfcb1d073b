// AcDbPolyline: 2-D vertices with bulges in the plane of its normal at an elevation.
#include "db/dbents.h"
#include "db/dbents_util.h"
#include "db/dbimpl.h"

#include <algorithm>
#include <cmath>
#include <vector>

// Keeps a polyline as 2-D vertices with one elevation and one normal, and maps them to world
// coordinates through dbents::ocsToWorld when a caller needs 3-D points. The bulge and widths
// stored at a vertex belong to the segment that leaves it. segType classifies a segment, and
// drawing, snapping, exploding and evaluation by parameter branch on its answer before asking for
// line or arc geometry. bulgeArc turns a bulge into a centre, radius and sweep for both
// getArcSegAt and explode. Transforms rewrite vertices, bulges, widths, elevation, thickness and
// normal together, because these only make sense as a set.
ACRX_DEFINE_MEMBERS_HOST(AcDbPolyline)

namespace {

// Widths below zero ask for the default width (none).
double widthOrDefault(double w) { return std::isfinite(w) && w > 0.0 ? w : 0.0; }

// The arc of a bulged segment in object coordinates: centre, radius, the angles of its end
// points about the normal and the (unsigned) sweep.
struct BulgeArc {
    // The centre is in the polyline's own plane; callers add the elevation and map it to world
    // coordinates.
    AcGePoint2d center;
    double radius = 0.0;
    // The sweep is in radians and carries no direction; callers take that from the sign of the
    // bulge.
    double sweep = 0.0;
};

// Needs a non-zero bulge and two distinct points, since it divides by the bulge and by the sine of
// half the sweep. Callers ensure this by calling it only for segments that segType reports as
// kArc.
BulgeArc bulgeArc(const AcGePoint2d& a, const AcGePoint2d& b, double bulge)
{
    BulgeArc arc;
    const double dx = b.x - a.x;
    const double dy = b.y - a.y;
    const double chord = std::sqrt(dx * dx + dy * dy);
    // A bulge is the tangent of a quarter of the arc's sweep, so a bulge of 1 gives 4 * atan(1) =
    // pi, a semicircle.
    arc.sweep = 4.0 * std::atan(std::fabs(bulge));
    arc.radius = chord / (2.0 * std::sin(arc.sweep / 2.0));
    // The centre lies off the chord's midpoint, to the left for an anticlockwise arc.
    const double offset = (1.0 - bulge * bulge) / (4.0 * bulge);
    // (-dy, dx) is the chord turned a quarter turn left, and the sign of the offset picks the
    // side. From (0,0) to (2,0) with bulge 0.5 the offset is 0.75 / 2 = 0.375, so the centre is
    // (1, 0.75) and the radius 1.25. Bulge -0.5 puts the centre at (1, -0.75). Beyond a semicircle
    // the offset changes sign and the centre crosses the chord.
    arc.center = AcGePoint2d((a.x + b.x) / 2.0 - dy * offset, (a.y + b.y) / 2.0 + dx * offset);
    return arc;
}

} // namespace

AcDbPolyline::AcDbPolyline() = default;

AcDbPolyline::AcDbPolyline(unsigned int numVerts) { m_verts.reserve(numVerts); }

AcDbPolyline::~AcDbPolyline() = default;

Acad::ErrorStatus AcDbPolyline::addVertexAt(unsigned int index, const AcGePoint2d& pt, double bulge, double startWidth,
                                            double endWidth)
{
    if (index > m_verts.size())
        return Acad::eInvalidIndex;
    if (!std::isfinite(pt.x) || !std::isfinite(pt.y) || !std::isfinite(bulge))
        return Acad::eInvalidInput;
    assertWriteEnabled();
    Vertex v;
    v.pt = pt;
    v.bulge = bulge;
    v.startWidth = widthOrDefault(startWidth);
    v.endWidth = widthOrDefault(endWidth);
    m_verts.insert(m_verts.begin() + index, v);
    return Acad::eOk;
}

Acad::ErrorStatus AcDbPolyline::removeVertexAt(unsigned int index)
{
    if (index >= m_verts.size())
        return Acad::eInvalidIndex;
    assertWriteEnabled();
    // The preceding segment keeps its own bulge and now runs to the vertex that followed the
    // removed one.
    m_verts.erase(m_verts.begin() + index);
    return Acad::eOk;
}

unsigned int AcDbPolyline::numVerts() const
{
    assertReadEnabled();
    return static_cast<unsigned int>(m_verts.size());
}

Acad::ErrorStatus AcDbPolyline::getPointAt(unsigned int index, AcGePoint2d& pt) const
{
    assertReadEnabled();
    if (index >= m_verts.size())
        return Acad::eInvalidIndex;
    pt = m_verts[index].pt;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbPolyline::getPointAt(unsigned int index, AcGePoint3d& pt) const
{
    assertReadEnabled();
    if (index >= m_verts.size())
        return Acad::eInvalidIndex;
    const AcGePoint2d& p = m_verts[index].pt;
    // The elevation serves as the z coordinate in the object system, which places the vertex in
    // the polyline's plane before the mapping to world.
    pt = dbents::ocsToWorld(m_vecNormal) * AcGePoint3d(p.x, p.y, m_dElevation);
    return Acad::eOk;
}

Acad::ErrorStatus AcDbPolyline::setPointAt(unsigned int index, const AcGePoint2d& pt)
{
    if (index >= m_verts.size())
        return Acad::eInvalidIndex;
    if (!std::isfinite(pt.x) || !std::isfinite(pt.y))
        return Acad::eInvalidInput;
    assertWriteEnabled();
    m_verts[index].pt = pt;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbPolyline::getBulgeAt(unsigned int index, double& bulge) const
{
    assertReadEnabled();
    if (index >= m_verts.size())
        return Acad::eInvalidIndex;
    bulge = m_verts[index].bulge;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbPolyline::setBulgeAt(unsigned int index, double bulge)
{
    if (index >= m_verts.size())
        return Acad::eInvalidIndex;
    if (!std::isfinite(bulge))
        return Acad::eInvalidInput;
    assertWriteEnabled();
    m_verts[index].bulge = bulge;
    return Acad::eOk;
}

// Segment i runs from vertex i to the next one; an open polyline has no segment at its last
// vertex (kEmpty), a single vertex is a point.
AcDbPolyline::SegType AcDbPolyline::segType(unsigned int index) const
{
    assertReadEnabled();
    const std::size_t n = m_verts.size();
    if (index >= n)
        return kEmpty;
    if (n == 1)
        return kPoint;
    if (index == n - 1 && !m_bClosed)
        return kEmpty;
    const Vertex& a = m_verts[index];
    // The modulo joins the last vertex of a closed polyline to vertex 0: with 4 vertices, segment
    // 3 runs from vertex 3 to vertex 0.
    const Vertex& b = m_verts[(index + 1) % n];
    // Tested before the bulge, because a bulge between equal points has no chord to build an arc
    // on.
    if (a.pt.isEqualTo(b.pt))
        return kCoincident;
    return a.bulge != 0.0 ? kArc : kLine;
}

Acad::ErrorStatus AcDbPolyline::getLineSegAt(unsigned int index, AcGeLineSeg3d& ln) const
{
    assertReadEnabled();
    // eInvalidIndex means there is no such vertex; eInvalidInput means the vertex exists but no
    // straight segment starts there, as at the last vertex of an open polyline.
    if (segType(index) != kLine)
        return index < m_verts.size() ? Acad::eInvalidInput : Acad::eInvalidIndex;
    AcGePoint3d a, b;
    getPointAt(index, a);
    getPointAt(static_cast<unsigned int>((index + 1) % m_verts.size()), b);
    ln.set(a, b);
    return Acad::eOk;
}

// Anticlockwise arcs keep the polyline's normal; clockwise ones (negative bulge) take the
// reversed normal so that every arc runs from its start angle up to its end angle.
Acad::ErrorStatus AcDbPolyline::getArcSegAt(unsigned int index, AcGeCircArc3d& arc) const
{
    assertReadEnabled();
    if (segType(index) != kArc)
        return index < m_verts.size() ? Acad::eInvalidInput : Acad::eInvalidIndex;
    const Vertex& a = m_verts[index];
    const Vertex& b = m_verts[(index + 1) % m_verts.size()];
    const BulgeArc ba = bulgeArc(a.pt, b.pt, a.bulge);
    const AcGeMatrix3d toWorld = dbents::ocsToWorld(m_vecNormal);
    AcGeVector3d x, y;
    // The x axis of the object system is the zero direction for the arc's angles. It is
    // perpendicular to the normal and to its reverse, so it serves both arc directions.
    dbents::ocsAxes(m_vecNormal, x, y);
    const double ux = a.pt.x - ba.center.x;
    const double uy = a.pt.y - ba.center.y;
    const bool ccw = a.bulge > 0.0;
    // Reversing the normal while keeping x flips the y axis, hence the negated uy for clockwise
    // arcs. From (0,1) to (0,-1) with bulge -1 the centre is (0,0) and the start angle comes from
    // atan2(-1, 0), a quarter turn below x in the reversed system, which is the point (0,1).
    const double start = dbents::normalizeAngle(std::atan2(ccw ? uy : -uy, ux));
    const AcGePoint3d center = toWorld * AcGePoint3d(ba.center.x, ba.center.y, m_dElevation);
    // The end angle is start plus sweep and is not normalized, so it may pass a full turn but
    // stays above the start. Callers that average or interpolate the two angles depend on this.
    arc.set(center, ccw ? m_vecNormal : -m_vecNormal, x, ba.radius, start, start + ba.sweep);
    return Acad::eOk;
}

void AcDbPolyline::setClosed(Adesk::Boolean closed)
{
    assertWriteEnabled();
    // Closing only adds the segment from the last vertex back to the first, shaped by the bulge
    // already stored at the last vertex.
    m_bClosed = closed;
}

Adesk::Boolean AcDbPolyline::isClosed() const
{
    assertReadEnabled();
    return m_bClosed;
}

double AcDbPolyline::elevation() const
{
    assertReadEnabled();
    return m_dElevation;
}

void AcDbPolyline::setElevation(double elev)
{
    // There is no status to return, so a non-finite elevation is silently ignored and the old
    // value stays.
    if (!std::isfinite(elev))
        return;
    assertWriteEnabled();
    m_dElevation = elev;
}

AcGeVector3d AcDbPolyline::normal() const
{
    assertReadEnabled();
    return m_vecNormal;
}

Acad::ErrorStatus AcDbPolyline::setNormal(const AcGeVector3d& v)
{
    AcGeVector3d n;
    if (!dbents::unitNormal(v, n))
        return Acad::eInvalidInput;
    assertWriteEnabled();
    m_vecNormal = n;
    return Acad::eOk;
}

double AcDbPolyline::thickness() const
{
    assertReadEnabled();
    return m_dThickness;
}

Acad::ErrorStatus AcDbPolyline::setThickness(double t)
{
    if (!std::isfinite(t))
        return Acad::eInvalidInput;
    assertWriteEnabled();
    m_dThickness = t;
    return Acad::eOk;
}

double AcDbPolyline::constantWidth() const
{
    assertReadEnabled();
    return m_dConstantWidth;
}

Acad::ErrorStatus AcDbPolyline::setConstantWidth(double w)
{
    // Unlike addVertexAt, which turns a negative width into zero, this refuses it.
    if (!std::isfinite(w) || w < 0.0)
        return Acad::eInvalidInput;
    assertWriteEnabled();
    m_dConstantWidth = w;
    // Individual vertex widths are overwritten, so tapered segments lose their taper.
    for (Vertex& v : m_verts)
        v.startWidth = v.endWidth = w;
    return Acad::eOk;
}

// Record after the entity's common fields: vertex count (uint32); per vertex its point
// (point2d), bulge, start width and end width (double x 3); then closed (bool), elevation,
// thickness, constant width (double x 3) and normal (vector3d).
Acad::ErrorStatus AcDbPolyline::dwgOutFields(AcDbDwgFiler* filer) const
{
    assertReadEnabled();
    Acad::ErrorStatus es = AcDbCurve::dwgOutFields(filer);
    if (es != Acad::eOk)
        return es;
    // The count goes first because the reader needs it to know how many vertex records follow.
    filer->writeUInt32(static_cast<Adesk::UInt32>(m_verts.size()));
    for (const Vertex& v : m_verts) {
        filer->writePoint2d(v.pt);
        filer->writeDouble(v.bulge);
        filer->writeDouble(v.startWidth);
        filer->writeDouble(v.endWidth);
    }
    filer->writeBool(m_bClosed);
    filer->writeDouble(m_dElevation);
    filer->writeDouble(m_dThickness);
    filer->writeDouble(m_dConstantWidth);
    filer->writeVector3d(m_vecNormal);
    return filer->filerStatus();
}

Acad::ErrorStatus AcDbPolyline::dwgInFields(AcDbDwgFiler* filer)
{
    assertWriteEnabled();
    Acad::ErrorStatus es = AcDbCurve::dwgInFields(filer);
    if (es != Acad::eOk)
        return es;
    // A vertex takes at least a tagged point2d and three tagged doubles.
    constexpr std::size_t kVertexBytes = (1 + 16) + 3 * (1 + 8);
    Adesk::UInt32 count = 0;
    // The minimum size passed along is 17 + 27 = 44 bytes per vertex. It has to change whenever
    // the vertex record written by dwgOutFields does.
    es = hostReadCount(filer, count, kVertexBytes);
    if (es != Acad::eOk)
        return es;
    std::vector<Vertex> verts;
    // The status is tested on every pass, so a record that ends early stops the loop instead of
    // running through the whole claimed count.
    for (Adesk::UInt32 i = 0; i < count && filer->filerStatus() == Acad::eOk; ++i) {
        Vertex v;
        filer->readPoint2d(&v.pt);
        filer->readDouble(&v.bulge);
        filer->readDouble(&v.startWidth);
        filer->readDouble(&v.endWidth);
        verts.push_back(v);
    }
    bool closed = false;
    double elevation = 0.0, thickness = 0.0, width = 0.0;
    AcGeVector3d normal;
    filer->readBool(&closed);
    filer->readDouble(&elevation);
    filer->readDouble(&thickness);
    filer->readDouble(&width);
    filer->readVector3d(&normal);
    // A vertex appended after a failed read is dropped here together with the local list.
    if (filer->filerStatus() != Acad::eOk)
        return filer->filerStatus();
    AcGeVector3d unit;
    if (!dbents::filedNormal(normal, unit))
        return hostMarkDamaged(filer);
    // Nothing can fail from here on, so the polyline's own fields change together or not at all.
    m_verts = std::move(verts);
    m_bClosed = closed;
    m_dElevation = elevation;
    m_dThickness = thickness;
    m_dConstantWidth = width;
    m_vecNormal = unit;
    return Acad::eOk;
}

// Runs of straight segments as one polyline each, arcs as arcs.
Adesk::Boolean AcDbPolyline::worldDraw(AcGiWorldDraw* mode)
{
    assertReadEnabled();
    if (mode == nullptr || m_verts.empty())
        return Adesk::kTrue;
    AcGiWorldGeometry& geom = mode->geometry();
    const unsigned int n = static_cast<unsigned int>(m_verts.size());
    std::vector<AcGePoint3d> run;
    // Draws the collected straight run and empties it. A run with fewer than two points draws
    // nothing, so flushing before an arc that follows another arc is harmless.
    auto flush = [&run, &geom]() {
        if (run.size() >= 2)
            geom.polyline(static_cast<Adesk::UInt32>(run.size()), run.data());
        run.clear();
    };
    AcGePoint3d pt;
    if (n == 1) {
        getPointAt(0u, pt);
        // A single vertex has no segments, so it is drawn as a zero-length polyline.
        const AcGePoint3d dot[2] = {pt, pt};
        geom.polyline(2, dot);
        return Adesk::kTrue;
    }
    // Four vertices give four segments when closed and three when open.
    const unsigned int segments = m_bClosed ? n : n - 1;
    for (unsigned int i = 0; i < segments; ++i) {
        if (segType(i) == kArc) {
            // The straight run ahead of the arc is drawn first, which keeps the output in vertex
            // order and stops the run from bridging the arc.
            flush();
            AcGeCircArc3d arc;
            getArcSegAt(i, arc);
            const AcGeVector3d startVector = (arc.startPoint() - arc.center()).normal();
            geom.circularArc(arc.center(), arc.radius(), arc.normal(), startVector, arc.endAng() - arc.startAng());
            continue;
        }
        // A new run needs its starting vertex; after that each segment adds only its end. With
        // four open vertices and an arc at segment 1, the runs are vertices 0-1 and 2-3.
        if (run.empty()) {
            getPointAt(i, pt);
            run.push_back(pt);
        }
        getPointAt((i + 1) % n, pt);
        run.push_back(pt);
    }
    // Draws the run still pending when the last segment is straight.
    flush();
    return Adesk::kTrue;
}

void AcDbPolyline::viewportDraw(AcGiViewportDraw* mode) { AcDbCurve::viewportDraw(mode); }

Acad::ErrorStatus AcDbPolyline::getGripPoints(AcGePoint3dArray& gripPoints, AcDbIntArray& /*osnapModes*/,
                                              AcDbIntArray& /*geomIds*/) const
{
    assertReadEnabled();
    AcGePoint3d pt;
    for (unsigned int i = 0; i < m_verts.size(); ++i) {
        getPointAt(i, pt);
        gripPoints.append(pt);
    }
    return Acad::eOk;
}

// Grip i is vertex i; the offset moves it within the polyline's plane.
Acad::ErrorStatus AcDbPolyline::moveGripPointsAt(const AcDbIntArray& indices, const AcGeVector3d& offset)
{
    assertWriteEnabled();
    // The whole list is checked before any vertex moves, so a bad index cannot leave the edit half
    // done.
    for (int index : indices)
        if (index < 0 || static_cast<std::size_t>(index) >= m_verts.size())
            return Acad::eInvalidIndex;
    // In the object system the part of the offset along the normal is local.z, which is left out
    // below, so the elevation never changes here.
    const AcGeVector3d local = dbents::worldToOcs(m_vecNormal) * offset;
    for (int index : indices) {
        AcGePoint2d& p = m_verts[static_cast<std::size_t>(index)].pt;
        p.set(p.x + local.x, p.y + local.y);
    }
    return Acad::eOk;
}

Acad::ErrorStatus AcDbPolyline::getOsnapPoints(AcDb::OsnapMode osnapMode, Adesk::GsMarker /*gsSelectionMark*/,
                                               const AcGePoint3d& /*pickPoint*/, const AcGePoint3d& /*lastPoint*/,
                                               const AcGeMatrix3d& /*viewXform*/, AcGePoint3dArray& snapPoints,
                                               AcDbIntArray& /*geomIds*/) const
{
    assertReadEnabled();
    const unsigned int n = static_cast<unsigned int>(m_verts.size());
    AcGePoint3d pt;
    switch (osnapMode) {
    case AcDb::kOsModeEnd:
        for (unsigned int i = 0; i < n; ++i) {
            getPointAt(i, pt);
            snapPoints.append(pt);
        }
        break;
    case AcDb::kOsModeMid:
        // The loop can cover every vertex, open or closed, because segType returns kEmpty where no
        // segment starts.
        for (unsigned int i = 0; i < n; ++i) {
            if (segType(i) == kLine) {
                AcGeLineSeg3d ln;
                getLineSegAt(i, ln);
                snapPoints.append(ln.midPoint());
            } else if (segType(i) == kArc) {
                AcGeCircArc3d arc;
                getArcSegAt(i, arc);
                // The end angle is always above the start angle, so their average lies halfway
                // along the arc and not on the opposite side of the circle.
                snapPoints.append(arc.evalPoint((arc.startAng() + arc.endAng()) / 2.0));
            }
        }
        break;
    case AcDb::kOsModeCen:
        for (unsigned int i = 0; i < n; ++i) {
            if (segType(i) == kArc) {
                AcGeCircArc3d arc;
                getArcSegAt(i, arc);
                snapPoints.append(arc.center());
            }
        }
        break;
    default:
        break;
    }
    return Acad::eOk;
}

// The vertices are mapped through the transform into the object system of the transformed
// normal. Only transforms under which the plane's circles stay circles keep bulges valid; a
// reflection within the plane reverses the arcs, so the bulges change sign.
Acad::ErrorStatus AcDbPolyline::transformBy(const AcGeMatrix3d& xform)
{
    assertWriteEnabled();
    double scale = 1.0;
    // Checked before any change, so a transform that would turn arcs into ellipses leaves the
    // polyline untouched. It also supplies the factor for the widths.
    if (!dbents::isPlanarSimilarity(xform, m_vecNormal, scale))
        return Acad::eNotApplicable;
    AcGeVector3d x, y;
    dbents::ocsAxes(m_vecNormal, x, y);
    AcGeVector3d n;
    if (!dbents::unitNormal((xform * x).crossProduct(xform * y), n))
        return Acad::eNotApplicable;
    bool reversed = false;
    // The cross product of the mapped axes opposes the mapped normal when the transform mirrors.
    // For x to -x with normal Z, the cross product is (0,0,-1) but the normal maps to (0,0,1); n
    // is turned to follow the mapped normal and the arcs are marked as reversed.
    if ((xform * m_vecNormal).dotProduct(n) < 0.0) {
        n = -n;
        reversed = true;
    }
    const AcGeMatrix3d toWorld = dbents::ocsToWorld(m_vecNormal);
    // Read from right to left: old object system to world, then the transform, then world to the
    // new object system.
    const AcGeMatrix3d toLocal = dbents::worldToOcs(n) * xform * toWorld;
    for (Vertex& v : m_verts) {
        // Uses the old elevation, which is why m_dElevation is replaced only after the loop.
        const AcGePoint3d p = toLocal * AcGePoint3d(v.pt.x, v.pt.y, m_dElevation);
        v.pt.set(p.x, p.y);
        if (reversed)
            v.bulge = -v.bulge;
        v.startWidth *= scale;
        v.endWidth *= scale;
    }
    // The new elevation is the z of a point of the old plane in the new system. Moving by (0,0,5)
    // with normal Z turns elevation 2 into 7.
    m_dElevation = (toLocal * AcGePoint3d(0.0, 0.0, m_dElevation)).z;
    // Needs the old normal to rebuild the extrusion vector, so m_vecNormal is assigned last.
    m_dThickness = (xform * (m_vecNormal * m_dThickness)).dotProduct(n);
    m_dConstantWidth *= scale;
    m_vecNormal = n;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbPolyline::explode(AcDbVoidPtrArray& entitySet) const
{
    assertReadEnabled();
    const unsigned int n = static_cast<unsigned int>(m_verts.size());
    AcDbVoidPtrArray made;
    for (unsigned int i = 0; i < n; ++i) {
        AcDbCurve* curve = nullptr;
        const SegType type = segType(i);
        if (type == kLine) {
            AcGeLineSeg3d ln;
            getLineSegAt(i, ln);
            curve = new AcDbLine(ln.startPoint(), ln.endPoint());
        } else if (type == kArc) {
            // A clockwise segment becomes the same arc anticlockwise, about the polyline's normal.
            const Vertex& a = m_verts[i];
            const Vertex& b = m_verts[(i + 1) % n];
            const BulgeArc ba = bulgeArc(a.pt, b.pt, a.bulge);
            // Running a clockwise arc backwards makes it anticlockwise, so it starts at b. From
            // (0,1) to (0,-1) with bulge -1, the arc starts at -pi/2 and sweeps pi up to pi/2,
            // through (1,0) like the original segment.
            const AcGePoint2d& from = a.bulge > 0.0 ? a.pt : b.pt;
            const double start = std::atan2(from.y - ba.center.y, from.x - ba.center.x);
            const AcGePoint3d center =
                dbents::ocsToWorld(m_vecNormal) * AcGePoint3d(ba.center.x, ba.center.y, m_dElevation);
            curve = new AcDbArc(center, m_vecNormal, ba.radius, start, start + ba.sweep);
        }
        // Coincident points, a lone vertex and the open end produce no entity, so a polyline
        // without real segments explodes to nothing and still returns eOk.
        if (curve == nullptr)
            continue;
        curve->setPropertiesFrom(this);
        made.append(curve);
    }
    // The pieces are handed over as raw pointers and are not deleted here; they pass to the
    // caller, and this polyline stays unchanged.
    entitySet.append(made);
    return Acad::eOk;
}

void AcDbPolyline::list() const
{
    assertReadEnabled();
    AcDbEntity::list();
    dbents::listValue(u"", m_bClosed ? u"Closed" : u"Open");
    dbents::listDistance(u"Constant width", m_dConstantWidth);
    if (m_dElevation != 0.0)
        dbents::listDistance(u"Elevation", m_dElevation);
    if (m_dThickness != 0.0)
        dbents::listDistance(u"Thickness", m_dThickness);
    AcGePoint3d pt;
    for (unsigned int i = 0; i < m_verts.size(); ++i) {
        getPointAt(i, pt);
        dbents::listPoint(u"at point", pt);
        // The bulge is listed after the vertex where its segment starts.
        if (m_verts[i].bulge != 0.0)
            dbents::listNumber(u"bulge", m_verts[i].bulge);
    }
    if (!m_vecNormal.isEqualTo(AcGeVector3d(0.0, 0.0, 1.0)))
        dbents::listVector(u"Extrusion direction", m_vecNormal);
}

Acad::ErrorStatus AcDbPolyline::getPlane(AcGePoint3d& origin, AcGeVector3d& normal) const
{
    assertReadEnabled();
    // The origin is the object system's origin raised to the elevation, not a vertex, so it is
    // available for an empty polyline too.
    origin = dbents::ocsToWorld(m_vecNormal) * AcGePoint3d(0.0, 0.0, m_dElevation);
    normal = m_vecNormal;
    return Acad::eOk;
}

// Vertex i sits at parameter i; along an arc the parameter grows with the angle.
Acad::ErrorStatus AcDbPolyline::getStartParam(double& param) const
{
    assertReadEnabled();
    if (m_verts.empty())
        return Acad::eDegenerateGeometry;
    param = 0.0;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbPolyline::getEndParam(double& param) const
{
    assertReadEnabled();
    if (m_verts.empty())
        return Acad::eDegenerateGeometry;
    // A closed polyline has one more unit of parameter for its closing segment: four vertices end
    // at 4 when closed and at 3 when open.
    param = m_bClosed ? static_cast<double>(m_verts.size()) : static_cast<double>(m_verts.size() - 1);
    return Acad::eOk;
}

Acad::ErrorStatus AcDbPolyline::getStartPoint(AcGePoint3d& point) const
{
    assertReadEnabled();
    if (m_verts.empty())
        return Acad::eDegenerateGeometry;
    return getPointAt(0u, point);
}

Acad::ErrorStatus AcDbPolyline::getEndPoint(AcGePoint3d& point) const
{
    assertReadEnabled();
    if (m_verts.empty())
        return Acad::eDegenerateGeometry;
    // A closed polyline ends where it starts, at vertex 0.
    return getPointAt(m_bClosed ? 0u : static_cast<unsigned int>(m_verts.size() - 1), point);
}

Acad::ErrorStatus AcDbPolyline::getPointAtParam(double param, AcGePoint3d& point) const
{
    assertReadEnabled();
    double end = 0.0;
    Acad::ErrorStatus es = getEndParam(end);
    if (es != Acad::eOk)
        return es;
    if (!std::isfinite(param) || param < -1.0e-10 || param > end + 1.0e-10)
        return Acad::eInvalidInput;
    const unsigned int n = static_cast<unsigned int>(m_verts.size());
    // A parameter just below zero passes the margin above but floors to -1, so it is raised to 0
    // before the unsigned conversion.
    unsigned int i = static_cast<unsigned int>(std::max(0.0, std::floor(param)));
    // At the end parameter no segment starts: with four vertices, 3 on an open polyline gives
    // vertex 3 and 4 on a closed one gives vertex 0.
    if (i >= n || (i == n - 1 && !m_bClosed))
        return getEndPoint(point);
    // The whole part picks the segment and the rest is the fraction along it: 1.25 is a quarter of
    // the way from vertex 1 to vertex 2.
    const double t = std::min(1.0, std::max(0.0, param - i));
    switch (segType(i)) {
    case kArc: {
        AcGeCircArc3d arc;
        getArcSegAt(i, arc);
        point = arc.evalPoint(arc.startAng() + t * (arc.endAng() - arc.startAng()));
        return Acad::eOk;
    }
    case kLine: {
        AcGeLineSeg3d ln;
        getLineSegAt(i, ln);
        point = ln.startPoint() + (ln.endPoint() - ln.startPoint()) * t;
        return Acad::eOk;
    }
    // A segment between coincident points, or a single closed vertex, has no extent, so its
    // fraction is ignored and vertex i is returned.
    default:
        return getPointAt(i, point);
    }
}
