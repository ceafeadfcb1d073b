// Child processes for modelling steps on bodies from outside: the child runs the step and sends
// its answer; the parent receives it and stops the child at the time limit.
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstring>
#include "brep/brepapart.h"
#include "brep/brepbudget.h"
#include "brep/brepchannel.h"

namespace hostbrep {
namespace {

// The result's code, its detail's length, its detail, then the payload.
struct ResultHeader {
    std::int32_t code = 0;
    std::uint32_t detailSize = 0;
};

// Runs the work and sends what it answered; the exit status says whether it returned.
[[noreturn]] void childMain(int fd, const std::function<HostResult(std::string&)>& work)
{
    int code = 2;
    try {
        std::string payload;
        const HostResult result = work(payload);
        ResultHeader header;
        header.code = static_cast<std::int32_t>(result.code);
        header.detailSize = static_cast<std::uint32_t>(result.detail.size());
        code = sendAll(fd, &header, sizeof header).ok() && sendAll(fd, result.detail.data(), header.detailSize).ok() &&
                       sendAll(fd, payload.data(), payload.size()).ok()
                   ? 0
                   : 3;
    } catch (...) {
    }
    ::_exit(code);
}

// Receives the child's answer until it closes its end or the deadline passes.
bool receiveUntilClosed(int fd, std::chrono::steady_clock::time_point deadline, std::string& answer)
{
    char buffer[1 << 16];
    for (;;) {
        if (!awaitReadable(fd, deadline))
            return false;
        const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return true; // closed: the child has finished (or died)
        answer.append(buffer, static_cast<std::size_t>(n));
    }
}

// The child's answer taken apart; false when it is not a whole one.
bool takeAnswer(std::string received, ApartAnswer& answer)
{
    ResultHeader header;
    if (received.size() < sizeof header)
        return false;
    std::memcpy(&header, received.data(), sizeof header);
    if (received.size() - sizeof header < header.detailSize)
        return false;
    answer.result.code = static_cast<Acad::ErrorStatus>(header.code);
    answer.result.detail = received.substr(sizeof header, header.detailSize);
    answer.payload = std::move(received);
    answer.payload.erase(0, sizeof header + header.detailSize);
    return true;
}

} // namespace

ApartAnswer runApart(unsigned seconds, const std::function<HostResult(std::string& payload)>& work, ApartTime time)
{
    ApartAnswer answer;
    // Work that finishes costs the budget nothing; work stopped at its limit costs all of it.
    const std::chrono::milliseconds allowance = time == ApartTime::kOwnLimit
                                                    ? std::chrono::milliseconds(std::chrono::seconds(seconds))
                                                    : runawayAllowance(std::chrono::seconds(seconds));
    if (allowance.count() == 0) {
        answer.ended = ApartOutcome::kOutOfTime;
        return answer;
    }
    int fd = -1;
    const pid_t child = startHelper([&](int childFd) { childMain(childFd, work); }, fd);
    if (child < 0)
        return answer;
    std::string received;
    const bool finished = receiveUntilClosed(fd, std::chrono::steady_clock::now() + allowance, received);
    ::close(fd);
    if (!finished) {
        endHelper(child, true);
        spendRunaway(allowance);
        answer.ended = ApartOutcome::kOutOfTime;
        return answer;
    }
    const int status = endHelper(child, false); // it has closed its end: it is ending
    const bool returned = status >= 0 && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    if (!returned || !takeAnswer(std::move(received), answer))
        return ApartAnswer{ApartOutcome::kCrashed, HostResult(), std::string()};
    answer.ended = ApartOutcome::kDone;
    return answer;
}

} // namespace hostbrep
