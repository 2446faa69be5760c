// The glass chat style against the host model: the chat's navigation bar
// with its backdrop, round buttons and the partner's avatar; the input bar's
// glass buttons and capsules on a 393- and a 430-point screen; the panels'
// glass and their column of page dots. No theme is installed: the glass
// style does not need one.

#include "support/ThemedHost.h"

#include "host/chat/ChatControllers.h"
#include "lustrine/core/LSSettings.h"
#include "lustrine/hooks/chat/LSNavAvatarHeaderView.h"
#include "lustrine/hooks/loader/LSLiquidBar.h"
#include "platform/foundation/NSUserDefaults.h"
#include "platform/quartzcore/CAShapeLayer.h"
#include "platform/render/Renderer.h"
#include "platform/uikit/UIBarButtonItem.h"
#include "platform/uikit/UIImageView.h"
#include "platform/uikit/UILabel.h"
#include "platform/uikit/UINavigationController.h"
#include "platform/uikit/UINavigationItem.h"
#include "platform/uikit/UIPageControl.h"
#include "platform/uikit/UIScrollView.h"
#include "platform/uikit/UITabBarController.h"
#include "platform/uikit/UIVisualEffectView.h"
#include "platform/uikit/UIWindow.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace {

UITabBarController* tabs() { return objc::as<UITabBarController>(HostKeyWindow()->rootViewController()); }
UINavigationController* chatsNav() { return objc::as<UINavigationController>(tabs()->viewControllers()->objectAtIndex(0)); }
WCChatContentViewController* chat() { return objc::as<WCChatContentViewController>(chatsNav()->topViewController()); }

UIView* tagged(UIView* parent, NSInteger tag) {
    for (const Strong<UIView>& v : parent->subviews()) {
        if (v->tag() == tag) return v.get();
    }
    return nullptr;
}

class LiquidTest : public ThemedHostTest {
protected:
    void SetUp() override {
        ThemedHostTest::SetUp();
        LSSettings::shared()->setLiquidChatEnabled(YES);
    }
    void openChat(const char* screen = "chat") {
        start();
        show(screen);
        LSPlatformAdvanceClock(1);
        HostRunUntilIdle();
    }
};

/// Frames computed in proportion to the screen, compared to the last bit
/// that the arithmetic leaves.
::testing::AssertionResult sameFrame(const CGRect& a, const CGRect& b) {
    auto close = [](CGFloat x, CGFloat y) { return std::fabs(x - y) < 1e-9; };
    if (close(a.origin.x, b.origin.x) && close(a.origin.y, b.origin.y) && close(a.size.width, b.size.width) &&
        close(a.size.height, b.size.height))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << a.origin.x << ", " << a.origin.y << ", " << a.size.width << ", "
                                         << a.size.height << ") is not (" << b.origin.x << ", " << b.origin.y << ", "
                                         << b.size.width << ", " << b.size.height << ")";
}

/// A button of `frame` with an image, inside a bar `width` wide.
Strong<UIButton> iconButton(UIView* bar, const CGRect& frame) {
    Strong<UIButton> b = UIButton::buttonWithType(UIButtonTypeCustom);
    b->setFrame(frame);
    b->setImage(UIImage::systemImageNamed("circle"), UIControlStateNormal);
    bar->addSubview(b.get());
    return b;
}

} // namespace

