// Tests of the generic fitting's display on the recording drawer: shells as meshes or
// polygons, turning vanes as rows of arcs sized by the drawing's units, and shells left to a
// linked solid.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "db/dbents.h"
#include "db/dbgroup.h"
#include "drawunits_record.h"
#include "genfitting_views.h"
#include "organise/drawingunits.h"
#include "solid_drawing.h"
#include "solids/ny3dsolid.h"

namespace {

// Tells the vane test to add no units record at all; the value is not written to a drawing.
constexpr Adesk::Int32 kNoUnitsRecord = -1;

class GenFittingDisplayTest : public ::testing::Test {
protected:
    // The classes must be registered before their objects are put in a drawing or recognised by
    // type. This runs before each test, so rxInit is also called when the classes are registered
    // already.
    void SetUp() override
    {
        SAGenFitting::rxInit();
        NyDrawingUnits::rxInit();
        Ny3DSolid::rxInit();
    }
};

// The units cache is keyed by file name, so every drawing of these tests has its own.
void NameDrawing(AcDbDatabase& db, const std::string& name)
{
    const std::string fileName = "genfitting-display-" + name + ".drw";
    // Widens the name one char at a time, which is right for ASCII names only.
    db.setFileName(std::u16string(fileName.begin(), fileName.end()).c_str());
}

NyFitConnector ConnectorAt(const CVector& center)
{
    NyFitConnector connector;
    connector.center = center;
    connector.dir = CVector(1, 0, 0);
    connector.widthDir = CVector(0, 1, 0);
    connector.depthDir = CVector(0, 0, 1);
    connector.width = 4;
    connector.depth = 2;
    return connector;
}

FitVane Vane(const AcGePoint3d& ptRoot, const AcGeVector3d& vecDir, double dLength, const AcGeVector3d& vecArcAxis)
{
    FitVane vane;
    const AcGePoint3d ptTip = ptRoot + vecDir * dLength;
    vane.root = CVector(ptRoot.x, ptRoot.y, ptRoot.z);
    vane.tip = CVector(ptTip.x, ptTip.y, ptTip.z);
    vane.arcAxis = CVector(vecArcAxis.x, vecArcAxis.y, vecArcAxis.z);
    vane.aux1 = CVector(99, 99, 99); // carried: never drawn
    vane.aux2 = CVector(-99, 99, -99);
    return vane;
}

// Point i is (i, i * i, 1), so no two are equal and a swapped or dropped vertex shows. The caller
// puts the heap mesh into a fitting's list.
FitMesh* NewMesh(char chKind, char chType, Adesk::Int32 iCount)
{
    auto* pMesh = new FitMesh;
    pMesh->SetSize(iCount, chKind, chType);
    for (Adesk::Int32 i = 0; i < iCount; ++i)
        pMesh->points[i].set(i, i * i, 1);
    return pMesh;
}

// Must use the same formula as NewMesh, since it supplies the vertices expected for those shells.
std::vector<AcGePoint3d> MeshPoints(Adesk::Int32 iCount)
{
    std::vector<AcGePoint3d> points;
    for (Adesk::Int32 i = 0; i < iCount; ++i)
        points.emplace_back(i, i * i, 1);
    return points;
}

// ---------------------------------------------------------------------------------------
// Shells

TEST_F(GenFittingDisplayTest, ShellsDrawAsPolygonsOrMeshesWithTheirVisibilityInListOrder)
{
    using V = std::vector<Adesk::UInt8>;
    struct Case {
        const char* name;
        char kind;
        char type;
        Adesk::Int32 count;
        HostPrimitive::Kind drawnAs;
        Adesk::UInt32 rows;
        V edges;
        V faces;
    };
    const Case cases[] = {
        {"polygon", 'P', 'S', 6, HostPrimitive::kPolygon, 0, {}, {}},
        {"one-face strip: all edges visible", 'M', 'S', 4, HostPrimitive::kMesh, 2, V(4, 1), V(1, 2)},
        {"two-face strip: silhouette edges", 'M', 'S', 6, HostPrimitive::kMesh, 3, V(7, 2), V(2, 2)},
        {"ring strip", 'M', 'R', 8, HostPrimitive::kMesh, 4, V(10, 2), V(3, 2)},
        {"strip of another kind letter", 'X', 'S', 4, HostPrimitive::kMesh, 2, V(4, 1), V(1, 2)},
    };
    WorkingDrawing drawing;
    NameDrawing(drawing.db(), "shells");
    SAGenFitting fitting;
    fitting.setColorIndex(5);
    for (const Case& c : cases) {
        fitting.m_data.meshes.Insert(NewMesh('P', 'S', 0)); // an empty shell draws nothing
        fitting.m_data.meshes.Insert(NewMesh(c.kind, c.type, c.count));
    }
    // Without a connector the vanes are not drawn.
    fitting.m_data.AddVane(Vane(AcGePoint3d(0, 0, 0), AcGeVector3d(1, 0, 0), 30, AcGeVector3d(0, 1, 0)));

    bool bVanesRan = true;
    const std::vector<HostPrimitive> prims = DrawingOf(fitting, &bVanesRan);
    EXPECT_FALSE(bVanesRan);
    ASSERT_EQ(prims.size(), std::size(cases));
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        const HostPrimitive& prim = prims[i];
        SCOPED_TRACE(c.name);
        EXPECT_EQ(prim.kind, c.drawnAs);
        EXPECT_EQ(prim.color, 5) << "the entity's own colour";
        ExpectSamePoints(prim.points, MeshPoints(c.count), "vertex");
        if (c.drawnAs != HostPrimitive::kMesh)
            continue;
        EXPECT_EQ(prim.rows, c.rows);
        EXPECT_EQ(prim.columns, 2u);
        EXPECT_EQ(prim.edgeVisibility, c.edges);
        EXPECT_EQ(prim.faceVisibility, c.faces);
    }
    // Drawing works on copies: the shells are as they were.
    ASSERT_EQ(fitting.m_data.meshes.Entries(), 2 * static_cast<int>(std::size(cases)));
    EXPECT_EQ(fitting.m_data.meshes[1]->count, 6);
    EXPECT_TRUE(fitting.m_data.meshes[1]->points[5].isEqualTo(AcGePoint3d(5, 25, 1)));
}

