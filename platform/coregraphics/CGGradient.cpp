/*
 * Builds gradients from raw component values or from colour objects. Both creators check their
 * sizes first, turn the input into a list of stops with locationAt supplying each position, and
 * hand the list to makeGradient. The CGGradient constructor does not sort, so the order that
 * stops() promises rests on makeGradient.
 */
#include "platform/coregraphics/CGGradient.h"

#include <algorithm>

namespace {

CGGradientRef makeGradient(std::vector<CGGradient::Stop> stops) {
    // Stable, so two stops at the same location keep the caller's order and a hard colour edge
    // does not flip.
    std::stable_sort(stops.begin(), stops.end(),
                     [](const CGGradient::Stop& a, const CGGradient::Stop& b) { return a.location < b.location; });
    return std::make_shared<const CGGradient>(std::move(stops));
}

CGFloat locationAt(std::span<const CGFloat> locations, size_t i, size_t count) {
    if (!locations.empty()) return locations[i];
    // Three stops give 0, 0.5 and 1; a single stop gets 0, which also avoids dividing by zero.
    return count > 1 ? CGFloat(i) / CGFloat(count - 1) : 0;
}

} // namespace

CGGradientRef CGGradientCreateWithColorComponents(const CGColorSpaceRef& space, std::span<const CGFloat> components,
                                                  std::span<const CGFloat> locations, size_t count) {
    if (!space || count == 0) return nullptr;
    size_t per = space->numberOfComponents() + 1;
    // An RGB space has three components, so per is 4 and two colours need 8 values. Surplus values
    // and locations are ignored.
    if (components.size() < per * count || (!locations.empty() && locations.size() < count)) return nullptr;
    std::vector<CGGradient::Stop> stops;
    for (size_t i = 0; i < count; ++i) {
        const CGFloat* c = components.data() + i * per;
        CGColor color = per == 2 ? CGColor(c[0], c[0], c[0], c[1], kCGColorSpaceModelMonochrome)
                                 : CGColor(c[0], c[1], c[2], c[3]);
        stops.push_back({locationAt(locations, i, count), color});
    }
    return makeGradient(std::move(stops));
}

CGGradientRef CGGradientCreateWithColors(const CGColorSpaceRef&, std::span<const CGColorRef> colors,
                                         std::span<const CGFloat> locations) {
    if (colors.empty() || (!locations.empty() && locations.size() != colors.size())) return nullptr;
    std::vector<CGGradient::Stop> stops;
    for (size_t i = 0; i < colors.size(); ++i) {
        CGColor color = colors[i] ? *colors[i] : CGColor(0, 0, 0, 0);
        stops.push_back({locationAt(locations, i, colors.size()), color});
    }
    return makeGradient(std::move(stops));
}
