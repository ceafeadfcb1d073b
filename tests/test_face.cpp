// Tests of the face entity: its corners and group id through a drawing file, with the group
// alive, erased or absent, and damaged records.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "db/dbdict.h"
#include "db/dbgroup.h"
#include "drawing_file.h"
#include "fittings/face.h"
#include "record_cuts.h"

namespace {

// What has become of the group named by a face's id when the drawing is saved. The erased state
// differs from none in that the face still holds an id, though nothing in the file answers to it.
enum class GroupState { kNone, kAlive, kErased };

class FaceFile : public ::testing::Test {
protected:
    void SetUp() override
    {
        SAFace::rxInit();
        acrxBuildClassHierarchy();
    }

    // Returns the group's id, not its pointer. The dictionary is opened for writing because setAt
    // adds an entry, and setAt also makes the group part of the database and fills in the id. Both
    // objects are closed here so that the callers can open the group again.
    static AcDbObjectId AddGroup(AcDbDatabase& db)
    {
        AcDbDictionary* pGroups = nullptr;
        EXPECT_EQ(db.getGroupDictionary(pGroups, AcDb::kForWrite), Acad::eOk);
        AcDbObjectId id;
        AcDbGroup* pGroup = new AcDbGroup(ACRX_T("faces"));
        EXPECT_EQ(pGroups->setAt(ACRX_T("FACES"), pGroup, id), Acad::eOk);
        pGroup->close();
        pGroups->close();
        return id;
    }

    // The caller takes the pointer and has to hand it to a database. The corners are (0, 0), (1,
    // 1), (2, 4) and (3, 9), all different, so swapped or repeated corners would show after
    // reading.
    static SAFace* NewFace(AcDbObjectId idGroup)
    {
        SAFace* pFace = new SAFace;
        for (Adesk::UInt16 i = 0; i < 4; ++i)
            pFace->setVertexAt(i, AcGePoint3d(i, i * i, 1.5));
        pFace->makeEdgeInvisibleAt(2);
        pFace->groupId = idGroup;
        return pFace;
    }

    AcDbDatabase m_db;
};

TEST_F(FaceFile, KeepsCornersAndGroupIdThroughSaveAndReopen)
{
    for (GroupState state : {GroupState::kNone, GroupState::kAlive, GroupState::kErased}) {
        SCOPED_TRACE(static_cast<int>(state));
        AcDbDatabase db;
        const AcDbObjectId idGroup = state == GroupState::kNone ? AcDbObjectId() : AddGroup(db);
        const AcDbHandle groupHandle = idGroup.handle();
        const AcDbObjectId idFace = ducttest::appendToModelSpace(db, NewFace(idGroup));
        if (state != GroupState::kNone) {
            AcDbGroup* pGroup = nullptr;
            ASSERT_EQ(acdbOpenObject(pGroup, idGroup, AcDb::kForWrite), Acad::eOk);
            ASSERT_EQ(pGroup->append(idFace), Acad::eOk);
            if (state == GroupState::kErased) {
                ASSERT_EQ(pGroup->erase(), Acad::eOk);
            }
            pGroup->close();
        }

        DrawingFile file("face");
        HostFileReport report;
        std::unique_ptr<AcDbDatabase> reopened = file.SaveAndReopen(db, report);
        // The host notes the dangling reference to the erased group, and still reads the face.
        const std::size_t iExpectedProblems = state == GroupState::kErased ? 1 : 0;
        ASSERT_EQ(report.problems.size(), iExpectedProblems);
        if (state == GroupState::kErased) {
            EXPECT_EQ(report.problems[0].detail, "referenced but not in the drawing");
        }
        EXPECT_EQ(report.proxyCount, 0);
        const std::string first = ducttest::fileBytes(file.path());
        SAFace* pFace = OpenOnly<SAFace>(*reopened);
        ASSERT_NE(pFace, nullptr);
        for (Adesk::UInt16 i = 0; i < 4; ++i) {
            AcGePoint3d pt;
            ASSERT_EQ(pFace->getVertexAt(i, pt), Acad::eOk);
            EXPECT_EQ(pt, AcGePoint3d(i, i * i, 1.5));
        }
        Adesk::Boolean bVisible = true;
        pFace->isEdgeVisibleAt(2, bVisible);
        EXPECT_FALSE(bVisible);
        switch (state) {
        case GroupState::kNone:
            EXPECT_TRUE(pFace->groupId.isNull());
            break;
        case GroupState::kAlive:
            EXPECT_EQ(pFace->groupId.handle(), groupHandle);
            EXPECT_EQ(pFace->groupId.objectClass(), AcDbGroup::desc()) << "it names the group read back";
            break;
        case GroupState::kErased:
            EXPECT_FALSE(pFace->groupId.isNull()) << "the stale id is kept";
            EXPECT_EQ(pFace->groupId.handle(), groupHandle);
            break;
        }
        pFace->close();
        ASSERT_EQ(reopened->saveAs(file.path()), Acad::eOk);
        EXPECT_EQ(ducttest::fileBytes(file.path()), first);
    }
}

TEST_F(FaceFile, CutRecordIsKeptAsAProxy)
{
    auto* pDamaged = new MisfiledEntity<SAFace>;
    pDamaged->groupId = AddGroup(m_db);
    pDamaged->m_write = CutRecordWriter<SAFace>(1);
    ducttest::appendToModelSpace(m_db, pDamaged);
    ExpectDamagedRecordKeptAsProxy(m_db, "face_cut");
}

TEST(FaceRecord, RecordCutAfterAnyItemIsRejectedAndTheIdKept)
{
    AcDbDatabase db;
    const AcDbObjectId idHeld = ducttest::appendToModelSpace(db, new AcDbFace);
    SAFace written;
    written.groupId = ducttest::appendToModelSpace(db, new AcDbFace);
    HostMemoryFiler filer(&db);
    ASSERT_EQ(written.dwgOutFields(&filer), Acad::eOk);
    const std::vector<Adesk::UInt8>& full = filer.buffer();
    ForEachCutBeforeAnItem(full, [&](const std::vector<Adesk::UInt8>& bytes) {
        SAFace read;
        read.groupId = idHeld;
        HostMemoryFiler cut(&db);
        cut.setBuffer(bytes);
        EXPECT_NE(read.dwgInFields(&cut), Acad::eOk);
        EXPECT_NE(cut.filerStatus(), Acad::eOk);
        EXPECT_EQ(read.groupId, idHeld);
    });
}

} // namespace
