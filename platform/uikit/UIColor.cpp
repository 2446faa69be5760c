/*
 * Makes colours, resolves them for a trait collection and reads their components. Makers fill a
 * new object, mostly through UIColorFactory, and readers such as getRed() and CGColorForTraits()
 * go through resolvedRGBA(), which runs a dynamic colour's provider and copies the components of
 * what comes back. The palette lives in kNamedColors: namedTable() turns it into shared objects on
 * first use, and both the C++ accessors and the runtime class methods hand those out. The class
 * setup block reads kNamedColors but not the table, so registering the class creates no colours.
 */
#include "platform/uikit/UIColor.h"

#include "platform/foundation/NSString.h"
#include "platform/uikit/UIImage.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>

// A friend of UIColor, so helpers that aren't members can set the private fields through it. An
// object is filled in right after objc::make and before it is returned; name() is the one later
// write, and namedTable() calls it before the colour is shared.
struct UIColorFactory {
    // Brings each component into range, so 1.4 becomes 1 and -0.2 becomes 0. `gray` promises that
    // r, g and b are one grey level: getWhite() and CGColorForTraits() then use r alone, so pass
    // true only when the three are equal.
    static Strong<UIColor> fixed(CGFloat r, CGFloat g, CGFloat b, CGFloat a, bool gray) {
        auto c = objc::make<UIColor>();
        c->m_kind = UIColor::Kind::Fixed;
        // std::clamp deduces a single type from its three arguments, so this compiles only while
        // CGFloat is double.
        auto clamp = [](CGFloat v) { return std::clamp(v, 0.0, 1.0); };
        c->m_rgba = {clamp(r), clamp(g), clamp(b), clamp(a), gray};
        return c;
    }
    // m_rgba stays at zero here, since the components come from the provider's answer. With no
    // name given, descriptionString() reports a plain provider colour; the palette passes its
    // entry's name.
    static Strong<UIColor> dynamic(UIColor::Provider provider, std::string name = {}) {
        auto c = objc::make<UIColor>();
        c->m_kind = UIColor::Kind::Dynamic;
        c->m_provider = std::move(provider);
        c->m_name = std::move(name);
        return c;
    }
    // Only the alpha of m_rgba is filled in. alphaComponent() and equals() read it, while
    // resolvedRGBA() answers zeros for a pattern without looking at it.
    static Strong<UIColor> pattern(UIImage* image, CGFloat alpha) {
        auto c = objc::make<UIColor>();
        c->m_kind = UIColor::Kind::Pattern;
        c->m_pattern = image;
        c->m_rgba.a = alpha;
        return c;
    }
    static void name(UIColor* c, std::string name) { c->m_name = std::move(name); }
};

