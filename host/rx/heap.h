// Raw memory for host objects: plug-ins create their objects in it through creation functions.
#pragma once
#include <cstddef>

class AcHeapOperators {
public:
    static void* operator new(std::size_t size);
    static void operator delete(void* p);
    static void* operator new[](std::size_t size);
    static void operator delete[](void* p);
    static void* operator new(std::size_t, void* place) { return place; }
    static void operator delete(void*, void*) {}

    // Null when memory is exhausted (or when a test made the host heap fail).
    static void* allocRawMem(std::size_t size);
    static void freeRawMem(void* p);
};

// The heap behind allocRawMem, for the host's own blocks that the tests' raw-memory failures must
// not count (an object's database record, say). Null when memory is exhausted; release with
// hostHeapRelease.
void* hostHeapAllocate(std::size_t size);
void hostHeapRelease(void* p);
