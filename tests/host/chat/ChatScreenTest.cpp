// The chat screen as the chat hooks find it: one node per table section (a
// message, or a time line of its own before a message),
// the instance variables and keys they read, the cell and bar subview
// classes, the bubble stretch insets, the input bar and its panel, a
// rendering that reads as a chat in both appearances, and the red packet's
// cover and page.

#include "host/Host.h"
#include "host/HostClassTable.h"
#include "host/chat/ChatControllers.h"
#include "host/chat/WCRedEnvelopesDetailViewController.h"
#include "host/data/HostData.h"
#include "host/launcher/HostLauncher.h"
#include "host/services/MMBubbleImageProvider.h"
#include "support/BusyChatWindow.h"

#include "platform/render/Renderer.h"
#include "platform/uikit/NSIndexPath.h"
#include "platform/uikit/UIBarButtonItem.h"
#include "platform/uikit/UINavigationBar.h"
#include "platform/uikit/UINavigationController.h"
#include "platform/uikit/UINavigationItem.h"
#include "platform/uikit/UIWindow.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace {

/// The busy group chat pushed in a full-screen window, laid out.
class ChatScreen : public ::testing::Test {
protected:
    // The window is built first because the three pointers taken after it are plain borrowed
    // pointers into what it holds. settle() comes last so that each test starts with finished
    // layout and can read frames at once.
    void SetUp() override {
        m_screen = std::make_unique<BusyChatWindow>();
        m_nav = m_screen->navigationController();
        m_window = m_screen->window();
        m_chat = m_screen->chat();
        settle();
    }

    // Queued work runs before layout, because a block may change views and leave them waiting for
    // a layout pass. Tests call this after an action and before they read the frames or views it
    // should have changed.
    void settle() {
        HostRunUntilIdle();
        UIView::layoutAllWindowsIfNeeded();
    }
    // Goes through the key by which the hooks find the table, so the tests using it also depend on
    // that key being answered.
    Strong<UITableView> table() const { return objc::as<UITableView>(m_chat->valueForKey("m_messageTableView")); }
    // Signed, so that the tests can compare it with s + 1 and loop indices without mixing in
    // unsigned arithmetic.
    NSInteger nodeCount() const { return NSInteger(m_chat->messageNodes()->count()); }
    /// The message of a section; nil for a time line.
    WCMessageWrap* message(NSInteger section) const {
        // The cast gives null for a time node, which is how the tests tell the two kinds of node
        // apart. The section must be within 0 and nodeCount() - 1, since the array is indexed
        // without a check here.
        return dynamic_cast<WCMessageWrap*>(m_chat->messageNodes()->objectAtIndex(NSUInteger(section)));
    }
    /// The cell the controller makes for a section, laid out at the table's width.
    Strong<WCMessageTableViewCell> cellFor(NSInteger section) const {
        // The controller is asked directly rather than the table, so this also works for sections
        // that are scrolled out of sight.
        Strong<NSIndexPath> path = NSIndexPath::indexPathForRow(0, section);
        Strong<UITableViewCell> cell =
            objc::send<Strong<UITableViewCell>>(m_chat, SEL_("tableView:cellForRowAtIndexPath:"), table(), path.get());
        // A table view would normally size the row. Here the height comes from the controller and
        // is set by hand, since subview frames mean nothing until the cell has its size and has
        // been laid out.
        const CGFloat h = objc::send<CGFloat>(m_chat, SEL_("tableView:heightForRowAtIndexPath:"), table(), path.get());
        cell->setFrame(CGRectMake(0, 0, table()->bounds().size.width, h));
        cell->layoutIfNeeded();
        // A cell of another class, such as a time row, comes back as null, so callers check the
        // result or pick a message section first.
        return Strong<WCMessageTableViewCell>(objc::as<WCMessageTableViewCell>(cell.get()));
    }
    /// The first section whose message matches.
    template <class Pred>
    NSInteger findSection(Pred pred) const {
        // Time nodes are skipped before the predicate is called, so a predicate may use its
        // message without a null check. For the nodes time, voice, text, a text predicate gives 2,
        // the section in the table and not the position among messages.
        for (NSInteger s = 0; s < nodeCount(); ++s) {
            if (message(s) && pred(message(s))) return s;
        }
        // No match. Callers assert that the result is at least 0 before using it as a section, as
        // -1 would turn into a huge index in message().
        return -1;
    }

    // Keeps the window and its controllers for the length of a test; the pointers below are
    // borrowed from it and must not be used once it is gone.
    std::unique_ptr<BusyChatWindow> m_screen;
    UINavigationController* m_nav = nullptr;
    UIWindow* m_window = nullptr;
    WCChatContentViewController* m_chat = nullptr;
};

