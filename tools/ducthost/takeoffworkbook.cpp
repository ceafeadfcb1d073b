// The takeoff as a workbook, the workbook module's one entry point: one sheet per table, a bold header row held in view
// (frozen panes) with filters, counts and measures as numbers in formats of their own, flags as booleans. Texts are
// written as texts, never as formulas, whatever a drawing's names hold.
#include <xlsxwriter.h>

#include <exception>
#include <memory>

#include "takeoff.h"
#include "workbookmodule.h"

namespace {

struct WorkbookCloser {
    void operator()(lxw_workbook* workbook) const { workbook_close(workbook); }
};

std::string sheetName(const std::string& tableName)
{
    std::string name = tableName;
    if (!name.empty())
        name[0] = static_cast<char>(name[0] - 'a' + 'A');
    return name;
}

struct Formats {
    lxw_format* header;
    lxw_format* count;
    lxw_format* measure;
};

lxw_error writeSheet(lxw_workbook* workbook, const TakeoffTable& table, const Formats& formats)
{
    lxw_worksheet* sheet = workbook_add_worksheet(workbook, sheetName(table.name).c_str());
    if (sheet == nullptr)
        return LXW_ERROR_MEMORY_MALLOC_FAILED;
    for (std::size_t c = 0; c < table.headers.size(); ++c) {
        const auto col = static_cast<lxw_col_t>(c);
        if (lxw_error e = worksheet_write_string(sheet, 0, col, table.headers[c].c_str(), formats.header))
            return e;
        const TakeoffTable::Kind kind = table.kinds[c];
        lxw_format* format = kind == TakeoffTable::kCount     ? formats.count
                             : kind == TakeoffTable::kMeasure ? formats.measure
                                                              : nullptr;
        if (lxw_error e = worksheet_set_column(sheet, col, col, kind == TakeoffTable::kText ? 16 : 12, format))
            return e;
    }
    for (std::size_t r = 0; r < table.rows.size(); ++r) {
        const auto row = static_cast<lxw_row_t>(r + 1);
        for (std::size_t c = 0; c < table.rows[r].size(); ++c) {
            const TakeoffTable::Cell& cell = table.rows[r][c];
            if (cell.empty)
                continue;
            const auto col = static_cast<lxw_col_t>(c);
            lxw_error e = LXW_NO_ERROR;
            switch (table.kinds[c]) {
            case TakeoffTable::kText:
                e = worksheet_write_string(sheet, row, col, cell.text.c_str(), nullptr);
                break;
            case TakeoffTable::kFlag:
                e = worksheet_write_boolean(sheet, row, col, cell.number != 0.0, nullptr);
                break;
            case TakeoffTable::kCount:
                e = worksheet_write_number(sheet, row, col, cell.number, formats.count);
                break;
            case TakeoffTable::kMeasure:
                e = worksheet_write_number(sheet, row, col, cell.number, formats.measure);
                break;
            }
            if (e != LXW_NO_ERROR)
                return e;
        }
    }
    worksheet_freeze_panes(sheet, 1, 0);
    return worksheet_autofilter(sheet, 0, 0, static_cast<lxw_row_t>(table.rows.size()),
                                static_cast<lxw_col_t>(table.headers.size() - 1));
}

std::string writeWorkbook(const std::vector<TakeoffTable>& tables, const std::string& path)
{
    lxw_workbook* workbook = workbook_new(path.c_str());
    if (workbook == nullptr)
        return "the workbook could not be made";
    std::unique_ptr<lxw_workbook, WorkbookCloser> closeOnError(workbook);
    Formats formats{workbook_add_format(workbook), workbook_add_format(workbook), workbook_add_format(workbook)};
    format_set_bold(formats.header);
    format_set_num_format(formats.count, "0");
    format_set_num_format(formats.measure, "#,##0.00");
    for (const TakeoffTable& table : tables)
        if (lxw_error e = writeSheet(workbook, table, formats))
            return lxw_strerror(e);
    const lxw_error closed = workbook_close(closeOnError.release());
    return closed == LXW_NO_ERROR ? std::string() : std::string(lxw_strerror(closed));
}

} // namespace

extern "C" __attribute__((visibility("default"))) void
ducthostWriteTakeoffWorkbook(const std::vector<TakeoffTable>& tables, const std::string& path, std::string& failure)
{
    // Checked against the declaration the program calls through.
    constexpr DucthostWriteWorkbookFn entry = &ducthostWriteTakeoffWorkbook;
    (void)entry;
    try {
        failure = writeWorkbook(tables, path);
    } catch (const std::exception& e) {
        failure = e.what();
    }
}
