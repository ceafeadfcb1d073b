// Batch commands: several drawings, one output each, worked on by child processes.
#include "batch.h"

#include <fcntl.h>
#include <poll.h>
#include <sched.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <CLI/CLI.hpp>
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>

#include "drawing.h"
#include "eachdrawing.h"
#include "options.h"

extern char** environ;

namespace {

const char kManyDrawings[] =
    "Given several drawings, the output must be a folder (DIR/): each drawing gets its own output there, "
    "named after it (DIR/NAME.EXT). ";
const char kOneOrEach[] =
    "Given an output folder (DIR/), each drawing gets its own output there, named after it (DIR/NAME.EXT). ";
const char kEachInItsProcess[] =
    "The drawings are worked on several at once, each in a process of its own; a drawing that fails is "
    "named on a line of its own and the others go on. The exit status is the worst of the drawings': 1 "
    "over 3 over 0.";

struct Batch {
    CLI::App* cmd = nullptr;
    std::string* file = nullptr;                  // one drawing a run
    std::vector<std::string>* together = nullptr; // or all of them in one run, unless an output is a folder
    bool oneRun = false;                          // all of them in `together`
    std::vector<BatchOutput> outputs;
    std::vector<std::string> files;
    int jobs = 0; // 0: one per core
};

std::vector<std::unique_ptr<Batch>> gBatches;
Batch* gChosen = nullptr;
int gItem = -1; // in a child: the index of its drawing
std::vector<std::string> gArguments;

bool isFolderOutput(const std::string& value)
{
    if (!value.empty() && value.back() == '/')
        return true;
    struct stat st {};
    return ::stat(value.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// "plans/level 1.drw" -> "level 1".
std::string drawingStem(const std::string& file)
{
    if (file == "-")
        return "standard-input";
    std::string name = file.substr(file.rfind('/') == std::string::npos ? 0 : file.rfind('/') + 1);
    const auto dot = name.rfind('.');
    if (dot != std::string::npos && dot > 0)
        name.erase(dot);
    return name;
}

std::string outputIn(const std::string& folder, const std::string& file, const BatchOutput& output)
{
    return folder + (folder.back() == '/' ? "" : "/") + drawingStem(file) + output.extension();
}

// Points the command at one drawing: its FILE and, for outputs given as folders, its file there.
void chooseDrawing(Batch& b, std::size_t index)
{
    if (b.file != nullptr)
        *b.file = b.files[index];
    else
        *b.together = {b.files[index]};
    for (BatchOutput& output : b.outputs)
        if (!output.value->empty() && isFolderOutput(*output.value))
            *output.value = outputIn(*output.value, b.files[index], output);
}

bool anyFolderOutput(const Batch& b)
{
    return std::any_of(b.outputs.begin(), b.outputs.end(), [](const BatchOutput& output) {
        return !output.value->empty() && isFolderOutput(*output.value);
    });
}

// Several drawings: no standard input, every output a folder, no two drawings on one file.
void checkSeveral(const Batch& b)
{
    for (const std::string& file : b.files)
        if (file == "-")
            throw CLI::ValidationError("FILE", "standard input (-) cannot be one of several drawings");
    for (const BatchOutput& output : b.outputs) {
        if (output.value->empty())
            continue;
        if (!isFolderOutput(*output.value))
            throw CLI::ValidationError(output.name,
                                       "must be a folder (such as out/) when several drawings are given, not '" +
                                           *output.value + "'");
        std::map<std::string, std::string> writers;
        for (const std::string& file : b.files) {
            const std::string target = outputIn(*output.value, file, output);
            const auto [at, fresh] = writers.emplace(target, file);
            if (!fresh && at->second != file)
                throw CLI::ValidationError(output.name, "'" + at->second + "' and '" + file +
                                                            "' would both be written to " + target);
        }
    }
}

unsigned coreCount()
{
    cpu_set_t cpus;
    CPU_ZERO(&cpus);
    if (::sched_getaffinity(0, sizeof cpus, &cpus) == 0 && CPU_COUNT(&cpus) > 0)
        return static_cast<unsigned>(CPU_COUNT(&cpus));
    const long online = ::sysconf(_SC_NPROCESSORS_ONLN);
    return online > 0 ? static_cast<unsigned>(online) : 1u;
}

// "render: 12 of 2000 drawings" on standard error, only on a terminal.
class DrawingCount {
public:
    DrawingCount(std::string command, std::size_t total)
        : m_command(std::move(command)), m_total(total), m_shown(::isatty(STDERR_FILENO) != 0)
    {
        draw();
    }
    ~DrawingCount() { clear(); }
    DrawingCount(const DrawingCount&) = delete;
    DrawingCount& operator=(const DrawingCount&) = delete;
    void finished()
    {
        ++m_done;
        draw();
    }
    // A child's line, above the count.
    void line(const std::string& text)
    {
        clear();
        std::fwrite(text.data(), 1, text.size(), stderr);
        draw();
    }

private:
    void draw()
    {
        if (!m_shown)
            return;
        m_width = std::fprintf(stderr, "\r%s: %zu of %zu drawings", m_command.c_str(), m_done, m_total) - 1;
        std::fflush(stderr);
    }
    void clear()
    {
        if (m_shown && m_width > 0)
            std::fprintf(stderr, "\r%*s\r", m_width, "");
        m_width = 0;
    }

    std::string m_command;
    std::size_t m_total;
    std::size_t m_done = 0;
    bool m_shown;
    int m_width = 0;
};

struct Child {
    pid_t pid = -1;
    int err = -1; // its standard error
    std::size_t index = 0;
    std::string pending; // a line not yet ended
};

// This program again, on drawing `index`: the same arguments, with the drawing's index first.
// Its standard error comes through a pipe so that its lines reach ours whole. On failure the
// child's pid is -1 and `error` says why.
Child spawnChild(std::size_t index, std::string& error)
{
    Child child;
    child.index = index;
    int pipeFds[2];
    if (::pipe2(pipeFds, O_CLOEXEC) != 0) {
        error = std::strerror(errno);
        return child;
    }
    std::vector<std::string> args = {gArguments.front(), "--batch-item", std::to_string(index)};
    args.insert(args.end(), gArguments.begin() + 1, gArguments.end());
    std::vector<char*> argv;
    for (std::string& arg : args)
        argv.push_back(arg.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDERR_FILENO);
    const int rc = ::posix_spawn(&child.pid, "/proc/self/exe", &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(pipeFds[1]);
    if (rc != 0) {
        ::close(pipeFds[0]);
        child.pid = -1;
        error = std::strerror(rc);
        return child;
    }
    child.err = pipeFds[0];
    return child;
}

// The child's exit as a drawing's status; a child that died is named.
int childStatus(int waitStatus, const std::string& file, DrawingCount& count)
{
    if (WIFEXITED(waitStatus)) {
        const int code = WEXITSTATUS(waitStatus);
        return code == 0 || code == kSkippedEntitiesStatus ? code : 1;
    }
    const int sig = WIFSIGNALED(waitStatus) ? WTERMSIG(waitStatus) : 0;
    count.line("ducthost: " + file + ": the work stopped (signal " + std::to_string(sig) + ", " +
               (sig != 0 ? ::strsignal(sig) : "unknown") + ")\n");
    return 1;
}

int runChildren(const Batch& b)
{
    const std::size_t total = b.files.size();
    std::size_t jobs = b.jobs > 0 ? static_cast<std::size_t>(b.jobs) : coreCount();
    jobs = std::min(jobs, total);
    DrawingCount count(b.cmd->get_name(), total);
    std::vector<Child> running;
    std::size_t next = 0;
    int worst = 0;
    while (next < total || !running.empty()) {
        while (next < total && running.size() < jobs) {
            std::string error;
            Child child = spawnChild(next++, error);
            if (child.pid > 0) {
                running.push_back(std::move(child));
                continue;
            }
            // A drawing whose process cannot start fails alone.
            count.line("ducthost: " + b.files[child.index] + ": cannot start a process for it (" + error + ")\n");
            worst = worseStatus(worst, 1);
            count.finished();
        }
        if (running.empty())
            continue;
        std::vector<pollfd> fds;
        for (const Child& child : running)
            fds.push_back({child.err, POLLIN, 0});
        if (::poll(fds.data(), fds.size(), -1) < 0) {
            if (errno == EINTR)
                continue;
            throw UserError{std::string("waiting for the drawings: ") + std::strerror(errno)};
        }
        for (std::size_t i = fds.size(); i-- > 0;) {
            if (fds[i].revents == 0)
                continue;
            Child& child = running[i];
            char buf[4096];
            const ssize_t n = ::read(child.err, buf, sizeof buf);
            if (n < 0 && errno == EINTR)
                continue;
            if (n > 0) {
                child.pending.append(buf, static_cast<std::size_t>(n));
                const auto end = child.pending.rfind('\n');
                if (end != std::string::npos) {
                    count.line(child.pending.substr(0, end + 1));
                    child.pending.erase(0, end + 1);
                }
                continue;
            }
            // The pipe closed: the child is done.
            ::close(child.err);
            if (!child.pending.empty())
                count.line(child.pending + "\n");
            int waitStatus = 0;
            while (::waitpid(child.pid, &waitStatus, 0) < 0 && errno == EINTR) {
            }
            worst = worseStatus(worst, childStatus(waitStatus, b.files[child.index], count));
            count.finished();
            running.erase(running.begin() + static_cast<std::ptrdiff_t>(i));
        }
    }
    return worst;
}

} // namespace

namespace {

Batch* addBatch(CLI::App* cmd, std::vector<BatchOutput> outputs, std::string* file, std::vector<std::string>* together)
{
    gBatches.push_back(std::make_unique<Batch>());
    Batch* b = gBatches.back().get();
    b->cmd = cmd;
    b->file = file;
    b->together = together;
    b->outputs = std::move(outputs);
    cmd->add_option("FILE", b->files, "The drawings (.drw); - reads one from standard input")
        ->required()
        ->type_name("FILE");
    cmd->add_option("-j,--jobs", b->jobs,
                    "How many drawings to work on at once, each in a process of its own (default: the number "
                    "of processor cores)")
        ->type_name("N")
        ->check(rangeValidator(1, 1024));
    for (const BatchOutput& output : b->outputs) {
        CLI::Option* opt = cmd->get_option(output.name);
        opt->get_validator(kOutputPathCheck)->active(false);
        opt->check(outputPathOrFolderValidator());
    }
    cmd->description(cmd->get_description() + "\n\n" + (together != nullptr ? kOneOrEach : kManyDrawings) +
                     kEachInItsProcess);
    cmd->parse_complete_callback([b] {
        gChosen = b;
        if (gItem >= 0) {
            if (static_cast<std::size_t>(gItem) >= b->files.size())
                throw CLI::ValidationError("--batch-item", "must be the index of one of the drawings");
            chooseDrawing(*b, static_cast<std::size_t>(gItem));
            return;
        }
        b->oneRun = b->together != nullptr && !anyFolderOutput(*b);
        if (b->oneRun) {
            *b->together = b->files;
            return;
        }
        if (b->files.size() > 1)
            checkSeveral(*b);
        chooseDrawing(*b, 0);
    });
    return b;
}

} // namespace

void addDrawingsArgument(CLI::App* cmd, std::string& file, std::vector<BatchOutput> outputs)
{
    addBatch(cmd, std::move(outputs), &file, nullptr);
}

void addDrawingsArgument(CLI::App* cmd, std::vector<std::string>& files, std::vector<BatchOutput> outputs)
{
    addBatch(cmd, std::move(outputs), nullptr, &files);
}

void addBatchItemOption(CLI::App& app)
{
    // Read by rememberCommandLine, before the command's options are resolved; registered so that
    // the parser takes it.
    static int item = -1;
    app.add_option("--batch-item", item, "")->group("");
}

void rememberCommandLine(int argc, char** argv)
{
    gArguments.assign(argv, argv + argc);
    // A child has its drawing's index first, as spawnChild puts it.
    if (argc > 2 && std::strcmp(argv[1], "--batch-item") == 0) {
        char* end = nullptr;
        const long item = std::strtol(argv[2], &end, 10);
        if (end != argv[2] && *end == '\0' && item >= 0 && item < 1000000000)
            gItem = static_cast<int>(item);
    }
}

std::size_t batchDrawingCount() { return gChosen != nullptr ? gChosen->files.size() : 1; }

CommandRunner batchRunner(CommandRunner runner)
{
    if (gChosen == nullptr || gItem >= 0 || gChosen->files.size() < 2 || gChosen->oneRun)
        return runner;
    const Batch* b = gChosen;
    return [b](HostSession&) { return runChildren(*b); };
}
