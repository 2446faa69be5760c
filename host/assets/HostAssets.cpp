/*
 * Draws the host's named images in code, on demand. HostRegisterAssets gives the image catalogue
 * one closure per entry; when an image is asked for, the closure calls HostDrawAsset, which finds
 * the entry, draws it for light or dark and keeps the result in a map shared under a mutex.
 * drawEntry picks the drawing by the entry's kind: shapes go through render, line icons through an
 * SVG string and renderSVG. Many colours come from the colour table, which has to be loaded before
 * the first image is drawn, because a kept image is not drawn again.
 */
#include "host/assets/HostAssets.h"

#include "host/services/WCColorMgr.h"

#include "platform/coregraphics/CGGradient.h"
#include "platform/coregraphics/CGSVG.h"
#include "platform/uikit/UIGraphics.h"

#include <cmath>
#include <map>
#include <mutex>
#include <numbers>
#include <regex>

namespace {

// Components are fractions from 0 to 1, the form the Core Graphics calls below take.
struct RGBA {
    CGFloat r, g, b, a;
};

// Splits 0xRRGGBB into fractions: 0x07C160 gives 7/255, 193/255 and 96/255, about 0.03, 0.76 and
// 0.38. Bits above the low 24 are ignored, so opacity comes only from `a`.
RGBA hex(uint32_t v, CGFloat a = 1) { return {((v >> 16) & 255) / 255.0, ((v >> 8) & 255) / 255.0, (v & 255) / 255.0, a}; }

void fill(const CGContextRef& c, RGBA k) { CGContextSetRGBFillColor(c, k.r, k.g, k.b, k.a); }
void stroke(const CGContextRef& c, RGBA k) { CGContextSetRGBStrokeColor(c, k.r, k.g, k.b, k.a); }

/// The colour-table entry resolved for an appearance.
RGBA tableColor(std::string_view name, bool dark) {
    Strong<UIColor> color = HostColor(name, UIColor::grayColor());
    // Resolving against explicit traits ties the result to `dark`, not to whatever appearance is
    // current while the image is drawn. HostDrawAsset relies on this, since it files the image
    // under that appearance.
    Strong<UITraitCollection> traits =
        UITraitCollection::traitCollectionWithUserInterfaceStyle(dark ? UIUserInterfaceStyleDark : UIUserInterfaceStyleLight);
    UIColor::RGBA v = color->resolvedRGBA(traits.get());
    return {v.r, v.g, v.b, v.a};
}

// Only builds the path, replacing any current one; the caller sets the colour and fills it. Each
// arc call also draws the straight edge leading to its corner, so the four calls trace the whole
// outline.
void roundedRect(const CGContextRef& c, CGRect r, CGFloat radius) {
    const CGFloat x0 = r.origin.x, y0 = r.origin.y, x1 = x0 + r.size.width, y1 = y0 + r.size.height;
    // A radius above half the shorter side would make neighbouring corners overlap. A 10 by 10
    // rectangle asked for radius 12 gets 5 and becomes a circle.
    radius = std::min({radius, r.size.width / 2, r.size.height / 2});
    CGContextBeginPath(c);
    CGContextMoveToPoint(c, x0 + radius, y0);
    CGContextAddArcToPoint(c, x1, y0, x1, y1, radius);
    CGContextAddArcToPoint(c, x1, y1, x0, y1, radius);
    CGContextAddArcToPoint(c, x0, y1, x0, y0, radius);
    CGContextAddArcToPoint(c, x0, y0, x1, y0, radius);
    CGContextClosePath(c);
}

// Gives null for an empty size, so callers need no check of their own. `draw` has to finish before
// this returns, because the callers' lambdas capture their locals by reference.
Strong<UIImage> render(CGSize size, const std::function<void(const CGContextRef&)>& draw) {
    if (size.width <= 0 || size.height <= 0) return nullptr;
    auto renderer = UIGraphicsImageRenderer::initWithSize(size);
    return renderer->imageWithActions([&](UIGraphicsImageRendererContext* ctx) { draw(ctx->CGContext()); });
}

/// A head and shoulders in white on the current fill.
void headSilhouette(const CGContextRef& c, CGSize s, RGBA colour) {
    // The shape takes `colour`, which stays the context's fill afterwards. The head ends at 0.54
    // of the height and the shoulders start at 0.58, which leaves a gap of 2.4 points in a
    // 60-point image. The two shoulder curves mirror each other about the middle.
    fill(c, colour);
    const CGFloat w = s.width, h = s.height;
    CGContextFillEllipseInRect(c, CGRectMake(w * 0.33, h * 0.18, w * 0.34, h * 0.36));
    CGContextBeginPath(c);
    CGContextMoveToPoint(c, w * 0.12, h);
    CGContextAddCurveToPoint(c, w * 0.14, h * 0.66, w * 0.30, h * 0.58, w * 0.5, h * 0.58);
    CGContextAddCurveToPoint(c, w * 0.70, h * 0.58, w * 0.86, h * 0.66, w * 0.88, h);
    CGContextClosePath(c);
    CGContextFillPath(c);
}

/// A speech bubble body with its tail on one side, in rect r.
void bubbleShape(const CGContextRef& c, CGSize s, bool tailRight) {
    // Paints with the fill already set, so the caller chooses the colour first. At 57 by 40 with
    // the tail on the right, the body runs from x 0.5 to 50.5 and the tail from 49.5 to 57; the
    // overlap keeps a seam from showing between the two fills.
    const CGFloat tail = 6, radius = 4;
    CGRect body = tailRight ? CGRectMake(0.5, 0.5, s.width - tail - 1, s.height - 1)
                            : CGRectMake(tail + 0.5, 0.5, s.width - tail - 1, s.height - 1);
    roundedRect(c, body, radius);
    CGContextFillPath(c);
    // The tail's tip sits 20 points down, or halfway down when the bubble is lower than 40 points.
    // A bubble 81 high therefore has its tail near the top, not at its middle.
    const CGFloat ty = std::min<CGFloat>(20, s.height / 2);
    CGContextBeginPath(c);
    if (tailRight) {
        CGContextMoveToPoint(c, body.origin.x + body.size.width - 1, ty - 5);
        CGContextAddLineToPoint(c, s.width, ty);
        CGContextAddLineToPoint(c, body.origin.x + body.size.width - 1, ty + 5);
    } else {
        CGContextMoveToPoint(c, tail + 1, ty - 5);
        CGContextAddLineToPoint(c, 0, ty);
        CGContextAddLineToPoint(c, tail + 1, ty + 5);
    }
    CGContextClosePath(c);
    CGContextFillPath(c);
}

// 32-bit FNV-1a, whose multiplication wraps on purpose. It is spelled out because std::hash may
// differ between libraries, while a name's colour has to stay the same. Reading the bytes as
// unsigned keeps UTF-8 bytes above 127 from being sign-extended.
uint32_t nameHash(std::string_view s) {
    uint32_t h = 2166136261u;
    for (unsigned char ch : s) h = (h ^ ch) * 16777619u;
    return h;
}

// The same key gets the same colour on every run, though different keys can share one of the
// eight. The key "a" hashes to 0xE40C292C, which leaves 4 modulo 8, so it gets 0xFA5151.
// Reordering or extending the palette changes the colours of existing names.
RGBA paletteColor(std::string_view key) {
    static const uint32_t kPalette[] = {0x07C160, 0x10AEFF, 0xFA9D3B, 0x6467F0, 0xFA5151, 0x1485EE, 0x91D300, 0xEA6B93};
    return hex(kPalette[nameHash(key) % (sizeof kPalette / sizeof kPalette[0])]);
}

// --- SVG icons

const std::map<std::string, std::string, std::less<>>& glyphBodies() {
    // Bodies are laid out on a 24 by 24 grid and leave the paint to the group that glyphSVG puts
    // around them. "discover" needs its even-odd rule so that the needle stays a hole when the
    // glyph is filled. std::less<> lets the lookup take a string_view without building a string.
    static const std::map<std::string, std::string, std::less<>> s_glyphs = {
        {"plus", R"(<path d="M12 5v14M5 12h14"/>)"},
        {"plus_circle", R"(<circle cx="12" cy="12" r="9"/><path d="M12 8v8M8 12h8"/>)"},
        {"chevron_left", R"(<path d="M15 4l-8 8 8 8"/>)"},
        {"chevron_right", R"(<path d="M9 4l8 8-8 8"/>)"},
        {"chats", R"(<path d="M4 5h16v11H10l-5 4v-4H4z"/>)"},
        {"contacts", R"(<circle cx="12" cy="8" r="4"/><path d="M4 21c0-4.5 3.6-7 8-7s8 2.5 8 7z"/>)"},
        {"discover", R"(<path fill-rule="evenodd" d="M12 3a9 9 0 1 0 0 18a9 9 0 1 0 0-18zM15.5 8.5l-2 5-5 2 2-5z"/>)"},
        {"me", R"(<circle cx="12" cy="9" r="4"/><path d="M5 20c1-3.5 3.8-5 7-5s6 1.5 7 5"/><path d="M3 3h18v18H3z" stroke-opacity="0" fill-opacity="0"/>)"},
        {"search", R"(<circle cx="11" cy="11" r="6.5"/><path d="M16 16l4.5 4.5"/>)"},
        {"more", R"(<circle cx="5" cy="12" r="1.6"/><circle cx="12" cy="12" r="1.6"/><circle cx="19" cy="12" r="1.6"/>)"},
        {"smile", R"(<circle cx="12" cy="12" r="9"/><path d="M8 14c1 1.6 2.4 2.4 4 2.4s3-.8 4-2.4"/><circle cx="9" cy="10" r=".8"/><circle cx="15" cy="10" r=".8"/>)"},
        {"voice", R"(<circle cx="12" cy="12" r="9"/><path d="M9 10c1 1.2 1 2.8 0 4M12 8c2 2.4 2 5.6 0 8"/>)"},
        {"keyboard", R"(<rect x="3" y="6" width="18" height="12" rx="2"/><path d="M7 10h1M11 10h1M15 10h1M8 14h8"/>)"},
        {"mike", R"(<rect x="9" y="3" width="6" height="11" rx="3"/><path d="M5.5 11a6.5 6.5 0 0 0 13 0M12 17.5V21"/>)"},
        {"heart", R"(<path d="M12 20s-7-4.3-7-9.5A4 4 0 0 1 12 8a4 4 0 0 1 7 2.5C19 15.7 12 20 12 20z"/>)"},
        {"comment", R"(<path d="M4 5h16v11H10l-5 4v-4H4z"/><path d="M8 10.5h.5M12 10.5h.5M16 10.5h.5"/>)"},
        {"camera", R"(<path d="M3 8h4l2-3h6l2 3h4v11H3z"/><circle cx="12" cy="13" r="3.5"/>)"},
        {"close", R"(<path d="M6 6l12 12M18 6L6 18"/>)"},
        {"redpacket", R"(<rect x="5" y="3" width="14" height="18" rx="2"/><path d="M5 9c4 3 10 3 14 0"/><circle cx="12" cy="11" r="2"/>)"},
        {"transfer", R"(<path d="M5 9h13l-3-3M19 15H6l3 3"/>)"},
        {"bell", R"(<path d="M6 17V11a6 6 0 0 1 12 0v6l1.5 1.5h-15zM10 20.5h4"/>)"},
        {"scissors", R"(<circle cx="7" cy="17" r="2.5"/><circle cx="17" cy="17" r="2.5"/><path d="M8.5 15L17 4M15.5 15L7 4"/>)"},
        {"album", R"(<rect x="3" y="5" width="18" height="14" rx="2"/><path d="M3 16l5-5 4 4 3-3 6 6"/>)"},
        {"location", R"(<path d="M12 21s-6-6.2-6-11a6 6 0 0 1 12 0c0 4.8-6 11-6 11z"/><circle cx="12" cy="10" r="2.2"/>)"},
        {"wallet", R"(<rect x="3" y="6" width="18" height="13" rx="2"/><path d="M16 12h5M3 9h18"/>)"},
        {"gear", R"(<circle cx="12" cy="12" r="3"/><path d="M12 3v3M12 18v3M3 12h3M18 12h3M5.6 5.6l2.1 2.1M16.3 16.3l2.1 2.1M5.6 18.4l2.1-2.1M16.3 7.7l2.1-2.1"/>)"},
        {"star", R"(<path d="M12 3.5l2.6 5.4 5.9.8-4.3 4.1 1 5.9L12 17l-5.2 2.7 1-5.9-4.3-4.1 5.9-.8z"/>)"},
        {"moments", R"(<circle cx="12" cy="12" r="9"/><path d="M12 3l3 7M21 12l-7 3M12 21l-3-7M3 12l7-3"/>)"},
        {"scan", R"(<path d="M4 9V4h5M15 4h5v5M20 15v5h-5M9 20H4v-5M4 12h16"/>)"},
        {"channels", R"(<path d="M7 4c5 4 5 12 0 16M17 4c-5 4-5 12 0 16"/>)"},
        {"mute", R"(<path d="M6 17V11a6 6 0 0 1 10-4.5M18 11v6l1.5 1.5H8M4 4l16 16"/>)"},
    };
    return s_glyphs;
}

// An unknown glyph gives an empty string, which renderSVG turns into a null image. The paint is
// black whatever the final colour, as the tint is handed over separately in renderSVG. The filled
// form keeps its stroke, so open lines such as those of "plus" still show and the outline keeps
// its size.
std::string glyphSVG(std::string_view glyph, bool filled) {
    auto it = glyphBodies().find(glyph);
    if (it == glyphBodies().end()) return {};
    const char* paint = filled ? R"(fill="#000" stroke="#000")" : R"(fill="none" stroke="#000")";
    return std::string(R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 24 24" width="24" height="24"><g )") + paint +
           R"( stroke-width="1.7" stroke-linecap="round" stroke-linejoin="round">)" + it->second + "</g></svg>";
}

Strong<UIImage> renderSVG(const std::string& svg, CGSize size, RGBA tint) {
    if (svg.empty() || size.width <= 0 || size.height <= 0) return nullptr;
    // The bitmap has three pixels per point and is labelled with that scale, so a 24-point icon is
    // drawn at 72 pixels and still measures 24 points. Both uses of `scale` must agree or the icon
    // changes size on screen.
    const CGFloat scale = 3;
    CGColorRef color = CGColorCreateSRGB(tint.r, tint.g, tint.b, tint.a);
    CGImageRef image = CGSVGCreateImage(std::span(reinterpret_cast<const uint8_t*>(svg.data()), svg.size()),
                                        size_t(std::lround(size.width * scale)), size_t(std::lround(size.height * scale)),
                                        color);
    if (!image) return nullptr;
    return UIImage::imageWithCGImage(image, scale);
}

// Matches anywhere in the name and minds the case: "filled" and "Selected" count, "Filled" and
// "selected" do not.
bool isFilledName(std::string_view name) {
    return name.find("filled") != std::string_view::npos || name.find("Selected") != std::string_view::npos;
}

// --- drawing by kind

Strong<UIImage> drawEntry(const HostAssetEntry& e, bool dark) {
    // A size written in the entry's name can differ from the usual one for its kind, so most
    // drawings below are laid out as fractions of `s`.
    const CGSize s = HostAssetSize(e);
    const std::string detail(e.detail);
    switch (e.kind) {
    case HostAssetKind::DefaultAvatar:
        return render(s, [&](const CGContextRef& c) {
            fill(c, dark ? hex(0x3A3A3A) : hex(0xD8D8D8));
            CGContextFillRect(c, CGRectMake(0, 0, s.width, s.height));
            headSilhouette(c, s, dark ? hex(0x6B6B6B) : hex(0xFFFFFF));
        });
    case HostAssetKind::AppIcon:
        return render(s, [&](const CGContextRef& c) {
            fill(c, hex(0x07C160));
            roundedRect(c, CGRectMake(0, 0, s.width, s.height), s.width * 0.22);
            CGContextFillPath(c);
            fill(c, hex(0xFFFFFF));
            CGContextFillEllipseInRect(c, CGRectMake(s.width * 0.12, s.height * 0.22, s.width * 0.50, s.height * 0.40));
            CGContextFillEllipseInRect(c, CGRectMake(s.width * 0.40, s.height * 0.42, s.width * 0.46, s.height * 0.36));
            // The four dots are painted in the tile's own green over the white ellipses, so they
            // have to come last. Both extents are taken from the width, which keeps them round
            // when the size is not square.
            fill(c, hex(0x07C160));
            CGContextFillEllipseInRect(c, CGRectMake(s.width * 0.26, s.height * 0.34, s.width * 0.06, s.width * 0.06));
            CGContextFillEllipseInRect(c, CGRectMake(s.width * 0.40, s.height * 0.34, s.width * 0.06, s.width * 0.06));
            CGContextFillEllipseInRect(c, CGRectMake(s.width * 0.54, s.height * 0.55, s.width * 0.05, s.width * 0.05));
            CGContextFillEllipseInRect(c, CGRectMake(s.width * 0.68, s.height * 0.55, s.width * 0.05, s.width * 0.05));
        });
    case HostAssetKind::AccountAvatar:
    case HostAssetKind::ServiceIcon: {
        // The two kinds differ only in their corners: a 60-point avatar gets a radius of 7.2, a
        // 28-point service icon 6.72. The colour follows from the entry's name and is the same in
        // light and dark.
        const bool avatar = e.kind == HostAssetKind::AccountAvatar;
        return render(s, [&](const CGContextRef& c) {
            fill(c, paletteColor(e.name));
            roundedRect(c, CGRectMake(0, 0, s.width, s.height), avatar ? s.width * 0.12 : s.width * 0.24);
            CGContextFillPath(c);
            stroke(c, hex(0xFFFFFF));
            CGContextSetLineWidth(c, s.width * 0.08);
            CGContextStrokeEllipseInRect(c, CGRectMake(s.width * 0.28, s.height * 0.28, s.width * 0.44, s.height * 0.44));
        });
    }
    case HostAssetKind::Glyph:
    case HostAssetKind::GlyphSelected:
    case HostAssetKind::GlyphPlain: {
        // A selected glyph is both filled and tinted with the Brand colour. A glyph that is filled
        // only because of its name keeps the ordinary FG_0 tint.
        const bool selected = e.kind == HostAssetKind::GlyphSelected;
        const bool filled = selected || isFilledName(e.name);
        const RGBA tint = selected ? tableColor("Brand", dark) : tableColor("FG_0", dark);
        return renderSVG(glyphSVG(detail, filled), s, tint);
    }
    case HostAssetKind::NavBarBackground:
        return render(s, [&](const CGContextRef& c) {
            fill(c, tableColor("Nav_BG", dark));
            CGContextFillRect(c, CGRectMake(0, 0, s.width, s.height));
        });
    case HostAssetKind::TabBarBackground:
        return render(s, [&](const CGContextRef& c) {
            fill(c, tableColor("TabBar_BG", dark));
            CGContextFillRect(c, CGRectMake(0, 0, s.width, s.height));
            // The separator goes over the background, so it is painted second. A third of a point
            // is one pixel at a scale of 3.
            fill(c, tableColor("Separator_0", dark));
            CGContextFillRect(c, CGRectMake(0, 0, s.width, 1.0 / 3));
        });
    case HostAssetKind::PageBackground:
        return render(s, [&](const CGContextRef& c) {
            // The page fades from the table's colour at the top to a mix with 15% of the accent at
            // the bottom: a component of 1 with an accent of 0.2 ends at 0.88. Only the base
            // follows the appearance. Alpha is set to 1, so the page is opaque even if the table's
            // colour is not.
            const RGBA base = tableColor(detail == "chat" ? "Chat_BG" : "BG_0", dark);
            RGBA accent = paletteColor(detail);
            CGColorRef top = CGColorCreateSRGB(base.r, base.g, base.b, 1);
            CGColorRef bottom = CGColorCreateSRGB(base.r * 0.85 + accent.r * 0.15, base.g * 0.85 + accent.g * 0.15,
                                                  base.b * 0.85 + accent.b * 0.15, 1);
            const CGColorRef colours[] = {top, bottom};
            const CGFloat locations[] = {0, 1};
            CGGradientRef g = CGGradientCreateWithColors(CGColorSpaceCreateDeviceRGB(), colours, locations);
            CGContextDrawLinearGradient(c, g, CGPointMake(0, 0), CGPointMake(0, s.height), 0);
        });
    case HostAssetKind::BubbleSend:
    case HostAssetKind::BubbleRecv:
    case HostAssetKind::BubbleSendHighlighted:
    case HostAssetKind::BubbleRecvHighlighted:
    case HostAssetKind::BubbleRedSend:
    case HostAssetKind::BubbleRedRecv:
    case HostAssetKind::MaskSend:
    case HostAssetKind::MaskRecv: {
        const bool right = e.kind == HostAssetKind::BubbleSend || e.kind == HostAssetKind::BubbleSendHighlighted ||
                           e.kind == HostAssetKind::BubbleRedSend || e.kind == HostAssetKind::MaskSend;
        // The two mask kinds fall to the default branch below and keep this opaque black; for them
        // only the shape matters.
        RGBA colour = hex(0);
        switch (e.kind) {
        case HostAssetKind::BubbleSend: colour = tableColor("Chat_Bubble_Send", dark); break;
        case HostAssetKind::BubbleRecv: colour = tableColor("Chat_Bubble_Recv", dark); break;
        // Highlighting darkens each channel by 15%, so 0.8 becomes 0.68, and leaves alpha alone.
        case HostAssetKind::BubbleSendHighlighted: colour = tableColor("Chat_Bubble_Send", dark); colour.r *= 0.85; colour.g *= 0.85; colour.b *= 0.85; break;
        case HostAssetKind::BubbleRecvHighlighted: colour = tableColor("Chat_Bubble_Recv", dark); colour.r *= 0.85; colour.g *= 0.85; colour.b *= 0.85; break;
        case HostAssetKind::BubbleRedSend:
        case HostAssetKind::BubbleRedRecv: colour = tableColor("HongBao", dark); break;
        default: break;
        }
        return render(s, [&](const CGContextRef& c) {
            fill(c, colour);
            bubbleShape(c, s, right);
        });
    }
    case HostAssetKind::BadgeDot:
    case HostAssetKind::BadgeNumber:
        // Both badges are the bare ellipse; no digits are drawn into the numbered one.
        return render(s, [&](const CGContextRef& c) {
            fill(c, tableColor("Badge", dark));
            CGContextFillEllipseInRect(c, CGRectMake(0, 0, s.width, s.height));
        });
    case HostAssetKind::Coin:
        return render(s, [&](const CGContextRef& c) {
            // The shorter side sets the diameter and the coin is centred, so a 60 by 40 image
            // holds a 40-point circle starting at x 10. Its ring, inset by 15% on each side, is
            // then 28 points across.
            const CGFloat d = std::min(s.width, s.height);
            const CGRect r = CGRectMake((s.width - d) / 2, (s.height - d) / 2, d, d);
            fill(c, hex(0xF5C25B));
            CGContextFillEllipseInRect(c, r);
            stroke(c, hex(0xD9952B));
            CGContextSetLineWidth(c, d * 0.06);
            CGContextStrokeEllipseInRect(c, CGRectInset(r, d * 0.15, d * 0.15));
        });
    case HostAssetKind::RedEnvelopeCover:
        return render(s, [&](const CGContextRef& c) {
            fill(c, hex(0xF35543));
            roundedRect(c, CGRectMake(0, 0, s.width, s.height), 12);
            CGContextFillPath(c);
            fill(c, hex(0xE04A39));
            // This ellipse reaches past the top and both sides, so only its lower edge shows, as
            // the curve of the flap. At 300 by 480 it comes down to y 168 in the middle, and the
            // gold seal, centred near y 170, straddles that edge.
            CGContextFillEllipseInRect(c, CGRectMake(-s.width * 0.25, -s.height * 0.45, s.width * 1.5, s.height * 0.8));
            fill(c, hex(0xF5C25B));
            CGContextFillEllipseInRect(c, CGRectMake(s.width * 0.38, s.height * 0.28, s.width * 0.24, s.width * 0.24));
        });
    case HostAssetKind::RedEnvelopeOpen:
        return render(s, [&](const CGContextRef& c) {
            fill(c, hex(0xEBCD9A));
            CGContextFillEllipseInRect(c, CGRectMake(0, 0, s.width, s.height));
            stroke(c, hex(0x8B5A2B));
            CGContextSetLineWidth(c, s.width * 0.05);
            CGContextStrokeEllipseInRect(c, CGRectInset(CGRectMake(0, 0, s.width, s.height), s.width * 0.3, s.height * 0.3));
        });
    case HostAssetKind::InputBarBackground:
        return render(s, [&](const CGContextRef& c) {
            fill(c, tableColor("BG_5", dark));
            CGContextFillRect(c, CGRectMake(0, 0, s.width, s.height));
            fill(c, tableColor("Separator_0", dark));
            CGContextFillRect(c, CGRectMake(0, 0, s.width, 1.0 / 3));
        });
    case HostAssetKind::RoundedField:
        return render(s, [&](const CGContextRef& c) {
            fill(c, tableColor("BG_7", dark));
            roundedRect(c, CGRectMake(0, 0, s.width, s.height), 6);
            CGContextFillPath(c);
        });
    case HostAssetKind::TimeBackground:
        return render(s, [&](const CGContextRef& c) {
            // The fill is mostly transparent, so the chat background shows through behind the
            // time.
            fill(c, dark ? hex(0xFFFFFF, 0.1) : hex(0x000000, 0.08));
            roundedRect(c, CGRectMake(0, 0, s.width, s.height), 4);
            CGContextFillPath(c);
        });
    case HostAssetKind::MenuBackground:
        return render(s, [&](const CGContextRef& c) {
            fill(c, dark ? hex(0x2C2C2C) : hex(0x4C4C4C));
            roundedRect(c, CGRectMake(0, 0, s.width, s.height), 6);
            CGContextFillPath(c);
        });
    case HostAssetKind::PanelItemBackground:
        return render(s, [&](const CGContextRef& c) {
            fill(c, tableColor("BG_7", dark));
            roundedRect(c, CGRectMake(0, 0, s.width, s.height), std::min(s.width, s.height) * 0.22);
            CGContextFillPath(c);
        });
    case HostAssetKind::FailMark:
        return render(s, [&](const CGContextRef& c) {
            fill(c, tableColor("Red", dark));
            CGContextFillEllipseInRect(c, CGRectMake(0, 0, s.width, s.height));
            fill(c, hex(0xFFFFFF));
            // A bar and a dot below it form the exclamation mark, painted after the disc so that
            // they lie on top.
            CGContextFillRect(c, CGRectMake(s.width * 0.45, s.height * 0.2, s.width * 0.1, s.height * 0.38));
            CGContextFillRect(c, CGRectMake(s.width * 0.45, s.height * 0.68, s.width * 0.1, s.height * 0.1));
        });
    case HostAssetKind::VoiceWave: {
        // The first character of `detail` says how much of the wave shows, held between 1 and 3;
        // without one the full wave is drawn. "1" gives the dot alone, as the loop below starts at
        // 1, and "3" gives the dot and two arcs.
        const int frames = detail.empty() ? 3 : std::clamp(detail[0] - '0', 1, 3);
        return render(s, [&](const CGContextRef& c) {
            stroke(c, tableColor("FG_0", dark));
            CGContextSetLineWidth(c, s.width * 0.09);
            CGContextSetLineCap(c, kCGLineCapRound);
            fill(c, tableColor("FG_0", dark));
            CGContextFillEllipseInRect(c, CGRectMake(s.width * 0.12, s.height * 0.42, s.width * 0.16, s.height * 0.16));
            for (int i = 1; i < frames; ++i) {
                CGContextBeginPath(c);
                // The arcs share the dot's centre and open to the right, 45 degrees to either
                // side. In a 24-point image their radii are 10.56 and 15.84.
                CGContextAddArc(c, s.width * 0.2, s.height * 0.5, s.width * (0.22 + 0.22 * i), -std::numbers::pi / 4,
                                std::numbers::pi / 4, false);
                CGContextStrokePath(c);
            }
        });
    }
    }
    // Reached only by a kind with no case above. The switch has no default, so a compiler that
    // checks enum switches can point out a kind added without a drawing.
    return nullptr;
}

// The size in points for an entry whose name states none; HostAssetSize tries the name first.
CGSize kindSize(HostAssetKind kind) {
    switch (kind) {
    case HostAssetKind::DefaultAvatar:
    case HostAssetKind::AppIcon:
    case HostAssetKind::AccountAvatar: return {60, 60};
    case HostAssetKind::ServiceIcon: return {28, 28};
    case HostAssetKind::Glyph:
    case HostAssetKind::GlyphSelected:
    case HostAssetKind::GlyphPlain: return {24, 24};
    case HostAssetKind::NavBarBackground: return {393, 91};
    case HostAssetKind::TabBarBackground: return {393, 83};
    case HostAssetKind::PageBackground: return {393, 852};
    case HostAssetKind::BubbleSend:
    case HostAssetKind::BubbleRecv:
    case HostAssetKind::BubbleSendHighlighted:
    case HostAssetKind::BubbleRecvHighlighted:
    // The masks share the plain bubbles' size and shape, so at these sizes a mask matches its
    // bubble's outline.
    case HostAssetKind::MaskSend:
    case HostAssetKind::MaskRecv: return {57, 40};
    case HostAssetKind::BubbleRedSend:
    case HostAssetKind::BubbleRedRecv: return {249, 81};
    case HostAssetKind::BadgeDot: return {10, 10};
    case HostAssetKind::BadgeNumber: return {18, 18};
    case HostAssetKind::Coin: return {40, 40};
    case HostAssetKind::RedEnvelopeCover: return {300, 480};
    case HostAssetKind::RedEnvelopeOpen: return {106, 106};
    case HostAssetKind::InputBarBackground: return {23, 45};
    case HostAssetKind::RoundedField: return {60, 36};
    case HostAssetKind::TimeBackground: return {30, 18};
    case HostAssetKind::MenuBackground: return {60, 40};
    case HostAssetKind::PanelItemBackground: return {64, 64};
    case HostAssetKind::FailMark: return {22, 22};
    case HostAssetKind::VoiceWave: return {24, 24};
    }
    return {24, 24};
}

// Hold this around every use of cache(). Both are function-local statics, created on first use, so
// they do not depend on the order in which other files' static objects are set up.
std::mutex& cacheLock() {
    static std::mutex s_lock;
    return s_lock;
}
// Keyed by name and appearance, such as "x|dark". Nothing is removed, so an image lives as long as
// the process and a later change to the colour table does not reach it.
std::map<std::string, Strong<UIImage>, std::less<>>& cache() {
    static std::map<std::string, Strong<UIImage>, std::less<>> s_cache;
    return s_cache;
}

} // namespace

