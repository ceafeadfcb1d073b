// Where the built programs are, and a whole file's bytes: the lookups every test tree shares.
#pragma once
#include <string>

namespace ducttest {

// The build's program folder, absolute: DUCT_BIN_DIR as the test runner gives it, else the
// folder of the running test program, which the build puts beside the programs.
std::string programFolder();

// Every byte of the file; empty when it cannot be read.
std::string fileBytes(const std::string& path);

// The same bytes in the container an interface takes (the host reads file images as UInt8).
template <class Bytes>
Bytes fileBytesAs(const std::string& path)
{
    const std::string bytes = fileBytes(path);
    return Bytes(bytes.begin(), bytes.end());
}

} // namespace ducttest
