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
// The process's address space in pages (the first figure of /proc/self/statm). The file stays
// open, so that a drawing of many bodies does not open it once per body. It names the process
// that opened it: a helper process opens its own.
bool addressSpacePages(std::size_t& pages)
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
    char* end = nullptr;
    const unsigned long long value = std::strtoull(text, &end, 10);
    if (end == text)
        return false;
    pages = static_cast<std::size_t>(value);
    return true;
}
#endif

} // namespace

ModellerMemoryLimit::ModellerMemoryLimit(std::size_t blockBytes)
{
#ifndef HOSTBREP_ADDRESS_SANITIZER
    std::size_t pages = 0;
    if (!addressSpacePages(pages) || ::getrlimit(RLIMIT_AS, &m_saved) != 0)
        return;
    const rlim_t now = static_cast<rlim_t>(pages) * static_cast<rlim_t>(::sysconf(_SC_PAGESIZE));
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
    if (m_set)
        ::setrlimit(RLIMIT_AS, &m_saved);
}

} // namespace hostbrep
