#pragma once
// The fixed tables and name rules behind the theme resource store: which
// host image names each theme alias replaces, which icon names stand in for
// one another, which settings switch decides whether a resource is loaded,
// and the ways a name is reduced to the key it is looked up by ("@3x",
// ".png" and size suffixes such as "57x40").
//
// All of it is data built once and pure functions; nothing here holds the
// active theme. Callable from any thread.

#include "platform/foundation/Foundation.h"

#include <functional>
#include <optional>
#include <span>
#include <string_view>

/// One row of the alias table: a theme alias and the host image names that a
/// resource of that alias replaces, in table order.
struct LSThemeAliasRow {
    std::string_view alias;
    std::span<const std::string_view> hostNames;
};

/// The 73 aliases that replace host images, in alphabetical order.
std::span<const LSThemeAliasRow> LSThemeAliasTable();

/// The host image names of `alias`; empty for an alias the table lacks
/// (numbered bubble variants and any other name a theme author picks).
std::span<const std::string_view> LSHostNamesForAlias(std::string_view alias);

/// Icon names that are tried, in order, before a requested icon name: the
/// host asks for one variant of an icon while themes often ship another.
/// Empty for names without fallbacks.
std::span<const std::string_view> LSSVGFallbacksForName(std::string_view name);

/// The area a resource belongs to for the settings switches ("chatBg",
/// "momentsBg", "launch", "pageBg", "navBar", "tabBar", "bubble"), from its
/// alias; empty when the resource belongs to none and is always loaded.
std::string_view LSResourceCategoryForName(std::string_view alias);

/// Whether the settings let resources of `category` load, read now. Empty
/// and unknown categories are always allowed.
BOOL LSResourceCategoryEnabled(std::string_view category);

/// The name with a trailing size such as "57x40" removed ("coin1240x216"
/// gives "coin": every digit before the "x" belongs to the size). Nothing
/// for names shorter than four characters, without such a size, or made only
/// of one.
std::optional<std::string_view> LSStripSizeSuffix(std::string_view name);
/// The same as a string, nil when there is nothing to strip.
Strong<NSString> LSStripSizeSuffix(NSStringArg name);

/// The text after the last "/".
inline std::string_view LSLastPathComponent(std::string_view path) {
    const size_t slash = path.rfind('/');
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

/// The extension of the last path component, as NSString tells it: what
/// follows the last "." unless that dot starts or ends the component.
inline std::string_view LSPathExtension(std::string_view path) {
    const std::string_view file = LSLastPathComponent(path);
    const size_t dot = file.rfind('.');
    if (dot == std::string_view::npos || dot == 0 || dot + 1 == file.size()) return {};
    return file.substr(dot + 1);
}

/// The last path component without its extension.
inline std::string_view LSFileBaseName(std::string_view path) {
    const std::string_view file = LSLastPathComponent(path);
    const std::string_view ext = LSPathExtension(file);
    return ext.empty() ? file : file.substr(0, file.size() - ext.size() - 1);
}

/// The name without its extension, less one trailing "@3x" or "@2x": the form
/// every alias lookup uses as its key. "bg_chat@3x.png" gives "bg_chat".
/// Only the extension of the last component goes; the rest of a path stays.
inline std::string_view LSStripScaleSuffix(std::string_view name) {
    // One backward scan finds the extension's dot: it must lie after the
    // last "/", neither start the last component nor end it.
    size_t i = name.size();
    while (i > 0 && name[i - 1] != '.' && name[i - 1] != '/') --i;
    std::string_view base = name;
    if (i > 0 && name[i - 1] == '.' && i < name.size() && i - 1 > 0 && name[i - 2] != '/') base = name.substr(0, i - 1);
    if (base.size() >= 3 && base[base.size() - 3] == '@' && base.back() == 'x' &&
        (base[base.size() - 2] == '3' || base[base.size() - 2] == '2'))
        base.remove_suffix(3);
    return base;
}
Strong<NSString> LSStripScaleSuffix(NSStringArg name);
/// Whether an extension is `lowerExtension` regardless of ASCII case.
bool LSExtensionIs(std::string_view extension, std::string_view lowerExtension);

/// The first of table[key], [key@3x], [key@2x], [key.png], [key@3x.png] and
/// [key@2x.png] that is present; nil for an empty key or table.
NSObject* LSLookupWithScaleVariants(const NSDictionary* table, std::string_view key);

/// Calls `form` with every form in which the host may ask for `hostName`:
/// the name itself and its sizeless form, each with "@3x" and "@2x", with and
/// without ".png". A form may come more than once.
void LSForEachHostNameForm(std::string_view hostName, const std::function<void(std::string_view form)>& form);

/// Registers `reference` under every form of `hostName`
/// (LSForEachHostNameForm). Existing keys are overwritten.
void LSRegisterHostNameMapping(NSMutableDictionary* table, std::string_view hostName, Arg<NSString> reference);

/// Whether an archive entry lies in a folder named `folder` at any depth:
/// it begins with folder + "/" or contains "/" + folder + "/".
BOOL LSEntryIsInFolder(std::string_view entryName, std::string_view folder);

/// The icon reference for a name: its fallback names first, then the name
/// itself, each tried first with "_dark" in the dark appearance and with the
/// scale variants of LSLookupWithScaleVariants. Nil when nothing matches.
NSString* LSIconRefForName(const NSDictionary* table, std::string_view name, BOOL dark);

/// Whether the current trait collection has the dark appearance.
BOOL LSCurrentTraitIsDark();

/// A cache key that stands for the whole content of `data`: its length and
/// the SHA-256 of every byte, so two payloads share a key only when they are
/// the same bytes. Caches of decoded GIFs and anything else keyed by data
/// use it. Nil for nil.
Strong<NSString> LSContentKeyForData(Arg<const NSData> data);
