#include "lustrine/hooks/pages/LSBannerHooks.h"

// Every body calls the host's original first, with the arguments it was given,
// and hands back what the original answered.

// --- Banner

objc::Original<void(CGFloat)> orig_Banner_sizeToFitWidth;
void LSHookBanner_sizeToFitWidth(UIView* self, SEL cmd, CGFloat width) {
    orig_Banner_sizeToFitWidth(self, cmd, width);
}

objc::Original<void()> orig_Banner_layoutSubviews;
void LSHookBanner_layoutSubviews(UIView* self, SEL cmd) {
    orig_Banner_layoutSubviews(self, cmd);
}

objc::Original<void()> orig_Banner_updateRoundCornerMask;
void LSHookBanner_updateRoundCornerMask(UIView* self, SEL cmd) {
    orig_Banner_updateRoundCornerMask(self, cmd);
}

objc::Original<void()> orig_Banner_setupLayout;
void LSHookBanner_setupLayout(UIView* self, SEL cmd) {
    orig_Banner_setupLayout(self, cmd);
}

objc::Original<void(id)> orig_Banner_updateWithItem;
void LSHookBanner_updateWithItem(UIView* self, SEL cmd, id item) {
    orig_Banner_updateWithItem(self, cmd, item);
}

// --- BannerController

objc::Original<void()> orig_BannerController_relayoutUI;
void LSHookBannerController_relayoutUI(UIViewController* self, SEL cmd) {
    orig_BannerController_relayoutUI(self, cmd);
}

objc::Original<void()> orig_BannerController_viewDidLayoutSubviews;
void LSHookBannerController_viewDidLayoutSubviews(UIViewController* self, SEL cmd) {
    orig_BannerController_viewDidLayoutSubviews(self, cmd);
}

void LSAddedBannerController_lsApplyBannerMask(UIViewController* /*self*/, SEL /*cmd*/) {}
