/*
 * Draws one picture of the same chat screen twice, light on the left and dark on the right, under
 * a caption with the theme's name. AuroraDrawPreview prepares the renderer, the backdrop and two
 * rounded phone frames, then scales the context so that drawScreen can lay everything out in a
 * phone's own points. An index of 0 or 1 picks both the palette and the image from each pair,
 * which keeps text colours matched to their bubbles. The text and image helpers take no context
 * and draw into the current one, so they belong inside the renderer's block.
 */
#include "apps/make-sample-theme/AuroraPreview.h"

#include "apps/make-sample-theme/AuroraArt.h"
#include "apps/make-sample-theme/ThemeDocuments.h"

#include "platform/foundation/NSDictionary.h"
#include "platform/uikit/NSAttributedString.h"
#include "platform/uikit/UIColor.h"
#include "platform/uikit/UIFont.h"
#include "platform/uikit/UIGraphics.h"
#include "platform/uikit/UIImage.h"
#include "platform/uikit/UIText.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

// Pixels per canvas point. With a 393 × 852 screen the canvas is 649.92 × 713.44 points, so the
// picture comes to about 780 × 856 pixels.
constexpr CGFloat kPreviewScale = 1.2;
constexpr CGFloat kMargin = 28;
constexpr CGFloat kCaption = 44;
/// A phone screen is drawn at this share of its size in points.
constexpr CGFloat kPhone = 0.72;
// Given in phone points, so code that works in canvas points multiplies it by kPhone: 46 × 0.72 =
// 33.12.
constexpr CGFloat kCorner = 46;

// Takes 0xRRGGBB. Bits above the low 24 are ignored, so opacity comes from `alpha` alone.
Strong<UIColor> uiColor(uint32_t rgb, CGFloat alpha = 1) {
    return UIColor::colorWithRed(((rgb >> 16) & 255) / 255.0, ((rgb >> 8) & 255) / 255.0, (rgb & 255) / 255.0, alpha);
}

Strong<NSMutableDictionary> textStyle(CGFloat size, UIFontWeight weight, uint32_t rgb, CGFloat alpha = 1) {
    auto attributes = NSMutableDictionary::dictionary();
    attributes->setObject(UIFont::systemFontOfSize(size, weight), NSFontAttributeName);
    attributes->setObject(uiColor(rgb, alpha), NSForegroundColorAttributeName);
    return attributes;
}

// The rectangle decides the drawn size; `scale` only sets how many points the image's pixels count
// for.
void drawImage(const CGImageRef& image, CGRect rect, CGFloat scale = 3) {
    UIImage::imageWithCGImage(image, scale)->drawInRect(rect);
}

void drawBubble(const CGImageRef& image, bool sent, CGRect rect) {
    // The insets describe a sent bubble, with its tail on the right. A received bubble has its
    // tail on the left, so the two sides change places in this local copy; unswapped, the
    // stretched middle could cut into the tail.
    UIEdgeInsets insets = kAuroraBubbleInsets;
    if (!sent) std::swap(insets.left, insets.right);
    // The insets are in points, so the scale of 3 matters here: it fixes how many pixels each cap
    // keeps unstretched.
    UIImage::imageWithCGImage(image, 3)->resizableImageWithCapInsets(insets, UIImageResizingModeStretch)->drawInRect(rect);
}

void drawAvatar(const CGContextRef& c, CGPoint origin, const AuroraPalette& p, bool self) {
    const CGRect r = CGRectMake(origin.x, origin.y, 40, 40);
    CGContextSaveGState(c);
    CGContextAddPath(c, CGPathCreateWithRoundedRect(r, 9, 9, nullptr));
    CGContextClip(c);
    CGGradientRef g = CGGradientCreateWithColors(
        CGColorSpaceCreateDeviceRGB(),
        std::vector<CGColorRef>{AuroraColor(self ? p.accentA : p.ribbonHigh), AuroraColor(self ? p.accentB : p.accentPink)},
        std::vector<CGFloat>{0, 1});
    // Running from corner to corner, the gradient already covers the whole 40-point tile, so it
    // needs no flags to extend past its ends.
    CGContextDrawLinearGradient(c, g, r.origin, {r.origin.x + 40, r.origin.y + 40}, 0);
    CGContextRestoreGState(c);
    auto initial = textStyle(17, UIFontWeightSemibold, 0xFFFFFF);
    const std::string text = self ? "我" : "夏";
    const CGSize size = NSStringSizeWithAttributes(text, initial.get());
    NSStringDrawAtPoint(text, {origin.x + (40 - size.width) / 2, origin.y + (40 - size.height) / 2}, initial.get());
}

