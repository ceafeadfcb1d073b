// `ducthost move`: transformBy with a translation, then save.
#include <CLI/CLI.hpp>

#include "commands.h"
#include "help.h"
#include "edit.h"
#include "options.h"

void addMoveCommand(CLI::App& app, CommandRunner& runner)
{
    CLI::App* cmd = addCommand(app, "move");
    struct Args {
        std::string file;
        std::string handle;
        std::vector<double> by;
        std::string out;
    };
    auto args = std::make_shared<Args>();
    addDrawingArgument(cmd, args->file);
    addHandleOption(cmd, args->handle, true);
    addPointOption(cmd, "--by", args->by, "The displacement, such as 0,12,0")->required();
    addOutputOption(cmd, args->out, "The drawing to write");
    cmd->callback([&runner, args] {
        runner = [args](HostSession& session) -> int {
            const AcGeMatrix3d xform = AcGeMatrix3d::translation(vectorFrom(args->by, AcGeVector3d::kIdentity));
            editEntityAndSave(session, args->file, args->handle, args->out, "transformBy",
                              [&xform](AcDbEntity* ent) { return ent->transformBy(xform); });
            return 0;
        };
    });
}
