/*
 * Runs animation blocks over a stack of open blocks and turns the property changes made inside
 * them into Core Animation objects. Each entry point pushes a block, calls the caller's closure
 * and pops the block again, also when the closure throws. While the closure runs,
 * LSViewAnimationRecordChange adds changes to the top block, and run() commits them to the layers
 * after the pop. Completions go through the main dispatch queue. The stack and the enabled flag
 * are shared without a lock, so use must stay on one thread, the main one in UIKit.
 */
#include "platform/uikit/UIViewAnimation.h"

#include "platform/foundation/Dispatch.h"

#include <cmath>
#include <vector>

namespace {

// One property of one layer, from the value before the block to the latest value set in it. The
// strong references keep the layer and both boxed values alive until commit() has used them.
struct Change {
    Strong<CALayer> layer;
    std::string key;
    Strong<NSObject> from;
    Strong<NSObject> to;
};

// Timing and recorded changes of one open block. The damping and velocity fields matter only when
// spring is set, and the changes list stays empty while disabled is set.
struct Block {
    double duration = 0;
    double delay = 0;
    UIViewAnimationOptions options = 0;
    bool spring = false;
    CGFloat damping = 1;
    CGFloat velocity = 0;
    bool disabled = false;  // performWithoutAnimation or a zero duration
    std::vector<Change> changes;
};

// Innermost block last. A nested push can reallocate the vector, so no reference to a block may be
// held across a call to a caller's closure.
std::vector<Block>& blocks() {
    static std::vector<Block> s_blocks;
    return s_blocks;
}

bool& enabledFlag() {
    static bool s_enabled = true;
    return s_enabled;
}

Strong<CAMediaTimingFunction> curveFor(UIViewAnimationOptions options) {
    // The curve is a four-bit number in bits 16 to 19. For example,
    // UIViewAnimationOptionCurveEaseOut is 2 << 16, so the shift gives 2, and flags in the low
    // bits such as Repeat do not disturb it. Zero and unlisted numbers fall to ease-in-ease-out.
    switch ((options >> 16) & 0xF) {
    case 1: return CAMediaTimingFunction::functionWithName(kCAMediaTimingFunctionEaseIn);
    case 2: return CAMediaTimingFunction::functionWithName(kCAMediaTimingFunctionEaseOut);
    case 3: return CAMediaTimingFunction::functionWithName(kCAMediaTimingFunctionLinear);
    default: return CAMediaTimingFunction::functionWithName(kCAMediaTimingFunctionEaseInEaseOut);
    }
}

// Builds one animation for each recorded change. It divides by the duration for springs, which
// holds because run() calls it only for blocks that are not disabled, and so have a duration above
// 0.
void commit(const Block& b) {
    for (const Change& c : b.changes) {
        Strong<CABasicAnimation> anim;
        if (b.spring) {
            Strong<CASpringAnimation> s = CASpringAnimation::animationWithKeyPath(c.key);
            // The damping ratio and duration map to a unit-mass spring that
            // settles in about the given time.
            double omega = 2 * M_PI / b.duration;
            s->setMass(1);
            // With mass 1, stiffness is omega squared and critical damping is 2 * omega, which the
            // ratio scales. For a duration of 0.5 and a ratio of 0.8, omega is about 12.57,
            // stiffness about 158 and damping about 20.1.
            s->setStiffness(omega * omega);
            s->setDamping(2 * b.damping * omega);
            s->setInitialVelocity(b.velocity);
            anim = s;
        } else {
            anim = CABasicAnimation::animationWithKeyPath(c.key);
            // Only the plain variant takes a curve from the options; a spring's motion comes from
            // its physical parameters.
            anim->setTimingFunction(curveFor(b.options));
        }
        anim->setFromValue(c.from.get());
        anim->setToValue(c.to.get());
        anim->setDuration(b.duration);
        if (b.delay > 0) {
            // The begin time is in the layer's own time space, so the current media time is
            // converted before the delay is added.
            anim->setBeginTime(c.layer->convertTimeFromLayer(CACurrentMediaTime(), nullptr) + b.delay);
            // The model already holds the new value, so without backwards fill the layer would
            // show the end state during the delay and then jump back to the start.
            anim->setFillMode(kCAFillModeBackwards);
        }
        if (b.options & UIViewAnimationOptionRepeat) anim->setRepeatCount(HUGE_VALF);
        if (b.options & UIViewAnimationOptionAutoreverse) anim->setAutoreverses(true);
        // The property name serves as animation key too, so a later animation of the same property
        // on this layer replaces this one rather than running beside it.
        c.layer->addAnimation(anim.get(), c.key);
    }
}

// Queues the completion instead of calling it inline, even with no time to wait. An empty
// completion queues nothing. Seconds become nanoseconds for dispatch_time: 0.25 turns into
// 250000000.
void scheduleCompletion(double after, UIViewAnimationCompletion completion) {
    if (!completion) return;
    if (after > 0) {
        dispatch_after(dispatch_time(DISPATCH_TIME_NOW, static_cast<int64_t>(after * NSEC_PER_SEC)),
                       dispatch_get_main_queue(), [completion] { completion(true); });
    } else {
        dispatch_async(dispatch_get_main_queue(), [completion] { completion(true); });
    }
}

// Shared body of the plain and spring variants. Whether the block records is settled before the
// closure runs, so calling setAnimationsEnabled inside the closure affects later blocks, not this
// one.
void run(Block b, const UIViewAnimations& animations, UIViewAnimationCompletion completion) {
    b.disabled = b.duration <= 0 || !enabledFlag();
    blocks().push_back(std::move(b));
    try {
        if (animations) animations();
    } catch (...) {
        // An entry left behind would keep collecting the changes of unrelated code, so the stack
        // is unwound before the exception goes on. The changes gathered so far are dropped, and no
        // completion is queued.
        blocks().pop_back();
        throw;
    }
    // Moved out and popped before commit(), so the enclosing block is on top again. A nested block
    // therefore commits before the one around it.
    Block done = std::move(blocks().back());
    blocks().pop_back();
    if (!done.disabled) commit(done);
    scheduleCompletion(done.disabled ? 0 : done.delay + done.duration, std::move(completion));
}

} // namespace

