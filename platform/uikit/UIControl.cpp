/*
 * Keeps a control's target-action entries and state flags, and turns touches into control events.
 * The touch handlers update tracking and highlight first, then call sendActionsForEvents(), which
 * picks the matching entries and passes them to sendAction(); an entry without a target is
 * resolved along the responder chain. simulateTap() and simulateTouchPath() feed the same handlers
 * with an LSSimulatedTouch, so simulated input takes the ordinary route. Actions can run any code,
 * so the handlers hold a strong reference to the control while they work. The last functions help
 * to read touches and to draw.
 */
#include "platform/uikit/UIControl.h"

#include "platform/foundation/NSString.h"
#include "platform/uikit/UIScreen.h"

#include <algorithm>

// Holds the functions that the two OBJC_CLASS_IMPL_WITH blocks register with the runtime. The
// setup functions are declared here and get their bodies there, which is why those bodies can name
// the functions without a prefix.
struct UIControlImpl {
    static void LSSimulatedTouch_setupClass(Class cls);
    static void UIControl_setupClass(Class cls);

/// How far outside its bounds a moving touch still counts as inside.
static constexpr CGFloat kTouchInsideSlop = 70;

// Counts the arguments a selector takes: "tap" gives 0, "tap:" gives 1 and "tap:forEvent:" gives
// 2.
static size_t colonCount(SEL sel) {
    const char* name = objc::sel_getName(sel);
    return name ? static_cast<size_t>(std::count(name, name + std::strlen(name), ':')) : 0;
}

// The class of a class object is a metaclass, while the class of an ordinary instance isn't. Null
// answers false.
static bool isClassObject(const NSObject* o) { return o && objc::class_isMetaClass(objc::object_getClass(o)); }

// ---- LSSimulatedTouch

static CGPoint Touch_locationInView(LSSimulatedTouch* self, SEL, UIView* view) { return self->locationInView(view); }
static CGPoint Touch_previousLocationInView(LSSimulatedTouch* self, SEL, UIView* view) { return self->previousLocationInView(view); }
static UIView* Touch_view(LSSimulatedTouch* self, SEL) { return self->view(); }
static NSInteger Touch_tapCount(LSSimulatedTouch* self, SEL) { return self->m_tapCount; }
static NSInteger Touch_phase(LSSimulatedTouch* self, SEL) { return self->m_phase; }

// ---- UIControl

static void Control_addTarget(UIControl* self, SEL, NSObject* target, SEL action, UIControlEvents events) {
    if (!action || events == 0) return;
    // Adding the same target and action again widens the existing entry, so one event doesn't call
    // the action twice. An entry whose target has died also has no live target, so a null `target`
    // is matched by the nilTarget flag and not by comparing pointers.
    for (UIControl::TargetAction& ta : self->m_targets) {
        NSObject* live = ta.liveTarget();
        bool same = target ? live == target : ta.nilTarget;
        if (same && ta.action == action) {
            ta.events |= events;
            return;
        }
    }
    UIControl::TargetAction ta;
    ta.action = action;
    ta.events = events;
    // One of the three forms is set: a nil target to be found when sending, a class object, or an
    // instance. The instance is held weakly, so a control doesn't keep its target alive.
    if (!target) ta.nilTarget = true;
    else if (isClassObject(target)) ta.classTarget = target;
    else ta.target = target;
    self->m_targets.push_back(std::move(ta));
}

// A null target or a null action matches any entry, so passing null for both clears the given
// events everywhere. Bits not named stay: an entry with events 0b11 keeps 0b10 when 0b01 is
// removed.
static void Control_removeTarget(UIControl* self, SEL, NSObject* target, SEL action, UIControlEvents events) {
    for (UIControl::TargetAction& ta : self->m_targets) {
        if (target && ta.liveTarget() != target) continue;
        if (action && ta.action != action) continue;
        ta.events &= ~events;
    }
    // Entries left without events go in a separate pass, because erasing inside the loop above
    // would invalidate its iterators.
    std::erase_if(self->m_targets, [](const UIControl::TargetAction& ta) { return ta.events == 0; });
}

static void Control_sendAction(UIControl* self, SEL, SEL action, NSObject* target, NSObject* event) {
    if (!action) return;
    NSObject* receiver = target;
    // With no target, the search starts at the control itself and goes up the responder chain to
    // the first object that implements the action. If there is none, the action is dropped
    // silently.
    if (!receiver) {
        for (UIResponder* r = self; r; r = r->nextResponder()) {
            if (objc::respondsToSelector(r, action)) {
                receiver = r;
                break;
            }
        }
    }
    if (!receiver) return;
    // The action may release the last other reference to its receiver, so one is held until the
    // call returns.
    Strong<NSObject> keep(receiver);
    NSObject* args[2] = {self, event};
    // The action gets as many arguments as its selector has colons, first the sender and then the
    // event. The cap keeps the span within the two-element array.
    size_t n = std::min<size_t>(colonCount(action), 2);
    objc::sendBoxed(receiver, action, std::span<NSObject* const>(args, n));
}

static void Control_sendActionsForControlEvents(UIControl* self, SEL, UIControlEvents events) {
    self->sendActionsForEvents(events, nullptr);
}

static bool Control_isEnabled(UIControl* self, SEL) { return self->m_enabled; }
static void Control_setEnabled(UIControl* self, SEL, bool enabled) {
    if (self->m_enabled == enabled) return;
    self->m_enabled = enabled;
    // Written directly and not through setHighlighted(), so that controlStateDidChange() runs
    // once, after both flags have their new values.
    if (!enabled) self->m_highlighted = false;
    self->controlStateDidChange();
}
static bool Control_isSelected(UIControl* self, SEL) { return self->m_selected; }
static void Control_setSelected(UIControl* self, SEL, bool selected) {
    if (self->m_selected == selected) return;
    self->m_selected = selected;
    self->controlStateDidChange();
}
static bool Control_isHighlighted(UIControl* self, SEL) { return self->m_highlighted; }
static void Control_setHighlighted(UIControl* self, SEL, bool highlighted) {
    if (self->m_highlighted == highlighted) return;
    self->m_highlighted = highlighted;
    self->controlStateDidChange();
}
// The flags combine, so a control that is selected and disabled answers both bits. Normal is the
// value left when none of the three applies.
static UIControlState Control_state(UIControl* self, SEL) {
    UIControlState s = UIControlStateNormal;
    if (self->isHighlighted()) s |= UIControlStateHighlighted;
    if (!self->isEnabled()) s |= UIControlStateDisabled;
    if (self->isSelected()) s |= UIControlStateSelected;
    return s;
}

// Default tracking hooks for controls that don't supply their own. Answering true from the first
// two keeps m_tracking set, so the later hooks are called as well.
static bool Control_beginTracking(UIControl*, SEL, NSObject*, NSObject*) { return true; }
static bool Control_continueTracking(UIControl*, SEL, NSObject*, NSObject*) { return true; }
static void Control_endTracking(UIControl*, SEL, NSObject*, NSObject*) {}
static void Control_cancelTracking(UIControl*, SEL, NSObject*) {}

static bool insideWithSlop(UIControl* self, CGPoint p) {
    // A negative inset enlarges the rectangle: bounds of 100 by 40 at the origin accept x from -70
    // to 170 and y from -70 to 110.
    return CGRectContainsPoint(CGRectInset(self->bounds(), -kTouchInsideSlop, -kTouchInsideSlop), p);
}

static void Control_touchesBegan(UIControl* self, SEL, NSObject* touches, NSObject* event) {
    NSObject* touch = LSFirstTouch(touches);
    if (!touch || !self->isEnabled()) return;
    Strong<UIControl> keep(self);
    self->m_touchInside = true;
    // A false answer only turns off the later tracking hooks; highlighting and control events go
    // on. The flags are set before the action is sent, so its code sees the control already
    // highlighted.
    self->m_tracking = self->beginTracking(touch, event);
    self->setHighlighted(true);
    self->sendActionsForEvents(UIControlEventTouchDown, event);
}

static void Control_touchesMoved(UIControl* self, SEL, NSObject* touches, NSObject* event) {
    NSObject* touch = LSFirstTouch(touches);
    if (!touch || !self->isEnabled()) return;
    Strong<UIControl> keep(self);
    // The old value has to be read before it is overwritten below, as the enter and exit events
    // depend on the difference.
    bool wasInside = self->m_touchInside;
    bool inside = insideWithSlop(self, LSTouchLocation(touch, self));
    self->m_touchInside = inside;
    if (self->m_tracking) self->m_tracking = self->continueTracking(touch, event);
    self->setHighlighted(inside);
    UIControlEvents events = inside ? UIControlEventTouchDragInside : UIControlEventTouchDragOutside;
    // Crossing the edge adds to the drag event and doesn't replace it: leaving sends drag-outside
    // and drag-exit in one mask. An entry registered for both is therefore called once.
    if (inside != wasInside) events |= inside ? UIControlEventTouchDragEnter : UIControlEventTouchDragExit;
    self->sendActionsForEvents(events, event);
}

static void Control_touchesEnded(UIControl* self, SEL, NSObject* touches, NSObject* event) {
    NSObject* touch = LSFirstTouch(touches);
    if (!touch) return;
    Strong<UIControl> keep(self);
    bool inside = insideWithSlop(self, LSTouchLocation(touch, self));
    self->m_touchInside = inside;
    if (self->m_tracking) self->endTracking(touch, event);
    self->m_tracking = false;
    self->setHighlighted(false);
    // Checked only after tracking and highlight are reset, so a control that was disabled during
    // the touch still ends it but sends no action.
    if (!self->isEnabled()) return;
    if (inside) self->touchUpInside(event);
    else self->sendActionsForEvents(UIControlEventTouchUpOutside, event);
    // Cleared after the actions have run, so they can still see whether the touch ended inside.
    self->m_touchInside = false;
}

// Needs neither a touch nor an enabled control, so the flags are reset and the cancel event is
// sent even if the control was disabled in the meantime.
static void Control_touchesCancelled(UIControl* self, SEL, NSObject*, NSObject* event) {
    Strong<UIControl> keep(self);
    if (self->m_tracking) self->cancelTracking(event);
    self->m_tracking = false;
    self->m_touchInside = false;
    self->setHighlighted(false);
    self->sendActionsForEvents(UIControlEventTouchCancel, event);
}

};

