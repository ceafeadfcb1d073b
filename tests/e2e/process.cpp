// Running a program as a child process with its output captured in files.
#include "process.h"
#include "test_files.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <poll.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

// Starts programs with posix_spawnp and gathers what they print. runProcess sends both output
// streams to temporary files and reads them after the child has ended, so a child cannot stall on
// a full pipe. runProcessWithTerminalStderr does this for standard output only; standard error
// goes to a pseudo-terminal, which has to be read while the child runs. In both, a failed set-up
// or spawn leaves exitCode at -1.
extern char** environ;

bool fileExists(const std::string& path)
{
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0;
}

namespace {

// The pointers refer into the strings of `all`, which must stay alive and unchanged until the
// spawn call returns. The closing null marks the end of the list for the new program.
std::vector<char*> argvOf(std::vector<std::string>& all)
{
    std::vector<char*> argv;
    for (std::string& a : all)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    return argv;
}

// A child ended by a signal gives -1, which cannot be mistaken for an exit status, as those run
// from 0 to 255.
int waitForExit(pid_t pid)
{
    int status = 0;
    // A signal to the test process can interrupt the wait while the child still runs, so the wait
    // is taken up again.
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

} // namespace

ProcessResult runProcessWithTerminalStderr(const std::string& program, const std::vector<std::string>& args)
{
    ProcessResult result;
    char outPath[] = "/tmp/e2e-out-XXXXXX";
    const int outFd = ::mkstemp(outPath);
    const int master = ::posix_openpt(O_RDWR | O_NOCTTY);
    if (outFd < 0 || master < 0 || ::grantpt(master) != 0 || ::unlockpt(master) != 0) {
        if (outFd >= 0)
            ::close(outFd);
        if (master >= 0)
            ::close(master);
        std::remove(outPath);
        return result;
    }
    const std::string terminal = ::ptsname(master);
    std::vector<std::string> all = {program};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv = argvOf(all);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, outFd, 1);
    posix_spawn_file_actions_addopen(&actions, 2, terminal.c_str(), O_RDWR | O_NOCTTY, 0);
    pid_t pid = 0;
    const int rc = ::posix_spawnp(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(outFd);
    if (rc == 0) {
        // Drain the terminal while the child runs so that it never blocks on a full buffer.
        for (;;) {
            pollfd fd{master, POLLIN, 0};
            const int ready = ::poll(&fd, 1, 100);
            if (ready > 0) {
                char buf[4096];
                const ssize_t n = ::read(master, buf, sizeof buf);
                if (n > 0) {
                    result.err.append(buf, static_cast<std::size_t>(n));
                    continue;
                }
                break; // EIO: the child closed its side
            }
            int status = 0;
            const pid_t done = ::waitpid(pid, &status, WNOHANG);
            if (done == pid) {
                result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
                pid = 0;
                break;
            }
        }
        if (pid != 0)
            result.exitCode = waitForExit(pid);
        // What the child wrote just before it exited.
        for (pollfd fd{master, POLLIN, 0}; ::poll(&fd, 1, 0) > 0 && (fd.revents & POLLIN) != 0;) {
            char buf[4096];
            const ssize_t n = ::read(master, buf, sizeof buf);
            if (n <= 0)
                break;
            result.err.append(buf, static_cast<std::size_t>(n));
        }
    }
    ::close(master);
    result.out = ducttest::fileBytes(outPath);
    std::remove(outPath);
    return result;
}

ProcessResult runProcess(const std::string& program, const std::vector<std::string>& args,
                         const ProcessOptions& options)
{
    char outPath[] = "/tmp/e2e-out-XXXXXX";
    char errPath[] = "/tmp/e2e-err-XXXXXX";
    const int outFd = ::mkstemp(outPath);
    const int errFd = ::mkstemp(errPath);
    ProcessResult result;
    if (outFd < 0 || errFd < 0)
        return result;

    std::vector<std::string> all = {program};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv = argvOf(all);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, options.stdinPath.c_str(), O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, outFd, 1);
    posix_spawn_file_actions_adddup2(&actions, errFd, 2);
    if (!options.workingFolder.empty())
        posix_spawn_file_actions_addchdir_np(&actions, options.workingFolder.c_str());
    pid_t pid = 0;
    const int rc = ::posix_spawnp(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc == 0)
        result.exitCode = waitForExit(pid);
    ::close(outFd);
    ::close(errFd);
    result.out = ducttest::fileBytes(outPath);
    result.err = ducttest::fileBytes(errPath);
    std::remove(outPath);
    std::remove(errPath);
    return result;
}

ProcessResult readDxfWithEzdxf(const std::string& dxf)
{
    const std::string reader =
        std::string(__FILE__).substr(0, std::string(__FILE__).rfind('/')) + "/../../host/tests/read_dxf.py";
    return runProcess("/usr/bin/python3", {reader, dxf});
}
