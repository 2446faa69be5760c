#pragma once
// Hooks of the chat input bar: its buttons, text field, talk button and text
// frame, the attachment panel and the scroll views under it.
//
// LSHook<Role>_<selector> replaces that selector on the host class of the
// role and reaches the host's own implementation through orig_<Role>_<selector>;
// LSAdded<Role>_<name> is a method the extension adds to that class. The
// install table says which class and selector each one belongs to.

#include "lustrine/hooks/loader/LSHookSupport.h"

// UIButton
extern objc::Original<void(id, NSUInteger)> orig_UIButton_setImage_forState;
void LSHookUIButton_setImage_forState(UIView* self, SEL cmd, id image, NSUInteger state);
void LSAddedUIButton_lsForwardButtonTap(UIView* self, SEL cmd, id sender);

// InputToolView
extern objc::Original<void(CGRect)> orig_InputToolView_setFrame;
void LSHookInputToolView_setFrame(UIView* self, SEL cmd, CGRect frame);

// InputTalkButton
extern objc::Original<void(CGRect)> orig_InputTalkButton_setFrame;
void LSHookInputTalkButton_setFrame(UIView* self, SEL cmd, CGRect frame);
extern objc::Original<void(id, NSUInteger)> orig_InputTalkButton_setBackgroundImage_forState;
void LSHookInputTalkButton_setBackgroundImage_forState(UIView* self, SEL cmd, id image, NSUInteger state);
extern objc::Original<void(id)> orig_InputTalkButton_traitCollectionDidChange;
void LSHookInputTalkButton_traitCollectionDidChange(UIView* self, SEL cmd, id previousTraits);

// InputTextContainer
extern objc::Original<void()> orig_InputTextContainer_layoutSubviews;
void LSHookInputTextContainer_layoutSubviews(UIView* self, SEL cmd);

// AttachmentButton
extern objc::Original<void()> orig_AttachmentButton_layoutSubviews;
void LSHookAttachmentButton_layoutSubviews(UIView* self, SEL cmd);

// ChatPanel
extern objc::Original<void()> orig_ChatPanel_layoutSubviews;
void LSHookChatPanel_layoutSubviews(UIView* self, SEL cmd);

// PanelScroll
extern objc::Original<void(CGPoint)> orig_PanelScroll_setContentOffset;
void LSHookPanelScroll_setContentOffset(UIView* self, SEL cmd, CGPoint offset);

// ChatScroll
extern objc::Original<void(CGPoint)> orig_ChatScroll_setContentOffset;
void LSHookChatScroll_setContentOffset(UIView* self, SEL cmd, CGPoint offset);
