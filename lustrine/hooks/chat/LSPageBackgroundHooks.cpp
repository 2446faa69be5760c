#include "lustrine/hooks/loader/LSHooks.h"

#include "lustrine/core/LSHelpers.h"
#include "lustrine/core/LSSettings.h"
#include "lustrine/hooks/loader/LSPageBackground.h"
#include "lustrine/hooks/loader/LSStartup.h"
#include "lustrine/hooks/loader/LSThemingGate.h"
#include "platform/uikit/UITraitCollection.h"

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

void LSHookBasePage_viewWillAppear(UIViewController* self, SEL cmd, BOOL animated) {
    orig_BasePage_viewWillAppear(self, cmd, animated);
    LSApplyTablePageBackground(self);
}

void LSHookBasePage_viewDidAppear(UIViewController* self, SEL cmd, BOOL animated) {
    orig_BasePage_viewDidAppear(self, cmd, animated);
    LSApplyTablePageBackground(self);
}

void LSHookBasePage_traitCollectionDidChange(UIViewController* self, SEL cmd, id previousTraits) {
    orig_BasePage_traitCollectionDidChange(self, cmd, previousTraits);
    reapplyTablePageBackgroundAfterTraitChange(self, previousTraits);
}

// --- BaseTablePage

void LSHookBaseTablePage_viewWillAppear(UIViewController* self, SEL cmd, BOOL animated) {
    orig_BaseTablePage_viewWillAppear(self, cmd, animated);
    LSApplyTablePageBackground(self);
}

void LSHookBaseTablePage_viewDidAppear(UIViewController* self, SEL cmd, BOOL animated) {
    orig_BaseTablePage_viewDidAppear(self, cmd, animated);
    LSApplyTablePageBackground(self);
}

void LSHookBaseTablePage_traitCollectionDidChange(UIViewController* self, SEL cmd, id previousTraits) {
    orig_BaseTablePage_traitCollectionDidChange(self, cmd, previousTraits);
    reapplyTablePageBackgroundAfterTraitChange(self, previousTraits);
}

// --- TablePage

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

// --- ContactsPage

void LSHookContactsPage_viewWillAppear(UIViewController* self, SEL cmd, BOOL animated) {
    orig_ContactsPage_viewWillAppear(self, cmd, animated);
    LSApplyPageBackground(self, "bg_contacts");
}

void LSHookContactsPage_viewDidAppear(UIViewController* self, SEL cmd, BOOL animated) {
    orig_ContactsPage_viewDidAppear(self, cmd, animated);
    LSApplyPageBackground(self, "bg_contacts");
}
