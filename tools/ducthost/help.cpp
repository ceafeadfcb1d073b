// Help for people, and the parser's errors in plain sentences.
#include "help.h"

#include <iostream>
#include <sstream>

#include "commandhelp.h"

namespace {

constexpr std::size_t kWidth = 80;
constexpr std::size_t kOptionColumn = 24;

// `text` broken into lines of at most kWidth columns, each indented by `indent`, the first
// starting at column `first` (where the caller's text ended).
std::string wrapped(const std::string& text, std::size_t indent, std::size_t first)
{
    std::string out;
    std::size_t column = first;
    std::istringstream words(text);
    bool lineStart = true;
    for (std::string word; words >> word;) {
        if (!lineStart && column + 1 + word.size() > kWidth) {
            out += "\n" + std::string(indent, ' ');
            column = indent;
            lineStart = true;
        }
        if (!lineStart) {
            out += ' ';
            ++column;
        }
        out += word;
        column += word.size();
        lineStart = false;
    }
    return out;
}

// Paragraphs (separated by empty lines) wrapped at kWidth.
std::string paragraphs(const std::string& text)
{
    std::string out;
    std::size_t at = 0;
    while (at <= text.size()) {
        std::size_t end = text.find("\n\n", at);
        if (end == std::string::npos)
            end = text.size();
        out += (out.empty() ? "" : "\n\n") + wrapped(text.substr(at, end - at), 0, 0);
        at = end + 2;
    }
    return out + "\n";
}

// "FILE", "-o, --out OUT", "--layers L1,L2".
std::string optionName(const CLI::Option* opt)
{
    if (opt->get_positional())
        return opt->get_name();
    std::string names;
    for (const std::string& s : opt->get_snames())
        names += (names.empty() ? "-" : ", -") + s;
    for (const std::string& l : opt->get_lnames())
        names += (names.empty() ? "--" : ", --") + l;
    if (opt->get_type_size() != 0 && !opt->get_type_name().empty())
        names += " " + opt->get_type_name();
    return names;
}

std::string optionLine(const CLI::Option* opt)
{
    std::string line = "  " + optionName(opt);
    std::string description = opt->get_description();
    if (opt->get_type_size() != 0 && !opt->get_default_str().empty())
        description += " (default: " + opt->get_default_str() + ")";
    if (line.size() + 2 > kOptionColumn)
        line += "\n" + std::string(kOptionColumn, ' ');
    else
        line += std::string(kOptionColumn - line.size(), ' ');
    return line + wrapped(description, kOptionColumn, kOptionColumn) + "\n";
}

bool isVector(const CLI::Option* opt) { return opt->get_expected_max() > 1 && opt->get_type_size_max() == 1; }

// The short form of an option's name with its value: "-o OUT".
std::string shortName(const CLI::Option* opt)
{
    const std::string name =
        opt->get_snames().empty() ? "--" + opt->get_lnames().front() : "-" + opt->get_snames().front();
    return opt->get_type_size() != 0 && !opt->get_type_name().empty() ? name + " " + opt->get_type_name() : name;
}

// "ducthost render FILE... -o OUT [options]": the arguments, then the options that must be given.
std::string usageLine(const CLI::App* app)
{
    std::string usage = "Usage: ducthost " + app->get_name();
    std::string required;
    bool more = false;
    for (const CLI::Option* opt : app->get_options()) {
        if (opt->get_positional())
            usage += (opt->get_required() ? " " : " [") + opt->get_name() + (isVector(opt) ? "..." : "") +
                     (opt->get_required() ? "" : "]");
        else if (opt->get_required())
            required += " " + shortName(opt);
        else if (opt->get_name() != "--help" && !opt->get_group().empty())
            more = true;
    }
    return usage + required + (more ? " [options]" : "") + "\n";
}

std::string commandHelp(const CLI::App* app)
{
    std::string out = usageLine(app) + "\n" + paragraphs(app->get_description());
    std::string arguments;
    std::string options;
    for (const CLI::Option* opt : app->get_options()) {
        if (opt->get_group().empty())
            continue; // hidden
        (opt->get_positional() ? arguments : options) += optionLine(opt);
    }
    if (!arguments.empty())
        out += "\nArguments:\n" + arguments;
    if (!options.empty())
        out += "\nOptions:\n" + options;
    if (!app->get_footer().empty())
        out += "\n" + app->get_footer() + "\n";
    return out;
}

std::string programHelp(const CLI::App* app)
{
    std::string out = "Usage: ducthost [--load FILE]... [--no-enabler] COMMAND [options]\n\n" +
                      paragraphs(app->get_description()) + "\nGlobal options:\n";
    for (const CLI::Option* opt : app->get_options())
        if (!opt->get_group().empty())
            out += optionLine(opt);
    out += "\nCommands:\n";
    for (const CLI::App* sub : app->get_subcommands([](const CLI::App*) { return true; })) {
        const std::string summary = sub->get_description().substr(0, sub->get_description().find("\n\n"));
        std::string line = "  " + sub->get_name();
        line += std::string(line.size() + 2 > kOptionColumn ? 2 : kOptionColumn - line.size(), ' ');
        out += line + wrapped(summary, kOptionColumn, line.size()) + "\n";
    }
    return out + "\n" + paragraphs(app->get_footer());
}

// One command's help as a man page subsection for help2man: a heading line ending in a colon,
// the help indented under it, each example line as "$ ducthost ..." (kept as written).
std::string manPageSection(const std::string& name, const std::string& help)
{
    std::string out = "ducthost " + name + ":\n";
    std::istringstream lines(help);
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind("  ducthost ", 0) == 0)
            line = "  $ " + line.substr(2);
        out += line.empty() ? "\n" : "  " + line + "\n";
    }
    return out;
}

} // namespace

