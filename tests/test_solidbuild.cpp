// Tests of the solid construction operations: appending to model space, revolving profiles,
// the round sweep, the subdivided sample splines and the ring sample.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "ring_geometry.h"
#include "solid_drawing.h"
#include "solids/modelspace.h"
#include "solids/ny3dsolid.h"
#include "solids/profiles.h"
#include "near_points.h"

namespace {

using Counts = std::map<std::string, int>;

class SolidBuildTest : public ::testing::Test {
protected:
    // Runs before each test of the fixture. Repeating it is harmless, since registering a class
    // again adds no second entry.
    void SetUp() override { Ny3DSolid::rxInit(); }
};

// The first model-space entity of `className`, opened for read (the caller closes it).
template <class T>
T* OpenFirst(WorkingDrawing& drawing, int iSkip = 0)
{
    for (const AcDbObjectId& id : drawing.ModelSpaceIds()) {
        if (id.objectClass() != T::desc())
            continue;
        if (iSkip-- > 0)
            continue;
        T* pEntity = nullptr;
        EXPECT_EQ(acdbOpenObject(pEntity, id, AcDb::kForRead), Acad::eOk);
        return pEntity;
    }
    return nullptr;
}

// ---------------------------------------------------------------------------------------
// AppendToModelSpace

TEST_F(SolidBuildTest, AppendToModelSpaceAddsClosesAndGivesTheId)
{
    WorkingDrawing drawing;
    AcDbObjectId idLine;
    // The call names no database: the line goes to the current working one, which the
    // WorkingDrawing above provides.
    ASSERT_EQ(AppendToModelSpace(std::make_unique<AcDbLine>(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 1, 0)), idLine),
              Acad::eOk);
    EXPECT_EQ(drawing.ModelSpaceIds().length(), 1);
    EXPECT_EQ(drawing.ModelSpaceIds()[0], idLine);
    AcDbEntity* pOpened = nullptr;
    // Opening for write would be refused if the append had left the line open.
    EXPECT_EQ(acdbOpenAcDbEntity(pOpened, idLine, AcDb::kForWrite), Acad::eOk) << "it was closed";
    pOpened->close();

    // The id argument can be left out when the caller has no use for it.
    ASSERT_EQ(AppendToModelSpace(std::make_unique<AcDbCircle>(AcGePoint3d(0, 0, 0), AcGeVector3d(0, 0, 1), 2.0)),
              Acad::eOk);
    EXPECT_EQ(drawing.CountByClass(), (Counts{{"AcDbCircle", 1}, {"AcDbLine", 1}}));
}

// A line that counts its deletions.
class CountedLine : public AcDbLine {
public:
    explicit CountedLine(int& iDeleted) : AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 0, 0)), m_iDeleted(iDeleted) {}
    ~CountedLine() override { ++m_iDeleted; }

private:
    // A reference, so the counter has to outlive the line. That decides the order of declarations
    // in the test below.
    int& m_iDeleted;
};

TEST_F(SolidBuildTest, AppendToModelSpaceThatFailsDeletesTheEntityUnlessADatabaseHoldsIt)
{
    // Without a working drawing the append fails and the entity it was given is deleted.
    {
        // The previous working database is remembered and put back at the end of the block, so
        // tests that run later are not left without one.
        AcDbDatabase* pPrevious = acdbHostApplicationServices()->workingDatabase();
        acdbHostApplicationServices()->setWorkingDatabase(nullptr);
        int iDeleted = 0;
        EXPECT_EQ(AppendToModelSpace(std::make_unique<CountedLine>(iDeleted)), Acad::eNoDatabase);
        EXPECT_EQ(iDeleted, 1);
        acdbHostApplicationServices()->setWorkingDatabase(pPrevious);
    }
    // An entity already in a drawing stays that drawing's: refused, not deleted, still opens.
    {
        // Declared before the drawing, so it is destroyed after it. The drawing still holds the
        // line at the end of the block, and the line's destructor writes to this counter.
        int iDeleted = 0;
        WorkingDrawing drawing;
        auto* pLine = new CountedLine(iDeleted);
        const AcDbObjectId idLine = drawing.Add(pLine);
        // The unique_ptr wraps a line the drawing already owns. On this refusal the function must
        // release the pointer and not delete through it; a deletion would show up as iDeleted 1.
        EXPECT_EQ(AppendToModelSpace(std::unique_ptr<AcDbEntity>(pLine)), Acad::eAlreadyInDb);
        EXPECT_EQ(iDeleted, 0);
        AcDbEntity* pOpened = nullptr;
        ASSERT_EQ(acdbOpenAcDbEntity(pOpened, idLine, AcDb::kForRead), Acad::eOk);
        pOpened->close();
        EXPECT_EQ(drawing.ModelSpaceIds().length(), 1);
    }
}

