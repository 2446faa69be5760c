// Message cells under the extension: the bubble's frame hook and the time
// growth it carries, the chat time background, nameplates and their
// remembered misses, the flat layout's margins, and the host names behind
// them.

#include "support/ThemedHost.h"

#include "host/chat/ChatCells.h"
#include "host/chat/ChatControllers.h"
#include "host/data/HostData.h"
#include "host/views/HostViews.h"
#include "lustrine/core/LSHelpers.h"
#include "lustrine/core/LSNameplateDefault.h"
#include "lustrine/core/LSSettings.h"
#include "lustrine/hooks/loader/LSAvatarFrames.h"
#include "lustrine/hooks/loader/LSChatTimeBackground.h"
#include "lustrine/hooks/loader/LSMessageCellNames.h"
#include "lustrine/hooks/loader/LSMessageTime.h"
#include "lustrine/hooks/pages/LSNameplates.h"
#include "platform/foundation/NSDictionary.h"
#include "platform/foundation/NSValue.h"
#include "platform/render/Renderer.h"
#include "platform/uikit/NSIndexPath.h"
#include "platform/uikit/UIFont.h"
#include "platform/uikit/UIImageView.h"
#include "platform/uikit/UINavigationController.h"
#include "platform/uikit/UITabBarController.h"
#include "platform/uikit/UIText.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

using themedhost::png;
using themedhost::ThemeFile;

constexpr CGPixel kPill{20, 20, 60, 255};

void expectRect(const CGRect& r, CGFloat x, CGFloat y, CGFloat w, CGFloat h) {
    EXPECT_NEAR(r.origin.x, x, 0.01);
    EXPECT_NEAR(r.origin.y, y, 0.01);
    EXPECT_NEAR(r.size.width, w, 0.01);
    EXPECT_NEAR(r.size.height, h, 0.01);
}

class MessageCellsTest : public ThemedHostTest {
protected:
    void startThemed() {
        installTheme("cells", {{"res/msg_time_bg.png", png(kPill, 10, 10)}, {"res/bg_global.png", png({200, 200, 200, 255})}});
        start();
    }
    WCChatContentViewController* chat() const {
        auto* tabs = objc::as<UITabBarController>(HostKeyWindow()->rootViewController());
        auto* nav = objc::as<UINavigationController>(tabs->selectedViewController());
        return objc::as<WCChatContentViewController>(nav->topViewController());
    }
    /// The visible message cell of the first section whose message matches.
    template <class Pred>
    WCMessageTableViewCell* visibleCell(Pred pred) const {
        UITableView* table = chat()->tableView();
        Strong<NSArray> cells = table->visibleCells();
        for (NSObject* o : *cells) {
            auto* cell = objc::as<WCMessageTableViewCell>(o);
            if (cell && cell->message() && pred(cell->message())) return cell;
        }
        return nullptr;
    }
};

} // namespace

TEST(MessageCellNames, UnscrambleToTheHostsNames) {
    const std::pair<LSMessageCellName, const char*> expected[] = {
        {LSMessageCellName::BubbleClassA, "ChatBubbleView"},
        {LSMessageCellName::BubbleClassB, "MessageBubble"},
        {LSMessageCellName::BubbleImageClass, "AsyncImage"},
        {LSMessageCellName::BubbleHolderA, "MessageContentView"},
        {LSMessageCellName::BubbleHolderB, "CellView"},
        {LSMessageCellName::BubbleHolderC, "BubbleContainer"},
        {LSMessageCellName::BubbleHolderD, "MessageNodeView"},
        {LSMessageCellName::BubbleSibling, "ContentLabel"},
        {LSMessageCellName::SkipDirect, "VoiceMessage"},
        {LSMessageCellName::SkipNestedA, "VoicePlaying"},
        {LSMessageCellName::SkipNestedB, "LocationMap"},
        {LSMessageCellName::MessageCellWord, "MessageTableViewCell"},
        {LSMessageCellName::MessageCellHolder, "WCMessage"},
        {LSMessageCellName::AvatarInnerWord, "AvatarImage"},
        {LSMessageCellName::AvatarImageKey, "m_headImageView"},
        {LSMessageCellName::RoundAvatarImageKey, "imageView"},
        {LSMessageCellName::RoundAvatarBorderKey, "borderView"},
        {LSMessageCellName::ChatPageWord, "ChatContentViewController"},
        {LSMessageCellName::MePageA, "MoreViewController"},
        {LSMessageCellName::MePageB, "WCMore"},
        {LSMessageCellName::MePageC, "SelfProfile"},
        {LSMessageCellName::MePageD, "MyQRCode"},
        {LSMessageCellName::SessionListA, "SessionListViewController"},
        {LSMessageCellName::SessionListB, "MainFrameViewController"},
        {LSMessageCellName::GroupSenderA, "m_nsRealChatUsr"},
        {LSMessageCellName::GroupSenderB, "m_nsFromUsr"},
        {LSMessageCellName::ServiceCenter, "MMServiceCenter"},
        {LSMessageCellName::ContactManager, "MMContactMgr"},
        {LSMessageCellName::ContactByName, "getContactByName:"},
        {LSMessageCellName::ContactRemark, "m_nsRemark"},
        {LSMessageCellName::ContactNickName, "m_nsNickName"},
        {LSMessageCellName::TimeCandidateIvar, "m_oMsgNode"},
        {LSMessageCellName::TimeCandidateKey, "msgNode"},
        {LSMessageCellName::ChatTimeLabel, "m_timeLabel"},        {LSMessageCellName::MessageClass, "WCMessageWrap"},
    };
    ASSERT_EQ(std::size(expected), kLSMessageCellNameCount);
    for (const auto& [name, text] : expected) EXPECT_EQ(LSMessageCellNameText(name), text);
}

