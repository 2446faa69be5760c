/*
 * Holds the blocks registered for one controller transition and runs them in order: alongside
 * blocks at the start, interaction handlers when an interactive phase ends, completion blocks at
 * the finish. The C++ methods at the top are for the container that drives the transition, while
 * the functions in the Impl struct are the Objective-C method bodies, bound to selectors at the
 * end and reached through the header's send wrappers. Both sides work on the same flags and block
 * vectors. Each flag is set before its blocks run, so a registration made from inside a block
 * already meets the new state.
 */
#include "platform/uikit/UIViewControllerTransitionCoordinator.h"

#include "platform/uikit/UIView.h"
#include "platform/uikit/UIViewController.h"

#include <algorithm>

using Coordinator = UIViewControllerTransitionCoordinator;

// The interactive argument seeds two flags: endInteraction() clears m_interactive, while
// m_initiallyInteractive keeps the starting value.
UIViewControllerTransitionCoordinator::UIViewControllerTransitionCoordinator(UIViewController* from,
                                                                             UIViewController* to, UIView* container,
                                                                             double duration, bool animated,
                                                                             bool interactive)
    : m_from(from), m_to(to), m_container(container), m_duration(duration), m_animated(animated),
      m_interactive(interactive), m_initiallyInteractive(interactive) {}

// The view is ignored, so the answer and timing are those of animateAlongsideTransition, including
// NO after the finish.
bool UIViewControllerTransitionCoordinator::animateAlongsideTransitionInView(UIView*, id animation, id completion) {
    return animateAlongsideTransition(animation, completion);
}

UIViewController* UIViewControllerTransitionCoordinator::viewControllerForKey(NSStringArg key) const {
    if (key.isNil()) return nullptr;
    // The controllers are kept alive by their containers for the whole transition.
    if (key.view() == UITransitionContextFromViewControllerKey) return m_from.borrow();
    if (key.view() == UITransitionContextToViewControllerKey) return m_to.borrow();
    return nullptr;
}

UIView* UIViewControllerTransitionCoordinator::viewForKey(NSStringArg key) const {
    if (key.isNil()) return nullptr;
    if (key.view() == UITransitionContextFromViewKey) {
        // The lock holds the controller while its view is read. A known key can still give nil,
        // when the controller is gone or its view has not been loaded.
        auto vc = m_from.lock();
        return vc ? vc->viewIfLoaded() : nullptr;
    }
    if (key.view() == UITransitionContextToViewKey) {
        auto vc = m_to.lock();
        return vc ? vc->viewIfLoaded() : nullptr;
    }
    return nullptr;
}

UIView* UIViewControllerTransitionCoordinator::containerView() const { return m_container.borrow(); }

void UIViewControllerTransitionCoordinator::runBlocks(std::vector<Strong<NSObject>>& blocks) {
    // Blocks may register further blocks while they run; those run too.
    for (size_t i = 0; i < blocks.size(); ++i) {
        // This strong copy holds the block for the length of its call, whatever happens to the
        // vector meanwhile.
        Strong<NSObject> block = blocks[i];
        objc::callBlock<void(id)>(block.get(), static_cast<id>(this));
    }
    // Dropping the blocks also releases what they captured, which can include the coordinator
    // itself.
    blocks.clear();
}

void UIViewControllerTransitionCoordinator::start() {
    if (m_started) return;
    // Set before the blocks run, so an alongside block registered from inside one is called at
    // once instead of being queued.
    m_started = true;
    // A block may release the last outside reference; this one keeps the members valid until the
    // function returns.
    Strong<Coordinator> keep(this);
    runBlocks(m_alongside);
}

void UIViewControllerTransitionCoordinator::updateInteractive(double percent) {
    // Stores progress without running a block: 1.3 becomes 1 and -0.2 becomes 0.
    m_percent = std::clamp(percent, 0.0, 1.0);
}

void UIViewControllerTransitionCoordinator::endInteraction(bool cancelled, double velocity) {
    // Also makes a second call do nothing, since the first one clears the flag.
    if (!m_interactive) return;
    Strong<Coordinator> keep(this);
    m_interactive = false;
    m_cancelled = cancelled;
    m_completionVelocity = velocity;
    // Interaction handlers stay registered: UIKit calls them once per change.
    auto handlers = m_interactionHandlers;
    // Looping over a copy keeps the iteration valid if a handler registers another one; the
    // newcomer is not part of this round.
    for (auto& h : handlers) objc::callBlock<void(id)>(h.get(), static_cast<id>(this));
}

