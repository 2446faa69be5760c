#pragma once
// Visual effects: blur (UIBlurEffect) and vibrancy (UIVibrancyEffect), and
// the view that shows them.
//
// UIVisualEffectView builds its subviews as UIKit does, in this order:
//   "_UIVisualEffectBackdropView"  its layer is a CABackdropLayer: the
//                                  renderer blurs what lies behind the view
//                                  with the style's radius and saturation
//   "_UIVisualEffectSubview"       the tint overlay: background in the
//                                  style's colour
//   "_UIVisualEffectContentView"   contentView, where content goes
// All three fill the bounds and take the view's corner radius (clipping
// when it is set). Without an effect, or with vibrancy, the backdrop and
// the overlay are hidden.
//
// Blur styles (value: blur radius in points, saturation, overlay colour in
// light | dark appearance as white level and alpha):
//   extraLight 0           30  1.8  0.97 0.80 | 0.97 0.80
//   light 1                30  1.8  0.97 0.60 | 0.97 0.60
//   dark 2                 20  1.8  0.11 0.73 | 0.11 0.73
//   extraDark 3            20  1.8  0.05 0.85 | 0.05 0.85
//   regular 4              30  1.8  0.97 0.60 | 0.11 0.73
//   prominent 5            30  1.8  0.92 0.82 | 0.16 0.82
//   systemUltraThinMaterial 6   10  1.6  0.97 0.25 | 0.12 0.35
//   systemThinMaterial 7        15  1.8  0.97 0.45 | 0.12 0.55
//   systemMaterial 8            20  1.9  0.97 0.65 | 0.12 0.70
//   systemThickMaterial 9       25  2.0  0.97 0.85 | 0.12 0.85
//   systemChromeMaterial 10     20  1.8  0.96 0.75 | 0.14 0.80
//   11 … 15: the same materials always in their light look,
//   16 … 20: always in their dark look.
// Unknown styles behave as systemMaterial. The overlay colour of the
// appearance-dependent styles is a dynamic colour, so it follows trait changes.
//
// Sent through the runtime: +effectWithStyle: (UIBlurEffect),
// +effectForBlurEffect: (UIVibrancyEffect), initWithEffect:, effect,
// setEffect:, contentView, layoutSubviews.

#include "platform/quartzcore/CABackdropLayer.h"
#include "platform/uikit/UIView.h"

enum UIBlurEffectStyle : NSInteger {
    UIBlurEffectStyleExtraLight = 0,
    UIBlurEffectStyleLight = 1,
    UIBlurEffectStyleDark = 2,
    UIBlurEffectStyleExtraDark = 3,
    UIBlurEffectStyleRegular = 4,
    UIBlurEffectStyleProminent = 5,
    UIBlurEffectStyleSystemUltraThinMaterial = 6,
    UIBlurEffectStyleSystemThinMaterial = 7,
    UIBlurEffectStyleSystemMaterial = 8,
    UIBlurEffectStyleSystemThickMaterial = 9,
    UIBlurEffectStyleSystemChromeMaterial = 10,
    UIBlurEffectStyleSystemUltraThinMaterialLight = 11,
    UIBlurEffectStyleSystemThinMaterialLight = 12,
    UIBlurEffectStyleSystemMaterialLight = 13,
    UIBlurEffectStyleSystemThickMaterialLight = 14,
    UIBlurEffectStyleSystemChromeMaterialLight = 15,
    UIBlurEffectStyleSystemUltraThinMaterialDark = 16,
    UIBlurEffectStyleSystemThinMaterialDark = 17,
    UIBlurEffectStyleSystemMaterialDark = 18,
    UIBlurEffectStyleSystemThickMaterialDark = 19,
    UIBlurEffectStyleSystemChromeMaterialDark = 20,
};

enum UIVibrancyEffectStyle : NSInteger {
    UIVibrancyEffectStyleLabel = 0,
    UIVibrancyEffectStyleSecondaryLabel = 1,
    UIVibrancyEffectStyleTertiaryLabel = 2,
    UIVibrancyEffectStyleQuaternaryLabel = 3,
    UIVibrancyEffectStyleFill = 4,
    UIVibrancyEffectStyleSecondaryFill = 5,
    UIVibrancyEffectStyleTertiaryFill = 6,
    UIVibrancyEffectStyleSeparator = 7,
};

