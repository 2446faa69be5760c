#pragma once
// Paths: subpaths of lines and Bézier curves, with the CoreGraphics
// construction calls. Arcs, ellipses and rounded corners are stored as cubic
// curves, as CoreGraphics stores them.
//
// Angles are measured from +x towards +y. `clockwise` in the arc calls
// means decreasing angle, i.e. clockwise in a y-up space; on a flipped
// (y-down, UIKit) surface the same arc appears counterclockwise.

#include "platform/coregraphics/CGGeometry.h"

#include <functional>
#include <memory>
#include <span>
#include <vector>

enum CGPathElementType : int32_t {
    kCGPathElementMoveToPoint = 0,
    kCGPathElementAddLineToPoint = 1,
    kCGPathElementAddQuadCurveToPoint = 2,
    kCGPathElementAddCurveToPoint = 3,
    kCGPathElementCloseSubpath = 4,
};

/// One element; `points` holds 1 (move, line), 2 (quad: control, end),
/// 3 (cubic: control 1, control 2, end) or 0 (close) meaningful points.
struct CGPathElement {
    CGPathElementType type;
    CGPoint points[3];
};

enum CGPathDrawingMode : int32_t {
    kCGPathFill = 0,
    kCGPathEOFill = 1,
    kCGPathStroke = 2,
    kCGPathFillStroke = 3,
    kCGPathEOFillStroke = 4,
};

enum CGLineCap : int32_t { kCGLineCapButt = 0, kCGLineCapRound = 1, kCGLineCapSquare = 2 };
enum CGLineJoin : int32_t { kCGLineJoinMiter = 0, kCGLineJoinRound = 1, kCGLineJoinBevel = 2 };

class CGPath {
public:
    const std::vector<CGPathElement>& elements() const { return m_elements; }
    bool isEmpty() const { return m_elements.empty(); }
    /// The end point of the last element, or the start of the subpath after a close.
    bool hasCurrentPoint() const { return !m_elements.empty(); }
    CGPoint currentPoint() const { return m_current; }

    // Construction; a transform, when given, is applied to every point.
    void moveTo(CGPoint p, const CGAffineTransform* m = nullptr);
    /// Starts a subpath at p when there is no current point.
    void lineTo(CGPoint p, const CGAffineTransform* m = nullptr);
    void quadTo(CGPoint control, CGPoint end, const CGAffineTransform* m = nullptr);
    void curveTo(CGPoint c1, CGPoint c2, CGPoint end, const CGAffineTransform* m = nullptr);
    void close();
    /// A line from the current point (if any) to the arc's start, then the arc.
    void addArc(CGPoint center, CGFloat radius, CGFloat startAngle, CGFloat endAngle, bool clockwise,
                const CGAffineTransform* m = nullptr);
    /// The arc tangent to the lines current→p1 and p1→p2, preceded by a line to its start.
    void addArcToPoint(CGPoint p1, CGPoint p2, CGFloat radius, const CGAffineTransform* m = nullptr);
    /// A closed subpath: min corner, then along x, then along y.
    void addRect(const CGRect& r, const CGAffineTransform* m = nullptr);
    /// A closed subpath of four curves; corner sizes are cut to half the rect.
    void addRoundedRect(const CGRect& r, CGFloat cornerWidth, CGFloat cornerHeight,
                        const CGAffineTransform* m = nullptr);
    void addEllipse(const CGRect& r, const CGAffineTransform* m = nullptr);
    void addPath(const CGPath& other, const CGAffineTransform* m = nullptr);

    /// Every element with its points, in order.
    void apply(const std::function<void(const CGPathElement&)>& fn) const;
    /// Smallest rect holding all points, control points included; CGRectNull when empty.
    CGRect boundingBox() const;
    /// Smallest rect holding the drawn curves (no control points); CGRectNull when empty.
    CGRect pathBoundingBox() const;
    /// Whether filling the path would paint p (subpaths are closed implicitly).
    bool contains(CGPoint p, bool evenOdd) const;
    /// The path as closed polygons of straight segments, one per subpath.
    std::vector<std::vector<CGPoint>> flatten(CGFloat tolerance = 0.1) const;

