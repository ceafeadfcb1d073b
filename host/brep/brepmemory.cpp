// The bound on the memory of work on a body from outside: a limit of address space set for the
// time the work runs.
#include <fcntl.h>
#include <unistd.h>
#include <cstdlib>
#include "brep/brepmemory.h"

namespace hostbrep {
namespace {

#if defined(__SANITIZE_ADDRESS__)
#define HOSTBREP_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define HOSTBREP_ADDRESS_SANITIZER 1
#endif
#endif

#ifndef HOSTBREP_ADDRESS_SANITIZER
// The process's address space and resident memory in bytes (the first two figures of
// /proc/self/statm, in pages). The file stays open, so that a drawing of many bodies does not open
// it once per body. It names the process that opened it: a helper process opens its own.
bool processMemory(rlim_t& size, std::size_t& resident)
{
    static int fd = -1;
    static pid_t opener = -1;
    if (opener != ::getpid()) {
        if (fd >= 0)
            ::close(fd);
        fd = ::open("/proc/self/statm", O_RDONLY | O_CLOEXEC);
        opener = ::getpid();
    }
    char text[128];
    const ssize_t n = fd < 0 ? -1 : ::pread(fd, text, sizeof text - 1, 0);
    if (n <= 0)
        return false;
    text[n] = '\0';
    char* sizeEnd = nullptr;
    const unsigned long long sizePages = std::strtoull(text, &sizeEnd, 10);
    char* residentEnd = nullptr;
    const unsigned long long residentPages = std::strtoull(sizeEnd, &residentEnd, 10);
    if (sizeEnd == text || residentEnd == sizeEnd)
        return false;
    const unsigned long long page = static_cast<unsigned long long>(::sysconf(_SC_PAGESIZE));
    size = static_cast<rlim_t>(sizePages * page);
    resident = static_cast<std::size_t>(residentPages * page);
    return true;
}

constexpr std::size_t kMiB = std::size_t(1) << 20;
#endif

// The block bytes of the innermost ModellerMemoryLimit in force (0: none), and the resident
// ceiling of the innermost WholeProcessBound (0: none).
std::size_t g_boundBytes = 0;
std::size_t g_residentCeiling = 0;

} // namespace

ModellerMemoryLimit::ModellerMemoryLimit(std::size_t blockBytes) : m_savedBytes(g_boundBytes)
{
    g_boundBytes = blockBytes > 0 ? blockBytes : 1;
#ifndef HOSTBREP_ADDRESS_SANITIZER
    rlim_t now = 0;
    std::size_t resident = 0;
    if (!processMemory(now, resident) || ::getrlimit(RLIMIT_AS, &m_saved) != 0)
        return;
    const rlim_t allowance = static_cast<rlim_t>(4 * blockBytes) + (rlim_t(64) << 20);
    rlimit limited = m_saved;
    limited.rlim_cur = now + allowance;
    if (m_saved.rlim_cur != RLIM_INFINITY && m_saved.rlim_cur < limited.rlim_cur)
        return;
    m_set = ::setrlimit(RLIMIT_AS, &limited) == 0;
#else
    (void)blockBytes;
#endif
}

ModellerMemoryLimit::~ModellerMemoryLimit()
{
    g_boundBytes = m_savedBytes;
    if (m_set)
        ::setrlimit(RLIMIT_AS, &m_saved);
}

WholeProcessBound::WholeProcessBound() : m_savedCeiling(g_residentCeiling)
{
#ifndef HOSTBREP_ADDRESS_SANITIZER
    rlim_t now = 0;
    std::size_t resident = 0;
    if (g_boundBytes == 0 || !processMemory(now, resident) || ::getrlimit(RLIMIT_AS, &m_saved) != 0)
        return;
    // Resident pages grow no faster than the address space but for pages mapped already (the
    // modeller's code, freed heap), for which 8 MiB are kept aside.
    const std::size_t allowance = 4 * g_boundBytes + 56 * kMiB;
    std::size_t growth = 4 * g_boundBytes + 16 * kMiB;
    if (allowance > resident && allowance - resident > growth)
        growth = allowance - resident;
    rlimit limited = m_saved;
    limited.rlim_cur = now + static_cast<rlim_t>(growth);
    if (m_saved.rlim_cur == RLIM_INFINITY || limited.rlim_cur < m_saved.rlim_cur)
        m_set = ::setrlimit(RLIMIT_AS, &limited) == 0;
    g_residentCeiling = resident + growth - 8 * kMiB;
#endif
}

WholeProcessBound::~WholeProcessBound()
{
    g_residentCeiling = m_savedCeiling;
    if (m_set)
        ::setrlimit(RLIMIT_AS, &m_saved);
}

bool residentPastCeiling()
{
#ifndef HOSTBREP_ADDRESS_SANITIZER
    rlim_t size = 0;
    std::size_t resident = 0;
    return g_residentCeiling != 0 && processMemory(size, resident) && resident > g_residentCeiling;
#else
    return false;
#endif
}

} // namespace hostbrep