TEST_F(LiquidTest, TheChatBarIsTransparentOverAFadingBackdropWithTheAvatarAndNameInPlaceOfTheTitle) {
    openChat();
    UIView* container = chatsNav()->view();
    UIView* backdrop = tagged(container, kLSLiquidBackdropTag);
    ASSERT_TRUE(backdrop);
    // The avatar (48) under the status bar (47) and 2 points more, faded out
    // over the last 15 %.
    EXPECT_NEAR(backdrop->frame().size.height, (48 + 47 + 2) / 0.85, 0.01);
    EXPECT_EQ(backdrop->frame().size.width, container->bounds().size.width);
    ASSERT_EQ(backdrop->subviews().size(), 1u);
    EXPECT_TRUE(objc::as<UIVisualEffectView>(backdrop->subviews()[0].get()));
    EXPECT_TRUE(backdrop->subviews()[0]->layer()->mask());

    UIView* title = chat()->navigationItem()->titleView();
    ASSERT_TRUE(title);
    EXPECT_EQ(title->tag(), kLSLiquidTitlePlaceholderTag);
    UIView* box = tagged(container, kLSLiquidAvatarContainerTag);
    ASSERT_TRUE(box);
    EXPECT_EQ(box->frame().size, CGSizeMake(180, 48 + 2 + 14));
    UILabel* name = nullptr;
    for (const Strong<UIView>& v : box->subviews()) {
        if (auto* l = objc::as<UILabel>(v.get())) name = l;
    }
    ASSERT_TRUE(name);
    EXPECT_EQ(name->text()->view(), HostText(chat()->contact()->displayName()));

    // The chat is above the root of its stack: a round back button that pops.
    UIBarButtonItem* back = chat()->navigationItem()->leftBarButtonItem();
    ASSERT_TRUE(back && back->customView());
    EXPECT_EQ(back->customView()->tag(), kLSLiquidButtonTag);
    EXPECT_TRUE(chat()->navigationItem()->hidesBackButton());
    UIBarButtonItem* more = chat()->navigationItem()->rightBarButtonItem();
    ASSERT_TRUE(more && more->customView());
    EXPECT_EQ(more->customView()->tag(), kLSLiquidButtonTag);

    objc::as<UIButton>(back->customView())->sendActionsForControlEvents(UIControlEventTouchUpInside);
    LSPlatformAdvanceClock(1);
    HostRunUntilIdle();
    EXPECT_EQ(chatsNav()->viewControllers()->count(), 1u);
    EXPECT_FALSE(tagged(container, kLSLiquidAvatarContainerTag));
}

TEST_F(LiquidTest, TheAvatarSizeIsClampedAndTheHaloRingsIt) {
    struct Case {
        NSInteger stored;
        bool halo;
        CGSize box;
    };
    const Case cases[] = {{10, false, {180, 24 + 2 + 14}}, {120, false, {180, 80 + 2 + 14}}, {36, true, {180, 36 + 12 + 14}}};
    start();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        // Stored as an older build may have written it: the setter clamps.
        NSUserDefaults::standardUserDefaults()->setInteger(c.stored, "com.vantrell.liquid.titleAvatarSize");
        LSSettings::shared()->setLiquidTitleAvatarHalo(c.halo);
        show("chat");
        UIView* box = tagged(chatsNav()->view(), kLSLiquidAvatarContainerTag);
        ASSERT_TRUE(box);
        EXPECT_EQ(box->frame().size, c.box);
        if (c.halo) {
            UIView* ring = box->subviews().front().get();
            EXPECT_EQ(ring->frame(), CGRectMake((180 - 52) / 2.0, -8, 52, 52));
            EXPECT_EQ(ring->layer()->cornerRadius(), 26);
        }
    }
}

TEST_F(LiquidTest, RightItemsBecomeGlassOnceAndTheRootKeepsItsLeftItem) {
    start();
    show("sessions");
    UIViewController* root = chatsNav()->topViewController();
    Strong<UIBarButtonItem> left = UIBarButtonItem::initWithTitle("左", UIBarButtonItemStylePlain, nullptr, nullptr);
    root->navigationItem()->setLeftBarButtonItem(left.get());
    // An item without an image and without an inner button keeps its own
    // target and action behind the glass "ellipsis".
    Strong<NSObject> target = objc::make<NSObject>();
    Strong<UIBarButtonItem> plain = UIBarButtonItem::initWithTitle("…", UIBarButtonItemStylePlain, target.get(), SEL_("lsNothing:"));
    root->navigationItem()->setRightBarButtonItem(plain.get());
    LSApplyLiquidNavigationBar(root);
    EXPECT_EQ(root->navigationItem()->leftBarButtonItem(), left.get());
    UIBarButtonItem* rebuilt = root->navigationItem()->rightBarButtonItem();
    ASSERT_TRUE(rebuilt && rebuilt->customView());
    auto* glass = objc::as<UIButton>(rebuilt->customView());
    ASSERT_TRUE(glass);
    EXPECT_EQ(glass->frame().size, CGSizeMake(44, 44));
    EXPECT_TRUE(glass->imageForState(UIControlStateNormal));
    Strong<NSArray> actions = glass->actionsForTarget(target.get(), UIControlEventTouchUpInside);
    ASSERT_TRUE(actions && actions->count() == 1);

    // A glass item is kept as it is.
    LSApplyLiquidNavigationBar(root);
    EXPECT_EQ(root->navigationItem()->rightBarButtonItem(), rebuilt);
}

