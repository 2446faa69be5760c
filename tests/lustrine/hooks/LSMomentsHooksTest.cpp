// The Moments timeline over the theme's Moments background: the table's
// background image view is made once and reused with the picture swapped,
// the table is found only four levels down, the timeline's strip, blurred
// bar and cells stay clear (cells B and C only in a themed table), and the
// white-card page's near-white backdrops give way by their colour, opacity,
// height and exact class. Rendered, Moments shows the picture behind its
// cells and strip after the host has laid it out again, light and dark.

#include "support/HookTestSupport.h"
#include "support/HostRender.h"

#include "host/controllers/HostControllers.h"
#include "host/views/HostCells.h"
#include "lustrine/core/LSHelpers.h"
#include "lustrine/core/LSSettings.h"
#include "lustrine/core/LSThemeResourceStore.h"
#include "lustrine/hooks/loader/LSListBackgrounds.h"
#include "lustrine/hooks/loader/LSPageBackground.h"
#include "platform/uikit/UIImageView.h"
#include "platform/uikit/UILabel.h"
#include "platform/uikit/UITraitCollection.h"
#include "platform/uikit/UIVisualEffectView.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using hooktest::componentsOf;
using hooktest::isClear;
using hooktest::mark;
using hostrender::near;
using themedhost::png;
using themedhost::ThemeFile;

CGPixel shown(UIView* view) {
    auto* still = objc::as<UIImageView>(view);
    return still && still->image() ? CGImageGetPixel(still->image()->CGImage(), 0, 0) : CGPixel{};
}

UITableView* tableOf(UIViewController* page) { return LSFindFirstTableWalk(page->view(), 0); }

class MomentsHooksTest : public MomentsThemeTest {
protected:
    void startWith(const std::vector<ThemeFile>& files, HostAppearance appearance = HostAppearance::Light) {
        installTheme("moments", files);
        start(appearance);
        // What an earlier test's theme left in the store is not this one's.
        LSThemeResourceStore::shared()->reloadActiveTheme();
        LSClearImageCache();
    }
    /// A timeline built and laid out off screen, before any appearance.
    static Strong<UIViewController> timeline() {
        Strong<UIViewController> page = UIViewController::createOfClass(WCTimeLineViewController::class_());
        page->view()->setFrame(CGRectMake(0, 0, 393, 852));
        return page;
    }
    static void apply(UIViewController* page) { objc::send<void>(page, SEL_("lsApplyMomentsBackground")); }
    /// The page laid out again with the timeline's cover, which paints its
    /// strip anew.
    static CGImageRef renderAfterNextLayout(const std::string& name) {
        hostrender::NextLayout also;
        also.alsoMark = [](UIViewController* page) {
            if (UITableView* table = tableOf(page); table && table->tableHeaderView()) table->tableHeaderView()->setNeedsLayout();
        };
        return MomentsThemeTest::renderAfterNextLayout(name, also);
    }
};

