/*
 * Implements view controllers: lazy view loading, containment, appearance callbacks, modal
 * presentation and the choice of status bar style. Presenting and dismissing fill in a Transition
 * with closures and hand it to LSRunTransition, which sends the "will" callbacks, prepares the
 * views, animates and ends in completeTransition. A map from owner to running transition allows
 * one at a time for each owner and lets a new one finish the old one early. Most public methods
 * are registered under selectors, so subclasses can override them through the runtime. The links
 * between presenter and presented controller are set before the transition starts and taken down
 * in the dismissal's cleanup.
 */
#include "platform/uikit/UIViewController.h"

#include "platform/foundation/Dispatch.h"
#include "platform/uikit/UINavigationController.h"
#include "platform/uikit/UINavigationItem.h"
#include "platform/uikit/UIScreen.h"
#include "platform/uikit/UITabBarController.h"
#include "platform/uikit/UITabBarItem.h"
#include "platform/uikit/UIView.h"
#include "platform/uikit/UIViewAnimation.h"
#include "platform/uikit/UIWindow.h"

#include <algorithm>
#include <memory>

using VC = UIViewController;

/// The view a presentation puts in the window to hold the presented view.
class UITransitionView : public UIView {
    OBJC_CLASS(UITransitionView)
public:
    UITransitionView() = default;
};
OBJC_CLASS_IMPL(UITransitionView, UIView) {}

/// One running transition, kept by its owner until it completes.
struct LSRunningTransition {
    VC::Transition t;
    // Null when the transition is neither animated nor interactive; such a run is also never
    // entered in the map.
    Strong<UIViewControllerTransitionCoordinator> coordinator;
    // Makes completion happen once. A run can be finished early while its animation's completion
    // is still queued, and that late call must do nothing.
    bool completed = false;
};

namespace {

UIStatusBarStyle s_statusBarStyle = UIStatusBarStyleDefault;
// Counts recalculations, including those that arrive at the same style as before.
NSUInteger s_statusBarUpdates = 0;

// Keyed by the raw owner pointer, which the map does not retain. Runs are shared because the
// queued animation closures still hold them after the entry has been erased.
std::map<const VC*, std::shared_ptr<LSRunningTransition>>& runningTransitions() {
    static std::map<const VC*, std::shared_ptr<LSRunningTransition>> s_running;
    return s_running;
}

void updateStatusBar(UIWindow* window) {
    if (!window) return;
    s_statusBarStyle = LSStatusBarStyleForWindow(window);
    ++s_statusBarUpdates;
    if (UIWindowScene* scene = window->windowScene(); scene && scene->statusBarManager())
        scene->statusBarManager()->LSSetStatusBarStyle(s_statusBarStyle);
}

} // namespace

// The transitions' helpers that reach the controllers' state.
struct UIViewControllerImpl {

// Single end point for finished, cancelled and cut-short transitions. The order is fixed: release
// the coordinator and the map entry, run cleanup, send the closing appearance callbacks, refresh
// the status bar and call done last, so that the caller's completion sees settled state.
static void completeTransition(const std::shared_ptr<LSRunningTransition>& run, bool cancelled) {
    if (run->completed) return;
    // Set before any callback, since a callback may start or finish transitions and come back here
    // with the same run.
    run->completed = true;
    VC::Transition& t = run->t;
    Strong<VC> owner(t.owner);
    if (run->coordinator) run->coordinator->finish();
    // Another transition may have installed its own coordinator on the owner by now, so only this
    // run's coordinator is cleared.
    if (owner && owner->m_ownCoordinator == run->coordinator) owner->m_ownCoordinator = nullptr;
    auto& running = runningTransitions();
    // The entry goes only if it still refers to this run. Erasing it before the callbacks lets
    // them start a new transition for the same owner without finding this one in the way.
    if (auto it = running.find(owner.get()); it != running.end() && it->second == run) running.erase(it);
    // Cleanup changes the view tree first, so viewDidAppear and viewDidDisappear run with the
    // views already in their final places.
    if (t.cleanup) t.cleanup(cancelled);
    if (!cancelled) {
        if (t.from && t.fromDisappears) t.from->endAppearanceTransition();
        if (t.to && t.toAppears) t.to->endAppearanceTransition();
    } else {
        // A cancelled interaction takes the appearing side away again and
        // brings the disappearing side back.
        if (t.to && t.toAppears) {
            // The appearing side is still in the Appearing state here, so this pair sends it
            // viewWillDisappear and viewDidDisappear and leaves it Disappeared.
            t.to->beginAppearanceTransition(false, true);
            t.to->endAppearanceTransition();
        }
        if (t.from && t.fromDisappears) {
            t.from->beginAppearanceTransition(true, true);
            t.from->endAppearanceTransition();
        }
    }
    UIView* v = t.container ? t.container : (owner ? owner->viewIfLoaded() : nullptr);
    if (v) updateStatusBar(v->window());
    if (t.done) t.done(cancelled);
}

};

// ---------------------------------------------------------------------------
// Appearance

std::vector<UIViewController*> UIViewController::childrenForAppearance() {
    // Lists children whose loaded view lies inside this controller's own view. Children kept off
    // screen by a container are left out, and no view gets loaded by asking. The pointers are not
    // retained.
    std::vector<UIViewController*> out;
    UIView* own = viewIfLoaded();
    if (!own) return out;
    for (const auto& c : m_children) {
        UIView* cv = c->viewIfLoaded();
        if (cv && cv->isDescendantOfView(own)) out.push_back(c.get());
    }
    return out;
}

