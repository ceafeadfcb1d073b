// Turning an SVG picture into a PNG with rsvg-convert.
#pragma once
#include <string>

class OutputFile;

// Runs rsvg-convert on `svg`, its PNG going to `png`'s temporary. Throws UserError naming the
// target when the program is missing or fails.
void convertSvgToPng(const std::string& svg, OutputFile& png);
