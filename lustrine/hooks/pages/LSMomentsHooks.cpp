#include "lustrine/hooks/pages/LSMomentsHooks.h"

// Every body calls the host's original first, with the arguments it was given,
// and hands back what the original answered.

// --- Moments

objc::Original<void(BOOL)> orig_Moments_viewWillAppear;
void LSHookMoments_viewWillAppear(UIViewController* self, SEL cmd, BOOL animated) {
    orig_Moments_viewWillAppear(self, cmd, animated);
}

objc::Original<void()> orig_Moments_viewDidLayoutSubviews;
void LSHookMoments_viewDidLayoutSubviews(UIViewController* self, SEL cmd) {
    orig_Moments_viewDidLayoutSubviews(self, cmd);
}

objc::Original<void(id)> orig_Moments_traitCollectionDidChange;
void LSHookMoments_traitCollectionDidChange(UIViewController* self, SEL cmd, id previousTraits) {
    orig_Moments_traitCollectionDidChange(self, cmd, previousTraits);
}

void LSAddedMoments_lsApplyMomentsBackground(UIViewController* /*self*/, SEL /*cmd*/) {}

// --- MomentsEffect

objc::Original<void()> orig_MomentsEffect_layoutSubviews;
void LSHookMomentsEffect_layoutSubviews(UIView* self, SEL cmd) {
    orig_MomentsEffect_layoutSubviews(self, cmd);
}

// --- MomentsColor

objc::Original<void(id)> orig_MomentsColor_setBackgroundColor;
void LSHookMomentsColor_setBackgroundColor(UIView* self, SEL cmd, id color) {
    orig_MomentsColor_setBackgroundColor(self, cmd, color);
}

// --- MomentsCellA

objc::Original<void()> orig_MomentsCellA_layoutSubviews;
void LSHookMomentsCellA_layoutSubviews(UIView* self, SEL cmd) {
    orig_MomentsCellA_layoutSubviews(self, cmd);
}

// --- MomentsCellB

objc::Original<void()> orig_MomentsCellB_layoutSubviews;
void LSHookMomentsCellB_layoutSubviews(UIView* self, SEL cmd) {
    orig_MomentsCellB_layoutSubviews(self, cmd);
}

objc::Original<void(id)> orig_MomentsCellB_setBackgroundColor;
void LSHookMomentsCellB_setBackgroundColor(UIView* self, SEL cmd, id color) {
    orig_MomentsCellB_setBackgroundColor(self, cmd, color);
}

// --- MomentsCellC

objc::Original<void()> orig_MomentsCellC_layoutSubviews;
void LSHookMomentsCellC_layoutSubviews(UIView* self, SEL cmd) {
    orig_MomentsCellC_layoutSubviews(self, cmd);
}

objc::Original<void(id)> orig_MomentsCellC_setBackgroundColor;
void LSHookMomentsCellC_setBackgroundColor(UIView* self, SEL cmd, id color) {
    orig_MomentsCellC_setBackgroundColor(self, cmd, color);
}
