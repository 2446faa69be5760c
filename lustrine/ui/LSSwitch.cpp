/*
 * Implements a switch and a slider whose subviews only display, while the control itself takes the
 * touches. The switch keeps its state in m_on, and drawState turns it into a track colour and a
 * knob position. The slider keeps a value and its range; layoutSubviews turns them into frames
 * through fraction, and a touch goes the opposite way through fractionForTouch. Changes made by
 * the user reach onValueChanged, while those made through the setters do not.
 */
#include "lustrine/ui/LSSwitch.h"

#include "lustrine/core/LSHelpers.h"
#include "lustrine/ui/LSSettingsStyle.h"
#include "platform/uikit/UIViewAnimation.h"

#include <algorithm>

struct LSSwitchImpl {
    static void LSSwitch_setupClass(Class cls);
    static void LSSlider_setupClass(Class cls);

// Interaction is off so that hit testing finds the control and not one of its parts, which would
// swallow the touch.
static Strong<UIView> plainView(const CGRect& frame, CGFloat radius) {
    Strong<UIView> view = UIView::make(frame);
    view->layer()->setCornerRadius(radius);
    view->setUserInteractionEnabled(false);
    return view;
}

// --- switch

static Strong<UIView> Switch_initWithFrame(LSSwitch* self, SEL, CGRect) {
    // The caller's frame is ignored and the fixed size passed on, because the track and knob below
    // have fixed coordinates.
    Strong<UIView> view = objc::sendSuper<Strong<UIView>>(self, LSSwitch::class_(), SEL_("initWithFrame:"),
                                                          CGRectMake(0, 0, LSSwitch::kSize.width, LSSwitch::kSize.height));
    if (!view) return view;
    self->m_track = plainView(CGRectMake(0, 0, 44, 26), 13);
    self->addSubview(self->m_track.get());
    // The knob leaves an even margin: 3 + 20 + 3 fills the height of 26.
    self->m_knob = plainView(CGRectMake(3, 3, 20, 20), 10);
    self->m_knob->setBackgroundColor(UIColor::whiteColor());
    CALayer* knob = self->m_knob->layer();
    knob->setShadowColor(CGColorCreateSRGB(0, 0, 0, 1));
    knob->setShadowOffset(CGSizeMake(0, 1));
    knob->setShadowRadius(4);
    knob->setShadowOpacity(0.1f);
    self->addSubview(self->m_knob.get());
    self->addTarget(self, SEL_("lsSwitchTapped"), UIControlEventTouchUpInside);
    // Must come after both views are made, since drawState uses them without a null check.
    self->drawState();
    return view;
}

static void Switch_tapped(LSSwitch* self, SEL) {
    self->m_on = !self->m_on;
    // The strong reference keeps the switch alive for the animation block. The state is flipped
    // first because the block draws from m_on, and the callback comes last, when the new look is
    // already set.
    Strong<LSSwitch> keep(self);
    UIViewAnimation::animateWithDuration(0.3, 0, 0.75, 0.5, 0, [keep] { keep->drawState(); }, nullptr);
    if (self->onValueChanged) self->onValueChanged(self->m_on);
}

static void Switch_setOn(LSSwitch* self, SEL, bool on) {
    self->m_on = on;
    UIViewAnimation::performWithoutAnimation([self] { self->drawState(); });
}

// --- slider

static Strong<UIView> Slider_initWithFrame(LSSlider* self, SEL, CGRect) {
    Strong<UIView> view = objc::sendSuper<Strong<UIView>>(self, LSSlider::class_(), SEL_("initWithFrame:"),
                                                          CGRectMake(0, 0, 200, 30));
    if (!view) return view;
    // The track and fill start empty because layoutSubviews gives them their frames; the thumb's
    // size is constant, but its position is set there too.
    self->m_track = plainView(CGRectZero, 2);
    self->m_track->setBackgroundColor(LSColorSubtleFill());
    self->addSubview(self->m_track.get());
    self->m_fill = plainView(CGRectZero, 2);
    self->m_fill->setBackgroundColor(LSColorFromHex(kLSAccentHex));
    self->addSubview(self->m_fill.get());
    self->m_thumb = plainView(CGRectMake(0, 0, LSSlider::kThumb, LSSlider::kThumb), LSSlider::kThumb / 2);
    self->m_thumb->setBackgroundColor(UIColor::whiteColor());
    CALayer* thumb = self->m_thumb->layer();
    thumb->setShadowColor(CGColorCreateSRGB(0, 0, 0, 1));
    thumb->setShadowOffset(CGSizeMake(0, 2));
    thumb->setShadowRadius(8);
    thumb->setShadowOpacity(0.28f);
    self->addSubview(self->m_thumb.get());
    return view;
}

static void Slider_layoutSubviews(LSSlider* self, SEL cmd) {
    objc::sendSuper<void>(self, LSSlider::class_(), cmd);
    const CGRect b = self->bounds();
    const CGFloat w = b.size.width, h = b.size.height;
    constexpr CGFloat inset = LSSlider::kInset;
    self->m_track->setFrame(CGRectMake(inset, (h - 4) / 2, w - 2 * inset, 4));
    // At the maximum the thumb's left edge stands at the track's end.
    const CGFloat thumbX = inset + CGFloat(self->fraction()) * (w - 2 * inset);
    self->m_thumb->setFrame(CGRectMake(thumbX, (h - LSSlider::kThumb) / 2, LSSlider::kThumb, LSSlider::kThumb));
    // The fill starts at the inset, so a width of thumbX ends it 10 points past the thumb's left
    // edge, under its centre. For a width of 200 and a fraction of 0.5, thumbX is 10 + 0.5 × 180 =
    // 100, the fill runs from 10 to 110, and the thumb is centred on 110.
    self->m_fill->setFrame(CGRectMake(inset, (h - 4) / 2, thumbX, 4));
}

static bool Slider_track(LSSlider* self, SEL, NSObject* touch, NSObject*) {
    // Serves both the start of a touch and each move, so a tap on the track makes the thumb jump
    // there. With a width of 200 and a range of 2 to 6, a touch at x = 55 gives (55 - 10) / 180 =
    // 0.25 and a value of 3.
    const double f = LSSlider::fractionForTouch(LSTouchLocation(touch, self).x, self->bounds().size.width);
    self->m_value = self->m_minimumValue + f * (self->m_maximumValue - self->m_minimumValue);
    self->setNeedsLayout();
    // Forces the layout now, so the thumb has moved before the callback runs. The callback is made
    // for every touch event, even when the value has not changed.
    self->layoutIfNeeded();
    if (self->onValueChanged) self->onValueChanged(self->m_value);
    // True asks UIControl to go on tracking; false would end the drag.
    return true;
}

};


