#include "lustrine/hooks/loader/LSSettingsEntryHooks.h"

#include "lustrine/core/LSSettings.h"
#include "lustrine/hooks/loader/LSHooks.h"
#include "lustrine/hooks/loader/LSHostNames.h"
#include "lustrine/hooks/loader/LSPageBackground.h"
#include "lustrine/hooks/loader/LSStartup.h"
#include "lustrine/hooks/loader/LSThemingGate.h"
#include "lustrine/settings/LSMainSettingsVC.h"
#include "platform/foundation/NSArray.h"
#include "platform/uikit/UIBarButtonItem.h"
#include "platform/uikit/UIImageView.h"
#include "platform/uikit/UINavigationBar.h"
#include "platform/uikit/UINavigationController.h"

#include <atomic>
#include <string>
#include <string_view>

const char lsEntryMarkKey = 0;

namespace {

std::atomic<bool> s_registered{false};

// --- host names, kept scrambled

const uint8_t kStoredTableManager[] = {0xF8, 0x0E, 0x83, 0x13, 0x78, 0xAF, 0x13, 0x74, 0xD6,
                                       0x0A, 0x6C, 0x94, 0x0C, 0x7B, 0xAB, 0x15, 0x45, 0xBE};
const uint8_t kStoredCellInfo[] = {0x74, 0x82, 0x1F, 0x87, 0xEC, 0x5B, 0x8F, 0xC0, 0x5A, 0x86, 0xF8,
                                   0x0E, 0xB2, 0xEF, 0x5A, 0xA4, 0x1C, 0x4B, 0xBB, 0xE5, 0x55, 0xAE};
const uint8_t kStoredSection[] = {0x2D, 0x5B, 0xF6, 0x5C, 0x87, 0xE2, 0x24, 0xBB, 0xE3, 0x5F, 0x91, 0xF7, 0x5B,
                                  0x89, 0xE0, 0x26, 0x90, 0xDB, 0x27, 0x9F, 0xC8, 0x3A, 0x64, 0xD4, 0x2F};
const uint8_t kStoredSettingsA[] = {0x17, 0x9D, 0x3B, 0x67, 0xDA, 0x1D, 0x4D, 0xBA, 0xEE, 0x61, 0xBD, 0xE1,
                                    0x47, 0xAD, 0x17, 0x40, 0x97, 0xEC, 0x38, 0x61, 0xAC, 0x16, 0x6D};
const uint8_t kStoredSettingsB[] = {0xC0, 0x76, 0xF1, 0x31, 0x77, 0xED, 0x3D, 0x70, 0xCB, 0x13, 0x44, 0xB8, 0xDB,
                                    0x43, 0xBF, 0xF1, 0x07, 0xA1, 0xEA, 0x4D, 0x86, 0xC2, 0x0F, 0x7A, 0xAC, 0x07};
const uint8_t kStoredSettingsC[] = {0x0D, 0x99, 0x3B, 0x67, 0xDA, 0x1D, 0x4D, 0xBA, 0xEE, 0x61, 0xBD, 0xE1,
                                    0x47, 0xAD, 0x17, 0x40, 0x97, 0xEC, 0x38, 0x61, 0xAC, 0x16, 0x6D};
const uint8_t kStoredSettingsD[] = {0x13, 0x97, 0xE9, 0x0F, 0x93, 0xD6, 0x29, 0x71, 0xA6, 0x1A, 0x7D, 0xA1,
                                    0x1D, 0x53, 0xA1, 0x03, 0x4C, 0xA3, 0xE0, 0x24, 0x6D, 0xD8, 0x02, 0x61};
const uint8_t kStoredExcludedWord[] = {0x31, 0x9B, 0xC1, 0x23, 0x77, 0xD0, 0x07};
// The instance variables that hold a settings screen's table manager, in
// the order they are tried.
const uint8_t kStoredIvarA[] = {0x56, 0xB0, 0xE1, 0x31, 0x9A, 0xCD, 0x31, 0x56, 0xF4, 0x28, 0x8E, 0xFA, 0x2C, 0x8B};
const uint8_t kStoredIvarB[] = {0x07, 0x93, 0xED, 0x2C, 0x72, 0xD9, 0x08, 0x72,
                                0x95, 0x09, 0x75, 0xCB, 0x37, 0x69, 0xCE};
const uint8_t kStoredIvarC[] = {0x75, 0xDD, 0x06, 0x61, 0xA5, 0x3A, 0x60, 0xDC, 0x12, 0x6E, 0xD0, 0x17};
const uint8_t kStoredIvarD[] = {0x41, 0xB0, 0x1E, 0x45, 0xBC, 0xE6, 0x79, 0xA5, 0x19, 0x5F, 0xAB, 0x1D, 0x5A};
const uint8_t kStoredIvarE[] = {0xAA, 0x24, 0x55, 0xBD, 0xE6, 0x41, 0x85, 0xC1, 0x47, 0xBC};
const uint8_t kStoredIvarF[] = {0xF5, 0x24, 0x6A, 0xD1, 0x30, 0x6A, 0xF6, 0x28, 0x8F};
const uint8_t kStoredIvarG[] = {0xC7, 0x01, 0x72, 0xA8, 0x14, 0x6A, 0x96, 0x08, 0x6F};
const uint8_t kStoredIvarH[] = {0x98, 0x00, 0x7E, 0xB1, 0xED, 0x51, 0x97, 0xD3, 0x55, 0x92};
const uint8_t kStoredKeyD[] = {0xF9, 0x29, 0x92, 0xF5, 0x29, 0xB5, 0xEB, 0x48};

std::string text(std::span<const uint8_t> stored) { return LSUnscrambleHostName(stored); }

const std::vector<std::string>& settingsControllerNames() {
    static const std::vector<std::string> s_names = {text(kStoredSettingsA), text(kStoredSettingsB), text(kStoredSettingsC),
                                                     text(kStoredSettingsD)};
    return s_names;
}

const std::vector<std::string>& managerIvars() {
    static const std::vector<std::string> s_names = {text(kStoredIvarA), text(kStoredIvarB), text(kStoredIvarC),
                                                     text(kStoredIvarD), text(kStoredIvarE), text(kStoredIvarF),
                                                     text(kStoredIvarG), text(kStoredIvarH)};
    return s_names;
}

const std::vector<std::string>& managerKeys() {
    static const std::vector<std::string> s_names = {text(kStoredIvarA), text(kStoredIvarC), text(kStoredKeyD),
                                                     text(kStoredIvarG)};
    return s_names;
}

Class hostClass(std::span<const uint8_t> stored) { return objc::objc_getClass(text(stored).c_str()); }

// --- finding the table manager

Strong<NSObject> managerByIvar(UIViewController* controller) {
    Class cls = objc::object_getClass(controller);
    for (const std::string& name : managerIvars()) {
        const objc::Ivar* ivar = objc::class_getInstanceVariable(cls, name.c_str());
        if (!ivar || !ivar->isObject) continue;
        if (NSObject* value = objc::object_getIvar(controller, ivar)) return Strong<NSObject>(value);
    }
    return nullptr;
}

Strong<NSObject> managerByKey(UIViewController* controller) {
    for (const std::string& key : managerKeys()) {
        try {
            if (Strong<NSObject> value = controller->valueForKey(key)) return value;
        } catch (const NSException&) {
        }
    }
    return nullptr;
}

/// The first object-typed instance variable, up the class chain, that holds
/// a table manager.
Strong<NSObject> managerByClass(UIViewController* controller) {
    Class managerClass = hostClass(kStoredTableManager);
    if (!managerClass) return nullptr;
    for (Class cls = objc::object_getClass(controller); cls; cls = objc::class_getSuperclass(cls)) {
        if (cls == UIViewController::class_() || cls == NSObject::class_()) break;
        for (const objc::Ivar* ivar : objc::class_copyIvarList(cls)) {
            if (!ivar->isObject) continue;
            NSObject* value = objc::object_getIvar(controller, ivar);
            if (value && value->isKindOfClass(managerClass)) return Strong<NSObject>(value);
        }
    }
    return nullptr;
}

Strong<NSArray> sectionsOf(NSObject* manager) {
    try {
        return objc::as<NSArray>(manager->valueForKey("sections"));
    } catch (const NSException&) {
        return nullptr;
    }
}

// --- the bar button

bool hasTaggedItem(NSArray* items) {
    if (!items) return false;
    for (NSObject* o : *items) {
        auto* item = dynamic_cast<UIBarButtonItem*>(o);
        if (item && item->tag() == kLSEntryBarButtonTag) return true;
    }
    return false;
}

void addBarButton(UIViewController* controller) {
    LSAddOpenSettingsAction(objc::object_getClass(controller));
    UINavigationItem* item = controller->navigationItem();
    if (!item) return;
    Strong<NSArray> items = item->rightBarButtonItems();
    if (hasTaggedItem(items.get())) return;
    Strong<UIBarButtonItem> button =
        UIBarButtonItem::initWithTitle(kLSEntryTitle, UIBarButtonItemStylePlain, controller, SEL_("lsOpenSettings"));
    button->setTag(kLSEntryBarButtonTag);
    Strong<NSMutableArray> updated = NSMutableArray::array();
    updated->addObject(button.get());
    if (items) {
        for (NSObject* o : *items) updated->addObject(o);
    }
    item->setRightBarButtonItems(updated.get());
}

void removeBarButton(UIViewController* controller) {
    UINavigationItem* item = controller->navigationItem();
    Strong<NSArray> items = item ? item->rightBarButtonItems() : nullptr;
    if (!hasTaggedItem(items.get())) return;
    Strong<NSMutableArray> kept = NSMutableArray::array();
    for (NSObject* o : *items) {
        auto* button = dynamic_cast<UIBarButtonItem*>(o);
        if (!button || button->tag() != kLSEntryBarButtonTag) kept->addObject(o);
    }
    item->setRightBarButtonItems(kept.get());
}

// --- the row

Strong<NSObject> makeRow(UIViewController* controller) {
    Class cellInfo = hostClass(kStoredCellInfo);
    if (!cellInfo) return nullptr;
    Class meta = objc::object_getClass(cellInfo);
    const SEL full = SEL_("normalCellForSel:target:title:rightValue:accessoryType:");
    const SEL open = SEL_("lsOpenSettings");
    if (objc::class_respondsToSelector(meta, full)) {
        return objc::msg<Strong<NSObject>(SEL, NSObject*, NSString*, NSString*, NSInteger)>(
            cellInfo, full, open, controller, NSStr(kLSEntryTitle), NSStr(kLSEntryVersion), NSInteger(1));
    }
    const SEL shortForm = SEL_("normalCellForSel:target:title:");
    if (objc::class_respondsToSelector(meta, shortForm))
        return objc::msg<Strong<NSObject>(SEL, NSObject*, NSString*)>(cellInfo, shortForm, open, controller,
                                                                     NSStr(kLSEntryTitle));
    return nullptr;
}

/// Puts the row into a new section at the top; answers whether it went in.
bool insertRow(NSObject* manager, NSObject* row) {
    Class sectionClass = hostClass(kStoredSection);
    const SEL addCell = SEL_("addCell:");
    if (sectionClass && objc::class_respondsToSelector(objc::object_getClass(sectionClass), SEL_("defaultSection"))) {
        Strong<NSObject> section = objc::send<Strong<NSObject>>(sectionClass, SEL_("defaultSection"));
        if (section && section->respondsToSelector(addCell)) {
            objc::send<void>(section.get(), addCell, row);
            Strong<NSArray> sections = sectionsOf(manager);
            if (auto* mutableSections = dynamic_cast<NSMutableArray*>(sections.get());
                mutableSections && mutableSections->respondsToSelector(SEL_("insertObject:atIndex:"))) {
                mutableSections->insertObject(section.get(), 0);
            } else {
                Strong<NSMutableArray> replaced = NSMutableArray::array();
                replaced->addObject(section.get());
                if (sections) {
                    for (NSObject* o : *sections) replaced->addObject(o);
                }
                manager->setValueForKey(replaced.get(), "sections");
            }
            return true;
        }
    }
    // Without the section class, the row joins the first section.
    Strong<NSArray> sections = sectionsOf(manager);
    NSObject* first = sections && sections->count() ? sections->objectAtIndex(0) : nullptr;
    if (!first || !first->respondsToSelector(addCell)) return false;
    objc::send<void>(first, addCell, row);
    return true;
}

void reloadTable(NSObject* manager) {
    try {
        Strong<NSObject> table = manager->valueForKey("tableView");
        if (table && table->respondsToSelector(SEL_("reloadData"))) objc::send<void>(table.get(), SEL_("reloadData"));
    } catch (const NSException&) {
    }
}

void openSettingsImp(NSObject* self, SEL) {
    try {
        if (auto* controller = objc::as<UIViewController>(self)) LSOpenMainSettings(controller);
    } catch (const NSException&) {
    }
}

/// The theme's bar image over the top of the settings screen.
void layNavigationBarImage(UIViewController* controller) {
    Strong<UIImage> image = LSThemeImageForAlias("bar_nav");
    UINavigationController* nav = controller->navigationController();
    if (!image || !nav) return;
    UIView* view = controller->view();
    auto* imageView = objc::as<UIImageView>(view->viewWithTag(kLSSettingsNavImageTag));
    if (!imageView) {
        Strong<UIImageView> made = UIView::make<UIImageView>();
        made->setTag(kLSSettingsNavImageTag);
        made->setContentMode(UIViewContentModeScaleToFill);
        made->setUserInteractionEnabled(false);
        made->setAutoresizingMask(UIViewAutoresizingFlexibleWidth);
        view->addSubview(made.get());
        imageView = made.get();
    }
    const CGRect bar = nav->navigationBar()->convertRectToView(nav->navigationBar()->bounds(), view);
    imageView->setFrame(CGRectMake(0, 0, view->bounds().size.width, CGRectGetMaxY(bar)));
    imageView->setImage(image.get());
    view->bringSubviewToFront(imageView);
}

} // namespace

