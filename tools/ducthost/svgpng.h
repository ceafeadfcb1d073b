// Turning an SVG file into a PNG with rsvg-convert.
#pragma once
#include <string>

// Runs rsvg-convert on `svgPath` writing `pngPath`. Throws UserError naming `target` when the
// program is missing or fails.
void convertSvgToPng(const std::string& svgPath, const std::string& pngPath, const std::string& target);
