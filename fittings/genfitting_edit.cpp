// Editor answers of generic fittings: grip and snap points from the connection faces, the
// listing, and transforms that carry the fitting's geometry along.
#include "ed/ed.h"
#include "fittings/fitting_transform.h"
#include "fittings/genfitting.h"
#include "hostapi/cad3dbase.h"
#include "solids/solidlinks.h"

namespace {

AcGePoint3d PointOf(const CVector& vec) { return AcGePoint3d(vec.x, vec.y, vec.z); }

AcGeVector3d VectorOf(const CVector& vec) { return AcGeVector3d(vec.x, vec.y, vec.z); }

// Midpoints of the face's four edges: both width ends, then both depth ends.
void AppendEdgeMidpoints(const NyFitConnector& connector, AcGePoint3dArray& snapPoints)
{
    // For a centre at the origin, width 10 along x and depth 4 along y, this appends (-5,0,0),
    // (5,0,0), (0,2,0) and (0,-2,0).
    const AcGePoint3d ptCentre = PointOf(connector.center);
    const AcGeVector3d vecHalfWidth = VectorOf(connector.widthDir) * (connector.width / 2.0);
    const AcGeVector3d vecHalfDepth = VectorOf(connector.depthDir) * (connector.depth / 2.0);
    snapPoints.append(ptCentre - vecHalfWidth);
    snapPoints.append(ptCentre + vecHalfWidth);
    snapPoints.append(ptCentre + vecHalfDepth);
    snapPoints.append(ptCentre - vecHalfDepth);
}

// The centre is a position and takes the full matrix; the three directions must not pick up
// translation or scale, or the half-width and half-depth offsets would be wrong.
void TransformConnector(const FitTransform& move, NyFitConnector& connector)
{
    move.Point(connector.center);
    move.Direction(connector.dir);
    move.Direction(connector.widthDir);
    move.Direction(connector.depthDir);
    move.Size(connector.width);
    move.Size(connector.depth);
}

// Moves the three vectors the vane display reads; aux1 and aux2 stay as they are.
void TransformVane(const FitTransform& move, FitVane& vane)
{
    move.Point(vane.tip);
    move.Point(vane.root);
    move.Direction(vane.arcAxis);
}

} // namespace

Acad::ErrorStatus SAGenFitting::getGripPoints(AcGePoint3dArray& gripPoints, AcDbIntArray& osnapModes,
                                              AcDbIntArray& geomIds) const
{
    // The host's entry point supplies the global module; GetGripPointsOf takes it as a parameter
    // so that another one can answer instead.
    return GetGripPointsOf(theCadModule, gripPoints, osnapModes, geomIds);
}

Acad::ErrorStatus SAGenFitting::GetGripPointsOf(CCad3DBase& cadModule, AcGePoint3dArray& gripPoints,
                                                AcDbIntArray& osnapModes, AcDbIntArray& geomIds) const
{
    assertReadEnabled();
    const int iFitType = cadModule.FLMapFitID(m_strFitName);
    // A nonzero answer for this type and frame size leaves the grips to the host base class.
    // Otherwise there is one grip per connector, and osnapModes and geomIds are not touched.
    if (IsRoundFittingOf(cadModule, iFitType, m_frame.width, m_frame.depth) != 0) {
        AcDbEntity::getGripPoints(gripPoints, osnapModes, geomIds);
        return Acad::eOk;
    }
    NyTPtrDListIterator<NyFitConnector> iter(m_data.connectors.list);
    while (const NyFitConnector* pConnector = iter.Advance())
        gripPoints.append(PointOf(pConnector->center));
    return Acad::eOk;
}

void SAGenFitting::AppendSnapPoints(AcDb::OsnapMode osnapMode, AcGePoint3dArray& snapPoints) const
{
    assertReadEnabled();
    // Either flag switches snapping off: the callers still answer eOk, with no points added.
    if (m_bNoSnap || m_bOpt[1])
        return;
    const bool bCentres = osnapMode == AcDb::kOsModeNode;
    const bool bEdges = osnapMode == AcDb::kOsModeEnd || osnapMode == AcDb::kOsModeApint;
    // Node snaps give face centres, end and apparent-intersection snaps give edge midpoints, and
    // other modes add nothing.
    if (!bCentres && !bEdges)
        return;
    NyTPtrDListIterator<NyFitConnector> iter(m_data.connectors.list);
    while (const NyFitConnector* pConnector = iter.Advance()) {
        if (bCentres)
            snapPoints.append(PointOf(pConnector->center));
        else
            AppendEdgeMidpoints(*pConnector, snapPoints);
    }
}

