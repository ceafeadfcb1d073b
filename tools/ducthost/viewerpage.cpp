// Writing the viewer page: the drawing's geometry as base64 floats shared by its views, the
// entities' facts as JSON, and the page's style and scripts, all inline so the page needs nothing
// from the network.
#include "viewerpage.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "drawing.h"
#include "entityfacts.h"
#include "exportunits.h"
#include "gi/giwriters.h"
#include "jsonout.h"
#include "pagegeometry.h"
#include "progress.h"
#include "recordclass.h"
#include "recording.h"
#include "text/codepage.h"

extern const std::string kViewerHtml;
extern const std::string kViewerCss;
extern const std::string kViewerJs;
extern const std::string kViewerThree;

namespace {

struct ViewName {
    const char* name;
    HostView view;
    PageView page;
};
const ViewName kDrawnViews[] = {{"top", HostView::kTop, kPageTop},
                                {"front", HostView::kFront, kPageFront},
                                {"right", HostView::kRight, kPageRight},
                                {"iso", HostView::kIso, kPageIso}};

// The snap modes that do not depend on where the pick is, each drawn in its own symbol.
const std::pair<const char*, AcDb::OsnapMode> kPageSnapModes[] = {
    {"end", AcDb::kOsModeEnd},   {"mid", AcDb::kOsModeMid},       {"center", AcDb::kOsModeCen},
    {"node", AcDb::kOsModeNode}, {"quadrant", AcDb::kOsModeQuad}, {"insertion", AcDb::kOsModeIns},
};

std::string colorHex(Adesk::UInt16 index)
{
    int r = 0, g = 0, b = 0;
    hostColorIndexToRgb(index, r, g, b);
    char buf[8];
    std::snprintf(buf, sizeof buf, "#%02x%02x%02x", r & 0xff, g & 0xff, b & 0xff);
    return buf;
}

// 32-bit numbers as little-endian bytes in base64, in a script element of the given stream name:
// the page joins a stream's elements in turn.
template <typename T>
void writeStreamPart(const char* stream, const std::vector<T>& values, std::ostream& out)
{
    static_assert(sizeof(T) == 4, "the page reads 32-bit values");
    out << "<script type=\"application/octet-stream\" class=\"geometry\" data-stream=\"" << stream << "\">";
    writeBase64(values.data(), values.size() * sizeof(T), out);
    out << "</script>\n";
}

nlohmann::ordered_json pointsJson(const std::vector<AcGePoint3d>& points)
{
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    for (const AcGePoint3d& p : points)
        list.push_back(pointJson(p));
    return list;
}

// What the page lists of an entity: `row` for its table (handle, class, layer, name), `facts`
// what its panel shows once it is picked.
struct EntityFacts {
    std::string handle;
    std::string className;
    std::string layer;
    std::string name;
    nlohmann::ordered_json facts;
};

EntityFacts entityFacts(const AcDbObjectId& id, const std::string& file)
{
    OpenEntity ent(id, AcDb::kForRead, file);
    const RecordClass rc = recordClassOf(ent.get());
    const std::string list = entityListText(ent.get());
    nlohmann::ordered_json snaps = nlohmann::ordered_json::object();
    for (const auto& mode : kPageSnapModes) {
        const std::vector<AcGePoint3d> points = entitySnapPoints(ent.get(), mode.second);
        if (!points.empty())
            snaps[mode.first] = pointsJson(points);
    }
    return {id.handle().asHex(),
            rc.name,
            hostWideToUtf8(entityLayer(ent.get())),
            listedName(list),
            {{"dxfName", rc.dxfName},
             {"proxy", rc.proxy},
             {"list", list},
             {"grips", pointsJson(entityGripPoints(ent.get()))},
             {"snaps", std::move(snaps)}}};
}

// JSON inside a script element: no "<", ">" or "&" left that could end the element or start markup.
std::string scriptSafeJson(const nlohmann::ordered_json& value)
{
    const std::string text = value.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
    std::string out;
    out.reserve(text.size() + text.size() / 16);
    for (const char c : text) {
        switch (c) {
        case '<':
            out += "\\u003c";
            break;
        case '>':
            out += "\\u003e";
            break;
        case '&':
            out += "\\u0026";
            break;
        default:
            out += c;
        }
    }
    return out;
}

// One of the page's markers and what stands in its place.
struct PagePart {
    const char* marker;
    std::function<void()> write;
};

// The page's own text with each marker replaced by what its part writes, in the page's order.
void writeFilled(const std::string& page, const std::vector<PagePart>& parts, std::ostream& out)
{
    std::size_t at = 0;
    for (;;) {
        std::size_t next = page.size();
        const PagePart* found = nullptr;
        for (const PagePart& part : parts) {
            const std::size_t where = page.find(part.marker, at);
            if (where < next) {
                next = where;
                found = &part;
            }
        }
        out.write(page.data() + at, static_cast<std::streamsize>(next - at));
        if (found == nullptr)
            return;
        found->write();
        at = next + std::strlen(found->marker);
    }
}

} // namespace

