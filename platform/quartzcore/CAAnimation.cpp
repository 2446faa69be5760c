/*
 * Computes what animations show at a given moment and writes it to a layer. CAAnimation::applyTo
 * turns the time since the start into progress through progressAt, eases it with the timing
 * function and hands it to the virtual applyProgress, where basic, spring, keyframe and transition
 * classes work out their values. Groups override applyTo to pass a local time on to their
 * children. Values are read from the model layer and written to the other layer, so one frame's
 * output doesn't feed the next. The CA value helpers at the end do the arithmetic on boxed values,
 * and clone with its copyInto chain makes copies.
 */
#include "platform/quartzcore/CAAnimation.h"

#include "platform/quartzcore/CALayer.h"

#include <algorithm>
#include <cmath>

OBJC_CLASS_IMPL(CAMediaTimingFunction, NSObject) {}
OBJC_CLASS_IMPL(CAAnimation, NSObject) {
    // Registered on the base class alone; subclasses inherit the selector, and the virtual
    // copyInto behind clone brings in their own fields.
    objc::class_addMethod(cls, SEL_("copy"), +[](CAAnimation* self, SEL) -> Strong<NSObject> { return self->clone(); });
}
OBJC_CLASS_IMPL(CAPropertyAnimation, CAAnimation) {}
OBJC_CLASS_IMPL(CABasicAnimation, CAPropertyAnimation) {}
OBJC_CLASS_IMPL(CASpringAnimation, CABasicAnimation) {}
OBJC_CLASS_IMPL(CAKeyframeAnimation, CAPropertyAnimation) {}
OBJC_CLASS_IMPL(CAAnimationGroup, CAAnimation) {}
OBJC_CLASS_IMPL(CATransition, CAAnimation) {}

namespace {
// Stands in when an animation's duration is zero or negative, which also keeps progressAt from
// dividing by zero.
constexpr CFTimeInterval kDefaultDuration = 0.25;

std::vector<Strong<NSObject>> itemsOf(const NSArray* a) {
    std::vector<Strong<NSObject>> out;
    if (!a) return out;
    for (const auto& o : *a) out.push_back(o);
    return out;
}
} // namespace

// ---- Timing functions ------------------------------------------------------------

Strong<CAMediaTimingFunction> CAMediaTimingFunction::functionWithName(NSStringArg name) {
    // An unknown name gives the straight curve and is stored as the linear name, so m_name and the
    // control points agree.
    std::string_view n = name.view();
    Strong<CAMediaTimingFunction> f;
    if (n == kCAMediaTimingFunctionEaseIn) f = functionWithControlPoints(0.42, 0, 1, 1);
    else if (n == kCAMediaTimingFunctionEaseOut) f = functionWithControlPoints(0, 0, 0.58, 1);
    else if (n == kCAMediaTimingFunctionEaseInEaseOut) f = functionWithControlPoints(0.42, 0, 0.58, 1);
    else if (n == kCAMediaTimingFunctionDefault) f = functionWithControlPoints(0.25, 0.1, 0.25, 1);
    else f = functionWithControlPoints(0, 0, 1, 1);
    f->m_name = n == kCAMediaTimingFunctionEaseIn || n == kCAMediaTimingFunctionEaseOut ||
                        n == kCAMediaTimingFunctionEaseInEaseOut || n == kCAMediaTimingFunctionDefault
                    ? std::string(n)
                    : std::string(kCAMediaTimingFunctionLinear);
    return f;
}

Strong<CAMediaTimingFunction> CAMediaTimingFunction::functionWithControlPoints(double c1x, double c1y, double c2x,
                                                                               double c2y) {
    return objc::make<CAMediaTimingFunction>(c1x, c1y, c2x, c2y);
}

// The curve has four points, of which the two outer ones are fixed: index 0 is (0, 0), and index 3
// or above gives (1, 1).
void CAMediaTimingFunction::getControlPointAtIndex(size_t index, double out[2]) const {
    switch (index) {
    case 0: out[0] = 0; out[1] = 0; break;
    case 1: out[0] = m_c1x; out[1] = m_c1y; break;
    case 2: out[0] = m_c2x; out[1] = m_c2y; break;
    default: out[0] = 1; out[1] = 1; break;
    }
}

