#pragma once
// Bitmap drawing contexts, drawn with Cairo.
//
// As in CoreGraphics, user space starts with the origin at the bottom left
// and y growing upwards: the first row of the bitmap's memory is the top of
// the picture, at y = height. UIKit-style code flips the CTM once
// (translate by the height, scale y by -1) to draw y-down.
//
// CGContextDrawImage behaves exactly as CoreGraphics' does: it puts the
// image's first (top) row at the rect's max y in user space. In an unflipped
// context, drawing over the whole bitmap copies the image row for row; in a
// flipped (y-down) context the image comes out upside down, as it does on
// the device. UIImage's drawing (drawInRect: and friends) flips the CTM
// locally around the rect before calling it, so images drawn through UIKit
// come out upright; code that calls CGContextDrawImage in a UIKit context
// must do the same.
//
// A context draws either straight into its memory (the native layout,
// premultiplied alpha first with 32-bit little-endian order, which is what
// Cairo uses) or into a private Cairo surface that is refreshed from the
// memory before and copied back into it after each drawing call, so the
// memory always shows every finished call. Skipped alpha bytes read back
// as 255.

#include "platform/coregraphics/CGColor.h"
#include "platform/coregraphics/CGGeometry.h"
#include "platform/coregraphics/CGGradient.h"
#include "platform/coregraphics/CGImage.h"
#include "platform/coregraphics/CGPath.h"

#include <memory>
#include <span>

enum CGBlendMode : int32_t {
    kCGBlendModeNormal = 0,
    kCGBlendModeMultiply = 1,
    kCGBlendModeScreen = 2,
    kCGBlendModeOverlay = 3,
    kCGBlendModeDarken = 4,
    kCGBlendModeLighten = 5,
    kCGBlendModeColorDodge = 6,
    kCGBlendModeColorBurn = 7,
    kCGBlendModeSoftLight = 8,
    kCGBlendModeHardLight = 9,
    kCGBlendModeDifference = 10,
    kCGBlendModeExclusion = 11,
    kCGBlendModeHue = 12,
    kCGBlendModeSaturation = 13,
    kCGBlendModeColor = 14,
    kCGBlendModeLuminosity = 15,
    kCGBlendModeClear = 16,
    kCGBlendModeCopy = 17,
    kCGBlendModeSourceIn = 18,
    kCGBlendModeSourceOut = 19,
    kCGBlendModeSourceAtop = 20,
    kCGBlendModeDestinationOver = 21,
    kCGBlendModeDestinationIn = 22,
    kCGBlendModeDestinationOut = 23,
    kCGBlendModeDestinationAtop = 24,
    kCGBlendModeXOR = 25,
    /// Not available in Cairo; drawn as Multiply.
    kCGBlendModePlusDarker = 26,
    kCGBlendModePlusLighter = 27,
};

class CGContext;
using CGContextRef = std::shared_ptr<CGContext>;

// ---------------------------------------------------------------------------
// Bitmap contexts.

/// A bitmap context over `data` (caller memory that must outlive the
/// context) or, when data is null, over zero-filled memory of its own.
/// Supported: 8 bits per component, device RGB, 4 bytes per pixel with
/// alpha info premultiplied-last/first or none-skip-last/first and byte
/// order default, 32-big or 32-little. bytesPerRow 0 means width × 4.
/// Null for anything else, a zero size, a row shorter than width × 4 or a
/// null colour space. The caller's memory is read as it is: a context over
/// memory that is not zeroed starts with that picture.
CGContextRef CGBitmapContextCreate(void* data, size_t width, size_t height, size_t bitsPerComponent,
                                   size_t bytesPerRow, const CGColorSpaceRef& space, uint32_t bitmapInfo);
