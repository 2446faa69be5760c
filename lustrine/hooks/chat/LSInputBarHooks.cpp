#include "lustrine/hooks/chat/LSInputBarHooks.h"

// Every body calls the host's original first, with the arguments it was given,
// and hands back what the original answered.

// --- UIButton

objc::Original<void(id, NSUInteger)> orig_UIButton_setImage_forState;
void LSHookUIButton_setImage_forState(UIView* self, SEL cmd, id image, NSUInteger state) {
    orig_UIButton_setImage_forState(self, cmd, image, state);
}

void LSAddedUIButton_lsForwardButtonTap(UIView* /*self*/, SEL /*cmd*/, id /*sender*/) {}

// --- InputToolView

objc::Original<void(CGRect)> orig_InputToolView_setFrame;
void LSHookInputToolView_setFrame(UIView* self, SEL cmd, CGRect frame) {
    orig_InputToolView_setFrame(self, cmd, frame);
}

// --- InputTalkButton

objc::Original<void(CGRect)> orig_InputTalkButton_setFrame;
void LSHookInputTalkButton_setFrame(UIView* self, SEL cmd, CGRect frame) {
    orig_InputTalkButton_setFrame(self, cmd, frame);
}

objc::Original<void(id, NSUInteger)> orig_InputTalkButton_setBackgroundImage_forState;
void LSHookInputTalkButton_setBackgroundImage_forState(UIView* self, SEL cmd, id image, NSUInteger state) {
    orig_InputTalkButton_setBackgroundImage_forState(self, cmd, image, state);
}

objc::Original<void(id)> orig_InputTalkButton_traitCollectionDidChange;
void LSHookInputTalkButton_traitCollectionDidChange(UIView* self, SEL cmd, id previousTraits) {
    orig_InputTalkButton_traitCollectionDidChange(self, cmd, previousTraits);
}

// --- InputTextContainer

objc::Original<void()> orig_InputTextContainer_layoutSubviews;
void LSHookInputTextContainer_layoutSubviews(UIView* self, SEL cmd) {
    orig_InputTextContainer_layoutSubviews(self, cmd);
}

// --- AttachmentButton

objc::Original<void()> orig_AttachmentButton_layoutSubviews;
void LSHookAttachmentButton_layoutSubviews(UIView* self, SEL cmd) {
    orig_AttachmentButton_layoutSubviews(self, cmd);
}

// --- ChatPanel

objc::Original<void()> orig_ChatPanel_layoutSubviews;
void LSHookChatPanel_layoutSubviews(UIView* self, SEL cmd) {
    orig_ChatPanel_layoutSubviews(self, cmd);
}

// --- PanelScroll

objc::Original<void(CGPoint)> orig_PanelScroll_setContentOffset;
void LSHookPanelScroll_setContentOffset(UIView* self, SEL cmd, CGPoint offset) {
    orig_PanelScroll_setContentOffset(self, cmd, offset);
}

// --- ChatScroll

objc::Original<void(CGPoint)> orig_ChatScroll_setContentOffset;
void LSHookChatScroll_setContentOffset(UIView* self, SEL cmd, CGPoint offset) {
    orig_ChatScroll_setContentOffset(self, cmd, offset);
}
