/*
 * Redraws the host's list pages around a theme picture and round cards: the picture goes behind
 * the content, backgrounds in front of it are cleared, and cells, gaps and tab titles are
 * recoloured. A typical hook runs the host's own code through its orig_ function, then tests a
 * gate built from start-up, theme and settings, and works on what the host has just laid out.
 * Appearance, layout and scroll callbacks repeat, so the steps must bear repeating; tags and
 * associated objects on the views record what is already in place. StoryFront and MePage route
 * their shared steps through selectors sent to the page itself. When light and dark switch, the
 * image cache is emptied before pictures and tints are fetched again.
 */
#include "lustrine/hooks/loader/LSHooks.h"

#include "lustrine/core/LSSettings.h"
#include "lustrine/hooks/loader/LSHostNames.h"
#include "lustrine/hooks/loader/LSListBackgrounds.h"
#include "lustrine/hooks/loader/LSPageBackground.h"
#include "lustrine/hooks/loader/LSStartup.h"
#include "lustrine/hooks/loader/LSThemingGate.h"
#include "lustrine/core/LSHelpers.h"
#include "lustrine/core/LSThemeConfig.h"
#include "lustrine/hooks/loader/LSRoundCard.h"
#include "platform/foundation/Dispatch.h"
#include "platform/foundation/NSValue.h"
#include "platform/quartzcore/CATransaction.h"
#include "platform/uikit/UIButton.h"
#include "platform/uikit/UIImageView.h"
#include "platform/uikit/UILabel.h"
#include "platform/uikit/UINavigationController.h"
#include "platform/uikit/UITableViewCell.h"
#include "platform/uikit/UITableViewHeaderFooterView.h"

#include <limits>
#include <string>
#include <vector>
#include "platform/uikit/UITraitCollection.h"

// --- ButtonPage

void LSHookButtonPage_viewDidLayoutSubviews(UIViewController* self, SEL cmd) {
    // The host lays out first, so the resize meets the icons at the sizes of this pass and is not
    // overwritten by it.
    orig_ButtonPage_viewDidLayoutSubviews(self, cmd);
    // The resize itself asks for an active theme: without one the host's
    // icons stay exactly as the host drew them.
    if (!LSStartupReady() || !LSSettings::shared()->pluginEnabled()) return;
    LSResizeButtonImages(self->viewIfLoaded(), 0);
}

// --- ChatPageTable

namespace {

/// A chat-side table page inside the chat or the session list lays out with
/// its host; only one pushed on its own is themed here.
bool embeddedInChat(UIViewController* controller) {
    // Climbs the responder chain from the controller's next responder, so the page's own class
    // name is never tested. Views on the way are passed over unless their names match, and the
    // first view controller settles the answer. A table page whose view sits inside the chat
    // page's view therefore reaches that page and gives true, while one held directly by a
    // navigation controller stops there and gives false.
    const std::string& chatWord = LSPageBackgroundWordText(LSPageBackgroundWord::ChatPage);
    const std::string& listWord = LSPageBackgroundWordText(LSPageBackgroundWord::SessionListPage);
    for (UIResponder* r = controller->nextResponder(); r; r = r->nextResponder()) {
        // The names are tested before the controller check, because the chat page is itself a view
        // controller and would otherwise end the walk with false.
        if (LSClassNameContains(r, chatWord) || LSClassNameContains(r, listWord)) return true;
        if (objc::as<UIViewController>(r)) return false;
    }
    // The chain ran out without meeting a controller, as for a page not yet in a view hierarchy;
    // it counts as standing on its own.
    return false;
}

} // namespace

// The picture becomes the background view of each table directly under the root, not a subview of
// the root, so the root and the other subviews only have to be see-through.
void LSHookChatPageTable_viewDidLayoutSubviews(UIViewController* self, SEL cmd) {
    orig_ChatPageTable_viewDidLayoutSubviews(self, cmd);
    if (!LSStartupReady() || !LSThemingActive() || !LSSettings::shared()->themePageBgEnabled()) return;
    if (embeddedInChat(self)) return;
    Strong<UIImage> image = LSThemeImageForAlias("bg_global");
    UIView* root = self->viewIfLoaded();
    // The picture is checked before anything is cleared: without one the host's backgrounds must
    // stay, or the page would have nothing behind its rows.
    if (!image || !root) return;
    root->setBackgroundColor(UIColor::clearColor());
    root->setOpaque(false);
    for (const Strong<UIView>& s : root->subviews()) {
        if (auto* table = objc::as<UITableView>(s.get())) {
            LSMakeTransparent(table);
            UIView* current = table->backgroundView();
            // This runs on every layout pass. The tag tells our background view from one of the
            // host's, so a new image view is made only when the table has none or has a foreign
            // one.
            if (!current || current->tag() != kLSTableBackgroundTag) {
                Strong<UIImageView> background = LSMakeStillBackgroundView(image.get(), root->bounds());
                background->setTag(kLSTableBackgroundTag);
                table->setBackgroundView(background.get());
            }
            // Only the presence of this object counts as the mark. It lives as long as the table
            // does and needs no clean-up.
            objc::objc_setAssociatedObject(table, &lsTableDoneKey, NSNumber::numberWithBool(true),
                                           objc::AssociationPolicy::Retain);
            continue;
        }
        // Siblings of the table, such as a search bar's holder, are cleared too, since they would
        // cover the page with their own colour.
        LSMakeTransparent(s.get());
        LSClearSearchBarWalk(s.get(), 0);
    }
}

// --- RoundCardTable

