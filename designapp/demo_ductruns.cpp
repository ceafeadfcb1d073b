// The demo drawing's duct runs: the return side of the air handler, a 24-wide duct of 48-long
// sections leaving its back face westwards, turning south and stepping east, each run starting
// where the one before it ends.
#include "designapp/demo_ductruns.h"

#include "db/dbsymtb.h"
#include "ductrun/torvaduct.h"

namespace {

constexpr double kWidth = 24.0;
constexpr double kSectionLength = 48.0;
constexpr double kMinThroat = 2.0;
constexpr double kMaxThroat = 12.0;
// The air handler's back face: its box spans x from -24 to 0 about the duct centre line.
const AcGePoint3d kHandlerBack(-24, 0, 6);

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
    // 108 west: two sections and a partial one of 12.
    const AcGePoint3d ptStraightEnd = kHandlerBack + AcGeVector3d(-108, 0, 0);
    Acad::ErrorStatus es = Append(db, NewRun(0, kHandlerBack, AcGeVector3d(-1, 0, 0), ptStraightEnd));
    if (es != Acad::eOk)
        return es;

    // 96 on west, then a radius elbow turning south to a point 84 down.
    const AcGePoint3d ptTurnEnd = ptStraightEnd + AcGeVector3d(-96, -84, 0);
    TorvaDuct* turn = NewRun(1, ptStraightEnd, AcGeVector3d(-1, 0, 0), ptTurnEnd);
    turn->m_iElbowType = 1;
    es = Append(db, turn);
    if (es != Acad::eOk)
        return es;

    // Arriving southwards: the first elbow reaches back by its throat and tangent (2 + 12), so
    // the offset starts that far on; it steps 60 east and runs 130 on south.
    const AcGeVector3d vecSouth(0, -1, 0);
    const double dElbowReach = kMinThroat + kWidth * 0.5;
    const AcGePoint3d ptOffsetStart = ptTurnEnd + vecSouth * dElbowReach;
    TorvaDuct* offset = NewRun(2, ptOffsetStart, vecSouth, ptOffsetStart + AcGeVector3d(60, -130, 0));
    offset->m_iElbowType = 0;
    return Append(db, offset);
}
