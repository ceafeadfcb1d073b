// The scope of a drawing's batched body trials, in hostkit.
#include "brep/breptrialscope.h"

namespace hostbrep {

namespace {
thread_local HostBodyTrialScope* t_active = nullptr;
} // namespace

HostBodyTrialScope::HostBodyTrialScope() : m_outer(t_active) { t_active = this; }

HostBodyTrialScope::~HostBodyTrialScope()
{
    m_batch.reset(); // takes every answer still out
    t_active = m_outer;
}

HostBodyTrialScope* HostBodyTrialScope::active() { return t_active; }

} // namespace hostbrep