// Used both as a predicate for findSection() and as a direct test. It reads the message without a
// null check, so the caller must rule out null.
bool isText(const WCMessageWrap* m) { return m->m_uiMessageType == WCMessageTypeText; }

} // namespace

// Walks every section and sorts it into time line or message. For the nodes time, A, B, time, C
// the walk counts two time lines and three messages; A and C must have m_bShowTime set and B must
// not.
TEST_F(ChatScreen, AnswersOneNodePerSectionWithTimeLinesAsRowsOfTheirOwn) {
    ASSERT_NE(m_chat, nullptr);
    ASSERT_EQ(m_nav->topViewController(), m_chat);
    Strong<UITableView> t = table();
    ASSERT_NE(t, nullptr);
    // All three keys must answer the very same table object, not merely an equal one.
    EXPECT_EQ(t, m_chat->valueForKey("tableView"));
    EXPECT_EQ(t, m_chat->valueForKey("m_tableView"));
    EXPECT_EQ(t->numberOfSections(), nodeCount());
    // Every message of the data set, in order, each message that shows a
    // time line right after a time node of its own time.
    std::vector<WCMessageWrap*> messages;
    size_t timeLines = 0;
    for (NSInteger s = 0; s < nodeCount(); ++s) {
        SCOPED_TRACE(s);
        // Sections carry the index and each has a single row, so row 0 of section s stands for
        // node s throughout these tests.
        EXPECT_EQ(objc::send<NSInteger>(m_chat, SEL_("tableView:numberOfRowsInSection:"), t, s), 1);
        NSObject* node = m_chat->messageNodes()->objectAtIndex(NSUInteger(s));
        const CGFloat h = objc::send<CGFloat>(m_chat, SEL_("tableView:heightForRowAtIndexPath:"), t, NSIndexPath::indexPathForRow(0, s));
        if (auto* time = dynamic_cast<MMChatTimeNode*>(node)) {
            ++timeLines;
            EXPECT_EQ(h, kChatTimeLineHeight);
            // A time line belongs to the message after it, so it may never be the last node. The
            // assertion also keeps message(s + 1) inside the array.
            ASSERT_LT(s + 1, nodeCount());
            WCMessageWrap* next = message(s + 1);
            ASSERT_NE(next, nullptr);
            EXPECT_TRUE(next->m_bShowTime);
            EXPECT_EQ(time->createTime(), next->m_uiCreateTime);
            // A time node has been checked in full by now, and the message checks below would fail
            // on it.
            continue;
        }
        WCMessageWrap* m = message(s);
        ASSERT_NE(m, nullptr);
        // Checks the rule from the message's side: the flag is set exactly when the node before is
        // a time node. The s > 0 test must come first, because at section 0 the index s - 1 would
        // wrap to a huge unsigned value.
        EXPECT_EQ(m->m_bShowTime, s > 0 && dynamic_cast<MMChatTimeNode*>(m_chat->messageNodes()->objectAtIndex(NSUInteger(s - 1))));
        // System notices are allowed to be lower than other messages: at least 20 points against
        // 40.
        EXPECT_GE(h, m->m_uiMessageType == WCMessageTypeSystem ? 20 : 40);
        messages.push_back(m);
    }
    EXPECT_GT(timeLines, 1u);
    // The time lines are counted apart, so this holds only if adding them has neither dropped nor
    // doubled a message.
    EXPECT_EQ(messages.size(), HostDefaultDataSet().busyChatMessages.size());
    // The section just past the last node has to answer 0 rows rather than index the node array
    // out of range.
    EXPECT_EQ(objc::send<NSInteger>(m_chat, SEL_("tableView:numberOfRowsInSection:"), t, nodeCount()), 0);
    // The newest message is in sight when the chat opens.
    EXPECT_GT(t->contentOffset().y, 0);
    // The lower edge of the visible part must meet the end of the content within a point. With
    // content 3000 high, a table 700 high and no bottom inset, the offset has to be 2300.
    EXPECT_NEAR(t->contentOffset().y + t->bounds().size.height - t->adjustedContentInset().bottom, t->contentSize().height, 1);
}

