/*
 * Builds a card from two fixed subviews, a blur and a tint above it, and from decorative layers
 * that are thrown away and redrawn. Initialisation creates the subviews once. Each layout pass
 * fits them to the bounds, renews the shadow outline and replaces the "nm_" layers, taking the
 * corner radius and appearance as they are at that moment. applyColours covers the colours that do
 * not depend on size, so a change of appearance needs both it and a new layout. Touch handlers
 * only animate the transform and leave the layers alone.
 */
#include "lustrine/ui/LSGlassCard.h"

#include "platform/foundation/NSValue.h"
#include "platform/quartzcore/CAFilter.h"
#include "platform/quartzcore/CAGradientLayer.h"
#include "platform/quartzcore/CAShapeLayer.h"
#include "platform/uikit/UIScreen.h"
#include "platform/uikit/UITraitCollection.h"
#include "platform/uikit/UIViewAnimation.h"

#include <algorithm>
#include <string_view>

// The helpers and method bodies are static members of this struct because the card names it as a
// friend, which lets them reach its private fields.
struct LSGlassCardImpl {
    static void LSGlassCard_setupClass(Class cls);

static constexpr CGFloat kSaturationBoost = 1.6;

// Missing traits and an unspecified style both count as light.
static bool isDark(const UIView* view) {
    UITraitCollection* traits = view->traitCollection();
    return traits && traits->userInterfaceStyle() == UIUserInterfaceStyleDark;
}

static CGColorRef white(CGFloat alpha) { return CGColorCreateSRGB(1, 1, 1, alpha); }
static CGColorRef rgb(CGFloat r, CGFloat g, CGFloat b, CGFloat alpha) { return CGColorCreateSRGB(r, g, b, alpha); }

// Goes by the runtime class name, since UIKit has no public type for the backdrop. The search is
// case-sensitive, hence the two spellings.
static bool nameContainsBackdrop(const NSObject* object) {
    const std::string_view name = objc::class_getName(objc::object_getClass(object));
    return name.find("Backdrop") != std::string_view::npos || name.find("_backdrop") != std::string_view::npos;
}

/// Raises the saturation filter of the blur's backdrop so that the colours
/// behind a card glow through. A platform without such a view or filter
/// keeps its blur as it is.
static void boostSaturation(UIVisualEffectView* blur) {
    // Key lookups on private views and filters can throw. An exception ends the whole pass:
    // filters already raised stay raised, the rest keep their amount, and the card is still built.
    try {
        std::vector<Strong<UIView>> backdrops;
        for (const Strong<UIView>& sub : blur->subviews()) {
            if (nameContainsBackdrop(sub.get())) {
                backdrops.push_back(sub);
                // A matching direct subview is taken itself and its children are not searched;
                // others are searched one level deeper and no further.
                continue;
            }
            for (const Strong<UIView>& inner : sub->subviews()) {
                if (nameContainsBackdrop(inner.get())) backdrops.push_back(inner);
            }
        }
        for (const Strong<UIView>& backdrop : backdrops) {
            Strong<NSObject> filters = backdrop->layer()->valueForKey("filters");
            auto* list = dynamic_cast<NSArray*>(filters.get());
            // Covers both a null value and one that is not an array.
            if (!list) continue;
            for (NSObject* filter : *list) {
                auto name = objc::as<NSString>(filter->valueForKey("name"));
                if (name && name->isEqualToString(kCAFilterColorSaturate))
                    filter->setValueForKey(NSNumber::numberWithDouble(kSaturationBoost), kCAFilterInputAmount);
            }
        }
    } catch (const NSException&) {
    }
}

// The path is read in the coordinates of the layer that gets the mask. With `evenOdd`, an area
// enclosed by two nested outlines is left out, which turns them into a ring.
static Strong<CAShapeLayer> maskOf(const CGPathRef& path, bool evenOdd = false) {
    Strong<CAShapeLayer> mask = CAShapeLayer::layer();
    mask->setPath(path);
    if (evenOdd) mask->setFillRule(kCAFillRuleEvenOdd);
    return mask;
}

static Strong<UIView> GlassCard_initWithFrame(LSGlassCard* self, SEL, CGRect frame) {
    Strong<UIView> view = objc::sendSuper<Strong<UIView>>(self, LSGlassCard::class_(), SEL_("initWithFrame:"), frame);
    if (!view) return view;
    self->m_borderWidth = 0.5;
    self->m_elasticPress = false;
    self->setBackgroundColor(UIColor::clearColor());
    // The shadow falls outside the bounds.
    self->setClipsToBounds(false);

    // The blur goes in first so that the tint lies over it. Both refuse interaction, so a touch on
    // them lands on the card, whose touch handlers run the press.
    self->m_blurView = UIVisualEffectView::makeWithEffect(
        UIBlurEffect::effectWithStyle(UIBlurEffectStyleSystemThinMaterial), self->bounds());
    self->m_blurView->setTag(kLSGlassBlurTag);
    self->m_blurView->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
    self->m_blurView->setUserInteractionEnabled(false);
    self->addSubview(self->m_blurView.get());
    boostSaturation(self->m_blurView.get());

    self->m_tintOverlay = UIView::make(self->bounds());
    self->m_tintOverlay->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
    self->m_tintOverlay->setUserInteractionEnabled(false);
    self->addSubview(self->m_tintOverlay.get());
    // Has to follow the creation of the overlay, because applyColours skips the tint when there is
    // none.
    self->applyColours();
    return view;
}

static Strong<LSGlassCard> GlassCard_initWithStyle(LSGlassCard* self, SEL, NSInteger style) {
    Strong<UIView> view = self->initWithFrame(CGRectZero);
    auto* card = objc::as<LSGlassCard>(view.get());
    if (!card) return nullptr;
    // The field is set without asking for a layout: the frame is still zero, and layout draws
    // nothing until the card has a size.
    card->m_glassStyle = style;
    return Strong<LSGlassCard>(card);
}

static void GlassCard_layoutSubviews(LSGlassCard* self, SEL cmd) {
    objc::sendSuper<void>(self, LSGlassCard::class_(), cmd);
    CALayer* layer = self->layer();
    const CGFloat r = layer->cornerRadius();
    const CGRect bounds = self->bounds();
    const CGFloat w = bounds.size.width, h = bounds.size.height;
    // Below one point in either direction the pass stops here, and the layers and shadow path of
    // the previous layout remain.
    if (w < 1 || h < 1) return;
    const bool dark = isDark(self);

    // The parts round and clip themselves because the card cannot clip without cutting off its
    // shadow.
    for (UIView* part : {static_cast<UIView*>(self->m_blurView.get()), self->m_tintOverlay.get()}) {
        if (!part) continue;
        part->setFrame(bounds);
        part->layer()->setCornerRadius(r);
        part->setClipsToBounds(true);
    }
    // An explicit outline spares Core Animation from deriving the shadow from the rendered
    // content. It does not follow the bounds, so it is renewed at each layout.
    layer->setShadowPath(CGPathCreateWithRoundedRect(bounds, r, r, nullptr));

    // Copied first: removing a layer changes the list being walked.
    const std::vector<Strong<CALayer>> sublayers = layer->sublayers();
    for (const Strong<CALayer>& sub : sublayers) {
        // Without this, every layout would stack another set of layers on the last. The layers of
        // subviews share this list and stay, as their names lack the prefix.
        if (std::string_view(sub->name()).starts_with("nm_")) sub->removeFromSuperlayer();
    }

    Strong<CALayer> highlight = CALayer::layer();
    highlight->setName(kLSGlassTopHighlightName);
    highlight->setFrame(CGRectMake(0, 0, w, 1));
    highlight->setBackgroundColor(white(dark ? 0.12 : 0.8));
    // A mask 2r high has room for both top corners at full radius, so the strip ends where the
    // card's curve does. With r = 20 it starts 20 points in at the very top and about 14 points in
    // at its lower edge.
    highlight->setMask(maskOf(CGPathCreateWithRoundedRect(CGRectMake(0, 0, w, 2 * r), r, r, nullptr)));
    layer->addSublayer(highlight.get());

    if (self->m_glassStyle == 1) {
        Strong<CAGradientLayer> glow = CAGradientLayer::layer();
        glow->setName(kLSGlassGlowName);
        glow->setType(kCAGradientLayerRadial);
        // The centre lies at (w - 40, 35) and the gradient's radius is 60 points, but the colour
        // is gone at 0.65 of that, 39 points out. On a card 300 wide the glow is centred at x =
        // 260 and ends at 299.
        glow->setFrame(CGRectMake(w - 100, -25, 120, 120));
        glow->setStartPoint(CGPointMake(0.5, 0.5));
        glow->setEndPoint(CGPointMake(1, 1));
        glow->setColors({rgb(0.51, 0.67, 0.88, dark ? 0.10 : 0.15), rgb(0, 0, 0, 0)});
        glow->setLocations({0, 0.65});
        layer->addSublayer(glow.get());
    }

    Strong<CAGradientLayer> border = CAGradientLayer::layer();
    border->setName(kLSGlassBorderName);
    border->setFrame(bounds);
    border->setContentsScale(UIScreen::mainScreen()->scale());
    CGMutablePathRef ring = CGPathCreateMutable();
    CGPathAddRoundedRect(ring, nullptr, bounds, r, r);
    // One point less than the outer radius keeps the two curves concentric, 16 outside giving 15
    // inside; a radius below 1 gives a square inner corner. The ring is one point wide whatever
    // m_borderWidth says.
    const CGFloat inner = std::max<CGFloat>(r - 1, 0);
    CGPathAddRoundedRect(ring, nullptr, CGRectInset(bounds, 1, 1), inner, inner);
    border->setMask(maskOf(ring, true));
    // Halves every border alpha in the dark appearance, so the first linear stop falls from 0.65
    // to 0.325.
    const CGFloat m = dark ? 0.5 : 1.0;
    if (self->m_glassStyle == 2) {
        border->setType(kCAGradientLayerConic);
        // The sweep turns about the centre and begins at the top edge. No locations are given, so
        // the five colours are spaced evenly around it.
        border->setStartPoint(CGPointMake(0.5, 0.5));
        border->setEndPoint(CGPointMake(0.5, 0));
        border->setColors({white(m * 0.7), rgb(0.72, 0.8, 1.0, m * 0.4), rgb(1.0, 0.78, 0.85, m * 0.3),
                           rgb(0.78, 1.0, 0.85, m * 0.28), white(m * 0.55)});
    } else {
        // Every style other than 2 gets this vertical gradient, brightest at the top and almost
        // gone at the bottom.
        border->setStartPoint(CGPointMake(0.5, 0));
        border->setEndPoint(CGPointMake(0.5, 1));
        border->setColors({white(m * 0.65), rgb(0.82, 0.88, 1.0, m * 0.3), rgb(1.0, 0.82, 0.88, m * 0.18),
                           rgb(0.82, 1.0, 0.88, m * 0.15), white(m * 0.08)});
        border->setLocations({0, 0.25, 0.5, 0.75, 1});
    }
    layer->addSublayer(border.get());
}

static void GlassCard_traitCollectionDidChange(LSGlassCard* self, SEL cmd, UITraitCollection* previous) {
    objc::sendSuper<void>(self, LSGlassCard::class_(), cmd, previous);
    // The tint, shadow and outline are fixed colours chosen for one appearance, so they are set
    // again here; the "nm_" layers pick up the new appearance in the layout requested next.
    self->applyColours();
    self->setNeedsLayout();
}

/// The elastic press: a spring towards `scale` that lets touches through.
static void press(LSGlassCard* self, double duration, CGFloat damping, CGFloat velocity, CGFloat scale) {
    // The block holds a strong reference, so the card outlives the caller's pointer for as long as
    // the animation keeps the block.
    Strong<LSGlassCard> card(self);
    UIViewAnimation::animateWithDuration(
        duration, 0, damping, velocity, UIViewAnimationOptionAllowUserInteraction,
        [card, scale] { card->setTransform(scale == 1 ? CGAffineTransformIdentity : CGAffineTransformMakeScale(scale, scale)); },
        nullptr);
}

static void GlassCard_touchesBegan(LSGlassCard* self, SEL cmd, NSObject* touches, NSObject* event) {
    objc::sendSuper<void>(self, LSGlassCard::class_(), cmd, touches, event);
    // A card 300 points wide shrinks to 291, 4.5 points from each side. Only the transform
    // changes, so the bounds and the layers drawn for them stay valid.
    if (self->m_elasticPress) press(self, 0.15, 0.8, 0.5, 0.97);
}

static void GlassCard_touchesEnded(LSGlassCard* self, SEL cmd, NSObject* touches, NSObject* event) {
    objc::sendSuper<void>(self, LSGlassCard::class_(), cmd, touches, event);
    // Damping is lower than on the way down, so the card swings back with more bounce.
    if (self->m_elasticPress) press(self, 0.4, 0.5, 0.8, 1);
}

static void GlassCard_touchesCancelled(LSGlassCard* self, SEL cmd, NSObject* touches, NSObject* event) {
    objc::sendSuper<void>(self, LSGlassCard::class_(), cmd, touches, event);
    // A touch taken over by the system, as when a scroll view starts to scroll, ends here and not
    // in touchesEnded; without this the card would stay shrunk.
    if (self->m_elasticPress) press(self, 0.3, 0.6, 0.5, 1);
}

};


