/*
 * Formats geometry structs as debug text, passing each number through one shared formatter; the
 * rectangle string is built from the point and size strings, so changing either changes it too.
 */
#include "platform/coregraphics/CGGeometry.h"

#include <cstdio>

namespace {

/// Up to 15 significant digits without trailing zeros, as UIKit prints them.
std::string num(CGFloat v) {
    // The longest %.15g result, such as -1.23456789012345e-308, is 22 characters, so 40 bytes
    // leave room.
    char buf[40];
    std::snprintf(buf, sizeof buf, "%.15g", v);
    return buf;
}

} // namespace

std::string NSStringFromCGPoint(CGPoint p) { return "{" + num(p.x) + ", " + num(p.y) + "}"; }

std::string NSStringFromCGSize(CGSize s) { return "{" + num(s.width) + ", " + num(s.height) + "}"; }

// Fields print unstandardised, so a negative width stays negative; CGRectNull gives {{inf, inf},
// {0, 0}}.
std::string NSStringFromCGRect(const CGRect& r) {
    return "{" + NSStringFromCGPoint(r.origin) + ", " + NSStringFromCGSize(r.size) + "}";
}

std::string NSStringFromUIEdgeInsets(const UIEdgeInsets& in) {
    return "{" + num(in.top) + ", " + num(in.left) + ", " + num(in.bottom) + ", " + num(in.right) + "}";
}

std::string NSStringFromCGAffineTransform(const CGAffineTransform& t) {
    return "[" + num(t.a) + ", " + num(t.b) + ", " + num(t.c) + ", " + num(t.d) + ", " + num(t.tx) + ", " +
           num(t.ty) + "]";
}
