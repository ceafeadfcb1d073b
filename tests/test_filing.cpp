// Tests of the shared filing helpers: texts through NyString, trusted counts, damage marks.
#include <gtest/gtest.h>

#include "core/filing.h"
#include "db/dbtaggedfiler.h"

namespace {

TEST(Filing, TextsRoundTripAndAFailedReadLeavesTheTextEmpty)
{
    AcDbMemoryFiler filer;
    // The literal is split before the e because a hex escape takes in every hex digit that
    // follows, and "\xdfe" would be read as one character.
    DwgWriteString(&filer, NyString("Gr\xfc\xdf" "e"));   // code-page characters
    DwgWriteString(&filer, NyString());
    // An integer follows the two texts, which makes the third read meet an item of the wrong kind.
    filer.writeInt32(5);
    filer.rewind();

    NyString strRead("stale");
    EXPECT_EQ(DwgReadString(&filer, strRead), Acad::eOk);
    EXPECT_EQ(strRead, "Gr\xfc\xdf" "e");
    // The variable still holds the first text here, so an empty text must replace what was there.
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
    // The limit itself is allowed: 20 of 20 passes and 21 does not. The lowest 32-bit value is
    // written as a subtraction because its digits alone do not fit a signed int.
    const Case cases[] = {{0, 20, true},   {20, 20, true},  {21, 20, false},
                          {-1, 20, false}, {0x7FFFFFFF, 0x7FFFFFFF, true}, {-0x7FFFFFFF - 1, 5, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.iStored);
        AcDbMemoryFiler filer;
        filer.writeInt32(c.iStored);
        filer.rewind();
        // -99 is neither a stored value nor 0, so a count left unwritten would show in each case.
        Adesk::Int32 iCount = -99;
        const Acad::ErrorStatus es = DwgReadCount(&filer, iCount, c.iMax);
        EXPECT_EQ(es == Acad::eOk, c.bAccepted);
        EXPECT_EQ(iCount, c.bAccepted ? c.iStored : 0);
        EXPECT_EQ(filer.filerStatus(), c.bAccepted ? Acad::eOk : Acad::eDwgObjectImproperlyRead);
    }
}

TEST(Filing, TheFirstFailureOfAFilerIsKept)
{
    AcDbMemoryFiler filer;
    // An earlier failure is set by hand. Marking the record as damaged must then return that one
    // and not its own status.
    filer.setFilerStatus(Acad::eEndOfFile);
    EXPECT_EQ(DwgMarkDamaged(&filer), Acad::eEndOfFile);
    AcDbMemoryFiler empty;
    Adesk::Int32 iCount = 3;
    EXPECT_NE(DwgReadCount(&empty, iCount), Acad::eOk) << "nothing to read";
    EXPECT_EQ(iCount, 0);
}

} // namespace
