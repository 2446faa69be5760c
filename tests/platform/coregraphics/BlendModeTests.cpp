// Blend modes against the separable blending formulas, on one-pixel bitmaps.

#include "CGTestSupport.h"

#include <cmath>
#include <functional>

namespace {

using cgtest::near;

struct Rgba {
    double r, g, b, a;
};

using BlendFn = std::function<double(double cb, double cs)>;

double softLight(double cb, double cs) {
    if (cs <= 0.5) return cb - (1 - 2 * cs) * cb * (1 - cb);
    double d = cb <= 0.25 ? ((16 * cb - 12) * cb + 4) * cb : std::sqrt(cb);
    return cb + (2 * cs - 1) * (d - cb);
}

double hardLight(double cb, double cs) { return cs <= 0.5 ? cb * 2 * cs : cb + (2 * cs - 1) - cb * (2 * cs - 1); }

const struct {
    CGBlendMode mode;
    const char* name;
    BlendFn blend;
} kSeparable[] = {
    {kCGBlendModeNormal, "normal", [](double, double cs) { return cs; }},
    {kCGBlendModeMultiply, "multiply", [](double cb, double cs) { return cb * cs; }},
    {kCGBlendModeScreen, "screen", [](double cb, double cs) { return cb + cs - cb * cs; }},
    {kCGBlendModeOverlay, "overlay", [](double cb, double cs) { return hardLight(cs, cb); }},
    {kCGBlendModeDarken, "darken", [](double cb, double cs) { return std::min(cb, cs); }},
    {kCGBlendModeLighten, "lighten", [](double cb, double cs) { return std::max(cb, cs); }},
    {kCGBlendModeColorDodge, "color dodge",
     [](double cb, double cs) { return cb == 0 ? 0 : cs >= 1 ? 1 : std::min(1.0, cb / (1 - cs)); }},
    {kCGBlendModeColorBurn, "color burn",
     [](double cb, double cs) { return cb >= 1 ? 1 : cs == 0 ? 0 : 1 - std::min(1.0, (1 - cb) / cs); }},
    {kCGBlendModeSoftLight, "soft light", softLight},
    {kCGBlendModeHardLight, "hard light", hardLight},
    {kCGBlendModeDifference, "difference", [](double cb, double cs) { return std::fabs(cb - cs); }},
    {kCGBlendModeExclusion, "exclusion", [](double cb, double cs) { return cb + cs - 2 * cb * cs; }},
};

/// The premultiplied result of source over backdrop with a separable blend.
CGPixel expected(const Rgba& s, const Rgba& b, const BlendFn& f) {
    double ar = s.a + b.a - s.a * b.a;
    auto ch = [&](double cs, double cb) {
        double v = (1 - b.a) * s.a * cs + (1 - s.a) * b.a * cb + s.a * b.a * f(cb, cs);
        return uint8_t(std::lround(std::clamp(v, 0.0, 1.0) * 255));
    };
    return {ch(s.r, b.r), ch(s.g, b.g), ch(s.b, b.b), uint8_t(std::lround(ar * 255))};
}

/// Draws backdrop then source into a 1×1 bitmap and answers the stored premultiplied pixel.
CGPixel composite(const Rgba& s, const Rgba& b, CGBlendMode mode) {
    CGContextRef ctx = cgtest::nativeContext(1, 1);
    CGContextSetRGBFillColor(ctx, b.r, b.g, b.b, b.a);
    CGContextFillRect(ctx, CGRectMake(0, 0, 1, 1));
    CGContextSetBlendMode(ctx, mode);
    CGContextSetRGBFillColor(ctx, s.r, s.g, s.b, s.a);
    CGContextFillRect(ctx, CGRectMake(0, 0, 1, 1));
    return CGBitmapContextCreateImage(ctx)->premultipliedPixel(0, 0);
}

// Components are multiples of 1/255 so that the bitmap holds them exactly.
constexpr double k(int v) { return v / 255.0; }

TEST(CGBlendMode, SeparableModesOnOpaquePixels) {
    // Both halves of the conditional modes: channels below and above one half.
    Rgba source{k(77), k(153), k(230), 1}, backdrop{k(204), k(102), k(51), 1};
    for (const auto& m : kSeparable)
        EXPECT_TRUE(near(composite(source, backdrop, m.mode), expected(source, backdrop, m.blend))) << m.name;
}

TEST(CGBlendMode, SeparableModesWithAlpha) {
    // Translucent source over an opaque backdrop, then opaque source over
    // a backdrop that has exactly one half alpha.
    Rgba source{k(77), k(153), k(230), k(128)}, backdrop{k(204), k(102), k(51), 1};
    for (const auto& m : kSeparable)
        EXPECT_TRUE(near(composite(source, backdrop, m.mode), expected(source, backdrop, m.blend), 2)) << m.name;

    Rgba opaque{k(77), k(153), k(230), 1};
    Rgba halfBackdrop{k(204), k(102), k(50), k(128)};
    CGContextRef probe = cgtest::nativeContext(1, 1);
    for (const auto& m : kSeparable) {
        // The stored backdrop is premultiplied in 8 bits; derive the formula's input from it.
        CGContextSetBlendMode(probe, kCGBlendModeCopy);
        CGContextSetRGBFillColor(probe, halfBackdrop.r, halfBackdrop.g, halfBackdrop.b, halfBackdrop.a);
        CGContextFillRect(probe, CGRectMake(0, 0, 1, 1));
        CGPixel stored = CGBitmapContextCreateImage(probe)->premultipliedPixel(0, 0);
        Rgba b{stored.r / double(stored.a), stored.g / double(stored.a), stored.b / double(stored.a), stored.a / 255.0};
        EXPECT_TRUE(near(composite(opaque, halfBackdrop, m.mode), expected(opaque, b, m.blend), 2)) << m.name;
    }
}

TEST(CGBlendMode, SourceAtopDarkensOnlyWhatIsThere) {
    // Half-black over a 2×1 bitmap whose left pixel is opaque white and whose
    // right pixel is transparent: the left becomes grey, the right stays clear.
    CGContextRef ctx = cgtest::nativeContext(2, 1);
    CGContextSetRGBFillColor(ctx, 1, 1, 1, 1);
    CGContextFillRect(ctx, CGRectMake(0, 0, 1, 1));
    CGContextSetBlendMode(ctx, kCGBlendModeSourceAtop);
    CGContextSetRGBFillColor(ctx, 0, 0, 0, k(128));
    CGContextFillRect(ctx, CGRectMake(0, 0, 2, 1));
    EXPECT_TRUE(near(cgtest::contextPixel(ctx, 0, 0), {127, 127, 127, 255}));
    EXPECT_EQ(cgtest::contextPixel(ctx, 1, 0), cgtest::kClear);
}

TEST(CGBlendMode, PorterDuffModesStayInsideTheShape) {
    // Cairo applies these operators to the whole clip; CoreGraphics only
    // where the shape is. The right pixel, outside the filled rect, must keep
    // its colour in every case.
    const struct {
        CGBlendMode mode;
        CGPixel left;
    } cases[] = {
        {kCGBlendModeSourceIn, {0, 0, 255, 255}},
        {kCGBlendModeSourceOut, {0, 0, 0, 0}},
        {kCGBlendModeDestinationIn, {255, 0, 0, 255}},
        {kCGBlendModeDestinationOut, {0, 0, 0, 0}},
        {kCGBlendModeDestinationAtop, {255, 0, 0, 255}},
        {kCGBlendModeClear, {0, 0, 0, 0}},
        {kCGBlendModeCopy, {0, 0, 255, 255}},
        {kCGBlendModeDestinationOver, {255, 0, 0, 255}},
        {kCGBlendModeXOR, {0, 0, 0, 0}},
    };
    for (const auto& c : cases) {
        CGContextRef ctx = cgtest::nativeContext(2, 1);
        CGContextSetRGBFillColor(ctx, 1, 0, 0, 1);
        CGContextFillRect(ctx, CGRectMake(0, 0, 2, 1));
        CGContextSetBlendMode(ctx, c.mode);
        CGContextSetRGBFillColor(ctx, 0, 0, 1, 1);
        CGContextFillRect(ctx, CGRectMake(0, 0, 1, 1));
        EXPECT_EQ(cgtest::contextPixel(ctx, 0, 0), c.left) << c.mode;
        EXPECT_EQ(cgtest::contextPixel(ctx, 1, 0), cgtest::kRed) << c.mode;
    }
}

TEST(CGBlendMode, ImageDrawnWithModeAndAlpha) {
    // Multiply an image of mid grey, at half alpha, over white.
    CGImageRef grey = CGImageCreateFilled(1, 1, {128, 128, 128, 255});
    CGContextRef ctx = cgtest::nativeContext(1, 1);
    CGContextSetRGBFillColor(ctx, 1, 1, 1, 1);
    CGContextFillRect(ctx, CGRectMake(0, 0, 1, 1));
    CGContextSetBlendMode(ctx, kCGBlendModeMultiply);
    CGContextSetAlpha(ctx, 0.5);
    CGContextDrawImage(ctx, CGRectMake(0, 0, 1, 1), grey);
    // 0.5 · (128/255 · 1) + 0.5 · 1 → 191.5
    EXPECT_TRUE(near(cgtest::contextPixel(ctx, 0, 0), {192, 192, 192, 255}));
}

} // namespace
