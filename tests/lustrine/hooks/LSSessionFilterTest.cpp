// The session filter over the host's own session manager: which chats a
// group keeps, the host's arrays swapped for filtered ones and put back with
// what the host changed meanwhile, the badge counts over every chat, the tab
// styling with its indicator and the bar's colour.

#include "support/ThemedHost.h"

#include "host/data/HostData.h"
#include "host/root/HostRoot.h"
#include "host/services/HostServices.h"
#include "lustrine/core/LSSettings.h"
#include "lustrine/hooks/loader/LSSessionFilter.h"
#include "platform/foundation/NSValue.h"
#include "platform/uikit/UIButton.h"
#include "platform/uikit/UIFont.h"
#include "platform/uikit/UILabel.h"
#include "platform/uikit/UIScrollView.h"
#include "platform/uikit/UITabBarController.h"
#include "platform/uikit/UIWindow.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::string text(const NSString* s) { return s ? s->str() : std::string(); }

std::vector<std::string> names(const NSArray* list) {
    std::vector<std::string> out;
    for (const Strong<NSObject>& o : *list) out.push_back(text(dynamic_cast<MMSessionInfo*>(o.get())->userName()));
    return out;
}

Strong<NSDictionary> group(const char* name, const char* type, bool hidden = false, NSArray* ids = nullptr) {
    Strong<NSMutableDictionary> g = NSMutableDictionary::dictionary();
    g->setObject(NSStr(name), NSStr("name"));
    g->setObject(NSStr(type), NSStr("type"));
    g->setObject(NSNumber::numberWithBool(hidden), NSStr("hidden"));
    g->setObject(NSNumber::numberWithBool(false), NSStr("hideBadge"));
    if (ids) g->setObject(ids, NSStr("wxids"));
    return g;
}

class SessionFilterTest : public ThemedHostTest {
protected:
    void SetUp() override {
        ThemedHostTest::SetUp();
        start();
        LSResetSessionFilterForTesting();
        settings()->setSessionFilterEnabled(YES);
        m_fullNormal = names(normal());
        m_fullTop = names(top());
    }
    void TearDown() override {
        LSResetSessionFilterForTesting();
        ThemedHostTest::TearDown();
    }
    static LSSettings* settings() { return LSSettings::shared(); }
    static MMSessionMgr* manager() { return HostSessionMgr(); }
    // The manager holds its arrays; these are borrowed from it.
    static NSArray* normal() { return manager()->normalSessions(); }
    static NSArray* top() { return manager()->topSessions(); }
    static void select(NSInteger mode) { settings()->setSessionFilterMode(mode); }

    static Strong<MMSessionInfo> newSession(const char* userName, uint32_t unread = 0) {
        Strong<MMSessionInfo> s = objc::make<MMSessionInfo>();
        s->m_nsUserName = NSStr(userName);
        s->m_uUnReadCount = unread;
        return s;
    }

    std::vector<std::string> m_fullNormal, m_fullTop;
};

TEST(SessionFilterMembership, GroupsKeepTheirKindOfChat) {
    ASSERT_EQ(LSSystemAccountNames().size(), 15u);
    Strong<NSArray> ids = NSArray::arrayWithObjects({NSStr("wxid_a"), NSStr("")});
    Strong<NSDictionary> custom = group("c", "custom", false, ids.get());
    Strong<NSDictionary> customWithoutIds = group("c", "custom");
    struct Case {
        const char* type;
        const char* name;
        NSDictionary* record;
        bool kept;
    };
    const Case cases[] = {
        {"all", "anything", nullptr, true},     {"friend", "wxid_x", nullptr, true},  {"friend", "", nullptr, true},
        {"friend", "1@chatroom", nullptr, false}, {"friend", "gh_x", nullptr, false}, {"friend", "filehelper", nullptr, false},
        {"group", "1@chatroom", nullptr, true}, {"group", "", nullptr, true},        {"group", "wxid_x", nullptr, false},
        {"service", "gh_x", nullptr, true},     {"service", "", nullptr, true},      {"service", "wxid_x", nullptr, false},
        {"custom", "wxid_a", custom.get(), true}, {"custom", "", custom.get(), true}, {"custom", "wxid_b", custom.get(), false},
        {"custom", "", customWithoutIds.get(), false}, {"custom", "wxid_a", nullptr, false}, {"later", "wxid_x", nullptr, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.type) + " / '" + c.name + "'");
        EXPECT_EQ(bool(LSSessionMatchesFilter(c.type, c.name, c.record)), c.kept);
    }
    // Every system account is a service account, never a friend.
    for (const std::string& account : LSSystemAccountNames()) {
        SCOPED_TRACE(account);
        EXPECT_TRUE(LSSessionMatchesFilter("service", account, nullptr));
        EXPECT_FALSE(LSSessionMatchesFilter("friend", account, nullptr));
    }
}

