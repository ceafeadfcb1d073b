// The drawing file: round trips, proxies of unknown classes, damaged files and safe saving.
#include "test_db_support.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <functional>
#include <sys/stat.h>
#include <thread>

#include "db/dbaudit.h"
#include "db/dbdict.h"
#include "db/dbents.h"
#include "db/dbfile.h"
#include "db/dbgroup.h"
#include "db/dbproxy.h"
#include "db/dbtaggedfiler.h"
#include "rx/hosttestcontrol.h"

namespace {

// A drawing with host entities, a custom entity and object, a dictionary and a group.
void buildDrawing(AcDbDatabase& db)
{
    db.setLunits(4);
    db.setLuprec(2);
    db.setInsunits(4);
    db.setLayerColor(ACRX_T("DUCT"), 3);
    auto* line = new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(10, 0, 0));
    line->setLayer(ACRX_T("DUCT"));
    const AcDbObjectId lineId = ducttest::appendToModelSpace(db, line);
    ducttest::appendToModelSpace(db, new AcDbCircle(AcGePoint3d(5, 5, 0), AcGeVector3d::kZAxis, 2.0));
    ducttest::appendToModelSpace(db, new AcDbText(AcGePoint3d(0, 8, 0), ACRX_T("SUPPLY"), AcDbObjectId::kNull, 0.5));
    auto* pline = new AcDbPolyline;
    pline->addVertexAt(0, AcGePoint2d(0, 0));
    pline->addVertexAt(1, AcGePoint2d(4, 0), 0.5);
    pline->addVertexAt(2, AcGePoint2d(4, 4));
    ducttest::appendToModelSpace(db, pline);
    const AcDbObjectId widgetId = ducttest::appendToModelSpace(db, hkNewWidget(20, 7, 3));

    AcDbDictionary* named = nullptr;
    db.getNamedObjectsDictionary(named, AcDb::kForWrite);
    auto* notes = new AcDbDictionary;
    AcDbObjectId notesId;
    named->setAt(ACRX_T("HK_NOTES"), notes, notesId);
    named->close();
    auto* note = new HkNote;
    note->m_text = u"check clearance";
    note->m_idTarget = widgetId;
    AcDbObjectId noteId;
    notes->setAt(ACRX_T("N1"), note, noteId);
    note->close();
    notes->close();

    AcDbDictionary* groups = nullptr;
    db.getGroupDictionary(groups, AcDb::kForWrite);
    auto* group = new AcDbGroup(ACRX_T("run"));
    AcDbObjectId groupId;
    groups->setAt(ACRX_T("RUN1"), group, groupId);
    group->append(widgetId);
    group->append(lineId);
    group->close();
    groups->close();
}

class DbFile : public ::testing::Test {
protected:
    // Classes are registered before the test body builds a drawing, because the widget and the
    // note are created and written through them.
    void SetUp() override { hkRegisterTestClasses(); }
    void TearDown() override
    {
        // Reset here as well as in the test that sets it, because a failed ASSERT leaves that test
        // early and the write limit would carry over into the tests that follow.
        hostSetSaveFailAfterBytes(-1);
        // Several tests have already unregistered the classes when they end, so this call must
        // also work when nothing is registered.
        hkUnregisterTestClasses();
    }

    // A saved drawing of buildDrawing.
    std::string savedDrawing(const std::string& name = "plan.drw")
    {
        // The default constructor builds a new drawing with its root dictionaries, which
        // buildDrawing opens. The tests pass false instead when the contents are to come from a
        // file.
        AcDbDatabase db;
        buildDrawing(db);
        const std::string path = m_dir.file(name);
        // EXPECT rather than ASSERT, because an ASSERT can stand only in a function returning void
        // and this one returns the path.
        EXPECT_EQ(db.saveAs(path.c_str()), Acad::eOk);
        return path;
    }

    ducttest::ScratchFolder m_dir;
};

// Looks up a group's id by its dictionary key and closes the dictionary again. If the dictionary
// does not open, the result is a default constructed id, and the caller's own open then reports
// the failure.
AcDbObjectId groupEntry(AcDbDatabase& db, const ACHAR* key)
{
    AcDbDictionary* groups = nullptr;
    AcDbObjectId id;
    if (db.getGroupDictionary(groups, AcDb::kForRead) == Acad::eOk) {
        groups->getAt(key, id);
        groups->close();
    }
    return id;
}

TEST_F(DbFile, ReopenedDrawingSavesByteIdentical)
{
    const std::string path = savedDrawing();
    const std::vector<Adesk::UInt8> first = ducttest::fileBytesAs<std::vector<Adesk::UInt8>>(path);
    AcDbDatabase db(false);
    HostFileReport report;
    ASSERT_EQ(db.readDwgFile(path.c_str(), &report), Acad::eOk);
    EXPECT_TRUE(report.problems.empty());
    EXPECT_EQ(report.proxyCount, 0);
    EXPECT_EQ(db.lunits(), 4);
    EXPECT_EQ(db.luprec(), 2);
    EXPECT_EQ(db.insunits(), 4);
    EXPECT_EQ(std::u16string(db.fileName()), u"plan.drw");
    EXPECT_EQ(db.layerColor(ACRX_T("DUCT")), 3);

    const AcDbObjectIdArray model = hkModelSpace(db);
    ASSERT_EQ(model.length(), 5);
    const AcRxClass* expected[] = {AcDbLine::desc(), AcDbCircle::desc(), AcDbText::desc(), AcDbPolyline::desc(),
                                   HkWidget::desc()};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(model[i].objectClass(), expected[i]) << i;
    HkWidget* w = nullptr;
    ASSERT_EQ(acdbOpenObject(w, model[4], AcDb::kForRead), Acad::eOk);
    EXPECT_EQ(w->m_iValue, 7);
    EXPECT_EQ(w->m_pts.size(), 3u);
    EXPECT_EQ(w->ownerId(), db.modelSpaceId());
    w->close();

    AcDbGroup* group = nullptr;
    ASSERT_EQ(acdbOpenObject(group, groupEntry(db, ACRX_T("RUN1")), AcDb::kForRead), Acad::eOk);
    AcDbObjectIdArray members;
    group->allEntityIds(members);
    EXPECT_EQ(std::u16string(group->description()), u"run");
    group->close();
    ASSERT_EQ(members.length(), 2);
    EXPECT_EQ(members[0], model[4]);
    EXPECT_EQ(members[1], model[0]);

    ASSERT_EQ(db.saveAs(path.c_str()), Acad::eOk);
    EXPECT_EQ(ducttest::fileBytesAs<std::vector<Adesk::UInt8>>(path), first);
}

