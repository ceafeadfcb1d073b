// An output of a command (picture, export, drawing) written through the host's replacing
// writer: nothing reaches the target unless the command succeeded, "-" is standard output, a
// link is written through and a device or FIFO is written directly.
#pragma once
#include <ostream>
#include <streambuf>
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
    // The content goes here as it is made; a write that fails is named by commit.
    std::ostream& stream() { return m_stream; }
    // Puts the content in place. Throws UserError naming the target and the system's reason
    // when any of it could not be written.
    void commit();

private:
    // Passes the stream's bytes to the temporary a buffer at a time; the first failure stops it.
    class Buffer : public std::streambuf {
    public:
        explicit Buffer(HostOutputFile& file);
        const HostResult& failure() const { return m_failure; }

    protected:
        int_type overflow(int_type ch) override;
        int sync() override;

    private:
        bool drain();

        HostOutputFile& m_file;
        HostResult m_failure;
        char m_bytes[1 << 16];
    };

    [[noreturn]] void fail(const HostResult& failure) const;

    std::string m_target;
    HostOutputFile m_file;
    Buffer m_buffer{m_file};
    std::ostream m_stream{&m_buffer};
};
