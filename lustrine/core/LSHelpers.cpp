/*
 * Supplies storage paths, colour and file name conversions, folder and preview lookups, cached
 * image loading, edge trimming and the search for a view's controller. The storage paths all grow
 * from one documents root, which is looked up once, kept under a mutex and given a new generation
 * number when it is reset. Images are cached by path text alone, so after a file is replaced
 * LSCachedImageAtPath may keep returning the old picture until LSEvictCachedImage or
 * LSClearImageCache is called.
 */
#include "lustrine/core/LSHelpers.h"

#include "platform/coregraphics/CGContext.h"
#include "platform/uikit/UIColor.h"
#include "platform/uikit/UIImage.h"
#include "platform/uikit/UIResponder.h"
#include "platform/uikit/UIViewController.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <mutex>
#include <new>

Strong<NSError> LSMakeError(NSStringArg domain, NSInteger code, NSStringArg message) {
    return NSError::make(domain, code, message);
}

// ---------------------------------------------------------------------------
// Storage layout

namespace {

std::mutex s_documentsMutex;
// Guarded by s_documentsMutex; null means the folder has not been looked up since start or since
// the last reset.
Strong<NSString> s_documentsPath;
// Starts at 1 and only grows, so a caller that keeps something derived from the root can store
// this number and compare it later.
std::atomic<uint64_t> s_documentsGeneration{1};

Strong<NSString> join(const Strong<NSString>& base, const char* component) {
    return base->stringByAppendingPathComponent(component);
}

} // namespace

// The lock covers both the lookup and the copy of the result, so a reset on another thread cannot
// clear the string halfway. When the system names no documents folder, the temporary directory
// takes its place and is kept just the same until a reset.
Strong<NSString> LSDocumentsPath() {
    std::lock_guard lock(s_documentsMutex);
    if (!s_documentsPath) {
        Strong<NSArray> found = NSSearchPathForDirectoriesInDomains(NSDocumentDirectory, NSUserDomainMask, true);
        auto* first = found ? objc::as<NSString>(found->firstObject()) : nullptr;
        s_documentsPath = (first && first->length() > 0) ? Strong<NSString>(first) : NSTemporaryDirectory();
    }
    return s_documentsPath;
}

void LSResetDocumentsPathForTesting() {
    std::lock_guard lock(s_documentsMutex);
    s_documentsPath.reset();
    // Raised after the path is cleared and while the lock is held, so a thread that sees the new
    // number and then calls LSDocumentsPath gets a fresh lookup.
    s_documentsGeneration.fetch_add(1, std::memory_order_acq_rel);
}

uint64_t LSDocumentsPathGeneration() { return s_documentsGeneration.load(std::memory_order_acquire); }

// These functions only build text and create nothing on disk; LSEnsureDirectory makes a folder.
// Each call starts again from LSDocumentsPath and so follows a reset. LSMaterialsPath, for
// example, yields Lustrine/Beautify/NavAvatar/materials under the root.
Strong<NSString> LSThemesPath() { return join(LSDocumentsPath(), "Lustrine/Themes"); }
Strong<NSString> LSInstalledThemesPath() { return join(LSThemesPath(), "installed"); }
Strong<NSString> LSThemeTempPath() { return join(LSThemesPath(), "temp"); }
Strong<NSString> LSActiveThemeIdPath() { return join(LSThemesPath(), ".active_theme_id"); }
Strong<NSString> LSPluginEnabledBackupPath() { return join(LSThemesPath(), ".plugin_enabled"); }
Strong<NSString> LSBeautifyPath() { return join(LSDocumentsPath(), "Lustrine/Beautify"); }
Strong<NSString> LSAvatarAssetsPath() { return join(LSBeautifyPath(), "AvatarAssets"); }
Strong<NSString> LSScreenshotAssetsPath() { return join(LSBeautifyPath(), "ScreenshotAssets"); }
Strong<NSString> LSBannerAssetsPath() { return join(LSBeautifyPath(), "BannerAssets"); }
Strong<NSString> LSNameplatesPath() { return join(LSBeautifyPath(), "Nameplates"); }
Strong<NSString> LSNavAvatarPath() { return join(LSBeautifyPath(), "NavAvatar"); }
Strong<NSString> LSMaterialsPath() { return join(LSNavAvatarPath(), "materials"); }
Strong<NSString> LSSelfAvatarPath() { return join(LSNavAvatarPath(), "self_avatar.png"); }
Strong<NSString> LSContactsPlistPath() { return join(LSNavAvatarPath(), "contacts.plist"); }

