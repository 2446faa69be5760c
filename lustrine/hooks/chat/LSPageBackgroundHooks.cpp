/*
 * Lays theme pictures behind the host's pages by adding steps around its page and view methods.
 * The layout hooks call the original first and paint afterwards, so that colours the host sets in
 * that call do not win. They run again and again, so their steps have to bear repeating: a page's
 * background view is found again through an associated object and only its image is set anew.
 * Gates and settings are read at each call, and the shared work goes through one table of helper
 * functions.
 */
#include "lustrine/hooks/loader/LSHooks.h"

#include "lustrine/hooks/chat/LSPageHookHelpers.h"

#include "lustrine/core/LSHelpers.h"
#include "lustrine/core/LSSettings.h"
#include "lustrine/hooks/loader/LSListBackgrounds.h"
#include "lustrine/hooks/loader/LSNavBarBackground.h"
#include "lustrine/hooks/loader/LSPageBackground.h"
#include "lustrine/hooks/loader/LSStartup.h"
#include "lustrine/hooks/loader/LSThemingGate.h"
#include "platform/foundation/NSValue.h"
#include "platform/uikit/UICollectionView.h"
#include "platform/uikit/UICollectionViewCell.h"
#include "platform/uikit/UIImageView.h"
#include "platform/uikit/UILabel.h"
#include "platform/uikit/UINavigationBar.h"
#include "platform/uikit/UINavigationController.h"
#include "platform/uikit/UIScrollView.h"
#include "platform/uikit/UITableViewCell.h"
#include "platform/uikit/UITraitCollection.h"
#include "platform/uikit/UIViewControllerTransitionCoordinator.h"
#include "platform/uikit/UIVisualEffectView.h"

#include <vector>

// The table is handed out by reference and can be written to. Hooks look it up at each call and
// keep no copies, so a replaced entry takes effect from the next hook on; the code below reads it
// through the const helpers().
LSPageHookHelpers& LSPageHookHelperTable() {
    static LSPageHookHelpers s_helpers = {
        .applyNavBarBackground = &LSApplyNavBarBackground,
        .applyTablePageBackground = &LSApplyTablePageBackground,
        .applyPageBackground = &LSApplyPageBackground,
        .clearImageCache = &LSClearImageCache,
        .clearSectionHeaders = &LSClearSectionHeaders,
        .clearListSubviews = &LSClearListSubviews,
        .momentsTimelineWalk = &LSMomentsTimelineWalk,
    };
    return s_helpers;
}

