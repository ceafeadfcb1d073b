// Sheet layout: the paper in millimetres, drawn in user units of 1/96 inch, so that lines one
// unit wide print a quarter of a millimetre thick and the picture module's PDF page is the paper.
#include "sheetlayout.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ostream>

#include "commands.h"
#include "text/codepage.h"

namespace {

constexpr double kPxPerMm = 96.0 / 25.4;
// Margins outside the frame (the wider one on the left, for binding), the title strip's height
// and the space kept between the drawing and the frame.
constexpr double kMarginLeftMm = 20.0;
constexpr double kMarginMm = 10.0;
constexpr double kStripMm = 30.0;
constexpr double kPaddingMm = 5.0;
constexpr double kTitleBlockMm = 120.0;

std::string num(double v)
{
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.6f", v);
    std::string s = buf;
    s.erase(s.find_last_not_of('0') + 1);
    if (s.back() == '.')
        s.pop_back();
    return s == "-0" ? "0" : s;
}

std::string lengthText(double v)
{
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.4g", v);
    return buf;
}

std::string escaped(const std::string& utf8) { return hostXmlEscape(hostUtf8ToWide(utf8)); }

struct Rect {
    double x, y, w, h; // millimetres on the sheet
};

std::string rect(const Rect& r, const std::string& more)
{
    return "<rect x=\"" + num(r.x * kPxPerMm) + "\" y=\"" + num(r.y * kPxPerMm) + "\" width=\"" + num(r.w * kPxPerMm) +
           "\" height=\"" + num(r.h * kPxPerMm) + "\" " + more + "/>\n";
}

std::string text(double xMm, double yMm, double sizeMm, const std::string& content, const std::string& more = "")
{
    return "<text x=\"" + num(xMm * kPxPerMm) + "\" y=\"" + num(yMm * kPxPerMm) + "\" font-size=\"" +
           num(sizeMm * kPxPerMm) + "\"" + more + ">" + content + "</text>\n";
}

std::string line(double x1, double y1, double x2, double y2, double widthPx)
{
    return "<line x1=\"" + num(x1 * kPxPerMm) + "\" y1=\"" + num(y1 * kPxPerMm) + "\" x2=\"" + num(x2 * kPxPerMm) +
           "\" y2=\"" + num(y2 * kPxPerMm) + "\" stroke=\"#000000\" stroke-width=\"" + num(widthPx) + "\"/>\n";
}

// A bar of alternate black and white parts, a round length in the drawing's unit (metres or
// feet once it is long enough), as long as fits `room` millimetres of paper, at most 80.
void scaleBar(const SheetRequest& sheet, double xMm, double yMm, double room, std::ostream& out)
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
    out << "<g class=\"scale-bar\" font-family=\"sans-serif\" fill=\"#000000\">\n";
    for (int i = 0; i < parts; ++i)
        out << rect({xMm + i * partMm, yMm, partMm, 2.5}, std::string("fill=\"") +
                                                              (i % 2 == 0 ? "#000000" : "#ffffff") +
                                                              "\" stroke=\"#000000\" stroke-width=\"0.75\"");
    for (int i = 0; i <= parts; ++i) {
        const std::string value = lengthText(length * i / parts) + (i == parts ? " " + unit : "");
        out << text(xMm + i * partMm, yMm - 1.2, 2.2, value, " text-anchor=\"middle\"");
    }
    out << text(xMm, yMm + 6.5, 2.2, "Scale " + escaped(sheet.scale.text));
    out << "</g>\n";
}

// Name on top; scale and units; date, sheet and view: each cell a small caption and its value.
void titleBlock(const SheetRequest& sheet, const Rect& r, std::ostream& out)
{
    const double row1 = 12.0, row2 = 9.0;
    out << "<g class=\"title-block\" font-family=\"sans-serif\" fill=\"#000000\">\n";
    out << rect(r, "fill=\"#ffffff\" stroke=\"#000000\" stroke-width=\"1.5\"");
    out << line(r.x, r.y + row1, r.x + r.w, r.y + row1, 0.75);
    out << line(r.x, r.y + row1 + row2, r.x + r.w, r.y + row1 + row2, 0.75);
    const auto cell = [&](double x, double y, const std::string& caption, const std::string& value, double size) {
        out << text(x + 1.5, y + 2.8, 1.8, caption, " fill=\"#505050\"");
        out << text(x + 1.5, y + 2.8 + size + 0.8, size, escaped(value));
    };
    cell(r.x, r.y, "DRAWING", sheet.drawingName, 5.0);
    const double half = r.w / 2.0, third = r.w / 3.0;
    out << line(r.x + half, r.y + row1, r.x + half, r.y + row1 + row2, 0.75);
    cell(r.x, r.y + row1, "SCALE", sheet.scale.text, 3.0);
    cell(r.x + half, r.y + row1, "UNITS", sheet.millimetres ? "millimetres" : "inches", 3.0);
    for (int i = 1; i < 3; ++i)
        out << line(r.x + i * third, r.y + row1 + row2, r.x + i * third, r.y + r.h, 0.75);
    const std::string paper = std::string(sheet.paper->name) + (sheet.landscape ? " landscape" : " portrait");
    cell(r.x, r.y + row1 + row2, "DATE", sheet.date, 3.0);
    cell(r.x + third, r.y + row1 + row2, "SHEET", paper, 3.0);
    cell(r.x + 2.0 * third, r.y + row1 + row2, "VIEW", sheet.viewName, 3.0);
    out << "</g>\n";
}

} // namespace

void writeSheetSvg(const std::vector<HostEntityRecording>& entities, const HostSvgOptions& options,
                   const SheetRequest& sheet, std::ostream& out)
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

    out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + num(w) +
               "mm\" height=\"" + num(h) + "mm\" viewBox=\"0 0 " + num(w * kPxPerMm) + " " + num(h * kPxPerMm) +
               "\">\n";
    out << rect({0.0, 0.0, w, h}, "fill=\"#ffffff\"");
    out << "<defs><clipPath id=\"sheet-drawing-area\">" << rect(area, "") << "</clipPath></defs>\n";
    out << "<g class=\"drawing\" clip-path=\"url(#sheet-drawing-area)\"><g transform=\"translate(" +
               num(area.x * kPxPerMm) + "," + num(area.y * kPxPerMm) + ")\">\n";
    hostWriteSvgLayers(entities, options, view, out);
    out << "</g></g>\n";
    out << rect(frame, "class=\"frame\" fill=\"none\" stroke=\"#000000\" stroke-width=\"2\"");
    const double stripY = frame.y + frame.h - kStripMm;
    out << line(frame.x, stripY, frame.x + frame.w, stripY, 1.0);
    const double titleW = std::min(kTitleBlockMm, frame.w * 0.65);
    const Rect title{frame.x + frame.w - titleW, stripY, titleW, kStripMm};
    scaleBar(sheet, frame.x + 8.0, stripY + 12.0, title.x - frame.x - 20.0, out);
    titleBlock(sheet, title, out);
    out << "</svg>\n";
}