// Reads the cells the table itself placed, unlike cellFor(), because the positions of neighbouring
// rows are what is tested here.
TEST_F(ChatScreen, TimeRowsAndMessageRowsFollowEachOtherWithoutOverlapping) {
    Strong<UITableView> t = table();
    Strong<NSArray> cells = t->visibleCells();
    std::vector<std::pair<CGRect, bool>> rows; // frame in the table, is a time row
    for (NSObject* o : *cells) {
        auto* cell = objc::as<UITableViewCell>(o);
        ASSERT_NE(cell, nullptr);
        // Each visible cell must be one of the two known classes; the else branch fails the test
        // for a third kind.
        if (auto* time = objc::as<ChatTimeTableViewCell>(cell)) {
            // The pill is centred in its row, the row's only content.
            ChatTimeCellView* pill = time->timeView();
            EXPECT_EQ(pill->frame().size.width, cell->bounds().size.width);
            EXPECT_EQ(pill->frame().size.height, cell->bounds().size.height);
            const CGRect label = pill->timeLabel()->frame();
            EXPECT_GT(label.size.width, 1);
            // Compares the label's middle with the pill's middle. The tolerance leaves room for a
            // frame rounded by half a point.
            EXPECT_NEAR(label.origin.x + label.size.width / 2, pill->bounds().size.width / 2, 0.51);
            EXPECT_FALSE(HostIsEmpty(pill->timeLabel()->text()));
        } else {
            ASSERT_NE(objc::as<WCMessageTableViewCell>(cell), nullptr);
        }
        rows.push_back({cell->frame(), objc::as<ChatTimeTableViewCell>(cell) != nullptr});
    }
    // Sorted from top to bottom, so that the comparison of neighbours does not rest on the order
    // in which the table lists its cells.
    std::sort(rows.begin(), rows.end(), [](const auto& a, const auto& b) { return a.first.origin.y < b.first.origin.y; });
    // With at least four rows there are three or more pairs to compare, so the loop below cannot
    // pass by having nothing to do.
    ASSERT_GT(rows.size(), 3u);
    bool sawTime = false;
    for (size_t i = 1; i < rows.size(); ++i) {
        // Each row has to start where the one above ends, which rules out gaps as well as
        // overlaps. A row at y 100 with height 40 must be followed by one at y 140.
        EXPECT_NEAR(rows[i].first.origin.y, rows[i - 1].first.origin.y + rows[i - 1].first.size.height, 0.01) << i;
        sawTime |= rows[i].second;
    }
    // Without a time row among those compared, the check would say nothing about how the two kinds
    // of row meet.
    EXPECT_TRUE(sawTime);
    // A message row holds no time line of its own any more.
    for (NSObject* o : *cells) {
        if (auto* cell = objc::as<WCMessageTableViewCell>(o)) {
            // Only direct subviews are looked at, the level at which a time line would sit beside
            // the message content.
            for (const Strong<UIView>& v : cell->subviews()) EXPECT_EQ(objc::as<ChatTimeCellView>(v.get()), nullptr);
        }
    }
}

// Reads everything by key, selector, runtime class name and place in the view tree. Renaming a
// class or putting an extra view in between can therefore fail here even though the screen looks
// the same.
TEST_F(ChatScreen, OffersTheKeysAndViewsTheHooksRead) {
    EXPECT_NE(m_chat->valueForKey("m_contact"), nullptr);
    EXPECT_EQ(objc::send<WCContact*>(m_chat, SEL_("GetContact"))->userName()->str(), HostDefaultDataSet().busyChat);
    // The key must give the controller's own node array, so that a section number means the same
    // node by either route.
    EXPECT_EQ(m_chat->valueForKey("m_arrMessageNodeData"), m_chat->messageNodes());
    Strong<UIView> wallpaper = objc::as<UIView>(m_chat->valueForKey("m_backgroundView"));
    ASSERT_NE(wallpaper, nullptr);
    EXPECT_EQ(wallpaper->superview(), m_chat->view());

    Strong<UIView> bar = objc::as<UIView>(m_chat->valueForKey("_inputToolView"));
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->superview(), m_chat->view());
    Strong<UIView> tool = objc::as<UIView>(bar->valueForKey("toolView"));
    ASSERT_NE(tool, nullptr);
    EXPECT_EQ(tool->superview(), bar);
    // The runtime class name is compared by substring, so the full name may have other text around
    // it.
    EXPECT_NE(std::string(objc::class_getName(objc::object_getClass(tool))).find("InputToolViewBar"), std::string::npos);
    Strong<NSObject> text = bar->valueForKey("textView");
    EXPECT_STREQ(objc::class_getName(objc::object_getClass(text)), HostClassNameForRole("InputToolView"));
    // The text view has to answer this selector as well as carry the right class name.
    EXPECT_TRUE(objc::respondsToSelector(text, SEL_("setBackgroundImage:")));

    // Direct subviews of the page that the header and tips passes look for.
    bool header = false, tips = false;
    // The flags are gathered over all direct subviews, so the order of the bars within the page
    // does not matter.
    for (const auto& v : m_chat->view()->subviews()) {
        const std::string name = objc::class_getName(objc::object_getClass(v.get()));
        if (name.find("MsgContentNavBar") != std::string::npos) {
            header = true;
            // A header bar starts at the very top of the page, and is taller than 50 points.
            EXPECT_EQ(v->frame().origin.y, 0);
            EXPECT_GT(v->frame().size.height, 50);
        }
        tips |= name == HostClassNameForRole("ChatTopTips");
    }
    EXPECT_TRUE(header);
    EXPECT_TRUE(tips);
    // The pinned card: ChatTopTips › plain UIView › "…Tips…" view › card ≥ 200 wide.
    auto* strip = objc::as<MMChatTopTipsContainerView>(m_chat->topTips());
    ASSERT_NE(strip, nullptr);
    UIView* plain = strip->contentView();
    EXPECT_STREQ(objc::class_getName(objc::object_getClass(plain)), "UIView");
    // Stops the test before the first subview is taken from an empty list; the same guard stands
    // before the card below.
    ASSERT_FALSE(plain->subviews().empty());
    UIView* tipsView = plain->subviews()[0].get();
    EXPECT_NE(std::string(objc::class_getName(objc::object_getClass(tipsView))).find("Tips"), std::string::npos);
    ASSERT_FALSE(tipsView->subviews().empty());
    EXPECT_GE(tipsView->subviews()[0]->frame().size.width, 200);
}

