#pragma once
// Points, sizes, rectangles, affine transforms and edge insets, with the
// helper functions UIKit code calls on them. Rectangles follow CoreGraphics:
// a negative width or height describes the same area as its standardised
// form, and the null rectangle (infinite origin) is what an empty
// intersection returns.

#include "platform/objc/Object.h"
#include "platform/objc/Runtime.h"

#include <cfloat>
#include <cmath>
#include <limits>
#include <string>

/// Smallest positive normal CGFloat.
#define CGFLOAT_MIN DBL_MIN
/// Largest finite CGFloat.
#define CGFLOAT_MAX DBL_MAX

struct CGPoint {
    CGFloat x = 0;
    CGFloat y = 0;
    friend bool operator==(const CGPoint&, const CGPoint&) = default;
};

struct CGSize {
    CGFloat width = 0;
    CGFloat height = 0;
    friend bool operator==(const CGSize&, const CGSize&) = default;
};

struct CGVector {
    CGFloat dx = 0;
    CGFloat dy = 0;
    friend bool operator==(const CGVector&, const CGVector&) = default;
};

struct CGRect {
    CGPoint origin;
    CGSize size;
    friend bool operator==(const CGRect&, const CGRect&) = default;
};

/// The matrix [a b 0; c d 0; tx ty 1]; a point maps to
/// (a·x + c·y + tx, b·x + d·y + ty).
struct CGAffineTransform {
    CGFloat a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
    friend bool operator==(const CGAffineTransform&, const CGAffineTransform&) = default;
};

struct UIEdgeInsets {
    CGFloat top = 0;
    CGFloat left = 0;
    CGFloat bottom = 0;
    CGFloat right = 0;
    friend bool operator==(const UIEdgeInsets&, const UIEdgeInsets&) = default;
};

enum CGRectEdge { CGRectMinXEdge, CGRectMinYEdge, CGRectMaxXEdge, CGRectMaxYEdge };

// ---------------------------------------------------------------------------
// Constants and constructors.

inline constexpr CGPoint CGPointZero{0, 0};
inline constexpr CGSize CGSizeZero{0, 0};
inline constexpr CGRect CGRectZero{{0, 0}, {0, 0}};
/// The rectangle with no position, returned for empty intersections.
inline constexpr CGRect CGRectNull{{std::numeric_limits<CGFloat>::infinity(), std::numeric_limits<CGFloat>::infinity()},
                                   {0, 0}};
/// A rectangle that contains every other one.
inline constexpr CGRect CGRectInfinite{{-DBL_MAX / 2, -DBL_MAX / 2}, {DBL_MAX, DBL_MAX}};
inline constexpr CGAffineTransform CGAffineTransformIdentity{1, 0, 0, 1, 0, 0};
inline constexpr UIEdgeInsets UIEdgeInsetsZero{0, 0, 0, 0};

inline constexpr CGPoint CGPointMake(CGFloat x, CGFloat y) { return {x, y}; }
inline constexpr CGSize CGSizeMake(CGFloat w, CGFloat h) { return {w, h}; }
inline constexpr CGVector CGVectorMake(CGFloat dx, CGFloat dy) { return {dx, dy}; }
inline constexpr CGRect CGRectMake(CGFloat x, CGFloat y, CGFloat w, CGFloat h) { return {{x, y}, {w, h}}; }
inline constexpr UIEdgeInsets UIEdgeInsetsMake(CGFloat top, CGFloat left, CGFloat bottom, CGFloat right) {
    return {top, left, bottom, right};
}

inline bool CGPointEqualToPoint(CGPoint a, CGPoint b) { return a == b; }
inline bool CGSizeEqualToSize(CGSize a, CGSize b) { return a == b; }

// ---------------------------------------------------------------------------
// Rectangles.

/// True for the null rectangle (the result of an empty intersection).
inline bool CGRectIsNull(const CGRect& r) { return std::isinf(r.origin.x) || std::isinf(r.origin.y); }
/// True for null rectangles and rectangles with no area.
inline bool CGRectIsEmpty(const CGRect& r) { return CGRectIsNull(r) || r.size.width == 0 || r.size.height == 0; }
inline bool CGRectIsInfinite(const CGRect& r) { return r == CGRectInfinite; }

/// The same area with a non-negative width and height.
inline CGRect CGRectStandardize(const CGRect& r) {
    if (CGRectIsNull(r)) return r;
    CGRect s = r;
    if (s.size.width < 0) {
        s.origin.x += s.size.width;
        s.size.width = -s.size.width;
    }
    if (s.size.height < 0) {
        s.origin.y += s.size.height;
        s.size.height = -s.size.height;
    }
    return s;
}

