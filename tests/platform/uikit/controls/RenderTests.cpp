// Controls drawn by the renderer: a sample PNG for a person to look at, and
// pixel checks that text really reaches the bitmap.

#include "platform/render/Renderer.h"
#include "platform/uikit/UIButton.h"
#include "platform/uikit/UIImage.h"
#include "platform/uikit/UILabel.h"
#include "platform/uikit/UIPageControl.h"
#include "platform/uikit/UIProgressView.h"
#include "platform/uikit/UISegmentedControl.h"
#include "platform/uikit/UISlider.h"
#include "platform/uikit/UISwitch.h"
#include "platform/uikit/UITextField.h"
#include "platform/uikit/UIVisualEffectView.h"

#include <gtest/gtest.h>

#include <string>

namespace {

/// Pixels in a rect (points, at `scale`) darker than `level` in every channel.
int darkPixels(const CGImageRef& img, const CGRect& r, double scale, int level = 100) {
    // Counts over a half-open pixel range: at scale 2 a rect from x 10 to 130 covers columns 20 to
    // 259. The loops also stop at the image's edge, so a rect may reach past the right or bottom
    // side. The origin must not be negative, since it is converted to size_t.
    int count = 0;
    for (size_t y = size_t(r.origin.y * scale); y < size_t(CGRectGetMaxY(r) * scale) && y < CGImageGetHeight(img); ++y)
        for (size_t x = size_t(r.origin.x * scale); x < size_t(CGRectGetMaxX(r) * scale) && x < CGImageGetWidth(img); ++x) {
            CGPixel p = CGImageGetPixel(img, x, y);
            // The alpha test keeps transparent pixels out, whose colour channels can be low
            // without anything dark having been drawn.
            if (p.a > 200 && p.r < level && p.g < level && p.b < level) ++count;
        }
    return count;
}

} // namespace

TEST(ControlsRender, LabelTextDrawsDarkPixelsInsideItsFrameOnly) {
    Strong<UIView> root = UIView::make(CGRectMake(0, 0, 200, 60));
    root->setBackgroundColor(UIColor::whiteColor());
    Strong<UILabel> label = UIView::make<UILabel>(CGRectMake(10, 10, 120, 30));
    label->setText("Hello Lustrine");
    label->setTextColor(UIColor::blackColor());
    root->addSubview(label);
    // Scale 2 turns 200 by 60 points into 400 by 120 pixels, and the same 2 must be passed to
    // darkPixels.
    CGImageRef img = LSRenderLayer(root->layer(), 2);
    ASSERT_TRUE(img);
    EXPECT_EQ(CGImageGetWidth(img), 400u);
    // A loose lower bound, because the exact count depends on glyph shapes and antialiasing.
    EXPECT_GT(darkPixels(img, label->frame(), 2), 50);
    // The label ends at x 130 and y 40. This strip and the next begin 10 and 5 points beyond it,
    // so a dark pixel there means text escaped the frame.
    EXPECT_EQ(darkPixels(img, CGRectMake(140, 0, 60, 60), 2), 0);
    EXPECT_EQ(darkPixels(img, CGRectMake(0, 45, 200, 15), 2), 0);
    // The background stays white away from the text.
    CGPixel corner = CGImageGetPixel(img, 396, 116);
    // Pixel (396, 116) is point (198, 58), near the bottom right corner, and must be pure opaque
    // white.
    EXPECT_EQ(corner, (CGPixel{255, 255, 255, 255}));
}

TEST(ControlsRender, ButtonTitleIsDrawnInItsColour) {
    Strong<UIView> root = UIView::make(CGRectMake(0, 0, 160, 50));
    root->setBackgroundColor(UIColor::whiteColor());
    Strong<UIButton> b = UIButton::buttonWithType(UIButtonTypeCustom);
    b->setFrame(CGRectMake(0, 0, 160, 50));
    b->setTitle("TAP", UIControlStateNormal);
    b->setTitleColor(UIColor::blackColor(), UIControlStateNormal);
    root->addSubview(b);
    CGImageRef img = LSRenderLayer(root->layer(), 2);
    ASSERT_TRUE(img);
    // The title's frame is in the button's coordinates. It can be used on the image directly
    // because the button sits at the root's origin. It is read after rendering, as the test runs
    // no layout pass itself.
    EXPECT_GT(darkPixels(img, b->titleLabel()->frame(), 2), 20);
    // The title is centred in 160 points, so a short word leaves the left 40 empty.
    EXPECT_EQ(darkPixels(img, CGRectMake(0, 0, 40, 50), 2), 0);
}

