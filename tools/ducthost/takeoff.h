// The quantity takeoff of ductwork drawings: one item per fitting, liner, face, duct run,
// flexible duct, solid and utility item, the totals by fitting name and size, and the tables
// they are written as.
#pragma once
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "db/dbdatabase.h"

class EntitySkips;

struct TakeoffItem {
    std::string file; // the drawing argument it came from
    std::string handle;
    std::string className; // for a proxy, the class it stands in for
    std::string layer;
    bool proxy = false;  // its class is not loaded: nothing more is known of it
    std::string fitting; // as the entity lists it ("FELBOW")
    std::string size;    // as listed ("24x12"), a round fitting's diameter, a run's width
    std::optional<double> throat;
    std::optional<int> vanes;
    std::optional<int> connections;
    std::optional<double> area;   // of its shells or surface, drawing units squared
    std::optional<double> length; // a run's total length after layout, a flexible duct's length
    std::optional<double> volume; // solids
    std::string unit;             // "in" or "mm", the drawing's
};

// One row of the totals: the items of one class, fitting name, size and unit.
struct TakeoffTotal {
    std::string className;
    std::string fitting;
    std::string size;
    bool proxy = false;
    std::string unit;
    int count = 0;
    std::optional<double> area;
    std::optional<double> length;
    std::optional<double> volume;
};

// The takeoff items of a drawing's model space, in model-space order; entries that do not open
// are skipped and named through `skips`.
std::vector<TakeoffItem> takeoffItems(AcDbDatabase* db, const std::string& file, EntitySkips& skips);

// Totals of the items by class, fitting name, size, proxy and unit, in that order of sorting.
std::vector<TakeoffTotal> takeoffTotals(const std::vector<TakeoffItem>& items);

// A table as every output writes it: a header row and rows of cells, each column of one kind.
struct TakeoffTable {
    enum Kind { kText, kCount, kMeasure, kFlag };
    struct Cell {
        bool empty = true;
        std::string text;    // kText
        double number = 0.0; // kCount, kMeasure; kFlag: 0 or 1
    };
    std::string name; // "items", "totals": the JSON key and, capitalised, the sheet's name
    std::vector<std::string> headers;
    std::vector<Kind> kinds;
    std::vector<std::vector<Cell>> rows;
};

// `withFile` adds the file column first (a takeoff of several drawings).
TakeoffTable takeoffItemsTable(const std::vector<TakeoffItem>& items, bool withFile);
TakeoffTable takeoffTotalsTable(const std::vector<TakeoffTotal>& totals);

// RFC 4180: CRLF line ends, a field quoted when it holds a comma, quote or line break.
void writeTakeoffCsv(const TakeoffTable& table, std::ostream& out);
// {"items": [...], "totals": [...]}: each row an object of its non-empty cells.
void writeTakeoffJson(const std::vector<TakeoffTable>& tables, std::ostream& out);
// A workbook of one sheet per table, written to `path`. Answers an empty text, or why it could
// not be written.
std::string writeTakeoffWorkbook(const std::vector<TakeoffTable>& tables, const std::string& path);

// The number as the tables write it: the shortest text that reads back as the same double.
std::string takeoffNumberText(double value);
