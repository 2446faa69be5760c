#pragma once
// Explicit animations: records of what to animate, held by a layer under a
// key (CALayer::addAnimation) and sampled at the current clock time for the
// presentation layer and the renderer.
//
// Values are objects: NSNumber for scalars, NSValue for CGPoint, CGSize,
// CGRect and CATransform3D (CAValue.h makes them), colours as CGColorObject
// (or any object answering "CGColor"), images for "contents" as
// CGImageObject, and NSArrays of those for "colors" and "locations". A
// discrete keyframe animation of "contents" is how frame animations are
// played: the presentation layer, and so the renderer, shows the frame of
// the current time.
//
// Timing, as Core Animation defines it: an animation's local time is
// (layer time − beginTime) × speed + timeOffset; it repeats repeatCount
// times (HUGE_VALF: for ever) or for repeatDuration seconds, each repeat
// lasting duration (twice that with autoreverses). Before it begins and
// after it ends it applies only when its fillMode says so. A duration of 0
// means CATransaction's animation duration, 0.25 s by default.
//
// The delegate (retained, as Core Animation retains it) is sent
// "animationDidStart:" (void(CAAnimation*)) when the animation begins and
// "animationDidStop:finished:" (void(CAAnimation*, bool)) when it ends or is
// removed, each only when it answers them. Both run on the main queue: the
// end of an animation is scheduled on the platform clock, so a test that
// advances the virtual clock past the end sees a removedOnCompletion
// animation gone from its layer and the delegate told.

#include "platform/coregraphics/CGPath.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/NSArray.h"
#include "platform/foundation/NSString.h"
#include "platform/objc/Runtime.h"
#include "platform/quartzcore/CAValue.h"

#include <cmath>
#include <functional>
#include <map>
#include <string>
#include <vector>

class CALayer;

inline const char* const kCAFillModeRemoved = "removed";
inline const char* const kCAFillModeForwards = "forwards";
inline const char* const kCAFillModeBackwards = "backwards";
inline const char* const kCAFillModeBoth = "both";

inline const char* const kCAMediaTimingFunctionLinear = "linear";
inline const char* const kCAMediaTimingFunctionEaseIn = "easeIn";
inline const char* const kCAMediaTimingFunctionEaseOut = "easeOut";
inline const char* const kCAMediaTimingFunctionEaseInEaseOut = "easeInEaseOut";
inline const char* const kCAMediaTimingFunctionDefault = "default";

inline const char* const kCAAnimationLinear = "linear";
inline const char* const kCAAnimationDiscrete = "discrete";
inline const char* const kCAAnimationPaced = "paced";
inline const char* const kCAAnimationCubic = "cubic";
inline const char* const kCAAnimationCubicPaced = "cubicPaced";

inline const char* const kCAAnimationRotateAuto = "auto";
inline const char* const kCAAnimationRotateAutoReverse = "autoReverse";

inline const char* const kCATransitionFade = "fade";
inline const char* const kCATransitionMoveIn = "moveIn";
inline const char* const kCATransitionPush = "push";
inline const char* const kCATransitionReveal = "reveal";
inline const char* const kCATransitionFromRight = "fromRight";
inline const char* const kCATransitionFromLeft = "fromLeft";
inline const char* const kCATransitionFromTop = "fromTop";
inline const char* const kCATransitionFromBottom = "fromBottom";

/// A cubic Bézier from (0, 0) to (1, 1) with two control points, mapping
/// the animation's linear progress to eased progress.
class CAMediaTimingFunction : public NSObject {
    OBJC_CLASS(CAMediaTimingFunction)
public:
    CAMediaTimingFunction() = default;
    CAMediaTimingFunction(double c1x, double c1y, double c2x, double c2y) : m_c1x(c1x), m_c1y(c1y), m_c2x(c2x), m_c2y(c2y) {}

    /// One of the kCAMediaTimingFunction… names; an unknown name is linear.
    static Strong<CAMediaTimingFunction> functionWithName(NSStringArg name);
    static Strong<CAMediaTimingFunction> functionWithControlPoints(double c1x, double c1y, double c2x, double c2y);

