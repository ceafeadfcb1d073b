// The entry point of modeller work: where each job runs, with what time and what it leaves on
// the bodies when it does not finish.
#include <sys/resource.h>
#include <chrono>
#include <csignal>
#include <cstring>
#include <new>
#include <Standard_OutOfMemory.hxx>
#include "brep/brepbudget.h"
#include "brep/brepchannel.h"
#include "brep/brepjobs.h"
#include "brep/brepmemory.h"
#include "rx/hosttestcontrol.h"

namespace hostbrep {
namespace {

// The validity check's time: on some forged geometry it never ends.
constexpr unsigned kCheckSeconds = 5;
// The time of one body's meshing: past it (or past the cap on triangles, kMaxShadingTriangles) the
// body is drawn as its edges. A worker that has not answered this long after the mesher's own
// time has run away in a loop the mesher does not stop.
constexpr std::chrono::milliseconds kMaxMeshTime(2000);
constexpr std::chrono::milliseconds kMeshTimeMargin(1000);

const char kMeshTooLong[] = "meshing the body took too long";
const char kMeshFailed[] = "the modeller cannot mesh the body";

enum class Where { kHere, kWorker, kApart };

// The time a step apart is given: its own, or what a test set.
unsigned stepSeconds() { return hostStepSecondsSet().value_or(kStepSeconds); }

bool anyFromOutside(const std::vector<const HostBody*>& bodies)
{
    for (const HostBody* body : bodies)
        if (body != nullptr && body->fromOutside())
            return true;
    return false;
}

// In a helper already, everything runs there, within the helper's own bound.
Where whereRuns(const ModellerJob& job)
{
    if (runningApart())
        return Where::kHere;
    if (job.kind == ModellerJob::Kind::kBody && job.body == BodyJob::kRead)
        return job.bytesFromHere ? Where::kHere : Where::kWorker;
    if (!anyFromOutside(job.bodies))
        return Where::kHere;
    if (job.kind == ModellerJob::Kind::kBody && job.bodies.size() == 1 && !job.bodies.front()->filedBytes().empty())
        return Where::kWorker;
    return Where::kApart;
}

const char kStepPastMemory[] = "a modelling step on the body needed more memory than it may take";

void markUnusable(const std::vector<const HostBody*>& bodies, const HostResult& why)
{
    for (const HostBody* body : bodies)
        if (body != nullptr && body->fromOutside())
            body->setUnusable(why);
}

// A step that ran out of time or crashed leaves the bodies from outside it worked on unusable.
void markUnfinished(const std::vector<const HostBody*>& bodies, ApartOutcome outcome)
{
    if (outcome == ApartOutcome::kDone || outcome == ApartOutcome::kNotRun)
        return;
    markUnusable(bodies, hostFailure(Acad::eGeneralModelingFailure,
                                     outcome == ApartOutcome::kOutOfTime
                                         ? "a modelling step on the body did not finish in the time it had"
                                         : "a modelling step on the body crashed the modeller"));
}

// Whether a job that did not finish makes its bodies unusable: the check's and the shading's
// callers say why themselves, and a writer leaves the bodies as they were.
bool marksUnfinished(const ModellerJob& job, Where where)
{
    if (job.kind == ModellerJob::Kind::kWrite)
        return false;
    if (job.kind != ModellerJob::Kind::kBody)
        return true;
    if (job.body == BodyJob::kCheck || job.body == BodyJob::kRead)
        return false;
    return job.body != BodyJob::kShading || where == Where::kApart;
}

// The values of a body's job, made here on `shape`.
Acad::ErrorStatus bodyValues(const ModellerJob& job, const TopoDS_Shape& shape, std::vector<double>& values)
{
    if (job.body == BodyJob::kCheck) {
        values = {isValidShape(shape) ? 1.0 : 0.0};
        return Acad::eOk;
    }
    return measureShape(job.body, shape, values, job.parameter);
}

// What a job computes where it runs, as values (a made shape comes back as its filed bytes).
Acad::ErrorStatus computeHere(const ModellerJob& job, std::vector<double>& values, TopoDS_Shape& made)
{
    switch (job.kind) {
    case ModellerJob::Kind::kBody:
        return bodyValues(job, job.bodies.front()->shape(), values);
    case ModellerJob::Kind::kMake:
        return job.makes(made);
    case ModellerJob::Kind::kMeasure:
    case ModellerJob::Kind::kWrite:
        return job.measures(values);
    }
    return Acad::eInvalidInput;
}

// The shape a step apart made, from its bytes: what they read back as, so that saving it writes
// those bytes; it was checked by the step in the child, and steps on it run apart in turn.
HostResult madeFromBytes(std::vector<char> bytes, std::unique_ptr<HostBody>& made)
{
    if (bytes.empty()) {
        made.reset();
        return HostResult();
    }
    TopoDS_Shape shape;
    if (HostResult read = shapeFromBytes(bytes, shape); read.failed())
        return read;
    made = std::make_unique<HostBody>();
    made->setFiled(shape, std::move(bytes));
    made->setFromOutside();
    return HostResult();
}

// A step run apart, any exception it raises a failure; a step (not a writer, which answers its
// own failures) that ran out of the memory it may take fails with eOutOfMemory.
template <typename Step>
HostResult boundedStep(bool write, Step step)
{
    const HostResult pastMemory = write ? hostFailure(Acad::eGeneralModelingFailure, std::string())
                                        : hostFailure(Acad::eOutOfMemory, kStepPastMemory);
    try {
        return HostResult{step(), {}};
    } catch (const std::bad_alloc&) {
        return pastMemory;
    } catch (const Standard_OutOfMemory&) {
        return pastMemory;
    } catch (...) {
        return hostFailure(Acad::eGeneralModelingFailure, std::string());
    }
}

// The bytes a step's memory bound is sized from, as the worker sizes a job's from its body's: the
// bodies' filed bytes, or what a body without them files as.
std::size_t stepBytes(const std::vector<const HostBody*>& bodies)
{
    std::size_t total = 0;
    for (const HostBody* body : bodies) {
        if (body == nullptr)
            continue;
        std::vector<char> filed;
        if (body->filedBytes().empty() && !body->shape().IsNull())
            (void)shapeToBytes(body->shape(), filed);
        total += body->filedBytes().empty() ? filed.size() : body->filedBytes().size();
    }
    return total;
}

// In a child forked for the job: its result, then (when it succeeded) its values or the made
// shape's bytes. Its memory is bounded there as in the worker, a writer's by what it writes.
void runInChild(const ModellerJob& job, ModellerResult& result)
{
    const bool write = job.kind == ModellerJob::Kind::kWrite;
    const unsigned seconds = write ? job.parameter : job.body == BodyJob::kCheck ? kCheckSeconds : stepSeconds();
    ApartAnswer answer = runApart(
        seconds,
        [&](std::string& payload) {
            if (write) {
                ::signal(SIGXFSZ, SIG_IGN); // a write past the bound fails with EFBIG instead
                const rlimit fileSize{job.fileBytes, job.fileBytes};
                ::setrlimit(RLIMIT_FSIZE, &fileSize);
            }
            const ModellerMemoryLimit memory(write ? job.memoryBytes : stepBytes(job.bodies));
            std::vector<double> values;
            TopoDS_Shape made;
            std::string out;
            const HostResult stepResult = boundedStep(write, [&]() {
                Acad::ErrorStatus stepEs = computeHere(job, values, made);
                std::vector<char> bytes;
                if (stepEs == Acad::eOk && !made.IsNull() && !shapeToBytes(made, bytes))
                    stepEs = Acad::eGeneralModelingFailure;
                out.assign(bytes.begin(), bytes.end());
                out.append(reinterpret_cast<const char*>(values.data()), values.size() * sizeof(double));
                return stepEs;
            });
            if (stepResult.ok() || write)
                payload = std::move(out);
            return stepResult;
        },
        write ? ApartTime::kOwnLimit : ApartTime::kWithinBudget);
    result.ran = answer.ended;
    if (result.ran != ApartOutcome::kDone)
        return;
    result.result = std::move(answer.result);
    if (result.result.code == Acad::eOutOfMemory && !write) {
        // Past its memory bound: reported as a step stopped at its time is.
        if (marksUnfinished(job, Where::kApart))
            markUnusable(job.bodies, result.result);
        result.result.code = Acad::eGeneralModelingFailure;
    }
    if (result.result.failed() && !write)
        return;
    const std::string& payload = answer.payload;
    if (job.kind == ModellerJob::Kind::kMake) {
        result.result = madeFromBytes(std::vector<char>(payload.begin(), payload.end()), result.made);
        return;
    }
    result.values.resize(payload.size() / sizeof(double));
    std::memcpy(result.values.data(), payload.data(), result.values.size() * sizeof(double));
}

// The worker's time for the job, before what is left of the budget cuts it.
std::chrono::milliseconds workerTime(const ModellerJob& job)
{
    switch (job.body) {
    case BodyJob::kRead:
        return kReadTrialTime;
    case BodyJob::kCheck:
        return std::chrono::seconds(kCheckSeconds);
    case BodyJob::kShading:
        return std::chrono::milliseconds(job.parameter) + kMeshTimeMargin;
    default:
        return std::chrono::seconds(stepSeconds());
    }
}

void runHere(const ModellerJob& job, ModellerResult& result)
{
    result.ran = ApartOutcome::kDone;
    if (job.kind == ModellerJob::Kind::kBody && job.body == BodyJob::kRead) {
        result.result = shapeFromBytes(*job.bytes, result.shape);
        return;
    }
    // The validity check of a body made here is the modeller's own, unguarded as it always was.
    if (job.kind == ModellerJob::Kind::kBody && job.body == BodyJob::kCheck) {
        result.result = HostResult{bodyValues(job, job.bodies.front()->shape(), result.values), {}};
        return;
    }
    TopoDS_Shape made;
    result.result = HostResult{guarded([&]() { return computeHere(job, result.values, made); }), {}};
    if (job.kind == ModellerJob::Kind::kMake && result.result.ok())
        replaceBody(result.made, made);
}

void runInBodyWorker(const ModellerJob& job, ModellerResult& result)
{
    HostBodyTrials* trials = HostBodyTrials::active();
    if (trials != nullptr && job.body == BodyJob::kRead) {
        // While a drawing opens, a block's trial joins the batch, or takes the answer it had.
        if ((result.trial = trials->take(*job.bytes)) != nullptr) {
            if (!result.trial->answered || result.trial->tried) {
                // A trial answered by the batch, or to be answered: its read is the job's result.
                result.ran = ApartOutcome::kDone;
                result.result = result.trial->read;
                return;
            }
            result.trial.reset();
            result.ran = ApartOutcome::kNotRun;
            return;
        }
    }
    // The worker answers one job at a time: the batch's answers are taken first.
    if (trials != nullptr)
        trials->settle();
    const std::vector<char>& bytes = job.bytes != nullptr ? *job.bytes : job.bodies.front()->filedBytes();
    WorkerAnswer answer = runInWorker(job.body, bytes, workerTime(job), job.parameter);
    result.ran = answer.ended;
    if (result.ran != ApartOutcome::kDone)
        return;
    result.result = std::move(answer.result);
    result.values = std::move(answer.values);
}

ModellerResult runWhere(const ModellerJob& job, Where where)
{
    ModellerResult result;
    switch (where) {
    case Where::kHere:
        runHere(job, result);
        break;
    case Where::kWorker:
        runInBodyWorker(job, result);
        // A block no worker could try is read here.
        if (result.ran == ApartOutcome::kNotRun && job.body == BodyJob::kRead)
            runHere(job, result);
        break;
    case Where::kApart:
        runInChild(job, result);
        // A writer no child could be started for writes here.
        if (result.ran == ApartOutcome::kNotRun && job.kind == ModellerJob::Kind::kWrite)
            runHere(job, result);
        break;
    }
    if (result.ran != ApartOutcome::kDone) {
        if (marksUnfinished(job, where))
            markUnfinished(job.bodies, result.ran);
        result.result = hostFailure(Acad::eGeneralModelingFailure, std::string());
    }
    return result;
}

// The shading: meshing is given its own time or what is left of the budget, and meshing stopped
// at that time spends it. Past the bounds the body is drawn as its edges: the job fails, saying
// why. How meshing ended is the first of the job's values (MeshEnd): not the job's failure, which
// its result says, but where the mesher stopped.
ModellerResult runShading(ModellerJob job)
{
    const std::chrono::milliseconds time = runawayAllowance(kMaxMeshTime);
    ModellerResult result;
    if (time.count() == 0) {
        result.ran = ApartOutcome::kOutOfTime;
        result.result = hostFailure(Acad::eGeneralModelingFailure, kMeshTooLong);
        return result;
    }
    job.parameter = static_cast<std::uint32_t>(time.count());
    const Where where = whereRuns(job);
    result = runWhere(job, where);
    // A worker stopped past the mesher's own time has run away: it has spent the budget.
    if (where == Where::kWorker && result.ran == ApartOutcome::kOutOfTime) {
        result.result = hostFailure(Acad::eGeneralModelingFailure, kMeshTooLong);
        return result;
    }
    // The faces' shells are checked where they are read (brepdraw).
    if (result.result.failed() || result.values.empty()) {
        result.result = hostFailure(Acad::eGeneralModelingFailure, kMeshFailed);
        return result;
    }
    switch (static_cast<MeshEnd>(static_cast<int>(result.values.front()))) {
    case MeshEnd::kMeshed:
        break;
    case MeshEnd::kOutOfTime:
        spendRunaway(time);
        result.result = hostFailure(Acad::eGeneralModelingFailure, kMeshTooLong);
        break;
    default:
        result.result = hostFailure(Acad::eGeneralModelingFailure, "the body's mesh has too many triangles");
        break;
    }
    return result;
}

} // namespace

ModellerResult runModellerJob(const ModellerJob& job)
{
    if (job.kind == ModellerJob::Kind::kBody && job.body == BodyJob::kShading)
        return runShading(job);
    return runWhere(job, whereRuns(job));
}

bool isValidBody(const HostBody& body)
{
    ModellerJob job;
    job.body = BodyJob::kCheck;
    job.bodies = {&body};
    const ModellerResult result = runModellerJob(job);
    return result.result.ok() && result.values.size() == 1 && result.values.front() == 1.0;
}

Acad::ErrorStatus makeBounded(std::initializer_list<const HostBody*> bodies,
                              const std::function<Acad::ErrorStatus(TopoDS_Shape& made)>& step,
                              std::unique_ptr<HostBody>& made)
{
    ModellerJob job;
    job.kind = ModellerJob::Kind::kMake;
    job.bodies = bodies;
    job.makes = step;
    ModellerResult result = runModellerJob(job);
    if (result.result.ok())
        made = std::move(result.made);
    return result.result.code;
}

Acad::ErrorStatus measureBounded(std::initializer_list<const HostBody*> bodies,
                                 const std::function<Acad::ErrorStatus(std::vector<double>& values)>& step,
                                 std::vector<double>& values)
{
    ModellerJob job;
    job.kind = ModellerJob::Kind::kMeasure;
    job.bodies = bodies;
    job.measures = step;
    ModellerResult result = runModellerJob(job);
    if (result.result.ok())
        values = std::move(result.values);
    return result.result.code;
}

Acad::ErrorStatus measureBody(const HostBody& body, BodyJob job, std::vector<double>& values)
{
    ModellerJob measure;
    measure.body = job;
    measure.bodies = {&body};
    ModellerResult result = runModellerJob(measure);
    values = std::move(result.values);
    return result.result.code;
}

} // namespace hostbrep

bool HostBody::valid() const
{
    if (m_validity == Check::kUnchecked)
        m_validity = hostbrep::isValidBody(*this) ? Check::kSound : Check::kUnsound;
    return m_validity == Check::kSound;
}
