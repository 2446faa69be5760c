#pragma once
// The runner's way through the extension's theme centre, as a person goes
// it: the host's settings, the extension's row, its theme card, the "启用"
// button of a theme and the confirmation that follows; and what the next
// start shows of the theme on the session list and in a chat. The runner
// reaches the extension's screens only through the host's screens and
// UIKit: taps, view tags, associated ids and alert titles.

#include <string>

/// Opens the theme centre, taps "启用" on the theme `themeId`, confirms with
/// "启用并重启" and runs the host until it asks to exit. False, with the
/// reason, when a step cannot be done or the host does not ask to exit.
bool HostTapThemeInCentre(const std::string& themeId, std::string* error);

/// The first theme the theme centre offers with "启用" other than the
/// built-in one, in its order; empty when there is none.
std::string HostFirstOfferedTheme(std::string* error);

/// What a start shows of the active theme.
struct HostThemeShown {
    /// The host's colour table holds the theme's colours, and the session
    /// list's selected tab title is drawn in the theme's "Brand".
    bool sessionListColours = false;
    /// The theme names no WeUI colours, so the session list has none to show.
    bool themeHasNoColours = false;
    /// The chat lies on the theme's background (a picture or an animation
    /// covering the page).
    bool chatBackground = false;
};

/// Opens the session list and a chat and reads what they show.
bool HostReadThemeShown(HostThemeShown* shown, std::string* error);
