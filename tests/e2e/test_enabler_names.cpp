// The plug-in's dynamic names: every name the built enabler imports is the host's API (the
// classes and members it uses), the platform's code-page conversion or the platform's C and C++
// runtimes, and every name it exports is an exported interface; both lists are those
// docs/architecture.md keeps, read from there.
#include <gtest/gtest.h>

#include <cxxabi.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "ducthost_run.h"

namespace {

namespace fs = std::filesystem;

// The lists of the fenced `names` block in docs/architecture.md, by key ("host AcDbEntity",
// "host functions", "exported classes", ...).
std::map<std::string, std::set<std::string>> NameLists()
{
    const char* sourceDir = std::getenv("DUCT_SOURCE_DIR");
    const std::string path = fs::absolute(sourceDir != nullptr ? sourceDir : "..").string() + "/docs/architecture.md";
    std::ifstream in(path);
    EXPECT_TRUE(in) << path;
    std::map<std::string, std::set<std::string>> lists;
    std::string line;
    bool inBlock = false;
    while (std::getline(in, line)) {
        if (line == "```names") {
            inBlock = true;
            continue;
        }
        if (inBlock && line == "```")
            break;
        const std::size_t colon = line.find(':');
        if (!inBlock || line.empty() || colon == std::string::npos)
            continue;
        std::set<std::string>& list = lists[line.substr(0, colon)];
        std::istringstream words(line.substr(colon + 1));
        for (std::string word; words >> word;) {
            // An operator's name is written with '~' for its space.
            const std::size_t tilde = word.find("operator~");
            if (tilde != std::string::npos)
                word[tilde + 8] = ' ';
            list.insert(word);
        }
    }
    return lists;
}

struct Symbol {
    std::string name;    // as linked, without its version
    std::string version; // "GLIBC_2.14", or empty
};

// The dynamic symbols `nm` lists for the plug-in, defined or undefined.
std::vector<Symbol> DynamicSymbols(bool defined)
{
    const ProcessResult r = runProcess("nm", {"-D", defined ? "--defined-only" : "--undefined-only", "--format=posix",
                                              ducttest::programFolder() + "/ductenabler.so"});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    std::vector<Symbol> symbols;
    std::istringstream lines(r.out);
    for (std::string line; std::getline(lines, line);) {
        const std::string field = line.substr(0, line.find(' '));
        const std::size_t at = field.find('@');
        Symbol s{field.substr(0, at), at == std::string::npos ? "" : field.substr(field.find_first_not_of('@', at))};
        if (!s.name.empty())
            symbols.push_back(s);
    }
    return symbols;
}

std::string Demangled(const std::string& name)
{
    int status = 0;
    char* text = abi::__cxa_demangle(name.c_str(), nullptr, nullptr, &status);
    const std::string result = status == 0 && text != nullptr ? text : name;
    std::free(text);
    return result;
}

bool StartsWith(const std::string& text, const std::string& prefix)
{
    return text.compare(0, prefix.size(), prefix) == 0;
}

// A demangled name as its scope and member: "AcDbEntity::list() const" is AcDbEntity and list,
// "typeinfo for AcDbText" is AcDbText with no member, "acutPrintf" has no scope.
struct Qualified {
    std::string scope;
    std::string member;
};

Qualified Split(std::string text)
{
    bool bWhole = false;
    for (const char* prefix :
         {"typeinfo name for ", "typeinfo for ", "vtable for ", "VTT for ", "construction vtable for "})
        if (StartsWith(text, prefix)) {
            text = text.substr(std::string(prefix).size());
            bWhole = true;
        }
    for (const char* prefix : {"non-virtual thunk to ", "virtual thunk to ", "guard variable for "})
        if (StartsWith(text, prefix))
            text = text.substr(std::string(prefix).size());
    // The qualified name: before the arguments, after a return type, template arguments and
    // operator names kept whole.
    int depth = 0;
    std::size_t start = 0;
    std::size_t end = text.size();
    std::size_t lastScope = std::string::npos;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        // Inside an operator's name ("operator new", "operator char const*") spaces and a
        // call's parentheses belong to the name.
        const bool inOperator = text.find("operator", start) != std::string::npos && text.find("operator", start) < i;
        const bool afterOperator = inOperator && (c != '(' || text.compare(i - 8, 8, "operator") == 0);
        if (c == '<') {
            ++depth;
        } else if (c == '>') {
            --depth;
        } else if (depth == 0 && c == '(' && !afterOperator) {
            end = i;
            break;
        } else if (depth == 0 && c == ' ' && !afterOperator) {
            start = i + 1;
            lastScope = std::string::npos;
        } else if (depth == 0 && c == ':' && i + 1 < text.size() && text[i + 1] == ':') {
            lastScope = i;
            ++i;
        }
    }
    if (bWhole)
        return {text.substr(start, end - start), ""};
    if (lastScope == std::string::npos)
        return {"", text.substr(start, end - start)};
    return {text.substr(start, lastScope - start), text.substr(lastScope + 2, end - lastScope - 2)};
}

bool InList(const std::map<std::string, std::set<std::string>>& lists, const std::string& key, const std::string& name)
{
    const auto it = lists.find(key);
    return it != lists.end() && it->second.count(name) != 0;
}

