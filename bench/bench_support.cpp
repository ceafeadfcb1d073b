// Shared pieces of the benchmark programs.
#include "bench/bench_support.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "bench/drawing_generator.h"
#include "module/entrypoint.h"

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
    return paths.emplace(iFittings, path).first->second;
}

std::size_t FileSize(const std::string& path)
{
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 ? static_cast<std::size_t>(info.st_size) : 0;
}

std::size_t ReadAndCopy(const std::string& path)
{
    std::vector<unsigned char> bytes(FileSize(path));
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (f == nullptr)
        return 0;
    const std::size_t got = std::fread(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
    std::vector<unsigned char> copy(got);
    std::memcpy(copy.data(), bytes.data(), got);
    return got == 0 ? 0 : copy.size() + copy[got / 2];
}
