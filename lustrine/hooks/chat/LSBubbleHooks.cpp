#include "lustrine/hooks/chat/LSBubbleHooks.h"

// Every body calls the host's original first, with the arguments it was given,
// and hands back what the original answered.

// --- VoicePlayingView

objc::Original<void()> orig_VoicePlayingView_layoutSubviews;
void LSHookVoicePlayingView_layoutSubviews(UIView* self, SEL cmd) {
    orig_VoicePlayingView_layoutSubviews(self, cmd);
}

// --- ColorConfig

objc::Original<void()> orig_ColorConfig_loadColorFromXML;
void LSHookColorConfig_loadColorFromXML(id self, SEL cmd) {
    orig_ColorConfig_loadColorFromXML(self, cmd);
}

// --- InputToolbarStyle

objc::Original<Strong<NSObject>()> orig_InputToolbarStyle_toolBarBackgroundColor;
Strong<NSObject> LSHookInputToolbarStyle_toolBarBackgroundColor(id self, SEL cmd) {
    return orig_InputToolbarStyle_toolBarBackgroundColor(self, cmd);
}

objc::Original<Strong<NSObject>()> orig_InputToolbarStyle_toolBarBlur;
Strong<NSObject> LSHookInputToolbarStyle_toolBarBlur(id self, SEL cmd) {
    return orig_InputToolbarStyle_toolBarBlur(self, cmd);
}

objc::Original<Strong<NSObject>()> orig_InputToolbarStyle_seperatorColor;
Strong<NSObject> LSHookInputToolbarStyle_seperatorColor(id self, SEL cmd) {
    return orig_InputToolbarStyle_seperatorColor(self, cmd);
}

objc::Original<Strong<NSObject>()> orig_InputToolbarStyle_cellBackgroundColor;
Strong<NSObject> LSHookInputToolbarStyle_cellBackgroundColor(id self, SEL cmd) {
    return orig_InputToolbarStyle_cellBackgroundColor(self, cmd);
}

// --- BubbleImageProvider

objc::Original<Strong<NSObject>(id, BOOL, BOOL)> orig_BubbleImageProvider_getBubbleImage_isDarkMode_useCache;
Strong<NSObject> LSHookBubbleImageProvider_getBubbleImage_isDarkMode_useCache(
    id self, SEL cmd, id imageName, BOOL darkMode, BOOL useCache) {
    return orig_BubbleImageProvider_getBubbleImage_isDarkMode_useCache(self, cmd, imageName, darkMode, useCache);
}

objc::Original<UIEdgeInsets()> orig_BubbleImageProvider_edgeInsets;
UIEdgeInsets LSHookBubbleImageProvider_edgeInsets(id self, SEL cmd) {
    return orig_BubbleImageProvider_edgeInsets(self, cmd);
}

// --- ChatBackgroundManager

objc::Original<Strong<NSObject>(id)> orig_ChatBackgroundManager_getChatBackgroundViewForUser;
Strong<NSObject> LSHookChatBackgroundManager_getChatBackgroundViewForUser(id self, SEL cmd, id userName) {
    return orig_ChatBackgroundManager_getChatBackgroundViewForUser(self, cmd, userName);
}

objc::Original<void(id)> orig_ChatBackgroundManager_addBgMaskToImageView;
void LSHookChatBackgroundManager_addBgMaskToImageView(id self, SEL cmd, id imageView) {
    orig_ChatBackgroundManager_addBgMaskToImageView(self, cmd, imageView);
}