// In a sanitized build the sanitizers' runtimes define C and C++ runtime functions of their own
// (allocation, some of the C library), which the plug-in then imports without a version: the
// names those libraries define, or none in a plain build.
const std::set<std::string>& SanitizerRuntimeNames()
{
    static const std::set<std::string> names = [] {
        std::set<std::string> found;
        const ProcessResult ldd = runProcess("ldd", {ducttest::programFolder() + "/ductenabler.so"});
        std::istringstream lines(ldd.out);
        for (std::string line; std::getline(lines, line);) {
            const std::size_t arrow = line.find("=> ");
            if ((line.find("libasan") == std::string::npos && line.find("libubsan") == std::string::npos) ||
                arrow == std::string::npos)
                continue;
            const std::string library = line.substr(arrow + 3, line.find(' ', arrow + 3) - arrow - 3);
            const ProcessResult nm = runProcess("nm", {"-D", "--defined-only", "--format=posix", library});
            std::istringstream symbols(nm.out);
            for (std::string symbol; std::getline(symbols, symbol);)
                found.insert(symbol.substr(0, std::min(symbol.find(' '), symbol.find('@'))));
        }
        return found;
    }();
    return names;
}

// Names of the platform's C and C++ runtimes (and of the sanitizers' runtime in such a build).
bool IsRuntime(const std::map<std::string, std::set<std::string>>& lists, const Symbol& s, const Qualified& q)
{
    for (const std::string& version : lists.at("runtime versions"))
        if (StartsWith(s.version, version))
            return true;
    if (InList(lists, "runtime names", s.name))
        return true;
    for (const std::string& prefix : lists.at("sanitizer prefixes"))
        if (StartsWith(s.name, prefix))
            return true;
    if (s.version.empty() && SanitizerRuntimeNames().count(s.name) != 0)
        return true;
    const std::string qualified = q.scope.empty() ? q.member : q.scope + "::" + q.member;
    for (const std::string& scope : lists.at("runtime scopes"))
        if (StartsWith(qualified, scope))
            return true;
    return false;
}

TEST(EnablerNames, TheSplitterNamesScopeAndMember)
{
    const struct {
        const char* demangled;
        const char* scope;
        const char* member;
    } cases[] = {
        {"AcDbEntity::list() const", "AcDbEntity", "list"},
        {"typeinfo for AcDbText", "AcDbText", ""},
        {"acutPrintf", "", "acutPrintf"},
        {"AcHeapOperators::operator delete(void*)", "AcHeapOperators", "operator delete"},
        {"operator new(unsigned long)", "", "operator new"},
        {"NyString::operator char const*() const", "NyString", "operator char const*"},
        {"NyTPtrDList<NyFitConnector>::Append(NyFitConnector*)", "NyTPtrDList<NyFitConnector>", "Append"},
        {"void std::vector<int, std::allocator<int> >::_M_realloc_insert<int const&>(int)",
         "std::vector<int, std::allocator<int> >", "_M_realloc_insert<int const&>"},
        {"non-virtual thunk to AcDb3dSolid::list() const", "AcDb3dSolid", "list"},
    };
    for (const auto& c : cases) {
        const Qualified q = Split(c.demangled);
        EXPECT_EQ(q.scope, c.scope) << c.demangled;
        EXPECT_EQ(q.member, c.member) << c.demangled;
    }
}

TEST(EnablerNames, ThePlugInImportsOnlyTheHostsApiAndThePlatformsRuntimes)
{
    const std::map<std::string, std::set<std::string>> lists = NameLists();
    ASSERT_TRUE(lists.count("host functions") && lists.count("runtime versions") && lists.count("runtime scopes") &&
                lists.count("sanitizer prefixes"))
        << "docs/architecture.md keeps no list of names";
    const std::vector<Symbol> imports = DynamicSymbols(false);
    ASSERT_GT(imports.size(), 50u);
    std::vector<std::string> outside;
    int iHostNames = 0;
    for (const Symbol& s : imports) {
        const Qualified q = Split(Demangled(s.name));
        if (IsRuntime(lists, s, q))
            continue;
        const bool known =
            q.scope.empty() ? InList(lists, "host functions", q.member) || InList(lists, "platform functions", q.member)
                            : lists.count("host " + q.scope) != 0 &&
                                  (q.member.empty() || InList(lists, "host " + q.scope, q.member));
        if (known)
            ++iHostNames;
        else
            outside.push_back(Demangled(s.name));
    }
    EXPECT_GT(iHostNames, 50);
    for (const std::string& name : outside)
        ADD_FAILURE() << "imported, and not in docs/architecture.md's list: " << name;
}

TEST(EnablerNames, ThePlugInExportsOnlyItsEntryPointsAndTheExportedInterfaces)
{
    const std::map<std::string, std::set<std::string>> lists = NameLists();
    ASSERT_TRUE(lists.count("exported classes") && lists.count("exported names"))
        << "docs/architecture.md keeps no list of exports";
    std::set<std::string> seen;
    for (const Symbol& s : DynamicSymbols(true)) {
        const Qualified q = Split(Demangled(s.name));
        if (IsRuntime(lists, s, q))
            continue;
        const std::string owner = q.scope.empty() ? q.member : q.scope;
        if (InList(lists, q.scope.empty() ? "exported names" : "exported classes", owner))
            seen.insert(owner);
        else
            ADD_FAILURE() << "exported, and not in docs/architecture.md's list: " << Demangled(s.name);
    }
    // Everything listed is exported: the entry points, and the classes other modules link.
    for (const char* key : {"exported classes", "exported names"})
        for (const std::string& name : lists.at(key))
            EXPECT_EQ(seen.count(name), 1u) << "listed, and not exported: " << name;
}

} // namespace
