// The session list with the extension's rows: the widget card and the filter
// bar put into the host's table, every index path translated between the
// rows shown and the host's own (counts, heights, cells, taps, editing and
// swipes), the filter bar's views in each alignment and indicator style,
// switching groups by tab and by swipe, and the own header in the bar.

#include "support/ThemedHost.h"

#include "host/controllers/HostControllers.h"
#include "host/services/HostServices.h"
#include "host/views/HostCells.h"
#include "lustrine/core/LSSettings.h"
#include "lustrine/hooks/chat/LSSessionListHooks.h"
#include "lustrine/hooks/loader/LSRoundCard.h"
#include "lustrine/hooks/loader/LSSessionFilter.h"
#include "platform/foundation/NSValue.h"
#include "platform/uikit/UIButton.h"
#include "platform/uikit/UIGestureRecognizer.h"
#include "platform/uikit/UILabel.h"
#include "platform/uikit/UINavigationController.h"
#include "platform/uikit/UIScrollView.h"
#include "platform/uikit/UITabBarController.h"
#include "platform/uikit/UIWindow.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

std::string text(const NSString* s) { return s ? s->str() : std::string(); }

class SessionListHooksTest : public ThemedHostTest {
protected:
    void SetUp() override {
        ThemedHostTest::SetUp();
        start();
        LSResetSessionFilterForTesting();
    }
    void TearDown() override {
        LSResetSessionFilterForTesting();
        ThemedHostTest::TearDown();
    }
    static LSSettings* settings() { return LSSettings::shared(); }

    /// The session list shown again with the settings as they are now.
    WCSessionListViewController* open() {
        show("sessions");
        auto* tabs = objc::as<UITabBarController>(HostKeyWindow()->rootViewController());
        auto* nav = objc::as<UINavigationController>(tabs->selectedViewController());
        auto* list = objc::as<WCSessionListViewController>(nav->topViewController());
        EXPECT_NE(list, nullptr);
        list->beginAppearanceTransition(false, false);
        list->endAppearanceTransition();
        list->beginAppearanceTransition(true, false);
        list->endAppearanceTransition();
        table(list)->reloadData();
        table(list)->layoutIfNeeded();
        HostRunUntilIdle();
        return list;
    }
    static UITableView* table(WCSessionListViewController* list) { return list->tableView(); }
    static NSInteger rows(WCSessionListViewController* list, NSInteger section) {
        return table(list)->numberOfRowsInSection(section);
    }
    static CGFloat height(WCSessionListViewController* list, NSInteger section, NSInteger row) {
        Strong<NSIndexPath> path = NSIndexPath::indexPathForRow(row, section);
        return objc::send<CGFloat>(list, SEL_("tableView:heightForRowAtIndexPath:"), table(list), path.get());
    }
    static Strong<UITableViewCell> cellAt(WCSessionListViewController* list, NSInteger section, NSInteger row) {
        Strong<NSIndexPath> path = NSIndexPath::indexPathForRow(row, section);
        return objc::send<Strong<UITableViewCell>>(list, SEL_("tableView:cellForRowAtIndexPath:"), table(list), path.get());
    }
    static LSSessionListRow mapped(NSInteger section, NSInteger row) {
        Strong<NSIndexPath> path = NSIndexPath::indexPathForRow(row, section);
        return LSSessionListMapRow(path.get());
    }
    static MMSessionMgr* manager() { return HostSessionMgr(); }
    static NSUInteger topCount() { return manager()->topSessions()->count(); }
    static NSUInteger normalCount() { return manager()->normalSessions()->count(); }
};

