/*
 * Implements a layer tree: sublayer order and ownership, geometry between layers, deferred layout,
 * drawing into a bitmap, layer clocks, animations and string key paths. CALayerMethods holds the
 * functions registered under selectors, while CALayerImpl holds helpers that work on the layer's
 * private state. Marking a layer for layout puts it on a shared list, and one main-queue block
 * later lays out the marked trees from their roots. Adding an animation stores a clone under a
 * serial number; delayed blocks use that serial to find the entry again and report its start and
 * end. An end that falls on a stopped clock waits in a second shared list, rechecked after clock
 * or tree changes.
 */
#include "platform/quartzcore/CALayer.h"

#include "platform/foundation/Dispatch.h"
#include "platform/quartzcore/CATransaction.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <mutex>

struct CALayerImpl {
    // Call this after the new bounds are stored, because it compares the old rectangle with the
    // current one. Only the size counts: going from (0,0,100,50) to (0,30,100,50) merely scrolls
    // and marks nothing.
    static void boundsChanged(CALayer* self, const CGRect& old) {
        if (old.size == self->m_bounds.size) return;
        self->setNeedsLayout();
        if (self->m_needsDisplayOnBoundsChange) self->setNeedsDisplay();
    }

    // Takes the layer out of its superlayer's list without marking layout there. The list may hold
    // the last strong reference, so a caller that still needs the layer must hold its own.
    static void detach(CALayer* layer) {
        CALayer* super = layer->m_superlayer;
        if (!super) return;
        auto& subs = super->m_sublayers;
        auto it = std::find_if(subs.begin(), subs.end(), [&](const Strong<CALayer>& s) { return s.get() == layer; });
        // The back pointer is cleared before the erase, since the erase may destroy the layer and
        // nothing may touch it afterwards.
        layer->m_superlayer = nullptr;
        if (it != subs.end()) subs.erase(it);
        // Leaving a paused ancestor can set this layer's clock running again, so waiting
        // animations have to be looked at.
        clockChanged();
    }

    // The index counts positions after the layer has left its old place. Moving A to index 2 in
    // [A, B, C] first leaves [B, C] and then gives [B, C, A].
    static void insert(CALayer* self, CALayer* layer, size_t index) {
        if (!layer || layer == self) return;
        Strong<CALayer> keep(layer);
        // A layer that becomes a sublayer stops being a mask, just as setMask detaches a sublayer
        // that becomes a mask. The strong reference above carries it through both steps.
        if (layer->m_maskOwner) {
            layer->m_maskOwner->m_mask = nullptr;
            layer->m_maskOwner = nullptr;
        }
        detach(layer);
        // Clamped after the detach, which may have shortened this very list; an index past the end
        // appends.
        index = std::min(index, self->m_sublayers.size());
        self->m_sublayers.insert(self->m_sublayers.begin() + static_cast<long>(index), keep);
        layer->m_superlayer = self;
        self->setNeedsLayout();
        clockChanged();
    }

    // Goes from the top down, so that a sublayer is laid out after its superlayer has had the
    // chance to resize it. Layers that are not marked are still walked through to reach marked
    // ones below them.
    static void layoutTree(CALayer* layer) {
        Strong<CALayer> keep(layer);
        if (layer->m_needsLayout) {
            // Cleared before the call, so that a setNeedsLayout made during layoutSublayers is
            // kept and queues another pass instead of being wiped out.
            layer->m_needsLayout = false;
            layer->layoutSublayers();
        }
        // Copied after the layer's own layout, so that sublayers added there are included. The
        // copy keeps the loop valid and its layers alive if a nested layout changes the list.
        std::vector<Strong<CALayer>> subs = layer->m_sublayers;
        for (const auto& s : subs) layoutTree(s.get());
    }

    /// Whether the layer's time stands still: its speed or an ancestor's is 0.
    static bool clockStopped(const CALayer* l) {
        for (; l; l = l->m_superlayer)
            if (l->m_speed == 0) return true;
        return false;
    }
    /// The layer's time or the way it reaches media time may have changed:
    /// animations that wait for a stopped clock get their ends scheduled if
    /// it runs now. Checked at the next turn, once the caller has set all of
    /// a pause or resume (speed, offset and begin time come one by one).
    static void clockChanged();

    // Inverse of fromParentTime for a speed other than 0. With begin time 10, speed 2 and offset
    // 1, local time 7 gives (7 - 1) / 2 + 10 = 13.
    static CFTimeInterval toParentTime(const CALayer* l, CFTimeInterval local) {
        // At speed 0 every parent time maps to the same local time, so there is no inverse; the
        // begin time stands in and the division by zero is avoided.
        if (l->m_speed == 0) return l->m_beginTime;
        return (local - l->m_timeOffset) / l->m_speed + l->m_beginTime;
    }
    // With begin time 10, speed 2 and offset 1, parent time 13 gives 3 * 2 + 1 = 7. At speed 0 the
    // result is the time offset whatever the parent time, which is what freezes a paused layer.
    static CFTimeInterval fromParentTime(const CALayer* l, CFTimeInterval parent) {
        return (parent - l->m_beginTime) * l->m_speed + l->m_timeOffset;
    }
    // Climbs from the layer to its root, undoing one clock at each step. A null layer leaves the
    // time as it is.
    static CFTimeInterval toMediaTime(const CALayer* l, CFTimeInterval local) {
        for (; l; l = l->m_superlayer) local = toParentTime(l, local);
        return local;
    }
    // Recurses to the root first, because media time must pass through the outermost clock before
    // the inner ones, the reverse of toMediaTime.
    static CFTimeInterval fromMediaTime(const CALayer* l, CFTimeInterval media) {
        if (!l) return media;
        return fromParentTime(l, fromMediaTime(l->m_superlayer, media));
    }

    /// From this layer's bounds space to the root's bounds space.
    static CGAffineTransform toRoot(const CALayer* l) {
        // Each step appends the next ancestor's transform, so a point goes through the innermost
        // one first. The loop stops at the root, whose own position and transform therefore play
        // no part.
        CGAffineTransform t = CGAffineTransformIdentity;
        for (; l && l->m_superlayer; l = l->m_superlayer) t = CGAffineTransformConcat(t, l->affineTransformToSuperlayer());
        return t;
    }
    static const CALayer* root(const CALayer* l) {
        while (l->m_superlayer) l = l->m_superlayer;
        return l;
    }
};

