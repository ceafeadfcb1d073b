// Sheet layout: the paper in millimetres, drawn in user units of 1/96 inch, so that lines one
// unit wide print a quarter of a millimetre thick and the picture module's PDF page is the paper.
#include "sheetlayout.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>
#include <ostream>
#include <utility>

#include "commands.h"

namespace {

constexpr double kPxPerMm = 96.0 / 25.4;
// Margins outside the frame (the wider one on the left, for binding), the title strip's height
// and the space kept between the drawing and the frame.
constexpr double kMarginLeftMm = 20.0;
constexpr double kMarginMm = 10.0;
constexpr double kStripMm = 30.0;
constexpr double kPaddingMm = 5.0;
constexpr double kTitleBlockMm = 120.0;

std::string lengthText(double v)
{
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.4g", v);
    return buf;
}

struct Rect {
    double x, y, w, h; // millimetres on the sheet
};

const HostRgb kBlack{0, 0, 0};
const HostRgb kWhite{255, 255, 255};

HostPaintRect pageRect(const Rect& r, std::optional<HostRgb> fill = std::nullopt,
                       std::optional<HostRgb> stroke = std::nullopt, double strokeWidth = 0.0)
{
    HostPaintRect out;
    out.x = r.x * kPxPerMm;
    out.y = r.y * kPxPerMm;
    out.width = r.w * kPxPerMm;
    out.height = r.h * kPxPerMm;
    out.fill = fill;
    out.stroke = stroke;
    out.strokeWidth = strokeWidth;
    return out;
}

void text(HostPainter& painter, double xMm, double yMm, double sizeMm, const std::string& content,
          std::optional<HostRgb> fill = std::nullopt, bool centred = false)
{
    HostPaintPageText t;
    t.at = {xMm * kPxPerMm, yMm * kPxPerMm};
    t.size = sizeMm * kPxPerMm;
    t.utf8 = content;
    t.fill = fill;
    t.centred = centred;
    painter.pageText(t);
}

void line(HostPainter& painter, double x1, double y1, double x2, double y2, double widthPx)
{
    painter.pageLine({x1 * kPxPerMm, y1 * kPxPerMm}, {x2 * kPxPerMm, y2 * kPxPerMm}, widthPx);
}

// A bar of alternate black and white parts, a round length in the drawing's unit (metres or
// feet once it is long enough), as long as fits `room` millimetres of paper, at most 80.
void scaleBar(const SheetRequest& sheet, double xMm, double yMm, double room, HostPainter& painter)
{
    const double unitMm = sheet.millimetres ? 1.0 : 25.4;
    const double paperPerUnit = unitMm / sheet.scale.ratio;    // paper millimetres per drawing unit
    const double target = std::min(80.0, room) / paperPerUnit; // in drawing units
    double shown = 1.0;                                        // drawing units per shown unit
    std::string unit = sheet.millimetres ? "mm" : "in";
    if (sheet.millimetres && target >= 1000.0) {
        shown = 1000.0;
        unit = "m";
    } else if (!sheet.millimetres && target >= 12.0) {
        shown = 12.0;
        unit = "ft";
    }
    const double t = target / shown;
    const double decade = std::pow(10.0, std::floor(std::log10(t)));
    const double lead = t / decade >= 5.0 ? 5.0 : t / decade >= 2.0 ? 2.0 : 1.0;
    const double length = lead * decade; // in shown units
    const int parts = lead == 2.0 ? 4 : 5;
    const double partMm = length * shown * paperPerUnit / parts;
    painter.beginTexts("scale-bar", "sans-serif", kBlack);
    for (int i = 0; i < parts; ++i)
        painter.rect(pageRect({xMm + i * partMm, yMm, partMm, 2.5}, i % 2 == 0 ? kBlack : kWhite, kBlack, 0.75));
    for (int i = 0; i <= parts; ++i) {
        const std::string value = lengthText(length * i / parts) + (i == parts ? " " + unit : "");
        text(painter, xMm + i * partMm, yMm - 1.2, 2.2, value, std::nullopt, true);
    }
    text(painter, xMm, yMm + 6.5, 2.2, "Scale " + sheet.scale.text);
    painter.endTexts();
}

// Name on top; scale and units; date, sheet and view: each cell a small caption and its value.
void titleBlock(const SheetRequest& sheet, const Rect& r, HostPainter& painter)
{
    const double row1 = 12.0, row2 = 9.0;
    painter.beginTexts("title-block", "sans-serif", kBlack);
    painter.rect(pageRect(r, kWhite, kBlack, 1.5));
    line(painter, r.x, r.y + row1, r.x + r.w, r.y + row1, 0.75);
    line(painter, r.x, r.y + row1 + row2, r.x + r.w, r.y + row1 + row2, 0.75);
    const auto cell = [&](double x, double y, const std::string& caption, const std::string& value, double size) {
        text(painter, x + 1.5, y + 2.8, 1.8, caption, HostRgb{0x50, 0x50, 0x50});
        text(painter, x + 1.5, y + 2.8 + size + 0.8, size, value);
    };
    cell(r.x, r.y, "DRAWING", sheet.drawingName, 5.0);
    const double half = r.w / 2.0, third = r.w / 3.0;
    line(painter, r.x + half, r.y + row1, r.x + half, r.y + row1 + row2, 0.75);
    cell(r.x, r.y + row1, "SCALE", sheet.scale.text, 3.0);
    cell(r.x + half, r.y + row1, "UNITS", sheet.millimetres ? "millimetres" : "inches", 3.0);
    for (int i = 1; i < 3; ++i)
        line(painter, r.x + i * third, r.y + row1 + row2, r.x + i * third, r.y + r.h, 0.75);
    const std::string paper = std::string(sheet.paper->name) + (sheet.landscape ? " landscape" : " portrait");
    cell(r.x, r.y + row1 + row2, "DATE", sheet.date, 3.0);
    cell(r.x + third, r.y + row1 + row2, "SHEET", paper, 3.0);
    cell(r.x + 2.0 * third, r.y + row1 + row2, "VIEW", sheet.viewName, 3.0);
    painter.endTexts();
}

} // namespace

