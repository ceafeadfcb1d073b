// Paper sizes and drawing scales: a ratio N:M, or paper inches = feet and inches.
#include "sheetscale.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace {

const PaperSize kPapers[] = {
    {"A4", 210.0, 297.0},  {"A3", 297.0, 420.0},     {"A2", 420.0, 594.0},      {"A1", 594.0, 841.0},
    {"A0", 841.0, 1189.0}, {"letter", 215.9, 279.4}, {"tabloid", 279.4, 431.8},
};

constexpr const char* kExamples = "a ratio such as 1:50 or an architect's scale such as 1/4\"=1'-0\"";

// A plain decimal number: digits with at most one point, no sign or exponent, and short enough to
// stay an ordinary finite value.
bool readDecimal(const std::string& s, double& value)
{
    if (s.empty() || s.size() > 12)
        return false;
    int points = 0, digits = 0;
    for (const char c : s) {
        if (c == '.')
            ++points;
        else if (std::isdigit(static_cast<unsigned char>(c)))
            ++digits;
        else
            return false;
    }
    if (points > 1 || digits == 0)
        return false;
    value = std::strtod(s.c_str(), nullptr);
    return true;
}

// Inches as people write them: 3, 0.25, 1/4 or 1-1/2.
bool readInches(const std::string& s, double& value)
{
    const std::size_t slash = s.find('/');
    if (slash == std::string::npos)
        return readDecimal(s, value);
    const std::size_t dash = s.find('-');
    double whole = 0.0, num = 0.0, den = 0.0;
    const std::size_t numStart = dash == std::string::npos ? 0 : dash + 1;
    if (dash != std::string::npos && (dash > slash || !readDecimal(s.substr(0, dash), whole)))
        return false;
    if (!readDecimal(s.substr(numStart, slash - numStart), num) || !readDecimal(s.substr(slash + 1), den) || den == 0.0)
        return false;
    value = whole + num / den;
    return true;
}

// Feet and inches: 1'-0", 1'-6", 20', 10" or 1'6".
bool readFeetAndInches(const std::string& s, double& inches)
{
    const std::size_t foot = s.find('\'');
    if (foot == std::string::npos) {
        if (s.size() < 2 || s.back() != '"')
            return false;
        return readInches(s.substr(0, s.size() - 1), inches);
    }
    double feet = 0.0;
    if (!readDecimal(s.substr(0, foot), feet))
        return false;
    std::string rest = s.substr(foot + 1);
    inches = feet * 12.0;
    if (rest.empty())
        return true;
    if (rest.front() == '-')
        rest.erase(0, 1);
    double more = 0.0;
    if (rest.size() < 2 || rest.back() != '"' || !readInches(rest.substr(0, rest.size() - 1), more))
        return false;
    inches += more;
    return true;
}

std::string ratioText(double v)
{
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.6g", v);
    return buf;
}

} // namespace

const PaperSize* findPaperSize(const std::string& name)
{
    for (const PaperSize& p : kPapers) {
        std::string a = name, b = p.name;
        for (char& c : a)
            c = char(std::tolower(static_cast<unsigned char>(c)));
        for (char& c : b)
            c = char(std::tolower(static_cast<unsigned char>(c)));
        if (a == b)
            return &p;
    }
    return nullptr;
}

std::string paperSizeNames()
{
    std::string names;
    for (const PaperSize& p : kPapers)
        names += std::string(names.empty() ? "" : "|") + p.name;
    return names;
}

bool parseDrawingScale(const std::string& text, DrawingScale& scale, std::string& why)
{
    const std::string quoted = "'" + text + "'";
    const std::size_t colon = text.find(':');
    if (colon != std::string::npos) {
        double paper = 0.0, model = 0.0;
        if (!readDecimal(text.substr(0, colon), paper) || !readDecimal(text.substr(colon + 1), model)) {
            why = quoted + " is not a scale: give " + kExamples;
            return false;
        }
        if (paper <= 0.0 || model <= 0.0) {
            why = quoted + ": both sides of the scale must be above zero";
            return false;
        }
        scale.ratio = model / paper;
        scale.text = ratioText(paper) + ":" + ratioText(model);
        return true;
    }
    // Spaces are allowed around the equals sign only: 1/4" = 1'-0".
    const std::size_t equals = text.find('=');
    if (equals == std::string::npos || text.find('=', equals + 1) != std::string::npos) {
        why = quoted + " is not a scale: give " + kExamples;
        return false;
    }
    std::string left = text.substr(0, equals), right = text.substr(equals + 1);
    while (!left.empty() && left.back() == ' ')
        left.pop_back();
    while (!right.empty() && right.front() == ' ')
        right.erase(0, 1);
    double paper = 0.0, model = 0.0;
    if (left.size() < 2 || left.back() != '"' || !readInches(left.substr(0, left.size() - 1), paper)) {
        why = quoted + ": the paper side must be inches, such as 1/4\" or 1-1/2\"";
        return false;
    }
    if (!readFeetAndInches(right, model)) {
        why = quoted + ": the side after = must be feet and inches, such as 1'-0\", 20' or 6\"";
        return false;
    }
    if (paper <= 0.0 || model <= 0.0) {
        why = quoted + ": both sides of the scale must be above zero";
        return false;
    }
    scale.ratio = model / paper;
    scale.text = left + " = " + right + " (1:" + ratioText(scale.ratio) + ")";
    return true;
}
