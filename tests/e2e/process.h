// Running a program as a child process and collecting its exit status and output.
#pragma once
#include <string>
#include <vector>

#include "test_files.h"

struct ProcessResult {
    int exitCode = -1; // -1 when the process did not exit normally
    std::string out;
    std::string err;
};

struct ProcessOptions {
    std::string stdinPath = "/dev/null";
    std::string workingFolder; // empty: the test's own
};

// Runs `program` with `args` (no shell), standard input from /dev/null unless told otherwise.
ProcessResult runProcess(const std::string& program, const std::vector<std::string>& args,
                         const ProcessOptions& options = {});

// The same with standard error on a terminal (a pseudo-terminal the test reads), for output
// that a program shows only to a person watching.
ProcessResult runProcessWithTerminalStderr(const std::string& program, const std::vector<std::string>& args);

bool fileExists(const std::string& path);

// Reads a DXF file with ezdxf through host/tests/read_dxf.py (its JSON on standard output).
ProcessResult readDxfWithEzdxf(const std::string& dxf);
