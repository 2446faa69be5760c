/*
 * Implements scrolling by moving the origin of the view's bounds, which is the content offset
 * itself. Offset changes, whether set directly, through the bounds, by a timed animation or by a
 * simulated drag, meet in contentOffsetDidChange, which requests layout, places the indicators and
 * tells the delegate. The effective inset combines the content inset with the safe area;
 * checkAdjustedContentInset compares it with the last one seen and shifts content resting at an
 * edge. Minimum and maximum offsets derive from that inset, the content size and the bounds.
 */
#include "platform/uikit/UIScrollView.h"

#include "platform/uikit/UIKitDelegateCall.h"

#include <algorithm>
#include <cmath>

struct UIScrollViewImpl {
    static void LSScrollIndicatorView_setupClass(Class cls);
    static void UIScrollView_setupClass(Class cls);

static constexpr double kScrollAnimationDuration = 0.3;
static constexpr CGFloat kIndicatorThickness = 3;
static constexpr CGFloat kIndicatorMargin = 3;

static bool sameInsets(const UIEdgeInsets& a, const UIEdgeInsets& b) {
    return a.top == b.top && a.left == b.left && a.bottom == b.bottom && a.right == b.right;
}

static CGPoint lerp(CGPoint a, CGPoint b, double t) { return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t}; }

// Raises the upper bound to the lower one where needed, since std::clamp is undefined when its
// bounds are reversed.
static CGPoint clampPoint(CGPoint p, CGPoint lo, CGPoint hi) {
    return {std::clamp(p.x, lo.x, std::max(lo.x, hi.x)), std::clamp(p.y, lo.y, std::max(lo.y, hi.y))};
}

// There is no separate offset field; the bounds origin is the only copy.
static CGPoint ScrollView_contentOffset(UIScrollView* self, SEL) { return self->bounds().origin; }

static void ScrollView_setContentOffset(UIScrollView* self, SEL, CGPoint offset) {
    // An offset set from outside ends a running animation, while the animation's own steps raise
    // the flag to avoid cancelling themselves.
    if (!self->m_inAnimationStep) self->cancelScrollAnimation();
    CGRect b = self->bounds();
    CGPoint old = b.origin;
    if (old == offset) return;
    b.origin = offset;
    // UIView's setBounds:, not ours: the change is reported once, below.
    objc::sendSuper<void>(self, UIScrollView::class_(), SEL_("setBounds:"), b);
    self->contentOffsetDidChange(old);
}

static void ScrollView_setContentOffsetAnimated(UIScrollView* self, SEL, CGPoint offset, bool animated) {
    if (!animated) {
        self->setContentOffset(offset);
        return;
    }
    // Stops the previous animation even if the next line finds nothing to do, so the view stays
    // where it was asked to be.
    self->cancelScrollAnimation();
    // Already at the target: no animation starts, and so scrollViewDidEndScrollingAnimation: isn't
    // sent.
    if (self->contentOffset() == offset) return;
    self->m_animationFrom = self->contentOffset();
    self->m_animationTo = offset;
    self->m_animationStart = CACurrentMediaTime();
    // The callback holds the view weakly, so an unfinished animation doesn't keep it alive; the
    // destructor removes the callback.
    Weak<UIScrollView> weak(self);
    self->m_scrollAnimation = LSPlatformAddFrameCallback(
        [weak](CFTimeInterval now) {
            Strong<UIScrollView> sv = weak.lock();
            if (!sv) return;
            // Progress follows the clock, not a count of frames, so late frames make bigger steps
            // and the duration stays the same.
            double t = std::clamp((now - sv->m_animationStart) / kScrollAnimationDuration, 0.0, 1.0);
            // Quadratic ease-in and ease-out: t 0.25 gives 0.125, 0.5 gives 0.5 and 0.75 gives
            // 0.875.
            double eased = t < 0.5 ? 2 * t * t : 1 - std::pow(-2 * t + 2, 2) / 2;
            // The last step uses the stored target itself, which avoids ending a rounding error
            // away from it.
            CGPoint p = t >= 1 ? sv->m_animationTo : lerp(sv->m_animationFrom, sv->m_animationTo, eased);
            sv->m_inAnimationStep = true;
            sv->setContentOffset(p);
            sv->m_inAnimationStep = false;
            if (t >= 1) {
                // Removed before the delegate hears of it, so that a new animation begun in the
                // delegate method isn't the one cancelled here.
                sv->cancelScrollAnimation();
                sv->notifyDelegate(SEL_("scrollViewDidEndScrollingAnimation:"));
            }
        },
        kLSMaximumFramesPerSecond);
}

