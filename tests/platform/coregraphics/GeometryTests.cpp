/*
 * Checks the rectangle, transform, type-encoding and string helpers against values worked out by
 * hand. Table tests pair each case with its expected result and loop over the pairs, while the
 * others call a helper and compare straight away. Comparisons are exact where doubles hold the
 * result exactly, and allow 1e-12 where a rotation or an inversion may round. No state passes from
 * one test to another.
 */
#include "platform/coregraphics/CGGeometry.h"

#include <gtest/gtest.h>

#include <numbers>

namespace {

constexpr CGRect R(CGFloat x, CGFloat y, CGFloat w, CGFloat h) { return CGRectMake(x, y, w, h); }

// The actual rectangle is computed while the table is built, so the loop no longer knows which
// call made it. The label is what identifies a failing row.
struct RectCase {
    const char* what;
    CGRect actual;
    CGRect expected;
};

TEST(CGGeometry, RectHelpersTable) {
    // Insets run top, left, bottom, right: 1, 2, 3, 4 on 100×50 gives x 2, y 1, width 100 - 2 - 4
    // = 94 and height 50 - 1 - 3 = 46. Insetting a width of 4 by 3 on both sides would leave -2,
    // which yields null rather than a negative size.
    const RectCase cases[] = {
        {"standardize flips negative sizes", CGRectStandardize(R(10, 10, -4, -6)), R(6, 4, 4, 6)},
        {"inset shrinks on all sides", CGRectInset(R(0, 0, 10, 8), 2, 1), R(2, 1, 6, 6)},
        {"inset past the middle is null", CGRectInset(R(0, 0, 4, 4), 3, 0), CGRectNull},
        {"negative inset grows", CGRectInset(R(5, 5, 2, 2), -1, -1), R(4, 4, 4, 4)},
        {"offset", CGRectOffset(R(1, 2, 3, 4), 10, -2), R(11, 0, 3, 4)},
        {"union spans both", CGRectUnion(R(0, 0, 2, 2), R(5, 1, 1, 4)), R(0, 0, 6, 5)},
        {"union ignores null", CGRectUnion(CGRectNull, R(1, 1, 2, 2)), R(1, 1, 2, 2)},
        {"intersection", CGRectIntersection(R(0, 0, 4, 4), R(2, 1, 4, 2)), R(2, 1, 2, 2)},
        {"disjoint intersection is null", CGRectIntersection(R(0, 0, 1, 1), R(3, 3, 1, 1)), CGRectNull},
        {"touching intersection is a line", CGRectIntersection(R(0, 0, 2, 2), R(2, 0, 2, 2)), R(2, 0, 0, 2)},
        {"integral grows outwards", CGRectIntegral(R(0.5, 0.25, 1.0, 1.5)), R(0, 0, 2, 2)},
        {"integral of whole numbers is unchanged", CGRectIntegral(R(1, 2, 3, 4)), R(1, 2, 3, 4)},
        {"edge insets", UIEdgeInsetsInsetRect(R(0, 0, 100, 50), UIEdgeInsetsMake(1, 2, 3, 4)), R(2, 1, 94, 46)},
    };
    // Rows that expect CGRectNull rely on the null rectangle comparing equal to itself.
    for (const RectCase& c : cases) EXPECT_TRUE(CGRectEqualToRect(c.actual, c.expected)) << c.what;
}

TEST(CGGeometry, RectQueries) {
    CGRect r = R(10, 20, -4, 6); // same area as (6, 20, 4, 6)
    EXPECT_EQ(CGRectGetMinX(r), 6);
    EXPECT_EQ(CGRectGetMaxX(r), 10);
    // Midpoints also follow the standardized rectangle: 6 + 4 / 2 = 8, and 20 + 6 / 2 = 23
    // vertically.
    EXPECT_EQ(CGRectGetMidX(r), 8);
    EXPECT_EQ(CGRectGetMidY(r), 23);
    EXPECT_EQ(CGRectGetWidth(r), 4);
    EXPECT_TRUE(CGRectIsNull(CGRectNull));
    EXPECT_TRUE(CGRectIsEmpty(CGRectNull));
    EXPECT_TRUE(CGRectIsEmpty(R(1, 1, 0, 5)));
    // The zero rectangle is a real place at the origin, while null means no rectangle at all, so
    // the two must stay distinct.
    EXPECT_FALSE(CGRectIsNull(CGRectZero));
    EXPECT_FALSE(CGRectEqualToRect(CGRectZero, CGRectNull));

    // Containment is half-open: the max edges are outside.
    EXPECT_TRUE(CGRectContainsPoint(R(0, 0, 2, 2), CGPointMake(0, 0)));
    EXPECT_FALSE(CGRectContainsPoint(R(0, 0, 2, 2), CGPointMake(2, 1)));
    // Unlike points, rectangles may share the max edge: 1 + 3 = 4 still fits, while 1 + 4 = 5 in
    // the next check does not.
    EXPECT_TRUE(CGRectContainsRect(R(0, 0, 4, 4), R(1, 1, 3, 3)));
    EXPECT_FALSE(CGRectContainsRect(R(0, 0, 4, 4), R(1, 1, 4, 3)));
    EXPECT_TRUE(CGRectIntersectsRect(R(0, 0, 2, 2), R(1, 1, 2, 2)));
    // Sharing only the edge x = 2 is no intersection here, although CGRectIntersection returns a
    // zero-width rectangle for the same pair.
    EXPECT_FALSE(CGRectIntersectsRect(R(0, 0, 2, 2), R(2, 0, 2, 2)));
}

TEST(CGGeometry, DivideCutsFromEachEdge) {
    struct Case {
        CGRectEdge edge;
        CGRect slice, remainder;
    } cases[] = {
        {CGRectMinXEdge, R(0, 0, 3, 10), R(3, 0, 7, 10)},
        {CGRectMaxXEdge, R(7, 0, 3, 10), R(0, 0, 7, 10)},
        {CGRectMinYEdge, R(0, 0, 10, 3), R(0, 3, 10, 7)},
        {CGRectMaxYEdge, R(0, 7, 10, 3), R(0, 0, 10, 7)},
    };
    // The slice is measured inwards from the named edge, so 3 units from the max X edge of a width
    // of 10 start at x = 7.
    for (const Case& c : cases) {
        CGRect slice, rest;
        CGRectDivide(R(0, 0, 10, 10), &slice, &rest, 3, c.edge);
        EXPECT_EQ(slice, c.slice) << c.edge;
        EXPECT_EQ(rest, c.remainder) << c.edge;
    }
    CGRect slice, rest;
    // An amount beyond the width is limited to it: the slice takes everything and the remainder
    // has zero width at x = 10, not a negative one.
    CGRectDivide(R(0, 0, 10, 10), &slice, &rest, 50, CGRectMinXEdge);
    EXPECT_EQ(slice, R(0, 0, 10, 10));
    EXPECT_EQ(rest, R(10, 0, 0, 10));
}

TEST(CGGeometry, AffineTransforms) {
    // Concat applies its first argument first, so (1, 1) becomes (2, 3) and then (12, 23).
    CGAffineTransform t = CGAffineTransformConcat(CGAffineTransformMakeScale(2, 3), CGAffineTransformMakeTranslation(10, 20));
    EXPECT_EQ(CGPointApplyAffineTransform(CGPointMake(1, 1), t), CGPointMake(12, 23)); // scale first, then move

    // Translate puts the move before the existing scale, so the origin goes to 5 and then doubles
    // to 10.
    CGAffineTransform u = CGAffineTransformTranslate(CGAffineTransformMakeScale(2, 2), 5, 0);
    EXPECT_EQ(CGPointApplyAffineTransform(CGPointZero, u), CGPointMake(10, 0)); // move in the scaled space

    CGAffineTransform rot = CGAffineTransformMakeRotation(std::numbers::pi / 2);
    CGPoint p = CGPointApplyAffineTransform(CGPointMake(1, 0), rot);
    // The cosine of the double nearest to π/2 is not exactly zero, hence the tolerance.
    EXPECT_NEAR(p.x, 0, 1e-12);
    EXPECT_NEAR(p.y, 1, 1e-12);

    CGAffineTransform back = CGAffineTransformConcat(t, CGAffineTransformInvert(t));
    EXPECT_NEAR(back.a, 1, 1e-12);
    EXPECT_NEAR(back.d, 1, 1e-12);
    EXPECT_NEAR(back.tx, 0, 1e-12);
    EXPECT_NEAR(back.ty, 0, 1e-12);
    CGAffineTransform singular = CGAffineTransformMakeScale(0, 1);
    // A scale of zero has no inverse, and the input comes back unchanged.
    EXPECT_EQ(CGAffineTransformInvert(singular), singular);

    EXPECT_TRUE(CGAffineTransformIsIdentity(CGAffineTransformIdentity));
    EXPECT_FALSE(CGAffineTransformIsIdentity(rot));
    // Sizes take the scale but not the translation: 2 × 2 and 3 × 3, without the 10 and 20.
    EXPECT_EQ(CGSizeApplyAffineTransform(CGSizeMake(2, 3), t), CGSizeMake(4, 9));
    // Mirroring maps x from 0…2 to -2…0, and the result is the enclosing rectangle with a positive
    // width.
    EXPECT_EQ(CGRectApplyAffineTransform(R(0, 0, 2, 1), CGAffineTransformMakeScale(-1, 2)), R(-2, 0, 2, 2));
}

TEST(CGGeometry, TypeEncodingsForBoxing) {
    EXPECT_EQ(objc::TypeEncoding<CGPoint>::get(), "{CGPoint=dd}");
    EXPECT_EQ(objc::TypeEncoding<CGSize>::get(), "{CGSize=dd}");
    // Nested structs are spelled out inside the outer one, and the next check shows that const and
    // reference are stripped first.
    EXPECT_EQ(objc::TypeEncoding<CGRect>::get(), "{CGRect={CGPoint=dd}{CGSize=dd}}");
    EXPECT_EQ(objc::TypeEncoding<const CGRect&>::get(), "{CGRect={CGPoint=dd}{CGSize=dd}}");
    EXPECT_EQ(objc::TypeEncoding<CGAffineTransform>::get(), "{CGAffineTransform=dddddd}");
    EXPECT_EQ(objc::TypeEncoding<UIEdgeInsets>::get(), "{UIEdgeInsets=dddd}");
}

TEST(CGGeometry, Strings) {
    EXPECT_EQ(NSStringFromCGRect(R(1, 2.5, 3, 4)), "{{1, 2.5}, {3, 4}}");
    EXPECT_EQ(NSStringFromUIEdgeInsets(UIEdgeInsetsMake(1, 2, 3, 4)), "{1, 2, 3, 4}");
}

} // namespace
