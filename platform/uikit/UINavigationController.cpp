/*
 * Keeps a stack of child view controllers and shows the last one in a container view beneath a
 * navigation bar. Pushes, pops and whole-list replacements first finish any running transition,
 * then change m_children, and then go through runStackTransition, which either updates the stack
 * quietly off screen or hands a set of callbacks to LSRunTransition. The bar's items are derived
 * from m_children, so updateNavigationBar has to follow each change of the stack. The edge-swipe
 * gesture drives the same pop path step by step, and when it is cancelled the removed controllers
 * go back on the stack. Controllers leaving through a transition keep their parent until its
 * cleanup runs.
 */
#include "platform/uikit/UINavigationController.h"

#include "platform/uikit/UIGestureRecognizer.h"
#include "platform/uikit/UIKitDelegateCall.h"
#include "platform/uikit/UINavigationBar.h"
#include "platform/uikit/UINavigationItem.h"
#include "platform/uikit/UIScreen.h"
#include "platform/uikit/UITabBar.h"
#include "platform/uikit/UITabBarController.h"
#include "platform/uikit/UIView.h"

#include <algorithm>

using Nav = UINavigationController;
using VC = UIViewController;

/// The container view of navigation and tab bar controllers: its layout
/// places the bars and the shown controller's view.
class UILayoutContainerView : public UIView {
    OBJC_CLASS(UILayoutContainerView)
public:
    UILayoutContainerView() = default;
};

// Super runs first, then the controller behind the view places the bar and the child view. The
// cast picks the controller kind, so one container class serves both navigation and tab bar
// controllers; with neither behind it, only super's layout happens.
static void Container_layoutSubviews(UILayoutContainerView* self, SEL) {
    objc::sendSuper<void>(self, UILayoutContainerView::class_(), SEL_("layoutSubviews"));
    if (auto* nav = objc::as<Nav>(self->viewDelegate())) nav->layoutContainer();
    else if (auto* tab = objc::as<UITabBarController>(self->viewDelegate())) tab->layoutContainer();
}

OBJC_CLASS_IMPL(UILayoutContainerView, UIView) {
    objc::class_addMethod(cls, SEL_("layoutSubviews"), &Container_layoutSubviews);
}

Strong<UIView> LSMakeLayoutContainerView() {
    // The screen size is just a starting frame; the flexible mask lets the view follow its
    // superview once it is installed.
    auto v = UIView::make<UILayoutContainerView>(UIScreen::mainScreen()->bounds());
    v->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
    return Strong<UIView>(v.get());
}

/// Target and delegate of the interactive pop gesture.
class _UINavigationInteractiveTransition : public NSObject {
    OBJC_CLASS(_UINavigationInteractiveTransition)
public:
    _UINavigationInteractiveTransition() = default;
    // Weak because the navigation controller owns this handler through m_interactiveTransition; a
    // strong reference back would keep both alive forever.
    Weak<Nav> m_nav;
};

// Refuses the swipe when only the root is on the stack, while another transition is running, or
// once the controller is gone.
static bool Interactive_shouldBegin(_UINavigationInteractiveTransition* self, SEL, UIGestureRecognizer*) {
    auto nav = self->m_nav.lock();
    return nav && nav->LSChildList().size() > 1 && !nav->LSTransitionRunning();
}

static void Interactive_handle(_UINavigationInteractiveTransition* self, SEL, UIGestureRecognizer* g) {
    auto nav = self->m_nav.lock();
    auto* pan = objc::as<UIPanGestureRecognizer>(g);
    if (!nav || !pan) return;
    UIView* container = nav->viewIfLoaded();
    // Without a loaded view the screen width stands in, and a zero width gives 0 rather than a
    // division by zero.
    CGFloat width = container ? container->bounds().size.width : UIScreen::mainScreen()->bounds().size.width;
    // Progress is the finger's travel as a fraction of the container width: 100 points across a
    // 400 point container is 0.25.
    CGFloat percent = width > 0 ? pan->translationInView(container).x / width : 0;
    switch (pan->state()) {
    case UIGestureRecognizerStateBegan:
        nav->LSBeginInteractivePop();
        // The finger has already moved by the time the gesture is recognised, so the new
        // transition is brought to that position at once.
        VC::LSUpdateInteractiveTransition(nav, percent);
        break;
    case UIGestureRecognizerStateChanged: VC::LSUpdateInteractiveTransition(nav, percent); break;
    case UIGestureRecognizerStateEnded: {
        VC::LSUpdateInteractiveTransition(nav, percent);
        CGFloat vx = pan->velocityInView(container).x;
        // Past half the width the pop completes, and a fast flick to the right completes it
        // earlier: letting go at 0.25 with 600 points per second finishes, with 200 it goes back.
        bool finish = percent > 0.5 || vx > 500;
        // The second argument means "cancelled", hence the negation. The velocity goes along as
        // the third.
        VC::LSEndInteractiveTransition(nav, !finish, vx);
        break;
    }
    case UIGestureRecognizerStateCancelled:
    // An interrupted gesture counts as a cancelled pop, wherever the finger was.
    case UIGestureRecognizerStateFailed: VC::LSEndInteractiveTransition(nav, true); break;
    default: break;
    }
}

