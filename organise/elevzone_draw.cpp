// The elevation zone's walls: drawn on the outline, kept as proxy graphics, and offered as snaps.
#include "gi/gi.h"
#include "organise/elevzone.h"

namespace {

// Proxy graphics are drawn in this colour index, whatever the zone's own colour.
constexpr Adesk::UInt16 kZoneProxyColor = 252;

// The height goes along world z whatever the outline's normal.
AcGePoint3d Raised(const AcGePoint3d& pt, double dHeight) { return AcGePoint3d(pt.x, pt.y, pt.z + dHeight); }

// A segment of the outline that rises as a wall: a line or an arc, from its start to its end.
struct WallSegment {
    bool bArc = false;
    AcGePoint3d ptStart;
    AcGePoint3d ptEnd;
    AcGeCircArc3d arc;
};

// False for the segments that rise as no wall: coincident points, a single point, the open
// outline's missing closing segment.
bool WallSegmentAt(const AcDbPolyline& outline, unsigned int index, WallSegment& seg)
{
    switch (outline.segType(index)) {
    case AcDbPolyline::kLine: {
        AcGeLineSeg3d line;
        outline.getLineSegAt(index, line);
        seg.ptStart = line.startPoint();
        seg.ptEnd = line.endPoint();
        return true;
    }
    case AcDbPolyline::kArc:
        seg.bArc = true;
        outline.getArcSegAt(index, seg.arc);
        seg.ptStart = seg.arc.startPoint();
        seg.ptEnd = seg.arc.endPoint();
        return true;
    default:
        return false;
    }
}

} // namespace

void NyElevZone::DrawWalls(AcGiWorldDraw* mode) const
{
    AcGiWorldGeometry& geom = mode->geometry();
    for (unsigned int i = 0; i < numVerts(); ++i) {
        WallSegment seg;
        if (!WallSegmentAt(*this, i, seg))
            continue;
        const AcGePoint3d s = seg.ptStart;
        const AcGePoint3d e = seg.ptEnd;
        const AcGePoint3d sh = Raised(s, height);
        const AcGePoint3d eh = Raised(e, height);
        if (seg.bArc) {
            geom.circularArc(Raised(seg.arc.center(), height), seg.arc.radius(), seg.arc.normal(), s - seg.arc.center(),
                             seg.arc.endAng() - seg.arc.startAng(), AcGi::kAcGiArcSimple);
            const AcGePoint3d riseStart[2] = {s, sh};
            geom.polyline(2, riseStart);
            const AcGePoint3d riseEnd[2] = {e, eh};
            geom.polyline(2, riseEnd);
        } else {
            // The top edge, then the wall's outline.
            const AcGePoint3d top[5] = {sh, eh, eh, sh, sh};
            geom.polyline(5, top);
            const AcGePoint3d wall[5] = {s, e, eh, sh, s};
            geom.polyline(5, wall);
        }
    }
}

void NyElevZone::AppendWallCorners(AcGePoint3dArray& snapPoints) const
{
    for (unsigned int i = 0; i < numVerts(); ++i) {
        WallSegment seg;
        if (!WallSegmentAt(*this, i, seg))
            continue;
        const AcGePoint3d s = seg.ptStart;
        const AcGePoint3d e = seg.ptEnd;
        if (seg.bArc) {
            for (const AcGePoint3d& pt : {s, Raised(s, height), e, Raised(e, height)})
                snapPoints.append(pt);
        } else {
            for (const AcGePoint3d& pt : {s, e, Raised(e, height), Raised(s, height), s})
                snapPoints.append(pt);
        }
    }
}

Adesk::Boolean NyElevZone::worldDraw(AcGiWorldDraw* mode)
{
    assertReadEnabled();
    AcDbPolyline::worldDraw(mode);
    DrawWalls(mode);
    return Adesk::kTrue;
}

// The outline is not drawn again: arcs show only at the top, lines in full through the walls.
void NyElevZone::saveAs(AcGiWorldDraw* mode, AcDb::SaveType /*st*/)
{
    mode->subEntityTraits().setColor(kZoneProxyColor);
    DrawWalls(mode);
}

Acad::ErrorStatus NyElevZone::getOsnapPoints(AcDb::OsnapMode osnapMode, int gsSelectionMark,
                                             const AcGePoint3d& pickPoint, const AcGePoint3d& lastPoint,
                                             const AcGeMatrix3d& viewXform, AcGePoint3dArray& snapPoints,
                                             AcDbIntArray& geomIds) const
{
    return getOsnapPoints(osnapMode, static_cast<Adesk::GsMarker>(gsSelectionMark), pickPoint, lastPoint, viewXform,
                          snapPoints, geomIds);
}

// Pick point, last point, view and marker play no part.
Acad::ErrorStatus NyElevZone::getOsnapPoints(AcDb::OsnapMode osnapMode, Adesk::GsMarker, const AcGePoint3d&,
                                             const AcGePoint3d&, const AcGeMatrix3d&, AcGePoint3dArray& snapPoints,
                                             AcDbIntArray&) const
{
    assertReadEnabled();
    if (osnapMode == AcDb::kOsModeEnd || osnapMode == AcDb::kOsModeNode || osnapMode == AcDb::kOsModeNear)
        AppendWallCorners(snapPoints);
    return Acad::eOk;
}
