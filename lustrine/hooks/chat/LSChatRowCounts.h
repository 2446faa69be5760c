#pragma once
// How many rows the host's chat table reported for each section. The chat
// table has one section per message; a section has more than one row when
// the host shows extra rows with its message. The bubble rotation, the row
// heights and the time labels read it.

#include "platform/foundation/NSDictionary.h"

/// The process-wide table, section number → row count (both NSNumbers).
/// Created on first use. Main thread only.
NSMutableDictionary* LSSectionRowCounts();
/// Empties the table (a chat screen loaded its view).
void LSResetSectionRowCounts();
/// Overwrites the entry of `section` with `rows`.
void LSRecordSectionRows(NSInteger section, NSInteger rows);
/// The rows recorded for `section`; 0 when none were.
NSInteger LSRecordedRowsInSection(NSInteger section);
