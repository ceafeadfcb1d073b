// Tests of the editor functions: command-line printing, distance formats, system variables,
// coordinate translation and entity names.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "db/dbdatabase.h"
#include "ed/ed.h"

namespace {

// Captures the command line and runs without a working database (units 2, precision 4).
class CommandLineTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The pointer is read before the next call clears it, because TearDown has to put the same
        // database back for the tests that run later in this process.
        m_pSavedDb = acdbHostApplicationServices()->workingDatabase();
        acdbHostApplicationServices()->setWorkingDatabase(nullptr);
        // The sink is a lambda that holds this fixture's address, so it has to be removed before
        // the fixture is destroyed. It appends, so several prints in one call add up in
        // m_captured.
        hostSetCommandLineSink([this](const std::string& text) { m_captured += text; });
    }
    void TearDown() override
    {
        // The sink goes first, so nothing printed from here on can reach m_captured through a
        // fixture that is about to go away.
        hostResetCommandLineSink();
        acdbHostApplicationServices()->setWorkingDatabase(m_pSavedDb);
    }
    // What the call printed, and nothing printed before it.
    std::string printed(const std::function<int()>& print)
    {
        // Clearing here lets one test call this helper many times and compare each text on its
        // own. The print's return value is kept in m_iReturned, where a test can check it after
        // the text.
        m_captured.clear();
        m_iReturned = print();
        return m_captured;
    }
    std::string m_captured;
    int m_iReturned = 0;

private:
    AcDbDatabase* m_pSavedDb = nullptr;
};

// One row of the printing table. The call is wrapped in a callable because acutPrintf takes
// variable arguments, and rows with different argument types could not share a single call.
struct PrintCase {
    const char* what;
    std::function<int()> print;
    const char* expected;
};

TEST_F(CommandLineTest, PrintfConversionsWidthsAndPrecisions)
{
    const PrintCase cases[] = {
        {"plain text", [] { return acutPrintf(u"no conversions\n"); }, "no conversions\n"},
        {"integer widths", [] { return acutPrintf(u"%d|%5d|%-5d|%05d|", 42, 42, 42, 42); }, "42|   42|42   |00042|"},
        {"integer kinds", [] { return acutPrintf(u"%i %u %x %X %+d %o", -7, 7u, 255u, 255u, 3, 8u); },
         "-7 7 ff FF +3 10"},
        {"length modifiers", [] { return acutPrintf(u"%ld %lld %hd", -5L, 1234567890123LL, 70000); },
         "-5 1234567890123 4464"},
        {"star width and precision", [] { return acutPrintf(u"[%*d][%-*d][%.*f]", 4, 7, 3, 7, 2, 1.0); },
         "[   7][7  ][1.00]"},
        {"fixed", [] { return acutPrintf(u"%f", 1.5); }, "1.500000"},
        {"fixed widths", [] { return acutPrintf(u"%.2f|%8.3f|%-8.1f|", 3.14159, 2.5, 2.5); },
         "3.14|   2.500|2.5     |"},
        {"general and exponent", [] { return acutPrintf(u"%g %e %G", 0.0001, 12345.678, 1e-10); },
         "0.0001 1.234568e+04 1E-10"},
        {"character", [] { return acutPrintf(u"<%c%3c>", u'A', u'b'); }, "<A  b>"},
        {"wide text", [] { return acutPrintf(u"%s!", u"hello"); }, "hello!"},
        {"wide text widths", [] { return acutPrintf(u"[%8s][%-8s][%.3s]", u"abc", u"abc", u"abcdef"); },
         "[     abc][abc     ][abc]"},
        {"non-ASCII wide text as UTF-8", [] { return acutPrintf(u"%s", u"Gr\u00f6\u00dfe \u00b0"); },
         "Gr\xc3\xb6\xc3\x9f"
         "e \xc2\xb0"},
        {"null text", [] { return acutPrintf(u"%s", static_cast<const ACHAR*>(nullptr)); }, "(null)"},
        {"narrow text", [] { return acutPrintf(u"%hs", "narrow"); }, "narrow"},
        {"percent", [] { return acutPrintf(u"100%% sure"); }, "100% sure"},
        {"unknown conversion printed as it stands", [] { return acutPrintf(u"%k %d", 5); }, "%k 5"},
        {"percent at the end", [] { return acutPrintf(u"50%"); }, "50%"},
        {"fitting name line", [] { return acutPrintf(u"                   Fitting Name: %s%s\n", u"F", u"ELBOW"); },
         "                   Fitting Name: FELBOW\n"},
        {"attribute line", [] { return acutPrintf(u"                   %s: ", u"Gauge") + acutPrintf(u"%s\n", u"24"); },
         "                   Gauge: 24\n"},
        {"three-wide class name", [] { return acutPrintf(u"%3s\n", u"Ny3DFlex"); }, "Ny3DFlex\n"},
        {"flex length line", [] { return acutPrintf(u"%3s Flex Length= %2.16q0\n", u"", 12.5); },
         "    Flex Length= 12.5000\n"},
        {"zone height line", [] { return acutPrintf(u"%3s Zone Height= %2.16q0\n", u"", 0.0); },
         "    Zone Height= 0.0000\n"},
        {"distance in current units", [] { return acutPrintf(u"%q", 3.0); }, "3.0000"},
        {"distance widths", [] { return acutPrintf(u"[%10q][%-10q]", 1.0, -1.0); }, "[    1.0000][-1.0000   ]"},
        {"distance in scientific units", [] { return acutPrintf(u"%q1", 1500.0); }, "1.5000E+03"},
        {"distance in engineering units", [] { return acutPrintf(u"%q3", 15.5); }, "1'-3.5000\""},
        {"distance in architectural units", [] { return acutPrintf(u"%q4", 15.5); }, "1'-3 1/2\""},
        {"distance in fractional units", [] { return acutPrintf(u"%q5", 2.75); }, "2 3/4"},
        {"digit beyond the modes stays text", [] { return acutPrintf(u"%q7", 2.0); }, "2.00007"},
    };
    for (const PrintCase& c : cases)
        EXPECT_EQ(printed(c.print), c.expected) << c.what;
}

