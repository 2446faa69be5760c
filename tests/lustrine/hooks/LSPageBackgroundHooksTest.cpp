// The page hooks through the running host: the contacts tab and the host's
// table pages get their backgrounds as they appear, lay them once, follow a
// change of appearance; and the host-wide colour hooks keep cleared views
// clear when the host colours them again.

#include "support/ThemedHost.h"
#include "support/HookTestSupport.h"

#include "host/controllers/HostControllers.h"
#include "host/services/HostServices.h"
#include "lustrine/core/LSSettings.h"
#include "lustrine/hooks/loader/LSListBackgrounds.h"
#include "lustrine/hooks/loader/LSPageBackground.h"
#include "lustrine/hooks/loader/LSStartup.h"
#include "platform/uikit/UIImageView.h"
#include "platform/uikit/UINavigationController.h"
#include "platform/uikit/UITabBarController.h"
#include "platform/uikit/UITableViewCell.h"
#include "platform/uikit/UITableViewHeaderFooterView.h"
#include "platform/uikit/UIWindow.h"

#include <gtest/gtest.h>

#include <optional>

/// UIKit chrome that happens to carry the keep-clear mark keeps its colour.
class PBDimmingView : public UIView {
    OBJC_CLASS(PBDimmingView)
public:
    PBDimmingView() = default;
};
OBJC_CLASS_IMPL_NAMED(PBDimmingView, "PBDimmingTestView", UIView) {}

class PBPresentationView : public UIView {
    OBJC_CLASS(PBPresentationView)
public:
    PBPresentationView() = default;
};
OBJC_CLASS_IMPL_NAMED(PBPresentationView, "PBPresentationTestView", UIView) {}

class PBDropShadowView : public UIView {
    OBJC_CLASS(PBDropShadowView)
public:
    PBDropShadowView() = default;
};
OBJC_CLASS_IMPL_NAMED(PBDropShadowView, "PBDropShadowTestView", UIView) {}

