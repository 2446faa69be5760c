// The image-by-name hooks: UIKit's named images, the host's SVG icon loader
// and its theme manager. Unlike the other hooks these ask the theme first:
// when it has an icon for the name, that is the answer and the host does no
// work at all; only otherwise does the request reach the host's own
// implementation, with its arguments unchanged. Colour, alpha, rotation,
// bundle, traits, configuration and suffix arguments never apply to a theme
// icon.

#include "lustrine/hooks/loader/LSHooks.h"

#include "lustrine/core/LSThemeResourceStore.h"
#include "lustrine/hooks/loader/LSIconHelpers.h"
#include "lustrine/hooks/loader/LSStartup.h"

namespace {

NSString* asName(id name) { return objc::as<NSString>(name); }

Strong<NSObject> asResult(Strong<UIImage> image) { return Strong<NSObject>(image.get()); }

Strong<UIImage> asImage(const Strong<NSObject>& object) { return Strong<UIImage>(objc::as<UIImage>(object.get())); }

Strong<UIImage> inRendering(UIImage* image, UIImageRenderingMode mode) {
    return image ? image->imageWithRenderingMode(mode) : nullptr;
}

/// Family A (UIImage) and D (the theme manager's bitmaps) look the icon up
/// by host name only; A hands it out in its own colours.
Strong<UIImage> hostNameIcon(id name, bool original) {
    if (LSIsExcludedIconName(name) || !LSStartupReady()) return nullptr;
    return original ? LSThemeOriginalIconForHostName(name) : LSThemeIconForHostName(name);
}

/// The lookup of the SVG families: the icon for the host name, else the
/// theme's icon mapped to the host's SVG icon name.
Strong<UIImage> svgIcon(id name) {
    if (LSIsExcludedIconName(name) || !LSStartupReady()) return nullptr;
    LSThemeResourceStore* store = LSThemeResourceStore::shared();
    if (!store->hasResources()) return nullptr;
    if (Strong<UIImage> icon = LSThemeIconForHostName(name)) return icon;
    NSString* text = asName(name);
    return text ? store->imageForSVGName(text) : nullptr;
}

/// Family A: the theme icon in its own colours, else the host.
template <class Original>
Strong<NSObject> familyA(id name, const Original& host) {
    if (Strong<UIImage> icon = hostNameIcon(name, true)) return asResult(icon);
    return host();
}

/// The glass chat style's round plus, whatever the theme and the gate.
Strong<UIImage> roundPlus(id name) { return LSIsRoundMoreButtonIcon(name) ? LSPlusSymbolImage() : nullptr; }

/// Family B: the theme icon fitted to the size the host answers this very
/// request with.
template <class Original>
Strong<NSObject> familyB(id name, const Original& host) {
    if (Strong<UIImage> plus = roundPlus(name)) return asResult(plus);
    if (Strong<UIImage> icon = svgIcon(name)) {
        LSIconOriginalProvider provider = [&] { return asImage(host()); };
        if (Strong<UIImage> fitted = LSScaledIconImage(icon.get(), asName(name), provider)) return asResult(fitted);
    }
    return host();
}

/// Family C: the theme icon at the requested size, its rendering kept.
template <class Original>
Strong<NSObject> familyC(id name, CGSize size, bool withRoundPlus, const Original& host) {
    if (withRoundPlus) {
        if (Strong<UIImage> plus = roundPlus(name)) return asResult(plus);
    }
    if (Strong<UIImage> icon = svgIcon(name)) {
        if (size.width > 0 && size.height > 0) return asResult(LSRedrawImageAtSize(icon.get(), size.width, size.height));
        return asResult(icon);
    }
    return host();
}

/// Family D: the theme icon as the store answers it.
template <class Original>
Strong<NSObject> familyD(id name, const Original& host) {
    if (Strong<UIImage> icon = hostNameIcon(name, false)) return asResult(icon);
    return host();
}

} // namespace

// --- UIImage

Strong<NSObject> LSHookUIImage_imageNamed(id self, SEL cmd, id name) {
    return familyA(name, [&] { return orig_UIImage_imageNamed(self, cmd, name); });
}

