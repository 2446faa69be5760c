// The sample screen program renders a navigation controller over an
// inset-grouped table with styled views, in light and dark; the PNG files it
// writes are checked at a few points.
#include "apps/sample-screen/SampleScreenBuilder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

constexpr double kScale = 3;

class SampleScreenTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        char tmpl[] = "/tmp/lustrine-sample-XXXXXX";
        ASSERT_TRUE(mkdtemp(tmpl));
        s_folder = tmpl;
        std::string cmd = std::string(LUSTRINE_BINARY_DIR) + "/bin/sample-screen " + s_folder + " > /dev/null";
        s_status = std::system(cmd.c_str());
    }
    static void TearDownTestSuite() {
        std::error_code ec;
        std::filesystem::remove_all(s_folder, ec);
    }
    void SetUp() override { ASSERT_EQ(s_status, 0) << "sample-screen failed"; }

    static CGImageRef load(const char* name) {
        Strong<UIImage> image = UIImage::imageWithContentsOfFile(s_folder + "/" + name);
        return image ? image->CGImage() : nullptr;
    }
    static CGPixel at(const CGImageRef& image, double x, double y) {
        return image->pixel(static_cast<size_t>(x * kScale), static_cast<size_t>(y * kScale));
    }

    static std::string s_folder;
    static int s_status;
};

std::string SampleScreenTest::s_folder;
int SampleScreenTest::s_status = -1;

double luminance(const CGPixel& p) { return 0.299 * p.r + 0.587 * p.g + 0.114 * p.b; }

/// How many pixels of the bar's title area are far from its background.
int titlePixels(const CGImageRef& image) {
    CGPixel background = image->pixel(static_cast<size_t>(60 * kScale), static_cast<size_t>(69 * kScale));
    int count = 0;
    for (double y = 60; y < 78; y += 1.0 / kScale) {
        for (double x = 150; x < 243; x += 1.0 / kScale) {
            CGPixel p = image->pixel(static_cast<size_t>(x * kScale), static_cast<size_t>(y * kScale));
            if (std::abs(luminance(p) - luminance(background)) > 100) ++count;
        }
    }
    return count;
}

void expectColour(const CGPixel& p, const LSSampleRGB& c, int tolerance) {
    EXPECT_NEAR(p.r, c.r * 255, tolerance);
    EXPECT_NEAR(p.g, c.g * 255, tolerance);
    EXPECT_NEAR(p.b, c.b * 255, tolerance);
    EXPECT_EQ(p.a, 255);
}

} // namespace

TEST_F(SampleScreenTest, WritesBothAppearancesAtTheScreenScale) {
    for (const char* name : {"sample-light.png", "sample-dark.png"}) {
        CGImageRef image = load(name);
        ASSERT_TRUE(image) << name;
        EXPECT_EQ(CGImageGetWidth(image), 1179u);
        EXPECT_EQ(CGImageGetHeight(image), 2556u);
    }
}

TEST_F(SampleScreenTest, TheBarShowsItsTitle) {
    for (const char* name : {"sample-light.png", "sample-dark.png"}) {
        CGImageRef image = load(name);
        ASSERT_TRUE(image);
        // "Appearance" in 17 pt semibold covers a good part of its box.
        EXPECT_GT(titlePixels(image), 500) << name;
    }
}

TEST_F(SampleScreenTest, TheCardRunsFromItsStartColourToItsEndColour) {
    const CGRect card = kSampleCardFrame;
    const double y = CGRectGetMinY(card) + 80;  // below the text, above the blurred strip
    for (const char* name : {"sample-light.png", "sample-dark.png"}) {
        CGImageRef image = load(name);
        ASSERT_TRUE(image);
        SCOPED_TRACE(name);
        // 1 pt inside each side the gradient is within 1 % of its ends.
        expectColour(at(image, CGRectGetMinX(card) + 1, y), kSampleCardStart, 6);
        expectColour(at(image, CGRectGetMaxX(card) - 1, y), kSampleCardEnd, 6);
    }
}

TEST_F(SampleScreenTest, TheBlurredStripMixesTheCardWithItsMaterial) {
    const CGRect card = kSampleCardFrame;
    CGImageRef light = load("sample-light.png");
    ASSERT_TRUE(light);
    // Under the strip the card's colour is lighter than above it, but still tinted by it.
    CGPixel above = at(light, CGRectGetMinX(card) + 6, CGRectGetMaxY(card) - 50);
    CGPixel under = at(light, CGRectGetMinX(card) + 6, CGRectGetMaxY(card) - 22);
    EXPECT_GT(luminance(under), luminance(above) + 40);
    EXPECT_GT(under.b, under.r);
}

TEST_F(SampleScreenTest, DarkModeHasADarkBackgroundAndLightText) {
    CGImageRef light = load("sample-light.png");
    CGImageRef dark = load("sample-dark.png");
    ASSERT_TRUE(light && dark);
    // The grouped background below the last section.
    EXPECT_GT(luminance(at(light, 196, 800)), 230);
    EXPECT_LT(luminance(at(dark, 196, 800)), 20);
    // The cells: white in light, a dark grey in dark.
    CGPixel lightCell = at(light, 200, 380);
    CGPixel darkCell = at(dark, 200, 380);
    EXPECT_GT(luminance(lightCell), 250);
    EXPECT_LT(luminance(darkCell), 50);
    EXPECT_GT(luminance(darkCell), 15);
}