namespace {

// Layers that asked for layout since the main loop last turned; laid out
// from their roots at the next turn, as the implicit transaction does.
// Layers are main-thread objects, but one made on a worker may still be
// marked; the list is guarded so that such a mark cannot corrupt it.
std::mutex s_pendingMutex;
// Hold s_pendingMutex while using the list. Its entries are weak, so waiting for layout does not
// keep a layer alive.
std::vector<Weak<CALayer>>& pendingLayout() {
    static std::vector<Weak<CALayer>> s_pending;
    return s_pending;
}
// True while a flush block is queued, so that many marks in one turn share a single block. Guarded
// by s_pendingMutex.
bool s_layoutScheduled = false;

void flushPendingLayout() {
    std::vector<Weak<CALayer>> pending;
    {
        std::lock_guard<std::mutex> lock(s_pendingMutex);
        s_layoutScheduled = false;
        // The list is swapped out under the lock and worked on without it, because layout can call
        // setNeedsLayout, which takes the same mutex. With the flag already false, such marks
        // queue a new flush.
        pending.swap(pendingLayout());
    }
    for (const auto& w : pending) {
        Strong<CALayer> layer = w.lock();
        // The layer may be gone, or may have been laid out along with the root of an earlier
        // entry. Several marked layers in one tree thus usually cost one pass.
        if (!layer || !layer->needsLayout()) continue;
        CALayer* top = layer.get();
        while (top->superlayer()) top = top->superlayer();
        // The root has no ancestor to start from, so this walks its whole tree and reaches marked
        // layers in other branches too.
        top->layoutIfNeeded();
    }
}

// setNeedsLayout calls this when a layer goes from unmarked to marked. The first layer after a
// flush also queues the block; later ones only join the list.
void scheduleLayout(CALayer* layer) {
    {
        std::lock_guard<std::mutex> lock(s_pendingMutex);
        pendingLayout().push_back(layer);
        if (s_layoutScheduled) return;
        s_layoutScheduled = true;
    }
    dispatch_async(dispatch_get_main_queue(), [] { flushPendingLayout(); });
}

// Numbers animation entries across all layers, starting at 1. Delayed blocks look for the serial
// and not the key, because a key can be taken over by a newer animation while a block is still
// waiting.
std::atomic<uint64_t> s_animationSerial{0};

// Layers holding animations whose end waits for their stopped clock to run
// again (a paused layer, or one under a paused layer). Guarded like the
// layout list.
std::mutex s_clockWaitMutex;
// Hold s_clockWaitMutex while using the list. An entry names only the layer; the waitsForClock
// flag in its animation entries tells which of them wait.
std::vector<Weak<CALayer>>& clockWaiters() {
    static std::vector<Weak<CALayer>> s_waiters;
    return s_waiters;
}
// Lets clockChanged, which runs on tree and timing changes, return without taking the lock when
// nothing waits. It is written under s_clockWaitMutex together with the list.
std::atomic<bool> s_hasClockWaiters{false};
// True while a clock check is queued, so that a burst of changes causes one check. Guarded by
// s_clockWaitMutex.
bool s_clockCheckScheduled = false;

// Lists a layer once, however many of its animations wait. An entry whose layer has died locks to
// null and so matches no live layer.
void waitForClock(CALayer* layer) {
    std::lock_guard<std::mutex> lock(s_clockWaitMutex);
    auto& waiters = clockWaiters();
    for (const auto& w : waiters) {
        Strong<CALayer> held = w.lock();
        if (held.get() == layer) return;
    }
    waiters.emplace_back(layer);
    s_hasClockWaiters = true;
}

// Declared early because clockChanged queues it; its body has to follow CALayerMethods, whose
// scheduleEnd it calls.
void scheduleEndsOfRunningClocks();

void sendDidStart(CAAnimation* anim) {
    NSObject* d = anim->delegate();
    if (d && objc::respondsToSelector(d, SEL_("animationDidStart:")))
        objc::msg<void(CAAnimation*)>(d, SEL_("animationDidStart:"), anim);
}

// Tells the delegate first and the stop handler second. Callers pass an animation whose entry they
// have copied or taken out of the layer's list, since either callback may change that list.
void sendDidStop(CAAnimation* anim, bool finished) {
    // A callback may release the last other reference to the animation, which is still needed for
    // the handler below.
    Strong<CAAnimation> keep(anim);
    NSObject* d = anim->delegate();
    if (d && objc::respondsToSelector(d, SEL_("animationDidStop:finished:")))
        objc::msg<void(CAAnimation*, bool)>(d, SEL_("animationDidStop:finished:"), anim, finished);
    if (anim->didStopHandler()) anim->didStopHandler()(anim, finished);
}

// Uses media seconds directly as dispatch nanoseconds, which relies on both clocks counting from
// the same zero. A media time of 1.5 becomes 1500000000.
dispatch_time_t dispatchTimeAtMedia(CFTimeInterval media) {
    // Round up so that the block never runs before the end it waits for.
    double ns = std::ceil(media * 1e9);
    // Converting a negative double to an unsigned type is undefined, so a time before zero becomes
    // 0 and is due at once.
    if (ns < 0) ns = 0;
    return static_cast<dispatch_time_t>(ns);
}

Strong<NSObject> boolObject(bool b) { return NSNumber::numberWithBool(b); }

// Like the other readers here, returns false for a value of the wrong kind and leaves the output
// alone, so that the caller's property keeps its value.
bool readBool(NSObject* v, bool* out) {
    auto* n = dynamic_cast<NSNumber*>(v);
    if (!n) return false;
    *out = n->boolValue();
    return true;
}

// Nil is a valid value and clears the colour. An object that is no colour gives false, which is
// how the caller tells the two apart.
bool readColor(NSObject* v, CGColorRef* out) {
    if (!v) {
        *out = nullptr;
        return true;
    }
    CGColorRef c = CGColorFromObject(v);
    if (!c) return false;
    *out = c;
    return true;
}

/// A layer's contents from a value: nil clears them, a boxed image sets them.
bool readImage(NSObject* v, CGImageRef* out) {
    if (!v) {
        *out = nullptr;
        return true;
    }
    CGImageRef image = CGImageFromObject(v);
    if (!image) return false;
    *out = std::move(image);
    return true;
}

Strong<NSObject> stringObject(const std::string& s) { return NSStr(s); }

// Nil reads as the empty string and counts as success; an object that is not a string is refused.
bool readString(NSObject* v, std::string* out) {
    if (!v) {
        out->clear();
        return true;
    }
    auto* s = dynamic_cast<NSString*>(v);
    if (!s) return false;
    *out = s->UTF8String();
    return true;
}

Strong<NSObject> arrayObject(const std::vector<Strong<NSObject>>& items) {
    return NSArray::arrayWithVector(NSArray::Storage(items.begin(), items.end()));
}

// A null array gives an empty list, so setting nil filters clears them.
std::vector<Strong<NSObject>> arrayItems(const NSArray* a) {
    std::vector<Strong<NSObject>> out;
    if (!a) return out;
    for (const auto& o : *a) out.push_back(o);
    return out;
}

} // namespace

// ---- Registered methods ------------------------------------------------------
// The bodies live in CALayerImpl so that they reach the layer's state.

struct CALayerMethods {
    // The frame is not stored but worked out as the box around the transformed bounds. A 100 by 50
    // layer turned a quarter around its centre has a frame of 50 by 100.
    static CGRect frame(CALayer* self, SEL) {
        return CGRectApplyAffineTransform(self->m_bounds, self->affineTransformToSuperlayer());
    }

    // Turns the rectangle into a bounds size and a position, the two values that are really
    // stored. The bounds origin, the anchor point and the transform stay as they are.
    static void setFrame(CALayer* self, SEL, CGRect r) {
        r = CGRectStandardize(r);
        // The null rectangle has an infinite origin, which would otherwise end up in the position.
        if (CGRectIsNull(r)) return;
        CGRect b = self->m_bounds;
        CGAffineTransform m = self->affineTransform();
        CGPoint anchor = self->m_anchorPoint;
        if (CGAffineTransformIsIdentity(m)) {
            b.size = r.size;
            self->setBounds(b);
            // The position is where the anchor point lies in the superlayer. A frame of
            // (10,20,100,50) with anchor (0.5,0.5) gives (60,45).
            self->setPosition({r.origin.x + anchor.x * r.size.width, r.origin.y + anchor.y * r.size.height});
            return;
        }
        // With a transform the frame is the box around the transformed
        // bounds; a pure scale keeps the frame exact, anything else keeps the
        // size as given and centres the box.
        CGSize size = r.size;
        // Undoes the scale, so a frame 100 wide under a scale of 2 needs bounds 50 wide. The
        // absolute value keeps the size positive for a mirrored layer, and a zero scale is left
        // out because it cannot be divided by.
        if (m.b == 0 && m.c == 0 && m.a != 0 && m.d != 0)
            size = {r.size.width / std::fabs(m.a), r.size.height / std::fabs(m.d)};
        b.size = size;
        self->setBounds(b);
        m.tx = m.ty = 0;
        // Finds where the box starts relative to the anchor point. For frame (10,20,100,40), scale
        // 2 and anchor (0.5,0.5), the size is 50 by 20, the box is (-50,-20,100,40) and the
        // position becomes (60,40).
        CGRect around = CGRectApplyAffineTransform(
            CGRectMake(-anchor.x * size.width, -anchor.y * size.height, size.width, size.height), m);
        self->setPosition({r.origin.x - around.origin.x, r.origin.y - around.origin.y});
    }

    static CGRect bounds(CALayer* self, SEL) { return self->m_bounds; }
    static void setBounds(CALayer* self, SEL, CGRect r) {
        // Saved before the store, because boundsChanged needs both rectangles to tell a resize
        // from a scroll.
        CGRect old = self->m_bounds;
        self->m_bounds = CGRectStandardize(r);
        CALayerImpl::boundsChanged(self, old);
    }
    static CGPoint position(CALayer* self, SEL) { return self->m_position; }
    static void setPosition(CALayer* self, SEL, CGPoint p) { self->m_position = p; }
    static void setTransform(CALayer* self, SEL, CATransform3D t) { self->m_transform = t; }
    static void setBackgroundColor(CALayer* self, SEL, CGColorRef c) { self->m_backgroundColor = std::move(c); }
    static void setBorderColor(CALayer* self, SEL, CGColorRef c) { self->m_borderColor = std::move(c); }
    static void setBorderWidth(CALayer* self, SEL, CGFloat w) { self->m_borderWidth = w; }
    static void setCornerRadius(CALayer* self, SEL, CGFloat r) { self->m_cornerRadius = r; }
    static void setMasksToBounds(CALayer* self, SEL, bool m) { self->m_masksToBounds = m; }
    static void setHidden(CALayer* self, SEL, bool h) { self->m_hidden = h; }
    static void setOpacity(CALayer* self, SEL, float o) { self->m_opacity = o; }
    static void setContents(CALayer* self, SEL, CGImageRef image) { self->m_contents = std::move(image); }