/// What one blur style looks like.
struct LSBlurStyleParameters {
    CGFloat blurRadius = 20;
    CGFloat saturation = 1.8;
    CGFloat lightWhite = 0.97, lightAlpha = 0.65;
    CGFloat darkWhite = 0.12, darkAlpha = 0.70;
};
LSBlurStyleParameters LSBlurStyleParametersFor(UIBlurEffectStyle style);

class UIVisualEffect : public NSObject {
    OBJC_CLASS(UIVisualEffect)
public:
    UIVisualEffect() = default;
};

class UIBlurEffect : public UIVisualEffect {
    OBJC_CLASS(UIBlurEffect)
public:
    UIBlurEffect() = default;
    /// "+effectWithStyle:".
    static Strong<UIBlurEffect> effectWithStyle(UIBlurEffectStyle style);
    UIBlurEffectStyle style() const { return m_style; }
    LSBlurStyleParameters parameters() const { return LSBlurStyleParametersFor(m_style); }
    /// The overlay colour (dynamic unless the style fixes an appearance).
    Strong<UIColor> tintColor() const;

private:
    friend struct UIVisualEffectViewImpl;

    UIBlurEffectStyle m_style = UIBlurEffectStyleSystemMaterial;
};

class UIVibrancyEffect : public UIVisualEffect {
    OBJC_CLASS(UIVibrancyEffect)
public:
    UIVibrancyEffect() = default;
    /// "+effectForBlurEffect:" (label style) and with a style.
    static Strong<UIVibrancyEffect> effectForBlurEffect(UIBlurEffect* blur);
    static Strong<UIVibrancyEffect> effectForBlurEffect(UIBlurEffect* blur, UIVibrancyEffectStyle style);
    UIBlurEffect* blurEffect() const { return m_blur.get(); }
    UIVibrancyEffectStyle style() const { return m_style; }

private:
    friend struct UIVisualEffectViewImpl;

    Strong<UIBlurEffect> m_blur;
    UIVibrancyEffectStyle m_style = UIVibrancyEffectStyleLabel;
};

/// "_UIVisualEffectBackdropView": its layer is the backdrop layer.
class LSVisualEffectBackdropView : public UIView {
    OBJC_CLASS(LSVisualEffectBackdropView)
public:
    LSVisualEffectBackdropView() = default;
    CABackdropLayer* backdropLayer() const { return objc::as<CABackdropLayer>(layer()); }
};

/// "_UIVisualEffectSubview": the tint overlay.
class LSVisualEffectSubview : public UIView {
    OBJC_CLASS(LSVisualEffectSubview)
public:
    LSVisualEffectSubview() = default;
};

/// "_UIVisualEffectContentView".
class LSVisualEffectContentView : public UIView {
    OBJC_CLASS(LSVisualEffectContentView)
public:
    LSVisualEffectContentView() = default;
};

class UIVisualEffectView : public UIView {
    OBJC_CLASS(UIVisualEffectView)
public:
    UIVisualEffectView() = default;

    /// initWithEffect: (frame zero until set).
    static Strong<UIVisualEffectView> makeWithEffect(Arg<UIVisualEffect> effect, const CGRect& frame = CGRectZero);
    Strong<UIVisualEffectView> initWithEffect(UIVisualEffect* effect) {
        return objc::send<Strong<UIVisualEffectView>>(this, SEL_("initWithEffect:"), effect);
    }

    UIVisualEffect* effect() const { return objc::send<UIVisualEffect*>(this, SEL_("effect")); }
    void setEffect(Arg<UIVisualEffect> e) { objc::send<void>(this, SEL_("setEffect:"), e); }
    UIView* contentView() const { return objc::send<UIView*>(this, SEL_("contentView")); }
    LSVisualEffectBackdropView* backdropView() const { return m_backdrop.get(); }
    LSVisualEffectSubview* tintView() const { return m_tint.get(); }

    void buildSubviews();
    void applyEffect();

private:
    friend struct UIVisualEffectViewImpl;

    Strong<UIVisualEffect> m_effect;
    Strong<LSVisualEffectBackdropView> m_backdrop;
    Strong<LSVisualEffectSubview> m_tint;
    Strong<LSVisualEffectContentView> m_content;
};
