// Tests of the generic fitting's record: a full fitting through a memory filer and through a
// drawing file, written again byte for byte, and what reading replaces.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "db/dbdatabase.h"
#include "db/dbsymtb.h"
#include "db/dbtaggedfiler.h"
#include "genfitting_sample.h"
#include "scratch_folder.h"
#include "test_files.h"

namespace {

// A database with a few objects for the fitting's links.
class FittingRecord : public ::testing::Test {
protected:
    // The links are made in the same database that the filers below are given, so an id read back
    // can be compared directly with the one written.
    void SetUp() override { m_aidLinks = AddLinkTargets(m_db); }

    std::vector<Adesk::UInt8> Write(const SAGenFitting& fitting)
    {
        HostMemoryFiler filer(&m_db);
        EXPECT_EQ(fitting.dwgOutFields(&filer), Acad::eOk);
        return filer.buffer();
    }

    Acad::ErrorStatus Read(SAGenFitting& fitting, const std::vector<Adesk::UInt8>& bytes)
    {
        HostMemoryFiler filer(&m_db);
        filer.setBuffer(bytes);
        const Acad::ErrorStatus es = fitting.dwgInFields(&filer);
        EXPECT_TRUE(es != Acad::eOk || filer.atEnd()) << "the record was not read to its end";
        return es;
    }

