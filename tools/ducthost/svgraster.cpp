// SVG to PNG or PDF with librsvg rendering onto a cairo image or PDF surface, written to memory.
#include "svgraster.h"

#include <cairo-pdf.h>
#include <cairo.h>
#include <librsvg/rsvg.h>

#include <memory>

#include "commands.h"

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

} // namespace

std::string renderSvgAs(const std::string& svg, PictureFormat format, const std::string& target)
{
    GError* error = nullptr;
    RsvgHandle* handle = rsvg_handle_new_from_data(reinterpret_cast<const guint8*>(svg.data()), svg.size(), &error);
    if (handle == nullptr) {
        const std::string why = error != nullptr ? error->message : "unknown error";
        g_clear_error(&error);
        throw UserError{target + ": the picture cannot be rendered (" + why + ")"};
    }
    const std::unique_ptr<RsvgHandle, void (*)(gpointer)> handleGuard(handle, g_object_unref);
    gdouble width = 0.0, height = 0.0;
    if (!rsvg_handle_get_intrinsic_size_in_pixels(handle, &width, &height) || !(width >= 1.0) || !(height >= 1.0))
        throw UserError{target + ": the picture has no size"};

    std::string bytes;
    std::unique_ptr<cairo_surface_t, SurfaceRelease> surface(
        format == PictureFormat::kPng
            ? cairo_image_surface_create(CAIRO_FORMAT_ARGB32, int(width + 0.5), int(height + 0.5))
            : cairo_pdf_surface_create_for_stream(appendBytes, &bytes, width * 0.75, height * 0.75));
    if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS)
        throw UserError{target + ": no surface for the picture (" + cairo_status_to_string(cairo_surface_status(surface.get())) + ")"};
    {
        std::unique_ptr<cairo_t, ContextRelease> cr(cairo_create(surface.get()));
        if (format == PictureFormat::kPdf)
            cairo_scale(cr.get(), 0.75, 0.75);   // pixels at 96 per inch onto points at 72
        const RsvgRectangle viewport{0.0, 0.0, width, height};
        if (!rsvg_handle_render_document(handle, cr.get(), &viewport, &error)) {
            const std::string why = error != nullptr ? error->message : "unknown error";
            g_clear_error(&error);
            throw UserError{target + ": the picture cannot be rendered (" + why + ")"};
        }
    }
    if (format == PictureFormat::kPng) {
        if (cairo_surface_write_to_png_stream(surface.get(), appendBytes, &bytes) != CAIRO_STATUS_SUCCESS)
            throw UserError{target + ": the PNG cannot be written"};
    } else {
        cairo_surface_finish(surface.get());
        if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS)
            throw UserError{target + ": the PDF cannot be written"};
    }
    return bytes;
}