OBJC_CLASS_IMPL_WITH(LSSimulatedTouch, NSObject, UIControlImpl) {
    // LSTouchLocation() looks for this selector; because the simulated touch answers it, handlers
    // get its real position and not the fallback centre.
    objc::class_addMethod(cls, SEL_("locationInView:"), &Touch_locationInView);
    objc::class_addMethod(cls, SEL_("previousLocationInView:"), &Touch_previousLocationInView);
    objc::class_addMethod(cls, SEL_("view"), &Touch_view);
    objc::class_addMethod(cls, SEL_("tapCount"), &Touch_tapCount);
    objc::class_addMethod(cls, SEL_("phase"), &Touch_phase);
}

// The location is in the coordinates of `view`, which is the space later conversions start from.
// Both positions begin equal, so before the first move the touch shows no movement.
Strong<LSSimulatedTouch> LSSimulatedTouch::make(UIView* view, CGPoint location) {
    auto t = objc::make<LSSimulatedTouch>();
    t->m_view = view;
    t->m_location = t->m_previous = location;
    return t;
}

// The view is held weakly. If it is gone there is nothing to convert from, and the stored point is
// answered unchanged.
CGPoint LSSimulatedTouch::locationInView(const UIView* view) const {
    Strong<UIView> own = m_view.lock();
    if (!own || own.get() == view) return m_location;
    if (!view) return own->convertPointToView(m_location, nullptr);
    return own->convertPointToView(m_location, view);
}

