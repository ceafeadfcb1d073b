// JSON written straight into text against the same document built as a tree and printed.
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <limits>

#include "jsonout.h"

namespace {

using Json = nlohmann::ordered_json;

// Writes `value` through the writer, as a caller that knows its shape would.
void writeTree(JsonWriter& w, const Json& value)
{
    if (value.is_object()) {
        w.beginObject();
        for (const auto& [key, item] : value.items()) {
            w.key(key.c_str());
            writeTree(w, item);
        }
        w.endObject();
    } else if (value.is_array()) {
        // Arrays of numbers are one line: doubles (points) or small counts (visibility flags).
        bool doubles = !value.empty(), flags = !value.empty();
        for (const Json& item : value) {
            doubles = doubles && item.is_number_float();
            flags = flags && item.is_number_unsigned() && item.get<unsigned>() < 256;
        }
        if (doubles) {
            std::vector<double> v;
            for (const Json& item : value)
                v.push_back(item.get<double>());
            w.numbers(v.data(), v.size());
            return;
        }
        if (flags) {
            std::vector<unsigned char> v;
            for (const Json& item : value)
                v.push_back(item.get<unsigned char>());
            w.numbers(v.data(), v.size());
            return;
        }
        w.beginArray();
        for (const Json& item : value)
            writeTree(w, item);
        w.endArray();
    } else if (value.is_number_float()) {
        w.value(value.get<double>());
    } else if (value.is_number()) {
        w.value(value.get<long long>());
    } else {
        w.value(value.get<std::string>());
    }
}

// jsonText's text of the document, each line after the first indented by `base` spaces.
std::string indented(const Json& value, int base)
{
    std::string text = jsonText(value), out;
    for (const char c : text) {
        out += c;
        if (c == '\n')
            out.append(std::size_t(base), ' ');
    }
    return out;
}

TEST(JsonWriter, WritesTheBytesOfTheTreePrinted)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const Json document = {
        {"handle", "2A"},
        {"texts", Json::array({"plain", "quote \" and \\ back", "tab\there\nline", "caf\xc3\xa9 \xe2\x80\x94",
                               "bad \xff\xfe utf-8", std::string("nul\0in", 6), ""})},
        {"numbers", Json::array({0.1, -0.0, 1e21, 1e-7, 123456789.125, DBL_MAX, DBL_MIN, 5e-324, 2.0 / 3.0})},
        {"notFinite", Json::array({nan, 1.0})},
        {"counts", {{"color", 256}, {"lineWeight", -1}, {"rows", 4294967295LL}}},
        {"edgeVisibility", Json::array({1u, 0u, 2u})},
        {"empty", Json::array()},
        {"emptyObject", Json::object()},
        {"nested", Json::array({Json::array({1.5, 2.5, 3.5}), Json::object({{"kind", "mesh"}, {"rows", 2}}),
                                Json::array({Json::array()})})},
    };
    for (const int base : {0, 4}) {
        std::string text;
        JsonWriter w(text, base);
        writeTree(w, document);
        EXPECT_EQ(text, indented(document, base)) << base;
    }
}

} // namespace
