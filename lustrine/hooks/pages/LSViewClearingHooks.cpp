#include "lustrine/hooks/loader/LSHooks.h"

#include "lustrine/core/LSSettings.h"
#include "lustrine/hooks/loader/LSBubbleEffectCells.h"
#include "lustrine/ui/LSBubbleEffects.h"
#include "lustrine/hooks/loader/LSHostNames.h"
#include "lustrine/hooks/loader/LSListBackgrounds.h"
#include "lustrine/hooks/loader/LSPageBackground.h"
#include "lustrine/hooks/loader/LSStartup.h"
#include "lustrine/hooks/loader/LSThemingGate.h"
#include "platform/foundation/NSValue.h"
#include "platform/uikit/UIButton.h"
#include "platform/uikit/UIImageView.h"
#include "platform/uikit/UILabel.h"
#include "platform/uikit/UITableViewCell.h"
#include "platform/uikit/UITextField.h"
#include "platform/uikit/UITextView.h"
#include "platform/uikit/UITraitCollection.h"

#include <initializer_list>
#include <string>
#include <string_view>

namespace {

/// A view that a clearing pass marked and that stays clear whatever colour
/// the host gives it later. Cells keep the colours the cell passes give
/// them, and UIKit's transition and presentation chrome keeps its dimming
/// and shadows even when a pass happened to walk over it.
bool keepsClear(Arg<const UIView> view) {
    if (!view || !LSStartupReady()) return false;
    if (!objc::objc_getAssociatedObject(view, &lsKeepClearKey)) return false;
    if (objc::as<UITableViewCell>(const_cast<UIView*>(view.get()))) return false;
    const std::string_view name = objc::class_getName(objc::object_getClass(view));
    for (std::string_view chrome : {"Transition", "Presentation", "Dimming", "DropShadow"}) {
        if (name.find(chrome) != std::string_view::npos) return false;
    }
    return true;
}

} // namespace

// --- UIView

void LSHookUIView_setBackgroundColor(UIView* self, SEL cmd, id color) {
    if (!keepsClear(self)) {
        orig_UIView_setBackgroundColor(self, cmd, color);
        return;
    }
    orig_UIView_setBackgroundColor(self, cmd, UIColor::clearColor());
    self->layer()->setBackgroundColor(UIColor::clearColor()->CGColor());
    self->setOpaque(false);
}

// --- CALayer

void LSHookCALayer_setBackgroundColor(CALayer* self, SEL cmd, CGColorRef color) {
    // A view's colour lives on its layer, so the layer of a view kept clear
    // refuses colours set on it directly as well.
    const bool keepClear = self && LSStartupReady() && keepsClear(objc::as<UIView>(self->delegate()));
    orig_CALayer_setBackgroundColor(self, cmd, keepClear ? UIColor::clearColor()->CGColor() : color);
}

// --- keeping cleared views clear as the host adds and lays out views

namespace {

bool ready() { return LSStartupReady(); }
bool themedPages() { return LSStartupReady() && LSThemingActive() && LSSettings::shared()->themePageBgEnabled(); }

bool marked(const NSObject* view, const char& key) { return view && objc::objc_getAssociatedObject(view, &key); }
void mark(NSObject* view, const char& key) {
    objc::objc_setAssociatedObject(view, &key, NSNumber::numberWithBool(true), objc::AssociationPolicy::Retain);
}

/// Clear, not opaque, and marked: the host's later colours are refused.
void clearAndMark(UIView* view) {
    LSMakeTransparent(view);
    mark(view, lsKeepClearKey);
}

bool isScrollIndicator(const UIView* view) { return LSClassNameOf(view) == "_UIScrollViewScrollIndicator"; }

bool containsAny(const UIView* view, std::initializer_list<std::string_view> words) {
    const std::string_view name = LSClassNameOf(view);
    for (std::string_view w : words) {
        if (name.find(w) != std::string_view::npos) return true;
    }
    return false;
}

bool hasSpreadSkipWord(const UIView* view) {
    return containsAny(view, {LSPageChromeWordText(LSPageChromeWord::SpreadSkipA), LSPageChromeWordText(LSPageChromeWord::SpreadSkipB),
                              LSPageChromeWordText(LSPageChromeWord::SpreadSkipC)});
}

bool insideTextView(const UIView* view) {
    for (UIView* v = view ? view->superview() : nullptr; v; v = v->superview()) {
        if (objc::as<UITextView>(v)) return true;
    }
    return false;
}

bool showsImage(UIView* view) {
    auto* imageView = objc::as<UIImageView>(view);
    return imageView && imageView->image();
}

/// What keeps its host look under a marked parent: cells, text, scroll
/// indicators and the page's background views.
bool keepsHostLook(UIView* v) {
    return objc::as<UITableViewCell>(v) || objc::as<UILabel>(v) || isScrollIndicator(v) || objc::as<UITextView>(v) ||
           v->tag() == kLSPageImageTag;
}

/// Under the story front page everything but content clears and spreads
/// the front page's mark on. Answers false when the view is to be left alone.
bool spreadFromStoryFront(UIView* v) {
    if (keepsHostLook(v) || showsImage(v) || objc::as<UITextField>(v)) return false;
    if (containsAny(v, {"Editor", "Input", "AlertController", "AlertView"})) return false;
    clearAndMark(v);
    mark(v, lsStoryFrontViewKey);
    return true;
}

} // namespace

