#pragma once
// Bézier paths in UIKit's coordinates (y down). Angles run from +x towards
// +y, and `clockwise` means clockwise on the screen (increasing angle), as
// UIKit defines it. fill, stroke and addClip act on the current graphics
// context (UIGraphics.h); the context's colours are used.

#include "platform/coregraphics/CGContext.h"
#include "platform/coregraphics/CGPath.h"
#include "platform/uikit/UIGeometry.h"

#include <vector>

class UIBezierPath : public NSObject {
    OBJC_CLASS(UIBezierPath)
public:
    UIBezierPath() : m_path(CGPathCreateMutable()) {}

    static Strong<UIBezierPath> bezierPath() { return objc::make<UIBezierPath>(); }
    static Strong<UIBezierPath> bezierPathWithRect(const CGRect& rect);
    static Strong<UIBezierPath> bezierPathWithOvalInRect(const CGRect& rect);
    /// The radius is limited to half the shorter side.
    static Strong<UIBezierPath> bezierPathWithRoundedRect(const CGRect& rect, CGFloat cornerRadius);
    /// Only the given corners are rounded, each with the radii (limited to half the sides).
    static Strong<UIBezierPath> bezierPathWithRoundedRect(const CGRect& rect, UIRectCorner corners, CGSize radii);
    static Strong<UIBezierPath> bezierPathWithArcCenter(CGPoint center, CGFloat radius, CGFloat startAngle,
                                                        CGFloat endAngle, bool clockwise);
    static Strong<UIBezierPath> bezierPathWithCGPath(const CGPathRef& path);

    void moveToPoint(CGPoint p) { m_path->moveTo(p); }
    void addLineToPoint(CGPoint p) { m_path->lineTo(p); }
    void addCurveToPoint(CGPoint end, CGPoint c1, CGPoint c2) { m_path->curveTo(c1, c2, end); }
    void addQuadCurveToPoint(CGPoint end, CGPoint control) { m_path->quadTo(control, end); }
    void addArcWithCenter(CGPoint center, CGFloat radius, CGFloat startAngle, CGFloat endAngle, bool clockwise);
    void closePath() { m_path->close(); }
    void appendPath(const UIBezierPath* other);
    void applyTransform(const CGAffineTransform& t);
    void removeAllPoints() { m_path = CGPathCreateMutable(); }
    Strong<UIBezierPath> bezierPathByReversingPath() const;

    /// A snapshot of the path.
    CGPathRef CGPath() const { return CGPathCreateCopy(m_path); }
    void setCGPath(const CGPathRef& path) { m_path = CGPathCreateMutableCopy(path); }
    /// The control-point box (CGPathGetBoundingBox); CGRectNull when empty.
    CGRect bounds() const { return m_path->boundingBox(); }
    CGPoint currentPoint() const { return m_path->currentPoint(); }
    bool isEmpty() const { return m_path->isEmpty(); }
    bool containsPoint(CGPoint p) const { return m_path->contains(p, m_evenOdd); }

    bool usesEvenOddFillRule() const { return m_evenOdd; }
    void setUsesEvenOddFillRule(bool e) { m_evenOdd = e; }
    /// 1 until set.
    CGFloat lineWidth() const { return m_lineWidth; }
    void setLineWidth(CGFloat w) { m_lineWidth = w; }
    CGLineCap lineCapStyle() const { return m_lineCap; }
    void setLineCapStyle(CGLineCap c) { m_lineCap = c; }
    CGLineJoin lineJoinStyle() const { return m_lineJoin; }
    void setLineJoinStyle(CGLineJoin j) { m_lineJoin = j; }
    CGFloat miterLimit() const { return m_miterLimit; }
    void setMiterLimit(CGFloat m) { m_miterLimit = m; }
    void setLineDash(const std::vector<CGFloat>& pattern, CGFloat phase) { m_dash = pattern; m_dashPhase = phase; }

    void fill() const;
    void fillWithBlendMode(CGBlendMode mode, CGFloat alpha) const;
    void stroke() const;
    void strokeWithBlendMode(CGBlendMode mode, CGFloat alpha) const;
    /// Intersects the current context's clip with the path.
    void addClip() const;

    /// The mutable path itself.
    const CGMutablePathRef& mutablePath() const { return m_path; }

private:
    void applyStrokeState(const CGContextRef& ctx) const;
    CGMutablePathRef m_path;
    bool m_evenOdd = false;
    CGFloat m_lineWidth = 1;
    CGLineCap m_lineCap = kCGLineCapButt;
    CGLineJoin m_lineJoin = kCGLineJoinMiter;
    CGFloat m_miterLimit = 10;
    std::vector<CGFloat> m_dash;
    CGFloat m_dashPhase = 0;
};