// ---------------------------------------------------------------------------
// Colour and text

namespace {

int hexDigitValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

/// Reads hex digits from the start until the first other character, as a
/// scanner would; a string that does not start with a digit reads as 0.
uint32_t scanHex32(std::string_view text) {
    uint32_t value = 0;
    for (char c : text) {
        int digit = hexDigitValue(c);
        if (digit < 0) break;
        value = (value << 4) | static_cast<uint32_t>(digit);
    }
    return value;
}

/// One colour component times 255, truncated and held to a byte.
int componentByte(CGFloat component) {
    double scaled = component * 255.0;
    // std::clamp passes NaN through and converting NaN to int is undefined, so it has to be caught
    // first. Infinities are handled by the clamp.
    if (std::isnan(scaled)) return 0;
    return static_cast<int>(std::clamp(scaled, 0.0, 255.0));
}

} // namespace

// Accepts RRGGBB, or RRGGBBAA with alpha last, with or without "#"; any other length gives system
// blue. "#FF8000" scans to 0xFF8000, which splits into red 255, green 128, blue 0 and full alpha.
Strong<UIColor> LSColorFromHex(NSStringArg hex) {
    Strong<NSString> digits =
        NSString::make(hex.view())->stringByReplacingOccurrencesOfString("#", "")->uppercaseString();
    NSUInteger length = digits->length();
    // Also bounds the scan: eight hex digits exactly fill the 32-bit value, so no digit is shifted
    // out.
    if (length != 8 && length != 6) return UIColor::systemBlueColor();

    uint32_t value = scanHex32(digits->view());
    uint32_t r, g, b, a;
    if (length == 8) {
        r = (value >> 24) & 0xFF;
        g = (value >> 16) & 0xFF;
        b = (value >> 8) & 0xFF;
        a = value & 0xFF;
    } else {
        r = (value >> 16) & 0xFF;
        g = (value >> 8) & 0xFF;
        b = value & 0xFF;
        a = 0xFF;
    }
    return UIColor::colorWithRed(r / 255.0, g / 255.0, b / 255.0, a / 255.0);
}

// Alpha is read but not written, so a translucent colour comes back opaque through LSColorFromHex.
// A null colour, or one that cannot be expressed as RGB, gives black.
Strong<NSString> LSHexFromColor(Arg<UIColor> color) {
    CGFloat r = 0, g = 0, b = 0, a = 0;
    if (!color || !color->getRed(&r, &g, &b, &a)) return NSString::make("#000000");
    // Extended-range colours carry components outside 0...1; holding each to a
    // byte keeps the text six digits long so that LSColorFromHex reads it back.
    return NSString::stringWithFormat("#%02X%02X%02X", componentByte(r), componentByte(g), componentByte(b));
}

Strong<NSString> LSTrimmedString(NSStringArg s) {
    return NSString::make(s.view())->stringByTrimmingCharactersInSet(NSCharacterSet::whitespaceAndNewlineCharacterSet());
}

// ---------------------------------------------------------------------------
// Files and folders

BOOL LSEnsureDirectory(NSStringArg path, Strong<NSError>* error) {
    if (path.view().empty()) {
        LSSetError(error, LSMakeError(kLSErrorDomain, kLSErrorEmptyPath, "路径为空"));
        return NO;
    }
    NSFileManager* fm = NSFileManager::defaultManager();
    bool isDirectory = false;
    if (fm->fileExistsAtPath(path, &isDirectory)) {
        if (isDirectory) return YES;
        LSSetError(error, LSMakeError(kLSErrorDomain, kLSErrorPathIsFile, "路径已存在且不是文件夹"));
        return NO;
    }
    // The true argument creates missing parents too, so a nested path needs one call. The file
    // manager reports its own failure through error.
    return fm->createDirectoryAtPath(path, true, nullptr, error);
}

