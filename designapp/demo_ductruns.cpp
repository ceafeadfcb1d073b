// The demo drawing's duct runs: the return side of the air handler, a 24-wide duct of 48-long
// sections leaving its top face northwards, turning west and stepping north, each run starting
// where the one before it ends.
#include "designapp/demo_ductruns.h"

#include "db/dbsymtb.h"
#include "designapp/runsettings.h"
#include "ductrun/torvaduct.h"

namespace {

constexpr double kWidth = 24.0;
constexpr double kSectionLength = 48.0;
constexpr double kMinThroat = 2.0;
constexpr double kMaxThroat = 12.0;
// The middle of the air handler's top face: its box spans x from -24 to 0 and y from -20 to 20.
const AcGePoint3d kHandlerTop(-12, 20, 6);

TorvaDuct* NewRun(Adesk::Int32 iRunType, const AcGePoint3d& ptStart, const AcGeVector3d& vecDirection,
                  const AcGePoint3d& ptPicked)
{
    auto* run = new TorvaDuct;
    run->setLayer(ACRX_T("DUCT"));
    run->m_iRunType = iRunType;
    run->m_dDuctLength = kSectionLength;
    run->m_dDuctWidth = kWidth;
    run->m_dMinThroat = kMinThroat;
    run->m_dMaxThroat = kMaxThroat;
    run->m_ptStart = ptStart;
    run->m_vecDirection = vecDirection;
    run->m_ptCursor = ptPicked;
    run->m_ptCorner = ptStart;
    run->m_ptEnd = ptPicked;
    return run;
}

Acad::ErrorStatus Append(AcDbDatabase* db, TorvaDuct* run)
{
    AcDbBlockTable* table = nullptr;
    Acad::ErrorStatus es = db->getBlockTable(table, AcDb::kForRead);
    AcDbBlockTableRecord* space = nullptr;
    if (es == Acad::eOk) {
        es = table->getAt(ACDB_MODEL_SPACE, space, AcDb::kForWrite);
        table->close();
    }
    AcDbObjectId id;
    if (es == Acad::eOk) {
        es = space->appendAcDbEntity(id, run);
        space->close();
    }
    if (es != Acad::eOk) {
        delete run;
        return es;
    }
    return run->close();
}

} // namespace

Acad::ErrorStatus AddDemoDuctRuns(AcDbDatabase* db)
{
    // 108 north: two sections and a partial one of 12.
    const AcGeVector3d vecNorth(0, 1, 0);
    const AcGePoint3d ptStraightEnd = kHandlerTop + vecNorth * 108;
    TorvaDuct* straight = NewRun(0, kHandlerTop, vecNorth, ptStraightEnd);
    Acad::ErrorStatus es = Append(db, straight);
    if (es != Acad::eOk)
        return es;

    // 100 on north, then a radius elbow turning west to a point 84 along. (The elbow takes 36
    // of the leg and a section 48; the leftover of 16 is clear of the largest throat, 12, so the
    // layout is the same whichever way the run is turned.)
    const AcGePoint3d ptTurnEnd = ptStraightEnd + AcGeVector3d(-84, 100, 0);
    TorvaDuct* turn = NewRun(1, ptStraightEnd, vecNorth, ptTurnEnd);
    turn->m_iElbowType = 1;
    es = Append(db, turn);
    if (es != Acad::eOk)
        return es;

    // Arriving westwards: the first elbow reaches back by its throat and tangent (2 + 12), so
    // the offset starts that far on; it steps 60 north and runs 130 on west.
    const AcGeVector3d vecWest(-1, 0, 0);
    const double dElbowReach = kMinThroat + kWidth * 0.5;
    const AcGePoint3d ptOffsetStart = ptTurnEnd + vecWest * dElbowReach;
    TorvaDuct* offset = NewRun(2, ptOffsetStart, vecWest, ptOffsetStart + AcGeVector3d(-130, 60, 0));
    offset->m_iElbowType = 0;
    es = Append(db, offset);
    if (es != Acad::eOk)
        return es;

    // What each run is given beyond its record (the radius elbow above) is kept in the design
    // application's own data, made after the runs so that they keep their handles.
    for (const TorvaDuct* run : {straight, turn, offset}) {
        AcDbObject* pObject = nullptr;
        es = acdbOpenAcDbObject(pObject, run->objectId(), AcDb::kForRead);
        if (es != Acad::eOk)
            return es;
        const TorvaDuct* pRun = TorvaDuct::cast(pObject);
        es = pRun != nullptr ? KeepRunSettings(db, *pRun) : Acad::eWrongObjectType;
        pObject->close();
        if (es != Acad::eOk)
            return es;
    }
    return Acad::eOk;
}
