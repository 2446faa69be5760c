#pragma once
// UISwitch: an on/off control of fixed size 51 × 31 (initWithFrame: keeps
// only the origin), drawn as a rounded track in onTintColor (default
// systemGreenColor) when on and systemGray5Color when off, with a 27-point
// thumb in thumbTintColor (white) at x 2 (off) or 22 (on).
//
// A tap (a touch that ends inside) toggles it, then sends the ValueChanged
// actions, then TouchUpInside. setOn: in code sends no actions.
//
// Sent through the runtime: isOn, setOn:, setOn:animated:, drawRect:,
// sizeThatFits:, intrinsicContentSize.

#include "platform/uikit/UIControl.h"
#include "platform/uikit/UIImage.h"

class UISwitch : public UIControl {
    OBJC_CLASS(UISwitch)
public:
    UISwitch() = default;
    static constexpr CGSize kSize{51, 31};

    bool isOn() const { return objc::send<bool>(this, SEL_("isOn")); }
    void setOn(bool on) { objc::send<void>(this, SEL_("setOn:"), on); }
    void setOn(bool on, bool animated) { objc::send<void>(this, SEL_("setOn:animated:"), on, animated); }
    UIColor* onTintColor() const { return m_onTintColor.get(); }
    void setOnTintColor(Arg<UIColor> c) { m_onTintColor = c; setNeedsDisplay(); }
    UIColor* thumbTintColor() const { return m_thumbTintColor.get(); }
    void setThumbTintColor(UIColor* c) { m_thumbTintColor = c; setNeedsDisplay(); }
    UIImage* onImage() const { return m_onImage.get(); }
    void setOnImage(UIImage* i) { m_onImage = i; }
    UIImage* offImage() const { return m_offImage.get(); }
    void setOffImage(UIImage* i) { m_offImage = i; }
    /// The thumb's frame for the current state.
    CGRect thumbFrame() const;

    void touchUpInside(NSObject* event) override;

private:
    friend struct UISwitchImpl;

    bool m_on = false;
    Strong<UIColor> m_onTintColor;
    Strong<UIColor> m_thumbTintColor;
    Strong<UIImage> m_onImage;
    Strong<UIImage> m_offImage;
};