TEST_F(LiquidTest, AnAvatarSeenBeforeShowsAtOnce) {
    start();
    Strong<UIImage> seen = UIImage::systemImageNamed("person.fill");
    show("chat");
    Strong<NSString> address = objc::as<NSString>(chat()->contact()->valueForKey("m_nsHeadHDImgUrl"));
    ASSERT_TRUE(address && !address->view().empty());
    // One cache for the process, of the 32 avatars seen last, which the
    // navigation avatar header fills and reads too.
    ASSERT_EQ(LSLiquidAvatarCache(), LSRemoteAvatarCache());
    EXPECT_EQ(LSLiquidAvatarCache()->countLimit(), 32u);
    LSLiquidAvatarCache()->setObject(seen.get(), address.get());
    LSApplyLiquidNavigationBar(chat());
    UIView* box = tagged(chatsNav()->view(), kLSLiquidAvatarContainerTag);
    ASSERT_TRUE(box);
    UIImageView* avatar = nullptr;
    for (const Strong<UIView>& v : box->subviews()) {
        if (auto* iv = objc::as<UIImageView>(v.get())) avatar = iv;
    }
    ASSERT_TRUE(avatar);
    EXPECT_EQ(avatar->image(), seen.get());
}

TEST_F(LiquidTest, InputBarSymbolsFollowTheButtonsPlacesOnNarrowAndWideScreens) {
    struct Case {
        CGFloat x, width;
        const char* on393;
        const char* on430;
    };
    // The places of the 393-point bar, and the same buttons where a
    // 430-point bar lays them (right-hand ones 37 points further right).
    const Case cases[] = {
        {8, 44, "waveform", "waveform"},
        {200, 44, "circle.grid.2x2", "circle.grid.2x2"},
        {300, 44, "face.smiling", "circle.grid.2x2"},
        {350, 44, "plus", "face.smiling"},
        {120, 50, "arrow.up", "arrow.up"},
    };
    for (const Case& c : cases) {
        const CGRect f = CGRectMake(c.x, 10, c.width, 44);
        EXPECT_STREQ(LSInputBarSymbolForButton(f, 393), c.on393) << c.x;
        EXPECT_STREQ(LSInputBarSymbolForButton(f, 430), c.on430) << c.x;
        const CGRect moved = CGRectMake(c.x + (c.x >= 290 ? 37 : 0), 10, c.width, 44);
        EXPECT_STREQ(LSInputBarSymbolForButton(moved, 430), c.on393) << c.x << " moved";
    }
}

