/*
 * Implements a slider that keeps a value within a range, draws it as a thumb on a two-coloured
 * track and changes it as a finger moves. Touches pass through trackTo, which turns the finger's x
 * into a value with valueForX, stores it and either reports the change at once or leaves it for
 * the end of the touch. Drawing goes the other way, from the stored value to a thumb rectangle.
 * Those two conversions must stay inverses of each other, or the thumb would drift from under the
 * finger.
 */
#include "platform/uikit/UISlider.h"

#include "platform/uikit/UIGraphics.h"

#include <algorithm>
#include <cmath>

struct UISliderImpl {
    static void UISlider_setupClass(Class cls);

static constexpr CGFloat kTrackHeight = 4;
static constexpr CGFloat kThumbSide = 28;
// The 28-point thumb in 31 points leaves 1.5 above and below, enough for the half-point ring drawn
// around it.
static constexpr CGFloat kHeight = 31;

static Strong<UIView> Slider_initWithFrame(UISlider* self, SEL, CGRect frame) {
    Strong<UIView> v = objc::sendSuper<Strong<UIView>>(self, UISlider::class_(), SEL_("initWithFrame:"), frame);
    if (v) LSPrepareDrawingView(self);
    return v;
}
static float Slider_value(UISlider* self, SEL) { return self->m_value; }
static void Slider_setValue(UISlider* self, SEL, float v) {
    // Clamping comes before the comparison, so pushing past an end the slider already rests at
    // causes no redraw. Since the range in force at the time applies, set the range first: with a
    // range of 0 to 1, setting 50 stores 1, and raising the maximum later does not bring 50 back.
    float c = self->clamped(v);
    if (c == self->m_value) return;
    self->m_value = c;
    self->setNeedsDisplay();
}
// The animated flag is ignored and the value changes at once.
static void Slider_setValueAnimated(UISlider* self, SEL, float v, bool) { self->setValue(v); }
static float Slider_minimumValue(UISlider* self, SEL) { return self->m_minimumValue; }
static void Slider_setMinimumValue(UISlider* self, SEL, float v) {
    self->m_minimumValue = v;
    // The other limit is pushed along so that the minimum never exceeds the maximum, and only then
    // is the value clamped. In a range of 0 to 1, a minimum of 5 gives 5 to 5 and a value of 5.
    if (self->m_maximumValue < v) self->m_maximumValue = v;
    self->m_value = self->clamped(self->m_value);
    self->setNeedsDisplay();
}
static float Slider_maximumValue(UISlider* self, SEL) { return self->m_maximumValue; }
static void Slider_setMaximumValue(UISlider* self, SEL, float v) {
    self->m_maximumValue = v;
    if (self->m_minimumValue > v) self->m_minimumValue = v;
    self->m_value = self->clamped(self->m_value);
    self->setNeedsDisplay();
}
static void Slider_setThumbImage(UISlider* self, SEL, UIImage* image, UIControlState state) {
    self->m_thumbImages[state] = image;
    self->setNeedsDisplay();
}
static UIImage* Slider_thumbImageForState(UISlider* self, SEL, UIControlState state) {
    auto it = self->m_thumbImages.find(state);
    // A null image stored for a state counts as none, so the lookup falls back to the normal
    // image, which may itself be null.
    if (it != self->m_thumbImages.end() && it->second) return it->second.get();
    it = self->m_thumbImages.find(UIControlStateNormal);
    return it != self->m_thumbImages.end() ? it->second.get() : nullptr;
}
static CGRect Slider_trackRectForBounds(UISlider*, SEL, CGRect b) {
    return CGRectMake(b.origin.x, CGRectGetMidY(b) - kTrackHeight / 2, b.size.width, kTrackHeight);
}
static CGRect Slider_thumbRect(UISlider* self, SEL, CGRect b, CGRect track, float value) {
    CGSize t = self->thumbSize();
    float range = self->m_maximumValue - self->m_minimumValue;
    // The thumb's left edge travels the track width less the thumb width, so the thumb stays
    // within the track. On a 200-point track from 0 with a 28-point thumb, 0.5 gives x = 172 * 0.5
    // = 86 and a centre of 100. An empty range puts the thumb at the left. valueForX repeats this
    // arithmetic in reverse, so change both together.
    double f = range > 0 ? (value - self->m_minimumValue) / range : 0;
    f = std::clamp(f, 0.0, 1.0);
    CGFloat x = track.origin.x + (track.size.width - t.width) * f;
    return CGRectMake(x, CGRectGetMidY(b) - t.height / 2, t.width, t.height);
}

static void trackTo(UISlider* self, NSObject* touch) {
    float v = self->valueForX(LSTouchLocation(touch, self).x);
    float before = self->m_value;
    self->setValue(v);
    // Compares stored values, so finger movement that leaves the value alone, such as dragging
    // beyond an end, sends nothing.
    if (self->m_value == before) return;
    if (self->m_continuous) self->sendActionsForEvents(UIControlEventValueChanged, nullptr);
    else self->m_changedWhileTracking = true;
}
static bool Slider_beginTracking(UISlider* self, SEL, NSObject* touch, NSObject*) {
    // Clears any mark left by an earlier touch that did not reach Slider_endTracking. The call
    // below already moves the thumb to the finger, so a tap on the track changes the value without
    // a drag.
    self->m_changedWhileTracking = false;
    trackTo(self, touch);
    return true;
}
static bool Slider_continueTracking(UISlider* self, SEL, NSObject* touch, NSObject*) {
    trackTo(self, touch);
    return true;
}
static void Slider_endTracking(UISlider* self, SEL, NSObject*, NSObject*) {
    if (self->m_changedWhileTracking) self->sendActionsForEvents(UIControlEventValueChanged, nullptr);
    self->m_changedWhileTracking = false;
}

static CGSize Slider_sizeThatFits(UISlider* self, SEL, CGSize) { return {self->bounds().size.width, kHeight}; }
// Only the height is intrinsic; the width is left to layout, and sizeThatFits: likewise keeps the
// current width.
static CGSize Slider_intrinsicContentSize(UISlider*, SEL) { return {UIViewNoIntrinsicMetric, kHeight}; }

static void Slider_drawRect(UISlider* self, SEL, CGRect) {
    CGContextRef ctx = UIGraphicsGetCurrentContext();
    CGRect b = self->bounds();
    CGRect track = self->trackRectForBounds(b);
    CGRect thumb = self->thumbRectForBounds(b, track, self->m_value);
    CGFloat split = CGRectGetMidX(thumb);
    UIColor* lo = self->m_minimumTrackTint ? self->m_minimumTrackTint.get() : self->tintColor();
    UIColor* hi = self->m_maximumTrackTint ? self->m_maximumTrackTint.get() : UIColor::systemFillColor();
    // Painted back to front: the whole track in the maximum colour, the part up to the thumb's
    // centre over it, then the thumb, which covers the join.
    LSFillRoundedRect(ctx, track, kTrackHeight / 2, hi);
    LSFillRoundedRect(ctx, CGRectMake(track.origin.x, track.origin.y, split - track.origin.x, track.size.height), kTrackHeight / 2, lo);
    if (UIImage* img = self->currentThumbImage()) {
        img->drawInRect(thumb);
        // A thumb image replaces the drawn thumb entirely, so the ring and the thumb tint are not
        // used with it.
        return;
    }
    // The faint ring is the same shape grown by half a point on each side, 29 points for a
    // 28-point thumb, and must be painted first so that only its rim shows.
    LSFillRoundedRect(ctx, CGRectInset(thumb, -0.5, -0.5), thumb.size.width / 2, UIColor::colorWithWhite(0, 0.12));
    LSFillRoundedRect(ctx, thumb, thumb.size.width / 2, self->m_thumbTint ? self->m_thumbTint.get() : UIColor::whiteColor());
}

};

