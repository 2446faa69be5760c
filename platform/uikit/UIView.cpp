/*
 * Implements views on top of layers: geometry, opacity and clipping live in the CALayer, while the
 * view keeps the subview list, tint, tags, layout flag and trait state. Calls arrive through
 * selectors registered at the end of UIViewImpl and land in the static functions there, which
 * share the helpers for coordinates, safe areas and tree changes. Changing a size or the tree
 * marks views for layout and queues one pass on the main queue; that pass walks down from the
 * windows, updating safe areas before running layoutSubviews. The subview list and the sublayer
 * order must change together, which attach, detach, moveWithin and the exchange method take care
 * of. Callbacks can run arbitrary code, so walks copy the subview list and hold strong references
 * while they call out.
 */
#include "platform/uikit/UIView.h"

#include "platform/foundation/Dispatch.h"
#include "platform/render/Renderer.h"
#include "platform/uikit/UIApplication.h"
#include "platform/uikit/UIGraphics.h"
#include "platform/uikit/UIImage.h"
#include "platform/uikit/UIScreen.h"
#include "platform/uikit/UIViewAnimation.h"
#include "platform/uikit/UIViewController.h"
#include "platform/uikit/UIWindow.h"

#include <algorithm>
#include <cmath>

struct UIViewImpl {
    static void UIView_setupClass(Class cls);

// The function View_snapshot uses to turn a layer into an image. LSSetLayerRenderFunction can
// replace it, and a null value makes snapshots come out without contents.
static LSLayerRenderFunction& renderFunction() {
    static LSLayerRenderFunction s_fn = &LSRenderLayer;
    return s_fn;
}

static bool& layoutPassScheduled() {
    static bool s_scheduled = false;
    return s_scheduled;
}

// Many requests before the main queue runs share one pass: the first sets the flag and queues the
// block, and later ones return at once.
static void scheduleLayoutPass() {
    if (layoutPassScheduled()) return;
    layoutPassScheduled() = true;
    dispatch_async(dispatch_get_main_queue(), [] {
        // Cleared before the pass, so a view that asks for layout while the pass runs can queue
        // another one. Clearing it afterwards would swallow such a request.
        layoutPassScheduled() = false;
        UIView::layoutAllWindowsIfNeeded();
    });
}

static const char* gravityForContentMode(UIViewContentMode m) {
    switch (m) {
    case UIViewContentModeScaleAspectFit: return kCAGravityResizeAspect;
    case UIViewContentModeScaleAspectFill: return kCAGravityResizeAspectFill;
    case UIViewContentModeCenter: return kCAGravityCenter;
    case UIViewContentModeTop: return kCAGravityTop;
    case UIViewContentModeBottom: return kCAGravityBottom;
    case UIViewContentModeLeft: return kCAGravityLeft;
    case UIViewContentModeRight: return kCAGravityRight;
    case UIViewContentModeTopLeft: return kCAGravityTopLeft;
    case UIViewContentModeTopRight: return kCAGravityTopRight;
    case UIViewContentModeBottomLeft: return kCAGravityBottomLeft;
    case UIViewContentModeBottomRight: return kCAGravityBottomRight;
    // Modes not listed stretch the contents. UIViewContentModeRedraw ends up here too; its
    // redrawing is done in afterSizeChange, since a gravity cannot express it.
    default: return kCAGravityResize;
    }
}

// The map from a view's bounds space to its superview's bounds space.
static CGAffineTransform toSuperview(const UIView* v) {
    CALayer* l = v->layer();
    CGRect b = l->bounds();
    CGPoint a = l->anchorPoint();
    CGPoint pos = l->position();
    CGAffineTransform t = l->affineTransform();
    // The anchor point is moved to the origin first, so that the layer's transform turns and
    // scales around it, and then carried to the layer's position. With bounds (0, 0, 100, 50),
    // anchor (0.5, 0.5), position (200, 100) and no transform, the bounds origin goes to (-50,
    // -25) and then to (150, 75). A shifted bounds origin is subtracted as well, which is how
    // scrolled content moves.
    CGAffineTransform m = CGAffineTransformMakeTranslation(-(b.origin.x + a.x * b.size.width),
                                                           -(b.origin.y + a.y * b.size.height));
    m = CGAffineTransformConcat(m, t);
    return CGAffineTransformConcat(m, CGAffineTransformMakeTranslation(pos.x, pos.y));
}

// From a view's bounds space to the bounds space of the root of its tree.
static CGAffineTransform toRoot(const UIView* v) {
    CGAffineTransform m = CGAffineTransformIdentity;
    // Concatenation applies the left map first, so each step adds the next ancestor on the right.
    // The loop stops at the root without applying the root's own position, which leaves the result
    // in the root's bounds space.
    for (const UIView* cur = v; cur->superview(); cur = cur->superview()) m = CGAffineTransformConcat(m, toSuperview(cur));
    return m;
}

static const UIView* rootOf(const UIView* v) {
    while (v->superview()) v = v->superview();
    return v;
}

// Point transform between two views of any trees: through the window
// (screen coordinates) when the roots differ and both are windows.
static CGAffineTransform between(const UIView* from, const UIView* to) {
    // A null `to` means the root of `from`'s own tree, so `down` is then the inverse of the
    // identity and the result is plain toRoot(from).
    const UIView* target = to ? to : rootOf(from);
    CGAffineTransform up = toRoot(from);
    CGAffineTransform down = CGAffineTransformInvert(toRoot(target));
    const UIView* r1 = rootOf(from);
    const UIView* r2 = rootOf(target);
    if (r1 != r2) {
        // Different windows meet in screen coordinates, where each window's frame sits.
        up = CGAffineTransformConcat(up, toSuperview(r1));
        // The inverse of the root's map goes on the left because the way down starts outside the
        // target's root and then descends to the target.
        down = CGAffineTransformConcat(CGAffineTransformInvert(toSuperview(r2)), down);
    }
    return CGAffineTransformConcat(up, down);
}

// The safe area of a view at the root of its tree: the screen's where a
// window reaches into it, none for a tree without a window.
static UIEdgeInsets rootSafeArea(const UIView* root) {
    auto* w = objc::as<UIWindow>(const_cast<UIView*>(root));
    // A window smaller than the screen gets insets for its own rectangle, so the layer's frame is
    // passed rather than the bounds.
    return w ? UIScreen::mainScreen()->safeAreaInsetsForRect(w->layer()->frame()) : UIEdgeInsetsZero;
}

// The safe area of `v`, which has a superview in a window, from its
// superview's `superSafe` (the rule is in UIView.h).
static UIEdgeInsets safeAreaFromSuperview(const UIView* v, const UIEdgeInsets& superSafe) {
    CGRect sb = v->superview()->layer()->bounds();
    CGRect safe = CGRectMake(sb.origin.x + superSafe.left, sb.origin.y + superSafe.top,
                             sb.size.width - superSafe.left - superSafe.right,
                             sb.size.height - superSafe.top - superSafe.bottom);
    // The view's bounds are mapped into the superview, so `r` and `safe` are in the same space.
    // For a transformed view `r` is the bounding box.
    CGRect r = CGRectApplyAffineTransform(v->layer()->bounds(), toSuperview(v));
    UIEdgeInsets in;
    // Each inset is the overlap of the view with the unsafe strip on that side, held between zero
    // and the view's extent. In a superview 844 high with insets of 47 at the top and 34 at the
    // bottom, a view from y 0 to 100 gets top 47, and its bottom works out as 100 - 810, which is
    // raised to 0.
    in.top = std::clamp(CGRectGetMinY(safe) - CGRectGetMinY(r), 0.0, r.size.height);
    in.left = std::clamp(CGRectGetMinX(safe) - CGRectGetMinX(r), 0.0, r.size.width);
    in.bottom = std::clamp(CGRectGetMaxY(r) - CGRectGetMaxY(safe), 0.0, r.size.height);
    in.right = std::clamp(CGRectGetMaxX(r) - CGRectGetMaxX(safe), 0.0, r.size.width);
    if (UIViewController* vc = LSViewControllerForView(v)) {
        UIEdgeInsets o = vc->LSContentOverlayInsets();
        UIEdgeInsets a = vc->additionalSafeAreaInsets();
        // The controller's overlay competes with the inherited inset and the larger one wins,
        // while the additional inset is added on top. An inherited 47 with an overlay of 91 and an
        // additional 10 gives 101.
        in.top = std::max(in.top, o.top) + a.top;
        in.left = std::max(in.left, o.left) + a.left;
        in.bottom = std::max(in.bottom, o.bottom) + a.bottom;
        in.right = std::max(in.right, o.right) + a.right;
    }
    return in;
}

// The safe area of any view, from the root of its tree down; answers
// whether the tree has a window.
static bool computeSafeArea(const UIView* v, UIEdgeInsets* out) {
    const UIView* super = v->superview();
    if (!super) {
        *out = rootSafeArea(v);
        return objc::as<UIWindow>(const_cast<UIView*>(v)) != nullptr;
    }
    UIEdgeInsets s;
    if (!computeSafeArea(super, &s)) {
        *out = UIEdgeInsetsZero;
        return false;
    }
    *out = safeAreaFromSuperview(v, s);
    return true;
}

static UIEdgeInsets safeAreaOf(const UIView* v) {
    UIEdgeInsets in;
    computeSafeArea(v, &in);
    return in;
}

// The layout pass over a subtree. `superSafe` is the superview's safe area
// as this pass saw it (null at the top of the walk, which computes its own).
static void layoutTree(UIView* v, const UIEdgeInsets* superSafe, bool inWindow) {
    // Layout code may remove the view from its superview, which could drop the last other
    // reference while this call is still using it.
    Strong<UIView> keep(v);
    UIEdgeInsets safe = !inWindow ? UIEdgeInsetsZero : superSafe ? safeAreaFromSuperview(v, *superSafe) : safeAreaOf(v);
    // Must come before the m_needsLayout test: a changed safe area sets that flag, so the view is
    // laid out in this same pass.
    v->noteSafeAreaInsets(safe);
    if (v->m_needsLayout) v->runLayoutSubviews();
    if (v->m_subviews.empty()) return;
    // Copied after the view's own layout has run, so subviews it added are visited. The walk
    // descends even when this view needed no layout, since a descendant may be marked.
    std::vector<Strong<UIView>> subs = v->m_subviews;
    for (auto& s : subs) {
        // The layout of an earlier sibling may have moved or removed this subview, in which case
        // `safe` no longer applies to it.
        if (s->superview() == v) layoutTree(s.get(), &safe, inWindow);
    }
}

// Runs before the tree changes, so window() still answers the old window inside these calls;
// sendDidMoveToWindow runs after the change. Both tell a view before its subviews.
static void sendWillMoveToWindow(UIView* v, UIWindow* w) {
    v->willMoveToWindow(w);
    std::vector<Strong<UIView>> subs = v->subviews();
    for (auto& s : subs) sendWillMoveToWindow(s.get(), w);
}

static void sendDidMoveToWindow(UIView* v) {
    v->didMoveToWindow();
    std::vector<Strong<UIView>> subs = v->subviews();
    for (auto& s : subs) sendDidMoveToWindow(s.get());
}

// `self` is true for the view where the change began, which is told even if it has a tint of its
// own. Further down, a view with its own tint ends the walk for its whole subtree, because what it
// inherits does not show there.
static void sendTintDidChange(UIView* v, bool self) {
    if (!self && v->m_tintColor) return;
    v->tintColorDidChange();
    std::vector<Strong<UIView>> subs = v->subviews();
    for (auto& s : subs) sendTintDidChange(s.get(), false);
}

// The nearest tint up the tree wins, starting with the view itself; system blue is the answer when
// no ancestor has one.
static UIColor* inheritedTint(const UIView* v) {
    for (const UIView* cur = v; cur; cur = cur->superview()) {
        if (cur->m_tintColor) return cur->m_tintColor.get();
    }
    return UIColor::systemBlueColor();
}

// Expects `child` to stand in m_subviews at `index` already, as the neighbours are looked up
// there. Placing the layer relative to a neighbouring view's layer, instead of by number, keeps
// the order right even if the parent's layer has further sublayers that belong to no view.
static void placeLayer(UIView* parent, UIView* child, size_t index) {
    CALayer* pl = parent->layer();
    CALayer* cl = child->layer();
    const auto& subs = parent->m_subviews;
    if (index > 0) pl->insertSublayerAbove(cl, subs[index - 1]->layer());
    else if (subs.size() > 1) pl->insertSublayerBelow(cl, subs[1]->layer());
    else pl->addSublayer(cl);
}

// Answers the largest size_t when `child` is not in the list. A caller that uses the result as a
// position must first know that the view is there or test for that value.
static size_t indexOf(const UIView* parent, const UIView* child) {
    const auto& subs = parent->m_subviews;
    for (size_t i = 0; i < subs.size(); ++i) {
        if (subs[i].get() == child) return i;
    }
    return static_cast<size_t>(-1);
}

// Moves `view` under `parent` at `index`, with every lifecycle call.
static void attach(UIView* parent, UIView* view, size_t index) {
    if (!view || view == parent) {
        if (view == parent) NSException::raise(NSInvalidArgumentException, "Can't add self as subview");
        return;
    }
    // The old parent's list may hold the last strong reference, and the erase below would then
    // destroy the view in the middle of the move.
    Strong<UIView> keep(view);
    // A view that is already here is just reordered: no superview or window calls are made, though
    // didAddSubview still is. `index` counts positions after the view has been taken out, and
    // callers adjust for that.
    if (view->superview() == parent) {
        size_t at = indexOf(parent, view);
        parent->m_subviews.erase(parent->m_subviews.begin() + static_cast<long>(at));
        index = std::min(index, parent->m_subviews.size());
        parent->m_subviews.insert(parent->m_subviews.begin() + static_cast<long>(index), keep);
        placeLayer(parent, view, index);
        parent->didAddSubview(view);
        return;
    }
    UIWindow* oldWindow = view->window();
    UIWindow* newWindow = parent->window();
    // Read while the view is still in its old place; after the move there would be nothing to
    // compare the new inherited tint with.
    UIColor* oldTint = inheritedTint(view);
    view->willMoveToSuperview(parent);
    if (oldWindow != newWindow) sendWillMoveToWindow(view, newWindow);
    if (UIView* old = view->superview()) {
        old->willRemoveSubview(view);
        size_t at = indexOf(old, view);
        if (at != static_cast<size_t>(-1)) old->m_subviews.erase(old->m_subviews.begin() + static_cast<long>(at));
        old->setNeedsLayout();
    }
    // Clamped after the removal above and after the callbacks, which may have changed the number
    // of subviews since the caller worked out the index.
    index = std::min(index, parent->m_subviews.size());
    parent->m_subviews.insert(parent->m_subviews.begin() + static_cast<long>(index), keep);
    // Set before the did-move calls, so that superview() and window() answer the new place inside
    // them.
    view->m_superview = parent;
    placeLayer(parent, view, index);
    if (oldWindow != newWindow) sendDidMoveToWindow(view);
    view->didMoveToSuperview();
    parent->didAddSubview(view);
    // Outside a window trait changes are not delivered by the move. The subtree catches up when it
    // is attached to a tree that has a window, because m_lastTraits still holds what it was last
    // told.
    if (newWindow) view->deliverTraitChanges();
    // A view with its own tint looks the same in its new place, and so does one whose inherited
    // colour is the same object as before.
    if (!view->m_tintColor && inheritedTint(view) != oldTint) sendTintDidChange(view, true);
    parent->setNeedsLayout();
    view->setNeedsLayout();
}

static void detach(UIView* view) {
    UIView* parent = view->superview();
    if (!parent) return;
    Strong<UIView> keep(view);
    // The parent is held as well, since it is still needed after callbacks that could release it.
    Strong<UIView> keepParent(parent);
    UIWindow* oldWindow = view->window();
    // The first responder resigns while the tree is still whole: once the view has been taken out,
    // it would give up focus without its old superviews in the responder chain.
    if (UIResponder* first = UIResponder::currentFirstResponder()) {
        auto* fv = objc::as<UIView>(first);
        if (fv && fv->isDescendantOfView(view)) first->resignFirstResponder();
    }
    parent->willRemoveSubview(view);
    view->willMoveToSuperview(nullptr);
    if (oldWindow) sendWillMoveToWindow(view, nullptr);
    size_t at = indexOf(parent, view);
    // Looked up after the callbacks, one of which may have removed the view from the list already;
    // the test keeps the erase from running with an invalid position.
    if (at != static_cast<size_t>(-1)) parent->m_subviews.erase(parent->m_subviews.begin() + static_cast<long>(at));
    view->m_superview = nullptr;
    view->layer()->removeFromSuperlayer();
    if (oldWindow) sendDidMoveToWindow(view);
    view->didMoveToSuperview();
    parent->setNeedsLayout();
}

// ---------------------------------------------------------------------------
// Registered methods

static Strong<UIView> View_initWithFrame(UIView* self, SEL, CGRect frame) {
    CALayer* l = self->layer();
    l->setFrame(frame);
    // Records the starting traits, so the first deliverTraitChanges reports a difference from this
    // state and stays silent if nothing changed.
    self->m_lastTraits = self->computeTraitCollection();
    // Views that do not override drawRect: are not marked, so they are not asked to draw.
    if (self->drawsWithDrawRect()) l->setNeedsDisplay();
    return Strong<UIView>(self);
}
// Goes through the selector rather than calling View_initWithFrame directly, so a subclass that
// overrides initWithFrame: is also set up properly by plain init.
static Strong<NSObject> View_init(UIView* self, SEL) {
    return objc::send<Strong<UIView>>(self, SEL_("initWithFrame:"), CGRectZero);
}
static Class View_layerClass(NSObject*, SEL) { return CALayer::class_(); }

static CGRect View_frame(UIView* self, SEL) { return self->layer()->frame(); }
static CGRect View_bounds(UIView* self, SEL) { return self->layer()->bounds(); }
static CGPoint View_center(UIView* self, SEL) { return self->layer()->position(); }
static CGAffineTransform View_transform(UIView* self, SEL) { return self->layer()->affineTransform(); }

// Shared by the frame and bounds setters. A change of origin alone returns early: it neither marks
// the view for layout nor resizes subviews.
static void afterSizeChange(UIView* self, CGSize oldSize, CGSize newSize) {
    if (oldSize == newSize) return;
    self->setNeedsLayout();
    if (self->m_contentMode == UIViewContentModeRedraw) self->setNeedsDisplay();
    if (self->m_autoresizesSubviews) {
        // Copied because resizing a subview goes through its frame setter, which a subclass may
        // use to change the list.
        std::vector<Strong<UIView>> subs = self->m_subviews;
        for (auto& s : subs) s->resizeWithOldSuperviewSize(oldSize, newSize);
    }
}

static void View_setFrame(UIView* self, SEL, CGRect frame) {
    CALayer* l = self->layer();
    CGRect oldBounds = l->bounds();
    CGPoint oldPosition = l->position();
    l->setFrame(frame);
    // Read back from the layer because setting a frame works out bounds and position from it. The
    // two are recorded as separate animation changes, and a plain move records the position alone.
    CGRect newBounds = l->bounds();
    if (!(l->position() == oldPosition)) {
        LSViewAnimationRecordChange(self, "position", CAValueWithPoint(oldPosition), CAValueWithPoint(l->position()));
        // Moving changes the safe area below; the next pass notices.
        scheduleLayoutPass();
    }
    if (!(newBounds == oldBounds)) {
        LSViewAnimationRecordChange(self, "bounds", CAValueWithRect(oldBounds), CAValueWithRect(newBounds));
    }
    afterSizeChange(self, oldBounds.size, newBounds.size);
}

static void View_setBounds(UIView* self, SEL, CGRect bounds) {
    CALayer* l = self->layer();
    CGRect old = l->bounds();
    l->setBounds(bounds);
    // An origin-only change is recorded too, so scrolling through the bounds can animate, although
    // afterSizeChange then does nothing.
    if (!(old == bounds)) LSViewAnimationRecordChange(self, "bounds", CAValueWithRect(old), CAValueWithRect(bounds));
    afterSizeChange(self, old.size, bounds.size);
}

static void View_setCenter(UIView* self, SEL, CGPoint center) {
    CALayer* l = self->layer();
    CGPoint old = l->position();
    l->setPosition(center);
    if (!(old == center)) {
        LSViewAnimationRecordChange(self, "position", CAValueWithPoint(old), CAValueWithPoint(center));
        scheduleLayoutPass();
    }
}

static void View_setTransform(UIView* self, SEL, CGAffineTransform t) {
    CALayer* l = self->layer();
    CATransform3D old = l->transform();
    l->setAffineTransform(t);
    CATransform3D now = l->transform();
    if (!(old == now)) LSViewAnimationRecordChange(self, "transform", CAValueWithTransform(old), CAValueWithTransform(now));
}

static CGFloat View_alpha(UIView* self, SEL) { return self->layer()->opacity(); }
static void View_setAlpha(UIView* self, SEL, CGFloat alpha) {
    CALayer* l = self->layer();
    float old = l->opacity();
    // Clamped and narrowed to the layer's float before the comparison, so setting 1.5 on a fully
    // opaque view becomes 1.0 and records no change.
    float now = static_cast<float>(std::clamp(alpha, 0.0, 1.0));
    l->setOpacity(now);
    if (old != now) LSViewAnimationRecordChange(self, "opacity", CANumber(old), CANumber(now));
}
static bool View_isHidden(UIView* self, SEL) { return self->layer()->isHidden(); }
static void View_setHidden(UIView* self, SEL, bool hidden) { self->layer()->setHidden(hidden); }
static bool View_isOpaque(UIView* self, SEL) { return self->layer()->isOpaque(); }
static void View_setOpaque(UIView* self, SEL, bool opaque) { self->layer()->setOpaque(opaque); }
static bool View_clipsToBounds(UIView* self, SEL) { return self->layer()->masksToBounds(); }
static void View_setClipsToBounds(UIView* self, SEL, bool clips) { self->layer()->setMasksToBounds(clips); }
static UIColor* View_backgroundColor(UIView* self, SEL) { return self->m_backgroundColor.get(); }
static void View_setBackgroundColor(UIView* self, SEL, UIColor* color) {
    CGColorRef old = self->layer()->backgroundColor();
    // The UIColor is kept next to the resolved colour on the layer, so that a later trait change
    // can resolve it again in applyBackgroundColorToLayer.
    self->m_backgroundColor = color;
    self->applyBackgroundColorToLayer();
    CGColorRef now = self->layer()->backgroundColor();
    // The resolved colours are compared, so two different UIColor objects that look the same under
    // the present traits record no animation. A missing colour is recorded as transparent black,
    // which gives the animation a colour at both ends.
    if (!CGColorEqualToColor(old, now)) {
        LSViewAnimationRecordChange(self, "backgroundColor",
                                    CGColorObjectMake(old ? old : CGColorCreateGenericRGB(0, 0, 0, 0)),
                                    CGColorObjectMake(now ? now : CGColorCreateGenericRGB(0, 0, 0, 0)));
    }
}
static UIColor* View_tintColor(UIView* self, SEL) { return inheritedTint(self); }
static void View_setTintColor(UIView* self, SEL, UIColor* color) {
    self->m_tintColor = color;
    sendTintDidChange(self, true);
}
// The empty implementations below give the overridable hooks something to land on, so the code
// that sends them need not ask first whether a view implements them.
static void View_noop(UIView*, SEL) {}
static void View_noopView(UIView*, SEL, UIView*) {}
static void View_noopWindow(UIView*, SEL, UIWindow*) {}
static void View_traitCollectionDidChange(UIView*, SEL, UITraitCollection*) {}
static void View_setContentMode(UIView* self, SEL, NSInteger mode) {
    self->m_contentMode = static_cast<UIViewContentMode>(mode);
    self->layer()->setContentsGravity(gravityForContentMode(self->m_contentMode));
}
static bool View_isUserInteractionEnabled(UIView* self, SEL) { return self->m_userInteractionEnabled; }
static void View_setUserInteractionEnabled(UIView* self, SEL, bool e) { self->m_userInteractionEnabled = e; }
static void View_setAutoresizingMask(UIView* self, SEL, NSUInteger mask) { self->m_autoresizingMask = mask; }
static NSInteger View_tag(UIView* self, SEL) { return self->m_tag; }
static void View_setTag(UIView* self, SEL, NSInteger tag) { self->m_tag = tag; }
// Depth first, starting with the view itself: among views with the same tag, the earliest
// subview's subtree is searched to the end before the next one.
static UIView* View_viewWithTag(UIView* self, SEL, NSInteger tag) {
    if (self->tag() == tag) return self;
    for (const auto& s : self->m_subviews) {
        if (UIView* found = s->viewWithTag(tag)) return found;
    }
    return nullptr;
}
static UIWindow* View_window(UIView* self, SEL) {
    const UIView* root = rootOf(self);
    return objc::as<UIWindow>(const_cast<UIView*>(root));
}
static Strong<NSArray> View_subviews(UIView* self, SEL) { return self->subviewsArray(); }
static UIView* View_superview(UIView* self, SEL) { return self->m_superview; }
static void View_addSubview(UIView* self, SEL, UIView* view) { attach(self, view, self->m_subviews.size()); }
static void View_insertAtIndex(UIView* self, SEL, UIView* view, NSInteger index) {
    size_t at = index < 0 ? 0 : static_cast<size_t>(index);
    // attach counts positions after the view has been removed, so an index past the view's present
    // place shifts down by one. In [A, B, C, D], moving B to index 3 becomes 2, which gives [A, C,
    // B, D]. A negative index counts as 0.
    if (view && view->superview() == self && indexOf(self, view) < at) --at;
    attach(self, view, at);
}
static void View_insertBelow(UIView* self, SEL, UIView* view, UIView* sibling) {
    // A sibling that is null, is the view itself or sits elsewhere gives no position, so the view
    // goes to the front.
    if (!sibling || sibling->superview() != self || sibling == view) return View_addSubview(self, nullptr, view);
    if (view && view->superview() == self) {
        size_t vi = indexOf(self, view), si = indexOf(self, sibling);
        // Taking out a view that stands before the sibling moves the sibling down by one. In [A,
        // B, C], A below C gets index 1 and the result is [B, A, C].
        attach(self, view, vi < si ? si - 1 : si);
        return;
    }
    attach(self, view, indexOf(self, sibling));
}
static void View_insertAbove(UIView* self, SEL, UIView* view, UIView* sibling) {
    if (!sibling || sibling->superview() != self || sibling == view) return View_addSubview(self, nullptr, view);
    if (view && view->superview() == self) {
        size_t vi = indexOf(self, view), si = indexOf(self, sibling);
        // One more than for inserting below. In [A, B, C], A above B gets index 1, as B drops to 0
        // once A is out; C above A gets index 1 as well, as A stays at 0.
        attach(self, view, vi < si ? si : si + 1);
        return;
    }
    attach(self, view, indexOf(self, sibling) + 1);
}
// Reorders without lifecycle calls, unlike attach. `to` is clamped after the removal, so bringing
// a view to the front may pass the full count: with three subviews, 3 becomes 2.
static void moveWithin(UIView* self, UIView* view, size_t to) {
    if (!view || view->superview() != self) return;
    size_t at = indexOf(self, view);
    Strong<UIView> keep(view);
    self->m_subviews.erase(self->m_subviews.begin() + static_cast<long>(at));
    to = std::min(to, self->m_subviews.size());
    self->m_subviews.insert(self->m_subviews.begin() + static_cast<long>(to), keep);
    placeLayer(self, view, to);
}
static void View_bringToFront(UIView* self, SEL, UIView* view) { moveWithin(self, view, self->m_subviews.size()); }
static void View_sendToBack(UIView* self, SEL, UIView* view) { moveWithin(self, view, 0); }
static void View_exchange(UIView* self, SEL, NSInteger a, NSInteger b) {
    auto& subs = self->m_subviews;
    if (a < 0 || b < 0 || static_cast<size_t>(a) >= subs.size() || static_cast<size_t>(b) >= subs.size() || a == b) return;
    std::swap(subs[static_cast<size_t>(a)], subs[static_cast<size_t>(b)]);
    // Layers follow: each view's layer goes back above its new predecessor.
    for (size_t i = 0; i < subs.size(); ++i) placeLayer(self, subs[i].get(), i);
}
static void View_removeFromSuperview(UIView* self, SEL) { detach(self); }

static void View_layoutSubviews(UIView*, SEL) {}
static void View_setNeedsLayout(UIView* self, SEL) {
    // The flag is what layoutTree tests; the queued pass then finds it by walking the windows. A
    // view outside a window is not reached by that pass and keeps its flag until it is laid out
    // some other way.
    self->m_needsLayout = true;
    scheduleLayoutPass();
    // The layer's own layout pass (what a render starts with) reaches the view too.
    self->layer()->setNeedsLayout();
}
static void View_layoutIfNeeded(UIView* self, SEL) {
    UIView* top = self;
    // An ancestor's layout may change this view's frame, so layout starts at the highest ancestor
    // that is marked, not at the nearest one.
    for (UIView* cur = self->superview(); cur; cur = cur->superview()) {
        if (cur->m_needsLayout) top = cur;
    }
    top->layoutSubtreeIfNeeded();
    // Runs once more from this view in case the walk from `top` missed it, for example because
    // layout moved it elsewhere, or in case it was marked again after being visited.
    if (top != self) self->layoutSubtreeIfNeeded();
}
static void View_layoutSublayersOfLayer(UIView* self, SEL, CALayer* layer) {
    // Calls for other layers are ignored, and a view already laid out by layoutTree has its flag
    // cleared, so it does not run twice.
    if (layer != self->layer() || !self->m_needsLayout) return;
    Strong<UIView> keep(self);
    // This route handles one view rather than a subtree, so no superview value is at hand and the
    // safe area is computed from the root.
    self->noteSafeAreaInsets(safeAreaOf(self));
    self->runLayoutSubviews();
}
// The default answers the present size, so sizeToFit leaves an untransformed view as it is unless
// a subclass overrides this.
static CGSize View_sizeThatFits(UIView* self, SEL, CGSize) { return self->bounds().size; }
static void View_sizeToFit(UIView* self, SEL) {
    CGRect f = self->frame();
    CGSize s = self->sizeThatFits(f.size);
    self->setFrame(CGRect{f.origin, s});
}
static CGSize View_intrinsicContentSize(UIView*, SEL) { return {UIViewNoIntrinsicMetric, UIViewNoIntrinsicMetric}; }

static UIEdgeInsets View_safeAreaInsets(UIView* self, SEL) { return safeAreaOf(self); }

static void View_drawRect(UIView*, SEL, CGRect) {}
static void View_drawLayerInContext(UIView* self, SEL, CALayer* layer, CGContextRef ctx) {
    if (layer != self->layer() || !ctx) return;
    // Dynamic colours read inside drawRect: resolve against this view's traits, not the
    // application's.
    LSCurrentTraitScope scope(self->traitCollection());
    UIGraphicsPushContext(ctx);
    try {
        self->drawRect(self->bounds());
    } catch (...) {
        // The pushed context must come off on the way out of a throwing drawRect: as well, or
        // later drawing would find this one still current.
        UIGraphicsPopContext();
        throw;
    }
    UIGraphicsPopContext();
}
static bool View_respondsToSelector(UIView* self, SEL, SEL sel) {
    // Only views that draw offer the layer's drawing call, so plain views
    // keep no bitmap of their own.
    if (sel == SEL_("drawLayer:inContext:")) return self->drawsWithDrawRect();
    return objc::lookupImp(self->isa(), sel) != nullptr;
}

static Strong<UIView> View_snapshot(UIView* self, SEL, bool) {
    CGRect f = self->frame();
    // The copy has the view's size at a zero origin and is returned even when no image could be
    // made; it then has no contents.
    Strong<UIView> snap = UIView::make(CGRect{CGPointZero, f.size});
    CGFloat scale = UIScreen::mainScreen()->scale();
    if (LSLayerRenderFunction fn = renderFunction()) {
        if (CGImageRef img = fn(self->layer(), scale)) {
            snap->layer()->setContents(img);
            // Matches the scale the image was rendered at, so at scale 3 an image 300 pixels wide
            // covers 100 points.
            snap->layer()->setContentsScale(scale);
        }
    }
    return snap;
}

static CGPoint View_convertPointToView(UIView* self, SEL, CGPoint p, UIView* v) {
    return CGPointApplyAffineTransform(p, between(self, v));
}
static CGPoint View_convertPointFromView(UIView* self, SEL, CGPoint p, UIView* v) {
    // A null `v` stands for the root of this view's tree. There is no view to start from, so the
    // map from here to the root is inverted instead.
    if (!v) return CGPointApplyAffineTransform(p, CGAffineTransformInvert(between(self, nullptr)));
    return CGPointApplyAffineTransform(p, between(v, self));
}
static CGRect View_convertRectToView(UIView* self, SEL, CGRect r, UIView* v) {
    return CGRectApplyAffineTransform(r, between(self, v));
}
static CGRect View_convertRectFromView(UIView* self, SEL, CGRect r, UIView* v) {
    if (!v) return CGRectApplyAffineTransform(r, CGAffineTransformInvert(between(self, nullptr)));
    return CGRectApplyAffineTransform(r, between(v, self));
}

static bool View_pointInside(UIView* self, SEL, CGPoint p, NSObject*) { return CGRectContainsPoint(self->bounds(), p); }
static UIView* View_hitTest(UIView* self, SEL, CGPoint p, NSObject* event) {
    // A hidden, disabled or nearly transparent view takes its whole subtree out of hit testing,
    // since the subviews are not asked.
    if (self->isHidden() || !self->isUserInteractionEnabled() || self->alpha() < 0.01) return nullptr;
    if (!self->pointInside(p, event)) return nullptr;
    std::vector<Strong<UIView>> subs = self->m_subviews;
    // Later subviews lie in front, so the walk goes backwards and the first hit is the frontmost.
    // A subview that reaches outside this view's bounds is not hit there, as pointInside has
    // already refused the point.
    for (auto it = subs.rbegin(); it != subs.rend(); ++it) {
        UIView* s = it->get();
        // toSuperview maps upwards, so its inverse brings the point into the subview's own bounds
        // space, with the subview's transform taken into account.
        CGPoint q = CGPointApplyAffineTransform(p, CGAffineTransformInvert(toSuperview(s)));
        if (UIView* hit = s->hitTest(q, event)) return hit;
    }
    return self;
}

static UITraitCollection* View_traitCollection(UIView* self, SEL) {
    // The answer is kept on the view so that callers may hold the pointer.
    Strong<UITraitCollection> t = self->computeTraitCollection();
    // Replaced when the values differ, not on every call, so a pointer handed out earlier stays
    // good while the traits stay equal.
    if (!self->m_traitCache || !self->m_traitCache->equals(t.get())) self->m_traitCache = t;
    return self->m_traitCache.get();
}
static void View_setOverrideStyle(UIView* self, SEL, NSInteger style) {
    self->m_overrideStyle = static_cast<UIUserInterfaceStyle>(style);
    // Delivered at once to this view and its subtree, whether or not the view is in a window.
    self->deliverTraitChanges();
}
static NSInteger View_overrideStyle(UIView* self, SEL) { return self->m_overrideStyle; }

static bool View_endEditing(UIView* self, SEL, bool) {
    UIResponder* first = UIResponder::currentFirstResponder();
    auto* fv = objc::as<UIView>(first);
    // True also when there is nothing to end: no first responder, one that is not a view, or one
    // outside this subtree.
    if (!fv || !fv->isDescendantOfView(self)) return true;
    return first->resignFirstResponder();
}

static void View_addGesture(UIView* self, SEL, NSObject* g) {
    if (!g) return;
    // Adding the same recogniser twice has no effect, so one removal is enough to take it out.
    for (const auto& e : self->m_gestureRecognizers) {
        if (e.get() == g) return;
    }
    self->m_gestureRecognizers.emplace_back(g);
    if (objc::respondsToSelector(g, SEL_("setView:"))) objc::send<void>(g, SEL_("setView:"), static_cast<NSObject*>(self));
}
static void View_removeGesture(UIView* self, SEL, NSObject* g) {
    auto& v = self->m_gestureRecognizers;
    auto it = std::find_if(v.begin(), v.end(), [&](const Strong<NSObject>& e) { return e.get() == g; });
    if (it == v.end()) return;
    // The list may hold the last reference, and the recogniser must outlive the erase to be told
    // that it has no view any more.
    Strong<NSObject> keep = *it;
    v.erase(it);
    if (objc::respondsToSelector(g, SEL_("setView:"))) objc::send<void>(g, SEL_("setView:"), static_cast<NSObject*>(nullptr));
}
static Strong<NSArray> View_gestureRecognizers(UIView* self, SEL) {
    return NSArray::arrayWithVector(NSArray::Storage(self->m_gestureRecognizers.begin(), self->m_gestureRecognizers.end()));
}

static UIResponder* View_nextResponder(UIView* self, SEL) {
    // The view's controller comes before the superview, so it sees an event between its root view
    // and the views above.
    if (UIResponder* c = self->viewDelegate()) return c;
    return self->m_superview;
}

};