void LSHookRoundCardTable_layoutSubviews(UIView* self, SEL cmd) {
    orig_RoundCardTable_layoutSubviews(self, cmd);
    // Round-card tables keep their section headers and tall backdrops
    // clear, so that the gaps between the cards show the page.
    if (!LSStartupReady()) return;
    LSClearSectionHeaders(objc::as<UITableView>(self));
}

void LSHookRoundCardTable_reloadData(UIView* self, SEL cmd) {
    orig_RoundCardTable_reloadData(self, cmd);
    // Reloaded sections bring new headers: they are cleared at once, not
    // only at the next layout.
    LSClearSectionHeaders(objc::as<UITableView>(self));
}

// --- the gates and small pieces the page hooks share

namespace {

// The gates build on each other: themedPages and themedFront both imply themed, which implies that
// start-up is done. pluginOn asks for no theme, so it suits round cards, which work without one.
bool pluginOn() { return LSStartupReady() && LSSettings::shared()->pluginEnabled(); }
bool themed() { return LSStartupReady() && LSThemingActive(); }
bool themedPages() { return themed() && LSSettings::shared()->themePageBgEnabled(); }
bool themedFront() { return themed() && LSSettings::shared()->themeMomentsBgEnabled(); }

// The address of `key` identifies the mark, so it has to travel by reference. Taken by value, each
// call would use the address of a temporary copy and `marked` would never find the object again.
void markYes(NSObject* object, const char& key) {
    if (object) objc::objc_setAssociatedObject(object, &key, NSNumber::numberWithBool(true), objc::AssociationPolicy::Retain);
}
// Tests that an object is stored, not what it holds: a stored false would count as marked too. A
// null object is unmarked.
bool marked(const NSObject* object, const char& key) { return object && objc::objc_getAssociatedObject(object, &key); }

// Scroll indicators are ordinary subviews of the table. The loops that clear table subviews skip
// them by class name, or the indicator would lose its look.
bool isScrollIndicator(const UIView* view) { return LSClassNameOf(view) == "_UIScrollViewScrollIndicator"; }

/// The height a table takes for "as small as possible": a height of 0 asks
/// for the table's default instead.
constexpr CGFloat kSmallestHeight = std::numeric_limits<CGFloat>::min();

/// A fresh plain clear view for a section header or footer; the table keeps it.
Strong<NSObject> spacer(CGFloat width, CGFloat height) {
    // Callers that answer a table's delegate should give the same height here as in the matching
    // height method. A width of 0 does for views too low to be seen.
    Strong<UIView> view = UIView::make(CGRectMake(0, 0, width, height));
    view->setBackgroundColor(UIColor::clearColor());
    return view;
}

// The pointers are not retained: they are good for use straight away, while the table still holds
// its cells, and must not be kept for a later turn. A null table gives an empty list.
std::vector<UITableViewCell*> visibleCellsOf(UITableView* table) {
    std::vector<UITableViewCell*> cells;
    Strong<NSArray> all = table ? table->visibleCells() : nullptr;
    for (NSUInteger i = 0; all && i < all->count(); ++i) {
        if (auto* cell = objc::as<UITableViewCell>(all->objectAtIndex(i))) cells.push_back(cell);
    }
    return cells;
}

// The setting is a percentage and the colour takes a fraction: 80 becomes 0.8. The division is
// done in floating point, as whole numbers would turn 80 / 100 into 0.
Strong<UIColor> cellTint() { return LSCellBackgroundColor(CGFloat(LSSettings::shared()->cellAlphaPercent()) / 100.0); }

// The colour goes on the cell alone and the content view is cleared. A half-transparent tint on
// both layers would add up: 0.5 over 0.5 covers 0.75 of the page picture.
void tintCells(UITableView* table, UIColor* colour) {
    for (UITableViewCell* cell : visibleCellsOf(table)) {
        cell->setBackgroundColor(colour);
        cell->contentView()->setBackgroundColor(UIColor::clearColor());
    }
}

/// A host view read by key; an unknown key or nil is no view.
Strong<UIView> viewForKey(NSObject* object, const std::string& key) {
    if (!object) return nullptr;
    // Key-value coding raises an exception for a key the object does not have. Catching it here
    // lets callers try host keys freely and skip the step on null; a value that is not a view
    // gives null as well.
    try {
        Strong<objc::Object> value = object->valueForKey(key);
        return Strong<UIView>(objc::as<UIView>(value.get()));
    } catch (const NSException&) {
        return nullptr;
    }
}

/// Runs `job` on the main queue `delay` seconds from now, while the page lives.
template <class Job>
void laterOnPage(UIViewController* page, double delay, Job job) {
    // The block holds the page weakly, so a pending job does not keep a closed page alive. The
    // lock then keeps it alive while the job runs.
    Weak<UIViewController> weak(page);
    auto block = [weak, job] {
        if (Strong<UIViewController> held = weak.lock()) job(held.get());
    };
    // A delay of 0 does not mean at once: the job still waits for a later turn of the main queue,
    // after the current callback has returned. Other delays are turned into nanoseconds, so 0.1
    // becomes 100,000,000.
    if (delay <= 0) dispatch_async(dispatch_get_main_queue(), block);
    else dispatch_after(dispatch_time(DISPATCH_TIME_NOW, int64_t(delay * double(NSEC_PER_SEC))), dispatch_get_main_queue(), block);
}

/// Marks the page's table as a round-card table.
UITableView* markRoundCardTable(UIViewController* page) {
    // Returns null when the page has no table; markYes lets that pass, but callers have to test
    // the result before using it.
    UITableView* table = LSFindTableView(page);
    markYes(table, lsRoundCardTableKey);
    return table;
}

// The general switch turns cards on for every page that asks here; a page's own switch can add
// cards but cannot take them away.
bool roundCardsFor(bool pageSwitch) { return LSSettings::shared()->roundCardEnabled() || pageSwitch; }

} // namespace

