/*
 * Draws a ring of spokes once and lets a layer animation turn it, so spinning needs no redraw. The
 * static functions are registered under their selectors at class setup, and the inline senders in
 * the header reach them through the runtime. The style drives size, spoke width and fallback
 * colour, so it has to be stored before anything reads the size. m_animating guards both start and
 * stop, and together with m_hidesWhenStopped decides when the view is hidden.
 */
#include "platform/uikit/UIActivityIndicatorView.h"

#include "platform/quartzcore/CAAnimation.h"
#include "platform/quartzcore/CAValue.h"
#include "platform/uikit/UIControl.h"
#include "platform/uikit/UIGraphics.h"

#include <cmath>

struct UIActivityIndicatorViewImpl {
    static void UIActivityIndicatorView_setupClass(Class cls);

static bool isLarge(UIActivityIndicatorViewStyle s) {
    return s == UIActivityIndicatorViewStyleLarge || s == UIActivityIndicatorViewStyleWhiteLarge;
}

// Keeps the requested origin but swaps the size before the superclass sees it: a medium spinner
// asked for (10, 10, 100, 100) becomes (10, 10, 20, 20).
static Strong<UIView> Spinner_initWithFrame(UIActivityIndicatorView* self, SEL, CGRect frame) {
    frame.size = self->styleSize();
    Strong<UIView> v = objc::sendSuper<Strong<UIView>>(self, UIActivityIndicatorView::class_(), SEL_("initWithFrame:"), frame);
    if (!v) return v;
    LSPrepareDrawingView(self);
    self->m_userInteractionEnabled = false;
    if (self->m_hidesWhenStopped) self->setHidden(true);
    return v;
}
static Strong<UIActivityIndicatorView> Spinner_initWithStyle(UIActivityIndicatorView* self, SEL, NSInteger style) {
    // Stored before initWithFrame: is sent, because that method takes its size from the style.
    self->m_style = static_cast<UIActivityIndicatorViewStyle>(style);
    Strong<UIView> v = objc::send<Strong<UIView>>(self, SEL_("initWithFrame:"), CGRectZero);
    return objc::as<UIActivityIndicatorView>(std::move(v));
}
static void Spinner_setStyle(UIActivityIndicatorView* self, SEL, NSInteger style) {
    self->m_style = static_cast<UIActivityIndicatorViewStyle>(style);
    // Resizes around the centre, so the spinner doesn't shift: a 20-point frame at (100, 100) has
    // its centre at (110, 110), and going large puts the origin at (91.5, 91.5).
    CGRect f = self->frame();
    CGSize s = self->styleSize();
    self->setFrame(CGRectMake(CGRectGetMidX(f) - s.width / 2, CGRectGetMidY(f) - s.height / 2, s.width, s.height));
    // Needed even when the size stays the same, since white and grey differ only in colour.
    self->setNeedsDisplay();
}
static void Spinner_start(UIActivityIndicatorView* self, SEL) {
    // A second start leaves the running animation alone, so the rotation doesn't jump back to
    // zero.
    if (self->m_animating) return;
    self->m_animating = true;
    self->setHidden(false);
    auto spin = CABasicAnimation::animationWithKeyPath("transform.rotation.z");
    spin->setFromValue(CANumber(0));
    // A full turn ends in the orientation it began with, so each repeat joins the last without a
    // visible step.
    spin->setToValue(CANumber(2 * M_PI));
    spin->setDuration(1);
    spin->setRepeatCount(HUGE_VALF);
    // Spinner_stop removes the animation by this key, so the two strings must match.
    self->layer()->addAnimation(spin.get(), "rotation");
}
static void Spinner_stop(UIActivityIndicatorView* self, SEL) {
    // Stopping an idle spinner changes nothing, not even its hidden state.
    if (!self->m_animating) return;
    self->m_animating = false;
    self->layer()->removeAnimationForKey("rotation");
    if (self->m_hidesWhenStopped) self->setHidden(true);
}
static bool Spinner_isAnimating(UIActivityIndicatorView* self, SEL) { return self->m_animating; }
static CGSize Spinner_size(UIActivityIndicatorView* self, SEL, CGSize) { return self->styleSize(); }
static void Spinner_drawRect(UIActivityIndicatorView* self, SEL, CGRect) {
    CGContextRef ctx = UIGraphicsGetCurrentContext();
    if (!ctx) return;
    CGRect b = self->bounds();
    CGFloat side = std::min(b.size.width, b.size.height);
    // For a 20-point medium spinner this gives outer 10, inner 4.4 and width 2.2.
    CGFloat outer = side / 2, inner = side * 0.22, width = side * (isLarge(self->m_style) ? 0.1 : 0.11);
    CGPoint c{CGRectGetMidX(b), CGRectGetMidY(b)};
    CGContextSaveGState(ctx);
    CGContextSetLineWidth(ctx, width);
    CGContextSetLineCap(ctx, kCGLineCapRound);
    for (int i = 0; i < 8; ++i) {
        // Spoke 0 points straight up and the others follow clockwise in 45-degree steps; opacity
        // falls from 1.0 to 0.3 at the eighth.
        double angle = -M_PI / 2 + i * M_PI / 4;
        Strong<UIColor> color = self->effectiveColor()->colorWithAlphaComponent(1.0 - i * 0.1);
        CGContextSetStrokeColorWithColor(ctx, color->CGColor());
        CGContextBeginPath(ctx);
        CGContextMoveToPoint(ctx, c.x + std::cos(angle) * inner, c.y + std::sin(angle) * inner);
        // The round cap adds half the line width past the end point, so the line stops short by
        // that much: at 20 points it ends at 8.9 and the cap reaches 10.
        CGContextAddLineToPoint(ctx, c.x + std::cos(angle) * (outer - width / 2), c.y + std::sin(angle) * (outer - width / 2));
        CGContextStrokePath(ctx);
    }
    CGContextRestoreGState(ctx);
}

};