Strong<NSString> LSThemePreviewFile(NSStringArg folder) {
    if (folder.view().empty()) return nullptr;
    Strong<NSString> base = NSString::make(folder.view());
    NSFileManager* fm = NSFileManager::defaultManager();
    // Order is priority: a preview beats a cover, and png beats jpg within each. Only existence is
    // checked; the picture is not decoded here.
    for (const char* name : {"preview.png", "preview.jpg", "cover.png", "cover.jpg"}) {
        Strong<NSString> candidate = base->stringByAppendingPathComponent(name);
        if (fm->fileExistsAtPath(candidate)) return candidate;
    }
    return nullptr;
}

namespace {

NSCache* imageCache() {
    // Built once, on first use, and never released, so the raw pointer stays valid for the life of
    // the process. NSCache does its own locking, and may drop entries before the limit of 80 is
    // reached.
    static NSCache* s_cache = [] {
        NSCache* cache = objc::make<NSCache>().leak();
        cache->setCountLimit(80);
        return cache;
    }();
    return s_cache;
}

} // namespace

Strong<UIImage> LSCachedImageAtPath(NSStringArg path) {
    if (path.view().empty()) return nullptr;
    Strong<NSString> key = NSString::make(path.view());
    NSCache* cache = imageCache();
    if (auto cached = objc::as<UIImage>(cache->objectForKey(key.get()))) return cached;
    Strong<UIImage> image = UIImage::imageWithContentsOfFile(key);
    // A failed load is not remembered, so a file that appears later is found by the next call.
    if (image) cache->setObject(image, key.get());
    return image;
}

void LSEvictCachedImage(NSStringArg path) {
    if (path.view().empty()) return;
    imageCache()->removeObjectForKey(path.view());
}

void LSClearImageCache() { imageCache()->removeAllObjects(); }

// Turns free text into a single file name, or null when nothing usable remains. " ..a/b:c " is
// trimmed to "..a/b:c", becomes "..a_b_c" and ends as "a_b_c".
Strong<NSString> LSSanitizedFileName(NSStringArg name) {
    if (name.view().empty()) return nullptr;
    NSCharacterSet* blanks = NSCharacterSet::whitespaceAndNewlineCharacterSet();
    std::u16string units = NSString::make(name.view())->stringByTrimmingCharactersInSet(blanks)->utf16();
    // The explicit length of 10 keeps the closing NUL in the set; without it the view would end
    // before that character.
    static constexpr std::u16string_view kForbidden(u"/:\\*?\"<>|\0", 10);
    for (char16_t& unit : units) {
        if (kForbidden.find(unit) != std::u16string_view::npos) unit = u'_';
    }
    size_t firstKept = units.find_first_not_of(u'.');
    // A name made only of dots is erased whole and so ends as null.
    units.erase(0, firstKept == std::u16string::npos ? units.size() : firstKept);
    // Trimmed a second time because removing dots can expose a blank, as in ". name".
    Strong<NSString> result = NSString::stringWithUTF16(units)->stringByTrimmingCharactersInSet(blanks);
    if (result->length() == 0) return nullptr;
    return result;
}

// Unlike LSSanitizedFileName, this refuses a bad name instead of repairing it. The name must be
// one path component, so that the result is a direct child of folder; callers must expect null.
Strong<NSString> LSPathInFolder(NSStringArg folder, NSStringArg name) {
    const std::string_view n = name.view();
    if (n.empty() || n == "." || n == ".." || n.find('/') != std::string_view::npos ||
        n.find('\0') != std::string_view::npos)
        return nullptr;
    return NSString::make(folder.view())->stringByAppendingPathComponent(name);
}

// ---------------------------------------------------------------------------
// Image and view

