// Tests of the flexible duct surface: a circle swept along a spline between two points, through a
// drawing file with and without its class and through STEP, its record versions and its listing.
#include <gtest/gtest.h>

#include <BRepBndLib.hxx>
#include <BRepGProp.hxx>
#include <Bnd_Box.hxx>
#include <GProp_GProps.hxx>
#include <STEPControl_Reader.hxx>
#include <TopoDS_Shape.hxx>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "brep/dbexport.h"
#include "drawing_file.h"
#include "ductrun/ny3dflex.h"
#include "gi/girecord.h"
#include "solid_drawing.h"
#include "scratch_folder.h"

namespace {

// A flex duct of radius 4 from (0, 0, 0), leaving along x, to (60, 40, 10), arriving along y.
Ny3DFlex* NewFlexDuct()
{
    // The path bends through three fit points, with the tangents at both ends given to the spline.
    AcGePoint3dArray fit;
    fit.append(AcGePoint3d(0, 0, 0));
    fit.append(AcGePoint3d(35, 10, 5));
    fit.append(AcGePoint3d(60, 40, 10));
    const AcDbSpline spine(fit, AcGeVector3d(1, 0, 0), AcGeVector3d(0, 1, 0));
    // The circle's normal is the spline's start tangent, so the profile stands square to the path
    // and the duct's first rim lies in the plane x = 0.
    const AcDbCircle profile(AcGePoint3d(0, 0, 0), AcGeVector3d(1, 0, 0), 4.0);
    auto* pFlex = new Ny3DFlex;
    EXPECT_EQ(pFlex->createSweptSurface(&profile, &spine), Acad::eOk);
    // Length and radius are fields of their own beside the surface, and the tests follow them
    // separately from its geometry.
    pFlex->m_dLength = 78.5;
    pFlex->m_dRadius = 4.0;
    return pFlex;
}

// What is compared between a duct and its copy. The area and primitive count start at zero, so a
// measurement that never happened fails the greater-than checks.
struct Shape {
    double dArea = 0.0;
    AcDbExtents ext;
    std::size_t iPrimitives = 0;
};

Shape ShapeOf(Ny3DFlex& flex)
{
    Shape shape;
    EXPECT_EQ(flex.getArea(shape.dArea), Acad::eOk);
    EXPECT_EQ(flex.getGeomExtents(shape.ext), Acad::eOk);
    HostRecordingDraw draw;
    flex.worldDraw(&draw);
    shape.iPrimitives = draw.primitives().size();
    return shape;
}

// googletest builds a new fixture for each test, so each starts with its own m_drawing and with
// the class registered before the hierarchy is built.
class FlexDuctTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Ny3DFlex::rxInit();
        acrxBuildClassHierarchy();
    }
    WorkingDrawing m_drawing;
};

TEST_F(FlexDuctTest, SweptBetweenTwoPointsReopensWithItsSurfaceAndValues)
{
    Ny3DFlex* pMade = NewFlexDuct();
    const Shape made = ShapeOf(*pMade);
    EXPECT_GT(made.dArea, 2 * 3.14159 * 4.0 * 60.0) << "longer than the straight distance in x";
    EXPECT_GT(made.iPrimitives, 0u);
    EXPECT_NEAR(made.ext.minPoint().x, 0.0, 1e-6) << "the profile sits square to the start";
    EXPECT_NEAR(made.ext.maxPoint().y, 40.0, 1e-6) << "and square to the end";
    m_drawing.Add(pMade);

    DrawingFile file("flex");
    HostFileReport report;
    std::unique_ptr<AcDbDatabase> reopened = file.SaveAndReopen(m_drawing.db(), report);
    EXPECT_TRUE(report.problems.empty());
    EXPECT_EQ(report.proxyCount, 0);
    const std::string first = ducttest::fileBytes(file.path());
    Ny3DFlex* pRead = OpenOnly<Ny3DFlex>(*reopened);
    ASSERT_NE(pRead, nullptr);
    EXPECT_TRUE(pRead->checkValid());
    const Shape read = ShapeOf(*pRead);
    EXPECT_NEAR(read.dArea, made.dArea, 1e-9 * made.dArea);
    EXPECT_TRUE(read.ext.minPoint().isEqualTo(made.ext.minPoint()));
    EXPECT_TRUE(read.ext.maxPoint().isEqualTo(made.ext.maxPoint()));
    EXPECT_EQ(read.iPrimitives, made.iPrimitives);
    EXPECT_EQ(pRead->m_dLength, 78.5);
    EXPECT_EQ(pRead->m_dRadius, 4.0);
    // The host's grips: the spine's fit points.
    AcGePoint3dArray grips;
    AcDbIntArray modes, ids;
    ASSERT_EQ(pRead->getGripPoints(grips, modes, ids), Acad::eOk);
    ASSERT_EQ(grips.length(), 3);
    EXPECT_TRUE(grips[2].isEqualTo(AcGePoint3d(60, 40, 10)));
    pRead->close();
    ASSERT_EQ(reopened->saveAs(file.path()), Acad::eOk);
    EXPECT_EQ(ducttest::fileBytes(file.path()), first);
}

TEST_F(FlexDuctTest, WithoutItsClassTheDuctIsAProxyKeepingItsRecordAndGraphics)
{
    m_drawing.Add(NewFlexDuct());
    EXPECT_FALSE(ProxyGraphicsWithoutClass(m_drawing.db(), ACRX_T("Ny3DFlex"), "flex_proxy").empty())
        << "the surface still shows";
}

