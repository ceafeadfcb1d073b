// The host's raw memory: blocks of every size class and beyond it, apart and aligned, reused once
// released, and a request no block can hold refused.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <utility>
#include <vector>

#include "rx/heap.h"

namespace {

TEST(RxHeap, BlocksOfEverySizeAreAlignedWritableAndApart)
{
    const std::size_t sizes[] = {0, 1, 15, 16, 17, 48, 4000, 6472, 16384, 16385, std::size_t(1) << 20};
    std::vector<std::pair<unsigned char*, std::size_t>> blocks;
    for (int round = 0; round < 3; ++round)
        for (std::size_t size : sizes) {
            auto* p = static_cast<unsigned char*>(AcHeapOperators::allocRawMem(size));
            ASSERT_NE(p, nullptr) << size;
            EXPECT_EQ(reinterpret_cast<std::uintptr_t>(p) % 16, 0u) << size;
            std::memset(p, 0xA5, size);
            blocks.emplace_back(p, size);
        }
    std::sort(blocks.begin(), blocks.end());
    for (std::size_t i = 1; i < blocks.size(); ++i)
        EXPECT_LE(blocks[i - 1].first + blocks[i - 1].second, blocks[i].first) << i;
    for (const auto& [p, size] : blocks) {
        EXPECT_TRUE(std::all_of(p, p + size, [](unsigned char c) { return c == 0xA5; })) << size;
        AcHeapOperators::freeRawMem(p);
    }
}

TEST(RxHeap, ReleasedBlocksServeLaterRequestsAndNullIsIgnored)
{
    AcHeapOperators::freeRawMem(nullptr);
    std::vector<void*> first;
    for (int i = 0; i < 1000; ++i)
        first.push_back(hostHeapAllocate(100));
    for (void* p : first)
        hostHeapRelease(p);
    std::vector<void*> second;
    for (int i = 0; i < 1000; ++i) {
        second.push_back(hostHeapAllocate(100));
        ASSERT_NE(second.back(), nullptr);
        std::memset(second.back(), i & 0xFF, 100);
    }
    for (int i = 0; i < 1000; ++i)
        EXPECT_EQ(static_cast<unsigned char*>(second[i])[99], i & 0xFF) << i;
    for (void* p : second)
        hostHeapRelease(p);
}

TEST(RxHeap, ARequestPastWhatMemoryCanHoldIsRefused)
{
    // Sizes that a block's header would wrap around to a small block.
    for (std::size_t size : {SIZE_MAX, SIZE_MAX - 8, SIZE_MAX - 15})
        EXPECT_EQ(AcHeapOperators::allocRawMem(size), nullptr) << size;
}

} // namespace
