// An output of a command (picture, export, drawing) written through the host's replacing
// writer: nothing reaches the target unless the command succeeded, "-" is standard output, a
// link is written through and a device or FIFO is written directly.
#pragma once
#include <string>

#include "db/dboutputfile.h"

class OutputFile {
public:
    // Throws UserError naming the target when it cannot be written (a missing or read-only
    // folder, a folder as target).
    explicit OutputFile(std::string target);

    const std::string& target() const { return m_target; }
    // Where another writer (the modeller's exporter, rsvg-convert) may write the content.
    const std::string& temporaryPath() const { return m_file.temporaryPath(); }
    // The temporary, open for reading and writing (for a child process's standard output).
    int descriptor() const { return m_file.descriptor(); }
    // Writes the whole content. Throws UserError naming the target.
    void write(const std::string& content);
    // Puts the content in place. Throws UserError naming the target.
    void commit();

private:
    [[noreturn]] void fail(const std::string& reason) const;

    std::string m_target;
    HostOutputFile m_file;
};
