#pragma once
// The release notes that the main settings screen shows, newest first, and
// the plain screen that lists them.

#include "platform/foundation/NSArray.h"
#include "platform/uikit/UIViewController.h"

/// The releases as dictionaries: "ver" (a version such as "v1.6.2") and
/// "items", an array of dictionaries with "tag" (new, improved or fixed)
/// and "text".
Strong<NSArray> LSChangelogEntries();

/// A screen titled with the changelog's name listing `entries` (the built-in
/// list when nil) in glass cards, one card per release.
Strong<UIViewController> LSMakeChangelogScreen(Arg<NSArray> entries = nullptr);

/// The colour of a tag chip: blue for new, green for improved, amber else.
const char* LSChangelogTagHex(Arg<NSString> tag);
