// The SVG painter: a picture's page as SVG text, written element by element as it is painted.
#include <cmath>
#include <cstdio>
#include <ostream>

#include "gi/girecord.h"
#include "gi/giwriters.h"
#include "text/codepage.h"
#include "text/numbertext.h"

namespace {

class SvgPainter : public HostPainter {
public:
    SvgPainter(std::ostream& out, HostSvgPageNumbers numbers) : m_out(out), m_numbers(numbers) {}

    void beginPage(const HostPaintPage& page) override
    {
        const auto size = [&](double v) {
            return page.millimetres ? pageNum(v) + "mm" : std::to_string(static_cast<long long>(v));
        };
        m_out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" +
                     size(page.width) + "\" height=\"" + size(page.height) + "\" viewBox=\"" +
                     pageNum(page.viewBox[0]) + " " + pageNum(page.viewBox[1]) + " " + pageNum(page.viewBox[2]) + " " +
                     pageNum(page.viewBox[3]) + "\">\n";
    }
    void endPage() override { m_out << "</svg>\n"; }

    void beginLayer(const std::u16string& layer) override
    {
        m_layer = hostXmlEscape(layer);
        m_out << "<g data-layer=\"" + m_layer + "\">\n";
    }
    void endLayer() override { m_out << "</g>\n"; }
    void beginEntity(const HostEntityRecording& e) override
    {
        const std::string handle = e.handle.asHex();
        const std::string cls = hostXmlEscape(e.className);
        m_text.clear();
        m_text += "<g data-handle=\"";
        m_text += handle;
        m_text += "\" data-class=\"";
        m_text += cls;
        m_text += "\" data-layer=\"";
        m_text += m_layer;
        m_text += "\"><title>";
        m_text += handle;
        m_text += ' ';
        m_text += cls;
        if (!e.name.empty()) {
            m_text += ' ';
            m_text += hostXmlEscape(e.name);
        }
        m_text += "</title>\n";
        writeText();
    }
    void endEntity() override { m_out.write("</g>\n", 5); }

    // The drawing's elements are most of the text: each is made in one reused buffer.
    void polyline(const std::vector<HostPaintPoint>& points, bool closed, const HostPaintStroke& stroke) override
    {
        m_text.assign(closed ? "<polygon points=\"" : "<polyline points=\"");
        for (std::size_t i = 0; i < points.size(); ++i) {
            if (i > 0)
                m_text += ' ';
            appendXy(m_text, points[i]);
        }
        m_text += '"';
        endDrawn(stroke);
    }
    void segments(const std::vector<HostPaintPoint>& ends, const HostPaintStroke& stroke) override
    {
        if (ends.size() < 2)
            return;
        m_text.assign("<path d=\"M");
        for (std::size_t i = 0; i + 1 < ends.size(); i += 2) {
            if (i > 0)
                m_text += " M";
            appendXy(m_text, ends[i]);
            m_text += " L";
            appendXy(m_text, ends[i + 1]);
        }
        m_text += '"';
        endDrawn(stroke);
    }
    void arc(const HostPaintPoint& start, const std::vector<HostPaintArcPiece>& pieces,
             const HostPaintStroke& stroke) override
    {
        m_text.assign("<path d=\"M");
        appendXy(m_text, start);
        for (const HostPaintArcPiece& piece : pieces) {
            m_text += " A";
            hostAppendGeneral(m_text, piece.rx, 9);
            m_text += ',';
            hostAppendGeneral(m_text, piece.ry, 9);
            m_text += ' ';
            hostAppendGeneral(m_text, piece.angleDegrees, 9);
            m_text += piece.positive ? " 0 1 " : " 0 0 ";
            appendXy(m_text, piece.end);
        }
        m_text += '"';
        endDrawn(stroke);
    }
    void circle(const HostPaintPoint& c, double radius, const HostPaintStroke& stroke) override
    {
        m_text.assign("<circle cx=\"");
        hostAppendGeneral(m_text, c.x, 9);
        m_text += "\" cy=\"";
        hostAppendGeneral(m_text, c.y, 9);
        m_text += "\" r=\"";
        hostAppendGeneral(m_text, radius, 9);
        m_text += '"';
        endDrawn(stroke);
    }
    void ellipse(const HostPaintPoint& c, double rx, double ry, double angleDegrees,
                 const HostPaintStroke& stroke) override
    {
        m_text.assign("<ellipse cx=\"0\" cy=\"0\" rx=\"");
        hostAppendGeneral(m_text, rx, 9);
        m_text += "\" ry=\"";
        hostAppendGeneral(m_text, ry, 9);
        m_text += "\" transform=\"translate(";
        appendXy(m_text, c);
        m_text += ") rotate(";
        hostAppendGeneral(m_text, angleDegrees, 9);
        m_text += ")\"";
        endDrawn(stroke);
    }
    void line(const HostPaintPoint& a, const HostPaintPoint& b, const HostPaintStroke& stroke) override
    {
        m_text.assign("<line x1=\"");
        hostAppendGeneral(m_text, a.x, 9);
        m_text += "\" y1=\"";
        hostAppendGeneral(m_text, a.y, 9);
        m_text += "\" x2=\"";
        hostAppendGeneral(m_text, b.x, 9);
        m_text += "\" y2=\"";
        hostAppendGeneral(m_text, b.y, 9);
        m_text += '"';
        endDrawn(stroke);
    }
    void text(const HostPaintText& t) override
    {
        m_text.assign("<text x=\"0\" y=\"0\" font-size=\"");
        hostAppendGeneral(m_text, t.size, 9);
        m_text += "\" font-family=\"sans-serif\" fill=\"";
        m_text += hostRgbHex(t.colour);
        m_text += "\" xml:space=\"preserve\" transform=\"matrix(";
        for (const double v : t.matrix) {
            hostAppendGeneral(m_text, v, 9);
            m_text += ' ';
        }
        hostAppendGeneral(m_text, t.at.x, 9);
        m_text += ' ';
        hostAppendGeneral(m_text, t.at.y, 9);
        m_text += ")\">";
        m_text += hostXmlEscape(t.text);
        m_text += "</text>\n";
        writeText();
    }
    void dot(const HostPaintPoint& at, const HostRgb& colour) override
    {
        m_text.assign("<path class=\"point\" d=\"M");
        appendXy(m_text, at);
        m_text += " h0\" fill=\"none\" stroke=\"";
        m_text += hostRgbHex(colour);
        m_text += "\" stroke-width=\"7\" stroke-linecap=\"round\" vector-effect=\"non-scaling-stroke\"/>\n";
        writeText();
    }

