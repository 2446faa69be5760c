#include "lustrine/ui/LSBubbleEffects.h"

#include "platform/coregraphics/CGPath.h"
#include "platform/foundation/NSDictionary.h"
#include "platform/foundation/NSValue.h"
#include "platform/quartzcore/CAAnimation.h"
#include "platform/quartzcore/CAEmitterLayer.h"
#include "platform/quartzcore/CAGradientLayer.h"
#include "platform/quartzcore/CAShapeLayer.h"
#include "platform/quartzcore/CATransform3D.h"
#include "platform/quartzcore/CAValue.h"
#include "platform/uikit/UIGraphics.h"
#include "platform/uikit/UIScreen.h"

#include <cmath>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr double kPi = 3.14159265358979323846;
/// Set by the first application: until then no view can carry effects.
bool g_appliedInProcess = false;
constexpr CGFloat kFillZ = 10, kBorderZ = 20;

/// The layer state that the effects change, kept from before the first
/// application so that removal leaves the layer as it was.
const char kSavedLayerStateKey = 0;
/// The area the effect layers were built or last fitted for (NSValue rect).
const char kBuiltAreaKey = 0;
/// The subview whose frame the effects cover (weak).
const char kSourceKey = 0;
/// YES while a fill clips the view (to its bounds or to the area).
const char kClipsKey = 0;
/// The clip mask the effects put on the view when their area reaches past
/// its bounds.
constexpr const char* kClipMaskName = "lsFxExtraClip";

CGColorRef withAlpha(UIColor* colour, CGFloat alpha) { return CGColorCreateCopyWithAlpha(colour->CGColor(), alpha); }
Strong<NSObject> colourObject(const CGColorRef& c) { return CGColorObjectMake(c); }

std::mt19937& randomSource() {
    // One sequence per process: every application draws new values, and a
    // run of the program draws the same ones, so its pictures repeat.
    static std::mt19937 s_random(0x1f5e0c3u);
    return s_random;
}
int randomBelow(int n) { return n <= 0 ? 0 : int(randomSource()() % unsigned(n)); }

bool startsWith(std::string_view name, std::string_view prefix) { return name.substr(0, prefix.size()) == prefix; }

Strong<CABasicAnimation> basic(const char* keyPath, Strong<NSObject> from, Strong<NSObject> to, double duration, bool autoreverse,
                               bool eased) {
    Strong<CABasicAnimation> a = CABasicAnimation::animationWithKeyPath(keyPath);
    a->setFromValue(from);
    a->setToValue(to);
    a->setDuration(duration);
    a->setAutoreverses(autoreverse);
    a->setRepeatCount(HUGE_VALF);
    if (eased) a->setTimingFunction(CAMediaTimingFunction::functionWithName(kCAMediaTimingFunctionEaseInEaseOut));
    return a;
}

Strong<CAKeyframeAnimation> keyframes(const char* keyPath, std::vector<Strong<NSObject>> values, std::vector<double> keyTimes,
                                      double duration, bool autoreverse) {
    Strong<CAKeyframeAnimation> a = CAKeyframeAnimation::animationWithKeyPath(keyPath);
    a->setValues(std::move(values));
    if (!keyTimes.empty()) a->setKeyTimes(std::move(keyTimes));
    a->setDuration(duration);
    a->setAutoreverses(autoreverse);
    a->setRepeatCount(HUGE_VALF);
    return a;
}

Strong<NSObject> colourList(const std::vector<CGColorRef>& colours) {
    Strong<NSMutableArray> list = NSMutableArray::array();
    for (const CGColorRef& c : colours) {
        Strong<NSObject> boxed = colourObject(c);
        list->addObject(boxed.get());
    }
    return list;
}

// --- the layer state kept for removal

