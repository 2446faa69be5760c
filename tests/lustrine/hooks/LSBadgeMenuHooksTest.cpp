// The small views in the theme: unread badges (dot and number) and the
// redraws they ask the host for, the long-press and "+" menus, the tips
// buttons, the red-packet message, layout view and cover passes, the
// highlight cells and the white-cell list (white in light, the dark cell
// colour in dark, checked on the rendered picture).

#include "support/ThemedHost.h"

#include "host/chat/ChatControllers.h"
#include "host/chat/WCRedEnvelopesDetailViewController.h"
#include "host/controllers/WCAccountSafetyViewController.h"
#include "host/views/HostMenus.h"
#include "lustrine/core/LSSettings.h"
#include "platform/render/Renderer.h"
#include "platform/uikit/UIButton.h"
#include "platform/uikit/UIImageView.h"
#include "platform/uikit/UILabel.h"
#include "platform/uikit/UINavigationController.h"
#include "platform/uikit/UITabBarController.h"
#include "platform/uikit/UITabBarItem.h"
#include "platform/uikit/UITableViewCell.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <utility>
#include <vector>

/// A badge that notes every redraw it is asked for, then draws as the host's.
class RecordingBadgeView : public MMBadgeView {
    OBJC_CLASS(RecordingBadgeView)
public:
    RecordingBadgeView() = default;
    std::vector<std::pair<CGFloat, bool>> redraws;
};
static void RecordingBadge_setRedDot(RecordingBadgeView* self, SEL cmd, CGFloat diameter, bool stretch) {
    self->redraws.emplace_back(diameter, stretch);
    objc::sendSuper<void>(self, RecordingBadgeView::class_(), cmd, diameter, stretch);
}
OBJC_CLASS_IMPL(RecordingBadgeView, MMBadgeView) {
    objc::class_addMethod(cls, SEL_("setRedDotImageWithDiameter:shouldStretch:"), &RecordingBadge_setRedDot);
}

