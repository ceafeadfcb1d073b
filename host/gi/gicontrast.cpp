// Legible colours: contrast ratios from relative luminance, and light colours darkened on white.
#include "gi/gicontrast.h"

#include <algorithm>
#include <cmath>
#include "gi/giwriters.h"

namespace {

double linearChannel(int channel)
{
    const double c = std::clamp(channel, 0, 255) / 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

// The inverse of linearChannel, rounded down so that a darkened colour never ends lighter.
int encodedChannel(double linear)
{
    const double c = linear <= 0.0031308 ? linear * 12.92 : 1.055 * std::pow(linear, 1.0 / 2.4) - 0.055;
    return std::clamp(int(std::floor(c * 255.0)), 0, 255);
}

double relativeLuminance(const HostRgb& c)
{
    return 0.2126 * linearChannel(c.r) + 0.7152 * linearChannel(c.g) + 0.0722 * linearChannel(c.b);
}

} // namespace

double hostContrastRatio(const HostRgb& a, const HostRgb& b)
{
    const double la = relativeLuminance(a);
    const double lb = relativeLuminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

HostRgb hostBackgroundRgb(HostBackground background)
{
    return background == HostBackground::kDark ? HostRgb{0, 0, 0} : HostRgb{255, 255, 255};
}

HostRgb hostDarkenedForWhite(const HostRgb& colour)
{
    const HostRgb white{255, 255, 255};
    if (hostContrastRatio(colour, white) >= kAcGiLeastContrast)
        return colour;
    // Against white (luminance 1) the ratio is 1.05 / (L + 0.05): the luminance it may have at most.
    const double most = 1.05 / kAcGiLeastContrast - 0.05;
    const double k = most / relativeLuminance(colour);
    HostRgb dark{encodedChannel(linearChannel(colour.r) * k), encodedChannel(linearChannel(colour.g) * k),
                 encodedChannel(linearChannel(colour.b) * k)};
    // Rounding down already keeps it dark enough; this only guards the arithmetic's last bit.
    while (hostContrastRatio(dark, white) < kAcGiLeastContrast && (dark.r > 0 || dark.g > 0 || dark.b > 0))
        dark = {std::max(0, dark.r - 1), std::max(0, dark.g - 1), std::max(0, dark.b - 1)};
    return dark;
}

HostRgb hostDrawnRgb(Adesk::UInt16 colorIndex, HostBackground background)
{
    // Index 7 (and what shows as 7) is the background's opposite.
    if (background == HostBackground::kDark && (colorIndex == 0 || colorIndex == 7 || colorIndex > 255))
        return {255, 255, 255};
    HostRgb c;
    hostColorIndexToRgb(colorIndex, c.r, c.g, c.b);
    return background == HostBackground::kLight ? hostDarkenedForWhite(c) : c;
}

std::string hostRgbHex(const HostRgb& colour)
{
    // By table, not printf: every element a picture draws writes its colour.
    static const char digits[] = "0123456789abcdef";
    return {'#',
            digits[(colour.r >> 4) & 0xf],
            digits[colour.r & 0xf],
            digits[(colour.g >> 4) & 0xf],
            digits[colour.g & 0xf],
            digits[(colour.b >> 4) & 0xf],
            digits[colour.b & 0xf]};
}
