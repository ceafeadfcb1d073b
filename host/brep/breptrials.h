// The reader's trials of a drawing's body blocks, batched: while a drawing opens, each block is
// sent to the body worker as its record is read, and the answers are taken together once every
// record has been read, so that the worker reads the blocks while this process reads the records
// instead of a round trip per block. A record whose block the reader cannot read is read again
// then, taking the trial's answer where it took it before: it is a damaged record as it was.
#pragma once
#include <cstddef>
#include <deque>
#include <memory>
#include <string>
#include <vector>
#include "brep/breptrialscope.h"
#include "rx/hostresult.h"

namespace hostbrep {

// One block's trial: its answer once the batch has it.
struct HostBodyTrial {
    bool answered = false;
    bool tried = false; // whether a worker tried the block: one that none could try is read here
    HostResult read;    // tried: whether the reader finished on the block, why not when known
};

class HostBodyTrials : public HostBodyTrialBatch {
public:
    HostBodyTrials() = default;
    ~HostBodyTrials() override; // takes every answer
    HostBodyTrials(const HostBodyTrials&) = delete;
    HostBodyTrials& operator=(const HostBodyTrials&) = delete;

    // The batch trials go to on this thread, if any: that of the thread's scope, made with its
    // first block.
    static HostBodyTrials* active();

    // The trial of a block read on this thread: sent to the worker, its answer in it once the
    // batch has it; while a record is read again, the answer it took before (replay). Null past
    // the replayed trials: the block is tried on its own.
    std::shared_ptr<const HostBodyTrial> take(const std::vector<char>& bytes);
    // Takes every answer not taken yet.
    void settle() override;

    // Trials sent so far, numbered from 0 in the order they were sent.
    std::size_t count() const override { return m_trials.size(); }
    // Whether trials [first, last) all read (settle first).
    bool allRead(std::size_t first, std::size_t last) const override;
    // Until endReplay, blocks read on this thread take the answers of trials [first, last) in turn.
    void replay(std::size_t first, std::size_t last) override;
    void endReplay() override { m_replaying = false; }

private:
    struct Queued {
        std::shared_ptr<HostBodyTrial> trial;
        std::vector<char> bytes; // kept until answered: a worker that stops is sent them again
    };
    // Sends queued blocks while the worker's socket holds them; waits for the oldest answer when
    // `all` or when it cannot send more.
    void pump(bool all);
    void sendQueued();
    void takeOldest();
    // The oldest queued block's answer: tried with the reader's result, or not tried.
    void answerOldest(bool tried, HostResult read = HostResult());
    void refuseOldest() { answerOldest(true, hostFailure(Acad::eGeneralModelingFailure, std::string())); }

    std::vector<std::shared_ptr<HostBodyTrial>> m_trials;
    std::deque<Queued> m_queue; // not answered; the first m_sent of them are in the worker
    std::size_t m_sent = 0;
    std::size_t m_sentBytes = 0;
    bool m_noWorker = false;
    bool m_replaying = false;
    std::size_t m_replayNext = 0, m_replayEnd = 0;
};

} // namespace hostbrep
