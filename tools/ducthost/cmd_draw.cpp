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
    cmd->footer("Example:\n  ducthost draw demo-out/demo.drw --handle 2A");
    struct Args {
        std::string file;
        std::string handle;
        bool json = false;
    };
    auto args = std::make_shared<Args>();
    addDrawingArgument(cmd, args->file);
    addHandleOption(cmd, args->handle, false);
    // JSON is the only form; the flag stays accepted for the scripts that pass it.
    addJsonFlag(cmd, args->json);
    cmd->callback([&runner, args] {
        runner = [args](HostSession& session) -> int {
            AcDbDatabase* db = session.openDrawing(args->file);
            EntitySkips skips(args->file);
            const auto recordings =
                recordEntities(db, selectedEntityIds(db, args->file, args->handle), skips, "drawing");
            nlohmann::ordered_json entities = nlohmann::ordered_json::array();
            for (const AcGiEntityRecording& rec : recordings)
                entities.push_back(recordingJson(rec));
            printJson({{"entities", std::move(entities)}});
            return skips.status();
        };
    });
}
