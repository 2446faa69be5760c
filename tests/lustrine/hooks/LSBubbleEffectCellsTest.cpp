// The bubble effects of the chat's message rows: which bubbles the scope
// decorates, effects built once and fitted to a widened bubble, taken off
// when they are switched off, out of scope or the row is reused; and the
// red-packet cover in the theme's picture and colours.

#include "support/ThemedHost.h"

#include "host/chat/ChatCells.h"
#include "host/chat/ChatControllers.h"
#include "lustrine/core/LSSettings.h"
#include "lustrine/hooks/loader/LSBubbleEffectCells.h"
#include "lustrine/hooks/loader/LSMessageTime.h"
#include "lustrine/hooks/loader/LSRedPacketSkin.h"
#include "lustrine/ui/LSBubbleEffects.h"
#include "platform/foundation/Clock.h"
#include "platform/quartzcore/QuartzCore.h"
#include "platform/render/Renderer.h"
#include "platform/uikit/UIImageView.h"
#include "platform/uikit/UILabel.h"
#include "platform/uikit/UINavigationController.h"
#include "platform/uikit/UITabBarController.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using themedhost::png;

class BubbleEffectCellsTest : public ThemedHostTest {
protected:
    void startThemed(std::vector<themedhost::ThemeFile> extra = {}) {
        extra.push_back({"res/bg_global.png", png({200, 200, 200, 255})});
        installTheme("effects", extra);
        start();
    }
    static WCChatContentViewController* chat() {
        auto* tabs = objc::as<UITabBarController>(HostKeyWindow()->rootViewController());
        auto* nav = objc::as<UINavigationController>(tabs->selectedViewController());
        return objc::as<WCChatContentViewController>(nav->topViewController());
    }
    /// The host's next layout pass of the chat, then what it queued.
    static void layOut() {
        UITableView* table = chat()->tableView();
        Strong<NSArray> cells = table->visibleCells();
        for (NSObject* o : *cells) objc::as<UIView>(o)->setNeedsLayout();
        chat()->view()->setNeedsLayout();
        chat()->view()->layoutIfNeeded();
        HostRunUntilIdle();
    }
    /// The bubble holders of the visible text messages, with the side they
    /// are on. (Voice bubbles are not the bubbles the effects look for.)
    struct Holder {
        UIView* view;
        bool sent;
    };
    static std::vector<Holder> holders() {
        std::vector<Holder> out;
        Strong<NSArray> cells = chat()->tableView()->visibleCells();
        for (NSObject* o : *cells) {
            auto* cell = objc::as<WCMessageTableViewCell>(o);
            if (!cell || !objc::as<MMTextMessageContentView>(cell->contentBlock()) || !cell->contentBlock()->bubbleView()) continue;
            out.push_back({cell->contentBlock(), cell->message()->m_bIsSender});
        }
        return out;
    }
    static size_t effectLayers(UIView* view) {
        size_t n = 0;
        for (const Strong<CALayer>& l : view->layer()->sublayers()) n += l->name().rfind("lsFx", 0) == 0;
        return n;
    }
};

} // namespace

TEST_F(BubbleEffectCellsTest, TheScopeChoosesTheSideThatIsDecorated) {
    startThemed();
    LSSettings* s = LSSettings::shared();
    s->setBubbleFillEffect(2);
    s->setBubbleBorderEffect(1);
    s->setBubbleBodyEffect(1);
    show("chat");
    struct Case {
        NSInteger scope;
        bool sent, received;
    };
    for (const Case& c : {Case{0, true, true}, Case{1, true, false}, Case{2, false, true}, Case{0, true, true}}) {
        SCOPED_TRACE(c.scope);
        s->setBubbleEffectScope(c.scope);
        layOut();
        bool sawSent = false, sawReceived = false;
        for (const Holder& h : holders()) {
            (h.sent ? sawSent : sawReceived) = true;
            const bool expected = h.sent ? c.sent : c.received;
            EXPECT_EQ(bool(LSHasGlowLayer(h.view)), expected) << (h.sent ? "sent" : "received");
            // One fill and one border, however often the row was laid out.
            EXPECT_EQ(effectLayers(h.view), expected ? 2u : 0u);
            EXPECT_EQ(h.view->layer()->animationForKey(kLSFxBody) != nullptr, expected);
        }
        EXPECT_TRUE(sawSent);
        EXPECT_TRUE(sawReceived);
    }
}

