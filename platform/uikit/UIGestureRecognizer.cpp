/*
 * Drives gesture recognizers from simulated input and supplies the runtime methods that their
 * header accessors send to. A firing starts from Possible, passes mayBegin, and then moves through
 * transition, which stores the new state before sending the actions. Continuous gestures begin,
 * change and then end or cancel, and those later steps do nothing unless the gesture is in
 * progress; discrete gestures go straight to Recognized. The subclass methods test their own
 * conditions first and then reuse these base steps. The pan overrides the reset and move hooks, so
 * the location must be stored before a hook or an action reads it.
 */
#include "platform/uikit/UIGestureRecognizer.h"

#include "platform/uikit/UIKitDelegateCall.h"
#include "platform/uikit/UIView.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

/// How many arguments an action selector takes (colons in its name).
size_t argumentCount(SEL sel) {
    // The colons in the name give the count: "tapped" takes 0 arguments and "tapped:" takes 1.
    const char* name = objc::sel_getName(sel);
    return name ? static_cast<size_t>(std::count(name, name + std::strlen(name), ':')) : 0;
}

/// The recognizers attached to a view, as its gesture storage holds them.
std::vector<UIGestureRecognizer*> recognizersOf(UIView* view) {
    std::vector<UIGestureRecognizer*> out;
    if (!view) return out;
    for (const auto& o : view->gestureRecognizers())
        if (auto* g = objc::as<UIGestureRecognizer>(o.get())) out.push_back(g);
    return out;
}

// One side of the question: a delegate that does not implement the selector counts as answering
// NO.
bool delegateAllowsSimultaneous(UIGestureRecognizer* asking, UIGestureRecognizer* other) {
    NSObject* delegate = asking->delegate();
    SEL sel = SEL_("gestureRecognizer:shouldRecognizeSimultaneouslyWithGestureRecognizer:");
    if (!uikit::responds(delegate, sel)) return false;
    return objc::send<bool>(delegate, sel, asking, other);
}

} // namespace

// The second delegate is asked only when the first does not answer YES, so a delegate cannot count
// on being asked for each pair.
bool LSGestureRecognizersMayRecognizeSimultaneously(UIGestureRecognizer* a, UIGestureRecognizer* b) {
    return delegateAllowsSimultaneous(a, b) || delegateAllowsSimultaneous(b, a);
}

bool UIGestureRecognizer::inProgress() const {
    UIGestureRecognizerState s = state();
    return s == UIGestureRecognizerStateBegan || s == UIGestureRecognizerStateChanged;
}

void UIGestureRecognizer::transition(UIGestureRecognizerState s) {
    // An action may drop the last outside reference to this recognizer, so it is held until the
    // loop is done.
    Strong<UIGestureRecognizer> keep(this);
    // The state is stored first so that an action reading it sees the new value.
    setState(s);
    // Targets may remove themselves (or others) from inside their action.
    std::vector<Target> targets = m_targets;
    // The loop runs over a copy, so a target removed by an earlier action still gets this round if
    // it is alive, and one added now waits for the next transition. Locking keeps each target
    // alive during its own action; targets already gone are skipped.
    for (const Target& t : targets) {
        Strong<NSObject> target = t.target.lock();
        if (!target || !t.action) continue;
        if (argumentCount(t.action) == 0) {
            objc::sendBoxed(target.get(), t.action, {});
        } else {
            // A selector with a colon gets the recognizer as its single argument.
            NSObject* arg = this;
            objc::sendBoxed(target.get(), t.action, std::span<NSObject* const>(&arg, 1));
        }
    }
}

