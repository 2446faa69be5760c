// The page background helpers over the host's real pages and a few small
// hand-built ones: which pages get which variant, the alias and "bg_global"
// lookup, one background view however often a page is skinned, still and
// animated backgrounds replacing each other, the table variants and the
// clearing passes with their limits.

#include "support/ThemedHost.h"
#include "support/HookTestSupport.h"

#include "../core/ThemeStoreTestSupport.h"
#include "../ui/GIFTestSupport.h"

#include "host/controllers/HostControllers.h"
#include "lustrine/core/LSSettings.h"
#include "lustrine/core/LSThemeResourceStore.h"
#include "lustrine/hooks/loader/LSPageBackground.h"
#include "lustrine/hooks/loader/LSStartup.h"
#include "platform/quartzcore/CAAnimation.h"
#include "platform/uikit/UIImageView.h"
#include "platform/uikit/UILabel.h"
#include "platform/uikit/UITableViewCell.h"
#include "platform/uikit/UITableViewHeaderFooterView.h"
#include "platform/uikit/UITextField.h"
#include "platform/uikit/UIVisualEffectView.h"

#include <gtest/gtest.h>

#include <optional>

// --- hand-built pages

/// A page of the extension's own: its name also holds a list page word, so
/// only the "LS" test keeps it untouched.
class PBOwnPage : public UIViewController {
    OBJC_CLASS(PBOwnPage)
public:
    PBOwnPage() = default;
    // Registered below under the same name, so the table can be reached by key as well as by
    // walking the subviews.
    Strong<UITableView> m_tableView;
};
// The runtime name differs from the C++ name, and lookups by class name see the runtime one.
// "LSContactsViewTestPage" starts with "LS" and also holds "Contacts", so this page tells the two
// name tests apart.
OBJC_CLASS_IMPL_NAMED(PBOwnPage, "LSContactsViewTestPage", UIViewController) {
    objc::class_addIvar(cls, "m_tableView", &PBOwnPage::m_tableView);
}

/// A table manager whose "tableView" is found by its instance variable.
class PBTableManager : public NSObject {
    OBJC_CLASS(PBTableManager)
public:
    PBTableManager() = default;
    // The C++ member is m_table, but the runtime knows it as "_tableView". A key lookup of
    // "tableView" reaches it through the underscore form, so there is no accessor method.
    Strong<UITableView> m_table;
};
OBJC_CLASS_IMPL_NAMED(PBTableManager, "PBTableManager", NSObject) {
    objc::class_addIvar(cls, "_tableView", &PBTableManager::m_table);
}

/// A page holding its table in the host's ivar, through a manager, or not at all.
class PBKeyedPage : public UIViewController {
    OBJC_CLASS(PBKeyedPage)
public:
    PBKeyedPage() = default;
    // Typed as NSObject and not as UITableView, so that a test can store a plain view here and
    // check that the lookup tests the kind of what it finds.
    Strong<NSObject> m_tableView;
    // Null until a test sets it. The lookup then has to go through two steps: this key on the
    // page, then "tableView" on the manager.
    Strong<PBTableManager> m_tableViewMgr;
};
OBJC_CLASS_IMPL_NAMED(PBKeyedPage, "PBKeyedPage", UIViewController) {
    objc::class_addIvar(cls, "m_tableView", &PBKeyedPage::m_tableView);
    objc::class_addIvar(cls, "m_tableViewMgr", &PBKeyedPage::m_tableViewMgr);
}

/// A page with no keys at all: every key lookup raises.
class PBPlainPage : public UIViewController {
    OBJC_CLASS(PBPlainPage)
public:
    PBPlainPage() = default;
};
// The empty body is the point of the class: with no instance variable registered, neither
// "m_tableView" nor "m_tableViewMgr" resolves on it.
OBJC_CLASS_IMPL_NAMED(PBPlainPage, "PBPlainPage", UIViewController) {}

/// A view whose class takes a colour setter of its own during a test, one
/// that can turn every colour into blue, as a host subclass may.
class PBColourSetterView : public UIView {
    OBJC_CLASS(PBColourSetterView)
public:
    PBColourSetterView() = default;
};
// A class of its own is needed because a method added at run time stays on the class. Adding the
// setter to UIView itself would change the other views of the process.
OBJC_CLASS_IMPL_NAMED(PBColourSetterView, "PBColourSetterView", UIView) {}

namespace {

// Read by the setter below on each call. A test turns it on around the calls it checks and off
// again afterwards, because the added method can't be taken back from the class.
bool s_setterTurnsBlue = false;

// Has the shape of a method body, with self and the selector first, so it can be installed with
// class_addMethod. The send starts above PBColourSetterView and therefore reaches UIView's own
// setter; a plain send to self would land here again without end.
void colourSetterTurningBlue(PBColourSetterView* self, SEL cmd, UIColor* colour) {
    objc::sendSuper<void>(self, PBColourSetterView::class_(), cmd, s_setterTurnsBlue ? UIColor::blueColor() : colour);
}

} // namespace