TEST_F(LiquidTest, InputBarButtonsBecomeRoundGlassOnceAndCapsulesScaleWithTheBar) {
    start();
    for (const CGFloat width : {393.0, 430.0}) {
        SCOPED_TRACE(width);
        const CGFloat k = width / 393;
        Strong<UIView> bar = UIView::make(CGRectMake(0, 0, width, 56));
        Strong<UIButton> square = iconButton(bar.get(), CGRectMake(8, 10, 36, 36));
        Strong<UIButton> flat = iconButton(bar.get(), CGRectMake(200, 10, 36, 30));
        Strong<UIButton> talk = UIButton::buttonWithType(UIButtonTypeCustom);
        talk->setFrame(CGRectMake(40, 6, 300, 44));
        bar->addSubview(talk.get());
        Strong<UIButton> tall = UIButton::buttonWithType(UIButtonTypeCustom);
        tall->setFrame(CGRectMake(40, 0, 300, 60));
        bar->addSubview(tall.get());
        Strong<UITextView> narrow = UIView::make<UITextView>(CGRectMake(52, 8, 240 * k - 1, 40));
        Strong<UITextView> wide = UIView::make<UITextView>(CGRectMake(52, 8, 300 * k, 40));
        bar->addSubview(narrow.get());
        bar->addSubview(wide.get());

        LSStyleInputBarButtons(bar.get(), 0);
        EXPECT_EQ(square->frame(), CGRectMake(4, 6, 44, 44));
        EXPECT_EQ(square->layer()->cornerRadius(), 22);
        EXPECT_EQ(flat->frame(), CGRectMake(200, 10, 36, 30));
        EXPECT_TRUE(tagged(square.get(), kLSInputButtonBlurTag));
        EXPECT_TRUE(sameFrame(talk->frame(), CGRectMake(56 * k, 6, 225 * k, 44)));
        EXPECT_EQ(tall->frame(), CGRectMake(40, 0, 300, 60));
        EXPECT_EQ(narrow->frame(), CGRectMake(52, 8, 240 * k - 1, 40));
        EXPECT_TRUE(sameFrame(wide->frame(), CGRectMake(56 * k, 8, 225 * k, 40)));
        EXPECT_TRUE(tagged(wide.get(), kLSInputFieldBlurTag));

        // The glass icon is set once, and an image the host sets later is
        // the chosen symbol again; border and blur are renewed every pass.
        Strong<UIImage> other = UIImage::systemImageNamed("xmark");
        square->setImage(other.get(), UIControlStateNormal);
        EXPECT_NE(square->imageForState(UIControlStateNormal), other.get());
        EXPECT_TRUE(square->imageForState(UIControlStateNormal));
        LSStyleInputBarButtons(bar.get(), 0);
        size_t blurs = 0;
        for (const Strong<UIView>& v : square->subviews()) blurs += v->tag() == kLSInputButtonBlurTag;
        EXPECT_EQ(blurs, 1u);
    }
}

TEST_F(LiquidTest, ButtonsDeeperThanSixLevelsAreNotVisited) {
    start();
    Strong<UIView> bar = UIView::make(CGRectMake(0, 0, 393, 56));
    UIView* parent = bar.get();
    std::vector<Strong<UIButton>> buttons;
    for (int depth = 0; depth <= 8; ++depth) {
        buttons.push_back(iconButton(parent, CGRectMake(8, 10, 36, 36)));
        Strong<UIView> next = UIView::make(CGRectMake(0, 0, 393, 56));
        parent->addSubview(next.get());
        parent = next.get();
    }
    LSStyleInputBarButtons(bar.get(), 0);
    for (int depth = 0; depth <= 8; ++depth)
        EXPECT_EQ(tagged(buttons[size_t(depth)].get(), kLSInputButtonBlurTag) != nullptr, depth <= 6) << depth;
}

TEST_F(LiquidTest, APagingPanelShowsAColumnOfDotsWithTheCurrentPageLit) {
    start();
    Strong<UIView> panel = UIView::make(CGRectMake(0, 0, 300, 200));
    Strong<UIScrollView> scroll = UIView::make<UIScrollView>(CGRectMake(0, 0, 300, 180));
    scroll->setContentSize(CGSizeMake(900, 180));
    scroll->setContentOffset(CGPointMake(450, 0));
    panel->addSubview(scroll.get());
    Strong<UIPageControl> dots = UIView::make<UIPageControl>();
    panel->addSubview(dots.get());
    LSApplyLiquidPageIndicator(panel.get());
    auto* column = objc::as<UIView>(objc::objc_getAssociatedObject(panel.get(), &lsPageIndicatorKey));
    ASSERT_TRUE(column);
    EXPECT_TRUE(dots->isHidden());
    EXPECT_EQ(column->frame(), CGRectMake(8, (200 - 30) / 2.0, 6, 30));
    ASSERT_EQ(column->subviews().size(), 3u);
    // Halves round away from zero: offset 1.5 pages is the third page.
    EXPECT_EQ(column->subviews()[2]->backgroundColor(), UIColor::labelColor());
    EXPECT_NE(column->subviews()[1]->backgroundColor(), UIColor::labelColor());

    scroll->setContentSize(CGSizeMake(300, 180));
    LSApplyLiquidPageIndicator(panel.get());
    EXPECT_TRUE(column->isHidden());
}

