/*
 * Checks three steps of smart dark: mapping an image name to a category, mapping a category to an
 * intensity through the settings, and darkening an image by an intensity. The settings tests go
 * through the shared LSSettings object, so they use a fixture that resets it after each test. The
 * image tests pass the intensity directly and build their input from literal pixels. They read the
 * result back in the same row order, so expected and actual pixels match by index.
 */
#include "lustrine/core/LSSmartDark.h"

#include "lustrine/core/LSHelpers.h"
#include "lustrine/core/LSSettings.h"
#include "platform/coregraphics/CGImage.h"
#include "platform/foundation/Foundation.h"
#include "platform/uikit/UIImage.h"
#include "support/FreshContainer.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

TEST(SmartDarkCategory, NamesByPrefix) {
    struct Case {
        const char* name;
        NSInteger category;
    };
    // Several rows fix precedence and strictness. "topbar_bg", "tabbar_bg" and "search_bg" end
    // like "chat_bg" but belong to bars. Matching is case-sensitive: "bubble_send" is a bubble,
    // "Bubble_send" is nothing. A known fragment in the wrong place does not count, as
    // "my_bg_chat" and "ico_hb" show, and neither does a bare "bg".
    const std::vector<Case> cases = {
        {"", kLSSmartDarkNone},
        {"bubble_send", kLSSmartDarkBubbles},
        {"ChatRoom_Bubble_Text_Sender_Green", kLSSmartDarkBubbles},
        {"mask_recv", kLSSmartDarkBubbles},
        {"voice_1", kLSSmartDarkBubbles},
        {"hb_open", kLSSmartDarkBubbles},
        {"aa_receiver", kLSSmartDarkBubbles},
        {"HongBao_Close_Image", kLSSmartDarkBubbles},
        {"LuckyMoney_RoundBtn", kLSSmartDarkBubbles},
        {"main_bg", kLSSmartDarkBackgrounds},
        {"bg_chat@3x.png", kLSSmartDarkBackgrounds},
        {"AlbumListViewBkg320x320", kLSSmartDarkBackgrounds},
        {"default_bg", kLSSmartDarkBackgrounds},
        {"chat_bg", kLSSmartDarkBackgrounds},
        {"album_bg", kLSSmartDarkBackgrounds},
        {"topbar_bg", kLSSmartDarkTopBars},
        {"bar_nav_chat", kLSSmartDarkTopBars},
        {"Navbar1x64", kLSSmartDarkTopBars},
        {"nav_back", kLSSmartDarkTopBars},
        {"buttontoolbarBkg_white", kLSSmartDarkBottomBars},
        {"bar_tab", kLSSmartDarkBottomBars},
        {"tabbar_bg", kLSSmartDarkBottomBars},
        {"tab_me_on", kLSSmartDarkBottomBars},
        {"input_bar", kLSSmartDarkBottomBars},
        {"search_bg", kLSSmartDarkBottomBars},
        {"toolbar_plus", kLSSmartDarkBottomBars},
        {"arrow_right", kLSSmartDarkNone},
        {"Bubble_send", kLSSmartDarkNone},
        {"bg", kLSSmartDarkNone},
        {"my_bg_chat", kLSSmartDarkNone},
        {"hongbao_cover", kLSSmartDarkNone},
        {"ico_hb", kLSSmartDarkNone},
    };
    for (const Case& c : cases) EXPECT_EQ(LSSmartDarkCategoryForName(c.name), c.category) << '"' << c.name << '"';
}

// TearDown resets the shared settings while m_container is still alive, because gtest destroys the
// fixture and its members only after TearDown. Each test gets its own fixture object, so values
// set in one test do not reach the next.
class SmartDarkSettings : public ::testing::Test {
protected:
    void SetUp() override {
        m_container = std::make_unique<FreshContainer>("ls-smartdark");
    }
    void TearDown() override { LSSettings::resetSharedForTesting(); }

private:
    std::unique_ptr<FreshContainer> m_container;
};

