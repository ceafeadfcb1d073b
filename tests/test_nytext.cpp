// Tests of the tag text: what each display kind draws and answers, the bubble outlines, the
// leader and the bracket in inch and millimetre drawings, and its record.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "db/dbdict.h"
#include "db/dbtaggedfiler.h"
#include "drawing_file.h"
#include "drawunits_record.h"
#include "gi/girecord.h"
#include "hostapi/cadoptions.h"
#include "organise/drawingunits.h"
#include "organise/nytext.h"
#include "solid_drawing.h"

namespace {

const double kHalfPi = 1.5707963267948966;

// Saves the two bubble options of the global theCadOptions and puts them back, so tests may change
// them without affecting later ones.
class NyTextTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        NyText::rxInit();
        NyDrawingUnits::rxInit();
        m_iShape = theCadOptions.tagShape;
        m_dXScale = theCadOptions.tagTextXScale;
    }
    void TearDown() override
    {
        theCadOptions.tagShape = m_iShape;
        theCadOptions.tagTextXScale = m_dXScale;
    }

    int m_iShape = 0;
    double m_dXScale = 0.0;
};

// A middle-aligned tag of height 2 at (10, 5) on layer TAGS.
void MakeTag(NyText& text, Adesk::Int32 iKind, const ACHAR* pwszText, double dRotation = 0.0)
{
    text.displayKind = iKind;
    text.setTextString(pwszText);
    text.setHeight(2.0);
    text.setRotation(dRotation);
    // Left baseline text is placed by its position; the alignment point counts only for another
    // justification, so the middle mode is needed for (10, 5) to matter.
    text.setHorizontalMode(AcDb::kTextMid);
    text.setAlignmentPoint(AcGePoint3d(10, 5, 0));
    text.setLayer(ACRX_T("TAGS"));
}

struct Drawn {
    bool bResult;
    std::vector<HostPrimitive> primitives;
};

Drawn Draw(NyText& text)
{
    HostRecordingDraw draw;
    draw.beginEntity(3, text.layer(), -1);
    Drawn drawn;
    drawn.bResult = text.worldDraw(&draw);
    drawn.primitives = draw.takePrimitives();
    return drawn;
}

// Makes the working drawing millimetre-based; its file name keys the unit cache.
void MakeMillimetreDrawing(AcDbDatabase& db, const ACHAR* pwszFileName)
{
    db.setFileName(pwszFileName);
    AddGlobalUnits(db, 1);
    // GetUnitScale takes no drawing and answers for the working one, so db has to be that one. A
    // failing ASSERT here leaves only this helper, and the calling test goes on.
    ASSERT_EQ(GetUnitScale(), 25.4);
}

std::string KindsOf(const std::vector<HostPrimitive>& aPrims)
{
    std::string str;
    for (const HostPrimitive& prim : aPrims)
        str += "?LGMCAT"[prim.kind];
    return str;
}

// ---------------------------------------------------------------------------------------
// Display kinds

TEST_F(NyTextTest, EveryKindDrawsWhatItShouldAndAnswersItsResult)
{
    WorkingDrawing drawing;
    drawing.db().setFileName(u"tag-kinds.drw");
    struct Case {
        Adesk::Int32 iKind;
        const ACHAR* pwszText;
        bool bResult;
        const char* pszKinds; // L polyline, G polygon, T text
    };
    const Case cases[] = {
        {0, u"A1", true, "T"},    {0, u"TAG", true, ""},   {0, u"", true, ""},      {1, u"A1", false, "LT"},
        {1, u"tag", false, "LT"}, {1, u"TAG", false, ""},  {1, u"0", false, ""},    {1, u"", false, ""},
        {2, u"A1", false, ""},    {5, u"A1", true, "LGT"}, {5, u"TAG", true, "LG"}, {3, u"A1", true, "T"},
        {-7, u"00", true, "T"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << c.iKind << " text " << NyString(c.pwszText));
        NyText text;
        MakeTag(text, c.iKind, c.pwszText);
        const Drawn drawn = Draw(text);
        EXPECT_EQ(drawn.bResult, c.bResult);
        EXPECT_EQ(KindsOf(drawn.primitives), c.pszKinds);
    }
}