TEST_F(SessionFilterTest, TheHostsArraysHoldTheGroupUntilTheyAreRestored) {
    select(2);  // group chats
    LSFilterSessions();
    ASSERT_TRUE(LSSessionFilterApplied());
    for (const std::string& n : names(normal())) EXPECT_TRUE(n.ends_with("@chatroom")) << n;
    EXPECT_EQ(LSSessionFilterKeptNormalCount(), NSInteger(normal()->count()));
    // The pinned chats stay whole unless they follow the filter.
    EXPECT_EQ(names(top()), m_fullTop);

    settings()->setSessionFilterPinnedFollow(YES);
    LSFilterSessions();
    for (const std::string& n : names(top())) EXPECT_TRUE(n.ends_with("@chatroom")) << n;
    EXPECT_LT(top()->count(), m_fullTop.size());

    LSRestoreSessions();
    EXPECT_FALSE(LSSessionFilterApplied());
    EXPECT_EQ(names(normal()), m_fullNormal);
    EXPECT_EQ(names(top()), m_fullTop);

    // A mode outside the groups is "all": the full arrays.
    select(2);
    LSFilterSessions();
    select(40);
    EXPECT_EQ(LSCurrentFilterGroup()->str(), "all");
    LSFilterSessions();
    EXPECT_EQ(names(normal()), m_fullNormal);
    EXPECT_EQ(LSSessionFilterKeptNormalCount(), -1);
}

TEST_F(SessionFilterTest, ACustomGroupWithoutIdsKeepsNothing) {
    Strong<NSMutableArray> groups = NSMutableArray::arrayWithArray(LSSettings::defaultSessionFilterGroups());
    groups->addObject(group("空", "custom"));
    settings()->setSessionFilterGroups(groups.get());
    select(4);
    LSFilterSessions();
    EXPECT_EQ(normal()->count(), 0u);
    LSRestoreSessions();
    EXPECT_EQ(names(normal()), m_fullNormal);
}

// The host deletes a chat from the filtered array and a new chat arrives:
// both reach the full arrays, and no chat outside the filter goes missing.
TEST_F(SessionFilterTest, WhatTheHostChangesBehindTheFilterIsKept) {
    select(2);
    LSFilterSessions();
    const std::vector<std::string> filtered = names(normal());
    ASSERT_GE(filtered.size(), 2u);
    auto* hostNormal = objc::as<NSMutableArray>(normal());
    ASSERT_NE(hostNormal, nullptr);
    const std::string deleted = filtered[0];
    hostNormal->removeObjectAtIndex(0);
    hostNormal->insertObject(newSession("99999999@chatroom"), 0);

    // The row count notices and filters again over the full arrays.
    EXPECT_TRUE(LSSessionFilterCheckHostChanges());
    std::vector<std::string> again = names(normal());
    EXPECT_EQ(again.front(), "99999999@chatroom");
    EXPECT_EQ(std::count(again.begin(), again.end(), deleted), 0);
    EXPECT_FALSE(LSSessionFilterCheckHostChanges()) << "nothing changed since";

    // A friend's new chat arrives in the group's array (the host puts every
    // new chat at the top); then everything is restored.
    objc::as<NSMutableArray>(normal())->insertObject(newSession("wxid_newfriend"), 0);
    LSRestoreSessions();
    std::vector<std::string> full = names(normal());
    std::vector<std::string> expected = m_fullNormal;
    expected.erase(std::find(expected.begin(), expected.end(), deleted));
    // Both new chats sit where the host put them: above the group's first chat.
    const auto firstGroupChat = std::find(expected.begin(), expected.end(), again[1]);
    expected.insert(firstGroupChat, {"wxid_newfriend", "99999999@chatroom"});
    EXPECT_EQ(full, expected);
    EXPECT_EQ(names(top()), m_fullTop);
}

