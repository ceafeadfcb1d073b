// What the program and its picture module (tools/ducthost/pictures) share: the module's file
// name, its one entry point and the formats it makes. Both sides are built together.
#pragma once
#include <string>

enum class PictureFormat { kPng, kPdf };

// Found beside the program (in the build) or in its plug-in folder (installed).
#define DUCTHOST_PICTURES_LIBRARY "libducthost_pictures.so"
#define DUCTHOST_PICTURES_ENTRY "ducthostRenderSvg"
// Appends the picture to `bytes`, or returns false with the reason in `error` (one line, naming
// no file: the caller knows which one it was for).
using DucthostRenderSvgFn = bool (*)(const std::string& svg, PictureFormat format, std::string& bytes,
                                     std::string& error);
