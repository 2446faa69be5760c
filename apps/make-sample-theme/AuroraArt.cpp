/*
 * Draws the pictures of a theme in code: full-screen sky scenes, bar and field backgrounds, chat
 * bubbles, voice waves, glyphs and small badges. The exported drawing functions pass a lambda to
 * drawImage, which runs it in a fresh bitmap context and hands back the image. A background first
 * gets its composition from layoutFor and its stars from a seeded generator, then paints from the
 * sky forward to the mountains and emblem. The graphics context is the state the helpers share:
 * several of them only append to its current path or narrow its clip, so callers begin the path,
 * paint it, and save and restore around clips.
 */
#include "apps/make-sample-theme/AuroraArt.h"

#include "platform/foundation/NSDictionary.h"
#include "platform/foundation/NSValue.h"
#include "platform/uikit/NSAttributedString.h"
#include "platform/uikit/UIColor.h"
#include "platform/uikit/UIFont.h"
#include "platform/uikit/UIGraphics.h"
#include "platform/uikit/UIImage.h"
#include "platform/uikit/UIText.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>
#include <vector>

namespace {

constexpr double kTau = 2 * std::numbers::pi;

struct Rgb {
    double r, g, b;
};

// Splits a 0xRRGGBB value into channels from 0 to 1 and ignores the top byte. For 0xF6C667 the red
// byte is 246, which gives about 0.965.
Rgb rgb(uint32_t v) { return {((v >> 16) & 255) / 255.0, ((v >> 8) & 255) / 255.0, (v & 255) / 255.0}; }

// Plain linear interpolation without a clamp, so a t outside 0 to 1 would run past the two
// colours. drawRibbon passes the result of smoothstep, which stays in range.
Rgb mix(Rgb a, Rgb b, double t) { return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t}; }

// The clamp lets callers pass values below 0 or above 1 and get a flat 0 or 1. Inside the range
// the curve leaves and arrives with zero slope: 0.25 gives about 0.156 and 0.5 gives 0.5.
double smoothstep(double t) {
    t = std::clamp(t, 0.0, 1.0);
    return t * t * (3 - 2 * t);
}

