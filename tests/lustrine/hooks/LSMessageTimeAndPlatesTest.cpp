// Per-message time labels in each position, format and locale, the bubble
// they widen and the messages they skip; the chat time pill applied again
// after the cell reaches a window; nameplates beside names and at bubbles,
// and the theme's default plate; and a rendered chat that shows all of it
// where a reader looks for it.

#include "support/ThemedHost.h"

#include "host/chat/ChatCells.h"
#include "host/chat/ChatControllers.h"
#include "lustrine/core/LSHelpers.h"
#include "lustrine/core/LSNameplateDefault.h"
#include "lustrine/core/LSSettings.h"
#include "lustrine/core/LSSettingsKeys.h"
#include "platform/foundation/NSUserDefaults.h"
#include "lustrine/hooks/loader/LSChatSkin.h"
#include "lustrine/hooks/loader/LSChatTimeBackground.h"
#include "lustrine/hooks/loader/LSMessageTime.h"
#include "lustrine/hooks/pages/LSNameplates.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/NSDictionary.h"
#include "platform/render/Renderer.h"
#include "platform/uikit/UIFont.h"
#include "platform/uikit/UIImageView.h"
#include "platform/uikit/UINavigationController.h"
#include "platform/uikit/UITabBarController.h"
#include "platform/uikit/UIText.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>

namespace {

using themedhost::png;

// Most tests build a message, lay out one cell for it off screen and then look the label or plate
// up by its tag, so the views are checked as the hooks leave them after layout. The settings
// object is shared, so each test installs a theme and starts the host first, then sets its
// options, and only then makes the row or opens the chat whose layout reads them. Nameplate tests
// call the hook functions directly on plain views with round coordinates, which makes the expected
// frames easy to work out by hand. The last test renders the window and counts pixels, as correct
// frames alone would not show what is drawn on top.
constexpr double kSomeTime = 1700000000; // 06:13 on 15 November 2023, China time

// Expected values come from measured text and halved differences, so the comparison allows 0.01 of
// a point. The checks are not fatal: one wrong frame reports each of its wrong numbers at once.
void expectRect(const CGRect& r, CGFloat x, CGFloat y, CGFloat w, CGFloat h, const char* what = "") {
    EXPECT_NEAR(r.origin.x, x, 0.01) << what;
    EXPECT_NEAR(r.origin.y, y, 0.01) << what;
    EXPECT_NEAR(r.size.width, w, 0.01) << what;
    EXPECT_NEAR(r.size.height, h, 0.01) << what;
}

// A received message also gets a sender contact, whose id matches the one on the message and whose
// nickname gives the row a name to show. A sent message gets neither. Pass 0 as the time for a
// message without a time stamp.
Strong<WCMessageWrap> textMessage(bool sender, NSStringArg text, double time = kSomeTime) {
    Strong<WCMessageWrap> m = objc::make<WCMessageWrap>();
    m->m_bIsSender = sender;
    m->m_nsContent = NSStr(text.view());
    m->m_uiCreateTime = time;
    if (!sender) {
        m->m_nsRealChatUsr = NSStr("wxid_member");
        m->m_oSenderContact = objc::make<WCContact>();
        m->m_oSenderContact->m_nsUsrName = NSStr("wxid_member");
        m->m_oSenderContact->m_nsNickName = NSStr("思远");
    }
    return m;
}

// The height is computed for the same message and width before the message is set, so the one
// layout pass at the end works with final bounds. Labels found in the row are raw pointers into
// it; keep the returned cell alive while using them.
Strong<WCMessageTableViewCell> rowFor(WCMessageWrap* message, CGFloat width = 375) {
    auto cell = objc::as<WCMessageTableViewCell>(
        UITableViewCell::makeOfClass(WCMessageTableViewCell::class_(), UITableViewCellStyleDefault, "WCMessageCell"));
    cell->setFrame(CGRectMake(0, 0, width, HostChatRowLayout(message, width).height));
    cell->setMessage(message);
    cell->layoutIfNeeded();
    return cell;
}

// The tag search goes through all descendants, so it finds the label whether it was put inside the
// bubble or directly on the cell. It gives null when there is none, which the skip tests rely on.
UILabel* timeLabelOf(UIView* cell) { return objc::as<UILabel>(cell->viewWithTag(kLSMessageTimeLabelTag)); }

// A frame is expressed in its superview's coordinates, so the conversion has to start from the
// superview and not from the view itself. The view must therefore have a superview.
CGRect inCell(UIView* view, UIView* cell) { return view->superview()->convertRectToView(view->frame(), cell); }

class MessageTimeTest : public ThemedHostTest {
protected:
    // The theme has to be on disk before the host starts. The list is taken by value, so adding
    // the two common pictures does not touch the caller's files.
    void startThemed(std::vector<themedhost::ThemeFile> extra = {}) {
        extra.push_back({"res/bg_global.png", png({200, 200, 200, 255})});
        extra.push_back({"res/msg_time_bg.png", png({20, 20, 60, 255}, 10, 10)});
        installTheme("times", extra);
        start();
    }
    // This walks from the tab bar through the selected navigation stack to its top page, so it is
    // only of use once show("chat") has put the chat there.
    static WCChatContentViewController* chat() {
        auto* tabs = objc::as<UITabBarController>(HostKeyWindow()->rootViewController());
        auto* nav = objc::as<UINavigationController>(tabs->selectedViewController());
        return objc::as<WCChatContentViewController>(nav->topViewController());
    }
    // Rows of other classes, and message cells that hold no message yet, are left out, so callers
    // can read the message without a check.
    static std::vector<WCMessageTableViewCell*> visibleCells() {
        std::vector<WCMessageTableViewCell*> out;
        Strong<NSArray> cells = chat()->tableView()->visibleCells();
        for (NSObject* o : *cells) {
            if (auto* cell = objc::as<WCMessageTableViewCell>(o); cell && cell->message()) out.push_back(cell);
        }
        return out;
    }
};

} // namespace

