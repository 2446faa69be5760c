/*
 * Converts gradient colours and locations between object arrays and typed vectors, and combines
 * both into the sorted stops used for drawing. Key path writes of colours and locations go through
 * the same array setters, so both routes convert alike.
 */
#include "platform/quartzcore/CAGradientLayer.h"

#include <algorithm>

OBJC_CLASS_IMPL(CAGradientLayer, CALayer) {
    objc::class_addMethod(cls, SEL_("colors"), +[](CAGradientLayer* self, SEL) -> Strong<NSArray> {
        NSArray::Storage items;
        // NSNull stands in for a missing colour, so later colours keep their index and still line
        // up with their locations.
        for (const auto& c : self->colors()) items.push_back(c ? CGColorObjectMake(c) : Strong<NSObject>(NSNull::null()));
        return NSArray::arrayWithVector(std::move(items));
    });
}

void CAGradientLayer::setColors(const NSArray* colors) {
    m_colors.clear();
    if (!colors) return;
    for (const auto& o : *colors) m_colors.push_back(CGColorFromObject(o.get()));
}

void CAGradientLayer::setLocations(const NSArray* locations) {
    m_locations.clear();
    if (!locations) return;
    for (const auto& o : *locations) {
        // Starts at 0, so an element that yields no number still takes a place and the count stays
        // equal to the array's.
        double d = 0;
        CAValueGetDouble(o.get(), &d);
        m_locations.push_back(d);
    }
}

std::vector<std::pair<double, CGColor>> CAGradientLayer::resolvedStops() const {
    std::vector<std::pair<double, CGColor>> stops;
    size_t n = m_colors.size();
    // A count mismatch ignores all locations: three colours with two locations are spread evenly
    // instead.
    bool useLocations = m_locations.size() == n;
    for (size_t i = 0; i < n; ++i) {
        // Three colours give 0, 0.5 and 1. A single colour gets 0, since n - 1 would make the
        // division 0/0.
        double loc = useLocations ? m_locations[i] : (n == 1 ? 0.0 : double(i) / double(n - 1));
        CGColor c = m_colors[i] ? *m_colors[i] : CGColor(0, 0, 0, 0);
        stops.emplace_back(loc, c);
    }
    // Stability matters for equal locations: red and blue both at 0.5 stay in the order given,
    // which decides which side of the hard edge each colour takes.
    std::stable_sort(stops.begin(), stops.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    return stops;
}

void CAGradientLayer::copyStateTo(CALayer* other) const {
    CALayer::copyStateTo(other);
    auto* o = static_cast<CAGradientLayer*>(other);
    o->m_type = m_type;
    o->m_colors = m_colors;
    o->m_locations = m_locations;
    o->m_startPoint = m_startPoint;
    o->m_endPoint = m_endPoint;
}

bool CAGradientLayer::setAnimatableValue(const std::string& path, NSObject* v) {
    CGPoint p;
    if (path == "colors") {
        // Null passes this check and clears the list; an object of another class is refused and
        // the colours stay as they were.
        if (v && !dynamic_cast<NSArray*>(v)) return false;
        setColors(static_cast<NSArray*>(v));
        return true;
    }
    if (path == "locations") {
        if (v && !dynamic_cast<NSArray*>(v)) return false;
        setLocations(static_cast<NSArray*>(v));
        return true;
    }
    if (path == "startPoint") return CAValueGetPoint(v, &p) && (m_startPoint = p, true);
    if (path == "endPoint") return CAValueGetPoint(v, &p) && (m_endPoint = p, true);
    if (path == "type") {
        auto* s = dynamic_cast<NSString*>(v);
        // Unlike the arrays above, null is refused here, so the type is never cleared by this
        // route.
        if (!s) return false;
        m_type = s->str();
        return true;
    }
    return CALayer::setAnimatableValue(path, v);
}

Strong<NSObject> CAGradientLayer::animatableValue(const std::string& path) const {
    if (path == "colors") {
        NSArray::Storage items;
        for (const auto& c : m_colors) items.push_back(c ? CGColorObjectMake(c) : Strong<NSObject>(NSNull::null()));
        return NSArray::arrayWithVector(std::move(items));
    }
    // Returns the locations as set, so the array is empty when the stops are evenly spaced by
    // default; the computed positions appear only in resolvedStops().
    if (path == "locations") {
        NSArray::Storage items;
        for (double d : m_locations) items.push_back(CANumber(d));
        return NSArray::arrayWithVector(std::move(items));
    }
    if (path == "startPoint") return CAValueWithPoint(m_startPoint);
    if (path == "endPoint") return CAValueWithPoint(m_endPoint);
    if (path == "type") return NSStr(m_type);
    return CALayer::animatableValue(path);
}