/// Pseudo-random numbers from a fixed seed (SplitMix64), so that the stars
/// and mountains of a scene are the same on every run and every machine.
class Random {
public:
    explicit Random(uint64_t seed) : m_state(seed) {}
    double next() {
        // The state moves on by a constant and wraps modulo 2^64, which is well defined for
        // unsigned numbers. The scrambling below works on a copy, so it never feeds back into the
        // state.
        uint64_t z = (m_state += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        z ^= z >> 31;
        // Keeps the top 53 bits, as many as a double holds exactly, and divides by 2^53. The
        // result can be 0 but never 1.
        return double(z >> 11) / double(1ull << 53);
    }
    // Takes exactly one number from the sequence. Pictures depend on the order of these calls, so
    // adding, removing or swapping a draw changes whatever is drawn from the same generator
    // afterwards.
    double range(double lo, double hi) { return lo + (hi - lo) * next(); }

private:
    uint64_t m_state;
};

/// Runs `draw` in a y-down context of `size` points at `scale` and answers
/// the bitmap. An opaque picture is drawn in a context with alpha all the
/// same (the native layout, which draws fastest) and only marked opaque at
/// the end; `draw` must then cover every pixel.
CGImageRef drawImage(CGSize size, CGFloat scale, bool opaque, const std::function<void(const CGContextRef&)>& draw) {
    auto format = objc::make<UIGraphicsImageRendererFormat>();
    format->setScale(scale);
    format->setOpaque(false);
    auto renderer = UIGraphicsImageRenderer::initWithSize(size, format.get());
    Strong<UIImage> image = renderer->imageWithActions([&](UIGraphicsImageRendererContext* ctx) { draw(ctx->CGContext()); });
    // Without an image the result is null, and the exported drawing functions pass that straight
    // on to their callers.
    if (!image) return nullptr;
    return opaque ? CGImageCreateCopyWithAlphaInfo(image->CGImage(), kCGImageAlphaNoneSkipFirst) : image->CGImage();
}

// Stops are pairs of location and colour, with locations running from 0 to 1 in ascending order.
// They are split into two parallel arrays because the gradient constructor takes them separately.
CGGradientRef gradient(std::initializer_list<std::pair<double, CGColorRef>> stops) {
    std::vector<CGColorRef> colors;
    std::vector<CGFloat> locations;
    for (const auto& [location, color] : stops) {
        locations.push_back(location);
        colors.push_back(color);
    }
    return CGGradientCreateWithColors(CGColorSpaceCreateDeviceRGB(), colors, locations);
}

CGColorRef color(Rgb c, double alpha) { return CGColorCreateSRGB(c.r, c.g, c.b, alpha); }

void fillColor(const CGContextRef& c, uint32_t v, double alpha = 1) {
    Rgb k = rgb(v);
    CGContextSetRGBFillColor(c, k.r, k.g, k.b, alpha);
}

void strokeColor(const CGContextRef& c, uint32_t v, double alpha = 1) {
    Rgb k = rgb(v);
    CGContextSetRGBStrokeColor(c, k.r, k.g, k.b, alpha);
}

// Appends a closed rounded rectangle to the current path; the caller begins the path and paints
// it. Only the corners are spelled out, because each arc call also adds the straight line from the
// previous point to the start of its arc.
void roundedRectPath(const CGContextRef& c, CGRect r, CGFloat radius) {
    const CGFloat x0 = r.origin.x, y0 = r.origin.y, x1 = x0 + r.size.width, y1 = y0 + r.size.height;
    // A radius above half the shorter side would make neighbouring arcs overlap, so it is cut
    // down. A rectangle 40 by 20 with radius 15 gets 10, which makes its short ends semicircles.
    radius = std::min({radius, r.size.width / 2, r.size.height / 2});
    CGContextMoveToPoint(c, x0 + radius, y0);
    CGContextAddArcToPoint(c, x1, y0, x1, y1, radius);
    CGContextAddArcToPoint(c, x1, y1, x0, y1, radius);
    CGContextAddArcToPoint(c, x0, y1, x0, y0, radius);
    CGContextAddArcToPoint(c, x0, y0, x1, y0, radius);
    CGContextClosePath(c);
}

/// A four-pointed sparkle centred at (x, y), `r` from the centre to a tip.
void sparklePath(const CGContextRef& c, CGFloat x, CGFloat y, CGFloat r) {
    const CGFloat w = r * 0.28;
    CGContextMoveToPoint(c, x, y - r);
    CGContextAddQuadCurveToPoint(c, x + w * 0.35, y - w * 0.35, x + r, y);
    CGContextAddQuadCurveToPoint(c, x + w * 0.35, y + w * 0.35, x, y + r);
    CGContextAddQuadCurveToPoint(c, x - w * 0.35, y + w * 0.35, x - r, y);
    CGContextAddQuadCurveToPoint(c, x - w * 0.35, y - w * 0.35, x, y - r);
    CGContextClosePath(c);
}

/// Fills the current clip with a gradient from `from` to `to` along the line p0 → p1.
void linear(const CGContextRef& c, CGPoint p0, CGPoint p1, CGColorRef from, CGColorRef to) {
    CGContextDrawLinearGradient(c, gradient({{0, from}, {1, to}}), p0, p1,
                                kCGGradientDrawsBeforeStartLocation | kCGGradientDrawsAfterEndLocation);
}

// --- Sky

/// One aurora ribbon: a curtain that rises from a wavy lower edge and fades
/// upwards, brighter where its rays reach higher.
struct Ribbon {
    double baseY;       // lower edge at the centre of the screen
    double slope;       // rise of the lower edge per point to the right
    double amplitude;   // height of the edge's main wave
    double wavelength;  // length of that wave
    // In radians. It shifts both waves of the edge and, multiplied by 3, the main wave of the
    // rays, so two ribbons with different phases do not move in step.
    double phase;
    double height;      // how far the curtain rises where its rays are longest
    double fringe;      // how far its glow reaches below the edge
    double rayLength;   // spacing of the rays
    double alphaScale;  // 1: the palette's ribbon opacity
    bool accent;        // upper fringe in the accent colour instead of the high colour
    // The ends lie 20 points outside the screen by default, so the tips of the ribbon are out of
    // sight. As these two have defaults, the brace lists in brightRibbon and faintRibbon may stop
    // before them.
    double xFrom = -20, xTo = kAuroraScreen.width + 20;
};

struct Moon {
    CGPoint centre;
    double radius;
};

// The composition of one scene, independent of the palette. layoutFor changes only what differs
// from these defaults, so a new default reaches each scene that does not set the field.
struct SceneLayout {
    std::vector<Ribbon> ribbons;
    // starsFor shortens this band to 0.6 of its length when the palette is not dark.
    double starBand = 0.5;   // share of the screen height that holds stars
    double starShare = 1.0;  // share of the palette's star count
    bool mountains = true;
    double mountainY = 0.87;  // where the back range stands (share of the height)
    uint64_t seed = 1;
    bool moon = false;
    Moon moonShape{};
    bool topGlow = false;
    bool emblem = false;
};

/// A ribbon whose upper fringe takes the palette's high colour.
Ribbon brightRibbon(double baseY, double slope, double amplitude, double wavelength, double phase, double height,
            double rayLength) {
    // The values are matched to the fields by position, so the order here must follow the order in
    // Ribbon. The literals are the fringe, the opacity scale and the accent flag.
    return {baseY, slope, amplitude, wavelength, phase, height, 26, rayLength, 1.0, false};
}

/// A fainter, lower ribbon in the accent colour.
Ribbon faintRibbon(double baseY, double slope, double amplitude, double wavelength, double phase, double height,
              double rayLength, double alphaScale = 0.65) {
    return {baseY, slope, amplitude, wavelength, phase, height, 18, rayLength, alphaScale, true};
}

// Each scene has a seed of its own, which gives it its own stars and skyline. The switch has no
// default branch: a value outside the list would return the plain SceneLayout, with mountains but
// no ribbons.
SceneLayout layoutFor(AuroraScene scene) {
    SceneLayout l;
    switch (scene) {
    case AuroraScene::Global:
        l.ribbons = {brightRibbon(250, -0.12, 24, 260, 0.4, 170, 64), faintRibbon(335, 0.05, 16, 190, 2.1, 110, 48)};
        l.seed = 11;
        break;
    case AuroraScene::Home:
        l.ribbons = {brightRibbon(205, -0.2, 32, 300, 1.1, 185, 70), faintRibbon(300, -0.05, 14, 170, 0.3, 100, 44, 0.55)};
        // Confines the second ribbon to part of the screen, so its tapered ends become visible.
        // ribbonBody tapers over a fifth of the length at either end: of these 310 points the
        // first 62 and the last 62, leaving the stretch from 172 to 358 untapered.
        l.ribbons[1].xFrom = 110;
        l.ribbons[1].xTo = 420;
        l.starBand = 0.45;
        l.starShare = 0.9;
        l.mountainY = 0.9;
        l.seed = 23;
        break;
    case AuroraScene::Chat:
        l.ribbons = {brightRibbon(265, -0.08, 28, 240, 0.7, 195, 66), faintRibbon(365, 0.06, 15, 170, 2.6, 115, 46)};
        l.starBand = 0.55;
        l.mountainY = 0.88;
        l.seed = 37;
        break;
    case AuroraScene::Contacts:
        l.ribbons = {brightRibbon(330, 0.42, 20, 220, 1.9, 180, 60), faintRibbon(430, 0.3, 14, 160, 0.2, 110, 42, 0.6)};
        l.starShare = 0.9;
        l.mountainY = 0.88;
        l.seed = 41;
        break;
    case AuroraScene::Discover:
        l.ribbons = {brightRibbon(300, -0.25, 26, 250, 0.9, 165, 68)};
        l.starBand = 0.55;
        l.starShare = 1.1;
        l.moon = true;
        l.moonShape = {{296, 146}, 30};
        l.seed = 53;
        break;
    case AuroraScene::Me:
        l.ribbons = {brightRibbon(235, 0.0, 22, 200, 1.4, 150, 56), faintRibbon(310, 0.1, 12, 150, 0.6, 90, 40, 0.5)};
        l.ribbons[0].alphaScale = 0.9;
        l.starShare = 0.8;
        l.mountainY = 0.9;
        l.topGlow = true;
        l.seed = 67;
        break;
    case AuroraScene::Moments:
        l.ribbons = {brightRibbon(185, 0.15, 26, 230, 2.3, 150, 58), faintRibbon(250, -0.12, 18, 180, 1.0, 120, 46, 0.7)};
        l.starBand = 0.6;
        l.starShare = 1.2;
        l.mountainY = 0.84;
        l.seed = 79;
        break;
    case AuroraScene::Launch:
        l.ribbons = {brightRibbon(285, -0.1, 36, 280, 0.5, 215, 72), faintRibbon(335, 0.08, 18, 200, 1.8, 125, 50, 0.7)};
        l.starBand = 0.55;
        l.mountainY = 0.88;
        l.emblem = true;
        l.seed = 97;
        break;
    }
    return l;
}

// The y of the ribbon's lower edge at x. The second sine has a little under half the wavelength
// and a different phase factor, so the wave does not look regular. Together the two stay within
// 1.35 times the amplitude.
double ribbonEdge(const Ribbon& r, double x, double sway) {
    const double centre = kAuroraScreen.width / 2;
    const double p = r.phase + sway;
    // The slope is taken from the screen's centre, so changing it turns the ribbon without moving
    // its middle. As y grows downwards, a negative slope lifts the edge towards the right: -0.12
    // puts it 12 points higher at 100 points right of the centre.
    return r.baseY + r.slope * (x - centre) + r.amplitude * std::sin(kTau * x / r.wavelength + p) +
           0.35 * r.amplitude * std::sin(kTau * x / (r.wavelength * 0.47) + 1.7 * p + 1.3);
}

/// How far the curtain's rays reach at x, from about 0.4 to 1.
double rayReach(const Ribbon& r, double x, double drift) {
    return 0.7 + 0.16 * std::sin(kTau * x / r.rayLength + r.phase * 3 + drift) +
           0.09 * std::sin(kTau * x / (r.rayLength * 2.3) - drift + 2.1) +
           0.05 * std::sin(kTau * x / (r.rayLength * 0.61) + 2 * drift + 0.4);
}

/// How much of the ribbon there is along its length: it thins out towards
/// both ends and once, a little, in the middle.
double ribbonBody(const Ribbon& r, double x) {
    const double length = r.xTo - r.xFrom;
    const double u = (x - r.xFrom) / length;
    const double ends = smoothstep(u / 0.2) * smoothstep((1 - u) / 0.2);
    const double waist = 1 - 0.4 * std::exp(-std::pow((u - 0.5) / 0.12, 2));
    return ends * waist;
}

void drawRibbon(const CGContextRef& c, const Ribbon& r, const AuroraPalette& p, double phase) {
    // The curtain is a stack of thin translucent layers of one colour each,
    // every one reaching a bit higher than the one before; where they overlap
    // near the lower edge the ribbon is brightest, and it fades towards the
    // tips of the rays. The layers are plain fills: a gradient of alpha this
    // low would show its 8-bit steps as stripes.
    constexpr int kLayers = 36;
    // The edge swings to and fro while the rays move on through a full turn. Both give the same
    // picture at phase 0 and phase 1, so frames over that span form a seamless loop.
    const double sway = 0.35 * std::sin(kTau * phase);
    const double drift = kTau * phase;
    // The cap at 0.95 keeps 1 - total above zero, so even the densest ribbon lets a little of the
    // sky through.
    const double total = std::clamp(p.ribbonAlpha * r.alphaScale, 0.0, 0.95);
    // Solves 1 - (1 - a)^36 = total for a, the opacity each layer needs so that all of them
    // together reach the total. For a total of 0.6 that is 1 - 0.4^(1/36), about 0.025. Because of
    // this, changing the number of layers leaves the ribbon's strength near its edge as it was.
    const double layerAlpha = 1 - std::pow(1 - total, 1.0 / kLayers);
    const Rgb low = rgb(p.ribbonLow);
    const Rgb high = rgb(r.accent ? p.ribbonAccent : p.ribbonHigh);
    constexpr double kStep = 3;
    CGContextSaveGState(c);
    // Screen blending can only lighten what lies below, which makes the ribbon glow on a dark sky.
    // On a pale sky there is little left to lighten, so the colours are laid over it normally.
    CGContextSetBlendMode(c, p.dark ? kCGBlendModeScreen : kCGBlendModeNormal);
    for (int i = 0; i < kLayers; ++i) {
        // Runs from 1/36 to 1. The last layer therefore reaches the full height of the rays and
        // has no glow below the edge, as that part is scaled by 1 - t.
        const double t = double(i + 1) / kLayers;
        CGContextBeginPath(c);
        bool first = true;
        // Traces the upper outline from left to right. The half step of slack makes the last point
        // land within 1.5 points of the end even when the length is not a multiple of the step or
        // rounding has crept in.
        for (double x = r.xFrom; x <= r.xTo + kStep / 2; x += kStep) {
            const double y = ribbonEdge(r, x, sway) - r.height * t * rayReach(r, x, drift) * ribbonBody(r, x);
            if (first) CGContextMoveToPoint(c, x, y);
            else CGContextAddLineToPoint(c, x, y);
            first = false;
        }
        // Comes back along the lower outline from right to left, so that the two passes enclose
        // one area. The glow is added to y and so lies below the edge; its depth varies less than
        // the rays do, with a factor between 0.76 and 1.
        for (double x = r.xTo; x >= r.xFrom - kStep / 2; x -= kStep) {
            const double y = ribbonEdge(r, x, sway) +
                             r.fringe * (1 - t) * (0.6 + 0.4 * rayReach(r, x, drift)) * ribbonBody(r, x);
            CGContextAddLineToPoint(c, x, y);
        }
        CGContextClosePath(c);
        // The first nine layers, up to t = 0.25, keep the low colour because smoothstep clamps
        // negative input to 0. The blend is half way at t = 0.625 and reaches the upper colour
        // with the last layer.
        const Rgb k = mix(low, high, smoothstep((t - 0.25) / 0.75));
        CGContextSetRGBFillColor(c, k.r, k.g, k.b, layerAlpha);
        CGContextFillPath(c);
    }
    CGContextRestoreGState(c);
}

// Must cover the whole screen, because AuroraDrawBackground asks for an opaque image and this is
// its first layer. The gradient is drawn past both ends for that reason.
void drawSkyGradient(const CGContextRef& c, const AuroraPalette& p) {
    const CGSize s = kAuroraScreen;
    CGGradientRef sky = gradient({{0, AuroraColor(p.skyTop)}, {0.55, AuroraColor(p.skyMid)}, {1, AuroraColor(p.skyBottom)}});
    CGContextDrawLinearGradient(c, sky, {0, 0}, {0, s.height},
                                kCGGradientDrawsBeforeStartLocation | kCGGradientDrawsAfterEndLocation);
    // A warm glow low on the horizon at dusk, a faint violet one at night.
    const Rgb glow = rgb(p.haze);
    // Both stops have the same colour and differ only in alpha, so the glow fades out without
    // changing its hue. It is drawn without extension and ends at a radius of 300 points.
    CGGradientRef horizon = gradient({{0, color(glow, p.dark ? 0.45 : 0.7)}, {1, color(glow, 0)}});
    CGContextDrawRadialGradient(c, horizon, {s.width * 0.3, s.height * 0.9}, 0, {s.width * 0.3, s.height * 0.9}, 300, 0);
}

struct Star {
    double x, y, radius, alpha, twinklePhase;
    int twinkleSpeed;
};

// The same scene gets different stars in a dark and in a light palette, because the darkness is
// part of the seed. Neither scale nor animation phase plays a part, so the stars keep their places
// from frame to frame. The count only ends the loop: raising it adds stars and leaves the earlier
// ones alone.
std::vector<Star> starsFor(const SceneLayout& l, const AuroraPalette& p) {
    Random random(l.seed * 7919 + (p.dark ? 1 : 0));
    const int count = int(std::lround(p.starCount * l.starShare));
    std::vector<Star> stars;
    for (int i = 0; i < count; ++i) {
        Star s;
        // Six numbers are drawn per star, in a fixed order. The power of 1.4 used for y pushes
        // stars upwards: a draw of 0.5 becomes about 0.38, so half of them fall in the top 38
        // percent of the band.
        s.x = random.range(4, kAuroraScreen.width - 4);
        // More stars high up than near the ribbons.
        s.y = 6 + std::pow(random.next(), 1.4) * kAuroraScreen.height * l.starBand * (p.dark ? 1.0 : 0.6);
        s.radius = random.range(0.35, 1.15);
        s.alpha = random.range(0.35, 1.0) * p.starAlpha;
        s.twinklePhase = random.next();
        // A whole number of twinkles per loop brings each star back to its starting brightness at
        // phase 1. Any fractional speed would show as a flicker where the loop restarts.
        s.twinkleSpeed = random.next() < 0.5 ? 1 : 2;
        stars.push_back(s);
    }
    return stars;
}

void drawStars(const CGContextRef& c, const std::vector<Star>& stars, double phase) {
    for (const Star& s : stars) {
        // Swings between 0.2 and 1, so a star dims but does not vanish unless its own alpha is 0.
        const double twinkle = 0.6 + 0.4 * std::sin(kTau * (phase * s.twinkleSpeed + s.twinklePhase));
        const double a = s.alpha * twinkle;
        // Only the largest stars get a halo. With radii spread evenly from 0.35 to 1.15 that is a
        // little under a third of them.
        if (s.radius > 0.9) {
            CGGradientRef glow = gradient({{0, CGColorCreateSRGB(1, 1, 1, a * 0.35)}, {1, CGColorCreateSRGB(1, 1, 1, 0)}});
            CGContextDrawRadialGradient(c, glow, {s.x, s.y}, 0, {s.x, s.y}, s.radius * 5, 0);
        }
        CGContextSetRGBFillColor(c, 1, 1, 1, a);
        CGContextFillEllipseInRect(c, CGRectMake(s.x - s.radius, s.y - s.radius, 2 * s.radius, 2 * s.radius));
    }
}

/// A mountain range: peaks with concave flanks over a base line, the ridge
/// roughened a little.
void rangePath(const CGContextRef& c, Random& random, double baseY, double minHeight, double maxHeight, int peaks) {
    struct Peak {
        double x, height, width;
    };
    std::vector<Peak> list;
    for (int i = 0; i < peaks; ++i) {
        // Each peak gets its own slot of the width and stays off the slot's borders, so peaks do
        // not bunch up. With five peaks the third lands between 42 and 58 percent of the width.
        const double x = (i + random.range(0.1, 0.9)) * kAuroraScreen.width / peaks;
        // The elements of a brace list are evaluated from left to right, so height is drawn before
        // width. Arguments of an ordinary function call have no such order, and the skyline could
        // then differ between compilers.
        list.push_back({x, random.range(minHeight, maxHeight), random.range(70, 140)});
    }
    const double roughness = random.range(0, kTau);
    CGContextBeginPath(c);
    // The outline starts and ends 5 points outside the screen, which keeps its vertical sides out
    // of the picture.
    CGContextMoveToPoint(c, -5, kAuroraScreen.height + 5);
    for (double x = -5; x <= kAuroraScreen.width + 5; x += 3) {
        double lift = 0;
        for (const Peak& peak : list) {
            // Falls in a straight line from 1 at the peak to 0 at its width; the power of 1.6 then
            // hollows out the flank. Half way down, 0.5 becomes about 0.33 of the height. Taking
            // the maximum lets the higher peak hide the lower one, where a sum would pile them up.
            const double d = 1 - std::abs(x - peak.x) / peak.width;
            if (d > 0) lift = std::max(lift, peak.height * std::pow(d, 1.6));
        }
        // Two sines of unrelated lengths roughen the ridge by at most 3.6 points. Between peaks,
        // where the lift is 0, this can take the ridge slightly below the base line.
        lift += 2.2 * std::sin(x / 7.3 + roughness) + 1.4 * std::sin(x / 3.1 + 2 * roughness);
        CGContextAddLineToPoint(c, x, baseY - lift);
    }
    CGContextAddLineToPoint(c, kAuroraScreen.width + 5, kAuroraScreen.height + 5);
    CGContextClosePath(c);
}

void drawMountains(const CGContextRef& c, const SceneLayout& l, const AuroraPalette& p) {
    // A generator separate from that of the stars, and seeded without regard to the palette. The
    // skyline of a scene is thus the same by day and by night, and changing the stars cannot alter
    // it.
    Random random(l.seed * 104729 + 5);
    const double h = kAuroraScreen.height;
    const double backY = h * l.mountainY;
    const double frontY = backY + h * 0.07;

    // A clip can only be narrowed, so it is undone by restoring the state. Without that the front
    // range would be visible only where it overlaps the back one.
    CGContextSaveGState(c);
    rangePath(c, random, backY, 40, 105, 5);
    CGContextClip(c);
    linear(c, {0, backY - 110}, {0, h}, AuroraColor(p.mountainBack), AuroraColor(p.mountainBack, 1));
    // Haze settles in the valley between the two ranges.
    linear(c, {0, backY - 40}, {0, frontY}, AuroraColor(p.haze, 0), AuroraColor(p.haze, p.dark ? 0.25 : 0.45));
    CGContextRestoreGState(c);

    CGContextSaveGState(c);
    // Has to follow the back range, both because it is painted over it and because it goes on with
    // the same sequence of random numbers.
    rangePath(c, random, frontY, 20, 60, 4);
    CGContextClip(c);
    linear(c, {0, frontY - 60}, {0, h}, AuroraColor(p.mountainFront), AuroraColor(p.mountainFront, 1));
    CGContextRestoreGState(c);
}

// Narrows the clip to a crescent: a disc minus a second disc of the same size, moved right by the
// offset and up by 0.45 of it. The caller saves the state first and restores it later. No path is
// begun here, so the current path must be empty on entry.
void crescentClip(const CGContextRef& c, CGPoint centre, double radius, double offset) {
    const CGRect outer = CGRectMake(centre.x - radius, centre.y - radius, 2 * radius, 2 * radius);
    CGContextAddEllipseInRect(c, outer);
    CGContextClip(c);
    // Under the even-odd rule this keeps what lies in exactly one of the discs. That includes the
    // part of the moved disc sticking out of the first one, which the clip set just before
    // removes.
    CGContextAddEllipseInRect(c, outer);
    CGContextAddEllipseInRect(c, CGRectMake(centre.x - radius + offset, centre.y - radius - offset * 0.45, 2 * radius,
                                            2 * radius));
    CGContextEOClip(c);
}

void drawMoon(const CGContextRef& c, const Moon& m, const AuroraPalette& p) {
    CGGradientRef halo = gradient({{0, AuroraColor(0xFFFFFF, p.dark ? 0.22 : 0.35)}, {1, AuroraColor(0xFFFFFF, 0)}});
    // The halo begins at 0.8 of the radius and nothing is painted further in, so the unlit middle
    // of the moon shows the sky. For a radius of 30 it spans 24 to 96 points from the centre.
    CGContextDrawRadialGradient(c, halo, m.centre, m.radius * 0.8, m.centre, m.radius * 3.2, 0);
    CGContextSaveGState(c);
    crescentClip(c, m.centre, m.radius, m.radius * 0.55);
    linear(c, {m.centre.x - m.radius, m.centre.y - m.radius}, {m.centre.x + m.radius, m.centre.y + m.radius},
           AuroraColor(0xFFF8E8), AuroraColor(p.dark ? 0xE9E2FF : 0xFFE3D2));
    CGContextRestoreGState(c);
}

// Centres the text on centreX by measuring it with the very attributes it is drawn with; size or
// kerning set after the measurement would put it off centre. It takes no context because the
// string call draws into UIKit's current one, so it has to run inside a drawImage callback.
void drawText(const std::string& text, Arg<UIFont> font, uint32_t rgbValue, double alpha, CGFloat centreX, CGFloat top,
              double kern = 0) {
    auto attributes = NSMutableDictionary::dictionary();
    attributes->setObject(font, NSFontAttributeName);
    Rgb k = rgb(rgbValue);
    attributes->setObject(UIColor::colorWithRed(k.r, k.g, k.b, alpha), NSForegroundColorAttributeName);
    if (kern != 0) attributes->setObject(NSNumber::numberWithDouble(kern), NSKernAttributeName);
    const CGSize size = NSStringSizeWithAttributes(text, attributes.get());
    NSStringDrawAtPoint(text, {centreX - size.width / 2, top}, attributes.get());
}

// Placed by fixed distances from its centre at y = 400: the halo reaches 132 points out, and the
// two lines of text start at y = 466 and y = 522.
void drawEmblem(const CGContextRef& c, const AuroraPalette& p) {
    const CGPoint centre{kAuroraScreen.width / 2, 400};
    const double radius = 44;
    CGGradientRef halo = gradient({{0, AuroraColor(p.accentB, p.dark ? 0.35 : 0.3)}, {1, AuroraColor(p.accentB, 0)}});
    CGContextDrawRadialGradient(c, halo, centre, radius * 0.6, centre, radius * 3, 0);
    CGContextSaveGState(c);
    crescentClip(c, centre, radius, radius * 0.5);
    linear(c, {centre.x - radius, centre.y - radius}, {centre.x + radius, centre.y + radius}, AuroraColor(p.accentA),
           AuroraColor(p.accentB));
    CGContextRestoreGState(c);
    fillColor(c, p.dark ? 0xFFFFFF : p.accentB, 0.95);
    CGContextBeginPath(c);
    // Lies about 27 points right of and 18 above the centre, which is inside the disc but in the
    // part the crescent leaves out.
    sparklePath(c, centre.x + radius * 0.62, centre.y - radius * 0.42, 9);
    CGContextFillPath(c);

    drawText("极光", UIFont::systemFontOfSize(40, UIFontWeightSemibold), p.emblemText, 1, centre.x, centre.y + 66, 6);
    drawText("LUSTRINE  AURORA", UIFont::systemFontOfSize(12, UIFontWeightMedium), p.emblemText, 0.7, centre.x,
             centre.y + 122, 3);
}

} // namespace

