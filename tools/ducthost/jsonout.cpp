// Output forms: JSON points and texts, printing that never throws on a text, points as text.
#include "jsonout.h"

#include <cstdio>
#include <iostream>

#include "text/codepage.h"

nlohmann::ordered_json pointJson(const AcGePoint3d& pt) { return nlohmann::ordered_json::array({pt.x, pt.y, pt.z}); }

nlohmann::ordered_json vectorJson(const AcGeVector3d& v) { return nlohmann::ordered_json::array({v.x, v.y, v.z}); }

std::string wideUtf8(const std::u16string& text) { return hostWideToUtf8(text); }

void printJson(const nlohmann::ordered_json& value)
{
    std::cout << value.dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace) << "\n";
}

std::string pointText(const AcGePoint3d& pt)
{
    char buf[96];
    std::snprintf(buf, sizeof(buf), "%.12g,%.12g,%.12g", pt.x, pt.y, pt.z);
    return buf;
}