inline CGFloat CGRectGetMinX(const CGRect& r) { return CGRectStandardize(r).origin.x; }
inline CGFloat CGRectGetMinY(const CGRect& r) { return CGRectStandardize(r).origin.y; }
inline CGFloat CGRectGetWidth(const CGRect& r) { return std::fabs(r.size.width); }
inline CGFloat CGRectGetHeight(const CGRect& r) { return std::fabs(r.size.height); }
inline CGFloat CGRectGetMaxX(const CGRect& r) { return CGRectGetMinX(r) + CGRectGetWidth(r); }
inline CGFloat CGRectGetMaxY(const CGRect& r) { return CGRectGetMinY(r) + CGRectGetHeight(r); }
inline CGFloat CGRectGetMidX(const CGRect& r) { return CGRectGetMinX(r) + CGRectGetWidth(r) / 2; }
inline CGFloat CGRectGetMidY(const CGRect& r) { return CGRectGetMinY(r) + CGRectGetHeight(r) / 2; }

inline bool CGRectEqualToRect(const CGRect& a, const CGRect& b) {
    if (CGRectIsNull(a) || CGRectIsNull(b)) return CGRectIsNull(a) && CGRectIsNull(b);
    return CGRectStandardize(a) == CGRectStandardize(b);
}

/// Shrinks by dx on the left and right and dy on the top and bottom; a
/// rectangle that would turn inside out becomes null.
inline CGRect CGRectInset(const CGRect& r, CGFloat dx, CGFloat dy) {
    if (CGRectIsNull(r)) return r;
    CGRect s = CGRectStandardize(r);
    s.origin.x += dx;
    s.origin.y += dy;
    s.size.width -= 2 * dx;
    s.size.height -= 2 * dy;
    if (s.size.width < 0 || s.size.height < 0) return CGRectNull;
    return s;
}

inline CGRect CGRectOffset(const CGRect& r, CGFloat dx, CGFloat dy) {
    if (CGRectIsNull(r)) return r;
    CGRect s = CGRectStandardize(r);
    s.origin.x += dx;
    s.origin.y += dy;
    return s;
}

/// The smallest rectangle holding both; a null operand is ignored.
inline CGRect CGRectUnion(const CGRect& a, const CGRect& b) {
    if (CGRectIsNull(a)) return CGRectStandardize(b);
    if (CGRectIsNull(b)) return CGRectStandardize(a);
    CGFloat x0 = std::fmin(CGRectGetMinX(a), CGRectGetMinX(b));
    CGFloat y0 = std::fmin(CGRectGetMinY(a), CGRectGetMinY(b));
    CGFloat x1 = std::fmax(CGRectGetMaxX(a), CGRectGetMaxX(b));
    CGFloat y1 = std::fmax(CGRectGetMaxY(a), CGRectGetMaxY(b));
    return CGRectMake(x0, y0, x1 - x0, y1 - y0);
}

/// The common area, or CGRectNull when the rectangles do not overlap.
/// Rectangles that only touch give a zero-size rectangle on the shared edge.
inline CGRect CGRectIntersection(const CGRect& a, const CGRect& b) {
    if (CGRectIsNull(a) || CGRectIsNull(b)) return CGRectNull;
    CGFloat x0 = std::fmax(CGRectGetMinX(a), CGRectGetMinX(b));
    CGFloat y0 = std::fmax(CGRectGetMinY(a), CGRectGetMinY(b));
    CGFloat x1 = std::fmin(CGRectGetMaxX(a), CGRectGetMaxX(b));
    CGFloat y1 = std::fmin(CGRectGetMaxY(a), CGRectGetMaxY(b));
    if (x1 < x0 || y1 < y0) return CGRectNull;
    return CGRectMake(x0, y0, x1 - x0, y1 - y0);
}

/// True when the rectangles share area (touching edges do not count).
inline bool CGRectIntersectsRect(const CGRect& a, const CGRect& b) {
    return !CGRectIsEmpty(CGRectIntersection(a, b));
}

/// Half-open: the min edges are inside, the max edges are not.
inline bool CGRectContainsPoint(const CGRect& r, CGPoint p) {
    if (CGRectIsNull(r)) return false;
    return p.x >= CGRectGetMinX(r) && p.x < CGRectGetMaxX(r) && p.y >= CGRectGetMinY(r) && p.y < CGRectGetMaxY(r);
}

