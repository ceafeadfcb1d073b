// Writing an output whole or not at all: every file the host and its programs write (drawings,
// pictures, exports) goes through one temporary that replaces its target only when complete.
#pragma once
#include <cstddef>
#include <string>
#include "rx/hostresult.h"

// The target is resolved when opened:
// - "-" is standard output;
// - a symbolic link is written through: the file it names (even one that does not exist yet)
//   is replaced, and the link stays;
// - a device, FIFO or socket, and whatever a descriptor link (/dev/stdout, /proc/self/fd/N)
//   leads to, is written directly, at commit;
// - a regular file (or a new one) is replaced atomically: the content goes to a temporary in
//   the target's own folder, created exclusively (never through a link someone planted), has
//   the target's permissions, is flushed to disk and renamed over the target.
// Nothing the temporary holds survives a failure, nor a process killed while writing where the
// file system has unnamed temporaries (O_TMPFILE); elsewhere the temporary is a unique name
// beside the target, removed on every failure the process lives through.
// A failure answers eFileAccessErr while opening, eFileSystemErr while writing or putting the
// content in place, with the system's reason ("No space left on device") as its detail.
class HostOutputFile {
public:
    HostOutputFile() = default;
    ~HostOutputFile(); // discards the content unless committed
    HostOutputFile(const HostOutputFile&) = delete;
    HostOutputFile& operator=(const HostOutputFile&) = delete;

    HostResult open(const std::string& target);
    // The file the target resolved to ("-" for standard output).
    const std::string& resolvedTarget() const { return m_resolved; }
    // A path under which another writer (the modeller's exporter, a child process) can write
    // the content instead of write(); it names the temporary itself.
    const std::string& temporaryPath() const { return m_tempPath; }
    // The temporary, open for reading and writing.
    int descriptor() const { return m_fd; }

    HostResult write(const void* data, std::size_t size);
    HostResult commit();

private:
    HostResult createTemporary(const std::string& folder, const std::string& name);
    HostResult copyToDirectTarget();
    HostResult linkIntoPlace();
    void discard();

    std::string m_resolved;
    std::string m_folder;
    std::string m_name; // the target's file name in its folder
    std::string m_tempPath;
    std::string m_namedTemp; // the temporary's name when it has one (removed on failure)
    int m_fd = -1;
    bool m_direct = false; // standard output, a device or a FIFO
    int m_directFd = -1;   // the process's own descriptor a direct target stands for
    bool m_existed = false;
    unsigned m_mode = 0; // the target's permissions when it existed
    unsigned m_uid = 0;
    unsigned m_gid = 0;
    bool m_committed = false;
};