OBJC_CLASS_IMPL_WITH(UISlider, UIControl, UISliderImpl) {
    objc::class_addMethod(cls, SEL_("initWithFrame:"), &Slider_initWithFrame);
    objc::class_addMethod(cls, SEL_("value"), &Slider_value);
    objc::class_addMethod(cls, SEL_("setValue:"), &Slider_setValue);
    objc::class_addMethod(cls, SEL_("setValue:animated:"), &Slider_setValueAnimated);
    objc::class_addMethod(cls, SEL_("minimumValue"), &Slider_minimumValue);
    objc::class_addMethod(cls, SEL_("setMinimumValue:"), &Slider_setMinimumValue);
    objc::class_addMethod(cls, SEL_("maximumValue"), &Slider_maximumValue);
    objc::class_addMethod(cls, SEL_("setMaximumValue:"), &Slider_setMaximumValue);
    objc::class_addMethod(cls, SEL_("setThumbImage:forState:"), &Slider_setThumbImage);
    objc::class_addMethod(cls, SEL_("thumbImageForState:"), &Slider_thumbImageForState);
    objc::class_addMethod(cls, SEL_("trackRectForBounds:"), &Slider_trackRectForBounds);
    objc::class_addMethod(cls, SEL_("thumbRectForBounds:trackRect:value:"), &Slider_thumbRect);
    objc::class_addMethod(cls, SEL_("beginTrackingWithTouch:withEvent:"), &Slider_beginTracking);
    objc::class_addMethod(cls, SEL_("continueTrackingWithTouch:withEvent:"), &Slider_continueTracking);
    objc::class_addMethod(cls, SEL_("endTrackingWithTouch:withEvent:"), &Slider_endTracking);
    objc::class_addMethod(cls, SEL_("sizeThatFits:"), &Slider_sizeThatFits);
    objc::class_addMethod(cls, SEL_("intrinsicContentSize"), &Slider_intrinsicContentSize);
    objc::class_addMethod(cls, SEL_("drawRect:"), &Slider_drawRect);
    objc::class_addIvar(cls, "_value", &UISlider::m_value);
}

