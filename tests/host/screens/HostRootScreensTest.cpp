// The launched host's root and main screens, built the way the extension's
// hooks look at them: classes, instance variables, data-source answers and
// the navigation the runner drives.

#include "support/LaunchedHost.h"

#include "host/controllers/HostControllers.h"
#include "host/launcher/HostLauncher.h"
#include "host/launcher/HostScreens.h"
#include "host/root/HostRoot.h"
#include "host/services/HostServices.h"

#include "platform/foundation/Clock.h"
#include "platform/uikit/NSIndexPath.h"
#include "platform/uikit/UISearchBar.h"
#include "platform/uikit/UITabBarController.h"
#include "platform/uikit/UIVisualEffectView.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// The helpers reach a screen through the tab controller, then read its table and data-source
// answers by key and by selector, so a check depends on the names the extension uses and not only
// on the C++ interface.
class RootScreensTest : public LaunchedHostTest {
protected:
    // The tab argument is a plain index into the tab controller's view controllers. The HostTab
    // constants and the 0 to 3 loop in the first test both rely on that order.
    UINavigationController* nav(NSUInteger tab) const {
        return objc::as<UINavigationController>(tabs()->viewControllers()->objectAtIndex(tab));
    }
    // Null when the controller on top of the tab's stack is not a C, so comparing the result with
    // null is also the check on its class. Once a page has been pushed over the first one, the
    // answer is about that page.
    template <class C>
    C* top(NSUInteger tab) const {
        return objc::as<C>(nav(tab)->topViewController());
    }
    // Read by key, so it serves whichever controller answers to "m_tableView": the chat list, the
    // contacts, the Me page, the wallet, the settings and the moments pages.
    static Strong<UITableView> tableOf(NSObject* controller) {
        return objc::as<UITableView>(controller->valueForKey("m_tableView"));
    }
    // Asks the controller itself, not the table, so the number is the data source's current answer
    // even if the table has not been reloaded since the data changed.
    static NSInteger rows(NSObject* controller, NSInteger section) {
        return objc::send<NSInteger>(controller, SEL_("tableView:numberOfRowsInSection:"), tableOf(controller), section);
    }
    // Calls the data source directly, so the row need not be on screen. The result is a strong
    // reference: callers keep it in a local while they work with raw pointers into the cell. The
    // arguments are section then row, the reverse of indexPathForRow.
    static Strong<UITableViewCell> cell(NSObject* controller, NSInteger section, NSInteger row) {
        return objc::send<Strong<UITableViewCell>>(controller, SEL_("tableView:cellForRowAtIndexPath:"), tableOf(controller),
                                                   NSIndexPath::indexPathForRow(row, section));
    }
    /// The first view below `root` (depth first) that answers `match`.
    static UIView* find(UIView* root, const std::function<bool(UIView*)>& match) {
        // Lets a caller pass a view it has not checked; the recursion itself passes subviews.
        if (!root) return nullptr;
        for (const auto& sub : root->subviews()) {
            // A subview is tested before its own descendants, and those before its next sibling.
            // The starting root is not offered to the match, so a search for the class of root
            // itself finds only a nested one.
            if (match(sub.get())) return sub.get();
            if (UIView* hit = find(sub.get(), match)) return hit;
        }
        return nullptr;
    }
};

// Null and the empty string both come out as "", which keeps comparisons short but hides the
// difference. Where the difference matters, as with a dot badge, the test checks the pointer for
// null first.
std::string text(Arg<NSString> s) { return s ? s->str() : std::string(); }

} // namespace