CGColorRef AuroraColor(uint32_t rgbValue, CGFloat alpha) { return color(rgb(rgbValue), alpha); }

// A phase from 0 to 1 covers one loop of the animation and affects only the stars and ribbons.
// Layout and stars are worked out before drawing starts. The layers go from back to front, so the
// ribbons pass over the moon and the mountains hide whatever hangs down behind them.
CGImageRef AuroraDrawBackground(AuroraScene scene, const AuroraPalette& palette, CGFloat scale, double phase) {
    const SceneLayout layout = layoutFor(scene);
    const std::vector<Star> stars = starsFor(layout, palette);
    return drawImage(kAuroraScreen, scale, true, [&](const CGContextRef& c) {
        drawSkyGradient(c, palette);
        if (layout.topGlow) {
            const CGPoint top{kAuroraScreen.width / 2, 110};
            CGGradientRef glow = gradient({{0, AuroraColor(palette.ribbonHigh, 0.32)}, {1, AuroraColor(palette.ribbonHigh, 0)}});
            CGContextDrawRadialGradient(c, glow, top, 0, top, 230, 0);
        }
        drawStars(c, stars, phase);
        if (layout.moon) drawMoon(c, layout.moonShape, palette);
        for (const Ribbon& r : layout.ribbons) drawRibbon(c, r, palette, phase);
        if (layout.mountains) drawMountains(c, layout, palette);
        if (layout.emblem) drawEmblem(c, palette);
    });
}