// Opens an appearance change and passes it down to the visible children. Each call needs a later
// endAppearanceTransition() to send the matching "did" callback. A change of direction midway is
// allowed: Appearing may go straight to Disappearing, as a cancelled transition does.
void UIViewController::beginAppearanceTransition(bool appearing, bool animated) {
    // A repeated request in the same direction is ignored, so a controller does not get
    // viewWillAppear twice in a row.
    if (appearing && (m_appearance == Appearance::Appearing || m_appearance == Appearance::Appeared)) return;
    if (!appearing && (m_appearance == Appearance::Disappearing || m_appearance == Appearance::Disappeared)) return;
    // The callbacks run client code that may release the last other reference to this controller.
    Strong<VC> keep(this);
    // Loading comes before the state change, so viewDidLoad precedes viewWillAppear.
    if (appearing) loadViewIfNeeded();
    m_appearance = appearing ? Appearance::Appearing : Appearance::Disappearing;
    m_appearanceAnimated = animated;
    if (appearing) viewWillAppear(animated);
    else viewWillDisappear(animated);
    // The list is built after the controller's own callback, so children whose views were added in
    // viewWillAppear are included.
    for (VC* child : childrenForAppearance()) child->beginAppearanceTransition(appearing, animated);
}

void UIViewController::endAppearanceTransition() {
    Strong<VC> keep(this);
    // The pending state is remembered because it decides which children to finish after
    // m_appearance has moved on. With nothing pending the call has no effect.
    Appearance was = m_appearance;
    if (was == Appearance::Appearing) {
        m_appearance = Appearance::Appeared;
        viewDidAppear(m_appearanceAnimated);
    } else if (was == Appearance::Disappearing) {
        m_appearance = Appearance::Disappeared;
        viewDidDisappear(m_appearanceAnimated);
    } else {
        return;
    }
    // A copy, since viewDidAppear and its siblings may add or remove children. It covers all
    // children rather than just those in the view tree, so one whose view has been removed since
    // the "will" callback still gets its "did"; children in another state are skipped.
    std::vector<Strong<VC>> children = m_children;
    for (const auto& c : children)
        if (c->m_appearance == was) c->endAppearanceTransition();
}

// ---------------------------------------------------------------------------
// Transitions

void UIViewController::LSRunTransition(Transition t) {
    // Drives a transition from start to completion. One that is neither animated nor interactive
    // completes before this returns, an animated one completes from the main queue, and an
    // interactive one waits for LSEndInteractiveTransition. The owner is required, and is read out
    // before t is moved from.
    Strong<VC> owner(t.owner);
    // Ends the owner's previous transition first, so its views and appearance states are settled
    // before new callbacks start.
    LSCompleteRunningTransition(owner);
    auto run = std::make_shared<LSRunningTransition>();
    run->t = std::move(t);
    Transition& tr = run->t;
    if (tr.to && tr.toAppears) tr.to->loadViewIfNeeded();
    if (tr.animated || tr.interactive) {
        run->coordinator = objc::make<UIViewControllerTransitionCoordinator>(tr.from, tr.to, tr.container, tr.duration,
                                                                             tr.animated, tr.interactive);
        // Installed before the "will" callbacks, so client code can fetch the coordinator in
        // viewWillAppear and attach its own animations.
        owner->m_ownCoordinator = run->coordinator;
        runningTransitions()[owner.get()] = run;
    }
    // Both "will" callbacks come before prepare, which is the step that puts views into the
    // window.
    if (tr.from && tr.fromDisappears) tr.from->beginAppearanceTransition(false, tr.animated);
    if (tr.to && tr.toAppears) tr.to->beginAppearanceTransition(true, tr.animated);
    if (tr.prepare) tr.prepare();
    if (!run->coordinator) {
        UIViewControllerImpl::completeTransition(run, false);
        return;
    }
    if (tr.interactive) {
        // No timer runs from here on: progress comes from LSUpdateInteractiveTransition, and the
        // run stays in the map until it is ended.
        run->coordinator->start();
        return;
    }
    // Both the transition's changes and the coordinator's start happen inside one animation block,
    // so view changes made in either are recorded with the same timing. The closures share
    // ownership of the run and keep it alive until completion.
    UIViewAnimation::animateWithDuration(
        tr.duration, 0, UIViewAnimationOptionCurveEaseInOut,
        [run] {
            if (run->t.animate) run->t.animate();
            run->coordinator->start();
        },
        [run](bool) { UIViewControllerImpl::completeTransition(run, false); });
}

void UIViewController::LSUpdateInteractiveTransition(UIViewController* owner, double percent) {
    auto& running = runningTransitions();
    auto it = running.find(owner);
    if (it == running.end() || !it->second->t.interactive) return;
    it->second->coordinator->updateInteractive(percent);
    // The closure gets the percentage stored by the coordinator, not the argument, so views and
    // coordinator follow the same number.
    if (it->second->t.progress) it->second->t.progress(it->second->coordinator->m_percent);
}

