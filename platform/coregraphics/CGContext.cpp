/*
 * Implements a CoreGraphics-style bitmap context on top of Cairo, with the pixel memory as the
 * authoritative copy of the picture. Painting calls go through draw(), which brings the Cairo
 * surface up to date from memory, runs one step and writes the result back. Settings live in two
 * places: colours, alpha, blend mode, interpolation and antialiasing sit in the context's own
 * state, while CTM, clip and line style sit in Cairo, so saving and restoring must move both
 * together. The current path is Cairo's own; calls that paint a shape of their own set it aside
 * and put it back. Geometry is given in a y-up user space that a flip matrix, installed at
 * construction, maps to top-down rows.
 */
#include "platform/coregraphics/CGContextPrivate.h"

#include <algorithm>
#include <cmath>
#include <cstring>

// ---------------------------------------------------------------------------
// The context object.

CGContext::CGContext(uint8_t* data, std::vector<uint8_t> owned, size_t width, size_t height, size_t bytesPerRow,
                     CGBitmapInfo info, const cg::PixelLayout& layout)
    : m_data(data), m_owned(std::move(owned)), m_width(width), m_height(height), m_bytesPerRow(bytesPerRow),
      m_info(info), m_layout(layout) {
    // With no caller memory, the pointer is taken from m_owned, after the vector has reached its
    // final place. Memory passed in by the caller is only pointed at, so it must outlive the
    // context.
    if (!m_data) m_data = m_owned.data();
    int w = static_cast<int>(width), h = static_cast<int>(height);
    // Cairo can work straight on the memory only if the pixel layout is its own and both the row
    // stride and the start address are multiples of 4. A 10-pixel row with 42 bytes per row has 42
    // % 4 = 2, so it takes the separate surface, and pixels are converted around each drawing
    // step.
    m_direct = layout.isNative() && bytesPerRow % 4 == 0 && reinterpret_cast<uintptr_t>(m_data) % 4 == 0;
    if (m_direct) {
        m_surface = cairo_image_surface_create_for_data(m_data, CAIRO_FORMAT_ARGB32, w, h, static_cast<int>(bytesPerRow));
    } else {
        // RGB24 makes Cairo treat the destination as opaque and ignore the fourth byte, which
        // suits a layout without alpha. Cairo picks the stride here, so later code must ask for it
        // instead of using m_bytesPerRow.
        m_surface = cairo_image_surface_create(layout.hasAlpha ? CAIRO_FORMAT_ARGB32 : CAIRO_FORMAT_RGB24, w, h);
    }
    // Cairo reports failure with an error object and not with null, so the status has to be
    // tested. Leaving early means no Cairo context is made for a bad surface.
    if (cairo_surface_status(m_surface) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(m_surface);
        m_surface = nullptr;
        return;
    }
    m_cr = cairo_create(m_surface);
    // The surface is kept on this path; the destructor releases it.
    if (cairo_status(m_cr) != CAIRO_STATUS_SUCCESS) {
        cairo_destroy(m_cr);
        m_cr = nullptr;
        return;
    }
    // CoreGraphics user space is y-up with the origin at the bottom left.
    cairo_matrix_t flip;
    // Maps user y to height - y. With height 100, user y = 0 lands on the bottom edge at device y
    // = 100, and user y = 100 on the top edge at 0, where the first memory row is.
    cairo_matrix_init(&flip, 1, 0, 0, -1, 0, static_cast<double>(height));
    cairo_set_matrix(m_cr, &flip);
}

// The body runs before the members are destroyed, so m_owned is still alive while Cairo lets go of
// a surface that may point into it.
CGContext::~CGContext() {
    if (m_cr) cairo_destroy(m_cr);
    if (m_surface) cairo_surface_destroy(m_surface);
}

// Makes the surface match the memory before a step. In direct mode the two are the same bytes, but
// the caller may have written to them since the last call, so Cairo must be told to drop anything
// it has cached.
void CGContext::beginDraw() {
    if (m_direct) {
        cairo_surface_mark_dirty(m_surface);
        return;
    }
    // Cairo requires a flush before its pixels are touched from outside and a mark-dirty
    // afterwards; the import has to stay between the two.
    cairo_surface_flush(m_surface);
    auto* dst = reinterpret_cast<uint32_t*>(cairo_image_surface_get_data(m_surface));
    // Cairo gives the stride in bytes, while the import counts in 32-bit words.
    size_t stride = static_cast<size_t>(cairo_image_surface_get_stride(m_surface)) / 4;
    cg::importPixels(m_data, m_bytesPerRow, m_layout, dst, stride, m_width, m_height);
    cairo_surface_mark_dirty(m_surface);
}

// Finishes pending Cairo work so that the memory holds the result. In direct mode the flush is
// enough; otherwise the whole surface is converted back into the caller's layout, padding bytes
// being outside the width handed over.
void CGContext::endDraw() {
    cairo_surface_flush(m_surface);
    if (m_direct) return;
    auto* src = reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(m_surface));
    size_t stride = static_cast<size_t>(cairo_image_surface_get_stride(m_surface)) / 4;
    cg::exportPixels(src, stride, m_layout, m_data, m_bytesPerRow, m_width, m_height);
}

// Copies the blend mode and antialiasing from m_state into Cairo. The setters change only m_state,
// so each painting helper has to call this before it paints. m_allowsAntialiasing lies outside
// m_state, so save and restore leave it alone, and when false it overrides the per-state switch.
void CGContext::applyCompositing() {
    cairo_set_operator(m_cr, cg::cairoOperator(m_state.blend));
    cairo_set_antialias(m_cr, m_state.antialias && m_allowsAntialiasing ? CAIRO_ANTIALIAS_DEFAULT : CAIRO_ANTIALIAS_NONE);
}

// Tells whether the operator also changes pixels outside the shape being drawn. With these four, a
// plain Cairo fill would alter everything in the clip, for example wiping the surroundings with
// IN; fillCurrent uses the answer to confine the effect to the path.
bool CGContext::operatorIsUnbounded() const {
    switch (cg::cairoOperator(m_state.blend)) {
    case CAIRO_OPERATOR_IN:
    case CAIRO_OPERATOR_OUT:
    case CAIRO_OPERATOR_DEST_IN:
    case CAIRO_OPERATOR_DEST_ATOP: return true;
    default: return false;
    }
}

