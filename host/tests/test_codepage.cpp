// Tests of the ANSI code-page conversions and the HOSTKIT_ACP setting.
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "text/codepage.h"

namespace {

// Sets HOSTKIT_ACP for one test and puts the previous setting back afterwards.
class CodePageTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The value is copied into a string because the pointer from getenv may no longer hold it
        // once the variable is changed or unset.
        if (const char* old = std::getenv("HOSTKIT_ACP"))
            m_saved = old;
        useCodePage(nullptr);
    }
    void TearDown() override { useCodePage(m_saved ? m_saved->c_str() : nullptr); }
    // The environment must change before the reload, which makes the library take up the new
    // setting. A test that called setenv alone could go on with the earlier code page.
    static void useCodePage(const char* setting)
    {
        if (setting)
            setenv("HOSTKIT_ACP", setting, 1);
        else
            unsetenv("HOSTKIT_ACP");
        hostReloadAnsiCodePage();
    }

private:
    // Empty means that the variable was not set at all, which differs from being set to an empty
    // text; TearDown then unsets it again.
    std::optional<std::string> m_saved;
};

struct WideCase {
    const char* acp; // HOSTKIT_ACP, null for unset
    std::u16string wide;
    std::string ansi;    // expected narrow form
    std::u16string back; // expected wide form of `ansi`
};

TEST_F(CodePageTest, WideToAnsiAndBack)
{
    const WideCase cases[] = {
        {nullptr, u"plain", "plain", u"plain"},
        {nullptr, u"caf\u00e9", "caf\xE9", u"caf\u00e9"},
        {nullptr, u"\u20ac", "\x80", u"\u20ac"},
        {nullptr, u"a\u4e2db", "a?b", u"a?b"},
        {"1252", u"\u4e2d", "?", u"?"},
        {nullptr, u"x\U0001F600y", "x?y", u"x?y"}, // a surrogate pair is one character
        {nullptr, std::u16string(u"a") + char16_t(0xD800) + u"b", "a?b", u"a?b"},
        {"65001", u"a\u4e2db",
         "a\xE4\xB8\xAD"
         "b",
         u"a\u4e2db"},
        {"65001", u"\U0001F600", "\xF0\x9F\x98\x80", u"\U0001F600"},
        {"932", u"\u4e2d", "\x92\x86", u"\u4e2d"},
        {"932", u"\u00e9", "?", u"?"},
        {"1251", u"\u0416", "\xC6", u"\u0416"},
        {"not-a-number", u"caf\u00e9", "caf\xE9", u"caf\u00e9"},
        {"12345", u"caf\u00e9", "caf\xE9", u"caf\u00e9"},
    };
    for (const WideCase& c : cases) {
        SCOPED_TRACE(std::string("HOSTKIT_ACP=") + (c.acp ? c.acp : "(unset)") + " text " + hostWideToUtf8(c.wide));
        useCodePage(c.acp);
        std::string ansi = "stale";
        ASSERT_TRUE(hostWideToAnsi(c.wide.c_str(), ansi));
        EXPECT_EQ(ansi, c.ansi);
        EXPECT_EQ(hostWideToAnsi(c.wide.c_str()), c.ansi);
        std::u16string back = u"stale";
        ASSERT_TRUE(hostAnsiToWide(ansi.c_str(), back));
        EXPECT_EQ(back, c.back);
    }
}

TEST_F(CodePageTest, CodePageNumberFollowsSettingOnEveryCall)
{
    const std::pair<const char*, int> cases[] = {
        {nullptr, 1252}, {"", 1252},   {"65001", 65001}, {"932", 932},   {"1251", 1251},
        {"12345", 1252}, {"-5", 1252}, {"932x", 1252},   {"1252", 1252},
    };
    for (const auto& [setting, expected] : cases) {
        useCodePage(setting);
        EXPECT_EQ(hostAnsiCodePage(), expected) << (setting ? setting : "(unset)");
    }
}

// Null is a success with an empty result, not a failure, and the output's old text must be
// cleared.
TEST_F(CodePageTest, NullTextsAreEmpty)
{
    std::string ansi = "stale";
    EXPECT_TRUE(hostWideToAnsi(nullptr, ansi));
    EXPECT_EQ(ansi, "");
    std::u16string wide = u"stale";
    EXPECT_TRUE(hostAnsiToWide(nullptr, wide));
    EXPECT_EQ(wide, u"");
    EXPECT_EQ(hostWideToUtf8(static_cast<const ACHAR*>(nullptr)), "");
    EXPECT_EQ(hostAnsiToUtf8(nullptr), "");
    EXPECT_EQ(hostWideLength(nullptr), 0u);
}

TEST_F(CodePageTest, UndecodableAnsiBytesBecomeQuestionMarks)
{
    const std::tuple<const char*, const char*, std::u16string> cases[] = {
        {"1252",
         "a\x81"
         "b",
         u"a?b"}, // a byte that CP1252 leaves undefined
        {"65001",
         "a\xFF"
         "b",
         u"a?b"},
        {"65001", "ab\xE4\xB8", u"ab?"}, // a sequence cut short at the end
        {"932", "\x92", u"?"},
    };
    for (const auto& [acp, ansi, expected] : cases) {
        useCodePage(acp);
        EXPECT_EQ(hostAnsiToWide(ansi), expected) << acp;
    }
}

// Code page 932 is active while UTF-8 and wide text are converted, and the results must not depend
// on it. Only hostAnsiToUtf8 follows the setting: 92 86 is read as one character under 932, and E9
// as é once the setting is gone.
TEST_F(CodePageTest, Utf8FormsIgnoreTheAnsiCodePage)
{
    useCodePage("932");
    EXPECT_EQ(hostWideToUtf8(u"\u00e9\u4e2d"), "\xC3\xA9\xE4\xB8\xAD");
    EXPECT_EQ(hostWideToUtf8(std::u16string(u"\U0001F600")), "\xF0\x9F\x98\x80");
    EXPECT_EQ(hostUtf8ToWide("\xC3\xA9\xE4\xB8\xAD"), u"\u00e9\u4e2d");
    EXPECT_EQ(hostUtf8ToWide("a\xFF"), u"a?");
    EXPECT_EQ(hostAnsiToUtf8("\x92\x86"), "\xE4\xB8\xAD");
    useCodePage(nullptr);
    EXPECT_EQ(hostAnsiToUtf8("caf\xE9"), "caf\xC3\xA9");
}

TEST_F(CodePageTest, LongTextsConvertWhole)
{
    useCodePage("65001");
    std::u16string wide;
    for (int i = 0; i < 5000; ++i)
        wide += u"\u4e2d";
    const std::string ansi = hostWideToAnsi(wide.c_str());
    EXPECT_EQ(ansi.size(), 15000u);
    EXPECT_EQ(hostAnsiToWide(ansi.c_str()), wide);
    EXPECT_EQ(hostWideLength(wide.c_str()), 5000u);
}

} // namespace