TEST_F(MomentsHooksTest, TheBackgroundViewIsMadeOnceAndThenOnlyTakesTheOtherPicture) {
    startWith(kMomentsTheme);
    Strong<UIViewController> page = timeline();
    UITableView* table = tableOf(page.get());
    ASSERT_NE(table, nullptr);
    // The host's own background view, tagged otherwise, gives way.
    Strong<UIView> hosts = UIView::make(CGRectZero);
    hosts->setTag(7);
    hosts->setBackgroundColor(UIColor::whiteColor());
    table->setBackgroundView(hosts.get());

    apply(page.get());
    auto* made = objc::as<UIImageView>(table->backgroundView());
    ASSERT_NE(made, nullptr);
    EXPECT_NE(static_cast<UIView*>(made), hosts.get());
    EXPECT_EQ(made->tag(), kLSPageImageTag);
    EXPECT_EQ(shown(made), kMoments);
    EXPECT_EQ(made->frame(), page->view()->bounds());
    EXPECT_EQ(made->contentMode(), UIViewContentModeScaleAspectFill);
    EXPECT_TRUE(made->clipsToBounds());
    EXPECT_EQ(made->autoresizingMask(), UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
    EXPECT_TRUE(isClear(table));
    EXPECT_FALSE(table->isOpaque());
    const hooktest::RGBA separator = componentsOf(table->separatorColor());
    EXPECT_DOUBLE_EQ(separator.r, 0.5);
    EXPECT_DOUBLE_EQ(separator.a, 0.2);
    EXPECT_TRUE(mark(table, lsTableDoneKey));
    EXPECT_TRUE(mark(table, lsMomentsTableKey));
    EXPECT_EQ(componentsOf(page->view()->backgroundColor()).a, 0);
    ASSERT_GT(table->visibleCells()->count(), 0u);
    for (NSUInteger i = 0; i < table->visibleCells()->count(); ++i) {
        auto* cell = objc::as<UITableViewCell>(table->visibleCells()->objectAtIndex(i));
        EXPECT_TRUE(isClear(cell) && isClear(cell->contentView())) << i;
        EXPECT_FALSE(cell->isOpaque());
        EXPECT_TRUE(LSIsInsideMomentsTable(cell));
    }

    // Every later pass, a layout among them, reuses it.
    page->view()->setNeedsLayout();
    page->view()->layoutIfNeeded();
    apply(page.get());
    EXPECT_EQ(table->backgroundView(), static_cast<UIView*>(made));
    EXPECT_EQ(shown(made), kMoments);

    // A change of appearance empties the cache and swaps only the picture;
    // without a change of style, or with no earlier traits, nothing moves.
    objc::send<void>(page.get(), SEL_("traitCollectionDidChange:"), static_cast<id>(nullptr));
    EXPECT_EQ(shown(made), kMoments);
    HostSetAppearance(HostAppearance::Dark);
    Strong<UITraitCollection> light = UITraitCollection::traitCollectionWithUserInterfaceStyle(UIUserInterfaceStyleLight);
    objc::send<void>(page.get(), SEL_("traitCollectionDidChange:"), static_cast<id>(light.get()));
    EXPECT_EQ(table->backgroundView(), static_cast<UIView*>(made));
    EXPECT_EQ(shown(made), kMomentsDark);
}

TEST_F(MomentsHooksTest, ThePictureIsMomentsElseGlobalElseTheTimelineStaysAsTheHostDrewIt) {
    const struct {
        const char* name;
        std::vector<ThemeFile> files;
        bool made;
        CGPixel picture;
    } cases[] = {
        {"Moments picture", kMomentsTheme, true, kMoments},
        {"global only", {{"res/bg_global.png", png(kGlobal)}}, true, kGlobal},
        {"neither", {{"res/bar_nav.png", png(kGlobal)}}, false, {}},
    };
    bool started = false;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        installTheme(std::string("pick") + std::to_string(&c - cases), c.files);
        if (started) LSThemeResourceStore::shared()->reloadActiveTheme();
        else start();
        started = true;
        LSClearImageCache();
        Strong<UIViewController> page = timeline();
        UITableView* table = tableOf(page.get());
        apply(page.get());
        UIView* background = table->backgroundView();
        EXPECT_EQ(background && background->tag() == kLSPageImageTag, c.made);
        if (c.made) {
            EXPECT_EQ(shown(background), c.picture);
        } else {
            EXPECT_FALSE(mark(table, lsMomentsTableKey));
        }
    }
}

TEST_F(MomentsHooksTest, TheTableIsFoundFourLevelsBelowTheRootAndItsHolderIsCleared) {
    startWith(kMomentsTheme);
    for (int levels : {1, 4, 5}) {
        SCOPED_TRACE(levels);
        Strong<UIViewController> page = timeline();
        UITableView* table = tableOf(page.get());
        Strong<UITableView> held(table);
        // The table moved under `levels` plain views that paint white.
        UIView* parent = page->view();
        for (int i = 0; i < levels; ++i) {
            Strong<UIView> holder = UIView::make(CGRectMake(0, 0, 393, 852));
            holder->setBackgroundColor(UIColor::whiteColor());
            parent->addSubview(holder.get());
            parent = holder.get();
        }
        table->removeFromSuperview();
        parent->addSubview(table);
        apply(page.get());
        const bool found = levels <= 4;
        EXPECT_EQ(mark(table, lsMomentsTableKey) != nullptr, found);
        EXPECT_EQ(isClear(parent), found) << "the table's own holder";
        if (found) {
            EXPECT_TRUE(isClear(table));
        }
    }
}