std::string HelpFormatter::make_help(const CLI::App* app, std::string, CLI::AppFormatMode) const
{
    return app->get_parent() == nullptr ? programHelp(app) : commandHelp(app);
}

CLI::App* addCommand(CLI::App& app, const std::string& name)
{
    const CommandHelp& help = commandHelpOf(name);
    CLI::App* cmd = app.add_subcommand(name, std::string(help.summary) + "\n\n" + help.text);
    std::string example = "Example:";
    std::istringstream lines(help.example);
    for (std::string line; std::getline(lines, line);)
        example += "\n  " + line;
    cmd->footer(example);
    cmd->set_help_flag("-h,--help", "Show this help");
    return cmd;
}

void addHelpCommand(CLI::App& app)
{
    CLI::App* cmd = addCommand(app, "help");
    auto command = std::make_shared<std::string>();
    auto all = std::make_shared<bool>(false);
    cmd->add_option("COMMAND", *command, "The command to explain; without it, the list of commands")
        ->type_name("COMMAND");
    cmd->add_flag("--all", *all, "The help of the program and of every command, one after the other");
    cmd->callback([&app, command, all] {
        const auto helpOf = [&app](const CLI::App* which) {
            return app.get_formatter()->make_help(which, which->get_name(), CLI::AppFormatMode::Normal);
        };
        const auto commands = app.get_subcommands([](const CLI::App*) { return true; });
        if (*all) {
            std::cout << helpOf(&app);
            for (const CLI::App* sub : commands)
                std::cout << "\n" << manPageSection(sub->get_name(), helpOf(sub));
        } else if (command->empty()) {
            std::cout << helpOf(&app);
        } else {
            const CLI::App* chosen = nullptr;
            std::string names;
            for (const CLI::App* sub : commands) {
                if (sub->check_name(*command))
                    chosen = sub;
                names += (names.empty() ? "" : ", ") + sub->get_name();
            }
            if (chosen == nullptr)
                throw CLI::ValidationError("unknown command '" + *command + "'; the commands are " + names);
            std::cout << helpOf(chosen);
        }
        // Help needs no plug-ins: stop before the session starts.
        throw CLI::Success();
    });
}

std::string plainParseError(const CLI::Error& e)
{
    std::string text = e.what();
    const std::string kind = e.get_name();
    // "--view: must be ..." -> "--view must be ...".
    const auto must = text.find(": must ");
    if (must != std::string::npos && text.find(' ') > must)
        text.erase(must, 1);
    const std::string required = " is required";
    if (kind == "RequiredError" && text.rfind("A subcommand is required", 0) == 0)
        text = "give a command, such as ducthost help";
    else if (kind == "RequiredError" && text.size() > required.size() &&
             text.compare(text.size() - required.size(), required.size(), required) == 0)
        text = text.substr(0, text.size() - required.size()) + " must be given";
    if (kind == "ArgumentMismatch") {
        // "--window: At least 4 required but received 3".
        const auto colon = text.find(':');
        const auto wanted = text.find(" required");
        const auto received = text.find("received ");
        if (colon != std::string::npos && wanted != std::string::npos && received != std::string::npos) {
            const auto number = text.find_last_not_of("0123456789", wanted - 1) + 1;
            text = text.substr(0, colon) + " needs " + text.substr(number, wanted - number) +
                   " values separated by commas, not " + text.substr(received + 9);
        }
    }
    const std::string notConverted = "Could not convert: ";
    if (kind == "ConversionError" && text.rfind(notConverted, 0) == 0) {
        // "Could not convert: --size = x".
        const auto equals = text.find(" = ");
        if (equals != std::string::npos) {
            const std::string name = text.substr(notConverted.size(), equals - notConverted.size());
            const std::string value = text.substr(equals + 3);
            double number = 0.0;
            // Every option that takes a number checks it first: what reaches here as a number
            // is a fraction given to a count.
            text = CLI::detail::lexical_cast(value, number) ? name + " must be a whole number, not " + value
                                                            : name + " does not take '" + value + "'";
        }
    }
    return text;
}
