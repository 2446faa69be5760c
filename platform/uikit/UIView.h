#pragma once
// Views: the layer-backed view tree with UIKit's geometry, lifecycle calls,
// layout passes, hit testing, traits and tint.
//
// Making views: a view is made through the runtime so that host subclasses
// and hooks of init methods take part: `UIView::make(frame)` or
// `UIView::make<T>(frame)` is `class_createInstance(cls)` followed by
// "initWithFrame:". Every view owns a layer of its +layerClass (CALayer
// unless a subclass answers another class) whose delegate is the view;
// frame, bounds, center, transform, alpha, hidden, opaque, clipsToBounds
// and the background colour live on the layer.
//
// Hookable methods are sent through the runtime under their selectors (see
// each member). Their implementations are registered on "UIView"; a
// subclass overrides one by registering its own and calling the superclass's
// with objc::sendSuper.
//
// Lifecycle, in UIKit's order. addSubview: (moving into a window):
// willMoveToSuperview:, willMoveToWindow: (top-down over the subtree),
// didMoveToWindow (top-down), didMoveToSuperview, then the superview's
// didAddSubview:. Removal: the superview's willRemoveSubview:,
// willMoveToSuperview: nil, willMoveToWindow: nil, didMoveToWindow,
// didMoveToSuperview. Window callbacks happen only when the window changes.
//
// Layout: setNeedsLayout marks the view (and its layer) and schedules one
// layout pass on the main queue; the pass walks every window from the top
// and sends layoutSubviews to each marked view, a superview before its
// subviews. layoutIfNeeded runs the pass at once from the highest marked
// ancestor of the view, and the layer's layoutIfNeeded reaches the same
// views through layoutSublayersOfLayer:. Adding or removing a subview and
// changing the bounds size mark the view. The current trait collection is
// the view's while layoutSubviews, drawRect: and traitCollectionDidChange:
// run. Whichever path lays a controller's root view out sends the controller
// viewWillLayoutSubviews just before the view's layoutSubviews and
// viewDidLayoutSubviews just after, once per pass.
//
// Safe area: a window's safe area is the main screen's insets where the
// window reaches into them (top 47, bottom 34). Any other view's is the part
// of its superview's unsafe margins (outside the superview's bounds inset by
// its safe area) that the view covers, each edge at most the view's size.
// A controller's root view then takes, edge by edge, the larger of that and
// the controller's content overlay insets (the bars of its container, see
// UIViewController::LSContentOverlayInsets), plus the controller's
// additionalSafeAreaInsets. Views outside a window have none. The value is
// computed when asked; the layout pass compares it with the one it saw last
// for every view it visits and, when it changed, sends safeAreaInsetsDidChange
// to the view, then viewSafeAreaInsetsDidChange to its controller, and lays
// the view out in the same pass. Moving a view schedules a pass so that the
// change is seen.
//
// Autoresizing: when a view's bounds size changes and autoresizesSubviews is
// on, each subview's frame is changed by its mask: the change in width is
// shared by the flexible parts among (left margin, width, right margin) in
// proportion to their current sizes (equally when they are all zero), and
// the same for heights.
//
// Traits: a view's trait collection is its superview's (a window's is the
// application's, UIApplication.h) with the nearest overrideUserInterfaceStyle
// applied; a view without a superview takes the application's. When the
// effective collection of a view in a window changes (appearance switch,
// override, move to another window) it is sent traitCollectionDidChange:
// with the previous collection, top-down, its owning controller first; its
// background colour is resolved again before that.
//
// Controllers plug in through m_viewDelegate: the controller whose root view
// this is (weak). nextResponder answers it, traits come from it when it
// answers "overrideUserInterfaceStyle", and it receives traitCollectionDidChange:
// before its view.

#include "platform/coregraphics/CGContext.h"
#include "platform/foundation/NSArray.h"
#include "platform/quartzcore/CALayer.h"
#include "platform/uikit/UIColor.h"
#include "platform/uikit/UIGeometry.h"
#include "platform/uikit/UIResponder.h"
#include "platform/uikit/UITraitCollection.h"

#include <functional>
#include <vector>

class UIWindow;
class UIImage;

