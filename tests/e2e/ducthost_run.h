// Running the built ducthost from the end-to-end tests.
#pragma once
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "process.h"
#include "test_files.h"

inline ProcessResult runDucthost(const std::vector<std::string>& args, const ProcessOptions& options = {})
{
    return runProcess(ducttest::programFolder() + "/ducthost", args, options);
}
