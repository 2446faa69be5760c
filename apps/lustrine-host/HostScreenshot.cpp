/*
 * Stages a screenshot and collects what the extension makes of it. HostRenderWatermarkedScreenshot
 * draws its two pictures to the size of the shot, writes them into the container, puts the shot
 * into an emptied photo library, posts the notification and looks for a second asset. It does not
 * apply HostWatermarkSettings itself, so the caller must have those in force beforehand. The photo
 * library is shared state, and it is emptied again once the result is read.
 */
#include "apps/lustrine-host/HostScreenshot.h"

#include "host/launcher/HostScreens.h"
#include "platform/coregraphics/ImageIO.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/NSNotification.h"
#include "platform/photos/Photos.h"
#include "platform/uikit/UIImage.h"
#include "platform/uikit/UIWindow.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>

namespace fs = std::filesystem;

namespace {

bool fail(std::string* error, std::string message) {
    if (error) *error = std::move(message);
    return false;
}

// Calls `at` once per pixel, row by row, and packs the answers as four bytes each without padding:
// at a width of 1170, pixel (5, 2) starts at byte 9380.
CGImageRef drawn(size_t w, size_t h, const std::function<CGPixel(size_t, size_t)>& at) {
    std::vector<uint8_t> rgba(w * h * 4);
    for (size_t y = 0; y < h; ++y) {
        for (size_t x = 0; x < w; ++x) {
            const CGPixel p = at(x, y);
            uint8_t* q = &rgba[(y * w + x) * 4];
            q[0] = p.r, q[1] = p.g, q[2] = p.b, q[3] = p.a;
        }
    }
    return CGImageCreateWithRGBA(w, h, rgba.data());
}

bool writePNG(const fs::path& path, const CGImageRef& image, std::string* error) {
    const std::vector<uint8_t> png = CGImageCreatePNGData(image);
    std::error_code ec;
    // The error code is not looked at, because a folder that could not be made shows up as a
    // failed write below.
    fs::create_directories(path.parent_path(), ec);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(png.data()), std::streamsize(png.size()));
    // Closing flushes the buffer, so the check after it also catches a write that fails late.
    out.close();
    if (png.empty() || !out) return fail(error, "could not write " + path.string());
    return true;
}

/// Diagonal orange bands, as wide as the gaps between them, over the whole
/// screenshot.
CGImageRef stripes(size_t w, size_t h, double scale) {
    // At scale 3 a band is 48 pixels: (20, 10) has the sum 30 and is orange, (40, 10) has 50 and
    // is clear.
    const size_t band = size_t(std::lround(16 * scale));
    return drawn(w, h, [band](size_t x, size_t y) {
        return ((x + y) / band) % 2 == 0 ? CGPixel{255, 140, 0, 255} : CGPixel{0, 0, 0, 0};
    });
}

/// A dark phone around a screenshot of w × h pixels, with the shell's
/// default insets (90 above, 30 at the sides, 120 below) open as its window
/// and rounded outer corners.
CGImageRef phoneShell(size_t w, size_t h) {
    const size_t ws = w + 60, hs = h + 210;
    const double r = 80;
    return drawn(ws, hs, [=](size_t x, size_t y) {
        if (x >= 30 && x < 30 + w && y >= 90 && y < 90 + h) return CGPixel{0, 0, 0, 0};
        // The nearest point of the shell inset by `r`; only in the corners can a pixel be farther
        // than `r` from it. Pixel (0, 0) is measured from (80, 80), about 112 away, and stays
        // clear. The clamp needs a shell at least 160 pixels wide, so `w` must be 100 or more.
        const double cx = std::clamp(double(x) + 0.5, r, double(ws) - r), cy = std::clamp(double(y) + 0.5, r, double(hs) - r);
        if (std::hypot(double(x) + 0.5 - cx, double(y) + 0.5 - cy) > r) return CGPixel{0, 0, 0, 0};
        return CGPixel{36, 36, 44, 255};
    });
}

} // namespace

// The file names are the constants the pictures are written under, so settings and files stay in
// step.
std::vector<std::pair<std::string, std::string>> HostWatermarkSettings() {
    return {{"ss.watermark", "true"}, {"ss.wmImage", kHostWatermarkFile}, {"ss.wmOpacity", "35"},
            {"ss.shell", "true"},     {"ss.shellBg", kHostShellFile}};
}

bool HostRenderWatermarkedScreenshot(const std::string& containerRoot, const std::string& screen, HostAppearance appearance,
                                     const std::string& file, double scale, std::string* error) {
    std::string reason;
    HostSetAppearance(appearance);
    if (!HostShowScreen(screen, &reason)) return fail(error, reason);
    HostRunUntilSettled();

    // What the system saves when the user presses the buttons: the screen
    // with every window on it.
    CGImageRef shot = LSRenderScreen(scale);
    if (!shot) return fail(error, "the screen rendered to nothing");
    const size_t w = CGImageGetWidth(shot), h = CGImageGetHeight(shot);
    const fs::path assets = fs::path(containerRoot) / "Documents" / "Lustrine" / "Beautify" / "ScreenshotAssets";
    // Both pictures must be on disk before the notification goes out, since the extension's work
    // starts from it.
    if (!writePNG(assets / "Watermark" / kHostWatermarkFile, stripes(w, h, scale), error)) return false;
    if (!writePNG(assets / "Shell" / kHostShellFile, phoneShell(w, h), error)) return false;

    // Emptied first, so that any asset besides `original` found later arrived during this run.
    LSPhotoLibraryReset();
    Strong<PHAsset> original = LSPhotoLibraryAddImage(UIImagePNGRepresentation(UIImage::imageWithCGImage(shot)), NSDate::date(),
                                                      PHAssetMediaSubtypePhotoScreenshot);
    // Posted only after the shot is in the library, where the extension expects to find it.
    NSNotificationCenter::defaultCenter()->postNotificationName(UIApplicationUserDidTakeScreenshotNotification, nullptr);
    // The extension looks 1.5 s later, and again at 2.5 and 3.5 s.
    HostRunUntilSettled(4);
    Strong<NSData> marked;
    Strong<NSArray> assetsNow = LSPhotoLibraryAssets();
    for (NSUInteger i = 0; assetsNow && i < assetsNow->count(); ++i) {
        auto* asset = objc::as<PHAsset>(assetsNow->objectAtIndex(i));
        // Told apart by identity; if several were added, the last one listed is taken.
        if (asset && asset != original.get()) marked = LSPhotoLibraryDataOfAsset(asset);
    }
    LSPhotoLibraryReset();
    if (!marked) return fail(error, "the extension saved no marked copy of the screenshot");
    Strong<UIImage> image = UIImage::imageWithData(marked);
    if (!image || !image->CGImage()) return fail(error, "the marked copy is no picture");
    return writePNG(file, image->CGImage(), error);
}
