#pragma once
// Gesture recognizers: tap, long press, pan, pinch, swipe and screen-edge pan.
//
// There are no real touches: a test (or a model that stands for the user)
// fires a recognizer with a location and a sequence of states. Locations are
// in the coordinates of the recognizer's view. Firing follows UIKit's rules:
// - a disabled recognizer, or one without a view, does nothing;
// - before it begins (for a discrete recognizer: before it is recognized)
//   the delegate is asked "gestureRecognizer:shouldReceiveTouch:" and
//   "gestureRecognizerShouldBegin:"; NO makes it fail without actions;
// - it fails as well when another recognizer on its view or on one of the
//   view's ancestors is in progress (began or changed) and neither delegate
//   answers YES to "gestureRecognizer:shouldRecognizeSimultaneouslyWith
//   GestureRecognizer:", or when a recognizer it must wait for
//   (requireGestureRecognizerToFail:) is in progress;
// - every state change after that sends each target its action through the
//   runtime, with the recognizer as argument when the selector takes one.
// A recognizer keeps its last state (ended, cancelled, failed) until it is
// fired again; the next firing starts from possible.
//
// Delegate selectors are sent only when the delegate responds to them, with
// the signatures "B@:@" and "B@:@@".

#include "platform/foundation/NSArray.h"
#include "platform/objc/Runtime.h"
#include "platform/uikit/UIGeometry.h"

#include <initializer_list>
#include <vector>

class UIView;

enum UIGestureRecognizerState : NSInteger {
    UIGestureRecognizerStatePossible = 0,
    UIGestureRecognizerStateBegan = 1,
    UIGestureRecognizerStateChanged = 2,
    UIGestureRecognizerStateEnded = 3,
    UIGestureRecognizerStateCancelled = 4,
    UIGestureRecognizerStateFailed = 5,
    UIGestureRecognizerStateRecognized = UIGestureRecognizerStateEnded,
};

class UIGestureRecognizer : public NSObject {
    OBJC_CLASS(UIGestureRecognizer)
public:
    UIGestureRecognizer() = default;

    /// A new recognizer of class T sent "initWithTarget:action:".
    template <class T = UIGestureRecognizer>
    static Strong<T> create(id target, SEL action) {
        auto g = objc::make<T>();
        static_cast<UIGestureRecognizer*>(g.get())->initWithTarget(target, action);
        return g;
    }
    /// "initWithTarget:action:" on an allocated recognizer (nil target: none).
    void initWithTarget(id target, SEL action) { objc::send<void>(this, SEL_("initWithTarget:action:"), target, action); }

    void addTarget(id target, SEL action) { objc::send<void>(this, SEL_("addTarget:action:"), target, action); }
    /// Nil target: every target; null action: every action of the target.
    void removeTarget(id target, SEL action) { objc::send<void>(this, SEL_("removeTarget:action:"), target, action); }

    UIGestureRecognizerState state() const { return objc::send<UIGestureRecognizerState>(this, SEL_("state")); }
    void setState(UIGestureRecognizerState s) { objc::send<void>(this, SEL_("setState:"), s); }
    bool isEnabled() const { return objc::send<bool>(this, SEL_("isEnabled")); }
    /// Disabling a recognizer in progress cancels it.
    void setEnabled(bool enabled) { objc::send<void>(this, SEL_("setEnabled:"), enabled); }
    UIView* view() const { return objc::send<UIView*>(this, SEL_("view")); }
    NSObject* delegate() const { return objc::send<NSObject*>(this, SEL_("delegate")); }
    /// Held weakly.
    void setDelegate(NSObject* delegate) { objc::send<void>(this, SEL_("setDelegate:"), delegate); }
    bool cancelsTouchesInView() const { return m_cancelsTouchesInView; }
    void setCancelsTouchesInView(bool v) { m_cancelsTouchesInView = v; }
    bool delaysTouchesBegan() const { return m_delaysTouchesBegan; }
    void setDelaysTouchesBegan(bool v) { m_delaysTouchesBegan = v; }
    bool delaysTouchesEnded() const { return m_delaysTouchesEnded; }
    void setDelaysTouchesEnded(bool v) { m_delaysTouchesEnded = v; }
    void requireGestureRecognizerToFail(UIGestureRecognizer* other) {
        objc::send<void>(this, SEL_("requireGestureRecognizerToFail:"), other);
    }
    /// The touch location in `view`'s coordinates (nil: the window's).
    CGPoint locationInView(UIView* view) const { return objc::send<CGPoint>(this, SEL_("locationInView:"), view); }
    NSUInteger numberOfTouches() const { return objc::send<NSUInteger>(this, SEL_("numberOfTouches")); }
    Strong<NSString> name() const { return m_name; }
    void setName(NSString* name) { m_name = name; }