namespace {

using themedhost::png;
using themedhost::ThemeFile;

// The colours are compared as exact pixels, so they must stay distinct. Alias, global and other
// have their strong channel in red, green and blue respectively, which makes a failed comparison
// easy to read.
constexpr CGPixel kAlias{200, 10, 10, 255};
constexpr CGPixel kGlobal{10, 200, 10, 255};
constexpr CGPixel kOther{10, 10, 200, 255};
constexpr CGPixel kDark{40, 40, 40, 255};

/// GIFs told apart by the palette entry of their first frame.
constexpr int kAliasGIF = 100;
// Each GIF uses two neighbouring palette entries, here 150 and 151, so the first entries must be
// at least two apart for a frame to name its GIF without doubt.
constexpr int kGlobalGIF = 150;
constexpr int kOtherGIF = 220;

// Builds a 4 by 4 GIF of two frames, so that it counts as animated. Both entries are narrowed to a
// byte: 220 gives 220 and 221, while a first entry of 255 would wrap the second to 0.
std::vector<uint8_t> gif(int first) {
    return giftest::writeGIF(4, 4, {{uint8_t(first), 5}, {uint8_t(first + 1), 5}});
}

using hooktest::isClear;
using hooktest::mark;

// Reads the view that the helpers recorded on the page's root view, wherever it hangs. The result
// is null when nothing was recorded. It is a plain pointer, so a test that compares it after a
// replacement must hold the view itself.
UIView* backgroundOf(UIViewController* page) { return objc::as<UIView>(mark(page->view(), lsBackgroundViewKey)); }

/// The root subviews that are page backgrounds (still or animated).
size_t backgroundCount(UIViewController* page) {
    // Looks at direct children of the root view and no deeper, so a background placed as a table's
    // backgroundView isn't counted. Image views count with tag 0 alone, which leaves out those the
    // host or a test has tagged.
    size_t n = 0;
    for (const Strong<UIView>& s : page->view()->subviews()) {
        if (LSIsGIFView(s.get()) || (objc::as<UIImageView>(s.get()) && s->tag() == 0)) ++n;
    }
    return n;
}

/// What a background shows: an image view's picture, or a GIF view's frame.
std::optional<CGPixel> shown(UIView* view) {
    // Stays empty for a null view, for an image view without a picture and for a view whose layer
    // has no contents. All three end as nullopt, which the cases use for "nothing shown".
    CGImageRef image;
    if (auto* still = objc::as<UIImageView>(view)) image = still->image() ? still->image()->CGImage() : CGImageRef();
    else if (view) image = view->layer()->contents();
    if (!image) return std::nullopt;
    // One corner pixel is enough, since the test pictures are made from a single colour.
    return CGImageGetPixel(image, 0, 0);
}

/// The frame a GIF background shows once its decode has delivered (every
/// frame, the first included, is decoded off the main thread).
int shownGIF(UIView* view) {
    // The same -1 stands for "a still image" in the case tables, so a view of the wrong kind can't
    // pass for a palette entry.
    if (!LSIsGIFView(view)) return -1;
    // The order matters: first the decodes off the main thread must end, then the main queue is
    // run so that their results reach the layer. Read earlier, the contents could still be empty.
    LSGIFView::waitForPendingDecodes();
    LSPlatformDrainMainQueue();
    return giftest::frameIndexOf(view->layer()->contents());
}

// The components start at -1, outside the range of a colour, so a call that left them alone would
// fail the checks. The tolerance of 0.01 absorbs rounding. A failing ASSERT leaves this helper
// alone; the calling test goes on.
void expectColour(Arg<UIColor> colour, CGFloat r, CGFloat g, CGFloat b, CGFloat a) {
    ASSERT_NE(colour, nullptr);
    CGFloat cr = -1, cg = -1, cb = -1, ca = -1;
    ASSERT_TRUE(colour->getRed(&cr, &cg, &cb, &ca));
    EXPECT_NEAR(cr, r, 0.01);
    EXPECT_NEAR(cg, g, 0.01);
    EXPECT_NEAR(cb, b, 0.01);
    EXPECT_NEAR(ca, a, 0.01);
}

// Asking for the view makes the controller load it. The frame and the forced layout come next
// because the tests read visibleCells, and a table without a size or a layout would have no cells
// to show.
template <class C>
Strong<C> loadedPage() {
    Strong<C> page = UIViewController::create<C>();
    page->view()->setFrame(CGRectMake(0, 0, 393, 852));
    page->view()->layoutIfNeeded();
    return page;
}

// Shared base for the tests below. A test calls startWith once and then switchTheme for further
// themes, since the host is already running by then.
class PageBackgroundTest : public ThemedHostTest {
protected:
    // The theme is installed before the host starts, so that it is there when the host comes up. A
    // test that needs another appearance later sets it on the running host.
    void startWith(const std::vector<ThemeFile>& files, HostAppearance appearance = HostAppearance::Light) {
        installTheme("pagebg", files);
        start(appearance);
    }
    /// Another theme made active and loaded while the host runs.
    void switchTheme(const std::string& id, const std::vector<ThemeFile>& files) {
        // Installing alone doesn't change what the store has loaded, hence the reload. Running the
        // host until idle lets the work the reload has queued finish before the test looks at a
        // page. Pages made earlier keep living through the switch.
        installTheme(id, files);
        LSThemeResourceStore::shared()->reloadActiveTheme();
        HostRunUntilIdle();
    }
};

// --- which pages, which variant

TEST_F(PageBackgroundTest, PagesAreSortedIntoTheTwoVariantsByClassName) {
    // Only a global image is installed, so both variants find the same picture and the class name
    // alone decides where it goes.
    startWith({{"res/bg_global.png", png(kGlobal)}});
    struct Case {
        Strong<UIViewController> page;
        bool backgroundView;
    };
    // The first four pages get a view behind the table, in the root view. The last three get the
    // picture as the table's own backgroundView. MMGroupChatListViewController is there to show
    // that "List" in a name isn't enough for the first kind.
    const Case cases[] = {
        {loadedPage<WCMoreViewController>(), true},
        {loadedPage<MMContactsViewController>(), true},
        {loadedPage<MMDiscoverViewController>(), true},
        {loadedPage<WCSessionListViewController>(), true},
        {loadedPage<WCTableBasedViewController>(), false},
        {loadedPage<WCSettingViewController>(), false},
        {loadedPage<MMGroupChatListViewController>(), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(objc::class_getName(objc::object_getClass(c.page.get())));
        // The predicate and the outcome are checked side by side, so that the choice made inside
        // LSApplyPageBackground can't drift from what LSPageClassMatches answers.
        EXPECT_EQ(LSPageClassMatches(c.page.get()), c.backgroundView);
        LSApplyPageBackground(c.page.get(), "bg_global");
        UITableView* table = LSFindTableView(c.page.get());
        ASSERT_NE(table, nullptr);
        EXPECT_TRUE(mark(table, lsTableDoneKey));
        if (c.backgroundView) {
            EXPECT_EQ(backgroundCount(c.page.get()), 1u);
            EXPECT_EQ(table->backgroundView(), nullptr);
        } else {
            EXPECT_EQ(backgroundCount(c.page.get()), 0u);
            ASSERT_NE(table->backgroundView(), nullptr);
            EXPECT_EQ(table->backgroundView()->tag(), kLSTableBackgroundTag);
            // In this variant the recorded view is the table's backgroundView and no child of the
            // root, so code that uses the mark must not assume its superview is the root.
            EXPECT_EQ(backgroundOf(c.page.get()), table->backgroundView());
        }
    }
}

TEST_F(PageBackgroundTest, TheExtensionsOwnPagesAndExcludedHostPagesAreLeftAlone) {
    startWith({{"res/bg_global.png", png(kGlobal)}});
    Strong<PBOwnPage> own = UIViewController::create<PBOwnPage>();
    // The table is stored in the instance variable and also added as a subview, so finding it
    // can't fail. If the page stays untouched, the reason is its class and not a missing table.
    own->m_tableView = UITableView::make(CGRectMake(0, 0, 393, 852), UITableViewStylePlain);
    own->view()->addSubview(own->m_tableView.get());
    EXPECT_TRUE(LSIsOwnClass(own.get()));
    EXPECT_FALSE(LSIsOwnClass(loadedPage<MMContactsViewController>()));
    // Null counts as "not our own" and must not raise.
    EXPECT_FALSE(LSIsOwnClass(nullptr));

    const std::vector<Strong<UIViewController>> pages = {own, loadedPage<WCContactProfileViewController>(),
                                                         loadedPage<WCTimeLineViewController>()};
    for (const Strong<UIViewController>& page : pages) {
        SCOPED_TRACE(objc::class_getName(objc::object_getClass(page.get())));
        // Everything is compared with what the page held before the calls and not with an empty
        // page, since hooks that ran during loading may have left views and marks of their own.
        const size_t before = page->view()->subviews().size();
        UITableView* table = LSFindTableView(page.get());
        ASSERT_NE(table, nullptr);
        UIView* tableBackground = table->backgroundView();
        // The Moments page's own hooks may have laid its timeline already;
        // these calls must add nothing to what the page holds.
        NSObject* tableDone = mark(table, lsTableDoneKey);
        // Both entry points are tried, because each has to turn the page away for itself.
        LSApplyPageBackground(page.get(), "bg_global");
        LSApplyPageBackgroundToView(page.get(), "bg_global");
        EXPECT_EQ(page->view()->subviews().size(), before);
        EXPECT_EQ(table->backgroundView(), tableBackground);
        EXPECT_EQ(mark(table, lsTableDoneKey), tableDone);
        // The alias mark matters most here: a refresh works from it, so a mark left on an excluded
        // page would let a later refresh lay a background after all.
        EXPECT_FALSE(mark(page->view(), lsPageAliasKey));
        EXPECT_EQ(page->view()->layer()->contents(), CGImageRef());
    }
}

TEST_F(PageBackgroundTest, TheTableIsFoundByIvarThenManagerThenSubview) {
    startWith({{"res/bg_global.png", png(kGlobal)}});
    // Zero frames will do, since the lookup goes by keys and kinds and not by geometry. Three
    // separate tables make it plain which source answered.
    Strong<UITableView> ivarTable = UITableView::make(CGRectZero, UITableViewStylePlain);
    Strong<UITableView> managerTable = UITableView::make(CGRectZero, UITableViewStylePlain);
    Strong<UITableView> subviewTable = UITableView::make(CGRectZero, UITableViewStylePlain);

    Strong<PBKeyedPage> keyed = UIViewController::create<PBKeyedPage>();
    // A plain view comes first among the subviews, so the search has to pass over something that
    // isn't a table.
    keyed->view()->addSubview(UIView::make());
    keyed->view()->addSubview(subviewTable.get());
    // All three sources are filled at once and then taken away in turn: the instance variable
    // answers first, the manager second, the subview last. With one source at a time the order
    // would go unchecked.
    keyed->m_tableViewMgr = objc::make<PBTableManager>();
    keyed->m_tableViewMgr->m_table = managerTable;
    keyed->m_tableView = ivarTable;
    EXPECT_EQ(LSFindTableView(keyed.get()), ivarTable.get());
    // An ivar holding something else than a table counts as none.
    keyed->m_tableView = UIView::make();
    EXPECT_EQ(LSFindTableView(keyed.get()), managerTable.get());
    keyed->m_tableViewMgr->m_table = nullptr;
    EXPECT_EQ(LSFindTableView(keyed.get()), subviewTable.get());

    // Keys the page doesn't have raise inside the lookup and are skipped.
    Strong<PBPlainPage> plain = UIViewController::create<PBPlainPage>();
    // No keys and no subviews yet, so the search runs to its end and answers null.
    EXPECT_EQ(LSFindTableView(plain.get()), nullptr);
    plain->view()->addSubview(UIView::make());
    plain->view()->addSubview(subviewTable.get());
    EXPECT_EQ(LSFindTableView(plain.get()), subviewTable.get());
    EXPECT_EQ(LSFindTableView(nullptr), nullptr);

    // The host's pages keep their table in the host's own ivar.
    Strong<WCSettingViewController> settings = loadedPage<WCSettingViewController>();
    EXPECT_EQ(LSFindTableView(settings.get()), settings->tableView());
    // Without the ivar and out of the view, the table manager still names it.
    Strong<UITableView> table = settings->tableView();
    // The local Strong keeps the table alive while its instance variable is emptied and it leaves
    // the view. That closes the first and last way of the lookup and leaves the manager.
    settings->setValueForKey(nullptr, "m_tableView");
    table->removeFromSuperview();
    EXPECT_EQ(LSFindTableView(settings.get()), table.get());
}

// --- lookups and the one background view

TEST_F(PageBackgroundTest, TheAliasIsTriedFirstThenTheGlobalImageThenNothing) {
    struct Case {
        const char* name;
        std::vector<ThemeFile> files;
        std::optional<CGPixel> expected;
    };
    // "bg_me" is present in two of the themes but asked for in none, so a lookup that took any
    // image at hand would show kOther and fail.
    const Case cases[] = {
        {"alias", {{"res/bg_contacts.png", png(kAlias)}, {"res/bg_global.png", png(kGlobal)}}, kAlias},
        {"global", {{"res/bg_global.png", png(kGlobal)}, {"res/bg_me.png", png(kOther)}}, kGlobal},
        {"neither", {{"res/bg_me.png", png(kOther)}}, std::nullopt},
    };
    bool started = false;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The host can be started only once in a test, so the first case starts it and the later
        // ones switch the theme underneath it. Each case uses a new page, which carries no marks
        // from the one before.
        if (!started) startWith(c.files);
        else switchTheme(c.name, c.files);
        started = true;
        Strong<MMContactsViewController> page = loadedPage<MMContactsViewController>();
        // Taken before the call and compared as pointers afterwards: without an image the helper
        // must not clear the page either, or the user would see a transparent page with nothing
        // behind it.
        UIColor* rootColour = page->view()->backgroundColor();
        UIColor* tableColour = page->tableView()->backgroundColor();
        LSApplyPageBackground(page.get(), "bg_contacts");
        if (!c.expected) {
            EXPECT_EQ(backgroundCount(page.get()), 0u);
            EXPECT_EQ(backgroundOf(page.get()), nullptr);
            EXPECT_EQ(page->view()->backgroundColor(), rootColour);
            EXPECT_EQ(page->tableView()->backgroundColor(), tableColour);
            // The done mark is absent as well, so a page that found no image isn't taken for one
            // already handled.
            EXPECT_FALSE(mark(page->tableView(), lsTableDoneKey));
            continue;
        }
        EXPECT_EQ(shown(backgroundOf(page.get())), c.expected);
    }
}

TEST_F(PageBackgroundTest, OneBackgroundViewHoweverOftenAndLaterCallsCrossfade) {
    startWith({{"res/bg_contacts.png", png(kAlias)}});
    // Cells take this as their alpha, so 40 percent shows up below as 0.4. It is set before the
    // page is skinned because the tint is read at that time.
    LSSettings::shared()->setCellAlphaPercent(40);
    Strong<MMContactsViewController> page = loadedPage<MMContactsViewController>();
    UIView* root = page->view();
    UITableView* table = page->tableView();

    LSApplyPageBackground(page.get(), "bg_contacts");
    UIView* background = backgroundOf(page.get());
    ASSERT_NE(background, nullptr);
    auto* still = objc::as<UIImageView>(background);
    ASSERT_NE(still, nullptr);
    // The front of the subview list is the lowest in drawing order. Anywhere else the background
    // would cover the table.
    EXPECT_EQ(root->subviews().front().get(), background);
    // The root carries two marks that must name the same view: one is read to find the background,
    // the other tells clearing passes that this view holds one.
    EXPECT_EQ(mark(root, lsHasPageBackgroundKey), background);
    EXPECT_EQ(objc::as<NSString>(mark(root, lsPageAliasKey))->str(), "bg_contacts");
    EXPECT_TRUE(CGRectEqualToRect(background->frame(), root->bounds()));
    EXPECT_EQ(still->contentMode(), UIViewContentModeScaleAspectFill);
    EXPECT_TRUE(still->clipsToBounds());
    EXPECT_FALSE(still->isUserInteractionEnabled());
    EXPECT_EQ(still->autoresizingMask(), UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
    // The first call shows the image at once. A fade belongs to later calls, when there is
    // something to fade from.
    EXPECT_EQ(still->layer()->animationForKey("lsPageBgFade"), nullptr);

    // The page and its table are see-through; cells take the cell tint.
    EXPECT_TRUE(isClear(root));
    EXPECT_TRUE(isClear(table));
    EXPECT_FALSE(table->isOpaque());
    EXPECT_TRUE(mark(table, lsKeepClearKey));
    EXPECT_TRUE(mark(table, lsTableDoneKey));
    expectColour(table->separatorColor(), 0.5, 0.5, 0.5, 0.2);
    Strong<NSArray> cells = table->visibleCells();
    ASSERT_GT(cells->count(), 0u);
    for (NSUInteger i = 0; i < cells->count(); ++i) {
        auto* cell = objc::as<UITableViewCell>(cells->objectAtIndex(i));
        expectColour(cell->backgroundColor(), 1, 1, 1, 0.4);
        // Either form is accepted, because a content view may hold the shared clear colour or
        // another colour whose alpha is 0.
        EXPECT_TRUE(isClear(cell->contentView()) || cell->contentView()->backgroundColor()->alphaComponent() == 0);
    }

    // Repeats what several layout passes would do. The count, the pointer and the position must
    // all hold; a helper that added a view per call would leave four backgrounds here.
    for (int i = 0; i < 3; ++i) LSApplyPageBackground(page.get(), "bg_contacts");
    EXPECT_EQ(backgroundCount(page.get()), 1u);
    EXPECT_EQ(backgroundOf(page.get()), background);
    EXPECT_EQ(root->subviews().front().get(), background);
    auto* fade = objc::as<CATransition>(still->layer()->animationForKey("lsPageBgFade"));
    ASSERT_NE(fade, nullptr);
    EXPECT_EQ(fade->type(), kCATransitionFade);
    EXPECT_DOUBLE_EQ(fade->duration(), 0.4);
    EXPECT_EQ(shown(background), kAlias);
}

TEST_F(PageBackgroundTest, StillAndAnimatedAliasesPickTheBackgroundKind) {
    struct Case {
        const char* name;
        std::vector<ThemeFile> files;
        int gifShown;                     // -1: a still image
        std::optional<CGPixel> stillShown;
    };
    // An animated image beats a still one even when it is merely the global one: a still
    // "bg_contacts" with a GIF "bg_global" shows entry 150. Between two of the same kind the alias
    // wins, as in the third case, 100 and not 150, and in the fourth.
    const Case cases[] = {
        {"still alias, GIF global", {{"res/bg_contacts.png", png(kAlias)}, {"res/bg_global.gif", gif(kGlobalGIF)}}, kGlobalGIF, {}},
        {"GIF alias, still global", {{"res/bg_contacts.gif", gif(kAliasGIF)}, {"res/bg_global.png", png(kGlobal)}}, kAliasGIF, {}},
        {"GIF alias, GIF global", {{"res/bg_contacts.gif", gif(kAliasGIF)}, {"res/bg_global.gif", gif(kGlobalGIF)}}, kAliasGIF, {}},
        {"both still", {{"res/bg_contacts.png", png(kAlias)}, {"res/bg_global.png", png(kGlobal)}}, -1, kAlias},
        {"GIF global only", {{"res/bg_global.gif", gif(kGlobalGIF)}}, kGlobalGIF, {}},
    };
    bool started = false;
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (!started) startWith(c.files);
        else switchTheme("kind" + std::to_string(n), c.files);
        started = true;
        ++n;
        Strong<MMContactsViewController> page = loadedPage<MMContactsViewController>();
        LSApplyPageBackground(page.get(), "bg_contacts");
        UIView* background = backgroundOf(page.get());
        ASSERT_NE(background, nullptr);
        EXPECT_EQ(backgroundCount(page.get()), 1u);
        EXPECT_EQ(LSIsGIFView(background), c.gifShown >= 0);
        if (c.gifShown >= 0) EXPECT_EQ(shownGIF(background), c.gifShown);
        else EXPECT_EQ(shown(background), c.stillShown);
    }
}

TEST_F(PageBackgroundTest, GIFHelpersAnswerOnlyForAnimatedAliasesOfAnActiveTheme) {
    // Asked before any theme is installed or the host started: the answers must be false and null
    // and must not depend on a loaded theme.
    EXPECT_FALSE(LSThemeAliasIsGIF("bg_global"));
    EXPECT_EQ(LSMakeGIFBackgroundView("bg_global", CGRectMake(0, 0, 10, 10)), nullptr);
    startWith({{"res/bg_global.gif", gif(kGlobalGIF)}, {"res/bg_me.png", png(kOther)}});
    EXPECT_TRUE(LSThemeAliasIsGIF("bg_global"));
    EXPECT_FALSE(LSThemeAliasIsGIF("bg_me"));
    EXPECT_FALSE(LSThemeAliasIsGIF("bg_missing"));
    EXPECT_FALSE(LSThemeAliasIsGIF(nullptr));
    // A still image yields no GIF view, so callers can take null as the sign to lay an image view
    // instead.
    EXPECT_EQ(LSMakeGIFBackgroundView("bg_me", CGRectMake(0, 0, 10, 10)), nullptr);
    Strong<LSGIFView> view = LSMakeGIFBackgroundView("bg_global", CGRectMake(0, 0, 30, 20));
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(LSIsGIFView(view.get()));
    EXPECT_FALSE(LSIsGIFView(UIView::make()));
    EXPECT_FALSE(LSIsGIFView(nullptr));
    EXPECT_TRUE(CGRectEqualToRect(view->frame(), CGRectMake(0, 0, 30, 20)));
    EXPECT_EQ(shownGIF(view.get()), kGlobalGIF);

    // The theme stays loaded; the switch alone makes both helpers answer as if there were no GIF.
    // Callers therefore need no check of their own for it.
    LSSettings::shared()->setPluginEnabled(NO);
    EXPECT_FALSE(LSThemeAliasIsGIF("bg_global"));
    EXPECT_EQ(LSMakeGIFBackgroundView("bg_global", CGRectMake(0, 0, 10, 10)), nullptr);
}

TEST_F(PageBackgroundTest, APackagedThemesGIFPlaysFromItsBytesAndALaterThemesReplacesIt) {
    // The GIF exists only inside the package, so there is no file path to play it from. The key
    // beginning with "data_" below shows that it was made from bytes.
    startWith({{"theme.lsx", themestore::makeZip({{"res/bg_global.gif", gif(kAliasGIF)}})}});
    Strong<LSGIFView> first = LSMakeGIFBackgroundView("bg_global", CGRectMake(0, 0, 20, 20));
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->cacheKey()->view().starts_with("data_"));
    EXPECT_EQ(shownGIF(first.get()), kAliasGIF);
    Strong<MMContactsViewController> page = loadedPage<MMContactsViewController>();
    // The package has no "bg_contacts", so this goes through the fallback to "bg_global" with a
    // packaged theme.
    LSApplyPageBackground(page.get(), "bg_contacts");
    // Held: a freed view's address may be the next view's.
    Strong<UIView> before = backgroundOf(page.get());
    EXPECT_EQ(shownGIF(before.get()), kAliasGIF);

