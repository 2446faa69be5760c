#include "platform/coregraphics/CGColor.h"

#include <algorithm>

namespace {

CGFloat clamp01(CGFloat v) {
    if (!(v > 0)) return 0; // also maps NaN to 0
    return v > 1 ? 1 : v;
}

} // namespace

CGColorSpaceRef CGColorSpaceCreateDeviceRGB() {
    // Never destroyed: image work on the pool's threads may still ask for
    // it while the process exits.
    static const CGColorSpaceRef* space = new CGColorSpaceRef(std::make_shared<const CGColorSpace>(kCGColorSpaceModelRGB));
    return *space;
}

CGColorSpaceRef CGColorSpaceCreateDeviceGray() {
    // Never destroyed: image work on the pool's threads may still ask for
    // it while the process exits.
    static const CGColorSpaceRef* space = new CGColorSpaceRef(std::make_shared<const CGColorSpace>(kCGColorSpaceModelMonochrome));
    return *space;
}

CGColorSpaceRef CGColorSpaceCreateSRGB() { return CGColorSpaceCreateDeviceRGB(); }

CGColorSpaceModel CGColorSpaceGetModel(const CGColorSpaceRef& space) {
    return space ? space->model() : kCGColorSpaceModelRGB;
}

size_t CGColorSpaceGetNumberOfComponents(const CGColorSpaceRef& space) {
    return space ? space->numberOfComponents() : 0;
}

CGColor::CGColor(CGFloat r, CGFloat g, CGFloat b, CGFloat a, CGColorSpaceModel model)
    : m_rgba{clamp01(r), clamp01(g), clamp01(b), clamp01(a)}, m_gray{clamp01(r), clamp01(a)}, m_model(model) {}

std::span<const CGFloat> CGColor::components() const {
    if (m_model == kCGColorSpaceModelMonochrome) return {m_gray, 2};
    return {m_rgba, 4};
}

bool operator==(const CGColor& a, const CGColor& b) {
    return a.m_model == b.m_model && std::equal(a.m_rgba, a.m_rgba + 4, b.m_rgba);
}

CGColorRef CGColorCreateSRGB(CGFloat red, CGFloat green, CGFloat blue, CGFloat alpha) {
    return std::make_shared<const CGColor>(red, green, blue, alpha);
}

CGColorRef CGColorCreateGenericRGB(CGFloat red, CGFloat green, CGFloat blue, CGFloat alpha) {
    return CGColorCreateSRGB(red, green, blue, alpha);
}

CGColorRef CGColorCreateGenericGray(CGFloat gray, CGFloat alpha) {
    return std::make_shared<const CGColor>(gray, gray, gray, alpha, kCGColorSpaceModelMonochrome);
}

CGColorRef CGColorCreate(const CGColorSpaceRef& space, std::span<const CGFloat> c) {
    if (!space || c.size() != space->numberOfComponents() + 1) return nullptr;
    if (space->model() == kCGColorSpaceModelMonochrome) return CGColorCreateGenericGray(c[0], c[1]);
    return CGColorCreateSRGB(c[0], c[1], c[2], c[3]);
}

CGColorRef CGColorCreateCopyWithAlpha(const CGColorRef& color, CGFloat alpha) {
    if (!color) return nullptr;
    return std::make_shared<const CGColor>(color->red(), color->green(), color->blue(), alpha, color->model());
}

CGFloat CGColorGetAlpha(const CGColorRef& color) { return color ? color->alpha() : 0; }

size_t CGColorGetNumberOfComponents(const CGColorRef& color) { return color ? color->components().size() : 0; }

const CGFloat* CGColorGetComponents(const CGColorRef& color) { return color ? color->components().data() : nullptr; }

bool CGColorEqualToColor(const CGColorRef& a, const CGColorRef& b) {
    if (!a || !b) return !a && !b;
    return *a == *b;
}
