// Tests of the record version taken from the CAD module's version text.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "core/fileversion.h"
#include "hostapi/cad3dbase.h"

namespace {

// A CAD module that answers a fixed version text and records how it was asked.
class VersionedCadModule : public CCad3DBase {
public:
    // Keeps the pointer and makes no copy, so the text has to outlive the module. The tests pass
    // string literals.
    explicit VersionedCadModule(const char* pszText) : m_pszText(pszText) {}
    void GetBwCadVersion(char* pszBuffer, int iYear) override
    {
        // Looked at before anything is written, since the copy below would hide whether the caller
        // had handed over an empty text.
        m_bufferWasEmpty = pszBuffer[0] == '\0';
        m_iYear = iYear;
        std::strcpy(pszBuffer, m_pszText);
    }
    const char* m_pszText;
    bool m_bufferWasEmpty = false;
    int m_iYear = 0;
};

TEST(FileVersion, VersionTextTable)
{
    const std::pair<const char*, int> cases[] = {
        {"1", 1},         {"1.03.3004", 2},  {"1.04.2804", 3}, {"1.06.2804", 4}, {"1.09.1904", 5},
        {"1.11.0504", 6}, {"1.11.1504", 7},  {"1.12.0304", 8}, {"1.5.1", 8},     {"", 8},
        {"2.0", 8},       {"1.03.3004 ", 8}, {"1.0", 8},       {"01", 8},        {"1.03.300", 8},
    };
    for (const auto& [text, expected] : cases) {
        VersionedCadModule module(text);
        EXPECT_EQ(FileVersionOf(module), expected) << '"' << text << '"';
        EXPECT_TRUE(module.m_bufferWasEmpty);
        EXPECT_EQ(module.m_iYear, 2009);
        EXPECT_EQ(FileVersionFromText(text), expected);
    }
}

TEST(FileVersion, ModulesOwnCadModuleGivesEight) { EXPECT_EQ(FileVersion(), 8); }

TEST(FileVersion, UnterminatedAnswerIsCutAtTheBuffer)
{
    class Overfilling : public CCad3DBase {
    public:
        // Fills 256 bytes and leaves no terminator, so the caller has to end the text itself. A
        // long run of '1' is not the text "1", hence 8 and not 1.
        void GetBwCadVersion(char* pszBuffer, int) override { std::memset(pszBuffer, '1', 256); }
    } module;
    EXPECT_EQ(FileVersionOf(module), 8);
}

} // namespace