// Runs the same checks on one received and one sent text message, because the two are laid out as
// mirror images and a mistake on one side would not show on the other.
TEST_F(ChatScreen, MessageCellsCarryAvatarNameAndContent) {
    const NSInteger received = findSection([](WCMessageWrap* m) { return isText(m) && !m->m_bIsSender; });
    const NSInteger sent = findSection([](WCMessageWrap* m) { return isText(m) && m->m_bIsSender; });
    ASSERT_GE(received, 0);
    ASSERT_GE(sent, 0);
    for (NSInteger s : {received, sent}) {
        SCOPED_TRACE(s);
        Strong<WCMessageTableViewCell> cell = cellFor(s);
        ASSERT_NE(cell, nullptr);
        // Compares identity: the cell must hold the message object of its section.
        EXPECT_EQ(cell->valueForKey("m_message"), message(s));
        // The avatar is the first direct subview whose class carries "HeadImage".
        UIView* head = nullptr;
        MMMessageContentView* content = nullptr;
        for (const auto& v : cell->subviews()) {
            const std::string name = objc::class_getName(objc::object_getClass(v.get()));
            // The test on head keeps the first match, in line with the rule above, even if a later
            // subview's class name also contains the text.
            if (!head && name.find("HeadImage") != std::string::npos) head = v.get();
            if (auto* c = objc::as<MMMessageContentView>(v.get())) content = c;
        }
        ASSERT_NE(head, nullptr);
        EXPECT_EQ(head, cell->valueForKey("m_headImageView"));
        EXPECT_NE(head->valueForKey("headImageView"), nullptr);
        ASSERT_NE(content, nullptr);
        EXPECT_STREQ(objc::class_getName(objc::object_getClass(content)), HostClassNameForRole("BubbleText"));
        // The content view must answer for the side of its own message, since code that has only
        // this view asks it and not the cell.
        EXPECT_EQ(objc::send<bool>(content, SEL_("isSender")), message(s)->m_bIsSender);
        EXPECT_TRUE(objc::send<bool>(content, SEL_("isShowHeadImage")));
        // The text sits beside the bubble, inside the content view.
        Strong<UIView> richText = objc::as<UIView>(content->valueForKey("m_richTextView"));
        ASSERT_NE(richText, nullptr);
        EXPECT_NE(std::string(objc::class_getName(objc::object_getClass(richText))).find("RichText"), std::string::npos);
        // The text has to be a child of the content view itself; if it were inside the bubble, a
        // lookup among the content view's direct subviews would miss it.
        EXPECT_EQ(richText->superview(), content);
        const CGFloat mid = cell->bounds().size.width / 2;
        const bool right = message(s)->m_bIsSender;
        // The comparison yields true or false and must equal the sender flag, so one line covers
        // both sides. In a cell 400 wide the avatar has to start beyond 200 for a sent message and
        // at 200 or less for a received one.
        EXPECT_EQ(head->frame().origin.x > mid, right);
        // Uses the middle of the content and not its left edge, because a long sent message can
        // begin in the left half and still belong to the right side.
        EXPECT_EQ(content->frame().origin.x + content->frame().size.width / 2 > mid, right);
        // Even the widest content leaves 20 points of the cell's width free.
        EXPECT_LE(content->frame().size.width, cell->bounds().size.width - 20);
        // Group chats name the writer of a received message.
        UILabel* name = objc::send<UILabel*>(cell.get(), SEL_("getNameLabel"));
        ASSERT_NE(name, nullptr);
        // The label exists in both cells and is only hidden for a sent message, so its text is
        // checked just for the received one.
        EXPECT_EQ(name->isHidden(), right);
        if (!right) {
            EXPECT_FALSE(HostIsEmpty(name->text()));
        }
    }
}