namespace {

// One palette row. `name` is the table key, the selector of a class method and the text
// systemName() answers. When `dynamic` is false the `light` value is used in both appearances and
// `dark` is ignored.
struct NamedEntry {
    const char* name;
    UIColor::RGBA light;
    UIColor::RGBA dark;
    bool dynamic;
};

// The divisor must be a floating-point number: 59 / 255.0 is about 0.231, while 59 / 255 would be
// 0.
constexpr UIColor::RGBA rgb255(int r, int g, int b, CGFloat a = 1) { return {r / 255.0, g / 255.0, b / 255.0, a, false}; }
constexpr UIColor::RGBA white(CGFloat w, CGFloat a = 1) { return {w, w, w, a, true}; }

// Light and dark values of the system palette.
const NamedEntry kNamedColors[] = {
    {"clearColor", white(0, 0), white(0, 0), false},
    {"blackColor", white(0), white(0), false},
    {"whiteColor", white(1), white(1), false},
    {"darkGrayColor", white(1.0 / 3), white(1.0 / 3), false},
    {"lightGrayColor", white(2.0 / 3), white(2.0 / 3), false},
    {"grayColor", white(0.5), white(0.5), false},
    {"redColor", {1, 0, 0, 1, false}, {1, 0, 0, 1, false}, false},
    {"greenColor", {0, 1, 0, 1, false}, {0, 1, 0, 1, false}, false},
    {"blueColor", {0, 0, 1, 1, false}, {0, 0, 1, 1, false}, false},
    {"cyanColor", {0, 1, 1, 1, false}, {0, 1, 1, 1, false}, false},
    {"yellowColor", {1, 1, 0, 1, false}, {1, 1, 0, 1, false}, false},
    {"magentaColor", {1, 0, 1, 1, false}, {1, 0, 1, 1, false}, false},
    {"orangeColor", {1, 0.5, 0, 1, false}, {1, 0.5, 0, 1, false}, false},
    {"purpleColor", {0.5, 0, 0.5, 1, false}, {0.5, 0, 0.5, 1, false}, false},
    {"brownColor", {0.6, 0.4, 0.2, 1, false}, {0.6, 0.4, 0.2, 1, false}, false},
    {"darkTextColor", white(0), white(0), false},
    {"lightTextColor", white(1, 0.6), white(1, 0.6), false},
    {"systemBackgroundColor", white(1), white(0), true},
    {"secondarySystemBackgroundColor", rgb255(242, 242, 247), rgb255(28, 28, 30), true},
    {"tertiarySystemBackgroundColor", white(1), rgb255(44, 44, 46), true},
    {"systemGroupedBackgroundColor", rgb255(242, 242, 247), white(0), true},
    {"secondarySystemGroupedBackgroundColor", white(1), rgb255(28, 28, 30), true},
    {"tertiarySystemGroupedBackgroundColor", rgb255(242, 242, 247), rgb255(44, 44, 46), true},
    {"labelColor", white(0), white(1), true},
    {"secondaryLabelColor", rgb255(60, 60, 67, 0.6), rgb255(235, 235, 245, 0.6), true},
    {"tertiaryLabelColor", rgb255(60, 60, 67, 0.3), rgb255(235, 235, 245, 0.3), true},
    {"quaternaryLabelColor", rgb255(60, 60, 67, 0.18), rgb255(235, 235, 245, 0.16), true},
    {"placeholderTextColor", rgb255(60, 60, 67, 0.3), rgb255(235, 235, 245, 0.3), true},
    {"separatorColor", rgb255(60, 60, 67, 0.29), rgb255(84, 84, 88, 0.6), true},
    {"opaqueSeparatorColor", rgb255(198, 198, 200), rgb255(56, 56, 58), true},
    {"linkColor", rgb255(0, 122, 255), rgb255(9, 132, 255), true},
    {"systemFillColor", rgb255(120, 120, 128, 0.2), rgb255(120, 120, 128, 0.36), true},
    {"secondarySystemFillColor", rgb255(120, 120, 128, 0.16), rgb255(120, 120, 128, 0.32), true},
    {"tertiarySystemFillColor", rgb255(118, 118, 128, 0.12), rgb255(118, 118, 128, 0.24), true},
    {"quaternarySystemFillColor", rgb255(116, 116, 128, 0.08), rgb255(118, 118, 128, 0.18), true},
    {"systemBlueColor", rgb255(0, 122, 255), rgb255(10, 132, 255), true},
    {"systemGreenColor", rgb255(52, 199, 89), rgb255(48, 209, 88), true},
    {"systemRedColor", rgb255(255, 59, 48), rgb255(255, 69, 58), true},
    {"systemOrangeColor", rgb255(255, 149, 0), rgb255(255, 159, 10), true},
    {"systemYellowColor", rgb255(255, 204, 0), rgb255(255, 214, 10), true},
    {"systemPinkColor", rgb255(255, 45, 85), rgb255(255, 55, 95), true},
    {"systemPurpleColor", rgb255(175, 82, 222), rgb255(191, 90, 242), true},
    {"systemTealColor", rgb255(48, 176, 199), rgb255(64, 200, 224), true},
    {"systemIndigoColor", rgb255(88, 86, 214), rgb255(94, 92, 230), true},
    {"systemMintColor", rgb255(0, 199, 190), rgb255(99, 230, 226), true},
    {"systemCyanColor", rgb255(50, 173, 230), rgb255(100, 210, 255), true},
    {"systemBrownColor", rgb255(162, 132, 94), rgb255(172, 142, 104), true},
    {"systemGrayColor", rgb255(142, 142, 147), rgb255(142, 142, 147), true},
    {"systemGray2Color", rgb255(174, 174, 178), rgb255(99, 99, 102), true},
    {"systemGray3Color", rgb255(199, 199, 204), rgb255(72, 72, 74), true},
    {"systemGray4Color", rgb255(209, 209, 214), rgb255(58, 58, 60), true},
    {"systemGray5Color", rgb255(229, 229, 234), rgb255(44, 44, 46), true},
    {"systemGray6Color", rgb255(242, 242, 247), rgb255(28, 28, 30), true},
    {"tintColor", rgb255(0, 122, 255), rgb255(10, 132, 255), true},
};

// The first call builds the table inside a static initialiser, which C++ runs once even if threads
// race. The builder must not come back here, for example by calling clearColor(), because
// re-entering an initialiser that is still running is undefined behaviour. Storing the providers
// is fine, since they don't run until a colour is resolved.
std::map<std::string, Strong<UIColor>>& namedTable() {
    // Never destroyed: the colours are permanent, and static destructors that
    // run at exit may still ask for one.
    static auto* s_table = new std::map<std::string, Strong<UIColor>>([] {
        std::map<std::string, Strong<UIColor>> t;
        for (const NamedEntry& e : kNamedColors) {
            Strong<UIColor> c;
            if (e.dynamic) {
                // Both variants are made once and captured by the provider, so resolving makes no
                // new colour: two resolutions in dark mode answer the same object.
                Strong<UIColor> light = UIColorFactory::fixed(e.light.r, e.light.g, e.light.b, e.light.a, e.light.gray);
                Strong<UIColor> dark = UIColorFactory::fixed(e.dark.r, e.dark.g, e.dark.b, e.dark.a, e.dark.gray);
                c = UIColorFactory::dynamic(
                    [light, dark](UITraitCollection* traits) { return traits && traits->isDark() ? dark : light; },
                    e.name);
            } else {
                // fixed() takes no name, so a fixed row gets its name in a second step.
                c = UIColorFactory::fixed(e.light.r, e.light.g, e.light.b, e.light.a, e.light.gray);
                UIColorFactory::name(c.get(), e.name);
            }
            // The accessors give out raw pointers and LS_NAMED_COLOR keeps them in statics, so
            // these objects have to last as long as the process.
            c->makeImmortal();
            t[e.name] = c;
        }
        return t;
    }());
    return *s_table;
}

// at() throws std::out_of_range for a name that has no row, where namedColor() answers null. Use
// this one for names known to be in kNamedColors.
UIColor* named(const char* name) { return namedTable().at(name).get(); }

// The class methods answer the shared colour named by the selector.
UIColor* UIColor_namedClassMethod(NSObject*, SEL cmd) { return UIColor::namedColor(objc::sel_getName(cmd)); }

// UIColor::CGColor() sends this selector. Null traits mean the current trait collection, so a
// dynamic colour can answer different values from one call to the next.
CGColorRef UIColor_CGColor(UIColor* self, SEL) { return self->CGColorForTraits(nullptr); }
bool UIColor_isEqual(UIColor* self, SEL, NSObject* other) { return self->equals(objc::as<UIColor>(other)); }
NSUInteger UIColor_hash(UIColor* self, SEL) {
    if (self->kind() != UIColor::Kind::Fixed) return static_cast<NSUInteger>(reinterpret_cast<uintptr_t>(self) >> 4);
    UIColor::RGBA c = self->resolvedRGBA();
    // Scales a component to 0…255 and rounds it, so 0.5 gives lround(127.5) = 128. Opaque orange
    // (1, 0.5, 0, 1) packs to 0xFF8000FF, red highest and alpha lowest.
    auto q = [](CGFloat v) { return static_cast<NSUInteger>(std::lround(v * 255)); };
    return (q(c.r) << 24) | (q(c.g) << 16) | (q(c.b) << 8) | q(c.a);
}
Strong<NSString> UIColor_description(UIColor* self, SEL) { return NSString::make(self->descriptionString()); }
Strong<UIColor> UIColor_colorWithAlphaComponent(UIColor* self, SEL, double alpha) {
    return self->colorWithAlphaComponent(alpha);
}
Strong<UIColor> UIColor_resolved(UIColor* self, SEL, UITraitCollection* traits) {
    return self->resolvedColorWithTraitCollection(traits);
}

// %g keeps six significant digits and drops trailing zeros: 1 prints as "1" and 1/3 as "0.333333".
// Even with a sign and an exponent the text fits the buffer.
std::string fmt(CGFloat v) {
    char buf[32];
    snprintf(buf, sizeof buf, "%g", v);
    return buf;
}

} // namespace