TEST_F(LiquidTest, PanelItemsAndThePanelGetTheirGlass) {
    LSSettings::shared()->setLiquidPanelStyle(1);
    openChat("chat-panel");
    Strong<NSObject> held = chat()->inputToolView()->valueForKey("m_attachmentPanel");
    auto* panel = objc::as<UIView>(held.get());
    ASSERT_TRUE(panel);
    UIView* parent = panel->superview();
    EXPECT_EQ(panel->frame().origin.x, 12);
    EXPECT_EQ(panel->frame().size.width, parent->bounds().size.width - 24);
    auto* mask = objc::as<CAShapeLayer>(panel->layer()->mask());
    ASSERT_TRUE(mask);

    // An item 60 wide at style 1: corner radius 60 × 0.35.
    Strong<UIButton> item = UIButton::buttonWithType(objc::objc_getClass("AttachmentButton"), UIButtonTypeCustom);
    item->setFrame(CGRectMake(0, 0, 60, 60));
    item->layoutIfNeeded();
    item->setNeedsLayout();
    item->layoutIfNeeded();
    UIView* glass = nullptr;
    for (const Strong<UIView>& v : item->subviews()) {
        if (objc::as<UIVisualEffectView>(v.get())) glass = v.get();
    }
    ASSERT_TRUE(glass);
    EXPECT_NEAR(glass->layer()->cornerRadius(), 21, 1e-9);
    Strong<UIButton> thin = UIButton::buttonWithType(objc::objc_getClass("AttachmentButton"), UIButtonTypeCustom);
    thin->setFrame(CGRectMake(0, 0, 36, 60));
    thin->layoutIfNeeded();
    for (const Strong<UIView>& v : thin->subviews()) EXPECT_FALSE(objc::as<UIVisualEffectView>(v.get()));
}

namespace {

void writeRender(CGImageRef image, const std::string& name) {
    if (const char* dir = std::getenv("LUSTRINE_TEST_RENDERS")) {
        std::vector<uint8_t> bytes = CGImageCreatePNGData(image);
        std::ofstream(std::filesystem::path(dir) / (name + ".png"), std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    }
}

} // namespace

TEST_F(LiquidTest, TheRenderedChatShowsTheGlassBarsOverTheMessages) {
    openChat("chat-panel");
    chat()->view()->setNeedsLayout();
    chat()->view()->layoutIfNeeded();
    HostRunUntilIdle();
    LSPlatformAdvanceClock(1);
    HostRunUntilIdle();
    CGImageRef image = LSRenderLayer(HostKeyWindow()->layer(), 1);
    ASSERT_TRUE(image);
    writeRender(image, "glass-chat-panel");
    // The round back button's glass ring at the bar's left edge: its border
    // is lighter than the clear bar around it.
    UIButton* back = objc::as<UIButton>(chat()->navigationItem()->leftBarButtonItem()->customView());
    ASSERT_TRUE(back && back->window());
    const CGRect frame = back->convertRectToView(back->bounds(), nullptr);
    EXPECT_NEAR(frame.size.width, 44, 0.5);
    // Above the panel's top edge the bar's host background is gone: the
    // voice button's glass shows the messages behind it.
    UIView* bar = chat()->inputToolView()->toolView();
    const CGRect barFrame = bar->convertRectToView(bar->bounds(), nullptr);
    const CGPixel middle = CGImageGetPixel(image, size_t(barFrame.origin.x + 2), size_t(CGRectGetMidY(barFrame)));
    const CGPixel host{247, 247, 247, 255};
    EXPECT_FALSE(middle.r == host.r && middle.g == host.g && middle.b == host.b);
}

TEST_F(LiquidTest, TheHostsFramesOfTheFieldAndTheTalkButtonMoveBetweenTheButtons) {
    start();
    struct Case {
        CGFloat screen;
        const char* cls;
        CGRect given;
        bool moved;
    };
    const Case cases[] = {
        {393, "MMInputTextFieldView", CGRectMake(52, 8, 240, 40), false},
        {393, "MMInputTextFieldView", CGRectMake(52, 8, 300, 40), true},
        {393, "MMInputTalkButton", CGRectMake(52, 6, 300, 60), false},
        {393, "MMInputTalkButton", CGRectMake(52, 6, 300, 44), true},
        {430, "MMInputTextFieldView", CGRectMake(52, 8, 270, 40), false},
        {430, "MMInputTextFieldView", CGRectMake(52, 8, 284, 40), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.cls) + " " + std::to_string(int(c.screen)) + " " + std::to_string(int(c.given.size.width)));
        Strong<UIWindow> window = UIView::make<UIWindow>(CGRectMake(0, 0, c.screen, 852));
        Strong<UIView> view = UIView::makeOfClass(objc::objc_getClass(c.cls));
        window->addSubview(view.get());
        view->setFrame(c.given);
        const CGFloat k = c.screen / 393;
        const CGRect expected = c.moved ? CGRectMake(56 * k, c.given.origin.y, 225 * k, c.given.size.height) : c.given;
        EXPECT_TRUE(sameFrame(view->frame(), expected));
    }
}