CGImageRef CGContext::makeImage() {
    // The memory is the picture: it holds every finished call and whatever
    // the caller wrote into it.
    cairo_surface_flush(m_surface);
    // The words are a fresh, tightly packed copy with a stride of m_width, so later drawing in the
    // context does not alter the image.
    std::vector<uint32_t> words(m_width * m_height);
    cg::importPixels(m_data, m_bytesPerRow, m_layout, words.data(), m_width, m_width, m_height);
    return cg::makeImage(m_width, m_height, std::move(words), m_info);
}

// Pushes both halves of the graphics state. The two stacks must keep the same depth, so Cairo code
// elsewhere has to balance its own cairo_save and cairo_restore calls.
void CGContext::save() {
    m_saved.push_back(m_state);
    cairo_save(m_cr);
}

void CGContext::restore() {
    // An unmatched restore is ignored. Passing it on would put the Cairo context into an error
    // state that it never leaves, and all later drawing would be lost.
    if (m_saved.empty()) return;
    m_state = m_saved.back();
    m_saved.pop_back();
    cairo_restore(m_cr);
}

// ---------------------------------------------------------------------------
// Shared helpers.

namespace cg {

cairo_operator_t cairoOperator(CGBlendMode mode) {
    switch (mode) {
    case kCGBlendModeNormal: return CAIRO_OPERATOR_OVER;
    case kCGBlendModeMultiply: return CAIRO_OPERATOR_MULTIPLY;
    case kCGBlendModeScreen: return CAIRO_OPERATOR_SCREEN;
    case kCGBlendModeOverlay: return CAIRO_OPERATOR_OVERLAY;
    case kCGBlendModeDarken: return CAIRO_OPERATOR_DARKEN;
    case kCGBlendModeLighten: return CAIRO_OPERATOR_LIGHTEN;
    case kCGBlendModeColorDodge: return CAIRO_OPERATOR_COLOR_DODGE;
    case kCGBlendModeColorBurn: return CAIRO_OPERATOR_COLOR_BURN;
    case kCGBlendModeSoftLight: return CAIRO_OPERATOR_SOFT_LIGHT;
    case kCGBlendModeHardLight: return CAIRO_OPERATOR_HARD_LIGHT;
    case kCGBlendModeDifference: return CAIRO_OPERATOR_DIFFERENCE;
    case kCGBlendModeExclusion: return CAIRO_OPERATOR_EXCLUSION;
    case kCGBlendModeHue: return CAIRO_OPERATOR_HSL_HUE;
    case kCGBlendModeSaturation: return CAIRO_OPERATOR_HSL_SATURATION;
    case kCGBlendModeColor: return CAIRO_OPERATOR_HSL_COLOR;
    case kCGBlendModeLuminosity: return CAIRO_OPERATOR_HSL_LUMINOSITY;
    case kCGBlendModeClear: return CAIRO_OPERATOR_CLEAR;
    case kCGBlendModeCopy: return CAIRO_OPERATOR_SOURCE;
    case kCGBlendModeSourceIn: return CAIRO_OPERATOR_IN;
    case kCGBlendModeSourceOut: return CAIRO_OPERATOR_OUT;
    case kCGBlendModeSourceAtop: return CAIRO_OPERATOR_ATOP;
    case kCGBlendModeDestinationOver: return CAIRO_OPERATOR_DEST_OVER;
    case kCGBlendModeDestinationIn: return CAIRO_OPERATOR_DEST_IN;
    case kCGBlendModeDestinationOut: return CAIRO_OPERATOR_DEST_OUT;
    case kCGBlendModeDestinationAtop: return CAIRO_OPERATOR_DEST_ATOP;
    case kCGBlendModeXOR: return CAIRO_OPERATOR_XOR;
    // Cairo has no plus-darker operator, so this mode is drawn as multiply.
    case kCGBlendModePlusDarker: return CAIRO_OPERATOR_MULTIPLY;
    case kCGBlendModePlusLighter: return CAIRO_OPERATOR_ADD;
    }
    // Reached only by a value outside the listed modes, such as an integer cast to the enum; it
    // draws as normal blending.
    return CAIRO_OPERATOR_OVER;
}

cairo_filter_t cairoFilter(CGInterpolationQuality quality) {
    switch (quality) {
    case kCGInterpolationNone: return CAIRO_FILTER_NEAREST;
    case kCGInterpolationLow: return CAIRO_FILTER_BILINEAR;
    case kCGInterpolationHigh: return CAIRO_FILTER_BEST;
    case kCGInterpolationDefault:
    case kCGInterpolationMedium: return CAIRO_FILTER_GOOD;
    }
    return CAIRO_FILTER_GOOD;
}

namespace {
// Only the address matters: Cairo identifies user data by the key's pointer.
const cairo_user_data_key_t kImageKey{};
}

// Presents an image's pixels as a Cairo surface without copying them. Rows are taken as tightly
// packed ARGB32 words, hence the stride of width * 4. Returns null for a null image or when Cairo
// refuses; otherwise the caller owns one reference.
cairo_surface_t* wrapImage(const CGImageRef& image) {
    if (!image) return nullptr;
    // Cairo only reads a source surface, so handing it the shared words is safe.
    auto* words = const_cast<uint32_t*>(image->words());
    cairo_surface_t* s =
        cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(words), CAIRO_FORMAT_ARGB32,
                                            static_cast<int>(image->width()), static_cast<int>(image->height()),
                                            static_cast<int>(image->width() * 4));
    if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(s);
        return nullptr;
    }
    // A heap copy of the shared pointer travels with the surface, so the pixels live until Cairo
    // drops its last reference, even if the caller releases the image first.
    cairo_surface_set_user_data(s, &kImageKey, new CGImageRef(image),
                                [](void* p) { delete static_cast<CGImageRef*>(p); });
    return s;
}