using UIViewAutoresizing = NSUInteger;
inline constexpr UIViewAutoresizing UIViewAutoresizingNone = 0;
inline constexpr UIViewAutoresizing UIViewAutoresizingFlexibleLeftMargin = 1 << 0;
inline constexpr UIViewAutoresizing UIViewAutoresizingFlexibleWidth = 1 << 1;
inline constexpr UIViewAutoresizing UIViewAutoresizingFlexibleRightMargin = 1 << 2;
inline constexpr UIViewAutoresizing UIViewAutoresizingFlexibleTopMargin = 1 << 3;
inline constexpr UIViewAutoresizing UIViewAutoresizingFlexibleHeight = 1 << 4;
inline constexpr UIViewAutoresizing UIViewAutoresizingFlexibleBottomMargin = 1 << 5;

enum UIViewContentMode : NSInteger {
    UIViewContentModeScaleToFill = 0,
    UIViewContentModeScaleAspectFit = 1,
    UIViewContentModeScaleAspectFill = 2,
    UIViewContentModeRedraw = 3,
    UIViewContentModeCenter = 4,
    UIViewContentModeTop = 5,
    UIViewContentModeBottom = 6,
    UIViewContentModeLeft = 7,
    UIViewContentModeRight = 8,
    UIViewContentModeTopLeft = 9,
    UIViewContentModeTopRight = 10,
    UIViewContentModeBottomLeft = 11,
    UIViewContentModeBottomRight = 12,
};

enum UIViewTintAdjustmentMode : NSInteger {
    UIViewTintAdjustmentModeAutomatic = 0,
    UIViewTintAdjustmentModeNormal = 1,
    UIViewTintAdjustmentModeDimmed = 2,
};

/// The value of intrinsicContentSize dimensions that have none.
inline constexpr CGFloat UIViewNoIntrinsicMetric = -1;

class UIView : public UIResponder {
    OBJC_CLASS(UIView)
public:
    UIView() = default;
    ~UIView() override;

    // --- making views
    /// A new instance of `cls` (a UIView subclass) sent "initWithFrame:".
    static Strong<UIView> makeOfClass(Class cls, const CGRect& frame = CGRectZero);
    static Strong<UIView> make(const CGRect& frame = CGRectZero) { return makeOfClass(UIView::class_(), frame); }
    template <class T>
    static Strong<T> make(const CGRect& frame = CGRectZero) {
        return objc::as<T>(makeOfClass(T::class_(), frame));
    }
    /// "initWithFrame:" (the designated initialiser; "init" sends it with a zero frame).
    Strong<UIView> initWithFrame(const CGRect& frame) { return objc::send<Strong<UIView>>(this, SEL_("initWithFrame:"), frame); }
    /// "+layerClass" of the view's class.
    Class layerClass() const;

    // --- geometry
    CGRect frame() const { return objc::send<CGRect>(this, SEL_("frame")); }
    void setFrame(const CGRect& f) { objc::send<void>(this, SEL_("setFrame:"), f); }
    CGRect bounds() const { return objc::send<CGRect>(this, SEL_("bounds")); }
    void setBounds(const CGRect& b) { objc::send<void>(this, SEL_("setBounds:"), b); }
    CGPoint center() const { return objc::send<CGPoint>(this, SEL_("center")); }
    void setCenter(const CGPoint& c) { objc::send<void>(this, SEL_("setCenter:"), c); }
    CGAffineTransform transform() const { return objc::send<CGAffineTransform>(this, SEL_("transform")); }
    void setTransform(const CGAffineTransform& t) { objc::send<void>(this, SEL_("setTransform:"), t); }