// ---------------------------------------------------------------------------------------
// RevolveProfile

TEST_F(SolidBuildTest, RevolvingAClosedTriangleMakesItsRingAndDeletesTheProfile)
{
    WorkingDrawing drawing;
    CommandLineCapture output;
    AcDbObjectId idProfile;
    // The triangle has its base at distance 25 from the x axis and its tip at 35, from x 0 to 20,
    // so a full turn makes a ring with a triangular section.
    ASSERT_EQ(AddTriangleProfile(AcGePoint2d(0, 25), AcGePoint2d(10, 35), AcGePoint2d(20, 25), idProfile), Acad::eOk);
    AcDb3dSolid* pRing = Ny3DSolid::RevolveProfile(AcGeVector3d(1, 0, 0), AcGePoint3d(0, 0, 0), idProfile, 2 * kTestPi);
    ASSERT_NE(pRing, nullptr);
    // The returned solid belongs to no drawing, so the caller must either append it or delete it,
    // as this test does.
    EXPECT_EQ(pRing->database(), nullptr);
    double dVolume = 0.0;
    ASSERT_EQ(pRing->getVolume(dVolume), Acad::eOk);
    // Describes the same ring by its positions 0, 10 and 20 along the axis. By Pappus the volume
    // is the area 100 times the path of the centroid at radius 85/3, about 17802.
    const TestRing expected{AcGePoint3d(0, 0, 0), AcGeVector3d(1, 0, 0), 0, 10, 20, 0};
    EXPECT_NEAR(dVolume, expected.Volume(), 1e-6 * expected.Volume());
    delete pRing;
    EXPECT_TRUE(drawing.CountByClass().empty()) << "the profile is deleted";
    EXPECT_EQ(output.text(), "");
}

TEST_F(SolidBuildTest, RevolvingSomethingElseThanAPolylineLeavesItAlone)
{
    WorkingDrawing drawing;
    CommandLineCapture output;
    const AcDbObjectId idLine = drawing.Add(new AcDbLine(AcGePoint3d(0, 25, 0), AcGePoint3d(10, 30, 0)));
    // Neither a line nor a null id is a usable profile. Both give an empty solid rather than a
    // null pointer, no message is printed and the line stays in the drawing.
    for (const AcDbObjectId& id : {idLine, AcDbObjectId::kNull}) {
        AcDb3dSolid* pSolid = Ny3DSolid::RevolveProfile(AcGeVector3d(1, 0, 0), AcGePoint3d(0, 0, 0), id, 2 * kTestPi);
        ASSERT_NE(pSolid, nullptr);
        EXPECT_TRUE(pSolid->isNull());
        delete pSolid;
    }
    EXPECT_EQ(output.text(), "");
    EXPECT_EQ(drawing.CountByClass(), (Counts{{"AcDbLine", 1}}));
}

TEST_F(SolidBuildTest, RevolvingAnOpenPolylineReportsTheRegionFailureAndDeletesIt)
{
    WorkingDrawing drawing;
    CommandLineCapture output;
    // The corners are those of the closed triangle above; only the false passed to NewPolyline
    // differs, so the failure comes from the open outline alone.
    const AcGePoint2d apt[3] = {{0, 25}, {10, 35}, {20, 25}};
    AcDbObjectId idOpen;
    ASSERT_EQ(AppendToModelSpace(NewPolyline(apt, 3, false), idOpen), Acad::eOk);
    AcDb3dSolid* pSolid = Ny3DSolid::RevolveProfile(AcGeVector3d(1, 0, 0), AcGePoint3d(0, 0, 0), idOpen, 2 * kTestPi);
    ASSERT_NE(pSolid, nullptr);
    // A failure still returns an object, an empty one. Callers must test isNull() besides the
    // pointer, and still delete the solid.
    EXPECT_TRUE(pSolid->isNull());
    delete pSolid;
    // The text is compared character by character, spelling and leading line break included, so
    // changing the message in the code breaks this test.
    EXPECT_EQ(output.text(), "\nError happend:");
    // The polyline is deleted even though no region came of it, unlike the line in the test above,
    // which was never accepted as a profile.
    EXPECT_TRUE(drawing.CountByClass().empty());
}

