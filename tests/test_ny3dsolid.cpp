// Tests of the linked solid: its record and filing versions, grip moves that carry the
// fitting along, its own slot order, and the group and round-fitting questions.
#include <gtest/gtest.h>

#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "db/dbdict.h"
#include "drawing_file.h"
#include "fittings/genfitting.h"
#include "db/dbgroup.h"
#include "db/dbtaggedfiler.h"
#include "hostapi/cad3dbase.h"
#include "slot_table.h"
#include "solid_drawing.h"
#include "solids/ny3dsolid.h"
#include "solids/solidlinks.h"

namespace {

// The class descriptor must be registered before a test uses Ny3DSolid::desc(), cast or isA(), so
// SetUp does it. It runs before every test of the fixture, so rxInit is called many times in one
// process.
class Ny3DSolidTest : public ::testing::Test {
protected:
    void SetUp() override { Ny3DSolid::rxInit(); }
};

// Opens the entity itself, so a caller must have closed its own write open first. A translation
// shifts the minimum corner by exactly its vector, which lets one point stand for the position of
// the whole solid.
AcGePoint3d MinCorner(AcDbObjectId id)
{
    AcDbEntity* pEntity = nullptr;
    EXPECT_EQ(acdbOpenAcDbEntity(pEntity, id, AcDb::kForRead), Acad::eOk);
    AcDbExtents extents;
    EXPECT_EQ(pEntity->getGeomExtents(extents), Acad::eOk);
    pEntity->close();
    return extents.minPoint();
}

// The last argument of the open also admits erased objects. The case with an erased fitting needs
// it, because the line is measured after its erasure to show that it stayed where it was.
AcGePoint3d LineStart(AcDbObjectId id)
{
    AcDbLine* pLine = nullptr;
    EXPECT_EQ(acdbOpenObject(pLine, id, AcDb::kForRead, true), Acad::eOk);
    const AcGePoint3d pt = pLine->startPoint();
    pLine->close();
    return pt;
}

// ---------------------------------------------------------------------------------------
// Record and filing

TEST_F(Ny3DSolidTest, NewRecordHoldsNoLinkAndClearFlags)
{
    Ny3DSolid solid;
    EXPECT_TRUE(solid.fittingId.isNull());
    EXPECT_EQ(solid.gripMoved, 0);
    EXPECT_EQ(solid.holdFitting, 0);
    EXPECT_EQ(solid.pointList.length(), 0);
    EXPECT_EQ(solid.pointList.growLength(), 8);
    EXPECT_EQ(solid.spareWord, 0);
    EXPECT_TRUE(std::u16string(solid.isA()->name()) == u"Ny3DSolid");
}

TEST_F(Ny3DSolidTest, RecordIsVersionEightUnlessTheSolidHoldsItsFitting)
{
    struct Case {
        Adesk::Int32 iHold;
        Adesk::Int32 iVersion;  // written
        bool bWithHold;         // the third item follows
        Adesk::Int32 iHoldRead; // into a solid that held 7 before
    };
    // Only version 2 carries the switch: a solid that holds its fitting is written in that form.
    const Case cases[] = {{0, 8, false, 7}, {1, 2, true, 1}, {-4, 2, true, -4}};
    WorkingDrawing drawing;
    const AcDbObjectId idFitting = drawing.Add(new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 0, 0)));
    for (const Case& c : cases) {
        SCOPED_TRACE("holdFitting " + std::to_string(c.iHold));
        Ny3DSolid solid;
        ASSERT_EQ(solid.createBox(2, 3, 4), Acad::eOk);
        solid.fittingId = idFitting;
        solid.holdFitting = c.iHold;

        HostMemoryFiler filer(&drawing.db());
        ASSERT_EQ(solid.dwgOutFields(&filer), Acad::eOk);
        filer.rewind();
        AcDb3dSolid base; // the base entity's part, body included, comes first
        ASSERT_EQ(base.AcDbEntity::dwgInFields(&filer), Acad::eOk);
        Adesk::Int32 iVersion = 0;
        AcDbObjectId idRead;
        filer.readInt32(&iVersion);
        filer.readSoftPointerId(&idRead);
        Adesk::Int32 iHold = 0;
        if (c.bWithHold)
            filer.readInt32(&iHold);
        EXPECT_EQ(filer.filerStatus(), Acad::eOk);
        EXPECT_EQ(iVersion, c.iVersion);
        EXPECT_EQ(idRead, idFitting);
        EXPECT_EQ(iHold, c.bWithHold ? c.iHold : 0);
        EXPECT_TRUE(filer.atEnd());

        filer.rewind();
        Ny3DSolid copy;
        copy.holdFitting = 7;
        EXPECT_EQ(copy.dwgInFields(&filer), Acad::eOk);
        EXPECT_EQ(copy.fittingId, idFitting);
        EXPECT_EQ(copy.holdFitting, c.iHoldRead);
        double dVolume = 0.0;
        EXPECT_EQ(copy.getVolume(dVolume), Acad::eOk);
        EXPECT_NEAR(dVolume, 24.0, 1e-9);
    }
}

