// Where the message cell hooks put a message's pieces: the flat layout's
// margins and moves, merged runs, the failed-send icon and the resend
// button, the receiver's name in one-to-one chats, highlights, reuse; the
// avatar corners and frames and the small content hooks of the chat.

#include "support/ThemedHost.h"

#include "host/chat/ChatCells.h"
#include "host/chat/ChatControllers.h"
#include "host/views/HostViews.h"
#include "lustrine/core/LSHelpers.h"
#include "lustrine/core/LSSettings.h"
#include "lustrine/core/LSSettingsKeys.h"
#include "platform/foundation/NSUserDefaults.h"
#include "lustrine/hooks/chat/LSChatPageHooks.h"
#include "lustrine/hooks/loader/LSAvatarFrames.h"
#include "lustrine/hooks/loader/LSChatSkin.h"
#include "lustrine/hooks/loader/LSMessageTime.h"
#include "lustrine/hooks/pages/LSNameplates.h"
#include "platform/uikit/UIButton.h"
#include "platform/uikit/UIColor.h"
#include "platform/uikit/UIImageView.h"
#include "platform/uikit/UINavigationController.h"
#include "platform/uikit/UITabBarController.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace {

using themedhost::bytesOf;
using themedhost::png;

// Clearly different from the grey of the theme's background, so one pixel is enough to tell that
// the theme's icon is shown.
constexpr CGPixel kFailRed{230, 30, 30, 255};
constexpr double kSomeTime = 1700000000; // 2023-11-14 22:13:20 UTC

// A failure inside this helper is reported at the helper's own lines, so `what` names the
// rectangle that was meant. The tolerance of 0.01 points absorbs rounding in the layout sums.
void expectRect(const CGRect& r, CGFloat x, CGFloat y, CGFloat w, CGFloat h, const char* what = "") {
    EXPECT_NEAR(r.origin.x, x, 0.01) << what;
    EXPECT_NEAR(r.origin.y, y, 0.01) << what;
    EXPECT_NEAR(r.size.width, w, 0.01) << what;
    EXPECT_NEAR(r.size.height, h, 0.01) << what;
}

Strong<WCMessageWrap> textMessage(bool sender, NSStringArg text, bool group = false) {
    Strong<WCMessageWrap> m = objc::make<WCMessageWrap>();
    m->m_bIsSender = sender;
    m->m_nsContent = NSStr(text.view());
    m->m_uiCreateTime = kSomeTime;
    // Only a received group message says who wrote it, in the member's user name and in a contact
    // with a nickname. For a sent message `group` has no effect.
    if (group && !sender) {
        m->m_nsRealChatUsr = NSStr("wxid_member");
        m->m_oSenderContact = objc::make<WCContact>();
        m->m_oSenderContact->m_nsUsrName = NSStr("wxid_member");
        m->m_oSenderContact->m_nsNickName = NSStr("思远");
    }
    return m;
}

/// A message row on its own, `width` wide: without a table it has no index
/// path, so it lays out as the first row of its section.
Strong<WCMessageTableViewCell> rowFor(WCMessageWrap* message, CGFloat width = 375) {
    auto cell = objc::as<WCMessageTableViewCell>(
        UITableViewCell::makeOfClass(WCMessageTableViewCell::class_(), UITableViewCellStyleDefault, "WCMessageCell"));
    // The height is the host's own for this message at this width, so the row is as tall as its
    // content needs before the hooks move anything.
    cell->setFrame(CGRectMake(0, 0, width, HostChatRowLayout(message, width).height));
    cell->setMessage(message);
    // Layout comes last because it depends on both the width and the message set above.
    cell->layoutIfNeeded();
    return cell;
}

// Asking for layout alone does nothing on a view that has none pending, so the view is marked
// first. Tests call this after changing a setting or removing a subview of a row that is already
// laid out.
void relayout(UIView* cell) {
    cell->setNeedsLayout();
    cell->layoutIfNeeded();
}

class MessageCellLayoutTest : public ThemedHostTest {
protected:
    // The extra files come by value because the two standard ones are appended to them. The theme
    // must be complete before start, so a test that needs a configuration file passes it in here.
    void startThemed(std::vector<themedhost::ThemeFile> extra = {}) {
        extra.push_back({"res/bg_global.png", png({200, 200, 200, 255})});
        extra.push_back({"res/msg_send_fail.png", png(kFailRed, 24, 24)});
        installTheme("layout", extra);
        start();
    }
    // Walks from the key window through the selected tab to the top page without checking the
    // steps between, so call it only after `show` has brought up a chat.
    static WCChatContentViewController* chat() {
        auto* tabs = objc::as<UITabBarController>(HostKeyWindow()->rootViewController());
        auto* nav = objc::as<UINavigationController>(tabs->selectedViewController());
        return objc::as<WCChatContentViewController>(nav->topViewController());
    }
    // Returns the first visible row that matches, or null, so callers assert the result before
    // using it. The pointer is not owned and is good only as long as the table keeps the row.
    static WCMessageTableViewCell* visibleCell(const std::function<bool(WCMessageTableViewCell*)>& pred) {
        Strong<NSArray> cells = chat()->tableView()->visibleCells();
        for (NSObject* o : *cells) {
            auto* cell = objc::as<WCMessageTableViewCell>(o);
            // Rows of other classes and rows without a message are skipped first, so a predicate
            // may use `message()` freely.
            if (cell && cell->message() && pred(cell)) return cell;
        }
        return nullptr;
    }
};

} // namespace

