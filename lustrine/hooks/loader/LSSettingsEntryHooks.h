#pragma once
// The way into the extension's own settings from inside the host: a row at
// the top of the host's settings screen, a button in that screen's
// navigation bar when the row cannot be added, or a registration with the
// outside plugin manager that some hosts carry. The entryMode setting
// chooses: 0 the row and the registration, 1 the row only, 2 the
// registration only, with the row shown for as long as the registration has
// not succeeded in this process.
//
// These hooks are installed also with the extension switched off, so that
// the user can always switch it on again.

#include "platform/objc/Runtime.h"
#include "platform/uikit/UIViewController.h"

/// The tag of the fallback bar button (0x4C555300).
inline constexpr NSInteger kLSEntryBarButtonTag = 1280660224;
/// The tag of the navigation-bar image laid over the settings screen.
inline constexpr NSInteger kLSSettingsNavImageTag = 91703;
/// The class name handed to the plugin manager, which makes the screen by it.
inline constexpr const char* kLSPluginManagerControllerName = "LSMainWrapperVC";

/// The associated-object key of the entry mark: YES on a host settings
/// controller whose table has received the row.
extern const char lsEntryMarkKey;

/// YES when the controller's class is one of the host's settings screens:
/// its name is not empty, does not begin with "LS", contains neither the
/// host's excluded word nor "Picker" nor "Confirm", and is one of the four
/// settings-controller names.
BOOL LSIsHostSettingsController(UIViewController* controller);

/// Adds the row (in a new top section of the host's table manager) or, when
/// that cannot be done yet, the bar button. Nothing for nil, for a
/// controller that has the row already, or in entry mode 2 once the plugin
/// manager has accepted the registration. Every host access is guarded: an
/// exception ends the attempt without changing the screen.
void LSInstallSettingsEntry(UIViewController* controller);

/// Registers the main settings screen with `manager` unless it is nil, a
/// registration already succeeded, entryMode is 1 or the manager cannot
/// register. Only an accepting answer counts as registered.
void LSRegisterWithPluginManager(NSObject* manager);
/// LSRegisterWithPluginManager with the plugin manager's shared instance,
/// while no registration has succeeded and the host has the manager.
void LSRegisterWithPluginManagerIfPresent();
/// Whether the plugin manager accepted the registration in this process.
BOOL LSPluginManagerRegistered();
void LSResetPluginManagerRegistrationForTesting();

/// Adds "lsOpenSettings" (types "v@:") to `cls` when it lacks it.
void LSAddOpenSettingsAction(Class cls);

/// Opens the main settings screen from `controller`: pushed on its
/// navigation controller, else presented inside a new one, animated.
void LSOpenMainSettings(UIViewController* controller);
