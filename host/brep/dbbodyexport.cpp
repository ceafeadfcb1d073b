// Exports of solids, surfaces and faces: the parts' shapes gathered here and handed to the
// exchange library, which is loaded (from beside hostkit) the first time an export runs.
#include <dlfcn.h>
#include <string>

#include "brep/brepbody.h"
#include "brep/brepexchange.h"

namespace {

// The exchange library beside hostkit's own file, else wherever the loader finds it.
HostExchangeWriteFn exchangeWriter()
{
    static const HostExchangeWriteFn writer = []() -> HostExchangeWriteFn {
        void* library = nullptr;
        Dl_info self{};
        if (dladdr(reinterpret_cast<void*>(&exchangeWriter), &self) != 0 && self.dli_fname != nullptr) {
            std::string path = self.dli_fname;
            const std::size_t slash = path.rfind('/');
            path = (slash == std::string::npos ? std::string() : path.substr(0, slash + 1)) + HOSTKIT_EXCHANGE_LIBRARY;
            library = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
        }
        if (library == nullptr)
            library = dlopen(HOSTKIT_EXCHANGE_LIBRARY, RTLD_NOW | RTLD_LOCAL);
        if (library == nullptr)
            return nullptr;
        return reinterpret_cast<HostExchangeWriteFn>(dlsym(library, HOSTKIT_EXCHANGE_ENTRY));
    }();
    return writer;
}

// A solid's body with its unions settled, or a swept surface's; null for anything else, an
// empty body or one that is not a sound shape (such a body is never written).
TopoDS_Shape validBody(const AcDbEntity* ent)
{
    if (const AcDb3dSolid* solid = AcDb3dSolid::cast(ent)) {
        if (!solid->checkValid())
            return TopoDS_Shape();
        return solid->body()->shape();
    }
    if (const AcDbSweptSurface* surface = AcDbSweptSurface::cast(ent)) {
        if (!surface->checkValid())
            return TopoDS_Shape();
        return surface->body()->shape();
    }
    return TopoDS_Shape();
}

} // namespace

Acad::ErrorStatus acdbExportBodies(const std::vector<AcDbExportPart>& parts, AcDbBodyExportFormat format,
                                   AcDbExportUnits units, const char* path, std::vector<int>* leftOut)
{
    if (path == nullptr || *path == '\0')
        return Acad::eInvalidInput;
    HostExchangeJob job;
    job.format = format;
    job.units = units;
    job.path = path;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        const AcDbExportPart& part = parts[i];
        HostExchangePart out;
        out.name = part.name;
        if (part.body != nullptr) {
            out.shape = validBody(part.body);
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
        return Acad::eInvalidInput;
    const HostExchangeWriteFn writer = exchangeWriter();
    if (writer == nullptr)
        return Acad::eNotImplementedYet;
    return hostbrep::guarded([&]() { return writer(&job); });
}
