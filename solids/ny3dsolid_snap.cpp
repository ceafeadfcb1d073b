// Object snaps of the linked solid: the connection faces of its fitting, not its own body.
#include "db/dbdatabase.h"
#include "fittings/genfitting.h"
#include "solids/ny3dsolid.h"

namespace {
AcGePoint3d PointOf(const CVector& vec) { return AcGePoint3d(vec.x, vec.y, vec.z); }

AcGeVector3d VectorOf(const CVector& vec) { return AcGeVector3d(vec.x, vec.y, vec.z); }
} // namespace

Acad::ErrorStatus Ny3DSolid::getOsnapPoints(AcDb::OsnapMode osnapMode, int, const AcGePoint3d&, const AcGePoint3d&,
                                            const AcGeMatrix3d&, AcGePoint3dArray& snapPoints, AcDbIntArray&) const
{
    assertReadEnabled();
    AcDbEntity* pEntity = nullptr;
    // A fitting that cannot be opened adds no points and is not reported as an error.
    if (acdbOpenAcDbEntity(pEntity, fittingId, AcDb::kForRead) != Acad::eOk)
        return Acad::eOk;
    const SAGenFitting* pFitting = SAGenFitting::cast(pEntity);
    // An entity of another class adds nothing but is still open, so the close stays outside this
    // block.
    if (pFitting != nullptr) {
        const bool bCentres = osnapMode == AcDb::kOsModeCen || osnapMode == AcDb::kOsModeNode;
        NyTPtrDListIterator<NyFitConnector> iter(pFitting->m_data.connectors.list);
        while (const NyFitConnector* pConnector = iter.Advance()) {
            const AcGePoint3d ptCentre = PointOf(pConnector->center);
            if (bCentres) {
                snapPoints.append(ptCentre);
                continue;
            }
            // The midpoints of the face's four edges.
            const AcGeVector3d vecHalfWidth = VectorOf(pConnector->widthDir) * (pConnector->width / 2.0);
            const AcGeVector3d vecHalfDepth = VectorOf(pConnector->depthDir) * (pConnector->depth / 2.0);
            // With unit directions along x and y, width 20 and depth 10, the offsets from the
            // centre are (-10, 0), (10, 0), (0, 5) and (0, -5).
            snapPoints.append(ptCentre - vecHalfWidth);
            snapPoints.append(ptCentre + vecHalfWidth);
            snapPoints.append(ptCentre + vecHalfDepth);
            snapPoints.append(ptCentre - vecHalfDepth);
        }
    }
    pEntity->close();
    return Acad::eOk;
}
