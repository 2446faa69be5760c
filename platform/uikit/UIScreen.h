#pragma once
// The main screen: 393 × 852 points at scale 3 (1179 × 2556 pixels), with
// safe-area insets of 47 at the top and 34 at the bottom for content that
// reaches the screen's edges.

#include "platform/foundation/NSNotification.h"
#include "platform/uikit/UIGeometry.h"
#include "platform/uikit/UITraitCollection.h"

class UIScreen : public NSObject {
    OBJC_CLASS(UIScreen)
public:
    UIScreen() = default;
    static UIScreen* mainScreen();

    CGRect bounds() const { return CGRectMake(0, 0, 393, 852); }
    CGRect nativeBounds() const { return CGRectMake(0, 0, 1179, 2556); }
    CGFloat scale() const { return 3; }
    CGFloat nativeScale() const { return 3; }
    NSInteger maximumFramesPerSecond() const { return 60; }
    UITraitCollection* traitCollection() const { return LSApplicationTraitCollection(); }
    /// The insets of the screen's own safe area.
    UIEdgeInsets safeAreaInsets() const { return UIEdgeInsetsMake(47, 0, 34, 0); }
    /// The part of the screen's safe-area insets that a rect in screen coordinates covers.
    UIEdgeInsets safeAreaInsetsForRect(const CGRect& rect) const;

    /// 0…1; 0.5 until set.
    CGFloat brightness() const { return m_brightness; }
    void setBrightness(CGFloat b);

    /// Whether the screen is being recorded or mirrored.
    bool isCaptured() const { return objc::send<bool>(this, SEL_("isCaptured")); }
    /// Tests and the host model change it; a change posts
    /// UIScreenCapturedDidChangeNotification with the screen as object.
    void setCaptured(bool captured);

private:
    friend struct UIScreenImpl;

    bool m_captured = false;
    CGFloat m_brightness = 0.5;
};
