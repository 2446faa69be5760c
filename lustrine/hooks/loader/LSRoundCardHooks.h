#pragma once
// Hooks of the round cards: the swipe-action view that shows behind a card
// row and the host's own card cell background.
//
// LSHook<Role>_<selector> replaces that selector on the host class of the
// role and reaches the host's own implementation through orig_<Role>_<selector>;
// LSAdded<Role>_<name> is a method the extension adds to that class. The
// install table says which class and selector each one belongs to.

#include "lustrine/hooks/loader/LSHookSupport.h"

// UISwipeActionPullView
extern objc::Original<void(id)> orig_UISwipeActionPullView_setBackgroundColor;
void LSHookUISwipeActionPullView_setBackgroundColor(UIView* self, SEL cmd, id color);

// CardCellBackground
extern objc::Original<void()> orig_CardCellBackground_layoutSubviews;
void LSHookCardCellBackground_layoutSubviews(UIView* self, SEL cmd);