// One line of the sample chat. `sent` chooses the side, the text colour and the avatar;
// `alternate` chooses the second bubble image of that side.
struct Message {
    const char* text;
    bool sent;
    bool alternate;
};

constexpr Message kMessages[] = {
    {"今晚能看到极光吗？", false, false},
    {"能！北边的天空已经亮了", true, false},
    {"快拍一张给我看看", false, true},
    {"马上发你～绿色的光带在飘", true, true},
    {"太美了，像紫色的丝带", false, false},
};

/// One phone screen in its own points (393 × 852), y down.
void drawScreen(const CGContextRef& c, const AuroraPreviewImages& images, int k) {
    // `k` must be 0 or 1, as it also indexes the two-element image arrays below. Later drawing
    // covers earlier drawing, so the background comes first and the bars, bubbles and icons
    // follow.
    const AuroraPalette& p = k ? AuroraNight() : AuroraDusk();
    const CGSize s = kAuroraScreen;
    drawImage(images.chatBackground[k], CGRectMake(0, 0, s.width, s.height));
    drawImage(images.navBar[k], CGRectMake(0, 0, s.width, kAuroraNavBar.height));

    auto status = textStyle(15, UIFontWeightSemibold, p.navTitle);
    NSStringDrawAtPoint("21:30", {34, 15}, status.get());
    auto title = textStyle(17, UIFontWeightSemibold, p.navTitle);
    const CGSize titleSize = NSStringSizeWithAttributes(kSampleThemeName, title.get());
    NSStringDrawAtPoint(kSampleThemeName, {(s.width - titleSize.width) / 2, 58}, title.get());
    // The back chevron in the bar's tint.
    CGContextSaveGState(c);
    CGContextSetLineWidth(c, 2.4);
    CGContextSetLineCap(c, kCGLineCapRound);
    CGContextSetLineJoin(c, kCGLineJoinRound);
    CGContextSetStrokeColorWithColor(c, AuroraColor(p.navTint));
    CGContextBeginPath(c);
    CGContextMoveToPoint(c, 24, 58);
    CGContextAddLineToPoint(c, 16, 67);
    CGContextAddLineToPoint(c, 24, 76);
    CGContextStrokePath(c);
    CGContextRestoreGState(c);

    auto time = textStyle(12, UIFontWeightRegular, p.chatTime);
    const CGSize timeSize = NSStringSizeWithAttributes("晚上 9:28", time.get());
    NSStringDrawAtPoint("晚上 9:28", {(s.width - timeSize.width) / 2, 108}, time.get());

    CGFloat y = 136;
    for (const Message& m : kMessages) {
        auto style = textStyle(16, UIFontWeightRegular, m.sent ? p.sendText : p.recvText);
        // The text is measured before its bubble is drawn, because the bubble's size follows from
        // it. Nothing wraps, so a sample message has to fit on one line.
        const CGSize text = NSStringSizeWithAttributes(m.text, style.get());
        // Text sits 12 points from the rounded side and 18 from the tail side.
        const CGFloat width = text.width + 30;
        // A short line keeps the bubble's standard height and a taller one grows it, with 10
        // points above and below the text.
        const CGFloat height = std::max<CGFloat>(kAuroraBubble.height, text.height + 20);
        // Bubbles stop 60 points from the screen's edge, which leaves a 12-point margin, the
        // 40-point avatar and a gap of 8. On a 393-point screen a sent bubble ends at 333 and its
        // avatar covers 341 to 381.
        const CGFloat x = m.sent ? s.width - 60 - width : 60;
        if (m.sent) {
            drawBubble(m.alternate ? images.bubbleSendAlt[k] : images.bubbleSend[k], true, CGRectMake(x, y, width, height));
            NSStringDrawAtPoint(m.text, {x + 12, y + (height - text.height) / 2}, style.get());
            drawAvatar(c, {s.width - 52, y}, p, true);
        } else {
            drawBubble(m.alternate ? images.bubbleRecvAlt[k] : images.bubbleRecv[k], false, CGRectMake(x, y, width, height));
            NSStringDrawAtPoint(m.text, {x + 18, y + (height - text.height) / 2}, style.get());
            drawAvatar(c, {12, y}, p, false);
        }
        y += height + 18;
    }

    // The input bar above the home indicator.
    const CGFloat barTop = s.height - 34 - 56;
    drawImage(images.inputBar[k], CGRectMake(0, barTop, s.width, s.height - barTop));
    CGContextSaveGState(c);
    CGContextAddPath(c, CGPathCreateWithRoundedRect(CGRectMake(50, barTop + 9, 250, 38), 8, 8, nullptr));
    CGContextSetFillColorWithColor(c, AuroraColor(p.recvFill, k ? 0.9 : 0.8));
    CGContextFillPath(c);
    CGContextRestoreGState(c);
    drawImage(images.voice[k], CGRectMake(12, barTop + 14, 28, 28));
    drawImage(images.smile[k], CGRectMake(310, barTop + 14, 28, 28));
    drawImage(images.plus[k], CGRectMake(350, barTop + 14, 28, 28));
    CGContextSetFillColorWithColor(c, AuroraColor(p.navTitle, 0.85));
    CGContextAddPath(c, CGPathCreateWithRoundedRect(CGRectMake((s.width - 134) / 2, s.height - 13, 134, 5), 2.5, 2.5, nullptr));
    CGContextFillPath(c);
}

} // namespace

