#pragma once
// Hooks of red packets: the opening cover, the message view and its layout.
//
// LSHook<Role>_<selector> replaces that selector on the host class of the
// role and reaches the host's own implementation through orig_<Role>_<selector>;
// LSAdded<Role>_<name> is a method the extension adds to that class. The
// install table says which class and selector each one belongs to.

#include "lustrine/hooks/loader/LSHookSupport.h"

// HongbaoCover
extern objc::Original<void()> orig_HongbaoCover_didMoveToWindow;
void LSHookHongbaoCover_didMoveToWindow(UIView* self, SEL cmd);

// HongbaoMessage
extern objc::Original<void()> orig_HongbaoMessage_updateTitleLabel;
void LSHookHongbaoMessage_updateTitleLabel(UIView* self, SEL cmd);
extern objc::Original<void()> orig_HongbaoMessage_updateDescLabel;
void LSHookHongbaoMessage_updateDescLabel(UIView* self, SEL cmd);

// HongbaoLayout
extern objc::Original<void()> orig_HongbaoLayout_layoutSubviews;
void LSHookHongbaoLayout_layoutSubviews(UIView* self, SEL cmd);
