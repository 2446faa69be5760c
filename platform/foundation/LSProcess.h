#pragma once
// The process exit seam. On the phone the extension ends the host with
// exit(0) so that the user starts it again (a "restart"); here it calls
// LSPlatformExit, which hands the request to the installed handler.
//
// Without a handler the request ends the process with std::exit. The host
// runner installs a handler that records the request and lets the caller
// return, so that it can start the host again in the same container, as the
// user does on the phone; tests install one to read what was asked for.

#include <functional>

/// Receives the exit code of a request. It may end the process or return.
using LSExitHandler = std::function<void(int code)>;

/// Hands `code` to the installed handler, or ends the process with
/// std::exit(code) when none is installed. Returns only when a handler
/// returns, so code after the call must stay harmless.
void LSPlatformExit(int code);

/// Installs `handler` (an empty one restores std::exit) and answers the one
/// it replaces.
LSExitHandler LSPlatformSetExitHandler(LSExitHandler handler);
