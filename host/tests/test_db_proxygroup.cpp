// Groups of classes the host cannot read: kept byte for byte as proxies that are still groups.
#include "test_db_support.h"

#include <memory>

#include "db/dbdict.h"
#include "db/dbents.h"
#include "db/dbgroup.h"
#include "db/dbproxy.h"

namespace {

// A plug-in's group class: the group's items, then one of its own.
class HkTeam : public AcDbGroup {
public:
    // Declares desc() and isA(), which are defined below the class.
    ACRX_DECLARE_MEMBERS(HkTeam);

    // The group's own items must come first and the class's int32 last; a proxy can then read the
    // group part and carry the rest along unread. One status check at the end is enough, since the
    // filer keeps its first failure.
    Acad::ErrorStatus dwgOutFields(AcDbDwgFiler* filer) const override
    {
        if (Acad::ErrorStatus es = AcDbGroup::dwgOutFields(filer); es != Acad::eOk)
            return es;
        filer->writeInt32(m_iShift);
        return filer->filerStatus();
    }

    // Mirrors dwgOutFields item by item. The two must change together, or the next read meets a
    // wrong tag.
    Acad::ErrorStatus dwgInFields(AcDbDwgFiler* filer) override
    {
        if (Acad::ErrorStatus es = AcDbGroup::dwgInFields(filer); es != Acad::eOk)
            return es;
        filer->readInt32(&m_iShift);
        return filer->filerStatus();
    }

    // Data that only this class knows. Tests set it to 42 and look for it after a trip through a
    // proxy.
    Adesk::Int32 m_iShift = 0;
};

// Looks the class up by name on every call instead of keeping a pointer, because the tests
// withdraw the class and register a new one under the same name.
AcRxClass* HkTeam::desc() { return AcRxClass::cast(acrxClassDictionary()->at(ACRX_T("HkTeam"))); }
AcRxClass* HkTeam::isA() const { return HkTeam::desc(); }

void registerTeam(int proxyFlags = 0)
{
    newAcRxClass(
        ACRX_T("HkTeam"), ACRX_T("AcDbGroup"), 27, 50, proxyFlags, []() -> AcRxObject* { return new HkTeam; },
        ACRX_T("HKTEAM"), ACRX_T("HkTests"));
}

// Looks the team up by name in the given database, since an id from the saving database is of no
// use in one read from the file. The dictionary is closed before returning, so callers can open
// the group or save right away. If the dictionary cannot be opened, the id returned is null.
AcDbObjectId teamId(AcDbDatabase& db)
{
    AcDbDictionary* groups = nullptr;
    AcDbObjectId id;
    if (db.getGroupDictionary(groups, AcDb::kForRead) == Acad::eOk) {
        groups->getAt(ACRX_T("TEAM"), id);
        groups->close();
    }
    return id;
}

class DbProxyGroup : public ::testing::Test {
protected:
    void SetUp() override { registerTeam(); }
    void TearDown() override { delete acrxClassDictionary()->remove(ACRX_T("HkTeam")); }

    // A drawing of three lines, the first two in a team; saved, and the team's class withdrawn.
    std::string savedWithoutTheClass(int proxyFlags = 0)
    {
        delete acrxClassDictionary()->remove(ACRX_T("HkTeam"));
        registerTeam(proxyFlags);
        AcDbDatabase db;
        m_lines.clear(); // ids of an earlier call's database point into freed memory
        for (double y : {0.0, 1.0, 2.0})
            m_lines.push_back(
                ducttest::appendToModelSpace(db, new AcDbLine(AcGePoint3d(0, y, 0), AcGePoint3d(5, y, 0))));
        AcDbDictionary* groups = nullptr;
        EXPECT_EQ(db.getGroupDictionary(groups, AcDb::kForWrite), Acad::eOk);
        auto* team = new HkTeam;
        team->m_iShift = 42;
        AcDbObjectId id;
        EXPECT_EQ(groups->setAt(ACRX_T("TEAM"), team, id), Acad::eOk);
        groups->close();
        team->append(m_lines[0]);
        team->append(m_lines[1]);
        team->close();
        const std::string path = m_dir.file("team.drw");
        EXPECT_EQ(db.saveAs(path.c_str()), Acad::eOk);
        delete acrxClassDictionary()->remove(ACRX_T("HkTeam"));
        return path;
    }

