// Pictures made from an SVG: PNG at the SVG's pixel size, PDF at 96 pixels per inch. The picture
// libraries sit behind a module mapped the first time a picture is made, so that no other
// command pays for loading them.
#pragma once
#include <string>

#include "picturemodule.h"

// The bytes of the picture. Throws UserError naming `target` when the picture module cannot be
// loaded or the SVG cannot be rendered.
std::string renderSvgAs(const std::string& svg, PictureFormat format, const std::string& target);
