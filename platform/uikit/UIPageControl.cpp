/*
 * Draws a centred row of page dots with the current one in its own tint, and steps one page back
 * or forward when tapped. The page count drives both the reported size and the dot frames, so
 * layout and drawing agree. A tap takes two steps: the start of tracking records where the finger
 * landed, and the touch-up handler reads that point to choose the direction. The current page is
 * kept between 0 and the last page, or at 0 when there are no pages.
 */
#include "platform/uikit/UIPageControl.h"

#include "platform/uikit/UIGraphics.h"

#include <algorithm>

struct UIPageControlImpl {
    static void UIPageControl_setupClass(Class cls);

// Dots are 7 points across with 9 between them, so neighbouring dots start 16 points apart. The
// height stays 26 whatever the page count.
static constexpr CGFloat kDot = 7;
static constexpr CGFloat kGap = 9;
static constexpr CGFloat kHeight = 26;

static Strong<UIView> Page_initWithFrame(UIPageControl* self, SEL, CGRect frame) {
    Strong<UIView> v = objc::sendSuper<Strong<UIView>>(self, UIPageControl::class_(), SEL_("initWithFrame:"), frame);
    // Runs only when the superclass initializer returned a view.
    if (v) LSPrepareDrawingView(self);
    return v;
}
static NSInteger Page_numberOfPages(UIPageControl* self, SEL) { return self->m_numberOfPages; }
static void Page_setNumberOfPages(UIPageControl* self, SEL, NSInteger n) {
    self->m_numberOfPages = std::max<NSInteger>(0, n);
    // The new count must be stored first, because the clamp reads it: on page 4, a cut to 3 pages
    // moves the current page to 2. The inner max keeps the upper bound at 0 for an empty control,
    // as std::clamp needs a bound no lower than its minimum.
    self->m_currentPage = std::clamp<NSInteger>(self->m_currentPage, 0, std::max<NSInteger>(0, self->m_numberOfPages - 1));
    self->setNeedsDisplay();
    // The width depends on the count, so layout has to ask for the size again. Changing the
    // current page only needs a redraw.
    self->invalidateIntrinsicContentSize();
}
static NSInteger Page_currentPage(UIPageControl* self, SEL) { return self->m_currentPage; }
static void Page_setCurrentPage(UIPageControl* self, SEL, NSInteger p) {
    self->m_currentPage = std::clamp<NSInteger>(p, 0, std::max<NSInteger>(0, self->m_numberOfPages - 1));
    self->setNeedsDisplay();
}
static CGSize Page_sizeForNumberOfPages(UIPageControl*, SEL, NSInteger n) {
    // Without this case, zero pages would give a width of -9. Three pages give 3 * 7 + 2 * 9 = 39.
    if (n <= 0) return {0, kHeight};
    return {n * kDot + (n - 1) * kGap, kHeight};
}
// The proposed size is ignored; the row is neither wrapped nor shrunk to fit.
static CGSize Page_sizeThatFits(UIPageControl* self, SEL, CGSize) { return self->sizeForNumberOfPages(self->m_numberOfPages); }
static bool Page_beginTracking(UIPageControl* self, SEL, NSObject* touch, NSObject*) {
    self->m_touchPoint = LSTouchLocation(touch, self);
    return true;
}
static void Page_drawRect(UIPageControl* self, SEL, CGRect) {
    // Only the drawing is skipped for zero or one page; the reported size stays the same.
    if (self->m_hidesForSinglePage && self->m_numberOfPages <= 1) return;
    CGContextRef ctx = UIGraphicsGetCurrentContext();
    // Held strongly because the fallback colour is made here and must last through the loop.
    Strong<UIColor> page = self->m_pageTint ? self->m_pageTint : UIColor::colorWithWhite(1, 0.35);
    UIColor* current = self->m_currentTint ? self->m_currentTint.get() : UIColor::whiteColor();
    std::vector<CGRect> dots = self->indicatorFrames();
    for (size_t i = 0; i < dots.size(); ++i)
        LSFillRoundedRect(ctx, dots[i], kDot / 2, static_cast<NSInteger>(i) == self->m_currentPage ? current : page.get());
}

};

OBJC_CLASS_IMPL_WITH(UIPageControl, UIControl, UIPageControlImpl) {
    objc::class_addMethod(cls, SEL_("initWithFrame:"), &Page_initWithFrame);
    objc::class_addMethod(cls, SEL_("numberOfPages"), &Page_numberOfPages);
    objc::class_addMethod(cls, SEL_("setNumberOfPages:"), &Page_setNumberOfPages);
    objc::class_addMethod(cls, SEL_("currentPage"), &Page_currentPage);
    objc::class_addMethod(cls, SEL_("setCurrentPage:"), &Page_setCurrentPage);
    objc::class_addMethod(cls, SEL_("sizeForNumberOfPages:"), &Page_sizeForNumberOfPages);
    objc::class_addMethod(cls, SEL_("sizeThatFits:"), &Page_sizeThatFits);
    objc::class_addMethod(cls, SEL_("intrinsicContentSize"), +[](UIPageControl* self, SEL) -> CGSize {
        return self->sizeForNumberOfPages(self->m_numberOfPages);
    });
    objc::class_addMethod(cls, SEL_("beginTrackingWithTouch:withEvent:"), &Page_beginTracking);
    objc::class_addMethod(cls, SEL_("drawRect:"), &Page_drawRect);
}

// Centres the row in the bounds. With bounds 100 by 26 at the origin and three pages, x starts at
// 50 - 19.5 = 30.5, giving dots at 30.5, 46.5 and 62.5, all at y = 9.5. A row wider than the
// bounds sticks out equally on both sides.
std::vector<CGRect> UIPageControl::indicatorFrames() const {
    std::vector<CGRect> out;
    CGRect b = bounds();
    CGSize s = sizeForNumberOfPages(m_numberOfPages);
    CGFloat x = CGRectGetMidX(b) - s.width / 2;
    CGFloat y = CGRectGetMidY(b) - UIPageControlImpl::kDot / 2;
    for (NSInteger i = 0; i < m_numberOfPages; ++i) out.push_back(CGRectMake(x + i * (UIPageControlImpl::kDot + UIPageControlImpl::kGap), y, UIPageControlImpl::kDot, UIPageControlImpl::kDot));
    return out;
}

void UIPageControl::touchUpInside(NSObject* event) {
    // An action may drop the last outside reference to the control, which is still used after the
    // actions are sent.
    Strong<UIPageControl> keep(this);
    NSInteger before = m_currentPage;
    // A touch exactly on the midline counts as forward.
    NSInteger step = m_touchPoint.x < CGRectGetMidX(bounds()) ? -1 : 1;
    setCurrentPage(m_currentPage + step);
    // The setter clamps, so a forward tap on the last page changes nothing and sends no event.
    // Actions run after the update and therefore read the new page.
    if (m_currentPage != before) sendActionsForEvents(UIControlEventValueChanged, event);
    UIControl::touchUpInside(event);
}
