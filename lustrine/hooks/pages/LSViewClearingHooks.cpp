#include "lustrine/hooks/loader/LSHooks.h"

#include "lustrine/core/LSSettings.h"
#include "lustrine/hooks/loader/LSBubbleEffectCells.h"
#include "lustrine/ui/LSBubbleEffects.h"
#include "lustrine/hooks/loader/LSChatSkin.h"
#include "lustrine/hooks/loader/LSHostNames.h"
#include "lustrine/hooks/loader/LSRoundCard.h"
#include "lustrine/hooks/loader/LSSessionListNames.h"
#include "lustrine/hooks/pages/LSMessageCellHooks.h"
#include "lustrine/hooks/pages/LSNameplates.h"
#include "lustrine/hooks/loader/LSListBackgrounds.h"
#include "lustrine/hooks/loader/LSPageBackground.h"
#include "lustrine/hooks/loader/LSStartup.h"
#include "lustrine/hooks/loader/LSThemingGate.h"
#include "platform/foundation/NSValue.h"
#include "platform/uikit/UIButton.h"
#include "platform/uikit/UIImageView.h"
#include "platform/uikit/UILabel.h"
#include "platform/uikit/UITableViewCell.h"
#include "platform/uikit/UITableViewHeaderFooterView.h"
#include "platform/uikit/UIFont.h"
#include "platform/uikit/UITextField.h"
#include "platform/uikit/UITextView.h"
#include "platform/uikit/UITraitCollection.h"

#include <algorithm>
#include <initializer_list>
#include <string>
#include <string_view>
#include "lustrine/hooks/loader/LSSmallViewNames.h"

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

/// hairline → YES: hidden by the hairline pass, shown again when the
/// setting is switched off.
const char lsHairlineHiddenKey = 0;

/// The account id of the session a session row shows, or nil.
Strong<NSString> sessionUserName(UITableViewCell* cell) {
    const objc::Ivar* sessionIvar =
        objc::class_getInstanceVariable(objc::object_getClass(cell), LSPageHookHostNameText(LSPageHookHostName::SessionCellSessionIvar).c_str());
    objc::Object* session = sessionIvar && sessionIvar->isObject ? objc::object_getIvar(cell, sessionIvar) : nullptr;
    if (!session) return nullptr;
    const objc::Ivar* nameIvar = objc::class_getInstanceVariable(
        objc::object_getClass(session), LSSessionListHostNameText(LSSessionListHostName::SessionUserNameIvar).c_str());
    objc::Object* name = nameIvar && nameIvar->isObject ? objc::object_getIvar(session, nameIvar) : nullptr;
    return Strong<NSString>(objc::as<NSString>(name));
}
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
    NSObject* margin = ready() ? objc::objc_getAssociatedObject(self, &lsRoundCardInsetKey) : nullptr;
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

// --- table rows: round-card frames, hairlines and cell colours