TEST_F(RootScreensTest, RootIsATabBarControllerOverTheHostBarWithFourTabs) {
    UITabBar* bar = tabs()->tabBar();
    ASSERT_NE(bar, nullptr);
    // Compares the exact runtime class name, which a subclass with another name would fail; the
    // casts elsewhere in this test check by type instead.
    EXPECT_STREQ(objc::class_getName(objc::object_getClass(bar)), "MMTabBar");
    // An assertion and not an expectation, because the lines below index the tabs up to 3.
    ASSERT_EQ(tabs()->viewControllers()->count(), 4u);
    EXPECT_NE(top<WCSessionListViewController>(HostTabChats), nullptr);
    EXPECT_NE(top<MMContactsViewController>(HostTabContacts), nullptr);
    EXPECT_NE(top<MMDiscoverViewController>(HostTabDiscover), nullptr);
    EXPECT_NE(top<WCMoreViewController>(HostTabMe), nullptr);
    for (NSUInteger i = 0; i < 4; ++i) EXPECT_NE(objc::as<MMNavigationBar>(nav(i)->navigationBar()), nullptr) << i;

    // One host item view per tab, direct subviews of the bar, left to right,
    // the first one selected.
    std::vector<MMTabBarItemView*> items;
    for (const auto& sub : bar->subviews()) {
        // The bar may hold other subviews, so the items are picked by exact class name. Only
        // direct subviews are visited: an item wrapped in another view would be missed and the
        // count of four below would fail.
        if (std::string(objc::class_getName(objc::object_getClass(sub.get()))) == "MMTabBarItemView") items.push_back(objc::as<MMTabBarItemView>(sub.get()));
    }
    ASSERT_EQ(items.size(), 4u);
    // Strictly increasing x positions show that the subview order is also the order on screen,
    // which the indexes 0, 2 and 3 used below depend on.
    for (size_t i = 1; i < 4; ++i) EXPECT_LT(items[i - 1]->frame().origin.x, items[i]->frame().origin.x);
    // Sent as a message here and called as a C++ method after the switch, so both ways to the
    // selection state are covered.
    EXPECT_TRUE(objc::send<bool>(items[0], SEL_("isSelected")));
    EXPECT_EQ(text(objc::send<UILabel*>(items[2], SEL_("textLabel"))->text()), "发现");
    EXPECT_NE(objc::send<UIImageView*>(items[0], SEL_("imageView"))->image(), nullptr);

    // Selecting a tab moves the selection to its item view.
    tabs()->setSelectedIndex(HostTabMe);
    // The item views are read only after the host has run to idle, so work queued by the selection
    // has had its turn.
    HostRunUntilIdle();
    EXPECT_FALSE(items[0]->isSelected());
    EXPECT_TRUE(items[3]->isSelected());
}

TEST_F(RootScreensTest, TabBadgesShowTheUnreadTotalAndTheDiscoverDot) {
    const NSUInteger unread = HostSessionMgr()->totalUnreadCount();
    // With nothing unread the number badge would have nothing to show, and the clearing at the end
    // would prove nothing.
    ASSERT_GT(unread, 0u);
    EXPECT_EQ(text(nav(HostTabChats)->tabBarItem()->badgeValue()), std::to_string(unread));
    // A dot is a badge whose value is an empty string, while no badge is a null value. The null
    // check has to come first, because text() would turn both into "".
    ASSERT_NE(nav(HostTabDiscover)->tabBarItem()->badgeValue(), nullptr);
    EXPECT_EQ(text(nav(HostTabDiscover)->tabBarItem()->badgeValue()), "");
    EXPECT_EQ(nav(HostTabMe)->tabBarItem()->badgeValue(), nullptr);

    // The item views carry the badges as the host draws them: a number, a dot.
    auto* bar = objc::as<MMTabBar>(tabs()->tabBar());
    // These two pointers are kept through the whole test. The last check reads the same number
    // badge after the update, so the host has to hide this view and not put a new one in its
    // place.
    MMBadgeView* number = bar->itemView(HostTabChats)->badgeView();
    MMBadgeView* dot = bar->itemView(HostTabDiscover)->badgeView();
    EXPECT_FALSE(number->isHidden());
    EXPECT_EQ(text(objc::as<UILabel>(number->valueForKey("badgeLabel"))->text()), std::to_string(unread));
    EXPECT_FALSE(dot->isHidden());
    EXPECT_EQ(text(dot->badgeLabel()->text()), "");
    // The dot has no text but still needs a size: wider than nothing and at most 12, which keeps
    // it apart from an empty badge drawn at the width of a number.
    EXPECT_GT(dot->frame().size.width, 0);
    EXPECT_LE(dot->frame().size.width, 12);
    EXPECT_TRUE(bar->itemView(HostTabMe)->badgeView()->isHidden());

    // Reading every session clears the number.
    for (NSObject* o : HostSessionMgr()->allSessions()) {
        // Writes the field directly, past the session manager, so the badges are refreshed by the
        // explicit HostUpdateTabBadges call below. Entries that are not MMSessionInfo are skipped
        // by the cast.
        if (auto* s = dynamic_cast<MMSessionInfo*>(o)) s->m_uUnReadCount = 0;
    }
    HostUpdateTabBadges(tabs());
    HostRunUntilIdle();
    // A total of zero has to give a null badge value, not "0" and not "", since the empty string
    // already stands for a dot.
    EXPECT_EQ(nav(HostTabChats)->tabBarItem()->badgeValue(), nullptr);
    EXPECT_TRUE(number->isHidden());
}