// --- the flat layout

TEST_F(MessageCellLayoutTest, TheFlatLayoutPlacesAvatarNameAndBubbleByItsMargin) {
    startThemed();
    struct Case {
        const char* what;
        bool sender;
        NSInteger pct, avatarSize;
        CGFloat margin, side;
    };
    // At 80 % the spare 20 % of 375 points is 75, half of it on each side is 37.5, and the fixed
    // 12 points bring the margin to 49.5. At 100 % only the 12 remain. The last two cases expect
    // the host's avatar side of 40 instead of the stored size.
    const Case cases[] = {
        {"received, full width", false, 100, 46, 12, 46},
        {"received, 80 % of 375 points", false, 80, 46, 49.5, 46},
        {"sent, 80 %", true, 80, 46, 49.5, 46},
        // The settings store clamps what the user sets; a value stored
        // outside the range by other means leaves the avatar alone.
        {"a stored avatar size of 27 keeps the host's", false, 100, 27, 12, 40},
        {"a stored avatar size of 81 keeps the host's", false, 100, 81, 12, 40},
    };
    LSSettings* s = LSSettings::shared();
    s->setBubbleFlatLayoutEnabled(true);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The settings are shared and keep their values from case to case, so each case sets the
        // width and the avatar size anew.
        s->setFlatContentWidthPct(c.pct);
        // Written straight to the defaults under the prefixed key, so that 27 and 81 reach the
        // layout as they are.
        NSUserDefaults::standardUserDefaults()->setInteger(c.avatarSize, std::string(kLSSettingsKeyPrefix) + "flat.avatarSize");
        // A group message, because the name beside the avatar is checked below and a received
        // group message has a sender to name.
        Strong<WCMessageWrap> message = textMessage(c.sender, "会议室定好了", true);
        Strong<WCMessageTableViewCell> cell = rowFor(message.get());
        // Checks the table above against the margin formula, so a mistyped expectation shows up
        // here and not as a layout failure.
        EXPECT_NEAR(375.0 * CGFloat(100 - c.pct) / 200 + 12, c.margin, 1e-9);
        const CGRect avatar = cell->headImageView()->frame();
        // The host puts the avatar 8 points below the row's top.
        expectRect(avatar, c.sender ? 375 - c.margin - c.side : c.margin, 8, c.side, c.side, "avatar");
        const CGRect content = cell->contentBlock()->frame();
        // A sent row is the mirror image: the margin is measured from the right edge, so the
        // bubble's x also depends on its own width.
        EXPECT_NEAR(content.origin.x, c.sender ? 375 - c.margin - content.size.width : c.margin, 0.01);
        // In the flat layout the bubble stands below the avatar, separated by the gap from the
        // settings, and not beside it.
        EXPECT_NEAR(content.origin.y, avatar.origin.y + avatar.size.height + s->flatAvatarBubbleGap(), 0.01);
        if (c.sender) continue;
        // The name stands beside the avatar, centred on it.
        const CGRect name = cell->nameLabel()->frame();
        EXPECT_FALSE(cell->nameLabel()->isHidden());
        EXPECT_NEAR(name.origin.x, avatar.origin.x + avatar.size.width + 8, 0.01);
        EXPECT_NEAR(name.origin.y, avatar.origin.y + (avatar.size.height - name.size.height) / 2, 0.01);
    }
}

