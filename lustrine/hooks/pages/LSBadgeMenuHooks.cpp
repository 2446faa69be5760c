#include "lustrine/hooks/pages/LSBadgeMenuHooks.h"

// Every body calls the host's original first, with the arguments it was given,
// and hands back what the original answered.

// --- TipsButton

objc::Original<void()> orig_TipsButton_layoutSubviews;
void LSHookTipsButton_layoutSubviews(UIView* self, SEL cmd) {
    orig_TipsButton_layoutSubviews(self, cmd);
}

// --- MenuItem

objc::Original<void(id)> orig_MenuItem_updateWithItem;
void LSHookMenuItem_updateWithItem(UIView* self, SEL cmd, id item) {
    orig_MenuItem_updateWithItem(self, cmd, item);
}

// --- PlusMenu

objc::Original<void()> orig_PlusMenu_layoutSubviews;
void LSHookPlusMenu_layoutSubviews(UIView* self, SEL cmd) {
    orig_PlusMenu_layoutSubviews(self, cmd);
}

// --- Badge

objc::Original<void(CGFloat, BOOL)> orig_Badge_setRedDotImageWithDiameter_shouldStretch;
void LSHookBadge_setRedDotImageWithDiameter_shouldStretch(UIView* self, SEL cmd, CGFloat diameter, BOOL stretch) {
    orig_Badge_setRedDotImageWithDiameter_shouldStretch(self, cmd, diameter, stretch);
}

objc::Original<void()> orig_Badge_layoutSubviews;
void LSHookBadge_layoutSubviews(UIView* self, SEL cmd) {
    orig_Badge_layoutSubviews(self, cmd);
}

objc::Original<void()> orig_Badge_innerSetBadgeShape;
void LSHookBadge_innerSetBadgeShape(UIView* self, SEL cmd) {
    orig_Badge_innerSetBadgeShape(self, cmd);
}

objc::Original<void()> orig_Badge_innerSetCircleShape;
void LSHookBadge_innerSetCircleShape(UIView* self, SEL cmd) {
    orig_Badge_innerSetCircleShape(self, cmd);
}

// --- MMTabBarItemView

objc::Original<void(BOOL)> orig_MMTabBarItemView_setSelected;
void LSHookMMTabBarItemView_setSelected(UIView* self, SEL cmd, BOOL selected) {
    orig_MMTabBarItemView_setSelected(self, cmd, selected);
}

objc::Original<void()> orig_MMTabBarItemView_layoutSubviews;
void LSHookMMTabBarItemView_layoutSubviews(UIView* self, SEL cmd) {
    orig_MMTabBarItemView_layoutSubviews(self, cmd);
}
