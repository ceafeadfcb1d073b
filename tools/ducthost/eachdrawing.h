// Commands that take several drawings (audit, info, entities): one result per file, the worst
// status as the exit status.
#pragma once
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "commands.h"
#include "db/dbdatabase.h"

namespace CLI {
class App;
class Option;
}
class HostSession;

struct DrawingResult {
    int status = 0;
    nlohmann::ordered_json json; // the result's JSON form, when JSON was asked for
};

// What a command does with one drawing: prints its text form itself unless `json`, and answers
// its status and (when `json`) its JSON form.
using DrawingReport =
    std::function<DrawingResult(HostSession& session, AcDbDatabase* db, const std::string& file, bool json)>;

// Gives `cmd` the arguments FILE... (one or more drawings, "-" for standard input) and --json,
// and has it run `report` on each file as reportEachDrawing does.
void addEachDrawingArguments(CLI::App* cmd, CommandRunner& runner, DrawingReport report);

// The worse of two exit statuses: a failure (1) over skipped entities (3) over success (0).
int worseStatus(int a, int b);

// Runs `each` on every drawing, opened in turn; `each` prints its text form itself and answers
// its JSON form when `json`. With one file the output is that file's alone and a file that
// cannot be read is a user error; with several, each text result is headed "==> FILE <==", the
// JSON is {"files": [{"file": FILE, "status": N, ...}]}, and a file that cannot be read is named
// on standard error and gives status 1 while the others go on.
int reportEachDrawing(HostSession& session, const std::vector<std::string>& files, bool json,
                      const std::function<DrawingResult(AcDbDatabase* db, const std::string& file)>& each);
