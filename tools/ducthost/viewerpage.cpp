// Writing the viewer page: the drawing as SVG per view, the entities' facts as JSON, and the
// page's style and script, all inline so the page needs nothing from the network.
#include "viewerpage.h"

#include <nlohmann/json.hpp>

#include <cstring>
#include <functional>
#include <map>
#include <vector>

#include "drawing.h"
#include "entityfacts.h"
#include "gi/giwriters.h"
#include "jsonout.h"
#include "progress.h"
#include "recordclass.h"
#include "recording.h"
#include "text/codepage.h"

extern const std::string kViewerHtml;
extern const std::string kViewerCss;
extern const std::string kViewerJs;

namespace {

struct ViewName {
    const char* name;
    AcGiView view;
};
const ViewName kPageViews[] = {
    {"top", AcGiView::kTop}, {"front", AcGiView::kFront}, {"right", AcGiView::kRight}, {"iso", AcGiView::kIso}};

// The snap modes that do not depend on where the pick is, each drawn in its own symbol.
const std::pair<const char*, AcDb::OsnapMode> kPageSnapModes[] = {
    {"end", AcDb::kOsModeEnd},   {"mid", AcDb::kOsModeMid},       {"center", AcDb::kOsModeCen},
    {"node", AcDb::kOsModeNode}, {"quadrant", AcDb::kOsModeQuad}, {"insertion", AcDb::kOsModeIns},
};

constexpr int kPagePictureWidth = 1000;

std::string colorHex(Adesk::UInt16 index)
{
    int r = 0, g = 0, b = 0;
    acgiColorIndexToRgb(index, r, g, b);
    char buf[8];
    std::snprintf(buf, sizeof buf, "#%02x%02x%02x", r & 0xff, g & 0xff, b & 0xff);
    return buf;
}

nlohmann::ordered_json pointsJson(const std::vector<AcGePoint3d>& points)
{
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    for (const AcGePoint3d& p : points)
        list.push_back(pointJson(p));
    return list;
}

nlohmann::ordered_json entityJson(const AcDbObjectId& id, const std::string& file)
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
    return {{"handle", id.handle().asHex()},
            {"class", rc.name},
            {"dxfName", rc.dxfName},
            {"layer", ent->layer() != nullptr ? hostWideToUtf8(ent->layer()) : std::string("0")},
            {"proxy", rc.proxy},
            {"name", listedName(list)},
            {"list", list},
            {"grips", pointsJson(entityGripPoints(ent.get()))},
            {"snaps", std::move(snaps)}};
}

nlohmann::ordered_json frameJson(const AcGiSvgFrame& f)
{
    return {{"right", vectorJson(f.right)}, {"up", vectorJson(f.up)}, {"originX", f.originX}, {"originY", f.originY},
            {"scale", f.scale},           {"width", f.width},        {"height", f.height}};
}

// JSON inside a script element: no "<", ">" or "&" left that could end the element or start markup.
std::string scriptSafeJson(const nlohmann::ordered_json& value)
{
    const std::string text = value.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
    std::string out;
    out.reserve(text.size() + text.size() / 16);
    for (const char c : text) {
        switch (c) {
        case '<': out += "\\u003c"; break;
        case '>': out += "\\u003e"; break;
        case '&': out += "\\u0026"; break;
        default: out += c;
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

    nlohmann::ordered_json entities = nlohmann::ordered_json::array();
    {
        Progress progress("collecting", ids.size());
        for (const AcDbObjectId& id : ids) {
            entities.push_back(entityJson(id, file));
            progress.step();
        }
    }
    std::map<std::u16string, std::u16string> names;
    for (const auto& e : entities)
        if (!e["name"].get<std::string>().empty())
            names[hostUtf8ToWide(e["handle"].get<std::string>())] = hostUtf8ToWide(e["name"].get<std::string>());

    // One view's recordings at a time, each written as soon as it is drawn.
    nlohmann::ordered_json frames = nlohmann::ordered_json::object();
    const auto writeViews = [&]() {
        EntitySkips skips(file);
        for (const ViewName& v : kPageViews) {
            std::vector<AcGiEntityRecording> recordings = recordEntities(db, ids, skips, "drawing", &v.view);
            for (AcGiEntityRecording& rec : recordings) {
                const auto it = names.find(hostUtf8ToWide(rec.handle.asHex()));
                if (it != names.end())
                    rec.name = it->second;
            }
            AcGiSvgOptions options;
            options.view = v.view;
            options.sizePx = kPagePictureWidth;
            options.layerColors = layerColors;
            const AcGiSvgFrame frame = acgiSvgFrame(recordings, options);
            frames[v.name] = frameJson(frame);
            // Kept as text until the view is first shown: the page then parses one view, not four. The
            // writer escapes every "<" of the drawing's texts, so nothing in it can end the element.
            out << "<script type=\"image/svg+xml\" id=\"view-" << v.name << "\">\n";
            acgiWriteSvgLayers(recordings, options, frame, out);
            out << "</script>\n";
        }
    };

    // The data comes after the views on the page: it holds their frames. The entities' part is
    // made into its text before the views are drawn, so that it is not held as a tree beside them.
    nlohmann::ordered_json layers = nlohmann::ordered_json::array();   // in order of first use
    {
        std::map<std::string, std::size_t> layerIndex;
        for (const auto& e : entities) {
            const std::string layer = e["layer"].get<std::string>();
            auto it = layerIndex.find(layer);
            if (it == layerIndex.end()) {
                const auto color = layerColors.find(hostUtf8ToWide(layer));
                it = layerIndex.emplace(layer, layers.size()).first;
                layers.push_back({{"name", layer}, {"color", colorHex(color != layerColors.end() ? color->second : 7)}, {"count", 0}});
            }
            layers[it->second]["count"] = layers[it->second]["count"].get<int>() + 1;
        }
    }
    const std::string entitiesText = scriptSafeJson(entities);
    entities = nlohmann::ordered_json();
    // The object {"title", "views", "layers", "entities"} written part by part, as its whole would be.
    const auto writeData = [&]() {
        out << "{\"title\":" << scriptSafeJson(title) << ",\"views\":" << scriptSafeJson(frames)
            << ",\"layers\":" << scriptSafeJson(layers) << ",\"entities\":" << entitiesText << "}";
    };

    // Our own parts and the drawing's: none of them holds a marker, the drawing's no "<" at all.
    writeFilled(kViewerHtml,
                {{"/*STYLE*/", [&]() { out << kViewerCss; }},
                 {"/*SCRIPT*/", [&]() { out << kViewerJs; }},
                 {"<!--TITLE-->", [&]() { out << acgiXmlEscape(hostUtf8ToWide(title)); }},
                 {"<!--VIEWS-->", writeViews},
                 {"<!--DATA-->", writeData}},
                out);
}
