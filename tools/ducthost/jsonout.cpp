// Output forms: JSON points and texts, printing that never throws on a text, points as text.
#include "jsonout.h"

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

void JsonArrayPrinter::finish()
{
    std::cout << (m_empty ? "]\n}\n" : "\n  ]\n}\n");
}