// ---------------------------------------------------------------------------------------
// Argument checks of the construction slots

TEST_F(SolidBuildTest, ConstructionSlotsRefuseMissingPointsAndAddNothing)
{
    using Slot = Acad::ErrorStatus (*)(Ny3DSolid&, const AcGePoint2d*, int);
    const std::pair<const char*, Slot> slots[] = {
        {"SweepRoundProfile", [](Ny3DSolid& s, const AcGePoint2d* p,
                                 int n) { return s.SweepRoundProfile(10.0, 0, AcGeMatrix3d::kIdentity, p, n); }},
        {"DrawSubdividedSplines",
         [](Ny3DSolid& s, const AcGePoint2d* p, int n) {
             return s.DrawSubdividedSplines(10.0, 0, AcGeMatrix3d::kIdentity, p, n);
         }},
        {"BuildCorrugatedSolid",
         [](Ny3DSolid& s, const AcGePoint2d* p, int n) { return s.BuildCorrugatedSolid(p, n); }},
        {"BuildRingSample", [](Ny3DSolid& s, const AcGePoint2d* p,
                               int n) { return s.BuildRingSample(10.0, 0, AcGeMatrix3d::kIdentity, p, n); }},
    };
    const AcGePoint2d apt[2] = {{0, 0}, {100, 0}};
    const std::pair<const AcGePoint2d*, int> inputs[] = {{nullptr, 2}, {apt, 0}, {apt, -1}, {nullptr, 0}};
    for (const auto& [name, slot] : slots) {
        for (const auto& [pPoints, iCount] : inputs) {
            SCOPED_TRACE(std::string(name) + " count " + std::to_string(iCount));
            WorkingDrawing drawing;
            Ny3DSolid solid;
            EXPECT_EQ(slot(solid, pPoints, iCount), Acad::eInvalidInput);
            EXPECT_TRUE(drawing.CountByClass().empty());
            EXPECT_TRUE(solid.isNull());
        }
    }
}

// ---------------------------------------------------------------------------------------
// SweepRoundProfile

TEST_F(SolidBuildTest, SweepMakesARoundSectionAndPlacesTheWholeSolid)
{
    WorkingDrawing drawing;
    auto* pSolid = new Ny3DSolid();
    pSolid->setLayer(u"DUCTS");
    const AcDbObjectId idSolid = drawing.Add(pSolid);
    const AcGePoint2d apt[2] = {{0, 0}, {0, 100}};
    const double dDiameter = 20.0;
    const AcGeVector3d vecMove(5, -3, 7);

    Ny3DSolid* pOpened = nullptr;
    ASSERT_EQ(acdbOpenObject(pOpened, idSolid, AcDb::kForWrite), Acad::eOk);
    EXPECT_EQ(pOpened->SweepRoundProfile(dDiameter, 0, AcGeMatrix3d::translation(vecMove), apt, 2), Acad::eOk);
    pOpened->close();
    EXPECT_EQ(drawing.CountByClass(), (Counts{{"Ny3DSolid", 1}})) << "the path is erased again";
    // The erased path was drawn on the solid's layer.
    AcDbBlockTableRecord* pModelSpace = nullptr;
    ASSERT_EQ(acdbOpenObject(pModelSpace, drawing.db().modelSpaceId(), AcDb::kForRead), Acad::eOk);
    const AcDbObjectIdArray idsWithErased = pModelSpace->entityIds(true);
    pModelSpace->close();
    ASSERT_EQ(idsWithErased.length(), 2);
    AcDbEntity* pPath = nullptr;
    ASSERT_EQ(acdbOpenAcDbEntity(pPath, idsWithErased[1], AcDb::kForRead, true), Acad::eOk);
    EXPECT_TRUE(pPath->isErased());
    EXPECT_TRUE(std::u16string(pPath->layer()) == u"DUCTS");
    pPath->close();

    ASSERT_EQ(acdbOpenObject(pOpened, idSolid, AcDb::kForRead), Acad::eOk);
    const double dRadius = dDiameter / 2.0;
    double dVolume = 0.0;
    EXPECT_EQ(pOpened->getVolume(dVolume), Acad::eOk);
    EXPECT_NEAR(dVolume, kTestPi * dRadius * dRadius * 100.0, 1e-3 * dVolume);

    // The section just after the path's start: a circle of the diameter in the x-z plane,
    // centred where the transform put the path's start.
    const AcGePoint3d ptStart = AcGePoint3d(0, 0.5, 0) + vecMove;
    double dArea = 0.0;
    EXPECT_EQ(pOpened->getSectionArea(ptStart, AcGeVector3d(0, 1, 0), dArea), Acad::eOk);
    EXPECT_NEAR(dArea, kTestPi * dRadius * dRadius, 1e-3 * dArea);
    AcDbExtents section;
    EXPECT_EQ(pOpened->getSectionExtents(ptStart, AcGeVector3d(0, 1, 0), section), Acad::eOk);
    EXPECT_TRUE(ducttest::isNear(section.minPoint(), AcGePoint3d(5 - dRadius, ptStart.y, 7 - dRadius), 0.05));
    EXPECT_TRUE(ducttest::isNear(section.maxPoint(), AcGePoint3d(5 + dRadius, ptStart.y, 7 + dRadius), 0.05));
    pOpened->close();
}

