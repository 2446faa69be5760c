#include "lustrine/ui/LSGIFView.h"

#include "platform/coregraphics/CGContext.h"
#include "platform/foundation/CommonDigest.h"
#include "platform/foundation/Dispatch.h"
#include "platform/foundation/NSNotification.h"
#include "platform/quartzcore/CAAnimation.h"
#include "platform/quartzcore/CAValue.h"
#include "platform/uikit/UIScreen.h"
#include "platform/uikit/UIWindow.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

// ---------------------------------------------------------------------------
// Timing

double LSGIFFrameDelay(const std::optional<CGImageProperties>& properties) {
    if (!properties || !properties->gif) return kLSGIFDefaultDelay;
    const CGImageAnimationProperties& gif = *properties->gif;
    // The file's own value is the more exact one; a tiny one is where the
    // decoder's clamped value says what players really show.
    std::optional<double> delay = gif.unclampedDelayTime;
    if (!delay || (*delay < kLSGIFMinimumDelay && gif.delayTime)) delay = gif.delayTime;
    if (!delay || *delay < kLSGIFMinimumDelay) return kLSGIFDefaultDelay;
    return *delay;
}

LSGIFFramePlan LSGIFPlanFrames(const std::vector<double>& delays, size_t maxFrames) {
    LSGIFFramePlan plan;
    const size_t count = delays.size();
    maxFrames = std::max<size_t>(maxFrames, 2);
    if (count <= maxFrames) {
        for (size_t i = 0; i < count; ++i) plan.indices.push_back(i);
    } else {
        const double last = double(maxFrames - 1);
        for (size_t i = 0; i < maxFrames; ++i)
            plan.indices.push_back(size_t(std::lround(double(i) / last * double(count - 1))));
    }
    for (size_t k = 0; k < plan.indices.size(); ++k) {
        // A chosen frame stays up for the frames skipped after it, so a
        // sampled GIF keeps the pace of the original.
        const size_t end = k + 1 < plan.indices.size() ? plan.indices[k + 1] : count;
        double seconds = 0;
        for (size_t i = plan.indices[k]; i < end; ++i) seconds += delays[i];
        seconds = std::max(seconds, kLSGIFMinimumDelay);
        plan.durations.push_back(seconds);
        plan.duration += seconds;
    }
    return plan;
}

// ---------------------------------------------------------------------------
// Bounds

namespace {

/// Bytes of one frame decoded with this longest side, sized as the image
/// source makes thumbnails (never larger than the canvas).
size_t frameBytes(size_t width, size_t height, size_t side) {
    const size_t longest = std::max(width, height);
    if (side >= longest) return width * height * 4;
    const double scale = double(side) / double(longest);
    const size_t w = std::min(side, std::max<size_t>(1, size_t(std::lround(double(width) * scale))));
    const size_t h = std::min(side, std::max<size_t>(1, size_t(std::lround(double(height) * scale))));
    return w * h * 4;
}

} // namespace

LSGIFDecodeBound LSGIFBoundFrames(size_t width, size_t height, size_t count, size_t pixelLimit, size_t byteBudget) {
    const size_t longest = std::max(width, height);
    size_t side = pixelLimit == 0 ? longest : std::min(pixelLimit, longest);
    size_t frames = std::min(count, kLSGIFMaxFrames);
    if (width == 0 || height == 0 || frames == 0) return {frames, pixelLimit};
    if (frames * frameBytes(width, height, side) <= byteBudget) return {frames, side};
    // Fewer frames first: a slower animation of sharp frames looks better
    // behind a page than a smooth one of blurred frames.
    const size_t fitting = byteBudget / frameBytes(width, height, side);
    frames = std::max(std::min(frames, kLSGIFMinBoundedFrames), std::min(frames, fitting));
    if (frames * frameBytes(width, height, side) <= byteBudget) return {frames, side};
    const double shrink = std::sqrt(double(byteBudget) / double(frames * frameBytes(width, height, side)));
    side = std::max<size_t>(1, size_t(double(side) * shrink));
    while (side > 1 && frames * frameBytes(width, height, side) > byteBudget) --side;
    return {frames, side};
}

