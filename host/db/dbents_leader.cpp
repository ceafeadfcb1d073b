// AcDbLeader: a line through vertices with an arrowhead at the first one, sized by the
// dimension arrow size times the dimension scale.
#include "db/dbents.h"
#include "db/dbents_util.h"
#include "db/dbimpl.h"

#include <algorithm>
#include <cmath>
#include <vector>

// Keeps an ordered list of vertices, an arrowhead switch with its size and scale, and a plane
// normal. The vertices form a polyline whose parameter counts segments, so whole numbers fall on
// vertices. The arrowhead is not stored: getArrowHead computes it from the first two vertices when
// worldDraw needs it. Fewer than two vertices draw nothing, and an empty list makes the parameter
// queries report degenerate geometry.
ACRX_DEFINE_MEMBERS_HOST(AcDbLeader)

AcDbLeader::AcDbLeader() = default;
AcDbLeader::~AcDbLeader() = default;

Adesk::Boolean AcDbLeader::appendVertex(const AcGePoint3d& pt)
{
    // Refused before write access is asserted, so a point with a NaN or infinite coordinate leaves
    // the list alone.
    if (!std::isfinite(pt.x) || !std::isfinite(pt.y) || !std::isfinite(pt.z))
        return Adesk::kFalse;
    assertWriteEnabled();
    m_verts.append(pt);
    return Adesk::kTrue;
}

int AcDbLeader::numVertices() const
{
    assertReadEnabled();
    return m_verts.length();
}

AcGePoint3d AcDbLeader::vertexAt(int index) const
{
    assertReadEnabled();
    // An index out of range gives the origin, which looks the same as a real vertex there; callers
    // that need to tell them apart should check numVertices first.
    return index >= 0 && index < m_verts.length() ? m_verts[index] : AcGePoint3d::kOrigin;
}

Adesk::Boolean AcDbLeader::setVertexAt(int index, const AcGePoint3d& pt)
{
    if (index < 0 || index >= m_verts.length())
        return Adesk::kFalse;
    assertWriteEnabled();
    m_verts[index] = pt;
    return Adesk::kTrue;
}

Adesk::Boolean AcDbLeader::hasArrowHead() const
{
    assertReadEnabled();
    return m_bArrow;
}

void AcDbLeader::enableArrowHead()
{
    assertWriteEnabled();
    m_bArrow = true;
}

void AcDbLeader::disableArrowHead()
{
    assertWriteEnabled();
    m_bArrow = false;
}

double AcDbLeader::dimscale() const
{
    assertReadEnabled();
    return m_dDimscale;
}

void AcDbLeader::setDimscale(double scale)
{
    // Bad values are ignored without notice, as the method returns no status. Zero is allowed and
    // stored as is; getArrowHead and transformBy treat it as 1.
    if (!std::isfinite(scale) || scale < 0.0)
        return;
    assertWriteEnabled();
    m_dDimscale = scale;
}

double AcDbLeader::dimasz() const
{
    assertReadEnabled();
    return m_dDimasz;
}

void AcDbLeader::setDimasz(double size)
{
    // Zero is accepted and means no arrowhead is drawn, since getArrowHead then finds no length.
    if (!std::isfinite(size) || size < 0.0)
        return;
    assertWriteEnabled();
    m_dDimasz = size;
}

AcGeVector3d AcDbLeader::normal() const
{
    assertReadEnabled();
    return m_vecNormal;
}

// Record after the entity's common fields: vertex count (uint32), the vertices (point3d each),
// arrowhead (bool), dimension scale (double), arrow size (double), normal (vector3d).
Acad::ErrorStatus AcDbLeader::dwgOutFields(AcDbDwgFiler* filer) const
{
    assertReadEnabled();
    Acad::ErrorStatus es = AcDbCurve::dwgOutFields(filer);
    if (es != Acad::eOk)
        return es;
    // The count goes first because the reader needs it to know how many points follow.
    filer->writeUInt32(static_cast<Adesk::UInt32>(m_verts.length()));
    for (const AcGePoint3d& p : m_verts)
        filer->writePoint3d(p);
    filer->writeBool(m_bArrow);
    filer->writeDouble(m_dDimscale);
    filer->writeDouble(m_dDimasz);
    filer->writeVector3d(m_vecNormal);
    return filer->filerStatus();
}

