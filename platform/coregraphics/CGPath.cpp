/*
 * Builds paths as a list of move, line, curve and close elements and answers questions about them.
 * Drawing methods transform their points first and then record them through push, which also
 * tracks the current point and the start of the subpath; stored points are therefore already
 * transformed. Arcs, ellipses and rounded corners are turned into cubic curves by arcSegments, so
 * no arc element exists. For queries, the bounding boxes work on the elements directly, while
 * contains works on the polygons that flatten produces. The C-style calls at the end add null
 * handling and forward to the class.
 */
#include "platform/coregraphics/CGPath.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

constexpr CGFloat kTwoPi = 2 * std::numbers::pi;

// A null transform means the point is used as it is.
CGPoint tp(CGPoint p, const CGAffineTransform* m) { return m ? CGPointApplyAffineTransform(p, *m) : p; }

CGPoint lerp(CGPoint a, CGPoint b, CGFloat t) { return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t}; }

CGFloat dist(CGPoint a, CGPoint b) { return std::hypot(b.x - a.x, b.y - a.y); }

// Weighs the four points by the Bernstein polynomials, which add up to 1; at t = 0.5 the weights
// are 1/8, 3/8, 3/8 and 1/8. At t = 1 the result is exactly p3, so flattened curves meet the next
// segment.
CGPoint cubicAt(CGPoint p0, CGPoint p1, CGPoint p2, CGPoint p3, CGFloat t) {
    CGFloat u = 1 - t;
    CGFloat a = u * u * u, b = 3 * u * u * t, c = 3 * u * t * t, d = t * t * t;
    return {a * p0.x + b * p1.x + c * p2.x + d * p3.x, a * p0.y + b * p1.y + c * p2.y + d * p3.y};
}

/// Parameters in (0, 1) where one coordinate of a cubic has zero slope.
void cubicExtrema(CGFloat p0, CGFloat p1, CGFloat p2, CGFloat p3, std::vector<CGFloat>& out) {
    // Derivative / 3: a t² + b t + c.
    CGFloat a = -p0 + 3 * p1 - 3 * p2 + p3;
    CGFloat b = 2 * (p0 - 2 * p1 + p2);
    CGFloat c = p1 - p0;
    auto keep = [&](CGFloat t) {
        // The ends are left out because the box takes in a curve's end points separately.
        if (t > 0 && t < 1) out.push_back(t);
    };
    // With no t² term the slope is linear, and the quadratic formula would divide by almost zero.
    // Coordinates 0, 1, 1, 0 give a = 0, b = -2, c = 1 and so t = 0.5. If b vanishes too, the
    // slope is constant and there is no turning point.
    if (std::fabs(a) < 1e-12) {
        if (std::fabs(b) > 1e-12) keep(-c / b);
        return;
    }
    CGFloat disc = b * b - 4 * a * c;
    // No real root means the coordinate runs in one direction along the whole curve. A zero
    // discriminant yields the same t twice, which does no harm to a bounding box.
    if (disc < 0) return;
    CGFloat s = std::sqrt(disc);
    keep((-b + s) / (2 * a));
    keep((-b - s) / (2 * a));
}

} // namespace

// Appends one element and updates the current point. The points must already be transformed, and
// every type except close needs at least one point, because the last one becomes the current
// point.
void CGPath::push(CGPathElementType type, std::initializer_list<CGPoint> pts) {
    CGPathElement e{type, {}};
    size_t i = 0;
    for (CGPoint p : pts) e.points[i++] = p;
    m_elements.push_back(e);
    if (type == kCGPathElementCloseSubpath) {
        // Closing returns to where the subpath began, so a following segment without a move
        // continues from there.
        m_current = m_subpathStart;
        return;
    }
    m_current = e.points[i - 1];
    if (type == kCGPathElementMoveToPoint) m_subpathStart = m_current;
}

void CGPath::moveTo(CGPoint p, const CGAffineTransform* m) { push(kCGPathElementMoveToPoint, {tp(p, m)}); }

void CGPath::lineTo(CGPoint p, const CGAffineTransform* m) {
    // With nothing to draw from, the line becomes a move and no line element is recorded.
    if (!hasCurrentPoint()) return moveTo(p, m);
    push(kCGPathElementAddLineToPoint, {tp(p, m)});
}