    // --- firing (tests and models)
    /// Asks the delegate and the other recognizers; on success the state is
    /// Began and the actions are sent. Answers whether it began.
    bool simulateBegin(CGPoint location);
    /// Changed, with actions; ignored unless began or changed.
    void simulateChange(CGPoint location);
    /// Ended, with actions; ignored unless began or changed.
    void simulateEnd(CGPoint location);
    void simulateEnd() { simulateEnd(m_location); }
    /// Cancelled, with actions; ignored unless began or changed.
    void simulateCancel();
    /// A continuous gesture through a list of states, one location each (the
    /// last location repeats when there are fewer). Answers whether it began.
    bool simulate(std::initializer_list<UIGestureRecognizerState> states, std::vector<CGPoint> locations);
    /// A discrete gesture recognized at once: asks as simulateBegin does,
    /// then Ended (Recognized) with actions. Answers whether it was recognized.
    bool simulateRecognized(CGPoint location);

    /// Whether it is in progress (began or changed).
    bool inProgress() const;
    /// The recognizers it waits for.
    const std::vector<Weak<UIGestureRecognizer>>& failureRequirements() const { return m_requiredToFail; }

    // State; read through the accessors above.
    struct Target {
        Weak<NSObject> target;
        SEL action;
    };
protected:
    friend struct UIGestureRecognizerImpl;

    std::vector<Target> m_targets;
    Weak<NSObject> m_delegate;
    Weak<UIView> m_view;
    UIGestureRecognizerState m_state = UIGestureRecognizerStatePossible;
    CGPoint m_location{};
    NSUInteger m_touches = 0;
    bool m_enabled = true;
    bool m_cancelsTouchesInView = true;
    bool m_delaysTouchesBegan = false;
    bool m_delaysTouchesEnded = true;
    std::vector<Weak<UIGestureRecognizer>> m_requiredToFail;
    Strong<NSString> m_name;

protected:
    /// Sets the state and sends the actions.
    void transition(UIGestureRecognizerState state);
    /// The delegate and conflict checks before beginning.
    bool mayBegin();
    /// Resets for a new simulated touch and asks whether it may begin; on a
    /// refusal the recognizer fails.
    bool startFiring(CGPoint location);
    /// Subclass hook: the location moved (for pan translation and velocity).
    virtual void didMoveTo(CGPoint) {}
    /// Subclass hook: a new firing starts.
    virtual void resetForFiring() {}
};

/// Sends "gestureRecognizer:shouldRecognizeSimultaneouslyWithGestureRecognizer:"
/// to both delegates; YES when either answers YES.
bool LSGestureRecognizersMayRecognizeSimultaneously(UIGestureRecognizer* a, UIGestureRecognizer* b);

class UITapGestureRecognizer : public UIGestureRecognizer {
    OBJC_CLASS(UITapGestureRecognizer)
public:
    UITapGestureRecognizer() = default;
    static Strong<UITapGestureRecognizer> initWithTarget(id target, SEL action) {
        return create<UITapGestureRecognizer>(target, action);
    }
    NSUInteger numberOfTapsRequired() const { return m_tapsRequired; }
    void setNumberOfTapsRequired(NSUInteger n) { m_tapsRequired = n; }
    NSUInteger numberOfTouchesRequired() const { return m_touchesRequired; }
    void setNumberOfTouchesRequired(NSUInteger n) { m_touchesRequired = n; }

    /// `taps` taps at `location` (0: the required number). Recognized only
    /// when that is the required number.
    bool simulateTap(CGPoint location, NSUInteger taps = 0);

private:
    NSUInteger m_tapsRequired = 1;
    NSUInteger m_touchesRequired = 1;
};

class UILongPressGestureRecognizer : public UIGestureRecognizer {
    OBJC_CLASS(UILongPressGestureRecognizer)
public:
    UILongPressGestureRecognizer() = default;
    static Strong<UILongPressGestureRecognizer> initWithTarget(id target, SEL action) {
        return create<UILongPressGestureRecognizer>(target, action);
    }
    double minimumPressDuration() const { return m_minimumPressDuration; }
    void setMinimumPressDuration(double d) { m_minimumPressDuration = d; }
    CGFloat allowableMovement() const { return m_allowableMovement; }
    void setAllowableMovement(CGFloat m) { m_allowableMovement = m; }

    /// A press held `duration` seconds at `location`: began, then ended, when
    /// the duration reaches the minimum; otherwise it fails. Answers whether
    /// it began.
    bool simulatePress(CGPoint location, double duration);
    /// A held press that moves through `locations` (began at the first,
    /// changed at the others, ended at the last). Moving farther than the
    /// allowable movement before beginning is not modelled: the press has
    /// begun by then.
    bool simulatePressAndDrag(std::vector<CGPoint> locations);

private:
    double m_minimumPressDuration = 0.5;
    CGFloat m_allowableMovement = 10;
};

class UIPanGestureRecognizer : public UIGestureRecognizer {
    OBJC_CLASS(UIPanGestureRecognizer)
public:
    UIPanGestureRecognizer() = default;
    static Strong<UIPanGestureRecognizer> initWithTarget(id target, SEL action) {
        return create<UIPanGestureRecognizer>(target, action);
    }