    // --- appearance
    CGFloat alpha() const { return objc::send<CGFloat>(this, SEL_("alpha")); }
    void setAlpha(CGFloat a) { objc::send<void>(this, SEL_("setAlpha:"), a); }
    bool isHidden() const { return objc::send<bool>(this, SEL_("isHidden")); }
    void setHidden(bool h) { objc::send<void>(this, SEL_("setHidden:"), h); }
    bool isOpaque() const { return objc::send<bool>(this, SEL_("isOpaque")); }
    void setOpaque(bool o) { objc::send<void>(this, SEL_("setOpaque:"), o); }
    UIColor* backgroundColor() const { return objc::send<UIColor*>(this, SEL_("backgroundColor")); }
    void setBackgroundColor(Arg<UIColor> c) { objc::send<void>(this, SEL_("setBackgroundColor:"), c); }
    /// The effective tint: the view's own, else the nearest ancestor's, else system blue.
    UIColor* tintColor() const { return objc::send<UIColor*>(this, SEL_("tintColor")); }
    /// Nil goes back to inheriting. Sends tintColorDidChange to the view and
    /// to every descendant that inherits it.
    void setTintColor(Arg<UIColor> c) { objc::send<void>(this, SEL_("setTintColor:"), c); }
    void tintColorDidChange() { objc::send<void>(this, SEL_("tintColorDidChange")); }
    UIViewTintAdjustmentMode tintAdjustmentMode() const { return m_tintAdjustmentMode; }
    void setTintAdjustmentMode(UIViewTintAdjustmentMode m) { m_tintAdjustmentMode = m; }
    bool clipsToBounds() const { return objc::send<bool>(this, SEL_("clipsToBounds")); }
    void setClipsToBounds(bool c) { objc::send<void>(this, SEL_("setClipsToBounds:"), c); }
    UIViewContentMode contentMode() const { return m_contentMode; }
    void setContentMode(UIViewContentMode m) { objc::send<void>(this, SEL_("setContentMode:"), static_cast<NSInteger>(m)); }
    CALayer* layer() const;
    /// The layer if it was made already (layer makes it on first use).
    CALayer* layerIfLoaded() const { return m_layer.get(); }

    // --- behaviour
    bool isUserInteractionEnabled() const { return objc::send<bool>(this, SEL_("isUserInteractionEnabled")); }
    void setUserInteractionEnabled(bool e) { objc::send<void>(this, SEL_("setUserInteractionEnabled:"), e); }
    bool isMultipleTouchEnabled() const { return m_multipleTouch; }
    void setMultipleTouchEnabled(bool e) { m_multipleTouch = e; }
    bool isExclusiveTouch() const { return m_exclusiveTouch; }
    void setExclusiveTouch(bool e) { m_exclusiveTouch = e; }
    UIViewAutoresizing autoresizingMask() const { return m_autoresizingMask; }
    void setAutoresizingMask(UIViewAutoresizing m) { objc::send<void>(this, SEL_("setAutoresizingMask:"), m); }
    bool autoresizesSubviews() const { return m_autoresizesSubviews; }
    void setAutoresizesSubviews(bool a) { m_autoresizesSubviews = a; }
    NSInteger tag() const { return objc::send<NSInteger>(this, SEL_("tag")); }
    void setTag(NSInteger t) { objc::send<void>(this, SEL_("setTag:"), t); }
    /// Depth first, the view itself first, then each subview's subtree in order.
    UIView* viewWithTag(NSInteger t) const { return objc::send<UIView*>(this, SEL_("viewWithTag:"), t); }

    // --- hierarchy
    UIView* superview() const { return m_superview; }
    const std::vector<Strong<UIView>>& subviews() const { return m_subviews; }
    Strong<NSArray> subviewsArray() const;
    /// "window": the window at the root of the view's tree, or null.
    UIWindow* window() const;
    void addSubview(Arg<UIView> v) { objc::send<void>(this, SEL_("addSubview:"), v); }
    /// index past the end appends.
    void insertSubview(Arg<UIView> v, NSInteger index) { objc::send<void>(this, SEL_("insertSubview:atIndex:"), v, index); }
    void insertSubviewBelow(UIView* v, UIView* sibling) { objc::send<void>(this, SEL_("insertSubview:belowSubview:"), v, sibling); }
    void insertSubviewAbove(UIView* v, UIView* sibling) { objc::send<void>(this, SEL_("insertSubview:aboveSubview:"), v, sibling); }
    void bringSubviewToFront(UIView* v) { objc::send<void>(this, SEL_("bringSubviewToFront:"), v); }
    void sendSubviewToBack(UIView* v) { objc::send<void>(this, SEL_("sendSubviewToBack:"), v); }
    void exchangeSubviewAtIndex(NSInteger a, NSInteger b) { objc::send<void>(this, SEL_("exchangeSubviewAtIndex:withSubviewAtIndex:"), a, b); }
    void removeFromSuperview() { objc::send<void>(this, SEL_("removeFromSuperview")); }
    /// True for the view itself and its descendants.
    bool isDescendantOfView(const UIView* v) const;

