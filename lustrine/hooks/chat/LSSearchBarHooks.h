#pragma once
// The host search box's marks and tag, read by the search bar hooks and by
// tests.

#include "platform/objc/Object.h"

/// Tag of the image view showing the theme's search box picture.
inline constexpr NSInteger kLSSearchBoxImageTag = 91860;

/// system search bar → YES once the round-card pass moved it.
extern const char lsSearchBarFrameFixedKey;
/// host search box → YES once its small icons were hidden.
extern const char lsSearchIconsHiddenKey;
