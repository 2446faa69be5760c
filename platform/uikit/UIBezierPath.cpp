/*
 * Builds paths for common shapes, edits them, and draws them into the current graphics context.
 * The factories start from an empty path and add to its m_path, which the drawing methods later
 * hand to the context. Filling and stroking bracket their changes with a saved graphics state,
 * while clipping deliberately leaves its effect behind. Without a current context, drawing and
 * clipping do nothing.
 */
#include "platform/uikit/UIBezierPath.h"

#include "platform/uikit/UIGraphics.h"

#include <algorithm>
#include <cmath>

namespace {
CGPathRef Path_CGPath(UIBezierPath* self, SEL) { return self->CGPath(); }
CGRect Path_bounds(UIBezierPath* self, SEL) { return self->bounds(); }
bool Path_containsPoint(UIBezierPath* self, SEL, CGPoint p) { return self->containsPoint(p); }
} // namespace

OBJC_CLASS_IMPL(UIBezierPath, NSObject) {
    objc::class_addMethod(cls, SEL_("CGPath"), &Path_CGPath);
    objc::class_addMethod(cls, SEL_("bounds"), &Path_bounds);
    objc::class_addMethod(cls, SEL_("containsPoint:"), &Path_containsPoint);
}

Strong<UIBezierPath> UIBezierPath::bezierPathWithRect(const CGRect& rect) {
    auto p = bezierPath();
    p->m_path->addRect(rect);
    return p;
}

Strong<UIBezierPath> UIBezierPath::bezierPathWithOvalInRect(const CGRect& rect) {
    auto p = bezierPath();
    p->m_path->addEllipse(rect);
    return p;
}

Strong<UIBezierPath> UIBezierPath::bezierPathWithRoundedRect(const CGRect& rect, CGFloat cornerRadius) {
    return bezierPathWithRoundedRect(rect, UIRectCornerAllCorners, CGSizeMake(cornerRadius, cornerRadius));
}

Strong<UIBezierPath> UIBezierPath::bezierPathWithRoundedRect(const CGRect& r0, UIRectCorner corners, CGSize radii) {
    auto p = bezierPath();
    // A rect with negative width or height is turned into the equal one with positive sizes. The
    // clamps below need this, because std::clamp requires an upper bound that is not under 0.
    CGRect r = CGRectStandardize(r0);
    CGFloat rx = std::clamp(radii.width, 0.0, r.size.width / 2);
    CGFloat ry = std::clamp(radii.height, 0.0, r.size.height / 2);
    // The corners are circular arcs, so the smaller of the two limited radii serves for both axes.
    // A 100 by 20 rect with radii of 30 gives rx 30 and ry 10, hence 10.
    CGFloat rad = std::min(rx, ry);
    CGFloat x0 = CGRectGetMinX(r), y0 = CGRectGetMinY(r), x1 = CGRectGetMaxX(r), y1 = CGRectGetMaxY(r);
    // A corner that is not asked for gets radius 0: the edges then meet at the corner itself and
    // its arc is skipped.
    CGFloat tl = corners & UIRectCornerTopLeft ? rad : 0;
    CGFloat tr = corners & UIRectCornerTopRight ? rad : 0;
    CGFloat br = corners & UIRectCornerBottomRight ? rad : 0;
    CGFloat bl = corners & UIRectCornerBottomLeft ? rad : 0;
    ::CGPath& path = *p->m_path;
    // Starts just after the top left arc and runs along the top, right, bottom and left edges.
    // Each edge stops one radius short of a rounded corner, exactly where that corner's quarter
    // arc begins. The angles increase all the way round, which is why each arc passes false.
    path.moveTo({x0 + tl, y0});
    path.lineTo({x1 - tr, y0});
    if (tr > 0) path.addArc({x1 - tr, y0 + tr}, tr, -M_PI / 2, 0, false);
    path.lineTo({x1, y1 - br});
    if (br > 0) path.addArc({x1 - br, y1 - br}, br, 0, M_PI / 2, false);
    path.lineTo({x0 + bl, y1});
    if (bl > 0) path.addArc({x0 + bl, y1 - bl}, bl, M_PI / 2, M_PI, false);
    path.lineTo({x0, y0 + tl});
    if (tl > 0) path.addArc({x0 + tl, y0 + tl}, tl, M_PI, 1.5 * M_PI, false);
    path.close();
    return p;
}