    // lifecycle (sent by the hierarchy calls; override to observe)
    void willMoveToSuperview(UIView* v) { objc::send<void>(this, SEL_("willMoveToSuperview:"), v); }
    void didMoveToSuperview() { objc::send<void>(this, SEL_("didMoveToSuperview")); }
    void willMoveToWindow(UIWindow* w);
    void didMoveToWindow() { objc::send<void>(this, SEL_("didMoveToWindow")); }
    void didAddSubview(UIView* v) { objc::send<void>(this, SEL_("didAddSubview:"), v); }
    void willRemoveSubview(UIView* v) { objc::send<void>(this, SEL_("willRemoveSubview:"), v); }

    // --- layout
    void layoutSubviews() { objc::send<void>(this, SEL_("layoutSubviews")); }
    void setNeedsLayout() { objc::send<void>(this, SEL_("setNeedsLayout")); }
    void layoutIfNeeded() { objc::send<void>(this, SEL_("layoutIfNeeded")); }
    bool needsLayout() const { return m_needsLayout; }
    CGSize sizeThatFits(CGSize s) const { return objc::send<CGSize>(this, SEL_("sizeThatFits:"), s); }
    void sizeToFit() { objc::send<void>(this, SEL_("sizeToFit")); }
    CGSize intrinsicContentSize() const { return objc::send<CGSize>(this, SEL_("intrinsicContentSize")); }
    void invalidateIntrinsicContentSize() { setNeedsLayout(); }
    UIEdgeInsets safeAreaInsets() const { return objc::send<UIEdgeInsets>(this, SEL_("safeAreaInsets")); }
    /// Sent by the layout pass when the safe area changed (see above).
    void safeAreaInsetsDidChange() { objc::send<void>(this, SEL_("safeAreaInsetsDidChange")); }
    UIEdgeInsets layoutMargins() const { return m_layoutMargins; }
    void setLayoutMargins(const UIEdgeInsets& m) { m_layoutMargins = m; }
    /// Runs the pending layout pass over every window now (what a turn of
    /// the main loop does).
    static void layoutAllWindowsIfNeeded();

    // --- drawing
    void drawRect(const CGRect& r) { objc::send<void>(this, SEL_("drawRect:"), r); }
    void setNeedsDisplay();
    /// Whether the view's class overrides drawRect:.
    bool drawsWithDrawRect() const;
    /// A new view of the same frame size whose layer shows the view as it
    /// is drawn now (through the renderer, at the screen scale).
    Strong<UIView> snapshotViewAfterScreenUpdates(bool afterUpdates) {
        return objc::send<Strong<UIView>>(this, SEL_("snapshotViewAfterScreenUpdates:"), afterUpdates);
    }
    /// Draws the view's layer tree into the current graphics context at `rect`.
    bool drawViewHierarchyInRect(const CGRect& rect, bool afterUpdates);

    // --- coordinates (nil: the window, or the root of the tree without one)
    CGPoint convertPointToView(CGPoint p, const UIView* v) const { return objc::send<CGPoint>(this, SEL_("convertPoint:toView:"), p, const_cast<UIView*>(v)); }
    CGPoint convertPointFromView(CGPoint p, const UIView* v) const { return objc::send<CGPoint>(this, SEL_("convertPoint:fromView:"), p, const_cast<UIView*>(v)); }
    CGRect convertRectToView(const CGRect& r, const UIView* v) const { return objc::send<CGRect>(this, SEL_("convertRect:toView:"), r, const_cast<UIView*>(v)); }
    CGRect convertRectFromView(const CGRect& r, const UIView* v) const { return objc::send<CGRect>(this, SEL_("convertRect:fromView:"), r, const_cast<UIView*>(v)); }

    // --- hit testing
    bool pointInside(CGPoint p, NSObject* event) const { return objc::send<bool>(this, SEL_("pointInside:withEvent:"), p, event); }
    /// Hidden views, views with alpha below 0.01 and views without user
    /// interaction answer nil; subviews are asked front to back.
    UIView* hitTest(CGPoint p, NSObject* event) { return objc::send<UIView*>(this, SEL_("hitTest:withEvent:"), p, event); }