// A file whose size the reader cannot know ahead (a pipe) is read whole all the same, through
// buffers that grow several times over.
TEST_F(DbFile, DrawingReadFromAPipeOpensAsFromTheFile)
{
    const std::string path = m_dir.file("large.drw");
    {
        AcDbDatabase db;
        buildDrawing(db);
        for (int i = 0; i < 4000; ++i)
            ducttest::appendToModelSpace(db, new AcDbLine(AcGePoint3d(i, 0, 0), AcGePoint3d(i, 1, 0)));
        ASSERT_EQ(db.saveAs(path.c_str()), Acad::eOk);
    }
    const std::vector<Adesk::UInt8> bytes = ducttest::fileBytesAs<std::vector<Adesk::UInt8>>(path);
    ASSERT_GT(bytes.size(), std::size_t(4) << 16);
    const std::string pipe = m_dir.file("pipe");
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    std::thread writer([&] {
        std::ofstream out(pipe, std::ios::binary);
        for (std::size_t at = 0; at < bytes.size(); at += 10000)
            out.write(reinterpret_cast<const char*>(bytes.data() + at),
                      static_cast<std::streamsize>(std::min<std::size_t>(10000, bytes.size() - at)));
    });
    AcDbDatabase db(false);
    HostFileReport report;
    const Acad::ErrorStatus es = db.readDwgFile(pipe.c_str(), &report);
    writer.join();
    ASSERT_EQ(es, Acad::eOk);
    EXPECT_TRUE(report.problems.empty());
    EXPECT_EQ(hkModelSpace(db).length(), 5 + 4000);
    ASSERT_EQ(db.saveAs(path.c_str()), Acad::eOk);
    EXPECT_EQ(ducttest::fileBytesAs<std::vector<Adesk::UInt8>>(path), bytes);
}

// The file's bytes are given back as the records are read; a record read after all the others
// (one whose handle was used before it, kept under a new handle) still has its own bytes.
TEST_F(DbFile, ARecordReadLastInALargeDrawingKeepsItsBytes)
{
    const std::string path = m_dir.file("large.drw");
    {
        AcDbDatabase db;
        buildDrawing(db);
        for (int i = 0; i < 40000; ++i)
            ducttest::appendToModelSpace(db, new AcDbLine(AcGePoint3d(i, 0, 0), AcGePoint3d(i, 1, 0)));
        ASSERT_EQ(db.saveAs(path.c_str()), Acad::eOk);
    }
    std::vector<Adesk::UInt8> bytes = ducttest::fileBytesAs<std::vector<Adesk::UInt8>>(path);
    ASSERT_GT(bytes.size(), std::size_t(8) << 20);
    HostFileImage image;
    bool checksumOk = false;
    HostReadFailure failure;
    ASSERT_EQ(hostReadFileImage(bytes, image, checksumOk, failure), Acad::eOk);
    std::size_t line = 0;
    while (line < image.objects.size() && image.classes[image.objects[line].classIndex].name != u"AcDbLine")
        ++line;
    ASSERT_LT(line, image.objects.size() / 2);
    image.objects[line].handle = image.objects[0].handle;
    const std::vector<Adesk::UInt8> record = image.objects[line].record;
    hostWriteFileImage(image, bytes);
    {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }

    AcDbDatabase db(false);
    HostFileReport report;
    ASSERT_EQ(db.readDwgFile(path.c_str(), &report), Acad::eOk);
    // The line's own handle now points nowhere: that is the other problem.
    EXPECT_EQ(std::count_if(report.problems.begin(), report.problems.end(),
                            [](const HostFileProblem& p) { return p.code == AcDb::kProblemDuplicateHandle; }),
              1);
    EXPECT_EQ(report.proxyCount, 1);
    const std::string saved = m_dir.file("saved.drw");
    ASSERT_EQ(db.saveAs(saved.c_str()), Acad::eOk);
    HostFileImage again;
    ASSERT_EQ(hostReadFileImage(ducttest::fileBytesAs<std::vector<Adesk::UInt8>>(saved), again, checksumOk, failure),
              Acad::eOk);
    EXPECT_EQ(std::count_if(again.objects.begin(), again.objects.end(),
                            [&](const HostFileObject& o) { return o.record == record; }),
              1);
}

TEST_F(DbFile, UnregisteredClassesBecomeProxiesAndComeBackWhenRegistered)
{
    const std::string path = savedDrawing();
    const std::vector<Adesk::UInt8> first = ducttest::fileBytesAs<std::vector<Adesk::UInt8>>(path);
    hkUnregisterTestClasses();
    {
        AcDbDatabase db(false);
        HostFileReport report;
        ASSERT_EQ(db.readDwgFile(path.c_str(), &report), Acad::eOk);
        EXPECT_TRUE(report.problems.empty());
        EXPECT_EQ(report.proxyCount, 2); // the widget and the note
        const AcDbObjectIdArray model = hkModelSpace(db);
        ASSERT_EQ(model.length(), 5);
        AcDbProxyEntity* proxy = nullptr;
        ASSERT_EQ(acdbOpenObject(proxy, model[4], AcDb::kForRead), Acad::eOk);
        EXPECT_EQ(std::u16string(proxy->originalClassName()), u"HkWidget");
        EXPECT_EQ(proxy->proxyFlags(), 895);
        AcDbExtents ext; // drawn from the stored graphics
        ASSERT_EQ(proxy->getGeomExtents(ext), Acad::eOk);
        EXPECT_EQ(ext.minPoint(), AcGePoint3d(20, 0, 0));
        EXPECT_EQ(ext.maxPoint(), AcGePoint3d(21, 1, 0));
        proxy->close();
        ASSERT_EQ(db.saveAs(path.c_str()), Acad::eOk);
        EXPECT_EQ(ducttest::fileBytesAs<std::vector<Adesk::UInt8>>(path), first);
    }
    hkRegisterTestClasses();
    AcDbDatabase db(false);
    HostFileReport report;
    ASSERT_EQ(db.readDwgFile(path.c_str(), &report), Acad::eOk);
    EXPECT_EQ(report.proxyCount, 0);
    HkWidget* w = nullptr;
    ASSERT_EQ(acdbOpenObject(w, hkModelSpace(db)[4], AcDb::kForRead), Acad::eOk);
    EXPECT_EQ(w->m_iValue, 7);
    w->close();
}

