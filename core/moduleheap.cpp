// The module heap behind Allocate/Deallocate, with its failure hook.
#include "core/moduleheap.h"

#include <cstdlib>

namespace {
int g_iAllocationsBeforeFailure = -1;
long g_lBlocksInUse = 0;
} // namespace

void* Allocate(Adesk::UInt32 size)
{
    if (g_iAllocationsBeforeFailure == 0)
        return nullptr;
    if (g_iAllocationsBeforeFailure > 0)
        --g_iAllocationsBeforeFailure;
    // malloc(0) may give null, which callers would take for exhaustion.
    void* block = std::malloc(size ? size : 1);
    if (block)
        ++g_lBlocksInUse;
    return block;
}

void Deallocate(void* block)
{
    if (!block)
        return;
    --g_lBlocksInUse;
    std::free(block);
}

void SetHeapFailAfter(int count)
{
    g_iAllocationsBeforeFailure = count < 0 ? -1 : count;
}

long HeapBlocksInUse()
{
    return g_lBlocksInUse;
}
