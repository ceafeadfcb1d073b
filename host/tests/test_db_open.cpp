// Opening and closing objects: the host's rules for readers and writers, erase, class filters
// and the asserts that guard accessors.
#include "test_db_support.h"

#include "db/dbdict.h"
#include "db/dbents.h"

namespace {

class DbOpen : public ::testing::Test {
protected:
    void SetUp() override { m_id = ducttest::appendToModelSpace(m_db, new AcDbPoint(AcGePoint3d(1, 2, 3))); }
    AcDbDatabase m_db;
    AcDbObjectId m_id;
};

struct OpenConflict {
    AcDb::OpenMode first;
    AcDb::OpenMode second;
    Acad::ErrorStatus expected;
};

TEST_F(DbOpen, SecondOpenFollowsTheReaderWriterRules)
{
    // Readers share, a writer excludes readers and other writers, and the status names the mode
    // already held. Notify is not symmetrical: it may join a writer, but a writer may not join it.
    const OpenConflict cases[] = {
        {AcDb::kForRead, AcDb::kForRead, Acad::eOk},
        {AcDb::kForRead, AcDb::kForWrite, Acad::eWasOpenedForRead},
        {AcDb::kForWrite, AcDb::kForRead, Acad::eWasOpenedForWrite},
        {AcDb::kForWrite, AcDb::kForWrite, Acad::eWasOpenedForWrite},
        {AcDb::kForNotify, AcDb::kForWrite, Acad::eWasOpenedForNotify},
        {AcDb::kForWrite, AcDb::kForNotify, Acad::eOk},
    };
    for (const OpenConflict& c : cases) {
        SCOPED_TRACE(testing::Message() << c.first << " then " << c.second);
        AcDbObject* a = nullptr;
        AcDbObject* b = nullptr;
        ASSERT_EQ(acdbOpenAcDbObject(a, m_id, c.first), Acad::eOk);
        EXPECT_EQ(acdbOpenAcDbObject(b, m_id, c.second), c.expected);
        if (c.expected == Acad::eOk) {
            // Both opens give the same object, yet each counts on its own and needs its own close.
            EXPECT_EQ(a, b);
            EXPECT_EQ(b->close(), Acad::eOk);
        } else {
            EXPECT_EQ(b, nullptr);
        }
        EXPECT_EQ(a->close(), Acad::eOk);
        // Everything closed: a write open works again.
        ASSERT_EQ(acdbOpenAcDbObject(a, m_id, AcDb::kForWrite), Acad::eOk);
        a->close();
    }
}

TEST_F(DbOpen, RefusedOpensSayWhy)
{
    AcDbObject* obj = nullptr;
    EXPECT_EQ(acdbOpenAcDbObject(obj, AcDbObjectId::kNull, AcDb::kForRead), Acad::eNullObjectId);
    // The last argument filters by class: the object exists and could be opened, but a point is
    // not a circle.
    EXPECT_EQ(acdbOpenAcDbObject(obj, m_id, AcDb::kForRead, false, AcDbCircle::desc()), Acad::eNotThatKindOfClass);
    AcDbEntity* ent = nullptr;
    // The named objects dictionary is an object but not an entity, so the entity form of open
    // refuses it.
    EXPECT_EQ(acdbOpenAcDbEntity(ent, m_db.namedObjectsDictionaryId(), AcDb::kForRead), Acad::eNotThatKindOfClass);
    AcDbPoint* point = nullptr;
    EXPECT_EQ(acdbOpenObject(point, m_id, AcDb::kForRead), Acad::eOk);
    EXPECT_EQ(point->position(), AcGePoint3d(1, 2, 3));
    point->close();
    // Checked last: neither of the refused opens through obj may have set it.
    EXPECT_EQ(obj, nullptr);
}

TEST_F(DbOpen, ErasedObjectsOpenOnlyWhenAskedFor)
{
    AcDbObject* obj = nullptr;
    ASSERT_EQ(acdbOpenAcDbObject(obj, m_id, AcDb::kForWrite), Acad::eOk);
    EXPECT_EQ(obj->erase(), Acad::eOk);
    // Erasing twice is an error and not a silent success, even while the object is still open for
    // write.
    EXPECT_EQ(obj->erase(), Acad::eWasErased);
    obj->close();
    EXPECT_TRUE(m_id.isErased());
    EXPECT_EQ(acdbOpenAcDbObject(obj, m_id, AcDb::kForRead), Acad::eWasErased);
    // The extra true lets an erased object be opened, which is the way to restore it: erase(false)
    // needs a write open too.
    ASSERT_EQ(acdbOpenAcDbObject(obj, m_id, AcDb::kForWrite, true), Acad::eOk);
    EXPECT_EQ(obj->erase(false), Acad::eOk);
    obj->close();
    // The restored point is listed in model space again, as its only entity.
    EXPECT_EQ(hkModelSpace(m_db).length(), 1);
}

TEST_F(DbOpen, NewObjectStaysOpenForWriteUntilClosed)
{
    AcDbBlockTableRecord* model = nullptr;
    ASSERT_EQ(acdbOpenObject(model, m_db.modelSpaceId(), AcDb::kForWrite), Acad::eOk);
    auto* line = new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 0, 0));
    AcDbObjectId id;
    ASSERT_EQ(model->appendAcDbEntity(id, line), Acad::eOk);
    model->close();
    EXPECT_TRUE(line->isWriteEnabled());
    EXPECT_TRUE(line->isNewObject());
    AcDbObject* again = nullptr;
    EXPECT_EQ(acdbOpenAcDbObject(again, id, AcDb::kForRead), Acad::eWasOpenedForWrite);
    EXPECT_EQ(line->close(), Acad::eOk);
    EXPECT_FALSE(line->isNewObject());
    EXPECT_EQ(line->ownerId(), m_db.modelSpaceId());
    EXPECT_EQ(line->close(), Acad::eNotOpenForRead); // a second close is refused, not counted
}