    friend bool operator==(const CGPath& a, const CGPath& b);

private:
    void push(CGPathElementType type, std::initializer_list<CGPoint> pts);
    void arcSegments(CGPoint c, CGFloat rx, CGFloat ry, CGFloat a0, CGFloat a1, const CGAffineTransform* m);

    std::vector<CGPathElement> m_elements;
    CGPoint m_current;
    CGPoint m_subpathStart;
};

using CGMutablePath = CGPath;
using CGPathRef = std::shared_ptr<const CGPath>;
using CGMutablePathRef = std::shared_ptr<CGPath>;

CGMutablePathRef CGPathCreateMutable();
CGMutablePathRef CGPathCreateMutableCopy(const CGPathRef& path);
CGPathRef CGPathCreateCopy(const CGPathRef& path);
CGPathRef CGPathCreateCopyByTransformingPath(const CGPathRef& path, const CGAffineTransform* m);
CGPathRef CGPathCreateWithRect(CGRect rect, const CGAffineTransform* m);
CGPathRef CGPathCreateWithEllipseInRect(CGRect rect, const CGAffineTransform* m);
CGPathRef CGPathCreateWithRoundedRect(CGRect rect, CGFloat cornerWidth, CGFloat cornerHeight,
                                      const CGAffineTransform* m);

void CGPathMoveToPoint(const CGMutablePathRef& path, const CGAffineTransform* m, CGFloat x, CGFloat y);
void CGPathAddLineToPoint(const CGMutablePathRef& path, const CGAffineTransform* m, CGFloat x, CGFloat y);
void CGPathAddQuadCurveToPoint(const CGMutablePathRef& path, const CGAffineTransform* m, CGFloat cpx, CGFloat cpy,
                               CGFloat x, CGFloat y);
void CGPathAddCurveToPoint(const CGMutablePathRef& path, const CGAffineTransform* m, CGFloat cp1x, CGFloat cp1y,
                           CGFloat cp2x, CGFloat cp2y, CGFloat x, CGFloat y);
void CGPathCloseSubpath(const CGMutablePathRef& path);
void CGPathAddRect(const CGMutablePathRef& path, const CGAffineTransform* m, CGRect rect);
void CGPathAddRects(const CGMutablePathRef& path, const CGAffineTransform* m, std::span<const CGRect> rects);
void CGPathAddLines(const CGMutablePathRef& path, const CGAffineTransform* m, std::span<const CGPoint> points);
void CGPathAddEllipseInRect(const CGMutablePathRef& path, const CGAffineTransform* m, CGRect rect);
void CGPathAddRoundedRect(const CGMutablePathRef& path, const CGAffineTransform* m, CGRect rect,
                          CGFloat cornerWidth, CGFloat cornerHeight);
void CGPathAddArc(const CGMutablePathRef& path, const CGAffineTransform* m, CGFloat x, CGFloat y, CGFloat radius,
                  CGFloat startAngle, CGFloat endAngle, bool clockwise);
/// An arc of `delta` radians from startAngle (positive delta: increasing angle).
void CGPathAddRelativeArc(const CGMutablePathRef& path, const CGAffineTransform* m, CGFloat x, CGFloat y,
                          CGFloat radius, CGFloat startAngle, CGFloat delta);
void CGPathAddArcToPoint(const CGMutablePathRef& path, const CGAffineTransform* m, CGFloat x1, CGFloat y1,
                         CGFloat x2, CGFloat y2, CGFloat radius);
void CGPathAddPath(const CGMutablePathRef& path, const CGAffineTransform* m, const CGPathRef& other);

/// True for a null or empty path.
bool CGPathIsEmpty(const CGPathRef& path);
/// True when the path is exactly one rectangle as CGPathAddRect makes it; *rect gets it.
bool CGPathIsRect(const CGPathRef& path, CGRect* rect);
CGPoint CGPathGetCurrentPoint(const CGPathRef& path);
CGRect CGPathGetBoundingBox(const CGPathRef& path);
CGRect CGPathGetPathBoundingBox(const CGPathRef& path);
/// m, when given, transforms the path before the test.
bool CGPathContainsPoint(const CGPathRef& path, const CGAffineTransform* m, CGPoint point, bool eoFill);
bool CGPathEqualToPath(const CGPathRef& a, const CGPathRef& b);
void CGPathApplyWithBlock(const CGPathRef& path, const std::function<void(const CGPathElement&)>& fn);