TEST_F(DbFile, KeptRecordOfAProxyReadsIntoAnObjectOfItsClass)
{
    const std::string path = savedDrawing();
    const std::vector<Adesk::UInt8> first = ducttest::fileBytesAs<std::vector<Adesk::UInt8>>(path);
    hkUnregisterTestClasses();
    AcDbDatabase db(false);
    HostFileReport report;
    ASSERT_EQ(db.readDwgFile(path.c_str(), &report), Acad::eOk);
    AcDbDictionary* named = nullptr;
    ASSERT_EQ(db.getNamedObjectsDictionary(named, AcDb::kForRead), Acad::eOk);
    AcDbObject* notes = nullptr;
    ASSERT_EQ(named->getAt(ACRX_T("HK_NOTES"), notes, AcDb::kForRead), Acad::eOk);
    named->close();
    AcDbObject* proxy = nullptr;
    ASSERT_EQ(AcDbDictionary::cast(notes)->getAt(ACRX_T("N1"), proxy, AcDb::kForRead), Acad::eOk);
    notes->close();
    ASSERT_NE(AcDbProxyObject::cast(proxy), nullptr);
    const AcDbObjectId widgetId = hkModelSpace(db)[4];

    struct Case {
        const char* name;
        const AcDbObject* source;
        AcDbObject* reader;
        Acad::ErrorStatus expected;
    };
    HkNote note;
    AcDbObject plain;
    AcDbObject notAProxy;
    const Case cases[] = {
        {"its own class", proxy, &note, Acad::eOk},
        {"a reader that leaves items", proxy, &plain, Acad::eDwgObjectImproperlyRead},
        {"not a proxy", &notAProxy, &note, Acad::eNotApplicable},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(hostReadProxyRecord(c.source, c.reader), c.expected);
    }
    EXPECT_EQ(note.m_text, u"check clearance");
    EXPECT_EQ(note.m_idTarget, widgetId) << "links resolve in the proxy's drawing";
    proxy->close();
    ASSERT_EQ(db.saveAs(path.c_str()), Acad::eOk);
    EXPECT_EQ(ducttest::fileBytesAs<std::vector<Adesk::UInt8>>(path), first) << "the proxy is left as it was";
}

TEST_F(DbFile, RecordAnsweringMakeMeProxyRoundTripsUnchanged)
{
    AcDbDatabase db;
    HkWidget* later = hkNewWidget(3, 11);
    later->m_iWrittenVersion = HkWidget::kVersion + 1;
    ducttest::appendToModelSpace(db, later);
    const std::string path = m_dir.file("later.drw");
    ASSERT_EQ(db.saveAs(path.c_str()), Acad::eOk);
    const std::vector<Adesk::UInt8> first = ducttest::fileBytesAs<std::vector<Adesk::UInt8>>(path);

    AcDbDatabase back(false);
    HostFileReport report;
    ASSERT_EQ(back.readDwgFile(path.c_str(), &report), Acad::eOk);
    EXPECT_TRUE(report.problems.empty());
    EXPECT_EQ(report.proxyCount, 1);
    AcDbProxyEntity* proxy = nullptr;
    ASSERT_EQ(acdbOpenObject(proxy, hkModelSpace(back)[0], AcDb::kForRead), Acad::eOk);
    EXPECT_EQ(proxy->reason(), "the class asked to be kept as a proxy");
    proxy->close();
    ASSERT_EQ(back.saveAs(path.c_str()), Acad::eOk);
    EXPECT_EQ(ducttest::fileBytesAs<std::vector<Adesk::UInt8>>(path), first);
}

// Proxy edits as the class's proxy flags allow them.
struct ProxyEdit {
    const char* name;
    // The flag bit that permits the edit; the expected status is worked out from it and the flags
    // of the run.
    int allowedBy;
    std::function<Acad::ErrorStatus(AcDbEntity*)> edit;
};

TEST_F(DbFile, ProxyEditsFollowTheProxyFlags)
{
    const ProxyEdit edits[] = {
        {"erase", AcDbProxy::kEraseAllowed, [](AcDbEntity* e) { return e->erase(); }},
        {"transform", AcDbProxy::kTransformAllowed,
         [](AcDbEntity* e) { return e->transformBy(AcGeMatrix3d::translation(AcGeVector3d(1, 0, 0))); }},
        {"colour", AcDbProxy::kColorChangeAllowed, [](AcDbEntity* e) { return e->setColorIndex(1); }},
        {"layer", AcDbProxy::kLayerChangeAllowed, [](AcDbEntity* e) { return e->setLayer(ACRX_T("X")); }},
        {"linetype", AcDbProxy::kLinetypeChangeAllowed, [](AcDbEntity* e) { return e->setLinetype(ACRX_T("DASHED")); }},
        {"visibility", AcDbProxy::kVisibilityChangeAllowed,
         [](AcDbEntity* e) { return e->setVisibility(AcDb::kInvisible); }},
        {"lineweight", AcDbProxy::kLineWeightChangeAllowed,
         [](AcDbEntity* e) { return e->setLineWeight(AcDb::kLnWt050); }},
        {"clone", AcDbProxy::kCloningAllowed,
         [](AcDbEntity* e) {
             // clone returns a pointer and no status, so a null copy is turned into the status the
             // other edits give on refusal. The copy is in no database and is deleted here;
             // deleting null does nothing.
             AcRxObject* copy = e->clone();
             const bool made = copy != nullptr;
             delete copy;
             return made ? Acad::eOk : Acad::eNotAllowedForThisProxy;
         }},
    };
    // With flags 0 each mask gives zero, so all eight edits must be refused. The other two values
    // let through whichever edits have their bit set.
    for (int flags : {0, 895, 3071}) {
        // SetUp has already registered the classes with the default flags, so they are removed
        // first to register them with the flags of this round.
        hkUnregisterTestClasses();
        hkRegisterTestClasses(flags);
        // The drawing is saved while these flags are in force and read after the classes are gone,
        // so what the proxy obeys is what was saved with it.
        const std::string path = savedDrawing("flags" + std::to_string(flags) + ".drw");
        hkUnregisterTestClasses();
        for (const ProxyEdit& e : edits) {
            SCOPED_TRACE(testing::Message() << "flags " << flags << ", " << e.name);
            // A fresh database per edit keeps the edits apart: an erased proxy, for instance,
            // could not be used to try the transform.
            AcDbDatabase db(false);
            ASSERT_EQ(db.readDwgFile(path.c_str()), Acad::eOk);
            AcDbEntity* proxy = nullptr;
            ASSERT_EQ(acdbOpenAcDbEntity(proxy, hkModelSpace(db)[4], AcDb::kForWrite), Acad::eOk);
            // Without this check a real widget could slip through and accept the edits for reasons
            // unrelated to the flags.
            ASSERT_NE(AcDbProxyEntity::cast(proxy), nullptr);
            EXPECT_EQ(e.edit(proxy), (flags & e.allowedBy) ? Acad::eOk : Acad::eNotAllowedForThisProxy);
            proxy->close();
        }
    }
}