namespace {

using themedhost::png;

constexpr CGPixel kLight{220, 180, 40, 255};
constexpr CGPixel kDark{30, 40, 90, 255};
constexpr CGPixel kGlobalLight{200, 200, 255, 255};
constexpr CGPixel kGlobalDark{20, 20, 60, 255};

using hooktest::isClear;
using hooktest::mark;

UIViewController* visiblePage() {
    auto* tabs = objc::as<UITabBarController>(HostKeyWindow()->rootViewController());
    auto* nav = tabs ? objc::as<UINavigationController>(tabs->selectedViewController()) : nullptr;
    return nav ? nav->topViewController() : nullptr;
}

UINavigationController* visibleNavigation() {
    auto* tabs = objc::as<UITabBarController>(HostKeyWindow()->rootViewController());
    return tabs ? objc::as<UINavigationController>(tabs->selectedViewController()) : nullptr;
}

std::optional<CGPixel> shown(UIView* view) {
    auto* still = objc::as<UIImageView>(view);
    if (!still || !still->image()) return std::nullopt;
    return CGImageGetPixel(still->image()->CGImage(), 0, 0);
}

size_t backgroundCount(UIView* root) {
    size_t n = 0;
    for (const Strong<UIView>& s : root->subviews()) {
        if (LSIsGIFView(s.get()) || (objc::as<UIImageView>(s.get()) && s->tag() == 0)) ++n;
    }
    return n;
}

class PageHooksTest : public ThemedHostTest {};

TEST_F(PageHooksTest, TheContactsTabShowsItsBackgroundInLightAndDark) {
    installTheme("contacts", {{"res/bg_contacts.png", png(kLight)}, {"res/bg_contacts_dark.png", png(kDark)}});
    start(HostAppearance::Light);
    show("contacts");
    auto* page = objc::as<MMContactsViewController>(visiblePage());
    ASSERT_NE(page, nullptr);
    UIView* root = page->view();
    auto* background = objc::as<UIImageView>(mark(root, lsBackgroundViewKey));
    ASSERT_NE(background, nullptr);
    EXPECT_EQ(root->subviews().front().get(), background);
    EXPECT_EQ(backgroundCount(root), 1u);
    EXPECT_EQ(shown(background), kLight);
    EXPECT_TRUE(CGRectEqualToRect(background->frame(), root->bounds()));
    EXPECT_TRUE(isClear(root));
    EXPECT_TRUE(isClear(page->tableView()));
    EXPECT_TRUE(mark(page->tableView(), lsTableDoneKey));

    HostSetAppearance(HostAppearance::Dark);
    show("sessions");
    show("contacts");
    EXPECT_EQ(visiblePage(), page);
    EXPECT_EQ(mark(root, lsBackgroundViewKey), background);
    EXPECT_EQ(backgroundCount(root), 1u);
    EXPECT_EQ(shown(background), kDark);
    EXPECT_NE(background->layer()->animationForKey("lsPageBgFade"), nullptr);
    // The host draws its table again for the new appearance; it stays clear.
    EXPECT_TRUE(isClear(page->tableView()));
}

TEST_F(PageHooksTest, AnOpenPageTakesTheOtherVariantWhenTheAppearanceChanges) {
    installTheme("switch", {{"res/bg_contacts.png", png(kLight)}, {"res/bg_contacts_dark.png", png(kDark)}});
    start(HostAppearance::Light);
    show("contacts");
    auto* page = objc::as<MMContactsViewController>(visiblePage());
    ASSERT_NE(page, nullptr);
    auto* background = objc::as<UIImageView>(mark(page->view(), lsBackgroundViewKey));
    ASSERT_NE(background, nullptr);
    ASSERT_EQ(shown(background), kLight);

    // A first trait collection is no switch: nothing is laid again.
    background->setImage(nullptr);
    objc::send<void>(page, SEL_("traitCollectionDidChange:"), static_cast<id>(nullptr));
    EXPECT_EQ(background->image(), nullptr);
    objc::send<void>(page, SEL_("traitCollectionDidChange:"), page->traitCollection());
    EXPECT_EQ(background->image(), nullptr);

    // The page stays on screen while the system turns dark, then light.
    for (auto [appearance, colour] : {std::pair{HostAppearance::Dark, kDark}, std::pair{HostAppearance::Light, kLight}}) {
        HostSetAppearance(appearance);
        HostRunUntilIdle();
        EXPECT_EQ(visiblePage(), page);
        EXPECT_EQ(mark(page->view(), lsBackgroundViewKey), background);
        EXPECT_EQ(backgroundCount(page->view()), 1u);
        EXPECT_EQ(shown(background), colour);
    }
}

TEST_F(PageHooksTest, AContactsThemeWithoutItsImageFallsBackToTheGlobalOne) {
    installTheme("global", {{"res/bg_global.png", png(kGlobalLight)}});
    start();
    show("contacts");
    UIViewController* page = visiblePage();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(shown(objc::as<UIView>(mark(page->view(), lsBackgroundViewKey))), kGlobalLight);
}

TEST_F(PageHooksTest, TheHostsTablePagesTakeTheGlobalImageAndFollowTheAppearance) {
    installTheme("tables", {{"res/bg_global.png", png(kGlobalLight)}, {"res/bg_global_dark.png", png(kGlobalDark)}});
    start();
    show("settings");
    auto* page = objc::as<WCSettingViewController>(visiblePage());
    ASSERT_NE(page, nullptr);
    UITableView* table = page->tableView();
    EXPECT_EQ(table->tag(), kLSTablePageTag);
    UIView* background = table->backgroundView();
    EXPECT_EQ(shown(background), kGlobalLight);
    EXPECT_TRUE(mark(table, lsTableDoneKey));

    // A trait change that is no change of appearance, and a first trait
    // collection, leave the background as it is.
    auto* still = objc::as<UIImageView>(background);
    ASSERT_NE(still, nullptr);
    still->setImage(nullptr);
    page->traitCollectionDidChange(nullptr);
    page->traitCollectionDidChange(page->traitCollection());
    EXPECT_EQ(still->image(), nullptr);

    HostSetAppearance(HostAppearance::Dark);
    EXPECT_EQ(table->backgroundView(), background);
    EXPECT_EQ(shown(background), kGlobalDark);
}

TEST_F(PageHooksTest, AGenericTablePageIsSkinnedOnItsFirstLayoutOnly) {
    installTheme("generic", {{"res/bg_global.png", png(kGlobalLight)}});
    start();
    show("me");
    Strong<WCTableBasedViewController> page = UIViewController::create<WCTableBasedViewController>();
    visibleNavigation()->pushViewController(page.get(), false);
    HostRunUntilIdle();
    UITableView* table = page->tableView();
    // A base page: its table background is laid as it appears, before the
    // first layout would lay it.
    auto* background = objc::as<UIImageView>(table->backgroundView());
    ASSERT_NE(background, nullptr);
    EXPECT_EQ(shown(background), kGlobalLight);
    EXPECT_TRUE(mark(table, lsTableDoneKey));

    background->setImage(nullptr);
    page->view()->setNeedsLayout();
    page->view()->layoutIfNeeded();
    EXPECT_EQ(background->image(), nullptr);
}

TEST_F(PageHooksTest, WithPageBackgroundsOffTheHooksLeaveThePagesAsTheHostDrawsThem) {
    installTheme("off", {{"res/bg_contacts.png", png(kLight)}, {"res/bg_global.png", png(kGlobalLight)}});
    start();
    LSSettings::shared()->setThemePageBgEnabled(NO);
    show("contacts");
    EXPECT_EQ(mark(visiblePage()->view(), lsBackgroundViewKey), nullptr);
    show("settings");
    auto* settings = objc::as<WCSettingViewController>(visiblePage());
    ASSERT_NE(settings, nullptr);
    EXPECT_NE(settings->tableView()->tag(), kLSTablePageTag);
    show("me");
    Strong<WCTableBasedViewController> generic = UIViewController::create<WCTableBasedViewController>();
    visibleNavigation()->pushViewController(generic.get(), false);
    HostRunUntilIdle();
    EXPECT_FALSE(mark(generic->tableView(), lsTableDoneKey));
}

// --- keeping cleared views clear

TEST_F(PageHooksTest, MarkedViewsStayClearWhenColouredLater) {
    installTheme("clear", {{"res/bg_global.png", png(kGlobalLight)}});
    start();
    struct Case {
        const char* name;
        Strong<UIView> view;
        bool mark;
        bool ready;
        bool staysClear;
    };
    const Case cases[] = {
        {"marked view", UIView::make(), true, true, true},
        {"marked label", UIView::make<UILabel>(), true, true, true},
        {"unmarked view", UIView::make(), false, true, false},
        {"marked table cell", UITableViewCell::make(UITableViewCellStyleDefault, "c"), true, true, false},
        {"marked dimming chrome", UIView::make<PBDimmingView>(), true, true, false},
        {"marked view before start-up", UIView::make(), true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.mark) LSClearViewBackground(c.view.get());
        LSSetStartupReady(c.ready);
        c.view->setOpaque(true);
        c.view->setBackgroundColor(UIColor::redColor());
        EXPECT_EQ(isClear(c.view.get()), c.staysClear);
        EXPECT_EQ(c.view->isOpaque(), !c.staysClear);
        // Set on the layer directly, the colour is refused as well.
        c.view->layer()->setBackgroundColor(UIColor::blueColor()->CGColor());
        EXPECT_EQ(CGColorGetAlpha(c.view->layer()->backgroundColor()) == 0, c.staysClear);
        LSSetStartupReady(true);
    }
    // A layer that belongs to no view takes any colour.
    Strong<CALayer> layer = CALayer::layer();
    layer->setBackgroundColor(UIColor::redColor()->CGColor());
    EXPECT_EQ(CGColorGetAlpha(layer->backgroundColor()), 1);
}

TEST_F(PageHooksTest, TheContactsTableStaysClearWhenTheHostColoursItAgain) {
    installTheme("recolour", {{"res/bg_contacts.png", png(kLight)}});
    start();
    show("contacts");
    auto* page = objc::as<MMContactsViewController>(visiblePage());
    ASSERT_NE(page, nullptr);
    UITableView* table = page->tableView();
    ASSERT_TRUE(isClear(table));
    table->setBackgroundColor(HostColor("BG_2"));
    EXPECT_TRUE(isClear(table));
    EXPECT_FALSE(table->isOpaque());
}

TEST_F(PageHooksTest, MarkedViewsRefuseEveryLaterColourWhateverTheSettingsButChromeAndCellsTakeIt) {
    installTheme("refuse", {{"res/bg_global.png", png(kGlobalLight)}});
    start();
    // A host row whose colour no other hook sets (settings-style rows take
    // the theme's cell colour).
    Strong<UITableViewCell> hostCell = UITableViewCell::makeOfClass(MMSeparatorTableViewCell::class_(), UITableViewCellStyleDefault, "r");
    struct Case {
        const char* name;
        Strong<UIView> view;
        bool staysClear;
    };
    const Case cases[] = {
        {"plain view", UIView::make(), true},
        {"host container", UIView::make<MMUIView>(), true},
        {"a host cell's content view", Strong<UIView>(hostCell->contentView()), true},
        {"host cell", Strong<UIView>(hostCell), false},
        {"timeline cell", UITableViewCell::makeOfClass(WCTimeLineCell::class_(), UITableViewCellStyleDefault, "t"), false},
        {"UIKit's presentation holder", objc::as<UIView>(objc::class_createInstance(objc::objc_getClass("UITransitionView"))), false},
        {"presentation chrome", UIView::make<PBPresentationView>(), false},
        {"dimming chrome", UIView::make<PBDimmingView>(), false},
        {"drop shadow chrome", UIView::make<PBDropShadowView>(), false},
    };
    const struct {
        const char* name;
        void (*apply)(LSSettings*);
    } settings[] = {
        {"themed", [](LSSettings*) {}},
        {"page backgrounds off", [](LSSettings* s) { s->setThemePageBgEnabled(NO); }},
        {"Moments backgrounds off", [](LSSettings* s) { s->setThemeMomentsBgEnabled(NO); }},
        {"extension switched off", [](LSSettings* s) { s->setPluginEnabled(NO); }},
    };
    const Strong<UIColor> colours[] = {UIColor::whiteColor(), HostColor("BG_2"), UIColor::colorWithRed(1, 0, 0, 0.5), nullptr};
    for (const auto& setting : settings) {
        setting.apply(LSSettings::shared());
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(setting.name) + ", " + c.name);
            LSClearViewBackground(c.view.get());
            for (const Strong<UIColor>& colour : colours) {
                c.view->setOpaque(true);
                c.view->setBackgroundColor(colour.get());
                if (c.staysClear) {
                    EXPECT_TRUE(isClear(c.view.get()));
                    EXPECT_FALSE(c.view->isOpaque());
                } else {
                    EXPECT_EQ(c.view->backgroundColor(), colour.get());
                }
                // Straight on the layer: refused by the marked view's own
                // layer, never by a layer below it.
                c.view->layer()->setBackgroundColor(UIColor::whiteColor()->CGColor());
                EXPECT_EQ(CGColorGetAlpha(c.view->layer()->backgroundColor()) == 0, c.staysClear);
            }
            Strong<CALayer> sublayer = CALayer::layer();
            c.view->layer()->addSublayer(sublayer.get());
            sublayer->setBackgroundColor(UIColor::whiteColor()->CGColor());
            EXPECT_EQ(CGColorGetAlpha(sublayer->backgroundColor()), 1);
        }
        LSSettings::shared()->setThemePageBgEnabled(YES);
        LSSettings::shared()->setThemeMomentsBgEnabled(YES);
        LSSettings::shared()->setPluginEnabled(YES);
    }
}

