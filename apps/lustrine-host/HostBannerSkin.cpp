#include "apps/lustrine-host/HostBannerSkin.h"

#include "platform/coregraphics/CGImage.h"
#include "platform/coregraphics/ImageIO.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <vector>

namespace fs = std::filesystem;

namespace {

/// 324 × 108 points at 3 pixels a point: the skin's size on the runner's
/// screen at the default width of 86 %.
constexpr int kWidth = 972, kHeight = 324, kCorner = 54;

struct RGB {
    double r, g, b;
};
RGB mix(RGB a, RGB b, double t) { return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t}; }

/// The dusk of the sample theme, left to right: periwinkle, lavender, peach.
RGB sky(double t) {
    constexpr RGB periwinkle{196, 204, 250}, lavender{226, 210, 246}, peach{252, 222, 204};
    return t < 0.5 ? mix(periwinkle, lavender, t * 2) : mix(lavender, peach, (t - 0.5) * 2);
}

/// How much of the pixel lies inside the rounded rectangle, for soft edges.
double coverage(int x, int y) {
    const double cx = std::clamp(double(x) + 0.5, double(kCorner), double(kWidth - kCorner));
    const double cy = std::clamp(double(y) + 0.5, double(kCorner), double(kHeight - kCorner));
    const double d = std::hypot(double(x) + 0.5 - cx, double(y) + 0.5 - cy);
    return std::clamp(double(kCorner) - d + 0.5, 0.0, 1.0);
}

std::vector<uint8_t> drawSkin() {
    std::vector<uint8_t> rgba(size_t(kWidth) * kHeight * 4);
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            const double u = double(x) / (kWidth - 1), v = double(y) / (kHeight - 1);
            RGB c = sky(u);
            // A pale ribbon of light across the lower half.
            const double ribbon = 0.62 + 0.12 * std::sin(u * 6.2 + 0.8);
            const double glow = std::exp(-std::pow((v - ribbon) / 0.09, 2));
            c = mix(c, RGB{255, 255, 255}, 0.45 * glow);
            // A faint shade towards the bottom edge.
            c = mix(c, RGB{170, 160, 220}, 0.18 * v * v);
            const double a = coverage(x, y);
            uint8_t* p = &rgba[(size_t(y) * kWidth + x) * 4];
            p[0] = uint8_t(std::lround(c.r));
            p[1] = uint8_t(std::lround(c.g));
            p[2] = uint8_t(std::lround(c.b));
            p[3] = uint8_t(std::lround(255 * a));
        }
    }
    // A few small stars in the upper right, where no text goes.
    const int stars[][2] = {{870, 40}, {910, 86}, {820, 70}, {940, 30}, {780, 36}};
    for (const auto& s : stars) {
        for (int dy = -4; dy <= 4; ++dy) {
            for (int dx = -4; dx <= 4; ++dx) {
                const double d = std::hypot(dx, dy);
                if (d > 4) continue;
                uint8_t* p = &rgba[(size_t(s[1] + dy) * kWidth + (s[0] + dx)) * 4];
                const double t = 1 - d / 4;
                for (int k = 0; k < 3; ++k) p[k] = uint8_t(std::lround(p[k] + (255 - p[k]) * t));
            }
        }
    }
    return rgba;
}

} // namespace

bool HostProvideBannerSkin(const std::string& containerRoot, std::string* error) {
    const fs::path folder = fs::path(containerRoot) / "Documents" / "Lustrine" / "Beautify" / "BannerAssets";
    const fs::path file = folder / kHostBannerSkinFile;
    std::error_code ec;
    if (fs::exists(file, ec)) return true;
    fs::create_directories(folder, ec);
    const std::vector<uint8_t> rgba = drawSkin();
    const std::vector<uint8_t> png = CGImageCreatePNGData(CGImageCreateWithRGBA(kWidth, kHeight, rgba.data()));
    std::ofstream out(file, std::ios::binary);
    out.write(reinterpret_cast<const char*>(png.data()), std::streamsize(png.size()));
    if (!out) {
        if (error) *error = "cannot write the banner skin " + file.string();
        return false;
    }
    return true;
}
