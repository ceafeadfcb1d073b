// `ducthost list`: what each entity's list prints on the host's command line, entity by entity
// in model-space order.
#include <CLI/CLI.hpp>
#include <cstdio>
#include <iostream>

#include "commands.h"
#include "drawing.h"
#include "options.h"
#include "session.h"

void addListCommand(CLI::App& app, CommandRunner& runner)
{
    CLI::App* cmd = app.add_subcommand("list", "What each entity lists on the command line, in model-space order");
    struct Args {
        std::string file;
        std::string handle;
    };
    auto args = std::make_shared<Args>();
    addDrawingArgument(cmd, args->file);
    addHandleOption(cmd, args->handle, false);
    cmd->callback([&runner, args] {
        runner = [args](HostSession& session) -> int {
            AcDbDatabase* db = session.openDrawing(args->file);
            for (const AcDbObjectId& id : selectedEntityIds(db, args->file, args->handle)) {
                OpenEntity ent(id, AcDb::kForRead, args->file);
                ent->list();
            }
            std::fflush(stdout);
            return 0;
        };
    });
}