OBJC_CLASS_IMPL(UIColor, NSObject) {
    objc::class_addMethod(cls, SEL_("CGColor"), &UIColor_CGColor);
    objc::class_addMethod(cls, SEL_("isEqual:"), &UIColor_isEqual);
    objc::class_addMethod(cls, SEL_("hash"), &UIColor_hash);
    objc::class_addMethod(cls, SEL_("description"), &UIColor_description);
    objc::class_addMethod(cls, SEL_("colorWithAlphaComponent:"), &UIColor_colorWithAlphaComponent);
    objc::class_addMethod(cls, SEL_("resolvedColorWithTraitCollection:"), &UIColor_resolved);
    // Class methods are looked up on the metaclass, so the palette selectors are added there and
    // not to `cls`. One function serves them all because the selector it is called with gives the
    // table key; a new row in kNamedColors becomes a class method with no change here.
    Class meta = objc::object_getClass(cls);
    for (const NamedEntry& e : kNamedColors) {
        objc::class_addMethod(meta, objc::sel_registerName(e.name), &UIColor_namedClassMethod);
    }
}

Strong<UIColor> UIColor::colorWithRed(CGFloat red, CGFloat green, CGFloat blue, CGFloat alpha) {
    return UIColorFactory::fixed(red, green, blue, alpha, false);
}

