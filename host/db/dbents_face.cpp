// AcDbFace: a three- or four-sided face with per-edge visibility.
#include "db/dbents.h"
#include "db/dbents_util.h"

// Stores a face as four corners and four edge flags, with a triangle expressed by a fourth corner
// equal to the third. Corner and edge indices run from 0 to 3, and edge i starts at corner i.
// Drawing passes all four corners and the flags to a mesh, while grips and snaps first reduce a
// triangle to three corners. Filing and listing keep all four corners, so the repeated one is
// preserved.
ACRX_DEFINE_MEMBERS_HOST(AcDbFace)

AcDbFace::AcDbFace() = default;

AcDbFace::AcDbFace(const AcGePoint3d& pt0, const AcGePoint3d& pt1, const AcGePoint3d& pt2, const AcGePoint3d& pt3,
                   Adesk::Boolean e0vis, Adesk::Boolean e1vis, Adesk::Boolean e2vis, Adesk::Boolean e3vis)
    : m_pts{pt0, pt1, pt2, pt3}, m_bEdgeVisible{e0vis, e1vis, e2vis, e3vis}
{
}

AcDbFace::~AcDbFace() = default;

Acad::ErrorStatus AcDbFace::getVertexAt(Adesk::UInt16 index, AcGePoint3d& point) const
{
    assertReadEnabled();
    // The index is unsigned, so this one comparison covers every bad value; point is left unset
    // when it fails.
    if (index > 3)
        return Acad::eInvalidIndex;
    point = m_pts[index];
    return Acad::eOk;
}