// --- time labels

TEST_F(MessageTimeTest, TheTimeLabelStandsWhereItsPositionSays) {
    startThemed();
    LSSettings* s = LSSettings::shared();
    s->setMsgTimeEnabled(true);
    Strong<NSMutableDictionary> measureWith = NSMutableDictionary::dictionary();
    measureWith->setObject(UIFont::systemFontOfSize(CGFloat(s->msgTimeFontSize()), UIFontWeightRegular), NSStr(NSFontAttributeName));
    // The expected label box comes from the same font the setting gives: the width rounded up plus
    // 4, the height rounded up plus 2. A text of 30.2 by 14.3 points would need a label of 35 by
    // 17.
    const CGSize text = NSStringSizeWithAttributes("06:13", measureWith.get());
    const CGFloat lw = std::ceil(text.width) + 4, lh = std::ceil(text.height) + 2;
    enum class Anchor { BubbleStart, BubbleEnd, Below, BelowStart, BelowEnd, AboveName, BelowName };
    struct Case {
        const char* what;
        bool sender, mirror;
        NSInteger position;
        Anchor anchor;
    };
    const Case cases[] = {
        {"0: inside, left end", false, false, 0, Anchor::BubbleStart},
        {"1: inside, right end", false, false, 1, Anchor::BubbleEnd},
        {"1 on a sent message: the end by the avatar", true, false, 1, Anchor::BubbleEnd},
        {"2: below, centred", false, false, 2, Anchor::Below},
        {"5: below, left edge", false, false, 5, Anchor::BelowStart},
        {"6: below, right edge", true, false, 6, Anchor::BelowEnd},
        {"mirrored, received 5 is 6", false, true, 5, Anchor::BelowEnd},
        {"3: above the name", false, false, 3, Anchor::AboveName},
        {"4: below the name", false, false, 4, Anchor::BelowName},
    };
    // Each case lays out a new cell after its settings are stored, so no label from an earlier
    // position can stand in for the expected one.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        s->setMsgTimePosition(c.position);
        s->setMsgTimeMirrorEnabled(c.mirror);
        Strong<WCMessageWrap> message = textMessage(c.sender, "会议室定好了");
        Strong<WCMessageTableViewCell> cell = rowFor(message.get());
        UILabel* label = timeLabelOf(cell.get());
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->text()->str(), "06:13");
        UIView* bubble = objc::as<MMTextMessageContentView>(cell->contentBlock())->bubbleView();
        const CGRect b = bubble->bounds(), rect = inCell(bubble, cell.get()), name = cell->nameLabel()->frame();
        const CGRect f = label->frame();
        EXPECT_NEAR(f.size.width, lw, 0.01);
        EXPECT_NEAR(f.size.height, lh, 0.01);
        // The tail end keeps the 6 points of the tail clear as well.
        const CGFloat tail = c.sender == (c.position == 1) ? 6 : 0;
        switch (c.anchor) {
        case Anchor::BubbleStart:
        case Anchor::BubbleEnd:
            EXPECT_EQ(label->superview(), bubble);
            // The tail is on the left of a received bubble and on the right of a sent one. With a
            // bubble 100 wide and a label 35 wide, position 0 on a received message gives x = 2 +
            // 6 = 8. Position 1 gives 100 - 35 - 2 = 63 when received, and 57 when sent, where the
            // tail takes 6 more.
            EXPECT_NEAR(f.origin.x, c.anchor == Anchor::BubbleStart ? 2 + (c.sender ? 0 : 6) : b.size.width - lw - 2 - tail, 0.01);
            EXPECT_NEAR(f.origin.y, (b.size.height - lh) / 2, 0.01);
            break;
        // These frames are in the cell's coordinates, with a gap of 2 points to the bubble or the
        // name. For a bubble at (60, 30) of 120 by 40 and a label of 35 by 17, y is 72, and x is
        // 102.5 centred, 60 at the left edge and 145 at the right edge.
        case Anchor::Below: expectRect(f, rect.origin.x + (rect.size.width - lw) / 2, rect.origin.y + rect.size.height + 2, lw, lh); break;
        case Anchor::BelowStart: expectRect(f, rect.origin.x, rect.origin.y + rect.size.height + 2, lw, lh); break;
        case Anchor::BelowEnd: expectRect(f, rect.origin.x + rect.size.width - lw, rect.origin.y + rect.size.height + 2, lw, lh); break;
        case Anchor::AboveName: expectRect(f, name.origin.x, name.origin.y - lh - 2, lw, lh); break;
        case Anchor::BelowName: expectRect(f, name.origin.x, name.origin.y + name.size.height + 2, lw, lh); break;
        }
        if (c.position <= 1) {
            // Beside the text, never over it.
            const CGRect t = cell->contentBlock()->convertRectToView(
                objc::as<MMTextMessageContentView>(cell->contentBlock())->richTextView()->frame(), bubble);
            EXPECT_FALSE(CGRectIntersectsRect(t, f));
            // This holds only because the bubble has been widened: a bubble sized for its text
            // alone has no room set aside for the label.
            EXPECT_LE(f.origin.x + f.size.width, b.size.width);
        } else {
            // Outside the bubble the label belongs to the cell, and the frames above are only
            // comparable in that coordinate system.
            EXPECT_EQ(label->superview(), cell.get());
        }
    }
}