TEST_F(MomentsHooksTest, TheStripTheBlurAndTheCellsStayClearWhileMomentsBackgroundsAreOn) {
    startWith(kMomentsTheme);
    Strong<UIViewController> page = timeline();
    UITableView* table = tableOf(page.get());
    apply(page.get());
    Strong<UITableView> plain = UIView::make<UITableView>(CGRectMake(0, 0, 393, 400));

    for (bool on : {true, false}) {
        SCOPED_TRACE(on ? "Moments backgrounds on" : "off");
        LSSettings::shared()->setThemeMomentsBgEnabled(on);

        // The strip whose colour the host forces.
        Strong<UIView> strip = UIView::make<WCTimeLineColorBarView>(CGRectMake(0, 0, 393, 40));
        strip->setBackgroundColor(UIColor::redColor());
        EXPECT_EQ(componentsOf(strip->backgroundColor()).a, on ? 0 : 1);

        // The blurred bar: its blur hidden, its other children left.
        Strong<WCTimeLineEffectContainerView> bar = UIView::make<WCTimeLineEffectContainerView>(CGRectMake(0, 0, 393, 91));
        Strong<UIView> other = UIView::make(CGRectMake(0, 0, 10, 10));
        bar->addSubview(other.get());
        bar->setBackgroundColor(UIColor::redColor());
        bar->layoutIfNeeded();
        EXPECT_EQ(bar->effectView()->isHidden(), on);
        EXPECT_FALSE(other->isHidden());
        EXPECT_EQ(isClear(bar.get()), on);

        // Cell A: itself and its children other than labels and pictures.
        Strong<UITableViewCell> media = UITableViewCell::makeOfClass(WCTimeLineMediaCell::class_(), UITableViewCellStyleDefault, "m");
        media->setFrame(CGRectMake(0, 0, 393, 184));
        Strong<UILabel> label = UIView::make<UILabel>(CGRectMake(0, 0, 50, 20));
        Strong<UIImageView> picture = UIView::make<UIImageView>(CGRectMake(0, 0, 50, 50));
        for (UIView* v : {static_cast<UIView*>(label.get()), static_cast<UIView*>(picture.get())}) {
            v->setBackgroundColor(UIColor::redColor());
            media->addSubview(v);
        }
        media->setNeedsLayout();
        media->layoutIfNeeded();
        EXPECT_EQ(isClear(media.get()), on);
        EXPECT_EQ(isClear(media->contentView()), on);
        EXPECT_FALSE(isClear(label.get()));
        EXPECT_FALSE(isClear(picture.get()));

        // Cells B and C: only inside a table a page background made clear.
        for (Class cls : {WCTimeLineCommentCell::class_(), WCTimeLineLikeCell::class_()}) {
            for (UITableView* host : {table, plain.get()}) {
                SCOPED_TRACE(host == table ? "in the timeline" : "in an unthemed list");
                Strong<UITableViewCell> cell = UITableViewCell::makeOfClass(cls, UITableViewCellStyleDefault, "c");
                cell->setFrame(CGRectMake(0, 0, 393, 26));
                host->addSubview(cell.get());
                const bool clears = on && host == table;
                cell->setBackgroundColor(UIColor::redColor());
                EXPECT_EQ(componentsOf(cell->backgroundColor()).a, clears ? 0 : 1);
                cell->layer()->setBackgroundColor(UIColor::redColor()->CGColor());
                cell->setNeedsLayout();
                cell->layoutIfNeeded();
                EXPECT_EQ(isClear(cell.get()), clears);
                cell->removeFromSuperview();
            }
        }

        // The background pass itself waits for the switch too.
        Strong<UIViewController> fresh = timeline();
        apply(fresh.get());
        EXPECT_EQ(mark(tableOf(fresh.get()), lsMomentsTableKey) != nullptr, on);
    }
    LSSettings::shared()->setThemeMomentsBgEnabled(YES);
}