    /// In the coordinates of `view` (translations are not rotated or scaled
    /// here: the view's coordinate directions are assumed to be the window's).
    CGPoint translationInView(UIView* view) const {
        return objc::send<CGPoint>(this, SEL_("translationInView:"), view);
    }
    void setTranslation(CGPoint translation, UIView* view) {
        objc::send<void>(this, SEL_("setTranslation:inView:"), translation, view);
    }
    /// Points per second.
    CGPoint velocityInView(UIView* view) const { return objc::send<CGPoint>(this, SEL_("velocityInView:"), view); }
    NSUInteger minimumNumberOfTouches() const { return m_minimumTouches; }
    void setMinimumNumberOfTouches(NSUInteger n) { m_minimumTouches = n; }
    NSUInteger maximumNumberOfTouches() const { return m_maximumTouches; }
    void setMaximumNumberOfTouches(NSUInteger n) { m_maximumTouches = n; }

    /// A drag from `start` through finger offsets `translations` (cumulative,
    /// from `start`): began at the first, changed at the others, then ended
    /// unless `end` is false. The velocity is `velocity` when given, else the
    /// last step's offset at 60 steps per second. Answers whether it began.
    bool simulatePan(CGPoint start, std::vector<CGPoint> translations, bool end = true,
                     const CGPoint* velocity = nullptr);
    /// Continues a pan in progress to the finger offset `translation`.
    void simulatePanTo(CGPoint translation);
    /// The velocity that the next states report.
    void setSimulatedVelocity(CGPoint v) { m_velocity = v; m_velocitySet = true; }

private:
    friend struct UIPanGestureRecognizerImpl;

    CGPoint m_start{};
    CGPoint m_offset{};       // finger offset from the start
    CGPoint m_offsetBase{};   // offset at which the translation reads zero
    CGPoint m_lastStep{};
    CGPoint m_velocity{};
    bool m_velocitySet = false;
    NSUInteger m_minimumTouches = 1;
    NSUInteger m_maximumTouches = ~NSUInteger{0};

protected:
    void didMoveTo(CGPoint location) override;
    void resetForFiring() override;
};


class UIScreenEdgePanGestureRecognizer : public UIPanGestureRecognizer {
    OBJC_CLASS(UIScreenEdgePanGestureRecognizer)
public:
    UIScreenEdgePanGestureRecognizer() = default;
    static Strong<UIScreenEdgePanGestureRecognizer> initWithTarget(id target, SEL action) {
        return create<UIScreenEdgePanGestureRecognizer>(target, action);
    }
    UIRectEdge edges() const { return m_edges; }
    void setEdges(UIRectEdge e) { m_edges = e; }

private:
    UIRectEdge m_edges = UIRectEdgeNone;
};

class UIPinchGestureRecognizer : public UIGestureRecognizer {
    OBJC_CLASS(UIPinchGestureRecognizer)
public:
    UIPinchGestureRecognizer() = default;
    static Strong<UIPinchGestureRecognizer> initWithTarget(id target, SEL action) {
        return create<UIPinchGestureRecognizer>(target, action);
    }
    CGFloat scale() const { return m_scale; }
    /// The scale may be reset (usually to 1) from an action, as with UIKit.
    void setScale(CGFloat s) { m_scale = s; }
    /// Scale factor per second.
    CGFloat velocity() const { return m_velocity; }

    /// A pinch at `location` through `scales`: began at the first, changed at
    /// the others, ended. Each scale is relative to the pinch's start (as the
    /// fingers measure it), so a reset from an action is honoured.
    bool simulatePinch(CGPoint location, std::vector<CGFloat> scales);

private:
    CGFloat m_scale = 1;
    CGFloat m_velocity = 0;
};

enum UISwipeGestureRecognizerDirection : NSUInteger {
    UISwipeGestureRecognizerDirectionRight = 1 << 0,
    UISwipeGestureRecognizerDirectionLeft = 1 << 1,
    UISwipeGestureRecognizerDirectionUp = 1 << 2,
    UISwipeGestureRecognizerDirectionDown = 1 << 3,
};

class UISwipeGestureRecognizer : public UIGestureRecognizer {
    OBJC_CLASS(UISwipeGestureRecognizer)
public:
    UISwipeGestureRecognizer() = default;
    static Strong<UISwipeGestureRecognizer> initWithTarget(id target, SEL action) {
        return create<UISwipeGestureRecognizer>(target, action);
    }
    UISwipeGestureRecognizerDirection direction() const { return m_direction; }
    void setDirection(UISwipeGestureRecognizerDirection d) { m_direction = d; }
    NSUInteger numberOfTouchesRequired() const { return m_touchesRequired; }
    void setNumberOfTouchesRequired(NSUInteger n) { m_touchesRequired = n; }

    /// A swipe in `direction` starting at `location`; recognized only when
    /// the direction is one the recognizer accepts.
    bool simulateSwipe(CGPoint location, UISwipeGestureRecognizerDirection direction, NSUInteger touches = 1);

private:
    UISwipeGestureRecognizerDirection m_direction = UISwipeGestureRecognizerDirectionRight;
    NSUInteger m_touchesRequired = 1;
};
