/*
 * Builds, multiplies, inverts, tests and splits 4 × 4 transforms. Concat and Invert work on flat
 * row-major arrays, converting with toArray on the way in and fromArray on the way out. Rotation
 * and Compose start from a default CATransform3D, which is the identity, and write only the terms
 * they need. Compose rebuilds what Decompose has split for x/y transforms without skew whose x
 * scale is not zero, up to rounding.
 */
#include "platform/quartzcore/CATransform3D.h"

namespace {

// Row by row: m11 is index 0, m12 is 1 and m41 is 12. fromArray must keep the same order.
void toArray(const CATransform3D& t, CGFloat m[16]) {
    const CGFloat v[16] = {t.m11, t.m12, t.m13, t.m14, t.m21, t.m22, t.m23, t.m24,
                           t.m31, t.m32, t.m33, t.m34, t.m41, t.m42, t.m43, t.m44};
    for (int i = 0; i < 16; ++i) m[i] = v[i];
}

CATransform3D fromArray(const CGFloat m[16]) {
    return {m[0], m[1], m[2], m[3], m[4], m[5], m[6], m[7], m[8], m[9], m[10], m[11], m[12], m[13], m[14], m[15]};
}

} // namespace

CATransform3D CATransform3DMakeRotation(CGFloat angle, CGFloat x, CGFloat y, CGFloat z) {
    CGFloat len = std::sqrt(x * x + y * y + z * z);
    // Must precede the divisions below, which would otherwise divide by zero.
    if (len == 0) return CATransform3DIdentity;
    // The formula needs a unit axis, so (0, 0, 2) gives the same rotation as (0, 0, 1).
    x /= len;
    y /= len;
    z /= len;
    CGFloat c = std::cos(angle), s = std::sin(angle), t = 1 - c;
    CATransform3D r;
    // For a quarter turn about +z, c is 0 and s is 1, so m12 is 1 and m21 is -1: the point (1, 0)
    // moves to (0, 1).
    r.m11 = t * x * x + c;
    r.m12 = t * x * y + s * z;
    r.m13 = t * x * z - s * y;
    r.m21 = t * x * y - s * z;
    r.m22 = t * y * y + c;
    r.m23 = t * y * z + s * x;
    r.m31 = t * x * z + s * y;
    r.m32 = t * y * z - s * x;
    r.m33 = t * z * z + c;
    return r;
}

CATransform3D CATransform3DConcat(const CATransform3D& a, const CATransform3D& b) {
    CGFloat A[16], B[16], R[16];
    toArray(a, A);
    toArray(b, B);
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) {
            CGFloat sum = 0;
            // Row of a times column of b, which makes a act first on row vectors. A translation by
            // 10 in x followed by a scale of 2 gives m41 = 10 * 2 = 20; in the opposite order it
            // stays 10. R is separate from the inputs, so no term is overwritten while still
            // needed.
            for (int k = 0; k < 4; ++k) sum += A[i * 4 + k] * B[k * 4 + j];
            R[i * 4 + j] = sum;
        }
    return fromArray(R);
}

