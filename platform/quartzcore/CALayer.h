#pragma once
// CALayer: the layer tree that UIKit's views are backed by and that the
// renderer (platform/render) draws.
//
// Geometry follows Core Animation: a layer has bounds (its own coordinate
// space), a position in its superlayer's space, an anchor point (unit
// coordinates of bounds that sits at the position) and a transform applied
// around the anchor point. frame is derived from those.
//
// The delegate (weak; for a view's layer, the view) is reached through the
// runtime, by selector, when it implements them:
//   "displayLayer:"           void(CALayer*)              replaces drawing altogether
//   "drawLayer:inContext:"    void(CALayer*, CGContextRef) draws the layer's contents
//   "layoutSublayersOfLayer:" void(CALayer*)              lays the sublayers out
// Drawing happens in `display` (the renderer calls displayIfNeeded on every
// layer it draws): the layer makes a bitmap of bounds × contentsScale
// pixels, whose user space is the layer's bounds, y growing downwards (as a
// UIKit drawing context is), calls drawInContext: (which asks the delegate)
// and keeps the picture as its contents.
//
// CACurrentMediaTime comes from platform/foundation/Clock.h, included here.
//
// Animations (CAAnimation.h) are held by key and advance with the platform
// clock; the stand-in adds no implicit animations: setting a property
// changes the model at once, whatever CATransaction says.
//
// Methods that hooks replace are sent through the runtime under their
// selectors: setFrame:, frame, setBounds:, bounds, setPosition:, position,
// setBackgroundColor:, setBorderColor:, setBorderWidth:, setCornerRadius:,
// setMasksToBounds:, setHidden:, setOpacity:, setContents:, setMask:,
// setTransform:, addSublayer:, insertSublayer:atIndex:, removeFromSuperlayer,
// setNeedsLayout, layoutIfNeeded, layoutSublayers, setNeedsDisplay, display,
// drawInContext:, addAnimation:forKey:, removeAnimationForKey:,
// removeAllAnimations. Key-value coding reaches the common properties by
// their names; keys a layer doesn't know are stored on the layer, as Core
// Animation does.

#include "platform/coregraphics/CGColor.h"
#include "platform/coregraphics/CGContext.h"
#include "platform/coregraphics/CGGeometry.h"
#include "platform/coregraphics/CGImage.h"
#include "platform/coregraphics/CGPath.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/NSArray.h"
#include "platform/foundation/NSString.h"
#include "platform/objc/Runtime.h"
#include "platform/quartzcore/CAAnimation.h"
#include "platform/quartzcore/CATransform3D.h"
#include "platform/quartzcore/CAValue.h"

#include <map>
#include <string>
#include <vector>

/// Corner bits of maskedCorners (min/max in the layer's own space: MinXMinY is top left).
using CACornerMask = NSUInteger;
inline constexpr CACornerMask kCALayerMinXMinYCorner = 1;
inline constexpr CACornerMask kCALayerMaxXMinYCorner = 2;
inline constexpr CACornerMask kCALayerMinXMaxYCorner = 4;
inline constexpr CACornerMask kCALayerMaxXMaxYCorner = 8;
inline constexpr CACornerMask kCALayerAllCorners = 15;

/// Corner curves; both are drawn as circular arcs.
inline const char* const kCACornerCurveCircular = "circular";
inline const char* const kCACornerCurveContinuous = "continuous";

/// How contents fill the bounds.
inline const char* const kCAGravityCenter = "center";
inline const char* const kCAGravityTop = "top";
inline const char* const kCAGravityBottom = "bottom";
inline const char* const kCAGravityLeft = "left";
inline const char* const kCAGravityRight = "right";
inline const char* const kCAGravityTopLeft = "topLeft";
inline const char* const kCAGravityTopRight = "topRight";
inline const char* const kCAGravityBottomLeft = "bottomLeft";
inline const char* const kCAGravityBottomRight = "bottomRight";
inline const char* const kCAGravityResize = "resize";
inline const char* const kCAGravityResizeAspect = "resizeAspect";
inline const char* const kCAGravityResizeAspectFill = "resizeAspectFill";

