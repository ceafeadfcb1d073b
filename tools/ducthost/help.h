// Help for people: each command's usage line, what it does, its options with their defaults and
// an example that runs on the demo drawing, without the option parser's notation; `ducthost
// help [COMMAND]`; and the parser's errors in one plain sentence.
#pragma once
#include <CLI/CLI.hpp>
#include <string>

class HelpFormatter : public CLI::Formatter {
public:
    std::string make_help(const CLI::App* app, std::string name, CLI::AppFormatMode mode) const override;
};

// Adds the command `name` with its help text and example (commandhelp.cpp holds every command's).
CLI::App* addCommand(CLI::App& app, const std::string& name);

// `ducthost help [COMMAND]` and `ducthost help --all` (every command's help, for the man page).
void addHelpCommand(CLI::App& app);

// The parser's error as one sentence: "--view must be top, front, right or iso, not 'x'".
std::string plainParseError(const CLI::Error& e);
