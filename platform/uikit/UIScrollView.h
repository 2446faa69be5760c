#pragma once
// UIScrollView: a view whose bounds origin is the content offset.
//
// contentOffset is bounds.origin, as in UIKit: setContentOffset: moves the
// bounds, marks the view for layout (subclasses lay content out on every
// scroll) and tells the delegate scrollViewDidScroll:. Changing the bounds
// origin directly does the same. setContentOffset:animated: with YES moves
// over 0.3 s of clock time (ease in and out) through setContentOffset: on
// every frame, then sends scrollViewDidEndScrollingAnimation:; a plain
// setContentOffset: during it ends the animation where it is. Offsets are
// not clamped: any offset may be set.
//
// adjustedContentInset is contentInset plus the safe area insets by the
// adjustment behaviour: never adds nothing; always and automatic add all
// four; scrollable axes adds the top and bottom when the content is taller
// than the bounds or alwaysBounceVertical is set, and the sides likewise.
// When it changes (checked on layout, on moving to a window, when the safe
// area changes and when the inset or behaviour is set) adjustedContentInsetDidChange and the delegate's
// scrollViewDidChangeAdjustedContentInset: are sent, and an offset that rested
// at the old top (or left) edge moves to the new one.
//
// Scroll indicators are subviews of the private class
// "_UIScrollViewScrollIndicator", made the first time the view is dragged or
// flashScrollIndicators is sent (when the indicator is shown), and kept at
// alpha 0 while the view is idle.
//
// The delegate (weak) is sent by selector when it implements them:
// scrollViewDidScroll:, scrollViewWillBeginDragging:,
// scrollViewWillEndDragging:withVelocity:targetContentOffset: (the offset
// as CGPoint*), scrollViewDidEndDragging:willDecelerate:,
// scrollViewWillBeginDecelerating:, scrollViewDidEndDecelerating:,
// scrollViewDidEndScrollingAnimation:, viewForZoomingInScrollView:,
// scrollViewDidZoom:, scrollViewDidChangeAdjustedContentInset:.
//
// Sent through the runtime: contentOffset, setContentOffset:,
// setContentOffset:animated:, contentSize, setContentSize:, contentInset,
// setContentInset:, adjustedContentInset, adjustedContentInsetDidChange,
// delegate, setDelegate:, setZoomScale:, setZoomScale:animated:,
// zoomToRect:animated:, scrollRectToVisible:animated:, layoutSubviews,
// setBounds:, setScrollEnabled:, flashScrollIndicators, safeAreaInsetsDidChange.

#include "platform/foundation/Clock.h"
#include "platform/uikit/UIView.h"

enum UIScrollViewContentInsetAdjustmentBehavior : NSInteger {
    UIScrollViewContentInsetAdjustmentAutomatic = 0,
    UIScrollViewContentInsetAdjustmentScrollableAxes = 1,
    UIScrollViewContentInsetAdjustmentNever = 2,
    UIScrollViewContentInsetAdjustmentAlways = 3,
};

enum UIScrollViewKeyboardDismissMode : NSInteger {
    UIScrollViewKeyboardDismissModeNone = 0,
    UIScrollViewKeyboardDismissModeOnDrag = 1,
    UIScrollViewKeyboardDismissModeInteractive = 2,
};

enum UIScrollViewIndicatorStyle : NSInteger {
    UIScrollViewIndicatorStyleDefault = 0,
    UIScrollViewIndicatorStyleBlack = 1,
    UIScrollViewIndicatorStyleWhite = 2,
};

using UIScrollViewDecelerationRate = CGFloat;
inline constexpr UIScrollViewDecelerationRate UIScrollViewDecelerationRateNormal = 0.998;
inline constexpr UIScrollViewDecelerationRate UIScrollViewDecelerationRateFast = 0.99;