OBJC_CLASS_IMPL_WITH(UIActivityIndicatorView, UIView, UIActivityIndicatorViewImpl) {
    objc::class_addMethod(cls, SEL_("initWithFrame:"), &Spinner_initWithFrame);
    objc::class_addMethod(cls, SEL_("initWithActivityIndicatorStyle:"), &Spinner_initWithStyle);
    objc::class_addMethod(cls, SEL_("setActivityIndicatorViewStyle:"), &Spinner_setStyle);
    objc::class_addMethod(cls, SEL_("startAnimating"), &Spinner_start);
    objc::class_addMethod(cls, SEL_("stopAnimating"), &Spinner_stop);
    objc::class_addMethod(cls, SEL_("isAnimating"), &Spinner_isAnimating);
    objc::class_addMethod(cls, SEL_("sizeThatFits:"), &Spinner_size);
    // The unary plus turns the lambda into a plain function pointer, the same form as the other
    // methods here.
    objc::class_addMethod(cls, SEL_("intrinsicContentSize"), +[](UIActivityIndicatorView* self, SEL) { return self->styleSize(); });
    objc::class_addMethod(cls, SEL_("drawRect:"), &Spinner_drawRect);
}

Strong<UIActivityIndicatorView> UIActivityIndicatorView::makeWithStyle(UIActivityIndicatorViewStyle style) {
    Strong<NSObject> obj = objc::class_createInstance(UIActivityIndicatorView::class_());
    auto* v = objc::as<UIActivityIndicatorView>(obj.get());
    return v ? v->initWithStyle(style) : nullptr;
}

void UIActivityIndicatorView::setHidesWhenStopped(bool h) {
    m_hidesWhenStopped = h;
    // Takes effect at once on a stopped spinner. Passing false doesn't show a view that is already
    // hidden.
    if (h && !m_animating) setHidden(true);
}

CGSize UIActivityIndicatorView::styleSize() const { return UIActivityIndicatorViewImpl::isLarge(m_style) ? CGSize{37, 37} : CGSize{20, 20}; }

// An explicit colour wins over the style. The result is borrowed, so a caller that keeps it needs
// its own reference.
UIColor* UIActivityIndicatorView::effectiveColor() const {
    if (m_color) return m_color.get();
    if (m_style == UIActivityIndicatorViewStyleWhite || m_style == UIActivityIndicatorViewStyleWhiteLarge)
        return UIColor::whiteColor();
    return UIColor::systemGrayColor();
}
