// Tests of NyPrompt: defaults, copy construction and the assignment that keeps str4.
#include <gtest/gtest.h>

#include <string>

#include "hostapi/prompt.h"

namespace {

void Fill(NyPrompt& prompt, const std::string& tag, int iBase)
{
    prompt.str1 = (tag + "1").c_str();
    prompt.str2 = (tag + "2").c_str();
    prompt.str3 = (tag + "3").c_str();
    prompt.str4 = (tag + "4").c_str();
    prompt.str5 = (tag + "5").c_str();
    int* values[] = {&prompt.value1, &prompt.value2, &prompt.value3, &prompt.value4, &prompt.value5,
                     &prompt.value6, &prompt.value7, &prompt.value8, &prompt.value9, &prompt.value10};
    for (int k = 0; k < 10; ++k)
        *values[k] = iBase + k + 1;
}

std::vector<int> Values(const NyPrompt& p)
{
    return {p.value1, p.value2, p.value3, p.value4, p.value5, p.value6, p.value7, p.value8, p.value9, p.value10};
}

std::vector<std::string> Texts(const NyPrompt& p)
{
    return {static_cast<const char*>(p.str1), static_cast<const char*>(p.str2), static_cast<const char*>(p.str3),
            static_cast<const char*>(p.str4), static_cast<const char*>(p.str5)};
}

TEST(NyPrompt, DefaultsAreDefined)
{
    const NyPrompt prompt;
    // value7 is the one number that starts at 1 instead of 0.
    EXPECT_EQ(Values(prompt), (std::vector<int>{0, 0, 0, 0, 0, 0, 1, 0, 0, 0}));
    EXPECT_EQ(Texts(prompt), (std::vector<std::string>(5, "")));
}

TEST(NyPrompt, CopyConstructionReproducesAllFifteenFields)
{
    NyPrompt source;
    Fill(source, "src", 100);
    const NyPrompt copy(source);
    EXPECT_EQ(Values(copy), Values(source));
    EXPECT_EQ(Texts(copy), Texts(source));
    source.str1 = "changed";
    EXPECT_EQ(std::string(copy.str1), "src1") << "the copy owns its texts";
}

TEST(NyPrompt, AssignmentKeepsStr4AndResetsValues8And9)
{
    NyPrompt source;
    Fill(source, "src", 100);
    NyPrompt target;
    // The base of 200 separates three outcomes for value8 and value9: 208 and 209 would mean kept,
    // 108 and 109 copied, and the expected 0 means reset.
    Fill(target, "dst", 200);
    target = source;
    EXPECT_EQ(Texts(target), (std::vector<std::string>{"src1", "src2", "src3", "dst4", "src5"}));
    EXPECT_EQ(Values(target), (std::vector<int>{101, 102, 103, 104, 105, 106, 107, 0, 0, 110}));
}

TEST(NyPrompt, SelfAssignmentKeepsTexts)
{
    NyPrompt prompt;
    Fill(prompt, "own", 0);
    NyPrompt& alias = prompt;
    prompt = alias;
    EXPECT_EQ(Texts(prompt), (std::vector<std::string>{"own1", "own2", "own3", "own4", "own5"}));
    // Assigning to itself still resets value8, which Fill had set to 8, while value10 keeps its
    // 10.
    EXPECT_EQ(prompt.value8, 0);
    EXPECT_EQ(prompt.value10, 10);
}

} // namespace