Acad::ErrorStatus AcDbLeader::dwgInFields(AcDbDwgFiler* filer)
{
    assertWriteEnabled();
    Acad::ErrorStatus es = AcDbCurve::dwgInFields(filer);
    if (es != Acad::eOk)
        return es;
    Adesk::UInt32 count = 0;
    es = hostReadCount(filer, count, 1 + 24);
    if (es != Acad::eOk)
        return es;
    AcGePoint3dArray verts;
    // The status test ends the loop at the first failed read instead of running on to the filed
    // count.
    for (Adesk::UInt32 i = 0; i < count && filer->filerStatus() == Acad::eOk; ++i) {
        AcGePoint3d p;
        filer->readPoint3d(&p);
        verts.append(p);
    }
    bool arrow = true;
    double scale = 1.0, size = 0.0;
    AcGeVector3d normal;
    filer->readBool(&arrow);
    filer->readDouble(&scale);
    filer->readDouble(&size);
    filer->readVector3d(&normal);
    if (filer->filerStatus() != Acad::eOk)
        return filer->filerStatus();
    AcGeVector3d unit;
    // The same limits as setDimscale and setDimasz, so zero passes for both; anything else outside
    // them marks the record damaged before a member is touched.
    if (!dbents::filedNormal(normal, unit) || !std::isfinite(scale) || scale < 0.0 || !std::isfinite(size) ||
        size < 0.0)
        return hostMarkDamaged(filer);
    m_verts = verts;
    m_bArrow = arrow;
    m_dDimscale = scale;
    m_dDimasz = size;
    m_vecNormal = unit;
    return Acad::eOk;
}

// A closed arrow: tip at the first vertex pointing away from the second, as long as the arrow
// size times the dimension scale (a scale of 0 counts as 1) and a third of that wide.
bool AcDbLeader::getArrowHead(AcGePoint3d (&corners)[3]) const
{
    assertReadEnabled();
    if (!m_bArrow || m_verts.length() < 2)
        return false;
    AcGeVector3d along = m_verts[1] - m_verts[0];
    // Removes the part of the direction that leaves the leader's plane, so the arrowhead lies flat
    // in it. This relies on m_vecNormal having unit length.
    along -= m_vecNormal * along.dotProduct(m_vecNormal);
    AcGeVector3d d;
    const double length = m_dDimasz * (m_dDimscale > 0.0 ? m_dDimscale : 1.0);
    // A second vertex that coincides with the first, or lies straight along the normal from it,
    // leaves no direction to normalise.
    if (!dbents::unitNormal(along, d) || !(length > 0.0))
        return false;
    // A sixth of the length goes to each side, making the full width a third. With vertices
    // (0,0,0) and (10,0,0), normal (0,0,1), size 3 and scale 2, the length is 6, side is (0,1,0)
    // and the corners are (0,0,0), (6,1,0) and (6,-1,0).
    const AcGeVector3d side = m_vecNormal.crossProduct(d) * (length / 6.0);
    const AcGePoint3d base = m_verts[0] + d * length;
    corners[0] = m_verts[0];
    corners[1] = base + side;
    corners[2] = base - side;
    return true;
}

Adesk::Boolean AcDbLeader::worldDraw(AcGiWorldDraw* mode)
{
    assertReadEnabled();
    if (mode == nullptr || m_verts.isEmpty())
        return Adesk::kTrue;
    if (m_verts.length() >= 2)
        mode->geometry().polyline(static_cast<Adesk::UInt32>(m_verts.length()), m_verts.asArrayPtr());
    AcGePoint3d arrow[3];
    // The head is drawn over the line, which still runs all the way to the first vertex.
    if (getArrowHead(arrow))
        mode->geometry().polygon(3, arrow);
    return Adesk::kTrue;
}

Acad::ErrorStatus AcDbLeader::getGripPoints(AcGePoint3dArray& gripPoints, AcDbIntArray& /*osnapModes*/,
                                            AcDbIntArray& /*geomIds*/) const
{
    assertReadEnabled();
    gripPoints.append(m_verts);
    return Acad::eOk;
}

