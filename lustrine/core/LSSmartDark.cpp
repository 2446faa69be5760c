#include "lustrine/core/LSSmartDark.h"

#include "lustrine/core/LSSettings.h"
#include "platform/uikit/UIGraphics.h"
#include "platform/uikit/UIImage.h"

#include <algorithm>
#include <array>
#include <string_view>
#include <vector>

namespace {

struct CategoryPrefixes {
    NSInteger category;
    std::vector<std::string_view> prefixes;
};

// Tried in this order; the first area with a matching prefix wins.
const std::array<CategoryPrefixes, 4>& categoryTable() {
    static const std::array<CategoryPrefixes, 4> s_table{{
        {kLSSmartDarkBubbles, {"bubble_", "mask_", "voice_", "hb_", "aa_", "HongBao", "LuckyMoney", "ChatRoom_Bubble"}},
        {kLSSmartDarkBackgrounds, {"bg_", "AlbumList", "default_bg", "main_bg", "chat_bg", "album_bg"}},
        {kLSSmartDarkTopBars, {"bar_nav", "topbar_", "Navbar", "nav_"}},
        {kLSSmartDarkBottomBars, {"bar_tab", "tabbar_", "tab_", "input_", "search_", "toolbar_", "buttontoolbar"}},
    }};
    return s_table;
}

/// One still frame darkened; nil when no context can be made for it.
Strong<UIImage> darkenFrame(const UIImage* frame, CGFloat alpha) {
    const CGSize size = frame->size();
    if (!(size.width > 0) || !(size.height > 0)) return nullptr;
    const CGFloat scale = frame->scale() > 0 ? frame->scale() : 1;
    // A context of our own rather than the shared image-context stack, so
    // that darkening may run off the main thread.
    CGContextRef ctx = LSCreateUIKitBitmapContext(size, false, scale);
    if (!ctx) return nullptr;
    const CGRect rect{{0, 0}, size};
    frame->drawInContext(ctx, rect);
    // Source-atop keeps the picture's own alpha: black lands only where the
    // picture has pixels, in proportion to their coverage.
    CGContextSetBlendMode(ctx, kCGBlendModeSourceAtop);
    CGContextSetRGBFillColor(ctx, 0, 0, 0, alpha);
    CGContextFillRect(ctx, rect);
    CGImageRef pixels = CGBitmapContextCreateImage(ctx);
    if (!pixels) return nullptr;
    return UIImage::imageWithCGImage(pixels, scale);
}

} // namespace

NSInteger LSSmartDarkCategoryForName(NSStringArg name) {
    const std::string_view text = name.view();
    if (text.empty()) return kLSSmartDarkNone;
    for (const CategoryPrefixes& row : categoryTable()) {
        for (std::string_view prefix : row.prefixes)
            if (text.starts_with(prefix)) return row.category;
    }
    return kLSSmartDarkNone;
}

NSInteger LSSmartDarkIntensityForCategory(NSInteger category) {
    LSSettings* settings = LSSettings::shared();
    if (!settings->smartDarkEnabled()) return 0;
    switch (category) {
    case kLSSmartDarkBubbles: return settings->smartDarkBubbleEnabled() ? settings->smartDarkBubbleIntensity() : 0;
    case kLSSmartDarkBackgrounds: return settings->smartDarkBgEnabled() ? settings->smartDarkBgIntensity() : 0;
    case kLSSmartDarkTopBars: return settings->smartDarkTopBarEnabled() ? settings->smartDarkTopBarIntensity() : 0;
    case kLSSmartDarkBottomBars: return settings->smartDarkBottomBarEnabled() ? settings->smartDarkBottomBarIntensity() : 0;
    default: return 0;
    }
}

Strong<UIImage> LSDarkenImage(UIImage* image, NSInteger intensity) {
    if (!image) return nullptr;
    const CGSize size = image->size();
    if (!(size.width > 0) || !(size.height > 0)) return Strong<UIImage>(image);
    const CGFloat alpha = static_cast<CGFloat>(std::clamp<NSInteger>(intensity, 0, 100)) / 100.0;

    Strong<UIImage> result;
    if (!image->images().empty()) {
        std::vector<Strong<UIImage>> frames;
        frames.reserve(image->images().size());
        for (const Strong<UIImage>& frame : image->images()) {
            Strong<UIImage> dark = frame ? darkenFrame(frame, alpha) : nullptr;
            if (!dark) return Strong<UIImage>(image);
            frames.push_back(std::move(dark));
        }
        result = UIImage::animatedImageWithImages(frames, image->duration());
    } else {
        result = darkenFrame(image, alpha);
    }
    if (!result) return Strong<UIImage>(image);
    if (image->renderingMode() != UIImageRenderingModeAutomatic)
        result = result->imageWithRenderingMode(image->renderingMode());
    return result;
}