// ---------------------------------------------------------------------------------------
// Vanes

TEST_F(GenFittingDisplayTest, VanesDrawRowsOfArcsSizedByTheDrawingUnits)
{
    struct Case {
        const char* name;
        Adesk::Int32 units; // the drawing-units record, or none
        double scale;       // what that record means
        AcGePoint3d root;
        AcGeVector3d dir;
        double length;
        AcGeVector3d arcAxis;
        int arcs;
    };
    const AcGeVector3d x(1, 0, 0);
    const AcGeVector3d y(0, 1, 0);
    const AcGeVector3d z(0, 0, 1);
    const Case cases[] = {
        {"inch, nine long", 0, 1.0, {0, 0, 0}, x, 9.0, y, 3},
        {"inch, just short of nine", 0, 1.0, {0, 0, 0}, x, 8.99, y, 2},
        {"inch, shorter than one step", 0, 1.0, {0, 0, 0}, x, 2.9, y, 0},
        {"no record counts as inch", kNoUnitsRecord, 1.0, {0, 0, 0}, x, 9.0, y, 3},
        {"oblique vane", 0, 1.0, {1, 2, 3}, {0.6, 0.8, 0}, 9.5, z, 3},
        {"millimetre", 1, 25.4, {0, 0, 0}, x, 230.0, y, 3},
        {"millimetre, short of one step", 1, 25.4, {0, 0, 0}, x, 76.0, y, 0},
        {"units 2 is millimetre too", 2, 25.4, {10, 0, 0}, y, 160.0, z, 2},
        // Damaged vanes draw nothing rather than arcs without end.
        {"damaged: absurdly long", 0, 1.0, {0, 0, 0}, x, 1e12, y, 0},
        {"damaged: not a number", 0, 1.0, {0, 0, 0}, x, std::nan(""), y, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WorkingDrawing drawing;
        NameDrawing(drawing.db(), c.name);
        if (c.units != kNoUnitsRecord)
            AddGlobalUnits(drawing.db(), c.units);
        SAGenFitting fitting;
        fitting.setColorIndex(3);
        fitting.m_data.AddConnector(ConnectorAt(CVector(0, 0, 0)));
        fitting.m_data.AddVane(Vane(c.root, c.dir, c.length, c.arcAxis));

        bool bVanesRan = false;
        const std::vector<HostPrimitive> prims = DrawingOf(fitting, &bVanesRan);
        EXPECT_TRUE(bVanesRan);
        ASSERT_EQ(prims.size(), static_cast<std::size_t>(c.arcs));
        const double s = c.scale;
        for (int k = 1; k <= c.arcs; ++k) {
            const HostPrimitive& arc = prims[k - 1];
            ASSERT_EQ(arc.kind, HostPrimitive::kArc);
            EXPECT_EQ(arc.color, 256) << "vanes draw by layer";
            const AcGePoint3d ptMiddle = c.root + c.dir * (3.0 * s * k);
            const AcGePoint3d ptCentre = ptMiddle + c.dir * s;
            const ArcPoints drawn = ArcPointsOf(arc);
            ExpectSamePoints({drawn.start, drawn.middle, drawn.end},
                             {ptCentre - c.arcAxis * (2.0 * s), ptMiddle, ptCentre + c.arcAxis * (2.0 * s)},
                             "arc point");
        }
    }
}

TEST_F(GenFittingDisplayTest, VanesFollowTheShellsInListOrder)
{
    WorkingDrawing drawing;
    NameDrawing(drawing.db(), "vane-order");
    SAGenFitting fitting;
    fitting.m_data.AddConnector(ConnectorAt(CVector(0, 0, 0)));
    fitting.m_data.AddVane(Vane(AcGePoint3d(0, 0, 0), AcGeVector3d(1, 0, 0), 6.5, AcGeVector3d(0, 1, 0)));
    fitting.m_data.AddVane(Vane(AcGePoint3d(0, 50, 0), AcGeVector3d(0, 1, 0), 3.0, AcGeVector3d(1, 0, 0)));
    fitting.m_data.meshes.Insert(NewMesh('P', 'S', 3));

    const std::vector<HostPrimitive> prims = DrawingOf(fitting);
    ASSERT_EQ(prims.size(), 4u);
    EXPECT_EQ(prims[0].kind, HostPrimitive::kPolygon);
    const std::vector<AcGePoint3d> middles = {ArcPointsOf(prims[1]).middle, ArcPointsOf(prims[2]).middle,
                                              ArcPointsOf(prims[3]).middle};
    ExpectSamePoints(middles, {{3, 0, 0}, {6, 0, 0}, {0, 53, 0}}, "arc middle");
}

// ---------------------------------------------------------------------------------------
// Shells left to a linked solid

TEST_F(GenFittingDisplayTest, ShellsAreLeftOutWhenTheGroupHoldsASolidUnlessDragging)
{
    enum class Group { kNone, kWithSolid, kWithoutSolid };
    struct Case {
        const char* name;
        Group group;
        bool dragging;
        bool shellsDrawn;
    };
    const Case cases[] = {
        {"no group", Group::kNone, false, true},
        {"group with a solid", Group::kWithSolid, false, false},
        {"group with a solid, dragging", Group::kWithSolid, true, true},
        {"group without a solid", Group::kWithoutSolid, false, true},
        {"group without a solid, dragging", Group::kWithoutSolid, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WorkingDrawing drawing;
        NameDrawing(drawing.db(), "group");
        auto* pFitting = new SAGenFitting();
        pFitting->m_data.AddConnector(ConnectorAt(CVector(0, 0, 0)));
        pFitting->m_data.AddVane(Vane(AcGePoint3d(0, 0, 0), AcGeVector3d(1, 0, 0), 3.0, AcGeVector3d(0, 1, 0)));
        pFitting->m_data.meshes.Insert(NewMesh('M', 'S', 4));
        pFitting->m_data.meshes.Insert(NewMesh('P', 'S', 3));
        const AcDbObjectId idFitting = drawing.Add(pFitting);
        const AcDbObjectId idLine = drawing.Add(new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 0, 0)));
        const AcDbObjectId idSolid = drawing.Add(new Ny3DSolid());
        AcDbObjectId idGroup;
        if (c.group == Group::kWithSolid)
            idGroup = AddGroup(drawing.db(), u"DUCT", {idFitting, idLine, idSolid});
        else if (c.group == Group::kWithoutSolid)
            idGroup = AddGroup(drawing.db(), u"DUCT", {idFitting, idLine});

        SAGenFitting* pOpened = nullptr;
        ASSERT_EQ(acdbOpenObject(pOpened, idFitting, AcDb::kForWrite), Acad::eOk);
        pOpened->m_idGroup = idGroup;
        pOpened->downgradeOpen();
        std::vector<HostPrimitive> prims;
        {
            DraggingScope dragging(c.dragging);
            prims = DrawingOf(*pOpened);
        }
        pOpened->close();

        EXPECT_EQ(PrimitivesOfKind(prims, HostPrimitive::kMesh).size(), c.shellsDrawn ? 1u : 0u);
        EXPECT_EQ(PrimitivesOfKind(prims, HostPrimitive::kPolygon).size(), c.shellsDrawn ? 1u : 0u);
        EXPECT_EQ(PrimitivesOfKind(prims, HostPrimitive::kArc).size(), 1u) << "vanes are drawn either way";
    }
}

} // namespace