TEST_F(DbFile, EditsMadeOnAProxyReachTheClassWhenItReturns)
{
    const std::string path = savedDrawing();
    hkUnregisterTestClasses();
    {
        AcDbDatabase db(false);
        ASSERT_EQ(db.readDwgFile(path.c_str()), Acad::eOk);
        AcDbEntity* proxy = nullptr;
        ASSERT_EQ(acdbOpenAcDbEntity(proxy, hkModelSpace(db)[4], AcDb::kForWrite), Acad::eOk);
        ASSERT_EQ(proxy->transformBy(AcGeMatrix3d::translation(AcGeVector3d(0, 5, 0))), Acad::eOk);
        ASSERT_EQ(proxy->setLayer(ACRX_T("RETURN")), Acad::eOk);
        ASSERT_EQ(proxy->setColorIndex(4), Acad::eOk);
        AcDbExtents ext;
        ASSERT_EQ(proxy->getGeomExtents(ext), Acad::eOk);
        EXPECT_EQ(ext.minPoint(), AcGePoint3d(20, 5, 0)); // its graphics moved with it
        proxy->close();
        ASSERT_EQ(db.saveAs(path.c_str()), Acad::eOk);
    }
    {
        // Still without the class: the transform is kept, and it is the same transform.
        AcDbDatabase db(false);
        ASSERT_EQ(db.readDwgFile(path.c_str()), Acad::eOk);
        AcDbProxyEntity* proxy = nullptr;
        ASSERT_EQ(acdbOpenObject(proxy, hkModelSpace(db)[4], AcDb::kForRead), Acad::eOk);
        AcGeMatrix3d kept;
        EXPECT_TRUE(proxy->pendingTransform(kept));
        EXPECT_TRUE(kept.isEqualTo(AcGeMatrix3d::translation(AcGeVector3d(0, 5, 0))));
        proxy->close();
    }
    hkRegisterTestClasses();
    AcDbDatabase db(false);
    ASSERT_EQ(db.readDwgFile(path.c_str()), Acad::eOk);
    HkWidget* w = nullptr;
    ASSERT_EQ(acdbOpenObject(w, hkModelSpace(db)[4], AcDb::kForRead), Acad::eOk);
    EXPECT_EQ(w->m_ptPos, AcGePoint3d(20, 5, 0));
    EXPECT_EQ(w->m_pts[2], AcGePoint3d(20, 7, 0));
    EXPECT_EQ(std::u16string(w->layer()), u"RETURN");
    EXPECT_EQ(w->colorIndex(), 4);
    EXPECT_EQ(w->m_iValue, 7);
    w->close();
}

// Damage done to a saved drawing through its container, so that only the intended fault is in it.
void damage(const std::string& path, const std::function<void(HostFileImage&)>& change)
{
    HostFileImage image;
    bool crcOk = false;
    HostReadFailure failure;
    ASSERT_EQ(hostReadFileImage(ducttest::fileBytesAs<std::vector<Adesk::UInt8>>(path), image, crcOk, failure),
              Acad::eOk)
        << failure.detail;
    change(image);
    std::vector<Adesk::UInt8> bytes;
    hostWriteFileImage(image, bytes);
    hkWriteBytes(path, bytes);
}

HostFileObject& objectOfClass(HostFileImage& image, const std::u16string& cls)
{
    for (HostFileObject& o : image.objects)
        if (image.classes[o.classIndex].name == cls)
            return o;
    return image.objects.front();
}

// The offset of the widget's own first item (its version), after the common entity items.
std::size_t widgetOwnItem(const HostFileObject& o, std::size_t k)
{
    std::vector<HostFilerItem> items;
    EXPECT_TRUE(hostDecodeTaggedRecord(o.record, items).ok());
    return items.at(7 + k).offset; // reactor count, 6 entity fields
}

struct DamagedRecord {
    const char* name;
    std::function<void(HostFileImage&)> change;
    const char* item;
    const char* reason;
};

TEST_F(DbFile, DamagedRecordBecomesAReportedProxyAndTheRestOpens)
{
    const DamagedRecord cases[] = {
        {"record cut in the middle",
         [](HostFileImage& im) {
             HostFileObject& w = objectOfClass(im, u"HkWidget");
             w.record.resize(widgetOwnItem(w, 1) + 10);
         },
         "item 8 (point3d)", "cut off (24 bytes needed, 9 left)"},
        {"item of the wrong type",
         [](HostFileImage& im) {
             HostFileObject& w = objectOfClass(im, u"HkWidget");
             w.record[widgetOwnItem(w, 2)] = AcDb::kItemUInt32;
         },
         "item 9 (int32)", "found uint32"},
        {"count past the record",
         [](HostFileImage& im) {
             HostFileObject& w = objectOfClass(im, u"HkWidget");
             const Adesk::UInt32 huge = 0x7FFFFFFF;
             std::memcpy(w.record.data() + widgetOwnItem(w, 3) + 1, &huge, 4);
         },
         "item 14 (point3d)", "past the end of the record"},
        {"items the class does not read",
         [](HostFileImage& im) {
             HostFileObject& w = objectOfClass(im, u"HkWidget");
             w.record.insert(w.record.end(), {AcDb::kItemBool, 1});
         },
         "item 14", "the record holds 2 bytes of items after what the class reads"},
    };
    for (const DamagedRecord& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = savedDrawing();
        damage(path, c.change);
        const std::vector<Adesk::UInt8> damaged = ducttest::fileBytesAs<std::vector<Adesk::UInt8>>(path);
        AcDbDatabase db(false);
        HostFileReport report;
        ASSERT_EQ(db.readDwgFile(path.c_str(), &report), Acad::eOk);
        ASSERT_EQ(report.problems.size(), 1u);
        const HostFileProblem& p = report.problems[0];
        EXPECT_EQ(p.className, u"HkWidget");
        EXPECT_EQ(p.item, c.item);
        EXPECT_EQ(p.detail, c.reason);
        const AcDbObjectIdArray model = hkModelSpace(db);
        ASSERT_EQ(model.length(), 5);
        EXPECT_EQ(p.handle, model[4].handle());
        EXPECT_EQ(model[4].objectClass(), AcDbProxyEntity::desc());
        EXPECT_EQ(model[0].objectClass(), AcDbLine::desc());
        // Nothing is lost: the damaged record is written back as it was.
        ASSERT_EQ(db.saveAs(path.c_str()), Acad::eOk);
        EXPECT_EQ(ducttest::fileBytesAs<std::vector<Adesk::UInt8>>(path), damaged);
        HostFileReport audit;
        ASSERT_EQ(hostAuditDrawingFile(path.c_str(), audit), Acad::eOk);
        ASSERT_EQ(audit.problems.size(), 1u) << audit.problems.back().item << ": " << audit.problems.back().detail;
        EXPECT_EQ(audit.problems[0].item, c.item);
    }
}