namespace {

const LSPageHookHelpers& helpers() { return LSPageHookHelperTable(); }

// Returns a list of its own with strong references, so a loop stays valid while views are inserted
// or changed. A null view gives an empty list.
std::vector<Strong<UIView>> subviewsOf(const UIView* view) { return view ? view->subviews() : std::vector<Strong<UIView>>(); }

// The page switch counts only while theming as a whole is active.
BOOL pageGate() { return LSThemingActive() && LSSettings::shared()->themePageBgEnabled(); }
// Moments has its own switch, so it can be themed while the other pages are not, and the other way
// round.
BOOL momentsGate() { return LSThemingActive() && LSSettings::shared()->themeMomentsBgEnabled(); }

// Turns a percentage into an alpha value: 85 becomes 0.85.
CGFloat cellAlpha() { return CGFloat(LSSettings::shared()->cellAlphaPercent()) / 100.0; }

/// The image file cache holds the other appearance's pictures; they are
/// dropped before the background is laid again.
void reapplyTablePageBackgroundAfterTraitChange(UIViewController* controller, id previousTraits) {
    // Traits also change for reasons such as a new size class; those end here and keep the cached
    // pictures.
    if (!LSInterfaceStyleChanged(controller, previousTraits)) return;
    helpers().clearImageCache();
    helpers().applyTablePageBackground(controller);
}

/// The alias's image, else the global one.
Strong<UIImage> imageOr(const char* alias) {
    if (Strong<UIImage> image = LSThemeImageForAlias(alias)) return image;
    // Can be null as well, when neither alias has an image; the callers then leave the background
    // as it is.
    return LSThemeImageForAlias("bg_global");
}

/// The image view a page keeps under lsBackgroundViewKey on its root view,
/// made (aspect fill, no interaction) and laid at the back when missing.
UIImageView* rootBackgroundView(UIView* root, NSInteger tag) {
    // The key is the variable's address, not its value. A view found here is returned as it is, so
    // `tag` counts only for the call that makes the view.
    auto* background = objc::as<UIImageView>(objc::objc_getAssociatedObject(root, &lsBackgroundViewKey));
    if (background) return background;
    Strong<UIImageView> made = LSMakeStillBackgroundView(nullptr, root->bounds());
    made->setTag(tag);
    root->insertSubview(made.get(), 0);
    objc::objc_setAssociatedObject(root, &lsBackgroundViewKey, made.get(), objc::AssociationPolicy::Retain);
    // The root view keeps it from here on, as a subview and an associated object.
    return objc::as<UIImageView>(objc::objc_getAssociatedObject(root, &lsBackgroundViewKey));
}

/// A collection page: "bg_global" behind a clear root view and clear content.
/// `grid` spares the collection views and their cells, which lay their own
/// clear backgrounds, and keeps the scroll views' layer colours.
void applyCollectionBackground(UIViewController* controller, bool grid) {
    if (!pageGate()) return;
    Strong<UIImage> image = LSThemeImageForAlias("bg_global");
    // Asks for the view only if it is loaded, because the plain accessor would load it as a side
    // effect.
    UIView* root = controller->viewIfLoaded();
    if (!image || !root) return;
    LSMakeTransparent(root);
    // The image is set on every pass and not just when the view is made, so a changed theme image
    // arrives with the next layout.
    rootBackgroundView(root, kLSTableBackgroundTag)->setImage(image.get());
    for (const Strong<UIView>& s : subviewsOf(root)) {
        UIView* v = s.get();
        // The background just laid is itself a subview of the root, as the bar's image can be;
        // both are known by their tags and must not be cleared with the rest.
        if (v->tag() == kLSTableBackgroundTag || v->tag() == kLSNavBarImageTag) continue;
        if (grid && (objc::as<UICollectionView>(v) || objc::as<UICollectionViewCell>(v))) continue;
        if (grid && objc::as<UIScrollView>(v)) {
            v->setBackgroundColor(UIColor::clearColor());
            v->setOpaque(false);
        } else {
            LSMakeTransparent(v);
        }
        // Clearing stops at this second level; views further down keep their own colours.
        for (const Strong<UIView>& child : subviewsOf(v)) {
            if (grid && objc::as<UICollectionViewCell>(child.get())) continue;
            if (grid && objc::as<UICollectionView>(child.get())) child->setBackgroundColor(UIColor::clearColor());
            else LSMakeTransparent(child.get());
        }
    }
}

/// Runs the bar background alongside the push or pop that shows the page,
/// and again once it ends, so the image follows the bar.
void followTransition(UIViewController* controller) {
    // A coordinator exists only while a transition runs. Without one the bar calls in the
    // appearance hooks have to do.
    UIViewControllerTransitionCoordinator* coordinator = controller->transitionCoordinator();
    if (!coordinator) return;
    Weak<UIViewController> weak(controller);
    auto job = [weak](id) {
        if (Strong<UIViewController> page = weak.lock()) helpers().applyNavBarBackground(page.get());
    };
    // The same job is the animation and the completion. The second run also covers a cancelled
    // swipe back, where the bar may end in another state than the animation aimed at.
    coordinator->animateAlongsideTransition(objc::makeBlock<void(id)>(job), objc::makeBlock<void(id)>(job));
}

} // namespace

// --- BasePage

