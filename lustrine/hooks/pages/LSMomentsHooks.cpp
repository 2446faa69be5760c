// The Moments timeline over the theme's Moments background: the timeline's
// table shows the picture as its background view (tag 91880, made once and
// reused), and the timeline's cells, colour strip and blurred top bar stay
// transparent over it however often the host paints them again. And the
// page laid out with white cards, whose tall near-white backdrops give way
// to the page background.

#include "lustrine/hooks/loader/LSHooks.h"

#include "lustrine/core/LSHelpers.h"
#include "lustrine/core/LSSettings.h"
#include "lustrine/hooks/loader/LSListBackgrounds.h"
#include "lustrine/hooks/loader/LSPageBackground.h"
#include "lustrine/hooks/loader/LSThemingGate.h"
#include "platform/foundation/NSValue.h"
#include "platform/uikit/UIImageView.h"
#include "platform/uikit/UILabel.h"
#include "platform/uikit/UITableViewCell.h"
#include "platform/uikit/UIVisualEffectView.h"

namespace {

bool momentsThemed() { return LSThemingActive() && LSSettings::shared()->themeMomentsBgEnabled(); }

void markYes(NSObject* object, const char& key) {
    objc::objc_setAssociatedObject(object, &key, NSNumber::numberWithBool(true), objc::AssociationPolicy::Retain);
}

void applyMomentsBackground(UIViewController* controller) {
    if (!momentsThemed()) return;
    Strong<UIImage> image = LSThemeImageForAlias("bg_moments");
    if (!image) image = LSThemeImageForAlias("bg_global");
    UIView* root = controller->viewIfLoaded();
    if (!image || !root) return;
    UITableView* table = LSFindFirstTableWalk(root, 0);
    if (!table) return;

    LSMakeTransparent(table);
    table->setSeparatorColor(UIColor::colorWithWhite(0.5, 0.2));
    markYes(table, lsTableDoneKey);
    markYes(table, lsMomentsTableKey);

    // One image view per table: later passes only change its picture, so a
    // new theme or the other appearance shows without a view more.
    UIView* current = table->backgroundView();
    if (auto* background = objc::as<UIImageView>(current); background && background->tag() == kLSPageImageTag) {
        background->setImage(image.get());
    } else {
        Strong<UIImageView> made = LSMakeStillBackgroundView(image.get(), root->bounds());
        made->setTag(kLSPageImageTag);
        table->setBackgroundView(made.get());
    }

    root->setBackgroundColor(UIColor::clearColor());
    root->setOpaque(false);
    if (UIView* holder = table->superview(); holder && holder != root) LSMakeTransparent(holder);

    Strong<NSArray> cells = table->visibleCells();
    for (NSUInteger i = 0; cells && i < cells->count(); ++i) {
        auto* cell = objc::as<UITableViewCell>(cells->objectAtIndex(i));
        if (!cell) continue;
        LSMakeTransparent(cell);
        LSMakeTransparent(cell->contentView());
    }
}

/// Cells B and C clear only inside a table a page background made clear:
/// the same cells in a list opened from the timeline keep the host's look.
bool clearsTimelineCell(UIView* cell) { return momentsThemed() && LSEnclosingTableView(cell); }

} // namespace

// --- the timeline controller

void LSAddedMoments_lsApplyMomentsBackground(UIViewController* self, SEL) { applyMomentsBackground(self); }

void LSHookMoments_viewWillAppear(UIViewController* self, SEL cmd, BOOL animated) {
    orig_Moments_viewWillAppear(self, cmd, animated);
    applyMomentsBackground(self);
}

void LSHookMoments_viewDidLayoutSubviews(UIViewController* self, SEL cmd) {
    orig_Moments_viewDidLayoutSubviews(self, cmd);
    applyMomentsBackground(self);
}

void LSHookMoments_traitCollectionDidChange(UIViewController* self, SEL cmd, id previousTraits) {
    orig_Moments_traitCollectionDidChange(self, cmd, previousTraits);
    if (!LSInterfaceStyleChanged(self, previousTraits)) return;
    // The cache holds the other appearance's picture.
    LSClearImageCache();
    applyMomentsBackground(self);
}

// --- the timeline's views

void LSHookMomentsEffect_layoutSubviews(UIView* self, SEL cmd) {
    orig_MomentsEffect_layoutSubviews(self, cmd);
    if (!momentsThemed()) return;
    self->setBackgroundColor(UIColor::clearColor());
    self->layer()->setBackgroundColor(UIColor::clearColor()->CGColor());
    for (const Strong<UIView>& s : self->subviews()) {
        if (objc::as<UIVisualEffectView>(s.get())) s->setHidden(true);
    }
}

void LSHookMomentsColor_setBackgroundColor(UIView* self, SEL cmd, id colour) {
    if (momentsThemed()) colour = UIColor::clearColor();
    orig_MomentsColor_setBackgroundColor(self, cmd, colour);
}

void LSHookMomentsCellA_layoutSubviews(UIView* self, SEL cmd) {
    orig_MomentsCellA_layoutSubviews(self, cmd);
    if (!momentsThemed()) return;
    LSMakeTransparent(self);
    for (const Strong<UIView>& s : self->subviews()) {
        if (objc::as<UILabel>(s.get()) || objc::as<UIImageView>(s.get())) continue;
        LSMakeTransparent(s.get());
    }
}

void LSHookMomentsCellB_layoutSubviews(UIView* self, SEL cmd) {
    orig_MomentsCellB_layoutSubviews(self, cmd);
    if (clearsTimelineCell(self)) LSMakeTransparent(self);
}

void LSHookMomentsCellB_setBackgroundColor(UIView* self, SEL cmd, id colour) {
    if (clearsTimelineCell(self)) colour = UIColor::clearColor();
    orig_MomentsCellB_setBackgroundColor(self, cmd, colour);
}

void LSHookMomentsCellC_layoutSubviews(UIView* self, SEL cmd) {
    orig_MomentsCellC_layoutSubviews(self, cmd);
    if (clearsTimelineCell(self)) LSMakeTransparent(self);
}

void LSHookMomentsCellC_setBackgroundColor(UIView* self, SEL cmd, id colour) {
    if (clearsTimelineCell(self)) colour = UIColor::clearColor();
    orig_MomentsCellC_setBackgroundColor(self, cmd, colour);
}

// --- the white-card page

void LSHookPageLayout_viewDidLayoutSubviews(UIViewController* self, SEL cmd) {
    orig_PageLayout_viewDidLayoutSubviews(self, cmd);
    if (!LSThemingActive() || !LSSettings::shared()->themePageBgEnabled()) return;
    LSClearWhiteBackdropsWalk(self->viewIfLoaded());
}
