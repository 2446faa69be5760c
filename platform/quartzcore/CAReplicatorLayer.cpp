/*
 * Carries a replicator's instance settings over to another layer after CALayer has copied the
 * state it holds.
 */
#include "platform/quartzcore/CAReplicatorLayer.h"

OBJC_CLASS_IMPL(CAReplicatorLayer, CALayer) {}

void CAReplicatorLayer::copyStateTo(CALayer* other) const {
    CALayer::copyStateTo(other);
    // The cast is unchecked, so `other` must be a CAReplicatorLayer.
    auto* o = static_cast<CAReplicatorLayer*>(other);
    o->m_instanceCount = m_instanceCount;
    o->m_instanceDelay = m_instanceDelay;
    o->m_instanceTransform = m_instanceTransform;
    o->m_instanceColor = m_instanceColor;
    o->m_instanceAlphaOffset = m_instanceAlphaOffset;
}