// Adds the elements to Cairo's current path without clearing it. Points are transformed by the CTM
// in force now; Cairo stores them in device space, so later CTM changes do not move them.
void appendPath(cairo_t* cr, const CGPath& path) {
    for (const CGPathElement& e : path.elements()) {
        switch (e.type) {
        case kCGPathElementMoveToPoint: cairo_move_to(cr, e.points[0].x, e.points[0].y); break;
        case kCGPathElementAddLineToPoint: cairo_line_to(cr, e.points[0].x, e.points[0].y); break;
        case kCGPathElementAddQuadCurveToPoint: {
            // Cairo has no quadratic curves, so the curve is raised to an equal cubic whose
            // control points lie two thirds of the way from each end to the quadratic control.
            // Start (0,0), control (3,3) and end (6,0) give cubic controls (2,2) and (4,2). With
            // no current point the curve starts at the control point itself.
            double x0 = e.points[0].x, y0 = e.points[0].y;
            if (cairo_has_current_point(cr)) cairo_get_current_point(cr, &x0, &y0);
            CGPoint c = e.points[0], p = e.points[1];
            cairo_curve_to(cr, x0 + 2.0 / 3.0 * (c.x - x0), y0 + 2.0 / 3.0 * (c.y - y0), p.x + 2.0 / 3.0 * (c.x - p.x),
                           p.y + 2.0 / 3.0 * (c.y - p.y), p.x, p.y);
            break;
        }
        case kCGPathElementAddCurveToPoint:
            cairo_curve_to(cr, e.points[0].x, e.points[0].y, e.points[1].x, e.points[1].y, e.points[2].x,
                           e.points[2].y);
            break;
        case kCGPathElementCloseSubpath: cairo_close_path(cr); break;
        }
    }
}

} // namespace cg

namespace {

/// Runs a drawing step with the memory synchronised around it.
template <class F>
void draw(const CGContextRef& ctx, F&& step) {
    // A null or unusable context makes the drawing call a no-op. A return inside the step leaves
    // only the step, so endDraw still runs.
    if (!ctx || !ctx->valid()) return;
    ctx->beginDraw();
    step(*ctx, ctx->cr());
    ctx->endDraw();
}

/// Runs fn with an empty Cairo path and puts the caller's path back afterwards,
/// for calls that draw a shape of their own.
template <class F>
void withOwnPath(cairo_t* cr, F&& fn) {
    // The copy is in user space and is put back through the CTM in force at the end, so fn must
    // leave the CTM as it found it or the caller's path would shift. Cairo's path is not covered
    // by cairo_save, which is why it needs this separate handling.
    cairo_path_t* saved = cairo_copy_path(cr);
    cairo_new_path(cr);
    fn();
    cairo_new_path(cr);
    // A failed copy carries an error status, and appending it would pass that error to the
    // context. It still has to go through cairo_path_destroy.
    if (saved->status == CAIRO_STATUS_SUCCESS) cairo_append_path(cr, saved);
    cairo_path_destroy(saved);
}

void setSource(CGContext& c, const CGColor& color) {
    cairo_set_source_rgba(c.cr(), color.red(), color.green(), color.blue(), color.alpha() * c.state().alpha);
}

/// Fills Cairo's current path; `preserve` keeps it for a stroke that follows.
void fillCurrent(CGContext& c, cairo_fill_rule_t rule, bool preserve) {
    cairo_t* cr = c.cr();
    c.applyCompositing();
    setSource(c, c.state().fill);
    // Set before the branch because the rule governs clipping as well as filling.
    cairo_set_fill_rule(cr, rule);
    if (c.operatorIsUnbounded()) {
        // For operators that reach outside the shape, the path becomes a temporary clip and the
        // whole clip is painted. The restore brings the old clip back but does not touch the path,
        // so the path must be dropped by hand unless a stroke will need it.
        cairo_save(cr);
        cairo_clip_preserve(cr);
        cairo_paint(cr);
        cairo_restore(cr);
        if (!preserve) cairo_new_path(cr);
    } else if (preserve) {
        cairo_fill_preserve(cr);
    } else {
        cairo_fill(cr);
    }
}

// Strokes the current path with the stroke colour and Cairo's line settings, and uses the path up.
void strokeCurrent(CGContext& c) {
    c.applyCompositing();
    setSource(c, c.state().stroke);
    cairo_stroke(c.cr());
}

/// Paints `pattern` over the clip (or over `clipRect` within it) with the state's alpha.
void paintPattern(CGContext& c, cairo_pattern_t* pattern, const CGRect* clipRect) {
    cairo_t* cr = c.cr();
    withOwnPath(cr, [&] {
        // The save is undone after painting, so neither the temporary clip nor the pattern stays
        // behind in Cairo's state; the context then no longer holds on to an image surface.
        cairo_save(cr);
        if (clipRect) {
            cairo_rectangle(cr, clipRect->origin.x, clipRect->origin.y, clipRect->size.width, clipRect->size.height);
            cairo_clip(cr);
        }
        c.applyCompositing();
        cairo_set_source(cr, pattern);
        cairo_paint_with_alpha(cr, c.state().alpha);
        cairo_restore(cr);
    });
}

/// The user-space pattern matrix that shows the image upright over rect.
cairo_matrix_t imageMatrix(const CGRect& r, const CGImage& image) {
    // A Cairo pattern matrix maps user space to image space, the reverse of placing the image. A
    // 100×50 image in a rect at (10,20) sized 200×100 gives sx = sy = 0.5 and offsets -5 and 60:
    // the rect's top left (10,120) maps to image (0,0) and its bottom right (210,20) to (100,50).
    // The rect must not have zero width or height, since both are divisors.
    double sx = double(image.width()) / r.size.width, sy = double(image.height()) / r.size.height;
    cairo_matrix_t m;
    cairo_matrix_init(&m, sx, 0, 0, -sy, -r.origin.x * sx, (r.origin.y + r.size.height) * sy);
    return m;
}

void drawImage(const CGContextRef& ctx, CGRect rect, const CGImageRef& image, bool tiled) {
    // Negative sizes are turned into positive ones first, and empty rects are dropped, which
    // protects the divisions in imageMatrix.
    rect = CGRectStandardize(rect);
    if (!image || CGRectIsEmpty(rect)) return;
    draw(ctx, [&](CGContext& c, cairo_t*) {
        cairo_surface_t* s = cg::wrapImage(image);
        if (!s) return;
        cairo_pattern_t* p = cairo_pattern_create_for_surface(s);
        // The pattern holds its own reference, so the surface lives until the pattern is gone.
        cairo_surface_destroy(s);
        cairo_matrix_t m = imageMatrix(rect, *image);
        cairo_pattern_set_matrix(p, &m);
        cairo_pattern_set_filter(p, cg::cairoFilter(c.state().interpolation));
        // Padding repeats the border pixels, so a smoothing filter does not blend the image's
        // edges with transparency; the clip to rect stops the padding from showing. When tiled
        // there is no such clip: rect fixes the size and position of one tile, which repeats over
        // the whole clip.
        cairo_pattern_set_extend(p, tiled ? CAIRO_EXTEND_REPEAT : CAIRO_EXTEND_PAD);
        paintPattern(c, p, tiled ? nullptr : &rect);
        cairo_pattern_destroy(p);
    });
}

// Stops carry only their own alpha. The context alpha is applied once, when paintPattern paints.
void addStops(cairo_pattern_t* p, const CGGradient& g) {
    for (const CGGradient::Stop& s : g.stops())
        cairo_pattern_add_color_stop_rgba(p, s.location, s.color.red(), s.color.green(), s.color.blue(),
                                          s.color.alpha());
}

} // namespace