// --- RoundCardHeaderFooter

void LSHookRoundCardHeaderFooter_layoutSubviews(UIView* self, SEL cmd) {
    orig_RoundCardHeaderFooter_layoutSubviews(self, cmd);
    if (!pluginOn()) return;
    bool cards = false;
    // Looks through all ancestors, as the header need not be a direct child of the table. A table
    // without cards does not end the search, so a card table further out still counts.
    for (UIView* v = self->superview(); v && !cards; v = v->superview()) cards = objc::as<UITableView>(v) && LSRoundCardEnabledForTable(v);
    if (!cards) return;
    // Between two cards the page shows: the gap keeps only its text.
    LSSetClearColour(self);
    // Hidden as well as cleared, so that content inside the background view disappears too and not
    // only its fill.
    if (auto* hf = objc::as<UITableViewHeaderFooterView>(self); hf && hf->backgroundView()) {
        LSSetClearColour(hf->backgroundView());
        hf->backgroundView()->setHidden(true);
    }
    // The order of the cases matters. Labels are let through first, so no later size rule can hide
    // the text. An image view up to 20 points high misses the picture rule and falls to the later
    // ones: at 0.5 it is hidden like a separator line, at 12 it only loses its background and
    // keeps its picture.
    for (const Strong<UIView>& sv : self->subviews()) {
        UIView* s = sv.get();
        const std::string_view name = LSClassNameOf(s);
        if (objc::as<UILabel>(s) || name == LSPageBackgroundWordText(LSPageBackgroundWord::CellLabel)) continue;
        // UIKit's own holders are known only by class name, hence the comparison of strings;
        // hiding one hides everything inside it.
        if (name == "_UITableViewHeaderFooterContentView" || name == "_UISystemBackgroundView") {
            s->setHidden(true);
        } else if (auto* image = objc::as<UIImageView>(s); image && s->frame().size.height > 20) {
            LSSetClearColour(image);
            image->setImage(nullptr);
        } else if (s->frame().size.height < 1) {
            s->setHidden(true);
        } else {
            LSSetClearColour(s);
        }
    }
}

// --- StoryFront

namespace {

// These keys are looked up in the host's page letter for letter. One that matches nothing gives
// null from viewForKey, and the step that uses it is passed over without an error.
const char* const kFrontMaskKey = "preiviewMaskView";
const char* const kFrontTableBackgroundKey = "frontTableViewBackGroundView";
const char* const kFrontContactViewKey = "contactFrontView";
const char* const kFrontTableKey = "frontTableView";

/// The front table's own subviews that hold something: cleared, kept
/// clear and walked; a tall button (the host's empty-list backdrop) is
/// hidden when `hideTallButtons`.
void clearFrontTableSubviews(UITableView* table, bool hideTallButtons) {
    for (const Strong<UIView>& sv : table->subviews()) {
        UIView* s = sv.get();
        // Cells are left out because their background is handled separately, as a tint.
        if (objc::as<UITableViewCell>(s) || isScrollIndicator(s)) continue;
        if (objc::as<UIButton>(s)) {
            // With the flag set, buttons end here: one 300 points high is hidden, one 44 high is
            // left as it is. Without the flag a button is treated like any other subview and
            // cleared if it has children.
            if (hideTallButtons && s->frame().size.height > 200) s->setHidden(true);
            if (hideTallButtons) continue;
        }
        if (s->subviews().empty()) continue;
        LSClearViewBackground(s);
        LSClearLeafBackgroundsWalk(s, 0);
    }
}

// The table's own background view is removed because here the picture lies in the page's root,
// behind the table. Any view left in between would cover it.
void clearThemedTable(UITableView* table) {
    LSMakeTransparent(table);
    table->setBackgroundView(nullptr);
    markYes(table, lsTableDoneKey);
}

} // namespace

// Only takes backgrounds away and adds nothing, so it can run after any host step that may have
// put one back.
void LSAddedStoryFront_lsClearFrontViewBackgrounds(UIViewController* self, SEL) {
    if (!themedFront()) return;
    UIView* root = self->viewIfLoaded();
    if (!root) return;
    // Stops implicit animations for the layer colours changed below, so they do not fade on each
    // layout pass. No return may be placed between here and the commit, or the transaction would
    // stay open.
    CATransaction::begin();
    CATransaction::setDisableActions(true);
    LSMakeTransparent(root);
    for (const Strong<UIView>& s : root->subviews()) {
        if (objc::as<UIButton>(s.get()) || objc::as<UIImageView>(s.get())) continue;
        const CGRect f = s->frame();
        // Picks the strip at the very top of the page: a view at y 0 and 88 high is cleared, while
        // a full-height view or one starting lower keeps its background.
        if (f.origin.y == 0 && f.size.height > 0 && f.size.height < 120) LSClearViewBackground(s.get());
    }
    if (Strong<UIView> mask = viewForKey(self, kFrontMaskKey)) {
        mask->setBackgroundColor(UIColor::clearColor());
        mask->layer()->setBackgroundColor(UIColor::clearColor()->CGColor());
        markYes(mask.get(), lsKeepClearKey);
    }
    if (Strong<UIView> background = viewForKey(self, kFrontTableBackgroundKey)) LSClearViewBackground(background.get());
    if (Strong<UIView> contact = viewForKey(self, kFrontContactViewKey)) {
        contact->setBackgroundColor(UIColor::clearColor());
        contact->setOpaque(false);
    }
    // `held` keeps the view alive for the whole block; `table` is only a plain pointer into it.
    if (Strong<UIView> held = viewForKey(self, kFrontTableKey); auto* table = objc::as<UITableView>(held.get())) {
        table->setBackgroundColor(UIColor::clearColor());
        table->setOpaque(false);
        clearFrontTableSubviews(table, false);
    }
    CATransaction::commit();
}

