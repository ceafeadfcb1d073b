// The picture module: the page painted straight onto a cairo image (PNG) or PDF surface, texts
// laid out by pango as the SVG's texts are. The program maps it the first time it makes a picture.
#include <cairo-pdf.h>
#include <cairo.h>
#include <pango/pangocairo.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "picturemodule.h"

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kPxPerMm = 96.0 / 25.4;

cairo_status_t writeBytes(void* closure, const unsigned char* data, unsigned int length);

// Text between the program and pango: UTF-8 from the recordings' UTF-16, bad surrogates as U+FFFD.
std::string utf8Of(const std::u16string& text)
{
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        char32_t c = text[i];
        if (c >= 0xd800 && c < 0xdc00 && i + 1 < text.size() && text[i + 1] >= 0xdc00 && text[i + 1] < 0xe000)
            c = 0x10000 + ((c - 0xd800) << 10) + (text[++i] - 0xdc00);
        else if (c >= 0xd800 && c < 0xe000)
            c = 0xfffd;
        // The SVG's text keeps its spaces: other white space and control characters are spaces there.
        if (c < 0x20)
            c = ' ';
        if (c < 0x80) {
            out += char(c);
        } else if (c < 0x800) {
            out += char(0xc0 | (c >> 6));
            out += char(0x80 | (c & 0x3f));
        } else if (c < 0x10000) {
            out += char(0xe0 | (c >> 12));
            out += char(0x80 | ((c >> 6) & 0x3f));
            out += char(0x80 | (c & 0x3f));
        } else {
            out += char(0xf0 | (c >> 18));
            out += char(0x80 | ((c >> 12) & 0x3f));
            out += char(0x80 | ((c >> 6) & 0x3f));
            out += char(0x80 | (c & 0x3f));
        }
    }
    return out;
}

class CairoPicture : public DucthostPicture {
public:
    CairoPicture(PictureFormat format, DucthostWritePictureFn write, void* closure)
        : m_format(format), m_write(write), m_closure(closure)
    {
    }
    ~CairoPicture() override
    {
        if (m_layout != nullptr)
            g_object_unref(m_layout);
        if (m_cr != nullptr)
            cairo_destroy(m_cr);
        if (m_surface != nullptr)
            cairo_surface_destroy(m_surface);
    }

    void beginPage(const HostPaintPage& page) override
    {
        if (m_surface != nullptr || !m_error.empty())
            return; // one page
        const double scale = page.millimetres ? kPxPerMm : 1.0;
        const double width = page.width * scale, height = page.height * scale;
        if (!(width >= 1.0) || !(height >= 1.0) || !(page.viewBox[2] > 0.0) || !(page.viewBox[3] > 0.0)) {
            m_error = "the picture has no size";
            return;
        }
        m_surface = m_format == PictureFormat::kPng
                        ? cairo_image_surface_create(CAIRO_FORMAT_ARGB32, int(width + 0.5), int(height + 0.5))
                        : cairo_pdf_surface_create_for_stream(writeBytes, this, width * 0.75, height * 0.75);
        if (cairo_surface_status(m_surface) != CAIRO_STATUS_SUCCESS) {
            m_error = std::string("no surface for the picture (") +
                      cairo_status_to_string(cairo_surface_status(m_surface)) + ")";
            return;
        }
        m_cr = cairo_create(m_surface);
        if (m_format == PictureFormat::kPdf)
            cairo_scale(m_cr, 0.75, 0.75); // pixels at 96 per inch onto points at 72
        // The view box fitted into the page and centred, as an SVG's is.
        const double s = std::min(width / page.viewBox[2], height / page.viewBox[3]);
        cairo_translate(m_cr, (width - page.viewBox[2] * s) / 2.0 - page.viewBox[0] * s,
                        (height - page.viewBox[3] * s) / 2.0 - page.viewBox[1] * s);
        cairo_scale(m_cr, s, s);
        m_layout = pango_cairo_create_layout(m_cr);
        // Glyphs placed where their outlines put them, unhinted, as the SVG renderer does.
        cairo_font_options_t* options = cairo_font_options_create();
        cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
        cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
        PangoContext* context = pango_layout_get_context(m_layout);
        pango_cairo_context_set_font_options(context, options);
        pango_context_set_round_glyph_positions(context, FALSE);
        cairo_font_options_destroy(options);
        pango_layout_context_changed(m_layout);
    }
    void endPage() override {}