TEST_F(SmartDarkSettings, IntensityFollowsTheSwitches) {
    LSSettings* s = LSSettings::shared();
    // Four different values make a mix-up between areas visible. They are set once, before the
    // loop that flips only switches, so turning an area off must not lose its number: backgrounds
    // read 0 in the third case and 22 again in the fourth.
    s->setSmartDarkBubbleIntensity(11);
    s->setSmartDarkBgIntensity(22);
    s->setSmartDarkTopBarIntensity(33);
    s->setSmartDarkBottomBarIntensity(44);
    struct Case {
        const char* what;
        bool master, bubble, bg, top, bottom;
        // The index is the category number: 1 bubbles, 2 backgrounds, 3 top bars, 4 bottom bars.
        // Entries 0 and 5 lie outside the four areas and stay 0 in every case.
        std::vector<NSInteger> expected;  // categories 0 to 5
    };
    const std::vector<Case> cases = {
        {"smart dark off", false, true, true, true, true, {0, 0, 0, 0, 0, 0}},
        {"every area on", true, true, true, true, true, {0, 11, 22, 33, 44, 0}},
        {"backgrounds off", true, true, false, true, true, {0, 11, 0, 33, 44, 0}},
        {"bubbles and bottom bars off", true, false, true, true, false, {0, 0, 22, 33, 0, 0}},
        {"every area off", true, false, false, false, false, {0, 0, 0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        s->setSmartDarkEnabled(c.master);
        s->setSmartDarkBubbleEnabled(c.bubble);
        s->setSmartDarkBgEnabled(c.bg);
        s->setSmartDarkTopBarEnabled(c.top);
        s->setSmartDarkBottomBarEnabled(c.bottom);
        // The upper bound must match the six entries of expected, since operator[] does not check
        // its index.
        for (NSInteger category = 0; category <= 5; ++category)
            EXPECT_EQ(LSSmartDarkIntensityForCategory(category), c.expected[size_t(category)]) << "category " << category;
        // A negative category cannot index expected, so it is checked on its own.
        EXPECT_EQ(LSSmartDarkIntensityForCategory(-1), 0);
    }
}

// Only the master switch is touched here. Going from 0 to 40 in all four areas therefore shows
// that the area switches start on and that each intensity starts at 40.
TEST_F(SmartDarkSettings, FreshSettingsDarkenEveryAreaAtTheDefaultOnceSwitchedOn) {
    for (NSInteger category = 1; category <= 4; ++category) EXPECT_EQ(LSSmartDarkIntensityForCategory(category), 0);
    LSSettings::shared()->setSmartDarkEnabled(YES);
    for (NSInteger category = 1; category <= 4; ++category) EXPECT_EQ(LSSmartDarkIntensityForCategory(category), 40);
}

// ---------------------------------------------------------------------------

Strong<UIImage> imageOf(size_t width, size_t height, const std::vector<CGPixel>& pixels, CGFloat scale) {
    // Flattens the pixels to four bytes each, row by row. The caller must pass width * height
    // pixels, because the image is created from a bare pointer without a length.
    std::vector<uint8_t> rgba;
    for (const CGPixel& p : pixels) rgba.insert(rgba.end(), {p.r, p.g, p.b, p.a});
    return UIImage::imageWithCGImage(CGImageCreateWithRGBA(width, height, rgba.data()), scale);
}

std::vector<CGPixel> pixelsOf(const UIImage* image) {
    std::vector<CGPixel> out;
    CGImageRef cg = image->CGImage();
    // Rows form the outer loop, so pixel (x, y) lands at y * width + x, the order imageOf takes.
    for (size_t y = 0; y < CGImageGetHeight(cg); ++y)
        for (size_t x = 0; x < CGImageGetWidth(cg); ++x) out.push_back(CGImageGetPixel(cg, x, y));
    return out;
}

std::string describe(const CGPixel& p) {
    // std::to_string prints the channels as numbers; streaming the bytes directly would print
    // characters.
    return "(" + std::to_string(p.r) + "," + std::to_string(p.g) + "," + std::to_string(p.b) + "," + std::to_string(p.a) + ")";
}

// Black at 40 % over an opaque pixel keeps 60 % of each channel, at 100 %
// (and anything above) it leaves black; alpha never changes, so transparent
// pixels stay transparent and a half-covered pixel stays half covered.
TEST(SmartDarkImage, ExactPixelsAtTheNamedIntensities) {
    const CGPixel orange{200, 100, 50, 255}, white{255, 255, 255, 255}, clear{0, 0, 0, 0}, halfOrange{200, 100, 50, 128};
    const std::vector<CGPixel> square = {orange, clear, white, halfOrange};
    struct Case {
        NSInteger intensity;
        std::vector<CGPixel> expected;
    };
    // At 40, orange becomes 200 * 0.6 = 120, 100 * 0.6 = 60 and 50 * 0.6 = 30, and white becomes
    // 153. A negative intensity acts like 0.
    const std::vector<Case> cases = {
        {0, {orange, clear, white, halfOrange}},
        {40, {{120, 60, 30, 255}, clear, {153, 153, 153, 255}, {120, 60, 30, 128}}},
        {100, {{0, 0, 0, 255}, clear, {0, 0, 0, 255}, {0, 0, 0, 128}}},
        {150, {{0, 0, 0, 255}, clear, {0, 0, 0, 255}, {0, 0, 0, 128}}},
        {-20, {orange, clear, white, halfOrange}},
    };
    for (CGFloat scale : {1.0, 2.0}) {
        // One source image serves all the intensities. The -20 case runs after 100 and 150 and
        // still expects the first colours, so darkening must leave its input unchanged.
        Strong<UIImage> image = imageOf(2, 2, square, scale);
        for (const Case& c : cases) {
            SCOPED_TRACE("intensity " + std::to_string(c.intensity) + " at scale " + std::to_string(scale));
            Strong<UIImage> dark = LSDarkenImage(image, c.intensity);
            ASSERT_NE(dark, nullptr);
            EXPECT_EQ(dark->scale(), scale);
            EXPECT_EQ(dark->size(), image->size());
            // Size is in points, so the pixel dimensions are checked too: at scale 2 this image is
            // 1 by 1 point but must keep 2 by 2 pixels.
            ASSERT_EQ(CGImageGetWidth(dark->CGImage()), 2u);
            ASSERT_EQ(CGImageGetHeight(dark->CGImage()), 2u);
            std::vector<CGPixel> got = pixelsOf(dark);
            for (size_t i = 0; i < got.size(); ++i) {
                const CGPixel& e = c.expected[i];
                // The half-covered pixel is stored premultiplied, so its
                // colour comes back within one step.
                const int slack = e.a == 128 ? 1 : 0;
                // For example, 120 at alpha 128 is stored as about 60, which converts back to
                // 119.5, hence 119 or 120.
                EXPECT_NEAR(got[i].r, e.r, slack) << "pixel " << i << " " << describe(got[i]);
                EXPECT_NEAR(got[i].g, e.g, slack) << "pixel " << i << " " << describe(got[i]);
                EXPECT_NEAR(got[i].b, e.b, slack) << "pixel " << i << " " << describe(got[i]);
                EXPECT_EQ(got[i].a, e.a) << "pixel " << i << " " << describe(got[i]);
            }
        }
    }
}

TEST(SmartDarkImage, RowImageAtScaleThreeKeepsItsCorners) {
    const CGPixel clear{0, 0, 0, 0}, grey{100, 150, 250, 255};
    // Three pixels by one at scale 3 is 1 by 1/3 point, so a height rounded to whole points would
    // change the pixel count.
    Strong<UIImage> image = imageOf(3, 1, {clear, grey, clear}, 3);
    Strong<UIImage> dark = LSDarkenImage(image, 40);
    ASSERT_NE(dark, nullptr);
    EXPECT_EQ(dark->scale(), 3);
    ASSERT_EQ(CGImageGetWidth(dark->CGImage()), 3u);
    ASSERT_EQ(CGImageGetHeight(dark->CGImage()), 1u);
    std::vector<CGPixel> got = pixelsOf(dark);
    EXPECT_EQ(got[0], clear);
    EXPECT_EQ(got[1], (CGPixel{60, 90, 150, 255})) << describe(got[1]);
    EXPECT_EQ(got[2], clear);
}

TEST(SmartDarkImage, AnimatedFramesAreEachDarkened) {
    // The frames are opaque at opposite ends. At 100 both colours turn black, so only the alpha
    // pattern shows that the frames kept their order and neither was used twice.
    Strong<UIImage> a = imageOf(2, 1, {{200, 0, 0, 255}, {0, 0, 0, 0}}, 1);
    Strong<UIImage> b = imageOf(2, 1, {{0, 0, 0, 0}, {0, 200, 0, 255}}, 1);
    Strong<UIImage> animated = UIImage::animatedImageWithImages(std::vector<Strong<UIImage>>{a, b}, 0.6);
    Strong<UIImage> dark = LSDarkenImage(animated, 100);
    ASSERT_NE(dark, nullptr);
    ASSERT_EQ(dark->images().size(), 2u);
    EXPECT_DOUBLE_EQ(dark->duration(), 0.6);
    EXPECT_EQ(pixelsOf(dark->images()[0]), (std::vector<CGPixel>{{0, 0, 0, 255}, {0, 0, 0, 0}}));
    EXPECT_EQ(pixelsOf(dark->images()[1]), (std::vector<CGPixel>{{0, 0, 0, 0}, {0, 0, 0, 255}}));
}

TEST(SmartDarkImage, NilAndEmptyImages) {
    EXPECT_EQ(LSDarkenImage(nullptr, 40), nullptr);
    auto empty = objc::make<UIImage>();
    // Compares pointers: an image without pixels must come back as the same object, not as a copy.
    EXPECT_EQ(LSDarkenImage(empty, 40), empty.get());
}

TEST(SmartDarkImage, RenderingModeSurvives) {
    // A template image is drawn from its alpha with a tint, so losing the mode on the darkened
    // result could hide its colours.
    Strong<UIImage> image = imageOf(1, 1, {{10, 20, 30, 255}}, 1)->imageWithRenderingMode(UIImageRenderingModeAlwaysOriginal);
    EXPECT_EQ(LSDarkenImage(image, 40)->renderingMode(), UIImageRenderingModeAlwaysOriginal);
}

} // namespace