OBJC_CLASS_IMPL(_UINavigationInteractiveTransition, NSObject) {
    objc::class_addMethod(cls, SEL_("gestureRecognizerShouldBegin:"), &Interactive_shouldBegin);
    objc::class_addMethod(cls, SEL_("handleNavigationTransition:"), &Interactive_handle);
}

// ---------------------------------------------------------------------------

namespace {

// Sends the will-show and did-show messages, which share this signature. The delegate is asked
// first because it need not implement them.
void tellDelegate(Nav* nav, SEL sel, VC* vc, bool animated) {
    NSObject* d = nav->delegate();
    if (uikit::responds(d, sel)) objc::send<void>(d, sel, static_cast<UINavigationController*>(nav), vc, animated);
}

// Used for pops as well as pushes. A delegate's animator contributes its duration and nothing
// else: the movement remains the one built in runStackTransition. transitionDuration: is sent with
// a nil context, and any step the delegate or animator doesn't implement falls back to
// kLSPushDuration.
double pushDuration(Nav* nav, UINavigationControllerOperation op, VC* from, VC* to) {
    NSObject* d = nav->delegate();
    SEL sel = SEL_("navigationController:animationControllerForOperation:fromViewController:toViewController:");
    if (!uikit::responds(d, sel)) return kLSPushDuration;
    Strong<NSObject> animator = uikit::sendForObject<NSObject>(d, sel, static_cast<UINavigationController*>(nav), op, from, to);
    SEL durationSel = SEL_("transitionDuration:");
    if (animator && uikit::responds(animator, durationSel))
        return objc::send<double>(animator.get(), durationSel, static_cast<NSObject*>(nullptr));
    return kLSPushDuration;
}

/// Whether the navigation controller is on screen, so that changes of its
/// stack send appearance calls.
bool isShowing(Nav* nav) {
    UIView* v = nav->viewIfLoaded();
    return v && v->window() && nav->appearance() != VC::Appearance::Disappeared;
}

/// Hides the tab bar of the tab bar controller above when the new top asks
/// for it, and shows it again once no controller of the stack does.
void updateBottomBar(Nav* nav) {
    UITabBarController* tab = nav->tabBarController();
    if (!tab) return;
    bool hide = false;
    // Starts at 1, so the root's own flag is ignored. With root, A and B where A asks for hiding,
    // the tab bar stays hidden under B too and returns when the stack is back at the root.
    for (size_t i = 1; i < nav->LSChildList().size(); ++i)
        if (nav->LSChildList()[i]->hidesBottomBarWhenPushed()) hide = true;
    UITabBar* bar = tab->tabBar();
    // Acting only on a real change avoids a needless layout of the tab bar controller on each
    // transition.
    if (bar && bar->isHidden() != hide) {
        bar->setHidden(hide);
        // The bar no longer covers (or covers again) the bottom of the tab's view.
        if (UIView* tv = tab->viewIfLoaded()) tv->setNeedsLayout();
    }
}

} // namespace

Nav::~UINavigationController() {
    // The handler is reference counted and could outlive this controller if something else holds
    // it; with m_nav cleared, its two methods do nothing.
    if (auto* t = objc::as<_UINavigationInteractiveTransition>(m_interactiveTransition.get())) t->m_nav = nullptr;
}

UIScreenEdgePanGestureRecognizer* UINavigationController::interactivePopGestureRecognizer() const {
    return m_interactivePop.get();
}

