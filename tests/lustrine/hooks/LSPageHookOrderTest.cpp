// The host page hooks call their helpers in their order around the host's
// own method, on each page class: every helper of the hooks' table is
// wrapped in a function that notes its name and calls it, and the host's
// base controller notes "host" when its method runs, so that what a page
// class's hooks did before and after the host's method reads in one list.

#include "support/ThemedHost.h"

#include "host/controllers/HostControllers.h"
#include "lustrine/core/LSSettings.h"
#include "lustrine/hooks/chat/LSPageHookHelpers.h"
#include "platform/uikit/UINavigationBar.h"
#include "platform/uikit/UINavigationController.h"
#include "platform/uikit/UITraitCollection.h"
#include "platform/uikit/UIViewControllerTransitionCoordinator.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using themedhost::png;

std::vector<std::string>& calls() {
    static std::vector<std::string> s_calls;
    return s_calls;
}
bool& noting() {
    static bool s_noting = false;
    return s_noting;
}
void note(const char* name) {
    if (noting()) calls().push_back(name);
}
/// Runs when the host's method runs, while the calls are noted.
std::function<void()>& atHost() {
    static std::function<void()> s_atHost;
    return s_atHost;
}

/// A helper entry replaced by one that notes `Name` and calls the helper.
template <const char* Name, class... A>
struct Noted {
    static inline void (*helper)(A...) = nullptr;
    static void run(A... args) {
        note(Name);
        helper(args...);
    }
    static void wrap(void (*&entry)(A...)) {
        if (entry == &run) return;
        helper = entry;
        entry = &run;
    }
};

constexpr char kNavBar[] = "nav bar";
constexpr char kTablePage[] = "table page";
constexpr char kPageBackground[] = "page background";
constexpr char kClearCache[] = "clear cache";
constexpr char kSectionHeaders[] = "section headers";
constexpr char kListSubviews[] = "list subviews";
constexpr char kTimelineWalk[] = "timeline walk";
constexpr char kHost[] = "host";

/// The host's base controller method, as every host page's own method
/// reaches it through its superclasses.
template <int N, class... A>
struct HostMark {
    static inline objc::Original<void(A...)> original;
    static void body(UIViewController* self, SEL cmd, A... args) {
        if (noting()) {
            note(kHost);
            if (atHost()) atHost()();
        }
        original(self, cmd, args...);
    }
    static void install(const char* selector) {
        MSHookMessageEx(MMUIBaseViewController::class_(), objc::sel_registerName(selector), &HostMark::body, &HostMark::original);
    }
};

void noteEverything() {
    static bool s_done = false;
    if (s_done) return;
    s_done = true;
    LSPageHookHelpers& h = LSPageHookHelperTable();
    Noted<kNavBar, UIViewController*>::wrap(h.applyNavBarBackground);
    Noted<kTablePage, UIViewController*>::wrap(h.applyTablePageBackground);
    Noted<kPageBackground, UIViewController*, LSNameArg>::wrap(h.applyPageBackground);
    Noted<kClearCache>::wrap(h.clearImageCache);
    Noted<kSectionHeaders, UITableView*>::wrap(h.clearSectionHeaders);
    Noted<kListSubviews, UIView*, UIView*, NSInteger>::wrap(h.clearListSubviews);
    Noted<kTimelineWalk, UIView*, UIImage*, UIViewController*, NSInteger>::wrap(h.momentsTimelineWalk);
    HostMark<0>::install("viewDidLoad");
    HostMark<1, BOOL>::install("viewWillAppear:");
    HostMark<2>::install("viewWillLayoutSubviews");
    HostMark<3, BOOL>::install("viewDidAppear:");
    HostMark<4>::install("viewDidLayoutSubviews");
    HostMark<5, id>::install("traitCollectionDidChange:");
    HostMark<6, BOOL>::install("viewWillDisappear:");
}

/// What the hooks called while `run` ran.
std::vector<std::string> noted(const std::function<void()>& run) {
    calls().clear();
    noting() = true;
    run();
    noting() = false;
    atHost() = nullptr;
    return calls();
}

using Calls = std::vector<std::string>;

/// A host page class of its own for each base class, so that only the base
/// class's hooks act on it.
Class subclassOf(Class base, const char* name) {
    if (Class existing = objc::objc_getClass(name)) return existing;
    Class cls = objc::objc_allocateClassPair(base, name);
    objc::objc_registerClassPair(cls);
    return cls;
}

