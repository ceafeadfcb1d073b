// Turning an SVG picture into a PNG with rsvg-convert, run without a shell: the SVG on its
// standard input, the PNG from its standard output straight into the output's temporary.
#include "svgpng.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

#include "commands.h"
#include "outputfile.h"

extern char** environ;

namespace {

// The SVG in an unnamed memory file, read from its start.
int svgInMemory(const std::string& svg, const std::string& target)
{
    const int fd = ::memfd_create("ducthost-svg", MFD_CLOEXEC);
    std::size_t done = 0;
    while (fd >= 0 && done < svg.size()) {
        const ssize_t n = ::write(fd, svg.data() + done, svg.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            break;
        done += static_cast<std::size_t>(n);
    }
    if (fd < 0 || done < svg.size() || ::lseek(fd, 0, SEEK_SET) != 0) {
        const std::string reason = std::strerror(errno);
        if (fd >= 0)
            ::close(fd);
        throw UserError{target + ": cannot hold the picture for rsvg-convert (" + reason + ")"};
    }
    return fd;
}

} // namespace

void convertSvgToPng(const std::string& svg, OutputFile& png)
{
    const int in = svgInMemory(svg, png.target());
    std::vector<std::string> args = {"rsvg-convert", "--format=png"};
    std::vector<char*> argv;
    for (std::string& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);

    // rsvg-convert's own messages would break the one-line rule; keep them off the terminal.
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, in, 0);
    posix_spawn_file_actions_adddup2(&actions, png.descriptor(), 1);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int rc = posix_spawnp(&pid, "rsvg-convert", &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(in);
    if (rc != 0)
        throw UserError{png.target() + ": cannot run rsvg-convert for PNG output (" + std::strerror(rc) +
                        "; install librsvg2-bin)"};
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        throw UserError{png.target() + ": rsvg-convert could not turn the picture into PNG"};
}
