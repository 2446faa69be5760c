#pragma once
// The shared look of the extension's settings screens: a pale backdrop of
// soft coloured glows behind the glass cards, and a small palette of text
// and fill colours that follow the light or dark appearance by themselves.
//
// The palette follows the system's trait collection directly: unlike the
// theme colours of the hooks, it does not consult the force-light setting.

#include "platform/foundation/NSString.h"
#include "platform/uikit/UIColor.h"
#include "platform/uikit/UIView.h"

#include <vector>

/// The tag of the backdrop view, the first subview of a settings screen.
inline constexpr NSInteger kLSBackdropTag = 8888;

/// A colour that resolves, at drawing time, to `darkHex` when the trait
/// collection is dark and to `lightHex` otherwise, each through
/// LSColorFromHex. The pair is fixed when the colour is made. Screens of
/// every kind pass the light colour first.
Strong<UIColor> LSDynamicHexColorBlock(NSStringArg lightHex, NSStringArg darkHex);

/// A colour that resolves to `dark` in the dark appearance, else to `light`.
Strong<UIColor> LSDynamicColor(Arg<UIColor> light, Arg<UIColor> dark);

/// "F0F1F5" / "1C1E26": the background of every settings screen.
UIColor* LSColorScreenBackground();
/// "1A1D24" / "F0F1F5": titles and main text.
UIColor* LSColorPrimaryText();
/// "ACB2BE" / "5A6070": secondary text, hints, symbols and chevrons.
UIColor* LSColorSecondaryText();
/// Black at alpha 0.04 / white at alpha 0.06: faint fills and separators.
UIColor* LSColorSubtleFill();

// The same palette under the names the feature screens use.
inline UIColor* LSSettingsPageColor() { return LSColorScreenBackground(); }
inline UIColor* LSSettingsTextColor() { return LSColorPrimaryText(); }
inline UIColor* LSSettingsSubtextColor() { return LSColorSecondaryText(); }
inline UIColor* LSSettingsSeparatorColor() { return LSColorSubtleFill(); }

/// The accent of the settings screens (switches, badges, the main switch).
inline constexpr const char* kLSAccentHex = "44A542";

/// One colour stop of a backdrop glow, with its alpha in either appearance.
struct LSBackdropColour {
    CGFloat red, green, blue;
    CGFloat alphaLight, alphaDark;
};

/// One soft glow of the backdrop: a radial gradient in the square
/// (x + xOfWidth × w, y + yOfHeight × h, diameter, diameter) of a view of
/// size w × h, from its colours to clear.
struct LSBackdropBlob {
    CGFloat x = 0, xOfWidth = 0;
    CGFloat y = 0, yOfHeight = 0;
    CGFloat diameter = 0;
    /// The stops before the final clear one.
    std::vector<LSBackdropColour> colours;
    /// One location per colour, then the clear stop's.
    std::vector<double> locations;
};

/// The four glows of the kit's backdrop, in drawing order.
const std::vector<LSBackdropBlob>& LSDefaultBackdropBlobs();

/// Replaces the backdrop of a settings screen's root view: removes the
/// direct subviews tagged kLSBackdropTag, then inserts at index 0 a plain
/// view of the view's bounds (tag kLSBackdropTag, no user interaction, no
/// autoresizing: a screen whose size changes installs it again) holding one
/// gradient layer per blob, coloured for the view's current appearance.
/// Answers the new backdrop view; nil for a nil view.
Strong<UIView> LSInstallSettingsBackdrop(UIView* view);
Strong<UIView> LSInstallSettingsBackdrop(UIView* view, const std::vector<LSBackdropBlob>& blobs);