// Counts, heights and mapped index paths, widget and filter rows on and off.
TEST_F(SessionListHooksTest, RowsOfOurOwnAndTheHostsRowsBehindThem) {
    struct Case {
        const char* what;
        bool widget;
        bool filter;
        NSInteger position;
        NSInteger section0;   // rows shown in section 0
        NSInteger extra1;     // rows of ours in section 1
        LSSessionListRowKind row0;
    };
    const Case cases[] = {
        {"none", false, false, 0, 0, 0, LSSessionListRowKind::Host},
        {"widget", true, false, 0, 1, 0, LSSessionListRowKind::Widget},
        {"filter at the top", false, true, 0, 1, 0, LSSessionListRowKind::Filter},
        {"both at the top", true, true, 0, 2, 0, LSSessionListRowKind::Widget},
        {"filter at the end", false, true, 1, 0, 1, LSSessionListRowKind::Host},
        {"widget, filter at the end", true, true, 1, 1, 1, LSSessionListRowKind::Widget},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        settings()->setWidgetEnabled(c.widget);
        settings()->setSessionFilterEnabled(c.filter);
        settings()->setSessionFilterTabPosition(c.position);
        WCSessionListViewController* list = open();
        EXPECT_EQ(rows(list, 0), c.section0);
        EXPECT_EQ(rows(list, 1), NSInteger(topCount()) + c.extra1);
        EXPECT_EQ(rows(list, 2), NSInteger(normalCount()));
        if (c.section0 > 0) {
            EXPECT_EQ(mapped(0, 0).kind, c.row0);
        }
        if (c.widget) {
            EXPECT_EQ(height(list, 0, 0), 130);
        }
        if (c.filter && c.position == 0) {
            const NSInteger bar = c.widget ? 1 : 0;
            EXPECT_EQ(mapped(0, bar).kind, LSSessionListRowKind::Filter);
            EXPECT_EQ(height(list, 0, bar), 36);
            EXPECT_EQ(text(cellAt(list, 0, bar)->reuseIdentifier()), kLSFilterBarCellIdentifier);
        }
        if (c.filter && c.position == 1) {
            const NSInteger bar = NSInteger(topCount());
            EXPECT_EQ(LSSessionListFilterRowIndex(), bar);
            EXPECT_EQ(mapped(1, bar).kind, LSSessionListRowKind::Filter);
            EXPECT_EQ(height(list, 1, bar), 36);
            // The pinned chats before it are the host's own rows.
            LSSessionListRow first = mapped(1, 0);
            ASSERT_EQ(first.kind, LSSessionListRowKind::Host);
            EXPECT_EQ(first.host->row(), 0);
            EXPECT_EQ(first.host->section(), 1);
        }
        // The host's own cells keep their sessions.
        Strong<UITableViewCell> pinnedCell = cellAt(list, 1, 0);
        auto* pinned = objc::as<WCSessionTableViewCell>(pinnedCell.get());
        ASSERT_NE(pinned, nullptr);
        EXPECT_EQ(pinned->session(), manager()->topSessions()->objectAtIndex(0));
        Strong<UITableViewCell> ordinaryCell = cellAt(list, 2, 3);
        auto* ordinary = objc::as<WCSessionTableViewCell>(ordinaryCell.get());
        ASSERT_NE(ordinary, nullptr);
        EXPECT_EQ(ordinary->session(), manager()->normalSessions()->objectAtIndex(3));
        if (c.widget) {
            EXPECT_EQ(text(cellAt(list, 0, 0)->reuseIdentifier()), "LSWidgetCell");
        }
    }
}

TEST_F(SessionListHooksTest, WithRoundCardsTheFilterRowMakesRoomForTheGaps) {
    settings()->setSessionFilterEnabled(YES);
    settings()->setRoundCardHomeEnabled(YES);
    settings()->setRoundCardSpacing(10);
    WCSessionListViewController* list = open();
    EXPECT_EQ(height(list, 0, 0), 36 + 20);
    // Sections after the first open with the gap.
    EXPECT_EQ(objc::send<CGFloat>(list, SEL_("tableView:heightForHeaderInSection:"), table(list), NSInteger(2)), 10);
    EXPECT_EQ(objc::send<CGFloat>(list, SEL_("tableView:heightForHeaderInSection:"), table(list), NSInteger(0)), 0);
}

TEST_F(SessionListHooksTest, TapsOnOurRowsStayOursAndTheHostsOpenTheRightChat) {
    settings()->setWidgetEnabled(YES);
    settings()->setSessionFilterEnabled(YES);
    WCSessionListViewController* list = open();
    UINavigationController* nav = list->navigationController();
    // Each tap ends deselected: ours by the hook, the host's by the host.
    EXPECT_FALSE(table(list)->simulateTapRow(NSIndexPath::indexPathForRow(1, 0)));  // the filter bar
    HostRunUntilIdle();
    EXPECT_EQ(nav->topViewController(), list);
    EXPECT_EQ(table(list)->indexPathForSelectedRow(), nullptr);

    auto* expected = dynamic_cast<MMSessionInfo*>(manager()->normalSessions()->objectAtIndex(0));
    EXPECT_FALSE(table(list)->simulateTapRow(NSIndexPath::indexPathForRow(0, 2)));
    HostRunUntilIdle();
    auto* chat = objc::as<WCChatContentViewController>(nav->topViewController());
    ASSERT_NE(chat, nullptr);
    EXPECT_EQ(text(chat->contact()->userName()), text(expected->userName()));
    nav->popViewControllerAnimated(false);
    HostRunUntilIdle();
}