CGImageRef AuroraDrawPreview(const AuroraPreviewImages& images) {
    const CGSize phone{kAuroraScreen.width * kPhone, kAuroraScreen.height * kPhone};
    const CGSize canvas{kMargin * 3 + phone.width * 2, kCaption + kMargin * 2 + phone.height};
    auto format = objc::make<UIGraphicsImageRendererFormat>();
    format->setScale(kPreviewScale);
    // Without an alpha channel every pixel needs a colour, which is why the backdrop spans the
    // whole canvas before anything else is drawn.
    format->setOpaque(true);
    auto renderer = UIGraphicsImageRenderer::initWithSize(canvas, format.get());
    Strong<UIImage> image = renderer->imageWithActions([&](UIGraphicsImageRendererContext* rc) {
        const CGContextRef& c = rc->CGContext();
        CGGradientRef backdrop = CGGradientCreateWithColors(
            CGColorSpaceCreateDeviceRGB(), std::vector<CGColorRef>{AuroraColor(0xEEEBFC), AuroraColor(0xF9EEF1)},
            std::vector<CGFloat>{0, 1});
        CGContextDrawLinearGradient(c, backdrop, {0, 0}, {canvas.width, canvas.height},
                                    kCGGradientDrawsBeforeStartLocation | kCGGradientDrawsAfterEndLocation);

        auto caption = textStyle(20, UIFontWeightSemibold, AuroraDusk().emblemText);
        auto subtitle = textStyle(13, UIFontWeightRegular, AuroraDusk().emblemText, 0.65);
        const std::string name = kSampleThemeName;
        const CGSize nameSize = NSStringSizeWithAttributes(name, caption.get());
        NSStringDrawAtPoint(name, {kMargin, kMargin - 6}, caption.get());
        // The subtitle starts 12 points after the measured end of the name, and 7 points lower so
        // that its smaller letters sit near the same baseline.
        NSStringDrawAtPoint("浅色 · 深色    by Lustrine", {kMargin + nameSize.width + 12, kMargin + 1}, subtitle.get());

        for (int k = 0; k < 2; ++k) {
            // The left edges are at 28 and 28 + 282.96 + 28 = 338.96; the second phone ends at
            // 621.92, which leaves the same margin on the right.
            const CGRect frame = CGRectMake(kMargin + k * (phone.width + kMargin), kCaption + kMargin, phone.width, phone.height);
            // A soft shadow under the phone, then the screen clipped to its corners.
            CGContextSetFillColorWithColor(c, AuroraColor(0x34306E, 0.10));
            // Grown by 3 points and moved down by 4, the shape shows 3 points at the sides and 7
            // below, and nothing above the phone.
            CGContextAddPath(c, CGPathCreateWithRoundedRect(CGRectOffset(CGRectInset(frame, -3, -3), 0, 4), kCorner * kPhone + 3,
                                                            kCorner * kPhone + 3, nullptr));
            CGContextFillPath(c);
            CGContextSaveGState(c);
            CGContextAddPath(c, CGPathCreateWithRoundedRect(frame, kCorner * kPhone, kCorner * kPhone, nullptr));
            CGContextClip(c);
            // Moving before scaling keeps the origin in canvas points. In the other order the
            // offset itself would shrink to 0.72 of its length.
            CGContextTranslateCTM(c, frame.origin.x, frame.origin.y);
            CGContextScaleCTM(c, kPhone, kPhone);
            drawScreen(c, images, k);
            // Drops both the clip and the transform; otherwise the second phone would be placed
            // relative to the first and cut off by its outline.
            CGContextRestoreGState(c);
        }
    });
    return image ? image->CGImage() : nullptr;
}