Strong<UIColor> UIColor::colorWithWhite(CGFloat w, CGFloat alpha) { return UIColorFactory::fixed(w, w, w, alpha, true); }

Strong<UIColor> UIColor::colorWithHue(CGFloat hue, CGFloat saturation, CGFloat brightness, CGFloat alpha) {
    // Wraps the hue into one turn: 1 becomes 0 and -0.25 becomes 0.75. Saturation and brightness
    // are clamped instead, as they don't repeat.
    CGFloat h = hue - std::floor(hue);
    CGFloat s = std::clamp(saturation, 0.0, 1.0), v = std::clamp(brightness, 0.0, 1.0);
    CGFloat h6 = h * 6;
    // For a tiny negative hue such as -1e-20 the subtraction above rounds to exactly 1, which
    // makes h6 equal 6. The remainder brings that back to sector 0, red.
    int sector = static_cast<int>(std::floor(h6)) % 6;
    CGFloat f = h6 - std::floor(h6);
    // p is the lowest component, q falls and t rises across the sector. Hue 0.25 with full
    // saturation and brightness gives h6 = 1.5, sector 1 and f = 0.5, so p = 0 and q = 0.5, and
    // case 1 yields (0.5, 1, 0).
    CGFloat p = v * (1 - s), q = v * (1 - s * f), t = v * (1 - s * (1 - f));
    CGFloat r = v, g = t, b = p;
    switch (sector) {
    case 0: r = v; g = t; b = p; break;
    case 1: r = q; g = v; b = p; break;
    case 2: r = p; g = v; b = t; break;
    case 3: r = p; g = q; b = v; break;
    case 4: r = t; g = p; b = v; break;
    default: r = v; g = p; b = q; break;
    }
    return colorWithRed(r, g, b, alpha);
}

Strong<UIColor> UIColor::colorWithCGColor(const CGColorRef& color) {
    if (!color) return nullptr;
    // The grey flag follows the colour space model and not the values, so an RGB colour with three
    // equal components stays an RGB colour.
    return UIColorFactory::fixed(color->red(), color->green(), color->blue(), color->alpha(),
                                 color->model() == kCGColorSpaceModelMonochrome);
}

