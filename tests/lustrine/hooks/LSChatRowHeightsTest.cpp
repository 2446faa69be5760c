// The chat's row heights: room for a time label under the last bubble of a
// run, the flat layout's tighter rows, and the rendered chat in which every
// label below a bubble stays clear of the next row.

#include "support/ThemedHost.h"

#include "host/chat/ChatCells.h"
#include "host/chat/ChatControllers.h"
#include "host/data/HostData.h"
#include "lustrine/core/LSSettings.h"
#include "lustrine/hooks/chat/LSChatRowCounts.h"
#include "lustrine/hooks/loader/LSMessageTime.h"
#include "platform/foundation/NSUserDefaults.h"
#include "platform/render/Renderer.h"
#include "platform/uikit/NSIndexPath.h"
#include "platform/uikit/UILabel.h"
#include "platform/uikit/UINavigationController.h"
#include "platform/uikit/UITabBarController.h"
#include "platform/uikit/UIWindow.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

Strong<WCMessageWrap> message(const char* writer, const char* text) {
    Strong<WCMessageWrap> m = objc::make<WCMessageWrap>();
    m->m_bIsSender = std::string(writer) == "me";
    m->m_nsContent = NSStr(text);
    m->m_uiCreateTime = 1700000000;
    if (!m->m_bIsSender) {
        m->m_nsRealChatUsr = NSStr(writer);
        m->m_oSenderContact = objc::make<WCContact>();
        m->m_oSenderContact->m_nsUsrName = NSStr(writer);
        m->m_oSenderContact->m_nsNickName = NSStr(writer);
    }
    return m;
}

class ChatRowHeightsTest : public ThemedHostTest {
protected:
    void SetUp() override {
        ThemedHostTest::SetUp();
        installTheme("rows", {{"res/bg_chat.png", themedhost::png({235, 235, 235, 255})}});
        start();
        m_chat = WCChatContentViewController::makeForUser(HostDefaultDataSet().busyChat);
        m_table = UIView::make<UITableView>(CGRectMake(0, 0, 393, 700));
        // One section per message, as the host's chat table has them.
        Strong<NSMutableArray> nodes = NSMutableArray::array();
        for (const char* writer : {"wxid_a", "wxid_a", "wxid_a", "me", "wxid_b"}) nodes->addObject(message(writer, "好的"));
        m_chat->setValueForKey(nodes, "m_arrMessageNodeData");
        LSResetSectionRowCounts();
        for (NSInteger s = 0; s < NSInteger(nodes->count()); ++s)
            objc::send<NSInteger>(m_chat.get(), SEL_("tableView:numberOfRowsInSection:"), m_table.get(), s);
    }
    CGFloat height(NSInteger section) {
        Strong<NSIndexPath> path = NSIndexPath::indexPathForRow(0, section);
        return objc::send<CGFloat>(m_chat.get(), SEL_("tableView:heightForRowAtIndexPath:"), m_table.get(), path.get());
    }
    /// What each row gains over the host's own height.
    std::vector<CGFloat> growth() {
        std::vector<CGFloat> out;
        for (NSInteger s = 0; s < 5; ++s)
            out.push_back(height(s) - HostChatNodeHeight(m_chat->messageNodes()->objectAtIndex(NSUInteger(s)), 393));
        return out;
    }

    Strong<WCChatContentViewController> m_chat;
    Strong<UITableView> m_table;
};

} // namespace