namespace {

/// The accent line along a bar's edge: teal through violet to pink.
void accentLine(const CGContextRef& c, const AuroraPalette& p, CGRect line, double alpha) {
    CGContextSaveGState(c);
    CGContextClipToRect(c, line);
    CGGradientRef g = gradient({{0, AuroraColor(p.accentA, alpha)},
                                {0.55, AuroraColor(p.accentB, alpha)},
                                {1, AuroraColor(p.accentPink, alpha)}});
    CGContextDrawLinearGradient(c, g, {line.origin.x, 0}, {line.origin.x + line.size.width, 0}, 0);
    CGContextRestoreGState(c);
}

} // namespace

CGImageRef AuroraDrawNavBar(const AuroraPalette& p, CGFloat scale) {
    const CGSize s = kAuroraNavBar;
    return drawImage(s, scale, false, [&](const CGContextRef& c) {
        // Adding to the palette's opacity can go past 1, hence the cap: 0.95 + 0.12 becomes 1. The
        // top takes the colour of the sky's upper end and is the denser part of the bar.
        linear(c, {0, 0}, {0, s.height}, AuroraColor(p.skyTop, std::min(1.0, p.barAlpha + 0.12)),
               AuroraColor(p.barTint, p.barAlpha));
        // 0.67 points come to two pixels at a scale of 3. The line runs along the bottom here and
        // along the top in the tab and input bars, in both cases on the side that faces the
        // content.
        accentLine(c, p, CGRectMake(0, s.height - 0.67, s.width, 0.67), 0.7);
    });
}

