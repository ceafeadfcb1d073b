// `ducthost diff`: what changed between two drawing files, part by part as the files hold them
// (header, layers, class entries, and each object's class, owner, record items, flags, pending
// transform and stored graphics); exit 0 when they hold the same.
#include <CLI/CLI.hpp>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <iterator>

#include "commands.h"
#include "help.h"
#include "filediff.h"
#include "jsonout.h"
#include "options.h"
#include "session.h"

namespace {

using Json = nlohmann::ordered_json;

HostFileImage readImage(HostSession& session, const std::string& file)
{
    std::ifstream in(session.readablePath(file), std::ios::binary);
    const std::vector<Adesk::UInt8> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (in.bad())
        throw UserError{inputName(file) + ": cannot be read"};
    HostFileImage image;
    bool checksumOk = true;
    HostReadFailure failure;
    if (hostReadFileImage(bytes, image, checksumOk, failure) != Acad::eOk)
        throw UserError{inputName(file) + ": not a readable drawing (" + failure.detail + ")"};
    return image;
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

std::string sizeText(const Json& side) { return std::to_string(side["size"].get<std::size_t>()) + " bytes"; }

// "at byte 94: 0000284000000000 -> 0000384000000000".
std::string differenceText(const Json& change)
{
    const Json& at = change["atDifference"];
    const auto side = [](const Json& hex) {
        return hex.get<std::string>().empty() ? std::string("(end)") : hex.get<std::string>();
    };
    return "first difference at byte " + std::to_string(change["differsAt"].get<std::size_t>()) + ": " + side(at["a"]) +
           " -> " + side(at["b"]);
}

std::string bytesText(const Json& change)
{
    return sizeText(change["a"]) + " -> " + sizeText(change["b"]) + ", " + differenceText(change);
}

std::string classText(const Json& c)
{
    return c["name"].get<std::string>() + " (parent " + c["parent"].get<std::string>() + ", dxf " +
           c["dxfName"].get<std::string>() + ", app " + c["application"].get<std::string>() + ", proxy flags " +
           std::to_string(c["proxyFlags"].get<int>()) + ", version " + c["version"].get<std::string>() +
           (c["entity"].get<bool>() ? ", entity" : ", object") + ")";
}

std::string numberText(double value)
{
    char buf[32];
    std::snprintf(buf, sizeof(buf), "%.12g", value);
    return buf;
}

// A matrix row by row: "1,0,0,5; 0,1,0,0; ...".
std::string matrixText(const Json& m)
{
    if (m.is_null())
        return "none";
    std::string text;
    for (const Json& row : m) {
        text += text.empty() ? "" : "; ";
        for (std::size_t c = 0; c < row.size(); ++c)
            text += (c == 0 ? "" : ",") + numberText(row[c].get<double>());
    }
    return text;
}

void printDiff(const Json& d)
{
    for (const auto& h : d["header"])
        std::cout << "header " << h["name"].get<std::string>() << ": " << valueText(h["a"]) << " -> "
                  << valueText(h["b"]) << "\n";
    for (const auto& l : d["layers"])
        std::cout << "layer " << l["name"].get<std::string>() << " colour: " << valueText(l["a"]) << " -> "
                  << valueText(l["b"]) << "\n";
    for (const auto& c : d["classes"])
        std::cout << "class entry only in " << (c["only"] == "a" ? "the first" : "the second") << ": " << classText(c)
                  << "\n";
    for (const auto& r : d["added"])
        std::cout << "added " << r["handle"].get<std::string>() << " " << r["class"].get<std::string>() << "\n";
    for (const auto& r : d["removed"])
        std::cout << "removed " << r["handle"].get<std::string>() << " " << r["class"].get<std::string>() << "\n";
    for (const auto& r : d["changed"]) {
        const std::string head = "changed " + r["handle"].get<std::string>() + " " + r["class"].get<std::string>();
        if (r.contains("classEntry"))
            std::cout << head << " class entry: " << classText(r["classEntry"]["a"]) << " -> "
                      << classText(r["classEntry"]["b"]) << "\n";
        if (r.contains("owner"))
            std::cout << head << " owner: " << r["owner"][0].get<std::string>() << " -> "
                      << r["owner"][1].get<std::string>() << "\n";
        if (r.contains("items"))
            for (const auto& item : r["items"]) {
                std::cout << head << " record item " << item["index"].get<std::size_t>() << " ("
                          << item["type"].get<std::string>()
                          << (item.contains("typeB") ? " -> " + item["typeB"].get<std::string>() : "")
                          << "): " << valueText(item["a"]) << " -> " << valueText(item["b"]);
                if (item.contains("differsAt"))
                    std::cout << "; " << differenceText(item);
                std::cout << "\n";
            }
        if (r.contains("record")) {
            const Json& rec = r["record"];
            std::cout << head << " record: " << bytesText(rec);
            for (const char* key : {"errorA", "errorB"})
                if (rec.contains(key))
                    std::cout << "; in the " << (key[5] == 'A' ? "first" : "second")
                              << " it does not split into items (" << rec[key].get<std::string>() << ")";
            std::cout << "\n";
        }
        if (r.contains("flags"))
            std::cout << head << " flags: " << r["flags"][0].get<int>() << " -> " << r["flags"][1].get<int>()
                      << " (1: a pending transform follows)\n";
        if (r.contains("transform"))
            std::cout << head << " transform: " << matrixText(r["transform"]["a"]) << " -> "
                      << matrixText(r["transform"]["b"]) << "\n";
        if (r.contains("graphics"))
            std::cout << head << " graphics: " << bytesText(r["graphics"]) << "\n";
    }
    std::cout << (d["same"].get<bool>() ? "same" : "different") << "\n";
}

} // namespace

void addDiffCommand(CLI::App& app, CommandRunner& runner)
{
    CLI::App* cmd = addCommand(app, "diff");
    struct Args {
        std::string a;
        std::string b;
        bool json = false;
        bool recordsOnly = false;
    };
    auto args = std::make_shared<Args>();
    cmd->add_option("A", args->a, "The first drawing (.drw); - reads it from standard input")
        ->required()
        ->type_name("A");
    cmd->add_option("B", args->b, "The second drawing")->required()->type_name("B");
    addJsonFlag(cmd, args->json);
    cmd->add_flag("--records-only", args->recordsOnly,
                  "Compare the header, layers, class entries and records only, leaving out stored graphics, "
                  "flags and pending transforms");
    cmd->callback([&runner, args] {
        runner = [args](HostSession& session) -> int {
            FileDiffOptions options;
            options.recordsOnly = args->recordsOnly;
            const Json d = diffFileImages(readImage(session, args->a), readImage(session, args->b), options);
            if (args->json)
                printJson(d);
            else
                printDiff(d);
            return d["same"].get<bool>() ? 0 : 1;
        };
    });
}
