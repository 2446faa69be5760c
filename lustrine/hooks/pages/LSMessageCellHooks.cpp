#include "lustrine/hooks/pages/LSMessageCellHooks.h"

#include "lustrine/core/LSSettings.h"
#include "lustrine/hooks/loader/LSChatSkin.h"
#include "lustrine/hooks/loader/LSStartup.h"

#include <atomic>

// Every body calls the host's original first, with the arguments it was given,
// and hands back what the original answered.

// --- AvatarView

objc::Original<Strong<NSObject>(id, id, BOOL, BOOL)>
    orig_AvatarView_initWithUsrName_headImgUrl_bAutoUpdate_bRoundCorner;
Strong<NSObject> LSHookAvatarView_initWithUsrName_headImgUrl_bAutoUpdate_bRoundCorner(
    UIView* self, SEL cmd, id userName, id headImageUrl, BOOL autoUpdate, BOOL roundCorner) {
    return orig_AvatarView_initWithUsrName_headImgUrl_bAutoUpdate_bRoundCorner(
        self, cmd, userName, headImageUrl, autoUpdate, roundCorner);
}

objc::Original<void()> orig_AvatarView_layoutSubviews;
void LSHookAvatarView_layoutSubviews(UIView* self, SEL cmd) {
    orig_AvatarView_layoutSubviews(self, cmd);
}

objc::Original<void(NSUInteger)> orig_AvatarView_setConerSize;
void LSHookAvatarView_setConerSize(UIView* self, SEL cmd, NSUInteger size) {
    orig_AvatarView_setConerSize(self, cmd, size);
}

objc::Original<void()> orig_AvatarView_didMoveToSuperview;
void LSHookAvatarView_didMoveToSuperview(UIView* self, SEL cmd) {
    orig_AvatarView_didMoveToSuperview(self, cmd);
}

// --- RoundAvatarView

objc::Original<Strong<NSObject>(BOOL)> orig_RoundAvatarView_initWithRoundCorner;
Strong<NSObject> LSHookRoundAvatarView_initWithRoundCorner(UIView* self, SEL cmd, BOOL roundCorner) {
    return orig_RoundAvatarView_initWithRoundCorner(self, cmd, roundCorner);
}

objc::Original<void()> orig_RoundAvatarView_layoutSubviews;
void LSHookRoundAvatarView_layoutSubviews(UIView* self, SEL cmd) {
    orig_RoundAvatarView_layoutSubviews(self, cmd);
}

objc::Original<void(NSUInteger)> orig_RoundAvatarView_setConerSize;
void LSHookRoundAvatarView_setConerSize(UIView* self, SEL cmd, NSUInteger size) {
    orig_RoundAvatarView_setConerSize(self, cmd, size);
}

// --- ChatContent

objc::Original<BOOL()> orig_ChatContent_isShowHeadImage;
BOOL LSHookChatContent_isShowHeadImage(UIView* self, SEL cmd) {
    return orig_ChatContent_isShowHeadImage(self, cmd);
}

objc::Original<BOOL()> orig_ChatContent_isShowSourceView;
BOOL LSHookChatContent_isShowSourceView(UIView* self, SEL cmd) {
    return orig_ChatContent_isShowSourceView(self, cmd);
}

// --- BubbleText

objc::Original<Strong<NSObject>()> orig_BubbleText_contentTextColor;
Strong<NSObject> LSHookBubbleText_contentTextColor(UIView* self, SEL cmd) {
    return orig_BubbleText_contentTextColor(self, cmd);
}

// --- ColorFilterView

objc::Original<void(id)> orig_ColorFilterView_setBackgroundColor;
void LSHookColorFilterView_setBackgroundColor(UIView* self, SEL cmd, id color) {
    orig_ColorFilterView_setBackgroundColor(self, cmd, color);
}

// --- YYAsyncImageView

objc::Original<void(CGRect)> orig_YYAsyncImageView_setFrame;
void LSHookYYAsyncImageView_setFrame(UIView* self, SEL cmd, CGRect frame) {
    orig_YYAsyncImageView_setFrame(self, cmd, frame);
}

// --- MessageCell

objc::Original<void()> orig_MessageCell_setChatRoomNameLabelTextColor;
void LSHookMessageCell_setChatRoomNameLabelTextColor(UIView* self, SEL cmd) {
    orig_MessageCell_setChatRoomNameLabelTextColor(self, cmd);
}

objc::Original<void()> orig_MessageCell_layoutSubviews;
void LSHookMessageCell_layoutSubviews(UIView* self, SEL cmd) {
    orig_MessageCell_layoutSubviews(self, cmd);
    if (!LSStartupReady() || !LSSettings::shared()->bubbleRotationEnabled()) return;
    if (Strong<NSIndexPath> path = LSIndexPathForCell(self)) LSSetBubbleRotationIndex(path->section());
}

namespace {
std::atomic<NSInteger> gBubbleRotationIndex{0};
}

NSInteger LSBubbleRotationIndex() { return gBubbleRotationIndex.load(std::memory_order_relaxed); }
void LSSetBubbleRotationIndex(NSInteger section) { gBubbleRotationIndex.store(section, std::memory_order_relaxed); }

objc::Original<void(BOOL)> orig_MessageCell_setHighlighted;
void LSHookMessageCell_setHighlighted(UIView* self, SEL cmd, BOOL highlighted) {
    orig_MessageCell_setHighlighted(self, cmd, highlighted);
}

objc::Original<void(BOOL, BOOL)> orig_MessageCell_setHighlighted_animated;
void LSHookMessageCell_setHighlighted_animated(UIView* self, SEL cmd, BOOL highlighted, BOOL animated) {
    orig_MessageCell_setHighlighted_animated(self, cmd, highlighted, animated);
}

objc::Original<void()> orig_MessageCell_prepareForReuse;
void LSHookMessageCell_prepareForReuse(UIView* self, SEL cmd) {
    orig_MessageCell_prepareForReuse(self, cmd);
}

// --- ChatTimeCellView

objc::Original<void()> orig_ChatTimeCellView_layoutInternal;
void LSHookChatTimeCellView_layoutInternal(UIView* self, SEL cmd) {
    orig_ChatTimeCellView_layoutInternal(self, cmd);
}

objc::Original<void()> orig_ChatTimeCellView_didMoveToWindow;
void LSHookChatTimeCellView_didMoveToWindow(UIView* self, SEL cmd) {
    orig_ChatTimeCellView_didMoveToWindow(self, cmd);
}
