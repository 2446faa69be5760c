/*
 * Puts a theme picture or GIF behind a host page and clears the views in front of it.
 * LSApplyPageBackground routes by class name: matching pages get a separate view at the back of
 * the root view, the others go to LSApplyPageBackgroundToView, which uses the table's
 * backgroundView; LSApplyTablePageBackground is a third path with the global picture alone. What
 * passes need to remember hangs on the views as associated objects. The alias has to be stored on
 * the root view before LSRefreshPageBackground does anything, and a recorded background view turns
 * a repeated LSApplyPageBackground into a refresh.
 */
#include "lustrine/hooks/loader/LSPageBackground.h"

#include "lustrine/core/LSHelpers.h"
#include "lustrine/core/LSSettings.h"
#include "lustrine/hooks/loader/LSHostNames.h"
#include "lustrine/hooks/loader/LSStartup.h"
#include "lustrine/hooks/loader/LSThemingGate.h"
#include "platform/foundation/NSCache.h"
#include "platform/foundation/NSValue.h"
#include "platform/quartzcore/CAAnimation.h"
#include "platform/uikit/UIButton.h"
#include "platform/uikit/UIImageView.h"
#include "platform/uikit/UILabel.h"
#include "platform/uikit/UITableViewCell.h"
#include "platform/uikit/UITableViewHeaderFooterView.h"
#include "platform/uikit/UITextField.h"
#include "platform/uikit/UIVisualEffectView.h"

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

// The value 0 is never read here: associated() and associate() use the address, so each key has to
// stay an object of its own. The extern declarations in the header give these constants external
// linkage, which a namespace-scope const would otherwise lack.
const char lsPageAliasKey = 0;
const char lsBackgroundViewKey = 0;
const char lsHasPageBackgroundKey = 0;
const char lsKeepClearKey = 0;
const char lsTableDoneKey = 0;

