#pragma once
// The merge of the active theme's WeUI colours into the host's colour table.

#include "platform/foundation/NSNotification.h"
#include "platform/objc/Runtime.h"

/// Merges the theme's WeUI colours, and with the user's WeUI setting on the
/// user's own colours of the theme over them, into the host's colour table;
/// the user's colours for the configuration's own keys (chat names, bubble
/// texts, red packets, menus, tab bar) also go into the active
/// configuration. Only hex colours are taken. Nothing happens before
/// start-up has loaded a theme, with theming off, or when the host has no
/// colour table. Also run after the host reloads its colour file.
void LSApplyWeUIColors();

/// Runs LSApplyWeUIColors; start-up schedules it on the main queue once the
/// theme is loaded.
extern objc::Block<void()>* const LSApplyWeUIColorsBlock;

/// Observer of the host going to the background: runs LSRecordInterfaceStyle.
extern objc::Block<void(NSNotification*)>* const LSRecordStyleOnBackgroundBlock;
