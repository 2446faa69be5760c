#pragma once
// Colour gradients: colour stops at locations from 0 to 1, drawn by
// CGContextDrawLinearGradient and CGContextDrawRadialGradient. Colours are
// interpolated component by component, alpha included, without premultiplying.

#include "platform/coregraphics/CGColor.h"

#include <memory>
#include <span>
#include <vector>

enum CGGradientDrawingOptions : uint32_t {
    kCGGradientDrawsBeforeStartLocation = 1u << 0,
    kCGGradientDrawsAfterEndLocation = 1u << 1,
};

class CGGradient {
public:
    struct Stop {
        CGFloat location;
        CGColor color;
    };
    explicit CGGradient(std::vector<Stop> stops) : m_stops(std::move(stops)) {}
    /// Sorted by location.
    const std::vector<Stop>& stops() const { return m_stops; }

private:
    std::vector<Stop> m_stops;
};
using CGGradientRef = std::shared_ptr<const CGGradient>;

/// `components` holds count colours in the space's layout, alpha last; empty
/// `locations` spreads the stops evenly from 0 to 1. Null when the sizes do not fit.
CGGradientRef CGGradientCreateWithColorComponents(const CGColorSpaceRef& space, std::span<const CGFloat> components,
                                                  std::span<const CGFloat> locations, size_t count);
/// Null colours count as transparent black. Null when there are no colours or
/// the location count does not match.
CGGradientRef CGGradientCreateWithColors(const CGColorSpaceRef& space, std::span<const CGColorRef> colors,
                                         std::span<const CGFloat> locations);
