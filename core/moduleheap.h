// The module heap: exported Allocate/Deallocate, the "Mem Error" failure, and a test hook that
// makes the heap run out.
#pragma once
#include "core/nyexport.h"
#include "rx/adesk.h"

// A block of `size` bytes from the module heap, or null when the heap is exhausted.
NY_EXPORT void* Allocate(Adesk::UInt32 size);
// Releases a block from Allocate; null is ignored.
NY_EXPORT void Deallocate(void* block);

// Thrown (as a narrow text pointer) when a string or list cannot get memory.
[[noreturn]] inline void ThrowMemError()
{
    throw "Mem Error";
}

// Test hook: let the next `count` allocations succeed and fail every one after them.
// A negative count (the default) never fails.
NY_EXPORT void SetHeapFailAfter(int count);
// Number of blocks handed out and not yet released, for leak checks in tests.
NY_EXPORT long HeapBlocksInUse();
