#pragma once
// The runner's way through the extension's main switch, as a person goes it:
// the host's settings, the extension's row in them, its main screen, the
// switch, and the answer to the alert that follows. The runner reaches the
// extension's screen only through the host's screens and UIKit: taps, view
// tags and alert titles.

#include <string>

/// What the host shows of the extension at this launch.
struct HostEntryState {
    /// The host's settings carry the extension's row.
    bool rowShown = false;
    /// The extension's main switch stands on.
    bool switchOn = false;
    /// The theme's bar image lies over the host's settings.
    bool themed = false;
};

/// Opens the host's settings and the extension's screen from its row and
/// reads what they show. False, with the reason, when the host's settings
/// cannot be opened.
bool HostReadEntryState(HostEntryState* state, std::string* error);

/// Turns the main switch to `on` by a tap, answers the alert that follows by
/// restarting ("立即重启", or "立即启用" when a theme of the user's own is
/// waiting), and runs the host until it asks to exit. False, with the
/// reason, when a step cannot be done or the host does not ask to exit.
bool HostTapMainSwitch(bool on, std::string* error);