// Only the top controller takes part in appearance changes; the ones below it are on the stack but
// not shown.
std::vector<UIViewController*> UINavigationController::childrenForAppearance() {
    if (m_children.empty()) return {};
    return {m_children.back().get()};
}

// The frame a child's view should have at rest, in container coordinates. The child gets the full
// bounds if there is no visible bar, or if it extends under the top edge and the bar is
// translucent or the child accepts opaque bars. Otherwise it starts at the bar's lower edge: with
// that edge at 91 in a container 852 tall, the child gets y 91 and height 761. The transition
// callbacks offset this frame sideways.
CGRect UINavigationController::contentFrameFor(UIViewController* vc) {
    UIView* v = viewIfLoaded();
    CGRect b = v ? v->bounds() : UIScreen::mainScreen()->bounds();
    if (!vc || m_navigationBarHidden || !m_navigationBar) return b;
    bool translucent = m_navigationBar->isTranslucent();
    bool underBar = (vc->edgesForExtendedLayout() & UIRectEdgeTop) && (translucent || vc->extendedLayoutIncludesOpaqueBars());
    if (underBar) return b;
    CGFloat top = CGRectGetMaxY(m_navigationBar->frame());
    return CGRectMake(b.origin.x, b.origin.y + top, b.size.width, std::max(0.0, b.size.height - top));
}

UIEdgeInsets UINavigationController::LSContentOverlayInsetsForChild(const UIViewController* child) const {
    UIView* v = viewIfLoaded();
    UIView* cv = child ? child->viewIfLoaded() : nullptr;
    if (!v || !cv || cv->superview() != v || !m_navigationBar || m_navigationBarHidden || m_navigationBar->isHidden())
        return UIEdgeInsetsZero;
    // How far the bar reaches over the child. With the bar's lower edge at 91, a child starting at
    // y 0 gets a top inset of 91 and one starting at 91 gets 0, so this matches either result of
    // contentFrameFor.
    CGFloat covered = CGRectGetMaxY(m_navigationBar->frame()) - CGRectGetMinY(cv->frame());
    return UIEdgeInsetsMake(std::max(0.0, covered), 0, 0, 0);
}

void UINavigationController::layoutContainer() {
    UIView* v = viewIfLoaded();
    if (!v) return;
    CGRect b = v->bounds();
    if (m_navigationBar) {
        CGFloat top = UIScreen::mainScreen()->safeAreaInsets().top;
        // Only the part of the safe area that overlaps this view pushes the bar down. With a safe
        // area of 47, a view at the top of the window puts its bar at 47, while one starting at y
        // 60 puts it at 0. Outside a window the full inset is used.
        if (v->window()) top = std::max(0.0, top - v->convertRectToView(v->bounds(), nullptr).origin.y);
        m_navigationBar->setFrame(CGRectMake(b.origin.x, b.origin.y + top, b.size.width, kLSNavigationBarHeight));
        m_navigationBar->setHidden(m_navigationBarHidden);
        // Child views may have been inserted since the last layout, and the bar must stay above
        // them.
        if (m_navigationBar->superview() == v) v->bringSubviewToFront(m_navigationBar);
    }
    // The bar is placed even now, but the child views belong to the transition: setting the top
    // view's resting frame here would make it jump to the end of its slide.
    if (LSTransitionRunning()) return;
    if (m_children.empty()) return;
    VC* top = m_children.back().get();
    if (UIView* tv = top->viewIfLoaded(); tv && tv->superview() == v) {
        // Computed after the bar has been placed, because contentFrameFor reads the bar's frame.
        CGRect f = contentFrameFor(top);
        if (!(tv->frame() == f)) tv->setFrame(f);
        top->LSLayoutView();
    }
}

// Rebuilds the whole item list from the stack, bottom to top, so the last item is always that of
// the top controller.
void UINavigationController::updateNavigationBar() {
    if (!m_navigationBar) return;
    NSArray::Storage items;
    for (const auto& c : m_children) items.emplace_back(c->navigationItem());
    m_navigationBar->LSSetItems(NSArray::arrayWithVector(std::move(items)));
}