void UIViewController::LSEndInteractiveTransition(UIViewController* owner, bool cancelled, double velocity) {
    auto& running = runningTransitions();
    auto it = running.find(owner);
    if (it == running.end() || !it->second->t.interactive) return;
    // A shared copy, because completing the run erases the map entry and makes the iterator
    // invalid.
    std::shared_ptr<LSRunningTransition> run = it->second;
    run->coordinator->endInteraction(cancelled, velocity);
    double p = run->coordinator->m_percent;
    // Only the distance still to travel is animated. At 30 percent of a 0.5 second transition,
    // finishing takes 0.7 * 0.5 = 0.35 seconds and cancelling 0.3 * 0.5 = 0.15.
    double remaining = (cancelled ? p : 1 - p) * run->t.duration;
    // Nothing is left to move, for instance when finishing at 100 percent or cancelling at 0, so
    // completion happens before this returns.
    if (remaining <= 0) {
        UIViewControllerImpl::completeTransition(run, cancelled);
        return;
    }
    UIViewAnimation::animateWithDuration(
        remaining, 0, UIViewAnimationOptionCurveEaseOut,
        [run, cancelled] {
            // Cancelling drives the progress closure back to 0, whereas finishing uses the same
            // final-state closure as a plain animated transition.
            if (cancelled) {
                if (run->t.progress) run->t.progress(0);
            } else if (run->t.animate) {
                run->t.animate();
            }
        },
        [run, cancelled](bool) { UIViewControllerImpl::completeTransition(run, cancelled); });
}

// Brings the owner's transition to its end at once, with all its callbacks, and does nothing when
// none is running. LSRunTransition calls it before each new transition and VC_dismiss before
// taking a presentation down.
void UIViewController::LSCompleteRunningTransition(UIViewController* owner) {
    auto& running = runningTransitions();
    auto it = running.find(owner);
    if (it == running.end()) return;
    // Keeps the run alive after completeTransition erases its map entry.
    std::shared_ptr<LSRunningTransition> run = it->second;
    // An interaction still under way is ended as finished, not as cancelled.
    if (run->t.interactive && run->coordinator->isInteractive()) run->coordinator->endInteraction(false);
    // For an animated transition this closure normally ran once already, at the start. It must
    // therefore give the same result when run again, which the presentation closures do by setting
    // absolute frames.
    if (!run->t.interactive && run->t.animate) run->t.animate();
    // If the user had already cancelled and the views were moving back, the run still completes as
    // cancelled.
    UIViewControllerImpl::completeTransition(run, run->coordinator && run->coordinator->m_cancelled);
}

bool UIViewController::LSTransitionRunning() const { return runningTransitions().count(this) > 0; }

void UIViewController::LSLayoutView() {
    Strong<UIView> v(viewIfLoaded());
    if (!v) return;
    Strong<VC> keep(this);
    // Marks the view first, so layoutIfNeeded() makes a pass even when nothing else has asked for
    // one.
    v->setNeedsLayout();
    v->layoutIfNeeded();
}

UIEdgeInsets UIViewController::LSContentOverlayInsets() const {
    // Insets come from the containing controller, which knows which of its bars overlap the child.
    // A controller without a parent has none.
    Strong<VC> parent = m_parent.lock();
    return parent ? parent->LSContentOverlayInsetsForChild(this) : UIEdgeInsetsZero;
}

UIEdgeInsets UIViewController::LSContentOverlayInsetsForChild(const UIViewController*) const { return UIEdgeInsetsZero; }

// ---------------------------------------------------------------------------
// Window root

void UIViewController::LSWindowDidSetRootViewController(UIWindow* window, UIResponder* previous, UIResponder* controller) {
    // Swaps the window's root without animation. The old controller goes through its whole
    // disappearance before the new one begins to appear. Setting the same controller again skips
    // the removal, and its appearance calls are ignored if it has already appeared.
    Strong<UIWindow> keepWindow(window);
    if (auto* old = objc::as<VC>(previous); old && old != controller) {
        Strong<VC> keep(old);
        old->beginAppearanceTransition(false, false);
        // Removal sits between the two calls, so viewWillDisappear sees the view still in the
        // window and viewDidDisappear sees it gone. A view that has been moved elsewhere is left
        // where it is.
        if (UIView* ov = old->viewIfLoaded(); ov && ov->superview() == window) ov->removeFromSuperview();
        old->endAppearanceTransition();
    }
    auto* vc = objc::as<VC>(controller);
    if (!vc || !window) return;
    Strong<VC> keep(vc);
    // view() loads the view if needed, so v can be used directly below.
    UIView* v = vc->view();
    vc->beginAppearanceTransition(true, false);
    v->setFrame(window->bounds());
    v->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
    // Index 0 keeps the root view beneath other subviews of the window, such as the host views of
    // presentations.
    if (v->superview() != window) window->insertSubview(v, 0);
    vc->LSLayoutView();
    vc->endAppearanceTransition();
    updateStatusBar(window);
}

// ---------------------------------------------------------------------------
// Presentation

