// `ducthost render`: the drawing as SVG, or as PNG through the SVG.
#include <CLI/CLI.hpp>
#include <map>

#include "commands.h"
#include "drawing.h"
#include "gi/giwriters.h"
#include "options.h"
#include "outputfile.h"
#include "recording.h"
#include "session.h"
#include "svgpng.h"

namespace {

bool endsWith(const std::string& text, const std::string& tail)
{
    return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

const std::map<std::string, AcGiView> kViews = {
    {"top", AcGiView::kTop}, {"front", AcGiView::kFront}, {"right", AcGiView::kRight}, {"iso", AcGiView::kIso}};

} // namespace

void addRenderCommand(CLI::App& app, CommandRunner& runner)
{
    CLI::App* cmd = app.add_subcommand("render", "The drawing as SVG (or PNG through the SVG)");
    struct Args {
        std::string file;
        std::string out;
        std::string view = "top";
        int size = 1024;
    };
    auto args = std::make_shared<Args>();
    addDrawingArgument(cmd, args->file);
    addOutputOption(cmd, args->out, "The picture: OUT.svg or OUT.png")
        ->check(CLI::Validator(
            [](std::string& out) -> std::string {
                return endsWith(out, ".svg") || endsWith(out, ".png") ? std::string()
                                                                     : "'" + out + "' must end in .svg or .png";
            },
            "OUT.svg|OUT.png"));
    cmd->add_option("--view", args->view, "The direction of view")
        ->check(CLI::IsMember({"top", "front", "right", "iso"}))
        ->capture_default_str();
    cmd->add_option("--size", args->size, "Width of the picture in pixels")
        ->check(CLI::Range(16, 16384))
        ->capture_default_str();
    cmd->callback([&runner, args] {
        runner = [args](HostSession& session) -> int {
            AcDbDatabase* db = session.openDrawing(args->file);
            const auto recordings = recordEntities(db, modelSpaceEntityIds(db), args->file, "rendering");
            AcGiSvgOptions options;
            options.view = kViews.at(args->view);
            options.sizePx = args->size;
            options.layerColors = db->layerColors();
            const std::string svg = acgiWriteSvg(recordings, options);
            OutputFile out(args->out);
            if (endsWith(args->out, ".png"))
                convertSvgToPng(svg, out);
            else
                out.write(svg);
            out.commit();
            return 0;
        };
    });
}