    void beginLayer(const std::u16string&) override {}
    void endLayer() override {}
    void beginEntity(const HostEntityRecording&) override {}
    void endEntity() override {}

    void polyline(const std::vector<HostPaintPoint>& points, bool closed, const HostPaintStroke& stroke) override
    {
        if (m_cr == nullptr || points.empty())
            return;
        cairo_move_to(m_cr, points[0].x, points[0].y);
        for (std::size_t i = 1; i < points.size(); ++i)
            cairo_line_to(m_cr, points[i].x, points[i].y);
        if (closed)
            cairo_close_path(m_cr);
        strokeDrawn(stroke);
    }
    void segments(const std::vector<HostPaintPoint>& ends, const HostPaintStroke& stroke) override
    {
        if (m_cr == nullptr || ends.size() < 2)
            return;
        for (std::size_t i = 0; i + 1 < ends.size(); i += 2) {
            cairo_move_to(m_cr, ends[i].x, ends[i].y);
            cairo_line_to(m_cr, ends[i + 1].x, ends[i + 1].y);
        }
        strokeDrawn(stroke);
    }
    void arc(const HostPaintPoint& start, const std::vector<HostPaintArcPiece>& pieces,
             const HostPaintStroke& stroke) override
    {
        if (m_cr == nullptr)
            return;
        cairo_move_to(m_cr, start.x, start.y);
        HostPaintPoint from = start;
        for (const HostPaintArcPiece& piece : pieces) {
            arcTo(from, piece);
            from = piece.end;
        }
        strokeDrawn(stroke);
    }
    void circle(const HostPaintPoint& c, double radius, const HostPaintStroke& stroke) override
    {
        if (m_cr == nullptr)
            return;
        cairo_new_sub_path(m_cr);
        cairo_arc(m_cr, c.x, c.y, radius, 0.0, 2.0 * kPi);
        cairo_close_path(m_cr);
        strokeDrawn(stroke);
    }
    void ellipse(const HostPaintPoint& c, double rx, double ry, double angleDegrees,
                 const HostPaintStroke& stroke) override
    {
        if (m_cr == nullptr || !(rx > 0.0) || !(ry > 0.0))
            return;
        cairo_save(m_cr);
        cairo_translate(m_cr, c.x, c.y);
        cairo_rotate(m_cr, angleDegrees * kPi / 180.0);
        cairo_scale(m_cr, rx, ry);
        cairo_new_sub_path(m_cr);
        cairo_arc(m_cr, 0.0, 0.0, 1.0, 0.0, 2.0 * kPi);
        cairo_close_path(m_cr);
        cairo_restore(m_cr); // the stroke's width in page units, not the ellipse's
        strokeDrawn(stroke);
    }
    void line(const HostPaintPoint& a, const HostPaintPoint& b, const HostPaintStroke& stroke) override
    {
        polyline({a, b}, false, stroke);
    }
    void text(const HostPaintText& t) override
    {
        if (m_cr == nullptr)
            return;
        cairo_save(m_cr);
        cairo_matrix_t m;
        cairo_matrix_init(&m, t.matrix[0], t.matrix[1], t.matrix[2], t.matrix[3], t.at.x, t.at.y);
        cairo_matrix_t inverse = m;
        if (cairo_matrix_invert(&inverse) != CAIRO_STATUS_SUCCESS) {
            cairo_restore(m_cr);
            return; // seen edge-on: a transform that flattens it draws nothing in the SVG either
        }
        cairo_transform(m_cr, &m);
        setColour(t.colour);
        showText(utf8Of(t.text), "sans-serif", t.size, 0.0, 0.0, false);
        cairo_restore(m_cr);
    }
    void dot(const HostPaintPoint& at, const HostRgb& colour) override
    {
        if (m_cr == nullptr)
            return;
        // A round-capped stroke of no length: a dot as wide as the stroke.
        cairo_move_to(m_cr, at.x, at.y);
        cairo_line_to(m_cr, at.x, at.y);
        setColour(colour);
        cairo_set_line_width(m_cr, 7.0);
        cairo_set_line_cap(m_cr, CAIRO_LINE_CAP_ROUND);
        cairo_stroke(m_cr);
    }

