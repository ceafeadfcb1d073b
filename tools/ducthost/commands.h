// The subcommands of the host program. Each adds itself to the command line and runs with the
// session started.
#pragma once
#include <functional>
#include <string>
#include <vector>

namespace CLI { class App; }
class HostSession;

// A user error: one line on standard error, exit status 1.
struct UserError {
    std::string message;
};

struct GlobalOptions {
    std::vector<std::string> plugins;
    bool noEnabler = false;
};

using CommandRunner = std::function<void(HostSession&)>;

// Each command registers its options on `app` and sets `runner` to what runs when it is chosen.
void addModulesCommand(CLI::App& app, CommandRunner& runner);