OBJC_CLASS_IMPL_WITH(UIView, UIResponder, UIViewImpl) {
    // layerClass is a class method and therefore goes on the metaclass, where UIView::layerClass()
    // finds it by sending to isa(). The rest are instance methods on `cls`.
    Class meta = objc::object_getClass(cls);
    objc::class_addMethod(meta, SEL_("layerClass"), &View_layerClass);
    objc::class_addMethod(cls, SEL_("initWithFrame:"), &View_initWithFrame);
    objc::class_addMethod(cls, SEL_("init"), &View_init);
    objc::class_addMethod(cls, SEL_("frame"), &View_frame);
    objc::class_addMethod(cls, SEL_("setFrame:"), &View_setFrame);
    objc::class_addMethod(cls, SEL_("bounds"), &View_bounds);
    objc::class_addMethod(cls, SEL_("setBounds:"), &View_setBounds);
    objc::class_addMethod(cls, SEL_("center"), &View_center);
    objc::class_addMethod(cls, SEL_("setCenter:"), &View_setCenter);
    objc::class_addMethod(cls, SEL_("transform"), &View_transform);
    objc::class_addMethod(cls, SEL_("setTransform:"), &View_setTransform);
    objc::class_addMethod(cls, SEL_("alpha"), &View_alpha);
    objc::class_addMethod(cls, SEL_("setAlpha:"), &View_setAlpha);
    objc::class_addMethod(cls, SEL_("isHidden"), &View_isHidden);
    objc::class_addMethod(cls, SEL_("setHidden:"), &View_setHidden);
    objc::class_addMethod(cls, SEL_("isOpaque"), &View_isOpaque);
    objc::class_addMethod(cls, SEL_("setOpaque:"), &View_setOpaque);
    objc::class_addMethod(cls, SEL_("clipsToBounds"), &View_clipsToBounds);
    objc::class_addMethod(cls, SEL_("setClipsToBounds:"), &View_setClipsToBounds);
    objc::class_addMethod(cls, SEL_("backgroundColor"), &View_backgroundColor);
    objc::class_addMethod(cls, SEL_("setBackgroundColor:"), &View_setBackgroundColor);
    objc::class_addMethod(cls, SEL_("tintColor"), &View_tintColor);
    objc::class_addMethod(cls, SEL_("setTintColor:"), &View_setTintColor);
    objc::class_addMethod(cls, SEL_("tintColorDidChange"), &View_noop);
    objc::class_addMethod(cls, SEL_("setContentMode:"), &View_setContentMode);
    objc::class_addMethod(cls, SEL_("isUserInteractionEnabled"), &View_isUserInteractionEnabled);
    objc::class_addMethod(cls, SEL_("setUserInteractionEnabled:"), &View_setUserInteractionEnabled);
    objc::class_addMethod(cls, SEL_("setAutoresizingMask:"), &View_setAutoresizingMask);
    objc::class_addMethod(cls, SEL_("tag"), &View_tag);
    objc::class_addMethod(cls, SEL_("setTag:"), &View_setTag);
    objc::class_addMethod(cls, SEL_("viewWithTag:"), &View_viewWithTag);
    objc::class_addMethod(cls, SEL_("window"), &View_window);
    objc::class_addMethod(cls, SEL_("subviews"), &View_subviews);
    objc::class_addMethod(cls, SEL_("superview"), &View_superview);
    objc::class_addMethod(cls, SEL_("addSubview:"), &View_addSubview);
    objc::class_addMethod(cls, SEL_("insertSubview:atIndex:"), &View_insertAtIndex);
    objc::class_addMethod(cls, SEL_("insertSubview:belowSubview:"), &View_insertBelow);
    objc::class_addMethod(cls, SEL_("insertSubview:aboveSubview:"), &View_insertAbove);
    objc::class_addMethod(cls, SEL_("bringSubviewToFront:"), &View_bringToFront);
    objc::class_addMethod(cls, SEL_("sendSubviewToBack:"), &View_sendToBack);
    objc::class_addMethod(cls, SEL_("exchangeSubviewAtIndex:withSubviewAtIndex:"), &View_exchange);
    objc::class_addMethod(cls, SEL_("removeFromSuperview"), &View_removeFromSuperview);
    objc::class_addMethod(cls, SEL_("willMoveToSuperview:"), &View_noopView);
    objc::class_addMethod(cls, SEL_("didMoveToSuperview"), &View_noop);
    objc::class_addMethod(cls, SEL_("willMoveToWindow:"), &View_noopWindow);
    objc::class_addMethod(cls, SEL_("didMoveToWindow"), &View_noop);
    objc::class_addMethod(cls, SEL_("didAddSubview:"), &View_noopView);
    objc::class_addMethod(cls, SEL_("willRemoveSubview:"), &View_noopView);
    objc::class_addMethod(cls, SEL_("layoutSubviews"), &View_layoutSubviews);
    objc::class_addMethod(cls, SEL_("setNeedsLayout"), &View_setNeedsLayout);
    objc::class_addMethod(cls, SEL_("layoutIfNeeded"), &View_layoutIfNeeded);
    objc::class_addMethod(cls, SEL_("layoutSublayersOfLayer:"), &View_layoutSublayersOfLayer);
    objc::class_addMethod(cls, SEL_("sizeThatFits:"), &View_sizeThatFits);
    objc::class_addMethod(cls, SEL_("sizeToFit"), &View_sizeToFit);
    objc::class_addMethod(cls, SEL_("intrinsicContentSize"), &View_intrinsicContentSize);
    objc::class_addMethod(cls, SEL_("safeAreaInsets"), &View_safeAreaInsets);
    objc::class_addMethod(cls, SEL_("safeAreaInsetsDidChange"), &View_noop);
    objc::class_addMethod(cls, SEL_("drawRect:"), &View_drawRect);
    objc::class_addMethod(cls, SEL_("drawLayer:inContext:"), &View_drawLayerInContext);
    objc::class_addMethod(cls, SEL_("respondsToSelector:"), &View_respondsToSelector);
    objc::class_addMethod(cls, SEL_("snapshotViewAfterScreenUpdates:"), &View_snapshot);
    objc::class_addMethod(cls, SEL_("convertPoint:toView:"), &View_convertPointToView);
    objc::class_addMethod(cls, SEL_("convertPoint:fromView:"), &View_convertPointFromView);
    objc::class_addMethod(cls, SEL_("convertRect:toView:"), &View_convertRectToView);
    objc::class_addMethod(cls, SEL_("convertRect:fromView:"), &View_convertRectFromView);
    objc::class_addMethod(cls, SEL_("pointInside:withEvent:"), &View_pointInside);
    objc::class_addMethod(cls, SEL_("hitTest:withEvent:"), &View_hitTest);
    objc::class_addMethod(cls, SEL_("traitCollection"), &View_traitCollection);
    objc::class_addMethod(cls, SEL_("traitCollectionDidChange:"), &View_traitCollectionDidChange);
    objc::class_addMethod(cls, SEL_("overrideUserInterfaceStyle"), &View_overrideStyle);
    objc::class_addMethod(cls, SEL_("setOverrideUserInterfaceStyle:"), &View_setOverrideStyle);
    objc::class_addMethod(cls, SEL_("endEditing:"), &View_endEditing);
    objc::class_addMethod(cls, SEL_("addGestureRecognizer:"), &View_addGesture);
    objc::class_addMethod(cls, SEL_("removeGestureRecognizer:"), &View_removeGesture);
    objc::class_addMethod(cls, SEL_("gestureRecognizers"), &View_gestureRecognizers);
    objc::class_addMethod(cls, SEL_("nextResponder"), &View_nextResponder);
    objc::class_addIvar(cls, "_tag", &UIView::m_tag);
    objc::class_addIvar(cls, "_backgroundColor", &UIView::m_backgroundColor);
    objc::class_addIvar(cls, "_layer", &UIView::m_layer);
}

