/*
 * Drives view controllers through window, push, pop, present, dismiss, tab and trait changes and
 * checks which callbacks arrive and in what order. Recording controllers append strings such as
 * "A.viewWillAppear" to one shared trace. The usual path is to build a scene, settle it, clear the
 * trace, act, settle again and compare. Some tests also look at the state between the act and the
 * second settle, while a transition is still running. Hooks on viewWillAppear: add their own
 * markers to the trace or to a separate list.
 */
#include "ControllerTestSupport.h"

#include "platform/uikit/UINavigationController.h"
#include "platform/uikit/UITabBarController.h"
#include "platform/uikit/UIViewController.h"

#include <functional>

using namespace lstest;

namespace {

/// The trace without the layout calls.
std::vector<std::string> appearanceTrace() {
    std::vector<std::string> out;
    // The match is on the substring "Layout", so "B.viewWillLayoutSubviews" and
    // "B.viewDidLayoutSubviews" both drop out, and so would a marker text containing that word.
    for (const auto& e : trace())
        if (e.find("Layout") == std::string::npos) out.push_back(e);
    return out;
}

// Gives the position of the first match. A missing entry gives trace().size(), so it ranks after
// every recorded one, and comparing with the size tests that a call has not happened yet.
size_t indexOf(const std::string& entry) {
    auto& t = trace();
    return static_cast<size_t>(std::find(t.begin(), t.end(), entry) - t.begin());
}

// One row of the transition table. The expected list covers what is recorded from the start of act
// until the scene has settled, without layout calls.
struct LifecycleCase {
    const char* name;
    /// Builds the scene in the window; the trace is cleared after it.
    std::function<void(UIWindow*)> setUp;
    // Takes no window: the lambdas capture nothing and reach the controllers through the
    // namespace-scope variables below.
    std::function<void()> act;
    std::vector<std::string> expected;
};

// GoogleTest finds this overload by argument-dependent lookup and prints the case name in place of
// the raw bytes of the struct.
void PrintTo(const LifecycleCase& c, std::ostream* os) { *os << c.name; }

// The controllers of the scenes live for the whole test.
Strong<UIViewController> A, B;
// Filled only by the scenes that need a container and null in the others.
Strong<UINavigationController> nav;
Strong<UITabBarController> tab;

} // namespace

class LifecycleOrderTest : public ControllerTest, public ::testing::WithParamInterface<LifecycleCase> {};

TEST_P(LifecycleOrderTest, FollowsUIKitOrder) {
    // Made before setUp because the scene lambdas read A and B. Fresh controllers per case matter,
    // since viewDidLoad comes only once in a controller's life.
    A = recorder("A");
    B = recorder("B");
    const LifecycleCase& c = GetParam();
    c.setUp(window);
    // Lets transitions begun by setUp finish, so that their late did-calls cannot land in the
    // measured part after the trace is cleared.
    settle();
    trace().clear();
    c.act();
    // Animated transitions deliver their did-calls only as the clock moves, so the comparison has
    // to wait for this.
    settle();
    EXPECT_EQ(appearanceTrace(), c.expected);
    // These variables outlive the test body, so they are emptied by hand; otherwise the
    // controllers would be kept alive into the next case.
    A = B = nullptr;
    nav = nullptr;
    tab = nullptr;
}