/// The private indicator views UIKit puts into scroll views.
class LSScrollIndicatorView : public UIView {
    OBJC_CLASS(LSScrollIndicatorView)
public:
    LSScrollIndicatorView() = default;
    bool isVertical() const { return m_vertical; }
    void setVertical(bool vertical) { m_vertical = vertical; }

private:
    bool m_vertical = true;
};

class UIScrollView : public UIView {
    OBJC_CLASS(UIScrollView)
public:
    UIScrollView() = default;
    ~UIScrollView() override;

    // --- content
    CGPoint contentOffset() const { return objc::send<CGPoint>(this, SEL_("contentOffset")); }
    void setContentOffset(CGPoint p) { objc::send<void>(this, SEL_("setContentOffset:"), p); }
    void setContentOffset(CGPoint p, bool animated) { objc::send<void>(this, SEL_("setContentOffset:animated:"), p, animated); }
    CGSize contentSize() const { return objc::send<CGSize>(this, SEL_("contentSize")); }
    void setContentSize(CGSize s) { objc::send<void>(this, SEL_("setContentSize:"), s); }
    UIEdgeInsets contentInset() const { return objc::send<UIEdgeInsets>(this, SEL_("contentInset")); }
    void setContentInset(const UIEdgeInsets& i) { objc::send<void>(this, SEL_("setContentInset:"), i); }
    UIEdgeInsets adjustedContentInset() const { return objc::send<UIEdgeInsets>(this, SEL_("adjustedContentInset")); }
    UIScrollViewContentInsetAdjustmentBehavior contentInsetAdjustmentBehavior() const { return m_adjustmentBehavior; }
    void setContentInsetAdjustmentBehavior(UIScrollViewContentInsetAdjustmentBehavior b);
    /// The smallest and largest offsets at which the content rests (what a
    /// drag settles into): -adjustedInset at least, content end at most.
    CGPoint minimumContentOffset() const;
    CGPoint maximumContentOffset() const;

    // --- indicators
    UIEdgeInsets scrollIndicatorInsets() const { return m_verticalIndicatorInsets; }
    /// Sets both the vertical and the horizontal indicator insets.
    void setScrollIndicatorInsets(const UIEdgeInsets& i) { m_verticalIndicatorInsets = m_horizontalIndicatorInsets = i; }
    UIEdgeInsets verticalScrollIndicatorInsets() const { return m_verticalIndicatorInsets; }
    void setVerticalScrollIndicatorInsets(const UIEdgeInsets& i) { m_verticalIndicatorInsets = i; }
    UIEdgeInsets horizontalScrollIndicatorInsets() const { return m_horizontalIndicatorInsets; }
    void setHorizontalScrollIndicatorInsets(const UIEdgeInsets& i) { m_horizontalIndicatorInsets = i; }
    bool showsVerticalScrollIndicator() const { return m_showsVertical; }
    void setShowsVerticalScrollIndicator(bool s) { m_showsVertical = s; }
    bool showsHorizontalScrollIndicator() const { return m_showsHorizontal; }
    void setShowsHorizontalScrollIndicator(bool s) { m_showsHorizontal = s; }
    UIScrollViewIndicatorStyle indicatorStyle() const { return m_indicatorStyle; }
    void setIndicatorStyle(UIScrollViewIndicatorStyle s) { m_indicatorStyle = s; }
    bool automaticallyAdjustsScrollIndicatorInsets() const { return m_adjustsIndicatorInsets; }
    void setAutomaticallyAdjustsScrollIndicatorInsets(bool a) { m_adjustsIndicatorInsets = a; }
    void flashScrollIndicators() { objc::send<void>(this, SEL_("flashScrollIndicators")); }
    /// The indicator views made so far (vertical first), possibly none.
    std::vector<UIView*> scrollIndicators() const;

