/*
 * Models fonts by fixed proportions instead of reading font files: a font is a name, a family, a
 * size, a weight and an italic flag. The factories and the name lookup all build through make, and
 * the family then picks both the vertical metrics and the character widths. Text is measured by
 * decoding UTF-8 into code points and adding one advance for each. Drawing takes a separate route,
 * through a Pango description naming substitute faces, so measured widths do not come from the
 * face that is drawn.
 */
#include "platform/uikit/UIFont.h"

#include "platform/foundation/NSString.h"

#include <cmath>
#include <cstdio>
#include <cstring>

namespace {

struct VerticalMetrics {
    CGFloat ascender, descender, lineHeight;
};

VerticalMetrics metricsFor(UIFont::Family f) {
    switch (f) {
    case UIFont::Family::PingFang: return {1.06, -0.34, 1.40};
    case UIFont::Family::Helvetica: return {0.77, -0.23, 1.15};
    case UIFont::Family::Menlo: return {0.76, -0.24, 1.16};
    case UIFont::Family::AvenirNext: return {1.00, -0.36, 1.37};
    // The system family and both monospaced ones end here; at size 17 the line height is 1.19 * 17
    // = 20.23.
    default: return {0.95, -0.24, 1.19};
    }
}

// Sorts any weight into a named band. The tests run from light to black and the first match wins,
// so their order matters. The light limits include their own value (-0.7 is Ultralight), the later
// ones do not (0.15 is already Medium).
const char* systemWeightName(UIFontWeight w) {
    if (w <= -0.7) return "Ultralight";
    if (w <= -0.5) return "Thin";
    if (w <= -0.2) return "Light";
    if (w < 0.15) return "Regular";
    if (w < 0.27) return "Medium";
    if (w < 0.35) return "Semibold";
    if (w < 0.5) return "Bold";
    if (w < 0.6) return "Heavy";
    return "Black";
}

// Roughly the inverse of systemWeightName: a name yields its standard weight, not the number it
// was made from. The match is exact and case-sensitive, and an unknown or empty suffix counts as
// Regular.
UIFontWeight weightFromName(const char* suffix) {
    struct Entry {
        const char* name;
        UIFontWeight weight;
    };
    static const Entry kWeights[] = {
        {"Ultralight", UIFontWeightUltraLight}, {"Thin", UIFontWeightThin}, {"Light", UIFontWeightLight},
        {"Regular", UIFontWeightRegular},       {"Medium", UIFontWeightMedium}, {"Semibold", UIFontWeightSemibold},
        {"DemiBold", UIFontWeightSemibold},     {"Bold", UIFontWeightBold},   {"Heavy", UIFontWeightHeavy},
        {"Black", UIFontWeightBlack},
    };
    for (const Entry& e : kWeights) {
        if (strcmp(e.name, suffix) == 0) return e.weight;
    }
    return UIFontWeightRegular;
}

CGFloat UIFont_pointSize(UIFont* self, SEL) { return self->pointSize(); }
CGFloat UIFont_lineHeight(UIFont* self, SEL) { return self->lineHeight(); }
CGFloat UIFont_ascender(UIFont* self, SEL) { return self->ascender(); }
CGFloat UIFont_descender(UIFont* self, SEL) { return self->descender(); }
Strong<NSString> UIFont_fontName(UIFont* self, SEL) { return NSString::make(self->fontName()); }
Strong<NSString> UIFont_familyName(UIFont* self, SEL) { return NSString::make(self->familyName()); }
bool UIFont_isEqual(UIFont* self, SEL, NSObject* other) { return self->equals(objc::as<UIFont>(other)); }
// Must agree with equals: equal fonts share name and size, so they share this hash. The family is
// left out, which can only cause collisions. Multiplying by 64 before the cast keeps fractional
// sizes apart: 16.5 gives 1056 and 17 gives 1088.
NSUInteger UIFont_hash(UIFont* self, SEL) {
    return NSString::hashOf(self->fontName()) ^ static_cast<NSUInteger>(self->pointSize() * 64);
}
Strong<UIFont> UIFont_fontWithSize(UIFont* self, SEL, double size) { return self->fontWithSize(size); }

} // namespace