namespace {

/// The row kinds the generic cell hooks leave to their own hooks.
bool isSeparatorCell(const UIView* cell) {
    static const std::string name = LSHostClassName(LSHostRole::SeparatorCell);
    Class cls = objc::objc_getClass(name.c_str());
    return cls && cell && cell->isKindOfClass(cls);
}

/// The one row kind never laid out as a card.
bool isFlatRow(UITableViewCell* cell) {
    NSString* reuse = cell ? cell->reuseIdentifier() : nullptr;
    return reuse && reuse->view() == LSPageHookHostNameText(LSPageHookHostName::FlatRowReuse);
}

UITableView* tableAbove(UIView* view) {
    for (UIView* v = view ? view->superview() : nullptr; v; v = v->superview()) {
        if (auto* table = objc::as<UITableView>(v)) return table;
    }
    return nullptr;
}

/// The card frame of a row: inset by the margin from both sides of its
/// table, and never starting below the bottom of the row above it.
CGRect cardFrame(UITableViewCell* cell, UITableView* table, CGRect frame) {
    const CGFloat margin = CGFloat(LSSettings::shared()->roundCardMargin());
    CGRect f = CGRectMake(margin, frame.origin.y, table->bounds().size.width - 2 * margin, frame.size.height);
    if (Strong<NSIndexPath> path = table->indexPathForCell(cell); path && path->row() >= 1) {
        Strong<NSIndexPath> above = NSIndexPath::indexPathForRow(path->row() - 1, path->section());
        if (UITableViewCell* previous = table->cellForRowAtIndexPath(above.get())) {
            const CGRect p = previous->frame();
            f.origin.y = std::min(f.origin.y, p.origin.y + p.size.height);
        }
    }
    return f;
}

/// Whether a row of `cell` is laid out as a card by the frame hooks.
bool takesCardFrame(UITableViewCell* cell) {
    return LSRoundCardEnabledForTable(cell) && LSIsGroupedHostTable(cell) && !isFlatRow(cell);
}

/// A hairline: a thin wide line of the cell's own, not its content.
bool isHairline(UITableViewCell* cell, UIView* view) {
    if (view == cell->contentView()) return false;
    const CGRect f = view->frame();
    return f.size.height > 0 && f.size.height <= 1.0 && f.size.width > 30.0;
}

/// Hairlines follow hideSeparatorEnabled. Switched off again, only the
/// lines hidden here come back: the host's and UIKit's own hidden lines
/// (the last row of a grouped section, a table without separators) stay
/// hidden.
void applyHairlines(UITableViewCell* cell) {
    const bool hide = LSSettings::shared()->hideSeparatorEnabled();
    for (const Strong<UIView>& s : cell->subviews()) {
        if (!isHairline(cell, s.get())) continue;
        if (hide) {
            if (!s->isHidden()) {
                s->setHidden(true);
                mark(s.get(), lsHairlineHiddenKey);
            }
        } else if (marked(s.get(), lsHairlineHiddenKey)) {
            s->setHidden(false);
            objc::objc_setAssociatedObject(s.get(), &lsHairlineHiddenKey, nullptr, objc::AssociationPolicy::Retain);
        }
    }
}

bool pageOrMomentsBackgrounds() {
    LSSettings* settings = LSSettings::shared();
    return settings->themePageBgEnabled() || settings->themeMomentsBgEnabled();
}

/// The colour of a row on a themed page: clear on the themed lists and the
/// Moments timeline (their rows show the page), else the cell tint.
Strong<UIColor> themedRowColour(UIView* cell) {
    if (LSIsInsideMarkedTable(cell) || LSIsInsideMomentsTable(cell)) return Strong<UIColor>(UIColor::clearColor());
    return LSCellBackgroundColor(CGFloat(LSSettings::shared()->cellAlphaPercent()) / 100.0);
}

/// A row of a table made clear by a page background, with either page
/// switch on; on the Moments timeline only while its own switch is on, so
/// that Moments switched off gives the timeline's rows their host colours.
bool onThemedTable(UIView* cell) {
    if (!LSThemingActive() || !pageOrMomentsBackgrounds() || !LSEnclosingTableView(cell)) return false;
    return !LSIsInsideMomentsTable(cell) || LSSettings::shared()->themeMomentsBgEnabled();
}

void clearColoursOf(UIView* view) {
    if (LSShowsClearColour(view)) return;
    view->setBackgroundColor(UIColor::clearColor());
    view->layer()->setBackgroundColor(UIColor::clearColor()->CGColor());
}

} // namespace

// --- SeparatorCell

void LSHookSeparatorCell_setFrame(UIView* self, SEL cmd, CGRect frame) {
    auto* cell = objc::as<UITableViewCell>(self);
    const bool card = cell && ready() && LSSettings::shared()->pluginEnabled() && takesCardFrame(cell);
    UITableView* table = card ? tableAbove(cell) : nullptr;
    orig_SeparatorCell_setFrame(self, cmd, table ? cardFrame(cell, table, frame) : frame);
    if (!card) return;
    cell->contentView()->setFrame(cell->bounds());
    if (UIView* selected = cell->selectedBackgroundView()) selected->setFrame(cell->bounds());
}

