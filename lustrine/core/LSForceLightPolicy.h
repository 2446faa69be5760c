#pragma once

#include "platform/objc/Object.h"
// When force-light turns on by itself: the first load of a theme picks it for
// that theme, on when the theme has no dark images and off when it has them;
// the user's own choice then holds until another theme is loaded. Without a
// theme, or with the built-in one, it is off.

class NSString;

/// Force-light off, and no theme remembered as the one that picked it, when
/// no theme or the built-in theme is active.
void LSForceLightWithoutTheme();

/// After a theme has loaded: on its first load, force-light is on when it has
/// no dark images and off when it has them, and the theme is remembered so
/// that later loads leave the user's choice alone.
void LSPickForceLightForLoadedTheme(Arg<NSString> themeId, bool themeHasDarkVariants);