    // Keeps both directions in step: the owner holds its mask strongly and the mask points back
    // with a plain pointer. A layer that was a sublayer or another layer's mask gives up that role
    // first.
    static void setMask(CALayer* self, SEL, Arg<CALayer> mask) {
        if (mask == self->m_mask.get()) return;
        if (self->m_mask) self->m_mask->m_maskOwner = nullptr;
        // Taken before the detach, because the old superlayer or old owner may hold the only other
        // reference.
        Strong<CALayer> keep(mask);
        if (mask) {
            CALayerImpl::detach(mask);
            if (mask->m_maskOwner) mask->m_maskOwner->m_mask = nullptr;
            mask->m_maskOwner = self;
        }
        self->m_mask = keep;
    }

    // For a layer that is already a sublayer here, the end of the list is one lower once insert
    // has detached it. Adding A again to [A, B, C] uses index 2 and gives [B, C, A].
    static void addSublayer(CALayer* self, SEL, Arg<CALayer> layer) {
        CALayerImpl::insert(self, layer, self->m_sublayers.size() - (layer && layer->m_superlayer == self ? 1 : 0));
    }
    static void insertSublayerAtIndex(CALayer* self, SEL, CALayer* layer, unsigned index) {
        CALayerImpl::insert(self, layer, index);
    }
    // Also ends the layer's use as a mask, so afterwards it hangs on neither kind of owner.
    static void removeFromSuperlayer(CALayer* self, SEL) {
        // The superlayer's list or the mask owner may hold the last reference, and the layer is
        // still used below.
        Strong<CALayer> keep(self);
        if (self->m_maskOwner) {
            self->m_maskOwner->m_mask = nullptr;
            self->m_maskOwner = nullptr;
        }
        // Read before the detach clears it, so that the old superlayer can be marked for layout
        // afterwards.
        CALayer* super = self->m_superlayer;
        CALayerImpl::detach(self);
        if (super) super->setNeedsLayout();
    }

    static void setNeedsLayout(CALayer* self, SEL) {
        // Presentation copies take no part in layout. For other layers the flag keeps them from
        // being queued again until layoutTree clears it.
        if (self->m_isPresentation || self->m_needsLayout) return;
        self->m_needsLayout = true;
        scheduleLayout(self);
    }
    static void layoutIfNeeded(CALayer* self, SEL) {
        // Start from the topmost ancestor that needs layout, as Core Animation does.
        CALayer* start = self;
        for (CALayer* l = self->m_superlayer; l; l = l->m_superlayer)
            if (l->m_needsLayout) start = l;
        // Runs even if neither the layer nor an ancestor is marked, because a layer further down
        // may be.
        CALayerImpl::layoutTree(start);
    }
    static void layoutSublayers(CALayer* self, SEL) {
        Strong<NSObject> d = self->m_delegate.lock();
        if (d && objc::respondsToSelector(d.get(), SEL_("layoutSublayersOfLayer:")))
            objc::msg<void(CALayer*)>(d.get(), SEL_("layoutSublayersOfLayer:"), self);
    }
    // Only sets the flag and schedules nothing; the drawing happens when displayIfNeeded is
    // called.
    static void setNeedsDisplay(CALayer* self, SEL) { self->m_needsDisplay = true; }
    // A delegate with displayLayer: takes over completely. Otherwise a layer that has nothing to
    // draw keeps its present contents, for example an image set directly, and any other layer is
    // drawn into a new bitmap that becomes its contents.
    static void display(CALayer* self, SEL) {
        Strong<NSObject> d = self->m_delegate.lock();
        if (d && objc::respondsToSelector(d.get(), SEL_("displayLayer:"))) {
            objc::msg<void(CALayer*)>(d.get(), SEL_("displayLayer:"), self);
            return;
        }
        if (!self->drawsContent()) return;
        CGFloat scale = self->m_contentsScale > 0 ? self->m_contentsScale : 1;
        // Rounds up so that a partly covered pixel gets its place: 10.25 points at scale 2 need 21
        // pixels. The small subtraction absorbs floating-point noise, so 200.0000000001 stays 200
        // and does not become 201.
        size_t pw = static_cast<size_t>(std::ceil(self->m_bounds.size.width * scale - 1e-9));
        size_t ph = static_cast<size_t>(std::ceil(self->m_bounds.size.height * scale - 1e-9));
        // An empty layer drops its contents, so that no image from an earlier size stays behind.
        if (pw == 0 || ph == 0) {
            self->setContents(nullptr);
            return;
        }
        // The null data pointer and zero row length leave the memory and the stride to Core
        // Graphics. The flags give premultiplied pixels stored as blue, green, red, alpha in
        // memory.
        CGContextRef ctx = CGBitmapContextCreate(nullptr, pw, ph, 8, 0, CGColorSpaceCreateDeviceRGB(),
                                                 kCGImageAlphaPremultipliedFirst | kCGBitmapByteOrder32Little);
        if (!ctx) return;
        // The drawing space is the layer's bounds, y down, as UIKit draws.
        CGContextTranslateCTM(ctx, 0, static_cast<CGFloat>(ph));
        CGContextScaleCTM(ctx, scale, -scale);
        CGContextTranslateCTM(ctx, -self->m_bounds.origin.x, -self->m_bounds.origin.y);
        self->drawInContext(ctx);
        self->setContents(CGBitmapContextCreateImage(ctx));
    }
    // The default drawing method, which hands over to the delegate. drawsContent recognises it by
    // its address, so a subclass that registers its own version counts as drawing.
    static void drawInContext(CALayer* self, SEL, CGContextRef ctx) {
        Strong<NSObject> d = self->m_delegate.lock();
        if (d && objc::respondsToSelector(d.get(), SEL_("drawLayer:inContext:")))
            objc::msg<void(CALayer*, CGContextRef)>(d.get(), SEL_("drawLayer:inContext:"), self, ctx);
    }

    // Stores a clone with its defaults filled in, ends an animation already under the key, then
    // schedules the start and end reports on the main queue.
    static void addAnimation(CALayer* self, SEL, Arg<CAAnimation> anim, NSString* key) {
        if (!anim) NSException::raise(NSInvalidArgumentException, "addAnimation:forKey: with a nil animation");
        // The defaults below go into the clone, so the caller's object keeps its zeros and can be
        // added again elsewhere.
        Strong<CAAnimation> copy = anim->clone();
        // A duration of 0 means not set, and the current transaction supplies it.
        if (copy->duration() == 0) copy->setDuration(CATransaction::animationDuration());
        // A begin time of 0 means now, in the layer's own time and not in media time, so it holds
        // for slowed or shifted layers too.
        if (copy->beginTime() == 0) copy->setBeginTime(self->localTime());
        // Without a key the entry gets a generated one based on the next serial, such as
        // <anonymous-1> for the first, so that unnamed animations do not replace one another.
        // These keys also show up in animationKeys.
        std::string k = key ? key->str() : "<anonymous-" + std::to_string(s_animationSerial + 1) + ">";

        // A new animation under a taken key ends the old one, unfinished.
        auto& list = self->m_animations;
        auto old = std::find_if(list.begin(), list.end(), [&](const CALayer::AnimationEntry& e) { return e.key == k; });
        if (old != list.end()) {
            // Copied and erased before the callbacks, so that a delegate that looks at the layer
            // or changes its animations no longer meets the old entry.
            CALayer::AnimationEntry gone = *old;
            list.erase(old);
            sendDidStop(gone.animation.get(), false);
            CATransaction::animationEnded(gone.transactionToken);
        }

        CALayer::AnimationEntry entry;
        entry.key = k;
        entry.animation = copy;
        entry.serial = ++s_animationSerial;
        // The token ties the entry to the current transaction; it is handed back through
        // animationEnded when the entry finishes or is removed.
        entry.transactionToken = CATransaction::animationAdded();
        self->m_animations.push_back(entry);
        // A presentation copy is only a snapshot, so it reports neither start nor end.
        if (self->m_isPresentation) return;

        // The blocks hold the layer weakly, so a pending animation does not keep it alive. An
        // entry removed in the meantime is no longer found by its serial, and nothing is reported.
        Weak<CALayer> weak(self);
        uint64_t serial = entry.serial;
        CFTimeInterval startMedia = CALayerImpl::toMediaTime(self, copy->beginTime());
        dispatch_after(dispatchTimeAtMedia(startMedia), dispatch_get_main_queue(), [weak, serial] {
            Strong<CALayer> layer = weak.lock();
            if (!layer) return;
            for (auto& e : layer->m_animations) {
                if (e.serial != serial || e.started) continue;
                // Set before the callback, which may change the list and invalidate this
                // reference. For the same reason the animation is held separately and the loop is
                // left right after the call.
                e.started = true;
                Strong<CAAnimation> a = e.animation;
                sendDidStart(a.get());
                return;
            }
        });
        scheduleEnd(self, serial);
    }