// Where two controllers trade places, the outgoing one comes first in both the will pair and the
// did pair. A viewDidLoad stands ahead of them when the incoming view is needed for the first
// time.
INSTANTIATE_TEST_SUITE_P(
    Transitions, LifecycleOrderTest,
    ::testing::Values(
        LifecycleCase{"WindowRoot", [](UIWindow*) {}, [] {
                          // This scene's setUp is empty, so the whole first appearance falls into
                          // the measured part, including the loading of A's view.
                          nav = UINavigationController::initWithRootViewController(A);
                          UIApplication::sharedApplication()->keyWindow()->setRootViewController(nav);
                      },
                      {"A.viewDidLoad", "A.viewWillAppear", "A.viewDidAppear"}},
        LifecycleCase{"PushAnimated",
                      [](UIWindow* w) {
                          nav = UINavigationController::initWithRootViewController(A);
                          w->setRootViewController(nav);
                      },
                      [] { nav->pushViewController(B, true); },
                      {"B.viewDidLoad", "A.viewWillDisappear", "B.viewWillAppear", "A.viewDidDisappear", "B.viewDidAppear"}},
        LifecycleCase{"PopAnimated",
                      [](UIWindow* w) {
                          nav = UINavigationController::initWithRootViewController(A);
                          w->setRootViewController(nav);
                          // Pushing B here loads its view during setUp, which is why the expected
                          // list for the pop has no viewDidLoad.
                          nav->pushViewController(B, false);
                      },
                      [] { nav->popViewControllerAnimated(true); },
                      {"B.viewWillDisappear", "A.viewWillAppear", "B.viewDidDisappear", "A.viewDidAppear"}},
        LifecycleCase{"PresentFullScreen", [](UIWindow* w) { w->setRootViewController(A); },
                      [] {
                          // A full-screen presentation covers A, so A gets its disappear calls.
                          // The page sheet case below leaves the style at its default, and there
                          // only B is called.
                          B->setModalPresentationStyle(UIModalPresentationFullScreen);
                          A->presentViewController(B, true);
                      },
                      {"B.viewDidLoad", "A.viewWillDisappear", "B.viewWillAppear", "A.viewDidDisappear", "B.viewDidAppear"}},
        LifecycleCase{"PresentPageSheetKeepsPresenter", [](UIWindow* w) { w->setRootViewController(A); },
                      [] { A->presentViewController(B, true); },
                      {"B.viewDidLoad", "B.viewWillAppear", "B.viewDidAppear"}},
        LifecycleCase{"DismissFullScreen",
                      [](UIWindow* w) {
                          w->setRootViewController(A);
                          B->setModalPresentationStyle(UIModalPresentationFullScreen);
                          A->presentViewController(B, false);
                      },
                      [] { B->dismissViewControllerAnimated(true); },
                      {"B.viewWillDisappear", "A.viewWillAppear", "B.viewDidDisappear", "A.viewDidAppear"}},
        LifecycleCase{"TabSwitch",
                      [](UIWindow* w) {
                          tab = UIViewController::create<UITabBarController>();
                          // A, the first tab, is the one shown at the start. B's view is not
                          // loaded until its tab is selected, so B.viewDidLoad belongs to the
                          // measured part.
                          tab->setViewControllers(NSArray::arrayWithObjects({A, B}));
                          w->setRootViewController(tab);
                      },
                      [] { tab->setSelectedIndex(1); },
                      {"B.viewDidLoad", "A.viewWillDisappear", "B.viewWillAppear", "A.viewDidDisappear", "B.viewDidAppear"}}),
    [](const ::testing::TestParamInfo<LifecycleCase>& info) { return info.param.name; });

TEST_F(ControllerTest, PushLaysTheNewViewOutBetweenWillAppearAndTheDidCalls) {
    auto a = recorder("A"), b = recorder("B");
    auto n = UINavigationController::initWithRootViewController(a);
    window->setRootViewController(n);
    settle();
    trace().clear();
    // Animated on purpose: it leaves an interval between this call and settle() in which the
    // half-done state can be checked.
    n->pushViewController(b, true);
    // Until the clock moves, the push is under way: no did-calls yet.
    EXPECT_EQ(indexOf("B.viewDidAppear"), trace().size());
    // The stack and the parent link change inside the push call, while
    // isMovingToParentViewController() holds only for as long as the transition runs.
    EXPECT_EQ(n->viewControllers()->count(), 2u);
    EXPECT_EQ(b->navigationController(), n.get());
    EXPECT_TRUE(b->isMovingToParentViewController());
    settle();
    // Searches the full trace, since appearanceTrace() would have removed the two layout entries
    // this order is about.
    size_t willAppear = indexOf("B.viewWillAppear"), willLayout = indexOf("B.viewWillLayoutSubviews"),
           didLayout = indexOf("B.viewDidLayoutSubviews"), didDisappear = indexOf("A.viewDidDisappear");
    EXPECT_LT(willAppear, willLayout);
    EXPECT_LT(willLayout, didLayout);
    EXPECT_LT(didLayout, didDisappear);
    EXPECT_FALSE(b->isMovingToParentViewController());
    EXPECT_EQ(b->viewIfLoaded()->superview(), n->view());
    // A's view stays loaded but leaves the hierarchy once B covers it. viewIfLoaded() reads it
    // without causing a load.
    EXPECT_EQ(a->viewIfLoaded()->superview(), nullptr);
    // Under a translucent bar the content fills the container.
    EXPECT_EQ(b->viewIfLoaded()->frame(), CGRectMake(0, 0, 393, 852));
}