TEST_F(LiquidTest, APanelsGlassStopsAboveTheHomeIndicatorWhenItHasRoomAndTheRadiusIsClamped) {
    start();
    struct Case {
        CGFloat height;
        NSInteger radius;
        CGFloat visible, usedRadius;
    };
    const Case cases[] = {{300, 40, 266, 36}, {120, 4, 120, 12}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.height);
        NSUserDefaults::standardUserDefaults()->setInteger(c.radius, "com.vantrell.liquid.corner");
        Strong<UIView> parent = UIView::make(CGRectMake(0, 0, 393, 400));
        Strong<UIView> panel = UIView::makeOfClass(objc::objc_getClass("MMChatAttachmentPanelView"), CGRectMake(0, 0, 393, c.height));
        parent->addSubview(panel.get());
        panel->setNeedsLayout();
        panel->layoutIfNeeded();
        EXPECT_EQ(panel->frame(), CGRectMake(12, 0, 393 - 24, c.height));
        auto* mask = objc::as<CAShapeLayer>(panel->layer()->mask());
        ASSERT_TRUE(mask);
        EXPECT_EQ(CGPathGetBoundingBox(mask->path()), CGRectMake(0, 0, 393 - 24, c.visible));
        // The corner's arc crosses the diagonal at r (1 − 1/√2) from the corner.
        const CGFloat edge = c.usedRadius * (1 - std::sqrt(0.5));
        EXPECT_FALSE(CGPathContainsPoint(mask->path(), nullptr, CGPointMake(edge - 0.5, edge - 0.5), false));
        EXPECT_TRUE(CGPathContainsPoint(mask->path(), nullptr, CGPointMake(edge + 0.5, edge + 0.5), false));
    }
}

// The chat table's backdrop, the bar's colour fading out at the top of the
// message list, shows over a chat background of another colour. The host
// lets it scroll away with the first rows; under the glass bar it stays at
// the top of the visible messages while they scroll.
TEST_F(ThemedHostTest, UnderTheGlassBarTheChatTablesBackdropStaysAtTheTopOfTheVisibleMessages) {
    installTheme("wallpaper", {{"res/bg_chat.png", themedhost::png({200, 40, 160, 255})}});
    start();
    show("chat");
    LSPlatformAdvanceClock(1);
    HostRunUntilIdle();
    UITableView* table = chat()->tableView();
    UIView* backdrop = nullptr;
    for (const Strong<UIView>& v : table->subviews()) {
        if (std::string_view(objc::class_getName(objc::object_getClass(v.get()))) == "MMChatTableBackdropView") backdrop = v.get();
    }
    ASSERT_TRUE(backdrop);
    const CGRect tableFrame = table->convertRectToView(table->bounds(), nullptr);
    // Where on screen the backdrop itself draws: the window with it and
    // without it, compared.
    struct Drawn {
        size_t inside = 0, outside = 0;
    };
    auto drawnByTheBackdrop = [&](const std::string& name) {
        HostRunUntilIdle();
        CGImageRef image = LSRenderLayer(HostKeyWindow()->layer(), 1);
        writeRender(image, name);
        backdrop->setHidden(true);
        CGImageRef bare = LSRenderLayer(HostKeyWindow()->layer(), 1);
        backdrop->setHidden(false);
        const CGRect top = CGRectMake(0, tableFrame.origin.y, tableFrame.size.width, 96);
        Drawn drawn;
        for (size_t y = 0; y < CGImageGetHeight(image); ++y) {
            for (size_t x = 0; x < CGImageGetWidth(image); ++x) {
                const CGPixel a = CGImageGetPixel(image, x, y), b = CGImageGetPixel(bare, x, y);
                if (a.r == b.r && a.g == b.g && a.b == b.b) continue;
                (CGRectContainsPoint(top, CGPointMake(CGFloat(x) + 0.5, CGFloat(y) + 0.5)) ? drawn.inside : drawn.outside)++;
            }
        }
        return drawn;
    };
    // The chat opens on its newest messages, far below the first rows.
    ASSERT_GT(table->contentOffset().y, 400);
    const CGPoint scrolled = CGPointMake(0, table->contentOffset().y - 120);

    table->setContentOffset(scrolled);
    EXPECT_TRUE(CGAffineTransformIsIdentity(backdrop->transform()));
    Drawn plain = drawnByTheBackdrop("chat-backdrop-plain");
    EXPECT_EQ(plain.inside + plain.outside, 0u);

    LSSettings::shared()->setLiquidChatEnabled(YES);
    table->setContentOffset(CGPointMake(0, scrolled.y + 40));
    EXPECT_EQ(backdrop->transform().ty, scrolled.y + 40);
    Drawn glass = drawnByTheBackdrop("chat-backdrop-glass");
    // Between the rows the fade shows over the wallpaper, nowhere else.
    EXPECT_GE(glass.inside, 1000u);
    EXPECT_EQ(glass.outside, 0u);
}

