#pragma once
// The frosted card on which every settings screen places its rows: a blurred,
// colour-boosted backdrop with a light tint, a soft shadow, a thin top
// highlight, an optional coloured glow and an iridescent one-point border,
// all drawn again for the light or dark appearance.
//
// The caller sets the frame and the layer's corner radius and adds its
// content on top. Every layer of the card's own layer whose name begins with
// "nm_" belongs to the card and is made again at each layout.

#include "platform/uikit/UIView.h"
#include "platform/uikit/UIVisualEffectView.h"

/// The tag of the card's blur view.
inline constexpr NSInteger kLSGlassBlurTag = 7770;
inline constexpr const char* kLSGlassTopHighlightName = "nm_tophl";
inline constexpr const char* kLSGlassGlowName = "nm_glow";
inline constexpr const char* kLSGlassBorderName = "nm_border";

class LSGlassCard : public UIView {
    OBJC_CLASS(LSGlassCard)
public:
    LSGlassCard() = default;

    /// A card of `style` (0 plain, 1 with a coloured glow, 2 with a conic
    /// border) and a zero frame ("initWithStyle:"). `make` gives style 0.
    static Strong<LSGlassCard> makeWithStyle(NSInteger style);

    NSInteger glassStyle() const { return m_glassStyle; }
    void setGlassStyle(NSInteger style) { m_glassStyle = style; setNeedsLayout(); }
    /// Stored for callers; the drawn border is always 0.5 points wide.
    double borderWidth() const { return m_borderWidth; }
    void setBorderWidth(double width) { m_borderWidth = width; }
    /// When YES the card shrinks a little while it is touched.
    bool elasticPress() const { return m_elasticPress; }
    void setElasticPress(bool on) { m_elasticPress = on; }
    /// The view that tints the blur.
    UIView* tintOverlay() const { return m_tintOverlay.get(); }
    UIVisualEffectView* blurView() const { return m_blurView.get(); }

    /// The card's named layer, or null.
    CALayer* namedLayer(std::string_view name) const;

    /// Sets the tint, shadow and border colours for the current appearance.
    void applyColours();

private:
    friend struct LSGlassCardImpl;

    NSInteger m_glassStyle = 0;
    double m_borderWidth = 0.5;
    bool m_elasticPress = false;
    Strong<UIVisualEffectView> m_blurView;
    Strong<UIView> m_tintOverlay;
};
