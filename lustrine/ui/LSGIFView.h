#pragma once
// A view that plays an animated GIF (theme backgrounds, nameplates, previews
// in the theme centre) without holding every full-size frame and without
// blocking the main thread. It shows the first frame at once, decodes at most
// kLSGIFMaxFrames down-scaled frames on one serial background queue, keeps
// them in a process-wide cache and plays them as a discrete keyframe
// animation of its layer's contents.

#include "platform/coregraphics/CGImage.h"
#include "platform/coregraphics/ImageIO.h"
#include "platform/foundation/NSData.h"
#include "platform/uikit/UIView.h"

#include <cstddef>
#include <list>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

/// Frames kept per GIF; longer GIFs are sampled evenly, first and last included.
inline constexpr size_t kLSGIFMaxFrames = 40;
/// Delays below this are treated as missing, as browsers do.
inline constexpr double kLSGIFMinimumDelay = 0.02;
/// The delay of a frame that has none (or one below the minimum).
inline constexpr double kLSGIFDefaultDelay = 0.1;
/// The frame cache keeps at most this many bytes of decoded pixels.
inline constexpr size_t kLSGIFFrameCacheByteLimit = size_t(64) << 20;
/// Layer animation keys of the view.
inline constexpr const char* kLSGIFAnimationKey = "lsGIF";
inline constexpr const char* kLSGIFFadeAnimationKey = "lsGIFFade";
/// Label of the one serial queue that decodes every GIF.
inline constexpr const char* kLSGIFDecodeQueueLabel = "com.lustrine.gif.decode";

/// How long a GIF frame stays on screen, from its properties (null when the
/// frame has none): the delay as the file says it, unless that is below
/// kLSGIFMinimumDelay and the decoder's clamped delay exists; below the minimum,
/// or missing, it is kLSGIFDefaultDelay.
double LSGIFFrameDelay(const std::optional<CGImageProperties>& properties);

/// Which source frames are played and for how long.
struct LSGIFFramePlan {
    /// Source frame indices in display order.
    std::vector<size_t> indices;
    /// Seconds per chosen frame: its own delay plus those of the skipped
    /// frames after it, at least kLSGIFMinimumDelay.
    std::vector<double> durations;
    /// Seconds of one loop.
    double duration = 0;
};

/// The plan for a GIF whose frames have these delays: every frame when there
/// are at most kLSGIFMaxFrames, else kLSGIFMaxFrames frames spread evenly.
LSGIFFramePlan LSGIFPlanFrames(const std::vector<double>& delays);

/// The decoded form of one GIF, as the frame cache keeps it.
class LSGIFFrameSet : public NSObject {
    OBJC_CLASS(LSGIFFrameSet)
public:
    LSGIFFrameSet() = default;
    /// `keyTimes` holds one start time per frame as a fraction of `duration`.
    LSGIFFrameSet(std::vector<CGImageRef> images, std::vector<double> keyTimes, double duration);

    /// Decoded bitmaps in display order.
    const std::vector<CGImageRef>& cgImages() const { return m_cgImages; }
    const std::vector<double>& keyTimes() const { return m_keyTimes; }
    /// Seconds of one loop.
    double duration() const { return m_duration; }
    /// The first frame, or null for an empty set.
    CGImageRef posterCGImage() const { return m_cgImages.empty() ? nullptr : m_cgImages.front(); }
    /// Bytes of pixels the frames hold.
    size_t byteCost() const { return m_byteCost; }

private:
    std::vector<CGImageRef> m_cgImages;
    std::vector<double> m_keyTimes;
    double m_duration = 0;
    size_t m_byteCost = 0;
};

/// The process-wide store of decoded GIFs, shared by every LSGIFView. Used from
/// the main thread and the decode queue; every call takes its lock.
///
/// It is bounded by the bytes of its frames: storing a set evicts the least
/// recently used sets (a lookup counts as a use) until the total fits the
/// limit. The most recently used set is never evicted, so one GIF larger than
/// the whole limit (a full-screen background) stays cached while it is the one
/// in use instead of being decoded again for every view. A memory warning of
/// the application empties it.
class LSGIFFrameCache {
public:
    static LSGIFFrameCache& shared();

    LSGIFFrameCache() = default;
    ~LSGIFFrameCache();
    LSGIFFrameCache(const LSGIFFrameCache&) = delete;
    LSGIFFrameCache& operator=(const LSGIFFrameCache&) = delete;

