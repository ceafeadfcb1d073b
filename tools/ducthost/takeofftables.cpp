// The takeoff's totals and its tables as CSV and JSON.
#include <charconv>
#include <map>
#include <tuple>

#include "jsonout.h"
#include "takeoff.h"

namespace {

using Cell = TakeoffTable::Cell;

Cell textCell(const std::string& text)
{
    Cell c;
    c.empty = text.empty();
    c.text = text;
    return c;
}

template <typename T>
Cell numberCell(const std::optional<T>& value)
{
    Cell c;
    c.empty = !value.has_value();
    c.number = value ? static_cast<double>(*value) : 0.0;
    return c;
}

Cell flagCell(bool value)
{
    Cell c;
    c.empty = false;
    c.number = value ? 1.0 : 0.0;
    return c;
}

// Sums that stay empty until a value is added, so a column without any stays empty.
void addTo(std::optional<double>& sum, const std::optional<double>& value)
{
    if (value)
        sum = sum.value_or(0.0) + *value;
}

std::string csvField(const std::string& text)
{
    if (text.find_first_of(",\"\r\n") == std::string::npos)
        return text;
    std::string quoted = "\"";
    for (const char c : text) {
        if (c == '"')
            quoted += '"';
        quoted += c;
    }
    return quoted + "\"";
}

std::string cellText(const TakeoffTable::Kind kind, const Cell& cell)
{
    if (cell.empty)
        return {};
    switch (kind) {
    case TakeoffTable::kText:
        return cell.text;
    case TakeoffTable::kFlag:
        return cell.number != 0.0 ? "yes" : "no";
    default:
        return takeoffNumberText(cell.number);
    }
}

} // namespace

std::string takeoffNumberText(double value)
{
    char buf[32];
    const auto result = std::to_chars(buf, buf + sizeof buf, value == 0.0 ? 0.0 : value);
    return std::string(buf, result.ptr);
}

std::vector<TakeoffTotal> takeoffTotals(const std::vector<TakeoffItem>& items)
{
    using Key = std::tuple<bool, std::string, std::string, std::string, std::string>;
    std::map<Key, TakeoffTotal> byKey;
    for (const TakeoffItem& item : items) {
        // Proxies last: what is known of them is their class.
        TakeoffTotal& total = byKey[Key(item.proxy, item.className, item.fitting, item.size, item.unit)];
        total.className = item.className;
        total.fitting = item.fitting;
        total.size = item.size;
        total.proxy = item.proxy;
        total.unit = item.unit;
        ++total.count;
        addTo(total.area, item.area);
        addTo(total.length, item.length);
        addTo(total.volume, item.volume);
    }
    std::vector<TakeoffTotal> totals;
    for (auto& entry : byKey)
        totals.push_back(std::move(entry.second));
    return totals;
}

TakeoffTable takeoffItemsTable(const std::vector<TakeoffItem>& items, bool withFile)
{
    TakeoffTable t;
    t.name = "items";
    if (withFile) {
        t.headers.push_back("file");
        t.kinds.push_back(TakeoffTable::kText);
    }
    const std::vector<std::pair<const char*, TakeoffTable::Kind>> columns = {
        {"handle", TakeoffTable::kText},    {"class", TakeoffTable::kText},     {"layer", TakeoffTable::kText},
        {"proxy", TakeoffTable::kFlag},     {"fitting", TakeoffTable::kText},   {"size", TakeoffTable::kText},
        {"throat", TakeoffTable::kMeasure}, {"vanes", TakeoffTable::kCount},    {"connections", TakeoffTable::kCount},
        {"area", TakeoffTable::kMeasure},   {"length", TakeoffTable::kMeasure}, {"volume", TakeoffTable::kMeasure},
        {"unit", TakeoffTable::kText}};
    for (const auto& column : columns) {
        t.headers.push_back(column.first);
        t.kinds.push_back(column.second);
    }
    for (const TakeoffItem& item : items) {
        std::vector<Cell> row;
        if (withFile)
            row.push_back(textCell(item.file));
        for (Cell c : {textCell(item.handle), textCell(item.className), textCell(item.layer), flagCell(item.proxy),
                       textCell(item.fitting), textCell(item.size), numberCell(item.throat), numberCell(item.vanes),
                       numberCell(item.connections), numberCell(item.area), numberCell(item.length),
                       numberCell(item.volume), textCell(item.unit)})
            row.push_back(std::move(c));
        t.rows.push_back(std::move(row));
    }
    return t;
}

TakeoffTable takeoffTotalsTable(const std::vector<TakeoffTotal>& totals)
{
    TakeoffTable t;
    t.name = "totals";
    t.headers = {"class", "fitting", "size", "proxy", "count", "area", "length", "volume", "unit"};
    t.kinds = {TakeoffTable::kText,    TakeoffTable::kText,    TakeoffTable::kText,
               TakeoffTable::kFlag,    TakeoffTable::kCount,   TakeoffTable::kMeasure,
               TakeoffTable::kMeasure, TakeoffTable::kMeasure, TakeoffTable::kText};
    for (const TakeoffTotal& total : totals)
        t.rows.push_back({textCell(total.className), textCell(total.fitting), textCell(total.size),
                          flagCell(total.proxy), numberCell(std::optional<int>(total.count)), numberCell(total.area),
                          numberCell(total.length), numberCell(total.volume), textCell(total.unit)});
    return t;
}

void writeTakeoffCsv(const TakeoffTable& table, std::ostream& out)
{
    const auto line = [&](const std::vector<std::string>& fields) {
        for (std::size_t i = 0; i < fields.size(); ++i)
            out << (i == 0 ? "" : ",") << csvField(fields[i]);
        out << "\r\n";
    };
    line(table.headers);
    for (const auto& row : table.rows) {
        std::vector<std::string> fields;
        for (std::size_t i = 0; i < row.size(); ++i)
            fields.push_back(cellText(table.kinds[i], row[i]));
        line(fields);
    }
}

void writeTakeoffJson(const std::vector<TakeoffTable>& tables, std::ostream& out)
{
    nlohmann::ordered_json doc = nlohmann::ordered_json::object();
    for (const TakeoffTable& table : tables) {
        nlohmann::ordered_json rows = nlohmann::ordered_json::array();
        for (const auto& row : table.rows) {
            nlohmann::ordered_json object = nlohmann::ordered_json::object();
            for (std::size_t i = 0; i < row.size(); ++i) {
                const Cell& c = row[i];
                if (c.empty)
                    continue;
                switch (table.kinds[i]) {
                case TakeoffTable::kText:
                    object[table.headers[i]] = c.text;
                    break;
                case TakeoffTable::kFlag:
                    object[table.headers[i]] = c.number != 0.0;
                    break;
                case TakeoffTable::kCount:
                    object[table.headers[i]] = static_cast<long long>(c.number);
                    break;
                case TakeoffTable::kMeasure:
                    object[table.headers[i]] = c.number;
                    break;
                }
            }
            rows.push_back(std::move(object));
        }
        doc[table.name] = std::move(rows);
    }
    out << jsonText(doc) << "\n";
}
