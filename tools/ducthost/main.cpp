// ducthost: opens, lists, renders, snaps, grips, transforms, audits, exports and saves drawings
// with the object enabler loaded as a plug-in.
#include <CLI/CLI.hpp>
#include <exception>
#include <iostream>
#include <string>

#include "commands.h"
#include "session.h"

// Builds the whole command line first, parses it, and only then starts a session and runs the
// chosen command. The add functions share one runner, which stays uncalled until the plug-ins are
// loaded, because the global options that name them are known only after parsing. The exit status
// is 2 for a bad command line, 1 for an exception from the session or the command, and otherwise
// what the runner returned.
int main(int argc, char** argv)
{
    CLI::App app{"ducthost: work with ductwork drawings from the command line"};
    app.require_subcommand(1);
    // Bad arguments get one line, like user errors.
    app.failure_message([](const CLI::App*, const CLI::Error& e) {
        return std::string("ducthost: ") + e.what() + " (see --help)\n";
    });
    GlobalOptions globals;
    app.add_option("--load", globals.plugins, "Load another plug-in (repeatable)")->type_name("FILE");
    app.add_flag("--no-enabler", globals.noEnabler, "Do not load the object enabler: custom objects open as proxies");

    CommandRunner runner;
    addModulesCommand(app, runner);
    addDemoCommand(app, runner);
    addInfoCommand(app, runner);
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
    addAuditCommand(app, runner);
    addExportCommand(app, runner);
    addViewCommand(app, runner);

    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        // A help request also arrives as a ParseError: app.exit prints the text and gives 0 for
        // it, and its various non-zero codes become 2.
        const int rc = app.exit(e);
        return rc == 0 ? 0 : 2;
    }
    int status = 0;
    try {
        // The session lives inside the try block, so its drawings are closed and its plug-ins
        // unloaded before a handler below prints.
        HostSession session;
        std::string error;
        if (!session.start(!globals.noEnabler, globals.plugins, error))
            throw UserError{error};
        if (runner)
            status = runner(session);
    } catch (const UserError& e) {
        std::cout.flush();
        std::cerr << "ducthost: " << e.message << "\n";
        return 1;
    } catch (const std::exception& e) {
        std::cout.flush();
        std::cerr << "ducthost: " << e.what() << "\n";
        return 1;
    }
    std::cout.flush();
    return status;
}