    // Another package under the same alias: its bytes, not the ones the
    // first theme left in the GIF data cache.
    switchTheme("second", {{"theme.lsx", themestore::makeZip({{"res/bg_global.gif", gif(kOtherGIF)}})}});
    // Alias and path inside the package are the same as before and only the bytes differ, 220
    // instead of 100. A cache keyed by name alone would show 100 again.
    Strong<LSGIFView> second = LSMakeGIFBackgroundView("bg_global", CGRectMake(0, 0, 20, 20));
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(shownGIF(second.get()), kOtherGIF);
    LSApplyPageBackground(page.get(), "bg_contacts");
    // A GIF is replaced by laying a new view, and the old one must go: the count below stays at 1.
    EXPECT_NE(backgroundOf(page.get()), before.get());
    EXPECT_EQ(shownGIF(backgroundOf(page.get())), kOtherGIF);
    EXPECT_EQ(backgroundCount(page.get()), 1u);
}

TEST_F(PageBackgroundTest, AThemeChangeReplacesTheBackgroundAndLeavesExactlyOne) {
    struct Case {
        const char* name;
        std::vector<ThemeFile> before, after;
        int gifAfter;                     // -1: a still image
        std::optional<CGPixel> stillAfter;
    };
    // The four cases cover both changes of kind and both changes within a kind. In the third the
    // new theme has only a global GIF, so the source changes from alias to fallback as well.
    const Case cases[] = {
        {"GIF to still", {{"res/bg_contacts.gif", gif(kAliasGIF)}}, {{"res/bg_contacts.png", png(kOther)}}, -1, kOther},
        {"still to GIF", {{"res/bg_contacts.png", png(kAlias)}}, {{"res/bg_contacts.gif", gif(kOtherGIF)}}, kOtherGIF, {}},
        {"GIF to another GIF", {{"res/bg_contacts.gif", gif(kAliasGIF)}}, {{"res/bg_global.gif", gif(kOtherGIF)}}, kOtherGIF, {}},
        {"still to still", {{"res/bg_contacts.png", png(kAlias)}}, {{"res/bg_contacts.png", png(kOther)}}, -1, kOther},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Only the first case may start the host. The counter is raised when the "after" theme is
        // named, so the ids run after0, before1, after1, before2 and so on, without a repeat.
        if (n == 0) startWith(c.before);
        else switchTheme("before" + std::to_string(n), c.before);
        Strong<MMContactsViewController> page = loadedPage<MMContactsViewController>();
        LSApplyPageBackground(page.get(), "bg_contacts");
        // Held, so that a background the change takes away can still be
        // asked whether it left the page.
        Strong<UIView> first = backgroundOf(page.get());
        ASSERT_NE(first, nullptr);

        // The same page lives through the switch, so the second call meets the marks and the view
        // that the first one left.
        switchTheme("after" + std::to_string(n++), c.after);
        LSApplyPageBackground(page.get(), "bg_contacts");
        UIView* now = backgroundOf(page.get());
        ASSERT_NE(now, nullptr);
        EXPECT_EQ(backgroundCount(page.get()), 1u);
        EXPECT_EQ(page->view()->subviews().front().get(), now);
        EXPECT_EQ(mark(page->view(), lsHasPageBackgroundKey), now);
        EXPECT_EQ(LSIsGIFView(now), c.gifAfter >= 0);
        if (c.gifAfter >= 0) EXPECT_EQ(shownGIF(now), c.gifAfter);
        else EXPECT_EQ(shown(now), c.stillAfter);
        // A still background is kept and crossfaded; a change of kind or of
        // GIF lays a new view.
        EXPECT_EQ(now == first.get(), std::string(c.name) == "still to still");
        // Ties the two facts together: the first view still has a superview exactly when it is
        // still the background. A view dropped from the mark but left in the page would fail here.
        EXPECT_EQ(first->superview() != nullptr, now == first);
    }
}

