/*
 * Checks navigation bars and tab bars through the view tree they build, the frames they compute
 * and the messages their controls send. Most tests place a container in the fixture's window,
 * force a layout pass, then look up subviews by runtime class name or tap controls. Target and
 * TabDelegate log what reaches them. Expected frames assume a window of 393 by 852 points with 47
 * points of status bar. The last test renders the layer tree to a bitmap and reads a pixel back.
 */
#include "ControllerTestSupport.h"

#include "platform/render/Renderer.h"

#include <fstream>

using namespace lstest;

namespace {

std::string className(const NSObject* o) { return objc::class_getName(o->isa()); }

// Looks at direct subviews only and compares the exact class name, so an instance of a subclass
// does not match. The result is borrowed from the parent view, and is null when nothing matches.
UIView* firstSubviewOfClass(UIView* v, const char* name) {
    for (const auto& s : v->subviews())
        if (className(s) == name) return s.get();
    return nullptr;
}

struct Target : NSObject {
    OBJC_CLASS(Target)
public:
    int taps = 0;
    // Held without ownership and used only to compare identity with items the test keeps alive.
    NSObject* sender = nullptr;
};
void Target_tap(Target* self, SEL, NSObject* sender) {
    ++self->taps;
    self->sender = sender;
}

} // namespace

OBJC_CLASS_IMPL(Target, NSObject) { objc::class_addMethod(cls, SEL_("tap:"), &Target_tap); }

TEST_F(ControllerTest, NavigationBarStoresAppearancesAsCopiesAndLegacyProperties) {
    // The bar can be configured before its controller is in a window or has been laid out.
    auto nav = UINavigationController::initWithRootViewController(recorder("A"));
    UINavigationBar* bar = nav->navigationBar();
    ASSERT_NE(bar->standardAppearance(), nullptr);  // never nil
    EXPECT_EQ(bar->scrollEdgeAppearance(), nullptr);

    auto appearance = objc::make<UINavigationBarAppearance>();
    appearance->configureWithTransparentBackground();
    appearance->setShadowImage(nullptr);
    appearance->setShadowColor(nullptr);
    auto attrs = NSDictionary::fromPairs({{NSForegroundColorAttributeName, Strong<NSObject>(UIColor::systemRedColor())}});
    appearance->setTitleTextAttributes(attrs);
    bar->setStandardAppearance(appearance);
    bar->setScrollEdgeAppearance(appearance);
    bar->setCompactScrollEdgeAppearance(appearance);
    for (UINavigationBarAppearance* stored : {bar->standardAppearance(), bar->scrollEdgeAppearance(), bar->compactScrollEdgeAppearance()}) {
        ASSERT_NE(stored, nullptr);
        // Each setter stores its own copy, so the pointer differs from the caller's while the
        // values carry over.
        EXPECT_NE(stored, appearance.get());
        EXPECT_EQ(stored->backgroundEffect(), nullptr);
        EXPECT_EQ(stored->backgroundColor(), nullptr);
        EXPECT_EQ(stored->shadowColor(), nullptr);
        // The copy shares the attribute dictionary, so comparing pointers holds here.
        EXPECT_EQ(stored->titleTextAttributes(), attrs.get());
    }
    // A later change of the caller's appearance does not reach the bar.
    appearance->setBackgroundColor(UIColor::systemBlueColor());
    EXPECT_EQ(bar->standardAppearance()->backgroundColor(), nullptr);

    auto opaque = objc::make<UINavigationBarAppearance>();
    opaque->configureWithOpaqueBackground();
    EXPECT_EQ(opaque->backgroundColor(), UIColor::systemBackgroundColor());
    EXPECT_NE(opaque->shadowColor(), nullptr);

    // Nothing is drawn into this image, as only its identity is compared.
    Strong<UIImage> image = UIGraphicsImageRenderer::initWithSize(CGSize{1, 1})->imageWithActions([](UIGraphicsImageRendererContext*) {});
    bar->setBackgroundImage(image, UIBarMetricsDefault);
    bar->setShadowImage(image);
    bar->setTranslucent(false);
    EXPECT_EQ(bar->backgroundImageForBarMetrics(UIBarMetricsDefault), image.get());
    // Each metric has its own slot, and the getter does not fall back to the default image.
    EXPECT_EQ(bar->backgroundImageForBarMetrics(UIBarMetricsCompact), nullptr);
    EXPECT_EQ(bar->shadowImage(), image.get());
    EXPECT_FALSE(bar->isTranslucent());
}