// Lays the page picture and clears the lists above it. The moments picture is preferred and the
// global one stands in for it; with neither, the method returns before it changes a view.
void LSAddedStoryFront_lsApplyFrontViewBackground(UIViewController* self, SEL) {
    if (!themedFront()) return;
    UIView* root = self->viewIfLoaded();
    if (!root) return;
    Strong<UIImage> image = LSThemeImageForAlias("bg_moments");
    if (!image) image = LSThemeImageForAlias("bg_global");
    if (!image) return;
    // The image view is stored on the root view, so later calls find it again. Without this, each
    // layout pass would add another picture.
    auto* imageView = objc::as<UIImageView>(objc::objc_getAssociatedObject(root, &lsBackgroundViewKey));
    if (!imageView) {
        Strong<UIImageView> made = LSMakeStillBackgroundView(image.get(), root->bounds());
        made->setTag(kLSPageImageTag);
        // Index 0 puts the picture behind all other subviews; added at the end it would cover the
        // lists.
        root->insertSubview(made.get(), 0);
        objc::objc_setAssociatedObject(root, &lsBackgroundViewKey, made, objc::AssociationPolicy::Retain);
        imageView = made.get();
    }
    // Set on reused views too, which is how a new picture gets in after the appearance or theme
    // has changed.
    imageView->setImage(image.get());
    if (Strong<UIView> background = viewForKey(self, kFrontTableBackgroundKey)) LSClearViewBackground(background.get());
    if (Strong<UIView> contact = viewForKey(self, kFrontContactViewKey)) {
        contact->setBackgroundColor(UIColor::clearColor());
        contact->setOpaque(false);
    }
    if (Strong<UIView> held = viewForKey(self, kFrontTableKey); auto* table = objc::as<UITableView>(held.get())) {
        clearThemedTable(table);
        clearFrontTableSubviews(table, true);
    }
    // The page's second list sits in a helper of its own.
    try {
        // Both lookups use host keys that may not exist, so they share one try block; an exception
        // ends only this last part, with the picture and the first list already done.
        Strong<NSObject> holder = self->valueForKey(LSPageHookHostNameText(LSPageHookHostName::FrontListHolderKey));
        if (!holder) return;
        Strong<NSObject> found = holder->valueForKey(LSPageHookHostNameText(LSPageHookHostName::FrontListTableKey));
        if (!found) {
            // When the key answers nil, the same list is asked for by a getter. The
            // respondsToSelector test is needed, as sending an unknown selector would raise.
            SEL getter = SEL_(LSPageHookHostNameText(LSPageHookHostName::FrontListTableSelector).c_str());
            if (holder->respondsToSelector(getter)) found = objc::send<Strong<NSObject>>(holder.get(), getter);
        }
        auto* second = objc::as<UITableView>(found.get());
        if (!second) return;
        clearThemedTable(second);
        if (UIView* header = second->tableHeaderView()) {
            LSClearViewBackground(header);
            LSClearListSubviews(header, nullptr, 0);
        }
    } catch (const NSException&) {
    }
}

namespace {
// Both methods test the gate and the loaded view themselves, so callers can send this from any
// callback without checks of their own.
void clearAndLayFront(UIViewController* page) {
    objc::send<void>(page, SEL_("lsClearFrontViewBackgrounds"));
    objc::send<void>(page, SEL_("lsApplyFrontViewBackground"));
}
} // namespace

// The clearing follows the host's call so that it also reaches whatever that call added or
// recoloured. The two setup hooks below work the same way; none of them lays the picture.
void LSHookStoryFront_wrapFrontView(UIViewController* self, SEL cmd) {
    orig_StoryFront_wrapFrontView(self, cmd);
    objc::send<void>(self, SEL_("lsClearFrontViewBackgrounds"));
}

void LSHookStoryFront_setupNoStoryView(UIViewController* self, SEL cmd) {
    orig_StoryFront_setupNoStoryView(self, cmd);
    objc::send<void>(self, SEL_("lsClearFrontViewBackgrounds"));
}

void LSHookStoryFront_setupTextStateView(UIViewController* self, SEL cmd) {
    orig_StoryFront_setupTextStateView(self, cmd);
    objc::send<void>(self, SEL_("lsClearFrontViewBackgrounds"));
}

void LSHookStoryFront_viewDidLoad(UIViewController* self, SEL cmd) {
    // Marked before the host builds the page: everything it adds under the
    // root view clears and spreads the mark as it arrives.
    if (themedFront()) {
        UIView* root = self->view();
        markYes(root, lsStoryFrontViewKey);
        LSClearViewBackground(root);
    }
    orig_StoryFront_viewDidLoad(self, cmd);
    clearAndLayFront(self);
}

void LSHookStoryFront_viewWillAppear(UIViewController* self, SEL cmd, BOOL animated) {
    orig_StoryFront_viewWillAppear(self, cmd, animated);
    clearAndLayFront(self);
}