OBJC_CLASS_IMPL(UIFont, NSObject) {
    objc::class_addMethod(cls, SEL_("pointSize"), &UIFont_pointSize);
    objc::class_addMethod(cls, SEL_("lineHeight"), &UIFont_lineHeight);
    objc::class_addMethod(cls, SEL_("ascender"), &UIFont_ascender);
    objc::class_addMethod(cls, SEL_("descender"), &UIFont_descender);
    objc::class_addMethod(cls, SEL_("fontName"), &UIFont_fontName);
    objc::class_addMethod(cls, SEL_("familyName"), &UIFont_familyName);
    objc::class_addMethod(cls, SEL_("isEqual:"), &UIFont_isEqual);
    objc::class_addMethod(cls, SEL_("hash"), &UIFont_hash);
    objc::class_addMethod(cls, SEL_("fontWithSize:"), &UIFont_fontWithSize);
}

Strong<UIFont> UIFont::make(Family family, std::string name, std::string familyName, CGFloat size, UIFontWeight weight,
                            bool italic) {
    auto f = objc::make<UIFont>();
    f->m_family = family;
    f->m_name = std::move(name);
    f->m_familyName = std::move(familyName);
    // Negative, zero and NaN sizes all become 0, since none of them compares greater than 0; every
    // metric and width is then 0.
    f->m_size = size > 0 ? size : 0;
    f->m_weight = weight;
    f->m_italic = italic;
    return f;
}

// The name carries only the weight's band, while the font keeps the exact number: 0.25 is named
// .SFUI-Medium, but widths are still scaled by 0.25.
Strong<UIFont> UIFont::systemFontOfSize(CGFloat size, UIFontWeight weight) {
    return make(Family::System, std::string(".SFUI-") + systemWeightName(weight), ".AppleSystemUIFont", size, weight,
                false);
}

Strong<UIFont> UIFont::italicSystemFontOfSize(CGFloat size) {
    return make(Family::System, ".SFUI-RegularItalic", ".AppleSystemUIFont", size, UIFontWeightRegular, true);
}

Strong<UIFont> UIFont::monospacedSystemFontOfSize(CGFloat size, UIFontWeight weight) {
    return make(Family::Monospaced, std::string(".SFUIMono-") + systemWeightName(weight), ".AppleSystemUIFontMonospaced",
                size, weight, false);
}

// Shares its names with systemFontOfSize, so only the family tells the two apart. Looking such a
// name up again through fontWithName gives the plain System family.
Strong<UIFont> UIFont::monospacedDigitSystemFontOfSize(CGFloat size, UIFontWeight weight) {
    return make(Family::MonospacedDigit, std::string(".SFUI-") + systemWeightName(weight), ".AppleSystemUIFont", size,
                weight, false);
}

