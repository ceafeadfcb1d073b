// Tests of nodes and tag labels: records, texts and transforms.
#include <gtest/gtest.h>

#include <cmath>

#include "db/dbdatabase.h"
#include "db/dbtaggedfiler.h"
#include "organise/node.h"
#include "organise/taglabel.h"
#include "slot_table.h"
#include "taglabel_check.h"

namespace {

// A quarter turn in radians. Its cosine as a double is not exactly zero, so turned points are
// compared with isEqualTo, which allows a tolerance.
const double kHalfPi = 1.5707963267948966;

TEST(SANode, RecordKeepsThePointAndTheLink)
{
    AcDbDatabase db;
    AcDbObjectId idTarget;
    AcDbPoint* pTarget = new AcDbPoint(AcGePoint3d(1, 1, 1));
    ASSERT_EQ(db.addAcDbObject(idTarget, pTarget), Acad::eOk);
    pTarget->close();

    struct Case {
        const char* name;
        bool bLinked;
    };
    for (const Case& c : {Case{"null link", false}, Case{"link", true}}) {
        SCOPED_TRACE(c.name);
        SANode written;
        written.setPosition(AcGePoint3d(4, 5, 6));
        if (c.bLinked)
            written.linkId = idTarget;
        HostMemoryFiler filer(&db);
        ASSERT_EQ(written.dwgOutFields(&filer), Acad::eOk);
        filer.rewind();
        SANode read;
        ASSERT_EQ(read.dwgInFields(&filer), Acad::eOk);
        EXPECT_TRUE(read.position().isEqualTo(AcGePoint3d(4, 5, 6)));
        EXPECT_EQ(read.linkId, c.bLinked ? idTarget : AcDbObjectId::kNull);
        EXPECT_TRUE(filer.atEnd());
    }
}

TEST(SANode, TruncatedRecordReportsTheFailure)
{
    SANode written;
    HostMemoryFiler filer;
    written.dwgOutFields(&filer);
    std::vector<Adesk::UInt8> bytes = filer.buffer();
    bytes.pop_back();
    HostMemoryFiler truncated;
    truncated.setBuffer(bytes);
    SANode read;
    EXPECT_NE(read.dwgInFields(&truncated), Acad::eOk);
}

TEST(SANode, TransformsAndDrawsLikeAPoint)
{
    SANode node;
    node.setPosition(AcGePoint3d(1, 0, 0));
    // A quarter turn about z through the origin carries (1, 0, 0) to (0, 1, 0).
    EXPECT_EQ(node.transformBy(AcGeMatrix3d::rotation(kHalfPi, AcGeVector3d::kZAxis)), Acad::eOk);
    EXPECT_TRUE(node.position().isEqualTo(AcGePoint3d(0, 1, 0)));
}

// The vectors, flags and value differ from the defaults checked in RecordRoundTrips, so a field
// that is skipped in reading shows up. text2 is empty on purpose.
SATagLabel& FillLabel(SATagLabel& label)
{
    label.normal.set(0, 1, 0);
    label.direction.set(0, 0, 1);
    label.position.set(7, 8, 9);
    label.labelKind = 3;
    label.text1 = "one";
    label.text2 = "";
    label.text3 = "three";
    label.text4 = "vier";
    label.flag1 = true;
    label.flag2 = false;
    label.labelValue = 0.125;
    return label;
}

TEST(SATagLabel, RecordRoundTrips)
{
    SATagLabel defaults;
    SATagLabel filled;
    FillLabel(filled);
    for (const SATagLabel* pWritten : {&defaults, &filled}) {
        HostMemoryFiler filer;
        ASSERT_EQ(pWritten->dwgOutFields(&filer), Acad::eOk);
        filer.rewind();
        SATagLabel read;
        read.text2 = "stale";
        ASSERT_EQ(read.dwgInFields(&filer), Acad::eOk);
        ExpectSameLabel(read, *pWritten);
        EXPECT_TRUE(filer.atEnd());
    }
    EXPECT_TRUE(defaults.normal.isEqualTo(AcGeVector3d(0, 0, 1)));
    EXPECT_TRUE(defaults.direction.isEqualTo(AcGeVector3d(1, 0, 0)));
    EXPECT_FALSE(defaults.flag1);
    EXPECT_TRUE(defaults.flag2);
    EXPECT_EQ(defaults.labelValue, 2.0);
}

TEST(SATagLabel, TruncatedRecordIsReportedToTheCaller)
{
    SATagLabel written;
    FillLabel(written);
    HostMemoryFiler filer;
    written.dwgOutFields(&filer);
    std::vector<Adesk::UInt8> bytes = filer.buffer();
    bytes.resize(bytes.size() - 4);
    HostMemoryFiler truncated;
    truncated.setBuffer(bytes);
    SATagLabel read;
    EXPECT_NE(read.dwgInFields(&truncated), Acad::eOk);
    EXPECT_NE(truncated.filerStatus(), Acad::eOk);
}

TEST(SATagLabel, SwapTextsExchangesThePairsAndIsItsOwnInverse)
{
    SATagLabel label;
    label.text1 = "A";
    label.text2 = "B";
    label.text3 = "C";
    label.text4 = "D";
    SATagLabel* pBase = &label;
    // The pairs change places while the order within each stays: 1 goes with 3 and 2 with 4.
    pBase->swapTexts();
    EXPECT_EQ(label.text1, "C");
    EXPECT_EQ(label.text2, "D");
    EXPECT_EQ(label.text3, "A");
    EXPECT_EQ(label.text4, "B");
    pBase->swapTexts();
    EXPECT_EQ(label.text1, "A");
    EXPECT_EQ(label.text2, "B");
    EXPECT_EQ(label.text3, "C");
    EXPECT_EQ(label.text4, "D");
}

// A virtual function declared first in a class derived from AcDbEntity lands right after the
// base's slots, which gives the index to compare with.
struct EntitySlotProbe : public AcDbEntity {
    virtual void FirstOwnSlot() {}
};

TEST(SATagLabel, SwapTextsIsTheFirstOwnSlot)
{
    // A new virtual function declared ahead of swapTexts would push it one slot further and fail
    // here, so it has to stay first.
    EXPECT_EQ(VtableIndex(&SATagLabel::swapTexts), VtableIndex(&EntitySlotProbe::FirstOwnSlot));
}

TEST(SATagLabel, TransformMovesPositionAndTurnsTheVectors)
{
    SATagLabel moved;
    moved.position.set(1, 0, 0);
    // A translation moves the position but must leave direction and normal alone.
    EXPECT_EQ(moved.transformBy(AcGeMatrix3d::translation(AcGeVector3d(0, 0, 5))), Acad::eOk);
    EXPECT_TRUE(moved.position.isEqualTo(AcGePoint3d(1, 0, 5)));
    EXPECT_TRUE(moved.direction.isEqualTo(AcGeVector3d(1, 0, 0)));
    EXPECT_TRUE(moved.normal.isEqualTo(AcGeVector3d(0, 0, 1)));

    SATagLabel turned;
    turned.position.set(1, 0, 0);
    // Turning about x leaves the position and direction, which lie along x, and takes the normal
    // from z to -y. The second turn builds on this one: x goes to y, and the normal from -y to x.
    turned.transformBy(AcGeMatrix3d::rotation(kHalfPi, AcGeVector3d::kXAxis));
    EXPECT_TRUE(turned.position.isEqualTo(AcGePoint3d(1, 0, 0)));
    EXPECT_TRUE(turned.direction.isEqualTo(AcGeVector3d(1, 0, 0)));
    EXPECT_TRUE(turned.normal.isEqualTo(AcGeVector3d(0, -1, 0)));
    turned.transformBy(AcGeMatrix3d::rotation(kHalfPi, AcGeVector3d::kZAxis));
    EXPECT_TRUE(turned.position.isEqualTo(AcGePoint3d(0, 1, 0)));
    EXPECT_TRUE(turned.direction.isEqualTo(AcGeVector3d(0, 1, 0)));
    EXPECT_TRUE(turned.normal.isEqualTo(AcGeVector3d(1, 0, 0)));
}

TEST(SATagLabel, DrawsNothing)
{
    SATagLabel label;
    // The label must answer without using its argument, which is null here.
    EXPECT_FALSE(label.worldDraw(nullptr));
}

} // namespace
