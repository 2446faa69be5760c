#pragma once
// Hooks of bubbles and chat colours: the voice bubble, the host's colour
// file, the input tool bar's style, the bubble images and chat backgrounds.
//
// LSHook<Role>_<selector> replaces that selector on the host class of the
// role and reaches the host's own implementation through orig_<Role>_<selector>;
// LSAdded<Role>_<name> is a method the extension adds to that class. The
// install table says which class and selector each one belongs to.

#include "lustrine/hooks/loader/LSHookSupport.h"
#include "platform/foundation/NSString.h"
#include "platform/uikit/UIColor.h"

/// The bubble variant that bubble rotation gives the message of chat
/// section `index` among `count` variants, in 0 ..< count: mode 1 takes
/// turns, mode 2 scatters by a hash of the section (the same section always
/// gets the same variant), mode 3 follows `order`, variant numbers separated
/// by ",". Any other mode, and a count below 1, gives 0.
NSInteger LSBubbleVariantIndex(NSInteger mode, NSInteger index, NSInteger count, NSStringArg order);

// VoicePlayingView
extern objc::Original<void()> orig_VoicePlayingView_layoutSubviews;
void LSHookVoicePlayingView_layoutSubviews(UIView* self, SEL cmd);

// ColorConfig
extern objc::Original<void()> orig_ColorConfig_loadColorFromXML;
void LSHookColorConfig_loadColorFromXML(id self, SEL cmd);

// InputToolbarStyle
extern objc::Original<Strong<NSObject>()> orig_InputToolbarStyle_toolBarBackgroundColor;
Strong<NSObject> LSHookInputToolbarStyle_toolBarBackgroundColor(id self, SEL cmd);
extern objc::Original<Strong<NSObject>()> orig_InputToolbarStyle_toolBarBlur;
Strong<NSObject> LSHookInputToolbarStyle_toolBarBlur(id self, SEL cmd);
extern objc::Original<Strong<NSObject>()> orig_InputToolbarStyle_seperatorColor;
Strong<NSObject> LSHookInputToolbarStyle_seperatorColor(id self, SEL cmd);
extern objc::Original<Strong<NSObject>()> orig_InputToolbarStyle_cellBackgroundColor;
Strong<NSObject> LSHookInputToolbarStyle_cellBackgroundColor(id self, SEL cmd);

// BubbleImageProvider
extern objc::Original<Strong<NSObject>(id, BOOL, BOOL)> orig_BubbleImageProvider_getBubbleImage_isDarkMode_useCache;
Strong<NSObject> LSHookBubbleImageProvider_getBubbleImage_isDarkMode_useCache(
    id self, SEL cmd, id imageName, BOOL darkMode, BOOL useCache);
extern objc::Original<UIEdgeInsets()> orig_BubbleImageProvider_edgeInsets;
UIEdgeInsets LSHookBubbleImageProvider_edgeInsets(id self, SEL cmd);

// ChatBackgroundManager
extern objc::Original<Strong<NSObject>(id)> orig_ChatBackgroundManager_getChatBackgroundViewForUser;
Strong<NSObject> LSHookChatBackgroundManager_getChatBackgroundViewForUser(id self, SEL cmd, id userName);
extern objc::Original<void(id)> orig_ChatBackgroundManager_addBgMaskToImageView;
void LSHookChatBackgroundManager_addBgMaskToImageView(id self, SEL cmd, id imageView);