namespace {

// The skip formats carry a fourth channel that is only padding. The answer selects which content
// test LSTrimTransparentEdges applies.
bool imageHasAlpha(CGImageAlphaInfo info) {
    return info != kCGImageAlphaNone && info != kCGImageAlphaNoneSkipLast && info != kCGImageAlphaNoneSkipFirst;
}

} // namespace

// Draws the image into an RGBA buffer, finds the smallest rectangle holding every content pixel,
// and cuts it from the original bitmap. A null image gives null; other failures, or an image with
// no content pixel, return the input unchanged.
Strong<UIImage> LSTrimTransparentEdges(UIImage* image) {
    if (!image) return nullptr;
    Strong<UIImage> unchanged(image);
    CGImageRef cg = image->CGImage();
    const size_t width = CGImageGetWidth(cg);
    const size_t height = CGImageGetHeight(cg);
    // An image without a bitmap behind it has a null CGImage, whose width and height read as 0.
    if (!cg || width == 0 || height == 0) return unchanged;

    const size_t rowBytes = width * 4;
    // Zeroed memory means the picture is drawn over full transparency, so its own alpha values
    // survive into the buffer.
    auto* pixels = static_cast<uint8_t*>(std::calloc(height, rowBytes));
    if (!pixels) return unchanged;
    CGContextRef ctx = CGBitmapContextCreate(pixels, width, height, 8, rowBytes, CGColorSpaceCreateDeviceRGB(),
                                             kCGImageAlphaPremultipliedLast);
    if (!ctx) {
        std::free(pixels);
        return unchanged;
    }
    CGContextDrawImage(ctx, CGRectMake(0, 0, width, height), cg);
    // The context writes into pixels without owning it, so it is released before the buffer is
    // read and freed.
    ctx.reset();

    const uint8_t* reference = pixels;
    const bool hasAlpha = imageHasAlpha(CGImageGetAlphaInfo(cg));
    // With an alpha channel, a pixel counts from alpha 10 of 255 upwards. Without one, the top
    // left pixel stands for the background, and a pixel counts when a channel differs from it by
    // 30 or more: against 250, a value of 225 is background and 220 is content.
    auto isContent = [&](const uint8_t* p) {
        if (hasAlpha) return p[3] >= 10;
        for (int i = 0; i < 4; ++i) {
            if (std::abs(int(p[i]) - int(reference[i])) >= 30) return true;
        }
        return false;
    };

    // The bounds start inside out, so the first content pixel sets all four; if none is found,
    // maxX stays -1 and the check after the loop catches it.
    long minX = long(width), minY = long(height), maxX = -1, maxY = -1;
    for (size_t y = 0; y < height; ++y) {
        const uint8_t* row = pixels + y * rowBytes;
        for (size_t x = 0; x < width; ++x) {
            if (!isContent(row + x * 4)) continue;
            minX = std::min(minX, long(x));
            maxX = std::max(maxX, long(x));
            minY = std::min(minY, long(y));
            maxY = std::max(maxY, long(y));
        }
    }
    std::free(pixels);
    if (maxX < minX || maxY < minY) return unchanged;

    // Both bounds are inclusive, hence the + 1: content in columns 2 to 6 gives x 2 and width 5.
    CGRect cut = CGRectMake(minX, minY, maxX - minX + 1, maxY - minY + 1);
    CGImageRef cropped = CGImageCreateWithImageInRect(cg, cut);
    if (!cropped) return unchanged;
    // The cut was made in unrotated bitmap pixels, so scale and orientation are carried over to
    // keep the picture displayed at the same size and the same way up.
    Strong<UIImage> result = UIImage::imageWithCGImage(cropped, image->scale(), image->imageOrientation());
    return result ? result : unchanged;
}

// The search begins with the responder itself, so a controller passed in is returned as it is;
// otherwise the nearest one up the responder chain wins. A null responder, or a view not yet
// attached to a controller's chain, gives null.
UIViewController* LSOwningViewController(UIResponder* responder) {
    for (UIResponder* r = responder; r; r = r->nextResponder()) {
        if (r->isKindOfClass(UIViewController::class_())) {
            if (auto* controller = objc::as<UIViewController>(r)) return controller;
        }
    }
    return nullptr;
}
