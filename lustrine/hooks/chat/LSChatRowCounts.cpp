#include "lustrine/hooks/chat/LSChatRowCounts.h"

#include "platform/foundation/NSValue.h"

NSMutableDictionary* LSSectionRowCounts() {
    static Strong<NSMutableDictionary> counts = objc::make<NSMutableDictionary>();
    return counts.get();
}

void LSResetSectionRowCounts() { LSSectionRowCounts()->removeAllObjects(); }

void LSRecordSectionRows(NSInteger section, NSInteger rows) {
    LSSectionRowCounts()->setObject(NSNumber::numberWithInteger(rows).get(), NSNumber::numberWithInteger(section).get());
}

NSInteger LSRecordedRowsInSection(NSInteger section) {
    auto* n = dynamic_cast<NSNumber*>(LSSectionRowCounts()->objectForKey(NSNumber::numberWithInteger(section).get()));
    return n ? static_cast<NSInteger>(n->integerValue()) : 0;
}
