// UIScrollView: offsets through the runtime, delegate calls, adjusted insets.

#include "platform/foundation/Clock.h"
#include "platform/uikit/UIScrollView.h"
#include "platform/uikit/UIWindow.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {
// Drives a scroll view through direct offsets, animation, inset changes and simulated drags, then
// checks where it rests and what it told its delegate. The delegate's methods are added at
// runtime, and each appends one line to this shared log, so the order of entries is the order of
// calls. The log outlives a single test, so the tests that compare it clear it first, and again
// before a new phase. Animated scrolling runs on a virtual clock that the test moves by hand.
std::vector<std::string> g_log;
} // namespace

class CtlScrollDelegate : public NSObject {
    OBJC_CLASS(CtlScrollDelegate)
public:
    CtlScrollDelegate() = default;
    // A negative value leaves the proposed resting point alone; zero or more replaces it when a
    // drag ends.
    CGFloat m_forceTargetY = -1;
};

OBJC_CLASS_IMPL(CtlScrollDelegate, NSObject) {
    objc::class_addMethod(cls, SEL_("scrollViewDidScroll:"), +[](CtlScrollDelegate*, SEL, UIScrollView* sv) {
        // The offset is cut to a whole number, so fractional positions during an animation log
        // without their decimals.
        g_log.push_back("didScroll " + std::to_string(static_cast<int>(sv->contentOffset().y)));
    });
    objc::class_addMethod(cls, SEL_("scrollViewWillBeginDragging:"), +[](CtlScrollDelegate*, SEL, UIScrollView*) {
        g_log.push_back("willBeginDragging");
    });
    objc::class_addMethod(cls, SEL_("scrollViewWillEndDragging:withVelocity:targetContentOffset:"),
                          +[](CtlScrollDelegate* self, SEL, UIScrollView*, CGPoint, CGPoint* target) {
                              // Logged before the override, so the entry shows the target the
                              // scroll view proposed, not the one the delegate picked.
                              g_log.push_back("willEndDragging " + std::to_string(static_cast<int>(target->y)));
                              // The target is an in-out pointer: writing through it changes where
                              // the scroll view comes to rest.
                              if (self->m_forceTargetY >= 0) target->y = self->m_forceTargetY;
                          });
    objc::class_addMethod(cls, SEL_("scrollViewDidEndDragging:willDecelerate:"), +[](CtlScrollDelegate*, SEL, UIScrollView*, bool d) {
        g_log.push_back(std::string("didEndDragging ") + (d ? "decelerate" : "stop"));
    });
    objc::class_addMethod(cls, SEL_("scrollViewWillBeginDecelerating:"), +[](CtlScrollDelegate*, SEL, UIScrollView*) {
        g_log.push_back("willBeginDecelerating");
    });
    objc::class_addMethod(cls, SEL_("scrollViewDidEndDecelerating:"), +[](CtlScrollDelegate*, SEL, UIScrollView*) {
        g_log.push_back("didEndDecelerating");
    });
    objc::class_addMethod(cls, SEL_("scrollViewDidEndScrollingAnimation:"), +[](CtlScrollDelegate*, SEL, UIScrollView*) {
        g_log.push_back("didEndScrollingAnimation");
    });
}

TEST(ScrollView, SetContentOffsetGoesThroughTheRuntimeAndTellsTheDelegate) {
    g_log.clear();
    // Static so that the hook, a function without captures, can reach it.
    static std::vector<CGPoint> s_hooked;
    static objc::Original<void(CGPoint)> orig;
    MSHookMessageEx(UIScrollView::class_(), SEL_("setContentOffset:"),
                    +[](UIScrollView* self, SEL cmd, CGPoint p) {
                        s_hooked.push_back(p);
                        orig(self, cmd, p);
                    },
                    &orig);
    Strong<UIScrollView> sv = UIView::make<UIScrollView>(CGRectMake(0, 0, 100, 100));
    auto delegate = objc::make<CtlScrollDelegate>();
    sv->setDelegate(delegate);
    sv->setContentSize({100, 1000});
    sv->setContentOffset({0, 120});
    // Exactly one call: setting the delegate and the content size did not go through the hooked
    // setter.
    ASSERT_EQ(s_hooked.size(), 1u);
    EXPECT_EQ(sv->contentOffset(), (CGPoint{0, 120}));
    EXPECT_EQ(sv->bounds().origin, (CGPoint{0, 120}));  // bounds origin is the offset
    EXPECT_EQ(g_log, (std::vector<std::string>{"didScroll 120"}));

    // Not animated: one step through the hooked method.
    sv->setContentOffset({0, 40}, false);
    EXPECT_EQ(s_hooked.size(), 2u);

    // Animated: every frame goes through the hook; the end is reported once.
    g_log.clear();
    // Switched on before the animation starts, so that it moves only when the clock is advanced.
    LSPlatformUseVirtualClock();
    sv->setContentOffset({0, 340}, true);
    // Starting the animation moves nothing by itself; the offset stays at 40 until time passes.
    EXPECT_EQ(sv->contentOffset().y, 40);
    LSPlatformAdvanceClock(0.15);
    CGFloat mid = sv->contentOffset().y;
    EXPECT_GT(mid, 40);
    EXPECT_LT(mid, 340);
    // 0.45 seconds in total, by which time the animation must have landed exactly on its target.
    LSPlatformAdvanceClock(0.3);
    EXPECT_EQ(sv->contentOffset().y, 340);
    // Two calls came from the steps above, so the animation must have added at least three.
    EXPECT_GT(s_hooked.size(), 4u);
    EXPECT_EQ(g_log.back(), "didEndScrollingAnimation");
    EXPECT_EQ(std::count(g_log.begin(), g_log.end(), "didEndScrollingAnimation"), 1);
}

