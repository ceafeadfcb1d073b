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
#include "brep/brepbudget.h"
#include "brep/brepchannel.h"
#include "brep/brepworker.h"
#include "rx/hosttestcontrol.h"

namespace hostbrep {
namespace {

// The time a step apart is given: its own, or what a test set.
unsigned stepSeconds() { return hostStepSecondsSet().value_or(kStepSeconds); }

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
bool anyFromOutside(std::initializer_list<const HostBody*> bodies)
{
    if (runningApart())
        return false;
    for (const HostBody* body : bodies)
        if (body != nullptr && body->fromOutside())
            return true;
    return false;
}

// A step that ran out of time or crashed leaves the bodies from outside it worked on unusable.
void markUnfinished(std::initializer_list<const HostBody*> bodies, ApartOutcome outcome)
{
    if (outcome == ApartOutcome::kDone || outcome == ApartOutcome::kNotRun)
        return;
    const std::string why = outcome == ApartOutcome::kOutOfTime
                                ? "a modelling step on the body did not finish in the time it had"
                                : "a modelling step on the body crashed the modeller";
    for (const HostBody* body : bodies)
        if (body != nullptr && body->fromOutside())
            body->setUnusable(why);
}

// Runs a step apart; what it did not finish marks the bodies from outside unusable.
Acad::ErrorStatus stepApart(std::initializer_list<const HostBody*> bodies,
                            const std::function<Acad::ErrorStatus(std::string&)>& step, std::string& answer)
{
    const unsigned seconds = stepSeconds();
    const ApartOutcome outcome = runApart(
        seconds,
        [&](std::string& out) {
            std::string payload;
            const Acad::ErrorStatus es = guarded([&]() { return step(payload); });
            appendStatus(out, es);
            if (es == Acad::eOk)
                out += payload;
        },
        answer);
    if (outcome == ApartOutcome::kDone)
        return takeStatus(answer);
    markUnfinished(bodies, outcome);
    return Acad::eGeneralModelingFailure;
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

bool isValidApart(const HostBody& body)
{
    constexpr unsigned kCheckSeconds = 5;
    if (runningApart())
        return isValidShape(body.shape()); // a helper is bounded already
    if (!body.filedBytes().empty()) {
        Acad::ErrorStatus es = Acad::eOk;
        std::vector<double> values;
        const ApartOutcome outcome =
            runInWorker(BodyJob::kCheck, body.filedBytes(), std::chrono::seconds(kCheckSeconds), es, values);
        return outcome == ApartOutcome::kDone && es == Acad::eOk && values.size() == 1 && values.front() == 1.0;
    }
    std::string answer;
    const ApartOutcome outcome = runApart(
        kCheckSeconds, [&](std::string& out) { out = isValidShape(body.shape()) ? "1" : "0"; }, answer);
    return outcome == ApartOutcome::kDone && answer == "1";
}

Acad::ErrorStatus makeBounded(std::initializer_list<const HostBody*> bodies,
                              const std::function<Acad::ErrorStatus(TopoDS_Shape& made)>& step,
                              std::unique_ptr<HostBody>& made)
{
    if (!anyFromOutside(bodies)) {
        TopoDS_Shape shape;
        const Acad::ErrorStatus es = guarded([&]() { return step(shape); });
        if (es == Acad::eOk)
            replaceBody(made, shape);
        return es;
    }
    std::string answer;
    const Acad::ErrorStatus es = stepApart(
        bodies,
        [&](std::string& out) {
            TopoDS_Shape shape;
            const Acad::ErrorStatus stepEs = step(shape);
            std::vector<char> bytes;
            if (stepEs == Acad::eOk && !shape.IsNull() && !shapeToBytes(shape, bytes))
                return Acad::eGeneralModelingFailure;
            out.assign(bytes.begin(), bytes.end());
            return stepEs;
        },
        answer);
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
    made = std::make_unique<HostBody>();
    made->setFiled(shape, std::move(bytes));
    made->setFromOutside();
    return Acad::eOk;
}

Acad::ErrorStatus measureBounded(std::initializer_list<const HostBody*> bodies,
                                 const std::function<Acad::ErrorStatus(std::vector<double>& values)>& step,
                                 std::vector<double>& values)
{
    if (!anyFromOutside(bodies))
        return guarded([&]() { return step(values); });
    std::string answer;
    const Acad::ErrorStatus es = stepApart(
        bodies,
        [&](std::string& out) {
            std::vector<double> measured;
            const Acad::ErrorStatus stepEs = step(measured);
            out.assign(reinterpret_cast<const char*>(measured.data()), measured.size() * sizeof(double));
            return stepEs;
        },
        answer);
    if (es != Acad::eOk)
        return es;
    const std::size_t count = (answer.size() - sizeof(std::int32_t)) / sizeof(double);
    values.resize(count);
    std::memcpy(values.data(), answer.data() + sizeof(std::int32_t), count * sizeof(double));
    return Acad::eOk;
}

Acad::ErrorStatus measureBody(const HostBody& body, BodyJob job, std::vector<double>& values)
{
    if (!anyFromOutside({&body}))
        return guarded([&]() { return measureShape(job, body.shape(), values); });
    if (body.filedBytes().empty())
        return measureBounded(
            {&body}, [&](std::vector<double>& measured) { return measureShape(job, body.shape(), measured); }, values);
    Acad::ErrorStatus es = Acad::eGeneralModelingFailure;
    const ApartOutcome outcome = runInWorker(job, body.filedBytes(), std::chrono::seconds(stepSeconds()), es, values);
    markUnfinished({&body}, outcome);
    if (outcome != ApartOutcome::kDone) {
        values.clear();
        return Acad::eGeneralModelingFailure;
    }
    return es;
}

} // namespace hostbrep

bool HostBody::valid() const
{
    if (m_validity == Check::kUnchecked) {
        const bool sound = m_fromOutside ? hostbrep::isValidApart(*this) : hostbrep::isValidShape(shape());
        m_validity = sound ? Check::kSound : Check::kUnsound;
    }
    return m_validity == Check::kSound;
}