void LSHookSeparatorCell_layoutSubviews(UIView* self, SEL cmd) {
    orig_SeparatorCell_layoutSubviews(self, cmd);
    auto* cell = objc::as<UITableViewCell>(self);
    if (!cell || !ready()) return;
    LSSettings* settings = LSSettings::shared();
    if (!LSIsInsideHostController(cell)) applyHairlines(cell);
    UIView* content = cell->contentView();
    if (!LSRoundCardEnabledForTable(cell)) {
        if (!LSThemingActive()) return;
        if (settings->themeNavBarEnabled()) {
            bool underBarPage = false;
            for (UIView* v = cell->superview(); v && !underBarPage; v = v->superview()) underBarPage = marked(v, lsNavBarMarkerKey);
            if (underBarPage) {
                for (const Strong<UIView>& s : cell->subviews()) {
                    if (s.get() != content && s->frame().size.height <= 1.0 && s->frame().size.width > 30.0) s->setHidden(true);
                }
            }
        }
        if (!pageOrMomentsBackgrounds() || !LSEnclosingTableView(cell)) return;
        if (settings->themeMomentsBgEnabled()) {
            if (LSIsInsideMarkedTable(cell)) {
                clearColoursOf(cell);
                clearColoursOf(content);
                LSClearCellContentBackgrounds(cell, 0);
            } else if (LSIsInsideMomentsTable(cell)) {
                LSMakeTransparent(cell);
                LSMakeTransparent(content);
                LSClearLabelAndImageBackgrounds(cell, 0);
            }
        }
        if (settings->themePageBgEnabled()) {
            Strong<UIColor> colour = LSCellBackgroundColor(CGFloat(settings->cellAlphaPercent()) / 100.0);
            cell->setBackgroundColor(colour.get());
            content->setBackgroundColor(UIColor::clearColor());
            for (const Strong<UIView>& s : content->subviews()) LSMakeTransparent(s.get());
            for (const Strong<UIView>& s : cell->subviews()) {
                if (s.get() != content && !LSClassNameContains(s.get(), "Separator")) clearColoursOf(s.get());
            }
        }
        return;
    }
    LSApplyRoundCard(cell);
    if (!LSThemingActive() || !settings->themePageBgEnabled()) return;
    content->setBackgroundColor(UIColor::clearColor());
    for (const Strong<UIView>& s : content->subviews()) {
        if (s->tag() != kLSRoundCardViewTag) LSMakeTransparent(s.get());
    }
    const bool keepLines = !settings->hideSeparatorEnabled();
    for (const Strong<UIView>& s : cell->subviews()) {
        if (s.get() == content || (keepLines && isHairline(cell, s.get()))) continue;
        clearColoursOf(s.get());
    }
}

// --- SessionCell: the session name label

void LSHookSessionCell_layoutSubviews(UIView* self, SEL cmd) {
    orig_SessionCell_layoutSubviews(self, cmd);
    if (!ready()) return;
    LSSettings* settings = LSSettings::shared();
    if (!settings->nameplateEnabled() || !settings->nameplateShowInSession()) return;
    auto* label = objc::as<UILabel>(self);
    if (!label || label->isHidden()) return;
    NSString* text = label->text();
    if (!text || text->length() == 0) return;
    if (!label->font() || label->font()->pointSize() < 15.0) return;
    UITableViewCell* cell = nullptr;
    for (UIView* v = label->superview(); v && !cell; v = v->superview()) cell = objc::as<UITableViewCell>(v);
    if (!cell) return;
    const std::string& listWord = LSPageHookHostNameText(LSPageHookHostName::SessionListWord);
    for (UIResponder* r = cell; r; r = r->nextResponder()) {
        if (LSClassNameContains(r, listWord)) {
            LSApplySessionNameplate(label, sessionUserName(cell));
            return;
        }
        if (objc::as<UIViewController>(r)) return;
    }
}

// --- UITableViewCell

void LSHookUITableViewCell_didMoveToSuperview(UIView* self, SEL cmd) {
    orig_UITableViewCell_didMoveToSuperview(self, cmd);
    auto* cell = objc::as<UITableViewCell>(self);
    if (!cell || !ready() || !cell->superview()) return;
    if (LSRoundCardEnabledForTable(cell) && !isFlatRow(cell)) {
        if (LSIsGroupedHostTable(cell)) {
            if (UITableView* table = tableAbove(cell)) {
                const CGFloat margin = CGFloat(LSSettings::shared()->roundCardMargin());
                const CGRect f = cell->frame();
                cell->setFrame(CGRectMake(margin, f.origin.y, table->bounds().size.width - 2 * margin, f.size.height));
            }
        }
        LSApplyRoundCard(cell);
    }
    if (!onThemedTable(cell)) return;
    Strong<UIColor> colour = themedRowColour(cell);
    cell->setBackgroundColor(colour.get());
    cell->contentView()->setBackgroundColor(UIColor::clearColor());
    cell->setOpaque(false);
    cell->contentView()->setOpaque(false);
}

