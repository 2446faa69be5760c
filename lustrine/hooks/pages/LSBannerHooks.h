#pragma once
// Hooks of the in-app notification banner and the controller that hosts it.
//
// LSHook<Role>_<selector> replaces that selector on the host class of the
// role and reaches the host's own implementation through orig_<Role>_<selector>;
// LSAdded<Role>_<name> is a method the extension adds to that class. The
// install table says which class and selector each one belongs to.

#include "lustrine/hooks/loader/LSHookSupport.h"

// Banner
extern objc::Original<void(CGFloat)> orig_Banner_sizeToFitWidth;
void LSHookBanner_sizeToFitWidth(UIView* self, SEL cmd, CGFloat width);
extern objc::Original<void()> orig_Banner_layoutSubviews;
void LSHookBanner_layoutSubviews(UIView* self, SEL cmd);
extern objc::Original<void()> orig_Banner_updateRoundCornerMask;
void LSHookBanner_updateRoundCornerMask(UIView* self, SEL cmd);
extern objc::Original<void()> orig_Banner_setupLayout;
void LSHookBanner_setupLayout(UIView* self, SEL cmd);
extern objc::Original<void(id)> orig_Banner_updateWithItem;
void LSHookBanner_updateWithItem(UIView* self, SEL cmd, id item);

// BannerController
extern objc::Original<void()> orig_BannerController_relayoutUI;
void LSHookBannerController_relayoutUI(UIViewController* self, SEL cmd);
extern objc::Original<void()> orig_BannerController_viewDidLayoutSubviews;
void LSHookBannerController_viewDidLayoutSubviews(UIViewController* self, SEL cmd);
void LSAddedBannerController_lsApplyBannerMask(UIViewController* self, SEL cmd);