    AcDbDatabase m_db;
    std::vector<AcDbObjectId> m_aidLinks;
};

// Filing is checked twice: member by member against the original, then by writing the read fitting
// again. The second pass also catches a value that is lost on reading but missed by the member
// comparison.
TEST_F(FittingRecord, FullFittingRoundTripsAndIsWrittenAgainByteForByte)
{
    SAGenFitting written;
    FillSampleFitting(written, m_aidLinks);
    const std::vector<Adesk::UInt8> first = Write(written);

    SAGenFitting read;
    ASSERT_EQ(Read(read, first), Acad::eOk);
    ExpectSameFiledMembers(read, written);
    // Members outside the record must be left as a new fitting has them, not filled from
    // neighbouring data.
    ExpectUnfiledMembersAtDefaults(read);
    EXPECT_EQ(read.m_data.connectors.list[0]->status, 101) << "the stored status is carried";
    EXPECT_EQ(read.m_aidLinks[0], m_aidLinks[0]);

    EXPECT_EQ(Write(read), first);
}

TEST_F(FittingRecord, OutlinePointsReadBackFlat)
{
    SAGenFitting written;
    written.m_data.AddPoint(1, 2);
    // AddPoint takes only x and y, so a height has to be set by hand; the point (1,2,5) must come
    // back as (1,2,0).
    written.m_data.outlinePoints[0]->z = 5;
    SAGenFitting read;
    ASSERT_EQ(Read(read, Write(written)), Acad::eOk);
    ASSERT_EQ(read.m_data.outlinePoints.Entries(), 1);
    EXPECT_EQ(read.m_data.outlinePoints[0]->x, 1);
    EXPECT_EQ(read.m_data.outlinePoints[0]->y, 2);
    EXPECT_EQ(read.m_data.outlinePoints[0]->z, 0);
}

// Reads the record of an empty fitting into a full one. Lists, labels and texts must be emptied
// rather than added to, while a member that is not filed keeps its value.
TEST_F(FittingRecord, ReadingReplacesWhatTheFittingHeld)
{
    SAGenFitting held;
    FillSampleFitting(held, m_aidLinks);
    // A marker that the record does not hold, used to show that reading leaves it alone.
    held.m_data.kind = 3;
    const SAGenFitting empty;
    ASSERT_EQ(Read(held, Write(empty)), Acad::eOk);
    EXPECT_EQ(held.m_pTagA, nullptr) << "a flag of 0 leaves no tag label";
    EXPECT_EQ(held.m_pTagB, nullptr);
    EXPECT_EQ(held.m_iTagCount, 0);
    EXPECT_EQ(held.m_attribs.Entries(), 0);
    EXPECT_EQ(held.m_data.meshes.Entries(), 0);
    EXPECT_EQ(held.m_data.connectors.Entries(), 0);
    EXPECT_EQ(held.m_aidLinks.length(), 0);
    EXPECT_EQ(held.m_strText[2], "");
    EXPECT_EQ(held.m_data.kind, 3) << "the geometry's kind is not part of the record";
    ExpectSameFiledMembers(held, empty);
}

TEST_F(FittingRecord, TagCountOutsideTheTableIsWrittenAsWhatTheTableHolds)
{
    struct Case {
        Adesk::Int32 iInMemory;
        Adesk::Int32 iWritten;
    };
    // The table has 20 places: 25 is written as 20, -4 as 0, and 3, which fits, unchanged. Read's
    // end-of-record check also shows that the number of labels filed agrees with the count
    // written.
    for (const Case& c : {Case{25, 20}, Case{-4, 0}, Case{3, 3}}) {
        SAGenFitting written;
        for (SATagLabel& label : written.m_aTags)
            FillSampleLabel(label, 1);
        written.m_iTagCount = c.iInMemory;
        SAGenFitting read;
        ASSERT_EQ(Read(read, Write(written)), Acad::eOk) << c.iInMemory;
        EXPECT_EQ(read.m_iTagCount, c.iWritten) << c.iInMemory;
    }
}

// Returns the fitting open for read, so the caller must close it, or null if there is none.
// Checking the class on the id avoids opening the other objects.
SAGenFitting* OpenOnlyFitting(AcDbDatabase& db)
{
    SAGenFitting* pFound = nullptr;
    for (const AcDbObjectId& id : db.allObjectIds()) {
        if (id.objectClass() != SAGenFitting::desc())
            continue;
        EXPECT_EQ(pFound, nullptr) << "more than one fitting";
        AcDbObject* pObject = nullptr;
        EXPECT_EQ(acdbOpenAcDbObject(pObject, id, AcDb::kForRead), Acad::eOk);
        pFound = SAGenFitting::cast(pObject);
    }
    return pFound;
}

TEST_F(FittingRecord, FullFittingSurvivesADrawingFileSavedTwiceAlike)
{
    SAGenFitting::rxInit();
    acrxBuildClassHierarchy();
    // The same file name in two folders: the drawing keeps the name it was saved under.
    const ducttest::ScratchFolder base("genfitting-roundtrip");
    const std::string firstDir = base / "1";
    const std::string secondDir = base / "2";
    ASSERT_EQ(::mkdir(firstDir.c_str(), 0700), 0);
    ASSERT_EQ(::mkdir(secondDir.c_str(), 0700), 0);
    const std::string firstPath = firstDir + "/fitting.drw";
    const std::string secondPath = secondDir + "/fitting.drw";

    SAGenFitting* pWritten = new SAGenFitting;
    FillSampleFitting(*pWritten, m_aidLinks);
    AcDbBlockTable* pTable = nullptr;
    ASSERT_EQ(m_db.getBlockTable(pTable, AcDb::kForRead), Acad::eOk);
    AcDbBlockTableRecord* pSpace = nullptr;
    ASSERT_EQ(pTable->getAt(ACRX_T("*Model_Space"), pSpace, AcDb::kForWrite), Acad::eOk);
    pTable->close();
    ASSERT_EQ(pSpace->appendAcDbEntity(pWritten), Acad::eOk);
    pSpace->close();
    pWritten->close();
    ASSERT_EQ(m_db.saveAs(firstPath.c_str()), Acad::eOk);

    AcDbDatabase reopened(false);
    HostFileReport report;
    ASSERT_EQ(reopened.readDwgFile(firstPath.c_str(), &report), Acad::eOk);
    EXPECT_TRUE(report.problems.empty());
    EXPECT_EQ(report.proxyCount, 0);
    SAGenFitting* pRead = OpenOnlyFitting(reopened);
    ASSERT_NE(pRead, nullptr);
    SAGenFitting* pOriginal = OpenOnlyFitting(m_db);
    ASSERT_NE(pOriginal, nullptr);
    ExpectSameFiledMembers(*pRead, *pOriginal);
    ExpectUnfiledMembersAtDefaults(*pRead);
    pRead->close();
    pOriginal->close();

    ASSERT_EQ(reopened.saveAs(secondPath.c_str()), Acad::eOk);
    const std::string first = ducttest::fileBytes(firstPath);
    EXPECT_FALSE(first.empty());
    EXPECT_EQ(ducttest::fileBytes(secondPath), first);
}

} // namespace