// ---------------------------------------------------------------------------
// Bitmap contexts.

CGContextRef CGBitmapContextCreate(void* data, size_t width, size_t height, size_t bitsPerComponent,
                                   size_t bytesPerRow, const CGColorSpaceRef& space, uint32_t bitmapInfo) {
    // Only 8-bit RGB is accepted, which lets the getters below answer with constants.
    if (!space || space->model() != kCGColorSpaceModelRGB || bitsPerComponent != 8) return nullptr;
    constexpr size_t kMaxSide = 32767; // Cairo's limit for image surfaces
    if (width == 0 || height == 0 || width > kMaxSide || height > kMaxSide) return nullptr;
    cg::PixelLayout layout;
    // Cairo blends premultiplied pixels, so layouts that are not premultiplied are refused.
    if (!cg::layoutForBitmapInfo(bitmapInfo, &layout) || !layout.premultiplied) return nullptr;
    // Zero asks for tightly packed rows. For a width of 10 that is 40 bytes; an explicit 39 is
    // refused, while 48 is accepted with 8 bytes of padding.
    if (bytesPerRow == 0) bytesPerRow = width * 4;
    if (bytesPerRow < width * 4) return nullptr;
    std::vector<uint8_t> owned;
    // Memory made here starts with all bytes zero. Caller memory keeps its contents, so drawing
    // goes on top of what is already there.
    if (!data) owned.assign(bytesPerRow * height, 0);
    auto ctx = std::make_shared<CGContext>(static_cast<uint8_t*>(data), std::move(owned), width, height, bytesPerRow,
                                           bitmapInfo, layout);
    if (!ctx->valid()) return nullptr;
    return ctx;
}

CGImageRef CGBitmapContextCreateImage(const CGContextRef& ctx) {
    return ctx && ctx->valid() ? ctx->makeImage() : nullptr;
}

void* CGBitmapContextGetData(const CGContextRef& ctx) { return ctx ? ctx->data() : nullptr; }
size_t CGBitmapContextGetWidth(const CGContextRef& ctx) { return ctx ? ctx->width() : 0; }
size_t CGBitmapContextGetHeight(const CGContextRef& ctx) { return ctx ? ctx->height() : 0; }
size_t CGBitmapContextGetBytesPerRow(const CGContextRef& ctx) { return ctx ? ctx->bytesPerRow() : 0; }
size_t CGBitmapContextGetBitsPerComponent(const CGContextRef& ctx) { return ctx ? 8 : 0; }
size_t CGBitmapContextGetBitsPerPixel(const CGContextRef& ctx) { return ctx ? 32 : 0; }
CGImageAlphaInfo CGBitmapContextGetAlphaInfo(const CGContextRef& ctx) {
    return ctx ? CGImageAlphaInfo(ctx->bitmapInfo() & kCGBitmapAlphaInfoMask) : kCGImageAlphaNone;
}
CGBitmapInfo CGBitmapContextGetBitmapInfo(const CGContextRef& ctx) { return ctx ? ctx->bitmapInfo() : 0; }
// The space passed at creation is not kept; only RGB gets through, so device RGB is always the
// answer.
CGColorSpaceRef CGBitmapContextGetColorSpace(const CGContextRef& ctx) {
    return ctx ? CGColorSpaceCreateDeviceRGB() : nullptr;
}

// ---------------------------------------------------------------------------
// Graphics state.

void CGContextSaveGState(const CGContextRef& ctx) {
    if (ctx && ctx->valid()) ctx->save();
}

void CGContextRestoreGState(const CGContextRef& ctx) {
    if (ctx && ctx->valid()) ctx->restore();
}

// Affects only what is added afterwards: points already in the current path stay where they are,
// and the new translation is applied before the existing CTM.
void CGContextTranslateCTM(const CGContextRef& ctx, CGFloat tx, CGFloat ty) {
    if (ctx && ctx->valid()) cairo_translate(ctx->cr(), tx, ty);
}

void CGContextScaleCTM(const CGContextRef& ctx, CGFloat sx, CGFloat sy) {
    // A zero factor would make the matrix impossible to invert, and Cairo would enter a lasting
    // error state, so the call is ignored.
    if (ctx && ctx->valid() && sx != 0 && sy != 0) cairo_scale(ctx->cr(), sx, sy);
}

void CGContextRotateCTM(const CGContextRef& ctx, CGFloat angle) {
    if (ctx && ctx->valid()) cairo_rotate(ctx->cr(), angle);
}

void CGContextConcatCTM(const CGContextRef& ctx, const CGAffineTransform& t) {
    // A zero determinant means the transform flattens the plane; it is skipped for the same reason
    // as a zero scale.
    if (!ctx || !ctx->valid() || t.a * t.d - t.b * t.c == 0) return;
    cairo_matrix_t m;
    cairo_matrix_init(&m, t.a, t.b, t.c, t.d, t.tx, t.ty);
    cairo_transform(ctx->cr(), &m);
}