TEST_F(MessageCellsTest, TheBubbleFrameHookAddsTheGrowthOnlyToFramesTheHostSets) {
    startThemed();
    Strong<YYAsyncImageView> bubble = UIView::make<YYAsyncImageView>();
    objc::objc_setAssociatedObject(bubble.get(), &LSKeyTimeWidthGrowth, NSNumber::numberWithDouble(20), objc::AssociationPolicy::Retain);
    objc::objc_setAssociatedObject(bubble.get(), &LSKeyTimeShiftLeft, NSNumber::numberWithBool(true), objc::AssociationPolicy::Retain);
    bubble->setFrame(CGRectMake(100, 10, 60, 40));
    expectRect(bubble->frame(), 80, 10, 80, 40);
    // The extension's own frames pass unchanged: a move to a saved frame
    // that already holds the growth does not add it twice.
    LSSetOwnFrame(bubble.get(), CGRectMake(50, 10, 80, 40));
    expectRect(bubble->frame(), 50, 10, 80, 40);
    // Undoing takes the growth off once and leaves no growth behind, so a
    // later host frame stays as the host gives it.
    Strong<UIView> holder = UIView::make<MMTextMessageContentView>(CGRectMake(0, 0, 300, 60));
    holder->addSubview(bubble.get());
    holder->addSubview(UIView::make<MMRichTextView>(CGRectMake(0, 0, 40, 20)));
    bubble->setFrame(CGRectMake(100, 10, 60, 40));
    LSPositionMessageTimeLabel(holder.get());
    expectRect(bubble->frame(), 100, 10, 60, 40);
    bubble->setFrame(CGRectMake(100, 10, 60, 40));
    expectRect(bubble->frame(), 100, 10, 60, 40);
    // Half a point is no growth; 0.6 is.
    for (const auto& [growth, width] : {std::pair{0.5, 60.0}, std::pair{0.6, 60.6}}) {
        objc::objc_setAssociatedObject(bubble.get(), &LSKeyTimeWidthGrowth, NSNumber::numberWithDouble(growth), objc::AssociationPolicy::Retain);
        objc::objc_setAssociatedObject(bubble.get(), &LSKeyTimeShiftLeft, NSNumber::numberWithBool(false), objc::AssociationPolicy::Retain);
        bubble->setFrame(CGRectMake(100, 10, 60, 40));
        EXPECT_NEAR(bubble->frame().size.width, width, 1e-9) << growth;
    }
}

TEST_F(MessageCellsTest, TheTimeBackgroundFitsTheTextAndHidesTheHostsPill) {
    startThemed();
    Strong<ChatTimeCellView> cell = UIView::make<ChatTimeCellView>(CGRectMake(0, 0, 375, 36));
    cell->setTimeText("16:50");
    cell->layoutIfNeeded();
    UIImageView* own = objc::as<UIImageView>(objc::objc_getAssociatedObject(cell.get(), &LSKeyChatTimeBackgroundView));
    ASSERT_NE(own, nullptr);
    EXPECT_TRUE(cell->backgroundImageView()->isHidden());
    Strong<NSMutableDictionary> attributes = NSMutableDictionary::dictionary();
    attributes->setObject(cell->timeLabel()->font(), NSStr(NSFontAttributeName));
    const CGSize text = NSStringSizeWithAttributes("16:50", attributes.get());
    const CGFloat h = std::ceil(text.height) + 4, w = std::max(h * 5 / 3, std::ceil(text.width) + 12);
    const CGRect label = cell->timeLabel()->frame();
    expectRect(own->frame(), label.origin.x + label.size.width / 2 - w / 2, label.origin.y + label.size.height / 2 - h / 2, w, h);
    // Directly below the label, one view however often the cell lays out.
    for (int i = 0; i < 3; ++i) {
        cell->setNeedsLayout();
        cell->layoutIfNeeded();
    }
    size_t backgrounds = 0, labelIndex = 0, ownIndex = 0;
    for (size_t i = 0; i < cell->subviews().size(); ++i) {
        if (cell->subviews()[i].get() == own) ownIndex = i, ++backgrounds;
        if (cell->subviews()[i].get() == cell->timeLabel()) labelIndex = i;
    }
    EXPECT_EQ(backgrounds, 1u);
    EXPECT_EQ(ownIndex + 1, labelIndex);
}