// Runs on every layout pass, so both steps have to stay cheap and leave the same result when
// repeated.
void LSHookStoryFront_viewDidLayoutSubviews(UIViewController* self, SEL cmd) {
    orig_StoryFront_viewDidLayoutSubviews(self, cmd);
    clearAndLayFront(self);
}

void LSHookStoryFront_viewDidAppear(UIViewController* self, SEL cmd, BOOL animated) {
    orig_StoryFront_viewDidAppear(self, cmd, animated);
    clearAndLayFront(self);
}

void LSHookStoryFront_traitCollectionDidChange(UIViewController* self, SEL cmd, id previous) {
    orig_StoryFront_traitCollectionDidChange(self, cmd, previous);
    // Other trait changes, such as a new size class, arrive here too; they need neither new
    // pictures nor new tints.
    if (!LSStartupReady() || !LSInterfaceStyleChanged(self, previous)) return;
    // Emptied before the picture is asked for, so that one kept from the previous appearance is
    // not served again.
    LSClearImageCache();
    objc::send<void>(self, SEL_("lsApplyFrontViewBackground"));
    Strong<UIColor> tint = cellTint();
    LSTintMarkedTableCellsWalk(self->viewIfLoaded(), tint.get(), 0);
}

// --- StoryFrontBar

Strong<NSObject> LSHookStoryFrontBar_navigationBarBackgroundColor(UIViewController* self, SEL cmd) {
    // While themed the host is not asked at all; otherwise its answer is passed on unchanged.
    if (themedFront()) return Strong<NSObject>(UIColor::clearColor());
    return orig_StoryFrontBar_navigationBarBackgroundColor(self, cmd);
}

void LSHookStoryFrontBar_reloadView(UIViewController* self, SEL cmd) {
    orig_StoryFrontBar_reloadView(self, cmd);
    if (!themedFront()) return;
    if (Strong<UIView> backdrop = viewForKey(self, LSPageHookHostNameText(LSPageHookHostName::FrontBarBackdropKey))) {
        backdrop->setBackgroundColor(UIColor::clearColor());
        backdrop->layer()->setBackgroundColor(UIColor::clearColor()->CGColor());
        markYes(backdrop.get(), lsKeepClearKey);
    }
}

// --- Discover

void LSHookDiscover_viewDidLoad(UIViewController* self, SEL cmd) {
    orig_Discover_viewDidLoad(self, cmd);
    if (themedPages()) LSApplyPageBackground(self, "bg_discover");
}

void LSHookDiscover_viewWillAppear(UIViewController* self, SEL cmd, BOOL animated) {
    if (themedPages()) {
        // Cleared before the host's call, so the root does not enter the appearance step with its
        // solid colour.
        if (UIView* root = self->viewIfLoaded()) root->setBackgroundColor(UIColor::clearColor());
    }
    orig_Discover_viewWillAppear(self, cmd, animated);
    if (!LSStartupReady()) return;
    LSApplyPageBackground(self, "bg_discover");
    if (roundCardsFor(LSSettings::shared()->roundCardDiscoverEnabled())) {
        // Padding above section headers would come on top of the card spacing; at 0 the spacing
        // setting alone decides the gap.
        if (UITableView* table = markRoundCardTable(self)) table->setSectionHeaderTopPadding(0);
    }
}

void LSHookDiscover_viewDidAppear(UIViewController* self, SEL cmd, BOOL animated) {
    orig_Discover_viewDidAppear(self, cmd, animated);
    if (LSStartupReady()) LSApplyPageBackground(self, "bg_discover");
}

namespace {
/// The Discover sections as cards: the header gates ask the extension to
/// be on, the footer gates only the round cards of the table.
bool discoverHeaderCards(id table) { return pluginOn() && LSRoundCardEnabledForTable(objc::as<UIView>(static_cast<objc::Object*>(table))); }
bool discoverFooterCards(id table) { return LSStartupReady() && LSRoundCardEnabledForTable(objc::as<UIView>(static_cast<objc::Object*>(table))); }
CGFloat tableWidth(id table) {
    auto* view = objc::as<UIView>(static_cast<objc::Object*>(table));
    return view ? view->bounds().size.width : 0;
}
/// A footer squeezed between two cards: every section but the last.
bool innerSection(id table, NSInteger section) {
    // The last section keeps the host's footer. With 4 sections, 0 to 2 pass and 3 does not; with
    // 1 section the upper bound is -1, so none passes.
    auto* view = objc::as<UITableView>(static_cast<objc::Object*>(table));
    return view && section >= 0 && section <= view->numberOfSections() - 2;
}
} // namespace

CGFloat LSHookDiscover_tableView_heightForHeaderInSection(UIViewController* self, SEL cmd, id table, NSInteger section) {
    if (section == 0 || !discoverHeaderCards(table)) return orig_Discover_tableView_heightForHeaderInSection(self, cmd, table, section);
    // Section 1 carries the spacing setting and later headers shrink to almost nothing. Section 0
    // has already gone to the host.
    return section == 1 ? CGFloat(LSSettings::shared()->roundCardSpacing()) : kSmallestHeight;
}

// Follows the height method case for case. A change to the sections in one has to be made in the
// other, or a header's view and its height no longer belong together.
Strong<NSObject> LSHookDiscover_tableView_viewForHeaderInSection(UIViewController* self, SEL cmd, id table, NSInteger section) {
    if (section == 0 || !discoverHeaderCards(table)) return orig_Discover_tableView_viewForHeaderInSection(self, cmd, table, section);
    if (section == 1) return spacer(tableWidth(table), CGFloat(LSSettings::shared()->roundCardSpacing()));
    return spacer(0, kSmallestHeight);
}

