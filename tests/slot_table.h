// Test helper: tables over the virtual slots of an exported interface. Each row names the
// slot the operation must occupy, calls it through a base-class reference and checks the
// default answer and that the arguments were left alone.
#pragma once
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <type_traits>
#include <vector>

// The vtable index of a virtual member function, read from the member-pointer representation
// of the Itanium C++ ABI (offset into the vtable plus one, in the first word).
template <class MemberFunction>
std::ptrdiff_t VtableIndex(MemberFunction pmf)
{
    static_assert(sizeof(MemberFunction) == 2 * sizeof(std::uintptr_t), "Itanium member pointer");
    std::uintptr_t words[2];
    std::memcpy(words, &pmf, sizeof words);
    if ((words[0] & 1u) == 0)
        return -1; // not a virtual function
    return static_cast<std::ptrdiff_t>((words[0] - 1) / sizeof(void*));
}

template <class T>
double Answer(T value)
{
    if constexpr (std::is_pointer<T>::value)
        return value ? 1.0 : 0.0;
    else
        return static_cast<double>(value);
}

template <class Base, class Args>
struct SlotCase {
    int slot;
    const char* call;
    std::ptrdiff_t vtableIndex;
    double expected;
    std::function<double(Base&, Args&)> invoke;
};

#define SLOT(slot, pmf, expected, call)                                                                                \
    {                                                                                                                  \
        slot, #call, VtableIndex pmf, expected, [](auto&t, auto&a) {                                                   \
            (void)a;                                                                                                   \
            return Answer(call);                                                                                       \
        }                                                                                                              \
    }
#define VOID_SLOT(slot, pmf, call)                                                                                     \
    {                                                                                                                  \
        slot, #call, VtableIndex pmf, 0.0, [](auto&t, auto&a) {                                                        \
            (void)a;                                                                                                   \
            call;                                                                                                      \
            return 0.0;                                                                                                \
        }                                                                                                              \
    }
// An operation whose default writes `text` into the first string argument; the string is put
// back afterwards so that every other argument can still be checked as untouched.
#define TEXT_SLOT(slot, pmf, call, text)                                                                               \
    {                                                                                                                  \
        slot, #call, VtableIndex pmf, 1.0, [](auto&t, auto&a) {                                                        \
            call;                                                                                                      \
            const bool bWritten = a.s[0] == text;                                                                      \
            a.s[0] = a.kFirstText;                                                                                     \
            return bWritten ? 1.0 : 0.0;                                                                               \
        }                                                                                                              \
    }

// Runs every row against `target`: slots numbered 0..n-1 without gaps (`firstSlot` is where
// the table starts), vtable index = slot + `indexShift`, the default answer, arguments unchanged.
template <class Base, class Args>
void RunSlotTable(Base& target, const std::vector<SlotCase<Base, Args>>& cases, int firstSlot, int indexShift)
{
    int expectedSlot = firstSlot;
    for (const auto& row : cases) {
        SCOPED_TRACE(std::string("slot ") + std::to_string(row.slot) + ": " + row.call);
        EXPECT_EQ(row.slot, expectedSlot++) << "table rows out of order";
        EXPECT_EQ(row.vtableIndex, row.slot + indexShift) << "operation sits in the wrong slot";
        Args args;
        const std::string before = args.Snapshot();
        EXPECT_EQ(row.invoke(target, args), row.expected);
        EXPECT_EQ(args.Snapshot(), before) << "a default body changed its arguments";
    }
}