// ---------------------------------------------------------------------------------------
// DrawSubdividedSplines

std::vector<AcGePoint3d> FitPoints(const AcDbSpline* pSpline)
{
    // Copies the points out, so the spline can be closed before they are compared.
    std::vector<AcGePoint3d> points;
    for (int i = 0; i < pSpline->numFitPoints(); ++i) {
        AcGePoint3d pt;
        pSpline->getFitPointAt(i, pt);
        points.push_back(pt);
    }
    return points;
}

TEST_F(SolidBuildTest, SubdividedSplinesRunThroughTheFixedAndTheSubdividedPoints)
{
    WorkingDrawing drawing;
    Ny3DSolid solid;
    const AcGePoint2d aptFirst[1] = {{1, 1}};
    const AcGePoint2d aptSecond[3] = {{-5, 9}, {7, 7}, {1e6, -1e6}};
    EXPECT_EQ(solid.DrawSubdividedSplines(1.0, 0, AcGeMatrix3d(), aptFirst, 1), Acad::eOk);
    EXPECT_EQ(solid.DrawSubdividedSplines(99.0, 5, AcGeMatrix3d::translation(AcGeVector3d(1, 2, 3)), aptSecond, 3),
              Acad::eOk);
    EXPECT_EQ(drawing.CountByClass(), (Counts{{"AcDbSpline", 4}}));
    EXPECT_TRUE(solid.isNull()) << "the record itself is not changed";

    const std::vector<AcGePoint3d> subdivided = {
        {48, 8.375, 0},   {7, 16, 0},     {9.875, 27.75, 0},   {12.5, 35, 0},  {16.25, 36.375, 0}, {22.5, 30.5, 0},
        {31.875, 22, 0},  {45, 15.5, 0},  {58.75, 20.125, 0},  {70, 45, 0},    {92.5, 64.375, 0},  {140, 52.5, 0},
        {197.5, 47.5, 0}, {250, 87.5, 0}, {293.75, 118.75, 0}, {325, 87.5, 0}, {300.5, 37.75, 0},  {177, 13.5, 0},
    };
    const std::vector<AcGePoint3d> fixed = {{4, 2, 0},   {10, 30, 0},  {15, 40, 0},   {30, 21, 0}, {60, 10, 0},
                                            {80, 80, 0}, {200, 25, 0}, {300, 150, 0}, {350, 25, 0}};
    for (int iCall = 0; iCall < 2; ++iCall) {
        SCOPED_TRACE("call " + std::to_string(iCall));
        for (int iSpline = 0; iSpline < 2; ++iSpline) {
            AcDbSpline* pSpline = OpenFirst<AcDbSpline>(drawing, 2 * iCall + iSpline);
            ASSERT_NE(pSpline, nullptr);
            const std::vector<AcGePoint3d>& expected = iSpline == 0 ? subdivided : fixed;
            const std::vector<AcGePoint3d> actual = FitPoints(pSpline);
            EXPECT_EQ(pSpline->fitTolerance(), 0.0);
            pSpline->close();
            ASSERT_EQ(actual.size(), expected.size());
            for (std::size_t i = 0; i < expected.size(); ++i) {
                EXPECT_EQ(actual[i].x, expected[i].x) << "point " << i;
                EXPECT_EQ(actual[i].y, expected[i].y) << "point " << i;
                EXPECT_EQ(actual[i].z, expected[i].z) << "point " << i;
            }
        }
    }
}

// ---------------------------------------------------------------------------------------
// BuildRingSample

