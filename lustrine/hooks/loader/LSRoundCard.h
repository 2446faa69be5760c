#pragma once
// Round cards: each run of a grouped list's rows drawn as one card, with
// rounded outer corners, an inset from the screen edges, a translucent card
// colour, an optional border in one of four line styles, and a gap between
// cards. These helpers decide where round cards apply, pick a row's corners,
// and card one cell; the session list hooks call them while building cells.
//
// Main thread only.

#include "lustrine/hooks/loader/LSHookSupport.h"
#include "platform/uikit/NSIndexPath.h"
#include "platform/uikit/UIColor.h"
#include "platform/uikit/UITableView.h"

#include <vector>

/// Tag of the card view at the back of a cell's content view.
inline constexpr NSInteger kLSRoundCardViewTag = 0xABCDEF09;
/// Reuse identifier of the session list's filter bar row.
inline constexpr const char* kLSFilterBarCellIdentifier = "lsFilterBarCell";

/// cell → YES while it is being edited (swiped): it keeps its editing mask.
extern const char lsCardEditingKey;

/// Corner bits: top left 1, top right 2, bottom left 4, bottom right 8.
inline constexpr NSUInteger kLSCornersTop = 3;
inline constexpr NSUInteger kLSCornersBottom = 12;
inline constexpr NSUInteger kLSCornersAll = 15;

/// Whether round cards apply to the table holding `view`.
BOOL LSRoundCardEnabledForTable(UIView* view);
/// Whether a cell in `view` gets its own side margin: YES unless its table
/// is inset-grouped or a controller above it lays its cells out itself.
BOOL LSIsGroupedHostTable(UIView* view);
/// The card colour: the cell tint at cellAlphaPercent.
Strong<UIColor> LSRoundCardCellColor();

/// The kinds of host list whose corners follow their own rule.
enum class LSRoundCardListKind { Plain, SessionList, ContactsList, ServiceList };
/// The kind of list the controllers above `view` make.
LSRoundCardListKind LSRoundCardListKindOf(UIView* view);

/// A row's place for the corner rules.
struct LSRoundCardPlace {
    LSRoundCardListKind kind = LSRoundCardListKind::Plain;
    NSInteger section = 0;
    NSInteger row = 0;
    /// The row count of each section of the table.
    std::vector<NSInteger> rows;
    /// The header height of each section (the contacts-style rule).
    std::vector<CGFloat> headers;
    /// The session list's filter bar: its section and row, or -1.
    NSInteger filterSection = -1;
    NSInteger filterRow = -1;
};
NSUInteger LSRoundCardCorners(const LSRoundCardPlace& place);

/// Cards one cell: finds its table and index path itself.
void LSApplyRoundCard(UITableViewCell* cell);
/// Cards one cell that the table has not placed yet (while it is built),
/// at `path` of `table` with the corners `corners`.
void LSApplyRoundCardAt(UITableViewCell* cell, UITableView* table, NSUInteger corners);

/// Takes a cell's card away again: its card view, border, mask, rounded
/// corners and kept inset. Nothing for a cell that has none.
void LSRemoveRoundCard(UITableViewCell* cell);

/// The filter bar's row of the session list table's filter section, set by
/// the session list hooks for the corner rule; -1 when there is none.
void LSSetRoundCardFilterPlace(NSInteger section, NSInteger row);
/// The corners of a cell of `table` at `path` by its list's rule.
NSUInteger LSRoundCardCornersAt(UITableView* table, NSIndexPath* path);