namespace {

/// GIF view → the source it plays (file path, or the key of its bytes in
/// the GIF data cache), so that a refresh sees when the theme or the
/// appearance now names another GIF.
const char lsGIFSourceKey = 0;

constexpr const char* kGlobalAlias = "bg_global";
constexpr const char* kFadeKey = "lsPageBgFade";
constexpr CFTimeInterval kFadeDuration = 0.4;
// NSCache takes the count as a hint and may evict earlier, so a reader has to be ready to load the
// bytes again on a miss.
constexpr NSUInteger kGIFDataCacheLimit = 8;
// Compared with a depth that counts up from the caller's start, while kHeaderDepth is a budget
// that counts down to 0.
constexpr NSInteger kClearSubviewsDepthLimit = 6;
constexpr NSInteger kHeaderDepth = 10;

// Case-sensitive substring test on the run-time class name. A nil object has an empty name and
// matches no real fragment; an empty fragment would match every name, because find answers 0 for
// it.
bool nameContainsAny(const NSObject* object, std::initializer_list<std::string_view> fragments) {
    const std::string_view name = LSClassNameOf(object);
    for (std::string_view f : fragments) {
        if (name.find(f) != std::string_view::npos) return true;
    }
    return false;
}

const std::string& word(LSPageBackgroundWord w) { return LSPageBackgroundWordText(w); }

// The pointer is borrowed from the association, so storing another value under the same key may
// free the object. Take a Strong first if it is needed after that.
NSObject* associated(const NSObject* object, const char& key) {
    return object ? objc::objc_getAssociatedObject(object, &key) : nullptr;
}

// The association retains the value, and setting nil removes it. A nil object is ignored, so
// callers may pass a view that is not loaded.
void associate(NSObject* object, const char& key, Arg<NSObject> value) {
    if (object) objc::objc_setAssociatedObject(object, &key, value, objc::AssociationPolicy::Retain);
}

void markYes(NSObject* object, const char& key) { associate(object, key, NSNumber::numberWithBool(true)); }

bool isScrollIndicator(const UIView* view) { return LSClassNameOf(view) == "_UIScrollViewScrollIndicator"; }

/// A copy of the subviews, so that a pass may change the tree it walks.
std::vector<Strong<UIView>> subviewsOf(const UIView* view) {
    return view ? view->subviews() : std::vector<Strong<UIView>>();
}

BOOL pageBackgroundGate() {
    return LSThemingActive() && LSSettings::shared()->themePageBgEnabled();
}

/// The alias's image, else the global one.
Strong<UIImage> pageImage(LSNameArg alias) {
    if (Strong<UIImage> image = LSThemeImageForAlias(alias)) return image;
    return LSThemeImageForAlias(kGlobalAlias);
}

/// The alias when it is a GIF, else "bg_global" when that is one, else nil.
NSString* gifAliasFor(NSString* alias) {
    // GIFs are asked for before still images, so a global GIF also wins over a still image of the
    // page's own alias. The static string keeps the returned global name alive.
    if (LSThemeAliasIsGIF(alias)) return alias;
    static const Strong<NSString> s_global = NSStr(kGlobalAlias);
    if (LSThemeAliasIsGIF(s_global.get())) return s_global.get();
    return nullptr;
}

NSCache* gifDataCache() {
    static const Strong<NSCache> s_cache = [] {
        Strong<NSCache> cache = objc::make<NSCache>();
        cache->setCountLimit(kGIFDataCacheLimit);
        return cache;
    }();
    return s_cache.get();
}

/// The GIF data cache key of an alias. The store answers the bytes of the
/// current appearance and of the theme loaded now, so both are part of the
/// key: a cached GIF of the other appearance or of an earlier theme is
/// never handed out for this one.
std::string gifDataKey(NSString* alias) {
    // For "bg_global" in dark appearance at load generation 3 the key is "bg_global|dark|3". A
    // theme reload or an appearance switch changes the key, and the old entry is simply no longer
    // asked for.
    std::string key = NSStringArg(alias).str();
    key += LSIsDarkAppearance() ? "|dark|" : "|light|";
    key += std::to_string(LSThemeResourceStore::shared()->loadGeneration());
    return key;
}

/// What a GIF view for the alias would play now: its file, else its bytes' key.
std::string gifSourceFor(NSString* alias) {
    // The "data:" prefix keeps byte keys apart from file paths. A path carries neither appearance
    // nor generation, so a GIF played from a file counts as unchanged as long as the alias names
    // the same path.
    Strong<NSString> path = LSThemeResourceStore::shared()->refForAlias(alias);
    if (path && !path->view().empty()) return path->str();
    return "data:" + gifDataKey(alias);
}

std::string gifSourceOf(const UIView* view) {
    auto* source = objc::as<NSString>(associated(view, lsGIFSourceKey));
    return source ? source->str() : std::string();
}

/// Lays `background` at the back of the root view in place of `current`.
void installBackground(UIView* root, UIView* background, UIView* current) {
    // Index 0 puts the background behind its siblings. The mark goes on the root, not on the
    // background, so that a clearing pass coming down from an outer view stops at this page.
    if (current && current != background) current->removeFromSuperview();
    root->insertSubview(background, 0);
    associate(root, lsHasPageBackgroundKey, background);
    associate(root, lsBackgroundViewKey, background);
}

// A setting of 85 gives 0.85; the value is not clamped here.
CGFloat cellAlpha() { return CGFloat(LSSettings::shared()->cellAlphaPercent()) / 100.0; }

// The cells are borrowed from the table, so use them before anything reloads it. Cells that scroll
// in later are not in the list and get no tint from these passes.
std::vector<UITableViewCell*> visibleCells(UITableView* table) {
    std::vector<UITableViewCell*> cells;
    Strong<NSArray> visible = table ? table->visibleCells() : nullptr;
    if (!visible) return cells;
    for (NSUInteger i = 0; i < visible->count(); ++i) {
        if (auto* cell = objc::as<UITableViewCell>(visible->objectAtIndex(i))) cells.push_back(cell);
    }
    return cells;
}

/// Clear table, white hairlines at a fifth of their strength.
void clearTable(UITableView* table) {
    LSMakeTransparent(table);
    // Grey 0.5 at alpha 0.2 gives 0.1 over black and 0.5 × 0.2 + 0.8 = 0.9 over white, so the line
    // stays faintly visible on dark and light pictures alike.
    table->setSeparatorColor(UIColor::colorWithWhite(0.5, 0.2));
}

/// The table background variant's table pass: every view the table lays
/// over its background (section headers and footers, index) is cleared
/// three levels down.
void clearTableOverlays(UITableView* table) {
    // Cells are skipped because they carry the tint, and scroll indicators because clearing would
    // take their colour. The table's background view is among these subviews too; it loses only
    // its background colour, not its image.
    for (const Strong<UIView>& s : subviewsOf(table)) {
        if (objc::as<UITableViewCell>(s.get()) || isScrollIndicator(s.get())) continue;
        LSMakeTransparent(s.get());
        for (const Strong<UIView>& child : subviewsOf(s.get())) {
            LSMakeTransparent(child.get());
            for (const Strong<UIView>& grandchild : subviewsOf(child.get())) LSMakeTransparent(grandchild.get());
        }
    }
}

} // namespace