TEST_F(BubbleEffectCellsTest, EffectsAreBuiltOnceAndFollowTheTimeLabelsGrowth) {
    startThemed();
    LSSettings* s = LSSettings::shared();
    s->setBubbleFillEffect(2);
    s->setMsgTimeEnabled(true);
    s->setMsgTimePosition(1);
    show("chat");
    layOut();
    UIView* holder = nullptr;
    for (const Holder& h : holders()) {
        if (h.sent && objc::as<MMTextMessageContentView>(h.view)) holder = h.view;
    }
    ASSERT_NE(holder, nullptr);
    UIView* bubble = objc::as<MMMessageContentView>(holder)->bubbleView();
    ASSERT_TRUE(LSHasGlowLayer(holder));
    ASSERT_EQ(effectLayers(holder), 1u);
    CALayer* sheen = holder->layer()->sublayers().back().get();
    ASSERT_EQ(sheen->name(), kLSFxFill);
    const CFTimeInterval begin = sheen->animationForKey("f")->beginTime();
    // The time label widened the bubble past its holder: the sheen and the
    // clip cover the widened bubble, so its time stays in sight.
    const CGRect grown = bubble->frame();
    EXPECT_LT(grown.origin.x, -0.5);
    EXPECT_TRUE(CGRectEqualToRect(LSBubbleEffectArea(holder), grown));
    EXPECT_NEAR(sheen->frame().size.width, 3 * grown.size.width, 0.01);
    ASSERT_NE(holder->layer()->mask(), nullptr);
    EXPECT_TRUE(CGRectEqualToRect(holder->layer()->mask()->frame(), grown));
    // Later layouts keep the same layer and its running animation.
    LSPlatformAdvanceClock(0.4);
    layOut();
    layOut();
    EXPECT_EQ(effectLayers(holder), 1u);
    EXPECT_EQ(holder->layer()->sublayers().back().get(), sheen);
    EXPECT_EQ(sheen->animationForKey("f")->beginTime(), begin);
    // Other settings build the effects again.
    s->setBubbleFillEffect(3);
    layOut();
    ASSERT_EQ(effectLayers(holder), 1u);
    EXPECT_NE(holder->layer()->sublayers().back()->animationForKey("ap"), nullptr);
}

TEST_F(BubbleEffectCellsTest, SwitchedOffOrReusedRowsLoseTheirEffects) {
    startThemed();
    LSSettings* s = LSSettings::shared();
    // Nothing is looked for while no effect was ever on.
    show("chat");
    layOut();
    EXPECT_FALSE(LSBubbleEffectsAppliedInProcess());
    for (const Holder& h : holders()) EXPECT_FALSE(LSHasGlowLayer(h.view));

    s->setBubbleFillEffect(1);
    s->setBubbleBorderEffect(4);
    layOut();
    std::vector<Holder> decorated = holders();
    ASSERT_FALSE(decorated.empty());
    for (const Holder& h : decorated) ASSERT_TRUE(LSHasGlowLayer(h.view));
    const bool masksBefore = false; // the host's holders do not clip

    // Every effect off: the next layout takes them off and gives the
    // holders back their clipping and shadow.
    s->setBubbleFillEffect(0);
    s->setBubbleBorderEffect(0);
    layOut();
    for (const Holder& h : holders()) {
        EXPECT_FALSE(LSHasGlowLayer(h.view));
        EXPECT_EQ(h.view->layer()->masksToBounds(), masksBefore);
        EXPECT_EQ(h.view->layer()->shadowOpacity(), 0);
        EXPECT_EQ(h.view->layer()->mask(), nullptr);
    }

    // A reused row carries nothing to its next message, effects on or off.
    s->setBubbleFillEffect(2);
    layOut();
    Strong<NSArray> cells = chat()->tableView()->visibleCells();
    WCMessageTableViewCell* row = nullptr;
    for (NSObject* o : *cells) {
        auto* cell = objc::as<WCMessageTableViewCell>(o);
        if (cell && cell->contentBlock() && LSHasGlowLayer(cell->contentBlock())) row = cell;
    }
    ASSERT_NE(row, nullptr);
    s->setBubbleFillEffect(0);
    UIView* content = row->contentBlock();
    row->prepareForReuse();
    EXPECT_FALSE(LSHasGlowLayer(content));
}

