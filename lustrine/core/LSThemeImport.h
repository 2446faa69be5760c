#pragma once
// Installing a theme from a local folder or ZIP archive, and the file-tree
// helpers that installing and the registry share.
//
// Packages come from users, so nothing in them is trusted: entry names are
// taken apart and rebuilt from clean components, sizes are checked against
// caps before anything is written, symbolic links are never followed or
// made, and the installed folder is touched only once the whole package has
// been unpacked and checked.

#include "lustrine/core/LSZipEntries.h"
#include "platform/foundation/Foundation.h"

#include <optional>
#include <string>
#include <string_view>

/// Caps applied when unpacking an archive for import.
LSZipLimits LSThemeImportLimits();
/// Replaces the import caps (nullptr restores the defaults), so tests can
/// trip them with small archives.
void LSSetThemeImportLimitsForTesting(const LSZipLimits* limits);

/// Installs the theme in the folder or ZIP archive at `url` into
/// LSInstalledThemesPath() and answers the folder it now lives in; nil with
/// the error otherwise (codes in LSThemeRegistry.h, or the file manager's own
/// error for a failed copy). A theme whose id is already installed replaces
/// that folder, whatever its name, and the older copy stays when the new one
/// cannot be put in place. Does not reload the registry; use
/// LSThemeRegistry::importFromURL for that.
Strong<NSString> LSInstallThemeFromURL(NSURL* url, Strong<NSError>* error = nullptr);

/// The folder of a theme inside an unpacked or copied tree: `folder` itself
/// when it holds "theme.json" or "config.json", else its first sub-folder (by
/// name, hidden ones and symbolic links skipped) that holds one. Nil when
/// neither; the search goes one level down and no further.
Strong<NSString> LSFindThemeRoot(NSStringArg folder);

/// Copies the tree at `source` to `destination`, which must not exist,
/// leaving out symbolic links wherever they stand and anything that is
/// neither a folder nor a regular file. A failure removes what was copied.
BOOL LSCopyTreeSkippingLinks(NSStringArg source, NSStringArg destination, Strong<NSError>* error = nullptr);

/// The folder name a theme id or display name gives: LSSanitizedFileName of
/// it, refused (nil) when nothing usable remains, when it is one of the
/// names the themes folder uses for itself ("installed", "temp", in any
/// letter case) or when it is longer than a file name may be.
Strong<NSString> LSThemeFolderName(NSStringArg text);

/// An archive entry name taken apart into its path components, for writing
/// below an extraction folder. "/" and "\" both separate; a leading
/// separator is dropped, and so is the trailing one of a directory entry.
/// Nothing (the entry is unsafe and must be skipped) for an empty name, an
/// empty, "." or ".." component, a NUL, a drive prefix ("C:"), or a name of
/// kLSZipMaxNameBytes bytes or more. The answer joins the components with "/".
std::optional<std::string> LSSafeZipEntryPath(std::string_view name);
