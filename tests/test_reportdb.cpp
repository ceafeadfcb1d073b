// Tests of the report database interfaces and of CRegUtil copying.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "hostapi/regutil.h"
#include "hostapi/reportdb.h"
#include "slot_table.h"

namespace {

// Arguments handed to the slot calls. Snapshot() condenses them into a string, "report|1" at the
// start, so a call that changed the text or cleared the pointer would give a different one.
struct ReportArgs {
    std::string Snapshot() const { return std::string(text) + '|' + std::to_string(data != nullptr); }
    char text[32] = "report";
    // Points at the member above to be non-null from the start. Snapshot() tests it only against
    // null, so it does not matter that a copied ReportArgs still points into the original's text.
    void* data = text;
};

// Overrides Open alone, so calls to the other slots reach the defaults of the base. The three
// concrete classes answer 5, 6 and 7, which shows whose override ran.
class DataBase : public CBwDataBase {
public:
    int Open() override { return 5; }
};

class FittingWriter : public CFittingInfoBase {
public:
    int Open() override { return 6; }
};

class UtilityWriter : public CUtilityInfoBase {
public:
    int Open() override { return 7; }
};

TEST(ReportInterfaces, OnlyThePureSlotIsTheConcreteClasses)
{
    DataBase dataBase;
    FittingWriter fittings;
    UtilityWriter utilities;
    // Open holds index 0 in each of the three interfaces, which is why the tables below start at
    // 1.
    EXPECT_EQ(VtableIndex(&CBwDataBase::Open), 0);
    EXPECT_EQ(VtableIndex(&CFittingInfoBase::Open), 0);
    EXPECT_EQ(VtableIndex(&CUtilityInfoBase::Open), 0);
    // The calls go through base references, so they reach the override by virtual dispatch and not
    // by the object's static type.
    EXPECT_EQ(static_cast<CBwDataBase&>(dataBase).Open(), 5);
    EXPECT_EQ(static_cast<CFittingInfoBase&>(fittings).Open(), 6);
    EXPECT_EQ(static_cast<CUtilityInfoBase&>(utilities).Open(), 7);
}

TEST(ReportInterfaces, DataBaseDefaultsAnswerZero)
{
    // A row gives the expected table index, the member, the expected answer and the call, written
    // in terms of the target t and the arguments a. Indexes follow the declaration order of the
    // virtual functions, so inserting one in the interface shifts the rows after it.
    const std::vector<SlotCase<CBwDataBase, ReportArgs>> cases = {
        SLOT(1, (&CBwDataBase::GetDataPtr), 0, t.GetDataPtr(a.data)),
        SLOT(2, (&CBwDataBase::ClearData), 0, t.ClearData()),
        SLOT(3, (&CBwDataBase::Init), 0, t.Init("path")),
        SLOT(4, (&CBwDataBase::PrintTest), 0, t.PrintTest(a.text)),
        SLOT(5, (&CBwDataBase::SetDrawingName), 0, t.SetDrawingName("name", 1)),
        SLOT(6, (&CBwDataBase::ProcessReport), 0, t.ProcessReport("report", "out")),
        SLOT(7, (&CBwDataBase::GetAppDir), 0, t.GetAppDir(a.text)),
    };
    DataBase dataBase;
    RunSlotTable<CBwDataBase, ReportArgs>(dataBase, cases, 1, 0);
}

TEST(ReportInterfaces, FittingWriterDefaultsAnswerZero)
{
    const std::vector<SlotCase<CFittingInfoBase, ReportArgs>> cases = {
        SLOT(1, (&CFittingInfoBase::Init), 0, t.Init(nullptr)),
        SLOT(2, (&CFittingInfoBase::StartNewFitRecord), 0, t.StartNewFitRecord()),
        SLOT(3, (&CFittingInfoBase::SetFitDataAttribute), 0, t.SetFitDataAttribute("n", "v")),
        SLOT(4, (&CFittingInfoBase::SetInnerFitDataAttribute), 0, t.SetInnerFitDataAttribute("n", "v")),
        SLOT(5, (&CFittingInfoBase::SaveNewFitRecord), 0, t.SaveNewFitRecord()),
        SLOT(6, (&CFittingInfoBase::StartNewInnerFitRecord), 0, t.StartNewInnerFitRecord()),
        SLOT(7, (&CFittingInfoBase::SaveNewInnerFitRecord), 0, t.SaveNewInnerFitRecord()),
        SLOT(8, (&CFittingInfoBase::NumRecords), 0, t.NumRecords()),
    };
    FittingWriter writer;
    RunSlotTable<CFittingInfoBase, ReportArgs>(writer, cases, 1, 0);
}

TEST(ReportInterfaces, UtilityWriterDefaultsAnswerZero)
{
    const std::vector<SlotCase<CUtilityInfoBase, ReportArgs>> cases = {
        SLOT(1, (&CUtilityInfoBase::Init), 0, t.Init(nullptr)),
        SLOT(2, (&CUtilityInfoBase::StartNewUtilityRecord), 0, t.StartNewUtilityRecord()),
        SLOT(3, (&CUtilityInfoBase::SaveNewUtilityRecord), 0, t.SaveNewUtilityRecord()),
        SLOT(4, (&CUtilityInfoBase::NumRecords), 0, t.NumRecords()),
        SLOT(5, (&CUtilityInfoBase::SetUtilityDataAttribute), 0, t.SetUtilityDataAttribute("n", "v")),
        SLOT(6, (&CUtilityInfoBase::SetUtilityType), 0, t.SetUtilityType("type")),
        SLOT(7, (&CUtilityInfoBase::SetUtilityQuery), 0, t.SetUtilityQuery("query")),
        SLOT(8, (&CUtilityInfoBase::StartNewUtilityOpeningRecord), 0, t.StartNewUtilityOpeningRecord()),
        SLOT(9, (&CUtilityInfoBase::SetUtilityOpeningDataAttribute), 0, t.SetUtilityOpeningDataAttribute("n", "v")),
        SLOT(10, (&CUtilityInfoBase::SetUtilityOpeningQuery), 0, t.SetUtilityOpeningQuery("q")),
        SLOT(11, (&CUtilityInfoBase::SaveNewOpeningUtilityRecord), 0, t.SaveNewOpeningUtilityRecord()),
    };
    UtilityWriter writer;
    RunSlotTable<CUtilityInfoBase, ReportArgs>(writer, cases, 1, 0);
}

TEST(CRegUtil, CopiesOwnTheirTexts)
{
    CRegUtil source;
    // Sets texts at both ends of the numbering and on both sides of the flag, and leaves regText2
    // empty on purpose for the assignment check.
    source.regText1 = "first";
    source.regText28 = "twenty-eight";
    source.regFlag = 1;
    source.regText29 = "twenty-nine";
    source.regText31 = "last";

    CRegUtil copy(source);
    CRegUtil assigned;
    // The target starts with a text where the source has none. Assignment must replace it with the
    // empty text, so skipping empty fields would fail below.
    assigned.regText2 = "overwritten";
    // Comparing addresses shows that the assignment returns the target itself and not a copy.
    EXPECT_EQ(&(assigned = source), &assigned);
    // Both ways of copying have to pass the same checks, so they share one loop.
    for (CRegUtil* pReg : {&copy, &assigned}) {
        EXPECT_EQ(pReg->regText1 == "first", 1);
        EXPECT_EQ(pReg->regText2 == "", 1);
        EXPECT_EQ(pReg->regText28 == "twenty-eight", 1);
        EXPECT_EQ(pReg->regFlag, 1);
        EXPECT_EQ(pReg->regText29 == "twenty-nine", 1);
        EXPECT_EQ(pReg->regText31 == "last", 1);
        // Changes the copies only after their contents were checked. If they shared storage with
        // the source, the two comparisons after the loop would see "changed".
        pReg->regText1 = "changed";
        pReg->regText31 = "changed";
    }
    EXPECT_EQ(source.regText1 == "first", 1);
    EXPECT_EQ(source.regText31 == "last", 1);
}

} // namespace
