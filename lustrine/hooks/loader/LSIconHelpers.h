#pragma once
// What the icon hooks share: the names never replaced, the theme icon for a
// host image name, the round plus of the glass chat style, the fitting of a
// theme icon to the size of the image the host would have answered, and the
// redraw of an image at a size.
//
// Theme icons handed to the host are in always-original rendering: drawn in
// their own colours, never tinted by the view that shows them.

#include "platform/foundation/NSString.h"
#include "platform/uikit/UIImage.h"

#include <functional>

/// The host names whose lower-cased form begins with one of these are never
/// answered by the theme.
inline constexpr const char* kLSExcludedIconPrefixes[] = {"friendssendspicturesartworkn", "friendssendspicturesselecty"};
/// Host images whose names begin with this (case-sensitive) vanish while a
/// theme is active: the chat watermarks the host lays over its pictures.
inline constexpr const char* kLSHiddenIconPrefix = "ChatRoomWatermark";
/// The host's "more" and "add" icons that the glass chat style answers with
/// the round plus symbol.
inline constexpr const char* kLSRoundPlusNames[] = {"icons_filled_add",          "icons_outlined_add", "icons_filled_add2",
                                                    "icons_outlined_add3",       "icons_outlined_addoutline",
                                                    "plus_regular",              "plus_filled"};
/// Most fitted icons the scaled icon cache keeps per appearance.
inline constexpr NSUInteger kLSScaledIconCacheCountLimit = 200;

/// YES for a string whose lower-cased form begins with an excluded prefix;
/// NO for anything else, nil and non-strings included.
BOOL LSIsExcludedIconName(Arg<objc::Object> name);

/// The active theme's icon for a host image name, the name passed as given:
/// nil unless the ready flag is set, LSThemingActive holds, the store has
/// resources and name is a string; the blank image for a name of the hidden
/// family; otherwise the store's imageForHostImageName:, remembered per name
/// and appearance until another theme is loaded (or, in the dark, the smart
/// dark settings change), since the host asks for the same names on every
/// layout pass.
Strong<UIImage> LSThemeIconForHostName(Arg<objc::Object> name);
/// The same in always-original rendering.
Strong<UIImage> LSThemeOriginalIconForHostName(Arg<objc::Object> name);

/// YES when name is a string among kLSRoundPlusNames and both
/// liquidChatEnabled and liquidRoundMoreButton are on. Asks neither the
/// ready flag nor the gate.
BOOL LSIsRoundMoreButtonIcon(Arg<objc::Object> name);

/// The system symbol "plus" at 22 points, bold, always-template so that the
/// button's tint colours it; a new image on every call, nil when the system
/// has no such symbol.
Strong<UIImage> LSPlusSymbolImage();

/// The fully transparent image of 1 × 1 point at the screen's scale, made
/// once and kept.
UIImage* LSBlankIconImage();

/// What the host's own implementation answers for the request being served.
using LSIconOriginalProvider = std::function<Strong<UIImage>()>;

/// The theme icon fitted to the host image's size: the first request for a
/// name in an appearance asks `originalProvider` once and records the size
/// it answered; the icon redrawn at that size is cached. A recorded zero
/// size (the host had no image) answers the icon as it is, uncached. Always
/// in always-original rendering. The record and the cache are kept per
/// appearance, as the theme's icon differs between light and dark.
Strong<UIImage> LSScaledIconImage(Arg<UIImage> icon, Arg<NSString> name, const LSIconOriginalProvider& originalProvider);

/// The image drawn aspect-fit and centred in a canvas of width × height at
/// its own scale; the image itself when a side is not positive, when it
/// already has that size, or when no canvas could be made. Never nil for a
/// non-nil image. The result keeps the automatic rendering mode.
Strong<UIImage> LSRedrawImageAtSize(Arg<UIImage> image, CGFloat width, CGFloat height);

/// Empties the size records and the scaled icon caches of both appearances,
/// and the store answers the two lookups above remember.
void LSClearIconCaches();

/// The size recorded for a name in the current appearance, for tests; false
/// when none is recorded.
bool LSRecordedIconSizeForTesting(NSStringArg name, CGSize* size);
