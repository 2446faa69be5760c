/*
 * Turns a blur style into numbers and shows them through three stacked subviews: a blurring
 * backdrop, a tint over it and a content view on top. The style picks a set of parameters, from
 * which tintColor() makes a fixed or an appearance-dependent colour. Setting an effect stores it
 * and calls applyEffect(), which updates the backdrop and tint, or hides both if the effect is not
 * a blur. The subviews are built in initWithFrame:, which initWithEffect: goes through, and
 * layoutSubviews keeps them matched to the view's bounds and corners.
 */
#include "platform/uikit/UIVisualEffectView.h"

struct UIVisualEffectViewImpl {
    static void UIVisualEffect_setupClass(Class cls);
    static void UIBlurEffect_setupClass(Class cls);
    static void UIVibrancyEffect_setupClass(Class cls);
    static void LSVisualEffectBackdropView_setupClass(Class cls);
    static void LSVisualEffectSubview_setupClass(Class cls);
    static void LSVisualEffectContentView_setupClass(Class cls);
    static void UIVisualEffectView_setupClass(Class cls);

// The field order matters: kMaterials fills rows by position, and fromRow() passes them on by
// position to LSBlurStyleParameters.
struct Row {
    CGFloat radius, saturation, lw, la, dw, da;
};

// Indexed by the material (0 ultra thin … 4 chrome).
static constexpr Row kMaterials[] = {
    {10, 1.6, 0.97, 0.25, 0.12, 0.35},
    {15, 1.8, 0.97, 0.45, 0.12, 0.55},
    {20, 1.9, 0.97, 0.65, 0.12, 0.70},
    {25, 2.0, 0.97, 0.85, 0.12, 0.85},
    {20, 1.8, 0.96, 0.75, 0.14, 0.80},
};

static LSBlurStyleParameters fromRow(const Row& r) { return {r.radius, r.saturation, r.lw, r.la, r.dw, r.da}; }

/// Whether the style fixes the appearance: 1 light, 2 dark, 0 follows it.
static int fixedAppearance(UIBlurEffectStyle s) {
    switch (s) {
    case UIBlurEffectStyleExtraLight:
    case UIBlurEffectStyleLight: return 1;
    case UIBlurEffectStyleDark:
    case UIBlurEffectStyleExtraDark: return 2;
    default:
        // The five materials repeat in three runs: 6 to 10 follow the appearance, 11 to 15 are
        // fixed light and 16 to 20 fixed dark. So 8 gives 0, 13 gives 1 and 18 gives 2.
        if (s >= 11 && s <= 15) return 1;
        if (s >= 16 && s <= 20) return 2;
        return 0;
    }
}

static Strong<UIBlurEffect> Blur_effectWithStyle(Class cls, SEL, NSInteger style) {
    Strong<NSObject> obj = objc::class_createInstance(cls);
    Strong<UIBlurEffect> e(objc::as<UIBlurEffect>(obj.get()));
    // The number is not range-checked here; a style without an entry gets its parameters from the
    // fallback in LSBlurStyleParametersFor().
    if (e) e->m_style = static_cast<UIBlurEffectStyle>(style);
    return e;
}
static NSInteger Blur_style(UIBlurEffect* self, SEL) { return self->m_style; }
// A copy is the same object with one more reference, not a new effect.
static Strong<NSObject> Effect_copy(UIVisualEffect* self, SEL) { return Strong<NSObject>(self); }

static Strong<UIVibrancyEffect> Vibrancy_effectForBlur(Class cls, SEL, UIBlurEffect* blur) {
    Strong<NSObject> obj = objc::class_createInstance(cls);
    Strong<UIVibrancyEffect> e(objc::as<UIVibrancyEffect>(obj.get()));
    if (e) e->m_blur = blur;
    return e;
}

// Gives the backdrop view a CABackdropLayer as its backing layer, the one applyEffect() sets the
// blur radius and saturation on.
static Class Backdrop_layerClass(NSObject*, SEL) { return CABackdropLayer::class_(); }

static Strong<UIView> EffectView_initWithFrame(UIVisualEffectView* self, SEL, CGRect frame) {
    Strong<UIView> v = objc::sendSuper<Strong<UIView>>(self, UIVisualEffectView::class_(), SEL_("initWithFrame:"), frame);
    if (v) self->buildSubviews();
    return v;
}
static Strong<UIVisualEffectView> EffectView_initWithEffect(UIVisualEffectView* self, SEL, UIVisualEffect* effect) {
    // Going through initWithFrame: builds the subviews first, so the setEffect() below has a
    // backdrop and tint to act on.
    Strong<UIView> v = objc::send<Strong<UIView>>(self, SEL_("initWithFrame:"), CGRectZero);
    auto* ev = objc::as<UIVisualEffectView>(v.get());
    if (!ev) return nullptr;
    ev->setEffect(effect);
    return Strong<UIVisualEffectView>(ev);
}
static UIVisualEffect* EffectView_effect(UIVisualEffectView* self, SEL) { return self->m_effect.get(); }
static void EffectView_setEffect(UIVisualEffectView* self, SEL, UIVisualEffect* e) {
    // Stored first because applyEffect() reads the member. Nil is accepted and takes the blur
    // away.
    self->m_effect = e;
    self->applyEffect();
}
static UIView* EffectView_contentView(UIVisualEffectView* self, SEL) { return self->m_content.get(); }
static void EffectView_layoutSubviews(UIVisualEffectView* self, SEL) {
    objc::sendSuper<void>(self, UIVisualEffectView::class_(), SEL_("layoutSubviews"));
    CGRect b = self->bounds();
    // Read on every layout pass, so a changed corner radius reaches the subviews when the view
    // next lays out.
    CGFloat radius = self->layer()->cornerRadius();
    for (UIView* v : {static_cast<UIView*>(self->m_backdrop.get()), static_cast<UIView*>(self->m_tint.get()),
                      static_cast<UIView*>(self->m_content.get())}) {
        if (!v) continue;
        v->setFrame(b);
        v->layer()->setCornerRadius(radius);
        v->layer()->setMaskedCorners(self->layer()->maskedCorners());
        // The backdrop and tint are clipped only when there is a radius to follow: 12 turns
        // clipping on, 0 turns it off. The content view's clipping is left as its user set it.
        if (v != self->m_content.get()) v->layer()->setMasksToBounds(radius > 0);
    }
}

};

