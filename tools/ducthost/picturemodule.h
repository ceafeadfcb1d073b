// What the program and its picture module (tools/ducthost/pictures) share: the module's file
// name, its one entry point and the formats it makes. Both sides are built together.
#pragma once
#include <cstddef>
#include <string>

#include "gi/gipainter.h"

enum class PictureFormat { kPng, kPdf };

// Found beside the program (in the build) or in its plug-in folder (installed).
#define DUCTHOST_PICTURES_LIBRARY "libducthost_pictures.so"
#define DUCTHOST_PICTURES_ENTRY "ducthostOpenPicture"
// The picture's bytes as they are made.
using DucthostWritePictureFn = void (*)(void* closure, const char* data, std::size_t size);

// A painter that draws the page onto a picture (PNG at the page's pixel size, PDF at 96 pixels
// to the inch), its size the first page's; the PDF is written as it is made.
class DucthostPicture : public HostPainter {
public:
    // Writes what is left of the picture; false with the reason in `error` (one line, naming no
    // file: the caller knows which one it was for).
    virtual bool finish(std::string& error) = 0;
};
// A new picture (the caller deletes it), or null with the reason in `error`.
using DucthostOpenPictureFn = DucthostPicture* (*)(PictureFormat format, DucthostWritePictureFn write,
                                                   void* writeClosure, std::string& error);