// Finds one message of each kind in the data set and checks the views inside its cell. A kind that
// is not in the data fails at its index assertion instead of being passed over.
TEST_F(ChatScreen, VoiceRedPacketAndTimeCellsHaveTheirViews) {
    const NSInteger voice = findSection([](WCMessageWrap* m) { return m->m_uiMessageType == WCMessageTypeVoice; });
    ASSERT_GE(voice, 0);
    Strong<WCMessageTableViewCell> voiceCell = cellFor(voice);
    auto* voiceContent = objc::as<MMVoiceMessageContentView>(voiceCell->contentBlock());
    ASSERT_NE(voiceContent, nullptr);
    auto waves = objc::as<VoicePlayingView>(voiceContent->valueForKey("m_voiceView"));
    ASSERT_NE(waves, nullptr);
    // The selector names are built at run time from the strings, as the three image views are
    // reached by name.
    for (const char* frame : {"imageView1", "imageView2", "imageView3"}) EXPECT_NE(objc::send<UIImageView*>(waves, objc::sel_registerName(frame)), nullptr);
    // The view holding the message answers isSender for the voice view's side test.
    EXPECT_EQ(voiceContent->valueForKey("m_message"), message(voice));
    // The label shows the whole seconds followed by a double quote, so a voice time of 7 gives 7".
    EXPECT_EQ(voiceContent->durationLabel()->text()->str(), std::to_string(message(voice)->m_uiVoiceTime) + "\"");

    const NSInteger packet = findSection([](WCMessageWrap* m) { return m->m_uiAppMsgKind == WCAppMessageRedEnvelope; });
    ASSERT_GE(packet, 0);
    Strong<WCMessageTableViewCell> packetCell = cellFor(packet);
    auto* card = objc::as<WCRedEnvelopesMessageView>(packetCell->contentBlock());
    ASSERT_NE(card, nullptr);
    Strong<UILabel> title = objc::as<UILabel>(card->valueForKey("m_titleLabel"));
    Strong<UILabel> desc = objc::as<UILabel>(card->valueForKey("m_descLabel"));
    ASSERT_NE(title, nullptr);
    ASSERT_NE(desc, nullptr);
    // The title line of the card is the greeting stored as the message's content; the line below
    // it is fixed text.
    EXPECT_EQ(title->text()->str(), message(packet)->m_nsContent->str());
    EXPECT_EQ(desc->text()->str(), "微信红包");

    NSInteger timed = -1;
    // The second condition ends the loop at the first time node, and timed stays -1 if there is
    // none.
    for (NSInteger s = 0; s < nodeCount() && timed < 0; ++s) {
        if (dynamic_cast<MMChatTimeNode*>(m_chat->messageNodes()->objectAtIndex(NSUInteger(s)))) timed = s;
    }
    ASSERT_GE(timed, 0);
    Strong<NSIndexPath> path = NSIndexPath::indexPathForRow(0, timed);
    // Asked for directly, because cellFor() hands back only message cells and would give null for
    // this row.
    Strong<UITableViewCell> row = objc::send<Strong<UITableViewCell>>(m_chat, SEL_("tableView:cellForRowAtIndexPath:"), table(), path.get());
    auto* timeRow = objc::as<ChatTimeTableViewCell>(row.get());
    ASSERT_NE(timeRow, nullptr);
    ChatTimeCellView* time = timeRow->timeView();
    ASSERT_NE(time, nullptr);
    EXPECT_EQ(timeRow->valueForKey("m_timeView"), time);
    EXPECT_EQ(time->superview(), timeRow);
    Strong<UILabel> timeLabel = objc::as<UILabel>(time->valueForKey("m_timeLabel"));
    ASSERT_NE(timeLabel, nullptr);
    EXPECT_EQ(timeLabel->superview(), time);
    // The time shown is that of the message in the next section, to which the time line belongs.
    EXPECT_EQ(timeLabel->text()->str(), host::shortTime(message(timed + 1)->m_uiCreateTime));
    // The row has not been sized by the table, so it needs a frame and a layout pass before the
    // label's width can be read.
    row->setFrame(CGRectMake(0, 0, table()->bounds().size.width, kChatTimeLineHeight));
    row->layoutIfNeeded();
    EXPECT_GE(timeLabel->frame().size.width, 1);
}