// The modeller's own reader gets back what the host exported for the duct.
TEST_F(FlexDuctTest, ExportsToStepThatReadsBackWithTheSameBoundsAndArea)
{
    std::unique_ptr<Ny3DFlex> pFlex(NewFlexDuct());
    const Shape made = ShapeOf(*pFlex);
    const ducttest::ScratchFolder dir("flex-export");
    const std::string path = dir / "flex_export.step";
    HostExportPart part;
    part.name = "flex";
    part.body = pFlex.get();
    // Declared in millimetres, the unit the reader gives its coordinates in.
    ASSERT_EQ(hostExportBodies({part}, HostBodyExportFormat::kStep, HostExportUnits::kMillimetres, path.c_str()).code,
              Acad::eOk);
    STEPControl_Reader reader;
    ASSERT_EQ(reader.ReadFile(path.c_str()), IFSelect_RetDone);
    std::remove(path.c_str());
    reader.TransferRoots();
    const TopoDS_Shape back = reader.OneShape();
    ASSERT_FALSE(back.IsNull());

    Bnd_Box box;
    BRepBndLib::AddOptimal(back, box, Standard_False, Standard_False);
    ASSERT_FALSE(box.IsVoid());
    double x0, y0, z0, x1, y1, z1;
    box.Get(x0, y0, z0, x1, y1, z1);
    const double dTol = 1e-6 * made.ext.minPoint().distanceTo(made.ext.maxPoint());
    EXPECT_LT(AcGePoint3d(x0, y0, z0).distanceTo(made.ext.minPoint()), dTol);
    EXPECT_LT(AcGePoint3d(x1, y1, z1).distanceTo(made.ext.maxPoint()), dTol);
    GProp_GProps props;
    BRepGProp::SurfaceProperties(back, props);
    EXPECT_NEAR(props.Mass(), made.dArea, 1e-6 * made.dArea);
}

// The swept surface's items, then the flex duct's own as a record of that version would hold.
std::vector<Adesk::UInt8> FlexRecord(Adesk::UInt32 uVersion, int iDoubles)
{
    Ny3DFlex source;
    HostMemoryFiler filer;
    EXPECT_EQ(source.AcDbSweptSurface::dwgOutFields(&filer), Acad::eOk);
    filer.writeUInt32(uVersion);
    const double adValue[] = {120.25, 6.5};
    for (int i = 0; i < iDoubles; ++i)
        filer.writeDouble(adValue[i]);
    return filer.buffer();
}

TEST(FlexDuctRecord, VersionsAndCutRecords)
{
    Ny3DFlex::rxInit();
    struct Case {
        const char* what;
        Adesk::UInt32 uVersion;
        int iDoubles;
        RecordOutcome outcome;
        double dLength, dRadius; // after reading into a duct holding 1 and 2
    };
    const Case cases[] = {
        {"version 1", 1, 2, RecordOutcome::kRead, 120.25, 6.5},
        {"version 0 reads both doubles", 0, 2, RecordOutcome::kRead, 120.25, 6.5},
        {"version 2 is left as a proxy", 2, 2, RecordOutcome::kProxy, 1, 2},
        {"the highest version too", 0xFFFFFFFFu, 0, RecordOutcome::kProxy, 1, 2},
        {"cut after the length", 1, 1, RecordOutcome::kDamaged, 1, 2},
        {"cut after the version", 1, 0, RecordOutcome::kDamaged, 1, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Ny3DFlex read;
        read.m_dLength = 1;
        read.m_dRadius = 2;
        HostMemoryFiler filer;
        filer.setBuffer(FlexRecord(c.uVersion, c.iDoubles));
        const Acad::ErrorStatus es = read.dwgInFields(&filer);
        ExpectRecordOutcome(es, filer, c.outcome);
        EXPECT_EQ(read.m_dLength, c.dLength);
        EXPECT_EQ(read.m_dRadius, c.dRadius);
    }
    // Written: the surface's items, then version 1 and the two doubles.
    Ny3DFlex written;
    written.m_dLength = 120.25;
    written.m_dRadius = 6.5;
    HostMemoryFiler out;
    ASSERT_EQ(written.dwgOutFields(&out), Acad::eOk);
    EXPECT_EQ(out.buffer(), FlexRecord(1, 2));
    EXPECT_EQ(Ny3DFlex().m_dLength, 0.0);
    EXPECT_EQ(Ny3DFlex().m_dRadius, 0.0);
}

TEST_F(FlexDuctTest, ListPrintsTheClassThenTheTwoValuesInCurrentUnits)
{
    struct Case {
        int iLunits, iLuprec;
        double dLength, dRadius;
        const char* expected;
    };
    // Linear units 2 are decimal and 4 architectural. At one decimal 1234.56 prints as 1234.6 and
    // 0.26 as 0.3. In inches 30.5 is 2 feet and 6 1/2, while 6 prints without a feet part.
    const Case cases[] = {
        {2, 4, 78.5, 4.0, "Ny3DFlex\n    Flex Length= 78.5000\n    Flex Radius= 4.0000\n"},
        {2, 1, 1234.56, 0.26, "Ny3DFlex\n    Flex Length= 1234.6\n    Flex Radius= 0.3\n"},
        {4, 4, 30.5, 6.0, "Ny3DFlex\n    Flex Length= 2'-6 1/2\"\n    Flex Radius= 6\"\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        m_drawing.db().setLunits(c.iLunits);
        m_drawing.db().setLuprec(c.iLuprec);
        // The duct is not added to m_drawing, though the units it must print in are set there.
        Ny3DFlex flex;
        flex.m_dLength = c.dLength;
        flex.m_dRadius = c.dRadius;
        // The full text is compared, so an extra line from the base class would fail the case.
        EXPECT_EQ(ListOf(flex), c.expected) << "nothing of the surface's own list";
    }
}

} // namespace