Strong<UIColor> UIColor::colorWithPatternImage(Arg<UIImage> image) { return UIColorFactory::pattern(image, 1); }

Strong<UIColor> UIColor::extendedRangeColorForTesting(CGFloat red, CGFloat green, CGFloat blue, CGFloat alpha) {
    auto c = objc::make<UIColor>();
    c->m_kind = Kind::Fixed;
    c->m_rgba = {red, green, blue, alpha, false};
    return c;
}

// The name is left empty, which is how descriptionString() tells such a colour from a named system
// colour. An empty provider is accepted and resolves to clear.
Strong<UIColor> UIColor::colorWithDynamicProvider(Provider provider) {
    return UIColorFactory::dynamic(std::move(provider));
}

Strong<UIColor> UIColor::colorWithLightDark(Arg<UIColor> light, Arg<UIColor> dark) {
    // The provider outlives this call, so it captures strong references and not the arguments
    // themselves.
    Strong<UIColor> l(light), d(dark);
    return UIColorFactory::dynamic([l, d](UITraitCollection* traits) { return traits && traits->isDark() ? d : l; });
}

Strong<UIColor> UIColor::colorWithAlphaComponent(CGFloat alpha) const {
    switch (m_kind) {
    case Kind::Fixed:
        return UIColorFactory::fixed(m_rgba.r, m_rgba.g, m_rgba.b, alpha, m_rgba.gray);
    case Kind::Pattern:
        return UIColorFactory::pattern(patternImage(), alpha);
    case Kind::Dynamic: {
        // The new provider holds the source colour and resolves it anew each time, so the result
        // still follows the appearance. The alpha replaces the old one and isn't multiplied with
        // it: secondaryLabelColor has 0.6, and asking for 0.5 gives 0.5 in light and dark.
        Strong<UIColor> base(const_cast<UIColor*>(this));
        return UIColorFactory::dynamic([base, alpha](UITraitCollection* traits) {
            return base->resolvedColorWithTraitCollection(traits)->colorWithAlphaComponent(alpha);
        });
    }
    }
    return nullptr;
}

Strong<UIColor> UIColor::resolvedColorWithTraitCollection(const UITraitCollection* traits) const {
    // The answer is this same object with another reference, not a copy. The cast is needed
    // because Strong holds a non-const pointer.
    if (m_kind != Kind::Dynamic) return Strong<UIColor>(const_cast<UIColor*>(this));
    UITraitCollection* t = traits ? const_cast<UITraitCollection*>(traits) : UITraitCollection::currentTraitCollection();
    Strong<UIColor> c;
    {
        // A provider that reads other dynamic colours sees the same traits.
        LSCurrentTraitScope scope(t);
        // Calling an empty std::function throws std::bad_function_call, so a missing provider is
        // treated like one that answers nil.
        c = m_provider ? m_provider(t) : nullptr;
        // A provider may answer another dynamic colour; a chain ends in a few steps.
        for (int depth = 0; c && c->isDynamic() && depth < 8; ++depth) c = c->resolvedColorWithTraitCollection(t);
    }
    // clearColor() is a fixed row of the palette, so what leaves this method is never dynamic.
    // resolvedRGBA() relies on that when it reads m_rgba straight from the result.
    if (!c || c->isDynamic()) return Strong<UIColor>(clearColor());
    return c;
}

// A fixed colour returns before any trait collection is looked up. For a dynamic one, null traits
// are passed on and the current collection is chosen there.
UIColor::RGBA UIColor::resolvedRGBA(Arg<const UITraitCollection> traits) const {
    if (m_kind == Kind::Fixed) return m_rgba;
    if (m_kind == Kind::Pattern) return {};
    return resolvedColorWithTraitCollection(traits)->m_rgba;
}

// Any of the output pointers may be null. When the answer is false, none of them is written.
bool UIColor::getRed(CGFloat* red, CGFloat* green, CGFloat* blue, CGFloat* alpha) const {
    if (m_kind == Kind::Pattern) return false;
    RGBA c = resolvedRGBA();
    if (red) *red = c.r;
    if (green) *green = c.g;
    if (blue) *blue = c.b;
    if (alpha) *alpha = c.a;
    return true;
}

