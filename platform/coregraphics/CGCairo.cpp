#include "platform/coregraphics/CGCairo.h"

#include "platform/coregraphics/CGContextPrivate.h"
#include "platform/coregraphics/PixelFormat.h"

#include <cstring>

void CGContextDrawWithCairo(const CGContextRef& ctx, const std::function<void(cairo_t*)>& fn) {
    if (!ctx || !ctx->valid() || !fn) return;
    cairo_t* cr = ctx->cr();
    ctx->beginDraw();
    // fn draws shapes of its own; the caller's current path comes back afterwards.
    cairo_path_t* path = cairo_copy_path(cr);
    cairo_new_path(cr);
    cairo_save(cr);
    ctx->applyCompositing();
    const CGColor& fill = ctx->state().fill;
    cairo_set_source_rgba(cr, fill.red(), fill.green(), fill.blue(), fill.alpha() * ctx->state().alpha);
    fn(cr);
    cairo_restore(cr);
    cairo_new_path(cr);
    if (path->status == CAIRO_STATUS_SUCCESS) cairo_append_path(cr, path);
    cairo_path_destroy(path);
    ctx->endDraw();
}

cairo_t* CGContextGetCairo(const CGContextRef& ctx) { return ctx && ctx->valid() ? ctx->cr() : nullptr; }

cairo_surface_t* CGImageCreateCairoSurface(const CGImageRef& image) { return cg::wrapImage(image); }

CGImageRef CGImageCreateWithCairoSurface(cairo_surface_t* surface) {
    if (!surface || cairo_surface_get_type(surface) != CAIRO_SURFACE_TYPE_IMAGE) return nullptr;
    cairo_format_t format = cairo_image_surface_get_format(surface);
    if (format != CAIRO_FORMAT_ARGB32 && format != CAIRO_FORMAT_RGB24) return nullptr;
    cairo_surface_flush(surface);
    int w = cairo_image_surface_get_width(surface), h = cairo_image_surface_get_height(surface);
    if (w <= 0 || h <= 0) return nullptr;
    size_t stride = size_t(cairo_image_surface_get_stride(surface));
    const uint8_t* base = cairo_image_surface_get_data(surface);
    if (!base) return nullptr;
    std::vector<uint32_t> words(size_t(w) * size_t(h));
    for (int y = 0; y < h; ++y) std::memcpy(&words[size_t(y) * size_t(w)], base + size_t(y) * stride, size_t(w) * 4);
    bool opaque = format == CAIRO_FORMAT_RGB24;
    if (opaque) {
        for (uint32_t& word : words) word |= 0xFF000000u;
    }
    return cg::makeImage(size_t(w), size_t(h), std::move(words),
                         opaque ? kCGImageAlphaNoneSkipFirst | kCGBitmapByteOrder32Little
                                : kCGImageAlphaPremultipliedFirst | kCGBitmapByteOrder32Little);
}

void CGPathApplyToCairo(const CGPath& path, cairo_t* cr) {
    if (cr) cg::appendPath(cr, path);
}

void CGPathApplyToCairo(const CGPathRef& path, cairo_t* cr) {
    if (path) CGPathApplyToCairo(*path, cr);
}

cairo_operator_t CGBlendModeToCairo(CGBlendMode mode) { return cg::cairoOperator(mode); }

cairo_filter_t CGInterpolationQualityToCairo(CGInterpolationQuality quality) { return cg::cairoFilter(quality); }
