// Counts the process's heap allocations (malloc and everything built on it), for the benchmark
// rows that report allocations. Linking counting_allocator.cpp into a program switches it on.
#pragma once
#include <cstdint>

// Allocations (malloc, calloc, realloc of a new block, aligned forms) made so far by any thread.
std::uint64_t AllocationCount();
// Blocks released so far (free of a block, realloc to nothing).
std::uint64_t ReleaseCount();