// Damage to the host's own records, the line, the group and a dictionary that owns an object.
struct DamagedHostRecord {
    const char* name;
    const char16_t* className;
    // A plain function pointer is enough because none of the changes capture anything. They work
    // on the raw bytes and count from the end of the record.
    void (*change)(std::vector<Adesk::UInt8>& record);
};

TEST_F(DbFile, DamagedHostRecordBecomesAReportedProxyAndTheRestOpens)
{
    const DamagedHostRecord cases[] = {
        {"line cut in half", u"AcDbLine", [](std::vector<Adesk::UInt8>& r) { r.resize(r.size() / 2); }},
        {"group member of the wrong type", u"AcDbGroup",
         [](std::vector<Adesk::UInt8>& r) { r[r.size() - 9] = AcDb::kItemDouble; }},
        {"group cut in its last member", u"AcDbGroup", [](std::vector<Adesk::UInt8>& r) { r.resize(r.size() - 3); }},
        {"dictionary cut in its last entry", u"AcDbDictionary",
         [](std::vector<Adesk::UInt8>& r) { r.resize(r.size() - 1); }},
    };
    for (const DamagedHostRecord& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = savedDrawing();
        damage(path, [&c](HostFileImage& im) {
            // The last object of the class: for dictionaries, the drawing's own HK_NOTES.
            HostFileObject* target = nullptr;
            for (HostFileObject& o : im.objects)
                if (im.classes[o.classIndex].name == c.className)
                    target = &o;
            ASSERT_NE(target, nullptr);
            c.change(target->record);
        });
        const std::vector<Adesk::UInt8> damaged = ducttest::fileBytesAs<std::vector<Adesk::UInt8>>(path);
        AcDbDatabase db(false);
        HostFileReport report;
        ASSERT_EQ(db.readDwgFile(path.c_str(), &report), Acad::eOk);
        ASSERT_EQ(report.problems.size(), 1u);
        EXPECT_EQ(report.problems[0].className, c.className);
        EXPECT_FALSE(report.problems[0].item.empty());
        EXPECT_FALSE(report.problems[0].detail.empty());
        AcDbObject* proxy = nullptr;
        AcDbObjectId proxyId;
        ASSERT_EQ(db.getAcDbObjectId(proxyId, false, report.problems[0].handle), Acad::eOk);
        ASSERT_EQ(acdbOpenAcDbObject(proxy, proxyId, AcDb::kForRead), Acad::eOk);
        EXPECT_TRUE(AcDbProxyObject::cast(proxy) != nullptr || AcDbProxyEntity::cast(proxy) != nullptr);
        proxy->close();

        const AcDbObjectIdArray model = hkModelSpace(db);
        ASSERT_EQ(model.length(), 5);
        EXPECT_EQ(model[1].objectClass(), AcDbCircle::desc());
        EXPECT_EQ(model[4].objectClass(), HkWidget::desc());
        ASSERT_EQ(db.saveAs(path.c_str()), Acad::eOk);
        EXPECT_EQ(ducttest::fileBytesAs<std::vector<Adesk::UInt8>>(path), damaged);
    }
}

TEST_F(DbFile, HandleThatPointsNowhereIsReportedAndOpensAsAnError)
{
    const std::string path = savedDrawing();
    damage(path, [](HostFileImage& im) {
        HostFileObject& note = objectOfClass(im, u"HkNote");
        const Adesk::UInt64 nowhere = 0x999;
        std::memcpy(note.record.data() + note.record.size() - 8, &nowhere, 8);
    });
    AcDbDatabase db(false);
    HostFileReport report;
    ASSERT_EQ(db.readDwgFile(path.c_str(), &report), Acad::eOk);
    ASSERT_EQ(report.problems.size(), 1u);
    EXPECT_EQ(report.problems[0].handle.value(), 0x999u);
    EXPECT_EQ(report.problems[0].detail, "referenced but not in the drawing");

    HostFileReport audit;
    ASSERT_EQ(hostAuditDrawingFile(path.c_str(), audit), Acad::eOk);
    ASSERT_EQ(audit.problems.size(), 1u);
    EXPECT_EQ(audit.problems[0].className, u"HkNote");
    EXPECT_EQ(audit.problems[0].item, "item 2 (softPointerId)");
    EXPECT_EQ(audit.problems[0].detail, "names handle 999, which holds no object");

    AcDbDictionary* named = nullptr;
    ASSERT_EQ(db.getNamedObjectsDictionary(named, AcDb::kForRead), Acad::eOk);
    AcDbObjectId notesId;
    named->getAt(ACRX_T("HK_NOTES"), notesId);
    named->close();
    AcDbDictionary* notes = nullptr;
    ASSERT_EQ(acdbOpenObject(notes, notesId, AcDb::kForRead), Acad::eOk);
    AcDbObject* obj = nullptr;
    ASSERT_EQ(notes->getAt(ACRX_T("N1"), obj, AcDb::kForRead), Acad::eOk);
    notes->close();
    const AcDbObjectId target = static_cast<HkNote*>(obj)->m_idTarget;
    obj->close();
    AcDbObject* missing = nullptr;
    EXPECT_EQ(acdbOpenAcDbObject(missing, target, AcDb::kForRead), Acad::eUnknownHandle);
}

