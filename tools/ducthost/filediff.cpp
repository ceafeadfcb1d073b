// What differs between two drawing files, part by part as the file holds them.
#include "filediff.h"

#include <map>
#include <set>

#include "db/dbtaggedfiler.h"
#include "jsonout.h"
#include "recorditems.h"

namespace {

using Json = nlohmann::ordered_json;

// Up to 8 bytes from `from`, in hexadecimal: what a text line shows of where two blocks part.
std::string hexFrom(const std::vector<Adesk::UInt8>& bytes, std::size_t from)
{
    static const char* kDigits = "0123456789ABCDEF";
    std::string hex;
    for (std::size_t i = from; i < bytes.size() && i < from + 8; ++i) {
        hex += kDigits[bytes[i] >> 4];
        hex += kDigits[bytes[i] & 15];
    }
    return hex;
}

bool sameItem(const HostFilerItem& a, const HostFilerItem& b) { return a.type == b.type && a.payload == b.payload; }

Json itemJson(const HostFilerItem* item) { return item != nullptr ? itemValueJson(*item) : Json(); }

// The items that differ, by index; an item only one side has shows null on the other.
Json changedItems(const std::vector<HostFilerItem>& a, const std::vector<HostFilerItem>& b)
{
    Json changes = Json::array();
    for (std::size_t i = 0; i < std::max(a.size(), b.size()); ++i) {
        const HostFilerItem* ia = i < a.size() ? &a[i] : nullptr;
        const HostFilerItem* ib = i < b.size() ? &b[i] : nullptr;
        if (ia != nullptr && ib != nullptr && sameItem(*ia, *ib))
            continue;
        Json change = {{"index", i}, {"type", AcDb::filerItemTypeName((ia != nullptr ? ia : ib)->type)}};
        if (ia != nullptr && ib != nullptr && ia->type != ib->type)
            change["typeB"] = AcDb::filerItemTypeName(ib->type);
        change["a"] = itemJson(ia);
        change["b"] = itemJson(ib);
        // A byte block shows only its first bytes: say where the two part, past the block's size.
        if (ia != nullptr && ib != nullptr && ia->type == AcDb::kItemBytes && ib->type == ia->type) {
            const std::size_t at = firstDifference(ia->payload, ib->payload);
            change["differsAt"] = at < 4 ? 0 : at - 4;
            change["atDifference"] = {{"a", hexFrom(ia->payload, at)}, {"b", hexFrom(ib->payload, at)}};
        }
        changes.push_back(std::move(change));
    }
    return changes;
}

// Two byte runs that differ: their sizes and where they part.
Json bytesChange(const std::vector<Adesk::UInt8>& a, const std::vector<Adesk::UInt8>& b)
{
    const std::size_t at = firstDifference(a, b);
    return {{"a", {{"size", a.size()}}},
            {"b", {{"size", b.size()}}},
            {"differsAt", at},
            {"atDifference", {{"a", hexFrom(a, at)}, {"b", hexFrom(b, at)}}}};
}

Json matrixJson(const HostFileEntry& entry)
{
    if (!entry.hasPendingTransform)
        return nullptr;
    Json rows = Json::array();
    for (const auto& row : entry.pendingTransform.entry)
        rows.push_back({row[0], row[1], row[2], row[3]});
    return rows;
}

bool sameTransform(const HostFileEntry& a, const HostFileEntry& b)
{
    if (a.hasPendingTransform != b.hasPendingTransform)
        return false;
    if (!a.hasPendingTransform)
        return true;
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            if (a.pendingTransform.entry[r][c] != b.pendingTransform.entry[r][c])
                return false;
    return true;
}

Json classJson(const HostFileClass& cls)
{
    return {{"name", wideUtf8(cls.name)},
            {"parent", wideUtf8(cls.parentName)},
            {"dxfName", wideUtf8(cls.dxfName)},
            {"application", wideUtf8(cls.appName)},
            {"proxyFlags", cls.proxyFlags},
            {"version", std::to_string(cls.dwgVersion) + "." + std::to_string(cls.maintVersion)},
            {"entity", cls.isEntity}};
}

const HostFileClass& classOf(const HostFileImage& image, const HostFileObject& object)
{
    static const HostFileClass kNone;
    return object.classIndex < image.classes.size() ? image.classes[object.classIndex] : kNone;
}

// One object's differences, or null when there are none.
Json objectChange(const HostFileImage& imageA, const HostFileObject& a, const HostFileImage& imageB,
                  const HostFileObject& b, const FileDiffOptions& options)
{
    const HostFileClass& classA = classOf(imageA, a);
    const HostFileClass& classB = classOf(imageB, b);
    Json change = {{"handle", AcDbHandle(a.handle).asHex()}, {"class", wideUtf8(classA.name)}};
    bool differs = false;
    if (!(classA == classB)) {
        change["classEntry"] = {{"a", classJson(classA)}, {"b", classJson(classB)}};
        differs = true;
    }
    if (a.ownerHandle != b.ownerHandle) {
        change["owner"] = {AcDbHandle(a.ownerHandle).asHex(), AcDbHandle(b.ownerHandle).asHex()};
        differs = true;
    }
    if (a.record != b.record) {
        std::vector<HostFilerItem> itemsA;
        std::vector<HostFilerItem> itemsB;
        const HostReadFailure splitA = hostDecodeTaggedRecord(a.record, itemsA);
        const HostReadFailure splitB = hostDecodeTaggedRecord(b.record, itemsB);
        Json items = changedItems(itemsA, itemsB);
        // A record that does not split may differ past its last sound item: the bytes tell.
        if (items.empty() || splitA.failed() || splitB.failed()) {
            Json record = bytesChange(a.record, b.record);
            if (splitA.failed())
                record["errorA"] = splitA.placedText();
            if (splitB.failed())
                record["errorB"] = splitB.placedText();
            change["record"] = std::move(record);
        }
        if (!items.empty())
            change["items"] = std::move(items);
        differs = true;
    }
    if (!options.recordsOnly) {
        if (a.hasPendingTransform != b.hasPendingTransform)
            change["flags"] = {a.hasPendingTransform ? 1 : 0, b.hasPendingTransform ? 1 : 0};
        if (!sameTransform(a, b))
            change["transform"] = {{"a", matrixJson(a)}, {"b", matrixJson(b)}};
        if (a.graphics != b.graphics)
            change["graphics"] = bytesChange(a.graphics, b.graphics);
        differs |= change.contains("transform") || change.contains("graphics");
    }
    return differs ? change : Json();
}

// The header's (name, value) pairs by name; a block that does not split keeps what came before.
std::map<std::string, HostFilerItem> headerVariables(const std::vector<Adesk::UInt8>& header)
{
    std::vector<HostFilerItem> items;
    static_cast<void>(hostDecodeTaggedRecord(header, items)); // keeps the variables before a fault
    std::map<std::string, HostFilerItem> variables;
    for (std::size_t i = 0; i + 1 < items.size(); i += 2) {
        std::u16string name;
        if (items[i].get(name))
            variables.emplace(wideUtf8(name), items[i + 1]);
    }
    return variables;
}

Json headerChanges(const HostFileImage& a, const HostFileImage& b)
{
    const auto va = headerVariables(a.header);
    const auto vb = headerVariables(b.header);
    std::set<std::string> names;
    for (const auto& entry : va)
        names.insert(entry.first);
    for (const auto& entry : vb)
        names.insert(entry.first);
    names.erase("DWGNAME"); // the name each file was saved under
    Json changes = Json::array();
    for (const std::string& name : names) {
        const auto ia = va.find(name);
        const auto ib = vb.find(name);
        const HostFilerItem* itemA = ia != va.end() ? &ia->second : nullptr;
        const HostFilerItem* itemB = ib != vb.end() ? &ib->second : nullptr;
        if (itemA != nullptr && itemB != nullptr && sameItem(*itemA, *itemB))
            continue;
        changes.push_back({{"name", name}, {"a", itemJson(itemA)}, {"b", itemJson(itemB)}});
    }
    return changes;
}

Json layerChanges(const HostFileImage& a, const HostFileImage& b)
{
    std::map<std::u16string, std::pair<Json, Json>> colours;
    for (const HostFileLayer& layer : a.layers)
        colours[layer.name].first = layer.color;
    for (const HostFileLayer& layer : b.layers)
        colours[layer.name].second = layer.color;
    Json changes = Json::array();
    for (const auto& [name, pair] : colours)
        if (pair.first != pair.second)
            changes.push_back({{"name", wideUtf8(name)}, {"a", pair.first}, {"b", pair.second}});
    return changes;
}

// Class entries one file has and the other lacks; their order follows the objects and is not
// compared.
Json classChanges(const HostFileImage& a, const HostFileImage& b)
{
    Json changes = Json::array();
    const auto onlyIn = [&](const HostFileImage& in, const HostFileImage& other, const char* side) {
        for (const HostFileClass& cls : in.classes) {
            bool found = false;
            for (const HostFileClass& o : other.classes)
                found |= o == cls;
            if (!found) {
                Json entry = {{"only", side}};
                entry.update(classJson(cls));
                changes.push_back(std::move(entry));
            }
        }
    };
    onlyIn(a, b, "a");
    onlyIn(b, a, "b");
    return changes;
}

} // namespace