// The curve is parametric, so the t at which its x equals the input must be found before y can be
// read off. Ease-in-ease-out at 0.5 is solved by t = 0.5, since x = 0.1575 + 0.2175 + 0.125 = 0.5,
// and gives y = 0.5. Input outside 0 to 1 is pinned to the ends.
double CAMediaTimingFunction::evaluate(double x) const {
    if (x <= 0) return 0;
    if (x >= 1) return 1;
    // One coordinate of a cubic Bezier whose end points are 0 and 1: the term for the first is
    // zero and that for the last is t cubed. dbez is its derivative by t.
    auto bez = [](double a, double b, double t) {
        double u = 1 - t;
        return 3 * u * u * t * a + 3 * u * t * t * b + t * t * t;
    };
    auto dbez = [](double a, double b, double t) {
        double u = 1 - t;
        return 3 * u * u * a + 6 * u * t * (b - a) + 3 * t * t * (1 - b);
    };
    // Newton's method, falling back to bisection where the slope is flat.
    double t = x;
    for (int i = 0; i < 8; ++i) {
        double err = bez(m_c1x, m_c2x, t) - x;
        if (std::fabs(err) < 1e-9) return bez(m_c1y, m_c2y, t);
        double d = dbez(m_c1x, m_c2x, t);
        // A nearly flat slope would throw the next Newton step far away. Leaving the loop here, or
        // after eight steps without convergence, leads to the bisection.
        if (std::fabs(d) < 1e-6) break;
        t -= err / d;
    }
    // Starts afresh on the whole range, ignoring where Newton stopped. Halving relies on x rising
    // with t, which holds while both control x values lie in 0 to 1.
    double lo = 0, hi = 1;
    t = x;
    for (int i = 0; i < 60; ++i) {
        double v = bez(m_c1x, m_c2x, t);
        if (std::fabs(v - x) < 1e-10) break;
        if (v < x) lo = t;
        else hi = t;
        t = (lo + hi) / 2;
    }
    return bez(m_c1y, m_c2y, t);
}

// ---- CAAnimation -------------------------------------------------------------------

Strong<CAAnimation> CAAnimation::clone() const {
    Strong<NSObject> obj = objc::class_createInstance(isa());
    Strong<CAAnimation> copy(dynamic_cast<CAAnimation*>(obj.get()));
    if (!copy) copy = objc::make<CAAnimation>();
    copyInto(copy.get());
    return copy;
}

void CAAnimation::copyInto(CAAnimation* o) const {
    o->m_beginTime = m_beginTime;
    o->m_duration = m_duration;
    o->m_speed = m_speed;
    o->m_timeOffset = m_timeOffset;
    o->m_repeatCount = m_repeatCount;
    o->m_repeatDuration = m_repeatDuration;
    o->m_autoreverses = m_autoreverses;
    o->m_fillMode = m_fillMode;
    o->m_timingFunction = m_timingFunction;
    o->m_removedOnCompletion = m_removedOnCompletion;
    o->m_delegate = m_delegate;
    o->m_didStop = m_didStop;
    o->m_extraValues = m_extraValues;
}

// Looks at the extra values before the declared properties. An undefined key gives null here
// instead of the exception, while other exceptions pass through.
Strong<NSObject> CAAnimation::kvcValueForKey(const std::string& key) const {
    auto it = m_extraValues.find(key);
    if (it != m_extraValues.end()) return it->second;
    try {
        return NSObject::kvcValueForKey(key);
    } catch (const NSException& e) {
        if (e.name() != NSUndefinedKeyException) throw;
        return nullptr;
    }
}

// Lets callers attach values of their own under any key: what NSObject doesn't know goes into
// m_extraValues, which copyInto carries over to copies.
void CAAnimation::kvcSetValueForKey(NSObject* value, const std::string& key) {
    try {
        NSObject::kvcSetValueForKey(value, key);
    } catch (const NSException& e) {
        if (e.name() != NSUndefinedKeyException) throw;
        m_extraValues[key] = value;
    }
}

CFTimeInterval CAAnimation::effectiveDuration() const { return m_duration > 0 ? m_duration : kDefaultDuration; }

