// `ducthost render`: the drawing, or part of it, as SVG, PNG or PDF: one layout, painted as SVG
// text or onto a picture.
#include <CLI/CLI.hpp>
#include <algorithm>
#include <cmath>
#include <ctime>
#include <filesystem>
#include <map>
#include <set>

#include "batch.h"
#include "commands.h"
#include "help.h"
#include "drawing.h"
#include "gi/giwriters.h"
#include "options.h"
#include "outputfile.h"
#include "picturepainter.h"
#include "recording.h"
#include "exportunits.h"
#include "session.h"
#include "sheetlayout.h"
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
        throw CLI::ValidationError("--format",
                                   format + " contradicts the output's extension ." + ext + " in '" + out + "'");
    return ext;
}

const std::map<std::string, HostView> kViews = {
    {"top", HostView::kTop}, {"front", HostView::kFront}, {"right", HostView::kRight}, {"iso", HostView::kIso}};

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
    std::string background = "light";
    std::string sheet; // a paper name: lay the drawing on that sheet at `scale`
    bool landscape = false;
    std::string scale;
    std::string format; // svg, png or pdf: --format, else the output's extension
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
        layerOf[id] = entityLayer(ent.get());
        known.insert(layerOf[id]);
    }
    std::set<std::u16string> wanted;
    for (const std::string& name : args.layers) {
        const std::u16string layer = hostUtf8ToWide(name);
        if (known.count(layer) == 0)
            throw UserError{args.file + ": no layer '" + name + "'"};
        wanted.insert(layer);
    }
    ids.erase(
        std::remove_if(ids.begin(), ids.end(), [&](const AcDbObjectId& id) { return wanted.count(layerOf[id]) == 0; }),
        ids.end());
    return ids;
}

// Today, for a sheet's title block.
std::string todayUtc()
{
    const std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    char buf[16];
    std::strftime(buf, sizeof buf, "%Y-%m-%d", &utc);
    return buf;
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
    CLI::Option* size = cmd->add_option("--size", args->size, "The picture's width in pixels, from 16 to 16384")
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
    cmd->add_flag("--labels", args->labels,
                  "Write each entity's handle at a point it draws, moved off it with a leader where labels collide");
    CLI::Option* legend =
        cmd->add_flag("--legend", args->legend, "Add a legend of the layers and their colours below the drawing");
    CLI::Option* background =
        cmd->add_option("--background", args->background,
                        "light or dark: on light, colours that would not read are drawn darker; on dark, the drawing's "
                        "colours as they are")
            ->type_name("light|dark")
            ->check(choiceValidator({"light", "dark"}))
            ->capture_default_str();
    CLI::Option* sheet =
        cmd->add_option(
               "--sheet", args->sheet,
               "Lay the drawing at --scale on this paper, with a title block and a scale bar (default: no sheet)")
            ->type_name(paperSizeNames())
            ->check(CLI::Validator(
                [](std::string& name) {
                    const PaperSize* paper = findPaperSize(name);
                    if (paper == nullptr)
                        return "'" + name + "' is not a sheet: " + paperSizeNames();
                    name = paper->name;
                    return std::string();
                },
                "", "paper"));
    CLI::Option* scale = cmd->add_option("--scale", args->scale, "The sheet's scale: 1:50, or 1/4\"=1'-0\"")
                             ->type_name("SCALE")
                             ->check(CLI::Validator(
                                 [](std::string& text) {
                                     DrawingScale parsed;
                                     std::string why;
                                     return parseDrawingScale(text, parsed, why) ? std::string() : why;
                                 },
                                 "", "scale"));
    CLI::Option* landscape = cmd->add_flag("--landscape", args->landscape, "The sheet on its long side");
    cmd->callback([&runner, args, size, legend, background, sheet, scale, landscape] {
        // Which options go together, said in plain words rather than the parser's notation.
        if (sheet->count() > 0) {
            for (const CLI::Option* other : {size, legend, background})
                if (other->count() > 0)
                    throw CLI::ValidationError(other->get_name(),
                                               "does not apply to a sheet: leave it out with --sheet");
            if (scale->count() == 0)
                throw CLI::ValidationError("--sheet", "needs --scale, the scale the drawing is laid at");
        } else {
            for (const CLI::Option* other : {scale, landscape})
                if (other->count() > 0)
                    throw CLI::ValidationError(other->get_name(), "applies to a sheet only: give --sheet too");
        }
        args->format = pictureFormat(args->out, args->format);
        runner = [args](HostSession& session) -> int {
            if (args->window.size() == 4 && (args->window[0] == args->window[2] || args->window[1] == args->window[3]))
                throw UserError{"--window: the window has no area"};
            AcDbDatabase* db = session.openDrawing(args->file);
            const HostView view = kViews.at(args->view);
            EntitySkips skips(args->file);
            auto recordings = recordEntities(db, chosenEntities(db, *args), skips, "rendering", &view);
            nameRecordings(db, args->file, recordings);
            HostSvgOptions options;
            options.view = view;
            options.sizePx = args->size;
            options.layerColors = db->layerColors();
            options.hasWindow = args->window.size() == 4;
            for (std::size_t i = 0; i < args->window.size() && i < 4; ++i)
                options.window[i] = args->window[i];
            options.labels = args->labels;
            options.legend = args->legend;
            options.background = args->background == "dark" ? HostBackground::kDark : HostBackground::kLight;
            SheetRequest sheet;
            if (!args->sheet.empty()) {
                sheet.paper = findPaperSize(args->sheet);
                sheet.landscape = args->landscape;
                std::string why;
                parseDrawingScale(args->scale, sheet.scale, why);
                sheet.millimetres = drawingExportUnits(db) == HostExportUnits::kMillimetres;
                sheet.drawingName =
                    args->file == "-" ? "standard input" : std::filesystem::path(args->file).stem().string();
                sheet.date = todayUtc();
                sheet.viewName = args->view;
                sheet.file = args->file;
            }
            // The recordings hold all the picture needs; the drawing (and what its entities
            // keep of their drawing) goes before the picture is painted, and each entity's
            // recording once it is painted, so that a large drawing's objects, recordings and
            // picture are never in memory at once.
            session.closeDrawing(db);
            const auto paint = [&](HostPainter& painter) {
                if (sheet.paper != nullptr)
                    paintSheet(std::move(recordings), options, sheet, painter);
                else
                    hostPaintPicture(std::move(recordings), options, painter);
            };
            OutputFile out(args->out);
            if (args->format == "svg") {
                paint(*hostSvgPainter(out.stream(), sheet.paper != nullptr ? HostSvgPageNumbers::kSheet
                                                                           : HostSvgPageNumbers::kGeneral));
            } else {
                PicturePainter picture(args->out, args->format == "png" ? PictureFormat::kPng : PictureFormat::kPdf,
                                       out.stream());
                paint(picture.painter());
                picture.finish();
            }
            out.commit();
            return skips.status();
        };
    });
}
