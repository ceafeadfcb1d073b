// The database's default drawing, dictionaries, groups, text styles, cloning and listing.
#include "test_db_support.h"

#include <set>
#include <type_traits>
#include <vector>

#include "db/dbdict.h"
#include "db/dbents.h"
#include "db/dbgroup.h"
#include "ed/ed.h"
#include "gi/girecord.h"
#include "rx/rxdlinkr.h"

namespace {

TEST(DbDatabase, DefaultDrawingHasModelSpaceGroupsAndStandardStyle)
{
    AcDbDatabase db;
    EXPECT_EQ(db.lunits(), 2);
    EXPECT_EQ(db.luprec(), 4);
    EXPECT_EQ(db.insunits(), 1);
    EXPECT_EQ(std::u16string(db.fileName()), u"");
    AcDbBlockTable* table = nullptr;
    ASSERT_EQ(db.getBlockTable(table, AcDb::kForRead), Acad::eOk);
    AcDbObjectId model;
    EXPECT_EQ(table->getAt(ACDB_MODEL_SPACE, model), Acad::eOk);
    // The name lookup and the database's own id must lead to the same record; the group dictionary
    // is checked the same way below.
    EXPECT_EQ(model, db.modelSpaceId());
    EXPECT_EQ(table->getAt(ACRX_T("*Paper_Space"), model), Acad::eKeyNotFound);
    table->close();
    AcDbDictionary* named = nullptr;
    ASSERT_EQ(db.getNamedObjectsDictionary(named, AcDb::kForRead), Acad::eOk);
    AcDbObjectId groups;
    EXPECT_EQ(named->getAt(ACRX_T("ACAD_GROUP"), groups), Acad::eOk);
    EXPECT_EQ(groups, db.groupDictionaryId());
    named->close();
    AcDbObjectId standard;
    EXPECT_EQ(acdbGetTextStyleId(&db, ACRX_T("Standard"), standard), Acad::eOk);
    EXPECT_TRUE(standard.isValid());
    // A missing style is reported as an error and is not replaced by Standard.
    EXPECT_EQ(acdbGetTextStyleId(&db, ACRX_T("Missing"), standard), Acad::eKeyNotFound);
    EXPECT_EQ(db.layerColor(ACRX_T("0")), 7);
}

TEST(DbDatabase, ModelSpaceKeepsOrderAndIteratorSkipsErased)
{
    AcDbDatabase db;
    const AcDbObjectId a = ducttest::appendToModelSpace(db, new AcDbPoint(AcGePoint3d(0, 0, 0)));
    const AcDbObjectId b = ducttest::appendToModelSpace(db, new AcDbPoint(AcGePoint3d(1, 0, 0)));
    const AcDbObjectId c = ducttest::appendToModelSpace(db, new AcDbPoint(AcGePoint3d(2, 0, 0)));
    AcDbEntity* ent = nullptr;
    ASSERT_EQ(acdbOpenAcDbEntity(ent, b, AcDb::kForWrite), Acad::eOk);
    ent->erase();
    ent->close();
    AcDbBlockTableRecord* model = nullptr;
    ASSERT_EQ(acdbOpenObject(model, db.modelSpaceId(), AcDb::kForRead), Acad::eOk);
    for (bool skip : {true, false}) {
        AcDbBlockTableRecordIterator* it = nullptr;
        ASSERT_EQ(model->newIterator(it, true, skip), Acad::eOk);
        std::vector<AcDbObjectId> seen;
        for (; !it->done(); it->step()) {
            AcDbObjectId id;
            it->getEntityId(id);
            seen.push_back(id);
        }
        delete it;
        const std::vector<AcDbObjectId> expected =
            skip ? std::vector<AcDbObjectId>{a, c} : std::vector<AcDbObjectId>{a, b, c};
        EXPECT_EQ(seen, expected);
    }
    model->close();
}

TEST(DbDatabase, DictionaryEntries)
{
    AcDbDatabase db;
    AcDbDictionary* named = nullptr;
    ASSERT_EQ(db.getNamedObjectsDictionary(named, AcDb::kForWrite), Acad::eOk);
    auto* mine = new AcDbDictionary;
    AcDbObjectId mineId;
    ASSERT_EQ(named->setAt(ACRX_T("MY_DATA"), mine, mineId), Acad::eOk);
    EXPECT_EQ(mine->ownerId(), named->objectId());
    for (const char16_t* key : {u"b", u"a", u"c"}) {
        AcDbObjectId id;
        auto* style = new AcDbTextStyleTableRecord;
        EXPECT_EQ(mine->setAt(key, style, id), Acad::eOk);
        style->close();
    }
    EXPECT_EQ(mine->numEntries(), 3u);
    EXPECT_TRUE(mine->has(ACRX_T("a")));
    AcDbObjectId removed;
    EXPECT_EQ(mine->remove(ACRX_T("b"), removed), Acad::eOk);
    EXPECT_TRUE(removed.isValid());
    EXPECT_EQ(mine->remove(ACRX_T("b")), Acad::eKeyNotFound);
    AcDbObject* obj = nullptr;
    EXPECT_EQ(mine->getAt(ACRX_T("zz"), obj, AcDb::kForRead), Acad::eKeyNotFound);
    std::vector<std::u16string> keys;
    AcDbDictionaryIterator* it = mine->newIterator();
    for (; !it->done(); it->next())
        keys.emplace_back(it->name());
    delete it;
    EXPECT_EQ(keys, (std::vector<std::u16string>{u"a", u"c"}));
    AcDbDictionary refused; // a refused entry stays the caller's
    EXPECT_EQ(mine->setAt(ACRX_T(""), &refused, removed), Acad::eInvalidKey);
    EXPECT_EQ(refused.database(), nullptr);
    mine->close();
    named->close();
}

TEST(DbDatabase, GroupsHoldOrderedEntitiesAndKnowTheirName)
{
    AcDbDatabase db;
    const AcDbObjectId a = ducttest::appendToModelSpace(db, new AcDbPoint(AcGePoint3d(0, 0, 0)));
    const AcDbObjectId b = ducttest::appendToModelSpace(db, new AcDbPoint(AcGePoint3d(1, 0, 0)));
    AcDbDictionary* groups = nullptr;
    ASSERT_EQ(db.getGroupDictionary(groups, AcDb::kForWrite), Acad::eOk);
    auto* group = new AcDbGroup(ACRX_T("supply run"));
    AcDbObjectId groupId;
    ASSERT_EQ(groups->setAt(ACRX_T("RUN1"), group, groupId), Acad::eOk);
    groups->close();
    EXPECT_EQ(group->append(b), Acad::eOk);
    EXPECT_EQ(group->append(a), Acad::eOk);
    EXPECT_EQ(group->append(a), Acad::eDuplicateKey);
    EXPECT_EQ(group->append(AcDbObjectId::kNull), Acad::eNullObjectId);
    EXPECT_EQ(std::u16string(group->name()), u"RUN1");
    std::vector<AcDbObjectId> seen;
    AcDbGroupIterator* it = group->newIterator();
    for (; !it->done(); it->next())
        seen.push_back(it->objectId());
    delete it;
    EXPECT_EQ(seen, (std::vector<AcDbObjectId>{b, a}));
    EXPECT_EQ(group->remove(b), Acad::eOk);
    EXPECT_EQ(group->numEntities(), 1u);
    group->close();
}

TEST(DbDatabase, CloneGoesThroughFilingAndLeavesTheDatabase)
{
    AcDbDatabase db;
    auto* line = new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(3, 4, 0));
    line->setLayer(ACRX_T("DUCT"));
    line->setColorIndex(5);
    const AcDbObjectId id = ducttest::appendToModelSpace(db, line);
    AcDbEntity* ent = nullptr;
    ASSERT_EQ(acdbOpenAcDbEntity(ent, id, AcDb::kForRead), Acad::eOk);
    auto* copy = AcDbLine::cast(ent->clone());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->database(), nullptr);
    EXPECT_EQ(copy->endPoint(), AcGePoint3d(3, 4, 0));
    EXPECT_EQ(std::u16string(copy->layer()), u"DUCT");
    EXPECT_EQ(copy->colorIndex(), 5);
    delete copy;

    AcDbEntity* moved = nullptr;
    ASSERT_EQ(ent->getTransformedCopy(AcGeMatrix3d::translation(AcGeVector3d(10, 0, 0)), moved), Acad::eOk);
    EXPECT_EQ(AcDbLine::cast(moved)->startPoint(), AcGePoint3d(10, 0, 0));
    delete moved;

    AcDbBlockTableRecord* model = nullptr;
    ASSERT_EQ(acdbOpenObject(model, db.modelSpaceId(), AcDb::kForWrite), Acad::eOk);
    AcDbIdMapping map;
    AcDbObject* deep = nullptr;
    ASSERT_EQ(ent->deepClone(model, deep, map), Acad::eOk);
    model->close();
    AcDbObjectId mapped;
    ASSERT_TRUE(map.compute(id, mapped));
    EXPECT_EQ(mapped, deep->objectId());
    EXPECT_EQ(deep->ownerId(), db.modelSpaceId());
    deep->close();
    ent->close();
    EXPECT_EQ(hkModelSpace(db).length(), 2);
}

