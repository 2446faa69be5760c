/*
 * Copies a shape layer's state and gives the animation code access to its numeric, colour and dash
 * properties by key path. The setter and getter recognise the same key paths and pass the rest to
 * CALayer, so a new animatable property needs a branch in both. Values arrive as objects, are
 * converted first and are stored only if the conversion succeeds.
 */
#include "platform/quartzcore/CAShapeLayer.h"

OBJC_CLASS_IMPL(CAShapeLayer, CALayer) {}

// Replaces the whole pattern; null leaves it empty. Elements that CAValueGetDouble rejects are
// dropped, so 4, a rejected object and 2 give {4, 2}.
void CAShapeLayer::setLineDashPattern(const NSArray* pattern) {
    m_lineDashPattern.clear();
    if (!pattern) return;
    for (const auto& o : *pattern) {
        double d = 0;
        if (CAValueGetDouble(o.get(), &d)) m_lineDashPattern.push_back(d);
    }
}

void CAShapeLayer::copyStateTo(CALayer* other) const {
    CALayer::copyStateTo(other);
    // Unchecked cast: `other` must be a CAShapeLayer.
    auto* o = static_cast<CAShapeLayer*>(other);
    o->m_path = m_path;
    o->m_fillColor = m_fillColor;
    o->m_strokeColor = m_strokeColor;
    o->m_lineWidth = m_lineWidth;
    o->m_lineDashPattern = m_lineDashPattern;
    o->m_lineDashPhase = m_lineDashPhase;
    o->m_lineCap = m_lineCap;
    o->m_lineJoin = m_lineJoin;
    o->m_miterLimit = m_miterLimit;
    o->m_fillRule = m_fillRule;
    o->m_strokeStart = m_strokeStart;
    o->m_strokeEnd = m_strokeEnd;
}

bool CAShapeLayer::setAnimatableValue(const std::string& path, NSObject* v) {
    double d;
    if (path == "fillColor" || path == "strokeColor") {
        CGColorRef c = CGColorFromObject(v);
        // A null object is a valid value and clears the colour; a non-null object that is no
        // colour fails and leaves the field as it was.
        if (v && !c) return false;
        (path == "fillColor" ? m_fillColor : m_strokeColor) = c;
        return true;
    }
    // The comma expression yields true after the assignment, so a width of 0 still counts as
    // success.
    if (path == "lineWidth") return CAValueGetDouble(v, &d) && (m_lineWidth = d, true);
    if (path == "lineDashPhase") return CAValueGetDouble(v, &d) && (m_lineDashPhase = d, true);
    if (path == "miterLimit") return CAValueGetDouble(v, &d) && (m_miterLimit = d, true);
    if (path == "strokeStart") return CAValueGetDouble(v, &d) && (m_strokeStart = d, true);
    if (path == "strokeEnd") return CAValueGetDouble(v, &d) && (m_strokeEnd = d, true);
    if (path == "lineDashPattern") {
        // The type check comes first because the cast below it is static.
        if (v && !dynamic_cast<NSArray*>(v)) return false;
        setLineDashPattern(static_cast<NSArray*>(v));
        return true;
    }
    return CALayer::setAnimatableValue(path, v);
}

Strong<NSObject> CAShapeLayer::animatableValue(const std::string& path) const {
    if (path == "fillColor") return CGColorObjectMake(m_fillColor);
    if (path == "strokeColor") return CGColorObjectMake(m_strokeColor);
    if (path == "lineWidth") return CANumber(m_lineWidth);
    if (path == "lineDashPhase") return CANumber(m_lineDashPhase);
    if (path == "miterLimit") return CANumber(m_miterLimit);
    if (path == "strokeStart") return CANumber(m_strokeStart);
    if (path == "strokeEnd") return CANumber(m_strokeEnd);
    if (path == "lineDashPattern") {
        // A solid line reads back as an empty array, not as null.
        NSArray::Storage items;
        for (double d : m_lineDashPattern) items.push_back(CANumber(d));
        return NSArray::arrayWithVector(std::move(items));
    }
    return CALayer::animatableValue(path);
}
