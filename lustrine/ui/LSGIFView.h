#pragma once
// A view that plays an animated GIF (theme backgrounds, nameplates, previews
// in the theme centre) without holding every full-size frame and without
// blocking the main thread. Everything that reads or decodes the file runs on
// one serial background queue: the first frame is shown as soon as it is
// decoded, then at most kLSGIFMaxFrames down-scaled frames, together no
// larger than half the frame cache's limit, are kept in a process-wide cache
// and played as a discrete keyframe animation of its layer's contents.

#include "platform/coregraphics/CGImage.h"
#include "platform/coregraphics/ImageIO.h"
#include "platform/foundation/NSData.h"
#include "platform/uikit/UIView.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <list>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

/// Frames kept per GIF; longer GIFs are sampled evenly, first and last included.
inline constexpr size_t kLSGIFMaxFrames = 40;
/// A GIF whose frames would pass its share of the cache keeps fewer frames,
/// down to this many, before its frames are made smaller.
inline constexpr size_t kLSGIFMinBoundedFrames = 20;
/// Delays below this are treated as missing, as browsers do.
inline constexpr double kLSGIFMinimumDelay = 0.02;
/// The delay of a frame that has none (or one below the minimum).
inline constexpr double kLSGIFDefaultDelay = 0.1;
/// The frame cache keeps at most this many bytes of decoded pixels.
inline constexpr size_t kLSGIFFrameCacheByteLimit = size_t(64) << 20;
/// One GIF's decoded frames take at most the cache's limit divided by this,
/// so that a full-screen background leaves room in the cache for another GIF
/// and, with what decoding holds meanwhile, stays within the limit.
inline constexpr size_t kLSGIFFrameSetShare = 2;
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
/// are at most `maxFrames` (at least 2), else `maxFrames` frames spread evenly.
LSGIFFramePlan LSGIFPlanFrames(const std::vector<double>& delays, size_t maxFrames = kLSGIFMaxFrames);

/// How many frames of a GIF are decoded, and how large.
struct LSGIFDecodeBound {
    size_t frames = 0;
    /// The longest side of a decoded frame in pixels.
    size_t maxPixelSize = 0;
    bool operator==(const LSGIFDecodeBound&) const = default;
};

/// The bound for `count` frames of a `width` × `height` canvas, frames no
/// larger than `pixelLimit` on their longest side, together at most
/// `byteBudget` bytes: up to kLSGIFMaxFrames frames at the full limit when
/// they fit; else fewer frames, down to kLSGIFMinBoundedFrames; else those
/// frames made smaller until they fit.
LSGIFDecodeBound LSGIFBoundFrames(size_t width, size_t height, size_t count, size_t pixelLimit, size_t byteBudget);

/// A file as last written: its size and modification time. A GIF named by
/// path is decoded again when its file's signature has changed.
struct LSGIFFileSignature {
    uintmax_t size = 0;
    int64_t modifiedNanoseconds = 0;
    bool operator==(const LSGIFFileSignature&) const = default;
};
/// The signature of a readable, non-empty regular file; empty otherwise.
std::optional<LSGIFFileSignature> LSGIFFileSignatureAtPath(const std::string& path);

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
    /// The file the frames were decoded from, for a GIF named by path.
    const std::optional<LSGIFFileSignature>& fileSignature() const { return m_fileSignature; }
    void setFileSignature(const std::optional<LSGIFFileSignature>& signature) { m_fileSignature = signature; }

private:
    std::optional<LSGIFFileSignature> m_fileSignature;
    std::vector<CGImageRef> m_cgImages;
    std::vector<double> m_keyTimes;
    double m_duration = 0;
    size_t m_byteCost = 0;
};

/// The process-wide store of decoded GIFs, shared by every LSGIFView. Used from
/// the main thread and the decode queue; every call takes its lock.
///
/// It is bounded by the bytes of its frames and never holds more: storing a
/// set evicts the least recently used sets (a lookup counts as a use) until
/// the total fits the limit, and a set larger than the whole limit is not
/// kept at all (the views playing it still hold its frames). A memory
/// warning of the application empties it.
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
    void setObjectForKey(Arg<LSGIFFrameSet> set, const std::string& key);
    /// Removes what `key` holds when it is still `set` (nothing when another
    /// set was stored there meanwhile).
    void removeObjectForKey(const std::string& key, Arg<const LSGIFFrameSet> set);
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
    /// opened or is empty. Made through the runtime ("initWithGIFPath:frame:").
    static Strong<LSGIFView> viewWithGIFPath(NSStringArg path, const CGRect& frame);
    /// A view playing GIF bytes; nil for empty data ("initWithGIFData:frame:").
    static Strong<LSGIFView> viewWithGIFData(Arg<NSData> data, const CGRect& frame);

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
    static void preloadData(Arg<NSData> data, NSStringArg key);

    /// Returns once every decode job submitted so far has finished; the frames
    /// they made are then waiting on the main queue (tests).
    static void waitForPendingDecodes();
    /// Runs `job` on the decode queue after the jobs submitted so far (tests
    /// hold the queue with it).
    static void enqueueOnDecodeQueue(std::function<void()> job);

    /// The largest side in pixels of a decoded frame: 1.5 × the main
    /// screen's height in points.
    static size_t thumbnailLimit();
    /// The cache key of GIF bytes.
    static std::string cacheKeyForData(Arg<const NSData> data);
    /// The animation value that stands for a frame in the "lsGIF" animation,
    /// and the frame it stands for (null for any other object).
    static Strong<NSObject> animationValueForFrame(const CGImageRef& image);
    static CGImageRef frameForAnimationValue(Arg<NSObject> value);

private:
    friend struct LSGIFViewImpl;

    Strong<NSString> m_cacheKey;
    bool m_animating = false;
    bool m_animationSubmitted = false;
};