// Catches offset changes made through the bounds. A change of size alone isn't reported as
// scrolling.
static void ScrollView_setBounds(UIScrollView* self, SEL, CGRect bounds) {
    CGPoint old = self->bounds().origin;
    objc::sendSuper<void>(self, UIScrollView::class_(), SEL_("setBounds:"), bounds);
    if (!(old == bounds.origin)) self->contentOffsetDidChange(old);
}

static CGSize ScrollView_contentSize(UIScrollView* self, SEL) { return self->m_contentSize; }
static void ScrollView_setContentSize(UIScrollView* self, SEL, CGSize size) {
    if (self->m_contentSize == size) return;
    self->m_contentSize = size;
    self->layoutScrollIndicators();
    // Only this behaviour makes the inset depend on the content size, as content that outgrows the
    // bounds turns an axis scrollable.
    if (self->m_adjustmentBehavior == UIScrollViewContentInsetAdjustmentScrollableAxes) self->checkAdjustedContentInset();
}
static UIEdgeInsets ScrollView_contentInset(UIScrollView* self, SEL) { return self->m_contentInset; }
static void ScrollView_setContentInset(UIScrollView* self, SEL, UIEdgeInsets inset) {
    self->m_contentInset = inset;
    self->checkAdjustedContentInset();
}

// Adds the safe area to the content inset, per axis. With the scrollable-axes behaviour an axis
// counts only if its content is larger than the bounds or it always bounces: content 500 high in
// bounds 800 high gets no top or bottom safe area unless vertical bounce is forced.
static UIEdgeInsets ScrollView_adjustedContentInset(UIScrollView* self, SEL) {
    UIEdgeInsets in = self->m_contentInset;
    if (self->m_adjustmentBehavior == UIScrollViewContentInsetAdjustmentNever) return in;
    UIEdgeInsets safe = self->safeAreaInsets();
    bool vertical = true, horizontal = true;
    if (self->m_adjustmentBehavior == UIScrollViewContentInsetAdjustmentScrollableAxes) {
        CGSize b = self->bounds().size;
        vertical = self->m_alwaysBounceVertical || self->m_contentSize.height > b.height;
        horizontal = self->m_alwaysBounceHorizontal || self->m_contentSize.width > b.width;
    }
    if (vertical) {
        in.top += safe.top;
        in.bottom += safe.bottom;
    }
    if (horizontal) {
        in.left += safe.left;
        in.right += safe.right;
    }
    return in;
}
static void ScrollView_adjustedContentInsetDidChange(UIScrollView*, SEL) {}

static NSObject* ScrollView_delegate(UIScrollView* self, SEL) { return self->m_delegate.borrow(); }
static void ScrollView_setDelegate(UIScrollView* self, SEL, NSObject* d) { self->m_delegate = d; }

static void ScrollView_setScrollEnabled(UIScrollView* self, SEL, bool enabled) { self->m_scrollEnabled = enabled; }

// Asks the delegate which view to zoom. The answer is accepted only if it is a direct subview of
// this scroll view; otherwise null is returned and callers leave the zoom as it is.
static Strong<UIView> zoomingView(UIScrollView* self) {
    Strong<NSObject> d = self->m_delegate.lock();
    if (!uikit::responds(d.get(), SEL_("viewForZoomingInScrollView:"))) return nullptr;
    Strong<UIView> v = uikit::sendForObject<UIView>(d.get(), SEL_("viewForZoomingInScrollView:"), static_cast<NSObject*>(self));
    if (!v || v->superview() != self) return nullptr;
    return v;
}

