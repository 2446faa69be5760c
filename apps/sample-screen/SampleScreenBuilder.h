#pragma once
// The sample screen: a navigation controller titled "Appearance" with an
// "Edit" button, over an inset-grouped table (two sections of value1 cells
// with detail text, a switch and disclosure indicators) whose header holds
// a gradient card with rounded corners and a shadow, a blurred strip over
// the card's lower edge and a tinted button.
//
// Geometry the checks rely on (points, screen 393 × 852): the bar's title is
// centred at (196.5, 69); the card is (16, 107, 361, 140) in the window, its
// gradient running from kSampleCardStart at the left to kSampleCardEnd at
// the right; the blurred strip covers the card's lower 44 points.

#include "platform/coregraphics/CGImage.h"
#include "platform/uikit/UIKit.h"

struct LSSampleRGB {
    double r, g, b;
};
inline constexpr LSSampleRGB kSampleCardStart{0.25, 0.38, 0.96};
inline constexpr LSSampleRGB kSampleCardEnd{0.93, 0.36, 0.62};
inline constexpr CGRect kSampleCardFrame{{16, 107}, {361, 140}};

/// A key window showing the sample screen, laid out, in the current
/// system appearance.
Strong<UIWindow> LSMakeSampleScreen();

/// Switches the system appearance and draws the window at `scale`.
CGImageRef LSRenderSampleScreen(UIWindow* window, bool dark, double scale);