TEST_F(MessageCellLayoutTest, TheFlatMovesSpareTheEdgeAndABubbleWithoutAvatarSitsAt52) {
    startThemed();
    LSSettings* s = LSSettings::shared();
    s->setBubbleFlatLayoutEnabled(true);
    s->setFlatContentWidthPct(80);
    Strong<WCMessageWrap> message = textMessage(false, "太好了");
    // The row is built by hand and not with `rowFor`, because that lays the row out at once, and
    // the two extra views have to be in place before the first layout moves the bubble.
    auto cell = objc::as<WCMessageTableViewCell>(
        UITableViewCell::makeOfClass(WCMessageTableViewCell::class_(), UITableViewCellStyleDefault, "WCMessageCell"));
    cell->setFrame(CGRectMake(0, 0, 375, 100));
    cell->setMessage(message.get());
    // Two views of the bubble's size beside it: one 25 points from the
    // received side's edge stays, one 35 points in goes with the bubble.
    Strong<UIView> nearEdge = UIView::make(CGRectMake(25, 20, 40, 40));
    Strong<UIView> inside = UIView::make(CGRectMake(35, 20, 40, 40));
    cell->addSubview(nearEdge.get());
    cell->addSubview(inside.get());
    cell->layoutIfNeeded();
    // The bubble's place according to the host alone. Subtracting it from the final frame gives
    // the distance that the flat layout moved the bubble, and the inner view must have travelled
    // exactly that far.
    const CGRect host = HostChatRowLayout(message.get(), 375).contentFrame;
    const CGRect content = cell->contentBlock()->frame();
    const CGFloat dx = content.origin.x - host.origin.x, dy = content.origin.y - host.origin.y;
    EXPECT_NEAR(content.origin.x, 49.5, 0.01);
    expectRect(nearEdge->frame(), 25, 20, 40, 40, "25 points from the edge");
    expectRect(inside->frame(), 35 + dx, 20 + dy, 40, 40, "35 points in");
    // No avatar at all: the bubble goes to y 52.
    cell->headImageView()->removeFromSuperview();
    relayout(cell.get());
    EXPECT_NEAR(cell->contentBlock()->frame().origin.y, 52, 0.01);
}

TEST_F(MessageCellLayoutTest, AMergedRunShowsItsSenderOnceAndTheFlatLayoutTucksTheRestUp) {
    startThemed();
    LSSettings* s = LSSettings::shared();
    // The same chat is shown twice with merging on, and only the flat layout changes. What both
    // rounds share belongs to merging, and the different bubble height belongs to the flat layout.
    for (const bool flat : {false, true}) {
        SCOPED_TRACE(flat ? "flat" : "merged");
        s->setBubbleMergeEnabled(true);
        s->setBubbleFlatLayoutEnabled(flat);
        // The page is shown after the settings are made, so its rows are laid out with them from
        // the start.
        show("chat");
        // This relies on the sample chat: the first sent row found must continue a run, and the
        // first received row must open one.
        WCMessageTableViewCell* later = visibleCell([](WCMessageTableViewCell* c) { return LSMessageCellIsSender(c); });
        WCMessageTableViewCell* first = visibleCell([](WCMessageTableViewCell* c) { return !LSMessageCellIsSender(c); });
        ASSERT_NE(later, nullptr);
        ASSERT_NE(first, nullptr);
        EXPECT_TRUE(later->headImageView()->isHidden());
        EXPECT_TRUE(later->nameLabel()->isHidden());
        EXPECT_FALSE(first->headImageView()->isHidden());
        const CGRect host = HostChatRowLayout(later->message(), later->bounds().size.width).contentFrame;
        // The flat layout leaves no room for the hidden avatar and puts the bubble 4 points above
        // the row's own top, while plain merging keeps the host's height.
        EXPECT_NEAR(later->contentBlock()->frame().origin.y, flat ? -4 : host.origin.y, 0.01);
        // The table keeps its edge, so rows moved up are not drawn over the bars.
        EXPECT_TRUE(chat()->tableView()->clipsToBounds());
    }
}

TEST_F(MessageCellLayoutTest, TheFailedSendIconIsTheThemesAndTheResendButtonFollowsItsBubble) {
    startThemed();
    Strong<WCMessageWrap> message = textMessage(true, "那就这么定了");
    // With this status the host shows its resend button, which is asserted below before anything
    // is measured.
    message->m_uiStatus = 5;
    for (const bool flat : {false, true}) {
        SCOPED_TRACE(flat ? "flat" : "host layout");
        LSSettings::shared()->setBubbleFlatLayoutEnabled(flat);
        LSSettings::shared()->setFlatContentWidthPct(80);
        Strong<WCMessageTableViewCell> cell = rowFor(message.get());
        UIButton* button = cell->failButton();
        ASSERT_FALSE(button->isHidden());
        // Both states are checked, since a button holds a picture for each and the host's own icon
        // could otherwise appear while it is pressed.
        for (UIControlState state : {UIControlStateNormal, UIControlStateHighlighted}) {
            Strong<UIImage> shown = button->imageForState(state);
            ASSERT_NE(shown, nullptr);
            EXPECT_EQ(CGImageGetPixel(shown->CGImage(), 2, 2), kFailRed);
        }
        // Beside the bubble, at its height, wherever the layout put it.
        const CGRect b = button->frame(), c = cell->contentBlock()->frame();
        // A sent bubble has the button on its left: the button's right edge plus the gap is the
        // bubble's left edge, and their middles are level. Both are measured from the bubble's
        // final frame, so the check also holds after the flat layout has moved it.
        EXPECT_NEAR(b.origin.x + b.size.width + kChatFailButtonGap, c.origin.x, 0.01);
        EXPECT_NEAR(b.origin.y + b.size.height / 2, c.origin.y + c.size.height / 2, 0.01);
    }
}

