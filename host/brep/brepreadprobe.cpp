// The modeller's reader tried on a body block in a helper process before this process reads it.
// The reader takes the bytes on trust: on some forged blocks that carry a matching checksum it
// recurses until the stack overflows (trimmed surfaces whose bounds never settle), which nothing
// in the process can stop. One helper serves every block, so that a block costs a second read
// and a round trip through a socket rather than a process of its own.
#include <unistd.h>
#include <chrono>
#include <cstdint>
#include "brep/brepapart.h"
#include "brep/brepchannel.h"

namespace hostbrep {
namespace {

// A block the reader has not finished in this time is refused: reading the largest legitimate
// body takes a fraction of it.
constexpr std::chrono::seconds kProbeTime(5);

[[noreturn]] void serve(int fd)
{
    for (;;) {
        std::uint64_t size = 0;
        if (!receiveAll(fd, &size, sizeof size))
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
        if (!sendAll(m_fd, &size, sizeof size) || !sendAll(m_fd, bytes.data(), bytes.size()) ||
            !awaitReadable(m_fd, std::chrono::steady_clock::now() + kProbeTime) || !receiveAll(m_fd, &answer, 1)) {
            stop();   // it died on the block or ran out of time; the next block starts another
            return ProbeOutcome::kFails;
        }
        return answer == '1' ? ProbeOutcome::kReads : ProbeOutcome::kFails;
    }

private:
    bool start()
    {
        m_pid = startHelper(serve, m_fd);
        return m_pid > 0;
    }

    void stop()
    {
        if (m_fd >= 0)
            ::close(m_fd);
        endHelper(m_pid, true);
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