TEST_F(ControllerTest, NavigationBarBuildsUIKitsSubviewsAndButtons) {
    auto a = recorder("A"), b = recorder("B");
    a->setTitle("Chats");
    b->setTitle("Detail");
    auto nav = UINavigationController::initWithRootViewController(a);
    window->setRootViewController(nav);
    auto target = objc::make<Target>();
    auto add = UIBarButtonItem::initWithBarButtonSystemItem(UIBarButtonSystemItemAdd, target, SEL_("tap:"));
    auto edit = UIBarButtonItem::initWithTitle("Edit", UIBarButtonItemStylePlain, target, SEL_("tap:"));
    // The order counts: add comes first, so it gets the outermost place on the right.
    b->navigationItem()->setRightBarButtonItems(NSArray::arrayWithObjects({add, edit}));
    nav->pushViewController(b, false);
    // The bar's subviews are brought up to date in the layout pass, so this must come before the
    // tree is inspected.
    window->layoutIfNeeded();

    UINavigationBar* bar = nav->navigationBar();
    EXPECT_EQ(bar->frame(), CGRectMake(0, 47, 393, 44));
    EXPECT_EQ(bar->superview(), nav->view());
    // Stops the test before front() is called on an empty list.
    ASSERT_FALSE(bar->subviews().empty());
    EXPECT_EQ(className(bar->subviews().front()), "_UIBarBackground");
    // Frames are relative to the bar, whose top is at 47. A y of -47 is therefore the top of the
    // screen, and 47 + 44 gives the height of 91.
    UIView* background = bar->subviews().front().get();
    EXPECT_EQ(background->frame(), CGRectMake(0, -47, 393, 91));  // under the status bar too
    // The order of these subviews is part of what is checked: image views are expected at index 0
    // and index 2, so the background needs at least three.
    EXPECT_EQ(className(background->subviews()[0]), "UIImageView");
    EXPECT_EQ(className(background->subviews()[2]), "UIImageView");  // the shadow line
    EXPECT_LE(background->subviews()[2]->frame().size.height, 1.0);
    UIView* content = firstSubviewOfClass(bar, "_UINavigationBarContentView");
    ASSERT_NE(content, nullptr);
    // Gathered in subview order, which puts the left stack at index 0 and the right one at index
    // 1. The checks below depend on that.
    std::vector<UIView*> stacks;
    for (const auto& s : content->subviews())
        if (className(s) == "_UIButtonBarStackView") stacks.push_back(s.get());
    ASSERT_EQ(stacks.size(), 2u);
    EXPECT_EQ(bar->titleLabel()->text()->view(), "Detail");

    // Left: the back button titled after the controller below.
    ASSERT_NE(bar->backButton(), nullptr);
    EXPECT_EQ(bar->backButton()->superview(), stacks[0]);
    // Right: the first item is the outermost.
    ASSERT_EQ(stacks[1]->subviews().size(), 2u);
    // Subviews follow the order of the items, add then edit, while positions run inwards from the
    // right edge. Index 0 therefore has the larger x.
    UIView* first = stacks[1]->subviews()[0].get();
    UIView* second = stacks[1]->subviews()[1].get();
    EXPECT_GT(first->frame().origin.x, second->frame().origin.x);
    EXPECT_EQ(className(first), "_UIButtonBarButton");

    EXPECT_TRUE(edit->LSTap());
    EXPECT_EQ(target->taps, 1);
    EXPECT_EQ(target->sender, edit.get());
    // Tapping the button view reports the bar button item as the sender, not the button, the same
    // as LSTap does.
    objc::as<UIControl>(first)->simulateTap();
    EXPECT_EQ(target->taps, 2);
    EXPECT_EQ(target->sender, add.get());
    add->setEnabled(false);
    // A disabled item sends nothing and says so through its result.
    EXPECT_FALSE(add->LSTap());

    // A custom view goes into the stack as it is; the back button pops.
    auto custom = UIView::make(CGRectMake(0, 0, 44, 44));
    b->navigationItem()->setLeftBarButtonItem(UIBarButtonItem::initWithCustomView(custom));
    window->layoutIfNeeded();
    // stacks[0] was collected before this layout, so the check also needs the bar to keep its
    // stack view rather than build a new one.
    EXPECT_EQ(custom->superview(), stacks[0]);
    EXPECT_EQ(bar->backButton(), nullptr);  // left items replace the back button
    // Clearing the left item brings the back button back in the next layout pass.
    b->navigationItem()->setLeftBarButtonItem(nullptr);
    window->layoutIfNeeded();
    ASSERT_NE(bar->backButton(), nullptr);
    // Fetched anew, since the earlier button was dropped while the custom view was shown.
    objc::as<UIControl>(bar->backButton())->simulateTap();
    settle();
    EXPECT_EQ(nav->topViewController(), a.get());
    window->layoutIfNeeded();
    EXPECT_EQ(bar->titleLabel()->text()->view(), "Chats");
    // The root controller has nothing below it, so no back button is made.
    EXPECT_EQ(bar->backButton(), nullptr);
}