    /// Schedules the check at the animation's end (a finite active span only).
    static void scheduleEnd(CALayer* self, uint64_t serial) {
        // Used when an animation is added, when a check came too early and when a stopped clock
        // runs again. The entry is looked up by serial each time, so one that is gone is passed
        // over.
        for (auto& e : self->m_animations) {
            if (e.serial != serial) continue;
            const CAAnimation* a = e.animation.get();
            CFTimeInterval span = a->activeDuration();
            // An animation that repeats forever or has speed 0 has no end to wait for; it stays
            // until it is removed or replaced.
            if (!std::isfinite(span) || a->speed() == 0) return;
            // While the layer's time stands still the end never comes, and
            // no media time maps to it: a check now and again would only
            // keep the main loop busy for as long as the layer is paused.
            if (CALayerImpl::clockStopped(self)) {
                e.waitsForClock = true;
                waitForClock(self);
                return;
            }
            e.waitsForClock = false;
            // The span is divided by the animation's speed: begin 10, span 3 and speed 2 end at
            // 11.5 in layer time. Running backwards takes just as long, hence the absolute value.
            CFTimeInterval endLocal = a->beginTime() + span / std::fabs(a->speed());
            CFTimeInterval endMedia = CALayerImpl::toMediaTime(self, endLocal);
            Weak<CALayer> weak(self);
            // The due time reflects the clocks as they are now. If the layer is slowed or paused
            // later, the block comes too early and finishAnimation schedules the end again.
            dispatch_after(dispatchTimeAtMedia(endMedia), dispatch_get_main_queue(), [weak, serial] {
                if (Strong<CALayer> layer = weak.lock()) layer->finishAnimation(serial, true);
            });
            return;
        }
    }

    static void removeAnimationForKey(CALayer* self, SEL, NSString* key) {
        if (!key) return;
        auto& list = self->m_animations;
        auto it = std::find_if(list.begin(), list.end(), [&](const CALayer::AnimationEntry& e) { return e.key == key->str(); });
        if (it == list.end()) return;
        // The copy outlives the erase, so the callbacks run on a list that no longer holds the
        // entry. Removal reports the animation as not finished.
        CALayer::AnimationEntry gone = *it;
        list.erase(it);
        sendDidStop(gone.animation.get(), false);
        CATransaction::animationEnded(gone.transactionToken);
    }
    static void removeAllAnimations(CALayer* self, SEL) {
        std::vector<CALayer::AnimationEntry> gone;
        // Emptied by the swap before any callback runs, so an animation that a delegate adds in
        // response stays, and the loop is not disturbed.
        gone.swap(self->m_animations);
        for (const auto& e : gone) {
            sendDidStop(e.animation.get(), false);
            CATransaction::animationEnded(e.transactionToken);
        }
    }

    // Key-value coding accessors for properties without a registered getter.
    static Strong<NSString> name(CALayer* self, SEL) { return self->m_name.empty() ? nullptr : NSStr(self->m_name); }
    // Returns a new array, a snapshot that does not follow later changes to the tree.
    static Strong<NSArray> sublayers(CALayer* self, SEL) {
        NSArray::Storage items(self->m_sublayers.begin(), self->m_sublayers.end());
        return NSArray::arrayWithVector(std::move(items));
    }
    static Strong<NSArray> filters(CALayer* self, SEL) {
        return NSArray::arrayWithVector(NSArray::Storage(self->m_filters.begin(), self->m_filters.end()));
    }
    static NSObject* superlayer(CALayer* self, SEL) { return self->m_superlayer; }
    static NSObject* mask(CALayer* self, SEL) { return self->m_mask.get(); }
    static Strong<NSObject> delegate(CALayer* self, SEL) { return self->m_delegate.lock(); }
    static Strong<NSArray> animationKeys(CALayer* self, SEL) {
        NSArray::Storage items;
        for (const auto& e : self->m_animations) items.push_back(NSStr(e.key));
        return NSArray::arrayWithVector(std::move(items));
    }
    static NSObject* animationForKey(CALayer* self, SEL, NSString* key) {
        return key ? self->animationForKey(key->str()) : nullptr;
    }
    static Strong<NSObject> presentationLayer(CALayer* self, SEL) { return self->presentationLayer(); }
    static NSObject* modelLayer(CALayer* self, SEL) { return self->modelLayer(); }
    // The receiver is the class itself, so a subclass that is sent this message gets an instance
    // of its own class.
    static Strong<NSObject> layerClassMethod(NSObject* cls, SEL) {
        return objc::class_createInstance(static_cast<Class>(cls));
    }
};

// Ties each selector to its function. The parameters after SEL have to match the selector's colons
// in number and order, since callers go by the selector.
OBJC_CLASS_IMPL(CALayer, NSObject) {
    using M = CALayerMethods;
    objc::class_addMethod(cls, SEL_("frame"), &M::frame);
    objc::class_addMethod(cls, SEL_("setFrame:"), &M::setFrame);
    objc::class_addMethod(cls, SEL_("bounds"), &M::bounds);
    objc::class_addMethod(cls, SEL_("setBounds:"), &M::setBounds);
    objc::class_addMethod(cls, SEL_("position"), &M::position);
    objc::class_addMethod(cls, SEL_("setPosition:"), &M::setPosition);
    objc::class_addMethod(cls, SEL_("setTransform:"), &M::setTransform);
    objc::class_addMethod(cls, SEL_("setBackgroundColor:"), &M::setBackgroundColor);
    objc::class_addMethod(cls, SEL_("setBorderColor:"), &M::setBorderColor);
    objc::class_addMethod(cls, SEL_("setBorderWidth:"), &M::setBorderWidth);
    objc::class_addMethod(cls, SEL_("setCornerRadius:"), &M::setCornerRadius);
    objc::class_addMethod(cls, SEL_("setMasksToBounds:"), &M::setMasksToBounds);
    objc::class_addMethod(cls, SEL_("setHidden:"), &M::setHidden);
    objc::class_addMethod(cls, SEL_("setOpacity:"), &M::setOpacity);
    objc::class_addMethod(cls, SEL_("setContents:"), &M::setContents);
    objc::class_addMethod(cls, SEL_("setMask:"), &M::setMask);
    objc::class_addMethod(cls, SEL_("addSublayer:"), &M::addSublayer);
    objc::class_addMethod(cls, SEL_("insertSublayer:atIndex:"), &M::insertSublayerAtIndex);
    objc::class_addMethod(cls, SEL_("removeFromSuperlayer"), &M::removeFromSuperlayer);
    objc::class_addMethod(cls, SEL_("setNeedsLayout"), &M::setNeedsLayout);
    objc::class_addMethod(cls, SEL_("layoutIfNeeded"), &M::layoutIfNeeded);
    objc::class_addMethod(cls, SEL_("layoutSublayers"), &M::layoutSublayers);
    objc::class_addMethod(cls, SEL_("setNeedsDisplay"), &M::setNeedsDisplay);
    objc::class_addMethod(cls, SEL_("display"), &M::display);
    // drawsContent compares whatever is found under this selector with this same function, so the
    // two places must name the same one.
    objc::class_addMethod(cls, SEL_("drawInContext:"), &M::drawInContext);
    objc::class_addMethod(cls, SEL_("addAnimation:forKey:"), &M::addAnimation);
    objc::class_addMethod(cls, SEL_("removeAnimationForKey:"), &M::removeAnimationForKey);
    objc::class_addMethod(cls, SEL_("removeAllAnimations"), &M::removeAllAnimations);
    objc::class_addMethod(cls, SEL_("name"), &M::name);
    objc::class_addMethod(cls, SEL_("sublayers"), &M::sublayers);
    objc::class_addMethod(cls, SEL_("filters"), &M::filters);
    objc::class_addMethod(cls, SEL_("superlayer"), &M::superlayer);
    objc::class_addMethod(cls, SEL_("mask"), &M::mask);
    objc::class_addMethod(cls, SEL_("delegate"), &M::delegate);
    objc::class_addMethod(cls, SEL_("animationKeys"), &M::animationKeys);
    objc::class_addMethod(cls, SEL_("animationForKey:"), &M::animationForKey);
    objc::class_addMethod(cls, SEL_("presentationLayer"), &M::presentationLayer);
    objc::class_addMethod(cls, SEL_("modelLayer"), &M::modelLayer);
    // Added to the class's own class, which makes it a class method.
    objc::class_addMethod(cls->isa(), SEL_("layer"), &M::layerClassMethod);
}

