// The host's tab bar with the floating glass bar over it and with the
// theme's bar image under it, against the host model: what the floating bar
// mirrors from the host bar, how a tap selects a tab, what the host's pops
// do to it, and the themed bar through pushes and pops.

#include "support/ThemedHost.h"

#include "lustrine/core/LSSettings.h"
#include "lustrine/hooks/chat/LSFloatingTabBarView.h"
#include "lustrine/hooks/chat/LSTabBarHooks.h"
#include "platform/foundation/NSUserDefaults.h"
#include "platform/uikit/UINavigationController.h"
#include "platform/uikit/UITabBarController.h"
#include "platform/uikit/UIWindow.h"

#include <gtest/gtest.h>

namespace {

using themedhost::png;

// Looked up through the key window on each call, so the host must have been started first; the
// helpers below all go through here.
UITabBarController* tabs() { return objc::as<UITabBarController>(HostKeyWindow()->rootViewController()); }
UITabBar* hostBar() { return tabs()->tabBar(); }

// The floating bar hangs on the host bar as an associated object, and the address of
// lsFloatingTabBarKey identifies it. The result is null as long as nothing has been attached,
// which the test that turns the bar on under a pushed page relies on.
LSFloatingTabBarView* floatingBar() {
    return objc::as<LSFloatingTabBarView>(objc::objc_getAssociatedObject(hostBar(), &lsFloatingTabBarKey));
}

// Tabs count from 0 in the order of the tab bar controller's pages: 0 holds the sessions, 3 is Me.
// The strong reference keeps the array alive while its element is read.
UINavigationController* tabNav(NSUInteger tab) {
    Strong<NSArray> list = tabs()->viewControllers();
    return objc::as<UINavigationController>(list->objectAtIndex(tab));
}

/// The host's badge view inside an item view of the host bar.
UIView* hostBadge(size_t slot) {
    // Item views are collected in subview order and `slot` counts among them alone, so the
    // floating bar and backgrounds don't shift it. The class name has to match exactly; a subclass
    // would not be counted.
    std::vector<UIView*> items;
    for (const Strong<UIView>& v : hostBar()->subviews()) {
        if (std::string_view(objc::class_getName(objc::object_getClass(v.get()))) == "MMTabBarItemView") items.push_back(v.get());
    }
    // A slot past the last item view, like an item without a badge view, gives null, so callers
    // check before they use it.
    if (slot >= items.size()) return nullptr;
    for (const Strong<UIView>& v : items[slot]->subviews()) {
        if (std::string_view(objc::class_getName(objc::object_getClass(v.get()))) == "MMBadgeView") return v.get();
    }
    return nullptr;
}

// Both switches are on before a test starts the host. Tests that need the host to start without
// the floating bar use ThemedHostTest directly instead.
class FloatingTabBarTest : public ThemedHostTest {
protected:
    void SetUp() override {
        ThemedHostTest::SetUp();
        LSSettings::shared()->setLiquidChatEnabled(YES);
        LSSettings::shared()->setLiquidTabBarFloat(YES);
    }
    /// The host started, its bar laid out again by a change of tab.
    void startOnSessions() {
        // Going to another tab and back makes a real change of selection and ends on tab 0, the
        // slot the tests take as their starting point.
        start();
        show("contacts");
        show("sessions");
        ASSERT_TRUE(floatingBar());
    }
};

} // namespace

TEST(LiquidBlurStyle, MapsTheSettingToAMaterialAndAnythingElseToThin) {
    // Stored values 0 to 3 name the materials from ultra thin to thick. 5 and -1 lie outside on
    // either side and must give the same thin material as 1.
    const std::pair<NSInteger, UIBlurEffectStyle> cases[] = {
        {0, UIBlurEffectStyleSystemUltraThinMaterial}, {1, UIBlurEffectStyleSystemThinMaterial},
        {2, UIBlurEffectStyleSystemMaterial},          {3, UIBlurEffectStyleSystemThickMaterial},
        {5, UIBlurEffectStyleSystemThinMaterial},      {-1, UIBlurEffectStyleSystemThinMaterial},
    };
    for (const auto& [stored, style] : cases) {
        // Stored as an older build may have written it: the setter would clamp.
        NSUserDefaults::standardUserDefaults()->setInteger(stored, "com.vantrell.liquid.blurStyle");
        EXPECT_EQ(LSLiquidBlurEffectStyle(), style) << stored;
    }
}