// Editing and swipes reach the host only for its own rows and with its own
// paths, with the widget row on and the filter bar at the end of section 1.
TEST_F(SessionListHooksTest, EditingAndSwipesUseTheFullMappingAndNeverReachOurRows) {
    settings()->setWidgetEnabled(YES);
    settings()->setSessionFilterEnabled(YES);
    settings()->setSessionFilterTabPosition(1);
    WCSessionListViewController* list = open();
    UITableView* t = table(list);
    const NSInteger bar = NSInteger(topCount());
    // No swipe actions and no deletion on the bar or the widget.
    Strong<NSIndexPath> barPath = NSIndexPath::indexPathForRow(bar, 1);
    Strong<NSIndexPath> widgetPath = NSIndexPath::indexPathForRow(0, 0);
    EXPECT_EQ(objc::send<Strong<NSObject>>(list, SEL_("tableView:leadingSwipeActionsConfigurationForRowAtIndexPath:"), t,
                                           barPath.get()),
              nullptr);
    const NSUInteger pinnedBefore = topCount(), normalBefore = normalCount();
    for (NSIndexPath* ours : {barPath.get(), widgetPath.get()}) {
        objc::send<void>(list, SEL_("tableView:commitEditingStyle:forRowAtIndexPath:"), t,
                         NSInteger(UITableViewCellEditingStyleDelete), ours);
        objc::send<void>(list, SEL_("tableView:willBeginEditingRowAtIndexPath:"), t, ours);
        objc::send<void>(list, SEL_("tableView:didEndEditingRowAtIndexPath:"), t, ours);
    }
    EXPECT_EQ(topCount(), pinnedBefore);
    EXPECT_EQ(normalCount(), normalBefore);

    // A swipe on the first pinned chat deletes that chat, in place.
    Strong<NSObject> second = manager()->topSessions()->objectAtIndex(1);
    Strong<NSObject> first = manager()->topSessions()->objectAtIndex(0);
    ASSERT_NE(t->simulateSwipeRow(NSIndexPath::indexPathForRow(0, 1), false), nullptr);
    ASSERT_TRUE(t->tapSwipeAction(0));
    HostRunUntilIdle();
    EXPECT_EQ(topCount(), pinnedBefore - 1);
    EXPECT_EQ(manager()->topSessions()->objectAtIndex(0), second.get());
    EXPECT_FALSE(manager()->topSessions()->containsObject(first.get()));
    EXPECT_EQ(rows(list, 1), NSInteger(topCount()) + 1);
    // The leading swipe on a host row is the host's: mark as read or unread.
    UIView* pull = t->simulateSwipeRow(NSIndexPath::indexPathForRow(0, 2), true);
    ASSERT_NE(pull, nullptr);
    t->endSwipe();
}