Strong<NSObject> LSHookUIImage_imageNamed_inBundle_compatibleWithTraitCollection(id self, SEL cmd, id name, id bundle,
                                                                                 id traits) {
    return familyA(name, [&] { return orig_UIImage_imageNamed_inBundle_compatibleWithTraitCollection(self, cmd, name, bundle, traits); });
}

Strong<NSObject> LSHookUIImage_imageNamed_withTrait(id self, SEL cmd, id name, id traits) {
    return familyA(name, [&] { return orig_UIImage_imageNamed_withTrait(self, cmd, name, traits); });
}

Strong<NSObject> LSHookUIImage_imageNamed_inBundle_withConfiguration(id self, SEL cmd, id name, id bundle, id config) {
    return familyA(name, [&] { return orig_UIImage_imageNamed_inBundle_withConfiguration(self, cmd, name, bundle, config); });
}

// --- WCSVGImage

Strong<NSObject> LSHookWCSVGImage_imageNamed(id self, SEL cmd, id name) {
    return familyB(name, [&] { return orig_WCSVGImage_imageNamed(self, cmd, name); });
}

Strong<NSObject> LSHookWCSVGImage_imageNamed_color(id self, SEL cmd, id name, id color) {
    return familyB(name, [&] { return orig_WCSVGImage_imageNamed_color(self, cmd, name, color); });
}

Strong<NSObject> LSHookWCSVGImage_imageNamed_color_alpha(id self, SEL cmd, id name, id color, CGFloat alpha) {
    return familyB(name, [&] { return orig_WCSVGImage_imageNamed_color_alpha(self, cmd, name, color, alpha); });
}

Strong<NSObject> LSHookWCSVGImage_imageNamed_color_alpha_rotate(id self, SEL cmd, id name, id color, CGFloat alpha,
                                                               CGFloat rotate) {
    return familyB(name, [&] { return orig_WCSVGImage_imageNamed_color_alpha_rotate(self, cmd, name, color, alpha, rotate); });
}

Strong<NSObject> LSHookWCSVGImage_imageNamed_size_color(id self, SEL cmd, id name, CGSize size, id color) {
    return familyC(name, size, true, [&] { return orig_WCSVGImage_imageNamed_size_color(self, cmd, name, size, color); });
}

Strong<NSObject> LSHookWCSVGImage_imageNamed_size_color_alpha_rotate(id self, SEL cmd, id name, CGSize size, id color,
                                                                    CGFloat alpha, CGFloat rotate) {
    return familyC(name, size, false, [&] {
        return orig_WCSVGImage_imageNamed_size_color_alpha_rotate(self, cmd, name, size, color, alpha, rotate);
    });
}

// --- MMThemeManager

Strong<NSObject> LSHookMMThemeManager_imageNamed(id self, SEL cmd, id name) {
    return familyD(name, [&] { return orig_MMThemeManager_imageNamed(self, cmd, name); });
}

Strong<NSObject> LSHookMMThemeManager_imageNamed_warnIfNotFound(id self, SEL cmd, id name, BOOL warn) {
    return familyD(name, [&] { return orig_MMThemeManager_imageNamed_warnIfNotFound(self, cmd, name, warn); });
}

Strong<NSObject> LSHookMMThemeManager_imageNamed_Alpha_Suffix(id self, SEL cmd, id name, CGFloat alpha, id suffix) {
    return familyD(name, [&] { return orig_MMThemeManager_imageNamed_Alpha_Suffix(self, cmd, name, alpha, suffix); });
}

Strong<NSObject> LSHookMMThemeManager_svgImageNamed_size_color_alpha_angle_ignoreNotFound(id self, SEL cmd, id name,
                                                                                         CGSize size, id color,
                                                                                         CGFloat alpha, CGFloat angle,
                                                                                         BOOL ignoreNotFound) {
    // Family E: the SVG lookup in its own colours, the size left to the view.
    if (asName(name)) {
        if (Strong<UIImage> icon = svgIcon(name)) return asResult(inRendering(icon.get(), UIImageRenderingModeAlwaysOriginal));
    }
    return orig_MMThemeManager_svgImageNamed_size_color_alpha_angle_ignoreNotFound(self, cmd, name, size, color, alpha,
                                                                                 angle, ignoreNotFound);
}