// ---------------------------------------------------------------------------

UIView::~UIView() {
    // Subviews and the layer may outlive this view through other references, and m_superview is a
    // plain pointer, so both links back are cut here. The layer's delegate is cleared only if it
    // is still this view.
    for (auto& s : m_subviews) s->m_superview = nullptr;
    if (m_layer && m_layer->delegate() == this) m_layer->setDelegate(nullptr);
}

// Answers null when `cls` is not a kind of view. The result is what initWithFrame: returns, so the
// subclass's own initialiser takes part.
Strong<UIView> UIView::makeOfClass(Class cls, const CGRect& frame) {
    Strong<NSObject> obj = objc::class_createInstance(cls);
    auto* v = objc::as<UIView>(obj.get());
    if (!v) return nullptr;
    return objc::send<Strong<UIView>>(v, SEL_("initWithFrame:"), frame);
}

Class UIView::layerClass() const { return objc::send<Class>(isa(), SEL_("layerClass")); }

// Created on first use, so the layer exists whichever method asks first. A layer class that is
// null or does not make a CALayer falls back to a plain layer, which spares callers a null check.
CALayer* UIView::layer() const {
    if (!m_layer) {
        Class lc = layerClass();
        Strong<NSObject> obj = lc ? objc::class_createInstance(lc) : nullptr;
        Strong<CALayer> l(objc::as<CALayer>(obj.get()));
        if (!l) l = CALayer::layer();
        l->setDelegate(const_cast<UIView*>(this));
        m_layer = l;
    }
    return m_layer.get();
}