    void labels(const std::vector<HostPaintLabel>& labels, double fontSize, const HostRgb& ink,
                const HostRgb& paper) override
    {
        if (m_cr == nullptr)
            return;
        plainLines();
        for (const HostPaintLabel& l : labels) {
            if (l.moved) {
                cairo_move_to(m_cr, l.anchor.x, l.anchor.y);
                cairo_line_to(m_cr, l.leaderEnd.x, l.leaderEnd.y);
                setColour(ink);
                cairo_set_line_width(m_cr, 0.75);
                cairo_stroke(m_cr);
                cairo_new_sub_path(m_cr);
                cairo_arc(m_cr, l.anchor.x, l.anchor.y, 1.5, 0.0, 2.0 * kPi);
                cairo_fill(m_cr);
            }
            cairo_rectangle(m_cr, l.x, l.y, l.width, l.height);
            cairo_set_source_rgba(m_cr, paper.r / 255.0, paper.g / 255.0, paper.b / 255.0, 0.85);
            cairo_fill_preserve(m_cr);
            setColour(ink);
            cairo_set_line_width(m_cr, 0.5);
            cairo_stroke(m_cr);
            showText(l.text, "DejaVu Sans Mono, monospace", fontSize, l.baseline.x, l.baseline.y, false);
        }
    }
    void legend(const std::vector<HostPaintLegendRow>& rows, const HostRgb& ink) override
    {
        if (m_cr == nullptr)
            return;
        plainLines();
        for (const HostPaintLegendRow& row : rows) {
            cairo_move_to(m_cr, 10.0, row.y - 4.0);
            cairo_line_to(m_cr, 34.0, row.y - 4.0);
            setColour(row.colour);
            cairo_set_line_width(m_cr, 3.0);
            cairo_stroke(m_cr);
            setColour(ink);
            showText(utf8Of(row.layer), "sans-serif", 12.0, 42.0, row.y, false);
        }
    }

    void rect(const HostPaintRect& r) override
    {
        if (m_cr == nullptr)
            return;
        cairo_rectangle(m_cr, r.x, r.y, r.width, r.height);
        if (r.fill) {
            setColour(*r.fill);
            cairo_fill_preserve(m_cr);
        }
        if (r.stroke) {
            plainLines();
            setColour(*r.stroke);
            cairo_set_line_width(m_cr, r.strokeWidth);
            cairo_stroke_preserve(m_cr);
        }
        cairo_new_path(m_cr);
    }
    void pageLine(const HostPaintPoint& a, const HostPaintPoint& b, double width) override
    {
        if (m_cr == nullptr)
            return;
        plainLines();
        cairo_move_to(m_cr, a.x, a.y);
        cairo_line_to(m_cr, b.x, b.y);
        setColour({0, 0, 0});
        cairo_set_line_width(m_cr, width);
        cairo_stroke(m_cr);
    }
    void beginTexts(const std::string&, const std::string& fontFamily, const HostRgb& fill) override
    {
        m_texts.push_back({fontFamily, fill});
    }
    void pageText(const HostPaintPageText& t) override
    {
        if (m_cr == nullptr)
            return;
        const TextGroup group = m_texts.empty() ? TextGroup{"sans-serif", {0, 0, 0}} : m_texts.back();
        setColour(t.fill ? *t.fill : group.fill);
        showText(t.utf8, group.family, t.size, t.at.x, t.at.y, t.centred);
    }
    void endTexts() override
    {
        if (!m_texts.empty())
            m_texts.pop_back();
    }
    void beginArea(const HostPaintRect& clip, const HostPaintPoint& offset) override
    {
        if (m_cr == nullptr)
            return;
        cairo_save(m_cr);
        cairo_rectangle(m_cr, clip.x, clip.y, clip.width, clip.height);
        cairo_clip(m_cr);
        cairo_translate(m_cr, offset.x, offset.y);
    }
    void endArea() override
    {
        if (m_cr != nullptr)
            cairo_restore(m_cr);
    }