// --- the white-card page

TEST_F(MomentsHooksTest, TheWhiteCardPageClearsTallOpaqueNearWhitePlainViewsOnly) {
    startWith(kMomentsTheme);
    Strong<UIViewController> page = UIViewController::createOfClass(MMWhiteCardPageViewController::class_());
    UIView* root = page->view();
    root->setFrame(CGRectMake(0, 0, 393, 852));
    auto rgb = [](CGFloat r, CGFloat g, CGFloat b, CGFloat a) { return UIColor::colorWithRed(r, g, b, a); };
    struct Case {
        const char* name;
        Strong<UIColor> colour;
        CGFloat height;
        Class cls;
        bool cleared;
    };
    const Case cases[] = {
        {"near white, opaque, tall", rgb(0.95, 0.95, 0.95, 1), 200, UIView::class_(), true},
        {"just above 0.85", rgb(0.851, 0.86, 0.99, 1), 101, UIView::class_(), true},
        {"grey by its white level", UIColor::colorWithWhite(0.97, 1), 300, UIView::class_(), true},
        {"pure white", rgb(1, 1, 1, 1), 200, UIView::class_(), false},
        {"one channel pure white", rgb(0.95, 1, 0.95, 1), 200, UIView::class_(), false},
        {"one channel at 0.85", rgb(0.95, 0.85, 0.95, 1), 200, UIView::class_(), false},
        {"alpha 0.9", rgb(0.95, 0.95, 0.95, 0.9), 200, UIView::class_(), false},
        {"alpha 0.91", rgb(0.95, 0.95, 0.95, 0.91), 200, UIView::class_(), true},
        {"100 high", rgb(0.95, 0.95, 0.95, 1), 100, UIView::class_(), false},
        {"a subclass of UIView", rgb(0.95, 0.95, 0.95, 1), 200, UIImageView::class_(), false},
        {"a host view class", rgb(0.95, 0.95, 0.95, 1), 200, MMCardCellBackgroundView::class_(), false},
    };
    // Each case twice: on the root, and eight levels under views the pass
    // leaves alone (it descends into every subview).
    std::vector<std::pair<const Case*, Strong<UIView>>> views;
    for (const Case& c : cases) {
        for (int depth : {0, 8}) {
            UIView* parent = root;
            for (int i = 0; i < depth; ++i) {
                Strong<UIView> wrapper = UIView::make(CGRectMake(0, 0, 393, 50));
                wrapper->setBackgroundColor(UIColor::whiteColor());
                parent->addSubview(wrapper.get());
                parent = wrapper.get();
            }
            Strong<UIView> v = UIView::makeOfClass(c.cls, CGRectMake(0, 0, 393, c.height));
            v->setBackgroundColor(c.colour.get());
            parent->addSubview(v.get());
            views.emplace_back(&c, v);
        }
    }
    for (bool on : {false, true}) {
        LSSettings::shared()->setThemePageBgEnabled(on);
        page->view()->setNeedsLayout();
        page->view()->layoutIfNeeded();
        for (const auto& [c, v] : views) {
            EXPECT_EQ(isClear(v.get()), on && c->cleared) << c->name << (on ? "" : ", page backgrounds off");
            if (on && c->cleared) {
                EXPECT_FALSE(v->isOpaque()) << c->name;
            }
        }
    }
}

// --- rendered

/// The pixel of the window at a point inside `view`.
CGPixel pixelIn(CGImageRef image, UIView* view, CGPoint point) {
    const CGPoint p = view->convertPointToView(point, nullptr);
    return CGImageGetPixel(image, size_t(p.x), size_t(p.y));
}