CALayer::~CALayer() {
    // Sublayers can outlive this layer through other references, and their back pointers are plain
    // pointers that would otherwise dangle.
    for (const auto& s : m_sublayers) s->m_superlayer = nullptr;
    if (m_mask) m_mask->m_maskOwner = nullptr;
}

// ---- Geometry -----------------------------------------------------------------

CGAffineTransform CALayer::affineTransformToSuperlayer() const {
    // Moves the anchor point to the origin, applies the layer's transform there, then moves the
    // result to the position. With bounds (0,0,100,50), anchor (0.5,0.5) and position (60,45), the
    // corner (0,0) goes to (-50,-25) and then to (10,20).
    CGRect b = m_bounds;
    CGFloat ax = b.origin.x + m_anchorPoint.x * b.size.width;
    CGFloat ay = b.origin.y + m_anchorPoint.y * b.size.height;
    CGAffineTransform t = CGAffineTransformMakeTranslation(-ax, -ay);
    // Only the affine part of the 3D transform is used, so perspective does not enter hit tests,
    // conversions or the frame.
    t = CGAffineTransformConcat(t, CATransform3DGetAffineTransform(m_transform));
    t = CGAffineTransformConcat(t, CGAffineTransformMakeTranslation(m_position.x, m_position.y));
    if (m_superlayer && !CATransform3DIsIdentity(m_superlayer->m_sublayerTransform)) {
        // The superlayer's sublayer transform acts around its own anchor point.
        const CALayer* s = m_superlayer;
        CGFloat sx = s->m_bounds.origin.x + s->m_anchorPoint.x * s->m_bounds.size.width;
        CGFloat sy = s->m_bounds.origin.y + s->m_anchorPoint.y * s->m_bounds.size.height;
        t = CGAffineTransformConcat(t, CGAffineTransformMakeTranslation(-sx, -sy));
        t = CGAffineTransformConcat(t, CATransform3DGetAffineTransform(s->m_sublayerTransform));
        t = CGAffineTransformConcat(t, CGAffineTransformMakeTranslation(sx, sy));
    }
    return t;
}

// Goes through the root's bounds space, so both layers must be in the same tree for the result to
// mean anything. A null layer stands for the root space itself.
CGPoint CALayer::convertPointToLayer(CGPoint p, const CALayer* layer) const {
    CGPoint inRoot = CGPointApplyAffineTransform(p, CALayerImpl::toRoot(this));
    if (!layer) return inRoot;
    return CGPointApplyAffineTransform(inRoot, CGAffineTransformInvert(CALayerImpl::toRoot(layer)));
}

CGPoint CALayer::convertPointFromLayer(CGPoint p, const CALayer* layer) const {
    CGPoint inRoot = layer ? CGPointApplyAffineTransform(p, CALayerImpl::toRoot(layer)) : p;
    return CGPointApplyAffineTransform(inRoot, CGAffineTransformInvert(CALayerImpl::toRoot(this)));
}

// Joins both transforms before touching the rectangle, so a box is taken only once. Boxing in the
// root space first and again in the target would enlarge the result for rotated layers.
CGRect CALayer::convertRectToLayer(const CGRect& r, const CALayer* layer) const {
    CGAffineTransform t = CALayerImpl::toRoot(this);
    if (layer) t = CGAffineTransformConcat(t, CGAffineTransformInvert(CALayerImpl::toRoot(layer)));
    return CGRectApplyAffineTransform(r, t);
}

CGRect CALayer::convertRectFromLayer(const CGRect& r, const CALayer* layer) const {
    CGAffineTransform t = layer ? CALayerImpl::toRoot(layer) : CGAffineTransformIdentity;
    t = CGAffineTransformConcat(t, CGAffineTransformInvert(CALayerImpl::toRoot(this)));
    return CGRectApplyAffineTransform(r, t);
}

// The lower edges belong to the bounds and the upper ones do not: for bounds from 0 to 100, x 0 is
// inside and 100 is outside.
bool CALayer::containsPoint(CGPoint p) const { return CGRectContainsPoint(m_bounds, p); }

CALayer* CALayer::hitTest(CGPoint p) {
    // A hidden or fully transparent layer takes its whole subtree out of the search.
    if (m_hidden || m_opacity <= 0) return nullptr;
    // The point arrives in the superlayer's space. The converted point is what the sublayers
    // expect, since this layer is their superlayer.
    CGPoint local = CGPointApplyAffineTransform(p, CGAffineTransformInvert(affineTransformToSuperlayer()));
    // Only a layer that masks to its bounds cuts off its sublayers. Without masking, a sublayer
    // that sticks out can still be hit there.
    if (m_masksToBounds && !containsPoint(local)) return nullptr;
    std::vector<CALayer*> order;
    for (const auto& s : m_sublayers) order.push_back(s.get());
    // Equal z positions keep their list order, and the loop below goes from the back, so the front
    // layer is asked first. With A at 0, B at 1 and C at 0 the order is A, C, B and the search
    // goes B, C, A.
    std::stable_sort(order.begin(), order.end(), [](CALayer* a, CALayer* b) { return a->m_zPosition < b->m_zPosition; });
    for (auto it = order.rbegin(); it != order.rend(); ++it)
        if (CALayer* hit = (*it)->hitTest(local)) return hit;
    return containsPoint(local) ? this : nullptr;
}

// ---- Appearance, tree ---------------------------------------------------------

void CALayer::setFilters(const NSArray* filters) { m_filters = arrayItems(filters); }

void CALayer::setSublayers(const std::vector<Strong<CALayer>>& layers) {
    // The new list may share layers with the old one, or be the old one, so it is copied before
    // the removals can empty it or drop a last reference.
    std::vector<Strong<CALayer>> keep = layers;
    // removeFromSuperlayer erases from m_sublayers, so the loop must run over a copy.
    std::vector<Strong<CALayer>> old = m_sublayers;
    for (const auto& s : old) s->removeFromSuperlayer();
    for (const auto& s : keep) addSublayer(s.get());
}

void CALayer::insertSublayerBelow(CALayer* layer, CALayer* sibling) {
    if (!layer) return;
    auto it = std::find_if(m_sublayers.begin(), m_sublayers.end(), [&](const Strong<CALayer>& s) { return s.get() == sibling; });
    // Without a usable sibling the layer goes to the bottom of the list; insertSublayerAbove uses
    // the top instead.
    if (!sibling || it == m_sublayers.end() || sibling == layer) {
        insertSublayer(layer, 0);
        return;
    }
    Strong<CALayer> keep(layer);
    CALayerImpl::detach(layer);
    // Searched again because the detach can shift the sibling. Putting A below C in [A, B, C]
    // leaves [B, C], where C is now at 1, and gives [B, A, C].
    auto pos = std::find_if(m_sublayers.begin(), m_sublayers.end(), [&](const Strong<CALayer>& s) { return s.get() == sibling; });
    insertSublayer(layer, static_cast<unsigned>(pos - m_sublayers.begin()));
}

void CALayer::insertSublayerAbove(CALayer* layer, CALayer* sibling) {
    if (!layer) return;
    auto it = std::find_if(m_sublayers.begin(), m_sublayers.end(), [&](const Strong<CALayer>& s) { return s.get() == sibling; });
    if (!sibling || it == m_sublayers.end() || sibling == layer) {
        Strong<CALayer> keep(layer);
        CALayerImpl::detach(layer);
        // Detached beforehand, so the size already leaves the layer out and is the right index for
        // the end.
        insertSublayer(layer, static_cast<unsigned>(m_sublayers.size()));
        return;
    }
    Strong<CALayer> keep(layer);
    CALayerImpl::detach(layer);
    auto pos = std::find_if(m_sublayers.begin(), m_sublayers.end(), [&](const Strong<CALayer>& s) { return s.get() == sibling; });
    // One past the sibling's place after the detach. Putting A above B in [A, B, C] leaves [B, C]
    // with B at 0, and inserting at 1 gives [B, A, C].
    insertSublayer(layer, static_cast<unsigned>(pos - m_sublayers.begin() + 1));
}

