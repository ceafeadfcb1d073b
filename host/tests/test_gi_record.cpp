// The recording drawer: what each primitive records, the traits in force, nested drawables.
#include <gtest/gtest.h>
#include <algorithm>
#include <cmath>
#include "db/dbdatabase.h"
#include "db/dbents.h"
#include "db/dbsymtb.h"
#include "ed/ed.h"
#include "gi/girecord.h"
#include "test_gi_drawing.h"
#include "near_points.h"

namespace {

void expectNear(const AcGePoint3d& a, const AcGePoint3d& b, double tol = 1e-9)
{
    EXPECT_TRUE(ducttest::isNear(a, b, tol));
}

void expectNear(const AcGeVector3d& a, const AcGeVector3d& b, double tol = 1e-12)
{
    EXPECT_TRUE(ducttest::isNear(a, b, tol));
}

AcGePoint3d arcPointAt(const HostPrimitive& p, double t)
{
    const AcGeVector3d y = p.normal.crossProduct(p.startVector);
    return p.points.front() + p.startVector * (p.radius * std::cos(t)) + y * (p.radius * std::sin(t));
}

TEST(GiRecordingDraw, RecordsTheTraitsInForceWithEachPrimitive)
{
    HostRecordingDraw draw;
    draw.beginEntity(3, u"Ducts", 25);
    const AcGePoint3d pts[] = {{0, 0, 0}, {1, 0, 0}};
    draw.geometry().polyline(2, pts);
    draw.subEntityTraits().setColor(1);
    draw.subEntityTraits().setLayerName(u"Hidden");
    draw.subEntityTraits().setLineWeight(50);
    draw.geometry().circle(AcGePoint3d(0, 0, 0), 1.0, AcGeVector3d(0, 0, 1));
    draw.subEntityTraits().setLayerName(nullptr);

    ASSERT_EQ(draw.primitives().size(), 2u);
    const HostPrimitive& first = draw.primitives()[0];
    EXPECT_EQ(first.color, 3);
    EXPECT_EQ(first.layer, u"Ducts");
    EXPECT_EQ(first.lineWeight, 25);
    const HostPrimitive& second = draw.primitives()[1];
    EXPECT_EQ(second.color, 1);
    EXPECT_EQ(second.layer, u"Hidden");
    EXPECT_EQ(second.lineWeight, 50);
    EXPECT_EQ(std::u16string(draw.subEntityTraits().layerName()), u"0");

    const std::vector<HostPrimitive> taken = draw.takePrimitives();
    EXPECT_EQ(taken.size(), 2u);
    EXPECT_TRUE(draw.primitives().empty());
}

// The direction of travel is carried by the normal, and the sweeps expected here are positive: a
// clockwise arc has its normal turned round. In a collinear case the centre, radius, normal and
// sweep are not looked at.
struct ThreePointCase {
    const char* name;
    AcGePoint3d start, mid, end;
    AcGePoint3d center;
    double radius;
    AcGeVector3d normal;
    double sweep;
    bool collinear = false;
};

TEST(GiRecordingDraw, RecordsThreePointArcsInCentreForm)
{
    const double s = std::sqrt(0.5);
    const ThreePointCase cases[] = {
        {"quarter anticlockwise", {1, 0, 0}, {s, s, 0}, {0, 1, 0}, {0, 0, 0}, 1.0, {0, 0, 1}, kGiTestPi / 2},
        {"three quarters clockwise", {1, 0, 0}, {0, -1, 0}, {0, 1, 0}, {0, 0, 0}, 1.0, {0, 0, -1}, 1.5 * kGiTestPi},
        {"collinear", {5, 2, 3}, {5, 2, 7}, {5, 2, 11}, {}, 0.0, {}, 0.0, true},
        {"semicircle in the XZ plane", {2, 0, 0}, {0, 0, 2}, {-2, 0, 0}, {0, 0, 0}, 2.0, {0, -1, 0}, kGiTestPi},
        {"far from the origin",
         {1e6 + 3, 2e6, 0},
         {1e6, 2e6 + 3, 0},
         {1e6 - 3, 2e6, 0},
         {1e6, 2e6, 0},
         3.0,
         {0, 0, 1},
         kGiTestPi},
    };
    for (const ThreePointCase& c : cases) {
        SCOPED_TRACE(c.name);
        HostRecordingDraw draw;
        draw.geometry().circularArc(c.start, c.mid, c.end);
        ASSERT_EQ(draw.primitives().size(), 1u);
        const HostPrimitive& p = draw.primitives().front();
        if (c.collinear) {
            // A polyline through the three points.
            EXPECT_EQ(p.kind, HostPrimitive::kPolyline);
            ASSERT_EQ(p.points.size(), 3u);
            expectNear(p.points[1], c.mid);
            continue;
        }
        ASSERT_EQ(p.kind, HostPrimitive::kArc);
        expectNear(p.points.front(), c.center, 1e-9);
        EXPECT_NEAR(p.radius, c.radius, 1e-9);
        expectNear(p.normal, c.normal);
        EXPECT_NEAR(p.sweep, c.sweep, 1e-12);
        EXPECT_NEAR(p.startVector.length(), 1.0, 1e-15);
        expectNear(arcPointAt(p, 0.0), c.start);
        expectNear(arcPointAt(p, p.sweep), c.end);
        // The middle point lies on the swept part.
        const AcGeVector3d toMid = (c.mid - p.points.front()).normal();
        double t = std::atan2(p.normal.dotProduct(p.startVector.crossProduct(toMid)), p.startVector.dotProduct(toMid));
        if (t < 0)
            t += 2 * kGiTestPi;
        EXPECT_LT(t, p.sweep);
        expectNear(arcPointAt(p, t), c.mid);
    }
}

TEST(GiRecordingDraw, RecordsCentreFormArcsWithAUnitInPlaneStartVector)
{
    HostRecordingDraw draw;
    // A start vector with a part along the normal and a length other than one.
    draw.geometry().circularArc(AcGePoint3d(1, 2, 3), 2.0, AcGeVector3d(0, 0, 4), AcGeVector3d(0, 3, 5), -1.0,
                                AcGi::kAcGiArcSector);
    ASSERT_EQ(draw.primitives().size(), 2u);
    const HostPrimitive& arc = draw.primitives()[0];
    EXPECT_EQ(arc.kind, HostPrimitive::kArc);
    expectNear(arc.normal, AcGeVector3d(0, 0, 1));
    expectNear(arc.startVector, AcGeVector3d(0, 1, 0));
    EXPECT_DOUBLE_EQ(arc.sweep, -1.0);
    // The sector closes through the centre.
    const HostPrimitive& sides = draw.primitives()[1];
    ASSERT_EQ(sides.points.size(), 3u);
    expectNear(sides.points[0], arcPointAt(arc, -1.0));
    expectNear(sides.points[1], AcGePoint3d(1, 2, 3));
    expectNear(sides.points[2], AcGePoint3d(1, 4, 3));
}

TEST(GiRecordingDraw, RecordsCirclesOfBothForms)
{
    HostRecordingDraw draw;
    draw.geometry().circle(AcGePoint3d(1, 1, 0), 2.0, AcGeVector3d(0, 0, -3));
    draw.geometry().circle(AcGePoint3d(4, 0, 0), AcGePoint3d(0, 4, 0), AcGePoint3d(-4, 0, 0));
    draw.geometry().circle(AcGePoint3d(0, 0, 0), 0.0, AcGeVector3d(0, 0, 1)); // nothing to draw
    ASSERT_EQ(draw.primitives().size(), 2u);
    const HostPrimitive& a = draw.primitives()[0];
    EXPECT_EQ(a.kind, HostPrimitive::kCircle);
    EXPECT_DOUBLE_EQ(a.radius, 2.0);
    expectNear(a.normal, AcGeVector3d(0, 0, -1));
    const HostPrimitive& b = draw.primitives()[1];
    EXPECT_EQ(b.kind, HostPrimitive::kCircle);
    expectNear(b.points.front(), AcGePoint3d(0, 0, 0));
    EXPECT_NEAR(b.radius, 4.0, 1e-12);
    expectNear(b.normal, AcGeVector3d(0, 0, 1));
}

TEST(GiRecordingDraw, RecordsMeshVerticesAndVisibility)
{
    const std::vector<HostEntityRecording> drawing = giSampleDrawing();
    ASSERT_EQ(drawing[4].primitives.size(), 1u);
    const HostPrimitive* mesh = &drawing[4].primitives[0];
    ASSERT_EQ(mesh->kind, HostPrimitive::kMesh);
    EXPECT_EQ(mesh->rows, 3u);
    EXPECT_EQ(mesh->columns, 3u);
    ASSERT_EQ(mesh->points.size(), 9u);
    expectNear(mesh->points[4], AcGePoint3d(2, 22, 1));
    ASSERT_EQ(mesh->edgeVisibility.size(), 12u); // 3 rows x 2 + 2 x 3 columns
    EXPECT_EQ(mesh->edgeVisibility[1], AcGi::kAcGiInvisible);
    EXPECT_EQ(mesh->edgeVisibility[10], AcGi::kAcGiInvisible);
    EXPECT_EQ(std::count(mesh->edgeVisibility.begin(), mesh->edgeVisibility.end(), AcGi::kAcGiVisible), 10);
    ASSERT_EQ(mesh->faceVisibility.size(), 4u);
    EXPECT_EQ(mesh->faceVisibility[3], AcGi::kAcGiInvisible);

    HostRecordingDraw draw;
    draw.geometry().mesh(2, 4, mesh->points.data()); // no edge or face data: all visible
    ASSERT_EQ(draw.primitives().size(), 1u);
    EXPECT_TRUE(draw.primitives()[0].edgeVisibility.empty());
    EXPECT_TRUE(draw.primitives()[0].faceVisibility.empty());
    EXPECT_EQ(draw.primitives()[0].points.size(), 8u);
}

TEST(GiRecordingDraw, RecordsAShellAsOnePrimitiveWithItsFaceListAndVisibility)
{
    HostRecordingDraw draw;
    giDrawSampleShell(draw.geometry());
    ASSERT_EQ(draw.primitives().size(), 1u);
    const HostPrimitive& shell = draw.primitives()[0];
    EXPECT_EQ(shell.kind, HostPrimitive::kShell);
    ASSERT_EQ(shell.points.size(), 8u);
    expectNear(shell.points[7], AcGePoint3d(6, 4.5, 0.5));
    EXPECT_EQ(shell.faceList, (std::vector<Adesk::Int32>{3, 0, 1, 2, 4, 0, 2, 3, 4, 5, 3, 2, 7, 6, 5, 2, 1, 7}));
    ASSERT_EQ(shell.edgeVisibility.size(), 14u) << "one per corner of each face";
    EXPECT_EQ(std::count(shell.edgeVisibility.begin(), shell.edgeVisibility.end(), AcGi::kAcGiInvisible), 2);
    EXPECT_EQ(shell.faceVisibility, (std::vector<Adesk::UInt8>{1, 0, 1, 1}));

    draw.clear();
    giDrawSampleShell(draw.geometry(), false);
    ASSERT_EQ(draw.primitives().size(), 1u);
    EXPECT_TRUE(draw.primitives()[0].edgeVisibility.empty());
    EXPECT_TRUE(draw.primitives()[0].faceVisibility.empty());
}

TEST(GiRecordingDraw, AShellWhoseFaceListDoesNotHoldTogetherDrawsNothing)
{
    const AcGePoint3d vertices[4] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
    const struct {
        const char* name;
        std::vector<Adesk::Int32> list;
    } cases[] = {
        {"a count of 0", {0, 3, 0, 1, 2}},
        {"a negative count (a hole elsewhere)", {4, 0, 1, 2, 3, -3, 0, 1, 2}},
        {"an index past the vertices", {3, 0, 1, 4}},
        {"a negative index", {3, 0, -1, 2}},
        {"a count past the list's end", {3, 0, 1, 2, 4, 0, 1}},
        {"a count past any list", {2147483647, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        HostRecordingDraw draw;
        draw.geometry().shell(4, vertices, Adesk::UInt32(c.list.size()), c.list.data());
        EXPECT_TRUE(draw.primitives().empty());
    }
}

TEST(GiRecordingDraw, RecordsTextOfBothForms)
{
    HostRecordingDraw draw;
    AcGiTextStyle style;
    style.setTextSize(3.0);
    style.setXScale(0.75);
    style.setObliquingAngle(0.25);
    const AcGePoint3d at(1, 2, 0);
    draw.geometry().text(at, AcGeVector3d(0, 0, 1), AcGeVector3d(0, 2, 0), 1.5, 0.9, 0.1, u"50%%c");
    draw.geometry().text(at, AcGeVector3d(0, 0, 1), AcGeVector3d(1, 0, 0), u"50%%c and more", 5, false, style);
    draw.geometry().text(at, AcGeVector3d(0, 0, 1), AcGeVector3d(1, 0, 0), u"50%%c", -1, true, style);
    ASSERT_EQ(draw.primitives().size(), 3u);
    const HostPrimitive& plain = draw.primitives()[0];
    EXPECT_EQ(plain.text, u"50\u2300");
    expectNear(plain.direction, AcGeVector3d(0, 1, 0));
    EXPECT_DOUBLE_EQ(plain.height, 1.5);
    EXPECT_DOUBLE_EQ(plain.widthFactor, 0.9);
    EXPECT_DOUBLE_EQ(plain.oblique, 0.1);
    const HostPrimitive& styled = draw.primitives()[1];
    EXPECT_EQ(styled.text, u"50\u2300"); // five characters of the message, then converted
    EXPECT_DOUBLE_EQ(styled.height, 3.0);
    EXPECT_DOUBLE_EQ(styled.widthFactor, 0.75);
    EXPECT_DOUBLE_EQ(styled.oblique, 0.25);
    EXPECT_EQ(draw.primitives()[2].text, u"50%%c"); // raw text is kept as given
}

TEST(GiTextStyle, ExtentsFollowCharacterCountSizeAndXScale)
{
    AcGiTextStyle style;
    style.setTextSize(2.0);
    style.setXScale(0.5);
    const AcGePoint2d box = style.extents(u"abcd%%d");
    // The code %%d counts as one character, so "abcd%%d" has five: 5 * 0.6 * 2.0 * 0.5 = 3.
    EXPECT_DOUBLE_EQ(box.x, 5 * 0.6 * 2.0 * 0.5);
    EXPECT_DOUBLE_EQ(box.y, 2.0);
    // Size times x scale is 2.0 * 0.5 = 1, so it drops out of this line and the next. Two
    // characters give 1.2, and the raw string, with its code counted as three characters, gives 7
    // * 0.6 = 4.2.
    EXPECT_DOUBLE_EQ(style.extents(u"abcd%%d", false, 2).x, 2 * 0.6);
    EXPECT_DOUBLE_EQ(style.extents(u"abcd%%d", false, -1, true).x, 7 * 0.6);
}

TEST(GiTextStyle, LoadsTheDrawingValuesOfATextStyleRecord)
{
    AcDbDatabase db;
    auto* record = new AcDbTextStyleTableRecord;
    record->setName(u"Labels");
    record->setTextSize(2.5);
    record->setXScale(0.8);
    record->setObliquingAngle(0.25);
    record->setFileName(u"simplex");
    AcDbObjectId id;
    ASSERT_EQ(acdbAddTextStyle(&db, record, id), Acad::eOk);
    record->close();

    AcGiTextStyle byId;
    ASSERT_EQ(fromAcDbTextStyle(byId, id), Acad::eOk);
    EXPECT_DOUBLE_EQ(byId.textSize(), 2.5);
    EXPECT_DOUBLE_EQ(byId.xScale(), 0.8);
    EXPECT_DOUBLE_EQ(byId.obliquingAngle(), 0.25);
    EXPECT_EQ(std::u16string(byId.fileName()), u"simplex");
    EXPECT_EQ(std::u16string(byId.styleName()), u"Labels");

    AcDbDatabase* const previous = acdbHostApplicationServices()->workingDatabase();
    acdbHostApplicationServices()->setWorkingDatabase(&db);
    AcGiTextStyle byName;
    EXPECT_EQ(fromAcDbTextStyle(byName, u"Labels"), Acad::eOk);
    EXPECT_DOUBLE_EQ(byName.xScale(), 0.8);
    AcGiTextStyle missing;
    EXPECT_EQ(fromAcDbTextStyle(missing, u"Nothing"), Acad::eKeyNotFound);
    EXPECT_DOUBLE_EQ(missing.textSize(), 1.0); // left as it was
    acdbHostApplicationServices()->setWorkingDatabase(previous);

    AcGiTextStyle notAStyle;
    EXPECT_NE(fromAcDbTextStyle(notAStyle, db.modelSpaceId()), Acad::eOk);
}

// Changes the colour without putting it back, which leaves the restoring to the drawer that called
// it. What it saw of the drawing mode is kept in members, so that the test can check it after the
// draw has returned.
class ColouredLine : public AcGiDrawable {
public:
    Adesk::Boolean worldDraw(AcGiWorldDraw* mode) override
    {
        seenDragging = mode->isDragging();
        seenDatabase = mode->context()->database();
        mode->subEntityTraits().setColor(4);
        const AcGePoint3d pts[] = {{0, 0, 0}, {0, 1, 0}};
        mode->geometry().polyline(2, pts);
        return true;
    }
    bool seenDragging = false;
    AcDbDatabase* seenDatabase = nullptr;
};

TEST(GiRecordingDraw, DrawsANestedDrawableIntoTheSameRecording)
{
    AcDbDatabase db;
    const HostDraggingScope dragging(true);
    HostRecordingDraw draw(&db);
    EXPECT_TRUE(draw.isDragging());
    EXPECT_EQ(draw.context()->database(), &db);
    EXPECT_EQ(draw.regenType(), AcGiRegenType::kAcGiStandardDisplay);
    draw.beginEntity(2, u"Outer", -1);
    ColouredLine inner;
    draw.geometry().draw(&inner);
    const AcGePoint3d pts[] = {{0, 0, 0}, {1, 0, 0}};
    draw.geometry().polyline(2, pts);
    EXPECT_TRUE(inner.seenDragging);
    EXPECT_EQ(inner.seenDatabase, &db);
    ASSERT_EQ(draw.primitives().size(), 2u);
    EXPECT_EQ(draw.primitives()[0].color, 4);
    EXPECT_EQ(draw.primitives()[1].color, 2); // the outer entity's colour is back in force
}

TEST(GiRecordingDraw, NestedEntitiesDrawInTheirOwnPropertiesLikeBlockContents)
{
    struct Case {
        const char* name;
        const ACHAR* layer;
        Adesk::UInt16 color;
        AcDb::LineWeight lineWeight;
        const ACHAR* drawnLayer;
        Adesk::UInt16 drawnColor;
        int drawnLineWeight;
    };
    const Case cases[] = {
        {"defaults take the outer layer", u"0", 256, AcDb::kLnWtByLayer, u"Outer", 256, -1},
        {"own layer and colour", u"Inner", 5, AcDb::kLnWt050, u"Inner", 5, 50},
        {"by block takes the outer colour", u"Inner", 0, AcDb::kLnWtByBlock, u"Inner", 2, 25},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HostRecordingDraw draw;
        draw.beginEntity(2, u"Outer", 25);
        AcDbLine line(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 0, 0));
        line.setLayer(c.layer);
        line.setColorIndex(c.color);
        line.setLineWeight(c.lineWeight);
        draw.geometry().draw(&line);
        const AcGePoint3d pts[] = {{0, 0, 0}, {0, 1, 0}};
        draw.geometry().polyline(2, pts);
        ASSERT_EQ(draw.primitives().size(), 2u);
        const HostPrimitive& nested = draw.primitives()[0];
        EXPECT_EQ(nested.layer, c.drawnLayer);
        EXPECT_EQ(nested.color, c.drawnColor);
        EXPECT_EQ(nested.lineWeight, c.drawnLineWeight);
        const HostPrimitive& after = draw.primitives()[1];
        EXPECT_EQ(after.layer, u"Outer");
        EXPECT_EQ(after.color, 2);
        EXPECT_EQ(after.lineWeight, 25);
    }
}

TEST(GiRecordingDraw, TheEditorsDragSwitchReachesADrawerMadeBeforeIt)
{
    HostRecordingDraw draw;
    EXPECT_FALSE(draw.isDragging());
    {
        const HostDraggingScope dragging(true);
        EXPECT_TRUE(draw.isDragging());
        EXPECT_TRUE(draw.context()->isDragging());
    }
    EXPECT_FALSE(draw.isDragging());
}

// Draws a different primitive from each of its drawing entry points.
class ThreeWayEntity : public AcDbEntity {
public:
    Adesk::Boolean worldDraw(AcGiWorldDraw* mode) override
    {
        const AcGePoint3d pts[] = {{0, 0, 0}, {1, 0, 0}};
        mode->geometry().polyline(2, pts);
        return Adesk::kFalse; // asks for a viewport draw
    }
    void viewportDraw(AcGiViewportDraw* mode) override { mode->geometry().circle({0, 0, 0}, 1.0, {0, 0, 1}); }
    void saveAs(AcGiWorldDraw* mode, AcDb::SaveType) override
    {
        const AcGePoint3d pts[] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
        mode->geometry().polygon(3, pts);
    }
};

TEST(GiRecordingDraw, RecordingAnEntityStartsFromItsTraitsAndDrawsWhatTheDrawerIsFor)
{
    using K = HostPrimitive;
    struct Case {
        const char* name;
        AcGiRegenType::Type regen;
        bool view;
        std::vector<K::Kind> kinds;
    };
    const Case cases[] = {
        {"display without a view: world draw only", AcGiRegenType::kAcGiStandardDisplay, false, {K::kPolyline}},
        {"display for a view: and the viewport draw",
         AcGiRegenType::kAcGiStandardDisplay,
         true,
         {K::kPolyline, K::kCircle}},
        {"proxy graphics: saveAs, even with a view", AcGiRegenType::kAcGiSaveWorldDrawForProxy, true, {K::kPolygon}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ThreeWayEntity entity;
        entity.setColorIndex(4);
        entity.setLayer(u"Ducts");
        entity.setLineWeight(AcDb::kLnWt035);
        HostRecordingDraw draw(nullptr, c.regen);
        if (c.view)
            draw.setView(AcGeVector3d(1, 0, 0), AcGeVector3d(0, 0, 1));
        const AcGePoint3d stale[] = {{5, 5, 5}, {6, 6, 6}};
        draw.geometry().polyline(2, stale); // what was recorded before is replaced
        draw.subEntityTraits().setColor(1);
        draw.recordEntity(entity);
        std::vector<K::Kind> kinds;
        for (const HostPrimitive& p : draw.primitives()) {
            kinds.push_back(p.kind);
            EXPECT_EQ(p.color, 4);
            EXPECT_EQ(p.layer, u"Ducts");
            EXPECT_EQ(p.lineWeight, 35);
        }
        EXPECT_EQ(kinds, c.kinds);
    }
}

} // namespace
