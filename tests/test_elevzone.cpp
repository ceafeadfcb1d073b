// Tests of the elevation zone's record, listing and the operations it leaves to the host's
// polyline: through a drawing file with and without its class, record versions, grips.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "drawing_file.h"
#include "elevzone_sample.h"
#include "genfitting_views.h"
#include "gi/girecord.h"
#include "solid_drawing.h"

namespace {

// Each test gets its own fixture, so zones added to the drawing in one test are absent from the
// next. SetUp runs before a test builds a zone, because a custom class has to be registered before
// its objects can be filed and read back as that class.
class ElevZoneTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Registration comes first: the hierarchy build links the classes registered up to that
        // point, so a zone class registered after it would be left out of run-time type checks and
        // casts.
        NyElevZone::rxInit();
        acrxBuildClassHierarchy();
    }
    WorkingDrawing m_drawing;
};

TEST_F(ElevZoneTest, OutlineAndHeightComeBackFromADrawingFileAndCarriedValuesDoNot)
{
    NyElevZone* pZone = NewZoneWithArc();
    pZone->point = AcGePoint3d(1, 2, 3);
    pZone->flag = true;
    pZone->setLayer(ACRX_T("ZONES"));
    const std::vector<AcGePoint3d> corners = SnapsOf(*pZone, AcDb::kOsModeEnd);
    m_drawing.Add(pZone);

    DrawingFile file("zone");
    HostFileReport report;
    std::unique_ptr<AcDbDatabase> reopened = file.SaveAndReopen(m_drawing.db(), report);
    EXPECT_TRUE(report.problems.empty());
    EXPECT_EQ(report.proxyCount, 0);
    const std::string first = ducttest::fileBytes(file.path());
    NyElevZone* pRead = OpenOnly<NyElevZone>(*reopened);
    ASSERT_NE(pRead, nullptr);
    EXPECT_EQ(pRead->height, 6.0);
    EXPECT_EQ(pRead->numVerts(), 4u);
    EXPECT_TRUE(pRead->isClosed());
    EXPECT_EQ(pRead->elevation(), 2.0);
    double dBulge = 0.0;
    pRead->getBulgeAt(1, dBulge);
    EXPECT_EQ(dBulge, 0.5);
    EXPECT_EQ(std::u16string(pRead->layer()), u"ZONES");
    ExpectSamePoints(SnapsOf(*pRead, AcDb::kOsModeEnd), corners, "the same wall corners");
    EXPECT_EQ(pRead->point, AcGePoint3d::kOrigin) << "not filed";
    EXPECT_FALSE(pRead->flag) << "not filed";
    pRead->close();
    ASSERT_EQ(reopened->saveAs(file.path()), Acad::eOk);
    EXPECT_EQ(ducttest::fileBytes(file.path()), first);
}

TEST_F(ElevZoneTest, WithoutItsClassTheZoneIsAProxyShowingItsWallsInColour252)
{
    NyElevZone* pZone = NewZoneWithArc();
    pZone->setColorIndex(3);
    HostRecordingDraw draw(nullptr, AcGiRegenType::kAcGiSaveWorldDrawForProxy);
    draw.beginEntity(pZone->colorIndex(), pZone->layer(), -1);
    pZone->saveAs(&draw, AcDb::kR2007Save);
    const std::vector<HostPrimitive> saved = draw.takePrimitives();
    m_drawing.Add(pZone);
    const std::vector<HostPrimitive> shown =
        ProxyGraphicsWithoutClass(m_drawing.db(), ACRX_T("NyElevZone"), "zone_proxy");
    ASSERT_EQ(shown.size(), saved.size());
    EXPECT_EQ(shown.size(), 3u * 2u + 3u) << "three line walls and an arc wall, no outline";
    for (std::size_t i = 0; i < shown.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(shown[i].kind, saved[i].kind);
        EXPECT_EQ(shown[i].color, 252);
        ExpectSamePoints(shown[i].points, saved[i].points, "as saved");
    }
}

// The polyline's items, then the zone's own as a record of that version would hold.
std::vector<Adesk::UInt8> ZoneRecord(Adesk::UInt32 uVersion, bool bWithHeight)
{
    std::unique_ptr<NyElevZone> pSource(NewRectangleZone());
    HostMemoryFiler filer;
    EXPECT_EQ(pSource->AcDbPolyline::dwgOutFields(&filer), Acad::eOk);
    filer.writeUInt32(uVersion);
    if (bWithHeight)
        filer.writeDouble(12.5);
    return filer.buffer();
}