inline bool CGRectContainsRect(const CGRect& outer, const CGRect& inner) {
    if (CGRectIsNull(outer) || CGRectIsNull(inner)) return false;
    return CGRectGetMinX(inner) >= CGRectGetMinX(outer) && CGRectGetMinY(inner) >= CGRectGetMinY(outer) &&
           CGRectGetMaxX(inner) <= CGRectGetMaxX(outer) && CGRectGetMaxY(inner) <= CGRectGetMaxY(outer);
}

/// The smallest rectangle with integer edges that holds r.
inline CGRect CGRectIntegral(const CGRect& r) {
    if (CGRectIsNull(r)) return r;
    CGFloat x0 = std::floor(CGRectGetMinX(r));
    CGFloat y0 = std::floor(CGRectGetMinY(r));
    CGFloat x1 = std::ceil(CGRectGetMaxX(r));
    CGFloat y1 = std::ceil(CGRectGetMaxY(r));
    return CGRectMake(x0, y0, x1 - x0, y1 - y0);
}

/// Cuts `amount` off the given edge of r into *slice; the rest goes into
/// *remainder. Either output may be null.
inline void CGRectDivide(const CGRect& r, CGRect* slice, CGRect* remainder, CGFloat amount, CGRectEdge edge) {
    CGRect s = CGRectStandardize(r);
    CGRect a = s, b = s;
    if (CGRectIsNull(r)) {
        a = b = CGRectNull;
    } else {
        bool horizontal = edge == CGRectMinXEdge || edge == CGRectMaxXEdge;
        CGFloat total = horizontal ? s.size.width : s.size.height;
        amount = std::fmax(0.0, std::fmin(amount, total));
        switch (edge) {
        case CGRectMinXEdge:
            a.size.width = amount;
            b.origin.x += amount;
            b.size.width -= amount;
            break;
        case CGRectMaxXEdge:
            a.origin.x += s.size.width - amount;
            a.size.width = amount;
            b.size.width -= amount;
            break;
        case CGRectMinYEdge:
            a.size.height = amount;
            b.origin.y += amount;
            b.size.height -= amount;
            break;
        case CGRectMaxYEdge:
            a.origin.y += s.size.height - amount;
            a.size.height = amount;
            b.size.height -= amount;
            break;
        }
    }
    if (slice) *slice = a;
    if (remainder) *remainder = b;
}

// ---------------------------------------------------------------------------
// Affine transforms.

inline constexpr CGAffineTransform CGAffineTransformMake(CGFloat a, CGFloat b, CGFloat c, CGFloat d, CGFloat tx,
                                                         CGFloat ty) {
    return {a, b, c, d, tx, ty};
}
inline constexpr CGAffineTransform CGAffineTransformMakeTranslation(CGFloat tx, CGFloat ty) {
    return {1, 0, 0, 1, tx, ty};
}
inline constexpr CGAffineTransform CGAffineTransformMakeScale(CGFloat sx, CGFloat sy) { return {sx, 0, 0, sy, 0, 0}; }
/// Positive angles turn +x towards +y (clockwise on a y-down screen).
inline CGAffineTransform CGAffineTransformMakeRotation(CGFloat angle) {
    CGFloat c = std::cos(angle), s = std::sin(angle);
    return {c, s, -s, c, 0, 0};
}

inline bool CGAffineTransformIsIdentity(const CGAffineTransform& t) { return t == CGAffineTransformIdentity; }
inline bool CGAffineTransformEqualToTransform(const CGAffineTransform& a, const CGAffineTransform& b) { return a == b; }

/// First t1, then t2.
inline CGAffineTransform CGAffineTransformConcat(const CGAffineTransform& t1, const CGAffineTransform& t2) {
    return {t1.a * t2.a + t1.b * t2.c,
            t1.a * t2.b + t1.b * t2.d,
            t1.c * t2.a + t1.d * t2.c,
            t1.c * t2.b + t1.d * t2.d,
            t1.tx * t2.a + t1.ty * t2.c + t2.tx,
            t1.tx * t2.b + t1.ty * t2.d + t2.ty};
}

/// Translation applied before t (in t's input space).
inline CGAffineTransform CGAffineTransformTranslate(const CGAffineTransform& t, CGFloat tx, CGFloat ty) {
    return CGAffineTransformConcat(CGAffineTransformMakeTranslation(tx, ty), t);
}
inline CGAffineTransform CGAffineTransformScale(const CGAffineTransform& t, CGFloat sx, CGFloat sy) {
    return CGAffineTransformConcat(CGAffineTransformMakeScale(sx, sy), t);
}
inline CGAffineTransform CGAffineTransformRotate(const CGAffineTransform& t, CGFloat angle) {
    return CGAffineTransformConcat(CGAffineTransformMakeRotation(angle), t);
}

