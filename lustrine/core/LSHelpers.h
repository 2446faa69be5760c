#pragma once
// Storage paths, hex colours and small file, image and view utilities shared
// by every part of the extension. Apart from the Documents path and the image
// cache, which are made once, nothing here keeps state, and nothing here reads
// the settings store or the theme registry. Every function may be called from
// any thread.

#include "platform/foundation/Foundation.h"

class UIColor;
class UIImage;
class UIResponder;
class UIViewController;

/// Domain of every error the extension reports to the user.
inline const char* const kLSErrorDomain = "com.lustrine";

/// Error codes of kLSErrorDomain made in this file.
enum : NSInteger {
    /// The path given was empty.
    kLSErrorEmptyPath = 1001,
    /// A file, not a folder, already stands at the path.
    kLSErrorPathIsFile = 1002,
};

/// An error in `domain` whose localized description is `message`.
Strong<NSError> LSMakeError(NSStringArg domain, NSInteger code, NSStringArg message);

// --- storage layout. Absolute paths, never nil; none of these creates anything.

/// The container's Documents folder (the temporary folder when there is
/// none), found on the first call and kept for the process.
Strong<NSString> LSDocumentsPath();
/// Forgets the Documents path found earlier, so that a test which points the
/// container elsewhere gets the new one.
void LSResetDocumentsPathForTesting();
/// Moves on whenever the documents path is forgotten, so that a reading
/// kept for one documents folder can tell it may no longer hold.
uint64_t LSDocumentsPathGeneration();
/// Documents/Lustrine/Themes: root of theme storage.
Strong<NSString> LSThemesPath();
/// Themes/installed: one folder per installed theme.
Strong<NSString> LSInstalledThemesPath();
/// Themes/temp: scratch space of theme import.
Strong<NSString> LSThemeTempPath();
/// Themes/.active_theme_id: mirror file of the active theme id.
Strong<NSString> LSActiveThemeIdPath();
/// Themes/.plugin_enabled: mirror file of the master switch.
Strong<NSString> LSPluginEnabledBackupPath();
/// Documents/Lustrine/Beautify: root of the beautify editors' assets.
Strong<NSString> LSBeautifyPath();
/// Beautify/AvatarAssets: avatar frame pictures.
Strong<NSString> LSAvatarAssetsPath();
/// Beautify/ScreenshotAssets: screenshot watermark pictures.
Strong<NSString> LSScreenshotAssetsPath();
/// Beautify/BannerAssets: the in-app banner's skin pictures; not created
/// here.
Strong<NSString> LSBannerAssetsPath();
/// Beautify/Nameplates: nameplate pictures.
Strong<NSString> LSNameplatesPath();
/// Beautify/NavAvatar: root of the navigation avatar's files.
Strong<NSString> LSNavAvatarPath();
/// NavAvatar/materials: navigation avatar material pictures.
Strong<NSString> LSMaterialsPath();
/// NavAvatar/self_avatar.png: the user's own navigation avatar picture.
Strong<NSString> LSSelfAvatarPath();
/// NavAvatar/contacts.plist: contact id to material file name.
Strong<NSString> LSContactsPlistPath();

// --- colour and text

/// "RRGGBB" or "RRGGBBAA", with any number of "#" anywhere and digits in
/// either case. Any other length gives the system blue. Never nil.
Strong<UIColor> LSColorFromHex(NSStringArg hex);
/// "#RRGGBB" in upper case, each component times 255 truncated and held to
/// 0...255; alpha is not written. Nil, or a colour without RGB components,
/// gives "#000000".
Strong<NSString> LSHexFromColor(Arg<UIColor> color);
/// The text without leading and trailing white space and line ends; nil
/// gives the empty string.
Strong<NSString> LSTrimmedString(NSStringArg s);

// --- files and folders

/// Makes sure a folder stands at `path`, creating it with its intermediate
/// folders. An empty path fails with kLSErrorEmptyPath, a file at the path
/// with kLSErrorPathIsFile; a failed creation reports the file manager's error.
BOOL LSEnsureDirectory(NSStringArg path, Strong<NSError>* error = nullptr);
/// The first of preview.png, preview.jpg, cover.png, cover.jpg that exists in
/// `folder`, as a full path; nil when none does or the folder is empty.
Strong<NSString> LSThemePreviewFile(NSStringArg folder);
/// The decoded picture of a file, from a cache of 80 pictures keyed by the
/// path string. Failures are not remembered; nil for an empty path or a file
/// that is missing or no picture.
Strong<UIImage> LSCachedImageAtPath(NSStringArg path);
/// Drops the cached picture of one path.
void LSEvictCachedImage(NSStringArg path);
/// Drops every cached picture.
void LSClearImageCache();
/// `name` made safe as one path component: trimmed, / : \ * ? " < > | and NUL
/// replaced by "_", leading dots removed. Nil when nothing usable remains.
Strong<NSString> LSSanitizedFileName(NSStringArg name);
/// The file `name` of `folder`, only when the name is one plain path
/// component (not empty, "." or "..", without "/" or NUL): a stored asset
/// name never reaches outside its folder. Nil otherwise.
Strong<NSString> LSPathInFolder(NSStringArg folder, NSStringArg name);

// --- image and view

/// The image cut to the smallest rectangle that holds every visible pixel:
/// alpha of 10 or more, or for an image without alpha a byte 30 or more away
/// from the top-left pixel's. The image itself when nothing is cut or the cut
/// cannot be made; nil for nil.
Strong<UIImage> LSTrimTransparentEdges(UIImage* image);
/// The first view controller on the responder chain starting at `responder`
/// itself; nil when there is none.
UIViewController* LSOwningViewController(UIResponder* responder);