    void labels(const std::vector<HostPaintLabel>& labels, double fontSize, const HostRgb& inkRgb,
                const HostRgb& paperRgb) override
    {
        const std::string ink = hostRgbHex(inkRgb);
        const std::string paper = hostRgbHex(paperRgb);
        m_out << "<g class=\"labels\" font-size=\"" + num(fontSize) +
                     "\" font-family=\"DejaVu Sans Mono, monospace\">\n";
        for (const HostPaintLabel& l : labels) {
            const std::string ax = num(l.anchor.x), ay = num(l.anchor.y);
            m_out << "<g class=\"label\" data-handle=\"" + l.text + "\" data-anchor=\"" + ax + "," + ay + "\">";
            if (l.moved)
                m_out << "<line class=\"leader\" x1=\"" + ax + "\" y1=\"" + ay + "\" x2=\"" + num(l.leaderEnd.x) +
                             "\" y2=\"" + num(l.leaderEnd.y) + "\" stroke=\"" + ink +
                             "\" stroke-width=\"0.75\"/><circle cx=\"" + ax + "\" cy=\"" + ay + "\" r=\"1.5\" fill=\"" +
                             ink + "\"/>";
            m_out << "<rect class=\"label-box\" x=\"" + num(l.x) + "\" y=\"" + num(l.y) + "\" width=\"" + num(l.width) +
                         "\" height=\"" + num(l.height) + "\" fill=\"" + paper + "\" fill-opacity=\"0.85\" stroke=\"" +
                         ink + "\" stroke-width=\"0.5\"/><text x=\"" + num(l.baseline.x) + "\" y=\"" +
                         num(l.baseline.y) + "\" fill=\"" + ink + "\">" + l.text + "</text></g>\n";
        }
        m_out << "</g>\n";
    }
    void legend(const std::vector<HostPaintLegendRow>& rows, const HostRgb& ink) override
    {
        m_out << "<g class=\"legend\" font-size=\"12\" font-family=\"sans-serif\">\n";
        for (const HostPaintLegendRow& row : rows)
            m_out << "<line x1=\"10\" y1=\"" + num(row.y - 4.0) + "\" x2=\"34\" y2=\"" + num(row.y - 4.0) +
                         "\" stroke=\"" + hostRgbHex(row.colour) + "\" stroke-width=\"3\"/><text x=\"42\" y=\"" +
                         num(row.y) + "\" fill=\"" + hostRgbHex(ink) + "\">" + hostXmlEscape(row.layer) + "</text>\n";
        m_out << "</g>\n";
    }