TEST_F(SessionFilterTest, AHiddenSelectedGroupGivesWayToTheFirstVisibleOne) {
    Strong<NSMutableArray> groups = NSMutableArray::array();
    groups->addObject(group("全部", "all", true));
    groups->addObject(group("好友", "friend"));
    groups->addObject(group("群聊", "group", true));
    groups->addObject(group("服务号", "service"));
    settings()->setSessionFilterGroups(groups.get());
    select(2);
    EXPECT_EQ(LSEffectiveFilterIndex(), 1);
    EXPECT_EQ(LSCurrentFilterGroup()->str(), "friend");
    LSFilterSessions();
    for (const std::string& n : names(normal())) EXPECT_FALSE(n.ends_with("@chatroom") || n.starts_with("gh_")) << n;
    EXPECT_EQ(LSVisibleFilterIndices(), (std::vector<NSInteger>{1, 3}));
}

// The badges count every chat, also while a filter leaves the host only the
// group's chats: the other tabs do not fall to 0.
TEST_F(SessionFilterTest, BadgesCountOverEveryChatWhileAFilterIsApplied) {
    const std::vector<NSInteger> before = LSFilterBadgeCounts();
    ASSERT_EQ(before.size(), 4u);
    EXPECT_GT(before[1], 0);
    EXPECT_GT(before[2], 0);
    select(2);
    LSFilterSessions();
    EXPECT_EQ(LSFilterBadgeCounts(), before);

    // Muted chats count only when asked.
    settings()->setSessionFilterMutedInBadge(YES);
    const std::vector<NSInteger> withMuted = LSFilterBadgeCounts();
    EXPECT_GT(withMuted[0], before[0]);
}

TEST_F(SessionFilterTest, BadgeLabelsShowTheCountUpTo99) {
    // A bar of two tabs made by hand: the first group with 99 and then 100
    // unread, the second hiding its badge.
    for (const Strong<NSObject>& o : *normal()) dynamic_cast<MMSessionInfo*>(o.get())->m_uUnReadCount = 0;
    for (const Strong<NSObject>& o : *top()) dynamic_cast<MMSessionInfo*>(o.get())->m_uUnReadCount = 0;
    auto* first = dynamic_cast<MMSessionInfo*>(normal()->objectAtIndex(0));
    first->m_bIsMuted = false;
    Strong<UIView> container = UIView::make(CGRectMake(0, 0, 393, 36));
    Strong<UIScrollView> scroll = UIView::make<UIScrollView>(container->bounds());
    scroll->setTag(kLSFilterScrollTag);
    container->addSubview(scroll.get());
    std::vector<Strong<UILabel>> badges;
    for (NSInteger i = 0; i < 4; ++i) {
        Strong<UIButton> tab = UIButton::buttonWithType(UIButtonTypeCustom);
        tab->setTag(kLSFilterTabTagBase + i);
        tab->setTitle("全部", UIControlStateNormal);
        tab->setFrame(CGRectMake(10 + 80 * i, 0, 74, 33));
        scroll->addSubview(tab.get());
        Strong<UILabel> badge = UIView::make<UILabel>();
        badge->setTag(kLSFilterBadgeTagBase + i);
        scroll->addSubview(badge.get());
        badges.push_back(badge);
    }
    struct Case {
        uint32_t unread;
        bool shown;
        const char* text;
    };
    for (const Case& c : {Case{0, false, ""}, Case{99, true, "99"}, Case{100, true, "99+"}, Case{5, true, "5"}}) {
        SCOPED_TRACE(c.unread);
        first->m_uUnReadCount = c.unread;
        LSUpdateFilterBadges(container.get());
        EXPECT_EQ(!badges[0]->isHidden(), c.shown);
        if (!c.shown) continue;
        EXPECT_EQ(text(badges[0]->text()), c.text);
        EXPECT_EQ(badges[0]->frame().size.height, 16);
        EXPECT_GE(badges[0]->frame().size.width, 16);
        // Beside the tab's title, at the tab's top.
        EXPECT_GT(badges[0]->frame().origin.x, CGRectGetMidX(CGRectMake(10, 0, 74, 33)));
        EXPECT_EQ(badges[0]->frame().origin.y, 0);
    }
    settings()->setSessionFilterShowBadge(NO);
    LSUpdateFilterBadges(container.get());
    EXPECT_TRUE(badges[0]->isHidden());
}

