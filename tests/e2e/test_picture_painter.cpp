// One layout, two painters: the PNG and PDF `render` paints straight from the recordings are the
// picture an SVG renderer (librsvg) draws from the SVG `render` writes of the same drawing, up to
// the antialiasing of glyph edges. PDFs are compared as poppler's pdftoppm rasterises them.
#include <gtest/gtest.h>

#include <cairo-pdf.h>
#include <cairo.h>
#include <librsvg/rsvg.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "ducthost_run.h"
#include "scratch_folder.h"

namespace {

using Surface = std::unique_ptr<cairo_surface_t, void (*)(cairo_surface_t*)>;

Surface readPng(const std::string& path)
{
    return Surface(cairo_image_surface_create_from_png(path.c_str()), cairo_surface_destroy);
}

cairo_status_t appendBytes(void* closure, const unsigned char* data, unsigned int length)
{
    static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
    return CAIRO_STATUS_SUCCESS;
}

// The SVG as an SVG renderer draws it: PNG at its pixel size, PDF at 96 pixels to the inch.
void drawWithSvgRenderer(const std::string& svgPath, const std::string& out, bool pdf)
{
    GError* error = nullptr;
    RsvgHandle* handle = rsvg_handle_new_from_file(svgPath.c_str(), &error);
    ASSERT_NE(handle, nullptr) << (error != nullptr ? error->message : "");
    rsvg_handle_set_dpi(handle, 96.0);
    gdouble width = 0.0, height = 0.0;
    ASSERT_TRUE(rsvg_handle_get_intrinsic_size_in_pixels(handle, &width, &height));
    std::string pdfBytes;
    Surface surface(pdf ? cairo_pdf_surface_create_for_stream(appendBytes, &pdfBytes, width * 0.75, height * 0.75)
                        : cairo_image_surface_create(CAIRO_FORMAT_ARGB32, int(width + 0.5), int(height + 0.5)),
                    cairo_surface_destroy);
    cairo_t* cr = cairo_create(surface.get());
    if (pdf)
        cairo_scale(cr, 0.75, 0.75);
    const RsvgRectangle viewport{0.0, 0.0, width, height};
    EXPECT_TRUE(rsvg_handle_render_document(handle, cr, &viewport, &error)) << (error != nullptr ? error->message : "");
    cairo_destroy(cr);
    g_object_unref(handle);
    if (pdf) {
        cairo_surface_finish(surface.get());
        FILE* file = std::fopen(out.c_str(), "wb");
        ASSERT_NE(file, nullptr);
        std::fwrite(pdfBytes.data(), 1, pdfBytes.size(), file);
        std::fclose(file);
    } else {
        ASSERT_EQ(cairo_surface_write_to_png(surface.get(), out.c_str()), CAIRO_STATUS_SUCCESS);
    }
}

// A PDF's page as poppler draws it at 96 pixels to the inch.
std::string rasterisedPdf(const std::string& pdf)
{
    const std::string stem = pdf.substr(0, pdf.size() - 4) + "-page";
    const ProcessResult r = runProcess("pdftoppm", {"-r", "96", "-png", "-singlefile", pdf, stem});
    EXPECT_EQ(r.exitCode, 0) << "pdftoppm (poppler-utils, installed by the project's run script): " << r.err;
    return stem + ".png";
}

struct Difference {
    bool sameSize = false;
    double overShare = 0.0; // of the pixels, those where a channel differs by more than kGlyphEdge
    double mean = 0.0;      // the largest channel difference, over all pixels
};
constexpr int kGlyphEdge = 48;

Difference compare(const std::string& pngA, const std::string& pngB)
{
    const Surface a = readPng(pngA), b = readPng(pngB);
    Difference d;
    if (cairo_surface_status(a.get()) != CAIRO_STATUS_SUCCESS || cairo_surface_status(b.get()) != CAIRO_STATUS_SUCCESS)
        return d;
    const int w = cairo_image_surface_get_width(a.get()), h = cairo_image_surface_get_height(a.get());
    d.sameSize = w == cairo_image_surface_get_width(b.get()) && h == cairo_image_surface_get_height(b.get());
    if (!d.sameSize || w == 0 || h == 0)
        return d;
    const unsigned char* pa = cairo_image_surface_get_data(a.get());
    const unsigned char* pb = cairo_image_surface_get_data(b.get());
    const int sa = cairo_image_surface_get_stride(a.get()), sb = cairo_image_surface_get_stride(b.get());
    std::int64_t over = 0, sum = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            int most = 0;
            for (int c = 0; c < 4; ++c)
                most = std::max(most, std::abs(int(pa[y * sa + 4 * x + c]) - int(pb[y * sb + 4 * x + c])));
            sum += most;
            over += most > kGlyphEdge ? 1 : 0;
        }
    d.overShare = double(over) / (double(w) * h);
    d.mean = double(sum) / (double(w) * h);
    return d;
}

TEST(PicturePainter, PngAndPdfAreThePictureOfTheSvg)
{
    const ducttest::ScratchFolder scratch("picture-painter");
    const ProcessResult made = runDucthost({"demo", "--out", scratch.path()});
    ASSERT_EQ(made.exitCode, 0) << made.err;
    const std::string drawing = scratch / "demo.drw";
    const struct {
        const char* name;
        std::vector<std::string> args;
        bool pdf; // also compared as a PDF
    } cases[] = {
        {"top", {"--view", "top", "--labels", "--legend"}, false},
        {"iso", {"--view", "iso", "--labels", "--legend"}, true}, // slanted and turned texts
        {"right", {"--view", "right", "--size", "600"}, false},   // texts and arcs seen edge-on
        {"front-dark", {"--view", "front", "--background", "dark", "--labels", "--legend"}, false},
        {"sheet", {"--sheet", "A3", "--landscape", "--scale", "1:48", "--labels"}, true}, // clipped, in millimetres
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto render = [&](const std::string& ext) {
            std::vector<std::string> args = {"render", drawing, "-o", scratch / (std::string(c.name) + ext)};
            args.insert(args.end(), c.args.begin(), c.args.end());
            const ProcessResult r = runDucthost(args);
            EXPECT_EQ(r.exitCode, 0) << r.err;
            EXPECT_EQ(r.err, "");
            return args[3];
        };
        const std::string svg = render(".svg");
        const std::string reference = scratch / (std::string(c.name) + "-svg.png");
        drawWithSvgRenderer(svg, reference, false);
        const Difference png = compare(reference, render(".png"));
        EXPECT_TRUE(png.sameSize);
        EXPECT_LE(png.overShare, 2e-5) << "pixels off by more than glyph edges";
        EXPECT_LT(png.mean, 0.05);
        if (!c.pdf)
            continue;
        const std::string referencePdf = scratch / (std::string(c.name) + "-svg.pdf");
        drawWithSvgRenderer(svg, referencePdf, true);
        const Difference pdf = compare(rasterisedPdf(referencePdf), rasterisedPdf(render(".pdf")));
        EXPECT_TRUE(pdf.sameSize);
        EXPECT_LE(pdf.overShare, 2e-5) << "pixels off by more than glyph edges";
        EXPECT_LT(pdf.mean, 0.05);
    }
}

} // namespace
