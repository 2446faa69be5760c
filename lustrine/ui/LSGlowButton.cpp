/*
 * Builds the two round controls from layers and subviews measured from one diameter, and registers
 * their methods with the Objective-C runtime. makeWithSize creates an instance and sends it
 * initWithSize:, which has to come first because later calls rely on the size and views it stores.
 * On the glow button, setHighlighted: then animates the layers that initWithSize: and
 * setGlowColor: put in place. The toggle keeps its state in m_on: taps, setOn: and appearance
 * changes lead to drawState, which paints from m_on and is animated or not according to the block
 * it is called in.
 */
#include "lustrine/ui/LSGlowButton.h"

#include "lustrine/core/LSHelpers.h"
#include "lustrine/ui/LSSettingsStyle.h"
#include "platform/quartzcore/CAShapeLayer.h"
#include "platform/uikit/UIImage.h"
#include "platform/uikit/UITraitCollection.h"
#include "platform/uikit/UIViewAnimation.h"

// Both control classes name this struct as a friend, which is what lets the static functions
// inside it reach their private fields. Each function registered as a method takes self and the
// selector first, as an Objective-C implementation must.
struct LSGlowButtonImpl {
    static void LSGlowButton_setupClass(Class cls);
    static void LSPowerToggle_setupClass(Class cls);

// Used both when the shadows are made and when a press ends, so that a released button returns to
// exactly the look it started with.
static constexpr float kLightShadowOpacity = 0.9f;
static constexpr float kDarkShadowOpacity = 0.32f;

struct GlowColour {
    CGFloat red, green, blue, alpha;
};

// For an unknown code `out` is left unwritten, so a caller must test the result before reading the
// colour.
static bool glowColourFor(NSInteger code, GlowColour* out) {
    switch (code) {
    case 1: *out = {0.51, 0.65, 0.86, 0.22}; return true;
    case 2: *out = {0.82, 0.67, 0.51, 0.18}; return true;
    case 3: *out = {0.51, 0.73, 0.49, 0.18}; return true;
    default: return false;
    }
}

static CGColorRef hexCG(const char* hex, CGFloat alpha = 1) {
    return LSColorFromHex(hex)->colorWithAlphaComponent(alpha)->CGColor();
}

// The content view must already have its frame and corner radius, since both are copied here once.
// Its frame, not its bounds, is the right rectangle because the shadow becomes a sibling of the
// content's layer, in the same parent coordinates.
static Strong<CALayer> shadowLayer(UIView* content, const char* colourHex, CGColorRef shadowColour, CGSize offset,
                            float opacity) {
    Strong<CALayer> shadow = CALayer::layer();
    shadow->setFrame(content->frame());
    shadow->setCornerRadius(content->layer()->cornerRadius());
    shadow->setBackgroundColor(hexCG(colourHex));
    shadow->setShadowColor(std::move(shadowColour));
    shadow->setShadowOffset(offset);
    shadow->setShadowRadius(16);
    shadow->setShadowOpacity(opacity);
    const CGRect b = shadow->bounds();
    // The path is in the layer's own coordinates, hence bounds. An explicit path spares Core
    // Animation from deriving the shadow's shape from the layer's contents. Core Graphics accepts
    // a corner radius up to half the side; the round content view uses exactly that half.
    shadow->setShadowPath(CGPathCreateWithRoundedRect(b, shadow->cornerRadius(), shadow->cornerRadius(), nullptr));
    return shadow;
}

// --- glow button

static Strong<LSGlowButton> GlowButton_initWithSize(LSGlowButton* self, SEL, double d) {
    Strong<UIView> view = self->initWithFrame(CGRectMake(0, 0, d, d));
    if (!view) return nullptr;
    const double R = d / 2;
    // Stored before anything else uses it: setGlowColor: and intrinsicContentSize both compute
    // from m_size, which is 0 until now.
    self->m_size = d;
    self->setBackgroundColor(UIColor::clearColor());

    self->m_contentView = UIView::make(CGRectMake(0, 0, d, d));
    self->m_contentView->setBackgroundColor(LSDynamicHexColorBlock("F0F1F5", "2A2D36"));
    self->m_contentView->layer()->setCornerRadius(R);
    // With interaction off, hit testing passes over this view and whatever is placed in it, so a
    // touch on the icon reaches the control itself and highlights it.
    self->m_contentView->setUserInteractionEnabled(false);
    self->addSubview(self->m_contentView.get());

    UIView* content = self->m_contentView.get();
    self->m_shadowDark = shadowLayer(content, "F0F1F5", CGColorCreateSRGB(0.63, 0.66, 0.71, 1), CGSizeMake(6, 6),
                                     kDarkShadowOpacity);
    // Each shadow goes directly below the content's layer, so the second one lands above the
    // first. From back to front the order is dark shadow, light shadow, content. The content must
    // already be a subview, or its layer would be no reference point here.
    self->layer()->insertSublayerBelow(self->m_shadowDark.get(), content->layer());
    self->m_shadowLight = shadowLayer(content, "F0F1F5", CGColorCreateSRGB(1, 1, 1, 1), CGSizeMake(-6, -6),
                                      kLightShadowOpacity);
    self->layer()->insertSublayerBelow(self->m_shadowLight.get(), content->layer());

    self->m_highlightArc = CAGradientLayer::layer();
    // The layer covers just the upper half of a circle inset by 3 points. For d = 60 it is 54 wide
    // and 27 high, while the mask below is a full circle of 54, so the mask's upper half shapes
    // the arc. The gradient runs from top to bottom by default, fading the white out towards the
    // middle.
    self->m_highlightArc->setFrame(CGRectMake(3, 3, d - 6, R - 3));
    self->m_highlightArc->setColors({CGColorCreateSRGB(1, 1, 1, 0.4), CGColorCreateSRGB(1, 1, 1, 0)});
    self->m_highlightArc->setCornerRadius(R);
    Strong<CAShapeLayer> circle = CAShapeLayer::layer();
    circle->setPath(CGPathCreateWithEllipseInRect(CGRectMake(0, 0, d - 6, d - 6), nullptr));
    self->m_highlightArc->setMask(circle.get());
    // Added to the content's layer rather than the button's, so the arc shrinks together with the
    // content during a press.
    content->layer()->addSublayer(self->m_highlightArc.get());
    return Strong<LSGlowButton>(self);
}

// The old glow is removed and its pointer cleared before the code is looked up. An unknown code
// therefore ends with no glow, though glowColor still answers the code that was passed. Setting
// the same code twice rebuilds the layer instead of stacking a second one.
static void GlowButton_setGlowColor(LSGlowButton* self, SEL, NSInteger code) {
    self->m_glowColor = code;
    if (self->m_glowLayer) self->m_glowLayer->removeFromSuperlayer();
    self->m_glowLayer = nullptr;
    GlowColour c;
    if (!glowColourFor(code, &c)) return;
    const double d = self->m_size, D = d * 1.6;
    Strong<CAGradientLayer> glow = CAGradientLayer::layer();
    glow->setType(kCAGradientLayerRadial);
    // Centres a square 1.6 times the diameter on the button. For d = 60, D is 96 and the origin is
    // (60 - 96) / 2 = -18 on both axes.
    glow->setFrame(CGRectMake((d - D) / 2, (d - D) / 2, D, D));
    glow->setStartPoint(CGPointMake(0.5, 0.5));
    glow->setEndPoint(CGPointMake(1, 1));
    glow->setColors({CGColorCreateSRGB(c.red, c.green, c.blue, c.alpha), CGColorCreateSRGB(0, 0, 0, 0)});
    glow->setLocations({0, 0.55});
    // Index 0 puts the glow behind both shadows and the content, whenever it is set.
    self->layer()->insertSublayer(glow.get(), 0);
    self->m_glowLayer = glow;
}

static void GlowButton_setHighlighted(LSGlowButton* self, SEL cmd, bool highlighted) {
    objc::sendSuper<void>(self, LSGlowButton::class_(), cmd, highlighted);
    // The animation block holds a strong reference, so the button outlives the block even if its
    // screen lets go of it meanwhile.
    Strong<LSGlowButton> button(self);
    UIViewAnimation::animateWithDuration(
        0.12, 0, UIViewAnimationOptionAllowUserInteraction,
        [button, highlighted] {
            // The null checks cover a call that comes before initWithSize: has made these objects,
            // and a button without a glow. A press scales the content to 0.93, or 55.8 points for
            // d = 60, and fades out the glow and shadows, so the button seems to sink.
            if (button->m_contentView)
                button->m_contentView->setTransform(highlighted ? CGAffineTransformMakeScale(0.93, 0.93) : CGAffineTransformIdentity);
            if (button->m_glowLayer) button->m_glowLayer->setOpacity(highlighted ? 0 : 1);
            if (button->m_shadowLight) button->m_shadowLight->setShadowOpacity(highlighted ? 0 : kLightShadowOpacity);
            if (button->m_shadowDark) button->m_shadowDark->setShadowOpacity(highlighted ? 0 : kDarkShadowOpacity);
        },
        nullptr);
}

static CGSize GlowButton_intrinsicContentSize(LSGlowButton* self, SEL) { return CGSizeMake(self->m_size, self->m_size); }

// --- power toggle

static void PowerToggle_tapped(LSPowerToggle* self, SEL) {
    // The state flips before anything is drawn, because drawState reads m_on. UIKit runs the block
    // at once, so the new look is already set when the callback is called, while the animation is
    // still playing. An empty callback has to be skipped, since calling an empty std::function
    // throws.
    self->m_on = !self->m_on;
    Strong<LSPowerToggle> toggle(self);
    UIViewAnimation::animateWithDuration(0.35, 0, 0.7, 0.5, 0, [toggle] { toggle->drawState(); }, nullptr);
    if (self->onValueChanged) self->onValueChanged(self->m_on);
}

static Strong<LSPowerToggle> PowerToggle_initWithSize(LSPowerToggle* self, SEL, double d) {
    Strong<UIView> view = self->initWithFrame(CGRectMake(0, 0, d, d));
    if (!view) return nullptr;
    self->m_sz = d;
    self->m_glassWrap = LSGlassCard::makeWithStyle(2);
    self->m_glassWrap->setFrame(self->bounds());
    self->m_glassWrap->layer()->setCornerRadius(d / 2);
    // As with the icon below, touches must fall through to the control, or its tap action would
    // not fire. The icon is added after the card and so lies on top of it.
    self->m_glassWrap->setUserInteractionEnabled(false);
    self->addSubview(self->m_glassWrap.get());

    Strong<UIImage> power = UIImage::systemImageNamed(
        "power", UIImageSymbolConfiguration::configurationWithPointSize(d * 0.38, UIImageSymbolWeightMedium));
    self->m_iconView = UIImageView::makeWithImage(power.get());
    self->m_iconView->setFrame(self->bounds());
    // Centring keeps the symbol at its configured point size, 22.8 for d = 60, instead of
    // stretching it over the whole toggle.
    self->m_iconView->setContentMode(UIViewContentModeCenter);
    self->m_iconView->setUserInteractionEnabled(false);
    self->addSubview(self->m_iconView.get());

    // The selector text must match the one registered in the class setup below. The action fires
    // when a touch is released inside, so sliding off the toggle before lifting leaves the state
    // alone.
    self->addTarget(self, SEL_("lsToggleTapped"), UIControlEventTouchUpInside);
    self->drawState();
    return Strong<LSPowerToggle>(self);
}

static void PowerToggle_setOn(LSPowerToggle* self, SEL, bool on) {
    self->m_on = on;
    // A plain self is enough here because the block runs before the call returns. Suppressing
    // animation also keeps a setOn: made inside someone else's animation block from being
    // animated.
    UIViewAnimation::performWithoutAnimation([self] { self->drawState(); });
}

// The glass card sets its own tint for the new appearance; it takes the
// change first, so that the state drawn over it is not undone afterwards.
static void PowerToggle_traitCollectionDidChange(LSPowerToggle* self, SEL cmd, UITraitCollection* previous) {
    objc::sendSuper<void>(self, LSPowerToggle::class_(), cmd, previous);
    if (self->m_glassWrap) self->m_glassWrap->deliverTraitChanges();
    self->drawState();
}

// Scales the whole control, unlike the glow button, which scales its content view. Exact
// comparison with 1 works because the callers pass literals.
static void PowerToggle_scale(LSPowerToggle* self, double duration, CGFloat scale) {
    Strong<LSPowerToggle> toggle(self);
    UIViewAnimation::animateWithDuration(duration, [toggle, scale] {
        toggle->setTransform(scale == 1 ? CGAffineTransformIdentity : CGAffineTransformMakeScale(scale, scale));
    });
}

static void PowerToggle_touchesBegan(LSPowerToggle* self, SEL cmd, NSObject* touches, NSObject* event) {
    // The superclass call keeps UIControl's touch tracking working; without it no tap action would
    // be sent.
    objc::sendSuper<void>(self, LSPowerToggle::class_(), cmd, touches, event);
    PowerToggle_scale(self, 0.1, 0.86);
}

static void PowerToggle_touchesEnded(LSPowerToggle* self, SEL cmd, NSObject* touches, NSObject* event) {
    // UIControl sends the tap action from here, so the state has flipped and the callback has run
    // before the toggle starts growing back.
    objc::sendSuper<void>(self, LSPowerToggle::class_(), cmd, touches, event);
    PowerToggle_scale(self, 0.2, 1);
}

// A touch can be cancelled, for instance when a scroll view takes it over. Without this the toggle
// would stay at 0.86 of its size.
static void PowerToggle_touchesCancelled(LSPowerToggle* self, SEL cmd, NSObject* touches, NSObject* event) {
    objc::sendSuper<void>(self, LSPowerToggle::class_(), cmd, touches, event);
    PowerToggle_scale(self, 0.2, 1);
}

};


