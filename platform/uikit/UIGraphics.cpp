/*
 * Keeps a stack of drawing contexts for each thread and makes the bitmaps that image contexts and
 * image renderers draw into. UIKit-style calls such as UIRectFill act on the top of that stack and
 * do nothing when it holds no usable context. Begin and End bracket an image context by hand,
 * while imageWithActions pushes its own context, runs the callback and puts the stack back to its
 * former depth. Both take their bitmaps from LSCreateUIKitBitmapContext.
 */
#include "platform/uikit/UIGraphics.h"

#include "platform/uikit/UIImage.h"

#include <cmath>
#include <vector>

namespace {

// The imageContext flag separates entries made by Begin from plain pushed ones; only the former
// can be read as an image or popped by End. The scale matters for those entries alone, so pushed
// contexts just carry 1.
struct StackEntry {
    CGContextRef ctx;
    bool imageContext = false;
    CGFloat scale = 1;
};

/// Each thread draws into contexts of its own: a picture drawn on a server's
/// thread neither sees nor moves the main thread's current context.
std::vector<StackEntry>& stack() {
    thread_local std::vector<StackEntry> s_stack;
    return s_stack;
}

Strong<UIImage> imageOf(const CGContextRef& ctx, CGFloat scale) {
    CGImageRef img = CGBitmapContextCreateImage(ctx);
    if (!img) return nullptr;
    return UIImage::imageWithCGImage(img, scale, UIImageOrientationUp);
}

CGFloat effectiveScale(CGFloat scale) { return scale > 0 ? scale : 3; }

} // namespace

OBJC_CLASS_IMPL(UIGraphicsImageRendererFormat, NSObject) {}
OBJC_CLASS_IMPL(UIGraphicsImageRendererContext, NSObject) {}
OBJC_CLASS_IMPL(UIGraphicsImageRenderer, NSObject) {}

CGContextRef UIGraphicsGetCurrentContext() { return stack().empty() ? nullptr : stack().back().ctx; }

void UIGraphicsPushContext(const CGContextRef& ctx) { stack().push_back({ctx, false, 1}); }

void UIGraphicsPopContext() {
    if (!stack().empty()) stack().pop_back();
}

CGContextRef LSCreateUIKitBitmapContext(CGSize size, bool opaque, CGFloat scale) {
    scale = effectiveScale(scale);
    // Written as a negated comparison so that NaN is turned away along with zero and negative
    // sizes.
    if (!(size.width > 0) || !(size.height > 0)) return nullptr;
    // Rounds up so a partly covered pixel is kept: 33.4 points at scale 3 is 100.2, giving 101
    // pixels. The small subtraction stops floating-point noise from adding a pixel, so
    // 100.0000000001 still gives 100.
    size_t w = static_cast<size_t>(std::ceil(size.width * scale - 1e-9));
    size_t h = static_cast<size_t>(std::ceil(size.height * scale - 1e-9));
    if (w == 0 || h == 0) return nullptr;
    uint32_t info = (opaque ? kCGImageAlphaNoneSkipFirst : kCGImageAlphaPremultipliedFirst) | kCGBitmapByteOrder32Little;
    CGContextRef ctx = CGBitmapContextCreate(nullptr, w, h, 8, 0, CGColorSpaceCreateDeviceRGB(), info);
    if (!ctx) return nullptr;
    // Moves the origin to the top edge before flipping y. With h = 300 and scale 3, the point y =
    // 10 lands at 300 - 30 = 270 in the bitmap's y-up space. Swapping the two calls would scale
    // the offset as well.
    CGContextTranslateCTM(ctx, 0, static_cast<CGFloat>(h));
    CGContextScaleCTM(ctx, scale, -scale);
    return ctx;
}

void UIGraphicsBeginImageContext(CGSize size) { UIGraphicsBeginImageContextWithOptions(size, false, 1); }

// Stores the resolved scale, so a request of 0 is remembered as 3 and the image taken later
// matches its bitmap. While an entry with a null context is on top, drawing goes nowhere instead
// of reaching the context below.
void UIGraphicsBeginImageContextWithOptions(CGSize size, bool opaque, CGFloat scale) {
    // An empty size still pushes an entry so that the matching End pops it.
    stack().push_back({LSCreateUIKitBitmapContext(size, opaque, scale), true, effectiveScale(scale)});
}

Strong<UIImage> UIGraphicsGetImageFromCurrentImageContext() {
    if (stack().empty() || !stack().back().imageContext || !stack().back().ctx) return nullptr;
    return imageOf(stack().back().ctx, stack().back().scale);
}