void LSHookBasePage_viewDidLoad(UIViewController* self, SEL cmd) {
    orig_BasePage_viewDidLoad(self, cmd);
    helpers().applyNavBarBackground(self);
}

void LSHookBasePage_viewWillAppear(UIViewController* self, SEL cmd, BOOL animated) {
    // Applied before the original so that the bar is already dressed when the host's code and the
    // transition start, and once more below in case the original changed it.
    helpers().applyNavBarBackground(self);
    orig_BasePage_viewWillAppear(self, cmd, animated);
    helpers().applyTablePageBackground(self);
    helpers().applyNavBarBackground(self);
    // Comes after the original and both direct calls, so the transition's runs start from a page
    // that is already dressed.
    followTransition(self);
}

void LSHookBasePage_viewWillLayoutSubviews(UIViewController* self, SEL cmd) {
    orig_BasePage_viewWillLayoutSubviews(self, cmd);
    helpers().applyNavBarBackground(self);
}

void LSHookBasePage_viewDidAppear(UIViewController* self, SEL cmd, BOOL animated) {
    orig_BasePage_viewDidAppear(self, cmd, animated);
    // Repeated after viewWillAppear, because the host may add views or set colours while the page
    // comes in.
    helpers().applyTablePageBackground(self);
    helpers().applyNavBarBackground(self);
}

void LSHookBasePage_traitCollectionDidChange(UIViewController* self, SEL cmd, id previousTraits) {
    orig_BasePage_traitCollectionDidChange(self, cmd, previousTraits);
    // Other trait changes leave the backgrounds and the image cache untouched.
    if (!LSInterfaceStyleChanged(self, previousTraits)) return;
    helpers().clearImageCache();
    helpers().applyTablePageBackground(self);
    helpers().applyNavBarBackground(self);
}

// --- BaseTablePage

void LSHookBaseTablePage_viewWillAppear(UIViewController* self, SEL cmd, BOOL animated) {
    orig_BaseTablePage_viewWillAppear(self, cmd, animated);
    helpers().applyTablePageBackground(self);
}

void LSHookBaseTablePage_viewDidAppear(UIViewController* self, SEL cmd, BOOL animated) {
    orig_BaseTablePage_viewDidAppear(self, cmd, animated);
    helpers().applyTablePageBackground(self);
}

void LSHookBaseTablePage_traitCollectionDidChange(UIViewController* self, SEL cmd, id previousTraits) {
    orig_BaseTablePage_traitCollectionDidChange(self, cmd, previousTraits);
    reapplyTablePageBackgroundAfterTraitChange(self, previousTraits);
}

// --- NavBarView

void LSHookNavBarView_layoutSubviews(UIView* self, SEL cmd) {
    orig_NavBarView_layoutSubviews(self, cmd);
    // A bar picture in the theme is required too: hiding the blur without one would leave the bar
    // with no background at all.
    if (!LSThemingActive() || !LSSettings::shared()->themeNavBarEnabled() || !LSThemeHasAlias("bar_nav")) return;
    for (const Strong<UIView>& s : subviewsOf(self)) {
        if (!objc::as<UIVisualEffectView>(s.get())) continue;
        // Both are set, so the blur stays out of sight when the host later restores just one of
        // them.
        s->setHidden(true);
        s->setAlpha(0);
    }
    self->setBackgroundColor(UIColor::clearColor());
    // The layer's colour is cleared as well as the view's, so neither covers what lies behind the
    // bar.
    self->layer()->setBackgroundColor(UIColor::clearColor()->CGColor());
}

// --- TablePage