TEST_F(NyTextTest, PlainKindsDrawTheTextByLayer)
{
    WorkingDrawing drawing;
    NyText text;
    MakeTag(text, 0, u"S-12");
    const Drawn drawn = Draw(text);
    ASSERT_EQ(drawn.primitives.size(), 1u);
    EXPECT_EQ(drawn.primitives[0].color, 256);
    EXPECT_EQ(drawn.primitives[0].text, u"S-12");
    EXPECT_EQ(drawn.primitives[0].height, 2.0);

    MakeTag(text, 5, u"S-12");
    // The text comes last, after the leader and the arrowhead, so back() is the text.
    EXPECT_EQ(Draw(text).primitives.back().color, 3) << "kind 5 keeps the entity's colour";
}

TEST_F(NyTextTest, BracketOfFortyEightInInchAndMillimetreDrawings)
{
    struct Case {
        const char* name;
        bool bMillimetres;
        double dScale;
    };
    for (const Case& c : {Case{"inches", false, 1.0}, Case{"millimetres", true, 25.4}}) {
        SCOPED_TRACE(c.name);
        WorkingDrawing drawing;
        if (c.bMillimetres)
            MakeMillimetreDrawing(drawing.db(), u"bracket-mm.drw");
        else
            drawing.db().setFileName(u"bracket-in.drw");
        NyText text;
        MakeTag(text, 6, u"48");
        const Drawn drawn = Draw(text);
        EXPECT_TRUE(drawn.bResult);
        ASSERT_EQ(drawn.primitives.size(), 28u) << "fourteen bars and fourteen posts, no text";
        for (int i = 0; i < 14; ++i) {
            SCOPED_TRACE(i);
            const double d = 0.02 * (i + 1);
            const HostPrimitive& bar = drawn.primitives[2 * i];
            const HostPrimitive& post = drawn.primitives[2 * i + 1];
            ASSERT_EQ(bar.points.size(), 2u);
            ASSERT_EQ(post.points.size(), 2u);
            // Relative to the alignment point (10, 5).
            EXPECT_NEAR(bar.points[0].x - 10, -24 - 3 * c.dScale, 1e-9);
            EXPECT_NEAR(bar.points[1].x - 10, 24 + (3 + d) * c.dScale, 1e-9);
            EXPECT_NEAR(bar.points[0].y - 5, d * c.dScale, 1e-9);
            EXPECT_NEAR(bar.points[1].y - 5, d * c.dScale, 1e-9);
            EXPECT_TRUE(post.points[0].isEqualTo(bar.points[1]));
            EXPECT_NEAR(post.points[1].x, post.points[0].x, 1e-12);
            EXPECT_NEAR(post.points[1].y - 5, -2.0, 1e-12) << "down to the text height below";
            EXPECT_EQ(bar.layer, u"TAGS");
        }
        if (!c.bMillimetres) {
            EXPECT_NEAR(drawn.primitives[0].points[0].x - 10, -27.0, 1e-9);
            EXPECT_NEAR(drawn.primitives[0].points[1].x - 10, 27.02, 1e-9);
            EXPECT_NEAR(drawn.primitives[26].points[1].x - 10, 27.28, 1e-9);
        } else {
            EXPECT_NEAR(drawn.primitives[0].points[0].x - 10, -24 - 76.2, 1e-9);
            EXPECT_NEAR(drawn.primitives[2].points[0].y - drawn.primitives[0].points[0].y, 0.508, 1e-9);
        }
    }
}