TEST_F(MessageCellsTest, AMissingNameplateIsRememberedUntilForgotten) {
    startThemed();
    LSSettings::shared()->setNameplateDefaultAsset("plate.png");
    EXPECT_EQ(LSNameplateRefForContact("wxid_x")->str(), "plate.png");
    EXPECT_EQ(LSNameplateViewForContact("wxid_x", 18), nullptr);
    // The file arriving later is not looked for again at each layout...
    ASSERT_TRUE(LSEnsureDirectory(LSNameplatesPath()));
    themedhost::writeBytes(LSNameplatesPath()->str() + "/plate.png", png({255, 0, 0, 255}, 8, 8));
    EXPECT_EQ(LSNameplateViewForContact("wxid_x", 18), nullptr);
    // ...until the misses are forgotten, or the theme changes.
    LSForgetNameplateMisses();
    Strong<UIView> plate = LSNameplateViewForContact("wxid_x", 18);
    ASSERT_NE(plate, nullptr);
    expectRect(plate->frame(), 0, 0, 18, 18);
    // A contact mapped to the empty string falls back to the default asset.
    LSSettings::shared()->setNameplateContactMap(NSDictionary::fromPairs({{"wxid_y", NSStr("")}}));
    EXPECT_EQ(LSNameplateRefForContact("wxid_y")->str(), "plate.png");
}

TEST_F(MessageCellsTest, ALabelWithoutAPlateGetsNoEmptyView) {
    startThemed();
    LSSettings::shared()->setNameplateDefaultAsset("absent.png");
    Strong<UIView> holder = UIView::make<UIView>(CGRectMake(0, 0, 300, 60));
    Strong<UILabel> label = UIView::make<UILabel>(CGRectMake(10, 10, 100, 20));
    holder->addSubview(label.get());
    label->setText("思远");
    LSApplyChatNameplate(label.get(), "wxid_x");
    LSApplyChatNameplate(label.get(), "wxid_x");
    EXPECT_EQ(holder->viewWithTag(kLSNameplateLabelTag), nullptr);
    EXPECT_EQ(holder->subviews().size(), 1u);
}

TEST_F(MessageCellsTest, TheFlatLayoutKeepsTheContentWithinItsMargins) {
    startThemed();
    for (const int pct : {100, 80}) {
        SCOPED_TRACE(pct);
        LSSettings* s = LSSettings::shared();
        s->setBubbleFlatLayoutEnabled(true);
        s->setFlatContentWidthPct(pct);
        show("chat");
        WCMessageTableViewCell* cell = visibleCell([](WCMessageWrap* m) { return !m->m_bIsSender && m->m_uiMessageType == WCMessageTypeText; });
        ASSERT_NE(cell, nullptr);
        const CGFloat w = cell->bounds().size.width;
        const CGFloat margin = w * CGFloat(100 - pct) / 200 + 12;
        if (!cell->headImageView()->isHidden()) {
            EXPECT_NEAR(cell->headImageView()->frame().origin.x, margin, 0.01);
        }
        EXPECT_NEAR(cell->contentBlock()->frame().origin.x, margin, 0.51);
    }
    // 80 % of a 375-point row leaves 49.5 points on each side.
    EXPECT_DOUBLE_EQ(375.0 * (100 - 80) / 200 + 12, 49.5);
}

