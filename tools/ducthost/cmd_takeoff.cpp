// `ducthost takeoff`: the quantity takeoff of one or more drawings as CSV, JSON or a workbook.
#include <CLI/CLI.hpp>
#include <algorithm>
#include <cctype>
#include <iostream>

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

// The output's extension, lower case, with its dot; empty when its name has none.
std::string extensionOf(const std::string& out)
{
    const std::size_t slash = out.rfind('/');
    const std::string name = slash == std::string::npos ? out : out.substr(slash + 1);
    const std::size_t dot = name.rfind('.');
    std::string ext = dot == std::string::npos ? std::string() : name.substr(dot);
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
    return ext;
}

// By the output's extension: .json, .xlsx, else CSV (.csv, "-", a name without one).
TakeoffFormat formatOf(const std::string& out)
{
    const std::string ext = extensionOf(out);
    if (ext == ".json")
        return TakeoffFormat::kJson;
    if (ext == ".xlsx")
        return TakeoffFormat::kWorkbook;
    return TakeoffFormat::kCsv;
}

const CLI::Validator kTakeoffOutput(
    [](std::string& text) -> std::string {
        const std::string ext = extensionOf(text);
        if (ext.empty() || ext == ".csv" || ext == ".json" || ext == ".xlsx")
            return {};
        return "'" + text + "' is not .csv, .json or .xlsx";
    },
    "OUT");

struct TakeoffArgs {
    std::vector<std::string> files;
    std::string out = "-";
    bool totals = false;
};

int runTakeoff(HostSession& session, const TakeoffArgs& args)
{
    const TakeoffFormat format = formatOf(args.out);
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
    case TakeoffFormat::kCsv: writeTakeoffCsv(tables[args.totals ? 1 : 0], output.stream()); break;
    case TakeoffFormat::kJson: writeTakeoffJson(tables, output.stream()); break;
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
        std::cerr << "ducthost: " << proxies << (proxies == 1 ? " item is a proxy" : " items are proxies")
                  << " (class not loaded): handle, class and layer only\n";
    }
    return status;
}

} // namespace

void addTakeoffCommand(CLI::App& app, CommandRunner& runner)
{
    CLI::App* cmd = addCommand(app, "takeoff");
    auto args = std::make_shared<TakeoffArgs>();
    cmd->add_option("FILE", args->files, "The drawings (.drw); - reads one from standard input")
        ->required()
        ->type_name("FILE");
    cmd->add_option("-o,--out", args->out,
                    "Where to write, in the form its extension names: .csv, .json (both tables) or .xlsx (a sheet "
                    "per table); - is CSV on standard output")
        ->type_name("OUT")
        ->capture_default_str()
        ->check(outputPathValidator())
        ->check(kTakeoffOutput);
    cmd->add_flag("--totals", args->totals, "CSV only: write the totals table instead of the items");
    cmd->callback([&runner, args] {
        if (args->totals && formatOf(args->out) != TakeoffFormat::kCsv)
            throw CLI::ValidationError("--totals", "it chooses the CSV table; " + args->out + " holds both tables");
        runner = [args](HostSession& session) { return runTakeoff(session, *args); };
    });
}
