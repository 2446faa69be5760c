#pragma once
// UIPageControl: a row of 7-point dots 9 points apart, one per page, the
// current one in currentPageIndicatorTintColor (white by default), the
// others in pageIndicatorTintColor (white at alpha 0.35), centred in the
// bounds. sizeForNumberOfPages: is (n × 7 + (n − 1) × 9, 26). With
// hidesForSinglePage a single page draws nothing.
//
// A touch that ends inside moves one page towards the side of the centre
// it landed on and sends ValueChanged when the page changed (a tap at the
// centre goes forward). Setting currentPage in code sends no actions; it is
// clamped to the pages.
//
// Sent through the runtime: numberOfPages, setNumberOfPages:, currentPage,
// setCurrentPage:, sizeForNumberOfPages:, drawRect:, sizeThatFits:.

#include "platform/uikit/UIControl.h"

class UIPageControl : public UIControl {
    OBJC_CLASS(UIPageControl)
public:
    UIPageControl() = default;

    NSInteger numberOfPages() const { return objc::send<NSInteger>(this, SEL_("numberOfPages")); }
    void setNumberOfPages(NSInteger n) { objc::send<void>(this, SEL_("setNumberOfPages:"), n); }
    NSInteger currentPage() const { return objc::send<NSInteger>(this, SEL_("currentPage")); }
    void setCurrentPage(NSInteger p) { objc::send<void>(this, SEL_("setCurrentPage:"), p); }
    bool hidesForSinglePage() const { return m_hidesForSinglePage; }
    void setHidesForSinglePage(bool h) { m_hidesForSinglePage = h; setNeedsDisplay(); }
    bool defersCurrentPageDisplay() const { return m_defers; }
    void setDefersCurrentPageDisplay(bool d) { m_defers = d; }
    UIColor* pageIndicatorTintColor() const { return m_pageTint.get(); }
    void setPageIndicatorTintColor(Arg<UIColor> c) { m_pageTint = c; setNeedsDisplay(); }
    UIColor* currentPageIndicatorTintColor() const { return m_currentTint.get(); }
    void setCurrentPageIndicatorTintColor(Arg<UIColor> c) { m_currentTint = c; setNeedsDisplay(); }
    CGSize sizeForNumberOfPages(NSInteger n) const { return objc::send<CGSize>(this, SEL_("sizeForNumberOfPages:"), n); }
    /// The dots' frames, in page order.
    std::vector<CGRect> indicatorFrames() const;

    void touchUpInside(NSObject* event) override;

private:
    friend struct UIPageControlImpl;

    NSInteger m_numberOfPages = 0;
    NSInteger m_currentPage = 0;
    bool m_hidesForSinglePage = false;
    bool m_defers = false;
    Strong<UIColor> m_pageTint;
    Strong<UIColor> m_currentTint;
    CGPoint m_touchPoint{};
};