void LSHookTablePage_viewDidLayoutSubviews(UIViewController* self, SEL cmd) {
    orig_TablePage_viewDidLayoutSubviews(self, cmd);
    if (!pageGate()) return;
    Strong<UITableView> table;
    try {
        // Reads the page's table by the name of its variable. Key-value coding raises an exception
        // for a page without it, and such a page is left alone.
        table = objc::as<UITableView>(self->valueForKey("_tableView"));
    } catch (const NSException&) {
        return;
    }
    // Laid once: a table that a page background made transparent is done.
    if (!table || objc::objc_getAssociatedObject(table, &lsTableDoneKey)) return;
    // The done mark is looked for on the table and not on the page, so a page that gets a new
    // table is laid again.
    helpers().applyPageBackground(self, "bg_global");
}

// --- CollectionPage, CollectionPage2

void LSHookCollectionPage_viewDidLayoutSubviews(UIViewController* self, SEL cmd) {
    orig_CollectionPage_viewDidLayoutSubviews(self, cmd);
    // Without the grid option collection views and their cells are cleared like other views.
    applyCollectionBackground(self, false);
}

void LSHookCollectionPage2_viewDidLayoutSubviews(UIViewController* self, SEL cmd) {
    orig_CollectionPage2_viewDidLayoutSubviews(self, cmd);
    applyCollectionBackground(self, true);
}

// --- BackgroundTable

void LSHookBackgroundTable_didMoveToWindow(UIView* self, SEL cmd) {
    orig_BackgroundTable_didMoveToWindow(self, cmd);
    auto* table = objc::as<UITableView>(self);
    // This hook runs on leaving a window as well as on joining one, so what follows has to bear
    // being run twice.
    if (!table || !pageGate()) return;
    LSMakeTransparent(table);
    Strong<UIImage> image = LSThemeImageForAlias("bg_global");
    // A background view that is already there is kept, whether the host set it or an earlier run
    // did, so moving between windows does not stack pictures.
    if (!image || table->backgroundView()) return;
    Strong<UIImageView> background = LSMakeStillBackgroundView(image.get(), table->bounds());
    table->setBackgroundView(background.get());
}

// --- Wallet

void LSHookWalletEntry_layoutSubviews(UIView* self, SEL cmd) {
    orig_WalletEntry_layoutSubviews(self, cmd);
    if (!pageGate()) return;
    LSMakeTransparent(self);
    LSThemeConfig* config = LSThemeResourceStore::shared()->activeConfig();
    // The theme holds one colour for each appearance. With no active theme or no such colour the
    // entry is still made clear, but its labels keep the host's colours.
    Strong<UIColor> colour = config ? LSColorForAppearance(config->payEntryColor(), config->payEntryColorDark()) : nullptr;
    if (!colour) return;
    // Reaches exactly the labels three levels below the entry; labels higher up or deeper down are
    // not recoloured.
    for (const Strong<UIView>& a : subviewsOf(self)) {
        for (const Strong<UIView>& b : subviewsOf(a.get())) {
            for (const Strong<UIView>& c : subviewsOf(b.get())) {
                if (auto* label = objc::as<UILabel>(c.get())) label->setTextColor(colour.get());
            }
        }
    }
}

void LSHookWalletCell_layoutSubviews(UIView* self, SEL cmd) {
    orig_WalletCell_layoutSubviews(self, cmd);
    if (!pageGate()) return;
    // The alpha comes from the user's cell setting, so the page picture shows through by the
    // chosen amount.
    self->setBackgroundColor(LSCellBackgroundColor(cellAlpha()));
    self->layer()->setBackgroundColor(UIColor::clearColor()->CGColor());
    self->setOpaque(false);
    objc::objc_setAssociatedObject(self, &lsKeepClearKey, NSNumber::numberWithBool(true), objc::AssociationPolicy::Retain);
}

void LSHookWalletCell_setBackgroundColor(UIView* self, SEL cmd, id color) {
    if (!pageGate()) {
        orig_WalletCell_setBackgroundColor(self, cmd, color);
        return;
    }
    // While the gate is open the colour asked for is dropped and the theme's cell colour takes its
    // place, so the host cannot paint the cell solid between layouts. The original is called and
    // not the setter, which would come back into this hook without end.
    orig_WalletCell_setBackgroundColor(self, cmd, LSCellBackgroundColor(cellAlpha()));
}

