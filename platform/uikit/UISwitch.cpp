/*
 * Registers the runtime methods of a fixed-size on/off control and draws it with two colours and
 * two rounded shapes. State changes from code and from taps both go through the setOn:animated:
 * message, so a host override of that selector sees them all. The function behind it writes m_on
 * and asks for a redraw, and drawing then reads m_on through thumbFrame(). A tap adds one step to
 * this path: it sends the control's actions once the new state is stored.
 */
#include "platform/uikit/UISwitch.h"

#include "platform/uikit/UIGraphics.h"

struct UISwitchImpl {
    static void UISwitch_setupClass(Class cls);

static constexpr CGFloat kThumb = 27;
static constexpr CGFloat kInset = 2;

static Strong<UIView> Switch_initWithFrame(UISwitch* self, SEL, CGRect frame) {
    // The caller's size is replaced before the superclass sees the frame, so the view starts at 51
    // × 31.
    frame.size = UISwitch::kSize;
    Strong<UIView> v = objc::sendSuper<Strong<UIView>>(self, UISwitch::class_(), SEL_("initWithFrame:"), frame);
    if (v) LSPrepareDrawingView(self);
    return v;
}
static bool Switch_isOn(UISwitch* self, SEL) { return self->m_on; }
static void Switch_setOn(UISwitch* self, SEL, bool on) { self->setOn(on, false); }
static void Switch_setOnAnimated(UISwitch* self, SEL, bool on, bool) {
    // Setting the value it already has returns here and causes no redraw.
    if (self->m_on == on) return;
    self->m_on = on;
    self->setNeedsDisplay();
}
static CGSize Switch_sizeThatFits(UISwitch*, SEL, CGSize) { return UISwitch::kSize; }
static void Switch_drawRect(UISwitch* self, SEL, CGRect) {
    CGContextRef ctx = UIGraphicsGetCurrentContext();
    CGRect track{CGPointZero, UISwitch::kSize};
    UIColor* on = self->m_onTintColor ? self->m_onTintColor.get() : UIColor::systemGreenColor();
    LSFillRoundedRect(ctx, track, track.size.height / 2, self->m_on ? on : UIColor::systemGray5Color());
    UIColor* thumb = self->m_thumbTintColor ? self->m_thumbTintColor.get() : UIColor::whiteColor();
    CGRect t = self->thumbFrame();
    // A soft edge under the thumb, as the real one has a shadow.
    LSFillRoundedRect(ctx, CGRectInset(CGRectOffset(t, 0, 0.5), -0.5, -0.5), kThumb / 2, UIColor::colorWithWhite(0, 0.08));
    LSFillRoundedRect(ctx, t, kThumb / 2, thumb);
}

};

OBJC_CLASS_IMPL_WITH(UISwitch, UIControl, UISwitchImpl) {
    objc::class_addMethod(cls, SEL_("initWithFrame:"), &Switch_initWithFrame);
    objc::class_addMethod(cls, SEL_("isOn"), &Switch_isOn);
    objc::class_addMethod(cls, SEL_("setOn:"), &Switch_setOn);
    objc::class_addMethod(cls, SEL_("setOn:animated:"), &Switch_setOnAnimated);
    objc::class_addMethod(cls, SEL_("sizeThatFits:"), &Switch_sizeThatFits);
    objc::class_addMethod(cls, SEL_("intrinsicContentSize"), +[](UISwitch*, SEL) -> CGSize { return UISwitch::kSize; });
    objc::class_addMethod(cls, SEL_("drawRect:"), &Switch_drawRect);
    objc::class_addIvar(cls, "_on", &UISwitch::m_on);
}

CGRect UISwitch::thumbFrame() const {
    // With an inset of 2 and a thumb of 27, 2 + 27 + 2 fills the height of 31, so the gap is equal
    // above, below and at the near end.
    CGFloat x = m_on ? kSize.width - UISwitchImpl::kInset - UISwitchImpl::kThumb : UISwitchImpl::kInset;
    return CGRectMake(x, UISwitchImpl::kInset, UISwitchImpl::kThumb, UISwitchImpl::kThumb);
}

void UISwitch::touchUpInside(NSObject* event) {
    // An action handler may drop the last outside reference; this one keeps the switch alive
    // through the superclass call.
    Strong<UISwitch> keep(this);
    setOn(!isOn(), true);
    sendActionsForEvents(UIControlEventValueChanged, event);
    UIControl::touchUpInside(event);
}
