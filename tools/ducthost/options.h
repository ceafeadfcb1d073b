// Options shared by several commands: the drawing argument, --handle, points, --json.
#pragma once
#include <string>
#include <vector>

#include "ge/gepnt3d.h"

namespace CLI {
class App;
class Option;
class Validator;
}

// The drawing to open (positional, required, must exist is checked when opening so that a
// missing file is a user error naming it).
CLI::Option* addDrawingArgument(CLI::App* cmd, std::string& file);
// --handle H: hexadecimal text.
CLI::Option* addHandleOption(CLI::App* cmd, std::string& handle, bool required);
// An X,Y,Z option (three numbers separated by commas).
CLI::Option* addPointOption(CLI::App* cmd, const std::string& name, std::vector<double>& xyz,
                            const std::string& description);
// -o OUT: the output file; its folder must exist.
CLI::Option* addOutputOption(CLI::App* cmd, std::string& out, const std::string& description);

// --json: print JSON.
CLI::Option* addJsonFlag(CLI::App* cmd, bool& json);

// The check of an output path: its folder exists and it is not a folder.
const CLI::Validator& outputPathValidator();
// The same, or a folder that exists (DIR/ or DIR): commands over several drawings write one
// output per drawing into it.
const CLI::Validator& outputPathOrFolderValidator();
// The name of outputPathValidator() on the options it checks.
extern const char* const kOutputPathCheck;
// A value among `choices`; the error names them all in a sentence.
CLI::Validator choiceValidator(const std::vector<std::string>& choices);
// A number from `low` to `high`, both included.
CLI::Validator rangeValidator(double low, double high);
// "a, b or c".
std::string alternatives(const std::vector<std::string>& words);

// "-", or an output that is not a regular file: a device (/dev/null, /dev/stdout), a FIFO or a
// socket. Such an output has no extension to tell a format by.
bool isStreamOutput(const std::string& path);
// The output's extension without the dot, in lower case ("PLAN.SVG" -> "svg"); empty without one.
std::string outputExtension(const std::string& path);
// The check of a number: finite ("nan" or "inf" is as wrong as a word).
const CLI::Validator& finiteNumberValidator();

AcGePoint3d pointFrom(const std::vector<double>& xyz, const AcGePoint3d& fallback = AcGePoint3d::kOrigin);
AcGeVector3d vectorFrom(const std::vector<double>& xyz, const AcGeVector3d& fallback);
