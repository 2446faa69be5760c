/*
 * Builds paths with the mutable calls and the Create functions, then judges them by containment,
 * bounding boxes, current point and recorded elements. Drawing calls continue from the current
 * point, so their order within a test matters. Expected boxes are derived by hand, with a looser
 * tolerance of 1e-6 for shapes made of arcs and ellipses.
 */
#include "platform/coregraphics/CGPath.h"

#include <gtest/gtest.h>

#include <numbers>

namespace {

constexpr double kPi = std::numbers::pi;

// Comparing the four components one by one shows which side is off, and leaves room for rounding
// that an exact rectangle comparison would reject.
void expectRectNear(CGRect a, CGRect b, double eps = 1e-9) {
    EXPECT_NEAR(a.origin.x, b.origin.x, eps);
    EXPECT_NEAR(a.origin.y, b.origin.y, eps);
    EXPECT_NEAR(a.size.width, b.size.width, eps);
    EXPECT_NEAR(a.size.height, b.size.height, eps);
}

TEST(CGPath, ContainsWithBothFillRules) {
    // A square with a square inside, both drawn the same way round, and a
    // ring of a circle inside a circle.
    CGMutablePathRef squares = CGPathCreateMutable();
    CGPathAddRect(squares, nullptr, CGRectMake(0, 0, 10, 10));
    // Both squares wind the same way, so a point in the inner one has winding number 2: inside by
    // the non-zero rule, outside by the even-odd rule.
    CGPathAddRect(squares, nullptr, CGRectMake(3, 3, 4, 4));
    CGMutablePathRef ring = CGPathCreateMutable();
    CGPathAddEllipseInRect(ring, nullptr, CGRectMake(0, 0, 20, 20));
    // The point (2.5, 10) lies between the outer edge at x = 0 and the inner one at x = 5. The
    // point (0.5, 0.5) is within the bounding square but about 13.4 from the centre, beyond the
    // radius of 10.
    CGPathAddEllipseInRect(ring, nullptr, CGRectMake(5, 5, 10, 10));
    const struct {
        CGPathRef path;
        CGPoint point;
        bool nonZero, evenOdd;
    } cases[] = {
        {squares, {5, 5}, true, false}, {squares, {1, 1}, true, true},     {squares, {11, 5}, false, false},
        {ring, {10, 10}, true, false},  {ring, {2.5, 10}, true, true},     {ring, {0.5, 0.5}, false, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CGPathContainsPoint(c.path, nullptr, c.point, false), c.nonZero) << c.point.x << "," << c.point.y;
        EXPECT_EQ(CGPathContainsPoint(c.path, nullptr, c.point, true), c.evenOdd) << c.point.x << "," << c.point.y;
    }
    // The transform moves the path, not the point: the outer square then spans x from 100 to 110,
    // so 101 is inside and 1 is not.
    CGAffineTransform shift = CGAffineTransformMakeTranslation(100, 0);
    EXPECT_TRUE(CGPathContainsPoint(squares, &shift, CGPointMake(101, 1), true));
    EXPECT_FALSE(CGPathContainsPoint(squares, &shift, CGPointMake(1, 1), true));
}

TEST(CGPath, BoundingBoxes) {
    // A curve whose control points reach far beyond the drawn curve.
    CGMutablePathRef p = CGPathCreateMutable();
    CGPathMoveToPoint(p, nullptr, 0, 0);
    CGPathAddCurveToPoint(p, nullptr, 0, 8, 10, 8, 10, 0);
    // This box covers the control points too, so it reaches 8. On the curve itself, each control
    // point weighs 3/8 at the midpoint, giving 8 × 3/8 × 2 = 6.
    expectRectNear(CGPathGetBoundingBox(p), CGRectMake(0, 0, 10, 8));
    expectRectNear(CGPathGetPathBoundingBox(p), CGRectMake(0, 0, 10, 6)); // peak at 3/4 of the control height
    // An empty path has a null box, not a zero one, so a union with it would not pull in the
    // origin.
    EXPECT_TRUE(CGRectIsNull(CGPathGetBoundingBox(CGPathCreateMutable())));

    CGPathRef circle = CGPathCreateWithEllipseInRect(CGRectMake(1, 2, 4, 6), nullptr);
    expectRectNear(CGPathGetPathBoundingBox(circle), CGRectMake(1, 2, 4, 6), 1e-6);
    CGPathRef rounded = CGPathCreateWithRoundedRect(CGRectMake(0, 0, 10, 4), 8, 8, nullptr); // corners cut to 5 × 2
    expectRectNear(CGPathGetPathBoundingBox(rounded), CGRectMake(0, 0, 10, 4), 1e-6);
    // The corner ellipse is centred at (5, 2) with radii 5 and 2. For (0.2, 0.2) the sum 0.96² +
    // 0.9² is about 1.73, so it is cut off, while (5, 0.2) gives 0.81 and stays inside.
    EXPECT_FALSE(CGPathContainsPoint(rounded, nullptr, CGPointMake(0.2, 0.2), false));
    EXPECT_TRUE(CGPathContainsPoint(rounded, nullptr, CGPointMake(5, 0.2), false));
}

TEST(CGPath, ArcsGoTheRequestedWayRound) {
    // Counterclockwise (increasing angle) from 0 to π/2 is the quarter with
    // positive x and y; clockwise between the same angles is the other three quarters.
    auto box = [](bool clockwise) {
        CGMutablePathRef p = CGPathCreateMutable();
        CGPathAddArc(p, nullptr, 0, 0, 1, 0, kPi / 2, clockwise);
        return CGPathGetPathBoundingBox(p);
    };
    expectRectNear(box(false), CGRectMake(0, 0, 1, 1), 1e-6);
    // The long way round passes through -1 on both axes, so the box is that of the full circle.
    expectRectNear(box(true), CGRectMake(-1, -1, 2, 2), 1e-6);

    CGMutablePathRef full = CGPathCreateMutable();
    CGPathAddArc(full, nullptr, 0, 0, 2, 0, 2 * kPi, false);
    expectRectNear(CGPathGetPathBoundingBox(full), CGRectMake(-2, -2, 4, 4), 1e-6);
    CGMutablePathRef empty = CGPathCreateMutable();
    CGPathAddArc(empty, nullptr, 0, 0, 2, 0, 2 * kPi, true);
    EXPECT_EQ(empty->elements().size(), 1u) << "clockwise from 0 to 2π sweeps nothing";

    // An arc after a point starts with a line to the arc's start.
    CGMutablePathRef joined = CGPathCreateMutable();
    CGPathMoveToPoint(joined, nullptr, -5, 0);
    // Clockwise from π to 0 runs through decreasing angles, from (-1, 0) over the top at π/2 to
    // (1, 0).
    CGPathAddArc(joined, nullptr, 0, 0, 1, kPi, 0, true);
    // Element 0 is the move to (-5, 0), so the connecting line to (-1, 0) is element 1.
    EXPECT_EQ(joined->elements()[1].type, kCGPathElementAddLineToPoint);
    CGPoint end = CGPathGetCurrentPoint(joined);
    EXPECT_NEAR(end.x, 1, 1e-9);
    EXPECT_NEAR(end.y, 0, 1e-9);
}

TEST(CGPath, ArcToPointRoundsACorner) {
    CGMutablePathRef p = CGPathCreateMutable();
    CGPathMoveToPoint(p, nullptr, 0, 0);
    // The corner is at (10, 0). With radius 2 the arc leaves the first side at (8, 0) and ends on
    // the second at (10, 2), without going on to (10, 10).
    CGPathAddArcToPoint(p, nullptr, 10, 0, 10, 10, 2);
    CGPoint end = CGPathGetCurrentPoint(p);
    EXPECT_NEAR(end.x, 10, 1e-9);
    EXPECT_NEAR(end.y, 2, 1e-9);
    expectRectNear(CGPathGetPathBoundingBox(p), CGRectMake(0, 0, 10, 2), 1e-6);
}

TEST(CGPath, RectRecognitionCopiesAndTransforms) {
    CGPathRef rect = CGPathCreateWithRect(CGRectMake(1, 2, 3, 4), nullptr);
    CGRect found;
    // The rectangle is filled in by a successful call, so a failure must end the test before the
    // uninitialized value is read.
    ASSERT_TRUE(CGPathIsRect(rect, &found));
    EXPECT_EQ(found, CGRectMake(1, 2, 3, 4));
    // The output pointer may be null when only the answer matters.
    EXPECT_FALSE(CGPathIsRect(CGPathCreateWithEllipseInRect(CGRectMake(0, 0, 1, 1), nullptr), nullptr));

    CGAffineTransform scale = CGAffineTransformMakeScale(2, 2);
    CGPathRef scaled = CGPathCreateCopyByTransformingPath(rect, &scale);
    // Scaling applies to the origin as well as to the size.
    expectRectNear(CGPathGetBoundingBox(scaled), CGRectMake(2, 4, 6, 8));
    EXPECT_TRUE(CGPathEqualToPath(CGPathCreateCopy(rect), rect));
    EXPECT_FALSE(CGPathEqualToPath(scaled, rect));
    EXPECT_TRUE(CGPathIsEmpty(nullptr));

    // Quad curves are kept as quads and replayed with their two points.
    CGMutablePathRef q = CGPathCreateMutable();
    CGPathMoveToPoint(q, nullptr, 0, 0);
    CGPathAddQuadCurveToPoint(q, nullptr, 5, 10, 10, 0);
    // Counting the calls matters: if the curve were stored as another element type, the check
    // inside the block would never run.
    int quads = 0;
    CGPathApplyWithBlock(q, [&](const CGPathElement& e) {
        if (e.type == kCGPathElementAddQuadCurveToPoint) {
            ++quads;
            // The first point is the control point and the second is the end of the curve.
            EXPECT_EQ(e.points[1], CGPointMake(10, 0));
        }
    });
    EXPECT_EQ(quads, 1);
    // At the midpoint a quad's control point weighs 1/2, so a control height of 10 peaks at 5.
    expectRectNear(CGPathGetPathBoundingBox(q), CGRectMake(0, 0, 10, 5));
}

} // namespace
