// Pictures made from an SVG by librsvg on cairo surfaces: PNG at the SVG's pixel size, PDF at
// 96 pixels per inch.
#pragma once
#include <string>

enum class PictureFormat { kPng, kPdf };

// The bytes of the picture. Throws UserError naming `target` when the SVG cannot be rendered.
std::string renderSvgAs(const std::string& svg, PictureFormat format, const std::string& target);
