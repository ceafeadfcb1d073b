// Display of generic fittings: shells as host meshes or polygons, turning vanes as rows of
// small arcs sized by the drawing's units.
#include <cmath>
#include <vector>

#include "ed/ed.h"
#include "fittings/fitmesh.h"
#include "fittings/genfitdata.h"
#include "fittings/genfitting.h"
#include "gi/gi.h"
#include "organise/drawingunits.h"
#include "solids/solidlinks.h"

namespace {

// A vane drawn with more arcs than this is damaged data; drawing it would never end.
constexpr double kMaxArcsPerVane = 100000.0;

AcGePoint3d PointOf(const CVector& vec) { return AcGePoint3d(vec.x, vec.y, vec.z); }

AcGeVector3d VectorOf(const CVector& vec) { return AcGeVector3d(vec.x, vec.y, vec.z); }

// Arcs every three scale units from the root, each one unit beyond its middle point along the
// vane and two units to either side along the arc axis.
void DrawVane(AcGiWorldDraw* mode, const FitVane& vane, double dScale)
{
    const AcGePoint3d ptRoot = PointOf(vane.root);
    const AcGePoint3d ptTip = PointOf(vane.tip);
    const AcGeVector3d vecAlong = (ptTip - ptRoot).normal(AcGeContext::gTol);
    const AcGeVector3d vecSide = VectorOf(vane.arcAxis) * (2.0 * dScale);
    const double dArcs = ptRoot.distanceTo(ptTip) / (3.0 * dScale);
    if (!std::isfinite(dArcs) || dArcs > kMaxArcsPerVane)
        return;
    const int nArcs = static_cast<int>(dArcs);
    for (int k = 1; k <= nArcs; ++k) {
        const AcGePoint3d ptMiddle = ptRoot + vecAlong * (3.0 * dScale * k);
        const AcGePoint3d ptCentre = ptMiddle + vecAlong * dScale;
        mode->geometry().circularArc(ptCentre - vecSide, ptMiddle, ptCentre + vecSide, AcGi::kAcGiArcSimple);
    }
}

} // namespace

void FitMesh::Draw(AcGiWorldDraw* mode)
{
    if (points == nullptr || count <= 0)
        return;
    if (IsPolygon()) {
        mode->geometry().polygon(static_cast<Adesk::UInt32>(count), points);
        return;
    }
    // Strip column c (points 2c and 2c+1) is host mesh row c.
    const Adesk::UInt32 nRows = static_cast<Adesk::UInt32>(count / 2);
    if (nRows == 0)
        return;
    const Adesk::UInt32 nFaces = nRows - 1;
    std::vector<Adesk::UInt8> aFaceVisibility(nFaces, AcGi::kAcGiSilhouette);
    std::vector<Adesk::UInt8> aEdgeVisibility(3 * nRows - 2, nFaces == 1 ? AcGi::kAcGiVisible : AcGi::kAcGiSilhouette);
    AcGiEdgeData edgeData;
    edgeData.setVisibility(aEdgeVisibility.data());
    AcGiFaceData faceData;
    faceData.setVisibility(aFaceVisibility.data());
    mode->geometry().mesh(nRows, 2, points, &edgeData, &faceData, nullptr, true);
}

void GenFitData::DrawMeshes(AcGiWorldDraw* mode)
{
    NyTPtrDListIterator<FitMesh> iter(meshes);
    while (FitMesh* pMesh = iter.Advance())
        pMesh->Draw(mode);
}

Adesk::Boolean SAGenFitting::worldDraw(AcGiWorldDraw* mode)
{
    assertReadEnabled();
    mode->subEntityTraits().setColor(colorIndex());
    // A solid built from the fitting shows its shells, except in a drag preview.
    if (acedIsDragging() || !GroupHasSolid(m_idGroup))
        m_data.DrawMeshes(mode);
    if (m_data.connectors.Entries() == 0)
        return false;

    const double dScale = GetUnitScale();
    NyTPtrDListIterator<FitVane> iter(m_data.vanes);
    while (const FitVane* pVane = iter.Advance()) {
        mode->subEntityTraits().setColor(AcDb::kColorByLayer);
        DrawVane(mode, *pVane, dScale);
    }
    return true;
}