/// Scaling filters (stored; the renderer always interpolates smoothly, except "nearest").
inline const char* const kCAFilterLinear = "linear";
inline const char* const kCAFilterNearest = "nearest";
inline const char* const kCAFilterTrilinear = "trilinear";

class CALayer : public NSObject {
    OBJC_CLASS(CALayer)
public:
    CALayer() = default;
    ~CALayer() override;

    static Strong<CALayer> layer() { return objc::make<CALayer>(); }

    // ---- Geometry ------------------------------------------------------------

    /// The bounding box of the transformed bounds in the superlayer's space.
    CGRect frame() const { return objc::send<CGRect>(this, SEL_("frame")); }
    /// Sets bounds size and position so that frame becomes `r` (exactly so
    /// with an identity transform).
    void setFrame(const CGRect& r) { objc::send<void>(this, SEL_("setFrame:"), r); }
    CGRect bounds() const { return objc::send<CGRect>(this, SEL_("bounds")); }
    void setBounds(const CGRect& r) { objc::send<void>(this, SEL_("setBounds:"), r); }
    CGPoint position() const { return objc::send<CGPoint>(this, SEL_("position")); }
    void setPosition(const CGPoint& p) { objc::send<void>(this, SEL_("setPosition:"), p); }
    CGPoint anchorPoint() const { return m_anchorPoint; }
    void setAnchorPoint(CGPoint p) { m_anchorPoint = p; }
    CGFloat anchorPointZ() const { return m_anchorPointZ; }
    void setAnchorPointZ(CGFloat z) { m_anchorPointZ = z; }
    CATransform3D transform() const { return m_transform; }
    void setTransform(const CATransform3D& t) { objc::send<void>(this, SEL_("setTransform:"), t); }
    CGAffineTransform affineTransform() const { return CATransform3DGetAffineTransform(m_transform); }
    void setAffineTransform(const CGAffineTransform& t) { setTransform(CATransform3DMakeAffineTransform(t)); }
    /// Applied to the sublayers (their affine part is drawn).
    CATransform3D sublayerTransform() const { return m_sublayerTransform; }
    void setSublayerTransform(const CATransform3D& t) { m_sublayerTransform = t; }
    /// Siblings draw in ascending zPosition; equal values keep sublayer order.
    CGFloat zPosition() const { return m_zPosition; }
    void setZPosition(CGFloat z) { m_zPosition = z; }

    /// The map from this layer's bounds space to its superlayer's bounds
    /// space (anchor point, transform, position).
    CGAffineTransform affineTransformToSuperlayer() const;
    /// Between two layers of the same tree; a null layer means the root of this layer's tree.
    CGPoint convertPointToLayer(CGPoint p, const CALayer* layer) const;
    CGPoint convertPointFromLayer(CGPoint p, const CALayer* layer) const;
    CGRect convertRectToLayer(const CGRect& r, const CALayer* layer) const;
    CGRect convertRectFromLayer(const CGRect& r, const CALayer* layer) const;
    /// In this layer's bounds space.
    bool containsPoint(CGPoint p) const;
    /// The deepest visible layer under p (p in the superlayer's space), or null.
    CALayer* hitTest(CGPoint p);

    // ---- Appearance ---------------------------------------------------------