float UISlider::clamped(float v) const {
    // NaN compares false with everything, so std::clamp would return it unchanged and it would
    // spread into the thumb's position.
    if (std::isnan(v)) return m_minimumValue;
    // std::clamp requires its lower limit not to exceed its upper one; the inner maximum
    // guarantees that.
    return std::clamp(v, m_minimumValue, std::max(m_minimumValue, m_maximumValue));
}

CGSize UISlider::thumbSize() const {
    // The size follows the image in use, so a highlighted image of another width also changes how
    // far the thumb can travel.
    if (UIImage* img = thumbImageForState(m_highlighted ? UIControlStateHighlighted : UIControlStateNormal)) return img->size();
    return {UISliderImpl::kThumbSide, UISliderImpl::kThumbSide};
}

float UISlider::valueForX(CGFloat x) const {
    CGRect track = trackRectForBounds(bounds());
    CGFloat tw = thumbSize().width;
    CGFloat span = track.size.width - tw;
    // Half the thumb width is subtracted so that the finger stands for the thumb's centre: on a
    // 200-point track with a 28-point thumb, x = 100 gives (100 - 14) / 172 = 0.5. A track no
    // wider than the thumb yields the minimum.
    double f = span > 0 ? (x - track.origin.x - tw / 2) / span : 0;
    f = std::clamp(f, 0.0, 1.0);
    return clamped(static_cast<float>(m_minimumValue + f * (m_maximumValue - m_minimumValue)));
}

CGFloat UISlider::xForValue(float v) const {
    CGRect b = bounds();
    return CGRectGetMidX(thumbRectForBounds(b, trackRectForBounds(b), clamped(v)));
}

void UISlider::simulateDrag(float target, int steps) {
    // At least one step is needed, both to avoid dividing by zero and to get a point at the
    // target.
    steps = std::max(1, steps);
    CGFloat y = CGRectGetMidY(bounds());
    CGFloat from = xForValue(m_value);
    CGFloat to = xForValue(target);
    // Past the ends the finger keeps going, so the extremes are reached exactly.
    if (target <= m_minimumValue) to -= 10;
    if (target >= m_maximumValue) to += 10;
    std::vector<CGPoint> points{{from, y}};
    // The path starts at the thumb's present centre and moves in equal steps: from 14 to 114 in 4
    // steps it visits 39, 64, 89 and 114.
    for (int i = 1; i <= steps; ++i) points.push_back({from + (to - from) * i / steps, y});
    simulateTouchPath(points);
}
