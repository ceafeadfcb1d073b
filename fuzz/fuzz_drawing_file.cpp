// Fuzzes the drawing-file reader: any bytes must give an error or a drawing, never a crash.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <string>

#include "db/dbdatabase.h"
#include "module/entrypoint.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const bool loaded = [] {
        acrxEntryPoint(AcRx::kInitAppMsg, nullptr);
        return true;
    }();
    (void)loaded;
    static const std::string path = "/tmp/fuzz_drawing_" + std::to_string(getpid()) + ".drw";
    if (FILE* f = std::fopen(path.c_str(), "wb")) {
        std::fwrite(data, 1, size, f);
        std::fclose(f);
    }
    AcDbDatabase db(false);
    AcDbFileReport report;
    db.readDwgFile(path.c_str(), &report);
    return 0;
}