CGAffineTransform CGContextGetCTM(const CGContextRef& ctx) {
    if (!ctx || !ctx->valid()) return CGAffineTransformIdentity;
    cairo_matrix_t m;
    cairo_get_matrix(ctx->cr(), &m);
    double h = static_cast<double>(ctx->height());
    // Takes the construction-time flip back out, so callers see a y-up matrix. A new context of
    // height 100 holds (1, 0, 0, -1, 0, 100) in Cairo and reports the identity; after a
    // translation by (10,20) Cairo's y0 is 80 and the reported ty is 100 - 80 = 20.
    return {m.xx, -m.yx, m.xy, -m.yy, m.x0, h - m.y0};
}

void CGContextSetFillColorWithColor(const CGContextRef& ctx, const CGColorRef& color) {
    // The colour is copied into the state, and null stands for fully transparent. Nothing reaches
    // Cairo until the next paint, so a null check on the context is enough here.
    if (ctx) ctx->state().fill = color ? *color : CGColor(0, 0, 0, 0);
}

void CGContextSetStrokeColorWithColor(const CGContextRef& ctx, const CGColorRef& color) {
    if (ctx) ctx->state().stroke = color ? *color : CGColor(0, 0, 0, 0);
}

void CGContextSetRGBFillColor(const CGContextRef& ctx, CGFloat r, CGFloat g, CGFloat b, CGFloat a) {
    if (ctx) ctx->state().fill = CGColor(r, g, b, a);
}

void CGContextSetRGBStrokeColor(const CGContextRef& ctx, CGFloat r, CGFloat g, CGFloat b, CGFloat a) {
    if (ctx) ctx->state().stroke = CGColor(r, g, b, a);
}

void CGContextSetGrayFillColor(const CGContextRef& ctx, CGFloat gray, CGFloat a) {
    // Repeating the grey level in all three channels lets drawing treat the colour as RGB, while
    // the monochrome model still marks it as grey for callers that read it back.
    if (ctx) ctx->state().fill = CGColor(gray, gray, gray, a, kCGColorSpaceModelMonochrome);
}

void CGContextSetGrayStrokeColor(const CGContextRef& ctx, CGFloat gray, CGFloat a) {
    if (ctx) ctx->state().stroke = CGColor(gray, gray, gray, a, kCGColorSpaceModelMonochrome);
}

CGColor CGContextGetFillColor(const CGContextRef& ctx) { return ctx ? ctx->state().fill : CGColor(0, 0, 0, 0); }

CGColor CGContextGetStrokeColor(const CGContextRef& ctx) { return ctx ? ctx->state().stroke : CGColor(0, 0, 0, 0); }

void CGContextSetAlpha(const CGContextRef& ctx, CGFloat alpha) {
    // NaN is caught first because std::clamp compares false on it and would hand it through.
    if (ctx) ctx->state().alpha = std::isnan(alpha) ? 0 : std::clamp(alpha, 0.0, 1.0);
}

void CGContextSetBlendMode(const CGContextRef& ctx, CGBlendMode mode) {
    if (ctx) ctx->state().blend = mode;
}

CGBlendMode CGContextGetBlendMode(const CGContextRef& ctx) { return ctx ? ctx->state().blend : kCGBlendModeNormal; }

void CGContextSetInterpolationQuality(const CGContextRef& ctx, CGInterpolationQuality quality) {
    if (ctx) ctx->state().interpolation = quality;
}

CGInterpolationQuality CGContextGetInterpolationQuality(const CGContextRef& ctx) {
    return ctx ? ctx->state().interpolation : kCGInterpolationDefault;
}

void CGContextSetShouldAntialias(const CGContextRef& ctx, bool antialias) {
    if (ctx) ctx->state().antialias = antialias;
}

void CGContextSetAllowsAntialiasing(const CGContextRef& ctx, bool allows) {
    if (ctx) ctx->setAllowsAntialiasing(allows);
}

void CGContextSetLineWidth(const CGContextRef& ctx, CGFloat width) {
    // Line settings go directly to Cairo, whose own save and restore cover them. A negative or NaN
    // width becomes 0.
    if (ctx && ctx->valid()) cairo_set_line_width(ctx->cr(), std::max(0.0, width));
}

void CGContextSetLineCap(const CGContextRef& ctx, CGLineCap cap) {
    if (!ctx || !ctx->valid()) return;
    cairo_set_line_cap(ctx->cr(), cap == kCGLineCapRound    ? CAIRO_LINE_CAP_ROUND
                                  : cap == kCGLineCapSquare ? CAIRO_LINE_CAP_SQUARE
                                                            : CAIRO_LINE_CAP_BUTT);
}

void CGContextSetLineJoin(const CGContextRef& ctx, CGLineJoin join) {
    if (!ctx || !ctx->valid()) return;
    cairo_set_line_join(ctx->cr(), join == kCGLineJoinRound   ? CAIRO_LINE_JOIN_ROUND
                                   : join == kCGLineJoinBevel ? CAIRO_LINE_JOIN_BEVEL
                                                              : CAIRO_LINE_JOIN_MITER);
}

void CGContextSetMiterLimit(const CGContextRef& ctx, CGFloat limit) {
    if (ctx && ctx->valid()) cairo_set_miter_limit(ctx->cr(), limit);
}

void CGContextSetLineDash(const CGContextRef& ctx, CGFloat phase, std::span<const CGFloat> lengths) {
    if (!ctx || !ctx->valid()) return;
    std::vector<double> d(lengths.begin(), lengths.end());
    // An empty list passes a count of zero, which turns dashing off.
    cairo_set_dash(ctx->cr(), d.data(), static_cast<int>(d.size()), phase);
    if (cairo_status(ctx->cr()) != CAIRO_STATUS_SUCCESS) cairo_set_dash(ctx->cr(), nullptr, 0, 0);
}

// ---------------------------------------------------------------------------
// The current path.

