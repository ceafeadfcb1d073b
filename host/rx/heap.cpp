// Raw memory for host objects; a test can make it run out (rx/hosttestcontrol.h).
#include "rx/heap.h"

#include <cstdlib>
#include <new>

#include "rx/hosttestcontrol.h"

void* AcHeapOperators::allocRawMem(std::size_t size)
{
    if (hostRawMemAllocationFails())
        return nullptr;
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
