// The threads the modeller may use: the cores, bounded by the address space left for them.
#include <sys/resource.h>
#include <algorithm>
#include <cstdio>
#include <system_error>
#include <thread>
#include "brep/brepchannel.h"
#include "brep/brepthreads.h"

namespace hostbrep {
namespace {

// What a thread takes of the address space: its stack and the arena the allocator gives a
// thread that allocates (64 MiB reserved), with room to spare.
constexpr unsigned long long kThreadAddressBytes = 80ull << 20;

// The address space the process maps now (the first figure of /proc/self/statm, in pages).
unsigned long long mappedBytes()
{
    std::FILE* statm = std::fopen("/proc/self/statm", "re");
    if (statm == nullptr)
        return 0;
    unsigned long long pages = 0;
    const bool read = std::fscanf(statm, "%llu", &pages) == 1;
    std::fclose(statm);
    return read ? pages * 4096ull : 0;
}

unsigned decideThreads()
{
    unsigned threads = std::max(1u, std::thread::hardware_concurrency());
    rlimit limit{};
    if (::getrlimit(RLIMIT_AS, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY) {
        const unsigned long long mapped = mappedBytes();
        const unsigned long long left = limit.rlim_cur > mapped ? limit.rlim_cur - mapped : 0;
        threads = static_cast<unsigned>(std::min<unsigned long long>(threads, left / kThreadAddressBytes));
    }
    if (threads < 2)
        return 1;
    try {
        std::thread([] {}).join();
    } catch (const std::system_error&) {
        return 1;
    }
    return threads;
}

} // namespace

unsigned modellerThreads()
{
    if (runningApart())
        return 1;
    static const unsigned threads = decideThreads();
    return threads;
}

} // namespace hostbrep