static void ScrollView_setZoomScale(UIScrollView* self, SEL, CGFloat scale) {
    Strong<UIView> v = zoomingView(self);
    if (!v) return;
    // Keeps the clamp's bounds in order if the minimum was set above the maximum; the maximum then
    // wins.
    CGFloat lo = std::min(self->m_minimumZoomScale, self->m_maximumZoomScale);
    CGFloat s = std::clamp(scale, lo, self->m_maximumZoomScale);
    self->m_zoomScale = s;
    v->setTransform(CGAffineTransformMakeScale(s, s));
    // Read after the transform is set, so the frame has the scaled size. That size becomes the
    // content size, with the view moved to the content's origin.
    CGRect f = v->frame();
    v->setFrame(CGRect{CGPointZero, f.size});
    self->setContentSize(f.size);
    self->notifyDelegate(SEL_("scrollViewDidZoom:"));
}
static void ScrollView_setZoomScaleAnimated(UIScrollView* self, SEL, CGFloat scale, bool) { self->setZoomScale(scale); }
static void ScrollView_zoomToRect(UIScrollView* self, SEL, CGRect rect, bool animated) {
    if (!zoomingView(self) || rect.size.width <= 0 || rect.size.height <= 0) return;
    CGSize b = self->bounds().size;
    // The smaller ratio makes the whole rect fit: a 100 × 100 rect in bounds of 400 × 800 asks for
    // scale 4, not 8.
    self->setZoomScale(std::min(b.width / rect.size.width, b.height / rect.size.height));
    // Read back because setZoomScale may have clamped the request; the offset must use the scale
    // in effect. At scale 4 a rect at x 50 starts at x 200.
    CGFloat s = self->m_zoomScale;
    CGPoint p{rect.origin.x * s, rect.origin.y * s};
    self->setContentOffset(clampPoint(p, self->minimumContentOffset(), self->maximumContentOffset()), animated);
}

// Moves the offset by the least amount that shows the rect inside the adjusted insets, one axis at
// a time. A rect already visible leaves the offset unchanged, apart from the final clamp to the
// scrollable range.
static void ScrollView_scrollRectToVisible(UIScrollView* self, SEL, CGRect rect, bool animated) {
    UIEdgeInsets in = self->adjustedContentInset();
    CGRect b = self->bounds();
    CGRect visible = UIEdgeInsetsInsetRect(b, in);
    CGPoint p = b.origin;
    if (CGRectGetMaxX(rect) > CGRectGetMaxX(visible)) p.x += CGRectGetMaxX(rect) - CGRectGetMaxX(visible);
    // Tested against the visible edge as moved by the line above, so the left edge wins for a rect
    // too wide to fit. With width 100, offset 0 and no insets, a rect from 50 to 200 first gives
    // 100, then is set back to 50.
    if (CGRectGetMinX(rect) < CGRectGetMinX(visible) + (p.x - b.origin.x)) p.x = CGRectGetMinX(rect) - in.left;
    if (CGRectGetMaxY(rect) > CGRectGetMaxY(visible)) p.y += CGRectGetMaxY(rect) - CGRectGetMaxY(visible);
    if (CGRectGetMinY(rect) < CGRectGetMinY(visible) + (p.y - b.origin.y)) p.y = CGRectGetMinY(rect) - in.top;
    p = clampPoint(p, self->minimumContentOffset(), self->maximumContentOffset());
    self->setContentOffset(p, animated);
}

static void ScrollView_layoutSubviews(UIScrollView* self, SEL) {
    objc::sendSuper<void>(self, UIScrollView::class_(), SEL_("layoutSubviews"));
    // Layout is where a new bounds size gets noticed, which can change the scrollable axes and so
    // the inset.
    self->checkAdjustedContentInset();
    self->layoutScrollIndicators();
}

static void ScrollView_safeAreaInsetsDidChange(UIScrollView* self, SEL) {
    objc::sendSuper<void>(self, UIScrollView::class_(), SEL_("safeAreaInsetsDidChange"));
    self->checkAdjustedContentInset();
}

static void ScrollView_didMoveToWindow(UIScrollView* self, SEL) {
    objc::sendSuper<void>(self, UIScrollView::class_(), SEL_("didMoveToWindow"));
    self->checkAdjustedContentInset();
}

static void ScrollView_flashScrollIndicators(UIScrollView* self, SEL) {
    self->ensureScrollIndicators();
    self->layoutScrollIndicators();
}

};

// Registered under a runtime name that differs from the C++ class name, and with no methods added
// to those of UIView.
OBJC_CLASS_IMPL_NAMED_WITH(LSScrollIndicatorView, "_UIScrollViewScrollIndicator", UIView, UIScrollViewImpl) {}

