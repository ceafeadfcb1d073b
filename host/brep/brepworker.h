// The body worker: one helper process that reads body blocks from outside and runs the checks and
// measures on them. The modeller's reader, checker and integrators trust their input; a forged
// block can make them crash or run away, which nothing in the process can stop. A job on a body
// whose bytes the process keeps costs a read of the block there and a round trip through a
// socket, where a step apart (brepapart.h) costs a copy of the whole process.
#pragma once
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>
#include "brep/brepapart.h"
#include "rx/hostresult.h"

namespace hostbrep {

enum class BodyJob : std::uint32_t {
    kRead = 1,  // whether the reader finishes on the block; no values
    kCheck,     // the modeller's validity check: 1 or 0
    kMassProps, // volume, centroid x, y, z
    kArea,      // area of all faces
    kExtents,   // bounds: min x, y, z, max x, y, z (eInvalidExtents without any)
    kFaceProps, // the first face's area and centre x, y, z
    kShading,   // how meshing ended (MeshEnd), then each face's triangulation (shadingValues in
                // brepbody.h); the job's parameter is the mesher's time in milliseconds
};

// Triangles of one body's shading at most: a sound body of a drawing needs a few thousand.
constexpr std::size_t kMaxShadingTriangles = std::size_t(1) << 17;
enum class MeshEnd { kMeshed, kOutOfTime, kTooManyTriangles };

// What a job computes on a shape, in the worker and in this process alike.
Acad::ErrorStatus measureShape(BodyJob job, const TopoDS_Shape& shape, std::vector<double>& values,
                               std::uint32_t parameter = 0);

// What a job sent to the worker answered.
struct WorkerAnswer {
    ApartOutcome ended = ApartOutcome::kNotRun;           // how the job ended there (not its own failure)
    HostResult result{Acad::eGeneralModelingFailure, {}}; // kDone: the job's own result
    std::vector<double> values;                           // kDone and ok: what it computed
};

// Runs `job` in the worker on the shape `bytes` read back as, with `limit` for it (or what is left
// of the runaway budget if that is less). A block that does not read answers the reader's result
// (why, when its structure was refused). A worker that crashes or runs out of time is stopped; the
// next job starts another. In a helper process the job runs there, within that helper's own bound.
// In the worker, the job's memory is bounded (brepmemory.h).
WorkerAnswer runInWorker(BodyJob job, const std::vector<char>& bytes, std::chrono::milliseconds limit,
                         std::uint32_t parameter = 0);

// The same jobs one after another without waiting for each answer (brepjobs.cpp batches the
// reader's trials so): queueInWorker sends a job, starting a worker if there is none (kNotRun: none
// could be started; kCrashed: the worker has gone), and answerFromWorker waits until `deadline`
// for the answer of the oldest job not answered yet, spending `spent` of the runaway budget if the
// worker is stopped there. A worker that crashes or runs out of time is stopped with every job
// queued in it. In a helper process neither may be called.
ApartOutcome queueInWorker(BodyJob job, const std::vector<char>& bytes, std::uint32_t parameter = 0);
WorkerAnswer answerFromWorker(BodyJob job, std::chrono::steady_clock::time_point deadline,
                              std::chrono::milliseconds spent);

// A block the reader has not finished in this time is refused: reading the largest legitimate
// body takes a fraction of it.
constexpr std::chrono::seconds kReadTrialTime(5);

// Whether the modeller's reader finishes on a body block, tried in the worker before this
// process reads the block (kNotRun: no worker could be started).
WorkerAnswer probeRead(const std::vector<char>& bytes);

} // namespace hostbrep