// A positive repeatDuration wins over repeatCount, and a count of zero or less means one run. With
// duration 2, autoreverses and repeatCount 3, a cycle lasts 4 and the result is 12. An infinite
// count gives INFINITY, so progressAt never reaches the end.
CFTimeInterval CAAnimation::activeDuration() const {
    CFTimeInterval cycle = effectiveDuration() * (m_autoreverses ? 2 : 1);
    if (m_repeatDuration > 0) return m_repeatDuration;
    if (std::isinf(m_repeatCount)) return INFINITY;
    double count = m_repeatCount > 0 ? m_repeatCount : 1;
    return count * cycle;
}

// Gives progress from 0 to 1 within the current cycle, or -1 when the animation has no effect at
// that time, which callers test as a negative number. Before the start and from the end onward,
// the fill mode decides between the two.
double CAAnimation::progressAt(CFTimeInterval sinceBegin) const {
    CFTimeInterval local = sinceBegin * m_speed;
    CFTimeInterval active = activeDuration();
    bool fillsBackwards = m_fillMode == kCAFillModeBackwards || m_fillMode == kCAFillModeBoth;
    bool fillsForwards = m_fillMode == kCAFillModeForwards || m_fillMode == kCAFillModeBoth;
    if (local < 0 && !fillsBackwards) return -1;
    if (local >= active && !fillsForwards) return -1;
    double d = effectiveDuration();
    double cycle = d * (m_autoreverses ? 2 : 1);
    double t;
    bool atEnd = false;
    if (local < 0) t = m_timeOffset;
    else if (local >= active) {
        // Holds the state reached at the end. With duration 2 and repeatCount 1.5 the active time
        // is 3, so n is 1.5 and the animation rests at 0.5.
        t = active + m_timeOffset;
        atEnd = true;
    } else t = local + m_timeOffset;
    double n = t / cycle;
    // The fraction of a whole number of cycles is 0, which would snap a finished animation back to
    // its start. Two full runs give n = 2 and frac 0, and the next step turns that into 1.
    double frac = n - std::floor(n);
    // At the very end of the last cycle the animation rests at that cycle's end.
    if (atEnd && frac < 1e-12 && t > 0) frac = 1;
    if (!m_autoreverses) return frac;
    // An autoreversing cycle is twice the duration: the first half runs up and the second down. A
    // frac of 0.75 gives 0.5 on the way back, and 1 gives 0, so a finished autoreverse rests at
    // its start.
    return frac <= 0.5 ? frac * 2 : 2 - frac * 2;
}

void CAAnimation::applyTo(CALayer* layer, const CALayer* model, CFTimeInterval sinceBegin) const {
    double p = progressAt(sinceBegin);
    if (p < 0) return;
    double eased = m_timingFunction ? m_timingFunction->evaluate(p) : p;
    applyProgress(layer, model, eased);
}

// Does nothing in the base class, so a plain CAAnimation takes up time without changing the layer.
void CAAnimation::applyProgress(CALayer*, const CALayer*, double) const {}

// ---- Property animations -------------------------------------------------------------

Strong<CAPropertyAnimation> CAPropertyAnimation::animationWithKeyPath(NSStringArg keyPath) {
    auto a = objc::make<CAPropertyAnimation>();
    a->setKeyPath(keyPath);
    return a;
}

void CAPropertyAnimation::copyInto(CAAnimation* other) const {
    CAAnimation::copyInto(other);
    auto* o = static_cast<CAPropertyAnimation*>(other);
    o->m_keyPath = m_keyPath;
    o->m_additive = m_additive;
    o->m_cumulative = m_cumulative;
}

Strong<CABasicAnimation> CABasicAnimation::animationWithKeyPath(NSStringArg keyPath) {
    auto a = objc::make<CABasicAnimation>();
    a->setKeyPath(keyPath);
    return a;
}

Strong<CAAnimation> CABasicAnimation::clone() const { return CAAnimation::clone(); }

void CABasicAnimation::copyInto(CAAnimation* other) const {
    CAPropertyAnimation::copyInto(other);
    auto* o = static_cast<CABasicAnimation*>(other);
    o->m_from = m_from;
    o->m_to = m_to;
    o->m_by = m_by;
}

