// Output forms: JSON points and texts, printing that never throws on a text, points as text.
#include "jsonout.h"

#include <cstdio>
#include <iostream>

#include "text/codepage.h"

nlohmann::json pointJson(const AcGePoint3d& pt) { return nlohmann::json::array({pt.x, pt.y, pt.z}); }

nlohmann::json vectorJson(const AcGeVector3d& v) { return nlohmann::json::array({v.x, v.y, v.z}); }

std::string wideUtf8(const std::u16string& text) { return hostWideToUtf8(text); }

void printJson(const nlohmann::json& value)
{
    std::cout << value.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) << "\n";
}

std::string pointText(const AcGePoint3d& pt)
{
    char buf[96];
    std::snprintf(buf, sizeof(buf), "%.12g,%.12g,%.12g", pt.x, pt.y, pt.z);
    return buf;
}
