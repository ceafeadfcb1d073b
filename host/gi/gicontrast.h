// Colours that read on the picture's background: the contrast ratio of two colours and the
// colour a picture draws for a colour index, darkened on a light background as plot styles do.
#pragma once
#include <string>
#include "rx/adesk.h"

enum class HostBackground { kLight, kDark };

struct HostRgb {
    int r = 0;
    int g = 0;
    int b = 0;
};

// The contrast ratio of two colours (1 to 21) from their relative luminances, as web
// accessibility guidelines define it.
double hostContrastRatio(const HostRgb& a, const HostRgb& b);

// The least contrast a drawn colour keeps against a light background.
constexpr double kAcGiLeastContrast = 3.0;

HostRgb hostBackgroundRgb(HostBackground background);

// `colour` as it is when it reads against white by at least kAcGiLeastContrast, else darkened
// (every channel's light scaled down alike, so the hue stays) just enough to.
HostRgb hostDarkenedForWhite(const HostRgb& colour);

// What a picture draws for a colour index: on the light background 7 is black and the others
// darkened where they would not read; on the dark one every colour as it is, 7 white.
HostRgb hostDrawnRgb(Adesk::UInt16 colorIndex, HostBackground background);

// "#rrggbb".
std::string hostRgbHex(const HostRgb& colour);
