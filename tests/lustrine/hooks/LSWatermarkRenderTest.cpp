// A screenshot of the running host, taken through the notification the
// extension observes from start-up: the copy in the photo library carries the
// striped watermark and sits in the shell's window.

#include "support/ThemedHost.h"

#include "lustrine/core/LSHelpers.h"
#include "lustrine/core/LSSettings.h"
#include "lustrine/hooks/loader/LSWatermark.h"
#include "platform/coregraphics/ImageIO.h"
#include "platform/foundation/NSNotification.h"
#include "platform/photos/Photos.h"
#include "platform/render/Renderer.h"
#include "platform/uikit/UIImage.h"
#include "platform/uikit/UIScreen.h"
#include "platform/uikit/UIWindow.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;

constexpr CGPixel kStripe{255, 140, 0, 255};
constexpr CGPixel kFrame{40, 40, 48, 255};

// Diagonal bands, 24 wide when measured along x + y: sums 0 to 23 are stripe, 24 to 47 bare, then
// stripe again. (40, 200) gives 240 / 24 = 10, even, so a stripe; (100, 30) gives 130 / 24 = 5,
// odd, so bare. The asset and the expected pixels both come from this rule, so a change here moves
// them together.
bool stripeAt(size_t x, size_t y) { return ((x + y) / 24) % 2 == 0; }