CGFloat LSHookDiscover_tableView_heightForFooterInSection(UIViewController* self, SEL cmd, id table, NSInteger section) {
    if (!discoverFooterCards(table) || !innerSection(table, section))
        return orig_Discover_tableView_heightForFooterInSection(self, cmd, table, section);
    // Not 0, which would bring back the table's default footer height and widen the gap between
    // two cards.
    return kSmallestHeight;
}

Strong<NSObject> LSHookDiscover_tableView_viewForFooterInSection(UIViewController* self, SEL cmd, id table, NSInteger section) {
    if (!discoverFooterCards(table) || !innerSection(table, section))
        return orig_Discover_tableView_viewForFooterInSection(self, cmd, table, section);
    return spacer(0, kSmallestHeight);
}

// --- CellClearPage, CellClearPage2

namespace {
// Reaches only the cells on screen at the time of the call; rows that scroll in later are not
// touched here.
void clearVisibleCells(UIViewController* page, bool notOpaque) {
    if (!themed()) return;
    for (UITableViewCell* cell : visibleCellsOf(LSFindTableView(page))) {
        cell->setBackgroundColor(UIColor::clearColor());
        cell->contentView()->setBackgroundColor(UIColor::clearColor());
        if (notOpaque) cell->setOpaque(false);
    }
}
} // namespace

void LSHookCellClearPage_viewWillAppear(UIViewController* self, SEL cmd, BOOL animated) {
    orig_CellClearPage_viewWillAppear(self, cmd, animated);
    clearVisibleCells(self, false);
}

void LSHookCellClearPage2_viewDidAppear(UIViewController* self, SEL cmd, BOOL animated) {
    orig_CellClearPage2_viewDidAppear(self, cmd, animated);
    clearVisibleCells(self, true);
}

// --- FinderTab

void LSHookFinderTab_layoutSubviews(UIView* self, SEL cmd) {
    orig_FinderTab_layoutSubviews(self, cmd);
    auto* button = objc::as<UIButton>(self);
    if (!button || !themed()) return;
    LSThemeConfig* config = LSThemeResourceStore::shared()->activeConfig();
    if (!config) return;
    auto apply = [button](Strong<UIColor> colour, UIControlState state) {
        // Set only when it changes: a new title colour lays the button out again.
        if (colour && !colour->isEqual(button->titleColorForState(state))) button->setTitleColor(colour.get(), state);
    };
    // A null colour leaves that state's title as it stands, so the normal and the selected colour
    // can be themed independently.
    apply(LSColorForAppearance(config->finderTabColor(), config->finderTabColorDark()), UIControlStateNormal);
    apply(LSColorForAppearance(config->finderTabSelColor(), config->finderTabSelColorDark()), UIControlStateSelected);
}

// --- ChatsPage

void LSHookChatsPage_viewWillAppear(UIViewController* self, SEL cmd, BOOL animated) {
    orig_ChatsPage_viewWillAppear(self, cmd, animated);
    // Round cards need no theme, so this part comes before the theme gate and the early return
    // below.
    if (LSStartupReady() && LSSettings::shared()->roundCardEnabled()) {
        LSClearTableChrome(self, LSFindTableView(self));
        // A second pass a moment later catches what the host puts into the table after this
        // callback. The table is looked up afresh, since it may have been created or replaced
        // meanwhile.
        laterOnPage(self, 0.1, [](UIViewController* page) {
            if (UITableView* table = LSFindTableView(page)) LSClearTableChrome(page, table);
        });
    }
    if (!themedPages()) return;
    LSApplyPageBackgroundToView(self, "bg_chat");
    UITableView* table = LSFindTableView(self);
    if (!table) return;
    LSClearTableHeader(table);
    for (const Strong<UIView>& s : table->subviews()) {
        if (objc::as<UITableViewCell>(s.get()) || isScrollIndicator(s.get())) continue;
        LSClearViewBackground(s.get());
    }
}

void LSHookChatsPage_viewDidAppear(UIViewController* self, SEL cmd, BOOL animated) {
    orig_ChatsPage_viewDidAppear(self, cmd, animated);
    if (themedPages()) LSApplyPageBackgroundToView(self, "bg_chat");
}

// --- RoundCardPage

namespace {

/// The backdrops a round-card list lays behind its rows: one as tall as the
/// table reaching above its top, and tall sheets inside hairline-thin holders.
void clearCardBackdrops(UIView* view, CGFloat tableHeight, NSInteger depth) {
    // The depth limit keeps the walk short: started at the table with 0, it checks views down to
    // five levels below it.
    if (!view || depth > 4) return;
    const bool thinParent = view->frame().size.height < 1;
    for (const Strong<UIView>& sv : view->subviews()) {
        UIView* s = sv.get();
        const CGRect f = s->frame();
        // Frames are in the parent's coordinates. With a table 800 high, a view at y -10 needs at
        // least 640 to count as a backdrop; at y 0 it counts only if its parent is under 1 point
        // high and it is itself over 400.
        if ((f.origin.y < 0 && f.size.height >= 0.8 * tableHeight) || (thinParent && f.size.height > 400)) {
            s->setBackgroundColor(UIColor::clearColor());
            s->layer()->setBackgroundColor(UIColor::clearColor()->CGColor());
        }
        clearCardBackdrops(s, tableHeight, depth + 1);
    }
}

} // namespace