// The back button's title gives way when it leaves the title too little
// room: the page below's title, then the generic one, then the chevron alone.
// A back item of the page below's own keeps its title.
TEST_F(ControllerTest, ALongBackTitleGivesWayToTheGenericOneThenToTheChevron) {
    // One row per outcome. The texts are the input and the back button's label is the expected
    // result.
    struct Case {
        const char* below;
        const char* title;
        bool ownBackItem;
        const char* shown;  // nullptr: the chevron alone
    };
    // The second and fourth rows use the same 36-character back title and differ only in
    // ownBackItem: the derived title gives way, the one set by hand stays. In the third row the
    // title needs so much room that even the generic text is left out.
    const Case cases[] = {
        {"Chats", "Detail", false, "Chats"},
        {"A group with a rather long name (12)", "Detail", false, kLSGenericBackTitle},
        {"Chats", "A title that takes nearly all of the bar", false, nullptr},
        {"A group with a rather long name (12)", "Detail", true, "A group with a rather long name (12)"},
    };
    for (const Case& c : cases) {
        // Names the row in a failure message, as all rows share the same checks.
        SCOPED_TRACE(std::string(c.below) + " / " + c.title);
        auto a = recorder("A"), b = recorder("B");
        a->setTitle(c.below);
        b->setTitle(c.title);
        Strong<UIBarButtonItem> own = UIBarButtonItem::initWithTitle(c.below, UIBarButtonItemStylePlain, nullptr, nullptr);
        // The back item is set on the lower controller, because that is the page the button leads
        // to.
        if (c.ownBackItem) a->navigationItem()->setBackBarButtonItem(own);
        // Each row gets new controllers and replaces the window's root, so no bar state carries
        // over from the row before.
        auto nav = UINavigationController::initWithRootViewController(a);
        window->setRootViewController(nav);
        nav->pushViewController(b, false);
        window->layoutIfNeeded();
        UINavigationBar* bar = nav->navigationBar();
        ASSERT_NE(bar->backButton(), nullptr);
        // Stays null when the button has no label among its direct subviews, which is how the
        // chevron alone is recognised.
        const UILabel* label = nullptr;
        for (const auto& v : bar->backButton()->subviews())
            if (auto* l = objc::as<UILabel>(v.get())) label = l;
        if (c.shown) {
            ASSERT_NE(label, nullptr);
            EXPECT_EQ(label->text()->str(), c.shown);
        } else {
            EXPECT_EQ(label, nullptr);
        }
        // The row with its own back item is left out, since a back title that never gives way may
        // leave the title less than its natural width.
        if (!c.ownBackItem) {
            EXPECT_EQ(bar->titleLabel()->text()->str(), c.title);
            // The title's frame is at least as wide as its text needs, so the title is not cut
            // short.
            EXPECT_GE(bar->titleLabel()->frame().size.width, bar->titleLabel()->sizeThatFits(CGSize{393, 44}).width);
        }
    }
}

TEST_F(ControllerTest, OpaqueBarPutsContentBelowIt) {
    auto a = recorder("A");
    auto nav = UINavigationController::initWithRootViewController(a);
    nav->navigationBar()->setTranslucent(false);
    window->setRootViewController(nav);
    window->layoutIfNeeded();
    // The status bar's 47 plus the bar's 44 give 91, so the page starts there and keeps 852 - 91 =
    // 761 points of height.
    EXPECT_EQ(a->view()->frame(), CGRectMake(0, 91, 393, 852 - 91));
    a->setExtendedLayoutIncludesOpaqueBars(true);
    // Asks for a new pass over the container, which is where the page's frame is worked out again.
    nav->view()->setNeedsLayout();
    window->layoutIfNeeded();
    EXPECT_EQ(a->view()->frame(), CGRectMake(0, 0, 393, 852));
}