void paintSheet(std::vector<HostEntityRecording>&& entities, const HostSvgOptions& options, const SheetRequest& sheet,
                HostPainter& painter)
{
    double w = sheet.paper->widthMm, h = sheet.paper->heightMm;
    if (sheet.landscape)
        std::swap(w, h);
    const Rect frame{kMarginLeftMm, kMarginMm, w - kMarginLeftMm - kMarginMm, h - 2.0 * kMarginMm};
    const Rect area{frame.x + kPaddingMm, frame.y + kPaddingMm, frame.w - 2.0 * kPaddingMm,
                    frame.h - kStripMm - 2.0 * kPaddingMm};
    const double unitMm = sheet.millimetres ? 1.0 : 25.4;
    const double mmPerUnit = unitMm / sheet.scale.ratio; // on paper, per drawing unit

    double box[4] = {0.0, 0.0, 0.0, 0.0};
    if (options.hasWindow) {
        box[0] = std::min(options.window[0], options.window[2]);
        box[1] = std::min(options.window[1], options.window[3]);
        box[2] = std::max(options.window[0], options.window[2]);
        box[3] = std::max(options.window[1], options.window[3]);
    } else {
        hostViewBounds(entities, options.view, box);
    }
    const double needW = (box[2] - box[0]) * mmPerUnit, needH = (box[3] - box[1]) * mmPerUnit;
    if (needW > area.w * (1.0 + 1e-9) || needH > area.h * (1.0 + 1e-9)) {
        // The smallest whole ratio that fits, written out in full however large it is.
        const double fits = std::ceil(sheet.scale.ratio * std::max(needW / area.w, needH / area.h));
        char ratio[48];
        std::snprintf(ratio, sizeof ratio, fits < 1e15 ? "%.0f" : "%.3g", fits);
        throw UserError{sheet.file + ": at " + sheet.scale.text + " the " + (options.hasWindow ? "window" : "drawing") +
                        " is " + lengthText(needW) + " x " + lengthText(needH) + " mm on paper, more than the " +
                        lengthText(area.w) + " x " + lengthText(area.h) + " mm drawing area of " + sheet.paper->name +
                        (sheet.landscape ? " landscape" : " portrait") + "; 1:" + ratio +
                        " or smaller fits, or take a larger sheet"};
    }

    HostSvgFrame view;
    hostViewAxes(options.view, view.right, view.up);
    view.scale = mmPerUnit * kPxPerMm;
    view.width = area.w * kPxPerMm;
    view.height = area.h * kPxPerMm;
    view.originX = (box[0] + box[2]) / 2.0 - view.width / (2.0 * view.scale);
    view.originY = (box[1] + box[3]) / 2.0 + view.height / (2.0 * view.scale);

    HostPaintPage page;
    page.width = w;
    page.height = h;
    page.millimetres = true;
    page.viewBox[2] = w * kPxPerMm;
    page.viewBox[3] = h * kPxPerMm;
    painter.beginPage(page);
    painter.rect(pageRect({0.0, 0.0, w, h}, kWhite));
    painter.beginArea(pageRect(area), {area.x * kPxPerMm, area.y * kPxPerMm});
    hostPaintLayers(std::move(entities), options, view, painter);
    painter.endArea();
    HostPaintRect frameRect = pageRect(frame, std::nullopt, kBlack, 2.0);
    frameRect.cssClass = "frame";
    painter.rect(frameRect);
    const double stripY = frame.y + frame.h - kStripMm;
    line(painter, frame.x, stripY, frame.x + frame.w, stripY, 1.0);
    const double titleW = std::min(kTitleBlockMm, frame.w * 0.65);
    const Rect title{frame.x + frame.w - titleW, stripY, titleW, kStripMm};
    scaleBar(sheet, frame.x + 8.0, stripY + 12.0, title.x - frame.x - 20.0, painter);
    titleBlock(sheet, title, painter);
    painter.endPage();
}
