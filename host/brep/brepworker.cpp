// The body worker's process and the jobs sent to it: a job is its kind and the body's bytes; the
// answer is the job's status and values. The worker keeps the shape of the last block it read,
// so that jobs on the same body one after another read it once.
#include <signal.h>
#include <unistd.h>
#include <cstdint>
#include "brep/brepbody.h"
#include "brep/brepbudget.h"
#include "brep/brepchannel.h"
#include "brep/brepmemory.h"
#include "brep/brepstructure.h"
#include "brep/brepworker.h"

namespace hostbrep {
namespace {

struct JobHeader {
    std::uint32_t job = 0;
    std::uint32_t parameter = 0; // what the job takes besides the body (kShading: its time)
    std::uint64_t size = 0;
};

struct AnswerHeader {
    std::int32_t status = 0;
    std::uint32_t count = 0;
};

// More values than any job gives: an answer that says otherwise is not one.
std::uint32_t maxValues(BodyJob job)
{
    // A face has a triangle at least, and its vertices are the ones its triangles use.
    return job == BodyJob::kShading ? static_cast<std::uint32_t>(1 + (2 + 9 + 3) * kMaxShadingTriangles) : 16;
}

// A block that did not read answers why, when its structure was refused, as its one value.
Acad::ErrorStatus runJob(BodyJob job, const TopoDS_Shape& shape, bool read, StructureProblem refused,
                         std::uint32_t parameter, std::vector<double>& values)
{
    if (!read) {
        if (refused != StructureProblem::kNone)
            values = {static_cast<double>(refused)};
        return Acad::eGeneralModelingFailure;
    }
    return guarded([&]() { return measureShape(job, shape, values, parameter); });
}

[[noreturn]] void serve(int fd)
{
    std::vector<char> lastBytes;
    TopoDS_Shape lastShape;
    bool lastRead = false;
    StructureProblem lastRefused = StructureProblem::kNone;
    for (;;) {
        JobHeader header;
        if (!receiveAll(fd, &header, sizeof header))
            ::_exit(0); // the process that started the worker has gone
        std::vector<char> bytes;
        try {
            bytes.resize(static_cast<std::size_t>(header.size));
        } catch (...) {
            ::_exit(1);
        }
        if (!receiveAll(fd, bytes.data(), bytes.size()))
            ::_exit(0);
        std::vector<double> values;
        Acad::ErrorStatus es = Acad::eGeneralModelingFailure;
        {
            // The worker runs one job at a time on one thread: the bound is the job's alone.
            ModellerMemoryLimit memory(bytes.size());
            if (bytes != lastBytes) {
                releaseShape(lastShape);
                lastRead = shapeFromBytes(bytes, lastShape, &lastRefused);
                lastBytes = std::move(bytes);
            }
            es = runJob(static_cast<BodyJob>(header.job), lastShape, lastRead, lastRefused, header.parameter, values);
        }
        AnswerHeader answer;
        answer.status = static_cast<std::int32_t>(es);
        answer.count = static_cast<std::uint32_t>(values.size());
        if (!sendAll(fd, &answer, sizeof answer) || !sendAll(fd, values.data(), values.size() * sizeof(double)))
            ::_exit(0);
    }
}

class BodyWorker {
public:
    BodyWorker() = default;
    BodyWorker(const BodyWorker&) = delete;
    BodyWorker& operator=(const BodyWorker&) = delete;
    // At the process's end: the worker is stopped, not waited for. Its end unmaps the copy of
    // this process it was forked as, which no one needs to wait on.
    ~BodyWorker()
    {
        if (m_fd >= 0)
            ::close(m_fd);
        if (m_pid > 0)
            ::kill(m_pid, SIGKILL);
    }

    ApartOutcome run(BodyJob job, const std::vector<char>& bytes, std::chrono::milliseconds limit,
                     std::uint32_t parameter, Acad::ErrorStatus& es, std::vector<double>& values)
    {
        // A worker that ended since its last job is started again once.
        for (int attempt = 0;; ++attempt) {
            const ApartOutcome sent = queue(job, bytes, parameter);
            if (sent == ApartOutcome::kDone)
                break;
            if (sent == ApartOutcome::kNotRun || attempt > 0)
                return sent;
            stop();
        }
        return answer(job, std::chrono::steady_clock::now() + limit, limit, es, values);
    }