TEST(ElevZoneRecord, VersionsAndCutRecords)
{
    NyElevZone::rxInit();
    struct Case {
        const char* what;
        Adesk::UInt32 uVersion;
        bool bWithHeight;
        RecordOutcome outcome;
        double dHeight; // after reading into a zone 3 high
    };
    const Case cases[] = {
        {"version 1", 1, true, RecordOutcome::kRead, 12.5},
        {"version 0 is read as version 1", 0, true, RecordOutcome::kRead, 12.5},
        {"version 2 is left as a proxy", 2, true, RecordOutcome::kProxy, 3.0},
        {"the highest version too", 0xFFFFFFFFu, false, RecordOutcome::kProxy, 3.0},
        {"cut after the version", 1, false, RecordOutcome::kDamaged, 3.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        NyElevZone read;
        read.height = 3.0;
        HostMemoryFiler filer;
        filer.setBuffer(ZoneRecord(c.uVersion, c.bWithHeight));
        const Acad::ErrorStatus es = read.dwgInFields(&filer);
        ExpectRecordOutcome(es, filer, c.outcome);
        if (c.outcome == RecordOutcome::kRead) {
            EXPECT_EQ(read.numVerts(), 4u);
        }
        EXPECT_EQ(read.height, c.dHeight);
    }
    // Written: the polyline's items, then version 1 and the height.
    std::unique_ptr<NyElevZone> pWritten(NewRectangleZone());
    pWritten->height = 12.5;
    HostMemoryFiler out;
    ASSERT_EQ(pWritten->dwgOutFields(&out), Acad::eOk);
    EXPECT_EQ(out.buffer(), ZoneRecord(1, true));
    EXPECT_EQ(NyElevZone().height, 0.0);
}

TEST_F(ElevZoneTest, ListShowsTheEntityDataThenTheHeightInCurrentUnits)
{
    struct Case {
        int iLunits, iLuprec;
        double dHeight;
        const char* heightLine;
    };
    // Linear units 2 are decimal and 4 architectural, with the precision beside them. For the last
    // case 30.5 inches is 2 * 12 + 6.5, hence 2'-6 1/2". The middle case shows that a height of
    // zero is still listed.
    const Case cases[] = {
        {2, 4, 10.0, "    Zone Height= 10.0000\n"},
        {2, 2, 0.0, "    Zone Height= 0.00\n"},
        {4, 4, 30.5, "    Zone Height= 2'-6 1/2\"\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.heightLine);
        m_drawing.db().setLunits(c.iLunits);
        m_drawing.db().setLuprec(c.iLuprec);
        NyElevZone* pZone = NewRectangleZone();
        pZone->height = c.dHeight;
        const AcDbObjectId id = m_drawing.Add(pZone);
        AcDbEntity* pOpened = nullptr;
        // The zone is opened as a plain entity, so the listing has to reach the zone's own version
        // through the virtual call.
        ASSERT_EQ(acdbOpenAcDbEntity(pOpened, id, AcDb::kForRead), Acad::eOk);
        const std::string text = ListOf(*pOpened);
        pOpened->close();
        // The handle is taken from the id because every pass adds another zone to the same
        // drawing, and each has a handle of its own.
        const std::string expected = "                  NYELEVZONE    Layer: \"0\"\n"
                                     "                            Space: Model space\n"
                                     "                   Handle = " +
                                     id.handle().asHex() +
                                     "\n"
                                     "                   Color: BYLAYER\n" +
                                     c.heightLine;
        EXPECT_EQ(text, expected) << "no vertex list of the polyline's";
    }
}

TEST(ElevZonePassThrough, GripsAndCurveQueriesAreThePolylinesOrFixed)
{
    NyElevZone::rxInit();
    std::unique_ptr<NyElevZone> pZone(NewRectangleZone());
    pZone->flag = true;
    // A copy carries what the record carries: outline and height, not the carried values.
    std::unique_ptr<NyElevZone> pCopy(NyElevZone::cast(pZone->clone()));
    ASSERT_NE(pCopy, nullptr);
    EXPECT_EQ(pCopy->height, 10.0);
    EXPECT_FALSE(pCopy->flag);
    ExpectSamePoints(SnapsOf(*pCopy, AcDb::kOsModeEnd), SnapsOf(*pZone, AcDb::kOsModeEnd), "the same walls");

    ExpectSamePoints(GripsOf(*pZone), {{0, 0, 5}, {40, 0, 5}, {40, 20, 5}, {0, 20, 5}}, "grips at the vertices");
    AcDbGripDataPtrArray gripData, plainGripData;
    AcDbPolyline plain;
    FillOutline(plain, kRectangleOutline, true, 5.0);
    // A plain polyline with the same outline, closing and elevation serves as the yardstick.
    // Status and number of grips must agree, whatever the host answers for this form.
    EXPECT_EQ(pZone->getGripPoints(gripData, 1.0, 3, AcGeVector3d::kZAxis, 0),
              plain.getGripPoints(plainGripData, 1.0, 3, AcGeVector3d::kZAxis, 0))
        << "the polyline's answer";
    EXPECT_EQ(gripData.length(), plainGripData.length());
    AcDbIntArray indices;
    indices.append(2);
    // Index 2 is the corner (40, 20, 5). The offset (5, 5, 7) takes it to (45, 25, 5): the 7 is
    // dropped because all vertices share one elevation.
    ASSERT_EQ(pZone->moveGripPointsAt(indices, AcGeVector3d(5, 5, 7)), Acad::eOk);
    AcGePoint3d moved;
    pZone->getPointAt(2u, moved);
    EXPECT_EQ(moved, AcGePoint3d(45, 25, 5)) << "the vertex moves in the outline's plane";
    AcDbVoidPtrArray appData;
    // The list of grip data is empty, yet the zone moves: vertex 0 goes from x = 0 to x = 1. No
    // grip has to be named in this form.
    ASSERT_EQ(pZone->moveGripPointsAt(appData, AcGeVector3d(1, 0, 0), 0), Acad::eOk);
    pZone->getPointAt(0u, moved);
    EXPECT_EQ(moved, AcGePoint3d(1, 0, 5)) << "the grip-data form moves the whole zone";
    EXPECT_EQ(pZone->height, 10.0);

    NyElevZone empty;
    // Starting from -1 shows that the call really writes 0, even for a zone that has no vertices.
    double dParam = -1.0;
    EXPECT_EQ(empty.getStartParam(dParam), Acad::eOk) << "even without vertices";
    EXPECT_EQ(dParam, 0.0);
    AcDbSpline held;
    // The pointer starts at a real object, so the null expected below shows that the refused call
    // clears its output and does not leave the old value standing.
    AcDbSpline* pSpline = &held;
    EXPECT_EQ(pZone->getSpline(pSpline), Acad::eNotApplicable);
    EXPECT_EQ(pSpline, nullptr);
    EXPECT_TRUE(empty.isPlanar());
}

} // namespace