TEST_F(Ny3DSolidTest, OnlyVersionTwoCarriesHoldFitting)
{
    struct Case {
        Adesk::Int32 iVersion;
        bool bWithHold; // the record carries the third field
        Adesk::Int32 iHoldAfter;
    };
    const Case cases[] = {{1, false, 5}, {2, true, 1}, {3, false, 5}, {8, false, 5}, {42, false, 5}};
    WorkingDrawing drawing;
    const AcDbObjectId idFitting = drawing.Add(new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 0, 0)));
    for (const Case& c : cases) {
        SCOPED_TRACE("version " + std::to_string(c.iVersion));
        HostMemoryFiler filer(&drawing.db());
        AcDb3dSolid base;
        ASSERT_EQ(base.AcDbEntity::dwgOutFields(&filer), Acad::eOk);
        filer.writeInt32(c.iVersion);
        filer.writeSoftPointerId(idFitting);
        if (c.bWithHold)
            filer.writeInt32(1);
        filer.rewind();

        Ny3DSolid solid;
        solid.holdFitting = 5;
        EXPECT_EQ(solid.dwgInFields(&filer), Acad::eOk);
        EXPECT_EQ(solid.fittingId, idFitting);
        EXPECT_EQ(solid.holdFitting, c.iHoldAfter);
        EXPECT_TRUE(filer.atEnd()) << "the reader took exactly the fields of its version";
    }
}