UIWindow* UIView::window() const { return objc::send<UIWindow*>(this, SEL_("window")); }

void UIView::willMoveToWindow(UIWindow* w) { objc::send<void>(this, SEL_("willMoveToWindow:"), w); }

Strong<NSArray> UIView::subviewsArray() const {
    return NSArray::arrayWithVector(NSArray::Storage(m_subviews.begin(), m_subviews.end()));
}

bool UIView::isDescendantOfView(const UIView* v) const {
    if (!v) return false;
    for (const UIView* cur = this; cur; cur = cur->superview()) {
        if (cur == v) return true;
    }
    return false;
}

void UIView::resizeWithOldSuperviewSize(CGSize oldSize, CGSize newSize) {
    // Springs and struts: the change in the superview's size is shared among the flexible parts in
    // proportion to their present lengths. A superview growing from 100 to 200 around a view at x
    // 20 and width 50, with flexible width and right margin, shares 100 over 50 + 30: the width
    // gains 62.5 and the margin takes the remaining 37.5.
    UIViewAutoresizing m = m_autoresizingMask;
    if (m == UIViewAutoresizingNone) return;
    CGRect f = frame();
    auto distribute = [](CGFloat delta, bool flexA, CGFloat a, bool flexB, CGFloat b, bool flexC, CGFloat c,
                         CGFloat* outA, CGFloat* outB) {
        int count = int(flexA) + int(flexB) + int(flexC);
        *outA = *outB = 0;
        if (count == 0 || delta == 0) return;
        CGFloat total = (flexA ? a : 0) + (flexB ? b : 0) + (flexC ? c : 0);
        // There are no usable proportions when the flexible parts add up to zero or less, so they
        // share equally: a delta of 30 over two parts gives 15 each. This also avoids a division
        // by zero.
        if (total <= 0) {
            if (flexA) *outA = delta / count;
            if (flexB) *outB = delta / count;
            return;
        }
        if (flexA) *outA = delta * a / total;
        if (flexB) *outB = delta * b / total;
    };
    CGFloat dx, dw, dy, dh;
    distribute(newSize.width - oldSize.width, m & UIViewAutoresizingFlexibleLeftMargin, f.origin.x,
               m & UIViewAutoresizingFlexibleWidth, f.size.width, m & UIViewAutoresizingFlexibleRightMargin,
               oldSize.width - CGRectGetMaxX(f), &dx, &dw);
    distribute(newSize.height - oldSize.height, m & UIViewAutoresizingFlexibleTopMargin, f.origin.y,
               m & UIViewAutoresizingFlexibleHeight, f.size.height, m & UIViewAutoresizingFlexibleBottomMargin,
               oldSize.height - CGRectGetMaxY(f), &dy, &dh);
    // Reached when the sizes did not change, or when just the right or bottom margin is flexible;
    // the frame then stays and no setter runs.
    if (dx == 0 && dw == 0 && dy == 0 && dh == 0) return;
    // A shrinking superview could push the width or height below zero, so both stop at 0.
    setFrame(CGRectMake(f.origin.x + dx, f.origin.y + dy, std::max(0.0, f.size.width + dw),
                        std::max(0.0, f.size.height + dh)));
}

