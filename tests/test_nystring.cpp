// Tests of NyString, NarrowToWide and the "Mem Error" paths of the string.
#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <optional>
#include <string>

#include "core/nystring.h"
#include "heap_failure.h"
#include "text/codepage.h"

namespace {

std::string Text(const NyString& str) { return static_cast<const char*>(str); }

TEST(NyString, ConstructorsHoldTheirText)
{
    // The nulls carry a type because a bare nullptr fits the narrow and the wide constructor
    // equally well and would not compile.
    const char* pszNull = nullptr;
    const ACHAR* pwszNull = nullptr;
    const NyString source("copied");
    const std::pair<std::function<NyString()>, std::string> cases[] = {
        {[] { return NyString(); }, ""},
        {[] { return NyString("abc"); }, "abc"},
        {[] { return NyString(""); }, ""},
        {[&] { return NyString(pszNull); }, ""},
        {[] { return NyString(u"wide"); }, "wide"},
        {[&] { return NyString(pwszNull); }, ""},
        {[&] { return NyString(source); }, "copied"},
    };
    for (const auto& [make, expected] : cases) {
        NyString str = make();
        EXPECT_EQ(Text(str), expected);
        EXPECT_EQ(str.Length(), static_cast<int>(expected.size()));
    }
}

TEST(NyString, EmptyStringReadsAsEmptyEverywhere)
{
    NyString empty;
    EXPECT_EQ(empty.Length(), 0);
    EXPECT_STREQ(static_cast<const char*>(empty), "");
    EXPECT_EQ(empty.Integer(), 0);
    EXPECT_EQ(empty == "", 1);
    EXPECT_EQ(empty == u"", 1);
    EXPECT_EQ(empty == static_cast<const char*>(nullptr), 1);
    EXPECT_EQ(empty != "x", 1);

    NyString cleared("text");
    cleared.Clear();
    EXPECT_EQ(cleared.Length(), 0);
    EXPECT_EQ(cleared == "", 1);
}

TEST(NyString, CopiesOwnTheirText)
{
    NyString original("first");
    NyString copy(original);
    NyString assigned;
    assigned = original;
    // Changing the source after both copies is what shows sharing: a copy that pointed at the same
    // buffer would now read "changed" or freed memory.
    original = "changed";
    EXPECT_EQ(Text(copy), "first");
    EXPECT_EQ(Text(assigned), "first");
    EXPECT_NE(static_cast<const char*>(copy), static_cast<const char*>(original));
}

TEST(NyString, SelfAssignmentKeepsText)
{
    NyString str("keep me");
    NyString& alias = str;
    str = alias;
    EXPECT_EQ(Text(str), "keep me");
    // The argument points into the string's own buffer, so the assignment has to copy it before it
    // releases or overwrites that buffer.
    str = static_cast<const char*>(str);
    EXPECT_EQ(Text(str), "keep me");
}

TEST(NyString, AssignmentForms)
{
    NyString str("old");
    EXPECT_EQ(&(str = "narrow"), &str);
    EXPECT_EQ(Text(str), "narrow");
    EXPECT_EQ(&(str = u"wide"), &str);
    EXPECT_EQ(Text(str), "wide");
    str = static_cast<const char*>(nullptr);
    EXPECT_EQ(Text(str), "");
    str = "x";
    str = static_cast<const ACHAR*>(nullptr);
    EXPECT_EQ(Text(str), "");
}

TEST(NyString, IntegerAssignmentWritesDecimal)
{
    const std::pair<int, const char*> cases[] = {
        {0, "0"}, {7, "7"}, {-7, "-7"}, {1200, "1200"}, {INT_MAX, "2147483647"}, {INT_MIN, "-2147483648"},
    };
    for (const auto& [value, expected] : cases) {
        NyString str("previous text that is longer");
        EXPECT_EQ(&(str = value), &str);
        EXPECT_EQ(Text(str), expected);
        EXPECT_EQ(str.Integer(), value);
    }
    NyString minimum;
    minimum = INT_MIN;
    EXPECT_EQ(minimum.Length(), 11);
}

TEST(NyString, AppendForms)
{
    struct Case {
        const char* start;
        std::function<void(NyString&)> append;
        const char* expected;
    };
    const Case cases[] = {
        {"", [](NyString& s) { s.Append("abc"); }, "abc"},
        {"ab", [](NyString& s) { s.Append("cd"); }, "abcd"},
        {"ab", [](NyString& s) { s.Append(""); }, "ab"},
        {"ab", [](NyString& s) { s.Append(static_cast<const char*>(nullptr)); }, "ab"},
        {"ab", [](NyString& s) { s.Append('c'); }, "abc"},
        {"ab", [](NyString& s) { s.Append('\0'); }, "ab"},
        {"", [](NyString& s) { s.Append('x'); }, "x"},
        {"ab", [](NyString& s) { s.Append(u"\u00e9"); }, "ab\xE9"},
        {"ab", [](NyString& s) { s.Append(static_cast<const ACHAR*>(nullptr)); }, "ab"},
        {"ab", [](NyString& s) { s.Append(static_cast<const char*>(s)); }, "abab"},
        {"ab", [](NyString& s) { s += "c"; }, "abc"},
        {"ab", [](NyString& s) { s += 'c'; }, "abc"},
        {"ab", [](NyString& s) { s += NyString("cd"); }, "abcd"},
        {"ab", [](NyString& s) { s += u"cd"; }, "abcd"},
        {"ab", [](NyString& s) { s += s; }, "abab"},
    };
    for (const Case& c : cases) {
        NyString str(c.start);
        c.append(str);
        EXPECT_EQ(Text(str), c.expected) << "starting from \"" << c.start << '"';
        EXPECT_EQ(str.Length(), static_cast<int>(std::strlen(c.expected)));
    }
}

TEST(NyString, AppendingNothingAllocatesNothing)
{
    NyString str("ab");
    const char* pszBefore = str;
    // No allocation may succeed from here on, so an append that asked for memory would throw. The
    // unchanged address then shows that the buffer was kept.
    HeapFailure heap(0);
    str.Append("");
    str.Append('\0');
    str.Append(static_cast<const char*>(nullptr));
    EXPECT_EQ(static_cast<const char*>(str), pszBefore);
}

TEST(NyString, CompoundAssignmentReturnsReceiver)
{
    NyString str;
    EXPECT_EQ(&(str += "a"), &str);
    EXPECT_EQ(&(str += 'b'), &str);
    EXPECT_EQ(&(str += NyString("c")), &str);
    EXPECT_EQ(&(str += u"d"), &str);
    EXPECT_EQ(Text(str), "abcd");
}

TEST(NyString, NarrowPlusLeavesReceiverButWidePlusAppendsToIt)
{
    const NyString base("duct");
    EXPECT_EQ(Text(base + "work"), "ductwork");
    EXPECT_EQ(Text(base + 's'), "ducts");
    EXPECT_EQ(Text(base + NyString("-run")), "duct-run");
    EXPECT_EQ(Text(base), "duct");

    NyString receiver("duct");
    // Binding to a plain reference works only because wide plus returns the receiver itself. Code
    // that uses it like narrow plus changes its left operand: receiver holds "ductline"
    // afterwards, while base above still holds "duct".
    NyString& result = receiver + u"line";
    EXPECT_EQ(&result, &receiver);
    EXPECT_EQ(Text(receiver), "ductline");
}

TEST(NyString, ComparisonIsExactAndCaseSensitive)
{
    struct Case {
        const char* text;
        const char* narrow;
        const ACHAR* wide;
        int equal;
    };
    const Case cases[] = {
        {"Elbow", "Elbow", u"Elbow", 1},   {"Elbow", "elbow", u"elbow", 0},         {"Elbow", "Elbo", u"Elbo", 0},
        {"Elbow", "Elbows", u"Elbows", 0}, {"caf\xE9", "caf\xE9", u"caf\u00e9", 1}, {"", nullptr, nullptr, 1},
        {"x", nullptr, nullptr, 0},
    };
    for (const Case& c : cases) {
        const NyString str(c.text);
        EXPECT_EQ(str == c.narrow, c.equal) << c.text;
        EXPECT_EQ(str != c.narrow, 1 - c.equal) << c.text;
        EXPECT_EQ(str == c.wide, c.equal) << c.text;
        EXPECT_EQ(str != c.wide, 1 - c.equal) << c.text;
    }
}

TEST(NyString, IntegerReadsLeadingDecimal)
{
    const std::pair<const char*, int> cases[] = {
        {"", 0},
        {"42", 42},
        {"12abc", 12},
        {"  -35", -35},
        {"\t+8x", 8},
        {"abc", 0},
        {"-", 0},
        {"3.75", 3},
        {"-2147483648", INT_MIN},
        {"2147483647", INT_MAX},
        {"99999999999", INT_MAX},
        {"-99999999999", INT_MIN},
    };
    for (const auto& [text, expected] : cases) {
        NyString str(text);
        EXPECT_EQ(str.Integer(), expected) << '"' << text << '"';
    }
}

// Sets HOSTKIT_ACP for one test and restores it afterwards.
class NyStringCodePage : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The text is copied because the pointer from getenv may not survive the setenv calls of
        // the test.
        if (const char* old = std::getenv("HOSTKIT_ACP"))
            m_saved = old;
    }
    void TearDown() override { UseCodePage(m_saved ? m_saved->c_str() : nullptr); }
    // The host reads the setting once; a test that changes it has the host read it again.
    static void UseCodePage(const char* acp)
    {
        if (acp)
            setenv("HOSTKIT_ACP", acp, 1);
        else
            unsetenv("HOSTKIT_ACP");
        hostReloadAnsiCodePage();
    }

