#pragma once
// The session filter: which chats a session group keeps, the host's session
// arrays swapped for filtered ones and put back, the unread badge of each
// group's tab, the tabs' colours with the selection indicator, and the filter
// bar's colour. The bar itself is built and driven by the session list hooks.
//
// While a group other than "all" is applied, the host's session manager holds
// only that group's chats in its arrays; the full arrays are kept here and
// written back by LSRestoreSessions. Changes the host makes to the filtered
// arrays in between (a chat deleted, a new chat arrived) are carried over
// into the full arrays first, so that nothing the host did is lost and
// nothing outside the filter goes missing.
//
// Main thread only.

#include "lustrine/hooks/loader/LSHookSupport.h"
#include "platform/foundation/NSArray.h"
#include "platform/foundation/NSDictionary.h"
#include "platform/uikit/UIColor.h"

#include <set>
#include <string>

/// Tags of the filter bar's views.
inline constexpr NSInteger kLSFilterContainerTag = 91950;
inline constexpr NSInteger kLSFilterScrollTag = 91951;
inline constexpr NSInteger kLSFilterTabTagBase = 91960;
inline constexpr NSInteger kLSFilterIndicatorTag = 91970;
inline constexpr NSInteger kLSFilterBadgeTagBase = 91980;

/// The accounts that count as service accounts beside "gh_" ones.
const std::set<std::string>& LSSystemAccountNames();

/// The index of the group that applies: sessionFilterMode when it names a
/// visible group; the first visible group when it names a hidden one; -1
/// when it lies outside the groups (then "all" applies) or none is visible.
NSInteger LSEffectiveFilterIndex();
/// The indices of the groups that are not hidden, in order.
std::vector<NSInteger> LSVisibleFilterIndices();
/// The type of the group that applies ("all" without one or without a type).
Strong<NSString> LSCurrentFilterGroup();
/// Whether a chat of `userName` belongs to a group of `type` (`group` the
/// record, for a custom group's ids).
BOOL LSSessionMatchesFilter(NSStringArg type, NSStringArg userName, NSDictionary* group);

/// Applies the group to the host's session arrays.
void LSFilterSessions();
/// Puts the full arrays back (with the host's changes) and forgets them.
void LSRestoreSessions();
/// The row-count check: when the host changed its filtered normal array
/// behind the filter, its changes go into the full arrays and the group is
/// applied again. Answers whether it filtered again.
BOOL LSSessionFilterCheckHostChanges();

/// Whether the host's arrays now hold filtered content.
BOOL LSSessionFilterApplied();
/// The number of normal chats the last filtering kept; -1 when none.
NSInteger LSSessionFilterKeptNormalCount();

/// Recounts and lays out the unread badges of the bar in `container`.
void LSUpdateFilterBadges(UIView* container);
/// The badge counts per group index, as LSUpdateFilterBadges shows them.
std::vector<NSInteger> LSFilterBadgeCounts();
/// Recolours the tabs for the selection and moves the indicator.
void LSStyleFilterTabs(UIView* container);
/// The filter bar's background colour.
Strong<UIColor> LSFilterBarColor();

/// Forgets the saved arrays without writing them back (tests).
void LSResetSessionFilterForTesting();
