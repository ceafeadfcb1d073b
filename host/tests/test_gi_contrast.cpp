// Legible colours: every colour index reads on white after darkening, keeps its hue, and is
// left as it is where it already reads or the background is dark.
#include <gtest/gtest.h>
#include "gi/gicontrast.h"
#include "gi/giwriters.h"

namespace {

const HostRgb kWhite{255, 255, 255};

TEST(GiContrast, RatiosOfKnownPairs)
{
    EXPECT_NEAR(hostContrastRatio({0, 0, 0}, kWhite), 21.0, 1e-9);
    EXPECT_NEAR(hostContrastRatio(kWhite, {0, 0, 0}), 21.0, 1e-9) << "the order does not matter";
    EXPECT_NEAR(hostContrastRatio({119, 119, 119}, kWhite), 4.48, 0.01);
    EXPECT_NEAR(hostContrastRatio({255, 255, 0}, kWhite), 1.07, 0.01);
    EXPECT_DOUBLE_EQ(hostContrastRatio({10, 200, 30}, {10, 200, 30}), 1.0);
}

TEST(GiContrast, EveryIndexReadsOnWhiteAndKeepsItsHue)
{
    for (int index = 0; index <= 256; ++index) {
        SCOPED_TRACE(index);
        HostRgb table;
        hostColorIndexToRgb(Adesk::UInt16(index), table.r, table.g, table.b);
        const HostRgb drawn = hostDrawnRgb(Adesk::UInt16(index), HostBackground::kLight);
        EXPECT_GE(hostContrastRatio(drawn, kWhite), kAcGiLeastContrast);
        if (hostContrastRatio(table, kWhite) >= kAcGiLeastContrast) {
            EXPECT_EQ(hostRgbHex(drawn), hostRgbHex(table)) << "already legible: as it is";
            continue;
        }
        // Darkened just enough, every channel alike: no lighter channel, the same order of channels.
        EXPECT_LT(hostContrastRatio(drawn, kWhite), kAcGiLeastContrast + 0.1);
        EXPECT_LE(drawn.r, table.r);
        EXPECT_LE(drawn.g, table.g);
        EXPECT_LE(drawn.b, table.b);
        EXPECT_EQ(table.r >= table.g, drawn.r >= drawn.g);
        EXPECT_EQ(table.g >= table.b, drawn.g >= drawn.b);
        EXPECT_EQ(table.r >= table.b, drawn.r >= drawn.b);
    }
}

TEST(GiContrast, LightColoursDarkenedDarkBackgroundAsTheyAre)
{
    const struct {
        Adesk::UInt16 index;
        const char* light;
        const char* dark;
    } cases[] = {
        {2, "#9a9a00", "#ffff00"},   // yellow
        {4, "#00a5a5", "#00ffff"},   // cyan
        {255, "#949494", "#ffffff"}, // white
        {7, "#000000", "#ffffff"},   // the background's opposite
        {256, "#000000", "#ffffff"}, // by layer, unresolved: as 7
        {1, "#ff0000", "#ff0000"},   // red reads on white already
        {5, "#0000ff", "#0000ff"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.index);
        EXPECT_EQ(hostRgbHex(hostDrawnRgb(c.index, HostBackground::kLight)), c.light);
        EXPECT_EQ(hostRgbHex(hostDrawnRgb(c.index, HostBackground::kDark)), c.dark);
    }
    EXPECT_EQ(hostRgbHex(hostBackgroundRgb(HostBackground::kLight)), "#ffffff");
    EXPECT_EQ(hostRgbHex(hostBackgroundRgb(HostBackground::kDark)), "#000000");
}

} // namespace
