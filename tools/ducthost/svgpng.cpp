// Turning an SVG file into a PNG with rsvg-convert, run without a shell.
#include "svgpng.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstring>
#include <vector>

#include "commands.h"

extern char** environ;

void convertSvgToPng(const std::string& svgPath, const std::string& pngPath, const std::string& target)
{
    std::vector<std::string> args = {"rsvg-convert", "--format=png", "-o", pngPath, svgPath};
    std::vector<char*> argv;
    for (std::string& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);

    // rsvg-convert's own messages would break the one-line rule; keep them off the terminal.
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int rc = posix_spawnp(&pid, "rsvg-convert", &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0)
        throw UserError{target + ": cannot run rsvg-convert for PNG output (" + std::strerror(rc) +
                        "; install librsvg2-bin)"};
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        throw UserError{target + ": rsvg-convert could not turn the picture into PNG"};
}
