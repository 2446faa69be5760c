#pragma once
// Colours and colour spaces. Every colour is held as RGBA doubles in the
// device RGB space; a colour made from a grey level remembers that, so that
// it reports two components as CoreGraphics does for grey colours.

#include "platform/objc/Object.h"

#include <memory>
#include <span>

enum CGColorSpaceModel { kCGColorSpaceModelMonochrome = 0, kCGColorSpaceModelRGB = 1 };

/// A colour space: device RGB or device grey. Bitmaps are always RGB.
class CGColorSpace {
public:
    explicit CGColorSpace(CGColorSpaceModel model) : m_model(model) {}
    CGColorSpaceModel model() const { return m_model; }
    /// Colour components without alpha: 3 for RGB, 1 for grey.
    size_t numberOfComponents() const { return m_model == kCGColorSpaceModelRGB ? 3 : 1; }

private:
    CGColorSpaceModel m_model;
};
using CGColorSpaceRef = std::shared_ptr<const CGColorSpace>;

CGColorSpaceRef CGColorSpaceCreateDeviceRGB();
CGColorSpaceRef CGColorSpaceCreateDeviceGray();
/// sRGB is treated as device RGB: no colour management happens anywhere.
CGColorSpaceRef CGColorSpaceCreateSRGB();
CGColorSpaceModel CGColorSpaceGetModel(const CGColorSpaceRef& space);
size_t CGColorSpaceGetNumberOfComponents(const CGColorSpaceRef& space);

/// An immutable colour. Components are clamped to 0…1 when made.
class CGColor {
public:
    CGColor(CGFloat r, CGFloat g, CGFloat b, CGFloat a, CGColorSpaceModel model = kCGColorSpaceModelRGB);

    CGFloat red() const { return m_rgba[0]; }
    CGFloat green() const { return m_rgba[1]; }
    CGFloat blue() const { return m_rgba[2]; }
    CGFloat alpha() const { return m_rgba[3]; }
    CGColorSpaceModel model() const { return m_model; }
    /// The components in the colour's own space, alpha last: {r, g, b, a} or {w, a}.
    std::span<const CGFloat> components() const;

    friend bool operator==(const CGColor& a, const CGColor& b);

private:
    CGFloat m_rgba[4];
    CGFloat m_gray[2];
    CGColorSpaceModel m_model;
};
using CGColorRef = std::shared_ptr<const CGColor>;

CGColorRef CGColorCreateSRGB(CGFloat red, CGFloat green, CGFloat blue, CGFloat alpha);
CGColorRef CGColorCreateGenericRGB(CGFloat red, CGFloat green, CGFloat blue, CGFloat alpha);
CGColorRef CGColorCreateGenericGray(CGFloat gray, CGFloat alpha);
/// Components as the space expects them, alpha last (4 for RGB, 2 for grey).
/// Null when the space or the component count does not fit.
CGColorRef CGColorCreate(const CGColorSpaceRef& space, std::span<const CGFloat> components);
/// The same colour with another alpha; null for a null colour.
CGColorRef CGColorCreateCopyWithAlpha(const CGColorRef& color, CGFloat alpha);
/// 0 for a null colour.
CGFloat CGColorGetAlpha(const CGColorRef& color);
size_t CGColorGetNumberOfComponents(const CGColorRef& color);
/// Points into the colour; null for a null colour.
const CGFloat* CGColorGetComponents(const CGColorRef& color);
/// Two null colours are equal; a null and a non-null colour are not.
bool CGColorEqualToColor(const CGColorRef& a, const CGColorRef& b);
