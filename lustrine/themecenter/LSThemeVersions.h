#pragma once
// What the theme screens know of installed versions: which downloaded
// themes are on the device and at which version, whether the server offers
// a newer one, and a short signature of a server list that changes exactly
// when one of its id/version pairs does.
//
// Server items are dictionaries as the theme server sends them, read through
// NSTyped: null or a value of another type counts as missing.

#include "platform/foundation/Foundation.h"

#include <map>
#include <set>
#include <string>

/// The downloaded themes found in the installed-themes folder.
struct LSInstalledThemes {
    std::set<std::string> ids;
    /// Version per id, only for themes whose "info.json" names one as text.
    std::map<std::string, std::string> versions;
};

/// Lists `folder` (LSInstalledThemesPath() in the screens): every entry that
/// holds "theme.lsx" and an "info.json" object with a non-empty text
/// "theme_id" counts, in listing order; a later entry of the same id
/// replaces the earlier version, and one without a text "version" leaves
/// the id without one. Folders imported from a package (no "theme.lsx") do
/// not count. A missing folder gives nothing.
LSInstalledThemes LSScanInstalledThemes(NSStringArg folder);

/// Whether `remote` is a strictly newer version than `local`: digit runs
/// compare as numbers ("1.10" is above "1.9", "2" above "1.9.9"), and of two
/// versions one of which begins the other the longer is newer ("1.0.0" is
/// above "1.0"). An empty version counts as "0".
BOOL LSVersionIsNewer(NSStringArg remote, NSStringArg local);

/// The update rule of a server item: its "theme_id" is installed and its
/// "version" is newer than the installed one. A missing version on either
/// side counts as "0".
BOOL LSThemeItemHasUpdate(Arg<NSDictionary> item, const LSInstalledThemes& installed);

/// "<theme_id>:<version>;" per item, each followed by "  <id>:<version>;"
/// per entry of its "sub_themes" (the entry's "variant_theme_id", else its
/// "theme_id"); missing values are empty. Nil gives "".
Strong<NSString> LSThemeListSignature(Arg<NSArray> themes);
