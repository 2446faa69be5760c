/*
 * Turns SVG bytes into a bitmap or a natural size with librsvg. Both entry points parse the data
 * anew through a short-lived Handle and give up when it comes out empty. Rendering draws into a
 * cairo image surface, recolours it in place if a tint is given, and makes the returned image from
 * that surface.
 */
#include "platform/coregraphics/CGSVG.h"

#include "platform/coregraphics/CGCairo.h"
#include "platform/coregraphics/ImageCodecs.h"

#include <librsvg/rsvg.h>

namespace {

/// Owns a parsed document; empty when the bytes do not parse.
class Handle {
public:
    explicit Handle(std::span<const uint8_t> data) {
        if (data.empty()) return;
        GError* error = nullptr;
        m_handle = rsvg_handle_new_from_data(data.data(), data.size(), &error);
        if (error) g_error_free(error);
        // Set before any measuring or drawing, because physical units are resolved with it: a
        // width of 1in becomes 96 pixels.
        if (m_handle) rsvg_handle_set_dpi(m_handle, 96);
    }
    ~Handle() {
        if (m_handle) g_object_unref(m_handle);
    }
    // A copy would unref the same RsvgHandle twice.
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;
    RsvgHandle* get() const { return m_handle; }

private:
    RsvgHandle* m_handle = nullptr;
};

} // namespace

CGImageRef CGSVGCreateImage(std::span<const uint8_t> data, size_t width, size_t height, const CGColorRef& tint) {
    if (!cg::sizeAcceptable(width, height)) return nullptr;
    Handle handle(data);
    if (!handle.get()) return nullptr;
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, int(width), int(height));
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(surface);
        return nullptr;
    }
    cairo_t* cr = cairo_create(surface);
    RsvgRectangle viewport{0, 0, double(width), double(height)};
    GError* error = nullptr;
    bool ok = rsvg_handle_render_document(handle.get(), cr, &viewport, &error);
    if (error) g_error_free(error);
    if (ok && tint) {
        // IN replaces the colour and multiplies the tint's alpha by the alpha already drawn: a 0.5
        // tint over 0.5 coverage leaves 0.25, and unpainted pixels stay transparent.
        cairo_set_operator(cr, CAIRO_OPERATOR_IN);
        cairo_set_source_rgba(cr, tint->red(), tint->green(), tint->blue(), tint->alpha());
        cairo_paint(cr);
    }
    cairo_destroy(cr);
    CGImageRef image = ok ? CGImageCreateWithCairoSurface(surface) : nullptr;
    cairo_surface_destroy(surface);
    return image;
}

std::optional<CGSize> CGSVGGetIntrinsicSize(std::span<const uint8_t> data) {
    Handle handle(data);
    if (!handle.get()) return std::nullopt;
    double w = 0, h = 0;
    // This fails for percentage sizes, so a width and height of 100% with a viewBox of 0 0 24 24
    // fall through to 24 × 24.
    if (rsvg_handle_get_intrinsic_size_in_pixels(handle.get(), &w, &h) && w > 0 && h > 0) return CGSize{w, h};
    gboolean hasW = false, hasH = false, hasViewBox = false;
    RsvgLength lw, lh;
    RsvgRectangle viewBox{};
    rsvg_handle_get_intrinsic_dimensions(handle.get(), &hasW, &lw, &hasH, &lh, &hasViewBox, &viewBox);
    if (hasViewBox && viewBox.width > 0 && viewBox.height > 0) return CGSize{viewBox.width, viewBox.height};
    return std::nullopt;
}
