// Running a command on several drawings, one result per file.
#include "eachdrawing.h"

#include <CLI/CLI.hpp>
#include <iostream>

#include "commands.h"
#include "drawing.h"
#include "jsonout.h"
#include "options.h"
#include "session.h"

void addEachDrawingArguments(CLI::App* cmd, CommandRunner& runner, DrawingReport report)
{
    struct Args {
        std::vector<std::string> files;
        bool json = false;
    };
    auto args = std::make_shared<Args>();
    cmd->add_option("FILE", args->files, "The drawings (.drw); - reads one from standard input")
        ->required()
        ->type_name("FILE");
    addJsonFlag(cmd, args->json);
    cmd->callback([&runner, args, report] {
        runner = [args, report](HostSession& session) -> int {
            return reportEachDrawing(session, args->files, args->json, [&](AcDbDatabase* db, const std::string& file) {
                return report(session, db, file, args->json);
            });
        };
    });
}

int worseStatus(int a, int b)
{
    // Failure is tested first because the numbers are not in order of severity: 3 and 1 give 1,
    // while 3 and 0 give 3.
    if (a == 1 || b == 1)
        return 1;
    return a > b ? a : b;
}

int reportEachDrawing(HostSession& session, const std::vector<std::string>& files, bool json,
                      const std::function<DrawingResult(AcDbDatabase* db, const std::string& file)>& each)
{
    // A lone file has no heading and no "files" wrapper, and a UserError passes to the caller
    // instead of being recorded.
    if (files.size() == 1) {
        DrawingResult result = each(session.openDrawing(files.front()), files.front());
        if (json)
            printJson(result.json);
        return result.status;
    }
    int worst = 0;
    nlohmann::ordered_json results = nlohmann::ordered_json::array();
    for (std::size_t i = 0; i < files.size(); ++i) {
        const std::string& file = files[i];
        // Printed before the open, so a drawing that cannot be read still has its heading.
        if (!json)
            std::cout << (i == 0 ? "" : "\n") << "==> " << file << " <==\n";
        nlohmann::ordered_json entry = {{"file", file}};
        try {
            AcDbDatabase* db = session.openDrawing(file);
            DrawingResult result = each(db, file);
            session.closeDrawing(db);
            entry["status"] = result.status;
            // The report's keys are added after "file" and "status"; one with the same name would
            // replace the value already there.
            if (json)
                for (auto& [key, value] : result.json.items())
                    entry[key] = std::move(value);
            worst = worseStatus(worst, result.status);
        } catch (const UserError& e) {
            // Flushes the heading and any partial text before the error line, then records the
            // failure so the loop can go on.
            std::cout.flush();
            std::cerr << "ducthost: " << e.message << "\n";
            entry["status"] = 1;
            entry["error"] = e.message;
            worst = worseStatus(worst, 1);
        }
        results.push_back(std::move(entry));
    }
    if (json)
        printJson({{"files", std::move(results)}});
    return worst;
}
