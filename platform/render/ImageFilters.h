#pragma once
// Pixel filters on premultiplied ARGB32 pixels: the blur behind shadows and
// backdrop layers, and the colour adjustments of backdrop filters.

#include "platform/coregraphics/CGImage.h"

#include <cairo/cairo.h>

#include <cstdint>

/// How a blur treats pixels beyond the edge.
enum class LSBlurEdge {
    Transparent,  // as if surrounded by nothing (shadows)
    Extend,       // as if the edge pixels went on (backdrops keep their edges)
};

/// Blurs width × height words in place (stride in words) with a Gaussian of
/// standard deviation sigma pixels, approximated by three box blurs.
void LSBlurPixels(uint32_t* pixels, int width, int height, int stride, double sigma, LSBlurEdge edge);
/// The same over an ARGB32 image surface (flushed before, marked dirty after).
void LSBlurSurface(cairo_surface_t* surface, double sigma, LSBlurEdge edge);
/// Scales saturation: 1 leaves colours alone, 0 makes them grey (Rec. 709 luma).
void LSSaturateSurface(cairo_surface_t* surface, double amount);
/// Adds `amount` (−1…1) to every colour channel, as the brightness filter does.
void LSBrightenSurface(cairo_surface_t* surface, double amount);

/// A blurred copy of an image (sigma in pixels); null for a null image.
CGImageRef LSCreateBlurredImage(const CGImageRef& image, double sigma);