    /// Index 0 is (0, 0), 1 and 2 the control points, 3 is (1, 1).
    void getControlPointAtIndex(size_t index, double out[2]) const;
    /// The eased progress for linear progress x in 0…1.
    double evaluate(double x) const;
    const std::string& name() const { return m_name; }

private:
    double m_c1x = 0, m_c1y = 0, m_c2x = 1, m_c2y = 1;
    std::string m_name;
};

class CAAnimation : public NSObject {
    OBJC_CLASS(CAAnimation)
public:
    CAAnimation() = default;
    static Strong<CAAnimation> animation() { return objc::make<CAAnimation>(); }

    /// A copy of the same class with every parameter (the delegate shared).
    virtual Strong<CAAnimation> clone() const;

    // CAMediaTiming
    CFTimeInterval beginTime() const { return m_beginTime; }
    void setBeginTime(CFTimeInterval t) { m_beginTime = t; }
    CFTimeInterval duration() const { return m_duration; }
    void setDuration(CFTimeInterval d) { m_duration = d; }
    float speed() const { return m_speed; }
    void setSpeed(float s) { m_speed = s; }
    CFTimeInterval timeOffset() const { return m_timeOffset; }
    void setTimeOffset(CFTimeInterval t) { m_timeOffset = t; }
    /// HUGE_VALF repeats for ever; 0 (and 1) play once.
    float repeatCount() const { return m_repeatCount; }
    void setRepeatCount(float n) { m_repeatCount = n; }
    CFTimeInterval repeatDuration() const { return m_repeatDuration; }
    void setRepeatDuration(CFTimeInterval d) { m_repeatDuration = d; }
    bool autoreverses() const { return m_autoreverses; }
    void setAutoreverses(bool a) { m_autoreverses = a; }
    const std::string& fillMode() const { return m_fillMode; }
    void setFillMode(NSStringArg mode) { m_fillMode = mode.str(); }

    /// Null means linear.
    CAMediaTimingFunction* timingFunction() const { return m_timingFunction.get(); }
    void setTimingFunction(Arg<CAMediaTimingFunction> f) { m_timingFunction = f; }
    /// True until set: the layer drops the animation when it ends.
    bool isRemovedOnCompletion() const { return m_removedOnCompletion; }
    void setRemovedOnCompletion(bool r) { m_removedOnCompletion = r; }
    NSObject* delegate() const { return m_delegate.get(); }
    void setDelegate(NSObject* d) { m_delegate = d; }
    /// Called with `finished` after the delegate's animationDidStop:finished:.
    /// Not part of Core Animation; UIKit's block animations use it.
    void setDidStopHandler(std::function<void(CAAnimation*, bool)> handler) { m_didStop = std::move(handler); }
    const std::function<void(CAAnimation*, bool)>& didStopHandler() const { return m_didStop; }
    /// Values stored by key-value coding under keys the animation doesn't know.
    Strong<NSObject> kvcValueForKey(const std::string& key) const override;
    void kvcSetValueForKey(NSObject* value, const std::string& key) override;

    // Sampling.
    /// The duration used when 0 is set.
    CFTimeInterval effectiveDuration() const;
    /// The active span in the animation's parent time: the repeats, or
    /// infinity for ever.
    CFTimeInterval activeDuration() const;
    /// The progress through one cycle (0…1 before the timing function, with
    /// autoreverse folded in) at parent time t measured from beginTime, or
    /// a negative number when the animation does not apply at t.
    double progressAt(CFTimeInterval sinceBegin) const;
    /// Applies the animation's values to `layer` (a presentation copy) for
    /// the parent time t measured from beginTime. Does nothing when it
    /// doesn't apply then. `model` is the model layer (for from/to defaults).
    virtual void applyTo(CALayer* layer, const CALayer* model, CFTimeInterval sinceBegin) const;

protected:
    virtual void copyInto(CAAnimation* other) const;
    /// Applies at eased progress p (0…1).
    virtual void applyProgress(CALayer* layer, const CALayer* model, double p) const;

    CFTimeInterval m_beginTime = 0;
    CFTimeInterval m_duration = 0;
    float m_speed = 1;
    CFTimeInterval m_timeOffset = 0;
    float m_repeatCount = 0;
    CFTimeInterval m_repeatDuration = 0;
    bool m_autoreverses = false;
    std::string m_fillMode = kCAFillModeRemoved;
    Strong<CAMediaTimingFunction> m_timingFunction;
    bool m_removedOnCompletion = true;
    Strong<NSObject> m_delegate;
    std::function<void(CAAnimation*, bool)> m_didStop;
    std::map<std::string, Strong<NSObject>> m_extraValues;
};