namespace {

struct TabDelegate : NSObject {
    OBJC_CLASS(TabDelegate)
public:
    // Beyond any tab index used here, so nothing is refused until a test sets it.
    NSUInteger veto = 99;
    std::vector<std::string> calls;
};
// Finds the tab's index by identity and logs the question before answering, so refused tabs show
// up in the log too. A controller that is not in the list would get the number of tabs as its
// index.
bool TabDelegate_should(TabDelegate* self, SEL, UITabBarController* tab, UIViewController* vc) {
    NSUInteger index = 0;
    Strong<NSArray> all = tab->viewControllers();
    for (const auto& c : *all) {
        if (c.get() == vc) break;
        ++index;
    }
    self->calls.push_back("should " + std::to_string(index));
    return index != self->veto;
}
// Logs the title, so the controllers handed to it need one.
void TabDelegate_did(TabDelegate* self, SEL, UITabBarController*, UIViewController* vc) {
    self->calls.push_back(std::string("did ") + std::string(vc->title()->view()));
}

} // namespace

OBJC_CLASS_IMPL(TabDelegate, NSObject) {
    objc::class_addMethod(cls, SEL_("tabBarController:shouldSelectViewController:"), &TabDelegate_should);
    objc::class_addMethod(cls, SEL_("tabBarController:didSelectViewController:"), &TabDelegate_did);
}

TEST_F(ControllerTest, TabBarControllerSelectsAndLetsItsDelegateVeto) {
    auto a = recorder("A"), b = recorder("B"), c = recorder("C");
    auto tab = UIViewController::create<UITabBarController>();
    tab->setViewControllers(NSArray::arrayWithObjects({a, b, c}));
    b->tabBarItem()->setBadgeValue("3");
    window->setRootViewController(tab);
    window->layoutIfNeeded();
    auto delegate = objc::make<TabDelegate>();
    delegate->veto = 2;
    tab->setDelegate(delegate);

    EXPECT_EQ(tab->selectedIndex(), 0u);
    EXPECT_EQ(tab->selectedViewController(), a.get());
    UITabBar* bar = tab->tabBar();
    // The height of 83 is 49 points of buttons plus the 34 points of the window's bottom inset.
    EXPECT_EQ(bar->frame(), CGRectMake(0, 852 - 83, 393, 83));
    EXPECT_EQ(bar->selectedItem(), a->tabBarItem());
    std::vector<UIView*> buttons = bar->LSItemButtons();
    ASSERT_EQ(buttons.size(), 3u);
    for (size_t i = 0; i < buttons.size(); ++i) {
        EXPECT_EQ(className(buttons[i]), "UITabBarButton");
        EXPECT_EQ(buttons[i]->superview(), bar);
        // Three tabs share the width evenly: 393 / 3 = 131, which puts the buttons at 0, 131 and
        // 262.
        EXPECT_EQ(buttons[i]->frame(), CGRectMake(131.0 * static_cast<double>(i), 0, 131, 49));
    }
    EXPECT_NE(firstSubviewOfClass(buttons[1], "_UIBadgeView"), nullptr);
    EXPECT_EQ(className(bar->subviews().front()), "_UIBarBackground");

    // From code: no delegate.
    tab->setSelectedIndex(1);
    EXPECT_EQ(tab->selectedViewController(), b.get());
    EXPECT_TRUE(delegate->calls.empty());
    // With three tabs, index 7 is out of range. It is ignored rather than clamped, and the
    // selection stays at 1.
    tab->setSelectedIndex(7);
    EXPECT_EQ(tab->selectedIndex(), 1u);

    // A tap on the bar asks the delegate, which refuses tab 2.
    objc::as<UIControl>(buttons[2])->simulateTap();
    EXPECT_EQ(tab->selectedIndex(), 1u);
    // Takes the same path as a real tap, so the delegate is asked first and told afterwards.
    EXPECT_TRUE(bar->LSTapItemAtIndex(0));
    EXPECT_EQ(tab->selectedIndex(), 0u);
    // The refused tab 2 leaves a question without a "did" entry. The accepted tab 0 has both, in
    // that order.
    EXPECT_EQ(delegate->calls, (std::vector<std::string>{"should 2", "should 0", "did A"}));
    EXPECT_EQ(bar->selectedItem(), a->tabBarItem());
    EXPECT_EQ(a->tabBarController(), tab.get());
    EXPECT_EQ(a->viewIfLoaded()->superview(), tab->view());
    // Only the selected controller's view is in the tree. The view of b was loaded when tab 1 was
    // selected, so it exists and can be asked for its superview.
    EXPECT_EQ(b->viewIfLoaded()->superview(), nullptr);
}