void LSHookWCPayWalletBusinessSectionHeader_layoutSubviews(UIView* self, SEL cmd) {
    orig_WCPayWalletBusinessSectionHeader_layoutSubviews(self, cmd);
    if (!pageGate()) return;
    LSMakeTransparent(self);
    // The view that holds the header is cleared too, since a fill there would show through the
    // clear header and hide the page picture.
    LSMakeTransparent(self->superview());
    for (const Strong<UIView>& s : subviewsOf(self)) LSMakeTransparent(s.get());
}

// --- Moments

void LSHookMomentsPage_viewDidLayoutSubviews(UIViewController* self, SEL cmd) {
    orig_MomentsPage_viewDidLayoutSubviews(self, cmd);
    if (!momentsGate()) return;
    Strong<UIImage> image = imageOr("bg_moments");
    if (!image) return;
    // Runs on every layout with the current image, so views that join the timeline later are
    // reached as well.
    helpers().momentsTimelineWalk(self->viewIfLoaded(), image.get(), self, 0);
}

void LSHookMomentsHeader_layoutSubviews(UIView* self, SEL cmd) {
    orig_MomentsHeader_layoutSubviews(self, cmd);
    if (!momentsGate()) return;
    LSMakeTransparent(self);
    // The header and its direct subviews are cleared; anything deeper keeps its colour.
    for (const Strong<UIView>& s : subviewsOf(self)) LSMakeTransparent(s.get());
}

void LSHookMomentsContent_layoutSubviews(UIView* self, SEL cmd) {
    orig_MomentsContent_layoutSubviews(self, cmd);
    if (momentsGate()) LSMakeTransparent(self);
}

void LSHookMomentsCell_layoutSubviews(UIView* self, SEL cmd) {
    orig_MomentsCell_layoutSubviews(self, cmd);
    auto* cell = objc::as<UITableViewCell>(self);
    // The cast comes before the gate because the content view used below exists only on a table
    // cell.
    if (!cell || !momentsGate()) return;
    cell->setBackgroundColor(LSCellBackgroundColor(cellAlpha()));
    cell->layer()->setBackgroundColor(UIColor::clearColor()->CGColor());
    cell->setOpaque(false);
    UIView* content = cell->contentView();
    // The content and its direct subviews are made clear so that the tint is laid only once: two
    // layers of 50 percent on top of each other would cover 75 percent of the picture.
    content->setBackgroundColor(UIColor::clearColor());
    for (const Strong<UIView>& s : subviewsOf(content)) LSMakeTransparent(s.get());
}

// --- FadingNavPage

void LSHookFadingNavPage_viewDidLayoutSubviews(UIViewController* self, SEL cmd) {
    orig_FadingNavPage_viewDidLayoutSubviews(self, cmd);
    // No bar picture is asked for here, unlike in the NavBarView hook; the two switches are
    // enough.
    if (!LSThemingActive() || !LSSettings::shared()->themeNavBarEnabled()) return;
    UINavigationController* navigation = self->navigationController();
    // Set again at each layout, since the host may bring the bar back. Fading it and not hiding it
    // leaves the page's safe area, and so its layout, as it was.
    if (UINavigationBar* bar = navigation ? navigation->navigationBar() : nullptr) bar->setAlpha(0);
}

void LSHookFadingNavPage_viewWillDisappear(UIViewController* self, SEL cmd, BOOL animated) {
    // The next page finds its bar as it should be, theme or not.
    UINavigationController* navigation = self->navigationController();
    // The bar belongs to the navigation controller and is shared by its pages, so an alpha of 0
    // left here would follow the user to the next one.
    if (UINavigationBar* bar = navigation ? navigation->navigationBar() : nullptr) bar->setAlpha(1);
    orig_FadingNavPage_viewWillDisappear(self, cmd, animated);
}

// --- HomeStylePage