    // --- behaviour
    bool bounces() const { return m_bounces; }
    void setBounces(bool b) { m_bounces = b; }
    bool alwaysBounceVertical() const { return m_alwaysBounceVertical; }
    void setAlwaysBounceVertical(bool b) { m_alwaysBounceVertical = b; }
    bool alwaysBounceHorizontal() const { return m_alwaysBounceHorizontal; }
    void setAlwaysBounceHorizontal(bool b) { m_alwaysBounceHorizontal = b; }
    bool isPagingEnabled() const { return m_pagingEnabled; }
    void setPagingEnabled(bool p) { m_pagingEnabled = p; }
    bool isScrollEnabled() const { return m_scrollEnabled; }
    void setScrollEnabled(bool s) { objc::send<void>(this, SEL_("setScrollEnabled:"), s); }
    bool isDirectionalLockEnabled() const { return m_directionalLock; }
    void setDirectionalLockEnabled(bool d) { m_directionalLock = d; }
    bool scrollsToTop() const { return m_scrollsToTop; }
    void setScrollsToTop(bool s) { m_scrollsToTop = s; }
    bool delaysContentTouches() const { return m_delaysContentTouches; }
    void setDelaysContentTouches(bool d) { m_delaysContentTouches = d; }
    bool canCancelContentTouches() const { return m_canCancelContentTouches; }
    void setCanCancelContentTouches(bool c) { m_canCancelContentTouches = c; }
    UIScrollViewDecelerationRate decelerationRate() const { return m_decelerationRate; }
    void setDecelerationRate(UIScrollViewDecelerationRate r) { m_decelerationRate = r; }
    UIScrollViewKeyboardDismissMode keyboardDismissMode() const { return m_keyboardDismissMode; }
    void setKeyboardDismissMode(UIScrollViewKeyboardDismissMode m) { m_keyboardDismissMode = m; }
    bool isTracking() const { return m_tracking; }
    bool isDragging() const { return m_dragging; }
    bool isDecelerating() const { return m_decelerating; }
    /// Scrolls (without animation unless asked) just enough to show `rect`
    /// (content coordinates) within the bounds inset by adjustedContentInset.
    void scrollRectToVisible(const CGRect& rect, bool animated) {
        objc::send<void>(this, SEL_("scrollRectToVisible:animated:"), rect, animated);
    }

    // --- zooming
    CGFloat minimumZoomScale() const { return m_minimumZoomScale; }
    void setMinimumZoomScale(CGFloat s) { m_minimumZoomScale = s; }
    CGFloat maximumZoomScale() const { return m_maximumZoomScale; }
    void setMaximumZoomScale(CGFloat s) { m_maximumZoomScale = s; }
    CGFloat zoomScale() const { return m_zoomScale; }
    /// Clamped to the limits; scales the delegate's zooming view and makes its
    /// frame the content size; sends scrollViewDidZoom:. Without a zooming
    /// view the scale stays 1.
    void setZoomScale(CGFloat s) { objc::send<void>(this, SEL_("setZoomScale:"), s); }
    void setZoomScale(CGFloat s, bool animated) { objc::send<void>(this, SEL_("setZoomScale:animated:"), s, animated); }
    /// Zooms so that `rect` (in the zooming view's coordinates) fills the bounds.
    void zoomToRect(const CGRect& rect, bool animated) { objc::send<void>(this, SEL_("zoomToRect:animated:"), rect, animated); }
    bool bouncesZoom() const { return m_bouncesZoom; }
    void setBouncesZoom(bool b) { m_bouncesZoom = b; }
    bool isZooming() const { return false; }

    // --- delegate, refresh control, gestures
    NSObject* delegate() const { return objc::send<NSObject*>(this, SEL_("delegate")); }
    void setDelegate(NSObject* d) { objc::send<void>(this, SEL_("setDelegate:"), d); }
    /// Stored and added as a subview when it is a view.
    NSObject* refreshControl() const { return m_refreshControl.get(); }
    void setRefreshControl(NSObject* control);
    /// The pan recogniser slot: the gesture code installs one here (the scroll
    /// view then holds it and adds it as a gesture recogniser).
    NSObject* panGestureRecognizer() const { return m_panGestureRecognizer.get(); }
    void setPanGestureRecognizer(NSObject* g);
    NSObject* pinchGestureRecognizer() const { return m_pinchGestureRecognizer.get(); }
    void setPinchGestureRecognizer(NSObject* g);