void saveLayerState(UIView* view) {
    if (objc::objc_getAssociatedObject(view, &kSavedLayerStateKey)) return;
    CALayer* layer = view->layer();
    Strong<NSMutableDictionary> saved = NSMutableDictionary::dictionary();
    saved->setObject(NSNumber::numberWithBool(layer->masksToBounds()), NSStr("masksToBounds"));
    saved->setObject(NSNumber::numberWithDouble(layer->shadowOpacity()), NSStr("shadowOpacity"));
    saved->setObject(NSNumber::numberWithDouble(layer->shadowRadius()), NSStr("shadowRadius"));
    saved->setObject(NSValue::valueWith(layer->shadowOffset()), NSStr("shadowOffset"));
    if (layer->shadowColor()) {
        Strong<NSObject> colour = colourObject(layer->shadowColor());
        saved->setObject(colour.get(), NSStr("shadowColor"));
    }
    if (layer->mask()) saved->setObject(layer->mask(), NSStr("mask"));
    objc::objc_setAssociatedObject(view, &kSavedLayerStateKey, saved.get(), objc::AssociationPolicy::RetainNonatomic);
}

NSDictionary* savedState(UIView* view) { return objc::as<NSDictionary>(objc::objc_getAssociatedObject(view, &kSavedLayerStateKey)); }

/// The shadow as it was before the first application; none when nothing was
/// kept.
void restoreShadow(UIView* view) {
    NSDictionary* saved = savedState(view);
    CALayer* layer = view->layer();
    if (!saved) {
        // Nothing kept: no shadow, as the glow leaves it when it goes.
        layer->setShadowColor(nullptr);
        layer->setShadowRadius(0);
        layer->setShadowOpacity(0);
        return;
    }
    auto number = [&](const char* key) { return objc::as<NSNumber>(saved->objectForKey(key)); };
    if (NSNumber* opacity = number("shadowOpacity")) layer->setShadowOpacity(float(opacity->doubleValue()));
    if (NSNumber* radius = number("shadowRadius")) layer->setShadowRadius(radius->doubleValue());
    CGSize offset = CGSizeZero;
    if (auto* value = objc::as<NSValue>(saved->objectForKey("shadowOffset")); value && value->get(&offset)) layer->setShadowOffset(offset);
    NSObject* colour = saved->objectForKey("shadowColor");
    layer->setShadowColor(colour ? CGColorFromObject(colour) : nullptr);
}

/// The clipping and mask as they were before the first application.
void restoreClipping(UIView* view) {
    NSDictionary* saved = savedState(view);
    if (!saved) return;
    CALayer* layer = view->layer();
    if (auto* masks = objc::as<NSNumber>(saved->objectForKey("masksToBounds"))) layer->setMasksToBounds(masks->boolValue());
    layer->setMask(objc::as<CALayer>(saved->objectForKey("mask")));
}

void forgetLayerState(UIView* view) {
    for (const char* key : {&kSavedLayerStateKey, &kBuiltAreaKey, &kClipsKey})
        objc::objc_setAssociatedObject(view, key, nullptr, objc::AssociationPolicy::RetainNonatomic);
}

// --- clipping

bool insideBounds(const CGRect& area, const CGRect& bounds) {
    return area.origin.x >= bounds.origin.x - 0.5 && area.origin.y >= bounds.origin.y - 0.5 &&
           area.origin.x + area.size.width <= bounds.origin.x + bounds.size.width + 0.5 &&
           area.origin.y + area.size.height <= bounds.origin.y + bounds.size.height + 0.5;
}

bool ownClipMask(CALayer* layer) { return layer->mask() && layer->mask()->name() == kClipMaskName; }

/// The view clips to its bounds; when the area reaches past them (a bubble
/// the time label widened), it clips to the area instead, so the widened
/// part stays in sight.
void clipToArea(UIView* view, const CGRect& area) {
    CALayer* layer = view->layer();
    if (insideBounds(area, view->bounds())) {
        if (ownClipMask(layer)) layer->setMask(nullptr);
        view->setClipsToBounds(true);
        return;
    }
    Strong<CALayer> mask = ownClipMask(layer) ? Strong<CALayer>(layer->mask()) : CALayer::layer();
    mask->setName(kClipMaskName);
    mask->setBackgroundColor(CGColorCreateGenericGray(0, 1));
    mask->setFrame(area);
    layer->setMask(mask.get());
    layer->setMasksToBounds(false);
}