BOOL LSIsHostSettingsController(UIViewController* controller) {
    if (!controller) return NO;
    const std::string_view name = objc::class_getName(objc::object_getClass(controller));
    if (name.empty() || name.starts_with("LS")) return NO;
    static const std::string s_excluded = text(kStoredExcludedWord);
    for (std::string_view word : {std::string_view(s_excluded), std::string_view("Picker"), std::string_view("Confirm")}) {
        if (name.find(word) != std::string_view::npos) return NO;
    }
    for (const std::string& candidate : settingsControllerNames()) {
        if (name == candidate) return YES;
    }
    return NO;
}

void LSInstallSettingsEntry(UIViewController* controller) {
    if (!controller) return;
    if (LSCurrentEntryMode() == 2 && s_registered.load()) return;
    if (objc::objc_getAssociatedObject(controller, &lsEntryMarkKey)) return;
    try {
        LSAddOpenSettingsAction(objc::object_getClass(controller));
    } catch (const NSException&) {
    }
    try {
        Strong<NSObject> manager = managerByIvar(controller);
        if (!manager) manager = managerByKey(controller);
        if (!manager) manager = managerByClass(controller);
        Strong<NSArray> sections = manager ? sectionsOf(manager.get()) : nullptr;
        Strong<NSObject> row = sections && sections->count() ? makeRow(controller) : nullptr;
        if (!row || !insertRow(manager.get(), row.get())) {
            addBarButton(controller);
            return;
        }
        objc::objc_setAssociatedObject(controller, &lsEntryMarkKey, NSNumber::numberWithBool(true),
                                       objc::AssociationPolicy::RetainNonatomic);
        removeBarButton(controller);
        // A table already on screen shows the new section at once.
        reloadTable(manager.get());
    } catch (const NSException&) {
    }
}

