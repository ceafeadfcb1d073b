// Tests of the editor functions that read or change the working database: system variables,
// distances in the drawing's units, and deleting an entity by its name.
#include <gtest/gtest.h>

#include <string>

#include "db/dbdatabase.h"
#include "db/dbents.h"
#include "db/dbsymtb.h"
#include "ed/ed.h"

namespace {

// A fresh drawing as the working database, with the command line captured.
class WorkingDatabaseTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Saved before m_db takes its place, so that TearDown can restore whatever was current
        // before the test.
        m_pSavedDb = acdbHostApplicationServices()->workingDatabase();
        // The host now holds a pointer to a member of this fixture. TearDown runs before members
        // are destroyed, so the pointer is replaced while m_db still exists.
        acdbHostApplicationServices()->setWorkingDatabase(&m_db);
        hostSetCommandLineSink([this](const std::string& text) { m_captured += text; });
    }
    void TearDown() override
    {
        hostResetCommandLineSink();
        acdbHostApplicationServices()->setWorkingDatabase(m_pSavedDb);
    }
    // Adds one point to model space and returns its id. The point is allocated here but not
    // deleted, because appending it hands ownership to the database. Both objects are closed
    // before returning, since an object left open for write would block a later open, such as the
    // one needed to erase it.
    AcDbObjectId addPoint()
    {
        AcDbBlockTableRecord* space = nullptr;
        EXPECT_EQ(acdbOpenObject(space, m_db.modelSpaceId(), AcDb::kForWrite), Acad::eOk);
        auto* point = new AcDbPoint(AcGePoint3d(1, 2, 3));
        AcDbObjectId id;
        EXPECT_EQ(space->appendAcDbEntity(id, point), Acad::eOk);
        point->close();
        space->close();
        return id;
    }
    AcDbDatabase m_db;
    std::string m_captured;

private:
    AcDbDatabase* m_pSavedDb = nullptr;
};

TEST_F(WorkingDatabaseTest, GetVarReadsTheWorkingDatabase)
{
    // The three numbers differ from one another, so a lookup that answered with the wrong variable
    // would show.
    m_db.setLunits(4);
    m_db.setLuprec(3);
    m_db.setInsunits(6);
    m_db.setFileName(u"plan.drw");
    struct Case {
        const ACHAR* name;
        short value;
    };
    // The last row repeats the first name in lower case: names are matched without regard to case.
    const Case shorts[] = {{u"LUNITS", 4}, {u"LUPREC", 3}, {u"INSUNITS", 6}, {u"lunits", 4}};
    for (const Case& c : shorts) {
        resbuf rb;
        // A fatal check, because the type and value below mean nothing if the call failed.
        ASSERT_EQ(acedGetVar(c.name, &rb), RTNORM);
        EXPECT_EQ(rb.restype, RTSHORT);
        EXPECT_EQ(rb.resval.rint, c.value);
    }
    // A text variable comes back through rstring with type RTSTR, not through the short value used
    // above.
    resbuf name;
    ASSERT_EQ(acedGetVar(u"DWGNAME", &name), RTNORM);
    EXPECT_EQ(name.restype, RTSTR);
    EXPECT_EQ(name.rstring, u"plan.drw");

    resbuf unknown;
    EXPECT_EQ(acedGetVar(u"NOSUCHVAR", &unknown), RTERROR);
}

TEST_F(WorkingDatabaseTest, DistancesFollowTheDrawingsUnitsAndPrecision)
{
    struct Case {
        int lunits, luprec;
        const ACHAR* format;
        double value;
        const char* expected;
    };
    const Case cases[] = {
        {2, 2, u"%3s Flex Length= %2.16q0\n", 12.5, "    Flex Length= 12.50\n"},
        {2, 0, u"%s%q0", 12.75, "13"},
        {4, 4, u"%s%q0", 15.5, "1'-3 1/2\""},
        {4, 4, u"%s%q", 15.5, "1'-3 1/2\""},
        {4, 4, u"%s%q2", 15.5, "15.5000"}, // the digit chooses the units mode
        {5, 2, u"%s%q", 2.3, "2 1/4"},
    };
    for (const Case& c : cases) {
        m_db.setLunits(c.lunits);
        m_db.setLuprec(c.luprec);
        m_captured.clear();
        acutPrintf(c.format, u"", c.value); // every format starts with a text conversion
        EXPECT_EQ(m_captured, c.expected) << c.lunits << "/" << c.luprec;
    }
}

TEST_F(WorkingDatabaseTest, EntDelErasesTheNamedEntity)
{
    const AcDbObjectId id = addPoint();
    ads_name name = {0, 0};
    // The name is taken from the id and turned back into an id before anything is erased, so a
    // failure below points to the deletion and not to the name.
    ASSERT_EQ(acdbGetAdsName(name, id), RTNORM);
    AcDbObjectId back;
    ASSERT_EQ(acdbGetObjectId(back, name), RTNORM);
    EXPECT_EQ(back, id);

    EXPECT_EQ(acdbEntDel(name), RTNORM);
    // The id outlives the erasure and can still be asked for its state. The second deletion then
    // fails; it does not bring the entity back.
    EXPECT_TRUE(id.isErased());
    // Already erased: nothing is open to erase.
    EXPECT_EQ(acdbEntDel(name), RTERROR);
}

} // namespace