OBJC_CLASS_IMPL_WITH(UIScrollView, UIView, UIScrollViewImpl) {
    objc::class_addMethod(cls, SEL_("contentOffset"), &ScrollView_contentOffset);
    objc::class_addMethod(cls, SEL_("setContentOffset:"), &ScrollView_setContentOffset);
    objc::class_addMethod(cls, SEL_("setContentOffset:animated:"), &ScrollView_setContentOffsetAnimated);
    objc::class_addMethod(cls, SEL_("setBounds:"), &ScrollView_setBounds);
    objc::class_addMethod(cls, SEL_("contentSize"), &ScrollView_contentSize);
    objc::class_addMethod(cls, SEL_("setContentSize:"), &ScrollView_setContentSize);
    objc::class_addMethod(cls, SEL_("contentInset"), &ScrollView_contentInset);
    objc::class_addMethod(cls, SEL_("setContentInset:"), &ScrollView_setContentInset);
    objc::class_addMethod(cls, SEL_("adjustedContentInset"), &ScrollView_adjustedContentInset);
    objc::class_addMethod(cls, SEL_("adjustedContentInsetDidChange"), &ScrollView_adjustedContentInsetDidChange);
    objc::class_addMethod(cls, SEL_("delegate"), &ScrollView_delegate);
    objc::class_addMethod(cls, SEL_("setDelegate:"), &ScrollView_setDelegate);
    objc::class_addMethod(cls, SEL_("setScrollEnabled:"), &ScrollView_setScrollEnabled);
    objc::class_addMethod(cls, SEL_("setZoomScale:"), &ScrollView_setZoomScale);
    objc::class_addMethod(cls, SEL_("setZoomScale:animated:"), &ScrollView_setZoomScaleAnimated);
    objc::class_addMethod(cls, SEL_("zoomToRect:animated:"), &ScrollView_zoomToRect);
    objc::class_addMethod(cls, SEL_("scrollRectToVisible:animated:"), &ScrollView_scrollRectToVisible);
    objc::class_addMethod(cls, SEL_("layoutSubviews"), &ScrollView_layoutSubviews);
    objc::class_addMethod(cls, SEL_("didMoveToWindow"), &ScrollView_didMoveToWindow);
    objc::class_addMethod(cls, SEL_("safeAreaInsetsDidChange"), &ScrollView_safeAreaInsetsDidChange);
    objc::class_addMethod(cls, SEL_("flashScrollIndicators"), &ScrollView_flashScrollIndicators);
    objc::class_addIvar(cls, "_contentSize", &UIScrollView::m_contentSize);
    objc::class_addIvar(cls, "_contentInset", &UIScrollView::m_contentInset);
    objc::class_addIvar(cls, "_delegate", &UIScrollView::m_delegate);
}

// Without this the frame callback would stay registered after the view is gone.
UIScrollView::~UIScrollView() { cancelScrollAnimation(); }

void UIScrollView::cancelScrollAnimation() {
    if (!m_scrollAnimation) return;
    LSPlatformRemoveFrameCallback(m_scrollAnimation);
    // Zero means no animation is running, which makes repeated cancelling harmless.
    m_scrollAnimation = 0;
}

void UIScrollView::notifyDelegate(SEL sel) {
    // The delegate is held weakly by the view, so it is retained here for the length of the call.
    Strong<NSObject> d = m_delegate.lock();
    if (uikit::responds(d.get(), sel)) objc::send<void>(d.get(), sel, static_cast<NSObject*>(this));
}

void UIScrollView::contentOffsetDidChange(CGPoint) {
    setNeedsLayout();
    // The indicators are subviews and would scroll away with the content, so they are placed again
    // before the delegate is told.
    layoutScrollIndicators();
    notifyDelegate(SEL_("scrollViewDidScroll:"));
}

void UIScrollView::setContentInsetAdjustmentBehavior(UIScrollViewContentInsetAdjustmentBehavior b) {
    m_adjustmentBehavior = b;
    checkAdjustedContentInset();
}

