// `ducthost diff`: what changed between two drawings, record by record by handle (added,
// removed, changed items) and in the header variables; exit 0 when they hold the same records.
#include <CLI/CLI.hpp>
#include <iostream>
#include <map>

#include "commands.h"
#include "jsonout.h"
#include "options.h"
#include "recordclass.h"
#include "recorditems.h"
#include "session.h"
#include "status.h"

namespace {

using Json = nlohmann::ordered_json;

// What the comparison needs from one object, taken while it is open. Two of these, one from each
// drawing and found under the same handle, are compared field by field: class, owner, then items.
struct Record {
    RecordClass cls;
    std::string owner;
    RecordItems items;
};

// Reads a whole drawing into memory, keyed by the numeric handle, so that records can be looked up
// across drawings and are reported in ascending handle order.
std::map<Adesk::UInt64, Record> recordsOf(AcDbDatabase* db, const std::string& file)
{
    std::map<Adesk::UInt64, Record> records;
    for (const AcDbObjectId& id : db->allObjectIds()) {
        AcDbObject* obj = nullptr;
        const Acad::ErrorStatus es = acdbOpenAcDbObject(obj, id, AcDb::kForRead);
        // Stops the whole diff: a record left out here would otherwise be reported as added or
        // removed.
        if (es != Acad::eOk || obj == nullptr)
            throw UserError{inputName(file) + ": cannot open object " + id.handle().asHex() + " (" +
                            statusText(es) + ")"};
        // An object without an owner gets "0", so gaining or losing an owner shows up as an
        // ordinary change of text. The entry is filled before the object is closed on the next
        // step.
        records[id.handle().value()] = {recordClassOf(obj),
                                        obj->ownerId().isNull() ? std::string("0") : obj->ownerId().handle().asHex(),
                                        recordItemsOf(obj)};
        obj->close();
    }
    return records;
}

// Compares the raw payload, not the displayed value, so a byte block that differs beyond the bytes
// shown still counts as changed.
bool sameItem(const AcDbFilerItem& a, const AcDbFilerItem& b) { return a.type == b.type && a.payload == b.payload; }

Json itemJson(const AcDbFilerItem* item) { return item != nullptr ? itemValueJson(*item) : Json(); }

// The items that differ, by index; an item only one side has shows null on the other.
Json changedItems(const std::vector<AcDbFilerItem>& a, const std::vector<AcDbFilerItem>& b)
{
    Json changes = Json::array();
    // Items are paired purely by position, up to the longer list. One item inserted at index 1 of
    // a three-item record therefore shifts the rest: index 1 and 2 are compared with their new
    // neighbours, and index 3 has null on the first side.
    for (std::size_t i = 0; i < std::max(a.size(), b.size()); ++i) {
        const AcDbFilerItem* ia = i < a.size() ? &a[i] : nullptr;
        const AcDbFilerItem* ib = i < b.size() ? &b[i] : nullptr;
        if (ia != nullptr && ib != nullptr && sameItem(*ia, *ib))
            continue;
        // The type comes from the first drawing when it has the item, otherwise from the second;
        // typeB is added only when both have it and the types differ.
        Json change = {{"index", i}, {"type", AcDb::filerItemTypeName((ia != nullptr ? ia : ib)->type)}};
        if (ia != nullptr && ib != nullptr && ia->type != ib->type)
            change["typeB"] = AcDb::filerItemTypeName(ib->type);
        change["a"] = itemJson(ia);
        change["b"] = itemJson(ib);
        // A byte block shows only its first bytes: say where the two part.
        if (ia != nullptr && ib != nullptr && ia->type == AcDb::kItemBytes && ib->type == ia->type) {
            // Finds the first unequal byte, or the end of the shorter payload. The payload begins
            // with a four-byte size, so a first difference at payload byte 10 is reported as 6,
            // and one inside the size itself as 0.
            std::size_t at = 0;
            while (at < ia->payload.size() && at < ib->payload.size() && ia->payload[at] == ib->payload[at])
                ++at;
            change["differsAt"] = at < 4 ? 0 : at - 4;   // past the size
        }
        changes.push_back(std::move(change));
    }
    return changes;
}

Json headerOf(AcDbDatabase* db)
{
    return {{"LUNITS", db->lunits()}, {"LUPREC", db->luprec()}, {"INSUNITS", db->insunits()}};
}

// Walks the first drawing to find removed and changed records, then the second only for handles
// the first lacks. The result is the single source for the JSON output, the text output and the
// exit status.
Json diffJson(AcDbDatabase* dbA, const std::string& fileA, AcDbDatabase* dbB, const std::string& fileB)
{
    const auto a = recordsOf(dbA, fileA);
    const auto b = recordsOf(dbB, fileB);
    Json added = Json::array();
    Json removed = Json::array();
    Json changed = Json::array();
    for (const auto& [handle, ra] : a) {
        const std::string hex = AcDbHandle(handle).asHex();
        const auto it = b.find(handle);
        if (it == b.end()) {
            removed.push_back({{"handle", hex}, {"class", ra.cls.name}});
            continue;
        }
        const Record& rb = it->second;
        Json change = {{"handle", hex}, {"class", ra.cls.name}};
        bool differs = false;
        // The proxy flag is compared as well as the name, so a record that is a proxy in just one
        // drawing counts as changed even if its class name is the same.
        if (ra.cls.name != rb.cls.name || ra.cls.proxy != rb.cls.proxy) {
            change["classB"] = rb.cls.name;
            change["proxy"] = {ra.cls.proxy, rb.cls.proxy};
            differs = true;
        }
        if (ra.owner != rb.owner) {
            change["owner"] = {ra.owner, rb.owner};
            differs = true;
        }
        Json items = changedItems(ra.items.items, rb.items.items);
        if (!items.empty()) {
            change["items"] = std::move(items);
            differs = true;
        }
        // The change row is started for every shared handle, but kept only if class, owner or
        // items differed.
        if (differs)
            changed.push_back(std::move(change));
    }
    for (const auto& [handle, rb] : b)
        if (a.find(handle) == a.end())
            added.push_back({{"handle", AcDbHandle(handle).asHex()}, {"class", rb.cls.name}});
    Json header = Json::array();
    const Json ha = headerOf(dbA);
    const Json hb = headerOf(dbB);
    // Looking up hb by the names in ha works because headerOf gives both the same keys; indexing a
    // const JSON object with a missing key is undefined.
    for (const auto& [name, value] : ha.items())
        if (hb[name] != value)
            header.push_back({{"name", name}, {"a", value}, {"b", hb[name]}});
    // Header differences count too, so drawings with identical records but another LUPREC are not
    // the same.
    const bool same = added.empty() && removed.empty() && changed.empty() && header.empty();
    return {{"same", same}, {"added", added}, {"removed", removed}, {"changed", changed}, {"header", header}};
}

std::string valueText(const Json& value)
{
    if (value.is_null())
        return "(none)";
    if (value.is_string())
        return value.get<std::string>();
    // An array of three that starts with a number is shown as a point; other arrays, numbers and
    // flags fall through to plain JSON.
    if (value.is_array() && value.size() == 3 && value[0].is_number())
        return pointText(AcGePoint3d(value[0].get<double>(), value[1].get<double>(), value[2].get<double>()));
    return value.dump();
}

// Reads the keys diffJson writes, so the two must change together. The optional ones, classB,
// owner, items and typeB, are tested with contains before use.
void printDiff(const Json& d)
{
    for (const auto& r : d["added"])
        std::cout << "added " << r["handle"].get<std::string>() << " " << r["class"].get<std::string>() << "\n";
    for (const auto& r : d["removed"])
        std::cout << "removed " << r["handle"].get<std::string>() << " " << r["class"].get<std::string>() << "\n";
    for (const auto& r : d["changed"]) {
        // Repeated on each line of a record, so that every line can be read or searched on its
        // own.
        const std::string head = "changed " + r["handle"].get<std::string>() + " " + r["class"].get<std::string>();
        if (r.contains("classB"))
            std::cout << head << " class: " << r["class"].get<std::string>() << " -> "
                      << r["classB"].get<std::string>() << "\n";
        if (r.contains("owner"))
            std::cout << head << " owner: " << r["owner"][0].get<std::string>() << " -> "
                      << r["owner"][1].get<std::string>() << "\n";
        if (r.contains("items"))
            for (const auto& item : r["items"])
                std::cout << head << " item " << item["index"].get<std::size_t>() << " ("
                          << item["type"].get<std::string>()
                          << (item.contains("typeB") ? " -> " + item["typeB"].get<std::string>() : "")
                          << "): " << valueText(item["a"]) << " -> " << valueText(item["b"]) << "\n";
    }
    for (const auto& h : d["header"])
        std::cout << "header " << h["name"].get<std::string>() << ": " << valueText(h["a"]) << " -> "
                  << valueText(h["b"]) << "\n";
    std::cout << (d["same"].get<bool>() ? "same" : "different") << "\n";
}

} // namespace

void addDiffCommand(CLI::App& app, CommandRunner& runner)
{
    CLI::App* cmd =
        app.add_subcommand("diff", "What changed between two drawings, record by record; exit 1 when they differ");
    cmd->footer("Example:\n  ducthost diff demo-out/demo.drw moved.drw");
    struct Args {
        std::string a;
        std::string b;
        bool json = false;
    };
    // Shared, because the option bindings and both lambdas use it after this function has
    // returned. Parsing fills it and sets the runner, which does the work later, when it is given
    // a session.
    auto args = std::make_shared<Args>();
    cmd->add_option("A", args->a, "The first drawing")->required()->type_name("A");
    cmd->add_option("B", args->b, "The second drawing")->required()->type_name("B");
    addJsonFlag(cmd, args->json);
    cmd->callback([&runner, args] {
        runner = [args](HostSession& session) -> int {
            AcDbDatabase* a = session.openDrawing(args->a);
            AcDbDatabase* b = session.openDrawing(args->b);
            const Json d = diffJson(a, args->a, b, args->b);
            if (args->json)
                printJson(d);
            else
                printDiff(d);
            return d["same"].get<bool>() ? 0 : 1;
        };
    });
}