CGPoint LSSimulatedTouch::previousLocationInView(const UIView* view) const {
    Strong<UIView> own = m_view.lock();
    if (!own || own.get() == view) return m_previous;
    return own->convertPointToView(m_previous, view);
}

void LSSimulatedTouch::moveTo(CGPoint location) {
    // The order matters: the old position must be saved before it is replaced.
    m_previous = m_location;
    m_location = location;
}

OBJC_CLASS_IMPL_WITH(UIControl, UIView, UIControlImpl) {
    objc::class_addMethod(cls, SEL_("addTarget:action:forControlEvents:"), &Control_addTarget);
    objc::class_addMethod(cls, SEL_("removeTarget:action:forControlEvents:"), &Control_removeTarget);
    objc::class_addMethod(cls, SEL_("sendAction:to:forEvent:"), &Control_sendAction);
    objc::class_addMethod(cls, SEL_("sendActionsForControlEvents:"), &Control_sendActionsForControlEvents);
    objc::class_addMethod(cls, SEL_("isEnabled"), &Control_isEnabled);
    objc::class_addMethod(cls, SEL_("setEnabled:"), &Control_setEnabled);
    objc::class_addMethod(cls, SEL_("isSelected"), &Control_isSelected);
    objc::class_addMethod(cls, SEL_("setSelected:"), &Control_setSelected);
    objc::class_addMethod(cls, SEL_("isHighlighted"), &Control_isHighlighted);
    objc::class_addMethod(cls, SEL_("setHighlighted:"), &Control_setHighlighted);
    objc::class_addMethod(cls, SEL_("state"), &Control_state);
    objc::class_addMethod(cls, SEL_("beginTrackingWithTouch:withEvent:"), &Control_beginTracking);
    objc::class_addMethod(cls, SEL_("continueTrackingWithTouch:withEvent:"), &Control_continueTracking);
    objc::class_addMethod(cls, SEL_("endTrackingWithTouch:withEvent:"), &Control_endTracking);
    objc::class_addMethod(cls, SEL_("cancelTrackingWithEvent:"), &Control_cancelTracking);
    objc::class_addMethod(cls, SEL_("touchesBegan:withEvent:"), &Control_touchesBegan);
    objc::class_addMethod(cls, SEL_("touchesMoved:withEvent:"), &Control_touchesMoved);
    objc::class_addMethod(cls, SEL_("touchesEnded:withEvent:"), &Control_touchesEnded);
    objc::class_addMethod(cls, SEL_("touchesCancelled:withEvent:"), &Control_touchesCancelled);
}

