/*
 * Draws a thin horizontal bar filled to a stored fraction, and registers the runtime methods
 * behind it. The setter stores a clamped fraction and asks for a redraw; drawRect: later reads
 * fraction, style, tints and images to paint the track first and the filled part over it. Creation
 * runs from makeWithStyle through the style initializer to initWithFrame:, where drawing is set
 * up. The C++ accessors in the header send messages, so the functions here must read the fields
 * directly.
 */
#include "platform/uikit/UIProgressView.h"

#include "platform/uikit/UIControl.h"
#include "platform/uikit/UIGraphics.h"

#include <algorithm>
#include <cmath>

struct UIProgressViewImpl {
    static void UIProgressView_setupClass(Class cls);

static Strong<UIView> Progress_initWithFrame(UIProgressView* self, SEL, CGRect frame) {
    Strong<UIView> v = objc::sendSuper<Strong<UIView>>(self, UIProgressView::class_(), SEL_("initWithFrame:"), frame);
    if (v) LSPrepareDrawingView(self);
    return v;
}
static Strong<UIProgressView> Progress_initWithStyle(UIProgressView* self, SEL, NSInteger style) {
    // The style is stored before initWithFrame: is sent, so it is already in place for anything
    // that runs during initialization.
    self->m_style = static_cast<UIProgressViewStyle>(style);
    // Sent to self rather than called directly, so a subclass's initWithFrame: takes part. The
    // width starts at 0 and is left to layout.
    Strong<UIView> v = objc::send<Strong<UIView>>(self, SEL_("initWithFrame:"), CGRectMake(0, 0, 0, UIProgressView::kHeight));
    return objc::as<UIProgressView>(std::move(v));
}
static float Progress_progress(UIProgressView* self, SEL) { return self->m_progress; }
static void Progress_setProgress(UIProgressView* self, SEL, float p) {
    // NaN has to be caught first: std::clamp would let it through, and it would never compare
    // equal on the next line.
    float c = std::isnan(p) ? 0.f : std::clamp(p, 0.f, 1.f);
    // Compared after clamping, so setting 1.5 and then 2 redraws at most once, as both become 1.
    if (c == self->m_progress) return;
    self->m_progress = c;
    self->setNeedsDisplay();
}
static void Progress_setProgressAnimated(UIProgressView* self, SEL, float p, bool) { self->setProgress(p); }
static CGSize Progress_sizeThatFits(UIProgressView*, SEL, CGSize size) { return {size.width, UIProgressView::kHeight}; }
static void Progress_drawRect(UIProgressView* self, SEL, CGRect) {
    CGContextRef ctx = UIGraphicsGetCurrentContext();
    CGRect b = self->bounds();
    // The bar is centred vertically: in bounds 20 high starting at 0 the middle is 10, so it
    // covers 8 to 12.
    CGRect bar = CGRectMake(0, CGRectGetMidY(b) - UIProgressView::kHeight / 2, b.size.width, UIProgressView::kHeight);
    CGRect done = bar;
    // With a width of 200 and progress 0.25 the filled part is 50 wide.
    done.size.width = bar.size.width * self->m_progress;
    CGFloat r = self->m_style == UIProgressViewStyleBar ? 0 : UIProgressView::kHeight / 2;
    // An image takes precedence over the tint, for the track here and for the filled part below.
    if (self->m_trackImage) self->m_trackImage->drawInRect(bar);
    else LSFillRoundedRect(ctx, bar, r, self->m_trackTint ? self->m_trackTint.get() : UIColor::systemFillColor());
    if (self->m_progressImage) self->m_progressImage->drawInRect(done);
    else LSFillRoundedRect(ctx, done, r, self->m_progressTint ? self->m_progressTint.get() : self->tintColor());
}

};

OBJC_CLASS_IMPL_WITH(UIProgressView, UIView, UIProgressViewImpl) {
    objc::class_addMethod(cls, SEL_("initWithFrame:"), &Progress_initWithFrame);
    objc::class_addMethod(cls, SEL_("initWithProgressViewStyle:"), &Progress_initWithStyle);
    objc::class_addMethod(cls, SEL_("progress"), &Progress_progress);
    objc::class_addMethod(cls, SEL_("setProgress:"), &Progress_setProgress);
    objc::class_addMethod(cls, SEL_("setProgress:animated:"), &Progress_setProgressAnimated);
    objc::class_addMethod(cls, SEL_("sizeThatFits:"), &Progress_sizeThatFits);
    // The width is left open for layout to decide; only the height is fixed.
    objc::class_addMethod(cls, SEL_("intrinsicContentSize"), +[](UIProgressView*, SEL) -> CGSize {
        return {UIViewNoIntrinsicMetric, UIProgressView::kHeight};
    });
    objc::class_addMethod(cls, SEL_("drawRect:"), &Progress_drawRect);
}

Strong<UIProgressView> UIProgressView::makeWithStyle(UIProgressViewStyle style) {
    // This reference keeps the new instance alive until the initializer has returned its own.
    Strong<NSObject> obj = objc::class_createInstance(UIProgressView::class_());
    auto* v = objc::as<UIProgressView>(obj.get());
    if (!v) return nullptr;
    return objc::send<Strong<UIProgressView>>(v, SEL_("initWithProgressViewStyle:"), static_cast<NSInteger>(style));
}