BOOL LSIsOwnClass(Arg<NSObject> object) { return LSClassNameOf(object).starts_with("LS"); }

// The words are looked for anywhere in the name, so a subclass whose name still contains one of
// them is routed the same way.
BOOL LSPageClassMatches(UIViewController* controller) {
    if (!controller) return NO;
    const std::string_view name = LSClassNameOf(controller);
    if (name.find("MoreView") != std::string_view::npos) return YES;
    for (LSPageBackgroundWord w : {LSPageBackgroundWord::ContactsPage, LSPageBackgroundWord::DiscoverPage,
                                   LSPageBackgroundWord::SessionListPage}) {
        if (name.find(word(w)) != std::string_view::npos) return YES;
    }
    return NO;
}

UITableView* LSFindTableView(UIViewController* controller) {
    if (!controller) return nullptr;
    try {
        // Key-value coding throws when the object has no such key. Each lookup has its own try
        // block, so a host class lacking the first key still gets the second lookup and then the
        // search of subviews.
        Strong<NSObject> value = controller->valueForKey(word(LSPageBackgroundWord::TableIvar));
        if (auto* table = objc::as<UITableView>(value.get())) return table;
    } catch (const NSException&) {
    }
    try {
        Strong<NSObject> manager = controller->valueForKey(word(LSPageBackgroundWord::TableManagerKey));
        if (manager) {
            Strong<NSObject> value = manager->valueForKey("tableView");
            if (auto* table = objc::as<UITableView>(value.get())) return table;
        }
    } catch (const NSException&) {
    }
    // viewIfLoaded avoids loading the view early just to look for a table; an unloaded page yields
    // no subviews and the result is nil.
    UIView* view = controller->viewIfLoaded();
    for (const Strong<UIView>& s : subviewsOf(view)) {
        if (auto* table = objc::as<UITableView>(s.get())) return table;
    }
    return nullptr;
}

BOOL LSThemeAliasIsGIF(LSNameArg alias) {
    if (!LSThemingActive()) return NO;
    NSString* name = alias.object();
    return name && LSThemeResourceStore::shared()->isGIFAlias(name);
}

// The file is preferred and the bytes are used only when the alias has no path. The source noted
// on the view is worked out by that same order, so a change to one has to be made in gifSourceFor
// as well, or LSGIFViewPlaysAlias would answer NO for a GIF just made and each refresh would
// rebuild it.
Strong<LSGIFView> LSMakeGIFBackgroundView(LSNameArg alias, const CGRect& frame) {
    if (!LSThemeAliasIsGIF(alias)) return nullptr;
    NSString* name = alias.object();
    LSThemeResourceStore* store = LSThemeResourceStore::shared();
    Strong<NSString> path = store->refForAlias(name);
    Strong<LSGIFView> view;
    if (path && !path->view().empty()) {
        view = LSGIFView::viewWithGIFPath(path, frame);
    } else {
        const std::string key = gifDataKey(name);
        NSCache* cache = gifDataCache();
        Strong<NSData> data = objc::as<NSData>(cache->objectForKey(key));
        if (!data) {
            data = store->dataForAlias(name);
            if (data) cache->setObject(data.get(), key);
        }
        if (!data) return nullptr;
        view = LSGIFView::viewWithGIFData(data.get(), frame);
    }
    if (view) associate(view.get(), lsGIFSourceKey, NSStr(gifSourceFor(name)));
    return view;
}

// object_getClass gives the real run-time class, so an object under key-value observing reports
// its NSKVONotifying_ subclass. The characters belong to the Objective-C runtime, not to the
// object, which is why a string_view can be returned.
std::string_view LSClassNameOf(const NSObject* object) {
    if (!object) return {};
    const char* name = objc::class_getName(objc::object_getClass(object));
    return name ? std::string_view(name) : std::string_view();
}

BOOL LSClassNameContains(const NSObject* object, std::string_view fragment) {
    return LSClassNameOf(object).find(fragment) != std::string_view::npos;
}

