// TorvaDuct: the drawing record. It has a version counter of its own: 2 is written, 0 and 1
// are read (fields a version lacks keep what the run held), a newer one is kept as a proxy.
#include <vector>

#include "core/filing.h"
#include "ductrun/torvaduct.h"

namespace {

// The versions that brought fields: the run's size and ends, then its layout and path.
constexpr Adesk::UInt32 kFirstVersionWithEnds = 1;
constexpr Adesk::UInt32 kFirstVersionWithLayout = 2;

} // namespace

Acad::ErrorStatus TorvaDuct::dwgOutFields(AcDbDwgFiler* filer) const
{
    assertReadEnabled();
    Acad::ErrorStatus es = AcDbEntity::dwgOutFields(filer);
    if (es != Acad::eOk)
        return es;
    es = filer->writeUInt32(kRecordVersion);
    if (es != Acad::eOk)
        return es;

    filer->writeDouble(m_dDuctLength);
    filer->writeDouble(m_dDuctWidth);
    filer->writePoint3d(m_ptStart);
    filer->writePoint3d(m_ptEnd);
    filer->writeBoolean(m_bPartialSection);
    filer->writeInt32(m_iRunType);
    filer->writeDouble(m_dTurnAngle);
    // The minimum before the maximum, as stored drawings have them.
    filer->writeDouble(m_dMinThroat);
    filer->writeDouble(m_dMaxThroat);
    filer->writePoint3d(m_ptCorner);
    filer->writeVector3d(m_vecDirection);
    filer->writePoint3d(m_ptCursor);
    filer->writeInt32(m_aptPath.length());
    for (const AcGePoint3d& pt : m_aptPath)
        filer->writePoint3d(pt);
    filer->writeBoolean(m_bSkipStartElbow);
    return filer->filerStatus();
}

Acad::ErrorStatus TorvaDuct::dwgInFields(AcDbDwgFiler* filer)
{
    assertWriteEnabled();
    Acad::ErrorStatus es = AcDbEntity::dwgInFields(filer);
    if (es != Acad::eOk)
        return es;
    // A newer writer's record is kept whole rather than losing the fields this reader lacks.
    Adesk::UInt32 iVersion = 0;
    es = DwgReadOwnVersion(filer, iVersion, kRecordVersion);
    if (es != Acad::eOk)
        return es;

    if (iVersion >= kFirstVersionWithEnds) {
        filer->readDouble(&m_dDuctLength);
        filer->readDouble(&m_dDuctWidth);
        filer->readPoint3d(&m_ptStart);
        filer->readPoint3d(&m_ptEnd);
    }
    if (iVersion >= kFirstVersionWithLayout) {
        filer->readBoolean(&m_bPartialSection);
        filer->readInt32(&m_iRunType);
        filer->readDouble(&m_dTurnAngle);
        filer->readDouble(&m_dMinThroat);
        filer->readDouble(&m_dMaxThroat);
        filer->readPoint3d(&m_ptCorner);
        filer->readVector3d(&m_vecDirection);
        filer->readPoint3d(&m_ptCursor);
        if (filer->filerStatus() != Acad::eOk)
            return filer->filerStatus();

        // The path replaces the run's only once read whole; a count beyond the record's points
        // stops at the first point missing.
        Adesk::Int32 nPoints = 0;
        if (DwgReadCount(filer, nPoints) != Acad::eOk)
            return filer->filerStatus();
        std::vector<AcGePoint3d> aptRead;
        for (Adesk::Int32 i = 0; i < nPoints; ++i) {
            AcGePoint3d pt;
            if (filer->readPoint3d(&pt) != Acad::eOk || filer->filerStatus() != Acad::eOk)
                return DwgMarkDamaged(filer);
            aptRead.push_back(pt);
        }
        filer->readBoolean(&m_bSkipStartElbow);
        if (filer->filerStatus() != Acad::eOk)
            return filer->filerStatus();
        m_aptPath.removeAll();
        m_aptPath.setPhysicalLength(static_cast<int>(aptRead.size()));
        for (const AcGePoint3d& pt : aptRead)
            m_aptPath.append(pt);
    }
    return filer->filerStatus();
}
