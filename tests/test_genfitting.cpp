// Tests of the generic fitting in memory: its own virtual slots as other modules call them,
// attributes, connectors, meshes, the mesh builder and deep copies of the geometry.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fittings/genfitting.h"
#include "slot_table.h"

namespace {

// Its one new virtual lands right after the last entry AcDbEntity's own table holds, so the index
// of FirstOwnSlot is the first one free for operations that a derived class adds.
struct EntitySlotProbe : public AcDbEntity {
    virtual void FirstOwnSlot() {}
};

TEST(SAGenFittingSlots, OwnOperationsFollowTypeCodeInOrder)
{
    // Expected indices are counted from the probe, not written as plain numbers: a virtual added
    // to AcDbEntity moves both sides of the comparisons by the same amount.
    const std::ptrdiff_t iFirst = VtableIndex(&EntitySlotProbe::FirstOwnSlot);
    using GetValue = bool (SAGenFitting::*)(const char*, NyString&);
    using GetValueAndFlag = bool (SAGenFitting::*)(const char*, NyString&, bool&);
    EXPECT_EQ(VtableIndex(&SAGenFitting::TypeCode), iFirst);
    // GetAttribute is overloaded, so each cast to a member pointer type picks one signature;
    // without it the address would be ambiguous.
    EXPECT_EQ(VtableIndex(static_cast<GetValue>(&SAGenFitting::GetAttribute)), iFirst + 1);
    EXPECT_EQ(VtableIndex(static_cast<GetValueAndFlag>(&SAGenFitting::GetAttribute)), iFirst + 2);
    // GetConnector2 comes before GetConnector1 in the table. Putting the declarations in numeric
    // order would swap the two slots and make callers that go by slot get the wrong connector.
    EXPECT_EQ(VtableIndex(&SAGenFitting::GetConnector2), iFirst + 3);
    EXPECT_EQ(VtableIndex(&SAGenFitting::GetConnector1), iFirst + 4);
}

// The Itanium ABI gives a virtual destructor two entries; the listed operations follow it.
TEST(SAGenFittingSlots, GeometryMeshAndAttributeSlots)
{
    EXPECT_EQ(VtableIndex(&GenFitDataBase::AddConnector), 2);
    EXPECT_EQ(VtableIndex(&GenFitDataBase::AddVane), 3);
    EXPECT_EQ(VtableIndex(&GenFitDataBase::Reserved), 4);
    EXPECT_EQ(VtableIndex(&GenFitDataBase::BuildMeshes), 5);
    // The derived class continues the numbering after slot 5, the last of its base, so a new
    // virtual in GenFitDataBase would shift both of these.
    EXPECT_EQ(VtableIndex(&GenFitData::AddPoint), 6);
    EXPECT_EQ(VtableIndex(&GenFitData::DrawMeshes), 7);

    EXPECT_EQ(VtableIndex(&FitMesh::SetSize), 2);
    EXPECT_EQ(VtableIndex(&FitMesh::DwgOut), 3);
    EXPECT_EQ(VtableIndex(&FitMesh::DwgIn), 4);
    EXPECT_EQ(VtableIndex(&FitMesh::SetPoint), 5);
    EXPECT_EQ(VtableIndex(&FitMesh::TransformBy), 6);
    EXPECT_EQ(VtableIndex(&FitMesh::TransformByFrame), 7);
    EXPECT_EQ(VtableIndex(&FitMesh::Draw), 8);

    // Index 0 means that no virtual destructor stands ahead of SetValue, unlike in the geometry
    // and mesh classes above. Declaring one first would push these three operations down by two.
    EXPECT_EQ(VtableIndex(&FitAttribute::SetValue), 0);
    EXPECT_EQ(VtableIndex(&FitAttribute::DwgIn), 1);
    EXPECT_EQ(VtableIndex(&FitAttribute::DwgOut), 2);
    EXPECT_EQ(VtableIndex(&FitConnectorSet::Entries), 0);
}

// Stores dX as the centre's x and, cut to an integer, as the code, so a test can tell by one
// number which connector it got back.
NyFitConnector ConnectorAt(double dX)
{
    NyFitConnector connector;
    connector.center = CVector(dX, 0, 0);
    connector.code = static_cast<Adesk::Int32>(dX);
    return connector;
}

// Fills a fitting the way the design application does: through the geometry's base class.
TEST(SAGenFittingSlots, FillingThroughTheBaseClassReachesTheFitting)
{
    SAGenFitting fitting;
    // Going through the base pointer makes each call a virtual one. The base class itself keeps no
    // lists, so the fitting is filled only if the overrides in GenFitData are reached.
    GenFitDataBase* pData = &fitting.m_data;
    pData->AddConnector(ConnectorAt(1));
    pData->AddConnector(ConnectorAt(2));
    FitVane vane;
    vane.code = 5;
    pData->AddVane(vane);
    // Called before the checks, so they would also show if Reserved disturbed the connectors or
    // the vane just added.
    pData->Reserved(&fitting);

    const SAFitting* pBase = &fitting;
    EXPECT_STREQ(pBase->TypeCode(), "F");
    ASSERT_NE(fitting.GetConnector1(), nullptr);
    ASSERT_NE(fitting.GetConnector2(), nullptr);
    EXPECT_EQ(fitting.GetConnector1()->center.x, 1);
    EXPECT_EQ(fitting.GetConnector2()->center.x, 2);
    // Comparing addresses shows that the accessor hands out the stored connector itself, so a
    // change made through the pointer changes the fitting. The argument of AddConnector was a
    // temporary, so the list has to hold its own copy of that.
    EXPECT_EQ(fitting.GetConnector1(), fitting.m_data.connectors.list[0]) << "not a copy";
    const FitConnectorSet& set = fitting.m_data.connectors;
    EXPECT_EQ(set.Entries(), 2);
    ASSERT_EQ(fitting.m_data.vanes.Entries(), 1);
    EXPECT_EQ(fitting.m_data.vanes[0]->code, 5);
    // The local vane dies with this test, so the list must own a copy rather than keep its
    // address.
    EXPECT_NE(fitting.m_data.vanes[0], &vane);
}

TEST(SAGenFitting, NewFittingHasDefaultsAndNoConnectors)
{
    SAGenFitting fitting;
    EXPECT_EQ(fitting.GetConnector1(), nullptr);
    EXPECT_EQ(fitting.GetConnector2(), nullptr);
    // The starting text is a marker: a failed lookup has to return false and leave the caller's
    // string as it was, not clear it.
    NyString strValue("kept");
    EXPECT_FALSE(fitting.GetAttribute("SIZE", strValue));
    EXPECT_EQ(strValue, "kept");
    EXPECT_EQ(fitting.m_dSize, 1.0);
    EXPECT_EQ(fitting.m_iSeq, -1);
    EXPECT_TRUE(fitting.m_bOpt[0]);
    EXPECT_FALSE(fitting.m_bOpt[1]);
    EXPECT_TRUE(fitting.m_bOpt[2]);
    // This is the step by which the array grows, not the number of links it holds.
    EXPECT_EQ(fitting.m_aidLinks.growLength(), 8);
    EXPECT_TRUE(fitting.m_xform.isEqualTo(AcGeMatrix3d::kIdentity));

    // With one entry the first accessor answers and the second must still give null, so callers
    // have to test the two connectors separately.
    fitting.m_data.AddConnector(ConnectorAt(3));
    EXPECT_NE(fitting.GetConnector1(), nullptr);
    EXPECT_EQ(fitting.GetConnector2(), nullptr);
}

// Hands a heap attribute to the fitting's list and does not delete it. The order of calls matters,
// since lookups with a repeated name depend on which attribute went in first.
void AddAttribute(SAGenFitting& fitting, const char* pszName, const char* pszValue, bool bFlagA)
{
    FitAttribute* pAttrib = new FitAttribute;
    pAttrib->name = pszName;
    pAttrib->value = pszValue;
    pAttrib->flagA = bFlagA;
    fitting.m_attribs.Insert(pAttrib);
}

TEST(SAGenFitting, GetAttributeAnswersTheFirstExactMatch)
{
    SAGenFitting fitting;
    AddAttribute(fitting, "GAUGE", "26", false);
    AddAttribute(fitting, "SIZE", "12x8", true);
    AddAttribute(fitting, "SIZE", "10x6", false);

    struct Case {
        const char* pszName;
        bool bFound;
        const char* pszValue;
        bool bFlag;
    };
    const Case cases[] = {
        {"SIZE", true, "12x8", true}, {"GAUGE", true, "26", false}, {"size", false, "-", false},
        {"SIZ", false, "-", false},   {"", false, "-", false},      {nullptr, false, "-", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszName ? c.pszName : "(null)");
        NyString strValue("-");
        EXPECT_EQ(fitting.GetAttribute(c.pszName, strValue), c.bFound);
        EXPECT_EQ(strValue, c.pszValue);
        NyString strFlagged("-");
        bool bFlag = !c.bFlag;
        EXPECT_EQ(fitting.GetAttribute(c.pszName, strFlagged, bFlag), c.bFound);
        EXPECT_EQ(strFlagged, c.pszValue);
        if (c.bFound)
            EXPECT_EQ(bFlag, c.bFlag);
        else
            EXPECT_EQ(bFlag, !c.bFlag) << "the flag is left alone when nothing matches";
    }
}

TEST(FitAttribute, SetValueGivesSevenSignificantDigitsWithoutATrailingPoint)
{
    const std::pair<double, const char*> cases[] = {
        {0.5, "0.5"}, {12.0, "12"},   {1234567.8, "1234568"},   {-3.25, "-3.25"},
        {0.0, "0"},   {100.0, "100"}, {1.0 / 3.0, "0.3333333"}, {123456.78, "123456.8"},
    };
    for (const auto& [dValue, pszText] : cases) {
        FitAttribute attrib;
        attrib.SetValue(dValue);
        EXPECT_EQ(attrib.value, pszText) << dValue;
    }
}

TEST(FitMesh, SetSizeSetPointAndCopies)
{
    FitMesh mesh;
    EXPECT_EQ(mesh.type, 'S');
    EXPECT_EQ(mesh.kind, 'M');
    mesh.SetPoint(0, 0, 1, 1, 1); // no array yet: nothing happens
    EXPECT_EQ(mesh.points, nullptr);

    AcGePoint3d* apt = mesh.SetSize(4, 'M', 'R');
    ASSERT_NE(apt, nullptr);
    EXPECT_EQ(apt, mesh.points);
    EXPECT_EQ(mesh.count, 4);
    EXPECT_EQ(mesh.kind, 'M');
    EXPECT_EQ(mesh.type, 'R');
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE(mesh.points[i].isEqualTo(AcGePoint3d::kOrigin));
    mesh.SetPoint(1, 1, 5, 6, 7);
    EXPECT_TRUE(mesh.points[3].isEqualTo(AcGePoint3d(5, 6, 7)));
    // Positions outside the array are ignored.
    for (const auto& [iRow, iColumn] : {std::pair{0, 2}, {1, 2}, {2, 0}, {-1, 0}, {0, -1}})
        mesh.SetPoint(iRow, iColumn, 9, 9, 9);
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(mesh.points[i].isEqualTo(AcGePoint3d::kOrigin)) << i;

    FitMesh copy(mesh);
    EXPECT_NE(copy.points, mesh.points);
    EXPECT_EQ(copy.count, 4);
    EXPECT_EQ(copy.type, 'R');
    EXPECT_TRUE(copy.points[3].isEqualTo(AcGePoint3d(5, 6, 7)));

    EXPECT_EQ(mesh.SetSize(-3, 'P', 'S'), nullptr);
    EXPECT_EQ(mesh.count, 0);
    copy = mesh;
    EXPECT_EQ(copy.count, 0);
    EXPECT_EQ(copy.points, nullptr);
    EXPECT_EQ(copy.kind, 'P');
}

TEST(FitMesh, TransformsEveryPoint)
{
    FitMesh mesh;
    mesh.SetSize(2, 'M', 'S');
    mesh.SetPoint(0, 0, 1, 2, 3);
    mesh.SetPoint(1, 0, 0, 0, 0);
    FitMesh* pBase = &mesh;
    pBase->TransformBy(AcGeMatrix3d::translation(AcGeVector3d(10, 0, 0)));
    EXPECT_TRUE(mesh.points[0].isEqualTo(AcGePoint3d(11, 2, 3)));
    EXPECT_TRUE(mesh.points[1].isEqualTo(AcGePoint3d(10, 0, 0)));

    // The axes match the world's, so a plain shift by pos would turn x = 1 into 11 or -9. The
    // expected 9 is 10 - 1: with orient 4, x runs against widthAxis, while y and z come through
    // unchanged.
    FitFrame frame;
    frame.pos = CVector(10, 0, 0);
    frame.widthAxis = CVector(1, 0, 0);
    frame.dir = CVector(0, 1, 0);
    frame.depthAxis = CVector(0, 0, 1);
    frame.orient = 4;
    // Only the first point is set again. The second still has x = 10 from the translation above,
    // which the frame takes to 10 - 10 = 0.
    mesh.SetPoint(0, 0, 1, 2, 3);
    pBase->TransformByFrame(frame);
    EXPECT_TRUE(mesh.points[0].isEqualTo(AcGePoint3d(9, 2, 3)));
    EXPECT_TRUE(mesh.points[1].isEqualTo(AcGePoint3d(0, 0, 0)));
}

// Side tables for BuildMeshes: section l of a side has row-0 point (l, 0, 0) * 10 and row-1
// point (l, 1, 0) * 10; every argument is indexed 1 to 36.
struct MeshTables {
    // The tables have 37 entries so that side numbers 1 to 36 index them directly; entry 0 is
    // unused. The defaults describe plain strips that are not skipped, and the zero counts leave a
    // side empty until Side fills it.
    std::string kinds = std::string(37, 'M');
    std::string types = std::string(37, 'S');
    std::string skips = std::string(37, '-');
    short counts[37] = {};
    std::vector<std::vector<FitMeshSection>> sections = std::vector<std::vector<FitMeshSection>>(37);
    // Points into the vectors of sections, so a copied MeshTables would still refer to the
    // original's data.
    const FitMeshSection* table[37] = {};