TEST(SystemSymbols, TheFloatingBarsSymbolsExist) {
    // An unknown symbol name yields no image, so a misspelt name would leave a slot without its
    // icon. Each symbol is checked in its plain and its filled form.
    for (const char* name : {"message", "message.fill", "person.2", "person.2.fill", "magnifyingglass.circle",
                             "magnifyingglass.circle.fill", "person", "person.fill"})
        EXPECT_TRUE(UIImage::systemImageNamed(name)) << name;
}

TEST_F(FloatingTabBarTest, HoversAboveTheHostBarWithItsContentHiddenAndMirrorsTitlesSelectionAndBadges) {
    startOnSessions();
    UITabBar* bar = hostBar();
    LSFloatingTabBarView* floating = floatingBar();
    EXPECT_EQ(floating->superview(), bar);
    // The bar is inset 16 points on both sides and starts 20 points above the host bar: over a
    // host bar 393 points wide it is 361 wide and reaches from y -20 to 52.
    EXPECT_EQ(floating->frame(), CGRectMake(16, -20, bar->bounds().size.width - 32, 72));
    // The last subview is drawn on top and asked first for touches, so the floating bar has to
    // stay at the end of the list.
    EXPECT_EQ(bar->subviews().back().get(), floating);
    for (const Strong<UIView>& v : bar->subviews()) {
        if (v.get() != floating) {
            EXPECT_TRUE(v->isHidden()) << objc::class_getName(objc::object_getClass(v.get()));
        }
    }

    const char* titles[] = {"微信", "通讯录", "发现", "我"};
    for (size_t i = 0; i < kLSFloatingTabSlots; ++i) {
        // Tags run from 8001 to 8004; the touch test below recognises the first slot by its tag.
        EXPECT_EQ(floating->iconButton(i)->tag(), NSInteger(8001 + i));
        EXPECT_EQ(floating->titleLabel(i)->text()->view(), titles[i]);
        EXPECT_TRUE(floating->iconButton(i)->imageForState(UIControlStateNormal)) << i;
    }
    EXPECT_EQ(floating->currentIndex(), 0);
    EXPECT_EQ(floating->selectedPill()->frame(), floating->pillFrameForIndex(0));
    const CGFloat quarter = floating->bounds().size.width / 4;
    // The pill keeps 6 points from each side of its slot and 5 from top and bottom. With a bar 361
    // wide a quarter is 90.25, so slot 2 gives x 186.5, width 78.25 and height 62.
    EXPECT_EQ(floating->pillFrameForIndex(2), CGRectMake(6 + 2 * quarter, 5, quarter - 12, 72 - 10));

    // The host's badges are read although the pass hid their item views:
    // the unread total on the chats, a dot on Discover.
    UIView* total = hostBadge(0);
    ASSERT_TRUE(total);
    // Only the item view around the badge is hidden, not the badge itself. The mirror depends on
    // that difference: judging by the parents' state would lose every badge.
    EXPECT_FALSE(total->isHidden());
    Strong<NSString> hostText = objc::as<NSString>(hostBar()->items()->objectAtIndex(0)->valueForKey("badgeValue"));
    ASSERT_TRUE(hostText);
    UILabel* count = floating->badgeLabel(0);
    EXPECT_FALSE(count->isHidden());
    EXPECT_EQ(count->text()->view(), hostText->view());
    EXPECT_EQ(count->frame().size.height, 18);
    // 18 is the least width, equal to the height, so a short number stays round and a longer one
    // can widen the label.
    EXPECT_GE(count->frame().size.width, 18);
    // The badge begins 11 points right of the slot's centre; for slot 0 of a 361 point bar that is
    // 45.125 + 11 = 56.125.
    EXPECT_EQ(count->frame().origin.x, quarter / 2 + 11);
    UILabel* dot = floating->badgeLabel(2);
    EXPECT_FALSE(dot->isHidden());
    EXPECT_EQ(dot->frame().size, CGSizeMake(8, 8));
    EXPECT_EQ(dot->layer()->cornerRadius(), 4);
    EXPECT_TRUE(floating->badgeLabel(1)->isHidden());
    EXPECT_TRUE(floating->badgeLabel(3)->isHidden());

    // A host badge that goes away takes the mirrored one with it.
    total->setAlpha(0);
    floating->layoutButtons();
    EXPECT_TRUE(floating->badgeLabel(0)->isHidden());
}