TEST_F(PageBackgroundTest, AnAnimatedBackgroundFollowsTheAppearanceAndRestartsWhenStopped) {
    startWith({{"res/bg_contacts.gif", gif(kAliasGIF)}, {"res/bg_contacts_dark.gif", gif(kOtherGIF)}});
    Strong<MMContactsViewController> page = loadedPage<MMContactsViewController>();
    LSApplyPageBackground(page.get(), "bg_contacts");
    auto* light = objc::as<LSGIFView>(backgroundOf(page.get()));
    ASSERT_NE(light, nullptr);
    // The animation must have been submitted before it is stopped below; otherwise the test would
    // stop something that hasn't begun, and a later start could come from the late decode and not
    // from the refresh.
    LSGIFView::waitForPendingDecodes();
    LSPlatformDrainMainQueue();
    ASSERT_TRUE(light->animationSubmitted());

    light->stopAnimating();
    ASSERT_FALSE(light->isAnimating());
    // The new height of 700 is set without another apply call, so it falls to the refresh to bring
    // the frame to the root's bounds. With the image unchanged it keeps the same view and just
    // starts it again.
    page->view()->setFrame(CGRectMake(0, 0, 393, 700));
    LSRefreshPageBackground(page.get());
    EXPECT_EQ(backgroundOf(page.get()), light);
    EXPECT_TRUE(light->isAnimating());
    EXPECT_TRUE(CGRectEqualToRect(light->frame(), page->view()->bounds()));

    // The alias recorded on the page is still "bg_contacts"; the appearance alone makes it resolve
    // to the "_dark" file, and a different GIF means a different view.
    HostSetAppearance(HostAppearance::Dark);
    LSRefreshPageBackground(page.get());
    UIView* dark = backgroundOf(page.get());
    ASSERT_NE(dark, nullptr);
    EXPECT_NE(dark, light);
    EXPECT_EQ(shownGIF(dark), kOtherGIF);
    EXPECT_EQ(backgroundCount(page.get()), 1u);
}

