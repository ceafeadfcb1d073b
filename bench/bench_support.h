// What the benchmark programs share: the enabler loaded once, generated drawings on disk, a
// clock, and the reference every open is measured against.
#pragma once
#include <chrono>
#include <cstddef>
#include <string>

class AcDb3dSolid;

// A round duct's solid: a circle of 12 swept along a path with one bend, as the linked solids are.
void MakeDuctSolid(AcDb3dSolid& solid);

// Registers the enabler's classes (once per process).
void LoadEnablerOnce();

// A drawing of `iFittings` generic fittings (and a linked solid for every tenth) saved under
// the system's temporary folder; generated once per process.
const std::string& GeneratedDrawingPath(int iFittings);

std::size_t FileSize(const std::string& path);

// The reference of reading: the file read into a buffer and the bytes copied once more.
// Answers the bytes copied, so the work cannot be optimised away.
std::size_t ReadAndCopy(const std::string& path);

inline double SecondsSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}