class PageHookOrderTest : public ThemedHostTest {
protected:
    void SetUp() override {
        ThemedHostTest::SetUp();
        noteEverything();
        installTheme("order", {{"res/bg_global.png", png(CGPixel{200, 60, 60, 255})},
                               {"res/bg_home.png", png(CGPixel{150, 60, 180, 255})},
                               {"res/bg_moments.png", png(CGPixel{60, 60, 200, 255})},
                               {"res/bar_nav.png", png(CGPixel{230, 200, 30, 255})}});
        start();
    }

    /// A page of `cls` with its view loaded, in a navigation controller.
    struct Page {
        Strong<UIViewController> page;
        Strong<UINavigationController> navigation;
    };
    static Page pageOf(Class cls) {
        Page p;
        p.page = UIViewController::createOfClass(cls);
        p.navigation = UINavigationController::initWithRootViewController(p.page.get());
        p.navigation->view()->setFrame(CGRectMake(0, 0, 393, 852));
        p.navigation->view()->layoutIfNeeded();
        (void)p.page->view();
        return p;
    }

    /// A trait collection of the other appearance than the page's.
    static Strong<UITraitCollection> otherStyle(UIViewController* page) {
        const bool dark = page->traitCollection()->userInterfaceStyle() == UIUserInterfaceStyleDark;
        return UITraitCollection::traitCollectionWithUserInterfaceStyle(dark ? UIUserInterfaceStyleLight : UIUserInterfaceStyleDark);
    }
};

struct Step {
    const char* name;
    std::function<void(UIViewController*)> send;
    Calls expected;
};

void expectSteps(UIViewController* page, const std::vector<Step>& steps) {
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        EXPECT_EQ(noted([&] { s.send(page); }), s.expected);
    }
}

void send(UIViewController* page, const char* selector) { objc::send<void>(page, objc::sel_registerName(selector)); }
void sendFlag(UIViewController* page, const char* selector) { objc::send<void>(page, objc::sel_registerName(selector), BOOL(NO)); }
void sendTraits(UIViewController* page, UITraitCollection* previous) {
    objc::send<void>(page, SEL_("traitCollectionDidChange:"), static_cast<id>(previous));
}

TEST_F(PageHookOrderTest, ABasePageLaysItsBarImageAroundTheHostAndItsTableAfter) {
    Class cls = subclassOf(MMPageViewController::class_(), "PBOrderBasePage");
    Strong<UIViewController> fresh = UIViewController::createOfClass(cls);
    EXPECT_EQ(noted([&] { (void)fresh->view(); }), (Calls{kHost, kNavBar}));
    Page p = pageOf(cls);
    const Strong<UITraitCollection> other = otherStyle(p.page.get());
    const Strong<UITraitCollection> same = p.page->traitCollection();
    expectSteps(p.page.get(), {
        {"will appear", [](UIViewController* c) { sendFlag(c, "viewWillAppear:"); }, {kNavBar, kHost, kTablePage, kNavBar}},
        {"will lay out", [](UIViewController* c) { send(c, "viewWillLayoutSubviews"); }, {kHost, kNavBar}},
        {"did appear", [](UIViewController* c) { sendFlag(c, "viewDidAppear:"); }, {kHost, kTablePage, kNavBar}},
        {"other appearance", [&](UIViewController* c) { sendTraits(c, other.get()); }, {kHost, kClearCache, kTablePage, kNavBar}},
        {"same appearance", [&](UIViewController* c) { sendTraits(c, same.get()); }, {kHost}},
        {"first traits", [](UIViewController* c) { sendTraits(c, nullptr); }, {kHost}},
    });
}

TEST_F(PageHookOrderTest, ABasePageHandsTwoBarJobsToTheTransitionThatShowsIt) {
    Page p = pageOf(subclassOf(MMPageViewController::class_(), "PBOrderBasePage"));
    Strong<UIViewControllerTransitionCoordinator> coordinator = objc::make<UIViewControllerTransitionCoordinator>(
        nullptr, p.page.get(), p.navigation->view(), 0.35, true, false);
    p.page->LSSetOwnTransitionCoordinator(coordinator);
    EXPECT_EQ(noted([&] { sendFlag(p.page.get(), "viewWillAppear:"); }), (Calls{kNavBar, kHost, kTablePage, kNavBar}));
    EXPECT_EQ(noted([&] { coordinator->start(); }), (Calls{kNavBar}));
    EXPECT_EQ(noted([&] { coordinator->finish(); }), (Calls{kNavBar}));
    p.page->LSSetOwnTransitionCoordinator(nullptr);
    // Without a transition the page hands nothing on.
    EXPECT_EQ(p.page->transitionCoordinator(), nullptr);
    EXPECT_EQ(noted([&] { sendFlag(p.page.get(), "viewWillAppear:"); }), (Calls{kNavBar, kHost, kTablePage, kNavBar}));
}