namespace {

using themedhost::bytesOf;
using themedhost::png;

constexpr CGPixel kDot{20, 200, 90, 255}, kNumber{30, 60, 220, 255}, kTips{240, 200, 30, 255};

int hexOf(UIColor* c, UITraitCollection* traits = nullptr) {
    if (!c) return -1;
    const UIColor::RGBA v = c->resolvedRGBA(traits);
    return (int(v.r * 255 + 0.5) << 16) | (int(v.g * 255 + 0.5) << 8) | int(v.b * 255 + 0.5);
}

UITabBarController* tabs() { return objc::as<UITabBarController>(HostKeyWindow()->rootViewController()); }
UIViewController* topPage() {
    auto* nav = objc::as<UINavigationController>(tabs()->selectedViewController());
    return nav ? nav->topViewController() : nullptr;
}

class SmallViewsTest : public ThemedHostTest {
protected:
    void startWith(const std::string& config, std::vector<themedhost::ThemeFile> files = {},
                   HostAppearance appearance = HostAppearance::Light) {
        // Light and dark pictures: a theme with no dark resource keeps the
        // app light.
        files.push_back({"res/bg_global.png", png({200, 200, 200, 255})});
        files.push_back({"res/bg_global_dark.png", png({20, 20, 20, 255})});
        files.push_back({"theme_config.json", bytesOf(config)});
        installTheme("small", files);
        start(appearance);
    }
    /// A badge in the key window, laid out once as the host shows it.
    static Strong<RecordingBadgeView> badge(CGRect frame) {
        Strong<RecordingBadgeView> b = UIView::make<RecordingBadgeView>(frame);
        HostKeyWindow()->addSubview(b.get());
        return b;
    }
    static void redDot(UIView* b, CGFloat diameter, bool stretch) {
        objc::msg<void(CGFloat, bool)>(b, SEL_("setRedDotImageWithDiameter:shouldStretch:"), diameter, stretch);
    }
    static void layOut(UIView* v) {
        v->setNeedsLayout();
        v->layoutIfNeeded();
    }
    /// The account-safety page: its first cell and that cell's content in
    /// `cellHex`, on the picture too, with the row's text far from it.
    static void expectWhiteCells(int cellHex) {
        show("account-safety");
        auto* page = objc::as<WCAccountSafetyViewController>(topPage());
        ASSERT_NE(page, nullptr);
        page->view()->setNeedsLayout();
        page->view()->layoutIfNeeded();
        HostRunUntilIdle();
        Strong<NSArray> cells = page->tableView()->visibleCells();
        ASSERT_GT(cells->count(), 0u);
        auto* cell = objc::as<MMHighlightTableViewCell>(cells->objectAtIndex(0));
        ASSERT_NE(cell, nullptr);
        // The cell itself may take the extension's own dark cell colour from
        // the cell passes; what shows behind the text is its content view.
        if (cellHex == 0xFFFFFF) EXPECT_EQ(hexOf(cell->backgroundColor()), cellHex);
        else EXPECT_LT(cell->backgroundColor()->resolvedRGBA().r, 0.3);
        EXPECT_EQ(hexOf(cell->contentView()->backgroundColor()), cellHex);
        const CGImageRef shot = LSRenderLayer(HostKeyWindow()->layer(), 1);
        UILabel* text = cell->rowLabel()->label();
        const CGRect r = text->superview()->convertRectToView(text->frame(), HostKeyWindow());
        const CGPixel ground = CGImageGetPixel(shot, size_t(r.origin.x + r.size.width - 4), size_t(r.origin.y + 2));
        EXPECT_NEAR(ground.r, (cellHex >> 16) & 0xFF, 3);
        EXPECT_NEAR(ground.b, cellHex & 0xFF, 3);
        int contrast = 0;
        for (size_t y = size_t(r.origin.y); y < size_t(r.origin.y + r.size.height); ++y) {
            for (size_t x = size_t(r.origin.x); x < size_t(r.origin.x + 70); ++x) {
                const CGPixel p = CGImageGetPixel(shot, x, y);
                contrast = std::max(contrast, std::abs(int(p.r) + int(p.g) + int(p.b) - int(ground.r) - int(ground.g) - int(ground.b)));
            }
        }
        EXPECT_GT(contrast, 300) << "the row's text cannot be read on its cell";
    }
};

} // namespace

// --- badges

