/*
 * Holds the path, colours and stroke settings of a shape layer as plain values. The setters only
 * store what they are given, without clamping or validation. Key-path access for animations goes
 * through the two protected overrides, and copyStateTo duplicates the fields into another shape
 * layer.
 */
#pragma once
// A layer that fills and strokes a path given in its bounds space. The
// path draws above the background and contents, below the sublayers.

#include "platform/quartzcore/CALayer.h"

// Names for the fill rule, line cap and line join. The properties are strings, so these are
// compared by content, not by pointer.
inline const char* const kCAFillRuleNonZero = "non-zero";
inline const char* const kCAFillRuleEvenOdd = "even-odd";
inline const char* const kCALineCapButt = "butt";
inline const char* const kCALineCapRound = "round";
inline const char* const kCALineCapSquare = "square";
inline const char* const kCALineJoinMiter = "miter";
inline const char* const kCALineJoinRound = "round";
inline const char* const kCALineJoinBevel = "bevel";

// A field added here must also be added to copyStateTo, or copies of the layer will keep that
// field's previous value.
class CAShapeLayer : public CALayer {
    OBJC_CLASS(CAShapeLayer)
public:
    CAShapeLayer() = default;
    // The caller receives a strong reference to a new layer with the default values below.
    static Strong<CAShapeLayer> layer() { return objc::make<CAShapeLayer>(); }

    CGPathRef path() const { return m_path; }
    void setPath(const CGPathRef& path) { m_path = path; }
    /// Opaque black until set; null fills nothing.
    CGColorRef fillColor() const { return m_fillColor; }
    void setFillColor(const CGColorRef& c) { m_fillColor = c; }
    /// Null (no stroke) until set.
    CGColorRef strokeColor() const { return m_strokeColor; }
    void setStrokeColor(const CGColorRef& c) { m_strokeColor = c; }
    CGFloat lineWidth() const { return m_lineWidth; }
    void setLineWidth(CGFloat w) { m_lineWidth = w; }
    /// Empty: solid.
    const std::vector<CGFloat>& lineDashPattern() const { return m_lineDashPattern; }
    // Takes the lengths by value and moves them in, so a caller passing a temporary avoids a copy.
    void setLineDashPattern(std::vector<CGFloat> pattern) { m_lineDashPattern = std::move(pattern); }
    /// NSNumbers.
    void setLineDashPattern(const NSArray* pattern);
    CGFloat lineDashPhase() const { return m_lineDashPhase; }
    void setLineDashPhase(CGFloat phase) { m_lineDashPhase = phase; }
    const std::string& lineCap() const { return m_lineCap; }
    // Any text is accepted and stored as it is, not just the constants above; the same holds for
    // the join and the fill rule.
    void setLineCap(NSStringArg cap) { m_lineCap = cap.str(); }
    const std::string& lineJoin() const { return m_lineJoin; }
    void setLineJoin(NSStringArg join) { m_lineJoin = join.str(); }
    CGFloat miterLimit() const { return m_miterLimit; }
    void setMiterLimit(CGFloat m) { m_miterLimit = m; }
    const std::string& fillRule() const { return m_fillRule; }
    void setFillRule(NSStringArg rule) { m_fillRule = rule.str(); }
    /// The stroked part of the path, as fractions of its length.
    CGFloat strokeStart() const { return m_strokeStart; }
    // Stored without a range check or a comparison with strokeEnd. On a path 200 long, a start of
    // 0.25 and an end of 0.75 select the part from 50 to 150.
    void setStrokeStart(CGFloat s) { m_strokeStart = s; }
    CGFloat strokeEnd() const { return m_strokeEnd; }
    void setStrokeEnd(CGFloat e) { m_strokeEnd = e; }

    void copyStateTo(CALayer* other) const override;

protected:
    // Returns false when the value has the wrong type for a key path handled here; the property
    // then keeps its old value.
    bool setAnimatableValue(const std::string& keyPath, NSObject* value) override;
    Strong<NSObject> animatableValue(const std::string& keyPath) const override;

private:
    CGPathRef m_path;
    // Fill has a colour from the start while stroke has none, so a new layer with just a path set
    // is filled but not outlined.
    CGColorRef m_fillColor = CGColorCreateGenericRGB(0, 0, 0, 1);
    CGColorRef m_strokeColor;
    CGFloat m_lineWidth = 1;
    std::vector<CGFloat> m_lineDashPattern;
    CGFloat m_lineDashPhase = 0;
    std::string m_lineCap = kCALineCapButt;
    std::string m_lineJoin = kCALineJoinMiter;
    CGFloat m_miterLimit = 10;
    std::string m_fillRule = kCAFillRuleNonZero;
    // Together with m_strokeEnd this covers the whole path by default.
    CGFloat m_strokeStart = 0;
    CGFloat m_strokeEnd = 1;
};