// The switches are turned on where the user finds them, on a page pushed
// over the Me tab; nothing is told of the change, and the bar that comes
// back with the pop lays itself out with the floating bar over it.
TEST_F(ThemedHostTest, TheFloatingBarTurnedOnUnderAPushedPageShowsAfterThePop) {
    start();
    show("settings");
    ASSERT_TRUE(hostBar()->isHidden());
    // The switches are still off here, so the host has started and pushed a page without a
    // floating bar ever being attached.
    EXPECT_FALSE(floatingBar());
    LSSettings::shared()->setLiquidChatEnabled(YES);
    LSSettings::shared()->setLiquidTabBarFloat(YES);
    tabNav(3)->popViewControllerAnimated(true);
    // The pop is animated, so the clock has to move before the bar's final state can be checked.
    LSPlatformAdvanceClock(1);
    HostRunUntilIdle();
    EXPECT_FALSE(hostBar()->isHidden());
    ASSERT_TRUE(floatingBar());
    EXPECT_EQ(floatingBar()->superview(), hostBar());
    EXPECT_EQ(floatingBar()->frame(), CGRectMake(16, -20, hostBar()->bounds().size.width - 32, 72));
    EXPECT_EQ(floatingBar()->currentIndex(), 3);
}

TEST_F(FloatingTabBarTest, ATapSelectsTheTabAndSlidesThePillOnlyToAnotherSlot) {
    startOnSessions();
    LSFloatingTabBarView* floating = floatingBar();
    // Sending the control event runs the button's action directly, without hit testing. The pill's
    // frame is already the final one while its slide is still running, hence the animation check
    // before the clock moves.
    floating->iconButton(1)->sendActionsForControlEvents(UIControlEventTouchUpInside);
    EXPECT_EQ(tabs()->selectedIndex(), 1u);
    EXPECT_EQ(floating->currentIndex(), 1);
    EXPECT_EQ(floating->selectedPill()->frame(), floating->pillFrameForIndex(1));
    EXPECT_FALSE(floating->selectedPill()->layer()->animationKeys().empty());

    LSPlatformAdvanceClock(1);
    HostRunUntilIdle();
    // With the first slide finished and its animations cleared, any animation found after the
    // second tap could only come from that tap.
    floating->selectedPill()->layer()->removeAllAnimations();
    floating->iconButton(1)->sendActionsForControlEvents(UIControlEventTouchUpInside);
    EXPECT_EQ(tabs()->selectedIndex(), 1u);
    EXPECT_TRUE(floating->selectedPill()->layer()->animationKeys().empty());
}