void writeViewerPage(AcDbDatabase* db, const std::string& file, const std::string& title, std::ostream& out)
{
    const std::vector<AcDbObjectId> ids = modelSpaceEntityIds(db);
    const auto layerColors = db->layerColors();

    // The entities' table and their facts, one JSON text a line (the page parses an entity's line
    // when it is picked), made into text before the views are drawn.
    nlohmann::ordered_json table = nlohmann::ordered_json::array();
    nlohmann::ordered_json layers = nlohmann::ordered_json::array(); // in order of first use
    nlohmann::ordered_json classes = nlohmann::ordered_json::array();
    std::string factLines;
    std::map<std::string, std::size_t> indexOfHandle;
    {
        std::map<std::string, std::size_t> layerIndex;
        std::map<std::string, std::size_t> classIndex;
        Progress progress("collecting", ids.size());
        for (const AcDbObjectId& id : ids) {
            EntityFacts e = entityFacts(id, file);
            auto layer = layerIndex.find(e.layer);
            if (layer == layerIndex.end()) {
                const auto color = layerColors.find(hostUtf8ToWide(e.layer));
                layer = layerIndex.emplace(e.layer, layers.size()).first;
                layers.push_back({{"name", e.layer},
                                  {"color", colorHex(color != layerColors.end() ? color->second : 7)},
                                  {"count", 0}});
            }
            layers[layer->second]["count"] = layers[layer->second]["count"].get<int>() + 1;
            const auto cls = classIndex.emplace(e.className, classes.size()).first;
            if (cls->second == classes.size())
                classes.push_back(e.className);
            indexOfHandle.emplace(e.handle, table.size());
            table.push_back({e.handle, cls->second, layer->second, e.name});
            factLines += scriptSafeJson(e.facts);
            factLines += '\n';
            progress.step();
        }
    }
    const std::string tableText = scriptSafeJson(table);
    table = nlohmann::ordered_json();

    // Each entity's recording encoded and written as soon as it is drawn, view by view (a later
    // view shares what it draws as the first does). The page fits each view to what it draws.
    nlohmann::ordered_json views = nlohmann::ordered_json::object();
    PageGeometry geometry(layerColors, [&](const std::vector<float>& part) { writeStreamPart("numbers", part, out); });
    const auto writeViews = [&]() {
        EntitySkips skips(file);
        for (const ViewName& v : kDrawnViews) {
            AcGeVector3d right, up;
            hostViewAxes(v.view, right, up);
            views[v.name] = {{"right", vectorJson(right)}, {"up", vectorJson(up)}};
            forEachEntityRecording(
                db, ids, skips, "drawing",
                [&](HostEntityRecording& rec) {
                    const auto it = indexOfHandle.find(rec.handle.asHex());
                    if (it != indexOfHandle.end())
                        geometry.add(it->second, v.page, rec);
                },
                &v.view);
        }
        geometry.finish();
        std::vector<std::uint32_t> ranges = geometry.ranges();
        ranges.resize(ids.size() * kPageViews * 2, 0);
        writeStreamPart("ranges", ranges, out);
    };

    // The object {"title", "units", "origin", "views", "palette", "layers", "classes", "texts",
    // "entities"} written part by part, as its whole would be.
    const auto writeData = [&]() {
        const bool mm = drawingExportUnits(db) == HostExportUnits::kMillimetres;
        nlohmann::ordered_json palette = nlohmann::ordered_json::object();
        for (const auto& [index, hex] : geometry.palette())
            palette[std::to_string(index)] = hex;
        out << "{\"title\":" << scriptSafeJson(title)
            << ",\"units\":" << scriptSafeJson({{"name", mm ? "millimetres" : "inches"}, {"symbol", mm ? "mm" : "in"}})
            << ",\"origin\":" << scriptSafeJson(pointJson(geometry.origin())) << ",\"views\":" << scriptSafeJson(views)
            << ",\"palette\":" << scriptSafeJson(palette) << ",\"layers\":" << scriptSafeJson(layers)
            << ",\"classes\":" << scriptSafeJson(classes) << ",\"texts\":" << scriptSafeJson(geometry.texts())
            << ",\"entities\":" << tableText << "}";
    };

    // Our own parts and the drawing's: none of them holds a marker, the drawing's no "<" at all.
    writeFilled(kViewerHtml,
                {{"/*STYLE*/", [&]() { out << kViewerCss; }},
                 {"/*THREE*/", [&]() { out << kViewerThree; }},
                 {"/*SCRIPT*/", [&]() { out << kViewerJs; }},
                 {"<!--TITLE-->", [&]() { out << hostXmlEscape(hostUtf8ToWide(title)); }},
                 {"<!--VIEWS-->", writeViews},
                 {"<!--DATA-->", writeData},
                 {"<!--FACTS-->", [&]() { out << factLines; }}},
                out);
}