CATransform3D CATransform3DInvert(const CATransform3D& t) {
    CGFloat m[16], inv[16];
    toArray(t, m);
    // These sixteen terms are the cofactors in transposed position: inv[4], for example, belongs
    // to m[1]. They are not yet divided by the determinant.
    inv[0] = m[5] * m[10] * m[15] - m[5] * m[11] * m[14] - m[9] * m[6] * m[15] + m[9] * m[7] * m[14] + m[13] * m[6] * m[11] - m[13] * m[7] * m[10];
    inv[4] = -m[4] * m[10] * m[15] + m[4] * m[11] * m[14] + m[8] * m[6] * m[15] - m[8] * m[7] * m[14] - m[12] * m[6] * m[11] + m[12] * m[7] * m[10];
    inv[8] = m[4] * m[9] * m[15] - m[4] * m[11] * m[13] - m[8] * m[5] * m[15] + m[8] * m[7] * m[13] + m[12] * m[5] * m[11] - m[12] * m[7] * m[9];
    inv[12] = -m[4] * m[9] * m[14] + m[4] * m[10] * m[13] + m[8] * m[5] * m[14] - m[8] * m[6] * m[13] - m[12] * m[5] * m[10] + m[12] * m[6] * m[9];
    inv[1] = -m[1] * m[10] * m[15] + m[1] * m[11] * m[14] + m[9] * m[2] * m[15] - m[9] * m[3] * m[14] - m[13] * m[2] * m[11] + m[13] * m[3] * m[10];
    inv[5] = m[0] * m[10] * m[15] - m[0] * m[11] * m[14] - m[8] * m[2] * m[15] + m[8] * m[3] * m[14] + m[12] * m[2] * m[11] - m[12] * m[3] * m[10];
    inv[9] = -m[0] * m[9] * m[15] + m[0] * m[11] * m[13] + m[8] * m[1] * m[15] - m[8] * m[3] * m[13] - m[12] * m[1] * m[11] + m[12] * m[3] * m[9];
    inv[13] = m[0] * m[9] * m[14] - m[0] * m[10] * m[13] - m[8] * m[1] * m[14] + m[8] * m[2] * m[13] + m[12] * m[1] * m[10] - m[12] * m[2] * m[9];
    inv[2] = m[1] * m[6] * m[15] - m[1] * m[7] * m[14] - m[5] * m[2] * m[15] + m[5] * m[3] * m[14] + m[13] * m[2] * m[7] - m[13] * m[3] * m[6];
    inv[6] = -m[0] * m[6] * m[15] + m[0] * m[7] * m[14] + m[4] * m[2] * m[15] - m[4] * m[3] * m[14] - m[12] * m[2] * m[7] + m[12] * m[3] * m[6];
    inv[10] = m[0] * m[5] * m[15] - m[0] * m[7] * m[13] - m[4] * m[1] * m[15] + m[4] * m[3] * m[13] + m[12] * m[1] * m[7] - m[12] * m[3] * m[5];
    inv[14] = -m[0] * m[5] * m[14] + m[0] * m[6] * m[13] + m[4] * m[1] * m[14] - m[4] * m[2] * m[13] - m[12] * m[1] * m[6] + m[12] * m[2] * m[5];
    inv[3] = -m[1] * m[6] * m[11] + m[1] * m[7] * m[10] + m[5] * m[2] * m[11] - m[5] * m[3] * m[10] - m[9] * m[2] * m[7] + m[9] * m[3] * m[6];
    inv[7] = m[0] * m[6] * m[11] - m[0] * m[7] * m[10] - m[4] * m[2] * m[11] + m[4] * m[3] * m[10] + m[8] * m[2] * m[7] - m[8] * m[3] * m[6];
    inv[11] = -m[0] * m[5] * m[11] + m[0] * m[7] * m[9] + m[4] * m[1] * m[11] - m[4] * m[3] * m[9] - m[8] * m[1] * m[7] + m[8] * m[3] * m[5];
    inv[15] = m[0] * m[5] * m[10] - m[0] * m[6] * m[9] - m[4] * m[1] * m[10] + m[4] * m[2] * m[9] + m[8] * m[1] * m[6] - m[8] * m[2] * m[5];
    // Expands along the first row, reusing the cofactors. For a scale of (2, 4, 1), inv[0] is 4
    // and det is 2 * 4 = 8, so the final m11 is 4 / 8 = 0.5.
    CGFloat det = m[0] * inv[0] + m[1] * inv[4] + m[2] * inv[8] + m[3] * inv[12];
    // A caller cannot tell this fallback from a real inverse by the result alone. There is no
    // tolerance: a tiny non-zero determinant is still divided by.
    if (det == 0 || !std::isfinite(det)) return t;
    for (CGFloat& v : inv) v /= det;
    return fromArray(inv);
}

bool CATransform3DIsAffine(const CATransform3D& t) {
    // Compares exactly. A z scale other than 1 or a z translation also makes the result false,
    // even where the x/y part is affine.
    return t.m13 == 0 && t.m14 == 0 && t.m23 == 0 && t.m24 == 0 && t.m31 == 0 && t.m32 == 0 && t.m33 == 1 &&
           t.m34 == 0 && t.m43 == 0 && t.m44 == 1;
}

CATransformComponents CATransform3DDecompose(const CATransform3D& t) {
    CATransformComponents c;
    // The x scale is the length of the first row, so it comes out non-negative and a mirror shows
    // up in the y scale or the rotation.
    c.scaleX = std::sqrt(t.m11 * t.m11 + t.m12 * t.m12);
    // A zero first row has no direction, so the angle is taken as 0.
    c.rotationZ = c.scaleX == 0 ? 0 : std::atan2(t.m12, t.m11);
    // The 2 × 2 determinant over scaleX keeps the sign. With m11 = -1 and m22 = 1, scaleX is 1,
    // the rotation is pi and scaleY is -1. Skew is lost: m21 = 0.5 in an otherwise identity matrix
    // still gives scales of 1 and no rotation. A zero scaleX uses the second row's length instead,
    // avoiding the division.
    c.scaleY = c.scaleX == 0 ? std::sqrt(t.m21 * t.m21 + t.m22 * t.m22) : (t.m11 * t.m22 - t.m12 * t.m21) / c.scaleX;
    c.scaleZ = t.m33;
    c.translationX = t.m41;
    c.translationY = t.m42;
    c.translationZ = t.m43;
    return c;
}

CATransform3D CATransform3DCompose(const CATransformComponents& c) {
    CGFloat cs = std::cos(c.rotationZ), sn = std::sin(c.rotationZ);
    CATransform3D t;
    // Each row is the rotated axis times its own scale, so scaling happens before rotation. With
    // scaleX 2 and a quarter turn, the first row is about (0, 2), and (1, 0) lands at (0, 2)
    // before translation.
    t.m11 = c.scaleX * cs;
    t.m12 = c.scaleX * sn;
    t.m21 = -c.scaleY * sn;
    t.m22 = c.scaleY * cs;
    t.m33 = c.scaleZ;
    t.m41 = c.translationX;
    t.m42 = c.translationY;
    t.m43 = c.translationZ;
    return t;
}
