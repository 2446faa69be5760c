#include "lustrine/hooks/chat/LSCellIconHooks.h"

// Every body calls the host's original first, with the arguments it was given,
// and hands back what the original answered.

// --- IconImageView

objc::Original<void(id)> orig_IconImageView_setImage;
void LSHookIconImageView_setImage(UIView* self, SEL cmd, id image) {
    orig_IconImageView_setImage(self, cmd, image);
}

// --- SettingCell

objc::Original<void()> orig_SettingCell_didMoveToSuperview;
void LSHookSettingCell_didMoveToSuperview(UIView* self, SEL cmd) {
    orig_SettingCell_didMoveToSuperview(self, cmd);
}

objc::Original<void(id)> orig_SettingCell_setBackgroundColor;
void LSHookSettingCell_setBackgroundColor(UIView* self, SEL cmd, id color) {
    orig_SettingCell_setBackgroundColor(self, cmd, color);
}

objc::Original<void()> orig_SettingCell_layoutSubviews;
void LSHookSettingCell_layoutSubviews(UIView* self, SEL cmd) {
    orig_SettingCell_layoutSubviews(self, cmd);
}

// --- ItemIconView

objc::Original<void()> orig_ItemIconView_layoutSubviews;
void LSHookItemIconView_layoutSubviews(UIView* self, SEL cmd) {
    orig_ItemIconView_layoutSubviews(self, cmd);
}

// --- HeadView

objc::Original<void()> orig_HeadView_updateHeadView;
void LSHookHeadView_updateHeadView(UIView* self, SEL cmd) {
    orig_HeadView_updateHeadView(self, cmd);
}