void LSViewAnimationRecordChange(UIView* view, const char* key, Strong<NSObject> from, Strong<NSObject> to) {
    if (blocks().empty() || blocks().back().disabled || !view) return;
    Block& b = blocks().back();
    CALayer* layer = view->layer();
    for (Change& c : b.changes) {
        // Repeated changes of one property merge: the first start value stays and the last end
        // value wins. Opacity set from 1 to 0.5 and then from 0.5 to 0 gives a single animation
        // from 1 to 0.
        if (c.layer.get() == layer && c.key == key) {
            c.to = std::move(to);
            return;
        }
    }
    b.changes.push_back({Strong<CALayer>(layer), key, std::move(from), std::move(to)});
}

namespace UIViewAnimation {

void animateWithDuration(double duration, const UIViewAnimations& animations) {
    animateWithDuration(duration, 0, 0, animations, nullptr);
}

void animateWithDuration(double duration, const UIViewAnimations& animations, UIViewAnimationCompletion completion) {
    animateWithDuration(duration, 0, 0, animations, std::move(completion));
}

void animateWithDuration(double duration, double delay, UIViewAnimationOptions options,
                         const UIViewAnimations& animations, UIViewAnimationCompletion completion) {
    // The spring flag keeps its default of false, so commit() builds a basic animation with the
    // curve from the options.
    Block b;
    b.duration = duration;
    b.delay = delay;
    b.options = options;
    run(std::move(b), animations, std::move(completion));
}

void animateWithDuration(double duration, double delay, CGFloat dampingRatio, CGFloat initialVelocity,
                         UIViewAnimationOptions options, const UIViewAnimations& animations,
                         UIViewAnimationCompletion completion) {
    Block b;
    b.duration = duration;
    b.delay = delay;
    b.options = options;
    b.spring = true;
    b.damping = dampingRatio;
    b.velocity = initialVelocity;
    run(std::move(b), animations, std::move(completion));
}

// Puts one fade on the view's layer before the closure changes its content. The options supply
// only the timing curve here; the fade type is fixed.
void transitionWithView(UIView* view, double duration, UIViewAnimationOptions options,
                        const UIViewAnimations& animations, UIViewAnimationCompletion completion) {
    if (view && duration > 0 && enabledFlag()) {
        Strong<CATransition> t = CATransition::animation();
        t->setType(kCATransitionFade);
        t->setDuration(duration);
        t->setTimingFunction(curveFor(options));
        view->layer()->addAnimation(t.get(), "transition");
    }
    // The block's own changes are not animated one by one: the transition covers them.
    Block b;
    b.duration = duration;
    b.options = options;
    // Disabling the block makes LSViewAnimationRecordChange return early, even when an enclosing
    // block is recording.
    b.disabled = true;
    blocks().push_back(std::move(b));
    try {
        if (animations) animations();
    } catch (...) {
        blocks().pop_back();
        throw;
    }
    blocks().pop_back();
    // The wait does not depend on the view: with a null view no fade is added, but the completion
    // still comes after the duration.
    scheduleCompletion(duration > 0 && enabledFlag() ? duration : 0, std::move(completion));
}

void performWithoutAnimation(const UIViewAnimations& actions) {
    Block b;
    // This block hides any enclosing one from the recorder, so direct changes in the closure reach
    // the model without animation. The enclosing block records again after the pop.
    b.disabled = true;
    blocks().push_back(std::move(b));
    try {
        if (actions) actions();
    } catch (...) {
        blocks().pop_back();
        throw;
    }
    blocks().pop_back();
}

// Looks at the innermost block, while areAnimationsEnabled() reports the global flag, which can be
// true outside any block.
bool areAnimationsEnabledNow() { return !blocks().empty() && !blocks().back().disabled; }
bool areAnimationsEnabled() { return enabledFlag(); }
void setAnimationsEnabled(bool enabled) { enabledFlag() = enabled; }

} // namespace UIViewAnimation

