// Options shared by several commands.
#include "options.h"

#include <CLI/CLI.hpp>
#include <sys/stat.h>

#include <cctype>
#include <cmath>
#include <cstdio>

#include "db/dbid.h"

namespace {

// Every component finite: "nan" or "inf" is as wrong as a word.
const CLI::Validator kFiniteNumber(
    [](std::string& text) -> std::string {
        double value = 0.0;
        if (!CLI::detail::lexical_cast(text, value) || !std::isfinite(value))
            return "must be a number, not '" + text + "'";
        return {};
    },
    "");

const CLI::Validator kHexHandle(
    [](std::string& text) -> std::string {
        AcDbHandle handle;
        if (!AcDbHandle::fromHex(text, handle) || handle.isNull())
            return "must be a handle in hexadecimal (such as 1F), not '" + text + "'";
        return {};
    },
    "");

bool isFolder(const std::string& path)
{
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// The output's folder must exist; the file itself need not.
std::string checkOutputPath(const std::string& text)
{
    if (text.empty())
        return "the output path is empty";
    const auto slash = text.rfind('/');
    const std::string folder = slash == std::string::npos ? "." : (slash == 0 ? "/" : text.substr(0, slash));
    if (!isFolder(folder))
        return "the folder of '" + text + "' does not exist";
    if (isFolder(text))
        return "'" + text + "' is a folder";
    return {};
}

const CLI::Validator kOutputPath([](std::string& text) { return checkOutputPath(text); }, "", kOutputPathCheck);

const CLI::Validator kOutputPathOrFolder(
    [](std::string& text) -> std::string {
        if (!text.empty() && text.back() == '/')
            return isFolder(text) ? std::string() : "the folder '" + text + "' does not exist";
        return isFolder(text) ? std::string() : checkOutputPath(text);
    },
    "");

} // namespace

const char* const kOutputPathCheck = "output path";

const CLI::Validator& outputPathValidator() { return kOutputPath; }
const CLI::Validator& outputPathOrFolderValidator() { return kOutputPathOrFolder; }

std::string alternatives(const std::vector<std::string>& words)
{
    std::string text;
    for (std::size_t i = 0; i < words.size(); ++i)
        text += (i == 0 ? "" : i + 1 == words.size() ? " or " : ", ") + words[i];
    return text;
}

CLI::Validator choiceValidator(const std::vector<std::string>& choices)
{
    return CLI::Validator(
        [choices](std::string& text) -> std::string {
            for (const std::string& choice : choices)
                if (text == choice)
                    return {};
            return "must be " + alternatives(choices) + ", not '" + text + "'";
        },
        "");
}

namespace {

std::string numberText(double value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.10g", value);
    return text;
}

} // namespace

CLI::Validator rangeValidator(double low, double high)
{
    return CLI::Validator(
        [low, high](std::string& text) -> std::string {
            double value = 0.0;
            if (!CLI::detail::lexical_cast(text, value) || !std::isfinite(value))
                return "must be a number from " + numberText(low) + " to " + numberText(high) + ", not '" + text + "'";
            if (value < low || value > high)
                return "must be from " + numberText(low) + " to " + numberText(high) + ", not " + text;
            return {};
        },
        "");
}

bool isStreamOutput(const std::string& path)
{
    if (path == "-" || path.rfind("/dev/", 0) == 0 || path.rfind("/proc/self/fd/", 0) == 0)
        return true;
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode) && !S_ISDIR(st.st_mode);
}

std::string outputExtension(const std::string& path)
{
    const auto dot = path.rfind('.');
    const auto slash = path.rfind('/');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
        return {};
    std::string ext = path.substr(dot + 1);
    for (char& c : ext)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return ext;
}
const CLI::Validator& finiteNumberValidator() { return kFiniteNumber; }

CLI::Option* addDrawingArgument(CLI::App* cmd, std::string& file)
{
    return cmd->add_option("FILE", file, "The drawing (.drw); - reads it from standard input")
        ->required()
        ->type_name("FILE");
}

CLI::Option* addJsonFlag(CLI::App* cmd, bool& json)
{
    return cmd->add_flag("--json", json, "Print JSON instead of text");
}

CLI::Option* addHandleOption(CLI::App* cmd, std::string& handle, bool required)
{
    CLI::Option* opt = cmd->add_option("--handle", handle, "The entity's handle, in hexadecimal as entities lists it")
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
    return cmd->add_option("-o,--out", out, description + "; - is standard output")
        ->required()
        ->type_name("OUT")
        ->check(kOutputPath);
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