void CALayer::replaceSublayer(CALayer* old, CALayer* replacement) {
    auto it = std::find_if(m_sublayers.begin(), m_sublayers.end(), [&](const Strong<CALayer>& s) { return s.get() == old; });
    if (!old || it == m_sublayers.end()) return;
    if (old == replacement) return;
    unsigned index = static_cast<unsigned>(it - m_sublayers.begin());
    // Keeps the old layer valid until this method returns, even if the list held its last
    // reference.
    Strong<CALayer> keepOld(old);
    old->removeFromSuperlayer();
    // A null replacement simply removes the old layer.
    if (!replacement) return;
    Strong<CALayer> keep(replacement);
    // A replacement that already sits before the target place shifts it down by one when insert
    // detaches it. Replacing C by A in [A, B, C] leaves [A, B], lowers the index from 2 to 1 and
    // gives [B, A].
    if (replacement->m_superlayer == this) {
        auto r = std::find_if(m_sublayers.begin(), m_sublayers.end(), [&](const Strong<CALayer>& s) { return s.get() == replacement; });
        if (r - m_sublayers.begin() < static_cast<long>(index)) --index;
    }
    insertSublayer(replacement, index);
}

// ---- Timing -----------------------------------------------------------------------

void CALayer::setSpeed(float s) {
    // The offset and begin time are not adjusted, so local time jumps with the speed. With begin
    // time 0 and offset 0 at parent time 100, going from speed 1 to 2 moves local time from 100 to
    // 200 unless the caller makes up for it.
    m_speed = s;
    CALayerImpl::clockChanged();
}

void CALayer::setTimeOffset(CFTimeInterval t) {
    m_timeOffset = t;
    CALayerImpl::clockChanged();
}

void CALayer::setBeginTime(CFTimeInterval t) {
    m_beginTime = t;
    CALayerImpl::clockChanged();
}

void CALayerImpl::clockChanged() {
    if (!s_hasClockWaiters.load()) return;
    {
        std::lock_guard<std::mutex> lock(s_clockWaitMutex);
        // A check that is already queued will see this change too, so one block serves all changes
        // made before it runs.
        if (s_clockCheckScheduled) return;
        s_clockCheckScheduled = true;
    }
    dispatch_async(dispatch_get_main_queue(), [] { scheduleEndsOfRunningClocks(); });
}

namespace {

void scheduleEndsOfRunningClocks() {
    std::vector<Weak<CALayer>> waiters;
    {
        std::lock_guard<std::mutex> lock(s_clockWaitMutex);
        // Reset before the work starts, so that a clock change made from here on can queue a
        // further check.
        s_clockCheckScheduled = false;
        // Swapped out under the lock, because waitForClock below takes the same mutex and adds to
        // the list again.
        waiters.swap(clockWaiters());
        s_hasClockWaiters = false;
    }
    for (const auto& w : waiters) {
        Strong<CALayer> layer = w.lock();
        if (!layer) continue;
        // Still stopped, by its own speed or an ancestor's, so it goes back on the list and the
        // flag for clockChanged is set again.
        if (CALayerImpl::clockStopped(layer.get())) {
            waitForClock(layer.get());
            continue;
        }
        // The serials are gathered first, since scheduleEnd searches the entries itself and
        // rewrites their waitsForClock flag. An end that has already passed gets a block that is
        // due at once.
        std::vector<uint64_t> serials;
        for (const auto& e : layer->animationEntries())
            if (e.waitsForClock) serials.push_back(e.serial);
        for (uint64_t serial : serials) CALayerMethods::scheduleEnd(layer.get(), serial);
    }
}

} // namespace

// Passes through media time, the scale shared by all trees, so the two layers need not be related.
// A null layer means that the time is media time already.
CFTimeInterval CALayer::convertTimeFromLayer(CFTimeInterval t, const CALayer* layer) const {
    CFTimeInterval media = layer ? CALayerImpl::toMediaTime(layer, t) : t;
    return CALayerImpl::fromMediaTime(this, media);
}

CFTimeInterval CALayer::convertTimeToLayer(CFTimeInterval t, const CALayer* layer) const {
    CFTimeInterval media = CALayerImpl::toMediaTime(this, t);
    return layer ? CALayerImpl::fromMediaTime(layer, media) : media;
}

// ---- Display ------------------------------------------------------------------

void CALayer::displayIfNeeded() {
    if (!m_needsDisplay) return;
    // Cleared before drawing, so that a setNeedsDisplay made while drawing asks for another round.
    m_needsDisplay = false;
    display();
}

// True if the class has its own drawInContext: or the delegate can draw. It lets display skip the
// bitmap for plain container layers and leave their contents alone.
bool CALayer::drawsContent() const {
    objc::Imp imp = objc::class_getMethodImp(isa(), SEL_("drawInContext:"));
    if (imp.raw != reinterpret_cast<objc::RawFn>(&CALayerMethods::drawInContext)) return true;
    Strong<NSObject> d = m_delegate.lock();
    return d && objc::respondsToSelector(d.get(), SEL_("drawLayer:inContext:"));
}

// ---- Animations ------------------------------------------------------------------

CAAnimation* CALayer::animationForKey(NSStringArg key) const {
    for (const auto& e : m_animations)
        if (e.key == key.view()) return e.animation.get();
    return nullptr;
}

std::vector<std::string> CALayer::animationKeys() const {
    std::vector<std::string> keys;
    for (const auto& e : m_animations) keys.push_back(e.key);
    return keys;
}

void CALayer::finishAnimation(uint64_t serial, bool finished) {
    auto it = std::find_if(m_animations.begin(), m_animations.end(), [&](const AnimationEntry& e) { return e.serial == serial; });
    // The entry was removed or replaced while the block was waiting, and that step has already
    // reported its stop.
    if (it == m_animations.end()) return;
    const CAAnimation* a = it->animation.get();
    CFTimeInterval span = a->activeDuration();
    // Has to match the end worked out in scheduleEnd; otherwise the check would come out early
    // time after time or report the wrong moment.
    CFTimeInterval endLocal = a->beginTime() + span / std::fabs(a->speed());
    // The tolerance covers rounding on the way to nanoseconds and back: for an end at 11.5, a
    // local time of 11.4999999995 counts as reached.
    if (localTime() + 1e-9 < endLocal) {
        // The layer's clock was slowed since the animation was added.
        CALayerMethods::scheduleEnd(this, serial);
        return;
    }
    // The callbacks may release the layer or change its animations, so the layer is held and the
    // entry is copied before the list is touched.
    Strong<CALayer> keep(this);
    AnimationEntry entry = *it;
    // An animation that is not removed on completion stays in the list, and presentationLayer goes
    // on applying it.
    if (entry.animation->isRemovedOnCompletion()) m_animations.erase(it);
    // The end block can run before the start block, for instance with a very short span. The start
    // is then reported here, so that the delegate hears of it before the stop.
    if (!entry.started) {
        // The local entry is a copy, so the flag must be set on the one still in the list, if any,
        // to keep the start block from reporting again.
        for (auto& e : m_animations)
            if (e.serial == serial) e.started = true;
        sendDidStart(entry.animation.get());
    }
    sendDidStop(entry.animation.get(), finished);
    CATransaction::animationEnded(entry.transactionToken);
}

Strong<CALayer> CALayer::presentationLayer() const {
    // A presentation copy is its own presentation layer, so asking twice does not copy again.
    if (m_isPresentation) return Strong<CALayer>(const_cast<CALayer*>(this));
    Strong<NSObject> obj = objc::class_createInstance(isa());
    Strong<CALayer> copy(dynamic_cast<CALayer*>(obj.get()));
    if (!copy) return nullptr;
    copyStateTo(copy.get());
    // Set before the animations are applied, so that bounds changed through setAnimatableValue do
    // not ask for layout or display.
    copy->m_isPresentation = true;
    copy->m_model = const_cast<CALayer*>(this);
    // The copy stands outside the tree, so conversions that start from it treat it as a root.
    copy->m_superlayer = nullptr;
    // Read once from the model, so that all animations are sampled at the same instant. Each gets
    // the time since its own begin, which is negative before it starts, and they are applied in
    // list order.
    CFTimeInterval now = localTime();
    for (const auto& e : m_animations) e.animation->applyTo(copy.get(), this, now - e.animation->beginTime());
    return copy;
}