TEST_F(MessageTimeTest, TheTextFollowsTheFormatAndLocale) {
    startThemed();
    LSSettings* s = LSSettings::shared();
    s->setMsgTimeEnabled(true);
    s->setMsgTimePosition(2);
    struct Case {
        NSInteger format, locale;
        bool date;
        const char* prefix;
        const char* expected;
    };
    // The stamp falls at 22:13 on 14 November in UTC, so the last row would show the wrong day as
    // well as the wrong hour if the zone were lost. In the 12-hour rows the hour has no leading
    // zero and the marker follows the time. The last row also shows that the locale adds no marker
    // to the 24-hour format, and that the prefix comes before the date.
    const Case cases[] = {
        {0, 1, false, "", "06:13"},
        {1, 1, false, "", "6:13 上午"},
        {1, 2, false, "", "6:13 AM"},
        {1, 3, false, "", "6:13 午前"},
        {1, 4, false, "", "6:13 오전"},
        {0, 2, true, "~", "~2023-11-15 06:13"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        s->setMsgTimeFormat(c.format);
        s->setMsgTimeLocale(c.locale);
        s->setMsgTimeShowDate(c.date);
        s->setMsgTimePrefix(c.prefix);
        Strong<WCMessageWrap> message = textMessage(true, "好");
        Strong<WCMessageTableViewCell> cell = rowFor(message.get());
        ASSERT_NE(timeLabelOf(cell.get()), nullptr);
        EXPECT_EQ(timeLabelOf(cell.get())->text()->str(), c.expected);
    }
    // Without a time stamp the label shows the present time (the virtual
    // clock starts at midnight UTC, 08:00 in China).
    s->setMsgTimeShowDate(false);
    // The last case left "~" as the prefix, which would otherwise show up in the text below. Its
    // locale may stay, since the 24-hour format has no marker.
    s->setMsgTimePrefix("");
    s->setMsgTimeFormat(0);
    Strong<WCMessageWrap> untimed = textMessage(true, "好", 0);
    Strong<WCMessageTableViewCell> cell = rowFor(untimed.get());
    ASSERT_NE(timeLabelOf(cell.get()), nullptr);
    EXPECT_EQ(timeLabelOf(cell.get())->text()->str(), "08:00");
}

TEST_F(MessageTimeTest, TheBubbleWidensThroughItsOwnFrameAndSomeMessagesGetNoLabel) {
    startThemed();
    LSSettings* s = LSSettings::shared();
    s->setMsgTimeEnabled(true);
    s->setMsgTimePosition(1);
    Strong<WCMessageWrap> message = textMessage(true, "好");
    Strong<WCMessageTableViewCell> cell = rowFor(message.get());
    auto* content = objc::as<MMTextMessageContentView>(cell->contentBlock());
    UIView* bubble = content->bubbleView();
    // The hook keeps the extra width on the bubble itself, as an associated number. A label 35
    // wide with a gap of 4 gives 35 + 4 + 2 - 12 = 29.
    const double growth = objc::as<NSNumber>(objc::objc_getAssociatedObject(bubble, &LSKeyTimeWidthGrowth))->doubleValue();
    // Label, gap and 2 points, less the text's pad on the other side: the
    // tail's extra 6 points are not room for the label.
    EXPECT_NEAR(growth, timeLabelOf(cell.get())->frame().size.width + CGFloat(s->msgTimeGap()) + 2 - 12, 0.01);
    // The host sets the bubble's frame again at every layout of its
    // content; the frame hook keeps the growth in it.
    content->setNeedsLayout();
    content->layoutIfNeeded();
    // A sent bubble grows to the left: x moves by minus the growth while the width gains the same
    // amount, so the right edge by the avatar stays put. A growth of 29 gives x = -29. Because
    // this is a second layout, the check would also catch growth being added on top of growth,
    // which would give -58.
    expectRect(bubble->frame(), -growth, 0, content->bounds().size.width + growth, content->bounds().size.height);

    // The message is held as a function so that each case builds its own when the loop reaches it,
    // after the position has been set.
    struct Skip {
        const char* what;
        std::function<Strong<WCMessageWrap>()> message;
        NSInteger position;
        bool removeAvatar;
    };
    const Skip skips[] = {
        {"a voice message",
         [] {
             Strong<WCMessageWrap> m = textMessage(false, "");
             m->m_uiMessageType = WCMessageTypeVoice;
             m->m_uiVoiceTime = 9;
             return m;
         },
         1, false},
        {"a picture has no text", [] {
             Strong<WCMessageWrap> m = textMessage(false, "");
             m->m_uiMessageType = WCMessageTypeImage;
             return m;
         },
         2, false},
        {"above the name with neither name nor avatar", [] { return textMessage(true, "好"); }, 3, true},
    };
    for (const Skip& k : skips) {
        SCOPED_TRACE(k.what);
        s->setMsgTimePosition(k.position);
        Strong<WCMessageWrap> m = k.message();
        Strong<WCMessageTableViewCell> row = rowFor(m.get());
        // The row has already been laid out once with its avatar. Removing the avatar needs an
        // explicit request for layout, and any label made by the first pass must be gone after the
        // second.
        if (k.removeAvatar) {
            row->headImageView()->removeFromSuperview();
            row->setNeedsLayout();
            row->layoutIfNeeded();
        }
        EXPECT_EQ(timeLabelOf(row.get()), nullptr);
    }
    // A reused cell that now holds a voice message loses its old label.
    s->setMsgTimePosition(2);
    // The label lives in the cell's view tree, so it outlasts a change of message unless something
    // takes it out. A new row for the voice message would pass without any removal, which is why
    // the same cell is used again.
    Strong<WCMessageWrap> text = textMessage(false, "嗯");
    Strong<WCMessageTableViewCell> reused = rowFor(text.get());
    ASSERT_NE(timeLabelOf(reused.get()), nullptr);
    Strong<WCMessageWrap> voice = textMessage(false, "");
    voice->m_uiMessageType = WCMessageTypeVoice;
    reused->setMessage(voice.get());
    reused->layoutIfNeeded();
    EXPECT_EQ(timeLabelOf(reused.get()), nullptr);
}

TEST_F(MessageTimeTest, WithoutShowAllOnlyTheLastMessageOfARunIsLabelled) {
    startThemed();
    LSSettings* s = LSSettings::shared();
    s->setMsgTimeEnabled(true);
    s->setMsgTimePosition(2);
    s->setMsgTimeShowAll(false);
    show("chat");
    size_t labelled = 0, unlabelled = 0;
    for (WCMessageTableViewCell* cell : visibleCells()) {
        // Rows without text get no label wherever they stand in a run, so they would break the
        // comparison below.
        if (!LSHasRichTextDescendant(cell) || cell->message()->m_uiMessageType != WCMessageTypeText) continue;
        // The expectation comes from the helper itself, so this test shows that the labels agree
        // with it in a real table, not that the helper finds the right message.
        const bool last = LSIsLastOfSenderRun(cell);
        EXPECT_EQ(timeLabelOf(cell) != nullptr, last) << cell->message()->m_nsContent->str();
        ++(last ? labelled : unlabelled);
    }
    // Without this the test would pass if the loop had skipped every row.
    EXPECT_GT(labelled, 0u);
}

// --- the chat time pill

TEST_F(MessageTimeTest, ThePillIsAppliedAgainATenthOfASecondAfterTheCellReachesAWindow) {
    startThemed();
    show("chat");
    UIWindow* window = HostKeyWindow();
    // Reaching a window shows the pill by then, however the cell is laid out.
    Strong<ChatTimeCellView> cell = UIView::make<ChatTimeCellView>(CGRectMake(0, 0, 375, 36));
    cell->setTimeText("16:50");
    window->addSubview(cell.get());
    LSPlatformAdvanceClock(0.11);
    auto* own = objc::as<UIImageView>(objc::objc_getAssociatedObject(cell.get(), &LSKeyChatTimeBackgroundView));
    ASSERT_NE(own, nullptr);
    EXPECT_FALSE(own->isHidden());
    // The delayed pass itself: after a tenth of a second, and only for a
    // cell still in a window.
    for (const bool inWindow : {true, false}) {
        SCOPED_TRACE(inWindow ? "in a window" : "out of the window");
        if (!inWindow) cell->removeFromSuperview();
        // Passes still waiting from earlier steps are run off first, or one of them could show the
        // view again and be taken for the pass under test. Hiding the view by hand then makes the
        // pass visible: it is the step that shows it again.
        HostRunUntilIdle();
        own->setHidden(true);
        LSApplyChatTimeBackgroundLater(cell.get());
        LSPlatformAdvanceClock(0.05);
        EXPECT_TRUE(own->isHidden());
        // The clock is now at 0.05 + 0.06 = 0.11 seconds after the call, just past the tenth. The
        // round in the window has to come first, since the other one takes the cell out for good.
        LSPlatformAdvanceClock(0.06);
        EXPECT_EQ(own->isHidden(), !inWindow);
    }
    // A freed cell is no trouble either.
    LSApplyChatTimeBackgroundLater(cell.get());
    // The cell left its window in the last round, so this drops the test's own hold on it while a
    // pass is still waiting. Moving the clock on then runs that pass. There is nothing to expect
    // but that it ends quietly, and `own` must not be used from here on.
    cell = nullptr;
    LSPlatformAdvanceClock(0.2);
}

// --- nameplates

TEST_F(MessageTimeTest, PlatesStandBesideTheNameByPositionAndAtTheBubbleCorner) {
    ASSERT_TRUE(LSEnsureDirectory(LSNameplatesPath()));
    startThemed();
    themedhost::writeBytes(LSNameplatesPath()->str() + "/plate.png", png({255, 0, 0, 255}, 8, 8));
    themedhost::writeBytes(LSNameplatesPath()->str() + "/other.png", png({0, 255, 0, 255}, 8, 8));
    LSSettings* s = LSSettings::shared();
    s->setNameplateDefaultAsset("plate.png");
    s->setNameplateSize(18);
    s->setNameplateOffsetX(4);
    s->setNameplateOffsetY(1);
    Strong<UIView> holder = UIView::make(CGRectMake(0, 0, 300, 100));
    Strong<UILabel> label = UIView::make<UILabel>(CGRectMake(10, 20, 100, 17));
    holder->addSubview(label.get());
    label->setFont(UIFont::systemFontOfSize(12));
    label->setText("思远");
    Strong<NSMutableDictionary> measureWith = NSMutableDictionary::dictionary();
    measureWith->setObject(label->font(), NSStr(NSFontAttributeName));
    // A plate after the name follows the end of the text and not the end of the label, whose frame
    // is 100 points wide whatever it says.
    const CGFloat t = std::ceil(NSStringSizeWithAttributes("思远", measureWith.get()).width);
    struct Case {
        NSInteger position;
        bool session;
        CGFloat x, y;
    };
    // An 18 point plate beside a 17 point label sits at y = 20 - 0.5 + 1 = 20.5. In position 1 the
    // x offset counts away from the name, to the left: 10 - 18 - 4 = -12. Above the name y is 3,
    // below it 38. The session list uses a 14 point plate, a fixed gap of 2 and none of the user's
    // offsets, so y is 21.5.
    const Case cases[] = {
        {0, false, 4 + 10 + t, 20 + (17 - 18) / 2.0 + 1},
        {1, false, 10 - 18 - 4, 20 + (17 - 18) / 2.0 + 1},
        {2, false, 4 + 10, 20 - 18 + 1},
        {3, false, 4 + 10, 20 + 17 + 1},
        {2, true, 2 + 10 + t, 20 + (17 - 14) / 2.0},
        {3, true, 2 + 10 + t, 20 + (17 - 14) / 2.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "position " << c.position << (c.session ? " in the session list" : " in chats"));
        if (c.session) {
            // The store clamps the session position to 0 and 1; positions
            // stored by other means read as 0.
            NSUserDefaults::standardUserDefaults()->setInteger(c.position, std::string(kLSSettingsKeyPrefix) + "np.sessPos");
            LSApplySessionNameplate(label.get(), "wxid_x");
        } else {
            s->setNameplatePosition(c.position);
            LSApplyChatNameplate(label.get(), "wxid_x");
        }
        // The plate is a sibling of the label, so it is looked up from the holder.
        UIView* plate = holder->viewWithTag(kLSNameplateLabelTag);
        ASSERT_NE(plate, nullptr);
        EXPECT_EQ(plate->tag(), NSInteger(0xABCD0E01));
        const CGFloat side = c.session ? 14 : 18;
        expectRect(plate->frame(), c.x, c.y, side, side);
        // Both kinds of plate share one tag, so the old one has to go before the next case, or the
        // lookup might find it instead.
        LSRemoveNameplates(label.get());
    }
    // Another plate for the contact replaces the view; none removes it and
    // keeps the empty reference.
    LSApplyChatNameplate(label.get(), "wxid_x");
    // Holding the old view keeps its memory in use. Were it freed, the new plate could be given
    // the same address, and the comparison of pointers below would fail for no reason.
    Strong<UIView> before(holder->viewWithTag(kLSNameplateLabelTag));
    s->setNameplateContactMap(NSDictionary::fromPairs({{"wxid_x", NSStr("other.png")}}));
    LSApplyChatNameplate(label.get(), "wxid_x");
    UIView* after = holder->viewWithTag(kLSNameplateLabelTag);
    ASSERT_NE(after, nullptr);
    EXPECT_NE(after, before.get());
    // Both sources are emptied, because a contact without an entry falls back to the default. The
    // theme of this test brings no plate of its own that could take over.
    s->setNameplateContactMap(NSDictionary::fromPairs({}));
    s->setNameplateDefaultAsset("");
    LSApplyChatNameplate(label.get(), "wxid_x");
    EXPECT_EQ(holder->viewWithTag(kLSNameplateLabelTag), nullptr);
    EXPECT_EQ(objc::as<NSString>(objc::objc_getAssociatedObject(holder.get(), &LSNameplateRefKey))->str(), "");

    // At a bubble: its top corner by the side, offset x ignored; the view
    // above the holder stops clipping unless it is a table.
    s->setNameplateDefaultAsset("plate.png");
    // The plate is centred on the bubble's side edge: 60 - 9 = 51 on the left and 180 - 9 = 171 on
    // the right. Its y is 30 - 6 + 1 = 25, so it reaches above the bubble, and the x offset of 4
    // set earlier plays no part.
    for (const bool onRight : {false, true}) {
        for (const bool inTable : {false, true}) {
            Strong<UIView> up = inTable ? Strong<UIView>(UIView::make<UITableView>(CGRectMake(0, 0, 375, 600)))
                                        : UIView::make(CGRectMake(0, 0, 375, 600));
            Strong<UIView> row = UIView::make(CGRectMake(0, 0, 375, 100));
            Strong<UIView> content = UIView::make(CGRectMake(60, 30, 120, 40));
            up->addSubview(row.get());
            row->addSubview(content.get());
            // Clipping is switched on first, so that a plain view found without it must have been
            // changed by the call, and a table found with it was left alone.
            up->setClipsToBounds(true);
            LSApplyChatNameplateAlt(content.get(), "wxid_x", onRight);
            UIView* plate = row->viewWithTag(kLSNameplateBubbleTag);
            ASSERT_NE(plate, nullptr);
            EXPECT_EQ(plate->tag(), NSInteger(0xABCD0E02));
            expectRect(plate->frame(), (onRight ? 180 : 60) - 9, 30 - 6 + 1, 18, 18);
            EXPECT_EQ(up->clipsToBounds(), inTable);
            EXPECT_FALSE(row->clipsToBounds());
        }
    }
}

TEST_F(MessageTimeTest, TheThemesDefaultPlateIsLookedUpOnceUntilReset) {
    startThemed({{"accessories/nameplate_moon.png", png({255, 255, 0, 255}, 8, 8)}});
    EXPECT_EQ(LSNameplateRefForContact(nullptr)->str(), "lsa:nameplate_moon");
    const std::filesystem::path accessories = std::filesystem::path(LSInstalledThemesPath()->str()) / "times" / "accessories";
    // Swapping the files behind the running theme tells a remembered answer from a new lookup: the
    // moon is still reported although its file is gone, and the star only after the reset. The
    // reference is "lsa:" and the file name without its extension.
    std::filesystem::remove(accessories / "nameplate_moon.png");
    themedhost::writeBytes(accessories / "nameplate_star.png", png({255, 255, 0, 255}, 8, 8));
    EXPECT_EQ(LSNameplateRefForContact(nullptr)->str(), "lsa:nameplate_moon");
    LSResetDefaultNameplate();
    EXPECT_EQ(LSNameplateRefForContact(nullptr)->str(), "lsa:nameplate_star");
    // The user's default comes before the theme's.
    LSSettings::shared()->setNameplateDefaultAsset("mine.png");
    // No file of this name is written here, so the user's choice is returned without a look at the
    // disk.
    EXPECT_EQ(LSNameplateRefForContact(nullptr)->str(), "mine.png");
}

// --- the rendered chat

TEST_F(MessageTimeTest, TheRenderedChatShowsBubblesBehindTheTextTimesBesideItAndPlatesUnderNames) {
    ASSERT_TRUE(LSEnsureDirectory(LSNameplatesPath()));
    // The three colours lie far apart from each other and from the theme's grey background, so the
    // tolerance used when counting pixels cannot mix them up.
    constexpr CGPixel kRecv{250, 0, 250, 255}, kSend{0, 250, 250, 255}, kPlate{255, 200, 0, 255};
    // Two bubbles a side, both of one colour: the bubbles take turns over
    // the theme's variants, so every bubble is the theme's.
    startThemed({{"res/bubble_recv.png", png(kRecv, 30, 30)},
                 {"res/bubble_recv1.png", png(kRecv, 30, 30)},
                 {"res/bubble_send.png", png(kSend, 30, 30)},
                 {"res/bubble_send1.png", png(kSend, 30, 30)}});
    themedhost::writeBytes(LSNameplatesPath()->str() + "/plate.png", png(kPlate, 18, 18));
    LSSettings* s = LSSettings::shared();
    s->setBubbleRotationEnabled(true);
    s->setBubbleSendRotationMode(1);
    s->setBubbleRecvRotationMode(1);
    s->setMsgTimeEnabled(true);
    s->setMsgTimePosition(1);
    s->setNameplateEnabled(true);
    s->setNameplateDefaultAsset("plate.png");
    s->setNameplatePosition(3);
    show("chat");
    UIWindow* window = HostKeyWindow();
    // At scale 1 a point is a pixel, so window coordinates can be used directly to read the
    // picture.
    const CGImageRef shot = LSRenderLayer(window->layer(), 1);
    auto rectInWindow = [&](UIView* v) { return v->superview()->convertRectToView(v->frame(), window); };
    // The result is the part of a rectangle's pixels that match the colour to within 11 steps in
    // each channel. Rounding up skips a partly covered first row or column: x from 10.4 to 14.4
    // reads columns 11 to 14. An empty rectangle gives 0 instead of dividing by zero.
    auto share = [&](const CGRect& r, CGPixel colour) {
        size_t hits = 0, all = 0;
        for (CGFloat y = std::ceil(r.origin.y); y < r.origin.y + r.size.height; ++y) {
            for (CGFloat x = std::ceil(r.origin.x); x < r.origin.x + r.size.width; ++x) {
                const CGPixel p = CGImageGetPixel(shot, size_t(x), size_t(y));
                ++all;
                if (std::abs(int(p.r) - colour.r) < 12 && std::abs(int(p.g) - colour.g) < 12 && std::abs(int(p.b) - colour.b) < 12) ++hits;
            }
        }
        return all ? double(hits) / double(all) : 0.0;
    };
    const CGRect screen = window->bounds();
    bool sawSent = false, sawReceived = false;
    size_t platesInFull = 0;
    for (WCMessageTableViewCell* cell : visibleCells()) {
        auto* content = objc::as<MMTextMessageContentView>(cell->contentBlock());
        if (!content || !content->richTextView() || cell->message()->m_uiMessageType != WCMessageTypeText) continue;
        const CGRect text = rectInWindow(content->richTextView());
        // The table's bounds move with its scrolling, so converted to the window they are the part
        // on show. Text that is partly scrolled out is skipped, as its pixels would belong to
        // something else.
        if (!CGRectContainsRect(chat()->tableView()->convertRectToView(chat()->tableView()->bounds(), window), text) ||
            !CGRectContainsRect(screen, text))
            continue;
        SCOPED_TRACE(cell->message()->m_nsContent->str());
        const bool sent = cell->message()->m_bIsSender;
        // Most of the text's box is bubble, the glyphs are the rest.
        EXPECT_GT(share(text, sent ? kSend : kRecv), 0.5);
        (sent ? sawSent : sawReceived) = true;
        UILabel* time = timeLabelOf(cell);
        ASSERT_NE(time, nullptr);
        const CGRect t = rectInWindow(time), bubble = rectInWindow(content->bubbleView());
        EXPECT_FALSE(CGRectIntersectsRect(t, text));
        EXPECT_TRUE(CGRectContainsRect(bubble, t));
        // On a label of 35 by 17, which is 595 pixels, at least 12 must differ from the bubble's
        // colour. An empty label would match it throughout.
        EXPECT_LT(share(t, sent ? kSend : kRecv), 0.98); // the time's digits are drawn
        // Rows without a visible name have no plate to check; this comes after the time checks so
        // that those still cover them.
        if (cell->nameLabel()->isHidden()) continue;
        UIView* plate = cell->viewWithTag(kLSNameplateLabelTag);
        ASSERT_NE(plate, nullptr);
        const CGRect p = rectInWindow(plate), name = rectInWindow(cell->nameLabel());
        EXPECT_GE(p.origin.y, name.origin.y + name.size.height - 0.01);
        // The pinned tip may cover a plate near the top.
        if (share(CGRectInset(p, 3, 3), kPlate) > 0.9) ++platesInFull;
    }
    // Rows may be skipped for several reasons above, so these make sure that each side and at
    // least one whole plate were really checked.
    EXPECT_TRUE(sawSent);
    EXPECT_TRUE(sawReceived);
    EXPECT_GT(platesInFull, 0u);
}