    CGColorRef backgroundColor() const { return m_backgroundColor; }
    void setBackgroundColor(const CGColorRef& c) { objc::send<void>(this, SEL_("setBackgroundColor:"), c); }
    /// An image tiled over the background's shape (under the background
    /// colour): what a view whose background is a pattern colour shows, as
    /// the pattern a CGColor would carry on the device. `scale` is the
    /// image's pixels per point; the first tile's top left corner sits at the
    /// bounds origin; `alpha` is the pattern colour's. Null draws nothing.
    CGImageRef LSBackgroundPattern() const { return m_backgroundPattern; }
    double LSBackgroundPatternScale() const { return m_backgroundPatternScale; }
    double LSBackgroundPatternAlpha() const { return m_backgroundPatternAlpha; }
    void LSSetBackgroundPattern(CGImageRef image, double scale, double alpha) {
        m_backgroundPattern = std::move(image);
        m_backgroundPatternScale = scale > 0 ? scale : 1;
        m_backgroundPatternAlpha = alpha;
    }
    CGFloat cornerRadius() const { return m_cornerRadius; }
    void setCornerRadius(CGFloat r) { objc::send<void>(this, SEL_("setCornerRadius:"), r); }
    CACornerMask maskedCorners() const { return m_maskedCorners; }
    void setMaskedCorners(CACornerMask m) { m_maskedCorners = m; }
    const std::string& cornerCurve() const { return m_cornerCurve; }
    void setCornerCurve(NSStringArg curve) { m_cornerCurve = curve.str(); }
    bool masksToBounds() const { return m_masksToBounds; }
    void setMasksToBounds(bool m) { objc::send<void>(this, SEL_("setMasksToBounds:"), m); }
    CGFloat borderWidth() const { return m_borderWidth; }
    void setBorderWidth(CGFloat w) { objc::send<void>(this, SEL_("setBorderWidth:"), w); }
    /// Opaque black until set, as in Core Animation.
    CGColorRef borderColor() const { return m_borderColor; }
    void setBorderColor(const CGColorRef& c) { objc::send<void>(this, SEL_("setBorderColor:"), c); }

    /// Opaque black until set; nothing shows while shadowOpacity is 0.
    CGColorRef shadowColor() const { return m_shadowColor; }
    void setShadowColor(const CGColorRef& c) { m_shadowColor = c; }
    /// (0, -3) until set, as in Core Animation.
    CGSize shadowOffset() const { return m_shadowOffset; }
    void setShadowOffset(CGSize s) { m_shadowOffset = s; }
    /// The blur radius; 3 until set.
    CGFloat shadowRadius() const { return m_shadowRadius; }
    void setShadowRadius(CGFloat r) { m_shadowRadius = r; }
    float shadowOpacity() const { return m_shadowOpacity; }
    void setShadowOpacity(float o) { m_shadowOpacity = o; }
    /// The shadow's shape in bounds space; null: the layer's own shape.
    CGPathRef shadowPath() const { return m_shadowPath; }
    void setShadowPath(const CGPathRef& p) { m_shadowPath = p; }

    /// 0…1, multiplies the layer and its sublayers (as a group when allowsGroupOpacity).
    float opacity() const { return m_opacity; }
    void setOpacity(float o) { objc::send<void>(this, SEL_("setOpacity:"), o); }
    bool isHidden() const { return m_hidden; }
    void setHidden(bool h) { objc::send<void>(this, SEL_("setHidden:"), h); }
    bool allowsGroupOpacity() const { return m_allowsGroupOpacity; }
    void setAllowsGroupOpacity(bool g) { m_allowsGroupOpacity = g; }
    bool isOpaque() const { return m_opaque; }
    void setOpaque(bool o) { m_opaque = o; }
    bool isDoubleSided() const { return m_doubleSided; }
    void setDoubleSided(bool d) { m_doubleSided = d; }
    bool shouldRasterize() const { return m_shouldRasterize; }
    void setShouldRasterize(bool r) { m_shouldRasterize = r; }
    CGFloat rasterizationScale() const { return m_rasterizationScale; }
    void setRasterizationScale(CGFloat s) { m_rasterizationScale = s; }
    bool allowsEdgeAntialiasing() const { return m_allowsEdgeAntialiasing; }
    void setAllowsEdgeAntialiasing(bool a) { m_allowsEdgeAntialiasing = a; }

    // ---- Contents -----------------------------------------------------------