    void Side(int iSide, short iSections, char chKind, char chType)
    {
        counts[iSide] = iSections;
        kinds[iSide] = chKind;
        types[iSide] = chType;
        // Sections count from 1, hence the extra element. A negative count is stored as given, for
        // BuildMeshes to deal with, but sizes the vector as if it were 0; the one element left
        // keeps the table pointer from being null.
        sections[iSide].resize(static_cast<std::size_t>(iSections > 0 ? iSections : 0) + 1);
        for (int l = 1; l <= iSections; ++l)
            sections[iSide][l] = FitMeshSection{{l * 10.0, 0, 0}, {l * 10.0, 10.0, 0}};
        table[iSide] = sections[iSide].data();
    }
    // The default divisor of 10 cancels the factor in the sections, so section 2 comes out as (2,
    // 0, 0) and (2, 1, 0).
    void Build(GenFitDataBase& data, char chSkip = 'X', double dDivisor = 10.0)
    {
        data.BuildMeshes(chSkip, kinds.c_str(), types.c_str(), skips.c_str(), counts, table, dDivisor);
    }
};

std::vector<AcGePoint3d> PointsOf(const FitMesh& mesh)
{
    return std::vector<AcGePoint3d>(mesh.points, mesh.points + mesh.count);
}

void ExpectPoints(const FitMesh& mesh, const std::vector<AcGePoint3d>& expected)
{
    // A wrong count ends this helper before it can index past the mesh's array, but the calling
    // test carries on.
    ASSERT_EQ(mesh.count, static_cast<Adesk::Int32>(expected.size()));
    for (std::size_t i = 0; i < expected.size(); ++i)
        EXPECT_TRUE(mesh.points[i].isEqualTo(expected[i])) << "point " << i;
}

TEST(BuildMeshes, RingStripRepeatsItsFirstColumn)
{
    MeshTables tables;
    tables.Side(4, 3, 'M', 'R');
    GenFitData data;
    tables.Build(data);
    ASSERT_EQ(data.meshes.Entries(), 1);
    const FitMesh& mesh = *data.meshes[0];
    EXPECT_EQ(mesh.kind, 'M');
    EXPECT_EQ(mesh.type, 'R');
    ExpectPoints(mesh, {{1, 0, 0}, {1, 1, 0}, {2, 0, 0}, {2, 1, 0}, {3, 0, 0}, {3, 1, 0}, {1, 0, 0}, {1, 1, 0}});
}

// Out along one row and back along the other follows the outline of the shape. The pairwise order
// used for strips would make the polygon cross itself.
TEST(BuildMeshes, PolygonRunsOutAlongRowZeroAndBackAlongRowOne)
{
    MeshTables tables;
    tables.Side(1, 3, 'P', 'S');
    GenFitData data;
    tables.Build(data);
    ASSERT_EQ(data.meshes.Entries(), 1);
    ExpectPoints(*data.meshes[0], {{1, 0, 0}, {2, 0, 0}, {3, 0, 0}, {3, 1, 0}, {2, 1, 0}, {1, 1, 0}});
}

TEST(BuildMeshes, SidesInOrderSkippingEmptyAndFlaggedOnes)
{
    MeshTables tables;
    // Side 36 is filled first but must come out last, since the meshes follow the side numbers and
    // not the order of filling. Sides 2, 3 and 36 remain; the single section of side 2 is still
    // enough for a mesh of two points.
    tables.Side(36, 2, 'M', 'S');
    tables.Side(2, 1, 'M', 'S');
    tables.Side(3, 2, 'P', 'S');
    tables.Side(5, 2, 'M', 'S');
    tables.skips[5] = 'X';
    tables.Side(6, 0, 'M', 'S');
    tables.Side(7, -2, 'M', 'S');
    // A side with a negative count may lack a section table. It must not end the loop either,
    // because side 36 still has to be built after it.
    tables.table[7] = nullptr;
    GenFitData data;
    GenFitDataBase* pBase = &data;
    tables.Build(*pBase);
    ASSERT_EQ(data.meshes.Entries(), 3);
    EXPECT_EQ(data.meshes[0]->count, 2);
    EXPECT_EQ(data.meshes[1]->kind, 'P');
    EXPECT_EQ(data.meshes[1]->count, 4);
    ExpectPoints(*data.meshes[2], {{1, 0, 0}, {1, 1, 0}, {2, 0, 0}, {2, 1, 0}});
}

TEST(BuildMeshes, BadArgumentsBuildNothing)
{
    struct Case {
        const char* name;
        void (*damage)(MeshTables&);
        double dDivisor;
    };
    const Case cases[] = {
        {"zero divisor", [](MeshTables&) {}, 0.0},
        {"no section table for the side", [](MeshTables& t) { t.table[9] = nullptr; }, 1.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MeshTables tables;
        tables.Side(9, 2, 'M', 'S');
        c.damage(tables);
        GenFitData data;
        tables.Build(data, 'X', c.dDivisor);
        EXPECT_EQ(data.meshes.Entries(), 0);
    }
    GenFitData data;
    data.BuildMeshes('X', nullptr, nullptr, nullptr, nullptr, nullptr, 1.0);
    EXPECT_EQ(data.meshes.Entries(), 0);
    GenFitDataBase base;
    MeshTables tables;
    tables.Side(1, 2, 'M', 'S');
    tables.Build(base); // the base class keeps no lists: nothing to see, nothing to break
}

// Side 9 lies beyond the end of both two-letter texts. BuildMeshes has to notice the terminator
// and take NUL for later sides instead of reading on past the string.
TEST(BuildMeshes, ShortTextsReadAsNulCharacters)
{
    MeshTables tables;
    tables.Side(9, 2, 'P', 'R');
    tables.kinds = "MP";
    tables.types = "SR";
    GenFitData data;
    tables.Build(data);
    ASSERT_EQ(data.meshes.Entries(), 1);
    // NUL is not 'P', so the side becomes a strip, and NUL is not 'R', so no column is repeated:
    // two sections give 4 points, not 6.
    EXPECT_EQ(data.meshes[0]->kind, '\0');
    EXPECT_EQ(data.meshes[0]->count, 4) << "a strip without the ring's closing column";

    tables.skips = "-";
    GenFitData skipped;
    tables.Build(skipped, '\0');
    EXPECT_EQ(skipped.meshes.Entries(), 0) << "a missing skip flag equals a NUL skip character";
}

TEST(GenFitData, AssignmentReplacesEveryListWithDeepCopies)
{
    GenFitData source;
    source.kind = 4;
    source.aptSide1[6] = CVector(1, 2, 3);
    source.aptSide2[0] = CVector(4, 5, 6);
    source.AddConnector(ConnectorAt(1));
    source.AddConnector(ConnectorAt(2));
    FitVane vane;
    vane.tip = CVector(0, 9, 0);
    source.AddVane(vane);
    source.AddPoint(7, 8);
    MeshTables tables;
    tables.Side(1, 2, 'M', 'S');
    tables.Build(source);

    GenFitData target;
    // The target starts with one connector against the source's two, and two points against its
    // one, so lists that were appended to or left over would show in the counts.
    target.AddConnector(ConnectorAt(99));
    target.AddPoint(1, 1);
    target.AddPoint(2, 2);
    target = source;

    EXPECT_EQ(target.kind, 4);
    EXPECT_EQ(target.aptSide1[6].z, 3);
    EXPECT_EQ(target.aptSide2[0].x, 4);
    ASSERT_EQ(target.connectors.Entries(), 2);
    EXPECT_EQ(target.connectors.list[0]->center.x, 1);
    EXPECT_EQ(target.connectors.list[1]->center.x, 2);
    EXPECT_NE(target.connectors.list[0], source.connectors.list[0]);
    ASSERT_EQ(target.vanes.Entries(), 1);
    EXPECT_EQ(target.vanes[0]->tip.y, 9);
    ASSERT_EQ(target.outlinePoints.Entries(), 1);
    EXPECT_EQ(target.outlinePoints[0]->x, 7);
    // AddPoint takes only x and y; the stored point gets z = 0.
    EXPECT_EQ(target.outlinePoints[0]->z, 0);
    ASSERT_EQ(target.meshes.Entries(), 1);
    // Each mesh needs an array of its own with equal contents; a shared one would be released by
    // both.
    EXPECT_NE(target.meshes[0]->points, source.meshes[0]->points);
    EXPECT_EQ(PointsOf(*target.meshes[0]), PointsOf(*source.meshes[0]));

    // Source and target are the same object here, so an assignment that empties its lists before
    // copying would lose the geometry.
    const GenFitData& alias = target;
    target = alias;
    EXPECT_EQ(target.connectors.Entries(), 2) << "assigning itself keeps the geometry";
    GenFitData copy(source);
    EXPECT_EQ(copy.meshes.Entries(), 1);
    EXPECT_EQ(copy.connectors.Entries(), 2);
}

} // namespace