TEST_F(ControllerTest, PushingAControllerThatHidesTheBottomBarHidesTheTabBar) {
    auto a = recorder("A"), b = recorder("B");
    auto nav = UINavigationController::initWithRootViewController(a);
    auto tab = UIViewController::create<UITabBarController>();
    tab->setViewControllers(NSArray::arrayWithObject(nav));
    window->setRootViewController(tab);
    // Set before the push, since the flag is looked at when the controller is pushed.
    b->setHidesBottomBarWhenPushed(true);
    nav->pushViewController(b, true);
    // Checked before settle(): the tab bar is hidden as soon as the push starts, not when its
    // animation ends.
    EXPECT_TRUE(tab->tabBar()->isHidden());
    settle();
    nav->popViewControllerAnimated(true);
    settle();
    EXPECT_FALSE(tab->tabBar()->isHidden());
}

TEST_F(ControllerTest, APushStillRunningWhenItsNavigationControllerIsDroppedFinishesSafely) {
    auto a = recorder("A"), b = recorder("B");
    // Watches the controller without keeping it alive. The inner scope ends the test's own strong
    // reference while the push is still running.
    Weak<UINavigationController> weakNav;
    {
        auto nav = UINavigationController::initWithRootViewController(a);
        weakNav = nav;
        window->setRootViewController(nav);
        nav->pushViewController(b, true);
        // The window lets go of the navigation controller mid-push.
        window->setRootViewController(UIViewController::create());
    }
    // The pending transition keeps it; finishing touches a live object and
    // then lets it go.
    EXPECT_NE(weakNav.lock(), nullptr);
    settle();
    // Both sides are null once the controller is gone. A parent pointer left behind in b would
    // differ from the weak reference and fail here.
    EXPECT_EQ(b->parentViewController(), weakNav.borrow());
}

TEST_F(ControllerTest, RendersANavigationControllerSample) {
    auto page = UIViewController::create();
    page->setTitle("Lustrine");
    page->view()->setBackgroundColor(UIColor::systemGroupedBackgroundColor());
    // Leaves 16 points on either side (393 - 2 * 16 = 361) and starts below the bar, which ends at
    // 91.
    auto card = UIView::make(CGRectMake(16, 120, 361, 120));
    card->setBackgroundColor(UIColor::colorWithRed(0.2, 0.6, 0.9, 1));
    card->layer()->setCornerRadius(16);
    page->view()->addSubview(card);
    page->navigationItem()->setRightBarButtonItem(UIBarButtonItem::initWithTitle("Edit", UIBarButtonItemStylePlain, nullptr, nullptr));
    auto nav = UINavigationController::initWithRootViewController(page);
    window->setRootViewController(nav);
    window->layoutIfNeeded();

    CGImageRef image = LSRenderLayer(window->layer(), 2);
    ASSERT_TRUE(image);
    // Two pixels per point: 393 * 2 = 786.
    EXPECT_EQ(CGImageGetWidth(image), 786u);
    Strong<NSData> png = UIImagePNGRepresentation(UIImage::imageWithCGImage(image, 2));
    ASSERT_TRUE(png);
    std::string path = std::string(LUSTRINE_BINARY_DIR) + "/nav-sample.png";
    // The picture is a by-product in the build directory. The checks below read the bitmap in
    // memory.
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(png->bytes()), static_cast<std::streamsize>(png->length()));
    // The card's blue shows at its centre, below the bar (2 pixels per point).
    CGPixel centre = image->pixel(196 * 2, 180 * 2);
    // Channels are the colour's fractions of 255: 0.2 gives 51, 0.6 gives 153, and 0.9 gives
    // 229.5, rounded to 230. The card's centre is at x = 16 + 180.5 and y = 120 + 60, far from the
    // rounded corners.
    EXPECT_EQ(centre.r, 51);
    EXPECT_EQ(centre.g, 153);
    EXPECT_EQ(centre.b, 230);
    EXPECT_EQ(centre.a, 255);
}
