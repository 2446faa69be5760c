#include "lustrine/hooks/loader/LSRoundCardHooks.h"

// Every body calls the host's original first, with the arguments it was given,
// and hands back what the original answered.

// --- UISwipeActionPullView

objc::Original<void(id)> orig_UISwipeActionPullView_setBackgroundColor;
void LSHookUISwipeActionPullView_setBackgroundColor(UIView* self, SEL cmd, id color) {
    orig_UISwipeActionPullView_setBackgroundColor(self, cmd, color);
}

// --- CardCellBackground

objc::Original<void()> orig_CardCellBackground_layoutSubviews;
void LSHookCardCellBackground_layoutSubviews(UIView* self, SEL cmd) {
    orig_CardCellBackground_layoutSubviews(self, cmd);
}
