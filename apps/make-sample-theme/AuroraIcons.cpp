/*
 * Draws a set of square icon tiles and adds them to a package as PNG data, one for each row of a
 * fixed table. A row gives the file name, the white mark and the side in points, while its
 * position in the table picks the gradient. For each row the entry point at the end has the tile
 * rendered, which fills a rounded square and then draws the mark over it on a 24-unit grid. The
 * path helpers only append to the context's current path, so the code that calls them must clip,
 * fill or stroke it before starting an unrelated shape.
 */
#include "apps/make-sample-theme/AuroraIcons.h"

#include "platform/coregraphics/CoreGraphics.h"
#include "platform/coregraphics/ImageIO.h"
#include "platform/uikit/UIGraphics.h"
#include "platform/uikit/UIImage.h"

#include <cmath>
#include <functional>
#include <string>

namespace {

// Pixels per point, which must agree with the "@3x" in the file names built below: a 24-point tile
// becomes 72 pixels wide, a 48-point one 144.
constexpr CGFloat kScale = 3;

/// The white mark a tile carries, drawn on a 24-unit grid.
enum class Mark { Moments, Channels, Scan, Voice, Star, Location, Wallet, Sticker, Album, Gear, Coin, Person, Folder };

// The row's index also selects its colours, so inserting or moving a row recolours the rows after
// it.
struct HostIcon {
    const char* name;
    Mark mark;
    // The corner radius, the margin and the mark's scale all derive from this, so a new size needs
    // no other change; above 40 the tile gets the flatter corners of an avatar.
    CGFloat side;  // points
};

/// Discover's and Me's rows, the wallet's own icons and its services, then the avatars.
constexpr HostIcon kHostIcons[] = {
    {"icons_outlined_moments", Mark::Moments, 24},   {"icons_outlined_channels", Mark::Channels, 24},
    {"icons_outlined_scan", Mark::Scan, 24},         {"icons_outlined_voice", Mark::Voice, 24},
    {"icons_outlined_star", Mark::Star, 24},         {"icons_outlined_location", Mark::Location, 24},
    {"icons_outlined_wallet", Mark::Wallet, 24},     {"icons_outlined_sticker", Mark::Sticker, 24},
    {"icons_outlined_album", Mark::Album, 24},       {"icons_outlined_setting", Mark::Gear, 24},
    {"WCPay_Money", Mark::Scan, 28},                 {"WCPay_Wallet", Mark::Wallet, 28},
    {"WCPay_Balance", Mark::Coin, 28},               {"WCPay_BalancePlus", Mark::Star, 28},
    {"WCPay_Cards", Mark::Wallet, 28},               {"WCPay_FamilyCard", Mark::Person, 28},
    {"wcpay_records", Mark::Scan, 28},               {"wallet_zz", Mark::Channels, 28},
    {"wallet_xyk", Mark::Wallet, 28},                {"wallet_wld", Mark::Coin, 28},
    {"wallet_lct", Mark::Star, 28},                  {"wallet_bx", Mark::Gear, 28},
    {"wallet_sjcz", Mark::Voice, 28},                {"wallet_shjf", Mark::Coin, 28},
    {"wallet_qb", Mark::Coin, 28},                   {"wallet_cs", Mark::Location, 28},
    {"wallet_txgy", Mark::Star, 28},                 {"wallet_yljk", Mark::Person, 28},
    {"wallet_vip", Mark::Wallet, 28},                {"wallet_cx", Mark::Location, 28},
    {"wallet_hc", Mark::Channels, 28},               {"wallet_dd", Mark::Location, 28},
    {"wallet_jdms", Mark::Folder, 28},               {"wallet_jd", Mark::Folder, 28},
    {"wallet_mt", Mark::Sticker, 28},                {"wallet_mttg", Mark::Sticker, 28},
    {"wallet_dy", Mark::Album, 28},                  {"wallet_pdd", Mark::Folder, 28},
    {"wallet_viptm", Mark::Star, 28},                {"wallet_zzeh", Mark::Channels, 28},
    {"wallet_ppfx", Mark::Moments, 28},              {"EnterpriseChatBrandHead", Mark::Folder, 48},
    {"home_avatar_wxteam", Mark::Moments, 48},       {"filehelper", Mark::Folder, 48},
};

// Splits 0xRRGGBB into components from 0 to 1, ignoring bits above the low 24. For example,
// 0xFF8000 gives 1, about 0.502 and 0.
void rgb(uint32_t v, CGFloat& r, CGFloat& g, CGFloat& b) {
    r = ((v >> 16) & 255) / 255.0;
    g = ((v >> 8) & 255) / 255.0;
    b = (v & 255) / 255.0;
}

CGColorRef colour(uint32_t v, CGFloat alpha = 1) {
    CGFloat r, g, b;
    rgb(v, r, g, b);
    return CGColorCreateSRGB(r, g, b, alpha);
}

// Starts on the top edge just past the first corner; each arc call then adds the straight edge
// leading to its corner as well as the curve. The radius should not exceed half the shorter side,
// or the arcs would overlap.
void roundedRect(const CGContextRef& c, CGRect r, CGFloat radius) {
    const CGFloat x0 = r.origin.x, y0 = r.origin.y, x1 = x0 + r.size.width, y1 = y0 + r.size.height;
    CGContextMoveToPoint(c, x0 + radius, y0);
    CGContextAddArcToPoint(c, x1, y0, x1, y1, radius);
    CGContextAddArcToPoint(c, x1, y1, x0, y1, radius);
    CGContextAddArcToPoint(c, x0, y1, x0, y0, radius);
    CGContextAddArcToPoint(c, x0, y0, x1, y0, radius);
    CGContextClosePath(c);
}

/// Two of the palette's accents per tile, taken in turn so neighbouring
/// rows differ.
std::pair<uint32_t, uint32_t> tileColours(const AuroraPalette& p, size_t index) {
    const std::pair<uint32_t, uint32_t> pairs[] = {{p.accentA, p.accentB},
                                                   {p.accentB, p.accentPink},
                                                   {p.ribbonLow, p.ribbonAccent},
                                                   {p.ribbonAccent, p.ribbonHigh},
                                                   {p.accentPink, p.ribbonHigh}};
    // The index wraps round the five pairs: row 7 takes pair 2, ribbonLow to ribbonAccent, and row
    // 10 starts again at accentA to accentB.
    return pairs[index % std::size(pairs)];
}

// Walks ten points 36 degrees apart, alternating the outer and inner radius. The first angle, -90
// degrees, points up because y grows downwards.
void star(const CGContextRef& c, CGFloat cx, CGFloat cy, CGFloat outer, CGFloat inner) {
    for (int i = 0; i < 10; ++i) {
        const double a = -M_PI / 2 + i * M_PI / 5;
        const CGFloat r = i % 2 ? inner : outer;
        if (i == 0) CGContextMoveToPoint(c, cx + r * std::cos(a), cy + r * std::sin(a));
        else CGContextAddLineToPoint(c, cx + r * std::cos(a), cy + r * std::sin(a));
    }
    CGContextClosePath(c);
}

/// The mark, white, in a 24-unit square (y down).
void drawMark(const CGContextRef& c, Mark mark) {
    // These settings hold for all marks. The width is in grid units, so the scaling applied by the
    // caller thickens it with the tile: 1.35 points at 24, 2.7 at 48.
    CGContextSetRGBStrokeColor(c, 1, 1, 1, 1);
    CGContextSetRGBFillColor(c, 1, 1, 1, 1);
    CGContextSetLineWidth(c, 1.8);
    CGContextSetLineCap(c, kCGLineCapRound);
    CGContextSetLineJoin(c, kCGLineJoinRound);
    switch (mark) {
    case Mark::Moments:
        // Stroking an ellipse directly clears the current path, so the ring has to come before the
        // blade lines are gathered.
        CGContextStrokeEllipseInRect(c, CGRectMake(6, 6, 12, 12));
        for (int i = 0; i < 3; ++i) {
            const double a = i * 2 * M_PI / 3;
            CGContextMoveToPoint(c, 12 + 6 * std::cos(a), 12 + 6 * std::sin(a));
            // Each blade runs from the ring to a point 2 units from the centre, turned 2.2 radians
            // further on, which gives the shutter its twist.
            CGContextAddLineToPoint(c, 12 + 2 * std::cos(a + 2.2), 12 + 2 * std::sin(a + 2.2));
        }
        CGContextStrokePath(c);
        break;
    case Mark::Channels:
        CGContextAddArc(c, 4, 12, 7, -0.8, 0.8, false);
        // Stroking here empties the path; otherwise the next arc would be joined to the end of
        // this one by a straight line.
        CGContextStrokePath(c);
        CGContextAddArc(c, 20, 12, 7, M_PI - 0.8, M_PI + 0.8, false);
        CGContextStrokePath(c);
        break;
    case Mark::Scan:
        for (CGPoint corner : {CGPoint{6, 6}, CGPoint{18, 6}, CGPoint{6, 18}, CGPoint{18, 18}}) {
            // The offsets point towards the middle: corner (18, 6) gets -3 and 3, so its bracket
            // runs (15, 6), (18, 6), (18, 9).
            const CGFloat dx = corner.x < 12 ? 3 : -3, dy = corner.y < 12 ? 3 : -3;
            CGContextMoveToPoint(c, corner.x + dx, corner.y);
            CGContextAddLineToPoint(c, corner.x, corner.y);
            CGContextAddLineToPoint(c, corner.x, corner.y + dy);
        }
        CGContextMoveToPoint(c, 7, 12);
        CGContextAddLineToPoint(c, 17, 12);
        CGContextStrokePath(c);
        break;
    case Mark::Voice:
        // The dot is centred on (8.5, 12), the centre both arcs share.
        CGContextFillEllipseInRect(c, CGRectMake(7, 10.5, 3, 3));
        CGContextAddArc(c, 8.5, 12, 5, -0.9, 0.9, false);
        CGContextStrokePath(c);
        CGContextAddArc(c, 8.5, 12, 9, -0.8, 0.8, false);
        CGContextStrokePath(c);
        break;
    case Mark::Star:
        // The centre sits half a unit low because the star reaches 7.5 units up but only about 6.1
        // down.
        star(c, 12, 12.5, 7.5, 3.2);
        CGContextFillPath(c);
        break;
    case Mark::Location:
        // With false the angle increases, from 0.8 pi over the top to 2.2 pi, leaving the gap at
        // the bottom for the two lines that meet in the pin's tip.
        CGContextAddArc(c, 12, 10, 5, M_PI * 0.8, M_PI * 0.2, false);
        CGContextAddLineToPoint(c, 12, 19);
        CGContextClosePath(c);
        CGContextFillPath(c);
        break;
    case Mark::Wallet:
        roundedRect(c, CGRectMake(5, 7, 14, 10), 2);
        CGContextStrokePath(c);
        CGContextFillEllipseInRect(c, CGRectMake(14, 11, 2.5, 2.5));
        break;
    case Mark::Sticker:
        CGContextStrokeEllipseInRect(c, CGRectMake(5.5, 5.5, 13, 13));
        CGContextFillEllipseInRect(c, CGRectMake(9, 9.5, 2, 2));
        CGContextFillEllipseInRect(c, CGRectMake(13, 9.5, 2, 2));
        // Increasing angles pass through pi / 2, which is downwards here, so the mouth smiles.
        CGContextAddArc(c, 12, 12.5, 3.5, 0.4, M_PI - 0.4, false);
        CGContextStrokePath(c);
        break;
    case Mark::Album:
        roundedRect(c, CGRectMake(5, 6, 14, 12), 2);
        CGContextStrokePath(c);
        CGContextMoveToPoint(c, 6.5, 16.5);
        CGContextAddLineToPoint(c, 10.5, 11.5);
        CGContextAddLineToPoint(c, 13.5, 14.5);
        CGContextAddLineToPoint(c, 15, 13);
        CGContextAddLineToPoint(c, 17.5, 16.5);
        CGContextStrokePath(c);
        CGContextFillEllipseInRect(c, CGRectMake(14, 8, 2.5, 2.5));
        break;
    case Mark::Gear:
        CGContextStrokeEllipseInRect(c, CGRectMake(8.5, 8.5, 7, 7));
        for (int i = 0; i < 8; ++i) {
            const double a = i * M_PI / 4;
            CGContextMoveToPoint(c, 12 + 5.5 * std::cos(a), 12 + 5.5 * std::sin(a));
            CGContextAddLineToPoint(c, 12 + 7.5 * std::cos(a), 12 + 7.5 * std::sin(a));
        }
        CGContextStrokePath(c);
        break;
    case Mark::Coin:
        CGContextStrokeEllipseInRect(c, CGRectMake(6, 6, 12, 12));
        CGContextMoveToPoint(c, 9.5, 9);
        CGContextAddLineToPoint(c, 12, 12);
        CGContextAddLineToPoint(c, 14.5, 9);
        // Each move starts a new subpath, so one stroke at the end draws the arms, stem and bar
        // without joining them.
        CGContextMoveToPoint(c, 12, 12);
        CGContextAddLineToPoint(c, 12, 15.5);
        CGContextMoveToPoint(c, 9.5, 13);
        CGContextAddLineToPoint(c, 14.5, 13);
        CGContextStrokePath(c);
        break;
    case Mark::Person:
        CGContextStrokeEllipseInRect(c, CGRectMake(9, 5.5, 6, 6));
        // The half circle passes over the top, peaking at y = 13, just below the head that ends at
        // 11.5.
        CGContextAddArc(c, 12, 19, 6, M_PI, 2 * M_PI, false);
        CGContextStrokePath(c);
        break;
    case Mark::Folder:
        CGContextMoveToPoint(c, 5, 8);
        CGContextAddLineToPoint(c, 10, 8);
        CGContextAddLineToPoint(c, 11.5, 9.5);
        CGContextAddLineToPoint(c, 19, 9.5);
        CGContextAddLineToPoint(c, 19, 17);
        CGContextAddLineToPoint(c, 5, 17);
        CGContextClosePath(c);
        CGContextStrokePath(c);
        break;
    }
}

// Renders one tile to PNG bytes, empty if no image results. The radius is 6.24 points for a side
// of 24 and 6.72 for 48.
std::vector<uint8_t> drawTile(const HostIcon& icon, const AuroraPalette& p, size_t index) {
    const CGSize size = CGSizeMake(icon.side, icon.side);
    auto format = objc::make<UIGraphicsImageRendererFormat>();
    // A fixed scale keeps the pixel size independent of the device's screen.
    format->setScale(kScale);
    // The corners outside the rounded clip must stay transparent.
    format->setOpaque(false);
    auto renderer = UIGraphicsImageRenderer::initWithSize(size, format.get());
    // Not a structured binding: clang does not let the lambda capture one.
    const auto tile = tileColours(p, index);
    const auto& from = tile.first;
    const auto& to = tile.second;
    // The actions run before this call returns, so capturing the locals by reference is sound.
    Strong<UIImage> image = renderer->imageWithActions([&](UIGraphicsImageRendererContext* ctx) {
        const CGContextRef& c = ctx->CGContext();
        // Avatars are rounded less, as the host's own are.
        const CGFloat radius = icon.side * (icon.side > 40 ? 0.14 : 0.26);
        // The saved state confines the rounded clip to the gradient; the restore lifts it before
        // the mark is drawn.
        CGContextSaveGState(c);
        roundedRect(c, CGRectMake(0, 0, icon.side, icon.side), radius);
        CGContextClip(c);
        std::vector<CGColorRef> colours{colour(from), colour(to)};
        std::vector<CGFloat> stops{0, 1};
        // Running from corner to corner, the gradient covers the whole square without the options
        // that extend it past its ends.
        CGContextDrawLinearGradient(c, CGGradientCreateWithColors(CGColorSpaceCreateDeviceRGB(), colours, stops), {0, 0},
                                    {icon.side, icon.side}, 0);
        CGContextRestoreGState(c);
        // The grid fills the middle three quarters of the tile: a side of 48 gives 1.5 points per
        // unit and a margin of 6. Translating before scaling keeps that margin in points.
        const CGFloat unit = icon.side * 0.75 / 24;
        CGContextTranslateCTM(c, icon.side * 0.125, icon.side * 0.125);
        CGContextScaleCTM(c, unit, unit);
        drawMark(c, icon.mark);
    });
    return image ? CGImageCreatePNGData(image->CGImage()) : std::vector<uint8_t>{};
}

} // namespace

void AuroraAddHostIcons(PackageFiles& files, const AuroraPalette& palette) {
    for (size_t i = 0; i < std::size(kHostIcons); ++i) {
        const HostIcon& icon = kHostIcons[i];
        files[std::string("icons/") + icon.name + (palette.dark ? "_dark" : "") + "@3x.png"] = drawTile(icon, palette, i);
    }
}