TEST_F(RootScreensTest, SessionListRowsFollowTheSessionArraysByKey) {
    auto* list = top<WCSessionListViewController>(HostTabChats);
    Strong<UITableView> table = tableOf(list);
    ASSERT_NE(table, nullptr);
    MMSessionMgr* mgr = HostSessionMgr();
    // The arrays are fetched under the keys the extension uses. A renamed instance variable would
    // break the extension and shows up here.
    auto pinned = objc::as<NSArray>(mgr->valueForKey("_topSessions"));
    auto normal = objc::as<NSArray>(mgr->valueForKey("_normalSessions"));
    ASSERT_TRUE(pinned && normal);
    ASSERT_GT(pinned->count(), 0u);
    // The host's entries (none here), the pinned chats, the others.
    EXPECT_EQ(table->numberOfSections(), 3);
    EXPECT_EQ(table->numberOfRowsInSection(0), 0);
    EXPECT_EQ(table->numberOfRowsInSection(1), NSInteger(pinned->count()));
    EXPECT_EQ(table->numberOfRowsInSection(2), NSInteger(normal->count()));

    // Pinned rows on the grey of pinned chats, over the host's card background.
    Strong<UITableViewCell> first = cell(list, 1, 0);
    // The raw row pointer is borrowed from the strong reference above, which has to stay in scope
    // as long as row is used.
    auto* row = objc::as<WCSessionTableViewCell>(first.get());
    ASSERT_NE(row, nullptr);
    // Compares the object itself, not its contents: the row has to hold the very session that sits
    // in the array.
    EXPECT_EQ(row->session(), pinned->objectAtIndex(0));
    UITraitCollection* traits = row->traitCollection();
    // Both colours are resolved under the row's own traits before they are compared, so the check
    // holds in light and dark appearance alike.
    EXPECT_TRUE(CGColorEqualToColor(row->backgroundColor()->CGColorForTraits(traits), HostColor("BG_1")->CGColorForTraits(traits)));
    EXPECT_NE(objc::as<MMCardCellBackgroundView>(row->backgroundView()), nullptr);
    Strong<UITableViewCell> ordinary = cell(list, 2, 0);
    EXPECT_EQ(objc::as<WCSessionTableViewCell>(ordinary.get())->session(), normal->objectAtIndex(0));
    EXPECT_EQ(ordinary->backgroundView(), nullptr);

    // The extension swaps the arrays by key and reloads: the table follows.
    Strong<NSMutableArray> one = NSMutableArray::array();
    // The replacement holds the last ordinary chat, so with two or more chats the first row has to
    // change. With [A, B, C] the section shrinks from three rows to one, and that row shows C
    // instead of A.
    one->addObject(normal->objectAtIndex(normal->count() - 1));
    // Strong references keep the original arrays alive while the manager holds the replacements,
    // so the same objects can be set again at the end.
    Strong<NSObject> savedTop = mgr->valueForKey("_topSessions");
    Strong<NSObject> savedNormal = mgr->valueForKey("_normalSessions");
    mgr->setValueForKey(NSMutableArray::array(), "_topSessions");
    mgr->setValueForKey(one.get(), "_normalSessions");
    // Changing the arrays by key does not itself tell the table anything here; the reload is what
    // makes it ask for its counts and cells again.
    table->reloadData();
    HostRunUntilIdle();
    EXPECT_EQ(table->numberOfRowsInSection(1), 0);
    EXPECT_EQ(table->numberOfRowsInSection(2), 1);
    // Asks the table for its cell, unlike the cell() helper, so this checks what the table took up
    // after the reload and not just what the data source would answer.
    auto* shown = objc::as<WCSessionTableViewCell>(table->cellForRowAtIndexPath(NSIndexPath::indexPathForRow(0, 2)));
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->session(), one->objectAtIndex(0));
    mgr->setValueForKey(savedTop.get(), "_topSessions");
    mgr->setValueForKey(savedNormal.get(), "_normalSessions");
}

TEST_F(RootScreensTest, SessionRowsShowAvatarsBadgesAndTheMutedState) {
    auto* list = top<WCSessionListViewController>(HostTabChats);
    // Sections 1 and 2 are the pinned and the ordinary chats. Section 0 is left out, as it has no
    // rows in this setup.
    for (NSInteger section : {1, 2})
    for (NSInteger r = 0; r < rows(list, section); ++r) {
        Strong<UITableViewCell> c = cell(list, section, r);
        auto* row = objc::as<WCSessionTableViewCell>(c.get());
        ASSERT_NE(row, nullptr);
        MMSessionInfo* s = row->session();
        // Adds the chat's user name to a failure message, since the same checks run for each row
        // of both sections.
        SCOPED_TRACE(text(s->userName()));
        // The head view: its contact and the image inside its container.
        Strong<MMSessionHeadView> head = objc::as<MMSessionHeadView>(row->valueForKey("m_headView"));
        ASSERT_NE(head, nullptr);
        EXPECT_EQ(head->valueForKey("m_oContact"), s->m_contact.get());
        auto container = objc::as<UIView>(head->valueForKey("m_headContainer"));
        ASSERT_NE(container, nullptr);
        // Stops the test before subviews()[0] is read from an empty list.
        ASSERT_FALSE(container->subviews().empty());
        EXPECT_NE(objc::as<UIImageView>(container->subviews()[0].get())->image(), nullptr);
        // Badge: none when read, a dot for a muted chat, else the number.
        MMBadgeView* badge = row->badgeView();
        // The order of the cases matters: a read chat hides its badge whether muted or not. With
        // three unread messages a muted chat shows a dot with empty text, and one that is not
        // muted shows "3".
        if (s->m_uUnReadCount == 0) {
            EXPECT_TRUE(badge->isHidden());
        } else if (s->m_bIsMuted) {
            EXPECT_FALSE(badge->isHidden());
            EXPECT_EQ(text(badge->badgeLabel()->text()), "");
            EXPECT_LE(badge->frame().size.width, 12);
        } else {
            EXPECT_EQ(text(badge->badgeLabel()->text()), std::to_string(s->m_uUnReadCount));
        }
        // The mute mark follows the muted flag alone, so a muted chat carries it even when nothing
        // is unread.
        EXPECT_EQ(row->muteView()->isHidden(), !s->m_bIsMuted);
        EXPECT_EQ(text(row->nameLabel()->text()), text(s->m_contact->displayName()));
    }
}

