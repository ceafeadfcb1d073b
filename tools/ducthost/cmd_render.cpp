// `ducthost render`: the drawing, or part of it, as SVG, or as PNG or PDF through the SVG.
#include <CLI/CLI.hpp>
#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <sstream>

#include "batch.h"
#include "commands.h"
#include "help.h"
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

// The format of the picture: the output's extension, which --format must not contradict; for
// standard output or a device, --format or SVG. Thrown while parsing: a bad argument.
std::string pictureFormat(const std::string& out, const std::string& format)
{
    if (isStreamOutput(out))
        return format.empty() ? "svg" : format;
    const std::string ext = outputExtension(out);
    if (ext != "svg" && ext != "png" && ext != "pdf")
        throw CLI::ValidationError("--out", "must end in .svg, .png or .pdf (or be - or a device), not '" + out + "'");
    if (!format.empty() && format != ext)
        throw CLI::ValidationError("--format", format + " contradicts the output's extension ." + ext + " in '" +
                                                   out + "'");
    return ext;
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
    CLI::App* cmd = addCommand(app, "render");
    auto args = std::make_shared<RenderArgs>();
    addOutputOption(cmd, args->out,
                    "The picture to write; its extension sets the format: .svg, .png or .pdf (in any case). A "
                    "folder (DIR/) takes one picture per drawing");
    cmd->add_option("--format", args->format,
                    "svg, png or pdf; needed only for standard output or a device (which are otherwise SVG), and "
                    "when given with a file it must agree with its extension")
        ->type_name("FORMAT")
        ->check(choiceValidator({"svg", "png", "pdf"}));
    addDrawingsArgument(cmd, args->file, {{"--out", &args->out, [args] {
                                               return "." + (args->format.empty() ? std::string("svg") : args->format);
                                           }}});
    cmd->add_option("--view", args->view, "The direction of view: top, front, right or iso")
        ->type_name("VIEW")
        ->check(choiceValidator({"top", "front", "right", "iso"}))
        ->capture_default_str();
    cmd->add_option("--size", args->size, "The picture's width in pixels, from 16 to 16384")
        ->type_name("PX")
        ->check(rangeValidator(16, 16384))
        ->capture_default_str();
    cmd->add_option("--window", args->window,
                    "Show only this part of the view, in drawing units along the view's right and up axes (top: "
                    "x and y), so that pictures before and after an edit line up (default: all that is drawn, "
                    "with a margin)")
        ->delimiter(',')
        ->expected(4)
        ->type_name("X0,Y0,X1,Y1")
        ->check(finiteNumberValidator());
    cmd->add_option("--layers", args->layers, "Only the entities on these layers (default: every layer)")
        ->delimiter(',')
        ->type_name("L1,L2");
    cmd->add_option("--handle", args->handles, "Only these entities, in this order (hexadecimal handles)")
        ->delimiter(',')
        ->type_name("H,H");
    cmd->add_flag("--labels", args->labels, "Write each entity's handle beside it");
    cmd->add_flag("--legend", args->legend, "Add a legend of the layers and their colours below the drawing");
    cmd->callback([&runner, args] {
        args->format = pictureFormat(args->out, args->format);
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
                // The picture libraries take the SVG whole.
                std::ostringstream svg;
                acgiWriteSvg(recordings, options, svg);
                out.stream() << renderSvgAs(svg.str(), args->format == "png" ? PictureFormat::kPng : PictureFormat::kPdf,
                                            args->out);
            }
            out.commit();
            return skips.status();
        };
    });
}