OBJC_CLASS_IMPL_WITH(LSGlowButton, UIControl, LSGlowButtonImpl) {
    // The header sends some of these selectors by name, so a change of spelling must be made on
    // both sides.
    objc::class_addMethod(cls, SEL_("initWithSize:"), &GlowButton_initWithSize);
    objc::class_addMethod(cls, SEL_("setGlowColor:"), &GlowButton_setGlowColor);
    objc::class_addMethod(cls, SEL_("setHighlighted:"), &GlowButton_setHighlighted);
    objc::class_addMethod(cls, SEL_("intrinsicContentSize"), &GlowButton_intrinsicContentSize);
    // The leading plus turns a lambda without captures into the plain function pointer that
    // registration takes.
    objc::class_addMethod(cls, SEL_("contentView"), +[](LSGlowButton* self, SEL) { return self->m_contentView.get(); });
    objc::class_addMethod(cls, SEL_("glowColor"), +[](LSGlowButton* self, SEL) { return self->m_glowColor; });
    objc::class_addIvar(cls, "_contentView", &LSGlowButton::m_contentView);
    objc::class_addIvar(cls, "_glowColor", &LSGlowButton::m_glowColor);
    objc::class_addIvar(cls, "_size", &LSGlowButton::m_size);
}

Strong<LSGlowButton> LSGlowButton::makeWithSize(double diameter) {
    auto button = objc::as<LSGlowButton>(objc::class_createInstance(class_()));
    if (!button) return nullptr;
    return objc::send<Strong<LSGlowButton>>(button.get(), SEL_("initWithSize:"), diameter);
}

