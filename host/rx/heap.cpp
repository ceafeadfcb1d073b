// Raw memory for host objects; a test can make it run out (rx/hosttestcontrol.h).
#include "rx/heap.h"

#include <cstdint>
#include <cstdlib>
#include <mutex>
#include <new>
#include <pthread.h>
#include <sys/mman.h>
#include <sys/single_threaded.h>

#include "rx/hosttestcontrol.h"

namespace {

// Small blocks come from large regions of the host's own, in size classes of 16 bytes with a
// free list each: an open makes hundreds of thousands of objects and texts, and the kernel's
// faults on their pages cost it more than anything else, which large pages take away. Larger
// blocks, and every block in a build that checks memory, go to malloc.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kOwnRegions = false;
#else
constexpr bool kOwnRegions = true;
#endif
constexpr std::size_t kGrain = 16;                           // malloc's alignment
constexpr std::size_t kLargestSmall = std::size_t(16) << 10; // bytes of the largest small block
constexpr std::size_t kRegionBytes = std::size_t(32) << 20;  // address space taken at a time
constexpr std::size_t kClasses = kLargestSmall / kGrain + 1;

// Ahead of every block: its size class (0: from malloc). Sixteen bytes keep the block aligned.
struct alignas(kGrain) BlockHeader {
    std::size_t sizeClass;
};
static_assert(sizeof(BlockHeader) == kGrain, "the header keeps blocks aligned");

struct FreeBlock {
    FreeBlock* next;
};

class HostHeap {
public:
    // A process forked while another thread holds the lock (the body worker is one) would find it
    // held for good: the fork waits for it and both sides release it.
    HostHeap()
    {
        ::pthread_atfork([] { heapOfProcess()->m_lock.lock(); }, [] { heapOfProcess()->m_lock.unlock(); },
                         [] { heapOfProcess()->m_lock.unlock(); });
    }

    static HostHeap* heapOfProcess();

    void* allocate(std::size_t size)
    {
        if (!kOwnRegions || size == 0 || size > kLargestSmall)
            return fromMalloc(size);
        const std::size_t sizeClass = (size + kGrain - 1) / kGrain;
        Guard guard(m_lock);
        void* block = m_free[sizeClass];
        if (block != nullptr) {
            m_free[sizeClass] = static_cast<FreeBlock*>(block)->next;
        } else {
            block = carve(sizeof(BlockHeader) + sizeClass * kGrain);
            if (block == nullptr)
                return fromMalloc(size);
            static_cast<BlockHeader*>(block)->sizeClass = sizeClass;
            block = static_cast<BlockHeader*>(block) + 1;
        }
        return block;
    }

    void release(void* p)
    {
        if (p == nullptr)
            return;
        BlockHeader* header = static_cast<BlockHeader*>(p) - 1;
        const std::size_t sizeClass = header->sizeClass;
        if (sizeClass == 0) {
            std::free(header);
            return;
        }
        Guard guard(m_lock);
        auto* block = static_cast<FreeBlock*>(p);
        block->next = m_free[sizeClass];
        m_free[sizeClass] = block;
    }

private:
    // Takes the lock only once the process has a second thread.
    class Guard {
    public:
        explicit Guard(std::mutex& lock) : m_lock(__libc_single_threaded ? nullptr : &lock)
        {
            if (m_lock != nullptr)
                m_lock->lock();
        }
        ~Guard()
        {
            if (m_lock != nullptr)
                m_lock->unlock();
        }
        Guard(const Guard&) = delete;
        Guard& operator=(const Guard&) = delete;

    private:
        std::mutex* m_lock;
    };

    static void* fromMalloc(std::size_t size)
    {
        if (size > SIZE_MAX - sizeof(BlockHeader))
            return nullptr;
        auto* header = static_cast<BlockHeader*>(std::malloc(sizeof(BlockHeader) + size));
        if (header == nullptr)
            return nullptr;
        header->sizeClass = 0;
        return header + 1;
    }

    // The next `bytes` of the current region; a new region when it is used up (the rest of the
    // old one stays unused). Regions live as long as the process: their blocks are reused.
    void* carve(std::size_t bytes)
    {
        if (static_cast<std::size_t>(m_end - m_next) < bytes) {
            void* region = ::mmap(nullptr, kRegionBytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
            if (region == MAP_FAILED)
                return nullptr;
            // A hint: where the system gives no large pages the region works the same.
            ::madvise(region, kRegionBytes, MADV_HUGEPAGE);
            m_next = static_cast<char*>(region);
            m_end = m_next + kRegionBytes;
        }
        void* block = m_next;
        m_next += bytes;
        return block;
    }

    std::mutex m_lock;
    FreeBlock* m_free[kClasses] = {};
    char* m_next = nullptr;
    char* m_end = nullptr;
};

HostHeap* HostHeap::heapOfProcess()
{
    // Never destroyed: objects may be released after static destruction has begun.
    static HostHeap* heap = new HostHeap;
    return heap;
}

HostHeap& theHeap() { return *HostHeap::heapOfProcess(); }

} // namespace

void* hostHeapAllocate(std::size_t size) { return theHeap().allocate(size); }

void hostHeapRelease(void* p) { theHeap().release(p); }

void* AcHeapOperators::allocRawMem(std::size_t size)
{
    if (hostRawMemAllocationFails())
        return nullptr;
    return hostHeapAllocate(size);
}

void AcHeapOperators::freeRawMem(void* p) { hostHeapRelease(p); }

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