CGImageRef AuroraDrawTabBar(const AuroraPalette& p, CGFloat scale) {
    const CGSize s = kAuroraTabBar;
    return drawImage(s, scale, false, [&](const CGContextRef& c) {
        fillColor(c, p.barTint, p.barAlpha);
        CGContextFillRect(c, CGRectMake(0, 0, s.width, s.height));
        CGContextSaveGState(c);
        // Keeps the glow to the top 24 points, since linear would otherwise paint on to the bottom
        // of the bar. It must be restored before the accent line sets a clip of its own.
        CGContextClipToRect(c, CGRectMake(0, 0, s.width, 24));
        linear(c, {0, 0}, {0, 24}, AuroraColor(p.accentB, p.dark ? 0.16 : 0.12), AuroraColor(p.accentB, 0));
        CGContextRestoreGState(c);
        accentLine(c, p, CGRectMake(0, 0, s.width, 0.67), 0.6);
    });
}

CGImageRef AuroraDrawInputBar(const AuroraPalette& p, CGFloat scale) {
    const CGSize s = kAuroraInputBar;
    return drawImage(s, scale, false, [&](const CGContextRef& c) {
        // Opacity grows towards the bottom, by 0.06 at the top and 0.14 at the lower edge, each
        // capped at 1.
        linear(c, {0, 0}, {0, s.height}, AuroraColor(p.barTint, std::min(1.0, p.barAlpha + 0.06)),
               AuroraColor(p.barTint, std::min(1.0, p.barAlpha + 0.14)));
        accentLine(c, p, CGRectMake(0, 0, s.width, 0.67), 0.5);
    });
}

namespace {

/// The outline of a sent bubble (tail on the right), `inset` points inside
/// the outer edge.
void bubblePath(const CGContextRef& c, double inset) {
    const CGSize s = kAuroraBubble;
    const double tail = 6;
    const double x1 = s.width - tail;
    // The corner radius shrinks with the inset, which keeps an inner outline at an even distance
    // from the outer one around the corners.
    roundedRectPath(c, CGRectMake(0.5 + inset, 0.5 + inset, x1 - 0.5 - 2 * inset, s.height - 1 - 2 * inset),
                    kAuroraBubbleCornerRadius - inset);
    // The tip moves back by more than the inset, because the border around a sharp point would
    // otherwise come out thinner than along the sides.
    const double tipX = s.width - 0.5 - inset * 1.6;
    // The tail starts 2 points inside the body's outer edge. At the largest inset used, 1.25, the
    // body ends at x1 - 1.25 and still covers that start, so no gap opens between the two.
    CGContextMoveToPoint(c, x1 - 2, 12.5 + inset);
    CGContextAddCurveToPoint(c, x1 + 1.5, 13.5 + inset, tipX - 1.5, 15.5, tipX, 17);
    CGContextAddCurveToPoint(c, tipX - 1.5, 18.5, x1 + 1.5, 20.5 - inset, x1 - 2, 21.5 - inset);
    CGContextClosePath(c);
}

} // namespace

CGImageRef AuroraDrawBubble(const AuroraPalette& p, bool sent, AuroraBubbleStyle style, CGFloat scale) {
    const CGSize s = kAuroraBubble;
    return drawImage(s, scale, false, [&](const CGContextRef& c) {
        // Received bubbles are the mirror image of sent ones.
        if (!sent) {
            // Maps x to width - x, after which all coordinates below can be written for a tail on
            // the right. The move has to come before the flip; in the reverse order the picture
            // would land outside the bitmap.
            CGContextTranslateCTM(c, s.width, 0);
            CGContextScaleCTM(c, -1, 1);
        }
        if (sent) {
            uint32_t from = p.sendFrom, to = p.sendTo;
            // A style other than Sparkle or Rim keeps the first pair of colours.
            if (style == AuroraBubbleStyle::Sparkle) from = p.sendAltFrom, to = p.sendAltTo;
            if (style == AuroraBubbleStyle::Rim) from = p.sendThirdFrom, to = p.sendThirdTo;
            CGContextSaveGState(c);
            CGContextBeginPath(c);
            bubblePath(c, 0);
            CGContextClip(c);
            linear(c, {0, 0}, {s.width, s.height}, AuroraColor(from), AuroraColor(to));
            // A soft sheen across the top, inside the cap that is never stretched.
            linear(c, {0, 0}, {0, 16}, AuroraColor(0xFFFFFF, p.dark ? 0.12 : 0.3), AuroraColor(0xFFFFFF, 0));
            CGContextRestoreGState(c);
        } else {
            uint32_t rim = p.recvBorder, fill = p.recvFill;
            if (style == AuroraBubbleStyle::Sparkle) fill = p.recvAltFill;
            if (style == AuroraBubbleStyle::Rim) rim = p.recvThirdBorder, fill = p.recvThirdFill;
            // Fills the whole shape with the border colour first; the smaller fill then leaves a
            // ring of it. The ring is 0.75 points wide, or 1.25 in the Rim style.
            fillColor(c, rim, 1);
            CGContextBeginPath(c);
            bubblePath(c, 0);
            CGContextFillPath(c);
            // Copy mode replaces the border colour inside the ring instead of blending with it.
            // With normal blending a translucent fill would let the opaque border colour show
            // through the whole bubble.
            CGContextSetBlendMode(c, kCGBlendModeCopy);
            fillColor(c, fill, p.recvAlpha);
            CGContextBeginPath(c);
            bubblePath(c, style == AuroraBubbleStyle::Rim ? 1.25 : 0.75);
            CGContextFillPath(c);
            // The ornaments below are translucent and need normal blending. In copy mode they
            // would replace the bubble's own colour and opacity where they are drawn.
            CGContextSetBlendMode(c, kCGBlendModeNormal);
        }
        if (style == AuroraBubbleStyle::Sparkle) {
            fillColor(c, sent ? 0xFFFFFF : p.accentB, sent ? 0.9 : 0.8);
            CGContextBeginPath(c);
            // Both sparkles sit in the upper corner away from the tail. That is the left one for a
            // sent bubble and, through the mirroring, the right one for a received bubble.
            sparklePath(c, 8, 8, 4.5);
            CGContextFillPath(c);
            fillColor(c, sent ? 0xFFFFFF : p.accentA, 0.7);
            CGContextBeginPath(c);
            sparklePath(c, 14.5, 5.5, 2.2);
            CGContextFillPath(c);
        }
        if (style == AuroraBubbleStyle::Rim) {
            // Three small stars in the top corner and a line of light along
            // the bottom, which stretches along its own length only.
            const double stars[][3] = {{6.5, 6, 1.3}, {10.5, 4.2, 0.8}, {12, 8.6, 0.9}};
            for (const auto& star : stars) {
                fillColor(c, sent ? 0xFFFFFF : p.accentA, sent ? 0.85 : 0.75);
                CGContextBeginPath(c);
                CGContextAddEllipseInRect(c, CGRectMake(star[0] - star[2], star[1] - star[2], 2 * star[2], 2 * star[2]));
                CGContextFillPath(c);
            }
            // Runs from x = 8 to 14 points before the right edge. The tail takes up the last 6 of
            // these, so the line keeps the same 8 points from either side of the body.
            accentLine(c, p, CGRectMake(8, s.height - 4.5, s.width - 6 - 16, 0.8), sent ? 0.55 : 0.45);
        }
    });
}