namespace {

/// Adds a path built by CGPath's arc code, joined to Cairo's current point.
template <class F>
void addBuilt(const CGContextRef& ctx, F&& build) {
    if (!ctx || !ctx->valid()) return;
    cairo_t* cr = ctx->cr();
    CGPath p;
    bool joined = cairo_has_current_point(cr);
    // The scratch path starts at Cairo's current point so that the arc code can connect to it. The
    // replay then skips that first element, since repeating the move would begin a new subpath and
    // break the join. This relies on moveTo adding exactly one element.
    if (joined) {
        double x, y;
        cairo_get_current_point(cr, &x, &y);
        p.moveTo({x, y});
    }
    build(p);
    const auto& e = p.elements();
    // Replay every element after the seeding move.
    for (size_t i = joined ? 1 : 0; i < e.size(); ++i) {
        const CGPathElement& el = e[i];
        switch (el.type) {
        case kCGPathElementMoveToPoint: cairo_move_to(cr, el.points[0].x, el.points[0].y); break;
        case kCGPathElementAddLineToPoint: cairo_line_to(cr, el.points[0].x, el.points[0].y); break;
        case kCGPathElementAddCurveToPoint:
            cairo_curve_to(cr, el.points[0].x, el.points[0].y, el.points[1].x, el.points[1].y, el.points[2].x,
                           el.points[2].y);
            break;
        case kCGPathElementAddQuadCurveToPoint: break; // arcs never produce quads
        case kCGPathElementCloseSubpath: cairo_close_path(cr); break;
        }
    }
}

} // namespace

void CGContextBeginPath(const CGContextRef& ctx) {
    if (ctx && ctx->valid()) cairo_new_path(ctx->cr());
}

void CGContextMoveToPoint(const CGContextRef& ctx, CGFloat x, CGFloat y) {
    if (ctx && ctx->valid()) cairo_move_to(ctx->cr(), x, y);
}

void CGContextAddLineToPoint(const CGContextRef& ctx, CGFloat x, CGFloat y) {
    if (ctx && ctx->valid()) cairo_line_to(ctx->cr(), x, y);
}

void CGContextAddCurveToPoint(const CGContextRef& ctx, CGFloat cp1x, CGFloat cp1y, CGFloat cp2x, CGFloat cp2y,
                              CGFloat x, CGFloat y) {
    if (ctx && ctx->valid()) cairo_curve_to(ctx->cr(), cp1x, cp1y, cp2x, cp2y, x, y);
}

void CGContextAddQuadCurveToPoint(const CGContextRef& ctx, CGFloat cpx, CGFloat cpy, CGFloat x, CGFloat y) {
    if (!ctx || !ctx->valid()) return;
    cairo_t* cr = ctx->cr();
    // Without a current point the curve starts at the control point, as in appendPath, and the
    // same two-thirds conversion to a cubic follows.
    if (!cairo_has_current_point(cr)) cairo_move_to(cr, cpx, cpy);
    double x0, y0;
    cairo_get_current_point(cr, &x0, &y0);
    cairo_curve_to(cr, x0 + 2.0 / 3.0 * (cpx - x0), y0 + 2.0 / 3.0 * (cpy - y0), x + 2.0 / 3.0 * (cpx - x),
                   y + 2.0 / 3.0 * (cpy - y), x, y);
}

void CGContextClosePath(const CGContextRef& ctx) {
    if (ctx && ctx->valid()) cairo_close_path(ctx->cr());
}

void CGContextAddRect(const CGContextRef& ctx, CGRect rect) {
    if (!ctx || !ctx->valid()) return;
    CGPath p;
    p.addRect(rect);
    cg::appendPath(ctx->cr(), p);
}

void CGContextAddRects(const CGContextRef& ctx, std::span<const CGRect> rects) {
    // Null and unusable contexts are filtered by each CGContextAddRect call.
    for (const CGRect& r : rects) CGContextAddRect(ctx, r);
}

void CGContextAddLines(const CGContextRef& ctx, std::span<const CGPoint> points) {
    if (!ctx || !ctx->valid() || points.empty()) return;
    // Begins a new subpath instead of joining the current point; a single point leaves just a
    // move.
    cairo_move_to(ctx->cr(), points[0].x, points[0].y);
    for (size_t i = 1; i < points.size(); ++i) cairo_line_to(ctx->cr(), points[i].x, points[i].y);
}

void CGContextAddEllipseInRect(const CGContextRef& ctx, CGRect rect) {
    if (!ctx || !ctx->valid()) return;
    CGPath p;
    p.addEllipse(rect);
    cg::appendPath(ctx->cr(), p);
}

void CGContextAddArc(const CGContextRef& ctx, CGFloat x, CGFloat y, CGFloat radius, CGFloat startAngle,
                     CGFloat endAngle, bool clockwise) {
    addBuilt(ctx, [&](CGPath& p) { p.addArc({x, y}, radius, startAngle, endAngle, clockwise); });
}

void CGContextAddArcToPoint(const CGContextRef& ctx, CGFloat x1, CGFloat y1, CGFloat x2, CGFloat y2, CGFloat radius) {
    addBuilt(ctx, [&](CGPath& p) { p.addArcToPoint({x1, y1}, {x2, y2}, radius); });
}

void CGContextAddPath(const CGContextRef& ctx, const CGPathRef& path) {
    if (ctx && ctx->valid() && path) cg::appendPath(ctx->cr(), *path);
}

bool CGContextIsPathEmpty(const CGContextRef& ctx) {
    // The test is for a current point, so a path holding nothing but a move already counts as not
    // empty.
    return !ctx || !ctx->valid() || !cairo_has_current_point(ctx->cr());
}

