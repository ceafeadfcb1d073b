// `render --sheet`: the drawing laid on a paper sheet at a scale, inside a frame with margins,
// with a title block and a scale bar.
#pragma once
#include <iosfwd>
#include <string>
#include <vector>

#include "gi/giwriters.h"
#include "sheetscale.h"

struct SheetRequest {
    const PaperSize* paper = nullptr;
    bool landscape = false;
    DrawingScale scale;
    bool millimetres = false; // the drawing's unit: a millimetre, else an inch
    std::string drawingName;  // for the title block
    std::string date;         // YYYY-MM-DD
    std::string viewName;
    std::string file; // named in errors
};

// The sheet (its size the paper's, in millimetres; 96 page units to the inch) through a painter;
// the SVG painter writes its numbers as HostSvgPageNumbers::kSheet. What is shown (the window,
// else all the entities draw) is centred in the drawing area at the scale; when it does not fit
// there, throws UserError naming the largest scale at which it fits, before anything is painted.
// `options` gives the view, the layer colours, the window and the labels. Each entity's
// primitives are let go once painted.
void paintSheet(std::vector<HostEntityRecording>&& entities, const HostSvgOptions& options, const SheetRequest& sheet,
                HostPainter& painter);