// --- fills

void addFill(UIView* view, CALayer* fill) {
    fill->setName(kLSFxFill);
    fill->setZPosition(kFillZ);
    view->layer()->addSublayer(fill);
}

void buildParticles(UIView* view, const CGRect& r, UIColor* p) {
    Strong<CAEmitterLayer> emitter = objc::make<CAEmitterLayer>();
    emitter->setFrame(r);
    emitter->setEmitterPosition(CGPointMake(0.5 * r.size.width, 0.5 * r.size.height));
    emitter->setEmitterSize(r.size);
    emitter->setEmitterShape(kCAEmitterLayerRectangle);
    emitter->setRenderMode(kCAEmitterLayerAdditive);
    Strong<CAEmitterCell> cell = objc::make<CAEmitterCell>();
    cell->setBirthRate(12);
    cell->setLifetime(2);
    cell->setLifetimeRange(0.8f);
    cell->setVelocity(8);
    cell->setVelocityRange(5);
    cell->setEmissionRange(2 * kPi);
    cell->setScale(0.06);
    cell->setScaleRange(0.03);
    cell->setScaleSpeed(-0.01);
    cell->setAlphaSpeed(-0.4f);
    cell->setColor(withAlpha(p, 0.9));
    cell->setRedRange(0.15f);
    cell->setGreenRange(0.15f);
    cell->setBlueRange(0.15f);
    Strong<UIImage> image = LSBubbleParticleImage();
    cell->setContents(image->CGImage());
    cell->setContentsScale(image->scale());
    emitter->setEmitterCells({cell});
    addFill(view, emitter.get());
}

void buildSheen(UIView* view, const CGRect& r, UIColor* p) {
    const CGFloat w = r.size.width;
    Strong<CAGradientLayer> g = CAGradientLayer::layer();
    g->setFrame(CGRectMake(r.origin.x - w, r.origin.y, 3 * w, r.size.height));
    g->setColors({withAlpha(p, 0), withAlpha(p, 0.25), withAlpha(p, 0), withAlpha(p, 0.18), withAlpha(p, 0)});
    g->setStartPoint(CGPointMake(0, 0.5));
    g->setEndPoint(CGPointMake(1, 0.5));
    const CGFloat x = g->position().x;
    g->addAnimation(basic("position.x", CANumber(x - w), CANumber(x + w), 2.5, false, true), "f");
    addFill(view, g.get());
}

std::vector<CGColorRef> driftColours(UIColor* p, UIColor* s, bool second) {
    if (second) return {withAlpha(s, 0.18), withAlpha(p, 0.15), withAlpha(s, 0.2), withAlpha(p, 0.15)};
    return {withAlpha(p, 0.15), withAlpha(s, 0.2), withAlpha(p, 0.18), withAlpha(s, 0.15)};
}

void buildDrift(UIView* view, const CGRect& r, UIColor* p, UIColor* s) {
    const CGFloat w = r.size.width;
    Strong<CAGradientLayer> g = CAGradientLayer::layer();
    g->setFrame(CGRectMake(r.origin.x - 0.5 * w, r.origin.y, 2 * w, r.size.height));
    g->setColors(driftColours(p, s, false));
    g->setStartPoint(CGPointMake(0, 0));
    g->setEndPoint(CGPointMake(1, 1));
    const CGFloat x = g->position().x;
    g->addAnimation(basic("position.x", CANumber(x - 0.5 * w), CANumber(x + 0.5 * w), 4, true, true), "ap");
    g->addAnimation(keyframes("colors", {colourList(driftColours(p, s, false)), colourList(driftColours(p, s, true))}, {}, 5, true), "ac");
    addFill(view, g.get());
}

CGPathRef ringPath(const CGRect& r) {
    CGMutablePathRef path = CGPathCreateMutable();
    const CGFloat radius = 0.5 * std::sqrt(r.size.width * r.size.width + r.size.height * r.size.height);
    CGPathAddArc(path, nullptr, 0.5 * r.size.width, 0.5 * r.size.height, radius, 0, 2 * kPi, false);
    return path;
}

