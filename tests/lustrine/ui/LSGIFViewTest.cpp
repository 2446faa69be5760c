// The animated GIF view: which frames it keeps and for how long, the
// keyframe animation it plays, pausing with the window, the shared frame
// cache and its bound, and what broken files give.

#include "lustrine/ui/LSGIFView.h"

#include "GIFTestSupport.h"

#include "platform/foundation/Foundation.h"
#include "platform/foundation/NSNotification.h"
#include "platform/quartzcore/CAAnimation.h"
#include "platform/uikit/UIWindow.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <optional>
#include <chrono>
#include <string>
#include <vector>

namespace {

using giftest::Frame;
using giftest::frameIndexOf;

// The frame does not decide how large frames are decoded: a 2556-pixel-wide GIF shown in this
// 200-point frame still gives 1278-pixel frames, the limit from thumbnailLimit().
const CGRect kFrame = CGRectMake(0, 0, 200, 100);

// Each test that uses this fixture starts with a virtual clock, an empty frame cache at its
// default byte limit and a new temporary directory. The usual path is to make a view, call
// finishDecoding() and then read the layer: gifAnimation() finds the animation, keyframeSources()
// lists its frames and shownFrame() works out which one is on screen. The cache and the clock
// belong to the whole process, so state a test changes lives on until the next SetUp().
class LSGIFViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Time moves when a test calls LSPlatformAdvanceClock(), so "0.3 s into the loop" is exact
        // however long the decode really took.
        LSPlatformUseVirtualClock();
        // A set left by an earlier test would make a view of the same bytes animate at once and
        // would upset the count() checks. TearDown() does not clear the cache, so it has to happen
        // here.
        LSGIFView::clearFrameCache();
        // Some tests lower the limit of the shared cache. Without this reset, later tests would
        // run with their small budgets and get fewer or smaller frames.
        LSGIFFrameCache::shared().setByteLimit(kLSGIFFrameCacheByteLimit);
        std::string templ = (std::filesystem::temp_directory_path() / "ls-gifview-XXXXXX").string();
        // mkdtemp() replaces the X characters in the buffer it is given, so templ must be a
        // writable string and is copied to m_dir only after the call.
        ASSERT_NE(mkdtemp(templ.data()), nullptr);
        m_dir = templ;
    }
    void TearDown() override {
        // With an error_code, remove_all() reports trouble through ec instead of throwing, so a
        // failed cleanup does not fail the test.
        std::error_code ec;
        std::filesystem::remove_all(m_dir, ec);
    }

    // Writes the bytes to a file in the test's directory and returns its path. An existing file of
    // that name is overwritten, which the replaced-file test relies on, and an empty vector leaves
    // a file of length zero.
    std::string writeFile(const std::string& name, const std::vector<uint8_t>& bytes) const {
        std::string path = m_dir + "/" + name;
        // The stream is a temporary, so it is flushed and closed at the end of this statement. The
        // file has its full size before the path is returned and a view can look at it.
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        return path;
    }

    /// Lets every pending decode finish and deliver its frames.
    static void finishDecoding() {
        // The order matters: finished decodes hand over their frames through the main queue, so
        // draining it first would miss results that had not been queued yet. Tests read layer
        // contents and cache counts after both steps.
        LSGIFView::waitForPendingDecodes();
        LSPlatformDrainMainQueue();
    }

    // Gives null when nothing is stored under the key or the animation is of another class. Tests
    // use that null to mean "not animated".
    static CAKeyframeAnimation* gifAnimation(LSGIFView* view) {
        return objc::as<CAKeyframeAnimation>(view->layer()->animationForKey(kLSGIFAnimationKey));
    }

    /// The source frame behind each keyframe value.
    static std::vector<int> keyframeSources(CAKeyframeAnimation* animation) {
        // The numbers are those the test gave its Frame entries, not positions in the file: a GIF
        // written from {5}, {6}, {7} gives 5, 6, 7. This lets tests tell two GIFs of the same
        // shape apart.
        std::vector<int> out;
        for (const Strong<NSObject>& v : animation->values()) out.push_back(frameIndexOf(LSGIFView::frameForAnimationValue(v.get())));
        return out;
    }

    /// The source frame the view shows now: the animation's value at the
    /// layer's current time, or the layer's own contents outside it.
    static int shownFrame(LSGIFView* view) {
        CALayer* layer = view->layer();
        CAKeyframeAnimation* animation = gifAnimation(view);
        if (!animation) return frameIndexOf(layer->contents());
        // Subtracting beginTime gives the time since the animation began, and progressAt() turns
        // it into a fraction of one loop. At 0.3 s into a one-second loop of four equal frames the
        // progress is 0.3, between the key times 0.25 and 0.5, so frame 1 shows. While the layer's
        // speed is 0 its local time stands still, and so does the answer.
        double progress = animation->progressAt(layer->localTime() - animation->beginTime());
        // A negative progress means the animation gives no value at this time, so what shows is
        // the layer's own contents.
        if (progress < 0) return frameIndexOf(layer->contents());
        return frameIndexOf(LSGIFView::frameForAnimationValue(animation->valueAt(progress)));
    }

    // Set by SetUp() and removed with everything in it by TearDown(). File names passed to
    // writeFile() are relative to it.
    std::string m_dir;
};

// ---------------------------------------------------------------------------
// Timing

TEST(LSGIFViewTiming, FrameDelayFromProperties) {
    // The lambda takes the unclamped delay first, while CGImageAnimationProperties is filled with
    // the clamped one first, so the two change places here. Swapping them by mistake would break
    // the "file value first" case, which expects 0.07 and not 0.5.
    auto gif = [](std::optional<double> unclamped, std::optional<double> clamped) {
        CGImageProperties p;
        p.gif = CGImageAnimationProperties{clamped, unclamped, std::nullopt};
        return std::optional<CGImageProperties>(p);
    };
    // The cases fix the order of choice: the unclamped delay if it is at least 0.02 s, else the
    // clamped one if that is at least 0.02 s, else 0.1 s. So 0.015 with 0.05 gives 0.05, while
    // 0.019 for both gives 0.1. The minimum itself is accepted: 0.02 stays 0.02.
    const struct {
        const char* name;
        std::optional<CGImageProperties> properties;
        double delay;
    } cases[] = {
        {"no properties", std::nullopt, 0.1},
        {"no GIF dictionary", CGImageProperties{}, 0.1},
        {"neither delay", gif(std::nullopt, std::nullopt), 0.1},
        {"file value first", gif(0.07, 0.5), 0.07},
        {"long delay", gif(1.5, 1.5), 1.5},
        {"exactly the minimum", gif(0.02, 0.02), 0.02},
        {"tiny file value, clamped value taken", gif(0.01, 0.1), 0.1},
        {"tiny file value, clamped value above the minimum", gif(0.015, 0.05), 0.05},
        {"zero file value", gif(0.0, 0.1), 0.1},
        {"tiny file value without a clamped one", gif(0.01, std::nullopt), 0.1},
        {"only the clamped value", gif(std::nullopt, 0.3), 0.3},
        {"only a tiny clamped value", gif(std::nullopt, 0.01), 0.1},
        {"both below the minimum", gif(0.019, 0.019), 0.1},
    };
    for (const auto& c : cases) EXPECT_DOUBLE_EQ(LSGIFFrameDelay(c.properties), c.delay) << c.name;
}