TEST_F(SessionFilterTest, TabsTakeTheSelectionColoursAndTheIndicatorMovesUnderTheSelectedTab) {
    Strong<UIView> container = UIView::make(CGRectMake(0, 0, 393, 36));
    Strong<UIScrollView> scroll = UIView::make<UIScrollView>(container->bounds());
    scroll->setTag(kLSFilterScrollTag);
    container->addSubview(scroll.get());
    for (NSInteger i = 0; i < 4; ++i) {
        Strong<UIButton> tab = UIButton::buttonWithType(UIButtonTypeCustom);
        tab->setTag(kLSFilterTabTagBase + i);
        tab->setFrame(CGRectMake(10 + 90 * i, 0, 80, 33));
        scroll->addSubview(tab.get());
    }
    Strong<UIView> indicator = UIView::make(CGRectMake(0, 33, 24, 3));
    indicator->setTag(kLSFilterIndicatorTag);
    scroll->addSubview(indicator.get());
    settings()->setSessionFilterTabSelTextColorHex("FF0000");
    settings()->setSessionFilterTabSelBgColorHex("00FF00");
    select(2);
    LSStyleFilterTabs(container.get());
    auto* selected = objc::as<UIButton>(scroll->viewWithTag(kLSFilterTabTagBase + 2));
    auto* other = objc::as<UIButton>(scroll->viewWithTag(kLSFilterTabTagBase + 1));
    CGFloat r = 0, g = 0, b = 0, a = 0;
    ASSERT_TRUE(selected->titleColorForState(UIControlStateNormal)->getRed(&r, &g, &b, &a));
    EXPECT_EQ(r, 1);
    EXPECT_EQ(g, 0);
    ASSERT_TRUE(selected->backgroundColor()->getRed(&r, &g, &b, &a));
    EXPECT_EQ(g, 1);
    EXPECT_EQ(other->backgroundColor()->alphaComponent(), 0);
    EXPECT_EQ(selected->titleLabel()->font()->weight(), UIFontWeightMedium);
    EXPECT_EQ(other->titleLabel()->font()->weight(), UIFontWeightRegular);
    // Centred under the selected tab, on a spring.
    EXPECT_EQ(indicator->frame(), CGRectMake(10 + 180 + (80 - 24) / 2, 33, 24, 3));
    EXPECT_NE(indicator->layer()->animationForKey("position"), nullptr);

    // The pill wraps the tab instead.
    settings()->setSessionFilterIndicatorStyle(4);
    select(1);
    LSStyleFilterTabs(container.get());
    EXPECT_EQ(indicator->frame(), CGRectMake(10 + 90 - 2, 2, 84, 29));
}

TEST_F(SessionFilterTest, TheBarColourTakesItsAlphaMode) {
    settings()->setSessionFilterBarBgColorHex("336699");
    struct Case {
        NSInteger mode;
        NSInteger cellAlpha;
        CGFloat alpha;
    };
    for (const Case& c : {Case{0, 40, 0.4}, Case{1, 40, 0.5}, Case{2, 40, 0}, Case{0, 100, 1}}) {
        settings()->setSessionFilterBarAlphaMode(c.mode);
        settings()->setCellAlphaPercent(c.cellAlpha);
        EXPECT_NEAR(LSFilterBarColor()->alphaComponent(), c.alpha, 1e-6) << c.mode;
    }
    CGFloat r = 0, g = 0, b = 0, a = 0;
    ASSERT_TRUE(LSFilterBarColor()->getRed(&r, &g, &b, &a));
    EXPECT_NEAR(r, 0x33 / 255.0, 1e-3);
}

// While a filter is applied the host's own services see the group's chats
// only: the Chats tab's badge counts the group's unread messages, and a chat
// outside the group is not found by its account id. What the user sees.
TEST_F(SessionFilterTest, TheHostsServicesSeeTheFilteredArrays) {
    auto* tabs = objc::as<UITabBarController>(HostKeyWindow()->rootViewController());
    ASSERT_NE(tabs, nullptr);
    const NSUInteger fullUnread = manager()->totalUnreadCount();
    ASSERT_GT(fullUnread, 0u);
    ASSERT_NE(manager()->sessionByUserName("wxid_b3n8q1w6"), nullptr);
    select(2);
    LSFilterSessions();
    HostUpdateTabBadges(tabs);
    EXPECT_LT(manager()->totalUnreadCount(), fullUnread);
    EXPECT_EQ(manager()->sessionByUserName("wxid_b3n8q1w6"), nullptr);
    LSRestoreSessions();
    EXPECT_EQ(manager()->totalUnreadCount(), fullUnread);
}

} // namespace
