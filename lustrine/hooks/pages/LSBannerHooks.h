#pragma once
// The user's skin on the host's in-app banner: with the banner feature on
// (start-up done, the extension and the banner switch on; no theme needed)
// the banner shows the skin picture from the user's banner assets (or a
// theme accessory, "lsa:" and its id) sized to a share of the banner's
// width, with the sender's avatar, the title and the message drawn on it,
// while the host's own content is hidden. Without a skin, or with the
// feature off, the host's banner shows as the host drew it. Main thread only.

#include "platform/coregraphics/CGGeometry.h"
#include "platform/foundation/NSString.h"
#include "platform/uikit/UIColor.h"

/// The host banner view's skin view (associated, retained, non-atomic).
extern const char LSBannerSkinViewKey;

/// The colour of a hex string trimmed of white space, or `fallback` for nil
/// and blank strings.
Strong<UIColor> LSColorFromHexOrDefault(NSStringArg hex, Arg<UIColor> fallback);

/// The skin's width and height in points, as the last sizing of a banner
/// found them; zero when no skin is known. Shared by every banner of the
/// process.
CGSize LSBannerSkinSize();