LSBlurStyleParameters LSBlurStyleParametersFor(UIBlurEffectStyle style) {
    switch (style) {
    // Styles with a fixed appearance carry the same white and alpha for light and dark, so either
    // half gives the same tint.
    case UIBlurEffectStyleExtraLight: return {30, 1.8, 0.97, 0.80, 0.97, 0.80};
    case UIBlurEffectStyleLight: return {30, 1.8, 0.97, 0.60, 0.97, 0.60};
    case UIBlurEffectStyleDark: return {20, 1.8, 0.11, 0.73, 0.11, 0.73};
    case UIBlurEffectStyleExtraDark: return {20, 1.8, 0.05, 0.85, 0.05, 0.85};
    // An adaptive style: its light half equals that of Light and its dark half that of Dark, but
    // the radius is 30 in both appearances.
    case UIBlurEffectStyleRegular: return {30, 1.8, 0.97, 0.60, 0.11, 0.73};
    case UIBlurEffectStyleProminent: return {30, 1.8, 0.92, 0.82, 0.16, 0.82};
    default: break;
    }
    NSInteger s = style;
    // The three runs of five share one table: 8, 13 and 18 all reach row 2, as (18 - 6) % 5 = 2.
    // fixedAppearance() then decides which half of the row is used.
    if (s >= 6 && s <= 20) return UIVisualEffectViewImpl::fromRow(UIVisualEffectViewImpl::kMaterials[(s - 6) % 5]);
    // Any other value falls back to the middle material, so the caller always gets usable
    // parameters.
    return UIVisualEffectViewImpl::fromRow(UIVisualEffectViewImpl::kMaterials[2]);
}

OBJC_CLASS_IMPL_WITH(UIVisualEffect, NSObject, UIVisualEffectViewImpl) {
    objc::class_addMethod(cls, SEL_("copy"), &Effect_copy);
}

OBJC_CLASS_IMPL_WITH(UIBlurEffect, UIVisualEffect, UIVisualEffectViewImpl) {
    // The class of a class object is its metaclass; adding the method there makes it a class
    // method, called on UIBlurEffect itself.
    objc::class_addMethod(objc::object_getClass(cls), SEL_("effectWithStyle:"), &Blur_effectWithStyle);
    objc::class_addMethod(cls, SEL_("style"), &Blur_style);
    objc::class_addIvar(cls, "_style", &UIBlurEffect::m_style);
}

Strong<UIBlurEffect> UIBlurEffect::effectWithStyle(UIBlurEffectStyle style) {
    return objc::send<Strong<UIBlurEffect>>(UIBlurEffect::class_(), SEL_("effectWithStyle:"), static_cast<NSInteger>(style));
}

Strong<UIColor> UIBlurEffect::tintColor() const {
    LSBlurStyleParameters p = parameters();
    Strong<UIColor> light = UIColor::colorWithWhite(p.lightWhite, p.lightAlpha);
    Strong<UIColor> dark = UIColor::colorWithWhite(p.darkWhite, p.darkAlpha);
    // Style 18 gives the plain dark colour, white 0.12 at alpha 0.70. Style 8 uses the same row
    // but returns a colour holding both variants, with 0.97 at 0.65 for light.
    switch (UIVisualEffectViewImpl::fixedAppearance(m_style)) {
    case 1: return light;
    case 2: return dark;
    default: return UIColor::colorWithLightDark(light.get(), dark.get());
    }
}

OBJC_CLASS_IMPL_WITH(UIVibrancyEffect, UIVisualEffect, UIVisualEffectViewImpl) {
    objc::class_addMethod(objc::object_getClass(cls), SEL_("effectForBlurEffect:"), &Vibrancy_effectForBlur);
}

