// Output forms: JSON points and texts, printing that never throws on a text, points as text.
#include "jsonout.h"

#include <cstdio>
#include <iostream>

#include "text/codepage.h"

nlohmann::ordered_json pointJson(const AcGePoint3d& pt) { return nlohmann::ordered_json::array({pt.x, pt.y, pt.z}); }

nlohmann::ordered_json vectorJson(const AcGeVector3d& v) { return nlohmann::ordered_json::array({v.x, v.y, v.z}); }

std::string wideUtf8(const std::u16string& text) { return hostWideToUtf8(text); }

namespace {

std::string dumpText(const nlohmann::ordered_json& value)
{
    return value.dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

} // namespace

void printJson(const nlohmann::ordered_json& value)
{
    std::cout << dumpText(value) << "\n";
}

JsonArrayPrinter::JsonArrayPrinter(const char* key)
{
    std::cout << "{\n  " << dumpText(nlohmann::ordered_json(key)) << ": [";
}

void JsonArrayPrinter::add(const nlohmann::ordered_json& element)
{
    // Each line of the element one level deeper; texts hold no raw line breaks in JSON.
    const std::string text = dumpText(element);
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

std::string pointText(const AcGePoint3d& pt)
{
    char buf[96];
    std::snprintf(buf, sizeof(buf), "%.12g,%.12g,%.12g", pt.x, pt.y, pt.z);
    return buf;
}