TEST_F(PageBackgroundTest, RefreshNeedsAnAliasAndTheSwitch) {
    startWith({{"res/bg_contacts.png", png(kAlias)}});
    Strong<MMContactsViewController> page = loadedPage<MMContactsViewController>();
    // Nothing was applied yet, so the root has no alias mark and the refresh has nothing to look
    // up. It must not fall back to the global name by itself.
    LSRefreshPageBackground(page.get());
    EXPECT_EQ(backgroundOf(page.get()), nullptr);

    LSApplyPageBackground(page.get(), "bg_contacts");
    auto* still = objc::as<UIImageView>(backgroundOf(page.get()));
    ASSERT_NE(still, nullptr);
    // Switching page backgrounds off leaves what is there and refreshes nothing.
    LSSettings::shared()->setThemePageBgEnabled(NO);
    // The picture is taken out as a probe. If either call below still worked with the switch off,
    // it would put the image back, and the null check would catch it.
    still->setImage(nullptr);
    LSApplyPageBackground(page.get(), "bg_contacts");
    LSRefreshPageBackground(page.get());
    EXPECT_EQ(backgroundOf(page.get()), still);
    EXPECT_EQ(still->image(), nullptr);
    EXPECT_EQ(still->layer()->animationForKey("lsPageBgFade"), nullptr);
}

// --- cell colours

TEST_F(PageBackgroundTest, CellColourIsTheUsersHexElseWhiteOrDarkGreyAtTheCellAlpha) {
    // A dark image keeps force-light off, so the dark appearance counts.
    startWith({{"res/bg_global.png", png(kGlobal)}, {"res/bg_global_dark.png", png(kDark)}});
    struct Case {
        const char* hex;
        NSInteger percent;
        bool dark;
        CGFloat r, g, b, a;
    };
    // Without a hex the base is white in light and 0.15 grey in dark. The alpha comes from the
    // percentage in all cases: "#FF800010" ends in an alpha of 0x10, about 0.06, yet at 60 percent
    // the result is 0.6. The green byte 0x80 is 128, so about 0.5.
    const Case cases[] = {
        {"", 40, false, 1, 1, 1, 0.4},
        {"", 40, true, 0.15, 0.15, 0.15, 0.4},
        {"", 0, false, 1, 1, 1, 0},
        {"", 100, true, 0.15, 0.15, 0.15, 1},
        {"#FF8000", 25, false, 1, 128 / 255.0, 0, 0.25},
        {"#FF800010", 60, true, 1, 128 / 255.0, 0, 0.6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.hex) + " " + std::to_string(c.percent) + (c.dark ? " dark" : " light"));
        HostSetAppearance(c.dark ? HostAppearance::Dark : HostAppearance::Light);
        LSSettings::shared()->setCellBgColorHex(c.hex);
        LSSettings::shared()->setCellAlphaPercent(c.percent);
        // The cast comes before the division, so 25 gives 0.25; in whole numbers it would give 0.
        expectColour(LSCellBackgroundColor(CGFloat(c.percent) / 100), c.r, c.g, c.b, c.a);

        // The colour is also checked on a real cell, to show that the page helper reads the same
        // settings. A page per case keeps the tint of an earlier case out of the result.
        Strong<MMContactsViewController> page = loadedPage<MMContactsViewController>();
        LSApplyPageBackground(page.get(), "bg_contacts");
        Strong<NSArray> cells = page->tableView()->visibleCells();
        ASSERT_GT(cells->count(), 0u);
        expectColour(objc::as<UITableViewCell>(cells->objectAtIndex(0))->backgroundColor(), c.r, c.g, c.b, c.a);
    }
}

// --- the table variants

