// The module heap: exported Allocate/Deallocate, the "Mem Error" failure, and in the tests'
// build hooks that make the heap run out and count its blocks.
#pragma once
#include "core/nyexport.h"
#include "rx/adesk.h"

// A block of `size` bytes from the module heap, or null when the heap is exhausted.
NY_EXPORT void* Allocate(Adesk::UInt32 size);
// Releases a block from Allocate; null is ignored.
NY_EXPORT void Deallocate(void* block);

// Thrown (as a narrow text pointer) when a string or list cannot get memory.
[[noreturn]] inline void ThrowMemError() { throw "Mem Error"; }

#ifdef NY_HEAP_TEST_HOOKS
// Test hooks, only in the build of the module's code that the test programs link (never in the
// plug-in). Let the next `count` allocations succeed and fail every one after them; a negative
// count (the default) never fails.
void SetHeapFailAfter(int count);
// Number of blocks handed out and not yet released, for leak checks.
long HeapBlocksInUse();
#endif
