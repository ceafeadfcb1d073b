// An output file written under a temporary name beside its target and renamed over it only
// when the command succeeded, so a failing command leaves no output behind.
#pragma once
#include <string>

class OutputFile {
public:
    explicit OutputFile(std::string target);
    ~OutputFile();   // removes the temporary unless committed
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    const std::string& target() const { return m_target; }
    const std::string& temporaryPath() const { return m_temp; }
    // Writes the whole content to the temporary. Throws UserError naming the target.
    void write(const std::string& content);
    // Renames the temporary over the target. Throws UserError when the temporary is missing
    // or the rename fails.
    void commit();

private:
    std::string m_target;
    std::string m_temp;
    bool m_committed = false;
};

// A temporary path beside `target` with its extension kept (writers that pick the format by
// extension see the right one).
std::string temporaryPathBeside(const std::string& target);
