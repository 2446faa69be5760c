// Controllers in UIView's layout pass, and the safe area as containers and
// controllers shape it.
#include "ControllerTestSupport.h"

#include "platform/render/Renderer.h"
#include "platform/uikit/UINavigationController.h"
#include "platform/uikit/UIScrollView.h"
#include "platform/uikit/UITabBarController.h"
#include "platform/uikit/UIViewController.h"

#include <functional>

using namespace lstest;

namespace {

// A log separate from trace(). The fixture does not clear it, so each test empties it at the point
// where it starts to observe.
std::vector<std::string>& calls() {
    static std::vector<std::string> s_calls;
    return s_calls;
}

// A controller class the way the host registers its own: made at run time,
// overriding by selector and calling super, with a root view of its own class.
Class pageViewClass() {
    static Class s_cls = [] {
        Class c = objc::objc_allocateClassPair(UIView::class_(), "LSTestPageView");
        // The plus sign turns the lambda into a plain function pointer, which is possible only
        // because it captures nothing. The receiver and the selector come first, as in any method
        // implementation.
        objc::class_addMethod(c, SEL_("layoutSubviews"), +[](UIView* self, SEL cmd) {
            objc::sendSuper<void>(self, objc::objc_getClass("LSTestPageView"), cmd);
            calls().push_back("layoutSubviews");
        });
        objc::class_addMethod(c, SEL_("safeAreaInsetsDidChange"), +[](UIView* self, SEL cmd) {
            // Super is called from the named class, not from the object's own, so the override
            // stays correct for instances of a subclass.
            objc::sendSuper<void>(self, objc::objc_getClass("LSTestPageView"), cmd);
            calls().push_back("safeAreaInsetsDidChange");
        });
        objc::objc_registerClassPair(c);
        return c;
    }();
    return s_cls;
}

Class pageControllerClass() {
    static Class s_cls = [] {
        Class c = objc::objc_allocateClassPair(UIViewController::class_(), "LSTestPageController");
        // Called for its side effect: loadView below finds the view class by name, so that class
        // must be registered before any page loads its view.
        Class view = pageViewClass();
        (void)view;
        // Does not call super, because it supplies the root view itself.
        objc::class_addMethod(c, SEL_("loadView"), +[](UIViewController* self, SEL) {
            Strong<UIView> v = UIView::makeOfClass(objc::objc_getClass("LSTestPageView"), UIScreen::mainScreen()->bounds());
            // The view starts at screen size and has to follow whatever size its container gives
            // it later.
            v->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
            self->setView(v);
        });
        objc::class_addMethod(c, SEL_("viewWillLayoutSubviews"), +[](UIViewController* self, SEL cmd) {
            objc::sendSuper<void>(self, objc::objc_getClass("LSTestPageController"), cmd);
            calls().push_back("viewWillLayoutSubviews");
        });
        objc::class_addMethod(c, SEL_("viewDidLayoutSubviews"), +[](UIViewController* self, SEL cmd) {
            objc::sendSuper<void>(self, objc::objc_getClass("LSTestPageController"), cmd);
            calls().push_back("viewDidLayoutSubviews");
        });
        objc::class_addMethod(c, SEL_("viewSafeAreaInsetsDidChange"), +[](UIViewController* self, SEL cmd) {
            objc::sendSuper<void>(self, objc::objc_getClass("LSTestPageController"), cmd);
            calls().push_back("viewSafeAreaInsetsDidChange");
        });
        objc::objc_registerClassPair(c);
        return c;
    }();
    return s_cls;
}

Strong<UIViewController> page() { return UIViewController::createOfClass(pageControllerClass()); }

// Counts calls regardless of order, for tests where only the number matters.
long countOf(const std::string& what) { return std::count(calls().begin(), calls().end(), what); }

// One complete pass: the controller is told before and after, with the root view's own layout in
// between.
const std::vector<std::string> kOnePass = {"viewWillLayoutSubviews", "layoutSubviews", "viewDidLayoutSubviews"};

// A named way to set off layout. It receives the window and the page's root view and uses
// whichever it needs.
struct LayoutTrigger {
    const char* name;
    std::function<void(UIWindow*, UIView*)> run;
};

// GoogleTest finds this by argument type, so it must stay in the same namespace as LayoutTrigger.
// It prints the name in place of the raw bytes.
void PrintTo(const LayoutTrigger& t, std::ostream* os) { *os << t.name; }

} // namespace

class ControllerLayoutPassTest : public ControllerTest, public ::testing::WithParamInterface<LayoutTrigger> {};

