// Pictures made from an SVG: PNG at the SVG's pixel size, PDF at 96 pixels per inch. The picture
// libraries sit behind a module mapped the first time a picture is made, so that no other
// command pays for loading them.
#pragma once
#include <fstream>
#include <ostream>
#include <string>

#include "picturemodule.h"
#include "svgparts.h"

// An SVG on its way to a picture: written into an unnamed temporary file (so that the caller can
// let go of what it was made from), then drawn in parts.
class SvgPicture {
public:
    // Throws UserError naming `target` when no temporary file can be made.
    explicit SvgPicture(std::string target);
    ~SvgPicture();
    SvgPicture(const SvgPicture&) = delete;
    SvgPicture& operator=(const SvgPicture&) = delete;
    std::ostream& svg() { return m_file; }
    // Writes the picture to `out`. Throws UserError naming the target when the picture module
    // cannot be loaded or the SVG cannot be rendered.
    void render(PictureFormat format, std::ostream& out);

private:
    std::string m_target;
    std::fstream m_file;
};