TEST_F(ControllerTest, PopAnswersThePoppedControllersAndClearsTheirParentAtTheEnd) {
    auto a = recorder("A"), b = recorder("B"), c = recorder("C");
    auto n = UINavigationController::initWithRootViewController(a);
    window->setRootViewController(n);
    n->pushViewController(b, false);
    n->pushViewController(c, false);
    // Without animation the pop is complete when the call returns, so the parent is already gone
    // on the next line with no settle() between. The same controller can then be pushed again.
    EXPECT_EQ(n->popViewControllerAnimated(false), c);
    EXPECT_EQ(c->parentViewController(), nullptr);
    n->pushViewController(c, false);
    // With the stack at A, B, C this answers B and C in stack order, lowest first, and leaves A.
    // The new top is in place at once, although the animation is still to run.
    Strong<NSArray> popped = n->popToRootViewControllerAnimated(true);
    // An ASSERT, because the lines below dereference the array.
    ASSERT_TRUE(popped);
    ASSERT_EQ(popped->count(), 2u);
    EXPECT_EQ(popped->objectAtIndex(0), b.get());
    EXPECT_EQ(popped->objectAtIndex(1), c.get());
    EXPECT_EQ(n->topViewController(), a.get());
    // During the animation the popped top still knows its navigation controller.
    EXPECT_EQ(c->navigationController(), n.get());
    settle();
    EXPECT_EQ(c->navigationController(), nullptr);
    EXPECT_EQ(b->parentViewController(), nullptr);
    // Only the root is left, and it cannot be popped: the answer is null and the stack stays as it
    // is.
    EXPECT_EQ(n->popViewControllerAnimated(true), nullptr);
    // A is already on the stack, and a controller may be there only once, so the push throws.
    EXPECT_THROW(n->pushViewController(a, false), NSException);
}

namespace {

std::vector<std::string> s_hookSeen;
// Receives the implementation that the hook replaces. The hook has to call through it, or the real
// viewWillAppear: would no longer run.
Original<void(bool)> orig_UIViewController_viewWillAppear;
void hook_UIViewController_viewWillAppear(UIViewController* self, SEL cmd, bool animated) {
    orig_UIViewController_viewWillAppear(self, cmd, animated);
    // The name comes from the object's own class and not from the hooked one, so a subclass that
    // merely inherits the method is listed under its own name.
    s_hookSeen.push_back(std::string(objc::class_getName(self->isa())) + (animated ? " animated" : ""));
}

} // namespace

TEST_F(ControllerTest, HookOnUIViewControllerSeesSubclassesThatDoNotOverride) {
    // The new class gets no methods of its own, so a viewWillAppear: sent to it is looked up in
    // UIViewController, where the hook sits.
    Class plain = objc::objc_allocateClassPair(UIViewController::class_(), "LSPlainController");
    objc::objc_registerClassPair(plain);
    MSHookMessageEx(UIViewController::class_(), SEL_("viewWillAppear:"), &hook_UIViewController_viewWillAppear,
                    &orig_UIViewController_viewWillAppear);
    auto root = UIViewController::createOfClass(plain);
    auto n = UINavigationController::initWithRootViewController(root);
    window->setRootViewController(n);
    auto next = UIViewController::createOfClass(plain);
    n->pushViewController(next, true);
    settle();
    // The navigation controller's own override calls super, so the hook sees it too.
    EXPECT_EQ(s_hookSeen, (std::vector<std::string>{"UINavigationController", "LSPlainController", "LSPlainController animated"}));
}

