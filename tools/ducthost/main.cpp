// ducthost: opens, lists, renders, snaps, grips, transforms, audits, exports and saves drawings
// with the object enabler loaded as a plug-in.
#include <CLI/CLI.hpp>
#include <exception>
#include <iostream>
#include <string>

#include "batch.h"
#include "commands.h"
#include "help.h"
#include "session.h"
#include "stdoutcheck.h"

namespace {

// The first word that is not a global option, or empty.
std::string commandWord(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--load" || arg == "--batch-item") {
            ++i;
            continue;
        }
        if (arg.empty() || arg[0] != '-')
            return arg;
    }
    return {};
}

// An unknown command is named, with the commands there are.
bool knownCommand(const CLI::App& app, const std::string& word)
{
    if (word.empty())
        return true;
    std::string names;
    for (const CLI::App* sub : app.get_subcommands([](const CLI::App*) { return true; })) {
        if (sub->check_name(word))
            return true;
        names += (names.empty() ? "" : ", ") + sub->get_name();
    }
    std::cerr << "ducthost: unknown command '" << word << "'; the commands are " << names << " (see ducthost help)\n";
    return false;
}

} // namespace

int main(int argc, char** argv)
{
    rememberCommandLine(argc, argv);
    watchStandardOutput();
    CLI::App app{"Opens ductwork drawings with the object enabler loaded and lets you look at them, snap and "
                 "grip their entities, edit, check, export and save them.",
                 "ducthost"};
    app.formatter(std::make_shared<HelpFormatter>());
    app.require_subcommand(1);
    // Bad arguments get one line, like user errors.
    app.failure_message(
        [](const CLI::App*, const CLI::Error& e) { return "ducthost: " + plainParseError(e) + " (see --help)\n"; });
    app.set_help_flag("-h,--help", "Show this help");
    app.set_version_flag("--version", std::string("ducthost ") + DUCTHOST_VERSION, "Print the version and stop");
    GlobalOptions globals;
    app.add_option("--load", globals.plugins,
                   "Load another plug-in after the enabler (repeatable); a name without a folder is looked for "
                   "in the current folder, then beside the program, then in its plug-in folder")
        ->type_name("FILE");
    app.add_flag("--no-enabler", globals.noEnabler,
                 "Do not load the object enabler: custom objects open as proxies, kept byte for byte");
    addBatchItemOption(app);
    app.footer("Every command explains itself, with an example: ducthost help render (or ducthost render --help).");

    CommandRunner runner;
    addModulesCommand(app, runner);
    addDemoCommand(app, runner);
    addInfoCommand(app, runner);
    addEntitiesCommand(app, runner);
    addListCommand(app, runner);
    addDrawCommand(app, runner);
    addRenderCommand(app, runner);
    addSnapCommand(app, runner);
    addGripsCommand(app, runner);
    addMoveCommand(app, runner);
    addRotateCommand(app, runner);
    addScaleCommand(app, runner);
    addGripMoveCommand(app, runner);
    addSaveCommand(app, runner);
    addDumpCommand(app, runner);
    addDiffCommand(app, runner);
    addAuditCommand(app, runner);
    addExportCommand(app, runner);
    addViewCommand(app, runner);
    addTakeoffCommand(app, runner);
    addHelpCommand(app);

    if (!knownCommand(app, commandWord(argc, argv)))
        return 2;
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        const int rc = app.exit(e);
        return checkedExitStatus(rc == 0 ? 0 : 2);
    }
    int status = 0;
    try {
        HostSession session;
        std::string error;
        if (!session.start(!globals.noEnabler, globals.plugins, error))
            throw UserError{error};
        if (runner)
            status = batchRunner(runner)(session);
        session.endsWithProcess();
    } catch (const UserError& e) {
        std::cout.flush();
        std::cerr << "ducthost: " << e.message << "\n";
        status = 1;
    } catch (const std::exception& e) {
        std::cout.flush();
        std::cerr << "ducthost: " << e.what() << "\n";
        status = 1;
    }
    return checkedExitStatus(status);
}