void LSHookUIView_didMoveToSuperview(UIView* self, SEL cmd) {
    orig_UIView_didMoveToSuperview(self, cmd);
    if (!ready()) return;
    UIView* parent = self->superview();
    if (!parent) return;
    if (marked(parent, lsStoryFrontViewKey) && !spreadFromStoryFront(self)) return;
    if (marked(parent, lsNavBarMarkerKey) && objc::as<UITableView>(parent) && LSClassNameContains(self, "MMUIView")) {
        self->setHidden(true);
        return;
    }
    if (!marked(parent, lsTimelineTableKey) && !marked(parent, lsKeepClearKey)) return;
    if (keepsHostLook(self) || hasSpreadSkipWord(self) || insideTextView(self)) return;
    clearAndMark(self);
}

void LSHookUIView_didMoveToWindow(UIView* self, SEL cmd) {
    orig_UIView_didMoveToWindow(self, cmd);
    if (ready() && marked(self, lsKeepClearKey)) LSMakeTransparent(self);
}

void LSHookUIView_layoutSubviews(UIView* self, SEL cmd) {
    orig_UIView_layoutSubviews(self, cmd);
    if (!ready()) return;
    if (marked(self, lsKeepClearKey)) {
        LSMakeTransparent(self);
        return;
    }
    UIView* parent = self->superview();
    if (!marked(parent, lsKeepClearKey)) return;
    if (keepsHostLook(self) || self->tag() == kLSTableBackgroundTag || showsImage(self)) return;
    if (containsAny(self, {"HeadImage", "Avatar"}) || hasSpreadSkipWord(self) || insideTextView(self)) return;
    clearAndMark(self);
}

void LSHookUIView_setFrame(UIView* self, SEL cmd, CGRect frame) {
    NSObject* margin = ready() ? objc::objc_getAssociatedObject(self, &lsMeHeaderMarginKey) : nullptr;
    if (!margin && ready()) margin = objc::objc_getAssociatedObject(self, &lsRoundCardInsetKey);
    auto* m = objc::as<NSNumber>(margin);
    if (!m) {
        orig_UIView_setFrame(self, cmd, frame);
        return;
    }
    const CGFloat inset = m->doubleValue();
    UIView* parent = self->superview();
    const CGFloat width = parent ? parent->bounds().size.width : 393.0;
    orig_UIView_setFrame(self, cmd, CGRectMake(inset, frame.origin.y, width - 2 * inset, frame.size.height));
    self->layer()->setCornerRadius(CGFloat(LSSettings::shared()->roundCardRadius()));
    self->layer()->setMasksToBounds(true);
    for (const Strong<UIView>& s : self->subviews()) {
        if (s->frame().size.height > 500) clearAndMark(s.get());
    }
}

// --- UIWindow

namespace {
void forceLight(UIView* window) {
    if (ready() && LSSettings::shared()->forceLightModeEnabled()) window->setOverrideUserInterfaceStyle(UIUserInterfaceStyleLight);
}
} // namespace

void LSHookUIWindow_makeKeyAndVisible(UIView* self, SEL cmd) {
    orig_UIWindow_makeKeyAndVisible(self, cmd);
    forceLight(self);
}

void LSHookUIWindow_becomeKeyWindow(UIView* self, SEL cmd) {
    orig_UIWindow_becomeKeyWindow(self, cmd);
    forceLight(self);
}

// --- UITableView