// Back from the background, the visible screen gets its glass bar again:
// the top of the selected tab's stack, and a screen presented over it.
TEST_F(LiquidTest, TheVisibleScreensGlassBarIsRebuiltWhenTheHostComesBack) {
    openChat();
    UIView* container = chatsNav()->view();
    for (NSInteger tag : {kLSLiquidBackdropTag, kLSLiquidAvatarContainerTag}) {
        UIView* v = tagged(container, tag);
        ASSERT_TRUE(v) << tag;
        v->removeFromSuperview();
    }
    UIApplication* app = UIApplication::sharedApplication();
    app->enterBackground();
    HostRunUntilIdle();
    EXPECT_FALSE(tagged(container, kLSLiquidBackdropTag));
    app->enterForeground();
    HostRunUntilIdle();
    EXPECT_TRUE(tagged(container, kLSLiquidBackdropTag));
    EXPECT_TRUE(tagged(container, kLSLiquidAvatarContainerTag));

    // A page presented in a stack of its own over the chat: its bar is the
    // one made glass, with the backdrop of a page that is no chat.
    Strong<UIViewController> page = UIViewController::create<UIViewController>();
    Strong<UINavigationController> sheet = UINavigationController::initWithRootViewController(page);
    chat()->presentViewController(sheet.get(), false, nullptr);
    HostRunUntilIdle();
    app->enterBackground();
    HostRunUntilIdle();
    app->enterForeground();
    HostRunUntilIdle();
    UIView* backdrop = tagged(sheet->view(), kLSLiquidBackdropTag);
    ASSERT_TRUE(backdrop);
    const CGFloat barHeight = sheet->navigationBar()->frame().size.height;
    EXPECT_NEAR(backdrop->frame().size.height, (barHeight + 47) / 0.85, 0.01);
    EXPECT_FALSE(tagged(sheet->view(), kLSLiquidAvatarContainerTag));
}

// A stack outside any window has no top safe area, and a bar not laid out
// yet has no height: the backdrop then takes the status bar's 47 points and
// the bar's usual 44.
TEST_F(LiquidTest, WithoutATopInsetOrABarHeightTheBackdropTakesTheUsualOnes) {
    start();
    Strong<UIViewController> page = UIViewController::create<UIViewController>();
    Strong<UINavigationController> nav = UINavigationController::initWithRootViewController(page);
    nav->view()->setFrame(CGRectMake(0, 0, 393, 852));
    ASSERT_LT(nav->view()->safeAreaInsets().top, 1);
    for (const auto& [height, used] : {std::pair<CGFloat, CGFloat>{0, 44}, {50, 50}}) {
        nav->navigationBar()->setFrame(CGRectMake(0, 0, 393, height));
        LSApplyLiquidNavigationBar(page.get());
        UIView* backdrop = tagged(nav->view(), kLSLiquidBackdropTag);
        ASSERT_TRUE(backdrop) << height;
        EXPECT_NEAR(backdrop->frame().size.height, (used + 47) / 0.85, 0.01) << height;
    }
}
