#pragma once
// SVG documents rendered into bitmaps (librsvg).

#include "platform/coregraphics/CGColor.h"
#include "platform/coregraphics/CGGeometry.h"
#include "platform/coregraphics/CGImage.h"

#include <optional>
#include <span>

/// Renders the document into a width × height bitmap: its viewBox fitted to
/// the bitmap as its preserveAspectRatio says (centred, aspect kept, by
/// default). With a tint, every painted pixel takes the tint's colour and
/// keeps its coverage (alpha × tint alpha), as a template image does. Null for
/// data that is not a readable SVG document or for a zero size.
CGImageRef CGSVGCreateImage(std::span<const uint8_t> data, size_t width, size_t height,
                            const CGColorRef& tint = nullptr);
/// The document's own size in pixels (96 per inch): its width and height, or
/// its viewBox when those are missing or relative. Empty when unreadable or unsized.
std::optional<CGSize> CGSVGGetIntrinsicSize(std::span<const uint8_t> data);