TEST_F(PageHookOrderTest, ABaseTablePageLaysItsTableAgainAfterTheBasePagesHooks) {
    Page p = pageOf(subclassOf(MMTablePageViewController::class_(), "PBOrderTablePage"));
    const Strong<UITraitCollection> other = otherStyle(p.page.get());
    expectSteps(p.page.get(), {
        {"will appear", [](UIViewController* c) { sendFlag(c, "viewWillAppear:"); }, {kNavBar, kHost, kTablePage, kNavBar, kTablePage}},
        {"did appear", [](UIViewController* c) { sendFlag(c, "viewDidAppear:"); }, {kHost, kTablePage, kNavBar, kTablePage}},
        {"other appearance", [&](UIViewController* c) { sendTraits(c, other.get()); },
         {kHost, kClearCache, kTablePage, kNavBar, kClearCache, kTablePage}},
        {"first traits", [](UIViewController* c) { sendTraits(c, nullptr); }, {kHost}},
    });
}

TEST_F(PageHookOrderTest, TheGenericPagesLayTheirBackgroundsAfterTheHost) {
    {
        SCOPED_TRACE("table page");
        Page p = pageOf(WCTableBasedViewController::class_());
        EXPECT_EQ(noted([&] { send(p.page.get(), "viewDidLayoutSubviews"); }), (Calls{kHost, kPageBackground}));
        // Laid once: its table is done.
        EXPECT_EQ(noted([&] { send(p.page.get(), "viewDidLayoutSubviews"); }), (Calls{kHost}));
    }
    {
        SCOPED_TRACE("Moments album");
        Page p = pageOf(WCPersonalTimeLineViewController::class_());
        EXPECT_EQ(noted([&] { send(p.page.get(), "viewDidLayoutSubviews"); }), (Calls{kHost, kTimelineWalk}));
    }
}

TEST_F(PageHookOrderTest, TheHomeStyledListAndTheContactsPageFollowTheHost) {
    {
        SCOPED_TRACE("home-styled list");
        Page p = pageOf(WCBrandSessionListViewController::class_());
        const Strong<UITraitCollection> other = otherStyle(p.page.get());
        expectSteps(p.page.get(), {
            {"will appear", [](UIViewController* c) { sendFlag(c, "viewWillAppear:"); }, {kHost, kListSubviews}},
            {"did appear", [](UIViewController* c) { sendFlag(c, "viewDidAppear:"); }, {kHost, kListSubviews}},
            {"did lay out", [](UIViewController* c) { send(c, "viewDidLayoutSubviews"); }, {kHost, kListSubviews}},
            {"other appearance", [&](UIViewController* c) { sendTraits(c, other.get()); }, {kHost, kClearCache, kListSubviews}},
            {"first traits", [](UIViewController* c) { sendTraits(c, nullptr); }, {kHost}},
        });
    }
    {
        SCOPED_TRACE("contacts");
        Page p = pageOf(MMContactsViewController::class_());
        expectSteps(p.page.get(), {
            {"will appear", [](UIViewController* c) { sendFlag(c, "viewWillAppear:"); }, {kHost, kPageBackground, kSectionHeaders}},
            {"did appear", [](UIViewController* c) { sendFlag(c, "viewDidAppear:"); }, {kHost, kPageBackground}},
        });
    }
}

TEST_F(PageHookOrderTest, TheFadingPageGivesTheNextPageAWholeBarBeforeTheHostLeaves) {
    for (bool themed : {true, false}) {
        SCOPED_TRACE(themed ? "themed" : "extension switched off");
        LSSettings::shared()->setPluginEnabled(themed);
        Page p = pageOf(WCContactProfileViewController::class_());
        UINavigationBar* bar = p.navigation->navigationBar();
        // Faded out as the page lies at its top.
        bar->setAlpha(0);
        CGFloat alphaAtHost = -1;
        Calls leaving = noted([&] {
            atHost() = [&] { alphaAtHost = bar->alpha(); };
            sendFlag(p.page.get(), "viewWillDisappear:");
        });
        EXPECT_EQ(leaving, (Calls{kHost}));
        EXPECT_EQ(alphaAtHost, 1);
    }
}

} // namespace
