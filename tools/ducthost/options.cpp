// Options shared by several commands.
#include "options.h"

#include <CLI/CLI.hpp>
#include <cmath>

#include "db/dbid.h"

namespace {

// Every component finite: "nan" or "inf" is as wrong as a word.
const CLI::Validator kFiniteNumber(
    [](std::string& text) -> std::string {
        double value = 0.0;
        if (!CLI::detail::lexical_cast(text, value) || !std::isfinite(value))
            return "'" + text + "' is not a finite number";
        // CLI11 takes empty text from a check as success and other text as the error message.
        return {};
    },
    "NUMBER");

// Only the text is checked: the parsed handle is dropped and the option keeps the string as typed.
const CLI::Validator kHexHandle(
    [](std::string& text) -> std::string {
        AcDbHandle handle;
        if (!AcDbHandle::fromHex(text, handle) || handle.isNull())
            return "'" + text + "' is not a handle (hexadecimal text, not 0)";
        return {};
    },
    "HEX");

// The output's folder must exist; the file itself need not.
const CLI::Validator kOutputPath(
    [](std::string& text) -> std::string {
        if (text.empty())
            return "the output path is empty";
        const auto slash = text.rfind('/');
        // "out.png" gives ".", "/out.png" gives "/" and "a/b/out.png" gives "a/b". A plain "-" has
        // no slash either, so it passes as a name in the current folder.
        const std::string folder = slash == std::string::npos ? "." : (slash == 0 ? "/" : text.substr(0, slash));
        if (!CLI::ExistingDirectory(folder).empty())
            return "the folder of '" + text + "' does not exist";
        // ExistingDirectory answers with empty text when the folder exists, so here empty is the
        // failure, the reverse of the test before it.
        if (CLI::ExistingDirectory(text).empty())
            return "'" + text + "' is a folder";
        return {};
    },
    "OUT");

} // namespace

// The validators are built during static initialisation, so these two functions must not be called
// from another file's static initialisers.
const CLI::Validator& outputPathValidator() { return kOutputPath; }
const CLI::Validator& finiteNumberValidator() { return kFiniteNumber; }

CLI::Option* addDrawingArgument(CLI::App* cmd, std::string& file)
{
    return cmd->add_option("FILE", file, "The drawing (.drw)")->required()->type_name("FILE");
}

CLI::Option* addHandleOption(CLI::App* cmd, std::string& handle, bool required)
{
    CLI::Option* opt = cmd->add_option("--handle", handle, "The entity's handle (hexadecimal)")
                           ->type_name("H")
                           ->check(kHexHandle);
    if (required)
        opt->required();
    return opt;
}

CLI::Option* addPointOption(CLI::App* cmd, const std::string& name, std::vector<double>& xyz,
                            const std::string& description)
{
    // The delimiter splits "1,2,3" before the check runs, so each component is tested by itself. A
    // given option leaves three numbers in the vector; one not given leaves the vector as the
    // caller made it.
    return cmd->add_option(name, xyz, description)
        ->delimiter(',')
        ->expected(3)
        ->type_name("X,Y,Z")
        ->check(kFiniteNumber);
}

CLI::Option* addOutputOption(CLI::App* cmd, std::string& out, const std::string& description)
{
    return cmd->add_option("-o,--out", out, description)->required()->type_name("OUT")->check(kOutputPath);
}

AcGePoint3d pointFrom(const std::vector<double>& xyz, const AcGePoint3d& fallback)
{
    // An option that was not given leaves its vector empty, which is how the fallback comes to be
    // used.
    return xyz.size() == 3 ? AcGePoint3d(xyz[0], xyz[1], xyz[2]) : fallback;
}

AcGeVector3d vectorFrom(const std::vector<double>& xyz, const AcGeVector3d& fallback)
{
    return xyz.size() == 3 ? AcGeVector3d(xyz[0], xyz[1], xyz[2]) : fallback;
}
