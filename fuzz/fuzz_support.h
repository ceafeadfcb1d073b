// What the fuzz targets share: every class of the enabler and the design application
// registered once, a scratch file of the process's own, and a drawing read from bytes.
#pragma once
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "db/dbdatabase.h"
#include "designapp/designclasses.h"
#include "module/entrypoint.h"

// The enabler's six classes as its entry point registers them, and the eleven it leaves to the
// design application, so that every record reader is reached.
inline void FuzzRegisterClasses()
{
    static const bool registered = [] {
        acrxEntryPoint(AcRx::kInitAppMsg, nullptr);
        RegisterDesignClasses();
        return true;
    }();
    (void)registered;
}

// A file of this process's own under the temporary folder.
inline std::string FuzzScratchPath(const char* stem)
{
    const char* dir = std::getenv("TMPDIR");
    return std::string(dir != nullptr && *dir != '\0' ? dir : "/tmp") + "/" + stem + "_" + std::to_string(::getpid());
}

inline bool FuzzWriteFile(const std::string& path, const std::uint8_t* data, std::size_t size)
{
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (f == nullptr)
        return false;
    const bool ok = std::fwrite(data, 1, size, f) == size;
    return std::fclose(f) == 0 && ok;
}

inline std::vector<char> FuzzReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::vector<char>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Reads the bytes as a drawing file into `db`; what the read found goes to `report` when given.
inline Acad::ErrorStatus FuzzReadDrawing(const std::uint8_t* data, std::size_t size, AcDbDatabase& db,
                                         HostFileReport* found = nullptr)
{
    FuzzRegisterClasses();
    static const std::string path = FuzzScratchPath("fuzz_drawing") + ".drw";
    if (!FuzzWriteFile(path, data, size))
        return Acad::eFileAccessErr;
    HostFileReport report;
    const Acad::ErrorStatus es = db.readDwgFile(path.c_str(), found != nullptr ? found : &report);
    std::remove(path.c_str());
    return es;
}