TEST_F(CommandLineTest, PrintfAnswersTheNumberOfCharactersPrinted)
{
    // The count is in characters, not bytes: three letters, the equals sign and two digits make 6,
    // although the two accented letters take two bytes each and the UTF-8 text is 8 bytes long.
    EXPECT_EQ(printed([] { return acutPrintf(u"%s=%d", u"\u00e9t\u00e9", 12); }), "\xc3\xa9t\xc3\xa9=12");
    EXPECT_EQ(m_iReturned, 6);
    // A null format prints nothing and answers 0 instead of being followed.
    EXPECT_EQ(printed([] { return acutPrintf(nullptr); }), "");
    EXPECT_EQ(m_iReturned, 0);
}

TEST_F(CommandLineTest, SinkThatPrintsDoesNotDeadlock)
{
    // This sink prints from inside itself. If the printing code held a non-recursive lock while
    // calling the sink, the inner acutPrintf would wait on it for good.
    std::string outer;
    // This replaces the sink set in SetUp. It refers to a local string, so nothing may print
    // between the end of this test and the reset in TearDown.
    hostSetCommandLineSink([&outer](const std::string& text) {
        // Appending before the nested print is what gives the order "firstsecond".
        outer += text;
        // The condition ends the recursion: the inner text is "second", so the sink does not print
        // again for it.
        if (text == "first")
            acutPrintf(u"second");
    });
    acutPrintf(u"first");
    EXPECT_EQ(outer, "firstsecond");
}