OBJC_CLASS_IMPL_WITH(LSPowerToggle, UIControl, LSGlowButtonImpl) {
    objc::class_addMethod(cls, SEL_("initWithSize:"), &PowerToggle_initWithSize);
    objc::class_addMethod(cls, SEL_("setOn:"), &PowerToggle_setOn);
    objc::class_addMethod(cls, SEL_("isOn"), +[](LSPowerToggle* self, SEL) { return self->m_on; });
    objc::class_addMethod(cls, SEL_("lsToggleTapped"), &PowerToggle_tapped);
    objc::class_addMethod(cls, SEL_("intrinsicContentSize"),
                          +[](LSPowerToggle* self, SEL) { return CGSizeMake(self->m_sz, self->m_sz); });
    objc::class_addMethod(cls, SEL_("traitCollectionDidChange:"), &PowerToggle_traitCollectionDidChange);
    objc::class_addMethod(cls, SEL_("touchesBegan:withEvent:"), &PowerToggle_touchesBegan);
    objc::class_addMethod(cls, SEL_("touchesEnded:withEvent:"), &PowerToggle_touchesEnded);
    objc::class_addMethod(cls, SEL_("touchesCancelled:withEvent:"), &PowerToggle_touchesCancelled);
    objc::class_addIvar(cls, "_on", &LSPowerToggle::m_on);
    objc::class_addIvar(cls, "_glassWrap", &LSPowerToggle::m_glassWrap);
    objc::class_addIvar(cls, "_iconView", &LSPowerToggle::m_iconView);
    objc::class_addIvar(cls, "_sz", &LSPowerToggle::m_sz);
}