void LSRegisterWithPluginManager(NSObject* manager) {
    if (!manager || s_registered.load() || LSCurrentEntryMode() == 1) return;
    try {
        const SEL registration = SEL_("registerControllerWithTitle:version:controller:");
        if (!manager->respondsToSelector(registration)) return;
        // A refusal leaves the flag unset: in entry mode 2 the row then
        // stays, the only way into the settings.
        const bool accepted = objc::msg<bool(NSString*, NSString*, NSString*)>(
            manager, registration, NSStr(kLSEntryTitle), NSStr(kLSEntryVersion),
            NSStr(kLSPluginManagerControllerName));
        if (accepted) s_registered.store(true);
    } catch (const NSException&) {
    }
}

void LSRegisterWithPluginManagerIfPresent() {
    if (s_registered.load()) return;
    try {
        Class manager = LSHostClass(LSHostRole::PluginManager);
        if (!manager) return;
        Strong<NSObject> shared = objc::send<Strong<NSObject>>(manager, SEL_("sharedInstance"));
        LSRegisterWithPluginManager(shared.get());
    } catch (const NSException&) {
    }
}

BOOL LSPluginManagerRegistered() { return s_registered.load(); }

void LSResetPluginManagerRegistrationForTesting() { s_registered.store(false); }

void LSAddOpenSettingsAction(Class cls) {
    if (!cls || objc::class_respondsToSelector(cls, SEL_("lsOpenSettings"))) return;
    objc::class_addMethod(cls, SEL_("lsOpenSettings"), &openSettingsImp, "v@:");
}

