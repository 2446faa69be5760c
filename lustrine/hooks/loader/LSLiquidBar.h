#pragma once
// The glass ("liquid") chat navigation bar.

/// Lays the glass bar on the topmost chat screen again; run when the host
/// comes back to the foreground or becomes active.
extern "C" void LSRefreshLiquidBarForTopController();
