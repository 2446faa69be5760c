// The host's search box over the session list: the theme's "input_search"
// picture in its own image view with everything behind it cleared (one
// placeholder left), the clearing pass over the system bar around it, the
// round-card inset of that bar with its 1-point tolerance and its mark, and
// the picture read again when the appearance changes.

#include "support/ThemedHost.h"

#include "host/controllers/HostControllers.h"
#include "host/views/HostViews.h"
#include "lustrine/core/LSSettings.h"
#include "lustrine/hooks/chat/LSSearchBarHooks.h"
#include "platform/foundation/NSValue.h"
#include "platform/render/Renderer.h"
#include "platform/uikit/UIImageView.h"
#include "platform/uikit/UINavigationController.h"
#include "platform/uikit/UISearchBar.h"
#include "platform/uikit/UITabBarController.h"
#include "platform/uikit/UIWindow.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

namespace {

constexpr CGPixel kBoxLight{240, 200, 10, 255};
constexpr CGPixel kBoxDark{10, 90, 160, 255};

CGPixel middleOf(UIImage* image) {
    CGImageRef cg = image ? image->CGImage() : CGImageRef();
    return cg ? CGImageGetPixel(cg, CGImageGetWidth(cg) / 2, CGImageGetHeight(cg) / 2) : CGPixel{};
}

class SearchBarHooksTest : public ThemedHostTest {
protected:
    void startWith(bool box) {
        std::vector<themedhost::ThemeFile> files = {{"res/bg_home.png", themedhost::png(CGPixel{30, 30, 90, 255})}};
        if (box) {
            files.push_back({"res/input_search.png", themedhost::png(kBoxLight, 12, 12)});
            files.push_back({"res/input_search_dark.png", themedhost::png(kBoxDark, 12, 12)});
        }
        installTheme("search", files);
        start();
        show("sessions");
    }
    static WCSessionListViewController* list() {
        auto* tabs = objc::as<UITabBarController>(HostKeyWindow()->rootViewController());
        auto* nav = objc::as<UINavigationController>(tabs->selectedViewController());
        return objc::as<WCSessionListViewController>(nav->topViewController());
    }
    static MMSearchBarView* bar() { return list()->searchBar(); }
    static UISearchBar* systemBar() {
        for (UIView* v = bar()->superview(); v; v = v->superview())
            if (auto* s = objc::as<UISearchBar>(v)) return s;
        return nullptr;
    }
    static UIImageView* box() { return objc::as<UIImageView>(bar()->searchBoxContainer()->viewWithTag(kLSSearchBoxImageTag)); }
    static void layout() {
        bar()->setNeedsLayout();
        bar()->layoutIfNeeded();
    }
    template <class T>
    static T* find(UIView* root) {
        if (auto* t = objc::as<T>(root)) return t;
        for (const Strong<UIView>& s : root->subviews())
            if (T* t = find<T>(s.get())) return t;
        return nullptr;
    }
};

TEST_F(SearchBarHooksTest, TheBoxShowsTheThemesPictureAndNothingBehindIt) {
    startWith(true);
    objc::send<void>(bar(), SEL_("setUnactiveStyle"));
    UIView* container = bar()->searchBoxContainer();
    ASSERT_NE(box(), nullptr);
    EXPECT_EQ(container->subviews().front().get(), box());
    EXPECT_EQ(box()->frame(), container->bounds());
    EXPECT_EQ(box()->alpha(), 1);
    EXPECT_FALSE(box()->isUserInteractionEnabled());
    EXPECT_EQ(box()->layer()->cornerRadius(), container->layer()->cornerRadius());
    EXPECT_EQ(middleOf(box()->image()), kBoxLight);
    EXPECT_TRUE(bar()->iconView()->isHidden()) << "the host's own icon picture gives way";
    EXPECT_EQ(container->backgroundColor()->alphaComponent(), 0);
    EXPECT_TRUE(bar()->bottomLineView()->isHidden());
    EXPECT_EQ(systemBar()->backgroundColor()->alphaComponent(), 0);
    // The placeholder is the host's, shown once.
    EXPECT_FALSE(bar()->placeholderLabel()->isHidden());
    EXPECT_EQ(systemBar()->placeholder(), nullptr);

    // The host's other ways into its unactive style come back to the box.
    for (const char* selector : {"restore", "setUnactiveStyleWithEnableRestore", "initContanerView"}) {
        SCOPED_TRACE(selector);
        box()->removeFromSuperview();
        objc::send<void>(bar(), objc::sel_registerName(selector));
        EXPECT_NE(box(), nullptr);
    }

    // The layout pass clears the system bar's pictures and field behind it.
    layout();
    auto* background = find<UISearchBarBackground>(systemBar());
    ASSERT_NE(background, nullptr);
    EXPECT_EQ(background->image(), nullptr);
    EXPECT_EQ(background->alpha(), 0);
    UISearchBarTextField* field = systemBar()->searchTextField();
    ASSERT_NE(field, nullptr);
    ASSERT_NE(field->leftView(), nullptr);
    EXPECT_EQ(field->leftView()->alpha(), 0);
    for (const Strong<UIView>& part : field->subviews()) {
        if (objc::as<LSSearchFieldBackgroundView>(part.get())) {
            EXPECT_EQ(part->alpha(), 0);
        }
    }
}

TEST_F(SearchBarHooksTest, WithoutTheThemesBoxNothingChanges) {
    startWith(false);
    UIView* container = bar()->searchBoxContainer();
    objc::send<void>(bar(), SEL_("setUnactiveStyle"));
    layout();
    EXPECT_EQ(box(), nullptr);
    EXPECT_FALSE(bar()->iconView()->isHidden());
    // The host's own box colour stays.
    EXPECT_GT(container->backgroundColor()->alphaComponent(), 0);
    EXPECT_EQ(objc::objc_getAssociatedObject(systemBar(), &lsSearchBarFrameFixedKey), nullptr);
}

TEST_F(SearchBarHooksTest, RoundCardsInsetTheSystemBarOnceWithinAPoint) {
    startWith(false);
    LSSettings::shared()->setRoundCardSearchBarEnabled(YES);
    LSSettings::shared()->setRoundCardRadius(14);
    UISearchBar* system = systemBar();
    const CGFloat parent = system->superview()->bounds().size.width;
    struct Case {
        NSInteger margin;
        CGFloat x, width;  // the bar before the layout
        CGFloat expectedX;
        bool moved;
    };
    const Case cases[] = {
        {20, 0, parent, 12, true},             // margin less 8
        {8, 0, parent, 0, false},              // flush already: not marked, asked again
        {4, 0.5, parent - 1, 0.5, false},      // within a point: left as it is
        {4, 3, parent - 6, 0, true},           // never below 0
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.margin);
        objc::objc_setAssociatedObject(system, &lsSearchBarFrameFixedKey, nullptr, objc::AssociationPolicy::RetainNonatomic);
        LSSettings::shared()->setRoundCardMargin(c.margin);
        system->setFrame(CGRectMake(c.x, system->frame().origin.y, c.width, system->frame().size.height));
        layout();
        EXPECT_NEAR(system->frame().origin.x, c.expectedX, 1e-6);
        EXPECT_EQ(objc::objc_getAssociatedObject(system, &lsSearchBarFrameFixedKey) != nullptr, c.moved);
        EXPECT_EQ(system->layer()->cornerRadius(), 14);
        EXPECT_EQ(bar()->searchBoxContainer()->layer()->cornerRadius(), 14);
    }
    // Once marked the bar is never moved again.
    system->setFrame(CGRectMake(40, system->frame().origin.y, 100, system->frame().size.height));
    layout();
    EXPECT_EQ(system->frame().origin.x, 40);
}

