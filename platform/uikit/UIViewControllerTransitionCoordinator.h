#pragma once
// The transition coordinator of a running controller transition (push, pop,
// present, dismiss), and the context it hands to the blocks registered with
// it. The coordinator is its own context, as UIKit's is.
//
// Timeline of one transition, driven by the container that runs it:
//   1. the will-appear / will-disappear calls (blocks registered from them are
//      part of this transition);
//   2. start: every alongside animation block runs once with the context;
//   3. interactive transitions only: progress updates, then the end of the
//      interaction runs every interaction-change block with the context
//      (isCancelled tells which way it went);
//   4. end: every completion block runs with the context, then the
//      did-appear / did-disappear calls.
// A block registered after the start runs at once (alongside) or at the end
// (completion), as UIKit's coordinator does.
//
// The blocks are objects: `objc::makeBlock<void(id)>(...)` passed as `id`
// (`block.get()`), nil allowed for either block.

#include "platform/foundation/NSString.h"
#include "platform/objc/Runtime.h"
#include "platform/uikit/UIGeometry.h"

#include <vector>

class UIView;
class UIViewController;

/// The block type of animateAlongsideTransition:completion: and
/// notifyWhenInteractionChangesUsingBlock:; its argument is the context.
using UITransitionContextBlock = objc::Block<void(id)>;

inline const char* const UITransitionContextFromViewControllerKey = "UITransitionContextFromViewControllerKey";
inline const char* const UITransitionContextToViewControllerKey = "UITransitionContextToViewControllerKey";
inline const char* const UITransitionContextFromViewKey = "UITransitionContextFromViewKey";
inline const char* const UITransitionContextToViewKey = "UITransitionContextToViewKey";

class UIViewControllerTransitionCoordinator : public NSObject {
    OBJC_CLASS(UIViewControllerTransitionCoordinator)
public:
    UIViewControllerTransitionCoordinator() = default;
    UIViewControllerTransitionCoordinator(UIViewController* from, UIViewController* to, UIView* container,
                                          double duration, bool animated, bool interactive);

    // --- the coordinator, sent through the runtime
    /// "animateAlongsideTransition:completion:" (B@:@@): answers YES.
    bool animateAlongsideTransition(Arg<NSObject> animation, Arg<NSObject> completion) {
        return objc::send<bool>(this, SEL_("animateAlongsideTransition:completion:"), animation, completion);
    }
    /// "animateAlongsideTransitionInView:animation:completion:".
    bool animateAlongsideTransitionInView(UIView* view, id animation, id completion);
    /// "notifyWhenInteractionChangesUsingBlock:" (v@:@).
    void notifyWhenInteractionChangesUsingBlock(id handler) {
        objc::send<void>(this, SEL_("notifyWhenInteractionChangesUsingBlock:"), handler);
    }

    // --- the context, sent through the runtime
    bool isAnimated() const { return objc::send<bool>(this, SEL_("isAnimated")); }
    bool isInteractive() const { return objc::send<bool>(this, SEL_("isInteractive")); }
    bool initiallyInteractive() const { return objc::send<bool>(this, SEL_("initiallyInteractive")); }
    bool isCancelled() const { return objc::send<bool>(this, SEL_("isCancelled")); }
    bool isInterruptible() const { return false; }
    double transitionDuration() const { return objc::send<double>(this, SEL_("transitionDuration")); }
    double percentComplete() const { return objc::send<double>(this, SEL_("percentComplete")); }
    double completionVelocity() const { return m_completionVelocity; }
    /// A UITransitionContext*ViewControllerKey; nil for other keys.
    UIViewController* viewControllerForKey(NSStringArg key) const;
    /// A UITransitionContext*ViewKey; nil for other keys.
    UIView* viewForKey(NSStringArg key) const;
    UIView* containerView() const;
    /// The angle of the rotation of the transition: always the identity here.
    CGAffineTransform targetTransform() const { return CGAffineTransformIdentity; }

    // --- driving, for the containers that run the transition
    /// Step 2 of the timeline.
    void start();
    /// Interactive progress, 0…1.
    void updateInteractive(double percent);
    /// Step 3: the interaction ends; the blocks see isCancelled = cancelled.
    void endInteraction(bool cancelled, double velocity = 0);
    /// Step 4: completion blocks.
    void finish();
    bool started() const { return m_started; }
    bool finished() const { return m_finished; }

private:
    friend struct UIViewControllerTransitionCoordinatorImpl;
    friend class UIViewController;  // whose transitions drive the coordinator

    // State; read through the accessors above.
    Weak<UIViewController> m_from;
    Weak<UIViewController> m_to;
    Weak<UIView> m_container;
    double m_duration = 0;
    double m_percent = 0;
    double m_completionVelocity = 1;
    bool m_animated = false;
    bool m_interactive = false;
    bool m_initiallyInteractive = false;
    bool m_cancelled = false;
    std::vector<Strong<NSObject>> m_alongside;
    std::vector<Strong<NSObject>> m_completions;
    std::vector<Strong<NSObject>> m_interactionHandlers;

private:
    void runBlocks(std::vector<Strong<NSObject>>& blocks);

    bool m_started = false;
    bool m_finished = false;
};