private:
    // Stays without a value when the variable was not set, which TearDown must tell from a
    // variable set to empty text: the first is unset again, the second is set again.
    std::optional<std::string> m_saved;
};

TEST_F(NyStringCodePage, UnrepresentableWideCharacterBecomesDefaultCharacter)
{
    struct Case {
        const char* acp;
        const char* expected;
    };
    const Case cases[] = {
        {"1252", "a?b\xE9"},
        {"65001", "a\xE4\xB8\xAD"
                  "b\xC3\xA9"},
        {"932", "a\x92\x86"
                "b?"},
    };
    for (const Case& c : cases) {
        UseCodePage(c.acp);
        NyString str(u"a\u4e2db\u00e9");
        EXPECT_EQ(Text(str), c.expected) << c.acp;
        EXPECT_EQ(str.Length(), static_cast<int>(std::strlen(c.expected))) << c.acp;
        EXPECT_EQ(str == u"a\u4e2db\u00e9", 1) << c.acp;
    }
}

TEST_F(NyStringCodePage, NarrowToWideConvertsInTheCodePage)
{
    UseCodePage(nullptr);
    EXPECT_EQ(std::u16string(NarrowToWide("caf\xE9")), u"caf\u00e9");
    EXPECT_EQ(std::u16string(NarrowToWide(nullptr)), u"");
    UseCodePage("932");
    EXPECT_EQ(std::u16string(NarrowToWide("\x92\x86")), u"\u4e2d");
    // One shared buffer: the next call replaces the previous result.
    const ACHAR* pwszFirst = NarrowToWide("first");
    NarrowToWide("second");
    EXPECT_EQ(std::u16string(pwszFirst), u"second");
}