void buildRings(UIView* view, const CGRect& r, UIColor* p) {
    for (int i = 0; i < 3; ++i) {
        Strong<CAShapeLayer> ring = CAShapeLayer::layer();
        ring->setFrame(r);
        ring->setFillColor(nullptr);
        ring->setStrokeColor(withAlpha(p, 0.3));
        ring->setLineWidth(1.5);
        ring->setPath(ringPath(r));
        Strong<CABasicAnimation> scale = basic("transform.scale", CANumber(0.05), CANumber(1), 3, false, false);
        Strong<CABasicAnimation> fade = basic("opacity", CANumber(0.5), CANumber(0), 3, false, false);
        const CFTimeInterval begin = ring->convertTimeFromLayer(CACurrentMediaTime(), nullptr) + i;
        scale->setBeginTime(begin);
        fade->setBeginTime(begin);
        ring->addAnimation(scale, "rs");
        ring->addAnimation(fade, "ro");
        addFill(view, ring.get());
    }
}

void buildSparkles(UIView* view, const CGRect& r, UIColor* p) {
    for (int i = 0; i < 12; ++i) {
        const CGFloat outer = 3 + randomBelow(4), inner = 0.38 * outer;
        CGMutablePathRef path = CGPathCreateMutable();
        for (int k = 0; k < 10; ++k) {
            const double angle = k * kPi / 5 + kPi / 2;
            const CGFloat radius = k % 2 == 0 ? outer : inner;
            const CGFloat x = outer + radius * std::cos(angle), y = outer - radius * std::sin(angle);
            if (k == 0) CGPathMoveToPoint(path, nullptr, x, y);
            else CGPathAddLineToPoint(path, nullptr, x, y);
        }
        CGPathCloseSubpath(path);
        Strong<CAShapeLayer> star = CAShapeLayer::layer();
        star->setPath(path);
        star->setFillColor(withAlpha(p, 0.85));
        star->setBounds(CGRectMake(0, 0, 2 * outer, 2 * outer));
        star->setPosition(CGPointMake(r.origin.x + randomBelow(int(r.size.width)), r.origin.y + randomBelow(int(r.size.height))));
        Strong<CABasicAnimation> twinkle = basic("opacity", CANumber(0.1), CANumber(0.95), 0.8 + randomBelow(15) / 10.0, true, false);
        twinkle->setBeginTime(star->convertTimeFromLayer(CACurrentMediaTime(), nullptr) + randomBelow(20) / 10.0);
        star->addAnimation(twinkle, "twinkle");
        star->addAnimation(basic("transform.rotation.z", CANumber(0), CANumber(2 * kPi), 8 + randomBelow(40) / 10.0, false, false), "spin");
        addFill(view, star.get());
    }
}

// --- borders

CGPathRef outlinePath(UIView* view, const CGRect& r) {
    const CGFloat radius = std::min({LSEffectCornerRadius(view), r.size.width / 2, r.size.height / 2});
    return CGPathCreateWithRoundedRect(CGRectMake(0, 0, r.size.width, r.size.height), radius, radius, nullptr);
}

Strong<CAShapeLayer> outline(UIView* view, const CGRect& r) {
    Strong<CAShapeLayer> line = CAShapeLayer::layer();
    line->setName(kLSFxBorder);
    line->setFrame(r);
    line->setPath(outlinePath(view, r));
    line->setFillColor(nullptr);
    line->setZPosition(kBorderZ);
    return line;
}

