/*
 * Blur and saturation live in the layer's filter list rather than in fields of their own, so a
 * filter put there by other code is read and changed just like one added here. Getters search by
 * type and fall back to a neutral value; setters add the missing filter, then write its input.
 */
#include "platform/quartzcore/CABackdropLayer.h"

#include "platform/foundation/NSValue.h"

OBJC_CLASS_IMPL(CABackdropLayer, CALayer) {}

CAFilter* CABackdropLayer::filterOfType(const char* type) const {
    // The first match wins; elements that are not CAFilter are skipped, and a disabled filter
    // still matches.
    for (const auto& f : m_filters)
        if (auto* filter = dynamic_cast<CAFilter*>(f.get()); filter && filter->type() == type) return filter;
    return nullptr;
}

CGFloat CABackdropLayer::blurRadius() const {
    CAFilter* f = filterOfType(kCAFilterGaussianBlur);
    return f ? f->inputNumber(kCAFilterInputRadius, 0) : 0;
}

void CABackdropLayer::setBlurRadius(CGFloat radius) {
    CAFilter* f = filterOfType(kCAFilterGaussianBlur);
    if (!f) {
        Strong<CAFilter> blur = CAFilter::filterWithType(kCAFilterGaussianBlur);
        // Filters run in list order, so the front position blurs before the others run. The list's
        // reference keeps f valid once blur goes out of scope.
        m_filters.insert(m_filters.begin(), blur);
        f = blur.get();
    }
    f->setInputValue(kCAFilterInputRadius, NSNumber::numberWithDouble(radius));
}

CGFloat CABackdropLayer::saturation() const {
    CAFilter* f = filterOfType(kCAFilterColorSaturate);
    return f ? f->inputNumber(kCAFilterInputAmount, 1) : 1;
}

void CABackdropLayer::setSaturation(CGFloat amount) {
    CAFilter* f = filterOfType(kCAFilterColorSaturate);
    if (!f) {
        Strong<CAFilter> sat = CAFilter::filterWithType(kCAFilterColorSaturate);
        m_filters.push_back(sat);
        f = sat.get();
    }
    f->setInputValue(kCAFilterInputAmount, NSNumber::numberWithDouble(amount));
}

void CABackdropLayer::copyStateTo(CALayer* other) const {
    CALayer::copyStateTo(other);
    // The cast is unchecked: other must be a CABackdropLayer.
    auto* o = static_cast<CABackdropLayer*>(other);
    o->m_scale = m_scale;
    o->m_groupName = m_groupName;
}
