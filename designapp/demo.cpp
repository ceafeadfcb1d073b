// The demo drawing: a small duct layout that holds every class of the enabler. Each piece is
// one function, listed in kDemoPieces; a new class gets its own piece there.
#include "designapp/demo.h"

#include <cmath>
#include <cstdio>

#include "db/dbdict.h"
#include "db/dbgroup.h"
#include "db/dbsymtb.h"
#include "designapp/demo_ductruns.h"
#include "designapp/ductshapes.h"
#include "ductrun/ny3dflex.h"
#include "fittings/face.h"
#include "fittings/fitgendata.h"
#include "fittings/genfitting.h"
#include "fittings/linerfitting.h"
#include "organise/drawingunits.h"
#include "organise/elevzone.h"
#include "organise/fitgroup.h"
#include "organise/groupnum.h"
#include "organise/node.h"
#include "organise/nytext.h"
#include "organise/taglabel.h"
#include "organise/unitrecord.h"
#include "solids/ny3dsolid.h"
#include "solids/utilityitem.h"

namespace {

// What the pieces share: the drawing and the pieces that later ones connect to.
struct DemoContext {
    AcDbDatabase* db = nullptr;
    AcDbObjectId elbowId;
    std::vector<DuctSection> elbowSections;
    AcDbObjectId roundFittingId;
    AcDbObjectId roundGroupId;
    DuctSection elbowOutlet{};
    DuctSection roundOutlet{};
};

using DemoPiece = Acad::ErrorStatus (*)(DemoContext&);

Acad::ErrorStatus AppendToModel(AcDbDatabase* db, AcDbEntity* entity, AcDbObjectId& id)
{
    AcDbBlockTable* table = nullptr;
    Acad::ErrorStatus es = db->getBlockTable(table, AcDb::kForRead);
    if (es != Acad::eOk)
        return es;
    AcDbBlockTableRecord* space = nullptr;
    es = table->getAt(ACDB_MODEL_SPACE, space, AcDb::kForWrite);
    table->close();
    if (es != Acad::eOk)
        return es;
    es = space->appendAcDbEntity(id, entity);
    space->close();
    if (es != Acad::eOk)
        return es;
    return entity->close();
}

// Adds the finished fitting to model space; on failure the fitting is not in the drawing.
Acad::ErrorStatus AddFitting(DemoContext& ctx, SAGenFitting* fitting, const ACHAR* layer, AcDbObjectId& id)
{
    fitting->setLayer(layer);
    const Acad::ErrorStatus es = AppendToModel(ctx.db, fitting, id);
    if (es != Acad::eOk)
        delete fitting;
    return es;
}

void PlaceFrame(SAFitting& fitting, const DuctSection& start, const AcGeVector3d& dir, double length)
{
    fitting.m_frame.pos = ToCVector(start.center);
    fitting.m_frame.widthAxis = ToCVector(start.widthDir);
    fitting.m_frame.dir = ToCVector(dir);
    fitting.m_frame.depthAxis = ToCVector(start.depthDir);
    fitting.m_frame.width = start.width;
    fitting.m_frame.depth = start.depth;
    fitting.m_frame.length = length;
}

Acad::ErrorStatus Layers(DemoContext& ctx)
{
    ctx.db->setLayerColor(ACRX_T("DUCT"), 5);
    ctx.db->setLayerColor(ACRX_T("VANES"), 1);
    ctx.db->setLayerColor(ACRX_T("SOLIDS"), 4);
    ctx.db->setLayerColor(ACRX_T("EQUIPMENT"), 3);
    ctx.db->setLayerColor(ACRX_T("NODES"), 6);
    return Acad::eOk;
}

// A transition from 36 x 12 to 24 x 12 along x, with tag labels for the schedule.
Acad::ErrorStatus Transition(DemoContext& ctx)
{
    const DuctSection inlet{{0, 0, 6}, {0, 1, 0}, {0, 0, 1}, 36, 12};
    const DuctSection outlet{{48, 0, 6}, {0, 1, 0}, {0, 0, 1}, 24, 12};
    auto* fitting = new SAGenFitting;
    fitting->m_strFitName = "TRANSITION";
    BuildRectangularShells(fitting->m_data, StraightSections(inlet, outlet, 1), false);
    fitting->m_data.AddConnector(ConnectorAt(inlet, {-1, 0, 0}));
    fitting->m_data.AddConnector(ConnectorAt(outlet, {1, 0, 0}));
    for (const auto& xy : {std::make_pair(0.0, -18.0), std::make_pair(48.0, -12.0), std::make_pair(48.0, 12.0),
                           std::make_pair(0.0, 18.0)})
        fitting->m_data.AddPoint(xy.first, xy.second);
    PlaceFrame(*fitting, inlet, {1, 0, 0}, 48);
    AddAttribute(*fitting, "Size", "36x12-24x12");
    AddAttribute(*fitting, "Gauge", "24");
    AddAttribute(*fitting, "Material", "Galvanised");
    const char* const tagTexts[][2] = {{"T1", "36x12"}, {"T2", "24x12"}, {"T3", "L48"}};
    for (const auto& texts : tagTexts) {
        SATagLabel& tag = fitting->m_aTags[fitting->m_iTagCount++];
        tag.text1 = texts[0];
        tag.text2 = texts[1];
        tag.position = AcGePoint3d(24, -24 - 6.0 * fitting->m_iTagCount, 0);
        tag.direction = AcGeVector3d::kXAxis;
        tag.normal = AcGeVector3d::kZAxis;
    }
    fitting->m_pTagA = new SATagLabel;
    fitting->m_pTagA->text1 = "TRANSITION";
    fitting->m_pTagA->position = AcGePoint3d(24, -20, 0);
    AcDbObjectId id;
    return AddFitting(ctx, fitting, ACRX_T("DUCT"), id);
}

// A 90-degree elbow turning left from the transition, with three turning vanes.
Acad::ErrorStatus Elbow(DemoContext& ctx)
{
    const DuctSection inlet{{48, 0, 6}, {0, 1, 0}, {0, 0, 1}, 24, 12};
    const AcGePoint3d bendCentre(48, 36, 0);
    const std::vector<DuctSection> sections = BendSections(inlet, bendCentre, AcGeVector3d::kZAxis, kAcGePi / 2, 8);
    ctx.elbowOutlet = sections.back();
    ctx.elbowSections = sections;
    auto* fitting = new SAGenFitting;
    fitting->m_strFitName = "ELBOW";
    BuildRectangularShells(fitting->m_data, sections, false);
    fitting->m_data.AddConnector(ConnectorAt(inlet, {-1, 0, 0}));
    fitting->m_data.AddConnector(ConnectorAt(ctx.elbowOutlet, {0, 1, 0}));
    // Vanes across the bend from the inner to the outer cheek, their arcs along the airflow.
    for (double degrees : {22.5, 45.0, 67.5}) {
        const double a = -kAcGePi / 2 + degrees * kAcGePi / 180.0;
        const AcGeVector3d radial(std::cos(a), std::sin(a), 0);
        FitVane vane;
        vane.root = ToCVector(bendCentre + radial * 24.0 + AcGeVector3d(0, 0, 12));
        vane.tip = ToCVector(bendCentre + radial * 48.0 + AcGeVector3d(0, 0, 12));
        vane.arcAxis = ToCVector(AcGeVector3d(-radial.y, radial.x, 0) * 0.5);
        fitting->m_data.AddVane(vane);
    }
    PlaceFrame(*fitting, inlet, {1, 0, 0}, 36);
    AddAttribute(*fitting, "Size", "24x12");
    AddAttribute(*fitting, "Throat", "12");
    AddAttribute(*fitting, "Vanes", "3");
    return AddFitting(ctx, fitting, ACRX_T("DUCT"), ctx.elbowId);
}

// A round fitting rising from the elbow's outlet, shown by a solid swept through it.
Acad::ErrorStatus RoundRun(DemoContext& ctx)
{
    const DuctSection inlet{ctx.elbowOutlet.center, {1, 0, 0}, {0, 0, 1}, 12, 12};
    DuctSection outlet = inlet;
    outlet.center += AcGeVector3d(0, 60, 0);
    ctx.roundOutlet = outlet;
    auto* fitting = new SAGenFitting;
    fitting->m_strFitName = "ROUND";
    BuildRoundShells(fitting->m_data, {inlet, outlet}, 16);
    fitting->m_data.AddConnector(ConnectorAt(inlet, {0, -1, 0}));
    fitting->m_data.AddConnector(ConnectorAt(outlet, {0, 1, 0}));
    PlaceFrame(*fitting, inlet, {0, 1, 0}, 60);
    AddAttribute(*fitting, "Diameter", "12");
    Acad::ErrorStatus es = AddFitting(ctx, fitting, ACRX_T("DUCT"), ctx.roundFittingId);
    if (es != Acad::eOk)
        return es;

    // The solid: a circle of the duct's diameter swept along the run, placed at its inlet.
    auto* solid = new Ny3DSolid;
    solid->setLayer(ACRX_T("SOLIDS"));
    solid->fittingId = ctx.roundFittingId;
    const AcGePoint2d path[] = {AcGePoint2d(0, 0), AcGePoint2d(0, 60)};
    AcGeMatrix3d place = AcGeMatrix3d::translation(inlet.center.asVector());
    es = solid->SweepRoundProfile(12.0, 0, place, path, 2);
    AcDbObjectId solidId;
    if (es == Acad::eOk)
        es = AppendToModel(ctx.db, solid, solidId);
    if (es != Acad::eOk) {
        delete solid;
        return es;
    }

    // The run's group: the fitting and its solid, so the fitting leaves its shells to the solid.
    AcDbDictionary* groups = nullptr;
    es = ctx.db->getGroupDictionary(groups, AcDb::kForWrite);
    if (es != Acad::eOk)
        return es;
    auto* group = new NyFitGroup(ACRX_T("Round run"));
    es = groups->setAt(ACRX_T("ROUND_RUN"), group, ctx.roundGroupId);
    groups->close();
    if (es != Acad::eOk) {
        delete group;
        return es;
    }
    group->append(ctx.roundFittingId);
    group->append(solidId);
    group->close();
    SAGenFitting* opened = nullptr;
    es = acdbOpenObject(opened, ctx.roundFittingId, AcDb::kForWrite);
    if (es != Acad::eOk)
        return es;
    opened->m_idGroup = ctx.roundGroupId;
    return opened->close();
}

Acad::ErrorStatus AddToRoundGroup(DemoContext& ctx, AcDbObjectId id)
{
    AcDbGroup* group = nullptr;
    const Acad::ErrorStatus es = acdbOpenObject(group, ctx.roundGroupId, AcDb::kForWrite);
    if (es != Acad::eOk)
        return es;
    group->append(id);
    return group->close();
}

// A node at the round run's outlet, in the run's group.
Acad::ErrorStatus Node(DemoContext& ctx)
{
    auto* node = new SANode;
    node->setPosition(ctx.roundOutlet.center);
    node->setLayer(ACRX_T("NODES"));
    node->linkId = ctx.roundFittingId;
    AcDbObjectId id;
    Acad::ErrorStatus es = AppendToModel(ctx.db, node, id);
    if (es != Acad::eOk) {
        delete node;
        return es;
    }
    return AddToRoundGroup(ctx, id);
}

Acad::ErrorStatus SetNamedEntry(AcDbDatabase* db, const ACHAR* key, AcDbObject* object)
{
    AcDbDictionary* nod = nullptr;
    Acad::ErrorStatus es = db->getNamedObjectsDictionary(nod, AcDb::kForWrite);
    if (es != Acad::eOk)
        return es;
    AcDbObjectId id;
    es = nod->setAt(key, object, id);
    nod->close();
    if (es != Acad::eOk)
        return es;
    return object->close();
}

// The generation input of the elbow, kept for the design application.
Acad::ErrorStatus GenerationData(DemoContext& ctx)
{
    auto* data = new SAFitGenData;
    data->m_strA = "ELBOW";
    data->m_strB = "RECT";
    data->m_dA = 24.0;
    data->m_dB = 12.0;
    data->m_conn = ConnectorAt(ctx.elbowOutlet, {0, 1, 0});
    data->m_idA = ctx.elbowId;
    const Acad::ErrorStatus es = SetNamedEntry(ctx.db, ACRX_T("KEL_FITGENDATA"), data);
    if (es != Acad::eOk)
        delete data;
    return es;
}

// The drawing's unit system: inch-based.
Acad::ErrorStatus DrawingUnits(DemoContext& ctx)
{
    auto* dict = new AcDbDictionary;
    Acad::ErrorStatus es = SetNamedEntry(ctx.db, NY_DRAWUNIT_DICTIONARY, dict);
    if (es != Acad::eOk) {
        delete dict;
        return es;
    }
    AcDbDictionary* opened = nullptr;
    es = acdbOpenObject(opened, dict->objectId(), AcDb::kForWrite);
    if (es != Acad::eOk)
        return es;
    auto* units = new NyDrawingUnits;
    units->units = 0;
    units->text1 = "Inches";
    AcDbObjectId id;
    es = opened->setAt(NY_GLOBAL_DRAWUNITS, units, id);
    opened->close();
    if (es != Acad::eOk) {
        delete units;
        return es;
    }
    return units->close();
}

// The elbow's acoustic liner: shells one inch inside the elbow's.
Acad::ErrorStatus ElbowLiner(DemoContext& ctx)
{
    std::vector<DuctSection> inner = ctx.elbowSections;
    for (DuctSection& s : inner) {
        s.width -= 2.0;
        s.depth -= 2.0;
    }
    GenFitData shells;
    BuildRectangularShells(shells, inner, false);
    auto* liner = new SALinerFitting;
    while (FitMesh* mesh = shells.meshes.Remove(0))
        liner->meshes.Insert(mesh);
    liner->info = "Liner 1in";
    liner->fittingId = ctx.elbowId;
    liner->setLayer(ACRX_T("DUCT"));
    liner->setColorIndex(8);
    AcDbObjectId id;
    const Acad::ErrorStatus es = AppendToModel(ctx.db, liner, id);
    if (es != Acad::eOk)
        delete liner;
    return es;
}

// The face closing the round run's outlet, in the run's group.
Acad::ErrorStatus OutletFace(DemoContext& ctx)
{
    const AcGePoint3d c = ctx.roundOutlet.center;
    const AcGeVector3d w = ctx.roundOutlet.widthDir * 6.0;
    const AcGeVector3d d = ctx.roundOutlet.depthDir * 6.0;
    auto* face = new SAFace;
    face->setVertexAt(0, c - w - d);
    face->setVertexAt(1, c + w - d);
    face->setVertexAt(2, c + w + d);
    face->setVertexAt(3, c - w + d);
    face->setLayer(ACRX_T("DUCT"));
    face->groupId = ctx.roundGroupId;
    AcDbObjectId id;
    const Acad::ErrorStatus es = AppendToModel(ctx.db, face, id);
    if (es != Acad::eOk) {
        delete face;
        return es;
    }
    return AddToRoundGroup(ctx, id);
}

// An air handler feeding the transition, with its filter section as a further item record.
Acad::ErrorStatus AirHandler(DemoContext& ctx)
{
    auto* unit = new SAUtilityItem;
    Acad::ErrorStatus es = unit->createBox(24, 40, 16);
    if (es == Acad::eOk)
        es = unit->transformBy(AcGeMatrix3d::translation(AcGeVector3d(-12, 0, 6)));
    if (es != Acad::eOk) {
        delete unit;
        return es;
    }
    unit->kind = 1;
    const DuctSection outlet{{0, 0, 6}, {0, 1, 0}, {0, 0, 1}, 36, 12};
    unit->item.connector1 = ConnectorAt(outlet, {1, 0, 0});
    std::snprintf(unit->item.label, sizeof(unit->item.label), "%s", "AHU-1");
    unit->item.number = 1;
    unit->item.values[0] = 2000.0; // airflow
    auto* filter = new SAItem;
    std::snprintf(filter->label, sizeof(filter->label), "%s", "Filter F7");
    filter->number = 2;
    unit->items.Insert(filter);
    auto* model = new FitAttribute;
    model->name = "Model";
    model->value = "AHU 2000";
    unit->attributes.Insert(model);
    unit->setLayer(ACRX_T("EQUIPMENT"));
    AcDbObjectId id;
    es = AppendToModel(ctx.db, unit, id);
    if (es != Acad::eOk)
        delete unit;
    return es;
}

// Adds `entity` to model space, or deletes it when that fails.
Acad::ErrorStatus AddOrDelete(DemoContext& ctx, AcDbEntity* entity)
{
    AcDbObjectId id;
    const Acad::ErrorStatus es = AppendToModel(ctx.db, entity, id);
    if (es != Acad::eOk)
        delete entity;
    return es;
}

// Files `object` in the named-object dictionary under `key`, or deletes it when that fails.
Acad::ErrorStatus NameOrDelete(DemoContext& ctx, const ACHAR* key, AcDbObject* object)
{
    const Acad::ErrorStatus es = SetNamedEntry(ctx.db, key, object);
    if (es != Acad::eOk)
        delete object;
    return es;
}

// A tag text of `iKind` centred on `ptAt`, on the tag layer.
Acad::ErrorStatus AddTagText(DemoContext& ctx, Adesk::Int32 iKind, const ACHAR* pwszText, const AcGePoint3d& ptAt,
                             AcDbObjectId idLink)
{
    auto* text = new NyText;
    text->displayKind = iKind;
    text->linkId = idLink;
    text->setTextString(pwszText);
    text->setHeight(3.0);
    text->setHorizontalMode(AcDb::kTextMid);
    text->setPosition(ptAt);
    text->setAlignmentPoint(ptAt);
    text->setLayer(ACRX_T("TAGS"));
    return AddOrDelete(ctx, text);
}

// Tags next to the fittings: a plain text, a bubble, a leader under the air handler's name and
// the transition's length as a bracket over it.
Acad::ErrorStatus TagTexts(DemoContext& ctx)
{
    ctx.db->setLayerColor(ACRX_T("TAGS"), 2);
    const struct {
        Adesk::Int32 iKind;
        const ACHAR* pwszText;
        AcGePoint3d ptAt;
        AcDbObjectId idLink;
    } tags[] = {
        {0, ACRX_T("24x12"), {60, -14, 0}, ctx.elbowId},
        {NyText::kBubble, ACRX_T("E1"), {84, 12, 0}, ctx.elbowId},
        {NyText::kBubble, ACRX_T("R1"), {76, 72, 0}, ctx.roundFittingId},
        {NyText::kLeader, ACRX_T("AHU-1"), {0, -34, 0}, AcDbObjectId::kNull},
        {NyText::kBracket, ACRX_T("48"), {24, 22, 0}, AcDbObjectId::kNull},
    };
    for (const auto& tag : tags) {
        const Acad::ErrorStatus es = AddTagText(ctx, tag.iKind, tag.pwszText, tag.ptAt, tag.idLink);
        if (es != Acad::eOk)
            return es;
    }
    return Acad::eOk;
}

// The number of the round run's group, for the design application's schedule.
Acad::ErrorStatus GroupNumber(DemoContext& ctx)
{
    auto* number = new NyGroupNum;
    number->number = 1;
    return NameOrDelete(ctx, ACRX_T("KEL_GROUPNUM"), number);
}

// The settings of the drawing's unit: imperial, two decimals.
Acad::ErrorStatus UnitRecord(DemoContext& ctx)
{
    auto* unit = new NyxUnit;
    unit->unitText6 = "in";
    unit->unitText11 = "Imperial";
    unit->unitValue2 = 2;
    unit->unitText15 = "cfm";
    unit->unitFlag = true;
    return NameOrDelete(ctx, ACRX_T("KEL_UNIT"), unit);
}

// A fitting base of its own beside the air handler: the outline of a placement block.
Acad::ErrorStatus FittingBase(DemoContext& ctx)
{
    auto* base = new SAFitting;
    const DuctSection start{{-40, 0, 6}, {0, 1, 0}, {0, 0, 1}, 12, 12};
    PlaceFrame(*base, start, {0, -1, 0}, 18);
    base->setLayer(ACRX_T("EQUIPMENT"));
    return AddOrDelete(ctx, base);
}

// A tag label placed as an entity of its own (labels are normally embedded in fittings).
Acad::ErrorStatus TagLabel(DemoContext& ctx)
{
    auto* label = new SATagLabel;
    label->text1 = "AHU-1";
    label->text2 = "2000 cfm";
    label->position = AcGePoint3d(0, -40, 0);
    label->setLayer(ACRX_T("TAGS"));
    return AddOrDelete(ctx, label);
}

// A sidewall diffuser beside the round run, its neck facing back towards the run.
Acad::ErrorStatus Diffuser(DemoContext& ctx, DuctSection& neck)
{
    neck = DuctSection{{130, 120, 6}, {0, 1, 0}, {0, 0, 1}, 12, 12};
    DuctSection face = neck;
    face.center += AcGeVector3d(10, 0, 0);
    auto* fitting = new SAGenFitting;
    fitting->m_strFitName = "DIFFUSER";
    BuildRoundShells(fitting->m_data, {neck, face}, 16);
    fitting->m_data.AddConnector(ConnectorAt(neck, {-1, 0, 0}));
    PlaceFrame(*fitting, neck, {1, 0, 0}, 10);
    AddAttribute(*fitting, "Diameter", "12");
    AddAttribute(*fitting, "Airflow", "400");
    AcDbObjectId id;
    return AddFitting(ctx, fitting, ACRX_T("DUCT"), id);
}

// The length of a curve, along a fine sampling of it.
double SampledLength(const AcDbCurve& curve)
{
    AcGePoint3dArray points;
    if (curve.getSamplePoints(256, points) != Acad::eOk)
        return 0.0;
    double length = 0.0;
    for (int i = 1; i < points.length(); ++i)
        length += points[i - 1].distanceTo(points[i]);
    return length;
}

// A flexible duct from the round run's outlet to the diffuser's neck: a circle of the duct's
// diameter swept along a spline that leaves and meets both faces square.
Acad::ErrorStatus FlexDuct(DemoContext& ctx)
{
    DuctSection neck{};
    Acad::ErrorStatus es = Diffuser(ctx, neck);
    if (es != Acad::eOk)
        return es;
    const AcGePoint3d from = ctx.roundOutlet.center;
    AcGePoint3dArray fit;
    fit.append(from);
    fit.append(AcGePoint3d(100, 114, 6));
    fit.append(neck.center);
    const AcDbSpline spine(fit, AcGeVector3d(0, 1, 0), AcGeVector3d(1, 0, 0));
    const double radius = ctx.roundOutlet.width / 2.0;
    const AcDbCircle profile(from, AcGeVector3d(0, 1, 0), radius);
    auto* flex = new Ny3DFlex;
    es = flex->createSweptSurface(&profile, &spine);
    if (es != Acad::eOk) {
        delete flex;
        return es;
    }
    flex->m_dLength = SampledLength(spine);
    flex->m_dRadius = radius;
    flex->setLayer(ACRX_T("DUCT"));
    return AddOrDelete(ctx, flex);
}

// The air handler's housekeeping pad: a zone 4 high under the unit, its back edge an arc.
Acad::ErrorStatus ElevationZone(DemoContext& ctx)
{
    ctx.db->setLayerColor(ACRX_T("ZONES"), 8);
    auto* zone = new NyElevZone;
    zone->addVertexAt(0, AcGePoint2d(-30, -26));
    zone->addVertexAt(1, AcGePoint2d(6, -26));
    zone->addVertexAt(2, AcGePoint2d(6, 26));
    zone->addVertexAt(3, AcGePoint2d(-30, 26), 0.4); // the closing segment bulges away from the unit
    zone->setClosed(true);
    zone->setElevation(-6.0);
    zone->height = 4.0;
    zone->setLayer(ACRX_T("ZONES"));
    return AddOrDelete(ctx, zone);
}

// The return side: duct runs from the air handler's top (demo_ductruns.cpp).
Acad::ErrorStatus DuctRuns(DemoContext& ctx) { return AddDemoDuctRuns(ctx.db); }

const DemoPiece kDemoPieces[] = {
    Layers,         DrawingUnits, AirHandler,  Transition, Elbow,       ElbowLiner, RoundRun, Node,          OutletFace,
    GenerationData, TagTexts,     GroupNumber, UnitRecord, FittingBase, TagLabel,   FlexDuct, ElevationZone, DuctRuns,
};

} // namespace

Acad::ErrorStatus designappBuildDemo(AcDbDatabase* db)
{
    if (db == nullptr)
        return Acad::eNoDatabase;
    DemoContext ctx;
    ctx.db = db;
    for (DemoPiece piece : kDemoPieces) {
        const Acad::ErrorStatus es = piece(ctx);
        if (es != Acad::eOk)
            return es;
    }
    return Acad::eOk;
}