// A deleted chat goes in place: the rows around it keep their cells. A swipe
// from the left marks a chat read or unread.
TEST_F(RootScreensTest, SessionRowsAreDeletedInPlaceAndMarkedFromTheLeft) {
    auto* list = top<WCSessionListViewController>(HostTabChats);
    Strong<UITableView> table = tableOf(list);
    // The table is laid out first because cellForRowAtIndexPath below returns a cell the table
    // already holds, and null for a row that is not displayed.
    table->layoutIfNeeded();
    MMSessionMgr* mgr = HostSessionMgr();
    const NSUInteger before = mgr->normalSessions()->count();
    // Needs at least two ordinary chats. The one at index 1 is the one expected to move up when
    // the first is deleted.
    Strong<NSObject> second = mgr->normalSessions()->objectAtIndex(1);
    UITableViewCell* kept = table->cellForRowAtIndexPath(NSIndexPath::indexPathForRow(1, 2));
    ASSERT_NE(kept, nullptr);
    // The second argument picks the side: false brings up the actions holding the delete, true
    // those of the swipe from the left used further down.
    ASSERT_NE(table->simulateSwipeRow(NSIndexPath::indexPathForRow(0, 2), false), nullptr);
    ASSERT_TRUE(table->tapSwipeAction(0));
    HostRunUntilIdle();
    EXPECT_EQ(mgr->normalSessions()->count(), before - 1);
    EXPECT_EQ(mgr->normalSessions()->objectAtIndex(0), second.get());
    EXPECT_EQ(table->numberOfRowsInSection(2), NSInteger(before - 1));
    // The same cell object has to have moved from row 1 to row 0. With chats [A, B, C], deleting A
    // leaves B at row 0 in the cell it had before; if the cells were made afresh, this pointer
    // would differ.
    EXPECT_EQ(table->cellForRowAtIndexPath(NSIndexPath::indexPathForRow(0, 2)), kept);

    // This is the chat that was second before the deletion, so the swipe below also shows that row
    // 0 now acts on the right session.
    auto* session = dynamic_cast<MMSessionInfo*>(mgr->normalSessions()->objectAtIndex(0));
    const uint32_t unread = session->m_uUnReadCount;
    ASSERT_NE(table->simulateSwipeRow(NSIndexPath::indexPathForRow(0, 2), true), nullptr);
    ASSERT_TRUE(table->tapSwipeAction(0));
    HostRunUntilIdle();
    // Holds from either starting state: 0 unread has to become more than 0, and for example 4
    // unread has to become 0.
    EXPECT_EQ(session->m_uUnReadCount > 0, unread == 0);
}

