#pragma once
// Colours. A UIColor is immutable and one of three kinds:
// - a fixed colour: RGBA doubles in 0…1 (a colour made from a grey level
//   remembers that, and its CGColor is a grey colour);
// - a dynamic colour: a provider that answers a fixed colour for a trait
//   collection. Reading a dynamic colour's components or CGColor resolves it
//   against UITraitCollection::currentTraitCollection() at that moment; views
//   resolve their background colour against their own trait collection and
//   again when it changes;
// - a pattern colour made from an image: getRed:green:blue:alpha: answers NO
//   and its CGColor is transparent black; patternImage() holds the image. A
//   view with it as its background hands the image to its layer, which the
//   renderer tiles (CALayer::LSBackgroundPattern).
//
// The named system colours are dynamic with the light and dark values of
// iOS 17 and are one shared object each, so they compare equal by identity.

#include "platform/coregraphics/CGColor.h"
#include "platform/uikit/UITraitCollection.h"

#include <functional>
#include <string>

class UIImage;
class NSString;

class UIColor : public NSObject {
    OBJC_CLASS(UIColor)
public:
    using Provider = std::function<Strong<UIColor>(UITraitCollection*)>;
    enum class Kind { Fixed, Dynamic, Pattern };

    UIColor() = default;

    // --- making colours
    static Strong<UIColor> colorWithRed(CGFloat red, CGFloat green, CGFloat blue, CGFloat alpha);
    static Strong<UIColor> colorWithWhite(CGFloat white, CGFloat alpha);
    /// Hue, saturation and brightness in 0…1 (hue 1 is red again).
    static Strong<UIColor> colorWithHue(CGFloat hue, CGFloat saturation, CGFloat brightness, CGFloat alpha);
    /// Nil for a null colour.
    static Strong<UIColor> colorWithCGColor(const CGColorRef& color);
    static Strong<UIColor> colorWithPatternImage(Arg<UIImage> image);
    /// A dynamic colour. The provider is called on each resolution with the
    /// trait collection to resolve against (never null); answering nil
    /// resolves to clear.
    static Strong<UIColor> colorWithDynamicProvider(Provider provider);
    /// A dynamic colour choosing `light` or `dark` by the user interface style
    /// (unspecified counts as light).
    static Strong<UIColor> colorWithLightDark(Arg<UIColor> light, Arg<UIColor> dark);
    /// A fixed colour that keeps its components as given, also outside 0…1,
    /// as the device's extended-range colours report them; every other maker
    /// here clamps. For tests of code that reads components.
    static Strong<UIColor> extendedRangeColorForTesting(CGFloat red, CGFloat green, CGFloat blue, CGFloat alpha);

    // --- deriving
    /// The same colour with another alpha; a dynamic colour stays dynamic.
    Strong<UIColor> colorWithAlphaComponent(CGFloat alpha) const;
    /// A fixed colour for `traits` (a fixed or pattern colour answers itself).
    Strong<UIColor> resolvedColorWithTraitCollection(const UITraitCollection* traits) const;

    // --- reading (dynamic colours resolve against the current trait collection)
    /// NO for pattern colours.
    bool getRed(CGFloat* red, CGFloat* green, CGFloat* blue, CGFloat* alpha) const;
    /// YES for grey colours and RGB colours whose three components are equal.
    bool getWhite(CGFloat* white, CGFloat* alpha) const;
    /// NO for pattern colours.
    bool getHue(CGFloat* hue, CGFloat* saturation, CGFloat* brightness, CGFloat* alpha) const;
    CGFloat alphaComponent() const;
    CGColorRef CGColor() const { return objc::send<CGColorRef>(this, SEL_("CGColor")); }
    /// The colour's CGColor resolved against `traits`.
    CGColorRef CGColorForTraits(const UITraitCollection* traits) const;

    Kind kind() const { return m_kind; }
    bool isDynamic() const { return m_kind == Kind::Dynamic; }
    UIImage* patternImage() const;
    /// The system colour's name ("systemBlueColor"), empty for others.
    const std::string& systemName() const { return m_name; }
    /// "UIExtendedSRGBColorSpace 1 0 0 1", "UIExtendedGrayColorSpace 0.5 1"
    /// (fixed colours as resolved now), "UIDynamicProviderColor" or "UIPatternColor".
    std::string descriptionString() const;
    /// Equal fixed colours have equal RGBA (within 1e-9); dynamic and pattern
    /// colours are equal only to themselves (or to a pattern of the same image).
    bool equals(const UIColor* other) const;

    // --- fixed colours
    static UIColor* clearColor();
    static UIColor* blackColor();
    static UIColor* whiteColor();
    static UIColor* darkGrayColor();
    static UIColor* lightGrayColor();
    static UIColor* grayColor();
    static UIColor* redColor();
    static UIColor* greenColor();
    static UIColor* blueColor();
    static UIColor* cyanColor();
    static UIColor* yellowColor();
    static UIColor* magentaColor();
    static UIColor* orangeColor();
    static UIColor* purpleColor();
    static UIColor* brownColor();
    static UIColor* darkTextColor();
    static UIColor* lightTextColor();

    // --- system colours (dynamic)
    static UIColor* systemBackgroundColor();
    static UIColor* secondarySystemBackgroundColor();
    static UIColor* tertiarySystemBackgroundColor();
    static UIColor* systemGroupedBackgroundColor();
    static UIColor* secondarySystemGroupedBackgroundColor();
    static UIColor* tertiarySystemGroupedBackgroundColor();
    static UIColor* labelColor();
    static UIColor* secondaryLabelColor();
    static UIColor* tertiaryLabelColor();
    static UIColor* quaternaryLabelColor();
    static UIColor* placeholderTextColor();
    static UIColor* separatorColor();
    static UIColor* opaqueSeparatorColor();
    static UIColor* linkColor();
    static UIColor* systemFillColor();
    static UIColor* secondarySystemFillColor();
    static UIColor* tertiarySystemFillColor();
    static UIColor* quaternarySystemFillColor();
    static UIColor* systemBlueColor();
    static UIColor* systemGreenColor();
    static UIColor* systemRedColor();
    static UIColor* systemOrangeColor();
    static UIColor* systemYellowColor();
    static UIColor* systemPinkColor();
    static UIColor* systemPurpleColor();
    static UIColor* systemTealColor();
    static UIColor* systemIndigoColor();
    static UIColor* systemMintColor();
    static UIColor* systemCyanColor();
    static UIColor* systemBrownColor();
    static UIColor* systemGrayColor();
    static UIColor* systemGray2Color();
    static UIColor* systemGray3Color();
    static UIColor* systemGray4Color();
    static UIColor* systemGray5Color();
    static UIColor* systemGray6Color();
    /// The default tint of views: system blue.
    static UIColor* tintColor();
    /// A named colour ("systemBlueColor", "clearColor", ...); null when unknown.
    /// Every one of them is also a class method of the runtime class.
    static UIColor* namedColor(const std::string& selectorName);

    /// The fixed components (valid for Kind::Fixed).
    struct RGBA {
        CGFloat r = 0, g = 0, b = 0, a = 0;
        bool gray = false;
    };
    /// The components as resolved against `traits` (or the current trait
    /// collection); all zero for a pattern.
    RGBA resolvedRGBA(Arg<const UITraitCollection> traits = nullptr) const;

private:
    Kind m_kind = Kind::Fixed;
    RGBA m_rgba;
    Provider m_provider;
    Strong<NSObject> m_pattern;
    std::string m_name;
    friend struct UIColorFactory;
};