TEST_F(DbOpen, UpgradeAndDowngrade)
{
    AcDbObject* obj = nullptr;
    ASSERT_EQ(acdbOpenAcDbObject(obj, m_id, AcDb::kForRead), Acad::eOk);
    AcDbObject* second = nullptr;
    ASSERT_EQ(acdbOpenAcDbObject(second, m_id, AcDb::kForRead), Acad::eOk);
    EXPECT_EQ(obj->upgradeOpen(), Acad::eWasOpenedForRead); // another reader holds it
    second->close();
    EXPECT_EQ(obj->upgradeOpen(), Acad::eOk);
    EXPECT_TRUE(obj->isWriteEnabled());
    EXPECT_EQ(obj->downgradeOpen(), Acad::eOk);
    EXPECT_FALSE(obj->isWriteEnabled());
    EXPECT_TRUE(obj->isReadEnabled());
    obj->close();
    EXPECT_FALSE(obj->isReadEnabled());
}

TEST_F(DbOpen, ObjectsOutsideADatabasePassTheAsserts)
{
    AcDbPoint loose(AcGePoint3d(4, 5, 6));
    EXPECT_TRUE(loose.isReadEnabled());
    EXPECT_TRUE(loose.isWriteEnabled());
    EXPECT_EQ(loose.setColorIndex(3), Acad::eOk);
    EXPECT_EQ(loose.colorIndex(), 3);
    EXPECT_EQ(loose.close(), Acad::eOk); // and close does not delete it
    EXPECT_EQ(loose.erase(), Acad::eNotInDatabase);
}

using DbOpenDeathTest = DbOpen;

// EXPECT_DEATH runs its statement in a child process, so ent is still open for read here after
// each death. The DeathTest ending of the alias makes googletest run this suite before the others.
TEST_F(DbOpenDeathTest, WriteOnAnObjectOpenedForReadFailsLoudly)
{
    AcDbEntity* ent = nullptr;
    ASSERT_EQ(acdbOpenAcDbEntity(ent, m_id, AcDb::kForRead), Acad::eOk);
    EXPECT_DEATH(ent->assertWriteEnabled(), "not open for write");
    // The text is a regular expression, hence the escaped parentheses. It holds the point's
    // handle, so it changes if a new database starts out with more or fewer objects.
    EXPECT_DEATH(ent->setColorIndex(1), "not open for write \\(class AcDbPoint, handle 7\\)");
    ent->close();
    EXPECT_DEATH(ent->layer(), "not open for read");
}

} // namespace