    bool finish(std::string& error) override
    {
        if (m_error.empty() && m_surface == nullptr)
            m_error = "the picture has no content";
        if (m_error.empty() && cairo_status(m_cr) != CAIRO_STATUS_SUCCESS)
            m_error = std::string("the picture cannot be drawn (") + cairo_status_to_string(cairo_status(m_cr)) + ")";
        if (m_error.empty()) {
            if (m_format == PictureFormat::kPng) {
                if (cairo_surface_write_to_png_stream(m_surface, writeBytes, this) != CAIRO_STATUS_SUCCESS)
                    m_error = "the PNG cannot be written";
            } else {
                cairo_surface_finish(m_surface);
                if (cairo_surface_status(m_surface) != CAIRO_STATUS_SUCCESS)
                    m_error = "the PDF cannot be written";
            }
        }
        error = m_error;
        return m_error.empty();
    }

    void write(const unsigned char* data, unsigned int length)
    {
        m_write(m_closure, reinterpret_cast<const char*>(data), length);
    }

private:
    struct TextGroup {
        std::string family;
        HostRgb fill;
    };

    void setColour(const HostRgb& c) { cairo_set_source_rgb(m_cr, c.r / 255.0, c.g / 255.0, c.b / 255.0); }
    // The drawing's lines: round ends and corners.
    void strokeDrawn(const HostPaintStroke& stroke)
    {
        setColour(stroke.colour);
        cairo_set_line_width(m_cr, stroke.width);
        cairo_set_line_cap(m_cr, CAIRO_LINE_CAP_ROUND);
        cairo_set_line_join(m_cr, CAIRO_LINE_JOIN_ROUND);
        cairo_stroke(m_cr);
    }
    // The page's own lines: the SVG's defaults, butt ends and mitred corners.
    void plainLines()
    {
        cairo_set_line_cap(m_cr, CAIRO_LINE_CAP_BUTT);
        cairo_set_line_join(m_cr, CAIRO_LINE_JOIN_MITER);
    }

    // One line of text with its baseline's start (or middle) at x, y, in the colour set.
    void showText(const std::string& utf8, const std::string& family, double size, double x, double y, bool centred)
    {
        if (utf8.empty() || !(size > 0.0))
            return;
        if (family != m_family || size != m_size) {
            PangoFontDescription* font = pango_font_description_from_string(family.c_str());
            pango_font_description_set_family(font, family.c_str());
            pango_font_description_set_absolute_size(font, size * PANGO_SCALE);
            pango_layout_set_font_description(m_layout, font);
            pango_font_description_free(font);
            m_family = family;
            m_size = size;
        }
        // Glyphs laid out as the SVG renderer lays them out: a raster's in the text's own space
        // (their outlines then filled through its transform), a PDF's at the transform in force.
        if (m_format == PictureFormat::kPdf)
            pango_cairo_update_layout(m_cr, m_layout);
        pango_layout_set_text(m_layout, utf8.data(), int(utf8.size()));
        PangoLayoutLine* first = pango_layout_get_line_readonly(m_layout, 0);
        if (first == nullptr)
            return;
        if (centred) {
            PangoRectangle logical;
            pango_layout_line_get_extents(first, nullptr, &logical);
            x -= logical.width / double(PANGO_SCALE) / 2.0;
        }
        cairo_move_to(m_cr, x, y);
        // A PDF keeps its text as text in an embedded font.
        if (m_format == PictureFormat::kPng) {
            pango_cairo_layout_line_path(m_cr, first);
            cairo_fill(m_cr);
        } else {
            pango_cairo_show_layout_line(m_cr, first);
            cairo_new_path(m_cr);
        }
    }

