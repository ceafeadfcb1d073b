// The picture module: SVG to PNG or PDF with librsvg rendering onto a cairo image or PDF
// surface, written to memory. The program maps it the first time it makes a picture.
#include <cairo-pdf.h>
#include <cairo.h>
#include <librsvg/rsvg.h>

#include <memory>

#include "picturemodule.h"

namespace {

cairo_status_t appendBytes(void* closure, const unsigned char* data, unsigned int length)
{
    static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
    return CAIRO_STATUS_SUCCESS;
}

struct SurfaceRelease {
    void operator()(cairo_surface_t* s) const { cairo_surface_destroy(s); }
};
struct ContextRelease {
    void operator()(cairo_t* c) const { cairo_destroy(c); }
};

std::string takeMessage(GError*& error)
{
    const std::string why = error != nullptr ? error->message : "unknown error";
    g_clear_error(&error);
    return why;
}

bool renderSvg(const std::string& svg, PictureFormat format, std::string& bytes, std::string& error)
{
    GError* gerror = nullptr;
    RsvgHandle* handle = rsvg_handle_new_from_data(reinterpret_cast<const guint8*>(svg.data()), svg.size(), &gerror);
    if (handle == nullptr) {
        error = "the picture cannot be rendered (" + takeMessage(gerror) + ")";
        return false;
    }
    const std::unique_ptr<RsvgHandle, void (*)(gpointer)> handleGuard(handle, g_object_unref);
    // Sizes in millimetres or inches (a sheet's) at the 96 pixels to the inch of everything else.
    rsvg_handle_set_dpi(handle, 96.0);
    gdouble width = 0.0, height = 0.0;
    if (!rsvg_handle_get_intrinsic_size_in_pixels(handle, &width, &height) || !(width >= 1.0) || !(height >= 1.0)) {
        error = "the picture has no size";
        return false;
    }

    std::unique_ptr<cairo_surface_t, SurfaceRelease> surface(
        format == PictureFormat::kPng
            ? cairo_image_surface_create(CAIRO_FORMAT_ARGB32, int(width + 0.5), int(height + 0.5))
            : cairo_pdf_surface_create_for_stream(appendBytes, &bytes, width * 0.75, height * 0.75));
    if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS) {
        error = std::string("no surface for the picture (") + cairo_status_to_string(cairo_surface_status(surface.get())) + ")";
        return false;
    }
    {
        std::unique_ptr<cairo_t, ContextRelease> cr(cairo_create(surface.get()));
        if (format == PictureFormat::kPdf)
            cairo_scale(cr.get(), 0.75, 0.75);   // pixels at 96 per inch onto points at 72
        const RsvgRectangle viewport{0.0, 0.0, width, height};
        if (!rsvg_handle_render_document(handle, cr.get(), &viewport, &gerror)) {
            error = "the picture cannot be rendered (" + takeMessage(gerror) + ")";
            return false;
        }
    }
    if (format == PictureFormat::kPng) {
        if (cairo_surface_write_to_png_stream(surface.get(), appendBytes, &bytes) != CAIRO_STATUS_SUCCESS) {
            error = "the PNG cannot be written";
            return false;
        }
    } else {
        cairo_surface_finish(surface.get());
        if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS) {
            error = "the PDF cannot be written";
            return false;
        }
    }
    return true;
}

} // namespace

extern "C" __attribute__((visibility("default"))) bool ducthostRenderSvg(const std::string& svg, PictureFormat format,
                                                                        std::string& bytes, std::string& error)
{
    try {
        return renderSvg(svg, format, bytes, error);
    } catch (const std::exception& e) {
        error = std::string("the picture cannot be rendered (") + e.what() + ")";
        return false;
    }
}

// The program calls the entry point through this type: a mismatch stops the build here.
[[maybe_unused]] static constexpr DucthostRenderSvgFn kEntryType = &ducthostRenderSvg;