TEST_F(SmallViewsTest, DotBadgesUpToFifteenPointsTakeTheThemeFillOnce) {
    startWith(R"({"badge_dot_color": "#14C85A", "badge_color": "#1E3CDC"})");
    struct Case {
        CGFloat side;
        bool themed;
    };
    for (const Case& c : {Case{10, true}, Case{15, true}, Case{16, false}}) {
        SCOPED_TRACE(c.side);
        Strong<RecordingBadgeView> b = badge(CGRectMake(0, 0, c.side, c.side));
        b->redraws.clear();
        layOut(b.get());
        EXPECT_EQ(hexOf(b->bgColor()) == 0x14C85A, c.themed);
        if (c.themed) {
            ASSERT_EQ(b->redraws.size(), 1u);
            EXPECT_EQ(b->redraws[0], std::make_pair(c.side, false));
            // The dot is drawn in the theme's fill.
            const CGPixel mid = CGImageGetPixel(b->imageView()->image()->CGImage(), 1, size_t(c.side * 1.5));
            EXPECT_NEAR(mid.g, kDot.g, 3);
            // A dot already in the theme's fill is not drawn again.
            layOut(b.get());
            EXPECT_EQ(b->redraws.size(), 1u);
        } else {
            EXPECT_TRUE(b->redraws.empty());
        }
        b->removeFromSuperview();
    }
}

TEST_F(SmallViewsTest, TheDotFallsBackToTheBadgeColourAndNumberBadgesRedrawStretched) {
    startWith(R"({"badge_color": "#1E3CDC", "badge_text_color": "#FFEE00"})");
    Strong<RecordingBadgeView> dot = badge(CGRectMake(0, 0, 10, 10));
    layOut(dot.get());
    EXPECT_EQ(hexOf(dot->bgColor()), 0x1E3CDC);

    Strong<RecordingBadgeView> number = badge(CGRectMake(0, 0, 18, 18));
    number->redraws.clear();
    number->setBadgeValue("12");
    // The host draws its shape, then the hook again in the theme's fill at
    // the badge's width, stretched.
    ASSERT_EQ(number->redraws.size(), 2u);
    EXPECT_EQ(number->redraws[1], std::make_pair(number->frame().size.width, true));
    EXPECT_EQ(hexOf(number->bgColor()), 0x1E3CDC);
    EXPECT_EQ(hexOf(number->badgeLabel()->textColor()), 0xFFEE00);
    // A number badge is no dot: its layout leaves it alone.
    number->redraws.clear();
    layOut(number.get());
    EXPECT_TRUE(number->redraws.empty());
}

TEST_F(SmallViewsTest, TheThemesBadgePicturesReplaceTheHostsDrawing) {
    startWith(R"({"badge_text_color": "#FFEE00"})", {{"res/badge_dot.png", png(kDot, 6, 6)}, {"res/badge_num.png", png(kNumber, 12, 6)}});
    Strong<RecordingBadgeView> dot = badge(CGRectMake(0, 0, 15, 15));
    // A diameter of exactly 15 without stretch is the theme's dot, and the
    // host draws nothing; a stretched one is the host's.
    redDot(dot.get(), 15, false);
    ASSERT_NE(dot->imageView()->image(), nullptr);
    EXPECT_EQ(CGImageGetPixel(dot->imageView()->image()->CGImage(), 0, 0), kDot);
    EXPECT_EQ(dot->imageView()->image()->renderingMode(), UIImageRenderingModeAlwaysOriginal);
    EXPECT_EQ(dot->diameter(), 0);
    redDot(dot.get(), 15, true);
    EXPECT_EQ(dot->diameter(), 15);

    Strong<RecordingBadgeView> number = badge(CGRectMake(0, 0, 18, 18));
    number->setBadgeValue("3");
    EXPECT_EQ(CGImageGetPixel(number->imageView()->image()->CGImage(), 0, 0), kNumber);
    EXPECT_EQ(number->contentMode(), UIViewContentModeScaleAspectFit);
    EXPECT_EQ(hexOf(number->badgeLabel()->textColor()), 0xFFEE00);
}

TEST_F(SmallViewsTest, TheTabBarsBadgesShowTheThemeColoursOnScreen) {
    startWith(R"({"badge_dot_color": "#14C85A", "badge_color": "#1E3CDC"})");
    show("contacts");
    show("sessions");
    UITabBar* bar = tabs()->tabBar();
    // A new count on the chats item draws its number badge again.
    objc::as<UITabBarItem>(bar->items()->objectAtIndex(0))->setBadgeValue("3");
    bar->setNeedsLayout();
    bar->layoutIfNeeded();
    HostRunUntilIdle();
    auto* hostBar = objc::as<MMTabBar>(bar);
    ASSERT_NE(hostBar, nullptr);
    // The dot, laid out before the extension started, at its next pass.
    layOut(hostBar->itemView(2)->badgeView());
    HostRunUntilIdle();
    const CGImageRef shot = LSRenderLayer(HostKeyWindow()->layer(), 1);
    // The chats item's number and the Discover item's dot.
    for (const auto& [index, expected] : {std::pair{0u, CGPixel{30, 60, 220, 255}}, std::pair{2u, kDot}}) {
        SCOPED_TRACE(index);
        MMBadgeView* b = hostBar->itemView(index)->badgeView();
        ASSERT_FALSE(b->isHidden());
        const CGRect r = b->superview()->convertRectToView(b->frame(), HostKeyWindow());
        const CGPixel p = CGImageGetPixel(shot, size_t(r.origin.x + 3), size_t(r.origin.y + r.size.height / 2));
        EXPECT_NEAR(p.r, expected.r, 4);
        EXPECT_NEAR(p.g, expected.g, 4);
        EXPECT_NEAR(p.b, expected.b, 4);
    }
}

// --- menus and tips

TEST_F(SmallViewsTest, MenuItemsTakeTheThemesTextColours) {
    startWith(R"({"menu_text_color": "#F0E0A0", "plus_menu_text_color": "#2060C0", "plus_menu_text_color_dark": "#A0C0FF"})");
    Strong<MMMenuItemView> item = UIView::make<MMMenuItemView>(CGRectMake(0, 0, 56, 64));
    Strong<NSString> copyTitle = HostStr("复制");
    objc::send<void>(item.get(), SEL_("updateWithItem:"), copyTitle.get());
    EXPECT_EQ(hexOf(item->textLabel()->textColor()), 0xF0E0A0);

    show("plus-menu");
    auto* menu = objc::as<MMPlusMenuView>(HostVisibleMenu(topPage()));
    ASSERT_NE(menu, nullptr);
    ASSERT_EQ(menu->itemButtons().size(), 4u);
    for (const auto& button : menu->itemButtons()) {
        EXPECT_EQ(hexOf(button->titleColorForState(UIControlStateNormal)), 0x2060C0);
        EXPECT_EQ(hexOf(button->titleColorForState(UIControlStateHighlighted)), 0x2060C0);
    }
    // On screen, after the host's next layout pass: the first title is drawn
    // in the theme's colour on the menu's white panel.
    UIButton* first = menu->itemButtons()[0].get();
    first->setNeedsLayout();
    HostRunUntilIdle();
    const CGImageRef shot = LSRenderLayer(HostKeyWindow()->layer(), 1);
    const CGRect title = first->titleLabel()->superview()->convertRectToView(first->titleLabel()->frame(), HostKeyWindow());
    size_t inked = 0;
    for (size_t y = size_t(title.origin.y); y < size_t(title.origin.y + title.size.height); ++y) {
        for (size_t x = size_t(title.origin.x); x < size_t(title.origin.x + 64); ++x) {
            const CGPixel p = CGImageGetPixel(shot, x, y);
            inked += p.b > 150 && p.r < 120;
        }
    }
    EXPECT_GT(inked, 10u);
}

TEST_F(SmallViewsTest, TheLongPressMenuScreenShowsItsItemsInTheMenuColour) {
    startWith(R"({"menu_text_color": "#F0E0A0"})");
    show("chat-menu");
    auto* chat = objc::as<WCChatContentViewController>(topPage());
    auto* menu = objc::as<MMMenuView>(HostVisibleMenu(chat));
    ASSERT_NE(menu, nullptr);
    ASSERT_FALSE(menu->itemViews().empty());
    for (const auto& item : menu->itemViews()) EXPECT_EQ(hexOf(item->textLabel()->textColor()), 0xF0E0A0);
}

TEST_F(SmallViewsTest, TipsButtonsTakeTheThemesTipsPictureForBothStates) {
    startWith("{}", {{"res/tips_bg.png", png(kTips, 8, 8)}});
    show("red-packet-detail");
    auto* page = objc::as<WCRedEnvelopesDetailViewController>(topPage());
    ASSERT_NE(page, nullptr);
    ASSERT_EQ(page->tipsView()->buttons().size(), 2u);
    for (const auto& button : page->tipsView()->buttons()) {
        for (const UIControlState state : {UIControlStateNormal, UIControlStateHighlighted}) {
            UIImage* image = button->backgroundImageForState(state);
            ASSERT_NE(image, nullptr);
            EXPECT_EQ(CGImageGetPixel(image->CGImage(), 0, 0), kTips);
        }
    }
}

// --- red packets

TEST_F(SmallViewsTest, RedPacketLabelsTakeTheRedPacketTextColour) {
    startWith(R"({"hongbao_text_color": "#FFE9A0", "hongbao_text_color_dark": "#C0A0FF"})");
    show("chat");
    // The chat's red-packet message, after the host set its texts.
    auto* chat = objc::as<WCChatContentViewController>(topPage());
    WCRedEnvelopesMessageView* message = nullptr;
    Strong<NSArray> cells = chat->tableView()->visibleCells();
    for (NSObject* o : *cells) {
        auto* cell = objc::as<WCMessageTableViewCell>(o);
        if (auto* m = cell ? objc::as<WCRedEnvelopesMessageView>(cell->contentBlock()) : nullptr) message = m;
    }
    ASSERT_NE(message, nullptr);
    EXPECT_EQ(hexOf(message->titleLabel()->textColor()), 0xFFE9A0);
    EXPECT_EQ(hexOf(message->descLabel()->textColor()), 0xFFE9A0);

    // The opened packet's head, every label of its sections, on screen.
    show("red-packet-detail");
    auto* page = objc::as<WCRedEnvelopesDetailViewController>(topPage());
    ASSERT_NE(page, nullptr);
    WCRedEnvelopesLayoutView* head = page->layoutView();
    for (UILabel* l : {head->titleLabel(), head->subtitleLabel(), head->amountLabel()}) EXPECT_EQ(hexOf(l->textColor()), 0xFFE9A0);
    const CGImageRef shot = LSRenderLayer(HostKeyWindow()->layer(), 1);
    const CGRect amount = head->topView()->convertRectToView(head->amountLabel()->frame(), HostKeyWindow());
    size_t inked = 0;
    for (size_t y = size_t(amount.origin.y); y < size_t(amount.origin.y + amount.size.height); ++y) {
        for (size_t x = size_t(amount.origin.x); x < size_t(amount.origin.x + amount.size.width); ++x) {
            const CGPixel p = CGImageGetPixel(shot, x, y);
            inked += p.r > 240 && p.g > 215 && p.b > 140 && p.b < 190;
        }
    }
    EXPECT_GT(inked, 20u);
}

TEST_F(SmallViewsTest, TheCoverIsSkinnedAtOnceAndAgainAtHalfASecondAndASecond) {
    startWith(R"({"hb_sender_name_color": "#11AA22"})", {{"res/hb_cover.png", png({200, 30, 40, 255}, 10, 16)}});
    show("red-packet");
    auto* chat = objc::as<WCChatContentViewController>(topPage());
    WCRedEnvelopesCoverView* cover = chat->redEnvelopeCover();
    ASSERT_NE(cover, nullptr);
    UILabel* sender = cover->senderLabel();
    EXPECT_EQ(hexOf(sender->textColor()), 0x11AA22);
    // Each later pass colours the label again; between passes the host's
    // colour stays. After the third pass nothing comes back.
    struct Step {
        double advance;
        bool recoloured;
    };
    for (const Step& s : {Step{0.45, false}, Step{0.1, true}, Step{0.4, false}, Step{0.1, true}, Step{2.0, false}}) {
        sender->setTextColor(UIColor::blackColor());
        LSPlatformAdvanceClock(s.advance);
        HostRunUntilIdle();
        EXPECT_EQ(hexOf(sender->textColor()) == 0x11AA22, s.recoloured) << s.advance;
    }
}

// --- highlight cells and the white-cell list

TEST_F(SmallViewsTest, HighlightCellsShowNoHighlightWhileThemedAndClearTheirRowLabelEdge) {
    startWith("{}");
    show("account-safety");
    auto* page = objc::as<WCAccountSafetyViewController>(topPage());
    ASSERT_NE(page, nullptr);
    Strong<NSArray> cells = page->tableView()->visibleCells();
    ASSERT_GT(cells->count(), 0u);
    auto* cell = objc::as<MMHighlightTableViewCell>(cells->objectAtIndex(0));
    ASSERT_NE(cell, nullptr);
    layOut(cell);
    EXPECT_EQ(cell->rowLabel()->edgeLabel()->textColor()->alphaComponent(), 0);
    // The row's own text, one level further down, keeps its colour.
    EXPECT_GT(cell->rowLabel()->label()->textColor()->alphaComponent(), 0);
    cell->setHighlighted(true);
    cell->setHighlighted(true, true);
    EXPECT_FALSE(cell->isHighlighted());
    // Switched off, the host's highlight works again.
    LSSettings::shared()->setPluginEnabled(NO);
    cell->setHighlighted(true);
    EXPECT_TRUE(cell->isHighlighted());
}

TEST_F(SmallViewsTest, TheWhiteCellListIsWhiteInTheLightAppearance) {
    startWith(R"({"cell_bg_color_dark": "#222848"})");
    expectWhiteCells(0xFFFFFF);
}

// The host's labels are light in the dark appearance: white cells would
// hide them, so the cells take the theme's dark cell colour.
TEST_F(SmallViewsTest, TheWhiteCellListTakesTheDarkCellColourInTheDarkAppearance) {
    startWith(R"({"cell_bg_color_dark": "#222848"})", {}, HostAppearance::Dark);
    expectWhiteCells(0x222848);
}

TEST_F(SmallViewsTest, TheWhiteCellListFallsBackToADarkGreyWithoutADarkCellColour) {
    startWith("{}", {}, HostAppearance::Dark);
    expectWhiteCells(0x262626);
}

// --- tab bar items

namespace {

constexpr CGPixel kTabColours[4] = {{200, 40, 40, 255}, {40, 200, 40, 255}, {40, 40, 200, 255}, {200, 200, 40, 255}};
constexpr CGPixel kTabOnColours[4] = {{120, 10, 10, 255}, {10, 120, 10, 255}, {10, 10, 120, 255}, {120, 120, 10, 255}};

std::vector<themedhost::ThemeFile> tabIcons() {
    const char* names[4] = {"tab_wechat", "tab_contacts", "tab_discover", "tab_me"};
    std::vector<themedhost::ThemeFile> files;
    for (size_t i = 0; i < 4; ++i) {
        files.push_back({std::string("res/") + names[i] + ".png", png(kTabColours[i], 8, 8)});
        files.push_back({std::string("res/") + names[i] + "_on.png", png(kTabOnColours[i], 8, 8)});
    }
    return files;
}

MMTabBarItemView* tabItem(size_t index) { return objc::as<MMTabBar>(tabs()->tabBar())->itemView(index); }

CGPixel firstPixel(UIImageView* view) { return CGImageGetPixel(view->image()->CGImage(), 0, 0); }

} // namespace

TEST_F(SmallViewsTest, TabItemsShowTheThemeIconOfTheirPlaceTintedAfterASelectionAndOriginalAfterALayout) {
    startWith(R"({"tabbar_sel_color": "#FF00AA", "tabbar_nor_color": "#777777"})", tabIcons());
    show("contacts");
    show("sessions");
    for (size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        MMTabBarItemView* item = tabItem(i);
        layOut(item);
        ASSERT_NE(item->imageView()->image(), nullptr);
        EXPECT_EQ(firstPixel(item->imageView()), i == 0 ? kTabOnColours[0] : kTabColours[i]);
        EXPECT_EQ(item->imageView()->image()->renderingMode(), UIImageRenderingModeAlwaysOriginal);
    }
    // A selection draws the icon as a template in the state's colour, with
    // the title in it too.
    MMTabBarItemView* contacts = tabItem(1);
    contacts->setSelected(true);
    EXPECT_EQ(firstPixel(contacts->imageView()), kTabOnColours[1]);
    EXPECT_EQ(contacts->imageView()->image()->renderingMode(), UIImageRenderingModeAlwaysTemplate);
    EXPECT_EQ(hexOf(contacts->imageView()->tintColor()), 0xFF00AA);
    EXPECT_EQ(hexOf(contacts->textLabel()->textColor()), 0xFF00AA);
    contacts->setSelected(false);
    EXPECT_EQ(hexOf(contacts->textLabel()->textColor()), 0x777777);
    // On screen, after the bar's next layout: the chats icon in its own colours.
    show("sessions");
    layOut(tabItem(0));
    const CGImageRef shot = LSRenderLayer(HostKeyWindow()->layer(), 1);
    UIImageView* icon = tabItem(0)->imageView();
    const CGRect r = icon->superview()->convertRectToView(icon->frame(), HostKeyWindow());
    const CGPixel p = CGImageGetPixel(shot, size_t(r.origin.x + r.size.width / 2), size_t(r.origin.y + r.size.height / 2));
    EXPECT_NEAR(p.r, kTabOnColours[0].r, 3);
    EXPECT_NEAR(p.g, kTabOnColours[0].g, 3);
}

namespace {

struct TabGeometryCase {
    const char* name;
    const char* config;
    CGFloat side;     // expected icon side
    CGFloat centreY;  // expected centre, the host's at 20
};

class TabGeometryTest : public SmallViewsTest, public ::testing::WithParamInterface<TabGeometryCase> {};

} // namespace

TEST_P(TabGeometryTest, TheIconTakesTheThemesSizeAndOffsetOnceHoweverOftenItIsLaidOut) {
    const TabGeometryCase& c = GetParam();
    startWith(c.config, tabIcons());
    show("sessions");
    for (size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        MMTabBarItemView* item = tabItem(i);
        // Two passes in a row leave the icon where one pass put it.
        for (int pass = 0; pass < 2; ++pass) {
            layOut(item);
            const CGRect b = item->imageView()->bounds();
            EXPECT_EQ(b.size.width, c.side);
            EXPECT_EQ(b.size.height, c.side);
            EXPECT_DOUBLE_EQ(item->imageView()->center().x, item->bounds().size.width / 2);
            EXPECT_DOUBLE_EQ(item->imageView()->center().y, c.centreY);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TabGeometryTest,
    ::testing::Values(TabGeometryCase{"SizeAndShiftDown", R"({"tabbar_size": "22", "tabbar_top_enabled": true, "tabbar_top": 3})", 22, 23},
                      TabGeometryCase{"ShiftUp", R"({"tabbar_top_enabled": true, "tabbar_top": -4})", 28, 16},
                      TabGeometryCase{"ShiftOff", R"({"tabbar_top_enabled": false, "tabbar_top": 9})", 28, 20},
                      TabGeometryCase{"SizeZero", R"({"tabbar_size": "0"})", 28, 20},
                      TabGeometryCase{"SizeEmpty", R"({"tabbar_size": ""})", 28, 20}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SmallViewsTest, AFifthItemGetsNoThemeIconButTheSizeAndHiddenTitle) {
    startWith(R"({"tabbar_size": "20", "tabbar_hide_title": true})", tabIcons());
    Strong<UIView> bar = UIView::make(CGRectMake(0, 0, 400, 50));
    HostKeyWindow()->addSubview(bar.get());
    // Added out of order: the place on screen counts, not the order of the subviews.
    std::vector<Strong<MMTabBarItemView>> items;
    for (const int slot : {4, 1, 3, 0, 2}) {
        Strong<MMTabBarItemView> item = UIView::make<MMTabBarItemView>(CGRectMake(80 * slot, 0, 80, 50));
        bar->addSubview(item.get());
        items.push_back(item);
    }
    for (size_t k = 0; k < items.size(); ++k) {
        const int slot = std::array{4, 1, 3, 0, 2}[k];
        SCOPED_TRACE(slot);
        MMTabBarItemView* item = items[k].get();
        layOut(item);
        if (slot < 4) {
            ASSERT_NE(item->imageView()->image(), nullptr);
            EXPECT_EQ(firstPixel(item->imageView()), kTabColours[slot]);
        } else {
            EXPECT_EQ(item->imageView()->image(), nullptr);
        }
        EXPECT_EQ(item->imageView()->bounds().size.width, 20);
        EXPECT_TRUE(item->textLabel()->isHidden());
    }
    bar->removeFromSuperview();
}

TEST_F(SmallViewsTest, WithTheTabBarThemeOffTheItemHooksLeaveTheIconsButTheSizeHolds) {
    startWith(R"({"tabbar_size": "24", "tabbar_sel_color": "#FF00AA"})", tabIcons());
    LSSettings::shared()->setThemeTabBarEnabled(NO);
    show("contacts");
    show("sessions");
    MMTabBarItemView* item = tabItem(1);
    // A selection keeps the host's look: no template, no theme colour.
    item->setSelected(true);
    ASSERT_NE(item->imageView()->image(), nullptr);
    EXPECT_NE(item->imageView()->image()->renderingMode(), UIImageRenderingModeAlwaysTemplate);
    EXPECT_NE(hexOf(item->textLabel()->textColor()), 0xFF00AA);
    layOut(item);
    EXPECT_EQ(item->imageView()->bounds().size.width, 24);
}
