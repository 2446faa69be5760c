#pragma once
// List backgrounds and cell clearing: once a page has its theme background,
// the host's lists, headers, cards and backdrops must stop painting over it.
// These are the clearing passes, the tests that tell a hook where a view
// sits, the view walks page hooks run, and the delayed re-clear of a page.
//
// All run on the main thread, are bounded by their depth limits, touch only
// visible cells, and report nothing.

#include "lustrine/hooks/loader/LSHookSupport.h"
#include "platform/uikit/UIImage.h"
#include "platform/uikit/UITableView.h"

/// Marks kept as associated objects (retained); the addresses are the keys.
extern const char lsTimelineTableKey;     ///< table → YES: a themed list page's (or the timeline's) table
extern const char lsMomentsTableKey;      ///< table → set by the Moments background hook
extern const char lsRoundCardInsetKey;    ///< card (a session row, the Me header card) → NSNumber: the inset the frame hook keeps
extern const char lsButtonImagesDoneKey;  ///< button → YES once its images were examined
extern const char lsButtonHostImageKey;   ///< button → the host's own normal image, kept when it was resized
extern const char lsButtonHostBackgroundKey; ///< button → the host's own background image, kept likewise
extern const char lsRoundCardTableKey;    ///< table → YES: its sections are laid as round cards
extern const char lsStoryFrontViewKey;    ///< view → YES: under the story front page, clearing spreads
extern const char lsNavBarMarkerKey;      ///< root view or table → YES: a page whose bar the theme draws

/// Tag of the image view inside a themed search text field.
inline constexpr NSInteger kLSSearchFieldImageTag = 91804;
/// Tag of the empty, clear footer a themed list gets.
inline constexpr NSInteger kLSEmptyFooterTag = 91882;

// --- clearing passes

/// Clears the lists below `root`, ten levels down: cells get the cell tint,
/// other views become clear and keep-clear, except `skip`, buttons, labels
/// and wide pictures.
void LSClearListSubviews(UIView* root, UIView* skip, NSInteger depth);
/// Clears the section headers of a table a page background made clear, or
/// of a round-card table; other tables are left alone.
void LSClearSectionHeaders(UITableView* table);
/// Clears the table's own chrome (section views, index) and hides its hairlines.
void LSClearTableChrome(UIViewController* controller, UITableView* table);
/// Hides the host's effect and backdrop views on a themed page, ten levels down.
void LSHideBackgroundEffectViews(UIView* view, NSInteger depth);
/// Clears what a cell holds, ten levels down; pictures (image views with an
/// image), avatars and rich text keep their look.
void LSClearCellContentBackgrounds(UIView* view, NSInteger depth);
/// Clears the labels' and image views' backgrounds, ten levels down; a
/// picture wider and taller than 20 points is left alone.
void LSClearLabelAndImageBackgrounds(UIView* view, NSInteger depth);
/// Fits the large square images of buttons (40 to 200 points) into their
/// buttons while a theme is active, keeping the host's images; each button
/// is examined once.
void LSResizeButtonImages(UIView* view, NSInteger depth);

// --- where a view sits

/// YES when the nearest enclosing table was made clear by a page background.
BOOL LSEnclosingTableView(Arg<UIView> view);
/// YES when any enclosing table is a themed list's (lsTimelineTableKey).
BOOL LSIsInsideMarkedTable(UIView* view);
/// YES when any enclosing table carries lsMomentsTableKey.
BOOL LSIsInsideMomentsTable(UIView* view);
/// YES when the view's controller is the host's chat page.
BOOL LSIsInsideHostController(UIView* view);

// --- walks: each starts at depth 0 and stops past its limit

/// The Moments page: clear tables and collections over `image`, six levels.
void LSMomentsTimelineWalk(UIView* view, UIImage* image, UIViewController* controller, NSInteger depth);
/// Only the tables of the Moments walk.
void LSTimelineTablesWalk(UIView* view, UIImage* image, UIViewController* controller, NSInteger depth);
/// The visible cells of themed list tables, cleared with what they hold.
void LSClearTimelineCellsWalk(UIView* view, NSInteger depth);
/// Sets `image` on the first page image view (tag 91880) of each level.
void LSSetTaggedBackgroundImageWalk(UIView* view, UIImage* image, NSInteger depth);
/// The first table below `view`, four levels down; nil when none.
UITableView* LSFindFirstTableWalk(UIView* view, NSInteger depth);
/// Clears and keeps clear the leaves below `view`, four levels; empty leaves are hidden.
void LSClearLeafBackgroundsWalk(UIView* view, NSInteger depth);
/// Tints the visible cells of tables made clear by a page background.
void LSTintMarkedTableCellsWalk(UIView* view, UIColor* colour, NSInteger depth);
/// Insets the Me page's white card buttons by `inset` with corner radius
/// `radius`; clears large white backdrops.
void LSInsetWhiteCardsWalk(UIView* view, CGFloat inset, CGFloat radius, NSInteger depth);
/// Restyles a search bar's tree: host backdrops hidden, hairlines hidden, and
/// with an image, each text field shows it in an image view tagged 91804.
void LSSearchFieldBackgroundWalk(UIView* view, UIImage* image, NSInteger depth);
/// Clears a search bar and what it holds, five levels down; text fields keep theirs.
void LSClearSearchBarWalk(UIView* view, NSInteger depth);
/// Clears the host's tall near-white plain backdrops, however deep.
void LSClearWhiteBackdropsWalk(UIView* view);

// --- delayed jobs

/// Clears the page's table chrome and its root view's subviews again, once
/// on the main queue and once 0.3 s later; each pass holds the controller
/// weakly and does nothing once it is gone, unloaded or off screen.
void LSClearPageChromeLater(UIViewController* controller);
/// The pass itself.
void LSClearPageChromeJob(UIViewController* controller);
