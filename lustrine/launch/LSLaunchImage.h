#pragma once
// The host's launch image. The operating system shows a snapshot of the host
// at launch; the extension writes the active theme's launch image over it, and
// deleting the snapshots makes the system draw the host's own again. No copy
// of the host's own snapshots is ever kept: restoring means deleting them.
//
// Each theme has a cache folder under Documents/Lustrine/launch_cache with
// two snapshot containers, "light.ktx" and "dark.ktx", encoded from its
// "bg_launch" resource. A rebuild reads the theme on the main thread, encodes
// on one serial background queue and comes back to the main queue to write
// the snapshots. Everything that decides what the snapshots show runs on the
// main thread, and so do all the functions below unless they say otherwise.

#include "platform/foundation/NSData.h"
#include "platform/foundation/NSString.h"
#include "platform/objc/Runtime.h"

class UIImage;

/// The key under which the standard user defaults keep whether the main
/// screen was dark when the style was last recorded.
inline constexpr const char* kLSLaunchStyleKey = "_s5Gq9Fy2Lx7Bm";
/// The theme resource the launch image is made from.
inline constexpr const char* kLSLaunchImageAlias = "bg_launch";
/// The cache folder used while no theme id is set.
inline constexpr const char* kLSLaunchDefaultCacheFolder = "_default";
/// The cache files of a theme's folder.
inline constexpr const char* kLSLaunchLightCacheFile = "light.ktx";
inline constexpr const char* kLSLaunchDarkCacheFile = "dark.ktx";
/// Left in a theme's cache folder by a rebuild that found no launch image in
/// the theme, so that start-up does not look again at every launch. Only an
/// explicit rebuild looks again.
inline constexpr const char* kLSLaunchNoImageMarker = ".no_launch_image";
/// The bundle id the new snapshot folder is named after when the main bundle has none.
inline constexpr const char* kLSLaunchFallbackBundleId = "com.tencent.xin";

/// Run on the main queue when a rebuild is over, whatever it produced.
using LSLaunchCompletion = objc::Block<void()>;

/// Rebuilds the active theme's cache; the snapshots follow when it is done.
extern "C" void LSRebuildLaunchImage();
/// The same, then `completion` (may be null) on the main queue, after the
/// snapshots were written. A rebuild that a later one overtakes drops its
/// results, and its completion then runs when the later one is done.
extern "C" void LSRebuildLaunchImageThen(Arg<LSLaunchCompletion> completion);
/// Writes the active theme's cache file of the current appearance over the
/// snapshots; nothing when that file is missing or empty.
extern "C" void LSApplyLaunchCache();
/// LSApplyLaunchCache when `text` is not nil or empty. The text is not used
/// otherwise.
extern "C" void LSApplyLaunchCacheIfNonEmpty(Arg<NSString> text);
/// Stores whether the main screen is in the dark appearance now, for the
/// moments when no screen or trait collection can tell.
extern "C" void LSRecordInterfaceStyle();
/// Records the style, then, while a non-built-in theme is active and both the
/// extension and its launch image are on, writes the cache file of the
/// recorded appearance over the snapshots.
extern "C" void LSLaunchAppearanceChanged();
/// Deletes the host's snapshots folder with everything in it. Errors are ignored.
extern "C" void LSDeleteSnapshots();
/// Another name of LSDeleteSnapshots, for callers outside the extension.
extern "C" void LSDeleteSnapshotsAlias();
/// Deletes the host's launch snapshots (Library/SplashBoard/Snapshots of the
/// host's home) and the extension's launch-image cache
/// (Documents/Lustrine/launch_cache). Errors are ignored.
extern "C" void LSResetLaunchImage();
/// Brings the host's launch image in line with the active theme at start-up:
/// applies what the cache holds and rebuilds it when a file is missing, or
/// deletes the snapshots when there is nothing to show (and the cache too
/// when the extension is off).
extern "C" void LSSyncLaunchImage();

// --- the routines behind them

/// Documents/Lustrine/launch_cache.
Strong<NSString> LSLaunchCacheRoot();
/// Library/SplashBoard/Snapshots of the host's home.
Strong<NSString> LSSnapshotsPath();
/// The cache folder name of a theme id: kLSLaunchDefaultCacheFolder for a
/// nil or empty id, the id itself when it is already a plain file name,
/// else the lower-case SHA-256 hex digest of the id. It is always one safe
/// path component, and two ids never share a folder.
Strong<NSString> LSLaunchCacheFolderName(NSStringArg themeId);
/// The cache folder of a theme id under LSLaunchCacheRoot (not created).
Strong<NSString> LSLaunchCacheFolder(NSStringArg themeId);
/// The active theme's cache file of an appearance (not created).
Strong<NSString> LSLaunchCacheFilePath(BOOL dark);
/// Whether the launch image should be the dark one: the main screen's style
/// when it has one, else the current trait collection's, else the stored
/// style flag (NO when never stored).
BOOL LSLaunchUsesDark();
/// Writes `data` over every host snapshot file whose bytes differ from it,
/// or into a new snapshot file when there is none. Nothing for nil or empty
/// data. Files in deeper folders and "downscaled" files are never touched.
void LSWriteSnapshots(Arg<NSData> data);
/// The image redrawn into a plain opaque 32-bit bitmap of its own pixel
/// size, with its scale and orientation; the image itself when that fails.
Strong<UIImage> LSNormalizeImage(UIImage* image);
/// Starts a rebuild of the active theme's cache, as LSRebuildLaunchImageThen.
void LSBuildLaunchCache(LSLaunchCompletion* completion);