TEST(DbDatabase, ListPrintsTheCommonEntityData)
{
    hkRegisterTestClasses();
    {
        AcDbDatabase db;
        HkWidget* w = hkNewWidget(0, 1);
        w->setLayer(ACRX_T("DUCT"));
        w->setColorIndex(3);
        const AcDbObjectId id = ducttest::appendToModelSpace(db, w);
        std::string out;
        hostSetCommandLineSink([&](const std::string& text) { out += text; });
        AcDbEntity* ent = nullptr;
        ASSERT_EQ(acdbOpenAcDbEntity(ent, id, AcDb::kForRead), Acad::eOk);
        ent->list();
        ent->close();
        hostResetCommandLineSink();
        EXPECT_EQ(out, "                  HKWIDGET    Layer: \"DUCT\"\n"
                       "                            Space: Model space\n"
                       "                   Handle = 7\n"
                       "                   Color: 3\n");
    }
    hkUnregisterTestClasses();
}

TEST(DbDatabase, DefaultEntityBehaviourComesFromWhatItDraws)
{
    hkRegisterTestClasses();
    {
        HkWidget w;
        w.m_ptPos.set(2, 2, 0);
        AcDbExtents ext;
        ASSERT_EQ(w.getGeomExtents(ext), Acad::eOk);
        EXPECT_EQ(ext.minPoint(), AcGePoint3d(2, 2, 0));
        EXPECT_EQ(ext.maxPoint(), AcGePoint3d(3, 3, 0));
        AcGePoint3dArray grips;
        AcDbIntArray modes, geomIds;
        ASSERT_EQ(w.getGripPoints(grips, modes, geomIds), Acad::eOk);
        ASSERT_EQ(grips.length(), 1);
        EXPECT_EQ(grips[0], AcGePoint3d(2.5, 2.5, 0));
        AcDbIntArray indices;
        indices.append(0);
        ASSERT_EQ(w.moveGripPointsAt(indices, AcGeVector3d(1, 0, 0)), Acad::eOk);
        EXPECT_EQ(w.m_ptPos, AcGePoint3d(3, 2, 0));
        AcGePoint3dArray snaps;
        EXPECT_EQ(w.getOsnapPoints(AcDb::kOsModeEnd, 0, AcGePoint3d(), AcGePoint3d(), AcGeMatrix3d(), snaps, geomIds,
                                   AcGeMatrix3d()),
                  Acad::eOk);
        EXPECT_EQ(snaps.length(), 0);
        AcDbVoidPtrArray parts;
        EXPECT_EQ(w.explode(parts), Acad::eNotApplicable);
    }
    hkUnregisterTestClasses();
}