TEST(ControlsRender, SampleSheetIsWrittenForAPerson) {
    Strong<UIView> root = UIView::make(CGRectMake(0, 0, 320, 420));
    root->setBackgroundColor(UIColor::systemGroupedBackgroundColor());

    // Kept in a variable for the last check, which looks for dark pixels inside this frame.
    Strong<UILabel> title = UIView::make<UILabel>(CGRectMake(16, 16, 288, 24));
    title->setText("控件 Controls");
    title->setFont(UIFont::boldSystemFontOfSize(20));
    root->addSubview(title);

    Strong<UILabel> body = UIView::make<UILabel>(CGRectMake(16, 44, 288, 40));
    body->setNumberOfLines(2);
    body->setFont(UIFont::systemFontOfSize(14));
    body->setTextColor(UIColor::secondaryLabelColor());
    body->setText("A two-line label that is long enough to wrap and then truncate at the end of its second line.");
    root->addSubview(body);

    Strong<UIButton> system = UIButton::buttonWithType(UIButtonTypeSystem);
    system->setTitle("System button", UIControlStateNormal);
    system->setFrame(CGRectMake(16, 92, 140, 30));
    root->addSubview(system);

    auto config = UIButtonConfiguration::filledButtonConfiguration();
    config->setTitle("Filled");
    config->setCornerStyle(UIButtonConfigurationCornerStyleCapsule);
    Strong<UIButton> filled = UIButton::buttonWithConfiguration(config);
    filled->setFrame(CGRectMake(170, 90, 120, 34));
    root->addSubview(filled);

    // Made with a zero size on purpose: the switch is expected to take its own size, and the pixel
    // checks at the end rely on that.
    Strong<UISwitch> sw = UIView::make<UISwitch>(CGRectMake(16, 136, 0, 0));
    sw->setOn(true);
    root->addSubview(sw);
    // Never switched on, so its thumb rests at the left end, where the last probe looks.
    Strong<UISwitch> off = UIView::make<UISwitch>(CGRectMake(80, 136, 0, 0));
    root->addSubview(off);

    Strong<UISlider> slider = UIView::make<UISlider>(CGRectMake(16, 180, 288, 31));
    slider->setValue(0.4f);
    root->addSubview(slider);

    Strong<UISegmentedControl> seg = UISegmentedControl::makeWithTitles({"关闭", "顺序", "随机", "自定义"});
    seg->setFrame(CGRectMake(16, 224, 288, 32));
    seg->setSelectedSegmentIndex(1);
    root->addSubview(seg);

    Strong<UITextField> field = UIView::make<UITextField>(CGRectMake(16, 268, 288, 34));
    field->setBorderStyle(UITextBorderStyleRoundedRect);
    field->setPlaceholder("Placeholder");
    root->addSubview(field);

    Strong<UIProgressView> progress = UIView::make<UIProgressView>(CGRectMake(16, 316, 288, 4));
    progress->setProgress(0.65f);
    root->addSubview(progress);

    Strong<UIPageControl> pages = UIView::make<UIPageControl>(CGRectMake(16, 330, 288, 26));
    pages->setNumberOfPages(4);
    pages->setCurrentPage(1);
    pages->setPageIndicatorTintColor(UIColor::systemGray3Color());
    pages->setCurrentPageIndicatorTintColor(UIColor::systemBlueColor());
    root->addSubview(pages);

    // A blur over a coloured stripe.
    Strong<UIView> stripe = UIView::make(CGRectMake(0, 366, 320, 40));
    // Added before the blur, so it lies behind it. It spans y 366 to 406, within the blur's 360 to
    // 412, so the blur shows both the stripe and the plain background.
    stripe->setBackgroundColor(UIColor::systemOrangeColor());
    root->addSubview(stripe);
    Strong<UIVisualEffectView> blur =
        UIVisualEffectView::makeWithEffect(UIBlurEffect::effectWithStyle(UIBlurEffectStyleSystemMaterial),
                                           CGRectMake(160, 360, 150, 52));
    blur->layer()->setCornerRadius(12);
    blur->setClipsToBounds(true);
    // These coordinates are relative to the blur's content view, not to the root.
    Strong<UILabel> onBlur = UIView::make<UILabel>(CGRectMake(12, 14, 130, 24));
    onBlur->setText("Blurred");
    // Content goes into contentView, which lies in front of the backdrop and tint subviews.
    blur->contentView()->addSubview(onBlur);
    root->addSubview(blur);

    // Lays out the whole tree once, after the last view was added and before it is drawn.
    root->layoutIfNeeded();
    CGImageRef img = LSRenderLayer(root->layer(), 2);
    ASSERT_TRUE(img);
    // Passing the render scale keeps the image at 320 by 420 points while the PNG holds 640 by 840
    // pixels.
    Strong<UIImage> image = UIImage::imageWithCGImage(img, 2);
    Strong<NSData> png = UIImagePNGRepresentation(image);
    ASSERT_TRUE(png);
    // The directory is a macro supplied by the build. The file name is fixed, so a new run
    // replaces the previous sample.
    std::string path = std::string(LUSTRINE_BINARY_DIR) + "/controls-sample.png";
    EXPECT_TRUE(png->writeToFile(path, true)) << path;

    // A few points: the on switch's track is green, the off one's thumb white.
    CGPixel track = CGImageGetPixel(img, size_t((16 + 8) * 2), size_t((136 + 15) * 2));
    // The probe is 8 points in and 15 down from the switch's corner, which is pixel (48, 302).
    // High green with low red tells the on track from a grey or white one.
    EXPECT_GT(track.g, 150);
    EXPECT_LT(track.r, 120);
    // 2 + 13 points in from the off switch's left edge, pixel (190, 302), falls inside the resting
    // thumb.
    CGPixel thumb = CGImageGetPixel(img, size_t((80 + 2 + 13) * 2), size_t((136 + 15) * 2));
    EXPECT_GT(thumb.r, 240);
    EXPECT_GT(thumb.g, 240);
    // Shows that the mixed Chinese and Latin title was drawn at all, not which glyphs were used.
    EXPECT_GT(darkPixels(img, title->frame(), 2), 50);
}