// The expected indices are k × 99 / 39 rounded to the nearest whole number, for k from 0 to 39: k
// = 1 gives 2.54, so 3, and k = 2 gives 5.08, so 5. The first and last frames are therefore both
// kept. A kept frame also takes on the time of the skipped frames that follow it.
TEST(LSGIFViewTiming, LongGIFsKeepFortyEvenlySpreadFrames) {
    // Delays rising by 0.01 s make every summed duration tell which frames it covers.
    std::vector<double> delays;
    // Frame i lasts 0.02 + 0.01 × i seconds, from 0.02 s for the first to 1.01 s for the last.
    for (int i = 0; i < 100; ++i) delays.push_back(0.02 + 0.01 * i);
    LSGIFFramePlan plan = LSGIFPlanFrames(delays);
    const std::vector<size_t> expected = {0,  3,  5,  8,  10, 13, 15, 18, 20, 23, 25, 28, 30, 33, 36, 38, 41, 43, 46, 48,
                                          51, 53, 56, 58, 61, 63, 66, 69, 71, 74, 76, 79, 81, 84, 86, 89, 91, 94, 96, 99};
    EXPECT_EQ(plan.indices, expected);
    // This must stop the test on failure, because durations[39] is read below.
    ASSERT_EQ(plan.durations.size(), 40u);
    EXPECT_NEAR(plan.durations[0], 0.02 + 0.03 + 0.04, 1e-12);  // frames 0, 1, 2
    EXPECT_NEAR(plan.durations[1], 0.05 + 0.06, 1e-12);         // frames 3, 4
    EXPECT_NEAR(plan.durations[39], 1.01, 1e-12);               // the last frame alone
    double all = 0;
    for (double d : delays) all += d;
    // The sum here is 51.5 s. Dropping the time of skipped frames would make a long GIF play too
    // fast.
    EXPECT_NEAR(plan.duration, all, 1e-9) << "skipped frames keep their time";

    // 40 and 41 lie on either side of the limit: 40 frames are all kept, and with 41 a single one
    // is dropped, the tightest case for even spacing without a repeat.
    const struct {
        size_t count, kept;
    } sizes[] = {{1, 1}, {2, 2}, {40, 40}, {41, 40}, {1000, 40}};
    for (const auto& s : sizes) {
        LSGIFFramePlan p = LSGIFPlanFrames(std::vector<double>(s.count, 0.1));
        ASSERT_EQ(p.indices.size(), s.kept) << s.count;
        EXPECT_EQ(p.indices.front(), 0u) << s.count;
        EXPECT_EQ(p.indices.back(), s.count - 1) << s.count;
        // Sorted order with no equal neighbours means strictly rising indices, so no frame is
        // chosen twice and none plays out of order.
        EXPECT_TRUE(std::is_sorted(p.indices.begin(), p.indices.end()) &&
                    std::adjacent_find(p.indices.begin(), p.indices.end()) == p.indices.end())
            << s.count;
        EXPECT_NEAR(p.duration, 0.1 * double(s.count), 1e-9) << s.count;
    }
}

TEST(LSGIFViewTiming, ChosenFramesLastAtLeastTheMinimum) {
    LSGIFFramePlan plan = LSGIFPlanFrames({0.001, 0.0, 0.5});
    EXPECT_EQ(plan.durations, (std::vector<double>{0.02, 0.02, 0.5}));
    EXPECT_DOUBLE_EQ(plan.duration, 0.54);
}

// ---------------------------------------------------------------------------
// Playing

TEST_F(LSGIFViewTest, HundredFrameGIFPlaysFortyFramesAtTheirPace) {
    // Frame 0 lasts 0.07 s; 1 has a zero delay and 2 a tiny one (both count
    // 0.1 s); 3 has no timing (0.1 s); 4 lasts 0.02 s; the rest 0.05 s.
    std::vector<Frame> frames;
    // Delays in a Frame are whole hundredths of a second, so 5 is 0.05 s. The first field is the
    // number that frameIndexOf() reads back from the decoded pixels.
    for (int i = 0; i < 100; ++i) frames.push_back(Frame{uint8_t(i), 5});
    frames[0].delay = 7;
    frames[1].delay = 0;
    frames[2].delay = 1;
    frames[3].delay = std::nullopt;
    frames[4].delay = 2;
    Strong<LSGIFView> view = LSGIFView::viewWithGIFData(giftest::data(giftest::writeGIF(4, 2, frames)), kFrame);
    ASSERT_TRUE(view);

    // Nothing is decoded on the main thread: even the first frame comes
    // from the decode queue.
    EXPECT_FALSE(view->layer()->contents());
    EXPECT_FALSE(view->isAnimating());
    EXPECT_FALSE(gifAnimation(view));

    finishDecoding();
    CAKeyframeAnimation* animation = gifAnimation(view);
    ASSERT_TRUE(animation);
    EXPECT_TRUE(view->isAnimating());
    EXPECT_EQ(animation->keyPath(), "contents");
    EXPECT_EQ(keyframeSources(animation),
              (std::vector<int>{0,  3,  5,  8,  10, 13, 15, 18, 20, 23, 25, 28, 30, 33, 36, 38, 41, 43, 46, 48,
                                51, 53, 56, 58, 61, 63, 66, 69, 71, 74, 76, 79, 81, 84, 86, 89, 91, 94, 96, 99}));
    // Frames 0 to 2 take 0.07 + 0.1 + 0.1 = 0.27 s, frames 3 and 4 take 0.1 + 0.02 = 0.12 s and
    // the other 95 take 4.75 s, in all 5.14 s.
    const double total = 0.27 + 0.12 + 95 * 0.05;
    EXPECT_NEAR(animation->duration(), total, 1e-9);
    // Key times are start times as fractions of the whole duration, one for each value and with no
    // closing 1. The last frame starts at 5.09 / 5.14 and holds until the loop ends.
    const std::vector<double>& keyTimes = animation->keyTimes();
    ASSERT_EQ(keyTimes.size(), 40u);
    EXPECT_DOUBLE_EQ(keyTimes[0], 0);
    EXPECT_NEAR(keyTimes[1], 0.27 / total, 1e-9);          // after frames 0–2
    EXPECT_NEAR(keyTimes[2], 0.39 / total, 1e-9);          // after frames 3–4
    EXPECT_NEAR(keyTimes[3], 0.54 / total, 1e-9);          // after frames 5–7
    EXPECT_NEAR(keyTimes[39], (total - 0.05) / total, 1e-9);
    // Discrete mode holds each value until the next key time. Other modes would treat the frames
    // as points to blend between rather than pictures to switch.
    EXPECT_EQ(animation->calculationMode(), kCAAnimationDiscrete);
    EXPECT_EQ(animation->repeatCount(), HUGE_VALF);
    EXPECT_FALSE(animation->isRemovedOnCompletion());
    EXPECT_EQ(animation->fillMode(), kCAFillModeForwards);
    // Each key time starts its own frame.
    for (size_t k = 0; k < keyTimes.size(); ++k)
        EXPECT_EQ(frameIndexOf(LSGIFView::frameForAnimationValue(animation->valueAt(keyTimes[k] + 1e-9))),
                  keyframeSources(animation)[k])
            << k;

    // Decoded frames replace the poster with a short fade.
    auto* fade = objc::as<CATransition>(view->layer()->animationForKey(kLSGIFFadeAnimationKey));
    // The fade sits under a key of its own, so it runs beside the keyframe animation without
    // replacing it. Other tests take its absence as a sign that the frames came from the cache.
    ASSERT_TRUE(fade);
    EXPECT_EQ(fade->type(), kCATransitionFade);
    EXPECT_DOUBLE_EQ(fade->duration(), 0.3);
    // The keyframe animation changes what is shown, not the layer's own contents, which stay at
    // frame 0. That still is what remains once the animation is removed.
    EXPECT_EQ(frameIndexOf(view->layer()->contents()), 0);
}

