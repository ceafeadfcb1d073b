// Output forms: JSON points and texts, printing that never throws on a text, points as text.
#include "jsonout.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <iostream>

#include "text/codepage.h"

nlohmann::ordered_json pointJson(const AcGePoint3d& pt) { return nlohmann::ordered_json::array({pt.x, pt.y, pt.z}); }

nlohmann::ordered_json vectorJson(const AcGeVector3d& v) { return nlohmann::ordered_json::array({v.x, v.y, v.z}); }

std::string wideUtf8(const std::u16string& text) { return hostWideToUtf8(text); }

namespace {

bool isNumberArray(const nlohmann::ordered_json& value)
{
    if (!value.is_array() || value.empty())
        return false;
    for (const auto& item : value)
        if (!item.is_number())
            return false;
    return true;
}

std::string scalarText(const nlohmann::ordered_json& value)
{
    return value.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

void writeJson(std::string& out, const nlohmann::ordered_json& value, int depth)
{
    const std::string indent(static_cast<std::size_t>(2 * (depth + 1)), ' ');
    const std::string closing(static_cast<std::size_t>(2 * depth), ' ');
    if (isNumberArray(value)) {
        out += '[';
        for (std::size_t i = 0; i < value.size(); ++i)
            out += (i == 0 ? "" : ", ") + scalarText(value[i]);
        out += ']';
    } else if (value.is_array() && !value.empty()) {
        out += "[\n";
        for (std::size_t i = 0; i < value.size(); ++i) {
            out += indent;
            writeJson(out, value[i], depth + 1);
            out += i + 1 < value.size() ? ",\n" : "\n";
        }
        out += closing + "]";
    } else if (value.is_object() && !value.empty()) {
        out += "{\n";
        std::size_t i = 0;
        for (const auto& [key, item] : value.items()) {
            out += indent + scalarText(key) + ": ";
            writeJson(out, item, depth + 1);
            out += ++i < value.size() ? ",\n" : "\n";
        }
        out += closing + "}";
    } else {
        out += scalarText(value);
    }
}

} // namespace

std::string jsonText(const nlohmann::ordered_json& value)
{
    std::string out;
    writeJson(out, value, 0);
    return out;
}

void printJson(const nlohmann::ordered_json& value) { std::cout << jsonText(value) << "\n"; }

std::string pointText(const AcGePoint3d& pt)
{
    char buf[96];
    std::snprintf(buf, sizeof(buf), "%.12g,%.12g,%.12g", pt.x, pt.y, pt.z);
    return buf;
}

void JsonWriter::newline(std::size_t depth)
{
    m_out += '\n';
    m_out.append(std::size_t(m_base) + 2 * depth, ' ');
}

void JsonWriter::item()
{
    if (m_afterKey) {
        m_afterKey = false;
        return;
    }
    if (m_levels.empty())
        return;
    Level& level = m_levels.back();
    if (level.items++ > 0)
        m_out += ',';
    newline(m_levels.size());
}

void JsonWriter::open(char bracket)
{
    item();
    m_out += bracket;
    m_levels.push_back({bracket == '{' ? '}' : ']', 0});
}

void JsonWriter::close(char bracket)
{
    const std::size_t items = m_levels.back().items;
    m_levels.pop_back();
    if (items > 0)
        newline(m_levels.size());
    m_out += bracket;
}

void JsonWriter::key(const char* name)
{
    item();
    m_out += '"';
    m_out += name;
    m_out += "\": ";
    m_afterKey = true;
}

namespace {

void appendNumber(std::string& out, double v)
{
    if (!std::isfinite(v)) {
        out += "null";
        return;
    }
    char buf[64];
    out.append(buf, nlohmann::detail::to_chars(buf, buf + sizeof buf, v));
}

} // namespace

void JsonWriter::value(double v)
{
    item();
    appendNumber(m_out, v);
}

void JsonWriter::value(long long v)
{
    item();
    char buf[24];
    m_out.append(buf, std::to_chars(buf, buf + sizeof buf, v).ptr);
}

void JsonWriter::value(const std::string& utf8)
{
    item();
    // Printable ASCII other than the quote and backslash stands as it is; anything else takes
    // the library's escaping and replacement of invalid UTF-8.
    const bool plain =
        std::all_of(utf8.begin(), utf8.end(), [](char c) { return c >= 0x20 && c < 0x7f && c != '"' && c != '\\'; });
    if (plain) {
        m_out += '"';
        m_out += utf8;
        m_out += '"';
    } else {
        m_out += scalarText(nlohmann::ordered_json(utf8));
    }
}

void JsonWriter::numbers(const double* v, std::size_t count)
{
    if (count == 0) {
        item();
        m_out += "[]";
        return;
    }
    item();
    m_out += '[';
    for (std::size_t i = 0; i < count; ++i) {
        if (i > 0)
            m_out += ", ";
        appendNumber(m_out, v[i]);
    }
    m_out += ']';
}

template <typename Integer>
void JsonWriter::integers(const Integer* v, std::size_t count)
{
    item();
    m_out += '[';
    for (std::size_t i = 0; i < count; ++i) {
        if (i > 0)
            m_out += ", ";
        m_out += std::to_string(v[i]);
    }
    m_out += ']';
}

void JsonWriter::numbers(const unsigned char* v, std::size_t count) { integers(v, count); }
void JsonWriter::numbers(const int* v, std::size_t count) { integers(v, count); }

JsonArrayPrinter::JsonArrayPrinter(const char* key)
{
    std::cout << "{\n  " << jsonText(nlohmann::ordered_json(key)) << ": [";
}

void JsonArrayPrinter::add(const nlohmann::ordered_json& element)
{
    // Each line of the element one level deeper; texts hold no raw line breaks in JSON.
    const std::string text = jsonText(element);
    std::cout << (m_empty ? "\n    " : ",\n    ");
    std::size_t from = 0;
    for (std::size_t nl = text.find('\n'); nl != std::string::npos; nl = text.find('\n', from)) {
        std::cout.write(text.data() + from, static_cast<std::streamsize>(nl + 1 - from));
        std::cout << "    ";
        from = nl + 1;
    }
    std::cout.write(text.data() + from, static_cast<std::streamsize>(text.size() - from));
    m_empty = false;
}

void JsonArrayPrinter::add(const std::function<void(JsonWriter&)>& write)
{
    m_text.assign(m_empty ? "\n    " : ",\n    ");
    JsonWriter writer(m_text, 4);
    write(writer);
    std::cout.write(m_text.data(), static_cast<std::streamsize>(m_text.size()));
    m_empty = false;
}

void JsonArrayPrinter::finish() { std::cout << (m_empty ? "]\n}\n" : "\n  ]\n}\n"); }