TEST_F(Ny3DSolidTest, HoldFittingReadFromAVersionTwoRecordSurvivesSaveAndReopen)
{
    struct Case {
        Adesk::Int32 iHold;
        bool bFittingMoves;
    };
    const Case cases[] = {{1, false}, {0, true}};
    SAGenFitting::rxInit();
    const AcGeVector3d v(4, 3, -2);
    for (const Case& c : cases) {
        SCOPED_TRACE("holdFitting " + std::to_string(c.iHold));
        WorkingDrawing drawing;
        auto* pFitting = new SAGenFitting();
        NyFitConnector face;
        face.center = CVector(5, 0, 0);
        pFitting->m_data.AddConnector(face);
        const AcDbObjectId idFitting = drawing.Add(pFitting);

        // The solid as a version-2 record leaves it.
        HostMemoryFiler record(&drawing.db());
        AcDb3dSolid box;
        ASSERT_EQ(box.createBox(10, 10, 10), Acad::eOk);
        box.AcDbEntity::dwgOutFields(&record);
        record.writeInt32(2);
        record.writeSoftPointerId(idFitting);
        record.writeInt32(c.iHold);
        record.rewind();
        auto* pSolid = new Ny3DSolid();
        ASSERT_EQ(pSolid->dwgInFields(&record), Acad::eOk);
        drawing.Add(pSolid);

        DrawingFile file("hold_fitting");
        HostFileReport report;
        std::unique_ptr<AcDbDatabase> reopened = file.SaveAndReopen(drawing.db(), report);
        EXPECT_TRUE(report.problems.empty());
        const std::vector<AcDbObjectId> aidSolids = IdsOfClass(*reopened, Ny3DSolid::desc());
        ASSERT_EQ(aidSolids.size(), 1u);
        const AcDbObjectId idSolid = aidSolids[0];
        const AcGePoint3d ptSolidBefore = MinCorner(idSolid);
        Ny3DSolid* pReopened = nullptr;
        ASSERT_EQ(acdbOpenObject(pReopened, idSolid, AcDb::kForWrite), Acad::eOk);
        EXPECT_EQ(pReopened->holdFitting, c.iHold);
        AcDbIntArray indices;
        indices.append(0);
        EXPECT_EQ(pReopened->moveGripPointsAt(indices, v), Acad::eOk);
        pReopened->close();

        EXPECT_TRUE(MinCorner(idSolid).isEqualTo(ptSolidBefore + v));
        SAGenFitting* pFittingAfter = OpenOnly<SAGenFitting>(*reopened);
        ASSERT_NE(pFittingAfter, nullptr);
        const CVector& ptCentre = pFittingAfter->GetConnector1()->center;
        const AcGePoint3d ptExpected = AcGePoint3d(5, 0, 0) + (c.bFittingMoves ? v : AcGeVector3d());
        EXPECT_TRUE(AcGePoint3d(ptCentre.x, ptCentre.y, ptCentre.z).isEqualTo(ptExpected))
            << ptCentre.x << ", " << ptCentre.y << ", " << ptCentre.z;
        pFittingAfter->close();
    }
}

TEST_F(Ny3DSolidTest, DamagedRecordsReportTheFilerError)
{
    WorkingDrawing drawing;
    Ny3DSolid solid;
    {
        // Nothing at all: the base entity's reader fails and no own field is read.
        HostMemoryFiler filer(&drawing.db());
        EXPECT_NE(solid.dwgInFields(&filer), Acad::eOk);
        EXPECT_TRUE(solid.fittingId.isNull());
    }
    {
        // Version 2 cut off before holdFitting.
        HostMemoryFiler filer(&drawing.db());
        AcDb3dSolid base;
        base.AcDbEntity::dwgOutFields(&filer);
        filer.writeInt32(2);
        filer.writeSoftPointerId(AcDbObjectId::kNull);
        filer.rewind();
        solid.holdFitting = 3;
        EXPECT_NE(solid.dwgInFields(&filer), Acad::eOk);
    }
}

// A clone copies the id of the fitting, not the object behind it, so original and copy point to
// the same line and the drawing still holds one line.
TEST_F(Ny3DSolidTest, ClonesKeepTheLinkButNotTheFitting)
{
    WorkingDrawing drawing;
    const AcDbObjectId idFitting = drawing.Add(new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 0, 0)));
    auto* pSolid = new Ny3DSolid();
    pSolid->createBox(1, 1, 1);
    pSolid->fittingId = idFitting;
    const AcDbObjectId idSolid = drawing.Add(pSolid);

    Ny3DSolid* pOpened = nullptr;
    ASSERT_EQ(acdbOpenObject(pOpened, idSolid, AcDb::kForRead), Acad::eOk);
    // The clone is not added to the drawing, so the test owns it and deletes it below.
    AcRxObject* pClone = pOpened->clone();
    pOpened->close();
    Ny3DSolid* pCopy = Ny3DSolid::cast(pClone);
    ASSERT_NE(pCopy, nullptr);
    EXPECT_EQ(pCopy->fittingId, idFitting);
    // For a solid, isNull tells whether it has a body, so the false answer shows that the geometry
    // was cloned together with the link.
    EXPECT_FALSE(pCopy->isNull());
    delete pCopy;
    EXPECT_EQ(drawing.CountByClass()["AcDbLine"], 1);
}

// ---------------------------------------------------------------------------------------
// Grip moves and transforms

