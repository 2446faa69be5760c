#pragma once
// Hooks of the entry into the extension's settings: the host's two settings
// screens, and the outside plugin manager with its page, which the entry
// uses when the user chose it.
//
// LSHook<Role>_<selector> replaces that selector on the host class of the
// role and reaches the host's own implementation through orig_<Role>_<selector>;
// LSAdded<Role>_<name> is a method the extension adds to that class. The
// install table says which class and selector each one belongs to.

#include "lustrine/hooks/loader/LSHookSupport.h"

// HostSettings
extern objc::Original<void()> orig_HostSettings_viewDidLoad;
void LSHookHostSettings_viewDidLoad(UIViewController* self, SEL cmd);
extern objc::Original<void()> orig_HostSettings_reloadTableData;
void LSHookHostSettings_reloadTableData(UIViewController* self, SEL cmd);
extern objc::Original<void(BOOL)> orig_HostSettings_viewWillAppear;
void LSHookHostSettings_viewWillAppear(UIViewController* self, SEL cmd, BOOL animated);
extern objc::Original<void(BOOL)> orig_HostSettings_viewDidAppear;
void LSHookHostSettings_viewDidAppear(UIViewController* self, SEL cmd, BOOL animated);
void LSAddedHostSettings_lsOpenSettings(UIViewController* self, SEL cmd);

// HostSettingsAlt
extern objc::Original<void(BOOL)> orig_HostSettingsAlt_viewDidAppear;
void LSHookHostSettingsAlt_viewDidAppear(UIViewController* self, SEL cmd, BOOL animated);
extern objc::Original<void()> orig_HostSettingsAlt_viewDidLoad;
void LSHookHostSettingsAlt_viewDidLoad(UIViewController* self, SEL cmd);

// PluginManager
extern objc::Original<id()> orig_PluginManager_sharedInstance;
id LSHookPluginManager_sharedInstance(id self, SEL cmd);

// PluginManagerPage
extern objc::Original<void()> orig_PluginManagerPage_viewDidLoad;
void LSHookPluginManagerPage_viewDidLoad(UIViewController* self, SEL cmd);
extern objc::Original<void(BOOL)> orig_PluginManagerPage_viewWillAppear;
void LSHookPluginManagerPage_viewWillAppear(UIViewController* self, SEL cmd, BOOL animated);