TEST_F(RootScreensTest, ListsCarryTheHostSearchBarInsideASystemSearchBar) {
    // The casts give both controllers one common type, which the braced list needs before it can
    // be looped over.
    for (NSObject* page : {static_cast<NSObject*>(top<WCSessionListViewController>(HostTabChats)),
                           static_cast<NSObject*>(top<MMContactsViewController>(HostTabContacts))}) {
        // The page's tab is selected first, because the last check in the loop wants the search
        // view inside a window.
        tabs()->setSelectedViewController(page == top<WCSessionListViewController>(HostTabChats) ? nav(HostTabChats) : nav(HostTabContacts));
        HostRunUntilIdle();
        UIView* header = tableOf(page)->tableHeaderView();
        ASSERT_NE(header, nullptr);
        auto* search = objc::as<MMSearchBarView>(find(header, [](UIView* v) { return objc::as<MMSearchBarView>(v) != nullptr; }));
        ASSERT_NE(search, nullptr);
        // Inside the system bar, over its field, which shows no placeholder of its own.
        UISearchBar* system = nullptr;
        // Climbs from the host's view to the nearest ancestor that is a UISearchBar. The cast
        // gives null for other views, and the loop ends at a match or at the top of the hierarchy.
        for (UIView* v = search->superview(); v && !system; v = v->superview()) system = objc::as<UISearchBar>(v);
        ASSERT_NE(system, nullptr);
        EXPECT_EQ(system->placeholder(), nullptr);
        // Fixes the depth as well: exactly one view lies between the host's search view and the
        // system bar.
        EXPECT_EQ(search->superview()->superview(), system);
        EXPECT_NE(objc::send<UIView*>(search, SEL_("searchBoxContainer")), nullptr);
        EXPECT_NE(objc::send<UIView*>(search, SEL_("bottomLineView")), nullptr);
        EXPECT_NE(search->window(), nullptr);
    }
}

TEST_F(RootScreensTest, TappingASessionOpensItsChat) {
    auto* list = top<WCSessionListViewController>(HostTabChats);
    Strong<UITableView> table = tableOf(list);
    // Section 1, row 1 is the second pinned chat, so the data set needs at least two. The cell is
    // kept to compare its session with the chat that opens.
    Strong<UITableViewCell> c = cell(list, 1, 1);
    auto* row = objc::as<WCSessionTableViewCell>(c.get());
    // Sends the delegate message a tap would lead to, without going through touch handling.
    objc::send<void>(list, SEL_("tableView:didSelectRowAtIndexPath:"), table, NSIndexPath::indexPathForRow(1, 1));
    HostRunUntilIdle();
    auto* chat = objc::as<WCChatContentViewController>(nav(HostTabChats)->topViewController());
    ASSERT_NE(chat, nullptr);
    EXPECT_EQ(text(chat->contact()->userName()), text(row->session()->userName()));
    // Pages pushed over a tab's first page cover the tab bar; going back shows it.
    EXPECT_TRUE(tabs()->tabBar()->isHidden());
    nav(HostTabChats)->popViewControllerAnimated(false);
    HostRunUntilIdle();
    EXPECT_FALSE(tabs()->tabBar()->isHidden());
}

TEST_F(RootScreensTest, ContactsGroupFriendsByInitialAfterTheFixedEntries) {
    auto* contacts = top<MMContactsViewController>(HostTabContacts);
    tabs()->setSelectedIndex(HostTabContacts);
    HostRunUntilIdle();
    Strong<UITableView> table = tableOf(contacts);
    const NSInteger sections = table->numberOfSections();
    // One section of fixed entries and at least two groups of friends, so the order check below
    // compares at least one pair of titles.
    ASSERT_GT(sections, 2);
    // Five ordinary entries at rows 0 to 4 and the enterprise entry at row 5, which is built from
    // a different view and is checked on its own.
    ASSERT_EQ(table->numberOfRowsInSection(0), 6);
    const char* const entries[] = {"新的朋友", "仅聊天的朋友", "群聊", "标签", "公众号"};
    for (NSInteger r = 0; r < 5; ++r) {
        Strong<UITableViewCell> kept = cell(contacts, 0, r);
        auto* row = objc::as<MMSettingTableViewCell>(kept.get());
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(text(row->titleLabel()->text()), entries[r]);
        EXPECT_NE(row->iconView()->image(), nullptr);
    }
    // The enterprise contacts are the host's enterprise item view, with its icon.
    Strong<UITableViewCell> enterprise = cell(contacts, 0, 5);
    ASSERT_EQ(enterprise->contentView()->subviews().size(), 1u);
    auto* item = objc::as<WCEnterpriseItemView>(enterprise->contentView()->subviews()[0].get());
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(text(item->titleLabel()->text()), "企业微信联系人");
    EXPECT_NE(item->iconView()->image(), nullptr);
    // Section titles are the index, in order, "#" last; every friend once.
    Strong<NSArray> index = objc::send<Strong<NSArray>>(contacts, SEL_("sectionIndexTitlesForTableView:"), table);
    // Section 0 has no title in the index, so index entry s - 1 belongs to section s: entry 0 goes
    // with section 1.
    ASSERT_EQ(NSInteger(index->count()), sections - 1);
    NSInteger friends = 0;
    std::string previous;
    for (NSInteger s = 1; s < sections; ++s) {
        const std::string title = text(objc::send<Strong<NSString>>(contacts, SEL_("tableView:titleForHeaderInSection:"), table, s));
        EXPECT_EQ(title, text(dynamic_cast<NSString*>(index->objectAtIndex(NSUInteger(s - 1)))));
        // The "#" group is left out of the comparison because "#" sorts before the letters: after
        // a "Z" section, "Z" < "#" would fail. The first title is compared with an empty string,
        // which any title with text passes.
        if (title != "#") {
            EXPECT_LT(previous, title);
        }
        previous = title;
        EXPECT_GT(objc::send<CGFloat>(contacts, SEL_("tableView:heightForHeaderInSection:"), table, s), 0);
        friends += table->numberOfRowsInSection(s);
    }
    // The rows of the letter sections have to add up to the contact manager's list, so a friend
    // dropped from the groups or listed twice changes the sum.
    EXPECT_EQ(friends, NSInteger(HostContactMgr()->friendContacts()->count()));
    EXPECT_EQ(objc::send<CGFloat>(contacts, SEL_("tableView:heightForHeaderInSection:"), table, NSInteger(0)), 0);
}

