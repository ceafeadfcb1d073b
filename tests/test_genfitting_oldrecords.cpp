// Tests of reading generic-fitting records built item by item as older writers wrote them,
// and of damaged records: bad counts, bad meshes, bad versions and truncation anywhere.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/moduleheap.h"
#include "db/dbdatabase.h"
#include "db/dbtaggedfiler.h"
#include "genfitting_sample.h"
#include "record_cuts.h"

namespace {

// Marks an iStored that was not given, so the record states the true number of elements. It has to
// differ from each count a test stores on purpose, such as -1, -5 and kHuge.
constexpr Adesk::Int32 kAsWritten = -0x7FFF0000;
// The largest signed 32-bit value. It passes a check for negative counts, so the read can only
// fail once the elements turn out not to be there.
constexpr Adesk::Int32 kHuge = 0x7FFFFFFF;
constexpr Acad::ErrorStatus kDamaged = Acad::eDwgObjectImproperlyRead;

// A count as a record stores it and the number of elements that really follow.
struct Counted {
    // Counted{21} writes 21 elements and says 21, while Counted{0, -2} writes none and says -2.
    // Setting iStored alone keeps the elements and falsifies only the count.
    Adesk::Int32 iWritten;
    Adesk::Int32 iStored = kAsWritten;
    Adesk::Int32 Stored() const { return iStored == kAsWritten ? iWritten : iStored; }
};

// The defaults give a well-formed version 8 record with one element in each list, four points in
// the mesh, a tag A and no tag B. A test changes just the field it is about.
struct OldRecord {
    Adesk::Int32 iVersion = 8;
    Counted vanes{1};
    Counted points{1};
    Counted meshes{1};
    Counted meshPoints{4};
    char chMeshKind = 'M';
    Counted connectors{1};
    Counted attributes{1};
    Counted tags{1};
    Adesk::Int32 iTagAFlag = 1;
    Adesk::Int32 iTagBFlag = 0;
    Counted links{1};
};

// iSeed goes into the second integer, which comes back as labelKind, and into the x of the point.
// Tests can so tell which label they got: 50 for tag A, 60 for tag B, and 0, 1 and so on for the
// table.
void WriteLabel(AcDbDwgFiler* filer, int iSeed)
{
    AcDbEntity().dwgOutFields(filer);
    filer->writeInt32(1);
    filer->writeInt32(iSeed);
    filer->writeVector3d(AcGeVector3d(0, 0, 1));
    filer->writeVector3d(AcGeVector3d(1, 0, 0));
    filer->writePoint3d(AcGePoint3d(iSeed, 0, 0));
    filer->writeBool(true);
    filer->writeBool(false);
    filer->writeDouble(2.0);
    filer->writeString(u"L1");
    filer->writeString(u"L2");
    filer->writeString(u"L3");
    filer->writeString(u"L4");
}

// The record as a writer of `r.iVersion` put it down, item by item.
std::vector<Adesk::UInt8> BuildOldRecord(const OldRecord& r)
{
    HostMemoryFiler filer;
    AcDbDwgFiler* f = &filer;
    AcDbEntity().dwgOutFields(f);
    f->writeInt32(r.iVersion);
    f->writeDouble(2.5);
    CVector aptSide[7];
    for (int i = 0; i < 7; ++i)
        aptSide[i] = CVector(i, 0, 0);
    f->writeBytes(aptSide, sizeof aptSide);
    f->writeBytes(aptSide, sizeof aptSide);

    f->writeInt32(r.vanes.Stored());
    for (int i = 0; i < r.vanes.iWritten; ++i) {
        FitVane vane;
        vane.code = i;
        f->writeBytes(&vane, sizeof vane);
    }
    f->writeInt32(r.points.Stored());
    for (int i = 0; i < r.points.iWritten; ++i) {
        const CVector pt(i, i, 9);
        f->writeBytes(&pt, sizeof pt);
    }
    f->writeInt32(r.meshes.Stored());
    for (int i = 0; i < r.meshes.iWritten; ++i) {
        f->writeInt32('S');
        f->writeInt32(r.chMeshKind);
        f->writeInt32(r.meshPoints.Stored());
        for (int k = 0; k < r.meshPoints.iWritten; ++k)
            f->writePoint3d(AcGePoint3d(k, 0, 0));
    }
    f->writeInt32(r.connectors.Stored());
    for (int i = 0; i < r.connectors.iWritten; ++i) {
        NyFitConnector connector;
        connector.dir = CVector(1, 0, 0);
        connector.widthDir = CVector(0, 1, 0);
        connector.depthDir = CVector(0, 0, 1);
        f->writeBytes(&connector, sizeof connector);
    }
    f->writeDouble(0.75);
    f->writeInt32(r.attributes.Stored());
    for (int i = 0; i < r.attributes.iWritten; ++i) {
        f->writeInt32(r.iVersion);
        f->writeInt32(2);
        f->writeString(u"SIZE");
        f->writeString(u"12");
        f->writeString(u"");
        f->writeInt32(i);
        f->writeBool(true);
        f->writeBool(false);
    }
    f->writeInt32(r.tags.Stored());
    for (int i = 0; i < r.tags.iWritten; ++i)
        WriteLabel(f, i);
    FitFrame frame;
    frame.pos = CVector(1, 2, 3);
    f->writeBytes(&frame, sizeof frame);
    f->writeInt32(r.iTagAFlag);
    if (r.iTagAFlag == 1)
        WriteLabel(f, 50);
    f->writeInt32(r.iTagBFlag);
    if (r.iTagBFlag == 1)
        WriteLabel(f, 60);
    f->writeString(u"OLD");
    f->writeString(u"four");
    f->writeSoftPointerId(AcDbObjectId::kNull);
    f->writeSoftPointerId(AcDbObjectId::kNull);
    for (int i = 3; i >= 0; --i) {
        const CVector vec(i, i, i);
        f->writeBytes(&vec, sizeof vec);
    }
    f->writeBool(false);
    f->writeInt32(6);
    f->writeString(u"five");
    f->writeSoftPointerId(AcDbObjectId::kNull);
    f->writeSoftPointerId(AcDbObjectId::kNull);
    f->writeInt32(r.links.Stored());
    for (int i = 0; i < r.links.iWritten; ++i)
        f->writeSoftPointerId(AcDbObjectId::kNull);
    const CVector ptBase(4, 5, 6);
    f->writeBytes(&ptBase, sizeof ptBase);
    for (int i = 0; i < 4; ++i)
        f->writeInt32(i);
    f->writeString(u"n");
    if (r.iVersion > 3) {
        const CVector aAxes[3] = {CVector(7, 0, 0), CVector(0, 7, 0), CVector(0, 0, 7)};
        for (const CVector& vec : aAxes)
            f->writeBytes(&vec, sizeof vec);
    }
    if (r.iVersion > 5) {
        f->writeString(u"one");
        f->writeString(u"two");
        f->writeString(u"three");
        f->writeBool(false);
    }
    if (r.iVersion > 6)
        f->writeInt32(77);
    return filer.buffer();
}

// A reader that already holds values, so that what a record leaves alone shows.
void Preset(SAGenFitting& fitting)
{
    // Each preset differs from what BuildOldRecord writes: axes of 9 against 7, "stale" against
    // the texts, true against false, 42 against 77. Equal values would hide whether a field was
    // read.
    fitting.m_vecAxisX = fitting.m_vecAxisY = fitting.m_vecAxisZ = CVector(9, 9, 9);
    for (int i = 1; i <= 5; ++i)
        fitting.m_strText[i] = "stale";
    fitting.m_bOpt2 = true;
    fitting.m_iSeq = 42;
}

void ExpectVector(const CVector& vec, const CVector& expected, const char* what)
{
    EXPECT_EQ(vec.x, expected.x) << what;
    EXPECT_EQ(vec.y, expected.y) << what;
    EXPECT_EQ(vec.z, expected.z) << what;
}

TEST(GenFittingOldRecords, EachVersionReadsWithItsRules)
{
    const CVector derived[3] = {CVector(0, -1, 0), CVector(-1, 0, 0), CVector(0, 0, 1)};
    const CVector stored[3] = {CVector(7, 0, 0), CVector(0, 7, 0), CVector(0, 0, 7)};
    const CVector kept[3] = {CVector(9, 9, 9), CVector(9, 9, 9), CVector(9, 9, 9)};
    struct Case {
        Adesk::Int32 iVersion;
        Adesk::Int32 iConnectors;
        const CVector* aExpectedAxes;
        bool bNewTexts; // texts 1 to 3 and m_bOpt2 are in the record
        bool bSeq;      // m_iSeq is in the record
    };
    const Case cases[] = {
        {1, 1, derived, false, false}, {3, 1, derived, false, false}, {3, 0, kept, false, false},
        {4, 1, stored, false, false},  {5, 1, stored, false, false},  {6, 1, stored, true, false},
        {7, 1, stored, true, true},    {8, 1, stored, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("version " + std::to_string(c.iVersion) + ", connectors " + std::to_string(c.iConnectors));
        OldRecord record;
        record.iVersion = c.iVersion;
        record.connectors = Counted{c.iConnectors};
        HostMemoryFiler filer;
        filer.setBuffer(BuildOldRecord(record));
        SAGenFitting fitting;
        Preset(fitting);
        ASSERT_EQ(fitting.dwgInFields(&filer), Acad::eOk) << filer.failure();
        EXPECT_TRUE(filer.atEnd());

        ExpectVector(fitting.m_vecAxisX, c.aExpectedAxes[0], "axis x");
        ExpectVector(fitting.m_vecAxisY, c.aExpectedAxes[1], "axis y");
        ExpectVector(fitting.m_vecAxisZ, c.aExpectedAxes[2], "axis z");
        for (int i = 1; i <= 3; ++i)
            EXPECT_EQ(fitting.m_strText[i], c.bNewTexts ? (i == 1   ? "one"
                                                           : i == 2 ? "two"
                                                                    : "three")
                                                        : "")
                << "text " << i;
        EXPECT_EQ(fitting.m_bOpt2, !c.bNewTexts);
        EXPECT_EQ(fitting.m_iSeq, c.bSeq ? 77 : 42);

        EXPECT_EQ(fitting.m_strText[4], "four");
        EXPECT_EQ(fitting.m_strText[5], "five");
        EXPECT_EQ(fitting.m_strFitName, "OLD");
        EXPECT_EQ(fitting.m_strNote, "n");
        EXPECT_EQ(fitting.m_dSize, 2.5);
        EXPECT_EQ(fitting.m_dSize2, 0.75);
        EXPECT_EQ(fitting.m_frame.pos.z, 3);
        EXPECT_EQ(fitting.m_iOpt, 6);
        EXPECT_EQ(fitting.m_iData[3], 3);
        EXPECT_EQ(fitting.m_vecP[0].x, 0);
        EXPECT_EQ(fitting.m_vecP[3].x, 3);
        ASSERT_EQ(fitting.m_data.outlinePoints.Entries(), 1);
        EXPECT_EQ(fitting.m_data.outlinePoints[0]->z, 0);
        EXPECT_EQ(fitting.m_data.connectors.Entries(), c.iConnectors);
        EXPECT_EQ(fitting.m_attribs.Entries(), 1);
        EXPECT_EQ(fitting.m_iTagCount, 1);
        ASSERT_NE(fitting.m_pTagA, nullptr);
        EXPECT_EQ(fitting.m_pTagA->labelKind, 50);
        EXPECT_EQ(fitting.m_pTagB, nullptr);
        EXPECT_EQ(fitting.m_aidLinks.length(), 1);
    }
}

// The reader's lists before a damaged record: each either as it was or as the record has it.
struct ListShape {
    int iVanes, iPoints, iMeshes, iConnectors;
    bool operator==(const ListShape& o) const
    {
        return iVanes == o.iVanes && iPoints == o.iPoints && iMeshes == o.iMeshes && iConnectors == o.iConnectors;
    }
};

ListShape ShapeOf(const SAGenFitting& fitting)
{
    const GenFitData& d = fitting.m_data;
    // The order follows the declaration of ListShape. All four are int, so the compiler would not
    // notice a swap.
    return {d.vanes.Entries(), d.outlinePoints.Entries(), d.meshes.Entries(), d.connectors.Entries()};
}

// Reads `bytes` into a fitting that holds the sample and checks that the failure is reported,
// that the lists are whole, and that nothing of the module heap is left behind. `expected`
// eOk stands for any failure of the filer's own.
void ExpectDamagedRecordRejected(const std::vector<Adesk::UInt8>& bytes, const ListShape& recordShape,
                                 Acad::ErrorStatus expected = Acad::eOk)
{
    AcDbDatabase db;
    const std::vector<AcDbObjectId> aidLinks = AddLinkTargets(db);
    NarrowToWide("warm the conversion buffer");
    const long iBlocksBefore = HeapBlocksInUse();
    {
        SAGenFitting fitting;
        FillSampleFitting(fitting, aidLinks);
        const ListShape heldShape = ShapeOf(fitting);
        const int iHeldAttributes = fitting.m_attribs.Entries();
        HostMemoryFiler filer(&db);
        filer.setBuffer(bytes);
        const Acad::ErrorStatus es = fitting.dwgInFields(&filer);
        EXPECT_NE(es, Acad::eOk);
        if (expected == Acad::eMakeMeProxy) {
            EXPECT_EQ(es, expected);
        } else {
            EXPECT_EQ(es, filer.filerStatus()) << "the failure is reported through the filer";
            if (expected != Acad::eOk) {
                EXPECT_EQ(es, expected);
            }
        }
        const ListShape shape = ShapeOf(fitting);
        EXPECT_TRUE(shape == heldShape || shape == recordShape) << "half-built geometry";
        EXPECT_TRUE(fitting.m_attribs.Entries() == iHeldAttributes || fitting.m_attribs.Entries() == 1)
            << "half-built attributes";
        EXPECT_GE(fitting.m_iTagCount, 0);
        EXPECT_LE(fitting.m_iTagCount, SAGenFitting::kMaxTags);
    }
    EXPECT_EQ(HeapBlocksInUse(), iBlocksBefore) << "module heap blocks left behind";
}

TEST(GenFittingOldRecords, DamagedCountsMeshesAndVersionsAreRejected)
{
    struct Case {
        const char* name;
        void (*damage)(OldRecord&);
        Acad::ErrorStatus expected;
    };
    const Case cases[] = {
        {"21 tags", [](OldRecord& r) { r.tags = Counted{21}; }, kDamaged},
        {"negative tag count", [](OldRecord& r) { r.tags.iStored = -1; }, kDamaged},
        {"negative vanes", [](OldRecord& r) { r.vanes.iStored = -1; }, kDamaged},
        {"huge vanes", [](OldRecord& r) { r.vanes.iStored = kHuge; }, Acad::eOk},
        {"negative points", [](OldRecord& r) { r.points.iStored = -5; }, kDamaged},
        {"huge points", [](OldRecord& r) { r.points.iStored = kHuge; }, Acad::eOk},
        {"negative meshes", [](OldRecord& r) { r.meshes.iStored = -1; }, kDamaged},
        {"huge meshes", [](OldRecord& r) { r.meshes.iStored = kHuge; }, Acad::eOk},
        {"negative connectors", [](OldRecord& r) { r.connectors.iStored = -1; }, kDamaged},
        {"huge connectors", [](OldRecord& r) { r.connectors.iStored = kHuge; }, Acad::eOk},
        {"negative attributes", [](OldRecord& r) { r.attributes.iStored = -1; }, kDamaged},
        {"huge attributes", [](OldRecord& r) { r.attributes.iStored = kHuge; }, Acad::eOk},
        {"negative links", [](OldRecord& r) { r.links.iStored = -1; }, kDamaged},
        {"huge links", [](OldRecord& r) { r.links.iStored = kHuge; }, Acad::eOk},
        {"negative mesh points",
         [](OldRecord& r) {
             r.meshPoints = Counted{0, -2};
         },
         kDamaged},
        {"huge mesh points", [](OldRecord& r) { r.meshPoints.iStored = kHuge - 1; }, Acad::eOk},
        {"version 0", [](OldRecord& r) { r.iVersion = 0; }, kDamaged},
        {"negative version", [](OldRecord& r) { r.iVersion = -3; }, kDamaged},
        {"newer version", [](OldRecord& r) { r.iVersion = 9; }, Acad::eMakeMeProxy},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OldRecord record;
        c.damage(record);
        ExpectDamagedRecordRejected(BuildOldRecord(record), ListShape{1, 1, 1, 1}, c.expected);
    }
}

// The table holds twenty labels: a larger count is refused before any label is read, so no
// entry of the table is touched and the record is kept whole by the host.
TEST(GenFittingOldRecords, TagCountAboveTheTableIsRefusedBeforeAnyLabel)
{
    OldRecord record;
    record.tags = Counted{21};
    HostMemoryFiler filer;
    filer.setBuffer(BuildOldRecord(record));
    SAGenFitting fitting;
    fitting.m_iTagCount = 2;
    fitting.m_aTags[0].labelKind = 5;
    EXPECT_EQ(fitting.dwgInFields(&filer), kDamaged);
    EXPECT_EQ(fitting.m_iTagCount, 0);
    EXPECT_EQ(fitting.m_aTags[0].labelKind, 5);
    EXPECT_EQ(fitting.m_data.meshes.Entries(), 0) << "the geometry read before is not taken";
}

// SetSize takes any count, so the writer can store an odd one for a strip as well as for a
// polygon; the reader keeps it rather than refusing a record it wrote itself.
TEST(GenFittingOldRecords, MeshWithAnOddPointCountIsAccepted)
{
    for (const char chKind : {'P', 'M'}) {
        SCOPED_TRACE(std::string("kind ") + chKind);
        OldRecord record;
        record.chMeshKind = chKind;
        record.meshPoints = Counted{3};
        HostMemoryFiler filer;
        filer.setBuffer(BuildOldRecord(record));
        SAGenFitting fitting;
        ASSERT_EQ(fitting.dwgInFields(&filer), Acad::eOk) << filer.failure();
        ASSERT_EQ(fitting.m_data.meshes.Entries(), 1);
        EXPECT_EQ(fitting.m_data.meshes[0]->count, 3);
        EXPECT_EQ(fitting.m_data.meshes[0]->kind, chKind);
    }
}

TEST(GenFittingOldRecords, TagFlagsOtherThanOneLeaveNoLabel)
{
    OldRecord record;
    record.iTagAFlag = 2;
    record.iTagBFlag = -1;
    HostMemoryFiler filer;
    filer.setBuffer(BuildOldRecord(record));
    SAGenFitting fitting;
    fitting.m_pTagA = new SATagLabel;
    ASSERT_EQ(fitting.dwgInFields(&filer), Acad::eOk) << filer.failure();
    EXPECT_EQ(fitting.m_pTagA, nullptr);
    EXPECT_EQ(fitting.m_pTagB, nullptr);
}

TEST(GenFittingOldRecords, RecordCutAfterAnyItemIsRejected)
{
    AcDbDatabase db;
    const std::vector<AcDbObjectId> aidLinks = AddLinkTargets(db);
    SAGenFitting written;
    FillSampleFitting(written, aidLinks);
    HostMemoryFiler filer(&db);
    ASSERT_EQ(written.dwgOutFields(&filer), Acad::eOk);
    const std::vector<Adesk::UInt8>& full = filer.buffer();
    const ListShape recordShape{2, 3, 2, 2};
    const std::size_t nItems = ForEachCutBeforeAnItem(
        full, [&](const std::vector<Adesk::UInt8>& cut) { ExpectDamagedRecordRejected(cut, recordShape); });
    EXPECT_GT(nItems, 100u);
}

} // namespace