// These cases run the whole path from delays in the file to key times. For "tiny and minimal",
// 0.01 s is below the minimum and counts as 0.1 s while 0.02 s stays, so the loop is 0.12 s and
// the second frame starts at 0.1 / 0.12.
TEST_F(LSGIFViewTest, DelaysBecomeKeyTimes) {
    const struct {
        const char* name;
        // One entry for each frame, where null writes a frame without timing. That is a different
        // input from a delay of 0, although both count as 0.1 s.
        std::vector<std::optional<int>> hundredths;
        double duration;
        std::vector<double> keyTimes;
    } cases[] = {
        {"all zero: 0.1 s each", {0, 0, 0}, 0.3, {0, 1.0 / 3, 2.0 / 3}},
        {"no timing at all", {std::nullopt, std::nullopt}, 0.2, {0, 0.5}},
        {"tiny and minimal", {1, 2}, 0.12, {0, 0.1 / 0.12}},
        {"uneven", {150, 50}, 2.0, {0, 0.75}},
    };
    for (const auto& c : cases) {
        std::vector<Frame> frames;
        for (size_t i = 0; i < c.hundredths.size(); ++i) frames.push_back(Frame{uint8_t(i), c.hundredths[i]});
        Strong<LSGIFView> view = LSGIFView::viewWithGIFData(giftest::data(giftest::writeGIF(2, 2, frames)), kFrame);
        ASSERT_TRUE(view) << c.name;
        finishDecoding();
        CAKeyframeAnimation* animation = gifAnimation(view);
        ASSERT_TRUE(animation) << c.name;
        EXPECT_NEAR(animation->duration(), c.duration, 1e-9) << c.name;
        ASSERT_EQ(animation->keyTimes().size(), c.keyTimes.size()) << c.name;
        for (size_t k = 0; k < c.keyTimes.size(); ++k) EXPECT_NEAR(animation->keyTimes()[k], c.keyTimes[k], 1e-9) << c.name << " " << k;
        // These GIFs are far below the forty-frame limit, so the kept frames must be 0, 1, 2 and
        // so on with no gaps.
        std::vector<int> order(c.hundredths.size());
        for (size_t i = 0; i < order.size(); ++i) order[i] = int(i);
        EXPECT_EQ(keyframeSources(animation), order) << c.name;
    }
}

