// `ducthost save`: open a drawing and save it again (proxies written back as they were read).
#include <CLI/CLI.hpp>

#include "batch.h"
#include "commands.h"
#include "help.h"
#include "drawing.h"
#include "options.h"
#include "session.h"

void addSaveCommand(CLI::App& app, CommandRunner& runner)
{
    CLI::App* cmd = addCommand(app, "save");
    struct Args {
        std::string file;
        std::string out;
    };
    auto args = std::make_shared<Args>();
    addOutputOption(cmd, args->out, "The drawing to write; a folder (DIR/) takes each drawing under its own name");
    addDrawingsArgument(cmd, args->file, {{"--out", &args->out, [] { return std::string(".drw"); }}});
    cmd->callback([&runner, args] {
        runner = [args](HostSession& session) -> int {
            saveDrawing(session.openDrawing(args->file), args->out);
            return 0;
        };
    });
}