    /// Animatable: the key path "contents" takes and answers a CGImageObject
    /// (nil for none); objects of other kinds set there are ignored.
    CGImageRef contents() const { return m_contents; }
    void setContents(const CGImageRef& image) { objc::send<void>(this, SEL_("setContents:"), image); }
    /// One of the kCAGravity… strings; kCAGravityResize until set.
    const std::string& contentsGravity() const { return m_contentsGravity; }
    void setContentsGravity(NSStringArg g) { m_contentsGravity = g.str(); }
    /// Pixels of contents per point; 1 until set.
    CGFloat contentsScale() const { return m_contentsScale; }
    void setContentsScale(CGFloat s) { m_contentsScale = s; }
    /// The part of the image shown, in unit coordinates; (0, 0, 1, 1) until set.
    CGRect contentsRect() const { return m_contentsRect; }
    void setContentsRect(const CGRect& r) { m_contentsRect = r; }
    /// The stretchable middle in unit coordinates of the image; the parts
    /// around it keep their size (nine-part stretch). (0, 0, 1, 1): stretch all.
    CGRect contentsCenter() const { return m_contentsCenter; }
    void setContentsCenter(const CGRect& r) { m_contentsCenter = r; }
    const std::string& minificationFilter() const { return m_minificationFilter; }
    void setMinificationFilter(NSStringArg f) { m_minificationFilter = f.str(); }
    const std::string& magnificationFilter() const { return m_magnificationFilter; }
    void setMagnificationFilter(NSStringArg f) { m_magnificationFilter = f.str(); }

    /// A layer whose alpha masks this one (in this layer's bounds space). Not
    /// a sublayer: its superlayer stays null.
    CALayer* mask() const { return m_mask.get(); }
    void setMask(Arg<CALayer> mask) { objc::send<void>(this, SEL_("setMask:"), mask); }

    // ---- Identity and filters ----------------------------------------------

    const std::string& name() const { return m_name; }
    void setName(NSStringArg name) { m_name = name.str(); }
    /// Filter objects (CAFilter.h), read by key-value coding as "filters".
    /// Applied by the renderer only to backdrop layers (CABackdropLayer).
    const std::vector<Strong<NSObject>>& filters() const { return m_filters; }
    void setFilters(std::vector<Strong<NSObject>> filters) { m_filters = std::move(filters); }
    void setFilters(const NSArray* filters);
    const std::vector<Strong<NSObject>>& backgroundFilters() const { return m_backgroundFilters; }
    void setBackgroundFilters(std::vector<Strong<NSObject>> filters) { m_backgroundFilters = std::move(filters); }
    /// A filter object or a blend-mode name string ("multiplyBlendMode", …); stored.
    NSObject* compositingFilter() const { return m_compositingFilter.get(); }
    void setCompositingFilter(NSObject* f) { m_compositingFilter = f; }

    /// The view of a view's layer. Weak.
    Strong<NSObject> delegate() const { return m_delegate.lock(); }
    void setDelegate(NSObject* d) { m_delegate = d; }

    // ---- Timing (CAMediaTiming of the layer) ----------------------------------

    /// Local time = (superlayer time − beginTime) × speed + timeOffset; the
    /// root's superlayer time is CACurrentMediaTime().
    /// A speed of 0 stops the layer's time and its sublayers': their
    /// animations hold where they are and end only once it runs again.
    float speed() const { return m_speed; }
    void setSpeed(float s);
    CFTimeInterval timeOffset() const { return m_timeOffset; }
    void setTimeOffset(CFTimeInterval t);
    CFTimeInterval beginTime() const { return m_beginTime; }
    void setBeginTime(CFTimeInterval t);
    /// Converts between layers' local times; a null layer means media time.
    CFTimeInterval convertTimeFromLayer(CFTimeInterval t, const CALayer* layer) const;
    CFTimeInterval convertTimeToLayer(CFTimeInterval t, const CALayer* layer) const;
    /// This layer's local time now.
    CFTimeInterval localTime() const { return convertTimeFromLayer(CACurrentMediaTime(), nullptr); }

    // ---- Layer tree ---------------------------------------------------------