Strong<UIBezierPath> UIBezierPath::bezierPathWithArcCenter(CGPoint center, CGFloat radius, CGFloat startAngle,
                                                           CGFloat endAngle, bool clockwise) {
    auto p = bezierPath();
    p->addArcWithCenter(center, radius, startAngle, endAngle, clockwise);
    return p;
}

Strong<UIBezierPath> UIBezierPath::bezierPathWithCGPath(const CGPathRef& path) {
    auto p = bezierPath();
    // A null path leaves the empty path from the constructor in place, so m_path stays usable.
    if (path) p->m_path = CGPathCreateMutableCopy(path);
    return p;
}

void UIBezierPath::addArcWithCenter(CGPoint center, CGFloat radius, CGFloat startAngle, CGFloat endAngle,
                                    bool clockwise) {
    // UIKit's clockwise (on a y-down screen) is CoreGraphics' increasing
    // angle, which CGPath calls counter-clockwise.
    m_path->addArc(center, radius, startAngle, endAngle, !clockwise);
}

void UIBezierPath::appendPath(const UIBezierPath* other) {
    if (other) m_path->addPath(*other->m_path);
}

void UIBezierPath::applyTransform(const CGAffineTransform& t) {
    // The transformed points go into a new path that then replaces m_path, so the source is not
    // changed while it is being read.
    auto copy = CGPathCreateMutable();
    copy->addPath(*m_path, &t);
    m_path = copy;
}

Strong<UIBezierPath> UIBezierPath::bezierPathByReversingPath() const {
    // Each subpath is walked backwards through its flattened outline.
    auto p = bezierPath();
    // Curves come back as the line segments of their flattened outline. Only the geometry is
    // carried over: line width, dash and fill rule of the result are the defaults.
    for (const auto& poly : m_path->flatten()) {
        if (poly.empty()) continue;
        p->m_path->moveTo(poly.back());
        // Starts at the second point from the end, since moveTo() has already used the last: A, B,
        // C becomes C, B, A.
        for (auto it = poly.rbegin() + 1; it != poly.rend(); ++it) p->m_path->lineTo(*it);
        p->m_path->close();
    }
    return p;
}

void UIBezierPath::applyStrokeState(const CGContextRef& ctx) const {
    // These settings stay in the context, so the caller must have saved its graphics state first.
    CGContextSetLineWidth(ctx, m_lineWidth);
    CGContextSetLineCap(ctx, m_lineCap);
    CGContextSetLineJoin(ctx, m_lineJoin);
    CGContextSetMiterLimit(ctx, m_miterLimit);
    CGContextSetLineDash(ctx, m_dashPhase, m_dash);
}

void UIBezierPath::fill() const { fillWithBlendMode(kCGBlendModeNormal, 1); }

void UIBezierPath::fillWithBlendMode(CGBlendMode mode, CGFloat alpha) const {
    CGContextRef ctx = UIGraphicsGetCurrentContext();
    if (!ctx) return;
    // Keeps the blend mode and alpha set here from reaching what is drawn afterwards.
    CGContextSaveGState(ctx);
    CGContextSetBlendMode(ctx, mode);
    CGContextSetAlpha(ctx, alpha);
    // Drops any path still pending in the context, which would otherwise be filled along with this
    // one.
    CGContextBeginPath(ctx);
    CGContextAddPath(ctx, m_path);
    if (m_evenOdd) CGContextEOFillPath(ctx);
    else CGContextFillPath(ctx);
    CGContextRestoreGState(ctx);
}

void UIBezierPath::stroke() const { strokeWithBlendMode(kCGBlendModeNormal, 1); }

void UIBezierPath::strokeWithBlendMode(CGBlendMode mode, CGFloat alpha) const {
    CGContextRef ctx = UIGraphicsGetCurrentContext();
    if (!ctx) return;
    CGContextSaveGState(ctx);
    CGContextSetBlendMode(ctx, mode);
    CGContextSetAlpha(ctx, alpha);
    // Must come after the save above, so that the restore also undoes the line settings.
    applyStrokeState(ctx);
    CGContextBeginPath(ctx);
    CGContextAddPath(ctx, m_path);
    CGContextStrokePath(ctx);
    CGContextRestoreGState(ctx);
}

void UIBezierPath::addClip() const {
    CGContextRef ctx = UIGraphicsGetCurrentContext();
    if (!ctx) return;
    // There is no save and restore here, because restoring would undo the clip. A caller that
    // wants the old clip back saves the state before calling.
    CGContextBeginPath(ctx);
    CGContextAddPath(ctx, m_path);
    if (m_evenOdd) CGContextEOClip(ctx);
    else CGContextClip(ctx);
}
