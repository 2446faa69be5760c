#pragma once
// Hooks of the host's search box.
//
// LSHook<Role>_<selector> replaces that selector on the host class of the
// role and reaches the host's own implementation through orig_<Role>_<selector>;
// LSAdded<Role>_<name> is a method the extension adds to that class. The
// install table says which class and selector each one belongs to.

#include "lustrine/hooks/loader/LSHookSupport.h"

// SearchBar
extern objc::Original<void()> orig_SearchBar_setUnactiveStyle;
void LSHookSearchBar_setUnactiveStyle(UIView* self, SEL cmd);
extern objc::Original<void()> orig_SearchBar_setUnactiveStyleWithEnableRestore;
void LSHookSearchBar_setUnactiveStyleWithEnableRestore(UIView* self, SEL cmd);
extern objc::Original<void()> orig_SearchBar_restore;
void LSHookSearchBar_restore(UIView* self, SEL cmd);
extern objc::Original<void()> orig_SearchBar_initContanerView;
void LSHookSearchBar_initContanerView(UIView* self, SEL cmd);
extern objc::Original<void()> orig_SearchBar_layoutSubviews;
void LSHookSearchBar_layoutSubviews(UIView* self, SEL cmd);
extern objc::Original<void()> orig_SearchBar_didMoveToWindow;
void LSHookSearchBar_didMoveToWindow(UIView* self, SEL cmd);
extern objc::Original<void(id)> orig_SearchBar_traitCollectionDidChange;
void LSHookSearchBar_traitCollectionDidChange(UIView* self, SEL cmd, id previousTraits);
