// Tests of the generic fitting's editor answers: grip and snap points from its connection
// faces, its listing, and transforms that carry its geometry along (its own, and a linked
// solid's grip move).
#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "db/dbtaggedfiler.h"

#include "genfitting_sample.h"
#include "genfitting_views.h"
#include "hostapi/cad3dbase.h"
#include "organise/drawingunits.h"
#include "solid_drawing.h"
#include "solids/ny3dsolid.h"

namespace {

class GenFittingEditTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        SAGenFitting::rxInit();
        NyDrawingUnits::rxInit();
        Ny3DSolid::rxInit();
        const std::string name =
            std::string("genfitting-edit-") + ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".drw";
        m_drawing.db().setFileName(std::u16string(name.begin(), name.end()).c_str());
    }

    WorkingDrawing m_drawing;
};

// Builds a face whose dir is +x whatever its width and depth directions are. The points expected
// below follow from the centre and from those two directions with their sizes; dir plays no part
// in them.
NyFitConnector Face(CVector center, CVector widthDir, CVector depthDir, double dWidth, double dDepth)
{
    NyFitConnector connector;
    connector.center = center;
    connector.dir = CVector(1, 0, 0);
    connector.widthDir = widthDir;
    connector.depthDir = depthDir;
    connector.width = dWidth;
    connector.depth = dDepth;
    return connector;
}

// Three faces; the first is the one of width 4 and depth 2 at (10,0,0).
void AddThreeFaces(SAGenFitting& fitting)
{
    fitting.m_data.AddConnector(Face({10, 0, 0}, {0, 1, 0}, {0, 0, 1}, 4, 2));
    fitting.m_data.AddConnector(Face({0, 5, 0}, {1, 0, 0}, {0, 0, 1}, 6, 8));
    fitting.m_data.AddConnector(Face({-3, 0, 7}, {0, 0, 1}, {1, 0, 0}, 2, 10));
}

const std::vector<AcGePoint3d> kCentres = {{10, 0, 0}, {0, 5, 0}, {-3, 0, 7}};
const std::vector<AcGePoint3d> kEdgeMidpoints = {
    {10, -2, 0}, {10, 2, 0}, {10, 0, 1}, {10, 0, -1}, {-3, 5, 0}, {3, 5, 0},
    {0, 5, 4},   {0, 5, -4}, {-3, 0, 6}, {-3, 0, 8},  {2, 0, 7},  {-8, 0, 7},
};

// ---------------------------------------------------------------------------------------
// Snaps and grips

