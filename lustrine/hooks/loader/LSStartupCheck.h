#pragma once
// The check that start-up runs once, two seconds after the library loaded:
// the launch image's style and snapshot, the online re-check of an installed
// theme's configuration, the tab bar re-skin, and the device ban query.

#include "platform/foundation/NSString.h"

/// Runs on the main queue 2 s after start-up. Steps that need the ready flag
/// (all but the ban query) are skipped while it is down; each step is
/// guarded, so a raising one leaves the others to run.
extern "C" void LSDelayedStartupCheck();

/// The ban query's answer, on any thread: a ban shows the ban notice with
/// `reason` on the main queue; anything else does nothing.
void LSHandleBanCheckResult(BOOL banned, Arg<NSString> reason);
