// Distances as the command line shows them in each linear units mode.
#include <cmath>
#include <cstdio>
#include <string>

#include "ed/ed.h"

namespace {

constexpr int kMaxPrecision = 8;
// Beyond this many units the feet-and-inch and fractional forms lose their fractions to
// rounding (and whole counts no longer fit), so such values are shown in decimal.
constexpr double kLargestFractional = 1.0e12;

std::u16string widen(const std::string& ascii) { return std::u16string(ascii.begin(), ascii.end()); }

std::string printed(const char* format, int decimals, double value)
{
    const int n = std::snprintf(nullptr, 0, format, decimals, value);
    if (n <= 0)
        return {};
    std::string text(static_cast<std::size_t>(n) + 1, '\0');
    std::snprintf(&text[0], text.size(), format, decimals, value);
    text.resize(static_cast<std::size_t>(n));
    return text;
}

std::string fixed(double value, int decimals) { return printed("%.*f", decimals, value); }

// A non-negative value as whole units plus a fraction in 1/2^precision, reduced; rounds to the
// nearest step and carries into the whole part.
struct Fraction {
    long long whole = 0;
    long long numerator = 0;
    long long denominator = 1;
};

Fraction toFraction(double value, int precision)
{
    const long long steps = 1LL << precision;
    const long long total = std::llround(value * static_cast<double>(steps));
    Fraction f;
    f.whole = total / steps;
    f.numerator = total % steps;
    f.denominator = steps;
    while (f.numerator != 0 && f.numerator % 2 == 0) {
        f.numerator /= 2;
        f.denominator /= 2;
    }
    return f;
}

std::string fractionText(const Fraction& f, bool showZeroWhole)
{
    std::string text;
    if (f.whole != 0 || f.numerator == 0 || showZeroWhole)
        text = std::to_string(f.whole);
    if (f.numerator != 0) {
        if (!text.empty())
            text += ' ';
        text += std::to_string(f.numerator) + '/' + std::to_string(f.denominator);
    }
    return text;
}

// Feet and decimal inches: 1'-3.50".
std::string engineering(double inches, int precision)
{
    double feet = std::floor(inches / 12.0);
    double rest = inches - feet * 12.0;
    if (std::stod(fixed(rest, precision)) >= 12.0) {
        feet += 1.0;
        rest = 0.0;
    }
    return fixed(feet, 0) + "'-" + fixed(rest, precision) + '"';
}

// Feet and fractional inches: 1'-3 1/2"; the feet are left out below one foot.
std::string architectural(double inches, int precision)
{
    const Fraction all = toFraction(inches, precision);
    Fraction in = all;
    const long long feet = all.whole / 12;
    in.whole = all.whole % 12;
    // With feet shown, inches below one keep their zero: 3'-0 1/16".
    const std::string inchText = fractionText(in, feet != 0) + '"';
    if (feet == 0)
        return inchText;
    return std::to_string(feet) + "'-" + inchText;
}

} // namespace

std::u16string hostFormatDistance(double value, int unitsMode, int precision)
{
    if (precision < 0)
        precision = 0;
    if (precision > kMaxPrecision)
        precision = kMaxPrecision;
    if (!std::isfinite(value) || unitsMode < 1 || unitsMode > 5)
        unitsMode = 2;
    if (unitsMode > 2 && std::fabs(value) > kLargestFractional)
        unitsMode = 2;

    if (unitsMode == 1)
        return widen(printed("%.*E", precision, value));
    if (unitsMode == 2) {
        std::string text = fixed(value, precision);
        // A value that rounds to zero shows no sign.
        if (text[0] == '-' && std::stod(text) == 0.0)
            text.erase(0, 1);
        return widen(text);
    }
    const bool negative = value < 0.0;
    const double magnitude = std::fabs(value);
    std::string text;
    if (unitsMode == 3)
        text = engineering(magnitude, precision);
    else if (unitsMode == 4)
        text = architectural(magnitude, precision);
    else
        text = fractionText(toFraction(magnitude, precision), false);
    // No sign on a value that shows as zero.
    const bool shownAsZero = (text.find_first_not_of("0'-.\" ") == std::string::npos);
    return widen((negative && !shownAsZero ? "-" : "") + text);
}