TEST_F(GenFittingEditTest, SnapsComeFromTheFacesForEndNodeAndApparentIntersectionOnly)
{
    enum class Flag { kNone, kNoSnap, kOpt1 };
    struct Case {
        const char* name;
        Flag flag;
        AcDb::OsnapMode mode;
        const std::vector<AcGePoint3d>* expected; // null: none
    };
    const Case cases[] = {
        {"end point", Flag::kNone, AcDb::kOsModeEnd, &kEdgeMidpoints},
        {"apparent intersection", Flag::kNone, AcDb::kOsModeApint, &kEdgeMidpoints},
        {"node", Flag::kNone, AcDb::kOsModeNode, &kCentres},
        {"centre", Flag::kNone, AcDb::kOsModeCen, nullptr},
        {"midpoint", Flag::kNone, AcDb::kOsModeMid, nullptr},
        {"nearest", Flag::kNone, AcDb::kOsModeNear, nullptr},
        {"intersection", Flag::kNone, AcDb::kOsModeIntersec, nullptr},
        {"quadrant", Flag::kNone, AcDb::kOsModeQuad, nullptr},
        {"no snap, end point", Flag::kNoSnap, AcDb::kOsModeEnd, nullptr},
        {"no snap, node", Flag::kNoSnap, AcDb::kOsModeNode, nullptr},
        {"no snap, apparent intersection", Flag::kNoSnap, AcDb::kOsModeApint, nullptr},
        {"option 1, end point", Flag::kOpt1, AcDb::kOsModeEnd, nullptr},
        {"option 1, node", Flag::kOpt1, AcDb::kOsModeNode, nullptr},
        {"option 1, apparent intersection", Flag::kOpt1, AcDb::kOsModeApint, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SAGenFitting fitting;
        AddThreeFaces(fitting);
        fitting.m_bNoSnap = c.flag == Flag::kNoSnap;
        fitting.m_bOpt[1] = c.flag == Flag::kOpt1;
        ExpectSamePoints(SnapsOfEveryForm(fitting, c.mode), c.expected ? *c.expected : std::vector<AcGePoint3d>{},
                         "snap");
        ExpectSamePoints(GripsOf(fitting), kCentres, "grip (offered whatever the snap flags)");
    }
}

// A CAD module that maps every name to one catalogue number and names every shape alike.
class CatalogueModule : public CCad3DBase {
public:
    // The shape pointer is kept, not copied, so the string must outlive the module; the cases pass
    // literals.
    CatalogueModule(int iType, const char* pszShape) : m_iType(iType), m_pszShape(pszShape) {}
    int FLMapFitID(const char* pszName) override
    {
        // The calls are recorded so that a test can tell what was asked. m_iAskedType stays at -1
        // until GetFitShape is called, which makes "never asked" visible.
        m_strAskedName = pszName;
        return m_iType;
    }
    void GetFitShape(int iType, double dWidth, double dDepth, NyString& strShape, NyString&) override
    {
        m_iAskedType = iType;
        m_dAskedWidth = dWidth;
        m_dAskedDepth = dDepth;
        strShape = m_pszShape;
    }
    int m_iType;
    const char* m_pszShape;
    std::string m_strAskedName;
    int m_iAskedType = -1;
    double m_dAskedWidth = 0.0;
    double m_dAskedDepth = 0.0;
};

// Checks the two questions behind a round fitting: its type must be one that can be round, and
// only then is the shape looked up and compared without regard to case. Type 51 fails the first
// question, so its shape "Round" is never fetched; type 52 passes it but its shape is rectangular.
TEST_F(GenFittingEditTest, RoundFittingsOfferTheHostsGripsOthersTheFaceCentres)
{
    struct Case {
        const char* name;
        int type;
        const char* shape;
        bool round;
        bool shapeAsked;
    };
    const Case cases[] = {
        {"roundable type named round", 100, "ROUND", true, true},
        {"other roundable type named round", 216, "round", true, true},
        {"roundable type named rectangular", 52, "Rectangular", false, true},
        {"type that is never round", 51, "Round", false, false},
    };
    // The host's grip is the centre of the drawn extents: those of the one shell.
    const AcGePoint3d ptShellCentre(5, 2, 1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SAGenFitting fitting;
        AddThreeFaces(fitting);
        fitting.m_strFitName = "ROUND ELBOW";
        // The frame is given sizes that no face has, so the width and depth checked at the end can
        // only have come from the frame.
        fitting.m_frame.width = 14;
        fitting.m_frame.depth = 10;
        FitMesh* pShell = new FitMesh;
        pShell->SetSize(3, 'P', 'S');
        // Point 0 keeps its initial value, which the expected centre takes to be the origin. The
        // extents then run from (0,0,0) to (10,4,2), and their centre is (5,2,1), a point that is
        // no face centre.
        pShell->points[1].set(10, 0, 0);
        pShell->points[2].set(10, 4, 2);
        // The mesh list takes the shell over; the test does not delete it.
        fitting.m_data.meshes.Insert(pShell);

        CatalogueModule module(c.type, c.shape);
        AcGePoint3dArray grips;
        AcDbIntArray modes;
        AcDbIntArray ids;
        EXPECT_EQ(fitting.GetGripPointsOf(module, grips, modes, ids), Acad::eOk);
        ExpectSamePoints(std::vector<AcGePoint3d>(grips.begin(), grips.end()),
                         c.round ? std::vector<AcGePoint3d>{ptShellCentre} : kCentres, "grip");
        EXPECT_EQ(module.m_strAskedName, "ROUND ELBOW");
        // A type that can never be round must leave the recorder at -1, which shows that the shape
        // lookup was skipped and not just ignored.
        EXPECT_EQ(module.m_iAskedType, c.shapeAsked ? c.type : -1);
        if (c.shapeAsked) {
            EXPECT_EQ(module.m_dAskedWidth, 14.0);
            EXPECT_EQ(module.m_dAskedDepth, 10.0);
        }
    }
}

// Without a module passed in, even a fitting called "ROUND ELBOW" shows its face centres: the name
// by itself decides nothing. A fitting with no faces offers no grips at all.
TEST_F(GenFittingEditTest, ModulesOwnCadModuleNeverMakesAFittingRound)
{
    SAGenFitting fitting;
    AddThreeFaces(fitting);
    fitting.m_strFitName = "ROUND ELBOW";
    ExpectSamePoints(GripsOf(fitting), kCentres, "grip");
    SAGenFitting empty;
    EXPECT_TRUE(GripsOf(empty).empty());
}

// ---------------------------------------------------------------------------------------
// Listing

TEST_F(GenFittingEditTest, ListShowsTheNameAfterTheLetterAndOneLinePerAttribute)
{
    struct Case {
        const char* name;
        const char* fitName;
        std::vector<std::pair<const char*, const char*>> attributes;
        std::string expected;
    };
    const std::string pad(19, ' ');
    const Case cases[] = {
        {"named with attributes",
         "ELBOW",
         {{"SIZE", "12x8"}, {"GAUGE", "26"}},
         pad + "Fitting Name: FELBOW\n" + pad + "SIZE: 12x8\n" + pad + "GAUGE: 26\n"},
        {"unnamed without attributes", "", {}, pad + "Fitting Name: F\n"},
        {"empty value", "TEE", {{"NOTE", ""}}, pad + "Fitting Name: FTEE\n" + pad + "NOTE: \n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto* pFitting = new SAGenFitting();
        pFitting->m_strFitName = c.fitName;
        for (const auto& [pszName, pszValue] : c.attributes) {
            auto* pAttrib = new FitAttribute;
            pAttrib->name = pszName;
            pAttrib->value = pszValue;
            pFitting->m_attribs.Insert(pAttrib);
        }
        const AcDbObjectId id = m_drawing.Add(pFitting);
        AcDbEntity* pOpened = nullptr;
        ASSERT_EQ(acdbOpenAcDbEntity(pOpened, id, AcDb::kForRead), Acad::eOk);
        const std::string text = ListOf(*pOpened);
        pOpened->close();
        ASSERT_GT(text.size(), c.expected.size());
        const std::string common = text.substr(0, text.size() - c.expected.size());
        EXPECT_EQ(text.substr(common.size()), c.expected);
        EXPECT_NE(common.find("Layer:"), std::string::npos) << "the host's common data comes first: " << common;
    }
}

// ---------------------------------------------------------------------------------------
// Transforms

// Everything of a fitting that a transform must move, as points.
struct Shown {
    std::vector<AcGePoint3d> grips;
    std::vector<AcGePoint3d> endSnaps;
    std::vector<AcGePoint3d> nodeSnaps;
    std::vector<AcGePoint3d> shellPoints;
    std::vector<ArcPoints> arcs;
    std::vector<AcGePoint3d> tagPositions;
};

Shown ShownBy(SAGenFitting& fitting)
{
    Shown shown;
    shown.grips = GripsOf(fitting);
    shown.endSnaps = SnapsOf(fitting, AcDb::kOsModeEnd);
    shown.nodeSnaps = SnapsOf(fitting, AcDb::kOsModeNode);
    for (const HostPrimitive& prim : DrawingOf(fitting)) {
        if (prim.kind == HostPrimitive::kArc)
            shown.arcs.push_back(ArcPointsOf(prim));
        else
            shown.shellPoints.insert(shown.shellPoints.end(), prim.points.begin(), prim.points.end());
    }
    for (int i = 0; i < fitting.m_iTagCount; ++i)
        shown.tagPositions.push_back(fitting.m_aTags[i].position);
    shown.tagPositions.push_back(fitting.m_pTagA->position);
    shown.tagPositions.push_back(fitting.m_pTagB->position);
    return shown;
}

// Takes the points by value, so the list recorded before the transform stays as it was and can be
// used again.
std::vector<AcGePoint3d> Transformed(const AcGeMatrix3d& xform, std::vector<AcGePoint3d> points)
{
    for (AcGePoint3d& pt : points)
        pt.transformBy(xform);
    return points;
}

AcGePoint3d PointOf(const CVector& vec) { return AcGePoint3d(vec.x, vec.y, vec.z); }

AcGeVector3d VectorOf(const CVector& vec) { return AcGeVector3d(vec.x, vec.y, vec.z); }

// Compares within the geometry library's tolerance, since rotated components rarely come out bit
// for bit the same.
void ExpectSameVector(const CVector& actual, const AcGeVector3d& expected, const char* pszWhat)
{
    EXPECT_TRUE(VectorOf(actual).isEqualTo(expected))
        << pszWhat << ": (" << actual.x << ", " << actual.y << ", " << actual.z << ")";
}

// The sample fitting with snaps on, in the test's drawing.
AcDbObjectId AddSampleFitting(WorkingDrawing& drawing)
{
    auto* pFitting = new SAGenFitting();
    FillSampleFitting(*pFitting, AddLinkTargets(drawing.db()));
    // Either flag would empty the snap lists, and two empty lists compare equal before and after
    // any transform. Clearing both keeps the snap checks meaningful.
    pFitting->m_bNoSnap = false;
    pFitting->m_bOpt[1] = false;
    return drawing.Add(pFitting);
}

// Records what a sample fitting shows, transforms it in place, and expects each recorded point
// under the same matrix. Members that are not drawn are then checked directly: some must follow
// the matrix, others must stay.
TEST_F(GenFittingEditTest, MoveRotateMirrorAndScaleCarryEveryShownPoint)
{
    // scale is the factor by which lengths grow; it is 1 for the rigid motions, mirroring
    // included.
    struct Case {
        const char* name;
        AcGeMatrix3d xform;
        double scale;
    };
    AcGeMatrix3d mirror;
    // The mirror plane is y = 2, so a point's y becomes 4 - y while x and z stay.
    mirror.setToMirroring(AcGePoint3d(1, 2, 3), AcGeVector3d(0, 1, 0));
    // Rotation and scaling use a fixed point away from the origin, so the matrix's translation
    // part counts as well. Scaling by 2 about (1,1,0) takes (x,y,z) to (2x-1, 2y-1, 2z). The
    // slanted rotation axis mixes all three coordinates.
    const Case cases[] = {
        {"move", AcGeMatrix3d::translation(AcGeVector3d(5, -2, 3)), 1.0},
        {"rotate", AcGeMatrix3d::rotation(0.5, AcGeVector3d(1, 1, 1).normal(), AcGePoint3d(2, 0, -1)), 1.0},
        {"mirror", mirror, 1.0},
        {"scale", AcGeMatrix3d::scaling(2.0, AcGePoint3d(1, 1, 0)), 2.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case transforms a fitting of its own, so the matrices do not add up from case to
        // case.
        const AcDbObjectId id = AddSampleFitting(m_drawing);
        SAGenFitting* pFitting = nullptr;
        ASSERT_EQ(acdbOpenObject(pFitting, id, AcDb::kForWrite), Acad::eOk);
        const Shown before = ShownBy(*pFitting);
        const SAGenFitting& fitting = *pFitting;
        // These are copies by value. The transform changes the fitting's own frame, vane and face,
        // so references would show the new values on both sides of the comparison.
        const FitFrame frameBefore = fitting.m_frame;
        const CVector axisXBefore = fitting.m_vecAxisX;
        const FitVane vaneBefore = *fitting.m_data.vanes[0];
        const NyFitConnector faceBefore = *fitting.m_data.connectors.list[0];
        const AcGeVector3d tagDirectionBefore = fitting.m_aTags[0].direction;

        // The call goes through the base class, as the host makes it, so it must reach the fitting
        // by virtual dispatch.
        AcDbEntity& entity = *pFitting;
        EXPECT_EQ(entity.transformBy(c.xform), Acad::eOk);
        const Shown after = ShownBy(*pFitting);

        ExpectSamePoints(after.grips, Transformed(c.xform, before.grips), "grip");
        ExpectSamePoints(after.endSnaps, Transformed(c.xform, before.endSnaps), "end-point snap");
        ExpectSamePoints(after.nodeSnaps, Transformed(c.xform, before.nodeSnaps), "node snap");
        ExpectSamePoints(after.shellPoints, Transformed(c.xform, before.shellPoints), "shell point");
        ExpectSamePoints(after.tagPositions, Transformed(c.xform, before.tagPositions), "tag position");
        // Without this check a sample that drew no arcs would pass the loops below with nothing
        // compared.
        ASSERT_FALSE(before.arcs.empty());
        // A rigid motion keeps the vane's length and so the number of arcs, which lets them be
        // compared one to one. Scaling changes the length and with it the count.
        if (c.scale == 1.0) {
            ASSERT_EQ(after.arcs.size(), before.arcs.size());
            for (std::size_t i = 0; i < before.arcs.size(); ++i) {
                const ArcPoints& a = after.arcs[i];
                const ArcPoints& b = before.arcs[i];
                ExpectSamePoints({a.start, a.middle, a.end}, Transformed(c.xform, {b.start, b.middle, b.end}),
                                 "arc point");
            }
        } else {
            // Arcs keep the drawing's symbol size and follow the longer vane every three units.
            const AcGePoint3d ptRoot = c.xform * PointOf(vaneBefore.root);
            const AcGePoint3d ptTip = c.xform * PointOf(vaneBefore.tip);
            const AcGeVector3d vecAlong = (ptTip - ptRoot).normal();
            // One arc stands at every full three units along the vane: a length of 20 gives 20 / 3
            // = 6 arcs, at 3, 6, 9, 12, 15 and 18 from the root. The cast drops the fraction.
            const std::size_t nFirstVane = static_cast<std::size_t>(ptRoot.distanceTo(ptTip) / 3.0);
            // The first vane's arcs come first in the drawing order, and more must follow them.
            // This also keeps the index k - 1 below inside the list.
            ASSERT_GT(after.arcs.size(), nFirstVane);
            for (std::size_t k = 1; k <= nFirstVane; ++k) {
                const ArcPoints& a = after.arcs[k - 1];
                ExpectSamePoints({a.middle}, {ptRoot + vecAlong * (3.0 * k)}, "arc middle");
                // The chord stays 4 units long although the fitting has been doubled; this is what
                // keeping the symbol size means here.
                EXPECT_NEAR(a.start.distanceTo(a.end), 4.0, 1e-9);
            }
        }

        // Placement block, axes and faces: directions turn and keep their length, sizes scale.
        const auto turn = [&](const CVector& vec) { return (c.xform * VectorOf(vec)) / c.scale; };
        EXPECT_TRUE(PointOf(fitting.m_frame.pos).isEqualTo(c.xform * PointOf(frameBefore.pos)));
        ExpectSameVector(fitting.m_frame.dir, turn(frameBefore.dir), "frame dir");
        ExpectSameVector(fitting.m_frame.widthAxis, turn(frameBefore.widthAxis), "frame width axis");
        ExpectSameVector(fitting.m_frame.depthAxis, turn(frameBefore.depthAxis), "frame depth axis");
        EXPECT_DOUBLE_EQ(fitting.m_frame.width, frameBefore.width * c.scale);
        EXPECT_DOUBLE_EQ(fitting.m_frame.length, frameBefore.length * c.scale);
        ExpectSameVector(fitting.m_vecAxisX, turn(axisXBefore), "axis x");
        const NyFitConnector& face = *fitting.m_data.connectors.list[0];
        ExpectSameVector(face.dir, turn(faceBefore.dir), "face dir");
        EXPECT_DOUBLE_EQ(face.width, faceBefore.width * c.scale);
        EXPECT_DOUBLE_EQ(face.depth, faceBefore.depth * c.scale);
        EXPECT_EQ(face.status, 101) << "the carried status word";
        ExpectSameVector(fitting.m_data.vanes[0]->arcAxis, turn(vaneBefore.arcAxis), "arc axis");
        // Unlike the axes above, the label's direction is compared with the undivided product, so
        // a scale by 2 is expected to double its length.
        EXPECT_TRUE(fitting.m_aTags[0].direction.isEqualTo(c.xform * tagDirectionBefore));

        // What the fitting carries without interpreting stays.
        SAGenFitting reference;
        // A second sample filled by the same routine supplies the untouched values. Its links come
        // from a separate call, but links are not among the members compared here.
        FillSampleFitting(reference, AddLinkTargets(m_drawing.db()));
        EXPECT_TRUE(SameImage(fitting.m_ptBase, reference.m_ptBase));
        EXPECT_TRUE(SameImage(fitting.m_vecP, reference.m_vecP));
        EXPECT_TRUE(SameImage(fitting.m_vecExtra, reference.m_vecExtra));
        EXPECT_TRUE(SameImage(fitting.m_data.aptSide1, reference.m_data.aptSide1));
        EXPECT_TRUE(SameImage(fitting.m_data.aptSide2, reference.m_data.aptSide2));
        EXPECT_TRUE(SameImage(fitting.m_data.vanes[0]->aux1, vaneBefore.aux1));
        EXPECT_TRUE(SameImage(fitting.m_data.vanes[0]->aux2, vaneBefore.aux2));
        ASSERT_EQ(fitting.m_data.outlinePoints.Entries(), reference.m_data.outlinePoints.Entries());
        for (int i = 0; i < reference.m_data.outlinePoints.Entries(); ++i) {
            // Outline points are plan points: moved, then laid back into the plan.
            AcGePoint3d ptExpected = c.xform * PointOf(*reference.m_data.outlinePoints[i]);
            // The whole matrix is applied before z is dropped. A move by (5,-2,3) takes (1,2,0) to
            // (6,0,3), which is laid back to (6,0,0).
            ptExpected.z = 0.0;
            EXPECT_TRUE(PointOf(*fitting.m_data.outlinePoints[i]).isEqualTo(ptExpected)) << "outline point " << i;
        }
        // The frame's own scale value is carried like the other uninterpreted members: it stays as
        // it was even when the transform doubles the sizes.
        EXPECT_EQ(fitting.m_frame.scale, reference.m_frame.scale);
        EXPECT_EQ(fitting.m_frame.orient, reference.m_frame.orient);
        pFitting->close();
    }
}

// ---------------------------------------------------------------------------------------
// The record after a transform, item by item

// One item of a fitting's record, named by the field it files.
struct FieldItem {
    std::string field;
    HostFilerItem item;
};

std::vector<HostFilerItem> ItemsOf(const HostMemoryFiler& filer)
{
    std::vector<HostFilerItem> items;
    const HostReadFailure split = hostDecodeTaggedRecord(filer.buffer(), items);
    EXPECT_TRUE(split.ok()) << split.placedText();
    return items;
}

Adesk::Int32 Int32Of(const HostFilerItem& item)
{
    Adesk::Int32 iValue = 0;
    EXPECT_EQ(item.type, AcDb::kItemInt32);
    if (item.payload.size() == sizeof iValue)
        std::memcpy(&iValue, item.payload.data(), sizeof iValue);
    return iValue;
}

// A `bytes` item holding one CVector (after the block's 32-bit size).
CVector VectorItemOf(const HostFilerItem& item)
{
    CVector vec;
    EXPECT_EQ(item.payload.size(), 4 + sizeof vec);
    if (item.payload.size() == 4 + sizeof vec)
        std::memcpy(static_cast<void*>(&vec), item.payload.data() + 4, sizeof vec);
    return vec;
}

// The fitting's record as the drawing file holds it, each item named after the record's layout.
std::vector<FieldItem> RecordItemsOf(const SAGenFitting& fitting, AcDbDatabase& db)
{
    HostMemoryFiler record(&db);
    EXPECT_EQ(fitting.dwgOutFields(&record), Acad::eOk);
    const std::vector<HostFilerItem> items = ItemsOf(record);
    HostMemoryFiler entity(&db);
    fitting.AcDbEntity::dwgOutFields(&entity);
    HostMemoryFiler label(&db);
    fitting.m_aTags[0].dwgOutFields(&label);
    HostMemoryFiler attribute(&db);
    FitAttribute().DwgOut(&attribute);
    const std::size_t nEntityItems = ItemsOf(entity).size();
    const std::size_t nLabelItems = ItemsOf(label).size();
    const std::size_t nAttributeItems = ItemsOf(attribute).size();

    std::vector<FieldItem> named;
    std::size_t i = 0;
    const auto take = [&](const std::string& field, std::size_t n = 1) {
        for (std::size_t k = 0; k < n && i < items.size(); ++k)
            named.push_back({field, items[i++]});
    };
    const auto count = [&](const std::string& field) {
        const Adesk::Int32 n = i < items.size() ? Int32Of(items[i]) : 0;
        take(field);
        return n > 0 ? static_cast<std::size_t>(n) : 0u;
    };
    take("entity", nEntityItems);
    take("version");
    take("size");
    take("side table 1");
    take("side table 2");
    take("vane", count("vane count"));
    take("outline point", count("outline point count"));
    for (std::size_t m = count("mesh count"); m > 0; --m) {
        take("mesh type");
        take("mesh kind");
        take("mesh point", count("mesh point count"));
    }
    take("connector", count("connector count"));
    take("size 2");
    take("attribute", count("attribute count") * nAttributeItems);
    take("tag label", count("tag count") * nLabelItems);
    take("placement block");
    take("tag label", count("tag A flag") == 1 ? nLabelItems : 0);
    take("tag label", count("tag B flag") == 1 ? nLabelItems : 0);
    for (const char* pszField :
         {"fitting name", "text 4", "link 1", "group", "carried point 3", "carried point 2", "carried point 1",
          "carried point 0", "option 2", "option number", "text 5", "link 2", "link 3"})
        take(pszField);
    take("link", count("link count"));
    for (const char* pszField : {"base point", "data 0", "data 1", "data 2", "data 3", "note", "axis x", "axis y",
                                 "axis z", "text 1", "text 2", "text 3", "option flag", "sequence"})
        take(pszField);
    EXPECT_EQ(i, items.size()) << "the layout names every item";
    return named;
}

TEST_F(GenFittingEditTest, TransformMovesTheOutlinePointsOfTheRecordAndKeepsItsCarriedItems)
{
    struct Case {
        const char* name;
        AcGeMatrix3d xform;
    };
    AcGeMatrix3d mirror;
    mirror.setToMirroring(AcGePoint3d(4, 1, 0), AcGeVector3d(1, 1, 0).normal());
    const Case cases[] = {
        {"translation", AcGeMatrix3d::translation(AcGeVector3d(1, 2, 3))},
        {"rotation about z", AcGeMatrix3d::rotation(0.7, AcGeVector3d::kZAxis, AcGePoint3d(3, -2, 5))},
        {"mirror", mirror},
    };
    // The fields a transform moves along with the fitting's geometry (other tests check them).
    const std::set<std::string> kMoved = {"vane",   "mesh point", "connector", "tag label", "placement block",
                                          "axis x", "axis y",     "axis z"};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SAGenFitting fitting;
        FillSampleFitting(fitting, AddLinkTargets(m_drawing.db()));
        const std::vector<FieldItem> before = RecordItemsOf(fitting, m_drawing.db());
        ASSERT_EQ(fitting.transformBy(c.xform), Acad::eOk);
        const std::vector<FieldItem> after = RecordItemsOf(fitting, m_drawing.db());

        ASSERT_EQ(after.size(), before.size());
        int nOutlinePoints = 0;
        for (std::size_t i = 0; i < before.size(); ++i) {
            const std::string& field = before[i].field;
            SCOPED_TRACE("item " + std::to_string(i) + " (" + field + ")");
            ASSERT_EQ(after[i].field, field);
            ASSERT_EQ(after[i].item.type, before[i].item.type);
            if (field == "outline point") {
                ++nOutlinePoints;
                AcGePoint3d ptExpected = c.xform * PointOf(VectorItemOf(before[i].item));
                ptExpected.z = 0.0;
                EXPECT_TRUE(PointOf(VectorItemOf(after[i].item)).isEqualTo(ptExpected));
            } else if (kMoved.count(field) == 0) {
                EXPECT_EQ(after[i].item.payload, before[i].item.payload) << "a carried item stays";
            }
        }
        EXPECT_EQ(nOutlinePoints, 3);
    }
}

TEST_F(GenFittingEditTest, StretchedTransformsAreRefusedAndChangeNothing)
{
    AcGeMatrix3d stretch;
    // Starting from the identity, this doubles x only; the shear below adds half of y to x.
    // Neither keeps all proportions, so no single factor could scale the widths and depths.
    stretch.entry[0][0] = 2.0;
    AcGeMatrix3d shear;
    shear.entry[0][1] = 0.5;
    for (const AcGeMatrix3d& xform : {stretch, shear}) {
        SAGenFitting fitting;
        // One set of links serves both fittings, so the comparison of the filed members, links
        // included, can only differ through the refused transform.
        const std::vector<AcDbObjectId> aidLinks = AddLinkTargets(m_drawing.db());
        FillSampleFitting(fitting, aidLinks);
        EXPECT_EQ(fitting.transformBy(xform), Acad::eInvalidInput);
        SAGenFitting reference;
        FillSampleFitting(reference, aidLinks);
        ExpectSameFiledMembers(fitting, reference);
    }
}

// Moving grip 0 alone must carry the whole fitting, so all grips are expected to shift by v, not
// just the one picked.
TEST_F(GenFittingEditTest, HostGripMoveAndTransformedCopyCarryTheFitting)
{
    const AcDbObjectId id = AddSampleFitting(m_drawing);
    SAGenFitting* pFitting = nullptr;
    ASSERT_EQ(acdbOpenObject(pFitting, id, AcDb::kForWrite), Acad::eOk);
    const Shown before = ShownBy(*pFitting);
    const AcGeVector3d v(1, -7, 2);
    AcDbIntArray indices;
    indices.append(0);
    EXPECT_EQ(pFitting->moveGripPointsAt(indices, v), Acad::eOk);
    ExpectSamePoints(ShownBy(*pFitting).grips, Transformed(AcGeMatrix3d::translation(v), before.grips), "grip");

    AcDbEntity* pCopy = nullptr;
    // This undoes the grip move, so the copy must stand where the fitting stood at first.
    const AcGeMatrix3d back = AcGeMatrix3d::translation(-v);
    ASSERT_EQ(pFitting->getTransformedCopy(back, pCopy), Acad::eOk);
    ASSERT_NE(SAGenFitting::cast(pCopy), nullptr);
    ExpectSamePoints(GripsOf(*SAGenFitting::cast(pCopy)), before.grips, "grip of the copy");
    // The copy was never added to a drawing, so the test still owns it and has to delete it.
    delete pCopy;
    pFitting->close();
}

// ---------------------------------------------------------------------------------------
// A linked solid's grip move

TEST_F(GenFittingEditTest, SolidGripMoveOutsideDraggingCarriesTheFittingsGripsAndSnaps)
{
    struct Case {
        const char* name;
        bool dragging;
        Adesk::Int32 hold;
        bool fittingMoves;
    };
    const Case cases[] = {
        {"grip move", false, 0, true},
        {"grip move while dragging", true, 0, false},
        {"grip move holding the fitting", false, 1, false},
    };
    const AcGeVector3d v(4, 3, -2);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto* pFitting = new SAGenFitting();
        AddThreeFaces(*pFitting);
        // The fitting is added first because the solid refers to it by id, and the id comes from
        // adding it.
        const AcDbObjectId idFitting = m_drawing.Add(pFitting);
        auto* pSolid = new Ny3DSolid();
        ASSERT_EQ(pSolid->createBox(10, 10, 10), Acad::eOk);
        pSolid->fittingId = idFitting;
        pSolid->holdFitting = c.hold;
        const AcDbObjectId idSolid = m_drawing.Add(pSolid);

        Ny3DSolid* pOpened = nullptr;
        ASSERT_EQ(acdbOpenObject(pOpened, idSolid, AcDb::kForWrite), Acad::eOk);
        {
            // The inner block limits the dragging state to the grip move itself; it has ended by
            // the time the solid is closed.
            DraggingScope dragging(c.dragging);
            AcDbIntArray indices;
            indices.append(0);
            EXPECT_EQ(pOpened->moveGripPointsAt(indices, v), Acad::eOk);
        }
        // The solid is closed before the fitting is opened, so anything the move or the close does
        // to the fitting is finished when its points are read.
        pOpened->close();

        SAGenFitting* pMoved = nullptr;
        ASSERT_EQ(acdbOpenObject(pMoved, idFitting, AcDb::kForRead), Acad::eOk);
        // A default vector is zero, which makes the matrix the identity, so the same three checks
        // serve both the moved and the unmoved cases.
        const AcGeMatrix3d expected = AcGeMatrix3d::translation(c.fittingMoves ? v : AcGeVector3d());
        ExpectSamePoints(GripsOf(*pMoved), Transformed(expected, kCentres), "grip");
        ExpectSamePoints(SnapsOf(*pMoved, AcDb::kOsModeEnd), Transformed(expected, kEdgeMidpoints), "end-point snap");
        ExpectSamePoints(SnapsOf(*pMoved, AcDb::kOsModeNode), Transformed(expected, kCentres), "node snap");
        pMoved->close();
    }
}

} // namespace