TEST_F(SessionListHooksTest, TheFilterBarLaysItsTabsOutByAlignment) {
    settings()->setSessionFilterEnabled(YES);
    settings()->setSessionFilterTabOffsetX(0);
    struct Case {
        NSInteger align;
        const char* what;
    };
    for (const Case& c : {Case{0, "equal"}, Case{1, "centred"}, Case{2, "left"}, Case{3, "right"}}) {
        SCOPED_TRACE(c.what);
        settings()->setSessionFilterTabAlign(c.align);
        WCSessionListViewController* list = open();
        Strong<UITableViewCell> cell = cellAt(list, 0, 0);
        UIView* container = cell->contentView()->viewWithTag(kLSFilterContainerTag);
        ASSERT_NE(container, nullptr);
        UIView* scroll = container->viewWithTag(kLSFilterScrollTag);
        ASSERT_NE(objc::as<UIScrollView>(scroll), nullptr);
        const CGFloat W = table(list)->bounds().size.width;
        std::vector<CGRect> frames;
        for (NSInteger i = 0; i < 4; ++i) {
            auto* tab = objc::as<UIButton>(scroll->viewWithTag(kLSFilterTabTagBase + i));
            ASSERT_NE(tab, nullptr);
            frames.push_back(tab->frame());
            EXPECT_EQ(tab->frame().size.height, 33);
            EXPECT_EQ(tab->layer()->cornerRadius(), 16.5);
            ASSERT_NE(objc::as<UILabel>(scroll->viewWithTag(kLSFilterBadgeTagBase + i)), nullptr);
        }
        for (size_t i = 1; i < frames.size(); ++i)
            EXPECT_NEAR(frames[i].origin.x, CGRectGetMaxX(frames[i - 1]) + 6, 1e-6);
        switch (c.align) {
        case 0:
            for (const CGRect& f : frames) EXPECT_NEAR(f.size.width, (W - 16 - 18) / 4, 1e-6);
            EXPECT_NEAR(frames.front().origin.x, 8, 1e-6);
            break;
        case 1: {
            EXPECT_NEAR(frames.front().origin.x, W - CGRectGetMaxX(frames.back()), 1e-6);
            break;
        }
        case 2: {
            EXPECT_NEAR(frames.front().origin.x, 8, 1e-6);
            break;
        }
        case 3: {
            EXPECT_NEAR(CGRectGetMaxX(frames.back()), W - 8, 1e-6);
            break;
        }
        }
    }
}

TEST_F(SessionListHooksTest, TheIndicatorTakesTheShapeOfItsStyle) {
    settings()->setSessionFilterEnabled(YES);
    settings()->setSessionFilterMode(1);
    struct Case {
        NSInteger style;
        CGFloat width, height, y, radius;  // width < 0: relative to the tab (tab width + value)
    };
    const Case cases[] = {
        {0, 24, 3, 33, 1.5}, {1, -8, 3, 33, 1.5}, {2, 6, 6, 33, 3}, {3, 0, 2, 31, 0},
        {4, 4, 29, 2, 14.5}, {5, 10, 6, 32, 0},   {6, -1, 8, 31, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.style);
        settings()->setSessionFilterIndicatorStyle(c.style);
        WCSessionListViewController* list = open();
        Strong<UITableViewCell> cell = cellAt(list, 0, 0);
        UIView* scroll = cell->contentView()->viewWithTag(kLSFilterScrollTag);
        ASSERT_NE(scroll, nullptr);
        UIView* tab = scroll->viewWithTag(kLSFilterTabTagBase + 1);
        UIView* indicator = scroll->viewWithTag(kLSFilterIndicatorTag);
        ASSERT_TRUE(tab && indicator);
        const CGRect s = tab->frame(), f = indicator->frame();
        CGFloat width = c.width;
        if (c.style == 1) width = s.size.width - 8;
        if (c.style == 3) width = s.size.width;
        if (c.style == 4) width = s.size.width + 4;
        if (c.style == 6) width = 0.6 * s.size.width;
        EXPECT_NEAR(f.size.width, width, 1e-6);
        EXPECT_NEAR(f.size.height, c.height, 1e-6);
        EXPECT_NEAR(f.origin.y, c.y, 1e-6);
        EXPECT_NEAR(CGRectGetMidX(f), CGRectGetMidX(s), 1e-6);
        EXPECT_EQ(indicator->layer()->cornerRadius(), c.radius);
        // The pill lies behind the tabs.
        if (c.style == 4) {
            EXPECT_EQ(scroll->subviews().front().get(), indicator);
        }
    }
}