CALayer* CALayer::modelLayer() const {
    if (!m_isPresentation) return const_cast<CALayer*>(this);
    return m_model.borrow();
}

// Writes the fields directly, so copying marks no layout and starts no clock check. Sublayers and
// animations are left out. A new visual property needs a line here, or presentation copies will
// show its default.
void CALayer::copyStateTo(CALayer* o) const {
    o->m_bounds = m_bounds;
    o->m_position = m_position;
    o->m_anchorPoint = m_anchorPoint;
    o->m_anchorPointZ = m_anchorPointZ;
    o->m_transform = m_transform;
    o->m_sublayerTransform = m_sublayerTransform;
    o->m_zPosition = m_zPosition;
    o->m_backgroundColor = m_backgroundColor;
    o->m_backgroundPattern = m_backgroundPattern;
    o->m_backgroundPatternScale = m_backgroundPatternScale;
    o->m_backgroundPatternAlpha = m_backgroundPatternAlpha;
    o->m_cornerRadius = m_cornerRadius;
    o->m_maskedCorners = m_maskedCorners;
    o->m_cornerCurve = m_cornerCurve;
    o->m_masksToBounds = m_masksToBounds;
    o->m_borderWidth = m_borderWidth;
    o->m_borderColor = m_borderColor;
    o->m_shadowColor = m_shadowColor;
    o->m_shadowOffset = m_shadowOffset;
    o->m_shadowRadius = m_shadowRadius;
    o->m_shadowOpacity = m_shadowOpacity;
    o->m_shadowPath = m_shadowPath;
    o->m_opacity = m_opacity;
    o->m_hidden = m_hidden;
    o->m_allowsGroupOpacity = m_allowsGroupOpacity;
    o->m_opaque = m_opaque;
    o->m_doubleSided = m_doubleSided;
    o->m_shouldRasterize = m_shouldRasterize;
    o->m_rasterizationScale = m_rasterizationScale;
    o->m_allowsEdgeAntialiasing = m_allowsEdgeAntialiasing;
    o->m_contents = m_contents;
    o->m_contentsGravity = m_contentsGravity;
    o->m_contentsScale = m_contentsScale;
    o->m_contentsRect = m_contentsRect;
    o->m_contentsCenter = m_contentsCenter;
    o->m_minificationFilter = m_minificationFilter;
    o->m_magnificationFilter = m_magnificationFilter;
    o->m_mask = m_mask;
    o->m_name = m_name;
    o->m_filters = m_filters;
    o->m_backgroundFilters = m_backgroundFilters;
    o->m_compositingFilter = m_compositingFilter;
    o->m_delegate = m_delegate;
    o->m_speed = m_speed;
    o->m_timeOffset = m_timeOffset;
    o->m_beginTime = m_beginTime;
    o->m_needsDisplayOnBoundsChange = m_needsDisplayOnBoundsChange;
    o->m_extraValues = m_extraValues;
}

// ---- Key paths ----------------------------------------------------------------------

namespace {

/// The transform.* sub-paths: reads or replaces one component.
bool transformComponent(const std::string& sub, CATransformComponents& c, double** slot, double** slot2) {
    *slot2 = nullptr;
    // The slots point into the caller's components and are valid only as long as those are. Plain
    // scale covers x and y but not z, and rotation alone means rotation around z.
    if (sub == "scale") {
        *slot = &c.scaleX;
        *slot2 = &c.scaleY;
    } else if (sub == "scale.x") *slot = &c.scaleX;
    else if (sub == "scale.y") *slot = &c.scaleY;
    else if (sub == "scale.z") *slot = &c.scaleZ;
    else if (sub == "rotation" || sub == "rotation.z") *slot = &c.rotationZ;
    else if (sub == "translation.x") *slot = &c.translationX;
    else if (sub == "translation.y") *slot = &c.translationY;
    else if (sub == "translation.z") *slot = &c.translationZ;
    else return false;
    return true;
}

} // namespace

// Returns true if the path was handled. An unknown path and a value of the wrong kind both give
// false, which sends the callers on to ordinary key-value coding.
bool CALayer::setAnimatableValue(const std::string& path, NSObject* v) {
    double d;
    CGPoint p;
    CGRect r;
    CGSize sz;
    CATransform3D t;
    bool b;
    CGColorRef c;
    std::string s;
    CGImageRef img;
    // The pattern used through most of this method: the reader runs first, and only if it succeeds
    // does the right side assign and yield true.
    if (path == "position") return CAValueGetPoint(v, &p) && (m_position = p, true);
    if (path == "position.x") return CAValueGetDouble(v, &d) && (m_position.x = d, true);
    if (path == "position.y") return CAValueGetDouble(v, &d) && (m_position.y = d, true);
    if (path == "bounds") {
        if (!CAValueGetRect(v, &r)) return false;
        CGRect old = m_bounds;
        m_bounds = CGRectStandardize(r);
        if (!m_isPresentation) CALayerImpl::boundsChanged(this, old);
        return true;
    }
    if (path == "bounds.size" || path == "bounds.origin" || path == "bounds.size.width" || path == "bounds.size.height" ||
        path == "bounds.origin.x" || path == "bounds.origin.y") {
        // Changes one part of a copy and hands the whole rectangle to the bounds path, which
        // standardises it and marks layout. Setting the width to 80 on (0,0,100,50) gives
        // (0,0,80,50).
        CGRect nb = m_bounds;
        if (path == "bounds.size") {
            if (!CAValueGetSize(v, &sz)) return false;
            nb.size = sz;
        } else if (path == "bounds.origin") {
            if (!CAValueGetPoint(v, &p)) return false;
            nb.origin = p;
        } else {
            if (!CAValueGetDouble(v, &d)) return false;
            if (path == "bounds.size.width") nb.size.width = d;
            else if (path == "bounds.size.height") nb.size.height = d;
            else if (path == "bounds.origin.x") nb.origin.x = d;
            else nb.origin.y = d;
        }
        auto bounds = CAValueWithRect(nb);
        return setAnimatableValue("bounds", bounds);
    }
    // The frame has no field of its own, so this ends up setting the bounds and the position.
    if (path == "frame") return CAValueGetRect(v, &r) && (setFrame(r), true);
    if (path == "anchorPoint") return CAValueGetPoint(v, &p) && (m_anchorPoint = p, true);
    if (path == "anchorPointZ") return CAValueGetDouble(v, &d) && (m_anchorPointZ = d, true);
    if (path == "transform") return CAValueGetTransform(v, &t) && (m_transform = t, true);
    if (path == "sublayerTransform") return CAValueGetTransform(v, &t) && (m_sublayerTransform = t, true);
    // True if the path starts with the prefix, whose 10 characters are then cut off.
    if (path.rfind("transform.", 0) == 0) {
        std::string sub = path.substr(10);
        // The matrix is split into components, one is replaced and the matrix is put together
        // again, so setting the scale keeps the rotation and translation.
        CATransformComponents comp = CATransform3DDecompose(m_transform);
        // Takes a size whose width is the x shift and whose height is the y shift; the z shift
        // stays.
        if (sub == "translation") {
            if (!CAValueGetSize(v, &sz)) return false;
            comp.translationX = sz.width;
            comp.translationY = sz.height;
        } else {
            double *slot, *slot2;
            // Both checks come before the write, and only the local components are changed, so a
            // refused value leaves the transform as it was.
            if (!transformComponent(sub, comp, &slot, &slot2) || !CAValueGetDouble(v, &d)) return false;
            *slot = d;
            if (slot2) *slot2 = d;
        }
        CATransform3D nt = CATransform3DCompose(comp);
        // Keep perspective and the z column, which the components don't cover.
        nt.m34 = m_transform.m34;
        m_transform = nt;
        return true;
    }
    if (path == "zPosition") return CAValueGetDouble(v, &d) && (m_zPosition = d, true);
    if (path == "opacity") return CAValueGetDouble(v, &d) && (m_opacity = static_cast<float>(d), true);
    if (path == "hidden") return readBool(v, &b) && (m_hidden = b, true);
    if (path == "masksToBounds") return readBool(v, &b) && (m_masksToBounds = b, true);
    if (path == "cornerRadius") return CAValueGetDouble(v, &d) && (m_cornerRadius = d, true);
    if (path == "maskedCorners") return CAValueGetDouble(v, &d) && (m_maskedCorners = static_cast<CACornerMask>(d), true);
    if (path == "borderWidth") return CAValueGetDouble(v, &d) && (m_borderWidth = d, true);
    if (path == "borderColor") return readColor(v, &c) && (m_borderColor = c, true);
    if (path == "backgroundColor") return readColor(v, &c) && (m_backgroundColor = c, true);
    if (path == "shadowColor") return readColor(v, &c) && (m_shadowColor = c, true);
    if (path == "shadowOpacity") return CAValueGetDouble(v, &d) && (m_shadowOpacity = static_cast<float>(d), true);
    if (path == "shadowRadius") return CAValueGetDouble(v, &d) && (m_shadowRadius = d, true);
    if (path == "shadowOffset") return CAValueGetSize(v, &sz) && (m_shadowOffset = sz, true);
    if (path == "contents") {
        // Taken as handled either way, so that an object of another kind is
        // not kept aside by key-value coding to be answered back later.
        if (readImage(v, &img)) m_contents = std::move(img);
        return true;
    }
    if (path == "contentsRect") return CAValueGetRect(v, &r) && (m_contentsRect = r, true);
    if (path == "contentsCenter") return CAValueGetRect(v, &r) && (m_contentsCenter = r, true);
    if (path == "contentsScale") return CAValueGetDouble(v, &d) && (m_contentsScale = d, true);
    if (path == "contentsGravity") return readString(v, &s) && (m_contentsGravity = s, true);
    if (path == "cornerCurve") return readString(v, &s) && (m_cornerCurve = s, true);
    if (path == "name") return readString(v, &s) && (m_name = s, true);
    // The three timing paths use the setters and not the fields, so that clockChanged runs and
    // waiting animations are looked at.
    if (path == "speed") return CAValueGetDouble(v, &d) && (setSpeed(static_cast<float>(d)), true);
    if (path == "timeOffset") return CAValueGetDouble(v, &d) && (setTimeOffset(d), true);
    if (path == "beginTime") return CAValueGetDouble(v, &d) && (setBeginTime(d), true);
    if (path == "allowsGroupOpacity") return readBool(v, &b) && (m_allowsGroupOpacity = b, true);
    if (path == "filters") {
        // Nil passes and clears the filters; any other object that is not an array is refused,
        // which makes the cast below valid.
        if (v && !objc::as<NSArray>(v)) return false;
        m_filters = arrayItems(static_cast<NSArray*>(v));
        return true;
    }
    if (path == "compositingFilter") return (m_compositingFilter = v, true);
    return false;
}

