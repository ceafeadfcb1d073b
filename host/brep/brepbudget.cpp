#include <algorithm>
#include "brep/brepbudget.h"

namespace hostbrep {
namespace {

std::chrono::milliseconds g_runawayLeft = std::chrono::seconds(kRunawayBudgetSeconds);

} // namespace

void setRunawayBudget(unsigned seconds)
{
    g_runawayLeft = std::chrono::seconds(seconds);
}

void renewRunawayBudget()
{
    setRunawayBudget(kRunawayBudgetSeconds);
}

std::chrono::milliseconds runawayAllowance(std::chrono::milliseconds wanted)
{
    return std::max(std::chrono::milliseconds(0), std::min(wanted, g_runawayLeft));
}

void spendRunaway(std::chrono::milliseconds spent)
{
    g_runawayLeft = std::max(std::chrono::milliseconds(0), g_runawayLeft - spent);
}

} // namespace hostbrep