const HostAssetEntry* HostAssetEntryNamed(std::string_view name) {
    // Built once, on the first lookup. The keys are views of the entries' names and the values
    // point at the entries, so the catalogue has to stay in place for the life of the process.
    // When a name occurs twice, emplace keeps the first entry.
    static const std::map<std::string_view, const HostAssetEntry*> s_index = [] {
        std::map<std::string_view, const HostAssetEntry*> index;
        for (const HostAssetEntry& e : HostAssetCatalog()) index.emplace(e.name, &e);
        return index;
    }();
    auto it = s_index.find(name);
    return it == s_index.end() ? nullptr : it->second;
}

CGSize HostAssetSize(const HostAssetEntry& entry) {
    // The size has to end the name: "x_57x40" gives 57 by 40, while "57x40_x" falls back to the
    // size of the kind. A zero on either side falls back as well. The expression is static because
    // compiling it for each call would be costly.
    static const std::regex s_suffix(R"(([0-9]+)x([0-9]+)$)");
    std::match_results<std::string_view::const_iterator> m;
    if (std::regex_search(entry.name.begin(), entry.name.end(), m, s_suffix)) {
        const CGFloat w = std::stod(m[1].str()), h = std::stod(m[2].str());
        if (w > 0 && h > 0) return {w, h};
    }
    return kindSize(entry.kind);
}