void LSHookUITableView_didMoveToSuperview(UIView* self, SEL cmd) {
    orig_UITableView_didMoveToSuperview(self, cmd);
    auto* table = objc::as<UITableView>(self);
    if (!table || !ready() || !LSThemingActive() || !LSSettings::shared()->themeMomentsBgEnabled()) return;
    if (marked(table, lsTableDoneKey)) return;
    bool underFront = false;
    for (UIView* v = table->superview(); v && !underFront; v = v->superview()) underFront = marked(v, lsStoryFrontViewKey);
    if (!underFront) return;
    LSMakeTransparent(table);
    table->setBackgroundView(nullptr);
    mark(table, lsTableDoneKey);
    Strong<UIColor> colour = LSCellBackgroundColor(CGFloat(LSSettings::shared()->cellAlphaPercent()) / 100.0);
    Strong<NSArray> cells = table->visibleCells();
    for (NSUInteger i = 0; cells && i < cells->count(); ++i) {
        auto* cell = objc::as<UITableViewCell>(cells->objectAtIndex(i));
        if (!cell) continue;
        cell->setBackgroundColor(colour.get());
        cell->setOpaque(false);
        cell->contentView()->setBackgroundColor(UIColor::clearColor());
        cell->contentView()->setOpaque(false);
    }
    for (const Strong<UIView>& s : table->subviews()) {
        if (objc::as<UITableViewCell>(s.get()) || isScrollIndicator(s.get())) continue;
        clearAndMark(s.get());
        if (objc::as<UIButton>(s.get())) s->setHidden(true);
    }
}

// --- ClearView

void LSAddedClearView_lsClearViewBackgrounds(UIView* self, SEL) {
    self->setBackgroundColor(UIColor::clearColor());
    self->setOpaque(false);
    for (const Strong<UIView>& child : self->subviews()) {
        LSMakeTransparent(child.get());
        for (const Strong<UIView>& grandchild : child->subviews()) clearAndMark(grandchild.get());
    }
}

namespace {
void clearContainerInThemedTable(UIView* view) {
    if (themedPages() && LSEnclosingTableView(view)) objc::send<void>(view, SEL_("lsClearViewBackgrounds"));
}
} // namespace

void LSHookClearView_layoutSubviews(UIView* self, SEL cmd) {
    orig_ClearView_layoutSubviews(self, cmd);
    clearContainerInThemedTable(self);
}

void LSHookClearView_didMoveToWindow(UIView* self, SEL cmd) {
    orig_ClearView_didMoveToWindow(self, cmd);
    clearContainerInThemedTable(self);
}

// --- PageBgView

void LSHookPageBgView_layoutSubviews(UIView* self, SEL cmd) {
    orig_PageBgView_layoutSubviews(self, cmd);
    if (!themedPages() || !LSEnclosingTableView(self)) return;
    self->setBackgroundColor(UIColor::clearColor());
    self->layer()->setBackgroundColor(UIColor::clearColor()->CGColor());
}

// --- ChatSearchBar

namespace {

/// The record search bar sits on a themed page: in a cleared table or a page
/// with a background; or, with chat backgrounds on, inside the chat.
bool searchBarOnThemedPage(UIView* bar) {
    for (UIView* v = bar->superview(); v; v = v->superview()) {
        if ((objc::as<UITableView>(v) && marked(v, lsTableDoneKey)) || marked(v, lsBackgroundViewKey)) return true;
    }
    if (!LSSettings::shared()->themeChatBgEnabled()) return false;
    const std::string& chatWord = LSPageBackgroundWordText(LSPageBackgroundWord::ChatPage);
    for (UIResponder* r = bar->nextResponder(); r; r = r->nextResponder()) {
        if (LSClassNameContains(r, chatWord)) return true;
        if (objc::as<UIViewController>(r)) return false;
    }
    return false;
}

} // namespace

void LSHookChatSearchBar_layoutSubviews(UIView* self, SEL cmd) {
    orig_ChatSearchBar_layoutSubviews(self, cmd);
    if (!themedPages() || !searchBarOnThemedPage(self)) return;
    LSMakeTransparent(self);
    LSMakeTransparent(self->superview());
    Strong<UIImage> image = LSThemeImageForAlias("input_search");
    LSSearchFieldBackgroundWalk(self, image.get(), 0);
}

// --- UITableViewCell: the bubble effects of chat message rows

void LSHookUITableViewCell_layoutSubviews(UIView* self, SEL cmd) {
    orig_UITableViewCell_layoutSubviews(self, cmd);
    if (!ready()) return;
    // The rows of the chat page get their bubble effects after every
    // layout: at once, and once more after the row has laid out its message
    // (this runs inside the row's own layout, before the message is placed).
    // Effects switched off are taken off the rows decorated before.
    const bool on = LSSettings::shared()->pluginEnabled() && LSBubbleEffectsEnabled();
    if (!on && !LSBubbleEffectsAppliedInProcess()) return;
    if (!LSIsInsideHostController(self)) return;
    LSApplyBubbleEffectsToCell(self);
    if (on) LSApplyBubbleEffectsToCellLater(self);
}

void LSHookUITableViewCell_prepareForReuse(UIView* self, SEL cmd) {
    orig_UITableViewCell_prepareForReuse(self, cmd);
    // A reused row shows another message: whatever decorated the last one
    // goes, whether the effects are on or not. The host lays its message
    // views on the cell itself, so the walk starts there.
    if (ready() && LSBubbleEffectsAppliedInProcess()) LSRemoveBubbleEffects(self, 0);
}
