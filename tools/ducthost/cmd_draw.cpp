// `ducthost draw`: the primitives each entity's worldDraw recorded, with their traits, as JSON.
#include <CLI/CLI.hpp>

#include "commands.h"
#include "help.h"
#include "drawing.h"
#include "jsonout.h"
#include "options.h"
#include "recording.h"
#include "session.h"

void addDrawCommand(CLI::App& app, CommandRunner& runner)
{
    CLI::App* cmd = addCommand(app, "draw");
    struct Args {
        std::string file;
        std::string handle;
        bool json = false;
    };
    auto args = std::make_shared<Args>();
    addDrawingArgument(cmd, args->file);
    addHandleOption(cmd, args->handle, false)
        ->description("Only the entity with this handle (hexadecimal; default: every entity)");
    // JSON is the only form; the flag stays accepted for the scripts that pass it.
    addJsonFlag(cmd, args->json);
    cmd->callback([&runner, args] {
        runner = [args](HostSession& session) -> int {
            AcDbDatabase* db = session.openDrawing(args->file);
            // Streamed, one entity recorded and printed at a time.
            const std::vector<AcDbObjectId> ids = selectedEntityIds(db, args->file, args->handle);
            EntitySkips skips(args->file);
            JsonArrayPrinter entities("entities");
            forEachEntityRecording(db, ids, skips, "drawing", [&entities](HostEntityRecording& rec) {
                entities.add([&rec](JsonWriter& w) { writeRecordingJson(w, rec); });
            });
            entities.finish();
            return skips.status();
        };
    });
}