TEST_F(PageHooksTest, TheContactsSectionHeadersAreClearedOnlyOnARoundCardOrThemedTable) {
    installTheme("cards", {{"res/bg_contacts.png", png(kLight)}});
    start();
    const struct {
        const char* name;
        BOOL roundCards, contactsRoundCards, pageBackgrounds;
        bool marked, cleared;
    } cases[] = {
        {"round cards, no page background", YES, NO, NO, true, true},
        {"round cards on the contacts page only", NO, YES, NO, true, true},
        {"neither switch, no page background", NO, NO, NO, false, false},
        {"neither switch, the page's background laid", NO, NO, YES, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        LSSettings* settings = LSSettings::shared();
        settings->setRoundCardEnabled(c.roundCards);
        settings->setRoundCardContactsEnabled(c.contactsRoundCards);
        settings->setThemePageBgEnabled(c.pageBackgrounds);
        Strong<MMContactsViewController> page = UIViewController::create<MMContactsViewController>();
        Strong<UINavigationController> navigation = UINavigationController::initWithRootViewController(page.get());
        navigation->view()->setFrame(CGRectMake(0, 0, 393, 852));
        page->view()->setFrame(navigation->view()->bounds());
        page->view()->layoutIfNeeded();
        UITableView* table = page->tableView();
        ASSERT_NE(table, nullptr);
        auto* header = objc::as<UITableViewHeaderFooterView>(table->headerViewForSection(1));
        ASSERT_NE(header, nullptr);
        ASSERT_NE(header->backgroundView(), nullptr);
        // A round-card header clears itself as it lays out; the others wait
        // for the page to appear.
        EXPECT_EQ(header->backgroundView()->backgroundColor()->alphaComponent() == 0, c.marked);
        objc::send<void>(page.get(), SEL_("viewWillAppear:"), BOOL(NO));
        EXPECT_EQ(mark(table, lsRoundCardTableKey) != nullptr, c.marked);
        // The host reloads its table as the page appears.
        header = objc::as<UITableViewHeaderFooterView>(table->headerViewForSection(1));
        ASSERT_NE(header, nullptr);
        EXPECT_EQ(header->backgroundView()->backgroundColor()->alphaComponent() == 0, c.cleared);
    }
}

} // namespace