TEST_F(MomentsHooksTest, MomentsShowsItsPictureBehindTheCellsAndTheStripAfterTheNextLayout) {
    for (HostAppearance appearance : {HostAppearance::Light, HostAppearance::Dark}) {
        const bool dark = appearance == HostAppearance::Dark;
        SCOPED_TRACE(dark ? "dark" : "light");
        const CGPixel picture = dark ? kMomentsDark : kMoments;
        startWith(kMomentsTheme, appearance);
        show("moments");
        auto* page = objc::as<WCTimeLineViewController>(visiblePage());
        ASSERT_NE(page, nullptr);
        CGImageRef image = renderAfterNextLayout(dark ? "moments-dark" : "moments-light");
        ASSERT_TRUE(image);
        UITableView* table = tableOf(page);

        // The strip below the cover, left of the own avatar.
        auto* header = objc::as<WCTimeLineHeaderView>(table->tableHeaderView());
        ASSERT_NE(header, nullptr);
        UIView* strip = header->colorBar();
        EXPECT_PRED2(near, pixelIn(image, strip, CGPointMake(8, 20)), picture);

        // Every kind of row: the head, the pictures (left of them) and the
        // likes and comments (left of their grey panel).
        int seen[4] = {};
        for (NSUInteger i = 0; i < table->visibleCells()->count(); ++i) {
            auto* cell = objc::as<UITableViewCell>(table->visibleCells()->objectAtIndex(i));
            const CGRect onScreen = cell->convertRectToView(cell->bounds(), nullptr);
            if (CGRectGetMaxY(onScreen) > 852 - 4 || onScreen.origin.y < 0) continue;
            const int kind = objc::as<WCTimeLineCell>(cell)          ? 0
                             : objc::as<WCTimeLineMediaCell>(cell)   ? 1
                             : objc::as<WCTimeLineLikeCell>(cell)    ? 2
                             : objc::as<WCTimeLineCommentCell>(cell) ? 3
                                                                      : -1;
            if (kind < 0) continue;
            ++seen[kind];
            const CGPoint inside = CGPointMake(kind == 0 ? 6 : 30, cell->bounds().size.height / 2);
            EXPECT_PRED2(near, pixelIn(image, cell, inside), picture) << "row " << i << ", kind " << kind;
        }
        EXPECT_GT(seen[0], 0);
        EXPECT_GT(seen[1], 0);
        EXPECT_GT(seen[2] + seen[3], 0);
        TearDown();
        SetUp();
    }
}

TEST_F(MomentsHooksTest, ThePersonalInformationPageShowsThePageBehindItsTallCardsAfterTheNextLayout) {
    for (HostAppearance appearance : {HostAppearance::Light, HostAppearance::Dark}) {
        const bool dark = appearance == HostAppearance::Dark;
        SCOPED_TRACE(dark ? "dark" : "light");
        startWith(kMomentsTheme, appearance);
        show("personal-info");
        auto* page = objc::as<MMWhiteCardPageViewController>(visiblePage());
        ASSERT_NE(page, nullptr);
        CGImageRef image = renderAfterNextLayout(dark ? "personal-info-dark" : "personal-info-light");
        ASSERT_TRUE(image);
        // The cards are the host's, laid anew at that layout.
        ASSERT_EQ(page->cardViews().size(), 3u);
        // Below the last row of each card, where only the card paints: the
        // page through the tall ones in the light; the host's card colour
        // through the one-row card, and through every dark card, which is
        // not near white.
        const CGPixel card = dark ? CGPixel{0x20, 0x20, 0x20, 255} : CGPixel{0xF7, 0xF7, 0xF7, 255};
        const CGPixel background = dark ? kGlobalDark : kGlobal;
        for (size_t i = 0; i < 3; ++i) {
            UIView* v = page->cardViews()[i].get();
            const bool tall = v->bounds().size.height > 100;
            EXPECT_EQ(tall, i != 1) << i;
            const CGPixel seen = pixelIn(image, v, CGPointMake(v->bounds().size.width - 60, v->bounds().size.height - 6));
            EXPECT_PRED2(near, seen, tall && !dark ? background : card) << "card " << i;
        }
        TearDown();
        SetUp();
    }
}

} // namespace