// Runs the checks from the recognizer outwards and stops at the first refusal, so later delegate
// questions are not asked after a NO. It changes no state itself; the callers set Failed.
bool UIGestureRecognizer::mayBegin() {
    UIView* v = view();
    if (!isEnabled() || !v) return false;
    NSObject* d = delegate();
    SEL shouldReceive = SEL_("gestureRecognizer:shouldReceiveTouch:");
    // No touch object exists in this simulation, so the delegate gets null for the touch and must
    // not rely on it.
    if (uikit::responds(d, shouldReceive) && !objc::send<bool>(d, shouldReceive, this, static_cast<NSObject*>(nullptr)))
        return false;
    SEL shouldBegin = SEL_("gestureRecognizerShouldBegin:");
    if (uikit::responds(d, shouldBegin) && !objc::send<bool>(d, shouldBegin, this)) return false;
    // A required recognizer blocks this one only while it is in progress; one that is idle,
    // finished or already destroyed does not.
    for (const auto& w : m_requiredToFail) {
        auto other = w.lock();
        if (other && other->inProgress()) return false;
    }
    // The walk covers this view and its superviews only. A recognizer in progress on a subview or
    // sibling view is not seen here and does not block this one.
    for (UIView* up = v; up; up = up->superview()) {
        for (UIGestureRecognizer* other : recognizersOf(up)) {
            if (other == this || !other->inProgress()) continue;
            if (!LSGestureRecognizersMayRecognizeSimultaneously(this, other)) return false;
        }
    }
    return true;
}

bool UIGestureRecognizer::startFiring(CGPoint location) {
    // The field is written directly, so the return to Possible sends no message and no action.
    m_state = UIGestureRecognizerStatePossible;
    m_location = location;
    // The location must already be set here, because the pan's reset takes its starting point from
    // it.
    resetForFiring();
    // Set before the checks, so a delegate that reads the number of touches while deciding sees 1.
    m_touches = 1;
    if (mayBegin()) return true;
    // A refusal sets Failed without actions. Without a view the state stays Possible.
    if (view()) setState(UIGestureRecognizerStateFailed);
    m_touches = 0;
    return false;
}

bool UIGestureRecognizer::simulateBegin(CGPoint location) {
    Strong<UIGestureRecognizer> keep(this);
    if (!startFiring(location)) return false;
    // Lets the subclass update its measurements before the Began action reads them.
    didMoveTo(location);
    transition(UIGestureRecognizerStateBegan);
    return true;
}

void UIGestureRecognizer::simulateChange(CGPoint location) {
    if (!inProgress()) return;
    m_location = location;
    didMoveTo(location);
    transition(UIGestureRecognizerStateChanged);
}

void UIGestureRecognizer::simulateEnd(CGPoint location) {
    if (!inProgress()) return;
    m_location = location;
    didMoveTo(location);
    transition(UIGestureRecognizerStateEnded);
    // Cleared only after the actions, which still see one touch in the Ended state.
    m_touches = 0;
}

// Leaves the location alone, so the Cancelled action reads the last place the gesture reached.
void UIGestureRecognizer::simulateCancel() {
    if (!inProgress()) return;
    transition(UIGestureRecognizerStateCancelled);
    m_touches = 0;
}

bool UIGestureRecognizer::simulate(std::initializer_list<UIGestureRecognizerState> states, std::vector<CGPoint> locations) {
    if (locations.empty()) locations.push_back(m_location);
    size_t i = 0;
    // Each state uses up one location, even those that ignore it. With three states and two
    // locations, the indexes are 0, 1 and 1.
    auto next = [&] { return locations[std::min(i++, locations.size() - 1)]; };
    bool began = false;
    for (UIGestureRecognizerState s : states) {
        CGPoint p = next();
        switch (s) {
        // With several Began entries, the answer is that of the last one.
        case UIGestureRecognizerStateBegan: began = simulateBegin(p); break;
        case UIGestureRecognizerStateChanged: simulateChange(p); break;
        case UIGestureRecognizerStateEnded: simulateEnd(p); break;
        case UIGestureRecognizerStateCancelled: simulateCancel(); break;
        case UIGestureRecognizerStateFailed:
            // A gesture that has begun can no longer fail, so it is cancelled with actions;
            // otherwise Failed is set silently.
            if (inProgress()) simulateCancel();
            else setState(UIGestureRecognizerStateFailed);
            break;
        case UIGestureRecognizerStatePossible: break;
        }
    }
    return began;
}

