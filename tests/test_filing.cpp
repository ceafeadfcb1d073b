// Tests of the shared filing helpers: texts through NyString, trusted counts, damage marks.
#include <gtest/gtest.h>

#include "core/filing.h"
#include "core/itemfiler.h"
#include "db/dbtaggedfiler.h"

namespace {

TEST(Filing, TextsRoundTripAndAFailedReadLeavesTheTextEmpty)
{
    HostMemoryFiler filer;
    DwgWriteString(&filer, NyString("Gr\xfc\xdf"
                                    "e")); // code-page characters
    DwgWriteString(&filer, NyString());
    filer.writeInt32(5);
    filer.rewind();

    NyString strRead("stale");
    EXPECT_EQ(DwgReadString(&filer, strRead), Acad::eOk);
    EXPECT_EQ(strRead, "Gr\xfc\xdf"
                       "e");
    EXPECT_EQ(DwgReadString(&filer, strRead), Acad::eOk);
    EXPECT_EQ(strRead, "");
    strRead = "stale";
    EXPECT_NE(DwgReadString(&filer, strRead), Acad::eOk) << "an integer is not a text";
    EXPECT_EQ(strRead, "");
}

TEST(Filing, CountsOutsideTheirRangeMarkTheRecordDamaged)
{
    struct Case {
        Adesk::Int32 iStored;
        Adesk::Int32 iMax;
        bool bAccepted;
    };
    const Case cases[] = {{0, 20, true},
                          {20, 20, true},
                          {21, 20, false},
                          {-1, 20, false},
                          {0x7FFFFFFF, 0x7FFFFFFF, true},
                          {-0x7FFFFFFF - 1, 5, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.iStored);
        HostMemoryFiler filer;
        filer.writeInt32(c.iStored);
        filer.rewind();
        Adesk::Int32 iCount = -99;
        const Acad::ErrorStatus es = DwgReadCount(&filer, iCount, c.iMax);
        EXPECT_EQ(es == Acad::eOk, c.bAccepted);
        EXPECT_EQ(iCount, c.bAccepted ? c.iStored : 0);
        EXPECT_EQ(filer.filerStatus(), c.bAccepted ? Acad::eOk : Acad::eDwgObjectImproperlyRead);
    }
}

TEST(Filing, TheFirstFailureOfAFilerIsKept)
{
    HostMemoryFiler filer;
    filer.setFilerStatus(Acad::eEndOfFile);
    EXPECT_EQ(DwgMarkDamaged(&filer), Acad::eEndOfFile);
    HostMemoryFiler empty;
    Adesk::Int32 iCount = 3;
    EXPECT_NE(DwgReadCount(&empty, iCount), Acad::eOk) << "nothing to read";
    EXPECT_EQ(iCount, 0);
}

// The module's own item filer gives back what was written, in order, and fails like the host's
// filers: another kind of item is improperly read, past the last one is the end of the file, and
// every read after a failure gives zero.
TEST(ItemFiler, ReadsBackWhatWasWrittenAndFailsOnAnotherKindOrPastTheEnd)
{
    NyItemFiler filer(nullptr);
    filer.writeInt32(-7);
    filer.writeString(u"Gr\u00fc\u00dfe");
    filer.writeDouble(2.5);
    const Adesk::UInt8 block[3] = {1, 2, 3};
    filer.writeBytes(block, sizeof block);
    filer.writePoint3d(AcGePoint3d(1, 2, 3));
    filer.writeBool(true);

    Adesk::Int32 iValue = 0;
    EXPECT_EQ(filer.readInt32(&iValue), Acad::eOk);
    EXPECT_EQ(iValue, -7);
    NyString strText;
    EXPECT_EQ(DwgReadString(&filer, strText), Acad::eOk) << "a text on the host's heap, freed by acdbFree";
    EXPECT_EQ(strText, "Gr\xfc\xdf"
                       "e");
    double dValue = 0;
    EXPECT_EQ(filer.readDouble(&dValue), Acad::eOk);
    EXPECT_EQ(dValue, 2.5);
    Adesk::UInt8 wrongSize[2] = {9, 9};
    EXPECT_EQ(filer.readBytes(wrongSize, sizeof wrongSize), Acad::eDwgObjectImproperlyRead)
        << "a block of another size";
    EXPECT_EQ(wrongSize[0], 0);

    NyItemFiler kinds(nullptr);
    kinds.writePoint3d(AcGePoint3d(1, 2, 3));
    AcGeVector3d vec(5, 5, 5);
    EXPECT_EQ(kinds.readVector3d(&vec), Acad::eDwgObjectImproperlyRead) << "a point is no vector";
    EXPECT_TRUE(vec.isEqualTo(AcGeVector3d(0, 0, 0)));
    EXPECT_EQ(kinds.readInt32(&iValue), Acad::eDwgObjectImproperlyRead) << "the first failure stays";
    EXPECT_EQ(iValue, 0);

    NyItemFiler empty(nullptr);
    bool bValue = true;
    EXPECT_EQ(empty.readBool(&bValue), Acad::eEndOfFile);
    EXPECT_FALSE(bValue);
    EXPECT_EQ(DwgMarkDamaged(&empty), Acad::eEndOfFile) << "marking keeps the first failure";
    NyItemFiler fresh(nullptr);
    EXPECT_EQ(DwgMarkDamaged(&fresh), Acad::eDwgObjectImproperlyRead);
}

} // namespace
