// Fuzzes the drawing file: any bytes give an error or a drawing, never a crash; a drawing that
// was read saves, reads again and saves to the same bytes.
#include <algorithm>
#include <cstdlib>

#include "fuzz_support.h"

namespace {

// An object filed under a handle that is null or taken is kept as a proxy under a new handle;
// read back under its own handle, it is an object of its class again and may save otherwise.
bool keptUnderNewHandles(const HostFileReport& report)
{
    return std::any_of(report.problems.begin(), report.problems.end(), [](const HostFileProblem& p) {
        return p.code == AcDb::kProblemNullHandle || p.code == AcDb::kProblemDuplicateHandle;
    });
}

// Reads what the host saved at `path` and saves it there again; false when either fails.
bool resave(const std::string& path)
{
    AcDbDatabase db(false);
    HostFileReport report;
    return db.readDwgFile(path.c_str(), &report) == Acad::eOk && db.saveAs(path.c_str()) == Acad::eOk;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    AcDbDatabase db(false);
    HostFileReport report;
    if (FuzzReadDrawing(data, size, db, &report) != Acad::eOk)
        return 0;
    static const std::string path = FuzzScratchPath("fuzz_resaved") + ".drw";
    if (db.saveAs(path.c_str()) != Acad::eOk)
        return 0;
    const std::vector<char> first = FuzzReadFile(path);
    if (!resave(path))
        std::abort(); // what the host wrote, it must read and write again
    const std::vector<char> second = FuzzReadFile(path);
    if (second != first && !keptUnderNewHandles(report))
        std::abort(); // a drawing read back saves as it was saved
    if (!resave(path) || FuzzReadFile(path) != second)
        std::abort();
    std::remove(path.c_str());
    return 0;
}
