#pragma once
// A layer that shows what lies behind it, filtered: the renderer takes the
// pixels already drawn under the layer's bounds (clipped by its corner
// radius when it masks to bounds), runs its filters over them in order
// (gaussianBlur, colorSaturate, colorBrightness; see CAFilter.h) and draws
// the result where the layer is, before the layer's own background,
// contents and sublayers. UIKit's visual effect views are built on it.

#include "platform/quartzcore/CAFilter.h"
#include "platform/quartzcore/CALayer.h"

class CABackdropLayer : public CALayer {
    OBJC_CLASS(CABackdropLayer)
public:
    CABackdropLayer() = default;
    static Strong<CABackdropLayer> layer() { return objc::make<CABackdropLayer>(); }

    /// The inputRadius of the first gaussianBlur filter (0 without one).
    CGFloat blurRadius() const;
    /// Sets that radius, adding a gaussianBlur filter first when there is none.
    void setBlurRadius(CGFloat radius);
    /// The inputAmount of the first colorSaturate filter (1 without one).
    CGFloat saturation() const;
    void setSaturation(CGFloat amount);
    /// Stored: the scale at which the backdrop is sampled.
    CGFloat scale() const { return m_scale; }
    void setScale(CGFloat s) { m_scale = s; }
    /// Backdrop layers with the same non-empty group name share one capture (stored).
    const std::string& groupName() const { return m_groupName; }
    void setGroupName(NSStringArg g) { m_groupName = g.str(); }

    void copyStateTo(CALayer* other) const override;

private:
    CAFilter* filterOfType(const char* type) const;
    CGFloat m_scale = 1;
    std::string m_groupName;
};