// Returns an independent copy in user space under the present CTM and leaves the context's path in
// place. An empty path gives null; if Cairo fails to copy, the result is a path with no elements.
CGPathRef CGContextCopyPath(const CGContextRef& ctx) {
    if (CGContextIsPathEmpty(ctx)) return nullptr;
    cairo_path_t* cp = cairo_copy_path(ctx->cr());
    auto path = std::make_shared<CGPath>();
    if (cp->status == CAIRO_STATUS_SUCCESS) {
        // Each entry is a header followed by its points, and header.length counts both: 2 for a
        // move or line, 4 for a curve, 1 for a close. The points therefore start at d[1].
        for (int i = 0; i < cp->num_data; i += cp->data[i].header.length) {
            const cairo_path_data_t* d = &cp->data[i];
            switch (d->header.type) {
            case CAIRO_PATH_MOVE_TO: path->moveTo({d[1].point.x, d[1].point.y}); break;
            case CAIRO_PATH_LINE_TO: path->lineTo({d[1].point.x, d[1].point.y}); break;
            case CAIRO_PATH_CURVE_TO:
                path->curveTo({d[1].point.x, d[1].point.y}, {d[2].point.x, d[2].point.y},
                              {d[3].point.x, d[3].point.y});
                break;
            case CAIRO_PATH_CLOSE_PATH: path->close(); break;
            }
        }
    }
    cairo_path_destroy(cp);
    return path;
}

// ---------------------------------------------------------------------------
// Painting.

void CGContextFillPath(const CGContextRef& ctx) {
    draw(ctx, [](CGContext& c, cairo_t*) { fillCurrent(c, CAIRO_FILL_RULE_WINDING, false); });
}

void CGContextEOFillPath(const CGContextRef& ctx) {
    draw(ctx, [](CGContext& c, cairo_t*) { fillCurrent(c, CAIRO_FILL_RULE_EVEN_ODD, false); });
}

void CGContextStrokePath(const CGContextRef& ctx) {
    draw(ctx, [](CGContext& c, cairo_t*) { strokeCurrent(c); });
}

void CGContextDrawPath(const CGContextRef& ctx, CGPathDrawingMode mode) {
    draw(ctx, [mode](CGContext& c, cairo_t* cr) {
        switch (mode) {
        case kCGPathFill: fillCurrent(c, CAIRO_FILL_RULE_WINDING, false); break;
        case kCGPathEOFill: fillCurrent(c, CAIRO_FILL_RULE_EVEN_ODD, false); break;
        case kCGPathStroke: strokeCurrent(c); break;
        case kCGPathFillStroke:
            // The fill keeps the path so that the stroke can use it, and the stroke then consumes
            // it. The stroke comes second so that it lies over the fill's edge.
            fillCurrent(c, CAIRO_FILL_RULE_WINDING, true);
            strokeCurrent(c);
            break;
        case kCGPathEOFillStroke:
            fillCurrent(c, CAIRO_FILL_RULE_EVEN_ODD, true);
            strokeCurrent(c);
            break;
        // An unknown mode paints nothing but still consumes the path, as the other modes do.
        default: cairo_new_path(cr); break;
        }
    });
}

void CGContextFillRects(const CGContextRef& ctx, std::span<const CGRect> rects) {
    draw(ctx, [&](CGContext& c, cairo_t* cr) {
        withOwnPath(cr, [&] {
            CGPath p;
            // All rects go into one path and are filled once, so where rects wound the same way
            // overlap, the colour is laid down a single time. Two at alpha 0.5 give 0.5 in the
            // overlap; separate fills would give 0.75.
            for (const CGRect& r : rects) p.addRect(r);
            cg::appendPath(cr, p);
            fillCurrent(c, CAIRO_FILL_RULE_WINDING, false);
        });
    });
}

void CGContextFillRect(const CGContextRef& ctx, CGRect rect) { CGContextFillRects(ctx, {&rect, 1}); }

void CGContextStrokeRectWithWidth(const CGContextRef& ctx, CGRect rect, CGFloat width) {
    draw(ctx, [&](CGContext& c, cairo_t* cr) {
        withOwnPath(cr, [&] {
            // The save limits the new line width to this call.
            cairo_save(cr);
            cairo_set_line_width(cr, width);
            CGPath p;
            p.addRect(rect);
            cg::appendPath(cr, p);
            strokeCurrent(c);
            cairo_restore(cr);
        });
    });
}

void CGContextStrokeRect(const CGContextRef& ctx, CGRect rect) {
    // Checked here and not left to draw(), because the line width is read from Cairo before draw()
    // is reached.
    if (!ctx || !ctx->valid()) return;
    CGContextStrokeRectWithWidth(ctx, rect, cairo_get_line_width(ctx->cr()));
}

void CGContextFillEllipseInRect(const CGContextRef& ctx, CGRect rect) {
    draw(ctx, [&](CGContext& c, cairo_t* cr) {
        withOwnPath(cr, [&] {
            CGPath p;
            p.addEllipse(rect);
            cg::appendPath(cr, p);
            fillCurrent(c, CAIRO_FILL_RULE_WINDING, false);
        });
    });
}

void CGContextStrokeEllipseInRect(const CGContextRef& ctx, CGRect rect) {
    draw(ctx, [&](CGContext& c, cairo_t* cr) {
        withOwnPath(cr, [&] {
            CGPath p;
            p.addEllipse(rect);
            cg::appendPath(cr, p);
            strokeCurrent(c);
        });
    });
}

void CGContextStrokeLineSegments(const CGContextRef& ctx, std::span<const CGPoint> points) {
    draw(ctx, [&](CGContext& c, cairo_t* cr) {
        withOwnPath(cr, [&] {
            // Takes the points in pairs, each its own subpath. Five points give segments 0–1 and
            // 2–3, and the last is ignored; writing the test as i + 1 avoids unsigned wrap-around
            // on an empty span.
            for (size_t i = 0; i + 1 < points.size(); i += 2) {
                cairo_move_to(cr, points[i].x, points[i].y);
                cairo_line_to(cr, points[i + 1].x, points[i + 1].y);
            }
            strokeCurrent(c);
        });
    });
}

void CGContextClearRect(const CGContextRef& ctx, CGRect rect) {
    draw(ctx, [&](CGContext& c, cairo_t* cr) {
        withOwnPath(cr, [&] {
            cairo_save(cr);
            c.applyCompositing();
            // Must follow applyCompositing, which would otherwise replace it with the state's
            // blend mode. The clear ignores colour and alpha but respects the clip, and the
            // restore drops the operator again.
            cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
            CGPath p;
            p.addRect(rect);
            cg::appendPath(cr, p);
            cairo_fill(cr);
            cairo_restore(cr);
        });
    });
}