// Answers null both for an entry made without a target and for one whose target has died. A caller
// that must tell them apart tests nilTarget, as Control_addTarget() and allTargets() do.
NSObject* UIControl::TargetAction::liveTarget() const {
    if (classTarget) return classTarget;
    if (nilTarget) return nullptr;
    // The control's own call chain keeps whatever it sends to alive; here a
    // borrowed pointer is enough to compare and send.
    return target.borrow();
}

// Works in two steps: it collects the matching entries with strong references, then sends. A
// target thus stays alive until the round is over, and an entry removed by an earlier action of
// the round is still sent. An entry is sent once even if several of its events are in the mask.
void UIControl::sendActionsForEvents(UIControlEvents events, NSObject* event) {
    Strong<UIControl> keep(this);
    // Actions may add or remove targets; send to the entries as they were.
    std::vector<std::pair<Strong<NSObject>, SEL>> toSend;
    bool dead = false;
    for (const TargetAction& ta : m_targets) {
        if (!(ta.events & events)) continue;
        Strong<NSObject> t;
        if (ta.classTarget) t = ta.classTarget;
        else if (!ta.nilTarget) {
            t = ta.target.lock();
            if (!t) {
                dead = true;
                continue;
            }
        }
        // For an entry without a target, `t` is still null here; the receiver is looked up only
        // when the action is sent.
        toSend.emplace_back(std::move(t), ta.action);
    }
    if (dead) {
        // Dead entries are dropped after the loop over m_targets and before any action runs, so
        // neither iteration is disturbed. Entries without a target also lack a live object, hence
        // the nilTarget test.
        std::erase_if(m_targets, [](const TargetAction& ta) {
            return !ta.classTarget && !ta.nilTarget && !ta.target.lock();
        });
    }
    for (auto& [target, action] : toSend) sendAction(action, target.get(), event);
}

// A target registered for several actions appears once, compared by identity. NSNull stands for
// entries without a target, and dead targets are left out.
Strong<NSArray> UIControl::allTargets() const {
    NSArray::Storage out;
    auto add = [&](NSObject* o) {
        for (const auto& e : out)
            if (e.get() == o) return;
        out.emplace_back(o);
    };
    for (const TargetAction& ta : m_targets) {
        if (ta.nilTarget) add(NSNull::null());
        else if (NSObject* t = ta.liveTarget()) add(t);
    }
    return NSArray::arrayWithVector(std::move(out));
}

UIControlEvents UIControl::allControlEvents() const {
    UIControlEvents all = 0;
    for (const TargetAction& ta : m_targets) all |= ta.events;
    return all;
}

// A null target lists just the entries made without one, unlike removal, where null matches any
// entry. No match answers null and not an empty array.
Strong<NSArray> UIControl::actionsForTarget(NSObject* target, UIControlEvents event) const {
    NSArray::Storage out;
    for (const TargetAction& ta : m_targets) {
        if (!(ta.events & event)) continue;
        bool match = target ? ta.liveTarget() == target : ta.nilTarget;
        if (match) out.push_back(NSStr(objc::sel_getName(ta.action)));
    }
    if (out.empty()) return nullptr;
    return NSArray::arrayWithVector(std::move(out));
}

// Maps leading to left and trailing to right, as in a left-to-right layout; other values pass
// through.
UIControlContentHorizontalAlignment UIControl::effectiveContentHorizontalAlignment() const {
    switch (m_horizontalAlignment) {
    case UIControlContentHorizontalAlignmentLeading: return UIControlContentHorizontalAlignmentLeft;
    case UIControlContentHorizontalAlignmentTrailing: return UIControlContentHorizontalAlignmentRight;
    default: return m_horizontalAlignment;
    }
}

