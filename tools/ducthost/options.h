// Options shared by several commands: the drawing argument, --handle, points, --json.
#pragma once
#include <string>
#include <vector>

#include "ge/gepnt3d.h"

namespace CLI { class App; class Option; class Validator; }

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

// The check of an output path: its folder exists and it is not a folder.
const CLI::Validator& outputPathValidator();
// The check of a number: finite ("nan" or "inf" is as wrong as a word).
const CLI::Validator& finiteNumberValidator();

AcGePoint3d pointFrom(const std::vector<double>& xyz, const AcGePoint3d& fallback = AcGePoint3d::kOrigin);
AcGeVector3d vectorFrom(const std::vector<double>& xyz, const AcGeVector3d& fallback);