void LSHookRoundCardPage_viewWillAppear(UIViewController* self, SEL cmd, BOOL animated) {
    orig_RoundCardPage_viewWillAppear(self, cmd, animated);
    if (!LSStartupReady() || !LSSettings::shared()->roundCardEnabled()) return;
    // All the clearing waits 0.1 seconds, so that it works on the list as it stands after the host
    // has finished appearing.
    laterOnPage(self, 0.1, [](UIViewController* page) {
        UITableView* table = LSFindTableView(page);
        if (!table) return;
        table->setBackgroundColor(UIColor::clearColor());
        if (UIView* root = page->viewIfLoaded()) {
            for (const Strong<UIView>& s : root->subviews()) {
                const CGRect f = s->frame();
                // Clears only a bar at the top between 50 and 150 points high, both ends excluded:
                // 88 qualifies, a full-page view does not.
                if (s.get() == table || f.origin.y != 0 || f.size.height <= 50 || f.size.height >= 150) continue;
                s->setBackgroundColor(UIColor::clearColor());
                s->layer()->setBackgroundColor(UIColor::clearColor()->CGColor());
            }
        }
        clearCardBackdrops(table, table->bounds().size.height, 0);
    });
}

// --- MePage

void LSAddedMePage_lsApplyMePageBackground(UIViewController* self, SEL) {
    if (!themedPages()) return;
    UIView* root = self->viewIfLoaded();
    // Does nothing until a background view is stored on the root. Clearing earlier would leave the
    // page with nothing behind its list.
    if (!root || !objc::objc_getAssociatedObject(root, &lsBackgroundViewKey)) return;
    root->setBackgroundColor(UIColor::clearColor());
    root->layer()->setBackgroundColor(UIColor::clearColor()->CGColor());
    markYes(root, lsKeepClearKey);
    UITableView* table = LSFindTableView(self);
    if (!table) return;
    table->setBackgroundColor(UIColor::clearColor());
    LSClearTableSubviews(root, table, 0);
    LSClearTableHeader(table);
}

// Asks for no theme, only for a round-card switch, so the cards also work on the host's plain
// page.
void LSAddedMePage_lsApplyMePageRoundCards(UIViewController* self, SEL) {
    LSSettings* settings = LSSettings::shared();
    if (!LSStartupReady() || !roundCardsFor(settings->roundCardMeEnabled())) return;
    LSInsetWhiteCardsWalk(self->viewIfLoaded(), CGFloat(settings->roundCardMargin()), CGFloat(settings->roundCardRadius()), 0);
}

namespace {
void meBackground(UIViewController* page) { objc::send<void>(page, SEL_("lsApplyMePageBackground")); }
void meCards(UIViewController* page) { objc::send<void>(page, SEL_("lsApplyMePageRoundCards")); }
} // namespace

void LSHookMePage_viewDidLoad(UIViewController* self, SEL cmd) {
    orig_MePage_viewDidLoad(self, cmd);
    if (themedPages()) LSClearTableHeader(LSFindTableView(self));
}

void LSHookMePage_viewWillAppear(UIViewController* self, SEL cmd, BOOL animated) {
    // Under a themed bar the host's bar fades out while the page comes in,
    // and back in once it is there.
    if (themed() && LSSettings::shared()->themeNavBarEnabled() && LSThemeHasAlias("bar_nav")) {
        // Set before the host's call, so the bar is already invisible as the page comes in.
        // viewDidAppear brings it back.
        if (UINavigationController* nav = self->navigationController()) nav->navigationBar()->setAlpha(0);
    }
    orig_MePage_viewWillAppear(self, cmd, animated);
    if (!LSStartupReady()) return;
    LSApplyPageBackground(self, "bg_me");
    if (roundCardsFor(LSSettings::shared()->roundCardMeEnabled())) {
        markRoundCardTable(self);
        meCards(self);
    }
    if (themedPages()) {
        // Repeats the clearing on the next turn of the main queue, once the host's appearance work
        // in this turn is over.
        laterOnPage(self, 0, [](UIViewController* page) {
            LSClearTableHeader(LSFindTableView(page));
            meBackground(page);
        });
    }
}

void LSHookMePage_viewDidAppear(UIViewController* self, SEL cmd, BOOL animated) {
    orig_MePage_viewDidAppear(self, cmd, animated);
    if (!LSStartupReady()) return;
    LSApplyPageBackground(self, "bg_me");
    meCards(self);
    // Not tied to the theme gate: a bar hidden on the way in comes back even if the theme was
    // switched off in between.
    if (UINavigationController* nav = self->navigationController(); nav && nav->navigationBar()->alpha() < 1)
        nav->navigationBar()->setAlpha(1);
}

namespace {
bool meCardSection(id table, NSInteger section) {
    return section >= 1 && pluginOn() && LSRoundCardEnabledForTable(objc::as<UIView>(static_cast<objc::Object*>(table)));
}
} // namespace

CGFloat LSHookMePage_tableView_heightForHeaderInSection(UIViewController* self, SEL cmd, id table, NSInteger section) {
    const CGFloat height = orig_MePage_tableView_heightForHeaderInSection(self, cmd, table, section);
    // A positive height from the host wins. Anything else is replaced, including UIKit's automatic
    // height, which is a negative constant.
    if (height <= 0 && meCardSection(table, section)) return CGFloat(LSSettings::shared()->roundCardSpacing());
    return height;
}

Strong<NSObject> LSHookMePage_tableView_viewForHeaderInSection(UIViewController* self, SEL cmd, id table, NSInteger section) {
    Strong<NSObject> view = orig_MePage_tableView_viewForHeaderInSection(self, cmd, table, section);
    // The host's own header view is kept; the clear spacer only fills in where there is none.
    if (view) return view;
    if (meCardSection(table, section)) return spacer(tableWidth(table), CGFloat(LSSettings::shared()->roundCardSpacing()));
    return nullptr;
}

