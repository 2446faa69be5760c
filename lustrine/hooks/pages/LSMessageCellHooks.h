#pragma once
// Hooks of chat message cells: avatars, message content and text colour, the
// chat tint view, the bubble image view and the time separator.
//
// LSHook<Role>_<selector> replaces that selector on the host class of the
// role and reaches the host's own implementation through orig_<Role>_<selector>;
// LSAdded<Role>_<name> is a method the extension adds to that class. The
// install table says which class and selector each one belongs to.

#include "lustrine/hooks/loader/LSHookSupport.h"

// AvatarView
extern objc::Original<Strong<NSObject>(id, id, BOOL, BOOL)>
    orig_AvatarView_initWithUsrName_headImgUrl_bAutoUpdate_bRoundCorner;
Strong<NSObject> LSHookAvatarView_initWithUsrName_headImgUrl_bAutoUpdate_bRoundCorner(
    UIView* self, SEL cmd, id userName, id headImageUrl, BOOL autoUpdate, BOOL roundCorner);
extern objc::Original<void()> orig_AvatarView_layoutSubviews;
void LSHookAvatarView_layoutSubviews(UIView* self, SEL cmd);
extern objc::Original<void(NSUInteger)> orig_AvatarView_setConerSize;
void LSHookAvatarView_setConerSize(UIView* self, SEL cmd, NSUInteger size);
extern objc::Original<void()> orig_AvatarView_didMoveToSuperview;
void LSHookAvatarView_didMoveToSuperview(UIView* self, SEL cmd);

// RoundAvatarView
extern objc::Original<Strong<NSObject>(BOOL)> orig_RoundAvatarView_initWithRoundCorner;
Strong<NSObject> LSHookRoundAvatarView_initWithRoundCorner(UIView* self, SEL cmd, BOOL roundCorner);
extern objc::Original<void()> orig_RoundAvatarView_layoutSubviews;
void LSHookRoundAvatarView_layoutSubviews(UIView* self, SEL cmd);
extern objc::Original<void(NSUInteger)> orig_RoundAvatarView_setConerSize;
void LSHookRoundAvatarView_setConerSize(UIView* self, SEL cmd, NSUInteger size);

// ChatContent
extern objc::Original<BOOL()> orig_ChatContent_isShowHeadImage;
BOOL LSHookChatContent_isShowHeadImage(UIView* self, SEL cmd);
extern objc::Original<BOOL()> orig_ChatContent_isShowSourceView;
BOOL LSHookChatContent_isShowSourceView(UIView* self, SEL cmd);

// BubbleText
extern objc::Original<Strong<NSObject>()> orig_BubbleText_contentTextColor;
Strong<NSObject> LSHookBubbleText_contentTextColor(UIView* self, SEL cmd);

// ColorFilterView
extern objc::Original<void(id)> orig_ColorFilterView_setBackgroundColor;
void LSHookColorFilterView_setBackgroundColor(UIView* self, SEL cmd, id color);

// YYAsyncImageView
extern objc::Original<void(CGRect)> orig_YYAsyncImageView_setFrame;
void LSHookYYAsyncImageView_setFrame(UIView* self, SEL cmd, CGRect frame);

// MessageCell
/// The section of the chat message cell laid out last, kept while
/// bubbleRotationEnabled is on; the bubble image hook rotates by it.
NSInteger LSBubbleRotationIndex();
void LSSetBubbleRotationIndex(NSInteger section);
extern objc::Original<void()> orig_MessageCell_setChatRoomNameLabelTextColor;
void LSHookMessageCell_setChatRoomNameLabelTextColor(UIView* self, SEL cmd);
extern objc::Original<void()> orig_MessageCell_layoutSubviews;
void LSHookMessageCell_layoutSubviews(UIView* self, SEL cmd);
extern objc::Original<void(BOOL)> orig_MessageCell_setHighlighted;
void LSHookMessageCell_setHighlighted(UIView* self, SEL cmd, BOOL highlighted);
extern objc::Original<void(BOOL, BOOL)> orig_MessageCell_setHighlighted_animated;
void LSHookMessageCell_setHighlighted_animated(UIView* self, SEL cmd, BOOL highlighted, BOOL animated);
extern objc::Original<void()> orig_MessageCell_prepareForReuse;
void LSHookMessageCell_prepareForReuse(UIView* self, SEL cmd);

// ChatTimeCellView
extern objc::Original<void()> orig_ChatTimeCellView_layoutInternal;
void LSHookChatTimeCellView_layoutInternal(UIView* self, SEL cmd);
extern objc::Original<void()> orig_ChatTimeCellView_didMoveToWindow;
void LSHookChatTimeCellView_didMoveToWindow(UIView* self, SEL cmd);