void UIViewControllerTransitionCoordinator::finish() {
    if (m_finished) return;
    Strong<Coordinator> keep(this);
    // Does nothing if the transition has started; otherwise the alongside blocks run now, ahead of
    // the completions.
    start();
    // The end value replaces the last progress: a transition cancelled at 0.4 reports 0 to its
    // completion blocks, a completed one reports 1.
    m_percent = m_cancelled ? 0 : 1;
    m_finished = true;
    runBlocks(m_completions);
    // After this, a late endInteraction() can still change the flags but has no handler left to
    // call.
    m_interactionHandlers.clear();
}

// ---------------------------------------------------------------------------

struct UIViewControllerTransitionCoordinatorImpl {
    static void UIViewControllerTransitionCoordinator_setupClass(Class cls);

static bool Coordinator_animateAlongside(Coordinator* self, SEL, id animation, id completion) {
    if (self->finished()) {
        // The transition is over: UIKit answers NO and runs nothing.
        return false;
    }
    if (animation) {
        // A late animation block runs inside this call, before its completion block is queued
        // below.
        if (self->started()) objc::callBlock<void(id)>(animation, static_cast<id>(self));
        else self->m_alongside.push_back(Strong<NSObject>(animation));
    }
    if (completion) self->m_completions.push_back(Strong<NSObject>(completion));
    // YES means the transition was still open, even if both blocks were nil.
    return true;
}

static void Coordinator_notifyWhenInteractionChanges(Coordinator* self, SEL, id handler) {
    if (!handler || self->finished()) return;
    self->m_interactionHandlers.push_back(Strong<NSObject>(handler));
}

static bool Coordinator_isAnimated(Coordinator* self, SEL) { return self->m_animated; }
static bool Coordinator_isInteractive(Coordinator* self, SEL) { return self->m_interactive; }
static bool Coordinator_initiallyInteractive(Coordinator* self, SEL) { return self->m_initiallyInteractive; }
static bool Coordinator_isCancelled(Coordinator* self, SEL) { return self->m_cancelled; }
static double Coordinator_transitionDuration(Coordinator* self, SEL) { return self->m_duration; }
static double Coordinator_percentComplete(Coordinator* self, SEL) { return self->m_percent; }
static UIViewController* Coordinator_viewControllerForKey(Coordinator* self, SEL, NSString* key) {
    return self->viewControllerForKey(key);
}
static UIView* Coordinator_viewForKey(Coordinator* self, SEL, NSString* key) { return self->viewForKey(key); }
static UIView* Coordinator_containerView(Coordinator* self, SEL) { return self->containerView(); }
};

OBJC_CLASS_IMPL_NAMED_WITH(UIViewControllerTransitionCoordinator, "_UIViewControllerTransitionCoordinator", NSObject, UIViewControllerTransitionCoordinatorImpl) {
    objc::class_addMethod(cls, SEL_("animateAlongsideTransition:completion:"), &Coordinator_animateAlongside);
    objc::class_addMethod(cls, SEL_("notifyWhenInteractionChangesUsingBlock:"), &Coordinator_notifyWhenInteractionChanges);
    // Both selectors share one function, so a handler registered through either runs when the
    // interaction ends.
    objc::class_addMethod(cls, SEL_("notifyWhenInteractionEndsUsingBlock:"), &Coordinator_notifyWhenInteractionChanges);
    objc::class_addMethod(cls, SEL_("isAnimated"), &Coordinator_isAnimated);
    objc::class_addMethod(cls, SEL_("isInteractive"), &Coordinator_isInteractive);
    objc::class_addMethod(cls, SEL_("initiallyInteractive"), &Coordinator_initiallyInteractive);
    objc::class_addMethod(cls, SEL_("isCancelled"), &Coordinator_isCancelled);
    objc::class_addMethod(cls, SEL_("transitionDuration"), &Coordinator_transitionDuration);
    objc::class_addMethod(cls, SEL_("percentComplete"), &Coordinator_percentComplete);
    objc::class_addMethod(cls, SEL_("viewControllerForKey:"), &Coordinator_viewControllerForKey);
    objc::class_addMethod(cls, SEL_("viewForKey:"), &Coordinator_viewForKey);
    objc::class_addMethod(cls, SEL_("containerView"), &Coordinator_containerView);
}