namespace {

// The class methods, for callers that send them by selector: blocks are
// Block<void()> and Block<void(bool)> objects.
UIViewAnimations animationsOf(NSObject* o) {
    // The closure owns the block object, so it stays valid for as long as a copy of the closure
    // exists.
    Strong<NSObject> b(o);
    return [b] { objc::callBlock<void()>(b.get()); };
}
UIViewAnimationCompletion completionOf(NSObject* o) {
    // A null block becomes an empty function, which scheduleCompletion() tests for and skips.
    if (!o) return nullptr;
    Strong<NSObject> b(o);
    return [b](bool finished) { objc::callBlock<void(bool)>(b.get(), finished); };
}
void Class_animate(NSObject*, SEL, double duration, NSObject* animations) {
    UIViewAnimation::animateWithDuration(duration, animationsOf(animations));
}
void Class_animateCompletion(NSObject*, SEL, double duration, NSObject* animations, NSObject* completion) {
    UIViewAnimation::animateWithDuration(duration, animationsOf(animations), completionOf(completion));
}
void Class_animateDelay(NSObject*, SEL, double duration, double delay, NSUInteger options, NSObject* animations,
                        NSObject* completion) {
    UIViewAnimation::animateWithDuration(duration, delay, options, animationsOf(animations), completionOf(completion));
}
void Class_animateSpring(NSObject*, SEL, double duration, double delay, double damping, double velocity,
                         NSUInteger options, NSObject* animations, NSObject* completion) {
    UIViewAnimation::animateWithDuration(duration, delay, damping, velocity, options, animationsOf(animations),
                                         completionOf(completion));
}
void Class_transition(NSObject*, SEL, UIView* view, double duration, NSUInteger options, NSObject* animations,
                      NSObject* completion) {
    UIViewAnimation::transitionWithView(view, duration, options, animationsOf(animations), completionOf(completion));
}
void Class_withoutAnimation(NSObject*, SEL, NSObject* actions) {
    UIViewAnimation::performWithoutAnimation(animationsOf(actions));
}

// Initialised for its side effect at static initialisation; the value is not read. Class methods
// live on the metaclass, which is what object_getClass returns for a class object. Each body's
// parameters must match the order in its selector, since a send by selector is not checked against
// them.
[[maybe_unused]] const bool kRegistered = [] {
    Class meta = objc::object_getClass(UIView::class_());
    objc::class_addMethod(meta, SEL_("animateWithDuration:animations:"), &Class_animate);
    objc::class_addMethod(meta, SEL_("animateWithDuration:animations:completion:"), &Class_animateCompletion);
    objc::class_addMethod(meta, SEL_("animateWithDuration:delay:options:animations:completion:"), &Class_animateDelay);
    objc::class_addMethod(meta,
                          SEL_("animateWithDuration:delay:usingSpringWithDamping:initialSpringVelocity:options:"
                               "animations:completion:"),
                          &Class_animateSpring);
    objc::class_addMethod(meta, SEL_("transitionWithView:duration:options:animations:completion:"), &Class_transition);
    objc::class_addMethod(meta, SEL_("performWithoutAnimation:"), &Class_withoutAnimation);
    return true;
}();

} // namespace