// The reading side of setAnimatableValue; a path added to one belongs in the other, or values set
// by key cannot be read back. Null can mean an unknown path or a property without a value.
Strong<NSObject> CALayer::animatableValue(const std::string& path) const {
    if (path == "position") return CAValueWithPoint(m_position);
    if (path == "position.x") return CANumber(m_position.x);
    if (path == "position.y") return CANumber(m_position.y);
    if (path == "bounds") return CAValueWithRect(m_bounds);
    if (path == "bounds.size") return CAValueWithSize(m_bounds.size);
    if (path == "bounds.origin") return CAValueWithPoint(m_bounds.origin);
    if (path == "bounds.size.width") return CANumber(m_bounds.size.width);
    if (path == "bounds.size.height") return CANumber(m_bounds.size.height);
    if (path == "bounds.origin.x") return CANumber(m_bounds.origin.x);
    if (path == "bounds.origin.y") return CANumber(m_bounds.origin.y);
    if (path == "frame") return CAValueWithRect(frame());
    if (path == "anchorPoint") return CAValueWithPoint(m_anchorPoint);
    if (path == "anchorPointZ") return CANumber(m_anchorPointZ);
    if (path == "transform") return CAValueWithTransform(m_transform);
    if (path == "sublayerTransform") return CAValueWithTransform(m_sublayerTransform);
    // Components are worked out from the stored matrix, which keeps no count of full turns, so a
    // rotation need not read back as the angle that was set.
    if (path.rfind("transform.", 0) == 0) {
        std::string sub = path.substr(10);
        CATransformComponents comp = CATransform3DDecompose(m_transform);
        if (sub == "translation") return CAValueWithSize({comp.translationX, comp.translationY});
        double *slot, *slot2;
        if (!transformComponent(sub, comp, &slot, &slot2)) return nullptr;
        // Plain scale answers with the x factor alone, even if y differs.
        return CANumber(*slot);
    }
    if (path == "zPosition") return CANumber(m_zPosition);
    if (path == "opacity") return CANumber(m_opacity);
    if (path == "hidden") return boolObject(m_hidden);
    if (path == "masksToBounds") return boolObject(m_masksToBounds);
    if (path == "cornerRadius") return CANumber(m_cornerRadius);
    if (path == "maskedCorners") return NSNumber::numberWithUnsignedInteger(m_maskedCorners);
    if (path == "borderWidth") return CANumber(m_borderWidth);
    if (path == "borderColor") return CGColorObjectMake(m_borderColor);
    if (path == "backgroundColor") return CGColorObjectMake(m_backgroundColor);
    if (path == "shadowColor") return CGColorObjectMake(m_shadowColor);
    if (path == "shadowOpacity") return CANumber(m_shadowOpacity);
    if (path == "shadowRadius") return CANumber(m_shadowRadius);
    if (path == "shadowOffset") return CAValueWithSize(m_shadowOffset);
    if (path == "contents") return CGImageObjectMake(m_contents);
    if (path == "contentsRect") return CAValueWithRect(m_contentsRect);
    if (path == "contentsCenter") return CAValueWithRect(m_contentsCenter);
    if (path == "contentsScale") return CANumber(m_contentsScale);
    if (path == "contentsGravity") return stringObject(m_contentsGravity);
    if (path == "cornerCurve") return stringObject(m_cornerCurve);
    // An empty name reads as nil, the same as from the registered getter.
    if (path == "name") return m_name.empty() ? nullptr : stringObject(m_name);
    if (path == "speed") return CANumber(m_speed);
    if (path == "timeOffset") return CANumber(m_timeOffset);
    if (path == "beginTime") return CANumber(m_beginTime);
    if (path == "allowsGroupOpacity") return boolObject(m_allowsGroupOpacity);
    if (path == "filters") return arrayObject(m_filters);
    if (path == "compositingFilter") return m_compositingFilter;
    return nullptr;
}

// Unlike kvcSetValueForKey, which passes on exceptions other than the one for an undefined key,
// this drops any NSException.
void CALayer::applyValueForKeyPath(const std::string& keyPath, Arg<NSObject> value) {
    if (setAnimatableValue(keyPath, value)) return;
    try {
        setValueForKey(value, keyPath);
    } catch (const NSException&) {
        // A value of the wrong kind for a known property leaves it as it is.
    }
}

// Looks at the built-in paths and then at the extra values, without going on to NSObject's
// accessors, so an unknown path gives null.
Strong<NSObject> CALayer::valueForAnimatableKeyPath(const std::string& keyPath) const {
    if (Strong<NSObject> v = animatableValue(keyPath)) return v;
    auto it = m_extraValues.find(keyPath);
    return it == m_extraValues.end() ? nullptr : it->second;
}

// The layer's own properties come first, then values stored under unknown keys, then NSObject's
// lookup. A known property that reads as null, such as an empty name, also falls through to the
// later steps.
Strong<NSObject> CALayer::kvcValueForKey(const std::string& key) const {
    if (Strong<NSObject> v = animatableValue(key)) return v;
    auto it = m_extraValues.find(key);
    if (it != m_extraValues.end()) return it->second;
    try {
        return NSObject::kvcValueForKey(key);
    } catch (const NSException& e) {
        // Layers answer nil for keys they don't know instead of raising.
        if (e.name() != NSUndefinedKeyException) throw;
        return nullptr;
    }
}

// A key that neither the layer nor NSObject knows is kept in m_extraValues, so a layer can carry
// arbitrary values. copyStateTo copies them, which makes them readable on presentation copies too.
void CALayer::kvcSetValueForKey(NSObject* value, const std::string& key) {
    if (setAnimatableValue(key, value)) return;
    try {
        NSObject::kvcSetValueForKey(value, key);
    } catch (const NSException& e) {
        if (e.name() != NSUndefinedKeyException) throw;
        // Setting nil removes the entry, so a later read of the key finds nothing stored.
        if (value) m_extraValues[key] = value;
        else m_extraValues.erase(key);
    }
}