void UIGraphicsEndImageContext() {
    // A pushed context left on top makes this a no-op, so pushes must be popped before the
    // matching End.
    if (!stack().empty() && stack().back().imageContext) stack().pop_back();
}

// ---------------------------------------------------------------------------

Strong<UIGraphicsImageRendererFormat> UIGraphicsImageRendererFormat::defaultFormat() {
    return objc::make<UIGraphicsImageRendererFormat>();
}

Strong<UIImage> UIGraphicsImageRendererContext::currentImage() const {
    return imageOf(m_ctx, m_format ? m_format->scale() : 3);
}

void UIGraphicsImageRendererContext::fillRect(const CGRect& rect) const { CGContextFillRect(m_ctx, rect); }

void UIGraphicsImageRendererContext::fillRect(const CGRect& rect, CGBlendMode mode) const {
    CGContextSaveGState(m_ctx);
    CGContextSetBlendMode(m_ctx, mode);
    CGContextFillRect(m_ctx, rect);
    CGContextRestoreGState(m_ctx);
}

void UIGraphicsImageRendererContext::strokeRect(const CGRect& rect) const { CGContextStrokeRect(m_ctx, rect); }
void UIGraphicsImageRendererContext::clipToRect(const CGRect& rect) const { CGContextClipToRect(m_ctx, rect); }

Strong<UIGraphicsImageRenderer> UIGraphicsImageRenderer::initWithSize(CGSize size, UIGraphicsImageRendererFormat* format) {
    return initWithBounds(CGRect{CGPointZero, size}, format);
}

Strong<UIGraphicsImageRenderer> UIGraphicsImageRenderer::initWithBounds(const CGRect& bounds,
                                                                       UIGraphicsImageRendererFormat* format) {
    auto r = objc::make<UIGraphicsImageRenderer>();
    r->m_bounds = bounds;
    // The format object is held and read again at each imageWithActions call, so changing it later
    // affects the next image.
    r->m_format = format ? Strong<UIGraphicsImageRendererFormat>(format) : UIGraphicsImageRendererFormat::defaultFormat();
    return r;
}

Strong<UIImage> UIGraphicsImageRenderer::imageWithActions(const Actions& actions) const {
    CGFloat scale = effectiveScale(m_format->scale());
    CGContextRef ctx = LSCreateUIKitBitmapContext(m_bounds.size, m_format->opaque(), scale);
    if (!ctx) return nullptr;
    // Shifts drawing so that the bounds' origin falls on the bitmap's top left corner: with origin
    // (20, 10), the point (20, 10) is drawn at the corner.
    CGContextTranslateCTM(ctx, -m_bounds.origin.x, -m_bounds.origin.y);
    auto rc = objc::make<UIGraphicsImageRendererContext>();
    rc->m_ctx = ctx;
    rc->m_format = m_format;
    UIGraphicsPushContext(ctx);
    // Taken after the push, so the loops below also remove the renderer's own entry. With 2
    // entries beforehand, depth is 3; if the actions leave 2 extra, the stack shrinks from 5 back
    // to 2.
    size_t depth = stack().size();
    try {
        if (actions) actions(rc.get());
    } catch (...) {
        while (stack().size() >= depth) UIGraphicsPopContext();
        throw;
    }
    // Actions that leave pushed contexts behind do not leak them.
    while (stack().size() >= depth) UIGraphicsPopContext();
    return imageOf(ctx, scale);
}

// An empty size gives a null image, which the encoder turns into null data.
Strong<NSData> UIGraphicsImageRenderer::PNGDataWithActions(const Actions& actions) const {
    return UIImagePNGRepresentation(imageWithActions(actions));
}

Strong<NSData> UIGraphicsImageRenderer::JPEGDataWithActionsQuality(CGFloat quality, const Actions& actions) const {
    return UIImageJPEGRepresentation(imageWithActions(actions), quality);
}

void UIRectFill(const CGRect& rect) {
    if (CGContextRef ctx = UIGraphicsGetCurrentContext()) CGContextFillRect(ctx, rect);
}

void UIRectFillUsingBlendMode(const CGRect& rect, CGBlendMode mode) {
    CGContextRef ctx = UIGraphicsGetCurrentContext();
    if (!ctx) return;
    CGContextSaveGState(ctx);
    CGContextSetBlendMode(ctx, mode);
    CGContextFillRect(ctx, rect);
    CGContextRestoreGState(ctx);
}

void UIRectFrame(const CGRect& rect) {
    if (CGContextRef ctx = UIGraphicsGetCurrentContext()) CGContextStrokeRect(ctx, rect);
}

void UIRectClip(const CGRect& rect) {
    if (CGContextRef ctx = UIGraphicsGetCurrentContext()) CGContextClipToRect(ctx, rect);
}