void CGPath::quadTo(CGPoint control, CGPoint end, const CGAffineTransform* m) {
    // A curve without a current point starts at its own first control point.
    if (!hasCurrentPoint()) moveTo(control, m);
    push(kCGPathElementAddQuadCurveToPoint, {tp(control, m), tp(end, m)});
}

void CGPath::curveTo(CGPoint c1, CGPoint c2, CGPoint end, const CGAffineTransform* m) {
    if (!hasCurrentPoint()) moveTo(c1, m);
    push(kCGPathElementAddCurveToPoint, {tp(c1, m), tp(c2, m), tp(end, m)});
}

void CGPath::close() {
    // A second close in a row adds nothing.
    if (!hasCurrentPoint() || m_elements.back().type == kCGPathElementCloseSubpath) return;
    push(kCGPathElementCloseSubpath, {});
}

// Approximates an elliptical arc from a0 to a1 with cubic curves of at most a quarter turn each.
// It records curves only, so the caller must already have put the current point at the start of
// the arc. Transforming the control points is enough, since an affine map of a Bézier curve is the
// curve of the mapped points.
void CGPath::arcSegments(CGPoint c, CGFloat rx, CGFloat ry, CGFloat a0, CGFloat a1, const CGAffineTransform* m) {
    CGFloat delta = a1 - a0;
    // A full turn gives 4 pieces; the small subtraction keeps rounding noise from adding a fifth.
    // At least one piece is made even for a tiny sweep.
    int n = std::max(1, static_cast<int>(std::ceil(std::fabs(delta) / (std::numbers::pi / 2) - 1e-9)));
    CGFloat step = delta / n;
    // Handle length relative to the radius, about 0.5523 for a quarter turn. It takes the sign of
    // step, so the handles point the right way for sweeps in either direction.
    CGFloat k = 4.0 / 3.0 * std::tan(step / 4);
    CGFloat a = a0;
    for (int i = 0; i < n; ++i) {
        // The last piece ends at a1 itself, so rounding from repeated additions does not shift the
        // end point.
        CGFloat b = (i == n - 1) ? a1 : a + step;
        CGFloat ca = std::cos(a), sa = std::sin(a), cb = std::cos(b), sb = std::sin(b);
        // The first handle runs forward along the tangent at a, the second runs back along the
        // tangent at b.
        CGPoint p1{c.x + rx * (ca - k * sa), c.y + ry * (sa + k * ca)};
        CGPoint p2{c.x + rx * (cb + k * sb), c.y + ry * (sb - k * cb)};
        CGPoint p3{c.x + rx * cb, c.y + ry * sb};
        push(kCGPathElementAddCurveToPoint, {tp(p1, m), tp(p2, m), tp(p3, m)});
        a = b;
    }
}

void CGPath::addArc(CGPoint center, CGFloat radius, CGFloat startAngle, CGFloat endAngle, bool clockwise,
                    const CGAffineTransform* m) {
    CGFloat delta = endAngle - startAngle;
    // An end angle on the wrong side of the start goes the long way round, by
    // whole turns, so a clockwise sweep from 0 to 2π is empty while the
    // counterclockwise one is a full circle. No sweep exceeds one turn.
    if (clockwise) {
        if (delta > 0) {
            // Clockwise from 0 to π/2 has a delta of π/2, which becomes -3π/2, the long way round.
            delta = std::fmod(delta, kTwoPi);
            if (delta > 0) delta -= kTwoPi;
        }
        delta = std::max(delta, -kTwoPi);
    } else {
        if (delta < 0) {
            delta = std::fmod(delta, kTwoPi);
            if (delta < 0) delta += kTwoPi;
        }
        delta = std::min(delta, kTwoPi);
    }
    CGPoint start{center.x + radius * std::cos(startAngle), center.y + radius * std::sin(startAngle)};
    if (hasCurrentPoint()) lineTo(start, m);
    else moveTo(start, m);
    // The line or move to the start point has been recorded by now, so an empty arc still changes
    // the path.
    if (radius <= 0 || delta == 0) return;
    arcSegments(center, radius, radius, startAngle, startAngle + delta, m);
}