TEST_F(NyTextTest, BracketOfATextThatIsNoNumberIsSixUnitsLong)
{
    WorkingDrawing drawing;
    drawing.db().setFileName(u"bracket-words.drw");
    for (const ACHAR* pwszText : {u"AB", u"", u"nan", u"inf", u"-infinity", u"1e999", u"+-4", u".", u"x48"}) {
        SCOPED_TRACE(NyString(pwszText));
        NyText text;
        MakeTag(text, 6, pwszText);
        const Drawn drawn = Draw(text);
        ASSERT_EQ(drawn.primitives.size(), 28u);
        EXPECT_NEAR(drawn.primitives[0].points[0].x - 10, -3.0, 1e-9);
        EXPECT_NEAR(drawn.primitives[0].points[1].x - 10, 3.02, 1e-9);
    }
}

// The bar is v + 6 long: only the decimal number at the start of the text counts.
TEST_F(NyTextTest, BracketReadsTheLeadingDecimalNumberOnly)
{
    WorkingDrawing drawing;
    drawing.db().setFileName(u"bracket-numbers.drw");
    struct Case {
        const ACHAR* pwszText;
        double dValue;
    };
    const Case cases[] = {
        {u"0x30", 0.0},      {u"0x1p5", 0.0},  {u"0X1A", 0.0}, {u"48mm", 48.0}, {u"  +48", 48.0},
        {u"\t-12.5", -12.5}, {u"2.5e1", 25.0}, {u"1e", 1.0},   {u".5", 0.5},    {u"3,5", 3.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(NyString(c.pwszText));
        NyText text;
        MakeTag(text, 6, c.pwszText);
        const Drawn drawn = Draw(text);
        ASSERT_EQ(drawn.primitives.size(), 28u);
        EXPECT_NEAR(drawn.primitives[0].points[0].x - 10, -c.dValue / 2 - 3.0, 1e-9);
        EXPECT_NEAR(drawn.primitives[0].points[1].x - 10, c.dValue / 2 + 3.02, 1e-9);
    }
}

TEST_F(NyTextTest, BracketFollowsTheTextsRotation)
{
    WorkingDrawing drawing;
    drawing.db().setFileName(u"bracket-turned.drw");
    NyText text;
    // Half of 10 plus the margin of 3 is 8, so the first bar runs from y = -3 to y = 13.02 at x =
    // 9.98.
    MakeTag(text, 6, u"10", kHalfPi);
    const Drawn drawn = Draw(text);
    ASSERT_EQ(drawn.primitives.size(), 28u);
    // The bar runs along the text (up the page); "over" the text is towards -x.
    EXPECT_NEAR(drawn.primitives[0].points[0].x, 10 - 0.02, 1e-9);
    EXPECT_NEAR(drawn.primitives[0].points[0].y, 5 - 8, 1e-9);
    EXPECT_NEAR(drawn.primitives[0].points[1].y, 5 + 8.02, 1e-9);
}

TEST_F(NyTextTest, LeaderArrowSitsAboveTheAlignmentPointScaledByTheUnits)
{
    struct Case {
        const char* name;
        bool bMillimetres;
        double dRotation;
        double dRise;
        double dArrow;
        AcGeVector3d vecUp;
    };
    const Case cases[] = {
        {"inches", false, 0.0, 4.5, 2.0, {0, 1, 0}},
        {"millimetres", true, 0.0, 114.3, 50.8, {0, 1, 0}},
        {"turned", false, kHalfPi, 4.5, 2.0, {-1, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WorkingDrawing drawing;
        if (c.bMillimetres)
            MakeMillimetreDrawing(drawing.db(), u"leader-mm.drw");
        else
            drawing.db().setFileName(u"leader-in.drw");
        NyText text;
        MakeTag(text, 5, u"SA", c.dRotation);
        const Drawn drawn = Draw(text);
        ASSERT_EQ(KindsOf(drawn.primitives), "LGT");
        const AcGePoint3d ptAlign(10, 5, 0);
        const HostPrimitive& line = drawn.primitives[0];
        ASSERT_EQ(line.points.size(), 2u);
        EXPECT_TRUE(line.points[0].isEqualTo(ptAlign + c.vecUp * c.dRise));
        EXPECT_TRUE(line.points[1].isEqualTo(ptAlign));
        const HostPrimitive& arrow = drawn.primitives[1];
        ASSERT_EQ(arrow.points.size(), 3u);
        EXPECT_TRUE(arrow.points[0].isEqualTo(line.points[0])) << "the arrowhead is at the first vertex";
        const AcGePoint3d ptBase = arrow.points[1] + (arrow.points[2] - arrow.points[1]) * 0.5;
        EXPECT_NEAR(ptBase.distanceTo(arrow.points[0]), c.dArrow, 1e-9);
        EXPECT_EQ(line.layer, u"TAGS");
        EXPECT_EQ(arrow.layer, u"TAGS");
    }
}

TEST_F(NyTextTest, LeaderIsOnTheTextsLayerWhateverTheDrawerHoldsInForce)
{
    WorkingDrawing drawing;
    drawing.db().setFileName(u"leader-layer.drw");
    NyText text;
    MakeTag(text, 5, u"SA");
    HostRecordingDraw draw; // traits left at layer "0"
    text.worldDraw(&draw);
    ASSERT_FALSE(draw.primitives().empty());
    EXPECT_EQ(draw.primitives()[0].layer, u"TAGS");
}

// ---------------------------------------------------------------------------------------
// Bubble outlines

struct Bounds {
    double dWidth;
    double dHeight;
};

// Extent of points about the alignment point (10, 5) along x and y.
Bounds BoundsOf(const std::vector<AcGePoint3d>& apt)
{
    double dMinX = 1e300, dMaxX = -1e300, dMinY = 1e300, dMaxY = -1e300;
    for (const AcGePoint3d& pt : apt) {
        dMinX = std::min(dMinX, pt.x);
        dMaxX = std::max(dMaxX, pt.x);
        dMinY = std::min(dMinY, pt.y);
        dMaxY = std::max(dMaxY, pt.y);
    }
    // The smallest and the largest value add up to twice the centre, so 20 stands for x = 10 and
    // the 10 below for y = 5.
    EXPECT_NEAR(dMinX + dMaxX, 20.0, 1e-9) << "centred on the alignment point";
    EXPECT_NEAR(dMinY + dMaxY, 10.0, 1e-9);
    return {dMaxX - dMinX, dMaxY - dMinY};
}

TEST_F(NyTextTest, EllipseBubbleIsAsHighAsTheTextAndSizedByItsMeasure)
{
    WorkingDrawing drawing;
    theCadOptions.tagShape = NyText::kEllipse;
    theCadOptions.tagTextXScale = 1.0;
    NyText text;
    MakeTag(text, 1, u"48");
    const Drawn drawn = Draw(text);
    ASSERT_EQ(KindsOf(drawn.primitives), "LT");
    const double dSize = 2.0 * 4.0 / 3.0 + 2 * 0.6 * 2.0; // h * 4/3 + w
    const Bounds bounds = BoundsOf(drawn.primitives[0].points);
    EXPECT_NEAR(bounds.dHeight / 2.0, 2.0, 1e-9) << "semi-minor axis = text height";
    EXPECT_NEAR(bounds.dWidth / 2.0, dSize * 7.0 / 8.0, 1e-9);
    EXPECT_EQ(drawn.primitives[0].layer, u"TAGS") << "drawn in the tag's own layer";
}

TEST_F(NyTextTest, SlotBubbleIsTwentySixSegmentsThenOnePolyline)
{
    WorkingDrawing drawing;
    theCadOptions.tagShape = NyText::kSlot;
    theCadOptions.tagTextXScale = 1.0;
    NyText text;
    MakeTag(text, 1, u"48");
    const Drawn drawn = Draw(text);
    ASSERT_EQ(drawn.primitives.size(), 28u);
    EXPECT_EQ(KindsOf(drawn.primitives), std::string(27, 'L') + "T");
    const HostPrimitive& outline = drawn.primitives[26];
    ASSERT_EQ(outline.points.size(), 27u);
    for (int i = 0; i < 26; ++i) {
        SCOPED_TRACE(i);
        const HostPrimitive& segment = drawn.primitives[i];
        ASSERT_EQ(segment.points.size(), 2u);
        EXPECT_TRUE(segment.points[0].isEqualTo(outline.points[i]));
        EXPECT_TRUE(segment.points[1].isEqualTo(outline.points[i + 1]));
    }
    EXPECT_TRUE(outline.points.front().isEqualTo(outline.points.back())) << "closed";
    const double dSize = 2.0 * 4.0 / 3.0 + 2 * 0.6 * 2.0;
    const Bounds bounds = BoundsOf(outline.points);
    EXPECT_NEAR(bounds.dHeight, 1.75 * 2.0, 1e-9);
    EXPECT_NEAR(bounds.dWidth, dSize, 1e-9);
    // The top edge ends mid-way and meets the right end at 75 degrees.
    const double dRadius = 1.75;
    EXPECT_TRUE(outline.points[1].isEqualTo(AcGePoint3d(10, 5 + dRadius, 0)));
    const double dAngle = 75.0 * std::atan(1.0) / 45.0;
    EXPECT_TRUE(outline.points[2].isEqualTo(
        AcGePoint3d(10 + dSize / 2 - dRadius + dRadius * std::cos(dAngle), 5 + dRadius * std::sin(dAngle), 0)));
}

TEST_F(NyTextTest, OtherShapesDrawACircleOfHalfTheSize)
{
    WorkingDrawing drawing;
    theCadOptions.tagShape = 1;
    theCadOptions.tagTextXScale = 0.0; // the module's default: the text measures nothing
    NyText text;
    MakeTag(text, 1, u"48");
    const Drawn drawn = Draw(text);
    ASSERT_EQ(KindsOf(drawn.primitives), "CT");
    EXPECT_TRUE(drawn.primitives[0].points[0].isEqualTo(AcGePoint3d(10, 5, 0)));
    EXPECT_NEAR(drawn.primitives[0].radius, 2.0 * 4.0 / 3.0 / 2.0, 1e-12);
}

// ---------------------------------------------------------------------------------------
// Frame, grips and record

TEST_F(NyTextTest, FrameIsTheAlignmentPointWithUpAcrossTheRotation)
{
    NyText text;
    MakeTag(text, 0, u"X", kHalfPi);
    AcGePoint3d ptOrigin;
    AcGeVector3d vecUp, vecNormal;
    text.GetTextFrame(ptOrigin, vecUp, vecNormal);
    EXPECT_TRUE(ptOrigin.isEqualTo(AcGePoint3d(10, 5, 0)));
    // The up direction is the y axis turned by the text's rotation: a quarter turn takes (0, 1, 0)
    // to (-1, 0, 0).
    EXPECT_TRUE(vecUp.isEqualTo(AcGeVector3d(-1, 0, 0)));
    EXPECT_TRUE(vecNormal.isEqualTo(AcGeVector3d::kZAxis));
}

TEST_F(NyTextTest, GripsAreTheTextsOwn)
{
    NyText text;
    MakeTag(text, 1, u"X");
    // The position differs from the alignment point so that the two grips can be told apart; the
    // position comes first, and the bubble kind adds no grip.
    text.setPosition(AcGePoint3d(1, 2, 0));
    AcGePoint3dArray aptGrips;
    AcDbIntArray aiModes, aiIds;
    ASSERT_EQ(text.getGripPoints(aptGrips, aiModes, aiIds), Acad::eOk);
    ASSERT_EQ(aptGrips.length(), 2);
    EXPECT_TRUE(aptGrips[0].isEqualTo(AcGePoint3d(1, 2, 0)));
    EXPECT_TRUE(aptGrips[1].isEqualTo(AcGePoint3d(10, 5, 0)));
}

TEST_F(NyTextTest, RecordRoundTripsThroughMemoryAndADrawingFile)
{
    AcDbDatabase db;
    auto* pTarget = new AcDbPoint(AcGePoint3d(1, 1, 1));
    const AcDbObjectId idTarget = ducttest::appendToModelSpace(db, pTarget);

    struct Case {
        Adesk::Int32 iExtra;
        Adesk::Int32 iKind;
        bool bLinked;
    };
    for (const Case& c : {Case{0, 0, false}, Case{-3, 6, true}, Case{77, 5, true}}) {
        SCOPED_TRACE(c.iKind);
        NyText written;
        MakeTag(written, c.iKind, u"R-7");
        written.extra = c.iExtra;
        if (c.bLinked)
            written.linkId = idTarget;
        HostMemoryFiler filer(&db);
        ASSERT_EQ(written.dwgOutFields(&filer), Acad::eOk);
        filer.rewind();
        NyText read;
        read.extra = 5;
        ASSERT_EQ(read.dwgInFields(&filer), Acad::eOk);
        EXPECT_TRUE(filer.atEnd());
        EXPECT_EQ(read.extra, c.iExtra);
        EXPECT_EQ(read.displayKind, c.iKind);
        EXPECT_EQ(read.linkId, c.bLinked ? idTarget : AcDbObjectId::kNull);
        EXPECT_EQ(std::u16string(read.textStringConst()), u"R-7");
        EXPECT_TRUE(read.alignmentPoint().isEqualTo(AcGePoint3d(10, 5, 0)));
    }

    auto* pText = new NyText;
    MakeTag(*pText, 6, u"48");
    pText->extra = 9;
    pText->linkId = idTarget;
    ducttest::appendToModelSpace(db, pText);
    DrawingFile file("nytext");
    HostFileReport report;
    std::unique_ptr<AcDbDatabase> reopened = file.SaveAndReopen(db, report);
    EXPECT_TRUE(report.problems.empty());
    EXPECT_EQ(report.proxyCount, 0);
    NyText* pRead = OpenOnly<NyText>(*reopened);
    ASSERT_NE(pRead, nullptr);
    EXPECT_EQ(pRead->extra, 9);
    EXPECT_EQ(pRead->displayKind, 6);
    EXPECT_EQ(pRead->linkId.objectClass(), AcDbPoint::desc());
    EXPECT_EQ(std::u16string(pRead->layer()), u"TAGS");
    pRead->close();
}

TEST_F(NyTextTest, RecordIsTheTextsThenVersionExtraKindAndLink)
{
    NyText text;
    MakeTag(text, 5, u"Q");
    text.extra = 4;
    HostMemoryFiler filer;
    text.dwgOutFields(&filer);
    filer.rewind();
    AcDbText base;
    ASSERT_EQ(base.AcDbText::dwgInFields(&filer), Acad::eOk);
    Adesk::Int32 iVersion = 0, iExtra = 0, iKind = 0;
    AcDbObjectId idLink;
    filer.readInt32(&iVersion);
    filer.readInt32(&iExtra);
    filer.readInt32(&iKind);
    filer.readSoftPointerId(&idLink);
    EXPECT_EQ(filer.filerStatus(), Acad::eOk);
    EXPECT_TRUE(filer.atEnd());
    EXPECT_EQ(iVersion, 8);
    EXPECT_EQ(iExtra, 4);
    EXPECT_EQ(iKind, 5);
}

TEST_F(NyTextTest, DamagedRecordIsReportedAndKeptAsAProxy)
{
    AcDbDatabase db;
    auto* pText = new MisfiledEntity<NyText>;
    MakeTag(*pText, 1, u"A");
    pText->m_write = CutRecordWriter<NyText>(1);
    ducttest::appendToModelSpace(db, pText);
    ExpectDamagedRecordKeptAsProxy(db, "nytext_damaged");

    NyText read;
    HostMemoryFiler filer;
    AcDbEntity base;
    base.AcDbEntity::dwgOutFields(&filer); // a text record without the text's own items
    filer.rewind();
    read.displayKind = 6;
    EXPECT_NE(read.dwgInFields(&filer), Acad::eOk);
    EXPECT_EQ(read.displayKind, 6) << "the base's failure stops the read";
}

} // namespace
