// The picture module: SVG to PNG or PDF with librsvg rendering onto a cairo image or PDF
// surface, written as it is made. The program maps it the first time it makes a picture.
#include <cairo-pdf.h>
#include <cairo.h>
#include <librsvg/rsvg.h>

#include <memory>

#include "picturemodule.h"

namespace {

struct PictureWriter {
    DucthostWritePictureFn write;
    void* closure;
};

cairo_status_t writeBytes(void* closure, const unsigned char* data, unsigned int length)
{
    const PictureWriter& writer = *static_cast<const PictureWriter*>(closure);
    writer.write(writer.closure, reinterpret_cast<const char*>(data), length);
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

using HandleHolder = std::unique_ptr<RsvgHandle, void (*)(gpointer)>;

bool readPart(const std::string& svg, HandleHolder& handle, std::string& error)
{
    GError* gerror = nullptr;
    handle.reset(rsvg_handle_new_from_data(reinterpret_cast<const guint8*>(svg.data()), svg.size(), &gerror));
    if (handle == nullptr) {
        error = "the picture cannot be rendered (" + takeMessage(gerror) + ")";
        return false;
    }
    // Sizes in millimetres or inches (a sheet's) at the 96 pixels to the inch of everything else.
    rsvg_handle_set_dpi(handle.get(), 96.0);
    return true;
}

bool renderSvgParts(PictureFormat format, DucthostNextSvgPartFn next, void* nextClosure, const PictureWriter& writer,
                    std::string& error)
{
    std::string part;
    if (!next(nextClosure, part)) {
        error = "the picture has no content";
        return false;
    }
    HandleHolder handle(nullptr, g_object_unref);
    if (!readPart(part, handle, error))
        return false;
    gdouble width = 0.0, height = 0.0;
    if (!rsvg_handle_get_intrinsic_size_in_pixels(handle.get(), &width, &height) || !(width >= 1.0) ||
        !(height >= 1.0)) {
        error = "the picture has no size";
        return false;
    }

    std::unique_ptr<cairo_surface_t, SurfaceRelease> surface(
        format == PictureFormat::kPng
            ? cairo_image_surface_create(CAIRO_FORMAT_ARGB32, int(width + 0.5), int(height + 0.5))
            : cairo_pdf_surface_create_for_stream(writeBytes, const_cast<PictureWriter*>(&writer), width * 0.75,
                                                  height * 0.75));
    if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS) {
        error = std::string("no surface for the picture (") +
                cairo_status_to_string(cairo_surface_status(surface.get())) + ")";
        return false;
    }
    {
        std::unique_ptr<cairo_t, ContextRelease> cr(cairo_create(surface.get()));
        if (format == PictureFormat::kPdf)
            cairo_scale(cr.get(), 0.75, 0.75); // pixels at 96 per inch onto points at 72
        const RsvgRectangle viewport{0.0, 0.0, width, height};
        // Each part is read, drawn and let go before the next is read.
        do {
            if (handle == nullptr && !readPart(part, handle, error))
                return false;
            GError* gerror = nullptr;
            if (!rsvg_handle_render_document(handle.get(), cr.get(), &viewport, &gerror)) {
                error = "the picture cannot be rendered (" + takeMessage(gerror) + ")";
                return false;
            }
            handle.reset();
        } while (next(nextClosure, part));
    }
    if (format == PictureFormat::kPng) {
        if (cairo_surface_write_to_png_stream(surface.get(), writeBytes, const_cast<PictureWriter*>(&writer)) !=
            CAIRO_STATUS_SUCCESS) {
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

extern "C" __attribute__((visibility("default"))) bool
ducthostRenderSvgParts(PictureFormat format, DucthostNextSvgPartFn next, void* nextClosure,
                       DucthostWritePictureFn write, void* writeClosure, std::string& error)
{
    try {
        return renderSvgParts(format, next, nextClosure, PictureWriter{write, writeClosure}, error);
    } catch (const std::exception& e) {
        error = std::string("the picture cannot be rendered (") + e.what() + ")";
        return false;
    }
}

// The program calls the entry point through this type: a mismatch stops the build here.
[[maybe_unused]] static constexpr DucthostRenderSvgFn kEntryType = &ducthostRenderSvgParts;