TEST_F(SessionListHooksTest, TabsAndSwipesSwitchGroupsAndSkipHiddenOnes) {
    settings()->setSessionFilterEnabled(YES);
    settings()->setSessionFilterGestureEnabled(YES);
    Strong<NSMutableArray> groups = NSMutableArray::arrayWithArray(LSSettings::defaultSessionFilterGroups());
    Strong<NSMutableDictionary> hidden = NSMutableDictionary::dictionaryWithDictionary(objc::as<NSDictionary>(groups->objectAtIndex(2)));
    hidden->setObject(NSNumber::numberWithBool(true), NSStr("hidden"));
    groups->replaceObjectAtIndex(2, hidden.get());
    settings()->setSessionFilterGroups(groups.get());
    WCSessionListViewController* list = open();
    UITableView* t = table(list);
    ASSERT_NE(objc::objc_getAssociatedObject(t, &lsFilterSwipeKey), nullptr);

    // A tap on the friends' tab.
    Strong<UITableViewCell> cell = cellAt(list, 0, 0);
    auto* friends = objc::as<UIButton>(cell->contentView()->viewWithTag(kLSFilterScrollTag)->viewWithTag(kLSFilterTabTagBase + 1));
    ASSERT_NE(friends, nullptr);
    objc::send<void>(list, SEL_("lsFilterTabTapped:"), friends);
    EXPECT_EQ(settings()->sessionFilterMode(), 1);
    for (const Strong<NSObject>& o : *manager()->normalSessions())
        EXPECT_FALSE(text(dynamic_cast<MMSessionInfo*>(o.get())->userName()).ends_with("@chatroom"));
    // Swipes go on to the next visible group, past the hidden one, and wrap.
    auto* swipe = objc::as<UISwipeGestureRecognizer>(objc::objc_getAssociatedObject(t, &lsFilterSwipeKey));
    ASSERT_NE(swipe, nullptr);
    for (NSInteger expected : {3, 0, 1}) {
        objc::send<void>(list, SEL_("lsHandleFilterSwipe:"), swipe);
        EXPECT_EQ(settings()->sessionFilterMode(), expected);
    }
    EXPECT_TRUE(objc::send<BOOL>(list, SEL_("gestureRecognizer:shouldRecognizeSimultaneouslyWithGestureRecognizer:"), swipe, swipe));

    // One visible group: swipes do nothing.
    Strong<NSMutableArray> one = NSMutableArray::array();
    one->addObject(groups->objectAtIndex(0));
    settings()->setSessionFilterGroups(one.get());
    settings()->setSessionFilterMode(0);
    objc::send<void>(list, SEL_("lsHandleFilterSwipe:"), swipe);
    // The stored groups come back with the missing defaults, hidden.
    EXPECT_EQ(settings()->sessionFilterMode(), 0);
}

TEST_F(SessionListHooksTest, TheOwnHeaderGoesAsSoonAsTheNavigationAvatarIsOff) {
    WCSessionListViewController* list = open();
    UINavigationBar* bar = list->navigationController()->navigationBar();
    Strong<UIView> stale = UIView::make(CGRectMake(40, 5, 250, 44));
    stale->setTag(kLSHomeHeaderTag);
    bar->addSubview(stale.get());
    settings()->setNavAvatarEnabled(NO);
    open();
    EXPECT_EQ(bar->viewWithTag(kLSHomeHeaderTag), nullptr);
}

} // namespace

namespace {

// Switched off while on: the next appearance gives the host every chat back
// and the cards go from the cells the table reuses.
TEST_F(SessionListHooksTest, SwitchingOffGivesTheHostItsChatsAndFlatCellsBack) {
    const NSUInteger full = normalCount();
    settings()->setSessionFilterEnabled(YES);
    settings()->setSessionFilterMode(2);
    settings()->setRoundCardHomeEnabled(YES);
    WCSessionListViewController* list = open();
    ASSERT_LT(normalCount(), full);
    UITableViewCell* carded = table(list)->cellForRowAtIndexPath(NSIndexPath::indexPathForRow(0, 2));
    ASSERT_NE(carded, nullptr);
    ASSERT_NE(carded->contentView()->viewWithTag(kLSRoundCardViewTag), nullptr);

    settings()->setSessionFilterEnabled(NO);
    settings()->setRoundCardHomeEnabled(NO);
    list = open();
    EXPECT_EQ(normalCount(), full);
    EXPECT_FALSE(LSSessionFilterApplied());
    for (NSInteger row = 0; row < 3; ++row) {
        UITableViewCell* cell = table(list)->cellForRowAtIndexPath(NSIndexPath::indexPathForRow(row, 2));
        ASSERT_NE(cell, nullptr);
        EXPECT_EQ(cell->contentView()->viewWithTag(kLSRoundCardViewTag), nullptr) << row;
        EXPECT_EQ(cell->layer()->mask(), nullptr) << row;
        EXPECT_EQ(cell->frame().origin.x, 0) << row;
        EXPECT_EQ(cell->frame().size.width, table(list)->bounds().size.width) << row;
        auto* session = objc::as<WCSessionTableViewCell>(cell);
        ASSERT_NE(session, nullptr);
        EXPECT_LE(session->badgeView()->frame().size.width, 40) << "the badge keeps the host's size";
    }
}

} // namespace
