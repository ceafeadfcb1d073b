// Child processes for modelling steps on bodies from outside: the child runs the step and sends
// its answer; the parent receives it and stops the child at the time limit.
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>
#include <cerrno>
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstring>
#include "brep/brepapart.h"
#include "brep/brepchannel.h"

namespace hostbrep {
namespace {

bool g_runningApart = false;
unsigned g_stepSeconds = kStepSeconds;
unsigned g_runawayLeft = kRunawayBudgetSeconds;   // of the budget for work stopped at its limit

// Runs the work and sends what it answered; the exit status says whether it returned.
[[noreturn]] void childMain(int fd, const std::function<void(std::string&)>& work)
{
    g_runningApart = true;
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
            return true;   // closed: the child has finished (or died)
        answer.append(buffer, static_cast<std::size_t>(n));
    }
}

void appendStatus(std::string& answer, Acad::ErrorStatus es)
{
    const std::int32_t value = static_cast<std::int32_t>(es);
    answer.append(reinterpret_cast<const char*>(&value), sizeof value);
}

// The status at the front of a step's answer; eGeneralModelingFailure when there is none.
Acad::ErrorStatus takeStatus(const std::string& answer)
{
    std::int32_t value = Acad::eGeneralModelingFailure;
    if (answer.size() >= sizeof value)
        std::memcpy(&value, answer.data(), sizeof value);
    return static_cast<Acad::ErrorStatus>(value);
}

// Whether a step must run apart: in a child already, it runs there, within the child's bound.
bool anyFromOutside(std::initializer_list<const AcDbBody*> bodies)
{
    if (g_runningApart)
        return false;
    for (const AcDbBody* body : bodies)
        if (body != nullptr && body->fromOutside())
            return true;
    return false;
}

// Runs a step apart; what it did not finish marks the bodies from outside unusable.
Acad::ErrorStatus stepApart(std::initializer_list<const AcDbBody*> bodies,
                            const std::function<Acad::ErrorStatus(std::string&)>& step, std::string& answer)
{
    const unsigned seconds = g_stepSeconds;
    const ApartOutcome outcome = runApart(seconds, [&](std::string& out) {
        std::string payload;
        const Acad::ErrorStatus es = guarded([&]() { return step(payload); });
        appendStatus(out, es);
        if (es == Acad::eOk)
            out += payload;
    }, answer);
    if (outcome == ApartOutcome::kDone)
        return takeStatus(answer);
    if (outcome != ApartOutcome::kNotRun) {
        const std::string why = outcome == ApartOutcome::kOutOfTime
                                    ? "a modelling step on the body did not finish in the time it had"
                                    : "a modelling step on the body crashed the modeller";
        for (const AcDbBody* body : bodies)
            if (body != nullptr && body->fromOutside())
                body->setUnusable(why);
    }
    return Acad::eGeneralModelingFailure;
}

} // namespace

void setStepSeconds(unsigned seconds)
{
    g_stepSeconds = seconds;
}

void setRunawayBudget(unsigned seconds)
{
    g_runawayLeft = seconds;
}

bool runningApart()
{
    return g_runningApart;
}

ApartOutcome runApart(unsigned seconds, const std::function<void(std::string& answer)>& work, std::string& answer)
{
    answer.clear();
    // Work that finishes costs the budget nothing; work stopped at its limit costs all of it.
    seconds = std::min(seconds, g_runawayLeft);
    if (seconds == 0)
        return ApartOutcome::kOutOfTime;
    int fd = -1;
    const pid_t child = startHelper([&](int childFd) { childMain(childFd, work); }, fd);
    if (child < 0)
        return ApartOutcome::kNotRun;
    const bool finished =
        receiveUntilClosed(fd, std::chrono::steady_clock::now() + std::chrono::seconds(seconds), answer);
    ::close(fd);
    if (!finished) {
        endHelper(child, true);
        answer.clear();
        g_runawayLeft -= seconds;
        return ApartOutcome::kOutOfTime;
    }
    const int status = endHelper(child, false);   // it has closed its end: it is ending
    return status >= 0 && WIFEXITED(status) && WEXITSTATUS(status) == 0 ? ApartOutcome::kDone : ApartOutcome::kCrashed;
}

bool isValidApart(const TopoDS_Shape& shape)
{
    constexpr unsigned kCheckSeconds = 5;
    std::string answer;
    const ApartOutcome outcome =
        runApart(kCheckSeconds, [&](std::string& out) { out = isValidShape(shape) ? "1" : "0"; }, answer);
    return outcome == ApartOutcome::kDone && answer == "1";
}

Acad::ErrorStatus makeBounded(std::initializer_list<const AcDbBody*> bodies,
                              const std::function<Acad::ErrorStatus(TopoDS_Shape& made)>& step,
                              std::unique_ptr<AcDbBody>& made)
{
    if (!anyFromOutside(bodies)) {
        TopoDS_Shape shape;
        const Acad::ErrorStatus es = guarded([&]() { return step(shape); });
        if (es == Acad::eOk)
            replaceBody(made, shape);
        return es;
    }
    std::string answer;
    const Acad::ErrorStatus es = stepApart(bodies, [&](std::string& out) {
        TopoDS_Shape shape;
        const Acad::ErrorStatus stepEs = step(shape);
        std::vector<char> bytes;
        if (stepEs == Acad::eOk && !shape.IsNull() && !shapeToBytes(shape, bytes))
            return Acad::eGeneralModelingFailure;
        out.assign(bytes.begin(), bytes.end());
        return stepEs;
    }, answer);
    if (es != Acad::eOk)
        return es;
    std::vector<char> bytes(answer.begin() + sizeof(std::int32_t), answer.end());
    if (bytes.empty()) {
        made.reset();
        return Acad::eOk;
    }
    // The shape is what its bytes read back as, so saving it writes those bytes; it was checked
    // by the step in the child, and steps on it run apart in turn.
    TopoDS_Shape shape;
    if (!shapeFromBytes(bytes, shape))
        return Acad::eGeneralModelingFailure;
    made = std::make_unique<AcDbBody>();
    made->setFiled(shape, std::move(bytes));
    made->setFromOutside();
    return Acad::eOk;
}

Acad::ErrorStatus measureBounded(std::initializer_list<const AcDbBody*> bodies,
                                 const std::function<Acad::ErrorStatus(std::vector<double>& values)>& step,
                                 std::vector<double>& values)
{
    if (!anyFromOutside(bodies))
        return guarded([&]() { return step(values); });
    std::string answer;
    const Acad::ErrorStatus es = stepApart(bodies, [&](std::string& out) {
        std::vector<double> measured;
        const Acad::ErrorStatus stepEs = step(measured);
        out.assign(reinterpret_cast<const char*>(measured.data()), measured.size() * sizeof(double));
        return stepEs;
    }, answer);
    if (es != Acad::eOk)
        return es;
    const std::size_t count = (answer.size() - sizeof(std::int32_t)) / sizeof(double);
    values.resize(count);
    std::memcpy(values.data(), answer.data() + sizeof(std::int32_t), count * sizeof(double));
    return Acad::eOk;
}

} // namespace hostbrep

bool AcDbBody::valid() const
{
    if (m_validity == Check::kUnchecked) {
        const bool sound = m_fromOutside ? hostbrep::isValidApart(m_shape) : hostbrep::isValidShape(m_shape);
        m_validity = sound ? Check::kSound : Check::kUnsound;
    }
    return m_validity == Check::kSound;
}
