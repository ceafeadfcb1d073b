// Child processes for modelling steps on bodies from outside: the child runs the step and sends
// its answer; the parent receives it and stops the child at the time limit.
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>
#include <cerrno>
#include <chrono>
#include "brep/brepapart.h"
#include "brep/brepbudget.h"
#include "brep/brepchannel.h"

namespace hostbrep {
namespace {

// Runs the work and sends what it answered; the exit status says whether it returned.
[[noreturn]] void childMain(int fd, const std::function<void(std::string&)>& work)
{
    int code = 2;
    try {
        std::string answer;
        work(answer);
        code = sendAll(fd, answer.data(), answer.size()) ? 0 : 3;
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

} // namespace

ApartOutcome runApart(unsigned seconds, const std::function<void(std::string& answer)>& work, std::string& answer,
                      ApartTime time)
{
    answer.clear();
    // Work that finishes costs the budget nothing; work stopped at its limit costs all of it.
    const std::chrono::milliseconds allowance = time == ApartTime::kOwnLimit
                                                    ? std::chrono::milliseconds(std::chrono::seconds(seconds))
                                                    : runawayAllowance(std::chrono::seconds(seconds));
    if (allowance.count() == 0)
        return ApartOutcome::kOutOfTime;
    int fd = -1;
    const pid_t child = startHelper([&](int childFd) { childMain(childFd, work); }, fd);
    if (child < 0)
        return ApartOutcome::kNotRun;
    const bool finished = receiveUntilClosed(fd, std::chrono::steady_clock::now() + allowance, answer);
    ::close(fd);
    if (!finished) {
        endHelper(child, true);
        answer.clear();
        spendRunaway(allowance);
        return ApartOutcome::kOutOfTime;
    }
    const int status = endHelper(child, false); // it has closed its end: it is ending
    return status >= 0 && WIFEXITED(status) && WEXITSTATUS(status) == 0 ? ApartOutcome::kDone : ApartOutcome::kCrashed;
}

} // namespace hostbrep
