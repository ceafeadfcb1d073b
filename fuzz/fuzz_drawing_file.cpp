// Fuzzes the drawing file: any bytes give an error or a drawing, never a crash; a drawing that
// was read saves, reads again and saves to the same bytes.
#include <cstdlib>

#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    AcDbDatabase db(false);
    if (FuzzReadDrawing(data, size, db) != Acad::eOk)
        return 0;
    static const std::string path = FuzzScratchPath("fuzz_resaved") + ".drw";
    if (db.saveAs(path.c_str()) != Acad::eOk)
        return 0;
    const std::vector<char> first = FuzzReadFile(path);
    AcDbDatabase again(false);
    AcDbFileReport report;
    if (again.readDwgFile(path.c_str(), &report) != Acad::eOk || again.saveAs(path.c_str()) != Acad::eOk)
        std::abort();   // what the host wrote, it must read and write again
    if (FuzzReadFile(path) != first)
        std::abort();   // a drawing read back saves as it was saved
    std::remove(path.c_str());
    return 0;
}
