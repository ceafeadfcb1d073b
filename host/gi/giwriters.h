// Writers of recordings: SVG for people to look at, DXF for other programs, JSON for tools.
#pragma once
#include <functional>
#include <iosfwd>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>
#include "gi/gicontrast.h"
#include "gi/gipainter.h"
#include "gi/girecord.h"

enum class HostView { kTop, kFront, kRight, kIso };

// The view's screen axes in world coordinates (right, up); the viewer looks along -(right x up).
void hostViewAxes(HostView view, AcGeVector3d& right, AcGeVector3d& up);

struct HostSvgOptions {
    HostView view = HostView::kTop;
    int sizePx = 1024;                                   // width of the picture
    std::map<std::u16string, Adesk::UInt16> layerColors; // resolves colour 256 (by layer)
    // A fixed window in the view's plane (x along the view's right axis, y along its up axis, in
    // drawing units), so pictures of the same window line up; otherwise fitted to the drawing.
    bool hasWindow = false;
    double window[4] = {0.0, 0.0, 0.0, 0.0};            // x0, y0, x1, y1
    bool labels = false;                                // each entity's handle beside it
    bool legend = false;                                // the layers and their colours, below
    HostBackground background = HostBackground::kLight; // light: colours darkened to read on it
};

// Where the picture puts a world point: user units are the picture's pixels, y down, counted
// from the window's top-left corner (so numbers stay small however far the drawing is from the
// origin): x = ((p . right) - originX) * scale, y = (originY - (p . up)) * scale.
struct HostSvgFrame {
    AcGeVector3d right;
    AcGeVector3d up;
    double originX = 0.0;
    double originY = 0.0;
    double scale = 1.0;
    double width = 1.0; // of the drawing area, in pixels
    double height = 1.0;
};
HostSvgFrame hostSvgFrame(const std::vector<HostEntityRecording>& entities, const HostSvgOptions& options);
// What the entities draw, along the view's right and up axes: x0, y0, x1, y1 (all 0 and false
// when they draw nothing).
bool hostViewBounds(const std::vector<HostEntityRecording>& entities, HostView view, double box[4]);

// The writers put their text into `out` as they make it, entity by entity, so that a large
// drawing's text is never held whole; whoever wants it as a string writes into an ostringstream.

// The drawing as SVG in the frame above: one group per layer (data-layer) in order of first use,
// in it one group per entity in draw order (data-handle, data-class, data-layer and a title of
// handle, class and name), arcs as arcs, meshes and shells as visible edges, points as dots of a fixed
// size on screen; the labels and the legend when asked for.
void hostWriteSvg(const std::vector<HostEntityRecording>& entities, const HostSvgOptions& options, std::ostream& out);
// The same picture through any painter (gipainter.h). Given the recordings to keep (an rvalue),
// each entity's primitives are let go once painted, so that a picture's memory and what is left
// of the recordings are not held at once.
void hostPaintPicture(const std::vector<HostEntityRecording>& entities, const HostSvgOptions& options,
                      HostPainter& painter);
void hostPaintPicture(std::vector<HostEntityRecording>&& entities, const HostSvgOptions& options, HostPainter& painter);
// The drawing's layers and labels alone, in `frame`, for a page that puts the drawing where it
// wants it (a sheet); each entity's primitives let go once painted.
void hostPaintLayers(std::vector<HostEntityRecording>&& entities, const HostSvgOptions& options,
                     const HostSvgFrame& frame, HostPainter& painter);
// How the SVG painter writes the page's own numbers (its size, background, a sheet's shapes):
// nine significant digits, or a sheet's six decimals without trailing zeros.
enum class HostSvgPageNumbers { kGeneral, kSheet };
std::unique_ptr<HostPainter> hostSvgPainter(std::ostream& out,
                                            HostSvgPageNumbers pageNumbers = HostSvgPageNumbers::kGeneral);

// Text made safe inside XML and HTML (UTF-8, markup characters as entities, no control characters).
std::string hostXmlEscape(const std::u16string& text);

struct HostDxfOptions {
    std::map<std::u16string, Adesk::UInt16> layerColors; // the layer table's colours
    int insunits = 1;                                    // $INSUNITS: 1 inches, 4 millimetres
    int measurement = 0;                                 // $MEASUREMENT: 0 imperial, 1 metric
    int lunits = 2;                                      // $LUNITS: 1 scientific ... 5 fractional (out of range: 2)
    int luprec = 4;                                      // $LUPREC: 0 to 8 decimal places (out of range: 4)
    // The entities written as a block of their own (named HANDLE-CLASS) with one insert in model
    // space; the insert carries the entity's handle, class and name, where it has one, as
    // extended data under `appName` (none when it is empty).
    std::set<AcDbHandle> ownBlocks;
    std::string appName;
    // Where to list the layers whose names were written otherwise (gidxfnames.h), if anywhere.
    std::vector<std::pair<std::u16string, std::string>>* renamedLayers = nullptr;
};

// The drawing as ASCII DXF (R2000), drawn as the SVG shows it: each primitive as a plain entity
// with its layer and colour, a mesh's or shell's visible edges as lines; the faces of each
// entity's meshes and shells (a fitting's shells, a body's shading) as one polyface mesh per layer
// and colour, its hidden edges hidden, for the readers that draw surfaces.
void hostWriteDxf(const std::vector<HostEntityRecording>& entities, const HostDxfOptions& options, std::ostream& out);

// RGB of a colour index (the standard 256-entry table); 7 is black on the light background.
void hostColorIndexToRgb(Adesk::UInt16 colorIndex, int& r, int& g, int& b);