Strong<UIVibrancyEffect> UIVibrancyEffect::effectForBlurEffect(UIBlurEffect* blur) {
    return objc::send<Strong<UIVibrancyEffect>>(UIVibrancyEffect::class_(), SEL_("effectForBlurEffect:"), blur);
}

Strong<UIVibrancyEffect> UIVibrancyEffect::effectForBlurEffect(UIBlurEffect* blur, UIVibrancyEffectStyle style) {
    Strong<UIVibrancyEffect> e = effectForBlurEffect(blur);
    // The selector carries no style, so it is set on the finished object.
    if (e) e->m_style = style;
    return e;
}

OBJC_CLASS_IMPL_NAMED_WITH(LSVisualEffectBackdropView, "_UIVisualEffectBackdropView", UIView, UIVisualEffectViewImpl) {
    objc::class_addMethod(objc::object_getClass(cls), SEL_("layerClass"), &Backdrop_layerClass);
}
// This class and the next add no methods; here they differ from a plain UIView by their runtime
// names.
OBJC_CLASS_IMPL_NAMED_WITH(LSVisualEffectSubview, "_UIVisualEffectSubview", UIView, UIVisualEffectViewImpl) {}
OBJC_CLASS_IMPL_NAMED_WITH(LSVisualEffectContentView, "_UIVisualEffectContentView", UIView, UIVisualEffectViewImpl) {}

OBJC_CLASS_IMPL_WITH(UIVisualEffectView, UIView, UIVisualEffectViewImpl) {
    objc::class_addMethod(cls, SEL_("initWithFrame:"), &EffectView_initWithFrame);
    objc::class_addMethod(cls, SEL_("initWithEffect:"), &EffectView_initWithEffect);
    objc::class_addMethod(cls, SEL_("effect"), &EffectView_effect);
    objc::class_addMethod(cls, SEL_("setEffect:"), &EffectView_setEffect);
    objc::class_addMethod(cls, SEL_("contentView"), &EffectView_contentView);
    objc::class_addMethod(cls, SEL_("layoutSubviews"), &EffectView_layoutSubviews);
    objc::class_addIvar(cls, "_contentView", &UIVisualEffectView::m_content);
    objc::class_addIvar(cls, "_effect", &UIVisualEffectView::m_effect);
}

Strong<UIVisualEffectView> UIVisualEffectView::makeWithEffect(Arg<UIVisualEffect> effect, const CGRect& frame) {
    Strong<NSObject> obj = objc::class_createInstance(UIVisualEffectView::class_());
    auto* v = objc::as<UIVisualEffectView>(obj.get());
    if (!v) return nullptr;
    Strong<UIVisualEffectView> ev = v->initWithEffect(effect);
    // initWithEffect: starts from a zero frame, and an empty frame is dropped whole: one at (10,
    // 20) with zero width leaves the origin at zero too.
    if (ev && !CGRectIsEmpty(frame)) ev->setFrame(frame);
    return ev;
}

// Must run once per view, because a second run would add three more subviews without removing the
// first ones.
void UIVisualEffectView::buildSubviews() {
    CGRect b = bounds();
    UIViewAutoresizing flex = UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight;
    m_backdrop = UIView::make<LSVisualEffectBackdropView>(b);
    m_tint = UIView::make<LSVisualEffectSubview>(b);
    m_content = UIView::make<LSVisualEffectContentView>(b);
    // The order of this list is the stacking order: each addSubview() goes on top, so the content
    // ends above the tint and the tint above the backdrop.
    for (UIView* v : {static_cast<UIView*>(m_backdrop.get()), static_cast<UIView*>(m_tint.get()),
                      static_cast<UIView*>(m_content.get())}) {
        v->setAutoresizingMask(flex);
        addSubview(v);
    }
    // The backdrop and tint take no touches; the content view keeps its interaction setting so
    // that controls inside it work.
    m_backdrop->setUserInteractionEnabled(false);
    m_tint->setUserInteractionEnabled(false);
    // Brings the new subviews in line with the current effect; without one, the backdrop and tint
    // start hidden.
    applyEffect();
}

void UIVisualEffectView::applyEffect() {
    // An effect set before the subviews exist is only stored; buildSubviews() applies it at its
    // end.
    if (!m_backdrop) return;
    // Null for no effect and for one of another kind, so a vibrancy effect takes the same branch
    // as nil and shows no blur or tint.
    auto* blur = objc::as<UIBlurEffect>(m_effect.get());
    CABackdropLayer* backdrop = m_backdrop->backdropLayer();
    if (!blur) {
        m_backdrop->setHidden(true);
        m_tint->setHidden(true);
        if (backdrop) backdrop->setBlurRadius(0);
        m_tint->setBackgroundColor(nullptr);
        return;
    }
    LSBlurStyleParameters p = blur->parameters();
    // Needed when a blur follows a nil effect, since the branch above left both views hidden.
    m_backdrop->setHidden(false);
    m_tint->setHidden(false);
    if (backdrop) {
        backdrop->setBlurRadius(p.blurRadius);
        backdrop->setSaturation(p.saturation);
        backdrop->setScale(0.25);
    }
    m_tint->setBackgroundColor(blur->tintColor());
}
