#include "lustrine/ui/LSGIFView.h"

#include "platform/coregraphics/CGContext.h"
#include "platform/foundation/CommonDigest.h"
#include "platform/foundation/Dispatch.h"
#include "platform/foundation/NSNotification.h"
#include "platform/quartzcore/CAAnimation.h"
#include "platform/quartzcore/CAValue.h"
#include "platform/uikit/UIScreen.h"
#include "platform/uikit/UIWindow.h"

#include <cmath>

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

LSGIFFramePlan LSGIFPlanFrames(const std::vector<double>& delays) {
    LSGIFFramePlan plan;
    const size_t count = delays.size();
    if (count <= kLSGIFMaxFrames) {
        for (size_t i = 0; i < count; ++i) plan.indices.push_back(i);
    } else {
        const double last = double(kLSGIFMaxFrames - 1);
        for (size_t i = 0; i < kLSGIFMaxFrames; ++i)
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

void LSGIFFrameCache::setObjectForKey(LSGIFFrameSet* set, const std::string& key) {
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
    m_entries.push_back(Entry{key, set});
    m_index[key] = std::prev(m_entries.end());
    m_totalBytes += set->byteCost();
    evictLocked(dropped);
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
    while (m_totalBytes > m_byteLimit && m_entries.size() > 1) {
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

namespace {

OS_dispatch_queue* decodeQueue() {
    static const dispatch_queue_t s_queue = dispatch_queue_create(kLSGIFDecodeQueueLabel, DISPATCH_QUEUE_SERIAL);
    return s_queue.get();
}

CGImageSourceThumbnailOptions thumbnailOptions() {
    CGImageSourceThumbnailOptions options;
    options.createThumbnailFromImageAlways = true;
    options.createThumbnailWithTransform = true;
    options.thumbnailMaxPixelSize = LSGIFView::thumbnailLimit();
    return options;
}

/// Draws a frame into a bitmap of its own so that showing it later costs no
/// decoding on the main thread. Null when the image is empty or no bitmap
/// can be made.
CGImageRef forceDecoded(const CGImageRef& image) {
    const size_t width = CGImageGetWidth(image), height = CGImageGetHeight(image);
    if (width == 0 || height == 0) return nullptr;
    CGContextRef ctx = CGBitmapContextCreate(nullptr, width, height, 8, width * 4, CGColorSpaceCreateDeviceRGB(),
                                             kCGImageAlphaPremultipliedFirst | kCGBitmapByteOrder32Little);
    if (!ctx) return nullptr;
    CGContextDrawImage(ctx, CGRectMake(0, 0, CGFloat(width), CGFloat(height)), image);
    return CGBitmapContextCreateImage(ctx);
}

CGImageRef decodedFrame(const CGImageSourceRef& source, size_t index) {
    return forceDecoded(CGImageSourceCreateThumbnailAtIndex(source, index, thumbnailOptions()));
}

/// Decodes the frames that the plan chooses; null when fewer than two can be made.
Strong<LSGIFFrameSet> decodeFrameSet(const CGImageSourceRef& source, size_t count) {
    std::vector<double> delays;
    delays.reserve(count);
    for (size_t i = 0; i < count; ++i) delays.push_back(LSGIFFrameDelay(CGImageSourceCopyPropertiesAtIndex(source, i)));
    const LSGIFFramePlan plan = LSGIFPlanFrames(delays);

    std::vector<CGImageRef> frames;
    std::vector<double> durations;
    double orphaned = 0;  // time of frames before the first one that could be made
    for (size_t k = 0; k < plan.indices.size(); ++k) {
        // Each frame's thumbnail and intermediates go before the next is
        // made, so only the kept bitmaps add up.
        CGImageRef frame = decodedFrame(source, plan.indices[k]);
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

void applyFrameSet(LSGIFView* view, LSGIFFrameSet* set) {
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

void fadeIn(LSGIFView* view) {
    Strong<CATransition> fade = CATransition::animation();
    fade->setType(kCATransitionFade);
    fade->setDuration(0.3);
    view->layer()->addAnimation(fade.get(), kLSGIFFadeAnimationKey);
}

/// Shows frame 0 at once and hands the rest to the decode queue.
void showPosterAndDecode(LSGIFView* view, CGImageSourceRef source) {
    const size_t count = CGImageSourceGetCount(source);
    if (count == 0) return;
    view->layer()->setContents(decodedFrame(source, 0));
    if (count == 1) return;
    std::string key = NSStringArg(view->cacheKey()).str();
    Weak<LSGIFView> weakView(view);
    dispatch_async(decodeQueue(), [key = std::move(key), source = std::move(source), weakView, count] {
        // Views made for one GIF before its first decode finished (a list of
        // cells with the same nameplate) find the frames here, one job later.
        Strong<LSGIFFrameSet> set = LSGIFFrameCache::shared().objectForKey(key);
        if (!set) {
            set = decodeFrameSet(source, count);
            if (!set) return;
            LSGIFFrameCache::shared().setObjectForKey(set.get(), key);
        }
        dispatch_async(dispatch_get_main_queue(), [weakView, set] {
            Strong<LSGIFView> view = weakView.lock();
            if (!view) return;
            fadeIn(view.get());
            applyFrameSet(view.get(), set.get());
        });
    });
}

/// Applies a cached set for the view's key; false when there is none.
bool applyCachedFrameSet(LSGIFView* view) {
    if (!view->cacheKey()) return false;
    Strong<LSGIFFrameSet> set = LSGIFFrameCache::shared().objectForKey(NSStringArg(view->cacheKey()).str());
    if (!set) return false;
    applyFrameSet(view, set.get());
    return true;
}

/// The plain view initialiser and the set-up that both GIF initialisers share.
LSGIFView* initBase(LSGIFView* self, CGRect frame) {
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

Strong<LSGIFView> GIFView_initWithGIFPath(LSGIFView* self, SEL, NSString* path, CGRect frame) {
    LSGIFView* view = initBase(self, frame);
    if (!view) return nullptr;
    view->m_cacheKey = path;
    if (applyCachedFrameSet(view)) return view;
    CGImageSourceRef source = path ? CGImageSourceCreateWithURL(NSStringArg(path).str()) : nullptr;
    if (!source) return nullptr;
    showPosterAndDecode(view, std::move(source));
    return view;
}

Strong<LSGIFView> GIFView_initWithGIFData(LSGIFView* self, SEL, NSData* data, CGRect frame) {
    if (!data || data->length() == 0) return nullptr;
    LSGIFView* view = initBase(self, frame);
    if (!view) return nullptr;
    view->m_cacheKey = NSStr(LSGIFView::cacheKeyForData(data));
    if (applyCachedFrameSet(view)) return view;
    CGImageSourceRef source = CGImageSourceCreateWithData(data->bytes(), data->length());
    if (!source) return nullptr;
    showPosterAndDecode(view, std::move(source));
    return view;
}

void GIFView_startAnimating(LSGIFView* self, SEL) {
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

void GIFView_stopAnimating(LSGIFView* self, SEL) {
    if (!self->m_animating) return;
    CALayer* layer = self->layer();
    const CFTimeInterval now = layer->convertTimeFromLayer(CACurrentMediaTime(), nullptr);
    layer->setSpeed(0);
    layer->setTimeOffset(now);
    self->m_animating = false;
}

void GIFView_invalidate(LSGIFView* self, SEL) {
    CALayer* layer = self->layer();
    layer->removeAnimationForKey(kLSGIFAnimationKey);
    // A paused clock would also freeze whatever is added to the layer later.
    layer->setSpeed(1);
    layer->setTimeOffset(0);
    layer->setBeginTime(0);
    self->m_animating = false;
    self->m_animationSubmitted = false;
}

bool GIFView_isAnimating(LSGIFView* self, SEL) { return self->m_animating; }

void GIFView_willMoveToWindow(LSGIFView* self, SEL, UIWindow* window) {
    objc::sendSuper<void>(self, LSGIFView::class_(), SEL_("willMoveToWindow:"), window);
    if (!window) self->stopAnimating();
}

void GIFView_didMoveToWindow(LSGIFView* self, SEL) {
    objc::sendSuper<void>(self, LSGIFView::class_(), SEL_("didMoveToWindow"));
    if (self->window() && self->m_animationSubmitted) self->startAnimating();
}

void GIFView_removeFromSuperview(LSGIFView* self, SEL) {
    self->invalidate();
    objc::sendSuper<void>(self, LSGIFView::class_(), SEL_("removeFromSuperview"));
}

void GIFView_clearFrameCache(Class, SEL) { LSGIFFrameCache::shared().removeAllObjects(); }
void GIFView_preloadAtPath(Class, SEL, NSString*) {}
void GIFView_preloadDataKey(Class, SEL, NSData*, NSString*) {}

} // namespace

OBJC_CLASS_IMPL(LSGIFView, UIView) {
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
    if (m_layer) m_layer->removeAnimationForKey(kLSGIFAnimationKey);
}

Strong<LSGIFView> LSGIFView::viewWithGIFPath(NSStringArg path, const CGRect& frame) {
    auto view = objc::as<LSGIFView>(objc::class_createInstance(class_()));
    if (!view) return nullptr;
    return view->initWithGIFPath(path, frame);
}

Strong<LSGIFView> LSGIFView::viewWithGIFData(NSData* data, const CGRect& frame) {
    auto view = objc::as<LSGIFView>(objc::class_createInstance(class_()));
    if (!view) return nullptr;
    return view->initWithGIFData(data, frame);
}

void LSGIFView::clearFrameCache() { objc::send<void>(class_(), SEL_("clearFrameCache")); }

void LSGIFView::preloadAtPath(NSStringArg path) {
    Strong<NSString> p = path.isNil() ? nullptr : NSStr(path.view());
    objc::msg<void(NSString*)>(class_(), SEL_("preloadAtPath:"), p.get());
}

void LSGIFView::preloadData(NSData* data, NSStringArg key) {
    Strong<NSString> k = key.isNil() ? nullptr : NSStr(key.view());
    objc::msg<void(NSData*, NSString*)>(class_(), SEL_("preloadData:key:"), data, k.get());
}

void LSGIFView::waitForPendingDecodes() { dispatch_sync(decodeQueue(), [] {}); }

size_t LSGIFView::thumbnailLimit() {
    static const size_t s_limit = size_t(UIScreen::mainScreen()->bounds().size.height * 1.5);
    return s_limit;
}

std::string LSGIFView::cacheKeyForData(const NSData* data) {
    // Every byte goes into the key: GIFs that share a header, a palette and
    // even their first frames must still never share decoded frames.
    unsigned char digest[CC_SHA256_DIGEST_LENGTH];
    const size_t length = data ? data->length() : 0;
    CC_SHA256(data ? data->bytes() : nullptr, length, digest);
    return "data_" + std::to_string(length) + "_" + LSHexString(digest, sizeof digest);
}

Strong<NSObject> LSGIFView::animationValueForFrame(const CGImageRef& image) { return CGImageObjectMake(image); }

CGImageRef LSGIFView::frameForAnimationValue(NSObject* value) { return CGImageFromObject(value); }
