#pragma once
// Hooks of badges, menus and tab items: tip buttons, long-press and "+" menu
// items, unread badges and the tab bar's items.
//
// LSHook<Role>_<selector> replaces that selector on the host class of the
// role and reaches the host's own implementation through orig_<Role>_<selector>;
// LSAdded<Role>_<name> is a method the extension adds to that class. The
// install table says which class and selector each one belongs to.

#include "lustrine/hooks/loader/LSHookSupport.h"

// TipsButton
extern objc::Original<void()> orig_TipsButton_layoutSubviews;
void LSHookTipsButton_layoutSubviews(UIView* self, SEL cmd);

// MenuItem
extern objc::Original<void(id)> orig_MenuItem_updateWithItem;
void LSHookMenuItem_updateWithItem(UIView* self, SEL cmd, id item);

// PlusMenu
extern objc::Original<void()> orig_PlusMenu_layoutSubviews;
void LSHookPlusMenu_layoutSubviews(UIView* self, SEL cmd);

// Badge
extern objc::Original<void(CGFloat, BOOL)> orig_Badge_setRedDotImageWithDiameter_shouldStretch;
void LSHookBadge_setRedDotImageWithDiameter_shouldStretch(UIView* self, SEL cmd, CGFloat diameter, BOOL stretch);
extern objc::Original<void()> orig_Badge_layoutSubviews;
void LSHookBadge_layoutSubviews(UIView* self, SEL cmd);
extern objc::Original<void()> orig_Badge_innerSetBadgeShape;
void LSHookBadge_innerSetBadgeShape(UIView* self, SEL cmd);
extern objc::Original<void()> orig_Badge_innerSetCircleShape;
void LSHookBadge_innerSetCircleShape(UIView* self, SEL cmd);

// MMTabBarItemView
extern objc::Original<void(BOOL)> orig_MMTabBarItemView_setSelected;
void LSHookMMTabBarItemView_setSelected(UIView* self, SEL cmd, BOOL selected);
extern objc::Original<void()> orig_MMTabBarItemView_layoutSubviews;
void LSHookMMTabBarItemView_layoutSubviews(UIView* self, SEL cmd);