TEST_P(ControllerLayoutPassTest, WrapsTheRootViewsLayoutOnce) {
    auto vc = page();
    window->setRootViewController(vc);
    // Gets the first layout out of the way, so that only the pass requested below is logged.
    settle();
    calls().clear();
    vc->view()->setNeedsLayout();
    GetParam().run(window, vc->view());
    // Compares the whole log, so a second pass or a changed order fails as well as a missing call.
    EXPECT_EQ(calls(), kOnePass);
    // Nothing is left for a later turn.
    calls().clear();
    // Another turn of the main queue would repeat the pass if the layout request were still
    // pending.
    LSPlatformDrainMainQueue();
    EXPECT_TRUE(calls().empty());
}

// Runs the same test once for each route into layout. The last argument makes each name the suffix
// of its test, so names must be unique and hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Paths, ControllerLayoutPassTest,
    ::testing::Values(LayoutTrigger{"RunLoopTurn", [](UIWindow*, UIView*) { LSPlatformDrainMainQueue(); }},
                      LayoutTrigger{"LayoutIfNeeded", [](UIWindow*, UIView* v) { v->layoutIfNeeded(); }},
                      LayoutTrigger{"WindowLayoutIfNeeded", [](UIWindow* w, UIView*) { w->layoutIfNeeded(); }},
                      LayoutTrigger{"LayerLayoutIfNeeded", [](UIWindow* w, UIView*) { w->layer()->layoutIfNeeded(); }},
                      LayoutTrigger{"Render", [](UIWindow* w, UIView*) { (void)LSRenderLayer(w->layer(), 1); }}),
    [](const ::testing::TestParamInfo<LayoutTrigger>& i) { return std::string(i.param.name); });

TEST_F(ControllerTest, ContainersLayTheirChildrenOutOncePerChange) {
    auto vc = page();
    auto nav = UINavigationController::initWithRootViewController(vc);
    // Emptied before the container enters the window, so the counts below include the very first
    // layout.
    calls().clear();
    window->setRootViewController(nav);
    settle();
    EXPECT_EQ(countOf("viewWillLayoutSubviews"), 1);
    EXPECT_EQ(countOf("layoutSubviews"), 1);
    EXPECT_EQ(countOf("viewDidLayoutSubviews"), 1);
    calls().clear();
    nav->setNavigationBarHidden(true, false);
    settle();
    // The number of passes is left open here. What must hold is that every pass is complete, so
    // two of each call would do, but two against one would not.
    EXPECT_EQ(countOf("viewWillLayoutSubviews"), countOf("viewDidLayoutSubviews"));
    EXPECT_EQ(countOf("layoutSubviews"), countOf("viewDidLayoutSubviews"));
}

// A page in a navigation controller inside a tab bar controller, the way the
// host's screens sit.
class SafeAreaTest : public ControllerTest {
protected:
    // The base fixture goes first because it creates the window. The hierarchy is then built from
    // the inside out: page, navigation controller, tab bar controller.
    void SetUp() override {
        ControllerTest::SetUp();
        vc = page();
        nav = UINavigationController::initWithRootViewController(vc);
        tab = UIViewController::create<UITabBarController>();
        tab->setViewControllers(NSArray::arrayWithObject(nav));
        window->setRootViewController(tab);
        settle();
    }
    // The base fixture settles and detaches the root while the controllers are still held. Only
    // then are the references dropped.
    void TearDown() override {
        ControllerTest::TearDown();
        vc = nullptr;
        nav = nullptr;
        tab = nullptr;
    }
    Strong<UIViewController> vc;
    Strong<UINavigationController> nav;
    Strong<UITabBarController> tab;
};

TEST_F(SafeAreaTest, BarsOfTheContainersEnterTheSafeArea) {
    EXPECT_EQ(window->safeAreaInsets(), UIEdgeInsetsMake(47, 0, 34, 0));
    EXPECT_EQ(tab->view()->safeAreaInsets(), UIEdgeInsetsMake(47, 0, 34, 0));
    // The tab bar covers the bottom of the navigation controller's view…
    EXPECT_EQ(nav->LSContentOverlayInsets(), UIEdgeInsetsMake(0, 0, 83, 0));
    // The bottom is 83, not 83 + 34: the tab bar already covers the home indicator's area, so the
    // two are not added. The top still comes from the window.
    EXPECT_EQ(nav->view()->safeAreaInsets(), UIEdgeInsetsMake(47, 0, 83, 0));
    // …and the translucent navigation bar the top of the page's.
    EXPECT_EQ(vc->LSContentOverlayInsets(), UIEdgeInsetsMake(91, 0, 0, 0));
    // The top is 47 + 44 = 91. The bottom of 83 is inherited from the navigation controller's
    // view, as the page's own overlay has none.
    EXPECT_EQ(vc->view()->safeAreaInsets(), UIEdgeInsetsMake(91, 0, 83, 0));
    // The same value must come back when asked through the runtime by selector.
    EXPECT_EQ(objc::send<UIEdgeInsets>(vc.get(), SEL_("_contentOverlayInsets")), UIEdgeInsetsMake(91, 0, 0, 0));
    // A subview takes what it covers of the page's unsafe margins.
    auto inner = UIView::make(CGRectMake(0, 60, 393, 700));
    vc->view()->addSubview(inner);
    // The view covers 60 to 760 of the page. At the top, 91 - 60 = 31 points are unsafe. At the
    // bottom the unsafe part starts at 852 - 83 = 769, which the view does not reach.
    EXPECT_EQ(inner->safeAreaInsets(), UIEdgeInsetsMake(31, 0, 0, 0));
}