void buildBorder(UIView* view, const CGRect& r, NSInteger border, UIColor* p, UIColor* s) {
    Strong<CAShapeLayer> line = outline(view, r);
    const CGFloat w = r.size.width;
    if (border == 1) {
        line->setStrokeColor(p->CGColor());
        line->setLineWidth(2);
        Strong<CAGradientLayer> band = CAGradientLayer::layer();
        band->setFrame(CGRectMake(0, 0, 3 * w, r.size.height));
        band->setColors({UIColor::clearColor()->CGColor(), UIColor::whiteColor()->CGColor(), UIColor::clearColor()->CGColor()});
        band->setStartPoint(CGPointMake(0, 0.5));
        band->setEndPoint(CGPointMake(1, 0.5));
        band->addAnimation(basic("position.x", CANumber(-w), CANumber(2 * w), 2, false, false), "m");
        line->setMask(band.get());
        line->addAnimation(basic("strokeColor", colourObject(withAlpha(p, 0.9)), colourObject(withAlpha(s, 0.9)), 3, true, false), "c");
    } else if (border == 2) {
        line->setLineWidth(2);
        std::vector<Strong<NSObject>> colours;
        for (UIColor* c : {UIColor::redColor(), UIColor::orangeColor(), UIColor::yellowColor(), UIColor::greenColor(), UIColor::cyanColor(),
                           UIColor::blueColor(), UIColor::purpleColor(), UIColor::redColor()})
            colours.push_back(colourObject(c->CGColor()));
        line->addAnimation(keyframes("strokeColor", std::move(colours), {}, 4, false), "rainbow");
    } else {
        line->setStrokeColor(withAlpha(p, 0.8));
        line->setLineWidth(1.5);
        line->setLineDashPattern(std::vector<CGFloat>{6, 4});
        line->addAnimation(basic("lineDashPhase", CANumber(0), CANumber(20), 0.8, false, false), "march");
    }
    view->layer()->addSublayer(line.get());
}

void buildGlow(UIView* view, UIColor* p) {
    CALayer* layer = view->layer();
    layer->setMasksToBounds(false);
    layer->setShadowOffset(CGSizeMake(0, 0));
    layer->setShadowColor(p->CGColor());
    layer->setShadowRadius(10);
    layer->setShadowOpacity(0);
    std::vector<Strong<NSObject>> values;
    for (double v : {0.0, 0.7, 0.2, 0.6, 0.0}) values.push_back(CANumber(v));
    layer->addAnimation(keyframes("shadowOpacity", std::move(values), {0, 0.25, 0.5, 0.75, 1}, 3, false), kLSFxGlow);
    layer->addAnimation(basic("shadowRadius", CANumber(6), CANumber(14), 1.5, true, false), kLSFxGlowRadius);
}

// --- bodies

void buildBody(UIView* view, NSInteger body) {
    Strong<CAPropertyAnimation> a;
    switch (body) {
    case 1: a = basic("transform.translation.y", CANumber(-1.8), CANumber(1.8), 2, true, true); break;
    case 2: a = basic("transform.scale", CANumber(1), CANumber(1.025), 0.8, true, true); break;
    case 3: a = basic("transform.rotation.z", CANumber(-0.018), CANumber(0.018), 2.5, true, true); break;
    default: {
        std::vector<Strong<NSObject>> values;
        for (const auto& [x, y] : {std::pair{1.0, 1.0}, {1.06, 0.94}, {0.96, 1.04}, {1.02, 0.98}, {1.0, 1.0}})
            values.push_back(CAValueWithTransform(CATransform3DMakeScale(x, y, 1)));
        Strong<CAKeyframeAnimation> k = keyframes("transform", std::move(values), {0, 0.25, 0.5, 0.75, 1}, 2.5, false);
        k->setTimingFunction(CAMediaTimingFunction::functionWithName(kCAMediaTimingFunctionEaseInEaseOut));
        a = k;
    }
    }
    view->layer()->addAnimation(a, kLSFxBody);
}

void rememberArea(UIView* view, const CGRect& area) {
    objc::objc_setAssociatedObject(view, &kBuiltAreaKey, NSValue::valueWith(area), objc::AssociationPolicy::RetainNonatomic);
}

/// The same animation moved to travel `delta` further at both ends, put back
/// under its key with its begin time, so that it goes on where it was.
void shiftTravel(CALayer* layer, const char* key, CGFloat fromDelta, CGFloat toDelta) {
    auto* running = objc::as<CABasicAnimation>(layer->animationForKey(key));
    if (!running) return;
    Strong<CAAnimation> copy = running->clone();
    auto* moved = objc::as<CABasicAnimation>(copy.get());
    auto* from = objc::as<NSNumber>(running->fromValue());
    auto* to = objc::as<NSNumber>(running->toValue());
    if (!moved || !from || !to) return;
    moved->setFromValue(CANumber(from->doubleValue() + fromDelta));
    moved->setToValue(CANumber(to->doubleValue() + toDelta));
    layer->addAnimation(copy, key);
}

} // namespace

