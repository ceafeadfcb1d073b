// The program folder and whole-file reads of the tests.
#include "test_files.h"

#include <climits>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace ducttest {

std::string programFolder()
{
    if (const char* dir = std::getenv("DUCT_BIN_DIR"); dir != nullptr && *dir != '\0')
        return std::filesystem::absolute(dir).string();
    char self[PATH_MAX];
    const ssize_t n = ::readlink("/proc/self/exe", self, sizeof(self) - 1);
    return std::filesystem::path(std::string(self, n > 0 ? static_cast<std::size_t>(n) : 0)).parent_path().string();
}

std::string fileBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

} // namespace ducttest