TEST(DistanceFormat, EveryUnitsMode)
{
    struct Case {
        double value;
        int mode;
        int precision;
        const char* expected;
    };
    const Case cases[] = {
        // decimal
        {12.5, 2, 4, "12.5000"},
        {12.6, 2, 0, "13"},
        {-3.25, 2, 2, "-3.25"},
        {-0.00001, 2, 4, "0.0000"},
        {1.0, 2, 20, "1.00000000"}, // precision is at most 8
        {1.0, 2, -3, "1"},
        {1.25, 9, 2, "1.25"}, // unknown mode: decimal
        // scientific
        {1234.5, 1, 4, "1.2345E+03"},
        {0.001, 1, 2, "1.00E-03"},
        // engineering: feet and decimal inches
        {15.5, 3, 2, "1'-3.50\""},
        {6.0, 3, 2, "0'-6.00\""},
        {11.999, 3, 2, "1'-0.00\""},
        {-15.5, 3, 2, "-1'-3.50\""},
        // architectural: feet and fractional inches
        {15.5, 4, 4, "1'-3 1/2\""},
        {12.0, 4, 4, "1'-0\""},
        {0.25, 4, 4, "1/4\""},
        {36.0625, 4, 4, "3'-0 1/16\""},
        {11.99, 4, 2, "1'-0\""},
        {-0.001, 4, 4, "0\""},
        // fractional
        {2.75, 5, 4, "2 3/4"},
        {0.5, 5, 4, "1/2"},
        {3.0, 5, 4, "3"},
        {2.99, 5, 2, "3"},
        {-2.75, 5, 4, "-2 3/4"},
        {1.0e13, 5, 4, "10000000000000.0000"}, // too large for fractions: decimal
    };
    for (const Case& c : cases) {
        const std::u16string text = hostFormatDistance(c.value, c.mode, c.precision);
        EXPECT_EQ(std::string(text.begin(), text.end()), c.expected)
            << c.value << " mode " << c.mode << " precision " << c.precision;
    }
}

TEST(Editor, DraggingIsWhatTheHostSet)
{
    hostSetDragging(true);
    EXPECT_TRUE(acedIsDragging());
    // Ending on false also leaves the process-wide flag down for the tests that follow.
    hostSetDragging(false);
    EXPECT_FALSE(acedIsDragging());
}

TEST(Editor, TransReturnsThePointUnchanged)
{
    const ads_point pt = {1.5, -2.0, 3.25};
    ads_point out = {0, 0, 0};
    EXPECT_EQ(acedTrans(pt, nullptr, nullptr, 0, out), RTNORM);
    EXPECT_EQ(out[0], 1.5);
    EXPECT_EQ(out[1], -2.0);
    EXPECT_EQ(out[2], 3.25);
    // Input and output are the same array here, so the translation must work in place without
    // spoiling its own source.
    ads_point same = {4, 5, 6};
    EXPECT_EQ(acedTrans(same, nullptr, nullptr, 1, same), RTNORM);
    EXPECT_EQ(same[2], 6.0);
    // A null source point is an error and is not read.
    EXPECT_EQ(acedTrans(nullptr, nullptr, nullptr, 0, out), RTERROR);
}

TEST_F(CommandLineTest, GetVarWithoutADatabaseOrWithBadArgumentsFails)
{
    // SetUp has removed the working database, so even the valid name LUNITS fails in the first
    // call. A null name or a null result buffer gives the same error code.
    resbuf rb;
    EXPECT_EQ(acedGetVar(u"LUNITS", &rb), RTERROR);
    EXPECT_EQ(acedGetVar(nullptr, &rb), RTERROR);
    EXPECT_EQ(acedGetVar(u"LUNITS", nullptr), RTERROR);
}

TEST(Editor, EntityNamesOnlyComeFromIds)
{
    // The name starts with non-zero values so that the check on its first element shows the failed
    // call really cleared it.
    ads_name name = {7, 7};
    EXPECT_EQ(acdbGetAdsName(name, AcDbObjectId::kNull), RTERROR);
    EXPECT_EQ(name[0], 0);

    // A name this host never issued is refused, not followed.
    const ads_name madeUp = {0x1234, 0};
    // The id starts as null and has to stay null after the refused conversion.
    AcDbObjectId id;
    EXPECT_EQ(acdbGetObjectId(id, madeUp), RTERROR);
    EXPECT_TRUE(id.isNull());
    EXPECT_EQ(acdbEntDel(madeUp), RTERROR);
    // A zeroed name, the state a caller's variable has before it is filled, is refused in the same
    // way.
    const ads_name empty = {0, 0};
    EXPECT_EQ(acdbEntDel(empty), RTERROR);
}

} // namespace