    // --- test calls
    /// A finger drag that moves the offset from where it is to `target` in
    /// `steps` moves (each through setContentOffset:, so hooks and
    /// scrollViewDidScroll: see every one), with the delegate calls in
    /// UIKit's order: willBeginDragging, the moves, willEndDragging (the
    /// delegate may change the target), didEndDragging:willDecelerate:, then,
    /// when decelerating, willBeginDecelerating, the moves to the resting
    /// offset and didEndDecelerating. With `fling` the content carries on by
    /// the last move's distance twice more before it rests. The resting
    /// offset is clamped to the content (bouncing back) and, with paging, the
    /// nearest page in the direction of the drag. Without bounces the moves
    /// themselves stay within the content. Does nothing when scrolling is off.
    void simulateDrag(CGPoint target, int steps = 4, bool fling = false);

    /// Sends a delegate call that takes only the scroll view.
    void notifyDelegate(SEL sel);
    /// Recomputes adjustedContentInset and reports a change (see above).
    void checkAdjustedContentInset();
    /// What setContentOffset: does after the bounds moved from `old`.
    void contentOffsetDidChange(CGPoint old);
    void ensureScrollIndicators();
    void layoutScrollIndicators();
    void cancelScrollAnimation();
    /// Moves in `steps` from the current offset to `to` through setContentOffset:.
    void moveOffsetInSteps(CGPoint to, int steps, bool clampEachStep);

protected:
    friend struct UIScrollViewImpl;

    CGSize m_contentSize{};
    UIEdgeInsets m_contentInset{};
    UIEdgeInsets m_lastAdjustedInset{};
    bool m_adjustedInsetKnown = false;
    UIScrollViewContentInsetAdjustmentBehavior m_adjustmentBehavior = UIScrollViewContentInsetAdjustmentAutomatic;
    UIEdgeInsets m_verticalIndicatorInsets{};
    UIEdgeInsets m_horizontalIndicatorInsets{};
    bool m_showsVertical = true;
    bool m_showsHorizontal = true;
    UIScrollViewIndicatorStyle m_indicatorStyle = UIScrollViewIndicatorStyleDefault;
    bool m_adjustsIndicatorInsets = true;
    bool m_bounces = true;
    bool m_alwaysBounceVertical = false;
    bool m_alwaysBounceHorizontal = false;
    bool m_pagingEnabled = false;
    bool m_scrollEnabled = true;
    bool m_directionalLock = false;
    bool m_scrollsToTop = true;
    bool m_delaysContentTouches = true;
    bool m_canCancelContentTouches = true;
    UIScrollViewDecelerationRate m_decelerationRate = UIScrollViewDecelerationRateNormal;
    UIScrollViewKeyboardDismissMode m_keyboardDismissMode = UIScrollViewKeyboardDismissModeNone;
    bool m_tracking = false;
    bool m_dragging = false;
    bool m_decelerating = false;
    CGFloat m_minimumZoomScale = 1;
    CGFloat m_maximumZoomScale = 1;
    CGFloat m_zoomScale = 1;
    bool m_bouncesZoom = true;
    Weak<NSObject> m_delegate;
    Strong<NSObject> m_refreshControl;
    Strong<NSObject> m_panGestureRecognizer;
    Strong<NSObject> m_pinchGestureRecognizer;
    Strong<LSScrollIndicatorView> m_verticalIndicator;
    Strong<LSScrollIndicatorView> m_horizontalIndicator;

    // The running offset animation.
    LSFrameCallbackHandle m_scrollAnimation = 0;
    CGPoint m_animationFrom{};
    CGPoint m_animationTo{};
    CFTimeInterval m_animationStart = 0;
    bool m_inAnimationStep = false;
};