Strong<LSPowerToggle> LSPowerToggle::makeWithSize(double diameter) {
    auto toggle = objc::as<LSPowerToggle>(objc::class_createInstance(class_()));
    if (!toggle) return nullptr;
    return objc::send<Strong<LSPowerToggle>>(toggle.get(), SEL_("initWithSize:"), diameter);
}

void LSPowerToggle::drawState() {
    UIView* tint = m_glassWrap ? m_glassWrap->tintOverlay() : nullptr;
    CALayer* l = layer();
    if (m_on) {
        if (tint) tint->setBackgroundColor(LSColorFromHex(kLSAccentHex)->colorWithAlphaComponent(0.75));
        if (m_iconView) m_iconView->setTintColor(UIColor::whiteColor());
        l->setShadowColor(LSGlowButtonImpl::hexCG(kLSAccentHex));
        l->setShadowOffset(CGSizeMake(0, 4));
        l->setShadowRadius(14);
        l->setShadowOpacity(0.25f);
    } else {
        if (tint) tint->setBackgroundColor(UIColor::colorWithWhite(1, 0.55));
        if (m_iconView) m_iconView->setTintColor(LSColorFromHex("828A9A"));
        // Zero opacity hides the shadow, so its colour, offset and radius can stay as they are;
        // the on branch sets them again.
        l->setShadowOpacity(0);
    }
}