void CGContextDrawImage(const CGContextRef& ctx, CGRect rect, const CGImageRef& image) {
    drawImage(ctx, rect, image, false);
}

void CGContextDrawTiledImage(const CGContextRef& ctx, CGRect rect, const CGImageRef& image) {
    drawImage(ctx, rect, image, true);
}

void CGContextDrawLinearGradient(const CGContextRef& ctx, const CGGradientRef& gradient, CGPoint start, CGPoint end,
                                 uint32_t options) {
    if (!gradient || gradient->stops().empty()) return;
    draw(ctx, [&](CGContext& c, cairo_t* cr) {
        cairo_pattern_t* p = cairo_pattern_create_linear(start.x, start.y, end.x, end.y);
        addStops(p, *gradient);
        bool before = options & kCGGradientDrawsBeforeStartLocation;
        bool after = options & kCGGradientDrawsAfterEndLocation;
        // Cairo has one extend mode for both ends, so padding on either side turns it on for both;
        // the one-sided case is cut down further on.
        cairo_pattern_set_extend(p, before || after ? CAIRO_EXTEND_PAD : CAIRO_EXTEND_NONE);
        if (before == after) {
            paintPattern(c, p, nullptr);
            cairo_pattern_destroy(p);
            return;
        }
        // Padding on one side only: pad both and clip away the other side
        // with a half-plane large enough to cover the clip.
        double dx = end.x - start.x, dy = end.y - start.y, len = std::hypot(dx, dy);
        // Start and end coincide, so there is no direction to build the half-plane from, and
        // nothing is painted.
        if (len == 0) {
            cairo_pattern_destroy(p);
            return;
        }
        dx /= len;
        dy /= len;
        double x1, y1, x2, y2;
        cairo_clip_extents(cr, &x1, &y1, &x2, &y2);
        // Upper bound on the distance from either end of the axis to any point of the clip. For a
        // clip from (0,0) to (30,40), start (0,0) and length 10, it is 50 + 0 + 10 + 1 = 61, while
        // the farthest corner is 50 from the start and so at most 60 from the end.
        double big = std::hypot(x2 - x1, y2 - y1) + std::hypot(start.x - x1, start.y - y1) + len + 1;
        // The kept side begins at the end that must not be padded and runs towards the other. With
        // only the after option, start (0,0) and end (10,0), the quad covers x from 0 to big, so
        // the area before the start stays untouched.
        CGPoint edge = after ? start : end;
        double dir = after ? 1 : -1;
        withOwnPath(cr, [&] {
            cairo_save(cr);
            cairo_move_to(cr, edge.x - dy * big, edge.y + dx * big);
            cairo_line_to(cr, edge.x + dy * big, edge.y - dx * big);
            cairo_line_to(cr, edge.x + dy * big + dir * dx * big, edge.y - dx * big + dir * dy * big);
            cairo_line_to(cr, edge.x - dy * big + dir * dx * big, edge.y + dx * big + dir * dy * big);
            cairo_close_path(cr);
            cairo_clip(cr);
            // Painting happens inside the outer save, so the half-plane clip still applies, and it
            // is removed right afterwards.
            paintPattern(c, p, nullptr);
            cairo_restore(cr);
        });
        cairo_pattern_destroy(p);
    });
}

void CGContextDrawRadialGradient(const CGContextRef& ctx, const CGGradientRef& gradient, CGPoint startCenter,
                                 CGFloat startRadius, CGPoint endCenter, CGFloat endRadius, uint32_t options) {
    if (!gradient || gradient->stops().empty()) return;
    draw(ctx, [&](CGContext& c, cairo_t*) {
        // Negative and NaN radii become 0.
        cairo_pattern_t* p = cairo_pattern_create_radial(startCenter.x, startCenter.y, std::max(0.0, startRadius),
                                                         endCenter.x, endCenter.y, std::max(0.0, endRadius));
        addStops(p, *gradient);
        cairo_pattern_set_extend(p, options ? CAIRO_EXTEND_PAD : CAIRO_EXTEND_NONE);
        paintPattern(c, p, nullptr);
        cairo_pattern_destroy(p);
    });
}

// ---------------------------------------------------------------------------
// Clipping.

void CGContextClip(const CGContextRef& ctx) {
    if (!ctx || !ctx->valid()) return;
    // Set explicitly because an earlier even-odd fill leaves its rule behind in Cairo. The clip
    // intersects with the present one and uses up the path; only restoring a saved state widens it
    // again. No pixels change, so draw() is not needed.
    cairo_set_fill_rule(ctx->cr(), CAIRO_FILL_RULE_WINDING);
    cairo_clip(ctx->cr());
}

void CGContextEOClip(const CGContextRef& ctx) {
    if (!ctx || !ctx->valid()) return;
    cairo_set_fill_rule(ctx->cr(), CAIRO_FILL_RULE_EVEN_ODD);
    cairo_clip(ctx->cr());
    cairo_set_fill_rule(ctx->cr(), CAIRO_FILL_RULE_WINDING);
}

void CGContextClipToRects(const CGContextRef& ctx, std::span<const CGRect> rects) {
    if (!ctx || !ctx->valid()) return;
    cairo_t* cr = ctx->cr();
    // Clips to the rects taken together while keeping the caller's path. An empty span makes an
    // empty path, which clips everything away.
    withOwnPath(cr, [&] {
        CGPath p;
        for (const CGRect& r : rects) p.addRect(r);
        cg::appendPath(cr, p);
        cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
        cairo_clip(cr);
    });
}

void CGContextClipToRect(const CGContextRef& ctx, CGRect rect) { CGContextClipToRects(ctx, {&rect, 1}); }

// The box is in user space, so under a rotated CTM it encloses the clip and can be larger than it.
// An unusable context gives CGRectNull.
CGRect CGContextGetClipBoundingBox(const CGContextRef& ctx) {
    if (!ctx || !ctx->valid()) return CGRectNull;
    double x1, y1, x2, y2;
    cairo_clip_extents(ctx->cr(), &x1, &y1, &x2, &y2);
    return CGRectMake(x1, y1, x2 - x1, y2 - y1);
}

// Nothing is left to do, because draw() has already written each finished step to memory.
void CGContextFlush(const CGContextRef&) {}
