// Output files replaced whole: the target's links followed, the temporary made where no one
// else can reach it, and its commit by rename (or by copy to a device, FIFO or standard output).
#include "db/dboutputfile.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <vector>

#include "rx/hosttestcontrol.h"

namespace {

// Opening fails as access to the file, writing and putting in place as the file system; the
// detail is the system's reason ("No space left on device").
HostResult accessFailure(int err) { return hostFailure(Acad::eFileAccessErr, std::strerror(err)); }
HostResult systemFailure(int err) { return hostFailure(Acad::eFileSystemErr, std::strerror(err)); }

std::string folderOf(const std::string& path)
{
    const auto slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string nameOf(const std::string& path)
{
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// "plan.drw" -> ("plan", ".drw"): temporaries keep the extension, for writers that look at it.
void splitExtension(const std::string& name, std::string& stem, std::string& ext)
{
    const auto dot = name.rfind('.');
    const bool hasExt = dot != std::string::npos && dot > 0;
    stem = hasExt ? name.substr(0, dot) : name;
    ext = hasExt ? name.substr(dot) : std::string();
}

std::string temporaryFolder()
{
    const char* dir = std::getenv("TMPDIR");
    return dir != nullptr && dir[0] != 0 ? dir : "/tmp";
}

// The folder of `path` with its links resolved, or empty.
std::string realFolderOf(const std::string& path)
{
    char buf[PATH_MAX];
    return ::realpath(folderOf(path).c_str(), buf) != nullptr ? std::string(buf) : std::string();
}

// A process's descriptor links (/dev/stdout and /dev/fd/N lead to one) name a pipe or an open
// file, not a place to put a new file: what they lead to is written directly.
bool isDescriptorLink(const std::string& path)
{
    const std::string folder = realFolderOf(path);
    return folder.rfind("/proc/", 0) == 0 && folder.size() > 3 && folder.compare(folder.size() - 3, 3, "/fd") == 0;
}

// This process's own descriptor a descriptor link stands for, else -1. Written through the
// descriptor, an output keeps its place (a file opened for appending is appended to), where
// opening the link anew would start at the file's beginning.
int ownDescriptor(const std::string& path)
{
    if (realFolderOf(path) != "/proc/" + std::to_string(::getpid()) + "/fd")
        return -1;
    const std::string name = nameOf(path);
    int fd = 0;
    for (char c : name) {
        if (c < '0' || c > '9' || fd > 1000000)
            return -1;
        fd = fd * 10 + (c - '0');
    }
    return name.empty() ? -1 : fd;
}

// Follows symbolic links to the file they name, which need not exist yet. `direct` tells that the
// chain passed through a descriptor link: `resolved` is then the path given, to be opened, or
// `descriptor` the process's own descriptor it stands for.
HostResult resolveLinks(std::string path, std::string& resolved, struct stat& st, bool& exists, bool& direct,
                        int& descriptor)
{
    const std::string given = path;
    direct = false;
    descriptor = -1;
    for (int hops = 0; hops < 40; ++hops) {
        if (isDescriptorLink(path)) {
            if (::stat(given.c_str(), &st) != 0)
                return accessFailure(errno);
            direct = true;
            exists = true;
            resolved = given;
            descriptor = ownDescriptor(path);
            return HostResult();
        }
        if (::lstat(path.c_str(), &st) != 0) {
            if (errno != ENOENT)
                return accessFailure(errno);
            exists = false;
            resolved = path;
            return HostResult();
        }
        if (!S_ISLNK(st.st_mode)) {
            exists = true;
            resolved = path;
            return HostResult();
        }
        char buf[PATH_MAX];
        const ssize_t n = ::readlink(path.c_str(), buf, sizeof buf);
        if (n < 0)
            return accessFailure(errno);
        const std::string dest(buf, static_cast<std::size_t>(n));
        path = !dest.empty() && dest[0] == '/' ? dest : folderOf(path) + "/" + dest;
    }
    return accessFailure(ELOOP);
}

HostResult writeAll(int fd, const char* data, std::size_t size)
{
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return systemFailure(errno);
        }
        data += n;
        size -= static_cast<std::size_t>(n);
    }
    return HostResult();
}

std::string randomLetters(std::size_t count)
{
    static const char kLetters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    static std::mt19937_64 generator{std::random_device{}()};
    std::uniform_int_distribution<std::size_t> pick(0, sizeof(kLetters) - 2);
    std::string text;
    for (std::size_t i = 0; i < count; ++i)
        text += kLetters[pick(generator)];
    return text;
}

mode_t currentUmask()
{
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return mask;
}

// The rename is on disk only once the folder is.
void syncFolder(const std::string& folder)
{
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

// A temporary's name in the target's folder: "NAME.tmp-PID-XXXXXX.EXT", the writer's process id
// in it, so that one a killed writer left is known for what it is.
std::string temporaryPrefix(const std::string& stem) { return stem + ".tmp-" + std::to_string(::getpid()) + "-"; }

// Removes the temporaries for the target `stem` + `ext` that writers which are gone left in the
// folder (killed between naming a temporary and renaming it over the target): regular files of
// this user whose names are exactly such a name.
void removeStaleTemporaries(const std::string& folder, const std::string& stem, const std::string& ext)
{
    DIR* dir = ::opendir(folder.c_str());
    if (dir == nullptr)
        return;
    const std::string prefix = stem + ".tmp-";
    while (const dirent* entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        if (name.size() < prefix.size() + 8 + ext.size() || name.compare(0, prefix.size(), prefix) != 0 ||
            name.compare(name.size() - ext.size(), ext.size(), ext) != 0)
            continue;
        // PID "-" six letters or digits, then the extension.
        const std::string middle = name.substr(prefix.size(), name.size() - prefix.size() - ext.size());
        const std::size_t dash = middle.find('-');
        if (dash == 0 || dash == std::string::npos || dash > 9 || middle.size() != dash + 7)
            continue;
        bool digits = true, letters = true;
        for (std::size_t i = 0; i < dash; ++i)
            digits = digits && middle[i] >= '0' && middle[i] <= '9';
        for (std::size_t i = dash + 1; i < middle.size(); ++i)
            letters = letters && std::isalnum(static_cast<unsigned char>(middle[i])) != 0;
        if (!digits || !letters)
            continue;
        const pid_t pid = static_cast<pid_t>(std::strtol(middle.substr(0, dash).c_str(), nullptr, 10));
        if (pid <= 0 || ::kill(pid, 0) == 0 || errno != ESRCH)
            continue; // its writer may be at work
        struct stat st {};
        const std::string path = folder + "/" + name;
        if (::lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::geteuid())
            ::unlink(path.c_str());
    }
    ::closedir(dir);
}

} // namespace

HostOutputFile::~HostOutputFile() { discard(); }

void HostOutputFile::discard()
{
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
    if (!m_committed && !m_namedTemp.empty())
        ::unlink(m_namedTemp.c_str());
    m_namedTemp.clear();
}

HostResult HostOutputFile::open(const std::string& target)
{
    discard();
    m_committed = false;
    m_direct = false;
    m_directFd = -1;
    m_existed = false;
    if (target.empty())
        return accessFailure(ENOENT);
    if (target == "-") {
        m_direct = true;
        m_directFd = STDOUT_FILENO;
        m_resolved = target;
        return createTemporary(temporaryFolder(), "stdout");
    }
    struct stat st {};
    bool exists = false;
    bool throughDescriptor = false;
    if (HostResult resolved = resolveLinks(target, m_resolved, st, exists, throughDescriptor, m_directFd);
        resolved.failed())
        return resolved;
    m_folder = folderOf(m_resolved);
    m_name = nameOf(m_resolved);
    if (exists && S_ISDIR(st.st_mode))
        return accessFailure(EISDIR);
    if (throughDescriptor || (exists && !S_ISREG(st.st_mode))) {
        m_direct = true;
        return createTemporary(temporaryFolder(), m_name);
    }
    m_existed = exists;
    m_mode = st.st_mode & 07777;
    m_uid = st.st_uid;
    m_gid = st.st_gid;
    std::string stem;
    std::string ext;
    splitExtension(m_name, stem, ext);
    removeStaleTemporaries(m_folder, stem, ext);
    return createTemporary(m_folder, m_name);
}

HostResult HostOutputFile::createTemporary(const std::string& folder, const std::string& name)
{
    // An unnamed temporary leaves nothing behind even when the process is killed; it needs
    // /proc to be linked into place and reached by other writers.
    static const bool procFds = ::access("/proc/self/fd", X_OK) == 0;
    if (procFds && !hostOutputFileNamedTemporaries()) {
        m_fd = ::open(folder.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
        if (m_fd >= 0) {
            m_tempPath = "/proc/self/fd/" + std::to_string(m_fd);
            return HostResult();
        }
        if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL)
            return accessFailure(errno);
    }
    std::string stem;
    std::string ext;
    splitExtension(name, stem, ext);
    // mkostemps creates exclusively: a link planted at the name is never followed.
    const std::string pattern = folder + "/" + temporaryPrefix(stem) + "XXXXXX" + ext;
    std::vector<char> buf(pattern.begin(), pattern.end());
    buf.push_back(0);
    m_fd = ::mkostemps(buf.data(), static_cast<int>(ext.size()), O_CLOEXEC);
    if (m_fd < 0)
        return accessFailure(errno);
    m_namedTemp = buf.data();
    m_tempPath = m_namedTemp;
    return HostResult();
}

HostResult HostOutputFile::write(const void* data, std::size_t size)
{
    if (m_fd < 0)
        return systemFailure(EBADF);
    return writeAll(m_fd, static_cast<const char*>(data), size);
}

HostResult HostOutputFile::copyToDirectTarget()
{
    const bool ownFd = m_directFd >= 0;
    // What the program printed through stdio comes first.
    std::fflush(stdout);
    const int out = ownFd ? m_directFd : ::open(m_resolved.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
    if (out < 0)
        return systemFailure(errno);
    HostResult copied = ::lseek(m_fd, 0, SEEK_SET) == 0 ? HostResult() : systemFailure(errno);
    char buf[65536];
    while (copied.ok()) {
        const ssize_t n = ::read(m_fd, buf, sizeof buf);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            copied = systemFailure(errno);
        else if (n == 0)
            break;
        else
            copied = writeAll(out, buf, static_cast<std::size_t>(n));
    }
    if (!ownFd && ::close(out) != 0 && copied.ok())
        copied = systemFailure(errno);
    return copied;
}

HostResult HostOutputFile::linkIntoPlace()
{
    const std::string target = m_folder + "/" + m_name;
    if (!m_namedTemp.empty()) {
        if (::rename(m_namedTemp.c_str(), target.c_str()) != 0)
            return systemFailure(errno);
        m_namedTemp.clear();
        return HostResult();
    }
    // A new file can take its name at once; an existing one is replaced by rename from a
    // unique name, which is the only step a kill can interrupt.
    if (!m_existed && ::linkat(AT_FDCWD, m_tempPath.c_str(), AT_FDCWD, target.c_str(), AT_SYMLINK_FOLLOW) == 0)
        return HostResult();
    std::string stem;
    std::string ext;
    splitExtension(m_name, stem, ext);
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::string name = m_folder + "/" + temporaryPrefix(stem) + randomLetters(6) + ext;
        if (::linkat(AT_FDCWD, m_tempPath.c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW) != 0) {
            if (errno == EEXIST)
                continue;
            return systemFailure(errno);
        }
        if (::rename(name.c_str(), target.c_str()) != 0) {
            HostResult failed = systemFailure(errno);
            ::unlink(name.c_str());
            return failed;
        }
        return HostResult();
    }
    return systemFailure(EEXIST);
}

HostResult HostOutputFile::commit()
{
    if (m_committed)
        return HostResult();
    if (m_fd < 0)
        return systemFailure(EBADF);
    if (m_direct) {
        if (HostResult copied = copyToDirectTarget(); copied.failed())
            return copied;
        m_committed = true;
        discard();
        return HostResult();
    }
    const mode_t mode = m_existed ? static_cast<mode_t>(m_mode) : (0666 & ~currentUmask());
    if (m_existed && ::fchown(m_fd, m_uid, m_gid) != 0) {
        // Another user's file in a folder we may write: it becomes ours, with its permissions.
    }
    if (::fchmod(m_fd, mode) != 0 || ::fsync(m_fd) != 0)
        return systemFailure(errno);
    if (HostResult placed = linkIntoPlace(); placed.failed())
        return placed;
    m_committed = true;
    discard();
    syncFolder(m_folder);
    return HostResult();
}