bool UIColor::getWhite(CGFloat* w, CGFloat* alpha) const {
    if (m_kind == Kind::Pattern) return false;
    RGBA c = resolvedRGBA();
    // The comparison is exact, with no tolerance: RGB (0.5, 0.5, 0.5) counts as grey, (0.5, 0.5,
    // 0.51) doesn't. Past this test r stands for the grey level.
    if (!c.gray && !(c.r == c.g && c.g == c.b)) return false;
    if (w) *w = c.r;
    if (alpha) *alpha = c.a;
    return true;
}

bool UIColor::getHue(CGFloat* hue, CGFloat* saturation, CGFloat* brightness, CGFloat* alpha) const {
    if (m_kind == Kind::Pattern) return false;
    RGBA c = resolvedRGBA();
    CGFloat mx = std::max({c.r, c.g, c.b}), mn = std::min({c.r, c.g, c.b});
    CGFloat d = mx - mn;
    // With all components equal there is no hue to measure; it stays 0 and the division by d is
    // skipped.
    CGFloat h = 0;
    if (d > 0) {
        // The largest component picks the third of the colour circle, and the other two give the
        // offset in it. Orange (1, 0.5, 0) has d = 1, so h = 0.5, and 0.5 / 6 is about 0.083.
        if (mx == c.r) h = std::fmod((c.g - c.b) / d, 6.0);
        else if (mx == c.g) h = (c.b - c.r) / d + 2;
        else h = (c.r - c.g) / d + 4;
        h /= 6;
        // Hues between magenta and red come out negative: magenta (1, 0, 1) gives -1 / 6, and
        // adding a turn makes it about 0.833.
        if (h < 0) h += 1;
    }
    if (hue) *hue = h;
    // Black has mx = 0, so the test avoids dividing by zero and reports saturation 0.
    if (saturation) *saturation = mx > 0 ? d / mx : 0;
    if (brightness) *brightness = mx;
    if (alpha) *alpha = c.a;
    return true;
}

CGFloat UIColor::alphaComponent() const {
    if (m_kind == Kind::Pattern) return m_rgba.a;
    return resolvedRGBA().a;
}

CGColorRef UIColor::CGColorForTraits(const UITraitCollection* traits) const {
    if (m_kind == Kind::Pattern) return CGColorCreateGenericRGB(0, 0, 0, 0);
    RGBA c = resolvedRGBA(traits);
    // A colour flagged grey has r, g and b equal, so r alone carries the level.
    if (c.gray) return CGColorCreateGenericGray(c.r, c.a);
    return CGColorCreateGenericRGB(c.r, c.g, c.b, c.a);
}

// The header only forward-declares UIImage and stores the image as an NSObject; the full type is
// known here, so the cast is done here.
UIImage* UIColor::patternImage() const { return objc::as<UIImage>(m_pattern.get()); }

std::string UIColor::descriptionString() const {
    if (m_kind == Kind::Pattern) return "UIPatternColor";
    // A named system colour passes this test and prints its components for the current traits: in
    // light mode systemRedColor gives "UIExtendedSRGBColorSpace 1 0.231373 0.188235 1".
    if (m_kind == Kind::Dynamic && m_name.empty()) return "UIDynamicProviderColor";
    RGBA c = resolvedRGBA();
    if (c.gray) return "UIExtendedGrayColorSpace " + fmt(c.r) + " " + fmt(c.a);
    return "UIExtendedSRGBColorSpace " + fmt(c.r) + " " + fmt(c.g) + " " + fmt(c.b) + " " + fmt(c.a);
}

bool UIColor::equals(const UIColor* other) const {
    if (!other) return false;
    if (other == this) return true;
    if (m_kind != other->m_kind) return false;
    // Providers are functions and can't be compared, and identity was already tested above, so two
    // distinct dynamic colours are unequal even if they resolve alike.
    if (m_kind == Kind::Dynamic) return false;
    if (m_kind == Kind::Pattern) return m_pattern == other->m_pattern && m_rgba.a == other->m_rgba.a;
    // The tolerance absorbs rounding, such as 0.1 + 0.2 against 0.3. The grey flag isn't compared,
    // so white 0.5 equals RGB (0.5, 0.5, 0.5) at the same alpha.
    auto near = [](CGFloat a, CGFloat b) { return std::fabs(a - b) < 1e-9; };
    return near(m_rgba.r, other->m_rgba.r) && near(m_rgba.g, other->m_rgba.g) && near(m_rgba.b, other->m_rgba.b) &&
           near(m_rgba.a, other->m_rgba.a);
}