TEST_F(MessageCellsTest, ATimeLabelSitsInsideTheWidenedBubbleBesideTheText) {
    startThemed();
    LSSettings* s = LSSettings::shared();
    s->setMsgTimeEnabled(true);
    s->setMsgTimePosition(1);
    show("chat");
    WCMessageTableViewCell* cell = visibleCell([](WCMessageWrap* m) { return m->m_bIsSender && m->m_uiMessageType == WCMessageTypeText; });
    ASSERT_NE(cell, nullptr);
    auto* content = objc::as<MMTextMessageContentView>(cell->contentBlock());
    ASSERT_NE(content, nullptr);
    UIView* bubble = content->bubbleView();
    UIView* label = bubble->viewWithTag(kLSMessageTimeLabelTag);
    ASSERT_NE(label, nullptr);
    const double growth = objc::as<NSNumber>(objc::objc_getAssociatedObject(bubble, &LSKeyTimeWidthGrowth))->doubleValue();
    EXPECT_GT(growth, 0.5);
    // The bubble grew to the left by the growth; the text moved with it and
    // ends before the label starts.
    expectRect(bubble->frame(), -growth, 0, content->bounds().size.width + growth, content->bounds().size.height);
    const CGRect labelInContent = bubble->convertRectToView(label->frame(), content);
    const CGRect text = content->richTextView()->frame();
    EXPECT_LE(text.origin.x + text.size.width, labelInContent.origin.x + 0.01);
    // Laying out again changes nothing.
    const CGRect before = bubble->frame();
    cell->setNeedsLayout();
    cell->layoutIfNeeded();
    expectRect(bubble->frame(), before.origin.x, before.origin.y, before.size.width, before.size.height);
    // Another position takes the growth back before the label moves below.
    s->setMsgTimePosition(2);
    cell->setNeedsLayout();
    cell->layoutIfNeeded();
    expectRect(bubble->frame(), 0, 0, content->bounds().size.width, content->bounds().size.height);
    EXPECT_EQ(bubble->viewWithTag(kLSMessageTimeLabelTag), nullptr);
    EXPECT_NE(cell->viewWithTag(kLSMessageTimeLabelTag), nullptr);
}

TEST_F(MessageCellsTest, TimeRowsShowTheThemesPillBetweenMessageRowsAfterTheNextLayout) {
    startThemed();
    LSSettings* s = LSSettings::shared();
    s->setBubbleMergeEnabled(true);
    s->setBubbleFlatLayoutEnabled(true);
    s->setMsgTimeEnabled(true);
    s->setMsgTimePosition(5);
    show("chat");
    // The host's next layout pass, then what it handed to the main queue.
    UIView* root = chat()->view();
    root->setNeedsLayout();
    chat()->tableView()->setNeedsLayout();
    root->layoutIfNeeded();
    HostRunUntilIdle();
    UIWindow* window = HostKeyWindow();
    const CGImageRef shot = LSRenderLayer(window->layer(), 1);
    ASSERT_NE(shot, nullptr);
    UITableView* table = chat()->tableView();
    const CGRect visible = table->convertRectToView(table->bounds(), window);
    auto inWindow = [&](UIView* v) { return v->superview()->convertRectToView(v->frame(), window); };
    std::vector<CGRect> pills, messageRows, messageParts;
    size_t pillsSeen = 0;
    Strong<NSArray> cells = table->visibleCells();
    for (NSObject* o : *cells) {
        auto* cell = objc::as<UITableViewCell>(o);
        if (auto* row = objc::as<ChatTimeTableViewCell>(cell)) {
            ChatTimeCellView* time = row->timeView();
            auto* pill = objc::as<UIImageView>(objc::objc_getAssociatedObject(time, &LSKeyChatTimeBackgroundView));
            ASSERT_NE(pill, nullptr);
            EXPECT_TRUE(time->backgroundImageView()->isHidden());
            // The flat layout's row heights leave a time line's row as the host made it.
            EXPECT_EQ(cell->bounds().size.height, kChatTimeLineHeight);
            const CGRect p = inWindow(pill), label = inWindow(time->timeLabel());
            // The pill lies inside its own row, around the label.
            EXPECT_TRUE(CGRectContainsRect(cell->convertRectToView(cell->bounds(), window), p));
            EXPECT_TRUE(CGRectContainsRect(p, label));
            pills.push_back(p);
            if (!CGRectContainsRect(visible, p) || p.origin.y < 140) continue;
            // Between the pill's edge and the text: the theme's pill colour.
            const CGPixel px = CGImageGetPixel(shot, size_t(p.origin.x + 3), size_t(p.origin.y + p.size.height / 2));
            EXPECT_EQ(px, kPill) << p.origin.y;
            ++pillsSeen;
            continue;
        }
        auto* message = objc::as<WCMessageTableViewCell>(cell);
        ASSERT_NE(message, nullptr);
        messageRows.push_back(cell->convertRectToView(cell->bounds(), window));
        for (UIView* part : {static_cast<UIView*>(message->contentBlock()), static_cast<UIView*>(message->headImageView())}) {
            if (part && !part->isHidden()) messageParts.push_back(inWindow(part));
        }
    }
    ASSERT_GE(pills.size(), 2u);
    EXPECT_GT(pillsSeen, 0u);
    ASSERT_GT(messageRows.size(), 3u);
    // No message row, nor its bubble or avatar, reaches into a time row's pill.
    for (const CGRect& p : pills) {
        for (const CGRect& r : messageRows) EXPECT_FALSE(CGRectIntersectsRect(CGRectInset(p, 0.01, 0.01), r));
        for (const CGRect& r : messageParts) EXPECT_FALSE(CGRectIntersectsRect(CGRectInset(p, 0.01, 0.01), r));
    }
}
