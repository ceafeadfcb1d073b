// A bound on the memory the modeller may take for work on a body from outside: the process may
// grow by at most 4 times the body's bytes and 64 MiB while the work runs. The modeller's reader
// sizes its arrays from counts in the bytes (a forged count can make it take gigabytes), and its
// checker and mesher size theirs from the geometry (a coordinate set to infinity). Past the bound
// allocation fails and the work gives up, or (when the modeller fails inside a destructor) the
// process ends: such work runs in a helper process, on one thread, so the bound is the work's
// alone. Under the address sanitizer, which reserves terabytes of address space, no bound is set.
//
// Work that can take the whole allowance (the mesher) counts the process's own pages against it
// too (WholeProcessBound), so that the helper's peak stays within the allowance, and stops between
// its steps before the limit makes an allocation fail.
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
    std::size_t m_savedBytes = 0;
};

// Within a ModellerMemoryLimit, narrows it to the whole process: its resident memory stays within
// 4 times the body's bytes and 64 MiB in all, or grows by at most 4 times the bytes and 16 MiB
// where it held more already (a helper started by a process with a large drawing open). Nothing
// where no bound is in force.
class WholeProcessBound {
public:
    WholeProcessBound();
    ~WholeProcessBound();
    WholeProcessBound(const WholeProcessBound&) = delete;
    WholeProcessBound& operator=(const WholeProcessBound&) = delete;

private:
    rlimit m_saved{};
    bool m_set = false;
    std::size_t m_savedCeiling = 0;
};

// Whether the resident memory has come within 8 MiB of what the innermost WholeProcessBound
// allows: work that can stop between its steps stops there, with room left for its answer. False
// where none is in force. It reads the process's status: ask it at most every millisecond.
bool residentPastCeiling();

} // namespace hostbrep