TEST_F(BubbleEffectCellsTest, TheRenderedChatShowsTheEffectsOnTheBubbles) {
    startThemed();
    show("chat");
    UIWindow* window = HostKeyWindow();
    const CGImageRef plain = LSRenderLayer(window->layer(), 1);
    LSSettings* s = LSSettings::shared();
    s->setBubbleBorderEffect(3);
    layOut();
    const CGImageRef shot = LSRenderLayer(window->layer(), 1);
    // Along the edges of the decorated bubbles the picture changed.
    size_t edges = 0, changed = 0;
    for (const Holder& h : holders()) {
        const CGRect r = h.view->superview()->convertRectToView(h.view->frame(), window);
        if (r.origin.y < 150 || r.origin.y + r.size.height > 700) continue;
        for (CGFloat x = r.origin.x + 14; x < r.origin.x + r.size.width - 14; x += 1) {
            ++edges;
            const CGPixel a = CGImageGetPixel(plain, size_t(x), size_t(r.origin.y)), b = CGImageGetPixel(shot, size_t(x), size_t(r.origin.y));
            changed += a.r != b.r || a.g != b.g || a.b != b.b;
        }
    }
    ASSERT_GT(edges, 100u);
    EXPECT_GT(changed, edges / 3);
}

// --- the red-packet cover