UIColor* UIColor::namedColor(const std::string& selectorName) {
    auto& t = namedTable();
    auto it = t.find(selectorName);
    return it == t.end() ? nullptr : it->second.get();
}

// The table never changes once made, so each method looks its colour up once.
#define LS_NAMED_COLOR(fn)                              \
    UIColor* UIColor::fn() {                            \
        static UIColor* const s_colour = named(#fn);    \
        return s_colour;                                \
    }
// The macro turns the method name into the table key, so a name listed here needs a row in
// kNamedColors with the same spelling, or the first call throws from named(). It also needs a
// declaration in the class.
LS_NAMED_COLOR(clearColor)
LS_NAMED_COLOR(blackColor)
LS_NAMED_COLOR(whiteColor)
LS_NAMED_COLOR(darkGrayColor)
LS_NAMED_COLOR(lightGrayColor)
LS_NAMED_COLOR(grayColor)
LS_NAMED_COLOR(redColor)
LS_NAMED_COLOR(greenColor)
LS_NAMED_COLOR(blueColor)
LS_NAMED_COLOR(cyanColor)
LS_NAMED_COLOR(yellowColor)
LS_NAMED_COLOR(magentaColor)
LS_NAMED_COLOR(orangeColor)
LS_NAMED_COLOR(purpleColor)
LS_NAMED_COLOR(brownColor)
LS_NAMED_COLOR(darkTextColor)
LS_NAMED_COLOR(lightTextColor)
LS_NAMED_COLOR(systemBackgroundColor)
LS_NAMED_COLOR(secondarySystemBackgroundColor)
LS_NAMED_COLOR(tertiarySystemBackgroundColor)
LS_NAMED_COLOR(systemGroupedBackgroundColor)
LS_NAMED_COLOR(secondarySystemGroupedBackgroundColor)
LS_NAMED_COLOR(tertiarySystemGroupedBackgroundColor)
LS_NAMED_COLOR(labelColor)
LS_NAMED_COLOR(secondaryLabelColor)
LS_NAMED_COLOR(tertiaryLabelColor)
LS_NAMED_COLOR(quaternaryLabelColor)
LS_NAMED_COLOR(placeholderTextColor)
LS_NAMED_COLOR(separatorColor)
LS_NAMED_COLOR(opaqueSeparatorColor)
LS_NAMED_COLOR(linkColor)
LS_NAMED_COLOR(systemFillColor)
LS_NAMED_COLOR(secondarySystemFillColor)
LS_NAMED_COLOR(tertiarySystemFillColor)
LS_NAMED_COLOR(quaternarySystemFillColor)
LS_NAMED_COLOR(systemBlueColor)
LS_NAMED_COLOR(systemGreenColor)
LS_NAMED_COLOR(systemRedColor)
LS_NAMED_COLOR(systemOrangeColor)
LS_NAMED_COLOR(systemYellowColor)
LS_NAMED_COLOR(systemPinkColor)
LS_NAMED_COLOR(systemPurpleColor)
LS_NAMED_COLOR(systemTealColor)
LS_NAMED_COLOR(systemIndigoColor)
LS_NAMED_COLOR(systemMintColor)
LS_NAMED_COLOR(systemCyanColor)
LS_NAMED_COLOR(systemBrownColor)
LS_NAMED_COLOR(systemGrayColor)
LS_NAMED_COLOR(systemGray2Color)
LS_NAMED_COLOR(systemGray3Color)
LS_NAMED_COLOR(systemGray4Color)
LS_NAMED_COLOR(systemGray5Color)
LS_NAMED_COLOR(systemGray6Color)
LS_NAMED_COLOR(tintColor)
#undef LS_NAMED_COLOR
