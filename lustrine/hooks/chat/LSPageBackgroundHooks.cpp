#include "lustrine/hooks/chat/LSPageBackgroundHooks.h"

#include "lustrine/core/LSHelpers.h"
#include "lustrine/core/LSSettings.h"
#include "lustrine/hooks/loader/LSPageBackground.h"
#include "lustrine/hooks/loader/LSStartup.h"
#include "lustrine/hooks/loader/LSThemingGate.h"
#include "platform/uikit/UITraitCollection.h"

// Every body calls the host's original first, with the arguments it was given,
// and hands back what the original answered.

namespace {

/// The image file cache holds the other appearance's pictures; they are
/// dropped before the background is laid again.
void reapplyTablePageBackgroundAfterTraitChange(UIViewController* controller, id previousTraits) {
    if (!LSInterfaceStyleChanged(controller, previousTraits)) return;
    LSClearImageCache();
    LSApplyTablePageBackground(controller);
}

} // namespace

// --- BasePage

objc::Original<void()> orig_BasePage_viewDidLoad;
void LSHookBasePage_viewDidLoad(UIViewController* self, SEL cmd) {
    orig_BasePage_viewDidLoad(self, cmd);
}

objc::Original<void(BOOL)> orig_BasePage_viewWillAppear;
void LSHookBasePage_viewWillAppear(UIViewController* self, SEL cmd, BOOL animated) {
    orig_BasePage_viewWillAppear(self, cmd, animated);
    LSApplyTablePageBackground(self);
}

objc::Original<void()> orig_BasePage_viewWillLayoutSubviews;
void LSHookBasePage_viewWillLayoutSubviews(UIViewController* self, SEL cmd) {
    orig_BasePage_viewWillLayoutSubviews(self, cmd);
}

objc::Original<void(BOOL)> orig_BasePage_viewDidAppear;
void LSHookBasePage_viewDidAppear(UIViewController* self, SEL cmd, BOOL animated) {
    orig_BasePage_viewDidAppear(self, cmd, animated);
    LSApplyTablePageBackground(self);
}

objc::Original<void(id)> orig_BasePage_traitCollectionDidChange;
void LSHookBasePage_traitCollectionDidChange(UIViewController* self, SEL cmd, id previousTraits) {
    orig_BasePage_traitCollectionDidChange(self, cmd, previousTraits);
    reapplyTablePageBackgroundAfterTraitChange(self, previousTraits);
}

// --- BaseTablePage

objc::Original<void(BOOL)> orig_BaseTablePage_viewWillAppear;
void LSHookBaseTablePage_viewWillAppear(UIViewController* self, SEL cmd, BOOL animated) {
    orig_BaseTablePage_viewWillAppear(self, cmd, animated);
    LSApplyTablePageBackground(self);
}

objc::Original<void(BOOL)> orig_BaseTablePage_viewDidAppear;
void LSHookBaseTablePage_viewDidAppear(UIViewController* self, SEL cmd, BOOL animated) {
    orig_BaseTablePage_viewDidAppear(self, cmd, animated);
    LSApplyTablePageBackground(self);
}

objc::Original<void(id)> orig_BaseTablePage_traitCollectionDidChange;
void LSHookBaseTablePage_traitCollectionDidChange(UIViewController* self, SEL cmd, id previousTraits) {
    orig_BaseTablePage_traitCollectionDidChange(self, cmd, previousTraits);
    reapplyTablePageBackgroundAfterTraitChange(self, previousTraits);
}

// --- NavBarView

objc::Original<void()> orig_NavBarView_layoutSubviews;
void LSHookNavBarView_layoutSubviews(UIView* self, SEL cmd) {
    orig_NavBarView_layoutSubviews(self, cmd);
}

// --- TablePage

objc::Original<void()> orig_TablePage_viewDidLayoutSubviews;
void LSHookTablePage_viewDidLayoutSubviews(UIViewController* self, SEL cmd) {
    orig_TablePage_viewDidLayoutSubviews(self, cmd);
    if (!LSThemingActive() || !LSSettings::shared()->themePageBgEnabled()) return;
    UITableView* table = nullptr;
    try {
        table = objc::as<UITableView>(self->valueForKey("_tableView").get());
    } catch (const NSException&) {
        return;
    }
    // Laid once: a table that a page background made transparent is done.
    if (!table || objc::objc_getAssociatedObject(table, &lsTableDoneKey)) return;
    LSApplyPageBackground(self, "bg_global");
}

// --- CollectionPage

objc::Original<void()> orig_CollectionPage_viewDidLayoutSubviews;
void LSHookCollectionPage_viewDidLayoutSubviews(UIViewController* self, SEL cmd) {
    orig_CollectionPage_viewDidLayoutSubviews(self, cmd);
}

// --- BackgroundTable

objc::Original<void()> orig_BackgroundTable_didMoveToWindow;
void LSHookBackgroundTable_didMoveToWindow(UIView* self, SEL cmd) {
    orig_BackgroundTable_didMoveToWindow(self, cmd);
}

// --- CollectionPage2