// Rounds the corner at p1: draws a line to the point where a circle of the given radius touches
// the line from the current point to p1, then an arc to where it touches the line from p1 to p2.
// From (0, 0) with p1 (10, 0), p2 (10, 10) and radius 2, the line ends at (8, 0) and the arc at
// (10, 2), around the centre (8, 2).
void CGPath::addArcToPoint(CGPoint p1, CGPoint p2, CGFloat radius, const CGAffineTransform* m) {
    if (!hasCurrentPoint()) {
        moveTo(p1, m);
        return;
    }
    CGPoint p0 = m_current;
    // m_current is stored transformed while p1, p2 and radius are not, so it is taken back to
    // their space. With a scale of 2, a stored (20, 0) becomes (10, 0).
    if (m) p0 = CGPointApplyAffineTransform(p0, CGAffineTransformInvert(*m));
    CGFloat l1 = dist(p1, p0), l2 = dist(p1, p2);
    // Without a radius or a direction for both sides there is no corner to round, so the path just
    // goes to p1.
    if (radius <= 0 || l1 < 1e-12 || l2 < 1e-12) return lineTo(p1, m);
    CGPoint v1{(p0.x - p1.x) / l1, (p0.y - p1.y) / l1};
    CGPoint v2{(p2.x - p1.x) / l2, (p2.y - p1.y) / l2};
    CGFloat cross = v1.x * v2.y - v1.y * v2.x;
    // Rounding can push the dot product slightly past 1, where acos would return NaN.
    CGFloat cosTheta = std::clamp(v1.x * v2.x + v1.y * v2.y, -1.0, 1.0);
    // On a straight line or a full reversal no circle touches both sides at separate points.
    if (std::fabs(cross) < 1e-12) return lineTo(p1, m);
    CGFloat theta = std::acos(cosTheta);
    // Distance from p1 to each tangent point; h below is the distance from p1 to the centre along
    // the bisector.
    CGFloat d = radius / std::tan(theta / 2);
    CGPoint t1{p1.x + v1.x * d, p1.y + v1.y * d};
    CGPoint t2{p1.x + v2.x * d, p1.y + v2.y * d};
    CGPoint bis{v1.x + v2.x, v1.y + v2.y};
    CGFloat bl = std::hypot(bis.x, bis.y);
    CGFloat h = radius / std::sin(theta / 2);
    CGPoint c{p1.x + bis.x / bl * h, p1.y + bis.y / bl * h};
    lineTo(t1, m);
    CGFloat a0 = std::atan2(t1.y - c.y, t1.x - c.x);
    CGFloat a1 = std::atan2(t2.y - c.y, t2.x - c.x);
    // The arc between the tangent points is shorter than half a turn, so delta is brought into -π
    // to π to pick the short way. Otherwise angles on either side of the ±π seam would sweep
    // around the far side.
    CGFloat delta = a1 - a0;
    while (delta > std::numbers::pi) delta -= kTwoPi;
    while (delta < -std::numbers::pi) delta += kTwoPi;
    arcSegments(c, radius, radius, a0, a0 + delta, m);
}

// Records a move, three lines and a close, the shape that CGPathIsRect recognises. Negative sizes
// are normalised first, and a null rect adds nothing.
void CGPath::addRect(const CGRect& r, const CGAffineTransform* m) {
    CGRect s = CGRectStandardize(r);
    if (CGRectIsNull(s)) return;
    CGFloat x0 = s.origin.x, y0 = s.origin.y, x1 = x0 + s.size.width, y1 = y0 + s.size.height;
    moveTo({x0, y0}, m);
    push(kCGPathElementAddLineToPoint, {tp({x1, y0}, m)});
    push(kCGPathElementAddLineToPoint, {tp({x1, y1}, m)});
    push(kCGPathElementAddLineToPoint, {tp({x0, y1}, m)});
    close();
}

void CGPath::addRoundedRect(const CGRect& r, CGFloat cw, CGFloat ch, const CGAffineTransform* m) {
    CGRect s = CGRectStandardize(r);
    if (CGRectIsNull(s)) return;
    // Each radius is limited to half its side, so 15 by 15 corners on a 100 by 20 rect become 15
    // by 10 and opposite corners cannot overlap.
    cw = std::clamp(cw, 0.0, s.size.width / 2);
    ch = std::clamp(ch, 0.0, s.size.height / 2);
    if (cw == 0 || ch == 0) return addRect(s, m);
    CGFloat x0 = s.origin.x, y0 = s.origin.y, x1 = x0 + s.size.width, y1 = y0 + s.size.height;
    constexpr CGFloat pi = std::numbers::pi;
    // Starts at the beginning of the first corner arc. Each lineTo ends where the next arc begins,
    // as arcSegments requires, and the last straight edge is drawn by close.
    moveTo({x1 - cw, y0}, m);
    arcSegments({x1 - cw, y0 + ch}, cw, ch, -pi / 2, 0, m);
    lineTo({x1, y1 - ch}, m);
    arcSegments({x1 - cw, y1 - ch}, cw, ch, 0, pi / 2, m);
    lineTo({x0 + cw, y1}, m);
    arcSegments({x0 + cw, y1 - ch}, cw, ch, pi / 2, pi, m);
    lineTo({x0, y0 + ch}, m);
    arcSegments({x0 + cw, y0 + ch}, cw, ch, pi, 3 * pi / 2, m);
    close();
}