enum class Op { kGripMove, kTransform, kApplyTransform, kApplyBaseTransform };
// States of the fitting when the operation starts. kHeldOpen means that the test keeps it open for
// read, so that it cannot be opened for write; kNone means a null id in the solid.
enum class Link { kLinked, kErased, kHeldOpen, kNone };

// One row of the table below: the operation, the state before it, and what must have moved
// afterwards. iGripBefore and iGripAfter are values of gripMoved, where 1 is called armed in the
// row names.
struct GripCase {
    const char* name;
    Op op;
    bool bDragging;
    Adesk::Int32 iHold;
    Adesk::Int32 iGripBefore;
    Link link;
    int nIndices;
    AcGeVector3d vecOffset;
    bool bSolidMoves;
    bool bFittingMoves;
    Adesk::Int32 iGripAfter;
};

TEST_F(Ny3DSolidTest, GripMovesCarryTheFittingOnlyOutsideDraggingAndUnheld)
{
    const AcGeVector3d v(5, -2, 3);
    const AcGeVector3d zero(0, 0, 0);
    const GripCase cases[] = {
        {"grip move", Op::kGripMove, false, 0, 0, Link::kLinked, 1, v, true, true, 0},
        {"grip move while dragging", Op::kGripMove, true, 0, 0, Link::kLinked, 1, v, true, false, 0},
        {"grip move with hold", Op::kGripMove, false, 1, 0, Link::kLinked, 1, v, true, false, 0},
        {"grip move, fitting erased", Op::kGripMove, false, 0, 0, Link::kErased, 1, v, true, false, 1},
        {"grip move, fitting held open", Op::kGripMove, false, 0, 0, Link::kHeldOpen, 1, v, true, false, 1},
        {"grip move, no fitting", Op::kGripMove, false, 0, 0, Link::kNone, 1, v, true, false, 1},
        {"second grip move disarms", Op::kGripMove, false, 0, 1, Link::kLinked, 1, v, true, false, 0},
        {"dragging disarms", Op::kGripMove, true, 0, 1, Link::kLinked, 1, v, true, false, 0},
        {"no grip indices", Op::kGripMove, false, 0, 1, Link::kLinked, 0, v, false, false, 1},
        {"zero offset", Op::kGripMove, false, 0, 0, Link::kLinked, 1, zero, false, false, 0},
        {"plain transform", Op::kTransform, false, 0, 0, Link::kLinked, 0, v, true, false, 0},
        {"plain transform with hold", Op::kTransform, false, 1, 0, Link::kLinked, 0, v, true, false, 0},
        {"armed transform", Op::kTransform, false, 0, 1, Link::kLinked, 0, v, true, true, 0},
        {"armed transform while dragging", Op::kTransform, true, 0, 1, Link::kLinked, 0, v, true, false, 1},
        {"ApplyTransform when armed", Op::kApplyTransform, false, 0, 1, Link::kLinked, 0, v, true, true, 0},
        {"ApplyBaseTransform when armed", Op::kApplyBaseTransform, false, 0, 1, Link::kLinked, 0, v, true, false, 1},
    };
    for (const GripCase& c : cases) {
        SCOPED_TRACE(c.name);
        WorkingDrawing drawing;
        const AcGePoint3d ptLineStart(1, 2, 3);
        const AcDbObjectId idLine = drawing.Add(new AcDbLine(ptLineStart, AcGePoint3d(4, 2, 3)));
        auto* pSolid = new Ny3DSolid();
        ASSERT_EQ(pSolid->createBox(10, 10, 10), Acad::eOk);
        pSolid->fittingId = c.link == Link::kNone ? AcDbObjectId::kNull : idLine;
        pSolid->holdFitting = c.iHold;
        pSolid->gripMoved = c.iGripBefore;
        const AcDbObjectId idSolid = drawing.Add(pSolid);
        const AcGePoint3d ptSolidBefore = MinCorner(idSolid);

        AcDbEntity* pHeld = nullptr;
        if (c.link == Link::kErased) {
            ASSERT_EQ(acdbOpenAcDbEntity(pHeld, idLine, AcDb::kForWrite), Acad::eOk);
            pHeld->erase();
            pHeld->close();
            pHeld = nullptr;
        } else if (c.link == Link::kHeldOpen) {
            ASSERT_EQ(acdbOpenAcDbEntity(pHeld, idLine, AcDb::kForRead), Acad::eOk);
        }

        Ny3DSolid* pOpened = nullptr;
        ASSERT_EQ(acdbOpenObject(pOpened, idSolid, AcDb::kForWrite), Acad::eOk);
        Acad::ErrorStatus es = Acad::eNotImplementedYet;
        {
            DraggingScope dragging(c.bDragging);
            AcDbIntArray indices;
            for (int i = 0; i < c.nIndices; ++i)
                indices.append(i);
            const AcGeMatrix3d xform = AcGeMatrix3d::translation(c.vecOffset);
            switch (c.op) {
            case Op::kGripMove:
                es = pOpened->moveGripPointsAt(indices, c.vecOffset);
                break;
            case Op::kTransform:
                es = pOpened->transformBy(xform);
                break;
            case Op::kApplyTransform:
                es = pOpened->ApplyTransform(xform);
                break;
            case Op::kApplyBaseTransform:
                es = pOpened->ApplyBaseTransform(xform);
                break;
            }
        }
        const Adesk::Int32 iGripAfter = pOpened->gripMoved;
        pOpened->close();
        if (pHeld != nullptr)
            pHeld->close();

        EXPECT_EQ(es, Acad::eOk);
        EXPECT_EQ(iGripAfter, c.iGripAfter);
        const AcGePoint3d ptSolidAfter = MinCorner(idSolid);
        EXPECT_TRUE(ptSolidAfter.isEqualTo(ptSolidBefore + (c.bSolidMoves ? c.vecOffset : zero)))
            << ptSolidAfter.x << ", " << ptSolidAfter.y << ", " << ptSolidAfter.z;
        const AcGePoint3d ptLineAfter = LineStart(idLine);
        EXPECT_TRUE(ptLineAfter.isEqualTo(ptLineStart + (c.bFittingMoves ? c.vecOffset : zero)))
            << ptLineAfter.x << ", " << ptLineAfter.y << ", " << ptLineAfter.z;
    }
}

