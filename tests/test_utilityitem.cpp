// Tests of the utility item solid: its record through a drawing file, records of older
// versions, damaged records, the filed padding and its drawing.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/moduleheap.h"
#include "db/dbents.h"
#include "drawing_file.h"
#include "gi/girecord.h"
#include "solids/utilityitem.h"
#include "record_cuts.h"

namespace {

// The largest 32-bit signed count, far beyond what a test record holds. A reader that trusted it
// would loop or allocate without end.
constexpr Adesk::Int32 kHuge = 0x7FFFFFFF;

SAItem SampleItem(int iSeed)
{
    SAItem record;
    record.connector1.code = iSeed;
    record.connector1.center = CVector(iSeed, 2.0, 3.0);
    record.connector1.status = 40 + iSeed; // carried, and kept through reading
    record.connector2.width = 8.0 + iSeed;
    record.connector2.status = 50 + iSeed;
    std::snprintf(record.label, sizeof record.label, "AHU-%d", iSeed);
    record.number = 100 + iSeed;
    for (int i = 0; i < 5; ++i)
        record.values[i] = iSeed + 0.25 * i;
    std::snprintf(record.typeCode, sizeof record.typeCode, "T%u", static_cast<unsigned>(iSeed) % 1000u);
    return record;
}

FitAttribute SampleAttribute(int iSeed)
{
    FitAttribute attribute;
    attribute.kind = iSeed;
    attribute.name = ("NAME" + std::to_string(iSeed)).c_str();
    attribute.value = ("VALUE" + std::to_string(iSeed)).c_str();
    attribute.note = "note";
    // Odd seeds set the flag and even ones clear it, so a list of several attributes carries both
    // states.
    attribute.flagA = iSeed % 2 == 1;
    attribute.number = 10 * iSeed;
    return attribute;
}

AcGeMatrix3d SampleMatrix()
{
    AcGeMatrix3d matrix;
    // Runs row by row from -3 to 4.5; entry 5, for example, is row 1, column 1 and holds -0.5. It
    // is no real placement, but sixteen different numbers reveal any entry that is lost or moved.
    for (unsigned int i = 0; i < 16; ++i)
        matrix(i / 4, i % 4) = 0.5 * i - 3;
    return matrix;
}

// Every own field set to a value of its own; the ids are objects of the item's database.
void FillSampleItem(SAUtilityItem& utility, AcDbObjectId idGroup, AcDbObjectId idLink)
{
    utility.kind = 7;
    utility.item = SampleItem(1);
    // Set again after the assignment, because an ordinary copy is not relied on to carry the
    // status word; the loop further down allows for the same.
    utility.item.connector1.status = 41;
    utility.groupId = idGroup;
    utility.linkId = idLink;
    utility.value1 = -11;
    // The list takes over the new attributes and releases them with the item, which the heap count
    // in ExpectDamagedRecordRejected depends on.
    for (int i = 1; i <= 3; ++i)
        utility.attributes.Insert(new FitAttribute(SampleAttribute(i)));
    utility.xform = SampleMatrix();
    utility.point1.set(1, 0, 0);
    utility.point2.set(0, 2, 0);
    utility.point3.set(0, 0, 3);
    utility.point4.set(4, 4, 4);
    utility.point5.set(-5, 5, -5);
    for (int i = 2; i <= 3; ++i) {
        // Copied as an image so that the status words of the sample are kept.
        const SAItem sample = SampleItem(i);
        SAItem* pItem = new SAItem;
        // The casts to void pointers tell the compiler that copying the bytes of a class object is
        // intended.
        std::memcpy(static_cast<void*>(pItem), static_cast<const void*>(&sample), sizeof(SAItem));
        utility.items.Insert(pItem);
    }
    utility.value2 = 22;
    utility.value3 = 33;
    utility.real1 = 1.5;
    utility.real2 = -2.5;
    utility.real3 = 3.25;
    utility.real4 = 1e-9;
}

// Entry by entry, exactly: the matrix is filed as its bytes.
bool SameMatrix(const AcGeMatrix3d& a, const AcGeMatrix3d& b)
{
    // Comparing bytes is stricter than comparing numbers: 0.0 and -0.0 count as different here.
    return std::memcmp(a.entry, b.entry, sizeof a.entry) == 0;
}

bool SameImage(const SAItem& a, const SAItem& b) { return std::memcmp(&a, &b, sizeof(SAItem)) == 0; }

void ExpectSameAttributes(const NyTPtrDList<FitAttribute>& read, const NyTPtrDList<FitAttribute>& written)
{
    // Stops before the loop if the lists differ in length, since the loop indexes both by the
    // count of the first.
    ASSERT_EQ(read.Entries(), written.Entries());
    for (int i = 0; i < read.Entries(); ++i) {
        EXPECT_EQ(read[i]->kind, written[i]->kind) << i;
        EXPECT_EQ(read[i]->name, written[i]->name) << i;
        EXPECT_EQ(read[i]->value, written[i]->value) << i;
        EXPECT_EQ(read[i]->flagA, written[i]->flagA) << i;
        EXPECT_EQ(read[i]->number, written[i]->number) << i;
    }
}

// Compares an item that was read with the one written. Of the five points and the four reals the
// first and last are checked, which is enough to notice a shift in the order of the items.
void ExpectSameOwnFields(const SAUtilityItem& read, const SAUtilityItem& written)
{
    EXPECT_EQ(read.kind, written.kind);
    EXPECT_TRUE(SameImage(read.item, written.item));
    // The two items may live in different databases, where their ids differ. The handle is what is
    // filed and stays the same.
    EXPECT_EQ(read.groupId.handle(), written.groupId.handle());
    EXPECT_EQ(read.linkId.handle(), written.linkId.handle());
    EXPECT_EQ(read.value1, written.value1);
    ExpectSameAttributes(read.attributes, written.attributes);
    EXPECT_TRUE(SameMatrix(read.xform, written.xform));
    EXPECT_EQ(read.point1, written.point1);
    EXPECT_EQ(read.point5, written.point5);
    ASSERT_EQ(read.items.Entries(), written.items.Entries());
    for (int i = 0; i < read.items.Entries(); ++i)
        EXPECT_TRUE(SameImage(*read.items[i], *written.items[i])) << i;
    EXPECT_EQ(read.value2, written.value2);
    EXPECT_EQ(read.value3, written.value3);
    EXPECT_EQ(read.real1, written.real1);
    EXPECT_EQ(read.real4, written.real4);
}

std::vector<Adesk::UInt8> Write(const SAUtilityItem& utility, AcDbDatabase* pDb = nullptr)
{
    HostMemoryFiler filer(pDb);
    EXPECT_EQ(utility.dwgOutFields(&filer), Acad::eOk);
    return filer.buffer();
}

Acad::ErrorStatus Read(SAUtilityItem& utility, const std::vector<Adesk::UInt8>& bytes, AcDbDatabase* pDb = nullptr)
{
    HostMemoryFiler filer(pDb);
    filer.setBuffer(bytes);
    const Acad::ErrorStatus es = utility.dwgInFields(&filer);
    EXPECT_TRUE(es != Acad::eOk || filer.atEnd()) << "the record was not read to its end";
    return es;
}

class UtilityItemFile : public ::testing::Test {
protected:
    void SetUp() override
    {
        SAUtilityItem::rxInit();
        acrxBuildClassHierarchy();
        m_idLink = ducttest::appendToModelSpace(m_db, new AcDbPoint(AcGePoint3d(1, 2, 3)));
        m_idGroup = ducttest::appendToModelSpace(m_db, new AcDbPoint(AcGePoint3d(4, 5, 6)));
    }