Strong<UIImage> LSBubbleParticleImage() {
    const CGFloat side = 16;
    UIGraphicsBeginImageContextWithOptions(CGSizeMake(side, side), false, UIScreen::mainScreen()->scale());
    CGContextRef c = UIGraphicsGetCurrentContext();
    // White, so that the cell's colour is what shows: the emitter multiplies
    // the contents by it.
    CGContextSetRGBFillColor(c, 1, 1, 1, 1);
    CGContextFillEllipseInRect(c, CGRectMake(0, 0, side, side));
    Strong<UIImage> image = UIGraphicsGetImageFromCurrentImageContext();
    UIGraphicsEndImageContext();
    return image;
}

CGFloat LSEffectCornerRadius(UIView* view) {
    const CGFloat r = view ? view->layer()->cornerRadius() : 0;
    return r > 0 ? r : 12;
}

void LSRemoveLayersWithPrefix(UIView* view, std::string_view prefix) {
    if (!view) return;
    const std::vector<Strong<CALayer>> layers = view->layer()->sublayers();
    for (const Strong<CALayer>& layer : layers) {
        if (layer->name().empty() || !startsWith(layer->name(), prefix)) continue;
        layer->removeAllAnimations();
        layer->removeFromSuperlayer();
    }
}

void LSRemoveEffectLayers(UIView* view) {
    if (!view) return;
    LSRemoveLayersWithPrefix(view, kLSFxExtra);
    LSRemoveLayersWithPrefix(view, kLSFxBorder);
    LSRemoveLayersWithPrefix(view, kLSFxFill);
    CALayer* layer = view->layer();
    layer->removeAnimationForKey(kLSFxBody);
    layer->removeAnimationForKey(kLSFxGlow);
    layer->removeAnimationForKey(kLSFxGlowRadius);
    restoreShadow(view);
    restoreClipping(view);
    forgetLayerState(view);
}

void LSClearBubbleEffects(UIView* view) {
    if (view) LSRemoveEffectLayers(view);
}

BOOL LSHasBubbleEffects(UIView* view) {
    if (!view) return NO;
    CALayer* layer = view->layer();
    for (const Strong<CALayer>& sub : layer->sublayers()) {
        if (startsWith(sub->name(), "lsFx")) return YES;
    }
    for (const char* key : {kLSFxBody, kLSFxGlow, kLSFxGlowRadius}) {
        if (layer->animationForKey(key)) return YES;
    }
    return NO;
}

void LSSetBubbleEffectSource(UIView* view, UIView* source) {
    if (!view) return;
    objc::objc_setAssociatedObject(view, &kSourceKey, source, objc::AssociationPolicy::Assign);
}

CGRect LSBubbleEffectArea(UIView* view) {
    if (!view) return CGRectZero;
    auto* source = objc::as<UIView>(objc::objc_getAssociatedObject(view, &kSourceKey));
    if (source && source->superview() == view) return source->frame();
    return view->bounds();
}

