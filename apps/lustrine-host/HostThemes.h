#pragma once
// The runner's way to the extension's themes: it imports a theme package and
// activates it the way the extension's own screens do, by sending to the
// extension's theme registry through the runtime. The runner names the
// registry only by its class name and selectors, as any other code outside
// the extension library must.

#include <string>

struct HostTheme {
    std::string themeId;
    std::string name;
    /// The theme that ships inside the extension; it has no launch image.
    bool builtIn = false;
};

struct HostThemeImport {
    enum class Outcome {
        Activated,
        /// Installed and left as it is (HostImportTheme).
        Imported,
        /// The package was refused; `error` is the extension's own message.
        Refused,
        /// The extension is not loaded or did not do what it answered.
        Failed,
    };
    Outcome outcome = Outcome::Failed;
    /// The imported theme; set when it was imported or activated.
    HostTheme theme;
    std::string error;
};

/// Imports the ZIP archive or folder at `path` through the theme registry
/// and makes the theme it installed the active one. The extension loads the
/// active theme when it starts, so the host has to be started again to show
/// it. A package that replaces an installed theme of the same id counts as
/// that theme.
HostThemeImport HostImportAndActivateTheme(const std::string& path);

/// Imports the package as HostImportAndActivateTheme does, without making it
/// the active theme: the user chooses it in the theme centre.
HostThemeImport HostImportTheme(const std::string& path);

/// The active theme as the registry answers it; false when the extension is
/// not loaded.
bool HostActiveTheme(HostTheme* theme);

/// Why the extension's last theme load did not load the active theme whole,
/// as its resource store keeps it (the message, its reason and those of the
/// errors beneath it); empty after a whole load or without the extension.
std::string HostThemeLoadError();