// Names starting with .SFUI- always yield a font; others must match a table entry exactly, or the
// result is null.
Strong<UIFont> UIFont::fontWithName(const std::string& name, CGFloat size) {
    if (name.rfind(".SFUI-", 0) == 0) {
        std::string suffix = name.substr(6);
        // Italic is a tail on the weight name and has to come off before the weight lookup:
        // "RegularItalic" becomes "Regular" with italic set. The name stored in the font keeps the
        // tail.
        bool italic = suffix.size() > 6 && suffix.compare(suffix.size() - 6, 6, "Italic") == 0;
        if (italic) suffix.resize(suffix.size() - 6);
        Strong<UIFont> f = make(Family::System, name, ".AppleSystemUIFont", size, weightFromName(suffix.c_str()), italic);
        return f;
    }
    struct Known {
        const char* name;
        Family family;
        const char* familyName;
        UIFontWeight weight;
        bool italic;
    };
    // The family column chooses metrics and widths, the family name is only what is reported.
    // Arial therefore measures as Helvetica, and Courier as Menlo.
    static const Known kKnown[] = {
        {"PingFangSC-Ultralight", Family::PingFang, "PingFang SC", UIFontWeightUltraLight, false},
        {"PingFangSC-Thin", Family::PingFang, "PingFang SC", UIFontWeightThin, false},
        {"PingFangSC-Light", Family::PingFang, "PingFang SC", UIFontWeightLight, false},
        {"PingFangSC-Regular", Family::PingFang, "PingFang SC", UIFontWeightRegular, false},
        {"PingFangSC-Medium", Family::PingFang, "PingFang SC", UIFontWeightMedium, false},
        {"PingFangSC-Semibold", Family::PingFang, "PingFang SC", UIFontWeightSemibold, false},
        {"Helvetica", Family::Helvetica, "Helvetica", UIFontWeightRegular, false},
        {"Helvetica-Bold", Family::Helvetica, "Helvetica", UIFontWeightBold, false},
        {"Helvetica-Light", Family::Helvetica, "Helvetica", UIFontWeightLight, false},
        {"Helvetica-Oblique", Family::Helvetica, "Helvetica", UIFontWeightRegular, true},
        {"HelveticaNeue", Family::Helvetica, "Helvetica Neue", UIFontWeightRegular, false},
        {"HelveticaNeue-Light", Family::Helvetica, "Helvetica Neue", UIFontWeightLight, false},
        {"HelveticaNeue-Medium", Family::Helvetica, "Helvetica Neue", UIFontWeightMedium, false},
        {"HelveticaNeue-Bold", Family::Helvetica, "Helvetica Neue", UIFontWeightBold, false},
        {"ArialMT", Family::Helvetica, "Arial", UIFontWeightRegular, false},
        {"Arial-BoldMT", Family::Helvetica, "Arial", UIFontWeightBold, false},
        {"Menlo-Regular", Family::Menlo, "Menlo", UIFontWeightRegular, false},
        {"Menlo-Bold", Family::Menlo, "Menlo", UIFontWeightBold, false},
        {"Courier", Family::Menlo, "Courier", UIFontWeightRegular, false},
        {"Courier-Bold", Family::Menlo, "Courier", UIFontWeightBold, false},
        {"CourierNewPSMT", Family::Menlo, "Courier New", UIFontWeightRegular, false},
        {"AvenirNext-Regular", Family::AvenirNext, "Avenir Next", UIFontWeightRegular, false},
        {"AvenirNext-Medium", Family::AvenirNext, "Avenir Next", UIFontWeightMedium, false},
        {"AvenirNext-DemiBold", Family::AvenirNext, "Avenir Next", UIFontWeightSemibold, false},
        {"AvenirNext-Bold", Family::AvenirNext, "Avenir Next", UIFontWeightBold, false},
        {"AvenirNext-Heavy", Family::AvenirNext, "Avenir Next", UIFontWeightHeavy, false},
    };
    for (const Known& k : kKnown) {
        if (name == k.name) return make(k.family, k.name, k.familyName, size, k.weight, k.italic);
    }
    return nullptr;
}

Strong<UIFont> UIFont::fontWithSize(CGFloat size) const {
    return make(m_family, m_name, m_familyName, size, m_weight, m_italic);
}

CGFloat UIFont::lineHeight() const { return metricsFor(m_family).lineHeight * m_size; }
CGFloat UIFont::ascender() const { return metricsFor(m_family).ascender * m_size; }
CGFloat UIFont::descender() const { return metricsFor(m_family).descender * m_size; }

// Characters that take a full em: CJK, Hangul syllables, full-width forms, symbols and dingbats,
// and everything from 0x1F000 up, which covers emoji and the supplementary ideographs.
bool LSIsWideCharacter(char32_t c) {
    return (c >= 0x2E80 && c <= 0xA4CF) || (c >= 0xAC00 && c <= 0xD7AF) || (c >= 0xF900 && c <= 0xFAFF) ||
           (c >= 0xFE30 && c <= 0xFE4F) || (c >= 0xFF00 && c <= 0xFFEF) || (c >= 0x2600 && c <= 0x27BF) ||
           c >= 0x1F000;
}

