// Exports of solids, surfaces and faces (hostExportBodies hands them on to the modeller module):
// the parts' shapes gathered here and handed to the exchange library, which is loaded (from
// beside hostkit) the first time an export runs.
#include <dlfcn.h>
#include <sys/resource.h>
#include <cerrno>
#include <cstring>
#include <string>

#include "brep/brepbody.h"
#include "brep/brepexchange.h"
#include "brep/brepjobs.h"
#include "brep/brepmodule.h"

namespace {

// The exchange library's writer, mapped on the first export; null when it cannot be loaded.
HostExchangeWriteFn exchangeWriter()
{
    static const HostExchangeWriteFn writer = []() -> HostExchangeWriteFn {
        void* library = nullptr;
        if (hostLoadBesideHostkit(HOSTKIT_EXCHANGE_LIBRARY, library).failed())
            return nullptr;
        return reinterpret_cast<HostExchangeWriteFn>(dlsym(library, HOSTKIT_EXCHANGE_ENTRY));
    }();
    return writer;
}

// A solid's body with its unions settled, or a swept surface's; null for anything else, an
// empty body or one that is not a sound shape (such a body is never written).
const HostBody* validBody(const AcDbEntity* ent)
{
    if (const AcDb3dSolid* solid = AcDb3dSolid::cast(ent))
        return solid->checkValid() ? solid->body() : nullptr;
    if (const AcDbSweptSurface* surface = AcDbSweptSurface::cast(ent))
        return surface->checkValid() ? surface->body() : nullptr;
    return nullptr;
}

// An export of bodies from outside runs apart: the writers mesh and walk the shapes with no
// bound of their own (a forged body made the STL writer's mesher grow by gigabytes, and crash),
// so the child has a time limit, the memory bound of work on those bodies and a bound on the file
// it writes. The writers' own work grows with the parts (a STEP product takes some milliseconds,
// some 40 kB of the file and, while its batch is written, some hundreds of kilobytes of memory),
// so an export of many parts has that much more time, memory and file, on a limit of its own
// rather than what is left of the drawing's runaway budget: a large drawing exports whole, and a
// forged body still meets a bound (its shapes are capped when read).
constexpr unsigned kExportSeconds = hostbrep::kRunawayBudgetSeconds;
constexpr double kExportSecondsPerPart = 0.1;
constexpr std::size_t kWriterBytesPerPart = std::size_t(256) << 10; // four times this may be taken
constexpr rlim_t kExportFileBytes = rlim_t(1) << 30;
constexpr rlim_t kExportFileBytesPerPart = rlim_t(256) << 10;

// The writer as a job (brepjobs.h): apart when any part's body is from outside.
Acad::ErrorStatus writeParts(HostExchangeWriteFn writer, const HostExchangeJob& job,
                             std::vector<const HostBody*> bodies, std::size_t bodyBytes, int& systemError)
{
    hostbrep::ModellerJob write;
    write.kind = hostbrep::ModellerJob::Kind::kWrite;
    write.bodies = std::move(bodies);
    write.parameter = kExportSeconds + static_cast<unsigned>(kExportSecondsPerPart * double(job.parts.size()));
    write.memoryBytes = bodyBytes + kWriterBytesPerPart * job.parts.size();
    write.fileBytes = kExportFileBytes + kExportFileBytesPerPart * job.parts.size();
    write.measures = [&](std::vector<double>& values) {
        errno = 0;
        const Acad::ErrorStatus es = hostbrep::guarded([&]() { return writer(&job); });
        values = {static_cast<double>(errno)};
        return es;
    };
    const hostbrep::ModellerResult result = hostbrep::runModellerJob(write);
    if (result.ran != hostbrep::ApartOutcome::kDone || result.values.size() != 1)
        return Acad::eGeneralModelingFailure;
    systemError = static_cast<int>(result.values.front());
    return result.result.code;
}

} // namespace

HostResult hostbrep::exportBodies(const std::vector<HostExportPart>& parts, HostBodyExportFormat format,
                                  HostExportUnits units, const char* path, std::vector<int>* leftOut)
{
    if (path == nullptr || *path == '\0')
        return hostFailure(Acad::eInvalidInput, "no file name");
    HostExchangeJob job;
    job.format = format;
    job.units = units;
    job.path = path;
    std::vector<const HostBody*> bodies;
    std::size_t bodyBytes = 0;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        const HostExportPart& part = parts[i];
        HostExchangePart out;
        out.name = part.name;
        if (part.body != nullptr) {
            const HostBody* body = validBody(part.body);
            if (body != nullptr) {
                out.shape = body->shape();
                bodies.push_back(body);
                bodyBytes += body->filedBytes().size();
            }
            if (out.shape.IsNull()) {
                if (leftOut != nullptr)
                    leftOut->push_back(static_cast<int>(i));
                continue;
            }
        } else if (part.faces.empty()) {
            if (leftOut != nullptr)
                leftOut->push_back(static_cast<int>(i));
            continue;
        } else {
            out.faces = &part.faces;
        }
        job.parts.push_back(std::move(out));
    }
    if (job.parts.empty())
        return hostFailure(Acad::eInvalidInput, "no valid part to write");
    const HostExchangeWriteFn writer = exchangeWriter();
    if (writer == nullptr)
        return hostFailure(Acad::eNotImplementedYet, "the exchange library cannot be loaded");
    int error = 0;
    const Acad::ErrorStatus es = writeParts(writer, job, std::move(bodies), bodyBytes, error);
    if (es == Acad::eOk)
        return HostResult();
    return hostFailure(es, es == Acad::eFileAccessErr && error != 0 ? std::strerror(error) : "");
}