namespace {

/// The same method answers `sel` for instances of `cls` as for those of `base`.
bool answersAsBase(Class cls, Class base, SEL sel) {
    // Compares implementations rather than classes: a subclass that overrides the setter fails,
    // while one that inherits it passes, and a replacement made on the base itself shows up
    // equally on both sides.
    return cls == base || objc::lookupImp(cls, sel) == objc::lookupImp(base, sel);
}

} // namespace

// Errs towards NO, which costs only a repeated set. A wrong YES would make LSMakeTransparent skip
// a view that still needs clearing.
BOOL LSShowsClearColour(UIView* view) {
    if (!view) return NO;
    CALayer* layer = view->layer();
    if (!layer || layer->LSBackgroundPattern() || layer->isOpaque()) return NO;
    // The clear colour is one fixed colour, whatever the appearance.
    static const CGColorRef s_clear = UIColor::clearColor()->CGColor();
    if (view->backgroundColor() != UIColor::clearColor() || !CGColorEqualToColor(layer->backgroundColor(), s_clear)) return NO;
    static const SEL setColour = SEL_("setBackgroundColor:");
    static const SEL setOpaque = SEL_("setOpaque:");
    Class cls = objc::object_getClass(view);
    // Header and footer views take their colour through the hook on their
    // class, which gives a clear colour through unchanged.
    const bool colourAsBase = answersAsBase(cls, UIView::class_(), setColour) ||
                              answersAsBase(cls, UITableViewHeaderFooterView::class_(), setColour);
    return colourAsBase && answersAsBase(cls, UIView::class_(), setOpaque) &&
           answersAsBase(objc::object_getClass(layer), CALayer::class_(), setColour);
}

// Leaves the layer colour and the opaque flag to the view. An opaque view therefore never passes
// the test and has its colour set again on each call.
void LSSetClearColour(UIView* view) {
    if (view && !LSShowsClearColour(view)) view->setBackgroundColor(UIColor::clearColor());
}

void LSMakeTransparent(UIView* view) {
    if (!view || LSShowsClearColour(view)) return;
    view->setBackgroundColor(UIColor::clearColor());
    // Set after the view's own colour, so that whatever a subclass setter put on the layer is
    // overwritten.
    view->layer()->setBackgroundColor(UIColor::clearColor()->CGColor());
    view->setOpaque(false);
}

// Aspect fill scales by the larger ratio: a 100 × 200 image in 390 × 844 grows by 4.22 to 422 ×
// 844, and clipping cuts the 32 extra points of width. The flexible mask follows later size
// changes of the parent. The image may be nil and set afterwards, as LSApplyTablePageBackground
// does.
Strong<UIImageView> LSMakeStillBackgroundView(UIImage* image, const CGRect& bounds) {
    Strong<UIImageView> view = UIView::make<UIImageView>(bounds);
    view->setContentMode(UIViewContentModeScaleAspectFill);
    view->setClipsToBounds(true);
    view->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
    view->setUserInteractionEnabled(false);
    view->setImage(image);
    return view;
}

BOOL LSIsGIFView(Arg<UIView> view) { return objc::as<LSGIFView>(view) != nullptr; }

Strong<UIColor> LSCellBackgroundColor(CGFloat alpha) {
    Strong<NSString> hex = LSSettings::shared()->cellBgColorHex();
    // The given alpha replaces the one the parsed colour has, so the opacity comes from the caller
    // alone.
    if (hex && !hex->view().empty()) return LSColorFromHex(hex)->colorWithAlphaComponent(alpha);
    return UIColor::colorWithWhite(LSIsDarkAppearance() ? 0.15 : 1.0, alpha);
}

// After a switch to dark, a view noted as "data:bg_global|light|3" no longer equals
// "data:bg_global|dark|3" and the answer is NO. Whether the GIF is moving at the moment is not
// looked at.
BOOL LSGIFViewPlaysAlias(UIView* view, LSNameArg alias) {
    NSString* name = alias.object();
    if (!objc::as<LSGIFView>(view) || !name) return NO;
    const std::string source = gifSourceOf(view);
    return !source.empty() && source == gifSourceFor(name);
}

// The mark is set even when the view was clear already, since the early return in
// LSMakeTransparent concerns only the colours.
void LSClearViewBackground(UIView* view) {
    if (!view) return;
    LSMakeTransparent(view);
    markYes(view, lsKeepClearKey);
}

