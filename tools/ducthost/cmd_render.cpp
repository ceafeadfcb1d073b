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
    cmd->footer("Example:\n  ducthost render demo-out/demo.drw -o plan.svg --view iso --size 800");
    struct Args {
        std::string file;
        std::string out;
        std::string view = "top";
        std::string format;
        int size = 1024;
    };
    auto args = std::make_shared<Args>();
    addDrawingArgument(cmd, args->file);
    addOutputOption(cmd, args->out, "The picture: OUT.svg or OUT.png");
    cmd->add_option("--format", args->format, "svg or png (default: from the output's extension; svg for -)")
        ->check(CLI::IsMember({"svg", "png"}));
    cmd->add_option("--view", args->view, "The direction of view")
        ->check(CLI::IsMember({"top", "front", "right", "iso"}))
        ->capture_default_str();
    cmd->add_option("--size", args->size, "Width of the picture in pixels")
        ->check(CLI::Range(16, 16384))
        ->capture_default_str();
    cmd->callback([&runner, args] {
        if (args->format.empty()) {
            if (endsWith(args->out, ".png"))
                args->format = "png";
            else if (endsWith(args->out, ".svg") || args->out == "-")
                args->format = "svg";
            else
                throw CLI::ValidationError("--out", "'" + args->out + "' must end in .svg or .png, or give --format");
        }
        runner = [args](HostSession& session) -> int {
            AcDbDatabase* db = session.openDrawing(args->file);
            EntitySkips skips(args->file);
            const auto recordings = recordEntities(db, modelSpaceEntityIds(db), skips, "rendering");
            AcGiSvgOptions options;
            options.view = kViews.at(args->view);
            options.sizePx = args->size;
            options.layerColors = db->layerColors();
            const std::string svg = acgiWriteSvg(recordings, options);
            OutputFile out(args->out);
            if (args->format == "png")
                convertSvgToPng(svg, out);
            else
                out.write(svg);
            out.commit();
            return skips.status();
        };
    });
}
