#pragma once
// UIControl: target/action per control event, the control states, touch
// tracking, and the test calls that drive a control as a finger would.
//
// Targets are held weakly (a target that is gone is skipped and dropped); a
// class object may be a target, its class methods being the actions. A nil
// target means "the first object up the responder chain from the control
// that responds to the action". An action is sent with as many arguments as
// its selector has colons: none, the sender, or the sender and the event.
// Adding the same target and action again adds events to that entry, so
// entries keep the order of their first registration, which is the order
// in which sendActionsForControlEvents: sends them.
//
// Touches arrive through touchesBegan/Moved/Ended/Cancelled:withEvent:
// (the touches argument may be one touch, an NSArray of touches, or a set
// answering anyObject; a touch answers locationInView:). The control tracks
// them as UIKit does: TouchDown on the first touch (highlighted), drag
// events while it moves (inside = within 70 points of the bounds),
// TouchUpInside or TouchUpOutside when it ends, TouchCancel when cancelled,
// with begin/continue/endTrackingWithTouch:withEvent: around them.
//
// Sent through the runtime (hooks and subclasses replace them):
// addTarget:action:forControlEvents:, removeTarget:action:forControlEvents:,
// sendAction:to:forEvent:, sendActionsForControlEvents:, setEnabled:,
// isEnabled, setSelected:, isSelected, setHighlighted:, isHighlighted,
// state, the tracking calls and the touch calls.

#include "platform/foundation/NSArray.h"
#include "platform/uikit/UIView.h"

#include <cmath>
#include <string>
#include <vector>

using UIControlEvents = NSUInteger;
inline constexpr UIControlEvents UIControlEventTouchDown = 1 << 0;
inline constexpr UIControlEvents UIControlEventTouchDownRepeat = 1 << 1;
inline constexpr UIControlEvents UIControlEventTouchDragInside = 1 << 2;
inline constexpr UIControlEvents UIControlEventTouchDragOutside = 1 << 3;
inline constexpr UIControlEvents UIControlEventTouchDragEnter = 1 << 4;
inline constexpr UIControlEvents UIControlEventTouchDragExit = 1 << 5;
inline constexpr UIControlEvents UIControlEventTouchUpInside = 1 << 6;
inline constexpr UIControlEvents UIControlEventTouchUpOutside = 1 << 7;
inline constexpr UIControlEvents UIControlEventTouchCancel = 1 << 8;
inline constexpr UIControlEvents UIControlEventValueChanged = 1 << 12;
inline constexpr UIControlEvents UIControlEventPrimaryActionTriggered = 1 << 13;
inline constexpr UIControlEvents UIControlEventMenuActionTriggered = 1 << 14;
inline constexpr UIControlEvents UIControlEventEditingDidBegin = 1 << 16;
inline constexpr UIControlEvents UIControlEventEditingChanged = 1 << 17;
inline constexpr UIControlEvents UIControlEventEditingDidEnd = 1 << 18;
inline constexpr UIControlEvents UIControlEventEditingDidEndOnExit = 1 << 19;
inline constexpr UIControlEvents UIControlEventAllTouchEvents = 0x00000FFF;
inline constexpr UIControlEvents UIControlEventAllEditingEvents = 0x000F0000;
inline constexpr UIControlEvents UIControlEventApplicationReserved = 0x0F000000;
inline constexpr UIControlEvents UIControlEventSystemReserved = 0xF0000000;
inline constexpr UIControlEvents UIControlEventAllEvents = 0xFFFFFFFF;

using UIControlState = NSUInteger;
inline constexpr UIControlState UIControlStateNormal = 0;
inline constexpr UIControlState UIControlStateHighlighted = 1 << 0;
inline constexpr UIControlState UIControlStateDisabled = 1 << 1;
inline constexpr UIControlState UIControlStateSelected = 1 << 2;
inline constexpr UIControlState UIControlStateFocused = 1 << 3;

