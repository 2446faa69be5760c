#include "lustrine/hooks/chat/LSImageNameHooks.h"

// Every body calls the host's original first, with the arguments it was given,
// and hands back what the original answered.

// --- UIImage

objc::Original<Strong<NSObject>(id)> orig_UIImage_imageNamed;
Strong<NSObject> LSHookUIImage_imageNamed(id self, SEL cmd, id name) {
    return orig_UIImage_imageNamed(self, cmd, name);
}

objc::Original<Strong<NSObject>(id, id, id)> orig_UIImage_imageNamed_inBundle_compatibleWithTraitCollection;
Strong<NSObject>
LSHookUIImage_imageNamed_inBundle_compatibleWithTraitCollection(id self, SEL cmd, id name, id bundle, id traits) {
    return orig_UIImage_imageNamed_inBundle_compatibleWithTraitCollection(self, cmd, name, bundle, traits);
}

objc::Original<Strong<NSObject>(id, id)> orig_UIImage_imageNamed_withTrait;
Strong<NSObject> LSHookUIImage_imageNamed_withTrait(id self, SEL cmd, id name, id trait) {
    return orig_UIImage_imageNamed_withTrait(self, cmd, name, trait);
}

objc::Original<Strong<NSObject>(id, id, id)> orig_UIImage_imageNamed_inBundle_withConfiguration;
Strong<NSObject>
LSHookUIImage_imageNamed_inBundle_withConfiguration(id self, SEL cmd, id name, id bundle, id configuration) {
    return orig_UIImage_imageNamed_inBundle_withConfiguration(self, cmd, name, bundle, configuration);
}

// --- WCSVGImage

objc::Original<Strong<NSObject>(id)> orig_WCSVGImage_imageNamed;
Strong<NSObject> LSHookWCSVGImage_imageNamed(id self, SEL cmd, id name) {
    return orig_WCSVGImage_imageNamed(self, cmd, name);
}

objc::Original<Strong<NSObject>(id, id)> orig_WCSVGImage_imageNamed_color;
Strong<NSObject> LSHookWCSVGImage_imageNamed_color(id self, SEL cmd, id name, id color) {
    return orig_WCSVGImage_imageNamed_color(self, cmd, name, color);
}

objc::Original<Strong<NSObject>(id, id, CGFloat)> orig_WCSVGImage_imageNamed_color_alpha;
Strong<NSObject> LSHookWCSVGImage_imageNamed_color_alpha(id self, SEL cmd, id name, id color, CGFloat alpha) {
    return orig_WCSVGImage_imageNamed_color_alpha(self, cmd, name, color, alpha);
}

objc::Original<Strong<NSObject>(id, id, CGFloat, CGFloat)> orig_WCSVGImage_imageNamed_color_alpha_rotate;
Strong<NSObject>
LSHookWCSVGImage_imageNamed_color_alpha_rotate(id self, SEL cmd, id name, id color, CGFloat alpha, CGFloat degrees) {
    return orig_WCSVGImage_imageNamed_color_alpha_rotate(self, cmd, name, color, alpha, degrees);
}

objc::Original<Strong<NSObject>(id, CGSize, id)> orig_WCSVGImage_imageNamed_size_color;
Strong<NSObject> LSHookWCSVGImage_imageNamed_size_color(id self, SEL cmd, id name, CGSize size, id color) {
    return orig_WCSVGImage_imageNamed_size_color(self, cmd, name, size, color);
}

objc::Original<Strong<NSObject>(id, CGSize, id, CGFloat, CGFloat)> orig_WCSVGImage_imageNamed_size_color_alpha_rotate;
Strong<NSObject> LSHookWCSVGImage_imageNamed_size_color_alpha_rotate(
    id self, SEL cmd, id name, CGSize size, id color, CGFloat alpha, CGFloat degrees) {
    return orig_WCSVGImage_imageNamed_size_color_alpha_rotate(self, cmd, name, size, color, alpha, degrees);
}

// --- MMThemeManager

objc::Original<Strong<NSObject>(id)> orig_MMThemeManager_imageNamed;
Strong<NSObject> LSHookMMThemeManager_imageNamed(id self, SEL cmd, id name) {
    return orig_MMThemeManager_imageNamed(self, cmd, name);
}

objc::Original<Strong<NSObject>(id, BOOL)> orig_MMThemeManager_imageNamed_warnIfNotFound;
Strong<NSObject> LSHookMMThemeManager_imageNamed_warnIfNotFound(id self, SEL cmd, id name, BOOL warn) {
    return orig_MMThemeManager_imageNamed_warnIfNotFound(self, cmd, name, warn);
}

objc::Original<Strong<NSObject>(id, CGFloat, id)> orig_MMThemeManager_imageNamed_Alpha_Suffix;
Strong<NSObject> LSHookMMThemeManager_imageNamed_Alpha_Suffix(id self, SEL cmd, id name, CGFloat alpha, id suffix) {
    return orig_MMThemeManager_imageNamed_Alpha_Suffix(self, cmd, name, alpha, suffix);
}

objc::Original<Strong<NSObject>(id, CGSize, id, CGFloat, CGFloat, BOOL)>
    orig_MMThemeManager_svgImageNamed_size_color_alpha_angle_ignoreNotFound;
Strong<NSObject> LSHookMMThemeManager_svgImageNamed_size_color_alpha_angle_ignoreNotFound(
    id self, SEL cmd, id name, CGSize size, id color, CGFloat alpha, CGFloat angle, BOOL ignoreNotFound) {
    return orig_MMThemeManager_svgImageNamed_size_color_alpha_angle_ignoreNotFound(
        self, cmd, name, size, color, alpha, angle, ignoreNotFound);
}