void LSOpenMainSettings(UIViewController* controller) {
    if (!controller) return;
    Strong<LSMainSettingsVC> screen = LSMainSettingsVC::make();
    if (UINavigationController* nav = controller->navigationController()) {
        nav->pushViewController(screen.get(), true);
        return;
    }
    Strong<UINavigationController> nav = UINavigationController::initWithRootViewController(screen.get());
    controller->presentViewController(nav.get(), true);
}

// --- HostSettings

void LSHookHostSettings_viewDidLoad(UIViewController* self, SEL cmd) {
    orig_HostSettings_viewDidLoad(self, cmd);
    LSInstallSettingsEntry(self);
}

void LSHookHostSettings_reloadTableData(UIViewController* self, SEL cmd) {
    orig_HostSettings_reloadTableData(self, cmd);
    LSInstallSettingsEntry(self);
}

void LSHookHostSettings_viewWillAppear(UIViewController* self, SEL cmd, BOOL animated) {
    orig_HostSettings_viewWillAppear(self, cmd, animated);
    LSSettings* settings = LSSettings::shared();
    if (!settings->pluginEnabled()) return;
    LSApplyPageBackground(self, "bg_global");
    if (LSStartupReady() && LSThemingActive() && settings->themeNavBarEnabled()) layNavigationBarImage(self);
}