TEST_F(PageBackgroundTest, TheTableBackgroundVariantReusesItsTaggedImageView) {
    startWith({{"res/bg_fav.png", png(kAlias)}, {"res/bg_global.png", png(kGlobal)}});
    LSSettings::shared()->setCellAlphaPercent(50);
    Strong<WCTableBasedViewController> page = loadedPage<WCTableBasedViewController>();
    UITableView* table = page->tableView();
    // Three coloured views are placed where the clearing has to find them: directly in the table,
    // one level inside that view, and beside the table in the root.
    Strong<UIView> overlayView = UIView::make(CGRectMake(0, 0, 50, 20));
    UIView* overlay = overlayView.get();
    table->addSubview(overlay);
    overlay->setBackgroundColor(UIColor::redColor());
    Strong<UIView> overlayChild = UIView::make();
    overlayChild->setBackgroundColor(UIColor::redColor());
    overlay->addSubview(overlayChild.get());
    Strong<UIView> rootExtra = UIView::make(CGRectMake(0, 0, 10, 10));
    rootExtra->setBackgroundColor(UIColor::redColor());
    page->view()->addSubview(rootExtra.get());

    LSApplyPageBackgroundToView(page.get(), "bg_fav");
    auto* background = objc::as<UIImageView>(table->backgroundView());
    ASSERT_NE(background, nullptr);
    EXPECT_EQ(background->tag(), kLSTableBackgroundTag);
    EXPECT_EQ(background->contentMode(), UIViewContentModeScaleAspectFill);
    EXPECT_EQ(shown(background), kAlias);
    // The picture is set twice, in the table's background and as the contents of the root's layer,
    // so the area around the table shows it too. Both must come from the same image.
    EXPECT_EQ(page->view()->layer()->contents(), background->image()->CGImage());
    EXPECT_EQ(page->view()->layer()->contentsGravity(), kCAGravityResizeAspectFill);
    EXPECT_FALSE(page->view()->isOpaque());
    EXPECT_EQ(backgroundOf(page.get()), background);
    EXPECT_EQ(objc::as<NSString>(mark(page->view(), lsPageAliasKey))->str(), "bg_fav");
    EXPECT_TRUE(mark(table, lsTableDoneKey));
    EXPECT_TRUE(isClear(table));
    expectColour(table->separatorColor(), 0.5, 0.5, 0.5, 0.2);
    EXPECT_TRUE(isClear(rootExtra.get()));
    EXPECT_TRUE(isClear(overlay));
    EXPECT_TRUE(isClear(overlayChild.get()));
    Strong<NSArray> cells = table->visibleCells();
    ASSERT_GT(cells->count(), 0u);
    auto* cell = objc::as<UITableViewCell>(cells->objectAtIndex(0));
    expectColour(cell->backgroundColor(), 1, 1, 1, 0.5);
    // Opaque flags have to go together with the tint: a half transparent view that claims to be
    // opaque may be drawn without what lies behind it.
    EXPECT_FALSE(cell->isOpaque());
    EXPECT_FALSE(cell->contentView()->isOpaque());

    // The alias doesn't exist, so the global image is used, and it goes into the image view
    // already there: same pointer, new picture. This is also the only sign that a second call
    // updates the image at all.
    LSApplyPageBackgroundToView(page.get(), "bg_missing");
    EXPECT_EQ(table->backgroundView(), background);
    EXPECT_EQ(shown(background), kGlobal);
    // No table, no change.
    Strong<PBPlainPage> plain = UIViewController::create<PBPlainPage>();
    // A page without a table is left before the root's layer is touched, even though "bg_fav"
    // exists.
    LSApplyPageBackgroundToView(plain.get(), "bg_fav");
    EXPECT_EQ(plain->view()->layer()->contents(), CGImageRef());
}

TEST_F(PageBackgroundTest, TableHeaderAndSectionViewsOfTheBackgroundVariantAreCleared) {
    startWith({{"res/bg_contacts.png", png(kAlias)}});
    Strong<MMContactsViewController> page = loadedPage<MMContactsViewController>();
    UITableView* table = page->tableView();
    UIView* header = table->tableHeaderView();
    // The host's page must bring a header of its own, or the checks below would prove nothing.
    ASSERT_NE(header, nullptr);
    LSApplyPageBackground(page.get(), "bg_contacts");
    EXPECT_TRUE(isClear(header));
    EXPECT_TRUE(mark(header, lsKeepClearKey));
    bool sawSectionHeader = false;
    for (const Strong<UIView>& s : table->subviews()) {
        // Section headers are picked out by runtime class name, as the test has no typed access to
        // them. The flag beside it makes sure at least one was met, so the loop can't pass by
        // skipping everything.
        if (std::string_view(objc::class_getName(objc::object_getClass(s.get()))).find("Header") == std::string_view::npos) continue;
        sawSectionHeader = true;
        EXPECT_EQ(s->backgroundColor()->alphaComponent(), 0);
    }
    EXPECT_TRUE(sawSectionHeader);
}

TEST_F(PageBackgroundTest, TheTablePageVariantInstallsItsViewOnceAndReusesTaggedTables) {
    startWith({{"res/bg_global.png", png(kGlobal)}, {"res/bg_other.png", png(kOther)}});
    // Gives 0.3 in the cell checks below.
    LSSettings::shared()->setCellAlphaPercent(30);
    Strong<WCSettingViewController> page = loadedPage<WCSettingViewController>();
    UITableView* table = page->tableView();
    LSApplyTablePageBackground(page.get());
    // The tag is on the table and tells later calls that this variant has been here. It is
    // separate from kLSTableBackgroundTag, which the other variant puts on the image view.
    EXPECT_EQ(table->tag(), kLSTablePageTag);
    auto* background = objc::as<UIImageView>(table->backgroundView());
    ASSERT_NE(background, nullptr);
    EXPECT_EQ(shown(background), kGlobal);
    EXPECT_FALSE(background->isUserInteractionEnabled());
    EXPECT_TRUE(mark(table, lsTableDoneKey));
    EXPECT_EQ(table->backgroundColor()->alphaComponent(), 0);
    EXPECT_EQ(page->view()->layer()->contents(), background->image()->CGImage());
    Strong<NSArray> cells = table->visibleCells();
    ASSERT_GT(cells->count(), 0u);
    auto* cell = objc::as<UITableViewCell>(cells->objectAtIndex(0));
    expectColour(cell->backgroundColor(), 1, 1, 1, 0.3);
    // This variant tints the content view as well as the cell, while the other clears the content
    // view. The two layers of 0.3 are therefore drawn over each other.
    expectColour(cell->contentView()->backgroundColor(), 1, 1, 1, 0.3);

    // The second call finds the tag and keeps the view, so the pointer doesn't change.
    LSApplyTablePageBackground(page.get());
    EXPECT_EQ(table->backgroundView(), background);

    // A table that already carries the tag keeps the image view it has.
    Strong<WCSettingViewController> tagged = loadedPage<WCSettingViewController>();
    // An empty image view stands in for one installed earlier. The tag on the table is enough for
    // it to be reused, and the call fills in its picture.
    Strong<UIImageView> own = UIView::make<UIImageView>();
    tagged->tableView()->setBackgroundView(own.get());
    tagged->tableView()->setTag(kLSTablePageTag);
    LSApplyTablePageBackground(tagged.get());
    EXPECT_EQ(tagged->tableView()->backgroundView(), own.get());
    EXPECT_EQ(shown(own.get()), kGlobal);
    // One whose image view was taken away gets a new one.
    tagged->tableView()->setBackgroundView(nullptr);
    LSApplyTablePageBackground(tagged.get());
    ASSERT_NE(objc::as<UIImageView>(tagged->tableView()->backgroundView()), nullptr);
    EXPECT_EQ(shown(tagged->tableView()->backgroundView()), kGlobal);
}