TEST_F(Ny3DSolidTest, GripMoveAfterAnUnopenableFittingMovesTheSolidOnly)
{
    WorkingDrawing drawing;
    const AcDbObjectId idLine = drawing.Add(new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 0, 0)));
    auto* pSolid = new Ny3DSolid();
    pSolid->createBox(2, 2, 2);
    pSolid->fittingId = idLine;
    const AcDbObjectId idSolid = drawing.Add(pSolid);
    const AcGePoint3d ptStart = MinCorner(idSolid);
    const AcDbIntArray indices = [] {
        AcDbIntArray a;
        a.append(0);
        return a;
    }();
    const AcGeVector3d v(1, 1, 0);

    auto gripMove = [&](Adesk::Int32& iGripAfter) {
        Ny3DSolid* pOpened = nullptr;
        ASSERT_EQ(acdbOpenObject(pOpened, idSolid, AcDb::kForWrite), Acad::eOk);
        EXPECT_EQ(pOpened->moveGripPointsAt(indices, v), Acad::eOk);
        iGripAfter = pOpened->gripMoved;
        pOpened->close();
    };

    AcDbEntity* pBusy = nullptr;
    ASSERT_EQ(acdbOpenAcDbEntity(pBusy, idLine, AcDb::kForRead), Acad::eOk);
    Adesk::Int32 iGrip = -1;
    gripMove(iGrip);
    pBusy->close();
    EXPECT_EQ(iGrip, 1);

    gripMove(iGrip);
    EXPECT_EQ(iGrip, 0);
    EXPECT_TRUE(MinCorner(idSolid).isEqualTo(ptStart + v + v));
    EXPECT_TRUE(LineStart(idLine).isEqualTo(AcGePoint3d(0, 0, 0))) << "the second move carries no fitting";
}

