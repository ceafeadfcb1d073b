// The body worker's process and the jobs sent to it: a job is its kind and the body's bytes; the
// answer is the job's result (its code and detail) and values. The worker keeps the shape of the
// last block it read, so that jobs on the same body one after another read it once.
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

// An answer: the job's result code, its detail's length and the values' count, then the detail
// and the values.
struct AnswerHeader {
    std::int32_t code = 0;
    std::uint32_t detailSize = 0;
    std::uint32_t count = 0;
};

// Longer than any job's detail: an answer that says otherwise is not one.
constexpr std::uint32_t kMaxDetail = 4096;

// More values than any job gives: an answer that says otherwise is not one.
std::uint32_t maxValues(BodyJob job)
{
    // A face has a triangle at least, and its vertices are the ones its triangles use.
    return job == BodyJob::kShading ? static_cast<std::uint32_t>(1 + (2 + 9 + 3) * kMaxShadingTriangles) : 16;
}

// A block that did not read answers the reader's result.
HostResult runJob(BodyJob job, const TopoDS_Shape& shape, const HostResult& read, std::uint32_t parameter,
                  std::vector<double>& values)
{
    if (read.failed())
        return read;
    return HostResult{guarded([&]() { return measureShape(job, shape, values, parameter); }), {}};
}

[[noreturn]] void serve(int fd)
{
    std::vector<char> lastBytes;
    TopoDS_Shape lastShape;
    HostResult lastRead = hostFailure(Acad::eGeneralModelingFailure, std::string());
    for (;;) {
        JobHeader header;
        if (receiveAll(fd, &header, sizeof header).failed())
            ::_exit(0); // the process that started the worker has gone
        std::vector<char> bytes;
        try {
            bytes.resize(static_cast<std::size_t>(header.size));
        } catch (...) {
            ::_exit(1);
        }
        if (receiveAll(fd, bytes.data(), bytes.size()).failed())
            ::_exit(0);
        std::vector<double> values;
        HostResult result;
        {
            // The worker runs one job at a time on one thread: the bound is the job's alone.
            ModellerMemoryLimit memory(bytes.size());
            if (bytes != lastBytes) {
                releaseShape(lastShape);
                lastRead = shapeFromBytes(bytes, lastShape);
                lastBytes = std::move(bytes);
            }
            result = runJob(static_cast<BodyJob>(header.job), lastShape, lastRead, header.parameter, values);
        }
        if (result.detail.size() > kMaxDetail)
            result.detail.resize(kMaxDetail);
        AnswerHeader answer;
        answer.code = static_cast<std::int32_t>(result.code);
        answer.detailSize = static_cast<std::uint32_t>(result.detail.size());
        answer.count = static_cast<std::uint32_t>(values.size());
        if (sendAll(fd, &answer, sizeof answer).failed() ||
            sendAll(fd, result.detail.data(), result.detail.size()).failed() ||
            sendAll(fd, values.data(), values.size() * sizeof(double)).failed())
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

    WorkerAnswer run(BodyJob job, const std::vector<char>& bytes, std::chrono::milliseconds limit,
                     std::uint32_t parameter)
    {
        // A worker that ended since its last job is started again once.
        for (int attempt = 0;; ++attempt) {
            const ApartOutcome sent = queue(job, bytes, parameter);
            if (sent == ApartOutcome::kDone)
                break;
            if (sent == ApartOutcome::kNotRun || attempt > 0) {
                WorkerAnswer answer;
                answer.ended = sent;
                return answer;
            }
            stop();
        }
        return answer(job, std::chrono::steady_clock::now() + limit, limit);
    }

    // Sends a job without waiting for its answer. kNotRun: no worker could be started; kCrashed:
    // the worker has gone (stopped at once when no answer is left to read from it).
    ApartOutcome queue(BodyJob job, const std::vector<char>& bytes, std::uint32_t parameter)
    {
        if (m_fd < 0 && !start())
            return ApartOutcome::kNotRun;
        if (send(job, parameter, bytes).ok()) {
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
    WorkerAnswer answer(BodyJob job, std::chrono::steady_clock::time_point deadline, std::chrono::milliseconds spent)
    {
        WorkerAnswer answer;
        answer.ended = ApartOutcome::kCrashed;
        if (m_fd < 0)
            return answer;
        if (!awaitReadable(m_fd, deadline)) {
            stop();
            spendRunaway(spent);
            answer.ended = ApartOutcome::kOutOfTime;
            return answer;
        }
        AnswerHeader header;
        if (receiveAll(m_fd, &header, sizeof header).failed() || header.count > maxValues(job) ||
            header.detailSize > kMaxDetail) {
            stop(); // it died on the job
            return answer;
        }
        std::string detail(header.detailSize, '\0');
        std::vector<double> values(header.count);
        if (receiveAll(m_fd, detail.data(), detail.size()).failed() ||
            receiveAll(m_fd, values.data(), values.size() * sizeof(double)).failed()) {
            stop();
            return answer;
        }
        --m_queued;
        answer.ended = ApartOutcome::kDone;
        answer.result = HostResult{static_cast<Acad::ErrorStatus>(header.code), std::move(detail)};
        answer.values = std::move(values);
        return answer;
    }

private:
    HostResult send(BodyJob job, std::uint32_t parameter, const std::vector<char>& bytes)
    {
        JobHeader header;
        header.job = static_cast<std::uint32_t>(job);
        header.parameter = parameter;
        header.size = bytes.size();
        HostResult sent = sendAll(m_fd, &header, sizeof header);
        return sent.failed() ? sent : sendAll(m_fd, bytes.data(), bytes.size());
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

WorkerAnswer runInWorker(BodyJob job, const std::vector<char>& bytes, std::chrono::milliseconds limit,
                         std::uint32_t parameter)
{
    // A helper shares its parent's end of the worker's socket: it does the job itself.
    if (runningApart()) {
        TopoDS_Shape shape;
        const HostResult read = shapeFromBytes(bytes, shape);
        WorkerAnswer answer;
        answer.ended = ApartOutcome::kDone;
        answer.result = runJob(job, shape, read, parameter, answer.values);
        return answer;
    }
    limit = runawayAllowance(limit);
    if (limit.count() == 0) {
        WorkerAnswer answer;
        answer.ended = ApartOutcome::kOutOfTime;
        return answer;
    }
    return theWorker().run(job, bytes, limit, parameter);
}

ApartOutcome queueInWorker(BodyJob job, const std::vector<char>& bytes, std::uint32_t parameter)
{
    return theWorker().queue(job, bytes, parameter);
}

WorkerAnswer answerFromWorker(BodyJob job, std::chrono::steady_clock::time_point deadline,
                              std::chrono::milliseconds spent)
{
    return theWorker().answer(job, deadline, spent);
}

WorkerAnswer probeRead(const std::vector<char>& bytes) { return runInWorker(BodyJob::kRead, bytes, kReadTrialTime); }

} // namespace hostbrep