void UIView::layoutSubtreeIfNeeded() { UIViewImpl::layoutTree(this, nullptr, window() != nullptr); }

void UIView::runLayoutSubviews() {
    Strong<UIView> keep(this);
    // Cleared before the callbacks, so that a setNeedsLayout made inside layoutSubviews survives
    // and leads to another pass.
    m_needsLayout = false;
    LSCurrentTraitScope scope(traitCollection());
    // Held for the length of the call, since the controller is told both before and after
    // layoutSubviews and could be released in between.
    Strong<UIResponder> controller(viewDelegate());
    if (controller && objc::respondsToSelector(controller.get(), SEL_("viewWillLayoutSubviews")))
        objc::send<void>(controller.get(), SEL_("viewWillLayoutSubviews"));
    layoutSubviews();
    if (controller && objc::respondsToSelector(controller.get(), SEL_("viewDidLayoutSubviews")))
        objc::send<void>(controller.get(), SEL_("viewDidLayoutSubviews"));
}

void UIView::noteSafeAreaInsets(const UIEdgeInsets& now) {
    if (now == m_lastSafeAreaInsets) return;
    Strong<UIView> keep(this);
    // Stored before the callbacks, so a nested call with the same insets returns at the first line
    // instead of notifying again.
    m_lastSafeAreaInsets = now;
    // The flag is set directly, without queueing a pass, because layoutTree and
    // layoutSublayersOfLayer run the layout right after this returns.
    m_needsLayout = true;
    safeAreaInsetsDidChange();
    Strong<UIResponder> controller(viewDelegate());
    if (controller && objc::respondsToSelector(controller.get(), SEL_("viewSafeAreaInsetsDidChange")))
        objc::send<void>(controller.get(), SEL_("viewSafeAreaInsetsDidChange"));
}

