#include "lustrine/hooks/pages/LSMessageCellHooks.h"

#include "lustrine/core/LSSettings.h"
#include "lustrine/hooks/loader/LSChatSkin.h"
#include "lustrine/hooks/loader/LSHooks.h"
#include "lustrine/hooks/loader/LSStartup.h"

#include <atomic>

// --- MessageCell

void LSHookMessageCell_layoutSubviews(UIView* self, SEL cmd) {
    orig_MessageCell_layoutSubviews(self, cmd);
    if (!LSStartupReady() || !LSSettings::shared()->bubbleRotationEnabled()) return;
    if (Strong<NSIndexPath> path = LSIndexPathForCell(self)) LSSetBubbleRotationIndex(path->section());
}

namespace {
std::atomic<NSInteger> gBubbleRotationIndex{0};
}

NSInteger LSBubbleRotationIndex() { return gBubbleRotationIndex.load(std::memory_order_relaxed); }
void LSSetBubbleRotationIndex(NSInteger section) { gBubbleRotationIndex.store(section, std::memory_order_relaxed); }