/// A snapshot of the bitmap; later drawing does not change it. Null for a null context.
CGImageRef CGBitmapContextCreateImage(const CGContextRef& ctx);
void* CGBitmapContextGetData(const CGContextRef& ctx);
size_t CGBitmapContextGetWidth(const CGContextRef& ctx);
size_t CGBitmapContextGetHeight(const CGContextRef& ctx);
size_t CGBitmapContextGetBytesPerRow(const CGContextRef& ctx);
size_t CGBitmapContextGetBitsPerComponent(const CGContextRef& ctx);
size_t CGBitmapContextGetBitsPerPixel(const CGContextRef& ctx);
CGImageAlphaInfo CGBitmapContextGetAlphaInfo(const CGContextRef& ctx);
CGBitmapInfo CGBitmapContextGetBitmapInfo(const CGContextRef& ctx);
CGColorSpaceRef CGBitmapContextGetColorSpace(const CGContextRef& ctx);

// ---------------------------------------------------------------------------
// Graphics state. Save/restore covers the CTM, clip, colours, alpha, blend
// mode, interpolation, antialiasing and line settings; not the current path.

void CGContextSaveGState(const CGContextRef& ctx);
/// Does nothing when there is no saved state.
void CGContextRestoreGState(const CGContextRef& ctx);

void CGContextTranslateCTM(const CGContextRef& ctx, CGFloat tx, CGFloat ty);
void CGContextScaleCTM(const CGContextRef& ctx, CGFloat sx, CGFloat sy);
void CGContextRotateCTM(const CGContextRef& ctx, CGFloat angle);
void CGContextConcatCTM(const CGContextRef& ctx, const CGAffineTransform& t);
/// User space to the bitmap's y-up pixel space; identity for a new context.
CGAffineTransform CGContextGetCTM(const CGContextRef& ctx);

void CGContextSetFillColorWithColor(const CGContextRef& ctx, const CGColorRef& color);
void CGContextSetStrokeColorWithColor(const CGContextRef& ctx, const CGColorRef& color);
void CGContextSetRGBFillColor(const CGContextRef& ctx, CGFloat r, CGFloat g, CGFloat b, CGFloat a);
void CGContextSetRGBStrokeColor(const CGContextRef& ctx, CGFloat r, CGFloat g, CGFloat b, CGFloat a);
void CGContextSetGrayFillColor(const CGContextRef& ctx, CGFloat gray, CGFloat a);
void CGContextSetGrayStrokeColor(const CGContextRef& ctx, CGFloat gray, CGFloat a);
/// Current fill and stroke colours (opaque black in a new context).
CGColor CGContextGetFillColor(const CGContextRef& ctx);
CGColor CGContextGetStrokeColor(const CGContextRef& ctx);
/// Multiplies everything drawn; clamped to 0…1.
void CGContextSetAlpha(const CGContextRef& ctx, CGFloat alpha);
void CGContextSetBlendMode(const CGContextRef& ctx, CGBlendMode mode);
CGBlendMode CGContextGetBlendMode(const CGContextRef& ctx);
void CGContextSetInterpolationQuality(const CGContextRef& ctx, CGInterpolationQuality quality);
CGInterpolationQuality CGContextGetInterpolationQuality(const CGContextRef& ctx);
void CGContextSetShouldAntialias(const CGContextRef& ctx, bool antialias);
void CGContextSetAllowsAntialiasing(const CGContextRef& ctx, bool allows);
void CGContextSetLineWidth(const CGContextRef& ctx, CGFloat width);
void CGContextSetLineCap(const CGContextRef& ctx, CGLineCap cap);
void CGContextSetLineJoin(const CGContextRef& ctx, CGLineJoin join);
void CGContextSetMiterLimit(const CGContextRef& ctx, CGFloat limit);
/// An empty pattern draws solid lines.
void CGContextSetLineDash(const CGContextRef& ctx, CGFloat phase, std::span<const CGFloat> lengths);

// ---------------------------------------------------------------------------
// The current path, in user space at the time each element is added.

void CGContextBeginPath(const CGContextRef& ctx);
void CGContextMoveToPoint(const CGContextRef& ctx, CGFloat x, CGFloat y);
void CGContextAddLineToPoint(const CGContextRef& ctx, CGFloat x, CGFloat y);
void CGContextAddCurveToPoint(const CGContextRef& ctx, CGFloat cp1x, CGFloat cp1y, CGFloat cp2x, CGFloat cp2y,
                              CGFloat x, CGFloat y);
