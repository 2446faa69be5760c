#pragma once
// Two round controls of the settings screens. LSGlowButton is a soft, raised
// round button (a light and a dark shadow, a highlight arc, an optional
// coloured glow) on which a screen places an icon. LSPowerToggle is a round
// on/off toggle: a power symbol inside a glass card that turns green when on.
// Both report through callbacks, not target and action.

#include "lustrine/ui/LSGlassCard.h"
#include "platform/quartzcore/CAGradientLayer.h"
#include "platform/uikit/UIControl.h"
#include "platform/uikit/UIImageView.h"

#include <functional>

class LSGlowButton : public UIControl {
    OBJC_CLASS(LSGlowButton)
public:
    LSGlowButton() = default;

    /// A button of frame (0, 0, d, d) ("initWithSize:").
    static Strong<LSGlowButton> makeWithSize(double diameter);

    /// 1 blue, 2 amber, 3 green; any other code removes the glow.
    void setGlowColor(NSInteger code) { objc::send<void>(this, SEL_("setGlowColor:"), code); }
    NSInteger glowColor() const { return m_glowColor; }
    /// The inner round view that holds the caller's icon.
    UIView* contentView() const { return m_contentView.get(); }
    CALayer* shadowLight() const { return m_shadowLight.get(); }
    CALayer* shadowDark() const { return m_shadowDark.get(); }
    CAGradientLayer* highlightArc() const { return m_highlightArc.get(); }
    CAGradientLayer* glowLayer() const { return m_glowLayer.get(); }
    double size() const { return m_size; }

private:
    friend struct LSGlowButtonImpl;

    Strong<UIView> m_contentView;
    NSInteger m_glowColor = 0;
    Strong<CALayer> m_shadowLight, m_shadowDark;
    Strong<CAGradientLayer> m_highlightArc, m_glowLayer;
    double m_size = 0;
};

class LSPowerToggle : public UIControl {
    OBJC_CLASS(LSPowerToggle)
public:
    LSPowerToggle() = default;

    /// A toggle of frame (0, 0, d, d) ("initWithSize:").
    static Strong<LSPowerToggle> makeWithSize(double diameter);

    bool isOn() const { return m_on; }
    /// Stores the state and draws it at once, without calling back.
    void setOn(bool on) { objc::send<void>(this, SEL_("setOn:"), on); }
    /// Called with the new state after a tap.
    std::function<void(BOOL)> onValueChanged;

    LSGlassCard* glassWrap() const { return m_glassWrap.get(); }
    UIImageView* iconView() const { return m_iconView.get(); }
    double sz() const { return m_sz; }

    /// Draws the on or off state (inside an animation block when animated).
    void drawState();

private:
    friend struct LSGlowButtonImpl;

    bool m_on = false;
    Strong<LSGlassCard> m_glassWrap;
    Strong<UIImageView> m_iconView;
    double m_sz = 0;
};
