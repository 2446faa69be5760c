#pragma once
// The merge of the active theme's WeUI colours into the host's colour table.

#include "platform/foundation/NSNotification.h"
#include "platform/objc/Runtime.h"

/// Merges the theme's WeUI colours, and with the user's WeUI setting on the
/// user's own colours of the theme, into the host's colour table.
void LSApplyWeUIColors();

/// Runs LSApplyWeUIColors; start-up schedules it on the main queue once the
/// theme is loaded.
extern objc::Block<void()>* const LSApplyWeUIColorsBlock;

/// Observer of the host going to the background: runs LSRecordInterfaceStyle.
extern objc::Block<void(NSNotification*)>* const LSRecordStyleOnBackgroundBlock;
