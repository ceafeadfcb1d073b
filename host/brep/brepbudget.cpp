// The runaway budget: what is left of it, renewed for each drawing, spent by work stopped at its limit.
#include <algorithm>
#include "brep/brepbudget.h"
#include "rx/hosttestcontrol.h"

namespace hostbrep {
namespace {

std::chrono::milliseconds g_runawayLeft = std::chrono::seconds(kRunawayBudgetSeconds);

// What is left, after what a test set.
std::chrono::milliseconds& runawayLeft()
{
    if (const std::optional<unsigned> set = hostTakeRunawayBudgetSet())
        g_runawayLeft = std::chrono::seconds(*set);
    return g_runawayLeft;
}

} // namespace

void renewRunawayBudget() { runawayLeft() = std::chrono::seconds(kRunawayBudgetSeconds); }

std::chrono::milliseconds runawayAllowance(std::chrono::milliseconds wanted)
{
    return std::max(std::chrono::milliseconds(0), std::min(wanted, runawayLeft()));
}

void spendRunaway(std::chrono::milliseconds spent)
{
    std::chrono::milliseconds& left = runawayLeft();
    left = std::max(std::chrono::milliseconds(0), left - spent);
}

} // namespace hostbrep