TEST_F(MessageCellLayoutTest, AOneToOneChatNamesTheOtherPersonBesideTheFirstOfTheirMessages) {
    startThemed();
    LSSettings* s = LSSettings::shared();
    s->setBubbleMergeEnabled(true);
    s->setBubbleFlatLayoutEnabled(true);
    for (const bool shown : {true, false}) {
        SCOPED_TRACE(shown ? "names shown" : "names off");
        // The names are shown first and then switched off, so the second round also covers rows
        // that may have had a name before.
        s->setPrivateShowReceiverName(shown);
        show("private-chat");
        // The row has to count as received both by its message and by the hook's own test of the
        // cell.
        WCMessageTableViewCell* received =
            visibleCell([](WCMessageTableViewCell* c) { return !c->message()->m_bIsSender && !LSMessageCellIsSender(c); });
        WCMessageTableViewCell* sent = visibleCell([](WCMessageTableViewCell* c) { return c->message()->m_bIsSender; });
        ASSERT_NE(received, nullptr);
        ASSERT_NE(sent, nullptr);
        // The host hides its own name label in one-to-one chats, and it stays hidden.
        EXPECT_TRUE(received->nameLabel()->isHidden());
        // This label is found by its tag and is separate from the host's name label, which was
        // just seen to be hidden.
        Strong<UILabel> name = LSFindTaggedLabel(received);
        if (!shown) {
            // A missing label and a hidden one both count as no name, so the hook is free to keep
            // the label for later.
            EXPECT_TRUE(!name || name->isHidden());
            continue;
        }
        ASSERT_NE(name, nullptr);
        EXPECT_EQ(name->tag(), NSInteger(0xABCD0E04));
        EXPECT_FALSE(name->isHidden());
        EXPECT_EQ(name->text()->str(), LSContactDisplayName(LSCurrentChatUserName())->str());
        // Without this, the comparison above would also pass if the contact had no name and both
        // strings were empty.
        EXPECT_FALSE(name->text()->str().empty());
        const CGRect a = received->headImageView()->frame();
        EXPECT_NEAR(name->frame().origin.x, a.origin.x + a.size.width + 8, 0.01);
        // The user's own messages get no name beside them, even while names are switched on.
        Strong<UILabel> none = LSFindTaggedLabel(sent);
        EXPECT_TRUE(!none || none->isHidden());
    }
}

TEST_F(MessageCellLayoutTest, ThemedCellsTakeNoHighlight) {
    startThemed();
    Strong<WCMessageWrap> message = textMessage(false, "太好了");
    // The second round, with the plugin off, proves that it is the theme that refuses the
    // highlight and not the row itself.
    for (const bool plugin : {true, false}) {
        LSSettings::shared()->setPluginEnabled(plugin);
        Strong<WCMessageTableViewCell> cell = rowFor(message.get());
        cell->setHighlighted(true);
        EXPECT_EQ(cell->isHighlighted(), !plugin);
        // Cleared in between, so the check below speaks for the second selector alone and not for
        // a highlight left by the first.
        cell->setHighlighted(false);
        // The animated variant is a method of its own, so it needs its own hook, and it is sent by
        // selector to go through the dispatch that hooks act on.
        objc::send<void>(cell.get(), SEL_("setHighlighted:animated:"), true, false);
        EXPECT_EQ(cell->isHighlighted(), !plugin);
    }
}

