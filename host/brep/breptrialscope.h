// The scope of a drawing's open in which its body blocks' trials are batched (breptrials.h). The
// scope is hostkit's and the batch the modeller module's, made when the scope's first block is
// read, so that opening a drawing without bodies does not map the modeller.
#pragma once
#include <cstddef>
#include <memory>

namespace hostbrep {

// What the open asks of a batch of trials (breptrials.h has what each does).
class HostBodyTrialBatch {
public:
    virtual ~HostBodyTrialBatch() = default;
    virtual std::size_t count() const = 0;
    virtual void settle() = 0;
    virtual bool allRead(std::size_t first, std::size_t last) const = 0;
    virtual void replay(std::size_t first, std::size_t last) = 0;
    virtual void endReplay() = 0;
};

class HostBodyTrialScope {
public:
    // Trials are batched on this thread while the scope lives; its end takes every answer.
    HostBodyTrialScope();
    ~HostBodyTrialScope();
    HostBodyTrialScope(const HostBodyTrialScope&) = delete;
    HostBodyTrialScope& operator=(const HostBodyTrialScope&) = delete;

    // The scope of this thread, if any.
    static HostBodyTrialScope* active();

    HostBodyTrialBatch* batch() const { return m_batch.get(); }
    void setBatch(std::unique_ptr<HostBodyTrialBatch> batch) { m_batch = std::move(batch); }

    // With no block read yet there is no batch: no trials, all of them read.
    std::size_t count() const { return m_batch ? m_batch->count() : 0; }
    void settle()
    {
        if (m_batch)
            m_batch->settle();
    }
    bool allRead(std::size_t first, std::size_t last) const { return !m_batch || m_batch->allRead(first, last); }
    void replay(std::size_t first, std::size_t last)
    {
        if (m_batch)
            m_batch->replay(first, last);
    }
    void endReplay()
    {
        if (m_batch)
            m_batch->endReplay();
    }

private:
    HostBodyTrialScope* m_outer = nullptr;
    std::unique_ptr<HostBodyTrialBatch> m_batch;
};

} // namespace hostbrep