void LSClearHeaderViews(UIView* view, NSInteger depth) {
    // The depth includes the view itself: with 1 only this view is cleared, and with 10 the header
    // and nine levels below it.
    if (!view || depth < 1) return;
    const NSInteger tag = view->tag();
    auto* imageView = objc::as<UIImageView>(view);
    // An image view counts as a picture only while it has an image; an empty one is cleared like a
    // plain view.
    const bool spared = tag == kLSPageImageTag || tag == kLSTableBackgroundTag || objc::as<UILabel>(view) ||
                        objc::as<UIVisualEffectView>(view) || isScrollIndicator(view) || (imageView && imageView->image()) ||
                        associated(view, lsHasPageBackgroundKey) || nameContainsAny(view, {"HeadImage", "Avatar"});
    if (!spared) LSClearViewBackground(view);
    // A spared view keeps its own look, but what it holds is still cleared.
    for (const Strong<UIView>& s : subviewsOf(view)) LSClearHeaderViews(s.get(), depth - 1);
}

void LSClearTableHeader(Arg<UITableView> table) {
    if (!table) return;
    if (UIView* header = table->tableHeaderView()) LSClearHeaderViews(header, kHeaderDepth);
}

void LSClearTableSubviews(UIView* root, UITableView* table, NSInteger depth) {
    if (!root || depth > kClearSubviewsDepthLimit) return;
    for (const Strong<UIView>& s : subviewsOf(root)) {
        UIView* v = s.get();
        // Passed over with all they contain: the table gets its own treatment, and a nested page
        // with a background has already been handled by its own pass.
        if (v == table || objc::as<UITableView>(v) || associated(v, lsHasPageBackgroundKey)) continue;
        // Image views the host placed (tag 0) and the background image views
        // laid by the page helpers keep their look.
        if (auto* imageView = objc::as<UIImageView>(v)) {
            const NSInteger tag = imageView->tag();
            // The view made by LSMakeStillBackgroundView has tag 0 as well, so the page's own
            // still background is spared by this test.
            if (tag == 0 || tag == kLSPageImageTag || tag == kLSTableBackgroundTag) continue;
        }
        LSClearViewBackground(v);
        // Reaches one level beyond the recursion. Started at 0, the call at depth 6 clears levels
        // 7 and 8 below the root, and the next call returns at once.
        for (const Strong<UIView>& child : subviewsOf(v)) {
            if (objc::as<UITableView>(child.get()) || associated(child.get(), lsHasPageBackgroundKey)) continue;
            LSClearViewBackground(child.get());
        }
        LSClearTableSubviews(v, table, depth + 1);
    }
}

void LSApplyPageBackground(UIViewController* controller, LSNameArg alias) {
    if (!controller || !pageBackgroundGate()) return;
    if (LSIsOwnClass(controller)) return;
    if (!LSPageClassMatches(controller)) {
        // The gate has been passed above, which matters because this variant does not check it
        // itself.
        LSApplyPageBackgroundToView(controller, alias);
        return;
    }
    UIView* view = controller->viewIfLoaded();
    NSString* name = alias.object();
    if (!view || !name) return;
    // Stored before any picture is looked up, so that a page without one can still get a GIF from
    // a later LSRefreshPageBackground.
    associate(view, lsPageAliasKey, name);
    UITableView* table = LSFindTableView(controller);

    // The background is in place, but the host may have added or recoloured views since the last
    // layout, so the clearing runs again. Cells are not tinted again here.
    if (associated(view, lsBackgroundViewKey)) {
        LSRefreshPageBackground(controller);
        if (table) {
            LSClearTableSubviews(view, table, 0);
            LSClearTableHeader(table);
        }
        return;
    }

    const CGRect bounds = view->bounds();
    Strong<UIView> background;
    if (NSString* gifAlias = gifAliasFor(name)) background = LSMakeGIFBackgroundView(gifAlias, bounds);
    if (!background) {
        Strong<UIImage> image = pageImage(name);
        // Returns before anything is cleared, so a page for which the theme has no picture keeps
        // the host's look.
        if (!image) return;
        background = LSMakeStillBackgroundView(image.get(), bounds);
    }
    installBackground(view, background.get(), nullptr);

    if (table) {
        clearTable(table);
        markYes(table, lsKeepClearKey);
        // The picture lies behind the table in the root view, so a background view left in the
        // table would cover it.
        table->setBackgroundView(nullptr);
        markYes(table, lsTableDoneKey);
        LSClearTableSubviews(view, table, 0);
        LSClearTableHeader(table);
        Strong<UIColor> cellColor = LSCellBackgroundColor(cellAlpha());
        for (UITableViewCell* cell : visibleCells(table)) {
            cell->setBackgroundColor(cellColor.get());
            // The content view lies over the cell's background and is cleared so that the tint on
            // the cell shows through.
            cell->contentView()->setBackgroundColor(UIColor::clearColor());
        }
        for (const Strong<UIView>& s : subviewsOf(table)) {
            if (objc::as<UITableViewCell>(s.get())) continue;
            if (nameContainsAny(s.get(), {"Section", "Header", "Footer"})) s->setBackgroundColor(UIColor::clearColor());
        }
    }
    view->setBackgroundColor(UIColor::clearColor());
}