// The registered bodies and their helpers, which reach the controllers' state.
struct UIViewControllerMethods {
    static void UIViewController_setupClass(Class cls);

// Weak entries, so the list does not keep controllers alive. A dismissal removes its own entry,
// and LSPresentedControllers() drops those that have expired.
static std::vector<Weak<VC>>& presentedControllers() {
    static std::vector<Weak<VC>> s_presented;
    return s_presented;
}

/// Styles that take the presenter off screen.
static bool coversPresenter(UIModalPresentationStyle s) {
    return s == UIModalPresentationFullScreen || s == UIModalPresentationCurrentContext;
}

static CGRect presentedFrame(UIModalPresentationStyle s, const CGRect& bounds) {
    if (s == UIModalPresentationPageSheet || s == UIModalPresentationFormSheet || s == UIModalPresentationPopover) {
        // Sheets start 10 points below the screen's top safe area and reach the bottom edge. With
        // a top inset of 44 and bounds of 320 by 568, the offset is 54 and the height 514.
        CGFloat top = UIScreen::mainScreen()->safeAreaInsets().top + 10;
        return CGRectMake(bounds.origin.x, bounds.origin.y + top, bounds.size.width, bounds.size.height - top);
    }
    return bounds;
}

// Resolves Automatic to a page sheet, so coversPresenter() and presentedFrame() are given a
// concrete style.
static UIModalPresentationStyle effectiveStyle(const VC* vc) {
    UIModalPresentationStyle s = vc->modalPresentationStyle();
    return s == UIModalPresentationAutomatic ? UIModalPresentationPageSheet : s;
}

/// The controller a presentation from `vc` is made by: the root of its
/// containment tree, unless one on the way defines the context.
static VC* presentationContext(VC* vc) {
    // For a controller inside a navigation controller inside a tab bar controller, the walk ends
    // at the tab bar controller if none of them defines a context. The starting controller is
    // tested first, so it can be its own context.
    VC* cur = vc;
    while (cur->parentViewController() && !cur->definesPresentationContext()) cur = cur->parentViewController();
    return cur;
}


// Presents vc from the context controller of self. When one of the checks below refuses the
// presentation, nothing changes and the completion is not called.
static void VC_present(VC* self, SEL, VC* vc, bool animated, id completion) {
    if (!vc || vc == self) return;
    VC* presenter = presentationContext(self);
    // UIKit refuses a second presentation from the same controller, and one
    // from a controller whose view is not in a window.
    if (presenter->m_presented || vc->m_presenting.lock() || vc->parentViewController()) return;
    UIView* presenterView = presenter->viewIfLoaded();
    UIWindow* window = presenterView ? presenterView->window() : nullptr;
    if (!window) return;
    Strong<VC> keepPresenter(presenter);
    Strong<VC> keep(vc);
    Strong<NSObject> done(completion);
    UIModalPresentationStyle style = effectiveStyle(vc);
    // The links are in place before the transition starts, so viewWillAppear already sees the
    // presenter and isBeingPresented.
    presenter->m_presented = vc;
    vc->m_presenting = presenter;
    vc->m_beingPresented = true;
    presentedControllers().push_back(Weak<VC>(vc));

    // The host fills the window and holds the presented view, which for a sheet is shorter than
    // the host. It is stored on the presented controller so that the dismissal can find and remove
    // it.
    auto host = UIView::make<UITransitionView>(window->bounds());
    host->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
    vc->m_presentationHost = host;
    CGRect final = presentedFrame(style, host->bounds());

    VC::Transition t;
    // The presented controller owns both the presentation and the later dismissal, so a dismissal
    // can find and finish a presentation that is still sliding in.
    t.owner = vc;
    t.from = presenter;
    t.to = vc;
    t.container = host;
    t.animated = animated;
    t.duration = kLSPresentDuration;
    // Under a sheet the presenter remains visible, so it is sent no disappearance callbacks.
    t.fromDisappears = coversPresenter(style);
    Strong<UITransitionView> hostRef = host;
    // Runs before the transition opens its animation block, so the starting frame set here is not
    // part of the slide.
    t.prepare = [vc, hostRef, window, final, animated] {
        window->addSubview(hostRef);
        UIView* v = vc->view();
        CGRect start = final;
        // The view starts just below the host's bottom edge. In a host 568 points high it begins
        // at y = 568 and slides up to the final frame.
        if (animated) start.origin.y = hostRef->bounds().size.height;
        v->setFrame(start);
        v->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
        hostRef->addSubview(v);
        if (animated) {
            // Lay out at the final size: the slide only moves the view.
            v->setFrame(final);
            vc->LSLayoutView();
            // Back to the starting position after layout, so the recorded change runs from the
            // bottom edge to the final frame.
            v->setFrame(start);
        } else {
            vc->LSLayoutView();
        }
    };
    // Sets an absolute frame, so running it again when the transition is cut short does no harm.
    t.animate = [vc, final] {
        if (UIView* v = vc->viewIfLoaded()) v->setFrame(final);
    };
    t.cleanup = [vc, presenter, style](bool) {
        vc->m_beingPresented = false;
        if (coversPresenter(style)) {
            // The presenter's view leaves the window until the dismissal.
            if (UIView* pv = presenter->viewIfLoaded(); pv && pv->superview()) {
                // Superview and index are saved so that the dismissal can put the view back at the
                // same depth. Both must be read before the removal below changes the list: as the
                // second of three subviews, the presenter's view gives index 1.
                presenter->m_coveredSuperview = pv->superview();
                auto& subs = pv->superview()->subviews();
                presenter->m_coveredIndex =
                    std::find_if(subs.begin(), subs.end(), [&](const Strong<UIView>& s) { return s.get() == pv; }) - subs.begin();
                pv->removeFromSuperview();
            }
        }
    };
    t.done = [done](bool) { objc::callBlock<void()>(done.get()); };
    VC::LSRunTransition(std::move(t));
}

// Dismisses a presentation found from any controller involved in it. If there is none, or it is
// already being dismissed, nothing happens and the completion is not called.
static void VC_dismiss(VC* self, SEL, bool animated, id completion) {
    // What to dismiss: what this controller's context presents, else the
    // presentation this controller belongs to.
    VC* presenter = nullptr;
    // The nearest ancestor that presents something wins, starting with the controller itself, so
    // calling this on a presenter takes down what it presents.
    for (VC* cur = self; cur; cur = cur->parentViewController()) {
        if (cur->m_presented) {
            presenter = cur;
            break;
        }
    }
    if (!presenter) {
        // Reached, for example, from a child of a navigation controller that was itself presented:
        // the lookup climbs to that navigation controller and returns its presenter.
        VC* presenting = self->presentingViewController();
        if (!presenting) return;
        presenter = presenting;
    }
    Strong<VC> keepPresenter(presenter);
    Strong<VC> target = presenter->m_presented;
    if (!target || target->m_beingDismissed) return;
    Strong<NSObject> done(completion);
    // Everything presented above the target goes first, without animation.
    if (target->m_presented) target->dismissViewControllerAnimated(false, nullptr);
    // Finishes a presentation still in progress. Its cleanup saves the covered superview and index
    // that prepare below needs to restore the presenter's view.
    VC::LSCompleteRunningTransition(target);
    UIModalPresentationStyle style = effectiveStyle(target);
    // Refuses a second dismissal during the slide and makes the status bar lookup pass over this
    // controller already.
    target->m_beingDismissed = true;
    Strong<UIView> host(objc::as<UIView>(target->m_presentationHost.get()));

    VC::Transition t;
    t.owner = target;
    t.from = target;
    t.to = presenter;
    t.container = host;
    t.animated = animated;
    t.duration = kLSPresentDuration;
    // Mirrors the presentation: the presenter gets appearance callbacks only if the presentation
    // took its view away.
    t.toAppears = coversPresenter(style);
    // Puts the presenter's view back before the slide, so it shows behind the departing view.
    t.prepare = [presenter] {
        Strong<UIView> covered = presenter->m_coveredSuperview.lock();
        UIView* pv = presenter->viewIfLoaded();
        // If the presenter's view has found another superview in the meantime, it is left there.
        if (covered && pv && !pv->superview()) {
            covered->insertSubview(pv, static_cast<NSInteger>(presenter->m_coveredIndex));
            // The window's size may have changed while the view was out of it, so it is laid out
            // again.
            presenter->LSLayoutView();
        }
        presenter->m_coveredSuperview = nullptr;
    };
    t.animate = [target, host] {
        UIView* v = target->viewIfLoaded();
        if (v && host) {
            CGRect f = v->frame();
            // Moves the view just past the host's bottom edge, the position from which an animated
            // presentation starts.
            f.origin.y = host->bounds().size.height;
            v->setFrame(f);
        }
    };
    Strong<VC> targetRef = target;
    // Takes down all that the presentation set up: the views, the host, the flags, both links and
    // the list entry. The closure holds its own strong reference to the controller, so clearing
    // the presenter's link cannot destroy it midway.
    t.cleanup = [targetRef, presenter, host](bool) {
        if (UIView* v = targetRef->viewIfLoaded()) v->removeFromSuperview();
        if (host) host->removeFromSuperview();
        targetRef->m_presentationHost = nullptr;
        targetRef->m_beingDismissed = false;
        targetRef->m_presenting = nullptr;
        // Cleared only if it still refers to this controller, so that a different link is not
        // lost.
        if (presenter->m_presented == targetRef) presenter->m_presented = nullptr;
        std::erase_if(presentedControllers(), [&](const Weak<VC>& w) { return w.lock() == targetRef; });
    };
    t.done = [done](bool) { objc::callBlock<void()>(done.get()); };
    VC::LSRunTransition(std::move(t));
}

// ---------------------------------------------------------------------------
// Runtime methods

static Strong<NSObject> VC_init(VC* self, SEL) {
    // Goes through the runtime rather than calling the body directly, so a subclass that overrides
    // initWithNibName:bundle: also has its version run for a plain init.
    return objc::send<Strong<NSObject>>(self, SEL_("initWithNibName:bundle:"), static_cast<NSString*>(nullptr),
                                        static_cast<NSObject*>(nullptr));
}
// The nib name and bundle are ignored; the view comes from loadView. The static local makes the
// installation happen once.
static Strong<NSObject> VC_initWithNib(VC* self, SEL, NSString*, NSObject*) {
    // Installed here too, after static initialisation is over, so that the
    // order in which the library's files initialise does not matter.
    static const bool s_installed = (LSSetRootViewControllerInstaller(&VC::LSWindowDidSetRootViewController), true);
    (void)s_installed;
    return Strong<NSObject>(self);
}

static UIView* VC_view(VC* self, SEL) {
    // Loads on first use. The flag stops recursion: if loadView itself asks for the view before
    // setting one, it gets null instead of calling loadView again.
    if (!self->m_view && !self->m_loadingView) {
        Strong<VC> keep(self);
        self->m_loadingView = true;
        try {
            self->loadView();
        } catch (...) {
            // Resetting the flag lets a later access try again; left set, it would block loading
            // for good.
            self->m_loadingView = false;
            throw;
        }
        self->m_loadingView = false;
        if (!self->m_view) {
            // A loadView that sets no view: UIKit would loop; we give the default one.
            objc::sendSuper<void>(self, VC::class_(), SEL_("loadView"));
        }
        // Sent after the view is stored and the flag is cleared, so viewDidLoad can use the view
        // freely.
        self->viewDidLoad();
    }
    return self->m_view.get();
}
static void VC_setView(VC* self, SEL, UIView* view) {
    if (self->m_view.get() == view) return;
    // The old view stops pointing here, unless another controller has already become its delegate.
    // Setting null unloads the view, and the next call to view loads it again.
    if (self->m_view && self->m_view->viewDelegate() == self) self->m_view->setViewDelegate(nullptr);
    self->m_view = view;
    if (view) view->setViewDelegate(self);
}
static bool VC_isViewLoaded(VC* self, SEL) { return self->m_view != nullptr; }
static UIView* VC_viewIfLoaded(VC* self, SEL) { return self->m_view.get(); }
static void VC_loadView(VC* self, SEL) {
    // The default view is plain and screen-sized; its container or window resizes it later.
    auto v = UIView::make(UIScreen::mainScreen()->bounds());
    v->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
    self->setView(v);
}
// Empty defaults for the overridable callbacks, so sending them is valid when a subclass does not
// implement them, and so are calls to super.
static void VC_noop(VC*, SEL) {}
static void VC_noopBool(VC*, SEL, bool) {}
static void VC_noopObject(VC*, SEL, NSObject*) {}
static void VC_noopTraits(VC*, SEL, UITraitCollection*) {}

static NSString* VC_title(VC* self, SEL) { return self->m_title.get(); }
static void VC_setTitle(VC* self, SEL, NSString* title) {
    // Copied, so later edits to a mutable string do not change the title.
    self->m_title = title ? objc::as<NSString>(title->copy()) : nullptr;
    // Only items that already exist are updated. An item created later takes the title at that
    // moment, in the accessors below.
    if (self->m_navigationItem) self->m_navigationItem->setTitle(title);
    if (self->m_tabBarItem) self->m_tabBarItem->setTitle(title);
}
static UINavigationItem* VC_navigationItem(VC* self, SEL) {
    if (!self->m_navigationItem) {
        self->m_navigationItem = objc::make<UINavigationItem>();
        self->m_navigationItem->setTitle(self->m_title.get());
    }
    return self->m_navigationItem.get();
}
static UITabBarItem* VC_tabBarItem(VC* self, SEL) {
    if (!self->m_tabBarItem) {
        self->m_tabBarItem = objc::make<UITabBarItem>();
        self->m_tabBarItem->setTitle(self->m_title.get());
    }
    return self->m_tabBarItem.get();
}
static void VC_setTabBarItem(VC* self, SEL, UITabBarItem* item) { self->m_tabBarItem = item; }

static UINavigationController* VC_navigationController(VC* self, SEL) {
    // The search starts at the parent, so a navigation controller does not report itself; the
    // nearest enclosing one wins.
    for (VC* cur = self->parentViewController(); cur; cur = cur->parentViewController())
        if (auto* nav = objc::as<UINavigationController>(cur)) return nav;
    return nullptr;
}
static UITabBarController* VC_tabBarController(VC* self, SEL) {
    for (VC* cur = self->parentViewController(); cur; cur = cur->parentViewController())
        if (auto* tab = objc::as<UITabBarController>(cur)) return tab;
    return nullptr;
}
static VC* VC_parent(VC* self, SEL) { return self->m_parent.borrow(); }
static Strong<NSArray> VC_children(VC* self, SEL) {
    // Builds a new array, so later containment changes do not show in one already handed out.
    NSArray::Storage items(self->m_children.begin(), self->m_children.end());
    return NSArray::arrayWithVector(std::move(items));
}
static void VC_addChild(VC* self, SEL, VC* child) {
    // Adding a controller to its present parent again is ignored, which also keeps it from being
    // listed twice.
    if (!child || child == self || child->parentViewController() == self) return;
    // The old parent may hold the only other reference, and leaving it could destroy the child
    // before it is stored here.
    Strong<VC> keep(child);
    if (child->parentViewController()) child->removeFromParentViewController();
    // Only the "will" call is sent. As in UIKit, the container sends
    // didMoveToParentViewController: itself once its transition is over.
    child->willMoveToParentViewController(self);
    self->m_children.push_back(keep);
    child->m_parent = self;
}
// The reverse of adding: here the "did" call with null is sent, and the "will" call is left to the
// container. The view is not touched.
static void VC_removeFromParent(VC* self, SEL) {
    VC* parent = self->parentViewController();
    if (!parent) return;
    // Erasing from the parent may release the last reference, while self is still used below.
    Strong<VC> keep(self);
    std::erase_if(parent->m_children, [&](const Strong<VC>& c) { return c.get() == self; });
    self->m_parent = nullptr;
    self->didMoveToParentViewController(nullptr);
}

// Like the lookups below, this asks the controller first and then its ancestors, so a child in a
// container reports the presentation its container takes part in.
static VC* VC_presented(VC* self, SEL) {
    for (VC* cur = self; cur; cur = cur->parentViewController())
        if (cur->m_presented) return cur->m_presented.get();
    return nullptr;
}
static VC* VC_presenting(VC* self, SEL) {
    for (VC* cur = self; cur; cur = cur->parentViewController())
        if (VC* p = cur->m_presenting.borrow()) return p;
    return nullptr;
}
// True for a child too while the container around it is being presented.
static bool VC_isBeingPresented(VC* self, SEL) {
    for (VC* cur = self; cur; cur = cur->parentViewController())
        if (cur->m_beingPresented) return true;
    return false;
}
static bool VC_isBeingDismissed(VC* self, SEL) {
    for (VC* cur = self; cur; cur = cur->parentViewController())
        if (cur->m_beingDismissed) return true;
    return false;
}
// Returns an unfinished coordinator of this controller or an ancestor. It also looks at what each
// of them presents, because a presentation's coordinator is stored on the presented side; this is
// how the presenter can reach it from viewWillDisappear.
static UIViewControllerTransitionCoordinator* VC_transitionCoordinator(VC* self, SEL) {
    for (VC* cur = self; cur; cur = cur->parentViewController()) {
        if (cur->m_ownCoordinator && !cur->m_ownCoordinator->finished()) return cur->m_ownCoordinator.get();
        if (VC* p = cur->m_presented.get(); p && p->m_ownCoordinator && !p->m_ownCoordinator->finished())
            return p->m_ownCoordinator.get();
    }
    return nullptr;
}

static UIEdgeInsets VC_contentOverlayInsets(VC* self, SEL) { return self->LSContentOverlayInsets(); }
static void VC_setAdditionalSafeAreaInsets(VC* self, SEL, UIEdgeInsets insets) {
    self->m_additionalSafeAreaInsets = insets;
    if (UIView* v = self->viewIfLoaded()) v->setNeedsLayout();
}
// Answers without loading the view. Until a view exists, the application's traits are used, with
// the controller's style override applied if one is set.
static Strong<UITraitCollection> VC_traitCollection(VC* self, SEL) {
    if (UIView* v = self->viewIfLoaded()) return Strong<UITraitCollection>(v->traitCollection());
    UITraitCollection* app = LSApplicationTraitCollection();
    if (self->m_overrideStyle != UIUserInterfaceStyleUnspecified) return UITraitCollection::withStyle(app, self->m_overrideStyle);
    return Strong<UITraitCollection>(app);
}
static NSInteger VC_overrideStyle(VC* self, SEL) { return self->m_overrideStyle; }
static void VC_setOverrideStyle(VC* self, SEL, UIUserInterfaceStyle style) {
    if (self->m_overrideStyle == style) return;
    self->m_overrideStyle = style;
    // Without a loaded view there is nothing to notify; the override is picked up when the traits
    // are next read.
    if (UIView* v = self->viewIfLoaded()) v->deliverTraitChanges();
}

static UIStatusBarStyle VC_preferredStatusBarStyle(VC*, SEL) { return UIStatusBarStyleDefault; }
static bool VC_prefersStatusBarHidden(VC*, SEL) { return false; }
static VC* VC_childForStatusBar(VC*, SEL) { return nullptr; }
static void VC_setNeedsStatusBarAppearanceUpdate(VC* self, SEL) {
    UIView* v = self->viewIfLoaded();
    // Outside a window there is no status bar to update, so the request is dropped.
    UIWindow* w = v ? v->window() : nullptr;
    if (w) updateStatusBar(w);
}

// Events go on from the view's superview if there is one, then to the parent controller, then to
// the presenter.
static UIResponder* VC_nextResponder(VC* self, SEL) {
    if (UIView* v = self->viewIfLoaded(); v && v->superview()) return v->superview();
    if (VC* p = self->parentViewController()) return p;
    if (VC* p = self->m_presenting.borrow()) return p;
    return nullptr;
}


// Follows the chain to the controller that decides the style. A presentation counts first, but
// only if it covers the presenter and is not being dismissed, so a page sheet leaves the choice
// with the controller below it. After that the child named by the controller is followed.
static UIStatusBarStyle statusBarStyleForWindow(UIWindow* window) {
    if (!window) return UIStatusBarStyleDefault;
    VC* vc = objc::as<VC>(window->rootViewController());
    if (!vc) return UIStatusBarStyleDefault;
    // Bounded, because overrides that name each other as child would otherwise loop forever.
    for (int guard = 0; guard < 64; ++guard) {
        VC* presented = vc->m_presented.get();
        if (presented && !presented->m_beingDismissed && coversPresenter(effectiveStyle(presented))) {
            vc = presented;
            continue;
        }
        VC* child = vc->childViewControllerForStatusBarStyle();
        if (child && child != vc) {
            vc = child;
            continue;
        }
        break;
    }
    return vc->preferredStatusBarStyle();
}
};