// Fills in the missing end from the others: from and by give to = from + by, to and by give from =
// to - by, and by alone runs from the model value to model + by. An end with neither partner nor
// by uses the model value. With from 10 and by 5, p = 0.5 gives 12.5.
Strong<NSObject> CABasicAnimation::valueAt(double p, NSObject* model) const {
    Strong<NSObject> from = m_from, to = m_to;
    if (from && !to) to = m_by ? CAAddValues(from, m_by) : Strong<NSObject>(model);
    else if (!from && to) from = m_by ? CASubtractValues(to, m_by) : Strong<NSObject>(model);
    else if (!from && !to) {
        from = model;
        to = m_by ? CAAddValues(model, m_by) : Strong<NSObject>(model);
    }
    // An end can still be missing, for instance when the kinds of value can't be added. The
    // remaining one is then shown unchanged for the whole run.
    if (!from) return to;
    if (!to) return from;
    return CAInterpolateValues(from, to, p);
}

void CABasicAnimation::applyProgress(CALayer* layer, const CALayer* model, double p) const {
    // Read from the model and not from the layer being drawn, whose value was changed by earlier
    // frames.
    Strong<NSObject> current = model->valueForAnimatableKeyPath(m_keyPath);
    if (Strong<NSObject> v = valueAt(p, current)) layer->applyValueForKeyPath(m_keyPath, v);
}

// ---- Springs --------------------------------------------------------------------------

Strong<CASpringAnimation> CASpringAnimation::animationWithKeyPath(NSStringArg keyPath) {
    auto a = objc::make<CASpringAnimation>();
    a->setKeyPath(keyPath);
    return a;
}

Strong<CAAnimation> CASpringAnimation::clone() const { return CAAnimation::clone(); }

void CASpringAnimation::copyInto(CAAnimation* other) const {
    CABasicAnimation::copyInto(other);
    auto* o = static_cast<CASpringAnimation*>(other);
    o->m_mass = m_mass;
    o->m_stiffness = m_stiffness;
    o->m_damping = m_damping;
    o->m_initialVelocity = m_initialVelocity;
}

// Solves the damped spring equation for t in seconds and returns the fraction of the way from
// start to target: 0 at t = 0, tending to 1 when damped, and above 1 while overshooting. Mass and
// stiffness that aren't positive count as 1, and negative damping as 0.
double CASpringAnimation::springValue(double t) const {
    double m = m_mass > 0 ? m_mass : 1;
    double k = m_stiffness > 0 ? m_stiffness : 1;
    double c = std::max(0.0, m_damping);
    double w0 = std::sqrt(k / m);
    // The damping ratio picks the formula. Mass 1 and stiffness 100 give w0 = 10; damping 10 then
    // gives 0.5, which oscillates, and damping 20 gives exactly 1, the fastest approach without
    // oscillation.
    double zeta = c / (2 * std::sqrt(k * m));
    double v0 = m_initialVelocity;
    // x is the displacement from the target, starting at -1 (at fromValue).
    double x;
    if (zeta < 1) {
        double wd = w0 * std::sqrt(1 - zeta * zeta);
        // a and b come from the starting conditions: displacement -1 and velocity v0 at t = 0. The
        // constants in the other two branches follow from the same pair.
        double a = -1, b = (v0 - zeta * w0) / wd;
        x = std::exp(-zeta * w0 * t) * (a * std::cos(wd * t) + b * std::sin(wd * t));
    } else if (zeta == 1) {
        x = (-1 + (v0 - w0) * t) * std::exp(-w0 * t);
    } else {
        // Above 1 the motion is a sum of two decaying exponentials, r1 the slower and r2 the
        // faster. Their weights add up to -1, so the start is the same as in the other cases.
        double s = std::sqrt(zeta * zeta - 1);
        double r1 = -w0 * (zeta - s), r2 = -w0 * (zeta + s);
        double c2 = (v0 + r1) / (r2 - r1);
        double c1 = -1 - c2;
        x = c1 * std::exp(r1 * t) + c2 * std::exp(r2 * t);
    }
    return 1 + x;
}

CFTimeInterval CASpringAnimation::settlingDuration() const {
    constexpr double kStep = 1.0 / 240;
    constexpr double kLimit = 60;
    double last = 0;
    for (double t = 0; t < kLimit; t += kStep)
        if (std::fabs(springValue(t) - 1) >= 0.001) last = t + kStep;
    return last;
}