void LSApplyBubbleEffects(UIView* view, NSInteger body, NSInteger border, NSInteger fill, UIColor* primary, UIColor* secondary) {
    if (!view) return;
    UIColor* p = primary ? primary : UIColor::cyanColor();
    UIColor* s = secondary ? secondary : UIColor::purpleColor();
    if (body == 0 && border == 0 && fill == 0) return LSRemoveEffectLayers(view);
    saveLayerState(view);
    const CGRect area = LSBubbleEffectArea(view);
    const bool sized = area.size.width >= 1 && area.size.height >= 1;

    LSRemoveLayersWithPrefix(view, kLSFxFill);
    switch (fill) {
    case 1: buildParticles(view, area, p); break;
    case 2: if (sized) buildSheen(view, area, p); break;
    case 3: if (sized) buildDrift(view, area, p, s); break;
    case 4: if (sized) buildRings(view, area, p); break;
    case 5: if (sized) buildSparkles(view, area, p); break;
    default: break;
    }

    LSRemoveLayersWithPrefix(view, kLSFxBorder);
    view->layer()->removeAnimationForKey(kLSFxGlow);
    view->layer()->removeAnimationForKey(kLSFxGlowRadius);
    if (border >= 1 && border <= 3 && sized) buildBorder(view, area, border, p, s);
    // Without the glow the shadow is the layer's own again.
    if (border == 4) buildGlow(view, p);
    else restoreShadow(view);

    view->layer()->removeAnimationForKey(kLSFxBody);
    if (body >= 1 && body <= 4) buildBody(view, body);

    const bool clips = fill != 0;
    if (clips) clipToArea(view, area);
    else if (border != 4) restoreClipping(view);
    objc::objc_setAssociatedObject(view, &kClipsKey, clips ? NSNumber::numberWithBool(true) : nullptr, objc::AssociationPolicy::RetainNonatomic);
    rememberArea(view, area);
    g_appliedInProcess = true;
}

BOOL LSBubbleEffectsAppliedInProcess() { return g_appliedInProcess; }

void LSRefitBubbleEffects(UIView* view) {
    if (!view) return;
    auto* built = objc::as<NSValue>(objc::objc_getAssociatedObject(view, &kBuiltAreaKey));
    if (!built) return;
    CGRect was = CGRectZero;
    if (!built->get(&was)) return;
    const CGRect area = LSBubbleEffectArea(view);
    if (CGRectEqualToRect(was, area) || area.size.width < 1 || area.size.height < 1) return;
    const CGFloat dx = area.origin.x - was.origin.x, dw = area.size.width - was.size.width;
    CALayer* layer = view->layer();
    const std::vector<Strong<CALayer>> sublayers = layer->sublayers();
    for (const Strong<CALayer>& sub : sublayers) {
        if (sub->name() == kLSFxBorder) {
            auto* line = objc::as<CAShapeLayer>(sub.get());
            sub->setFrame(area);
            if (line) line->setPath(outlinePath(view, area));
            if (CALayer* band = sub->mask()) {
                band->setFrame(CGRectMake(0, 0, 3 * area.size.width, area.size.height));
                shiftTravel(band, "m", -dw, 2 * dw);
            }
            continue;
        }
        if (sub->name() != kLSFxFill) continue;
        if (auto* emitter = objc::as<CAEmitterLayer>(sub.get())) {
            emitter->setFrame(area);
            emitter->setEmitterPosition(CGPointMake(0.5 * area.size.width, 0.5 * area.size.height));
            emitter->setEmitterSize(area.size);
        } else if (auto* g = objc::as<CAGradientLayer>(sub.get()); g && g->animationForKey("f")) {
            const CGFloat oldX = g->position().x;
            g->setFrame(CGRectMake(area.origin.x - area.size.width, area.origin.y, 3 * area.size.width, area.size.height));
            const CGFloat move = g->position().x - oldX;
            shiftTravel(g, "f", move - dw, move + dw);
        } else if (g && g->animationForKey("ap")) {
            const CGFloat oldX = g->position().x;
            g->setFrame(CGRectMake(area.origin.x - 0.5 * area.size.width, area.origin.y, 2 * area.size.width, area.size.height));
            const CGFloat move = g->position().x - oldX;
            shiftTravel(g, "ap", move - 0.5 * dw, move + 0.5 * dw);
        } else if (auto* shape = objc::as<CAShapeLayer>(sub.get()); shape && shape->animationForKey("rs")) {
            shape->setFrame(area);
            shape->setPath(ringPath(area));
        } else {
            // A sparkle keeps its place in the bubble; a bubble widened to
            // the left takes the sparkles along.
            sub->setPosition(CGPointMake(sub->position().x + dx, sub->position().y + area.origin.y - was.origin.y));
        }
    }
    if (objc::objc_getAssociatedObject(view, &kClipsKey)) clipToArea(view, area);
    rememberArea(view, area);
}
