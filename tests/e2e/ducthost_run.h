// Running the built ducthost from the end-to-end tests.
#pragma once
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "process.h"

// The folder of the built program (absolute, so that children may run in other folders).
inline std::string ducthostBinDir()
{
    const char* dir = std::getenv("DUCT_BIN_DIR");
    return std::filesystem::absolute(dir != nullptr ? dir : "bin").string();
}

inline ProcessResult runDucthost(const std::vector<std::string>& args, const ProcessOptions& options = {})
{
    return runProcess(ducthostBinDir() + "/ducthost", args, options);
}
