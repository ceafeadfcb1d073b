// The modeller's reader tried on a body block in a helper process before this process reads it.
// The reader takes the bytes on trust: on some forged blocks that carry a matching checksum it
// recurses until the stack overflows (trimmed surfaces whose bounds never settle), which nothing
// in the process can stop. One helper serves every block, so that a block costs a second read
// and a round trip through a socket rather than a process of its own.
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include "brep/brepapart.h"

namespace hostbrep {
namespace {

// A block the reader has not finished in this time is refused: reading the largest legitimate
// body takes a fraction of it.
constexpr int kProbeMilliseconds = 5000;

bool sendAll(int fd, const char* data, std::size_t size)
{
    while (size > 0) {
        const ssize_t n = ::send(fd, data, size, MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        data += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

bool receiveAll(int fd, char* data, std::size_t size)
{
    while (size > 0) {
        const ssize_t n = ::recv(fd, data, size, 0);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        data += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

[[noreturn]] void serve(int fd)
{
    for (;;) {
        std::uint64_t size = 0;
        if (!receiveAll(fd, reinterpret_cast<char*>(&size), sizeof size))
            ::_exit(0);   // the process that started the helper has gone
        std::vector<char> bytes;
        try {
            bytes.resize(static_cast<std::size_t>(size));
        } catch (...) {
            ::_exit(1);
        }
        if (!receiveAll(fd, bytes.data(), bytes.size()))
            ::_exit(0);
        TopoDS_Shape shape;
        const char answer = shapeFromBytes(bytes, shape) ? '1' : '0';
        if (!sendAll(fd, &answer, 1))
            ::_exit(0);
    }
}

class ReadProbe {
public:
    ReadProbe() = default;
    ReadProbe(const ReadProbe&) = delete;
    ReadProbe& operator=(const ReadProbe&) = delete;
    ~ReadProbe() { stop(); }

    ProbeOutcome tryRead(const std::vector<char>& bytes)
    {
        if (m_fd < 0 && !start())
            return ProbeOutcome::kNoHelper;
        const std::uint64_t size = bytes.size();
        char answer = 0;
        if (!sendAll(m_fd, reinterpret_cast<const char*>(&size), sizeof size) ||
            !sendAll(m_fd, bytes.data(), bytes.size()) || !awaitAnswer(answer)) {
            stop();   // it died on the block or ran out of time; the next block starts another
            return ProbeOutcome::kFails;
        }
        return answer == '1' ? ProbeOutcome::kReads : ProbeOutcome::kFails;
    }

private:
    bool start()
    {
        int fds[2];
        if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, fds) != 0)
            return false;
        std::fflush(nullptr);
        const pid_t child = ::fork();
        if (child < 0) {
            ::close(fds[0]);
            ::close(fds[1]);
            return false;
        }
        if (child == 0) {
            ::close(fds[0]);
            serve(fds[1]);
        }
        ::close(fds[1]);
        m_fd = fds[0];
        m_pid = child;
        return true;
    }

    bool awaitAnswer(char& answer)
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kProbeMilliseconds);
        for (;;) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
            if (left.count() <= 0)
                return false;
            pollfd p{m_fd, POLLIN, 0};
            const int ready = ::poll(&p, 1, static_cast<int>(left.count()));
            if (ready < 0 && errno == EINTR)
                continue;
            return ready > 0 && receiveAll(m_fd, &answer, 1);
        }
    }

    void stop()
    {
        if (m_fd >= 0)
            ::close(m_fd);
        if (m_pid > 0) {
            ::kill(m_pid, SIGKILL);
            int status = 0;
            while (::waitpid(m_pid, &status, 0) < 0 && errno == EINTR) {
            }
        }
        m_fd = -1;
        m_pid = -1;
    }

    int m_fd = -1;
    pid_t m_pid = -1;
};

} // namespace

ProbeOutcome probeRead(const std::vector<char>& bytes)
{
    static ReadProbe probe;
    return probe.tryRead(bytes);
}

} // namespace hostbrep
