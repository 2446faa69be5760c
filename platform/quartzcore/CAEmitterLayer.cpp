/*
 * Holds the emitter's state handling: filling the cell list, copying the layer and reading or
 * writing animated values by key path. No particle is simulated or stored here; a picture depends
 * on the parameters and the seed time, which is why a copy must carry all of them.
 */
#include "platform/quartzcore/CAEmitterLayer.h"

OBJC_CLASS_IMPL(CAEmitterCell, NSObject) {}
OBJC_CLASS_IMPL(CAEmitterLayer, CALayer) {}

CAEmitterLayer::CAEmitterLayer() : m_seedTime(CACurrentMediaTime()) {}

void CAEmitterLayer::setEmitterCells(const NSArray* cells) {
    m_emitterCells.clear();
    if (!cells) return;
    // Elements of other classes are dropped, so positions in m_emitterCells can differ from those
    // in the array.
    for (const auto& o : *cells)
        if (auto* c = dynamic_cast<CAEmitterCell*>(o.get())) m_emitterCells.push_back(Strong<CAEmitterCell>(c));
}

void CAEmitterLayer::copyStateTo(CALayer* other) const {
    CALayer::copyStateTo(other);
    auto* o = static_cast<CAEmitterLayer*>(other);
    // Copies the references, not the cells: a later change to a cell shows in both layers.
    o->m_emitterCells = m_emitterCells;
    o->m_emitterPosition = m_emitterPosition;
    o->m_emitterZPosition = m_emitterZPosition;
    o->m_emitterSize = m_emitterSize;
    o->m_emitterDepth = m_emitterDepth;
    o->m_emitterShape = m_emitterShape;
    o->m_emitterMode = m_emitterMode;
    o->m_renderMode = m_renderMode;
    o->m_birthRate = m_birthRate;
    o->m_lifetime = m_lifetime;
    o->m_velocity = m_velocity;
    o->m_scale = m_scale;
    o->m_spin = m_spin;
    o->m_seed = m_seed;
    o->m_preservesDepth = m_preservesDepth;
    // The copy's constructor took its own current time; without this line its particles would
    // start over.
    o->m_seedTime = m_seedTime;
}

bool CAEmitterLayer::setAnimatableValue(const std::string& path, NSObject* v) {
    double d;
    CGPoint p;
    CGSize s;
    // The comma expression stores the value and yields true. If the conversion fails, && skips it,
    // so the field keeps its value and the caller gets false.
    if (path == "birthRate") return CAValueGetDouble(v, &d) && (m_birthRate = float(d), true);
    if (path == "lifetime") return CAValueGetDouble(v, &d) && (m_lifetime = float(d), true);
    if (path == "velocity") return CAValueGetDouble(v, &d) && (m_velocity = float(d), true);
    if (path == "scale") return CAValueGetDouble(v, &d) && (m_scale = float(d), true);
    if (path == "spin") return CAValueGetDouble(v, &d) && (m_spin = float(d), true);
    if (path == "emitterPosition") return CAValueGetPoint(v, &p) && (m_emitterPosition = p, true);
    if (path == "emitterSize") return CAValueGetSize(v, &s) && (m_emitterSize = s, true);
    return CALayer::setAnimatableValue(path, v);
}

Strong<NSObject> CAEmitterLayer::animatableValue(const std::string& path) const {
    // Keep these paths in step with setAnimatableValue; a path handled in one alone could be
    // written but not read back, or the reverse.
    if (path == "birthRate") return CANumber(m_birthRate);
    if (path == "lifetime") return CANumber(m_lifetime);
    if (path == "velocity") return CANumber(m_velocity);
    if (path == "scale") return CANumber(m_scale);
    if (path == "spin") return CANumber(m_spin);
    if (path == "emitterPosition") return CAValueWithPoint(m_emitterPosition);
    if (path == "emitterSize") return CAValueWithSize(m_emitterSize);
    return CALayer::animatableValue(path);
}