bool UIGestureRecognizer::simulateRecognized(CGPoint location) {
    // Keeps the recognizer alive past its actions, since the touch count is written after them.
    Strong<UIGestureRecognizer> keep(this);
    if (!startFiring(location)) return false;
    transition(UIGestureRecognizerStateRecognized);
    m_touches = 0;
    return true;
}

// --- tap

bool UITapGestureRecognizer::simulateTap(CGPoint location, NSUInteger taps) {
    if (taps == 0) taps = m_tapsRequired;
    // A wrong count fails before any delegate is asked. With two taps required, one tap fails,
    // while 0 stands for two and goes on.
    if (taps != m_tapsRequired) {
        if (view() && isEnabled()) setState(UIGestureRecognizerStateFailed);
        return false;
    }
    return simulateRecognized(location);
}

// --- long press

bool UILongPressGestureRecognizer::simulatePress(CGPoint location, double duration) {
    // A press of exactly the minimum begins: with the default 0.5, 0.5 passes and 0.4 fails.
    if (duration < m_minimumPressDuration) {
        if (view() && isEnabled()) setState(UIGestureRecognizerStateFailed);
        return false;
    }
    if (!simulateBegin(location)) return false;
    simulateEnd(location);
    return true;
}

bool UILongPressGestureRecognizer::simulatePressAndDrag(std::vector<CGPoint> locations) {
    if (locations.empty()) return false;
    if (!simulateBegin(locations.front())) return false;
    // A single location gives Began and Ended with no Changed. With more, the last location is
    // reported twice, once as Changed and once as Ended.
    for (size_t i = 1; i < locations.size(); ++i) simulateChange(locations[i]);
    simulateEnd(locations.back());
    return true;
}

// --- pan

void UIPanGestureRecognizer::resetForFiring() {
    // Offsets are measured from here. Clearing the velocity flag also drops a velocity set before
    // this firing.
    m_start = m_location;
    m_offset = m_offsetBase = m_lastStep = CGPoint{};
    m_velocitySet = false;
    m_velocity = CGPoint{};
}

// Turns a location into an offset from the start, a step from the previous offset and, unless a
// velocity was set, a speed at 60 steps per second. From start (100, 200), moving to (110, 200)
// gives offset (10, 0) and velocity (600, 0); going on to (115, 200) gives step (5, 0) and
// velocity (300, 0).
void UIPanGestureRecognizer::didMoveTo(CGPoint location) {
    CGPoint offset{location.x - m_start.x, location.y - m_start.y};
    m_lastStep = CGPoint{offset.x - m_offset.x, offset.y - m_offset.y};
    m_offset = offset;
    if (!m_velocitySet) m_velocity = CGPoint{m_lastStep.x * 60, m_lastStep.y * 60};
}

bool UIPanGestureRecognizer::simulatePan(CGPoint start, std::vector<CGPoint> translations, bool end,
                                         const CGPoint* velocity) {
    if (translations.empty()) translations.push_back(CGPoint{});
    auto at = [&](const CGPoint& t) { return CGPoint{start.x + t.x, start.y + t.y}; };
    // The start is where the finger went down; the pan begins at the first offset.
    m_location = start;
    m_state = UIGestureRecognizerStatePossible;
    if (!mayBegin()) {
        if (view()) setState(UIGestureRecognizerStateFailed);
        return false;
    }
    // Must run while the location is still the start and before the given velocity is applied,
    // because it records the one and clears the other.
    resetForFiring();
    m_touches = 1;
    if (velocity) setSimulatedVelocity(*velocity);
    m_location = at(translations.front());
    didMoveTo(m_location);
    transition(UIGestureRecognizerStateBegan);
    // If an action cancels the pan, the remaining changes and the end are ignored, yet the answer
    // is still true because it began.
    for (size_t i = 1; i < translations.size(); ++i) simulateChange(at(translations[i]));
    if (end) simulateEnd(m_location);
    return true;
}

void UIPanGestureRecognizer::simulatePanTo(CGPoint translation) {
    simulateChange(CGPoint{m_start.x + translation.x, m_start.y + translation.y});
}