Acad::ErrorStatus AcDbLeader::getOsnapPoints(AcDb::OsnapMode osnapMode, Adesk::GsMarker /*gsSelectionMark*/,
                                             const AcGePoint3d& /*pickPoint*/, const AcGePoint3d& /*lastPoint*/,
                                             const AcGeMatrix3d& /*viewXform*/, AcGePoint3dArray& snapPoints,
                                             AcDbIntArray& /*geomIds*/) const
{
    assertReadEnabled();
    if (osnapMode == AcDb::kOsModeEnd) {
        // All vertices count as end points, not just the first and last of the leader.
        snapPoints.append(m_verts);
    } else if (osnapMode == AcDb::kOsModeMid) {
        for (int i = 0; i + 1 < m_verts.length(); ++i)
            snapPoints.append(m_verts[i] + (m_verts[i + 1] - m_verts[i]) * 0.5);
    }
    return Acad::eOk;
}

// Vertices as points, the normal as a vector; the arrow grows with the transform's scale.
Acad::ErrorStatus AcDbLeader::transformBy(const AcGeMatrix3d& xform)
{
    assertWriteEnabled();
    double scale = 1.0;
    AcGeVector3d n;
    // Both tests run before any change, so a refused transform leaves vertices, normal and scale
    // consistent with each other.
    if (!dbents::isPlanarSimilarity(xform, m_vecNormal, scale) || !dbents::unitNormal(xform * m_vecNormal, n))
        return Acad::eNotApplicable;
    AcGePoint3dArray verts;
    for (const AcGePoint3d& p : m_verts)
        verts.append(xform * p);
    m_verts = verts;
    m_vecNormal = n;
    // The scale goes into m_dDimscale and leaves m_dDimasz alone. A stored 0 has to be taken as 1
    // first: doubled it would stay 0 and the arrow would not grow, whereas this way it becomes 2.
    m_dDimscale = (m_dDimscale > 0.0 ? m_dDimscale : 1.0) * scale;
    return Acad::eOk;
}

void AcDbLeader::list() const
{
    assertReadEnabled();
    AcDbEntity::list();
    for (const AcGePoint3d& p : m_verts)
        dbents::listPoint(u"Vertex", p);
    dbents::listValue(u"Arrowhead", m_bArrow ? u"yes" : u"no");
    dbents::listDistance(u"Arrow size", m_dDimasz);
    // Shows the stored value, so a scale that acts as 1 may be listed as 0.
    dbents::listNumber(u"Dimension scale", m_dDimscale);
    if (!m_vecNormal.isEqualTo(AcGeVector3d(0.0, 0.0, 1.0)))
        dbents::listVector(u"Normal", m_vecNormal);
}

Acad::ErrorStatus AcDbLeader::getStartParam(double& param) const
{
    assertReadEnabled();
    if (m_verts.isEmpty())
        return Acad::eDegenerateGeometry;
    param = 0.0;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbLeader::getEndParam(double& param) const
{
    assertReadEnabled();
    if (m_verts.isEmpty())
        return Acad::eDegenerateGeometry;
    // Three vertices give a range of 0 to 2, and a single vertex gives 0 to 0.
    param = m_verts.length() - 1;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbLeader::getPointAtParam(double param, AcGePoint3d& point) const
{
    assertReadEnabled();
    if (m_verts.isEmpty())
        return Acad::eDegenerateGeometry;
    const double end = m_verts.length() - 1;
    // The small margin admits parameters that rounding has pushed just past either end. NaN and
    // infinity must be refused here, before the conversion to int below.
    if (!std::isfinite(param) || param < -1.0e-10 || param > end + 1.0e-10)
        return Acad::eInvalidInput;
    // The whole part picks the segment, clamped to valid indices.
    const int i = std::min(static_cast<int>(std::floor(std::max(0.0, param))), m_verts.length() - 1);
    // The last vertex has no following one to interpolate towards, so it is returned directly.
    if (i == m_verts.length() - 1) {
        point = m_verts[i];
        return Acad::eOk;
    }
    // With three vertices, parameter 1.25 picks i = 1 and lands a quarter of the way from vertex 1
    // to vertex 2.
    point = m_verts[i] + (m_verts[i + 1] - m_verts[i]) * (param - i);
    return Acad::eOk;
}