/// An animation of one key path of the layer.
class CAPropertyAnimation : public CAAnimation {
    OBJC_CLASS(CAPropertyAnimation)
public:
    CAPropertyAnimation() = default;
    static Strong<CAPropertyAnimation> animationWithKeyPath(NSStringArg keyPath);

    const std::string& keyPath() const { return m_keyPath; }
    void setKeyPath(NSStringArg keyPath) { m_keyPath = keyPath.str(); }
    /// Stored; values are never added to the model value.
    bool isAdditive() const { return m_additive; }
    void setAdditive(bool a) { m_additive = a; }
    bool isCumulative() const { return m_cumulative; }
    void setCumulative(bool c) { m_cumulative = c; }

protected:
    void copyInto(CAAnimation* other) const override;
    std::string m_keyPath;
    bool m_additive = false;
    bool m_cumulative = false;
};

/// From one value to another. Missing ends follow Core Animation: from and
/// to; from and by (to = from + by); by and to (from = to − by); only from
/// (to the model value); only to (from the model value); only by (model to
/// model + by).
class CABasicAnimation : public CAPropertyAnimation {
    OBJC_CLASS(CABasicAnimation)
public:
    CABasicAnimation() = default;
    static Strong<CABasicAnimation> animationWithKeyPath(NSStringArg keyPath);
    Strong<CAAnimation> clone() const override;

    NSObject* fromValue() const { return m_from.get(); }
    void setFromValue(Arg<NSObject> v) { m_from = v; }
    NSObject* toValue() const { return m_to.get(); }
    void setToValue(Arg<NSObject> v) { m_to = v; }
    NSObject* byValue() const { return m_by.get(); }
    void setByValue(NSObject* v) { m_by = v; }

    /// The value at eased progress p, given the model's current value.
    Strong<NSObject> valueAt(double p, NSObject* modelValue) const;

protected:
    void copyInto(CAAnimation* other) const override;
    void applyProgress(CALayer* layer, const CALayer* model, double p) const override;
    Strong<NSObject> m_from, m_to, m_by;
};

/// A spring from fromValue to toValue: the value follows a damped harmonic
/// oscillator (mass, stiffness, damping, initial velocity) over `duration`.
class CASpringAnimation : public CABasicAnimation {
    OBJC_CLASS(CASpringAnimation)
public:
    CASpringAnimation() = default;
    static Strong<CASpringAnimation> animationWithKeyPath(NSStringArg keyPath);
    Strong<CAAnimation> clone() const override;

    double mass() const { return m_mass; }
    void setMass(double m) { m_mass = m; }
    double stiffness() const { return m_stiffness; }
    void setStiffness(double s) { m_stiffness = s; }
    double damping() const { return m_damping; }
    void setDamping(double d) { m_damping = d; }
    double initialVelocity() const { return m_initialVelocity; }
    void setInitialVelocity(double v) { m_initialVelocity = v; }
    /// The time the spring takes to come to rest (within 0.1 % of its travel).
    CFTimeInterval settlingDuration() const;
    /// The spring's travel fraction (0 at rest at from, 1 at rest at to) after t seconds.
    double springValue(double t) const;

protected:
    void copyInto(CAAnimation* other) const override;
    void applyProgress(CALayer* layer, const CALayer* model, double p) const override;
    double m_mass = 1, m_stiffness = 100, m_damping = 10, m_initialVelocity = 0;
};

/// Through a list of values at key times (fractions of the duration).
/// Linear and paced interpolate between neighbours (paced spreads the
/// values evenly in time when no key times fit); discrete holds each value
/// until the next key time; cubic is drawn as linear. A path, when set,
/// replaces the values for point key paths: the point travels along it at
/// even speed.
class CAKeyframeAnimation : public CAPropertyAnimation {
    OBJC_CLASS(CAKeyframeAnimation)
public:
    CAKeyframeAnimation() = default;
    static Strong<CAKeyframeAnimation> animationWithKeyPath(NSStringArg keyPath);
    Strong<CAAnimation> clone() const override;

