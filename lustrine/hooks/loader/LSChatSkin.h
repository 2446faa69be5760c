#pragma once
// Helpers the chat-screen hooks share: the chat background lookup, the
// dominant colour of a bar image, the chat header bar image, hairline
// hiding, and the message helpers that tell senders apart and find a
// cell's place in the chat table. Main thread only.

#include "platform/uikit/NSIndexPath.h"
#include "platform/foundation/NSString.h"
#include "platform/uikit/UIColor.h"
#include "platform/uikit/UIImage.h"
#include "platform/uikit/UIView.h"

/// Tag of the chat bar image view laid at index 0 of a chat header bar.
inline constexpr NSInteger kLSChatBarImageTag = 91704;

/// The height of the first chat header bar seen with a positive height;
/// 0 before that.
CGFloat LSChatBarHeight();
/// For tests: forgets the remembered height.
void LSResetChatBarHeightForTesting();

/// The dominant colour of the image's lower band; nil for a nil or empty
/// image or when no bitmap can be drawn. The answer is kept with the image.
Strong<UIColor> LSAverageImageColor(Arg<UIImage> image);
/// The colour of the chat input bar under the theme, first that applies:
/// inputBarColorHex "transparent" (clear) or any other non-empty value; the
/// active configuration's toolbarBgColor pair for the appearance; the
/// dominant colour of the theme's "input_bar" image; grey 237 (light) or 30
/// (dark). Never nil. The chat page's input bar and the tool bar style's
/// colour both use it; callers check the gate and themeChatBgEnabled.
Strong<UIColor> LSInputBarColor();
/// "bg_chat", else "bg_global", while started, theming active and
/// themeChatBgEnabled; nil otherwise.
Strong<UIImage> LSChatBackgroundImage();
/// The file of "bg_chat", else of "bg_global", under the same conditions;
/// nil when neither has one.
Strong<NSString> LSChatBackgroundGIFPath();
/// The chat background as a still picture: LSChatBackgroundImage, else the
/// first frame of the file LSChatBackgroundGIFPath names; nil when neither.
Strong<UIImage> LSChatBackgroundStillImage();
/// Lays "bar_nav_chat" (else "bar_nav") into a chat header bar. The first
/// bar laid sets the height every chat bar image keeps; a strip that is laid
/// the same way but is no bar passes NO for `setsBarHeight`.
void LSApplyChatNavBarBackground(UIView* bar, BOOL setsBarHeight = YES);
/// Hides hairline separators below `view`, four levels deep.
void LSHideBarSeparators(UIView* view, NSInteger depth);

/// Marks a host chat wallpaper view that shows the theme's chat background
/// rather than a picture the user chose, so that the chat background pass
/// takes it for the host's plain wallpaper. Whoever puts the theme's image
/// into the host's wallpaper view marks it.
void LSMarkThemedWallpaper(UIView* view);
/// YES for a view that LSMarkThemedWallpaper marked.
BOOL LSIsThemedWallpaper(UIView* view);

/// "__self__" for the user's own message, the sender id of a received one,
/// "__other__" when it has none; nil when the object is no message.
Strong<NSString> LSMessageSideKey(Arg<NSObject> message);
/// YES when the row counts record more than one row for the section.
BOOL LSCachedRowHeight(NSInteger section);
/// The index path of the cell holding `view` in its table; nil when either
/// is missing.
Strong<NSIndexPath> LSIndexPathForCell(UIView* view);
/// YES when the cell holding `view` continues the run of the message
/// before it (same side key); NO otherwise and on any exception.
BOOL LSMessageCellIsSender(UIView* view);
