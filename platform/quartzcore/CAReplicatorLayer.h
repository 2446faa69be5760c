#pragma once
// A layer that draws its sublayers instanceCount times, each copy with the
// instance transform applied once more than the one before, about the
// centre of the replicator's bounds. Instance colours, alpha offsets and
// delays are stored, not drawn.

#include "platform/quartzcore/CALayer.h"

class CAReplicatorLayer : public CALayer {
    OBJC_CLASS(CAReplicatorLayer)
public:
    CAReplicatorLayer() = default;
    static Strong<CAReplicatorLayer> layer() { return objc::make<CAReplicatorLayer>(); }

    NSInteger instanceCount() const { return m_instanceCount; }
    void setInstanceCount(NSInteger n) { m_instanceCount = n; }
    /// Stored; each copy's time is not shifted.
    CFTimeInterval instanceDelay() const { return m_instanceDelay; }
    void setInstanceDelay(CFTimeInterval d) { m_instanceDelay = d; }
    CATransform3D instanceTransform() const { return m_instanceTransform; }
    void setInstanceTransform(const CATransform3D& t) { m_instanceTransform = t; }
    /// Null: white.
    CGColorRef instanceColor() const { return m_instanceColor; }
    void setInstanceColor(const CGColorRef& c) { m_instanceColor = c; }
    float instanceAlphaOffset() const { return m_instanceAlphaOffset; }
    void setInstanceAlphaOffset(float o) { m_instanceAlphaOffset = o; }

    void copyStateTo(CALayer* other) const override;

private:
    NSInteger m_instanceCount = 1;
    CFTimeInterval m_instanceDelay = 0;
    CATransform3D m_instanceTransform{};
    CGColorRef m_instanceColor;
    float m_instanceAlphaOffset = 0;
};
