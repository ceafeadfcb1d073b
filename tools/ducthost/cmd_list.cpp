// `ducthost list`: what each entity's list prints on the host's command line, entity by entity
// in model-space order.
#include <CLI/CLI.hpp>
#include <cstdio>
#include <iostream>

#include "commands.h"
#include "help.h"
#include "drawing.h"
#include "ed/ed.h"
#include "jsonout.h"
#include "options.h"
#include "recordclass.h"
#include "session.h"

namespace {

// What `list` printed, split at line ends (a last line without one is kept).
nlohmann::ordered_json linesOf(const std::string& text)
{
    nlohmann::ordered_json lines = nlohmann::ordered_json::array();
    std::size_t start = 0;
    // "A\nB" and "A\nB\n" both give A and B, because after a closing line end start equals the
    // size and the loop stops. An empty line in the middle is kept as "", and empty text gives an
    // empty array.
    while (start < text.size()) {
        const std::size_t end = text.find('\n', start);
        lines.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    return lines;
}

} // namespace

void addListCommand(CLI::App& app, CommandRunner& runner)
{
    CLI::App* cmd = addCommand(app, "list");
    struct Args {
        std::string file;
        std::string handle;
        bool json = false;
    };
    auto args = std::make_shared<Args>();
    addDrawingArgument(cmd, args->file);
    addHandleOption(cmd, args->handle, false)
        ->description("Only the entity with this handle (hexadecimal; default: every entity)");
    addJsonFlag(cmd, args->json);
    cmd->callback([&runner, args] {
        runner = [args](HostSession& session) -> int {
            AcDbDatabase* db = session.openDrawing(args->file);
            EntitySkips skips(args->file);
            nlohmann::ordered_json entities = nlohmann::ordered_json::array();
            std::string printed;
            if (args->json)
                hostSetCommandLineSink([&printed](const std::string& utf8) { printed += utf8; });
            forEachOpenEntity(selectedEntityIds(db, args->file, args->handle), skips,
                              [&](AcDbObjectId id, AcDbEntity* ent) {
                                  printed.clear();
                                  ent->list();
                                  if (args->json)
                                      entities.push_back({{"handle", id.handle().asHex()},
                                                          {"class", recordClassOf(ent).name},
                                                          {"lines", linesOf(printed)}});
                              });
            if (args->json) {
                hostResetCommandLineSink();
                printJson({{"entities", std::move(entities)}});
            }
            std::fflush(stdout);
            return skips.status();
        };
    });
}