OBJC_CLASS_IMPL_WITH(LSSwitch, UIControl, LSSwitchImpl) {
    objc::class_addMethod(cls, SEL_("initWithFrame:"), &Switch_initWithFrame);
    objc::class_addMethod(cls, SEL_("setOn:"), &Switch_setOn);
    objc::class_addMethod(cls, SEL_("isOn"), +[](LSSwitch* self, SEL) { return self->m_on; });
    objc::class_addMethod(cls, SEL_("lsSwitchTapped"), &Switch_tapped);
    objc::class_addMethod(cls, SEL_("intrinsicContentSize"), +[](LSSwitch*, SEL) { return LSSwitch::kSize; });
    objc::class_addIvar(cls, "_on", &LSSwitch::m_on);
    objc::class_addIvar(cls, "_track", &LSSwitch::m_track);
    objc::class_addIvar(cls, "_knob", &LSSwitch::m_knob);
}

void LSSwitch::drawState() {
    if (m_on) {
        m_track->setBackgroundColor(LSColorFromHex(kLSAccentHex)->colorWithAlphaComponent(0.8));
    } else {
        m_track->setBackgroundColor(LSColorFromHex("F0F1F5"));
    }
    // When on, the knob stands at 44 - 20 - 3 = 21, the same margin as on the other side. As its
    // frame is set here, the knob slides when the call is made inside an animation block.
    m_knob->setFrame(CGRectMake(m_on ? 21 : 3, 3, 20, 20));
}

OBJC_CLASS_IMPL_WITH(LSSlider, UIControl, LSSwitchImpl) {
    objc::class_addMethod(cls, SEL_("initWithFrame:"), &Slider_initWithFrame);
    objc::class_addMethod(cls, SEL_("layoutSubviews"), &Slider_layoutSubviews);
    objc::class_addMethod(cls, SEL_("beginTrackingWithTouch:withEvent:"), &Slider_track);
    objc::class_addMethod(cls, SEL_("continueTrackingWithTouch:withEvent:"), &Slider_track);
    // The slider has no natural width, so under Auto Layout its width must come from constraints.
    objc::class_addMethod(cls, SEL_("intrinsicContentSize"),
                          +[](LSSlider*, SEL) { return CGSizeMake(UIViewNoIntrinsicMetric, 30); });
    objc::class_addMethod(cls, SEL_("value"), +[](LSSlider* self, SEL) { return self->m_value; });
    objc::class_addMethod(cls, SEL_("setValue:"), +[](LSSlider* self, SEL, double v) { self->setValue(v); });
    objc::class_addIvar(cls, "_value", &LSSlider::m_value);
    objc::class_addIvar(cls, "_minimumValue", &LSSlider::m_minimumValue);
    objc::class_addIvar(cls, "_maximumValue", &LSSlider::m_maximumValue);
}

double LSSlider::fraction() const {
    // Written as a negation so that NaN limits are caught along with an empty or reversed range,
    // before the division. The setters store a value unclamped, so the clamp keeps the thumb on
    // its track: 5 in a range of 0 to 4 gives 1.
    if (!(m_maximumValue > m_minimumValue)) return 0;
    return std::clamp((m_value - m_minimumValue) / (m_maximumValue - m_minimumValue), 0.0, 1.0);
}

double LSSlider::fractionForTouch(CGFloat x, CGFloat width) {
    // A slider of 20 points or less has no track to divide by.
    const CGFloat span = width - 2 * kInset;
    if (!(span > 0)) return 0;
    // Inverse of the thumb position in layoutSubviews, with the same inset and span, so the two
    // must change together. At a width of 200, x = 100 gives 0.5, which puts the thumb's left edge
    // back at 100.
    return std::clamp(double((x - kInset) / span), 0.0, 1.0);
}