    CALayer* superlayer() const { return m_superlayer; }
    const std::vector<Strong<CALayer>>& sublayers() const { return m_sublayers; }
    /// Replaces every sublayer (each new one leaves its old superlayer).
    void setSublayers(const std::vector<Strong<CALayer>>& layers);
    /// Appends; a layer already in a tree leaves it first.
    void addSublayer(Arg<CALayer> layer) { objc::send<void>(this, SEL_("addSublayer:"), layer); }
    /// index is clamped to the sublayer count.
    void insertSublayer(CALayer* layer, unsigned index) { objc::send<void>(this, SEL_("insertSublayer:atIndex:"), layer, index); }
    /// Next to a sublayer; a null sibling or one that is not a sublayer of
    /// this layer puts the layer at the back (below) or the front (above).
    void insertSublayerBelow(CALayer* layer, CALayer* sibling);
    void insertSublayerAbove(CALayer* layer, CALayer* sibling);
    /// Does nothing when `old` is not a sublayer; a null replacement just removes.
    void replaceSublayer(CALayer* old, CALayer* replacement);
    void removeFromSuperlayer() { objc::send<void>(this, SEL_("removeFromSuperlayer")); }
    /// The layer this one is the mask of, if any.
    CALayer* maskOwner() const { return m_maskOwner; }

    // ---- Layout and display -------------------------------------------------

    void setNeedsLayout() { objc::send<void>(this, SEL_("setNeedsLayout")); }
    bool needsLayout() const { return m_needsLayout; }
    /// Lays out from the topmost layer that needs layout down to this one's sublayers.
    void layoutIfNeeded() { objc::send<void>(this, SEL_("layoutIfNeeded")); }
    /// Asks the delegate's layoutSublayersOfLayer:; does nothing else by default.
    void layoutSublayers() { objc::send<void>(this, SEL_("layoutSublayers")); }
    void setNeedsDisplay() { objc::send<void>(this, SEL_("setNeedsDisplay")); }
    void setNeedsDisplayInRect(const CGRect&) { setNeedsDisplay(); }
    bool needsDisplay() const { return m_needsDisplay; }
    /// Calls display when needsDisplay.
    void displayIfNeeded();
    /// The delegate's displayLayer: or a fresh drawing through drawInContext:.
    void display() { objc::send<void>(this, SEL_("display")); }
    /// Asks the delegate's drawLayer:inContext:.
    void drawInContext(const CGContextRef& ctx) { objc::send<void>(this, SEL_("drawInContext:"), ctx); }
    bool needsDisplayOnBoundsChange() const { return m_needsDisplayOnBoundsChange; }
    void setNeedsDisplayOnBoundsChange(bool b) { m_needsDisplayOnBoundsChange = b; }
    /// Whether drawInContext: or the delegate draws anything (true when
    /// overridden in the runtime or the delegate answers drawLayer:inContext:).
    bool drawsContent() const;

    // ---- Animations ---------------------------------------------------------

    /// Adds a copy of `anim` under `key` (replacing one of the same key; a
    /// null key adds it under a generated unique key). A beginTime of 0 is
    /// resolved to the layer's local time now. Raises NSInvalidArgumentException for null.
    void addAnimation(Arg<CAAnimation> anim, NSStringArg key) {
        Strong<NSString> k = key.isNil() ? nullptr : NSStr(key.view());
        objc::msg<void(CAAnimation*, NSString*)>(this, SEL_("addAnimation:forKey:"), anim, k.get());
    }
    /// The copy held under key (treat as read-only), or null.
    CAAnimation* animationForKey(NSStringArg key) const;
    /// Keys in the order their animations were added.
    std::vector<std::string> animationKeys() const;
    void removeAnimationForKey(NSStringArg key) { objc::msg<void(NSString*)>(this, SEL_("removeAnimationForKey:"), NSStr(key.view())); }
    void removeAllAnimations() { objc::send<void>(this, SEL_("removeAllAnimations")); }
    bool hasAnimations() const { return !m_animations.empty(); }

    /// A copy of this layer (same class, no sublayers, no superlayer, no
    /// animations) with every animation applied at the current time. Its
    /// modelLayer is this layer. Without animations the copy holds the model values.
    Strong<CALayer> presentationLayer() const;
    /// The model layer of a presentation copy; self for a model layer.
    CALayer* modelLayer() const;
    /// Applies one animated value to this layer's state, by key path
    /// ("position.x", "transform.scale", "colors", …). Unknown paths go
    /// through key-value coding; a value of the wrong kind is ignored.
    void applyValueForKeyPath(const std::string& keyPath, Arg<NSObject> value);
    /// The current model value of a key path, boxed (null when unknown).
    Strong<NSObject> valueForAnimatableKeyPath(const std::string& keyPath) const;

