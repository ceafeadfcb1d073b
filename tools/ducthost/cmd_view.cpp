// `ducthost view`: the drawing as one self-contained HTML page to look at in a browser.
#include <CLI/CLI.hpp>

#include "batch.h"
#include "commands.h"
#include "help.h"
#include "options.h"
#include "outputfile.h"
#include "session.h"
#include "viewerpage.h"

void addViewCommand(CLI::App& app, CommandRunner& runner)
{
    CLI::App* cmd = addCommand(app, "view");
    struct Args {
        std::string file;
        std::string out;
    };
    auto args = std::make_shared<Args>();
    addOutputOption(cmd, args->out,
                    "The page to write, ending in .html or .htm; a folder (DIR/) takes one page per drawing");
    addDrawingsArgument(cmd, args->file, {{"--out", &args->out, [] { return std::string(".html"); }}});
    cmd->callback([&runner, args] {
        const std::string ext = outputExtension(args->out);
        if (!isStreamOutput(args->out) && ext != "html" && ext != "htm")
            throw CLI::ValidationError("--out",
                                       "must end in .html or .htm (or be - or a device), not '" + args->out + "'");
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
