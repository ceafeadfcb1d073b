// Tests of the fitting base: placement block transform and copy, outline drawing, TypeCode's
// slot, and the fitting generation data record.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "db/dbtaggedfiler.h"
#include "fittings/fitgendata.h"
#include "fittings/fitting.h"
#include "fittings/genfitting.h"
#include "gi/girecord.h"
#include "slot_table.h"

namespace {

// Compares to within a few units in the last place, so rounding in the transforms passes while a
// real difference does not.
void ExpectVector(const CVector& vec, double dX, double dY, double dZ)
{
    EXPECT_DOUBLE_EQ(vec.x, dX);
    EXPECT_DOUBLE_EQ(vec.y, dY);
    EXPECT_DOUBLE_EQ(vec.z, dZ);
}

void ExpectPoint(const AcGePoint3d& pt, double dX, double dY, double dZ)
{
    EXPECT_DOUBLE_EQ(pt.x, dX);
    EXPECT_DOUBLE_EQ(pt.y, dY);
    EXPECT_DOUBLE_EQ(pt.z, dZ);
}

// A placed block: position (10,0,0), width along x, length along y, depth along z.
FitFrame PlacedFrame(int iOrient)
{
    // Only the position, the three axes and the orientation are set. Sizes, scale, mode and
    // factors keep their defaults, so a test that needs sizes sets them itself.
    FitFrame frame;
    frame.pos = CVector(10.0, 0.0, 0.0);
    frame.widthAxis = CVector(1.0, 0.0, 0.0);
    frame.dir = CVector(0.0, 1.0, 0.0);
    frame.depthAxis = CVector(0.0, 0.0, 1.0);
    frame.orient = iOrient;
    return frame;
}

TEST(FitFrame, DefaultsAreTheFiledDefaults)
{
    const FitFrame frame;
    ExpectVector(frame.pos, 0, 0, 0);
    ExpectVector(frame.widthAxis, 0, 0, 0);
    ExpectVector(frame.dir, 0, 0, 0);
    ExpectVector(frame.depthAxis, 0, 0, -1);
    ExpectVector(frame.normal, 0, 0, 1);
    EXPECT_EQ(frame.width, 1.0);
    EXPECT_EQ(frame.depth, 1.0);
    EXPECT_EQ(frame.length, 1.0);
    EXPECT_EQ(frame.scale, 1.0);
    EXPECT_EQ(frame.mode, 2);
    EXPECT_EQ(frame.orient, 0);
    // The factors are compared byte by byte, which is stricter than comparing numbers: a negative
    // zero would fail.
    const double adFactors[6] = {1, 0, 1, 0, 1, 0};
    EXPECT_EQ(std::memcmp(frame.factors, adFactors, sizeof adFactors), 0);
}

TEST(FitFrame, TransformPointTurnsByOrientThenLaysAlongTheAxes)
{
    struct Case {
        int iOrient;
        double dX, dY, dZ;
    };
    // (1,2,3) through the placed block: x' and z' from the quarter turn, then
    // pos + x'*width + y*dir - z'*depth.
    const Case cases[] = {
        {0, 11, 2, -3}, {1, 13, 2, 1}, {2, 7, 2, -1}, {3, 11, 2, -3}, {4, 9, 2, 3}, {5, 11, 2, -3}, {-1, 11, 2, -3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("orient " + std::to_string(c.iOrient));
        ExpectVector(PlacedFrame(c.iOrient).TransformPoint(1, 2, 3), c.dX, c.dY, c.dZ);
    }
    ExpectVector(FitFrame().TransformPoint(1, 2, 3), 0, 0, 3);
}

TEST(FitFrame, PlacementCopyLeavesNormalAndReservedBytes)
{
    FitFrame source = PlacedFrame(2);
    // Source and target get different normals, and neither is the default. The test can then tell
    // a copied normal from a kept one and from a reset one.
    source.normal = CVector(5, 5, 5);
    source.width = 20;
    source.depth = 8;
    source.length = 30;
    source.scale = 0.5;
    source.mode = 7;
    source.factors[5] = 9;
    // A pattern other than zero makes any copied reserved byte visible, as those of the new target
    // are zero.
    std::memset(source.reserved, 0xAB, sizeof source.reserved);

    FitFrame target;
    target.normal = CVector(0, 1, 0);
    target.TakePlacement(source);
    ExpectVector(target.pos, 10, 0, 0);
    ExpectVector(target.depthAxis, 0, 0, 1);
    ExpectVector(target.normal, 0, 1, 0);
    EXPECT_EQ(target.width, 20);
    EXPECT_EQ(target.depth, 8);
    EXPECT_EQ(target.length, 30);
    EXPECT_EQ(target.scale, 0.5);
    EXPECT_EQ(target.mode, 7);
    EXPECT_EQ(target.orient, 2);
    EXPECT_EQ(target.factors[5], 9);
    for (unsigned char byte : target.reserved)
        EXPECT_EQ(byte, 0);

    // The filed image is a copy with the normal back at its default and the reserved bytes zeroed,
    // while the placement stays. Records therefore do not depend on stray contents of those two.
    const FitFrame image = source.FiledImage();
    ExpectVector(image.normal, 0, 0, 1);
    for (unsigned char byte : image.reserved)
        EXPECT_EQ(byte, 0);
    EXPECT_EQ(image.width, 20);
}

TEST(SAFitting, DrawsFourLinesAndItsLetter)
{
    SAFitting fitting;
    fitting.m_frame = PlacedFrame(0);
    fitting.m_frame.width = 4;
    fitting.m_frame.depth = 6;
    fitting.m_frame.length = 10;
    HostRecordingDraw draw;
    EXPECT_TRUE(fitting.worldDraw(&draw));

    const std::vector<HostPrimitive>& prims = draw.primitives();
    ASSERT_EQ(prims.size(), 5u);
    const double adEnds[4][3] = {{10, 10, 0}, {12, 0, 0}, {8, 0, 0}, {10, 0, 3}};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE("line " + std::to_string(i));
        ASSERT_EQ(prims[i].kind, HostPrimitive::kPolyline);
        ASSERT_EQ(prims[i].points.size(), 2u);
        ExpectPoint(prims[i].points[0], 10, 0, 0);
        ExpectPoint(prims[i].points[1], adEnds[i][0], adEnds[i][1], adEnds[i][2]);
    }
    const HostPrimitive& text = prims[4];
    ASSERT_EQ(text.kind, HostPrimitive::kText);
    EXPECT_EQ(text.text, u"F");
    ExpectPoint(text.points.at(0), 10, 2, -3);
    EXPECT_TRUE(text.normal.isEqualTo(AcGeVector3d(0, 0, -1)));
    EXPECT_TRUE(text.direction.isEqualTo(AcGeVector3d(0, 1, 0)));
    EXPECT_EQ(text.height, 2.0);
    EXPECT_EQ(text.widthFactor, 1.0);
    EXPECT_EQ(text.oblique, 0.0);
}

TEST(SAFitting, ZeroAxesCollapseTheOutlineOntoThePosition)
{
    SAFitting fitting;
    fitting.m_frame.pos = CVector(1, 2, 3);
    fitting.m_frame.depthAxis = CVector(0, 0, 0);
    HostRecordingDraw draw;
    fitting.worldDraw(&draw);
    ASSERT_EQ(draw.primitives().size(), 5u);
    for (const HostPrimitive& prim : draw.primitives())
        for (const AcGePoint3d& pt : prim.points)
            ExpectPoint(pt, 1, 2, 3);
}

// Probe for the first slot a class of the module may add after the host's entity slots.
struct EntitySlotProbe : public AcDbEntity {
    // Declares one virtual function directly on top of the host's entity, so its slot is the first
    // one after those of the host.
    virtual void FirstOwnSlot() {}
};

TEST(SAFitting, TypeCodeIsTheFirstOwnSlotAndReachesThroughTheBase)
{
    const std::ptrdiff_t iFirst = VtableIndex(&EntitySlotProbe::FirstOwnSlot);
    ASSERT_GT(iFirst, 0);
    // Code that calls by slot number relies on this position. Another new virtual function
    // declared ahead of TypeCode in the fitting would move it and fail here.
    EXPECT_EQ(VtableIndex(&SAFitting::TypeCode), iFirst);

    SAGenFitting genFitting;
    const SAFitting* pBase = &genFitting;
    EXPECT_STREQ(pBase->TypeCode(), "F");
}

TEST(SAFitting, RecordOfTheBaseIsEmpty)
{
    SAFitting fitting;
    HostMemoryFiler filer;
    EXPECT_EQ(fitting.dwgOutFields(&filer), Acad::eOk);
    EXPECT_TRUE(filer.buffer().empty());
    EXPECT_EQ(fitting.dwgInFields(&filer), Acad::eOk);
}

TEST(SAFitGenData, DefaultsSurviveARoundTrip)
{
    SAFitGenData written;
    HostMemoryFiler filer;
    ASSERT_EQ(written.dwgOutFields(&filer), Acad::eOk);
    filer.rewind();

    SAFitGenData read;
    read.m_dA = 0;
    read.m_dB = 0;
    read.m_iCount = 0;
    read.m_strA = "stale";
    ASSERT_EQ(read.dwgInFields(&filer), Acad::eOk);
    EXPECT_EQ(read.m_dA, 12.0);
    EXPECT_EQ(read.m_dB, 12.0);
    EXPECT_EQ(read.m_dC, 0.0);
    EXPECT_EQ(read.m_iCount, 1);
    EXPECT_EQ(read.m_strA, "");
    EXPECT_EQ(read.m_strShape, "S");
    EXPECT_EQ(read.m_iCode, 999);
    EXPECT_EQ(read.m_conn.width, 1.0);
    EXPECT_TRUE(filer.atEnd());
}

TEST(SAFitGenData, FiledMembersRoundTripAndUnfiledOnesKeepTheReadersValues)
{
    SAFitGenData written;
    written.m_strA = "A";
    written.m_strB = "bee";
    written.m_strC = "C c";
    written.m_strD = "dee";
    written.m_dA = 1.5;
    written.m_dB = -2.5;
    written.m_dC = 3.25;
    written.m_conn.code = 4;
    written.m_conn.center = CVector(1, 2, 3);
    written.m_conn.status = 6;
    written.m_iCount = 17;
    written.m_strShape = "R";
    written.m_iFlag = 3;
    written.m_iCode = 5;
    HostMemoryFiler filer;
    ASSERT_EQ(written.dwgOutFields(&filer), Acad::eOk);
    filer.rewind();

    SAFitGenData read;
    ASSERT_EQ(read.dwgInFields(&filer), Acad::eOk);
    EXPECT_EQ(read.m_strA, "A");
    EXPECT_EQ(read.m_strB, "bee");
    EXPECT_EQ(read.m_strC, "C c");
    EXPECT_EQ(read.m_strD, "dee");
    EXPECT_EQ(read.m_dA, 1.5);
    EXPECT_EQ(read.m_dB, -2.5);
    EXPECT_EQ(read.m_dC, 3.25);
    EXPECT_EQ(read.m_conn.code, 4);
    ExpectVector(read.m_conn.center, 1, 2, 3);
    EXPECT_EQ(read.m_conn.status, 6) << "the connector is filed as its whole image";
    EXPECT_EQ(read.m_iCount, 17);
    EXPECT_EQ(read.m_strShape, "S");
    EXPECT_EQ(read.m_iFlag, 0);
    EXPECT_EQ(read.m_iCode, 999);
}

TEST(SAFitGenData, TruncatedRecordReportsTheFailure)
{
    SAFitGenData written;
    HostMemoryFiler filer;
    written.dwgOutFields(&filer);
    std::vector<Adesk::UInt8> bytes = filer.buffer();
    bytes.resize(bytes.size() - 3);
    HostMemoryFiler truncated;
    truncated.setBuffer(bytes);
    SAFitGenData read;
    EXPECT_NE(read.dwgInFields(&truncated), Acad::eOk);
}

} // namespace