// Binds each selector to its body. A body's signature must agree with what callers send, since the
// runtime calls through the pointer without checking types. One body may serve several selectors,
// as the empty callbacks do.
OBJC_CLASS_IMPL_WITH(UIViewController, UIResponder, UIViewControllerMethods) {
    objc::class_addMethod(cls, SEL_("init"), &VC_init);
    objc::class_addMethod(cls, SEL_("initWithNibName:bundle:"), &VC_initWithNib);
    objc::class_addMethod(cls, SEL_("view"), &VC_view);
    objc::class_addMethod(cls, SEL_("setView:"), &VC_setView);
    objc::class_addMethod(cls, SEL_("isViewLoaded"), &VC_isViewLoaded);
    objc::class_addMethod(cls, SEL_("viewIfLoaded"), &VC_viewIfLoaded);
    objc::class_addMethod(cls, SEL_("loadView"), &VC_loadView);
    objc::class_addMethod(cls, SEL_("viewDidLoad"), &VC_noop);
    objc::class_addMethod(cls, SEL_("viewWillAppear:"), &VC_noopBool);
    objc::class_addMethod(cls, SEL_("viewDidAppear:"), &VC_noopBool);
    objc::class_addMethod(cls, SEL_("viewWillDisappear:"), &VC_noopBool);
    objc::class_addMethod(cls, SEL_("viewDidDisappear:"), &VC_noopBool);
    objc::class_addMethod(cls, SEL_("viewWillLayoutSubviews"), &VC_noop);
    objc::class_addMethod(cls, SEL_("viewDidLayoutSubviews"), &VC_noop);
    objc::class_addMethod(cls, SEL_("viewSafeAreaInsetsDidChange"), &VC_noop);
    objc::class_addMethod(cls, SEL_("traitCollectionDidChange:"), &VC_noopTraits);
    objc::class_addMethod(cls, SEL_("willMoveToParentViewController:"), &VC_noopObject);
    objc::class_addMethod(cls, SEL_("didMoveToParentViewController:"), &VC_noopObject);
    objc::class_addMethod(cls, SEL_("title"), &VC_title);
    objc::class_addMethod(cls, SEL_("setTitle:"), &VC_setTitle);
    objc::class_addMethod(cls, SEL_("navigationItem"), &VC_navigationItem);
    objc::class_addMethod(cls, SEL_("tabBarItem"), &VC_tabBarItem);
    objc::class_addMethod(cls, SEL_("setTabBarItem:"), &VC_setTabBarItem);
    objc::class_addMethod(cls, SEL_("navigationController"), &VC_navigationController);
    objc::class_addMethod(cls, SEL_("tabBarController"), &VC_tabBarController);
    objc::class_addMethod(cls, SEL_("parentViewController"), &VC_parent);
    objc::class_addMethod(cls, SEL_("childViewControllers"), &VC_children);
    objc::class_addMethod(cls, SEL_("addChildViewController:"), &VC_addChild);
    objc::class_addMethod(cls, SEL_("removeFromParentViewController"), &VC_removeFromParent);
    objc::class_addMethod(cls, SEL_("presentViewController:animated:completion:"), &VC_present);
    objc::class_addMethod(cls, SEL_("dismissViewControllerAnimated:completion:"), &VC_dismiss);
    objc::class_addMethod(cls, SEL_("presentedViewController"), &VC_presented);
    objc::class_addMethod(cls, SEL_("presentingViewController"), &VC_presenting);
    objc::class_addMethod(cls, SEL_("isBeingPresented"), &VC_isBeingPresented);
    objc::class_addMethod(cls, SEL_("isBeingDismissed"), &VC_isBeingDismissed);
    objc::class_addMethod(cls, SEL_("transitionCoordinator"), &VC_transitionCoordinator);
    objc::class_addMethod(cls, SEL_("setAdditionalSafeAreaInsets:"), &VC_setAdditionalSafeAreaInsets);
    objc::class_addMethod(cls, SEL_("_contentOverlayInsets"), &VC_contentOverlayInsets);
    objc::class_addMethod(cls, SEL_("traitCollection"), &VC_traitCollection);
    objc::class_addMethod(cls, SEL_("overrideUserInterfaceStyle"), &VC_overrideStyle);
    objc::class_addMethod(cls, SEL_("setOverrideUserInterfaceStyle:"), &VC_setOverrideStyle);
    objc::class_addMethod(cls, SEL_("preferredStatusBarStyle"), &VC_preferredStatusBarStyle);
    objc::class_addMethod(cls, SEL_("prefersStatusBarHidden"), &VC_prefersStatusBarHidden);
    objc::class_addMethod(cls, SEL_("childViewControllerForStatusBarStyle"), &VC_childForStatusBar);
    objc::class_addMethod(cls, SEL_("childViewControllerForStatusBarHidden"), &VC_childForStatusBar);
    objc::class_addMethod(cls, SEL_("setNeedsStatusBarAppearanceUpdate"), &VC_setNeedsStatusBarAppearanceUpdate);
    objc::class_addMethod(cls, SEL_("nextResponder"), &VC_nextResponder);
    // Makes these members reachable by instance variable name through the runtime.
    objc::class_addIvar(cls, "_view", &VC::m_view);
    objc::class_addIvar(cls, "_title", &VC::m_title);
    objc::class_addIvar(cls, "_navigationItem", &VC::m_navigationItem);
    objc::class_addIvar(cls, "_parentViewController", &VC::m_parent);
    objc::class_addIvar(cls, "_presentedViewController", &VC::m_presented);
    objc::class_addIvar(cls, "_modalPresentationStyle", &VC::m_modalPresentationStyle);
    LSSetRootViewControllerInstaller(&VC::LSWindowDidSetRootViewController);
}