std::optional<LSGIFFileSignature> LSGIFFileSignatureAtPath(const std::string& path) {
    // Opened rather than only looked at, so that a file that cannot be read
    // counts as missing.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    struct stat st {};
    const bool ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0;
    ::close(fd);
    if (!ok) return std::nullopt;
    return LSGIFFileSignature{uintmax_t(st.st_size), int64_t(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec};
}

// ---------------------------------------------------------------------------
// Frame sets

OBJC_CLASS_IMPL(LSGIFFrameSet, NSObject) {}

LSGIFFrameSet::LSGIFFrameSet(std::vector<CGImageRef> images, std::vector<double> keyTimes, double duration)
    : m_cgImages(std::move(images)), m_keyTimes(std::move(keyTimes)), m_duration(duration) {
    for (const CGImageRef& image : m_cgImages) m_byteCost += CGImageGetBytesPerRow(image) * CGImageGetHeight(image);
}

// ---------------------------------------------------------------------------
// Frame cache

LSGIFFrameCache& LSGIFFrameCache::shared() {
    // Never destroyed: the memory-warning observer may outlive static teardown.
    static LSGIFFrameCache* s_cache = new LSGIFFrameCache();
    return *s_cache;
}

LSGIFFrameCache::~LSGIFFrameCache() {
    if (m_observer) NSNotificationCenter::defaultCenter()->removeObserver(m_observer.get());
}

Strong<LSGIFFrameSet> LSGIFFrameCache::objectForKey(const std::string& key) {
    std::lock_guard lock(m_mutex);
    auto it = m_index.find(key);
    if (it == m_index.end()) return nullptr;
    m_entries.splice(m_entries.end(), m_entries, it->second);
    return it->second->set;
}

void LSGIFFrameCache::setObjectForKey(Arg<LSGIFFrameSet> set, const std::string& key) {
    if (!set) return;
    registerMemoryWarningObserver();
    // Evicted sets are released after the lock is given up.
    std::list<Entry> dropped;
    std::lock_guard lock(m_mutex);
    if (auto it = m_index.find(key); it != m_index.end()) {
        m_totalBytes -= it->second->set->byteCost();
        dropped.splice(dropped.end(), m_entries, it->second);
        m_index.erase(it);
    }
    // Keeping it would mean holding more than the limit or emptying the
    // cache for a set that cannot stay.
    if (set->byteCost() > m_byteLimit) return;
    m_entries.push_back(Entry{key, set});
    m_index[key] = std::prev(m_entries.end());
    m_totalBytes += set->byteCost();
    evictLocked(dropped);
}

void LSGIFFrameCache::removeObjectForKey(const std::string& key, Arg<const LSGIFFrameSet> set) {
    std::list<Entry> dropped;
    std::lock_guard lock(m_mutex);
    auto it = m_index.find(key);
    if (it == m_index.end() || it->second->set.get() != set) return;
    m_totalBytes -= set->byteCost();
    dropped.splice(dropped.end(), m_entries, it->second);
    m_index.erase(it);
}

void LSGIFFrameCache::removeAllObjects() {
    std::list<Entry> dropped;
    std::lock_guard lock(m_mutex);
    dropped.swap(m_entries);
    m_index.clear();
    m_totalBytes = 0;
}

size_t LSGIFFrameCache::byteLimit() const {
    std::lock_guard lock(m_mutex);
    return m_byteLimit;
}

void LSGIFFrameCache::setByteLimit(size_t bytes) {
    std::list<Entry> dropped;
    std::lock_guard lock(m_mutex);
    m_byteLimit = bytes;
    evictLocked(dropped);
}

size_t LSGIFFrameCache::totalBytes() const {
    std::lock_guard lock(m_mutex);
    return m_totalBytes;
}

size_t LSGIFFrameCache::count() const {
    std::lock_guard lock(m_mutex);
    return m_entries.size();
}

std::vector<std::string> LSGIFFrameCache::keysByRecency() const {
    std::lock_guard lock(m_mutex);
    std::vector<std::string> keys;
    for (const Entry& e : m_entries) keys.push_back(e.key);
    return keys;
}

void LSGIFFrameCache::evictLocked(std::list<Entry>& dropped) {
    while (m_totalBytes > m_byteLimit && !m_entries.empty()) {
        m_totalBytes -= m_entries.front().set->byteCost();
        m_index.erase(m_entries.front().key);
        dropped.splice(dropped.end(), m_entries, m_entries.begin());
    }
}

void LSGIFFrameCache::registerMemoryWarningObserver() {
    // Outside the cache's lock: the centre may be posting a warning, whose
    // block takes that lock, while the observer is added.
    std::call_once(m_observerOnce, [this] {
        m_observer = NSNotificationCenter::defaultCenter()->addObserverForName(
            UIApplicationDidReceiveMemoryWarningNotification, nullptr, nullptr,
            [this](NSNotification*) { removeAllObjects(); });
    });
}

// ---------------------------------------------------------------------------
// Decoding

struct LSGIFViewImpl {
    static void LSGIFView_setupClass(Class cls);

static OS_dispatch_queue* decodeQueue() {
    // Never destroyed: a decode may still run on it while the process exits.
    static OS_dispatch_queue* const s_queue = dispatch_queue_create(kLSGIFDecodeQueueLabel, DISPATCH_QUEUE_SERIAL).leak();
    return s_queue;
}

static CGImageSourceThumbnailOptions thumbnailOptions(size_t maxPixelSize) {
    CGImageSourceThumbnailOptions options;
    options.createThumbnailFromImageAlways = true;
    options.createThumbnailWithTransform = true;
    options.thumbnailMaxPixelSize = maxPixelSize;
    return options;
}

/// Draws a frame into a bitmap of its own so that showing it later costs no
/// decoding on the main thread. Null when the image is empty or no bitmap
/// can be made.
static CGImageRef forceDecoded(const CGImageRef& image) {
    const size_t width = CGImageGetWidth(image), height = CGImageGetHeight(image);
    if (width == 0 || height == 0) return nullptr;
    CGContextRef ctx = CGBitmapContextCreate(nullptr, width, height, 8, width * 4, CGColorSpaceCreateDeviceRGB(),
                                             kCGImageAlphaPremultipliedFirst | kCGBitmapByteOrder32Little);
    if (!ctx) return nullptr;
    CGContextDrawImage(ctx, CGRectMake(0, 0, CGFloat(width), CGFloat(height)), image);
    return CGBitmapContextCreateImage(ctx);
}

static CGImageRef decodedFrame(const CGImageSourceRef& source, size_t index, size_t maxPixelSize) {
    return forceDecoded(CGImageSourceCreateThumbnailAtIndex(source, index, thumbnailOptions(maxPixelSize)));
}

/// Decodes the frames that the plan chooses, `first` (frame 0, possibly
/// null) already made; null when fewer than two can be made.
static Strong<LSGIFFrameSet> decodeFrameSet(const CGImageSourceRef& source, size_t count, const LSGIFDecodeBound& bound,
                                     CGImageRef first) {
    std::vector<double> delays;
    delays.reserve(count);
    for (size_t i = 0; i < count; ++i) delays.push_back(LSGIFFrameDelay(CGImageSourceCopyPropertiesAtIndex(source, i)));
    const LSGIFFramePlan plan = LSGIFPlanFrames(delays, bound.frames);

    std::vector<CGImageRef> frames;
    std::vector<double> durations;
    double orphaned = 0;  // time of frames before the first one that could be made
    for (size_t k = 0; k < plan.indices.size(); ++k) {
        // Each frame's thumbnail and intermediates go before the next is
        // made, so only the kept bitmaps add up.
        CGImageRef frame = k == 0 ? std::move(first) : decodedFrame(source, plan.indices[k], bound.maxPixelSize);
        if (!frame) {
            // The frame before stays up in its place, so the loop keeps its length.
            if (durations.empty()) orphaned += plan.durations[k];
            else durations.back() += plan.durations[k];
            continue;
        }
        frames.push_back(std::move(frame));
        durations.push_back(plan.durations[k] + orphaned);
        orphaned = 0;
    }
    if (frames.size() < 2) return nullptr;

    double total = 0;
    for (double d : durations) total += d;
    std::vector<double> keyTimes;
    double start = 0;
    for (double d : durations) {
        keyTimes.push_back(start / total);
        start += d;
    }
    return objc::make<LSGIFFrameSet>(std::move(frames), std::move(keyTimes), total);
}

static void applyFrameSet(LSGIFView* view, LSGIFFrameSet* set) {
    CALayer* layer = view->layer();
    if (CGImageRef poster = set->posterCGImage()) layer->setContents(poster);
    if (set->cgImages().size() < 2) return;
    Strong<CAKeyframeAnimation> animation = CAKeyframeAnimation::animationWithKeyPath("contents");
    std::vector<Strong<NSObject>> values;
    for (const CGImageRef& frame : set->cgImages()) values.push_back(LSGIFView::animationValueForFrame(frame));
    animation->setValues(std::move(values));
    animation->setKeyTimes(set->keyTimes());
    animation->setDuration(set->duration());
    animation->setRepeatCount(HUGE_VALF);
    animation->setCalculationMode(kCAAnimationDiscrete);
    animation->setRemovedOnCompletion(false);
    animation->setFillMode(kCAFillModeForwards);
    layer->addAnimation(animation.get(), kLSGIFAnimationKey);
    view->m_animationSubmitted = true;
    view->m_animating = true;
}

static void fadeIn(LSGIFView* view) {
    Strong<CATransition> fade = CATransition::animation();
    fade->setType(kCATransitionFade);
    fade->setDuration(0.3);
    view->layer()->addAnimation(fade.get(), kLSGIFFadeAnimationKey);
}

/// The cached set for `key`, unless it was decoded from another version of
/// the file (`file` is the signature now, empty for GIF bytes). A stale set
/// leaves the cache at once, so a replaced file never shows its old frames.
static Strong<LSGIFFrameSet> cachedFrameSet(const std::string& key, const std::optional<LSGIFFileSignature>& file) {
    Strong<LSGIFFrameSet> set = LSGIFFrameCache::shared().objectForKey(key);
    if (!set || set->fileSignature() == file) return set;
    LSGIFFrameCache::shared().removeObjectForKey(key, set.get());
    return nullptr;
}

/// What a decode job reads: a file (with its signature when the view was
/// made) or bytes.
struct DecodeInput {
    std::string key;
    std::string path;
    std::optional<LSGIFFileSignature> file;
    std::vector<uint8_t> bytes;
    size_t pixelLimit = 0;
};

static bool readFile(const std::string& path, std::vector<uint8_t>* out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    out->assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad() && !out->empty();
}

static void deliverFrameSet(const Weak<LSGIFView>& weakView, Strong<LSGIFFrameSet> set) {
    dispatch_async(dispatch_get_main_queue(), [weakView, set] {
        Strong<LSGIFView> view = weakView.lock();
        if (!view) return;
        fadeIn(view.get());
        applyFrameSet(view.get(), set.get());
    });
}

/// The decode job (decode queue): reads the GIF, shows frame 0 as soon as
/// it is made, then decodes, caches and delivers the frames to play.
static void decodeJob(DecodeInput& input, const Weak<LSGIFView>& weakView) {
    // Views made for one GIF before its first decode finished (a list of
    // cells with the same nameplate) find the frames here, one job later.
    if (Strong<LSGIFFrameSet> set = cachedFrameSet(input.key, input.file)) return deliverFrameSet(weakView, set);
    std::optional<LSGIFFileSignature> file = input.file;
    if (!input.path.empty()) {
        // The signature is taken before the read, and the frames are cached
        // only when the file did not change while it was read, so frames
        // are never filed under a version of the file they do not show.
        file = LSGIFFileSignatureAtPath(input.path);
        if (!file || !readFile(input.path, &input.bytes)) return;
    }
    CGImageSourceRef source = CGImageSourceCreateWithData(std::move(input.bytes));
    const size_t count = CGImageSourceGetCount(source);
    if (count == 0) return;
    const std::optional<CGImageProperties> canvas = CGImageSourceCopyProperties(source);
    const size_t budget = LSGIFFrameCache::shared().byteLimit() / kLSGIFFrameSetShare;
    const LSGIFDecodeBound bound = LSGIFBoundFrames(canvas ? canvas->pixelWidth : 0, canvas ? canvas->pixelHeight : 0,
                                                    count, input.pixelLimit, budget);
    CGImageRef poster = decodedFrame(source, 0, bound.maxPixelSize);
    if (poster) {
        dispatch_async(dispatch_get_main_queue(), [weakView, poster] {
            Strong<LSGIFView> view = weakView.lock();
            if (view && !view->m_animationSubmitted) view->layer()->setContents(poster);
        });
    }
    // A single-frame image is shown still.
    if (count == 1) return;
    Strong<LSGIFFrameSet> set = decodeFrameSet(source, count, bound, std::move(poster));
    source.reset();
    if (!set) return;
    set->setFileSignature(file);
    if (input.path.empty() || LSGIFFileSignatureAtPath(input.path) == file)
        LSGIFFrameCache::shared().setObjectForKey(set.get(), input.key);
    deliverFrameSet(weakView, set);
}

/// Hands everything that reads or decodes the GIF to the decode queue.
static void submitDecode(LSGIFView* view, DecodeInput input) {
    input.key = NSStringArg(view->cacheKey()).str();
    // Read here: the screen is the main thread's.
    input.pixelLimit = LSGIFView::thumbnailLimit();
    Weak<LSGIFView> weakView(view);
    dispatch_async(decodeQueue(), [input = std::move(input), weakView]() mutable { decodeJob(input, weakView); });
}

/// Applies a cached set for the view's key; false when there is none.
static bool applyCachedFrameSet(LSGIFView* view, const std::optional<LSGIFFileSignature>& file) {
    if (!view->cacheKey()) return false;
    Strong<LSGIFFrameSet> set = cachedFrameSet(NSStringArg(view->cacheKey()).str(), file);
    if (!set) return false;
    applyFrameSet(view, set.get());
    return true;
}

/// The plain view initialiser and the set-up that both GIF initialisers share.
static LSGIFView* initBase(LSGIFView* self, CGRect frame) {
    Strong<UIView> base = objc::sendSuper<Strong<UIView>>(self, LSGIFView::class_(), SEL_("initWithFrame:"), frame);
    auto* view = objc::as<LSGIFView>(base.get());
    if (!view) return nullptr;
    view->setClipsToBounds(true);
    view->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
    view->setUserInteractionEnabled(false);
    view->layer()->setContentsGravity(kCAGravityResizeAspectFill);
    return view;
}

// ---------------------------------------------------------------------------
// Runtime methods

static Strong<LSGIFView> GIFView_initWithGIFPath(LSGIFView* self, SEL, NSString* path, CGRect frame) {
    LSGIFView* view = initBase(self, frame);
    if (!view) return nullptr;
    view->m_cacheKey = path;
    // Only the file's size and time are looked at here; it is read on the
    // decode queue.
    const std::optional<LSGIFFileSignature> file =
        path ? LSGIFFileSignatureAtPath(NSStringArg(path).str()) : std::nullopt;
    if (!file) return nullptr;
    if (applyCachedFrameSet(view, file)) return view;
    DecodeInput input;
    input.path = NSStringArg(path).str();
    input.file = file;
    submitDecode(view, std::move(input));
    return view;
}

static Strong<LSGIFView> GIFView_initWithGIFData(LSGIFView* self, SEL, NSData* data, CGRect frame) {
    if (!data || data->length() == 0) return nullptr;
    LSGIFView* view = initBase(self, frame);
    if (!view) return nullptr;
    view->m_cacheKey = NSStr(LSGIFView::cacheKeyForData(data));
    if (applyCachedFrameSet(view, std::nullopt)) return view;
    DecodeInput input;
    // A copy, so that the job never shares an object with the main thread.
    input.bytes.assign(data->bytes(), data->bytes() + data->length());
    submitDecode(view, std::move(input));
    return view;
}

static void GIFView_startAnimating(LSGIFView* self, SEL) {
    if (self->m_animating || !self->m_animationSubmitted) return;
    // The layer's clock was stopped at the frame on screen; it goes on from
    // there rather than jumping to where it would be had it never stopped.
    CALayer* layer = self->layer();
    const CFTimeInterval pausedAt = layer->timeOffset();
    layer->setSpeed(1);
    layer->setTimeOffset(0);
    layer->setBeginTime(0);
    layer->setBeginTime(layer->convertTimeFromLayer(CACurrentMediaTime(), nullptr) - pausedAt);
    self->m_animating = true;
}

static void GIFView_stopAnimating(LSGIFView* self, SEL) {
    if (!self->m_animating) return;
    CALayer* layer = self->layer();
    const CFTimeInterval now = layer->convertTimeFromLayer(CACurrentMediaTime(), nullptr);
    layer->setSpeed(0);
    layer->setTimeOffset(now);
    self->m_animating = false;
}

static void GIFView_invalidate(LSGIFView* self, SEL) {
    CALayer* layer = self->layer();
    layer->removeAnimationForKey(kLSGIFAnimationKey);
    // A paused clock would also freeze whatever is added to the layer later.
    layer->setSpeed(1);
    layer->setTimeOffset(0);
    layer->setBeginTime(0);
    self->m_animating = false;
    self->m_animationSubmitted = false;
}

static bool GIFView_isAnimating(LSGIFView* self, SEL) { return self->m_animating; }

static void GIFView_willMoveToWindow(LSGIFView* self, SEL, UIWindow* window) {
    objc::sendSuper<void>(self, LSGIFView::class_(), SEL_("willMoveToWindow:"), window);
    if (!window) self->stopAnimating();
}

static void GIFView_didMoveToWindow(LSGIFView* self, SEL) {
    objc::sendSuper<void>(self, LSGIFView::class_(), SEL_("didMoveToWindow"));
    if (self->window() && self->m_animationSubmitted) self->startAnimating();
}

static void GIFView_removeFromSuperview(LSGIFView* self, SEL) {
    self->invalidate();
    objc::sendSuper<void>(self, LSGIFView::class_(), SEL_("removeFromSuperview"));
}

static void GIFView_clearFrameCache(Class, SEL) { LSGIFFrameCache::shared().removeAllObjects(); }
static void GIFView_preloadAtPath(Class, SEL, NSString*) {}
static void GIFView_preloadDataKey(Class, SEL, NSData*, NSString*) {}

};


OBJC_CLASS_IMPL_WITH(LSGIFView, UIView, LSGIFViewImpl) {
    Class meta = objc::object_getClass(cls);
    objc::class_addMethod(meta, SEL_("clearFrameCache"), &GIFView_clearFrameCache);
    objc::class_addMethod(meta, SEL_("preloadAtPath:"), &GIFView_preloadAtPath);
    objc::class_addMethod(meta, SEL_("preloadData:key:"), &GIFView_preloadDataKey);
    objc::class_addMethod(cls, SEL_("initWithGIFPath:frame:"), &GIFView_initWithGIFPath);
    objc::class_addMethod(cls, SEL_("initWithGIFData:frame:"), &GIFView_initWithGIFData);
    objc::class_addMethod(cls, SEL_("startAnimating"), &GIFView_startAnimating);
    objc::class_addMethod(cls, SEL_("stopAnimating"), &GIFView_stopAnimating);
    objc::class_addMethod(cls, SEL_("invalidate"), &GIFView_invalidate);
    objc::class_addMethod(cls, SEL_("isAnimating"), &GIFView_isAnimating);
    objc::class_addMethod(cls, SEL_("willMoveToWindow:"), &GIFView_willMoveToWindow);
    objc::class_addMethod(cls, SEL_("didMoveToWindow"), &GIFView_didMoveToWindow);
    objc::class_addMethod(cls, SEL_("removeFromSuperview"), &GIFView_removeFromSuperview);
    objc::class_addIvar(cls, "_cacheKey", &LSGIFView::m_cacheKey);
    objc::class_addIvar(cls, "_animating", &LSGIFView::m_animating);
    objc::class_addIvar(cls, "_animationSubmitted", &LSGIFView::m_animationSubmitted);
}

LSGIFView::~LSGIFView() {
    if (CALayer* layer = layerIfLoaded()) layer->removeAnimationForKey(kLSGIFAnimationKey);
}

Strong<LSGIFView> LSGIFView::viewWithGIFPath(NSStringArg path, const CGRect& frame) {
    auto view = objc::as<LSGIFView>(objc::class_createInstance(class_()));
    if (!view) return nullptr;
    return view->initWithGIFPath(path, frame);
}

Strong<LSGIFView> LSGIFView::viewWithGIFData(Arg<NSData> data, const CGRect& frame) {
    auto view = objc::as<LSGIFView>(objc::class_createInstance(class_()));
    if (!view) return nullptr;
    return view->initWithGIFData(data, frame);
}

void LSGIFView::clearFrameCache() { objc::send<void>(class_(), SEL_("clearFrameCache")); }

void LSGIFView::preloadAtPath(NSStringArg path) {
    Strong<NSString> p = path.isNil() ? nullptr : NSStr(path.view());
    objc::msg<void(NSString*)>(class_(), SEL_("preloadAtPath:"), p.get());
}

void LSGIFView::preloadData(Arg<NSData> data, NSStringArg key) {
    Strong<NSString> k = key.isNil() ? nullptr : NSStr(key.view());
    objc::msg<void(NSData*, NSString*)>(class_(), SEL_("preloadData:key:"), data, k.get());
}

void LSGIFView::waitForPendingDecodes() { dispatch_sync(LSGIFViewImpl::decodeQueue(), [] {}); }

void LSGIFView::enqueueOnDecodeQueue(std::function<void()> job) { dispatch_async(LSGIFViewImpl::decodeQueue(), std::move(job)); }

size_t LSGIFView::thumbnailLimit() {
    static const size_t s_limit = size_t(UIScreen::mainScreen()->bounds().size.height * 1.5);
    return s_limit;
}

std::string LSGIFView::cacheKeyForData(Arg<const NSData> data) {
    // Every byte goes into the key: GIFs that share a header, a palette and
    // even their first frames must still never share decoded frames.
    unsigned char digest[CC_SHA256_DIGEST_LENGTH];
    const size_t length = data ? data->length() : 0;
    CC_SHA256(data ? data->bytes() : nullptr, length, digest);
    return "data_" + std::to_string(length) + "_" + LSHexString(digest, sizeof digest);
}

Strong<NSObject> LSGIFView::animationValueForFrame(const CGImageRef& image) { return CGImageObjectMake(image); }

CGImageRef LSGIFView::frameForAnimationValue(Arg<NSObject> value) { return CGImageFromObject(value); }