void LSHookUITableViewCell_setFrame(UIView* self, SEL cmd, CGRect frame) {
    auto* cell = objc::as<UITableViewCell>(self);
    UITableView* table = nullptr;
    if (cell && ready() && !isSeparatorCell(cell) && takesCardFrame(cell)) table = tableAbove(cell);
    orig_UITableViewCell_setFrame(self, cmd, table ? cardFrame(cell, table, frame) : frame);
}

void LSHookUITableViewCell_setBackgroundColor(UIView* self, SEL cmd, id color) {
    auto* cell = objc::as<UITableViewCell>(self);
    if (!cell || !ready()) {
        orig_UITableViewCell_setBackgroundColor(self, cmd, color);
        return;
    }
    // A card row shows its card view; the row itself stays clear.
    if (LSSettings::shared()->pluginEnabled() && LSRoundCardEnabledForTable(cell)) {
        orig_UITableViewCell_setBackgroundColor(self, cmd, UIColor::clearColor());
        return;
    }
    if (!onThemedTable(cell)) {
        orig_UITableViewCell_setBackgroundColor(self, cmd, color);
        return;
    }
    Strong<UIColor> colour = themedRowColour(cell);
    orig_UITableViewCell_setBackgroundColor(self, cmd, colour.get());
    LSSetClearColour(cell->contentView());
}

void LSHookUITableViewCell_layoutSubviews(UIView* self, SEL cmd) {
    orig_UITableViewCell_layoutSubviews(self, cmd);
    auto* cell = objc::as<UITableViewCell>(self);
    if (!cell || !ready()) return;
    LSSettings* settings = LSSettings::shared();
    const bool inChat = LSIsInsideHostController(cell);
    if (settings->pluginEnabled() && !isSeparatorCell(cell)) {
        if (!inChat) applyHairlines(cell);
        if (LSRoundCardEnabledForTable(cell)) {
            LSApplyRoundCard(cell);
            return;
        }
    }
    if (!inChat) return;
    if (settings->pluginEnabled() && settings->bubbleRotationEnabled()) {
        if (Strong<NSIndexPath> path = LSIndexPathForCell(cell)) LSSetBubbleRotationIndex(path->section());
    }
    // The rows of the chat page get their bubble effects after every
    // layout: at once, and once more after the row has laid out its message
    // (this runs inside the row's own layout, before the message is placed).
    // Effects switched off are taken off the rows decorated before.
    const bool on = settings->pluginEnabled() && LSBubbleEffectsEnabled();
    if (!on && !LSBubbleEffectsAppliedInProcess()) return;
    LSApplyBubbleEffectsToCell(cell);
    if (on) LSApplyBubbleEffectsToCellLater(cell);
}

void LSHookUITableViewCell_prepareForReuse(UIView* self, SEL cmd) {
    orig_UITableViewCell_prepareForReuse(self, cmd);
    // A reused row shows another message: whatever decorated the last one
    // goes, whether the effects are on or not. The host lays its message
    // views on the cell itself, so the walk starts there.
    if (ready() && LSBubbleEffectsAppliedInProcess()) LSRemoveBubbleEffects(self, 0);
}

// --- UITableViewHeaderFooterView

void LSHookUITableViewHeaderFooterView_layoutSubviews(UIView* self, SEL cmd) {
    orig_UITableViewHeaderFooterView_layoutSubviews(self, cmd);
    auto* view = objc::as<UITableViewHeaderFooterView>(self);
    if (!view || !ready() || !onThemedTable(view)) return;
    UIView* content = view->contentView();
    LSMakeTransparent(view);
    LSMakeTransparent(content);
    if (UIView* background = view->backgroundView()) background->setHidden(true);
    for (const Strong<UIView>& s : view->subviews()) {
        if (s.get() == content || objc::as<UILabel>(s.get())) continue;
        LSMakeTransparent(s.get());
        if (objc::as<UIImageView>(s.get()) || LSClassNameContains(s.get(), "SystemBackground")) s->setHidden(true);
    }
    for (const Strong<UIView>& s : content->subviews()) LSMakeTransparent(s.get());
}

