// `ducthost render`: the drawing, or part of it, as SVG, or as PNG or PDF through the SVG.
#include <CLI/CLI.hpp>
#include <algorithm>
#include <cmath>
#include <map>
#include <set>

#include "commands.h"
#include "drawing.h"
#include "entityfacts.h"
#include "gi/giwriters.h"
#include "options.h"
#include "outputfile.h"
#include "recording.h"
#include "session.h"
#include "svgraster.h"
#include "text/codepage.h"

namespace {

bool endsWith(const std::string& text, const std::string& tail)
{
    return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

const std::map<std::string, AcGiView> kViews = {
    {"top", AcGiView::kTop}, {"front", AcGiView::kFront}, {"right", AcGiView::kRight}, {"iso", AcGiView::kIso}};

struct RenderArgs {
    std::string file;
    std::string out;
    std::string view = "top";
    int size = 1024;
    std::vector<double> window;
    std::vector<std::string> layers;
    std::vector<std::string> handles;
    bool labels = false;
    bool legend = false;
    std::string format;   // svg, png or pdf: --format, else the output's extension
};

// The entities to draw: those with the handles given, else model space, kept to the layers given.
std::vector<AcDbObjectId> chosenEntities(AcDbDatabase* db, const RenderArgs& args)
{
    std::vector<AcDbObjectId> ids;
    if (args.handles.empty()) {
        ids = modelSpaceEntityIds(db);
    } else {
        for (const std::string& h : args.handles)
            ids.push_back(entityIdFromHandleText(db, args.file, h));
    }
    if (args.layers.empty())
        return ids;
    std::set<std::u16string> known;
    for (const auto& entry : db->layerColors())
        known.insert(entry.first);
    std::map<AcDbObjectId, std::u16string> layerOf;
    for (const AcDbObjectId& id : ids) {
        OpenEntity ent(id, AcDb::kForRead, args.file);
        layerOf[id] = ent->layer() != nullptr ? std::u16string(ent->layer()) : std::u16string(u"0");
        known.insert(layerOf[id]);
    }
    std::set<std::u16string> wanted;
    for (const std::string& name : args.layers) {
        const std::u16string layer = hostUtf8ToWide(name);
        if (known.count(layer) == 0)
            throw UserError{args.file + ": no layer '" + name + "'"};
        wanted.insert(layer);
    }
    ids.erase(std::remove_if(ids.begin(), ids.end(), [&](const AcDbObjectId& id) { return wanted.count(layerOf[id]) == 0; }),
              ids.end());
    return ids;
}

void nameEntities(AcDbDatabase* db, const std::string& file, std::vector<AcGiEntityRecording>& recordings)
{
    for (AcGiEntityRecording& rec : recordings) {
        AcDbObjectId id;
        if (db->getAcDbObjectId(id, false, rec.handle) != Acad::eOk)
            continue;
        OpenEntity ent(id, AcDb::kForRead, file);
        rec.name = hostUtf8ToWide(listedName(entityListText(ent.get())));
    }
}

} // namespace

void addRenderCommand(CLI::App& app, CommandRunner& runner)
{
    CLI::App* cmd = app.add_subcommand("render", "The drawing as SVG (or PNG or PDF through the SVG)");
    cmd->footer("Example:\n  ducthost render demo-out/demo.drw -o plan.svg --view iso --size 800");
    auto args = std::make_shared<RenderArgs>();
    addDrawingArgument(cmd, args->file);
    addOutputOption(cmd, args->out, "The picture: OUT.svg, OUT.png or OUT.pdf");
    cmd->add_option("--format", args->format, "svg, png or pdf (default: from the output's extension; svg for -)")
        ->check(CLI::IsMember({"svg", "png", "pdf"}));
    cmd->add_option("--view", args->view, "The direction of view")
        ->check(CLI::IsMember({"top", "front", "right", "iso"}))
        ->capture_default_str();
    cmd->add_option("--size", args->size, "Width of the picture in pixels")
        ->check(CLI::Range(16, 16384))
        ->capture_default_str();
    cmd->add_option("--window", args->window,
                    "The part of the view to show, in drawing units along the view's right and up axes (top: x and y)")
        ->delimiter(',')
        ->expected(4)
        ->type_name("X0,Y0,X1,Y1")
        ->check(finiteNumberValidator());
    cmd->add_option("--layers", args->layers, "Only the entities on these layers")->delimiter(',')->type_name("L1,L2");
    cmd->add_option("--handle", args->handles, "Only these entities (hexadecimal handles)")->delimiter(',')->type_name("H,H");
    cmd->add_flag("--labels", args->labels, "Write each entity's handle beside it");
    cmd->add_flag("--legend", args->legend, "Add a legend of the layers and their colours");
    cmd->callback([&runner, args] {
        for (const char* ext : {"svg", "png", "pdf"})
            if (args->format.empty() && endsWith(args->out, std::string(".") + ext))
                args->format = ext;
        if (args->format.empty() && args->out == "-")
            args->format = "svg";
        if (args->format.empty())
            throw CLI::ValidationError("--out", "'" + args->out + "' must end in .svg, .png or .pdf, or give --format");
        runner = [args](HostSession& session) -> int {
            if (args->window.size() == 4 && (args->window[0] == args->window[2] || args->window[1] == args->window[3]))
                throw UserError{"--window: the window has no area"};
            AcDbDatabase* db = session.openDrawing(args->file);
            const AcGiView view = kViews.at(args->view);
            EntitySkips skips(args->file);
            auto recordings = recordEntities(db, chosenEntities(db, *args), skips, "rendering", &view);
            nameEntities(db, args->file, recordings);
            AcGiSvgOptions options;
            options.view = view;
            options.sizePx = args->size;
            options.layerColors = db->layerColors();
            options.hasWindow = args->window.size() == 4;
            for (std::size_t i = 0; i < args->window.size() && i < 4; ++i)
                options.window[i] = args->window[i];
            options.labels = args->labels;
            options.legend = args->legend;
            // The recordings hold all the picture needs; the drawing (and what its entities
            // keep of their drawing) goes before the text is made, so that a large drawing's
            // objects, recordings and picture are never in memory at once.
            session.closeDrawing(db);
            OutputFile out(args->out);
            if (args->format == "svg") {
                acgiWriteSvg(recordings, options, out.stream());
            } else {
                // The recordings go before the picture library reads the SVG, a part at a time.
                SvgPicture picture(args->out);
                acgiWriteSvg(recordings, options, picture.svg());
                std::vector<AcGiEntityRecording>().swap(recordings);
                picture.render(args->format == "png" ? PictureFormat::kPng : PictureFormat::kPdf, out.stream());
            }
            out.commit();
            return skips.status();
        };
    });
}