std::size_t firstDifference(const std::vector<Adesk::UInt8>& a, const std::vector<Adesk::UInt8>& b)
{
    std::size_t at = 0;
    while (at < a.size() && at < b.size() && a[at] == b[at])
        ++at;
    return at;
}

Json diffFileImages(const HostFileImage& a, const HostFileImage& b, const FileDiffOptions& options)
{
    std::map<Adesk::UInt64, const HostFileObject*> objectsB;
    for (const HostFileObject& o : b.objects)
        objectsB.emplace(o.handle, &o);
    std::set<Adesk::UInt64> handlesA;
    Json added = Json::array();
    Json removed = Json::array();
    Json changed = Json::array();
    for (const HostFileObject& oa : a.objects) {
        handlesA.insert(oa.handle);
        const auto found = objectsB.find(oa.handle);
        if (found == objectsB.end()) {
            removed.push_back({{"handle", AcDbHandle(oa.handle).asHex()}, {"class", wideUtf8(classOf(a, oa).name)}});
            continue;
        }
        Json change = objectChange(a, oa, b, *found->second, options);
        if (!change.is_null())
            changed.push_back(std::move(change));
    }
    for (const HostFileObject& ob : b.objects)
        if (handlesA.count(ob.handle) == 0)
            added.push_back({{"handle", AcDbHandle(ob.handle).asHex()}, {"class", wideUtf8(classOf(b, ob).name)}});
    Json header = headerChanges(a, b);
    Json layers = layerChanges(a, b);
    Json classes = classChanges(a, b);
    const bool same =
        added.empty() && removed.empty() && changed.empty() && header.empty() && layers.empty() && classes.empty();
    return {{"same", same},     {"added", added},   {"removed", removed}, {"changed", changed},
            {"header", header}, {"layers", layers}, {"classes", classes}};
}