TEST_F(MessageCellLayoutTest, AReusedCellLosesItsLabelsGrowthPlatesAndFrame) {
    // The folders must exist before the plate and the frame can be written into them further down.
    ASSERT_TRUE(LSEnsureDirectory(LSNameplatesPath()));
    ASSERT_TRUE(LSEnsureDirectory(LSAvatarAssetsPath()));
    startThemed();
    themedhost::writeBytes(LSNameplatesPath()->str() + "/plate.png", png({255, 0, 0, 255}, 8, 8));
    themedhost::writeBytes(LSAvatarAssetsPath()->str() + "/frame.png", png({0, 0, 255, 255}, 10, 10));
    LSSettings* s = LSSettings::shared();
    s->setMsgTimeEnabled(true);
    // At this position the time label makes the bubble wider than its content, which is asserted
    // below as the growth that reuse must undo.
    s->setMsgTimePosition(1);
    s->setNameplateEnabled(true);
    s->setNameplateDefaultAsset("plate.png");
    s->setAvatarFrameEnabled(true);
    s->setAvatarFrameAssetName("frame.png");
    show("chat");
    // A received text message with a visible name, so that the time label, the nameplate, the
    // avatar frame and the widened bubble can all be found on a single row.
    WCMessageTableViewCell* cell = visibleCell([](WCMessageTableViewCell* c) {
        return !c->message()->m_bIsSender && c->message()->m_uiMessageType == WCMessageTypeText && !c->nameLabel()->isHidden();
    });
    ASSERT_NE(cell, nullptr);
    UIView* bubble = objc::as<MMTextMessageContentView>(cell->contentBlock())->bubbleView();
    // Each decoration is asserted to be there before reuse. Otherwise the null checks afterwards
    // would pass on a row that never had any.
    ASSERT_NE(cell->viewWithTag(kLSMessageTimeLabelTag), nullptr);
    ASSERT_NE(cell->viewWithTag(kLSNameplateLabelTag), nullptr);
    ASSERT_NE(objc::objc_getAssociatedObject(cell->headImageView(), &lsAvatarFrameKey), nullptr);
    ASSERT_GT(bubble->frame().size.width, cell->contentBlock()->bounds().size.width + 0.5);
    cell->prepareForReuse();
    EXPECT_EQ(cell->viewWithTag(kLSMessageTimeLabelTag), nullptr);
    EXPECT_EQ(cell->viewWithTag(kLSNameplateLabelTag), nullptr);
    EXPECT_EQ(objc::objc_getAssociatedObject(cell->headImageView(), &lsAvatarFrameKey), nullptr);
    // The bubble returns to the width of its content, and the record of the growth goes with it. A
    // record left behind would describe a growth that the next message's bubble does not have.
    EXPECT_NEAR(bubble->frame().size.width, cell->contentBlock()->bounds().size.width, 0.01);
    EXPECT_EQ(objc::objc_getAssociatedObject(bubble, &LSKeyTimeWidthGrowth), nullptr);
}

// --- avatar corners and frames