void UIView::layoutAllWindowsIfNeeded() {
    for (const Strong<UIWindow>& w : UIApplication::sharedApplication()->allWindows()) w->layoutSubtreeIfNeeded();
}

void UIView::setNeedsDisplay() { layer()->setNeedsDisplay(); }

// Detects an override of drawRect: by comparing the class's implementation with UIView's own,
// which is looked up once. The answer decides whether the layer is marked for display and whether
// the drawing selector is offered.
bool UIView::drawsWithDrawRect() const {
    static const objc::Imp base = objc::class_getMethodImp(UIView::class_(), SEL_("drawRect:"));
    objc::Imp mine = objc::class_getMethodImp(isa(), SEL_("drawRect:"));
    return mine.raw != base.raw;
}

bool UIView::drawViewHierarchyInRect(const CGRect& rect, bool) {
    CGContextRef ctx = UIGraphicsGetCurrentContext();
    if (!ctx) return false;
    CGSize size = bounds().size;
    // Also guards the divisions below. An empty view answers false, as does a call without a
    // current context.
    if (size.width <= 0 || size.height <= 0) return false;
    CGContextSaveGState(ctx);
    // Translated before scaling, so the offset is not scaled itself. A view of 100 by 50 drawn
    // into (10, 20, 200, 100) starts at (10, 20) and is doubled in both directions.
    CGContextTranslateCTM(ctx, rect.origin.x, rect.origin.y);
    CGContextScaleCTM(ctx, rect.size.width / size.width, rect.size.height / size.height);
    LSRenderLayerInContext(layer(), ctx);
    CGContextRestoreGState(ctx);
    return true;
}

