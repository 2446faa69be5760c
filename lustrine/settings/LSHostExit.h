#pragma once
// The one way the extension ends the host for a restart. Settings that take
// effect only at the next start (the main switch, a newly enabled theme, the
// entry mode, the restart-bound feature switches) end with the user starting
// WeChat again, so the process exits; a setting just written must reach the
// disk first, and the exit must not race the main thread's own work.

/// Ends the host with status 0: on the main queue, synchronises the standard
/// user defaults, then exits through LSPlatformExit. Called on the main
/// thread it does so at once; from any other thread (a completion of
/// background work) it hops to the main queue first and returns.
void LSExitHostForRestart();