OBJC_CLASS_IMPL_WITH(LSGlassCard, UIView, LSGlassCardImpl) {
    objc::class_addMethod(cls, SEL_("initWithFrame:"), &GlassCard_initWithFrame);
    objc::class_addMethod(cls, SEL_("initWithStyle:"), &GlassCard_initWithStyle);
    objc::class_addMethod(cls, SEL_("layoutSubviews"), &GlassCard_layoutSubviews);
    objc::class_addMethod(cls, SEL_("traitCollectionDidChange:"), &GlassCard_traitCollectionDidChange);
    objc::class_addMethod(cls, SEL_("touchesBegan:withEvent:"), &GlassCard_touchesBegan);
    objc::class_addMethod(cls, SEL_("touchesEnded:withEvent:"), &GlassCard_touchesEnded);
    objc::class_addMethod(cls, SEL_("touchesCancelled:withEvent:"), &GlassCard_touchesCancelled);
    objc::class_addMethod(cls, SEL_("glassStyle"), +[](LSGlassCard* self, SEL) { return self->m_glassStyle; });
    // Goes through the C++ setter because a new style needs a layout. The other setters write
    // their field directly, as nothing drawn depends on it.
    objc::class_addMethod(cls, SEL_("setGlassStyle:"), +[](LSGlassCard* self, SEL, NSInteger s) { self->setGlassStyle(s); });
    objc::class_addMethod(cls, SEL_("borderWidth"), +[](LSGlassCard* self, SEL) { return self->m_borderWidth; });
    objc::class_addMethod(cls, SEL_("setBorderWidth:"), +[](LSGlassCard* self, SEL, double w) { self->m_borderWidth = w; });
    objc::class_addMethod(cls, SEL_("elasticPress"), +[](LSGlassCard* self, SEL) { return self->m_elasticPress; });
    objc::class_addMethod(cls, SEL_("setElasticPress:"), +[](LSGlassCard* self, SEL, bool on) { self->m_elasticPress = on; });
    objc::class_addMethod(cls, SEL_("tintOverlay"), +[](LSGlassCard* self, SEL) { return self->m_tintOverlay.get(); });
    objc::class_addIvar(cls, "_glassStyle", &LSGlassCard::m_glassStyle);
    objc::class_addIvar(cls, "_borderWidth", &LSGlassCard::m_borderWidth);
    objc::class_addIvar(cls, "_elasticPress", &LSGlassCard::m_elasticPress);
    objc::class_addIvar(cls, "_tintOverlay", &LSGlassCard::m_tintOverlay);
}

