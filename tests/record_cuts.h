// Test helper: a filed record cut short just before each of its items in turn.
#pragma once
#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <vector>

#include "db/dbtaggedfiler.h"

// Calls `expectRejected` with every cut of `full`, first item first, under a trace naming the
// item, and stops at the first cut that leaves a failure, so that one fault is reported once.
// Answers how many items the record holds (0, with a failure, when it does not decode).
template <class ExpectRejected>
std::size_t ForEachCutBeforeAnItem(const std::vector<Adesk::UInt8>& full, ExpectRejected expectRejected)
{
    std::vector<HostFilerItem> items;
    if (const HostReadFailure split = hostDecodeTaggedRecord(full, items); split.failed()) {
        ADD_FAILURE() << split.placedText();
        return 0;
    }
    for (std::size_t i = 0; i < items.size(); ++i) {
        SCOPED_TRACE("cut before item " + std::to_string(i));
        expectRejected(std::vector<Adesk::UInt8>(full.begin(), full.begin() + static_cast<long>(items[i].offset)));
        if (::testing::Test::HasFailure())
            break;
    }
    return items.size();
}