Strong<UIImage> HostDrawAsset(std::string_view name, UITraitCollection* traits) {
    const HostAssetEntry* entry = HostAssetEntryNamed(name);
    if (!entry) return nullptr;
    // Without traits the light image is drawn.
    const bool dark = traits && traits->userInterfaceStyle() == UIUserInterfaceStyleDark;
    std::string key = std::string(name) + (dark ? "|dark" : "|light");
    {
        // The lock is let go before drawing, so a slow drawing does not hold up other lookups, and
        // a drawing that asked for another named image would not deadlock on this non-recursive
        // mutex. Two threads may both draw the same image; the later one then replaces the earlier
        // in the map. A null result is kept too, and is returned without another try.
        std::lock_guard lock(cacheLock());
        auto it = cache().find(key);
        if (it != cache().end()) return it->second;
    }
    Strong<UIImage> image = drawEntry(*entry, dark);
    std::lock_guard lock(cacheLock());
    cache()[key] = image;
    return image;
}

void HostRegisterAssets() {
    static std::once_flag s_once;
    // Runs once however often the host model is loaded. Nothing is drawn here, which is why
    // HostLoadModel can register the images before it reads the colour file. Each closure owns a
    // copy of its name and so does not depend on the loop's entry.
    std::call_once(s_once, [] {
        for (const HostAssetEntry& e : HostAssetCatalog()) {
            UIImageRegisterNamedImage(std::string(e.name), [name = std::string(e.name)](const std::string&, UITraitCollection* traits) {
                return HostDrawAsset(name, traits);
            });
        }
    });
}

