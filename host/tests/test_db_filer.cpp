// The tagged record filer: round trips of every item type, and reads that go wrong.
#include <gtest/gtest.h>

#include <cstring>

#include "db/dbdatabase.h"
#include "db/dbtaggedfiler.h"

namespace {

TEST(DbFiler, EveryItemTypeRoundTripsWithItsTag)
{
    AcDbDatabase db;
    HostMemoryFiler out(&db);
    const Adesk::UInt8 block[5] = {1, 2, 3, 4, 5};
    out.writeInt8(-5);
    out.writeInt16(-300);
    out.writeInt32(-70000);
    out.writeInt64(-5000000000LL);
    out.writeUInt8(250);
    out.writeUInt16(65000);
    out.writeUInt32(4000000000u);
    out.writeUInt64(18000000000000000000ull);
    out.writeBool(true);
    out.writeDouble(-2.5);
    out.writeString(u"Kan\u00e4l");
    out.writeBytes(block, sizeof block);
    out.writeAcDbHandle(AcDbHandle(0x2A));
    out.writeSoftPointerId(db.modelSpaceId());
    out.writeHardPointerId(db.blockTableId());
    out.writeSoftOwnershipId(AcDbObjectId::kNull);
    out.writeHardOwnershipId(db.namedObjectsDictionaryId());
    out.writePoint2d(AcGePoint2d(1, 2));
    out.writePoint3d(AcGePoint3d(1, 2, 3));
    out.writeVector3d(AcGeVector3d(0, 0, 1));

    std::vector<HostFilerItem> items;
    const HostReadFailure split = hostDecodeTaggedRecord(out.buffer(), items);
    ASSERT_TRUE(split.ok()) << split.placedText();
    ASSERT_EQ(items.size(), 20u);
    for (std::size_t i = 0; i < items.size(); ++i)
        EXPECT_EQ(items[i].type, static_cast<AcDb::FilerItemType>(i + 1)) << i;
    EXPECT_EQ(items[10].payload.size(), 4u + 5u * 2u); // count + UTF-16 code units

    HostMemoryFiler in(&db);
    in.setBuffer(out.buffer());
    Adesk::Int8 i8;
    Adesk::Int16 i16;
    Adesk::Int32 i32;
    Adesk::Int64 i64;
    Adesk::UInt8 u8;
    Adesk::UInt16 u16;
    Adesk::UInt32 u32;
    Adesk::UInt64 u64;
    bool b;
    double d;
    ACHAR* s = nullptr;
    Adesk::UInt8 got[5];
    AcDbHandle h;
    AcDbObjectId id1, id2, id3, id4;
    AcGePoint2d p2;
    AcGePoint3d p3;
    AcGeVector3d v3;
    in.readInt8(&i8);
    in.readInt16(&i16);
    in.readInt32(&i32);
    in.readInt64(&i64);
    in.readUInt8(&u8);
    in.readUInt16(&u16);
    in.readUInt32(&u32);
    in.readUInt64(&u64);
    in.readBool(&b);
    in.readDouble(&d);
    in.readString(&s);
    in.readBytes(got, sizeof got);
    in.readAcDbHandle(&h);
    in.readSoftPointerId(&id1);
    in.readHardPointerId(&id2);
    in.readSoftOwnershipId(&id3);
    in.readHardOwnershipId(&id4);
    in.readPoint2d(&p2);
    in.readPoint3d(&p3);
    in.readVector3d(&v3);
    ASSERT_EQ(in.filerStatus(), Acad::eOk) << in.failure();
    EXPECT_TRUE(in.atEnd());
    EXPECT_EQ(i8, -5);
    EXPECT_EQ(i16, -300);
    EXPECT_EQ(i32, -70000);
    EXPECT_EQ(i64, -5000000000LL);
    EXPECT_EQ(u8, 250);
    EXPECT_EQ(u16, 65000);
    EXPECT_EQ(u32, 4000000000u);
    EXPECT_EQ(u64, 18000000000000000000ull);
    EXPECT_TRUE(b);
    EXPECT_EQ(d, -2.5);
    EXPECT_EQ(std::u16string(s), u"Kan\u00e4l");
    acdbFree(s);
    EXPECT_EQ(std::memcmp(got, block, sizeof block), 0);
    EXPECT_EQ(h.value(), 0x2Au);
    EXPECT_EQ(id1, db.modelSpaceId());
    EXPECT_EQ(id2, db.blockTableId());
    EXPECT_TRUE(id3.isNull());
    EXPECT_EQ(id4, db.namedObjectsDictionaryId());
    EXPECT_EQ(p2, AcGePoint2d(1, 2));
    EXPECT_EQ(p3, AcGePoint3d(1, 2, 3));
    EXPECT_EQ(v3, AcGeVector3d(0, 0, 1));
}

TEST(DbFiler, ItemLayoutIsTagThenLittleEndianPayload)
{
    HostMemoryFiler f;
    f.writeInt32(0x01020304);
    f.writeString(u"A");
    const std::vector<Adesk::UInt8> expected = {AcDb::kItemInt32, 4, 3, 2, 1, AcDb::kItemString, 1, 0, 0, 0, 'A', 0};
    EXPECT_EQ(f.buffer(), expected);
}

// Each bad read: the status, the failure text, a zero value, and every later read failing too.
struct BadRead {
    const char* name;
    void (*write)(HostMemoryFiler&);
    Acad::ErrorStatus status;
    const char* failure;
};

const BadRead kBadReads[] = {
    {"wrong type",
     [](HostMemoryFiler& f) {
         f.writeDouble(1.5);
         f.writeInt32(42);
     },
     Acad::eDwgObjectImproperlyRead, "item 0 (int32): found double"},
    {"past the end", [](HostMemoryFiler&) {}, Acad::eEndOfFile, "item 0 (int32): past the end of the record"},
    {"cut payload",
     [](HostMemoryFiler& f) {
         f.setBuffer({AcDb::kItemInt32, 7, 0});
     },
     Acad::eEndOfFile, "item 0 (int32): cut off (4 bytes needed, 2 left)"},
    {"unknown tag",
     [](HostMemoryFiler& f) {
         f.setBuffer({99, 0, 0, 0, 0, AcDb::kItemInt32, 42, 0, 0, 0});
     },
     Acad::eDwgObjectImproperlyRead, "item 0 (int32): found unknown tag 99"},
};

TEST(DbFiler, BadReadsFailWithZeroValuesAndStayFailed)
{
    for (const BadRead& c : kBadReads) {
        SCOPED_TRACE(c.name);
        HostMemoryFiler f;
        c.write(f); // where a good item follows the bad one, it is not read any more
        f.rewind();
        Adesk::Int32 v = 99;
        EXPECT_EQ(f.readInt32(&v), c.status);
        EXPECT_EQ(v, 0);
        EXPECT_EQ(f.failure(), c.failure);
        Adesk::Int32 after = 99;
        EXPECT_EQ(f.readInt32(&after), c.status);
        EXPECT_EQ(after, 0);
        EXPECT_EQ(f.failure(), c.failure); // the first failure is the one reported
    }
}

TEST(DbFiler, StringWithCountPastTheRecordFailsWithoutAllocating)
{
    HostMemoryFiler f;
    f.setBuffer({AcDb::kItemString, 0xFF, 0xFF, 0xFF, 0x7F, 'A', 0});
    ACHAR* s = reinterpret_cast<ACHAR*>(1);
    EXPECT_EQ(f.readString(&s), Acad::eEndOfFile);
    EXPECT_EQ(s, nullptr);
    EXPECT_NE(f.failure().find("item 0 (string): cut off"), std::string::npos) << f.failure();
}

TEST(DbFiler, ByteBlockOfAnotherSizeIsAnError)
{
    HostMemoryFiler f;
    const Adesk::UInt8 four[4] = {1, 2, 3, 4};
    f.writeBytes(four, 4);
    f.rewind();
    Adesk::UInt8 eight[8] = {9, 9, 9, 9, 9, 9, 9, 9};
    EXPECT_EQ(f.readBytes(eight, sizeof eight), Acad::eDwgObjectImproperlyRead);
    EXPECT_EQ(f.failure(), "item 0 (bytes): holds 4 bytes, 8 wanted");
    for (Adesk::UInt8 b : eight)
        EXPECT_EQ(b, 0);
}

TEST(DbFiler, BoolOtherThanZeroOrOneIsDamage)
{
    HostMemoryFiler f;
    f.setBuffer({AcDb::kItemBool, 2});
    bool b = true;
    EXPECT_EQ(f.readBool(&b), Acad::eDwgObjectImproperlyRead);
    EXPECT_FALSE(b);
}

// Marking a record damaged: the reason, when given, becomes the failure's detail at the item the
// reader had reached; a failure seen first is kept whatever is marked after it.
TEST(DbFiler, MarkingDamageKeepsTheReasonAndTheFirstFailure)
{
    struct Case {
        const char* name;
        void (*before)(HostMemoryFiler&);
        const char* reason;
        Acad::ErrorStatus status;
        AcDb::ProblemCode code;
        const char* failure;
    };
    const Case cases[] = {
        {"with a reason",
         [](HostMemoryFiler& f) {
             Adesk::Int32 v;
             f.readInt32(&v);
         },
         "radius below zero", Acad::eDwgObjectImproperlyRead, AcDb::kProblemDamagedRecord, "item 1: radius below zero"},
        {"without a reason",
         [](HostMemoryFiler& f) {
             Adesk::Int32 v;
             f.readInt32(&v);
         },
         nullptr, Acad::eDwgObjectImproperlyRead, AcDb::kProblemNone, ""},
        {"after a failed read",
         [](HostMemoryFiler& f) {
             double d;
             f.readDouble(&d);
         },
         "radius below zero", Acad::eDwgObjectImproperlyRead, AcDb::kProblemDamagedRecord,
         "item 0 (double): found int32"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HostMemoryFiler f;
        f.writeInt32(1);
        f.writeInt32(2);
        f.rewind();
        c.before(f);
        EXPECT_EQ(hostMarkDamaged(&f, c.reason), c.status);
        EXPECT_EQ(f.readFailure().code, c.code);
        EXPECT_EQ(f.failure(), c.failure);
    }
}

// What a reader may still take: the bytes left after the read position, the same whether the
// filer owns its bytes or reads them where they lie.
TEST(DbFiler, BytesLeftFollowTheReadPosition)
{
    HostMemoryFiler out;
    out.writeInt32(7);
    out.writeDouble(1.5);
    const std::vector<Adesk::UInt8> bytes = out.buffer();
    HostMemoryFiler owned;
    owned.setBuffer(bytes);
    HostMemoryFiler viewing;
    viewing.setView(bytes.data(), bytes.size());
    for (HostMemoryFiler* f : {&owned, &viewing}) {
        EXPECT_EQ(hostFilerBytesLeft(f), 14u);
        Adesk::Int32 v = 0;
        f->readInt32(&v);
        EXPECT_EQ(v, 7);
        EXPECT_EQ(hostFilerBytesLeft(f), 9u);
        double d = 0.0;
        f->readDouble(&d);
        EXPECT_EQ(d, 1.5);
        EXPECT_EQ(hostFilerBytesLeft(f), 0u);
        EXPECT_TRUE(f->atEnd());
    }
}

TEST(DbFiler, ReadingAnUnknownHandleReservesAnEntry)
{
    AcDbDatabase db;
    HostMemoryFiler f(&db);
    f.setBuffer({AcDb::kItemSoftPointerId, 0x99, 0x09, 0, 0, 0, 0, 0, 0});
    AcDbObjectId id;
    ASSERT_EQ(f.readSoftPointerId(&id), Acad::eOk);
    EXPECT_EQ(id.handle().value(), 0x999u);
    EXPECT_FALSE(id.isValid()); // reserved: no object (yet)
    AcDbObject* obj = nullptr;
    EXPECT_EQ(acdbOpenAcDbObject(obj, id, AcDb::kForRead), Acad::eUnknownHandle);
    AcDbObjectId again;
    EXPECT_EQ(db.getAcDbObjectId(again, false, AcDbHandle(0x999)), Acad::eOk);
    EXPECT_EQ(again, id);
}

TEST(DbFiler, DecodeReportsWhereARecordIsDamaged)
{
    HostMemoryFiler f;
    f.writeInt32(1);
    f.writeString(u"abc");
    std::vector<Adesk::UInt8> bytes = f.buffer();
    bytes.resize(bytes.size() - 2);
    std::vector<HostFilerItem> items;
    const HostReadFailure split = hostDecodeTaggedRecord(bytes, items);
    EXPECT_EQ(split.code, AcDb::kProblemDamagedRecord);
    EXPECT_EQ(items.size(), 1u);
    EXPECT_EQ(split.placedText(), "item 1 at byte 5 (string): cut off (3 code units announced)");
}

} // namespace