void LSAddedHomeStylePage_lsApplyHomeStyleBackground(UIViewController* self, SEL) {
    if (!pageGate()) return;
    Strong<UIImage> image = imageOr("bg_home");
    UIView* root = self->viewIfLoaded();
    if (!image || !root) return;
    // Called on every layout, but the view is made only the first time; later passes find it on
    // the root view and just set its image.
    UIImageView* background = rootBackgroundView(root, 0);
    background->setImage(image.get());
    root->setBackgroundColor(UIColor::clearColor());
    root->setOpaque(false);
    // The background is handed over along with the root, because it is one of the subviews that
    // the clearing goes through.
    helpers().clearListSubviews(root, background, 0);
}

void LSHookHomeStylePage_viewWillAppear(UIViewController* self, SEL cmd, BOOL animated) {
    orig_HomeStylePage_viewWillAppear(self, cmd, animated);
    // Sent by selector because the method is added to the host's class at run time; it must be
    // there before this hook first runs, or the send raises an exception.
    objc::send<void>(self, SEL_("lsApplyHomeStyleBackground"));
}

void LSHookHomeStylePage_viewDidAppear(UIViewController* self, SEL cmd, BOOL animated) {
    orig_HomeStylePage_viewDidAppear(self, cmd, animated);
    objc::send<void>(self, SEL_("lsApplyHomeStyleBackground"));
}

void LSHookHomeStylePage_viewDidLayoutSubviews(UIViewController* self, SEL cmd) {
    orig_HomeStylePage_viewDidLayoutSubviews(self, cmd);
    // The host may add or recolour views at any layout, so the appearance hooks alone would not
    // keep the picture visible.
    objc::send<void>(self, SEL_("lsApplyHomeStyleBackground"));
}

void LSHookHomeStylePage_traitCollectionDidChange(UIViewController* self, SEL cmd, id previousTraits) {
    orig_HomeStylePage_traitCollectionDidChange(self, cmd, previousTraits);
    if (!LSInterfaceStyleChanged(self, previousTraits)) return;
    helpers().clearImageCache();
    UIView* root = self->viewIfLoaded();
    // Only looks for an existing background and makes none; making one is left to the send below,
    // which checks the gate first.
    auto* background = root ? objc::as<UIImageView>(objc::objc_getAssociatedObject(root, &lsBackgroundViewKey)) : nullptr;
    // Not gated: a background laid earlier gets the new appearance's picture even when page
    // backgrounds have since been switched off and the send below returns at once.
    if (Strong<UIImage> image = imageOr("bg_home"); image && background) background->setImage(image.get());
    objc::send<void>(self, SEL_("lsApplyHomeStyleBackground"));
}

// --- ContactsPage

void LSHookContactsPage_viewWillAppear(UIViewController* self, SEL cmd, BOOL animated) {
    orig_ContactsPage_viewWillAppear(self, cmd, animated);
    // Comes before the search for a table, so a page where none is found still goes through the
    // background helper.
    helpers().applyPageBackground(self, "bg_contacts");
    UITableView* table = LSFindTableView(self);
    if (!table) return;
    LSSettings* settings = LSSettings::shared();
    // Either switch is enough, the general one or the one for contacts. The mark is put on the
    // table itself, so it goes away with the table.
    if (settings->roundCardEnabled() || settings->roundCardContactsEnabled()) {
        objc::objc_setAssociatedObject(table, &lsRoundCardTableKey, NSNumber::numberWithBool(true),
                                       objc::AssociationPolicy::Retain);
    }
    helpers().clearSectionHeaders(table);
}

void LSHookContactsPage_viewDidAppear(UIViewController* self, SEL cmd, BOOL animated) {
    orig_ContactsPage_viewDidAppear(self, cmd, animated);
    // Only the background is laid again here; the card mark and the section headers were dealt
    // with in viewWillAppear.
    helpers().applyPageBackground(self, "bg_contacts");
}