TEST_F(Ny3DSolidTest, GripAndStretchAnswersAreAlwaysOk)
{
    Ny3DSolid solid;
    solid.createBox(2, 4, 6);
    AcGePoint3dArray grips;
    AcDbIntArray modes;
    AcDbIntArray ids;
    EXPECT_EQ(solid.getGripPoints(grips, modes, ids), Acad::eOk);
    // Must be an ASSERT, as grips[0] is read below and an empty array has no such element.
    ASSERT_EQ(grips.length(), 1) << "the host's grip: the centre of the extents";
    AcDbExtents extents;
    solid.getGeomExtents(extents);
    const AcGePoint3d ptCentre = extents.minPoint() + (extents.maxPoint() - extents.minPoint()) / 2.0;
    EXPECT_TRUE(grips[0].isEqualTo(ptCentre));
    // Even an empty index list answers eOk.
    AcDbIntArray none;
    EXPECT_EQ(solid.moveStretchPointsAt(none, AcGeVector3d(1, 0, 0)), Acad::eOk);
}

// ---------------------------------------------------------------------------------------
// Slot order

TEST(Ny3DSolidSlots, OwnOperationsFollowEveryHostSlotInOrder)
{
    // The host's last slot: the solid adds none to the entity's.
    const std::ptrdiff_t lastHostSlot = VtableIndex(&AcDbEntity::cloneMeForDragging);
    const std::ptrdiff_t own[] = {
        VtableIndex(&Ny3DSolid::ReservedHook1),        VtableIndex(&Ny3DSolid::ReservedHook2),
        VtableIndex(&Ny3DSolid::SweepRoundProfile),    VtableIndex(&Ny3DSolid::DrawSubdividedSplines),
        VtableIndex(&Ny3DSolid::BuildCorrugatedSolid), VtableIndex(&Ny3DSolid::BuildRingSample),
        VtableIndex(&Ny3DSolid::ApplyTransform),       VtableIndex(&Ny3DSolid::ApplyBaseTransform),
    };
    for (std::size_t i = 0; i < std::size(own); ++i)
        EXPECT_EQ(own[i], lastHostSlot + 1 + static_cast<std::ptrdiff_t>(i)) << "own slot " << i + 1;
}

// The arguments are arbitrary but distinct; the tests ask only that both slots can be called with
// their full argument lists and answer eOk.
TEST(Ny3DSolidSlots, ReservedHooksAnswerOk)
{
    Ny3DSolid solid;
    Ny3DSolid& target = solid;
    EXPECT_EQ(target.ReservedHook1(1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18), Acad::eOk);
    EXPECT_EQ(target.ReservedHook2(-1, 0, 1, 2), Acad::eOk);
}

// ---------------------------------------------------------------------------------------
// GroupHasSolid

TEST_F(Ny3DSolidTest, GroupHasSolidFindsALinkedSolidAmongTheMembers)
{
    WorkingDrawing drawing;
    const AcDbObjectId idLine = drawing.Add(new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 0, 0)));
    auto* pPlain = new AcDb3dSolid();
    pPlain->createBox(1, 1, 1);
    const AcDbObjectId idPlain = drawing.Add(pPlain);
    const AcDbObjectId idSolid = drawing.Add(new Ny3DSolid());
    const AcDbObjectId idErasedSolid = drawing.Add(new Ny3DSolid());

    const AcDbObjectId idWithSolid = AddGroup(drawing.db(), u"WITH", {idLine, idPlain, idSolid});
    const AcDbObjectId idWithout = AddGroup(drawing.db(), u"WITHOUT", {idLine, idPlain});
    const AcDbObjectId idErased = AddGroup(drawing.db(), u"ERASED", {idLine, idErasedSolid});
    const AcDbObjectId idEmpty = AddGroup(drawing.db(), u"EMPTY", {});
    AcDbEntity* pEntity = nullptr;
    ASSERT_EQ(acdbOpenAcDbEntity(pEntity, idErasedSolid, AcDb::kForWrite), Acad::eOk);
    pEntity->erase();
    pEntity->close();

    const std::pair<AcDbObjectId, bool> cases[] = {
        {idWithSolid, true}, {idWithout, false},           {idErased, false},
        {idEmpty, false},    {AcDbObjectId::kNull, false}, {idLine, false},
    };
    for (const auto& [idGroup, bExpected] : cases)
        EXPECT_EQ(GroupHasSolid(idGroup), bExpected);

    // Every open was closed again: the group and its members open for write.
    AcDbGroup* pGroup = nullptr;
    EXPECT_EQ(acdbOpenObject(pGroup, idWithSolid, AcDb::kForWrite), Acad::eOk);
    pGroup->close();
    EXPECT_EQ(acdbOpenAcDbEntity(pEntity, idSolid, AcDb::kForWrite), Acad::eOk);
    pEntity->close();
}

