#pragma once
// The runner's screenshot with the extension's watermark: the runner puts a
// watermark picture and a phone shell of its own into the container's
// screenshot assets, turns the watermark on, takes a screenshot of the
// screen as the system does (the picture lands in the photo library and the
// app is told), lets the host's clock run until the extension has saved its
// marked copy, and writes that copy as a PNG.

#include "host/launcher/HostLauncher.h"

#include <string>
#include <utility>
#include <vector>

/// The watermark and shell files the runner draws, by file name.
inline constexpr const char* kHostWatermarkFile = "runner-stripes.png";
inline constexpr const char* kHostShellFile = "runner-phone.png";

/// The settings (short preference keys and values) that turn the watermark
/// on with the runner's pictures.
std::vector<std::pair<std::string, std::string>> HostWatermarkSettings();

/// Shows `screen` in `appearance`, screenshots it at `scale`, lets the
/// extension mark the screenshot and writes the marked copy to `file`.
/// Writes the runner's pictures into `containerRoot` first. Answers false
/// with the reason in `error`, also when no marked copy arrived.
bool HostRenderWatermarkedScreenshot(const std::string& containerRoot, const std::string& screen, HostAppearance appearance,
                                     const std::string& file, double scale, std::string* error);
