#include "lustrine/hooks/pages/LSRedPacketHooks.h"

// Every body calls the host's original first, with the arguments it was given,
// and hands back what the original answered.

// --- HongbaoCover

objc::Original<void()> orig_HongbaoCover_didMoveToWindow;
void LSHookHongbaoCover_didMoveToWindow(UIView* self, SEL cmd) {
    orig_HongbaoCover_didMoveToWindow(self, cmd);
}

// --- HongbaoMessage

objc::Original<void()> orig_HongbaoMessage_updateTitleLabel;
void LSHookHongbaoMessage_updateTitleLabel(UIView* self, SEL cmd) {
    orig_HongbaoMessage_updateTitleLabel(self, cmd);
}

objc::Original<void()> orig_HongbaoMessage_updateDescLabel;
void LSHookHongbaoMessage_updateDescLabel(UIView* self, SEL cmd) {
    orig_HongbaoMessage_updateDescLabel(self, cmd);
}

// --- HongbaoLayout

objc::Original<void()> orig_HongbaoLayout_layoutSubviews;
void LSHookHongbaoLayout_layoutSubviews(UIView* self, SEL cmd) {
    orig_HongbaoLayout_layoutSubviews(self, cmd);
}
