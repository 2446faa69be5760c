#pragma once
// The host's launch image. The operating system shows a snapshot of the host
// at launch; the extension writes the active theme's launch image over it, and
// deleting the snapshots makes the system draw the host's own again.

/// The key under which the standard user defaults keep whether the main
/// screen was dark when the style was last recorded.
inline constexpr const char* kLSLaunchStyleKey = "_s5Gq9Fy2Lx7Bm";

/// Deletes the host's launch snapshots (Library/SplashBoard/Snapshots of the
/// host's home) and the extension's launch-image cache
/// (Documents/Lustrine/launch_cache). Errors are ignored.
extern "C" void LSResetLaunchImage();

/// Stores whether the main screen is in the dark appearance now, for the
/// moments when no screen or trait collection can tell.
extern "C" void LSRecordInterfaceStyle();

/// Brings the host's launch image in line with the active theme.
extern "C" void LSSyncLaunchImage();