// Each property first gets a value other than its default, since a property that
// setDatabaseDefaults failed to touch would otherwise pass unnoticed. The line is in no database,
// so the defaults must work without one.
TEST(DbDatabase, DatabaseDefaultsResetTheCommonProperties)
{
    AcDbLine line;
    line.setLayer(ACRX_T("DUCT"));
    line.setColorIndex(3);
    line.setLinetype(ACRX_T("DASHED"));
    line.setLinetypeScale(2.0);
    line.setLineWeight(AcDb::kLnWt050);
    line.setVisibility(AcDb::kInvisible);
    line.setDatabaseDefaults();
    EXPECT_EQ(std::u16string(line.layer()), u"0");
    // Colour index 256 stands for ByLayer, matching the linetype and line weight checked next to
    // it.
    EXPECT_EQ(line.colorIndex(), 256);
    EXPECT_EQ(std::u16string(line.linetype()), u"ByLayer");
    EXPECT_EQ(line.linetypeScale(), 1.0);
    EXPECT_EQ(line.lineWeight(), AcDb::kLnWtByLayer);
    EXPECT_EQ(line.visibility(), AcDb::kVisible);
}

} // namespace

// A copy of a class that owns its state through a pointer would delete that state twice.
template <class... T>
constexpr bool noneCopyable = ((!std::is_copy_constructible_v<T> && !std::is_copy_assignable_v<T>)&&...);
static_assert(
    noneCopyable<AcRxClass, AcRxDictionary, AcRxDynamicLinker, AcDbObject, AcDbIdMapping, AcDbDatabase, AcDbBlockTable,
                 AcDbBlockTableRecord, AcDbDictionary, AcDbGroup, HostRecordingDraw, AcDbCircle, AcDbLine>,
    "classes that own their state are not copyable");

