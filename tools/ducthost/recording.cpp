// Recording what entities draw, and the JSON form of the recording.
#include "recording.h"

#include "drawing.h"
#include "entityfacts.h"
#include "jsonout.h"
#include "progress.h"
#include "recordclass.h"
#include "text/codepage.h"

void forEachEntityRecording(AcDbDatabase* db, const std::vector<AcDbObjectId>& ids, EntitySkips& skips,
                            const char* progressLabel, const std::function<void(HostEntityRecording&)>& use,
                            const HostView* view)
{
    Progress progress(progressLabel, ids.size());
    HostRecordingDraw drawer(db);
    if (view != nullptr) {
        AcGeVector3d right, up;
        hostViewAxes(*view, right, up);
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
        HostEntityRecording rec;
        rec.handle = id.handle();
        rec.className = hostUtf8ToWide(recordClassOf(ent.get()).name);
        rec.layer = entityLayer(ent.get());
        drawer.recordEntity(*ent.get());
        rec.primitives = drawer.takePrimitives();
        use(rec);
    }
}

std::vector<HostEntityRecording> recordEntities(AcDbDatabase* db, const std::vector<AcDbObjectId>& ids,
                                                EntitySkips& skips, const char* progressLabel, const HostView* view)
{
    std::vector<HostEntityRecording> recordings;
    recordings.reserve(ids.size());
    forEachEntityRecording(
        db, ids, skips, progressLabel,
        [&recordings](HostEntityRecording& rec) { recordings.push_back(std::move(rec)); }, view);
    return recordings;
}

void nameRecordings(AcDbDatabase* db, const std::string& file, std::vector<HostEntityRecording>& recordings)
{
    for (HostEntityRecording& rec : recordings) {
        AcDbObjectId id;
        if (db->getAcDbObjectId(id, false, rec.handle) != Acad::eOk)
            continue;
        OpenEntity ent(id, AcDb::kForRead, file);
        rec.name = hostUtf8ToWide(listedName(entityListText(ent.get())));
    }
}

namespace {

void writePoint(JsonWriter& w, const AcGePoint3d& p)
{
    const double xyz[3] = {p.x, p.y, p.z};
    w.numbers(xyz, 3);
}

void writeVector(JsonWriter& w, const AcGeVector3d& v)
{
    const double xyz[3] = {v.x, v.y, v.z};
    w.numbers(xyz, 3);
}

void writePrimitiveJson(JsonWriter& w, const HostPrimitive& prim)
{
    w.beginObject();
    w.key("kind");
    w.value(std::string(hostPrimitiveKindName(prim.kind)));
    w.key("color");
    w.value((long long)prim.color);
    w.key("layer");
    w.value(wideUtf8(prim.layer));
    w.key("lineWeight");
    w.value((long long)prim.lineWeight);
    w.key("points");
    w.beginArray();
    for (const AcGePoint3d& pt : prim.points)
        writePoint(w, pt);
    w.endArray();
    const auto visibility = [&]() {
        if (!prim.edgeVisibility.empty()) {
            w.key("edgeVisibility");
            w.numbers(prim.edgeVisibility.data(), prim.edgeVisibility.size());
        }
        if (!prim.faceVisibility.empty()) {
            w.key("faceVisibility");
            w.numbers(prim.faceVisibility.data(), prim.faceVisibility.size());
        }
    };
    switch (prim.kind) {
    case HostPrimitive::kMesh:
        w.key("rows");
        w.value((long long)prim.rows);
        w.key("columns");
        w.value((long long)prim.columns);
        visibility();
        break;
    case HostPrimitive::kShell:
        w.key("faceList");
        w.numbers(prim.faceList.data(), prim.faceList.size());
        visibility();
        break;
    case HostPrimitive::kArc:
        w.key("startVector");
        writeVector(w, prim.startVector);
        w.key("sweep");
        w.value(prim.sweep);
        [[fallthrough]];
    case HostPrimitive::kCircle:
        w.key("radius");
        w.value(prim.radius);
        w.key("normal");
        writeVector(w, prim.normal);
        break;
    case HostPrimitive::kText:
        w.key("text");
        w.value(wideUtf8(prim.text));
        w.key("direction");
        writeVector(w, prim.direction);
        w.key("normal");
        writeVector(w, prim.normal);
        w.key("height");
        w.value(prim.height);
        w.key("widthFactor");
        w.value(prim.widthFactor);
        w.key("oblique");
        w.value(prim.oblique);
        break;
    case HostPrimitive::kPolyline:
    case HostPrimitive::kPolygon:
        break;
    }
    w.endObject();
}

} // namespace

void writeRecordingJson(JsonWriter& w, const HostEntityRecording& rec)
{
    w.beginObject();
    w.key("handle");
    w.value(rec.handle.asHex());
    w.key("class");
    w.value(wideUtf8(rec.className));
    w.key("layer");
    w.value(wideUtf8(rec.layer));
    w.key("primitives");
    w.beginArray();
    for (const HostPrimitive& prim : rec.primitives)
        writePrimitiveJson(w, prim);
    w.endArray();
    w.endObject();
}
