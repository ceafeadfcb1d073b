// Writers of recordings: SVG for people to look at, DXF for other programs, JSON for tools.
#pragma once
#include <functional>
#include <map>
#include <string>
#include <vector>
#include "gi/girecord.h"

enum class AcGiView { kTop, kFront, kRight, kIso };

struct AcGiSvgOptions {
    AcGiView view = AcGiView::kTop;
    int sizePx = 1024;                                  // width of the picture
    std::map<std::u16string, Adesk::UInt16> layerColors;   // resolves colour 256 (by layer)
};

// The drawing as SVG: y up, viewBox fitted to the extents (in pixels of the picture, so that
// numbers stay small however far the drawing is from the origin), one group per layer and one per
// entity (with data-handle and data-class attributes), arcs as arcs, meshes as visible edges.
std::string acgiWriteSvg(const std::vector<AcGiEntityRecording>& entities, const AcGiSvgOptions& options);

struct AcGiDxfOptions {
    std::map<std::u16string, Adesk::UInt16> layerColors;   // the layer table's colours
    int insunits = 1;      // $INSUNITS: 1 inches, 4 millimetres
    int measurement = 0;   // $MEASUREMENT: 0 imperial, 1 metric
};

// The drawing as ASCII DXF (R2000), drawn as the SVG shows it: each primitive as a plain entity
// with its layer and colour, a mesh's visible edges as its edges; the faces of each entity's
// meshes (shells, shading) as one polyface mesh per layer and colour, its hidden edges hidden.
std::string acgiWriteDxf(const std::vector<AcGiEntityRecording>& entities, const AcGiDxfOptions& options);

// RGB of a colour index (the standard 256-entry table); 7 is black on the light background.
void acgiColorIndexToRgb(Adesk::UInt16 colorIndex, int& r, int& g, int& b);
