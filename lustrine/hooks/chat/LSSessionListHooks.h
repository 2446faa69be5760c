#pragma once
// The session list's rows of our own and how the rows shown map to the
// host's: the widget card at the top of section 0, then the filter bar at the
// top of section 0 or at the end of the pinned section (1). Read by the
// session list hooks and by tests.

#include "platform/uikit/NSIndexPath.h"
#include "platform/uikit/UIViewController.h"

/// Tag of the own header in the session list's navigation bar.
inline constexpr NSInteger kLSHomeHeaderTag = 91900;

/// table → the filter bar's swipe recognizer.
extern const char lsFilterSwipeKey;

enum class LSSessionListRowKind { Host, Widget, Filter };
struct LSSessionListRow {
    LSSessionListRowKind kind = LSSessionListRowKind::Host;
    /// The host's own path of a host row.
    Strong<NSIndexPath> host;
};

/// YES while the rows of our own are in the list: start-up is done and the
/// extension is switched on.
BOOL LSSessionListActive();
/// What the row shown at `shown` stands for.
LSSessionListRow LSSessionListMapRow(NSIndexPath* shown);
/// The filter bar's row in section 1 (filter at the end), as the last row
/// count recorded it.
NSInteger LSSessionListFilterRowIndex();
/// The own header in the bar: laid in, filled and shown while the navigation
/// avatar is on for the home list, taken out of the bar while it is off.
void LSSessionListUpdateHomeHeader(UIViewController* controller);