namespace {

/// The arcs of a voice wave around the dot at `centre`, opening to the left.
void waveArc(const CGContextRef& c, CGPoint centre, double radius) {
    constexpr double kOpening = 0.78;
    CGContextBeginPath(c);
    CGContextAddArc(c, centre.x, centre.y, radius, std::numbers::pi - kOpening, std::numbers::pi + kOpening, false);
    CGContextStrokePath(c);
}

} // namespace

CGImageRef AuroraDrawVoiceWave(const AuroraPalette& p, bool sent, int frame, CGFloat scale) {
    const CGSize s = kAuroraVoice;
    return drawImage(s, scale, false, [&](const CGContextRef& c) {
        // Drawn for the sent side; the received wave is its mirror image.
        if (!sent) {
            CGContextTranslateCTM(c, s.width, 0);
            CGContextScaleCTM(c, -1, 1);
        }
        const uint32_t ink = sent ? p.sendText : p.recvText;
        const CGPoint centre{s.width - 5, s.height / 2};
        fillColor(c, ink);
        CGContextBeginPath(c);
        CGContextAddEllipseInRect(c, CGRectMake(centre.x - 2, centre.y - 2, 4, 4));
        CGContextFillPath(c);
        CGContextSetLineCap(c, kCGLineCapRound);
        CGContextSetLineWidth(c, 2);
        // Frame 0 is the wave at rest with all three arcs. Other values count the arcs shown and
        // are forced into 1 to 3, so 7 gives 3 and a negative number gives 1.
        const int arcs = frame == 0 ? 3 : std::clamp(frame, 1, 3);
        for (int i = 1; i <= arcs; ++i) {
            // While playing, the arc just reached is drawn strongest.
            const double alpha = frame == 0 || i == arcs ? 1.0 : 0.5;
            // In frame 2, arc 1 is drawn in the ink colour at half strength, arc 2 in the accent
            // colour at full strength, and arc 3 is absent.
            strokeColor(c, i == arcs && frame != 0 ? p.accentB : ink, alpha);
            waveArc(c, centre, 4.5 * i);
        }
    });
}

CGImageRef AuroraDrawChatNavBar(const AuroraPalette& p, CGFloat scale) {
    const CGSize s = kAuroraChatNavBar;
    return drawImage(s, scale, false, [&](const CGContextRef& c) {
        linear(c, {0, 0}, {0, s.height}, AuroraColor(p.skyTop, std::min(1.0, p.barAlpha + 0.12)),
               AuroraColor(p.barTint, p.barAlpha));
        // A ribbon of light rising from left to right behind the title, laid
        // as a core with two wider, fainter glows around it.
        const double glow = p.dark ? 0.3 : 0.24;
        // Entries with the same index belong together, widest and faintest first. In a dark
        // palette the three alphas are 0.09, 0.165 and 0.3, and they add up in the core where the
        // bands overlap.
        const double spreads[] = {10, 5, 0};
        const double strengths[] = {0.3, 0.55, 1};
        for (int layer = 0; layer < 3; ++layer) {
            const double spread = spreads[layer], alpha = glow * strengths[layer];
            // Each band clips to its own shape. The restore at the end of the turn also frees the
            // accent line drawn after the loop, which would otherwise appear only where it crosses
            // the bands.
            CGContextSaveGState(c);
            CGContextBeginPath(c);
            for (int x = 0; x <= int(s.width); x += 8) {
                const double y = s.height * (0.78 - 0.34 * x / s.width) + 5 * std::sin(x / 41.0) + spread;
                if (x == 0) CGContextMoveToPoint(c, x, y);
                else CGContextAddLineToPoint(c, x, y);
            }
            // Rounds the width down to a multiple of 8, which is the x where the pass above ended:
            // for a width of 390 both use 384. The return pass follows the band's upper edge,
            // where the spread is subtracted to widen the band upwards.
            for (int x = int(s.width) / 8 * 8; x >= 0; x -= 8) {
                const double y = s.height * (0.62 - 0.34 * x / s.width) + 4 * std::sin(x / 37.0 + 1.3) - spread;
                CGContextAddLineToPoint(c, x, y);
            }
            CGContextClosePath(c);
            CGContextClip(c);
            CGGradientRef band = gradient({{0, AuroraColor(p.ribbonLow, alpha)},
                                           {0.5, AuroraColor(p.ribbonHigh, alpha)},
                                           {1, AuroraColor(p.accentPink, alpha * 0.7)}});
            CGContextDrawLinearGradient(c, band, {0, 0}, {s.width, 0}, 0);
            CGContextRestoreGState(c);
        }
        accentLine(c, p, CGRectMake(0, s.height - 0.67, s.width, 0.67), 0.7);
    });
}

CGImageRef AuroraDrawInputText(const AuroraPalette& p, CGFloat scale) {
    const CGSize s = kAuroraInputText;
    return drawImage(s, scale, false, [&](const CGContextRef& c) {
        linear(c, {0, 0}, {0, s.height}, AuroraColor(p.fieldFill, std::min(1.0, p.fieldAlpha + 0.08)),
               AuroraColor(p.fieldFill, p.fieldAlpha));
        // A highlight along the top and a faint accent line along the bottom.
        fillColor(c, 0xFFFFFF, p.dark ? 0.08 : 0.9);
        CGContextFillRect(c, CGRectMake(0, 0, s.width, 0.67));
        fillColor(c, p.accentB, p.dark ? 0.45 : 0.3);
        CGContextFillRect(c, CGRectMake(0, s.height - 1, s.width, 1));
    });
}

CGImageRef AuroraDrawSearchField(const AuroraPalette& p, CGFloat scale) {
    const CGSize s = kAuroraSearchField;
    return drawImage(s, scale, false, [&](const CGContextRef& c) {
        // Stretched across a whole field, so only a vertical shade and lines
        // that run its full width.
        linear(c, {0, 0}, {0, s.height}, AuroraColor(p.fieldFill, std::min(1.0, p.fieldAlpha + 0.12)),
               AuroraColor(p.fieldFill, std::min(1.0, p.fieldAlpha + 0.04)));
        fillColor(c, p.accentB, p.dark ? 0.4 : 0.25);
        CGContextFillRect(c, CGRectMake(0, s.height - 1, s.width, 1));
    });
}

CGImageRef AuroraDrawChatPin(const AuroraPalette& p, CGFloat scale) {
    const CGSize s = kAuroraChatPin;
    return drawImage(s, scale, false, [&](const CGContextRef& c) {
        // Shades from left to right, unlike the bars. The right end takes its colour from the
        // received bubbles, from their alternative fill when the palette is dark.
        linear(c, {0, 0}, {s.width, 0}, AuroraColor(p.barTint, std::min(1.0, p.barAlpha + 0.18)),
               AuroraColor(p.dark ? p.recvAltFill : p.recvFill, std::min(1.0, p.barAlpha + 0.1)));
        // A wash of the accent colours from the left, where the pin is.
        linear(c, {0, 0}, {s.width * 0.6, 0}, AuroraColor(p.accentA, p.dark ? 0.22 : 0.16), AuroraColor(p.accentB, 0));
        accentLine(c, p, CGRectMake(0, 0, 3, s.height), 0.9);
        fillColor(c, p.accentB, 0.85);
        CGContextBeginPath(c);
        sparklePath(c, 14, s.height / 2, 5);
        CGContextFillPath(c);
        fillColor(c, p.accentPink, 0.6);
        CGContextBeginPath(c);
        sparklePath(c, s.width - 16, 9, 3);
        CGContextFillPath(c);
    });
}