bool UINavigationController::LSBeginInteractivePop() {
    if (m_children.size() < 2 || LSTransitionRunning()) return false;
    // The pop message has no argument for "interactive", so this flag carries it to Nav_pop, which
    // reads and clears it. The reset after the call covers a pop that ended without Nav_pop
    // consuming it; a leftover flag would turn the next ordinary pop into one that waits for a
    // finger.
    m_nextPopInteractive = true;
    Strong<VC> popped = popViewControllerAnimated(true);
    m_nextPopInteractive = false;
    return popped != nullptr;
}

// ---------------------------------------------------------------------------
// Stack changes

struct UINavigationControllerImpl {
    static void UINavigationController_setupClass(Class cls);

/// Runs the transition between the old top and the new top of the stack.
/// `removed` are the controllers that leave the stack (their parent is
/// cleared at the end, or restored when an interactive pop is cancelled).
static void runStackTransition(Nav* nav, Strong<VC> from, Strong<VC> to, bool animated, bool interactive,
                               UINavigationControllerOperation op, std::vector<Strong<VC>> removed) {
    // Both moving flags are set before the on-screen check, and each way out of the transition
    // clears them again.
    if (to) to->LSSetMovingToParent(op == UINavigationControllerOperationPush);
    for (auto& r : removed) r->LSSetMovingFromParent(true);
    // Delegate and controller callbacks below may release the last outside reference to the
    // navigation controller.
    Strong<Nav> keep(nav);
    UIView* container = nav->view();
    if (!isShowing(nav) || from == to) {
        // Off screen: only the stack and the bar change; the views follow
        // when the container appears.
        if (from && from != to) {
            if (UIView* fv = from->viewIfLoaded(); fv && fv->superview() == container) fv->removeFromSuperview();
        }
        for (auto& r : removed) {
            r->LSSetMovingFromParent(false);
            // The parent is cleared before didMoveToParentViewController: is sent, so the
            // controller already sees itself detached when it is told.
            r->LSSetParent(nullptr);
            r->didMoveToParentViewController(nullptr);
        }
        if (to && op == UINavigationControllerOperationPush) {
            to->LSSetMovingToParent(false);
            to->didMoveToParentViewController(nav);
        }
        nav->updateNavigationBar();
        container->setNeedsLayout();
        return;
    }
    tellDelegate(nav, SEL_("navigationController:willShowViewController:animated:"), to, animated);
    VC::Transition t;
    t.owner = nav;
    t.from = from;
    t.to = to;
    t.container = container;
    // An interactive pop always counts as animated, since its views have to travel with the
    // finger.
    t.animated = animated || interactive;
    t.interactive = interactive;
    t.duration = t.animated ? pushDuration(nav, op, from, to) : 0;
    CGFloat width = container->bounds().size.width;
    bool push = op == UINavigationControllerOperationPush;
    // Puts the incoming view into the container, above the old one for a push and below it for a
    // pop, so the view that slides is the upper one. Without an old view it goes to index 0, under
    // the bar. The caller has already changed m_children, so the bar items set here are the new
    // ones.
    t.prepare = [nav, from, to, container, width, push, animated = t.animated] {
        UIView* tv = to->view();
        CGRect f = nav->contentFrameFor(to);
        tv->setFrame(f);
        tv->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
        if (push) {
            if (UIView* fv = from ? from->viewIfLoaded() : nullptr) container->insertSubviewAbove(tv, fv);
            else container->insertSubview(tv, 0);
        } else {
            if (UIView* fv = from ? from->viewIfLoaded() : nullptr) container->insertSubviewBelow(tv, fv);
            else container->insertSubview(tv, 0);
        }
        to->LSLayoutView();
        nav->updateNavigationBar();
        updateBottomBar(nav);
        // Done last: the view is laid out at its resting frame first, and only then moved one
        // width to the right to start its slide.
        if (animated && push) tv->setFrame(CGRectOffset(f, width, 0));
    };
    // The positions at the end of the slide. In a 400 point container a push leaves the old view
    // 120 points to the left, partly behind the new one, and a pop moves it 400 points to the
    // right, out of sight.
    auto finalFrames = [nav, from, to, width, push] {
        if (UIView* tv = to->viewIfLoaded()) tv->setFrame(nav->contentFrameFor(to));
        if (UIView* fv = from ? from->viewIfLoaded() : nullptr) {
            CGRect f = nav->contentFrameFor(from);
            fv->setFrame(push ? CGRectOffset(f, -width * 0.3, 0) : CGRectOffset(f, width, 0));
        }
    };
    t.animate = finalFrames;
    // Only pops are interactive, so this handles that direction alone. In a 400 point container at
    // p 0.25 the leaving view is at x 100 and the view below at -90; at p 1 they reach 400 and 0,
    // the same end as finalFrames.
    t.progress = [nav, from, to, width](double p) {
        if (UIView* fv = from ? from->viewIfLoaded() : nullptr) fv->setFrame(CGRectOffset(nav->contentFrameFor(from), width * p, 0));
        if (UIView* tv = to->viewIfLoaded()) tv->setFrame(CGRectOffset(nav->contentFrameFor(to), -width * 0.3 * (1 - p), 0));
    };
    t.cleanup = [nav, from, to, removed, push](bool cancelled) {
        if (cancelled) {
            // The pop did not happen: the stack and the views go back.
            for (auto& r : removed) {
                r->LSSetMovingFromParent(false);
                // `removed` is in stack order, so appending restores the original stack. The
                // parents were never cleared, so they need no repair.
                nav->m_children.push_back(r);
            }
            if (UIView* tv = to->viewIfLoaded()) tv->removeFromSuperview();
            if (UIView* fv = from ? from->viewIfLoaded() : nullptr) fv->setFrame(nav->contentFrameFor(from));
            nav->updateNavigationBar();
            updateBottomBar(nav);
            return;
        }
        if (UIView* fv = from ? from->viewIfLoaded() : nullptr) {
            fv->removeFromSuperview();
            // The slide left this view offset sideways; its resting frame is restored so that it
            // isn't out of place when it is shown again.
            fv->setFrame(nav->contentFrameFor(from));
        }
        if (UIView* tv = to->viewIfLoaded()) tv->setFrame(nav->contentFrameFor(to));
        for (auto& r : removed) {
            r->LSSetMovingFromParent(false);
            r->LSSetParent(nullptr);
            r->didMoveToParentViewController(nullptr);
        }
        if (push) {
            to->LSSetMovingToParent(false);
            to->didMoveToParentViewController(nav);
        }
    };
    t.done = [nav, to, animated = t.animated](bool cancelled) {
        // A cancelled pop showed no new controller, so the delegate hears nothing at the end even
        // though it got the will-show message.
        if (!cancelled) tellDelegate(nav, SEL_("navigationController:didShowViewController:animated:"), to, animated);
    };
    VC::LSRunTransition(std::move(t));
}

/// Takes the controllers above index `keep` off the stack (they keep their
/// parent until the transition ends).
static std::vector<Strong<VC>> takeAbove(Nav* nav, size_t keep) {
    // Controllers come off from the top down, each told first that it will lose its parent, and
    // are inserted at the front so the result keeps stack order. With A, B, C and keep 0, C goes
    // first, then B, and the result is B, C.
    std::vector<Strong<VC>> removed;
    while (nav->m_children.size() > keep + 1) {
        Strong<VC> c = nav->m_children.back();
        c->willMoveToParentViewController(nullptr);
        nav->m_children.pop_back();
        removed.insert(removed.begin(), c);
    }
    return removed;
}

static Strong<NSArray> arrayOf(const std::vector<Strong<VC>>& v) {
    // No controllers gives nil rather than an empty array, so callers can tell that nothing was
    // popped.
    if (v.empty()) return nullptr;
    NSArray::Storage s(v.begin(), v.end());
    return NSArray::arrayWithVector(std::move(s));
}

static Strong<NSObject> Nav_initWithRoot(Nav* self, SEL, VC* root) {
    // Sent through the runtime so that a subclass's own initWithNibName:bundle: runs. It must come
    // before the push, because it creates the bar that the push fills.
    objc::send<Strong<NSObject>>(self, SEL_("initWithNibName:bundle:"), static_cast<NSString*>(nullptr),
                                 static_cast<NSObject*>(nullptr));
    if (root) self->pushViewController(root, false);
    return Strong<NSObject>(self);
}

static Strong<NSObject> Nav_initWithNib(Nav* self, SEL cmd, NSString* nib, NSObject* bundle) {
    objc::sendSuper<Strong<NSObject>>(self, Nav::class_(), cmd, nib, bundle);
    // Guards against the initialiser running twice on one object, which would replace the bar and
    // the gesture.
    if (!self->m_navigationBar) {
        self->m_navigationBar = UIView::make<UINavigationBar>(CGRectMake(0, 47, 393, kLSNavigationBarHeight));
        // The controller owns the bar and the bar owns this handler, so a strong capture would be
        // a cycle that never frees.
        Weak<Nav> weak(self);
        self->m_navigationBar->LSSetBackHandler([weak] {
            if (auto nav = weak.lock()) nav->popViewControllerAnimated(true);
        });
        auto handler = objc::make<_UINavigationInteractiveTransition>();
        handler->m_nav = self;
        // Kept here so the handler lives as long as the controller, without relying on the
        // recogniser to retain its target or delegate.
        self->m_interactiveTransition = handler;
        self->m_interactivePop =
            UIScreenEdgePanGestureRecognizer::initWithTarget(handler.get(), SEL_("handleNavigationTransition:"));
        self->m_interactivePop->setEdges(UIRectEdgeLeft);
        self->m_interactivePop->setDelegate(handler.get());
    }
    return Strong<NSObject>(self);
}

static void Nav_loadView(Nav* self, SEL) {
    Strong<UIView> v = LSMakeLayoutContainerView();
    self->setView(v);
    if (self->m_navigationBar) v->addSubview(self->m_navigationBar);
    if (self->m_interactivePop) v->addGestureRecognizer(self->m_interactivePop);
}

static void Nav_viewWillAppear(Nav* self, SEL cmd, bool animated) {
    objc::sendSuper<void>(self, Nav::class_(), cmd, animated);
    // The top controller's view goes in before it is told it will appear.
    if (self->m_children.empty()) return;
    VC* top = self->m_children.back().get();
    UIView* container = self->view();
    UIView* tv = top->view();
    // Changes made off screen leave the new top's view out of the container; this is where it goes
    // in. Index 0 keeps it under the bar.
    if (tv->superview() != container) {
        tv->setFrame(self->contentFrameFor(top));
        tv->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
        container->insertSubview(tv, 0);
    }
    self->updateNavigationBar();
}

static Strong<NSArray> Nav_viewControllers(Nav* self, SEL) {
    // A copy of the stack: the returned array doesn't follow later pushes and pops.
    NSArray::Storage s(self->m_children.begin(), self->m_children.end());
    return NSArray::arrayWithVector(std::move(s));
}

// Nil is ignored, while a controller already on the stack or another navigation controller raises.
// Both checks come before any state changes, so a raise leaves the stack as it was.
static void Nav_push(Nav* self, SEL, VC* vc, bool animated) {
    if (!vc) return;
    for (const auto& c : self->m_children)
        if (c.get() == vc)
            NSException::raise(NSInvalidArgumentException, "Pushing the same view controller instance more than once is not supported");
    if (objc::as<Nav>(vc)) NSException::raise(NSInvalidArgumentException, "Pushing a navigation controller is not supported");
    Strong<Nav> keep(self);
    // Ending a running transition can itself change m_children, as a cancelled pop puts
    // controllers back, so the old top is read after this.
    Nav::LSCompleteRunningTransition(self);
    Strong<VC> from = self->m_children.empty() ? nullptr : self->m_children.back();
    Strong<VC> to(vc);
    // Comes after `from` was taken, since from here on the last child is the new controller.
    self->addChildViewController(vc);
    runStackTransition(self, from, to, animated, false, UINavigationControllerOperationPush, {});
}

// Returns the popped controller, or nil when only the root is left, as the root can't be popped.
// For an interactive pop the controller is returned at the start, and it may still come back if
// the gesture is cancelled.
static Strong<VC> Nav_pop(Nav* self, SEL, bool animated) {
    if (self->m_children.size() < 2) return nullptr;
    Strong<Nav> keep(self);
    bool interactive = self->m_nextPopInteractive;
    // Cleared before the running transition is completed, so that a pop made from one of its
    // callbacks isn't taken for the interactive one.
    self->m_nextPopInteractive = false;
    Nav::LSCompleteRunningTransition(self);
    // Checked again because completing the previous transition may have shortened the stack.
    if (self->m_children.size() < 2) return nullptr;
    Strong<VC> from = self->m_children.back();
    // The argument is the index of the controller to keep on top: with three on the stack it is 1,
    // so exactly one is removed.
    auto removed = takeAbove(self, self->m_children.size() - 2);
    Strong<VC> to = self->m_children.back();
    runStackTransition(self, from, to, animated, interactive, UINavigationControllerOperationPop, removed);
    return from;
}

// Removes everything above `target` and returns it in stack order. A target that isn't on the
// stack, or is already on top, changes nothing and gives nil.
static Strong<NSArray> Nav_popTo(Nav* self, SEL, VC* target, bool animated) {
    auto it = std::find_if(self->m_children.begin(), self->m_children.end(), [&](const Strong<VC>& c) { return c.get() == target; });
    if (it == self->m_children.end() || it + 1 == self->m_children.end()) return nullptr;
    Strong<Nav> keep(self);
    Nav::LSCompleteRunningTransition(self);
    size_t index = static_cast<size_t>(it - self->m_children.begin());
    Strong<VC> from = self->m_children.back();
    auto removed = takeAbove(self, index);
    Strong<VC> to = self->m_children.back();
    runStackTransition(self, from, to, animated, false, UINavigationControllerOperationPop, removed);
    return arrayOf(removed);
}

static Strong<NSArray> Nav_popToRoot(Nav* self, SEL, bool animated) {
    if (self->m_children.size() < 2) return nullptr;
    // Goes through the runtime, so an override of popToViewController:animated: sees pops to the
    // root as well.
    return objc::send<Strong<NSArray>>(self, SEL_("popToViewController:animated:"), self->m_children.front().get(), animated);
}

static void Nav_setViewControllers(Nav* self, SEL, NSArray* controllers, bool animated) {
    Strong<Nav> keep(self);
    Nav::LSCompleteRunningTransition(self);
    // The new stack, with entries that aren't view controllers skipped and only the first
    // occurrence of a duplicate kept: A, B, A becomes A, B.
    std::vector<Strong<VC>> next;
    if (controllers)
        for (const auto& o : *controllers)
            if (auto* vc = objc::as<VC>(o.get()); vc && std::find(next.begin(), next.end(), Strong<VC>(vc)) == next.end())
                next.emplace_back(vc);
    Strong<VC> from = self->m_children.empty() ? nullptr : self->m_children.back();
    std::vector<Strong<VC>> removed;
    for (auto& c : self->m_children)
        if (std::find(next.begin(), next.end(), c) == next.end()) {
            c->willMoveToParentViewController(nullptr);
            removed.push_back(c);
        }
    std::vector<Strong<VC>> added;
    for (auto& c : next)
        if (c->parentViewController() != self) {
            // A controller that belongs to another parent leaves it first, so it is never in two
            // child lists. The parent is then set directly, because m_children is replaced as a
            // whole below.
            if (c->parentViewController()) c->removeFromParentViewController();
            c->willMoveToParentViewController(self);
            c->LSSetParent(self);
            added.push_back(c);
        }
    self->m_children = next;
    Strong<VC> to = next.empty() ? nullptr : next.back();
    // True when the old top is not among the removed, which also holds when the stack was empty.
    bool wasInStack = std::find(removed.begin(), removed.end(), from) == removed.end();
    // The movement depends on what happens to the two tops. From A, B to A, B, C the old top stays
    // and C is new: a push. From A, B to A the old top leaves: a pop. From A, B to A, C the old
    // top leaves too, so C arrives with the pop movement. A new top that was already a child also
    // gives a pop, as decided further down.
    UINavigationControllerOperation op =
        from && !wasInStack ? UINavigationControllerOperationPop : UINavigationControllerOperationPush;
    if (to && to != from) {
        // Added controllers other than the new top arrive without a transition.
        for (auto& a : added)
            if (a != to) a->didMoveToParentViewController(self);
        bool toAdded = std::find(added.begin(), added.end(), to) != added.end();
        if (!toAdded) op = UINavigationControllerOperationPop;
        runStackTransition(self, from, to, animated, false, op, removed);
        // runStackTransition sends this message only for pushes, so a new controller that arrived
        // with the pop movement is told here.
        if (toAdded && op == UINavigationControllerOperationPop) to->didMoveToParentViewController(self);
    } else {
        // Either the top is unchanged or the new list is empty. No transition runs that would
        // finish the parent changes, so they are completed right away.
        for (auto& a : added) a->didMoveToParentViewController(self);
        for (auto& r : removed) {
            r->LSSetParent(nullptr);
            r->didMoveToParentViewController(nullptr);
        }
        self->updateNavigationBar();
    }
}

static VC* Nav_top(Nav* self, SEL) { return self->m_children.empty() ? nullptr : self->m_children.back().get(); }
// A presented controller covers the stack and wins, unless it is already being dismissed; then the
// top of the stack counts.
static VC* Nav_visible(Nav* self, SEL) {
    if (VC* p = self->presentedViewController(); p && !p->isBeingDismissed()) return p;
    return self->topViewController();
}
static UINavigationBar* Nav_bar(Nav* self, SEL) { return self->m_navigationBar.get(); }
// The animated argument is ignored: the bar appears or disappears at once. The layout request then
// gives the top view its new frame, as contentFrameFor depends on the hidden flag.
static void Nav_setBarHidden(Nav* self, SEL, bool hidden, bool) {
    if (self->m_navigationBarHidden == hidden) return;
    self->m_navigationBarHidden = hidden;
    if (self->m_navigationBar) self->m_navigationBar->setHidden(hidden);
    if (UIView* v = self->viewIfLoaded()) v->setNeedsLayout();
}
// Registered for both the status bar style and its visibility, so the top controller decides the
// two together.
static VC* Nav_childForStatusBar(Nav* self, SEL) { return self->topViewController(); }
static void Nav_setNavigationBar(Nav* self, SEL, UINavigationBar* bar) {
    // The host installs its own bar class this way (by key).
    if (!bar || bar == self->m_navigationBar.get()) return;
    UIView* v = self->viewIfLoaded();
    if (self->m_navigationBar) {
        // Copied before the old bar is let go, so the back button of the new bar still pops this
        // controller.
        bar->LSSetBackHandler(self->m_navigationBar->LSBackHandler());
        if (v && self->m_navigationBar->superview() == v) self->m_navigationBar->removeFromSuperview();
    }
    self->m_navigationBar = bar;
    if (v) v->addSubview(bar);
    // The new bar comes without this stack's items, so they are set from m_children.
    self->updateNavigationBar();
}

};

