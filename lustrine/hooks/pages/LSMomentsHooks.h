#pragma once
// Hooks of the Moments timeline: the controller, its effect view, the colour
// strip and the timeline's cells.
//
// LSHook<Role>_<selector> replaces that selector on the host class of the
// role and reaches the host's own implementation through orig_<Role>_<selector>;
// LSAdded<Role>_<name> is a method the extension adds to that class. The
// install table says which class and selector each one belongs to.

#include "lustrine/hooks/loader/LSHookSupport.h"

// Moments
extern objc::Original<void(BOOL)> orig_Moments_viewWillAppear;
void LSHookMoments_viewWillAppear(UIViewController* self, SEL cmd, BOOL animated);
extern objc::Original<void()> orig_Moments_viewDidLayoutSubviews;
void LSHookMoments_viewDidLayoutSubviews(UIViewController* self, SEL cmd);
extern objc::Original<void(id)> orig_Moments_traitCollectionDidChange;
void LSHookMoments_traitCollectionDidChange(UIViewController* self, SEL cmd, id previousTraits);
void LSAddedMoments_lsApplyMomentsBackground(UIViewController* self, SEL cmd);

// MomentsEffect
extern objc::Original<void()> orig_MomentsEffect_layoutSubviews;
void LSHookMomentsEffect_layoutSubviews(UIView* self, SEL cmd);

// MomentsColor
extern objc::Original<void(id)> orig_MomentsColor_setBackgroundColor;
void LSHookMomentsColor_setBackgroundColor(UIView* self, SEL cmd, id color);

// MomentsCellA
extern objc::Original<void()> orig_MomentsCellA_layoutSubviews;
void LSHookMomentsCellA_layoutSubviews(UIView* self, SEL cmd);

// MomentsCellB
extern objc::Original<void()> orig_MomentsCellB_layoutSubviews;
void LSHookMomentsCellB_layoutSubviews(UIView* self, SEL cmd);
extern objc::Original<void(id)> orig_MomentsCellB_setBackgroundColor;
void LSHookMomentsCellB_setBackgroundColor(UIView* self, SEL cmd, id color);

// MomentsCellC
extern objc::Original<void()> orig_MomentsCellC_layoutSubviews;
void LSHookMomentsCellC_layoutSubviews(UIView* self, SEL cmd);
extern objc::Original<void(id)> orig_MomentsCellC_setBackgroundColor;
void LSHookMomentsCellC_setBackgroundColor(UIView* self, SEL cmd, id color);
