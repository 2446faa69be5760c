#pragma once
// A layer that fills its bounds with a colour gradient.
//
// Axial: along startPoint → endPoint (unit coordinates of the bounds),
// constant across it, extended beyond both ends. Radial: an ellipse centred
// at startPoint whose radii are the x and y distances to endPoint (in
// bounds units), extended with the last colour. Conic: around startPoint,
// starting in the direction of endPoint and going clockwise on screen.

#include "platform/quartzcore/CALayer.h"

inline const char* const kCAGradientLayerAxial = "axial";
inline const char* const kCAGradientLayerRadial = "radial";
inline const char* const kCAGradientLayerConic = "conic";

class CAGradientLayer : public CALayer {
    OBJC_CLASS(CAGradientLayer)
public:
    CAGradientLayer() = default;
    static Strong<CAGradientLayer> layer() { return objc::make<CAGradientLayer>(); }

    const std::string& type() const { return m_type; }
    void setType(NSStringArg type) { m_type = type.str(); }
    /// Null entries draw as transparent black.
    const std::vector<CGColorRef>& colors() const { return m_colors; }
    void setColors(std::vector<CGColorRef> colors) { m_colors = std::move(colors); }
    /// Colour objects (CAValue.h); other elements count as transparent.
    void setColors(const NSArray* colors);
    /// Empty: evenly spaced. Used only when the count matches the colours.
    const std::vector<double>& locations() const { return m_locations; }
    void setLocations(std::vector<double> locations) { m_locations = std::move(locations); }
    void setLocations(const NSArray* locations);
    /// (0.5, 0) and (0.5, 1) until set: top to bottom.
    CGPoint startPoint() const { return m_startPoint; }
    void setStartPoint(CGPoint p) { m_startPoint = p; }
    CGPoint endPoint() const { return m_endPoint; }
    void setEndPoint(CGPoint p) { m_endPoint = p; }

    /// The colour stops actually drawn: (location, colour) sorted by location.
    std::vector<std::pair<double, CGColor>> resolvedStops() const;

    void copyStateTo(CALayer* other) const override;

protected:
    bool setAnimatableValue(const std::string& keyPath, NSObject* value) override;
    Strong<NSObject> animatableValue(const std::string& keyPath) const override;

private:
    std::string m_type = kCAGradientLayerAxial;
    std::vector<CGColorRef> m_colors;
    std::vector<double> m_locations;
    CGPoint m_startPoint{0.5, 0};
    CGPoint m_endPoint{0.5, 1};
};