// Brings the view up to date after anything that may alter the effective inset. An unchanged inset
// returns at once, so callers can use it freely, as layoutSubviews does on every pass.
void UIScrollView::checkAdjustedContentInset() {
    UIEdgeInsets now = adjustedContentInset();
    if (m_adjustedInsetKnown && UIScrollViewImpl::sameInsets(now, m_lastAdjustedInset)) return;
    UIEdgeInsets old = m_lastAdjustedInset;
    bool known = m_adjustedInsetKnown;
    // Recorded before the offset moves or the delegate is called, since either can lead back here;
    // the nested call then finds nothing new and returns.
    m_lastAdjustedInset = now;
    m_adjustedInsetKnown = true;
    if (known) {
        // Content that rested at its top (or left) edge stays there.
        CGPoint p = contentOffset();
        CGPoint q = p;
        // If the top inset grows from 47 to 91, an offset of -47 becomes -91. Content scrolled
        // elsewhere keeps its offset.
        if (p.y == -old.top) q.y = -now.top;
        if (p.x == -old.left) q.x = -now.left;
        if (!(q == p)) setContentOffset(q);
    } else if (!UIScrollViewImpl::sameInsets(now, UIEdgeInsetsZero)) {
        CGPoint p = contentOffset();
        // On the first check there is no old inset to compare with, so an untouched zero offset is
        // taken as resting at the top left. With a top inset of 47 it becomes -47.
        if (p == CGPointZero) setContentOffset(CGPoint{-now.left, -now.top});
    }
    // A first inset of zero is no change from the initial state and isn't announced.
    if (known || !UIScrollViewImpl::sameInsets(now, UIEdgeInsetsZero)) {
        objc::send<void>(this, SEL_("adjustedContentInsetDidChange"));
        notifyDelegate(SEL_("scrollViewDidChangeAdjustedContentInset:"));
    }
}

// The offset at which the content's top left corner sits just inside the insets, hence the
// negative values.
CGPoint UIScrollView::minimumContentOffset() const {
    UIEdgeInsets in = adjustedContentInset();
    return {-in.left, -in.top};
}

CGPoint UIScrollView::maximumContentOffset() const {
    UIEdgeInsets in = adjustedContentInset();
    CGSize b = bounds().size;
    CGSize c = contentSize();
    CGPoint lo = minimumContentOffset();
    // Content 1000 high with a bottom inset of 34 in bounds 800 high can scroll to 234. Content
    // that is too short would give less than the minimum, so the minimum is used and the range
    // closes to one point.
    return {std::max(lo.x, c.width + in.right - b.width), std::max(lo.y, c.height + in.bottom - b.height)};
}

void UIScrollView::setRefreshControl(NSObject* control) {
    // Removed only if it is still a subview of this view, so one that has since moved elsewhere
    // stays there.
    if (auto* old = objc::as<UIView>(m_refreshControl.get()); old && old->superview() == this) old->removeFromSuperview();
    m_refreshControl = control;
    // Index 0 places it behind the content and the indicators.
    if (auto* v = objc::as<UIView>(control)) insertSubview(v, 0);
}

void UIScrollView::setPanGestureRecognizer(NSObject* g) {
    // The old recognizer is detached while the field still holds a reference to it.
    if (m_panGestureRecognizer) removeGestureRecognizer(m_panGestureRecognizer.get());
    m_panGestureRecognizer = g;
    if (g) addGestureRecognizer(g);
}

void UIScrollView::setPinchGestureRecognizer(NSObject* g) {
    if (m_pinchGestureRecognizer) removeGestureRecognizer(m_pinchGestureRecognizer.get());
    m_pinchGestureRecognizer = g;
    if (g) addGestureRecognizer(g);
}

std::vector<UIView*> UIScrollView::scrollIndicators() const {
    std::vector<UIView*> out;
    if (m_verticalIndicator) out.push_back(m_verticalIndicator.get());
    if (m_horizontalIndicator) out.push_back(m_horizontalIndicator.get());
    return out;
}

// Creates the indicators on demand, each one only if its axis shows one and it doesn't exist yet.
// They start transparent, and simulateDrag makes them visible for the length of a drag.
void UIScrollView::ensureScrollIndicators() {
    auto make = [&](bool vertical) {
        auto v = UIView::make<LSScrollIndicatorView>();
        v->setVertical(vertical);
        // Keeps the indicator from taking touches meant for the content beneath it.
        v->setUserInteractionEnabled(false);
        v->setBackgroundColor(UIColor::colorWithWhite(0, 0.35));
        v->layer()->setCornerRadius(UIScrollViewImpl::kIndicatorThickness / 2);
        v->setAlpha(0);
        addSubview(v);
        return v;
    };
    if (m_showsVertical && !m_verticalIndicator) m_verticalIndicator = make(true);
    if (m_showsHorizontal && !m_horizontalIndicator) m_horizontalIndicator = make(false);
}