void LSHookMePage_viewWillDisappear(UIViewController* self, SEL cmd, BOOL animated) {
    // Cleared on both sides of the host's call, so the page leaves without its solid background
    // even if that call sets it again.
    meBackground(self);
    orig_MePage_viewWillDisappear(self, cmd, animated);
    meBackground(self);
}

void LSHookMePage_viewWillLayoutSubviews(UIViewController* self, SEL cmd) {
    orig_MePage_viewWillLayoutSubviews(self, cmd);
    meBackground(self);
}

void LSHookMePage_viewDidLayoutSubviews(UIViewController* self, SEL cmd) {
    orig_MePage_viewDidLayoutSubviews(self, cmd);
    meBackground(self);
    meCards(self);
}

void LSHookMePage_scrollViewDidScroll(UIViewController* self, SEL cmd, id scrollView) {
    orig_MePage_scrollViewDidScroll(self, cmd, scrollView);
    // Scrolling brings in rows that have not been shaped yet. This fires many times a second and
    // meets the same cards again, so the walk has to be light and give the same result each time.
    meCards(self);
}

void LSHookMePage_traitCollectionDidChange(UIViewController* self, SEL cmd, id previous) {
    orig_MePage_traitCollectionDidChange(self, cmd, previous);
    if (!LSStartupReady() || !LSInterfaceStyleChanged(self, previous)) return;
    LSClearImageCache();
    // The picture is renewed before the clearing, which depends on the stored background view.
    LSRefreshPageBackground(self);
    meBackground(self);
    UITableView* table = LSFindTableView(self);
    // Only a table marked as themed is tinted; an unmarked one keeps the host's cell colours, and
    // a missing one counts as unmarked.
    if (marked(table, lsTableDoneKey)) {
        Strong<UIColor> tint = cellTint();
        tintCells(table, tint.get());
    }
}

// --- GlobalBgPage

namespace {
void globalBackground(UIViewController* page) {
    LSApplyPageBackground(page, "bg_global");
    // Effect views such as blurs would lie over the picture and veil it. They are hidden only
    // under the page gate, so unthemed pages keep them.
    if (themedPages()) LSHideBackgroundEffectViews(page->viewIfLoaded(), 0);
}
} // namespace

void LSHookGlobalBgPage_viewWillAppear(UIViewController* self, SEL cmd, BOOL animated) {
    orig_GlobalBgPage_viewWillAppear(self, cmd, animated);
    if (LSStartupReady()) globalBackground(self);
}

void LSHookGlobalBgPage_viewDidAppear(UIViewController* self, SEL cmd, BOOL animated) {
    orig_GlobalBgPage_viewDidAppear(self, cmd, animated);
    if (LSStartupReady()) globalBackground(self);
}

void LSHookGlobalBgPage_viewDidLayoutSubviews(UIViewController* self, SEL cmd) {
    orig_GlobalBgPage_viewDidLayoutSubviews(self, cmd);
    // Layout can bring effect views back, so they are hidden on each pass; the picture itself is
    // left to the appearance callbacks.
    if (themedPages()) LSHideBackgroundEffectViews(self->viewIfLoaded(), 0);
}

// --- WhiteCellList

namespace {

/// The colour of the list's cells. White, as the page is drawn on a light
/// theme; in the dark appearance the host's labels are light, so the cells
/// take the theme's dark cell colour (a dark grey when it has none) and the
/// text stays readable.
Strong<UIColor> whiteListCellColour() {
    if (!LSIsDarkAppearance()) return UIColor::whiteColor();
    LSThemeConfig* config = LSThemeResourceStore::shared()->activeConfig();
    NSString* dark = config ? config->cellBgColorDark() : nullptr;
    if (dark && !dark->view().empty()) {
        // Text that gives no colour falls through to the grey below, just as an empty or absent
        // one does.
        if (Strong<UIColor> colour = LSColorFromHex(dark)) return colour;
    }
    // A white level of 0.15 is about 38 on a scale of 255, fully opaque.
    return UIColor::colorWithWhite(0.15, 1);
}

} // namespace

void LSHookWhiteCellList_viewWillLayoutSubviews(UIViewController* self, SEL cmd) {
    orig_WhiteCellList_viewWillLayoutSubviews(self, cmd);
    if (!LSStartupReady() || !LSThemingActive()) return;
    UIView* root = self->viewIfLoaded();
    if (!root) return;
    // The page's own appearance decides, whatever trait collection the
    // layout pass runs under.
    Strong<UIColor> colour;
    // The closure runs before this call returns, so `colour` is filled in by the time the loop
    // reads it. It is worked out once per pass and shared by all cells.
    UITraitCollection::performAsCurrentTraitCollection(self->traitCollection(), [&] { colour = whiteListCellColour(); });
    // Only tables directly under the root are handled, and in them the cells now on screen; the
    // next layout pass picks up others.
    for (const Strong<UIView>& s : root->subviews()) {
        auto* table = objc::as<UITableView>(s.get());
        if (!table) continue;
        Strong<NSArray> cells = table->visibleCells();
        for (NSObject* o : *cells) {
            auto* cell = objc::as<UITableViewCell>(o);
            if (!cell) continue;
            cell->setBackgroundColor(colour.get());
            if (UIView* content = cell->contentView()) content->setBackgroundColor(colour.get());
        }
    }
}