// The stream is a temporary, so the file is flushed and closed when the statement ends and can be
// read right after the call. The folder must exist beforehand, as opening a stream creates none.
void writeImage(const fs::path& path, const CGImageRef& image) {
    std::vector<uint8_t> bytes = CGImageCreatePNGData(image);
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

CGImageRef rgbaImage(size_t w, size_t h, const std::function<CGPixel(size_t, size_t)>& at) {
    std::vector<uint8_t> rgba(w * h * 4);
    for (size_t y = 0; y < h; ++y)
        for (size_t x = 0; x < w; ++x) {
            // Rows are packed without padding, four bytes a pixel, so pixel (x, y) starts at byte
            // (y * w + x) * 4.
            const CGPixel p = at(x, y);
            uint8_t* q = &rgba[(y * w + x) * 4];
            q[0] = p.r, q[1] = p.g, q[2] = p.b, q[3] = p.a;
        }
    return CGImageCreateWithRGBA(w, h, rgba.data());
}

class WatermarkRenderTest : public ThemedHostTest {};

TEST_F(WatermarkRenderTest, ScreenshotOfTheChatIsSavedMarkedAndFramed) {
    start();
    show("chat");
    // Empties the library so that the count at the end covers just this screenshot and its marked
    // copy.
    LSPhotoLibraryReset();
    // Rendered at scale 1 and used twice: saved as the screenshot, and kept as the reference for
    // the pixels under the watermark.
    CGImageRef screen = LSRenderLayer(HostKeyWindow()->layer(), 1);
    const size_t w = CGImageGetWidth(screen), h = CGImageGetHeight(screen);
    ASSERT_GT(w, 0u);

    const fs::path assets = LSScreenshotAssetsPath()->str();
    fs::create_directories(assets / "Watermark");
    fs::create_directories(assets / "Shell");
    writeImage(assets / "Watermark" / "stripes.png",
               rgbaImage(w, h, [](size_t x, size_t y) { return stripeAt(x, y) ? kStripe : CGPixel{0, 0, 0, 0}; }));
    // The default insets: 90 above, 30 at the sides, 120 below.
    const size_t ws = w + 60, hs = h + 210;
    // The transparent window is exactly w by h, so the screenshot fits without resizing and its
    // pixel (x, y) lands at (x + 30, y + 90). The checks below rely on that offset; other insets
    // would have to change in both places.
    writeImage(assets / "Shell" / "phone.png", rgbaImage(ws, hs, [&](size_t x, size_t y) {
                   const bool window = x >= 30 && x < 30 + w && y >= 90 && y < 90 + h;
                   return window ? CGPixel{0, 0, 0, 0} : kFrame;
               }));
    LSSettings* s = LSSettings::shared();
    s->setWatermarkEnabled(YES);
    s->setWatermarkImageAssetName("stripes.png");
    s->setWatermarkOpacityPercent(60);
    s->setScreenshotShellEnabled(YES);
    s->setShellBgAssetName("phone.png");
    s->setWatermarkDeleteOriginal(YES);

    Strong<PHAsset> original = LSPhotoLibraryAddImage(
        UIImagePNGRepresentation(UIImage::imageWithCGImage(screen)), NSDate::date(), PHAssetMediaSubtypePhotoScreenshot);
    NSNotificationCenter::defaultCenter()->postNotificationName(UIApplicationUserDidTakeScreenshotNotification, nullptr);
    HostRunUntilIdle();
    // Goes just past the first try, 1.5 seconds after the notification. The library change is then
    // applied asynchronously, so the loop waits for the count, with 20 as its limit.
    LSPlatformAdvanceClock(1.6);
    LSPlatformRunMainLoopUntil([] { return LSPhotoLibraryAppliedChangeCount() >= 1; }, 20);
    HostRunUntilIdle();

    Strong<NSArray> library = LSPhotoLibraryAssets();
    ASSERT_EQ(library->count(), 1u) << "the original goes, the marked copy stays";
    Strong<NSData> data = LSPhotoLibraryDataOfAsset(static_cast<PHAsset*>(library->objectAtIndex(0)));
    Strong<UIImage> saved = UIImage::imageWithData(data);
    ASSERT_TRUE(saved);
    CGImageRef out = saved->CGImage();
    // Written before the size assertions, so the picture is there to look at even when they fail.
    if (const char* dir = std::getenv("LUSTRINE_TEST_RENDERS")) writeImage(fs::path(dir) / "watermarked-chat.png", out);
    ASSERT_EQ(CGImageGetWidth(out), ws);
    ASSERT_EQ(CGImageGetHeight(out), hs);

    // Both points lie in the frame's border, outside the window, where neither screenshot nor
    // stripe may show.
    EXPECT_EQ(CGImageGetPixel(out, 3, 3), kFrame);
    EXPECT_EQ(CGImageGetPixel(out, ws - 3, hs - 3), kFrame);
    // Chosen to meet both cases whatever the screen size: (40, 200) is on a stripe, while (100,
    // 30) and (200, 500) are bare and must show the screenshot unchanged.
    const std::pair<size_t, size_t> points[] = {{w / 2, h / 2}, {40, 200}, {w - 40, h - 60}, {100, 30}, {200, 500}};
    for (auto [x, y] : points) {
        const CGPixel under = CGImageGetPixel(screen, x, y);
        CGPixel want = under;
        if (stripeAt(x, y)) {
            // Source-over at 60 percent. On a white pixel the stripe's green becomes 0.6 * 140 +
            // 0.4 * 255 = 186 and its blue 0.4 * 255 = 102. The tolerance of 3 below leaves room
            // for rounding.
            auto mix = [](uint8_t top, uint8_t bottom) { return uint8_t(std::lround(0.6 * top + 0.4 * bottom)); };
            want = {mix(kStripe.r, under.r), mix(kStripe.g, under.g), mix(kStripe.b, under.b), 255};
        }
        const CGPixel got = CGImageGetPixel(out, x + 30, y + 90);
        EXPECT_NEAR(got.r, want.r, 3) << x << "," << y;
        EXPECT_NEAR(got.g, want.g, 3) << x << "," << y;
        EXPECT_NEAR(got.b, want.b, 3) << x << "," << y;
    }
}

TEST_F(WatermarkRenderTest, WhileTheScreenIsCapturedTheRecordingShowsTheWatermarkOverEveryWindow) {
    start();
    show("chat");
    const fs::path assets = LSScreenshotAssetsPath()->str();
    fs::create_directories(assets / "Watermark");
    constexpr CGPixel kMark{0, 200, 255, 255};
    // A single flat colour, so stretching 20 by 20 pixels over the screen cannot change the
    // expected value at any point.
    writeImage(assets / "Watermark" / "cyan.png", CGImageCreateFilled(20, 20, kMark));
    LSSettings* s = LSSettings::shared();
    s->setWatermarkEnabled(YES);
    s->setScreenRecordWatermarkEnabled(YES);
    s->setWatermarkImageAssetName("cyan.png");
    s->setWatermarkOpacityPercent(40);

    // Sets the capture state, lets layout and queued work finish, then renders the whole screen
    // and not just the key window; the overlay is a window of its own and would be absent from a
    // render of the key window's layer.
    auto capture = [](bool captured) {
        // The system tells the app, which the extension observes from start-up.
        UIScreen::mainScreen()->setCaptured(captured);
        // The host's next layout pass, and what it handed to the main queue.
        HostKeyWindow()->setNeedsLayout();
        HostKeyWindow()->layoutIfNeeded();
        HostRunUntilIdle();
        return LSRenderScreen(1);
    };
    // Taken before capture starts, this is both the base for the blend and the picture the screen
    // must return to.
    const CGImageRef plain = capture(false);
    const CGImageRef recorded = capture(true);
    ASSERT_NE(LSScreenRecordOverlayWindow(), nullptr);
    ASSERT_EQ(CGImageGetWidth(recorded), CGImageGetWidth(plain));
    const size_t w = CGImageGetWidth(plain), h = CGImageGetHeight(plain);
    // The whole screen, bars and status area included, under 40 % of the mark.
    const std::pair<size_t, size_t> points[] = {{5, 5}, {w / 2, 70}, {w / 2, h / 2}, {30, h - 30}, {w - 5, h - 5}};
    for (auto [x, y] : points) {
        const CGPixel under = CGImageGetPixel(plain, x, y), got = CGImageGetPixel(recorded, x, y);
        // The mark counts 40 percent here: over white, red becomes 0.6 * 255 = 153 and green 0.4 *
        // 200 + 0.6 * 255 = 233.
        auto mix = [](uint8_t top, uint8_t bottom) { return std::lround(0.4 * top + 0.6 * bottom); };
        EXPECT_NEAR(got.r, mix(kMark.r, under.r), 3) << x << "," << y;
        EXPECT_NEAR(got.g, mix(kMark.g, under.g), 3) << x << "," << y;
        EXPECT_NEAR(got.b, mix(kMark.b, under.b), 3) << x << "," << y;
    }
    if (const char* dir = std::getenv("LUSTRINE_TEST_RENDERS")) writeImage(fs::path(dir) / "recording-overlay.png", recorded);

    // Recording stops: the screen is the app's own again.
    const CGImageRef after = capture(false);
    EXPECT_EQ(LSScreenRecordOverlayWindow(), nullptr);
    // Compared exactly, without the tolerance used above, since no blending should be left.
    for (auto [x, y] : points) EXPECT_EQ(CGImageGetPixel(after, x, y), CGImageGetPixel(plain, x, y)) << x << "," << y;
}

} // namespace