TEST_F(MessageCellLayoutTest, AvatarCornersFollowThePercentageOfTheirSide) {
    startThemed();
    LSSettings* s = LSSettings::shared();
    struct Case {
        const char* what;
        bool round, inCell, sender, sideOn;
        NSInteger percent;
        CGFloat radius; // -1: the corner is left alone
    };
    // The avatar is 40 points wide, so the full radius is 20 and the rest are shares of it: 30 %
    // gives 6, 70 % gives 14, and 150 is cut to 20. Rounding switched off leaves the corner
    // untouched, whereas a single side switched off sets it to 0.
    const Case cases[] = {
        {"100 % outside chats", true, false, false, true, 100, 20},
        {"0 % outside chats", true, false, false, true, 0, 0},
        {"50 %", true, false, false, true, 50, 10},
        {"above 99 counts as 100", true, false, false, true, 150, 20},
        {"rounding off", false, false, false, true, 100, -1},
        {"a sent message takes the sender's percentage", true, true, true, true, 30, 6},
        {"a received one the receiver's", true, true, false, true, 70, 14},
        {"a side switched off is square", true, true, true, false, 70, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        s->setAvatarRoundEnabled(c.round);
        s->setAvatarCornerPercent(c.percent);
        s->setAvatarSenderCornerPercent(c.percent);
        s->setAvatarReceiverCornerPercent(c.percent);
        s->setAvatarRoundSenderEnabled(c.sideOn);
        s->setAvatarRoundReceiverEnabled(c.sideOn);
        Strong<UIView> avatar = UIView::make(CGRectMake(0, 0, 40, 40));
        // Declared outside the branch so that the row outlives it. The avatar's side is looked up
        // through the row it sits in, which must still exist when the corner is applied.
        Strong<WCMessageTableViewCell> cell;
        if (c.inCell) {
            Strong<WCMessageWrap> message = textMessage(c.sender, "嗯");
            cell = rowFor(message.get());
            cell->addSubview(avatar.get());
        }
        // A radius that no case expects, so a corner that was left alone can be told from one that
        // was set to 0.
        avatar->layer()->setCornerRadius(3);
        LSApplyAvatarCorner(avatar->layer(), avatar.get(), 40, 40);
        EXPECT_NEAR(avatar->layer()->cornerRadius(), c.radius < 0 ? 3 : c.radius, 1e-9);
        // The same rule as a share of half the side, without a size: a radius of 6 on this avatar
        // is 6 / 20 = 0.3. A result of -1 means the corner is not to be touched.
        EXPECT_NEAR(LSAvatarCornerRadius(avatar.get()), c.radius < 0 ? -1 : c.radius / 20, 1e-9);
    }
}

TEST_F(MessageCellLayoutTest, AnAvatarFrameFitsThePaddedAvatarAndIsTakenAwayAgain) {
    ASSERT_TRUE(LSEnsureDirectory(LSAvatarAssetsPath()));
    startThemed();
    themedhost::writeBytes(LSAvatarAssetsPath()->str() + "/frame.png", png({0, 0, 255, 255}, 100, 120));
    // A real picture just outside the frames' folder. Because it exists, the refusal below must
    // come from the name leaving the folder and not from a missing file.
    themedhost::writeBytes(LSAvatarAssetsPath()->str() + "/../escape.png", png({0, 0, 255, 255}, 100, 120));
    LSSettings* s = LSSettings::shared();
    s->setAvatarFrameEnabled(true);
    s->setAvatarFrameAssetName("frame.png");
    s->setAvatarChatPadding(6);
    show("chat");
    // Frames are for the chat page: a chain of plain views in its view.
    UIView* page = chat()->view();
    // From the container outwards the chain is c, b, a and then the page. That is one level more
    // than the frame may unclip, so the page serves as the control.
    Strong<UIView> a = UIView::make(CGRectMake(0, 0, 300, 300)), b = UIView::make(CGRectMake(0, 0, 200, 200)),
                   c = UIView::make(CGRectMake(0, 0, 100, 100)), container = UIView::make(CGRectMake(10, 10, 60, 60));
    Strong<UIView> avatar = UIView::make(CGRectMake(10, 10, 40, 40));
    page->addSubview(a.get());
    a->addSubview(b.get());
    b->addSubview(c.get());
    c->addSubview(container.get());
    container->addSubview(avatar.get());
    // Every view starts out clipping, so each one found not clipping afterwards was changed by the
    // frame.
    for (UIView* v : {page, a.get(), b.get(), c.get(), container.get()}) v->setClipsToBounds(true);
    LSApplyAvatarFrame(container.get(), avatar.get(), NO, NO);
    auto* frame = objc::as<UIImageView>(objc::objc_getAssociatedObject(container.get(), &lsAvatarFrameKey));
    ASSERT_NE(frame, nullptr);
    // 40 + 2 x 6 = 52 points fit a 100 x 120 picture at 0.4333: 43.3 x 52,
    // centred on the avatar.
    const CGFloat fw = 100 * 52.0 / 120;
    // The avatar starts at 10 and is 40 wide, so its centre is at 30 in the container, and the
    // frame is laid out around that point in both directions.
    expectRect(frame->frame(), 30 - fw / 2, 30 - 26, fw, 52);
    EXPECT_EQ(frame->superview(), container.get());
    // Clipping stops three levels above the container, and never at a table.
    EXPECT_FALSE(container->clipsToBounds());
    EXPECT_FALSE(container->layer()->masksToBounds());
    // The frame reaches past the avatar on all sides with this padding, and a clipping ancestor
    // close to it would cut it off.
    for (UIView* v : {c.get(), b.get(), a.get()}) EXPECT_FALSE(v->clipsToBounds());
    EXPECT_TRUE(page->clipsToBounds());
    WCMessageTableViewCell* row = visibleCell([](WCMessageTableViewCell* r) { return !r->headImageView()->isHidden(); });
    ASSERT_NE(row, nullptr);
    // A real row this time, where the table is among the views above the avatar. It must go on
    // clipping, or rows would be drawn outside its edge.
    LSApplyAvatarFrame(row->headImageView(), row->headImageView()->headImageView(), YES, NO);
    EXPECT_TRUE(chat()->tableView()->clipsToBounds());
    // Switched off, an accessory the theme lacks, or a name that leaves the
    // frames' folder: the frame goes.
    for (const std::function<void()>& turnOff : std::vector<std::function<void()>>{
             [&] { s->setAvatarFrameEnabled(false); }, [&] { s->setAvatarFrameAssetName("lsa:missing"); },
             [&] { s->setAvatarFrameAssetName("../escape.png"); }}) {
        // Each round first switches the frame on again and asserts it, so each way of turning it
        // off is tested against a frame that is really there.
        s->setAvatarFrameEnabled(true);
        s->setAvatarFrameAssetName("frame.png");
        LSApplyAvatarFrame(container.get(), avatar.get(), NO, NO);
        ASSERT_NE(objc::objc_getAssociatedObject(container.get(), &lsAvatarFrameKey), nullptr);
        // Held here because the container gives up its reference when the frame goes. Without it
        // there might be no view left to ask for its superview.
        Strong<UIView> shown(objc::as<UIView>(objc::objc_getAssociatedObject(container.get(), &lsAvatarFrameKey)));
        turnOff();
        LSApplyAvatarFrame(container.get(), avatar.get(), NO, NO);
        // Both halves are checked: the container forgets the frame, and the view itself has left
        // the screen. Either alone would leave a stray picture or a stale reference.
        EXPECT_EQ(objc::objc_getAssociatedObject(container.get(), &lsAvatarFrameKey), nullptr);
        EXPECT_EQ(shown->superview(), nullptr);
    }
}

TEST_F(MessageCellLayoutTest, TheFlatLayoutFramesAnAvatarThatIsItsOwnImageAtItsNewSize) {
    ASSERT_TRUE(LSEnsureDirectory(LSAvatarAssetsPath()));
    startThemed();
    themedhost::writeBytes(LSAvatarAssetsPath()->str() + "/frame.png", png({0, 0, 255, 255}, 10, 10));
    LSSettings* s = LSSettings::shared();
    s->setAvatarFrameEnabled(true);
    s->setAvatarFrameAssetName("frame.png");
    s->setAvatarChatPadding(0);
    s->setBubbleFlatLayoutEnabled(true);
    // Larger than the host's 40 points, so a frame fitted before the avatar was resized would come
    // out too small and fail at the end.
    s->setFlatAvatarSize(50);
    show("chat");
    WCMessageTableViewCell* row = visibleCell([](WCMessageTableViewCell* r) { return !r->headImageView()->isHidden(); });
    ASSERT_NE(row, nullptr);
    // An avatar of a class of its own, without an inner image view.
    Class boxClass = objc::objc_allocateClassPair(UIView::class_(), "LSTestHeadImageBox");
    // The class is made at run time and has to be registered before a view of it can be created.
    objc::objc_registerClassPair(boxClass);
    // The box takes over the old avatar's frame and then its place at the back of the row, so the
    // layout has to recognise it without the usual class.
    Strong<UIView> box = UIView::makeOfClass(boxClass, row->headImageView()->frame());
    row->headImageView()->removeFromSuperview();
    row->insertSubview(box.get(), 0);
    relayout(row);
    auto* frame = objc::as<UIView>(objc::objc_getAssociatedObject(box.get(), &lsAvatarFrameKey));
    ASSERT_NE(frame, nullptr);
    EXPECT_NEAR(box->bounds().size.width, 50, 0.01);
    // With no padding and a square picture the frame covers the avatar exactly. Its origin is 0, 0
    // because the box is its own container and the frame lies in the box's coordinates.
    expectRect(frame->frame(), 0, 0, 50, 50);
}

TEST_F(MessageCellLayoutTest, AvatarHooksScaleCornersInsetInnerViewsAndHideInRuns) {
    startThemed();
    LSSettings* s = LSSettings::shared();
    s->setAvatarRoundEnabled(true);
    struct Corner {
        const char* what;
        CGFloat side;
        NSInteger percent;
        NSUInteger requested, passed;
    };
    // With a side of 40 the request is ignored and the percentage of half the side is passed on:
    // 20, 10 and, at 0 %, 0. With empty bounds there is no side to measure, so the request itself
    // is scaled: 8 at 50 % gives 4. Rounding stays switched on in all four cases.
    const Corner corners[] = {
        {"half the shorter side at 100 %", 40, 100, 4, 20},
        {"a quarter at 50 %", 40, 50, 4, 10},
        {"zero bounds scale the request", 0, 50, 8, 4},
        {"rounding off leaves the request", 40, 0, 4, 0},
    };
    for (const Corner& c : corners) {
        SCOPED_TRACE(c.what);
        s->setAvatarCornerPercent(c.percent);
        Strong<MMHeadImageView> avatar = MMHeadImageView::makeForUser("wxid_x", false);
        avatar->setFrame(CGRectMake(0, 0, c.side, c.side));
        // Sent by selector so that the call goes through the hook; the avatar then reports the
        // value that got past it.
        objc::send<void>(avatar.get(), SEL_("setConerSize:"), c.requested);
        EXPECT_EQ(avatar->conerSize(), c.passed);
    }
    // With the switch itself off, the requested 4 arrives unchanged, unlike a percentage of 0,
    // which turns it into 0.
    s->setAvatarRoundEnabled(false);
    Strong<MMHeadImageView> unrounded = MMHeadImageView::makeForUser("wxid_x", false);
    unrounded->setFrame(CGRectMake(0, 0, 40, 40));
    // The cast matters because the argument's type is taken from what is passed, and a bare 4
    // would be sent as an int.
    objc::send<void>(unrounded.get(), SEL_("setConerSize:"), NSUInteger(4));
    EXPECT_EQ(unrounded->conerSize(), 4u);

    // The flat layout insets the inner image by 3 points on avatars 21 to 80 wide.
    s->setBubbleFlatLayoutEnabled(true);
    s->setFlatAvatarSize(46);
    Strong<WCMessageWrap> message = textMessage(false, "嗯");
    Strong<WCMessageTableViewCell> cell = rowFor(message.get());
    // An inset of 3 points on each side takes 6 off the width: 46 leaves 40 and 21 leaves 15. At
    // 84 the avatar is above the range and the inner image fills it.
    for (const auto& [side, inner] : {std::pair{46.0, 40.0}, std::pair{21.0, 15.0}, std::pair{84.0, 84.0}}) {
        SCOPED_TRACE(side);
        MMHeadImageView* avatar = cell->headImageView();
        avatar->setFrame(CGRectMake(12, 8, side, side));
        avatar->layoutIfNeeded();
        EXPECT_NEAR(avatar->headImageView()->frame().size.width, inner, 0.01);
        if (side <= 80) {
            EXPECT_NEAR(avatar->headImageView()->frame().origin.x, 3, 0.01);
        }
    }
    // The switch for the received side hides received avatars.
    s->setFlatHideReceiverAvatar(true);
    // The row was laid out before the switch was set, so it needs another layout to take notice.
    relayout(cell.get());
    EXPECT_TRUE(cell->headImageView()->isHidden());
    Strong<WCMessageWrap> sentMessage = textMessage(true, "好");
    Strong<WCMessageTableViewCell> sent = rowFor(sentMessage.get());
    // The control for the switch: a sent row built under the same settings keeps its avatar.
    EXPECT_FALSE(sent->headImageView()->isHidden());
}

// --- the chat's content hooks

TEST_F(MessageCellLayoutTest, ContentHooksAnswerForTheThemeAndClearTheHostsGreen) {
    startThemed({{"theme_config.json",
                  bytesOf(R"({"bubble_send_text_color": "112233", "bubble_recv_text_color": "445566", "hide_source_title": true})")}});
    LSSettings* s = LSSettings::shared();
    Strong<WCMessageWrap> sent = textMessage(true, "好"), received = textMessage(false, "嗯");
    Strong<WCMessageTableViewCell> sentRow = rowFor(sent.get()), receivedRow = rowFor(received.get());
    // Packs the colour as 0xRRGGBB to compare it with the theme's hex strings. The channels are
    // rounded and not cut off, because a channel stored as a fraction may come back slightly below
    // its whole number.
    auto colourOf = [](UIView* content) {
        Strong<UIColor> c = objc::send<Strong<UIColor>>(content, SEL_("contentTextColor"));
        CGFloat r = 0, g = 0, b = 0, a = 0;
        c->getRed(&r, &g, &b, &a);
        return std::lround(r * 255) << 16 | std::lround(g * 255) << 8 | std::lround(b * 255);
    };
    EXPECT_EQ(colourOf(sentRow->contentBlock()), 0x112233);
    EXPECT_EQ(colourOf(receivedRow->contentBlock()), 0x445566);
    // This answer comes from the theme's configuration, while the one about the avatar comes from
    // the user's settings and changes as soon as the setting does, without a new layout.
    EXPECT_FALSE(objc::send<bool>(sentRow->contentBlock(), SEL_("isShowSourceView")));
    EXPECT_TRUE(objc::send<bool>(sentRow->contentBlock(), SEL_("isShowHeadImage")));
    s->setHideChatAvatarEnabled(true);
    EXPECT_FALSE(objc::send<bool>(sentRow->contentBlock(), SEL_("isShowHeadImage")));

    struct Fill {
        const char* what;
        CGFloat r, g, b;
        bool cleared;
    };
    // Green is cleared when it stands out above both other channels, as in 0.4, 0.6, 0.5. Yellow
    // has just as much red and grey is even, so neither counts as green although their green
    // values are as high.
    const Fill fills[] = {
        {"pure green", 0, 1, 0, true},
        {"light green", 0.4, 0.6, 0.5, true},
        {"yellow", 1, 1, 0, false},
        {"grey", 0.6, 0.6, 0.6, false},
    };
    Strong<MMChatTintBackgroundView> tint = UIView::make<MMChatTintBackgroundView>();
    for (const Fill& f : fills) {
        SCOPED_TRACE(f.what);
        tint->setBackgroundColor(UIColor::colorWithRed(f.r, f.g, f.b, 1));
        CGFloat r = 0, g = 0, b = 0, a = 0;
        tint->backgroundColor()->getRed(&r, &g, &b, &a);
        // Cleared means an alpha of 0 here, so the view still has a colour object and its channels
        // can be read.
        EXPECT_EQ(a == 0, f.cleared);
    }
    // A pattern made of a pure green picture. It has no single set of channels to judge, so it
    // must pass through as the same object instead of being cleared.
    Strong<UIColor> pattern = UIColor::colorWithPatternImage(UIImage::imageWithCGImage(CGImageCreateFilled(2, 2, {0, 255, 0, 255})));
    tint->setBackgroundColor(pattern.get());
    EXPECT_EQ(tint->backgroundColor(), pattern.get());

    // With the theme gate closed the host answers.
    s->setPluginEnabled(false);
    // The setting that hides avatars is still on at this point, so the answer below also shows
    // that the closed gate outweighs the single settings.
    EXPECT_NE(colourOf(sentRow->contentBlock()), 0x112233);
    EXPECT_TRUE(objc::send<bool>(sentRow->contentBlock(), SEL_("isShowHeadImage")));
}
