// Commands that write one output per drawing (render, export, view, save, ...) over several
// drawings: FILE..., an output folder with one file per drawing named after it, and -j N
// drawings at once, each in a child process that is this program run again on one drawing.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "commands.h"

namespace CLI {
class App;
}

// An output option of a batch command.
struct BatchOutput {
    std::string name;                       // the option, as registered ("--out")
    std::string* value;                     // the variable the option fills
    std::function<std::string()> extension; // ".svg": the extension of each drawing's file in a folder
};

// Makes `cmd` a batch command: registers FILE... (one or more drawings) and -j/--jobs, lets each of
// `outputs` (already registered) name a folder, and adds the batch paragraph to the help. Once
// the command is parsed, `file` and the outputs hold one drawing's names, so the command's own
// code is that of a command over one drawing. Adding a command to the batch commands is this call
// in place of addDrawingArgument.
void addDrawingsArgument(CLI::App* cmd, std::string& file, std::vector<BatchOutput> outputs);
// The same for a command that can also put several drawings into one output (takeoff's one
// table): with an output that names a folder, each drawing is a run of its own with `files`
// holding that drawing alone; otherwise the command runs once, `files` holding every drawing.
void addDrawingsArgument(CLI::App* cmd, std::vector<std::string>& files, std::vector<BatchOutput> outputs);

// How many drawings the chosen batch command was given (1 for any other command).
std::size_t batchDrawingCount();

// The hidden global option a child is run with: the index of its drawing among FILE....
void addBatchItemOption(CLI::App& app);
// Keeps the program's arguments, which each child is run with.
void rememberCommandLine(int argc, char** argv);

// What runs for the chosen command: `runner` itself, or, when a batch command was given several
// drawings, the work of spreading them over child processes.
CommandRunner batchRunner(CommandRunner runner);
