// The subcommands of the host program. Each adds itself to the command line and runs with the
// session started.
#pragma once
#include <functional>
#include <string>
#include <vector>

namespace CLI {
class App;
}
class HostSession;

// A user error: one line on standard error, exit status 1.
struct UserError {
    std::string message;
};

struct GlobalOptions {
    std::vector<std::string> plugins;
    bool noEnabler = false;
};

// What runs when a command is chosen; answers the exit status (0, or 1 when the command found
// problems it has already reported, as audit does).
using CommandRunner = std::function<int(HostSession&)>;

// Each command registers its options on `app` and sets `runner` to what runs when it is chosen.
void addModulesCommand(CLI::App& app, CommandRunner& runner);
void addDemoCommand(CLI::App& app, CommandRunner& runner);
void addInfoCommand(CLI::App& app, CommandRunner& runner);
void addEntitiesCommand(CLI::App& app, CommandRunner& runner);
void addListCommand(CLI::App& app, CommandRunner& runner);
void addDrawCommand(CLI::App& app, CommandRunner& runner);
void addRenderCommand(CLI::App& app, CommandRunner& runner);
void addSnapCommand(CLI::App& app, CommandRunner& runner);
void addGripsCommand(CLI::App& app, CommandRunner& runner);
void addMoveCommand(CLI::App& app, CommandRunner& runner);
void addRotateCommand(CLI::App& app, CommandRunner& runner);
void addScaleCommand(CLI::App& app, CommandRunner& runner);
void addGripMoveCommand(CLI::App& app, CommandRunner& runner);
void addSaveCommand(CLI::App& app, CommandRunner& runner);
void addDumpCommand(CLI::App& app, CommandRunner& runner);
void addDiffCommand(CLI::App& app, CommandRunner& runner);
void addAuditCommand(CLI::App& app, CommandRunner& runner);
void addExportCommand(CLI::App& app, CommandRunner& runner);
void addViewCommand(CLI::App& app, CommandRunner& runner);
void addTakeoffCommand(CLI::App& app, CommandRunner& runner);
