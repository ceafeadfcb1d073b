// The budget of time that modelling work which may run away (work apart, the body worker's
// jobs, the mesher) may spend running away.
#pragma once
#include <chrono>

namespace hostbrep {

// What such work that runs out of time may cost one drawing in all: later work is given only
// what is left, so that a drawing of many bodies on which the modeller runs away cannot hold a
// command much past it. Work that finishes costs nothing, so sound bodies never use it up. Each
// drawing read starts with the whole budget (renewRunawayBudget), so that a command over several
// drawings gives the later ones what the first one had; so does each input of a harness that
// treats it as a command of its own. Tests set what is left with hostSetRunawayBudget
// (rx/hosttestcontrol.h).
constexpr unsigned kRunawayBudgetSeconds = 8;
void renewRunawayBudget();
// The time work is given: what it asks for, or what is left of the budget if that is less.
std::chrono::milliseconds runawayAllowance(std::chrono::milliseconds wanted);
// Work stopped at its limit spends the time it was given.
void spendRunaway(std::chrono::milliseconds spent);

} // namespace hostbrep
