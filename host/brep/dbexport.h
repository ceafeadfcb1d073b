// Exports of 3-D shapes to STEP and STL: one product per part (STEP), or one solid of every
// part's triangles (STL), in the drawing's length unit. The writers live in a library of their own, loaded on the first
// export, so that nothing else pays for the exchange libraries they bring.
#pragma once
#include <string>
#include <vector>
#include "db/dbents.h"
#include "rx/hostresult.h"

enum class HostBodyExportFormat { kStep, kStl };
// The length unit a file declares; the coordinates are written as they are.
enum class HostExportUnits { kInches, kMillimetres };

// One part: a solid's or swept surface's body (solids stay solids, surfaces surfaces), or, for
// any other entity, faces as planar polygons of three or four corners (shells drawn as meshes).
struct HostExportPart {
    std::string name;                            // UTF-8: the product's or solid's name
    const AcDbEntity* body = nullptr;            // an AcDb3dSolid or AcDbSweptSurface
    std::vector<std::vector<AcGePoint3d>> faces; // used when `body` is null
};

// Writes every part into one file. A part whose body is missing or invalid is left out and its
// index added to `leftOut`; with nothing left to write the answer is eInvalidInput and no file
// is written. eFileAccessErr when the file cannot be written (the system's reason the detail
// when it gave one), eNotImplementedYet when the exchange library cannot be loaded; otherwise
// the writer's status. Exports are bounded in time, memory and the file's size; a body's mesh in
// triangles.
HostResult hostExportBodies(const std::vector<HostExportPart>& parts, HostBodyExportFormat format,
                            HostExportUnits units, const char* path, std::vector<int>* leftOut = nullptr);