// p times the duration gives the spring's time in seconds, and the result replaces p in the basic
// interpolation. It may exceed 1, so numbers, points and transforms overshoot; from 0 to 100, a
// fraction of 1.1 shows 110.
void CASpringAnimation::applyProgress(CALayer* layer, const CALayer* model, double p) const {
    // The spring runs in real seconds across the duration, whatever the timing function.
    double fraction = springValue(p * effectiveDuration());
    CABasicAnimation::applyProgress(layer, model, fraction);
}

// ---- Keyframes ---------------------------------------------------------------------------

Strong<CAKeyframeAnimation> CAKeyframeAnimation::animationWithKeyPath(NSStringArg keyPath) {
    auto a = objc::make<CAKeyframeAnimation>();
    a->setKeyPath(keyPath);
    return a;
}

Strong<CAAnimation> CAKeyframeAnimation::clone() const { return CAAnimation::clone(); }

void CAKeyframeAnimation::setValues(const NSArray* values) { m_values = itemsOf(values); }

// Adds one entry per item, with d preset to 0 for an item that leaves it untouched, so the count
// matches the array's. valueAt relies on that count to decide whether the times can be used.
void CAKeyframeAnimation::setKeyTimes(const NSArray* times) {
    m_keyTimes.clear();
    if (!times) return;
    for (const auto& o : *times) {
        double d = 0;
        CAValueGetDouble(o.get(), &d);
        m_keyTimes.push_back(d);
    }
}

void CAKeyframeAnimation::copyInto(CAAnimation* other) const {
    CAPropertyAnimation::copyInto(other);
    auto* o = static_cast<CAKeyframeAnimation*>(other);
    o->m_values = m_values;
    o->m_keyTimes = m_keyTimes;
    o->m_calculationMode = m_calculationMode;
    o->m_timingFunctions = m_timingFunctions;
    o->m_path = m_path;
    o->m_rotationMode = m_rotationMode;
}

// A non-empty path takes precedence over the values, and then key times and timing functions play
// no part. Without a path, values are stepped or interpolated by key time. Null means there is
// nothing to show.
Strong<NSObject> CAKeyframeAnimation::valueAt(double p) const {
    if (m_path && !m_path->isEmpty()) {
        // Even speed along the flattened path.
        std::vector<CGPoint> pts;
        for (const auto& poly : m_path->flatten(0.05)) pts.insert(pts.end(), poly.begin(), poly.end());
        if (pts.empty()) return nullptr;
        // len[i] is the distance travelled up to point i. For (0,0), (3,4), (3,10) it is 0, 5, 11;
        // p = 0.5 aims at 5.5, which lies 0.5 of 6 into the second segment and gives (3, 4.5).
        std::vector<double> len(pts.size(), 0);
        for (size_t i = 1; i < pts.size(); ++i)
            len[i] = len[i - 1] + std::hypot(pts[i].x - pts[i - 1].x, pts[i].y - pts[i - 1].y);
        double target = std::clamp(p, 0.0, 1.0) * len.back();
        for (size_t i = 1; i < pts.size(); ++i) {
            // The last segment is taken even if rounding leaves its end short of the target.
            if (len[i] < target && i + 1 < pts.size()) continue;
            double seg = len[i] - len[i - 1];
            // Repeated points make a segment of length zero, which would divide by zero here.
            double f = seg > 0 ? (target - len[i - 1]) / seg : 0;
            return CAValueWithPoint({pts[i - 1].x + (pts[i].x - pts[i - 1].x) * f, pts[i - 1].y + (pts[i].y - pts[i - 1].y) * f});
        }
        return CAValueWithPoint(pts.back());
    }
    size_t n = m_values.size();
    if (n == 0) return nullptr;
    if (n == 1) return m_values[0];
    bool discrete = m_calculationMode == kCAAnimationDiscrete;
    bool paced = m_calculationMode == kCAAnimationPaced || m_calculationMode == kCAAnimationCubicPaced;
    std::vector<double> times = m_keyTimes;
    // Key times count only when there is one per value, or one more in discrete mode, and the mode
    // isn't paced. Otherwise they are replaced by even spacing: four values get 0, 1/3, 2/3, 1, or
    // 0, 0.25, 0.5, 0.75 when discrete, so that the last value is also shown for a while.
    bool usable = !paced && (times.size() == n || (discrete && times.size() == n + 1));
    if (!usable) {
        times.clear();
        for (size_t i = 0; i < n; ++i) times.push_back(discrete ? double(i) / double(n) : double(i) / double(n - 1));
    }
    if (discrete) {
        size_t idx = 0;
        for (size_t i = 0; i < n; ++i)
            if (times[i] <= p + 1e-12) idx = i;
        return m_values[idx];
    }
    if (p <= times[0]) return m_values[0];
    for (size_t i = 0; i + 1 < n; ++i) {
        // Finds the segment holding p, settling for the last one when p lies beyond all the times;
        // the clamp then holds the last value. With times 0, 0.25, 1 and p = 0.4, segment 1 is
        // chosen and f = 0.15 / 0.75 = 0.2.
        if (p > times[i + 1] && i + 2 < n) continue;
        double span = times[i + 1] - times[i];
        // Two equal key times make an instant jump, so the later value is used at once.
        double f = span > 0 ? (p - times[i]) / span : 1;
        f = std::clamp(f, 0.0, 1.0);
        // Timing functions belong to segments, not to values, and a segment without one stays
        // linear. This easing comes on top of the one applyTo has already applied to p.
        if (i < m_timingFunctions.size() && m_timingFunctions[i]) f = m_timingFunctions[i]->evaluate(f);
        return CAInterpolateValues(m_values[i], m_values[i + 1], f);
    }
    return m_values.back();
}

