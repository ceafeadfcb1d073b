// Tests of NyTPtrDList and its iterator.
#include <gtest/gtest.h>

#include <vector>

#include "core/fitconnector.h"
#include "core/nylist.h"
#include "heap_failure.h"

namespace {

// Counts live instances so that tests can see which elements a list released.
struct Tracked {
    // Only this constructor counts up, so instances are handled by pointer: a copy would count
    // down without having counted up.
    explicit Tracked(int iId) : id(iId) { ++live; }
    ~Tracked() { --live; }
    int id;
    static int live;
};
// Shared by all tests and also counting the fixture's own elements, so tests compare it with a
// value taken beforehand instead of with 0.
int Tracked::live = 0;

// Advance steps first and then returns the element, so the loop starts without a separate first
// step. Null ends it, and Current must be null from then on.
std::vector<int> Walk(const NyTPtrDList<Tracked>& list)
{
    std::vector<int> ids;
    NyTPtrDListIterator<Tracked> it(list);
    while (Tracked* pElement = it.Advance())
        ids.push_back(pElement->id);
    EXPECT_EQ(it.Current(), nullptr);
    return ids;
}

// Checks every way of reading the list against the expected order of ids.
void ExpectContents(NyTPtrDList<Tracked>& list, const std::vector<int>& ids)
{
    ASSERT_EQ(list.Entries(), static_cast<int>(ids.size()));
    EXPECT_EQ(Walk(list), ids);
    for (int i = 0; i < list.Entries(); ++i)
        EXPECT_EQ(list[i]->id, ids[static_cast<std::size_t>(i)]);
    // The index just past the end and a negative one give null instead of reading outside the
    // list.
    EXPECT_EQ(list[list.Entries()], nullptr);
    EXPECT_EQ(list[-1], nullptr);
    if (ids.empty()) {
        EXPECT_EQ(list.First(), nullptr);
        EXPECT_EQ(list.Last(), nullptr);
    } else {
        EXPECT_EQ(list.First()->id, ids.front());
        EXPECT_EQ(list.Last()->id, ids.back());
    }
}

class NyListTest : public ::testing::Test {
protected:
    NyListTest() : a(1), b(2), c(3), d(4) {}

public:
    // Public because a test body, being a derived class, may not form &NyListTest::a for a
    // protected member. The list is declared after these elements and so destroyed before them.
    Tracked a, b, c, d;

protected:
    void InsertABC()
    {
        list.Insert(&a);
        list.Insert(&b);
        list.Insert(&c);
    }
    NyTPtrDList<Tracked> list;
};

TEST_F(NyListTest, NewListIsEmpty)
{
    ExpectContents(list, {});
    EXPECT_EQ(list[0], nullptr);
    NyTPtrDListIterator<Tracked> it(list);
    EXPECT_EQ(it.Current(), nullptr);
    EXPECT_EQ(it.Advance(), nullptr);
}

TEST_F(NyListTest, InsertAppendsInOrder)
{
    InsertABC();
    ExpectContents(list, {1, 2, 3});
    NyTPtrDListIterator<Tracked> it(list);
    EXPECT_EQ(it.Advance(), &a);
    EXPECT_EQ(it.Current(), &a);
    EXPECT_EQ(it.Advance(), &b);
    EXPECT_EQ(it.Advance(), &c);
    EXPECT_EQ(it.Advance(), nullptr);
}

TEST_F(NyListTest, RemoveByIndexAndByElement)
{
    struct Case {
        const char* name;
        int index; // removal by index when element is null
        Tracked NyListTest::*element;
        int removedId; // 0 when nothing is removed
        std::vector<int> left;
    };
    const Case cases[] = {
        {"first by index", 0, nullptr, 1, {2, 3}},
        {"middle by index", 1, nullptr, 2, {1, 3}},
        {"last by index", 2, nullptr, 3, {1, 2}},
        {"negative index", -1, nullptr, 0, {1, 2, 3}},
        {"index equal to count", 3, nullptr, 0, {1, 2, 3}},
        {"first by element", 0, &NyListTest::a, 1, {2, 3}},
        {"middle by element", 0, &NyListTest::b, 2, {1, 3}},
        {"last by element", 0, &NyListTest::c, 3, {1, 2}},
        {"element not held", 0, &NyListTest::d, 0, {1, 2, 3}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        list.Clear();
        InsertABC();
        Tracked* pRemoved = k.element ? list.Remove(&(this->*k.element)) : list.Remove(k.index);
        EXPECT_EQ(pRemoved ? pRemoved->id : 0, k.removedId);
        ExpectContents(list, k.left);
    }
}

// With a, b, a the ids left are 2, 1; taking the last match would leave 1, 2.
TEST_F(NyListTest, RemoveByElementTakesFirstMatchFromFront)
{
    list.Insert(&a);
    list.Insert(&b);
    list.Insert(&a);
    EXPECT_EQ(list.Remove(&a), &a);
    ExpectContents(list, {2, 1});
}

// The insert after emptying shows that both ends were reset.
TEST_F(NyListTest, RemovingOnlyElementEmptiesList)
{
    list.Insert(&a);
    EXPECT_EQ(list.Remove(0), &a);
    ExpectContents(list, {});
    list.Insert(&b);
    ExpectContents(list, {2});
}

// Index 3 equals the count, so it neither replaces nor appends.
TEST_F(NyListTest, SetPointerReplacesOnlyInRange)
{
    InsertABC();
    list.SetPointer(1, &d);
    ExpectContents(list, {1, 4, 3});
    list.SetPointer(3, &a);
    list.SetPointer(-1, &a);
    ExpectContents(list, {1, 4, 3});
}

// Assignment copies no nodes: the target keeps its own element 4.
TEST_F(NyListTest, AssignmentLeavesTargetUnchanged)
{
    InsertABC();
    NyTPtrDList<Tracked> other;
    other.Insert(&d);
    other = list;
    ExpectContents(other, {4});
    ExpectContents(list, {1, 2, 3});
}

TEST_F(NyListTest, ClearKeepsElementsAndReleasesNodes)
{
    const long lBlocksBefore = HeapBlocksInUse();
    InsertABC();
    // One heap block per node; the elements live in the fixture and add none.
    EXPECT_EQ(HeapBlocksInUse(), lBlocksBefore + 3);
    const int iLiveBefore = Tracked::live;
    list.Clear();
    ExpectContents(list, {});
    EXPECT_EQ(Tracked::live, iLiveBefore);
    EXPECT_EQ(HeapBlocksInUse(), lBlocksBefore);
}

// This call deletes the elements, so they must come from new. The null entry takes a node but adds
// nothing to the live count.
TEST_F(NyListTest, ClearAndDestroyReleasesNonNullElements)
{
    const int iLiveBefore = Tracked::live;
    list.Insert(new Tracked(10));
    list.Insert(nullptr);
    list.Insert(new Tracked(11));
    EXPECT_EQ(Tracked::live, iLiveBefore + 2);
    list.ClearAndDestroy();
    EXPECT_EQ(Tracked::live, iLiveBefore);
    ExpectContents(list, {});
}

// A stored null looks like the end of the list to the iterator, so the walk stops after 1 although
// Entries reports 3.
TEST_F(NyListTest, NullElementEndsAWalk)
{
    list.Insert(&a);
    list.Insert(nullptr);
    list.Insert(&c);
    EXPECT_EQ(list.Entries(), 3);
    EXPECT_EQ(Walk(list), std::vector<int>{1});
}

TEST_F(NyListTest, FailedInsertThrowsAndLeavesListAsItWas)
{
    InsertABC();
    {
        // Confined to the inner block, so the checks and the repeated insert after it can allocate
        // again.
        HeapFailure heap(0);
        EXPECT_TRUE(ThrowsMemError([&] { list.Insert(&d); }));
    }
    ExpectContents(list, {1, 2, 3});
    list.Insert(&d);
    ExpectContents(list, {1, 2, 3, 4});
}

// The list holds pointers to these local connectors and does not own them.
TEST(NyConnectorList, ExportedInstantiationHoldsConnectors)
{
    NyTPtrDList<NyFitConnector> connectors;
    NyFitConnector first;
    NyFitConnector second;
    first.code = 1;
    second.code = 2;
    connectors.Insert(&first);
    connectors.Insert(&second);
    NyTPtrDListIterator<NyFitConnector> it(connectors);
    EXPECT_EQ(it.Advance()->code, 1);
    EXPECT_EQ(it.Advance()->code, 2);
    EXPECT_EQ(it.Advance(), nullptr);
}

} // namespace