TEST(ScrollView, AdjustedInsetAddsTheSafeAreaByBehaviour) {
    Strong<UIWindow> window = UIWindow::makeFullScreen();
    window->makeKeyAndVisible();
    Strong<UIScrollView> sv = UIView::make<UIScrollView>(window->bounds());
    sv->setContentInset(UIEdgeInsetsMake(10, 0, 5, 0));
    window->addSubview(sv);
    sv->layoutIfNeeded();
    // The cases below build on these numbers: with the safe area, top is 47 + 10 = 57 and bottom
    // is 34 + 5 = 39; without it only 10 and 5 remain.
    EXPECT_EQ(sv->safeAreaInsets(), UIEdgeInsetsMake(47, 0, 34, 0));

    struct Case {
        UIScrollViewContentInsetAdjustmentBehavior behavior;
        // Matters only for the scrollable axes behaviour: 100 points fit the window and get no
        // safe area, while 2000 can scroll and do.
        CGFloat contentHeight;
        UIEdgeInsets expected;
    } cases[] = {
        {UIScrollViewContentInsetAdjustmentAutomatic, 100, {57, 0, 39, 0}},
        {UIScrollViewContentInsetAdjustmentAlways, 100, {57, 0, 39, 0}},
        {UIScrollViewContentInsetAdjustmentNever, 100, {10, 0, 5, 0}},
        {UIScrollViewContentInsetAdjustmentScrollableAxes, 100, {10, 0, 5, 0}},
        {UIScrollViewContentInsetAdjustmentScrollableAxes, 2000, {57, 0, 39, 0}},
    };
    // One scroll view serves all rows, so each change of behaviour has to take effect on a view
    // that is already set up.
    for (const Case& c : cases) {
        sv->setContentSize({393, c.contentHeight});
        sv->setContentInsetAdjustmentBehavior(c.behavior);
        EXPECT_EQ(sv->adjustedContentInset(), c.expected) << c.behavior << " " << c.contentHeight;
    }
    // Content resting at the top follows the top inset.
    sv->setContentInsetAdjustmentBehavior(UIScrollViewContentInsetAdjustmentAlways);
    // The offset moves without being set: content at the top rests at minus the top inset, first
    // -(47 + 10), then -10.
    EXPECT_EQ(sv->contentOffset().y, -57);
    sv->setContentInsetAdjustmentBehavior(UIScrollViewContentInsetAdjustmentNever);
    EXPECT_EQ(sv->contentOffset().y, -10);
}

TEST(ScrollView, SimulatedDragCallsTheDelegateInOrderAndBouncesBack) {
    g_log.clear();
    Strong<UIScrollView> sv = UIView::make<UIScrollView>(CGRectMake(0, 0, 100, 100));
    auto delegate = objc::make<CtlScrollDelegate>();
    sv->setDelegate(delegate);
    sv->setContentSize({100, 300});
    // The first argument is the offset to reach and the second the number of steps, so two steps
    // to 100 log 50 and then 100.
    sv->simulateDrag({0, 100}, 2);
    // 100 lies within the range 0 to 200, so the drag ends without decelerating.
    EXPECT_EQ(g_log, (std::vector<std::string>{"willBeginDragging", "didScroll 50", "didScroll 100",
                                               "willEndDragging 100", "didEndDragging stop"}));
    // Past the end: settles back at the maximum (300 - 100).
    g_log.clear();
    sv->simulateDrag({0, 260}, 1);
    EXPECT_EQ(sv->contentOffset().y, 200);
    // The finger goes to 260, but the proposed target is already held to 200, and the way back
    // counts as deceleration.
    EXPECT_EQ(g_log, (std::vector<std::string>{"willBeginDragging", "didScroll 260", "willEndDragging 200",
                                               "didEndDragging decelerate", "willBeginDecelerating", "didScroll 200",
                                               "didEndDecelerating"}));
    // The delegate may choose where it rests.
    delegate->m_forceTargetY = 10;
    // 150 is a valid resting place, so ending at 10 can only come from the delegate.
    sv->simulateDrag({0, 150}, 1);
    EXPECT_EQ(sv->contentOffset().y, 10);
    // Indicators exist now, of UIKit's private class, idle at alpha 0.
    std::vector<UIView*> indicators = sv->scrollIndicators();
    // One indicator for each axis; the count is asserted because the first is indexed below.
    ASSERT_EQ(indicators.size(), 2u);
    EXPECT_STREQ(objc::class_getName(objc::object_getClass(indicators[0])), "_UIScrollViewScrollIndicator");
    EXPECT_EQ(indicators[0]->alpha(), 0);
    // Paging snaps to the next page in the direction of the drag.
    delegate->m_forceTargetY = -1;
    sv->setContentOffset({0, 0});
    sv->setPagingEnabled(true);
    sv->simulateDrag({0, 30}, 1);
    // A page is the view's height of 100. The drag covers only 30, less than half a page, and
    // still goes on to the next one.
    EXPECT_EQ(sv->contentOffset().y, 100);
    // Scrolling off: nothing moves.
    sv->setScrollEnabled(false);
    // The offset is 100 here, so a drag to 0 would show if it had any effect.
    sv->simulateDrag({0, 0}, 1);
    EXPECT_EQ(sv->contentOffset().y, 100);
}