TEST_F(PageBackgroundTest, TheTablePageVariantClearsTheHostsCellContentKinds) {
    startWith({{"res/bg_global.png", png(kGlobal)}});
    Strong<WCSettingViewController> page = loadedPage<WCSettingViewController>();
    UITableView* table = page->tableView();
    Strong<NSArray> cells = table->visibleCells();
    ASSERT_GT(cells->count(), 0u);
    UIView* content = objc::as<UITableViewCell>(cells->objectAtIndex(0))->contentView();

    struct Case {
        const char* name;
        Strong<UIView> view;
        bool cleared;
    };
    // The kinds are told apart by class: text fields and the host's own containers and labels are
    // cleared, while a plain UIView or UILabel in a cell keeps its colour.
    const Case cases[] = {
        {"text field", UIView::make<UITextField>(), true},
        {"host container", UIView::make<MMUIView>(), true},
        {"host label", UIView::make<MMUILabel>(), true},
        {"row label", UIView::make<MMRowLabelView>(), true},
        {"plain view", UIView::make(), false},
        {"plain label", UIView::make<UILabel>(), false},
    };
    std::vector<Strong<UIView>> children;
    for (const Case& c : cases) {
        c.view->setBackgroundColor(UIColor::redColor());
        // Each view gets a coloured plain child. The pass goes into the views it clears and stays
        // out of the others, so the child is expected to share its parent's fate.
        Strong<UIView> child = UIView::make();
        child->setBackgroundColor(UIColor::redColor());
        c.view->addSubview(child.get());
        children.push_back(child);
        content->addSubview(c.view.get());
    }
    // Placed straight in the table, where another rule holds than in cell content: the button
    // keeps its colour, and the plain view, which would be spared inside a cell, is cleared.
    Strong<UIButton> button = UIButton::buttonWithType(UIButtonTypeCustom);
    button->setBackgroundColor(UIColor::redColor());
    table->addSubview(button.get());
    Strong<UIView> loose = UIView::make();
    loose->setBackgroundColor(UIColor::redColor());
    table->addSubview(loose.get());

    LSApplyTablePageBackground(page.get());
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].name);
        EXPECT_EQ(cases[i].view->backgroundColor()->alphaComponent() == 0, cases[i].cleared);
        EXPECT_EQ(children[i]->backgroundColor()->alphaComponent() == 0, cases[i].cleared);
    }
    EXPECT_EQ(button->backgroundColor()->alphaComponent(), 1);
    EXPECT_EQ(loose->backgroundColor()->alphaComponent(), 0);
}

TEST_F(PageBackgroundTest, TheVariantsWaitForTheGateAndAnImage) {
    // "bg_me" is no source for the table page variant, which takes no alias and looks for the
    // global image, so here it must leave the table untagged.
    startWith({{"res/bg_me.png", png(kOther)}});
    Strong<WCSettingViewController> page = loadedPage<WCSettingViewController>();
    // No global image: the table page variant has nothing to lay.
    LSApplyTablePageBackground(page.get());
    EXPECT_NE(page->tableView()->tag(), kLSTablePageTag);

    switchTheme("withglobal", {{"res/bg_global.png", png(kGlobal)}});
    // The plus sign turns each lambda into a plain function pointer. Without it the three would
    // have three different types and couldn't share one list.
    for (auto close : {+[] { LSSettings::shared()->setThemePageBgEnabled(NO); }, +[] { LSSettings::shared()->setPluginEnabled(NO); },
                       +[] { LSSetStartupReady(false); }}) {
        // Both pages are loaded while the gate is still open, so closing it affects the apply
        // calls alone and not the building of the pages.
        Strong<WCSettingViewController> closed = loadedPage<WCSettingViewController>();
        Strong<MMContactsViewController> contacts = loadedPage<MMContactsViewController>();
        close();
        LSApplyTablePageBackground(closed.get());
        LSApplyPageBackground(contacts.get(), "bg_contacts");
        EXPECT_NE(closed->tableView()->tag(), kLSTablePageTag);
        EXPECT_EQ(backgroundOf(contacts.get()), nullptr);
        // All three are opened again whichever was closed, so each round tests a single closed
        // gate and the last one leaves nothing shut.
        LSSettings::shared()->setThemePageBgEnabled(YES);
        LSSettings::shared()->setPluginEnabled(YES);
        LSSetStartupReady(true);
    }
}

// --- clearing passes

TEST_F(PageBackgroundTest, MakingAViewTransparentAgainUndoesWhatChangedSinceAndHonoursItsClassesSetter) {
    startWith({{"res/bg_global.png", png(kGlobal)}});
    // The clearing passes run on every layout and leave alone what an earlier
    // pass left clear; whatever changed since is cleared again.
    struct Change {
        const char* name;
        void (*apply)(UIView*);
    };
    // Each change spoils one property that the quick test has to look at: the view's colour, the
    // layer's colour, the opaque flag and the layer's pattern. The second leaves the view's own
    // colour clear, so a check of the view alone would miss it.
    const Change changes[] = {
        {"a colour on the view", [](UIView* v) { v->setBackgroundColor(UIColor::redColor()); }},
        {"a colour on its layer alone", [](UIView* v) { v->layer()->setBackgroundColor(UIColor::redColor()->CGColor()); }},
        {"made opaque", [](UIView* v) { v->setOpaque(true); }},
        {"a pattern on its layer", [](UIView* v) { v->layer()->LSSetBackgroundPattern(CGImageCreateFilled(2, 2, kAlias), 1, 1); }},
    };
    const Strong<UIView> views[] = {UIView::make(CGRectMake(0, 0, 40, 40)), UITableViewHeaderFooterView::make("header")};
    for (const Strong<UIView>& view : views) {
        for (const Change& change : changes) {
            SCOPED_TRACE(std::string(LSClassNameOf(view.get())) + ", " + change.name);
            LSMakeTransparent(view.get());
            // Every change begins from a view proven clear, so what follows is caused by that
            // change and not left over from the one before.
            ASSERT_TRUE(LSShowsClearColour(view.get()));
            change.apply(view.get());
            // This is the condition that lets the pass skip a view. If it stayed true after a
            // change, the call below would return early and the change would remain visible.
            EXPECT_FALSE(LSShowsClearColour(view.get()));
            LSMakeTransparent(view.get());
            // Compared with the shared clear colour object itself, which is stricter than an alpha
            // of 0.
            EXPECT_EQ(view->backgroundColor(), UIColor::clearColor());
            EXPECT_TRUE(isClear(view.get()));
            EXPECT_FALSE(view->layer()->isOpaque());
            EXPECT_FALSE(view->layer()->LSBackgroundPattern());
        }
    }
    EXPECT_FALSE(LSShowsClearColour(nullptr));

    // A view kept clear turns not opaque whenever it is given a colour, the
    // clear one included; made opaque since, it is given the colour again.
    Strong<UIView> kept = UIView::make(CGRectMake(0, 0, 40, 40));
    LSMakeTransparent(kept.get());
    objc::objc_setAssociatedObject(kept.get(), &lsKeepClearKey, NSNumber::numberWithBool(true), objc::AssociationPolicy::Retain);
    kept->setOpaque(true);
    // Opaque is the only thing wrong at this point, as the colour was clear already. A setter that
    // skipped an equal colour would leave the layer opaque.
    LSSetClearColour(kept.get());
    EXPECT_FALSE(kept->layer()->isOpaque());

    // A class whose own setter answers a clear colour with another is sent
    // the colour again, even over a view that shows clear; here the setter
    // comes after the view was cleared, as a hook installed over shown views.
    Strong<PBColourSetterView> view = UIView::make<PBColourSetterView>(CGRectMake(0, 0, 40, 40));
    // Cleared before the class has a setter of its own, so the view truly shows clear when the
    // method is added.
    LSMakeTransparent(view.get());
    objc::class_addMethod(PBColourSetterView::class_(), SEL_("setBackgroundColor:"), &colourSetterTurningBlue);
    s_setterTurnsBlue = true;
    // The view's colour hasn't changed since it was cleared; the answer is false because of the
    // class's setter, which therefore has to be looked up at each call and not once per class.
    EXPECT_FALSE(LSShowsClearColour(view.get()));
    LSMakeTransparent(view.get());
    s_setterTurnsBlue = false;
    // The view reports blue, since the setter was sent the colour and turned it, yet the layer
    // below is clear. Blue proves the setter was called; the alpha of 0 proves the layer ends up
    // clear all the same.
    EXPECT_EQ(view->backgroundColor(), UIColor::blueColor());
    EXPECT_EQ(CGColorGetAlpha(view->layer()->backgroundColor()), 0);
}