struct DamagedFile {
    const char* name;
    std::function<void(std::vector<Adesk::UInt8>&)> change;
    Acad::ErrorStatus status;
    // Just the beginning of the reason is compared, so details that follow it, such as sizes, may
    // vary.
    const char* reasonStart;
};

TEST_F(DbFile, DamagedContainerGivesOneClearError)
{
    const DamagedFile cases[] = {
        {"empty", [](std::vector<Adesk::UInt8>& b) { b.clear(); }, Acad::eBadDwgHeader, "empty file"},
        {"cut in the magic", [](std::vector<Adesk::UInt8>& b) { b.resize(5); }, Acad::eEndOfFile, "file truncated"},
        {"cut in the header", [](std::vector<Adesk::UInt8>& b) { b.resize(20); }, Acad::eEndOfFile, "file truncated"},
        {"cut in the objects", [](std::vector<Adesk::UInt8>& b) { b.resize(b.size() / 2); }, Acad::eEndOfFile,
         "file truncated"},
        {"cut in the checksum", [](std::vector<Adesk::UInt8>& b) { b.resize(b.size() - 1); }, Acad::eEndOfFile,
         "file truncated: the checksum"},
        {"wrong magic", [](std::vector<Adesk::UInt8>& b) { b[1] = 'X'; }, Acad::eBadDwgHeader, "not a drawing file"},
        {"later format", [](std::vector<Adesk::UInt8>& b) { b[8] = 2; }, Acad::eInvalidDwgVersion,
         "drawing format version 2"},
        {"bytes after the end", [](std::vector<Adesk::UInt8>& b) { b.push_back(0); }, Acad::eFilerError,
         "1 bytes after the end"},
    };
    for (const DamagedFile& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = savedDrawing();
        std::vector<Adesk::UInt8> bytes = ducttest::fileBytesAs<std::vector<Adesk::UInt8>>(path);
        c.change(bytes);
        hkWriteBytes(path, bytes);
        AcDbDatabase db(false);
        HostFileReport report;
        EXPECT_EQ(db.readDwgFile(path.c_str(), &report), c.status);
        ASSERT_EQ(report.problems.size(), 1u);
        EXPECT_EQ(report.problems[0].detail.rfind(c.reasonStart, 0), 0u) << report.problems[0].detail;
        EXPECT_TRUE(db.allObjectIds().empty());
    }
}

TEST_F(DbFile, ClassIndexPastTheClassTableIsAContainerError)
{
    const std::string path = savedDrawing();
    damage(path, [](HostFileImage& im) { im.objects[3].classIndex = 99; });
    AcDbDatabase db(false);
    HostFileReport report;
    EXPECT_EQ(db.readDwgFile(path.c_str(), &report), Acad::eFilerError);
    ASSERT_EQ(report.problems.size(), 1u);
    EXPECT_NE(report.problems[0].detail.find("class index 99 is past the class table"), std::string::npos);
}

TEST_F(DbFile, ChangedBytesShowAsAChecksumMismatch)
{
    const std::string path = savedDrawing();
    std::vector<Adesk::UInt8> bytes = ducttest::fileBytesAs<std::vector<Adesk::UInt8>>(path);
    bytes[bytes.size() - 1] ^= 0xFF;
    hkWriteBytes(path, bytes);
    AcDbDatabase db(false);
    HostFileReport report;
    ASSERT_EQ(db.readDwgFile(path.c_str(), &report), Acad::eOk);
    ASSERT_EQ(report.problems.size(), 1u);
    EXPECT_EQ(report.problems[0].detail.rfind("checksum mismatch", 0), 0u);
    EXPECT_EQ(hkModelSpace(db).length(), 5);
}

TEST_F(DbFile, InterruptedSaveLeavesTheOldFileIntact)
{
    const std::string path = savedDrawing();
    const std::vector<Adesk::UInt8> before = ducttest::fileBytesAs<std::vector<Adesk::UInt8>>(path);
    AcDbDatabase db(false);
    ASSERT_EQ(db.readDwgFile(path.c_str()), Acad::eOk);
    ducttest::appendToModelSpace(db, new AcDbPoint(AcGePoint3d(9, 9, 9)));
    for (long long failAfter : {0LL, 100LL, static_cast<long long>(before.size())}) {
        hostSetSaveFailAfterBytes(failAfter);
        const HostResult saved = hostSaveDrawing(db, path.c_str());
        EXPECT_EQ(saved.code, Acad::eFileSystemErr);
        EXPECT_EQ(saved.detail, "No space left on device");
        EXPECT_EQ(ducttest::fileBytesAs<std::vector<Adesk::UInt8>>(path), before);
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(m_dir.path()))
            names.push_back(entry.path().filename().string());
        EXPECT_EQ(names, std::vector<std::string>{"plan.drw"}) << "no temporary is left";
    }
    hostSetSaveFailAfterBytes(-1);
    ASSERT_EQ(db.saveAs(path.c_str()), Acad::eOk);
    EXPECT_NE(ducttest::fileBytesAs<std::vector<Adesk::UInt8>>(path), before);
}

TEST_F(DbFile, AuditOfASoundDrawingFindsNothingAndOfAnErasedTargetFindsIt)
{
    const std::string path = savedDrawing();
    HostFileReport report;
    ASSERT_EQ(hostAuditDrawingFile(path.c_str(), report), Acad::eOk);
    EXPECT_TRUE(report.problems.empty());

    AcDbDatabase db(false);
    ASSERT_EQ(db.readDwgFile(path.c_str()), Acad::eOk);
    AcDbEntity* w = nullptr;
    ASSERT_EQ(acdbOpenAcDbEntity(w, hkModelSpace(db)[4], AcDb::kForWrite), Acad::eOk);
    const AcDbHandle widget = w->handle();
    w->erase();
    w->close();
    HostFileReport inMemory;
    EXPECT_EQ(hostAuditDatabase(&db, inMemory), 1); // the note's link (the group drops erased members)
    ASSERT_EQ(inMemory.problems.size(), 1u);
    EXPECT_EQ(inMemory.problems[0].className, u"HkNote");
    EXPECT_EQ(inMemory.problems[0].detail, "names handle " + widget.asHex() + ", which was erased");
}

// Each kind of damage, made through the container or the bytes, and the codes that reading (or
// auditing) the file reports for it, in report order; a caller tells them apart by code alone.
struct CodedDamage {
    const char* name;
    std::function<void(HostFileImage&)> change;            // through the container, or
    std::function<void(std::vector<Adesk::UInt8>&)> bytes; // the file's bytes
    bool audit;
    std::vector<AcDb::ProblemCode> codes;
    int itemIndex; // of the first problem
    int itemType;
    const char* reason = nullptr; // of the first problem, where it matters
};