CGFloat UIFont::advanceOf(char32_t c) const {
    // Joiners, variation selectors and combining marks add no width of their own. This has to
    // precede the wide test, because the selectors from 0xE0100 lie above 0x1F000 and would
    // otherwise count as a full em.
    if (c == 0x200D || (c >= 0xFE00 && c <= 0xFE0F) || (c >= 0x0300 && c <= 0x036F) || c == 0x200B ||
        (c >= 0xE0100 && c <= 0xE01EF)) {
        return 0;
    }
    if (LSIsWideCharacter(c)) return m_size;
    if (c == ' ' || c == 0xA0) return 0.27 * m_size;
    if (m_family == Family::Monospaced || m_family == Family::Menlo) return 0.60 * m_size;
    // Returns before the weight scaling below, so digits keep one width at every weight.
    if (c >= '0' && c <= '9' && m_family == Family::MonospacedDigit) return 0.60 * m_size;
    CGFloat em;
    if (c < 0x80) {
        // The letter lists come before the ranges, so that I, J, M and W get their own widths
        // instead of the 0.68 of other capitals. A newline or tab matches no list and ends at 0.
        if (strchr("ijlI.,:;'!|", static_cast<int>(c))) em = 0.28;
        else if (strchr("ftrJ()[]{}-\"`/\\", static_cast<int>(c))) em = 0.38;
        else if (strchr("mwMW@%", static_cast<int>(c))) em = 0.88;
        else if (c >= 'A' && c <= 'Z') em = 0.68;
        else if (c >= 'a' && c <= 'z') em = 0.55;
        else if (c >= '0' && c <= '9') em = 0.60;
        else if (c < 0x20) em = 0;
        else em = 0.55;
    } else {
        em = 0.60;
    }
    // Heavier weights widen proportional text slightly: "A" at size 10 and weight 0.4 gives 0.68 *
    // 1.04 * 10 = 7.072. Negative weights narrow it.
    return em * (1 + 0.1 * m_weight) * m_size;
}

// A plain sum without kerning or line breaking: "Hi" in the system font at size 10 and weight 0 is
// 6.8 + 2.8 = 9.6. Empty text is 0 wide.
CGFloat UIFont::widthOfText(std::string_view utf8) const {
    CGFloat w = 0;
    for (char32_t c : LSDecodeUTF8(utf8)) w += advanceOf(c);
    return w;
}

// Families other than the two fixed-width ones are all drawn with DejaVu Sans; the second name in
// each list supplies Chinese glyphs. MonospacedDigit also takes the proportional face.
std::string UIFont::pangoDescription() const {
    const char* families = "DejaVu Sans, WenQuanYi Micro Hei";
    if (m_family == Family::Monospaced || m_family == Family::Menlo) families = "DejaVu Sans Mono, WenQuanYi Micro Hei Mono";
    const char* weight = "";
    // Coarser bands than systemWeightName's, with the boldest tested first: 0.4 is Bold, 0.23 and
    // 0.3 are both Semi-Bold, and weights between -0.3 and 0.2 add no word.
    if (m_weight >= 0.35) weight = " Bold";
    else if (m_weight >= 0.2) weight = " Semi-Bold";
    else if (m_weight <= -0.3) weight = " Light";
    char buf[160];
    snprintf(buf, sizeof buf, "%s%s%s %gpx", families, weight, m_italic ? " Italic" : "", m_size);
    return buf;
}

// Weight and italic count only as far as the name shows them. The family is compared because
// monospaced-digit and plain system fonts can have the same name. Null is never equal.
bool UIFont::equals(const UIFont* other) const {
    return other && other->m_name == m_name && other->m_size == m_size && other->m_family == m_family;
}

std::u32string LSDecodeUTF8(std::string_view s) {
    std::u32string out;
    // Each code point uses at least one byte, so the byte count is an upper bound.
    out.reserve(s.size());
    size_t i = 0;
    while (i < s.size()) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        // The fallback for a stray continuation byte, or a sequence cut off by the end of the
        // text: one replacement character, then on by a single byte. The loop thus always
        // advances, and a three-byte character missing its last byte gives two replacements.
        char32_t cp = 0xFFFD;
        size_t len = 1;
        if (c < 0x80) {
            cp = c;
        } else if ((c >> 5) == 0x6 && i + 1 < s.size()) {
            cp = ((c & 0x1F) << 6) | (s[i + 1] & 0x3F);
            len = 2;
        } else if ((c >> 4) == 0xE && i + 2 < s.size()) {
            // The lead byte holds the top four bits and each following byte six more: E4 B8 AD
            // becomes 0x4000 | 0xE00 | 0x2D = 0x4E2D. The masks also remove the sign extension of
            // a signed char.
            cp = ((c & 0x0F) << 12) | ((s[i + 1] & 0x3F) << 6) | (s[i + 2] & 0x3F);
            len = 3;
        } else if ((c >> 3) == 0x1E && i + 3 < s.size()) {
            cp = ((c & 0x07) << 18) | ((s[i + 1] & 0x3F) << 12) | ((s[i + 2] & 0x3F) << 6) | (s[i + 3] & 0x3F);
            len = 4;
        }
        out.push_back(cp);
        i += len;
    }
    return out;
}