    const std::vector<Strong<NSObject>>& values() const { return m_values; }
    void setValues(std::vector<Strong<NSObject>> values) { m_values = std::move(values); }
    void setValues(const NSArray* values);
    /// Empty: evenly spaced. Must match the value count (one more than the
    /// count for discrete) to be used; otherwise even spacing applies.
    const std::vector<double>& keyTimes() const { return m_keyTimes; }
    void setKeyTimes(std::vector<double> times) { m_keyTimes = std::move(times); }
    /// NSNumbers.
    void setKeyTimes(const NSArray* times);
    const std::string& calculationMode() const { return m_calculationMode; }
    void setCalculationMode(NSStringArg mode) { m_calculationMode = mode.str(); }
    /// One per segment (values − 1); applied within each segment.
    const std::vector<Strong<CAMediaTimingFunction>>& timingFunctions() const { return m_timingFunctions; }
    void setTimingFunctions(std::vector<Strong<CAMediaTimingFunction>> fns) { m_timingFunctions = std::move(fns); }
    CGPathRef path() const { return m_path; }
    void setPath(const CGPathRef& path) { m_path = path; }
    /// Stored.
    const std::string& rotationMode() const { return m_rotationMode; }
    void setRotationMode(NSStringArg mode) { m_rotationMode = mode.str(); }

    /// The value at eased progress p (null when there are no values).
    Strong<NSObject> valueAt(double p) const;

protected:
    void copyInto(CAAnimation* other) const override;
    void applyProgress(CALayer* layer, const CALayer* model, double p) const override;
    std::vector<Strong<NSObject>> m_values;
    std::vector<double> m_keyTimes;
    std::string m_calculationMode = kCAAnimationLinear;
    std::vector<Strong<CAMediaTimingFunction>> m_timingFunctions;
    CGPathRef m_path;
    std::string m_rotationMode;
};

/// Animations run together, their times relative to the group's.
class CAAnimationGroup : public CAAnimation {
    OBJC_CLASS(CAAnimationGroup)
public:
    CAAnimationGroup() = default;
    static Strong<CAAnimationGroup> animation() { return objc::make<CAAnimationGroup>(); }
    Strong<CAAnimation> clone() const override;

    const std::vector<Strong<CAAnimation>>& animations() const { return m_animations; }
    void setAnimations(std::vector<Strong<CAAnimation>> animations) { m_animations = std::move(animations); }
    void setAnimations(const NSArray* animations);

    void applyTo(CALayer* layer, const CALayer* model, CFTimeInterval sinceBegin) const override;

protected:
    void copyInto(CAAnimation* other) const override;
    std::vector<Strong<CAAnimation>> m_animations;
};

/// A transition of the layer's whole look. Recorded with its parameters;
/// the renderer draws fade transitions as the layer's opacity rising from 0
/// to its model value over the duration, and the others as a slide of the
/// layer from the subtype's side.
class CATransition : public CAAnimation {
    OBJC_CLASS(CATransition)
public:
    CATransition() = default;
    static Strong<CATransition> animation() { return objc::make<CATransition>(); }
    Strong<CAAnimation> clone() const override;

    /// kCATransitionFade until set.
    const std::string& type() const { return m_type; }
    void setType(NSStringArg type) { m_type = type.str(); }
    const std::string& subtype() const { return m_subtype; }
    void setSubtype(NSStringArg subtype) { m_subtype = subtype.str(); }
    float startProgress() const { return m_startProgress; }
    void setStartProgress(float p) { m_startProgress = p; }
    float endProgress() const { return m_endProgress; }
    void setEndProgress(float p) { m_endProgress = p; }

protected:
    void copyInto(CAAnimation* other) const override;
    void applyProgress(CALayer* layer, const CALayer* model, double p) const override;
    std::string m_type = kCATransitionFade;
    std::string m_subtype;
    float m_startProgress = 0;
    float m_endProgress = 1;
};

/// Interpolation of animation values: numbers, points, sizes, rects,
/// transforms (through their components), colours and arrays of those
/// element by element. Values of other kinds switch from a to b at the middle.
Strong<NSObject> CAInterpolateValues(NSObject* a, NSObject* b, double t);
/// a + b for numbers, points, sizes, rects and transforms (concatenated); null otherwise.
Strong<NSObject> CAAddValues(NSObject* a, NSObject* b);
/// a − b likewise (transforms: a with b's inverse).
Strong<NSObject> CASubtractValues(NSObject* a, NSObject* b);
