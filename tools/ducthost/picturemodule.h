// What the program and its picture module (tools/ducthost/pictures) share: the module's file
// name, its one entry point and the formats it makes. Both sides are built together.
#pragma once
#include <cstddef>
#include <string>

enum class PictureFormat { kPng, kPdf };

// Found beside the program (in the build) or in its plug-in folder (installed).
#define DUCTHOST_PICTURES_LIBRARY "libducthost_pictures.so"
#define DUCTHOST_PICTURES_ENTRY "ducthostRenderSvgParts"
// The next SVG document of the picture into `part`; false when there are no more.
using DucthostNextSvgPartFn = bool (*)(void* closure, std::string& part);
// The picture's bytes as they are made.
using DucthostWritePictureFn = void (*)(void* closure, const char* data, std::size_t size);
// Draws every part, one over the other, onto one picture of the first part's size, and writes
// the picture; or returns false with the reason in `error` (one line, naming no file: the
// caller knows which one it was for). A large picture comes in parts so that the picture
// library never holds the whole document's tree.
using DucthostRenderSvgFn = bool (*)(PictureFormat format, DucthostNextSvgPartFn next, void* nextClosure,
                                     DucthostWritePictureFn write, void* writeClosure, std::string& error);
