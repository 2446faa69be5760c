#pragma once
// Page backgrounds: the active theme's still image or animated GIF laid
// behind a host page, with the page's table made transparent and its cells
// tinted. Every page hook calls these after the host's own method, on every
// layout or appear pass, so each operation is idempotent: a page gets its
// background view once and later calls only refresh it.
//
// All of them run on the main thread, change only UIKit state of the host's
// views and never throw.

#include "lustrine/core/LSThemeResourceStore.h"
#include "lustrine/ui/LSGIFView.h"
#include "platform/uikit/UIColor.h"
#include "platform/uikit/UITableView.h"
#include "platform/uikit/UIViewController.h"

/// Marks kept as associated objects (retained); the addresses are the keys.
extern const char lsPageAliasKey;        ///< root view → alias string of its background
extern const char lsBackgroundViewKey;   ///< root view → the current background view
extern const char lsHasPageBackgroundKey;///< root view → the same view; clearing passes spare carriers
extern const char lsKeepClearKey;        ///< any view → YES: the background-colour hooks keep it clear
extern const char lsTableDoneKey;        ///< table → YES once a page background made it transparent

/// Tag of the image view installed as a table's backgroundView.
inline constexpr NSInteger kLSTableBackgroundTag = 91801;
/// Tag set on a base table page's table once its background view is in.
inline constexpr NSInteger kLSTablePageTag = 91899;
/// Tag of page background image views that other hooks install.
inline constexpr NSInteger kLSPageImageTag = 91880;

/// YES when the object's class name begins with "LS": our own screens are
/// never skinned.
BOOL LSIsOwnClass(Arg<NSObject> object);
/// YES for the pages that get the background view variant (the Me page and
/// the host's list pages); the others get the table background variant.
BOOL LSPageClassMatches(UIViewController* controller);
/// The page's table: the host's table ivar, the table of its table manager,
/// else the first direct subview of the view that is a table; nil when none.
UITableView* LSFindTableView(UIViewController* controller);

/// Started, theming active and the store says the alias is a GIF.
BOOL LSThemeAliasIsGIF(LSNameArg alias);
/// A GIF view for the alias (from its file, else from the cached bytes);
/// nil unless the alias is a GIF of an active theme.
Strong<LSGIFView> LSMakeGIFBackgroundView(LSNameArg alias, const CGRect& frame);
BOOL LSIsGIFView(Arg<UIView> view);
/// YES when `view` is a GIF view made by LSMakeGIFBackgroundView that plays
/// what the alias names now (the same file, or the same bytes of the same
/// appearance and theme); NO once the appearance or the theme changed it.
BOOL LSGIFViewPlaysAlias(UIView* view, LSNameArg alias);

/// The run-time class name of the object; empty for nil.
std::string_view LSClassNameOf(const NSObject* object);
/// YES when the object's class name contains `fragment`.
BOOL LSClassNameContains(const NSObject* object, std::string_view fragment);
/// Transparent: clear colour on the view and its layer, not opaque; no
/// keep-clear mark. Nil is ignored. A view that is so already is left alone.
void LSMakeTransparent(UIView* view);
/// Whether the view is as LSMakeTransparent leaves it and would stay so if
/// it were made transparent again: the clear colour on the view and on its
/// layer, no pattern, not opaque, and the view's class and its layer's take
/// the colour and the opacity through UIView's and CALayer's setters (a
/// subclass's own setter may turn a clear colour into another). The clearing
/// passes run on every layout; this lets them skip the views an earlier pass
/// left clear. NO for nil.
BOOL LSShowsClearColour(UIView* view);
/// setBackgroundColor: with the clear colour, unless the view shows it and
/// would keep it (LSShowsClearColour). Nil is ignored.
void LSSetClearColour(UIView* view);
/// The still background view of a page or chat: `bounds`, aspect fill,
/// clipped, flexible size, no interaction, showing `image`.
Strong<UIImageView> LSMakeStillBackgroundView(UIImage* image, const CGRect& bounds);

/// The cell tint: cellBgColorHex with `alpha`, else white 1.0 (light) or
/// 0.15 (dark) at `alpha`.
Strong<UIColor> LSCellBackgroundColor(CGFloat alpha);
/// Clear colour, clear layer colour, not opaque, and the keep-clear mark.
void LSClearViewBackground(UIView* view);
/// Clears `view` and what it holds, `depth` levels in all. Pictures keep
/// their look (labels, blur, image views showing an image, avatars, the
/// page background views and carriers) but their contents are still cleared.
void LSClearHeaderViews(UIView* view, NSInteger depth);
/// LSClearHeaderViews over the table's header, ten levels; nothing without one.
void LSClearTableHeader(Arg<UITableView> table);
/// Clears the views of `root` around its table, six levels of recursion
/// below `depth`: tables, pages carrying a background of their own, the
/// host's untagged image views and the background image views (tags
/// kLSPageImageTag and kLSTableBackgroundTag) are passed over.
void LSClearTableSubviews(UIView* root, UITableView* table, NSInteger depth);

/// The main entry: lays the alias's (else "bg_global"'s) background behind
/// the page, or refreshes the one it has.
void LSApplyPageBackground(UIViewController* controller, LSNameArg alias);
/// The table background variant; it has no gate of its own.
void LSApplyPageBackgroundToView(UIViewController* controller, LSNameArg alias);
/// Re-applies an existing background (appearance or theme changed, GIF stopped).
void LSRefreshPageBackground(UIViewController* controller);
/// The "bg_global" variant of the host's base table pages.
void LSApplyTablePageBackground(UIViewController* controller);