TEST_F(LSGIFViewTest, FramesAreScaledDownToTheThumbnailLimit) {
    EXPECT_EQ(LSGIFView::thumbnailLimit(), 1278u);  // 852-point screen × 1.5
    // The limit applies to the longer side and the other follows in proportion: 2556 × 4 is halved
    // to 1278 × 2.
    Strong<LSGIFView> view = LSGIFView::viewWithGIFData(giftest::data(giftest::countingGIF(2, 5, 2556, 4)), kFrame);
    ASSERT_TRUE(view);
    finishDecoding();
    EXPECT_EQ(CGImageGetWidth(view->layer()->contents()), 1278u);
    EXPECT_EQ(CGImageGetHeight(view->layer()->contents()), 2u);
    ASSERT_TRUE(gifAnimation(view));
    for (const Strong<NSObject>& v : gifAnimation(view)->values()) {
        CGImageRef frame = LSGIFView::frameForAnimationValue(v.get());
        EXPECT_EQ(CGImageGetWidth(frame), 1278u);
        EXPECT_EQ(CGImageGetHeight(frame), 2u);
    }
    // The view fills its bounds without distortion and lets touches through.
    EXPECT_EQ(view->layer()->contentsGravity(), kCAGravityResizeAspectFill);
    // Aspect fill can make the picture larger than the bounds in one direction, so without
    // clipping it would be drawn over neighbouring views.
    EXPECT_TRUE(view->clipsToBounds());
    EXPECT_FALSE(view->isUserInteractionEnabled());
    EXPECT_EQ(view->autoresizingMask(), UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
}

TEST_F(LSGIFViewTest, SampleThemeBackgroundPlaysEveryFrame) {
    const std::string path = std::string(LUSTRINE_FIXTURES) + "/../../examples/themes/sample/res/bg_chat.gif";
    ASSERT_TRUE(std::filesystem::exists(path)) << path;
    Strong<LSGIFView> view = LSGIFView::viewWithGIFPath(path, kFrame);
    ASSERT_TRUE(view);
    // For a view made from a path the cache key is the path exactly as given, with no size or
    // modification time in it.
    EXPECT_EQ(NSStringArg(view->cacheKey()).str(), path);

    finishDecoding();
    CGImageRef poster = view->layer()->contents();
    ASSERT_TRUE(poster);
    EXPECT_LE(std::max(CGImageGetWidth(poster), CGImageGetHeight(poster)), LSGIFView::thumbnailLimit());
    CAKeyframeAnimation* animation = gifAnimation(view);
    ASSERT_TRUE(animation);
    // The expected number is read from the file itself, so the sample can be replaced by another
    // animated GIF without changing a count here.
    const size_t count = CGImageSourceGetCount(CGImageSourceCreateWithURL(path));
    ASSERT_GE(count, 2u);
    ASSERT_EQ(animation->values().size(), std::min(count, kLSGIFMaxFrames));
    bool someFrameDiffers = false;
    for (const Strong<NSObject>& v : animation->values()) {
        CGImageRef frame = LSGIFView::frameForAnimationValue(v.get());
        ASSERT_TRUE(frame);
        EXPECT_EQ(CGImageGetWidth(frame), CGImageGetWidth(poster));
        EXPECT_EQ(CGImageGetHeight(frame), CGImageGetHeight(poster));
        // Pixels are compared, not image pointers, because separately decoded copies of one frame
        // would have different pointers. The size checks above would pass even if the first frame
        // were repeated throughout.
        someFrameDiffers = someFrameDiffers || frame->pixelWords() != poster->pixelWords();
    }
    EXPECT_TRUE(someFrameDiffers) << "the frames should be the GIF's own, not the poster repeated";
    EXPECT_GT(animation->duration(), 0);
    EXPECT_EQ(LSGIFFrameCache::shared().count(), 1u);
}

// One frame makes a still picture: it is set as the layer's contents, but no animation is added
// and nothing goes into the cache. A later startAnimating() therefore has nothing to start.
TEST_F(LSGIFViewTest, SingleFrameGIFStaysStill) {
    Strong<LSGIFView> view = LSGIFView::viewWithGIFData(giftest::data(giftest::countingGIF(1)), kFrame);
    ASSERT_TRUE(view);
    finishDecoding();
    EXPECT_EQ(frameIndexOf(view->layer()->contents()), 0);
    EXPECT_FALSE(gifAnimation(view));
    EXPECT_EQ(LSGIFFrameCache::shared().count(), 0u);
    view->startAnimating();
    EXPECT_FALSE(view->isAnimating());
    EXPECT_FALSE(gifAnimation(view));
}

TEST_F(LSGIFViewTest, BrokenInputShowsWhatCanBeShownAndNeverCrashes) {
    // Six frames, cut inside the fourth one's image data: three stay whole.
    const std::vector<uint8_t> six = giftest::countingGIF(6, 5, 16, 16);
    // These bytes open a graphic control extension, the block that comes before each frame's image
    // in the written GIF and can be searched for to find where a frame begins.
    const uint8_t control[] = {0x21, 0xF9, 0x04};
    auto fourth = six.begin();
    // The first search starts at the beginning of the data. Later ones start one byte past the
    // last match, or they would find the same block again. After four rounds the iterator is at
    // the fourth frame's block.
    for (int i = 0; i < 4; ++i) fourth = std::search(i ? fourth + 1 : fourth, six.end(), std::begin(control), std::end(control));
    ASSERT_NE(fourth, six.end());
    // The control block takes 8 bytes and the image descriptor 10, so the cut falls 4 bytes into
    // the fourth frame's image data. The decoder sees that a fourth frame was begun but cannot
    // complete it.
    const std::vector<uint8_t> cut(six.begin(), fourth + 8 + 10 + 4);  // control block, image descriptor, a little data
    const size_t completeFrames = 3;
    // The 13 bytes are the 6-byte signature and the 7-byte screen descriptor that open a GIF, with
    // no frame after them.
    const std::vector<uint8_t> headerOnly(six.begin(), six.begin() + 13);
    const std::string fixtures = LUSTRINE_FIXTURES;

    // The columns separate three outcomes. Null, empty or missing input gives no view at all.
    // Input that has bytes but no usable frame gives a view with nothing in it. A GIF with a
    // single whole frame gives a still poster and no animation.
    const struct {
        const char* name;
        // Views are made through a function so that the work happens inside ASSERT_NO_THROW and is
        // reported under the case's name, not while the table is being built.
        std::function<Strong<LSGIFView>()> make;
        bool view;
        bool poster;
        size_t frames;  // frames animated, 0 for none
    } cases[] = {
        {"nil data", [] { return LSGIFView::viewWithGIFData(nullptr, kFrame); }, false, false, 0},
        {"empty data", [] { return LSGIFView::viewWithGIFData(NSData::data(), kFrame); }, false, false, 0},
        {"nil path", [] { return LSGIFView::viewWithGIFPath(nullptr, kFrame); }, false, false, 0},
        {"missing file", [&] { return LSGIFView::viewWithGIFPath(m_dir + "/missing.gif", kFrame); }, false, false, 0},
        {"empty file", [&] { return LSGIFView::viewWithGIFPath(writeFile("empty.gif", {}), kFrame); }, false, false, 0},
        {"not an image",
         [] { return LSGIFView::viewWithGIFData(NSData::dataWithString("certainly not a GIF file"), kFrame); }, true, false, 0},
        {"header only", [&] { return LSGIFView::viewWithGIFData(giftest::data(headerOnly), kFrame); }, true, false, 0},
        {"no frames", [&] { return LSGIFView::viewWithGIFPath(fixtures + "/images/empty-frames.gif", kFrame); }, true, false, 0},
        {"cut in its second frame",
         [&] { return LSGIFView::viewWithGIFPath(fixtures + "/images/truncated.gif", kFrame); }, true, true, 0},
        {"cut part way", [&] { return LSGIFView::viewWithGIFPath(writeFile("cut.gif", cut), kFrame); }, true, true,
         completeFrames},
    };
    for (const auto& c : cases) {
        Strong<LSGIFView> view;
        ASSERT_NO_THROW(view = c.make()) << c.name;
        finishDecoding();
        EXPECT_EQ(bool(view), c.view) << c.name;
        // Inputs refused outright have no layer to look at, so the checks below apply to real
        // views.
        if (!view) continue;
        EXPECT_EQ(bool(view->layer()->contents()), c.poster) << c.name;
        CAKeyframeAnimation* animation = gifAnimation(view);
        EXPECT_EQ(animation ? animation->values().size() : 0u, c.frames) << c.name;
        EXPECT_EQ(view->isAnimating(), c.frames > 0) << c.name;
    }
}

// ---------------------------------------------------------------------------
// Starting and stopping

TEST_F(LSGIFViewTest, LeavingTheWindowFreezesTheFrameAndComingBackResumes) {
    // Four frames of 0.25 s: a one-second loop.
    Strong<UIWindow> window = UIWindow::makeFullScreen();
    // The view sits in a container so that it can leave the window while keeping its superview.
    // Removing the container pauses the view, whereas removing the view from its superview ends
    // the animation, and the test needs both.
    Strong<UIView> container = UIView::make(window->bounds());
    window->addSubview(container);
    Strong<LSGIFView> view = LSGIFView::viewWithGIFData(giftest::data(giftest::countingGIF(4, 25)), kFrame);
    container->addSubview(view);
    finishDecoding();
    ASSERT_TRUE(view->isAnimating());
    EXPECT_EQ(shownFrame(view), 0);

    LSPlatformAdvanceClock(0.3);
    EXPECT_EQ(shownFrame(view), 1);

    container->removeFromSuperview();
    EXPECT_FALSE(view->isAnimating());
    // The pause works by setting the layer's speed to 0, which stops its local time. The animation
    // stays attached and can go on from the same point.
    EXPECT_EQ(view->layer()->speed(), 0);
    EXPECT_TRUE(gifAnimation(view)) << "stopping keeps the animation";
    LSPlatformAdvanceClock(2.1);
    EXPECT_EQ(shownFrame(view), 1) << "stopped on the frame it showed";

    window->addSubview(container);
    EXPECT_TRUE(view->isAnimating());
    EXPECT_EQ(view->layer()->speed(), 1);
    EXPECT_EQ(shownFrame(view), 1) << "resumes where it stopped";
    // The loop resumes at 0.3 s, so this step brings it to 0.55 s, in frame 2. The next 0.5 s
    // brings it to 1.05 s, which is 0.05 s into the second round and so frame 0.
    LSPlatformAdvanceClock(0.25);
    EXPECT_EQ(shownFrame(view), 2);
    LSPlatformAdvanceClock(0.5);
    EXPECT_EQ(shownFrame(view), 0) << "loops";

    // Being taken out of the tree ends the animation for good.
    view->removeFromSuperview();
    EXPECT_FALSE(view->isAnimating());
    // This is how the end differs from a pause: the animation is no longer submitted and has left
    // the layer, so putting the view back and calling startAnimating() cannot revive it.
    EXPECT_FALSE(view->animationSubmitted());
    EXPECT_FALSE(gifAnimation(view));
    EXPECT_TRUE(view->layer()->contents()) << "the still frame stays";
    container->addSubview(view);
    view->startAnimating();
    EXPECT_FALSE(view->isAnimating());
}

TEST_F(LSGIFViewTest, StartAndStopAreIdempotent) {
    Strong<LSGIFView> view = LSGIFView::viewWithGIFData(giftest::data(giftest::countingGIF(4, 25)), kFrame);
    // Stopping a view that has no frames yet leaves no mark: the animation still starts by itself
    // when the frames arrive. The view is in no window here, so playing does not depend on being
    // in one.
    view->stopAnimating();
    view->startAnimating();
    EXPECT_FALSE(view->isAnimating()) << "nothing to start before the frames are decoded";
    finishDecoding();
    LSPlatformAdvanceClock(0.3);
    view->stopAnimating();
    // A repeated stop or start must not move the layer's time again. The loop stopped at 0.3 s, so
    // it resumes in frame 1, and 0.25 s later it is at 0.55 s, in frame 2.
    view->stopAnimating();
    LSPlatformAdvanceClock(1);
    view->startAnimating();
    view->startAnimating();
    EXPECT_EQ(shownFrame(view), 1);
    LSPlatformAdvanceClock(0.25);
    EXPECT_EQ(shownFrame(view), 2);
}

TEST_F(LSGIFViewTest, ReleasedViewTakesItsAnimationOffTheLayer) {
    // Holding the layer here keeps it alive after the inner scope has released the view, so it can
    // still be asked for its animations.
    Strong<CALayer> layer;
    {
        Strong<LSGIFView> view = LSGIFView::viewWithGIFData(giftest::data(giftest::countingGIF(3)), kFrame);
        finishDecoding();
        layer = view->layer();
        ASSERT_TRUE(layer->animationForKey(kLSGIFAnimationKey));
    }
    // The view removes its animation as it goes away. Otherwise a layer that outlives it would
    // keep the endless animation and the frames it holds.
    EXPECT_FALSE(layer->animationForKey(kLSGIFAnimationKey));
}

TEST_F(LSGIFViewTest, ViewReleasedBeforeItsFramesArriveIsLeftAlone) {
    {
        Strong<LSGIFView> view = LSGIFView::viewWithGIFData(giftest::data(giftest::countingGIF(30, 5, 64, 64)), kFrame);
        ASSERT_TRUE(view);
    }
    // The delivery on the main queue runs here, after the view has gone, so it has to cope with
    // having no view to update.
    EXPECT_NO_THROW(finishDecoding());
    // The frames are still cached for the next view of the same GIF.
    EXPECT_EQ(LSGIFFrameCache::shared().count(), 1u);
}

// ---------------------------------------------------------------------------
// The shared frame cache

TEST_F(LSGIFViewTest, SameGIFIsDecodedOnce) {
    const std::vector<uint8_t> bytes = giftest::countingGIF(3);
    const std::string path = writeFile("shared.gif", bytes);
    // The two sources use different kinds of key: data is looked up by its content, a file by its
    // path. Sharing has to work for both.
    const struct {
        const char* name;
        std::function<Strong<LSGIFView>()> make;
    } sources[] = {
        {"same bytes in another data object", [&] { return LSGIFView::viewWithGIFData(giftest::data(bytes), kFrame); }},
        {"same path", [&] { return LSGIFView::viewWithGIFPath(path, kFrame); }},
    };
    for (const auto& s : sources) {
        SCOPED_TRACE(s.name);
        // The bytes and the path have separate cache entries, so without clearing, the second
        // round would count 2 sets instead of 1.
        LSGIFView::clearFrameCache();
        Strong<LSGIFView> first = s.make();
        finishDecoding();
        ASSERT_TRUE(gifAnimation(first));
        EXPECT_EQ(LSGIFFrameCache::shared().count(), 1u);

        Strong<LSGIFView> second = s.make();
        // Cached frames play at once, without a poster phase or fade.
        EXPECT_TRUE(second->isAnimating());
        ASSERT_TRUE(gifAnimation(second));
        EXPECT_FALSE(second->layer()->animationForKey(kLSGIFFadeAnimationKey));
        // Had the second view queued a decode as well, its frames would arrive now and bring the
        // fade with them.
        finishDecoding();
        EXPECT_FALSE(second->layer()->animationForKey(kLSGIFFadeAnimationKey)) << "no second decode";
        // The loop below compares image references, which is stronger than comparing pixels: both
        // views must use the same decoded images, so memory is spent once.
        const auto& a = gifAnimation(first)->values();
        const auto& b = gifAnimation(second)->values();
        ASSERT_EQ(a.size(), b.size());
        for (size_t i = 0; i < a.size(); ++i)
            EXPECT_EQ(LSGIFView::frameForAnimationValue(a[i].get()), LSGIFView::frameForAnimationValue(b[i].get())) << i;
        EXPECT_EQ(LSGIFFrameCache::shared().count(), 1u);

        // Views made back to back share one decode too, whether the second
        // finds the frames when it is made or when its own job runs.
        LSGIFView::clearFrameCache();
        Strong<LSGIFView> early = s.make(), late = s.make();
        finishDecoding();
        const auto& e = gifAnimation(early)->values();
        const auto& l = gifAnimation(late)->values();
        ASSERT_EQ(e.size(), l.size());
        for (size_t i = 0; i < e.size(); ++i)
            EXPECT_EQ(LSGIFView::frameForAnimationValue(e[i].get()), LSGIFView::frameForAnimationValue(l[i].get())) << i;
    }
}

TEST_F(LSGIFViewTest, TheMainThreadOnlyLooksAtTheFile) {
    // With the decode queue held, making views returns at once and shows
    // nothing yet: every read and decode waits for the queue.
    const std::vector<uint8_t> bytes = giftest::countingGIF(3, 5, 64, 64);
    const std::string path = writeFile("held.gif", bytes);
    std::promise<void> release;
    // A shared_future can be copied into the job, which a plain future does not allow. The job
    // waits on its copy until the test sets the promise.
    std::shared_future<void> released = release.get_future().share();
    // The blocking job has to be queued before the views are made, so that their decode jobs wait
    // behind it.
    LSGIFView::enqueueOnDecodeQueue([released] { released.wait(); });
    Strong<LSGIFView> byPath = LSGIFView::viewWithGIFPath(path, kFrame);
    Strong<LSGIFView> byData = LSGIFView::viewWithGIFData(giftest::data(bytes), kFrame);
    for (LSGIFView* view : {byPath.get(), byData.get()}) {
        ASSERT_TRUE(view);
        EXPECT_FALSE(view->layer()->contents());
        EXPECT_FALSE(view->isAnimating());
    }
    // This must come before finishDecoding(), which waits for the held job and would otherwise
    // block forever. If an assertion above ends the test early, destroying the promise also makes
    // the future ready.
    release.set_value();
    finishDecoding();
    for (LSGIFView* view : {byPath.get(), byData.get()}) {
        EXPECT_EQ(frameIndexOf(view->layer()->contents()), 0);
        EXPECT_EQ(keyframeSources(gifAnimation(view)), (std::vector<int>{0, 1, 2}));
    }
}

TEST_F(LSGIFViewTest, AFileReplacedAtItsPathIsDecodedAgain) {
    namespace fs = std::filesystem;
    const std::vector<uint8_t> first = giftest::writeGIF(4, 2, {{0}, {1}, {2}});
    // The equal length matters: in that case the modification time is the one sign of the change
    // the view can see without reading the file. The longer GIF tests the reverse, a new size with
    // an unchanged time.
    const std::vector<uint8_t> sameSize = giftest::writeGIF(4, 2, {{5}, {6}, {7}});
    const std::vector<uint8_t> longer = giftest::writeGIF(4, 2, {{5}, {6}, {7}, {8}});
    ASSERT_EQ(first.size(), sameSize.size());
    const struct {
        const char* name;
        const std::vector<uint8_t>* replacement;  // null: the file stays
        int secondsLater;                         // its new modification time
        std::vector<int> frames;
    } cases[] = {
        {"unchanged", nullptr, 0, {0, 1, 2}},
        {"same size, written later", &sameSize, 5, {5, 6, 7}},
        {"another size, same time", &longer, 0, {5, 6, 7, 8}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        LSGIFView::clearFrameCache();
        const std::string path = writeFile("replaced.gif", first);
        const fs::file_time_type written = fs::last_write_time(path);
        Strong<LSGIFView> before = LSGIFView::viewWithGIFPath(path, kFrame);
        finishDecoding();
        ASSERT_EQ(keyframeSources(gifAnimation(before)), (std::vector<int>{0, 1, 2}));
        if (c.replacement) writeFile("replaced.gif", *c.replacement);
        // Rewriting the file gives it the current time, so the time is set explicitly relative to
        // the first version. With 0 seconds the replacement carries exactly the old time, and the
        // unchanged file keeps its own.
        fs::last_write_time(path, written + std::chrono::seconds(c.secondsLater));

        Strong<LSGIFView> after = LSGIFView::viewWithGIFPath(path, kFrame);
        // The check comes before finishDecoding() because a cache hit plays at once, while a
        // decode has not delivered anything yet.
        EXPECT_EQ(after->isAnimating(), !c.replacement) << "only the unchanged file plays from the cache";
        finishDecoding();
        EXPECT_EQ(keyframeSources(gifAnimation(after)), c.frames);
        // Both versions share the path as their key, so the new frames take the place of the old
        // ones and do not become a second entry.
        EXPECT_EQ(LSGIFFrameCache::shared().count(), 1u) << "the old frames left the cache";
        Strong<LSGIFView> again = LSGIFView::viewWithGIFPath(path, kFrame);
        EXPECT_TRUE(again->isAnimating()) << "the new frames are cached";
        EXPECT_EQ(keyframeSources(gifAnimation(again)), c.frames);
    }
}

TEST_F(LSGIFViewTest, ALongLargeGIFStaysWithinItsShareOfTheCache) {
    // 60 frames of 200 × 400: 40 frames would take 12.8 MB; the cache
    // allows 4 MB, so one GIF gets 2 MB: 20 frames, made smaller.
    LSGIFFrameCache::shared().setByteLimit(size_t(4) << 20);
    // This is the share one GIF may take, 2,097,152 bytes here. Twenty frames at full size would
    // need 20 × 200 × 400 × 4 = 6.4 million bytes, so each must shrink to about 104,857 bytes,
    // roughly 114 × 228 pixels.
    const size_t budget = (size_t(4) << 20) / kLSGIFFrameSetShare;
    Strong<LSGIFView> view = LSGIFView::viewWithGIFData(giftest::data(giftest::countingGIF(60, 5, 200, 400)), kFrame);
    finishDecoding();
    CAKeyframeAnimation* animation = gifAnimation(view);
    ASSERT_TRUE(animation);
    const std::vector<int> sources = keyframeSources(animation);
    ASSERT_EQ(sources.size(), kLSGIFMinBoundedFrames);
    EXPECT_EQ(sources.front(), 0);
    EXPECT_EQ(sources.back(), 59);
    EXPECT_NEAR(animation->duration(), 60 * 0.05, 1e-9) << "the pace of all 60 frames";
    size_t bytes = 0;
    for (const Strong<NSObject>& v : animation->values()) {
        CGImageRef frame = LSGIFView::frameForAnimationValue(v.get());
        EXPECT_LT(CGImageGetHeight(frame), 400u);
        EXPECT_EQ(CGImageGetHeight(frame), 2 * CGImageGetWidth(frame)) << "the shape is kept";
        // Row bytes times height is also how the cache counts a set, as the comparison with
        // totalBytes() at the end confirms.
        bytes += CGImageGetBytesPerRow(frame) * CGImageGetHeight(frame);
    }
    EXPECT_LE(bytes, budget);
    // The lower bound catches shrinking too far, which the upper bound alone would let through.
    EXPECT_GT(bytes, budget * 9 / 10) << "as large as the share allows";
    EXPECT_EQ(LSGIFFrameCache::shared().totalBytes(), bytes);
}

TEST_F(LSGIFViewTest, GIFsWithEqualPrefixesNeverShareFrames) {
    // Same size, same header, palette and first frames: only the last frame's
    // pixels differ.
    const std::vector<uint8_t> a = giftest::writeGIF(4, 2, {{0}, {1}, {2}, {3}});
    const std::vector<uint8_t> b = giftest::writeGIF(4, 2, {{0}, {1}, {2}, {200}});
    ASSERT_EQ(a.size(), b.size());
    const size_t firstDifference = size_t(std::mismatch(a.begin(), a.end(), b.begin()).first - a.begin());
    // The files first differ in their last quarter, and their lengths are equal. A key made from
    // the length and the leading bytes would therefore be the same for both, and the second view
    // would show the first GIF's frames.
    ASSERT_GT(firstDifference, a.size() * 3 / 4);

    EXPECT_NE(LSGIFView::cacheKeyForData(giftest::data(a)), LSGIFView::cacheKeyForData(giftest::data(b)));
    Strong<LSGIFView> first = LSGIFView::viewWithGIFData(giftest::data(a), kFrame);
    finishDecoding();
    Strong<LSGIFView> second = LSGIFView::viewWithGIFData(giftest::data(b), kFrame);
    EXPECT_FALSE(second->isAnimating()) << "the second GIF must not be served from the first one's frames";
    finishDecoding();
    EXPECT_EQ(keyframeSources(gifAnimation(first)), (std::vector<int>{0, 1, 2, 3}));
    EXPECT_EQ(keyframeSources(gifAnimation(second)), (std::vector<int>{0, 1, 2, 200}));
    EXPECT_EQ(LSGIFFrameCache::shared().count(), 2u);
}

TEST_F(LSGIFViewTest, DataKeyCoversLengthAndEveryByte) {
    const std::string key = LSGIFView::cacheKeyForData(NSData::dataWithString("abc"));
    // The key is made of the prefix, the byte count (3 here) and a digest of the content in
    // hexadecimal. The two checks below change one byte at the same length and then add a byte.
    EXPECT_EQ(key, "data_3_ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
    EXPECT_NE(LSGIFView::cacheKeyForData(NSData::dataWithString("abd")), key);
    EXPECT_NE(LSGIFView::cacheKeyForData(NSData::dataWithString("abc ")), key);
}

TEST_F(LSGIFViewTest, ByteBoundEvictsTheLeastRecentlyUsedGIF) {
    const std::vector<uint8_t> a = giftest::countingGIF(3), b = giftest::writeGIF(4, 2, {{7}, {8}, {9}}),
                               c = giftest::writeGIF(4, 2, {{4}, {5}, {6}});
    // One set is 96 bytes, so a limit of 192 holds exactly two sets and a third must push one out.
    const size_t oneSet = 3 * 4 * 2 * 4;  // three 4×2 frames of 4 bytes a pixel
    LSGIFFrameCache::shared().setByteLimit(2 * oneSet);
    auto show = [](const std::vector<uint8_t>& bytes) {
        Strong<LSGIFView> view = LSGIFView::viewWithGIFData(giftest::data(bytes), kFrame);
        // Read before finishDecoding(), because afterwards the view animates whether its frames
        // were cached or freshly decoded.
        bool cached = view->isAnimating();
        finishDecoding();
        return cached;
    };
    EXPECT_FALSE(show(a));
    EXPECT_FALSE(show(b));
    EXPECT_EQ(LSGIFFrameCache::shared().totalBytes(), 2 * oneSet);
    // Being shown from the cache counts as use. It moves a behind b in the eviction order, which
    // makes b the one to go when c arrives.
    EXPECT_TRUE(show(a)) << "a is cached, and is now the most recently used";
    EXPECT_FALSE(show(c));  // makes room by evicting b, not a
    const std::string keyA = LSGIFView::cacheKeyForData(giftest::data(a));
    const std::string keyC = LSGIFView::cacheKeyForData(giftest::data(c));
    // The keys run from least to most recently used, so the first one listed is the next to be
    // evicted.
    EXPECT_EQ(LSGIFFrameCache::shared().keysByRecency(), (std::vector<std::string>{keyA, keyC}));
    EXPECT_TRUE(show(a));
    EXPECT_FALSE(show(b)) << "b was evicted and decodes again";
}

TEST(LSGIFViewCache, TheCacheNeverHoldsMoreThanItsLimit) {
    // A set is two images of width × 1 pixels at 4 bytes a pixel, that is 8 × width bytes: set(50)
    // takes 400 and set(25) takes 200.
    auto set = [](size_t width) {
        return objc::make<LSGIFFrameSet>(std::vector<CGImageRef>{CGImageCreateFilled(width, 1, {}), CGImageCreateFilled(width, 1, {})},
                                         std::vector<double>{0, 0.5}, 0.2);
    };
    // A cache of its own, so the limits and keys used here do not touch the shared one and the
    // test needs no fixture.
    LSGIFFrameCache cache;
    cache.setByteLimit(1000);
    cache.setObjectForKey(set(50), "a");  // 400 bytes
    cache.setObjectForKey(set(50), "b");
    EXPECT_EQ(cache.totalBytes(), 800u);
    // The total becomes 400 for b plus 200 for the new a. Storing also counts as use, so a moves
    // behind b in the order.
    cache.setObjectForKey(set(25), "a");  // replacing a key counts its new size only
    EXPECT_EQ(cache.totalBytes(), 600u);
    EXPECT_EQ(cache.keysByRecency(), (std::vector<std::string>{"b", "a"}));

    // A set over the whole limit is not kept, and evicts nothing for it.
    cache.setObjectForKey(set(500), "huge");  // 4000 bytes
    EXPECT_EQ(cache.keysByRecency(), (std::vector<std::string>{"b", "a"}));
    EXPECT_EQ(cache.totalBytes(), 600u);
    // Not even in place of a key it had: what the key held goes.
    cache.setObjectForKey(set(500), "a");
    EXPECT_EQ(cache.keysByRecency(), (std::vector<std::string>{"b"}));

    // A lower limit evicts down to it, the newest set too.
    cache.setObjectForKey(set(50), "c");
    // b and c take 400 bytes each and neither fits in 300 alone, so lowering the limit empties the
    // cache.
    cache.setByteLimit(300);
    EXPECT_EQ(cache.count(), 0u);
    EXPECT_EQ(cache.totalBytes(), 0u);
    cache.setObjectForKey(set(25), "d");
    EXPECT_TRUE(cache.objectForKey("d"));

    // Only the set asked for is removed.
    Strong<LSGIFFrameSet> d = cache.objectForKey("d");
    // Removal compares the set object, not its content: this fresh set has the same size and times
    // as the stored one but is another object, so nothing happens. A caller holding an outdated
    // set cannot remove the one that replaced it.
    cache.removeObjectForKey("d", set(25));
    EXPECT_TRUE(cache.objectForKey("d"));
    cache.removeObjectForKey("d", d.get());
    EXPECT_FALSE(cache.objectForKey("d"));
}

TEST(LSGIFViewCache, LongLargeGIFsKeepFewerFramesThenSmallerOnes) {
    const size_t MB = size_t(1) << 20;
    // The rule has two steps. First the frame count drops to what fits the budget at full size,
    // but not below 20, or below the GIF's own count if that is smaller. If those frames are still
    // too large, their longer side shrinks until they fit.
    const struct {
        const char* name;
        size_t width, height, count, limit, budget;
        // The frame count, then the longer side in pixels. For "fewer frames suffice" a frame
        // takes 590 × 1278 × 4 = 3,016,080 bytes and 90 MB holds 31 of them. For "one frame" the
        // count cannot drop, so 1 MB forces the side down to 753.
        LSGIFDecodeBound bound;
    } cases[] = {
        // 8 frames of 590 × 1278 take 24 MB.
        {"the sample background fits as it is", 590, 1278, 8, 1278, 32 * MB, {8, 1278}},
        {"a small canvas keeps its own size", 100, 50, 100, 1278, 32 * MB, {40, 100}},
        // 60 frames of 1179 × 2556 shown at 590 × 1278: 40 would take 115 MB.
        // 20 frames of 3 MB are still too many, so they shrink to 1.6 MB (440 × 953).
        {"a long full-screen GIF", 1179, 2556, 60, 1278, 32 * MB, {20, 953}},
        // Where more than twenty frames fit at full size, as many as fit.
        {"fewer frames suffice", 590, 1278, 60, 1278, 90 * MB, {31, 1278}},
        {"short GIFs never gain frames", 590, 1278, 12, 1278, 16 * MB, {12, 869}},
        {"a tiny budget leaves the smallest frames", 1000, 1000, 40, 1278, 10, {20, 1}},
        {"an unknown canvas keeps the limit", 0, 0, 50, 1278, 10, {40, 1278}},
        {"one frame", 590, 1278, 1, 1278, MB, {1, 753}},
    };
    for (const auto& c : cases) {
        // Two limits win over the budget: with 10 bytes the result is still 20 frames of side 1,
        // and with a canvas of 0 × 0 no frame size can be worked out, so the budget is not applied
        // and just the forty-frame cap remains.
        const LSGIFDecodeBound bound = LSGIFBoundFrames(c.width, c.height, c.count, c.limit, c.budget);
        EXPECT_EQ(bound.frames, c.bound.frames) << c.name;
        EXPECT_EQ(bound.maxPixelSize, c.bound.maxPixelSize) << c.name;
    }
}

TEST_F(LSGIFViewTest, MemoryWarningOrClearingEmptiesTheCache) {
    const std::string path = writeFile("warned.gif", giftest::countingGIF(3));
    // Taken before this test stores any set, so the check at the end can tell how many observers
    // were added.
    const size_t observersBefore = NSNotificationCenter::defaultCenter()->observerCount();
    const struct {
        const char* name;
        std::function<void()> empty;
    } ways[] = {
        {"memory warning",
         [] {
             // The cache is checked right after this call without draining a queue, so it must be
             // emptied while the notification is being posted.
             NSNotificationCenter::defaultCenter()->postNotificationName(UIApplicationDidReceiveMemoryWarningNotification, nullptr);
         }},
        {"clearFrameCache", [] { objc::send<void>(LSGIFView::class_(), SEL_("clearFrameCache")); }},
    };
    // The cache's one observer comes with the first set it ever stores,
    // which an earlier test in this process may have stored already.
    std::optional<size_t> observersWithASet;
    for (const auto& w : ways) {
        SCOPED_TRACE(w.name);
        Strong<LSGIFView> first = LSGIFView::viewWithGIFPath(path, kFrame);
        finishDecoding();
        ASSERT_EQ(LSGIFFrameCache::shared().count(), 1u);
        // Recorded once, after a set has been stored and the observer must exist. The later stores
        // in the loop must leave this number unchanged.
        if (!observersWithASet) observersWithASet = NSNotificationCenter::defaultCenter()->observerCount();
        w.empty();
        EXPECT_EQ(LSGIFFrameCache::shared().count(), 0u);
        EXPECT_EQ(LSGIFFrameCache::shared().totalBytes(), 0u);

        Strong<LSGIFView> next = LSGIFView::viewWithGIFPath(path, kFrame);
        EXPECT_FALSE(next->isAnimating()) << "decodes again";
        finishDecoding();
        EXPECT_EQ(frameIndexOf(next->layer()->contents()), 0);
        EXPECT_TRUE(next->isAnimating());
        // The fade shows that the frames came from a new decode, because views served from the
        // cache have none.
        EXPECT_TRUE(next->layer()->animationForKey(kLSGIFFadeAnimationKey));
        // Removes the set the second view has just stored, so the next way starts from an empty
        // cache and its first view decodes afresh.
        LSGIFView::clearFrameCache();
    }
    ASSERT_TRUE(observersWithASet);
    // The difference is 1 when this test stored the first set in the process and 0 when an earlier
    // test had already done so.
    EXPECT_LE(*observersWithASet, observersBefore + 1);
    EXPECT_EQ(NSNotificationCenter::defaultCenter()->observerCount(), *observersWithASet)
        << "one memory-warning observer, however many sets were stored";
}

TEST_F(LSGIFViewTest, PreloadingDoesNothing) {
    const std::vector<uint8_t> bytes = giftest::countingGIF(3);
    const std::string path = writeFile("preload.gif", bytes);
    LSGIFView::preloadAtPath(path);
    LSGIFView::preloadData(giftest::data(bytes), "key");
    // Waiting first makes the check below meaningful: a decode started by either preload call
    // would have finished and stored its set by now.
    finishDecoding();
    EXPECT_EQ(LSGIFFrameCache::shared().count(), 0u);
    Strong<LSGIFView> view = LSGIFView::viewWithGIFPath(path, kFrame);
    // The view does not play at once, so it gained nothing from the preload calls and has to
    // decode the file itself.
    EXPECT_FALSE(view->isAnimating());
}

} // namespace