namespace {

// Turns coordinates on the 24-unit grid into points. At a unit of 2, move(8, 3.5) goes to (16, 7).
// It holds the context by reference and so must not outlive the drawing callback. Its methods only
// add to the current path.
struct GlyphPen {
    const CGContextRef& c;
    double unit;
    CGFloat x(double v) const { return v * unit; }
    void move(double px, double py) const { CGContextMoveToPoint(c, px * unit, py * unit); }
    void line(double px, double py) const { CGContextAddLineToPoint(c, px * unit, py * unit); }
    void curve(double ax, double ay, double bx, double by, double px, double py) const {
        CGContextAddCurveToPoint(c, ax * unit, ay * unit, bx * unit, by * unit, px * unit, py * unit);
    }
    void circle(double cx, double cy, double r) const {
        CGContextAddEllipseInRect(c, CGRectMake((cx - r) * unit, (cy - r) * unit, 2 * r * unit, 2 * r * unit));
    }
    void rounded(double x0, double y0, double w, double h, double r) const {
        roundedRectPath(c, CGRectMake(x0 * unit, y0 * unit, w * unit, h * unit), r * unit);
    }
};

/// The glyph's shapes as one path on the 24-unit grid; `solid` gives the
/// filled form where it differs from the line drawing.
void glyphOutline(const GlyphPen& g, AuroraGlyph glyph, bool solid) {
    switch (glyph) {
    case AuroraGlyph::Chats:
        g.move(8, 3.5);
        g.line(16, 3.5);
        g.curve(19, 3.5, 21, 5.5, 21, 8.5);
        g.line(21, 12);
        g.curve(21, 15, 19, 17, 16, 17);
        g.line(11.5, 17);
        g.line(6.5, 20.8);
        g.line(7, 17);
        g.curve(4.8, 16.6, 3, 14.8, 3, 12);
        g.line(3, 8.5);
        g.curve(3, 5.5, 5, 3.5, 8, 3.5);
        CGContextClosePath(g.c);
        break;
    case AuroraGlyph::Contacts:
        g.circle(9.5, 8.2, 3.6);
        g.move(3, 20);
        g.curve(3, 15.8, 5.8, 13.6, 9.5, 13.6);
        g.curve(13.2, 13.6, 16, 15.8, 16, 20);
        CGContextClosePath(g.c);
        // The second person is partly hidden, so the line form shows only open arcs for the head
        // and shoulder. Clipped as they are, these would give thin slivers, and the solid form has
        // a full circle and a closed shoulder instead.
        if (solid) {
            g.circle(16.8, 7.6, 2.7);
        } else {
            g.move(14.8, 4.9);
            g.curve(17.8, 4.2, 20, 6.6, 19.2, 9.2);
            g.curve(18.8, 10.4, 17.9, 11.1, 16.9, 11.3);
        }
        g.move(17.6, 13.3);
        g.curve(19.9, 13.9, 21.2, 15.8, 21.2, 18.8);
        if (solid) {
            g.line(17.4, 18.8);
            g.curve(17.4, 16.6, 16.8, 14.7, 15.6, 13.6);
            CGContextClosePath(g.c);
        }
        break;
    case AuroraGlyph::Discover:
        g.circle(12, 12, 9);
        break;
    case AuroraGlyph::Me:
        g.circle(12, 8.3, 4);
        g.move(4.5, 20.5);
        g.curve(4.5, 16, 8, 13.8, 12, 13.8);
        g.curve(16, 13.8, 19.5, 16, 19.5, 20.5);
        CGContextClosePath(g.c);
        break;
    // These three share a plain disc as their outline and get their distinguishing marks from
    // glyphDetails.
    case AuroraGlyph::Voice:
    case AuroraGlyph::Smile:
    case AuroraGlyph::Plus:
        g.circle(12, 12, 9);
        break;
    case AuroraGlyph::Search:
        g.circle(10.8, 10.8, 6.3);
        g.move(15.5, 15.5);
        g.line(20, 20);
        break;
    case AuroraGlyph::More:
        break;
    case AuroraGlyph::ChevronRight:
        g.move(9, 4.5);
        g.line(16.5, 12);
        g.line(9, 19.5);
        break;
    }
}

/// Details drawn over the glyph's outline: the chat bubble's dots, the
/// compass star, the sound waves, the smile, the plus and the three dots.
void glyphDetails(const GlyphPen& g, AuroraGlyph glyph, bool filledDots) {
    const CGContextRef& c = g.c;
    switch (glyph) {
    case AuroraGlyph::Chats:
        for (double x : {8.3, 12.0, 15.7}) {
            CGContextBeginPath(c);
            g.circle(x, 10.3, 1.15);
            CGContextFillPath(c);
        }
        break;
    case AuroraGlyph::Discover:
        CGContextBeginPath(c);
        // The pen's x conversion serves for the y coordinate and the radius as well, because the
        // grid has the same unit in both directions.
        sparklePath(c, g.x(12), g.x(12), g.x(5.6));
        if (filledDots) CGContextFillPath(c);
        else CGContextStrokePath(c);
        break;
    case AuroraGlyph::Voice:
        CGContextBeginPath(c);
        g.move(9.2, 9.6);
        g.curve(10.4, 11, 10.4, 13, 9.2, 14.4);
        g.move(12.2, 7.6);
        g.curve(14.6, 10.2, 14.6, 13.8, 12.2, 16.4);
        g.move(15.2, 5.9);
        g.curve(18.6, 9.4, 18.6, 14.6, 15.2, 18.1);
        CGContextStrokePath(c);
        break;
    case AuroraGlyph::Smile:
        CGContextBeginPath(c);
        g.move(8, 13.6);
        g.curve(9.2, 15.6, 10.5, 16.4, 12, 16.4);
        g.curve(13.5, 16.4, 14.8, 15.6, 16, 13.6);
        CGContextStrokePath(c);
        for (double x : {9.2, 14.8}) {
            CGContextBeginPath(c);
            g.circle(x, 9.8, 1.05);
            CGContextFillPath(c);
        }
        break;
    case AuroraGlyph::Plus:
        CGContextBeginPath(c);
        g.move(12, 7.5);
        g.line(12, 16.5);
        g.move(7.5, 12);
        g.line(16.5, 12);
        CGContextStrokePath(c);
        break;
    case AuroraGlyph::More:
        for (double x : {5.5, 12.0, 18.5}) {
            CGContextBeginPath(c);
            g.circle(x, 12, 1.7);
            CGContextFillPath(c);
        }
        break;
    // The remaining glyphs consist of their outline only.
    default:
        break;
    }
}

} // namespace

CGImageRef AuroraDrawGlyph(AuroraGlyph glyph, bool selected, uint32_t lineColor, const AuroraPalette& p, CGSize size,
                           CGFloat scale) {
    return drawImage(size, scale, false, [&](const CGContextRef& c) {
        // Fits the square grid to the shorter side and centres it along the longer one. A size of
        // 30 by 24 gives a unit of 1 and a shift of 3 points to the right.
        const double unit = std::min(size.width, size.height) / 24;
        CGContextTranslateCTM(c, (size.width - 24 * unit) / 2, (size.height - 24 * unit) / 2);
        GlyphPen g{c, unit};
        // Caps, joins and width are set before the state is saved further down, so they still hold
        // for the details after the restore.
        CGContextSetLineCap(c, kCGLineCapRound);
        CGContextSetLineJoin(c, kCGLineJoinRound);
        CGContextSetLineWidth(c, 1.7 * unit);
        if (!selected) {
            strokeColor(c, lineColor);
            fillColor(c, lineColor);
            CGContextBeginPath(c);
            glyphOutline(g, glyph, false);
            CGContextStrokePath(c);
            glyphDetails(g, glyph, false);
            // Leaves only the drawing callback; drawImage still returns the finished picture.
            return;
        }
        // Selected: the shape filled with the accent gradient, its details
        // cut out in white.
        CGContextSaveGState(c);
        CGContextBeginPath(c);
        glyphOutline(g, glyph, true);
        CGContextClip(c);
        linear(c, {0, 0}, {24 * unit, 24 * unit}, AuroraColor(p.accentA), AuroraColor(p.accentB));
        // Lifts the clip so that the details are not cut off at the outline, but keeps the
        // gradient already painted.
        CGContextRestoreGState(c);
        strokeColor(c, 0xFFFFFF);
        fillColor(c, 0xFFFFFF);
        glyphDetails(g, glyph, true);
    });
}