TEST_F(FloatingTabBarTest, AHostBarWithTwoItemsKeepsTheDefaultsInTheLastSlots) {
    start();
    // This bar is built by hand with two items, the second with an empty title. Slot 1 therefore
    // tests the fallback for an empty title, slots 2 and 3 the fallback for a missing item.
    Strong<UITabBar> bar = UIView::make<UITabBar>(CGRectMake(0, 0, 393, 83));
    std::vector<Strong<NSObject>> items;
    for (const char* title : {"甲", ""}) items.emplace_back(UITabBarItem::initWithTitle(title, nullptr, NSInteger(0)));
    bar->setItems(NSArray::arrayWithVector(items));
    bar->setSelectedItem(objc::as<UITabBarItem>(items[1].get()));
    Strong<LSFloatingTabBarView> floating = LSFloatingTabBarView::makeForTabBar(bar.get());
    floating->setFrame(CGRectMake(16, -20, 361, 72));
    floating->layoutButtons();
    const char* titles[] = {"甲", "通讯录", "发现", "我"};
    for (size_t i = 0; i < kLSFloatingTabSlots; ++i) {
        EXPECT_EQ(floating->titleLabel(i)->text()->view(), titles[i]) << i;
        EXPECT_TRUE(floating->badgeLabel(i)->isHidden()) << i;
        EXPECT_TRUE(floating->iconButton(i)->imageForState(UIControlStateNormal)) << i;
    }
    EXPECT_EQ(floating->currentIndex(), 1);
    // Slot 3 has no item behind it, so the tap must change neither the floating bar's index nor
    // the host bar's selection.
    floating->iconButton(3)->sendActionsForControlEvents(UIControlEventTouchUpInside);
    EXPECT_EQ(floating->currentIndex(), 1);
    EXPECT_EQ(bar->selectedItem(), items[1].get());

    // A selected item past the fourth leaves the slot where it was.
    items.clear();
    for (const char* title : {"a", "b", "c", "d", "e"})
        items.emplace_back(UITabBarItem::initWithTitle(title, nullptr, NSInteger(0)));
    bar->setItems(NSArray::arrayWithVector(items));
    bar->setSelectedItem(objc::as<UITabBarItem>(items[4].get()));
    floating->layoutButtons();
    // Item 4 has no slot among 0 to 3, so the index stays at the 1 set earlier.
    EXPECT_EQ(floating->currentIndex(), 1);
}

TEST_F(FloatingTabBarTest, TouchesUpTo25PointsAboveTheHostBarReachIt) {
    startOnSessions();
    UITabBar* bar = hostBar();
    // Points are in the bar's own coordinates, where a negative y lies above it: -20 is within the
    // extra 25 points, -30 is not.
    EXPECT_TRUE(bar->pointInside(CGPointMake(60, -20), nullptr));
    EXPECT_FALSE(bar->pointInside(CGPointMake(60, -30), nullptr));
    // Through the window: 20 points above the bar's top edge is the floating bar.
    const CGFloat top = bar->frame().origin.y;
    // 15 points above the host bar is 5 below the floating bar's top edge, and x 60 is 44 points
    // into it, inside the first slot.
    UIView* hit = HostKeyWindow()->hitTest(CGPointMake(60, top - 15), nullptr);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->tag(), 8001);
    UIView* above = HostKeyWindow()->hitTest(CGPointMake(60, top - 30), nullptr);
    // Walking up the superviews also rules out a hit on anything inside the bar, not just on the
    // bar itself.
    for (UIView* v = above; v; v = v->superview()) EXPECT_NE(v, bar);
}

TEST_F(FloatingTabBarTest, AHostLayoutThatKeepsItsFrameDoesNotLayItOutAgain) {
    startOnSessions();
    // The replacement must be a plain function pointer and can't capture, so the counter and the
    // original are static. The hook goes in after the start so that the layouts made there aren't
    // counted.
    static int s_layouts = 0;
    static objc::Original<void()> s_original;
    MSHookMessageEx(LSFloatingTabBarView::class_(), SEL_("layoutButtons"),
                    +[](UIView* self, SEL cmd) {
                        ++s_layouts;
                        s_original(self, cmd);
                    },
                    &s_original);
    hostBar()->setNeedsLayout();
    hostBar()->layoutIfNeeded();
    EXPECT_EQ(s_layouts, 0);
    // Only the width changes, to 430, which gives the floating bar a new frame of width 398 and so
    // exactly one layout.
    hostBar()->setFrame(CGRectMake(0, 852 - 83, 430, 83));
    hostBar()->layoutIfNeeded();
    EXPECT_EQ(s_layouts, 1);
    EXPECT_EQ(floatingBar()->frame(), CGRectMake(16, -20, 430 - 32, 72));
}