    // ---- Key-value coding: unknown keys are stored on the layer ----------------
    Strong<NSObject> kvcValueForKey(const std::string& key) const override;
    void kvcSetValueForKey(NSObject* value, const std::string& key) override;

    /// Copies this layer's own state (not tree, not animations) into `other`,
    /// which is of this layer's class. Subclasses extend it.
    virtual void copyStateTo(CALayer* other) const;

    // Implementation access for the registered methods.
    struct AnimationEntry {
        std::string key;
        Strong<CAAnimation> animation;
        uint64_t serial = 0;
        uint64_t transactionToken = 0;
        bool started = false;
        /// Its end is not scheduled: the layer's time stood still when it
        /// was due to be, and it is scheduled once the time runs again.
        bool waitsForClock = false;
    };
    const std::vector<AnimationEntry>& animationEntries() const { return m_animations; }
    void finishAnimation(uint64_t serial, bool finished);

protected:
    friend struct CALayerImpl;
    friend struct CALayerMethods;

    /// The animatable and key-value properties by key path: subclasses add
    /// theirs and fall back to the base. Answers false / null for an unknown path.
    virtual bool setAnimatableValue(const std::string& keyPath, NSObject* value);
    virtual Strong<NSObject> animatableValue(const std::string& keyPath) const;

    CGRect m_bounds{};
    CGPoint m_position{};
    CGPoint m_anchorPoint{0.5, 0.5};
    CGFloat m_anchorPointZ = 0;
    CATransform3D m_transform{};
    CATransform3D m_sublayerTransform{};
    CGFloat m_zPosition = 0;

    CGColorRef m_backgroundColor;
    CGImageRef m_backgroundPattern;
    double m_backgroundPatternScale = 1;
    double m_backgroundPatternAlpha = 1;
    CGFloat m_cornerRadius = 0;
    CACornerMask m_maskedCorners = kCALayerAllCorners;
    std::string m_cornerCurve = kCACornerCurveCircular;
    bool m_masksToBounds = false;
    CGFloat m_borderWidth = 0;
    CGColorRef m_borderColor = CGColorCreateGenericRGB(0, 0, 0, 1);
    CGColorRef m_shadowColor = CGColorCreateGenericRGB(0, 0, 0, 1);
    CGSize m_shadowOffset{0, -3};
    CGFloat m_shadowRadius = 3;
    float m_shadowOpacity = 0;
    CGPathRef m_shadowPath;
    float m_opacity = 1;
    bool m_hidden = false;
    bool m_allowsGroupOpacity = true;
    bool m_opaque = false;
    bool m_doubleSided = true;
    bool m_shouldRasterize = false;
    CGFloat m_rasterizationScale = 1;
    bool m_allowsEdgeAntialiasing = false;

    CGImageRef m_contents;
    std::string m_contentsGravity = kCAGravityResize;
    CGFloat m_contentsScale = 1;
    CGRect m_contentsRect{{0, 0}, {1, 1}};
    CGRect m_contentsCenter{{0, 0}, {1, 1}};
    std::string m_minificationFilter = kCAFilterLinear;
    std::string m_magnificationFilter = kCAFilterLinear;
    Strong<CALayer> m_mask;

    std::string m_name;
    std::vector<Strong<NSObject>> m_filters;
    std::vector<Strong<NSObject>> m_backgroundFilters;
    Strong<NSObject> m_compositingFilter;
    Weak<NSObject> m_delegate;

    float m_speed = 1;
    CFTimeInterval m_timeOffset = 0;
    CFTimeInterval m_beginTime = 0;

    CALayer* m_superlayer = nullptr;  // the superlayer holds this layer strongly
    CALayer* m_maskOwner = nullptr;
    std::vector<Strong<CALayer>> m_sublayers;
    bool m_needsLayout = false;
    bool m_needsDisplay = false;
    bool m_needsDisplayOnBoundsChange = false;

    std::vector<AnimationEntry> m_animations;
    Weak<CALayer> m_model;  // set on presentation copies
    bool m_isPresentation = false;
    std::map<std::string, Strong<NSObject>> m_extraValues;
};