TEST(NyStringMemory, FailedChangeThrowsAndKeepsOldText)
{
    const long lBlocksBefore = HeapBlocksInUse();
    {
        const NyString source("new");
        const std::pair<const char*, std::function<void(NyString&)>> cases[] = {
            {"narrow assignment", [](NyString& s) { s = "new"; }},
            {"wide assignment", [](NyString& s) { s = u"new"; }},
            {"string assignment", [&](NyString& s) { s = source; }},
            {"integer assignment", [](NyString& s) { s = 12; }},
            {"append", [](NyString& s) { s.Append("new"); }},
            {"append character", [](NyString& s) { s.Append('n'); }},
            {"wide append", [](NyString& s) { s.Append(u"new"); }},
            {"append string", [&](NyString& s) { s += source; }},
            {"narrow plus", [](NyString& s) { (void)(s + "new"); }},
        };
        for (const auto& [name, change] : cases) {
            NyString str("old");
            const char* pszBefore = str;
            HeapFailure heap(0);
            const auto& changeStr = change; // a lambda may not capture a structured binding in C++17
            EXPECT_TRUE(ThrowsMemError([&] { changeStr(str); })) << name;
            EXPECT_EQ(Text(str), "old") << name;
            EXPECT_EQ(static_cast<const char*>(str), pszBefore) << name;
        }
    }
    EXPECT_EQ(HeapBlocksInUse(), lBlocksBefore);
}

TEST(NyStringMemory, ConstructorsThrowMemError)
{
    const long lBlocksBefore = HeapBlocksInUse();
    NyString source("source");
    {
        HeapFailure heap(0);
        EXPECT_TRUE(ThrowsMemError([] { NyString str("abc"); }));
        EXPECT_TRUE(ThrowsMemError([] { NyString str(u"abc"); }));
        EXPECT_TRUE(ThrowsMemError([&] { NyString str(source); }));
        // An empty text needs no room to be empty: it reads as empty without failing.
        NyString empty("");
        EXPECT_EQ(empty.Length(), 0);
        EXPECT_EQ(empty == "", 1);
    }
    // The source is still alive when the blocks are counted, so its buffer has to be released by
    // hand here.
    source.Clear();
    EXPECT_EQ(HeapBlocksInUse(), lBlocksBefore);
}

} // namespace
