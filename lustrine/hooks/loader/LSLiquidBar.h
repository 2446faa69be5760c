#pragma once
// The glass ("liquid") chat navigation bar and input bar.

#include "platform/uikit/UIViewController.h"

/// Tags of the glass navigation bar's avatar container and blurred backdrop,
/// which live on the navigation controller's view and leave with the chat.
inline constexpr NSInteger kLSLiquidAvatarContainerTag = 1279874117;
inline constexpr NSInteger kLSLiquidBackdropTag = 1279874118;

/// Lays the glass bar on the topmost chat screen again; run when the host
/// comes back to the foreground or becomes active.
extern "C" void LSRefreshLiquidBarForTopController();

/// Lays the glass navigation bar on a chat controller's screen, or takes it
/// away again when the glass style is off. Safe to call on every appear and
/// layout pass.
void LSApplyLiquidNavigationBar(UIViewController* controller);
/// Lays the glass input bar on a chat controller's screen, or takes it away
/// again when the glass style is off. Safe to call on every layout pass.
void LSApplyLiquidInputBar(UIViewController* controller);
