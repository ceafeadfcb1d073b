// `ducthost draw`: the primitives each entity's worldDraw recorded, with their traits, as JSON.
#include <CLI/CLI.hpp>

#include "commands.h"
#include "drawing.h"
#include "jsonout.h"
#include "options.h"
#include "recording.h"
#include "session.h"

void addDrawCommand(CLI::App& app, CommandRunner& runner)
{
    CLI::App* cmd = app.add_subcommand("draw", "The primitives each entity draws, with colour and layer, as JSON");
    struct Args {
        std::string file;
        std::string handle;
        bool json = false;
    };
    auto args = std::make_shared<Args>();
    addDrawingArgument(cmd, args->file);
    addHandleOption(cmd, args->handle, false);
    // JSON is the only form; the flag is asked for so that a later text form stays possible.
    cmd->add_flag("--json", args->json, "Print JSON (required)")->required();
    cmd->callback([&runner, args] {
        runner = [args](HostSession& session) -> int {
            AcDbDatabase* db = session.openDrawing(args->file);
            // Streamed, one entity recorded and printed at a time.
            const std::vector<AcDbObjectId> ids = selectedEntityIds(db, args->file, args->handle);
            JsonArrayPrinter entities("entities");
            forEachEntityRecording(db, ids, args->file, "drawing",
                                   [&entities](AcGiEntityRecording& rec) { entities.add(recordingJson(rec)); });
            entities.finish();
            return 0;
        };
    });
}