    // --- traits
    UITraitCollection* traitCollection() const { return objc::send<UITraitCollection*>(this, SEL_("traitCollection")); }
    UIUserInterfaceStyle overrideUserInterfaceStyle() const { return m_overrideStyle; }
    void setOverrideUserInterfaceStyle(UIUserInterfaceStyle s) {
        objc::send<void>(this, SEL_("setOverrideUserInterfaceStyle:"), static_cast<NSInteger>(s));
    }
    void traitCollectionDidChange(UITraitCollection* previous) { objc::send<void>(this, SEL_("traitCollectionDidChange:"), previous); }
    /// Delivers trait changes over the subtree (see above); the application
    /// calls it on every window after an appearance switch.
    void deliverTraitChanges();

    // --- editing and gestures
    /// Resigns the first responder if it is this view or inside it; answers
    /// whether none is left there.
    bool endEditing(bool force) { return objc::send<bool>(this, SEL_("endEditing:"), force); }
    /// Gesture recognisers are stored as objects; adding one sends it
    /// "setView:" when it answers that (and removing sends it nil).
    void addGestureRecognizer(Arg<NSObject> g) { objc::send<void>(this, SEL_("addGestureRecognizer:"), g); }
    void removeGestureRecognizer(NSObject* g) { objc::send<void>(this, SEL_("removeGestureRecognizer:"), g); }
    const std::vector<Strong<NSObject>>& gestureRecognizers() const { return m_gestureRecognizers; }

    // --- controller extension point
    /// The controller whose root view this is, or null.
    UIResponder* viewDelegate() const { return m_viewDelegate.borrow(); }
    void setViewDelegate(UIResponder* controller) { m_viewDelegate = controller; }

protected:
    friend struct UIViewImpl;

    // State behind the registered methods.
    mutable Strong<CALayer> m_layer;
    UIView* m_superview = nullptr;  // the superview holds this view strongly
    std::vector<Strong<UIView>> m_subviews;
    Strong<UIColor> m_backgroundColor;
    Strong<UIColor> m_tintColor;
    UIViewTintAdjustmentMode m_tintAdjustmentMode = UIViewTintAdjustmentModeAutomatic;
    UIViewContentMode m_contentMode = UIViewContentModeScaleToFill;
    UIViewAutoresizing m_autoresizingMask = UIViewAutoresizingNone;
    bool m_autoresizesSubviews = true;
    bool m_userInteractionEnabled = true;
    bool m_multipleTouch = false;
    bool m_exclusiveTouch = false;
    NSInteger m_tag = 0;
    bool m_needsLayout = false;
    UIUserInterfaceStyle m_overrideStyle = UIUserInterfaceStyleUnspecified;
    Strong<UITraitCollection> m_lastTraits;  // as last delivered
    mutable Strong<UITraitCollection> m_traitCache;  // keeps traitCollection's answer alive
    UIEdgeInsets m_layoutMargins{8, 8, 8, 8};
    std::vector<Strong<NSObject>> m_gestureRecognizers;
    Weak<UIResponder> m_viewDelegate;

    /// Applies the autoresizing mask after the superview's bounds went from
    /// `oldSize` to `newSize`.
    void resizeWithOldSuperviewSize(CGSize oldSize, CGSize newSize);
    UIEdgeInsets m_lastSafeAreaInsets{};  // as the layout pass last saw it

    /// Runs layoutSubviews on every marked view of the subtree, top-down,
    /// after noting each view's safe area (see above).
    void layoutSubtreeIfNeeded();
    /// One view's turn in a layout pass: clears the marks, then sends the
    /// owning controller viewWillLayoutSubviews, the view layoutSubviews and
    /// the controller viewDidLayoutSubviews, with the view's traits current.
    void runLayoutSubviews();
    /// Compares the safe area the pass computed with the last one seen and
    /// delivers a change (see above).
    void noteSafeAreaInsets(const UIEdgeInsets& now);
    /// The layer's background colour from m_backgroundColor, resolved against the view's traits.
    void applyBackgroundColorToLayer();
    /// Traits computed from the hierarchy (what "traitCollection" answers).
    Strong<UITraitCollection> computeTraitCollection() const;
};

/// What snapshots and drawViewHierarchyInRect: render with: LSRenderLayer
/// from platform/render (installed by default).
using LSLayerRenderFunction = CGImageRef (*)(CALayer* layer, double scale);
void LSSetLayerRenderFunction(LSLayerRenderFunction fn);