TEST_F(FloatingTabBarTest, TheRepairRunsAtOnceAndThenEvery16MsFor700Ms) {
    startOnSessions();
    // The repairs of the pops that brought every tab to its root end first.
    LSPlatformAdvanceClock(1);
    size_t before = LSFloatingTabBarLayoutPasses();
    LSScheduleFloatingTabBarLayout();
    EXPECT_EQ(LSFloatingTabBarLayoutPasses() - before, 1u);
    // 688 / 16 = 43, which with the tick at 0 makes 44; the pass made at once by the call itself
    // is the extra one.
    LSPlatformAdvanceClock(2);
    // Ticks at 0, 16, …, 688 ms; the one at 704 ms ends the timer.
    EXPECT_EQ(LSFloatingTabBarLayoutPasses() - before, 1u + 44u);

    // A pop repairs the bar for as long, and then leaves it alone.
    show("settings");
    LSPlatformAdvanceClock(2);
    before = LSFloatingTabBarLayoutPasses();
    tabNav(3)->popViewControllerAnimated(true);
    // 0.69 s lies just past the tick at 688 ms. The pop may cause layout passes of its own, so the
    // count is a lower bound here.
    LSPlatformAdvanceClock(0.69);
    EXPECT_GE(LSFloatingTabBarLayoutPasses() - before, 44u);
    // Now 0.79 s after the pop, past the end of the timer; from here on the count must stand
    // still.
    LSPlatformAdvanceClock(0.1);
    before = LSFloatingTabBarLayoutPasses();
    LSPlatformAdvanceClock(1);
    HostRunUntilIdle();
    EXPECT_EQ(LSFloatingTabBarLayoutPasses(), before);
    EXPECT_FALSE(hostBar()->isHidden());
    EXPECT_EQ(hostBar()->subviews().back().get(), floatingBar());
}

TEST_F(FloatingTabBarTest, ASecondPopOfTheSameStackInOneTurnIsDroppedButOtherStacksPop) {
    startOnSessions();
    for (NSUInteger tab : {0u, 3u}) {
        UINavigationController* nav = tabNav(tab);
        // Two pushes give each stack three controllers, so a second pop would be possible and can
        // only fail because it is dropped.
        for (int i = 0; i < 2; ++i) nav->pushViewController(UIViewController::create<UIViewController>(), false);
    }
    HostRunUntilIdle();
    EXPECT_TRUE(tabNav(0)->popViewControllerAnimated(false));
    EXPECT_FALSE(tabNav(0)->popViewControllerAnimated(false));
    EXPECT_TRUE(tabNav(3)->popViewControllerAnimated(false));
    EXPECT_EQ(tabNav(0)->viewControllers()->count(), 2u);
    // Running the loop ends the turn and with it the block on this stack, so the next pop goes
    // through.
    HostRunUntilIdle();
    EXPECT_TRUE(tabNav(0)->popViewControllerAnimated(false));
}

TEST_F(ThemedHostTest, WithoutTheFloatingBarTheHostsDoublePopGoesThrough) {
    start();
    UINavigationController* nav = tabNav(0);
    for (int i = 0; i < 2; ++i) nav->pushViewController(UIViewController::create<UIViewController>(), false);
    HostRunUntilIdle();
    EXPECT_TRUE(nav->popViewControllerAnimated(false));
    EXPECT_TRUE(nav->popViewControllerAnimated(false));
    // Three controllers less two pops in the same turn leave the root: the dropping of pops
    // belongs to the floating bar's switches.
    EXPECT_EQ(nav->viewControllers()->count(), 1u);
}