void UIControl::touchUpInside(NSObject* event) { sendActionsForEvents(UIControlEventTouchUpInside, event); }

// Looks at the control and its ancestors one by one. Alpha values aren't multiplied: 0.05 inside a
// parent of 0.1 passes, while a single view at 0.005 blocks the touch.
bool UIControl::acceptsSimulatedTouches() const {
    for (const UIView* v = this; v; v = v->superview()) {
        if (v->isHidden() || !v->isUserInteractionEnabled() || v->alpha() < 0.01) return false;
    }
    return isEnabled();
}

// A path of one point runs touchesBegan and touchesEnded with no move between them. The centre is
// inside, so this ends in a touch-up-inside event.
void UIControl::simulateTap() {
    CGRect b = bounds();
    simulateTouchPath({CGPoint{CGRectGetMidX(b), CGRectGetMidY(b)}});
}

// The last point is also where the touch ends: three points give a begin at the first, moves to
// the second and third, and an end at the third. Whether touches are accepted is checked once,
// before the touch begins.
void UIControl::simulateTouchPath(const std::vector<CGPoint>& points) {
    if (points.empty() || !acceptsSimulatedTouches()) return;
    Strong<UIControl> keep(this);
    // One touch object serves the whole path, and its phase is updated before each handler call so
    // that code reading it sees the current step.
    Strong<LSSimulatedTouch> touch = LSSimulatedTouch::make(this, points.front());
    Strong<NSArray> touches = NSArray::arrayWithObject(touch.get());
    touch->setPhase(0);
    touchesBegan(touches.get(), nullptr);
    for (size_t i = 1; i < points.size(); ++i) {
        touch->moveTo(points[i]);
        touch->setPhase(1);
        touchesMoved(touches.get(), nullptr);
    }
    touch->setPhase(3);
    touchesEnded(touches.get(), nullptr);
}

// Accepts an array, a collection that answers anyObject, or a bare touch, which is returned as it
// is. An empty array gives null, and the touch handlers that need a touch then do nothing.
NSObject* LSFirstTouch(NSObject* touches) {
    if (!touches) return nullptr;
    if (auto* array = dynamic_cast<NSArray*>(touches)) return array->count() ? array->objectAtIndex(0) : nullptr;
    if (objc::respondsToSelector(touches, SEL_("anyObject"))) return objc::send<NSObject*>(touches, SEL_("anyObject"));
    return touches;
}

CGPoint LSTouchLocation(NSObject* touch, UIView* view) {
    if (touch && objc::respondsToSelector(touch, SEL_("locationInView:")))
        return objc::send<CGPoint>(touch, SEL_("locationInView:"), static_cast<NSObject*>(view));
    // Without a usable touch the centre of the view stands in, which the control's handlers count
    // as inside.
    CGRect b = view->bounds();
    return {CGRectGetMidX(b), CGRectGetMidY(b)};
}

void LSFillRoundedRect(const CGContextRef& ctx, const CGRect& rect, CGFloat radius, Arg<UIColor> color) {
    if (!ctx || !color || rect.size.width <= 0 || rect.size.height <= 0) return;
    // Limits the radius to half the shorter side: 30 on a 100 by 40 rectangle becomes 20. The size
    // check above must come first, as a negative size would give std::clamp an upper bound below
    // the lower one, which is undefined.
    CGFloat r = std::clamp(radius, 0.0, std::min(rect.size.width, rect.size.height) / 2);
    // Saving and restoring the state keeps the fill colour from leaking into the caller's later
    // drawing.
    CGContextSaveGState(ctx);
    CGContextSetFillColorWithColor(ctx, color->CGColor());
    CGContextBeginPath(ctx);
    CGContextAddPath(ctx, CGPathCreateWithRoundedRect(rect, r, r, nullptr));
    CGContextFillPath(ctx);
    CGContextRestoreGState(ctx);
}

// For views that draw their own content: they redraw when their bounds change instead of
// stretching the old picture, draw at the screen's scale so edges stay sharp, and are marked for a
// first display.
void LSPrepareDrawingView(UIView* view) {
    view->setContentMode(UIViewContentModeRedraw);
    view->layer()->setContentsScale(UIScreen::mainScreen()->scale());
    view->layer()->setNeedsDisplay();
}
