// Modeller work on bodies through one entry point: a job in, its result out. Only here is it
// decided where a job runs (in this process for bodies made here, in the body worker for the
// checks, measures and shading of bodies read from outside that keep their bytes, in a child
// forked for the step otherwise) and what bounds it meets (its time, what is left of the runaway
// budget, the memory bound of work on bodies from outside).
#pragma once
#include <sys/resource.h>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>
#include "brep/brepapart.h"
#include "brep/brepbody.h"
#include "brep/breptrials.h"
#include "brep/brepworker.h"
#include "rx/hostresult.h"

namespace hostbrep {

struct ModellerJob {
    enum class Kind {
        kBody,    // one of the body worker's jobs (`body`: its figures, measureShape)
        kMake,    // a step that makes a shape from the bodies' shapes (`makes`)
        kMeasure, // a step that measures the bodies' shapes (`measures`)
        kWrite,   // a writer on the bodies' shapes (`measures`: its status and values), on a limit
                  // of its own that grows with its work
    };
    Kind kind = Kind::kBody;
    BodyJob body = BodyJob::kRead;
    // The bodies the job works on; null entries are passed over. A kRead job names none: it tries
    // `bytes`, a block that is not yet a body's.
    std::vector<const HostBody*> bodies;
    const std::vector<char>* bytes = nullptr;
    // kRead: the bytes are ones this process wrote or has read already (a copy's), read here.
    bool bytesFromHere = false;
    // kShading: nothing (the mesher's time is the job's own); kWrite: its seconds.
    std::uint32_t parameter = 0;
    // kWrite: the bytes its memory bound is sized from, and the bound on the file it writes.
    std::size_t memoryBytes = 0;
    rlim_t fileBytes = 0;
    std::function<Acad::ErrorStatus(TopoDS_Shape& made)> makes;
    std::function<Acad::ErrorStatus(std::vector<double>& values)> measures;
};

struct ModellerResult {
    // The job's result: its code, and why it failed when that is known (a job that did not finish
    // where it ran fails with eGeneralModelingFailure).
    HostResult result{Acad::eGeneralModelingFailure, {}};
    // How the work ended where it ran, beside its result: not a failure of the job itself but
    // whether it answered (a job stopped at its time or crashed is reported on its bodies).
    ApartOutcome ran = ApartOutcome::kNotRun;
    std::vector<double> values;
    TopoDS_Shape shape; // kRead run here: the shape read
    // kRead while a drawing opens (breptrials.h): the block's trial, answered once the batch has
    // it; the block is read here when its shape is first used.
    std::shared_ptr<const HostBodyTrial> trial;
    std::unique_ptr<HostBody> made; // kMake: the shape made (null for a null shape)
};

// Runs the job where it must run, within its bounds. A job on bodies from outside that runs out
// of time, crashes or (apart) grows past its memory bound marks them unusable, saying why
// (checks, reads and the shading excepted, whose callers report it their own way); nothing else
// changes.
ModellerResult runModellerJob(const ModellerJob& job);

// The modeller's validity check of a body, as a job: on some forged geometry the check never ends
// (trimming a projection of an edge onto its face) or crashes.
bool isValidBody(const HostBody& body);

} // namespace hostbrep
