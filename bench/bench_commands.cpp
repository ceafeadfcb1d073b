// The host program's commands on generated drawings of 1,000 to 100,000 fittings, each run as
// its own process: wall time per fitting against the 1,000-fitting run of the same command in
// the same run (1.0 is linear growth), and the peak memory of the process against the file.
#include <benchmark/benchmark.h>

#include <map>
#include <fcntl.h>
#include <spawn.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "bench/bench_support.h"

extern char** environ;

namespace {

std::string g_binDir;

struct Command {
    const char* name;
    std::vector<std::string> args; // FILE stands for the drawing, OUT for an output file
};

const Command kCommands[] = {
    {"open", {"info", "FILE"}}, {"save", {"save", "FILE", "-o", "OUT.drw"}},
    {"list", {"list", "FILE"}}, {"draw", {"draw", "--json", "FILE"}},
    {"dump", {"dump", "FILE"}}, {"render", {"render", "FILE", "-o", "OUT.svg"}},
};

struct Run {
    double dSeconds = 0.0;
    double dPeakBytes = 0.0;
    bool bOk = false;
};

// Runs a program beside this one with standard output to /dev/null; wall time and peak resident
// size. The size is the child's own only while this process stays small (a spawned child starts
// in its parent's memory), so the drawings are made by make_drawing, not in here.
Run RunProgram(const char* program, const std::vector<std::string>& args)
{
    std::vector<std::string> argv{g_binDir + "/" + program};
    argv.insert(argv.end(), args.begin(), args.end());
    std::vector<char*> cargv;
    for (std::string& a : argv)
        cargv.push_back(a.data());
    cargv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    Run run;
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    if (posix_spawn(&pid, cargv[0], &actions, nullptr, cargv.data(), environ) == 0) {
        int status = 0;
        struct rusage usage {};
        if (wait4(pid, &status, 0, &usage) == pid) {
            run.dSeconds = SecondsSince(start);
            run.dPeakBytes = static_cast<double>(usage.ru_maxrss) * 1024.0;
            run.bOk = WIFEXITED(status) && WEXITSTATUS(status) == 0;
        }
    }
    posix_spawn_file_actions_destroy(&actions);
    return run;
}

std::string DrawingFileName(long iFittings)
{
    const char* tmp = std::getenv("TMPDIR");
    return std::string(tmp != nullptr && *tmp ? tmp : "/tmp") + "/ductbench_commands_" + std::to_string(::getpid()) +
           "_" + std::to_string(iFittings) + ".drw";
}

// The drawing of `iFittings` fittings, made once per process by make_drawing (removed by main).
const std::string& DrawingPath(int iFittings)
{
    static std::map<int, std::string> paths;
    auto found = paths.find(iFittings);
    if (found != paths.end())
        return found->second;
    const std::string path = DrawingFileName(iFittings);
    if (!RunProgram("make_drawing", {std::to_string(iFittings), path}).bOk)
        return paths[iFittings]; // empty: the command fails and the benchmark says so
    return paths.emplace(iFittings, path).first->second;
}

void BM_Command(benchmark::State& state)
{
    const Command& command = kCommands[state.range(0)];
    const int iFittings = static_cast<int>(state.range(1));
    const std::string& path = DrawingPath(iFittings);
    std::vector<std::string> args;
    for (const std::string& a : command.args) {
        if (a == "FILE")
            args.push_back(path);
        else if (a.rfind("OUT", 0) == 0)
            args.push_back(path + ".out" + a.substr(3));
        else
            args.push_back(a);
    }
    Run run;
    for (auto _ : state) {
        run = RunProgram("ducthost", args);
        if (!run.bOk)
            state.SkipWithError("the command failed");
        state.SetIterationTime(run.dSeconds);
    }
    for (const std::string& a : args)
        if (a.rfind(path + ".out", 0) == 0)
            std::remove(a.c_str());
    const double dFileBytes = static_cast<double>(FileSize(path));
    const double dPerFitting = run.dSeconds / iFittings;
    // The smallest drawing's run of the same command is the reference for growth.
    static std::map<int, double> smallest;
    if (smallest.count(static_cast<int>(state.range(0))) == 0)
        smallest[static_cast<int>(state.range(0))] = dPerFitting;
    state.SetLabel(command.name);
    state.counters["file_MB"] = dFileBytes / 1e6;
    state.counters["us_per_fitting"] = dPerFitting * 1e6;
    state.counters["growth"] = dPerFitting / smallest[static_cast<int>(state.range(0))];
    state.counters["peak_MB"] = run.dPeakBytes / 1e6;
    state.counters["peak_over_file"] = run.dPeakBytes / dFileBytes;
    state.counters["peak_bound_MB"] = (3.0 * dFileBytes + 64.0 * 1024 * 1024) / 1e6;
}

void Register()
{
    // DUCTBENCH_MAX_FITTINGS limits the largest drawing (100,000 fittings take minutes for all commands).
    long largest = 100000;
    if (const char* setting = std::getenv("DUCTBENCH_MAX_FITTINGS"))
        largest = std::strtol(setting, nullptr, 10);
    auto* bench = benchmark::RegisterBenchmark("BM_Command", BM_Command);
    for (int c = 0; c < static_cast<int>(sizeof kCommands / sizeof kCommands[0]); ++c)
        for (long n = 1000; n <= largest; n *= 10)
            bench->Args({c, n});
    bench->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
}

} // namespace

int main(int argc, char** argv)
{
    const std::string self = argv[0];
    g_binDir = self.substr(0, self.find_last_of('/') == std::string::npos ? 0 : self.find_last_of('/'));
    if (g_binDir.empty())
        g_binDir = ".";
    Register();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    for (long n = 1000; n <= 1000000; n *= 10)
        std::remove(DrawingFileName(n).c_str());
    return 0;
}
