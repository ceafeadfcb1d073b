// Shared pieces of the benchmark programs.
#include "bench/bench_support.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <stdexcept>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "bench/drawing_generator.h"
#include "brep/dbsol3d.h"
#include "module/entrypoint.h"

// Supplies the benchmarks with drawings on disk, a baseline for reading them and a swept solid. A
// drawing is generated the first time its fitting count is asked for, after the enabler has been
// loaded, and later requests are answered from a map. Function-local statics hold that state, so
// the enabler's start-up message goes out once however many callers ask, and the files last until
// the program's statics are destroyed.
void LoadEnablerOnce()
{
    static const bool loaded = [] {
        acrxEntryPoint(AcRx::kInitAppMsg, nullptr);
        return true;
    }();
    (void)loaded;
}

const std::string& GeneratedDrawingPath(int iFittings)
{
    static std::map<int, std::string> paths;
    auto found = paths.find(iFittings);
    if (found != paths.end())
        return found->second;
    LoadEnablerOnce();
    const char* tmp = std::getenv("TMPDIR");
    // The process id and the count keep concurrent runs and different sizes apart: with TMPDIR
    // unset or empty, process 4321 and 1000 fittings give /tmp/ductbench_4321_1000.drw.
    const std::string path = std::string(tmp != nullptr && *tmp ? tmp : "/tmp") + "/ductbench_" +
                             std::to_string(::getpid()) + "_" + std::to_string(iFittings) + ".drw";
    DrawingRecipe recipe;
    recipe.iFittings = iFittings;
    GeneratedCounts counts;
    if (GenerateDrawingFile(path, recipe, counts) != Acad::eOk)
        throw std::runtime_error("cannot generate " + path);
    // Removed when the program ends.
    static struct Cleanup {
        std::vector<std::string> files;
        ~Cleanup()
        {
            for (const std::string& f : files)
                std::remove(f.c_str());
        }
    } cleanup;
    cleanup.files.push_back(path);
    // The returned reference stays valid while other sizes are added, because std::map does not
    // move its elements on insertion.
    return paths.emplace(iFittings, path).first->second;
}

std::size_t FileSize(const std::string& path)
{
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 ? static_cast<std::size_t>(info.st_size) : 0;
}

std::size_t ReadAndCopy(const std::string& path)
{
    // Plain C: buffers from malloc (never zero-filled), one read, one copy.
    const std::size_t size = FileSize(path);
    const int fd = ::open(path.c_str(), O_RDONLY);
    if (fd < 0 || size == 0) {
        if (fd >= 0)
            ::close(fd);
        return 0;
    }
    auto* bytes = static_cast<unsigned char*>(std::malloc(size));
    auto* copy = static_cast<unsigned char*>(std::malloc(size));
    std::size_t got = 0;
    while (bytes != nullptr && got < size) {
        const ssize_t n = ::read(fd, bytes + got, size - got);
        if (n <= 0)
            break;
        got += std::size_t(n);
    }
    ::close(fd);
    std::size_t result = 0;
    if (bytes != nullptr && copy != nullptr && got > 0) {
        std::memcpy(copy, bytes, got);
        result = got + copy[got / 2];
    }
    std::free(bytes);
    std::free(copy);
    return result;
}

void MakeDuctSolid(AcDb3dSolid& solid)
{
    AcDbCircle circle(AcGePoint3d(0, 0, 0), AcGeVector3d(0, 1, 0), 6.0);
    AcDbVoidPtrArray curves, regions;
    curves.append(&circle);
    AcDbRegion::createFromCurves(curves, regions);
    AcDbPolyline path;
    path.addVertexAt(0, AcGePoint2d(0, 0));
    path.addVertexAt(1, AcGePoint2d(0, 40), 0.4);
    path.addVertexAt(2, AcGePoint2d(30, 60));
    solid.extrudeAlongPath(static_cast<AcDbRegion*>(regions[0]), &path);
    for (int i = 0; i < regions.length(); ++i)
        delete static_cast<AcDbRegion*>(regions[i]);
}