void UIView::applyBackgroundColorToLayer() {
    UIColor* c = m_backgroundColor.get();
    CALayer* l = layer();
    // A dynamic colour becomes a fixed one at this point, so this has to run again after a trait
    // change, which deliverTraitChanges does.
    l->setBackgroundColor(c ? c->CGColorForTraits(traitCollection()) : CGColorRef());
    // A pattern colour's CGColor is clear here; the layer tiles the image instead.
    UIImage* tile = c && c->kind() == UIColor::Kind::Pattern ? c->patternImage() : nullptr;
    if (tile) l->LSSetBackgroundPattern(tile->CGImage(), tile->scale(), c->alphaComponent());
    else if (l->LSBackgroundPattern()) l->LSSetBackgroundPattern(nullptr, 1, 1);
}

// The nearest override up the tree decides the style, and on the same view its own override comes
// before its controller's. The other traits come from the application's collection.
Strong<UITraitCollection> UIView::computeTraitCollection() const {
    UIUserInterfaceStyle style = UIUserInterfaceStyleUnspecified;
    const UIView* top = this;
    for (const UIView* cur = this; cur; cur = cur->superview()) {
        top = cur;
        if (style != UIUserInterfaceStyleUnspecified) continue;
        if (cur->m_overrideStyle != UIUserInterfaceStyleUnspecified) {
            style = cur->m_overrideStyle;
            continue;
        }
        // A controller's override applies to its root view and below.
        if (UIResponder* c = cur->viewDelegate(); c && objc::respondsToSelector(c, SEL_("overrideUserInterfaceStyle"))) {
            auto s = static_cast<UIUserInterfaceStyle>(objc::send<NSInteger>(c, SEL_("overrideUserInterfaceStyle")));
            if (s != UIUserInterfaceStyleUnspecified) style = s;
        }
    }
    (void)top;
    UITraitCollection* base = LSApplicationTraitCollection();
    // Without an override the application's collection itself is returned, not a copy.
    if (style == UIUserInterfaceStyleUnspecified) return Strong<UITraitCollection>(base);
    return UITraitCollection::withStyle(base, style);
}

