/*
 * Holds the text, font, colour and layout settings of a text layer. The setters only store their
 * argument. Animations reach some of the properties through the protected key-path overrides, and
 * copyStateTo duplicates the fields into another text layer.
 */
#pragma once
// A layer that draws one string with Pango, in its bounds, from the top.

#include "platform/quartzcore/CALayer.h"

// Alignment and truncation modes are kept as strings, so compare them by content rather than by
// pointer.
inline const char* const kCAAlignmentNatural = "natural";
inline const char* const kCAAlignmentLeft = "left";
inline const char* const kCAAlignmentRight = "right";
inline const char* const kCAAlignmentCenter = "center";
inline const char* const kCAAlignmentJustified = "justified";
inline const char* const kCATruncationNone = "none";
inline const char* const kCATruncationStart = "start";
inline const char* const kCATruncationEnd = "end";
inline const char* const kCATruncationMiddle = "middle";

// A new field must be added to copyStateTo as well, or copies of the layer will not receive it.
class CATextLayer : public CALayer {
    OBJC_CLASS(CATextLayer)
public:
    CATextLayer() = default;
    static Strong<CATextLayer> layer() { return objc::make<CATextLayer>(); }

    const std::string& string() const { return m_string; }
    // Copies the characters into a std::string, so later changes to the argument's source do not
    // reach the layer.
    void setString(NSStringArg s) { m_string = s.str(); }
    /// A font family name; empty: the system sans-serif.
    const std::string& fontName() const { return m_fontName; }
    void setFontName(NSStringArg name) { m_fontName = name.str(); }
    /// 36 until set, as in Core Animation.
    CGFloat fontSize() const { return m_fontSize; }
    void setFontSize(CGFloat s) { m_fontSize = s; }
    /// Opaque white until set.
    CGColorRef foregroundColor() const { return m_foregroundColor; }
    void setForegroundColor(const CGColorRef& c) { m_foregroundColor = c; }
    const std::string& alignmentMode() const { return m_alignmentMode; }
    // Accepts any text without checking it against the alignment constants; setTruncationMode does
    // the same.
    void setAlignmentMode(NSStringArg mode) { m_alignmentMode = mode.str(); }
    bool isWrapped() const { return m_wrapped; }
    void setWrapped(bool w) { m_wrapped = w; }
    const std::string& truncationMode() const { return m_truncationMode; }
    void setTruncationMode(NSStringArg mode) { m_truncationMode = mode.str(); }

    void copyStateTo(CALayer* other) const override;

protected:
    // Returns false, with the property unchanged, when the value's type does not fit a key path
    // handled here.
    bool setAnimatableValue(const std::string& keyPath, NSObject* value) override;
    Strong<NSObject> animatableValue(const std::string& keyPath) const override;

private:
    std::string m_string;
    std::string m_fontName;
    CGFloat m_fontSize = 36;
    CGColorRef m_foregroundColor = CGColorCreateGenericRGB(1, 1, 1, 1);
    std::string m_alignmentMode = kCAAlignmentNatural;
    // By default the text is neither wrapped nor truncated.
    bool m_wrapped = false;
    std::string m_truncationMode = kCATruncationNone;
};