TEST_F(PageBackgroundTest, ClearingTableSubviewsSparesTablesImagesAndOtherPagesToItsDepth) {
    startWith({{"res/bg_global.png", png(kGlobal)}});
    Strong<UIView> root = UIView::make(CGRectMake(0, 0, 100, 100));
    Strong<UITableView> table = UITableView::make(CGRectMake(0, 0, 100, 100), UITableViewStylePlain);
    Strong<UITableView> otherTable = UITableView::make(CGRectZero, UITableViewStylePlain);
    Strong<UIImageView> hostImage = UIView::make<UIImageView>();
    Strong<UIImageView> taggedImage = UIView::make<UIImageView>();
    // Any tag that isn't the page image's own would do. An untagged image view is spared and a
    // tagged one cleared, while kLSPageImageTag is spared again.
    taggedImage->setTag(7);
    Strong<UIImageView> pageImage = UIView::make<UIImageView>();
    pageImage->setTag(kLSPageImageTag);
    Strong<UIView> carrier = UIView::make();
    // The value is just some view; it is the presence of the mark that makes the pass leave this
    // view out.
    objc::objc_setAssociatedObject(carrier.get(), &lsHasPageBackgroundKey, UIView::make(), objc::AssociationPolicy::Retain);
    Strong<UIView> container = UIView::make();
    Strong<UITableView> nestedTable = UITableView::make(CGRectZero, UITableViewStylePlain);
    container->addSubview(nestedTable.get());
    // A chain of ten views, each inside the one before.
    std::vector<Strong<UIView>> chain;
    UIView* parent = container.get();
    for (int i = 0; i < 10; ++i) {
        chain.push_back(UIView::make());
        parent->addSubview(chain.back().get());
        parent = chain.back().get();
    }
    for (UIView* v : std::initializer_list<UIView*>{table.get(), otherTable.get(), hostImage.get(), taggedImage.get(),
                                                     pageImage.get(), carrier.get(), container.get()}) {
        root->addSubview(v);
    }
    std::vector<UIView*> all = {table.get(), otherTable.get(), hostImage.get(), taggedImage.get(), pageImage.get(),
                                carrier.get(), container.get(), nestedTable.get()};
    for (const Strong<UIView>& v : chain) all.push_back(v.get());
    // Painted after the tree is complete, so that nothing done while adding views can alter the
    // starting colour.
    for (UIView* v : all) v->setBackgroundColor(UIColor::redColor());

    // The second argument names the page's own table; the 0 is the starting level. The other table
    // and the nested one are spared as well, so being a table is enough and being that one isn't
    // required.
    LSClearTableSubviews(root.get(), table.get(), 0);
    EXPECT_FALSE(isClear(table.get()));
    EXPECT_FALSE(isClear(otherTable.get()));
    EXPECT_FALSE(isClear(hostImage.get()));
    EXPECT_TRUE(isClear(taggedImage.get()));
    EXPECT_FALSE(isClear(pageImage.get()));
    EXPECT_FALSE(isClear(carrier.get()));
    EXPECT_TRUE(isClear(container.get()));
    EXPECT_TRUE(mark(container.get(), lsKeepClearKey));
    EXPECT_FALSE(isClear(nestedTable.get()));
    // The container is level 1; the pass reaches eight levels below the root.
    for (size_t i = 0; i < chain.size(); ++i) {
        SCOPED_TRACE(i + 2);
        // The first view of the chain is level 2. Index 6 is level 8 and is cleared; index 7 is
        // level 9 and stays red, as do the two after it.
        EXPECT_EQ(isClear(chain[i].get()), i + 2 <= 8);
    }
}

TEST_F(PageBackgroundTest, ClearingHeaderViewsSparesPicturesButDescendsIntoThem) {
    startWith({{"res/bg_global.png", png(kGlobal)}});
    struct Case {
        const char* name;
        Strong<UIView> view;
        bool spared;
    };
    // The same class appears twice, with and without a picture: an image view is spared for what
    // it shows and not for its class.
    Strong<UIImageView> withImage = UIView::make<UIImageView>();
    withImage->setImage(UIImage::imageWithCGImage(CGImageCreateFilled(2, 2, kAlias)));
    Strong<UIView> tagged = UIView::make();
    tagged->setTag(kLSTableBackgroundTag);
    Strong<UIView> carrier = UIView::make();
    objc::objc_setAssociatedObject(carrier.get(), &lsHasPageBackgroundKey, UIView::make(), objc::AssociationPolicy::Retain);
    const Case cases[] = {
        {"label", UIView::make<UILabel>(), true},
        {"effect view", UIView::make<UIVisualEffectView>(), true},
        {"image view showing an image", withImage, true},
        {"empty image view", UIView::make<UIImageView>(), false},
        {"table background tag", tagged, true},
        {"page background carrier", carrier, true},
        {"head image", UIView::make<MMHeadImageView>(), true},
        {"avatar", UIView::make<MMRoundAvatarView>(), true},
        {"plain", UIView::make(), false},
    };
    // The header itself has no colour set here; the cases inside it do. It is checked for clear as
    // the top of the pass.
    Strong<UIView> header = UIView::make(CGRectMake(0, 0, 100, 50));
    std::vector<Strong<UIView>> inner;
    for (const Case& c : cases) {
        c.view->setBackgroundColor(UIColor::redColor());
        Strong<UIView> child = UIView::make();
        child->setBackgroundColor(UIColor::redColor());
        c.view->addSubview(child.get());
        inner.push_back(child);
        header->addSubview(c.view.get());
    }
    Strong<UITableView> table = UITableView::make(CGRectMake(0, 0, 100, 300), UITableViewStylePlain);
    table->setTableHeaderView(header.get());
    LSClearTableHeader(table.get());
    EXPECT_TRUE(isClear(header.get()));
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].name);
        EXPECT_EQ(isClear(cases[i].view.get()), !cases[i].spared);
        // Unlike the pass over cell content, this one goes on below a view it spares, so the inner
        // views are cleared in every case, also under the label and the avatar.
        EXPECT_TRUE(isClear(inner[i].get()));
    }

    // The header and nine levels below it.
    Strong<UIView> deep = UIView::make();
    std::vector<Strong<UIView>> chain;
    UIView* parent = deep.get();
    for (int i = 0; i < 11; ++i) {
        chain.push_back(UIView::make());
        chain.back()->setBackgroundColor(UIColor::redColor());
        parent->addSubview(chain.back().get());
        parent = chain.back().get();
    }
    table->setTableHeaderView(deep.get());
    LSClearTableHeader(table.get());
    for (size_t i = 0; i < chain.size(); ++i) {
        SCOPED_TRACE(i + 1);
        // The first view of the chain is one level below the header. Index 8 is level 9 and is
        // cleared; indexes 9 and 10 are levels 10 and 11 and stay red, which is why the chain has
        // eleven views.
        EXPECT_EQ(isClear(chain[i].get()), i + 1 <= 9);
    }
    // A table without a header and a null table have nothing to check afterwards; the calls just
    // have to return.
    LSClearTableHeader(UITableView::make(CGRectZero, UITableViewStylePlain));
    LSClearTableHeader(nullptr);
}

} // namespace