void CGPath::addEllipse(const CGRect& r, const CGAffineTransform* m) {
    CGRect s = CGRectStandardize(r);
    if (CGRectIsNull(s)) return;
    CGFloat rx = s.size.width / 2, ry = s.size.height / 2;
    CGPoint c{s.origin.x + rx, s.origin.y + ry};
    // Angle 0 lies at the right end of the ellipse, so the move must go there before the four
    // quarter curves.
    moveTo({c.x + rx, c.y}, m);
    arcSegments(c, rx, ry, 0, kTwoPi, m);
    close();
}

// Copies element by element. Going through push keeps the current point and subpath start up to
// date, so drawing can continue after the added path.
void CGPath::addPath(const CGPath& other, const CGAffineTransform* m) {
    for (const CGPathElement& e : other.m_elements) {
        switch (e.type) {
        case kCGPathElementMoveToPoint: moveTo(e.points[0], m); break;
        case kCGPathElementAddLineToPoint: push(e.type, {tp(e.points[0], m)}); break;
        case kCGPathElementAddQuadCurveToPoint: push(e.type, {tp(e.points[0], m), tp(e.points[1], m)}); break;
        case kCGPathElementAddCurveToPoint:
            push(e.type, {tp(e.points[0], m), tp(e.points[1], m), tp(e.points[2], m)});
            break;
        case kCGPathElementCloseSubpath: push(e.type, {}); break;
        }
    }
}

void CGPath::apply(const std::function<void(const CGPathElement&)>& fn) const {
    for (const CGPathElement& e : m_elements) fn(e);
}

// Box around all stored points, control points included, so it can be larger than the drawn curve.
// An empty path gives CGRectNull, because the union with a null rect is the other rect.
CGRect CGPath::boundingBox() const {
    CGRect box = CGRectNull;
    auto add = [&](CGPoint p) { box = CGRectUnion(box, CGRectMake(p.x, p.y, 0, 0)); };
    for (const CGPathElement& e : m_elements) {
        int n = e.type == kCGPathElementCloseSubpath ? 0
                : e.type == kCGPathElementAddCurveToPoint ? 3
                : e.type == kCGPathElementAddQuadCurveToPoint ? 2
                                                              : 1;
        for (int i = 0; i < n; ++i) add(e.points[i]);
    }
    return box;
}

// Tight box: curves contribute their end points and their turning points instead of their control
// points. A curve from (0, 0) to (4, 0) with controls (0, 4) and (4, 4) reaches y = 3 here but 4
// in boundingBox.
CGRect CGPath::pathBoundingBox() const {
    CGRect box = CGRectNull;
    auto add = [&](CGPoint p) { box = CGRectUnion(box, CGRectMake(p.x, p.y, 0, 0)); };
    CGPoint cur{}, start{};
    for (const CGPathElement& e : m_elements) {
        switch (e.type) {
        case kCGPathElementMoveToPoint:
            cur = start = e.points[0];
            add(cur);
            break;
        case kCGPathElementAddLineToPoint:
            cur = e.points[0];
            add(cur);
            break;
        case kCGPathElementAddQuadCurveToPoint:
        case kCGPathElementAddCurveToPoint: {
            CGPoint p0 = cur, p1, p2, p3;
            if (e.type == kCGPathElementAddQuadCurveToPoint) {
                // A quadratic equals the cubic whose handles lie two thirds of the way from each
                // end to its control point, so one extrema routine serves both kinds.
                p1 = lerp(p0, e.points[0], 2.0 / 3.0);
                p2 = lerp(e.points[1], e.points[0], 2.0 / 3.0);
                p3 = e.points[1];
            } else {
                p1 = e.points[0];
                p2 = e.points[1];
                p3 = e.points[2];
            }
            // Turning points in x and in y share one list; each t is evaluated to a full point,
            // which lies on the curve and cannot enlarge the box wrongly.
            std::vector<CGFloat> ts;
            cubicExtrema(p0.x, p1.x, p2.x, p3.x, ts);
            cubicExtrema(p0.y, p1.y, p2.y, p3.y, ts);
            for (CGFloat t : ts) add(cubicAt(p0, p1, p2, p3, t));
            add(p3);
            cur = p3;
            break;
        }
        case kCGPathElementCloseSubpath: cur = start; break;
        }
    }
    return box;
}

