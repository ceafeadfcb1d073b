// Every command's help in one place: its one-line summary, what it does in plain words, and an
// example that runs as written in a folder holding only the demo drawing (demo-out/demo.drw).
#pragma once
#include <string>

struct CommandHelp {
    const char* name;
    const char* summary; // one line, in the list of commands
    const char* text;    // what it does; paragraphs separated by empty lines
    const char* example; // command lines, one a line, each ending with status 0
};

// The help of the command `name`; a command without one is a programming error (it throws).
const CommandHelp& commandHelpOf(const std::string& name);