    AcDbDatabase m_db;
    AcDbObjectId m_idLink;
    AcDbObjectId m_idGroup;
};

TEST_F(UtilityItemFile, FullItemSurvivesADrawingFileSavedTwiceAlike)
{
    SAUtilityItem* pWritten = new SAUtilityItem;
    FillSampleItem(*pWritten, m_idGroup, m_idLink);
    ASSERT_EQ(pWritten->createBox(2, 3, 4), Acad::eOk);
    ducttest::appendToModelSpace(m_db, pWritten);

    DrawingFile file("utilityitem");
    HostFileReport report;
    std::unique_ptr<AcDbDatabase> reopened = file.SaveAndReopen(m_db, report);
    EXPECT_TRUE(report.problems.empty());
    EXPECT_EQ(report.proxyCount, 0);
    const std::string first = ducttest::fileBytes(file.path());

    SAUtilityItem* pRead = OpenOnly<SAUtilityItem>(*reopened);
    SAUtilityItem* pOriginal = OpenOnly<SAUtilityItem>(m_db);
    ASSERT_NE(pRead, nullptr);
    ASSERT_NE(pOriginal, nullptr);
    ExpectSameOwnFields(*pRead, *pOriginal);
    EXPECT_EQ(pRead->items[0]->connector1.status, 42) << "the connectors' status words are kept";
    EXPECT_EQ(pRead->numFaces(), 6) << "the body is filed with the item";
    pRead->close();
    pOriginal->close();

    ASSERT_EQ(reopened->saveAs(file.path()), Acad::eOk);
    EXPECT_EQ(ducttest::fileBytes(file.path()), first);
}

TEST(UtilityItemRecord, NewItemReadsBackWithDefaults)
{
    SAUtilityItem read;
    // Filling the target first means that the defaults checked below must come from the record and
    // not from the constructor.
    FillSampleItem(read, AcDbObjectId(), AcDbObjectId());
    const SAUtilityItem fresh;
    ASSERT_EQ(Read(read, Write(fresh)), Acad::eOk);
    EXPECT_STREQ(read.item.typeCode, "C");
    EXPECT_STREQ(read.item.label, "");
    EXPECT_EQ(read.attributes.Entries(), 0) << "reading replaces the attributes";
    EXPECT_EQ(read.items.Entries(), 0) << "reading replaces the item records";
    EXPECT_EQ(read.kind, 0);
    EXPECT_EQ(read.value1, 0);
    EXPECT_EQ(read.value3, 0);
    EXPECT_EQ(read.real4, 0.0);
    EXPECT_TRUE(SameMatrix(read.xform, AcGeMatrix3d::kIdentity));
    EXPECT_TRUE(read.groupId.isNull());
}

TEST(UtilityItemRecord, PaddingIsWrittenAsZeroAndReadAsZero)
{
    SAUtilityItem written;
    written.item.reserved = -1;
    written.item.connector2.reserved2 = 77;
    SAItem* pDirty = new SAItem;
    pDirty->connector1.reserved1 = 5;
    written.items.Insert(pDirty);
    HostMemoryFiler filer;
    ASSERT_EQ(written.dwgOutFields(&filer), Acad::eOk);

    std::vector<HostFilerItem> items;
    const HostReadFailure split = hostDecodeTaggedRecord(filer.buffer(), items);
    ASSERT_TRUE(split.ok()) << split.placedText();
    // A byte item's payload is its 32-bit length, then the bytes.
    std::vector<const Adesk::UInt8*> images;
    for (const HostFilerItem& item : items)
        if (item.type == AcDb::kItemBytes && (item.payload.size() == 4 + 384 || item.payload.size() == 4 + 392))
            images.push_back(item.payload.data() + 4);
    ASSERT_EQ(images.size(), 2u) << "the item's head and one item record";
    for (const Adesk::UInt8* pImage : images)
        for (std::size_t iOffset : {4u, 132u, 140u, 268u, 340u}) {
            Adesk::Int32 iWord = -1;
            std::memcpy(&iWord, pImage + iOffset, sizeof iWord);
            EXPECT_EQ(iWord, 0) << "padding at " << iOffset;
        }

    SAUtilityItem read;
    ASSERT_EQ(Read(read, filer.buffer()), Acad::eOk);
    EXPECT_EQ(read.item.reserved, 0);
    EXPECT_EQ(read.items[0]->connector1.reserved1, 0);
}

// A record as a writer of `iVersion` put it down, field by field: kind 5, the head of
// SampleItem(5), a null group and link, two attributes, value1 55, then what the version adds.
std::vector<Adesk::UInt8> BuildOldRecord(Adesk::Int32 iVersion, Adesk::Int32 iAttributes = 2, Adesk::Int32 iItems = 1)
{
    HostMemoryFiler filer;
    AcDb3dSolid().dwgOutFields(&filer);
    filer.writeInt32(iVersion);
    filer.writeInt32(5);
    const SAItem head = SampleItem(5);
    filer.writeBytes(&head, 384);
    filer.writeSoftPointerId(AcDbObjectId());
    filer.writeSoftPointerId(AcDbObjectId());
    filer.writeInt32(iAttributes);
    for (int i = 0; i < 2; ++i)
        SampleAttribute(10 + i).DwgOut(&filer);
    filer.writeInt32(55);
    if (iVersion > 2)
        filer.writeBytes(head.typeCode, 8);
    if (iVersion > 4) {
        const AcGeMatrix3d matrix = SampleMatrix();
        filer.writeBytes(&matrix.entry[0][0], 128);
        for (int i = 1; i <= 5; ++i)
            filer.writePoint3d(AcGePoint3d(i, i, i));
        filer.writeInt32(iItems);
        const SAItem extra = SampleItem(6);
        filer.writeBytes(&extra, sizeof extra);
        filer.writeInt32(66);
        filer.writeInt32(77);
        for (double d : {0.1, 0.2, 0.3, 0.4})
            filer.writeDouble(d);
    }
    return filer.buffer();
}

TEST(UtilityItemRecord, EachVersionReadsWhatItCarries)
{
    struct Case {
        Adesk::Int32 iVersion;
        bool bTypeCode;
        bool bPlacementAndItems;
    };
    // The versions stand on both sides of each change of layout: 2 and 3 for the type code, 4 and
    // 5 for the placement and the item records. 8 is the newest that is accepted.
    const Case cases[] = {{1, false, false}, {2, false, false}, {3, true, false},
                          {4, true, false},  {5, true, true},   {8, true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE("version " + std::to_string(c.iVersion));
        SAUtilityItem read;
        FillSampleItem(read, AcDbObjectId(), AcDbObjectId());
        // A marker that no record contains. If it is still there after reading, the type code was
        // left alone.
        std::strcpy(read.item.typeCode, "HELD");
        ASSERT_EQ(Read(read, BuildOldRecord(c.iVersion)), Acad::eOk);

        EXPECT_EQ(read.kind, 5);
        EXPECT_STREQ(read.item.label, "AHU-5");
        EXPECT_EQ(read.item.number, 105);
        ASSERT_EQ(read.attributes.Entries(), 2) << "the attributes are replaced, not appended to";
        EXPECT_EQ(read.attributes[0]->name, "NAME10");
        EXPECT_EQ(read.attributes[1]->name, "NAME11");
        EXPECT_EQ(read.value1, 55);
        EXPECT_STREQ(read.item.typeCode, c.bTypeCode ? "T5" : "HELD");
        if (c.bPlacementAndItems) {
            EXPECT_TRUE(SameMatrix(read.xform, SampleMatrix()));
            // The record's points are (i, i, i), so the third is (3, 3, 3), whereas the sample
            // held (0, 0, 3). This tells a point that was read from one that was kept.
            EXPECT_EQ(read.point3, AcGePoint3d(3, 3, 3));
            ASSERT_EQ(read.items.Entries(), 1);
            EXPECT_STREQ(read.items[0]->label, "AHU-6");
            EXPECT_EQ(read.value2, 66);
            EXPECT_EQ(read.value3, 77);
            EXPECT_EQ(read.real4, 0.4);
        } else {
            EXPECT_TRUE(SameMatrix(read.xform, SampleMatrix())) << "kept as held";
            EXPECT_EQ(read.point3, AcGePoint3d(0, 0, 3));
            // The attribute list is replaced by every version here, but the item list belongs to
            // version 5 and later, so the two records from the sample remain.
            EXPECT_EQ(read.items.Entries(), 2) << "older records leave the item records alone";
            EXPECT_EQ(read.value2, 22);
            EXPECT_EQ(read.real4, 1e-9);
        }
    }
}

// Reads `bytes` into an item holding the sample and checks that the failure is reported, that
// the item is left as it was and that nothing of the module heap is left behind.
void ExpectDamagedRecordRejected(const std::vector<Adesk::UInt8>& bytes, Acad::ErrorStatus expected = Acad::eOk)
{
    NarrowToWide("warm the conversion buffer");
    const long iBlocksBefore = HeapBlocksInUse();
    {
        SAUtilityItem utility;
        FillSampleItem(utility, AcDbObjectId(), AcDbObjectId());
        HostMemoryFiler filer;
        filer.setBuffer(bytes);
        const Acad::ErrorStatus es = utility.dwgInFields(&filer);
        EXPECT_NE(es, Acad::eOk);
        if (expected != Acad::eOk)
            EXPECT_EQ(es, expected);
        else
            EXPECT_NE(filer.filerStatus(), Acad::eOk) << "the failure is reported through the filer";
        EXPECT_EQ(utility.kind, 7) << "the item is left as it was";
        EXPECT_EQ(utility.attributes.Entries(), 3);
        EXPECT_EQ(utility.items.Entries(), 2);
        EXPECT_EQ(utility.value1, -11);
    }
    EXPECT_EQ(HeapBlocksInUse(), iBlocksBefore) << "module heap blocks left behind";
}

TEST(UtilityItemRecord, DamagedCountsAndVersionsAreRejected)
{
    struct Case {
        const char* name;
        Adesk::Int32 iVersion;
        Adesk::Int32 iAttributes;
        Adesk::Int32 iItems;
        Acad::ErrorStatus expected;
    };
    // With a count of 3 the reader looks for a third attribute where value1 stands, and with two
    // items it finds 66 in place of the second record. Both counts are small and plausible, so the
    // type or the end of the items has to expose them.
    const Case cases[] = {
        {"negative attributes", 8, -1, 1, Acad::eOk},
        {"huge attributes", 8, kHuge, 1, Acad::eOk},
        {"attributes beyond the record", 8, 3, 1, Acad::eOk},
        {"negative items", 8, 2, -2, Acad::eOk},
        {"huge items", 8, 2, kHuge, Acad::eOk},
        {"items beyond the record", 8, 2, 2, Acad::eOk},
        {"version 0", 0, 2, 1, Acad::eOk},
        {"negative version", -4, 2, 1, Acad::eOk},
        {"newer version", 9, 2, 1, Acad::eMakeMeProxy},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ExpectDamagedRecordRejected(BuildOldRecord(c.iVersion, c.iAttributes, c.iItems), c.expected);
    }
}

TEST(UtilityItemRecord, RecordCutAfterAnyItemIsRejected)
{
    SAUtilityItem written;
    FillSampleItem(written, AcDbObjectId(), AcDbObjectId());
    const std::vector<Adesk::UInt8> full = Write(written);
    // Each shortened record goes through the full check, so a failure at any item must leave the
    // sample untouched and release whatever had been read up to then.
    ForEachCutBeforeAnItem(full, [](const std::vector<Adesk::UInt8>& cut) { ExpectDamagedRecordRejected(cut); });
}

TEST_F(UtilityItemFile, CutRecordIsKeptAsAProxy)
{
    auto* pDamaged = new MisfiledEntity<SAUtilityItem>;
    FillSampleItem(*pDamaged, m_idGroup, m_idLink);
    pDamaged->m_write = CutRecordWriter<SAUtilityItem>(3);
    ducttest::appendToModelSpace(m_db, pDamaged);
    ExpectDamagedRecordKeptAsProxy(m_db, "utilityitem_cut");
}

TEST(UtilityItemDraw, DrawsItsBodyAndAsksForNoViewportDrawing)
{
    SAUtilityItem empty;
    HostRecordingDraw emptyDraw;
    EXPECT_TRUE(empty.worldDraw(&emptyDraw)) << "true also when there is no body to draw";

    SAUtilityItem box;
    ASSERT_EQ(box.createBox(1, 1, 1), Acad::eOk);
    HostRecordingDraw itemDraw;
    EXPECT_TRUE(box.worldDraw(&itemDraw));
    AcDb3dSolid solid;
    ASSERT_EQ(solid.createBox(1, 1, 1), Acad::eOk);
    HostRecordingDraw solidDraw;
    solid.worldDraw(&solidDraw);
    EXPECT_FALSE(itemDraw.primitives().empty());
    EXPECT_EQ(itemDraw.primitives().size(), solidDraw.primitives().size()) << "drawn as its solid body";
}

} // namespace