TEST_F(ChatRowHeightsTest, OnlyTheLastRowOfARunMakesRoomForATimeBelowItsBubble) {
    LSSettings* s = LSSettings::shared();
    s->setMsgTimeEnabled(true);
    s->setMsgTimeFontSize(12);
    struct Case {
        NSInteger position;
        bool showAll;
        std::vector<CGFloat> growth;
    };
    // round(12 × 1.3) = 16 under the last message of each run: the third of
    // wxid_a's, the own one and wxid_b's.
    const Case cases[] = {
        {5, false, {0, 0, 16, 16, 16}}, {2, false, {0, 0, 16, 16, 16}}, {6, false, {0, 0, 16, 16, 16}},
        {5, true, {16, 16, 16, 16, 16}},
        // Inside the bubble, or beside the name, takes no room of its own.
        {0, true, {0, 0, 0, 0, 0}},     {1, true, {0, 0, 0, 0, 0}},     {3, true, {0, 0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("position " + std::to_string(c.position) + (c.showAll ? ", all" : ""));
        s->setMsgTimePosition(c.position);
        s->setMsgTimeShowAll(c.showAll);
        EXPECT_EQ(growth(), c.growth);
    }
    s->setMsgTimeEnabled(false);
    EXPECT_EQ(growth(), (std::vector<CGFloat>{0, 0, 0, 0, 0}));
}

TEST_F(ChatRowHeightsTest, TheFlatLayoutTucksContinuationsUpAndMakesRoomForTheAvatar) {
    LSSettings* s = LSSettings::shared();
    s->setBubbleFlatLayoutEnabled(true);
    s->setBubbleFlatCellBonus(0);
    s->setFlatAvatarBubbleGap(8);
    auto host = [&](NSInteger section) {
        return HostChatNodeHeight(m_chat->messageNodes()->objectAtIndex(NSUInteger(section)), 393);
    };
    struct Case {
        NSInteger avatar;
        CGFloat used;
    };
    // A size stored out of 28...80 (the setter holds it inside, an older
    // store need not have) counts as 40.
    for (const Case& c : {Case{46, 46}, Case{100, 40}, Case{20, 40}}) {
        SCOPED_TRACE(c.avatar);
        NSUserDefaults::standardUserDefaults()->setInteger(c.avatar, "com.vantrell.flat.avatarSize");
        ASSERT_EQ(s->flatAvatarSize(), c.avatar);
        // A received group message that starts a run: 13 less for the name
        // line, the avatar and its gap, 9 less for the flat bubble.
        EXPECT_EQ(height(0), host(0) - 13 + c.used + 8 - 9);
        // Its continuations: 15 less again, at least 30.
        EXPECT_EQ(height(1), std::max<CGFloat>(host(1) - 13 - 15, 30));
        // The own message keeps its name line.
        EXPECT_EQ(height(3), host(3) + c.used + 8 - 9);
    }
    // A section of several rows takes the other rule.
    LSRecordSectionRows(0, 2);
    s->setFlatAvatarSize(46);
    EXPECT_EQ(height(0), host(0) - 13 + 46 + 8 - 3);
}

// --- the rendered chat

TEST_F(ChatRowHeightsTest, TimesBelowTheBubbleStayClearOfTheNextRow) {
    LSSettings* s = LSSettings::shared();
    s->setMsgTimeEnabled(true);
    s->setMsgTimeColorHex("#FF0000");
    s->setMsgTimeAlpha(100);
    struct Case {
        NSInteger position;
        bool showAll, flat;
    };
    const Case cases[] = {{2, true, false}, {5, true, false}, {6, true, false}, {5, false, false}, {6, true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE("position " + std::to_string(c.position) + (c.showAll ? ", all" : ", last of a run") +
                     (c.flat ? ", flat and merged" : ""));
        s->setMsgTimePosition(c.position);
        s->setMsgTimeShowAll(c.showAll);
        s->setBubbleFlatLayoutEnabled(c.flat);
        s->setBubbleMergeEnabled(c.flat);
        show("chat");
        auto* tabs = objc::as<UITabBarController>(HostKeyWindow()->rootViewController());
        auto* chat = objc::as<WCChatContentViewController>(objc::as<UINavigationController>(tabs->selectedViewController())->topViewController());
        ASSERT_NE(chat, nullptr);
        // The host's next layout pass, then what it handed to the main queue.
        UIWindow* window = HostKeyWindow();
        chat->view()->setNeedsLayout();
        chat->tableView()->setNeedsLayout();
        window->layoutIfNeeded();
        HostRunUntilIdle();
        const CGImageRef shot = LSRenderLayer(window->layer(), 1);
        ASSERT_NE(shot, nullptr);
        UITableView* table = chat->tableView();
        const CGRect visible = table->convertRectToView(table->bounds(), window);
        std::vector<UITableViewCell*> rows;
        Strong<NSArray> cells = table->visibleCells();
        for (NSObject* o : *cells) rows.push_back(objc::as<UITableViewCell>(o));
        std::sort(rows.begin(), rows.end(), [](UITableViewCell* a, UITableViewCell* b) { return a->frame().origin.y < b->frame().origin.y; });
        size_t checked = 0;
        for (size_t i = 0; i + 1 < rows.size(); ++i) {
            auto* label = objc::as<UILabel>(rows[i]->viewWithTag(kLSMessageTimeLabelTag));
            if (!label || label->isHidden()) continue;
            const CGRect l = label->superview()->convertRectToView(label->frame(), window);
            const CGRect next = rows[i + 1]->convertRectToView(rows[i + 1]->bounds(), window);
            const CGRect own = rows[i]->convertRectToView(rows[i]->bounds(), window);
            SCOPED_TRACE(HostText(label->text()) + " at " + std::to_string(l.origin.y));
            // Within its own row, above the next one.
            EXPECT_LE(l.origin.y + l.size.height, own.origin.y + own.size.height + 0.01);
            EXPECT_LE(l.origin.y + l.size.height, next.origin.y + 0.01);
            if (!CGRectContainsRect(visible, l)) continue;
            // And drawn: its red digits show, nothing of the next row lies over them.
            size_t red = 0;
            for (CGFloat y = std::ceil(l.origin.y); y < l.origin.y + l.size.height; ++y)
                for (CGFloat x = std::ceil(l.origin.x); x < l.origin.x + l.size.width; ++x) {
                    const CGPixel p = CGImageGetPixel(shot, size_t(x), size_t(y));
                    red += p.r > 200 && p.g < 90 && p.b < 90;
                }
            EXPECT_GT(red, 6u);
            ++checked;
        }
        EXPECT_GT(checked, 1u);
    }
}
