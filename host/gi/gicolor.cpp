// The 256-entry colour index table, as RGB for a light background.
#include <cmath>
#include "gi/giwriters.h"

void hostColorIndexToRgb(Adesk::UInt16 colorIndex, int& r, int& g, int& b)
{
    struct Rgb {
        int r, g, b;
    };
    static const Rgb kBase[10] = {{0, 0, 0},   {255, 0, 0},   {255, 255, 0}, {0, 255, 0},     {0, 255, 255},
                                  {0, 0, 255}, {255, 0, 255}, {0, 0, 0},     {128, 128, 128}, {192, 192, 192}};
    static const int kGreys[6] = {51, 80, 105, 130, 190, 255};
    // Index 0 (by block), 256 (by layer, when not resolved) and anything out of range show as 7.
    if (colorIndex == 0 || colorIndex > 255)
        colorIndex = 7;
    if (colorIndex < 10) {
        r = kBase[colorIndex].r;
        g = kBase[colorIndex].g;
        b = kBase[colorIndex].b;
        return;
    }
    if (colorIndex >= 250) {
        r = g = b = kGreys[colorIndex - 250];
        return;
    }
    // 10..249: 24 hues 15 degrees apart; in each group of ten, five brightness steps, each
    // first at full saturation and then pale (the lowest channel at two thirds).
    static const double kValue[5] = {255.0, 189.0, 129.0, 104.0, 79.0};
    const int hueIndex = colorIndex / 10 - 1;
    const int shade = colorIndex % 10;
    const double v = kValue[shade / 2];
    const double low = (shade % 2 == 0) ? 0.0 : v * 2.0 / 3.0;
    const double h = hueIndex * 15.0 / 60.0; // sector position in [0, 6)
    const int sector = int(h);
    const double f = h - sector;
    const double rise = low + (v - low) * f;
    const double fall = v - (v - low) * f;
    double rgb[3];
    switch (sector) {
    case 0:
        rgb[0] = v;
        rgb[1] = rise;
        rgb[2] = low;
        break;
    case 1:
        rgb[0] = fall;
        rgb[1] = v;
        rgb[2] = low;
        break;
    case 2:
        rgb[0] = low;
        rgb[1] = v;
        rgb[2] = rise;
        break;
    case 3:
        rgb[0] = low;
        rgb[1] = fall;
        rgb[2] = v;
        break;
    case 4:
        rgb[0] = rise;
        rgb[1] = low;
        rgb[2] = v;
        break;
    default:
        rgb[0] = v;
        rgb[1] = low;
        rgb[2] = fall;
        break;
    }
    r = int(rgb[0]);
    g = int(rgb[1]);
    b = int(rgb[2]);
}