TEST_F(SafeAreaTest, AViewBelowAnOpaqueBarHasNoTopInset) {
    nav->navigationBar()->setTranslucent(false);
    nav->view()->setNeedsLayout();
    settle();
    EXPECT_EQ(vc->view()->frame().origin.y, 91);
    // The page now starts where the bar ends, so nothing covers its top. The tab bar still covers
    // 83 points at the bottom.
    EXPECT_EQ(vc->view()->safeAreaInsets(), UIEdgeInsetsMake(0, 0, 83, 0));
}

TEST_F(SafeAreaTest, APushedPageThatHidesTheTabBarKeepsOnlyTheHomeIndicator) {
    auto next = page();
    next->setHidesBottomBarWhenPushed(true);
    nav->pushViewController(next, true);
    settle();
    // Without the tab bar the bottom falls from 83 to the window's own 34, while the navigation
    // bar still accounts for 91 at the top.
    EXPECT_EQ(next->view()->safeAreaInsets(), UIEdgeInsetsMake(91, 0, 34, 0));
}

TEST_F(SafeAreaTest, AScrollViewInThePageIsInsetByTheSafeArea) {
    // As large as the page, so it meets the page's full insets on every side.
    auto scroll = UIView::make<UIScrollView>(vc->view()->bounds());
    scroll->setContentSize(CGSize{393, 2000});
    vc->view()->addSubview(scroll);
    settle();
    EXPECT_EQ(scroll->adjustedContentInset(), UIEdgeInsetsMake(91, 0, 83, 0));
    // An offset of -91 rests the content's first line just under the bar.
    EXPECT_EQ(scroll->contentOffset(), (CGPoint{0, -91}));

    calls().clear();
    vc->setAdditionalSafeAreaInsets(UIEdgeInsetsMake(10, 0, 20, 0));
    LSPlatformDrainMainQueue();
    // Additional insets are added to those from the bars: 91 + 10 = 101 at the top and 83 + 20 =
    // 103 at the bottom.
    EXPECT_EQ(vc->view()->safeAreaInsets(), UIEdgeInsetsMake(101, 0, 103, 0));
    EXPECT_EQ(scroll->adjustedContentInset(), UIEdgeInsetsMake(101, 0, 103, 0));
    // Content that rested at the top stays at the new top.
    EXPECT_EQ(scroll->contentOffset(), (CGPoint{0, -101}));
    // The change is told once, view then controller, before the layout it causes.
    std::vector<std::string> expected = {"safeAreaInsetsDidChange", "viewSafeAreaInsetsDidChange"};
    // Five entries in all, compared exactly: the two notices and then a single layout pass.
    expected.insert(expected.end(), kOnePass.begin(), kOnePass.end());
    EXPECT_EQ(calls(), expected);
}

TEST_F(SafeAreaTest, NoChangeIsToldWhenTheSafeAreaStaysTheSame) {
    calls().clear();
    // Three nested views ask for layout, yet the page is laid out once. The notices depend on the
    // insets changing, not on layout having run.
    vc->view()->setNeedsLayout();
    nav->view()->setNeedsLayout();
    tab->view()->setNeedsLayout();
    LSPlatformDrainMainQueue();
    EXPECT_EQ(countOf("safeAreaInsetsDidChange"), 0);
    EXPECT_EQ(countOf("viewSafeAreaInsetsDidChange"), 0);
    EXPECT_EQ(countOf("layoutSubviews"), 1);
}

TEST_F(SafeAreaTest, MovingAViewIsNoticedByTheNextPass) {
    auto scroll = UIView::make<UIScrollView>(CGRectMake(0, 200, 393, 300));
    scroll->setContentSize(CGSize{393, 2000});
    vc->view()->addSubview(scroll);
    settle();
    // From 200 to 500 the view lies between the bar's end at 91 and the tab bar's start at 769, so
    // no inset applies.
    EXPECT_EQ(scroll->adjustedContentInset(), UIEdgeInsetsZero);
    scroll->setCenter(CGPoint{196.5, 150});  // now from y = 0 to 300, under the bar
    LSPlatformDrainMainQueue();
    // The bar now covers the first 91 points. The lower edge at 300 is still short of 769, so the
    // bottom stays at 0.
    EXPECT_EQ(scroll->adjustedContentInset(), UIEdgeInsetsMake(91, 0, 0, 0));
}
