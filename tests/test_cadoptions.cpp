// Tests of NyBwCadOptions: defaults, deep copies of the owned text lists, and theCadOptions.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "heap_failure.h"
#include "hostapi/cadoptions.h"

namespace {

// Copies the texts out in list order, so that one comparison checks both content and order. The
// result holds no pointers into the list and stays valid after the list is gone.
std::vector<std::string> Texts(const NyTPtrDList<NyString>& list)
{
    std::vector<std::string> texts;
    NyTPtrDListIterator<NyString> it(list);
    // Advance answers null once the list is used up, which ends the loop.
    while (NyString* pStr = it.Advance())
        texts.push_back(static_cast<const char*>(*pStr));
    return texts;
}

// Each text becomes its own heap NyString, in the order given. Nothing here deletes them; the heap
// counts in the tests below rely on the options that hold the list doing so.
void AddTexts(NyTPtrDList<NyString>& list, std::initializer_list<const char*> texts)
{
    for (const char* pszText : texts)
        list.Insert(new NyString(pszText));
}

// Every string pointer of `a`'s lists differs from every one of `b`'s.
bool SharesNoStrings(const NyBwCadOptions& a, const NyBwCadOptions& b)
{
    // All four pairings of the lists are compared, so a string of strList1 that turned up in the
    // other object's strList2 would count as well. The test is on addresses, not on text, and
    // empty lists share nothing.
    for (const auto* pA : {&a.strList1, &a.strList2})
        for (const auto* pB : {&b.strList1, &b.strList2})
            for (int i = 0; i < pA->Entries(); ++i)
                for (int j = 0; j < pB->Entries(); ++j)
                    if ((*pA)[i] == (*pB)[j])
                        return false;
    return true;
}

void ExpectDefaults(const NyBwCadOptions& options)
{
    const std::pair<const char*, const char*> texts[] = {
        {options.szOpt4[0], "Current"},
        {options.szOpt4[1], "Current"},
        {options.szOpt4[2], ""},
        {options.szOpt6, "Current"},
        {options.szOpt8, ""},
        {options.szOpt10, "Current"},
        {options.szOpt12, ""},
        {options.szOpt14, "Current"},
        {options.szOpt15, ""},
        {options.szOpt17, ""},
        {options.szOpt19[0], "Current"},
        {options.szOpt19[1], ""},
        {options.szOpt19[10], ""},
        {options.szOpt22[3], ""},
        {options.szOpt27[0], ""},
        {options.szOpt30[1], ""},
    };
    for (const auto& [actual, expected] : texts)
        EXPECT_STREQ(actual, expected);
    for (const char* pszAll : options.szOpt32)
        EXPECT_STREQ(pszAll, "All");

    EXPECT_EQ(options.tagShape, 0);
    EXPECT_EQ(options.tagTextXScale, 0.0);
    EXPECT_EQ(std::vector<int>(options.iOpt3, options.iOpt3 + 2), (std::vector<int>{1, 0}));
    EXPECT_EQ(options.iOpt9[0], 1);
    EXPECT_EQ(std::vector<int>(options.iOpt13, options.iOpt13 + 21),
              (std::vector<int>{1, 0, 1, 0, 1, 1, 1, 1, 1, 1, 0, 6, 6, 0, 6, 6, 0, 0, 1, 0, 0}));
    EXPECT_EQ(std::vector<int>(options.iOpt20, options.iOpt20 + 3), (std::vector<int>{1, 1, 1}));
    EXPECT_EQ(std::vector<int>(options.iOpt28a, options.iOpt28a + 8), (std::vector<int>{1, 1, 1, 0, 0, 0, 0, 0}));
    EXPECT_EQ(options.viewFilter, 0);
    EXPECT_EQ(options.showLeft, 0);
    EXPECT_EQ(options.cOpt33, 0);
    EXPECT_EQ(options.strList1.Entries(), 0);
    EXPECT_EQ(options.strList2.Entries(), 0);
}

TEST(NyBwCadOptions, DefaultsFollowTheTable) { ExpectDefaults(NyBwCadOptions()); }

TEST(NyBwCadOptions, ModuleOptionsHoldTheDefaults) { ExpectDefaults(theCadOptions); }

TEST(NyBwCadOptions, CopyOwnsEqualButSeparateStrings)
{
    // Kept on the heap so that the source can be destroyed while its copy is still in use.
    auto source = std::make_unique<NyBwCadOptions>();
    AddTexts(source->strList1, {"a", "b"});
    AddTexts(source->strList2, {"x", "y", "z"});
    source->tagShape = 2;
    source->tagTextXScale = 0.8;
    source->showTop = 1;
    std::strcpy(source->szOpt32[6], "Some");

    auto copy = std::make_unique<NyBwCadOptions>(*source);
    EXPECT_EQ(Texts(copy->strList1), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(Texts(copy->strList2), (std::vector<std::string>{"x", "y", "z"}));
    EXPECT_TRUE(SharesNoStrings(*copy, *source));
    EXPECT_EQ(copy->tagShape, 2);
    EXPECT_EQ(copy->tagTextXScale, 0.8);
    EXPECT_EQ(copy->showTop, 1);
    EXPECT_STREQ(copy->szOpt32[6], "Some");

    // With the source gone, the copy's texts can be read only if they were duplicated. The same is
    // done below for a copy made from a copy.
    source.reset();
    EXPECT_EQ(Texts(copy->strList2), (std::vector<std::string>{"x", "y", "z"}));

    NyBwCadOptions second(*copy);
    copy.reset();
    EXPECT_EQ(Texts(second.strList1), (std::vector<std::string>{"a", "b"}));
}

TEST(NyBwCadOptions, AssignmentReplacesTheTargetsStrings)
{
    NyBwCadOptions source;
    AddTexts(source.strList1, {"new"});
    NyBwCadOptions target;
    AddTexts(target.strList1, {"old1", "old2"});
    AddTexts(target.strList2, {"old3"});
    // Counted after both lists are filled, so that the difference is the work of the assignment
    // alone: 6 blocks freed and 2 allocated, 4 fewer in all.
    const long lBlocksBefore = HeapBlocksInUse();
    target = source;
    EXPECT_EQ(Texts(target.strList1), (std::vector<std::string>{"new"}));
    EXPECT_EQ(Texts(target.strList2), (std::vector<std::string>{}));
    EXPECT_TRUE(SharesNoStrings(target, source));
    // Three old strings and their nodes went, one new string and its node came.
    EXPECT_EQ(HeapBlocksInUse(), lBlocksBefore - 6 + 2);
}

TEST(NyBwCadOptions, SelfAssignmentKeepsEverything)
{
    NyBwCadOptions options;
    AddTexts(options.strList1, {"a", "b"});
    options.iOpt5 = 9;
    // Going through a reference assigns the object to itself without the literal form that
    // compilers warn about. An assignment that emptied the target's lists before reading the
    // source would lose both texts here.
    NyBwCadOptions& alias = options;
    options = alias;
    EXPECT_EQ(Texts(options.strList1), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(options.iOpt5, 9);
}

TEST(NyBwCadOptions, ReservedBlockIsNotCopied)
{
    NyBwCadOptions source;
    // A non-zero pattern, because a fresh block holds zeros and copying zeros could not be
    // noticed.
    std::memset(source.reserved23, 0x5A, sizeof source.reserved23);
    NyBwCadOptions target;
    target = source;
    EXPECT_EQ(target.reserved23[0], 0);
    EXPECT_EQ(target.reserved23[123], 0);
}

TEST(NyBwCadOptions, OverlongTextIsCutAtItsField)
{
    NyBwCadOptions source;
    std::memset(source.szOpt15, 'q', sizeof source.szOpt15); // no terminator
    NyBwCadOptions target;
    target = source;
    EXPECT_STREQ(target.szOpt15, "qq");
    EXPECT_EQ(target.iOpt16, 0);
}

TEST(NyBwCadOptions, CopyFailingForMemoryThrowsAndLeaksNothing)
{
    NyBwCadOptions source;
    AddTexts(source.strList1, {"a", "b"});
    AddTexts(source.strList2, {"c"});
    const long lBlocksBefore = HeapBlocksInUse();
    // Three strings at two blocks each, the string and its node, make six allocations. Allowing 0
    // to 5 of them makes the copy fail once at each one; with 6 it would succeed.
    for (int allowed = 0; allowed < 6; ++allowed) {
        HeapFailure heap(allowed);
        EXPECT_TRUE(ThrowsMemError([&] { NyBwCadOptions copy(source); })) << allowed;
    }
    // Every half-made copy must have released what it had already allocated, including a string
    // whose node could not be had.
    EXPECT_EQ(HeapBlocksInUse(), lBlocksBefore);
    // The failed attempts must leave the source intact, so an ordinary copy works once the limit
    // is lifted.
    NyBwCadOptions copy(source);
    EXPECT_EQ(Texts(copy.strList2), (std::vector<std::string>{"c"}));
}

} // namespace