// Gives a clear colour through unchanged, which LSShowsClearColour counts on.
void LSHookUITableViewHeaderFooterView_setBackgroundColor(UIView* self, SEL cmd, id color) {
    const bool clear = ready() && LSThemingActive() && LSSettings::shared()->themePageBgEnabled() && tableAbove(self);
    orig_UITableViewHeaderFooterView_setBackgroundColor(self, cmd, clear ? UIColor::clearColor() : color);
}

// --- AlphaCell

namespace {
bool isPlainView(const UIView* view) { return objc::object_getClass(view) == UIView::class_(); }
} // namespace

void LSHookAlphaCell_layoutSubviews(UIView* self, SEL cmd) {
    orig_AlphaCell_layoutSubviews(self, cmd);
    auto* cell = objc::as<UITableViewCell>(self);
    if (!cell || !themedPages()) return;
    Strong<UIColor> colour = LSCellBackgroundColor(CGFloat(LSSettings::shared()->cellAlphaPercent()) / 100.0);
    cell->setBackgroundColor(colour.get());
    UIView* content = cell->contentView();
    content->setBackgroundColor(UIColor::clearColor());
    cell->setOpaque(false);
    content->setOpaque(false);
    const std::string& word = LSPageHookHostNameText(LSPageHookHostName::AlphaCellContentWord);
    for (const Strong<UIView>& s : content->subviews()) {
        if (LSClassNameContains(s.get(), word)) s->setBackgroundColor(UIColor::clearColor());
    }
    // The table's plain section strips between the rows go clear as well.
    auto* table = objc::as<UITableView>(cell->superview());
    if (!table) return;
    for (const Strong<UIView>& s : table->subviews()) {
        const CGRect f = s->frame();
        if (!isPlainView(s.get()) || f.size.width <= 300 || f.size.height < 40 || f.size.height > 52) continue;
        clearColoursOf(s.get());
        for (const Strong<UIView>& inner : s->subviews()) {
            if (isPlainView(inner.get()) && inner->frame().size.width > 300) clearColoursOf(inner.get());
        }
    }
}

void LSHookAlphaCell_setBackgroundColor(UIView* self, SEL cmd, id color) {
    auto* cell = objc::as<UITableViewCell>(self);
    if (!cell || !themedPages()) {
        orig_AlphaCell_setBackgroundColor(self, cmd, color);
        return;
    }
    Strong<UIColor> colour = LSCellBackgroundColor(CGFloat(LSSettings::shared()->cellAlphaPercent()) / 100.0);
    orig_AlphaCell_setBackgroundColor(self, cmd, colour.get());
    cell->contentView()->setBackgroundColor(UIColor::clearColor());
}

// --- HighlightCell: no highlight while themed, the row labels' own text
// layer clear over the theme

namespace {

bool themedCells() { return LSStartupReady() && LSThemingActive(); }

} // namespace

void LSHookHighlightCell_setHighlighted(UIView* self, SEL cmd, BOOL highlighted) {
    if (themedCells()) return;
    orig_HighlightCell_setHighlighted(self, cmd, highlighted);
}

void LSHookHighlightCell_setHighlighted_animated(UIView* self, SEL cmd, BOOL highlighted, BOOL animated) {
    if (themedCells()) return;
    orig_HighlightCell_setHighlighted_animated(self, cmd, highlighted, animated);
}

void LSHookHighlightCell_layoutSubviews(UIView* self, SEL cmd) {
    orig_HighlightCell_layoutSubviews(self, cmd);
    if (!themedCells()) return;
    Class rowLabelClass = objc::objc_getClass(LSSmallViewNameText(LSSmallViewName::RowLabelClass).c_str());
    if (!rowLabelClass) return;
    for (const Strong<UIView>& part : self->subviews()) {
        for (const Strong<UIView>& holder : part->subviews()) {
            if (!objc::object_isKindOfClass(holder.get(), rowLabelClass)) continue;
            for (const Strong<UIView>& child : holder->subviews()) {
                if (auto* label = objc::as<UILabel>(child.get())) label->setTextColor(UIColor::clearColor());
            }
        }
    }
}