Acad::ErrorStatus AcDbFace::setVertexAt(Adesk::UInt16 index, const AcGePoint3d& point)
{
    // Tested before write access is asserted, so a bad index changes nothing.
    if (index > 3)
        return Acad::eInvalidIndex;
    assertWriteEnabled();
    m_pts[index] = point;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbFace::isEdgeVisibleAt(Adesk::UInt16 index, Adesk::Boolean& visible) const
{
    assertReadEnabled();
    if (index > 3)
        return Acad::eInvalidIndex;
    visible = m_bEdgeVisible[index];
    return Acad::eOk;
}

Acad::ErrorStatus AcDbFace::makeEdgeVisibleAt(Adesk::UInt16 index)
{
    if (index > 3)
        return Acad::eInvalidIndex;
    assertWriteEnabled();
    m_bEdgeVisible[index] = true;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbFace::makeEdgeInvisibleAt(Adesk::UInt16 index)
{
    if (index > 3)
        return Acad::eInvalidIndex;
    assertWriteEnabled();
    m_bEdgeVisible[index] = false;
    return Acad::eOk;
}

// Record after the entity's common fields: the four corners (point3d x 4), then the visibility
// of edges 0 to 3 (bool x 4). Edge i runs from corner i to corner (i + 1) mod 4.
Acad::ErrorStatus AcDbFace::dwgOutFields(AcDbDwgFiler* filer) const
{
    assertReadEnabled();
    Acad::ErrorStatus es = AcDbEntity::dwgOutFields(filer);
    if (es != Acad::eOk)
        return es;
    // dwgInFields reads in this same order, so the two loops there and here must change together.
    for (const AcGePoint3d& pt : m_pts)
        filer->writePoint3d(pt);
    for (bool visible : m_bEdgeVisible)
        filer->writeBool(visible);
    return filer->filerStatus();
}

Acad::ErrorStatus AcDbFace::dwgInFields(AcDbDwgFiler* filer)
{
    assertWriteEnabled();
    Acad::ErrorStatus es = AcDbEntity::dwgInFields(filer);
    if (es != Acad::eOk)
        return es;
    // Held in locals until the filer reports success, so a short record cannot leave a face with a
    // mix of old and new corners.
    AcGePoint3d pts[4];
    bool visible[4] = {true, true, true, true};
    for (AcGePoint3d& pt : pts)
        filer->readPoint3d(&pt);
    for (bool& v : visible)
        filer->readBool(&v);
    if (filer->filerStatus() != Acad::eOk)
        return filer->filerStatus();
    for (int i = 0; i < 4; ++i) {
        m_pts[i] = pts[i];
        m_bEdgeVisible[i] = visible[i];
    }
    return Acad::eOk;
}

// Drawn as a 2 x 2 mesh (corners 0 1 / 3 2) so that hidden edges stay hidden. The mesh lists
// its row edges (0-1, 3-2) before its column edges (0-3, 1-2).
Adesk::Boolean AcDbFace::worldDraw(AcGiWorldDraw* mode)
{
    assertReadEnabled();
    if (mode == nullptr)
        return Adesk::kTrue;
    // Corners 2 and 3 are swapped because the mesh takes its points row by row, while the face
    // stores them around its outline.
    const AcGePoint3d grid[4] = {m_pts[0], m_pts[1], m_pts[3], m_pts[2]};
    auto vis = [this](int edge) {
        return static_cast<Adesk::UInt8>(m_bEdgeVisible[edge] ? AcGi::kAcGiVisible : AcGi::kAcGiInvisible);
    };
    // Ordered by mesh edge, not face edge: 0-1 is edge 0, 3-2 is edge 2, 0-3 is edge 3 and 1-2 is
    // edge 1. Hiding face edge 1 therefore sets the last entry.
    Adesk::UInt8 edgeVis[4] = {vis(0), vis(2), vis(3), vis(1)};
    AcGiEdgeData edges;
    // AcGiEdgeData keeps a pointer to the flags, so edgeVis has to stay in scope until mesh has
    // been called.
    edges.setVisibility(edgeVis);
    mode->geometry().mesh(2, 2, grid, &edges);
    return Adesk::kTrue;
}

namespace {
// A triangle repeats its third corner as the fourth; it has three distinct corners.
int distinctCorners(const AcGePoint3d (&pts)[4]) { return pts[3].isEqualTo(pts[2]) ? 3 : 4; }
} // namespace

Acad::ErrorStatus AcDbFace::getGripPoints(AcGePoint3dArray& gripPoints, AcDbIntArray& /*osnapModes*/,
                                          AcDbIntArray& /*geomIds*/) const
{
    assertReadEnabled();
    for (int i = 0; i < distinctCorners(m_pts); ++i)
        gripPoints.append(m_pts[i]);
    return Acad::eOk;
}

Acad::ErrorStatus AcDbFace::getOsnapPoints(AcDb::OsnapMode osnapMode, Adesk::GsMarker /*gsSelectionMark*/,
                                           const AcGePoint3d& /*pickPoint*/, const AcGePoint3d& /*lastPoint*/,
                                           const AcGeMatrix3d& /*viewXform*/, AcGePoint3dArray& snapPoints,
                                           AcDbIntArray& /*geomIds*/) const
{
    assertReadEnabled();
    const int n = distinctCorners(m_pts);
    if (osnapMode == AcDb::kOsModeEnd) {
        for (int i = 0; i < n; ++i)
            snapPoints.append(m_pts[i]);
    } else if (osnapMode == AcDb::kOsModeMid) {
        for (int i = 0; i < n; ++i) {
            const AcGePoint3d& a = m_pts[i];
            // Wrapping by n closes the outline at the right corner. For a triangle the third edge
            // runs from corner 2 back to corner 0, and the zero-length edge between corners 2 and
            // 3 gives no midpoint. Edge visibility is not consulted, so hidden edges can be
            // snapped to as well.
            const AcGePoint3d& b = m_pts[(i + 1) % n];
            snapPoints.append(a + (b - a) * 0.5);
        }
    }
    return Acad::eOk;
}

Acad::ErrorStatus AcDbFace::transformBy(const AcGeMatrix3d& xform)
{
    assertWriteEnabled();
    // The corners are the only geometry stored, with no normal or radius to keep in step, so no
    // kind of transform is refused.
    for (AcGePoint3d& pt : m_pts)
        pt.transformBy(xform);
    return Acad::eOk;
}

void AcDbFace::list() const
{
    assertReadEnabled();
    AcDbEntity::list();
    static const ACHAR* const kCorners[4] = {u"first point", u"second point", u"third point", u"fourth point"};
    static const ACHAR* const kEdges[4] = {u"first edge", u"second edge", u"third edge", u"fourth edge"};
    for (int i = 0; i < 4; ++i)
        dbents::listPoint(kCorners[i], m_pts[i]);
    // Only hidden edges are listed, so a face with all its edges visible shows just its corners.
    for (int i = 0; i < 4; ++i)
        if (!m_bEdgeVisible[i])
            dbents::listValue(kEdges[i], u"invisible");
}