// --- pinch

bool UIPinchGestureRecognizer::simulatePinch(CGPoint location, std::vector<CGFloat> scales) {
    if (scales.empty()) return false;
    m_scale = 1;
    m_velocity = 0;
    // The fingers' own measure, against which an action's reset is kept.
    CGFloat fingers = 1;
    // Multiplies the current scale by the change since the last step instead of assigning the
    // finger scale. For scales 2 then 3, the scale reads 2 and then 3; if the first action resets
    // it to 1, the second reads 1 × 3/2 = 1.5. A previous measure of zero or less gives factor 1,
    // which avoids dividing by it.
    auto step = [&](CGFloat s) {
        CGFloat factor = fingers > 0 ? s / fingers : 1;
        m_velocity = (s - fingers) * 60;
        fingers = s;
        m_scale *= factor;
    };
    // Applied before beginning so that the Began action already reads the first scale.
    step(scales.front());
    if (!simulateBegin(location)) return false;
    for (size_t i = 1; i < scales.size(); ++i) {
        step(scales[i]);
        simulateChange(location);
    }
    simulateEnd(location);
    return true;
}

// --- swipe

bool UISwipeGestureRecognizer::simulateSwipe(CGPoint location, UISwipeGestureRecognizerDirection direction,
                                             NSUInteger touches) {
    // Directions are bit flags and one shared bit is enough: a recognizer set to right and left (1
    // | 2 = 3) accepts left (2) but not up (4).
    if (!(direction & m_direction) || touches != m_touchesRequired) {
        if (view() && isEnabled()) setState(UIGestureRecognizerStateFailed);
        return false;
    }
    return simulateRecognized(location);
}

// ---------------------------------------------------------------------------
// Runtime methods

struct UIGestureRecognizerImpl {
    // The recognizer declares this struct a friend, which lets these static functions reach its
    // protected fields.
    static void UIGestureRecognizer_setupClass(Class cls);

using GR = UIGestureRecognizer;

static void GR_initWithTargetAction(GR* self, SEL, id target, SEL action) {
    if (target && action) self->m_targets.push_back({Weak<NSObject>(target), action});
}

static void GR_addTarget(GR* self, SEL, id target, SEL action) {
    if (!target || !action) return;
    // The same target and action pair is kept once, so a repeated add does not make the action
    // fire twice.
    for (const auto& t : self->m_targets)
        if (t.target.borrow() == target && t.action == action) return;
    self->m_targets.push_back({Weak<NSObject>(target), action});
}

// A null target or action acts as a wildcard. Entries whose target is gone are dropped as well,
// whatever was asked for.
static void GR_removeTarget(GR* self, SEL, id target, SEL action) {
    std::erase_if(self->m_targets, [&](const GR::Target& t) {
        auto held = t.target.lock();
        if (!held) return true;
        return (!target || held.get() == target) && (!action || t.action == action);
    });
}

static UIGestureRecognizerState GR_state(GR* self, SEL) { return self->m_state; }
// Only stores the value; actions are sent by transition, so setting the state directly notifies
// nobody.
static void GR_setState(GR* self, SEL, UIGestureRecognizerState s) { self->m_state = s; }
static bool GR_isEnabled(GR* self, SEL) { return self->m_enabled; }
static void GR_setEnabled(GR* self, SEL, bool enabled) {
    if (self->m_enabled == enabled) return;
    self->m_enabled = enabled;
    // Cancelling depends on being in progress, not on being enabled, so it still works here, and
    // its actions already see the recognizer as disabled.
    if (!enabled) self->simulateCancel();
}
static UIView* GR_view(GR* self, SEL) { return self->m_view.borrow(); }
static void GR_setView(GR* self, SEL, UIView* view) { self->m_view = view; }
static NSObject* GR_delegate(GR* self, SEL) { return self->m_delegate.borrow(); }
static void GR_setDelegate(GR* self, SEL, NSObject* d) { self->m_delegate = d; }
static void GR_requireToFail(GR* self, SEL, GR* other) {
    if (other && other != self) self->m_requiredToFail.push_back(Weak<GR>(other));
}
static CGPoint GR_locationInView(GR* self, SEL, UIView* target) {
    UIView* own = self->view();
    // Without a view there is nothing to convert from, so the stored location is returned
    // unchanged.
    if (!own) return self->m_location;
    return own->convertPointToView(self->m_location, target);
}
static NSUInteger GR_numberOfTouches(GR* self, SEL) { return self->m_touches; }
};