// Needs no chat window, so it stands outside the fixture and loads the model itself before asking
// for a provider.
TEST(ChatBubbles, ProvidersDrawResizableBubblesWithTheirInsets) {
    HostLoadModel();
    struct Case {
        bool sender;
        const char* name;
    };
    for (const Case& c : {Case{true, kHostSenderBubbleName}, Case{false, kHostReceiverBubbleName}}) {
        SCOPED_TRACE(c.name);
        MMBubbleImageProvider* provider = MMBubbleImageProvider::providerForSender(c.sender);
        EXPECT_EQ(HostText(objc::as<NSString>(provider->valueForKey("m_nsBubbleImageName"))), c.name);
        Strong<UIImage> image = provider->bubbleImage(false);
        ASSERT_NE(image, nullptr);
        const UIEdgeInsets insets = provider->edgeInsets();
        // The image must carry the same insets the provider reports, or code that rebuilds a
        // bubble from edgeInsets() would stretch it differently from the image shown.
        EXPECT_EQ(image->capInsets(), insets);
        EXPECT_EQ(image->resizingMode(), UIImageResizingModeStretch);
        // The tail side keeps the wider cap: right for sent, left for received.
        EXPECT_EQ(insets.right > insets.left, c.sender);
        // The fixed caps must leave something between them to stretch. An image 40 high with caps
        // of 18 and 18 keeps a band of 4, while caps of 20 and 20 would leave none.
        EXPECT_LT(insets.top + insets.bottom, image->size().height);
        EXPECT_LT(insets.left + insets.right, image->size().width);
    }
}

// Follows the bar through closed, open and closed again, and checks that the table gives up and
// regains the room. Each tap is followed by settle(), as the frames are read right after it.
TEST_F(ChatScreen, InputBarSitsAboveTheSafeAreaAndPlusShowsThePanel) {
    auto* bar = objc::as<MMChatInputToolView>(m_chat->inputToolView());
    ASSERT_NE(bar, nullptr);
    UIView* root = m_chat->view();
    const CGFloat bottomInset = root->safeAreaInsets().bottom;
    // With an inset of 0 the checks below could not tell a bar that respects the safe area from
    // one that ignores it.
    EXPECT_GT(bottomInset, 0);
    // The bar itself reaches the bottom edge of the page, its height including the inset; only the
    // tool view inside has to stay above the inset.
    EXPECT_NEAR(bar->frame().origin.y + bar->frame().size.height, root->bounds().size.height, 0.5);
    EXPECT_NEAR(bar->frame().size.height, kChatToolBarHeight + bottomInset, 0.5);
    UIView* tool = bar->toolView();
    // The tool view's frame is in the bar's coordinates, so it is converted to the page's before
    // being compared with the page's height.
    EXPECT_LE(root->convertRectFromView(tool->frame(), bar).origin.y + tool->frame().size.height,
              root->bounds().size.height - bottomInset + 0.5);
    // The table ends where the bar begins.
    EXPECT_NEAR(table()->frame().origin.y + table()->frame().size.height, bar->frame().origin.y, 0.5);

    // The panel does not exist until the first tap on the plus button.
    EXPECT_EQ(bar->attachmentPanel(), nullptr);
    // Sends the event that a finished tap on the button would send, so the button's own wiring is
    // tested too.
    bar->toolView()->moreButton()->sendActionsForControlEvents(UIControlEventTouchUpInside);
    settle();
    auto* panel = bar->attachmentPanel();
    ASSERT_NE(panel, nullptr);
    EXPECT_STREQ(objc::class_getName(objc::object_getClass(panel)), HostClassNameForRole("ChatPanel"));
    EXPECT_FALSE(panel->isHidden());
    EXPECT_EQ(panel->superview(), bar);
    EXPECT_GE(panel->frame().size.height, 100);
    // The bar grows by exactly the panel's height and the inset is still counted once. The table's
    // lower edge has to move up with it, which the next check covers.
    EXPECT_NEAR(bar->frame().size.height, kChatToolBarHeight + kChatPanelHeight + bottomInset, 0.5);
    EXPECT_NEAR(table()->frame().origin.y + table()->frame().size.height, bar->frame().origin.y, 0.5);
    // A paging scroll view of attachment buttons, two pages of them.
    UIScrollView* pages = panel->scrollView();
    EXPECT_STREQ(objc::class_getName(objc::object_getClass(pages)), HostClassNameForRole("PanelScroll"));
    EXPECT_TRUE(pages->isPagingEnabled());
    // Content wider than the view means there is more than one page to scroll to.
    EXPECT_GT(pages->contentSize().width, pages->bounds().size.width);
    std::vector<std::string> titles;
    for (const auto& item : panel->items()) {
        EXPECT_STREQ(objc::class_getName(objc::object_getClass(item.get())), HostClassNameForRole("AttachmentButton"));
        EXPECT_GE(item->frame().size.width, 40);
        // Titles are collected first and then searched, so the expected ones may stand in any
        // order and others may be present.
        titles.push_back(HostText(item->titleForState(UIControlStateNormal)));
    }
    for (const char* expected : {"相册", "拍摄", "视频通话", "位置", "红包", "转账"})
        EXPECT_NE(std::find(titles.begin(), titles.end(), expected), titles.end()) << expected;

    // The same button closes the panel. The pointer is still used afterwards because closing hides
    // the panel and the bar goes back to its first height.
    bar->toolView()->moreButton()->sendActionsForControlEvents(UIControlEventTouchUpInside);
    settle();
    EXPECT_TRUE(panel->isHidden());
    EXPECT_NEAR(bar->frame().size.height, kChatToolBarHeight + bottomInset, 0.5);
}

