// The budget of time that modelling work apart (brepapart.h) may spend running away.
#pragma once

namespace hostbrep {

// What work apart that runs out of time may cost one process in all: later work is given only
// what is left, so that a drawing of many bodies on which the modeller runs away cannot hold a
// command much past it. Work that finishes costs nothing, so sound bodies never use it up.
constexpr unsigned kRunawayBudgetSeconds = 8;
// A new budget: for a harness that treats each input as a command of its own, and for tests.
void setRunawayBudget(unsigned seconds);

} // namespace hostbrep
