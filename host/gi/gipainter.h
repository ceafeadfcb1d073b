// Painters of a picture's page: the layout (view, frame, colours, labels, legend, sheet) is made
// once and handed to a painter, which writes it as SVG text or draws it onto a surface.
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "gi/gicontrast.h"

struct HostEntityRecording;

// Page units: the picture's pixels at 96 to the inch, y down.
struct HostPaintPoint {
    double x = 0.0;
    double y = 0.0;
};

struct HostPaintPage {
    // The page's size: pixels, or millimetres (a sheet's paper).
    double width = 1.0;
    double height = 1.0;
    bool millimetres = false;
    double viewBox[4] = {0.0, 0.0, 1.0, 1.0}; // x, y, width, height in page units
};

// A drawn primitive's line: round caps and joins, its width in pixels whatever the zoom.
struct HostPaintStroke {
    HostRgb colour;
    double width = 1.0;
};

// One piece of an elliptical arc from the point before it, as SVG's arc command gives it (never
// more than a quarter turn, so never the large arc).
struct HostPaintArcPiece {
    double rx = 0.0;
    double ry = 0.0;
    double angleDegrees = 0.0; // of the x radius
    bool positive = false;     // the sweep flag: angles growing on the page (y down)
    HostPaintPoint end;
};

// A drawing's text: the baseline's start at `at`, glyphs of `size` pixels through the matrix
// (a, b, c, d: the text's x and y axes on the page, near unit length).
struct HostPaintText {
    HostPaintPoint at;
    double matrix[4] = {1.0, 0.0, 0.0, 1.0};
    double size = 0.0;
    HostRgb colour;
    std::u16string text;
};

// An entity's handle in a box, joined to the point it names by a leader when moved off it.
struct HostPaintLabel {
    std::string text;
    HostPaintPoint anchor;
    bool moved = false;
    HostPaintPoint leaderEnd;
    double x = 0.0, y = 0.0, width = 0.0, height = 0.0; // the box
    HostPaintPoint baseline;                            // where its text starts
};

struct HostPaintLegendRow {
    double y = 0.0; // the text's baseline; the swatch 4 pixels above it
    HostRgb colour;
    std::u16string layer;
};

// The plain shapes of a page around the drawing (its background, a sheet's frame and blocks).
struct HostPaintRect {
    double x = 0.0, y = 0.0, width = 0.0, height = 0.0;
    std::string cssClass;
    std::optional<HostRgb> fill; // none: not filled
    std::optional<HostRgb> stroke;
    double strokeWidth = 0.0;
};
struct HostPaintPageText {
    HostPaintPoint at;
    double size = 0.0;
    std::string utf8;
    std::optional<HostRgb> fill; // none: the group's
    bool centred = false;        // on `at`, else starting there
};

class HostPainter {
public:
    virtual ~HostPainter() = default;

    virtual void beginPage(const HostPaintPage& page) = 0;
    virtual void endPage() = 0;

    // The drawing's structure: pictures draw nothing for it.
    virtual void beginLayer(const std::u16string& layer) = 0;
    virtual void endLayer() = 0;
    virtual void beginEntity(const HostEntityRecording& entity) = 0;
    virtual void endEntity() = 0;

    // The drawing's primitives.
    virtual void polyline(const std::vector<HostPaintPoint>& points, bool closed, const HostPaintStroke& stroke) = 0;
    // Separate segments, two points each (a mesh's visible edges).
    virtual void segments(const std::vector<HostPaintPoint>& ends, const HostPaintStroke& stroke) = 0;
    virtual void arc(const HostPaintPoint& start, const std::vector<HostPaintArcPiece>& pieces,
                     const HostPaintStroke& stroke) = 0;
    virtual void circle(const HostPaintPoint& centre, double radius, const HostPaintStroke& stroke) = 0;
    virtual void ellipse(const HostPaintPoint& centre, double rx, double ry, double angleDegrees,
                         const HostPaintStroke& stroke) = 0;
    // A whole circle seen edge-on.
    virtual void line(const HostPaintPoint& from, const HostPaintPoint& to, const HostPaintStroke& stroke) = 0;
    virtual void text(const HostPaintText& text) = 0;
    // A point: a dot 7 pixels across.
    virtual void dot(const HostPaintPoint& at, const HostRgb& colour) = 0;

    // Labels in a monospaced font of `fontSize` pixels, inked in `ink` on boxes of `paper`.
    virtual void labels(const std::vector<HostPaintLabel>& labels, double fontSize, const HostRgb& ink,
                        const HostRgb& paper) = 0;
    // The layers' rows of a swatch and a name, the names in `ink`.
    virtual void legend(const std::vector<HostPaintLegendRow>& rows, const HostRgb& ink) = 0;

    // The page around the drawing.
    virtual void rect(const HostPaintRect& rect) = 0;
    virtual void pageLine(const HostPaintPoint& from, const HostPaintPoint& to, double width) = 0; // black
    // A group of page texts in a font family and fill.
    virtual void beginTexts(const std::string& cssClass, const std::string& fontFamily, const HostRgb& fill) = 0;
    virtual void pageText(const HostPaintPageText& text) = 0;
    virtual void endTexts() = 0;
    // What is painted until endArea is clipped to `clip` and moved by `offset`.
    virtual void beginArea(const HostPaintRect& clip, const HostPaintPoint& offset) = 0;
    virtual void endArea() = 0;
};