// Turns each subpath into a polygon with curves replaced by chords. The closing edge is not
// stored, and nothing tells an open subpath from a closed one.
std::vector<std::vector<CGPoint>> CGPath::flatten(CGFloat tolerance) const {
    std::vector<std::vector<CGPoint>> polys;
    CGPoint cur{}, start{};
    auto current = [&]() -> std::vector<CGPoint>& {
        if (polys.empty()) polys.push_back({cur});
        return polys.back();
    };
    auto cubic = [&](CGPoint p0, CGPoint p1, CGPoint p2, CGPoint p3) {
        CGFloat len = dist(p0, p1) + dist(p1, p2) + dist(p2, p3);
        // The chord count follows the length of the control polygon: at tolerance 0.25 a length of
        // 50 gives 50 / 2.5 = 20 chords. The 1e-3 floor prevents division by zero when tolerance
        // is 0.
        int n = std::clamp(static_cast<int>(std::ceil(len / std::max(tolerance * 10, 1e-3))), 2, 256);
        // Starts at 1 because p0 is already the polygon's last point.
        for (int i = 1; i <= n; ++i) current().push_back(cubicAt(p0, p1, p2, p3, CGFloat(i) / n));
    };
    for (const CGPathElement& e : m_elements) {
        switch (e.type) {
        case kCGPathElementMoveToPoint:
            cur = start = e.points[0];
            polys.push_back({cur});
            break;
        case kCGPathElementAddLineToPoint:
            cur = e.points[0];
            current().push_back(cur);
            break;
        case kCGPathElementAddQuadCurveToPoint:
            cubic(cur, lerp(cur, e.points[0], 2.0 / 3.0), lerp(e.points[1], e.points[0], 2.0 / 3.0), e.points[1]);
            cur = e.points[1];
            break;
        case kCGPathElementAddCurveToPoint:
            cubic(cur, e.points[0], e.points[1], e.points[2]);
            cur = e.points[2];
            break;
        case kCGPathElementCloseSubpath:
            // A later segment without a move starts a new subpath at the closed one's start.
            cur = start;
            polys.push_back({cur});
            break;
        }
    }
    // Fewer than three points enclose no area. This drops stray moves and the one-point polygons
    // opened after a close, but also single lines, so the result suits filling and not stroking.
    std::erase_if(polys, [](const std::vector<CGPoint>& p) { return p.size() < 3; });
    return polys;
}

// Counts signed crossings of a ray from p towards larger x. Every polygon is treated as closed
// through the wrapped index. For a rect from (0, 0) to (10, 10) and p (5, 5), only the edge at x =
// 10 counts, so winding is 1.
bool CGPath::contains(CGPoint p, bool evenOdd) const {
    int winding = 0;
    for (const std::vector<CGPoint>& poly : flatten()) {
        size_t n = poly.size();
        for (size_t i = 0; i < n; ++i) {
            CGPoint a = poly[i], b = poly[(i + 1) % n];
            // An edge includes its lower y and excludes its upper one, so a vertex shared by two
            // edges is not counted twice and horizontal edges are skipped. The cross product then
            // tests that the edge lies on the ray's side of p.
            if (a.y <= p.y) {
                if (b.y > p.y && (b.x - a.x) * (p.y - a.y) - (p.x - a.x) * (b.y - a.y) > 0) ++winding;
            } else if (b.y <= p.y && (b.x - a.x) * (p.y - a.y) - (p.x - a.x) * (b.y - a.y) < 0) {
                --winding;
            }
        }
    }
    // Each crossing changes winding by one up or down, so its parity matches that of the crossing
    // count.
    return evenOdd ? (winding % 2) != 0 : winding != 0;
}

