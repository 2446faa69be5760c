#pragma once
// UISlider: a value between minimumValue (0) and maximumValue (1), always
// clamped to them, shown as a 4-point track (minimumTrackTintColor, default
// the tint, up to the thumb; maximumTrackTintColor, default systemFillColor,
// after it) and a 28-point thumb (thumbTintColor, white) or the thumb image
// of the current state (falling back to normal).
//
// Tracking: a touch sets the value under the finger (the thumb's centre
// runs from the track's start + half a thumb to its end − half a thumb);
// continuous sliders send ValueChanged on every change while tracking,
// others once when the touch ends; a touch that ends inside also sends
// TouchUpInside. setValue: in code sends no actions.
//
// Sent through the runtime: value, setValue:, setValue:animated:,
// minimumValue, setMinimumValue:, maximumValue, setMaximumValue:,
// setThumbImage:forState:, thumbImageForState:, trackRectForBounds:,
// thumbRectForBounds:trackRect:value:, drawRect:, sizeThatFits:,
// intrinsicContentSize, the tracking calls.

#include "platform/uikit/UIControl.h"
#include "platform/uikit/UIImage.h"

#include <map>

class UISlider : public UIControl {
    OBJC_CLASS(UISlider)
public:
    UISlider() = default;

    float value() const { return objc::send<float>(this, SEL_("value")); }
    void setValue(float v) { objc::send<void>(this, SEL_("setValue:"), v); }
    void setValue(float v, bool animated) { objc::send<void>(this, SEL_("setValue:animated:"), v, animated); }
    float minimumValue() const { return objc::send<float>(this, SEL_("minimumValue")); }
    /// Also clamps the value to the new range.
    void setMinimumValue(float v) { objc::send<void>(this, SEL_("setMinimumValue:"), v); }
    float maximumValue() const { return objc::send<float>(this, SEL_("maximumValue")); }
    void setMaximumValue(float v) { objc::send<void>(this, SEL_("setMaximumValue:"), v); }
    bool isContinuous() const { return m_continuous; }
    void setContinuous(bool c) { m_continuous = c; }

    UIColor* minimumTrackTintColor() const { return m_minimumTrackTint.get(); }
    void setMinimumTrackTintColor(UIColor* c) { m_minimumTrackTint = c; setNeedsDisplay(); }
    UIColor* maximumTrackTintColor() const { return m_maximumTrackTint.get(); }
    void setMaximumTrackTintColor(UIColor* c) { m_maximumTrackTint = c; setNeedsDisplay(); }
    UIColor* thumbTintColor() const { return m_thumbTint.get(); }
    void setThumbTintColor(UIColor* c) { m_thumbTint = c; setNeedsDisplay(); }
    void setThumbImage(UIImage* image, UIControlState state) { objc::send<void>(this, SEL_("setThumbImage:forState:"), image, state); }
    UIImage* thumbImageForState(UIControlState state) const { return objc::send<UIImage*>(this, SEL_("thumbImageForState:"), state); }
    UIImage* currentThumbImage() const { return thumbImageForState(state()); }
    void setMinimumTrackImage(UIImage* image, UIControlState state) { m_minimumTrackImages[state] = image; setNeedsDisplay(); }
    void setMaximumTrackImage(UIImage* image, UIControlState state) { m_maximumTrackImages[state] = image; setNeedsDisplay(); }
    UIImage* minimumValueImage() const { return m_minimumValueImage.get(); }
    void setMinimumValueImage(UIImage* i) { m_minimumValueImage = i; }
    UIImage* maximumValueImage() const { return m_maximumValueImage.get(); }
    void setMaximumValueImage(UIImage* i) { m_maximumValueImage = i; }

    CGRect trackRectForBounds(const CGRect& b) const { return objc::send<CGRect>(this, SEL_("trackRectForBounds:"), b); }
    CGRect thumbRectForBounds(const CGRect& b, const CGRect& track, float value) const {
        return objc::send<CGRect>(this, SEL_("thumbRectForBounds:trackRect:value:"), b, track, value);
    }
    /// The value a touch at x (in the view's space) selects.
    float valueForX(CGFloat x) const;
    /// Where the thumb's centre is for a value.
    CGFloat xForValue(float v) const;

    // --- test calls
    /// A finger on the thumb dragged to where `target` lies, in `steps` moves.
    void simulateDrag(float target, int steps = 4);

    float clamped(float v) const;
    CGSize thumbSize() const;

private:
    friend struct UISliderImpl;

    float m_value = 0;
    float m_minimumValue = 0;
    float m_maximumValue = 1;
    bool m_continuous = true;
    bool m_changedWhileTracking = false;
    Strong<UIColor> m_minimumTrackTint;
    Strong<UIColor> m_maximumTrackTint;
    Strong<UIColor> m_thumbTint;
    std::map<UIControlState, Strong<UIImage>> m_thumbImages;
    std::map<UIControlState, Strong<UIImage>> m_minimumTrackImages;
    std::map<UIControlState, Strong<UIImage>> m_maximumTrackImages;
    Strong<UIImage> m_minimumValueImage;
    Strong<UIImage> m_maximumValueImage;
};
