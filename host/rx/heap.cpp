// Raw memory for host objects, with a test hook that makes it run out.
#include "rx/heap.h"

#include <cstdlib>
#include <new>

// Wraps malloc and free for host objects, with a countdown shared by all allocations: negative is
// off, zero fails every request until it is set again. allocRawMem reports failure as null, and
// operator new turns that into bad_alloc.
static int g_iFailAfter = -1;

void hostSetRawMemFailAfter(int n) { g_iFailAfter = n; }

void* AcHeapOperators::allocRawMem(std::size_t size)
{
    if (g_iFailAfter == 0)
        return nullptr;
    if (g_iFailAfter > 0)
        --g_iFailAfter;
    // malloc(0) may return null, which callers would read as exhausted memory.
    return std::malloc(size == 0 ? 1 : size);
}

void AcHeapOperators::freeRawMem(void* p) { std::free(p); }

void* AcHeapOperators::operator new(std::size_t size)
{
    void* p = allocRawMem(size);
    if (p == nullptr)
        throw std::bad_alloc();
    return p;
}

void AcHeapOperators::operator delete(void* p) { freeRawMem(p); }
void* AcHeapOperators::operator new[](std::size_t size) { return operator new(size); }
void AcHeapOperators::operator delete[](void* p) { freeRawMem(p); }