enum UIControlContentHorizontalAlignment : NSInteger {
    UIControlContentHorizontalAlignmentCenter = 0,
    UIControlContentHorizontalAlignmentLeft = 1,
    UIControlContentHorizontalAlignmentRight = 2,
    UIControlContentHorizontalAlignmentFill = 3,
    UIControlContentHorizontalAlignmentLeading = 4,
    UIControlContentHorizontalAlignmentTrailing = 5,
};

enum UIControlContentVerticalAlignment : NSInteger {
    UIControlContentVerticalAlignmentCenter = 0,
    UIControlContentVerticalAlignmentTop = 1,
    UIControlContentVerticalAlignmentBottom = 2,
    UIControlContentVerticalAlignmentFill = 3,
};

/// Rounds a length up to the pixel grid of the main screen (scale 3), as
/// UIKit's text sizes are: 39.78 becomes 40, 20.23 becomes 20.333….
inline CGFloat LSCeilToScreenPixel(CGFloat v) { return std::ceil(v * 3 - 1e-7) / 3; }

/// The touch that the test calls deliver: a location in a view's space,
/// answering "locationInView:" (converted to any other view), "view",
/// "previousLocationInView:", "tapCount" and "phase".
class LSSimulatedTouch : public NSObject {
    OBJC_CLASS(LSSimulatedTouch)
public:
    LSSimulatedTouch() = default;
    static Strong<LSSimulatedTouch> make(UIView* view, CGPoint location);

    CGPoint locationInView(const UIView* view) const;
    CGPoint previousLocationInView(const UIView* view) const;
    /// Moves the touch (the previous location remembers where it was).
    void moveTo(CGPoint location);
    UIView* view() const { return m_view.borrow(); }
    /// UITouchPhaseBegan … UITouchPhaseEnded (0 … 3).
    void setPhase(NSInteger phase) { m_phase = phase; }

private:
    friend struct UIControlImpl;

    Weak<UIView> m_view;
    CGPoint m_location{};
    CGPoint m_previous{};
    NSInteger m_phase = 0;  // UITouchPhaseBegan … UITouchPhaseEnded (0 … 3)
    NSInteger m_tapCount = 1;
};

class UIControl : public UIView {
    OBJC_CLASS(UIControl)
public:
    UIControl() = default;

    // --- target and action
    void addTarget(NSObject* target, SEL action, UIControlEvents events) {
        objc::send<void>(this, SEL_("addTarget:action:forControlEvents:"), target, action, events);
    }
    /// A nil target matches every target, a null action every action.
    void removeTarget(NSObject* target, SEL action, UIControlEvents events) {
        objc::send<void>(this, SEL_("removeTarget:action:forControlEvents:"), target, action, events);
    }
    /// The distinct targets in registration order; a nil target shows as NSNull.
    Strong<NSArray> allTargets() const;
    UIControlEvents allControlEvents() const;
    /// Selector names (NSString) registered for the target and any of the
    /// events; nil when there are none. A nil target asks for the nil-target entries.
    Strong<NSArray> actionsForTarget(NSObject* target, UIControlEvents event) const;
    void sendActionsForControlEvents(UIControlEvents events) {
        objc::send<void>(this, SEL_("sendActionsForControlEvents:"), events);
    }
    void sendAction(SEL action, NSObject* target, NSObject* event) {
        objc::send<void>(this, SEL_("sendAction:to:forEvent:"), action, target, event);
    }

