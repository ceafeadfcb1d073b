// The module heap behind Allocate/Deallocate, with the tests' failure hook and block count.
#include "core/moduleheap.h"

#include <cstdlib>

#ifdef NY_HEAP_TEST_HOOKS
namespace {
int g_iAllocationsBeforeFailure = -1;
long g_lBlocksInUse = 0;
} // namespace

void SetHeapFailAfter(int count) { g_iAllocationsBeforeFailure = count < 0 ? -1 : count; }

long HeapBlocksInUse() { return g_lBlocksInUse; }
#endif

void* Allocate(Adesk::UInt32 size)
{
#ifdef NY_HEAP_TEST_HOOKS
    if (g_iAllocationsBeforeFailure == 0)
        return nullptr;
    if (g_iAllocationsBeforeFailure > 0)
        --g_iAllocationsBeforeFailure;
#endif
    // malloc(0) may give null, which callers would take for exhaustion.
    void* block = std::malloc(size ? size : 1);
#ifdef NY_HEAP_TEST_HOOKS
    if (block)
        ++g_lBlocksInUse;
#endif
    return block;
}

void Deallocate(void* block)
{
    if (!block)
        return;
#ifdef NY_HEAP_TEST_HOOKS
    --g_lBlocksInUse;
#endif
    std::free(block);
}