void UIView::deliverTraitChanges() {
    Strong<UIView> keep(this);
    Strong<UITraitCollection> now = computeTraitCollection();
    // Each view compares with what it was last told, so calling this again without a change sends
    // nothing.
    if (!m_lastTraits || !m_lastTraits->equals(now.get())) {
        Strong<UITraitCollection> previous = m_lastTraits;
        // Updated before the callbacks, so a nested delivery from inside them does not report the
        // same change twice.
        m_lastTraits = now;
        // Done before the callbacks, which then see the background already resolved for the new
        // traits.
        applyBackgroundColorToLayer();
        LSCurrentTraitScope scope(now.get());
        // The controller is told before its view, and both run with the new collection as the
        // current one.
        if (UIResponder* c = viewDelegate(); c && objc::respondsToSelector(c, SEL_("traitCollectionDidChange:"))) {
            objc::send<void>(c, SEL_("traitCollectionDidChange:"), previous.get());
        }
        traitCollectionDidChange(previous.get());
    }
    // The walk goes on even if this view did not change, since a descendant may still hold older
    // traits, for instance after being added outside a window.
    std::vector<Strong<UIView>> subs = m_subviews;
    for (auto& s : subs) s->deliverTraitChanges();
}

// Affects View_snapshot alone; drawViewHierarchyInRect renders through LSRenderLayerInContext.
void LSSetLayerRenderFunction(LSLayerRenderFunction fn) { UIViewImpl::renderFunction() = fn; }
