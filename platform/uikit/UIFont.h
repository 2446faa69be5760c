#pragma once
// Fonts with deterministic metrics.
//
// Text measurement must not depend on the fonts installed on the machine, so
// every font here carries fixed metrics: vertical ones per family, and a
// per-character advance table. Widths are fractions of the point size:
//
//   class                                             advance (em)
//   space U+0020, no-break space                      0.27
//   narrow: i j l I . , : ; ' ! |                     0.28
//   semi-narrow: f t r J ( ) [ ] { } - " ` / \        0.38
//   wide: m w M W @ %                                 0.88
//   other upper-case A–Z                              0.68
//   other lower-case a–z                              0.55
//   digits 0–9                                        0.60
//   other ASCII symbols, Latin and other scripts      0.55 / 0.60
//   CJK (U+2E80–U+A4CF, U+AC00–U+D7AF, U+F900–U+FAFF,
//        U+FE30–U+FE4F, U+FF00–U+FFEF), emoji and
//        symbols (U+2600–U+27BF, U+1F000 and above)   1.00
//   combining marks, variation selectors, ZWJ         0
//
// Weight: Latin advances (not CJK, emoji or the space) are multiplied by
// 1 + 0.1 × weight, with the UIFontWeight values below (bold ×1.04, heavy
// ×1.056, ultra-light ×0.92). Monospaced fonts give every non-CJK character
// 0.60 at every weight; monospaced-digit fonts give the digits 0.60 at every
// weight and the rest as the system font.
//
// Vertical metrics (× point size):
//   family                 ascender   descender   lineHeight
//   system (SF), mono      0.95       −0.24       1.19
//   PingFang SC            1.06       −0.34       1.40
//   Helvetica (Neue), Arial 0.77      −0.23       1.15
//   Menlo, Courier         0.76       −0.24       1.16
//   Avenir Next            1.00       −0.36       1.37
// lineHeight is exactly the factor times the point size (17 pt system:
// 20.23), and ascender − descender equals it.
//
// The renderer draws with Pango using installed fonts (DejaVu Sans for Latin,
// WenQuanYi Micro Hei for CJK) at the same point size; drawn glyphs may
// differ slightly from the measured advances.

#include "platform/objc/Runtime.h"

#include <string>
#include <vector>

class NSString;

using UIFontWeight = CGFloat;
inline constexpr UIFontWeight UIFontWeightUltraLight = -0.8;
inline constexpr UIFontWeight UIFontWeightThin = -0.6;
inline constexpr UIFontWeight UIFontWeightLight = -0.4;
inline constexpr UIFontWeight UIFontWeightRegular = 0.0;
inline constexpr UIFontWeight UIFontWeightMedium = 0.23;
inline constexpr UIFontWeight UIFontWeightSemibold = 0.3;
inline constexpr UIFontWeight UIFontWeightBold = 0.4;
inline constexpr UIFontWeight UIFontWeightHeavy = 0.56;
inline constexpr UIFontWeight UIFontWeightBlack = 0.62;

class UIFont : public NSObject {
    OBJC_CLASS(UIFont)
public:
    enum class Family { System, Monospaced, MonospacedDigit, PingFang, Helvetica, Menlo, AvenirNext };

    UIFont() = default;

    static Strong<UIFont> systemFontOfSize(CGFloat size) { return systemFontOfSize(size, UIFontWeightRegular); }
    static Strong<UIFont> systemFontOfSize(CGFloat size, UIFontWeight weight);
    static Strong<UIFont> boldSystemFontOfSize(CGFloat size) { return systemFontOfSize(size, UIFontWeightBold); }
    static Strong<UIFont> italicSystemFontOfSize(CGFloat size);
    static Strong<UIFont> monospacedSystemFontOfSize(CGFloat size, UIFontWeight weight);
    static Strong<UIFont> monospacedDigitSystemFontOfSize(CGFloat size, UIFontWeight weight);
    /// Known names: the system names (".SFUI-Regular" … ".SFUI-Black"),
    /// "PingFangSC-Ultralight/-Thin/-Light/-Regular/-Medium/-Semibold",
    /// "Helvetica", "Helvetica-Bold", "Helvetica-Light", "Helvetica-Oblique",
    /// "HelveticaNeue", "HelveticaNeue-Light/-Medium/-Bold", "ArialMT",
    /// "Arial-BoldMT", "Menlo-Regular", "Menlo-Bold", "Courier", "Courier-Bold",
    /// "CourierNewPSMT", "AvenirNext-Regular/-Medium/-DemiBold/-Bold/-Heavy".
    /// Nil for any other name.
    static Strong<UIFont> fontWithName(const std::string& name, CGFloat size);
    /// 17, the size of body text.
    static CGFloat systemFontSize() { return 17; }
    static CGFloat labelFontSize() { return 17; }
    static CGFloat buttonFontSize() { return 18; }
    static CGFloat smallSystemFontSize() { return 12; }

    Strong<UIFont> fontWithSize(CGFloat size) const;

    CGFloat pointSize() const { return m_size; }
    CGFloat lineHeight() const;
    CGFloat ascender() const;
    CGFloat descender() const;
    /// Height of capitals and of lower-case x (0.70 and 0.52 em).
    CGFloat capHeight() const { return 0.70 * m_size; }
    CGFloat xHeight() const { return 0.52 * m_size; }
    CGFloat leading() const { return 0; }
    const std::string& fontName() const { return m_name; }
    const std::string& familyName() const { return m_familyName; }
    UIFontWeight weight() const { return m_weight; }
    bool isItalic() const { return m_italic; }
    Family family() const { return m_family; }

    /// The advance of one Unicode code point, in points.
    CGFloat advanceOf(char32_t c) const;
    /// The sum of the advances of UTF-8 text (no wrapping, no kerning).
    CGFloat widthOfText(std::string_view utf8) const;
    /// A Pango font description ("DejaVu Sans, WenQuanYi Micro Hei Bold 12px") for drawing.
    std::string pangoDescription() const;

    bool equals(const UIFont* other) const;

private:
    static Strong<UIFont> make(Family family, std::string name, std::string familyName, CGFloat size,
                               UIFontWeight weight, bool italic);
    Family m_family = Family::System;
    std::string m_name;
    std::string m_familyName;
    CGFloat m_size = 17;
    UIFontWeight m_weight = 0;
    bool m_italic = false;
};

/// Decodes UTF-8 into code points (invalid bytes become U+FFFD).
std::u32string LSDecodeUTF8(std::string_view utf8);
/// True for the characters measured as full-width (CJK, emoji).
bool LSIsWideCharacter(char32_t c);