    /// The set stored under `key`, which becomes the most recently used; null when none.
    Strong<LSGIFFrameSet> objectForKey(const std::string& key);
    /// Stores (or replaces) the set under `key`, then evicts to fit the limit.
    /// The first store registers the memory-warning observer.
    void setObjectForKey(LSGIFFrameSet* set, const std::string& key);
    void removeAllObjects();

    size_t byteLimit() const;
    /// Evicts at once when the new limit is below what is held.
    void setByteLimit(size_t bytes);
    size_t totalBytes() const;
    size_t count() const;
    /// Keys from the least to the most recently used.
    std::vector<std::string> keysByRecency() const;

private:
    struct Entry {
        std::string key;
        Strong<LSGIFFrameSet> set;
    };
    void evictLocked(std::list<Entry>& dropped);
    void registerMemoryWarningObserver();

    mutable std::mutex m_mutex;
    std::list<Entry> m_entries;  // least recently used first
    std::unordered_map<std::string, std::list<Entry>::iterator> m_index;
    size_t m_totalBytes = 0;
    size_t m_byteLimit = kLSGIFFrameCacheByteLimit;
    std::once_flag m_observerOnce;
    Strong<NSObject> m_observer;
};

class LSGIFView : public UIView {
    OBJC_CLASS(LSGIFView)
public:
    LSGIFView() = default;
    ~LSGIFView() override;

    /// A view playing the GIF file at `path`; nil when the file cannot be
    /// opened. Made through the runtime ("initWithGIFPath:frame:").
    static Strong<LSGIFView> viewWithGIFPath(NSStringArg path, const CGRect& frame);
    /// A view playing GIF bytes; nil for empty data ("initWithGIFData:frame:").
    static Strong<LSGIFView> viewWithGIFData(NSData* data, const CGRect& frame);

    Strong<LSGIFView> initWithGIFPath(NSStringArg path, const CGRect& frame) {
        Strong<NSString> p = path.isNil() ? nullptr : NSStr(path.view());
        return objc::msg<Strong<LSGIFView>(NSString*, CGRect)>(this, SEL_("initWithGIFPath:frame:"), p.get(), frame);
    }
    Strong<LSGIFView> initWithGIFData(NSData* data, const CGRect& frame) {
        return objc::msg<Strong<LSGIFView>(NSData*, CGRect)>(this, SEL_("initWithGIFData:frame:"), data, frame);
    }

    /// Resumes a paused animation where it stopped; does nothing before the
    /// frames are decoded or after invalidate.
    void startAnimating() { objc::send<void>(this, SEL_("startAnimating")); }
    /// Freezes the animation on the frame it shows.
    void stopAnimating() { objc::send<void>(this, SEL_("stopAnimating")); }
    /// Removes the animation for good; the layer keeps the frame it had as contents.
    void invalidate() { objc::send<void>(this, SEL_("invalidate")); }
    bool isAnimating() const { return objc::send<bool>(this, SEL_("isAnimating")); }

    /// The frame cache key: the file path, or "data_<length>_<SHA-256 of every byte>".
    NSString* cacheKey() const { return m_cacheKey.get(); }
    /// Whether the keyframe animation is on the layer.
    bool animationSubmitted() const { return m_animationSubmitted; }

    /// Empties the frame cache (also the class method "clearFrameCache").
    static void clearFrameCache();
    /// Accepted and ignored: frames are decoded when a view needs them. Also
    /// the class methods "preloadAtPath:" and "preloadData:key:".
    static void preloadAtPath(NSStringArg path);
    static void preloadData(NSData* data, NSStringArg key);

    /// Returns once every decode job submitted so far has finished; the frames
    /// they made are then waiting on the main queue (tests).
    static void waitForPendingDecodes();

    /// The largest side in pixels of a decoded frame: 1.5 × the main
    /// screen's height in points.
    static size_t thumbnailLimit();
    /// The cache key of GIF bytes.
    static std::string cacheKeyForData(const NSData* data);
    /// The animation value that stands for a frame in the "lsGIF" animation,
    /// and the frame it stands for (null for any other object).
    static Strong<NSObject> animationValueForFrame(const CGImageRef& image);
    static CGImageRef frameForAnimationValue(NSObject* value);

    Strong<NSString> m_cacheKey;
    bool m_animating = false;
    bool m_animationSubmitted = false;
};
