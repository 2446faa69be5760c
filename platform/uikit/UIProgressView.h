#pragma once
// UIProgressView: a 4-point bar: the track (trackTintColor, default
// systemFillColor, or trackImage) across the bounds and the progress part
// (progressTintColor, default the tint, or progressImage) from the left to
// progress × width. progress is clamped to 0…1.
//
// Sent through the runtime: initWithProgressViewStyle:, progress,
// setProgress:, setProgress:animated:, drawRect:, sizeThatFits:,
// intrinsicContentSize.

#include "platform/uikit/UIImage.h"
#include "platform/uikit/UIView.h"

enum UIProgressViewStyle : NSInteger {
    UIProgressViewStyleDefault = 0,
    UIProgressViewStyleBar = 1,
};

class UIProgressView : public UIView {
    OBJC_CLASS(UIProgressView)
public:
    UIProgressView() = default;
    static constexpr CGFloat kHeight = 4;

    static Strong<UIProgressView> makeWithStyle(UIProgressViewStyle style);
    UIProgressViewStyle progressViewStyle() const { return m_style; }
    void setProgressViewStyle(UIProgressViewStyle s) { m_style = s; setNeedsDisplay(); }
    float progress() const { return objc::send<float>(this, SEL_("progress")); }
    void setProgress(float p) { objc::send<void>(this, SEL_("setProgress:"), p); }
    void setProgress(float p, bool animated) { objc::send<void>(this, SEL_("setProgress:animated:"), p, animated); }
    UIColor* progressTintColor() const { return m_progressTint.get(); }
    void setProgressTintColor(UIColor* c) { m_progressTint = c; setNeedsDisplay(); }
    UIColor* trackTintColor() const { return m_trackTint.get(); }
    void setTrackTintColor(UIColor* c) { m_trackTint = c; setNeedsDisplay(); }
    UIImage* progressImage() const { return m_progressImage.get(); }
    void setProgressImage(UIImage* i) { m_progressImage = i; setNeedsDisplay(); }
    UIImage* trackImage() const { return m_trackImage.get(); }
    void setTrackImage(UIImage* i) { m_trackImage = i; setNeedsDisplay(); }

private:
    friend struct UIProgressViewImpl;

    UIProgressViewStyle m_style = UIProgressViewStyleDefault;
    float m_progress = 0;
    Strong<UIColor> m_progressTint;
    Strong<UIColor> m_trackTint;
    Strong<UIImage> m_progressImage;
    Strong<UIImage> m_trackImage;
};
