#pragma once
// The active theme's default nameplate: looked up once (a scan of the theme's
// accessories folder) and remembered until the theme changes.

#include "platform/foundation/NSString.h"

#include <functional>

/// The remembered default nameplate reference. The first call after a reset
/// asks `lookUp` and remembers its answer, nil included, so that a theme
/// without a default nameplate is not scanned again on every request.
Strong<NSString> LSDefaultNameplateRef(const std::function<Strong<NSString>()>& lookUp);

/// Forgets the remembered reference and that it was looked up, so that the
/// next request scans the new theme. Cannot fail.
void LSResetDefaultNameplate();

/// How many resets there have been: a new theme gives a new count, so that
/// what callers remember about the old theme's nameplates can be told stale.
unsigned long long LSDefaultNameplateResetCount();