namespace {

Original<void(bool)> orig_Recording_viewWillAppear;
// Calls the original first, so "A.viewWillAppear" is in the trace before any marker, and then
// registers blocks with the running transition that mark when they are called.
void hook_Recording_viewWillAppear(UIViewController* self, SEL cmd, bool animated) {
    orig_Recording_viewWillAppear(self, cmd, animated);
    UIViewControllerTransitionCoordinator* coordinator = self->transitionCoordinator();
    // A coordinator exists only during a transition. Showing the window's root without animation
    // has none, and neither does the reappearance after a cancelled pop.
    if (!coordinator) {
        mark("no coordinator");
        return;
    }
    // Copied into a string that the blocks capture by value, because they run after this function
    // has returned.
    std::string who = self->title() ? std::string(self->title()->view()) : "?";
    auto alongside = objc::makeBlock<void(id)>([who](id ctx) {
        auto* c = objc::as<UIViewControllerTransitionCoordinator>(ctx);
        mark(who + " alongside" + (c && c->isAnimated() ? " animated" : ""));
    });
    auto completion = objc::makeBlock<void(id)>([who](id ctx) {
        auto* c = objc::as<UIViewControllerTransitionCoordinator>(ctx);
        mark(who + " completion" + (c && c->isCancelled() ? " cancelled" : ""));
    });
    coordinator->animateAlongsideTransition(alongside.get(), completion.get());
    // Leaves a mark only in interactive transitions: the plain push below expects no "interaction
    // ended" entry.
    auto interaction = objc::makeBlock<void(id)>([who](id ctx) {
        auto* c = objc::as<UIViewControllerTransitionCoordinator>(ctx);
        mark(who + " interaction ended" + (c && c->isCancelled() ? " cancelled" : " finished"));
    });
    coordinator->notifyWhenInteractionChangesUsingBlock(interaction.get());
}

void hookRecordingViewWillAppear() {
    // Hooks the recording class and not UIViewController, so the navigation controller's own
    // viewWillAppear: adds no markers.
    MSHookMessageEx(recordingControllerClass(), SEL_("viewWillAppear:"), &hook_Recording_viewWillAppear,
                    &orig_Recording_viewWillAppear);
}

} // namespace

TEST_F(ControllerTest, TransitionCoordinatorRunsAlongsideAtTheStartAndCompletionBeforeTheDidCalls) {
    hookRecordingViewWillAppear();
    auto a = recorder("A"), b = recorder("B");
    auto n = UINavigationController::initWithRootViewController(a);
    window->setRootViewController(n);
    settle();
    EXPECT_EQ(appearanceTrace(), (std::vector<std::string>{"A.viewDidLoad", "A.viewWillAppear", "no coordinator", "A.viewDidAppear"}));
    trace().clear();
    n->pushViewController(b, true);
    EXPECT_NE(n->transitionCoordinator(), nullptr);
    // The pushed controller answers the coordinator of its container, the same object and not a
    // second one.
    EXPECT_EQ(b->transitionCoordinator(), n->transitionCoordinator());
    EXPECT_EQ(n->transitionCoordinator()->viewControllerForKey(UITransitionContextToViewControllerKey), b.get());
    EXPECT_EQ(n->transitionCoordinator()->transitionDuration(), kLSPushDuration);
    // Half the duration leaves the push under way, so the completion block must not have run yet.
    LSPlatformAdvanceClock(kLSPushDuration / 2);
    EXPECT_EQ(trace().back().find("completion"), std::string::npos);
    settle();
    EXPECT_EQ(appearanceTrace(), (std::vector<std::string>{"B.viewDidLoad", "A.viewWillDisappear", "B.viewWillAppear",
                                                           "B alongside animated", "B completion", "A.viewDidDisappear",
                                                           "B.viewDidAppear"}));
    // The coordinator goes away with the transition, for the container and the child alike.
    EXPECT_EQ(n->transitionCoordinator(), nullptr);
    EXPECT_EQ(b->transitionCoordinator(), nullptr);
}

