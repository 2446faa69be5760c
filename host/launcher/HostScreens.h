#pragma once
// The main screens of the host by name, and how to reach each one from the
// launched app: the runner's shots and tests navigate through here.
//
// Opening a screen starts from the app at rest: every tab's navigation stack
// back to its root, nothing presented; then it selects the tab and pushes
// what the screen needs, all without animation, so that one idle turn of the
// main loop finishes the navigation.

#include <string>
#include <vector>

/// The title of the extension's row in the host's settings.
inline constexpr const char* kHostExtensionRowTitle = "Lus";
/// The tags of the extension's views that the catalog taps: the theme card
/// of its settings and the apply-settings header of its theme centre.
inline constexpr long kHostExtensionThemeCardTag = 600;
inline constexpr long kHostThemeCentreSettingsHeaderTag = 3400;
/// The theme centre's tab control, the server tab's spinner and the header
/// of its first card.
inline constexpr long kHostThemeCentreTabControlTag = 3100;
inline constexpr long kHostThemeCentreServerSpinnerTag = 3501;
inline constexpr long kHostThemeCentreServerHeaderTag = 6000;

struct HostScreenInfo {
    /// The name the runner takes on its command line ("sessions", "chat", …).
    std::string name;
    /// What a person calls it, for the shots' index page.
    std::string title;
    /// Whether this build can open it.
    bool available = false;
    /// Whether only the extension makes it: a host started without the
    /// extension has no way to it.
    bool needsExtension = false;
};

/// Every main screen, in the order the runner shoots them.
std::vector<HostScreenInfo> HostScreenCatalog();

/// The catalog row of `name`, or null when there is none.
const HostScreenInfo* HostFindScreen(const std::string& name);

/// Opens `name` in the launched app. Answers false with the reason in
/// `error` (when given) for an unknown name, a screen this build cannot open
/// yet, or an app that has not been launched.
bool HostShowScreen(const std::string& name, std::string* error = nullptr);
