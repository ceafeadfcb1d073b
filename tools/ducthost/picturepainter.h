// Pictures painted by the picture module: PNG at the page's pixel size, PDF at 96 pixels per
// inch. The picture libraries sit behind a module mapped the first time a picture is made, so
// that no other command pays for loading them.
#pragma once
#include <memory>
#include <ostream>
#include <string>

#include "picturemodule.h"

// A picture on its way to `out`: paint the page onto painter(), then finish().
class PicturePainter {
public:
    // Throws UserError naming `target` when the picture module cannot be loaded.
    PicturePainter(std::string target, PictureFormat format, std::ostream& out);
    ~PicturePainter();
    PicturePainter(const PicturePainter&) = delete;
    PicturePainter& operator=(const PicturePainter&) = delete;
    HostPainter& painter() { return *m_picture; }
    // Writes what is left of the picture. Throws UserError naming the target when it cannot be drawn.
    void finish();

private:
    std::string m_target;
    std::unique_ptr<DucthostPicture> m_picture;
};
