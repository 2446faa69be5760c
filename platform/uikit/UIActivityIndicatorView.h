#pragma once
// UIActivityIndicatorView: a spinner of eight spokes. Medium (and the old
// white and grey styles) is 20 × 20, large (and white-large) 37 × 37; the
// size is kept whatever frame initWithFrame: asks for. Colour: color when
// set, else white for the white styles and systemGrayColor for the others.
//
// startAnimating adds a rotation animation ("transform.rotation.z", one
// turn a second, for ever) under the key "rotation" and shows the view;
// stopAnimating removes it and, with hidesWhenStopped (the default), hides
// the view, which also starts hidden.
//
// Sent through the runtime: initWithActivityIndicatorStyle:,
// startAnimating, stopAnimating, isAnimating, setActivityIndicatorViewStyle:,
// drawRect:, sizeThatFits:, intrinsicContentSize.

#include "platform/uikit/UIView.h"

enum UIActivityIndicatorViewStyle : NSInteger {
    UIActivityIndicatorViewStyleWhiteLarge = 0,
    UIActivityIndicatorViewStyleWhite = 1,
    UIActivityIndicatorViewStyleGray = 2,
    UIActivityIndicatorViewStyleMedium = 100,
    UIActivityIndicatorViewStyleLarge = 101,
};

class UIActivityIndicatorView : public UIView {
    OBJC_CLASS(UIActivityIndicatorView)
public:
    UIActivityIndicatorView() = default;

    static Strong<UIActivityIndicatorView> makeWithStyle(UIActivityIndicatorViewStyle style);
    Strong<UIActivityIndicatorView> initWithStyle(UIActivityIndicatorViewStyle style) {
        return objc::send<Strong<UIActivityIndicatorView>>(this, SEL_("initWithActivityIndicatorStyle:"), static_cast<NSInteger>(style));
    }

    UIActivityIndicatorViewStyle activityIndicatorViewStyle() const { return m_style; }
    void setActivityIndicatorViewStyle(UIActivityIndicatorViewStyle s) {
        objc::send<void>(this, SEL_("setActivityIndicatorViewStyle:"), static_cast<NSInteger>(s));
    }
    UIColor* color() const { return m_color.get(); }
    void setColor(UIColor* c) { m_color = c; setNeedsDisplay(); }
    bool hidesWhenStopped() const { return m_hidesWhenStopped; }
    void setHidesWhenStopped(bool h);
    void startAnimating() { objc::send<void>(this, SEL_("startAnimating")); }
    void stopAnimating() { objc::send<void>(this, SEL_("stopAnimating")); }
    bool isAnimating() const { return objc::send<bool>(this, SEL_("isAnimating")); }

    CGSize styleSize() const;
    UIColor* effectiveColor() const;

private:
    friend struct UIActivityIndicatorViewImpl;

    UIActivityIndicatorViewStyle m_style = UIActivityIndicatorViewStyleMedium;
    Strong<UIColor> m_color;
    bool m_hidesWhenStopped = true;
    bool m_animating = false;
};
