#pragma once
// Two small controls in the style of the settings cards: LSSwitch, a
// track-and-knob switch that turns green when on, and LSSlider, a thin track
// with a coloured fill and a round thumb. Both report changes through a
// callback rather than through target and action.

#include "platform/uikit/UIControl.h"

#include <functional>

class LSSwitch : public UIControl {
    OBJC_CLASS(LSSwitch)
public:
    LSSwitch() = default;
    static constexpr CGSize kSize{44, 26};

    /// A switch of frame (0, 0, 44, 26), whatever frame it is made with.
    static Strong<LSSwitch> make() { return UIView::make<LSSwitch>(); }

    bool isOn() const { return m_on; }
    /// Stores the state and draws it at once, without calling back.
    void setOn(bool on) { objc::send<void>(this, SEL_("setOn:"), on); }
    /// Called with the new state after a tap.
    std::function<void(BOOL)> onValueChanged;

    UIView* track() const { return m_track.get(); }
    UIView* knob() const { return m_knob.get(); }
    void drawState();

private:
    friend struct LSSwitchImpl;

    bool m_on = false;
    Strong<UIView> m_track, m_knob;
};

class LSSlider : public UIControl {
    OBJC_CLASS(LSSlider)
public:
    LSSlider() = default;
    /// The inset of the track from either end.
    static constexpr CGFloat kInset = 10;
    static constexpr CGFloat kThumb = 20;

    /// A slider of frame (0, 0, 200, 30), whatever frame it is made with.
    static Strong<LSSlider> make() { return UIView::make<LSSlider>(); }

    double value() const { return m_value; }
    void setValue(double v) { m_value = v; setNeedsLayout(); }
    double minimumValue() const { return m_minimumValue; }
    void setMinimumValue(double v) { m_minimumValue = v; setNeedsLayout(); }
    double maximumValue() const { return m_maximumValue; }
    void setMaximumValue(double v) { m_maximumValue = v; setNeedsLayout(); }
    /// Called with the new value while the user drags.
    std::function<void(double)> onValueChanged;

    UIView* track() const { return m_track.get(); }
    UIView* fill() const { return m_fill.get(); }
    UIView* thumb() const { return m_thumb.get(); }

    /// Where the value stands between the minimum and the maximum, in [0, 1];
    /// 0 when the range is empty.
    double fraction() const;
    /// The fraction a touch at `x` gives on a slider `width` wide: 0 left of
    /// the track, 1 right of it, and 0 when the slider is too narrow to have
    /// a track.
    static double fractionForTouch(CGFloat x, CGFloat width);

private:
    friend struct LSSwitchImpl;

    double m_value = 0, m_minimumValue = 0, m_maximumValue = 1;
    Strong<UIView> m_track, m_fill, m_thumb;
};