    void rect(const HostPaintRect& r) override { m_out << rectText(r); }
    void pageLine(const HostPaintPoint& a, const HostPaintPoint& b, double width) override
    {
        m_out << "<line x1=\"" + pageNum(a.x) + "\" y1=\"" + pageNum(a.y) + "\" x2=\"" + pageNum(b.x) + "\" y2=\"" +
                     pageNum(b.y) + "\" stroke=\"#000000\" stroke-width=\"" + pageNum(width) + "\"/>\n";
    }
    void beginTexts(const std::string& cssClass, const std::string& fontFamily, const HostRgb& fill) override
    {
        m_out << "<g class=\"" + cssClass + "\" font-family=\"" + fontFamily + "\" fill=\"" + hostRgbHex(fill) +
                     "\">\n";
    }
    void pageText(const HostPaintPageText& t) override
    {
        std::string more;
        if (t.fill)
            more += " fill=\"" + hostRgbHex(*t.fill) + "\"";
        if (t.centred)
            more += " text-anchor=\"middle\"";
        m_out << "<text x=\"" + pageNum(t.at.x) + "\" y=\"" + pageNum(t.at.y) + "\" font-size=\"" + pageNum(t.size) +
                     "\"" + more + ">" + hostXmlEscape(hostUtf8ToWide(t.utf8)) + "</text>\n";
    }
    void endTexts() override { m_out << "</g>\n"; }
    void beginArea(const HostPaintRect& clip, const HostPaintPoint& offset) override
    {
        m_out << "<defs><clipPath id=\"sheet-drawing-area\">" + rectText(clip) + "</clipPath></defs>\n";
        m_out << "<g class=\"drawing\" clip-path=\"url(#sheet-drawing-area)\"><g transform=\"translate(" +
                     pageNum(offset.x) + "," + pageNum(offset.y) + ")\">\n";
    }
    void endArea() override { m_out << "</g></g>\n"; }

private:
    static std::string num(double v) { return hostGeneralText(v, 9); }
    static void appendXy(std::string& s, const HostPaintPoint& p)
    {
        hostAppendGeneral(s, p.x, 9);
        s += ',';
        hostAppendGeneral(s, p.y, 9);
    }
    // The drawn element's line attributes and its end.
    void endDrawn(const HostPaintStroke& stroke)
    {
        m_text += " fill=\"none\" stroke=\"";
        m_text += hostRgbHex(stroke.colour);
        m_text += "\" stroke-width=\"";
        hostAppendGeneral(m_text, stroke.width, 3);
        m_text += "\" vector-effect=\"non-scaling-stroke\" stroke-linecap=\"round\" stroke-linejoin=\"round\"/>\n";
        writeText();
    }
    void writeText() { m_out.write(m_text.data(), static_cast<std::streamsize>(m_text.size())); }
    // A sheet's numbers: six decimals, without trailing zeros.
    std::string pageNum(double v) const
    {
        if (m_numbers == HostSvgPageNumbers::kGeneral)
            return num(v);
        char buf[32];
        std::snprintf(buf, sizeof buf, "%.6f", v);
        std::string s = buf;
        s.erase(s.find_last_not_of('0') + 1);
        if (s.back() == '.')
            s.pop_back();
        return s == "-0" ? "0" : s;
    }
    std::string rectText(const HostPaintRect& r) const
    {
        std::string s = "<rect x=\"" + pageNum(r.x) + "\" y=\"" + pageNum(r.y) + "\" width=\"" + pageNum(r.width) +
                        "\" height=\"" + pageNum(r.height) + "\"";
        std::string more;
        if (!r.cssClass.empty())
            more += " class=\"" + r.cssClass + "\"";
        if (r.fill)
            more += " fill=\"" + hostRgbHex(*r.fill) + "\"";
        else if (r.stroke)
            more += " fill=\"none\"";
        if (r.stroke)
            more += " stroke=\"" + hostRgbHex(*r.stroke) + "\" stroke-width=\"" + pageNum(r.strokeWidth) + "\"";
        return s + (more.empty() ? " " : more) + "/>\n";
    }

    std::ostream& m_out;
    HostSvgPageNumbers m_numbers;
    std::string m_layer; // the open layer group's, escaped
    std::string m_text;  // the element being written
};

} // namespace

std::unique_ptr<HostPainter> hostSvgPainter(std::ostream& out, HostSvgPageNumbers pageNumbers)
{
    return std::make_unique<SvgPainter>(out, pageNumbers);
}