// ---------------------------------------------------------------------------------------
// IsRoundFitting

// A CAD module that names every shape with one fixed text and records what it was asked.
class ShapeModule : public CCad3DBase {
public:
    explicit ShapeModule(const char* pszShape) : m_pszShape(pszShape) {}
    void GetFitShape(int iType, double dWidth, double dDepth, NyString& strShape, NyString& strSecond) override
    {
        ++m_iCalls;
        m_iType = iType;
        m_dWidth = dWidth;
        m_dDepth = dDepth;
        strShape = m_pszShape;
        strSecond = "Round"; // the second text never decides
    }
    const char* m_pszShape;
    int m_iCalls = 0;
    int m_iType = 0;
    double m_dWidth = 0.0;
    double m_dDepth = 0.0;
};

// The other types include direct neighbours such as 51 and 53 and the negative -52, which rules
// out range checks and sign slips. Their module would answer "Round" too, so the 0 must come from
// the type alone, before any call.
TEST(IsRoundFitting, AsksTheCadModuleForTheEightRoundableTypesOnly)
{
    const int roundable[] = {52, 60, 100, 174, 191, 192, 215, 216};
    const int others[] = {0, 1, 51, 53, 99, 101, 173, 190, 193, 214, 217, -52, 1000};
    for (int iType : roundable) {
        ShapeModule module("Round");
        EXPECT_EQ(IsRoundFittingOf(module, iType, 12.5, 8.0), 1) << iType;
        EXPECT_EQ(module.m_iCalls, 1);
        EXPECT_EQ(module.m_iType, iType);
        // Width and depth differ, so passing them on in the wrong order would show here.
        EXPECT_EQ(module.m_dWidth, 12.5);
        EXPECT_EQ(module.m_dDepth, 8.0);
    }
    for (int iType : others) {
        ShapeModule module("Round");
        EXPECT_EQ(IsRoundFittingOf(module, iType, 12.5, 8.0), 0) << iType;
        EXPECT_EQ(module.m_iCalls, 0) << iType;
    }
}

TEST(IsRoundFitting, ShapeNameMatchesRoundInAnyCase)
{
    const std::pair<const char*, int> cases[] = {
        {"Round", 1}, {"round", 1}, {"ROUND", 1},  {"rOuNd", 1},  {"Rectangular", 0},
        {"Oval", 0},  {"Roun", 0},  {"Rounds", 0}, {" Round", 0}, {"", 0},
    };
    for (const auto& [pszShape, iExpected] : cases) {
        ShapeModule module(pszShape);
        EXPECT_EQ(IsRoundFittingOf(module, 100, 1.0, 1.0), iExpected) << '"' << pszShape << '"';
    }
}

// This form takes no module from the caller. Type 52 passes the type check and yet gives 0,
// because no shape is named for it; type 7 is not roundable in the first place.
TEST(IsRoundFitting, ModulesOwnCadModuleNamesNoShape)
{
    EXPECT_EQ(IsRoundFitting(52, 10.0, 10.0), 0);
    EXPECT_EQ(IsRoundFitting(7, 10.0, 10.0), 0);
}

} // namespace