TEST_F(RootScreensTest, MePageHeaderCardAndRows) {
    auto* me = top<WCMoreViewController>(HostTabMe);
    ASSERT_TRUE(HostShowScreen("me"));
    // Fetched by key and cast to UIButton, so a card of another view class gives null and stops
    // the test here.
    auto card = objc::as<UIButton>(me->valueForKey("m_headerCard"));
    ASSERT_NE(card, nullptr);
    // The extension's white-card pass looks for a button 100-200 high at the top.
    EXPECT_GT(card->bounds().size.height, 100);
    EXPECT_LT(card->bounds().size.height, 200);
    EXPECT_LT(card->frame().origin.y, 10);
    EXPECT_EQ(tableOf(me)->tableHeaderView(), card);
    auto head = objc::as<MMHeadImageView>(me->valueForKey("m_headView"));
    ASSERT_NE(head, nullptr);
    EXPECT_EQ(head->superview(), card);
    EXPECT_NE(head->headImageView()->image(), nullptr);
    // The expected name comes from the contact manager, so the test does not have to change with
    // the data set.
    WCContact* self = HostContactMgr()->selfContact();
    EXPECT_EQ(text(objc::as<UILabel>(me->valueForKey("m_nameLabel"))->text()), text(self->nickName()));
    EXPECT_TRUE(nav(HostTabMe)->isNavigationBarHidden());

    const std::vector<std::vector<std::string>> expected = {{"服务"}, {"收藏", "朋友圈", "卡包", "表情"}, {"设置"}};
    Strong<UITableView> table = tableOf(me);
    ASSERT_EQ(table->numberOfSections(), 3);
    for (NSInteger s = 0; s < 3; ++s) {
        // Asserted before the inner loop, which uses r as an index into expected[s]; a surplus row
        // would otherwise read past its end.
        ASSERT_EQ(table->numberOfRowsInSection(s), NSInteger(expected[size_t(s)].size()));
        for (NSInteger r = 0; r < table->numberOfRowsInSection(s); ++r) {
            Strong<UITableViewCell> kept = cell(me, s, r);
            auto* row = objc::as<MMSettingTableViewCell>(kept.get());
            EXPECT_EQ(text(row->titleLabel()->text()), expected[size_t(s)][size_t(r)]);
        }
    }

    // 服务 opens the wallet: its entry card, function rows and section headers.
    objc::send<void>(me, SEL_("tableView:didSelectRowAtIndexPath:"), table, NSIndexPath::indexPathForRow(0, 0));
    HostRunUntilIdle();
    auto* wallet = objc::as<MMServiceListViewController>(nav(HostTabMe)->topViewController());
    ASSERT_NE(wallet, nullptr);
    EXPECT_NE(objc::as<WCPayWalletEntryView>(tableOf(wallet)->tableHeaderView()), nullptr);
    // The cell() helper works on the wallet too, since that controller also answers to
    // "m_tableView" and the data-source selectors.
    Strong<UITableViewCell> function = cell(wallet, 0, 0);
    EXPECT_NE(objc::as<WCPayWalletFunctionCell>(function.get()), nullptr);
    Strong<UIView> header = objc::send<Strong<UIView>>(wallet, SEL_("tableView:viewForHeaderInSection:"), tableOf(wallet), NSInteger(0));
    EXPECT_STREQ(objc::class_getName(objc::object_getClass(header.get())), "WCPayWalletBusinessSectionHeader");
}

