// Tests of the drawing-units record, its dictionary lookups, and the unit system and scale of
// the working drawing with their per-file-name cache.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "db/dbproxy.h"
#include "db/dbtaggedfiler.h"
#include "organise/drawingunits.h"
#include "solid_drawing.h"

namespace {

// Opens of the drawing-units dictionary and of its records, as the host reports them.
int g_iOpens = 0;

// Stands in for the plain dictionary in the test drawings. The host calls subOpen when it opens an
// object, so the override counts each open, whoever asked for it, and then leaves the work to the
// base class.
class CountingDictionary : public AcDbDictionary {
public:
    Acad::ErrorStatus subOpen(AcDb::OpenMode mode) override
    {
        ++g_iOpens;
        return AcDbDictionary::subOpen(mode);
    }
};

// Declares no runtime class of its own, so lookups that cast to NyDrawingUnits accept it like an
// ordinary record while its opens are counted.
class CountingUnits : public NyDrawingUnits {
public:
    Acad::ErrorStatus subOpen(AcDb::OpenMode mode) override
    {
        ++g_iOpens;
        return NyDrawingUnits::subOpen(mode);
    }
};

class DrawingUnitsTest : public ::testing::Test {
protected:
    // Runs before every test, so rxInit is called many times in one program and has to bear
    // repetition.
    void SetUp() override { NyDrawingUnits::rxInit(); }
};

// Gives `db` the drawing-units dictionary (when absent) and the entry `pwszKey`.
AcDbObjectId AddUnitsEntry(AcDbDatabase& db, AcDbObject* pEntry, const ACHAR* pwszKey)
{
    AcDbDictionary* pNamed = nullptr;
    EXPECT_EQ(db.getNamedObjectsDictionary(pNamed, AcDb::kForWrite), Acad::eOk);
    AcDbObject* pObject = nullptr;
    AcDbDictionary* pDict = nullptr;
    // An existing dictionary is reused, so several entries can be added to one drawing by calling
    // this repeatedly.
    if (pNamed->getAt(NY_DRAWUNIT_DICTIONARY, pObject, AcDb::kForWrite) == Acad::eOk) {
        pDict = AcDbDictionary::cast(pObject);
    } else {
        // setAt hands the new dictionary to the drawing but leaves it open, so that the entry can
        // be added below before it is closed.
        pDict = new CountingDictionary();
        AcDbObjectId idDict;
        EXPECT_EQ(pNamed->setAt(NY_DRAWUNIT_DICTIONARY, pDict, idDict), Acad::eOk);
    }
    pNamed->close();
    AcDbObjectId idEntry;
    EXPECT_EQ(pDict->setAt(pwszKey, pEntry, idEntry), Acad::eOk);
    // Entry and dictionary must both be closed here: the functions under test open them for write,
    // which the host refuses while another open is outstanding.
    pEntry->close();
    pDict->close();
    return idEntry;
}

AcDbObjectId AddUnits(AcDbDatabase& db, Adesk::Int32 iUnits, const ACHAR* pwszKey = NY_GLOBAL_DRAWUNITS)
{
    auto* pUnits = new CountingUnits();
    pUnits->units = iUnits;
    return AddUnitsEntry(db, pUnits, pwszKey);
}

// The record bytes of a drawing-units record with `iUnits`, as the drawing file holds them.
std::vector<Adesk::UInt8> UnitsRecord(AcDbDatabase& db, Adesk::Int32 iUnits)
{
    NyDrawingUnits units;
    units.units = iUnits;
    units.text1 = "kept";
    HostTaggedFiler filer(AcDb::kFileFiler, &db);
    EXPECT_EQ(units.dwgOutFields(&filer), Acad::eOk);
    return filer.takeBuffer();
}

// A proxy of class `pwszClass` keeping `record`, made the drawing's units entry, as the drawing
// reader leaves a record whose class is not registered.
AcDbObjectId AddProxyEntry(AcDbDatabase& db, const ACHAR* pwszClass, std::vector<Adesk::UInt8> record)
{
    auto content = std::make_unique<HostProxyContent>();
    content->fileClass.name = pwszClass;
    content->fileClass.parentName = u"AcDbObject";
    content->fileClass.dxfName = u"KELFITTING";
    content->fileClass.appName = u"ReRezIvo";
    content->fileClass.proxyFlags = kNyProxyAllButCloning;
    content->record = std::move(record);
    content->reason = "class not registered";
    AcDbObject* pProxy = hostMakeProxy(&db, std::move(content));
    EXPECT_NE(pProxy, nullptr);
    return AddUnitsEntry(db, pProxy, NY_GLOBAL_DRAWUNITS);
}

// Changes the stored record without going through the unit functions, so a cached answer and a
// fresh reading differ afterwards. A failed ASSERT leaves only this helper; the calling test goes
// on.
void SetUnitsBehindTheCache(AcDbObjectId idUnits, Adesk::Int32 iUnits)
{
    NyDrawingUnits* pUnits = nullptr;
    ASSERT_EQ(acdbOpenObject(pUnits, idUnits, AcDb::kForWrite), Acad::eOk);
    pUnits->units = iUnits;
    pUnits->close();
}

// Scale and the number of opens one call took.
std::pair<double, int> ScaleAndOpens()
{
    // Reset on each call, so that opens made while preparing the drawing are not counted.
    g_iOpens = 0;
    const double dScale = GetUnitScale();
    return {dScale, g_iOpens};
}

// ---------------------------------------------------------------------------------------
// Record

TEST_F(DrawingUnitsTest, NewRecordIsInchBasedAndEmpty)
{
    NyDrawingUnits units;
    EXPECT_EQ(units.units, 0);
    EXPECT_EQ(units.option, 0);
    EXPECT_STREQ(units.text1, "");
    EXPECT_STREQ(units.text2, "");
    EXPECT_STREQ(units.text3, "");
}

TEST_F(DrawingUnitsTest, RecordsRoundTripEveryField)
{
    struct Case {
        Adesk::Int32 iUnits;
        Adesk::Int32 iOption;
        const char* psz1;
        const char* psz2;
        const char* psz3;
    };
    const Case cases[] = {
        {1, 7, "Metric", "mm", "caf\xe9"},
        {0, -3, "", "", ""},
        {2, 0, "", "middle only", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.psz2);
        NyDrawingUnits units;
        units.units = c.iUnits;
        units.option = c.iOption;
        units.text1 = c.psz1;
        units.text2 = c.psz2;
        units.text3 = c.psz3;
        HostMemoryFiler filer;
        ASSERT_EQ(units.dwgOutFields(&filer), Acad::eOk);

        filer.rewind();
        NyDrawingUnits read;
        read.text1 = "stale";
        read.text2 = "stale";
        read.text3 = "stale";
        ASSERT_EQ(read.dwgInFields(&filer), Acad::eOk);
        EXPECT_TRUE(filer.atEnd());
        EXPECT_EQ(read.units, c.iUnits);
        EXPECT_EQ(read.option, c.iOption);
        EXPECT_STREQ(read.text1, c.psz1);
        EXPECT_STREQ(read.text2, c.psz2);
        EXPECT_STREQ(read.text3, c.psz3);
    }
}

TEST_F(DrawingUnitsTest, RecordBeginsWithVersionEightAfterTheBase)
{
    NyDrawingUnits units;
    units.units = 1;
    HostMemoryFiler filer;
    units.dwgOutFields(&filer);
    filer.rewind();
    AcDbObject base;
    ASSERT_EQ(base.AcDbObject::dwgInFields(&filer), Acad::eOk);
    Adesk::Int32 iVersion = 0;
    Adesk::Int32 iUnits = 0;
    filer.readInt32(&iVersion);
    filer.readInt32(&iUnits);
    EXPECT_EQ(iVersion, 8);
    EXPECT_EQ(iUnits, 1);
}

TEST_F(DrawingUnitsTest, AnyVersionReadsTheSameFieldsAndATruncatedRecordFails)
{
    for (Adesk::Int32 iVersion : {1, 8, 99}) {
        HostMemoryFiler filer;
        AcDbObject base;
        base.AcDbObject::dwgOutFields(&filer);
        filer.writeInt32(iVersion);
        filer.writeInt32(1);
        filer.writeInt32(4);
        filer.writeString(u"a");
        filer.writeString(u"b");
        filer.writeString(u"c");
        filer.rewind();
        NyDrawingUnits read;
        EXPECT_EQ(read.dwgInFields(&filer), Acad::eOk) << iVersion;
        EXPECT_EQ(read.units, 1);
        EXPECT_EQ(read.option, 4);
        EXPECT_STREQ(read.text3, "c");
    }
    HostMemoryFiler filer;
    AcDbObject base;
    base.AcDbObject::dwgOutFields(&filer);
    filer.writeInt32(8);
    filer.writeInt32(1);
    filer.rewind();
    NyDrawingUnits read;
    EXPECT_NE(read.dwgInFields(&filer), Acad::eOk);
    EXPECT_EQ(read.units, 1) << "what was read stays";
    EXPECT_STREQ(read.text1, "");

    // A text item of another type: the texts before it stay, it and those after read as empty.
    HostMemoryFiler damaged;
    base.AcDbObject::dwgOutFields(&damaged);
    damaged.writeInt32(8);
    damaged.writeInt32(1);
    damaged.writeInt32(4);
    damaged.writeString(u"a");
    damaged.writeInt32(7);
    damaged.writeString(u"c");
    damaged.rewind();
    NyDrawingUnits partial;
    partial.text2 = "old";
    partial.text3 = "old";
    EXPECT_EQ(partial.dwgInFields(&damaged), Acad::eDwgObjectImproperlyRead);
    EXPECT_STREQ(partial.text1, "a");
    EXPECT_STREQ(partial.text2, "");
    EXPECT_STREQ(partial.text3, "");
}

TEST_F(DrawingUnitsTest, SetUnitsCopiesEveryField)
{
    // Every value differs from that of a new record, so a field that setUnits missed would show.
    NyDrawingUnits source;
    source.units = 1;
    source.option = 9;
    source.text1 = "one";
    source.text2 = "two";
    source.text3 = "three";
    NyDrawingUnits target;
    target.setUnits(source);
    EXPECT_EQ(target.units, 1);
    EXPECT_EQ(target.option, 9);
    EXPECT_STREQ(target.text1, "one");
    EXPECT_STREQ(target.text2, "two");
    EXPECT_STREQ(target.text3, "three");
}

// ---------------------------------------------------------------------------------------
// Dictionary lookups

TEST_F(DrawingUnitsTest, LookupsFindEntriesByNameAndLeaveThemOpenForWrite)
{
    WorkingDrawing drawing;
    EXPECT_EQ(OpenDrawUnitDict(), nullptr);
    EXPECT_EQ(GetDrawingUnits(nullptr), nullptr);

    AddUnits(drawing.db(), 1);
    AddUnits(drawing.db(), 2, u"ZONE A");
    const std::u16string strLongest(kNyMaxDrawUnitKey, u'K');
    AddUnits(drawing.db(), 3, strLongest.c_str());

    AcDbDictionary* pDict = OpenDrawUnitDict();
    ASSERT_NE(pDict, nullptr);
    EXPECT_TRUE(pDict->isWriteEnabled());
    EXPECT_EQ(pDict->numEntries(), 3u);
    pDict->close();

    const std::pair<std::string, int> cases[] = {
        {"ZONE A", 2}, {std::string(kNyMaxDrawUnitKey, 'K'), 3},      {"zone a", -1},
        {"", -1},      {std::string(kNyMaxDrawUnitKey + 1, 'K'), -1},
    };
    for (const auto& [name, iUnits] : cases) {
        SCOPED_TRACE(name);
        NyDrawingUnits* pUnits = GetDrawingUnits(name.c_str());
        if (iUnits < 0) {
            EXPECT_EQ(pUnits, nullptr);
            continue;
        }
        ASSERT_NE(pUnits, nullptr);
        EXPECT_TRUE(pUnits->isWriteEnabled());
        EXPECT_EQ(pUnits->units, iUnits);
        pUnits->close();
    }
    NyDrawingUnits* pGlobal = GetDrawingUnits(nullptr);
    ASSERT_NE(pGlobal, nullptr);
    EXPECT_EQ(pGlobal->units, 1);
    pGlobal->close();
}

TEST_F(DrawingUnitsTest, AnEntryOfAnotherClassIsNoUnitsRecord)
{
    WorkingDrawing drawing;
    // Adding any entry creates the dictionary, while the global key stays free for the foreign
    // object.
    AddUnits(drawing.db(), 1, u"OTHER");
    AcDbDictionary* pDict = OpenDrawUnitDict();
    ASSERT_NE(pDict, nullptr);
    auto* pForeign = new AcDbDictionary();
    AcDbObjectId idForeign;
    pDict->setAt(NY_GLOBAL_DRAWUNITS, pForeign, idForeign);
    pForeign->close();
    pDict->close();

    EXPECT_EQ(GetDrawingUnits(nullptr), nullptr);
    AcDbObject* pObject = nullptr;
    // Opening for write succeeds only when nobody holds the object, so this shows that the lookup
    // closed what it rejected.
    EXPECT_EQ(acdbOpenAcDbObject(pObject, idForeign, AcDb::kForWrite), Acad::eOk) << "closed again";
    pObject->close();
}

// ---------------------------------------------------------------------------------------
// Unit system of the working drawing and its cache

TEST_F(DrawingUnitsTest, DrawingWithoutRecordIsInchBasedAndLooksAgainEachCall)
{
    WorkingDrawing drawing;
    // The cache goes by file name and outlives the drawing, so each test of it uses a name of its
    // own; otherwise an earlier test could supply the answer.
    drawing.db().setFileName(u"no-units.drw");
    EXPECT_EQ(GetDocUnits(), 0);
    EXPECT_EQ(GetUnitScale(), 1.0);
    AddUnits(drawing.db(), 1);
    EXPECT_EQ(GetUnitScale(), 25.4) << "the missing record was not cached";
}

TEST_F(DrawingUnitsTest, MillimetreDrawingIsServedFromTheCache)
{
    WorkingDrawing drawing;
    drawing.db().setFileName(u"millimetres.drw");
    const AcDbObjectId idUnits = AddUnits(drawing.db(), 1);

    const auto [dFirst, iFirstOpens] = ScaleAndOpens();
    EXPECT_EQ(dFirst, 25.4);
    EXPECT_EQ(iFirstOpens, 2) << "the dictionary and the record";

    // With units 0 a fresh reading would give 1.0, so the 25.4 that follows can only come from the
    // cache. This open is not counted either, as the counter is reset first.
    SetUnitsBehindTheCache(idUnits, 0);
    const auto [dSecond, iSecondOpens] = ScaleAndOpens();
    EXPECT_EQ(dSecond, 25.4);
    EXPECT_EQ(iSecondOpens, 0);
    EXPECT_EQ(GetDocUnits(), 1);
}

TEST_F(DrawingUnitsTest, UnitsOtherThanZeroOrOneAreReadEveryCall)
{
    WorkingDrawing drawing;
    drawing.db().setFileName(u"units-two.drw");
    AddUnits(drawing.db(), 2);
    for (int i = 0; i < 3; ++i) {
        const auto [dScale, iOpens] = ScaleAndOpens();
        // Units 2 scale like units 1, but the two opens on every call show that the answer is
        // never kept.
        EXPECT_EQ(dScale, 25.4);
        EXPECT_EQ(iOpens, 2) << "call " << i;
    }
}

TEST_F(DrawingUnitsTest, AnotherFileNameReadsItsOwnRecord)
{
    WorkingDrawing inches;
    inches.db().setFileName(u"plant-inches.drw");
    const AcDbObjectId idInches = AddUnits(inches.db(), 0);
    EXPECT_EQ(GetUnitScale(), 1.0);
    {
        // Becomes the working drawing for this block; its destructor makes the first drawing the
        // working one again.
        WorkingDrawing millimetres;
        millimetres.db().setFileName(u"plant-mm.drw");
        AddUnits(millimetres.db(), 1);
        const auto [dScale, iOpens] = ScaleAndOpens();
        EXPECT_EQ(dScale, 25.4);
        EXPECT_EQ(iOpens, 2);
    }
    // Back in the first drawing (working again): its record is read again.
    SetUnitsBehindTheCache(idInches, 1);
    // The first drawing was answered with 1.0 before. Two opens and the changed value show that
    // this answer was dropped when the second file name was looked up.
    const auto [dScale, iOpens] = ScaleAndOpens();
    EXPECT_EQ(iOpens, 2);
    EXPECT_EQ(dScale, 25.4);
}

TEST_F(DrawingUnitsTest, DrawingsWithTheSameFileNameShareTheCachedUnits)
{
    WorkingDrawing first;
    first.db().setFileName(u"shared-name.drw");
    AddUnits(first.db(), 1);
    EXPECT_EQ(GetDocUnits(), 1);
    WorkingDrawing second;
    second.db().setFileName(u"shared-name.drw");
    // Read on its own, this record would give 0. The answer of 1 is the first drawing's, because
    // only the file name is compared and not the database.
    AddUnits(second.db(), 0);
    EXPECT_EQ(GetDocUnits(), 1);
}

TEST_F(DrawingUnitsTest, ProxyOfTheRecordGivesTheUnitsItsRecordHolds)
{
    struct Case {
        const char* name;
        const ACHAR* pwszClass;
        Adesk::Int32 iUnits;
        bool bCutAfterUnits; // the record ends after its units item
        int iDocUnits;
        double dScale;
    };
    const Case cases[] = {
        {"inch", NY_DRAWUNITS_CLASS, 0, false, 0, 1.0},
        {"millimetre", NY_DRAWUNITS_CLASS, 1, false, 1, 25.4},
        {"units two", NY_DRAWUNITS_CLASS, 2, false, 2, 25.4},
        {"cut after the units", NY_DRAWUNITS_CLASS, 1, true, 1, 25.4},
        {"proxy of another class", ACRX_T("NyxUnit"), 1, false, 0, 1.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WorkingDrawing drawing;
        drawing.db().setFileName((u"proxy-units-" + std::u16string(c.name, c.name + std::strlen(c.name))).c_str());
        std::vector<Adesk::UInt8> record = UnitsRecord(drawing.db(), c.iUnits);
        if (c.bCutAfterUnits) {
            HostTaggedFiler filer(AcDb::kFileFiler, &drawing.db());
            filer.setBuffer(record);
            AcDbObject base;
            base.AcDbObject::dwgInFields(&filer);
            Adesk::Int32 iItem = 0;
            filer.readInt32(&iItem);
            filer.readInt32(&iItem);
            record.resize(filer.position());
        }
        const AcDbObjectId idProxy = AddProxyEntry(drawing.db(), c.pwszClass, record);

        EXPECT_EQ(GetDocUnits(), c.iDocUnits);
        EXPECT_EQ(GetUnitScale(), c.dScale);
        EXPECT_EQ(GetDrawingUnits(nullptr), nullptr) << "a proxy is no record to hand out";

        AcDbObject* pProxy = nullptr;
        ASSERT_EQ(acdbOpenAcDbObject(pProxy, idProxy, AcDb::kForRead), Acad::eOk) << "closed again";
        const HostProxyContent* pContent = hostProxyContentOf(pProxy);
        ASSERT_NE(pContent, nullptr);
        EXPECT_EQ(pContent->record, record) << "the kept record stays as read";
        pProxy->close();
    }
}

TEST_F(DrawingUnitsTest, MillimetreProxyIsServedFromTheCache)
{
    WorkingDrawing drawing;
    drawing.db().setFileName(u"proxy-millimetres.drw");
    AddProxyEntry(drawing.db(), NY_DRAWUNITS_CLASS, UnitsRecord(drawing.db(), 1));
    EXPECT_EQ(GetUnitScale(), 25.4);
    AcDbDictionary* pDict = OpenDrawUnitDict();
    ASSERT_NE(pDict, nullptr);
    // With the entry gone a fresh lookup would find no record and give 1.0, so a further 25.4 has
    // to be the cached answer.
    EXPECT_EQ(pDict->remove(NY_GLOBAL_DRAWUNITS), Acad::eOk);
    pDict->close();
    EXPECT_EQ(GetUnitScale(), 25.4) << "answered from the cache";
}

} // namespace