// Compares the recorded elements, not the shape: the same rectangle begun at another corner is
// unequal.
bool operator==(const CGPath& a, const CGPath& b) {
    if (a.m_elements.size() != b.m_elements.size()) return false;
    for (size_t i = 0; i < a.m_elements.size(); ++i) {
        const CGPathElement &x = a.m_elements[i], &y = b.m_elements[i];
        if (x.type != y.type) return false;
        // Only the points that the element type uses are compared.
        int n = x.type == kCGPathElementCloseSubpath ? 0
                : x.type == kCGPathElementAddCurveToPoint ? 3
                : x.type == kCGPathElementAddQuadCurveToPoint ? 2
                                                              : 1;
        for (int k = 0; k < n; ++k)
            if (!(x.points[k] == y.points[k])) return false;
    }
    return true;
}

// ---------------------------------------------------------------------------
// C-style calls.

CGMutablePathRef CGPathCreateMutable() { return std::make_shared<CGPath>(); }

// A null path gives a new empty one, whereas CGPathCreateCopy returns null.
CGMutablePathRef CGPathCreateMutableCopy(const CGPathRef& path) {
    return path ? std::make_shared<CGPath>(*path) : CGPathCreateMutable();
}

CGPathRef CGPathCreateCopy(const CGPathRef& path) { return path ? std::make_shared<const CGPath>(*path) : nullptr; }

CGPathRef CGPathCreateCopyByTransformingPath(const CGPathRef& path, const CGAffineTransform* m) {
    if (!path) return nullptr;
    auto p = std::make_shared<CGPath>();
    p->addPath(*path, m);
    return p;
}

CGPathRef CGPathCreateWithRect(CGRect rect, const CGAffineTransform* m) {
    auto p = std::make_shared<CGPath>();
    p->addRect(rect, m);
    return p;
}

CGPathRef CGPathCreateWithEllipseInRect(CGRect rect, const CGAffineTransform* m) {
    auto p = std::make_shared<CGPath>();
    p->addEllipse(rect, m);
    return p;
}

CGPathRef CGPathCreateWithRoundedRect(CGRect rect, CGFloat cw, CGFloat ch, const CGAffineTransform* m) {
    auto p = std::make_shared<CGPath>();
    p->addRoundedRect(rect, cw, ch, m);
    return p;
}

void CGPathMoveToPoint(const CGMutablePathRef& path, const CGAffineTransform* m, CGFloat x, CGFloat y) {
    if (path) path->moveTo({x, y}, m);
}

void CGPathAddLineToPoint(const CGMutablePathRef& path, const CGAffineTransform* m, CGFloat x, CGFloat y) {
    if (path) path->lineTo({x, y}, m);
}

void CGPathAddQuadCurveToPoint(const CGMutablePathRef& path, const CGAffineTransform* m, CGFloat cpx, CGFloat cpy,
                               CGFloat x, CGFloat y) {
    if (path) path->quadTo({cpx, cpy}, {x, y}, m);
}

void CGPathAddCurveToPoint(const CGMutablePathRef& path, const CGAffineTransform* m, CGFloat cp1x, CGFloat cp1y,
                           CGFloat cp2x, CGFloat cp2y, CGFloat x, CGFloat y) {
    if (path) path->curveTo({cp1x, cp1y}, {cp2x, cp2y}, {x, y}, m);
}

void CGPathCloseSubpath(const CGMutablePathRef& path) {
    if (path) path->close();
}

void CGPathAddRect(const CGMutablePathRef& path, const CGAffineTransform* m, CGRect rect) {
    if (path) path->addRect(rect, m);
}

void CGPathAddRects(const CGMutablePathRef& path, const CGAffineTransform* m, std::span<const CGRect> rects) {
    for (const CGRect& r : rects) CGPathAddRect(path, m, r);
}

void CGPathAddLines(const CGMutablePathRef& path, const CGAffineTransform* m, std::span<const CGPoint> points) {
    if (!path || points.empty()) return;
    // Always opens a new subpath, and leaves it open after the last point.
    path->moveTo(points[0], m);
    for (size_t i = 1; i < points.size(); ++i) path->lineTo(points[i], m);
}

void CGPathAddEllipseInRect(const CGMutablePathRef& path, const CGAffineTransform* m, CGRect rect) {
    if (path) path->addEllipse(rect, m);
}

