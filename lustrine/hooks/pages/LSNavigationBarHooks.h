#pragma once
// The navigation bar hooks of the host's base page controller and of its
// bars: the theme's bar image behind every page's bar, the bar made
// transparent, the bar colours from the theme, the pages that draw a header
// of their own skinned four times a second, and the refresh when the
// appearance changes between light and dark.
//
// Everything here runs on the main thread.

#include "lustrine/hooks/loader/LSHookSupport.h"

/// Tag of the image view inside a page's own header (the timeline pages).
inline constexpr NSInteger kLSHeaderBarImageTag = 91701;
/// Tag of a chat bar image view that a bar may still hold; the bar pass hides it.
inline constexpr NSInteger kLSChatNavBarImageTag = 91702;
/// Tag of the home page's avatar header inside the bar, kept in front.
inline constexpr NSInteger kLSHomeAvatarHeaderTag = 91900;

/// Key of the display link an own-header page holds while it is visible.
extern const char lsNavBarDisplayLinkKey;
/// Animation key of the fade the bar image view gets when the appearance changes.
inline constexpr const char* kLSBarImageFadeKey = "_s4Hn8Wj1Fy6Tz";
/// How long that fade lasts.
inline constexpr double kLSBarImageFadeDuration = 0.35;
/// The ticks per second of an own-header page's display link.
inline constexpr NSInteger kLSNavBarTicksPerSecond = 4;

/// YES while a page that keeps the host's own bar is on screen; the host's
/// bar updates are then left as they are.
BOOL LSHostBarPageVisible();