TEST_F(DbFile, EachKindOfDamageIsReportedWithItsCode)
{
    using namespace AcDb;
    const auto widget = [](HostFileImage& im) -> HostFileObject& { return objectOfClass(im, u"HkWidget"); };
    const CodedDamage cases[] = {
        {"record cut",
         [&](HostFileImage& im) { widget(im).record.resize(widgetOwnItem(widget(im), 1) + 10); },
         nullptr,
         false,
         {kProblemDamagedRecord},
         8,
         kItemPoint3d},
        {"item of the wrong type",
         [&](HostFileImage& im) { widget(im).record[widgetOwnItem(widget(im), 2)] = kItemUInt32; },
         nullptr,
         false,
         {kProblemDamagedRecord},
         9,
         kItemInt32},
        {"items the class does not read",
         [&](HostFileImage& im) {
             widget(im).record.insert(widget(im).record.end(), {kItemBool, 1});
         },
         nullptr,
         false,
         {kProblemTrailingItems},
         14,
         0},
        // The class's reader marks the record damaged with its own reason, after the version.
        {"a value the class refuses",
         [&](HostFileImage& im) { std::memset(widget(im).record.data() + widgetOwnItem(widget(im), 0) + 1, 0, 4); },
         nullptr,
         false,
         {kProblemDamagedRecord},
         8,
         0,
         "version below 1"},
        {"damaged record with damaged graphics",
         [&](HostFileImage& im) {
             widget(im).record[widgetOwnItem(widget(im), 2)] = kItemUInt32;
             widget(im).graphics.at(0) = 'X';
         },
         nullptr,
         false,
         {kProblemDamagedRecord, kProblemDamagedGraphics},
         9,
         kItemInt32},
        {"reference to no object, read",
         [](HostFileImage& im) {
             HostFileObject& note = objectOfClass(im, u"HkNote");
             const Adesk::UInt64 nowhere = 0x999;
             std::memcpy(note.record.data() + note.record.size() - 8, &nowhere, 8);
         },
         nullptr,
         false,
         {kProblemDanglingReference},
         -1,
         0},
        {"reference to no object, audited",
         [](HostFileImage& im) {
             HostFileObject& note = objectOfClass(im, u"HkNote");
             const Adesk::UInt64 nowhere = 0x999;
             std::memcpy(note.record.data() + note.record.size() - 8, &nowhere, 8);
         },
         nullptr,
         true,
         {kProblemDanglingReference},
         2,
         kItemSoftPointerId},
        // The object moves to a new handle, so what referred to its old one points nowhere.
        {"handle used twice",
         [](HostFileImage& im) { im.objects.back().handle = im.objects.front().handle; },
         nullptr,
         false,
         {kProblemDuplicateHandle, kProblemDanglingReference},
         -1,
         0},
        {"null handle",
         [](HostFileImage& im) { im.objects.back().handle = 0; },
         nullptr,
         false,
         {kProblemNullHandle, kProblemDanglingReference},
         -1,
         0},
        {"damaged header",
         [](HostFileImage& im) { im.header.at(0) = 99; },
         nullptr,
         false,
         {kProblemDamagedHeader, kProblemMissingRoot, kProblemMissingRoot, kProblemMissingRoot, kProblemMissingRoot,
          kProblemMissingRoot},
         -1,
         0},
        {"checksum",
         nullptr,
         [](std::vector<Adesk::UInt8>& b) { b.back() ^= 0xFF; },
         false,
         {kProblemChecksumMismatch},
         -1,
         0},
        {"newer format", nullptr, [](std::vector<Adesk::UInt8>& b) { b[8] = 2; }, false, {kProblemNewerVersion}, -1, 0},
        {"empty file", nullptr, [](std::vector<Adesk::UInt8>& b) { b.clear(); }, false, {kProblemNotADrawing}, -1, 0},
        {"cut file",
         nullptr,
         [](std::vector<Adesk::UInt8>& b) { b.resize(b.size() / 2); },
         false,
         {kProblemTruncatedFile},
         -1,
         0},
        {"bytes after the end",
         nullptr,
         [](std::vector<Adesk::UInt8>& b) { b.push_back(0); },
         false,
         {kProblemDamagedContainer},
         -1,
         0},
        {"class index past the table",
         [](HostFileImage& im) { im.objects[3].classIndex = 99; },
         nullptr,
         false,
         {kProblemDamagedContainer},
         -1,
         0},
    };
    for (const CodedDamage& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = savedDrawing();
        if (c.change)
            damage(path, c.change);
        if (c.bytes) {
            std::vector<Adesk::UInt8> bytes = ducttest::fileBytesAs<std::vector<Adesk::UInt8>>(path);
            c.bytes(bytes);
            hkWriteBytes(path, bytes);
        }
        HostFileReport report;
        AcDbDatabase db(false);
        if (c.audit)
            hostAuditDrawingFile(path.c_str(), report);
        else
            db.readDwgFile(path.c_str(), &report);
        std::vector<AcDb::ProblemCode> codes;
        std::string lines;
        for (const HostFileProblem& p : report.problems) {
            codes.push_back(p.code);
            lines += std::string(hostProblemCodeName(p.code)) + " " + p.item + ": " + p.detail + "\n";
        }
        EXPECT_EQ(codes, c.codes) << lines;
        if (!report.problems.empty()) {
            EXPECT_EQ(report.problems[0].itemIndex, c.itemIndex) << lines;
            EXPECT_EQ(report.problems[0].itemType, c.itemType) << lines;
            if (c.reason != nullptr) {
                EXPECT_EQ(report.problems[0].detail, c.reason);
            }
        }
    }
}

