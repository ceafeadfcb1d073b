// Helper processes and whole sends and receives on the sockets to them.
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>
#include <cerrno>
#include <cstring>
#include <exception>
#include <cstdio>
#include "brep/brepchannel.h"

namespace hostbrep {
namespace {

bool g_runningApart = false;

} // namespace

bool runningApart() { return g_runningApart; }

pid_t startHelper(const std::function<void(int fd)>& serve, int& fd)
{
    int fds[2];
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, fds) != 0)
        return -1;
    std::fflush(nullptr);
    const pid_t child = ::fork();
    if (child < 0) {
        ::close(fds[0]);
        ::close(fds[1]);
        return -1;
    }
    if (child == 0) {
        g_runningApart = true;
        // The modeller can throw out of a destructor (an allocation past the helper's memory
        // bound): the helper ends without a word, and its parent reports what it was doing.
        std::set_terminate([] { ::_exit(70); });
        ::close(fds[0]);
        serve(fds[1]);
        ::_exit(0);
    }
    ::close(fds[1]);
    fd = fds[0];
    return child;
}

int endHelper(pid_t pid, bool stop)
{
    if (pid <= 0)
        return -1;
    if (stop)
        ::kill(pid, SIGKILL);
    int status = 0;
    pid_t done;
    // A signal can interrupt the wait; giving up then would leave the ended child as a zombie.
    do {
        done = ::waitpid(pid, &status, 0);
    } while (done < 0 && errno == EINTR);
    return done == pid ? status : -1;
}

namespace {

// Moves all `size` bytes with `move` (send or receive), which may move fewer at a time.
template <typename Byte, typename Move>
HostResult moveAll(Byte* at, std::size_t size, Move move)
{
    while (size > 0) {
        const ssize_t n = move(at, size);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return hostFailure(Acad::eFileAccessErr, std::strerror(errno));
        if (n == 0)
            return hostFailure(Acad::eFileAccessErr, "the other end has gone");
        at += n;
        size -= static_cast<std::size_t>(n);
    }
    return HostResult();
}

} // namespace

HostResult sendAll(int fd, const void* data, std::size_t size)
{
    return moveAll(static_cast<const char*>(data), size,
                   [fd](const char* at, std::size_t left) { return ::send(fd, at, left, MSG_NOSIGNAL); });
}

HostResult receiveAll(int fd, void* data, std::size_t size)
{
    return moveAll(static_cast<char*>(data), size,
                   [fd](char* at, std::size_t left) { return ::recv(fd, at, left, 0); });
}

bool awaitReadable(int fd, std::chrono::steady_clock::time_point deadline)
{
    for (;;) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0)
            return false;
        pollfd p{fd, POLLIN, 0};
        const int ready = ::poll(&p, 1, static_cast<int>(left.count()));
        if (ready < 0 && errno == EINTR)
            continue;
        return ready > 0;
    }
}

} // namespace hostbrep