TEST_F(ChatScreen, ManyUnreadMessagesShowTheNewMessagesTip) {
    // The busy chat has unread messages in the data set; opening it shows the tip.
    UIView* tips = m_chat->tipsBarView();
    ASSERT_NE(tips, nullptr);
    EXPECT_EQ(tips->superview(), m_chat->view());
    EXPECT_NE(std::string(objc::class_getName(objc::object_getClass(tips))).find("tipsBar"), std::string::npos);
    // The tip has to be visible straight after opening, before the test sends anything to the
    // controller.
    EXPECT_FALSE(tips->isHidden());
    // Sending showReceiveMsgTips again keeps one tip.
    objc::send<void>(m_chat, SEL_("showReceiveMsgTips"));
    size_t count = 0;
    // The comparison adds 1 for each place where this same view appears among the page's subviews,
    // so the sum must be exactly 1.
    for (const auto& v : m_chat->view()->subviews()) count += v.get() == tips;
    EXPECT_EQ(count, 1u);
}

namespace {

/// The rendered colour at the centre of `view` in the window's image.
CGPixel pixelAt(const CGImageRef& image, UIView* view, UIWindow* window, CGFloat dx) {
    // Goes from the view's own coordinates to the window's, which match the image's pixels as long
    // as it was rendered at scale 1. For a view at x 200 with width 100 and dx -44, the sample is
    // taken at x 206.
    const CGRect r = view->convertRectToView(view->bounds(), window);
    return image->pixel(size_t(r.origin.x + r.size.width / 2 + dx), size_t(r.origin.y + r.size.height / 2));
}

} // namespace

// Draws the whole window once for each appearance and compares single pixels with exact colours.
// The same window is used for both, so the second round also shows that a change of style reaches
// views already on screen.
TEST_F(ChatScreen, RendersAsAChatInLightAndDark) {
    struct Case {
        UIUserInterfaceStyle style;
        CGPixel sent, received;
    };
    for (const Case& c : {Case{UIUserInterfaceStyleLight, {0x95, 0xEC, 0x69, 255}, {0xFF, 0xFF, 0xFF, 255}},
                          Case{UIUserInterfaceStyleDark, {0x3E, 0xB5, 0x75, 255}, {0x2C, 0x2C, 0x2C, 255}}}) {
        SCOPED_TRACE(int(c.style));
        // The style is set before settle(), so that the work and layout it causes are done when
        // the image is made.
        m_window->setOverrideUserInterfaceStyle(c.style);
        settle();
        // Scale 1 makes a point equal to a pixel, which pixelAt() and the page sample below depend
        // on.
        CGImageRef image = LSRenderLayer(m_window->layer(), 1);
        ASSERT_NE(image, nullptr);
        // The newest text bubbles on screen: a sent one on the right, a received one on the left.
        WCMessageTableViewCell* sent = nullptr;
        WCMessageTableViewCell* received = nullptr;
        Strong<NSArray> cells = table()->visibleCells();
        for (NSUInteger i = 0; i < cells->count(); ++i) {
            auto* cell = objc::as<WCMessageTableViewCell>(cells->objectAtIndex(i));
            // Time rows fail the cast and come out as null, so that test has to stand before the
            // calls on the cell.
            if (!cell || !cell->message() || !isText(cell->message())) continue;
            // The content's frame is in the cell's coordinates and is converted to the window's,
            // where the limits on the next line apply.
            const CGRect r = cell->convertRectToView(cell->contentBlock()->frame(), m_window);
            // Leaves out bubbles that begin above y 150 or reach below the top of the input bar,
            // since another view could cover the sampled pixel. Of those that remain, a later cell
            // in the list replaces an earlier one of the same side.
            if (r.origin.y < 150 || r.origin.y + r.size.height > m_chat->inputToolView()->frame().origin.y) continue;
            (cell->message()->m_bIsSender ? sent : received) = cell;
        }
        ASSERT_NE(sent, nullptr);
        ASSERT_NE(received, nullptr);
        const CGFloat mid = m_window->bounds().size.width / 2;
        // The bounds are loose, because a bubble's width follows its text: a sent one may start up
        // to 60 points left of the middle.
        EXPECT_GT(sent->convertRectToView(sent->contentBlock()->frame(), m_window).origin.x, mid - 60);
        EXPECT_LT(received->convertRectToView(received->contentBlock()->frame(), m_window).origin.x, 80);
        // Sample the bubble beside the text: the rich text starts 12-18 pt in.
        UIView* sentBubble = sent->contentBlock()->bubbleView();
        UIView* receivedBubble = received->contentBlock()->bubbleView();
        // An offset from the bubble's centre to a point near its left edge. For a width of 100 it
        // is -50 + 6 = -44, which is 6 points in from the left.
        const CGFloat sentEdge = -(sentBubble->bounds().size.width / 2) + 6;
        // Goes 12 points in rather than 6, because a received bubble has its tail on the left and
        // the sample must land on the body.
        const CGFloat receivedEdge = -(receivedBubble->bounds().size.width / 2) + 12;
        EXPECT_EQ(pixelAt(image, sentBubble, m_window, sentEdge), c.sent);
        EXPECT_EQ(pixelAt(image, receivedBubble, m_window, receivedEdge), c.received);
        // The page behind the bubbles is the chat background.
        const CGPixel page = image->pixel(4, size_t(m_window->bounds().size.height / 2));
        // Judges the page by its red part alone: below 0x30 counts as dark, and that must be so in
        // the dark style and not in the light one.
        EXPECT_EQ(c.style == UIUserInterfaceStyleDark, page.r < 0x30) << int(page.r);
    }
}