TEST_F(ControllerTest, PresentationHasACoordinatorForBothSides) {
    auto a = recorder("A"), b = recorder("B");
    window->setRootViewController(a);
    a->presentViewController(b, true);
    // An ASSERT, because the coordinator is dereferenced two lines down.
    ASSERT_NE(b->transitionCoordinator(), nullptr);
    EXPECT_EQ(a->transitionCoordinator(), b->transitionCoordinator());
    EXPECT_EQ(b->transitionCoordinator()->transitionDuration(), kLSPresentDuration);
    EXPECT_TRUE(b->isBeingPresented());
    EXPECT_EQ(a->presentedViewController(), b.get());
    EXPECT_EQ(b->presentingViewController(), a.get());
    int completions = 0;
    settle();
    EXPECT_FALSE(b->isBeingPresented());
    EXPECT_EQ(a->transitionCoordinator(), nullptr);
    // The block counts through a reference to a local, so the dismissal has to finish within the
    // test; settle() below sees to that.
    b->dismissViewControllerAnimated(true, objc::makeBlock<void()>([&] { ++completions; }));
    EXPECT_TRUE(b->isBeingDismissed());
    // The links between presenter and presented stay in place until the dismissal animation ends,
    // and the completion block waits for the same moment.
    EXPECT_EQ(a->presentedViewController(), b.get());
    EXPECT_EQ(completions, 0);
    settle();
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(a->presentedViewController(), nullptr);
    EXPECT_EQ(b->presentingViewController(), nullptr);
    EXPECT_EQ(b->viewIfLoaded()->window(), nullptr);
}

// One way to let go of the edge swipe. The offset counts from where the finger came down, not from
// the screen edge.
struct InteractivePopCase {
    const char* name;
    CGFloat releaseAt;  // finger offset when released
    bool finished;
};

void PrintTo(const InteractivePopCase& c, std::ostream* os) { *os << c.name; }

class InteractivePopTest : public ControllerTest, public ::testing::WithParamInterface<InteractivePopCase> {};

TEST_P(InteractivePopTest, EndsAsTheFingerDecides) {
    const InteractivePopCase& c = GetParam();
    hookRecordingViewWillAppear();
    auto a = recorder("A"), b = recorder("B");
    auto n = UINavigationController::initWithRootViewController(a);
    window->setRootViewController(n);
    n->pushViewController(b, false);
    settle();
    trace().clear();
    UIScreenEdgePanGestureRecognizer* pop = n->interactivePopGestureRecognizer();
    ASSERT_NE(pop, nullptr);
    EXPECT_EQ(pop->edges(), UIRectEdgeLeft);
    EXPECT_EQ(pop->view(), n->view());
    CGPoint zero{0, 0};
    // Comes down at x = 2, near the left edge, then moves by 20 and 80 without lifting. The rest
    // of the test needs a pan that has begun, hence the ASSERT.
    ASSERT_TRUE(pop->simulatePan(CGPoint{2, 400}, {CGPoint{20, 0}, CGPoint{80, 0}}, false, &zero));
    // The stack changed at once; the interaction is under way.
    EXPECT_EQ(n->viewControllers()->count(), 1u);
    ASSERT_NE(n->transitionCoordinator(), nullptr);
    EXPECT_TRUE(n->transitionCoordinator()->isInteractive());
    // Progress is the finger's offset over the container's width: 80 / 393 is about 0.2, and the
    // starting x of 2 does not count.
    EXPECT_NEAR(n->transitionCoordinator()->percentComplete(), 80.0 / 393, 1e-9);
    pop->simulatePanTo(CGPoint{c.releaseAt, 0});
    pop->simulateEnd();
    settle();
    // Both outcomes share these entries, since the pop starts the same way; only the ending of the
    // interaction mark depends on the release.
    std::vector<std::string> expected{"B.viewWillDisappear", "A.viewWillAppear", "A alongside animated",
                                      c.finished ? "A interaction ended finished" : "A interaction ended cancelled"};
    if (c.finished) {
        expected.insert(expected.end(), {"A completion", "B.viewDidDisappear", "A.viewDidAppear"});
    } else {
        // A cancelled pop is undone by calls of its own: after the completion block A disappears
        // again and B reappears, by then with no coordinator.
        expected.insert(expected.end(), {"A completion cancelled", "A.viewWillDisappear", "A.viewDidDisappear",
                                         "B.viewWillAppear", "no coordinator", "B.viewDidAppear"});
    }
    EXPECT_EQ(appearanceTrace(), expected);
    // The stack had dropped to one during the swipe; cancelling puts B back, so the count returns
    // to two.
    EXPECT_EQ(n->viewControllers()->count(), c.finished ? 1u : 2u);
    EXPECT_EQ(n->topViewController(), c.finished ? a.get() : b.get());
    EXPECT_EQ(b->navigationController(), c.finished ? nullptr : n.get());
    EXPECT_EQ(n->transitionCoordinator(), nullptr);
}