// Takes its colours from the night palette in every case, so the badge does not change with the
// theme's light or dark form.
CGImageRef AuroraDrawNameplate(CGFloat scale) {
    const CGSize s = kAuroraNameplate;
    const AuroraPalette& night = AuroraNight();
    return drawImage(s, scale, false, [&](const CGContextRef& c) {
        const CGRect disc = CGRectMake(1, 1, s.width - 2, s.height - 2);
        CGContextSaveGState(c);
        CGContextAddEllipseInRect(c, disc);
        CGContextClip(c);
        linear(c, {0, 0}, {s.width, s.height}, AuroraColor(night.skyMid), AuroraColor(night.ribbonHigh));
        // A small ribbon across the badge.
        CGGradientRef band = gradient({{0, AuroraColor(night.ribbonLow, 0)},
                                       {0.5, AuroraColor(night.ribbonLow, 0.75)},
                                       {1, AuroraColor(night.ribbonLow, 0)}});
        // Runs upwards from 78 to 52 percent of the height, is strongest at 65 percent and is
        // fully transparent at both ends, which gives it soft edges without a path.
        CGContextDrawLinearGradient(c, band, {0, s.height * 0.78}, {0, s.height * 0.52}, 0);
        CGContextRestoreGState(c);
        const CGPoint centre{s.width * 0.44, s.height * 0.44};
        CGContextSaveGState(c);
        crescentClip(c, centre, 9, 5);
        fillColor(c, 0xFFF8E8);
        // Fills the whole badge area, but the crescent clip lets only the moon through.
        CGContextFillRect(c, CGRectMake(0, 0, s.width, s.height));
        CGContextRestoreGState(c);
        fillColor(c, 0xFFFFFF, 0.95);
        CGContextBeginPath(c);
        sparklePath(c, s.width * 0.7, s.height * 0.3, 3.6);
        CGContextFillPath(c);
        strokeColor(c, 0xFFFFFF, 0.85);
        CGContextSetLineWidth(c, 1.2);
        // The inset is half the line width, so the outer edge of the ring falls exactly on the
        // edge of the disc.
        CGContextStrokeEllipseInRect(c, CGRectInset(disc, 0.6, 0.6));
    });
}

CGImageRef AuroraDrawTimePill(const AuroraPalette& p, CGFloat scale) {
    const CGSize s = kAuroraTimePill;
    return drawImage(s, scale, false, [&](const CGContextRef& c) {
        // A frosted pill: pale over the dusk sky, deep blue over the night
        // sky, so that the theme's time colour reads on it in both.
        fillColor(c, p.dark ? 0x141436 : 0xFFFFFF, p.dark ? 0.78 : 0.72);
        CGContextBeginPath(c);
        roundedRectPath(c, CGRectMake(0, 0, s.width, s.height), s.height / 2);
        CGContextFillPath(c);
        strokeColor(c, p.accentB, p.dark ? 0.45 : 0.35);
        CGContextSetLineWidth(c, 1);
        CGContextBeginPath(c);
        // A line of width 1 extends half a point to either side of its path. Moving the path in by
        // 0.5 keeps the whole line inside the bitmap, where its outer half would otherwise be cut
        // off along the straight sides.
        roundedRectPath(c, CGRectMake(0.5, 0.5, s.width - 1, s.height - 1), (s.height - 1) / 2);
        CGContextStrokePath(c);
    });
}

CGImageRef AuroraDrawTipsBackground(const AuroraPalette& p, CGFloat scale) {
    const CGSize s = kAuroraTipsBackground;
    return drawImage(s, scale, false, [&](const CGContextRef& c) {
        fillColor(c, p.dark ? 0x222848 : 0xFFFFFF, p.dark ? 0.92 : 0.88);
        CGContextBeginPath(c);
        roundedRectPath(c, CGRectMake(0, 0, s.width, s.height), 8);
        CGContextFillPath(c);
        // A wash of the accent from the left edge, inside the card.
        CGContextSaveGState(c);
        CGContextBeginPath(c);
        // Filling has used up the path, so the card's outline is built again to serve as the clip.
        roundedRectPath(c, CGRectMake(0, 0, s.width, s.height), 8);
        CGContextClip(c);
        linear(c, {0, 0}, {s.width * 0.5, 0}, AuroraColor(p.accentA, p.dark ? 0.28 : 0.2), AuroraColor(p.accentB, 0));
        CGContextRestoreGState(c);
        strokeColor(c, p.accentB, p.dark ? 0.7 : 0.55);
        CGContextSetLineWidth(c, 1);
        CGContextBeginPath(c);
        // The path lies half a point inside the card, and its radius is smaller by the same 0.5,
        // so the border follows the card's corners evenly.
        roundedRectPath(c, CGRectMake(0.5, 0.5, s.width - 1, s.height - 1), 7.5);
        CGContextStrokePath(c);
    });
}

CGImageRef AuroraDrawSendFail(const AuroraPalette& p, CGFloat scale) {
    const CGSize s = kAuroraSendFail;
    return drawImage(s, scale, false, [&](const CGContextRef& c) {
        linear(c, {0, 0}, {s.width, s.height}, AuroraColor(p.accentPink), AuroraColor(p.accentA));
        CGContextSetBlendMode(c, kCGBlendModeDestinationIn);
        fillColor(c, 0xFFFFFF);
        CGContextFillEllipseInRect(c, CGRectMake(1, 1, s.width - 2, s.height - 2));
        CGContextSetBlendMode(c, kCGBlendModeNormal);
        // The exclamation mark.
        fillColor(c, 0xFFFFFF);
        CGContextBeginPath(c);
        // A radius of half the 2.8 point width rounds both ends of the stroke. It ends at y =
        // 13.5, which leaves a gap of 1.5 points above the dot.
        roundedRectPath(c, CGRectMake(s.width / 2 - 1.4, 5, 2.8, 8.5), 1.4);
        CGContextFillPath(c);
        CGContextFillEllipseInRect(c, CGRectMake(s.width / 2 - 1.6, 15, 3.2, 3.2));
    });
}

CGImageRef AuroraDrawRedPacketCover(const AuroraPalette& p, CGFloat scale) {
    const CGSize s = kAuroraRedPacketCover;
    return drawImage(s, scale, true, [&](const CGContextRef& c) {
        // The card: rose at dusk, plum under the night sky.
        linear(c, {0, 0}, {0, s.height}, AuroraColor(p.dark ? 0x9A2E55 : 0xE5475C), AuroraColor(p.dark ? 0x3C1F5E : 0xB32F5A));
        // An aurora ribbon across the flap.
        CGContextSaveGState(c);
        CGContextBeginPath(c);
        // The upper edge runs from left to right and the lower edge back again. The ribbon is a
        // tenth of the height thick at both sides: 0.16 to 0.26 on the left and 0.14 to 0.24 on
        // the right.
        CGContextMoveToPoint(c, 0, s.height * 0.16);
        CGContextAddCurveToPoint(c, s.width * 0.35, s.height * 0.05, s.width * 0.6, s.height * 0.3, s.width, s.height * 0.14);
        CGContextAddLineToPoint(c, s.width, s.height * 0.24);
        CGContextAddCurveToPoint(c, s.width * 0.6, s.height * 0.38, s.width * 0.35, s.height * 0.14, 0, s.height * 0.26);
        CGContextClosePath(c);
        CGContextClip(c);
        linear(c, {0, 0}, {s.width, 0}, AuroraColor(p.ribbonLow, 0.55), AuroraColor(p.ribbonHigh, 0.35));
        CGContextRestoreGState(c);
        // The flap's lower edge, a shallow arc, darker below it.
        fillColor(c, 0x000000, 0.12);
        CGContextBeginPath(c);
        CGContextMoveToPoint(c, 0, s.height * 0.58);
        // A quadratic curve passes half way between its control point and the middle of its ends,
        // so at the centre the edge is at (0.58 + 0.70) / 2 = 0.64 of the height.
        CGContextAddQuadCurveToPoint(c, s.width / 2, s.height * 0.7, s.width, s.height * 0.58);
        CGContextAddLineToPoint(c, s.width, s.height);
        CGContextAddLineToPoint(c, 0, s.height);
        CGContextClosePath(c);
        CGContextFillPath(c);
        // The gold open button on the edge.
        const CGFloat d = 84;
        // Centred at 0.64 of the height, where the flap's edge is lowest. If the curve above
        // changes, this value has to follow or the button no longer sits on the edge.
        const CGRect button = CGRectMake((s.width - d) / 2, s.height * 0.64 - d / 2, d, d);
        fillColor(c, 0xF6C667);
        CGContextFillEllipseInRect(c, button);
        strokeColor(c, 0xFFF1C9, 0.8);
        CGContextSetLineWidth(c, 2);
        CGContextStrokeEllipseInRect(c, CGRectInset(button, 5, 5));
    });
}