TEST_F(SearchBarHooksTest, ADarkSwitchReadsThePictureAgain) {
    startWith(true);
    objc::send<void>(bar(), SEL_("setUnactiveStyle"));
    ASSERT_EQ(middleOf(box()->image()), kBoxLight);
    HostSetAppearance(HostAppearance::Dark);
    HostRunUntilIdle();
    EXPECT_EQ(middleOf(box()->image()), kBoxDark);
    HostSetAppearance(HostAppearance::Light);
    HostRunUntilIdle();
    EXPECT_EQ(middleOf(box()->image()), kBoxLight);
}

TEST_F(SearchBarHooksTest, TheRenderedBoxShowsOnePlaceholderInItsMiddle) {
    startWith(true);
    // The host puts its bar into the unactive style again once the extension runs.
    objc::send<void>(bar(), SEL_("setUnactiveStyle"));
    for (const HostAppearance appearance : {HostAppearance::Light, HostAppearance::Dark}) {
        const bool dark = appearance == HostAppearance::Dark;
        SCOPED_TRACE(dark ? "dark" : "light");
        HostSetAppearance(appearance);
        HostRunUntilIdle();
        list()->view()->setNeedsLayout();
        list()->view()->layoutIfNeeded();
        HostKeyWindow()->layoutIfNeeded();
        HostRunUntilIdle();
        CGImageRef image = LSRenderLayer(HostKeyWindow()->layer(), 1);
        ASSERT_TRUE(image);
        UIView* container = bar()->searchBoxContainer();
        const CGRect frame = container->convertRectToView(container->bounds(), nullptr);
        const CGPixel boxColour = dark ? kBoxDark : kBoxLight;
        auto isBox = [&](CGPixel p) {
            return std::abs(int(p.r) - int(boxColour.r)) <= 6 && std::abs(int(p.g) - int(boxColour.g)) <= 6 &&
                   std::abs(int(p.b) - int(boxColour.b)) <= 6;
        };
        // Inside the box, clear of its rounded corners: every column that
        // holds anything but the theme's picture.
        const int x0 = int(CGRectGetMinX(frame)) + 10, x1 = int(CGRectGetMaxX(frame)) - 10;
        const int y0 = int(CGRectGetMinY(frame)) + 3, y1 = int(CGRectGetMaxY(frame)) - 3;
        ASSERT_LT(x0, x1);
        EXPECT_TRUE(isBox(CGImageGetPixel(image, size_t(x0), size_t(y0)))) << "the theme's box shows";
        std::vector<int> ink;
        for (int x = x0; x < x1; ++x)
            for (int y = y0; y < y1; ++y)
                if (!isBox(CGImageGetPixel(image, size_t(x), size_t(y)))) {
                    ink.push_back(x);
                    break;
                }
        ASSERT_FALSE(ink.empty()) << "no placeholder drawn";
        // One placeholder: one run of glyphs, no wider than the two
        // characters with their gap, around the middle of the box.
        for (size_t i = 1; i < ink.size(); ++i) EXPECT_LE(ink[i] - ink[i - 1], 6) << "a second text at x " << ink[i];
        EXPECT_LE(ink.back() - ink.front(), 40);
        const double middle = CGRectGetMidX(frame), inkMiddle = (ink.front() + ink.back()) / 2.0;
        EXPECT_NEAR(inkMiddle, middle, 16);
    }
}

} // namespace