void LSApplyPageBackgroundToView(UIViewController* controller, LSNameArg alias) {
    if (!controller || LSIsOwnClass(controller)) return;
    const std::string_view name = LSClassNameOf(controller);
    for (LSPageBackgroundWord w : {LSPageBackgroundWord::ChatPage, LSPageBackgroundWord::TimelinePage,
                                   LSPageBackgroundWord::ContactCardPage}) {
        // These three kinds of page are left untouched by this variant, however the call got here.
        if (name.find(word(w)) != std::string_view::npos) return;
    }
    UIView* view = controller->viewIfLoaded();
    NSString* aliasName = alias.object();
    if (!view || !aliasName) return;
    Strong<UIImage> image = pageImage(aliasName);
    if (!image) return;
    UITableView* table = LSFindTableView(controller);
    if (!table) return;

    Strong<UIImageView> background(objc::as<UIImageView>(table->backgroundView()));
    // The tag tells our image view from one the host set. Ours is kept and only gets a new image
    // below, so repeated layouts do not build new views; the table itself keeps its background
    // view at its own size.
    if (!background || background->tag() != kLSTableBackgroundTag) {
        background = UIView::make<UIImageView>(table->bounds());
        background->setContentMode(UIViewContentModeScaleAspectFill);
        background->setClipsToBounds(true);
        background->setTag(kLSTableBackgroundTag);
        table->setBackgroundView(background.get());
    }
    background->setImage(image.get());

    markYes(table, lsTableDoneKey);
    // With the alias and the view noted on the root, LSRefreshPageBackground can later find both
    // and change the picture in place.
    associate(view, lsPageAliasKey, aliasName);
    associate(view, lsBackgroundViewKey, background.get());

    CALayer* layer = view->layer();
    // The root layer shows the same image, so that the areas the table does not cover are not left
    // blank.
    layer->setContents(image->CGImage());
    layer->setContentsGravity(kCAGravityResizeAspectFill);
    view->setOpaque(false);

    for (const Strong<UIView>& s : subviewsOf(view)) {
        if (s.get() == table || s->tag() == kLSTableBackgroundTag) continue;
        LSMakeTransparent(s.get());
    }
    clearTable(table);
    LSClearTableSubviews(view, table, 0);
    LSClearTableHeader(table);
    clearTableOverlays(table);

    Strong<UIColor> cellColor = LSCellBackgroundColor(cellAlpha());
    for (UITableViewCell* cell : visibleCells(table)) {
        cell->setBackgroundColor(cellColor.get());
        UIView* content = cell->contentView();
        content->setBackgroundColor(UIColor::clearColor());
        // An opaque view promises UIKit that it covers everything behind it, which a translucent
        // tint does not, so the flag has to go along with the colour.
        cell->setOpaque(false);
        content->setOpaque(false);
    }
}