// The sample as it is described: five touching rings along x from 10, a copy moved by 90
// and turned by 20 degrees about (100, 200), and a copy of both moved on.
std::vector<TestRing> SampleRings()
{
    std::vector<TestRing> rings;
    for (int k = 0; k < 5; ++k)
        rings.push_back({AcGePoint3d(10, 200, 0), AcGeVector3d(1, 0, 0), 20.0 * k, 20.0 * k + 10, 20.0 * k + 20, 0});
    const double dTurn = 20.0 * kTestPi / 180.0;
    const AcGeMatrix3d toFirstCopy = AcGeMatrix3d::rotation(dTurn, AcGeVector3d(0, 0, 1), AcGePoint3d(100, 200, 0)) *
                                     AcGeMatrix3d::translation(AcGeVector3d(90, 0, 0));
    for (int k = 0; k < 5; ++k)
        rings.push_back(rings[static_cast<std::size_t>(k)].Transformed(toFirstCopy, 1));
    const double dL = 100.0;
    const AcGeMatrix3d toSecondCopy =
        AcGeMatrix3d::translation(AcGeVector3d(dL * std::cos(dTurn) + 80.0, dL * std::sin(dTurn), 0));
    for (int k = 0; k < 10; ++k)
        rings.push_back(rings[static_cast<std::size_t>(k)].Transformed(toSecondCopy, 2 + k / 5));
    return rings;
}

// Holds plain values only, because the drawing they are read from is gone when BuildSample
// returns. If no solid is found, bValid stays false and the test fails on it.
struct SampleResult {
    Counts counts;
    double dVolume = 0.0;
    AcDbExtents extents;
    bool bValid = false;
    AcGePoint3d ptLineStart;
    AcGePoint3d ptLineEnd;
};

SampleResult BuildSample(const AcGePoint2d* pPoints, int iCount)
{
    SampleResult result;
    WorkingDrawing drawing;
    Ny3DSolid solid;
    EXPECT_EQ(solid.BuildRingSample(0.0, 0, AcGeMatrix3d(), pPoints, iCount), Acad::eOk);
    result.counts = drawing.CountByClass();
    // The match is on the exact class, so this finds the plain solid the sample adds. The
    // Ny3DSolid used to make the call is not in the drawing.
    if (AcDb3dSolid* pSample = OpenFirst<AcDb3dSolid>(drawing)) {
        pSample->getVolume(result.dVolume);
        pSample->getGeomExtents(result.extents);
        result.bValid = pSample->checkValid();
        pSample->close();
    }
    if (AcDbLine* pLine = OpenFirst<AcDbLine>(drawing)) {
        result.ptLineStart = pLine->startPoint();
        result.ptLineEnd = pLine->endPoint();
        pLine->close();
    }
    return result;
}

TEST_F(SolidBuildTest, RingSampleIsOneSolidOfTheDescribedRingsWhateverThePoints)
{
    const AcGePoint2d aptOne[1] = {{0, 0}};
    const SampleResult first = BuildSample(aptOne, 1);
    EXPECT_EQ(first.counts, (Counts{{"AcDb3dSolid", 1}, {"AcDbLine", 1}})) << "the profiles are deleted";
    EXPECT_TRUE(first.bValid);
    EXPECT_TRUE(ducttest::isNear(first.ptLineStart, AcGePoint3d(10, 200, 0), 0.0));
    EXPECT_TRUE(ducttest::isNear(first.ptLineEnd, AcGePoint3d(100, 200, 0), 0.0));

    const std::vector<TestRing> rings = SampleRings();
    const double dExpected = UnionVolume(rings);
    EXPECT_NEAR(first.dVolume, dExpected, 5e-4 * dExpected);
    AcGePoint3d ptMin(1e300, 1e300, 1e300);
    AcGePoint3d ptMax(-1e300, -1e300, -1e300);
    for (const TestRing& ring : rings)
        ring.AddBounds(ptMin, ptMax);
    EXPECT_TRUE(ducttest::isNear(first.extents.minPoint(), ptMin, 0.01));
    EXPECT_TRUE(ducttest::isNear(first.extents.maxPoint(), ptMax, 0.01));

    const AcGePoint2d aptMany[4] = {{5, 5}, {-3, 8}, {40, 1}, {7, 7}};
    const SampleResult second = BuildSample(aptMany, 4);
    EXPECT_EQ(second.counts, first.counts);
    EXPECT_DOUBLE_EQ(second.dVolume, first.dVolume);
    EXPECT_TRUE(ducttest::isNear(second.extents.minPoint(), first.extents.minPoint(), 1e-9));
    EXPECT_TRUE(ducttest::isNear(second.extents.maxPoint(), first.extents.maxPoint(), 1e-9));
}

} // namespace