void CGPathAddRoundedRect(const CGMutablePathRef& path, const CGAffineTransform* m, CGRect rect, CGFloat cw,
                          CGFloat ch) {
    if (path) path->addRoundedRect(rect, cw, ch, m);
}

void CGPathAddArc(const CGMutablePathRef& path, const CGAffineTransform* m, CGFloat x, CGFloat y, CGFloat radius,
                  CGFloat startAngle, CGFloat endAngle, bool clockwise) {
    if (path) path->addArc({x, y}, radius, startAngle, endAngle, clockwise, m);
}

void CGPathAddRelativeArc(const CGMutablePathRef& path, const CGAffineTransform* m, CGFloat x, CGFloat y,
                          CGFloat radius, CGFloat startAngle, CGFloat delta) {
    if (!path) return;
    if (std::fabs(delta) >= kTwoPi) delta = delta > 0 ? kTwoPi : -kTwoPi;
    // The sign of delta picks the direction, so addArc never sends the sweep the long way round:
    // -π/2 stays a clockwise quarter turn.
    path->addArc({x, y}, radius, startAngle, startAngle + delta, delta < 0, m);
}

void CGPathAddArcToPoint(const CGMutablePathRef& path, const CGAffineTransform* m, CGFloat x1, CGFloat y1,
                         CGFloat x2, CGFloat y2, CGFloat radius) {
    if (path) path->addArcToPoint({x1, y1}, {x2, y2}, radius, m);
}

void CGPathAddPath(const CGMutablePathRef& path, const CGAffineTransform* m, const CGPathRef& other) {
    if (path && other) path->addPath(*other, m);
}

bool CGPathIsEmpty(const CGPathRef& path) { return !path || path->isEmpty(); }

// Accepts only a move, three lines and a close, so a rectangle with an explicit line back to its
// start is not recognised. On failure rect is left untouched.
bool CGPathIsRect(const CGPathRef& path, CGRect* rect) {
    if (!path) return false;
    const auto& e = path->elements();
    if (e.size() != 5 || e[0].type != kCGPathElementMoveToPoint || e[4].type != kCGPathElementCloseSubpath) return false;
    for (int i = 1; i < 4; ++i)
        if (e[i].type != kCGPathElementAddLineToPoint) return false;
    CGPoint p[4] = {e[0].points[0], e[1].points[0], e[2].points[0], e[3].points[0]};
    // The first side may run along x or along y. Coordinates must match exactly, so a rotation has
    // to leave the sides parallel to the axes.
    bool xFirst = p[0].y == p[1].y && p[1].x == p[2].x && p[2].y == p[3].y && p[3].x == p[0].x;
    bool yFirst = p[0].x == p[1].x && p[1].y == p[2].y && p[2].x == p[3].x && p[3].y == p[0].y;
    if (!xFirst && !yFirst) return false;
    // Corners 0 and 2 are opposite; their difference can be negative, which CGRectStandardize
    // corrects.
    if (rect) *rect = CGRectStandardize(CGRectMake(p[0].x, p[0].y, p[2].x - p[0].x, p[2].y - p[0].y));
    return true;
}

CGPoint CGPathGetCurrentPoint(const CGPathRef& path) { return path ? path->currentPoint() : CGPointZero; }

CGRect CGPathGetBoundingBox(const CGPathRef& path) { return path ? path->boundingBox() : CGRectNull; }

CGRect CGPathGetPathBoundingBox(const CGPathRef& path) { return path ? path->pathBoundingBox() : CGRectNull; }

// The transform is applied to the path and not to the point, so the point is given in the
// transformed space. With a transform, each call builds a temporary path.
bool CGPathContainsPoint(const CGPathRef& path, const CGAffineTransform* m, CGPoint point, bool eoFill) {
    if (!path) return false;
    if (!m) return path->contains(point, eoFill);
    CGPath moved;
    moved.addPath(*path, m);
    return moved.contains(point, eoFill);
}

bool CGPathEqualToPath(const CGPathRef& a, const CGPathRef& b) {
    // Two null paths are equal; a null path and an empty one are not.
    if (!a || !b) return !a && !b;
    return *a == *b;
}

void CGPathApplyWithBlock(const CGPathRef& path, const std::function<void(const CGPathElement&)>& fn) {
    if (path) path->apply(fn);
}