// Released at 260, progress is 260 / 393, about 0.66, and the pop finishes; at 120 it is about
// 0.31 and B stays.
INSTANTIATE_TEST_SUITE_P(Release, InteractivePopTest,
                         ::testing::Values(InteractivePopCase{"PastHalfwayFinishes", 260, true},
                                           InteractivePopCase{"BeforeHalfwayCancels", 120, false}),
                         [](const ::testing::TestParamInfo<InteractivePopCase>& info) { return info.param.name; });

TEST_F(ControllerTest, InteractivePopDoesNotBeginAtTheRoot) {
    auto n = UINavigationController::initWithRootViewController(recorder("A"));
    window->setRootViewController(n);
    // Starts at the same point as the swipe that works above, but with only the root on the stack
    // the recognizer fails instead of beginning.
    EXPECT_FALSE(n->interactivePopGestureRecognizer()->simulatePan(CGPoint{2, 400}, {CGPoint{200, 0}}));
    EXPECT_EQ(n->interactivePopGestureRecognizer()->state(), UIGestureRecognizerStateFailed);
}

TEST_F(ControllerTest, TraitChangeReachesControllersParentFirstAndPresentedOnes) {
    auto parent = recorder("P"), child = recorder("C"), presented = recorder("M");
    window->setRootViewController(parent);
    // Containment in its usual order: add the child, add its view, then tell the child that the
    // move is done.
    parent->addChildViewController(child);
    parent->view()->addSubview(child->view());
    child->didMoveToParentViewController(parent);
    parent->presentViewController(presented, false);
    settle();
    trace().clear();
    UIApplication::setSystemAppearance(true);
    std::vector<std::string> traits;
    // Keeps only the trait entries, so other callbacks set off by the change do not affect the
    // order check.
    for (const auto& e : trace())
        if (e.find("traitCollectionDidChange") != std::string::npos) traits.push_back(e);
    EXPECT_EQ(traits, (std::vector<std::string>{"P.traitCollectionDidChange", "C.traitCollectionDidChange",
                                                "M.traitCollectionDidChange"}));
    EXPECT_EQ(child->traitCollection()->userInterfaceStyle(), UIUserInterfaceStyleDark);
    trace().clear();
    // An override reaches only the controller it is set on and what lies below it. The unfiltered
    // trace is compared, so a call to P or M would fail the test.
    child->setOverrideUserInterfaceStyle(UIUserInterfaceStyleLight);
    EXPECT_EQ(trace(), (std::vector<std::string>{"C.traitCollectionDidChange"}));
    EXPECT_EQ(child->traitCollection()->userInterfaceStyle(), UIUserInterfaceStyleLight);
}

namespace {
// A method body for the Objective-C runtime: the receiver and the selector come first, even though
// neither is used.
UIStatusBarStyle Light_style(UIViewController*, SEL) { return UIStatusBarStyleLightContent; }
} // namespace

TEST_F(ControllerTest, StatusBarStyleFollowsTheVisibleChild) {
    Class light = objc::objc_allocateClassPair(UIViewController::class_(), "LSLightPage");
    objc::class_addMethod(light, SEL_("preferredStatusBarStyle"), &Light_style);
    objc::objc_registerClassPair(light);
    auto a = recorder("A");
    auto n = UINavigationController::initWithRootViewController(a);
    auto tabs = UIViewController::create<UITabBarController>();
    // Nests the page two containers deep, so the style query has to go from the tab controller
    // through the navigation controller to its top controller.
    tabs->setViewControllers(NSArray::arrayWithObject(n));
    window->setRootViewController(tabs);
    EXPECT_EQ(LSStatusBarStyleForWindow(window), UIStatusBarStyleDefault);
    n->pushViewController(UIViewController::createOfClass(light), false);
    EXPECT_EQ(LSStatusBarStyleForWindow(window), UIStatusBarStyleLightContent);
    // Read just before the request, so the check is on the difference and earlier updates do not
    // matter.
    NSUInteger updates = LSStatusBarUpdateCount();
    n->topViewController()->setNeedsStatusBarAppearanceUpdate();
    EXPECT_EQ(LSStatusBarUpdateCount(), updates + 1);
    EXPECT_EQ(LSCurrentStatusBarStyle(), UIStatusBarStyleLightContent);
}
