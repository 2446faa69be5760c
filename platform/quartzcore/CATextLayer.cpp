/*
 * Copies a text layer's state and lets animations read and write its font size, foreground colour
 * and string by key path. Other key paths, including those for alignment, wrapping and truncation,
 * go on to CALayer.
 */
#include "platform/quartzcore/CATextLayer.h"

OBJC_CLASS_IMPL(CATextLayer, CALayer) {}

void CATextLayer::copyStateTo(CALayer* other) const {
    CALayer::copyStateTo(other);
    // Unchecked cast: `other` must be a CATextLayer.
    auto* o = static_cast<CATextLayer*>(other);
    o->m_string = m_string;
    o->m_fontName = m_fontName;
    o->m_fontSize = m_fontSize;
    o->m_foregroundColor = m_foregroundColor;
    o->m_alignmentMode = m_alignmentMode;
    o->m_wrapped = m_wrapped;
    o->m_truncationMode = m_truncationMode;
}

bool CATextLayer::setAnimatableValue(const std::string& path, NSObject* v) {
    double d;
    // Assigns only if the object converts to a number; the comma makes the result true even for
    // size 0.
    if (path == "fontSize") return CAValueGetDouble(v, &d) && (m_fontSize = d, true);
    if (path == "foregroundColor") {
        CGColorRef c = CGColorFromObject(v);
        if (v && !c) return false;
        m_foregroundColor = c;
        return true;
    }
    if (path == "string") {
        auto* s = dynamic_cast<NSString*>(v);
        if (v && !s) return false;
        // Null clears the text, while a non-null object of another class was refused above.
        m_string = s ? s->str() : std::string();
        return true;
    }
    return CALayer::setAnimatableValue(path, v);
}

Strong<NSObject> CATextLayer::animatableValue(const std::string& path) const {
    if (path == "fontSize") return CANumber(m_fontSize);
    if (path == "foregroundColor") return CGColorObjectMake(m_foregroundColor);
    if (path == "string") return NSStr(m_string);
    return CALayer::animatableValue(path);
}