void CAKeyframeAnimation::applyProgress(CALayer* layer, const CALayer*, double p) const {
    if (Strong<NSObject> v = valueAt(p)) layer->applyValueForKeyPath(m_keyPath, v);
}

// ---- Groups ---------------------------------------------------------------------------------

Strong<CAAnimation> CAAnimationGroup::clone() const { return CAAnimation::clone(); }

// Objects that aren't animations are dropped, so the list may be shorter than the array given.
void CAAnimationGroup::setAnimations(const NSArray* animations) {
    m_animations.clear();
    if (!animations) return;
    for (const auto& o : *animations)
        if (auto* a = dynamic_cast<CAAnimation*>(o.get())) m_animations.push_back(Strong<CAAnimation>(a));
}

void CAAnimationGroup::copyInto(CAAnimation* other) const {
    CAAnimation::copyInto(other);
    auto* o = static_cast<CAAnimationGroup*>(other);
    o->m_animations.clear();
    // Children are cloned and not shared, so editing one in the copied group leaves the original
    // group as it was.
    for (const auto& a : m_animations) o->m_animations.push_back(a->clone());
}

// Each child is handed its own time and works out its duration, repeats and fill mode itself. At
// group time 1.0, a child with beginTime 0.4 gets 0.6, and one with beginTime 1.5 gets -0.5 and
// shows nothing unless it fills backwards. Children apply in list order, so a later one wins on a
// shared key path.
void CAAnimationGroup::applyTo(CALayer* layer, const CALayer* model, CFTimeInterval sinceBegin) const {
    double p = progressAt(sinceBegin);
    if (p < 0) return;
    double eased = m_timingFunction ? m_timingFunction->evaluate(p) : p;
    // Children see the group's own time within its cycle.
    double groupTime = eased * effectiveDuration();
    for (const auto& a : m_animations) a->applyTo(layer, model, groupTime - a->beginTime());
}

// ---- Transitions -------------------------------------------------------------------------------

Strong<CAAnimation> CATransition::clone() const { return CAAnimation::clone(); }

void CATransition::copyInto(CAAnimation* other) const {
    CAAnimation::copyInto(other);
    auto* o = static_cast<CATransition*>(other);
    o->m_type = m_type;
    o->m_subtype = m_subtype;
    o->m_startProgress = m_startProgress;
    o->m_endProgress = m_endProgress;
}

