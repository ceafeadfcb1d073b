// The host's settings that tests control, in one place. Each starts at what the host does
// without tests and only the setters here change it; the unit that acts on a setting reads it
// here. Nothing in the shipped libraries calls a setter.
#pragma once
#include <optional>

// Raw memory for host objects (rx/heap): after `n` more successful raw allocations,
// allocRawMem answers null (n < 0, the default: never).
void hostSetRawMemFailAfter(int n);
// Whether the raw allocation about to be made fails; one that does not counts down.
bool hostRawMemAllocationFails();

// Saving a drawing (db/dbfile): the next saves write at most `bytes` bytes of the new file and
// then fail as a full disk would (negative, the default: never).
void hostSetSaveFailAfterBytes(long long bytes);
long long hostSaveFailAfterBytes();

// Output files (db/dboutputfile): every temporary a named one, as on file systems without
// unnamed temporaries (default: unnamed where the system offers them).
void hostSetOutputFileNamedTemporaries(bool named);
bool hostOutputFileNamedTemporaries();

// Modelling steps apart (brep/brepjobs): the time each step is given, cut for tests to see what
// a step that runs out of time does. Unset (the default), the steps have their own time.
void hostSetStepSeconds(unsigned seconds);
std::optional<unsigned> hostStepSecondsSet();

// The runaway budget (brep/brepbudget): what is left of it from now on, as an earlier drawing of
// the command would leave it. The budget takes the value at its next use, once.
void hostSetRunawayBudget(unsigned seconds);
std::optional<unsigned> hostTakeRunawayBudgetSet();