    ducttest::ScratchFolder m_dir;
    std::vector<AcDbObjectId> m_lines;
};

TEST_F(DbProxyGroup, AGroupOfAnUnknownClassIsAProxyThatStillHoldsItsMembers)
{
    const std::string path = savedWithoutTheClass();
    const std::vector<Adesk::UInt8> first = ducttest::fileBytesAs<std::vector<Adesk::UInt8>>(path);
    AcDbDatabase db(false);
    HostFileReport report;
    ASSERT_EQ(db.readDwgFile(path.c_str(), &report), Acad::eOk);
    EXPECT_TRUE(report.problems.empty());
    EXPECT_EQ(report.proxyCount, 1);

    AcDbGroup* group = nullptr;
    ASSERT_EQ(acdbOpenObject(group, teamId(db), AcDb::kForRead), Acad::eOk);
    ASSERT_NE(AcDbProxyGroup::cast(group), nullptr);
    EXPECT_EQ(std::u16string(AcDbProxyGroup::cast(group)->originalClassName()), u"HkTeam");
    EXPECT_EQ(hostProxyFlagsOf(group), 0);
    const AcDbObjectIdArray model = hkModelSpace(db);
    ASSERT_EQ(model.length(), 3);
    EXPECT_EQ(group->numEntities(), 2u);
    EXPECT_TRUE(group->has(model[0]));
    EXPECT_TRUE(group->has(model[1]));
    EXPECT_FALSE(group->has(model[2]));
    EXPECT_EQ(std::u16string(group->name()), u"TEAM");
    group->close();

    ASSERT_EQ(db.saveAs(path.c_str()), Acad::eOk);
    EXPECT_EQ(ducttest::fileBytesAs<std::vector<Adesk::UInt8>>(path), first)
        << "the record is written back byte for byte";
}

TEST_F(DbProxyGroup, MembersChangedOnTheProxyReachTheClassWithItsOwnItemsKept)
{
    const std::string path = savedWithoutTheClass();
    {
        AcDbDatabase db(false);
        ASSERT_EQ(db.readDwgFile(path.c_str()), Acad::eOk);
        const AcDbObjectIdArray model = hkModelSpace(db);
        AcDbGroup* group = nullptr;
        ASSERT_EQ(acdbOpenObject(group, teamId(db), AcDb::kForWrite), Acad::eOk);
        EXPECT_EQ(group->append(model[2]), Acad::eOk);
        EXPECT_EQ(group->remove(model[0]), Acad::eOk);
        group->close();
        AcDbObject* obj = nullptr;
        ASSERT_EQ(acdbOpenAcDbObject(obj, teamId(db), AcDb::kForWrite), Acad::eOk);
        EXPECT_EQ(obj->erase(), Acad::eNotAllowedForThisProxy) << "proxy flags 0 allow no erase";
        obj->close();
        ASSERT_EQ(db.saveAs(path.c_str()), Acad::eOk);
    }
    registerTeam();
    AcDbDatabase db(false);
    HostFileReport report;
    ASSERT_EQ(db.readDwgFile(path.c_str(), &report), Acad::eOk);
    EXPECT_EQ(report.proxyCount, 0);
    HkTeam* team = nullptr;
    ASSERT_EQ(acdbOpenObject(team, teamId(db), AcDb::kForRead), Acad::eOk);
    const AcDbObjectIdArray model = hkModelSpace(db);
    AcDbObjectIdArray members;
    team->allEntityIds(members);
    ASSERT_EQ(members.length(), 2);
    EXPECT_EQ(members[0], model[1]);
    EXPECT_EQ(members[1], model[2]);
    EXPECT_EQ(team->m_iShift, 42);
    team->close();
}

TEST_F(DbProxyGroup, CloningFollowsTheFlagsAndCopiesTheMembersHeldNow)
{
    // The cast gives both list entries the type int, which the braced list needs to deduce its
    // type.
    for (int flags : {0, int(AcDbProxy::kCloningAllowed)}) {
        SCOPED_TRACE(flags);
        const std::string path = savedWithoutTheClass(flags);
        AcDbDatabase db(false);
        ASSERT_EQ(db.readDwgFile(path.c_str()), Acad::eOk);
        AcDbGroup* group = nullptr;
        ASSERT_EQ(acdbOpenObject(group, teamId(db), AcDb::kForWrite), Acad::eOk);
        // Removing a member before cloning tells the current list from the one in the file: the
        // file has two members, the copy must have one.
        group->remove(hkModelSpace(db)[0]);
        // The clone is in no database, so the caller owns it and the unique_ptr deletes it. With
        // flags 0 no clone is made and the pointer is null.
        std::unique_ptr<AcRxObject> copy(group->clone());
        group->close();
        if (flags == 0) {
            EXPECT_EQ(copy, nullptr);
            continue;
        }
        AcDbProxyGroup* twin = AcDbProxyGroup::cast(copy.get());
        ASSERT_NE(twin, nullptr);
        EXPECT_EQ(twin->numEntities(), 1u);
        EXPECT_EQ(std::u16string(twin->originalClassName()), u"HkTeam");
        EXPECT_TRUE(twin->content().commonDecoded);
    }
}

} // namespace
