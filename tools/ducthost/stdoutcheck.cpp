// Standard output through a stream of our own over descriptor 1, its failures turned into the
// exit status.
#include "stdoutcheck.h"

#include <fcntl.h>
#include <unistd.h>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ext/stdio_sync_filebuf.h>
#include <iostream>

namespace {

int g_firstError = 0; // the system's reason for the first write that failed
bool g_closedAtStart = false;

ssize_t writeOut(void*, const char* data, std::size_t size)
{
    if (g_closedAtStart) {
        g_firstError = g_firstError != 0 ? g_firstError : EBADF;
        errno = EBADF;
        return -1;
    }
    std::size_t done = 0;
    while (done < size) {
        const ssize_t n = ::write(STDOUT_FILENO, data + done, size - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            const int error = n < 0 ? errno : EIO;
            g_firstError = g_firstError != 0 ? g_firstError : error;
            errno = error;
            return done > 0 ? static_cast<ssize_t>(done) : -1;
        }
        done += static_cast<std::size_t>(n);
    }
    return static_cast<ssize_t>(size);
}

} // namespace

void watchStandardOutput()
{
    if (::fcntl(STDOUT_FILENO, F_GETFD) < 0 && errno == EBADF) {
        g_closedAtStart = true;
        const int held = ::open("/dev/null", O_WRONLY);
        if (held >= 0 && held != STDOUT_FILENO) {
            ::dup2(held, STDOUT_FILENO);
            ::close(held);
        }
    }
    cookie_io_functions_t io{};
    io.write = writeOut;
    FILE* out = ::fopencookie(nullptr, "w", io);
    if (out == nullptr)
        return;
    // A terminal sees each line as it is written; anything else gets whole buffers.
    std::setvbuf(out, nullptr, ::isatty(STDOUT_FILENO) ? _IOLBF : _IOFBF, 1 << 16);
    std::fflush(stdout);
    stdout = out; // stdio's users (the command line's printer, flushes before direct writes)
    // Never destroyed: the standard streams flush through it as the process ends, after the
    // statics of this file are gone.
    static auto* const buffer = new __gnu_cxx::stdio_sync_filebuf<char>(out);
    std::cout.rdbuf(buffer);
}

int checkedExitStatus(int status)
{
    std::cout.flush();
    std::fflush(stdout);
    if (g_firstError == 0 && !g_closedAtStart && ::close(STDOUT_FILENO) != 0 && errno != EBADF)
        g_firstError = errno; // a write the system deferred can fail at the close
    if (g_firstError == 0)
        return status;
    if (g_firstError != EPIPE)
        std::cerr << "ducthost: standard output: " << std::strerror(g_firstError) << "\n";
    return 1;
}
