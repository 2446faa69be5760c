#pragma once
// Rendering the host's screens to PNG files, and the page that shows a set
// of them side by side.

#include "host/launcher/HostLauncher.h"

#include <string>
#include <vector>

/// Switches the host to `appearance`, opens `screen` in it, lets the
/// host settle, renders the key window at `scale` and writes it as a PNG to
/// `file`. Answers false with the reason in `error`.
bool HostRenderScreen(const std::string& screen, HostAppearance appearance, const std::string& file, double scale,
                      std::string* error);

/// One screen of a shot set: its files relative to the set's folder (empty
/// when that appearance was not rendered).
struct HostShotRow {
    std::string name;
    std::string title;
    std::string lightFile;
    std::string darkFile;
    /// The screen exists in the catalog but this build cannot open it yet.
    bool pending = false;
};

struct HostShotSet {
    std::string folder;
    double scale = 3;
    std::vector<HostShotRow> rows;
};

/// Writes the index page: one table row per screen, light and dark columns.
bool HostWriteShotIndex(const HostShotSet& set, const std::string& file, std::string* error);
