// Batched trials of body blocks: queued in the worker as far as its socket holds them without
// waiting, answered in the order sent.
#include "brep/breptrials.h"
#include "brep/brepbudget.h"
#include "brep/brepworker.h"

namespace hostbrep {
namespace {

// Blocks queued in the worker at most: their bytes stay below what a socket holds, so that a send
// never waits for a worker that is busy (or running away) on an earlier block. A larger block is
// sent alone.
constexpr std::size_t kMaxQueuedJobs = 64;
constexpr std::size_t kMaxQueuedBytes = std::size_t(64) << 10;

} // namespace

HostBodyTrials::~HostBodyTrials()
{
    try {
        settle();
    } catch (...) {
        for (Queued& q : m_queue) {
            q.trial->answered = true;
            q.trial->tried = true;
            q.trial->read = hostFailure(Acad::eGeneralModelingFailure, std::string());
        }
    }
}

HostBodyTrials* HostBodyTrials::active()
{
    HostBodyTrialScope* scope = HostBodyTrialScope::active();
    if (scope == nullptr)
        return nullptr;
    if (scope->batch() == nullptr)
        scope->setBatch(std::make_unique<HostBodyTrials>());
    return static_cast<HostBodyTrials*>(scope->batch());
}

std::shared_ptr<const HostBodyTrial> HostBodyTrials::take(const std::vector<char>& bytes)
{
    if (m_replaying)
        return m_replayNext < m_replayEnd ? m_trials[m_replayNext++] : nullptr;
    auto trial = std::make_shared<HostBodyTrial>();
    m_trials.push_back(trial);
    if (m_noWorker) {
        trial->answered = true;
        return trial;
    }
    m_queue.push_back({trial, bytes});
    pump(false);
    return trial;
}

void HostBodyTrials::settle() { pump(true); }

bool HostBodyTrials::allRead(std::size_t first, std::size_t last) const
{
    for (std::size_t i = first; i < last && i < m_trials.size(); ++i)
        if (!m_trials[i]->answered || !m_trials[i]->tried || m_trials[i]->read.failed())
            return false;
    return true;
}

void HostBodyTrials::replay(std::size_t first, std::size_t last)
{
    m_replaying = true;
    m_replayNext = first;
    m_replayEnd = last;
}

void HostBodyTrials::pump(bool all)
{
    for (;;) {
        sendQueued();
        if (m_queue.empty() || (!all && m_sent == m_queue.size()))
            return;
        takeOldest();
    }
}

void HostBodyTrials::sendQueued()
{
    bool retried = false;
    while (m_sent < m_queue.size()) {
        // With nothing left of the budget, a block is refused without being tried, as on its own.
        if (m_sent == 0 && runawayAllowance(kReadTrialTime).count() == 0) {
            refuseOldest();
            continue;
        }
        const Queued& next = m_queue[m_sent];
        if (m_sent > 0 && (m_sent >= kMaxQueuedJobs || m_sentBytes + next.bytes.size() > kMaxQueuedBytes))
            return;
        const ApartOutcome sent = queueInWorker(BodyJob::kRead, next.bytes);
        if (sent == ApartOutcome::kDone) {
            ++m_sent;
            m_sentBytes += next.bytes.size();
            continue;
        }
        if (m_sent > 0)
            return; // the worker has gone: the oldest answer says on which block
        if (sent == ApartOutcome::kNotRun) {
            // No worker: these blocks, and every later one, are read here.
            m_noWorker = true;
            while (!m_queue.empty())
                answerOldest(false);
            return;
        }
        // A worker that ended since its last job is started again once.
        if (retried) {
            refuseOldest();
            retried = false;
            continue;
        }
        retried = true;
    }
}

void HostBodyTrials::takeOldest()
{
    if (m_sent == 0)
        return;
    // The oldest block has its own time from now, or what is left of the budget if that is less.
    const std::chrono::milliseconds allowance = runawayAllowance(kReadTrialTime);
    WorkerAnswer answer = answerFromWorker(BodyJob::kRead, std::chrono::steady_clock::now() + allowance, allowance);
    const std::size_t size = m_queue.front().bytes.size();
    if (answer.ended != ApartOutcome::kDone) {
        // The worker was stopped with every block queued in it: those are sent again.
        refuseOldest();
        m_sent = 0;
        m_sentBytes = 0;
        return;
    }
    --m_sent;
    m_sentBytes -= size;
    answerOldest(true, std::move(answer.result));
}

void HostBodyTrials::answerOldest(bool tried, HostResult read)
{
    HostBodyTrial& trial = *m_queue.front().trial;
    trial.answered = true;
    trial.tried = tried;
    trial.read = std::move(read);
    m_queue.pop_front();
}

} // namespace hostbrep
