// A folder of a test's own under the temporary folder, for every file the test writes.
#pragma once
#include <string>

namespace ducttest {

// Made with a unique name (the stem, then random characters) under $TMPDIR or /tmp; removed
// with everything in it when the object goes, whatever permissions the test left inside.
// A folder that cannot be made throws, so nothing else is ever written or removed.
class ScratchFolder {
public:
    explicit ScratchFolder(const std::string& stem = "duct-test");
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const std::string& path() const { return m_path; }
    std::string file(const std::string& name) const { return m_path + "/" + name; }
    std::string operator/(const std::string& name) const { return file(name); }

private:
    std::string m_path;
};

} // namespace ducttest
