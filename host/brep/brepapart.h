// Child processes for work on bodies from outside, each with a time limit. The modeller trusts the geometry it is
// given: on some forged bodies that pass every check its steps run for minutes or crash, and neither can be stopped
// from inside (its user break is polled between stages only, not in the loops that run away).
#pragma once
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>
#include "brep/brepbody.h"
#include "brep/brepbudget.h"
#include "brep/brepchannel.h"
#include "rx/hostresult.h"

namespace hostbrep {

// Time for one modelling step on a body from outside. With the validity check's 5 s and the
// mesher's 2 s, a command that reads such a body, draws it and works on it stays within 10 s.
// Tests cut it with hostSetStepSeconds (rx/hosttestcontrol.h).
constexpr unsigned kStepSeconds = 3;

// How work run elsewhere ended: whether it answered at all. This is not the work's own failure
// (its result says that): work that crashed or was stopped answered nothing, and its caller
// decides what that makes of the bodies it was on.
enum class ApartOutcome {
    kDone,      // the work returned; its result and payload came back
    kCrashed,   // the child died or the work threw
    kOutOfTime, // the child was stopped at the time limit
    kNotRun,    // no child could be started
};

// What work run in a child answered.
struct ApartAnswer {
    ApartOutcome ended = ApartOutcome::kNotRun;
    HostResult result;   // kDone: the work's result, its code and detail as the work gave them
    std::string payload; // kDone: what the work left besides
};

// How a child's time limit meets the runaway budget: work that may run away on a forged body
// gets what is left of the budget if that is less than its own limit; work whose limit grows with
// honest work (an export of many parts) has its own limit, and costs the budget only if stopped.
enum class ApartTime { kWithinBudget, kOwnLimit };

// Runs `work` in a child process that has `seconds` for it, or what is left of the budget if
// that is less (none left: kOutOfTime at once). The child is a copy of this
// process on one thread: the work must not start threads of its own (runningApart, brepchannel.h).
ApartAnswer runApart(unsigned seconds, const std::function<HostResult(std::string& payload)>& work,
                     ApartTime time = ApartTime::kWithinBudget);

// Steps on bodies as jobs of the one entry point (brepjobs.h), which decides where they run.
// A step that makes a shape from `bodies` (null entries are passed over): here when none of
// them is from outside, else apart, the shape coming back as its filed bytes. `made` is null for
// a null shape. A step that runs out of time, crashes or grows past the memory bound of work on
// bodies from outside (brepmemory.h) marks those bodies unusable, saying why, and answers
// eGeneralModelingFailure; nothing else changes.
Acad::ErrorStatus makeBounded(std::initializer_list<const HostBody*> bodies,
                              const std::function<Acad::ErrorStatus(TopoDS_Shape& made)>& step,
                              std::unique_ptr<HostBody>& made);
// The same for a step that measures.
Acad::ErrorStatus measureBounded(std::initializer_list<const HostBody*> bodies,
                                 const std::function<Acad::ErrorStatus(std::vector<double>& values)>& step,
                                 std::vector<double>& values);

// One of the body worker's measures of a body (not kRead or kCheck): here for a body made here,
// in the worker for a body from outside that keeps its bytes, else apart. A measure that runs
// out of time or crashes marks the body unusable, as a step apart does.
enum class BodyJob : std::uint32_t;
Acad::ErrorStatus measureBody(const HostBody& body, BodyJob job, std::vector<double>& values);

} // namespace hostbrep