// The file image's reader (diff, and the tools that rewrite a file) answers the container's
// fault with its status and keeps the problem's code beside the detail.
TEST_F(DbFile, TheFileImageKeepsTheContainersProblemCode)
{
    const std::vector<Adesk::UInt8> sound = ducttest::fileBytesAs<std::vector<Adesk::UInt8>>(savedDrawing());
    struct Case {
        const char* name;
        std::function<void(std::vector<Adesk::UInt8>&)> damage;
        Acad::ErrorStatus status;
        AcDb::ProblemCode code;
    } cases[] = {
        {"empty file", [](std::vector<Adesk::UInt8>& b) { b.clear(); }, Acad::eBadDwgHeader, AcDb::kProblemNotADrawing},
        {"newer format", [](std::vector<Adesk::UInt8>& b) { b[8] = 2; }, Acad::eInvalidDwgVersion,
         AcDb::kProblemNewerVersion},
        {"cut file", [](std::vector<Adesk::UInt8>& b) { b.resize(b.size() / 2); }, Acad::eEndOfFile,
         AcDb::kProblemTruncatedFile},
        {"bytes after the end", [](std::vector<Adesk::UInt8>& b) { b.push_back(0); }, Acad::eFilerError,
         AcDb::kProblemDamagedContainer},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<Adesk::UInt8> bytes = sound;
        c.damage(bytes);
        HostFileImage image;
        bool checksumOk = false;
        HostReadFailure failure;
        EXPECT_EQ(hostReadFileImage(bytes, image, checksumOk, failure), c.status);
        EXPECT_EQ(failure.code, c.code);
        EXPECT_FALSE(failure.detail.empty());
    }
}

TEST_F(DbFile, ContainerStartsWithMagicAndEndsWithMarkerAndChecksum)
{
    const std::vector<Adesk::UInt8> bytes = ducttest::fileBytesAs<std::vector<Adesk::UInt8>>(savedDrawing());
    ASSERT_GT(bytes.size(), 20u);
    const std::vector<Adesk::UInt8> head(bytes.begin(), bytes.begin() + 12);
    EXPECT_EQ(head, (std::vector<Adesk::UInt8>{0x89, 'D', 'R', 'W', 0x0D, 0x0A, 0x1A, 0x0A, 1, 0, 0, 0}));
    const std::size_t end = bytes.size() - 8;
    EXPECT_EQ(std::vector<Adesk::UInt8>(bytes.begin() + static_cast<std::ptrdiff_t>(end), bytes.end() - 4),
              (std::vector<Adesk::UInt8>{'E', 'N', 'D', 0x1A}));
    Adesk::UInt32 crc = 0;
    std::memcpy(&crc, bytes.data() + bytes.size() - 4, 4);
    EXPECT_EQ(crc, hostCrc32(bytes.data(), bytes.size() - 4));
    const Adesk::UInt8 check[] = {'1', '2', '3', '4', '5', '6', '7', '8', '9'};
    EXPECT_EQ(hostCrc32(check, sizeof check), 0xCBF43926u);
}

// The checksum taken a bit at a time, as the polynomial defines it, against hostCrc32 over every
// length up to some blocks of 64 bytes, every alignment and every way of cutting in two: the
// folded loop, its 16-byte tail and the byte-wise end all take part.
TEST(DbFileCrc, AgreesWithTheBitwiseDefinition)
{
    const auto bitwise = [](const Adesk::UInt8* p, std::size_t n) {
        Adesk::UInt32 c = 0xFFFFFFFFu;
        for (std::size_t i = 0; i < n; ++i) {
            c ^= p[i];
            for (int k = 0; k < 8; ++k)
                c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        }
        return c ^ 0xFFFFFFFFu;
    };
    std::vector<Adesk::UInt8> bytes(1200);
    Adesk::UInt32 seed = 29;
    for (Adesk::UInt8& b : bytes) {
        seed = seed * 1103515245u + 12345u;
        b = Adesk::UInt8(seed >> 23);
    }
    for (std::size_t offset = 0; offset < 16; ++offset)
        for (std::size_t n = 0; n + offset <= bytes.size(); n += (n < 300 ? 1 : 37))
            ASSERT_EQ(hostCrc32(bytes.data() + offset, n), bitwise(bytes.data() + offset, n)) << offset << " " << n;
    const Adesk::UInt32 whole = bitwise(bytes.data(), bytes.size());
    for (std::size_t cut = 0; cut <= bytes.size(); cut += 13)
        ASSERT_EQ(hostCrc32(bytes.data() + cut, bytes.size() - cut, hostCrc32(bytes.data(), cut)), whole) << cut;
    const std::vector<Adesk::UInt8> ones(4096, 0xFF), zeros(4096, 0);
    EXPECT_EQ(hostCrc32(ones.data(), ones.size()), bitwise(ones.data(), ones.size()));
    EXPECT_EQ(hostCrc32(zeros.data(), zeros.size()), bitwise(zeros.data(), zeros.size()));
}

// A save hands the file on in runs, the checksum made as they go: over many runs it is still the
// checksum of the whole file, and the file reads back whole.
TEST_F(DbFile, ADrawingWrittenInManyRunsHasTheChecksumOfTheWholeFile)
{
    const Adesk::UInt8 check[] = {'1', '2', '3', '4', '5', '6', '7', '8', '9'};
    for (std::size_t cut = 0; cut <= sizeof check; ++cut)
        EXPECT_EQ(hostCrc32(check + cut, sizeof check - cut, hostCrc32(check, cut)), 0xCBF43926u) << cut;

    const std::string path = m_dir.file("large.drw");
    {
        AcDbDatabase db;
        for (int i = 0; i < 20000; ++i)
            ducttest::appendToModelSpace(db, new AcDbLine(AcGePoint3d(i, 0, 0), AcGePoint3d(i, 1, 0)));
        ASSERT_EQ(db.saveAs(path.c_str()), Acad::eOk);
    }
    const std::vector<Adesk::UInt8> bytes = ducttest::fileBytesAs<std::vector<Adesk::UInt8>>(path);
    ASSERT_GT(bytes.size(), std::size_t(16) << 16) << "fewer than 16 runs";
    Adesk::UInt32 crc = 0;
    std::memcpy(&crc, bytes.data() + bytes.size() - 4, 4);
    EXPECT_EQ(crc, hostCrc32(bytes.data(), bytes.size() - 4));
    AcDbDatabase db(false);
    HostFileReport report;
    ASSERT_EQ(db.readDwgFile(path.c_str(), &report), Acad::eOk);
    EXPECT_TRUE(report.problems.empty()) << report.problems.front().detail;
    EXPECT_EQ(hkModelSpace(db).length(), 20000);
}

TEST(DbFileMissing, MissingFileIsFileNotFound)
{
    AcDbDatabase db(false);
    HostFileReport report;
    EXPECT_EQ(db.readDwgFile("/nonexistent/dir/x.drw", &report), Acad::eFileNotFound);
    EXPECT_EQ(report.problems.size(), 1u);
}

} // namespace
