#include "lustrine/hooks/loader/LSIconHelpers.h"

#include "lustrine/core/LSSettings.h"
#include "lustrine/core/LSSmartDark.h"
#include "lustrine/core/LSThemeResourceStore.h"
#include "lustrine/core/LSThemeResourceTables.h"
#include "lustrine/hooks/loader/LSStartup.h"
#include "lustrine/hooks/loader/LSThemingGate.h"
#include "platform/foundation/NSCache.h"
#include "platform/uikit/UIGraphics.h"

#include <algorithm>
#include <array>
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
    const std::string_view view = text->view();
    for (std::string_view prefix : kLSExcludedIconPrefixes) {
        if (view.size() < prefix.size()) continue;
        if (std::equal(prefix.begin(), prefix.end(), view.begin(),
                       [](char p, char c) { return p == char(std::tolower(static_cast<unsigned char>(c))); }))
            return YES;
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

namespace {

/// The store's answers for host names, per appearance. The host asks for the
/// same few names on every layout pass, and the store's answer for a name
/// stays the same until another theme is loaded (its name tables are then
/// new), the appearance changes, or, in the dark, the smart dark settings
/// change; everything else that decides it is asked each time (the gate).
/// Names the theme does not have are remembered too: they are most requests.
struct StoreAnswer {
    Strong<UIImage> image;
    Strong<UIImage> original;  // the same in always-original rendering, made on first need
};

struct TransparentHash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};

/// The smart dark settings that change the store's dark answers.
using DarkStamp = std::array<NSInteger, 5>;

DarkStamp darkStamp() {
    return {LSSettings::shared()->smartDarkEnabled() ? 1 : 0, LSSmartDarkIntensityForCategory(kLSSmartDarkBubbles),
            LSSmartDarkIntensityForCategory(kLSSmartDarkBackgrounds), LSSmartDarkIntensityForCategory(kLSSmartDarkTopBars),
            LSSmartDarkIntensityForCategory(kLSSmartDarkBottomBars)};
}

/// Past this many names an appearance's answers are forgotten and gathered again.
constexpr size_t kStoreAnswerLimit = 1024;

struct StoreAnswers {
    std::mutex lock;
    std::unordered_map<std::string, StoreAnswer, TransparentHash, std::equal_to<>> answers[2];
    /// The store's host-name table the answers came from; held, so that a
    /// table made later can never take its place in memory.
    Strong<NSMutableDictionary> tables;
    DarkStamp dark{};

    void forget() {
        answers[0].clear();
        answers[1].clear();
    }
};

StoreAnswers& storeAnswers() {
    static StoreAnswers s_answers;
    return s_answers;
}

/// The store's icon for a host name, remembered; in always-original
/// rendering when asked.
Strong<UIImage> storeIcon(LSThemeResourceStore* store, NSString* name, bool original) {
    const bool dark = LSCurrentTraitIsDark();
    NSMutableDictionary* tables = store->mappings();
    const DarkStamp stamp = dark ? darkStamp() : DarkStamp{};
    StoreAnswers& memo = storeAnswers();
    {
        std::lock_guard<std::mutex> hold(memo.lock);
        if (memo.tables.get() != tables) {
            memo.forget();
            memo.tables = Strong<NSMutableDictionary>(tables);
        }
        if (dark && memo.dark != stamp) {
            memo.answers[1].clear();
            memo.dark = stamp;
        }
        auto& answers = memo.answers[dark ? 1 : 0];
        if (auto it = answers.find(name->view()); it != answers.end()) {
            StoreAnswer& a = it->second;
            if (!original || !a.image) return a.image;
            if (!a.original) a.original = a.image->imageWithRenderingMode(UIImageRenderingModeAlwaysOriginal);
            return a.original;
        }
    }
    // Asked outside the lock: the store may decode.
    Strong<UIImage> image = store->imageForHostImageName(name);
    Strong<UIImage> copy = original && image ? image->imageWithRenderingMode(UIImageRenderingModeAlwaysOriginal) : nullptr;
    std::lock_guard<std::mutex> hold(memo.lock);
    if (memo.tables.get() == tables) {
        auto& answers = memo.answers[dark ? 1 : 0];
        if (answers.size() >= kStoreAnswerLimit) answers.clear();
        answers.emplace(name->str(), StoreAnswer{image, copy});
    }
    return original ? copy : image;
}

Strong<UIImage> themeIcon(Arg<objc::Object> name, bool original) {
    // The gate has asked the store whether it holds resources.
    NSString* text = asString(name);
    if (!text || !LSThemingActive()) return nullptr;
    LSThemeResourceStore* store = LSThemeResourceStore::shared();
    if (text->view().starts_with(kLSHiddenIconPrefix)) {
        UIImage* blank = LSBlankIconImage();
        return original ? blank->imageWithRenderingMode(UIImageRenderingModeAlwaysOriginal) : Strong<UIImage>(blank);
    }
    return storeIcon(store, text, original);
}

} // namespace

Strong<UIImage> LSThemeIconForHostName(Arg<objc::Object> name) { return themeIcon(name, false); }

Strong<UIImage> LSThemeOriginalIconForHostName(Arg<objc::Object> name) { return themeIcon(name, true); }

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
    {
        std::lock_guard<std::mutex> answers(storeAnswers().lock);
        storeAnswers().forget();
        storeAnswers().tables.reset();
    }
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