    // SVG's elliptical arc from `from` to the piece's end, through its centre form.
    void arcTo(const HostPaintPoint& from, const HostPaintArcPiece& piece)
    {
        const HostPaintPoint& to = piece.end;
        if (from.x == to.x && from.y == to.y)
            return;
        double rx = std::fabs(piece.rx), ry = std::fabs(piece.ry);
        if (!(rx > 0.0) || !(ry > 0.0)) {
            cairo_line_to(m_cr, to.x, to.y);
            return;
        }
        const double phi = piece.angleDegrees * kPi / 180.0, cp = std::cos(phi), sp = std::sin(phi);
        const double dx = (from.x - to.x) / 2.0, dy = (from.y - to.y) / 2.0;
        const double x1 = cp * dx + sp * dy, y1 = -sp * dx + cp * dy;
        const double lambda = x1 * x1 / (rx * rx) + y1 * y1 / (ry * ry);
        if (lambda > 1.0) {
            rx *= std::sqrt(lambda);
            ry *= std::sqrt(lambda);
        }
        const double num = rx * rx * ry * ry - rx * rx * y1 * y1 - ry * ry * x1 * x1;
        const double den = rx * rx * y1 * y1 + ry * ry * x1 * x1;
        double k = den > 0.0 ? std::sqrt(std::max(0.0, num / den)) : 0.0;
        if (!piece.positive) // never the large arc: the centre lies on the side the sweep turns to
            k = -k;
        const double cxp = k * rx * y1 / ry, cyp = -k * ry * x1 / rx;
        const double cx = cp * cxp - sp * cyp + (from.x + to.x) / 2.0;
        const double cy = sp * cxp + cp * cyp + (from.y + to.y) / 2.0;
        const double t1 = std::atan2((y1 - cyp) / ry, (x1 - cxp) / rx);
        double dt = std::atan2((-y1 - cyp) / ry, (-x1 - cxp) / rx) - t1;
        if (piece.positive && dt < 0.0)
            dt += 2.0 * kPi;
        else if (!piece.positive && dt > 0.0)
            dt -= 2.0 * kPi;
        cairo_save(m_cr);
        cairo_translate(m_cr, cx, cy);
        cairo_rotate(m_cr, phi);
        cairo_scale(m_cr, rx, ry);
        if (piece.positive)
            cairo_arc(m_cr, 0.0, 0.0, 1.0, t1, t1 + dt);
        else
            cairo_arc_negative(m_cr, 0.0, 0.0, 1.0, t1, t1 + dt);
        cairo_restore(m_cr);
    }

    PictureFormat m_format;
    DucthostWritePictureFn m_write;
    void* m_closure;
    cairo_surface_t* m_surface = nullptr;
    cairo_t* m_cr = nullptr;
    PangoLayout* m_layout = nullptr;
    std::string m_family;
    double m_size = 0.0;
    std::vector<TextGroup> m_texts;
    std::string m_error;
};

cairo_status_t writeBytes(void* closure, const unsigned char* data, unsigned int length)
{
    static_cast<CairoPicture*>(closure)->write(data, length);
    return CAIRO_STATUS_SUCCESS;
}

} // namespace

extern "C" __attribute__((visibility("default"))) DucthostPicture*
ducthostOpenPicture(PictureFormat format, DucthostWritePictureFn write, void* writeClosure, std::string& error)
{
    try {
        return new CairoPicture(format, write, writeClosure);
    } catch (const std::exception& e) {
        error = std::string("the picture cannot be made (") + e.what() + ")";
        return nullptr;
    }
}

// The program calls the entry point through this type: a mismatch stops the build here.
[[maybe_unused]] static constexpr DucthostOpenPictureFn kEntryType = &ducthostOpenPicture;