TEST_F(RootScreensTest, SettingsIsBuiltFromItsTableManagerWithRoomAtTheTop) {
    std::string error;
    ASSERT_TRUE(HostShowScreen("settings", &error)) << error;
    auto* settings = objc::as<WCSettingViewController>(nav(HostTabMe)->topViewController());
    ASSERT_NE(settings, nullptr);
    EXPECT_EQ(tabs()->selectedIndex(), HostTabMe);
    auto mgr = objc::as<WCTableViewManager>(settings->valueForKey("m_tableViewMgr"));
    ASSERT_NE(mgr, nullptr);
    Strong<UITableView> table = tableOf(settings);
    // The manager is the data source here, not the controller, which is why titleAt and the tap
    // helper of the next test send their messages to mgr.
    EXPECT_EQ(table->dataSource(), mgr);
    auto sections = objc::as<NSMutableArray>(mgr->valueForKey("sections"));
    ASSERT_NE(sections, nullptr);
    ASSERT_EQ(table->numberOfSections(), NSInteger(sections->count()));
    // Takes section and row, and holds the cell in a local until its title has been copied into
    // the returned string.
    auto titleAt = [&](NSInteger s, NSInteger r) {
        Strong<UITableViewCell> c = objc::send<Strong<UITableViewCell>>(mgr, SEL_("tableView:cellForRowAtIndexPath:"), table,
                                                                       NSIndexPath::indexPathForRow(r, s));
        return text(objc::as<MMSettingTableViewCell>(c.get())->titleLabel()->text());
    };
    EXPECT_EQ(titleAt(0, 0), "账号与安全");
    EXPECT_EQ(titleAt(NSInteger(sections->count()) - 1, 0), "退出登录");

    // What the extension does: a new section of one row at index 0, then reloadTableData.
    auto* cls = objc::objc_getClass("WCTableViewCellManager");
    // Sent to the class object, as this is a factory method. The full signature is spelled out so
    // that each argument is passed with the type the method declares.
    Strong<NSObject> row = objc::msg<Strong<NSObject>(SEL, NSObject*, NSString*, NSString*, NSInteger)>(
        cls, SEL_("normalCellForSel:target:title:rightValue:accessoryType:"), SEL_("onSettingRow"), settings, HostStr("Lus"),
        HostStr("1.6.2"), NSInteger(1));
    Strong<NSObject> section = objc::send<Strong<NSObject>>(objc::objc_getClass("WCTableViewSectionManager"), SEL_("defaultSection"));
    objc::send<void>(section.get(), SEL_("addCell:"), row.get());
    // Inserted into the array obtained by key, with no write back. This works only if the manager
    // hands out its own live array and not a copy.
    sections->insertObject(section.get(), 0);
    settings->reloadTableData();
    HostRunUntilIdle();
    EXPECT_EQ(table->numberOfSections(), NSInteger(sections->count()));
    EXPECT_EQ(titleAt(0, 0), "Lus");
    // The former first section has to move down to index 1 unchanged, which shows that the new
    // section was added and did not replace it.
    EXPECT_EQ(titleAt(1, 0), "账号与安全");
}

TEST_F(RootScreensTest, SettingsRowsActWhenTapped) {
    ASSERT_TRUE(HostShowScreen("settings"));
    auto* settings = objc::as<WCSettingViewController>(nav(HostTabMe)->topViewController());
    Strong<UITableView> table = tableOf(settings);
    auto mgr = objc::as<WCTableViewManager>(settings->valueForKey("m_tableViewMgr"));
    auto tap = [&](NSInteger s, NSInteger r) {
        objc::send<void>(mgr, SEL_("tableView:didSelectRowAtIndexPath:"), table, NSIndexPath::indexPathForRow(r, s));
        HostRunUntilIdle();
    };
    // Every row can be tapped; a plain row stays on the page.
    for (NSInteger s = 1; s < table->numberOfSections(); ++s) {
        for (NSInteger r = 0; r < table->numberOfRowsInSection(s); ++r) {
            // The section and row are added to the message, so a failure names the row that threw.
            EXPECT_NO_THROW(tap(s, r)) << s << "/" << r;
            while (nav(HostTabMe)->topViewController() != settings) nav(HostTabMe)->popViewControllerAnimated(false);
        }
    }
    tap(0, 0);
    EXPECT_NE(objc::as<WCAccountSettingViewController>(nav(HostTabMe)->topViewController()), nullptr);
}