TEST_F(ChatScreen, TheBarsMoreButtonOpensTheChatInformation) {
    UIBarButtonItem* more = m_chat->navigationItem()->rightBarButtonItem();
    ASSERT_NE(more, nullptr);
    // Sends the item's own action to its own target, with the item as the sender, so the test does
    // not name the method that opens the page.
    objc::send<void>(more->target(), more->action(), static_cast<NSObject*>(more));
    settle();
    EXPECT_STREQ(objc::class_getName(objc::object_getClass(m_nav->topViewController())), HostClassNameForRole("ChatPageTable"));
}

// Goes through selection, cover and tap in the order a user would. The cover sits on the window
// rather than on the page, so it has to be taken away explicitly.
TEST_F(ChatScreen, TappingARedPacketShowsItsCoverUntilTapped) {
    const NSInteger packet = findSection([](WCMessageWrap* m) { return m->m_uiAppMsgKind == WCAppMessageRedEnvelope; });
    ASSERT_GE(packet, 0);
    objc::send<void>(m_chat, SEL_("tableView:didSelectRowAtIndexPath:"), table(), NSIndexPath::indexPathForRow(0, packet));
    settle();
    // The strong reference keeps the cover alive after the controller lets go of it, so that its
    // superview can still be read at the end.
    Strong<WCRedEnvelopesCoverView> cover = m_chat->redEnvelopeCover();
    ASSERT_NE(cover, nullptr);
    EXPECT_STREQ(objc::class_getName(objc::object_getClass(cover.get())), HostClassNameForRole("HongbaoCover"));
    EXPECT_EQ(cover->superview(), m_window);
    EXPECT_EQ(cover->greetingLabel()->text()->str(), message(packet)->m_nsContent->str());
    // The card is laid out centred once the cover is on screen.
    EXPECT_GT(cover->cardView()->frame().size.width, 200);
    // Passes the cover as the sender, as a tap on it would. Afterwards the controller must have
    // forgotten the cover and the cover must have left the window.
    objc::send<void>(m_chat, SEL_("onRedEnvelopeCoverTapped:"), static_cast<NSObject*>(cover.get()));
    EXPECT_EQ(m_chat->redEnvelopeCover(), nullptr);
    EXPECT_EQ(cover->superview(), nullptr);
    // A text message opens nothing.
    const NSInteger text = findSection(isText);
    // The cover is already gone at this point, so a cover found afterwards could only come from
    // this selection.
    objc::send<void>(m_chat, SEL_("tableView:didSelectRowAtIndexPath:"), table(), NSIndexPath::indexPathForRow(0, text));
    EXPECT_EQ(m_chat->redEnvelopeCover(), nullptr);
}

TEST_F(ChatScreen, AnOpenedRedPacketsPageGoesOverTheChatUnderItsOwnTitle) {
    ASSERT_TRUE(HostOpenRedPacket(m_chat));
    settle();
    Strong<NSArray> stack = m_nav->viewControllers();
    // At least two controllers are needed, otherwise count - 2 below would wrap around.
    ASSERT_GE(stack->count(), 2u);
    ASSERT_NE(objc::as<WCRedEnvelopesDetailViewController>(m_nav->topViewController()), nullptr);
    EXPECT_EQ(stack->objectAtIndex(stack->count() - 2), m_chat);
    // Opening the packet must not leave the cover behind over the new page.
    EXPECT_EQ(m_chat->redEnvelopeCover(), nullptr);
    // The group's long name leaves the page's title its room.
    UILabel* title = m_nav->navigationBar()->titleLabel();
    EXPECT_FALSE(title->isHidden());
    EXPECT_EQ(title->text()->str(), "红包详情");
    // A label narrower than its fitting size would cut the title short, so its width must be at
    // least what the text asks for.
    EXPECT_GE(title->frame().size.width, title->sizeThatFits(CGSize{393, 44}).width);
}
