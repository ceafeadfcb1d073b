// Numbers as text through std::to_chars, whose precision form is defined as printf's.
#include "text/numbertext.h"

#include <charconv>
#include <cmath>
#include <cstdio>

std::size_t hostFormatGeneral(char* out, double value, int precision)
{
    if (!std::isfinite(value)) {
        // to_chars and glibc's printf spell these alike, but only printf's text is the reference.
        const int n = std::snprintf(out, kHostNumberTextMax, "%.*g", precision, value);
        return n > 0 ? std::size_t(n) : 0;
    }
    const std::to_chars_result r =
        std::to_chars(out, out + kHostNumberTextMax, value, std::chars_format::general, precision);
    return std::size_t(r.ptr - out);
}

std::string hostGeneralText(double value, int precision)
{
    char buf[kHostNumberTextMax];
    return std::string(buf, hostFormatGeneral(buf, value, precision));
}

void hostAppendGeneral(std::string& text, double value, int precision)
{
    char buf[kHostNumberTextMax];
    text.append(buf, hostFormatGeneral(buf, value, precision));
}