TEST_F(RootScreensTest, MomentsShowsTheCoverAndOneSectionPerPost) {
    std::string error;
    ASSERT_TRUE(HostShowScreen("moments", &error)) << error;
    auto* moments = objc::as<WCTimeLineViewController>(nav(HostTabDiscover)->topViewController());
    ASSERT_NE(moments, nullptr);
    EXPECT_EQ(tabs()->selectedIndex(), HostTabDiscover);
    EXPECT_TRUE(nav(HostTabDiscover)->isNavigationBarHidden());
    auto header = objc::as<WCTimeLineHeaderView>(moments->valueForKey("m_headerView"));
    ASSERT_NE(header, nullptr);
    EXPECT_EQ(tableOf(moments)->tableHeaderView(), header);
    EXPECT_NE(header->coverImageView()->image(), nullptr);
    EXPECT_EQ(text(header->nameLabel()->text()), text(HostContactMgr()->selfContact()->nickName()));
    EXPECT_NE(find(header, [](UIView* v) { return objc::as<WCTimeLineColorBarView>(v) != nullptr; }), nullptr);
    // The top bar's blur is a direct subview of the effect container.
    auto effect = objc::as<WCTimeLineEffectContainerView>(moments->valueForKey("m_effectView"));
    ASSERT_NE(effect, nullptr);
    EXPECT_EQ(effect->superview(), moments->view());
    // at(0) throws if the container is empty, where plain indexing would be undefined. Only the
    // first subview is considered, so the blur has to be at the bottom of the container.
    EXPECT_NE(objc::as<UIVisualEffectView>(effect->subviews().at(0).get()), nullptr);

    NSArray* items = HostTimeLineMgr()->items();
    Strong<UITableView> table = tableOf(moments);
    ASSERT_EQ(table->numberOfSections(), NSInteger(items->count()));
    for (NSInteger s = 0; s < table->numberOfSections(); ++s) {
        auto* item = dynamic_cast<WCTimeLineItem*>(items->objectAtIndex(NSUInteger(s)));
        Strong<UITableViewCell> kept = cell(moments, s, 0);
        auto* head = objc::as<WCTimeLineCell>(kept.get());
        ASSERT_NE(head, nullptr);
        // Identity again: section s has to show the very item at index s of the timeline manager's
        // list.
        EXPECT_EQ(head->valueForKey("m_item"), item);
        EXPECT_NE(head->operateButton(), nullptr);
        EXPECT_EQ(text(head->contentBlock()->textLabel()->text()), text(item->m_nsContentDesc));
        // A post without pictures, likes or comments may have a null array, which counts as zero
        // here and in the two lines below.
        const NSUInteger pictures = item->m_arrMediaNames ? item->m_arrMediaNames->count() : 0;
        const NSUInteger likes = item->m_arrLikeUsers ? item->m_arrLikeUsers->count() : 0;
        const NSUInteger comments = item->m_arrComments ? item->m_arrComments->count() : 0;
        // One head row, one row for all pictures together, one for all likes together, and one per
        // comment. A post with 3 pictures, 2 likes and 2 comments has 1 + 1 + 1 + 2 = 5 rows.
        ASSERT_EQ(table->numberOfRowsInSection(s), NSInteger(1 + (pictures > 0) + (likes > 0) + comments));
        // Runs through the rows after the head and moves on only for parts that exist, so without
        // pictures the likes are expected at row 1.
        NSInteger r = 1;
        if (pictures > 0) {
            Strong<UITableViewCell> keptMedia = cell(moments, s, r++);
            auto* media = objc::as<WCTimeLineMediaCell>(keptMedia.get());
            ASSERT_NE(media, nullptr);
            // The grid shows at most nine pictures: 4 give 4 views, 12 give 9.
            EXPECT_EQ(media->pictureViews().size(), std::min<NSUInteger>(pictures, 9));
        }
        if (likes > 0) {
            EXPECT_NE(objc::as<WCTimeLineLikeCell>(cell(moments, s, r++)), nullptr);
        }
        for (NSUInteger i = 0; i < comments; ++i) EXPECT_NE(objc::as<WCTimeLineCommentCell>(cell(moments, s, r++)), nullptr);
    }
    EXPECT_TRUE(tabs()->tabBar()->isHidden());
    // Back at rest, the tab's first page shows its bar and the tab bar again.
    ASSERT_TRUE(HostShowScreen("discover"));
    EXPECT_FALSE(nav(HostTabDiscover)->isNavigationBarHidden());
    EXPECT_FALSE(tabs()->tabBar()->isHidden());
}

TEST_F(RootScreensTest, DiscoverOpensMomentsFromItsFirstRow) {
    ASSERT_TRUE(HostShowScreen("discover"));
    auto* discover = top<MMDiscoverViewController>(HostTabDiscover);
    Strong<UITableViewCell> kept = cell(discover, 0, 0);
    // The first row is an ordinary settings cell; its dot has to be visible, in line with the dot
    // on the tab's own badge.
    auto* moments = objc::as<MMSettingTableViewCell>(kept.get());
    EXPECT_EQ(text(moments->titleLabel()->text()), "朋友圈");
    EXPECT_FALSE(moments->dotView()->isHidden());
    objc::send<void>(discover, SEL_("tableView:didSelectRowAtIndexPath:"), tableOf(discover), NSIndexPath::indexPathForRow(0, 0));
    HostRunUntilIdle();
    // The tap leads to the same controller class that HostShowScreen("moments") puts on top of
    // this tab.
    EXPECT_NE(objc::as<WCTimeLineViewController>(nav(HostTabDiscover)->topViewController()), nullptr);
}
