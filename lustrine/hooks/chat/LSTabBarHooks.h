#pragma once
// The host's bottom tab bar in two looks: the theme's "bar_tab" image as its
// background, and the floating glass bar of the glass chat style hovering
// above it. The hooks on the bar keep both through the host's re-layouts,
// colour and appearance changes and show/hide calls; the hooks on the
// navigation controllers repair the floating bar after pops, when the host
// brings its own bar content back.

#include "platform/objc/Runtime.h"
#include "platform/uikit/UIView.h"

/// Associated with the host bar: its floating glass bar (retained).
extern const char lsFloatingTabBarKey;
/// Associated with the host bar: the theme's background view (retained).
extern const char lsTabBarBackgroundKey;

/// The floating bar's place in the host bar's coordinates: it rises this far
/// above the bar's top edge, inset on both sides, this high.
inline constexpr CGFloat kLSFloatingTabBarRise = 20;
inline constexpr CGFloat kLSFloatingTabBarInset = 16;
inline constexpr CGFloat kLSFloatingTabBarHeight = 72;
/// Touches this far above the host bar still go to it (and so to the
/// floating bar) while the floating style is on.
inline constexpr CGFloat kLSFloatingTabBarTouchRise = 25;
/// After a pop the floating state is applied again this often, this long.
inline constexpr double kLSFloatingRepairInterval = 0.016;
inline constexpr double kLSFloatingRepairDuration = 0.7;

/// Both glass switches on: liquidChatEnabled and liquidTabBarFloat. The
/// theming gate is not asked: the floating bar works without a theme.
bool LSFloatingTabBarStyleOn();

/// Applies the floating state again to every tab bar of every window and
/// hides the bottom blur strips the host leaves behind.
void LSLayoutFloatingTabBar();
/// LSLayoutFloatingTabBar at once and then every 16 ms for 0.7 s.
void LSScheduleFloatingTabBarLayout();

/// Whether a themed bar was hidden by a push and waits for a pop or the
/// root of its tab to show again.
bool LSTabBarHiddenByPush();
/// How many passes LSLayoutFloatingTabBar has made with the style on, for
/// the repair after a pop.
size_t LSFloatingTabBarLayoutPasses();
