#pragma once
// The host's own images, drawn by our code: avatars, the app icon, tab and
// tool-bar icons, bubbles, bars and page backgrounds, red-packet pieces and
// the SVG icons of WCSVGImage. HostRegisterAssets puts every name into
// UIImage's named-image catalogue; each image is drawn on first request for
// the appearance asked for (light or dark) and kept.

#include "platform/uikit/UIImage.h"

#include <string>
#include <string_view>
#include <vector>

enum class HostAssetKind {
    DefaultAvatar, AppIcon, AccountAvatar, ServiceIcon,
    Glyph,          // an SVG icon in the label colour
    GlyphSelected,  // filled, in the brand green (selected tab items)
    GlyphPlain,     // an SVG icon that WCSVGImage also serves
    NavBarBackground, TabBarBackground, PageBackground,
    BubbleSend, BubbleRecv, BubbleSendHighlighted, BubbleRecvHighlighted, BubbleRedSend, BubbleRedRecv,
    MaskSend, MaskRecv,
    BadgeDot, BadgeNumber,
    Coin, RedEnvelopeCover, RedEnvelopeOpen,
    InputBarBackground, RoundedField, TimeBackground, MenuBackground, PanelItemBackground,
    FailMark, VoiceWave,
};

struct HostAssetEntry {
    std::string_view name;
    HostAssetKind kind;
    /// The glyph of icon kinds ("plus", "chevron_right", …), the variant of
    /// backgrounds ("chat", "home", …) and voice frames ("1"…"3").
    std::string_view detail;
};

/// Every named image of the host.
const std::vector<HostAssetEntry>& HostAssetCatalog();
/// The catalogue entry of a name, or null.
const HostAssetEntry* HostAssetEntryNamed(std::string_view name);
/// The point size an entry is drawn at: the "…WxH" suffix of its name when
/// it has one, else its kind's size.
CGSize HostAssetSize(const HostAssetEntry& entry);
/// Draws the image of a name for an appearance (nil traits: light); nil for
/// a name the host does not have.
Strong<UIImage> HostDrawAsset(std::string_view name, UITraitCollection* traits);
/// Registers every catalogue name with UIImage's named images (once).
void HostRegisterAssets();

/// SVG text of an icon served by WCSVGImage (24 × 24 view box, black), or
/// empty for a name without one.
std::string HostSVGSource(std::string_view name);
/// The SVG icon rendered at `size` points (zero: 24 × 24), tinted, rotated
/// by `degrees`; nil for a name without an SVG icon.
Strong<UIImage> HostRenderSVGIcon(std::string_view name, CGSize size, UIColor* tint, CGFloat alpha, CGFloat degrees);
/// A generated avatar for a user name: a colour of its own with a white
/// head, as the host shows before the real picture has loaded.
Strong<UIImage> HostAvatarImage(std::string_view userName, CGFloat side = 60);
