#pragma once
// Hooks of row icons: settings-style rows, enterprise entries and the avatar
// of a session row.
//
// LSHook<Role>_<selector> replaces that selector on the host class of the
// role and reaches the host's own implementation through orig_<Role>_<selector>;
// LSAdded<Role>_<name> is a method the extension adds to that class. The
// install table says which class and selector each one belongs to.

#include "lustrine/hooks/loader/LSHookSupport.h"

// IconImageView
extern objc::Original<void(id)> orig_IconImageView_setImage;
void LSHookIconImageView_setImage(UIView* self, SEL cmd, id image);

// SettingCell
extern objc::Original<void()> orig_SettingCell_didMoveToSuperview;
void LSHookSettingCell_didMoveToSuperview(UIView* self, SEL cmd);
extern objc::Original<void(id)> orig_SettingCell_setBackgroundColor;
void LSHookSettingCell_setBackgroundColor(UIView* self, SEL cmd, id color);
extern objc::Original<void()> orig_SettingCell_layoutSubviews;
void LSHookSettingCell_layoutSubviews(UIView* self, SEL cmd);

// ItemIconView
extern objc::Original<void()> orig_ItemIconView_layoutSubviews;
void LSHookItemIconView_layoutSubviews(UIView* self, SEL cmd);

// HeadView
extern objc::Original<void()> orig_HeadView_updateHeadView;
void LSHookHeadView_updateHeadView(UIView* self, SEL cmd);