void LSHookHostSettings_viewDidAppear(UIViewController* self, SEL cmd, BOOL animated) {
    orig_HostSettings_viewDidAppear(self, cmd, animated);
    LSInstallSettingsEntry(self);
}

void LSAddedHostSettings_lsOpenSettings(UIViewController* self, SEL cmd) { openSettingsImp(self, cmd); }

// --- HostSettingsAlt

void LSHookHostSettingsAlt_viewDidAppear(UIViewController* self, SEL cmd, BOOL animated) {
    orig_HostSettingsAlt_viewDidAppear(self, cmd, animated);
    try {
        if (LSIsHostSettingsController(self)) LSInstallSettingsEntry(self);
    } catch (const NSException&) {
    }
}

void LSHookHostSettingsAlt_viewDidLoad(UIViewController* self, SEL cmd) {
    orig_HostSettingsAlt_viewDidLoad(self, cmd);
    try {
        if (LSIsHostSettingsController(self)) LSInstallSettingsEntry(self);
    } catch (const NSException&) {
    }
}

// --- PluginManager and its page

id LSHookPluginManager_sharedInstance(id self, SEL cmd) {
    id manager = orig_PluginManager_sharedInstance(self, cmd);
    if (!s_registered.load()) LSRegisterWithPluginManager(manager);
    return manager;
}

void LSHookPluginManagerPage_viewDidLoad(UIViewController* self, SEL cmd) {
    orig_PluginManagerPage_viewDidLoad(self, cmd);
    LSRegisterWithPluginManagerIfPresent();
}

void LSHookPluginManagerPage_viewWillAppear(UIViewController* self, SEL cmd, BOOL animated) {
    orig_PluginManagerPage_viewWillAppear(self, cmd, animated);
    LSRegisterWithPluginManagerIfPresent();
}
