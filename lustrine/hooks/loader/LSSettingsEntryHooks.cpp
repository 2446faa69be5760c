#include "lustrine/hooks/loader/LSSettingsEntryHooks.h"

// Every body calls the host's original first, with the arguments it was given,
// and hands back what the original answered.

// --- HostSettings

objc::Original<void()> orig_HostSettings_viewDidLoad;
void LSHookHostSettings_viewDidLoad(UIViewController* self, SEL cmd) {
    orig_HostSettings_viewDidLoad(self, cmd);
}

objc::Original<void()> orig_HostSettings_reloadTableData;
void LSHookHostSettings_reloadTableData(UIViewController* self, SEL cmd) {
    orig_HostSettings_reloadTableData(self, cmd);
}

objc::Original<void(BOOL)> orig_HostSettings_viewWillAppear;
void LSHookHostSettings_viewWillAppear(UIViewController* self, SEL cmd, BOOL animated) {
    orig_HostSettings_viewWillAppear(self, cmd, animated);
}

objc::Original<void(BOOL)> orig_HostSettings_viewDidAppear;
void LSHookHostSettings_viewDidAppear(UIViewController* self, SEL cmd, BOOL animated) {
    orig_HostSettings_viewDidAppear(self, cmd, animated);
}

void LSAddedHostSettings_lsOpenSettings(UIViewController* /*self*/, SEL /*cmd*/) {}

// --- HostSettingsAlt

objc::Original<void(BOOL)> orig_HostSettingsAlt_viewDidAppear;
void LSHookHostSettingsAlt_viewDidAppear(UIViewController* self, SEL cmd, BOOL animated) {
    orig_HostSettingsAlt_viewDidAppear(self, cmd, animated);
}

objc::Original<void()> orig_HostSettingsAlt_viewDidLoad;
void LSHookHostSettingsAlt_viewDidLoad(UIViewController* self, SEL cmd) {
    orig_HostSettingsAlt_viewDidLoad(self, cmd);
}

// --- PluginManager

objc::Original<id()> orig_PluginManager_sharedInstance;
id LSHookPluginManager_sharedInstance(id self, SEL cmd) {
    return orig_PluginManager_sharedInstance(self, cmd);
}

// --- PluginManagerPage

objc::Original<void()> orig_PluginManagerPage_viewDidLoad;
void LSHookPluginManagerPage_viewDidLoad(UIViewController* self, SEL cmd) {
    orig_PluginManagerPage_viewDidLoad(self, cmd);
}

objc::Original<void(BOOL)> orig_PluginManagerPage_viewWillAppear;
void LSHookPluginManagerPage_viewWillAppear(UIViewController* self, SEL cmd, BOOL animated) {
    orig_PluginManagerPage_viewWillAppear(self, cmd, animated);
}
