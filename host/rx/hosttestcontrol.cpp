// The host's test-controlled settings: their one store.
#include "rx/hosttestcontrol.h"

namespace {

int g_rawMemFailAfter = -1;
long long g_saveFailAfterBytes = -1;
bool g_namedTemporaries = false;
std::optional<unsigned> g_stepSeconds;
std::optional<unsigned> g_runawayBudget;

} // namespace

void hostSetRawMemFailAfter(int n) { g_rawMemFailAfter = n; }

bool hostRawMemAllocationFails()
{
    if (g_rawMemFailAfter == 0)
        return true;
    if (g_rawMemFailAfter > 0)
        --g_rawMemFailAfter;
    return false;
}

void hostSetSaveFailAfterBytes(long long bytes) { g_saveFailAfterBytes = bytes; }
long long hostSaveFailAfterBytes() { return g_saveFailAfterBytes; }

void hostSetOutputFileNamedTemporaries(bool named) { g_namedTemporaries = named; }
bool hostOutputFileNamedTemporaries() { return g_namedTemporaries; }

void hostSetStepSeconds(unsigned seconds) { g_stepSeconds = seconds; }
std::optional<unsigned> hostStepSecondsSet() { return g_stepSeconds; }

void hostSetRunawayBudget(unsigned seconds) { g_runawayBudget = seconds; }

std::optional<unsigned> hostTakeRunawayBudgetSet()
{
    const std::optional<unsigned> set = g_runawayBudget;
    g_runawayBudget.reset();
    return set;
}