void CATransition::applyProgress(CALayer* layer, const CALayer* model, double p) const {
    // Maps p onto the part of the transition between the two limits: start 0.5 and end 1 turn p =
    // 0.5 into 0.75.
    double q = m_startProgress + (m_endProgress - m_startProgress) * p;
    if (m_type == kCATransitionFade) {
        // Scales the model's opacity instead of setting q itself, so a layer with opacity 0.5
        // fades up to 0.5 and not to 1.
        layer->applyValueForKeyPath("opacity", CANumber(model->opacity() * q));
        return;
    }
    if (m_type == kCATransitionReveal) return;
    CGSize size = model->bounds().size;
    CGPoint pos = model->position();
    // The part of the way still to go. A layer 320 wide at q = 0.25 sits 240 away from its model
    // position and reaches it at q = 1. An unrecognised subtype comes in from the right.
    double rest = 1 - q;
    if (m_subtype == kCATransitionFromLeft) pos.x -= size.width * rest;
    else if (m_subtype == kCATransitionFromTop) pos.y -= size.height * rest;
    else if (m_subtype == kCATransitionFromBottom) pos.y += size.height * rest;
    else pos.x += size.width * rest;
    layer->applyValueForKeyPath("position", CAValueWithPoint(pos));
}

// ---- Value arithmetic -------------------------------------------------------------------------

namespace {

double lerp(double a, double b, double t) { return a + (b - a) * t; }

// Affine transforms are split into scale, rotation and translation first. Mixing the matrices of a
// 0 and a 90 degree rotation halfway would shrink the content to about 0.71 of its size, whereas
// mixing the angles keeps it whole. Others are mixed entry by entry.
CATransform3D lerpTransform(const CATransform3D& a, const CATransform3D& b, double t) {
    if (CATransform3DIsAffine(a) && CATransform3DIsAffine(b)) {
        CATransformComponents ca = CATransform3DDecompose(a), cb = CATransform3DDecompose(b);
        CATransformComponents c;
        c.scaleX = lerp(ca.scaleX, cb.scaleX, t);
        c.scaleY = lerp(ca.scaleY, cb.scaleY, t);
        c.scaleZ = lerp(ca.scaleZ, cb.scaleZ, t);
        c.rotationZ = lerp(ca.rotationZ, cb.rotationZ, t);
        c.translationX = lerp(ca.translationX, cb.translationX, t);
        c.translationY = lerp(ca.translationY, cb.translationY, t);
        c.translationZ = lerp(ca.translationZ, cb.translationZ, t);
        return CATransform3DCompose(c);
    }
    // Walks the matrix as sixteen CGFloats starting at m11, so it depends on the fields of
    // CATransform3D lying side by side in that order.
    CGFloat* pa = const_cast<CGFloat*>(&a.m11);
    CGFloat* pb = const_cast<CGFloat*>(&b.m11);
    CATransform3D r;
    CGFloat* pr = &r.m11;
    for (int i = 0; i < 16; ++i) pr[i] = lerp(pa[i], pb[i], t);
    return r;
}

bool isNumber(NSObject* o) { return dynamic_cast<NSNumber*>(o) != nullptr; }

} // namespace

