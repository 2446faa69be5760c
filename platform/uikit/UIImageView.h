#pragma once
// UIImageView: shows an image as its layer's contents.
//
// The layer gets the upright bitmap (orientation applied, tint of
// imageWithTintColor: drawn in) at the image's scale, the content mode as
// contents gravity (UIView does that mapping), and for a resizable image a
// contentsCenter made from its cap insets. A template image (always
// template, or an automatic symbol image) is shown in the view's effective
// tintColor, resolved against the view's traits, and re-tinted when the
// tint or the appearance changes.
//
// Animation: startAnimating shows animationImages in turn, each for
// animationDuration / count seconds (1/30 s each when the duration is 0),
// animationRepeatCount times (0: for ever), on the main loop's frame clock
// (virtual in tests); an animated UIImage (one with frames) animates by
// itself. stopAnimating shows the still image again.
//
// Sent through the runtime: initWithImage:, image, setImage:,
// highlightedImage, setHighlightedImage:, setHighlighted:, isHighlighted,
// startAnimating, stopAnimating, isAnimating, sizeThatFits:,
// intrinsicContentSize.

#include "platform/foundation/Clock.h"
#include "platform/foundation/NSArray.h"
#include "platform/uikit/UIImage.h"
#include "platform/uikit/UIView.h"

#include <vector>

class UIImageView : public UIView {
    OBJC_CLASS(UIImageView)
public:
    UIImageView() = default;
    ~UIImageView() override;

    /// A view framed at (0, 0, image size) showing `image`.
    static Strong<UIImageView> makeWithImage(Arg<UIImage> image);
    Strong<UIImageView> initWithImage(UIImage* image) {
        return objc::send<Strong<UIImageView>>(this, SEL_("initWithImage:"), image);
    }

    UIImage* image() const { return objc::send<UIImage*>(this, SEL_("image")); }
    void setImage(Arg<UIImage> image) { objc::send<void>(this, SEL_("setImage:"), image); }
    UIImage* highlightedImage() const { return objc::send<UIImage*>(this, SEL_("highlightedImage")); }
    void setHighlightedImage(UIImage* image) { objc::send<void>(this, SEL_("setHighlightedImage:"), image); }
    bool isHighlighted() const { return objc::send<bool>(this, SEL_("isHighlighted")); }
    void setHighlighted(bool h) { objc::send<void>(this, SEL_("setHighlighted:"), h); }

    const std::vector<Strong<UIImage>>& animationImages() const { return m_animationImages; }
    void setAnimationImages(std::vector<Strong<UIImage>> images);
    void setAnimationImages(const NSArray* images);
    double animationDuration() const { return m_animationDuration; }
    void setAnimationDuration(double d) { m_animationDuration = d; }
    NSInteger animationRepeatCount() const { return m_animationRepeatCount; }
    void setAnimationRepeatCount(NSInteger n) { m_animationRepeatCount = n; }
    void startAnimating() { objc::send<void>(this, SEL_("startAnimating")); }
    void stopAnimating() { objc::send<void>(this, SEL_("stopAnimating")); }
    bool isAnimating() const { return objc::send<bool>(this, SEL_("isAnimating")); }

    /// The image the layer shows now (a frame while animating), or null.
    UIImage* displayedImage() const;
    /// Puts the displayed image into the layer again.
    void updateLayerContents();

private:
    friend struct UIImageViewImpl;

    Strong<UIImage> m_image;
    Strong<UIImage> m_highlightedImage;
    bool m_highlighted = false;
    std::vector<Strong<UIImage>> m_animationImages;
    double m_animationDuration = 0;
    NSInteger m_animationRepeatCount = 0;

    // Animation state.
    bool m_animating = false;           // startAnimating with animationImages
    CFTimeInterval m_animationStart = 0;
    LSFrameCallbackHandle m_frameCallback = 0;
    size_t m_frameIndex = 0;
    void startFrameClock();
    void stopFrameClock();
    void advanceFrame(CFTimeInterval now);
};