void UIScrollView::layoutScrollIndicators() {
    if (!m_verticalIndicator && !m_horizontalIndicator) return;
    CGRect b = bounds();
    CGSize c = contentSize();
    UIEdgeInsets in = adjustedContentInset();
    // An indicator that was taken out of the view is left alone.
    if (m_verticalIndicator && m_verticalIndicator->superview() == this) {
        UIEdgeInsets ii = m_verticalIndicatorInsets;
        // The track is the bounds height less the insets and a margin at both ends: 800 with no
        // insets leaves 794.
        CGFloat track = b.size.height - in.top - in.bottom - ii.top - ii.bottom - 2 * UIScrollViewImpl::kIndicatorMargin;
        CGFloat total = c.height + in.top + in.bottom;
        // The length is the visible share of the content: 800 of 1600 gives 397 on a track of 794.
        // It is at least 36, or the whole track if that is shorter, which also keeps the clamp's
        // bounds in order.
        CGFloat len = total > 0 ? std::clamp(track * b.size.height / total, std::min(36.0, track), track) : track;
        // At least 1, so content that fits doesn't divide by zero on the next line.
        CGFloat range = std::max(1.0, total - b.size.height);
        // Overscrolling is clamped, so the indicator stops at the end of its track.
        CGFloat t = std::clamp((b.origin.y + in.top) / range, 0.0, 1.0);
        // Subview frames are in content coordinates, so the bounds origin is added to hold the
        // indicator still on screen. In the example above, offset 400 gives t 0.5 and y 400 + 3 +
        // 198.5 = 601.5.
        m_verticalIndicator->setFrame(CGRectMake(CGRectGetMaxX(b) - UIScrollViewImpl::kIndicatorThickness - UIScrollViewImpl::kIndicatorMargin - ii.right,
                                                 b.origin.y + in.top + ii.top + UIScrollViewImpl::kIndicatorMargin + (track - len) * t,
                                                 UIScrollViewImpl::kIndicatorThickness, std::max(0.0, len)));
    }
    if (m_horizontalIndicator && m_horizontalIndicator->superview() == this) {
        UIEdgeInsets ii = m_horizontalIndicatorInsets;
        CGFloat track = b.size.width - in.left - in.right - ii.left - ii.right - 2 * UIScrollViewImpl::kIndicatorMargin;
        CGFloat total = c.width + in.left + in.right;
        CGFloat len = total > 0 ? std::clamp(track * b.size.width / total, std::min(36.0, track), track) : track;
        CGFloat range = std::max(1.0, total - b.size.width);
        CGFloat t = std::clamp((b.origin.x + in.left) / range, 0.0, 1.0);
        // The same calculation along x, with the indicator held at the bottom edge.
        m_horizontalIndicator->setFrame(CGRectMake(b.origin.x + in.left + ii.left + UIScrollViewImpl::kIndicatorMargin + (track - len) * t,
                                                   CGRectGetMaxY(b) - UIScrollViewImpl::kIndicatorThickness - UIScrollViewImpl::kIndicatorMargin - ii.bottom,
                                                   std::max(0.0, len), UIScrollViewImpl::kIndicatorThickness));
    }
}

// Walks to the target in equal parts, each a real offset change that the delegate sees. From 0 to
// 100 in 4 steps it visits 25, 50, 75 and 100.
void UIScrollView::moveOffsetInSteps(CGPoint to, int steps, bool clampEachStep) {
    CGPoint from = contentOffset();
    steps = std::max(1, steps);
    for (int i = 1; i <= steps; ++i) {
        CGPoint p = i == steps ? to : UIScrollViewImpl::lerp(from, to, double(i) / steps);
        // The limits are read again at each step, since delegate code run by the previous one may
        // have changed the insets or content size.
        if (clampEachStep) p = UIScrollViewImpl::clampPoint(p, minimumContentOffset(), maximumContentOffset());
        setContentOffset(p);
    }
}

