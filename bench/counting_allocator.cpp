// The counting allocator: the C allocator's entry points defined here, counting and then
// passing on to glibc's own. operator new and every library's malloc come through them.
#include "bench/counting_allocator.h"

#include <atomic>
#include <cstddef>

extern "C" {
// The definitions below must forward to these glibc names; calling malloc from inside malloc would
// recurse without end.
void* __libc_malloc(std::size_t size);
void* __libc_calloc(std::size_t count, std::size_t size);
void* __libc_realloc(void* p, std::size_t size);
void* __libc_memalign(std::size_t alignment, std::size_t size);
void __libc_free(void* p);
}

namespace {
// Both start from constant initialisation, so allocations made before dynamic initialisers run are
// counted too. Relaxed order is enough because the counters guard no other data.
std::atomic<std::uint64_t> g_allocations{0};
std::atomic<std::uint64_t> g_releases{0};
void counted() { g_allocations.fetch_add(1, std::memory_order_relaxed); }
} // namespace

std::uint64_t AllocationCount() { return g_allocations.load(std::memory_order_relaxed); }
std::uint64_t ReleaseCount() { return g_releases.load(std::memory_order_relaxed); }

extern "C" {
void* malloc(std::size_t size)
{
    counted();
    return __libc_malloc(size);
}

void* calloc(std::size_t count, std::size_t size)
{
    counted();
    return __libc_calloc(count, size);
}

// Resizing a live block changes neither counter, even if the block moves: growing one from 64 to
// 128 bytes counts nothing. Only a null pointer counts as an allocation, and only size 0 on a live
// block as a release.
void* realloc(void* p, std::size_t size)
{
    if (p == nullptr)
        counted();
    else if (size == 0)
        g_releases.fetch_add(1, std::memory_order_relaxed);
    return __libc_realloc(p, size);
}

void free(void* p)
{
    if (p != nullptr)
        g_releases.fetch_add(1, std::memory_order_relaxed);
    __libc_free(p);
}

void* memalign(std::size_t alignment, std::size_t size)
{
    counted();
    return __libc_memalign(alignment, size);
}

void* aligned_alloc(std::size_t alignment, std::size_t size)
{
    counted();
    return __libc_memalign(alignment, size);
}

int posix_memalign(void** out, std::size_t alignment, std::size_t size)
{
    counted();
    void* p = __libc_memalign(alignment, size);
    if (p == nullptr)
        return 12; // ENOMEM
    *out = p;
    return 0;
}
}