void LSRefreshPageBackground(UIViewController* controller) {
    if (!controller || !pageBackgroundGate()) return;
    UIView* view = controller->viewIfLoaded();
    // An unloaded view has no alias either, so this one test also guards the uses of the view
    // below.
    auto* alias = objc::as<NSString>(associated(view, lsPageAliasKey));
    if (!alias) return;
    // Held strongly because installBackground replaces the association that may be the view's last
    // owner.
    Strong<UIView> current(objc::as<UIView>(associated(view, lsBackgroundViewKey)));
    const CGRect bounds = view->bounds();

    if (NSString* gifAlias = gifAliasFor(alias)) {
        auto* gif = objc::as<LSGIFView>(current.get());
        // The GIF playing is restarted only while it is still the one the
        // theme names for this appearance.
        if (LSGIFViewPlaysAlias(gif, gifAlias)) {
            gif->setFrame(bounds);
            if (!gif->isAnimating()) gif->startAnimating();
            return;
        }
        // If no GIF view can be made, control falls through to the still image, which then takes
        // the place of the old GIF.
        if (Strong<LSGIFView> fresh = LSMakeGIFBackgroundView(gifAlias, bounds)) {
            installBackground(view, fresh.get(), current.get());
            return;
        }
    }

    Strong<UIImage> image = pageImage(alias);
    // With no background yet, a still image is not laid here; LSApplyPageBackground does that on
    // its next pass, since it finds none recorded.
    if (!image || !current) return;
    if (LSIsGIFView(current.get())) {
        Strong<UIImageView> still = LSMakeStillBackgroundView(image.get(), bounds);
        installBackground(view, still.get(), current.get());
        return;
    }
    if (auto* imageView = objc::as<UIImageView>(current.get())) {
        Strong<CATransition> fade = CATransition::animation();
        fade->setType(kCATransitionFade);
        fade->setDuration(kFadeDuration);
        // A second refresh within the 0.4 seconds replaces the running fade instead of adding
        // another.
        imageView->layer()->addAnimation(fade.get(), kFadeKey);
        imageView->setImage(image.get());
    }
}

void LSApplyTablePageBackground(UIViewController* controller) {
    if (!controller || !pageBackgroundGate()) return;
    Strong<UIImage> image = LSThemeImageForAlias(kGlobalAlias);
    if (!image) return;
    UIView* view = controller->viewIfLoaded();
    UITableView* table = nullptr;
    for (const Strong<UIView>& s : subviewsOf(view)) {
        if ((table = objc::as<UITableView>(s.get()))) break;
    }
    // Also covers a view that is not loaded, since it has no subviews; the view is therefore not
    // nil where its layer is used below.
    if (!table) return;

    auto* background = objc::as<UIImageView>(table->backgroundView());
    // A tagged table whose background view the host or another pass took
    // away gets a new one, as an untagged table does.
    if (table->tag() != kLSTablePageTag || !background) {
        Strong<UIImageView> made = LSMakeStillBackgroundView(nullptr, table->bounds());
        table->setBackgroundView(made.get());
        table->setTag(kLSTablePageTag);
        background = made.get();
    }
    background->setImage(image.get());

    table->setBackgroundColor(UIColor::clearColor());
    markYes(table, lsTableDoneKey);
    CALayer* layer = view->layer();
    layer->setContents(image->CGImage());
    layer->setContentsGravity(kCAGravityResizeAspectFill);

    Strong<UIColor> cellColor = LSCellBackgroundColor(cellAlpha());
    const std::string& labelWord = word(LSPageBackgroundWord::CellLabel);
    const std::string& rowLabelWord = word(LSPageBackgroundWord::CellRowLabel);
    for (UITableViewCell* cell : visibleCells(table)) {
        cell->setBackgroundColor(cellColor.get());
        UIView* content = cell->contentView();
        // The tint lies on both the cell and its content view, so the two add up: at 60 percent
        // they cover 1 − 0.4 × 0.4 = 0.84 of the picture.
        content->setBackgroundColor(cellColor.get());
        for (const Strong<UIView>& s : subviewsOf(content)) {
            const bool clears = objc::as<UITextField>(s.get()) || nameContainsAny(s.get(), {"MMUIView", labelWord, rowLabelWord});
            if (!clears) continue;
            s->setBackgroundColor(UIColor::clearColor());
            for (const Strong<UIView>& child : subviewsOf(s.get())) child->setBackgroundColor(UIColor::clearColor());
        }
    }
    for (const Strong<UIView>& s : subviewsOf(table)) {
        UIView* v = s.get();
        // Cells keep the tint just given, while indicators, buttons and the named class keep the
        // host's colours. The background view loses only its colour, not its image.
        if (objc::as<UITableViewCell>(v) || isScrollIndicator(v) || objc::as<UIButton>(v) || LSClassNameContains(v, "FixTitleColor")) continue;
        v->setBackgroundColor(UIColor::clearColor());
    }
}