// Plays a whole drag synchronously, with the flags and delegate calls in the order of a real one:
// begin, moves, will end, did end, then deceleration if the offset still has to travel. Nothing
// happens while scrolling is disabled.
void UIScrollView::simulateDrag(CGPoint target, int steps, bool fling) {
    if (!m_scrollEnabled) return;
    // Delegate code runs many times below and could release the view.
    Strong<UIScrollView> keep(this);
    cancelScrollAnimation();
    steps = std::max(1, steps);
    CGPoint start = contentOffset();
    m_tracking = true;
    m_dragging = true;
    ensureScrollIndicators();
    for (UIView* v : scrollIndicators()) v->setAlpha(1);
    if (m_keyboardDismissMode == UIScrollViewKeyboardDismissModeOnDrag) endEditing(true);
    notifyDelegate(SEL_("scrollViewWillBeginDragging:"));

    // Without bouncing each step is held within the limits; with it the drag may go past them, and
    // the deceleration brings it back.
    moveOffsetInSteps(target, steps, !m_bounces);

    CGPoint now = contentOffset();
    CGPoint step{(target.x - start.x) / steps, (target.y - start.y) / steps};
    // A fling coasts two more steps: 0 to 100 in 10 steps moves 10 at a time and comes to rest at
    // 120.
    CGPoint rest = fling ? CGPoint{now.x + 2 * step.x, now.y + 2 * step.y} : now;
    CGPoint lo = minimumContentOffset(), hi = maximumContentOffset();
    if (m_pagingEnabled) {
        CGSize page = bounds().size;
        auto snap = [](CGFloat v, CGFloat origin, CGFloat size, CGFloat direction) {
            if (size <= 0) return v;
            CGFloat pages = (v - origin) / size;
            // Paging finishes in the direction of the drag: with pages 400 wide, a rest at 120
            // snaps to 400 going forward and to 0 going back. An axis that wasn't dragged rounds
            // to the nearest page. The small tolerance stops a rounding error on an exact page
            // from skipping to the next.
            CGFloat n = direction > 0 ? std::ceil(pages - 1e-9) : direction < 0 ? std::floor(pages + 1e-9) : std::round(pages);
            return origin + n * size;
        };
        rest.x = snap(rest.x, lo.x, page.width, target.x - start.x);
        rest.y = snap(rest.y, lo.y, page.height, target.y - start.y);
    }
    // Clamped after snapping, since a last page that is only partly filled would put the snapped
    // offset beyond the end.
    rest = UIScrollViewImpl::clampPoint(rest, lo, hi);
    // Distance per step times frames per second, over 1000, gives points per millisecond, with one
    // step taken as one frame.
    CGPoint velocity{step.x * kLSMaximumFramesPerSecond / 1000.0, step.y * kLSMaximumFramesPerSecond / 1000.0};
    Strong<NSObject> d = m_delegate.lock();
    SEL willEnd = SEL_("scrollViewWillEndDragging:withVelocity:targetContentOffset:");
    // The resting point is passed by address, so the delegate can choose another; its choice is
    // used as it stands.
    if (uikit::responds(d.get(), willEnd)) objc::send<void>(d.get(), willEnd, static_cast<NSObject*>(this), velocity, &rest);
    m_tracking = false;
    m_dragging = false;
    // Worked out after the delegate has had its say, so a changed target decides whether there is
    // any deceleration.
    bool decelerate = !(rest == contentOffset());
    SEL didEnd = SEL_("scrollViewDidEndDragging:willDecelerate:");
    if (uikit::responds(d.get(), didEnd)) objc::send<void>(d.get(), didEnd, static_cast<NSObject*>(this), decelerate);
    if (decelerate) {
        m_decelerating = true;
        notifyDelegate(SEL_("scrollViewWillBeginDecelerating:"));
        // Not clamped per step, as the path may start outside the limits when returning from a
        // bounce.
        moveOffsetInSteps(rest, steps, false);
        // Cleared before the final call, so the delegate finds the view at rest.
        m_decelerating = false;
        notifyDelegate(SEL_("scrollViewDidEndDecelerating:"));
    }
    for (UIView* v : scrollIndicators()) v->setAlpha(0);
}