std::string HostSVGSource(std::string_view name) {
    const HostAssetEntry* entry = HostAssetEntryNamed(name);
    if (!entry) return {};
    // Only the three glyph kinds are drawn from SVG; for the others the empty string means that
    // there is no source.
    if (entry->kind != HostAssetKind::Glyph && entry->kind != HostAssetKind::GlyphSelected &&
        entry->kind != HostAssetKind::GlyphPlain)
        return {};
    // This must stay the same choice that drawEntry makes, or the source and the catalogue image
    // of one name would differ in fill.
    return glyphSVG(entry->detail, entry->kind == HostAssetKind::GlyphSelected || isFilledName(name));
}

Strong<UIImage> HostRenderSVGIcon(std::string_view name, CGSize size, UIColor* tint, CGFloat alpha, CGFloat degrees) {
    const std::string svg = HostSVGSource(name);
    if (svg.empty()) return nullptr;
    // One bad dimension replaces both: 30 by 0 becomes 24 by 24, not 30 by 24.
    if (size.width <= 0 || size.height <= 0) size = {24, 24};
    UIColor::RGBA t = tint ? tint->resolvedRGBA() : UIColor::labelColor()->resolvedRGBA();
    // `alpha` scales the tint's own opacity: a tint at 0.5 with an alpha of 0.5 is drawn at 0.25.
    // It is clamped first, so it can only make the icon fainter.
    Strong<UIImage> icon = renderSVG(svg, size, {t.r, t.g, t.b, t.a * std::clamp<CGFloat>(alpha, 0, 1)});
    // Whole turns such as 360 or -720 leave the icon as it is and skip the second drawing.
    if (!icon || std::fmod(degrees, 360.0) == 0) return icon;
    return render(size, [&](const CGContextRef& c) {
        // The origin moves to the centre before the rotation, so the icon turns about its middle
        // and not about a corner. The canvas keeps `size`, and whatever turns past its edges is
        // cut off.
        CGContextTranslateCTM(c, size.width / 2, size.height / 2);
        CGContextRotateCTM(c, degrees * std::numbers::pi / 180);
        icon->drawInContext(c, CGRectMake(-size.width / 2, -size.height / 2, size.width, size.height));
    });
}

Strong<UIImage> HostAvatarImage(std::string_view userName, CGFloat side) {
    // Works for any user name, as the catalogue is not consulted, and draws anew on each call, so
    // a caller that needs the image often should keep it. The background is square-cornered, and a
    // side of zero or less gives null through render.
    const CGSize s{side, side};
    return render(s, [&](const CGContextRef& c) {
        fill(c, paletteColor(userName));
        CGContextFillRect(c, CGRectMake(0, 0, side, side));
        headSilhouette(c, s, hex(0xFFFFFF, 0.92));
    });
}