std::vector<UIViewController*> UIViewController::LSPresentedControllers() {
    std::vector<VC*> out;
    auto& list = UIViewControllerMethods::presentedControllers();
    // Controllers destroyed without a dismissal are removed first. The result runs from the oldest
    // presentation to the newest, and its pointers are not retained.
    std::erase_if(list, [](const Weak<VC>& w) { return w.expired(); });
    for (const auto& w : list)
        if (auto vc = w.lock()) out.push_back(vc.get());
    return out;
}

// ---------------------------------------------------------------------------
// Status bar

UIStatusBarStyle LSStatusBarStyleForWindow(UIWindow* window) { return UIViewControllerMethods::statusBarStyleForWindow(window); }

UIStatusBarStyle LSCurrentStatusBarStyle() { return s_statusBarStyle; }
NSUInteger LSStatusBarUpdateCount() { return s_statusBarUpdates; }

UIViewController* LSViewControllerForView(const UIView* view) {
    // Relies on setView: having made the controller the view's delegate. The result is null for a
    // view whose delegate is not a view controller.
    return view ? objc::as<VC>(view->viewDelegate()) : nullptr;
}

// ---------------------------------------------------------------------------
// Object life

UIViewController::~UIViewController() {
    // The view may outlive the controller, and would then keep a delegate that no longer exists.
    if (m_view && m_view->viewDelegate() == this) m_view->setViewDelegate(nullptr);
    for (auto& c : m_children)
        if (c->m_parent.borrow() == nullptr) c->m_parent = nullptr;
}

Strong<UIViewController> UIViewController::createOfClass(Class cls) {
    // Refuses null and classes outside the UIViewController family before an instance is created.
    if (!cls || !objc::class_isSubclassOf(cls, VC::class_())) return nullptr;
    Strong<NSObject> obj = objc::class_createInstance(cls);
    auto* vc = objc::as<VC>(obj.get());
    if (!vc) return nullptr;
    vc->init();
    return Strong<VC>(vc);
}

// Out of line: the container classes are only declared in the header.
UINavigationController* UIViewController::navigationController() const {
    // Sent by selector, so an override registered by a subclass is respected.
    return objc::send<UINavigationController*>(this, SEL_("navigationController"));
}
UITabBarController* UIViewController::tabBarController() const {
    return objc::send<UITabBarController*>(this, SEL_("tabBarController"));
}
