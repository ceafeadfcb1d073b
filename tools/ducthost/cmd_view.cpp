// `ducthost view`: the drawing as one self-contained HTML page to look at in a browser.
#include <CLI/CLI.hpp>

#include "commands.h"
#include "options.h"
#include "outputfile.h"
#include "session.h"
#include "viewerpage.h"

void addViewCommand(CLI::App& app, CommandRunner& runner)
{
    CLI::App* cmd = app.add_subcommand("view", "The drawing as a viewer page (one HTML file, nothing fetched)");
    cmd->footer("Example:\n  ducthost view demo-out/demo.drw -o plan.html");
    struct Args {
        std::string file;
        std::string out;
    };
    auto args = std::make_shared<Args>();
    addDrawingArgument(cmd, args->file);
    addOutputOption(cmd, args->out, "The page: OUT.html");
    cmd->callback([&runner, args] {
        runner = [args](HostSession& session) -> int {
            AcDbDatabase* db = session.openDrawing(args->file);
            const std::size_t slash = args->file.rfind('/');
            const std::string title = slash == std::string::npos ? args->file : args->file.substr(slash + 1);
            OutputFile out(args->out);
            writeViewerPage(db, args->file, title, out.stream());
            out.commit();
            return 0;
        };
    });
}