objc::Original<void()> orig_CollectionPage2_viewDidLayoutSubviews;
void LSHookCollectionPage2_viewDidLayoutSubviews(UIViewController* self, SEL cmd) {
    orig_CollectionPage2_viewDidLayoutSubviews(self, cmd);
}

// --- WalletEntry

objc::Original<void()> orig_WalletEntry_layoutSubviews;
void LSHookWalletEntry_layoutSubviews(UIView* self, SEL cmd) {
    orig_WalletEntry_layoutSubviews(self, cmd);
}

// --- WalletCell

objc::Original<void()> orig_WalletCell_layoutSubviews;
void LSHookWalletCell_layoutSubviews(UIView* self, SEL cmd) {
    orig_WalletCell_layoutSubviews(self, cmd);
}

objc::Original<void(id)> orig_WalletCell_setBackgroundColor;
void LSHookWalletCell_setBackgroundColor(UIView* self, SEL cmd, id color) {
    orig_WalletCell_setBackgroundColor(self, cmd, color);
}

// --- WCPayWalletBusinessSectionHeader

objc::Original<void()> orig_WCPayWalletBusinessSectionHeader_layoutSubviews;
void LSHookWCPayWalletBusinessSectionHeader_layoutSubviews(UIView* self, SEL cmd) {
    orig_WCPayWalletBusinessSectionHeader_layoutSubviews(self, cmd);
}

// --- MomentsPage

objc::Original<void()> orig_MomentsPage_viewDidLayoutSubviews;
void LSHookMomentsPage_viewDidLayoutSubviews(UIViewController* self, SEL cmd) {
    orig_MomentsPage_viewDidLayoutSubviews(self, cmd);
}

// --- MomentsHeader

objc::Original<void()> orig_MomentsHeader_layoutSubviews;
void LSHookMomentsHeader_layoutSubviews(UIView* self, SEL cmd) {
    orig_MomentsHeader_layoutSubviews(self, cmd);
}

// --- MomentsContent

objc::Original<void()> orig_MomentsContent_layoutSubviews;
void LSHookMomentsContent_layoutSubviews(UIView* self, SEL cmd) {
    orig_MomentsContent_layoutSubviews(self, cmd);
}

// --- MomentsCell

objc::Original<void()> orig_MomentsCell_layoutSubviews;
void LSHookMomentsCell_layoutSubviews(UIView* self, SEL cmd) {
    orig_MomentsCell_layoutSubviews(self, cmd);
}

// --- FadingNavPage

objc::Original<void()> orig_FadingNavPage_viewDidLayoutSubviews;
void LSHookFadingNavPage_viewDidLayoutSubviews(UIViewController* self, SEL cmd) {
    orig_FadingNavPage_viewDidLayoutSubviews(self, cmd);
}

objc::Original<void(BOOL)> orig_FadingNavPage_viewWillDisappear;
void LSHookFadingNavPage_viewWillDisappear(UIViewController* self, SEL cmd, BOOL animated) {
    orig_FadingNavPage_viewWillDisappear(self, cmd, animated);
}

// --- HomeStylePage

objc::Original<void(BOOL)> orig_HomeStylePage_viewWillAppear;
void LSHookHomeStylePage_viewWillAppear(UIViewController* self, SEL cmd, BOOL animated) {
    orig_HomeStylePage_viewWillAppear(self, cmd, animated);
}

objc::Original<void(BOOL)> orig_HomeStylePage_viewDidAppear;
void LSHookHomeStylePage_viewDidAppear(UIViewController* self, SEL cmd, BOOL animated) {
    orig_HomeStylePage_viewDidAppear(self, cmd, animated);
}

objc::Original<void()> orig_HomeStylePage_viewDidLayoutSubviews;
void LSHookHomeStylePage_viewDidLayoutSubviews(UIViewController* self, SEL cmd) {
    orig_HomeStylePage_viewDidLayoutSubviews(self, cmd);
}

objc::Original<void(id)> orig_HomeStylePage_traitCollectionDidChange;
void LSHookHomeStylePage_traitCollectionDidChange(UIViewController* self, SEL cmd, id previousTraits) {
    orig_HomeStylePage_traitCollectionDidChange(self, cmd, previousTraits);
}

void LSAddedHomeStylePage_lsApplyHomeStyleBackground(UIViewController* /*self*/, SEL /*cmd*/) {}

// --- ContactsPage

objc::Original<void(BOOL)> orig_ContactsPage_viewWillAppear;
void LSHookContactsPage_viewWillAppear(UIViewController* self, SEL cmd, BOOL animated) {
    orig_ContactsPage_viewWillAppear(self, cmd, animated);
    LSApplyPageBackground(self, "bg_contacts");
}

objc::Original<void(BOOL)> orig_ContactsPage_viewDidAppear;
void LSHookContactsPage_viewDidAppear(UIViewController* self, SEL cmd, BOOL animated) {
    orig_ContactsPage_viewDidAppear(self, cmd, animated);
    LSApplyPageBackground(self, "bg_contacts");
}