    // Sends a job without waiting for its answer. kNotRun: no worker could be started; kCrashed:
    // the worker has gone (stopped at once when no answer is left to read from it).
    ApartOutcome queue(BodyJob job, const std::vector<char>& bytes, std::uint32_t parameter)
    {
        if (m_fd < 0 && !start())
            return ApartOutcome::kNotRun;
        if (send(job, parameter, bytes)) {
            ++m_queued;
            return ApartOutcome::kDone;
        }
        // The answers of the jobs queued before are still to be read; a worker without any is done.
        if (m_queued == 0)
            stop();
        return ApartOutcome::kCrashed;
    }

    // The answer to the oldest job not yet answered, by `deadline`; a worker stopped there has
    // spent `spent` of the budget. A worker that does not answer is stopped, with every job queued.
    ApartOutcome answer(BodyJob job, std::chrono::steady_clock::time_point deadline, std::chrono::milliseconds spent,
                        Acad::ErrorStatus& es, std::vector<double>& values)
    {
        if (m_fd < 0)
            return ApartOutcome::kCrashed;
        if (!awaitReadable(m_fd, deadline)) {
            stop();
            spendRunaway(spent);
            return ApartOutcome::kOutOfTime;
        }
        AnswerHeader header;
        if (!receiveAll(m_fd, &header, sizeof header) || header.count > maxValues(job)) {
            stop(); // it died on the job
            return ApartOutcome::kCrashed;
        }
        values.resize(header.count);
        if (!receiveAll(m_fd, values.data(), values.size() * sizeof(double))) {
            stop();
            values.clear();
            return ApartOutcome::kCrashed;
        }
        es = static_cast<Acad::ErrorStatus>(header.status);
        --m_queued;
        return ApartOutcome::kDone;
    }

private:
    bool send(BodyJob job, std::uint32_t parameter, const std::vector<char>& bytes)
    {
        JobHeader header;
        header.job = static_cast<std::uint32_t>(job);
        header.parameter = parameter;
        header.size = bytes.size();
        return sendAll(m_fd, &header, sizeof header) && sendAll(m_fd, bytes.data(), bytes.size());
    }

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
        m_queued = 0;
    }

    int m_fd = -1;
    std::size_t m_queued = 0; // jobs sent and not answered
    pid_t m_pid = -1;
};

// One worker per process, started at its first job.
BodyWorker& theWorker()
{
    static BodyWorker worker;
    return worker;
}

} // namespace

ApartOutcome runInWorker(BodyJob job, const std::vector<char>& bytes, std::chrono::milliseconds limit,
                         Acad::ErrorStatus& es, std::vector<double>& values, std::uint32_t parameter)
{
    es = Acad::eGeneralModelingFailure;
    values.clear();
    // A helper shares its parent's end of the worker's socket: it does the job itself.
    if (runningApart()) {
        TopoDS_Shape shape;
        StructureProblem refused = StructureProblem::kNone;
        const bool read = shapeFromBytes(bytes, shape, &refused);
        es = runJob(job, shape, read, refused, parameter, values);
        return ApartOutcome::kDone;
    }
    limit = runawayAllowance(limit);
    if (limit.count() == 0)
        return ApartOutcome::kOutOfTime;
    return theWorker().run(job, bytes, limit, parameter, es, values);
}

ApartOutcome queueInWorker(BodyJob job, const std::vector<char>& bytes, std::uint32_t parameter)
{
    return theWorker().queue(job, bytes, parameter);
}

ApartOutcome answerFromWorker(BodyJob job, std::chrono::steady_clock::time_point deadline,
                              std::chrono::milliseconds spent, Acad::ErrorStatus& es, std::vector<double>& values)
{
    es = Acad::eGeneralModelingFailure;
    values.clear();
    return theWorker().answer(job, deadline, spent, es, values);
}

ProbeOutcome probeRead(const std::vector<char>& bytes, std::string* why)
{
    Acad::ErrorStatus es = Acad::eOk;
    std::vector<double> values;
    const ApartOutcome outcome = runInWorker(BodyJob::kRead, bytes, kReadTrialTime, es, values);
    if (outcome == ApartOutcome::kNotRun)
        return ProbeOutcome::kNoHelper;
    if (why != nullptr && outcome == ApartOutcome::kDone && es != Acad::eOk && values.size() == 1)
        *why = structureProblemText(static_cast<int>(values.front()));
    return outcome == ApartOutcome::kDone && es == Acad::eOk ? ProbeOutcome::kReads : ProbeOutcome::kFails;
}

} // namespace hostbrep
