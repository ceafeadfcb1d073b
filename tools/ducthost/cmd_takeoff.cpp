// `ducthost takeoff`: the quantity takeoff of one or more drawings as CSV, JSON or a workbook.
#include <CLI/CLI.hpp>
#include <algorithm>
#include <iostream>

#include "batch.h"
#include "commands.h"
#include "drawing.h"
#include "eachdrawing.h"
#include "options.h"
#include "outputfile.h"
#include "session.h"
#include "help.h"
#include "takeoff.h"

namespace {

enum class TakeoffFormat { kCsv, kJson, kWorkbook };

// The form of the takeoff: the output's extension (in any case), which --format must not
// contradict; for a name without one, standard output or a device, --format or CSV. Thrown
// while parsing: a bad argument.
TakeoffFormat takeoffFormat(const std::string& out, const std::string& format)
{
    const bool stream = isStreamOutput(out);
    const std::string ext = stream ? std::string() : outputExtension(out);
    if (!ext.empty() && ext != "csv" && ext != "json" && ext != "xlsx")
        throw CLI::ValidationError("--out", "'" + out + "' is not .csv, .json or .xlsx");
    if (!ext.empty() && !format.empty() && format != ext)
        throw CLI::ValidationError("--format",
                                   format + " contradicts the output's extension ." + ext + " in '" + out + "'");
    const std::string form = !ext.empty() ? ext : !format.empty() ? format : "csv";
    if (form == "xlsx" && stream)
        throw CLI::ValidationError("--format",
                                   "a workbook is written to a file, not to '" + out + "': give -o NAME.xlsx");
    return form == "json" ? TakeoffFormat::kJson : form == "xlsx" ? TakeoffFormat::kWorkbook : TakeoffFormat::kCsv;
}

struct TakeoffArgs {
    std::vector<std::string> files;
    std::string out = "-";
    std::string format; // csv, json or xlsx: --format, else the output's extension
    bool totals = false;
};

int runTakeoff(HostSession& session, const TakeoffArgs& args, TakeoffFormat format)
{
    std::vector<TakeoffItem> items;
    int status = 0;
    for (const std::string& file : args.files) {
        AcDbDatabase* db = session.openDrawing(file);
        EntitySkips skips(file);
        std::vector<TakeoffItem> found = takeoffItems(db, file, skips);
        session.closeDrawing(db);
        status = worseStatus(status, skips.status());
        items.insert(items.end(), std::make_move_iterator(found.begin()), std::make_move_iterator(found.end()));
    }
    const bool withFile = args.files.size() > 1;
    const std::vector<TakeoffTable> tables = {takeoffItemsTable(items, withFile),
                                              takeoffTotalsTable(takeoffTotals(items))};
    OutputFile output(args.out);
    switch (format) {
    case TakeoffFormat::kCsv:
        writeTakeoffCsv(tables[args.totals ? 1 : 0], output.stream());
        break;
    case TakeoffFormat::kJson:
        writeTakeoffJson(tables, output.stream());
        break;
    case TakeoffFormat::kWorkbook: {
        const std::string failure = writeTakeoffWorkbook(tables, output.temporaryPath());
        if (!failure.empty())
            throw UserError{args.out + ": cannot write the workbook (" + failure + ")"};
        break;
    }
    }
    output.commit();
    const auto proxies = std::count_if(items.begin(), items.end(), [](const TakeoffItem& i) { return i.proxy; });
    if (proxies > 0) {
        std::cout.flush();
        // A drawing of a batch says which it is; a table over several counts them all.
        const bool oneOfABatch = batchDrawingCount() > 1 && args.files.size() == 1;
        std::cerr << "ducthost: " << (oneOfABatch ? args.files.front() + ": " : "") << proxies
                  << (proxies == 1 ? " item is a proxy" : " items are proxies")
                  << " (class not loaded): handle, class and layer only\n";
    }
    return status;
}

} // namespace

void addTakeoffCommand(CLI::App& app, CommandRunner& runner)
{
    CLI::App* cmd = addCommand(app, "takeoff");
    auto args = std::make_shared<TakeoffArgs>();
    cmd->add_option("-o,--out", args->out,
                    "Where to write; its extension sets the form: .csv, .json (both tables) or .xlsx (a sheet per "
                    "table), in any case; - is standard output. A file takes one table over all the drawings, a "
                    "folder (DIR/) one takeoff per drawing")
        ->type_name("OUT")
        ->capture_default_str()
        ->check(outputPathValidator());
    cmd->add_option("--format", args->format,
                    "csv, json or xlsx: the form of each drawing's file in a folder (default: csv), or of standard "
                    "output; given with a file it must agree with its extension")
        ->type_name("FORMAT")
        ->check(choiceValidator({"csv", "json", "xlsx"}));
    addDrawingsArgument(cmd, args->files, {{"--out", &args->out, [args] {
                                                return "." + (args->format.empty() ? std::string("csv") : args->format);
                                            }}});
    cmd->add_flag("--totals", args->totals, "CSV only: write the totals table instead of the items");
    cmd->callback([&runner, args] {
        const TakeoffFormat format = takeoffFormat(args->out, args->format);
        if (args->totals && format != TakeoffFormat::kCsv)
            throw CLI::ValidationError("--totals", "it chooses the CSV table; " + args->out + " holds both tables");
        runner = [args, format](HostSession& session) { return runTakeoff(session, *args, format); };
    });
}