/// The inverse, or t unchanged when it cannot be inverted.
inline CGAffineTransform CGAffineTransformInvert(const CGAffineTransform& t) {
    CGFloat det = t.a * t.d - t.b * t.c;
    if (det == 0 || !std::isfinite(det)) return t;
    CGFloat a = t.d / det, b = -t.b / det, c = -t.c / det, d = t.a / det;
    return {a, b, c, d, -(t.tx * a + t.ty * c), -(t.tx * b + t.ty * d)};
}

inline CGPoint CGPointApplyAffineTransform(CGPoint p, const CGAffineTransform& t) {
    return {t.a * p.x + t.c * p.y + t.tx, t.b * p.x + t.d * p.y + t.ty};
}
/// Sizes ignore the translation; the result may be negative.
inline CGSize CGSizeApplyAffineTransform(CGSize s, const CGAffineTransform& t) {
    return {t.a * s.width + t.c * s.height, t.b * s.width + t.d * s.height};
}
/// The bounding box of the transformed corners.
inline CGRect CGRectApplyAffineTransform(const CGRect& r, const CGAffineTransform& t) {
    if (CGRectIsNull(r)) return r;
    CGRect s = CGRectStandardize(r);
    CGPoint p[4] = {CGPointApplyAffineTransform(s.origin, t),
                    CGPointApplyAffineTransform({s.origin.x + s.size.width, s.origin.y}, t),
                    CGPointApplyAffineTransform({s.origin.x, s.origin.y + s.size.height}, t),
                    CGPointApplyAffineTransform({s.origin.x + s.size.width, s.origin.y + s.size.height}, t)};
    CGFloat x0 = p[0].x, x1 = p[0].x, y0 = p[0].y, y1 = p[0].y;
    for (const CGPoint& q : p) {
        x0 = std::fmin(x0, q.x);
        x1 = std::fmax(x1, q.x);
        y0 = std::fmin(y0, q.y);
        y1 = std::fmax(y1, q.y);
    }
    return CGRectMake(x0, y0, x1 - x0, y1 - y0);
}

// ---------------------------------------------------------------------------
// Edge insets.

/// Moves each edge of r inwards by the matching inset (negative insets grow it).
inline CGRect UIEdgeInsetsInsetRect(const CGRect& r, const UIEdgeInsets& in) {
    CGRect s = r;
    s.origin.x += in.left;
    s.origin.y += in.top;
    s.size.width -= in.left + in.right;
    s.size.height -= in.top + in.bottom;
    return s;
}
inline bool UIEdgeInsetsEqualToEdgeInsets(const UIEdgeInsets& a, const UIEdgeInsets& b) { return a == b; }

// ---------------------------------------------------------------------------
// Debug strings in UIKit's format ("{{x, y}, {w, h}}").

std::string NSStringFromCGPoint(CGPoint p);
std::string NSStringFromCGSize(CGSize s);
std::string NSStringFromCGRect(const CGRect& r);
std::string NSStringFromUIEdgeInsets(const UIEdgeInsets& in);
std::string NSStringFromCGAffineTransform(const CGAffineTransform& t);

// ---------------------------------------------------------------------------
// Type encodings, so that the runtime can box these structs into NSValues.
// Method signatures often take them by const reference, and the runtime asks
// for the encoding of the parameter type as written, so every spelling is
// covered.

#define CG_DEFINE_TYPE_ENCODING(T, encoding)                                  \
    template <>                                                               \
    struct TypeEncoding<T> {                                                  \
        static std::string get() { return encoding; }                         \
    };                                                                        \
    template <>                                                               \
    struct TypeEncoding<const T> : TypeEncoding<T> {};                        \
    template <>                                                               \
    struct TypeEncoding<T&> : TypeEncoding<T> {};                             \
    template <>                                                               \
    struct TypeEncoding<const T&> : TypeEncoding<T> {};                       \
    template <>                                                               \
    struct TypeEncoding<T&&> : TypeEncoding<T> {};

namespace objc {
CG_DEFINE_TYPE_ENCODING(CGPoint, "{CGPoint=dd}")
CG_DEFINE_TYPE_ENCODING(CGSize, "{CGSize=dd}")
CG_DEFINE_TYPE_ENCODING(CGVector, "{CGVector=dd}")
CG_DEFINE_TYPE_ENCODING(CGRect, "{CGRect={CGPoint=dd}{CGSize=dd}}")
CG_DEFINE_TYPE_ENCODING(CGAffineTransform, "{CGAffineTransform=dddddd}")
CG_DEFINE_TYPE_ENCODING(UIEdgeInsets, "{UIEdgeInsets=dddd}")
} // namespace objc

#undef CG_DEFINE_TYPE_ENCODING
