#pragma once
// The themed host's screens as a person sees them: the page on top of the
// selected tab, the window drawn after the host has laid that page out once
// more and the clock has run past the delayed passes, and what the render
// tests read back from the picture.

#include "support/ThemedHost.h"
#include "support/VisiblePage.h"

#include "platform/render/Renderer.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace hostrender {

/// Whether two pixels show the same colour, opacity aside, within
/// `tolerance` in every channel. An object rather than a function, so that
/// EXPECT_PRED2 takes it with the tolerance left out.
struct Near {
    bool operator()(const CGPixel& a, const CGPixel& b, int tolerance = 3) const {
        auto d = [](uint8_t x, uint8_t y) { return std::abs(int(x) - int(y)); };
        return d(a.r, b.r) <= tolerance && d(a.g, b.g) <= tolerance && d(a.b, b.b) <= tolerance;
    }
};
inline constexpr Near near{};

/// The share of the pixels of rows [top, bottom), every second one across
/// the whole width, that show `colour`.
inline double share(const CGImageRef& image, CGPixel colour, size_t top, size_t bottom) {
    size_t hits = 0, all = 0;
    for (size_t y = top; y < bottom; y += 2) {
        for (size_t x = 0; x < CGImageGetWidth(image); x += 2) {
            ++all;
            if (near(CGImageGetPixel(image, x, y), colour)) ++hits;
        }
    }
    return all ? double(hits) / double(all) : 0;
}

/// Writes `image` as `name`.png into the folder LUSTRINE_TEST_RENDERS names,
/// when it names one: for a person to look at when a check fails.
inline void keepRender(const CGImageRef& image, const std::string& name) {
    const char* dir = std::getenv("LUSTRINE_TEST_RENDERS");
    if (!dir) return;
    std::vector<uint8_t> bytes = CGImageCreatePNGData(image);
    std::ofstream(std::filesystem::path(dir) / (name + ".png"), std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

/// What the host lays out again with the visible page before the screen is
/// drawn, beyond the page's own view.
struct NextLayout {
    /// Marks more views as needing layout, after the page's view and before
    /// it lays itself out (a table header that paints itself anew).
    std::function<void(UIViewController* page)> alsoMark;
    /// The page's navigation bar is laid out after the page.
    bool navigationBar = false;
};

} // namespace hostrender

/// The host brought up with a test theme (ThemedHostTest), and its screens
/// rendered the way the runner draws them.
class HostRenderTest : public ThemedHostTest {
protected:
    static UINavigationController* visibleNavigation() { return hostpage::visibleNavigation(); }
    static UIViewController* visiblePage() { return hostpage::visiblePage(); }

    /// The screen after the host laid the visible page out once more (what
    /// the host paints on its next pass must not cover the theme) and the
    /// delayed passes ran: drawn once, since a crossfade starts when it is
    /// first drawn, then the clock run past its end and past the page's
    /// delayed clearing, and drawn again.
    static CGImageRef renderAfterNextLayout(const std::string& name, const hostrender::NextLayout& also = {}) {
        UIViewController* page = visiblePage();
        if (page && page->viewIfLoaded()) {
            page->view()->setNeedsLayout();
            if (also.alsoMark) also.alsoMark(page);
            page->view()->layoutIfNeeded();
            UINavigationController* nav = also.navigationBar ? page->navigationController() : nullptr;
            if (nav) {
                nav->navigationBar()->setNeedsLayout();
                nav->navigationBar()->layoutIfNeeded();
            }
        }
        HostRunUntilIdle();
        (void)LSRenderLayer(HostKeyWindow()->layer(), 1);
        LSPlatformAdvanceClock(1.0);
        HostRunUntilIdle();
        CGImageRef image = LSRenderLayer(HostKeyWindow()->layer(), 1);
        hostrender::keepRender(image, name);
        return image;
    }
};

/// The Moments pages' tests: a theme of one-colour pictures for the Moments
/// timeline and for every page, light and dark.
class MomentsThemeTest : public HostRenderTest {
protected:
    static constexpr CGPixel kMoments{60, 60, 200, 255};
    static constexpr CGPixel kMomentsDark{20, 20, 80, 255};
    static constexpr CGPixel kGlobal{200, 60, 60, 255};
    static constexpr CGPixel kGlobalDark{90, 20, 20, 255};

    static inline const std::vector<themedhost::ThemeFile> kMomentsTheme = {
        {"res/bg_moments.png", themedhost::png(kMoments)},
        {"res/bg_moments_dark.png", themedhost::png(kMomentsDark)},
        {"res/bg_global.png", themedhost::png(kGlobal)},
        {"res/bg_global_dark.png", themedhost::png(kGlobalDark)}};
};