// Tries one kind of value after another and needs both sides to be of the same kind. Pairs that
// can't be blended, or with a side missing, switch from a to b at t = 0.5. t isn't limited for
// geometry and numbers, which lets springs overshoot.
Strong<NSObject> CAInterpolateValues(NSObject* a, NSObject* b, double t) {
    if (!a || !b) return t < 0.5 ? Strong<NSObject>(a) : Strong<NSObject>(b);
    // Left unset on purpose: the && chain reads them only after both getters have reported
    // success. The pairs below follow the same pattern.
    double da, db;
    if (isNumber(a) && isNumber(b) && CAValueGetDouble(a, &da) && CAValueGetDouble(b, &db)) return CANumber(lerp(da, db, t));
    CGPoint pa, pb;
    if (CAValueGetPoint(a, &pa) && CAValueGetPoint(b, &pb)) return CAValueWithPoint({lerp(pa.x, pb.x, t), lerp(pa.y, pb.y, t)});
    CGSize sa, sb;
    if (CAValueGetSize(a, &sa) && CAValueGetSize(b, &sb))
        return CAValueWithSize({lerp(sa.width, sb.width, t), lerp(sa.height, sb.height, t)});
    CGRect ra, rb;
    if (CAValueGetRect(a, &ra) && CAValueGetRect(b, &rb))
        return CAValueWithRect({{lerp(ra.origin.x, rb.origin.x, t), lerp(ra.origin.y, rb.origin.y, t)},
                                {lerp(ra.size.width, rb.size.width, t), lerp(ra.size.height, rb.size.height, t)}});
    CATransform3D ta, tb;
    if (CAValueGetTransform(a, &ta) && CAValueGetTransform(b, &tb)) return CAValueWithTransform(lerpTransform(ta, tb, t));
    auto* arrA = dynamic_cast<NSArray*>(a);
    auto* arrB = dynamic_cast<NSArray*>(b);
    // Arrays of equal length are blended item by item through recursion, so nested arrays work
    // too. Arrays of different length have no matching items and reach the switch at the end.
    if (arrA && arrB && arrA->count() == arrB->count()) {
        NSArray::Storage items;
        for (NSUInteger i = 0; i < arrA->count(); ++i) {
            Strong<NSObject> v = CAInterpolateValues(arrA->objectAtIndex(i), arrB->objectAtIndex(i), t);
            if (!v) v = Strong<NSObject>(t < 0.5 ? arrA->objectAtIndex(i) : arrB->objectAtIndex(i));
            items.push_back(v);
        }
        return NSArray::arrayWithVector(std::move(items));
    }
    CGColorRef ca = CGColorFromObject(a), cb = CGColorFromObject(b);
    if (ca && cb) {
        // Colours are held to the range between both ends, so an overshooting spring doesn't push
        // components beyond them.
        double c = std::clamp(t, 0.0, 1.0);
        return CGColorObjectMake(CGColorCreateGenericRGB(lerp(ca->red(), cb->red(), c), lerp(ca->green(), cb->green(), c),
                                                         lerp(ca->blue(), cb->blue(), c), lerp(ca->alpha(), cb->alpha(), c)));
    }
    return Strong<NSObject>(t < 0.5 ? a : b);
}

// Used for byValue. Null tells the caller that the two kinds don't add up;
// CABasicAnimation::valueAt then makes do with the end it has. Transforms are added by
// concatenation, a first and then b.
Strong<NSObject> CAAddValues(NSObject* a, NSObject* b) {
    double da, db;
    if (CAValueGetDouble(a, &da) && CAValueGetDouble(b, &db)) return CANumber(da + db);
    CGPoint pa, pb;
    if (CAValueGetPoint(a, &pa) && CAValueGetPoint(b, &pb)) return CAValueWithPoint({pa.x + pb.x, pa.y + pb.y});
    CGSize sa, sb;
    if (CAValueGetSize(a, &sa) && CAValueGetSize(b, &sb)) return CAValueWithSize({sa.width + sb.width, sa.height + sb.height});
    CGRect ra, rb;
    if (CAValueGetRect(a, &ra) && CAValueGetRect(b, &rb))
        return CAValueWithRect({{ra.origin.x + rb.origin.x, ra.origin.y + rb.origin.y},
                                {ra.size.width + rb.size.width, ra.size.height + rb.size.height}});
    CATransform3D ta, tb;
    if (CAValueGetTransform(a, &ta) && CAValueGetTransform(b, &tb)) return CAValueWithTransform(CATransform3DConcat(ta, tb));
    return nullptr;
}

Strong<NSObject> CASubtractValues(NSObject* a, NSObject* b) {
    double da, db;
    if (CAValueGetDouble(a, &da) && CAValueGetDouble(b, &db)) return CANumber(da - db);
    CGPoint pa, pb;
    if (CAValueGetPoint(a, &pa) && CAValueGetPoint(b, &pb)) return CAValueWithPoint({pa.x - pb.x, pa.y - pb.y});
    CGSize sa, sb;
    if (CAValueGetSize(a, &sa) && CAValueGetSize(b, &sb)) return CAValueWithSize({sa.width - sb.width, sa.height - sb.height});
    CGRect ra, rb;
    if (CAValueGetRect(a, &ra) && CAValueGetRect(b, &rb))
        return CAValueWithRect({{ra.origin.x - rb.origin.x, ra.origin.y - rb.origin.y},
                                {ra.size.width - rb.size.width, ra.size.height - rb.size.height}});
    CATransform3D ta, tb;
    if (CAValueGetTransform(a, &ta) && CAValueGetTransform(b, &tb))
        return CAValueWithTransform(CATransform3DConcat(ta, CATransform3DInvert(tb)));
    return nullptr;
}