void CGContextAddQuadCurveToPoint(const CGContextRef& ctx, CGFloat cpx, CGFloat cpy, CGFloat x, CGFloat y);
void CGContextClosePath(const CGContextRef& ctx);
void CGContextAddRect(const CGContextRef& ctx, CGRect rect);
void CGContextAddRects(const CGContextRef& ctx, std::span<const CGRect> rects);
void CGContextAddLines(const CGContextRef& ctx, std::span<const CGPoint> points);
void CGContextAddEllipseInRect(const CGContextRef& ctx, CGRect rect);
void CGContextAddArc(const CGContextRef& ctx, CGFloat x, CGFloat y, CGFloat radius, CGFloat startAngle,
                     CGFloat endAngle, bool clockwise);
void CGContextAddArcToPoint(const CGContextRef& ctx, CGFloat x1, CGFloat y1, CGFloat x2, CGFloat y2, CGFloat radius);
void CGContextAddPath(const CGContextRef& ctx, const CGPathRef& path);
bool CGContextIsPathEmpty(const CGContextRef& ctx);
/// The current path in user space; null when there is none.
CGPathRef CGContextCopyPath(const CGContextRef& ctx);

// ---------------------------------------------------------------------------
// Painting. Every call clears the current path, as in CoreGraphics. Blend
// modes act only where the shape covers, also for the modes that Cairo
// would apply to the whole clip (source-in, destination-in and the like).

void CGContextFillPath(const CGContextRef& ctx);
void CGContextEOFillPath(const CGContextRef& ctx);
void CGContextStrokePath(const CGContextRef& ctx);
void CGContextDrawPath(const CGContextRef& ctx, CGPathDrawingMode mode);
void CGContextFillRect(const CGContextRef& ctx, CGRect rect);
void CGContextFillRects(const CGContextRef& ctx, std::span<const CGRect> rects);
void CGContextStrokeRect(const CGContextRef& ctx, CGRect rect);
void CGContextStrokeRectWithWidth(const CGContextRef& ctx, CGRect rect, CGFloat width);
void CGContextFillEllipseInRect(const CGContextRef& ctx, CGRect rect);
void CGContextStrokeEllipseInRect(const CGContextRef& ctx, CGRect rect);
/// Pairs of points, one line each.
void CGContextStrokeLineSegments(const CGContextRef& ctx, std::span<const CGPoint> points);
/// Makes the rect transparent (black in a context without alpha), whatever the blend mode.
void CGContextClearRect(const CGContextRef& ctx, CGRect rect);

/// Draws the image stretched over rect, its first row at the rect's max y, with the
/// interpolation quality, alpha and blend mode of the state. Edge pixels are
/// extended rather than faded when the image is scaled.
void CGContextDrawImage(const CGContextRef& ctx, CGRect rect, const CGImageRef& image);
/// Repeats the image, each copy the size of rect and aligned to it, over the whole clip.
void CGContextDrawTiledImage(const CGContextRef& ctx, CGRect rect, const CGImageRef& image);

/// Fills the clip with the gradient along start→end. Without the options the
/// area before the start and after the end is left alone.
void CGContextDrawLinearGradient(const CGContextRef& ctx, const CGGradientRef& gradient, CGPoint start, CGPoint end,
                                 uint32_t options);
/// Fills the clip with the gradient between two circles. Any option extends
/// it on both sides.
void CGContextDrawRadialGradient(const CGContextRef& ctx, const CGGradientRef& gradient, CGPoint startCenter,
                                 CGFloat startRadius, CGPoint endCenter, CGFloat endRadius, uint32_t options);

// ---------------------------------------------------------------------------
// Clipping.

/// Intersects the clip with the current path (non-zero winding) and clears the path.
void CGContextClip(const CGContextRef& ctx);
/// The same with the even-odd rule.
void CGContextEOClip(const CGContextRef& ctx);
/// Leaves the current path alone.
void CGContextClipToRect(const CGContextRef& ctx, CGRect rect);
void CGContextClipToRects(const CGContextRef& ctx, std::span<const CGRect> rects);
/// The clip's bounds in user space.
CGRect CGContextGetClipBoundingBox(const CGContextRef& ctx);

/// Present for callers that flush; drawing is always finished when a call returns.
void CGContextFlush(const CGContextRef& ctx);