TEST_F(BubbleEffectCellsTest, TheRedPacketCoverTakesTheThemesPictureAndColours) {
    startThemed({{"theme_config.json", themedhost::bytesOf(R"({"hb_sender_name_color": "#11AA22", "hb_greeting_color": "#3344CC"})")}});
    Strong<UIView> cover = UIView::make<UIView>(CGRectMake(0, 0, 393, 852));
    Strong<UIImageView> card = UIView::make<UIImageView>(CGRectMake(40, 200, 300, 480));
    Strong<UIImageView> first = UIView::make<UIImageView>(CGRectMake(0, 0, 300, 480));
    Strong<UIImageView> hidden = UIView::make<UIImageView>(CGRectMake(0, 0, 300, 200));
    Strong<UIImageView> second = UIView::make<UIImageView>(CGRectMake(0, 200, 300, 200));
    Strong<UIImageView> small = UIView::make<UIImageView>(CGRectMake(0, 0, 40, 40));
    Strong<UILabel> name = UIView::make<UILabel>(CGRectMake(20, 40, 150, 24));
    Strong<UILabel> greeting = UIView::make<UILabel>(CGRectMake(20, 80, 240, 30));
    hidden->setHidden(true);
    for (UIView* v : {static_cast<UIView*>(hidden.get()), static_cast<UIView*>(first.get()), static_cast<UIView*>(second.get()),
                      static_cast<UIView*>(small.get()), static_cast<UIView*>(name.get()), static_cast<UIView*>(greeting.get())}) {
        v->setBackgroundColor(UIColor::redColor());
        card->addSubview(v);
    }
    // A transparent picture is no card.
    Strong<UIImageView> faded = UIView::make<UIImageView>(CGRectMake(0, 0, 300, 480));
    Strong<UILabel> fadedLabel = UIView::make<UILabel>(CGRectMake(0, 0, 100, 20));
    faded->setAlpha(0);
    faded->addSubview(fadedLabel.get());
    cover->addSubview(faded.get());
    cover->addSubview(card.get());
    Strong<UIImage> picture = UIImage::imageWithCGImage(CGImageCreateFilled(10, 16, {200, 30, 40, 255}));
    Strong<UIImage> before = UIImage::imageWithCGImage(CGImageCreateFilled(4, 4, {1, 2, 3, 255}));
    small->setImage(before.get());
    LSSkinRedPacketCover(cover.get(), picture.get());
    EXPECT_EQ(first->image(), picture.get());
    EXPECT_EQ(first->contentMode(), UIViewContentModeScaleAspectFill);
    EXPECT_TRUE(first->clipsToBounds());
    EXPECT_EQ(hidden->image(), nullptr);
    ASSERT_NE(second->image(), nullptr);
    EXPECT_NE(second->image(), picture.get());
    EXPECT_TRUE(CGSizeEqualToSize(second->image()->size(), CGSizeMake(1, 1)));
    EXPECT_EQ(CGImageGetPixel(second->image()->CGImage(), 0, 0).a, 0);
    EXPECT_EQ(small->image(), before.get());
    for (UIView* v : {static_cast<UIView*>(first.get()), static_cast<UIView*>(second.get()), static_cast<UIView*>(name.get())}) {
        ASSERT_NE(v->backgroundColor(), nullptr);
        EXPECT_EQ(v->backgroundColor()->alphaComponent(), 0);
    }
    EXPECT_EQ(fadedLabel->backgroundColor(), nullptr);
    // The short line is the sender's name, the long one the greeting.
    const UIColor::RGBA n = name->textColor()->resolvedRGBA(), g = greeting->textColor()->resolvedRGBA();
    EXPECT_NEAR(n.r * 255, 0x11, 0.5);
    EXPECT_NEAR(n.g * 255, 0xAA, 0.5);
    EXPECT_NEAR(g.b * 255, 0xCC, 0.5);
    EXPECT_NEAR(g.r * 255, 0x33, 0.5);
}

TEST_F(BubbleEffectCellsTest, TheRedPacketScreensCoverShowsTheThemesPictureAndColours) {
    constexpr CGPixel kCover{200, 30, 40, 255};
    startThemed({{"res/hb_cover.png", png(kCover, 10, 16)},
                 {"theme_config.json", themedhost::bytesOf(R"({"hb_sender_name_color": "#11AA22", "hb_greeting_color": "#3344CC"})")}});
    show("red-packet");
    WCRedEnvelopesCoverView* cover = chat()->redEnvelopeCover();
    ASSERT_NE(cover, nullptr);
    ASSERT_NE(cover->window(), nullptr);
    UIImageView* picture = cover->coverImageView();
    ASSERT_NE(picture->image(), nullptr);
    EXPECT_EQ(CGImageGetPixel(picture->image()->CGImage(), 0, 0), kCover);
    EXPECT_EQ(picture->contentMode(), UIViewContentModeScaleAspectFill);
    auto hexOf = [](UILabel* l) {
        const UIColor::RGBA v = l->textColor()->resolvedRGBA();
        return (int(v.r * 255 + 0.5) << 16) | (int(v.g * 255 + 0.5) << 8) | int(v.b * 255 + 0.5);
    };
    EXPECT_EQ(hexOf(cover->senderLabel()), 0x11AA22);
    EXPECT_EQ(hexOf(cover->greetingLabel()), 0x3344CC);
    // The host colours its labels again as the cover opens; the passes half
    // a second and a second later colour them once more.
    cover->senderLabel()->setTextColor(UIColor::blackColor());
    LSPlatformAdvanceClock(0.6);
    HostRunUntilIdle();
    EXPECT_EQ(hexOf(cover->senderLabel()), 0x11AA22);
    // On the screen: the card is the theme's picture below its labels.
    UIWindow* window = HostKeyWindow();
    const CGImageRef shot = LSRenderLayer(window->layer(), 1);
    const CGRect card = cover->cardView()->superview()->convertRectToView(cover->cardView()->frame(), window);
    const CGPixel mid = CGImageGetPixel(shot, size_t(card.origin.x + card.size.width / 2), size_t(card.origin.y + card.size.height * 0.7));
    EXPECT_NEAR(mid.r, kCover.r, 3);
    EXPECT_NEAR(mid.g, kCover.g, 3);
    EXPECT_NEAR(mid.b, kCover.b, 3);
}
