#pragma once
// The glass ("liquid") chat style's bars: the transparent navigation bar over
// a blurred backdrop that fades out downwards, round glass back and bar
// buttons, the chat partner's round avatar with the name under it in place
// of the title; the input tool bar with round glass buttons and capsules; a
// vertical column of dots for the paging panels. None of it asks the theming
// gate: the glass style works with or without a theme. A host object that
// raises ends the pass it is in, silently.

#include "platform/foundation/NSCache.h"
#include "platform/uikit/UIButton.h"
#include "platform/uikit/UINavigationBar.h"
#include "platform/uikit/UIViewController.h"

/// Views the glass bar adds, found again by tag. The backdrop and the avatar
/// container live on the navigation controller's view and leave with the chat.
inline constexpr NSInteger kLSLiquidBackdropTag = 1279874118;
inline constexpr NSInteger kLSLiquidTitlePlaceholderTag = 1279874116;
inline constexpr NSInteger kLSLiquidAvatarContainerTag = 1279874117;
/// A round glass button; it and everything inside it keep their look.
inline constexpr NSInteger kLSLiquidButtonTag = 1279873346;
/// The themed navigation bar image view the glass bar clears.
inline constexpr NSInteger kLSLiquidThemedBarImageTag = 91703;
/// The blur views inside a glass icon button, the text field and the talk button.
inline constexpr NSInteger kLSInputButtonBlurTag = 4999490;
inline constexpr NSInteger kLSInputFieldBlurTag = 4999491;
inline constexpr NSInteger kLSTalkButtonBlurTag = 4999500;
/// A view inside the input container that each input bar pass removes.
inline constexpr NSInteger kLSInputContainerStaleTag = 1279871310;

/// On a host bar button restyled as a glass "plus": its blur view (not retained).
extern const char lsMoreButtonBlurKey;
/// On a restyled input bar button: the symbol chosen for it, and whether its
/// glass icon has been set (it is set once).
extern const char lsInputSymbolNameKey;
extern const char lsInputButtonStyledKey;
/// On a panel: its page indicator view (not retained).
extern const char lsPageIndicatorKey;

/// Lays the glass bar on the topmost screens again; run when the host comes
/// back to the foreground or becomes active.
extern "C" void LSRefreshLiquidBarForTopController();

/// Lays the glass navigation bar on a controller's bar and navigation item.
/// Does nothing unless liquidChatEnabled is on; safe on every appear.
void LSApplyLiquidNavigationBar(UIViewController* controller);
/// Lays the glass input bar on a chat controller's input tool bar. Does
/// nothing unless liquidChatEnabled and liquidInputBarFloat are on; safe on
/// every layout pass.
void LSApplyLiquidInputBar(UIViewController* controller);

/// A round 44 × 44 glass button showing `image`, else the system symbol
/// `symbol`; sends `action` to `target` on touch-up-inside when both are given.
Strong<UIButton> LSMakeLiquidBarButton(UIImage* image, const char* symbol, NSObject* target, SEL action);
/// Restyles the host's buttons in the bar's button stacks as glass "plus" buttons.
void LSApplyLiquidMoreButton(UINavigationBar* bar);
/// Hides the blur, background and hairline views of a subtree; glass
/// buttons and their insides are left alone.
void LSHideInputBarEffects(UIView* view);
/// Restyles the input bar's buttons, text field and talk button under `view`,
/// down to 6 levels.
void LSStyleInputBarButtons(UIView* view, int depth);
/// The symbol an input bar icon button shows, by its place in a bar
/// `barWidth` wide: the send button by its width, the others by x.
const char* LSInputBarSymbolForButton(const CGRect& frame, CGFloat barWidth);
/// Replaces a paging panel's page control by a vertical column of dots.
void LSApplyLiquidPageIndicator(UIView* panel);

/// The remote avatar images by URL string, 32 at most; shared with the
/// navigation avatar header.
NSCache* LSLiquidAvatarCache();
