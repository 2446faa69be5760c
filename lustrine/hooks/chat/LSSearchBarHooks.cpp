#include "lustrine/hooks/chat/LSSearchBarHooks.h"

// Every body calls the host's original first, with the arguments it was given,
// and hands back what the original answered.

// --- SearchBar

objc::Original<void()> orig_SearchBar_setUnactiveStyle;
void LSHookSearchBar_setUnactiveStyle(UIView* self, SEL cmd) {
    orig_SearchBar_setUnactiveStyle(self, cmd);
}

objc::Original<void()> orig_SearchBar_setUnactiveStyleWithEnableRestore;
void LSHookSearchBar_setUnactiveStyleWithEnableRestore(UIView* self, SEL cmd) {
    orig_SearchBar_setUnactiveStyleWithEnableRestore(self, cmd);
}

objc::Original<void()> orig_SearchBar_restore;
void LSHookSearchBar_restore(UIView* self, SEL cmd) {
    orig_SearchBar_restore(self, cmd);
}

objc::Original<void()> orig_SearchBar_initContanerView;
void LSHookSearchBar_initContanerView(UIView* self, SEL cmd) {
    orig_SearchBar_initContanerView(self, cmd);
}

objc::Original<void()> orig_SearchBar_layoutSubviews;
void LSHookSearchBar_layoutSubviews(UIView* self, SEL cmd) {
    orig_SearchBar_layoutSubviews(self, cmd);
}

objc::Original<void()> orig_SearchBar_didMoveToWindow;
void LSHookSearchBar_didMoveToWindow(UIView* self, SEL cmd) {
    orig_SearchBar_didMoveToWindow(self, cmd);
}

objc::Original<void(id)> orig_SearchBar_traitCollectionDidChange;
void LSHookSearchBar_traitCollectionDidChange(UIView* self, SEL cmd, id previousTraits) {
    orig_SearchBar_traitCollectionDidChange(self, cmd, previousTraits);
}
