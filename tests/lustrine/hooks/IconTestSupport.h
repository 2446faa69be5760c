#pragma once
// What the icon hook tests share: the host started over a theme of flat
// colour icons with a counter under every image-by-name method, so that a
// test sees whether the host's own implementation ran; and the reads of an
// image's size, colour and rendering.

#include "support/ThemedHost.h"

#include "host/services/MMThemeManager.h"
#include "host/services/WCSVGImage.h"
#include "lustrine/core/LSSettings.h"
#include "platform/uikit/UIImage.h"

#include <array>
#include <string>
#include <vector>

namespace icontest {

/// The image-by-name methods, in the order of their installation.
enum Method : size_t {
    UIImageNamed,
    UIImageNamedBundleTraits,
    UIImageNamedWithTrait,
    UIImageNamedBundleConfiguration,
    SVGNamed,
    SVGNamedColor,
    SVGNamedColorAlpha,
    SVGNamedColorAlphaRotate,
    SVGNamedSizeColor,
    SVGNamedSizeColorAlphaRotate,
    ThemeNamed,
    ThemeNamedWarn,
    ThemeNamedAlphaSuffix,
    ThemeSVGNamed,
    kMethodCount,
};

/// Calls of the host's own implementation of each method since the last reset.
inline std::array<int, kMethodCount>& hostCalls() {
    static std::array<int, kMethodCount> s_calls{};
    return s_calls;
}

template <size_t N, class... A>
struct Counter {
    static inline objc::Original<Strong<NSObject>(A...)> slot;
    static Strong<NSObject> body(id self, SEL cmd, A... args) {
        ++hostCalls()[N];
        return slot(self, cmd, args...);
    }
    static void install(Class cls, const char* selector) {
        MSHookMessageEx(cls, objc::sel_registerName(selector), &body, &slot);
    }
};

/// Puts a counter under every method; the extension's hooks, installed
/// later, then reach the host through it.
inline void installCounters() {
    Class image = objc::object_getClass(UIImage::class_());
    Class svg = objc::object_getClass(WCSVGImage::class_());
    Class theme = MMThemeManager::class_();
    Counter<UIImageNamed, id>::install(image, "imageNamed:");
    Counter<UIImageNamedBundleTraits, id, id, id>::install(image, "imageNamed:inBundle:compatibleWithTraitCollection:");
    Counter<UIImageNamedWithTrait, id, id>::install(image, "_imageNamed:withTrait:");
    Counter<UIImageNamedBundleConfiguration, id, id, id>::install(image, "imageNamed:inBundle:withConfiguration:");
    Counter<SVGNamed, id>::install(svg, "imageNamed:");
    Counter<SVGNamedColor, id, id>::install(svg, "imageNamed:color:");
    Counter<SVGNamedColorAlpha, id, id, CGFloat>::install(svg, "imageNamed:color:alpha:");
    Counter<SVGNamedColorAlphaRotate, id, id, CGFloat, CGFloat>::install(svg, "imageNamed:color:alpha:rotate:");
    Counter<SVGNamedSizeColor, id, CGSize, id>::install(svg, "imageNamed:size:color:");
    Counter<SVGNamedSizeColorAlphaRotate, id, CGSize, id, CGFloat, CGFloat>::install(svg, "imageNamed:size:color:alpha:rotate:");
    Counter<ThemeNamed, id>::install(theme, "imageNamed:");
    Counter<ThemeNamedWarn, id, BOOL>::install(theme, "imageNamed:warnIfNotFound:");
    Counter<ThemeNamedAlphaSuffix, id, CGFloat, id>::install(theme, "imageNamed:Alpha:Suffix:");
    Counter<ThemeSVGNamed, id, CGSize, id, CGFloat, CGFloat, BOOL>::install(theme,
                                                                          "svgImageNamed:size:color:alpha:angle:ignoreNotFound:");
}

/// A string that lives for the rest of the test's process, for the calls
/// that take a plain pointer.
inline NSString* kept(std::string_view text) {
    static std::vector<Strong<NSString>> s_kept;
    s_kept.push_back(NSString::make(text));
    return s_kept.back().get();
}

inline int totalHostCalls() {
    int n = 0;
    for (int c : hostCalls()) n += c;
    return n;
}

inline void resetHostCalls() { hostCalls().fill(0); }

/// The centre pixel of an image's bitmap.
inline CGPixel centreOf(Arg<UIImage> image) {
    if (!image || !image->CGImage()) return {};
    const CGImageRef& bitmap = image->CGImage();
    return CGImageGetPixel(bitmap, CGImageGetWidth(bitmap) / 2, CGImageGetHeight(bitmap) / 2);
}

inline bool sameColour(const CGPixel& a, const CGPixel& b) {
    auto d = [](uint8_t x, uint8_t y) { return std::abs(int(x) - int(y)); };
    return d(a.r, b.r) <= 3 && d(a.g, b.g) <= 3 && d(a.b, b.b) <= 3 && d(a.a, b.a) <= 3;
}

inline std::string describe(const CGPixel& p) {
    return std::to_string(p.r) + "," + std::to_string(p.g) + "," + std::to_string(p.b) + "," + std::to_string(p.a);
}

} // namespace icontest

/// The host with counters under its image-by-name methods, started with the
/// extension over a theme the test writes.
class IconHostTest : public ThemedHostTest {
protected:
    HostLaunchResult startCounting(HostAppearance appearance = HostAppearance::Light) {
        HostLaunchOptions o;
        o.containerRoot = container().root();
        o.appearance = appearance;
        HostLaunchResult host = HostLaunchInProcess(o);
        EXPECT_TRUE(host.ok) << host.error;
        icontest::installCounters();
        LSStartup();
        HostRunUntilIdle();
        // A theme of icons only has no dark pictures, and loading it turns
        // force-light on; the tests choose the appearance themselves.
        LSSettings::shared()->setForceLightModeEnabled(NO);
        icontest::resetHostCalls();
        return host;
    }
};
