#pragma once
// The bridge to Cairo for code inside platform/ that draws with Cairo or
// Pango itself (the renderer, UIKit text): surfaces from images and back,
// paths replayed into a cairo_t, and drawing straight into a bitmap context.
//
// Cairo's user space inside a context is the CoreGraphics user space
// (y-up unless the caller flipped the CTM), so text drawn upright on a
// y-down surface needs no extra flip, while on a plain y-up context it does.

#include "platform/coregraphics/CGContext.h"
#include "platform/coregraphics/CGImage.h"
#include "platform/coregraphics/CGPath.h"

#include <cairo/cairo.h>

#include <functional>

/// Runs fn on the context's cairo_t with the context's CTM and clip, the
/// state's blend mode as operator, its antialiasing, and its fill colour
/// (times the state's alpha) as source. Cairo state that fn changes is
/// restored afterwards, and so is the current path; the bitmap memory is up
/// to date when this returns.
void CGContextDrawWithCairo(const CGContextRef& ctx, const std::function<void(cairo_t*)>& fn);

/// The context's cairo_t for reading state (matrix, clip extents); draw only
/// through CGContextDrawWithCairo. Null for a null context.
cairo_t* CGContextGetCairo(const CGContextRef& ctx);

/// A new ARGB32 surface sharing the image's pixels, for use as a source
/// only; it keeps the image alive. The caller destroys it. Null for a null image.
cairo_surface_t* CGImageCreateCairoSurface(const CGImageRef& image);

/// A copy of an ARGB32 or RGB24 image surface (RGB24 gives an opaque image
/// reporting no alpha). Null for other surfaces or a zero size.
CGImageRef CGImageCreateWithCairoSurface(cairo_surface_t* surface);

/// Appends the path's elements to the current Cairo path, in Cairo's user space.
void CGPathApplyToCairo(const CGPath& path, cairo_t* cr);
void CGPathApplyToCairo(const CGPathRef& path, cairo_t* cr);

cairo_operator_t CGBlendModeToCairo(CGBlendMode mode);
cairo_filter_t CGInterpolationQualityToCairo(CGInterpolationQuality quality);
