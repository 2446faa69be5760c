/*
 * Checks watermarking from two sides: composing an image directly with LSComposeWatermark, and
 * calling the screenshot and capture handlers by hand, then looking at the photo library or the
 * overlay window. Tests write PNG assets into a fresh container, set the shared settings that name
 * them, and then act. Time is virtual, so a delayed try runs when a test advances the clock;
 * library changes finish later still and have to be waited for. Settings, library, screen and
 * watermark state are shared by the process, which is why the fixture resets state around the
 * tests.
 */
#include "lustrine/hooks/loader/LSWatermark.h"

#include "platform/coregraphics/CGImage.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/NSFileManager.h"
#include "platform/photos/Photos.h"
#include "platform/uikit/UIApplication.h"
#include "platform/uikit/UIImage.h"
#include "platform/uikit/UIImageView.h"
#include "platform/uikit/UIScreen.h"
#include "platform/uikit/UIWindow.h"
#include "support/FreshContainer.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

namespace {

namespace fs = std::filesystem;

constexpr CGPixel kShot{0, 0, 255, 255};

Strong<UIImage> filled(size_t w, size_t h, CGPixel c) { return UIImage::imageWithCGImage(CGImageCreateFilled(w, h, c)); }

// Allows 2 per channel for rounding in blending and scaling. Alpha is compared too, so a wrongly
// transparent result fails as well.
void near(CGPixel got, CGPixel want, const char* where) {
    EXPECT_NEAR(got.r, want.r, 2) << where;
    EXPECT_NEAR(got.g, want.g, 2) << where;
    EXPECT_NEAR(got.b, want.b, 2) << where;
    EXPECT_NEAR(got.a, want.a, 2) << where;
}

class Watermark : public ::testing::Test {
protected:
    // The container member is built with the fixture, before this runs, so the folders are created
    // after it is in place. The virtual clock comes first, ahead of the code that may schedule
    // work.
    void SetUp() override {
        LSPlatformUseVirtualClock();
        UIApplication::setUp();
        LSPhotoLibraryReset();
        LSResetWatermarkForTesting();
        fs::create_directories(folder("Watermark"));
        fs::create_directories(folder("Shell"));
    }
    void TearDown() override {
        LSResetWatermarkForTesting();
        // The main screen outlives the test, so a capture state left on would reach the next one.
        UIScreen::mainScreen()->setCaptured(false);
        LSPhotoLibraryReset();
    }

    static fs::path folder(const char* name) { return fs::path(LSScreenshotAssetsPath()->str()) / name; }
    static void writePNG(const fs::path& path, const Strong<UIImage>& image) {
        // A fatal assertion in a helper returns from the helper only: the test is marked failed
        // but carries on without the asset.
        ASSERT_TRUE(UIImagePNGRepresentation(image)->writeToFile(path.string(), true)) << path;
    }
    static LSSettings* settings() { return LSSettings::shared(); }

    /// Lets the library's answers and the main-queue work after them finish.
    static void settle(size_t changes) {
        // The count is a running total since the last library reset, so a second wait for 2
        // returns at once if two changes were already applied. With 0 the condition holds
        // immediately and just the main queue is drained. Running into the limit fails nothing by
        // itself; the callers check the count.
        LSPlatformRunMainLoopUntil([changes] { return LSPhotoLibraryAppliedChangeCount() >= changes; }, 10);
        LSPlatformDrainMainQueue();
    }
    static void advance(double seconds) {
        LSPlatformAdvanceClock(seconds);
        // The condition is never true, so the loop runs for its whole 0.05 limit and gives work
        // released by the clock a chance to run.
        LSPlatformRunMainLoopUntil([] { return false; }, 0.05);
    }

    // Here the asset is in the library before the handler hears of it. The timing test below does
    // the two steps in the other order to imitate a late arrival.
    static Strong<PHAsset> takeScreenshot(CGPixel colour = kShot) {
        Strong<PHAsset> a = LSPhotoLibraryAddImage(UIImagePNGRepresentation(filled(40, 80, colour)), NSDate::date(),
                                                   PHAssetMediaSubtypePhotoScreenshot);
        LSHandleScreenshotTaken(nullptr);
        return a;
    }

