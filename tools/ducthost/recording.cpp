// Recording what entities draw, and the JSON form of the recording.
#include "recording.h"

#include "drawing.h"
#include "entityfacts.h"
#include "jsonout.h"
#include "progress.h"
#include "recordclass.h"
#include "text/codepage.h"

void forEachEntityRecording(AcDbDatabase* db, const std::vector<AcDbObjectId>& ids, EntitySkips& skips,
                            const char* progressLabel, const std::function<void(AcGiEntityRecording&)>& use,
                            const AcGiView* view)
{
    Progress progress(progressLabel, ids.size());
    AcGiRecordingDraw drawer(db);
    if (view != nullptr) {
        AcGeVector3d right, up;
        acgiViewAxes(*view, right, up);
        drawer.setView(right.crossProduct(up), up);
    }
    for (const AcDbObjectId& id : ids) {
        progress.step();
        Acad::ErrorStatus es = Acad::eOk;
        OpenEntity ent(id, AcDb::kForRead, es);
        if (!ent) {
            skips.skip(id, es);
            continue;
        }
        AcGiEntityRecording rec;
        rec.handle = id.handle();
        rec.className = hostUtf8ToWide(recordClassOf(ent.get()).name);
        rec.layer = ent->layer() != nullptr ? std::u16string(ent->layer()) : std::u16string(u"0");
        drawer.recordEntity(*ent.get());
        rec.primitives = drawer.takePrimitives();
        use(rec);
    }
}

std::vector<AcGiEntityRecording> recordEntities(AcDbDatabase* db, const std::vector<AcDbObjectId>& ids,
                                                EntitySkips& skips, const char* progressLabel,
                                                const AcGiView* view)
{
    std::vector<AcGiEntityRecording> recordings;
    recordings.reserve(ids.size());
    forEachEntityRecording(
        db, ids, skips, progressLabel, [&recordings](AcGiEntityRecording& rec) { recordings.push_back(std::move(rec)); },
        view);
    return recordings;
}

void nameRecordings(AcDbDatabase* db, const std::string& file, std::vector<AcGiEntityRecording>& recordings)
{
    for (AcGiEntityRecording& rec : recordings) {
        AcDbObjectId id;
        if (db->getAcDbObjectId(id, false, rec.handle) != Acad::eOk)
            continue;
        OpenEntity ent(id, AcDb::kForRead, file);
        rec.name = hostUtf8ToWide(listedName(entityListText(ent.get())));
    }
}

const char* primitiveKindName(AcGiPrimitive::Kind kind)
{
    switch (kind) {
    case AcGiPrimitive::kPolyline: return "polyline";
    case AcGiPrimitive::kPolygon: return "polygon";
    case AcGiPrimitive::kMesh: return "mesh";
    case AcGiPrimitive::kCircle: return "circle";
    case AcGiPrimitive::kArc: return "arc";
    case AcGiPrimitive::kText: return "text";
    }
    return "unknown";
}

nlohmann::ordered_json primitiveJson(const AcGiPrimitive& prim)
{
    nlohmann::ordered_json j;
    j["kind"] = primitiveKindName(prim.kind);
    j["color"] = prim.color;
    j["layer"] = wideUtf8(prim.layer);
    j["lineWeight"] = prim.lineWeight;
    nlohmann::ordered_json points = nlohmann::ordered_json::array();
    for (const AcGePoint3d& pt : prim.points)
        points.push_back(pointJson(pt));
    j["points"] = std::move(points);
    switch (prim.kind) {
    case AcGiPrimitive::kMesh:
        j["rows"] = prim.rows;
        j["columns"] = prim.columns;
        if (!prim.edgeVisibility.empty())
            j["edgeVisibility"] = prim.edgeVisibility;
        if (!prim.faceVisibility.empty())
            j["faceVisibility"] = prim.faceVisibility;
        break;
    case AcGiPrimitive::kArc:
        j["startVector"] = vectorJson(prim.startVector);
        j["sweep"] = prim.sweep;
        [[fallthrough]];
    case AcGiPrimitive::kCircle:
        j["radius"] = prim.radius;
        j["normal"] = vectorJson(prim.normal);
        break;
    case AcGiPrimitive::kText:
        j["text"] = wideUtf8(prim.text);
        j["direction"] = vectorJson(prim.direction);
        j["normal"] = vectorJson(prim.normal);
        j["height"] = prim.height;
        j["widthFactor"] = prim.widthFactor;
        j["oblique"] = prim.oblique;
        break;
    case AcGiPrimitive::kPolyline:
    case AcGiPrimitive::kPolygon:
        break;
    }
    return j;
}

nlohmann::ordered_json recordingJson(const AcGiEntityRecording& rec)
{
    nlohmann::ordered_json prims = nlohmann::ordered_json::array();
    for (const AcGiPrimitive& prim : rec.primitives)
        prims.push_back(primitiveJson(prim));
    return {{"handle", rec.handle.asHex()},
            {"class", wideUtf8(rec.className)},
            {"layer", wideUtf8(rec.layer)},
            {"primitives", std::move(prims)}};
}
