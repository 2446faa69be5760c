#pragma once
// The pictures of the sample theme, drawn with CoreGraphics: page
// backgrounds, bars, chat bubbles, icons and the nameplate accessory. Every
// picture is a pure function of its arguments, so that generating the theme
// twice gives the same pixels.

#include "apps/make-sample-theme/AuroraPalette.h"

#include "platform/coregraphics/CoreGraphics.h"
#include "platform/uikit/UIGeometry.h"

/// The screen the backgrounds are drawn for, in points.
inline constexpr CGSize kAuroraScreen{393, 852};
/// Bars, in points: the navigation bar with the status bar above it, the tab
/// bar with the home indicator area, and a strip for the chat input bar
/// (stretched across the bar's width).
inline constexpr CGSize kAuroraNavBar{393, 91};
inline constexpr CGSize kAuroraTabBar{393, 83};
inline constexpr CGSize kAuroraInputBar{30, 60};
/// The bubble images, in points; the tail of a sent bubble is on the right,
/// 17 points from the top.
inline constexpr CGSize kAuroraBubble{57, 40};
/// Cap insets of the sent bubble (top, left, bottom, right). The received
/// bubble is its mirror image, so its insets swap left and right.
inline constexpr UIEdgeInsets kAuroraBubbleInsets{24, 14, 12, 20};
inline constexpr CGFloat kAuroraBubbleCornerRadius = 10;
/// Tab bar icons and tool-bar icons, and the smaller icons.
inline constexpr CGSize kAuroraTabIcon{28, 28};
inline constexpr CGSize kAuroraSmallIcon{24, 24};
inline constexpr CGSize kAuroraArrow{16, 16};
inline constexpr CGSize kAuroraNameplate{32, 32};
/// The chat screen's header bar, as tall as the navigation bar.
inline constexpr CGSize kAuroraChatNavBar{393, 91};
/// The input bar's text field: a strip whose middle row stretches both ways.
inline constexpr CGSize kAuroraInputText{30, 40};
/// A search field's box ("input_search"): a strip stretched to the field,
/// whose corners the field rounds.
inline constexpr CGSize kAuroraSearchField{30, 36};
/// The pinned-message card under the chat bar, drawn at the size it shows.
inline constexpr CGSize kAuroraChatPin{369, 32};
/// A voice message's wave icon and its playing frames.
inline constexpr CGSize kAuroraVoice{24, 24};

/// The page a background belongs to; each has its own arrangement of
/// ribbons, moon, stars and mountains.
enum class AuroraScene { Global, Home, Chat, Contacts, Discover, Me, Moments, Launch };

/// A page background of kAuroraScreen points at `scale`, opaque. `phase`
/// (0 to 1) sways the ribbons and twinkles the stars for the animated
/// background; phase 1 draws the same picture as phase 0, so frames taken
/// at i / n loop without a jump.
CGImageRef AuroraDrawBackground(AuroraScene scene, const AuroraPalette& palette, CGFloat scale, double phase = 0);

CGImageRef AuroraDrawNavBar(const AuroraPalette& palette, CGFloat scale);
CGImageRef AuroraDrawTabBar(const AuroraPalette& palette, CGFloat scale);
CGImageRef AuroraDrawInputBar(const AuroraPalette& palette, CGFloat scale);
/// The chat screen's own header bar: the navigation bar with a ribbon of
/// aurora light across it.
CGImageRef AuroraDrawChatNavBar(const AuroraPalette& palette, CGFloat scale);
/// The input bar's text field, kAuroraInputText points; only its middle row
/// and its whole width may be stretched.
CGImageRef AuroraDrawInputText(const AuroraPalette& palette, CGFloat scale);
/// A search field's box, kAuroraSearchField points; every row and column
/// may be stretched.
CGImageRef AuroraDrawSearchField(const AuroraPalette& palette, CGFloat scale);
/// The background of the pinned-message card, kAuroraChatPin points.
CGImageRef AuroraDrawChatPin(const AuroraPalette& palette, CGFloat scale);

/// The bubble styles that bubble rotation takes turns with, in the order of
/// the variant numbers.
enum class AuroraBubbleStyle { Plain, Sparkle, Rim };

/// A chat bubble of kAuroraBubble points. Decorations stay inside the cap
/// insets, so that stretching never distorts them.
CGImageRef AuroraDrawBubble(const AuroraPalette& palette, bool sent, AuroraBubbleStyle style, CGFloat scale);

/// A voice message's wave, kAuroraVoice points, in the text colour of its
/// side's bubble: a dot by the bubble's tail (right for sent, left for
/// received) and arcs opening away from it. `frame` 1 to 3 is a playing
/// frame with that many arcs, the newest one strongest; 0 is the icon at
/// rest with all three.
CGImageRef AuroraDrawVoiceWave(const AuroraPalette& palette, bool sent, int frame, CGFloat scale);

enum class AuroraGlyph { Chats, Contacts, Discover, Me, Voice, Smile, Plus, Search, More, ChevronRight };

/// An icon drawn on a 24-unit grid scaled to `size` points. Selected tab
/// icons are filled with the accent gradient; every other icon is a line
/// drawing in `color`.
CGImageRef AuroraDrawGlyph(AuroraGlyph glyph, bool selected, uint32_t color, const AuroraPalette& palette,
                           CGSize size, CGFloat scale);

/// The nameplate accessory: a crescent moon and a star on a round badge.
CGImageRef AuroraDrawNameplate(CGFloat scale);
/// The picture behind a tip button, kAuroraTipsBackground points: a frosted
/// rounded card with an accent rim, pale at dusk and deep blue at night, so
/// that the host's title colour reads on it in both.
inline constexpr CGSize kAuroraTipsBackground{100, 36};
CGImageRef AuroraDrawTipsBackground(const AuroraPalette& palette, CGFloat scale);
/// The pill behind the chat's time lines, kAuroraTimePill points; the
/// extension stretches it around the text.
inline constexpr CGSize kAuroraTimePill{30, 20};
CGImageRef AuroraDrawTimePill(const AuroraPalette& palette, CGFloat scale);
/// The cover of an opened red packet, kAuroraRedPacketCover points: a deep
/// rose card under an aurora ribbon, its flap's curved edge and the gold
/// open button.
inline constexpr CGSize kAuroraRedPacketCover{300, 480};
CGImageRef AuroraDrawRedPacketCover(const AuroraPalette& palette, CGFloat scale);
/// The mark of a message that failed to send, kAuroraSendFail points.
inline constexpr CGSize kAuroraSendFail{22, 22};
CGImageRef AuroraDrawSendFail(const AuroraPalette& palette, CGFloat scale);

/// The colour of a 0xRRGGBB value with an alpha.
CGColorRef AuroraColor(uint32_t rgb, CGFloat alpha = 1);
