#pragma once
// Block animations (UIView's animateWithDuration family).
//
// Property changes made inside the animations block are applied to the
// model at once and recorded on the view's layer as a CABasicAnimation (a
// CASpringAnimation for the spring variant) from the old value to the new
// one, under the key of the property: "position", "bounds", "opacity",
// "backgroundColor" and "transform". Each record carries the block's delay
// (as beginTime), duration, options' curve and the spring parameters.
// The completion runs on the main queue once the platform clock has moved
// past delay + duration, with finished YES. A duration of 0 (or a block
// inside performWithoutAnimation:) records nothing and runs the completion
// at the next turn of the main loop, finished YES as well, as UIKit does.
// Blocks nest: an inner block's changes are recorded with its own timing.

#include "platform/uikit/UIView.h"

#include <functional>

using UIViewAnimationOptions = NSUInteger;
inline constexpr UIViewAnimationOptions UIViewAnimationOptionLayoutSubviews = 1 << 0;
inline constexpr UIViewAnimationOptions UIViewAnimationOptionAllowUserInteraction = 1 << 1;
inline constexpr UIViewAnimationOptions UIViewAnimationOptionBeginFromCurrentState = 1 << 2;
inline constexpr UIViewAnimationOptions UIViewAnimationOptionRepeat = 1 << 3;
inline constexpr UIViewAnimationOptions UIViewAnimationOptionAutoreverse = 1 << 4;
inline constexpr UIViewAnimationOptions UIViewAnimationOptionCurveEaseInOut = 0 << 16;
inline constexpr UIViewAnimationOptions UIViewAnimationOptionCurveEaseIn = 1 << 16;
inline constexpr UIViewAnimationOptions UIViewAnimationOptionCurveEaseOut = 2 << 16;
inline constexpr UIViewAnimationOptions UIViewAnimationOptionCurveLinear = 3 << 16;
inline constexpr UIViewAnimationOptions UIViewAnimationOptionTransitionNone = 0 << 20;
inline constexpr UIViewAnimationOptions UIViewAnimationOptionTransitionFlipFromLeft = 1 << 20;
inline constexpr UIViewAnimationOptions UIViewAnimationOptionTransitionFlipFromRight = 2 << 20;
inline constexpr UIViewAnimationOptions UIViewAnimationOptionTransitionCurlUp = 3 << 20;
inline constexpr UIViewAnimationOptions UIViewAnimationOptionTransitionCurlDown = 4 << 20;
inline constexpr UIViewAnimationOptions UIViewAnimationOptionTransitionCrossDissolve = 5 << 20;
inline constexpr UIViewAnimationOptions UIViewAnimationOptionTransitionFlipFromTop = 6 << 20;
inline constexpr UIViewAnimationOptions UIViewAnimationOptionTransitionFlipFromBottom = 7 << 20;

using UIViewAnimations = std::function<void()>;
using UIViewAnimationCompletion = std::function<void(bool finished)>;

namespace UIViewAnimation {

void animateWithDuration(double duration, const UIViewAnimations& animations);
void animateWithDuration(double duration, const UIViewAnimations& animations, UIViewAnimationCompletion completion);
void animateWithDuration(double duration, double delay, UIViewAnimationOptions options,
                         const UIViewAnimations& animations, UIViewAnimationCompletion completion);
void animateWithDuration(double duration, double delay, CGFloat dampingRatio, CGFloat initialVelocity,
                         UIViewAnimationOptions options, const UIViewAnimations& animations,
                         UIViewAnimationCompletion completion);
/// Runs the block with the view, recording a "transition" animation (a
/// CATransition, fade for cross-dissolve) on its layer.
void transitionWithView(UIView* view, double duration, UIViewAnimationOptions options,
                        const UIViewAnimations& animations, UIViewAnimationCompletion completion);
void performWithoutAnimation(const UIViewAnimations& actions);
/// True inside an animations block with a duration above 0.
bool areAnimationsEnabledNow();
bool areAnimationsEnabled();
void setAnimationsEnabled(bool enabled);

} // namespace UIViewAnimation

/// Records a property change of `view` for the innermost animation block;
/// does nothing outside one. Values are boxed as CAValue.h boxes them.
void LSViewAnimationRecordChange(UIView* view, const char* key, Strong<NSObject> from, Strong<NSObject> to);