namespace {

// A damaged drawing can name handles up to the largest (references to them are kept): new
// objects still each get a handle of their own, never the null handle or one in use, and the
// drawing saves and opens again with all of them.
TEST(DbDatabaseHandles, NewObjectsNeverTakeAHandleInUse)
{
    const std::vector<std::vector<Adesk::UInt64>> namedHandles = {
        {~0ull},
        {~0ull - 1, ~0ull},
        {0x40000B, ~0ull},
    };
    for (const std::vector<Adesk::UInt64>& named : namedHandles) {
        SCOPED_TRACE(::testing::Message() << named.size() << " far handles, the first " << std::hex << named.front());
        AcDbDatabase db;
        std::set<Adesk::UInt64> inUse;
        for (const Adesk::UInt64 h : named) {
            AcDbObjectId id;
            ASSERT_EQ(db.getAcDbObjectId(id, true, AcDbHandle(h)), Acad::eOk);
            inUse.insert(h);
        }
        for (AcDbObjectId id : hkModelSpace(db))
            inUse.insert(id.handle().value());
        inUse.insert(db.blockTableId().handle().value());
        const std::size_t before = inUse.size();
        for (int i = 0; i < 3; ++i) {
            const AcDbObjectId id =
                ducttest::appendToModelSpace(db, new AcDbLine(AcGePoint3d(i, 0, 0), AcGePoint3d(i, 1, 0)));
            ASSERT_FALSE(id.handle().isNull());
            EXPECT_TRUE(inUse.insert(id.handle().value()).second) << "handle " << std::hex << id.handle().value();
        }
        EXPECT_EQ(inUse.size(), before + 3);
        AcDbBlockTable* table = nullptr;
        ASSERT_EQ(db.getBlockTable(table, AcDb::kForRead), Acad::eOk) << "the block table keeps its entry";
        table->close();

        ducttest::ScratchFolder dir;
        const std::string path = dir.file("far.drw");
        ASSERT_EQ(db.saveAs(path.c_str()), Acad::eOk);
        AcDbDatabase reread(false);
        ASSERT_EQ(reread.readDwgFile(path.c_str()), Acad::eOk);
        EXPECT_EQ(hkModelSpace(reread).length(), 3);
    }
}

} // namespace
