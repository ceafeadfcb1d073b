// Tests of the platform's code-page functions as plug-ins call them: whole texts and counted
// ones, measuring, buffers too small, and what is refused.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "text/codepage.h"
#include "text/platformtext.h"

namespace {

TEST(PlatformText, WholeTextsCountTheirTerminatorAndMeasuringGivesTheSameCount)
{
    unsetenv("HOSTKIT_ACP");
    hostReloadAnsiCodePage();
    const char narrow[] = "caf\xE9";
    EXPECT_EQ(MultiByteToWideChar(CP_ACP, 0, narrow, -1, nullptr, 0), 5);
    ACHAR wide[8] = {};
    ASSERT_EQ(MultiByteToWideChar(CP_ACP, 0, narrow, -1, wide, 8), 5);
    EXPECT_EQ(std::u16string(wide), u"caf\u00e9");
    EXPECT_EQ(MultiByteToWideChar(CP_ACP, 0, narrow, -1, wide, 4), 0) << "no room for the terminator";
    EXPECT_EQ(MultiByteToWideChar(CP_ACP, 0, narrow, 3, wide, 8), 3) << "a counted text: no terminator";
    EXPECT_EQ(MultiByteToWideChar(CP_ACP, 0, "", -1, wide, 8), 1);
    EXPECT_EQ(wide[0], 0);

    char back[8] = {};
    EXPECT_EQ(WideCharToMultiByte(CP_ACP, 0, u"a\u4e2db", -1, nullptr, 0, nullptr, nullptr), 4);
    ASSERT_EQ(WideCharToMultiByte(CP_ACP, 0, u"a\u4e2db", -1, back, 8, nullptr, nullptr), 4);
    EXPECT_EQ(std::string(back), "a?b") << "the code page's default character";
    EXPECT_EQ(WideCharToMultiByte(CP_ACP, 0, u"a\u4e2db", -1, back, 3, nullptr, nullptr), 0);
}

TEST(PlatformText, AnotherCodePageFlagsOrACallersDefaultAreRefused)
{
    ACHAR wide[8] = {};
    char narrow[8] = {};
    char chDefault = '#';
    int iUsed = 0;
    EXPECT_EQ(MultiByteToWideChar(65001, 0, "a", -1, wide, 8), 0);
    EXPECT_EQ(MultiByteToWideChar(CP_ACP, 8, "a", -1, wide, 8), 0);
    EXPECT_EQ(MultiByteToWideChar(CP_ACP, 0, nullptr, -1, wide, 8), 0);
    EXPECT_EQ(WideCharToMultiByte(CP_ACP, 0, u"a", -1, narrow, 8, &chDefault, nullptr), 0);
    EXPECT_EQ(WideCharToMultiByte(CP_ACP, 0, u"a", -1, narrow, 8, nullptr, &iUsed), 0);
    EXPECT_EQ(WideCharToMultiByte(CP_ACP, 0, u"a", 0, narrow, 8, nullptr, nullptr), 0);
}

} // namespace