OBJC_CLASS_IMPL_WITH(UINavigationController, UIViewController, UINavigationControllerImpl) {
    objc::class_addMethod(cls, SEL_("initWithRootViewController:"), &Nav_initWithRoot);
    objc::class_addMethod(cls, SEL_("initWithNibName:bundle:"), &Nav_initWithNib);
    objc::class_addMethod(cls, SEL_("loadView"), &Nav_loadView);
    objc::class_addMethod(cls, SEL_("viewWillAppear:"), &Nav_viewWillAppear);
    objc::class_addMethod(cls, SEL_("viewControllers"), &Nav_viewControllers);
    objc::class_addMethod(cls, SEL_("setViewControllers:animated:"), &Nav_setViewControllers);
    objc::class_addMethod(cls, SEL_("pushViewController:animated:"), &Nav_push);
    objc::class_addMethod(cls, SEL_("popViewControllerAnimated:"), &Nav_pop);
    objc::class_addMethod(cls, SEL_("popToViewController:animated:"), &Nav_popTo);
    objc::class_addMethod(cls, SEL_("popToRootViewControllerAnimated:"), &Nav_popToRoot);
    objc::class_addMethod(cls, SEL_("topViewController"), &Nav_top);
    objc::class_addMethod(cls, SEL_("visibleViewController"), &Nav_visible);
    objc::class_addMethod(cls, SEL_("navigationBar"), &Nav_bar);
    objc::class_addMethod(cls, SEL_("setNavigationBar:"), &Nav_setNavigationBar);
    objc::class_addMethod(cls, SEL_("setNavigationBarHidden:animated:"), &Nav_setBarHidden);
    objc::class_addMethod(cls, SEL_("childViewControllerForStatusBarStyle"), &Nav_childForStatusBar);
    objc::class_addMethod(cls, SEL_("childViewControllerForStatusBarHidden"), &Nav_childForStatusBar);
    // Registering the members under these names lets lookups by ivar name reach the C++ fields.
    objc::class_addIvar(cls, "_navigationBar", &Nav::m_navigationBar);
    objc::class_addIvar(cls, "_delegate", &Nav::m_delegate);
}
