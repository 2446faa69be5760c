#include "lustrine/hooks/loader/LSIconHelpers.h"

#include "lustrine/core/LSSettings.h"
#include "lustrine/core/LSThemeResourceStore.h"
#include "lustrine/core/LSThemeResourceTables.h"
#include "lustrine/hooks/loader/LSStartup.h"
#include "lustrine/hooks/loader/LSThemingGate.h"
#include "platform/foundation/NSCache.h"
#include "platform/uikit/UIGraphics.h"

#include <algorithm>
#include <cctype>
#include <mutex>
#include <string>
#include <unordered_map>

namespace {

NSString* asString(Arg<objc::Object> name) { return objc::as<NSString>(name); }

/// The fitted icons and the host sizes of one appearance. A theme answers a
/// name with its light icon in light and its dark icon in dark, so what was
/// fitted in one appearance must not be handed out in the other.
struct IconSizes {
    std::unordered_map<std::string, CGSize> record;
    Strong<NSCache> cache;
};

/// Held across the call of the host's implementation, which may ask another
/// hooked variant on the same thread and so enter again.
std::recursive_mutex& iconLock() {
    static std::recursive_mutex s_lock;
    return s_lock;
}

/// The record and cache of an appearance, made on first use. Call under the lock.
IconSizes& sizesFor(bool dark) {
    static IconSizes s_sizes[2];
    IconSizes& sizes = s_sizes[dark ? 1 : 0];
    if (!sizes.cache) {
        sizes.cache = objc::make<NSCache>();
        sizes.cache->setCountLimit(kLSScaledIconCacheCountLimit);
    }
    return sizes;
}

Strong<UIImage> original(UIImage* image) {
    return image ? image->imageWithRenderingMode(UIImageRenderingModeAlwaysOriginal) : nullptr;
}

/// The icon redrawn at `size`, always-original, cached under name when made.
Strong<UIImage> fitAndCache(IconSizes& sizes, UIImage* icon, NSString* name, CGSize size) {
    const Strong<UIImage> drawn = LSRedrawImageAtSize(icon, size.width, size.height);
    Strong<UIImage> fitted = original(drawn.get());
    if (fitted) sizes.cache->setObject(fitted.get(), name);
    return fitted;
}

} // namespace

BOOL LSIsExcludedIconName(Arg<objc::Object> name) {
    NSString* text = asString(name);
    if (!text) return NO;
    std::string lower = text->str();
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    for (const char* prefix : kLSExcludedIconPrefixes) {
        if (std::string_view(lower).starts_with(prefix)) return YES;
    }
    return NO;
}

UIImage* LSBlankIconImage() {
    static Strong<UIImage> s_blank = [] {
        UIGraphicsBeginImageContextWithOptions(CGSizeMake(1, 1), false, 0);
        Strong<UIImage> image = UIGraphicsGetImageFromCurrentImageContext();
        UIGraphicsEndImageContext();
        return image;
    }();
    return s_blank.get();
}

Strong<UIImage> LSThemeIconForHostName(Arg<objc::Object> name) {
    if (!LSStartupReady() || !LSThemingActive()) return nullptr;
    LSThemeResourceStore* store = LSThemeResourceStore::shared();
    NSString* text = asString(name);
    if (!store->hasResources() || !text) return nullptr;
    if (text->view().starts_with(kLSHiddenIconPrefix)) return Strong<UIImage>(LSBlankIconImage());
    return store->imageForHostImageName(text);
}

BOOL LSIsRoundMoreButtonIcon(Arg<objc::Object> name) {
    NSString* text = asString(name);
    if (!text) return NO;
    LSSettings* settings = LSSettings::shared();
    if (!settings->liquidChatEnabled() || !settings->liquidRoundMoreButton()) return NO;
    return std::any_of(std::begin(kLSRoundPlusNames), std::end(kLSRoundPlusNames),
                       [&](const char* plus) { return text->view() == plus; });
}

Strong<UIImage> LSPlusSymbolImage() {
    Strong<UIImageSymbolConfiguration> config =
        UIImageSymbolConfiguration::configurationWithPointSize(22, UIImageSymbolWeightBold);
    Strong<UIImage> symbol = UIImage::systemImageNamed("plus", config.get());
    return symbol ? symbol->imageWithRenderingMode(UIImageRenderingModeAlwaysTemplate) : nullptr;
}

Strong<UIImage> LSScaledIconImage(Arg<UIImage> icon, Arg<NSString> name, const LSIconOriginalProvider& originalProvider) {
    if (!name) return original(icon);
    std::lock_guard<std::recursive_mutex> hold(iconLock());
    IconSizes& sizes = sizesFor(LSCurrentTraitIsDark());
    const Strong<objc::Object> hit = sizes.cache->objectForKey(name);
    if (auto* cached = objc::as<UIImage>(hit.get())) return Strong<UIImage>(cached);

    const std::string key = name->str();
    if (auto it = sizes.record.find(key); it != sizes.record.end()) {
        const CGSize size = it->second;
        if (size.width > 0 && size.height > 0) return fitAndCache(sizes, icon, name, size);
        return original(icon);
    }

    Strong<UIImage> host = originalProvider ? originalProvider() : nullptr;
    const CGSize size = host ? host->size() : CGSizeZero;
    // The host's implementation may have recorded the name itself through
    // another variant; the first record stands.
    auto [it, added] = sizes.record.emplace(key, size);
    const CGSize recorded = it->second;
    (void)added;
    if (recorded.width > 0 && recorded.height > 0) return fitAndCache(sizes, icon, name, recorded);
    return original(icon);
}

Strong<UIImage> LSRedrawImageAtSize(Arg<UIImage> image, CGFloat width, CGFloat height) {
    if (!image) return nullptr;
    const CGSize own = image->size();
    if (width <= 0 || height <= 0 || (own.width == width && own.height == height)) return Strong<UIImage>(image);
    if (own.width <= 0 || own.height <= 0) return Strong<UIImage>(image);
    UIGraphicsBeginImageContextWithOptions(CGSizeMake(width, height), false, image->scale());
    const CGFloat factor = std::min(width / own.width, height / own.height);
    const CGFloat w = own.width * factor, h = own.height * factor;
    image->drawInRect(CGRectMake((width - w) * 0.5, (height - h) * 0.5, w, h));
    Strong<UIImage> drawn = UIGraphicsGetImageFromCurrentImageContext();
    UIGraphicsEndImageContext();
    return drawn ? drawn : Strong<UIImage>(image);
}

void LSClearIconCaches() {
    std::lock_guard<std::recursive_mutex> hold(iconLock());
    for (bool dark : {false, true}) {
        IconSizes& sizes = sizesFor(dark);
        sizes.record.clear();
        sizes.cache->removeAllObjects();
    }
}

bool LSRecordedIconSizeForTesting(NSStringArg name, CGSize* size) {
    std::lock_guard<std::recursive_mutex> hold(iconLock());
    IconSizes& sizes = sizesFor(LSCurrentTraitIsDark());
    auto it = sizes.record.find(std::string(name.view()));
    if (it == sizes.record.end()) return false;
    if (size) *size = it->second;
    return true;
}