Strong<LSGlassCard> LSGlassCard::makeWithStyle(NSInteger style) {
    auto card = objc::as<LSGlassCard>(objc::class_createInstance(class_()));
    if (!card) return nullptr;
    // Initialises by message, so the method registered above runs. The result is null when
    // allocation or initialisation fails.
    return objc::send<Strong<LSGlassCard>>(card.get(), SEL_("initWithStyle:"), style);
}

// Searches direct sublayers only. The next layout replaces the card's layers, so the returned
// pointer should not be kept beyond it. Before the first layout with a real size there is nothing
// to find, and the glow exists only in style 1.
CALayer* LSGlassCard::namedLayer(std::string_view name) const {
    for (const Strong<CALayer>& sub : layer()->sublayers()) {
        if (sub->name() == name) return sub.get();
    }
    return nullptr;
}

void LSGlassCard::applyColours() {
    const bool dark = LSGlassCardImpl::isDark(this);
    if (m_tintOverlay) m_tintOverlay->setBackgroundColor(UIColor::colorWithWhite(dark ? 0.08 : 1, dark ? 0.5 : 0.55));
    CALayer* l = layer();
    l->setShadowColor(CGColorCreateSRGB(0, 0, 0, 1));
    l->setShadowOffset(CGSizeMake(0, 4));
    l->setShadowRadius(dark ? 16 : 12);
    l->setShadowOpacity(dark ? 0.25f : 0.05f);
    // This hairline is the layer's own border, separate from the gradient ring that layout draws
    // over it.
    l->setBorderWidth(0.5);
    l->setBorderColor(LSGlassCardImpl::white(dark ? 0.1 : 0.65));
}