Acad::ErrorStatus SAGenFitting::getOsnapPoints(AcDb::OsnapMode osnapMode, int, const AcGePoint3d&, const AcGePoint3d&,
                                               const AcGeMatrix3d&, AcGePoint3dArray& snapPoints, AcDbIntArray&) const
{
    AppendSnapPoints(osnapMode, snapPoints);
    return Acad::eOk;
}

Acad::ErrorStatus SAGenFitting::getOsnapPoints(AcDb::OsnapMode osnapMode, int, const AcGePoint3d&, const AcGePoint3d&,
                                               const AcGeMatrix3d&, AcGePoint3dArray& snapPoints, AcDbIntArray&,
                                               const AcGeMatrix3d&) const
{
    AppendSnapPoints(osnapMode, snapPoints);
    return Acad::eOk;
}

Acad::ErrorStatus SAGenFitting::getOsnapPoints(AcDb::OsnapMode osnapMode, Adesk::GsMarker, const AcGePoint3d&,
                                               const AcGePoint3d&, const AcGeMatrix3d&, AcGePoint3dArray& snapPoints,
                                               AcDbIntArray&) const
{
    AppendSnapPoints(osnapMode, snapPoints);
    return Acad::eOk;
}

Acad::ErrorStatus SAGenFitting::getOsnapPoints(AcDb::OsnapMode osnapMode, Adesk::GsMarker, const AcGePoint3d&,
                                               const AcGePoint3d&, const AcGeMatrix3d&, AcGePoint3dArray& snapPoints,
                                               AcDbIntArray&, const AcGeMatrix3d&) const
{
    AppendSnapPoints(osnapMode, snapPoints);
    return Acad::eOk;
}

void SAGenFitting::list() const
{
    assertReadEnabled();
    AcDbEntity::list();
    // The letter runs straight into the name, as the listing has always shown it.
    acutPrintf(ACRX_T("                   Fitting Name: %s%s\n"), ACRX_T("F"), NarrowToWide(m_strFitName));
    NyTPtrDListIterator<FitAttribute> iter(m_attribs);
    while (const FitAttribute* pAttrib = iter.Advance()) {
        // One conversion per call: the conversion buffer is shared.
        acutPrintf(ACRX_T("                   %s: "), NarrowToWide(pAttrib->name));
        acutPrintf(ACRX_T("%s\n"), NarrowToWide(pAttrib->value));
    }
}

Acad::ErrorStatus SAGenFitting::transformBy(const AcGeMatrix3d& xform)
{
    // Must come first: the base refuses a transform that is not uniform before changing anything,
    // and returning then keeps meshes, vanes and connectors in step with m_frame.
    const Acad::ErrorStatus es = SAFitting::transformBy(xform);
    if (es != Acad::eOk)
        return es;
    const FitTransform move(xform);

    NyTPtrDListIterator<FitMesh> meshIter(m_data.meshes);
    // Meshes take the matrix itself, as they hold plain points with no separate directions or
    // sizes to keep.
    while (FitMesh* pMesh = meshIter.Advance())
        pMesh->TransformBy(xform);
    NyTPtrDListIterator<FitVane> vaneIter(m_data.vanes);
    while (FitVane* pVane = vaneIter.Advance())
        TransformVane(move, *pVane);
    NyTPtrDListIterator<NyFitConnector> connectorIter(m_data.connectors.list);
    while (NyFitConnector* pConnector = connectorIter.Advance())
        TransformConnector(move, *pConnector);
    // Outline points are plan points: the record keeps them with z = 0.
    NyTPtrDListIterator<CVector> outlineIter(m_data.outlinePoints);
    // Moves in three dimensions, then flattens: (3,4,0) moved by (1,2,5) becomes (4,6,5) and is
    // kept as (4,6,0).
    while (CVector* pPoint = outlineIter.Advance()) {
        move.Point(*pPoint);
        pPoint->z = 0.0;
    }

    // The axes turn or mirror with the fitting but keep their length.
    move.Direction(m_vecAxisX);
    move.Direction(m_vecAxisY);
    move.Direction(m_vecAxisZ);

    // Clamps the count to the array, so that 25 is treated as 20 and -3 as 0, and the loop stays
    // inside m_aTags.
    const int nTags = m_iTagCount < 0 ? 0 : (m_iTagCount > kMaxTags ? kMaxTags : m_iTagCount);
    for (int i = 0; i < nTags; ++i)
        m_aTags[i].transformBy(xform);
    // The two separate labels are optional, so each is moved only when present.
    if (m_pTagA != nullptr)
        m_pTagA->transformBy(xform);
    if (m_pTagB != nullptr)
        m_pTagB->transformBy(xform);
    return Acad::eOk;
}
