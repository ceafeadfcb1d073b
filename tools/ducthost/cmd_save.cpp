// `ducthost save`: open a drawing and save it again (proxies written back as they were read).
#include <CLI/CLI.hpp>

#include "commands.h"
#include "drawing.h"
#include "options.h"
#include "session.h"

void addSaveCommand(CLI::App& app, CommandRunner& runner)
{
    CLI::App* cmd = app.add_subcommand("save", "Open a drawing and save it again");
    cmd->footer("Example:\n  ducthost save demo-out/demo.drw -o copy.drw");
    struct Args {
        std::string file;
        std::string out;
    };
    auto args = std::make_shared<Args>();
    addDrawingArgument(cmd, args->file);
    addOutputOption(cmd, args->out, "The drawing to write");
    cmd->callback([&runner, args] {
        runner = [args](HostSession& session) -> int {
            saveDrawing(session.openDrawing(args->file), args->out);
            return 0;
        };
    });
}
