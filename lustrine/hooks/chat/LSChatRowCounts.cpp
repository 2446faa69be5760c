/*
 * Keeps one process-wide map from section number to row count, which recording fills, the lookup
 * reads and a reset empties.
 */
#include "lustrine/hooks/chat/LSChatRowCounts.h"

#include "platform/foundation/NSValue.h"

NSMutableDictionary* LSSectionRowCounts() {
    static Strong<NSMutableDictionary> counts = objc::make<NSMutableDictionary>();
    return counts.get();
}

void LSResetSectionRowCounts() { LSSectionRowCounts()->removeAllObjects(); }

void LSRecordSectionRows(NSInteger section, NSInteger rows) {
    LSSectionRowCounts()->setObject(NSNumber::numberWithInteger(rows), NSNumber::numberWithInteger(section));
}

NSInteger LSRecordedRowsInSection(NSInteger section) {
    // The lookup gives null for an unrecorded section, which the next line turns into 0.
    auto* n = dynamic_cast<NSNumber*>(LSSectionRowCounts()->objectForKey(NSNumber::numberWithInteger(section)));
    return n ? static_cast<NSInteger>(n->integerValue()) : 0;
}