    FreshContainer m_container{"lustrine-watermark"};
};

TEST_F(Watermark, LayersBlendInOrderWithTheirOpacityAndMode) {
    writePNG(folder("Watermark") / "red.png", filled(40, 80, {255, 0, 0, 255}));
    // Smaller than the 40 by 80 screenshot on purpose: the corner pixels come out right only if
    // the layer is stretched over the whole image.
    writePNG(folder("Watermark") / "grey.png", filled(20, 20, {128, 128, 128, 255}));
    writePNG(folder("Watermark") / "half.png", filled(40, 80, {0, 255, 0, 128}));
    settings()->setWatermarkEnabled(YES);
    settings()->setWatermarkImageAssetName("red.png");
    settings()->setWatermarkLayer2AssetName("grey.png");
    settings()->setWatermarkLayer3AssetName("half.png");
    settings()->setWatermarkOpacityPercent(50);
    settings()->setWatermarkLayer2OpacityPercent(150);  // counts as 100
    settings()->setWatermarkLayer2BlendMode(2);         // multiply
    settings()->setWatermarkLayer3OpacityPercent(100);
    settings()->setWatermarkLayer3BlendMode(12);        // out of the list: normal

    Strong<UIImage> shot = filled(40, 80, {0, 0, 255, 255});
    // Each row adds one layer to the result before it. Red at 50 percent over blue gives (128, 0,
    // 127); multiplying by 128 / 255 gives (64, 0, 64); green with alpha 128 then keeps about half
    // of that, 32, and adds 128 of green.
    struct Case {
        NSInteger layers;
        CGPixel want;
    } cases[] = {
        {1, {128, 0, 127, 255}},  // red at half over blue
        {2, {64, 0, 64, 255}},    // then multiplied by grey
        {3, {32, 128, 32, 255}},  // then half-transparent green over all
    };
    for (const Case& c : cases) {
        // The count is the one setting that changes between rows, so the layers beyond it must
        // stay out although their names are set.
        settings()->setWatermarkLayerCount(c.layers);
        Strong<UIImage> out = LSComposeWatermark(shot.get());
        ASSERT_TRUE(out) << c.layers;
        EXPECT_EQ(CGImageGetWidth(out->CGImage()), 40u);
        EXPECT_EQ(CGImageGetHeight(out->CGImage()), 80u);
        for (auto [x, y] : {std::pair{0, 0}, {39, 79}, {20, 40}})
            near(CGImageGetPixel(out->CGImage(), x, y), c.want, ("layers " + std::to_string(c.layers)).c_str());
    }
}

TEST_F(Watermark, OnlyAVisibleLayerMakesACopy) {
    writePNG(folder("Watermark") / "red.png", filled(4, 4, {255, 0, 0, 255}));
    // The file really exists one folder up, so the refusal must come from the name and not from a
    // missing file.
    writePNG(fs::path(LSScreenshotAssetsPath()->str()) / "outside.png", filled(4, 4, {255, 0, 0, 255}));
    settings()->setWatermarkEnabled(YES);
    Strong<UIImage> shot = filled(8, 8, kShot);
    // A null result means there is nothing to save. The last two rows differ in count and in layer
    // 1's opacity: layer 2 takes part once the count reaches it, and an opacity of 0 on layer 1
    // does not hide it.
    struct Case {
        const char* layer1;
        const char* layer2;
        NSInteger count;
        NSInteger opacity1;
        bool marked;
    } cases[] = {
        {"", "", 3, 100, false},              // no names
        {"missing.png", "", 1, 100, false},   // name without a file
        {"red.png", "", 1, 0, false},          // drawn invisibly
        {"../outside.png", "", 1, 100, false}, // not one path component
        {"", "red.png", 1, 100, false},        // layer 2 beyond the count
        {"", "red.png", 2, 0, true},           // layer 2 alone, its own opacity
    };
    for (const Case& c : cases) {
        settings()->setWatermarkImageAssetName(c.layer1);
        settings()->setWatermarkLayer2AssetName(c.layer2);
        settings()->setWatermarkLayerCount(c.count);
        settings()->setWatermarkOpacityPercent(c.opacity1);
        EXPECT_EQ(LSComposeWatermark(shot.get()) != nullptr, c.marked) << c.layer1 << " / " << c.layer2;
    }
}

TEST_F(Watermark, ShellFramesTheScreenshotInItsWindow) {
    // A red frame with a transparent window of (30, 90, 940, 1790).
    std::vector<uint8_t> rgba(1000 * 2000 * 4);
    for (size_t y = 0; y < 2000; ++y)
        for (size_t x = 0; x < 1000; ++x) {
            // The window is what the default insets leave: 1000 - 30 - 30 = 940 wide and 2000 - 90
            // - 120 = 1790 tall, so x runs from 30 to 969 and y from 90 to 1879.
            const bool window = x >= 30 && x < 970 && y >= 90 && y < 1880;
            uint8_t* p = &rgba[(y * 1000 + x) * 4];
            p[0] = 255, p[3] = window ? 0 : 255;
        }
    writePNG(folder("Shell") / "phone.png", UIImage::imageWithCGImage(CGImageCreateWithRGBA(1000, 2000, rgba.data())));
    // No watermark layer is named in this test, so the shell alone is enough to produce a copy.
    settings()->setScreenshotShellEnabled(YES);
    settings()->setShellBgAssetName("phone.png");
    // Deliberately not the window's shape. Fitted by height, at 8.95 times, it would be 895 wide
    // and leave about 22 empty pixels at either side; the square corner check needs it to reach
    // the edge.
    Strong<UIImage> shot = filled(100, 200, kShot);
    for (NSInteger radius : {0, 26}) {
        settings()->setShellCornerRadius(radius);
        Strong<UIImage> out = LSComposeWatermark(shot.get());
        ASSERT_TRUE(out);
        CGImageRef img = out->CGImage();
        EXPECT_EQ(CGImageGetWidth(img), 1000u);
        EXPECT_EQ(CGImageGetHeight(img), 2000u);
        near(CGImageGetPixel(img, 5, 5), {255, 0, 0, 255}, "frame");
        near(CGImageGetPixel(img, 500, 1000), kShot, "window middle");
        near(CGImageGetPixel(img, 500, 92), kShot, "window top edge");
        // One pixel inside the window's corner. With square corners the screenshot covers it; with
        // radius 26 the rounding cuts it off, and as the shell is transparent there too, alpha is
        // 0.
        const CGPixel corner = CGImageGetPixel(img, 31, 91);
        if (radius == 0) near(corner, kShot, "square corner");
        else EXPECT_EQ(corner.a, 0) << "rounded corner is clipped";
    }
    // This path leads back to the same existing file, yet it is more than one path component and
    // so is refused.
    settings()->setShellBgAssetName("../Shell/phone.png");
    EXPECT_EQ(LSComposeWatermark(shot.get()), nullptr);
}

TEST_F(Watermark, RunTriesAtOneAndAHalfTwoAndAHalfAndThreeAndAHalfSeconds) {
    writePNG(folder("Watermark") / "red.png", filled(4, 4, {255, 0, 0, 255}));
    settings()->setWatermarkEnabled(YES);
    settings()->setWatermarkImageAssetName("red.png");
    settings()->setWatermarkDeleteOriginal(YES);
    // Arrival at 0.0 is met by the try at 1.5 seconds, 2.2 by the one at 2.5, and 3.2 by the one
    // at 3.5. At 3.7 the last try is over and the screenshot stays as it was.
    struct Case {
        double arrivesAfter;  // seconds after the notification the screenshot reaches the library
        bool marked;
    } cases[] = {{0.0, true}, {2.2, true}, {3.2, true}, {3.7, false}};
    for (const Case& c : cases) {
        LSPhotoLibraryReset();
        // Drops the state of the previous row's run, so its tries cannot count towards this one.
        LSResetWatermarkForTesting();
        LSHandleScreenshotTaken(nullptr);
        // Tries that fall within this time find an empty library, and the run has to go on to the
        // next.
        advance(c.arrivesAfter);
        Strong<PHAsset> shot = LSPhotoLibraryAddImage(UIImagePNGRepresentation(filled(40, 80, kShot)), NSDate::date(),
                                                      PHAssetMediaSubtypePhotoScreenshot);
        // Carries even the row that arrives at 0.0 well past the last try, so an unmarked result
        // is final and not merely early.
        advance(6.0);
        settle(c.marked ? 1 : 0);
        EXPECT_EQ(LSPhotoLibraryAppliedChangeCount(), c.marked ? 1u : 0u) << c.arrivesAfter;
        // With deletion on, the original's data is gone exactly when a marked copy replaced it.
        EXPECT_EQ(LSPhotoLibraryDataOfAsset(shot.get()) == nullptr, c.marked) << c.arrivesAfter;
    }
    // The first try is not early.
    LSPhotoLibraryReset();
    LSResetWatermarkForTesting();
    takeScreenshot();
    advance(1.4);
    EXPECT_EQ(LSPhotoLibraryAppliedChangeCount(), 0u);
    // Brings the total to 1.5 seconds, the moment of the first try.
    advance(0.1);
    settle(1);
    EXPECT_EQ(LSPhotoLibraryAppliedChangeCount(), 1u);
}

TEST_F(Watermark, EveryScreenshotOfTheRunAndNothingElseIsMarked) {
    writePNG(folder("Watermark") / "red.png", filled(4, 4, {255, 0, 0, 255}));
    settings()->setWatermarkEnabled(YES);
    settings()->setWatermarkImageAssetName("red.png");
    settings()->setWatermarkOpacityPercent(100);
    settings()->setWatermarkDeleteOriginal(YES);

    // Added without calling the handler and five seconds before the run, so it has the screenshot
    // subtype but must be left alone.
    Strong<PHAsset> earlier = LSPhotoLibraryAddImage(UIImagePNGRepresentation(filled(40, 80, kShot)), NSDate::date(),
                                                     PHAssetMediaSubtypePhotoScreenshot);
    advance(5.0);
    Strong<PHAsset> first = takeScreenshot();
    // The second screenshot comes while the first one's run is still waiting for its first try.
    advance(1.0);
    Strong<PHAsset> second = takeScreenshot();
    // A camera photo saved after the screenshots is newest, and no screenshot.
    Strong<PHAsset> photo = LSPhotoLibraryAddImage(UIImagePNGRepresentation(filled(40, 80, {0, 255, 0, 255})),
                                                   NSDate::date());
    // This is 1.5 seconds after the first screenshot but 0.5 after the second; both are awaited
    // here.
    advance(0.5);
    settle(2);
    // Lets the remaining tries pass. The total must still be 2, so neither a screenshot nor a
    // saved copy is marked again.
    advance(5.0);
    settle(2);

    EXPECT_EQ(LSPhotoLibraryAppliedChangeCount(), 2u);
    EXPECT_EQ(LSPhotoLibraryDataOfAsset(first.get()), nullptr);
    EXPECT_EQ(LSPhotoLibraryDataOfAsset(second.get()), nullptr);
    EXPECT_NE(LSPhotoLibraryDataOfAsset(earlier.get()), nullptr);
    EXPECT_NE(LSPhotoLibraryDataOfAsset(photo.get()), nullptr);
    Strong<NSArray> assets = LSPhotoLibraryAssets();
    // The earlier screenshot, the photo and two marked copies; both originals are gone. The copies
    // were added last, so they are at indexes 2 and 3.
    ASSERT_EQ(assets->count(), 4u);
    const char* outDir = std::getenv("LUSTRINE_WATERMARK_PNG_DIR");
    for (NSUInteger i = 2; i < 4; ++i) {
        Strong<NSData> data = LSPhotoLibraryDataOfAsset(static_cast<PHAsset*>(assets->objectAtIndex(i)));
        Strong<UIImage> saved = UIImage::imageWithData(data);
        ASSERT_TRUE(saved);
        // At 100 percent the layer hides the blue screenshot completely, so a copy that was saved
        // unmarked would show here.
        near(CGImageGetPixel(saved->CGImage(), 20, 40), {255, 0, 0, 255}, "saved copy");
        if (outDir && i == 2) data->writeToFile((fs::path(outDir) / "watermarked-screenshot.png").string(), true);
    }
}

TEST_F(Watermark, RecordingOverlayShowsWhileCaptured) {
    writePNG(folder("Watermark") / "red.png", filled(10, 10, {255, 0, 0, 255}));
    settings()->setWatermarkImageAssetName("red.png");
    // An opacity of 0 leaves a saved screenshot without a copy, but the overlay stays faintly
    // visible: its alpha is checked below against a floor of 0.05.
    settings()->setWatermarkOpacityPercent(0);
    settings()->setScreenRecordWatermarkEnabled(YES);
    UIScreen* screen = UIScreen::mainScreen();

    screen->setCaptured(true);
    // The handler is called by hand after a change of the capture state and reads the state from
    // the screen, so setCaptured has to come first.
    LSHandleScreenCaptureChanged(nullptr);
    EXPECT_EQ(LSScreenRecordOverlayWindow(), nullptr) << "needs the watermark switch too";

    settings()->setWatermarkEnabled(YES);
    screen->setCaptured(false);
    LSHandleScreenCaptureChanged(nullptr);
    screen->setCaptured(true);
    LSHandleScreenCaptureChanged(nullptr);
    UIWindow* window = LSScreenRecordOverlayWindow();
    ASSERT_NE(window, nullptr);
    // Above the alert level, so that alerts are covered as well. Interaction is off below, so
    // touches reach the windows underneath.
    EXPECT_EQ(window->windowLevel(), UIWindowLevelAlert + 100);
    EXPECT_FALSE(window->isHidden());
    EXPECT_FALSE(window->isUserInteractionEnabled());
    UIImageView* view = nullptr;
    for (const Strong<UIView>& v : window->subviews())
        if (auto* iv = dynamic_cast<UIImageView*>(v.get())) view = iv;
    ASSERT_NE(view, nullptr);
    EXPECT_NEAR(view->alpha(), 0.05, 1e-6);
    EXPECT_TRUE(CGRectEqualToRect(view->frame(), window->bounds()));

    LSHandleScreenCaptureChanged(nullptr);
    // A repeated notification must reuse the same window and not build a second one.
    EXPECT_EQ(LSScreenRecordOverlayWindow(), window) << "kept while captured";
    screen->setCaptured(false);
    LSHandleScreenCaptureChanged(nullptr);
    EXPECT_EQ(LSScreenRecordOverlayWindow(), nullptr);
}

} // namespace