    // --- state
    bool isEnabled() const { return objc::send<bool>(this, SEL_("isEnabled")); }
    void setEnabled(bool e) { objc::send<void>(this, SEL_("setEnabled:"), e); }
    bool isSelected() const { return objc::send<bool>(this, SEL_("isSelected")); }
    void setSelected(bool s) { objc::send<void>(this, SEL_("setSelected:"), s); }
    bool isHighlighted() const { return objc::send<bool>(this, SEL_("isHighlighted")); }
    void setHighlighted(bool h) { objc::send<void>(this, SEL_("setHighlighted:"), h); }
    /// Highlighted, disabled and selected bits of the flags above.
    UIControlState state() const { return objc::send<UIControlState>(this, SEL_("state")); }
    bool isTracking() const { return m_tracking; }
    bool isTouchInside() const { return m_touchInside; }
    UIControlContentHorizontalAlignment contentHorizontalAlignment() const { return m_horizontalAlignment; }
    void setContentHorizontalAlignment(UIControlContentHorizontalAlignment a) { m_horizontalAlignment = a; setNeedsLayout(); }
    UIControlContentVerticalAlignment contentVerticalAlignment() const { return m_verticalAlignment; }
    void setContentVerticalAlignment(UIControlContentVerticalAlignment a) { m_verticalAlignment = a; setNeedsLayout(); }
    /// Leading and trailing resolved for left-to-right text.
    UIControlContentHorizontalAlignment effectiveContentHorizontalAlignment() const;

    // --- tracking (override points)
    bool beginTracking(NSObject* touch, NSObject* event) {
        return objc::send<bool>(this, SEL_("beginTrackingWithTouch:withEvent:"), touch, event);
    }
    bool continueTracking(NSObject* touch, NSObject* event) {
        return objc::send<bool>(this, SEL_("continueTrackingWithTouch:withEvent:"), touch, event);
    }
    void endTracking(NSObject* touch, NSObject* event) {
        objc::send<void>(this, SEL_("endTrackingWithTouch:withEvent:"), touch, event);
    }
    void cancelTracking(NSObject* event) { objc::send<void>(this, SEL_("cancelTrackingWithEvent:"), event); }

    // --- test calls
    /// A finger down and up at the centre of the bounds through the touch
    /// calls: TouchDown, then what the control does on a touch up inside
    /// (TouchUpInside; buttons add PrimaryActionTriggered, switches toggle
    /// first and send ValueChanged). Disabled, hidden or non-interactive
    /// controls ignore it, as they would a real finger.
    void simulateTap();
    /// A finger down at the first point (in the control's space), moved
    /// through the others and lifted at the last one.
    void simulateTouchPath(const std::vector<CGPoint>& points);
    /// Whether a real finger could reach the control now.
    bool acceptsSimulatedTouches() const;

    struct TargetAction {
        Weak<NSObject> target;
        NSObject* classTarget = nullptr;  // class objects live for ever
        bool nilTarget = false;
        SEL action = nullptr;
        UIControlEvents events = 0;
        NSObject* liveTarget() const;
    };
    const std::vector<TargetAction>& targetActions() const { return m_targets; }

    /// What a touch that ends inside does; the base sends TouchUpInside.
    virtual void touchUpInside(NSObject* event);
    /// Called after enabled, selected or highlighted changed.
    virtual void controlStateDidChange() {}

protected:
    friend struct UIControlImpl;

    std::vector<TargetAction> m_targets;
    bool m_enabled = true;
    bool m_selected = false;
    bool m_highlighted = false;
    bool m_tracking = false;
    bool m_touchInside = false;
    UIControlContentHorizontalAlignment m_horizontalAlignment = UIControlContentHorizontalAlignmentCenter;
    UIControlContentVerticalAlignment m_verticalAlignment = UIControlContentVerticalAlignmentCenter;

    /// Sends one control event with an event object (what the touch calls use).
    void sendActionsForEvents(UIControlEvents events, NSObject* event);
};

/// The first touch of a touches argument (see above), or null.
NSObject* LSFirstTouch(NSObject* touches);
/// A touch's location in `view` ("locationInView:"), or the bounds centre.
CGPoint LSTouchLocation(NSObject* touch, UIView* view);

/// Fills a rounded rectangle of the current drawing in `color` (resolved
/// against the current trait collection); nil colours fill nothing.
void LSFillRoundedRect(const CGContextRef& ctx, const CGRect& rect, CGFloat radius, Arg<UIColor> color);
/// The common set-up of views that draw themselves: redraw on resize, at the screen scale.
void LSPrepareDrawingView(UIView* view);
