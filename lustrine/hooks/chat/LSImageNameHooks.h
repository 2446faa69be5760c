#pragma once
// Hooks of the icons looked up by name: UIKit's named images, the host's SVG
// icons and its theme manager.
//
// LSHook<Role>_<selector> replaces that selector on the host class of the
// role and reaches the host's own implementation through orig_<Role>_<selector>;
// LSAdded<Role>_<name> is a method the extension adds to that class. The
// install table says which class and selector each one belongs to.

#include "lustrine/hooks/loader/LSHookSupport.h"

// UIImage
extern objc::Original<Strong<NSObject>(id)> orig_UIImage_imageNamed;
Strong<NSObject> LSHookUIImage_imageNamed(id self, SEL cmd, id name);
extern objc::Original<Strong<NSObject>(id, id, id)> orig_UIImage_imageNamed_inBundle_compatibleWithTraitCollection;
Strong<NSObject>
LSHookUIImage_imageNamed_inBundle_compatibleWithTraitCollection(id self, SEL cmd, id name, id bundle, id traits);
extern objc::Original<Strong<NSObject>(id, id)> orig_UIImage_imageNamed_withTrait;
Strong<NSObject> LSHookUIImage_imageNamed_withTrait(id self, SEL cmd, id name, id trait);
extern objc::Original<Strong<NSObject>(id, id, id)> orig_UIImage_imageNamed_inBundle_withConfiguration;
Strong<NSObject>
LSHookUIImage_imageNamed_inBundle_withConfiguration(id self, SEL cmd, id name, id bundle, id configuration);

// WCSVGImage
extern objc::Original<Strong<NSObject>(id)> orig_WCSVGImage_imageNamed;
Strong<NSObject> LSHookWCSVGImage_imageNamed(id self, SEL cmd, id name);
extern objc::Original<Strong<NSObject>(id, id)> orig_WCSVGImage_imageNamed_color;
Strong<NSObject> LSHookWCSVGImage_imageNamed_color(id self, SEL cmd, id name, id color);
extern objc::Original<Strong<NSObject>(id, id, CGFloat)> orig_WCSVGImage_imageNamed_color_alpha;
Strong<NSObject> LSHookWCSVGImage_imageNamed_color_alpha(id self, SEL cmd, id name, id color, CGFloat alpha);
extern objc::Original<Strong<NSObject>(id, id, CGFloat, CGFloat)> orig_WCSVGImage_imageNamed_color_alpha_rotate;
Strong<NSObject>
LSHookWCSVGImage_imageNamed_color_alpha_rotate(id self, SEL cmd, id name, id color, CGFloat alpha, CGFloat degrees);
extern objc::Original<Strong<NSObject>(id, CGSize, id)> orig_WCSVGImage_imageNamed_size_color;
Strong<NSObject> LSHookWCSVGImage_imageNamed_size_color(id self, SEL cmd, id name, CGSize size, id color);
extern objc::Original<Strong<NSObject>(id, CGSize, id, CGFloat, CGFloat)>
    orig_WCSVGImage_imageNamed_size_color_alpha_rotate;
Strong<NSObject> LSHookWCSVGImage_imageNamed_size_color_alpha_rotate(
    id self, SEL cmd, id name, CGSize size, id color, CGFloat alpha, CGFloat degrees);

// MMThemeManager
extern objc::Original<Strong<NSObject>(id)> orig_MMThemeManager_imageNamed;
Strong<NSObject> LSHookMMThemeManager_imageNamed(id self, SEL cmd, id name);
extern objc::Original<Strong<NSObject>(id, BOOL)> orig_MMThemeManager_imageNamed_warnIfNotFound;
Strong<NSObject> LSHookMMThemeManager_imageNamed_warnIfNotFound(id self, SEL cmd, id name, BOOL warn);
extern objc::Original<Strong<NSObject>(id, CGFloat, id)> orig_MMThemeManager_imageNamed_Alpha_Suffix;
Strong<NSObject> LSHookMMThemeManager_imageNamed_Alpha_Suffix(id self, SEL cmd, id name, CGFloat alpha, id suffix);
extern objc::Original<Strong<NSObject>(id, CGSize, id, CGFloat, CGFloat, BOOL)>
    orig_MMThemeManager_svgImageNamed_size_color_alpha_angle_ignoreNotFound;
Strong<NSObject> LSHookMMThemeManager_svgImageNamed_size_color_alpha_angle_ignoreNotFound(
    id self, SEL cmd, id name, CGSize size, id color, CGFloat alpha, CGFloat angle, BOOL ignoreNotFound);
