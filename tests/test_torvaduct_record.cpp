// Tests of the duct run's record and listing: the item layout as written, round trips through a
// memory filer and a drawing file, older and newer versions, damaged paths, the list texts and
// the class's virtual slots.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "drawing_file.h"
#include "duct_run.h"
#include "slot_table.h"
#include "solid_drawing.h"
#include "scratch_folder.h"

namespace {

// Every filed member set apart from its start value, the two throats apart from each other.
void FillFiled(TorvaDuct& run)
{
    run.m_dDuctLength = 48.0;
    run.m_dDuctWidth = 12.0;
    run.m_ptStart = AcGePoint3d(1, 2, 3);
    run.m_ptEnd = AcGePoint3d(4, 5, 6);
    // The opposite of the start value, which is true, so a reader that skipped the switch would be
    // caught by the comparison.
    run.m_bPartialSection = false;
    run.m_iRunType = 2;
    run.m_dTurnAngle = 1.0;
    // Minimum and maximum throat differ, so a writer or reader that swapped the pair could not
    // pass unnoticed.
    run.m_dMinThroat = 0.5;
    run.m_dMaxThroat = 5.5;
    run.m_ptCorner = AcGePoint3d(7, 8, 9);
    // Its length is 2, not 1, so a record that normalised the direction on the way would come back
    // different.
    run.m_vecDirection = AcGeVector3d(0, 2, 0);
    run.m_ptCursor = AcGePoint3d(10, 11, 12);
    // The points are appended, so the run passed in must have an empty path if three points are to
    // be expected afterwards.
    run.m_aptPath.append(AcGePoint3d(1, 1, 1));
    run.m_aptPath.append(AcGePoint3d(2, 2, 2));
    run.m_aptPath.append(AcGePoint3d(3, 3, 3));
    run.m_bSkipStartElbow = true;
}

void ExpectSameFiled(const TorvaDuct& a, const TorvaDuct& b)
{
    EXPECT_EQ(a.m_dDuctLength, b.m_dDuctLength);
    EXPECT_EQ(a.m_dDuctWidth, b.m_dDuctWidth);
    EXPECT_TRUE(ducttest::isNear(a.m_ptStart, b.m_ptStart, 0.0));
    EXPECT_TRUE(ducttest::isNear(a.m_ptEnd, b.m_ptEnd, 0.0));
    EXPECT_EQ(a.m_bPartialSection, b.m_bPartialSection);
    EXPECT_EQ(a.m_iRunType, b.m_iRunType);
    EXPECT_EQ(a.m_dTurnAngle, b.m_dTurnAngle);
    EXPECT_EQ(a.m_dMinThroat, b.m_dMinThroat);
    EXPECT_EQ(a.m_dMaxThroat, b.m_dMaxThroat);
    EXPECT_TRUE(ducttest::isNear(a.m_ptCorner, b.m_ptCorner, 0.0));
    EXPECT_EQ(a.m_vecDirection.x, b.m_vecDirection.x);
    EXPECT_EQ(a.m_vecDirection.y, b.m_vecDirection.y);
    EXPECT_EQ(a.m_vecDirection.z, b.m_vecDirection.z);
    EXPECT_TRUE(ducttest::isNear(a.m_ptCursor, b.m_ptCursor, 0.0));
    ASSERT_EQ(a.m_aptPath.length(), b.m_aptPath.length());
    for (int i = 0; i < a.m_aptPath.length(); ++i)
        EXPECT_TRUE(ducttest::isNear(a.m_aptPath[i], b.m_aptPath[i], 0.0)) << i;
    EXPECT_EQ(a.m_bSkipStartElbow, b.m_bSkipStartElbow);
}

// Checks the members that are not part of the record. A run that was just constructed and then
// read must still hold their start values, so a failure here means that reading touched one of
// them or that a start value changed.
void ExpectUnfiledAtStartValues(const TorvaDuct& run)
{
    EXPECT_EQ(run.m_dTotalLength, 0.0);
    EXPECT_EQ(run.m_iSections, 0);
    // The active leg and the leg count start at 1, unlike the other counters here, which start at
    // 0.
    EXPECT_EQ(run.m_iActiveLeg, 1);
    EXPECT_EQ(run.m_dTangentLen, 0.0);
    EXPECT_EQ(run.m_dThroatIn, 0.0);
    EXPECT_EQ(run.m_dThroatOut, 0.0);
    EXPECT_EQ(run.m_dCornerGap, 0.0);
    EXPECT_EQ(run.m_dRise, 0.0);
    EXPECT_EQ(run.m_dFixedLeg1, 0.0);
    EXPECT_EQ(run.m_dFixedLeg2, 0.0);
    EXPECT_FALSE(run.m_bFixLeg1);
    EXPECT_FALSE(run.m_bFixLeg2);
    EXPECT_EQ(run.m_iElbowType, 0);
    EXPECT_EQ(run.m_iLegCount, 1);
    EXPECT_EQ(run.m_iTurnCount, 0);
    EXPECT_TRUE(run.m_aiSections.isEmpty());
    EXPECT_TRUE(run.m_adThroatIn.isEmpty());
    // An empty array also keeps its growth step, which reading must not reset.
    EXPECT_EQ(run.m_adThroatIn.growLength(), 8);
    EXPECT_EQ(run.m_ptElbow.Held(), 0);
    EXPECT_EQ(run.m_ptSection.HeldBytes(), 0u) << "no outline storage before the first display";
}

Acad::ErrorStatus ReadInto(TorvaDuct& run, const std::vector<Adesk::UInt8>& bytes, HostMemoryFiler& filer)
{
    filer.setBuffer(bytes);
    return run.dwgInFields(&filer);
}

// A record as an older (or newer) writer put it down: the base entity's items, the version,
// then the given items.
std::vector<Adesk::UInt8> RecordOfVersion(Adesk::UInt32 iVersion, void (*items)(AcDbDwgFiler*))
{
    HostMemoryFiler filer;
    AcDbEntity().dwgOutFields(&filer);
    filer.writeUInt32(iVersion);
    if (items != nullptr)
        items(&filer);
    return filer.buffer();
}

TEST(DuctRunRecord, ItemsAreWrittenInTheirOrderWithTheMinimumThroatFirst)
{
    TorvaDuct run;
    FillFiled(run);
    HostMemoryFiler filer;
    filer.setBuffer(RecordOf(run));
    AcDbEntity base;
    ASSERT_EQ(base.dwgInFields(&filer), Acad::eOk);
    Adesk::UInt32 iVersion = 0;
    double dL = 0, dW = 0, dAngle = 0, dFirst = 0, dSecond = 0;
    AcGePoint3d ptStart, ptEnd, ptCorner, ptCursor, pt;
    AcGeVector3d vecDir;
    Adesk::Boolean bPartial = true, bSkip = false;
    Adesk::Int32 iRunType = 0, nPath = 0;
    filer.readUInt32(&iVersion);
    filer.readDouble(&dL);
    filer.readDouble(&dW);
    filer.readPoint3d(&ptStart);
    filer.readPoint3d(&ptEnd);
    filer.readBoolean(&bPartial);
    filer.readInt32(&iRunType);
    filer.readDouble(&dAngle);
    filer.readDouble(&dFirst);
    filer.readDouble(&dSecond);
    filer.readPoint3d(&ptCorner);
    filer.readVector3d(&vecDir);
    filer.readPoint3d(&ptCursor);
    filer.readInt32(&nPath);
    for (int i = 0; i < 3; ++i)
        filer.readPoint3d(&pt);
    filer.readBoolean(&bSkip);
    ASSERT_EQ(filer.filerStatus(), Acad::eOk) << filer.failure();
    EXPECT_TRUE(filer.atEnd());
    EXPECT_EQ(iVersion, 2u);
    EXPECT_EQ(dL, 48.0);
    EXPECT_EQ(dW, 12.0);
    EXPECT_FALSE(bPartial);
    EXPECT_EQ(iRunType, 2);
    EXPECT_EQ(dAngle, 1.0);
    EXPECT_EQ(dFirst, 0.5) << "the minimum throat comes first";
    EXPECT_EQ(dSecond, 5.5);
    EXPECT_TRUE(ducttest::isNear(ptCorner, AcGePoint3d(7, 8, 9), 0.0));
    EXPECT_EQ(vecDir.y, 2.0);
    EXPECT_EQ(nPath, 3);
    EXPECT_TRUE(ducttest::isNear(pt, AcGePoint3d(3, 3, 3), 0.0));
    EXPECT_TRUE(bSkip);
}

TEST(DuctRunRecord, RoundTripRestoresEveryFiledMemberAndNothingElse)
{
    TorvaDuct written;
    FillFiled(written);
    written.m_dRise = 3;
    written.m_iElbowType = 1;
    written.m_aiSections.append(4);
    written.m_dTotalLength = 99;
    const std::vector<Adesk::UInt8> bytes = RecordOf(written);
    TorvaDuct read;
    HostMemoryFiler filer;
    ASSERT_EQ(ReadInto(read, bytes, filer), Acad::eOk);
    EXPECT_TRUE(filer.atEnd());
    ExpectSameFiled(read, written);
    ExpectUnfiledAtStartValues(read);
    EXPECT_TRUE(RecordOf(read) == bytes) << "written again byte for byte";
}

TEST(DuctRunRecord, ReadingReplacesThePath)
{
    TorvaDuct held;
    for (int i = 0; i < 5; ++i)
        held.m_aptPath.append(AcGePoint3d(i, 0, 0));
    TorvaDuct written;
    written.m_aptPath.append(AcGePoint3d(7, 7, 7));
    written.m_aptPath.append(AcGePoint3d(8, 8, 8));
    HostMemoryFiler filer;
    ASSERT_EQ(ReadInto(held, RecordOf(written), filer), Acad::eOk);
    ASSERT_EQ(held.m_aptPath.length(), 2);
    EXPECT_TRUE(ducttest::isNear(held.m_aptPath[0], AcGePoint3d(7, 7, 7), 0.0));
    EXPECT_TRUE(ducttest::isNear(held.m_aptPath[1], AcGePoint3d(8, 8, 8), 0.0));
}

TEST(DuctRunRecord, OlderVersionsReadWhatTheyHold)
{
    // Version 1: length, width, start and end; every later member keeps its start value.
    TorvaDuct one;
    one.m_aptPath.append(AcGePoint3d(5, 5, 5));
    HostMemoryFiler filer;
    ASSERT_EQ(ReadInto(one,
                       RecordOfVersion(1,
                                       [](AcDbDwgFiler* f) {
                                           f->writeDouble(60);
                                           f->writeDouble(14);
                                           f->writePoint3d(AcGePoint3d(1, 0, 0));
                                           f->writePoint3d(AcGePoint3d(2, 0, 0));
                                       }),
                       filer),
              Acad::eOk);
    EXPECT_TRUE(filer.atEnd());
    EXPECT_EQ(one.m_dDuctLength, 60);
    EXPECT_EQ(one.m_dDuctWidth, 14);
    EXPECT_TRUE(ducttest::isNear(one.m_ptStart, AcGePoint3d(1, 0, 0), 0.0));
    EXPECT_TRUE(ducttest::isNear(one.m_ptEnd, AcGePoint3d(2, 0, 0), 0.0));
    EXPECT_TRUE(one.m_bPartialSection);
    EXPECT_EQ(one.m_iRunType, 0);
    EXPECT_EQ(one.m_dTurnAngle, 1.570796326795);
    EXPECT_EQ(one.m_aptPath.length(), 1) << "a version 1 record carries no path";

    // Version 0: nothing after the version number.
    TorvaDuct zero;
    FillFiled(zero);
    const std::vector<Adesk::UInt8> before = RecordOf(zero);
    HostMemoryFiler zeroFiler;
    ASSERT_EQ(ReadInto(zero, RecordOfVersion(0, nullptr), zeroFiler), Acad::eOk);
    EXPECT_TRUE(zeroFiler.atEnd());
    EXPECT_TRUE(RecordOf(zero) == before);
}

TEST(DuctRunRecord, ANewerVersionIsKeptAsAProxyAndLeavesTheRunUnchanged)
{
    for (Adesk::UInt32 iVersion : {3u, 0xFFFFFFFFu}) {
        SCOPED_TRACE(iVersion);
        TorvaDuct run;
        FillFiled(run);
        const std::vector<Adesk::UInt8> before = RecordOf(run);
        HostMemoryFiler filer;
        EXPECT_EQ(ReadInto(run, RecordOfVersion(iVersion, [](AcDbDwgFiler* f) { f->writeDouble(1); }), filer),
                  Acad::eMakeMeProxy);
        EXPECT_TRUE(RecordOf(run) == before);
    }
}

TEST(DuctRunRecord, DamagedRecordsReportTheFilersFailureAndKeepThePath)
{
    struct Case {
        const char* what;
        void (*items)(AcDbDwgFiler*);
    };
    // Items 2 to 13 of a version 2 record, then what follows.
    static void (*const head)(AcDbDwgFiler*) = [](AcDbDwgFiler* f) {
        f->writeDouble(10);
        f->writeDouble(2);
        f->writePoint3d(AcGePoint3d());
        f->writePoint3d(AcGePoint3d());
        f->writeBoolean(true);
        f->writeInt32(0);
        f->writeDouble(1.5);
        f->writeDouble(0);
        f->writeDouble(0);
        f->writePoint3d(AcGePoint3d());
        f->writeVector3d(AcGeVector3d(1, 0, 0));
        f->writePoint3d(AcGePoint3d());
    };
    const std::vector<Case> cases = {
        {"negative path count",
         [](AcDbDwgFiler* f) {
             head(f);
             f->writeInt32(-1);
             f->writeBoolean(false);
         }},
        {"a count beyond the points",
         [](AcDbDwgFiler* f) {
             head(f);
             f->writeInt32(0x7FFFFFFF);
             f->writePoint3d(AcGePoint3d(1, 1, 1));
         }},
        {"the skip switch missing",
         [](AcDbDwgFiler* f) {
             head(f);
             f->writeInt32(1);
             f->writePoint3d(AcGePoint3d(1, 1, 1));
         }},
        {"a point of another type",
         [](AcDbDwgFiler* f) {
             head(f);
             f->writeInt32(1);
             f->writeDouble(1);
             f->writeBoolean(false);
         }},
        {"cut off in the middle", [](AcDbDwgFiler* f) { f->writeDouble(10); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TorvaDuct run;
        run.m_aptPath.append(AcGePoint3d(9, 9, 9));
        HostMemoryFiler filer;
        const Acad::ErrorStatus es = ReadInto(run, RecordOfVersion(2, c.items), filer);
        EXPECT_NE(es, Acad::eOk);
        EXPECT_EQ(es, filer.filerStatus());
        ASSERT_EQ(run.m_aptPath.length(), 1);
        EXPECT_TRUE(ducttest::isNear(run.m_aptPath[0], AcGePoint3d(9, 9, 9), 0.0));
    }
    // No version at all: the base entity's items only.
    TorvaDuct run;
    HostMemoryFiler base;
    AcDbEntity().dwgOutFields(&base);
    HostMemoryFiler filer;
    EXPECT_EQ(ReadInto(run, base.buffer(), filer), Acad::eEndOfFile);
}

// ---- a drawing file ------------------------------------------------------------------------

class DuctRunDrawing : public ::testing::Test {
protected:
    void SetUp() override
    {
        TorvaDuct::rxInit();
        // The class tree is rebuilt after the run's class has registered itself; until then the
        // new class is not linked to its parent.
        acrxBuildClassHierarchy();
    }
};

TEST_F(DuctRunDrawing, RunsSurviveADrawingFileSavedTwiceAlike)
{
    WorkingDrawing drawing;
    std::vector<std::vector<Adesk::UInt8>> records;
    for (Adesk::Int32 iRunType : {0, 1, 2}) {
        auto pRun = NewRun(iRunType, 10.0, 4.0, AcGePoint3d(40, 30, 0));
        pRun->m_dMinThroat = 1;
        pRun->m_dMaxThroat = 5;
        if (iRunType == 0)
            pRun->m_aptPath.append(AcGePoint3d(1, 1, 0));
        records.push_back(RecordOf(*pRun));
        ducttest::appendToModelSpace(drawing.db(), pRun.release());
    }
    // The same file name in two folders: the drawing keeps the name it was saved under.
    const ducttest::ScratchFolder base("ductrun-roundtrip");
    ASSERT_EQ(::mkdir((base / "1").c_str(), 0700), 0);
    ASSERT_EQ(::mkdir((base / "2").c_str(), 0700), 0);
    const std::string firstPath = base / "1/runs.drw";
    const std::string secondPath = base / "2/runs.drw";
    ASSERT_EQ(drawing.db().saveAs(firstPath.c_str()), Acad::eOk);
    auto pReopened = std::make_unique<AcDbDatabase>(false);
    HostFileReport report;
    ASSERT_EQ(pReopened->readDwgFile(firstPath.c_str(), &report), Acad::eOk);
    EXPECT_TRUE(report.problems.empty());
    EXPECT_EQ(report.proxyCount, 0);
    const std::vector<AcDbObjectId> aid = IdsOfClass(*pReopened, TorvaDuct::desc());
    ASSERT_EQ(aid.size(), 3u);
    for (std::size_t i = 0; i < aid.size(); ++i) {
        TorvaDuct* pRead = nullptr;
        ASSERT_EQ(acdbOpenObject(pRead, aid[i], AcDb::kForRead), Acad::eOk);
        EXPECT_TRUE(RecordOf(*pRead) == records[i]) << "the record as the run was saved, run " << i;
        ExpectUnfiledAtStartValues(*pRead);
        pRead->close();
    }
    ASSERT_EQ(pReopened->saveAs(secondPath.c_str()), Acad::eOk);
    const std::string firstBytes = ducttest::fileBytes(firstPath);
    EXPECT_FALSE(firstBytes.empty());
    EXPECT_TRUE(firstBytes == ducttest::fileBytes(secondPath));
}

// ---- the listing ---------------------------------------------------------------------------

TEST_F(DuctRunDrawing, ListPrintsLengthsThePathAndTheSectionCounts)
{
    struct Case {
        int nPoints;
        std::string pointLines;
    };
    const std::vector<Case> cases = {
        {0, ""},
        {1, "\t\t\tStart Point: 1.000000, 2.000000, 0.000000\n"},
        {2, "\t\t\tStart Point: 1.000000, 2.000000, 0.000000\n\t\t\tEnd Point: 2.000000, 4.000000, 0.500000\n"},
        {3, "\t\t\tStart Point: 1.000000, 2.000000, 0.000000\n\t\t\tNext Point: 2.000000, 4.000000, 0.500000\n"
            "\t\t\tEnd Point: 3.000000, 6.000000, 1.000000\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nPoints);
        TorvaDuct run;
        run.m_dDuctLength = 60;
        run.m_dDuctWidth = 14.25;
        run.m_dTotalLength = 137.5;
        // Point i is (i, 2i, 0.5(i - 1)); for i = 2 that is (2, 4, 0.5), the second line of the
        // expected text. The last point is listed as the end and those between as next points,
        // while a single point is listed as the start.
        for (int i = 1; i <= c.nPoints; ++i)
            run.m_aptPath.append(AcGePoint3d(i, 2 * i, 0.5 * (i - 1)));
        // Two counts give two lines with the same label, in the order of the array.
        run.m_aiSections.append(3);
        run.m_aiSections.append(12);
        CommandLineCapture capture;
        run.list();
        const std::string expected = "\n\t\tDuct Length: 60.000000\n\t\t\tDuct Width:\t 14.250000\n"
                                     "\t\t\tTotal length: 137.500000\n" +
                                     c.pointLines +
                                     "\t\t\tNumber of Full Sections 3\n\t\t\tNumber of Full Sections 12\n";
        const std::string& text = capture.text();
        // Guards the subtraction below: with a shorter text the unsigned difference would wrap
        // round and substr would throw.
        ASSERT_GE(text.size(), expected.size()) << text;
        // Only the tail is compared, since the text of the base entity comes first and is not this
        // class's concern.
        EXPECT_EQ(text.substr(text.size() - expected.size()), expected);
        EXPECT_NE(text.find("KELDUCTJIG"), std::string::npos) << "the common entity data first";
        EXPECT_LT(text.find("KELDUCTJIG"), text.size() - expected.size());
    }
}

// ---- slots ---------------------------------------------------------------------------------

struct EntitySlotProbe : public AcDbEntity {
    virtual void FirstOwnSlot() {}
};
struct DuctSlotProbe : public TorvaDuct {
    virtual void FirstOwnSlot() {}
};

TEST(DuctRunSlots, TheRunAddsNoVirtualOperationOfItsOwn)
{
    // Equal indices mean that TorvaDuct has as many slots as AcDbEntity. An added virtual function
    // would move the probe's slot by one and break callers compiled against the old layout.
    EXPECT_EQ(VtableIndex(&DuctSlotProbe::FirstOwnSlot), VtableIndex(&EntitySlotProbe::FirstOwnSlot));
    // An override keeps the slot of the function it replaces. A changed signature would open a new
    // slot instead, and the host would go on calling the base version.
    EXPECT_EQ(VtableIndex(&TorvaDuct::worldDraw), VtableIndex(&AcDbEntity::worldDraw));
    EXPECT_EQ(VtableIndex(&TorvaDuct::transformBy), VtableIndex(&AcDbEntity::transformBy));
}

} // namespace
