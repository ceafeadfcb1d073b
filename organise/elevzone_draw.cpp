// The elevation zone's walls: drawn on the outline, kept as proxy graphics, and offered as snaps.
#include "gi/gi.h"
#include "organise/elevzone.h"

namespace {

// Proxy graphics are drawn in this colour index, whatever the zone's own colour.
constexpr Adesk::UInt16 kZoneProxyColor = 252;

// The height goes along world z whatever the outline's normal.
AcGePoint3d Raised(const AcGePoint3d& pt, double dHeight)
{
    return AcGePoint3d(pt.x, pt.y, pt.z + dHeight);
}

} // namespace

void NyElevZone::DrawWalls(AcGiWorldDraw* mode) const
{
    AcGiWorldGeometry& geom = mode->geometry();
    const unsigned int iVerts = numVerts();
    for (unsigned int i = 0; i < iVerts; ++i) {
        switch (segType(i)) {
        case kLine: {
            AcGeLineSeg3d seg;
            getLineSegAt(i, seg);
            const AcGePoint3d s = seg.startPoint();
            const AcGePoint3d e = seg.endPoint();
            const AcGePoint3d sh = Raised(s, height);
            const AcGePoint3d eh = Raised(e, height);
            // The top edge, then the wall's outline.
            const AcGePoint3d top[5] = {sh, eh, eh, sh, sh};
            geom.polyline(5, top);
            const AcGePoint3d wall[5] = {s, e, eh, sh, s};
            geom.polyline(5, wall);
            break;
        }
        case kArc: {
            AcGeCircArc3d arc;
            getArcSegAt(i, arc);
            const AcGePoint3d a = arc.startPoint();
            const AcGePoint3d b = arc.endPoint();
            geom.circularArc(Raised(arc.center(), height), arc.radius(), arc.normal(), a - arc.center(),
                             arc.endAng() - arc.startAng(), AcGi::kAcGiArcSimple);
            const AcGePoint3d riseA[2] = {a, Raised(a, height)};
            geom.polyline(2, riseA);
            const AcGePoint3d riseB[2] = {b, Raised(b, height)};
            geom.polyline(2, riseB);
            break;
        }
        default:
            break;   // coincident points, a single point, the open outline's missing segment
        }
    }
}

void NyElevZone::AppendWallCorners(AcGePoint3dArray& snapPoints) const
{
    const unsigned int iVerts = numVerts();
    for (unsigned int i = 0; i < iVerts; ++i) {
        switch (segType(i)) {
        case kLine: {
            AcGeLineSeg3d seg;
            getLineSegAt(i, seg);
            const AcGePoint3d s = seg.startPoint();
            const AcGePoint3d e = seg.endPoint();
            snapPoints.append(s);
            snapPoints.append(e);
            snapPoints.append(Raised(e, height));
            snapPoints.append(Raised(s, height));
            snapPoints.append(s);
            break;
        }
        case kArc: {
            AcGeCircArc3d arc;
            getArcSegAt(i, arc);
            snapPoints.append(arc.startPoint());
            snapPoints.append(Raised(arc.startPoint(), height));
            snapPoints.append(arc.endPoint());
            snapPoints.append(Raised(arc.endPoint(), height));
            break;
        }
        default:
            break;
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