// The header accessors reach these functions by selector name, so each name and signature here
// must match what the accessor sends.
OBJC_CLASS_IMPL_WITH(UIGestureRecognizer, NSObject, UIGestureRecognizerImpl) {
    objc::class_addMethod(cls, SEL_("initWithTarget:action:"), &GR_initWithTargetAction);
    objc::class_addMethod(cls, SEL_("addTarget:action:"), &GR_addTarget);
    objc::class_addMethod(cls, SEL_("removeTarget:action:"), &GR_removeTarget);
    objc::class_addMethod(cls, SEL_("state"), &GR_state);
    objc::class_addMethod(cls, SEL_("setState:"), &GR_setState);
    objc::class_addMethod(cls, SEL_("isEnabled"), &GR_isEnabled);
    objc::class_addMethod(cls, SEL_("setEnabled:"), &GR_setEnabled);
    objc::class_addMethod(cls, SEL_("view"), &GR_view);
    objc::class_addMethod(cls, SEL_("setView:"), &GR_setView);
    objc::class_addMethod(cls, SEL_("delegate"), &GR_delegate);
    objc::class_addMethod(cls, SEL_("setDelegate:"), &GR_setDelegate);
    objc::class_addMethod(cls, SEL_("requireGestureRecognizerToFail:"), &GR_requireToFail);
    objc::class_addMethod(cls, SEL_("locationInView:"), &GR_locationInView);
    objc::class_addMethod(cls, SEL_("numberOfTouches"), &GR_numberOfTouches);
    objc::class_addIvar(cls, "_delegate", &GR::m_delegate);
    objc::class_addIvar(cls, "_view", &GR::m_view);
    objc::class_addIvar(cls, "_state", &GR::m_state);
}

OBJC_CLASS_IMPL(UITapGestureRecognizer, UIGestureRecognizer) {}
OBJC_CLASS_IMPL(UILongPressGestureRecognizer, UIGestureRecognizer) {}

struct UIPanGestureRecognizerImpl {
    static void UIPanGestureRecognizer_setupClass(Class cls);

using Pan = UIPanGestureRecognizer;

static CGPoint Pan_translationInView(Pan* self, SEL, UIView*) {
    return CGPoint{self->m_offset.x - self->m_offsetBase.x, self->m_offset.y - self->m_offsetBase.y};
}
static void Pan_setTranslation(Pan* self, SEL, CGPoint t, UIView*) {
    // Moves the zero point and leaves the finger offset alone. At offset 30, setting the
    // translation to 0 makes the base 30, so a later offset of 45 reads as 15.
    self->m_offsetBase = CGPoint{self->m_offset.x - t.x, self->m_offset.y - t.y};
}
static CGPoint Pan_velocityInView(Pan* self, SEL, UIView*) { return self->m_velocity; }
};

OBJC_CLASS_IMPL_WITH(UIPanGestureRecognizer, UIGestureRecognizer, UIPanGestureRecognizerImpl) {
    objc::class_addMethod(cls, SEL_("translationInView:"), &Pan_translationInView);
    objc::class_addMethod(cls, SEL_("setTranslation:inView:"), &Pan_setTranslation);
    objc::class_addMethod(cls, SEL_("velocityInView:"), &Pan_velocityInView);
}
OBJC_CLASS_IMPL(UIScreenEdgePanGestureRecognizer, UIPanGestureRecognizer) {}
OBJC_CLASS_IMPL(UIPinchGestureRecognizer, UIGestureRecognizer) {}
OBJC_CLASS_IMPL(UISwipeGestureRecognizer, UIGestureRecognizer) {}
