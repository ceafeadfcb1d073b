// A bound on the memory the modeller may take for work on a body from outside: the process may
// grow by at most 4 times the body's bytes and 64 MiB while the work runs. The modeller's reader
// sizes its arrays from counts in the bytes (a forged count can make it take gigabytes), and its
// checker and mesher size theirs from the geometry (a coordinate set to infinity). Past the bound
// allocation fails and the work gives up, or (when the modeller fails inside a destructor) the
// process ends: such work runs in a helper process, on one thread, so the bound is the work's
// alone. Under the address sanitizer, which reserves terabytes of address space, no bound is set.
#pragma once
#include <sys/resource.h>
#include <cstddef>

namespace hostbrep {

class ModellerMemoryLimit {
public:
    explicit ModellerMemoryLimit(std::size_t blockBytes);
    ~ModellerMemoryLimit();
    ModellerMemoryLimit(const ModellerMemoryLimit&) = delete;
    ModellerMemoryLimit& operator=(const ModellerMemoryLimit&) = delete;

private:
    rlimit m_saved{};
    bool m_set = false;
};

} // namespace hostbrep