namespace {

constexpr CGPixel kTabBar{40, 180, 120, 255};
constexpr CGPixel kTabBarDark{20, 80, 60, 255};

class ThemedTabBarTest : public ThemedHostTest {
protected:
    // The theme is installed before the host starts; the light and dark images differ in colour so
    // that they can be told apart.
    void startThemed(HostAppearance appearance = HostAppearance::Light) {
        installTheme("tabbar", {{"res/bar_tab.png", png(kTabBar)}, {"res/bar_tab_dark.png", png(kTabBarDark)}});
        start(appearance);
        // Past start-up's delayed check, which lays the theme on the bar.
        LSPlatformAdvanceClock(2.1);
        HostRunUntilIdle();
    }
};

} // namespace

TEST_F(ThemedTabBarTest, ABarHiddenByAPushStaysHiddenUntilThePopOrTheRootOfItsTab) {
    startThemed();
    show("sessions");
    UINavigationController* nav = tabNav(0);
    Strong<UIViewController> chat = UIViewController::create<UIViewController>();
    // Only the first pushed screen asks to hide the bar. The second does not, yet the bar stays
    // hidden because the first is still in the stack beneath it.
    chat->setHidesBottomBarWhenPushed(true);
    nav->pushViewController(chat.get(), false);
    nav->pushViewController(UIViewController::create<UIViewController>(), false);
    HostRunUntilIdle();
    EXPECT_TRUE(hostBar()->isHidden());
    EXPECT_TRUE(LSTabBarHiddenByPush());
    UIView* themed = objc::as<UIView>(objc::objc_getAssociatedObject(hostBar(), &lsTabBarBackgroundKey));
    ASSERT_TRUE(themed);
    EXPECT_TRUE(themed->isHidden());

    // The host asks to show its bar while two screens are still pushed.
    hostBar()->setHidden(false);
    EXPECT_TRUE(hostBar()->isHidden());

    nav->popViewControllerAnimated(false);
    // The flag falls with the first pop, although the screen that asked for the hiding is now on
    // top; the bar itself is checked only at the root.
    EXPECT_FALSE(LSTabBarHiddenByPush());
    nav->popViewControllerAnimated(false);
    HostRunUntilIdle();
    EXPECT_FALSE(hostBar()->isHidden());
    EXPECT_FALSE(themed->isHidden());
}

TEST_F(ThemedTabBarTest, TheHostsBackgroundCallsReachItOnlyWithoutTheThemedBar) {
    startThemed();
    UIColor* red = UIColor::redColor();
    objc::msg<void(id, BOOL)>(hostBar(), SEL_("setTabBarBackgroundColor:useBlur:"), red, NO);
    // The strong reference keeps the host's background view alive, since the same view is checked
    // again after the setting changes.
    Strong<NSObject> held = hostBar()->valueForKey("backgroundView");
    UIView* hostBackground = objc::as<UIView>(held.get());
    ASSERT_TRUE(hostBackground);
    EXPECT_NE(hostBackground->backgroundColor(), red);
    // The host's clear background would put its own picture over the theme's.
    UIImage* themed = hostBar()->backgroundImage();
    ASSERT_TRUE(themed);
    objc::send<void>(hostBar(), SEL_("configureClearBackground"));
    EXPECT_EQ(hostBar()->backgroundImage(), themed);

    // The switch takes effect on the next call, without a restart: the same two host calls now go
    // through.
    LSSettings::shared()->setThemeTabBarEnabled(NO);
    objc::msg<void(id, BOOL)>(hostBar(), SEL_("setTabBarBackgroundColor:useBlur:"), red, NO);
    EXPECT_EQ(hostBackground->backgroundColor(), red);
    objc::send<void>(hostBar(), SEL_("configureClearBackground"));
    EXPECT_NE(hostBar()->backgroundImage(), themed);
}
