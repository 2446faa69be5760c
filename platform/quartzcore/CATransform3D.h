#pragma once
// Three-dimensional layer transforms. A point (x, y, z, 1) times the matrix
// gives the transformed point (row vector convention, as Core Animation
// uses): translation sits in m41, m42, m43. The renderer draws the affine
// part only (CATransform3DGetAffineTransform); perspective is kept but not drawn.

#include "platform/coregraphics/CGGeometry.h"

#include <cmath>

struct CATransform3D {
    CGFloat m11 = 1, m12 = 0, m13 = 0, m14 = 0;
    CGFloat m21 = 0, m22 = 1, m23 = 0, m24 = 0;
    CGFloat m31 = 0, m32 = 0, m33 = 1, m34 = 0;
    CGFloat m41 = 0, m42 = 0, m43 = 0, m44 = 1;
    friend bool operator==(const CATransform3D&, const CATransform3D&) = default;
};

inline constexpr CATransform3D CATransform3DIdentity{};

inline bool CATransform3DIsIdentity(const CATransform3D& t) { return t == CATransform3DIdentity; }
inline bool CATransform3DEqualToTransform(const CATransform3D& a, const CATransform3D& b) { return a == b; }

inline CATransform3D CATransform3DMakeTranslation(CGFloat tx, CGFloat ty, CGFloat tz) {
    CATransform3D t;
    t.m41 = tx;
    t.m42 = ty;
    t.m43 = tz;
    return t;
}
inline CATransform3D CATransform3DMakeScale(CGFloat sx, CGFloat sy, CGFloat sz) {
    CATransform3D t;
    t.m11 = sx;
    t.m22 = sy;
    t.m33 = sz;
    return t;
}
/// A rotation by `angle` radians about the axis (x, y, z); a zero axis gives
/// the identity. About +z, positive angles turn +x towards +y.
CATransform3D CATransform3DMakeRotation(CGFloat angle, CGFloat x, CGFloat y, CGFloat z);

/// First a, then b.
CATransform3D CATransform3DConcat(const CATransform3D& a, const CATransform3D& b);
/// Translation applied before t.
inline CATransform3D CATransform3DTranslate(const CATransform3D& t, CGFloat tx, CGFloat ty, CGFloat tz) {
    return CATransform3DConcat(CATransform3DMakeTranslation(tx, ty, tz), t);
}
inline CATransform3D CATransform3DScale(const CATransform3D& t, CGFloat sx, CGFloat sy, CGFloat sz) {
    return CATransform3DConcat(CATransform3DMakeScale(sx, sy, sz), t);
}
inline CATransform3D CATransform3DRotate(const CATransform3D& t, CGFloat angle, CGFloat x, CGFloat y, CGFloat z) {
    return CATransform3DConcat(CATransform3DMakeRotation(angle, x, y, z), t);
}
/// The inverse, or t unchanged when it cannot be inverted.
CATransform3D CATransform3DInvert(const CATransform3D& t);

/// True when the transform has no z or perspective terms.
bool CATransform3DIsAffine(const CATransform3D& t);
/// The x/y part: (m11, m12, m21, m22, m41, m42).
inline CGAffineTransform CATransform3DGetAffineTransform(const CATransform3D& t) {
    return {t.m11, t.m12, t.m21, t.m22, t.m41, t.m42};
}
inline CATransform3D CATransform3DMakeAffineTransform(const CGAffineTransform& m) {
    CATransform3D t;
    t.m11 = m.a;
    t.m12 = m.b;
    t.m21 = m.c;
    t.m22 = m.d;
    t.m41 = m.tx;
    t.m42 = m.ty;
    return t;
}

/// The affine part split as Core Animation's "transform.*" key paths see it:
/// scale, then rotation about z, then translation (no skew).
struct CATransformComponents {
    CGFloat scaleX = 1, scaleY = 1, scaleZ = 1;
    CGFloat rotationZ = 0;
    CGFloat translationX = 0, translationY = 0, translationZ = 0;
};
CATransformComponents CATransform3DDecompose(const CATransform3D& t);
CATransform3D CATransform3DCompose(const CATransformComponents& c);

namespace objc {
template <>
struct TypeEncoding<CATransform3D> {
    static std::string get() { return "{CATransform3D=dddddddddddddddd}"; }
};
template <>
struct TypeEncoding<const CATransform3D> : TypeEncoding<CATransform3D> {};
template <>
struct TypeEncoding<CATransform3D&> : TypeEncoding<CATransform3D> {};
template <>
struct TypeEncoding<const CATransform3D&> : TypeEncoding<CATransform3D> {};
} // namespace objc
